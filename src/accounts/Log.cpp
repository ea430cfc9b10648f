/*
 * Defines the logging category that messages from this namespace use.
 */
#include "accounts/Log.h"

namespace accounts {

Q_LOGGING_CATEGORY(accountsLog, "tarvo.accounts")

} // namespace accounts

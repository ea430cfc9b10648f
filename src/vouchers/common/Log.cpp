/*
 * Defines the logging category under which LookupList::requery logs each failed database read.
 */
#include "vouchers/common/Log.h"

namespace vouchers {

Q_LOGGING_CATEGORY(documentKitLog, "tarvo.vouchers.common")

} // namespace vouchers

/*
 * Defines the category under which the pending documents list logs failed reads.
 */
#include "vouchers/cashbank/Log.h"

namespace vouchers {

Q_LOGGING_CATEGORY(cashBankLog, "tarvo.vouchers.cashbank")

} // namespace vouchers

/*
 * Defines the logging category for failed look-ups of returned documents.
 */
#include "vouchers/returns/Log.h"

namespace vouchers {

Q_LOGGING_CATEGORY(returnsLog, "tarvo.vouchers.returns")

} // namespace vouchers

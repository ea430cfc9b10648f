/*
 * Defines the logging category that filter rules address as tarvo.reports.common.
 */
#include "reports/common/Log.h"

namespace reports {

Q_LOGGING_CATEGORY(reportKitLog, "tarvo.reports.common")

} // namespace reports

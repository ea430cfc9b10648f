/*
 * Defines the logging category, which Qt's filter rules address by name.
 */
#include "reports/inventory/Log.h"

namespace reports {

Q_LOGGING_CATEGORY(inventoryReportsLog, "tarvo.reports.inventory")

} // namespace reports

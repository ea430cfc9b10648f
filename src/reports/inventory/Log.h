#pragma once
// The log category of the inventory reports ("tarvo.reports.inventory"). A failure the window keeps off the screen (a
// list left empty, a look-up that ends quietly) is written here, one line with its reason, so
// that it is never lost without a trace.

#include <QLoggingCategory>

namespace reports {

Q_DECLARE_LOGGING_CATEGORY(inventoryReportsLog)

} // namespace reports

/*
 * Registers a factory under the window's name; it captures the parent by reference, so the parent
 * must outlive the registration.
 */
#include "reports/purchases/PurchaseReportWindows.h"

#include "reports/purchases/PurchaseOrdersTracking.h"
#include "shell/Parent.h"

namespace reports {

void registerPurchaseReportWindows(shell::Parent& parent)
{
    // One line per window.
    parent.registerChild(QString::fromLatin1(PurchaseOrdersTrackingWindow),
                         [&parent] { return new PurchaseOrdersTracking(parent); });
}

} // namespace reports

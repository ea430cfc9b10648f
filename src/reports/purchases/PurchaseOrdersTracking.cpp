/*
 * Joins the shared OrderTracking window to the purchase side's description, which the window and
 * its printed layout both use.
 */
#include "reports/purchases/PurchaseOrdersTracking.h"

#include "reports/purchases/PurchaseOrderTrackingRules.h"

namespace reports {

report::Layout POTrack()
{
    return orderTrackLayout(purchaseOrderTracking());
}

PurchaseOrdersTracking::PurchaseOrdersTracking(shell::Parent& parent, QWidget* owner)
    : OrderTracking(parent, purchaseOrderTracking(), &POTrack, owner)
{
}

} // namespace reports

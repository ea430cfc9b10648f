/*
 * Hands the sale side's tracking description both to the printed layout and to the shared tracking
 * window's constructor.
 */
#include "reports/sales/SaleOrdersTracking.h"

#include "reports/sales/SaleOrderTrackingRules.h"

namespace reports {

report::Layout SOTrack()
{
    return orderTrackLayout(saleOrderTracking());
}

SaleOrdersTracking::SaleOrdersTracking(shell::Parent& parent, QWidget* owner)
    : OrderTracking(parent, saleOrderTracking(), &SOTrack, owner)
{
}

} // namespace reports

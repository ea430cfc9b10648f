#pragma once
// "Sale Orders Tracking": the year's sale order lines against the challans and invoices made
// for them, and the printed `SOTrack`.

#include "reports/common/OrderTracking.h"

namespace reports {

inline constexpr char SaleOrdersTrackingWindow[] = "SaleOrdersTracking";

// `SOTrack`: landscape, one line per order line of SOTrackingRst.
report::Layout SOTrack();

class SaleOrdersTracking : public OrderTracking {
    Q_OBJECT
public:
    explicit SaleOrdersTracking(shell::Parent& parent, QWidget* owner = nullptr);

    db::Recordset& SOTrackingRst() { return TrackingRst(); }
};

} // namespace reports

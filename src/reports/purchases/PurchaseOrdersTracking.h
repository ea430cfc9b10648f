#pragma once
// "Purchase Orders Tracking": the year's purchase order lines against the bills made for
// them, and the printed `POTrack`.

#include "reports/common/OrderTracking.h"

namespace reports {

inline constexpr char PurchaseOrdersTrackingWindow[] = "PurchaseOrdersTracking";

// `POTrack`: landscape, one line per order line of POTrackingRst.
report::Layout POTrack();

class PurchaseOrdersTracking : public OrderTracking {
    Q_OBJECT
public:
    explicit PurchaseOrdersTracking(shell::Parent& parent, QWidget* owner = nullptr);

    db::Recordset& POTrackingRst() { return TrackingRst(); }
};

} // namespace reports

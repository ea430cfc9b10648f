#pragma once
// The purchase side of order tracking: purchase orders (92) against the purchase bills (22)
// that name the order (made from it, or its serial in D2, blanks and leading zeros aside, as
// the bill's look-up reads it), and the two kinds no form writes (20, 21).

#include "reports/common/OrderTrackingRules.h"

namespace reports {

const OrderTrackingSide& purchaseOrderTracking();

} // namespace reports

#pragma once
// The purchase side of order tracking: purchase orders (92) against the purchase bills (22)
// that carry the order's number as text in D2, and the two kinds no form writes (20, 21).
// The order's number is compared as text: a bill naming "015" is not for order 15.

#include "reports/common/OrderTrackingRules.h"

namespace reports {

const OrderTrackingSide& purchaseOrderTracking();

} // namespace reports

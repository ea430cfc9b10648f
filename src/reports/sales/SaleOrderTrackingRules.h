#pragma once
// The sale side of order tracking: sale orders (93) against the delivery challans (94) and
// sale invoices (32) that carry the customer's order reference D1, and the two kinds no form
// writes (30, 31).

#include "reports/common/OrderTrackingRules.h"

namespace reports {

const OrderTrackingSide& saleOrderTracking();

} // namespace reports

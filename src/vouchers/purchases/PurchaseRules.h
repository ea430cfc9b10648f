#pragma once
// The purchase bill's own rules without windows: its find form's parameters and the date of
// the purchase order a bill names.

#include "vouchers/common/FindRules.h"

#include <QString>

#include <optional>

namespace db {
class Connection;
}

namespace vouchers {

// Purchase bills (kind 22), opened in PurchaseBillsSimple after right 59.
FindKind purchaseBillFind();

// Purchase orders (kind 92), opened in PurchaseOrders after right 54.
FindKind purchaseOrderFind();

// The date of the live purchase order (kind 92) of the year whose serial is `orderNo`, as
// "dd-MM-yyyy"; nullopt when there is none or `orderNo` is not a plain whole number
// ("1,000", "1.5" and "1e3" find nothing).
std::optional<QString> purchaseOrderDate(db::Connection& conn, const QString& orderNo, int fyId);

inline constexpr int PurchaseOrderKind = 92;

} // namespace vouchers

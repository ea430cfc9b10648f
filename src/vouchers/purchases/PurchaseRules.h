#pragma once
// The purchase side's own rules without windows: the find forms' parameters, the date of the
// purchase order a bill names, and the default terms and conditions of purchase orders.

#include "db/DocumentKinds.h"
#include "vouchers/common/FindRules.h"
#include "vouchers/common/PanelRules.h"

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

// The live purchase order (kind 92) of the year whose serial is `orderNo` that the bill `holder`
// (0: not saved) of vendor `party` names (namedOrder); nothing when `orderNo` is not a plain
// whole number ("1,000", "1.5" and "1e3" find nothing).
OrderFound purchaseOrderDate(db::Connection& conn, const QString& orderNo, int fyId, qint64 party, qint64 holder = 0);

inline constexpr int PurchaseOrderKind = appdb::kindOf(appdb::KindSide::Purchase, appdb::KindRole::Order);
inline constexpr char PurchaseOrderWindow[] = "PurchaseOrders";

// The default terms and conditions of new purchase orders (the company row's termspo); empty
// when the row or the value is missing.
QString defaultPurchaseOrderTerms(db::Connection& conn);
// Stores `terms` as that default. Throws db::Error when it cannot be stored.
void storeDefaultPurchaseOrderTerms(db::Connection& conn, const QString& terms);

} // namespace vouchers

/*
 * Describes the sale side of order tracking as one set of values: captions, party type, document
 * kinds, column names and the names and titles of the printed layout. The set is a function-local
 * static, built on the first call and shared by later ones, so the returned reference stays good
 * until the program ends.
 */
#include "reports/sales/SaleOrderTrackingRules.h"

#include "db/DocumentKinds.h"

namespace reports {

const OrderTrackingSide& saleOrderTracking()
{
    static const OrderTrackingSide side{
        .window = QStringLiteral("SaleOrdersTracking"),
        .caption = QStringLiteral("Sale Orders Tracking"),
        .partyCaption = QStringLiteral("Customer"),
        .orderCaption = QStringLiteral("Sale Order No. && Date"),
        .orderMessage = QStringLiteral("Select correct Sale Order No."),
        .orderTitle = QStringLiteral("Select Sale Order"),
        .partyMainType = 120,
        .orderKind = appdb::kindOf(appdb::KindSide::Sale, appdb::KindRole::Order),
        .numberColumn = QStringLiteral("D1"),
        .quantity = QStringLiteral("StockOut"),
        .reference = vouchers::saleOrderReference(),
        .drillKinds = appdb::kindsOf(appdb::KindSide::Sale, {appdb::KindRole::Invoice, appdb::KindRole::Challan}),
        .layoutName = QStringLiteral("SOTrack"),
        .layoutCaption = QStringLiteral("Sale Order Tracking"),
        .layoutTitle = QStringLiteral("Detail of Sale Order"),
    };
    return side;
}

} // namespace reports

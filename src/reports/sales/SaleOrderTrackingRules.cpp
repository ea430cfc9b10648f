#include "reports/sales/SaleOrderTrackingRules.h"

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
        .orderKind = 93,
        .orderNumber = QStringLiteral("Transactions.D1"),
        .numberColumn = QStringLiteral("D1"),
        .quantity = QStringLiteral("StockOut"),
        .supplyKinds = {30, 31, 32, 94},
        .supplyNumber = QStringLiteral("D1"),
        .drillKinds = {32, 94},
        .layoutName = QStringLiteral("SOTrack"),
        .layoutCaption = QStringLiteral("Sale Order Tracking"),
        .layoutTitle = QStringLiteral("Detail of Sale Order"),
    };
    return side;
}

} // namespace reports

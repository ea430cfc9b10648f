#include "reports/purchases/PurchaseOrderTrackingRules.h"

namespace reports {

const OrderTrackingSide& purchaseOrderTracking()
{
    static const OrderTrackingSide side{
        .window = QStringLiteral("PurchaseOrdersTracking"),
        .caption = QStringLiteral("Purchase Orders Tracking"),
        .partyCaption = QStringLiteral("Vendor"),
        .orderCaption = QStringLiteral("Purchase Order No. && Date"),
        .orderMessage = QStringLiteral("Select correct Purchase Order No."),
        .orderTitle = QStringLiteral("Select Purchase Order"),
        .partyMainType = 210,
        .orderKind = 92,
        .orderNumber = QStringLiteral("CAST(Transactions.DocNo AS TEXT)"),
        .numberColumn = QStringLiteral("Doc2"),
        .quantity = QStringLiteral("StockIn"),
        .supplyKinds = {20, 21, 22},
        .supplyNumber = QStringLiteral("D2"),
        .drillKinds = {22},
        .layoutName = QStringLiteral("POTrack"),
        .layoutCaption = QStringLiteral("Purchase Order Tracking"),
        .layoutTitle = QStringLiteral("Detail of Purchase Order"),
    };
    return side;
}

} // namespace reports

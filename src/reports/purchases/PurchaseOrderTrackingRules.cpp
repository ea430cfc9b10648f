/*
 * Supplies the purchase side's captions, document kinds, column names and look-up rule to the
 * shared order tracking code, which is handed them as one OrderTrackingSide.
 */
#include "reports/purchases/PurchaseOrderTrackingRules.h"

#include "db/DocumentKinds.h"

namespace reports {

const OrderTrackingSide& purchaseOrderTracking()
{
    // Built at the first call and kept until the program ends, so callers may hold the reference.
    // The doubled "&&" in the order caption is Qt's way to show a single ampersand in a label
    // instead of marking a shortcut key.
    static const OrderTrackingSide side{
        .window = QStringLiteral("PurchaseOrdersTracking"),
        .caption = QStringLiteral("Purchase Orders Tracking"),
        .partyCaption = QStringLiteral("Vendor"),
        .orderCaption = QStringLiteral("Purchase Order No. && Date"),
        .orderMessage = QStringLiteral("Select correct Purchase Order No."),
        .orderTitle = QStringLiteral("Select Purchase Order"),
        .partyMainType = 210,
        .orderKind = appdb::kindOf(appdb::KindSide::Purchase, appdb::KindRole::Order),
        .numberColumn = QStringLiteral("Doc2"),
        .quantity = QStringLiteral("StockIn"),
        .reference = vouchers::purchaseOrderReference(),
        .drillKinds = {appdb::kindOf(appdb::KindSide::Purchase, appdb::KindRole::Invoice)},
        .layoutName = QStringLiteral("POTrack"),
        .layoutCaption = QStringLiteral("Purchase Order Tracking"),
        .layoutTitle = QStringLiteral("Detail of Purchase Order"),
    };
    return side;
}

} // namespace reports

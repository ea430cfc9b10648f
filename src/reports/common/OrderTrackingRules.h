#pragma once
// The order-tracking statements, without windows: each order line of the year against what
// has been supplied (challans, invoices) or received (bills) for it, and the supplying lines
// behind one order line. The sale and the purchase side are parameter sets of one family; a
// supplying line belongs to an order line when its document names one of the line's orders by
// the rule every question and look-up follows (vouchers::namedDocumentsSql: what it was made
// from, else the order its reference names, of its party) and carries the same item; an order
// line stands for the live orders that share its reference, date, party and party name
// (references and item codes compared without regard to case), so that a document made from one
// order is never counted under another order of the same reference.

#include "db/DocumentKinds.h"
#include "platform/db/Connection.h"
#include "reports/common/ReportRules.h"
#include "db/NamingRules.h"

#include <QString>

#include <optional>
#include <vector>

namespace reports {

struct OrderTrackingSide {
    // The window and its texts.
    QString window;        // registry name
    QString caption;       // the window's caption and heading
    QString partyCaption;  // criterion 0
    QString orderCaption;  // criterion 1 ("&&" shows as one "&")
    QString orderMessage;  // criterion 1's refusal
    QString orderTitle;
    int partyMainType = 0; // the main type the party lookup offers
    // The orders.
    int orderKind = 0;
    QString numberColumn;  // the summary's name for it
    QString quantity;      // the StockFlow column of the quantities, ordered and supplied
    // The supplying documents: the kinds that hold the reference, and the field of theirs that
    // names an order.
    vouchers::TypedReference reference;
    // Kinds whose detail lines open their document (the others open nothing).
    std::vector<int> drillKinds;
    // The printed layout.
    QString layoutName;
    QString layoutCaption;
    QString layoutTitle;
};

// The chosen criteria; an empty one does not narrow.
struct TrackingFilter {
    std::optional<qint64> party;
    std::optional<QString> order; // the order list's bound value
    std::optional<QString> item;
    friend bool operator==(const TrackingFilter&, const TrackingFilter&) = default;
};

// The summary: one row per order line of the year's live orders (numberColumn, TranDate,
// Serial, ItemCode, ItemName, PartyCode2, Text1, QtyOrder, QtyOut, Bal, and OrderTranNo, the key
// of one of the orders the line stands for), ordered by party name, order reference and line.
// Supplies count only from live documents of the year of the supplying kinds that `invMove` (the
// stock-movement filter) counts, each once under a line whose orders it names, so the supplied
// quantity is the sum of what the detail lists. Orders without a party are left out.
ReportQuery trackingSummaryQuery(const OrderTrackingSide& side, int fyId, const appdb::CountedKinds& invMove,
                                 const TrackingFilter& filter);

// One summary row's identity: one of its orders (OrderTranNo) and its item.
struct TrackedLine {
    qint64 order = 0;
    QString itemCode;
};

// The supplying lines of one order line (the documents that name one of the live orders the
// line stands for, those sharing its order's reference, date, party and name): TranNo, DocNo,
// TranDate, TranRefShort, TranType, the reference column, PartyCode2, FYID, Cancel, ItemCode,
// StockIn, StockOut, Unit, Rate, GrossAmt, DiscRate, DiscAmt, ItemValue, by date.
ReportQuery trackingDetailQuery(const OrderTrackingSide& side, int fyId, const appdb::CountedKinds& invMove,
                                const TrackedLine& line);

// An entry of the order list: the value a choice binds and the text shown, "<reference>
// (Dated <date in `dateFormat`>) <party name>". Every order of the year, cancelled ones too.
struct OrderEntry {
    QString value;
    QString desc;
};
std::vector<OrderEntry> orderListEntries(db::Connection& conn, const OrderTrackingSide& side, int fyId,
                                         const QString& dateFormat);

} // namespace reports

#include "reports/common/OrderTrackingRules.h"

#include "platform/db/Value.h"
#include "platform/text/Format.h"

#include <QStringList>

namespace reports {

namespace {

// The supplying documents h of the year counted by `invMove`, live, of the side's kinds, with
// the live orders o of the year they name (vouchers::namedDocumentsSql, as the book keeps its
// pairs: vouchers::keptNamedDocumentsSql); `named` narrows the
// orders further. `drive`: read from the supplies (the whole year's) or from the few orders
// `named` keeps (one line's).
vouchers::SqlPart suppliesNaming(const OrderTrackingSide& side, int fyId, const appdb::CountedKinds& invMove,
                                 vouchers::SqlPart named, vouchers::NamingDrive drive)
{
    named.sql.prepend(QStringLiteral("o.fyid = ? AND o.Cancel = 0 AND "));
    named.params.prepend(fyId);
    // The pairs the book keeps: the rule's, without asking it of every holder of the year.
    return vouchers::keptNamedDocumentsSql(side.reference,
                                           {QStringLiteral("h.fyid = ? AND h.Cancel = 0 AND h.TranType IN (%1)%2")
                                                .arg(appdb::kindList(side.reference.holderKinds),
                                                     invMove.sql(QStringLiteral("h"))),
                                            {fyId}},
                                           named, drive);
}

} // namespace

ReportQuery trackingSummaryQuery(const OrderTrackingSide& side, int fyId, const appdb::CountedKinds& invMove,
                                 const TrackingFilter& filter)
{
    // The book keeps the lines (TrackedOrderLines: each group's line with what the supplying
    // documents of its year hold of its item, by their kind), in the order they are shown: the
    // year's lines of the kind are read in that order, what the stock-movement filter counts
    // added up.
    ReportQuery q;
    const QString in = side.quantity == QLatin1String("StockIn") ? QStringLiteral("In") : QStringLiteral("Out");
    QStringList supplied;
    const std::vector<int>& holders = side.reference.holderKinds;
    for (std::size_t i = 0; i < holders.size(); ++i)
        if (invMove.counts(holders[i]))
            supplied << QStringLiteral("IFNULL(Supplied%1%2, 0)").arg(i + 1).arg(in);
    const QString out = supplied.isEmpty() ? QStringLiteral("0") : supplied.join(QStringLiteral(" + "));
    q.sql = QStringLiteral("SELECT Ref AS %1, TranDate, Serial, ItemCode, ItemName, PartyCode2, Text1, "
                           "IFNULL(Order%2, 0) AS QtyOrder, %3 AS QtyOut, IFNULL(Order%2, 0) - (%3) AS Bal, "
                           "OrderTranNo FROM TrackedOrderLines WHERE fyid = ? AND OrderKind = ?")
                .arg(side.numberColumn, in, out);
    q.params = {fyId, side.orderKind};
    // The criteria: the party always (an order without one is left out), then the order and the
    // item when chosen.
    if (filter.party) {
        q.sql += QStringLiteral(" AND PartyCode2 = ?");
        q.params.push_back(QVariant::fromValue<qlonglong>(*filter.party));
    } else {
        q.sql += QStringLiteral(" AND PartyCode2 > 0");
    }
    if (filter.order) {
        q.sql += QStringLiteral(" AND Ref = ? COLLATE NOCASE");
        q.params.push_back(*filter.order);
    }
    if (filter.item) {
        q.sql += QStringLiteral(" AND ItemCode = ? COLLATE NOCASE");
        q.params.push_back(*filter.item);
    }
    q.sql += QStringLiteral(" ORDER BY Text1 COLLATE NOCASE, Ref COLLATE NOCASE, Serial, ItemCode, ItemName, TranDate, "
                            "PartyCode2, Text1");
    return q;
}

ReportQuery trackingDetailQuery(const OrderTrackingSide& side, int fyId, const appdb::CountedKinds& invMove,
                                const TrackedLine& line)
{
    ReportQuery q;
    // The live orders the line stands for: those of the year sharing the order's reference, date,
    // party and name, as the summary groups them (by the party's orders of the kind, year and date).
    const vouchers::SqlPart named = suppliesNaming(
        side, fyId, invMove,
        {QStringLiteral("o.TranNo IN (SELECT m.TranNo FROM Transactions g INNER JOIN Transactions m ON "
                        "m.PartyCode2 = g.PartyCode2 AND m.TranType = g.TranType AND m.fyid = g.fyid AND m.Cancel = 0 "
                        "AND m.TranDate = g.TranDate AND m.Text1 IS g.Text1 AND %1 = %2 COLLATE NOCASE "
                        "WHERE g.TranNo = ?)")
             .arg(vouchers::namedReferenceSql(side.reference, QStringLiteral("m")),
                  vouchers::namedReferenceSql(side.reference, QStringLiteral("g"))),
         {QVariant::fromValue<qlonglong>(line.order)}},
        vouchers::NamingDrive::Named);
    q.sql = QStringLiteral(
                "SELECT Transactions.TranNo, Transactions.DocNo, Transactions.TranDate, %1 AS TranRefShort, "
                "Transactions.TranType, Transactions.%2, Transactions.PartyCode2, Transactions.FYID, "
                "Transactions.Cancel, StockFlow.ItemCode, StockFlow.StockIn, StockFlow.StockOut, StockFlow.Unit, "
                "StockFlow.Rate, StockFlow.GrossAmt, StockFlow.DiscRate, StockFlow.DiscAmt, StockFlow.ItemValue "
                "FROM TranType INNER JOIN (Transactions INNER JOIN StockFlow ON Transactions.TranNo = StockFlow.TranNo) "
                "ON TranType.TranType = Transactions.TranType "
                "WHERE Transactions.TranNo IN (SELECT Named.HolderTranNo FROM (%3) AS Named) "
                "AND StockFlow.ItemCode = ? COLLATE NOCASE "
                "ORDER BY Transactions.TranDate, Transactions.TranNo, StockFlow.Serial")
                .arg(TranRefShort(), side.reference.column, named.sql);
    q.params = named.params;
    q.params.push_back(line.itemCode);
    return q;
}

std::vector<OrderEntry> orderListEntries(db::Connection& conn, const OrderTrackingSide& side, int fyId,
                                         const QString& dateFormat)
{
    std::vector<OrderEntry> entries;
    conn.forEachRow(QStringLiteral("SELECT %1, TranDate, text1 FROM Transactions WHERE TranType = ? AND fyid = ? "
                                   "ORDER BY TranNo")
                        .arg(vouchers::namedReferenceSql(side.reference, QStringLiteral("Transactions"))),
                    {side.orderKind, fyId}, [&entries, &dateFormat](const std::vector<QVariant>& r) {
                        const QString value = db::value::toText(r[0]);
                        const QDate date = QDate::fromString(db::value::toText(r[1]).left(10), Qt::ISODate);
                        const QString dated =
                            date.isValid() ? text::formatDate(date, dateFormat) : db::value::toText(r[1]);
                        entries.push_back({value, value + QStringLiteral("  (Dated ") + dated + QStringLiteral(") ") +
                                                      db::value::toText(r[2])});
                        return true;
                    });
    return entries;
}

} // namespace reports

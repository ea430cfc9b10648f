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
    ReportQuery q;
    const QString number = side.numberColumn;
    const QString orderNumber = side.orderNumber.arg(QStringLiteral("Transactions"));
    // The criteria: the party always (an order without one is left out), then the order and the
    // item when chosen; the same narrow the orders the supplies may name.
    QString where = QStringLiteral("Transactions.FYID = ? AND Transactions.Cancel = 0 AND Transactions.TranType = %1")
                        .arg(side.orderKind);
    db::Params whereParams{fyId};
    vouchers::SqlPart orders;
    if (filter.party) {
        where += QStringLiteral(" AND Transactions.PartyCode2 = ?");
        whereParams.push_back(QVariant::fromValue<qlonglong>(*filter.party));
        orders.sql = QStringLiteral("o.PartyCode2 = ?");
        orders.params.push_back(QVariant::fromValue<qlonglong>(*filter.party));
    } else {
        where += QStringLiteral(" AND Transactions.PartyCode2 > 0");
        orders.sql = QStringLiteral("o.PartyCode2 > 0");
    }
    if (filter.order) {
        where += QStringLiteral(" AND %1 = ? COLLATE NOCASE").arg(orderNumber);
        whereParams.push_back(*filter.order);
        orders.sql += QStringLiteral(" AND %1 = ? COLLATE NOCASE").arg(side.orderNumber.arg(QStringLiteral("o")));
        orders.params.push_back(*filter.order);
    }
    QString item;
    if (filter.item) {
        where += QStringLiteral(" AND StockFlow.ItemCode = ? COLLATE NOCASE");
        whereParams.push_back(*filter.item);
        item = QStringLiteral(" WHERE StockFlow.ItemCode = ? COLLATE NOCASE");
    }
    // What was supplied of each item under the orders sharing a reference, date, party and name:
    // each supplying document once under each such group whose orders it names, so a document
    // made from one order is never counted under another of the same reference.
    const vouchers::SqlPart named = suppliesNaming(side, fyId, invMove, orders, vouchers::NamingDrive::Holders);
    q.sql = QStringLiteral(
                "SELECT %1 AS %2, Transactions.TranDate AS TranDate, StockFlow.Serial AS Serial, "
                "StockFlow.ItemCode AS ItemCode, StockFlow.ItemName AS ItemName, Transactions.PartyCode2 AS PartyCode2, "
                "Transactions.Text1 AS Text1, IFNULL(SUM(StockFlow.%3), 0) AS QtyOrder, IFNULL(SOExec.OutQty, 0) AS QtyOut, "
                "IFNULL(SUM(StockFlow.%3), 0) - IFNULL(SOExec.OutQty, 0) AS Bal, MIN(Transactions.TranNo) AS OrderTranNo "
                "FROM Transactions INNER JOIN StockFlow ON Transactions.TranNo = StockFlow.TranNo "
                "LEFT JOIN (SELECT Supplies.SupplyNo AS SupplyNo, Supplies.PartyCode2 AS PartyCode2, "
                "Supplies.TranDate AS TranDate, Supplies.Text1 AS Text1, "
                "StockFlow.ItemCode AS ItemCode, SUM(StockFlow.%3) AS OutQty FROM (SELECT DISTINCT "
                "Named.HolderTranNo AS TranNo, %1 COLLATE NOCASE AS SupplyNo, Transactions.PartyCode2 AS PartyCode2, "
                "Transactions.TranDate AS TranDate, Transactions.Text1 AS Text1 "
                "FROM (%4) AS Named INNER JOIN Transactions ON Transactions.TranNo = Named.NamedTranNo) AS Supplies "
                "INNER JOIN StockFlow ON StockFlow.TranNo = Supplies.TranNo%5 "
                "GROUP BY Supplies.SupplyNo, Supplies.PartyCode2, Supplies.TranDate, Supplies.Text1, StockFlow.ItemCode"
                ") AS SOExec ON StockFlow.ItemCode = SOExec.ItemCode COLLATE NOCASE "
                "AND %1 = SOExec.SupplyNo COLLATE NOCASE AND Transactions.PartyCode2 = SOExec.PartyCode2 "
                "AND Transactions.TranDate = SOExec.TranDate AND Transactions.Text1 IS SOExec.Text1 WHERE ")
                .arg(orderNumber, number, side.quantity, named.sql, item);
    q.params += named.params;
    if (filter.item)
        q.params.push_back(*filter.item);
    q.sql += where;
    q.params += whereParams;
    // One line per order line of the orders sharing a reference, date, party and name. The order
    // asked of the lines is the grouping's own, so that the one sort serves both (the party's
    // name and the reference, without regard to case, then the line; the rest as they group).
    const QString lines =
        QStringLiteral("Transactions.Text1 COLLATE NOCASE, %1 COLLATE NOCASE, StockFlow.Serial, StockFlow.ItemCode, "
                       "StockFlow.ItemName, Transactions.TranDate, Transactions.PartyCode2, Transactions.Text1")
            .arg(orderNumber);
    q.sql += QStringLiteral(" GROUP BY %1 ORDER BY %1").arg(lines);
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
             .arg(side.orderNumber.arg(QStringLiteral("m")), side.orderNumber.arg(QStringLiteral("g"))),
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
                        .arg(side.orderNumber.arg(QStringLiteral("Transactions"))),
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

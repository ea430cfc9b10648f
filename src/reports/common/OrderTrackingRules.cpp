#include "reports/common/OrderTrackingRules.h"

#include "platform/db/Value.h"
#include "platform/text/Format.h"

#include <QStringList>

namespace reports {

namespace {

// The criteria as they narrow one side's grouped lines: the party always (an order without
// one is left out), then the order and the item when chosen. `number` is that side's
// reference expression.
QString havingClause(const TrackingFilter& filter, const QString& number, db::Params& params)
{
    QString sql;
    if (filter.party) {
        sql = QStringLiteral(" HAVING Transactions.PartyCode2 = ?");
        params.push_back(QVariant::fromValue<qlonglong>(*filter.party));
    } else {
        sql = QStringLiteral(" HAVING Transactions.PartyCode2 > 0");
    }
    if (filter.order) {
        sql += QStringLiteral(" AND %1 = ? COLLATE NOCASE").arg(number);
        params.push_back(*filter.order);
    }
    if (filter.item) {
        sql += QStringLiteral(" AND StockFlow.ItemCode = ? COLLATE NOCASE");
        params.push_back(*filter.item);
    }
    return sql;
}

} // namespace

ReportQuery trackingSummaryQuery(const OrderTrackingSide& side, int fyId, const appdb::CountedKinds& invMove,
                                 const TrackingFilter& filter)
{
    ReportQuery q;
    const QString number = side.numberColumn;
    const QString supply = QStringLiteral("Transactions.") + side.supplyNumber;
    q.sql = QStringLiteral(
                "SELECT SODetail.%1, SODetail.TranDate, SODetail.Serial, SODetail.ItemCode, SODetail.ItemName, "
                "SODetail.PartyCode2, SODetail.Text1, IFNULL(SODetail.OrderQty, 0) AS QtyOrder, "
                "IFNULL(SOExec.OutQty, 0) AS QtyOut, IFNULL(SODetail.OrderQty, 0) - IFNULL(SOExec.OutQty, 0) AS Bal "
                "FROM (SELECT %2 AS %1, StockFlow.Serial AS Serial, StockFlow.ItemCode AS ItemCode, "
                "StockFlow.ItemName AS ItemName, SUM(StockFlow.%3) AS OrderQty, Transactions.TranDate AS TranDate, "
                "Transactions.PartyCode2 AS PartyCode2, Transactions.Text1 AS Text1 "
                "FROM Transactions INNER JOIN StockFlow ON Transactions.TranNo = StockFlow.TranNo "
                "WHERE Transactions.FYID = ? AND Transactions.Cancel = 0 AND Transactions.TranType = %4 "
                "GROUP BY %2 COLLATE NOCASE, StockFlow.Serial, StockFlow.ItemCode, StockFlow.ItemName, "
                "Transactions.TranDate, Transactions.PartyCode2, Transactions.Text1")
                .arg(number, side.orderNumber, side.quantity, QString::number(side.orderKind));
    q.params.push_back(fyId);
    q.sql += havingClause(filter, side.orderNumber, q.params);
    q.sql += QStringLiteral(
                 ") AS SODetail LEFT JOIN (SELECT %1 AS SupplyNo, Transactions.PartyCode2 AS PartyCode2, "
                 "StockFlow.ItemCode AS ItemCode, SUM(StockFlow.%2) AS OutQty "
                 "FROM Transactions INNER JOIN StockFlow ON Transactions.TranNo = StockFlow.TranNo "
                 "WHERE Transactions.Cancel = 0 AND Transactions.FYID = ?%3 AND Transactions.TranType IN (%4) "
                 "GROUP BY %1 COLLATE NOCASE, Transactions.PartyCode2, StockFlow.ItemCode")
                 .arg(supply, side.quantity, invMove.sql(QStringLiteral("Transactions")), appdb::kindList(side.supplyKinds));
    q.params.push_back(fyId);
    q.sql += havingClause(filter, supply, q.params);
    q.sql += QStringLiteral(
                 ") AS SOExec ON SODetail.ItemCode = SOExec.ItemCode COLLATE NOCASE "
                 "AND SODetail.%1 = SOExec.SupplyNo COLLATE NOCASE AND SODetail.PartyCode2 = SOExec.PartyCode2 "
                 "ORDER BY SODetail.Text1 COLLATE NOCASE, SODetail.%1 COLLATE NOCASE, SODetail.Serial")
                 .arg(number);
    return q;
}

ReportQuery trackingDetailQuery(const OrderTrackingSide& side, int fyId, const appdb::CountedKinds& invMove,
                                const TrackedLine& line)
{
    ReportQuery q;
    q.sql = QStringLiteral(
                "SELECT Transactions.TranNo, Transactions.DocNo, Transactions.TranDate, %1 AS TranRefShort, "
                "Transactions.TranType, Transactions.%2, Transactions.PartyCode2, Transactions.FYID, "
                "Transactions.Cancel, StockFlow.ItemCode, StockFlow.StockIn, StockFlow.StockOut, StockFlow.Unit, "
                "StockFlow.Rate, StockFlow.GrossAmt, StockFlow.DiscRate, StockFlow.DiscAmt, StockFlow.ItemValue "
                "FROM TranType INNER JOIN (Transactions INNER JOIN StockFlow ON Transactions.TranNo = StockFlow.TranNo) "
                "ON TranType.TranType = Transactions.TranType "
                "WHERE Transactions.%2 = ? COLLATE NOCASE AND Transactions.PartyCode2 = ? AND Transactions.FYID = ? "
                "AND Transactions.Cancel = 0%3 AND Transactions.TranType IN (%4) "
                "AND StockFlow.ItemCode = ? COLLATE NOCASE "
                "ORDER BY Transactions.TranDate, Transactions.TranNo, StockFlow.Serial")
                .arg(TranRefShort(), side.supplyNumber, invMove.sql(QStringLiteral("Transactions")),
                     appdb::kindList(side.supplyKinds));
    q.params = {line.number, QVariant::fromValue<qlonglong>(line.party), fyId, line.itemCode};
    return q;
}

std::vector<OrderEntry> orderListEntries(db::Connection& conn, const OrderTrackingSide& side, int fyId,
                                         const QString& dateFormat)
{
    std::vector<OrderEntry> entries;
    conn.forEachRow(QStringLiteral("SELECT %1, TranDate, text1 FROM Transactions WHERE TranType = ? AND fyid = ? "
                                   "ORDER BY TranNo")
                        .arg(side.orderNumber),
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

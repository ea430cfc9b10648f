#include "reports/inventory/MultiBinRules.h"

#include "db/KeptTotals.h"
#include "platform/db/Value.h"
#include "reports/common/ReportRules.h"
#include "shell/StockBalance.h"

namespace reports {

namespace {

QVariant iso(const QDate& d)
{
    return d.toString(Qt::ISODate);
}

// The chosen items as a condition on StockLevel3, with its values appended to `params`.
QString itemCondition(const MultiBinRequest& r, db::Params& params)
{
    QString where = QStringLiteral("StockLevel3.CatID <> 'Service'");
    switch (r.items) {
    case MultiBinRequest::Items::All:
        break;
    case MultiBinRequest::Items::Category:
        where += QStringLiteral(" AND StockLevel3.CatID = ?");
        params << r.code;
        break;
    case MultiBinRequest::Items::SubCategory:
        where += QStringLiteral(" AND StockLevel3.SubCatID = ?");
        params << r.code;
        break;
    case MultiBinRequest::Items::Range:
        where += QStringLiteral(" AND StockLevel3.ItemCode >= ? AND StockLevel3.ItemCode <= ?");
        params << r.code << r.codeTo;
        break;
    }
    return where;
}

} // namespace

int BinBalanceRefresh(db::Connection& conn, int fyid, const appdb::CountedKinds& invMove)
{
    // Only the items named stale since the last store are read (all of them when the stock-
    // movement filter changed), and of their lines only those whose stored quantity differs
    // are written, so a second opening on an unchanged book writes and reads next to nothing.
    db::Transaction t(conn);
    conn.execute(QStringLiteral("INSERT OR IGNORE INTO RunningStore (Busy) VALUES (1)"));
    // The filter is compared by the kinds it counts, as the triggers read them.
    const db::ResultSet last = conn.select(QStringLiteral("SELECT Kinds FROM ItemRunningFilter WHERE fyid = ?"), {fyid});
    const QVariant kinds = invMove.storedKinds();
    const bool every = last.rows.empty() || db::value::isNull(last.rows[0][0]) != kinds.isNull()
        || db::value::toText(last.rows[0][0]) != kinds.toString();
    db::Params params{fyid};
    if (!every)
        params << fyid;
    // One pass over the counted lines in the stores' order, read from the documents' index
    // alone, kept in that order: each line's running quantity, an item's last line last.
    conn.execute(QStringLiteral("DROP TABLE IF EXISTS temp.BinRunning"));
    conn.execute(QStringLiteral("CREATE TEMP TABLE BinRunning AS SELECT StockFlow.FlowId AS FlowId, "
                                "StockFlow.ItemCode AS ItemCode, ")
                     + QLatin1String(shell::StockBalanceSum)
                     + QStringLiteral(" OVER (PARTITION BY StockFlow.ItemCode ORDER BY Transactions.TranDate, "
                                      "StockFlow.FlowId ROWS UNBOUNDED PRECEDING) AS Running ")
                     + shell::countedStockLines(invMove, every ? QString()
                                                               : QStringLiteral("StockFlow.ItemCode IN "
                                                                                "(SELECT ItemCode FROM ItemStale WHERE fyid = ?)"))
                     + QStringLiteral(" ORDER BY StockFlow.ItemCode, Transactions.TranDate, StockFlow.FlowId"),
                 params);
    // The lines are read and written in the table's own order. A changed filter rewrites most
    // of the year: without the per-line check of the triggers (which a store's own writes pass
    // anyway), made again before the store commits.
    if (every)
        appdb::dropKeptTriggers(conn);
    const int written = conn.execute(
        QStringLiteral("UPDATE StockFlow SET Balance = w.Running FROM (SELECT FlowId, Running FROM temp.BinRunning "
                       "ORDER BY FlowId) AS w WHERE StockFlow.FlowId = w.FlowId AND StockFlow.Balance IS NOT w.Running"));
    if (every)
        appdb::createKeptTriggers(conn);
    // The items' last counted lines, from which later lines carry their quantities on.
    if (every) {
        conn.execute(QStringLiteral("DELETE FROM ItemRunning WHERE fyid = ?"), {fyid});
    } else {
        conn.execute(QStringLiteral("DELETE FROM ItemRunning WHERE fyid = ?1 AND ItemCode IN "
                                    "(SELECT ItemCode FROM ItemStale WHERE fyid = ?1)"),
                     {fyid});
    }
    conn.execute(QStringLiteral("INSERT INTO ItemRunning (fyid, ItemCode, TranDate, FlowId, Running) "
                                "SELECT ?, r.ItemCode, t.TranDate, r.FlowId, r.Running FROM temp.BinRunning r "
                                "JOIN StockFlow f ON f.FlowId = r.FlowId JOIN Transactions t ON t.TranNo = f.TranNo "
                                "WHERE r.rowid IN (SELECT MAX(rowid) FROM temp.BinRunning GROUP BY ItemCode)"),
                 {fyid});
    conn.execute(QStringLiteral("DROP TABLE temp.BinRunning"));
    conn.execute(QStringLiteral("DELETE FROM ItemStale WHERE fyid = ?"), {fyid});
    conn.execute(QStringLiteral("INSERT OR REPLACE INTO ItemRunningFilter (fyid, InvMove, Kinds) VALUES (?, ?, ?)"),
                 {fyid, invMove.sql(QStringLiteral("Transactions")), kinds});
    conn.execute(QStringLiteral("DELETE FROM RunningStore"));
    t.commit();
    return written;
}

// The chapter's lines are reached item by item in code order (the items' key, then each
// item's lines by its index), so that the first item's lines come before the last item's are
// read: CROSS JOIN keeps that order of the loops.
ReportQuery multiBinLinesQuery(const MultiBinRequest& r)
{
    ReportQuery q;
    q.sql = QStringLiteral("SELECT Transactions.TranNo, Transactions.TranDate, %1 AS TranRefShort, Transactions.Text1, "
                           "StockFlow.ItemCode, StockFlow.StockIn, StockFlow.StockOut, StockFlow.Unit, StockFlow.Rate, "
                           "StockFlow.GrossAmt, StockFlow.DiscRate, StockFlow.DiscAmt, StockFlow.ItemValue, "
                           "StockFlow.Balance, StockLocation.LocationName FROM StockLevel3 "
                           "CROSS JOIN StockFlow ON StockFlow.ItemCode = StockLevel3.ItemCode "
                           "CROSS JOIN Transactions ON Transactions.TranNo = StockFlow.TranNo "
                           "INNER JOIN TranType ON TranType.TranType = Transactions.TranType "
                           "INNER JOIN StockLocation ON StockLocation.LocationID = StockFlow.LocationID "
                           "WHERE Transactions.FYID = ? AND Transactions.Cancel = 0")
                .arg(TranRefShort(QStringLiteral("TranType"), QStringLiteral("Transactions")))
        + r.invMove.sql(QStringLiteral("Transactions"));
    q.params = {r.fyid};
    if (r.period) {
        q.sql += QStringLiteral(" AND Transactions.TranDate >= ? AND Transactions.TranDate <= ?");
        q.params << iso(r.from) << iso(r.to);
    }
    q.sql += QStringLiteral(" AND ") + itemCondition(r, q.params)
        + QStringLiteral(" ORDER BY StockLevel3.ItemCode, Transactions.TranDate, StockFlow.FlowId");
    return q;
}

ReportQuery multiBinItemsQuery(const MultiBinRequest& r)
{
    // Each item's own lines, by the item's index, as its row is read: the brought-forward
    // quantity counts every counted line before the first day; the closing one is the stored
    // quantity of the last line printed (none: brought forward).
    const QString ofItem = QStringLiteral("StockFlow.ItemCode = StockLevel3.ItemCode");
    ReportQuery q;
    q.params = {r.fyid, iso(r.from), r.fyid};
    QString closing = ofItem;
    if (r.period) {
        closing += QStringLiteral(" AND Transactions.TranDate >= ? AND Transactions.TranDate <= ?");
        q.params << iso(r.from) << iso(r.to);
    }
    const QString opening = QStringLiteral("(SELECT IFNULL(") + QLatin1String(shell::StockBalanceSum)
        + QStringLiteral(", 0) ")
        + shell::countedStockLines(r.invMove, ofItem + QStringLiteral(" AND Transactions.TranDate < ?")) + QLatin1Char(')');
    q.sql = QStringLiteral("SELECT ItemCode, ItemName, InvName, OpBalance, IFNULL(LastBalance, OpBalance) AS ClBalance "
                           "FROM (SELECT StockLevel3.ItemCode, StockLevel3.ItemName, "
                           "IFNULL(StockLevel3.ItemCode, '') || '   ' || IFNULL(StockLevel3.ItemName, '') AS InvName, ")
        + opening + QStringLiteral(" AS OpBalance, (SELECT StockFlow.Balance ")
        + shell::countedStockLines(r.invMove, closing)
        + QStringLiteral(" ORDER BY Transactions.TranDate DESC, StockFlow.FlowId DESC LIMIT 1) AS LastBalance "
                         "FROM StockLevel3 WHERE ")
        + itemCondition(r, q.params) + QStringLiteral(") ORDER BY ItemCode");
    return q;
}

ReportQuery multiBinCountQuery(const MultiBinRequest& r)
{
    ReportQuery q;
    q.sql = QStringLiteral("SELECT COUNT(*) FROM StockLevel3 WHERE ") + itemCondition(r, q.params);
    return q;
}

} // namespace reports

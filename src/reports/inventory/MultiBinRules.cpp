#include "reports/inventory/MultiBinRules.h"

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

// The counted lines of the chosen items (inside the period when `inPeriod`), as the extra
// condition of shell::countedStockLines. The unary + keeps SQLite from driving the statement
// by the item list (one index probe per item for every document, ten times slower on a large
// book); the lines are reached through the documents and the list is a filter.
QString lineCondition(const MultiBinRequest& r, bool inPeriod, db::Params& params)
{
    QString where;
    if (inPeriod) {
        where = QStringLiteral("Transactions.TranDate >= ? AND Transactions.TranDate <= ? AND ");
        params << iso(r.from) << iso(r.to);
    }
    return where + QStringLiteral("+StockFlow.ItemCode IN (SELECT StockLevel3.ItemCode FROM StockLevel3 WHERE ")
        + itemCondition(r, params) + QLatin1Char(')');
}

} // namespace

int BinBalanceRefresh(db::Connection& conn, int fyid, const appdb::CountedKinds& invMove)
{
    // The quantities are kept per filter: a filter new to the year, or with nothing kept (as
    // after an upgrade), is written whole; under one kept before, only the items named stale since its last store are read, and of their lines
    // only those whose quantity differs are written, so going back to an earlier filter, or a
    // second opening on an unchanged book, writes nothing.
    db::Transaction t(conn);
    const QString key = shell::runningFilterKey(invMove);
    QVariant set = conn.scalar(QStringLiteral("SELECT SetId FROM ItemRunningFilter WHERE fyid = ? AND IFNULL(Kinds, '*') = ?"),
                               {fyid, key});
    if (set.isNull()) {
        conn.execute(QStringLiteral("INSERT INTO ItemRunningFilter (fyid, InvMove, Kinds) VALUES (?, ?, ?)"),
                     {fyid, invMove.sql(QStringLiteral("Transactions")), invMove.storedKinds()});
        set = conn.lastInsertId();
    }
    // Named stale for every filter of the year, or for this one alone.
    const QString stale = QStringLiteral("(SELECT ItemCode FROM ItemStale WHERE fyid = ?1 UNION "
                                         "SELECT ItemCode FROM ItemFilterStale WHERE SetId = ?2)");
    const db::Params both{fyid, set};
    const qint64 staleItems = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + stale, both).toLongLong();
    // Every item with counted lines has its last line kept unless it is stale: a filter
    // without any (new, or set by the login after an upgrade) has nothing kept to compare.
    const qint64 keptItems = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ItemRunning WHERE SetId = ?"), {set}).toLongLong();
    const bool whole = keptItems == 0;
    if (!whole && staleItems == 0) {
        t.commit();
        return 0;
    }
    // A few stale items are read by the items' index; many, as a filter on the year's lines
    // read through the documents (the unary +), as the whole year is.
    const QString staleLines = (staleItems * 4 > keptItems ? QStringLiteral("+") : QString())
        + QStringLiteral("StockFlow.ItemCode IN ") + stale;
    // One pass over the counted lines in the stores' order, read from the documents' index
    // alone, kept in that order: each line's running quantity, an item's last line last.
    conn.execute(QStringLiteral("DROP TABLE IF EXISTS temp.BinRunning"));
    conn.execute(QStringLiteral("CREATE TEMP TABLE BinRunning AS SELECT StockFlow.FlowId AS FlowId, "
                                "StockFlow.ItemCode AS ItemCode, ")
                     + QLatin1String(shell::StockBalanceSum)
                     + QStringLiteral(" OVER (PARTITION BY StockFlow.ItemCode ORDER BY Transactions.TranDate, "
                                      "StockFlow.FlowId ROWS UNBOUNDED PRECEDING) AS Running ")
                     + shell::countedStockLines(invMove, whole ? QString() : staleLines)
                     + QStringLiteral(" ORDER BY StockFlow.ItemCode, Transactions.TranDate, StockFlow.FlowId"),
                 whole ? db::Params{fyid} : both);
    int written = 0;
    if (whole) {
        conn.execute(QStringLiteral("DELETE FROM StockRunning WHERE SetId = ?"), {set});
        written = conn.execute(QStringLiteral("INSERT INTO StockRunning (SetId, FlowId, Running) "
                                              "SELECT ?, FlowId, Running FROM temp.BinRunning ORDER BY FlowId"),
                               {set});
    } else {
        // The stale items' lines that no longer count (gone, cancelled, moved) lose theirs.
        conn.execute(QStringLiteral("DELETE FROM StockRunning WHERE SetId = ?2 AND FlowId IN "
                                    "(SELECT FlowId FROM StockFlow WHERE ItemCode IN ") + stale
                         + QStringLiteral(") AND FlowId NOT IN (SELECT FlowId FROM temp.BinRunning)"),
                     both);
        conn.execute(QStringLiteral("DELETE FROM ItemRunning WHERE SetId = ?2 AND ItemCode IN ") + stale, both);
        written = conn.execute(QStringLiteral("INSERT INTO StockRunning (SetId, FlowId, Running) "
                                              "SELECT ?, FlowId, Running FROM temp.BinRunning WHERE 1 "
                                              "ON CONFLICT (SetId, FlowId) DO UPDATE SET Running = excluded.Running "
                                              "WHERE Running IS NOT excluded.Running"),
                               {set});
    }
    // The items' last counted lines, from which later lines carry their quantities on.
    conn.execute(QStringLiteral("INSERT INTO ItemRunning (SetId, ItemCode, TranDate, FlowId, Running) "
                                "SELECT ?, r.ItemCode, t.TranDate, r.FlowId, r.Running FROM temp.BinRunning r "
                                "JOIN StockFlow f ON f.FlowId = r.FlowId JOIN Transactions t ON t.TranNo = f.TranNo "
                                "WHERE r.rowid IN (SELECT MAX(rowid) FROM temp.BinRunning GROUP BY ItemCode)"),
                 {set});
    conn.execute(QStringLiteral("DROP TABLE temp.BinRunning"));
    // What was stale under every filter of the year stays so for the others.
    conn.execute(QStringLiteral("INSERT OR IGNORE INTO ItemFilterStale (SetId, ItemCode) SELECT k.SetId, s.ItemCode "
                                "FROM ItemStale s JOIN ItemRunningFilter k ON k.fyid = s.fyid "
                                "WHERE s.fyid = ?1 AND k.SetId <> ?2"),
                 both);
    conn.execute(QStringLiteral("DELETE FROM ItemStale WHERE fyid = ?"), {fyid});
    conn.execute(QStringLiteral("DELETE FROM ItemFilterStale WHERE SetId = ?"), {set});
    t.commit();
    return written;
}

ReportQuery multiBinLinesQuery(const MultiBinRequest& r)
{
    ReportQuery q;
    q.params = {r.fyid};
    const QString lines = lineCondition(r, r.period, q.params);
    q.sql =
        QStringLiteral("SELECT l.TranNo, l.TranDate, %1 AS TranRefShort, l.Text1, l.ItemCode, l.StockIn, l.StockOut, "
                       "l.Unit, l.Rate, l.GrossAmt, l.DiscRate, l.DiscAmt, l.ItemValue, l.Balance, "
                       "StockLocation.LocationName FROM (SELECT Transactions.TranNo, Transactions.TranType, "
                       "Transactions.TranDate, Transactions.DocNo, Transactions.Text1, StockFlow.FlowId, "
                       "StockFlow.ItemCode, StockFlow.StockIn, StockFlow.StockOut, StockFlow.Unit, StockFlow.Rate, "
                       "StockFlow.GrossAmt, StockFlow.DiscRate, StockFlow.DiscAmt, StockFlow.ItemValue, "
                       "%2 AS Balance, StockFlow.LocationID ")
                .arg(TranRefShort(QStringLiteral("TranType"), QStringLiteral("l")), shell::storedRunningQuantity(r.invMove, QString::number(r.fyid)))
            + shell::countedStockLines(r.invMove, lines)
            + QStringLiteral(") AS l INNER JOIN TranType ON TranType.TranType = l.TranType "
                             "INNER JOIN StockLocation ON StockLocation.LocationID = l.LocationID "
                             "ORDER BY l.TranDate, l.FlowId");
    return q;
}

db::ShapeQuery multiBinShape(const MultiBinRequest& r)
{
    db::Params parentParams{r.fyid, iso(r.from)};
    const QString before = lineCondition(r, false, parentParams);
    parentParams << r.fyid;
    const QString closing = lineCondition(r, r.period, parentParams);
    const QString items = itemCondition(r, parentParams);
    // The brought-forward quantity counts every counted line before the first day; the
    // closing one is the stored quantity of the last line printed (none: brought forward).
    db::ShapeQuery parentCmd(
        QStringLiteral("SELECT StockLevel3.ItemCode, StockLevel3.ItemName, "
                       "IFNULL(StockLevel3.ItemCode, '') || '   ' || IFNULL(StockLevel3.ItemName, '') AS InvName, "
                       "IFNULL(o.Bal, 0) AS OpBalance, "
                       "CASE WHEN c.Balance IS NULL THEN IFNULL(o.Bal, 0) ELSE c.Balance END AS ClBalance "
                       "FROM StockLevel3 LEFT JOIN (SELECT StockFlow.ItemCode AS ItemCode, ")
            + QLatin1String(shell::StockBalanceSum) + QStringLiteral(" AS Bal ")
            + shell::countedStockLines(r.invMove, QStringLiteral("Transactions.TranDate < ? AND ") + before)
            + QStringLiteral(" GROUP BY StockFlow.ItemCode) AS o ON o.ItemCode = StockLevel3.ItemCode "
                             "LEFT JOIN (SELECT ItemCode, ")
            + shell::storedRunningQuantity(r.invMove, QString::number(r.fyid), QStringLiteral("l"))
            + QStringLiteral(" AS Balance FROM (SELECT StockFlow.ItemCode AS ItemCode, StockFlow.FlowId AS FlowId, "
                             "ROW_NUMBER() OVER (PARTITION BY StockFlow.ItemCode "
                             "ORDER BY Transactions.TranDate DESC, StockFlow.FlowId DESC) AS Latest ")
            + shell::countedStockLines(r.invMove, closing)
            + QStringLiteral(") AS l WHERE Latest = 1) AS c ON c.ItemCode = StockLevel3.ItemCode WHERE ") + items
            + QStringLiteral(" ORDER BY StockLevel3.ItemCode"),
        parentParams);

    const ReportQuery lines = multiBinLinesQuery(r);
    db::ShapeQuery childCmd(lines.sql, lines.params);
    parentCmd.append(QStringLiteral("ChildCmd"), childCmd, {{QStringLiteral("ItemCode"), QStringLiteral("ItemCode")}});
    return parentCmd;
}

} // namespace reports

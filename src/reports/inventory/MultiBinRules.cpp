#include "reports/inventory/MultiBinRules.h"

#include "db/KeptTotals.h"
#include "platform/db/Value.h"
#include "reports/common/ReportRules.h"
#include "shell/StockBalance.h"

#include <optional>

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

// The chosen items numbered in code order as the book orders codes: ItemCode, ItemNo (1 for
// the first). The print relates each line to its item's card by this number.
QString numberedItems(const MultiBinRequest& r, db::Params& params)
{
    return QStringLiteral("SELECT ItemCode, ROW_NUMBER() OVER (ORDER BY ItemCode) AS ItemNo FROM StockLevel3 WHERE ")
        + itemCondition(r, params);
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
    // A few stale items are read by the items' index and only their lines written. Many (a
    // year of entries dated back or edited names most of them) are written as a new filter is,
    // the year's counted lines read through the documents and every stored quantity written
    // again in the table's order: reading and rewriting each stale item's lines by its index
    // costs many times that (a random seek per line).
    const bool rewrite = whole || staleItems * 4 > keptItems;
    const QString staleLines = QStringLiteral("StockFlow.ItemCode IN ") + stale;
    // One pass over the counted lines in the stores' order, read from the documents' index
    // alone, kept in that order: each line's running quantity, an item's last line last.
    // Its item codes compare as the book's do, so that one item's lines under two spellings
    // keep one last line.
    conn.execute(QStringLiteral("DROP TABLE IF EXISTS temp.BinRunning"));
    conn.execute(QStringLiteral("CREATE TEMP TABLE BinRunning (FlowId INTEGER NOT NULL, "
                                "ItemCode TEXT NOT NULL COLLATE NOCASE, Running REAL NOT NULL)"));
    conn.execute(QStringLiteral("INSERT INTO temp.BinRunning (FlowId, ItemCode, Running) "
                                "SELECT StockFlow.FlowId, StockFlow.ItemCode, ")
                     + QLatin1String(shell::StockBalanceSum)
                     + QStringLiteral(" OVER (PARTITION BY StockFlow.ItemCode ORDER BY Transactions.TranDate, "
                                      "StockFlow.FlowId ROWS UNBOUNDED PRECEDING) AS Running ")
                     + shell::countedStockLines(invMove, rewrite ? QString() : staleLines)
                     + QStringLiteral(" ORDER BY StockFlow.ItemCode, Transactions.TranDate, StockFlow.FlowId"),
                 rewrite ? db::Params{fyid} : both);
    int written = 0;
    if (rewrite) {
        // What differs from what was kept (new lines included) is what this store writes; the
        // kept rows are compared in their own order.
        if (!whole)
            written = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT FlowId, Running FROM temp.BinRunning "
                                                 "ORDER BY FlowId) AS b LEFT JOIN StockRunning r ON r.SetId = ? "
                                                 "AND r.FlowId = b.FlowId WHERE r.Running IS NOT b.Running"),
                                  {set})
                          .toInt();
        conn.execute(QStringLiteral("DELETE FROM StockRunning WHERE SetId = ?"), {set});
        conn.execute(QStringLiteral("DELETE FROM ItemRunning WHERE SetId = ?"), {set});
        const int inserted = conn.execute(QStringLiteral("INSERT INTO StockRunning (SetId, FlowId, Running) "
                                                         "SELECT ?, FlowId, Running FROM temp.BinRunning ORDER BY FlowId"),
                                          {set});
        if (whole)
            written = inserted;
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

namespace {

// The dates the printed lines lie between: the period's, or the whole year's first and last
// (its lines read as a period's, by item and date); none for a year with an undated document.
std::optional<std::pair<QDate, QDate>> printedDates(const MultiBinRequest& r)
{
    return periodOrYearDates(r.period, r.from, r.to, r.yearFirst, r.yearLast);
}

// The condition on StockFlow.LineDate of the printed lines, its values appended to `params`.
QString printedDatesCondition(const MultiBinRequest& r, db::Params& params)
{
    return datesCondition(QStringLiteral("StockFlow.LineDate"), printedDates(r), params);
}

// Whether the item of StockLevel3's row has a counted line (year and kinds of `r`) in the
// months from `first` to `last` (either end left invalid: open), by the kept totals alone (a
// few rows under the item's key), its values appended to `params`. An item without one is
// passed over at once instead of its every line being read to find none: on a book whose
// items each count only some kinds, most of a card's time.
QString countedInMonths(const MultiBinRequest& r, const QDate& first, const QDate& last, db::Params& params)
{
    QString sql = QStringLiteral("EXISTS (SELECT 1 FROM ItemTotals WHERE ItemTotals.fyid = ? AND "
                                 "ItemTotals.ItemCode = StockLevel3.ItemCode AND ItemTotals.Lines > 0")
        + r.invMove.sql(QStringLiteral("ItemTotals"));
    params << r.fyid;
    // The month of an undated line ('~') sorts after every month.
    if (first.isValid()) {
        sql += QStringLiteral(" AND ItemTotals.Month >= ?");
        params << first.toString(QStringLiteral("yyyy-MM"));
    }
    if (last.isValid()) {
        sql += QStringLiteral(" AND ItemTotals.Month <= ?");
        params << last.toString(QStringLiteral("yyyy-MM"));
    }
    return sql + QLatin1Char(')');
}

// The same over the printed dates' months (every month, undated too, where there are none).
QString countedInPrintedMonths(const MultiBinRequest& r, db::Params& params)
{
    const auto dates = printedDates(r);
    return dates ? countedInMonths(r, dates->first, dates->second, params) : countedInMonths(r, {}, {}, params);
}

} // namespace

// The lines a bin card prints of the item in StockLevel3's row (the FROM after StockLevel3
// and the WHERE).
static QString printedLines(const MultiBinRequest& r, db::Params& params)
{
    QString sql = QStringLiteral("StockFlow CROSS JOIN Transactions ON Transactions.TranNo = StockFlow.TranNo "
                                 "INNER JOIN TranType ON TranType.TranType = Transactions.TranType "
                                 "INNER JOIN StockLocation ON StockLocation.LocationID = StockFlow.LocationID "
                                 "WHERE StockFlow.ItemCode = StockLevel3.ItemCode AND Transactions.FYID = ? "
                                 "AND Transactions.Cancel = 0")
        + r.invMove.sql(QStringLiteral("Transactions"));
    params << r.fyid;
    return sql + printedDatesCondition(r, params);
}

// The chapter's lines are reached item by item in code order (the items' key, then each
// item's lines by date and FlowId from StockFlow_ItemDate), so that they stream in the print's
// order, unsorted: the first page waits only for its own lines. CROSS JOIN keeps that order of
// the loops. Each line carries its item's number, looked up once per line among the chosen
// items numbered as the items' rows are.
ReportQuery multiBinLinesQuery(const MultiBinRequest& r)
{
    ReportQuery q;
    q.sql = QStringLiteral("WITH Chosen AS MATERIALIZED (") + numberedItems(r, q.params)
        + QStringLiteral(") SELECT (SELECT Chosen.ItemNo FROM Chosen WHERE Chosen.ItemCode = StockLevel3.ItemCode) AS ItemNo, "
                         "Transactions.TranNo, Transactions.TranDate, %1 AS TranRefShort, Transactions.Text1, "
                           "StockFlow.ItemCode, StockFlow.StockIn, StockFlow.StockOut, StockFlow.Unit, StockFlow.Rate, "
                           "StockFlow.GrossAmt, StockFlow.DiscRate, StockFlow.DiscAmt, StockFlow.ItemValue, %2 AS Balance, "
                           "StockLocation.LocationName FROM StockLevel3 CROSS JOIN ")
                .arg(TranRefShort(QStringLiteral("TranType"), QStringLiteral("Transactions")),
                     shell::storedRunningQuantity(r.invMove, QString::number(r.fyid)));
    // Each part apart, so that the parameters follow the text's order.
    q.sql += printedLines(r, q.params);
    q.sql += QStringLiteral(" AND ") + itemCondition(r, q.params);
    q.sql += QStringLiteral(" AND ") + countedInPrintedMonths(r, q.params)
        + QStringLiteral(" ORDER BY StockLevel3.ItemCode, StockFlow.LineDate, StockFlow.FlowId");
    return q;
}

ReportQuery multiBinItemsQuery(const MultiBinRequest& r)
{
    // Each item's row is worked out from a few of its lines, found backwards by the items'
    // date index, never from all of them: the brought-forward quantity is the stored running
    // quantity of the last counted line before the first day (the sum of those lines where
    // none is stored; 0 without any), the closing one that of the last line printed (none:
    // brought forward). An item the kept totals show without a counted line in those months
    // has neither, and none of its lines is read.
    const QString ofItem = QStringLiteral("StockFlow.ItemCode = StockLevel3.ItemCode");
    const QString running = shell::storedRunningQuantity(r.invMove, QString::number(r.fyid));
    const QString last = QStringLiteral(" ORDER BY StockFlow.LineDate DESC, StockFlow.FlowId DESC LIMIT 1)");
    const QString before = ofItem + QStringLiteral(" AND StockFlow.LineDate < ?");
    ReportQuery q;
    // The values in the text's order: the numbering, the opening's, the closing's, the items'.
    // The items are numbered apart (codes only): a window function over these rows would work
    // out every item's quantities before the first row came.
    const QString numbering = numberedItems(r, q.params);
    const QString openingCounted = countedInMonths(r, {}, r.from, q.params);
    q.params << r.fyid << iso(r.from) << r.fyid << iso(r.from);
    const QString opening = QStringLiteral("CASE WHEN ") + openingCounted + QStringLiteral(" THEN COALESCE((SELECT ")
        + running + QLatin1Char(' ') + shell::countedStockLines(r.invMove, before) + last
        + QStringLiteral(", (SELECT IFNULL(") + QLatin1String(shell::StockBalanceSum) + QStringLiteral(", 0) ")
        + shell::countedStockLines(r.invMove, before) + QStringLiteral(")) ELSE 0 END");
    const QString closingCounted = countedInPrintedMonths(r, q.params);
    q.params << r.fyid;
    const QString closing = ofItem + printedDatesCondition(r, q.params);
    const QString items = itemCondition(r, q.params);
    q.sql = QStringLiteral("WITH Chosen AS MATERIALIZED (") + numbering
        + QStringLiteral(") SELECT (SELECT Chosen.ItemNo FROM Chosen WHERE Chosen.ItemCode = Item.ItemCode) AS ItemNo, "
                         "ItemCode, ItemName, InvName, OpBalance, "
                         "IFNULL(LastBalance, OpBalance) AS ClBalance FROM (SELECT StockLevel3.ItemCode, StockLevel3.ItemName, "
                           "IFNULL(StockLevel3.ItemCode, '') || '   ' || IFNULL(StockLevel3.ItemName, '') AS InvName, ")
        + opening + QStringLiteral(" AS OpBalance, CASE WHEN ") + closingCounted + QStringLiteral(" THEN (SELECT ")
        + running + QLatin1Char(' ') + shell::countedStockLines(r.invMove, closing) + last
        + QStringLiteral(" END AS LastBalance FROM StockLevel3 WHERE ") + items + QStringLiteral(") AS Item ORDER BY ItemCode");
    return q;
}

ReportQuery multiBinLinesCounted(const MultiBinRequest& r)
{
    // The chosen items' lines of the printed dates by the items' date index alone: no document
    // is read for its year, kind or cancel, so a few thousand are counted in a millisecond or two.
    ReportQuery q;
    q.sql = QStringLiteral("SELECT 1 FROM StockLevel3 CROSS JOIN StockFlow ON StockFlow.ItemCode = StockLevel3.ItemCode "
                           "WHERE ") + itemCondition(r, q.params);
    q.sql += printedDatesCondition(r, q.params);
    return q;
}

report::Told multiBinTold(const MultiBinRequest& r)
{
    report::Told told;
    const auto dates = printedDates(r);
    {
        // The documents with a line on a card: a line of a chosen item, never of a service (a
        // document of services alone prints on no card). Where some items are chosen, each
        // document's lines are looked for by their index on the document (its first, mostly).
        // Where every item is, looking so through every document of the year would cost twice
        // the rest: the documents passed over are those of a kind without a stock line in the
        // year's kept totals (a receipt, where every kind counts) and those whose service
        // lines, found by the services' index on item and date, have no other line beside them.
        report::SourceQuery q;
        q.sql = QStringLiteral("SELECT Transactions.Text1 AS Text1 FROM Transactions WHERE Transactions.FYID = ? "
                               "AND Transactions.Cancel = 0")
            + r.invMove.sql(QStringLiteral("Transactions"));
        q.params << r.fyid;
        q.sql += datesCondition(QStringLiteral("Transactions.TranDate"), dates, q.params);
        q.sql += QStringLiteral(" AND Transactions.TranType IN (SELECT TranType FROM TranType)");
        if (r.items == MultiBinRequest::Items::All) {
            q.sql += QStringLiteral(" AND Transactions.TranType IN (SELECT ItemTotals.TranType FROM ItemTotals WHERE "
                                    "ItemTotals.fyid = ? AND ItemTotals.Lines <> 0) AND Transactions.TranNo NOT IN "
                                    "(SELECT f.TranNo FROM StockLevel3 s CROSS JOIN StockFlow f ON f.ItemCode = s.ItemCode "
                                    "WHERE s.CatID = 'Service'");
            q.params << r.fyid;
            q.sql += datesCondition(QStringLiteral("f.LineDate"), dates, q.params);
            q.sql += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM StockFlow g WHERE g.TranNo = f.TranNo AND g.ItemCode "
                                    "NOT IN (SELECT i.ItemCode FROM StockLevel3 i WHERE i.CatID = 'Service')))");
        } else {
            q.sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM StockFlow CROSS JOIN StockLevel3 ON StockLevel3.ItemCode = "
                                    "StockFlow.ItemCode WHERE StockFlow.TranNo = Transactions.TranNo AND ")
                + itemCondition(r, q.params) + QLatin1Char(')');
        }
        told.push_back({{QStringLiteral("Text1")}, q});
    }
    if (dates)
        told.push_back({{QStringLiteral("TranDate")},
                        {QStringLiteral("SELECT ? AS TranDate UNION ALL SELECT ?"), {iso(dates->first), iso(dates->second)}}});
    told.push_back({{QStringLiteral("TranRefShort")},
                    {QStringLiteral("SELECT %1 AS TranRefShort FROM (SELECT Transactions.TranType, MAX(Transactions.DocNo) "
                                    "AS DocNo FROM Transactions WHERE Transactions.FYID = ?%2 GROUP BY Transactions.TranType) "
                                    "AS d JOIN TranType ON TranType.TranType = d.TranType")
                         .arg(TranRefShort(QStringLiteral("TranType"), QStringLiteral("d")),
                              r.invMove.sql(QStringLiteral("Transactions"))),
                     {r.fyid}}});
    {
        report::SourceQuery q;
        q.sql = QStringLiteral("SELECT DISTINCT StockLevel3.Unit AS Unit FROM StockLevel3 WHERE ") + itemCondition(r, q.params);
        told.push_back({{QStringLiteral("Unit")}, q});
    }
    {
        // Each item's quantities as its card sums them: the whole months from the kept totals,
        // a month the period cuts from its lines of the days printed (the whole year: every
        // month).
        const appdb::TotalsPart kept = r.period ? appdb::itemCartonsBetween(r.fyid, r.from, r.to, r.invMove)
                                                : appdb::itemCartonsBetween(r.fyid, {}, {}, r.invMove);
        report::SourceQuery q;
        q.params = kept.params;
        q.sql = QStringLiteral("SELECT StockLevel3.ItemCode AS ItemNo, SUM(k.CartonsIn) AS StockIn, SUM(k.CartonsOut) "
                               "AS StockOut FROM (%1) AS k CROSS JOIN StockLevel3 ON StockLevel3.ItemCode = k.ItemCode WHERE ")
                    .arg(kept.sql)
            + itemCondition(r, q.params) + QStringLiteral(" GROUP BY StockLevel3.ItemCode");
        told.push_back({{QStringLiteral("ItemNo"), QStringLiteral("StockIn"), QStringLiteral("StockOut")}, q});
    }
    {
        const QString running = QStringLiteral("FROM StockRunning r WHERE r.SetId = (SELECT k.SetId FROM ItemRunningFilter k "
                                               "WHERE k.fyid = ? AND IFNULL(k.Kinds, '*') = ?)");
        const QString key = shell::runningFilterKey(r.invMove);
        told.push_back({{QStringLiteral("Balance")},
                        {QStringLiteral("SELECT MAX(r.Running) AS Balance %1 UNION ALL SELECT MIN(r.Running) %1").arg(running),
                         {r.fyid, key, r.fyid, key}}});
    }
    return told;
}

ReportQuery multiBinCountQuery(const MultiBinRequest& r)
{
    ReportQuery q;
    q.sql = QStringLiteral("SELECT COUNT(*) FROM StockLevel3 WHERE ") + itemCondition(r, q.params);
    return q;
}

} // namespace reports

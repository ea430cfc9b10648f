/*
 * Builds the SQL for stock quantities of one financial year, limited to the counted document
 * kinds, and reads the balance of a single item. Balances come from two sources: the kept totals
 * in ItemTotals, or the movement lines in StockFlow when an extra condition has to be tested on
 * them. Running quantities are a third path, set up per year by keepRunningQuantities and read
 * through the subquery of storedRunningQuantity. The caller binds the year as a parameter or, for
 * that subquery, passes it as SQL text.
 */
#include "shell/StockBalance.h"

#include "db/KeptTotals.h"
#include "platform/db/Connection.h"
#include "platform/db/Value.h"

namespace shell {

// Returns only the FROM and WHERE part; the caller adds the SELECT list in front and any grouping
// behind. The year is the first parameter, and those of `extraCondition` follow it.
QString countedStockLines(const appdb::CountedKinds& invMove, const QString& extraCondition)
{
    QString sql = QStringLiteral("FROM Transactions INNER JOIN StockFlow ON Transactions.TranNo = StockFlow.TranNo "
                                 "WHERE Transactions.FYID = ? AND Transactions.Cancel = 0")
        + invMove.sql(QStringLiteral("Transactions"));
    if (!extraCondition.isEmpty())
        sql += QStringLiteral(" AND (") + extraCondition + QLatin1Char(')');
    return sql;
}

// Sets up a year once: each item moved in it is listed in ItemStale, and the filter is recorded in
// ItemRunningFilter. That filter row is also the sign that the year is done, so both writes share
// one transaction.
void keepRunningQuantities(db::Connection& conn, int fyid, const appdb::CountedKinds& invMove)
{
    const QString set = QStringLiteral("SELECT 1 FROM ItemRunningFilter WHERE fyid = ?");
    if (!conn.scalar(set, {fyid}).isNull())
        return; // no write, so no lock, at an ordinary login
    db::Transaction t(conn);
    // Asked again inside the transaction, because another connection may have set up the year
    // since the first look.
    if (!conn.scalar(set, {fyid}).isNull())
        return;
    // OR IGNORE passes over items already listed for the year. ?1 appears twice but takes one
    // bound value.
    conn.execute(QStringLiteral("INSERT OR IGNORE INTO ItemStale (fyid, ItemCode) SELECT DISTINCT ?1, f.ItemCode "
                                "FROM Transactions t JOIN StockFlow f ON f.TranNo = t.TranNo WHERE t.fyid = ?1"),
                 {fyid});
    conn.execute(QStringLiteral("INSERT INTO ItemRunningFilter (fyid, InvMove, Kinds) VALUES (?, ?, ?)"),
                 {fyid, invMove.sql(QStringLiteral("Transactions")), invMove.storedKinds()});
    t.commit();
}

QString holdsStock(const QString& quantity)
{
    return QStringLiteral("ABS(%1) >= 0.00005").arg(quantity);
}

// NULL kinds become "*" because NULL = NULL is not true in SQL. storedRunningQuantity applies the
// same replacement to the column, and the two must stay alike.
QString runningFilterKey(const appdb::CountedKinds& invMove)
{
    const QVariant kinds = invMove.storedKinds();
    return kinds.isNull() ? QStringLiteral("*") : kinds.toString();
}

// `fyid` and `line` go in as SQL text, a year expression and the alias of a row that has a FlowId.
// The result is NULL when the year has no filter with this key or the line has no running row.
QString storedRunningQuantity(const appdb::CountedKinds& invMove, const QString& fyid, const QString& line)
{
    // The key is kind numbers and commas alone, so it is written into the statement as the
    // kinds' condition is.
    return QStringLiteral("(SELECT r.Running FROM StockRunning r WHERE r.SetId = (SELECT k.SetId FROM "
                          "ItemRunningFilter k WHERE k.fyid = %1 AND IFNULL(k.Kinds, '*') = '%2') "
                          "AND r.FlowId = %3.FlowId)")
        .arg(fyid, runningFilterKey(invMove), line);
}

namespace {

// The kept totals of the year's items of the counted kinds; one parameter, the year.
QString countedItemTotals(const appdb::CountedKinds& invMove)
{
    return QStringLiteral("FROM ItemTotals WHERE ItemTotals.fyid = ?") + invMove.sql(QStringLiteral("ItemTotals"));
}

QString totalsBalance()
{
    return appdb::keptCartons(QStringLiteral("SUM(ItemTotals.QtyIn - ItemTotals.QtyOut)"),
                              QStringLiteral("ItemTotals.ItemCode"));
}

} // namespace

// Both forms return ItemCode and Bal and take the year first, so they can stand in for each other.
// The extra condition needs the second form, since the totals no longer show single lines.
QString stockBalanceQuery(const appdb::CountedKinds& invMove, const QString& extraCondition)
{
    if (extraCondition.isEmpty())
        return QStringLiteral("SELECT ItemTotals.ItemCode AS ItemCode, ") + totalsBalance()
            + QStringLiteral(" AS Bal ") + countedItemTotals(invMove)
            + QStringLiteral(" GROUP BY ItemTotals.ItemCode");
    return QStringLiteral("SELECT StockFlow.ItemCode AS ItemCode, ") + QLatin1String(StockBalanceSum)
        + QStringLiteral(" AS Bal ") + countedStockLines(invMove, extraCondition)
        + QStringLiteral(" GROUP BY StockFlow.ItemCode");
}

// An item is listed when its balance is at or below its level: with level 10, a balance of 10 is
// listed and 11 is not. The inner join drops items that have no kept totals in the year. The year
// is the only parameter.
QString belowReorderQuery(const appdb::CountedKinds& invMove, bool aboveZeroLevelOnly, bool withCategory)
{
    QString sql = QStringLiteral("SELECT StockLevel3.ItemCode, q.Bal AS TBal, StockLevel3.ReorderLevel, "
                                 "StockLevel3.Unit, StockLevel3.ItemName");
    if (withCategory)
        sql += QStringLiteral(", StockLevel3.CatID");
    sql += QStringLiteral(" FROM StockLevel3 INNER JOIN (") + stockBalanceQuery(invMove)
        + QStringLiteral(") AS q ON q.ItemCode = StockLevel3.ItemCode "
                         "WHERE StockLevel3.CatID <> 'Service' AND StockLevel3.Status = 0 "
                         "AND q.Bal <= StockLevel3.ReorderLevel");
    if (aboveZeroLevelOnly)
        sql += QStringLiteral(" AND StockLevel3.ReorderLevel > 0");
    return sql;
}

std::optional<double> stockBalance(db::Connection& conn, const QString& itemCode, int fyId,
                                   const appdb::CountedKinds& invMove)
{
    const QVariant v = conn.scalar(QStringLiteral("SELECT ") + totalsBalance() + QLatin1Char(' ')
                                       + countedItemTotals(invMove) + QStringLiteral(" AND ItemTotals.ItemCode = ?"),
                                   {fyId, itemCode});
    // SUM over no rows gives NULL, so an item without totals in the year returns nullopt, distinct
    // from a balance of 0.
    if (db::value::isNull(v))
        return std::nullopt;
    return db::value::toReal(v);
}

} // namespace shell

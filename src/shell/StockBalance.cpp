#include "shell/StockBalance.h"

#include "platform/db/Connection.h"
#include "platform/db/Value.h"

namespace shell {

QString countedStockLines(const QString& invMove, const QString& extraCondition)
{
    QString sql = QStringLiteral("FROM Transactions INNER JOIN StockFlow ON Transactions.TranNo = StockFlow.TranNo "
                                 "WHERE Transactions.FYID = ? AND Transactions.Cancel = 0")
        + invMove;
    if (!extraCondition.isEmpty())
        sql += QStringLiteral(" AND (") + extraCondition + QLatin1Char(')');
    return sql;
}

QVariant countedKinds(db::Connection& conn, const QString& invMove)
{
    if (invMove.isEmpty())
        return {};
    // The filter names kinds by number: every number a kind may have is put through it.
    return conn.scalar(QStringLiteral("SELECT ',' || IFNULL(group_concat(TranType, ','), '') || ',' FROM "
                                      "(WITH RECURSIVE k(TranType) AS (SELECT 0 UNION ALL SELECT TranType + 1 "
                                      "FROM k WHERE TranType < 999) SELECT TranType FROM k) AS Transactions WHERE 1 = 1")
                       + invMove);
}

void keepRunningQuantities(db::Connection& conn, int fyid, const QString& invMove)
{
    const QString set = QStringLiteral("SELECT 1 FROM ItemRunningFilter WHERE fyid = ?");
    if (!conn.scalar(set, {fyid}).isNull())
        return; // no write, so no lock, at an ordinary login
    db::Transaction t(conn);
    if (!conn.scalar(set, {fyid}).isNull())
        return;
    conn.execute(QStringLiteral("DELETE FROM ItemRunning WHERE fyid = ?"), {fyid});
    conn.execute(QStringLiteral("INSERT OR IGNORE INTO ItemStale (fyid, ItemCode) SELECT DISTINCT ?1, f.ItemCode "
                                "FROM Transactions t JOIN StockFlow f ON f.TranNo = t.TranNo WHERE t.fyid = ?1"),
                 {fyid});
    conn.execute(QStringLiteral("INSERT INTO ItemRunningFilter (fyid, InvMove, Kinds) VALUES (?, ?, ?)"),
                 {fyid, invMove, countedKinds(conn, invMove)});
    t.commit();
}

namespace {

// The kept totals of the year's items, named as the document table so that the stock-movement
// filter applies to their kinds as written; one parameter, the year.
QString countedItemTotals(const QString& invMove)
{
    return QStringLiteral("FROM ItemTotals AS Transactions WHERE Transactions.fyid = ?") + invMove;
}

const char* const TotalsBalance = "SUM(Transactions.QtyIn - Transactions.QtyOut) / 1000000.0";

} // namespace

QString stockBalanceQuery(const QString& invMove, const QString& extraCondition)
{
    if (extraCondition.isEmpty())
        return QStringLiteral("SELECT Transactions.ItemCode AS ItemCode, ") + QLatin1String(TotalsBalance)
            + QStringLiteral(" AS Bal ") + countedItemTotals(invMove)
            + QStringLiteral(" GROUP BY Transactions.ItemCode");
    return QStringLiteral("SELECT StockFlow.ItemCode AS ItemCode, ") + QLatin1String(StockBalanceSum)
        + QStringLiteral(" AS Bal ") + countedStockLines(invMove, extraCondition)
        + QStringLiteral(" GROUP BY StockFlow.ItemCode");
}

QString belowReorderQuery(const QString& invMove, bool aboveZeroLevelOnly, bool withCategory)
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

std::optional<double> stockBalance(db::Connection& conn, const QString& itemCode, int fyId, const QString& invMove)
{
    const QVariant v = conn.scalar(QStringLiteral("SELECT ") + QLatin1String(TotalsBalance) + QLatin1Char(' ')
                                       + countedItemTotals(invMove) + QStringLiteral(" AND Transactions.ItemCode = ?"),
                                   {fyId, itemCode});
    if (db::value::isNull(v))
        return std::nullopt;
    return db::value::toReal(v);
}

} // namespace shell

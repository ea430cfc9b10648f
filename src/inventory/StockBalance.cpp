/*
 * Builds the SQL for stock balances per item, and runs it for a single item. Both queries share
 * countedStockLines, so they count by the same rule: lines of one FYID whose transaction has
 * Cancel = 0, narrowed by invMove.
 */
#include "inventory/StockBalance.h"

#include "platform/db/Connection.h"
#include "platform/db/Value.h"

namespace inventory {

QString countedStockLines(const QString& invMove, const QString& extraCondition)
{
    // invMove is joined on as it stands, so a non-empty one must bring its own leading space and
    // AND. The FYID value is bound first, ahead of those for extraCondition.
    QString sql = QStringLiteral("FROM Transactions INNER JOIN StockFlow ON Transactions.TranNo = StockFlow.TranNo "
                                 "WHERE Transactions.FYID = ? AND Transactions.Cancel = 0")
        + invMove;
    // The brackets keep an OR inside the condition from bypassing the FYID and Cancel tests.
    if (!extraCondition.isEmpty())
        sql += QStringLiteral(" AND (") + extraCondition + QLatin1Char(')');
    return sql;
}

QString stockBalanceQuery(const QString& invMove, const QString& extraCondition)
{
    return QStringLiteral("SELECT StockFlow.ItemCode AS ItemCode, ") + QLatin1String(StockBalanceSum)
        + QStringLiteral(" AS Bal ") + countedStockLines(invMove, extraCondition)
        + QStringLiteral(" GROUP BY StockFlow.ItemCode");
}

std::optional<double> stockBalance(db::Connection& conn, const QString& itemCode, int fyId, const QString& invMove)
{
    const QVariant v = conn.scalar(QStringLiteral("SELECT ") + QLatin1String(StockBalanceSum) + QLatin1Char(' ')
                                       + countedStockLines(invMove, QStringLiteral("StockFlow.ItemCode = ?")),
                                   {fyId, itemCode});
    // Null becomes nullopt, so a caller can tell it from a balance of 0.
    if (db::value::isNull(v))
        return std::nullopt;
    return db::value::toReal(v);
}

} // namespace inventory

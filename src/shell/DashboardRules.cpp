#include "shell/DashboardRules.h"

#include "shell/StockBalance.h"

#include "platform/db/Connection.h"
#include "platform/db/Value.h"
#include "platform/text/Format.h"

#include <QVariant>

namespace shell {

namespace {

Figure figure(const QVariant& v)
{
    if (db::value::isNull(v))
        return std::nullopt;
    return db::value::toMoney(v);
}

QString groupCondition(AccountGroup group)
{
    switch (group) {
    case AccountGroup::CashAndBanks:
        return QStringLiteral("a.Level1ID IN (100, 110)");
    case AccountGroup::Customers:
        return QStringLiteral("a.Level1ID = 120");
    case AccountGroup::Suppliers:
        return QStringLiteral("a.Level1ID = 210");
    }
    return QStringLiteral("0");
}

} // namespace

Figure daySales(db::Connection& conn, const QDate& date, int fyId)
{
    return figure(conn.scalar(
        QStringLiteral("SELECT SUM(CASE WHEN TranType = 35 THEN -tramount ELSE tramount END) AS TotSales "
                       "FROM Transactions WHERE TranType IN (31, 32, 35) AND TranDate = ? "
                       "AND Cancel = 0 AND fyid = ?"),
        {date, fyId}));
}

GroupFigures accountGroupFigures(db::Connection& conn, AccountGroup group, const QDate& date, int fyId)
{
    // Every account of the group is a row of the left join, so the sums are NULL only when the
    // group has no account at all; a line counts only when its document is of the year, not
    // cancelled and dated up to the date. Summing the lines directly gives the same totals as
    // summing per account first. The lines are reached through the account-code index.
    const QString sql = QStringLiteral(
        "SELECT "
        "SUM(CASE WHEN t.TranNo IS NOT NULL AND t.TranDate < ?1 "
        "THEN IFNULL(s.Debit, 0) - IFNULL(s.Credit, 0) ELSE 0 END) AS OBalance, "
        "SUM(CASE WHEN t.TranNo IS NOT NULL AND t.TranDate >= ?1 THEN IFNULL(s.Debit, 0) ELSE 0 END) AS Debits, "
        "SUM(CASE WHEN t.TranNo IS NOT NULL AND t.TranDate >= ?1 THEN IFNULL(s.Credit, 0) ELSE 0 END) AS Credits, "
        "SUM(CASE WHEN t.TranNo IS NOT NULL "
        "THEN IFNULL(s.Debit, 0) - IFNULL(s.Credit, 0) ELSE 0 END) AS CBalance "
        "FROM AccLevel3 AS a "
        "LEFT JOIN SubTransactions AS s ON s.AccCode = a.AccCode "
        "LEFT JOIN Transactions AS t ON t.TranNo = s.TranNo AND t.fyid = ?2 AND t.Cancel = 0 "
        "AND t.TranDate <= ?1 "
        "WHERE %1").arg(groupCondition(group));
    const db::ResultSet rs = conn.select(sql, {date, fyId});
    GroupFigures f;
    if (rs.rows.empty())
        return f;
    const auto& r = rs.rows.front();
    f.opening = figure(r[0]);
    f.debits = figure(r[1]);
    f.credits = figure(r[2]);
    f.current = figure(r[3]);
    return f;
}

std::vector<ReorderRow> itemsBelowReorder(db::Connection& conn, int fyId, const QString& invMove)
{
    std::vector<ReorderRow> rows;
    conn.forEachRow(belowReorderQuery(invMove) + QStringLiteral(" ORDER BY StockLevel3.ItemCode"), {fyId},
                    [&rows](const std::vector<QVariant>& r) {
                        rows.push_back({db::value::toText(r[0]), db::value::toReal(r[1]),
                                        db::value::toReal(r[2]), db::value::toText(r[3]),
                                        db::value::toText(r[4])});
                        return true;
                    });
    return rows;
}

int itemsBelowReorderCount(db::Connection& conn, int fyId, const QString& invMove)
{
    return int(db::value::toInteger(
        conn.scalar(QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(belowReorderQuery(invMove)), {fyId})));
}

DashboardFigures dashboardFigures(db::Connection& conn, const QDate& date, int fyId, const QString& invMove)
{
    DashboardFigures f;
    f.sales = daySales(conn, date, fyId);
    f.cashAndBanks = accountGroupFigures(conn, AccountGroup::CashAndBanks, date, fyId);
    f.customers = accountGroupFigures(conn, AccountGroup::Customers, date, fyId);
    f.suppliers = accountGroupFigures(conn, AccountGroup::Suppliers, date, fyId);
    f.belowReorder = itemsBelowReorderCount(conn, fyId, invMove);
    return f;
}

QString showFigure(const Figure& value, const QString& currencySymbol, bool negated)
{
    if (!value || value->isZero())
        return QStringLiteral("NIL");
    const text::Money shown = negated ? -*value : *value;
    return currencySymbol + QLatin1Char(' ') + text::formatNumber(shown, u"#,##0;(#,##0)");
}

QString showItemCount(int count)
{
    return QString::number(count) + QStringLiteral(" Items");
}

} // namespace shell

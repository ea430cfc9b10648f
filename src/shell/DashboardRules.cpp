#include "shell/DashboardRules.h"

#include "shell/StockBalance.h"

#include "platform/db/Connection.h"
#include "platform/db/Value.h"
#include "platform/text/Format.h"

#include <QStringList>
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

// The figures of several groups in one pass over the year's lines. A line counts only when
// its document is of the year, not cancelled and dated up to the date. The sums start from
// those documents (the year's covering index, then each document's lines through theirs)
// rather than from the groups' accounts, whose lines reach back over every year of the book.
std::vector<GroupFigures> groupFigures(db::Connection& conn, const std::vector<AccountGroup>& groups,
                                       const QDate& date, int fyId)
{
    QString whichGroup = QStringLiteral("CASE");
    QStringList anyGroup;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        whichGroup += QStringLiteral(" WHEN %1 THEN %2").arg(groupCondition(groups[i])).arg(i);
        anyGroup << QLatin1Char('(') + groupCondition(groups[i]) + QLatin1Char(')');
    }
    whichGroup += QStringLiteral(" END");
    const QString sql = QStringLiteral(
        "SELECT %1 AS Grp, "
        "SUM(CASE WHEN t.TranDate < ?1 THEN IFNULL(s.Debit, 0) - IFNULL(s.Credit, 0) ELSE 0 END) AS OBalance, "
        "SUM(CASE WHEN t.TranDate >= ?1 THEN IFNULL(s.Debit, 0) ELSE 0 END) AS Debits, "
        "SUM(CASE WHEN t.TranDate >= ?1 THEN IFNULL(s.Credit, 0) ELSE 0 END) AS Credits, "
        "SUM(IFNULL(s.Debit, 0) - IFNULL(s.Credit, 0)) AS CBalance "
        "FROM Transactions AS t "
        "INNER JOIN SubTransactions AS s ON s.TranNo = t.TranNo "
        "INNER JOIN AccLevel3 AS a ON a.AccCode = s.AccCode "
        "WHERE t.fyid = ?2 AND t.Cancel = 0 AND t.TranDate <= ?1 AND (%2) "
        "GROUP BY Grp").arg(whichGroup, anyGroup.join(QStringLiteral(" OR ")));
    std::vector<GroupFigures> out(groups.size());
    for (const auto& r : conn.select(sql, {date, fyId}).rows) {
        GroupFigures& f = out.at(std::size_t(db::value::toInteger(r[0])));
        f.opening = figure(r[1]);
        f.debits = figure(r[2]);
        f.credits = figure(r[3]);
        f.current = figure(r[4]);
    }
    // Every line adds a number, so a group has no sums only when none of its lines counted;
    // its accounts then stand at 0, and only a group without any account has no figures.
    for (std::size_t i = 0; i < groups.size(); ++i) {
        GroupFigures& f = out[i];
        if (!f.current
            && !db::value::isNull(conn.scalar(
                QStringLiteral("SELECT 1 FROM AccLevel3 AS a WHERE %1 LIMIT 1").arg(groupCondition(groups[i]))))) {
            f.opening = f.debits = f.credits = f.current = text::Money();
        }
    }
    return out;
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
    return groupFigures(conn, {group}, date, fyId).front();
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
    const std::vector<GroupFigures> groups = groupFigures(
        conn, {AccountGroup::CashAndBanks, AccountGroup::Customers, AccountGroup::Suppliers}, date, fyId);
    f.cashAndBanks = groups[0];
    f.customers = groups[1];
    f.suppliers = groups[2];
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

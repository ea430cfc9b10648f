/*
 * Computes the dashboard's figures with SQL sums and turns them into label text. dashboardFigures
 * asks for the day's sales, then for three account groups in a single query, then for the number
 * of items to reorder. groupFigures does the account work both for one group and for the
 * dashboard, so the two follow the same rules. A missing value travels as nullopt from the query
 * to showFigure, which writes it as NIL.
 */
#include "shell/DashboardRules.h"

#include "shell/StockBalance.h"

#include "db/KeptTotals.h"

#include "platform/db/Connection.h"
#include "platform/db/Value.h"
#include "platform/text/Format.h"

#include <QStringList>
#include <QVariant>

namespace shell {

namespace {

// Keeps a sum over no rows, which SQL gives as NULL, apart from a sum that came to 0.
Figure figure(const QVariant& v)
{
    if (db::value::isNull(v))
        return std::nullopt;
    return db::value::toMoney(v);
}

// The text expects AccLevel3 under the alias a, so a query using it must name the table that way.
// The closing 0 is a false condition: a value outside the enum matches no account.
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

// The figures of several groups: the balance at the date's end from the kept totals, and the
// day's debits and credits from its own lines; the balance before the date is the one less the
// other. A line counts only when its document is of the year and not cancelled.
std::vector<GroupFigures> groupFigures(db::Connection& conn, const std::vector<AccountGroup>& groups,
                                       const QDate& date, int fyId)
{
    // For the dashboard's three groups this becomes CASE WHEN a.Level1ID IN (100, 110) THEN 0 WHEN
    // a.Level1ID = 120 THEN 1 WHEN a.Level1ID = 210 THEN 2 END, so Grp is the group's index in the
    // list. The list must not be empty, as a CASE without a WHEN is not valid SQL.
    QString whichGroup = QStringLiteral("CASE");
    QStringList anyGroup;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        whichGroup += QStringLiteral(" WHEN %1 THEN %2").arg(groupCondition(groups[i])).arg(i);
        anyGroup << QLatin1Char('(') + groupCondition(groups[i]) + QLatin1Char(')');
    }
    whichGroup += QStringLiteral(" END");
    const appdb::TotalsPart upTo = appdb::accountTotalsThrough(fyId, date);
    // Placeholders are filled in the order they stand in the text: the totals subquery comes
    // first, so its parameters lead, and the date and year of the day's lines follow.
    db::Params params = upTo.params;
    params << date << fyId;
    // Rows from the kept totals carry only a balance, and rows from the day's lines only debits
    // and credits, with 0 in the other columns, so one SUM per column serves both. UNION ALL is
    // needed because UNION would merge equal lines, such as two debits of 50 to one account.
    const QString sql = QStringLiteral(
        "SELECT %1 AS Grp, SUM(p.D) AS Debits, SUM(p.C) AS Credits, SUM(p.B) AS CBalance "
        "FROM (SELECT AccCode, 0 AS D, 0 AS C, Debit - Credit AS B FROM (%3) "
        "UNION ALL SELECT s.AccCode, IFNULL(s.Debit, 0), IFNULL(s.Credit, 0), 0 "
        "FROM Transactions t JOIN SubTransactions s ON s.TranNo = t.TranNo "
        "WHERE t.TranDate = ? AND t.fyid = ? AND t.Cancel = 0) AS p "
        "INNER JOIN AccLevel3 AS a ON a.AccCode = p.AccCode WHERE %2 GROUP BY Grp")
                            .arg(whichGroup, anyGroup.join(QStringLiteral(" OR ")), upTo.sql);
    std::vector<GroupFigures> out(groups.size());
    std::vector<bool> summed(groups.size(), false);
    for (const auto& r : conn.select(sql, params).rows) {
        const std::size_t i = std::size_t(db::value::toInteger(r[0]));
        GroupFigures& f = out.at(i);
        f.debits = db::value::toMoney(r[1]);
        f.credits = db::value::toMoney(r[2]);
        f.current = db::value::toMoney(r[3]);
        // With a closing balance of 500, debits of 200 and credits of 50, the day opened at 350.
        f.opening = *f.current - *f.debits + *f.credits;
        summed[i] = true;
    }
    // A group whose lines summed to nothing stands at 0 when it has accounts; only a group
    // without any account has no figures.
    for (std::size_t i = 0; i < groups.size(); ++i) {
        GroupFigures& f = out[i];
        if (!summed[i]
            && !db::value::isNull(conn.scalar(
                QStringLiteral("SELECT 1 FROM AccLevel3 AS a WHERE %1 LIMIT 1").arg(groupCondition(groups[i]))))) {
            f.opening = f.debits = f.credits = f.current = text::Money();
        }
    }
    return out;
}

} // namespace

// Returns count negative: invoices of 1000 and 500 with a return of 200 give 1300.
Figure daySales(db::Connection& conn, const QDate& date, int fyId)
{
    return figure(conn.scalar(
        QStringLiteral("SELECT SUM(CASE WHEN TranType = %1 THEN -tramount ELSE tramount END) AS TotSales "
                       "FROM Transactions WHERE TranType IN (%2) AND TranDate = ? "
                       "AND Cancel = 0 AND fyid = ?")
            .arg(appdb::kindOf(appdb::KindSide::Sale, appdb::KindRole::Return))
            .arg(appdb::kindList(appdb::tradeKinds(appdb::KindSide::Sale))),
        {date, fyId}));
}

GroupFigures accountGroupFigures(db::Connection& conn, AccountGroup group, const QDate& date, int fyId)
{
    return groupFigures(conn, {group}, date, fyId).front();
}

std::vector<ReorderRow> itemsBelowReorder(db::Connection& conn, int fyId, const appdb::CountedKinds& invMove)
{
    std::vector<ReorderRow> rows;
    conn.forEachRow(belowReorderQuery(invMove) + QStringLiteral(" ORDER BY StockLevel3.ItemCode"), {fyId},
                    [&rows](const std::vector<QVariant>& r) {
                        // Columns are taken by position, so this order must match the select list
                        // of belowReorderQuery.
                        rows.push_back({db::value::toText(r[0]), db::value::toReal(r[1]),
                                        db::value::toReal(r[2]), db::value::toText(r[3]),
                                        db::value::toText(r[4])});
                        return true;
                    });
    return rows;
}

// Wraps the query that itemsBelowReorder lists, so the number and the list follow one rule.
int itemsBelowReorderCount(db::Connection& conn, int fyId, const appdb::CountedKinds& invMove)
{
    return int(db::value::toInteger(
        conn.scalar(QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(belowReorderQuery(invMove)), {fyId})));
}

DashboardFigures dashboardFigures(db::Connection& conn, const QDate& date, int fyId,
                                  const appdb::CountedKinds& invMove)
{
    DashboardFigures f;
    f.sales = daySales(conn, date, fyId);
    // Results come back in the order of this list, and the indexes below depend on it.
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
    // A balance of -1500 appears as (1,500) after the symbol, or as 1,500 when negated.
    const text::Money shown = negated ? -*value : *value;
    return currencySymbol + QLatin1Char(' ') + text::formatNumber(shown, u"#,##0;(#,##0)");
}

QString showItemCount(int count)
{
    return QString::number(count) + QStringLiteral(" Items");
}

} // namespace shell

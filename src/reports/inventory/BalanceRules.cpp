/*
 * Builds the SQL for the inventory balances and runs it for the grid. balanceStatement() is the
 * common core: balanceQuery() gives it the item criteria for a flat list, and balancePrintShape()
 * gives it only the brand, leaving the choice of category to the levels above the items. Both
 * leave the value column NULL; runBalances() fills it for the flat list. Parameters are bound by
 * position, so each piece of SQL and its values have to be added in the same order.
 */
#include "reports/inventory/BalanceRules.h"

#include "db/KeptTotals.h"
#include "platform/db/Value.h"
#include "shell/StockBalance.h"
#include "shell/StockCost.h"

#include <functional>

namespace reports {

// `i` is the alias put before each column, and the values are appended in the order of the
// placeholders. Only the choice of all items leaves out "Service"; a code range can include it.
QString balanceItemFilter(const BalanceRequest& r, const QString& i, db::Params& params)
{
    QString f;
    switch (r.items) {
    case BalanceRequest::Items::All:
        f = QStringLiteral("%1.CatID <> 'Service'").arg(i);
        break;
    case BalanceRequest::Items::Category:
        f = QStringLiteral("%1.CatID = ?").arg(i);
        params << r.catId;
        break;
    case BalanceRequest::Items::SubCategory:
        f = QStringLiteral("%1.SubCatID = ?").arg(i);
        params << r.subCatId;
        break;
    case BalanceRequest::Items::Range:
        f = QStringLiteral("%1.ItemCode >= ? AND %1.ItemCode <= ?").arg(i);
        params << r.codeFrom << r.codeTo;
        break;
    }
    if (r.brand) {
        f += QStringLiteral(" AND %1.BrandID = ?").arg(i);
        params << QVariant::fromValue<qlonglong>(r.brandId);
    }
    return f;
}

namespace {

// The balances of the items that pass `filter` (a condition on StockLevel3 "i" that appends
// its values), by item code; `categories` adds CatID and SubCatID after the name.
ReportQuery balanceStatement(const BalanceRequest& r, bool categories,
                             const std::function<QString(db::Params&)>& filter)
{
    // The kept totals before `from` make the opening sums (0 without any) and those up to `to`
    // the closing sums (empty without any, which leaves the item out); quantities are summed
    // in millionths of a piece and turned into cartons at the end.
    ReportQuery q;
    const appdb::TotalsPart opening = appdb::itemTotalsBefore(r.fyid, r.from);
    const appdb::TotalsPart closing = appdb::itemTotalsThrough(r.fyid, r.to);
    // The closing quantity is valued at the cost of the period's end (shell/StockCost.h).
    const appdb::TotalsPart cost = shell::itemCostQuery({r.fyid, r.to, false, r.invMove});
    // The values follow the placeholders in the text below: opening totals, closing totals,
    // location, cost, and last those of the item filter. Moving a subquery in the statement means
    // moving its values here too.
    q.params = opening.params + closing.params;
    QString location;
    if (r.location) {
        location = QStringLiteral(" AND Totals.LocationID = ?");
        q.params << QVariant::fromValue<qlonglong>(r.locationId);
    }
    q.params += cost.params;
    const QString perCarton = appdb::keptPiecesPerCarton(QStringLiteral("i"));
    // Movement in the period is the closing sum less the opening sum. With 500 in and 200 out
    // before it, and 900 in and 450 out up to its end, the opening is 300, in 400, out 250 and the
    // closing 450, each then divided by %7.
    q.sql = QStringLiteral(
                "SELECT i.ItemCode, i.ItemName, %1(g.OpIn - g.OpOut) / %7 AS OpBal, "
                "(g.ClIn - g.OpIn) / %7 AS QtyIn, (g.ClOut - g.OpOut) / %7 AS QtyOut, "
                "g.ClBal / %7 AS ClBal, i.Unit, k.Cost AS ValuationCost2, NULL AS ItemValues "
                "FROM StockLevel3 i INNER JOIN (SELECT Totals.ItemCode AS ItemCode, "
                "COALESCE(SUM(CASE WHEN w = 0 THEN QtyIn END), 0) AS OpIn, "
                "COALESCE(SUM(CASE WHEN w = 0 THEN QtyOut END), 0) AS OpOut, "
                "SUM(CASE WHEN w = 1 THEN QtyIn END) AS ClIn, "
                "SUM(CASE WHEN w = 1 THEN QtyOut END) AS ClOut, "
                "SUM(CASE WHEN w = 1 THEN QtyIn - QtyOut END) AS ClBal "
                "FROM (SELECT 0 AS w, ItemCode, LocationID, TranType, QtyIn, QtyOut FROM (%2) "
                "UNION ALL SELECT 1, ItemCode, LocationID, TranType, QtyIn, QtyOut FROM (%3)) AS Totals "
                "WHERE 1 = 1%4%5 GROUP BY Totals.ItemCode) AS g ON g.ItemCode = i.ItemCode "
                "INNER JOIN (%6) AS k ON k.ItemCode = i.ItemCode WHERE ")
                .arg(categories ? QStringLiteral("i.CatID, i.SubCatID, ") : QString(), opening.sql, closing.sql,
                     r.invMove.sql(QStringLiteral("Totals")), location, cost.sql, perCarton);
    // The filter comes right after WHERE and may not be empty, since the next condition is joined
    // to it with AND.
    q.sql += filter(q.params);
    q.sql += QStringLiteral(" AND %1 ORDER BY i.ItemCode").arg(shell::holdsStock(QStringLiteral("g.ClBal / ") + perCarton));
    return q;
}

} // namespace

ReportQuery balanceQuery(const BalanceRequest& r)
{
    return balanceStatement(r, false,
                            [&r](db::Params& params) { return balanceItemFilter(r, QStringLiteral("i"), params); });
}

db::ShapeQuery balancePrintShape(const BalanceRequest& r)
{
    // A chosen sub-category needs catId as well: the top level is selected by it, and a category
    // that does not own the sub-category would link to no rows.
    const bool chosen = r.items == BalanceRequest::Items::Category || r.items == BalanceRequest::Items::SubCategory;
    db::ShapeQuery categories =
        chosen ? db::ShapeQuery(QStringLiteral("SELECT * FROM StockLevel1 WHERE CatID = ? ORDER BY CatID"), {r.catId})
               : db::ShapeQuery(QStringLiteral("SELECT * FROM StockLevel1 WHERE CatID <> 'Service' ORDER BY CatID"));
    db::ShapeQuery subCategories =
        r.items == BalanceRequest::Items::SubCategory
            ? db::ShapeQuery(QStringLiteral("SELECT * FROM StockLevel2 WHERE SubCatID = ? ORDER BY SubCatID"),
                             {r.subCatId})
            : db::ShapeQuery(QStringLiteral("SELECT * FROM StockLevel2 ORDER BY SubCatID"));
    // The items reach the print only through their sub-category; without a brand chosen,
    // only items of a brand (brand 1 "None" included) are printed.
    const ReportQuery items = balanceStatement(r, true, [&r](db::Params& params) {
        if (!r.brand)
            return QStringLiteral("i.BrandID > 0");
        params << QVariant::fromValue<qlonglong>(r.brandId);
        return QStringLiteral("i.BrandID = ?");
    });
    // The items are attached to the sub-categories before these are attached to the categories, so
    // the inner query is complete when it is passed on.
    subCategories.append(QStringLiteral("level3"), db::ShapeQuery(items.sql, items.params),
                         {{QStringLiteral("SubCatID"), QStringLiteral("SubCatID")}});
    categories.append(QStringLiteral("level2"), subCategories, {{QStringLiteral("CatID"), QStringLiteral("CatID")}});
    return categories;
}

// Works on a local recordset and moves it into `rows` only when every value is written, so a
// failure on the way never leaves a half-filled grid.
text::Money runBalances(db::Connection& conn, db::Recordset& rows, const BalanceRequest& r)
{
    if (rows.isOpen())
        rows.close();
    const ReportQuery q = balanceQuery(r);
    db::Recordset rs = db::Recordset::open(conn, q.sql, q.params);
    const int closing = rs.columns().require(QStringLiteral("ClBal"));
    const int cost = rs.columns().require(QStringLiteral("ValuationCost2"));
    const int value = rs.columns().require(QStringLiteral("ItemValues"));
    text::Money total;
    for (bool on = rs.first(); on; on = rs.next()) {
        const text::Money v = shell::stockValue(db::value::toReal(rs.valueAt(closing)), db::value::toReal(rs.valueAt(cost)));
        rs.setValue(value, QVariant::fromValue<qlonglong>(v.raw()));
        // Adds the rounded values, so the total equals the sum of the rows shown: three items at
        // 1.004 count as 1.00 each and give 3.00, not 3.01.
        total += v;
    }
    // The loop has run past the last row; the caller gets the recordset back at its first.
    rs.first();
    rows = std::move(rs);
    return total;
}

} // namespace reports

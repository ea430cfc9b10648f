/*
 * Computes the profit by item: one statement nets the sales against their returns and joins the
 * weighted average cost, then a pass over the rows multiplies, rounds and subtracts. The cost and
 * profit columns leave SQL as NULL and are filled in by runProfits(), which keeps the rounding in
 * text::Money and lets the totals be summed from the very amounts shown. The group query gives the
 * printed report its parent rows and takes its item choice from the same request.
 */
#include "reports/inventory/ProfitRules.h"

#include "db/DocumentKinds.h"
#include "platform/db/Value.h"
#include "shell/StockBalance.h"
#include "shell/StockCost.h"

namespace reports {

// Builds the statement from left to right. The placeholders are positional, so each piece of SQL
// that holds a "?" must be followed by its values before the next piece is added: year, customer,
// employee, dates, cost, then items.
ReportQuery profitQuery(const ProfitRequest& r)
{
    // Returns count negative: 10 sold for 500 and 2 returned for 100 give a Quantity of 8 and
    // ItemValues of 400.
    ReportQuery q;
    // The year's live sales and returns are reached through the index on (fyid, Cancel,
    // TranType, TranDate), their lines through the one on StockFlow.TranNo.
    q.sql = QStringLiteral(
                "SELECT i.ItemCode, i.ItemName, s.Quantity AS QtySold, i.Unit, IFNULL(s.ItemValues, 0) AS SaleValue, "
                "k.Cost AS ValuationCost2, i.CatID, i.SubCatID, NULL AS TtlCost, NULL AS Profit "
                "FROM StockLevel3 i INNER JOIN (SELECT StockFlow.ItemCode AS ItemCode, "
                "SUM(CASE WHEN Transactions.TranType = %1 THEN -IFNULL(StockFlow.StockIn, 0) "
                "ELSE IFNULL(StockFlow.StockOut, 0) END) AS Quantity, "
                "SUM(CASE WHEN Transactions.TranType = %1 THEN -StockFlow.ItemValue ELSE StockFlow.ItemValue END) "
                "AS ItemValues "
                "FROM Transactions INNER JOIN StockFlow ON Transactions.TranNo = StockFlow.TranNo "
                "WHERE Transactions.fyid = ? AND Transactions.Cancel = 0 AND Transactions.TranType IN (%2)")
                .arg(appdb::kindOf(appdb::KindSide::Sale, appdb::KindRole::Return))
                .arg(appdb::kindList(appdb::tradeKinds(appdb::KindSide::Sale)));
    q.params << r.fyid;
    if (r.customer) {
        q.sql += QStringLiteral(" AND Transactions.partycode2 = ?");
        q.params << QVariant::fromValue<qlonglong>(r.customerCode);
    }
    if (r.employee) {
        q.sql += QStringLiteral(" AND Transactions.EmpID = ?");
        q.params << QVariant::fromValue<qlonglong>(r.empId);
    }
    if (r.period) {
        q.sql += QStringLiteral(" AND Transactions.TranDate >= ? AND Transactions.TranDate <= ?");
        q.params << r.from.toString(Qt::ISODate) << r.to.toString(Qt::ISODate);
    }
    // What was sold costs the weighted average of the period's end, or of the year's.
    const appdb::TotalsPart cost = shell::itemCostQuery({r.fyid, r.period ? r.to : QDate(), false, r.invMove});
    // Both joins are inner, so an item without a row in the cost statement is left out, as is one
    // without sales or returns.
    q.sql += QStringLiteral(" GROUP BY StockFlow.ItemCode) AS s ON s.ItemCode = i.ItemCode "
                            "INNER JOIN (%1) AS k ON k.ItemCode = i.ItemCode WHERE ")
                 .arg(cost.sql);
    // The cost's placeholders stand after the document criteria and before the item filter, and
    // its values go in at the same point.
    q.params += cost.params;
    BalanceRequest items;
    items.items = r.items;
    items.catId = r.catId;
    items.subCatId = r.subCatId;
    items.brand = r.brand;
    items.brandId = r.brandId;
    q.sql += balanceItemFilter(items, QStringLiteral("i"), q.params);
    // The test is on the net quantity, so 5 sold and 5 returned leave the item out even if their
    // values differ.
    q.sql += QStringLiteral(" AND %1 ORDER BY i.ItemCode").arg(shell::holdsStock(QStringLiteral("s.Quantity")));
    return q;
}

// Halves go away from zero on either side: 2.5 at 0.25 is 0.625 and gives 0.63, and -2.5, where
// returns exceed sales, gives -0.63.
text::Money profitCost(double quantity, double unitCost)
{
    return text::Money::fromDouble(quantity * unitCost, text::Rounding::HalfAwayFromZero, 2);
}

// Works on a recordset of its own and moves it into `rows` at the end, so a failure on the way
// leaves `rows` closed, not half written.
ProfitTotals runProfits(db::Connection& conn, db::Recordset& rows, const ProfitRequest& r)
{
    if (rows.isOpen())
        rows.close();
    const ReportQuery q = profitQuery(r);
    db::Recordset rs = db::Recordset::open(conn, q.sql, q.params);
    const int quantity = rs.columns().require(QStringLiteral("QtySold"));
    const int value = rs.columns().require(QStringLiteral("SaleValue"));
    const int unitCost = rs.columns().require(QStringLiteral("ValuationCost2"));
    const int cost = rs.columns().require(QStringLiteral("TtlCost"));
    const int profit = rs.columns().require(QStringLiteral("Profit"));
    ProfitTotals t;
    for (bool on = rs.first(); on; on = rs.next()) {
        const text::Money sold = db::value::toMoney(rs.valueAt(value));
        const text::Money c = profitCost(db::value::toReal(rs.valueAt(quantity)), db::value::toReal(rs.valueAt(unitCost)));
        // Taken from the rounded cost, so each row adds up as printed and the totals equal the
        // sums of their columns: 1.00 sold at a cost of 0.63 leaves 0.37.
        const text::Money p = sold - c;
        rs.setValue(cost, QVariant::fromValue<qlonglong>(c.raw()));
        rs.setValue(profit, QVariant::fromValue<qlonglong>(p.raw()));
        t.saleValue += sold;
        t.cost += c;
        t.profit += p;
    }
    // The loop ends past the last row, so the caller is given the rows back at the first.
    rs.first();
    rows = std::move(rs);
    return t;
}

ReportQuery profitGroupQuery(const ProfitRequest& r)
{
    ReportQuery q;
    q.sql = QStringLiteral("SELECT StockLevel2.SubCatID AS SubCatID, StockLevel2.CatID AS CatID, "
                           "IFNULL(StockLevel1.CatName, '') || ' - ' || IFNULL(StockLevel2.SubCatName, '') AS SCat "
                           "FROM StockLevel1 INNER JOIN StockLevel2 ON StockLevel1.CatID = StockLevel2.CatID WHERE ");
    // The text so far ends in WHERE, so each case has to add a condition.
    switch (r.items) {
    case BalanceRequest::Items::Category:
        q.sql += QStringLiteral("StockLevel2.CatID = ?");
        q.params << r.catId;
        break;
    case BalanceRequest::Items::SubCategory:
        q.sql += QStringLiteral("StockLevel2.SubCatID = ?");
        q.params << r.subCatId;
        break;
    case BalanceRequest::Items::All:
    // ProfitRequest carries no range of codes, so Range lists the same groups as All.
    case BalanceRequest::Items::Range:
        q.sql += QStringLiteral("StockLevel2.CatID <> 'Service'");
        break;
    }
    q.sql += QStringLiteral(" ORDER BY SCat COLLATE NOCASE");
    return q;
}

} // namespace reports

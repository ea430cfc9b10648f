/*
 * Supplies the wording and SQL by which one analysis form serves both purchases and sales. A
 * TradeSide picks one of two constant descriptions, and that description drives the query text,
 * the sign of returns and the row order. The totals refer to the query's columns by alias, so the
 * two must change together.
 */
#include "reports/inventory/ItemAnalysisRules.h"

#include "db/DocumentKinds.h"
#include "platform/db/Recordset.h"

namespace reports {

namespace {

const ItemAnalysisSide PurchaseAnalysis{tradeSide(TradeSide::Purchase), "InventoryPurchAnalysis",
                                        "Item Purchase Analysis", "Vendor", "Purchase Analysis of ", "Purchased From"};
const ItemAnalysisSide SaleAnalysis{tradeSide(TradeSide::Sale), "InventorySaleAnalysis", "Item Sale Analysis",
                                    "Customer", "Sale Analysis of ", "Sold To"};

} // namespace

// Hands out a reference to a file-level constant, so a form can keep it as a reference member for
// its whole life. Anything but Sale yields the purchase side.
const ItemAnalysisSide& itemAnalysisSide(TradeSide side)
{
    return side == TradeSide::Sale ? SaleAnalysis : PurchaseAnalysis;
}

ReportQuery itemAnalysisQuery(const ItemAnalysisSide& side, int fyId, const QString& itemCode, const TradeFilter& filter)
{
    const TradeSideSpec& t = side.trade;
    const bool sale = t.side == TradeSide::Sale;
    // The side's own stock column, and the other one that its returns move.
    const QString own = sale ? QStringLiteral("StockFlow.StockOut") : QStringLiteral("StockFlow.StockIn");
    // A return moves stock the opposite way, so its quantity sits in the other column: a sale
    // return of 5 has StockIn 5 and is listed as -5.
    const QString other = sale ? QStringLiteral("StockFlow.StockIn") : QStringLiteral("StockFlow.StockOut");
    const QString account = sale ? QStringLiteral("Employees.Department AS Department, AccLevel3.Region1ID AS Region1ID, "
                                                  "AccLevel3.Region2ID AS Region2ID, AccLevel3.SectorID AS SectorID, ")
                                 : QString();
    ReportQuery q;
    // The four-string arg fills %1 to %4 in one pass; the later calls take the lowest numbers
    // left, the return kind %5, then other and own %6 and %7. Reordering the calls would swap the
    // columns.
    q.sql = QStringLiteral("SELECT Transactions.TranNo AS TranNo, Transactions.TranType AS TranType, %1 AS TranRefShort, "
                           "Transactions.D1 AS D1, Transactions.TranDate AS TranDate, Transactions.text1 AS Text1, "
                           "Employees.EmpName AS EmpName, %2StockFlow.ItemCode AS ItemCode, StockFlow.ItemName AS ItemName, "
                           "%3 AS Crtns, %4 AS Bonuss, CASE WHEN Transactions.TranType = %5 THEN -(%6) ELSE %7 END AS Quantity, "
                           "StockFlow.Unit AS Unit, StockFlow.Rate AS Rate, ")
                .arg(TranRefShort(), account, tradeSigned(t, QStringLiteral("StockFlow.Crtn")),
                     tradeSigned(t, QStringLiteral("StockFlow.Bonus")))
                .arg(t.returnKind)
                .arg(other, own)
        + QStringLiteral("%1 AS GrossAmount, %2 AS DiscAmount, %3 AS AmtExclTax ")
              .arg(tradeSigned(t, QStringLiteral("StockFlow.GrossAmt")), tradeSigned(t, QStringLiteral("StockFlow.DiscAmt")),
                   tradeSigned(t, QStringLiteral("StockFlow.ItemValue")))
        + tradeFrom(t)
        + QStringLiteral("INNER JOIN StockFlow ON StockFlow.TranNo = Transactions.TranNo "
                         "WHERE StockFlow.ItemCode = ? AND Transactions.fyid = ? AND Transactions.Cancel = 0 "
                         "AND Transactions.TranType IN (%1)")
              .arg(appdb::kindList(appdb::tradeKinds(t.kindSide)))
        + filter.where
        + (sale ? QStringLiteral(" ORDER BY Transactions.TranDate, TranRefShort, StockFlow.Serial, StockFlow.FlowId")
                : QStringLiteral(" ORDER BY Transactions.TranDate, Transactions.D1, StockFlow.Serial, StockFlow.FlowId"));
    // Values bind by position: item code and year match the first two question marks, and the
    // filter's follow because its clause is appended after them.
    q.params << itemCode << fyId;
    q.params += filter.params;
    return q;
}

std::vector<TotalColumn> itemAnalysisTotals()
{
    // Each name must equal an alias selected in itemAnalysisQuery.
    return {{QStringLiteral("Crtns"), true},
            {QStringLiteral("Bonuss"), true},
            {QStringLiteral("GrossAmount"), false},
            {QStringLiteral("DiscAmount"), false},
            {QStringLiteral("AmtExclTax"), false}};
}

// Blank, non-numeric or out-of-range text fails the conversion and gives false without touching
// the database; otherwise one matching AccLevel3 row decides.
bool isAccountOfType(db::Connection& conn, const QString& codeText, int mainType)
{
    bool numeric = false;
    const qint64 code = codeText.trimmed().toLongLong(&numeric);
    if (!numeric)
        return false;
    db::Recordset rs = db::Recordset::open(conn, QStringLiteral("SELECT 1 FROM AccLevel3 WHERE AccCode = ? AND Level1ID = ?"),
                                           {code, mainType});
    return rs.first();
}

} // namespace reports

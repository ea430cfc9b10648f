#pragma once
// The item-wise profit without windows: per item that passes the item criteria, the net
// quantity and value sold in the year's live sales (kinds 31 and 32) less their returns (35)
// that pass the document criteria, its weighted-average cost (shell/StockCost.h) of the
// period's end (of the whole year without a period), the cost of what was sold at that cost
// and the profit. The sales name their own kinds: the stock-movement setting applies only to
// the receipts that make the cost.
// Items whose net quantity is 0 are left out.

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/text/Money.h"
#include "reports/common/ReportRules.h"
#include "reports/inventory/BalanceRules.h"

#include <QDate>
#include <QString>

namespace reports {

struct ProfitRequest {
    int fyid = 0;
    // All (outside "Service"), one category or one sub-category; codes compared with "=".
    BalanceRequest::Items items = BalanceRequest::Items::All;
    QString catId;
    QString subCatId;
    bool brand = false;
    qint64 brandId = 0;
    bool customer = false;
    qint64 customerCode = 0; // Transactions.partycode2
    bool employee = false;
    qint64 empId = 0;
    bool period = false; // both ends included
    appdb::CountedKinds invMove; // LoginState::InvMove: which receipts make the cost
    QDate from;
    QDate to;
};

// ItemCode, ItemName, QtySold, Unit, SaleValue, ValuationCost2, CatID, SubCatID, TtlCost and
// Profit (the last two left empty: runProfits() writes them), by item code.
ReportQuery profitQuery(const ProfitRequest& request);

struct ProfitTotals {
    text::Money saleValue;
    text::Money cost;
    text::Money profit;
};

// The cost of a quantity at a unit cost, rounded half away from zero to the cent.
text::Money profitCost(double quantity, double unitCost);

// Opens the profit rows into `rows` (closed first when open), writes each row's TtlCost and
// Profit (SaleValue less TtlCost) as amounts and returns the exact sums of SaleValue, TtlCost
// and Profit. Throws db::Error when the statement fails; `rows` is then closed.
ProfitTotals runProfits(db::Connection& conn, db::Recordset& rows, const ProfitRequest& request);

// The sub-categories the printed profit groups by, as its parent rows: SubCatID, CatID and
// SCat (category name, " - ", sub-category name), by SCat. Every sub-category that passes the
// item criterion (outside "Service", one category, one sub-category) is listed, sold or not.
ReportQuery profitGroupQuery(const ProfitRequest& request);

} // namespace reports

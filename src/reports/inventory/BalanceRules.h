#pragma once
// The inventory balances without windows: per item that passes the criteria, the quantity
// before the period, in and out within it, the closing quantity and its value at the item's
// weighted-average cost of the period's end (shell/StockCost.h); items whose closing quantity is 0 (or that have no line up to the period's
// end) are left out. Lines count as everywhere stock is counted (shell::countedStockLines).

#include "db/DocumentKinds.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Shape.h"
#include "platform/text/Money.h"
#include "reports/common/ReportRules.h"

#include <QDate>
#include <QString>

namespace reports {

struct BalanceRequest {
    enum class Items {
        All,         // every item outside the category "Service"
        Category,    // one category
        SubCategory, // one sub-category
        Range,       // codes from..to as text, every category included
    };
    int fyid = 0;
    appdb::CountedKinds invMove; // LoginState::InvMove
    Items items = Items::All;
    QString catId;    // Category; SubCategory: the sub-category's category (the print's top level)
    QString subCatId; // SubCategory
    QString codeFrom;
    QString codeTo;
    bool brand = false;
    qint64 brandId = 0;
    bool location = false;
    qint64 locationId = 0;
    QDate from; // the opening quantity counts the lines before it
    QDate to;   // the closing quantity counts the lines up to it, included
};

// The item filter (F and B) on StockLevel3 `alias`, its values appended to `params`.
QString balanceItemFilter(const BalanceRequest& request, const QString& alias, db::Params& params);

// ItemCode, ItemName, OpBal, QtyIn, QtyOut, ClBal, Unit, ValuationCost2 (the cost of `to`),
// ItemValues (left
// empty: runBalances() writes the rounded amounts), by item code.
ReportQuery balanceQuery(const BalanceRequest& request);

// The printed balances grouped by category (all outside "Service", or the chosen one), its
// sub-categories (all, or the chosen one) in the chapter "level2", and their items in the
// chapter "level3": the balance columns with CatID and SubCatID after the name. Every
// category and sub-category is a row, also one without items to list. Items are not limited
// by category (the levels above choose them) but by brand: the chosen one, else any above 0.
// ItemValues is left empty as in balanceQuery(). Not for a code range, which prints the
// rows of balanceQuery().
db::ShapeQuery balancePrintShape(const BalanceRequest& request);

// Opens the balances into `rows` (closed first when open), writes each row's value into
// ItemValues (shell::stockValue: at the cent, as the closing stock values each item) and
// returns the exact sum of the values. Throws db::Error
// when the statement fails; `rows` is then closed.
text::Money runBalances(db::Connection& conn, db::Recordset& rows, const BalanceRequest& request);

} // namespace reports

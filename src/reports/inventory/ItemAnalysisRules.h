#pragma once
// The item purchase and sale analyses without windows: every line of one item on the year's
// live documents of the side's three kinds (purchases with sales tax, bills and purchase
// returns; sales tax invoices, sale invoices and sale returns), returns negated so that each
// total is net. The analyses name their kinds themselves: the stock-movement setting plays no
// part. Criteria clauses and the signed columns are the trade sides' (reports/common/TradeSides.h).

#include "platform/db/Connection.h"
#include "reports/common/ReportRules.h"
#include "reports/common/TradeSides.h"

#include <QString>

#include <vector>

namespace reports {

struct ItemAnalysisSide {
    const TradeSideSpec& trade; // kinds, party main type, SaleOrPurchase
    const char* window;         // the registry's name
    const char* caption;        // the window's caption and title
    const char* partyCaption;   // the party criterion and the grid's party column
    const char* titlePrefix;    // the printed title, followed by the item's name
    const char* printedParty;   // the printed party column's caption
};

const ItemAnalysisSide& itemAnalysisSide(TradeSide side);

// TranNo, TranType, TranRefShort, D1, TranDate, Text1, EmpName (sale side: Department,
// Region1ID, Region2ID, SectorID), ItemCode, ItemName, the signed Crtns, Bonuss and Quantity,
// Unit, Rate, the signed GrossAmount, DiscAmount and AmtExclTax. Rows by date, then by D1
// (purchase) or TranRefShort (sale) as text, then by the line's place on its document. The
// item's code is compared with "=" on its NOCASE column; a sale document whose customer has
// no account is never listed.
ReportQuery itemAnalysisQuery(const ItemAnalysisSide& side, int fyId, const QString& itemCode, const TradeFilter& filter);

// What the five total boxes (QTtl, BTtl, GTtl, DTtl, ExTtl) sum, in that order.
std::vector<TotalColumn> itemAnalysisTotals();

// Whether `codeText` is the code of an account of main type `mainType` (a vendor, 210, or a
// customer, 120). Throws db::Error when the statement fails.
bool isAccountOfType(db::Connection& conn, const QString& codeText, int mainType);

} // namespace reports

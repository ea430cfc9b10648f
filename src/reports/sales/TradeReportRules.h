#pragma once
// The statements of the sale and purchase reports, written once for both sides. A side names
// its two document kinds (invoices or bills, and their returns), its party type, whether the
// party's account joins in (the sale side's criteria read the customer's type, regions and
// sector from it) and the order of its rows. Returns enter every quantity and amount negated,
// so each total is a net figure; rates never are.

#include "platform/db/Connection.h"
#include "platform/db/Shape.h"
#include "reports/common/ReportPages.h"
#include "reports/common/ReportRules.h"
#include "reports/common/TradeSides.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>

namespace reports {

// One row per live document of the side's two kinds in the year, oldest first: TranNo,
// DocNo, TranType, TranDate, TranRefShort, D1, Text1, EmpName, Department (and on the sale
// side the account's Level2ID, Region1ID, Region2ID, SectorID), then the signed TotCrtn,
// TotBonus, TotAmount, TotCarriage, TotExTax, TotDiscount, TotGross.
ReportQuery documentReportQuery(const TradeSideSpec& side, int fyId, const TradeFilter& filter);

// A print read a step at a time (report::SteppedChapterSource) under the side's two kinds:
// `count` the kinds present in TranType; `kinds` one parent row per kind (KindNo 1, 2 in
// TranType order, TranType, TypeName); `lines` its chapter "Details" of every kind, each row
// carrying its kind's KindNo, kind after kind, each in the report's order; `counted` the same
// lines without their columns or order.
struct TradePrintSteps {
    ReportQuery count;
    ReportQuery kinds;
    ReportQuery lines;
    ReportQuery counted;
};

// The print data of the document report: per kind, chapter "Details" of the grid's rows plus
// Nature and the stored TrAmount, Carriage, Discount, TrExclAmount and TrGross.
TradePrintSteps documentReportPrintSteps(const TradeSideSpec& side, int fyId, const TradeFilter& filter);

// One row per item line of those documents, oldest first (then by number, then the line's
// serial and its FlowId): the document's columns, the line's Serial, FlowId, ItemCode, ItemName, Crtn, Bonus, Qty (the
// quantity on the side's own stock column, unsigned), Unit, Rate, GrossAmt, DiscAmt,
// ItemValue, and the signed TotCrtn, TotBonus, TotQty, TotExAmt (gross), TotDiscount,
// TotInAmt (net).
ReportQuery registerReportQuery(const TradeSideSpec& side, int fyId, const TradeFilter& filter);
// The same lines a page at a time, for the register's grid.
PagedQuery registerReportPages(const TradeSideSpec& side, int fyId, const TradeFilter& filter);
// The register's print data: per kind, chapter "Details" of the lines, whose TotExAmt is the
// signed net value (ItemValue).
TradePrintSteps registerReportPrintSteps(const TradeSideSpec& side, int fyId, const TradeFilter& filter);

// One row per party as written on its documents (code, name, address; names compared without
// regard to case), by name: TotInvoices (documents, returns counted too), the stored sums
// TotIncAmount, TtlCarriage, TotExcAmount (net less carriage), TtlDiscount, and the signed
// TotTrAmount, TotCarriage, TotExTax, TotDiscount, TotGross.
ReportQuery partyReportQuery(const TradeSideSpec& side, int fyId, const TradeFilter& filter);
// The party summary's print data: parents by kind, chapter "Details" of one row per party and
// kind, where TotExcAmount is the gross (net less carriage plus discount) and TotExTax its
// signed sum.
db::ShapeQuery partyReportPrintQuery(const TradeSideSpec& side, int fyId, const TradeFilter& filter);

// One row per catalogue item with lines on those documents, by item code: ItemCode, ItemName,
// CatID, the signed Crtns, CrtnsPcs, Bonuss, BonussPcs, Quantity (the side's own stock column)
// and ItemValues, the Unit, and MinRate, MaxRate and AvgRate over the lines, unsigned (the
// average rounded half away from zero to the money scale). A line of an item no longer in the
// catalogue never counts.
ReportQuery itemReportQuery(const TradeSideSpec& side, int fyId, const TradeFilter& filter);
// The item summary's print data: categories (one chosen, else all but "Service") with their
// chapter "level2" of sub-categories (one chosen, else all), each with its chapter "level3" of
// item rows (the grid's columns plus SubCatID). `filter` narrows the lines only; an unset
// category or sub-category takes all, a null one matches none.
db::ShapeQuery itemReportPrintQuery(const TradeSideSpec& side, int fyId, const TradeFilter& filter,
                                    const std::optional<QVariant>& category, const std::optional<QVariant>& subCategory);
QString itemCategoryClause();    // the item's category code
QString itemSubCategoryClause(); // the item's sub-category code

// The columns the document report's totals sum, in the order of its total boxes
// (TC, TB, TGr, TD, TEx, TFr, TIn).
QStringList documentReportTotalColumns();

} // namespace reports

// The fit of every printed layout of the inventory reports.

#include "fixtures/LandscapeSpan.h"
#include "fixtures/LayoutFit.h"
#include "reports/inventory/BalanceLayouts.h"
#include "reports/inventory/BinLayouts.h"
#include "reports/inventory/ItemAnalysisLayout.h"
#include "reports/inventory/ItemProfitsLayout.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Checks the printed inventory layouts as their functions build them, without a database or report
// data. The first test hands each layout to two shared checks that return their findings as text,
// so an empty string passes and a failure prints what was found. The second finds the detail
// control of a column and compares its edges with the heading and the sums belonging to it. Each
// test keeps its own list of layouts, so a new one has to be entered in both to be covered by
// both.
struct LayoutCase {
    const char* name;
    report::Layout layout;
};

// Every layout over the widest names and amounts: no text covers another or runs off the
// sheet, no amount loses a digit, and a landscape one spans its page.
TEST(InventoryLayoutsFitTest, NoTextCoversAnotherOrRunsOffThePage)
{
    using namespace reports;
    const LayoutCase cases[] = {
        {"StockBinRpt", stockBinRptLayout()},
        {"StockBinRptMulti", stockBinRptMultiLayout(true, false)},
        {"StockBinRptMulti without a period, a page to each item", stockBinRptMultiLayout(false, true)},
        {"ItemProfits", itemProfitsLayout()},
        {"StockBalRpt", stockBalanceLayout(BalanceLayout::Quantities)},
        {"StockBalRpt2", stockBalanceLayout(BalanceLayout::Values)},
        {"StockBalRptRange", stockBalanceLayout(BalanceLayout::RangeQuantities)},
        {"StockBalRptRange2", stockBalanceLayout(BalanceLayout::RangeValues)},
        {"PurchSaleAnalysis, sales", purchSaleAnalysisLayout(TradeSide::Sale)},
        {"PurchSaleAnalysis, purchases", purchSaleAnalysisLayout(TradeSide::Purchase)},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fixtures::layoutFitFaults(c.layout).toStdString(), std::string());
        EXPECT_EQ(fixtures::landscapeSpanFaults(c.layout).toStdString(), std::string());
    }
}

// Headings span the columns under them and sums end where their columns end, so that a
// column widened for its widest value takes its heading and its totals along.
TEST(InventoryLayoutsFitTest, HeadingsAndSumsStayWithTheirColumns)
{
    using namespace reports;
    using Pairs = std::vector<std::pair<const char*, const char*>>; // heading, detail column
    // Captions and column names are compared exactly, upper and lower case included, so a renamed
    // heading or column has to be renamed here too.
    const Pairs quantities = {{"Item Code", "ItemCode"}, {"Item Name", "ItemName"}, {"Opening Balance", "OpBal"},
                              {"Qty In", "QtyIn"},       {"Qty Out", "QtyOut"},     {"Closing Balance", "ClBal"},
                              {"Unit", "Unit"}};
    // The value layouts carry the seven quantity columns and two more, nine pairs in all.
    Pairs values = quantities;
    values.insert(values.end(), {{"Cost", "ValuationCost2"}, {"Value", "ItemValues"}});
    // Two columns share the heading "Invoice No.", so D1 and TranRefShort must both have exactly
    // its left and right edges.
    const Pairs analysis = {{"Invoice No.", "D1"},         {"Invoice No.", "TranRefShort"}, {"Date", "TranDate"},
                            {"Party Name", "Text1"},       {"Quantity", "Crtns"},           {"FOC", "Bonuss"},
                            {"Rate", "Rate"},              {"Gross Amount", "GrossAmount"}, {"DIscount", "DiscAmount"},
                            {"Net Amount", "AmtExclTax"}};
    // The columns member is a reference, so the lists above must outlive this array.
    const struct {
        const char* name;
        report::Layout layout;
        const Pairs& columns;
    } cases[] = {
        {"StockBalRpt", stockBalanceLayout(BalanceLayout::Quantities), quantities},
        {"StockBalRpt2", stockBalanceLayout(BalanceLayout::Values), values},
        {"StockBalRptRange", stockBalanceLayout(BalanceLayout::RangeQuantities), quantities},
        {"StockBalRptRange2", stockBalanceLayout(BalanceLayout::RangeValues), values},
        {"PurchSaleAnalysis", purchSaleAnalysisLayout(TradeSide::Sale), analysis},
    };
    for (const auto& c : cases) {
        for (const auto& [heading, column] : c.columns) {
            SCOPED_TRACE(std::string(c.name) + ", " + column);
            const report::Control* field = nullptr;
            // The search doesn't stop at a match: with two controls on one column the last one is
            // measured.
            for (const report::Control& d : c.layout.detail.controls)
                if (d.column == QLatin1String(column))
                    field = &d;
            // A missing column ends the whole test here, because the comparisons below read
            // through the pointer.
            ASSERT_NE(field, nullptr);
            int headings = 0;
            for (const report::Section* s : c.layout.sections())
                for (const report::Control& h : s->controls) {
                    if (h.kind == report::ControlKind::Label && h.caption == QLatin1String(heading)) {
                        ++headings;
                        EXPECT_EQ(h.rect.left(), field->rect.left());
                        EXPECT_EQ(h.rect.right(), field->rect.right());
                    }
                    // Only the right edge is compared, so a sum may start further left than its
                    // column to hold a longer number. A column without a sum passes.
                    if (h.kind == report::ControlKind::Function && h.column == QLatin1String(column)) {
                        EXPECT_EQ(h.rect.right(), field->rect.right()) << h.name.toStdString();
                    }
                }
            // The edge checks above run only when a heading is found. The count makes a missing
            // heading fail, and a repeated one too.
            EXPECT_EQ(headings, 1);
        }
    }
}

} // namespace

// The fit of every printed layout of the inventory reports.

#include "fixtures/LandscapeSpan.h"
#include "fixtures/LayoutFit.h"
#include "reports/inventory/BalanceLayouts.h"
#include "reports/inventory/BinLayouts.h"
#include "reports/inventory/ItemAnalysisLayout.h"
#include "reports/inventory/ItemProfitsLayout.h"

#include <gtest/gtest.h>

namespace {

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

} // namespace

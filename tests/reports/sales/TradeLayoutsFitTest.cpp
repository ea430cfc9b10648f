// The fit of every printed layout of the sale and purchase reports.

#include "fixtures/LandscapeSpan.h"
#include "fixtures/LayoutFit.h"
#include "reports/sales/SaleOrdersTracking.h"
#include "reports/sales/TradeLayouts.h"

#include <gtest/gtest.h>

namespace {

struct LayoutCase {
    const char* name;
    report::Layout layout;
};

// Every layout over the widest names and amounts: no text covers another or runs off the
// sheet, no amount loses a digit, and a landscape one spans its page; over ordinary ones a
// name of sixty characters beside the figures prints on at most two lines.
TEST(TradeLayoutsFitTest, NoTextCoversAnotherOrRunsOffThePage)
{
    using namespace reports;
    const LayoutCase cases[] = {
        {"SalePurch, sales", salePurchLayout(TradeSide::Sale)},
        {"SalePurch, purchases", salePurchLayout(TradeSide::Purchase)},
        {"SalePurchDetail, sales", salePurchDetailLayout(TradeSide::Sale)},
        {"SalePurchDetail, purchases", salePurchDetailLayout(TradeSide::Purchase)},
        {"SalePurchParty, sales", salePurchPartyLayout(TradeSide::Sale)},
        {"SalePurchParty, purchases", salePurchPartyLayout(TradeSide::Purchase)},
        {"SalePurchItems, sales", salePurchItemsLayout(TradeSide::Sale)},
        {"SalePurchItems, purchases", salePurchItemsLayout(TradeSide::Purchase)},
        {"SOTrack", SOTrack()},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fixtures::layoutFitFaults(c.layout).toStdString(), std::string());
        EXPECT_EQ(fixtures::landscapeSpanFaults(c.layout).toStdString(), std::string());
        EXPECT_EQ(fixtures::ordinaryNameFaults(c.layout).toStdString(), std::string());
    }
}

} // namespace

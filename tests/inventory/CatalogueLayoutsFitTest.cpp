// The fit of every printed layout of the catalogue.

#include "fixtures/LayoutFit.h"
#include "inventory/CataloguePrint.h"
#include "inventory/InvBelowReorder.h"

#include <gtest/gtest.h>

namespace {

struct LayoutCase {
    const char* name;
    report::Layout layout;
};

// Every layout over the widest names and amounts: no text covers another or runs off the
// sheet, and no amount loses a digit.
TEST(CatalogueLayoutsFitTest, NoTextCoversAnotherOrRunsOffThePage)
{
    using namespace inventory;
    const LayoutCase cases[] = {
        {"StockList1", stockList1Layout()},
        {"StockList2", stockList2Layout()},
        {"StockList3", stockList3Layout()},
        {"BarCodesPrint", barCodesPrintLayout()},
        {"BarCodesPrint2", barCodesPrint2Layout()},
        {"InvBelowReorderRep", invBelowReorderRepLayout()},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fixtures::layoutFitFaults(c.layout).toStdString(), std::string());
    }
}

} // namespace

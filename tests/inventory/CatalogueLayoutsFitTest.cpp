// The fit of every printed layout of the catalogue.

#include "fixtures/LayoutFit.h"
#include "inventory/CataloguePrint.h"
#include "inventory/InvBelowReorder.h"
#include "platform/report/Engine.h"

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

// The label sheets are cut to size: with an item name of 60 characters (two lines on a label)
// or of the 255 the name box takes, every label keeps its place and its texts their boxes,
// and no text prints smaller than 7 pt or is cut but at the end of its box.
TEST(CatalogueLayoutsFitTest, LabelsKeepTheirPlacesWithLongNames)
{
    using namespace inventory;
    const LayoutCase cases[] = {
        {"BarCodesPrint", barCodesPrintLayout()},
        {"BarCodesPrint2", barCodesPrint2Layout()},
    };
    for (const LayoutCase& c : cases)
        for (const int length : {60, 255}) {
            SCOPED_TRACE(std::string(c.name) + ", a name of " + std::to_string(length));
            const fixtures::ColumnValues name{{QStringLiteral("itemname"), fixtures::longText(length)}};
            EXPECT_EQ(fixtures::startedLayoutFitFaults(c.layout, name).toStdString(), std::string());
            const report::Document doc = report::render(c.layout, fixtures::widestData(c.layout, 255, name).get());
            EXPECT_EQ(fixtures::placedFaults(c.layout, doc, QStringLiteral("Section1")).toStdString(), std::string());
        }
}

} // namespace

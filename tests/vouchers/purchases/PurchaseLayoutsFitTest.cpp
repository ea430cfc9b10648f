// The fit of the printed purchase bill and purchase order.

#include "fixtures/LayoutFit.h"
#include "vouchers/common/DocumentHeader.h"
#include "vouchers/purchases/PurchaseBill.h"
#include "vouchers/purchases/PurchaseOrderLayout.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace vouchers;

struct LayoutCase {
    const char* name;
    std::function<report::Layout()> started;
};

// Every layout started as it prints, over the widest boxes, names and amounts, with the logo
// and without it, cancelled: no text covers another or runs off the sheet, and no amount
// loses a digit.
TEST(PurchaseLayoutsFitTest, NoTextCoversAnotherOrRunsOffThePage)
{
    const LayoutCase cases[] = {
        {"PurchaseBill", [] {
             report::Layout l = purchaseBillLayout();
             initPurchaseBill(l, fixtures::widestBoxes<PurchaseBillBoxes>(),
                              fixtures::widestLogin<PurchaseBillLogin>());
             return l;
         }},
        {"PurchaseOrder", [] {
             report::Layout l = purchaseOrderLayout();
             OrderPrintBoxes boxes = fixtures::widestBoxes<OrderPrintBoxes>();
             // The order's delivery date box takes 250 characters, its telephone 100.
             boxes.D1Dt = fixtures::longText(250);
             boxes.PartyTel = fixtures::longText(100);
             OrderPrintLogin login = fixtures::widestLogin<OrderPrintLogin>();
             login.layoutCode = 1;
             initPurchaseOrderLayout(l, boxes, login);
             return l;
         }},
    };
    const fixtures::ColumnValues lines{{QStringLiteral("serial"), 999}};
    for (const bool logo : {false, true}) {
        const fixtures::WorkingFolderLogo picture(LogoFile, logo);
        for (const LayoutCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (logo ? ", with the logo" : ", without a logo"));
            EXPECT_EQ(fixtures::startedLayoutFitFaults(c.started(), lines).toStdString(), std::string());
        }
    }
}

} // namespace

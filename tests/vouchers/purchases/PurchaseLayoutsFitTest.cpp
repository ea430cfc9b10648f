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
    fixtures::StartedLayout started;
};

// Every layout started as it prints, over the widest boxes, names and amounts, with the logo
// and without it, cancelled: no text covers another or runs off the sheet, and no amount
// loses a digit; with a company that has no address, telephone or e-mail, what moves up into
// the letterhead's place moves row by row.
TEST(PurchaseLayoutsFitTest, NoTextCoversAnotherOrRunsOffThePage)
{
    const LayoutCase cases[] = {
        {"PurchaseBill", [](bool bare) {
             report::Layout l = purchaseBillLayout();
             const auto login = fixtures::widestLogin<PurchaseBillLogin>();
             initPurchaseBill(l, fixtures::widestBoxes<PurchaseBillBoxes>(), bare ? fixtures::bareLetterhead(login) : login);
             return l;
         }},
        {"PurchaseOrder", [](bool bare) {
             report::Layout l = purchaseOrderLayout();
             OrderPrintBoxes boxes = fixtures::widestBoxes<OrderPrintBoxes>();
             // The order's delivery date box takes 250 characters, its telephone 100.
             boxes.D1Dt = fixtures::longText(250);
             boxes.PartyTel = fixtures::longText(100);
             OrderPrintLogin login = fixtures::widestLogin<OrderPrintLogin>();
             if (bare)
                 login = fixtures::bareLetterhead(login);
             login.layoutCode = 1;
             initPurchaseOrderLayout(l, boxes, login);
             return l;
         }},
    };
    // Each line at the widest it takes, so that the column sums are as large as thirteen lines make them.
    const fixtures::ColumnValues lines = fixtures::documentLineWidest();
    for (const LayoutCase& c : cases)
        EXPECT_EQ(fixtures::startedLayoutFaults(c.started, lines, LogoFile).toStdString(), std::string()) << c.name;
}

} // namespace

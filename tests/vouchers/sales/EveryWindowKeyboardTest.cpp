// Every window of this folder used by keyboard alone: it opens with the focus in it, Tab
// follows the screen and reaches every control, Ctrl+F4 closes a child window.

#include "fixtures/KeyboardRun.h"
#include "platform/ui/ScriptedService.h"
#include "shell/Parent.h"
#include "vouchers/sales/SalesWindows.h"

#include <gtest/gtest.h>

TEST(SalesKeyboardTest, EveryWindowWalksByKeyboard)
{
    fixtures::TestDatabase db;
    ui::ScriptedService svc;
    ui::ScopedService use(svc);
    fixtures::addWideBook(db);
    fixtures::KeyboardRun run(db, svc, [](shell::Parent& p) { vouchers::registerSalesWindows(p); });
    run.walkEveryWindow({QStringLiteral("EditBttn"), QStringLiteral("SetBttn")});
    EXPECT_EQ(run.faultText(), "");
    // The find forms and print settings are walked as well.
    EXPECT_EQ(run.dialogsWalked(),
              (QStringList{"DeliveryChallans > FindDC", "DeliveryChallans > DCSettings", "SaleInvoicesSimple > FindSalesSimple",
                           "SaleInvoicesSimple > InvoiceSettings", "SaleOrders > FindSO"}));
}

// Every window of this folder shows its captions, columns, buttons and numbers whole, on the
// usual screen and on the smallest one.

#include "fixtures/KeyboardRun.h"
#include "fixtures/WindowFit.h"
#include "platform/ui/ScriptedService.h"
#include "reports/accounts/AccountReportWindows.h"
#include "shell/Parent.h"

#include <gtest/gtest.h>

TEST(AccountReportWindowFitTest, EveryWindowFitsBothScreens)
{
    fixtures::TestDatabase db;
    fixtures::addWideBook(db);
    ui::ScriptedService svc;
    ui::ScopedService use(svc);
    fixtures::WindowFitRun run(db, svc, [](shell::Parent& p) { reports::registerAccountReportWindows(p); });
    run.checkEveryWindow({});
    // Windows whose fitting is still to come, so that the list shrinks as each comes to fit.
    const QStringList pending = {};
    EXPECT_EQ(run.faultText(pending), "");
    EXPECT_EQ(run.windowsWithFaults(), pending);
}

// Every window used by keyboard alone: it opens with the focus in a control, Tab follows the
// screen and reaches every control, Ctrl+F4 closes a child window.
TEST(AccountReportKeyboardTest, EveryWindowWalksByKeyboard)
{
    fixtures::TestDatabase db;
    ui::ScriptedService svc;
    ui::ScopedService use(svc);
    fixtures::addWideBook(db);
    fixtures::KeyboardRun run(db, svc, [](shell::Parent& p) { reports::registerAccountReportWindows(p); });
    // Print opens the preview, which is walked as well.
    run.walkEveryWindow({QStringLiteral("PrintBttn")});
    EXPECT_EQ(run.faultText(), "");
    EXPECT_EQ(run.dialogsWalked(),
              (QStringList{"BalanceSheet", "CashBalances > ReportPreview", "CustomerBalances > ReportPreview",
                           "DailyJournal > ReportPreview", "IncomeStatement", "PrintLedgers",
                           "VendorBalances > ReportPreview"}));
}

// Every window of this folder shows its captions, columns, buttons and numbers whole, on the
// usual screen and on the smallest one.

#include "fixtures/WindowFit.h"
#include "platform/ui/ScriptedService.h"
#include "shell/Parent.h"
#include "vouchers/sales/SalesWindows.h"

#include <gtest/gtest.h>

TEST(SalesWindowFitTest, EveryWindowFitsBothScreens)
{
    fixtures::TestDatabase db;
    fixtures::addWideBook(db);
    ui::ScriptedService svc;
    ui::ScopedService use(svc);
    fixtures::WindowFitRun run(db, svc, [](shell::Parent& p) { vouchers::registerSalesWindows(p); });
    run.checkEveryWindow({QStringLiteral("EditBttn"), QStringLiteral("SetBttn")});
    // Windows whose fitting is still to come, so that the list shrinks as each comes to fit.
    const QStringList pending = {};
    EXPECT_EQ(run.faultText(pending), "");
    EXPECT_EQ(run.windowsWithFaults(), pending);
}

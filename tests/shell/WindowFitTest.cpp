// Every window of the shell shows its captions, buttons and numbers whole, on the usual
// screen and on the smallest one.

#include "fixtures/WindowFit.h"
#include "platform/ui/ScriptedService.h"
#include "shell/LoginForm.h"
#include "shell/Parent.h"
#include "shell/ShellWindows.h"

#include <gtest/gtest.h>

#include <memory>

TEST(ShellWindowFitTest, EveryShellWindowFitsBothScreens)
{
    fixtures::TestDatabase db;
    fixtures::addWideBook(db);
    ui::ScriptedService svc;
    ui::ScopedService use(svc);
    fixtures::WindowFitRun run(db, svc, [](shell::Parent& p) { shell::registerShellWindows(p); });
    run.checkEveryWindow();
    EXPECT_EQ(run.faultText(), "");
    EXPECT_EQ(run.dialogsChecked().size(), 2 * 7) << run.dialogsChecked().join(QLatin1Char('\n')).toStdString();

    shell::LoginForm login(db.path(), [] { return std::unique_ptr<shell::Parent>(); });
    login.Form_Load();
    login.show();
    EXPECT_EQ(fixtures::fitFaults(&login, QStringLiteral("LoginForm"), true).join(QLatin1Char('\n')).toStdString(), "");
}

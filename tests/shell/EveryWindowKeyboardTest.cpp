// Every window of this folder used by keyboard alone: it opens with the focus in it, Tab
// follows the screen and reaches every control, Ctrl+F4 closes a child window.

#include "fixtures/KeyboardRun.h"
#include "platform/ui/ScriptedService.h"
#include "shell/Parent.h"
#include "shell/ShellWindows.h"

#include <gtest/gtest.h>

TEST(ShellKeyboardTest, EveryWindowWalksByKeyboard)
{
    fixtures::TestDatabase db;
    ui::ScriptedService svc;
    ui::ScopedService use(svc);
    fixtures::addWideBook(db);
    fixtures::KeyboardRun run(db, svc, [](shell::Parent& p) { shell::registerShellWindows(p); });
    run.walkEveryWindow();
    EXPECT_EQ(run.faultText(), "");
}

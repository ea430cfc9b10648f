// Every window of the shell shows its captions, buttons and numbers whole, on the usual
// screen and on the smallest one.

#include "fixtures/KeyboardRun.h"
#include "fixtures/WindowFit.h"
#include "platform/ui/ScriptedService.h"
#include "shell/LoginForm.h"
#include "shell/Parent.h"
#include "shell/ShellWindows.h"

#include <QPushButton>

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

// The check names a button too narrow for its caption (the record-step buttons are held to a
// narrow width) and passes one that holds it.
TEST(ShellWindowFitTest, TheCheckNamesAButtonTooNarrowForItsCaption)
{
    struct Case {
        int width;
        bool clipped;
    };
    for (const Case c : {Case{40, false}, Case{14, true}}) {
        QWidget window;
        window.resize(200, 60);
        auto* previous = new QPushButton(QStringLiteral("<<"), &window);
        previous->setObjectName(QStringLiteral("PrevBttn"));
        previous->setGeometry(10, 10, c.width, 30);
        window.show();
        const QStringList faults = fixtures::fitFaults(&window, QStringLiteral("Form"), true);
        if (c.clipped) {
            ASSERT_EQ(faults.size(), 1) << c.width;
            EXPECT_TRUE(faults.front().startsWith(QStringLiteral("Form: PrevBttn: \"<<\" needs "))) << faults.front().toStdString();
        } else {
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        }
    }
}

// Every window used by keyboard alone: it opens with the focus in a control, Tab follows the
// screen and reaches every control, Ctrl+F4 closes a child window.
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

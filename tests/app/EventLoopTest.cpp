// A database error outside the save handlers used to end the program. Here a page of the
// help table is damaged on disk and the user clicks a help topic on the dashboard: the
// reason is shown, and the program and its windows go on.
#include "DamagedPage.h"
#include "fixtures/TestDatabase.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScriptedService.h"
#include "shell/LoginState.h"
#include "shell/Navigation.h"
#include "shell/Parent.h"
#include "shell/ShellRules.h"
#include "shell/ShellWindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

TEST(EventLoopTest, ADamagedPageReadByAClickIsShownAndTheProgramGoesOn)
{
    ASSERT_NE(qobject_cast<ui::Application*>(QCoreApplication::instance()), nullptr);
    fixtures::TestDatabase db;
    db.addUser(QStringLiteral("Clerk"));
    apptest::damageTablePage(db.conn(), db.path(), QStringLiteral("helpindex"));

    ui::ScriptedService svc;
    ui::ScopedService use(svc);
    auto parent = std::make_unique<shell::Parent>(db.path());
    shell::registerShellWindows(*parent);
    static_cast<shell::LoginState&>(*parent) = shell::readLoginState(db.conn(), 2, 1);
    parent->MDIForm_Load();
    parent->show();
    auto* nav = qobject_cast<shell::Navigation*>(parent->windows().find(QStringLiteral("Navigation")));
    ASSERT_NE(nav, nullptr);
    const int windowsBefore = int(parent->findChild<QMdiArea*>()->subWindowList().size());
    ASSERT_TRUE(svc.messages().isEmpty());

    QTest::mouseClick(nav->Trouble.value(3), Qt::LeftButton, {}, QPoint(4, 4));

    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.messages()[0].title, QStringLiteral("Database Error"));
    EXPECT_EQ(svc.messages()[0].text,
              QStringLiteral("This action could not be finished. The database is damaged. The Back-Up Utility's "
                             "\"Compact & Repair Data\" or Restore can mend it.\n\nReason: database disk image is "
                             "malformed"));
    EXPECT_EQ(svc.messages()[0].icon, ui::Icon::Critical);
    // Nothing opened half-way, and the program still answers the user.
    EXPECT_TRUE(svc.modalsShown().isEmpty());
    EXPECT_TRUE(parent->isVisible());
    EXPECT_EQ(parent->findChild<QMdiArea*>()->subWindowList().size(), windowsBefore);
    QTest::keyClicks(nav->NotesTxt, QStringLiteral("still here"));
    QTest::mouseClick(nav->SaveBttn, Qt::LeftButton);
    EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT Notes FROM Users WHERE UserID = 2")).toString(),
              QStringLiteral("still here"));
    EXPECT_EQ(svc.messages().size(), 1);
    // A second click on the damaged topic says so again rather than failing silently.
    QTest::mouseClick(nav->Trouble.value(3), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(svc.messageTitles(), (QStringList{QStringLiteral("Database Error"), QStringLiteral("Database Error")}));
}

TEST(EventLoopTest, OtherExceptionsAreShownWithTheirOwnText)
{
    ui::ScriptedService svc;
    ui::ScopedService use(svc);
    QPushButton button(QStringLiteral("Total"));
    QObject::connect(&button, &QPushButton::clicked, [] { throw std::overflow_error("The amount is too large."); });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.messages()[0].title, QStringLiteral("Error"));
    EXPECT_EQ(svc.messages()[0].text, QStringLiteral("The amount is too large."));
    EXPECT_TRUE(button.isVisible());
}

} // namespace

// The shell's windows by keyboard alone: the Tab chain follows the screen, Enter presses the
// default button, Space or Enter toggles a right.

#include "DialogFixture.h"

#include "fixtures/TabWalk.h"
#include "shell/AdminRules.h"
#include "shell/CompanyInfo.h"
#include "shell/HelpForm.h"
#include "shell/InventorySettings.h"
#include "shell/LoginForm.h"
#include "shell/Navigation.h"
#include "shell/Password.h"
#include "shell/Passwords.h"
#include "shell/ShellWindows.h"
#include "shell/UserLogins.h"
#include "shell/UserRights.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <functional>
#include <memory>

namespace {

// Drives the shell's dialogs with key presses and checks the outcome in the widgets, the database
// and the main window. One test opens eight windows in turn and compares the order of their Tab
// stops with a written list; the others press Enter or Space in a focused control and look at what
// was saved. All run on the dialog fixture's loaded main window, signed in as user 1, and its
// scripted message service, which lets a test see that no message appeared. Passwords are checked
// through shell::verifyPassword rather than by comparing the stored text.
bool verifyPasswordOf(fixtures::TestDatabase& db, int userId, const QString& password)
{
    return shell::verifyPassword(
        db.conn().scalar(QStringLiteral("SELECT Password FROM Users WHERE UserID = ?"), {userId}).toString(), password);
}

// The opener returns a window owned by the caller. It also receives the database path, which the
// login form needs because it is built without the main window. The chain must match the walk's
// text exactly, including the quotes around button captions.
struct WindowCase {
    const char* name;
    std::function<std::unique_ptr<QWidget>(shell::Parent&, const QString& dbPath)> open;
    std::string chain;
};

TEST_F(ShellDialogTest, EveryShellWindowsTabChainFollowsTheScreen)
{
    db.addUser(QStringLiteral("Clerk"));
    shell::registerShellWindows(*parent);
    const WindowCase windows[] = {
        {"LoginForm",
         [](shell::Parent&, const QString& path) {
             // The inner lambda copies the path, because the form lives on after this call returns
             // and may ask for its main window later.
             auto form = std::make_unique<shell::LoginForm>(path, [path] { return std::make_unique<shell::Parent>(path); });
             // The login form is loaded by an explicit call, whereas the other windows here are
             // walked straight after construction.
             form->Form_Load();
             return std::unique_ptr<QWidget>(std::move(form));
         },
         "UserCombo, FYear, PWD, SetDefault, OkBttn, ExitBttn"},
        {"Password", [](shell::Parent& p, const QString&) { return std::make_unique<shell::Password>(p); },
         "UserCombo, OldPwd, NewPwd, NewPwd2, \"Save\", \"Cancel\""},
        {"UserLogins", [](shell::Parent& p, const QString&) { return std::make_unique<shell::UserLogins>(p); },
         "UserList, LoginTxt, \"Reset Password\", \"Add\", \"Save\", \"Cancel\""},
        {"UserRights", [](shell::Parent& p, const QString&) { return std::make_unique<shell::UserRights>(p); },
         "LoginList, RightsGrid, \"Save\", \"Cancel\""},
        {"CompanyInfo", [](shell::Parent& p, const QString&) { return std::make_unique<shell::CompanyInfo>(p); },
         "Info0, Info1, Info2, Info3, Info4, Info5, Info6, Info7, Info8, \"Set New Logo\", \"Remove Logo\", \"Save\", "
         "\"Cancel\""},
        {"InventorySettings",
         [](shell::Parent& p, const QString&) { return std::make_unique<shell::InventorySettings>(p); },
         "\"Purchases\", \"Sale Invoices\", \"Save\", \"Cancel\""},
        {"HelpForm", [](shell::Parent& p, const QString&) { return std::make_unique<shell::HelpForm>(p); }, "MatterTxt"},
        {"Navigation", [](shell::Parent& p, const QString&) { return std::make_unique<shell::Navigation>(p); },
         // The shortcuts of windows not built yet are greyed and take no stop.
         "PrevBttn, PositionDt, NextBttn, SearchBox, Trouble0, Trouble1, Trouble2, Trouble3, Trouble4, Trouble5, "
         "NotesTxt, SaveBttn, CancelBttn"},
    };
    for (const WindowCase& w : windows) {
        // Owned by the loop body, so each window is destroyed before the next one opens on the
        // same main window.
        std::unique_ptr<QWidget> form = w.open(*parent, db.path());
        const fixtures::TabWalk walk = fixtures::walkTabChain(form.get());
        // Two separate checks: the walk itself must report no faults, and the stops must come in
        // the listed order. A new control therefore needs a place in the chain above.
        EXPECT_EQ(walk.faultText(), "") << w.name << "\n" << walk.describe();
        EXPECT_EQ(walk.order(), w.chain) << w.name << "\n" << walk.describe();
    }
}

// Enter in a box presses the dialog's default button; Enter on a focused button presses that one.
TEST_F(ShellDialogTest, EnterInABoxSavesThePasswordAndEnterOnCancelCancels)
{
    // Runs before the dialog opens, so that the stored password is in hashed form when it is
    // checked. User 1 starts with an empty password, which is why the old-password box can stay
    // blank.
    shell::hashPlainPasswords(db.conn());
    shell::Password form(*parent);
    form.show();
    // Qt gives a widget keyboard focus only inside the active window, so the setFocus calls depend
    // on this.
    QApplication::setActiveWindow(&form);
    form.NewPwd->setText(QStringLiteral("N3w"));
    form.NewPwd2->setText(QStringLiteral("N3w"));
    // Both new-password boxes are already filled in, so if Enter reached Save instead of the
    // focused Cancel button, the password would change and the check below would fail.
    form.CancelBttn->setFocus();
    QTest::keyClick(form.CancelBttn, Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_TRUE(verifyPasswordOf(db, 1, QString()));

    shell::Password again(*parent);
    again.show();
    QApplication::setActiveWindow(&again);
    again.NewPwd->setText(QStringLiteral("N3w"));
    again.NewPwd2->setText(QStringLiteral("N3w"));
    again.NewPwd2->setFocus();
    // Return goes to the text box, not to a button, so acceptance shows that the dialog passed it
    // on to its default button.
    QTest::keyClick(again.NewPwd2, Qt::Key_Return);
    EXPECT_EQ(svc.lastMessage().text, "");
    EXPECT_EQ(again.result(), QDialog::Accepted);
    EXPECT_TRUE(verifyPasswordOf(db, 1, QStringLiteral("N3w")));
}

TEST_F(ShellDialogTest, EnterInTheLoginNameSavesTheUser)
{
    shell::UserLogins form(*parent);
    form.show();
    QApplication::setActiveWindow(&form);
    form.LoginTxt->setFocus();
    // Selecting the existing name makes the typed text replace it; otherwise the result could be a
    // mix of both.
    form.LoginTxt->selectAll();
    QTest::keyClicks(form.LoginTxt, QStringLiteral("Boss"));
    // The keypad's Enter is a different Qt key from Return, so this covers the second of the two.
    QTest::keyClick(form.LoginTxt, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(svc.messages().isEmpty());
    EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT UserName FROM Users WHERE UserID = 1")).toString(), "Boss");
    EXPECT_TRUE(form.UserList->isEnabled()); // saved: browsing again
}

TEST_F(ShellDialogTest, EnterInACompanyBoxSavesAndCloses)
{
    shell::CompanyInfo form(*parent);
    form.show();
    QApplication::setActiveWindow(&form);
    form.Info[0]->setFocus();
    form.Info[0]->setText(QStringLiteral("Voridizozova Traders"));
    QTest::keyClick(form.Info[0], Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT name FROM businessinfo")).toString(), "Voridizozova Traders");
    // Saving must also update the copy of the name held by the open main window, not just the
    // database row.
    EXPECT_EQ(parent->BizName, "Voridizozova Traders");
}

TEST_F(ShellDialogTest, SpaceOrEnterTogglesTheCurrentRight)
{
    db.addUser(QStringLiteral("Clerk"));
    shell::UserRights form(*parent);
    form.show();
    QApplication::setActiveWindow(&form);
    // The row is looked up by the right's number in column 0, so the test does not depend on the
    // grid's order. If 93 is missing, row stays -1 and the assertion stops the test before any
    // cell is used.
    int row = -1;
    for (int r = 0; r < form.RightsGrid->rowCount(); ++r)
        if (form.RightsGrid->item(r, 0)->text() == QLatin1String("93"))
            row = r;
    ASSERT_GE(row, 0);
    form.RightsGrid->setFocus();
    // The current cell is in column 1 while the mark appears in column 2, so a key must act on the
    // whole row's right, whichever cell is current.
    form.RightsGrid->setCurrentCell(row, 1);

    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* shown;
    };
    // The number of presses is odd, so a right that starts blank ends as "Not Allowed" and saving
    // has a change to write. An even number would leave nothing to see in the database.
    const Step steps[] = {
        {Qt::Key_Space, Qt::NoModifier, "Not Allowed"},
        {Qt::Key_Space, Qt::NoModifier, ""},
        {Qt::Key_Return, Qt::NoModifier, "Not Allowed"},
        {Qt::Key_Enter, Qt::KeypadModifier, ""},
        {Qt::Key_Return, Qt::NoModifier, "Not Allowed"},
    };
    for (const Step& step : steps) {
        QTest::keyClick(form.RightsGrid, step.key, step.modifiers);
        EXPECT_EQ(form.RightsGrid->item(row, 2)->text(), step.shown) << step.key;
    }
    EXPECT_EQ(form.RightsGrid->currentRow(), row); // the keys toggle; they do not move
    // Toggling changes just the grid; the table still holds 0 until Save is clicked. The stored 1
    // means the right is withheld, matching "Not Allowed".
    EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT operator1 FROM userrights WHERE rightid = 93")).toInt(), 0);
    form.SaveBttn->click();
    EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT operator1 FROM userrights WHERE rightid = 93")).toInt(), 1);
}

} // namespace

// User logins, passwords and the rights editor, driven as the administrator or an operator
// would drive them.

#include "DialogFixture.h"

#include "shell/AdminRules.h"
#include "shell/Password.h"
#include "shell/Passwords.h"
#include "shell/ShellRules.h"
#include "shell/UserLogins.h"
#include "shell/UserRights.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using shell::verifyPassword;

namespace {

// Drives the login, password and rights dialogs through their own widgets, then checks both what
// they show and what the database holds. Messages go to the scripted service, so an empty message
// list means that the dialog raised no objection. Each test has a fresh database with the
// Administrator as user 1, and added users get the next ids in order. Users, plain passwords and
// their hashing come before the dialog is built, as it loads its data from the database. The
// rights tests add nine operators to fill all ten places.
int userCount(db::Connection& conn)
{
    return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Users")).toInt();
}

} // namespace

// --- user logins ---------------------------------------------------------------------------------

TEST_F(ShellDialogTest, UsersAreAddedWithIdsOneToTenAndTheEleventhIsRefused)
{
    // The form opens on user 1, the one user in a fresh database.
    shell::UserLogins form(*parent);
    EXPECT_EQ(form.windowTitle(), "User Logins");
    EXPECT_EQ(form.LoginTxt->text(), "Administrator");
    EXPECT_EQ(form.UserType->text(), "Administrator");

    // Nine rounds, ids 2 to 10, which together with the Administrator make the limit of ten.
    for (int id = 2; id <= 10; ++id) {
        form.AddBttn->click();
        EXPECT_EQ(form.UserID->text(), QString::number(id));
        EXPECT_EQ(form.UserType->text(), "Operator");
        EXPECT_EQ(form.LoginTxt->text(), "");
        // While a new user is pending, adding, resetting a password and moving in the list are all
        // locked; Save unlocks them again below.
        EXPECT_FALSE(form.AddBttn->isEnabled());
        EXPECT_FALSE(form.SetPwd->isEnabled());
        EXPECT_FALSE(form.UserList->isEnabled());
        QTest::keyClicks(form.LoginTxt, QStringLiteral("Clerk %1").arg(id));
        form.SaveBttn->click();
        EXPECT_TRUE(form.AddBttn->isEnabled());
        EXPECT_TRUE(form.UserList->isEnabled());
        EXPECT_TRUE(form.SetPwd->isEnabled());
    }
    // Checked once after the loop: a complaint in any of the nine rounds would still be in the
    // list.
    EXPECT_TRUE(svc.messages().isEmpty());
    ASSERT_EQ(userCount(db.conn()), 10);
    EXPECT_EQ(db.conn().scalar("SELECT UserName FROM Users WHERE UserID = 10").toString(), "Clerk 10");
    EXPECT_EQ(form.UserList->count(), 10);
    // A new user starts with the empty password, kept as a hash like every other.
    for (int id = 2; id <= 10; ++id)
        EXPECT_TRUE(shell::isPasswordHash(storedPassword(id))) << id;
    EXPECT_TRUE(verifyPassword(storedPassword(2), QString()));
    EXPECT_TRUE(verifyPassword(storedPassword(10), QString()));

    // Kept to show that the refused Add leaves the form on the user it was showing.
    const QString shown = form.UserID->text();
    form.AddBttn->click();
    // Must hold before lastMessage() is read, and also proves that the refusal speaks once.
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().text, "You have already created maximum number of user logins allowed.");
    EXPECT_EQ(svc.lastMessage().title, "Cannot Add");
    EXPECT_EQ(svc.lastMessage().icon, ui::Icon::Information);
    EXPECT_EQ(form.UserID->text(), shown);
    // Still enabled, so the refusal has not left the form in its pending state.
    EXPECT_TRUE(form.AddBttn->isEnabled());
    EXPECT_EQ(userCount(db.conn()), 10);
}

// The new user exists only in the form until a save succeeds, so the row count stays at 1 through
// the failed save and the cancel.
TEST_F(ShellDialogTest, SavingANewUserWithoutANameKeepsItPendingAndCancelDropsIt)
{
    shell::UserLogins form(*parent);
    form.AddBttn->click();
    form.SaveBttn->click();
    EXPECT_EQ(svc.lastMessage().text, "Give login name to save record.");
    EXPECT_EQ(svc.lastMessage().title, "Cannot Save");
    // The id offered by Add is still shown and Add is still locked: the refused save has not ended
    // the entry.
    EXPECT_EQ(form.UserID->text(), "2");
    EXPECT_FALSE(form.AddBttn->isEnabled());
    EXPECT_EQ(userCount(db.conn()), 1);

    // Cancel goes back to the user shown before Add and releases the three locked controls.
    form.CancelBttn->click();
    EXPECT_EQ(form.UserID->text(), "1");
    EXPECT_EQ(form.LoginTxt->text(), "Administrator");
    EXPECT_EQ(form.UserType->text(), "Administrator");
    EXPECT_TRUE(form.AddBttn->isEnabled());
    EXPECT_TRUE(form.SetPwd->isEnabled());
    EXPECT_TRUE(form.UserList->isEnabled());
    EXPECT_EQ(userCount(db.conn()), 1);
}

// A rename must touch the name alone: the id, the password hash and the selected list row are
// checked after the save.
TEST_F(ShellDialogTest, AUserPickedInTheListIsRenamedAndKeepsHisPassword)
{
    db.addUser(QStringLiteral("Ali"), QStringLiteral("x"));
    db.addUser(QStringLiteral("Sara"), QStringLiteral("Sesame"));
    // Turns the plain passwords given to addUser() into hashes, the form in which the later checks
    // expect them.
    shell::hashPlainPasswords(db.conn());

    shell::UserLogins form(*parent);
    form.show();
    form.activateWindow();
    // Keyboard focus goes to the active window, and the check on selecting by click depends on
    // focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    clickListRow(form.UserList, QStringLiteral("Sara"));
    EXPECT_EQ(form.LoginTxt->text(), "Sara");
    EXPECT_EQ(form.UserID->text(), "3");
    EXPECT_EQ(form.UserType->text(), "Operator");
    // Going to the Administrator and back shows that the type label follows the selection both
    // ways.
    clickListRow(form.UserList, QStringLiteral("Administrator"));
    EXPECT_EQ(form.UserType->text(), "Administrator");
    clickListRow(form.UserList, QStringLiteral("Sara"));
    // A click below the rows picks nothing.
    QTest::mouseClick(form.UserList->viewport(), Qt::LeftButton, {},
                      QPoint(5, form.UserList->viewport()->height() - 3));
    EXPECT_EQ(form.LoginTxt->text(), "Sara");
    EXPECT_TRUE(form.AddBttn->isEnabled()); // moving is not editing

    // Clicking into the box selects the whole name, so typing replaces it.
    QTest::mouseClick(form.LoginTxt, Qt::LeftButton, {}, QPoint(3, form.LoginTxt->height() / 2));
    // Lets events left over from the click run before the selection is read.
    QApplication::processEvents();
    EXPECT_EQ(form.LoginTxt->selectedText(), "Sara");
    QTest::keyClicks(form.LoginTxt, QStringLiteral("Zainab"));
    EXPECT_EQ(form.LoginTxt->text(), "Zainab");
    // Typing starts an edit, which locks Add and the list. Reset stays available, unlike for a
    // pending new user, as this user is already in the database.
    EXPECT_FALSE(form.AddBttn->isEnabled());
    EXPECT_FALSE(form.UserList->isEnabled());
    EXPECT_TRUE(form.SetPwd->isEnabled());

    form.SaveBttn->click();
    EXPECT_TRUE(svc.messages().isEmpty());
    EXPECT_EQ(db.conn().scalar("SELECT UserName FROM Users WHERE UserID = 3").toString(), "Zainab");
    // Sesame still matches, so the rename did not overwrite the stored hash.
    EXPECT_TRUE(verifyPassword(storedPassword(3), QStringLiteral("Sesame")));
    EXPECT_TRUE(form.UserList->isEnabled());
    // The list shows the new name and still has that user selected.
    EXPECT_EQ(form.UserList->currentItem()->text(), "Zainab");
    EXPECT_EQ(form.UserID->text(), "3");
}

// Three users with different passwords make it visible if the reset reaches a row other than the
// shown one.
TEST_F(ShellDialogTest, ResetPasswordEmptiesOnlyTheShownUsersPassword)
{
    // Ali, Bina and Chand become users 2, 3 and 4, with passwords such as "pw-Chand".
    for (const char* name : {"Ali", "Bina", "Chand"})
        db.addUser(QString::fromLatin1(name), QStringLiteral("pw-") + QString::fromLatin1(name));
    shell::hashPlainPasswords(db.conn());
    shell::UserLogins form(*parent);
    form.show();

    clickListRow(form.UserList, QStringLiteral("Chand"));
    ASSERT_EQ(form.UserID->text(), "4");
    form.SetPwd->click();

    EXPECT_TRUE(svc.messages().isEmpty());
    // The emptied password is stored as the hash of an empty text, not as an empty field.
    EXPECT_TRUE(shell::isPasswordHash(storedPassword(4)));
    EXPECT_TRUE(verifyPassword(storedPassword(4), QString()));
    // The old password must stop working; matching the empty one alone would not show that.
    EXPECT_FALSE(verifyPassword(storedPassword(4), QStringLiteral("pw-Chand")));
    EXPECT_TRUE(verifyPassword(storedPassword(3), QStringLiteral("pw-Bina")));
    EXPECT_TRUE(verifyPassword(storedPassword(2), QStringLiteral("pw-Ali")));
}

TEST_F(ShellDialogTest, AFailedUserSaveSaysWhyAndKeepsTheEdit)
{
    // The trigger aborts every update of Users, a sure way to make the save fail, and its text
    // must reach the user's message.
    db.conn().executeScript(QStringLiteral(
        "CREATE TRIGGER refuse_users BEFORE UPDATE ON Users BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"));
    shell::UserLogins form(*parent);
    form.LoginTxt->setText(QStringLiteral("Admin"));
    form.SaveBttn->click();

    EXPECT_EQ(svc.lastMessage().title, "Cannot Save");
    EXPECT_TRUE(svc.lastMessage().text.contains("the disk is full")) << svc.lastMessage().text.toStdString();
    // The typed name stays and Add stays locked, so the user can press Save again without
    // retyping.
    EXPECT_EQ(form.LoginTxt->text(), "Admin");
    EXPECT_FALSE(form.AddBttn->isEnabled());
    EXPECT_EQ(db.conn().scalar("SELECT UserName FROM Users WHERE UserID = 1").toString(), "Administrator");
}

// --- passwords -------------------------------------------------------------------------------------

TEST_F(ShellDialogTest, AnOperatorChangesOnlyHisOwnPasswordAfterTheChecks)
{
    db.addUser(QStringLiteral("Ali"), QStringLiteral("Secret"));
    shell::hashPlainPasswords(db.conn());
    // Set before the form is built, since it decides then which user is shown and whether the
    // choice is open.
    parent->KLVXUser = 2;

    shell::Password form(*parent);
    form.show();
    EXPECT_EQ(form.windowTitle(), "Password Settings");
    EXPECT_EQ(form.UserCombo->currentText(), "Ali");
    // The list is locked on the operator's own name, so he cannot pick another user.
    EXPECT_FALSE(form.UserCombo->isEnabled());

    // What is typed shows as stars, in each of the three boxes.
    for (QLineEdit* box : {form.OldPwd, form.NewPwd, form.NewPwd2}) {
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("pw4"));
        EXPECT_EQ(box->displayText(), QStringLiteral("***")) << box->objectName().toStdString();
        EXPECT_EQ(box->text(), QStringLiteral("pw4"));
        // Emptied again so that the trial text does not get into the checks that follow.
        box->clear();
    }

    // The old password differs in letter case only: wrong.
    form.OldPwd->setText(QStringLiteral("secret"));
    form.NewPwd->setText(QStringLiteral("abc"));
    form.NewPwd2->setText(QStringLiteral("abc"));
    form.ChangePwd->click();
    EXPECT_EQ(svc.lastMessage().text, "The old password provided is incorrect! Please try again!");
    EXPECT_EQ(svc.lastMessage().title, "Wrong Password");
    // A wrong old password clears all three boxes and puts the cursor back in the first.
    EXPECT_EQ(form.OldPwd->text(), "");
    EXPECT_EQ(form.NewPwd->text(), "");
    EXPECT_EQ(form.NewPwd2->text(), "");
    EXPECT_EQ(form.focusWidget(), form.OldPwd);

    // Right old password, the new one typed differently the second time.
    form.OldPwd->setText(QStringLiteral("Secret"));
    form.NewPwd->setText(QStringLiteral("abc"));
    form.NewPwd2->setText(QStringLiteral("abd"));
    form.ChangePwd->click();
    EXPECT_EQ(svc.lastMessage().text, "Please re-type your new password!");
    EXPECT_EQ(svc.lastMessage().title, "Password Mismatch");
    // On a mismatch the old password was right and is kept; just the two new ones are cleared,
    // with the cursor in the first of them.
    EXPECT_EQ(form.OldPwd->text(), "Secret");
    EXPECT_EQ(form.NewPwd->text(), "");
    EXPECT_EQ(form.NewPwd2->text(), "");
    EXPECT_EQ(form.focusWidget(), form.NewPwd);
    EXPECT_TRUE(verifyPassword(storedPassword(2), QStringLiteral("Secret")));
    // Rejected is also a QDialog's starting result, so the visibility check is what shows that the
    // dialog has not closed.
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_TRUE(form.isVisible());

    form.NewPwd->setText(QStringLiteral("N3w"));
    form.NewPwd2->setText(QStringLiteral("N3w"));
    form.ChangePwd->click();
    // The two messages are those of the two refused tries; the successful change adds none.
    EXPECT_EQ(svc.messages().size(), 2);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(shell::isPasswordHash(storedPassword(2)));
    EXPECT_TRUE(verifyPassword(storedPassword(2), QStringLiteral("N3w")));
    EXPECT_FALSE(verifyPassword(storedPassword(2), QStringLiteral("Secret")));
}

TEST_F(ShellDialogTest, TheAdministratorChoosesAnyUserAndTheEmptyPasswordIsValid)
{
    db.addUser(QStringLiteral("Ali"), QStringLiteral("pw"));
    db.addUser(QStringLiteral("Bina"), QStringLiteral("other"));
    shell::hashPlainPasswords(db.conn());

    shell::Password form(*parent);
    EXPECT_TRUE(form.UserCombo->isEnabled());
    EXPECT_EQ(form.UserCombo->currentText(), "Administrator");
    // The Administrator himself and the two users added above.
    EXPECT_EQ(form.UserCombo->count(), 3);

    // Choosing by name puts the form on user 2, whose old password is then the one to give.
    form.UserCombo->setCurrentIndex(form.UserCombo->findText(QStringLiteral("Ali")));
    form.OldPwd->setText(QStringLiteral("pw"));
    form.ChangePwd->click(); // new and re-typed both empty
    EXPECT_TRUE(svc.messages().isEmpty());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(verifyPassword(storedPassword(2), QString()));
    // The other two accounts keep their passwords, including the Administrator's, which was empty
    // from the start.
    EXPECT_TRUE(verifyPassword(storedPassword(3), QStringLiteral("other")));
    EXPECT_TRUE(verifyPassword(storedPassword(1), QString()));
}

// --- rights -----------------------------------------------------------------------------------------

class UserRightsDialogTest : public ShellDialogTest {
protected:
    void SetUp() override
    {
        // The base set-up creates the database that the names are added to.
        ShellDialogTest::SetUp();
        // Names chosen so that the list by name starts with user 10.
        const QStringList names{"Bilal", "Chand", "Dina", "Esa", "Fara", "Gul", "Hina", "Imran", "Asad"};
        // Nine names take ids 2 to 10 in list order: Bilal is 2, Esa 5 and Asad, the last, 10.
        for (const QString& name : names)
            db.addUser(name);
    }

    // Finds the row by the id text in column 0, so the tests don't depend on how the grid is
    // sorted.
    static int rowOf(const shell::UserRights& form, int rightId)
    {
        for (int row = 0; row < form.RightsGrid->rowCount(); ++row) {
            if (form.RightsGrid->item(row, 0)->text() == QString::number(rightId))
                return row;
        }
        // Not found; cell() and doubleClick() pass the row on unchecked, so they need a right that
        // exists.
        return -1;
    }
    static void choose(shell::UserRights& form, const QString& name)
    {
        form.LoginList->setCurrentIndex(form.LoginList->findText(name));
    }
    // Makes the row current and calls the handler directly, which works even for a row scrolled
    // out of view. The user must have been chosen before.
    static void doubleClick(shell::UserRights& form, int rightId)
    {
        form.RightsGrid->setCurrentCell(rowOf(form, rightId), 1);
        form.RightsGrid_DblClick();
    }
    // For a flag, the column number equals the user id: user 5's flags are in column 5.
    static QString cell(const shell::UserRights& form, int rightId, int column)
    {
        return form.RightsGrid->item(rowOf(form, rightId), column)->text();
    }
    // Reads the stored flag, where 1 means withheld and 0 allowed. The column name is put into the
    // text because SQL can't bind a name as a parameter; the right's id is bound.
    qint64 flag(int rightId, int userId)
    {
        return db.conn()
            .scalar(QStringLiteral("SELECT %1 FROM userrights WHERE rightid = ?").arg(shell::rightColumn(userId)),
                    {rightId})
            .toLongLong();
    }
    // Looks at columns 2 to 10, one for each operator; the id and right name in columns 0 and 1
    // are left out.
    static QList<int> visibleFlagColumns(const shell::UserRights& form)
    {
        QList<int> shown;
        for (int c = 2; c <= 10; ++c) {
            if (!form.RightsGrid->isColumnHidden(c))
                shown << c;
        }
        return shown;
    }
};

TEST_F(UserRightsDialogTest, ChoosingAnOperatorShowsOnlyHisColumn)
{
    shell::UserRights form(*parent);
    EXPECT_EQ(form.windowTitle(), "User Rights Settings");
    // Ten users less the Administrator, who is not offered.
    ASSERT_EQ(form.LoginList->count(), 9);
    EXPECT_EQ(form.LoginList->findText(QStringLiteral("Administrator")), -1);
    EXPECT_EQ(form.LoginList->currentText(), "Asad"); // first by name, user 10
    EXPECT_EQ(visibleFlagColumns(form), QList<int>{10});
    EXPECT_FALSE(form.RightsGrid->isColumnHidden(0));
    EXPECT_FALSE(form.RightsGrid->isColumnHidden(1));
    EXPECT_EQ(form.RightsGrid->horizontalHeaderItem(1)->text(), " Right Type");
    EXPECT_EQ(form.RightsGrid->horizontalHeaderItem(10)->text(), "   Right Allowed Status");

    choose(form, QStringLiteral("Bilal"));
    EXPECT_EQ(visibleFlagColumns(form), QList<int>{2});
    // One row for every right in the table, whichever operator is chosen.
    EXPECT_EQ(form.RightsGrid->rowCount(),
              db.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM userrights")).toInt());
}

TEST_F(UserRightsDialogTest, ADoubleClickWithholdsARightAndSaveWritesItForThatOperatorOnly)
{
    shell::UserRights form(*parent);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    choose(form, QStringLiteral("Esa")); // user 5: operator4
    const int row = rowOf(form, 93);
    // The row is used for real mouse clicks below, so the test must end here if the right isn't
    // found.
    ASSERT_GE(row, 0);
    EXPECT_EQ(cell(form, 93, 5), "");

    QTableWidgetItem* item = form.RightsGrid->item(row, 1);
    // The mouse events go to a point inside the viewport, so the row has to be scrolled into view
    // before its position is taken.
    form.RightsGrid->scrollToItem(item);
    QApplication::processEvents();
    const QPoint at = form.RightsGrid->visualItemRect(item).center();
    // A real double-click, a press followed by the double-click event, tests that the grid is
    // connected to the handler that the helper calls directly.
    QTest::mouseClick(form.RightsGrid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(form.RightsGrid->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(cell(form, 93, 5), "Not Allowed");
    EXPECT_EQ(flag(93, 5), 0); // held until Save

    choose(form, QStringLiteral("Bilal")); // user 2: changes for two operators wait together
    doubleClick(form, 12);
    form.SaveBttn->click();

    EXPECT_TRUE(svc.messages().isEmpty());
    // Once saved, nothing waits any more, for either of the two operators.
    EXPECT_FALSE(form.hasPendingChanges());
    EXPECT_EQ(flag(93, 5), 1);
    EXPECT_EQ(flag(12, 2), 1);
    EXPECT_TRUE(shell::withheldRight(db.conn(), 5, 93).has_value());
    // Neighbouring users and the Administrator still have right 93, so the flag went to user 5
    // alone.
    EXPECT_FALSE(shell::withheldRight(db.conn(), 6, 93).has_value());
    EXPECT_FALSE(shell::withheldRight(db.conn(), 2, 93).has_value());
    EXPECT_FALSE(shell::withheldRight(db.conn(), 1, 93).has_value());
    // Adds up the flags of all nine operators over all rights; a total of 2 proves that no other
    // flag was set.
    const int withheld = db.conn()
                             .scalar(QStringLiteral("SELECT SUM(operator1 + operator2 + operator3 + operator4 + "
                                                    "operator5 + operator6 + operator7 + operator8 + operator9) "
                                                    "FROM userrights"))
                             .toInt();
    EXPECT_EQ(withheld, 2);

    // A right withheld in the database is granted again by a double-click.
    choose(form, QStringLiteral("Esa"));
    doubleClick(form, 93);
    EXPECT_EQ(cell(form, 93, 5), "");
    form.SaveBttn->click();
    EXPECT_EQ(flag(93, 5), 0);
}

TEST_F(UserRightsDialogTest, TwoDoubleClicksUndoEachOtherAndCancelRestoresTheStoredFlags)
{
    // Stored before the form opens, so that the grid loads with one right already withheld.
    db.setRightWithheld(38, 3, true);
    shell::UserRights form(*parent);
    form.show();
    choose(form, QStringLiteral("Chand")); // user 3
    EXPECT_EQ(cell(form, 38, 3), "Not Allowed");

    doubleClick(form, 93);
    doubleClick(form, 93);
    // The second double-click brings the flag back to its stored value, and a flag equal to the
    // stored one doesn't count as a change.
    EXPECT_FALSE(form.hasPendingChanges());

    // One change in each direction: 38 goes from withheld to allowed, 57 from allowed to withheld,
    // so Cancel has to restore both kinds.
    doubleClick(form, 38);
    doubleClick(form, 57);
    EXPECT_EQ(cell(form, 38, 3), "");
    EXPECT_EQ(cell(form, 57, 3), "Not Allowed");
    form.CancelBttn->click();
    EXPECT_FALSE(form.hasPendingChanges());
    EXPECT_EQ(cell(form, 38, 3), "Not Allowed");
    EXPECT_EQ(cell(form, 57, 3), "");
    // A save straight after Cancel shows that the dropped changes are really gone: the stored
    // flags stay 1 and 0.
    form.SaveBttn->click();
    EXPECT_EQ(flag(38, 3), 1);
    EXPECT_EQ(flag(57, 3), 0);
    EXPECT_TRUE(form.isVisible()); // Save and Cancel leave the dialog open
}

TEST_F(UserRightsDialogTest, AFailingBatchWritesNothingAndKeepsTheChanges)
{
    // Refuses the update of right 93 alone, so that the batch fails while its other rows could be
    // written.
    db.conn().executeScript(QStringLiteral(
        "CREATE TRIGGER refuse_93 BEFORE UPDATE ON userrights WHEN NEW.rightid = 93 "
        "BEGIN SELECT RAISE(ABORT, 'right 93 is locked'); END"));
    shell::UserRights form(*parent);
    choose(form, QStringLiteral("Bilal"));
    // Three changes with the refused one in the middle; rights 12 and 212 must both stay unwritten
    // for the batch to count as all or nothing.
    doubleClick(form, 12);
    doubleClick(form, 93);
    doubleClick(form, 212);
    form.SaveBttn->click();

    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().title, "Cannot Save");
    EXPECT_TRUE(svc.lastMessage().text.contains("right 93 is locked")) << svc.lastMessage().text.toStdString();
    EXPECT_EQ(flag(12, 2), 0);
    EXPECT_EQ(flag(212, 2), 0);
    // The changes are still waiting and still shown in the grid after the failure.
    EXPECT_TRUE(form.hasPendingChanges());
    EXPECT_EQ(cell(form, 12, 2), "Not Allowed");

    // With the obstacle gone, a second Save writes all three flags with no new double-clicks,
    // which proves that the changes were kept.
    db.conn().executeScript(QStringLiteral("DROP TRIGGER refuse_93"));
    form.SaveBttn->click();
    EXPECT_EQ(flag(12, 2), 1);
    EXPECT_EQ(flag(93, 2), 1);
    EXPECT_EQ(flag(212, 2), 1);
}

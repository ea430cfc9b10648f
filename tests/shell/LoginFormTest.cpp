// The login window: start-up upkeep, the password check, the defaults, the refusals and the
// login state it hands to the main window.

#include "ShellFixture.h"

#include "db/KeptTotals.h"
#include "shell/CompanyInfo.h"
#include "shell/InventorySettings.h"
#include "shell/LoginForm.h"
#include "shell/Password.h"
#include "shell/Passwords.h"
#include "shell/ShellRules.h"
#include "shell/UserLogins.h"
#include "shell/UserRights.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>

using shelltest::ShellTest;

namespace {

// Fixture for the login tests. Each form gets a factory that counts the main windows it builds,
// and every main window a login yields is remembered here, because it outlives the form that
// opened it and the tests must delete it themselves.
class LoginTest : public ShellTest {
protected:
    // Runs Form_Load by hand, so the start-up upkeep on the book is finished when the form comes
    // back. Calling makeForm again therefore stands for the next start of the program on the same
    // file. The form is not shown.
    std::unique_ptr<shell::LoginForm> makeForm()
    {
        auto form = std::make_unique<shell::LoginForm>(db.path(), [this] {
            ++mainWindowsBuilt;
            return std::make_unique<shell::Parent>(db.path());
        });
        form->Form_Load();
        return form;
    }

    void TearDown() override
    {
        // A refused login leaves a null entry in the list, and a QPointer turns null once its
        // window is destroyed. Deleting null does nothing, so neither case needs a check, nor
        // would the same window listed twice.
        for (const QPointer<shell::Parent>& p : loggedIn)
            delete p.data();
    }

    // Types the password and presses Continue; keeps the main window for clean-up.
    shell::Parent* login(shell::LoginForm& form, const QString& password)
    {
        // setText replaces whatever an earlier attempt left in the box. The result is null when
        // the login is refused, which is how the tests tell a refusal from a success.
        form.PWD->setText(password);
        form.OkBttn->click();
        loggedIn.append(form.mainWindow());
        return form.mainWindow();
    }

    // findData gives -1 for an id that is not in the list, and index -1 clears the choice. A wrong
    // id therefore shows up as nobody chosen, not as the previous choice.
    void choose(QComboBox* list, int id) { list->setCurrentIndex(list->findData(id)); }

    QString stored(int userId)
    {
        // toString turns a NULL and an empty text alike into an empty string, so a comparison with
        // QString() holds for both.
        return db.conn().scalar(QStringLiteral("SELECT Password FROM Users WHERE UserID = ?"), {userId}).toString();
    }

    // Counts calls of the factory, not successful logins. Tests of refusals expect it to stay 0,
    // which proves that the main window is not even built before the checks have passed.
    int mainWindowsBuilt = 0;
    QList<QPointer<shell::Parent>> loggedIn;
};

TEST_F(LoginTest, DeliveredAdministratorsEmptyPasswordIsHashedAtFirstStartAndStillLogsIn)
{
    // This must be read before makeForm, since loading the form replaces the stored value with a
    // hash.
    ASSERT_EQ(stored(1), QString()); // as delivered
    auto form = makeForm();
    EXPECT_TRUE(shell::isPasswordHash(stored(1)));
    EXPECT_TRUE(form->DBPWD->text().isEmpty());
    // The form has not been shown, so isVisible would be false for any box in it. isVisibleTo asks
    // whether the box would appear once the form does.
    EXPECT_FALSE(form->DBPWD->isVisibleTo(form.get()));

    // The hash made at start is a hash of the empty password, so leaving the box empty still
    // matches it.
    shell::Parent* main = login(*form, QString());
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(svc.messages().isEmpty());
    EXPECT_EQ(main->UName, "Administrator");
    EXPECT_EQ(main->KLVXUser, 1);
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(form->isVisible());
}

TEST_F(LoginTest, PasswordMustMatchExactly)
{
    // A password written into the table by hand is hashed at start like the delivered one.
    db.conn().execute(QStringLiteral("UPDATE Users SET Password = 'Secret' WHERE UserID = 1"));
    // The value is set before the form is made because the hashing happens in Form_Load.
    auto form = makeForm();
    ASSERT_TRUE(shell::isPasswordHash(stored(1)));
    form->PWD->setText(QStringLiteral("Sec"));
    EXPECT_EQ(form->PWD->displayText(), QStringLiteral("xxx")); // the login masks with "x"

    // Each text departs from "Secret" in one way: case, a space after, a space before, or nothing
    // typed at all. The comparison must neither fold case nor trim, and the empty password that
    // was good for the delivered book must no longer work.
    for (const QString& wrong : {QStringLiteral("secret"), QStringLiteral("SECRET"), QStringLiteral("Secret "),
                                 QStringLiteral(" Secret"), QString()}) {
        // Without this the messages of earlier attempts would add up, and the count of 1 below
        // would fail from the second round on.
        svc.clearRecords();
        EXPECT_EQ(login(*form, wrong), nullptr) << wrong.toStdString();
        ASSERT_EQ(svc.messages().size(), 1);
        EXPECT_EQ(svc.lastMessage().text, "The password provided is incorrect! Please try again!");
        EXPECT_EQ(svc.lastMessage().title, "Wrong Password");
        EXPECT_EQ(svc.lastMessage().icon, ui::Icon::Information);
        EXPECT_EQ(svc.lastMessage().buttons, ui::Buttons::Ok);
        // A refusal empties the box, so the next attempt starts from nothing.
        EXPECT_EQ(form->PWD->text(), QString());
    }
    EXPECT_EQ(mainWindowsBuilt, 0);

    svc.clearRecords();
    // The same form still accepts the right password after five refusals.
    EXPECT_NE(login(*form, QStringLiteral("Secret")), nullptr);
    EXPECT_TRUE(svc.messages().isEmpty());
}

TEST_F(LoginTest, OperatorLogsInWithHisOwnPassword)
{
    db.addUser(QStringLiteral("Clerk"), QStringLiteral("pa55"));
    auto form = makeForm();
    // The delivered book holds user 1 alone, so the clerk added above is user 2. The list starts
    // on the administrator, hence the explicit choice.
    choose(form->UserCombo, 2);
    EXPECT_EQ(login(*form, QString()), nullptr); // the administrator's password is not his
    shell::Parent* main = login(*form, QStringLiteral("pa55"));
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->KLVXUser, 2);
    EXPECT_EQ(main->UName, "Clerk");
}

// A password longer than the boxes take, typed as a user types it: set in Password Settings,
// then typed whole at the login and as the old password, it is the same text each time.
TEST_F(LoginTest, APasswordLongerThanTheBoxesLogsInAsItWasTyped)
{
    // Longer than the 20 characters the password boxes keep, so each box drops the last 10. The
    // test holds only if all of them cut at the same place.
    const QString typed = QStringLiteral("Correct-Horse-Battery-Staple-9");
    ASSERT_EQ(typed.size(), 30);
    auto first = makeForm();
    shell::Parent* main = login(*first, QString());
    ASSERT_NE(main, nullptr);

    // Sends real key presses, so the length limit acts on each character as it does for a user.
    const auto typeInto = [](QLineEdit* box, const QString& text) {
        box->setFocus();
        QTest::keyClicks(box, text);
    };
    {
        shell::Password settings(*main);
        settings.show();
        // Equal limits are what makes a long password usable. If the login box kept 25 characters
        // and this dialog 20, the hash would be made from 20 characters and then checked against
        // 25, and the user would be locked out.
        for (QLineEdit* box : {settings.OldPwd, settings.NewPwd, settings.NewPwd2})
            EXPECT_EQ(box->maxLength(), first->PWD->maxLength()) << box->objectName().toStdString();
        // The old password box stays empty, because the administrator's password is still the
        // empty one.
        typeInto(settings.NewPwd, typed);
        typeInto(settings.NewPwd2, typed);
        settings.ChangePwd->click();
        // A dialog's result is Rejected until it is accepted, so this shows that the change went
        // through and closed the dialog.
        EXPECT_EQ(settings.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();

    auto again = makeForm();
    typeInto(again->PWD, typed);
    // Of the 30 characters typed, "Correct-Horse-Batter" remains, the same 20 that the settings
    // dialog hashed.
    EXPECT_EQ(again->PWD->text(), typed.left(20));
    again->OkBttn->click();
    // The login helper sets the text directly and would skip the typing, so this test presses the
    // button itself and has to record the window for clean-up too.
    loggedIn.append(again->mainWindow());
    ASSERT_NE(again->mainWindow(), nullptr);
    EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();

    // Typed whole as the old password, it is taken too.
    shell::Password settings(*again->mainWindow());
    settings.show();
    typeInto(settings.OldPwd, typed);
    typeInto(settings.NewPwd, QStringLiteral("short"));
    typeInto(settings.NewPwd2, QStringLiteral("short"));
    settings.ChangePwd->click();
    EXPECT_EQ(settings.result(), QDialog::Accepted);
    EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
    // Checks the table and not just the dialog: the stored hash now belongs to the new password.
    EXPECT_TRUE(shell::verifyPassword(stored(1), QStringLiteral("short")));
}

TEST_F(LoginTest, SetAsDefaultIsChosenAtTheNextStart)
{
    addOperators(3);
    // This year has the higher id but the earlier abbreviation, so it comes first in the list. Ids
    // and list positions then disagree, and a mix-up of the two would be caught.
    db.conn().execute(QStringLiteral("INSERT INTO FinancialYear (FYID, FinancialYearStart, FinancialYearEnd, "
                                     "Abbreviation) VALUES (2, '2025-07-01', '2026-06-30', '2025-26')"));
    {
        auto form = makeForm();
        EXPECT_EQ(form->UserCombo->currentData().toInt(), 1);
        // The year with id 1 is chosen although it is not at the top: row 0 holds id 2, as the
        // next check shows.
        EXPECT_EQ(form->FYear->currentData().toInt(), 1);
        EXPECT_EQ(form->FYear->itemText(0), "2025-26"); // ordered by abbreviation
        choose(form->UserCombo, 3);
        choose(form->FYear, 2);
        form->SetDefault->click();
        EXPECT_TRUE(svc.messages().isEmpty());
        // The form is left without a login, so the defaults must have been saved by the button
        // itself.
        form->ExitBttn->click();
    }
    auto next = makeForm();
    EXPECT_EQ(next->UserCombo->currentData().toInt(), 3);
    EXPECT_EQ(next->UserCombo->currentText(), "operator2");
    EXPECT_EQ(next->FYear->currentData().toInt(), 2);
    EXPECT_EQ(next->FYear->currentText(), "2025-26");
}

TEST_F(LoginTest, StartAddsRight129AndKind95OnceAndKeepsExistingRows)
{
    // Both rows are removed first, so that the start finds them missing and has to add them.
    db.conn().execute(QStringLiteral("DELETE FROM userrights WHERE rightid = 129"));
    db.conn().execute(QStringLiteral("DELETE FROM TranType WHERE TranType = 95"));
    makeForm();
    // The second start finds the rows already there. If it added them again, the row counts below
    // would be 2.
    makeForm();
    const auto rights = db.conn().select(QStringLiteral("SELECT righttype, operator4 FROM userrights WHERE rightid = 129"));
    ASSERT_EQ(rights.rows.size(), 1u);
    EXPECT_EQ(rights.rows[0][0].toString(), "Bill of Materials");
    EXPECT_EQ(rights.rows[0][1].toInt(), 0);
    const auto kinds = db.conn().select(QStringLiteral("SELECT Name, short FROM TranType WHERE TranType = 95"));
    ASSERT_EQ(kinds.rows.size(), 1u);
    EXPECT_EQ(kinds.rows[0][0].toString(), "Bill of Material");
    EXPECT_EQ(kinds.rows[0][1].toString(), "BM");

    // A row that exists is left as it is, whatever it says.
    db.conn().execute(QStringLiteral("UPDATE userrights SET righttype = 'BOM', operator4 = 1 WHERE rightid = 129"));
    db.conn().execute(QStringLiteral("UPDATE TranType SET Name = 'Recipe' WHERE TranType = 95"));
    makeForm();
    // The two columns are joined into one text, so "BOM1" proves at once that neither the name nor
    // the flag was reset.
    EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT righttype || operator4 FROM userrights WHERE rightid = 129")).toString(),
              "BOM1");
    EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT Name FROM TranType WHERE TranType = 95")).toString(), "Recipe");
}

TEST_F(LoginTest, StartDeletesRowsLeftWithoutTheirParent)
{
    const int subType = db.addSubType(101, QStringLiteral("Cash"));
    // This account has both its parents. It and the other complete rows are the controls: they
    // must survive, or the clean-up deletes too much.
    const qint64 kept = db.addAccount(subType, QStringLiteral("Petty Cash"));
    // Each row lacks just one of its two parents: the first has a main type but no sub type, the
    // second the reverse. Either gap alone must be enough for the row to go.
    db.conn().execute(QStringLiteral("INSERT INTO AccLevel3 (AccCode, AccName, Level1ID, Level2ID) VALUES "
                                     "(99999001, 'No sub type', 101, NULL), (99999002, 'No main type', NULL, ?)"),
                      {subType});
    db.conn().execute(QStringLiteral("INSERT INTO AccLevel2 (Level2ID, L2AccName, TypeID) VALUES (99901, 'Loose', NULL)"));
    db.addCategory(QStringLiteral("GEN"), QStringLiteral("General"));
    const QString sub = db.addSubCategory(QStringLiteral("GEN"), QStringLiteral("Everyday"));
    const QString item = db.addItem(itemOf(QString(), QStringLiteral("Soap"), sub));
    db.conn().execute(QStringLiteral("INSERT INTO StockLevel2 (SubCatID, SubCatName, CatID) VALUES ('ZZ01', 'Loose', NULL)"));
    // The same pair of gaps for items: X1 has a sub-category without a category, X2 a category
    // without a sub-category.
    db.conn().execute(QStringLiteral("INSERT INTO StockLevel3 (ItemCode, ItemName, SubCatID, CatID) VALUES "
                                     "('X1', 'No category', ?, NULL), ('X2', 'No sub-category', NULL, 'GEN')"),
                      {sub});

    makeForm();

    auto count = [&](const QString& sql, const db::Params& params = {}) {
        return db.conn().scalar(sql, params).toInt();
    };
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AccLevel3 WHERE AccCode IN (99999001, 99999002)")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AccLevel3 WHERE AccCode = ?"), {kept}), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AccLevel2 WHERE Level2ID = 99901")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AccLevel2 WHERE Level2ID = ?"), {subType}), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM StockLevel2 WHERE SubCatID = 'ZZ01'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM StockLevel2 WHERE SubCatID = ?"), {sub}), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM StockLevel3 WHERE ItemCode IN ('X1', 'X2')")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM StockLevel3 WHERE ItemCode = ?"), {item}), 1);
}

TEST_F(LoginTest, LoginWithoutUserOrYearIsRefused)
{
    struct Case {
        const char* name;
        // Null leaves the book as delivered. An empty table must exist before the load, because
        // the lists are filled then.
        const char* sql;   // run before the form loads
        bool clearUser;    // no user chosen
        bool clearYear;    // no year chosen
        const char* text;
    };
    // An empty list and a list with nothing chosen get different messages, so the user learns
    // whether choosing can help.
    const Case cases[] = {
        {"no user chosen", nullptr, true, false, "Please choose a user in the Login list."},
        {"no year chosen", nullptr, false, true, "Please choose a financial year."},
        {"no users", "DELETE FROM Users", false, false, "There is no user to log in with."},
        {"no years", "DELETE FROM FinancialYear", false, false, "There is no financial year to log in to."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh book for each case, so that the users deleted in one are present again in the
        // next.
        fixtures::TestDatabase book;
        if (c.sql)
            book.conn().execute(QString::fromLatin1(c.sql));
        shell::LoginForm form(book.path(), [&] {
            ++mainWindowsBuilt;
            return std::make_unique<shell::Parent>(book.path());
        });
        form.Form_Load();
        if (c.clearUser)
            form.UserCombo->setCurrentIndex(-1);
        if (c.clearYear)
            form.FYear->setCurrentIndex(-1);
        svc.clearRecords();
        // The password box is empty, which is the administrator's right password in a delivered
        // book. In the cases with a cleared list, the missing choice is thus the only ground for
        // refusal.
        form.OkBttn->click();
        ASSERT_EQ(svc.messages().size(), 1);
        EXPECT_EQ(svc.lastMessage().title, "Cannot Login");
        EXPECT_EQ(svc.lastMessage().text, QString::fromLatin1(c.text));
        EXPECT_EQ(form.mainWindow(), nullptr);
    }
    EXPECT_EQ(mainWindowsBuilt, 0);
}

// The login window is of one size, the size its layout asks for: a window manager then offers
// no resizing and draws no resize handle along its foot (under openbox a bar under the
// buttons), and nothing in it is squeezed.
TEST_F(LoginTest, TheWindowIsOfOneSizeSoNoWindowManagerOffersToResizeIt)
{
    const std::unique_ptr<shell::LoginForm> form = makeForm();
    form->show();
    // Lets the show and layout events run first; before that the sizes are not settled.
    QApplication::processEvents();
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    EXPECT_EQ(form->size(), form->maximumSize());
    EXPECT_EQ(form->size(), form->layout()->totalSizeHint());
}

// The start refuses a book it must not open, with the program's critical message as for a
// damaged book, before anything is written: a book of a newer version of the program is left
// byte for byte, with no log beside it. A book of this version opens without a word.
TEST_F(LoginTest, TheStartRefusesABookOfANewerVersionAndLeavesItAsItWas)
{
    const QString path = db.path();
    const auto bytes = [](const QString& file) {
        QFile f(file);
        // A file that is missing or cannot be opened reads as empty, so the check on the "-wal"
        // file passes when there is none.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const auto stamp = [&path](int version) {
        db::Connection writer(path);
        writer.execute(QStringLiteral("PRAGMA user_version = %1").arg(version));
    };
    // The fixture's own connection must be closed, or it could keep a "-wal" file beside the book
    // and spoil both the byte comparison and the check for a log.
    db.conn().close();
    const struct {
        const char* name;
        // One above the current version is the nearest version that must be refused, so the
        // boundary itself is tested.
        int version;
        bool refused;
    } cases[] = {
        {"a newer version's book", appdb::KeptVersion + 1, true},
        {"this version's book", appdb::KeptVersion, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stamp(c.version);
        // Taken after the version is stamped, so the only change it can reveal is one made by
        // openAtStart.
        const QByteArray before = bytes(path);
        svc.clearRecords();
        EXPECT_EQ(shell::openAtStart(path), !c.refused);
        if (!c.refused) {
            EXPECT_TRUE(svc.messages().isEmpty());
            continue;
        }
        ASSERT_EQ(svc.messages().size(), 1);
        EXPECT_EQ(svc.lastMessage().title, QStringLiteral("TARVO Accounting for Voridizozova"));
        EXPECT_EQ(svc.lastMessage().icon, ui::Icon::Critical);
        EXPECT_EQ(svc.lastMessage().text,
                  QStringLiteral("This database was written by a newer version of the program, so this version cannot "
                                 "open it.\n\nOpen it with the newer version, or restore a back-up copy made by this "
                                 "version with the Back-Up Utility."));
        EXPECT_TRUE(bytes(path) == before);
        EXPECT_TRUE(bytes(path + QStringLiteral("-wal")).isEmpty());
    }
}

TEST_F(LoginTest, LoginStateStatusBarAndCaption)
{
    // The numbers all differ from one another, so two fields read from each other's columns would
    // fail. The telephone is left empty to show that its label "Tel: " stays without a number.
    db.conn().execute(QStringLiteral(
        "UPDATE businessinfo SET name = 'Zenith Traders', address = '12 Mall Road', telephones = '', "
        "email = 'info@zenith.test', pof = 2, potm = 900, dcf = 1, dctm = 700, sif = 13, sitm = 1200, "
        "cname = 'Dirhams', csymbol = 'AED', stocklocationid = 3, StockMovement = 23"));
    auto form = makeForm();
    shell::Parent* main = login(*form, QString());
    ASSERT_NE(main, nullptr);

    EXPECT_EQ(main->FYID, 1);
    EXPECT_EQ(main->FYStart, QDate(2026, 7, 1));
    EXPECT_EQ(main->FYEnd, QDate(2027, 6, 30));
    EXPECT_EQ(main->BizName, "Zenith Traders");
    EXPECT_EQ(main->BizAdd, "12 Mall Road");
    EXPECT_EQ(main->BizTel, "Tel: ");
    EXPECT_EQ(main->BizEMail, "E-Mail: info@zenith.test");
    EXPECT_EQ(main->POType, 2);
    EXPECT_EQ(main->POTM, 900);
    EXPECT_EQ(main->DCType, 1);
    EXPECT_EQ(main->DCTM, 700);
    EXPECT_EQ(main->InvoiceType, 13);
    EXPECT_EQ(main->InvoiceTM, 1200);
    EXPECT_EQ(main->CurrencyName, "Dirhams");
    EXPECT_EQ(main->CurrencySymbol, "AED");
    EXPECT_EQ(main->SLocation, 3);
    EXPECT_EQ(main->InvMove, appdb::CountedKinds::forSetting(23));
    // Setting 23 counts kind 94 and not 32; setting 22 is the reverse.
    EXPECT_TRUE(main->InvMove.counts(94));
    EXPECT_FALSE(main->InvMove.counts(32));

    EXPECT_EQ(main->statusText(2), "Financial Year Starting From  Jul 1, 2026  To  Jun 30, 2027");
    EXPECT_EQ(main->windowTitle(), "TARVO Accounting for Voridizozova - Zenith Traders");
    EXPECT_TRUE(main->KLVXconn.isOpen());
    // The login leaves the account and inventory timers waiting to run, but not the cost timer.
    EXPECT_TRUE(main->AccTimer.isArmed());
    EXPECT_TRUE(main->InvTimer.isArmed());
    EXPECT_FALSE(main->CostTimer.isArmed());
}

// Needs no fixture, since the filter is worked out from the setting alone and reads no book.
TEST(LoginStateRules, StockMovementFilter)
{
    // The setting as the company row stores it.
    const std::vector<int> with32{11, 22, 25, 32, 35, 43, 45, 47};
    const std::vector<int> with94{11, 22, 25, 35, 43, 45, 47, 94};
    // Only 22 and 23 narrow the filter, and spaces around the number are ignored. Anything else
    // counts every kind: 32 is a kind but not a setting, and "22a" is not read as 22. An empty
    // list of kinds together with every set means no limit, not that nothing counts.
    const struct {
        QVariant stored;
        bool every;
        std::vector<int> kinds;
    } cases[] = {
        {QVariant(22), false, with32},
        {QVariant(23), false, with94},
        {QVariant(QStringLiteral(" 23 ")), false, with94},
        {QVariant(0), true, {}},
        {QVariant(32), true, {}},
        {QVariant(), true, {}},
        {QVariant(QString()), true, {}},
        {QVariant(QStringLiteral("22a")), true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        const appdb::CountedKinds filter = appdb::CountedKinds::forSetting(c.stored);
        EXPECT_EQ(filter.everyKind(), c.every);
        EXPECT_EQ(filter.kinds(), c.kinds);
    }
}

TEST_F(LoginTest, StockMovementOfTheCompanyRowGivesTheFilter)
{
    // Takes the two known settings and two unknown ones through the database, so the column's
    // value must arrive at the rule unchanged.
    for (int movement : {22, 23, 7, 0}) {
        SCOPED_TRACE(movement);
        db.conn().execute(QStringLiteral("UPDATE businessinfo SET StockMovement = ?"), {movement});
        EXPECT_EQ(shell::readLoginState(db.conn(), 1, 1).InvMove, appdb::CountedKinds::forSetting(movement));
    }
    db.conn().execute(QStringLiteral("UPDATE businessinfo SET StockMovement = 7"));
    // These last checks name the outcome outright, where the loop only compares the result with
    // the rule's own answer.
    EXPECT_TRUE(shell::readLoginState(db.conn(), 1, 1).InvMove.everyKind());
    db.conn().execute(QStringLiteral("UPDATE businessinfo SET StockMovement = 22"));
    EXPECT_TRUE(shell::readLoginState(db.conn(), 1, 1).InvMove.counts(32));
}

TEST_F(LoginTest, WhatTheAdministratorSavesIsReadAtTheNextLogin)
{
    // Starts from 22, so that the change to 23 made further down can be seen.
    db.conn().execute(QStringLiteral("UPDATE businessinfo SET StockMovement = 22"));
    shell::Parent* admin = nullptr;
    {
        // The form is destroyed at the end of this block while the main window stays in use, which
        // shows that the form does not own it after a login.
        auto form = makeForm();
        admin = login(*form, QString());
    }
    ASSERT_NE(admin, nullptr);
    ASSERT_EQ(admin->InvMove, appdb::CountedKinds::forSetting(22));
    const QString symbolAtLogin = admin->CurrencySymbol;
    // If the symbol were EUR already, the later checks could not tell an old value from a new one.
    ASSERT_NE(symbolAtLogin, "EUR");

    // Company details, currency included.
    {
        shell::CompanyInfo company(*admin);
        const QStringList typed{"Orbit Stores", "5 Canal Bank", "042-555", "042-556", "desk@orbit.test",
                                "orbit.test", "NTN-9", "Euros", "EUR"};
        // The texts follow the order of the boxes: the third, "042-555", comes back as the
        // telephone and the fifth as the e-mail.
        for (int i = 0; i < 9; ++i)
            company.Info[std::size_t(i)]->setText(typed[i]);
        company.SaveBttn->click();
    }
    // Delivery challans move stock out from now on.
    {
        shell::InventorySettings settings(*admin);
        // With the save, this click turns the setting from 22 into 23.
        settings.InvOut[3]->click();
        settings.SaveBttn->click();
    }
    // A new operator, withheld right 93 and given a password of his own.
    {
        shell::UserLogins users(*admin);
        users.AddBttn->click();
        QTest::keyClicks(users.LoginTxt, QStringLiteral("Clerk"));
        users.SaveBttn->click();
    }
    {
        shell::UserRights rights(*admin);
        rights.LoginList->setCurrentIndex(rights.LoginList->findText(QStringLiteral("Clerk")));
        // The row is looked up by the right's number in the first column, so the test does not
        // depend on the order of the grid. The double-click handler then acts on the current cell.
        for (int row = 0; row < rights.RightsGrid->rowCount(); ++row) {
            if (rights.RightsGrid->item(row, 0)->text() == QLatin1String("93"))
                rights.RightsGrid->setCurrentCell(row, 1);
        }
        rights.RightsGrid_DblClick();
        rights.SaveBttn->click();
    }
    {
        shell::Password password(*admin);
        password.UserCombo->setCurrentIndex(password.UserCombo->findText(QStringLiteral("Clerk")));
        // The administrator sets another user's password here without filling in an old one.
        password.NewPwd->setText(QStringLiteral("Ledger7"));
        password.NewPwd2->setText(QStringLiteral("Ledger7"));
        password.ChangePwd->click();
    }
    // Nothing has cleared the messages since the test began, so this covers the login and all five
    // dialogs.
    ASSERT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
    // The currency waits for the next login; the letterhead follows at once.
    EXPECT_EQ(admin->CurrencySymbol, symbolAtLogin);
    EXPECT_EQ(admin->BizName, "Orbit Stores");
    EXPECT_EQ(admin->InvMove, appdb::CountedKinds::forSetting(23));

    auto next = makeForm();
    choose(next->UserCombo, 2);
    EXPECT_EQ(next->UserCombo->currentText(), "Clerk");
    // The empty password is refused, so the one set by the administrator has taken effect.
    EXPECT_EQ(login(*next, QString()), nullptr);
    EXPECT_EQ(svc.lastMessage().title, "Wrong Password");
    shell::Parent* clerk = login(*next, QStringLiteral("Ledger7"));
    ASSERT_NE(clerk, nullptr);
    EXPECT_EQ(clerk->UName, "Clerk");
    EXPECT_EQ(clerk->KLVXUser, 2);
    EXPECT_EQ(clerk->BizName, "Orbit Stores");
    EXPECT_EQ(clerk->BizAdd, "5 Canal Bank");
    EXPECT_EQ(clerk->BizTel, "Tel: 042-555");
    EXPECT_EQ(clerk->BizEMail, "E-Mail: desk@orbit.test");
    EXPECT_EQ(clerk->CurrencyName, "Euros");
    EXPECT_EQ(clerk->CurrencySymbol, "EUR");
    EXPECT_EQ(clerk->InvMove, appdb::CountedKinds::forSetting(23));
    EXPECT_EQ(clerk->windowTitle(), "TARVO Accounting for Voridizozova - Orbit Stores");

    // Drops the "Wrong Password" message, so that the count below concerns the right alone.
    svc.clearRecords();
    EXPECT_FALSE(clerk->UserRightCheck(93));
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().text, "You do not have access to New Sale Invoices");
    // A right that was not withheld is granted, so the change to 93 did not spill over to this
    // one.
    EXPECT_TRUE(clerk->UserRightCheck(98));
}

TEST_F(LoginTest, MainWindowBeforeLoginShowsFinancialYearInTheStatusBar)
{
    shell::Parent main(db.path());
    // With no login state there are no dates to show, so only the bare caption stands where the
    // login puts the year's start and end.
    EXPECT_EQ(main.statusText(2), "Financial Year");
    EXPECT_EQ(main.KLVXStatusBar, main.statusBar());
}

} // namespace

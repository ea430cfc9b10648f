// The customer, supplier and bank forms driven as a user drives them.

#include "AccountFormFixture.h"

#include "accounts/PartyForms.h"
#include "accounts/RegionListCascade.h"
#include "fixtures/LogCapture.h"
#include "fixtures/WindowFit.h"
#include "platform/report/PreviewDialog.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

using namespace accounts;

namespace {

// Drives the customer, supplier and bank forms through their widgets and click handlers, then
// checks the stored rows, messages, focus and locked panels. A test usually puts rows in `db`,
// builds a form on `parent`, types or clicks, and reads the result back from `db`, the form and
// `svc`. Rows are mostly inserted before the form is built, because the pick lists are filled then
// and read again on focus. Modal windows and questions are answered through `svc`, so a handler or
// a queued answer must be in place before the click that needs it. `PartyCases` runs shared tests
// over all three forms, and the two pick helpers near the end work the lists as a mouse and a
// keyboard would.
QStringList entries(const QComboBox* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->itemText(i);
    return out;
}

// Sends real key events, so a box's key filter and the form's edit handling both run, which
// setting the text directly would not guarantee. Text already in the box stays, and the new keys
// join it at the cursor.
void type(QWidget* box, const QString& text)
{
    QTest::keyClicks(box, text);
}

// Empties the box by keyboard before typing. Credit boxes start with a preset "0", which would
// otherwise stay in the box beside the typed digits.
void replace(QLineEdit* box, const QString& text)
{
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class PartyFormsTest : public AccountFormTest {};

// ---- customers ---------------------------------------------------------------------------

TEST_F(PartyFormsTest, ANewCustomerStartsWithThePresetsAndIsStoredWithAll24Columns)
{
    // The form has its lists filled and its first customer shown as soon as it is built, which the
    // next checks confirm before anything is clicked.
    ModifyCustomers f(*parent);
    showActive(f);
    EXPECT_EQ(rows(f.L2List), QStringList{"General Customers"});
    EXPECT_EQ(f.SubCode->text(), "12001");
    EXPECT_EQ(f.AccCodeTxt->text(), "Walk-in Customer");

    f.AddBttn3_Click();
    EXPECT_TRUE(f.L3AddMode);
    // The type 12001 already holds 12001001, the walk-in customer, so the next code offered is
    // 12001002.
    EXPECT_EQ(f.AccCode->text(), "12001002");
    EXPECT_EQ(f.RegionList1->currentText(), "General");
    EXPECT_EQ(f.RegionList2->currentText(), "General");
    EXPECT_EQ(f.SectorList->currentText(), "General");
    EXPECT_EQ(f.EmpList->currentText(), "Office Sales");
    // Boxes 12 and 13 are the credit limit and the credit days on this form; both must start at a
    // number, because Save refuses an empty one.
    EXPECT_EQ(f.boxText(12), "0");
    EXPECT_EQ(f.boxText(13), "0");
    EXPECT_EQ(QApplication::focusWidget(), f.AccCodeTxt);
    // While an addition is pending, the type panel and the customer list are locked so that no
    // other row can replace what is being typed. Find stays available and asks for itself before
    // it drops the entry.
    EXPECT_FALSE(f.L2Frame->isEnabled());
    EXPECT_FALSE(f.L3List->isEnabled());
    EXPECT_TRUE(f.FindBttn->isEnabled());

    type(f.AccCodeTxt, "Bilal Traders");
    type(f.AccBox[0], "Bilal");
    type(f.AccBox[1], "12 Mall Road");
    type(f.AccBox[5], "042-111");
    type(f.AccBox[9], "bilal.example");
    type(f.AccBox[11], "NTN-9");
    // The cast relies on boxes 12 and 13 being line edits; `AccBox` holds them as plain widgets.
    replace(static_cast<QLineEdit*>(f.AccBox[12]), "25000.5");
    replace(static_cast<QLineEdit*>(f.AccBox[13]), "30");
    type(f.AccBox[14], "good payer");
    f.SaveBttn3_Click();
    EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    EXPECT_FALSE(f.L3AddMode);
    EXPECT_EQ(QApplication::focusWidget(), f.AddBttn3);

    // `Default` is an SQL keyword, so the column name has to be quoted. The column order here must
    // match the order of `expected` below.
    const auto r = db.conn().select(
        "SELECT AccName, Level1ID, Level2ID, Contact, Address, Branch, Phone, Website, NTN, CreditLimit, CreditTerms, "
        "Remarks, \"Default\", EmpID, SectorID, Region1ID, Region2ID FROM AccLevel3 WHERE AccCode = 12001002");
    ASSERT_EQ(r.rows.size(), 1u);
    // The credit limit is stored as a whole number of ten-thousandths: 25000.5 * 10000 =
    // 250005000. Branch was not typed and stays empty, and the four ids at the end are those of
    // the presets, with EmpID 2 for "Office Sales".
    const QStringList expected{"Bilal Traders", "120", "12001", "Bilal", "12 Mall Road", "", "042-111", "bilal.example",
                               "NTN-9", "250005000", "30", "good payer", "0", "2", "1", "1", "1"};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(r.rows[0][std::size_t(i)].toString(), expected[i]) << r.columns[i].toStdString();
    EXPECT_EQ(selected(f.L3List), "Bilal Traders");
    // The stored 250005000 is divided by 10000 again for display, so the box shows the amount as
    // it was typed.
    EXPECT_EQ(f.boxText(12), "25000.5");
}

// Saving a customer whose name is 60 characters long, in the window the menu opens, leaves the
// window its size on every screen: the list of customers keeps its width, the name cut at its
// edge (whole in the name box), so the window never grows past the screen's edge.
TEST_F(PartyFormsTest, ALongCustomerNameLeavesTheWindowItsSizeOnEveryScreen)
{
    // The phrase is 59 characters with its closing space, so one digit brings the name to 60.
    const QString phrase = QStringLiteral("Wasim Brothers Wholesale Traders & General Order Suppliers ");
    int shown = 0;
    for (const QSize screen : fixtures::Screens) {
        // Customers saved on earlier screens stay in the database, so each pass needs a name of
        // its own for the selected row to be told apart from the others.
        const QString name = phrase + QString::number(shown + 1);
        // Stops the test if the phrase is changed or the counter grows to two digits, since the
        // width checks are meant for a name of exactly this length.
        ASSERT_EQ(name.size(), 60);
        const std::string at = QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height()).toStdString();
        parent->takeScreen(QRect(QPoint(0, 0), screen));
        parent->show();
        // Messages left by an earlier screen would fail the check for no messages in this pass.
        svc.clearRecords();
        // Runs inside `menuClick` in place of the modal loop, so the whole save happens while the
        // window is open. It captures the loop's locals by reference and is replaced on each pass.
        svc.setModalHandler([&](QDialog& dialog) {
            auto* f = qobject_cast<ModifyCustomers*>(&dialog);
            // A fatal assertion returns without a value, which this lambda cannot do as it returns
            // an int, so the failure is recorded here and the return follows separately.
            EXPECT_NE(f, nullptr) << at;
            if (!f)
                return int(QDialog::Rejected);
            ++shown;
            dialog.show();
            // The window is left to settle before it is measured, and again after the save, so
            // that both sizes come from a finished layout.
            fixtures::settle();
            // The size and the list's width are taken before the long name exists; the checks
            // after the save compare against these.
            const QSize size = dialog.size();
            const int listWidth = f->L3List->width();
            EXPECT_LE(size.width(), screen.width()) << at;

            f->AddBttn3_Click();
            type(f->AccCodeTxt, name);
            f->SaveBttn3_Click();
            fixtures::settle();

            EXPECT_TRUE(svc.messages().isEmpty()) << at << " " << lastMessage().toStdString();
            EXPECT_EQ(selected(f->L3List), name) << at;
            EXPECT_EQ(f->AccCodeTxt->text(), name) << at;
            EXPECT_EQ(dialog.size(), size) << at;
            EXPECT_EQ(f->L3List->width(), listWidth) << at;
            // `right()` is the last pixel inside the rectangle, so it is compared with the width
            // less one: in a viewport 200 wide the last pixel is 199.
            EXPECT_LE(f->L3List->visualItemRect(f->L3List->currentItem()).right(), f->L3List->viewport()->width() - 1) << at;
            return int(QDialog::Rejected);
        });
        // Opening through the menu gives the window the user gets, rather than one built by the
        // test. The handler's cast confirms that this entry leads to the customer form.
        parent->menuClick(QStringLiteral("Maintain"), 12);
    }
    // If the menu opened nothing, the handler's checks would not run and the loop would pass in
    // silence. The count shows that the handler ran once for each of the three screens; it must
    // change if a screen is added.
    EXPECT_EQ(shown, 3);
    // The handler refers to locals of this test and of the loop, so it is removed before they go
    // out of scope.
    svc.setModalHandler({});
}

// A list that cannot be read again when it takes the focus keeps what it shows, says nothing
// on screen and logs why; the user's next edit is still taken as the user's.
TEST_F(PartyFormsTest, AListThatCannotBeReadAgainIsLoggedAndLeavesEditsTheUsers)
{
    // Built while the tables are in place, so the lists have entries to keep when the later
    // reading fails.
    ModifyCustomers f(*parent);
    showActive(f);
    ASSERT_TRUE(f.L3List->isEnabled());
    const QStringList sectors = entries(f.SectorList);
    // A table to take away, the focus handler that reads it, and the exact warning expected.
    struct Case {
        const char* table;
        std::function<void(ModifyCustomers&)> focus;
        const char* logged;
    };
    const Case cases[] = {
        {"bizsectors", [](ModifyCustomers& c) { c.SectorList_GotFocus(); },
         "The list of sectors could not be read again: no such table: bizsectors"},
        {"Employees", [](ModifyCustomers& c) { c.EmpList_GotFocus(); },
         "The list of employees could not be read again: no such table: Employees"},
    };
    for (const Case& c : cases) {
        const QString table = QString::fromLatin1(c.table);
        // Created afresh for each case, so the list of warnings compared below holds those of this
        // case alone.
        fixtures::LogCapture log;
        // With the table renamed, the next reading fails with "no such table" while its rows stay
        // intact under the other name.
        db.conn().execute(QStringLiteral("ALTER TABLE %1 RENAME TO %1Away").arg(table));
        // The focus handler is called directly, so the failure falls exactly between the two
        // renames.
        c.focus(f);
        // Put back before anything is checked, because the next case and the rest of the test need
        // the table.
        db.conn().execute(QStringLiteral("ALTER TABLE %1Away RENAME TO %1").arg(table));
        // Comparing whole lists demands exactly one warning: a second one, or none, fails as well.
        EXPECT_EQ(log.warnings("tarvo.accounts"), QStringList{QString::fromLatin1(c.logged)});
    }
    EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    EXPECT_EQ(entries(f.SectorList), sectors);
    EXPECT_TRUE(f.L3List->isEnabled());
    // Typing one character must still lock the customer list. If the failed reading left the form
    // treating changes as its own loading, the list would stay enabled here.
    type(f.AccCodeTxt, "s");
    EXPECT_FALSE(f.L3List->isEnabled());
}

// Each case starts an addition that would save, spoils one field, and expects that field's
// message, the focus on it, add mode still on and no row written.
TEST_F(PartyFormsTest, CustomerSaveChecksInOrderWithTheirFocus)
{
    // Used after the table of cases, where a manager's name typed in lower case has to find this
    // row.
    db.conn().execute("INSERT INTO Employees (EmpID, EmpName) VALUES (5, 'Zahid')");
    // `spoil` breaks one field, `message` is the text after "Cannot Save: ", and `focus` returns
    // the widget that must hold the focus afterwards. It is a function because each case builds a
    // new form, whose widgets do not exist yet here.
    struct Case {
        const char* name;
        std::function<void(ModifyCustomers&)> spoil;
        const char* message;
        std::function<QWidget*(ModifyCustomers&)> focus;
    };
    // The other fields keep their presets, so the message can only come from the spoiled one.
    // "Gen" shows that the start of an entry's name is not accepted for "General". "abc" is no
    // number at all, while "1.5" and "-45" are numbers outside what credit days allow, hence the
    // two different messages. `setBoxText` puts these in without key events, so a key filter does
    // not drop them first.
    const std::vector<Case> cases{
        {"no name", [](ModifyCustomers& f) { f.AccCodeTxt->clear(); }, "Enter customer name to save.",
         [](ModifyCustomers& f) { return static_cast<QWidget*>(f.AccCodeTxt); }},
        {"region", [](ModifyCustomers& f) { f.RegionList1->setEditText(""); }, "Select correct region name.",
         [](ModifyCustomers& f) { return static_cast<QWidget*>(f.RegionList1); }},
        {"sub region", [](ModifyCustomers& f) { f.RegionList2->setEditText("Nowhere"); },
         "Select correct sub region name.", [](ModifyCustomers& f) { return static_cast<QWidget*>(f.RegionList2); }},
        {"sector", [](ModifyCustomers& f) { f.SectorList->setEditText("Gen"); }, "Select correct sector name.",
         [](ModifyCustomers& f) { return static_cast<QWidget*>(f.SectorList); }},
        {"manager", [](ModifyCustomers& f) { f.EmpList->setEditText(""); }, "Select correct account manager name.",
         [](ModifyCustomers& f) { return static_cast<QWidget*>(f.EmpList); }},
        {"credit limit", [](ModifyCustomers& f) { f.setBoxText(12, ""); }, "Enter numeric credit limit.",
         [](ModifyCustomers& f) { return f.AccBox[12]; }},
        {"credit days", [](ModifyCustomers& f) { f.setBoxText(13, "abc"); }, "Enter numeric credit days.",
         [](ModifyCustomers& f) { return f.AccBox[13]; }},
        {"credit days not whole", [](ModifyCustomers& f) { f.setBoxText(13, "1.5"); },
         "Credit days must be a whole number from 0 to 3650.", [](ModifyCustomers& f) { return f.AccBox[13]; }},
        {"credit days below zero", [](ModifyCustomers& f) { f.setBoxText(13, "-45"); },
         "Credit days must be a whole number from 0 to 3650.", [](ModifyCustomers& f) { return f.AccBox[13]; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        svc.clearRecords();
        // A new form for each case, so that a spoiled field does not carry over into the next.
        ModifyCustomers f(*parent);
        showActive(f);
        f.AddBttn3_Click();
        type(f.AccCodeTxt, "Someone");
        c.spoil(f);
        f.SaveBttn3_Click();
        EXPECT_EQ(lastMessage(), QStringLiteral("Cannot Save: ") + QString::fromUtf8(c.message));
        EXPECT_EQ(QApplication::focusWidget(), c.focus(f));
        EXPECT_TRUE(f.L3AddMode);
        // The one row is the walk-in customer; a second would mean the refused addition was
        // stored.
        EXPECT_EQ(count("SELECT COUNT(*) FROM AccLevel3 WHERE Level2ID = 12001"), 1);
    }
    // A name typed in any case picks its entry.
    ModifyCustomers f(*parent);
    f.AddBttn3_Click();
    type(f.AccCodeTxt, "Someone");
    f.EmpList->setEditText("zahid");
    f.SaveBttn3_Click();
    // "zahid" matched 'Zahid', so the id 5 is stored. The code is still 12001002 because none of
    // the refused saves used it.
    EXPECT_EQ(count("SELECT EmpID FROM AccLevel3 WHERE AccCode = 12001002"), 5);
}

// Pastes each text into a credit box with the keyboard shortcut and saves. Commas are accepted
// where they group thousands, as in "25,000", and refused elsewhere, as in "12,34".
TEST_F(PartyFormsTest, PastedAmountsAreReadWholeAtSave)
{
    // Pasting skips the boxes' key filters; a comma out of place used to read as a thousands
    // separator, storing "1,5" as 15.
    const struct {
        // The index in `AccBox`: 12 for the credit limit, 13 for the credit days.
        int box;
        const char* pasted;
        const char* message; // nullptr: saved
        // Expected in ten-thousandths, as stored: "1,000.5" gives 1000.5 * 10000 = 10005000. It is
        // not looked at in the refused cases.
        qint64 limit;
        qint64 days;
    } cases[] = {
        {12, "1,5", "Cannot Save: Enter numeric credit limit.", 0, 0},
        {12, "12,34", "Cannot Save: Enter numeric credit limit.", 0, 0},
        {12, "1,000,0", "Cannot Save: Enter numeric credit limit.", 0, 0},
        {13, "1,5", "Cannot Save: Enter numeric credit days.", 0, 0},
        {12, "1,000.5", nullptr, 10005000, 0},
        {12, "25,000", nullptr, 250000000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted);
        svc.clearRecords();
        ModifyCustomers f(*parent);
        showActive(f);
        f.AddBttn3_Click();
        // Read from the form because the code moves on once a case is saved: the refused cases are
        // offered 12001002, and so is the first saved one, after which "25,000" gets 12001003.
        const QString code = f.AccCode->text();
        type(f.AccCodeTxt, "Pasted");
        auto* box = qobject_cast<QLineEdit*>(f.AccBox[c.box]);
        ASSERT_NE(box, nullptr);
        QApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
        box->setFocus();
        // The paste has to replace the preset "0", not join it.
        box->selectAll();
        QTest::keySequence(box, QKeySequence::Paste);
        // Makes sure the pasted text arrived unchanged. If it had been filtered or cut, the save
        // below would be judging some other text.
        ASSERT_EQ(box->text(), QString::fromLatin1(c.pasted));
        f.SaveBttn3_Click();
        if (c.message) {
            EXPECT_EQ(lastMessage(), QString::fromLatin1(c.message));
            EXPECT_TRUE(f.L3AddMode);
            EXPECT_EQ(count("SELECT COUNT(*) FROM AccLevel3 WHERE AccCode = " + code), 0);
            // There is no row to read for a refused case; the form goes out of scope with its
            // addition still pending.
            continue;
        }
        const auto r = db.conn().select("SELECT CreditLimit, CreditTerms FROM AccLevel3 WHERE AccCode = ?", {code});
        ASSERT_EQ(r.rows.size(), 1u);
        EXPECT_EQ(r.rows[0][0].toLongLong(), c.limit);
        // The saved cases paste into the limit, so the days keep their preset 0.
        EXPECT_EQ(r.rows[0][1].toLongLong(), c.days);
    }
}

// Follows a change of main region through the sub-region list, a refused save, a good save, and
// Cancel.
TEST_F(PartyFormsTest, TheMainRegionRefillsTheSubRegions)
{
    // Both inserts come before the form is built, so "North" is already an entry when it is looked
    // for below.
    db.conn().execute("INSERT INTO Regions1 (Region1ID, Region1Name) VALUES (2, 'North')");
    db.conn().execute("INSERT INTO Regions2 (Region2ID, Region2Name, Region1ID) VALUES (7, 'Upper', 2), (8, 'Lower', 2)");
    ModifyCustomers f(*parent);
    f.AddBttn3_Click();
    type(f.AccCodeTxt, "Northern Stores");
    EXPECT_EQ(entries(f.RegionList2), QStringList{"General"});
    f.RegionList1->setCurrentIndex(f.RegionList1->findText("North"));
    // Sorted by name, not by id: 'Lower' has id 8 and still comes before 'Upper' with id 7.
    EXPECT_EQ(entries(f.RegionList2), (QStringList{"Lower", "Upper"}));
    EXPECT_EQ(f.RegionList2->currentText(), "General"); // left over: no longer an entry
    f.SaveBttn3_Click();
    // The leftover "General" belongs to the former region. Accepting it would store a sub-region
    // that is not part of North.
    EXPECT_EQ(lastMessage(), "Cannot Save: Select correct sub region name.");
    f.RegionList2->setCurrentIndex(f.RegionList2->findText("Upper"));
    f.SaveBttn3_Click();
    const auto r = db.conn().select("SELECT Region1ID, Region2ID FROM AccLevel3 WHERE AccCode = 12001002");
    EXPECT_EQ(r.rows.at(0).at(0).toLongLong(), 2);
    EXPECT_EQ(r.rows.at(0).at(1).toLongLong(), 7);

    // A main-region text that matches nothing leaves no sub-region to choose.
    f.RegionList1->setEditText("Atlantis");
    EXPECT_EQ(f.RegionList2->count(), 0);
    // Showing the customer again puts its region and sub-region back.
    f.CancelBttn3_Click();
    // The text "Atlantis" was not saved, so Cancel shows the stored ids 2 and 7 by their names.
    EXPECT_EQ(f.RegionList1->currentText(), "North");
    EXPECT_EQ(f.RegionList2->currentText(), "Upper");
}

// Adds rows behind an open form and checks that a list gains them when it receives the focus, not
// before.
TEST_F(PartyFormsTest, ListsReadNewRowsWhenTheyGetTheFocus)
{
    ModifyCustomers f(*parent);
    db.conn().execute("INSERT INTO bizsectors (SectorName) VALUES ('Pharmacies')");
    db.conn().execute("INSERT INTO Regions1 (Region1ID, Region1Name) VALUES (3, 'South')");
    db.conn().execute("INSERT INTO Employees (EmpName) VALUES ('Amir')");
    db.conn().execute("INSERT INTO Regions2 (Region2Name, Region1ID) VALUES ('Downtown', 1)");
    EXPECT_EQ(entries(f.SectorList), QStringList{"General"});
    for (QComboBox* list : {f.SectorList, f.RegionList1, f.EmpList, f.RegionList2}) {
        // The event is sent straight to the list, so the window need not be shown or active for
        // the list to be read again.
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(list, &in);
    }
    EXPECT_EQ(entries(f.SectorList), (QStringList{"General", "Pharmacies"}));
    EXPECT_EQ(entries(f.RegionList1), (QStringList{"General", "South"}));
    EXPECT_EQ(entries(f.EmpList), (QStringList{"Amir", "Office Sales", "Proprietor"}));
    // The new sub-region has Region1ID 1, the region currently shown, so it belongs in this list.
    EXPECT_EQ(entries(f.RegionList2), (QStringList{"Downtown", "General"}));
    EXPECT_EQ(f.SectorList->currentText(), "General"); // the shown customer's entry is kept
}

// Types mixed characters into the credit boxes and checks which of them get through. The supplier
// form is used here; the boxes have the same numbers as on the customer form.
TEST_F(PartyFormsTest, CreditBoxesTakeOnlyAnUnsignedNumber)
{
    ModifySuppliers f(*parent);
    f.AddBttn3_Click();
    auto* limit = static_cast<QLineEdit*>(f.AccBox[12]);
    auto* days = static_cast<QLineEdit*>(f.AccBox[13]);
    limit->clear();
    // The minus, the letter, the slash, the space and the second point are dropped, and the rest
    // is kept in order: 12, the first point, then 5, 3 and 7 make "12.537".
    type(limit, "-12a.5.3/ 7");
    EXPECT_EQ(limit->text(), "12.537");
    days->clear();
    // The credit days box holds three characters, so the 4 and the 5 are not taken.
    type(days, "12345");
    EXPECT_EQ(days->text(), "123");
    // A full box must still accept Backspace, or a wrong entry could not be corrected by keyboard.
    QTest::keyClick(days, Qt::Key_Backspace);
    EXPECT_EQ(days->text(), "12");
    type(f.AccBox[0], "-a/"); // other boxes take every key
    EXPECT_EQ(f.boxText(0), "-a/");
}

// Changing one box of a stored customer has to lock the same controls as an addition does, and
// Cancel has to release them and drop the change.
TEST_F(PartyFormsTest, EditingACustomerLocksItsListUntilCancel)
{
    db.addAccount(12001, "Bilal Traders");
    ModifyCustomers f(*parent);
    clickRow(f.L3List, "Bilal Traders");
    type(f.AccBox[5], "042");
    EXPECT_FALSE(f.L3List->isEnabled());
    EXPECT_FALSE(f.AddBttn3->isEnabled());
    EXPECT_FALSE(f.DelBttn3->isEnabled());
    EXPECT_FALSE(f.L2Frame->isEnabled());
    EXPECT_TRUE(f.FindBttn->isEnabled());
    // A disabled list takes no mouse clicks, so the handler is called directly to check that the
    // customer being edited stays shown.
    f.L3List_Click(0);
    EXPECT_EQ(f.AccCodeTxt->text(), "Bilal Traders");
    f.CancelBttn3_Click();
    // The account was created without a phone, so an empty box shows that the typed "042" was
    // dropped.
    EXPECT_EQ(f.boxText(5), "");
    EXPECT_TRUE(f.L3List->isEnabled());
    EXPECT_TRUE(f.L2Frame->isEnabled());
    EXPECT_EQ(f.AccCodeTxt->text(), "Bilal Traders");
}

// Starts with no customer type at all, adds the first one, and then meets the two refusals:
// deleting a type that has customers, and adding one past the last code.
TEST_F(PartyFormsTest, CustomerTypesAndTheirGuards)
{
    const qint64 walkIn = 12001001;
    // The customer and the types are removed before the form is built, so that it opens with
    // nothing to show.
    db.conn().execute("DELETE FROM AccLevel3 WHERE AccCode = ?", {walkIn});
    db.conn().execute("DELETE FROM AccLevel2 WHERE TypeID = 120");
    ModifyCustomers f(*parent);
    EXPECT_FALSE(f.L3Frame->isEnabled());
    EXPECT_TRUE(f.SCFrame->isHidden());
    // Save without Add has no type to write to, so it must explain itself instead of storing a
    // row.
    f.SaveBttn2_Click();
    EXPECT_EQ(lastMessage(), "Cannot Save: Click on Add Button before adding sub account types.");
    f.DelBttn2_Click();
    EXPECT_EQ(lastMessage(), "No Sub Account Type: There is no sub account type to be deleted.");

    f.AddBttn2_Click();
    // With no types left the first code is the main type followed by 01: 120 gives 12001.
    EXPECT_EQ(f.SubCode->text(), "12001");
    type(f.SubCatCodeTxt, "Retailers");
    f.SaveBttn2_Click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM AccLevel2 WHERE Level2ID = 12001 AND TypeID = 120"), 1);
    // The customer panel opens as soon as a type exists to hold customers.
    EXPECT_TRUE(f.L3Frame->isEnabled());
    EXPECT_EQ(f.SCFrame->text(), "Press:  Ctrl+N to add new customer, Ctrl+S to save changes and ESC to cancel changes");

    db.addAccount(12001, "First");
    f.CancelBttn2_Click();
    f.DelBttn2_Click();
    EXPECT_EQ(lastMessage(), "Cannot Delete: There have been customers present in this sub account type. Delete them "
                             "before deleting it.");
    // Takes 12099, the last code of main type 120. Codes between 12001 and 12099 are free, yet
    // none is offered below, so the next code follows the highest one in use and gaps are not
    // filled.
    db.conn().execute("INSERT INTO AccLevel2 (Level2ID, L2AccName, TypeID) VALUES (12099, 'Last', 120)");
    f.AddBttn2_Click();
    EXPECT_EQ(f.SubCode->text(), "");
    type(f.SubCatCodeTxt, "More");
    f.SaveBttn2_Click();
    EXPECT_EQ(lastMessage(), "Cannot Save: You have added maximum number of sub account types in customers.");
}

// Sets a customer with a ledger line against one that is merely named on a document. The first
// cannot be deleted, the second can.
TEST_F(PartyFormsTest, CustomerDeleteLooksOnlyAtLedgerLines)
{
    const qint64 posted = db.addAccount(12001, "Posted");
    const qint64 ordered = db.addAccount(12001, "Ordered Only");
    fixtures::Document order;
    order.tranType = 81;
    // Names the customer on the document without any ledger line, so this must not stop the
    // deletion.
    order.partyCode = ordered;
    db.addDocument(order);
    fixtures::Document invoice;
    invoice.tranType = 32;
    // Another year and a cancelled invoice are chosen on purpose: the ledger line still blocks the
    // deletion, so neither may narrow the search.
    invoice.fyid = 9; // another year
    invoice.cancelled = true;
    db.addDebit(db.addDocument(invoice), posted, text::Money::units(10));

    ModifyCustomers f(*parent);
    clickRow(f.L3List, "Posted");
    f.DelBttn3_Click();
    EXPECT_EQ(lastMessage(), "Cannot Delete: There have been ledger entries recorded for the selected account, Posted.");
    clickRow(f.L3List, "Ordered Only");
    // The question is asked inside the click handler, so the answer has to be queued beforehand.
    svc.queueAnswer(ui::Button::Yes);
    f.DelBttn3_Click();
    // The question being the last message also shows that no refusal followed the Yes.
    EXPECT_EQ(svc.lastMessage().text, "Are you sure, you want to delete this selected customer, Ordered Only?");
    EXPECT_EQ(count("SELECT COUNT(*) FROM AccLevel3 WHERE AccCode = ?", {ordered}), 0);
    clickRow(f.L3List, "Walk-in Customer");
    f.SaveBttn3_Click();
    EXPECT_EQ(lastMessage(), "Cannot Save: This is a default account. You cannot edit it.");
}

// Takes away the employee a new customer is given as manager, and checks that the form leaves the
// choice open instead of picking somebody else.
TEST_F(PartyFormsTest, WithoutEmployeeTwoANewCustomerNeedsAManagerChosen)
{
    db.conn().execute("DELETE FROM Employees WHERE EmpID = 2");
    ModifyCustomers f(*parent);
    showActive(f);
    f.AddBttn3_Click();
    // Blank although other employees exist, and a blank manager is refused on Save.
    EXPECT_EQ(f.EmpList->currentText(), "");
    type(f.AccCodeTxt, "New Customer");
    f.SaveBttn3_Click();
    EXPECT_EQ(lastMessage(), "Cannot Save: Select correct account manager name.");
    EXPECT_EQ(QApplication::focusWidget(), f.EmpList);
    f.EmpList->setCurrentIndex(f.EmpList->findText("Proprietor"));
    f.SaveBttn3_Click();
    // The id is looked up by name, so the test does not depend on which number the proprietor has.
    EXPECT_EQ(count("SELECT EmpID FROM AccLevel3 WHERE AccCode = 12001002"),
              count("SELECT EmpID FROM Employees WHERE EmpName = 'Proprietor'"));
}

// Changes two pick lists of a stored customer and checks that the save writes their ids while
// leaving alone the columns this test filled by hand.
TEST_F(PartyFormsTest, SavingAnExistingCustomerWritesTheListsAndKeepsTheHiddenBankFields)
{
    const qint64 code = db.addAccount(12001, "Bilal Traders");
    // Three values put in behind the form; the save must carry them through rather than blank
    // them.
    db.conn().execute("UPDATE AccLevel3 SET Branch = 'b', AccountTitle = 't', AccountNo = 'n', EmpID = 2 "
                      "WHERE AccCode = ?",
                      {code});
    db.conn().execute("INSERT INTO Employees (EmpID, EmpName) VALUES (5, 'Zahid')");
    db.conn().execute("INSERT INTO bizsectors (SectorID, SectorName) VALUES (4, 'Pharma')");
    ModifyCustomers f(*parent);
    clickRow(f.L3List, "Bilal Traders");
    EXPECT_EQ(f.EmpList->currentText(), "Office Sales");
    f.EmpList->setCurrentIndex(f.EmpList->findText("Zahid"));
    f.SectorList->setCurrentIndex(f.SectorList->findText("Pharma"));
    f.SaveBttn3_Click();
    EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    const auto r = db.conn().select("SELECT EmpID, SectorID, Region1ID, Region2ID, Branch, AccountTitle, AccountNo "
                                    "FROM AccLevel3 WHERE AccCode = ?",
                                    {code});
    // In the order of the SELECT: the chosen manager 5 and sector 4, the regions unchanged at 1,
    // and then the three values set by hand.
    const QStringList expected{"5", "4", "1", "1", "b", "t", "n"};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(r.rows.at(0).at(std::size_t(i)).toString(), expected[i]) << r.columns[i].toStdString();
}

TEST_F(PartyFormsTest, TheSmallButtonsOpenTheRegionSectorAndEmployeeForms)
{
    QStringList opened;
    // Notes which window was asked for and returns at once, so none of the three forms has to be
    // worked through.
    svc.setModalHandler([&](QDialog& dialog) {
        opened << dialog.objectName();
        return int(QDialog::Rejected);
    });
    ModifyCustomers f(*parent);
    f.RegionBttn->click();
    f.SectorBttn->click();
    f.EmpBttn->click();
    EXPECT_EQ(opened, (QStringList{"Regions", "Sectors", "Employees"}));
}

// ---- suppliers ---------------------------------------------------------------------------

TEST_F(PartyFormsTest, SuppliersAreWrittenWithoutManagerSectorOrRegions)
{
    // The account gets 21001002, following the cash vendor's 21001001.
    const qint64 code = db.addAccount(21001, "Old Vendor");
    // Every column this form resets is given some other value first, so that the reset shows;
    // 'kept' and the limit have to survive.
    db.conn().execute("UPDATE AccLevel3 SET EmpID = 2, SectorID = 4, Region1ID = 3, Region2ID = 5, Branch = 'kept', "
                      "CreditLimit = 10000 WHERE AccCode = ?",
                      {code});
    ModifySuppliers f(*parent);
    EXPECT_EQ(f.windowTitle(), "Vendors / Suppliers");
    clickRow(f.L3List, "Old Vendor");
    // The stored 10000 is in ten-thousandths, so it is shown as 1.
    EXPECT_EQ(f.boxText(12), "1");
    replace(static_cast<QLineEdit*>(f.AccBox[7]), "fax-1");
    f.SaveBttn3_Click();
    const auto r = db.conn().select("SELECT EmpID, SectorID, Region1ID, Region2ID, Branch, Fax, CreditLimit FROM AccLevel3 "
                                    "WHERE AccCode = ?",
                                    {code});
    // Saving a supplier sets the manager to 0 and the sector and both regions to 1, whatever was
    // stored before. Code that relies on these columns for suppliers would lose its values at the
    // next save.
    EXPECT_EQ(r.rows.at(0).at(0).toLongLong(), 0);
    EXPECT_EQ(r.rows.at(0).at(1).toLongLong(), 1);
    EXPECT_EQ(r.rows.at(0).at(2).toLongLong(), 1);
    EXPECT_EQ(r.rows.at(0).at(3).toLongLong(), 1);
    EXPECT_EQ(r.rows.at(0).at(4).toString(), "kept");
    EXPECT_EQ(r.rows.at(0).at(5).toString(), "fax-1");
    EXPECT_EQ(r.rows.at(0).at(6).toLongLong(), 10000);

    f.AddBttn3_Click();
    EXPECT_EQ(f.AccCode->text(), QString::number(code + 1));
    EXPECT_EQ(f.boxText(12), "0");
    EXPECT_EQ(f.boxText(13), "0");
    type(f.AccCodeTxt, "New Vendor");
    // One box is emptied at a time, so each message can be tied to its own box.
    f.setBoxText(12, "");
    f.SaveBttn3_Click();
    EXPECT_EQ(lastMessage(), "Cannot Save: Enter numeric credit limit.");
    f.setBoxText(12, "0");
    f.setBoxText(13, "");
    f.SaveBttn3_Click();
    EXPECT_EQ(lastMessage(), "Cannot Save: Enter numeric credit days.");
    // Cancelling the addition shows the cash vendor, not "Old Vendor" from before. That is why
    // Delete meets the guard for default accounts here.
    f.CancelBttn3_Click();
    f.DelBttn3_Click();
    EXPECT_EQ(lastMessage(), "Cannot Delete: This is a default account. You cannot delete it.");
    EXPECT_EQ(f.AccCodeTxt->text(), "Cash Vendor");
}

// Finds an account of another type while an addition is half typed, answering the question first
// with No and then with Yes.
TEST_F(PartyFormsTest, FindFromTheSupplierFormListsSuppliersAndMovesToTheChosenOne)
{
    const int importers = db.addSubType(210, "Importers");
    const qint64 code = db.addAccount(importers, "Zeta Imports");
    ModifySuppliers f(*parent);
    f.AddBttn3_Click();
    type(f.AccCodeTxt, "Half Typed");
    // The hand-back asks before it drops the pending addition; No keeps it as typed.
    answerFinderWith(code);
    svc.queueAnswer(ui::Button::No);
    f.FindBttn_Click();
    EXPECT_EQ(svc.lastMessage().text, "Discard the changes?");
    EXPECT_EQ(svc.lastMessage().buttons, ui::Buttons::YesNoDefaultNo);
    EXPECT_TRUE(f.L3AddMode);
    EXPECT_EQ(f.AccCodeTxt->text(), "Half Typed");
    // After No the form has not moved, not even to the type of the account found.
    EXPECT_NE(selected(f.L2List), "Importers");
    // Yes drops it and shows the account found.
    answerFinderWith(code);
    svc.queueAnswer(ui::Button::Yes);
    f.FindBttn_Click();
    EXPECT_EQ(finderType, 210);
    // Two rows, "Cash Vendor" and "Zeta Imports": the finder covers the whole main type 210, not
    // just the type shown in the form.
    EXPECT_EQ(finderRows, 2);
    EXPECT_FALSE(f.L3AddMode);
    EXPECT_EQ(count("SELECT COUNT(*) FROM AccLevel3 WHERE AccName = 'Half Typed'"), 0);
    EXPECT_EQ(selected(f.L2List), "Importers");
    EXPECT_EQ(selected(f.L3List), "Zeta Imports");
    // Dropping the addition must also release what it locked; otherwise the account found would be
    // shown beside disabled lists.
    EXPECT_TRUE(f.L2Frame->isEnabled());
    EXPECT_TRUE(f.L3List->isEnabled());
}

// ---- banks -------------------------------------------------------------------------------

TEST_F(PartyFormsTest, ABankAccountIsNamedFromTheBankAndTheAccountNumber)
{
    ModifyBanks f(*parent);
    showActive(f);
    // There is no bank type yet, so there is nothing an account could be added to, and the
    // shortcut that follows must be ignored.
    EXPECT_FALSE(f.L3Frame->isEnabled());
    QTest::keyClick(f.L2List, Qt::Key_N, Qt::ControlModifier);
    EXPECT_FALSE(f.L3AddMode);

    f.AddBttn2_Click();
    EXPECT_EQ(f.SubCode->text(), "11001");
    type(f.SubCatCodeTxt, "Current Accounts");
    f.SaveBttn2_Click();
    ASSERT_TRUE(f.L3Frame->isEnabled());

    // The same shortcut that did nothing above starts an addition now that a type exists.
    QTest::keyClick(f.L3List, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(f.AccCode->text(), "11001001");
    // The account's name is read-only on this form and put together from other boxes, so the focus
    // goes to the bank's name. Box 13 holds that here, while on the customer and supplier forms it
    // holds the credit days.
    EXPECT_EQ(QApplication::focusWidget(), f.AccBox[13]);
    EXPECT_TRUE(f.AccCodeTxt->isReadOnly());
    f.SaveBttn3_Click();
    EXPECT_EQ(lastMessage(), "Cannot Save: Enter bank name to save.");

    type(f.AccBox[13], "ABC");
    EXPECT_EQ(f.AccCodeTxt->text(), "ABC");
    type(f.AccBox[4], "123");
    // With a number in box 4 the name becomes the bank followed by the number in brackets; without
    // one it is the bank alone.
    EXPECT_EQ(f.AccCodeTxt->text(), "ABC (Acc No. 123)");
    auto* number = static_cast<QLineEdit*>(f.AccBox[4]);
    number->clear();
    // `clear()` sends no key event, so a key that changes no text is pressed before the composed
    // name is checked.
    QTest::keyClick(number, Qt::Key_End);
    EXPECT_EQ(f.AccCodeTxt->text(), "ABC");
    type(number, "12-3/ A");
    EXPECT_EQ(f.AccCodeTxt->text(), "ABC (Acc No. 12-3/ A)"); // no key filter on this form
    number->clear();
    type(number, "123");
    type(f.AccBox[2], "Main Branch");
    // Ctrl+S is pressed inside a box, so the shortcut has to work wherever the focus is within the
    // panel.
    QTest::keyClick(f.AccBox[2], Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(f.L3AddMode) << lastMessage().toStdString();

    const auto r = db.conn().select("SELECT AccName, Website, AccountNo, Branch, CreditLimit, CreditTerms, EmpID, "
                                    "SectorID, Level1ID FROM AccLevel3 WHERE AccCode = 11001001");
    ASSERT_EQ(r.rows.size(), 1u);
    // The bank's name is stored in the Website column and the composed name in AccName. The credit
    // columns and the manager are 0 and the sector is 1, as the bank form has no boxes filled for
    // them.
    const QStringList expected{"ABC (Acc No. 123)", "ABC", "123", "Main Branch", "0", "0", "0", "1", "110"};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(r.rows[0][std::size_t(i)].toString(), expected[i]) << r.columns[i].toStdString();
}

// Edits the remarks of an account whose name does not follow the composed pattern, then works
// through the deletion messages until no bank is left.
TEST_F(PartyFormsTest, EditingABankAccountKeepsItsNameUntilTheBankOrNumberIsTyped)
{
    const int current = db.addSubType(110, "Current Accounts");
    const qint64 code = db.addAccount(current, "Typed Elsewhere");
    // Values the form does not let this test edit: the manager and sector are reset by the save,
    // the tax number and credit days are kept.
    db.conn().execute("UPDATE AccLevel3 SET EmpID = 2, SectorID = 3, NTN = 'n-1', CreditTerms = 5 WHERE AccCode = ?", {code});
    ModifyBanks f(*parent);
    EXPECT_EQ(f.AccCodeTxt->text(), "Typed Elsewhere");
    // An edit outside the bank and number boxes must not compose the name again, or "Typed
    // Elsewhere" would be lost.
    type(f.AccBox[14], "note");
    f.SaveBttn3_Click();
    const auto r = db.conn().select("SELECT AccName, EmpID, SectorID, NTN, CreditTerms, Remarks FROM AccLevel3 WHERE "
                                    "AccCode = ?",
                                    {code});
    EXPECT_EQ(r.rows.at(0).at(0).toString(), "Typed Elsewhere");
    EXPECT_EQ(r.rows.at(0).at(1).toLongLong(), 0);
    EXPECT_EQ(r.rows.at(0).at(2).toLongLong(), 1);
    EXPECT_EQ(r.rows.at(0).at(3).toString(), "n-1");
    // On this form box 13 shows the bank's name, not the credit days, so the stored 5 must come
    // through the save unchanged.
    EXPECT_EQ(r.rows.at(0).at(4).toLongLong(), 5);
    EXPECT_EQ(r.rows.at(0).at(5).toString(), "note");

    // The type still has its bank, so the refusal comes before any question and no answer is
    // needed.
    f.DelBttn2_Click();
    EXPECT_EQ(lastMessage(), "Cannot Delete: There have been banks present in this sub account type. Delete them before "
                             "deleting it.");
    svc.queueAnswer(ui::Button::Yes);
    f.DelBttn3_Click();
    EXPECT_EQ(svc.lastMessage().text, "Are you sure, you want to delete this selected bank, Typed Elsewhere?");
    // The deletion above took the last bank, so a second one finds nothing and asks nothing.
    f.DelBttn3_Click();
    EXPECT_EQ(lastMessage(), "No Bank Found: There is no bank to be deleted.");
    f.SaveBttn3_Click();
    EXPECT_EQ(lastMessage(), "Cannot Save: Click on Add Button before adding bank.");
}

// ---- shared ------------------------------------------------------------------------------

struct PartyCase {
    // Labels the failures of the shared tests with the form being run.
    const char* name;
    // The three-digit main type that begins the form's codes: 120 leads to types 12001 to 12099,
    // and type 12001 to accounts 12001001 to 12001999.
    int mainType;
    // Builds the form and hands it over as a `PartyForm`, so the shared tests can use it without
    // knowing which one it is. The caller owns it.
    std::function<std::unique_ptr<PartyForm>(shell::Parent&)> open;
    // The refusal for types and, below, the one for accounts, both without the leading "Cannot
    // Save: ".
    const char* typeMaximum;
    const char* accountMaximum;
};

// A new party form joins the shared tests by an entry here, and `nameNewAccount` must know how its
// accounts are named.
const PartyCase PartyCases[] = {
    {"customers", 120, [](shell::Parent& p) { return std::unique_ptr<PartyForm>(new ModifyCustomers(p)); },
     "You have added maximum number of sub account types in customers.",
     "You have added maximum number of customers in the selected sub account type."},
    {"suppliers", 210, [](shell::Parent& p) { return std::unique_ptr<PartyForm>(new ModifySuppliers(p)); },
     "You have added maximum number of sub account types in suppliers.",
     "You have added maximum number of suppliers in the selected sub account type."},
    {"banks", 110, [](shell::Parent& p) { return std::unique_ptr<PartyForm>(new ModifyBanks(p)); },
     "You have added maximum number of sub account types in banks.",
     "You have added maximum number of banks in the selected sub account type."},
};

// The name of a new account as the user gives it: typed, or on the bank form composed from
// the bank's name.
void nameNewAccount(PartyForm& f, const QString& name)
{
    // Keys typed into the read-only name box of the bank form would be lost. With no account
    // number given, the composed name equals the bank's name, so all forms end up with the same
    // text.
    if (auto* banks = qobject_cast<ModifyBanks*>(&f))
        type(banks->AccBox[13], name);
    else
        type(f.AccCodeTxt, name);
}

// Runs each form from an empty main type to its first codes, then to the last type code and the
// last account code, where Add offers nothing and Save refuses.
TEST_F(PartyFormsTest, EachPartyFormProposesItsFirstCodesAndRefusesAtTheBounds)
{
    for (const PartyCase& c : PartyCases) {
        SCOPED_TRACE(c.name);
        const QString main = QString::number(c.mainType);
        // Clears the main type whatever it held, accounts as well as types, so that the first
        // codes are known.
        db.conn().execute("DELETE FROM AccLevel3 WHERE Level1ID = ?", {c.mainType});
        db.conn().execute("DELETE FROM AccLevel2 WHERE TypeID = ?", {c.mainType});
        svc.clearRecords();
        auto f = c.open(*parent);
        showActive(*f);

        // No type yet: the account panel is off and its keys do nothing.
        EXPECT_FALSE(f->L3Frame->isEnabled());
        EXPECT_TRUE(f->SCFrame->isHidden());
        for (const auto& key : {std::pair{Qt::Key_N, Qt::ControlModifier}, std::pair{Qt::Key_S, Qt::ControlModifier},
                                std::pair{Qt::Key_Escape, Qt::NoModifier}})
            QTest::keyClick(f->L2List, key.first, key.second);
        EXPECT_FALSE(f->L3AddMode);
        EXPECT_TRUE(svc.messages().isEmpty());

        f->AddBttn2_Click();
        // 120 gives 12001 for the first type, and below it 12001001 for the first account.
        EXPECT_EQ(f->SubCode->text(), main + "01");
        type(f->SubCatCodeTxt, "First");
        f->SaveBttn2_Click();
        f->AddBttn3_Click();
        EXPECT_EQ(f->AccCode->text(), main + "01001");
        nameNewAccount(*f, "One");
        f->SaveBttn3_Click();
        EXPECT_EQ(count("SELECT COUNT(*) FROM AccLevel3 WHERE AccCode = ? AND Level1ID = ?",
                        {(main + "01001").toLongLong(), c.mainType}),
                  1)
            << lastMessage().toStdString();

        // The last type code taken: Add proposes none and Save refuses.
        const qint64 lastType = c.mainType * 100 + 99;
        db.conn().execute("INSERT INTO AccLevel2 (Level2ID, L2AccName, TypeID) VALUES (?, 'Last', ?)",
                          {lastType, c.mainType});
        f->AddBttn2_Click();
        EXPECT_EQ(f->SubCode->text(), "");
        type(f->SubCatCodeTxt, "Too Many");
        f->SaveBttn2_Click();
        EXPECT_EQ(lastMessage(), QStringLiteral("Cannot Save: ") + QString::fromUtf8(c.typeMaximum));
        EXPECT_EQ(QApplication::focusWidget(), f->SubCatCodeTxt);
        f->CancelBttn2_Click();
        // "First" and "Last"; the refused type was not stored.
        EXPECT_EQ(count("SELECT COUNT(*) FROM AccLevel2 WHERE TypeID = ?", {c.mainType}), 2);

        // The last account code of a type taken: the same for accounts.
        db.conn().execute("INSERT INTO AccLevel3 (AccCode, AccName, Level1ID, Level2ID) VALUES (?, 'Full', ?, ?)",
                          {lastType * 1000 + 999, c.mainType, lastType});
        clickRow(f->L2List, "Last");
        f->AddBttn3_Click();
        // Add starts an addition even without a code to offer; the refusal comes at Save, and
        // Cancel is needed to leave.
        EXPECT_TRUE(f->L3AddMode);
        EXPECT_EQ(f->AccCode->text(), "");
        nameNewAccount(*f, "Too Many");
        f->SaveBttn3_Click();
        EXPECT_EQ(lastMessage(), QStringLiteral("Cannot Save: ") + QString::fromUtf8(c.accountMaximum));
        EXPECT_EQ(QApplication::focusWidget(), f->AccCodeTxt);
        EXPECT_TRUE(f->L3AddMode);
        f->CancelBttn3_Click();
        EXPECT_EQ(f->AccCodeTxt->text(), "Full");
        EXPECT_EQ(count("SELECT COUNT(*) FROM AccLevel3 WHERE Level2ID = ?", {lastType}), 1);
    }
}

// For each form, adds a second type with one account, lets the finder return that account, and
// checks that both lists and both code boxes move to it.
TEST_F(PartyFormsTest, FindFromEachPartyFormListsItsOwnAccountsAndMovesToTheChosenOne)
{
    for (const PartyCase& c : PartyCases) {
        SCOPED_TRACE(c.name);
        const int second = db.addSubType(c.mainType, "Second Type");
        const qint64 code = db.addAccount(second, "Chosen Party");
        auto f = c.open(*parent);
        // The finder opens inside the click below, so its answer is prepared first.
        answerFinderWith(code);
        f->FindBttn_Click();
        EXPECT_EQ(finderType, c.mainType);
        // Counted from the database, because the number of accounts differs between the main
        // types.
        EXPECT_EQ(finderRows, count("SELECT COUNT(*) FROM AccLevel3 WHERE Level1ID = ?", {c.mainType}));
        EXPECT_EQ(selected(f->L2List), "Second Type");
        EXPECT_EQ(f->SubCode->text(), QString::number(second));
        EXPECT_EQ(selected(f->L3List), "Chosen Party");
        EXPECT_EQ(f->AccCode->text(), QString::number(code));
    }
}


// Opens each form by name, closes it at once and checks the timer.
TEST_F(PartyFormsTest, EveryPartyFormRearmsTheAccountListReloadWhenItCloses)
{
    for (const char* name : {"ModifyCustomers", "ModifySuppliers", "ModifyBanks"}) {
        SCOPED_TRACE(name);
        // Disarmed first, so that an armed timer afterwards can only come from this opening and
        // closing.
        parent->AccTimer.disarm();
        QString title;
        svc.setModalHandler([&](QDialog& dialog) {
            title = dialog.windowTitle();
            dialog.reject();
            return int(QDialog::Rejected);
        });
        parent->windows().openModal(QString::fromUtf8(name));
        // An empty title would mean that no window was opened, and the timer check would then say
        // nothing about the form.
        EXPECT_FALSE(title.isEmpty());
        EXPECT_TRUE(parent->AccTimer.isArmed());
    }
}

// Prints twice from the supplier form and compares the text of the first preview page.
TEST_F(PartyFormsTest, TheSubTypeChartPrintsOnlyTheShownType)
{
    db.addSubType(210, "Importers");
    QString page;
    svc.setModalHandler([&](QDialog& dialog) {
        // Other windows are let through without touching `page`; a second print overwrites the
        // text of the first.
        if (auto* preview = qobject_cast<report::PreviewDialog*>(&dialog))
            page = preview->document().pageText(0);
        return int(QDialog::Accepted);
    });
    ModifySuppliers f(*parent);
    clickRow(f.L2List, "Importers");
    // Button 2 prints the type selected in the list, so 21001 must not appear.
    f.PrintBttn[2]->click();
    EXPECT_TRUE(page.contains("21002 | Importers"));
    EXPECT_FALSE(page.contains("21001"));
    // Button 1 prints all types in code order, each followed by its accounts. "Importers" has
    // none, so it stands alone.
    f.PrintBttn[1]->click();
    EXPECT_TRUE(page.contains("21001 | General Suppliers\n21001001 | Cash Vendor\n21002 | Importers"));
}

} // namespace

// ---- pick lists chosen by mouse and by keyboard -----------------------------------------

namespace {

// Opens the pop-up of `list` by a click on its arrow, then clicks the entry at `row`.
void mousePick(QComboBox* list, int row)
{
    // Six pixels in from the right edge lands on the arrow. These lists can be typed in, so a
    // click on the text would place the cursor instead of opening the pop-up.
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(list->width() - 6, list->height() / 2));
    QAbstractItemView* view = list->view();
    // A failure here leaves this helper but not the calling test, which goes on to its own checks.
    ASSERT_TRUE(view->isVisible()) << list->objectName().toStdString();
    const QModelIndex at = view->model()->index(row, list->modelColumn(), view->rootIndex());
    // An entry scrolled out of view has its rectangle outside the viewport, and a click there
    // would miss it.
    view->scrollTo(at);
    const QPoint spot = view->visualRect(at).center();
    // The pop-up takes a release only once the pointer has moved in it, as a hand does.
    QTest::mouseMove(view->viewport(), spot - QPoint(0, 1));
    QTest::mouseMove(view->viewport(), spot);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, spot);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, spot);
    QApplication::processEvents();
}

// Alt+Down opens the pop-up; arrows walk to `row`; Enter takes it.
void keyboardPick(QComboBox* list, int row)
{
    // Taking the focus makes the form read the list again, so that is left to finish before the
    // pop-up opens.
    list->setFocus();
    QApplication::processEvents();
    QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView* view = list->view();
    ASSERT_TRUE(view->isVisible()) << list->objectName().toStdString();
    // The pop-up opens on the current entry. Home moves to the first one, so `row` counts from the
    // top: row 2 is Home and then Down twice.
    QTest::keyClick(view, Qt::Key_Home);
    for (int i = 0; i < row; ++i)
        QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Return);
    QApplication::processEvents();
}

} // namespace

// Picks the second of two equal names in each list, by mouse and then by keyboard. A form that
// looked the text up again would find the first one and store the wrong id.
TEST_F(PartyFormsTest, APickedEntryIsKeptAndStoredByItsIdAmongEqualNames)
{
    // Two of each name: the second one of each is chosen and must be the one stored.
    db.conn().execute("INSERT INTO Regions1 (Region1ID, Region1Name) VALUES (20, 'North'), (21, 'North')");
    // Region 21 has two sub-regions called 'Hills' and region 20 has one, so the number of entries
    // tells which 'North' was taken.
    db.conn().execute("INSERT INTO Regions2 (Region2ID, Region2Name, Region1ID) VALUES "
                      "(30, 'Hills', 21), (31, 'Hills', 21), (32, 'Hills', 20)");
    db.conn().execute("INSERT INTO bizsectors (SectorID, SectorName) VALUES (40, 'Pharma'), (41, 'Pharma')");
    db.conn().execute("INSERT INTO Employees (EmpID, EmpName) VALUES (50, 'Ali'), (51, 'Ali')");
    struct Way {
        const char* name;
        std::function<void(QComboBox*, int)> pick;
    };
    const std::vector<Way> ways{{"mouse", mousePick}, {"Alt+Down", keyboardPick}};
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // Frees the code used by the previous pass, so that the new customer gets 12001002 again.
        db.conn().execute("DELETE FROM AccLevel3 WHERE AccCode = 12001002");
        ModifyCustomers f(*parent);
        showActive(f);
        f.AddBttn3_Click();
        type(f.AccCodeTxt, "Hill Stores");
        // Entries are sorted by name: "General", "North"(20), "North"(21).
        way.pick(f.RegionList1, 2);
        EXPECT_EQ(f.RegionList1->currentText(), "North");
        // The text is the same for 20 and 21; the id kept with the entry is what tells them apart.
        EXPECT_EQ(f.RegionList1->currentData().toLongLong(), 21);
        EXPECT_EQ(entries(f.RegionList2), (QStringList{"Hills", "Hills"}));
        way.pick(f.RegionList2, 1);
        way.pick(f.SectorList, 2); // "General", "Pharma"(40), "Pharma"(41)
        way.pick(f.EmpList, 1);    // "Ali"(50), "Ali"(51), ...
        for (QComboBox* list : {f.RegionList1, f.RegionList2, f.SectorList, f.EmpList})
            EXPECT_FALSE(list->currentText().isEmpty()) << list->objectName().toStdString();
        // Each list read again on focus keeps the entry chosen.
        for (QComboBox* list : {f.SectorList, f.RegionList1, f.EmpList, f.RegionList2}) {
            // Each list is refilled here. Finding the former entry by its text would fall back to
            // the first of the equal names.
            QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
            QApplication::sendEvent(list, &in);
        }
        f.SaveBttn3_Click();
        EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        const auto r = db.conn().select(
            "SELECT Region1ID, Region2ID, SectorID, EmpID FROM AccLevel3 WHERE AccCode = 12001002");
        ASSERT_EQ(r.rows.size(), 1u);
        // The ids are those of the second entry in each list: 21, 31, 41 and 51.
        EXPECT_EQ(r.rows[0][0].toLongLong(), 21);
        EXPECT_EQ(r.rows[0][1].toLongLong(), 31);
        EXPECT_EQ(r.rows[0][2].toLongLong(), 41);
        EXPECT_EQ(r.rows[0][3].toLongLong(), 51);
        // Shown again, the customer's own entries are the current ones.
        f.CancelBttn3_Click();
        // Compared by id, since the text "Ali" would also match employee 50.
        EXPECT_EQ(f.EmpList->currentData().toLongLong(), 51);
        EXPECT_EQ(f.RegionList2->currentData().toLongLong(), 31);
        svc.clearRecords();
    }
}

// Opens three of the lists in turn during an addition and presses Esc in each, checking that the
// pop-up closes and the addition goes on.
TEST_F(PartyFormsTest, EscOnAnOpenListClosesOnlyTheList)
{
    ModifyCustomers f(*parent);
    showActive(f);
    f.AddBttn3_Click();
    type(f.AccCodeTxt, "Northern Stores");
    for (QComboBox* list : {f.RegionList1, f.SectorList, f.EmpList}) {
        SCOPED_TRACE(list->objectName().toStdString());
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(list->view()->isVisible());
        // The key goes to the pop-up's view, which has the keyboard while the list is open.
        QTest::keyClick(list->view(), Qt::Key_Escape);
        EXPECT_FALSE(list->view()->isVisible());
        EXPECT_TRUE(f.isVisible());
        // Esc is also the form's Cancel. If it reached the form from here, the typed customer
        // would be gone.
        EXPECT_TRUE(f.L3AddMode);
        EXPECT_EQ(f.AccCodeTxt->text(), "Northern Stores");
        EXPECT_FALSE(list->currentText().isEmpty());
    }
    // With no list open, Esc is the form's Cancel, as before.
    QTest::keyClick(f.AccCodeTxt, Qt::Key_Escape);
    EXPECT_FALSE(f.L3AddMode);
}

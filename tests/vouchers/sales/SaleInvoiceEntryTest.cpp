// Entering a sale invoice: the checks before saving as the user meets them, the credit
// question, the walk-in customer, the grid's guards and limits, the amount boxes, and a
// save that fails half-way.

#include "SaleInvoiceFixture.h"

#include "fixtures/TabWalk.h"

#include <QHeaderView>

#include <functional>

namespace {

using namespace vouchers;
using text::Money;

// Opens a fresh invoice form for each test, with the window active so that typed keys and focus
// changes reach it. Tests type as a user would and compare the boxes, the messages and the stored
// rows.
class SaleInvoiceEntry : public SaleInvoiceTest {
protected:
    void SetUp() override
    {
        SaleInvoiceTest::SetUp();
        f = openForm();
        ASSERT_TRUE(f);
        activate();
    }
    EntryForm* f = nullptr;
};

// The table stores nothing new: each row fills in a valid invoice, breaks one field and expects
// exactly one message. After a refusal the entries must still be there and the save button on.
TEST_F(SaleInvoiceEntry, EveryCheckInOrderShowsItsTextAndWritesNothing)
{
    // Gives the duplicate row a serial number 5 to collide with. It is also the one invoice that
    // the count below expects after every refusal.
    db.addDocument(32, 5, QDate(2026, 8, 1));
    struct Case {
        const char* name;
        // The test passes itself in because the lambdas capture nothing and still need its typing
        // helper.
        std::function<void(SaleInvoiceEntry&, EntryForm*)> change;
        const char* message;
        bool focusesSerial;
    };
    // The amount of 1620.01 in the last row is the smallest step above the net total of 1620.00.
    const std::vector<Case> cases = {
        {"duplicate", [](SaleInvoiceEntry& t, EntryForm* f) { t.type(f->DocNo, "5"); },
         "This Serial No. already exists in Sale Invoices. Saving this would create duplicate values.", true},
        {"before the year", [](SaleInvoiceEntry&, EntryForm* f) { f->TrDate->setDate(QDate(2026, 6, 30)); },
         "Transaction date cannot be before starting date of financial year.", false},
        {"after the year", [](SaleInvoiceEntry&, EntryForm* f) { f->TrDate->setDate(QDate(2027, 7, 1)); },
         "Transaction date cannot be after ending date of financial year.", false},
        {"no serial", [](SaleInvoiceEntry& t, EntryForm* f) { t.type(f->DocNo, ""); f->DocNo->clear(); },
         "Serial number must be a numeric figure.", false},
        {"income account", [](SaleInvoiceEntry& t, EntryForm* f) { t.type(f->IncomeCode, "99999999"); },
         "Select a correct income account.", false},
        {"customer", [](SaleInvoiceEntry& t, EntryForm* f) { t.type(f->PartyCodeTxt, "12009999"); },
         "Select a correct customer. You may select Account Code '12001001' for a Walk-in (Cash) Customer.", false},
        {"location", [](SaleInvoiceEntry&, EntryForm* f) { f->LocationList->setEditText("Back Yard"); },
         "Select a correct location of inventory.", false},
        {"employee", [](SaleInvoiceEntry&, EntryForm* f) { f->EmpList->setEditText("Nobody"); },
         "Select a correct employee or leave it blank if you do not want to save an employee reference.", false},
        {"credit days", [](SaleInvoiceEntry& t, EntryForm* f) { t.type(f->Terms, "thirty"); },
         "Credit days must be a numeric figure.", false},
        {"received", [](SaleInvoiceEntry& t, EntryForm* f) { t.type(f->Received, "1620.01"); },
         "Amount received cannot be greater then the total receivable.", false},
    };
    for (const Case& c : cases) {
        f->AddBttn->click(); // refused while adding; the form stays
        fixtures::agreeToDiscard(svc, f);
        f->CancelBttn->click();
        // Throws away the messages caused by the Add click and the discarding, so that the count
        // of one below is about the save.
        svc.clearRecords();
        enterWorkedInvoice(f);
        c.change(*this, f);
        // Moves the focus away first. If the serial box has it after the click, the refusal put it
        // there, as is expected for the duplicate number and for no other row.
        f->Desc->setFocus();
        f->SaveBttn->click();
        ASSERT_EQ(svc.messages().size(), 1) << c.name;
        EXPECT_EQ(svc.lastMessage().title, "Cannot Save") << c.name;
        EXPECT_EQ(svc.lastMessage().text, c.message) << c.name;
        EXPECT_EQ(QApplication::focusWidget() == f->DocNo, c.focusesSerial) << c.name;
        EXPECT_EQ(invoices(), 1) << c.name;
        EXPECT_TRUE(f->SaveBttn->isEnabled()) << c.name;
        EXPECT_EQ(cell(f, 0, ItemCodeCol), "SOAP01") << c.name; // entries kept
    }
}

// The balance would become 9,500 + 620 = 10,120, which is 120 over the limit. No must write
// nothing and keep the entries, and Yes must save the same invoice without typing it again.
TEST_F(SaleInvoiceEntry, CreditLimitQuestion)
{
    // The customer owes 9,500 this year; the limit is 10,000; this invoice leaves 620 open.
    const qint64 old = db.addDocument(32, 90, QDate(2026, 8, 1));
    // Debit and credit are of equal size, so the earlier document balances like a real one.
    db.addDebit(old, customer, *Money::parse(u"9500"));
    db.addCredit(old, 40001001, *Money::parse(u"9500"));
    fixtures::agreeToDiscard(svc, f);
    // Starts the form again now that the debt is stored, so the invoice is entered against the new
    // balance.
    f->CancelBttn->click();
    enterWorkedInvoice(f);
    svc.queueAnswer(ui::Button::No);
    f->SaveBttn->click();
    EXPECT_EQ(svc.lastMessage().title, "Credit Limit Increase");
    EXPECT_EQ(svc.lastMessage().text,
              "This will increase the balance of party from assigned credit limit. Do you want to continue?");
    // This is the earlier document, so the refused invoice was not written.
    EXPECT_EQ(invoices(), 1);
    EXPECT_EQ(f->NetTotal->text(), "1620.00");
    svc.queueAnswer(ui::Button::Yes);
    f->SaveBttn->click();
    EXPECT_EQ(invoices(), 2);
    EXPECT_TRUE(f->AddMode);
}

// The cash customer cannot owe anything: the amount received follows the total, and the name is
// free to type because the account stands for many people.
TEST_F(SaleInvoiceEntry, WalkInCustomerPaysInFull)
{
    type(f->PartyCodeTxt, QStringLiteral("12001001"));
    EXPECT_EQ(f->PartyNameTxt->text(), "Walk-in Customer");
    EXPECT_FALSE(f->PartyNameTxt->isReadOnly());
    type(f->PartyNameTxt, QStringLiteral("Mr. Khan"));
    ASSERT_TRUE(typeCell(f, 0, ItemCodeCol, QStringLiteral("SOAP01")));
    ASSERT_TRUE(typeCell(f, 0, CrtnCol, QStringLiteral("2")));
    // 2 cartons at 480 are 960.00, and less 5 percent that is 912.00, filled in as received
    // without any typing.
    EXPECT_EQ(f->Received->text(), "912.00");
    type(f->Received, QStringLiteral("50"));
    // The typed 50 does not hold. The box returns to the full amount and the balance stays at
    // zero.
    EXPECT_EQ(f->Received->text(), "912.00");
    EXPECT_EQ(f->Balance->text(), "0.00");
    f->SaveBttn->click();
    EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    // The typed name is what gets stored, not the account's own name.
    EXPECT_EQ(db.conn().scalar("SELECT text1 FROM Transactions WHERE TranType = 32 AND DocNo = 1"), "Mr. Khan");
    EXPECT_EQ(count("SELECT Balance FROM Transactions WHERE TranType = 32 AND DocNo = 1"), 0);
    // Another customer's name is not typed over.
    type(f->PartyCodeTxt, QString::number(customer));
    EXPECT_TRUE(f->PartyNameTxt->isReadOnly());
}

// Lets the save fail at its aging row, then checks that neither the database nor the form shows a
// trace of the attempt and that the same form can be saved once the cause is gone.
TEST_F(SaleInvoiceEntry, ASaveFailingHalfWayLeavesNoRowAndTheFormAsItWas)
{
    // ABORT undoes the failing insert alone, so any rows the save wrote earlier have to be rolled
    // back by the save itself.
    db.conn().execute("CREATE TRIGGER NoAging BEFORE INSERT ON AgingDr BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    enterWorkedInvoice(f);
    // Counted just before the click. Comparing with these numbers, and not with zero, allows for
    // rows the fixture may have put there.
    const qint64 lines = count("SELECT COUNT(*) FROM StockFlow");
    const qint64 ledger = count("SELECT COUNT(*) FROM SubTransactions");
    f->SaveBttn->click();
    EXPECT_EQ(svc.lastMessage().title, "Cannot Save");
    EXPECT_TRUE(svc.lastMessage().text.contains("disk full")) << svc.lastMessage().text.toStdString();
    EXPECT_EQ(invoices(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM StockFlow"), lines);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SubTransactions"), ledger);
    for (QPushButton* b : {f->AddBttn, f->SaveBttn, f->CancelBttn, f->DelBttn, f->RetBttn})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(f->Grid->isEnabled());
    EXPECT_TRUE(f->AddMode);
    // The serial number was not used up by the failed attempt, so the retry saves under the same
    // one.
    EXPECT_EQ(f->DocNo->text(), "1");
    EXPECT_EQ(f->PartyNameTxt->text(), "Retail Mart");
    // Three and two thirds at fifteen significant digits. Had the failed save rounded the cell,
    // the retry would work from a different quantity.
    EXPECT_EQ(cell(f, 0, QuantityCol), "3.66666666666667"); // kept unrounded, shown at "0.00"
    EXPECT_EQ(f->Balance->text(), "620.00");

    db.conn().execute("DROP TRIGGER NoAging");
    f->SaveBttn->click();
    EXPECT_EQ(invoices(), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM AgingDr WHERE TranNo = (SELECT TranNo FROM Transactions WHERE TranType = 32)"),
              1);
}

// The guards act when an edit is about to start, so the tests press F2 and look for an editor.
// What differs is the response: a message for a missing item or a set discount rate, silence for a
// computed cell.
TEST_F(SaleInvoiceEntry, GridGuardsRefuseBeforeEditing)
{
    // A row without an item: each editable cell names what is missing; no editor opens.
    f->Grid->setFocus();
    f->Grid->setCurrentIndex(f->Lines->index(0, CrtnCol));
    QTest::keyClick(f->Grid, Qt::Key_F2);
    EXPECT_EQ(cellEditor(f), nullptr);
    EXPECT_EQ(lastMessage(), "Select Inventory Item: Select inventory item before entering carton quantity. If you "
                             "want to enter a service, then give 'Service' in Item Code Column.");
    svc.clearRecords();
    // Computed cells never open, silently.
    ASSERT_TRUE(typeCell(f, 0, ItemCodeCol, QStringLiteral("SOAP01")));
    // The item is in place by now, so a refusal here comes from the column and not from the blank
    // row.
    for (int column : {QuantityCol, UnitCol, GrossAmtCol, ItemValueCol, SchemeQtyCol, FocCol, PackPcsCol}) {
        f->Grid->setCurrentIndex(f->Lines->index(0, column));
        QTest::keyClick(f->Grid, Qt::Key_F2);
        EXPECT_EQ(cellEditor(f), nullptr) << column;
    }
    EXPECT_TRUE(svc.messages().isEmpty());
    // The discount amount waits until the rate is cleared, then stays.
    f->Grid->setCurrentIndex(f->Lines->index(0, DiscAmtCol));
    QTest::keyClick(f->Grid, Qt::Key_F2);
    EXPECT_EQ(svc.lastMessage().title, "Discount Error");
    EXPECT_EQ(cellEditor(f), nullptr);
    // The item brings its own discount rate, and while that stands the amount is derived from it.
    // With the rate emptied the typed 30 becomes the user's figure, and doubling the cartons
    // leaves it alone: 2 x 480 - 30 = 930.00.
    ASSERT_TRUE(typeCell(f, 0, CrtnCol, QStringLiteral("1")));
    ASSERT_TRUE(typeCell(f, 0, DiscRateCol, QString()));
    ASSERT_TRUE(typeCell(f, 0, DiscAmtCol, QStringLiteral("30")));
    ASSERT_TRUE(typeCell(f, 0, CrtnCol, QStringLiteral("2")));
    EXPECT_EQ(cell(f, 0, DiscAmtCol), "30");
    EXPECT_EQ(f->TExc->text(), "930.00");
}

// A refused value must undo itself completely, including the columns computed from it, so the
// whole row is compared and not just the cell that was typed in.
TEST_F(SaleInvoiceEntry, RefusedValuesKeepTheLineAsItWas)
{
    // The star matches the rest of the code, in either case of letters, and the cell takes the
    // full code of the item found.
    ASSERT_TRUE(typeCell(f, 0, ItemCodeCol, QStringLiteral("so*")));
    EXPECT_EQ(cell(f, 0, ItemCodeCol), "SOAP01");
    ASSERT_TRUE(typeCell(f, 0, CrtnCol, QStringLiteral("2")));
    // Taken after the cartons are in, so the row already has computed amounts that a half-applied
    // value would disturb.
    const EntryLine before = f->Lines->line(0);
    struct Case {
        int column;
        const char* text;
    };
    // 100000000 and 100.01 lie one step above what is accepted further down. The others are text
    // where a number belongs, an unknown code, and an emptied code on a row that has an item.
    for (const Case& c : {Case{CrtnCol, "100000000"}, Case{CrtnPcsCol, "12x"}, Case{RateCol, "abc"},
                          Case{DiscRateCol, "100.01"}, Case{ItemCodeCol, "NOPE"}, Case{ItemCodeCol, ""}}) {
        EXPECT_FALSE(typeCell(f, 0, c.column, QString::fromLatin1(c.text))) << c.text;
        EXPECT_EQ(f->Lines->line(0).cell, before.cell) << c.text;
    }
    EXPECT_EQ(f->TExc->text(), "912.00");
    // The limits themselves pass.
    EXPECT_TRUE(typeCell(f, 0, DiscRateCol, QStringLiteral("100")));
    EXPECT_TRUE(typeCell(f, 0, CrtnCol, QStringLiteral("99999999")));
    // 99,999,999 x 480 = 47,999,999,520. The gross amount is taken before the discount, so the 100
    // percent rate does not bring it to zero.
    EXPECT_EQ(cell(f, 0, GrossAmtCol), "47999999520.00");
    // A code that matches nothing leaves a blank row blank.
    EXPECT_FALSE(typeCell(f, 1, ItemCodeCol, QStringLiteral("S'OAP")));
    EXPECT_TRUE(f->Lines->line(1).isBlank());
}

TEST_F(SaleInvoiceEntry, DeletingALineReTotals)
{
    ASSERT_TRUE(typeCell(f, 0, ItemCodeCol, QStringLiteral("SOAP01")));
    ASSERT_TRUE(typeCell(f, 0, CrtnCol, QStringLiteral("1")));
    ASSERT_TRUE(typeCell(f, 1, ItemCodeCol, QStringLiteral("SOAP01")));
    ASSERT_TRUE(typeCell(f, 1, CrtnCol, QStringLiteral("2")));
    // One carton is 456.00 and two are 912.00 after the 5 percent discount, together 1368.00.
    EXPECT_EQ(f->TExc->text(), "1368.00");
    f->Grid->selectRow(0);
    QTest::keyClick(f->Grid, Qt::Key_Delete);
    EXPECT_EQ(f->TExc->text(), "912.00");
    // The second line has moved up into the first row, so later rows do not keep their index after
    // a deletion.
    EXPECT_EQ(cell(f, 0, CrtnCol), "2");
}

// Two layers are at work: a filter drops unwanted keys as they are typed, and a check on leaving
// the box deals with text that got in some other way.
TEST_F(SaleInvoiceEntry, AmountBoxesTakeTheirKeys)
{
    struct Case {
        const char* box;
        const char* keys;
        const char* shown; // while still in the box
    };
    // A second decimal point is dropped in both amount boxes, but the minus sign stays in Carriage
    // alone. Received loses the slash and the letter. DocNo keeps digits and stops after eight of
    // them, so 1234567890 is cut to 12345678.
    for (const Case& c : {Case{"Carriage", "-5.5.0", "-5.50"}, Case{"Discount", "-5.5.0", "5.50"},
                          Case{"Received", "1/2a", "12"}, Case{"DocNo", "12ab-34567890", "12345678"}}) {
        auto* box = f->findChild<QLineEdit*>(QString::fromLatin1(c.box));
        ASSERT_TRUE(box) << c.box;
        type(box, QString::fromLatin1(c.keys));
        EXPECT_EQ(box->text(), c.shown) << c.box;
    }
    // Above 9,999,999 only Backspace works.
    type(f->Discount, QStringLiteral("99999999"));
    EXPECT_EQ(f->Discount->text(), "99999999");
    // Leaving the boxes formats them; a negative carriage shows in parentheses.
    type(f->Carriage, QStringLiteral("-5"));
    // The formatting happens when the focus leaves, so another box has to take it before the text
    // is compared.
    f->Desc->setFocus();
    EXPECT_EQ(f->Carriage->text(), " (5.00)");
    f->Carriage->setFocus();
    f->Carriage->setText(QStringLiteral("abc")); // pasted: the key filter never sees it
    EXPECT_EQ(f->Carriage->text(), "abc");
    f->Desc->setFocus();
    // Text that is not a number becomes zero and the user is told, so the totals never have to
    // work with it.
    EXPECT_EQ(f->Carriage->text(), "0.00");
    EXPECT_EQ(lastMessage(), "Numeric Carriage: Carriage must be a numeric figure.");
}

// One carton is worth 456.00, so a discount of 500 leaves -44.00. The figure keeps its sign as
// parentheses, while the words stop at zero.
TEST_F(SaleInvoiceEntry, NegativeNetTotalReadsAsZeroInWords)
{
    ASSERT_TRUE(typeCell(f, 0, ItemCodeCol, QStringLiteral("SOAP01")));
    ASSERT_TRUE(typeCell(f, 0, CrtnCol, QStringLiteral("1")));
    type(f->Discount, QStringLiteral("500"));
    EXPECT_EQ(f->NetTotal->text(), " (44.00)");
    EXPECT_EQ(f->AmtWords->text(), "Rupees zero and 00/100 only.");
    type(f->Discount, QStringLiteral("0"));
    // With the discount back at zero, 456.00 + 1000.50 = 1456.50, which also shows the fraction
    // written out of 100.
    type(f->Carriage, QStringLiteral("1000.5"));
    EXPECT_EQ(f->AmtWords->text(), "Rupees one thousand, four hundred fifty-six and 50/100 only.");
}

} // namespace

namespace {

using namespace vouchers;

TEST_F(SaleInvoiceTest, TabWalksTheHeaderInScreenOrderIntoTheGrid)
{
    auto* f = openForm();
    ASSERT_TRUE(f);
    activate();
    // The form opens with the customer's code ready for typing; the walk starts at the serial.
    EXPECT_EQ(QApplication::focusWidget(), f->PartyCodeTxt);
    f->DocNo->setFocus();
    QStringList walked;
    // Sixteen steps match the sixteen names expected below. Each pass notes the box first and then
    // presses Tab, so the serial box is the first entry and the key pressed on Desc leads to
    // nothing that is recorded.
    for (int i = 0; i < 16; ++i) {
        QWidget* w = QApplication::focusWidget();
        ASSERT_TRUE(w);
        // An editable list's own box stands for the list.
        if (w->parentWidget() && qobject_cast<QComboBox*>(w->parentWidget()))
            w = w->parentWidget();
        walked << w->objectName();
        // The key goes to the widget that really has the focus, not to the list that w may have
        // been changed to. The grid appears once in the result, so Tab leaves it and does not walk
        // its cells.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // The customer's name box is read-only (and skipped) unless the customer is the walk-in one.
    EXPECT_EQ(walked, QStringList({"DocNo", "TrDate", "D1", "D1Dt", "IncomeCode", "D2", "D2Dt", "PartyCodeTxt",
                                   "Terms", "PartyAddress", "PartyTel", "LocationList", "EmpList", "CancelOption",
                                   "Grid", "Desc"}));
}

} // namespace

namespace {

using namespace vouchers;

// The item list attaches to these: the code cell's editor, each text typed in it, leaving
// the code column, and putting a picked item into a row.
TEST_F(SaleInvoiceTest, CodeCellHooksAndTheItemPick)
{
    auto* f = openForm();
    ASSERT_TRUE(f);
    // The four hooks write into one list, so the comparison checks their order as well as their
    // arguments.
    QStringList seen;
    f->codeCellEntered = [&](int row) { seen << QStringLiteral("entered %1").arg(row); };
    f->codeEditorOpened = [&](QLineEdit*, int row) { seen << QStringLiteral("editor %1").arg(row); };
    f->codeCellTyped = [&](const QString& text) { seen << QStringLiteral("typed ") + text; };
    f->codeColumnLeft = [&] { seen << QStringLiteral("left"); };
    f->Grid->setFocus();
    f->Grid->setCurrentIndex(f->Lines->index(2, ItemCodeCol));
    QTest::keyClick(f->Grid, Qt::Key_F2);
    QLineEdit* editor = cellEditor(f);
    ASSERT_TRUE(editor);
    // Two keys give two calls, each with the whole text so far. Escape then drops the text without
    // putting it in the cell, so row 2 is still blank for the pick below.
    QTest::keyClicks(editor, QStringLiteral("so"));
    QTest::keyClick(editor, Qt::Key_Escape);
    f->Grid->setCurrentIndex(f->Lines->index(2, ItemNameCol));
    // Changing row while in the code column counts as leaving it, as leaving the column does.
    EXPECT_EQ(seen, QStringList({"left", "entered 2", "editor 2", "typed s", "typed so", "left"}));

    // The pick works without an editor and fills in the item's name and rate along with the code.
    // An unknown code returns false and leaves its row blank.
    EXPECT_TRUE(f->putItem(2, QStringLiteral("SOAP01")));
    EXPECT_EQ(cell(f, 2, ItemNameCol), "Soap Bar");
    EXPECT_EQ(cell(f, 2, RateCol), "480");
    EXPECT_FALSE(f->putItem(3, QStringLiteral("NOPE")));
    EXPECT_TRUE(f->Lines->line(3).isBlank());
}

} // namespace

namespace {

TEST_F(SaleInvoiceTest, TheWholeTabChainFollowsTheScreen)
{
    auto* f = openForm();
    ASSERT_TRUE(f);
    const fixtures::TabWalk walk = fixtures::walkTabChain(f);
    // An empty fault text means the walk met no fault. The description is printed on failure to
    // show the route taken.
    EXPECT_EQ(walk.faultText(), "") << walk.describe();
}

} // namespace

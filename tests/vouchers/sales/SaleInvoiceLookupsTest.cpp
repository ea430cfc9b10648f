// The sale invoice's lookups and panels driven by keyboard and mouse: the customer and the
// income account through the shared list, items through the grid's list, the balance, the
// stock panel, the order date and the master-form buttons.
#include "SaleInvoiceFixture.h"

#include "accounts/AccountWindows.h"
#include "inventory/InventoryWindows.h"
#include "vouchers/common/BalancePanels.h"
#include "vouchers/common/LookupList.h"

#include <QListView>
#include <QTableWidget>

using text::Money;

namespace {

// Drives the lists that pop up beside the boxes and the grid with real focus changes and key
// presses, because what they do depends on which widget has the focus. The set-up adds a second
// customer and item, a purchase, an earlier sale and an order, and the expected balances, prices
// and dates follow from these rows. One account list serves both the customer and the income box,
// and its target tells which; the item list works with the open cell editor and drives the stock
// panel. Keys are sent to the focused widget, so each test must first put the focus where a user
// would.
class SaleInvoiceLookups : public SaleInvoiceTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first: it creates the main window that the registrations
        // below need, as well as the soap item and the customer.
        SaleInvoiceTest::SetUp();
        accounts::registerAccountWindows(*parent);
        inventory::registerInventoryWindows(*parent);
        other = db.addAccount(12001, QStringLiteral("Corner Shop"));
        tea = db.addItem(QStringLiteral("TEA02"), QStringLiteral("Green Tea"), 12, Money::units(90), Money::units(100));
        fixtures::Document bill;
        bill.tranType = 22;
        bill.date = QDate(2026, 8, 1);
        // 20 cartons come in here and 2 go out with the sale below, which makes the 18.00 Ctn of
        // the stock panel.
        db.addStockIn(db.addDocument(bill), soap, 20, Money::units(400));
        // An earlier invoice: 2 cartons at 470, 1,250.00 left open.
        fixtures::Document invoice;
        invoice.tranType = 32;
        invoice.docNo = 1;
        invoice.date = QDate(2026, 9, 1);
        invoice.partyCode = 40001001;
        invoice.partyCode2 = customer;
        invoice.text1 = QStringLiteral("Retail Mart");
        const qint64 sale = db.addDocument(invoice);
        db.addStockOut(sale, soap, 2, Money::units(470));
        // This open debit is the customer's whole balance, 1250.00 Dr, until a test saves another
        // invoice.
        db.addDebit(sale, customer, Money::units(1250));
        fixtures::Document order;
        order.tranType = 93;
        order.partyCode2 = customer;
        order.d1 = QStringLiteral("PO-7");
        order.date = QDate(2026, 11, 3);
        db.addDocument(order);
        parent->CurrencySymbol = QStringLiteral("Rs.");
        // The base set-up has already fired this timer, so it is armed again to run once more now
        // that the tea exists.
        parent->InvTimer.arm();
        parent->InvTimer.fireNow();
        form = openForm();
        ASSERT_NE(form, nullptr);
        parent->activateWindow();
        // Without an active window there may be no focus widget, and the key helpers below would
        // have nothing to send to.
        ASSERT_TRUE(QTest::qWaitForWindowActive(parent.get()));
        svc.clearRecords();
    }

    QListView* partyList() const { return form->AccountLists->lookup().list; }
    QListView* itemList() const { return form->ItemList->lookup().list; }

    static QStringList rows(QListView* list)
    {
        QStringList out;
        for (int r = 0; r < list->model()->rowCount(); ++r)
            out << list->model()->index(r, 0).data().toString();
        return out;
    }

    void focus(QWidget* w)
    {
        // The Tab reason makes the box behave as if the user had tabbed into it, and the pending
        // events are run before the test goes on.
        w->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    // A key goes to the widget with the focus and is released over the one that has it then.
    void key(Qt::Key k)
    {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        QTest::keyPress(w, k);
        // The focus is read again because the press itself may move it, as when Down goes from the
        // box into the list.
        QWidget* now = QApplication::focusWidget();
        ASSERT_NE(now, nullptr);
        QTest::keyRelease(now, k);
    }
    void typeKeys(const QString& text)
    {
        // The text is added to what the box holds unless that text is selected, in which case it
        // is replaced.
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        QTest::keyClicks(w, text);
    }
    // F2 on the code cell of `row`: the cell's editor opens and the item list shows.
    QLineEdit* editCode(int row)
    {
        focus(form->Grid);
        form->Grid->setCurrentIndex(form->Lines->index(row, vouchers::ItemCodeCol));
        QTest::keyClick(form->Grid, Qt::Key_F2);
        QApplication::processEvents();
        // Null when no editor opened, so callers check the result before using it.
        return cellEditor(form);
    }

    vouchers::SaleInvoicesSimple* form = nullptr;
    qint64 other = 0;
    QString tea;
};

TEST_F(SaleInvoiceLookups, CustomerPickedFromTheListFillsTheBlockAndTheBalance)
{
    EXPECT_EQ(form->PartyBal->text(), "0.00");
    focus(form->PartyCodeTxt);
    typeKeys(QStringLiteral("mart"));
    EXPECT_FALSE(partyList()->isHidden());
    // The typed letters are matched inside the name, without regard to case, and Corner Shop drops
    // out.
    EXPECT_EQ(rows(partyList()), QStringList{"12001002  Retail Mart"});
    // Down moves from the box into the list, and Return picks the row it stands on.
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_EQ(form->PartyCodeTxt->text(), QString::number(customer));
    EXPECT_EQ(form->PartyNameTxt->text(), "Retail Mart");
    EXPECT_EQ(form->PartyAddress->text(), "12 Mall Road");
    EXPECT_EQ(form->PartyTel->text(), "555-0101");
    EXPECT_EQ(form->Terms->text(), "30");
    EXPECT_EQ(form->EmpList->currentText(), "Office Sales");
    EXPECT_EQ(form->PartyCreditLimit, Money::units(10000));
    EXPECT_EQ(form->PartyBal->text(), "1250.00 Dr");
    EXPECT_EQ(form->PartyBalanceValue, Money::units(1250));
    // After a pick the focus moves on to the next box, as the user would expect from Enter.
    EXPECT_EQ(QApplication::focusWidget(), form->PartyNameTxt);
    EXPECT_TRUE(partyList()->isHidden());

    // Esc clears the block, and the walk-in customer opens the name for typing.
    focus(form->PartyCodeTxt);
    key(Qt::Key_Escape);
    EXPECT_EQ(form->PartyNameTxt->text(), "");
    EXPECT_EQ(form->PartyBal->text(), "0.00");
    // A whole code typed by hand fills the name without a pick from the list.
    typeKeys(QStringLiteral("12001001"));
    EXPECT_FALSE(form->PartyNameTxt->isReadOnly());
    EXPECT_EQ(form->PartyNameTxt->text(), "Walk-in Customer");
    EXPECT_TRUE(svc.messages().isEmpty());
}

TEST_F(SaleInvoiceLookups, IncomeAccountSharesTheListAndLettersAreRemovedOnLeaving)
{
    EXPECT_EQ(form->IncomeCode->text(), "40001001");
    EXPECT_EQ(form->IncomeAcc->text(), "Sales");
    focus(form->PartyCodeTxt);
    typeKeys(QStringLiteral("shop"));
    // Target 0 is the customer box and 1 the income box, so a pick from the shared list goes to
    // the right one.
    EXPECT_EQ(form->AccountLists->target(), 0);
    focus(form->IncomeCode);
    EXPECT_EQ(form->AccountLists->target(), 1);
    // Leaving the customer box with letters in it cleared it.
    EXPECT_EQ(form->PartyCodeTxt->text(), "");
    // The code is selected on entry, so the letters typed next replace it instead of being added
    // to it.
    EXPECT_EQ(form->IncomeCode->selectedText(), "40001001");
    typeKeys(QStringLiteral("ret"));
    // Retail Mart contains "ret" as well, so this single row also shows that customers are left
    // out while the income box is the target.
    EXPECT_EQ(rows(partyList()), QStringList{"40001002  Sale Returns"});
    EXPECT_FALSE(partyList()->isHidden());
    key(Qt::Key_Down);
    // Tab picks the highlighted row just as Return does.
    key(Qt::Key_Tab);
    EXPECT_EQ(form->IncomeCode->text(), "40001002");
    EXPECT_EQ(form->IncomeAcc->text(), "Sale Returns");
    EXPECT_TRUE(partyList()->isHidden());
}

TEST_F(SaleInvoiceLookups, ItemPickedByKeyboardFillsTheLineWithoutCommittingTheTypedText)
{
    focus(form->PartyCodeTxt);
    // The customer is entered first because the stock panel shows the price this customer last
    // paid.
    typeKeys(QString::number(customer));
    QLineEdit* editor = editCode(0);
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(itemList()->isHidden());
    EXPECT_FALSE(form->StockBox->isHidden());
    typeKeys(QStringLiteral("bar"));
    EXPECT_EQ(rows(itemList()), QStringList{"SOAP01  Soap Bar"});
    // The stock panel shows the item the list stands on, once the typing pauses.
    ASSERT_TRUE(form->StockBox->ReadTimer.fireNow());
    EXPECT_EQ(form->StockBox->StockBalance->text(), "18.00 Ctn");
    EXPECT_EQ(form->StockBox->HisParty->text(), "Retail Mart");
    EXPECT_EQ(form->StockBox->PrLbl->text(), "480.00");
    // 470 is what this customer paid on the earlier invoice, against the item's present price of
    // 480 in the box above.
    EXPECT_EQ(form->StockBox->LPLbl->text(), "470.00");
    EXPECT_EQ(form->StockBox->PriceLbl->text(), "Sale Price Rs.:");

    key(Qt::Key_Down);
    EXPECT_TRUE(form->ItemList->inList());
    EXPECT_EQ(itemList()->currentIndex().row(), 0);
    EXPECT_EQ(editor->text(), "bar"); // the typed text stays in the cell meanwhile
    key(Qt::Key_Return);
    EXPECT_EQ(cell(form, 0, vouchers::ItemCodeCol), "SOAP01");
    EXPECT_EQ(cell(form, 0, vouchers::ItemNameCol), "Soap Bar");
    // A pick sets no quantity, so the line is worth nothing until cartons are typed.
    EXPECT_EQ(cell(form, 0, vouchers::CrtnCol), "0.00");
    EXPECT_EQ(cell(form, 0, vouchers::UnitCol), "Ctn");
    EXPECT_EQ(cell(form, 0, vouchers::RateCol), "480");
    EXPECT_EQ(cell(form, 0, vouchers::SchemeQtyCol), "12");
    EXPECT_EQ(cell(form, 0, vouchers::FocCol), "1");
    EXPECT_EQ(cell(form, 0, vouchers::PackPcsCol), "6");
    EXPECT_EQ(cell(form, 0, vouchers::PackingCol), "6 x 1");
    EXPECT_EQ(cellEditor(form), nullptr);
    EXPECT_TRUE(itemList()->isHidden());
    EXPECT_TRUE(form->StockBox->isHidden());
    // The focus has to return to the grid, so that the user can go on to the next cell by
    // keyboard.
    EXPECT_EQ(QApplication::focusWidget(), form->Grid);
    // No refusal of the half-typed "bar" was shown.
    EXPECT_TRUE(svc.messages().isEmpty());

    // The picked line computes as a typed one.
    ASSERT_TRUE(typeCell(form, 0, vouchers::CrtnCol, QStringLiteral("3.5")));
    EXPECT_EQ(form->NetTotal->text(), "1596.00");
}

TEST_F(SaleInvoiceLookups, EscapeInTheItemListKeepsTheTypingAndArrowsMoveTheHighlight)
{
    QLineEdit* editor = editCode(0);
    ASSERT_NE(editor, nullptr);
    typeKeys(QStringLiteral("0"));
    // Both codes contain a 0, so the search covers the code as well as the name and leaves two
    // rows to move between.
    EXPECT_EQ(rows(itemList()), (QStringList{"SOAP01  Soap Bar", "TEA02  Green Tea"}));
    key(Qt::Key_Down);
    // The first Down enters the list at row 0 and the second moves to row 1.
    key(Qt::Key_Down);
    EXPECT_EQ(itemList()->currentIndex().row(), 1);
    EXPECT_EQ(form->ItemList->lookup().boundCode->text(), "TEA02");
    ASSERT_TRUE(form->StockBox->ReadTimer.fireNow());
    // No stock of tea was ever entered, so the panel shows a plain zero.
    EXPECT_EQ(form->StockBox->StockBalance->text(), "0 Crtns");
    key(Qt::Key_Escape);
    EXPECT_FALSE(form->ItemList->inList());
    EXPECT_TRUE(itemList()->isHidden());
    // Escape closes the list only: the very same editor stays open with its text, and nothing has
    // been written to the cell.
    EXPECT_EQ(cellEditor(form), editor);
    EXPECT_EQ(editor->text(), "0");
    EXPECT_EQ(cell(form, 0, vouchers::ItemCodeCol), "");

    // Typing on re-queries; a whole code committed with Enter is the grid's own update.
    typeKeys(QStringLiteral("2"));
    // The 2 is added to the 0 that was kept, and "02" is found in TEA02 but not in SOAP01.
    EXPECT_EQ(rows(itemList()), QStringList{"TEA02  Green Tea"});
    editor->setText(QStringLiteral("tea02"));
    // The highlight is no longer in the list, so Return commits the cell. The code typed in small
    // letters is stored as the item has it.
    key(Qt::Key_Return);
    EXPECT_EQ(cell(form, 0, vouchers::ItemCodeCol), "TEA02");
    EXPECT_EQ(cell(form, 0, vouchers::RateCol), "100");
}

TEST_F(SaleInvoiceLookups, DoubleClickPicksTheItemWithTheMouse)
{
    // Row 1 is used, not the first, so the pick has to land on the line being edited.
    ASSERT_NE(editCode(1), nullptr);
    typeKeys(QStringLiteral("tea"));
    QListView* list = itemList();
    ASSERT_EQ(list->model()->rowCount(), 1);
    // visualRect gives viewport coordinates, so the click is sent to the viewport and not to the
    // list itself.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    EXPECT_EQ(cell(form, 1, vouchers::ItemCodeCol), "TEA02");
    EXPECT_EQ(cell(form, 1, vouchers::ItemNameCol), "Green Tea");
    EXPECT_EQ(cellEditor(form), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), form->Grid);
    EXPECT_TRUE(svc.messages().isEmpty());
}

TEST_F(SaleInvoiceLookups, OrderNumberDatesItselfAndMasterButtonsOpenTheForms)
{
    form->PartyCodeTxt->setText(QString::number(customer));
    focus(form->D1);
    typeKeys(QStringLiteral("po-7"));
    // The date is looked up on leaving the order box. It is 3 November 2026 from the order in the
    // set-up, found although the number was typed in small letters.
    focus(form->Desc);
    EXPECT_EQ(form->D1Dt->text(), "03-11-2026");

    EXPECT_EQ(form->CA->text(), "New Customer");
    EXPECT_EQ(form->CI->text(), "New Item");
    form->CA->click();
    form->CI->click();
    // Each button opens its form as a modal, and the scripted service records the names in the
    // order they were shown.
    EXPECT_EQ(svc.modalsShown(), (QStringList{"ModifyCustomers", "ModifyInventory"}));
}

TEST_F(SaleInvoiceLookups, LoadingASavedInvoiceShowsTheCustomersBalance)
{
    enterWorkedInvoice(form);
    form->SaveBttn_Click();
    // The set-up's earlier sale is one of the two, so exactly one was saved here.
    ASSERT_EQ(invoices(), 2);
    // The newest key belongs to the invoice just saved, since the earlier one was added first.
    const qint64 saved = count(QStringLiteral("SELECT MAX(TranNo) FROM Transactions WHERE TranType = 32"));
    // 1,250.00 before, and the 620.00 this invoice leaves open.
    parent->LedgerRef = saved;
    // EditingRecord takes the invoice to load from LedgerRef, so the key must be set before the
    // call.
    form->EditingRecord();
    EXPECT_EQ(form->PartyCodeTxt->text(), QString::number(customer));
    EXPECT_EQ(form->PartyBal->text(), "1870.00 Dr");
    EXPECT_EQ(form->PartyBalanceValue, Money::units(1870));
}

} // namespace

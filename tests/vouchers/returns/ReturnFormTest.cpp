// The two return forms as the menus open them: their defaults and captions, the rights of the
// menus, the look-up of the returned invoice or purchase, the party boxes, the item terms of
// each side, the stock panel's last rate, loading a saved note and the Tab chain.

#include "ReturnFixture.h"

#include "fixtures/TabWalk.h"
#include "vouchers/common/BalancePanels.h"
#include "vouchers/common/LookupList.h"

#include <QListView>

#include <functional>

namespace {

using namespace vouchers;
using text::Money;

// Works the two return forms as a user would, through menus, typing, focus changes and buttons,
// and checks the boxes, the lines and the saved rows. Most tests first store invoices, bills or
// notes with document, then open a form and type into it. The look-ups of a returned document
// start when its number box loses the focus, so those tests call activate before they type. Tests
// that serve both sides run one body over a table of cases, where an open function picks the form.
// Expected figures rest on the item and account terms set up in the fixture.
class ReturnForm : public ReturnTest {
protected:
    // isVisibleTo asks whether the label would show once w is shown, so a hidden label with the
    // same text does not count and w itself need not be on screen.
    bool hasLabel(QWidget* w, const QString& text)
    {
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->text() == text && l->isVisibleTo(w))
                return true;
        return false;
    }
    // Saves a document and returns its TranNo. By default it is live and in the year the forms
    // work in; pass cancelled or another fyid for one that a look-up must pass over.
    qint64 document(int tranType, qint64 docNo, const QDate& date, qint64 party, bool cancelled = false, int fyid = 1,
                    const QString& d1 = {}, const QString& d1Date = {})
    {
        fixtures::Document d;
        d.tranType = tranType;
        d.docNo = docNo;
        d.date = date;
        d.partyCode2 = party;
        d.cancelled = cancelled;
        d.fyid = fyid;
        d.d1 = d1;
        const qint64 tranNo = db.addDocument(d);
        db.conn().execute(QStringLiteral("UPDATE Transactions SET D1Date = ? WHERE TranNo = ?"), {d1Date, tranNo});
        return tranNo;
    }
    // Closes the window around the form and deletes it at once. Deferred deletes would otherwise
    // wait for the event loop, and the next case could meet the old form.
    void closeForm(EntryForm* f)
    {
        f->parentWidget()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// The next serial is the highest of the same type plus one: 17 and 4 give 18, though 4 was saved
// last, and the invoice 90 and the bill 60 do not count.
TEST_F(ReturnForm, MenusOpenANewNoteWithTheKindsDefaults)
{
    db.addDocument(35, 17, QDate(2026, 8, 1));
    db.addDocument(35, 4, QDate(2026, 8, 2));
    db.addDocument(32, 90, QDate(2026, 8, 2));
    db.addDocument(22, 60, QDate(2026, 8, 2)); // no debit note yet: its serial starts at 1
    struct Case {
        const char* menu;
        int item;
        std::function<EntryForm*()> open;
        const char* caption;
        const char* heading;
        const char* serial;
        const char* account;
        const char* accountName;
        QStringList captions;
        const char* priceCaption;
    };
    const Case cases[] = {
        {"SalMod", 60, [this]() -> EntryForm* { return openSale(); }, "Sale Returns / Credit Notes",
         "SALE RETURNS / CREDIT NOTES", "18", "40001002", "Sale Returns",
         {"Income Account", "Sale Invoice No.", "Amount Received"}, "Sale Price Rs.:"},
        {"PurchMod", 40, [this]() -> EntryForm* { return openPurchase(); }, "Purchase Returns / Debit Notes",
         "PURCHASE RETURNS / DEBIT NOTES", "1", "50001003", "Purchase Returns",
         {"Expense Account", "Purchase No.", "Vendor Invoice No.", "Amount Paid"}, "Purchase Price Rs.:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_TRUE(parent->menuItem(QString::fromLatin1(c.menu), c.item)->isEnabled());
        EntryForm* f = c.open();
        ASSERT_TRUE(f);
        EXPECT_EQ(f->windowTitle(), c.caption);
        EXPECT_TRUE(hasLabel(f, QString::fromLatin1(c.heading)));
        for (const QString& caption : c.captions)
            EXPECT_TRUE(hasLabel(f, caption)) << caption.toStdString();
        EXPECT_EQ(f->DocNo->text(), c.serial);
        EXPECT_EQ(f->TrDate->date(), QDate(2026, 12, 12));
        EXPECT_EQ(f->IncomeCode->text(), c.account);
        EXPECT_EQ(f->IncomeAcc->text(), c.accountName);
        EXPECT_EQ(f->LocationList->currentText(), "Main Store");
        EXPECT_EQ(f->Lines->rowCount(), 100);
        EXPECT_EQ(f->StockBox->PriceLbl->text(), c.priceCaption);
        for (QLineEdit* b : {f->Discount, f->Carriage, f->Received, f->NetTotal, f->Balance})
            EXPECT_EQ(b->text(), "0.00") << b->objectName().toStdString();
        EXPECT_EQ(f->AmtWords->text(), "Rupees zero and 00/100 only.");
        for (int col = 0; col < LineColumnCount; ++col)
            EXPECT_EQ(f->Grid->isColumnHidden(col), col == QuantityCol || col == UnitCol || col >= SchemeQtyCol) << col;
        EXPECT_FALSE(f->SetBttn->isVisibleTo(f));
        EXPECT_TRUE(f->EditBttn->isEnabled());
        EXPECT_TRUE(f->PrintBill[0]->isEnabled());
    }
    // The credit note names one document with a date picker; the debit note names the
    // purchase (with its date picker) above the vendor's invoice.
    auto* s = saleForm();
    EXPECT_EQ(s->D1DtPicker->date(), QDate(2026, 12, 12));
    EXPECT_FALSE(s->D1Dt->isVisibleTo(s));
    EXPECT_FALSE(s->D2->isVisibleTo(s));
    EXPECT_EQ(s->CA->text(), "New Customer");
    auto* p = purchaseForm();
    EXPECT_EQ(p->D2DtPicker->date(), QDate(2026, 12, 12));
    EXPECT_TRUE(p->D1Dt->isVisibleTo(p));
    EXPECT_FALSE(p->D2Dt->isVisibleTo(p));
    // Both points are taken in the form's own coordinates, since the boxes may have different
    // parents; a smaller y is higher up.
    EXPECT_LT(p->D2->mapTo(p, QPoint()).y(), p->D1->mapTo(p, QPoint()).y());
    EXPECT_EQ(p->CA->text(), "New Vendor");
    EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    // New Customer and New Vendor open their own masters, New Item the item master.
    s->CA->click();
    p->CA->click();
    p->CI->click();
    EXPECT_EQ(svc.modalsShown(), (QStringList{"ModifyCustomers", "ModifySuppliers", "ModifyInventory"}));
}

// Rights 98 and 60 cover new notes, while saved ones are asked for under 100 and 62. A refused
// menu must leave no window behind, hence the null checks on both forms.
TEST_F(ReturnForm, MenusAskForTheNewNoteRights)
{
    const int clerk = db.addUser(QStringLiteral("Clerk"));
    db.setRightWithheld(98, clerk, true);
    db.setRightWithheld(60, clerk, true);
    parent->KLVXUser = std::uint8_t(clerk);
    parent->menuClick(QStringLiteral("SalMod"), 60);
    EXPECT_EQ(lastMessage(), "Not Allowed: You do not have access to New Sale Returns / Credit Notes");
    parent->menuClick(QStringLiteral("PurchMod"), 40);
    EXPECT_EQ(lastMessage(), "Not Allowed: You do not have access to New Purchase Returns / Debit Notes");
    EXPECT_EQ(saleForm(), nullptr);
    EXPECT_EQ(purchaseForm(), nullptr);
}

// Leaving the invoice number, the customer given: a live sale invoice (31 or 32) of the year
// gives its date; anything else leaves the picker alone.
TEST_F(ReturnForm, LeavingTheInvoiceNumberTakesTheInvoicesDate)
{
    // Only documents 7 and 8 may be found. 9 is cancelled, 10 belongs to another year, and 11 and
    // 12 are of other types; each has a date of its own, so a wrong match would show in the
    // picker.
    document(32, 7, QDate(2026, 11, 3), customer);
    document(31, 8, QDate(2026, 10, 9), customer);
    document(32, 9, QDate(2026, 9, 9), customer, true);
    document(32, 10, QDate(2025, 9, 10), customer, false, 2);
    document(93, 11, QDate(2026, 9, 11), customer);
    document(94, 12, QDate(2026, 9, 12), customer);
    auto* f = openSale();
    ASSERT_TRUE(f);
    // The look-up hangs on D1 losing the focus, and the focus moves as on a desktop only in an
    // active window.
    activate();
    type(f->PartyCodeTxt, QString::number(customer));
    struct Case {
        const char* typed;
        QDate shown;
    };
    const QDate unchanged(2026, 12, 1);
    // The text has to be a plain serial: 7.0 and 1,7 are not taken for 7, although invoice 7
    // exists, and abc raises no message.
    const Case cases[] = {{"7", QDate(2026, 11, 3)}, {"8", QDate(2026, 10, 9)}, {"9", unchanged},
                          {"10", unchanged},         {"11", unchanged},         {"12", unchanged},
                          {"abc", unchanged},        {"7.0", unchanged},        {"1,7", unchanged}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Set again for each case, or the date taken from invoice 8 would still stand when 9 is
        // tried.
        f->D1DtPicker->setDate(unchanged);
        type(f->D1, QString::fromLatin1(c.typed));
        f->Terms->setFocus();
        EXPECT_EQ(f->D1DtPicker->date(), c.shown);
    }
    EXPECT_TRUE(svc.messages().isEmpty());
}

// Leaving the purchase number, the vendor given: a live purchase (21 or 22) of the year gives
// its date and its vendor invoice's number and date, over what was typed.
TEST_F(ReturnForm, LeavingThePurchaseNumberTakesTheBillsDateAndVendorInvoice)
{
    document(22, 7, QDate(2026, 11, 2), vendor, false, 1, "KT-77", "01-11-2026");
    document(22, 9, QDate(2026, 9, 9), vendor, true, 1, "KT-99", "08-09-2026");
    document(22, 10, QDate(2025, 9, 10), vendor, false, 2, "KT-10", "09-09-2025");
    document(92, 11, QDate(2026, 9, 11), vendor, false, 1, "PO", "");
    auto* f = openPurchase();
    ASSERT_TRUE(f);
    activate();
    type(f->PartyCodeTxt, QString::number(vendor));
    struct Case {
        const char* typed;
        QDate date;
        const char* d1;
        const char* d1Date;
    };
    const QDate unchanged(2026, 12, 1);
    const Case cases[] = {{"7", QDate(2026, 11, 2), "KT-77", "01-11-2026"},
                          {"9", unchanged, "typed", "typed date"},
                          {"10", unchanged, "typed", "typed date"},
                          {"11", unchanged, "typed", "typed date"},
                          {"abc", unchanged, "typed", "typed date"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        f->D2DtPicker->setDate(unchanged);
        // Filled before the purchase number is left: a purchase that is found must replace both
        // texts, and a failed look-up must keep them.
        f->D1->setText(QStringLiteral("typed"));
        f->D1Dt->setText(QStringLiteral("typed date"));
        type(f->D2, QString::fromLatin1(c.typed));
        f->Terms->setFocus();
        EXPECT_EQ(f->D2DtPicker->date(), c.date);
        EXPECT_EQ(f->D1->text(), c.d1);
        EXPECT_EQ(f->D1Dt->text(), c.d1Date);
    }
}

// The steps share one form, so each also checks that the last party's values are gone: after the
// walk-in account, the unknown code abc must empty the name and the employee and lock the name
// again.
TEST_F(ReturnForm, CustomerBoxPicksTheEmployeeAndLocksTheNameButTheWalkInCustomers)
{
    auto* f = openSale();
    ASSERT_TRUE(f);
    activate();
    type(f->PartyCodeTxt, QString::number(customer));
    EXPECT_EQ(f->PartyNameTxt->text(), "Bright Stores");
    EXPECT_EQ(f->PartyAddress->text(), "12 Anarkali");
    EXPECT_EQ(f->Terms->text(), "30");
    EXPECT_EQ(f->EmpList->currentText(), "Office Sales");
    EXPECT_TRUE(f->PartyNameTxt->isReadOnly());

    type(f->PartyCodeTxt, QStringLiteral("12001001"));
    EXPECT_EQ(f->PartyNameTxt->text(), "Walk-in Customer");
    EXPECT_FALSE(f->PartyNameTxt->isReadOnly());

    type(f->PartyCodeTxt, QStringLiteral("abc"));
    EXPECT_EQ(f->PartyNameTxt->text(), "");
    EXPECT_EQ(f->EmpList->currentText(), "");
    EXPECT_TRUE(f->PartyNameTxt->isReadOnly());
    EXPECT_EQ(f->PartyBal->text(), "0.00");

    // The vendor box of the debit note names no employee.
    auto* p = openPurchase();
    ASSERT_TRUE(p);
    // The vendor's account has EmpID 2 just like the customer's, so the empty employee comes from
    // the side of the form and not from the account.
    type(p->PartyCodeTxt, QString::number(vendor));
    EXPECT_EQ(p->PartyNameTxt->text(), "Karachi Traders");
    EXPECT_EQ(p->EmpList->currentText(), "");
}

// A typed code brings the item's terms of the note's side; the quantity goes into stock on a
// credit note and out of it on a debit note.
TEST_F(ReturnForm, ItemLinesTakeTheSidesTermsAndDirection)
{
    struct Case {
        const char* name;
        std::function<EntryForm*()> open;
        const char* rate;
        const char* discRate;
        const char* scheme;
        const char* foc;
        int tranType;
        const char* stockColumn;
        const char* twoLines; // rice's free goods follow the side's scheme
    };
    const Case cases[] = {
        {"credit note", [this]() -> EntryForm* { return openSale(); }, "400", "5", "12", "1", 35, "StockIn", "6.10"},
        {"debit note", [this]() -> EntryForm* { return openPurchase(); }, "300", "2", "24", "1", 25, "StockOut", "6.20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntryForm* f = c.open();
        ASSERT_TRUE(f);
        ASSERT_TRUE(typeCell(f, 0, ItemCodeCol, QStringLiteral("soap12")));
        EXPECT_EQ(cell(f, 0, RateCol), c.rate);
        EXPECT_EQ(cell(f, 0, DiscRateCol), c.discRate);
        EXPECT_EQ(cell(f, 0, SchemeQtyCol), c.scheme);
        EXPECT_EQ(cell(f, 0, FocCol), c.foc);
        ASSERT_TRUE(typeCell(f, 0, CrtnCol, QStringLiteral("3")));
        ASSERT_TRUE(typeCell(f, 0, BonusCol, QStringLiteral("1")));
        // The typed bonus takes the place of the scheme's free goods: 3 cartons plus 1 make 4 on
        // both sides, where the sale scheme 12 + 1 would give only 3 free pieces on 36.
        EXPECT_EQ(cell(f, 0, QuantityCol), "4");
        EXPECT_EQ(f->TQty->text(), "4.00");
        // A second line, then deleted: the totals follow the remaining line.
        ASSERT_TRUE(typeCell(f, 1, ItemCodeCol, QStringLiteral("rice10")));
        ASSERT_TRUE(typeCell(f, 1, CrtnCol, QStringLiteral("2")));
        // Here the scheme is left to work. 2 cartons of rice are 20 pieces: the sale scheme 20 + 1
        // gives 1 free piece, a tenth of a carton, so 4 + 2.10 is 6.10; the purchase scheme 10 + 1
        // gives 2 pieces, so the total is 6.20.
        EXPECT_EQ(f->TQty->text(), c.twoLines);
        f->Lines->removeRows(1, 1);
        EXPECT_EQ(f->TQty->text(), "4.00");

        type(f->PartyCodeTxt, QString::number(c.tranType == 35 ? customer : vendor));
        // Both numbers are filled so that one body serves both forms, although the credit note
        // does not show D2.
        f->D1->setText(QStringLiteral("5"));
        f->D2->setText(QStringLiteral("5"));
        f->Desc->setFocus();
        f->Grid->setFocus();
        QTest::keyClick(f->Grid, Qt::Key_S, Qt::ControlModifier);
        ASSERT_EQ(documents(c.tranType), 1) << lastMessage().toStdString();
        const QString column = QString::fromLatin1(c.stockColumn);
        // A column name cannot be bound as a parameter, so it is joined into the SQL. The note has
        // one line left, so the scalar is that line's quantity in cartons, bonus included.
        EXPECT_DOUBLE_EQ(db.conn()
                             .scalar(QStringLiteral("SELECT ") + column +
                                     QStringLiteral(" FROM StockFlow WHERE TranNo = ?"),
                                     {lastDocument(c.tranType)})
                             .toDouble(),
                         4.0);
    }
}

// The stock panel's last rate comes from the documents the note returns: the customer's
// latest sale invoice, the vendor's latest purchase bill; never from a note itself.
TEST_F(ReturnForm, LastRateComesFromTheInvoicesOrBillsReturned)
{
    // Books one soap movement at the given rate. Bills and sale returns bring stock in, invoices
    // and purchase returns take it out, so the four calls below cancel out to a balance of 0.
    const auto line = [this](int tranType, qint64 docNo, const QDate& date, qint64 party, int rate) {
        const qint64 tranNo = document(tranType, docNo, date, party);
        if (tranType == 22 || tranType == 35)
            db.addStockIn(tranNo, soap, 1, Money::units(rate));
        else
            db.addStockOut(tranNo, soap, 1, Money::units(rate));
    };
    line(22, 1, QDate(2026, 9, 1), vendor, 280);
    line(32, 1, QDate(2026, 9, 2), customer, 410);
    // The two notes are dated later than the invoice and the bill and have rates used nowhere
    // else, so a look-up that counted notes would show 999 or 888.
    line(35, 1, QDate(2026, 10, 2), customer, 999);
    line(25, 1, QDate(2026, 10, 2), vendor, 888);
    // The timer already fired in SetUp, before these movements were saved, so it is armed and
    // fired once more.
    parent->InvTimer.arm();
    parent->InvTimer.fireNow();
    struct Case {
        const char* name;
        std::function<EntryForm*()> open;
        qint64 party;
        const char* lastRate;
        const char* price;
        QStringList picked; // rate, discount %, scheme pieces and free pieces of the line
    };
    const Case cases[] = {
        {"credit note", [this]() -> EntryForm* { return openSale(); }, customer, "410.00", "400.00",
         {"400", "5", "12", "1"}},
        {"debit note", [this]() -> EntryForm* { return openPurchase(); }, vendor, "280.00", "300.00",
         {"300", "2", "24", "1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntryForm* f = c.open();
        ASSERT_TRUE(f);
        activate();
        type(f->PartyCodeTxt, QString::number(c.party));
        f->Desc->setFocus();
        f->Grid->setFocus();
        f->Grid->setCurrentIndex(f->Lines->index(0, ItemCodeCol));
        QTest::keyClick(f->Grid, Qt::Key_F2);
        QListView* items = f->ItemList->lookup().list;
        QModelIndex at;
        for (int r = 0; r < items->model()->rowCount(); ++r)
            if (items->model()->index(r, 0).data().toString() == "SOAP12  Soap Bar")
                at = items->model()->index(r, 0);
        ASSERT_TRUE(at.isValid());
        // visualRect gives a point that can be clicked only for a row inside the viewport, so the
        // row is scrolled into view first.
        items->scrollTo(at);
        QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, items->visualRect(at).center());
        // A single click only marks the item, and the stock panel follows when its timer fires,
        // which is done by hand here instead of waiting. The double click below is what fills the
        // line.
        ASSERT_TRUE(f->StockBox->ReadTimer.fireNow());
        EXPECT_EQ(f->StockBox->StockBalance->text(), "0 Ctn"); // in 2, out 2
        EXPECT_EQ(f->StockBox->PrLbl->text(), c.price);
        EXPECT_EQ(f->StockBox->LPLbl->text(), c.lastRate);
        // Picked from the list, the line takes the side's terms.
        QTest::mouseDClick(items->viewport(), Qt::LeftButton, {}, items->visualRect(at).center());
        EXPECT_EQ(QStringList({cell(f, 0, RateCol), cell(f, 0, DiscRateCol), cell(f, 0, SchemeQtyCol),
                               cell(f, 0, FocCol)}),
                  c.picked);
        EXPECT_EQ(cell(f, 0, CrtnCol), "0.00");
        // The picked line is unsaved work, so the answer to the discard question has to be ready
        // before closeForm.
        fixtures::agreeToDiscard(svc, f);
        closeForm(f);
    }
}

// A saved note with three lines loads with 97 blank rows after them, its linked date back in
// the picker; browsing walks the notes by serial.
TEST_F(ReturnForm, SavedNoteLoadsWithItsLinesAndDates)
{
    addReturnedDocuments();
    auto* f = openSale();
    ASSERT_TRUE(f);
    enterCreditNote(f);
    ASSERT_TRUE(typeCell(f, 1, ItemCodeCol, QStringLiteral("rice10")));
    ASSERT_TRUE(typeCell(f, 1, CrtnCol, QStringLiteral("1")));
    // Row 2 is left blank on purpose: the loaded note closes the gap, so the soap typed in row 3
    // comes back in row 2.
    ASSERT_TRUE(typeCell(f, 3, ItemCodeCol, QStringLiteral("soap12")));
    ASSERT_TRUE(typeCell(f, 3, CrtnCol, QStringLiteral("2")));
    f->SaveBttn->click();
    ASSERT_EQ(documents(35), 1) << lastMessage().toStdString();
    EXPECT_EQ(f->D1DtPicker->date(), QDate(2026, 12, 12)); // a new note starts on today

    f->PrevBttn->click();
    EXPECT_FALSE(f->AddMode);
    EXPECT_EQ(f->DocNo->text(), "1");
    EXPECT_EQ(f->D1->text(), "7");
    EXPECT_EQ(f->D1DtPicker->date(), QDate(2026, 11, 3));
    EXPECT_EQ(f->Lines->rowCount(), 100);
    EXPECT_EQ(cell(f, 0, ItemCodeCol), "SOAP12");
    EXPECT_EQ(cell(f, 1, ItemCodeCol), "RICE10");
    EXPECT_EQ(cell(f, 2, ItemCodeCol), "SOAP12");
    EXPECT_EQ(cell(f, 3, ItemCodeCol), "");
    // Soap 3 x 400 less 5% is 1140, rice 1 x 200 less 3% is 194 and soap 2 x 400 less 5% is 760,
    // together 2094. Less the discount of 40 and plus the carriage of 20 that makes 2074; the 300
    // received does not lower it.
    EXPECT_EQ(f->NetTotal->text(), "2074.00");
    EXPECT_EQ(f->Received->text(), "300.00");
    EXPECT_EQ(f->EmpList->currentText(), "Office Sales");

    // A clerk without right 100 cannot browse the saved notes.
    const int clerk = db.addUser(QStringLiteral("Clerk"));
    db.setRightWithheld(100, clerk, true);
    parent->KLVXUser = std::uint8_t(clerk);
    // Goes back to a new note first, so that the refused step can be seen to leave the form in add
    // mode.
    f->AddBttn->click();
    f->PrevBttn->click();
    EXPECT_EQ(lastMessage(), "Not Allowed: You do not have access to Saved Sale Returns / Credit Notes");
    EXPECT_TRUE(f->AddMode);
}

TEST_F(ReturnForm, TheTabChainsFollowTheScreen)
{
    // The element type is spelled out because the two functions return pointers to different
    // classes. Both forms are open before the first walk starts, as the whole list is built first.
    for (EntryForm* f : std::initializer_list<EntryForm*>{openSale(), openPurchase()}) {
        ASSERT_TRUE(f);
        const fixtures::TabWalk walk = fixtures::walkTabChain(f);
        EXPECT_EQ(walk.faultText(), "") << walk.describe();
    }
}

} // namespace

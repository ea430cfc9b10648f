// The purchase bill form as the Purchases menu opens it: its defaults and captions, browsing
// and its messages, the purchase order's date, the account lookups, the vendor's balance and
// the stock panel's last purchase rate.

#include "PurchaseBillFixture.h"

#include "fixtures/TabWalk.h"

#include "vouchers/common/BalancePanels.h"
#include "vouchers/common/LookupList.h"

#include <QListView>

namespace {

using namespace vouchers;
using text::Money;

// Bills are written straight to the database here rather than typed and saved, so a test controls
// serial, date, vendor, cancellation and year of each one. The form is then opened over them and
// has to find, skip or count them.
class PurchaseBillForm : public PurchaseBillTest {
protected:
    // Stores one document of type 22 with a single tea line of quantity 1 at the given rate, and
    // returns its TranNo, which is not the serial passed as docNo. No credit is posted, so a
    // vendor's balance needs a separate addCredit.
    qint64 bill(qint64 docNo, const QDate& date, qint64 party, Money rate, bool cancelled = false, int fyid = 1)
    {
        fixtures::Document d;
        d.tranType = 22;
        d.docNo = docNo;
        d.date = date;
        // The purchases account goes into the first party field and the vendor into the second; a
        // document that should be found by vendor must fill partyCode2.
        d.partyCode = DefaultPurchasesAccount;
        d.partyCode2 = party;
        d.text1 = QStringLiteral("Vendor %1").arg(party);
        d.cancelled = cancelled;
        d.fyid = fyid;
        const qint64 tranNo = db.addDocument(d);
        db.addStockIn(tranNo, tea, 1, rate);
        return tranNo;
    }
    // Reads the rows from the model, so those scrolled out of view are included.
    static QStringList listRows(QListView* list)
    {
        QStringList out;
        for (int r = 0; r < list->model()->rowCount(); ++r)
            out << list->model()->index(r, 0).data().toString();
        return out;
    }
    // Returns the caption itself when some label shows exactly that text and an empty string
    // otherwise, so a failed comparison prints the caption that is missing.
    QString labelText(QWidget* w, const QString& text)
    {
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->text() == text)
                return l->text();
        return {};
    }
};

TEST_F(PurchaseBillForm, MenuOpensANewBillWithThePurchaseDefaults)
{
    EXPECT_TRUE(parent->menuItem(QStringLiteral("PurchMod"), 35)->isEnabled());
    // Serials 5 and 41 leave a gap on purpose: the new bill must be 42, one above the highest, and
    // neither 3 (a count plus one) nor 6 (the first gap).
    bill(5, QDate(2026, 8, 1), vendor, Money::units(900));
    bill(41, QDate(2026, 8, 2), vendor, Money::units(900));
    auto* f = openForm();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Purchases");
    EXPECT_EQ(f->DocNo->text(), "42");
    EXPECT_EQ(f->TrDate->date(), QDate(2026, 12, 12));
    EXPECT_EQ(f->IncomeCode->text(), "50001002");
    EXPECT_EQ(f->IncomeAcc->text(), "Purchases");
    EXPECT_EQ(f->LocationList->currentText(), "Main Store");
    EXPECT_EQ(f->EmpList->currentText(), "");
    EXPECT_EQ(f->PartyBal->text(), "0.00");
    EXPECT_EQ(f->Lines->rowCount(), 200);
    for (QLineEdit* b : {f->Discount, f->Carriage, f->Received, f->NetTotal, f->Balance})
        EXPECT_EQ(b->text(), "0.00") << b->objectName().toStdString();
    EXPECT_FALSE(f->CancelOption->isChecked());
    for (const char* caption : {"PURCHASES", "Expense Account", "Vendor Invoice No.", "Purchase Order No.", "Amount Paid"})
        EXPECT_EQ(labelText(f, QString::fromLatin1(caption)), caption);
    EXPECT_EQ(f->StockBox->PriceLbl->text(), "Purchase Price Rs.:");
    EXPECT_EQ(f->StockBox->LastLbl->text(), "Last Price Rs.:");
    // The hidden columns are quantity, unit and everything from SchemeQtyCol to the end, so a
    // visible column added after SchemeQtyCol would break this check.
    for (int c = 0; c < LineColumnCount; ++c) {
        const bool hidden = c == QuantityCol || c == UnitCol || c >= SchemeQtyCol;
        EXPECT_EQ(f->Grid->isColumnHidden(c), hidden) << c;
    }
    EXPECT_FALSE(f->SetBttn->isVisibleTo(f));
    EXPECT_FALSE(f->ConvertBttn2->isVisibleTo(f));
    EXPECT_EQ(f->CA->text(), "New Vendor");
    // Replaces the fixture's handler, which accepts each dialog, with one that returns 0, so the
    // vendor form is opened and dismissed. The recorded modal name shows which form the button led
    // to.
    svc.setModalHandler([](QDialog&) { return 0; });
    f->CA->click();
    EXPECT_EQ(svc.modalsShown(), QStringList({"ModifySuppliers"}));
    EXPECT_EQ(f->CI->text(), "New Item");
    for (QPushButton* b : {f->AddBttn, f->SaveBttn, f->CancelBttn, f->DelBttn, f->RetBttn, f->EditBttn, f->PrintBill[0],
                           f->PrintBill[1], f->CA, f->CI})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
}

TEST_F(PurchaseBillForm, EmptyYearBrowsesNothingAndDeleteAsksForARecord)
{
    auto* f = openForm();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->DocNo->text(), "1");
    // With no bill in the year the browse buttons do nothing and stay silent; once bills exist,
    // Next on a new bill does give a message, as the next test shows. Delete speaks up even here,
    // and the form remains in add mode.
    f->PrevBttn->click();
    f->NextBttn->click();
    f->RetBttn->click();
    EXPECT_TRUE(svc.messages().isEmpty());
    f->DelBttn->click();
    EXPECT_EQ(lastMessage(), "No Record Found: Select a record to be deleted.");
    EXPECT_TRUE(f->AddMode);
}

TEST_F(PurchaseBillForm, BrowsingGoesBySerialAndSaysWhereItStops)
{
    const qint64 first = bill(5, QDate(2026, 8, 1), vendor, Money::units(900));
    const qint64 last = bill(41, QDate(2026, 8, 2), vendor, Money::units(900));
    auto* f = openForm();
    ASSERT_TRUE(f);
    // The form is still on its new, unsaved bill. Next from there counts as being past the last
    // record and says so, and Add is refused because adding is already under way.
    f->NextBttn->click();
    EXPECT_EQ(lastMessage(), "Last Record: You have aleady been on the last record.");
    f->AddBttn->click();
    EXPECT_EQ(lastMessage(),
              "Cannot Add: You have already been adding a new record. To clear the changes, click on CANCEL button.");
    // Forgets the two messages above, so that the later check for silence covers the steps alone.
    svc.clearRecords();
    struct Step {
        QPushButton* button;
        qint64 shown;
    };
    // Traced from the new bill: Prev shows serial 41, Next has nowhere to go and stays on 41, Prev
    // goes to 5, and a second Prev stays on 5. Reaching either end from a saved bill gives no
    // message.
    const Step steps[] = {{f->PrevBttn, last}, {f->NextBttn, last}, {f->PrevBttn, first}, {f->PrevBttn, first}};
    for (const Step& s : steps) {
        s.button->click();
        EXPECT_EQ(f->TranNo->text(), QString::number(s.shown));
        EXPECT_FALSE(f->AddMode);
    }
    EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    EXPECT_EQ(f->DocNo->text(), "5");
    EXPECT_EQ(f->PartyNameTxt->text(), QStringLiteral("Vendor %1").arg(vendor));

    // Without right 58 browsing is refused.
    const int clerk = db.addUser(QStringLiteral("clerk"));
    db.setRightWithheld(58, clerk, true);
    // The user changes while the form is already open, so the right must be checked at the click
    // and not just when the window opens. Next would otherwise move from serial 5 to 41, which is
    // why an unchanged TranNo proves the refusal.
    parent->KLVXUser = static_cast<std::uint8_t>(clerk);
    f->NextBttn->click();
    EXPECT_EQ(svc.lastMessage().title, "Not Allowed");
    EXPECT_TRUE(svc.lastMessage().text.startsWith("You do not have access to "));
    EXPECT_EQ(f->TranNo->text(), QString::number(first));
}

TEST_F(PurchaseBillForm, LeavingThePurchaseOrderNumberFillsTheDateOfALiveOrderOnly)
{
    // Purchase orders are documents of type 92 in the same store as the bills, told apart by type,
    // year and the cancelled mark.
    const auto order = [this](qint64 docNo, const QDate& date, bool cancelled, int fyid) {
        fixtures::Document d;
        d.tranType = 92;
        d.docNo = docNo;
        d.date = date;
        d.partyCode2 = vendor;
        d.cancelled = cancelled;
        d.fyid = fyid;
        db.addDocument(d);
    };
    // Order 12 is live, 13 is cancelled, 14 belongs to year 2, and 1000 is live so that other
    // spellings of that number have something to hit by mistake.
    order(12, QDate(2026, 9, 3), false, 1);
    order(13, QDate(2026, 9, 4), true, 1);
    order(14, QDate(2026, 9, 5), false, 2);
    order(1000, QDate(2026, 9, 6), false, 1);
    auto* f = openForm();
    ASSERT_TRUE(f);
    activate();
    type(f->PartyCodeTxt, QString::number(vendor));
    struct Case {
        QString typed;
        QString date;
    };
    // A lenient number reader would take "12a" as 12 and "1,000" or "1e3" as 1000 and fill a date.
    // Just plain digits may match, and a quote in the text must neither match nor raise a message.
    const Case cases[] = {{"12", "03-09-2026"}, {"13", "kept"}, {"14", "kept"},     {"12a", "kept"},
                          {"1,000", "kept"},    {"1e3", "kept"}, {"1000", "06-09-2026"}, {"O'12", "kept"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // The marker tells a date box left alone from one that was cleared or filled again with
        // the same date.
        f->D2Dt->setText(QStringLiteral("kept"));
        type(f->D2, c.typed);
        // Moving the focus away is what triggers the lookup, so the window has to be active for
        // this test.
        f->Desc->setFocus();
        EXPECT_EQ(f->D2Dt->text(), c.date);
    }
    EXPECT_TRUE(svc.messages().isEmpty());
}

TEST_F(PurchaseBillForm, AccountListsOfferVendorsAndPurchaseAccountsAndTheBalanceFollows)
{
    db.addAccount(12001, QStringLiteral("Trade Mart")); // a customer
    const qint64 mills = db.addAccount(21001, QStringLiteral("Lahore Trade Mills"));
    const qint64 tranNo = bill(1, QDate(2026, 8, 1), mills, Money::units(900));
    // Gives the new vendor a credit of 1234 + 0.5, which the form must show as "1234.50 Cr". It is
    // posted before the form opens.
    db.addCredit(tranNo, mills, Money::units(1234) + *Money::parse(u"0.5"));
    reloadLists();
    auto* f = openForm();
    ASSERT_TRUE(f);
    activate();
    auto* list = f->AccountLists->lookup().list;
    // The typed word stands at the end of "Lahore Trade Mills", so the search must match inside a
    // name and not just its beginning.
    type(f->PartyCodeTxt, QStringLiteral("Mills"));
    EXPECT_TRUE(list->isVisible());
    // Down from the box into the list (the key is released over the list), Enter takes the row.
    QTest::keyPress(f->PartyCodeTxt, Qt::Key_Down);
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Down);
    ASSERT_EQ(QApplication::focusWidget(), list);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->PartyNameTxt);
    EXPECT_EQ(f->PartyCodeTxt->text(), QString::number(mills));
    EXPECT_EQ(f->PartyNameTxt->text(), "Lahore Trade Mills");
    EXPECT_EQ(f->PartyBal->text(), "1234.50 Cr");

    // Both account boxes share one list widget, refilled for the box being typed in. Here it must
    // hold the single purchase-side account with the word in its name, as code, two blanks and
    // name.
    type(f->IncomeCode, QStringLiteral("Freight"));
    EXPECT_EQ(listRows(list), QStringList({"50001004  Carriage & Freight Inwards"}));

    // A code of any main type typed whole is named and kept.
    type(f->PartyCodeTxt, QStringLiteral("10001001"));
    f->Desc->setFocus();
    EXPECT_EQ(f->PartyNameTxt->text(), "Cash in Hand");
    // Text that names no account is dropped on leaving the box, and the balance of the account
    // before it goes too.
    type(f->PartyCodeTxt, QStringLiteral("abc"));
    f->Desc->setFocus();
    EXPECT_EQ(f->PartyCodeTxt->text(), "");
    EXPECT_EQ(f->PartyBal->text(), "0.00");
}

TEST_F(PurchaseBillForm, StockPanelShowsTheBalanceAndTheLastPurchaseRate)
{
    const qint64 mills = db.addAccount(21001, QStringLiteral("Lahore Mills"));
    bill(1, QDate(2026, 9, 1), vendor, Money::units(850));
    bill(4, QDate(2026, 10, 1), mills, Money::units(870));
    // Serial 3 is written before serial 2 on the same day. The vendor's last rate must therefore
    // be 890 from the later write, not 880 from the higher serial.
    bill(3, QDate(2026, 10, 1), vendor, Money::units(880));
    bill(2, QDate(2026, 10, 1), vendor, Money::units(890)); // same day, written last
    bill(5, QDate(2026, 11, 1), vendor, Money::units(999), true);
    bill(6, QDate(2026, 11, 2), vendor, Money::units(777), false, 2);
    fixtures::Document sale;
    sale.tranType = 32;
    sale.docNo = 1;
    sale.date = QDate(2026, 11, 15);
    sale.partyCode2 = vendor;
    // The sale has the latest date of this year's live documents and a rate of 1200, so it would
    // win if the last purchase rate looked at sales. It also takes one carton out of stock.
    db.addStockOut(db.addDocument(sale), tea, 1, Money::units(1200));
    reloadLists();

    auto* f = openForm();
    ASSERT_TRUE(f);
    activate();
    struct Case {
        QString party;
        QString lastRate;
    };
    // With a vendor chosen the last rate is that vendor's own, with none it is the latest of any
    // vendor, and a vendor without a tea purchase gets an empty label, not 0.00.
    const Case cases[] = {{QString::number(vendor), "890.00"}, {QString::number(mills), "870.00"}, {"", "890.00"},
                          {"21001001", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.party.toStdString());
        // A fresh window each time: the list then starts on its first item again.
        if (&c != &cases[0]) {
            fixtures::agreeToDiscard(svc, f);
            f->parentWidget()->close();
            // A deferred delete waits for an event loop, so it is delivered by hand before the
            // form is opened again. The old pointer must not be used after this; f is assigned
            // anew right away.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            f = openForm();
            ASSERT_TRUE(f);
        }
        type(f->PartyCodeTxt, c.party);
        f->Desc->setFocus();
        f->Grid->setFocus();
        f->Grid->setCurrentIndex(f->Lines->index(0, ItemCodeCol));
        QTest::keyClick(f->Grid, Qt::Key_F2);
        EXPECT_TRUE(f->StockBox->isVisible());
        // A click on the tea's row of the item list.
        QListView* items = f->ItemList->lookup().list;
        const QStringList rows = listRows(items);
        const int teaRow = int(rows.indexOf(QStringLiteral("TEA24  Green Tea")));
        ASSERT_GE(teaRow, 0) << rows.join(" / ").toStdString();
        const QModelIndex at = items->model()->index(teaRow, 0);
        // The row has to be scrolled into view first, since the click is aimed at its rectangle in
        // the viewport.
        items->scrollTo(at);
        QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, items->visualRect(at).center());
        // The panel reads its figures on a timer, which the test fires itself instead of waiting.
        ASSERT_TRUE(f->StockBox->ReadTimer.fireNow());
        // Four live bills of this year bring in one each and the sale takes one out: 4 - 1 = 3.
        // The cancelled bill and the one of year 2 are not counted.
        EXPECT_EQ(f->StockBox->StockBalance->text(), "3.00 Ctn");
        EXPECT_EQ(f->StockBox->PrLbl->text(), "900.00");
        EXPECT_EQ(f->StockBox->LPLbl->text(), c.lastRate);
        QTest::keyClick(f->Grid->focusWidget(), Qt::Key_Escape);
    }
}

} // namespace

namespace {

// The walk follows the tab order of the open form and reports a break as text; an empty report
// passes, and a failure prints the whole walk.
TEST_F(PurchaseBillForm, TheTabChainFollowsTheScreen)
{
    auto* f = openForm();
    ASSERT_TRUE(f);
    const fixtures::TabWalk walk = fixtures::walkTabChain(f);
    EXPECT_EQ(walk.faultText(), "") << walk.describe();
}

} // namespace

// The sale order form driven as a user drives it: what a save stores (the customer in both
// party columns, the default location, no ledger line or open amount), the checks in their
// order, the challan and invoice numbers kept through a save, and the two find forms.

#include "OrderFixture.h"

#include "fixtures/TabWalk.h"
#include "shell/Navigation.h"
#include "vouchers/common/FindForm.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QTableView>

namespace {

using namespace vouchers;

// Drives the sale order form through its own widgets and reads the outcome back from the database,
// the recorded messages and the form. SetUp leaves an open, active form in f, and enterOrder fills
// it with an order that passes the save checks, so a test can spoil one part of it and press Save.
// Kind 93 stands for sale orders and 94 for delivery challans throughout. The last two tests use
// the plain OrderTest fixture because they open both windows themselves.
class SaleOrderForm : public OrderTest {
protected:
    void SetUp() override
    {
        OrderTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // test the form would be opened on a half-built fixture.
        if (HasFatalFailure())
            return;
        f = openOrders();
        ASSERT_TRUE(f);
        activate();
    }

    // The result is worth 1,608.00. D1 must hold something, since a cleared reference is refused,
    // while D1Dt takes free text such as "next Monday" and is stored as typed.
    void enterOrder()
    {
        enterWorkedLines(f);
        type(f->D1, QStringLiteral("PO-77"));
        type(f->D1Dt, QStringLiteral("next Monday"));
    }

    SaleOrders* f = nullptr;
};

TEST_F(SaleOrderForm, SaveStoresTheOrderWithoutLedgerAndKeepsItsMarks)
{
    parent->SLocation = 1;
    EXPECT_EQ(f->windowTitle(), "Sale Orders");
    EXPECT_FALSE(f->LocationList->isVisible());
    EXPECT_FALSE(f->SetBttn->isVisible());
    EXPECT_TRUE(f->DCNo->isVisible());
    EXPECT_TRUE(f->ConvertBttn2->isEnabled());
    EXPECT_TRUE(f->ConvertBttn4->isEnabled());
    EXPECT_EQ(f->Lines->headerData(QuantityCol, Qt::Horizontal, Qt::DisplayRole).toString(), "Quantity");
    EXPECT_TRUE(f->Grid->isColumnHidden(QuantityCol));
    EXPECT_FALSE(f->Grid->isColumnHidden(ItemValueCol));

    enterOrder();
    EXPECT_EQ(f->AmtWords->text(), "Rupees one thousand, six hundred eight and 00/100 only.");
    type(f->Terms, QStringLiteral("45"));
    f->SaveBttn->click();
    ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    ASSERT_EQ(kinds(93), 1);
    const qint64 so = lastOf(93);
    struct Column {
        const char* name;
        QString value;
    };
    // Amounts are stored in ten-thousandths: 1,608.00 becomes 16080000. Nature holds the 45 credit
    // days, and DueDate is that many days after the order's date: 12 December 2026 plus 45 gives
    // 26 January 2027. Both locations come from SLocation, as the location list is hidden, and
    // Balance stays 0 because an order opens no receivable.
    const Column columns[] = {
        {"DocNo", "1"}, {"partycode", QString::number(customer)}, {"partycode2", QString::number(customer)},
        {"Nature", "45"}, {"DueDate", "2027-01-26"}, {"EmpID", "2"}, {"D1", "PO-77"}, {"D1Date", "next Monday"},
        {"D2", ""}, {"text9", ""}, {"text10", ""}, {"LocationFrom", "1"}, {"LocationTo", "1"},
        {"tramount", "16080000"}, {"Balance", "0"}, {"Tax1", "56000"},
        {"WordsAmt", "one thousand, six hundred eight and 00/100 only."},
    };
    for (const Column& c : columns)
        EXPECT_EQ(column(so, QString::fromLatin1(c.name)), c.value) << c.name;
    // The two item lines do reach StockFlow as quantities out; only the ledger and the aging
    // tables stay empty for an order.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM StockFlow WHERE TranNo = ? AND StockOut > 0"), {so}), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SubTransactions WHERE TranNo = ?"), {so}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AgingDr WHERE TranNo = ?"), {so}), 0);

    // A conversion's numbers show when it is loaded and are saved back as they stand.
    db.conn().execute(QStringLiteral("UPDATE Transactions SET text9 = '4', text10 = '12' WHERE TranNo = ?"), {so});
    // After the save the form has moved on to a new order, so one step back loads the saved one,
    // now with the numbers just written straight to its row.
    f->PrevBttn->click();
    EXPECT_EQ(f->DCNo->text(), "4");
    EXPECT_EQ(f->InvoiceNo->text(), "12");
    EXPECT_EQ(f->EmpList->currentText(), "Office Sales");
    // Changing only the description forces a real rewrite of the row. The count of one afterwards
    // shows that the loaded order was updated rather than added again.
    type(f->Desc, QStringLiteral("second save"));
    f->SaveBttn->click();
    EXPECT_EQ(column(so, QStringLiteral("text9")), "4");
    EXPECT_EQ(column(so, QStringLiteral("text10")), "12");
    EXPECT_EQ(kinds(93), 1);
}

TEST_F(SaleOrderForm, ChecksRefuseInTheirOrderAndSaveNothing)
{
    // Takes serial 3 for the duplicate case and sets the baseline: one order exists before every
    // refused save, so the count must still be one after it.
    db.addDocument(93, 3, db.today());
    struct Case {
        const char* name;
        std::function<void()> change;
        const char* message;
        bool focusDocNo;
    };
    // Most cases also break something that a later check would refuse, so the message proves the
    // order. The first has both a taken serial and an empty reference, and must complain of the
    // serial; the unknown customer comes with an unknown employee, and must complain of the
    // customer.
    const std::vector<Case> cases = {
        {"serial of another order",
         [this] {
             type(f->DocNo, QStringLiteral("3"));
             f->D1->clear();
         },
         "This Serial No. already exists. Saving this would create duplicate values.", true},
        {"before the year", [this] { f->TrDate->setDate(QDate(2026, 6, 30)); f->DocNo->clear(); },
         "Transaction date cannot be before starting date of financial year.", false},
        {"after the year", [this] { f->TrDate->setDate(QDate(2027, 7, 1)); },
         "Transaction date cannot be after ending date of financial year.", false},
        {"serial not a number", [this] { f->DocNo->setText(QStringLiteral("1a")); f->D1->clear(); },
         "Serial number must be a numeric figure.", false},
        {"no customer reference", [this] { f->D1->clear(); f->PartyCodeTxt->clear(); },
         "Select a correct sale order customer reference no.", false},
        {"no customer", [this] { f->PartyCodeTxt->setText(QStringLiteral("99999999")); f->EmpList->setEditText(QStringLiteral("Nobody")); },
         "Select a correct customer.", false},
        {"no such employee", [this] { f->EmpList->setEditText(QStringLiteral("Nobody")); f->Terms->clear(); },
         "Select a correct employee or leave it blank if you do not want to save an employee reference.", false},
        {"credit days not a number", [this] { f->Terms->setText(QStringLiteral("thirty")); },
         "Credit days must be a numeric figure.", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fixtures::agreeToDiscard(svc, f);
        // Cancel drops the entry left by the previous case, so that each one starts from the same
        // valid order and its faults do not pile up.
        f->CancelBttn->click();
        enterOrder();
        k.change();
        // Clears whatever was recorded while the entry was cancelled, retyped and spoiled, so the
        // single message counted below comes from Save.
        svc.clearRecords();
        f->SaveBttn->click();
        ASSERT_EQ(svc.messages().size(), 1);
        EXPECT_EQ(lastMessage(), QStringLiteral("Cannot Save: ") + QString::fromLatin1(k.message));
        EXPECT_EQ(kinds(93), 1);
        // Compared both ways: the duplicate serial must put the focus on DocNo, and the other
        // refusals must not.
        EXPECT_EQ(QApplication::focusWidget() == f->DocNo, k.focusDocNo);
    }
    // A blank employee and a single space as the reference pass.
    fixtures::agreeToDiscard(svc, f);
    f->CancelBttn->click();
    enterOrder();
    f->EmpList->setEditText(QString());
    f->D1->setText(QStringLiteral(" "));
    svc.clearRecords();
    f->SaveBttn->click();
    EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    EXPECT_EQ(kinds(93), 2);
    // A blank employee is stored as 0, not as null or an empty text.
    EXPECT_EQ(column(lastOf(93), QStringLiteral("EmpID")), "0");
}

// The find forms match their text criteria literally anywhere and their numbers exactly, and
// hand the chosen document to its form.
TEST_F(SaleOrderForm, FindFormsNarrowLiterallyAndOpenTheChosenDocument)
{
    struct Doc {
        int kind;
        qint64 docNo;
        const char* d1;
        const char* name;
        const char* amount;
    };
    // Chosen to tell a literal match from a pattern: as a wildcard "_" would match every name, yet
    // only Corner_Shop may be found, and "0%" would also catch PO-120, yet only "100%" may be.
    // PO-120 appears under both kinds to show that a search keeps to its own.
    const Doc docs[] = {
        {93, 1, "PO-120", "Retail Mart", "1608"}, {93, 2, "A12", "Corner_Shop", "1608.5"},
        {93, 3, "X-9", "Retail Mart", "99"},      {94, 1, "PO-120", "Retail Mart", "0"},
        {94, 2, "100%", "Corner Shop", "0"},
    };
    for (const Doc& d : docs) {
        fixtures::Document doc;
        doc.tranType = d.kind;
        doc.docNo = d.docNo;
        doc.d1 = QString::fromLatin1(d.d1);
        doc.text1 = QString::fromLatin1(d.name);
        doc.amount = *text::Money::parse(QString::fromLatin1(d.amount));
        doc.partyCode = doc.partyCode2 = customer;
        db.addDocument(doc);
    }
    struct Case {
        FindKind (*kind)();
        int criterion;
        const char* value;
        QStringList serials; // empty with a refusal
        const char* refusal;
    };
    // A criterion's number means different things per kind: 4 is the amount for orders but the
    // vehicle for challans. Amounts match exactly after parsing, so "1608" misses 1608.5 while
    // "1,608.50" finds it.
    const Case cases[] = {
        {saleOrderFind, 2, "12", {"1", "2"}, nullptr},
        {saleOrderFind, 3, "_", {"2"}, nullptr},
        {saleOrderFind, 4, "1608", {"1"}, nullptr},
        {saleOrderFind, 4, "1,608.50", {"2"}, nullptr},
        {saleOrderFind, 4, "about 99", {}, "Give amount to find."},
        {saleOrderFind, 0, "x", {}, "Give serial no. to find."},
        {saleOrderFind, 2, "", {}, "Give customer order ref. no. name to find."},
        {deliveryChallanFind, 2, "0%", {"2"}, nullptr},
        {deliveryChallanFind, 4, "", {}, "Give vehicle description to find."},
        {deliveryChallanFind, 5, "", {}, "Give driver name to find."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.value) + " in " + std::to_string(k.criterion));
        QString refusal;
        const auto q = findCriterionQuery(k.kind(), 1, k.criterion, QString::fromLatin1(k.value), db.today(), &refusal);
        if (k.refusal) {
            EXPECT_FALSE(q);
            EXPECT_EQ(refusal, QString::fromLatin1(k.refusal));
            continue;
        }
        ASSERT_TRUE(q);
        QStringList serials;
        // The second column of a find query carries the serial number.
        for (const auto& r : db.conn().select(q->sql, q->params).rows)
            serials << r.at(1).toString();
        EXPECT_EQ(serials, k.serials);
    }

    // The order's Find: a double-click opens the order in the form.
    svc.setModalHandler([&](QDialog& d) {
        // The handler stands in for the modal loop: it shows the dialog, acts as the user and
        // returns the result that the double-click left. The reference cast throws if another
        // dialog is opened.
        auto& find = dynamic_cast<FindForm&>(d);
        d.show();
        EXPECT_EQ(find.windowTitle(), "Find Sale Orders");
        // Three orders are listed; the two challans are not.
        EXPECT_EQ(find.TranGrid->model()->rowCount(), 3);
        const QModelIndex third = find.TranGrid->model()->index(2, 0);
        find.TranGrid->setCurrentIndex(third);
        emit find.TranGrid->doubleClicked(third);
        return int(d.result());
    });
    f->EditBttn->click();
    EXPECT_EQ(svc.modalsShown(), QStringList({"FindSO"}));
    EXPECT_FALSE(f->AddMode);
    EXPECT_EQ(f->DocNo->text(), "3");
    EXPECT_EQ(f->D1->text(), "X-9");
}

// A keyboard user meets the boxes each window shows in screen order, the hidden ones never.
TEST_F(OrderTest, BothWindowsTabChainsFollowTheScreen)
{
    // Both windows are opened while the list is built, before the first is walked.
    for (EntryForm* f : std::initializer_list<EntryForm*>{openOrders(), openChallans()}) {
        ASSERT_TRUE(f);
        const fixtures::TabWalk walk = fixtures::walkTabChain(f);
        EXPECT_EQ(walk.faultText(), "") << walk.describe();
        EXPECT_FALSE(walk.names().contains(QStringLiteral("IncomeCode"))) << walk.order();
        EXPECT_FALSE(walk.names().contains(QStringLiteral("Text6"))) << walk.order();
    }
}

// Closing either window drops what was typed without asking, resets the hand-over and, unlike
// the posting forms, leaves the dashboard's refresh alone.
TEST_F(OrderTest, ClosingResetsTheHandOverAndLeavesTheDashboard)
{
    shell::registerNavigation(*parent);
    parent->openWindow(QStringLiteral("Navigation"));
    auto* nav = qobject_cast<shell::Navigation*>(parent->windows().find(QStringLiteral("Navigation")));
    ASSERT_TRUE(nav);
    for (EntryForm* f : std::initializer_list<EntryForm*>{openOrders(), openChallans()}) {
        ASSERT_TRUE(f);
        // Disarmed before each close, so that a timer found armed afterwards could only have been
        // started by closing.
        nav->TodayTimer.disarm();
        type(f->PartyCodeTxt, QString::number(customer));
        // Any value but 0 will do, to show that closing resets it.
        parent->LedgerRef = 5;
        svc.clearRecords();
        svc.queueAnswer(ui::Button::Yes); // what was typed is dropped after the question
        EXPECT_TRUE(parent->windows().close(f->objectName()));
        EXPECT_EQ(svc.lastMessage().text, "Discard the changes?");
        EXPECT_EQ(parent->LedgerRef, 0);
        EXPECT_FALSE(nav->TodayTimer.isArmed());
    }
    // Neither window saved the entry it dropped.
    EXPECT_EQ(kinds(93) + kinds(94), 0);
}

} // namespace

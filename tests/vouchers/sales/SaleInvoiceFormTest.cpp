// The sale invoice form driven as a user drives it: typing, saving, browsing, loading.

#include "SaleInvoiceFixture.h"

#include "fixtures/TabWalk.h"
#include "fixtures/WindowFit.h"
#include "platform/ui/FormWidgets.h"

namespace {

using namespace vouchers;

// Follows one form through opening, entry, saving and loading back, and checks each stage both in
// its boxes and in the tables behind it. The worked invoice from the fixture supplies the figures:
// what the boxes show before the save must be in the database after it, and come back the same
// through Previous. The last test uses the same entry to check how overlong list texts are shown
// once the focus has left or the form has been reset. The form is opened only after the data it
// should pick up has been written.
TEST_F(SaleInvoiceTest, MenuOpensTheFormWithTheNextSerialAndDefaults)
{
    EXPECT_TRUE(parent->menuItem(QStringLiteral("SalMod"), 55)->isEnabled());
    db.addDocument(32, 7, QDate(2026, 8, 1));
    auto* f = openForm();
    ASSERT_TRUE(f);
    // Serial 7 is the highest in the book, so the next one offered is 8, although 1 to 6 were
    // never used.
    EXPECT_EQ(f->DocNo->text(), "8");
    EXPECT_EQ(f->TrDate->date(), QDate(2026, 12, 12));
    EXPECT_EQ(f->IncomeCode->text(), "40001001");
    EXPECT_EQ(f->IncomeAcc->text(), "Sales");
    EXPECT_EQ(f->LocationList->currentText(), "Main Store");
    EXPECT_EQ(f->EmpList->currentText(), "");
    EXPECT_EQ(f->Lines->rowCount(), 200);
    for (QLineEdit* b : {f->Discount, f->Carriage, f->Received, f->NetTotal, f->Balance})
        EXPECT_EQ(b->text(), "0.00") << b->objectName().toStdString();
    EXPECT_EQ(f->TCtn->text(), "0.0000");
    EXPECT_EQ(f->AmtWords->text(), "Rupees zero and 00/100 only.");
    EXPECT_TRUE(f->AddMode);
    for (QPushButton* b : {f->AddBttn, f->SaveBttn, f->CancelBttn, f->DelBttn, f->RetBttn, f->EditBttn, f->SetBttn,
                           f->PrintBill[0], f->PrintBill[1], f->ConvertBttn2})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
}

TEST_F(SaleInvoiceTest, WorkedExampleTypedSavedAndLoadedBack)
{
    auto* f = openForm();
    ASSERT_TRUE(f);
    enterWorkedInvoice(f);
    EXPECT_EQ(f->PartyNameTxt->text(), "Retail Mart");
    EXPECT_EQ(f->PartyAddress->text(), "12 Mall Road");
    EXPECT_EQ(f->Terms->text(), "30");
    // The employee comes with the customer: the fixture gives the account EmpID 2, and the same
    // key must be in the saved row below.
    EXPECT_EQ(f->EmpList->currentText(), "Office Sales");
    EXPECT_EQ(cell(f, 0, ItemCodeCol), "SOAP01");
    // 3.5 cartons of 6 are 21 pieces. The 12 + 1 scheme is reached once, which gives 1 free piece,
    // and 22 / 6 = 3.6667 cartons leave the stock.
    EXPECT_EQ(cell(f, 0, QuantityCol), "3.66666666666667"); // kept unrounded, shown at "0.00"
    // Traced through: 3.5 x 480 = 1680, less 5% (84) = 1596, less the typed discount of 6 = 1590,
    // plus carriage 30 = 1620, less 1000 received = 620 still owed.
    EXPECT_EQ(f->GrTot->text(), "1680.00");
    EXPECT_EQ(f->Disc->text(), "84.00");
    EXPECT_EQ(f->TExc->text(), "1596.00");
    EXPECT_EQ(f->TCtn->text(), "3.5000");
    EXPECT_EQ(f->TBonus->text(), "0.1667");
    EXPECT_EQ(f->GTotal->text(), "1590.00");
    EXPECT_EQ(f->NetTotal->text(), "1620.00");
    EXPECT_EQ(f->Balance->text(), "620.00");
    EXPECT_EQ(f->AmtWords->text(), "Rupees one thousand, six hundred twenty and 00/100 only.");

    f->SaveBttn->click();
    EXPECT_EQ(svc.messages().size(), 0) << lastMessage().toStdString();
    ASSERT_EQ(invoices(), 1);
    const qint64 tranNo = count("SELECT TranNo FROM Transactions WHERE TranType = 32");
    // Amounts are stored as whole ten-thousandths, so 27100000 is 2710.00 and the 6200000 below is
    // the 620.00 balance. Equal debit and credit sums are what keep the voucher balanced.
    EXPECT_EQ(count("SELECT SUM(Debit) FROM SubTransactions WHERE TranNo = ?", {tranNo}), 27100000);
    EXPECT_EQ(count("SELECT SUM(Credit) FROM SubTransactions WHERE TranNo = ?", {tranNo}), 27100000);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SubTransactions WHERE TranNo = ?", {tranNo}), 6);
    EXPECT_EQ(count("SELECT SUM(TrAmount - TotPayment) FROM AgingDr WHERE TranNo = ?", {tranNo}), 6200000);
    EXPECT_EQ(count("SELECT EmpID FROM Transactions WHERE TranNo = ?", {tranNo}), 2);
    // 21 pieces and 1 free of a 6-piece carton, kept unrounded.
    EXPECT_NEAR(db.conn().scalar("SELECT StockOut FROM StockFlow WHERE TranNo = ?", {tranNo}).toDouble() * 6, 22, 1e-9);

    // The form is ready for the next invoice; Previous shows the saved one.
    EXPECT_TRUE(f->AddMode);
    EXPECT_EQ(f->DocNo->text(), "2");
    EXPECT_EQ(f->PartyCodeTxt->text(), "");
    // The key is remembered even though the form has moved on to a blank invoice.
    EXPECT_EQ(f->LastSavedTranNo, tranNo);
    f->PrevBttn->click();
    EXPECT_FALSE(f->AddMode);
    EXPECT_EQ(f->DocNo->text(), "1");
    EXPECT_EQ(f->PartyCodeTxt->text(), QString::number(customer));
    EXPECT_EQ(f->PartyNameTxt->text(), "Retail Mart");
    EXPECT_EQ(f->Discount->text(), "6.00");
    EXPECT_EQ(f->Carriage->text(), "30.00");
    EXPECT_EQ(f->Received->text(), "1000.00");
    EXPECT_EQ(f->NetTotal->text(), "1620.00");
    EXPECT_EQ(f->Balance->text(), "620.00");
    EXPECT_EQ(cell(f, 0, CrtnCol), "3.5");
    EXPECT_EQ(cell(f, 0, ItemValueCol), "1596.00");
    EXPECT_TRUE(f->Lines->line(1).isBlank());
    // The loaded invoice has one line, yet the grid keeps its full 200 rows, so there is still
    // room to add lines while editing.
    EXPECT_EQ(f->Lines->rowCount(), 200);
}

// A location and an employee of 60 characters read from their first letter whenever the
// user is not in their boxes: after Tab has passed through them, and on the next invoice after
// a save made from the location's box.
TEST_F(SaleInvoiceTest, LongListEntriesShowTheirStartAfterTabAndOnTheNextInvoice)
{
    const QString location = QStringLiteral("Main Store Godown Number 02 Long Name Checking Edge Wide END");
    const QString employee = QStringLiteral("Office Sales Department Long Name Checking Edge Wide Xyz END");
    ASSERT_EQ(location.size(), 60);
    ASSERT_EQ(employee.size(), 60);
    db.conn().execute(QStringLiteral("UPDATE StockLocation SET LocationName = ? WHERE LocationID = 1"), {location});
    // The names are changed before the form opens, so that its lists are filled with the long
    // texts.
    db.conn().execute(QStringLiteral("UPDATE Employees SET EmpName = ? WHERE EmpID = 2"), {employee});
    auto* f = openForm();
    ASSERT_TRUE(f);
    activate();
    // A new invoice starts with no employee, so one is chosen here; otherwise the box would be
    // empty and prove nothing.
    f->EmpList->setCurrentIndex(f->EmpList->findText(employee));
    ASSERT_EQ(f->LocationList->currentText(), location);
    ASSERT_EQ(f->EmpList->currentText(), employee);
    // Both are far wider than their boxes: there is a start and an end to show.
    for (QComboBox* list : {f->LocationList, f->EmpList})
        ASSERT_GT(ui::roomFor(list->lineEdit(), list->currentText()), 2 * list->lineEdit()->width());

    const fixtures::TabWalk walk = fixtures::walkTabChain(f);
    // If Tab skipped either box, the check below would pass without having tested it.
    ASSERT_TRUE(walk.chain.contains(f->LocationList) && walk.chain.contains(f->EmpList)) << walk.order();
    EXPECT_EQ(fixtures::boxesShowingTheirEnd(f, QStringLiteral("after Tab")).join(u'\n').toStdString(), "");

    enterWorkedInvoice(f);
    // The save has to come from inside this box, since the box that holds the focus during the
    // reset is the one that could be left scrolled to its end.
    f->LocationList->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f->LocationList, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    ASSERT_EQ(invoices(), 1);
    EXPECT_EQ(f->DocNo->text(), "2");
    EXPECT_EQ(f->LocationList->currentText(), location);
    // An empty string means that no box was found showing its end; otherwise the joined text names
    // the ones that did.
    EXPECT_EQ(fixtures::boxesShowingTheirEnd(f, QStringLiteral("next invoice")).join(u'\n').toStdString(), "");
}

} // namespace

// Petty receipts and payments driven as a user does: the worked payment with its cash or bank
// lines, a re-save that moves them to another account, the checks in order, the balance of the
// account box, the cheque boxes, and the note and voucher printed after a save.

#include "LedgerVoucherFixture.h"

#include "vouchers/cashbank/CashVouchers.h"

#include <QListView>

using vouchers::AccAmountCol;
using vouchers::CashVoucherForm;

namespace {

// Drives the petty receipt and payment windows through their own boxes and buttons, then compares
// the rows left in the book, the texts on the form and the printed previews with worked figures.
// The two windows share one form class and mirror each other: a payment debits the typed accounts
// and credits the cash or bank account, a receipt does the reverse. To open a saved voucher again,
// a test puts its key in the parent's LedgerRef and then calls EditingRecord(), which reads that
// key. The header and its lines are checked apart, as they are stored in separate rows.
class CashVouchersTest : public LedgerVoucherTest {
protected:
    CashVoucherForm* openPayments() { return openWindow<CashVoucherForm>(QStringLiteral("CashPayments")); }
    CashVoucherForm* openReceipts() { return openWindow<CashVoucherForm>(QStringLiteral("CashReceipts")); }

    QStringList header(qint64 tranNo)
    {
        // The order of the columns is part of the helper's contract: callers cut ranges out by
        // position, so mid(1, 4) means Nature, partycode2, text2 and text3. Positions 5 and 6 are
        // tramount and Received, rewritten below with two decimals; a column added before them
        // would shift both the ranges and the money formatting.
        const auto r = db.conn().select(
            QStringLiteral("SELECT DocNo, Nature, partycode2, text2, text3, tramount, Received, WordsAmt, D1, D1Date, "
                           "text4, Cancel FROM Transactions WHERE TranNo = ?"),
            {tranNo});
        QStringList out;
        for (const QVariant& v : r.rows.at(0))
            out << v.toString();
        // The amounts as money.
        for (int i : {5, 6})
            out[i] = text::formatNumber(db::value::toMoney(r.rows.at(0).at(i)), u"0.00");
        return out;
    }
};

TEST_F(CashVouchersTest, WorkedPaymentWritesItsLinesAndTheirBankLines)
{
    // The codes below are written out as text, so the fixture's bank account has to be this very
    // one, or the later expectations would be about another account.
    ASSERT_EQ(bank, 11001001);
    CashVoucherForm* f = openPayments();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Petty Payments"));
    EXPECT_EQ(f->Lines->Lines->rowCount(), 100);
    EXPECT_EQ(f->TAmt->text(), QStringLiteral("0.00"));
    type(f->BankCode, QStringLiteral("11001001"));
    EXPECT_EQ(f->BankAcc->text(), QStringLiteral("City Bank"));
    // The arguments are the grid row, the account code, the description and the amount.
    typeLine(f, 0, QStringLiteral("60001001"), QStringLiteral("Freight"), QStringLiteral("80.00"));
    typeLine(f, 1, QStringLiteral("50001004"), QStringLiteral("Loading"), QStringLiteral("45.50"));
    EXPECT_EQ(f->TAmt->text(), QStringLiteral("125.50"));
    // The box shows the words with "Rupees" in front, while the stored WordsAmt checked below goes
    // without it.
    EXPECT_EQ(f->AmtWords->text(), QStringLiteral("Rupees one hundred twenty-five and 50/100 only."));
    QTest::mouseClick(f->SaveBttn, Qt::LeftButton);
    // A refusal would be recorded as a message, so an empty list means the save went through; the
    // text is streamed to show the reason if it did not.
    EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();

    const qint64 tranNo = lastTranNo(29);
    // The bank account gives "Cheque" in text3, where the cash account further down gives "Cash".
    // D1, D1Date and text4 are empty because the cheque boxes were not filled, and the final 0 is
    // Cancel.
    EXPECT_EQ(header(tranNo), (QStringList{"1", "Petty Payment", "11001001", "City Bank", "Cheque", "125.50", "125.50",
                                           "one hundred twenty-five and 50/100 only.", "", "", "", "0"}));
    // Each entry reads account, name, description, debit, credit. The typed lines come first, then
    // one bank line for each of them with the same description and the amount on the other side:
    // 80.00 + 45.50 on both sides, not a single bank line of 125.50.
    EXPECT_EQ(storedLines(tranNo), (QStringList{
                                       "60001001|Carriage & Freight Outwards|Freight|80.00|-",
                                       "50001004|Carriage & Freight Inwards|Loading|45.50|-",
                                       "11001001|City Bank|Freight|-|80.00",
                                       "11001001|City Bank|Loading|-|45.50",
                                   }));
    // Kept for comparison after the second save, to tell lines updated in place from lines deleted
    // and written anew.
    const QList<qint64> before = serials(tranNo);

    // Opened again: only its own lines are in the grid; a new account moves the bank lines.
    parent->LedgerRef = std::int32_t(tranNo);
    f->EditingRecord();
    EXPECT_EQ(f->BankCode->text(), QStringLiteral("11001001"));
    // The amount comes back into the grid without its trailing zero, although it was typed as
    // 45.50; the total box still shows two decimals.
    EXPECT_EQ(f->Lines->lines()[1].debit, QStringLiteral("45.5"));
    // Four lines are stored but two are shown. A bank line loaded here would be saved as if the
    // user had typed it and would gain a bank line of its own.
    EXPECT_TRUE(f->Lines->lines()[2].isBlank());
    EXPECT_EQ(f->TAmt->text(), QStringLiteral("125.50"));
    type(f->BankCode, QStringLiteral("10001001"));
    QTest::mouseClick(f->SaveBttn, Qt::LeftButton);
    EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
    EXPECT_EQ(header(tranNo).mid(1, 4),
              (QStringList{"Petty Payment", "10001001", "Cash in Hand", "Cash"}));
    EXPECT_EQ(storedLines(tranNo), (QStringList{
                                       "60001001|Carriage & Freight Outwards|Freight|80.00|-",
                                       "50001004|Carriage & Freight Inwards|Loading|45.50|-",
                                       "10001001|Cash in Hand|Freight|-|80.00",
                                       "10001001|Cash in Hand|Loading|-|45.50",
                                   }));
    // Just the two typed lines are held to their old serials; nothing is asked of the serials of
    // the bank lines.
    EXPECT_EQ(serials(tranNo).mid(0, 2), before.mid(0, 2));
}

// A line with an account and no amount is not written and gets no bank line; a line without
// a description takes the remarks on both its lines; negative lines keep their sign.
TEST_F(CashVouchersTest, ReceiptLinesWithoutAmountAreLeftOutAndDescriptionsFollowTheRemarks)
{
    CashVoucherForm* f = openReceipts();
    type(f->BankCode, QStringLiteral("10001001"));
    typeLine(f, 0, QStringLiteral("60001001"), {}, QStringLiteral("100"));
    typeLine(f, 1, QStringLiteral("50001004"), QStringLiteral("refund"), QStringLiteral("-25"));
    ASSERT_TRUE(typeCell(f, 2, vouchers::AccCodeCol, QStringLiteral("60001002")));
    // Typed after the lines, so row 0 was still without a description when its amount was entered,
    // yet it must end up with this text.
    type(f->Desc, QStringLiteral("Sundry"));
    // 100 - 25 = 75.00; row 2 has an account but no amount and adds nothing.
    EXPECT_EQ(f->TAmt->text(), QStringLiteral("75.00"));
    QTest::mouseClick(f->SaveBttn, Qt::LeftButton);
    EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
    const qint64 tranNo = lastTranNo(39);
    EXPECT_EQ(header(tranNo).mid(1, 6),
              (QStringList{"Petty Receipt", "10001001", "Cash in Hand", "Cash", "75.00", "75.00"}));
    // The sides are those of a receipt. The refund stays on the credit side as -25.00 instead of
    // turning into a debit of 25.00, and its cash line is negative in the same way, so the cash
    // debits still come to 75.00.
    EXPECT_EQ(storedLines(tranNo), (QStringList{
                                       "60001001|Carriage & Freight Outwards|Sundry|-|100.00",
                                       "50001004|Carriage & Freight Inwards|refund|-|-25.00",
                                       "10001001|Cash in Hand|Sundry|100.00|-",
                                       "10001001|Cash in Hand|refund|-25.00|-",
                                   }));
    // Saved again unchanged: no line multiplies.
    parent->LedgerRef = std::int32_t(tranNo);
    f->EditingRecord();
    QTest::mouseClick(f->SaveBttn, Qt::LeftButton);
    // Two typed lines and their two cash lines; a save that added to the old lines instead of
    // replacing or updating them would leave more.
    EXPECT_EQ(storedLines(tranNo).size(), 4);
}

TEST_F(CashVouchersTest, ChecksRefuseInOrder)
{
    // Serial 3 is taken up front for the duplicate case. This is also the one document of type 29
    // the count after the loop expects to find.
    db.addDocument(29, 3, QDate(2026, 12, 1));
    CashVoucherForm* f = openPayments();
    struct Case {
        const char* name;
        // Runs on a voucher that is otherwise fit to save, and spoils one thing in it.
        std::function<void()> setUp;
        QString message;
        QWidget* focus = nullptr; // the box focused after the message; nullptr: where it was
    };
    // The financial year runs from 01-07-2026 to 30-06-2027, so the two date cases each lie one
    // day outside it. The last case calls TotalValue() itself after emptying the grid, so that the
    // total is up to date when the button is pressed.
    const Case cases[] = {
        {"duplicate serial", [&] { f->DocNo->setText(QStringLiteral("3")); },
         QStringLiteral("This Serial No. already exists. Saving this would create duplicate values."), f->DocNo},
        {"before the year", [&] { f->TrDate->setDate(QDate(2026, 6, 30)); },
         QStringLiteral("Transaction date cannot be before starting date of financial year."), f->TrDate},
        {"after the year", [&] { f->TrDate->setDate(QDate(2027, 7, 1)); },
         QStringLiteral("Transaction date cannot be after ending date of financial year."), f->TrDate},
        {"no serial", [&] { f->DocNo->setText(QStringLiteral("")); }, QStringLiteral("Serial number must be a numeric figure.")},
        {"no account", [&] { f->BankCode->setText(QString()); }, QStringLiteral("Select correct cash account."), f->BankCode},
        {"unknown employee", [&] { f->EmpList->setEditText(QStringLiteral("Nobody")); },
         QStringLiteral("Select a correct employee or leave it blank if you do not want to save an employee "
                        "reference."),
         f->EmpList},
        {"negative total", [&] { ASSERT_TRUE(typeCell(f, 0, AccAmountCol, QStringLiteral("-5"))); },
         QStringLiteral("Transaction must have some value greater than 0.")},
        {"no lines", [&] { f->Lines->setLines({}); f->TotalValue(); },
         QStringLiteral("Transaction must have some value greater than 0.")},
    };
    // Qt reports a focus widget only while one of the application's windows is active, and the
    // cases below compare it.
    activate();
    for (const Case& c : cases) {
        // A fresh voucher for each case, so that what the previous one spoiled cannot cause this
        // refusal.
        f->NewRecord();
        type(f->BankCode, QStringLiteral("10001001"));
        typeLine(f, 0, QStringLiteral("60001001"), {}, QStringLiteral("10"));
        c.setUp();
        // Cleared after the set-up, so that only messages raised by the press are counted.
        svc.clearRecords();
        // The print button is used instead of Save because it runs the same checks first: a
        // refusal must then also leave the print timer unarmed.
        QTest::mouseClick(f->PrintBill[0], Qt::LeftButton);
        // Exactly one message: the first failed check ends the attempt.
        ASSERT_EQ(svc.messages().size(), 1) << c.name;
        EXPECT_EQ(svc.lastMessage().text, c.message) << c.name;
        EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Cannot Save")) << c.name;
        if (c.focus) {
            EXPECT_EQ(QApplication::focusWidget(), c.focus) << c.name;
        }
        EXPECT_FALSE(f->PrintTimer.isArmed()) << c.name;
    }
    EXPECT_TRUE(previews.empty());
    // None of the refused presses wrote a voucher; the one found is the document added at the
    // start.
    EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE TranType = 29")).toInt(), 1);
    // Dates on the year's first and last day pass.
    for (const QDate& d : {QDate(2026, 7, 1), QDate(2027, 6, 30)}) {
        f->NewRecord();
        type(f->BankCode, QStringLiteral("10001001"));
        typeLine(f, 0, QStringLiteral("60001001"), {}, QStringLiteral("10"));
        f->TrDate->setDate(d);
        svc.clearRecords();
        QTest::mouseClick(f->SaveBttn, Qt::LeftButton);
        EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
    }
}

TEST_F(CashVouchersTest, AccountBoxShowsTheYearsBalanceWhereTheRightAllows)
{
    // Debits of 500 and credits of 120 on the bank; a cancelled voucher and one of another
    // year do not count; the cash account's sides are equal.
    const qint64 live = db.addDocument(41, 1, QDate(2026, 12, 1));
    // 500 - 120 = 380.00 Dr. If the cancelled voucher counted, the box would show 1,380.00, and
    // with the other year's 7 it would show 387.00.
    db.addDebit(live, bank, text::Money::units(500));
    db.addCredit(live, bank, text::Money::units(120));
    db.addDebit(live, 10001001, text::Money::units(60));
    db.addCredit(live, 10001001, text::Money::units(60));
    const qint64 cancelled = db.addDocument(41, 2, QDate(2026, 12, 1));
    db.addDebit(cancelled, bank, text::Money::units(1000));
    db.setCancelled(cancelled, true);
    fixtures::Document old;
    old.tranType = 41;
    old.fyid = 2;
    db.addDebit(db.addDocument(old), bank, text::Money::units(7));

    CashVoucherForm* f = openReceipts();
    struct Case {
        QString typed;
        QString name;
        QString balance;
    };
    // An account whose sides cancel out (60 against 60) shows "0.00 Cr", while one without
    // entries, or no account at all, shows a bare "0.00".
    const Case cases[] = {
        {QStringLiteral("11001001"), QStringLiteral("City Bank"), QStringLiteral("380.00 Dr")},
        {QStringLiteral("10001001"), QStringLiteral("Cash in Hand"), QStringLiteral("0.00 Cr")},
        {QStringLiteral("12001001"), QStringLiteral("Walk-in Customer"), QStringLiteral("0.00")},
        {QStringLiteral("abc"), QString(), QStringLiteral("0.00")},
    };
    for (const Case& c : cases) {
        type(f->BankCode, c.typed);
        // Moves the focus out of the account box before anything is read, since leaving it is what
        // empties a code made of letters.
        f->Desc->setFocus();
        EXPECT_EQ(f->BankAcc->text(), c.name) << c.typed.toStdString();
        EXPECT_EQ(f->CBBalance->text(), c.balance) << c.typed.toStdString();
    }
    // Letters are emptied when the box is left.
    EXPECT_EQ(f->BankCode->text(), QString());
    // isVisibleTo() asks whether the label would show along with the form, so the result does not
    // depend on the form itself being on screen.
    EXPECT_TRUE(f->CBBalance->isVisibleTo(f));

    // The first window is closed before the user changes, so the one opened below is set up under
    // the clerk's rights.
    f->close();
    const int clerk = db.addUser(QStringLiteral("Clerk"));
    db.setRightWithheld(242, clerk, true);
    parent->KLVXUser = std::uint8_t(clerk);
    CashVoucherForm* g = openReceipts();
    EXPECT_FALSE(g->CBBalance->isVisibleTo(g));
    EXPECT_FALSE(g->BalLbl->isVisibleTo(g));
}

// The account box's list: the cash and bank accounts matching what is typed, under the box.
TEST_F(CashVouchersTest, AccountBoxListOffersCashAndBankAccountsUnderTheBox)
{
    CashVoucherForm* f = openPayments();
    activate();
    auto* list = f->findChild<QListView*>(QStringLiteral("BankList"));
    ASSERT_NE(list, nullptr);
    f->BankCode->setFocus();
    QTest::keyClicks(f->BankCode, QStringLiteral("1"));
    ASSERT_TRUE(list->isVisible());
    QStringList shown;
    for (int r = 0; r < list->model()->rowCount(); ++r)
        shown << list->model()->index(r, 0).data().toString();
    // The walk-in customer's code 12001001 begins with 1 as well, so its absence shows that the
    // list is limited to cash and bank accounts.
    EXPECT_EQ(shown, (QStringList{"10001001  Cash in Hand", "11001001  City Bank"}));
    // A widget's x() and y() are relative to its parent, so the bottom of the box is mapped into
    // the form's coordinates before the two are compared.
    const QPoint boxBottom = f->BankCode->mapTo(f, QPoint(0, f->BankCode->height()));
    EXPECT_EQ(list->x(), boxBottom.x());
    EXPECT_GE(list->y(), boxBottom.y());
    // Down into the list, Down to the bank, Enter: the code is written and the name box is next.
    // Each key goes where the focus is, its release too.
    const auto key = [](Qt::Key k) {
        // The focus is looked up again for the release because the press may have moved it;
        // QTest::keyClick would send both to the widget that had it first.
        QTest::keyPress(QApplication::focusWidget(), k);
        QTest::keyRelease(QApplication::focusWidget(), k);
    };
    key(Qt::Key_Down);
    ASSERT_EQ(QApplication::focusWidget(), list);
    // The first Down only enters the list, at its first row; it takes the second to reach the
    // bank.
    EXPECT_EQ(list->currentIndex().row(), 0);
    key(Qt::Key_Down);
    EXPECT_EQ(list->currentIndex().row(), 1);
    key(Qt::Key_Return);
    EXPECT_EQ(f->BankCode->text(), QStringLiteral("11001001"));
    EXPECT_EQ(f->BankAcc->text(), QStringLiteral("City Bank"));
    EXPECT_TRUE(f->BankAcc->hasFocus());
    // Emptying the box hides the list.
    f->BankCode->setFocus();
    f->BankCode->selectAll();
    QTest::keyClick(f->BankCode, Qt::Key_Backspace);
    EXPECT_FALSE(list->isVisible());
}

TEST_F(CashVouchersTest, PrintShowsTheNoteAndVoucherTheAccountingVoucherThenANewVoucher)
{
    parent->BizAdd = QStringLiteral("7 Mall Road, Lahore");
    parent->BizTel = QStringLiteral("Tel: 042-1234567");
    CashVoucherForm* f = openReceipts();
    type(f->BankCode, QStringLiteral("10001001"));
    typeLine(f, 0, QStringLiteral("60001001"), QStringLiteral("Outward freight back"), QStringLiteral("100"));
    typeLine(f, 1, QStringLiteral("50001004"), QStringLiteral("Inward freight back"), QStringLiteral("1050"));
    type(f->ChqNo, QStringLiteral("CH-1"));
    type(f->ChqDt, QStringLiteral("12-12-2026"));
    type(f->ChqBank, QStringLiteral("City Bank"));
    type(f->Desc, QStringLiteral("Refunds"));
    f->TrDate->setDate(QDate(2026, 12, 5));
    QTest::mouseClick(f->PrintBill[0], Qt::LeftButton);
    // Runs the pending print at once instead of waiting for the timer, and the assertion shows
    // that the press had armed it.
    ASSERT_TRUE(f->PrintTimer.fireNow());
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(docTypeWhileShown[0], 39);
    const QString note = previews[0].text();
    // Only the presence of each text is checked, not its place. The date prints without a leading
    // zero, and the amounts gain separators: 100.00 + 1,050.00 = 1,150.00.
    for (const QString& s :
         {QStringLiteral("RECEIPT NOTE"), QStringLiteral("Received From:"), QStringLiteral("Receipt Type:"),
          QStringLiteral("5-12-2026"), QStringLiteral("Cash"), QStringLiteral("CH-1"), QStringLiteral("12-12-2026"),
          QStringLiteral("City Bank"), QStringLiteral("Carriage & Freight Outwards"), QStringLiteral("Outward freight back"),
          QStringLiteral("100.00"), QStringLiteral("1,050.00"), QStringLiteral("Total Rs."), QStringLiteral("1,150.00"),
          QStringLiteral("Rupees one thousand, one hundred fifty and 00/100 only."), QStringLiteral("Refunds"),
          QStringLiteral("Admin")})
        EXPECT_TRUE(note.contains(s)) << s.toStdString() << "\n" << note.toStdString();
    // The cash lines of the other side are not on the note.
    EXPECT_FALSE(note.contains(QStringLiteral("Cash in Hand"))) << note.toStdString();
    // Once printed, the form has moved on to a new voucher: the one just saved took serial 1, so
    // the next is 2 and the cheque number is blank.
    EXPECT_TRUE(f->AddMode);
    EXPECT_EQ(f->DocNo->text(), QStringLiteral("2"));
    EXPECT_TRUE(f->ChqNo->text().isEmpty());

    // The cheque boxes come back with the voucher.
    parent->LedgerRef = std::int32_t(lastTranNo(39));
    f->EditingRecord();
    EXPECT_EQ(f->ChqNo->text(), QStringLiteral("CH-1"));
    EXPECT_EQ(f->ChqBank->text(), QStringLiteral("City Bank"));
    // Ticked but not saved by hand; the second print button has to carry the mark through to the
    // paper as "CANCELLED".
    f->CancelOption->setChecked(true);
    QTest::mouseClick(f->PrintBill[1], Qt::LeftButton);
    ASSERT_TRUE(f->PrintTimer.fireNow());
    ASSERT_EQ(previews.size(), 2u);
    // Unlike the note, this voucher shows both sides, so "Cash in Hand" is expected here.
    const QString voucher = previews[1].text();
    for (const QString& s : {QStringLiteral("PETTY RECEIPT VOUCHER"), QStringLiteral("CANCELLED"),
                             QStringLiteral("Cash in Hand"), QStringLiteral("Inward freight back")})
        EXPECT_TRUE(voucher.contains(s)) << s.toStdString() << "\n" << voucher.toStdString();
}

} // namespace

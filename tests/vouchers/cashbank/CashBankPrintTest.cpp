// The two prints of receipts and payments: "Print" saves, then a second later shows the
// receipt or payment note (RecPay); "Voucher" the accounting voucher. The note's layout alone:
// titles by kind, zero deduction rows closed up, the total row hidden when it repeats.

#include "CashBankFixture.h"

#include "platform/report/Engine.h"
#include "platform/report/Painter.h"
#include "fixtures/LayoutFit.h"
#include "vouchers/cashbank/RecPay.h"
#include "vouchers/cashbank/RecPayPetty.h"

#include <QDir>
#include <QFile>

namespace {

using namespace vouchers;

// Looks only at the first page and matches the whole text exactly, so a label that wraps or
// carries extra words is not found. With repeated texts the first one wins. The pointer refers
// into the document's own list, so the document must outlive it, and a text that is absent gives a
// null pointer.
const report::TextRun* runOf(const report::Document& doc, const QString& text)
{
    for (const report::TextRun& t : doc.pages[0].texts)
        if (t.text == text)
            return &t;
    return nullptr;
}

TEST_F(CashBankTest, PrintSavesThenShowsTheNoteAndClearsTheForm)
{
    // Called without an argument, openForm gives the receipt side, whose rows are stored as kind
    // 38; the payment tests pass false and get kind 28.
    CashBankForm* f = openForm();
    enterWorkedReceipt(f);
    type(f->ChqDt, QStringLiteral("15/12/26"));
    type(f->ChqBank, QStringLiteral("MCB Mall Road"));
    type(f->Desc, QStringLiteral("December cheque"));
    // The first button of PrintBill leads to the note, the second to the accounting voucher. Both
    // go through the same timer.
    f->PrintBill[0]->click();
    EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    // Saved at once; the note waits for the timer, the saved receipt still on the form.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE TranType = 38")), 1);
    // Between the save and the preview the form is in a waiting state: nothing shown yet, the
    // timer armed, Save disabled and the saved number 1 still in place. Clearing the form this
    // early would take away the receipt the note is about to show.
    EXPECT_TRUE(previews.empty());
    EXPECT_TRUE(f->PrintTimer.isArmed());
    EXPECT_FALSE(f->SaveBttn->isEnabled());
    EXPECT_EQ(f->DocNo->text(), QStringLiteral("1"));
    // Firing the timer by hand runs the pending print at once, so the test does not depend on the
    // clock.
    ASSERT_TRUE(f->PrintTimer.fireNow());
    // The size is asserted, not just expected, because the lines below index into the list. Titles
    // and document kinds are recorded in step with the previews, so one index serves all three.
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previewTitles[0], QStringLiteral("RECEIPT NOTE"));
    EXPECT_EQ(docTypeWhileShown[0], 38);
    // The amounts add up as 2,800 received + 72 tax + 28 discount = 2,900, and the words spell out
    // that total, not the cash received. The words wrap onto a second line and so share rows with
    // the deductions. The cheque date prints as it was typed, while the note's own date prints
    // with dashes and a four-digit year.
    EXPECT_EQ(previews[0].text(),
              "--- page 1 ---\n"
              "Tarvo Traders\n"
              "7 Mall Road, Lahore\n"
              "Tel: 042-1234567\n"
              "Date | 12-12-2026 | Serial No | 1 | RECEIPT NOTE\n"
              "Received From: | Ali Traders\n"
              "Receipt Type: | Cheque | Cheque No. | 445566 | Dated | 15/12/26\n"
              "Drawn On | MCB Mall Road\n"
              "Against Invoices | 12, \n"
              "Remarks | December cheque\n"
              "Amount in Words | Amount Received Rs. | 2,800.00\n"
              "Rupees two thousand, nine hundred and 00/100 | With-holding Tax Deducted Rs. | 72.00\n"
              "only. | Discount Rs. | 28.00\n"
              "Total Rs. | 2,900.00\n"
              "Prepared By | Received By | Approved By\n"
              "Admin");
    // The advance adjusted row is gone and the rows under it closed up, 285 twips apart.
    EXPECT_EQ(runOf(previews[0], QStringLiteral("Discount Rs."))->rect.top() -
                  runOf(previews[0], QStringLiteral("With-holding Tax Deducted Rs."))->rect.top(),
              runOf(previews[0], QStringLiteral("Total Rs."))->rect.top() -
                  runOf(previews[0], QStringLiteral("Discount Rs."))->rect.top());
    // Once the note has been shown the form is ready for the next entry: add mode, the next number
    // 2, Save enabled again, no print pending and the voucher recordset closed.
    EXPECT_TRUE(f->AddMode);
    EXPECT_EQ(f->DocNo->text(), QStringLiteral("2"));
    EXPECT_TRUE(f->SaveBttn->isEnabled());
    EXPECT_FALSE(f->PrintTimer.isArmed());
    EXPECT_FALSE(parent->VoucherRst.isOpen());
    // Into the book's own folder, never the folder the tests run from.
    const QString pdf = QDir(db.folder()).filePath(QStringLiteral("receipt-note.pdf"));
    ASSERT_TRUE(report::savePdf(previews[0], pdf));
    // A size above 1000 bytes only shows that something substantial was written; the content of
    // the PDF is not compared.
    EXPECT_GT(QFile(pdf).size(), 1000);
}

TEST_F(CashBankTest, VoucherPrintsTheRewrittenLinesOfAnEditedPayment)
{
    CashBankForm* f = openForm(false);
    type(f->BankCode, QStringLiteral("10001001"));
    type(f->PartyCode, QString::number(vendor));
    ASSERT_TRUE(typeCell(f, 0, AgingDocNoCol, QStringLiteral("B-7")));
    // A discount of 100 on a bill of 5,000 leaves 4,900 to pay, which gives the voucher three
    // lines: the vendor, the cash and the discount.
    ASSERT_TRUE(typeCell(f, 0, AgingDiscountCol, QStringLiteral("100")));
    f->SaveBttn->click();
    // The saved payment is brought back before the description is typed, so the print that follows
    // has an existing document to rewrite instead of a new one to add.
    f->RetBttn->click();
    type(f->Desc, QStringLiteral("paid at the mill"));
    f->PrintBill[1]->click();
    ASSERT_TRUE(f->PrintTimer.fireNow());
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(docTypeWhileShown[0], 28);
    // The edit is saved first; debits come first, then the credits, largest first.
    EXPECT_EQ(previews[0].text(), QStringLiteral(
                                      "--- page 1 ---\n"
                                      "Tarvo Traders\n"
                                      "7 Mall Road, Lahore\n"
                                      "Tel: 042-1234567\n"
                                      "Serial No : | 1 | Date : | 12-12-2026 | VENDOR PAYMENT VOUCHER\n"
                                      "Description : | paid at the mill\n"
                                      "Acc Code | Account Name | Debit (Rs.) | Credit (Rs.)\n"
                                      "%1 | Karachi Mills | 5,000.00\n"
                                      "Cash Paid - Invoices B-7, Chq Paid Rs.4900.00, Disc. Rs.100.00\n"
                                      "10001001 | Cash in Hand | 4,900.00\n"
                                      "Karachi Mills - Invoices B-7, Chq Paid Rs.4900.00, Disc.\n"
                                      "Rs.100.00\n"
                                      "40001003 | Discount Earned | 100.00\n"
                                      "Karachi Mills - Invoices B-7, Chq Paid Rs.4900.00, Disc.\n"
                                      "Rs.100.00\n"
                                      "Totals | 5,000.00 | 5,000.00\n"
                                      "Amount in Words : | Rupees five thousand and 00/100 only.\n"
                                      "Prepared By | Checked By | Approved By\n"
                                      "Admin")
                                      .arg(vendor));
    // Still a single row of this kind after saving twice: the edit replaced the first version and
    // did not add a second payment.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE TranType = 28")), 1);
    // The column name is quoted because DESC is a reserved word in SQL.
    EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT \"Desc\" FROM Transactions WHERE TranType = 28")).toString(),
              QStringLiteral("paid at the mill"));
    EXPECT_TRUE(f->AddMode);
}

TEST_F(CashBankTest, NoteOfAPaymentCancelledInCash)
{
    CashBankForm* f = openForm(false);
    type(f->BankCode, QStringLiteral("10001001"));
    type(f->PartyCode, QString::number(vendor));
    ASSERT_TRUE(typeCell(f, 0, AgingDocNoCol, QStringLiteral("B-7")));
    // The payment is marked as cancelled before its first save, and the note still has to show the
    // full 5,000 beside the CANCELLED mark.
    f->CancelOption->click();
    f->PrintBill[0]->click();
    ASSERT_TRUE(f->PrintTimer.fireNow());
    ASSERT_EQ(previews.size(), 1u);
    const QString text = previews[0].text();
    EXPECT_EQ(previewTitles[0], QStringLiteral("PAYMENT NOTE"));
    for (const char* expected : {"Payment To: | Karachi Mills", "Payment Type: | Cash", "CANCELLED",
                                 "Drawn On | Cash in Hand", "Against Invoices | B-7,", "Amount Paid Rs. | 5,000.00"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n" << text.toStdString();
    // Total equals the amount paid and every deduction is zero: a single amount row.
    EXPECT_FALSE(text.contains(QStringLiteral("Total Rs."))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("With-holding"))) << text.toStdString();
}

TEST(RecPayLayout, TitlesAndRowsByKindAndAmounts)
{
    // Kind 41 is neither a receipt nor a payment. It stands for the remaining case: an empty
    // title, plain captions and no currency symbol after the amount, although one is supplied
    // below.
    const struct {
        int docType;
        const char* title;
        const char* party;
        const char* amount;
        const char* window;
    } kinds[] = {
        {38, "RECEIPT NOTE", "Received From:", "Amount Received Rs.", "RECEIPT NOTE"},
        {39, "RECEIPT NOTE", "Received From:", "Amount Received Rs.", "RECEIPT NOTE"},
        {28, "PAYMENT NOTE", "Payment To:", "Amount Paid Rs.", "PAYMENT NOTE"},
        {29, "PAYMENT NOTE", "Payment To:", "Amount Paid Rs.", "PAYMENT NOTE"},
        {41, "", "Received From", "Amount", "Original"},
    };
    for (const auto& k : kinds) {
        // A fresh layout for each kind, since initRecPayLayout changes the one it is given and
        // captions from the previous round could otherwise hide a missing assignment.
        report::Layout l = recPayLayout();
        RecPayStart s;
        s.currencySymbol = QStringLiteral("Rs.");
        s.docType = k.docType;
        initRecPayLayout(l, s);
        EXPECT_EQ(l.control(QStringLiteral("VLabel"))->caption, QString::fromLatin1(k.title)) << k.docType;
        EXPECT_EQ(l.control(QStringLiteral("PartyName"))->caption, QString::fromLatin1(k.party)) << k.docType;
        EXPECT_EQ(l.control(QStringLiteral("AmtLbl"))->caption, QString::fromLatin1(k.amount)) << k.docType;
        EXPECT_EQ(l.caption, QString::fromLatin1(k.window)) << k.docType;
    }

    // Which rows show and where: withholding tax, advance, discount and total.
    const auto money = [](const char* s) { return *text::Money::parse(QString::fromLatin1(s)); };
    // The visible rows fill slots from 4608 downwards in steps of 285, in a fixed order, so
    // without withholding tax the advance moves from 4893 up to 4608. The total shows only when it
    // differs from the amount received: 1000 against 1000 hides it, 1500 against 1000 shows it
    // even with no deductions. A row is hidden for zero, not for a negative: 3500 - 1250 - 1250 =
    // 1000 keeps both deduction rows.
    const struct {
        const char* wh;
        const char* adv;
        const char* disc;
        const char* total;
        const char* received;
        const char* rows; // visible label: top
    } cases[] = {
        {"10", "20", "30", "1060", "1000", "ITLbl:4608 AdvLbl:4893 DiscLbl:5178 TLbl:5463"},
        {"0", "20", "30", "1050", "1000", "AdvLbl:4608 DiscLbl:4893 TLbl:5178"},
        {"0", "0", "0", "1000", "1000", ""},
        {"0", "0", "0", "1500", "1000", "TLbl:4608"},
        {"-1250", "0", "-1250", "1000", "3500", "ITLbl:4608 DiscLbl:4893 TLbl:5178"},
    };
    for (const auto& c : cases) {
        report::Layout l = recPayLayout();
        RecPayStart s;
        s.docType = 38;
        s.whTax = money(c.wh);
        s.advAdj = money(c.adv);
        s.discount = money(c.disc);
        s.trAmount = money(c.total);
        s.received = money(c.received);
        initRecPayLayout(l, s);
        QStringList rows;
        // The names are listed in printed order, so the joined string checks which rows show,
        // their sequence and their positions in one comparison.
        for (const char* name : {"ITLbl", "AdvLbl", "DiscLbl", "TLbl"}) {
            const report::Control* label = l.control(QString::fromLatin1(name));
            if (label->visible)
                rows << QStringLiteral("%1:%2").arg(QString::fromLatin1(name)).arg(label->rect.top());
        }
        EXPECT_EQ(rows.join(QLatin1Char(' ')), QString::fromLatin1(c.rows)) << c.wh << " " << c.adv << " " << c.disc;
    }
}

} // namespace

namespace {

// The petty cash note's letterhead leaves out an address or telephone the company does not
// have, and what is under them moves up into their place.
TEST(RecPayPettyLayout, LetterheadLinesWithoutAValueAreLeftOut)
{
    // Renders the note for petty cash kind 29 with only the address and telephone varying, so any
    // difference between two results comes from the letterhead. The status is overridden with an
    // empty text to keep the cancelled mark off the page.
    const auto rendered = [](const QString& address, const QString& tel) {
        report::Layout l = recPayPettyLayout();
        initRecPayPetty(l, {QStringLiteral("Tarvo Traders"), address, tel, QStringLiteral("Rs."), QStringLiteral("Admin"), 29});
        const auto data = fixtures::widestData(l, 20, {{QStringLiteral("cstatus"), QString()}});
        return report::render(l, data.get());
    };
    const report::Document full = rendered(QStringLiteral("7 Mall Road"), QStringLiteral("Tel: 042-1234567"));
    // The telephone arrives with its prefix already attached, so a missing number is "Tel: " and
    // not an empty text. The line must be left out in that case too, prefix included.
    const report::Document bare = rendered(QString(), QStringLiteral("Tel: "));
    EXPECT_TRUE(full.pageText(0).startsWith(QLatin1String("Tarvo Traders\n7 Mall Road\nTel: 042-1234567\n")))
        << full.pageText(0).toStdString();
    EXPECT_TRUE(bare.pageText(0).startsWith(QLatin1String("Tarvo Traders\n"))) << bare.pageText(0).toStdString();
    EXPECT_FALSE(bare.pageText(0).contains(QLatin1String("Tel:")));
    EXPECT_FALSE(full.pageText(0).contains(QLatin1String("CANCELLED")));
    // The date label sits below the letterhead, so the distance it moves measures how far
    // everything under the missing lines closed up: 240 + 336 = 576.
    const report::TextRun* fullDate = runOf(full, QStringLiteral("Date"));
    const report::TextRun* bareDate = runOf(bare, QStringLiteral("Date"));
    // Both labels must have been found before their positions are read, as runOf returns null for
    // a missing text.
    ASSERT_TRUE(fullDate && bareDate);
    // The address's slot (240) and the telephone's (336, down to the rule).
    EXPECT_EQ(fullDate->rect.top() - bareDate->rect.top(), 576);
}

TEST_F(CashBankTest, NegativeDeductionsPrintWithTheirSignsAndTheReceiptVoucherBalances)
{
    CashBankForm* f = openForm();
    type(f->BankCode, QString::number(bank));
    type(f->PartyCode, QString::number(customer));
    ASSERT_TRUE(typeCell(f, 0, AgingDocNoCol, QStringLiteral("12")));
    // Tax withheld below zero is refused at its cell; a discount below zero is taken.
    EXPECT_FALSE(typeCell(f, 0, AgingWHTaxCol, QStringLiteral("-1250")));
    ASSERT_TRUE(typeCell(f, 0, AgingDiscountCol, QStringLiteral("-2500")));
    // The refused tax leaves no trace in the amount. The negative discount raises it: 2,400 -
    // (-2,500) = 4,900.
    EXPECT_EQ(f->Amt->text(), QStringLiteral("4900.00"));
    f->PrintBill[0]->click();
    ASSERT_TRUE(f->PrintTimer.fireNow());
    ASSERT_EQ(previews.size(), 1u);
    const QString note = previews[0].text();
    // The refused tax counts as zero on the note, so its row is hidden, while the negative
    // discount keeps its row and prints in parentheses. The total is 4,900 - 2,500 = 2,400.
    EXPECT_FALSE(note.contains(QStringLiteral("With-holding Tax Deducted"))) << note.toStdString();
    EXPECT_TRUE(note.contains(QStringLiteral("Discount Rs. | (2,500.00)"))) << note.toStdString();
    EXPECT_TRUE(note.contains(QStringLiteral("Total Rs. | 2,400.00"))) << note.toStdString();

    // Printing the note cleared the form, so the saved receipt has to be fetched again before its
    // voucher can be printed.
    f->RetBttn->click();
    f->PrintBill[1]->click();
    ASSERT_TRUE(f->PrintTimer.fireNow());
    ASSERT_EQ(previews.size(), 2u);
    const QString voucher = previews[1].text();
    EXPECT_EQ(docTypeWhileShown[1], 38);
    EXPECT_TRUE(voucher.contains(QStringLiteral("CUSTOMER RECEIPT VOUCHER"))) << voucher.toStdString();
    // Debits: the bank 4,900; credits: the customer 2,400 and the discount 2,500.
    EXPECT_TRUE(voucher.contains(QStringLiteral("Totals | 4,900.00 | 4,900.00"))) << voucher.toStdString();
    // On the voucher the negative discount loses its sign and appears as a plain 2,500 on the
    // credit side, which is what brings the credits up to the 4,900 debited to the bank.
    EXPECT_TRUE(voucher.contains(QStringLiteral("60001002 | Discount Given to Parties | 2,500.00"))) << voucher.toStdString();
}

} // namespace

// The two prints of the purchase bill form: "Print" shows the printed bill at once, with the
// saved bill still on the form, and clears the form after the preview; "Voucher" prints the
// accounting voucher about a second after the save.

#include "PurchaseBillFixture.h"

#include "platform/report/Painter.h"

#include <QFile>
#include <QImage>

namespace {

using namespace vouchers;

// Matches the whole text of a run exactly, on the first page, so the document needs at least one
// page. The pointer goes into doc and is good as long as that document is neither changed nor
// cleared; null means no run has this text.
const report::TextRun* runOf(const report::Document& doc, const QString& text)
{
    for (const report::TextRun& t : doc.pages[0].texts)
        if (t.text == text)
            return &t;
    return nullptr;
}

class PurchaseBillPrint : public PurchaseBillTest {
protected:
    // An ASSERT in a helper returns from the helper alone, so a failed save is reported but the
    // calling test carries on. The picture goes to the working directory, where the next print
    // picks it up.
    void writeLogo()
    {
        QImage logo(40, 24, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        ASSERT_TRUE(logo.save(QStringLiteral("mylogo.jpg"), "JPG"));
    }
    // Types the worked example and prints it; returns the page text.
    QString printWorkedBill(bool cancelled = false)
    {
        // A test may print twice. Emptying the list makes front() the bill of this call and lets
        // the caller expect exactly one preview; a reference taken from an earlier preview dangles
        // from here on.
        previews.clear();
        formSerialWhileShown.clear();
        auto* f = shownForm() ? shownForm() : openForm();
        enterWorkedBill(f);
        type(f->D1Dt, QStringLiteral("10-12-2026"));
        type(f->D2, QStringLiteral("PO-3"));
        type(f->D2Dt, QStringLiteral("01-12-2026"));
        if (cancelled)
            f->CancelOption->click();
        f->PrintBill[0]->click();
        // A refused print yields an empty string instead of reading front() of an empty list, so
        // the caller's size check can report the message.
        return previews.empty() ? QString() : previews.front().text();
    }
};

TEST_F(PurchaseBillPrint, PrintShowsTheBillWhileTheFormHoldsItThenClears)
{
    const QString text = printWorkedBill();
    ASSERT_EQ(previews.size(), 1u) << lastMessage().toStdString();
    // The amounts chain: 5 x 900.00 = 4,500.00, less 67.50 = 4,432.50, less 32.50 = 4,400.00, plus
    // 75.00 = 4,475.00, less 2,000.00 paid = 2,475.00. FOC is 5 free pieces of a carton of 24,
    // 5/24 = 0.21.
    EXPECT_EQ(text,
              "--- page 1 ---\n"
              "Tarvo Traders\n"
              "7 Mall Road, Lahore\n"
              "Tel: 042-1234567\n"
              "E-Mail: sales@tarvo.pk\n"
              "Purchase No. | 1 | Purchase Date | 12-12-2026 | PURCHASE INVOICE\n"
              "From: M/s | Karachi Traders | Vendor Invoice No. | KT-881\n"
              "Address | 4 Bolton Market | Vendor Invoice Date | 10-12-2026\n"
              "Purchase Order No. | PO-3\n"
              "Purchase Order Date | 01-12-2026\n"
              "Telephone | 021-778899\n"
              "Credit Days | 45\n"
              "S. No. | Particulars | Quantity | FOC | Rate | Gross Amount | Discount | Net Amount\n"
              "1 | Green Tea | 5.00 | 0.21 | 900.00 | 4,500.00 | 67.50 | 4,432.50\n"
              "Totals  Rs. | 5.00 | 0.21 | 4,500.00 | 67.50 | 4,432.50\n"
              "Amount in Words :\n"
              "Additional Discount  Rs. | 32.50\n"
              "Rupees four thousand, four hundred seventy-five and 00/100\n"
              "only. | Gross Total  Rs. | 4,400.00\n"
              "Carriage & Freight  Rs. | 75.00\n"
              "Net Total  Rs. | 4,475.00\n"
              "Amount Paid  Rs. | 2,000.00\n"
              "Balance  Rs. | 2,475.00\n"
              "Authorized Signatures\n"
              "Prepared By: Admin");
    EXPECT_EQ(docTypeWhileShown, std::vector<int>({22}));
    EXPECT_EQ(memberOpenWhileShown, std::vector<bool>({true}));
    // Recorded during the preview: the form still had serial 1. The checks on the form below run
    // after the preview, when it has moved on to serial 2, so the two together prove the order.
    EXPECT_EQ(formSerialWhileShown, std::vector<QString>({"1"}));
    EXPECT_FALSE(parent->VoucherRst.isOpen());
    auto* f = shownForm();
    EXPECT_TRUE(f->AddMode);
    EXPECT_EQ(f->DocNo->text(), "2");
    EXPECT_EQ(bills(), 1);
    EXPECT_FALSE(text.contains("CANCELLED"));

    ASSERT_TRUE(report::savePdf(previews.front(), QStringLiteral("bill.pdf")));
    QFile pdf(QStringLiteral("bill.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
}

TEST_F(PurchaseBillPrint, LetterheadBesideTheLogoOrCentredAndTheCancelledMark)
{
    printWorkedBill();
    ASSERT_EQ(previews.size(), 1u);
    const report::TextRun* name = runOf(previews.front(), QStringLiteral("Tarvo Traders"));
    ASSERT_TRUE(name);
    // Without a picture the letterhead takes the full width from the left margin and is centred in
    // it.
    EXPECT_EQ(name->rect.left(), 1000);
    EXPECT_EQ(name->rect.width(), 10080);
    EXPECT_EQ(name->align, report::Align::Center);
    EXPECT_TRUE(previews.front().pages[0].images.isEmpty());

    writeLogo();
    const QString text = printWorkedBill(true);
    ASSERT_EQ(previews.size(), 1u);
    const report::Document& withLogo = previews.front();
    ASSERT_EQ(withLogo.pages[0].images.size(), 1);
    EXPECT_EQ(withLogo.pages[0].images[0].rect, QRect(1000, 300, 2580, 1575));
    const report::TextRun* email = runOf(withLogo, QStringLiteral("E-Mail: sales@tarvo.pk"));
    ASSERT_TRUE(email);
    // With the logo, the text starts at 3592, which is 12 units right of the logo's edge at 1000 +
    // 2580 = 3580.
    EXPECT_EQ(email->rect.left(), 1000 + 2592);
    EXPECT_TRUE(text.contains("CANCELLED"));
}

TEST_F(PurchaseBillPrint, VoucherPrintsASecondAfterTheSaveThenClears)
{
    auto* f = openForm();
    ASSERT_TRUE(f);
    enterWorkedBill(f);
    f->PrintBill[1]->click();
    ASSERT_EQ(bills(), 1) << lastMessage().toStdString();
    // Saved, not printed yet; the form still holds the bill.
    EXPECT_TRUE(previews.empty());
    EXPECT_TRUE(f->PrintTimer.isArmed());
    EXPECT_EQ(f->DocNo->text(), "1");
    // The preview waits for the print timer's second, not for the click.
    EXPECT_EQ(f->PrintTimer.interval(), 1000);
    // Fires the armed timer by hand, so the test need not wait out the second.
    ASSERT_TRUE(f->PrintTimer.fireNow());
    ASSERT_EQ(previews.size(), 1u);
    const QString text = previews.front().text();
    EXPECT_TRUE(text.contains("PURCHASE VOUCHER")) << text.toStdString();
    EXPECT_TRUE(text.contains("Rupees four thousand, four hundred seventy-five and 00/100 only.")) << text.toStdString();
    // Debits are 4,500 purchases + 2,000 paid to the vendor + 75 carriage; credits are 4,475
    // vendor + 2,000 cash + 100 discounts. Both make 6,575.
    EXPECT_TRUE(text.contains("Totals | 6,575.00 | 6,575.00")) << text.toStdString();
    EXPECT_EQ(docTypeWhileShown, std::vector<int>({22}));
    EXPECT_TRUE(f->AddMode);
    EXPECT_EQ(f->DocNo->text(), "2");
    EXPECT_FALSE(f->PrintTimer.isArmed());
}

TEST_F(PurchaseBillPrint, PrintOfABillThatFailsACheckPrintsNothing)
{
    auto* f = openForm();
    ASSERT_TRUE(f);
    f->PrintBill[0]->click();
    // On an untouched form the serial and the date pass, so the blank vendor invoice number is the
    // first check to refuse. The save comes before the print, hence neither a bill nor a preview.
    EXPECT_EQ(lastMessage(), "Cannot Save: Select correct vendor invoice number.");
    EXPECT_TRUE(previews.empty());
    EXPECT_EQ(bills(), 0);
}

} // namespace

// The two prints of the return forms: "Print" shows the credit or debit note at once, from
// the saved note the form still shows, and clears the form after the preview; "Voucher"
// prints the accounting voucher a second after the save.

#include "ReturnFixture.h"

#include "platform/report/Painter.h"

#include <functional>
#include <QFile>
#include <QImage>

namespace {

using namespace vouchers;

// Looks at the first page only and needs the document to have one. The match is on the whole text
// of a run, and null means that no run matched, so callers check before use. The pointer leads
// into the document itself and must not be used after that document is cleared.
const report::TextRun* runOf(const report::Document& doc, const QString& text)
{
    for (const report::TextRun& t : doc.pages[0].texts)
        if (t.text == text)
            return &t;
    return nullptr;
}

class ReturnPrint : public ReturnTest {};

TEST_F(ReturnPrint, CreditNotePrintsTheSavedNoteThenTheFormClears)
{
    addReturnedDocuments();
    auto* f = openSale();
    ASSERT_TRUE(f);
    enterCreditNote(f);
    // The same entry is stored with 30 days in the save test, so the 15 in the expected text shows
    // that the print carries what was typed here.
    type(f->Terms, QStringLiteral("15"));
    f->PrintBill[0]->click();
    // An assertion that stops the test, because front() on an empty list is undefined; the last
    // message is added to explain a print that was refused.
    ASSERT_EQ(previews.size(), 1u) << lastMessage().toStdString();
    // The amounts follow one chain: 3.00 x 400.00 = 1,200.00, less 60.00 = 1,140.00, less 40.00 =
    // 1,100.00, plus 20.00 = 1,120.00, less 300.00 paid = 820.00. The words spell the net total of
    // 1,120.00, although they stand next to the rows above it. The whole page is compared, so a
    // change of order, label or number format fails here too.
    EXPECT_EQ(previews.front().text(),
              "--- page 1 ---\n"
              "Tarvo Traders\n"
              "7 Mall Road, Lahore\n"
              "Tel: 042-1234567\n"
              "E-Mail: sales@tarvo.pk\n"
              "Serial No. | 1 | Date | 12-12-2026 | CREDIT NOTE\n"
              "From: M/s | Bright Stores | Terms of Payment | 15\n"
              "Address | 12 Anarkali\n"
              "Sale Invoice No. | 7\n"
              "Telephone | 042-555111 | Sale Invoice Date | 03-11-2026\n"
              "Description | Damaged\n"
              "S. No. | Particulars | Quantity | FOC | Rate | Gross Amount | Discount | Net Amount\n"
              "1 | Soap Bar | 3.00 | 0.25 | 400.00 | 1,200.00 | 60.00 | 1,140.00\n"
              "Totals  Rs. | 3.00 | 0.25 | 1,200.00 | 60.00 | 1,140.00\n"
              "Amount in Words :\n"
              "Additional Discount  Rs. | 40.00\n"
              "Rupees one thousand, one hundred twenty and 00/100 only.\n"
              "Gross Total  Rs. | 1,100.00\n"
              "Carriage & Freight  Rs. | 20.00\n"
              "Net Total  Rs. | 1,120.00\n"
              "Amount Paid  Rs. | 300.00\n"
              "Balance  Rs. | 820.00\n"
              "Authorized Signatures\n"
              "Prepared By: Admin");
    // 35 is the TranType under which a credit note is stored; the single entry goes with the
    // single preview.
    EXPECT_EQ(docTypeWhileShown, std::vector<int>({35}));
    EXPECT_FALSE(parent->VoucherRst.isOpen());
    EXPECT_TRUE(f->AddMode);
    // The note took serial 1, so a form ready for serial 2 shows that the print button saved the
    // note and moved on to a new one.
    EXPECT_EQ(f->DocNo->text(), "2");
    ASSERT_TRUE(report::savePdf(previews.front(), QStringLiteral("credit.pdf")));
    QFile pdf(QStringLiteral("credit.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // Only the signature that opens a PDF file is checked; the content is covered by the text
    // comparison above.
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
}

TEST_F(ReturnPrint, DebitNotePrintsBothThePurchaseAndTheVendorInvoice)
{
    addReturnedDocuments();
    auto* f = openPurchase();
    ASSERT_TRUE(f);
    enterDebitNote(f);
    // Chosen before the print, because the page is made from the saved note; this is what puts
    // CANCELLED into the expected text.
    f->CancelOption->click();
    f->PrintBill[0]->click();
    ASSERT_EQ(previews.size(), 1u) << lastMessage().toStdString();
    // The stamp stands over the vendor's invoice rows.
    EXPECT_EQ(previews.front().text(),
              "--- page 1 ---\n"
              "Tarvo Traders\n"
              "7 Mall Road, Lahore\n"
              "Tel: 042-1234567\n"
              "E-Mail: sales@tarvo.pk\n"
              "Serial No. | 1 | Date | 12-12-2026 | DEBIT NOTE\n"
              "To: M/s | Karachi Traders | Terms of Payment | 45\n"
              "Address | 4 Bolton Market | Purchase No. | 7\n"
              "Purchase Date | 02-11-2026\n"
              "Vendor Invoice No. | KT-77\n"
              "Telephone | 021-778899\n"
              "Vendor Invoice Date | 01-11-2026\n"
              "Description | Short weight\n"
              "CANCELLED\n"
              "S. No. | Particulars | Quantity | FOC | Rate | Gross Amount | Discount | Net Amount\n"
              "1 | Basmati Rice | 4.00 | 0.40 | 150.00 | 600.00 | 0.00 | 600.00\n"
              "Totals  Rs. | 4.00 | 0.40 | 600.00 | 0.00 | 600.00\n"
              "Amount in Words :\n"
              "Additional Discount  Rs. | 25.00\n"
              "Rupees five hundred seventy-five and 00/100 only.\n"
              "Gross Total  Rs. | 575.00\n"
              "Carriage & Freight  Rs. | 0.00\n"
              "Net Total  Rs. | 575.00\n"
              "Amount Received  Rs. | 100.00\n"
              "Balance  Rs. | 475.00\n"
              "Authorized Signatures\n"
              "Prepared By: Admin");
    // 25 is the TranType of a debit note, the counterpart of 35 for a credit note.
    EXPECT_EQ(docTypeWhileShown, std::vector<int>({25}));
    EXPECT_TRUE(purchaseForm()->AddMode);
}

TEST_F(ReturnPrint, LetterheadBesideTheLogoOrCentred)
{
    // The pass without a logo has to come first: the second pass writes mylogo.jpg into the
    // working directory, and nothing here removes it again.
    for (bool logo : {false, true}) {
        SCOPED_TRACE(logo);
        if (logo) {
            QImage picture(40, 24, QImage::Format_RGB32);
            picture.fill(Qt::darkBlue);
            ASSERT_TRUE(picture.save(QStringLiteral("mylogo.jpg"), "JPG"));
        }
        // Each pass expects exactly one preview, so the one from the pass before must go. This
        // also ends the life of the run that pass was looking at.
        previews.clear();
        // The first pass opens the form; the second finds it still open and cleared for a new
        // note, and uses it again.
        auto* f = saleForm() ? saleForm() : openSale();
        ASSERT_TRUE(f);
        enterCreditNote(f);
        f->PrintBill[0]->click();
        ASSERT_EQ(previews.size(), 1u) << lastMessage().toStdString();
        const report::TextRun* name = runOf(previews.front(), QStringLiteral("Tarvo Traders"));
        ASSERT_TRUE(name);
        // Without a logo the name is centred in a box starting at 1000; with one the box starts at
        // 1000 + 2592 = 3592 and the name is set to the right, which leaves the left side to the
        // picture.
        EXPECT_EQ(name->rect.left(), logo ? 1000 + 2592 : 1000);
        EXPECT_EQ(name->align, logo ? report::Align::Right : report::Align::Center);
        EXPECT_EQ(previews.front().pages[0].images.size(), logo ? 1 : 0);
    }
}

// "Voucher" saves, then about a second later shows the accounting voucher titled by the kind,
// with the note's ledger lines, then clears the form.
TEST_F(ReturnPrint, VoucherPrintsASecondAfterTheSaveThenClears)
{
    addReturnedDocuments();
    struct Case {
        const char* title;
        int tranType;
        // Opens the form of its kind and fills it in. Returning the base type lets one loop drive
        // both forms.
        std::function<EntryForm*()> enter;
        const char* totals;
    };
    // Both sides of a voucher must agree. Credit note: debits 1,200 + 300 + 20 and credits 1,120 +
    // 300 + 100 both give 1,520. Debit note: debits 575 + 100 + 25 and credits 600 + 100 both give
    // 700. The payment counts on both sides, so the totals are larger than the note.
    const Case cases[] = {
        {"SALE RETURN VOUCHER", 35,
         [this]() -> EntryForm* {
             auto* f = openSale();
             enterCreditNote(f);
             return f;
         },
         "Totals | 1,520.00 | 1,520.00"},
        {"PURCHASE RETURN VOUCHER", 25,
         [this]() -> EntryForm* {
             auto* f = openPurchase();
             enterDebitNote(f);
             return f;
         },
         "Totals | 700.00 | 700.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        previews.clear();
        // Both lists outlive a case, so what the credit note left would otherwise be counted for
        // the debit note.
        docTypeWhileShown.clear();
        EntryForm* f = c.enter();
        ASSERT_TRUE(f);
        f->CancelOption->click();
        f->PrintBill[1]->click();
        // The click alone has already saved the note, while the preview is still to come and the
        // form still shows serial 1. Serial 1 is right for the second case as well, since each
        // kind of note is numbered on its own.
        ASSERT_EQ(documents(c.tranType), 1) << lastMessage().toStdString();
        EXPECT_TRUE(previews.empty());
        EXPECT_TRUE(f->PrintTimer.isArmed());
        EXPECT_EQ(f->DocNo->text(), "1");
        // The preview waits for the print timer's second, not for the click.
        EXPECT_EQ(f->PrintTimer.interval(), 1000);
        // Fires the armed timer by hand, so the test does not wait out the second.
        ASSERT_TRUE(f->PrintTimer.fireNow());
        ASSERT_EQ(previews.size(), 1u);
        const QString text = previews.front().text();
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.title))) << text.toStdString();
        EXPECT_TRUE(text.contains("CANCELLED")) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.totals))) << text.toStdString();
        EXPECT_EQ(docTypeWhileShown, std::vector<int>({c.tranType}));
        EXPECT_TRUE(f->AddMode);
        EXPECT_EQ(f->DocNo->text(), "2");
        // The timer must not stay armed, or the cleared form would be printed again.
        EXPECT_FALSE(f->PrintTimer.isArmed());
    }
}

} // namespace

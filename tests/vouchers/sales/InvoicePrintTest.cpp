// The printed sale invoices, read back from the page model: each layout of the print
// settings, the letterhead modes, the totals that close up, the cancel mark, long invoices,
// the hand-over, and the range print.

#include "platform/report/Painter.h"
#include "vouchers/common/PrintFixture.h"
#include "vouchers/common/PrintHandOver.h"
#include "vouchers/sales/InvoicePrint.h"
#include "vouchers/sales/InvoicePrintRules.h"

#include <QFile>
#include <QImage>
#include <QSet>

namespace vouchers {
namespace {

using printtest::Invoice;
using printtest::Line;
using printtest::PrintTest;
using text::Money;

// The first run on `page` reading `text`; nullptr when there is none.
const report::TextRun* runOf(const report::Document& doc, int page, const QString& text)
{
    // The match is on the whole text of a run, so a caption joined to other words is not found.
    // The page must exist. The pointer returned points into `doc` and is good only as long as that
    // document lives.
    for (const report::TextRun& t : doc.pages[page].texts)
        if (t.text == text)
            return &t;
    return nullptr;
}

// Each test saves an invoice through the fixture, prints it and reads `previews`. Runs and
// documents taken from `previews` must be used before the next call of `printed`, which empties
// the list and so ends their life.
class InvoicePrintTest : public PrintTest {
protected:
    // Prints `tranNo` on the layout of `code` and returns the one preview's text.
    QString printed(qint64 tranNo, int code)
    {
        // Emptied first, so that `previews.front()` afterwards is the print just made and not one
        // of an earlier layout in the same test.
        previews.clear();
        // The layout is picked from this field of the parent and not from an argument, so it has
        // to be set before the print call.
        parent->InvoiceType = static_cast<std::uint8_t>(code);
        printSaleInvoice(*parent, tranNo);
        return onlyPreviewText();
    }

    // An invoice of one undiscounted line, with the additional discount and carriage given.
    Invoice plainInvoice(Money discount, Money carriage)
    {
        Invoice inv = usualInvoice();
        // Dropping the first line takes the discounted Green Tea away and leaves Black Tea, worth
        // 300.00 with no line discount, so that the totals depend on the two arguments alone.
        inv.lines.erase(inv.lines.begin());
        inv.discount = discount;
        inv.carriage = carriage;
        inv.received = Money();
        // The net total is stored with the invoice and has to agree with the line and the
        // arguments: a discount of 5 and carriage of 8 give 300 - 5 + 8 = 303.
        inv.netTotal = Money::units(300) - discount + carriage;
        return inv;
    }

    // Writes the picture under the name the letterhead looks for, relative to the current folder.
    // Once it is there, later prints of the same test find it too, so a test of the letterhead
    // without a logo must print before calling this.
    void writeLogo()
    {
        QImage logo(40, 24, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        ASSERT_TRUE(logo.save(QStringLiteral("mylogo.jpg"), "JPG"));
    }
};

// Compares the whole text of the page, row by row, with " | " between the runs of one row. A moved
// caption, a changed number format or a lost row therefore fails here, even where no other test
// looks at it.
TEST_F(InvoicePrintTest, EachLayoutCodePrintsItsLayout)
{
    const qint64 tranNo = saveInvoice(usualInvoice());
    // Layouts 1 and 3 share these rows because both have discount columns. In the first, 3.50
    // cartons at 480.00 make 1,680.00, and less the 84.00 discount 1,596.00 remain.
    const QString lines =
        "1 | Green Tea 500g | 3.50 | 21.00 | 0.17 | 1.00 | 480.00 | 1,680.00 | 84.00 | 1,596.00\n"
        "2 | Black Tea 250g | 2.00 | 24.00 | 0.00 | 0.00 | 150.00 | 300.00 | 0.00 | 300.00\n";
    const QString a4Header =
        "--- page 1 ---\n"
        "Tarvo Traders\n"
        "7 Mall Road, Lahore\n"
        "Tel: 042-1234567\n"
        "E-Mail: sales@tarvo.pk\n"
        "Invoice No. | 15 | Invoice Date | 12-12-2026 | SALE INVOICE\n"
        "To: M/s | Bilal Stores | Purchase Order No. | PO-77\n"
        "Address | 12 Main Bazar, Sialkot | Purchase Order Date | 05-12-2026\n"
        "Delivery Challan No.\n"
        "Delivery Challan Date\n"
        "Telephone | 052-4455667 | Credit Days | 30\n";
    // The totals continue from the lines' net 1,896.00: less the additional discount of 6.00 the
    // gross total is 1,890.00, plus carriage of 30.00 the net is 1,920.00, and less the 1,000.00
    // received the balance is 920.00.
    const QString a4Totals =
        "Gross Total  Rs. | 1,890.00\n"
        "Carriage & Freight  Rs. | 30.00\n"
        "Net Total  Rs. | 1,920.00\n"
        "Amount Received  Rs. | 1,000.00\n"
        "Balance  Rs. | 920.00\n"
        "Authorized Signatures\n"
        "Prepared By: Admin";
    struct Case {
        int code;
        QString text;
    };
    // A layout with discount columns shows only the additional 6.00 below the lines, while one
    // without them shows 84.00 + 6.00 = 90.00, so that each page still adds up to 1,920.00. The
    // order of the entries matters: the roll has to stay fifth, as `cases[4]` is used again below.
    const Case cases[] = {
        {1, a4Header
                + "S.No | Particulars | Qty(Ctn) | Qty(Pcs) | FOC(Ctn) | FOC(Pcs) | Rate | Gr. Amount | Disc. | Net Amount\n"
                + lines
                + "Totals | 5.50 | 45.00 | 0.17 | 1.00 | 1,980.00 | 84.00 | 1,896.00\n"
                  "Amount in Words :\n"
                  "Additional Discount  Rs. | 6.00\n"
                  "Rupees one thousand, nine hundred twenty and 00/100 only.\n"
                + a4Totals},
        {2, a4Header
                + "S.No. | Particulars | Qty (Crtns) | Qty (Pcs) | FOC (Ctns) | FOC (Pcs) | Rate | Amount\n"
                  "1 | Green Tea 500g | 3.50 | 21.00 | 0.17 | 1.00 | 480.00 | 1,680.00\n"
                  "2 | Black Tea 250g | 2.00 | 24.00 | 0.00 | 0.00 | 150.00 | 300.00\n"
                  "Total | 5.50 | 45.00 | 0.17 | 1.00 | 1,980.00\n"
                  "Amount in Words :\n"
                  "Discount  Rs. | 90.00\n" // the line discounts and the additional one
                  "Rupees one thousand, nine hundred twenty and 00/100 only.\n"
                + a4Totals},
        {3, "--- page 1 ---\n"
            "Tarvo Traders\n"
            "7 Mall Road, Lahore\n"
            "Tel: 042-1234567\n"
            "Invoice No. | 15 | Invoice Date | 12-12-2026 | SALE INVOICE\n"
            "To: M/s | Bilal Stores\n"
            "S.No | Particulars | Qty(Ctn) | Qty(Pcs) | FOC(Ctn) | FOC(Pcs) | Rate | Gr. Amount | Disc. | Net Amount\n"
                + lines
                + "Total | 5.50 | 45.00 | 0.17 | 1.00 | 1,980.00 | 84.00 | 1,896.00\n"
                  "Amount in Words : | Discount  Rs. | (6.00)\n"
                  "Rupees one thousand, nine hundred twenty and 00/100 only. | Carriage & Freight  Rs. | 30.00\n"
                  "Net Total  Rs. | 1,920.00\n"
                  "Prepared By: Admin | Received By"},
        {4, "--- page 1 ---\n"
            "Tarvo Traders\n"
            "7 Mall Road, Lahore\n"
            "Tel: 042-1234567\n"
            "Serial | 15 | Date | 12-12-2026\n"
            "To: M/s | Bilal Stores\n"
            "S.No | Particulars | Quantity | Bonus | Rate | Amount\n"
            "1 | Green Tea 500g | 3.50 | 0.17 | 480.00 | 1,680.00\n"
            "2 | Black Tea 250g | 2.00 | 0.00 | 150.00 | 300.00\n"
            "Totals | 5.50 | 0.17 | 1,980.00\n"
            "Amount in Words : | Discount  Rs. | (90.00)\n"
            "Rupees one thousand, nine | Carriage & Freight  Rs. | 30.00\n"
            "hundred twenty and 00/100 only. | Net Total  Rs. | 1,920.00\n"
            "Prepared By: Admin | Received By"},
        {6, "--- page 1 ---\n"
            "Tarvo Traders\n"
            "7 Mall Road, Lahore\n"
            "Tel: 042-1234567\n"
            "Serial | 15 | Date | 12-12-2026\n"
            "To: M/s | Bilal Stores\n"
            "S.No | Particulars\n"
            "Qty | Rate | Amount\n"
            "1 | Green Tea 500g\n"
            "4 | 480.00 | 1680.00\n" // 3.67 cartons leave stock
            "2 | Black Tea 250g\n"
            "2 | 150.00 | 300.00\n"
            "Totals  Rs. | 1980.00\n"
            "Discount  Rs. | (90.00)\n"
            "Carriage & Freight  Rs. | 30.00\n"
            "Net Total  Rs. | 1920.00\n"
            "Prepared By: Admin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(printed(tranNo, c.code), c.text);
        EXPECT_EQ(previews.front().title, "Sale Invoice");
    }
    // The roll prints the same whatever its discount and letterhead choices.
    for (int code : {7, 16, 17}) {
        // Codes 7, 16 and 17 are held to the text expected for code 6, letterhead included, unlike
        // the A4 and A5 codes from 11 to 14, which leave the company block out.
        SCOPED_TRACE(code);
        EXPECT_EQ(printed(tranNo, code), cases[4].text);
    }
}

// The print passes its lines through `VoucherRst` on the parent, which is shared state: it has to
// be open while the preview is up and closed again afterwards. The fixture notes what it sees
// during the preview, since after the call only the closed state can be observed.
TEST_F(InvoicePrintTest, HandOverHoldsTheLinesWhileShownAndReleasesThem)
{
    const qint64 tranNo = saveInvoice(usualInvoice());
    printed(tranNo, 1);
    // Asserted before `front()` is read below; one entry is expected because this test shows one
    // preview.
    ASSERT_EQ(memberOpenWhileShown.size(), 1u);
    EXPECT_TRUE(memberOpenWhileShown.front());
    EXPECT_EQ(docTypeWhileShown.front(), 32);
    EXPECT_FALSE(parent->VoucherRst.isOpen());
    EXPECT_TRUE(svc.messages().isEmpty());
}

// Save as PDF offers a file named after the invoice, on every layout the roll's included, so
// that saving the next one does not overwrite it; a range of invoices or of their vouchers is
// offered with its first and last numbers.
TEST_F(InvoicePrintTest, SaveAsPdfOffersTheInvoicesOwnName)
{
    Invoice first = usualInvoice();
    Invoice second = usualInvoice();
    // The first invoice keeps serial 15 from the fixture, so the pair covers 15 to 16 and the
    // range names below have two different ends.
    second.docNo = 16;
    const qint64 tranNos[] = {saveInvoice(first), saveInvoice(second)};
    // This handler stands in for the user: in each preview it presses Save as PDF and then closes
    // the dialog. The name offered is recorded by the scripted service, which is what the test
    // reads.
    svc.setModalHandler([this](QDialog& dialog) {
        // Another kind of dialog gives a null pointer here and is simply accepted.
        if (auto* preview = dynamic_cast<report::PreviewDialog*>(&dialog))
            preview->savePdf(); // no name given back: nothing is written
        return int(QDialog::Accepted);
    });
    for (int code : {1, 2, 3, 4, 6, 7, 11, 12, 13, 14, 16, 17}) {
        SCOPED_TRACE(code);
        // The names offered pile up in the service, so they are cleared for each code; otherwise
        // the list compared below would hold those of the layouts before it.
        svc.clearRecords();
        parent->InvoiceType = static_cast<std::uint8_t>(code);
        for (const qint64 tranNo : tranNos)
            printSaleInvoice(*parent, tranNo);
        EXPECT_EQ(svc.namesOffered(), QStringList({"Sale Invoice 15.pdf", "Sale Invoice 16.pdf"}));
    }
    using S = DocumentRange::Selection;
    // The numbers in a name are those of the documents found, not the bounds asked for. Asking for
    // 16 to 20 finds only invoice 16 and gives "16", not "16-20" or "16-16"; asking for 17 to 20
    // finds none and the name carries no number.
    const struct {
        const char* name;
        DocumentRange range;
        const char* invoices;
        const char* vouchers;
    } ranges[] = {
        {"all records", DocumentRange{}, "Sales Invoices 15-16.pdf", "Sale Vouchers 15-16.pdf"},
        {"one serial", DocumentRange{S::SerialFrom, {}, {}, 16, 20}, "Sales Invoices 16.pdf", "Sale Vouchers 16.pdf"},
        {"none", DocumentRange{S::SerialFrom, {}, {}, 17, 20}, "Sales Invoices.pdf", "Sale Vouchers.pdf"},
    };
    for (const auto& r : ranges) {
        SCOPED_TRACE(r.name);
        svc.clearRecords();
        // Both prints run on the same range, invoices first, and the expected list depends on that
        // order.
        printInvoiceRange(*parent, r.range);
        printVoucherRange(*parent, SaleInvoiceKind, r.range, nullptr, QStringLiteral("Sale Vouchers"));
        EXPECT_EQ(svc.namesOffered(), QStringList({r.invoices, r.vouchers}));
    }
}

// These codes lie between or beside the ones that have a layout. Each must end in exactly one
// message, with no preview and with the hand-over not left open, so that the next print starts
// from a closed one.
TEST_F(InvoicePrintTest, CodeWithoutLayoutSaysSoAndPrintsNothing)
{
    const qint64 tranNo = saveInvoice(usualInvoice());
    for (int code : {0, 5, 8, 15}) {
        SCOPED_TRACE(code);
        // Without this the second code would find the first one's message still recorded and the
        // count of one would fail.
        svc.clearRecords();
        parent->InvoiceType = static_cast<std::uint8_t>(code);
        printSaleInvoice(*parent, tranNo);
        EXPECT_TRUE(previews.empty());
        ASSERT_EQ(svc.messages().size(), 1);
        EXPECT_EQ(svc.messages().front().text, "No invoice layout is chosen. Choose one in Print Settings.");
        EXPECT_EQ(svc.messages().front().title, "Cannot Print");
        EXPECT_FALSE(parent->VoucherRst.isOpen());
    }
}

TEST_F(InvoicePrintTest, InvoiceThatIsGoneIsNotPrinted)
{
    const qint64 tranNo = saveInvoice(usualInvoice());
    // The row is removed behind the form's back, as if the invoice had been deleted after its
    // number was taken. A valid layout code is set next, so that the refusal can come only from
    // the missing invoice.
    db.conn().execute(QStringLiteral("DELETE FROM Transactions WHERE TranNo = ?"), {tranNo});
    parent->InvoiceType = 1;
    printSaleInvoice(*parent, tranNo);
    EXPECT_TRUE(previews.empty());
    EXPECT_EQ(svc.messageTitles(), QStringList{"Cannot Print"});
}

TEST_F(InvoicePrintTest, A4LetterheadIsCentredWithoutLogoAndBesideTheLogoWithIt)
{
    const qint64 tranNo = saveInvoice(usualInvoice());
    // Without "mylogo.jpg" the four lines span the body (the width of the cancel mark), which
    // with the discount columns is the printable width of the sheet.
    printed(tranNo, 1);
    const report::TextRun* name = runOf(previews.front(), 0, QStringLiteral("Tarvo Traders"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->rect.left(), 700);
    // 11906 twips is the width of an A4 sheet; less 700 on the left and 500 on the right, 10706
    // remain for the centred lines.
    EXPECT_EQ(name->rect.width(), 11906 - 700 - 500);
    EXPECT_EQ(name->align, report::Align::Center);
    EXPECT_EQ(name->rect.top(), 300);
    EXPECT_TRUE(previews.front().pages[0].images.isEmpty());

    // Written only now, because the first half of the test needs the file to be absent.
    writeLogo();
    printed(tranNo, 2);
    const report::Document& withLogo = previews.front();
    ASSERT_EQ(withLogo.pages[0].images.size(), 1);
    // The picture is 40 by 24 pixels, yet it is placed at 2580 by 1575 twips: the place on the
    // page is not the pixel size of the file.
    EXPECT_EQ(withLogo.pages[0].images[0].rect, QRect(1000, 300, 2580, 1575));
    const report::TextRun* email = runOf(withLogo, 0, QStringLiteral("E-Mail: sales@tarvo.pk"));
    ASSERT_TRUE(email);
    // The logo ends at 1000 + 2580 = 3580 and the company lines begin at 3592, so the text starts
    // 12 twips to the right of the picture and does not run over it.
    EXPECT_EQ(email->rect.left(), 1000 + 2592);
    EXPECT_EQ(email->align, report::Align::Right);
}

TEST_F(InvoicePrintTest, OwnLetterheadLeavesTheCompanyBlockBlankAndStartsLower)
{
    const qint64 tranNo = saveInvoice(usualInvoice());
    // The logo file is there on purpose: its absence from the page then proves that the code
    // suppresses it, not that there was nothing to print.
    writeLogo();
    // The top margin for the codes with the user's own letterhead. An A4 page header whose caption
    // stands 1872 below its top then puts "Invoice No." at 2000 + 1872 = 3872.
    parent->InvoiceTM = 2000;
    struct Case {
        int code;
        int captionTop; // "Invoice No." or "Serial" below the blank letterhead
    };
    // Page-header tops: A4 1872, A5 landscape 1248, A5 portrait 1008.
    const Case cases[] = {{11, 2000 + 1872}, {12, 2000 + 1872}, {13, 2000 + 1248}, {14, 2000 + 1008}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const QString text = printed(tranNo, c.code);
        const report::Document& doc = previews.front();
        for (const char* line : {"Tarvo Traders", "7 Mall Road, Lahore", "Tel: 042-1234567", "E-Mail: sales@tarvo.pk"})
            EXPECT_FALSE(text.contains(QLatin1String(line))) << line;
        EXPECT_TRUE(doc.pages[0].images.isEmpty());
        // No rule under the missing letterhead: the first bar is the one above the headings.
        const report::TextRun* caption = runOf(doc, 0, c.code <= 13 ? QStringLiteral("Invoice No.") : QStringLiteral("Serial"));
        // Checked before use, as `runOf` gives nullptr when the caption is not on the page. The A5
        // portrait layout, code 14, has "Serial" where the other three have "Invoice No.".
        ASSERT_TRUE(caption);
        EXPECT_EQ(caption->rect.top(), c.captionTop);
        EXPECT_TRUE(text.contains(QLatin1String("Bilal Stores")));
    }
    // With the letterhead printed the layouts keep their own top margins.
    for (const auto& [code, top] : {std::pair{3, 100 + 1248}, std::pair{4, 200 + 1008}}) {
        SCOPED_TRACE(code);
        // This print has to come before the position is read below, since it is what fills
        // `previews` with the layout of this round.
        EXPECT_TRUE(printed(tranNo, code).startsWith(QLatin1String("--- page 1 ---\nTarvo Traders\n")));
        EXPECT_EQ(runOf(previews.front(), 0, code == 3 ? QStringLiteral("Invoice No.") : QStringLiteral("Serial"))->rect.top(),
                  top);
    }
}

TEST_F(InvoicePrintTest, A4WithoutDiscountColumnsDropsTheDiscountRowsWhenThereIsNoDiscount)
{
    // No discount and 25 of carriage: 300 + 25 = 325 is both the net total and, with nothing
    // received, the balance. Carriage is given so that a row above the net total remains to
    // measure from.
    const qint64 tranNo = saveInvoice(plainInvoice(Money(), Money::units(25)));
    const QString text = printed(tranNo, 2);
    EXPECT_TRUE(text.endsWith(QLatin1String("Amount in Words :\n"
                                            "Carriage & Freight  Rs. | 25.00\n"
                                            "Rupees three hundred twenty-five and 00/100 only.\n"
                                            "Net Total  Rs. | 325.00\n"
                                            "Amount Received  Rs. | 0.00\n"
                                            "Balance  Rs. | 325.00\n"
                                            "Authorized Signatures\n"
                                            "Prepared By: Admin")))
        << text.toStdString();
    const report::Document& doc = previews.front();
    // The report footer follows the last line; the box's rows close up to 1008, 1296, 1728, 2016.
    const report::TextRun* carriage = runOf(doc, 0, QStringLiteral("Carriage & Freight  Rs."));
    const report::TextRun* balance = runOf(doc, 0, QStringLiteral("Balance  Rs."));
    ASSERT_TRUE(carriage && balance);
    // Only the distance is compared, because the footer's own top depends on how far down the
    // lines end. Closed up, the two rows stand 1008 twips apart.
    EXPECT_EQ(balance->rect.top() - carriage->rect.top(), 2016 - 1008);

    // With a discount of either kind all six rows print, and the A4 with discount columns
    // always prints them.
    const qint64 discounted = saveInvoice(plainInvoice(Money::units(10), Money()));
    EXPECT_TRUE(printed(discounted, 2).contains(QLatin1String("Discount  Rs. | 10.00")));
    EXPECT_TRUE(printed(discounted, 2).contains(QLatin1String("Gross Total  Rs. | 290.00")));
    // The invoice without a discount is printed again on layout 1, where the row stays and shows
    // 0.00.
    EXPECT_TRUE(printed(tranNo, 1).contains(QLatin1String("Additional Discount  Rs. | 0.00")));
}

TEST_F(InvoicePrintTest, EmptyTotalsRowsCloseUpOnTheNarrowLayouts)
{
    struct Case {
        const char* name;
        Money discount;
        Money carriage;
        int code;
        const char* rows; // what follows the totals line, caption by caption
    };
    // A zero discount or carriage drops its row, and the net total drops out when it equals the
    // lines' total. In the third case 300 - 50 + 50 is 300 again, so both amounts print but no net
    // total; with carriage of 20 alone the net is 320 and prints.
    const Case cases[] = {
        {"A5 landscape, nothing to show", Money(), Money(), 3, ""},
        {"A5 landscape, carriage only", Money(), Money::units(20), 3, "Carriage & Freight  Rs. | 20.00|Net Total  Rs. | 320.00"},
        {"A5 portrait, discount and carriage cancel out", Money::units(50), Money::units(50), 4,
         "Discount  Rs. | (50.00)|Carriage & Freight  Rs. | 50.00"},
        {"roll, nothing to show", Money(), Money(), 6, ""},
        {"roll, discount only", Money::units(12), Money(), 6, "Discount  Rs. | (12.00)|Net Total  Rs. | 288.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 tranNo = saveInvoice(plainInvoice(c.discount, c.carriage));
        printed(tranNo, c.code);
        const report::Document& doc = previews.front();
        QStringList shown;
        QList<int> tops;
        // The captions are listed from top to bottom, as the rows stand on the page; the distances
        // checked below rely on that order.
        for (const char* caption : {"Discount  Rs.", "Carriage & Freight  Rs.", "Net Total  Rs."})
            if (const report::TextRun* run = runOf(doc, 0, QString::fromLatin1(caption))) {
                // On the A5 layouts a totals row can share its text line with the amount in words,
                // as in "Amount in Words : | Discount  Rs. | (50.00)". Taking the last two fields
                // leaves the caption and its figure.
                shown << doc.pageText(0).split(QLatin1Char('\n')).filter(QString::fromLatin1(caption)).value(0)
                             .section(QStringLiteral(" | "), -2);
                tops << run->rect.top();
            }
        EXPECT_EQ(shown.join(QLatin1Char('|')), QString::fromLatin1(c.rows));
        // Rows that stay stand 285 twips apart from the first row's place.
        for (int i = 1; i < tops.size(); ++i)
            EXPECT_EQ(tops[i] - tops[i - 1], 285);
    }
}

TEST_F(InvoicePrintTest, RollMovesThePreparedByLineUnderTheLastRow)
{
    const qint64 bare = saveInvoice(plainInvoice(Money(), Money()));
    printed(bare, 6);
    const report::TextRun* totals = runOf(previews.front(), 0, QStringLiteral("Totals  Rs."));
    const report::TextRun* by = runOf(previews.front(), 0, QStringLiteral("Prepared By: Admin"));
    ASSERT_TRUE(totals && by);
    // The footer's totals row stands at 160 and, with no rows, the line at 576 + 144.
    EXPECT_EQ(by->rect.top() - totals->rect.top(), 720 - 160);

    // 300 - 5 + 7 = 302 differs from the lines' total, so all three rows print and the net total
    // is the last of them.
    const qint64 full = saveInvoice(plainInvoice(Money::units(5), Money::units(7)));
    printed(full, 6);
    const report::TextRun* net = runOf(previews.front(), 0, QStringLiteral("Net Total  Rs."));
    const report::TextRun* by2 = runOf(previews.front(), 0, QStringLiteral("Prepared By: Admin"));
    ASSERT_TRUE(net && by2);
    // The line keeps its gap of 144 below the last row, whatever the number of rows: the net total
    // row takes 285, and 285 + 144 = 429.
    EXPECT_EQ(by2->rect.top() - net->rect.top(), 285 + 144);
}

TEST_F(InvoicePrintTest, CancelledInvoicePrintsTheMarkOnEveryPageOfALongInvoice)
{
    Invoice inv = usualInvoice();
    inv.cancelled = true;
    // Adds 68 lines of 10.00 to the two usual ones, enough to run over the page on the A4 and A5
    // layouts. The stored net total has to grow with them: 1,920 + 680 = 2,600.
    for (int i = 3; i <= 70; ++i)
        inv.lines.push_back(Line{QStringLiteral("A0100%1").arg(i), QStringLiteral("Item %1").arg(i), 1, 12, 0, 0,
                                 Money::units(10), Money::units(10), 0, Money(), Money::units(10), 0, 0, 12});
    inv.netTotal = Money::units(1920 + 680);
    const qint64 tranNo = saveInvoice(inv);
    for (int code : {1, 2, 3, 4}) {
        SCOPED_TRACE(code);
        printed(tranNo, code);
        const report::Document& doc = previews.front();
        // With a single page the loops below would pass without testing that the mark and the
        // party are repeated.
        ASSERT_GE(doc.pageCount(), 2);
        for (int p = 0; p < doc.pageCount(); ++p) {
            const report::TextRun* mark = runOf(doc, p, QStringLiteral("CANCELLED"));
            ASSERT_TRUE(mark) << p;
            EXPECT_EQ(mark->font.pointSize, 27.75);
            EXPECT_TRUE(doc.pageText(p).contains(QLatin1String("Bilal Stores")));
        }
        // A4 prints the totals once, after the last line; A5 on every page, for the whole invoice.
        int pagesWithNetTotal = 0;
        for (int p = 0; p < doc.pageCount(); ++p)
            if (doc.pageText(p).contains(QLatin1String("Net Total  Rs.")))
                ++pagesWithNetTotal;
        EXPECT_EQ(pagesWithNetTotal, code <= 2 ? 1 : doc.pageCount());
        const QString net = QStringLiteral("2,600.00");
        // The last page must carry the total of the whole invoice, not that of the lines printed
        // on it.
        EXPECT_TRUE(doc.pageText(doc.pageCount() - 1).contains(QStringLiteral("Net Total  Rs. | ") + net));
    }
    EXPECT_TRUE(printed(tranNo, 6).contains(QLatin1String("CANCELLED")));
    // Uncancelled: no mark.
    db.setCancelled(tranNo, false);
    // The same invoice with only its cancelled flag taken back, so a mark found here could not
    // come from other data.
    EXPECT_FALSE(printed(tranNo, 6).contains(QLatin1String("CANCELLED")));
    EXPECT_FALSE(printed(tranNo, 1).contains(QLatin1String("CANCELLED")));
}

// The mark stands on a row of its own between the party and the column headings, covering no
// other text; a standing invoice gives the row up and its headings sit where they were.
TEST_F(InvoicePrintTest, TheMarkHasARowOfItsOwnGivenUpWhenTheInvoiceStands)
{
    Invoice inv = usualInvoice();
    inv.cancelled = true;
    const qint64 tranNo = saveInvoice(inv);
    // Each top is the layout's top margin plus the heading's place in the page header: 300 + 4464
    // = 4764 on A4, 100 + 2256 = 2356 on A5 landscape and 200 + 1800 = 2000 on A5 portrait and the
    // roll.
    const struct {
        int code;
        const char* heading;
        int standingTop; // the heading's top on the page
    } cases[] = {{1, "Particulars", 300 + 4464}, {2, "Particulars", 300 + 4464}, {3, "Particulars", 100 + 2256},
                 {4, "Particulars", 200 + 1800}, {6, "Particulars", 200 + 1800}};
    for (const bool cancelled : {true, false}) {
        db.setCancelled(tranNo, cancelled);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.code) + (cancelled ? " cancelled" : " standing"));
            printed(tranNo, c.code);
            const report::Document& doc = previews.front();
            const report::TextRun* heading = runOf(doc, 0, QString::fromLatin1(c.heading));
            ASSERT_TRUE(heading);
            // The row of the mark is 720 twips deep, so on A4 the heading moves from 4764 to 5484
            // when the invoice is cancelled, and back when it is not.
            EXPECT_EQ(heading->rect.top(), c.standingTop + (cancelled ? 720 : 0));
            const report::TextRun* mark = runOf(doc, 0, QStringLiteral("CANCELLED"));
            ASSERT_EQ(mark != nullptr, cancelled);
            if (!mark)
                continue;
            for (const report::TextRun& t : doc.pages[0].texts) {
                // The mark is left out by its address, since its rectangle would always meet
                // itself.
                if (&t != mark) {
                    EXPECT_FALSE(t.rect.intersects(mark->rect)) << t.text.toStdString();
                }
            }
        }
    }
}

TEST_F(InvoicePrintTest, OverpaidBalancePrintsInParentheses)
{
    Invoice inv = plainInvoice(Money(), Money());
    // 450 received against a net total of 300 leaves -150, which prints as (150.00) without a
    // minus sign.
    inv.received = Money::units(450);
    const qint64 tranNo = saveInvoice(inv);
    EXPECT_TRUE(printed(tranNo, 1).contains(QLatin1String("Balance  Rs. | (150.00)")));
    const report::TextRun* balance = runOf(previews.front(), 0, QStringLiteral("(150.00)"));
    ASSERT_TRUE(balance);
    EXPECT_EQ(balance->align, report::Align::Right);
}

TEST_F(InvoicePrintTest, RangePrintsEachInvoiceOnItsOwnRollPageAsSaved)
{
    Invoice first = usualInvoice();
    // Serial 2 is saved before serial 1, yet the pages below are expected as 1 and then 2: the
    // range follows the serial, not the order of saving.
    first.docNo = 2;
    saveInvoice(first);
    // The net total is 300 - 5 + 8 = 303. The customer's name is changed as well, to show that the
    // name stored on the invoice is the one printed.
    Invoice cancelled = plainInvoice(Money::units(5), Money::units(8));
    cancelled.docNo = 1;
    cancelled.name = QStringLiteral("Walk-in: Mr. Aslam");
    cancelled.cancelled = true;
    saveInvoice(cancelled);
    previews.clear();
    printInvoiceRange(*parent, DocumentRange{});
    ASSERT_EQ(previews.size(), 1u);
    const report::Document& doc = previews.front();
    EXPECT_EQ(doc.title, "Invoice");
    // The range has a roll form of its own. Unlike layout 6 it keeps rows of 0.00, shows the line
    // discounts of 84.00 apart from the additional 6.00, and ends with the company's name in place
    // of the user's.
    EXPECT_EQ(doc.text(),
              "--- page 1 ---\n"
              "Tarvo Traders\n"
              "7 Mall Road, Lahore\n"
              "Tel: 042-1234567\n"
              "Serial | 1 | Date | 12-12-2026\n"
              "To: M/s | Walk-in: Mr. Aslam\n"
              "CANCELLED\n"
              "S.No | Particulars\n"
              "Qty | Rate | Amount\n"
              "1 | Black Tea 250g\n"
              "2 | 150.00 | 300.00\n"
              "Totals | 300.00\n"
              "Trade Discount  Rs. | 0.00\n"
              "Additional Discount  Rs. | 5.00\n"
              "Carriage & Freight  Rs. | 8.00\n"
              "Net Total  Rs. | 303.00\n"
              "Printed By:   Tarvo Traders\n"
              "--- page 2 ---\n"
              "Tarvo Traders\n"
              "7 Mall Road, Lahore\n"
              "Tel: 042-1234567\n"
              "Serial | 2 | Date | 12-12-2026\n"
              "To: M/s | Bilal Stores\n"
              "S.No | Particulars\n"
              "Qty | Rate | Amount\n"
              "1 | Green Tea 500g\n"
              "4 | 480.00 | 1680.00\n"
              "2 | Black Tea 250g\n"
              "2 | 150.00 | 300.00\n"
              "Totals | 1980.00\n"
              "Trade Discount  Rs. | 84.00\n"
              "Additional Discount  Rs. | 6.00\n"
              "Carriage & Freight  Rs. | 30.00\n"
              "Net Total  Rs. | 1920.00\n"
              "Printed By:   Tarvo Traders");
    EXPECT_EQ(parent->DocType, 32);
    EXPECT_FALSE(parent->VoucherRst.isOpen());
}

// The A5 landscape invoice with a long company name and ten lines whose names wrap onto
// two rows holds more than one page: each line prints whole on one page, its name's rows
// beside its figures, and the footer with the invoice's totals closes every page.
TEST_F(InvoicePrintTest, A5LandscapeKeepsEachLineWholeOnOnePage)
{
    parent->BizName = QStringLiteral("Tarvo Traders Wholesale Distribution & General Order Suppliers (Private) Limited, "
                                     "Lahore Cantt, Pak.");
    ASSERT_EQ(parent->BizName.size(), 100);
    const QStringList names{
        QStringLiteral("Premium Darjeeling Green Tea Leaves, Vacuum Packed 500g Tin"),
        QStringLiteral("Kashmiri Pink Chai Blend with Cardamom and Almonds, 250g"),
        QStringLiteral("Assorted Herbal Infusions Gift Hamper, Twelve Flavour Pack"),
        QStringLiteral("Ceylon Orange Pekoe Black Tea, Loose Leaf in a 1 kg Carton"),
        QStringLiteral("Moroccan Mint Green Tea with Dried Spearmint, 100 Tea Bags"),
        QStringLiteral("Chamomile and Lavender Bedtime Infusion, Decaf Tea Sachets"),
        QStringLiteral("Japanese Sencha Green Tea, First Flush Spring Harvest 200g"),
        QStringLiteral("Earl Grey Black Tea with Bergamot Oil, Forty Pyramid Bags"),
        QStringLiteral("Himalayan Oolong Tea, Hand Rolled Leaves in a 250g Caddy"),
        QStringLiteral("Lemon and Ginger Herbal Infusion, Caffeine Free, 50 Bags"),
    };
    Invoice inv = usualInvoice();
    inv.lines.clear();
    for (int i = 0; i < names.size(); ++i) {
        // The lengths are held to 55 to 60 characters so that each name needs more than one row; a
        // short name would make the test pass without a line that could be split.
        ASSERT_GE(names[i].size(), 55);
        ASSERT_LE(names[i].size(), 60);
        const Money value = Money::units(100 * (i + 1));
        // Line i has i + 1 cartons at 100 each. Over ten lines that is 1 + 2 + ... + 10 = 55
        // cartons and 5,500, the figures expected in the totals of every page.
        inv.lines.push_back(Line{QStringLiteral("A01000%1").arg(i + 1), names[i], double(i + 1), 0, 0, 0,
                                 Money::units(100), value, 0, Money(), value, 0, 0, 12});
    }
    inv.discount = Money();
    inv.carriage = Money();
    inv.received = Money();
    inv.netTotal = Money::units(5500);
    printed(saveInvoice(inv), 3);
    ASSERT_EQ(previews.size(), 1u);
    const report::Document& doc = previews.front();
    ASSERT_GE(doc.pageCount(), 2);

    for (int i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        const QString serial = QString::number(i + 1);
        const QString amount = QStringLiteral("%1.00").arg(100 * (i + 1));
        // The pages that print any of the line: its serial, its name's rows, its net amount.
        // A name's rows follow one another: a row that starts it, then each that carries it on.
        QStringList rows;
        QSet<int> pages;
        for (int p = 0; p < doc.pageCount(); ++p)
            for (const report::TextRun& t : doc.pages[p].texts) {
                // Only runs from the detail section's own controls count, so the same figure in
                // the header or footer is not taken for part of the line. A name's row is accepted
                // if it starts the name, or if the rows so far, a space and this row still match
                // its beginning.
                const bool nameRow = t.control == QLatin1String("Section1/Text18");
                if (nameRow && names[i].startsWith(t.text))
                    rows = {t.text};
                else if (nameRow && !rows.isEmpty()
                         && names[i].startsWith(rows.join(QLatin1Char(' ')) + QLatin1Char(' ') + t.text))
                    rows.append(t.text);
                else if (!(t.control == QLatin1String("Section1/Text1") && t.text == serial)
                         && !(t.control == QLatin1String("Section1/Text36") && t.text == amount))
                    continue;
                pages.insert(p);
            }
        // A line split by a page break would leave its pieces on two pages and give a size of 2; a
        // line that was lost would give 0.
        EXPECT_EQ(pages.size(), 1) << doc.text().toStdString();
        EXPECT_GE(rows.size(), 2); // the name wraps, so that the line is more than a row tall
        // Joined with single spaces the rows must give the whole name again, so no word may be
        // dropped or cut at the wrap.
        EXPECT_EQ(rows.join(QLatin1Char(' ')), names[i]);
    }
    // The footer is checked on each page and not just the last, and with the invoice's totals, not
    // the page's: 55.00 cartons and 5,500.00 everywhere.
    for (int p = 0; p < doc.pageCount(); ++p) {
        SCOPED_TRACE(p);
        const QStringList lines = doc.pageText(p).split(QLatin1Char('\n'));
        EXPECT_EQ(lines.last(), QStringLiteral("Prepared By: Admin | Received By"));
        EXPECT_TRUE(lines.contains(QStringLiteral("Total | 55.00 | 0.00 | 0.00 | 0.00 | 5,500.00 | 0.00 | 5,500.00")))
            << doc.pageText(p).toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("Rupees five thousand, five hundred and 00/100 only.")));
        EXPECT_FALSE(doc.pages[p].cutAtFoot.has_value());
    }
}

// A smoke test of the PDF output: each file has its own name, and only its first five bytes are
// read, the signature a PDF begins with. What the pages show is left to the tests above.
TEST_F(InvoicePrintTest, EveryLayoutRendersToPdf)
{
    const qint64 tranNo = saveInvoice(usualInvoice());
    for (int code : {1, 2, 3, 4, 6}) {
        SCOPED_TRACE(code);
        printed(tranNo, code);
        const QString pdf = QStringLiteral("invoice%1.pdf").arg(code);
        ASSERT_TRUE(report::savePdf(previews.front(), pdf));
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.read(5) == "%PDF-");
    }
}

} // namespace
} // namespace vouchers

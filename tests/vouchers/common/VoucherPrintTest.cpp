// The accounting vouchers of saved documents, read back from the page model: one document
// after its save, a range of one kind, titles by kind, cancelled and long vouchers.

#include "platform/report/Painter.h"
#include "vouchers/common/PrintFixture.h"
#include "vouchers/common/PrintHandOver.h"
#include "vouchers/common/VoucherLayouts.h"

#include <QFile>
#include <QTemporaryDir>

namespace vouchers {
namespace {

using printtest::Invoice;
using printtest::PrintTest;
using text::Money;

// The left edge (twips from the sheet's edge) of the first run on `page` reading `text`;
// -1 when there is none.
int leftOf(const report::Document& doc, int page, const QString& text)
{
    // Only a run whose whole text equals `text` counts, and the search stops at the first one in
    // page order. An amount printed twice, such as 1,000.00 in the sale voucher, would give only
    // its first place. `page` counts from 0 and must exist, as it is used as an index unchecked.
    for (const report::TextRun& t : doc.pages[page].texts)
        if (t.text == text)
            return t.rect.left();
    return -1;
}

// Prints a saved invoice and checks three things in turn: the text in reading order, the column
// each amount stands in, and the state of the parent while the preview was shown and after it.
TEST_F(PrintTest, SaleVoucherListsTheLedgerLinesDebitsFirstWithTotalsAndWords)
{
    const qint64 tranNo = saveInvoice(usualInvoice());
    // A line without an amount is not a posting and is left out.
    db.conn().execute(QStringLiteral("INSERT INTO SubTransactions (TranNo, AccCode, AccName, Debit) VALUES (?, 60001001, "
                                     "'Carriage & Freight Outwards', 0)"),
                      {tranNo});

    printAccountingVoucher(*parent, tranNo, 32);

    // An empty amount column leaves no run, so a debit line and a credit line read alike here; the
    // positions checked further down tell them apart. The debits 1,920 + 1,000 + 90 and the
    // credits 1,980 + 1,000 + 30 both come to 3,010. The line added with a zero debit uses the
    // same account as the 30.00 freight credit, so if it were printed, that account would show
    // twice.
    EXPECT_EQ(onlyPreviewText(),
              "--- page 1 ---\n"
              "Tarvo Traders\n"
              "7 Mall Road, Lahore\n"
              "Tel: 042-1234567\n"
              "Serial No : | 15 | Date : | 12-12-2026 | SALE VOUCHER\n"
              "Description : | December order\n"
              "Acc Code | Account Name | Debit (Rs.) | Credit (Rs.)\n"
              "12001002 | Bilal Stores | 1,920.00\n"
              "10001001 | Cash in Hand | 1,000.00\n"
              "60001002 | Discounts Given | 90.00\n"
              "40001001 | Sales | 1,980.00\n"
              "12001002 | Bilal Stores | 1,000.00\n"
              "60001001 | Carriage & Freight Outwards | 30.00\n"
              "Totals | 3,010.00 | 3,010.00\n"
              "Amount in Words : | Rupees one thousand, nine hundred twenty and 00/100 only.\n"
              "Prepared By | Checked By | Approved By\n"
              "Admin");
    const report::Document& doc = previews.front();
    EXPECT_EQ(doc.title, "Voucher");
    // Debits stand in the debit column, credits in the credit column (right margin 1000).
    const int debitColumn = 1000 + 6768;
    const int creditColumn = 1000 + 8352;
    // The columns start at 7768 and 9352 twips. The amounts looked up each occur once on the page;
    // 1,000.00 and 3,010.00 stand in both columns, so they could not prove a position.
    EXPECT_EQ(leftOf(doc, 0, QStringLiteral("1,920.00")), debitColumn);
    EXPECT_EQ(leftOf(doc, 0, QStringLiteral("90.00")), debitColumn);
    EXPECT_EQ(leftOf(doc, 0, QStringLiteral("1,980.00")), creditColumn);
    EXPECT_EQ(leftOf(doc, 0, QStringLiteral("30.00")), creditColumn);

    // The hand-over: kind 32 and the data held while the preview was open, released after.
    ASSERT_EQ(memberOpenWhileShown.size(), 1u);
    // These records were taken while the preview was showing, since by now the recordset is closed
    // again. The size check before this must stop the test when nothing was recorded, because
    // `front()` on an empty container is undefined.
    EXPECT_TRUE(memberOpenWhileShown.front());
    EXPECT_EQ(docTypeWhileShown.front(), 32);
    EXPECT_FALSE(parent->VoucherRst.isOpen());
}

// Kind 41 uses the other layout, which prints each posting's own description on a row beneath its
// account.
TEST_F(PrintTest, JournalVoucherOfACancelledDocumentPrintsLineDescriptionsAndTheMark)
{
    fixtures::Document journal;
    journal.tranType = 41;
    journal.docNo = 4;
    journal.desc = QStringLiteral("Year-end correction");
    journal.cancelled = true;
    const qint64 tranNo = db.addDocument(journal);
    // The stored words carry no currency name; the print puts "Rupees" in front of them.
    db.conn().execute(QStringLiteral("UPDATE Transactions SET WordsAmt = 'two hundred and 50/100 only.' WHERE TranNo = ?"),
                      {tranNo});
    // The amount is given in cents, so 20050 prints as 200.50.
    db.addDebit(tranNo, 60001002, Money::cents(20050), QStringLiteral("Discount allowed late"));
    db.addCredit(tranNo, 10001001, Money::units(150), QStringLiteral("Paid from the till"));
    // A negative credit prints in parentheses; the totals are the sums as they are.
    db.addCredit(tranNo, 60001001, -Money::units(40), QStringLiteral("Reversed freight"));

    printAccountingVoucher(*parent, tranNo, 41);

    // The two sides differ on purpose: the debits are 200.50, the credits 150.00 - 40.00 = 110.00.
    // The voucher prints both sums as they are and does not insist that they balance.
    EXPECT_EQ(onlyPreviewText(),
              "--- page 1 ---\n"
              "Tarvo Traders\n"
              "7 Mall Road, Lahore\n"
              "Tel: 042-1234567\n"
              "Serial No : | 4 | Date : | 12-12-2026 | GENERAL JOURNAL VOUCHER\n"
              "Description : | Year-end correction\n"
              "CANCELLED\n"
              "Acc Code | Account Name | Debit (Rs.) | Credit (Rs.)\n"
              "60001002 | Discounts Given | 200.50\n"
              "Discount allowed late\n"
              "10001001 | Cash in Hand | 150.00\n"
              "Paid from the till\n"
              "60001001 | Carriage & Freight Outwards | (40.00)\n"
              "Reversed freight\n"
              "Totals | 200.50 | 110.00\n"
              "Amount in Words : | Rupees two hundred and 50/100 only.\n"
              "Prepared By | Checked By | Approved By\n"
              "Admin");
    // The mark spans the page in 36 points.
    for (const report::TextRun& t : previews.front().pages[0].texts)
        if (t.text == QLatin1String("CANCELLED")) {
            // The text comparison above has already proved that the mark is on the page, so this
            // loop cannot pass merely by finding nothing.
            EXPECT_EQ(t.font.pointSize, 36);
            EXPECT_TRUE(t.font.bold);
        }
}

// Needs no database or parent window: the layout and the title both follow from the document kind
// alone.
TEST(VoucherTitles, EachLayoutNamesItsOwnKindsAndLeavesOthersBlank)
{
    struct Case {
        int docType;
        VoucherLayoutKind layout;
        const char* title;
    };
    const Case cases[] = {
        {28, VoucherLayoutKind::Voucher1, "VENDOR PAYMENT VOUCHER"},
        {29, VoucherLayoutKind::Voucher1, "PETTY PAYMENT VOUCHER"},
        {38, VoucherLayoutKind::Voucher1, "CUSTOMER RECEIPT VOUCHER"},
        {39, VoucherLayoutKind::Voucher1, "PETTY RECEIPT VOUCHER"},
        {41, VoucherLayoutKind::Voucher1, "GENERAL JOURNAL VOUCHER"},
        {22, VoucherLayoutKind::Voucher2, "PURCHASE VOUCHER"},
        {25, VoucherLayoutKind::Voucher2, "PURCHASE RETURN VOUCHER"},
        {32, VoucherLayoutKind::Voucher2, "SALE VOUCHER"},
        {35, VoucherLayoutKind::Voucher2, "SALE RETURN VOUCHER"},
        {45, VoucherLayoutKind::Voucher2, "ADD INVENTORY ADJUSTMENT VOUCHER"},
        {47, VoucherLayoutKind::Voucher2, "REDUCE INVENTORY ADJUSTMENT VOUCHER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.docType);
        EXPECT_EQ(voucherLayoutFor(c.docType), c.layout);
        EXPECT_EQ(voucherTitle(c.layout, c.docType), QString::fromLatin1(c.title));
        // The other layout does not name it.
        const VoucherLayoutKind other =
            c.layout == VoucherLayoutKind::Voucher1 ? VoucherLayoutKind::Voucher2 : VoucherLayoutKind::Voucher1;
        // `QString()` compares equal to any empty string, so this accepts a null or an empty title
        // alike.
        EXPECT_EQ(voucherTitle(other, c.docType), QString());
    }
    // Kind 43 belongs to neither layout, so choosing a layout gives `None`, and asking a layout
    // for its title all the same gives a blank.
    EXPECT_EQ(voucherLayoutFor(43), VoucherLayoutKind::None);
    EXPECT_EQ(voucherTitle(VoucherLayoutKind::Voucher2, 43), QString());
}

TEST_F(PrintTest, VoucherOfAKindOutsideTheTitlesPrintsWithoutTitle)
{
    // A range print hands one kind to a layout; a kind the layout does not name stays untitled.
    const qint64 tranNo = saveInvoice(usualInvoice());
    // `voucherLayoutFor` gives `None` for kind 43, so the test picks the layout itself and goes
    // through the hand-over directly.
    report::Layout layout = voucherLayout(VoucherLayoutKind::Voucher2);
    VoucherCaptions captions;
    captions.bizName = QStringLiteral("Tarvo Traders");
    captions.currencySymbol = QStringLiteral("$");
    captions.userName = QStringLiteral("Admin");
    captions.docType = 43;
    // The captions must be complete before this call, as the title, letterhead and currency symbol
    // are put into the layout from them.
    initVoucherLayout(layout, VoucherLayoutKind::Voucher2, captions);
    // The query is passed as a callable that holds `tranNo` by reference, so it has to run before
    // this test's locals go out of scope.
    voucherPrintHandOver(*parent, 43, [&] { return voucherShapeQuery(tranNo, QStringLiteral("Dollars")); }, layout);
    // `contains` on a list matches whole lines only. A title would lengthen the serial row, as in
    // "... | 12-12-2026 | SALE VOUCHER", and the match would fail.
    const QStringList lines = onlyPreviewText().split(QLatin1Char('\n'));
    // The company has no address or telephone here: those letterhead lines are left out.
    EXPECT_TRUE(lines.contains("Serial No : | 15 | Date : | 12-12-2026")) << onlyPreviewText().toStdString();
    EXPECT_TRUE(lines.contains("Acc Code | Account Name | Debit ($) | Credit ($)"));
    // Everything under the letterhead moves up together: the description keeps its caption's row.
    EXPECT_EQ(lines.indexOf("Description : | December order"), lines.indexOf("Serial No : | 15 | Date : | 12-12-2026") + 1);
    // This invoice is not cancelled, so no mark comes between: the serial row is followed by the
    // description, then the column headings, two rows down.
    EXPECT_EQ(lines.indexOf("Acc Code | Account Name | Debit ($) | Credit ($)"),
              lines.indexOf("Serial No : | 15 | Date : | 12-12-2026") + 2);
    EXPECT_EQ(parent->DocType, 43);
}

// The documents are saved in the order 3, 1, 7 but must print as 1, 3, 7. Their dates rise with
// their serials, so ordering by either gives the same pages.
TEST_F(PrintTest, RangeOfVouchersPrintsEachDocumentOfTheKindOnItsOwnPage)
{
    Invoice first = usualInvoice();
    first.docNo = 3;
    first.date = QDate(2026, 11, 2);
    saveInvoice(first);
    Invoice second = usualInvoice();
    second.docNo = 1;
    second.date = QDate(2026, 10, 5);
    second.cancelled = true;
    saveInvoice(second);
    Invoice third = usualInvoice();
    third.docNo = 7;
    third.date = QDate(2026, 12, 1);
    saveInvoice(third);
    // Another kind and another year stay out.
    fixtures::Document receipt;
    // Serial 2 lies inside the serial range 2 to 7 used below, for this receipt and for last
    // year's invoice, so only their kind or year can keep them out.
    receipt.tranType = 38;
    receipt.docNo = 2;
    db.addDebit(db.addDocument(receipt), 10001001, Money::units(5));
    fixtures::Document lastYear;
    lastYear.tranType = 32;
    lastYear.docNo = 2;
    lastYear.fyid = 2;
    db.addDebit(db.addDocument(lastYear), 10001001, Money::units(5));

    struct Case {
        const char* name;
        DocumentRange range;
        QStringList serials;
    };
    // Both ends of a range are included: serials 1 and 3 are dated exactly on the first and last
    // day, and serial 7 is the upper limit of the serial range.
    const Case cases[] = {
        {"all records", DocumentRange{}, {"1", "3", "7"}},
        {"dates", DocumentRange{DocumentRange::Selection::DateFrom, QDate(2026, 10, 5), QDate(2026, 11, 2), 0, 0}, {"1", "3"}},
        {"serials", DocumentRange{DocumentRange::Selection::SerialFrom, {}, {}, 2, 7}, {"3", "7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Previews pile up from one print to the next, so without this the second case would find
        // two.
        previews.clear();
        printVoucherRange(*parent, 32, c.range);
        ASSERT_EQ(previews.size(), 1u);
        const report::Document& doc = previews.front();
        // Must stop the case on a mismatch, as the page number is used below to index the expected
        // serials.
        ASSERT_EQ(doc.pageCount(), c.serials.size());
        for (int p = 0; p < doc.pageCount(); ++p) {
            const QStringList lines = doc.pageText(p).split(QLatin1Char('\n'));
            EXPECT_EQ(lines.value(3).section(QStringLiteral(" | "), 1, 1), c.serials[p]);
            EXPECT_EQ(lines.value(3).section(QStringLiteral(" | "), 4, 4), "SALE VOUCHER");
            // The cancelled invoice carries the mark on its own line under the description;
            // the others do not.
            EXPECT_EQ(lines.value(5) == QLatin1String("CANCELLED"), c.serials[p] == QLatin1String("1"));
            EXPECT_EQ(doc.pageText(p).contains(QLatin1String("CANCELLED")), c.serials[p] == QLatin1String("1"));
            // Totals start afresh for each document; carried on, the second page would show
            // 6,020.00.
            EXPECT_TRUE(doc.pageText(p).contains(QLatin1String("Totals | 3,010.00 | 3,010.00")));
        }
    }
    EXPECT_FALSE(parent->VoucherRst.isOpen());
}

TEST_F(PrintTest, LongVoucherGoesOnToMorePagesWithItsFooterTogetherOnTheLast)
{
    fixtures::Document journal;
    journal.tranType = 41;
    journal.docNo = 9;
    const qint64 tranNo = db.addDocument(journal);
    // Debits and credits are added in turn, smallest first, so the printed order has to come from
    // sorting and not from the order of entry.
    for (int i = 1; i <= 40; ++i) {
        db.addDebit(tranNo, 60001002, Money::units(100 + i));
        db.addCredit(tranNo, 10001001, Money::units(100 + i));
    }
    printAccountingVoucher(*parent, tranNo, 41);
    ASSERT_EQ(previews.size(), 1u);
    const report::Document& doc = previews.front();
    // The exact number of pages is left open, so a change in row height does not break the test;
    // two are needed for the footer check to have an earlier page to look at.
    ASSERT_GE(doc.pageCount(), 2);
    const int last = doc.pageCount() - 1;
    // 101 to 140 on each side: 4,820.00.
    const QString footer = QStringLiteral("Totals | 4,820.00 | 4,820.00");
    for (int p = 0; p < last; ++p)
        EXPECT_FALSE(doc.pageText(p).contains(footer)) << p;
    const QString lastPage = doc.pageText(last);
    EXPECT_TRUE(lastPage.contains(footer));
    EXPECT_TRUE(lastPage.contains(QLatin1String("Prepared By | Checked By | Approved By")));
    // The debits come first: the largest debit leads the first page's lines.
    EXPECT_TRUE(doc.pageText(0).contains(QLatin1String("60001002 | Discounts Given | 140.00")));
}

TEST_F(PrintTest, VoucherRendersToPdf)
{
    const qint64 tranNo = saveInvoice(usualInvoice());
    printAccountingVoucher(*parent, tranNo, 32);
    ASSERT_EQ(previews.size(), 1u);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("voucher.pdf"));
    // Writes the document already captured by the preview, without querying or laying out the
    // voucher again.
    ASSERT_TRUE(report::savePdf(previews.front(), pdf));
    // Declared after `dir`, so the file is closed before the temporary folder is removed with its
    // contents.
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Only the signature at the start of the file is compared, not what the pages show.
    EXPECT_TRUE(f.read(5) == "%PDF-");
}

} // namespace
} // namespace vouchers

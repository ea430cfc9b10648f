// The eight printed layouts over the statements' rows, read back from the page model: title
// and number column per side, landscape, bucket totals as handed over, sums, period lines and
// the page footer.

#include "ReceivablesBook.h"

#include "platform/db/Recordset.h"
#include "platform/report/DbSources.h"
#include "platform/report/Engine.h"
#include "reports/receivables/ReceivableLayouts.h"

namespace {

using reports::Side;

// Writes documents into a test book, runs a statement's query over them, prints the rows through
// the matching layout and compares the page with literal text. Data takes one path: rows come from
// the query, while the period line and the aging bucket totals come from the captions, so a test
// can hand over captions that disagree with the rows and see which source a printed figure uses.
// Because the page text drops empty cells, it can't show which column an amount stands in; the
// aging test also compares right edges with the headings for that. Documents must be written
// before the print that should show them.
class ReceivableLayoutsTest : public ::testing::Test, public ReceivablesBook {
protected:
    // Fills the captions into its own copy of the layout, then runs the query and renders. The
    // layout is taken by value, so a caller's layout keeps its unfilled header. The recordset is a
    // named local because the source is built over it and both have to last until render has
    // returned the document.
    report::Document print(report::Layout layout, const report::HeaderCaptions& captions, const reports::ReportQuery& q)
    {
        report::initReportHeader(layout, captions);
        const db::Recordset rs = db::Recordset::open(db.conn(), q.sql, q.params);
        const report::RecordsetSource source(rs);
        return report::render(layout, &source);
    }

    // The three strings appear on the page as the heading line, the name after "Printed By:" and
    // the currency after "Totals".
    const reports::PrintedBy who{QStringLiteral("Tarvo Traders"), QStringLiteral("Admin"), QStringLiteral("Rs.")};
};

// The right edge of the text run `text` on the line whose top is near `top` (any line: -1).
int rightEdge(const report::Document& doc, const QString& text, int top = -1)
{
    // Looks at the first page only and returns the first exact match, so where an amount prints
    // twice on a line the earlier run wins. The 60 units of slack in `top` accept runs of one line
    // whose tops differ slightly. With no match the result is -1, and two absent texts would
    // compare equal, so the tests check the full page text first.
    for (const report::TextRun& run : doc.pages[0].texts)
        if (run.text == text && (top < 0 || std::abs(run.rect.top() - top) < 60))
            return run.rect.right();
    return -1;
}

// Gives the top of the first run with exactly this text, for use as the `top` of rightEdge. Pass a
// text that stands first on the wanted line, such as the party's name; -1 means not found, which
// rightEdge takes as any line.
int lineTop(const report::Document& doc, const QString& text)
{
    for (const report::TextRun& run : doc.pages[0].texts)
        if (run.text == text)
            return run.rect.top();
    return -1;
}

TEST_F(ReceivableLayoutsTest, AgingPrintsRowsSumsAndTheFormsBucketTotals)
{
    writeWorkedExample();
    // The third and fourth totals are handed in as 1700 and -12.5. No row carries -12.5, so seeing
    // it in the totals row shows that the layout prints what it is given and doesn't add up the
    // buckets.
    const report::Document ten =
        print(reports::agingLayout(Side::Receivable, reports::AgingGap::TenDays),
              reports::agingCaptions(who, {amount("0"), amount("0"), amount("1700"), amount("-12.5")}),
              reports::agingQuery(Side::Receivable, 1, db.today()));
    EXPECT_EQ(ten.title, QStringLiteral("Accounts Receivables Aging"));
    EXPECT_EQ(ten.orientation, report::Orientation::Landscape);
    // The page size is already turned for landscape, so the width is the longer side.
    EXPECT_GT(ten.pageSize.width(), ten.pageSize.height());
    // The bucket totals are the form's, with a blank before a bracketed negative; the two sums
    // are the layout's own.
    EXPECT_EQ(ten.text(), QStringLiteral("--- page 1 ---\n"
                                         "Tarvo Traders\n"
                                         "Accounts Receivables Aging\n"
                                         "Party Name | Invoice No. | Date | Due Date | Days | Invoice Amount | "
                                         "0-10 Days | 11-20 Days | 21-30 Days | Above 30 Days | Balance\n"
                                         "Ahmed Traders | 1 | 07-11-2026 | 17-11-2026 | 25 | 3,000.00 | 1,700.00 | "
                                         "1,700.00\n"
                                         "Totals  Rs. | 3,000.00 | 0.00 | 0.00 | 1,700.00 | (12.50) | 1,700.00\n"
                                         "Printed By: Admin | Page  1  of  1 | Date 12-12-2026"));
    // The invoice fell due on 17 November and the book's day is 12 December, which makes 25 days
    // and puts its 1,700.00 under 21-30 Days. The text shows 1,700.00 twice, as bucket and
    // balance, without naming the column, so the bucket is proved by its right edge.
    const int row = lineTop(ten, QStringLiteral("Ahmed Traders"));
    EXPECT_EQ(rightEdge(ten, QStringLiteral("1,700.00"), row), rightEdge(ten, QStringLiteral("21-30 Days")));
    // rightEdge compares texts exactly and would miss a run that keeps the blank before the
    // bracket, so this search trims first.
    const auto t4 = std::find_if(ten.pages[0].texts.begin(), ten.pages[0].texts.end(),
                                 [](const report::TextRun& r) { return r.text.trimmed() == QStringLiteral("(12.50)"); });
    // Has to be an ASSERT: the iterator is dereferenced below, and at end() that would be
    // undefined.
    ASSERT_NE(t4, ten.pages[0].texts.end());
    // The last of the captions' own texts is the fourth bucket total, and its leading blank is
    // checked here because the page text doesn't show it.
    EXPECT_EQ(reports::agingCaptions(who, {amount("0"), amount("0"), amount("1700"), amount("-12.5")}).own.last().text,
              QStringLiteral(" (12.50)"));
    EXPECT_EQ(t4->rect.right(), rightEdge(ten, QStringLiteral("Above 30 Days")));

    // The payable side prints the vendor's invoice number, in the 30-day buckets.
    const QDate d(2026, 8, 1);
    // Of these two bills only ZS-10 is expected on the page; the one of -250 is left out by the
    // aging query. From 1 August to 12 December is 133 days, so 4,000.50 belongs above 90 days.
    bill(22, 7, QStringLiteral("ZS-9"), zeta, d, d, amount("-250"));
    bill(22, 8, QStringLiteral("ZS-10"), zeta, d, d, amount("4000.5"));
    const report::Document thirty =
        print(reports::agingLayout(Side::Payable, reports::AgingGap::ThirtyDays),
              reports::agingCaptions(who, {amount("0"), amount("0"), amount("0"), amount("4000.5")}),
              reports::agingQuery(Side::Payable, 1, db.today()));
    EXPECT_EQ(thirty.title, QStringLiteral("Accounts Payables Aging"));
    EXPECT_EQ(thirty.text(), QStringLiteral("--- page 1 ---\n"
                                            "Tarvo Traders\n"
                                            "Accounts Payables Aging\n"
                                            "Party Name | Invoice No. | Date | Due Date | Days | Invoice Amount | "
                                            "0-30 Days | 31-60 Days | 61-90 Days | Above 90 Days | Balance\n"
                                            "Zeta Supplies | ZS-10 | 01-08-2026 | 01-08-2026 | 133 | 4,000.50 | "
                                            "4,000.50 | 4,000.50\n"
                                            "Totals  Rs. | 4,000.50 | 0.00 | 0.00 | 0.00 | 4,000.50 | 4,000.50\n"
                                            "Printed By: Admin | Page  1  of  1 | Date 12-12-2026"));
    // The same figure prints three times on this line, as amount, bucket and balance; the first
    // run found has to end under Invoice Amount.
    EXPECT_EQ(rightEdge(thirty, QStringLiteral("4,000.50"), lineTop(thirty, QStringLiteral("Zeta Supplies"))),
              rightEdge(thirty, QStringLiteral("Invoice Amount")));
}

TEST_F(ReceivableLayoutsTest, InvoiceActivityDatedTheDayOfPrinting)
{
    writeWorkedExample();
    // Settled for more than its amount: 100.00 less 1,100.25 leaves -1,000.25, printed in
    // brackets. With the 1,700.00 of the first invoice the balance column sums to 699.75.
    invoice(32, 2, bilal, QDate(2026, 11, 8), QDate(2026, 11, 8), amount("100"));
    settle(38, 3, QDate(2026, 11, 9), bilal, 2, QDate(2026, 11, 8), {amount("1100.25")});
    // The period goes to the query alone. The captions take the day of printing, so the heading
    // reads December 12 although the period ends on November 30.
    const reports::ActivityCriteria period{{}, {}, {}, reports::ReportPeriod{QDate(2026, 11, 1), QDate(2026, 11, 30)}};
    const report::Document sale = print(reports::invoiceActivityLayout(Side::Receivable),
                                        reports::invoiceActivityCaptions(who, db.today()),
                                        reports::invoiceActivityQuery(Side::Receivable, 1, period));
    EXPECT_EQ(sale.title, QStringLiteral("Sale Activity Report - Invoice Wise"));
    EXPECT_EQ(sale.orientation, report::Orientation::Landscape);
    EXPECT_EQ(sale.text(), QStringLiteral("--- page 1 ---\n"
                                          "Tarvo Traders\n"
                                          "Sale Activity Report - Invoice Wise\n"
                                          "For The Period Ended On  December 12, 2026\n"
                                          "Inv. No. | Date | Party Name | Invoice Amt | Amt Received | Sale Return | "
                                          "W.H.Tax | Adv. Adj. | Discount | Bal Amount\n"
                                          "1 | 07-11-26 | Ahmed Traders | 3,000.00 | 1,200.00 | 0.00 | 60.00 | 0.00 | "
                                          "40.00 | 1,700.00\n"
                                          "2 | 08-11-26 | Bilal Stores | 100.00 | 1,100.25 | 0.00 | 0.00 | 0.00 | 0.00 | "
                                          "(1,000.25)\n"
                                          "Totals  Rs. | 3,100.00 | 2,300.25 | 0.00 | 60.00 | 0.00 | 40.00 | 699.75\n"
                                          "Printed By: Admin | Page  1  of  1 | Date 12-12-2026"));

    // Dated in September, outside the period used above; it prints because the payable query gets
    // empty criteria. The number column shows V-10, not the document number 5.
    bill(22, 5, QStringLiteral("V-10"), zeta, QDate(2026, 9, 1), QDate(2026, 9, 1), amount("80"));
    const report::Document purchase = print(reports::invoiceActivityLayout(Side::Payable),
                                            reports::invoiceActivityCaptions(who, db.today()),
                                            reports::invoiceActivityQuery(Side::Payable, 1, {}));
    EXPECT_EQ(purchase.title, QStringLiteral("Purchase Activity Report - Invoice Wise"));
    EXPECT_EQ(purchase.pageText(0).split(QLatin1Char('\n')).mid(1, 4),
              (QStringList{"Purchase Activity Report - Invoice Wise", "For The Period Ended On  December 12, 2026",
                           "Inv. No. | Date | Party Name | Invoice Amt | Amt Paid | Pur. Return | W.H.Tax | Adv. Adj. | "
                           "Discount | Bal Amount",
                           "V-10 | 01-09-26 | Zeta Supplies | 80.00 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00 | 80.00"}));
}

TEST_F(ReceivableLayoutsTest, PartyActivityPrintsEachLineAndTheSums)
{
    const QDate d(2026, 11, 1);
    // The bill carries an employee and the payment against it prints without one, so the party
    // gets two lines instead of one netted line: -1,000.00 and 900.00, which sum to -100.00.
    bill(22, 1, QStringLiteral("Z-1"), zeta, d, d, amount("900"), nadia);
    settle(28, 1, QDate(2026, 11, 15), zeta, 1, d, {amount("1000")}, false, 0, QStringLiteral("Z-1"));
    // A caption date far from the book's day tells the two dates apart: the heading shows August
    // 03, 2027, the footer still 12-12-2026.
    const report::Document doc = print(reports::partyActivityLayout(Side::Payable),
                                       reports::partyActivityCaptions(who, QDate(2027, 8, 3)),
                                       reports::partyActivityQuery(Side::Payable, 1, {}));
    EXPECT_EQ(doc.title, QStringLiteral("Purchase Activity Report - Party Wise"));
    EXPECT_EQ(doc.orientation, report::Orientation::Landscape);
    // The line without an employee has nine cells under ten headings, since the empty cell is
    // skipped.
    EXPECT_EQ(doc.text(), QStringLiteral("--- page 1 ---\n"
                                         "Tarvo Traders\n"
                                         "Purchase Activity Report - Party Wise\n"
                                         "For The Period Ended On  August 03, 2027\n"
                                         "Party Name | Employee | Invoice Amt | Amt Paid | Pur. Return | W.H.Tax | "
                                         "Adv. Adj. | Discount | Total Realized | Balance\n"
                                         "Zeta Supplies | 0.00 | 1,000.00 | 0.00 | 0.00 | 0.00 | 0.00 | 1,000.00 | "
                                         "(1,000.00)\n"
                                         "Zeta Supplies | Nadia | 900.00 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00 | "
                                         "900.00\n"
                                         "Totals  Rs. | 900.00 | 1,000.00 | 0.00 | 0.00 | 0.00 | 0.00 | 1,000.00 | "
                                         "(100.00)\n"
                                         "Printed By: Admin | Page  1  of  1 | Date 12-12-2026"));
    const report::Document sale = print(reports::partyActivityLayout(Side::Receivable),
                                        reports::partyActivityCaptions(who, db.today()),
                                        reports::partyActivityQuery(Side::Receivable, 1, {}));
    EXPECT_EQ(sale.title, QStringLiteral("Sale Activity Report - Party Wise"));
    EXPECT_EQ(sale.pageText(0).split(QLatin1Char('\n')).at(3),
              QStringLiteral("Party Name | Employee | Invoice Amt | Amt Received | Sale Return | W.H.Tax | Adv. Adj. | "
                             "Discount | Total Realized | Balance"));
}

TEST_F(ReceivableLayoutsTest, ReceiptsAndPaymentsPrintTheirPeriodLine)
{
    fixtures::Document r;
    r.tranType = 38;
    r.docNo = 4;
    r.date = QDate(2026, 11, 3);
    r.partyCode = ahmed;
    r.text1 = QStringLiteral("Ahmed Traders");
    r.d1 = QStringLiteral("CHQ-118");
    r.received = amount("1234.5");
    const qint64 receipt = db.addDocument(r);
    // These columns are set by an update on the number addDocument returned. The values differ so
    // that each can be followed to its heading: carriage prints as W. H. Tax, AdditionalTax as
    // Adv. Adj. with -5 in brackets, and Discount under its own name. The values must keep the
    // order of the placeholders.
    db.conn().execute(QStringLiteral("UPDATE Transactions SET text2 = 'City Bank', carriage = ?, AdditionalTax = ?, "
                                     "Discount = ? WHERE TranNo = ?"),
                      {QVariant::fromValue(amount("10")), QVariant::fromValue(amount("-5")),
                       QVariant::fromValue(amount("2.25")), receipt});
    const reports::ReportPeriod period{QDate(2026, 11, 1), QDate(2026, 11, 30)};
    // Here the period goes to the captions and the query gets empty criteria, the reverse of the
    // invoice-wise test: the From and To line depends on the captions alone.
    const report::Document withPeriod = print(reports::moneyDocumentsLayout(Side::Receivable),
                                              reports::moneyDocumentsCaptions(who, period, db.today()),
                                              reports::moneyDocumentsQuery(Side::Receivable, 1, {}));
    EXPECT_EQ(withPeriod.title, QStringLiteral("Receipts Report"));
    EXPECT_EQ(withPeriod.orientation, report::Orientation::Landscape);
    EXPECT_EQ(withPeriod.text(), QStringLiteral("--- page 1 ---\n"
                                                "Tarvo Traders\n"
                                                "Receipts Report\n"
                                                "For The Period From  November 01, 2026  To  November 30, 2026\n"
                                                "Date | Tran. No. | Party Name | Cash / Bank | Cheque No. | Received | "
                                                "W. H. Tax | Adv. Adj. | Discount\n"
                                                "03-11-26 | CR 4 | Ahmed Traders | City Bank | CHQ-118 | 1,234.50 | "
                                                "10.00 | (5.00) | 2.25\n"
                                                "Total  Rs. | 1,234.50 | 10.00 | (5.00) | 2.25\n"
                                                "Printed By: Admin | Page  1  of  1 | Date 12-12-2026"));
    // Without a period the heading falls back to "Ended On" with the day handed in. The receipt
    // written above must not appear among payments, and with no rows the sums still print as 0.00
    // instead of blank.
    const report::Document payments = print(reports::moneyDocumentsLayout(Side::Payable),
                                            reports::moneyDocumentsCaptions(who, std::nullopt, db.today()),
                                            reports::moneyDocumentsQuery(Side::Payable, 1, {}));
    EXPECT_EQ(payments.title, QStringLiteral("Payments Report"));
    EXPECT_EQ(payments.text(), QStringLiteral("--- page 1 ---\n"
                                              "Tarvo Traders\n"
                                              "Payments Report\n"
                                              "For The Period Ended On  December 12, 2026\n"
                                              "Date | Tran. No. | Party Name | Cash / Bank | Cheque No. | Paid | "
                                              "W. H. Tax | Adv. Adj. | Discount\n"
                                              "Total  Rs. | 0.00 | 0.00 | 0.00 | 0.00\n"
                                              "Printed By: Admin | Page  1  of  1 | Date 12-12-2026"));
}

} // namespace

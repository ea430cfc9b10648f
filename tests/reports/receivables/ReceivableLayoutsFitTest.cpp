// The fit of every printed layout of the receivables and payables.

#include "fixtures/LandscapeSpan.h"
#include "fixtures/LayoutFit.h"
#include "platform/report/Engine.h"
#include "platform/text/Money.h"
#include "reports/receivables/ReceivableLayouts.h"

#include <gtest/gtest.h>

namespace {

struct LayoutCase {
    const char* name;
    report::Layout layout;
};

// Every layout over the widest names and amounts: no text covers another or runs off the
// sheet, no amount loses a digit, and the page is printed across.
TEST(ReceivableLayoutsFitTest, NoTextCoversAnotherOrRunsOffThePage)
{
    using namespace reports;
    const LayoutCase cases[] = {
        {"Aging, receivables by ten days", agingLayout(Side::Receivable, AgingGap::TenDays)},
        {"Aging, receivables by thirty days", agingLayout(Side::Receivable, AgingGap::ThirtyDays)},
        {"Aging, payables by ten days", agingLayout(Side::Payable, AgingGap::TenDays)},
        {"Aging, payables by thirty days", agingLayout(Side::Payable, AgingGap::ThirtyDays)},
        {"Invoice activity, receivables", invoiceActivityLayout(Side::Receivable)},
        {"Invoice activity, payables", invoiceActivityLayout(Side::Payable)},
        {"Party activity, receivables", partyActivityLayout(Side::Receivable)},
        {"Party activity, payables", partyActivityLayout(Side::Payable)},
        {"Money documents, receipts", moneyDocumentsLayout(Side::Receivable)},
        {"Money documents, payments", moneyDocumentsLayout(Side::Payable)},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fixtures::layoutFitFaults(c.layout).toStdString(), std::string());
        // Landscape, they print across the page: the right margin is the left one.
        EXPECT_EQ(fixtures::landscapeSpanFaults(c.layout).toStdString(), std::string());
        // Over ordinary values a name of sixty characters beside the figures takes two lines.
        EXPECT_EQ(fixtures::ordinaryNameFaults(c.layout).toStdString(), std::string());
    }
}

// Parties and employees of sixty characters beside amounts in the hundreds of millions: each
// name on two lines at the detail's size, every amount and sum at its face, no two figures
// nearer than a space.
TEST(ReceivableLayoutsFitTest, PartyActivityKeepsEachNameOnTwoLines)
{
    using namespace reports;
    const QString name = QStringLiteral("Short Code Biscuits Assorted Cream Family Pack Chocolate Van");
    const auto money = [](qint64 units) { return QVariant::fromValue(text::Money::fromRaw(units)); };
    for (const Side side : {Side::Receivable, Side::Payable}) {
        SCOPED_TRACE(side == Side::Receivable ? "receivables" : "payables");
        report::MemorySource rows({"accname", "EmpName", "tramounts", "payments", "returns", "whtaxs", "advadjs",
                                   "discounts", "totpayments", "totbalance"});
        for (int i = 0; i < 5; ++i)
            rows.addRow({name, name, money(1'234'689'682'900), money(123'456'700), money(9'876'543'210'000),
                         money(123'456'700), money(123'456'700), money(123'456'700), money(9'876'543'210'000),
                         money(1'234'689'682'900)});
        const report::Layout layout = partyActivityLayout(side);
        const report::Document doc = report::render(layout, &rows);
        ASSERT_EQ(doc.pageCount(), 1);
        int partyLines = 0;
        int employeeLines = 0;
        for (const report::TextRun& run : doc.pages[0].texts) {
            partyLines += run.control == QLatin1String("Section1/Text1");
            employeeLines += run.control == QLatin1String("Section1/Text2");
            if (run.control.startsWith(QLatin1String("Section5/Function")) || run.control == QLatin1String("Section1/Text3")) {
                EXPECT_EQ(run.font.pointSize, 8.25) << run.text.toStdString();
            }
        }
        EXPECT_EQ(partyLines, 10);
        EXPECT_EQ(employeeLines, 10);
        EXPECT_EQ(fixtures::fitFaults(layout.name, doc).toStdString(), std::string());
        EXPECT_EQ(fixtures::figureGapFaults(layout, doc).toStdString(), std::string());
    }
}

// A vendor's invoice number of 23 to 25 characters prints whole on one line in the invoice-wise
// activity, with or without separators, beside names of sixty characters and amounts in the
// hundreds of millions: its column takes the room from the party's name, the date moving with it.
TEST(ReceivableLayoutsFitTest, AVendorInvoiceNumberPrintsUnbroken)
{
    using namespace reports;
    const report::Layout layout = invoiceActivityLayout(Side::Payable);
    const QString wide = QStringLiteral("VI-") + QString(20, QLatin1Char('W'));
    const QString capitals(25, QLatin1Char('W'));
    const QString digits = QStringLiteral("INV2026000123456789012345");
    const QString separated = QStringLiteral("VINV-2026-0000123456-WWWW");
    const QString hyphened = QStringLiteral("VI-2026-WHOLESALE-0000123");
    // The lines of each line's number: one, not broken at a separator where the sheet has room.
    const struct {
        QString number;
        int lines;
    } cases[] = {{wide, 1}, {capitals, 1}, {digits, 1}, {separated, 1}, {hyphened, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number.toStdString());
        fixtures::ColumnValues fixed{{QStringLiteral("vendorinvno"), c.number},
                                     {QStringLiteral("accname"), fixtures::longText(60)}};
        for (const char* amount : {"tramounts", "payments", "returns", "whtaxs", "advadjs", "discounts", "BalAmt",
                                   "030days", "3160days", "6190days", "above90days"})
            fixed.insert(QString::fromLatin1(amount), QVariant::fromValue(text::Money::fromRaw(1'234'567'891'200)));
        const auto data = fixtures::widestData(layout, 60, fixed);
        const report::Document doc = report::render(layout, data.get());
        EXPECT_EQ(fixtures::cutTextFaults(layout, doc, 60, fixed).toStdString(), std::string());
        EXPECT_EQ(fixtures::fitFaults(layout.name, doc).toStdString(), std::string());
        int numberLines = 0;
        int rows = 0;
        // The date prints on one line to a row.
        for (const report::TextRun& run : doc.pages[0].texts) {
            numberLines += run.control == QLatin1String("Section1/Text1");
            rows += run.control == QLatin1String("Section1/Text2");
        }
        EXPECT_GT(rows, 0); // rows printed, so that the count of the number's lines says something
        EXPECT_EQ(numberLines, c.lines * rows);
    }
}

} // namespace

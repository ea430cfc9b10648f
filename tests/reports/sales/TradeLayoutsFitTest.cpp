// The fit of every printed layout of the sale and purchase reports.

#include "fixtures/LandscapeSpan.h"
#include "fixtures/LayoutFit.h"
#include "platform/report/Engine.h"
#include "platform/text/Money.h"
#include "reports/sales/SaleOrdersTracking.h"
#include "reports/sales/TradeLayouts.h"

#include <gtest/gtest.h>

namespace {

struct LayoutCase {
    const char* name;
    report::Layout layout;
};

// Every layout over the widest names and amounts: no text covers another or runs off the
// sheet, no amount loses a digit, and a landscape one spans its page; over ordinary ones a
// name of sixty characters beside the figures prints on at most two lines.
TEST(TradeLayoutsFitTest, NoTextCoversAnotherOrRunsOffThePage)
{
    using namespace reports;
    const LayoutCase cases[] = {
        {"SalePurch, sales", salePurchLayout(TradeSide::Sale)},
        {"SalePurch, purchases", salePurchLayout(TradeSide::Purchase)},
        {"SalePurchDetail, sales", salePurchDetailLayout(TradeSide::Sale)},
        {"SalePurchDetail, purchases", salePurchDetailLayout(TradeSide::Purchase)},
        {"SalePurchParty, sales", salePurchPartyLayout(TradeSide::Sale)},
        {"SalePurchParty, purchases", salePurchPartyLayout(TradeSide::Purchase)},
        {"SalePurchItems, sales", salePurchItemsLayout(TradeSide::Sale)},
        {"SalePurchItems, purchases", salePurchItemsLayout(TradeSide::Purchase)},
        {"SOTrack", SOTrack()},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fixtures::layoutFitFaults(c.layout).toStdString(), std::string());
        EXPECT_EQ(fixtures::landscapeSpanFaults(c.layout).toStdString(), std::string());
        EXPECT_EQ(fixtures::ordinaryNameFaults(c.layout).toStdString(), std::string());
    }
}

// A vendor's invoice number of 23 to 25 characters prints whole on one line in the register and
// the purchase report, with or without separators, beside names of sixty characters and
// amounts in the billions: the number's column takes the room it needs from the party's name,
// the date moving with it; only where the sheet has no room for it whole does it wrap, after
// its separators, never in the middle of a code.
TEST(TradeLayoutsFitTest, AVendorInvoiceNumberPrintsUnbrokenBesideLongNames)
{
    using namespace reports;
    const QString wide = QStringLiteral("VI-") + QString(20, QLatin1Char('W'));
    const QString digits = QStringLiteral("INV2026000123456789012345");
    const QString separated = QStringLiteral("VINV-2026-0000123456-WWWW");
    const report::Layout detail = salePurchDetailLayout(TradeSide::Purchase);
    const report::Layout documents = salePurchLayout(TradeSide::Purchase);
    const QString hyphened = QStringLiteral("VI-2026-WHOLESALE-0000123");
    // The lines of each number: one, not broken at a separator where the sheet has room; the
    // documents' register beside six columns of the widest sums has none for a reference of
    // capitals and wraps it after its separators.
    const struct {
        const report::Layout& layout;
        QString number;
        int lines;
    } cases[] = {
        {detail, wide, 1},      {detail, digits, 1},    {detail, separated, 1},    {detail, hyphened, 1},
        {documents, digits, 1}, {documents, separated, 3}, {documents, hyphened, 1},
    };
    for (const auto& n : cases) {
        const report::Layout& l = n.layout;
        SCOPED_TRACE(l.name.toStdString() + ", " + n.number.toStdString());
        const fixtures::ColumnValues fixed{{QStringLiteral("D1"), n.number},
                                           {QStringLiteral("Text1"), fixtures::longText(60)},
                                           {QStringLiteral("ItemName"), fixtures::longText(60)}};
        const auto data = fixtures::widestData(l, 60, fixed);
        const report::Document doc = report::render(l, data.get());
        EXPECT_EQ(fixtures::cutTextFaults(l, doc, 60, fixed).toStdString(), std::string());
        EXPECT_EQ(fixtures::fitFaults(l.name, doc).toStdString(), std::string());
        EXPECT_EQ(fixtures::figureGapFaults(l, doc).toStdString(), std::string());
        int numberLines = 0;
        int rows = 0;
        for (const report::TextRun& run : doc.pages[0].texts) {
            numberLines += run.control == QLatin1String("Section1/D1");
            rows += run.control == QLatin1String("Section1/TranDate");
        }
        EXPECT_GT(rows, 0); // rows printed, so that the count of the number's lines says something
        EXPECT_EQ(numberLines, n.lines * rows);
        EXPECT_EQ(doc.orientation, report::Orientation::Landscape);
    }
}

// Parties of a sale summary with discounts of thousands beside carriage and net totals in the
// billions: the summary stays portrait, each figure a space of its face (2.50 pt) and the gap
// inside its column (2.25 pt) clear of the one before it, the group's sums too.
TEST(TradeLayoutsFitTest, PartyFiguresInTheBillionsKeepASpaceFromTheirNeighbours)
{
    using namespace reports;
    const auto money = [](qint64 cents) { return QVariant::fromValue(text::Money::fromRaw(cents * 100)); };
    report::MemorySource kinds({"TypeName", "TotExTax", "TotDiscount", "TotCarriage", "TotTrAmount"});
    kinds.addRow({QStringLiteral("SALES"), money(2'024'693'793'656), money(2'469'379'365), money(1'012'346'896'828),
                  money(2'024'693'793'656)});
    report::MemorySource& parties = kinds.addChapter(
        0, QStringLiteral("Details"), {"Text1", "TotInvoices", "TotExcAmount", "TtlDiscount", "TtlCarriage", "TotIncAmount"});
    for (int i = 0; i < 10; ++i) {
        const bool billions = i % 2 == 1;
        parties.addRow({QStringLiteral("Party %1").arg(i), 12, money(billions ? 1'012'346'896'828 : 9'876'543'210),
                        money(1'234'567), money(billions ? 1'012'346'896'828 : 1'234'567),
                        money(billions ? 1'012'346'896'828 : 12'346'896'829)});
    }
    const report::Layout layout = salePurchPartyLayout(TradeSide::Sale);
    const report::Document doc = report::render(layout, &kinds);
    EXPECT_EQ(doc.orientation, report::Orientation::Portrait);
    EXPECT_EQ(fixtures::figureGapFaults(layout, doc).toStdString(), std::string());
    EXPECT_EQ(fixtures::fitFaults(layout.name, doc).toStdString(), std::string());
    // "12,345.67" beside "10,123,468,968.28".
    EXPECT_NEAR(fixtures::nearestGap(doc, QStringLiteral("Section1/TtlDiscount"), QStringLiteral("Section1/TtlCarriage")),
                5.09, 0.01);
}

} // namespace

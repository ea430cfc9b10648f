// The fit check every layout's tests run: it finds texts that cover or touch each other, run
// off the sheet, or lose their digits, and names the layout, the page and the texts.

#include "SampleLayouts.h"

#include "fixtures/LayoutFit.h"
#include "platform/report/Engine.h"
#include "platform/report/Fonts.h"

#include <gtest/gtest.h>

using namespace report;

namespace {

Layout twoLabels(QRect first, QRect second, Align secondAlign = Align::Left)
{
    Layout l;
    l.name = QStringLiteral("Pair");
    l.page.paper = Paper::A5;
    l.reportHeader.height = 600;
    l.reportHeader.add(Control::label(QStringLiteral("Caption"), first, QStringLiteral("Credit")));
    l.reportHeader.add(Control::label(QStringLiteral("Value"), second, QStringLiteral("Closing Balance")))
        .aligned(secondAlign);
    return l;
}

TEST(LayoutFitTest, FindsTextsThatCoverOrTouchEachOtherAndNamesThem)
{
    const int credit = int(std::ceil(textWidth(QStringLiteral("Credit"), FontSpec{})));
    struct Case {
        const char* what;
        QRect first, second;
        Align align;
        bool clean;
    } cases[] = {
        {"side by side with a gap", {0, 0, 1500, 255}, {1500, 0, 2000, 255}, Align::Left, true},
        {"right-aligned into the other", {0, 0, 1500, 255}, {-1000, 0, 1000 + credit + 40, 255}, Align::Right, false},
        {"touching", {0, 0, credit + 200, 255}, {credit + 10, 0, 2000, 255}, Align::Left, false},
        {"one under the other", {0, 0, 1500, 255}, {0, 255, 2000, 255}, Align::Left, true},
        {"lines closer than the letters are tall", {0, 0, 1500, 255}, {0, 120, 2000, 255}, Align::Left, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString faults = fixtures::fitFaults(QStringLiteral("Pair"), render(twoLabels(c.first, c.second, c.align), nullptr));
        if (c.clean) {
            EXPECT_EQ(faults, QString());
        } else {
            EXPECT_TRUE(faults.startsWith(QStringLiteral("Pair, page 1: \"Credit\" at (1440, 1440) and \"Closing Balance\"")))
                << faults.toStdString();
            EXPECT_TRUE(faults.endsWith(QStringLiteral(" overlap"))) << faults.toStdString();
        }
    }
}

TEST(LayoutFitTest, FindsTextsOffTheSheetAndNumbersThatLostTheirDigits)
{
    Layout l;
    l.name = QStringLiteral("Edges");
    l.page.paper = Paper::A5;
    l.page.leftMargin = l.page.rightMargin = 500;
    l.reportHeader.height = 600;
    l.reportHeader.add(Control::label(QStringLiteral("Wide"), {7000, 0, 3000, 255}, QStringLiteral("Closing Balance")));
    l.reportHeader.add(Control::sum(QStringLiteral("Total"), {0, 300, 300, 255}, QStringLiteral("Amount"),
                                    QStringLiteral("#,##0.00"), ValueKind::Money));
    const auto data = fixtures::widestData(l);
    const QString faults = fixtures::fitFaults(l.name, render(l, data.get()));
    EXPECT_EQ(faults, QStringLiteral("Edges, page 1: \"Closing Balance\" at (7500, 1440) runs off the page\n"
                                     "Edges, page 1: a number printed as \"#\" marks at (500, 1740)"));
}

// The widest data: amounts of 9,999,999,999.99 in every row and total, long names in text
// columns, through every level of chapters.
TEST(LayoutFitTest, WidestDataFillsEveryLevelWithTheLargestAmounts)
{
    Layout l = sample::groupedStatement();
    const auto data = fixtures::widestData(l, 60);
    const Document d = render(l, data.get());
    const QString text = d.text();
    EXPECT_TRUE(text.contains(QStringLiteral("(9,999,999,999.99)")));
    EXPECT_TRUE(text.contains(fixtures::longText(60)));
    // Every total, down to the grand total, is as large as one row.
    EXPECT_FALSE(text.contains(QStringLiteral("19,999,999,999.98")));
    EXPECT_FALSE(text.contains(QStringLiteral("29,999,999,999.97")));
    EXPECT_EQ(fixtures::fitFaults(l.name, d), QString());
}

} // namespace

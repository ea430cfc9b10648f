// The paginator: grouping, sums, page breaks, growing fields, page codes, page sizes.

#include "SampleLayouts.h"

#include "platform/report/Barcode.h"
#include "platform/report/Engine.h"
#include "platform/report/Fonts.h"
#include "platform/text/Clock.h"
#include "platform/text/Format.h"
#include "platform/text/Money.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using namespace report;

namespace {

const QString Amount = QStringLiteral("#,##0.00;(#,##0.00)");

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { text::Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(10, 0))); }
    void TearDown() override { text::Clock::reset(); }

    static Layout statement()
    {
        Layout l = sample::groupedStatement();
        l.setCaption(u"section4", u"coname", QStringLiteral("Voridizozova Traders"));
        l.setCaption(u"Section3", u"PRINTBYLBL", QStringLiteral("Printed By: admin"));
        return l;
    }

    static QStringList lines(const Document& d, int page) { return d.pageText(page).split(QLatin1Char('\n')); }

    // A row of a growing name `nameWidth` wide and two columns of figures (qty, amount) 700 wide
    // each after it, sized to their figures.
    static Layout nameAndTwoFigures(int nameWidth)
    {
        Layout l;
        l.detail.name = QStringLiteral("Rows");
        l.detail.height = 270;
        l.detail.add(Control::field(QStringLiteral("Name"), {0, 0, nameWidth, 255}, QStringLiteral("name"))).growing();
        l.detail.add(Control::field(QStringLiteral("Qty"), {nameWidth, 0, 700, 255}, QStringLiteral("qty"), Amount))
            .aligned(Align::Right)
            .widestWhole();
        l.detail.add(Control::field(QStringLiteral("Amount"), {nameWidth + 700, 0, 700, 255}, QStringLiteral("amount"),
                                    Amount))
            .aligned(Align::Right)
            .widestWhole();
        return l;
    }

    // The text runs of a page whose text is exactly `text`.
    static QVector<TextRun> runs(const Document& d, int page, const QString& text)
    {
        QVector<TextRun> found;
        for (const TextRun& r : d.pages[page].texts)
            if (r.text == text)
                found.append(r);
        return found;
    }
};

TEST_F(EngineTest, TwoLevelGroupsSpanThreePagesWithSumsAndPageFooters)
{
    const auto data = sample::statementData(
        {{"North", "Alpha", 10}, {"North", "Beta", 8}, {"South", "Gamma", 12}, {"South", "Delta", 6}});
    const Document d = render(statement(), data.get());

    ASSERT_EQ(d.pageCount(), 3);
    EXPECT_EQ(d.pageSize, QSize(8391, 11906)); // A5 portrait
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(lines(d, p).last(),
                  QStringLiteral("Date 15-03-2024 | Page  %1  of  3 | Printed By: admin").arg(p + 1));

    const QStringList first = lines(d, 0);
    EXPECT_EQ(first.mid(0, 7), (QStringList{
        "Voridizozova Traders",
        "Party Statement",
        "Date | Description | Amount",
        "North",
        "Alpha",
        "01-01-24 | Alpha line 1 | 1,000.25",
        "02-01-24 | Alpha line 2 | 2,000.25",
    }));
    EXPECT_TRUE(first.contains("05-01-24 | Alpha line 5 | (5,000.25)"));
    EXPECT_TRUE(first.contains("Party Total | 45,002.00"));
    // The page is full after Beta's total: North's total moves to the next page, and Beta's
    // last line and total with it, so that no total opens a page alone.
    EXPECT_EQ(first.at(first.size() - 2), "07-01-24 | Beta line 7 | 7,000.25");

    const QStringList second = lines(d, 1);
    EXPECT_EQ(second.mid(0, 6), (QStringList{
        "Date | Description | Amount", // the page header repeats; the report header does not
        "08-01-24 | Beta line 8 | 8,000.25",
        "Party Total | 26,001.50",
        "Region Total | 71,003.50",
        "South",
        "Gamma",
    }));
    EXPECT_TRUE(second.contains("Party Total | 68,002.50"));
    EXPECT_EQ(second.mid(second.size() - 2), (QStringList{
        "05-01-24 | Delta line 5 | (5,000.25)",
        "Date 15-03-2024 | Page  2  of  3 | Printed By: admin",
    }));

    EXPECT_EQ(d.pageText(2), "Date | Description | Amount\n"
                             "06-01-24 | Delta line 6 | 6,000.25\n"
                             "Party Total | 11,001.00\n"
                             "Region Total | 79,003.50\n"
                             "Grand Total | 150,007.00\n"
                             "Date 15-03-2024 | Page  3  of  3 | Printed By: admin");

    // The page footer sits at the foot of every page: 11906 - 500 margin - 600 footer + 200.
    for (int p = 0; p < 3; ++p) {
        const auto footer = runs(d, p, QStringLiteral("Date 15-03-2024"));
        ASSERT_EQ(footer.size(), 1);
        EXPECT_EQ(footer[0].rect.top(), 11006);
        EXPECT_EQ(footer[0].rect.left(), 500);
    }
    // Grey bands: the region band on page 1 and the page header band on every page.
    ASSERT_GE(d.pages[0].boxes.size(), 2);
    EXPECT_EQ(d.pages[0].boxes[0].rect, QRect(500, 1300, 7391, 300)); // below the report header
    EXPECT_EQ(d.pages[0].boxes[0].fill, sample::LightGrey);
    EXPECT_EQ(d.pages[1].boxes[0].rect, QRect(500, 500, 7391, 300));
}

TEST_F(EngineTest, EmptyDataPrintsOnePageOfHeadersWithZeroTotals)
{
    const auto empty = sample::statementData({});
    const QString expected = "Voridizozova Traders\n"
                             "Party Statement\n"
                             "Date | Description | Amount\n"
                             "Grand Total | 0.00\n"
                             "Date 15-03-2024 | Page  1  of  1 | Printed By: admin";
    const Document d = render(statement(), empty.get());
    ASSERT_EQ(d.pageCount(), 1);
    EXPECT_EQ(d.pageText(0), expected);
    EXPECT_EQ(render(statement(), nullptr).pageText(0), expected);
}

TEST_F(EngineTest, ControlsAndSectionsAreFoundByNameWithoutRegardToCase)
{
    Layout l = statement();
    ASSERT_NE(l.section(u"SECTION1"), nullptr);
    EXPECT_EQ(l.section(u"SECTION1"), &l.detail);
    EXPECT_EQ(l.section(u"section9"), &l.groups[1].footer);
    EXPECT_EQ(l.control(u"section1", u"TEXT4"), l.detail.control(u"Text4"));
    EXPECT_EQ(l.control(u"function3"), l.reportFooter.control(u"Function3"));
    EXPECT_EQ(l.section(u"Section99"), nullptr);
    EXPECT_EQ(l.control(u"Section1", u"CoName"), nullptr); // CoName lives in the report header
    EXPECT_THROW(l.setCaption(u"Section1", u"CoName", "x"), std::invalid_argument);
    EXPECT_THROW(l.setCaption(u"Section99", u"CoName", "x"), std::invalid_argument);
}

TEST_F(EngineTest, HiddenControlsAndReboundFieldsChangeWhatPrints)
{
    Layout l = statement();
    l.control(u"section1", u"text3")->visible = false;       // no date
    l.control(u"Section1", u"Text4")->column = QStringLiteral("party"); // the party instead of the text
    l.control(u"Section2", u"Shape3")->visible = false;
    l.section(u"section8")->visible = false;                 // no party heading
    const auto data = sample::statementData({{"North", "Alpha", 2}});
    const Document d = render(l, data.get());
    EXPECT_EQ(lines(d, 0).mid(3, 4), (QStringList{
        "North",
        "Alpha | 1,000.25",
        "Alpha | 2,000.25",
        "Party Total | 3,000.50",
    }));
    EXPECT_EQ(d.pages[0].boxes.size(), 2); // the region band and the grand-total band only

    l.control(u"Section1", u"Text4")->column = QStringLiteral("NoSuchColumn");
    EXPECT_THROW(render(l, data.get()), std::invalid_argument);
}

// A detail band with a growing description: the rows below it move down by its growth.
Layout notesLayout(int width)
{
    Layout l;
    l.name = QStringLiteral("Notes");
    l.page.paper = Paper::A5;
    l.page.topMargin = l.page.bottomMargin = 500;
    l.page.leftMargin = l.page.rightMargin = 500;
    l.detail.name = QStringLiteral("Section1");
    l.detail.height = 300;
    l.detail.add(Control::field(QStringLiteral("Code"), {0, 0, 800, 300}, QStringLiteral("code")));
    l.detail.add(Control::field(QStringLiteral("Text"), {900, 0, width, 300}, QStringLiteral("text"))).growing();
    l.detail.add(Control::field(QStringLiteral("Short"), {900 + width + 100, 0, 1000, 300}, QStringLiteral("text")));
    return l;
}

TEST_F(EngineTest, GrowingFieldPushesTheNextRowsDown)
{
    MemorySource data({"code", "text"});
    data.addRow({"A1", "one two three four five six seven eight nine ten eleven twelve"});
    data.addRow({"A2", "short"});
    const Layout l = notesLayout(1500);
    const FontSpec font = l.font;
    // Lines wrap a quarter of the letters' height (8.25 pt: 41 twips) short of the box's edge.
    const QStringList wrapped = wrapText(data.value(0, 1).toString(), font, 1500 - 41);
    ASSERT_GE(wrapped.size(), 3);

    // The same text in a box that does not grow, too long for its line even at 7 pt, wraps
    // whole as well, at its full size: the row is as tall as its longest text.
    const QStringList wrappedShort = wrapText(data.value(0, 1).toString(), font, 1000 - 41);
    ASSERT_GT(wrappedShort.size(), wrapped.size());
    const int lh = lineHeight(font);

    const Document d = render(l, &data);
    const auto a2 = runs(d, 0, "A2");
    ASSERT_EQ(a2.size(), 1);
    // The row grows by the lines past its first, keeping the space its box had under that line.
    EXPECT_EQ(a2[0].rect.top(), 500 + 300 + int(wrappedShort.size() - 1) * lh);
    // Every wrapped line is printed, one under the other.
    for (const auto& [lines, left, width] :
         {std::tuple{wrapped, 500 + 900, 1500}, std::tuple{wrappedShort, 500 + 900 + 1500 + 100, 1000}}) {
        for (int i = 0; i < lines.size(); ++i) {
            auto line = runs(d, 0, lines[i]);
            // The same word may end both texts' lines: only the run in this box counts.
            line.erase(std::remove_if(line.begin(), line.end(), [&](const TextRun& t) { return t.rect.left() != left; }),
                       line.end());
            ASSERT_EQ(line.size(), 1) << qPrintable(lines[i]);
            EXPECT_EQ(line[0].rect.topLeft(), QPoint(left, 500 + i * lh));
            EXPECT_EQ(line[0].font.pointSize, font.pointSize);
            EXPECT_LE(textWidth(lines[i], font), width - 41.0);
        }
    }
}

TEST_F(EngineTest, ControlsBelowAGrowingFieldInItsSectionMoveDown)
{
    Layout l = notesLayout(1500);
    l.detail.height = 700;
    l.detail.add(Control::label(QStringLiteral("Under"), {0, 400, 800, 300}, QStringLiteral("under")));
    MemorySource data({"code", "text"});
    data.addRow({"A1", "one two three four five six seven eight nine ten eleven twelve"});
    // The text in the narrower box beside it, which does not grow but cannot be cut, wraps to
    // more lines and moves it furthest.
    const int grown = int(wrapText(data.value(0, 1).toString(), l.font, 1000 - 41).size()) * lineHeight(l.font);
    ASSERT_GT(grown, int(wrapText(data.value(0, 1).toString(), l.font, 1500 - 41).size()) * lineHeight(l.font));
    const Document d = render(l, &data);
    EXPECT_EQ(runs(d, 0, "under").at(0).rect.top(), 500 + 400 + (grown - lineHeight(l.font)));
}

// Two growing boxes one under the other inside a frame: what lies under the second moves
// down by both growths, and the frame and the rule under it stretch and move with them.
TEST_F(EngineTest, GrowthAddsUpDownTheColumnAndStretchesTheFrameAroundIt)
{
    const QString longText = QStringLiteral("one two three four five six seven eight nine ten eleven twelve");
    Layout l;
    l.pageHeader.height = 1200;
    l.pageHeader.add(Control::box(QStringLiteral("Frame"), {0, 0, 3000, 1000}, QColor(), Qt::gray));
    l.pageHeader.add(Control::label(QStringLiteral("First"), {100, 100, 1500, 300}, longText)).growing();
    l.pageHeader.add(Control::label(QStringLiteral("Second"), {100, 400, 1500, 300}, longText)).growing();
    l.pageHeader.add(Control::label(QStringLiteral("Under"), {100, 700, 1500, 300}, QStringLiteral("under")));
    l.pageHeader.add(Control::line(QStringLiteral("Rule"), 0, 1100, 3000, 1100));
    l.reportFooter.height = 300;
    l.reportFooter.add(Control::label(QStringLiteral("Next"), {0, 0, 1500, 300}, QStringLiteral("next")));
    // Outside the rows of the detail a box grows by its lines past its height, taking the room
    // under its lines into them.
    const int grown = int(wrapText(longText, l.font, 1500 - 41).size()) * lineHeight(l.font) - 300;
    ASSERT_GT(grown, 0);

    const Document d = render(l, nullptr);
    const int top = l.page.topMargin;
    EXPECT_EQ(runs(d, 0, "under").value(0).rect.top(), top + 700 + 2 * grown);
    ASSERT_EQ(d.pages[0].boxes.size(), 1);
    EXPECT_EQ(d.pages[0].boxes[0].rect, QRect(l.page.leftMargin, top, 3000, 1000 + 2 * grown));
    ASSERT_EQ(d.pages[0].lines.size(), 1);
    EXPECT_EQ(d.pages[0].lines[0].from.y(), top + 1100 + 2 * grown);
    EXPECT_EQ(runs(d, 0, "next").value(0).rect.top(), top + 1200 + 2 * grown);
}

// A growing box a little shorter than its one line (a letterhead line drawn tight) keeps
// what is under it in place while its text stays on one line; wrapped, it grows by all its
// lines past the box's height.
TEST_F(EngineTest, GrowingBoxShorterThanOneLineGrowsOnlyWhenItsTextWraps)
{
    const QString longText = QStringLiteral("one two three four five six seven eight nine ten eleven twelve");
    for (const QString& text : {QStringLiteral("one"), longText}) {
        SCOPED_TRACE(text.toStdString());
        Layout l;
        const int line = lineHeight(l.font);
        const int boxHeight = line - 20;
        l.pageHeader.height = 1000;
        l.pageHeader.add(Control::label(QStringLiteral("Name"), {0, 0, 1500, boxHeight}, text)).growing();
        l.pageHeader.add(Control::label(QStringLiteral("Under"), {0, boxHeight, 1500, 300}, QStringLiteral("under")));
        const int lines = int(wrapText(text, l.font, 1500 - 41).size());
        const int expectedShift = text == longText ? lines * line - boxHeight : 0;
        ASSERT_EQ(lines > 1, text == longText);
        const Document d = render(l, nullptr);
        EXPECT_EQ(runs(d, 0, "under").value(0).rect.top(), l.page.topMargin + boxHeight + expectedShift);
    }
}

// A collapsing row across the whole section (a mark printed only on cancelled documents):
// empty, it is left out, what is under it moves up and the section closes up; a control
// under it that is wider than the row keeps the section as designed.
TEST_F(EngineTest, EmptyCollapsingRowAcrossTheSectionClosesItUp)
{
    const auto rendered = [](const QString& mark, int underWidth) {
        Layout l;
        l.reportHeader.height = 1500;
        l.reportHeader.add(Control::label(QStringLiteral("Top"), {0, 0, 4000, 285}, QStringLiteral("top")));
        l.reportHeader.add(Control::label(QStringLiteral("Mark"), {0, 400, 4000, 720}, mark)).collapsing();
        l.reportHeader.add(Control::label(QStringLiteral("Under"), {0, 1120, underWidth, 285}, QStringLiteral("under")));
        l.pageHeader.height = 300;
        l.pageHeader.add(Control::label(QStringLiteral("Next"), {0, 0, 1500, 300}, QStringLiteral("next")));
        return render(l, nullptr);
    };
    const struct {
        const char* name;
        QString mark;
        int underWidth;
        int underTop;
        int nextTop;
    } cases[] = {
        {"marked", QStringLiteral("CANCELLED"), 4000, 1120, 1500},
        {"unmarked", QString(), 4000, 400, 780},
        {"unmarked, a wider control under it", QString(), 5000, 1120, 1500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Document d = rendered(c.mark, c.underWidth);
        EXPECT_EQ(d.pageText(0).contains(QLatin1String("CANCELLED")), !c.mark.isEmpty());
        EXPECT_EQ(runs(d, 0, "under").value(0).rect.top(), 1440 + c.underTop);
        EXPECT_EQ(runs(d, 0, "next").value(0).rect.top(), 1440 + c.nextTop);
    }
}

TEST_F(EngineTest, ForcedPageBreakAfterEachGroupAndBeforeASection)
{
    Layout l = statement();
    l.groups[0].footer.forcePageBreak = BreakAfter; // every region on a page of its own
    l.reportFooter.visible = false;
    const auto data = sample::statementData({{"North", "Alpha", 2}, {"South", "Gamma", 2}, {"West", "Omega", 1}});
    Document d = render(l, data.get());
    ASSERT_EQ(d.pageCount(), 3); // no blank page after the last region
    EXPECT_EQ(lines(d, 0).at(3), "North");
    EXPECT_EQ(lines(d, 1).at(1), "South");
    EXPECT_EQ(lines(d, 2).at(1), "West");
    EXPECT_EQ(lines(d, 2).at(4), "Party Total | 1,000.25");

    Layout before = statement();
    before.groups[0].header.forcePageBreak = BreakBefore; // every region on a new page...
    d = render(before, data.get());
    ASSERT_EQ(d.pageCount(), 3) << qPrintable(d.text());
    EXPECT_EQ(lines(d, 0).at(3), "North"); // ...but not away from the report header
    EXPECT_EQ(lines(d, 1).mid(0, 3), (QStringList{"Date | Description | Amount", "South", "Gamma"}));
    EXPECT_EQ(lines(d, 2).at(1), "West");
    EXPECT_EQ(lines(d, 2).at(6), "Grand Total | 7,001.25");
}

TEST_F(EngineTest, LandscapeTurnsThePage)
{
    Layout l = statement();
    l.page.paper = Paper::A4;
    l.page.orientation = Orientation::Landscape;
    const auto data = sample::statementData({{"North", "Alpha", 3}});
    const Document d = render(l, data.get());
    EXPECT_EQ(d.orientation, Orientation::Landscape);
    EXPECT_EQ(d.pageSize, QSize(16838, 11906));
    EXPECT_EQ(runs(d, 0, "Page  1  of  1").at(0).rect.top(), 11906 - 500 - 600 + 200);

    l.page.paper = Paper::Letter;
    EXPECT_EQ(render(l, data.get()).pageSize, QSize(15840, 12240));
}

// A line whose text has grown onto many rows and does not fit the rest of its page moves whole
// to the next page, kept together or not; only a line taller than a page's body is cut, between
// its rows: where it stands, or from the top of the next page when it is kept together. Each
// cut is noted on the page it leaves.
TEST_F(EngineTest, AGrownLineMovesWholeAndOnlyOneTallerThanAPageIsCut)
{
    const auto wordsOf = [](int count) {
        QStringList words;
        for (int i = 0; i < count; ++i)
            words << QStringLiteral("word%1").arg(i);
        return words.join(' ');
    };
    Layout notes = notesLayout(1200);
    notes.detail.control(u"Short")->visible = false; // the line is as tall as its growing text and the space under it
    const int body = 11906 - 2 * 500;                 // A5, no page header or footer
    const int lh = lineHeight(notes.font);
    const struct Case {
        const char* what;
        int words;
        bool kept;
        int firstPage; // where the line starts, at the top when it is not the first
    } cases[] = {
        {"a page holds it", 60, false, 1},
        {"a page holds it, kept together", 60, true, 1},
        {"taller than a page", 120, false, 0},
        {"taller than a page, kept together", 120, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Thirty one-row lines leave 1906 twips of the first page.
        MemorySource data({"code", "text"});
        for (int i = 0; i < 30; ++i)
            data.addRow({QStringLiteral("R%1").arg(i), QStringLiteral("x")});
        const QString text = wordsOf(c.words);
        data.addRow({"LONG", text});
        const int rows = int(wrapText(text, notes.font, 1200 - 41).size());
        const int height = rows * lh;
        ASSERT_GT(height, body - 30 * 300);
        const bool taller = c.words == 120;
        ASSERT_EQ(height > body, taller);
        // Where it is cut, each page takes as many of its rows as it holds.
        const int rowsFirst = c.firstPage == 0 ? (body - 30 * 300) / lh : 0;
        const int pages = taller ? 1 + (rows - rowsFirst + body / lh - 1) / (body / lh) : 2;

        Layout l = notes;
        l.detail.keepTogether = c.kept;
        const Document d = render(l, &data);
        ASSERT_EQ(d.pageCount(), pages);
        for (int p = 0; p < d.pageCount(); ++p)
            EXPECT_EQ(runs(d, p, "LONG").size(), p == c.firstPage ? 1 : 0) << p;
        if (c.firstPage > 0) {
            EXPECT_EQ(runs(d, c.firstPage, "LONG").at(0).rect.top(), 500);
        }
        EXPECT_TRUE(d.pageText(d.pageCount() - 1).endsWith(QStringLiteral("word%1").arg(c.words - 1)));
        for (int p = 0; p < d.pageCount(); ++p) {
            SCOPED_TRACE(p);
            if (!taller || p < c.firstPage || p == d.pageCount() - 1) {
                EXPECT_FALSE(d.pages[p].cutAtFoot.has_value());
                continue;
            }
            ASSERT_TRUE(d.pages[p].cutAtFoot.has_value());
            EXPECT_EQ(d.pages[p].cutAtFoot->section, QStringLiteral("Section1"));
            // Its lines, and the space its box keeps under the last.
            EXPECT_EQ(d.pages[p].cutAtFoot->height, height + 300 - lh);
            EXPECT_EQ(d.pages[p].cutAtFoot->pageRoom, body);
            EXPECT_EQ(d.pages[p + 1].texts.first().rect.top(), 500); // it goes on at the top
        }
    }
}

// A group's heading goes to the next page with the grown line under it, and the report's
// totals (a caption row over a sum row) move whole rather than leave their caption behind.
TEST_F(EngineTest, HeadingsGoWithTheirLineAndTotalsMoveWhole)
{
    Layout l = notesLayout(1200);
    l.detail.control(u"Short")->visible = false;
    Group& g = l.addGroup(QStringLiteral("GH"), QStringLiteral("GF"));
    g.keyColumns = QStringList{QStringLiteral("grp")};
    g.header.height = 300;
    g.header.add(Control::field(QStringLiteral("Grp"), {0, 0, 3000, 255}, QStringLiteral("grp")));
    l.reportFooter.name = QStringLiteral("Totals");
    l.reportFooter.height = 900;
    l.reportFooter.add(Control::label(QStringLiteral("Caption"), {0, 0, 3000, 255}, QStringLiteral("Totals")));
    l.reportFooter.add(Control::count(QStringLiteral("Lines"), {0, 600, 3000, 255}, QString()));

    QStringList words;
    for (int i = 0; i < 60; ++i)
        words << QStringLiteral("word%1").arg(i);
    // Group A's heading and 30 rows (9300 twips) leave room for B's heading, not its line.
    MemorySource data({"grp", "code", "text"});
    for (int i = 0; i < 30; ++i)
        data.addRow({"A", QStringLiteral("A%1").arg(i), QStringLiteral("x")});
    data.addRow({"B", "LONG", words.join(' ')});
    const Document d = render(l, &data);
    ASSERT_EQ(d.pageCount(), 2);
    EXPECT_TRUE(d.pageText(0).endsWith(QStringLiteral("A29 | x")));
    EXPECT_TRUE(d.pageText(1).startsWith(QStringLiteral("B\nLONG | word0"))) << d.pageText(1).toStdString();
    EXPECT_TRUE(d.pageText(1).endsWith(QStringLiteral("Totals\n31")));

    // Enough short lines that the totals' caption row, but not the sum under it, fits the rest
    // of the page: the heading and 34 rows of 300 leave 406 twips.
    MemorySource rows({"grp", "code", "text"});
    for (int i = 0; i < 34; ++i)
        rows.addRow({"A", QStringLiteral("A%1").arg(i), QStringLiteral("x")});
    // The totals never open a page alone: the last line goes over with them.
    const Document totals = render(l, &rows);
    ASSERT_EQ(totals.pageCount(), 2);
    EXPECT_TRUE(totals.pageText(0).endsWith(QStringLiteral("A32 | x")));
    EXPECT_EQ(totals.pageText(1), QStringLiteral("A33 | x\nTotals\n34"));
    EXPECT_FALSE(totals.pages[0].cutAtFoot.has_value());
}

// A group's total that does not fit the rest of its page takes the group's last line along,
// with the heading right over it and a total already placed under it.
TEST_F(EngineTest, ATotalNeverOpensAPageAlone)
{
    Layout l = notesLayout(1200);
    l.detail.control(u"Short")->visible = false;
    Group& g = l.addGroup(QStringLiteral("GH"), QStringLiteral("GF"));
    g.keyColumns = QStringList{QStringLiteral("grp")};
    g.header.height = 300;
    g.header.add(Control::field(QStringLiteral("Grp"), {0, 0, 3000, 255}, QStringLiteral("grp")));
    g.footer.height = 300;
    g.footer.add(Control::count(QStringLiteral("Count"), {0, 0, 3000, 255}, QString()));
    l.reportFooter.name = QStringLiteral("Totals");
    l.reportFooter.height = 600;
    l.reportFooter.add(Control::label(QStringLiteral("Caption"), {0, 0, 3000, 255}, QStringLiteral("Grand")));
    l.reportFooter.add(Control::count(QStringLiteral("Lines"), {0, 300, 3000, 255}, QString()));

    struct Case {
        const char* what;
        int rowsOfA;     // lines of group A, the heading over them at the page's top
        int rowsOfB;     // lines of group B after it (0: none)
        QString pageOne; // how page 1 ends
        QString pageTwo; // how page 2 begins
    };
    // A page's body holds 10906 twips: 36 rows of 300 with room to spare.
    const Case cases[] = {
        {"the group's total: its last line goes with it", 35, 0, QStringLiteral("A33 | x"),
         QStringLiteral("A34 | x\n35\nGrand\n35")},
        {"the report's total after a group's: the line and the group's total go with it", 34, 0,
         QStringLiteral("A32 | x"), QStringLiteral("A33 | x\n34\nGrand\n34")},
        {"a group of one line: its heading goes with it", 32, 1, QStringLiteral("A31 | x\n32"),
         QStringLiteral("B\nB0 | x\n1\nGrand\n33")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemorySource data({"grp", "code", "text"});
        for (int i = 0; i < c.rowsOfA; ++i)
            data.addRow({"A", QStringLiteral("A%1").arg(i), QStringLiteral("x")});
        for (int i = 0; i < c.rowsOfB; ++i)
            data.addRow({"B", QStringLiteral("B%1").arg(i), QStringLiteral("x")});
        const Document d = render(l, &data);
        ASSERT_EQ(d.pageCount(), 2);
        EXPECT_TRUE(d.pageText(0).endsWith(c.pageOne)) << d.pageText(0).right(60).toStdString();
        EXPECT_TRUE(d.pageText(1).startsWith(c.pageTwo)) << d.pageText(1).toStdString();
    }
}

// Two columns of figures sized to their values stand at least one space of their face apart,
// the name beside them giving the room; drawn wide enough, they print as drawn.
TEST_F(EngineTest, FiguresSizedToTheirValuesKeepASpaceBetweenThem)
{
    const FontSpec font;
    const double space = textWidth(QStringLiteral(" "), font);
    struct Case {
        const char* what;
        QString first;
        QString second;
    };
    const Case cases[] = {
        {"figures wider than drawn", QStringLiteral("12,345.67"), QStringLiteral("10,123,468,968.28")},
        {"figures as drawn", QStringLiteral("1.00"), QStringLiteral("2.00")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Layout l = nameAndTwoFigures(4000);
        MemorySource data({"name", "qty", "amount"});
        data.addRow({QStringLiteral("Tea"), QString(c.first).remove(QLatin1Char(',')).toDouble(),
                     QString(c.second).remove(QLatin1Char(',')).toDouble()});
        const Document d = render(l, &data);
        ASSERT_EQ(d.pages[0].texts.size(), 3);
        const TextRun& qty = d.pages[0].texts[1];
        const TextRun& amount = d.pages[0].texts[2];
        EXPECT_EQ(qty.font.pointSize, font.pointSize);
        EXPECT_EQ(amount.font.pointSize, font.pointSize);
        const double gap = amount.rect.right() + 1 - textWidth(amount.text, amount.font) - (qty.rect.right() + 1);
        EXPECT_GE(gap, space) << qty.text.toStdString() << " " << amount.text.toStdString();
    }
}

// A column of figures widened to its values moves what stands on the columns' rows (the
// headings, the sums and the caption before them) and narrows the name; what stands elsewhere
// in the same bands (a party's box with its captions, a totals box under the sums) keeps its
// place, each caption within its frame.
TEST_F(EngineTest, AWidenedColumnMovesOnlyWhatStandsOnTheColumnsRows)
{
    Layout l = nameAndTwoFigures(4000);
    l.pageHeader.name = QStringLiteral("Head");
    l.pageHeader.height = 900;
    l.pageHeader.add(Control::box(QStringLiteral("Frame"), {3000, 0, 2400, 500}, QColor(), Qt::black));
    l.pageHeader.add(Control::label(QStringLiteral("OrderNo"), {3100, 100, 1500, 255}, QStringLiteral("Order No.")));
    l.pageHeader.add(Control::label(QStringLiteral("NameHead"), {0, 600, 4000, 255}, QStringLiteral("Name")));
    l.pageHeader.add(Control::label(QStringLiteral("QtyHead"), {4000, 600, 700, 255}, QStringLiteral("Qty")));
    l.pageHeader.add(Control::label(QStringLiteral("AmountHead"), {4700, 600, 700, 255}, QStringLiteral("Amount")));
    l.reportFooter.name = QStringLiteral("Foot");
    l.reportFooter.height = 900;
    l.reportFooter.add(Control::label(QStringLiteral("Total"), {2000, 0, 1900, 255}, QStringLiteral("Total")));
    l.reportFooter.add(Control::sum(QStringLiteral("QtySum"), {4000, 0, 700, 255}, QStringLiteral("qty"), Amount));
    l.reportFooter.add(Control::label(QStringLiteral("NetLabel"), {3500, 400, 1000, 255}, QStringLiteral("Net")));
    MemorySource data({"name", "qty", "amount"});
    data.addRow({QStringLiteral("Tea"), 1.0, 10123468968.28});
    const Layout sized = sizedToData(l, &data);
    const int extra = 4700 - sized.detail.controls[2].rect.left();
    ASSERT_GT(extra, 0);
    // On the columns' rows: the name and its heading narrow, the quantity, its heading and its
    // sum move, the amount and its heading widen, the caption before the sums keeps its left.
    EXPECT_EQ(sized.detail.controls[0].rect, QRect(0, 0, 4000 - extra, 255));
    EXPECT_EQ(sized.pageHeader.controls[2].rect, QRect(0, 600, 4000 - extra, 255));
    for (const Control* qty : {&sized.detail.controls[1], &sized.pageHeader.controls[3], &sized.reportFooter.controls[1]})
        EXPECT_EQ(qty->rect.left(), 4000 - extra) << qty->name.toStdString();
    EXPECT_EQ(sized.pageHeader.controls[4].rect, QRect(4700 - extra, 600, 700 + extra, 255));
    EXPECT_EQ(sized.reportFooter.controls[0].rect.left(), 2000);
    EXPECT_LE(sized.reportFooter.controls[0].rect.right() + 1, 4000 - extra);
    // Elsewhere: as drawn.
    for (int i : {0, 1})
        EXPECT_EQ(sized.pageHeader.controls[i].rect, l.pageHeader.controls[i].rect) << i;
    EXPECT_EQ(sized.reportFooter.controls[2].rect, l.reportFooter.controls[2].rect);
}

// A total prints in its column's number format and ends where the column's figures end,
// whatever the format it was drawn with and wherever it was drawn: a sum by the column it sums,
// a label the program fills with a total it counted by the field it names (its figure written
// again in that format), as drawn and with the columns widened to wide values.
TEST_F(EngineTest, ATotalPrintsInItsColumnsFormatUnderIt)
{
    struct Case {
        const char* what;
        double amount;
        QString amountText;
        QString sumText;
    };
    const Case cases[] = {
        {"as drawn", 1234.5, QStringLiteral("1,234.50"), QStringLiteral("2,469.00")},
        {"widened", 4123456789.25, QStringLiteral("4,123,456,789.25"), QStringLiteral("8,246,913,578.50")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Layout l = nameAndTwoFigures(4000);
        l.reportFooter.name = QStringLiteral("Foot");
        l.reportFooter.height = 600;
        // Drawn with its own plain format, ending 40 twips past the column; the label on its
        // row reaching from under the name to 100 twips short of its column's end.
        l.reportFooter.add(Control::sum(QStringLiteral("AmountSum"), {4700, 0, 740, 255}, QStringLiteral("amount"),
                                        QStringLiteral("0.00;(0.00)")));
        l.reportFooter.add(Control::label(QStringLiteral("Counted"), {2000, 0, 2600, 255}, QStringLiteral("-98765.4")))
            .totalling(QStringLiteral("Qty"));
        MemorySource data({"name", "qty", "amount"});
        data.addRow({QStringLiteral("Tea"), 1.0, c.amount});
        data.addRow({QStringLiteral("Sugar"), 2.0, c.amount});
        const Document d = render(l, &data);
        const auto only = [&](const QString& text) {
            const QVector<TextRun> found = runs(d, 0, text);
            EXPECT_EQ(found.size(), text == c.amountText ? 2 : 1) << text.toStdString();
            return found.isEmpty() ? TextRun() : found.first();
        };
        const TextRun amount = only(c.amountText);
        const TextRun sum = only(c.sumText);
        EXPECT_EQ(sum.rect.right(), amount.rect.right());
        const TextRun qty = only(QStringLiteral("2.00"));
        const TextRun counted = only(QStringLiteral("(98,765.40)"));
        EXPECT_EQ(counted.rect.right(), qty.rect.right());
    }
}

// The chart's shape: main types, their sub types (chapter level2), their accounts (level3).
TEST_F(EngineTest, HierarchicalDataPrintsEachLevelFromItsChapter)
{
    MemorySource types({"TypeID", "Type"});
    const int assets = types.addRow({110, "Cash and Bank"});
    const int customers = types.addRow({120, "Customers"});
    MemorySource& sub110 = types.addChapter(assets, "level2", {"Level2ID", "L2AccName"});
    const int bank = sub110.addRow({11001, "Banks"});
    MemorySource& acc = sub110.addChapter(bank, "level3", {"AccCode", "AccName", "Balance"});
    acc.addRow({11001001, "City Bank", 1500000LL});
    acc.addRow({11001002, "Town Bank", QVariant()});
    sub110.addRow({11002, "Cash"}); // no accounts
    (void)customers;                 // no sub types

    Layout l;
    l.name = QStringLiteral("AccList");
    l.page.paper = Paper::A4;
    Group& g1 = l.addGroup(QStringLiteral("Section6"), QStringLiteral("Section9"));
    g1.chapter = QStringLiteral("LEVEL2");
    g1.header.height = 300;
    g1.header.add(Control::field("Text3", {144, 0, 1152, 300}, "typeid"));
    g1.header.add(Control::field("Text1", {1440, 0, 7776, 300}, "type"));
    g1.footer.height = 300;
    g1.footer.add(Control::count("Function1", {1440, 0, 2000, 300}, "AccCode"));
    Group& g2 = l.addGroup(QStringLiteral("Section8"), QStringLiteral("Section7"));
    g2.chapter = QStringLiteral("level3");
    g2.header.height = 300;
    g2.header.add(Control::field("Text5", {144, 0, 1152, 300}, "level2id"));
    g2.header.add(Control::field("Text4", {1440, 0, 4000, 300}, "l2accname"));
    g2.header.add(Control::field("Text7", {6000, 0, 2500, 300}, "type")); // from the level above
    l.detail.height = 300;
    l.detail.add(Control::field("Text6", {144, 0, 1152, 300}, "acccode"));
    l.detail.add(Control::field("Text2", {1440, 0, 4000, 300}, "accname"));
    l.detail.add(Control::moneyField("Text8", {6000, 0, 1500, 300}, "Balance", "#,##0.00"));
    l.reportFooter.height = 300;
    l.reportFooter.add(Control::sum("Function2", {6000, 0, 1500, 300}, "balance", "#,##0.00", ValueKind::Money));

    const Document d = render(l, &types);
    EXPECT_EQ(d.pageText(0), "110 | Cash and Bank\n"
                             "11001 | Banks | Cash and Bank\n"
                             "11001001 | City Bank | 150.00\n"
                             "11001002 | Town Bank\n"
                             "11002 | Cash | Cash and Bank\n"
                             "2\n"
                             "120 | Customers\n"
                             "0\n"
                             "150.00");
}

TEST_F(EngineTest, GroupWithoutKeysOrChapterIsRefused)
{
    Layout l;
    l.addGroup("Section6", "Section7");
    EXPECT_THROW(render(l, nullptr), std::invalid_argument);
}

TEST_F(EngineTest, RollPagesAreAsLongAsTheirContent)
{
    Layout l = notesLayout(1500);
    l.page.paper = Paper::Roll;
    l.page.rollWidth = 4535; // 80 mm
    l.page.leftMargin = l.page.rightMargin = 100;
    l.page.topMargin = l.page.bottomMargin = 200;
    l.pageFooter.height = 300;
    l.pageFooter.add(Control::label("Thanks", {0, 0, 3000, 300}, "Thank you"));
    MemorySource data({"code", "text"});
    for (int i = 0; i < 100; ++i)
        data.addRow({QStringLiteral("R%1").arg(i), "x"});
    const Document d = render(l, &data);
    ASSERT_EQ(d.pageCount(), 1);
    EXPECT_EQ(d.pageSize, QSize(4535, 200 + 100 * 300 + 300 + 200));
    EXPECT_EQ(runs(d, 0, "Thank you").at(0).rect.top(), 200 + 100 * 300);
}


// A number too wide for its field prints whole in a smaller size, on the baseline the full
// size would have; where nothing beside it gives it room and even half the size is too wide,
// "#" marks fill the field. Digits are never cut off.
TEST_F(EngineTest, NumbersTooWideForTheirFieldShrinkOrShowMarks)
{
    const FontSpec font{QStringLiteral("Arial"), 9};
    struct Case {
        const char* name;
        int width;
        QVariant value;
        ValueKind kind;
        QString printed; // empty: "#" marks
        bool smaller;
    };
    const QVector<Case> cases{
        {"a price that fits", 1584, 125000LL, ValueKind::Money, "12.50", false},
        {"a 14-digit price", 1800, 999999999999999900LL, ValueKind::Money, "99,999,999,999,999.99", true},
        {"a negative 12-digit price", 1750, -1234567890123400LL, ValueKind::Money, "(123,456,789,012.34)", true},
        {"a whole number", 1300, 1234567890LL, ValueKind::Auto, "1,234,567,890.00", true},
        // The room it would need is more than the empty room and the label beside it can give.
        {"a 14-digit price in a narrow field", 150, 999999999999999900LL, ValueKind::Money, "", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Layout l;
        l.page.paper = Paper::A4;
        l.page.leftMargin = l.page.topMargin = 1000;
        l.detail.height = 300;
        l.detail.add(Control::label(QStringLiteral("Label1"), {0, 0, 1400, 255}, QStringLiteral("Price")))
            .withFont(font);
        l.detail.add(Control::field(QStringLiteral("Text7"), {2000, 0, k.width, 255}, QStringLiteral("price"), Amount,
                                    k.kind))
            .withFont(font)
            .aligned(Align::Right);
        MemorySource data({"price"});
        data.addRow({k.value});
        const Document d = render(l, &data);
        ASSERT_EQ(d.pages[0].texts.size(), 2);
        const TextRun& run = d.pages[0].texts[1];
        EXPECT_EQ(run.rect.left(), 3000);
        EXPECT_EQ(run.rect.width(), k.width);
        EXPECT_EQ(run.align, Align::Right);
        EXPECT_LE(textWidth(run.text, run.font), double(k.width)) << qPrintable(run.text);
        if (k.printed.isEmpty()) {
            const int marks = int(k.width / textWidth(QStringLiteral("#"), font));
            EXPECT_EQ(run.text, QString(marks, QLatin1Char('#')));
            EXPECT_EQ(run.font.pointSize, 9);
            continue;
        }
        EXPECT_EQ(d.pageText(0), "Price | " + k.printed);
        if (!k.smaller) {
            EXPECT_EQ(run.font.pointSize, 9);
            EXPECT_EQ(run.rect.top(), 1000);
            continue;
        }
        EXPECT_LT(run.font.pointSize, 9);
        EXPECT_GE(run.font.pointSize, 7);
        // The largest quarter-point size that fits, a quarter of the letters' height (9 pt:
        // 45 twips) clear of the box's edge.
        const double room = k.width - 45;
        EXPECT_LE(textWidth(run.text, run.font), room);
        FontSpec larger = run.font;
        larger.pointSize += 0.25;
        EXPECT_GT(textWidth(run.text, larger), room);
        // Both texts stand on one baseline.
        EXPECT_NEAR(run.rect.top() + ascent(run.font), 1000 + ascent(font), 1.0);
    }
}

// Sums and counts are numbers too. One too wide for its box even at 7 pt takes the empty
// room beside it, as much as it needs.
TEST_F(EngineTest, AWideTotalPrintsWhole)
{
    Layout l;
    l.page.paper = Paper::A4;
    l.detail.height = 0;
    l.reportFooter.height = 300;
    l.reportFooter.add(Control::sum(QStringLiteral("Function1"), {3000, 0, 1200, 255}, QStringLiteral("amount"), Amount,
                                    ValueKind::Money))
        .aligned(Align::Right);
    MemorySource data({"amount"});
    data.addRow({600000000000000000LL});
    data.addRow({400000000000000000LL});
    const Document d = render(l, &data);
    ASSERT_EQ(d.pages[0].texts.size(), 1);
    const TextRun& total = d.pages[0].texts[0];
    EXPECT_EQ(total.text, "100,000,000,000,000.00");
    FontSpec smallest = l.font;
    smallest.pointSize = 7;
    const int needed = int(std::ceil(textWidth(total.text, smallest))) + 41;
    ASSERT_GT(needed, 1200);
    EXPECT_EQ(total.font.pointSize, 7);
    EXPECT_EQ(total.rect.left(), 1440 + 4200 - needed);
    EXPECT_EQ(total.rect.width(), needed);
}

// A total too wide for its box at 7 pt takes the room its neighbour on the row can give: the
// empty room first, then a name's box gives up to half its width and wraps the name into
// what is left; a number beside it gives what it does not need. With too little room it
// keeps its box and prints smaller than 7 pt, and the neighbour keeps its own.
TEST_F(EngineTest, ATotalTooWideAtTheSmallestSizeTakesRoomFromItsNeighbour)
{
    const QString total = QStringLiteral("(99,999,999,999.99)");
    const QString name = QStringLiteral("Wasim Brothers Wholesale Traders & General Order Suppliers");
    FontSpec smallest;
    smallest.pointSize = 7;
    const int needed = int(std::ceil(textWidth(total, smallest))) + 41;
    ASSERT_GT(needed, 1000);
    struct Case {
        const char* what;
        QRect neighbour;
        QString neighbourText;
        int totalLeft;      // where the total's box begins, before the left margin
        int neighbourWidth; // the neighbour's box as it prints
    } cases[] = {
        {"empty room between", {0, 0, 1500, 255}, QStringLiteral("Totals"), 4000 - needed, 1500},
        // The name keeps the gap of its own box's edge (8.25 pt: 41 twips) from the total.
        {"a name beside it", {0, 0, 3000, 255}, name, 4000 - needed, 3000 - (needed - 1000) - 41},
        // Another number keeps its box: the total prints smaller in its own, and the check
        // reports the layout as too narrow.
        {"a smaller total beside it", {0, 0, 3000, 255}, QStringLiteral("12.50"), 3000, 3000},
        {"a name with too little to give", {2600, 0, 400, 255}, QStringLiteral("Tot."), 3000, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Layout l;
        l.name = QStringLiteral("Totals");
        l.page.paper = Paper::A4;
        l.reportFooter.name = QStringLiteral("Foot");
        l.reportFooter.height = 300;
        l.reportFooter.add(Control::label(QStringLiteral("Name"), c.neighbour, c.neighbourText))
            .aligned(c.neighbourText == "12.50" ? Align::Right : Align::Left);
        l.reportFooter.add(Control::label(QStringLiteral("Total"), {3000, 0, 1000, 255}, total)).aligned(Align::Right);
        l.reportFooter.add(Control::label(QStringLiteral("Under"), {0, 300, 1000, 255}, QStringLiteral("under")));
        const Document d = render(l, nullptr);
        const QVector<TextRun>& texts = d.pages[0].texts;
        const TextRun* printed = nullptr;
        QStringList neighbourLines;
        int under = 0;
        for (const TextRun& t : texts) {
            if (t.control == "Foot/Total")
                printed = &t;
            if (t.control == "Foot/Name") {
                neighbourLines.append(t.text);
                EXPECT_EQ(t.rect.left(), 1440 + c.neighbour.left());
                EXPECT_EQ(t.rect.width(), c.neighbourWidth);
                EXPECT_EQ(t.font.pointSize, 8.25);
            }
            if (t.control == "Foot/Under")
                under = t.rect.top();
        }
        ASSERT_NE(printed, nullptr);
        EXPECT_EQ(printed->rect.left(), 1440 + c.totalLeft);
        EXPECT_EQ(printed->rect.left() + printed->rect.width(), 1440 + 4000);
        // Whole at 7 pt where it took room; in its own box it is smaller still.
        EXPECT_EQ(printed->text, total);
        if (c.totalLeft < 3000)
            EXPECT_EQ(printed->font.pointSize, 7);
        else
            EXPECT_LT(printed->font.pointSize, 7);
        EXPECT_EQ(neighbourLines.join(QLatin1Char(' ')), c.neighbourText);
        // A name that wraps into the narrower box grows its band.
        const int lines = int(neighbourLines.size());
        EXPECT_EQ(under, 1440 + 300 + (lines > 1 ? lines * lineHeight(FontSpec{}) - 255 : 0));
    }
}

// A code or an invoice number wider than its line breaks after a separator, never in the
// middle of a piece; a piece wider than the line makes the text smaller instead.
TEST_F(EngineTest, CodesBreakAtTheirSeparatorsOrPrintSmaller)
{
    const FontSpec font;
    const QString code = QStringLiteral("VINV-2026-0012345678");
    const int upToTheZeros = int(std::ceil(textWidth(QStringLiteral("VINV-2026-00"), font)));
    EXPECT_EQ(wrapText(code, font, upToTheZeros), (QStringList{"VINV-2026-", "0012345678"}));
    EXPECT_EQ(wrapText(QStringLiteral("Bill ") + code, font, upToTheZeros),
              (QStringList{"Bill", "VINV-2026-", "0012345678"}));
    // No separator: between characters, as before.
    EXPECT_EQ(wrapText(QStringLiteral("INV0012345678"), font, upToTheZeros).join(QString()), "INV0012345678");
    EXPECT_EQ(widestUnbrokenPiece(code, font), textWidth(QStringLiteral("0012345678"), font));

    const double piece = textWidth(QStringLiteral("0012345678"), font);
    Layout l;
    l.detail.name = QStringLiteral("Rows");
    l.detail.height = 300;
    l.detail.add(Control::field(QStringLiteral("No"), {0, 0, int(piece * 0.9) + 41, 255}, QStringLiteral("no"))).growing();
    MemorySource data({"no"});
    data.addRow({code});
    const Document d = render(l, &data);
    ASSERT_EQ(d.pages[0].texts.size(), 2);
    EXPECT_EQ(d.pages[0].texts[0].text, "VINV-2026-");
    EXPECT_EQ(d.pages[0].texts[1].text, "0012345678");
    const FontSpec printed = d.pages[0].texts[1].font;
    EXPECT_LT(printed.pointSize, font.pointSize);
    EXPECT_GE(printed.pointSize, 7);
    EXPECT_LE(textWidth(QStringLiteral("0012345678"), printed), piece * 0.9);
}

// The point or comma between a number's digits is no separator: a line never breaks there
// ("9506172762." / "24" reads as two other figures). A box narrower than such a number prints
// it smaller, whole on its line, as it does a code's piece.
TEST_F(EngineTest, ALineNeverBreaksInsideANumber)
{
    const FontSpec font;
    const QString figure = QStringLiteral("@Rs9,506,172,762.24");
    EXPECT_EQ(widestUnbrokenPiece(figure, font), textWidth(figure, font));
    EXPECT_EQ(widestUnbrokenPiece(QStringLiteral("INV/0012345678-99.5"), font), textWidth(QStringLiteral("0012345678-"), font));

    Layout l;
    l.detail.name = QStringLiteral("Rows");
    l.detail.height = 300;
    const int width = int(textWidth(QStringLiteral("@Rs9,506,172,762."), font)) + 41;
    l.detail.add(Control::field(QStringLiteral("Desc"), {0, 0, width, 255}, QStringLiteral("desc"))).growing();
    MemorySource data({"desc"});
    data.addRow({QStringLiteral("Tea @Rs9,506,172,762.24")});
    const Document d = render(l, &data);
    ASSERT_EQ(d.pages[0].texts.size(), 2);
    EXPECT_EQ(d.pages[0].texts[0].text, "Tea");
    EXPECT_EQ(d.pages[0].texts[1].text, figure);
    EXPECT_LT(d.pages[0].texts[1].font.pointSize, font.pointSize);
}

// A code column sized to its codes prints each code whole on one line wherever a sheet has the
// room, taking it from the name beside it, turned landscape where only the turned sheet has
// it; only a code wider than even the turned sheet gives breaks, and then only after its
// separators, at its own size.
TEST_F(EngineTest, ACodePrintsWholeWhereTheSheetHasRoomAndBreaksAtItsSeparatorsOnlyWhereNone)
{
    const FontSpec font;
    QString reference;
    while (reference.size() < 250)
        reference += QStringLiteral("INV-2026/00012345-");
    const struct Case {
        const char* what;
        QString code;
        Orientation orientation;
        bool whole;
    } cases[] = {
        {"a vendor's invoice number of 25: whole on portrait", QStringLiteral("VI-2026-WHOLESALE-0000123"),
         Orientation::Portrait, true},
        {"a code too wide beside the portrait name: whole on the turned sheet",
         QStringLiteral("WHOLESALE-MW-2026-0000001-KARACHI-SOUTH-0000009"), Orientation::Landscape, true},
        {"a reference wider than the turned sheet gives: broken after its separators, on the sheet as drawn",
         reference, Orientation::Portrait, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Layout l;
        l.page.landscapeWhenCramped = true;
        const int width = l.page.printableWidth();
        l.reportWidth = width;
        l.detail.name = QStringLiteral("Rows");
        l.detail.height = 270;
        l.detail.add(Control::field(QStringLiteral("Code"), {0, 0, 1440, 255}, QStringLiteral("code"))).widestWhole().growing();
        l.detail.add(Control::field(QStringLiteral("Name"), {1440, 0, 4000, 255}, QStringLiteral("name"))).growing();
        l.detail.add(Control::field(QStringLiteral("Qty"), {5440, 0, width - 5440, 255}, QStringLiteral("qty"), Amount))
            .aligned(Align::Right);
        MemorySource data({"code", "name", "qty"});
        data.addRow({c.code, QStringLiteral("Green Tea Assorted Family Pack"), 7});
        const Document d = render(l, &data);
        EXPECT_EQ(d.orientation, c.orientation);
        QStringList lines;
        for (const TextRun& t : d.pages[0].texts)
            if (t.control == u"Rows/Code") {
                lines.append(t.text);
                EXPECT_EQ(t.font.pointSize, font.pointSize);
            }
        EXPECT_EQ(lines.join(QString()), c.code);
        if (c.whole) {
            EXPECT_EQ(lines.size(), 1);
            continue;
        }
        EXPECT_GT(lines.size(), 1);
        for (int i = 0; i + 1 < lines.size(); ++i)
            EXPECT_TRUE(lines[i].endsWith(QLatin1Char('-')) || lines[i].endsWith(QLatin1Char('/'))) << lines[i].toStdString();
    }
}

// A code with no name to its right takes its room from what is free at its row's end, the
// column after it moving right into it; never from a column of figures beside it, drawn wide
// enough to give it all yet left printing its figures smaller (or one just widened to them).
TEST_F(EngineTest, ACodeWithNoNameToItsRightTakesOnlyFreeRoom)
{
    const FontSpec font;
    const QString code = QStringLiteral("VI-2026-WHOLESALE-0000123");
    Layout l;
    const int width = l.page.printableWidth();
    l.pageHeader.name = QStringLiteral("Head");
    l.pageHeader.height = 300;
    l.pageHeader.add(Control::label(QStringLiteral("CodeHead"), {3000, 0, 1440, 255}, QStringLiteral("Invoice")));
    l.pageHeader.add(Control::label(QStringLiteral("AmountHead"), {4440, 0, 2000, 255}, QStringLiteral("Amount")))
        .aligned(Align::Right);
    l.detail.name = QStringLiteral("Rows");
    l.detail.height = 270;
    // The figures sized first (as listed), the code after them, the figures' column drawn wide.
    l.detail.add(Control::field(QStringLiteral("Name"), {0, 0, 3000, 255}, QStringLiteral("name"))).growing();
    l.detail.add(Control::field(QStringLiteral("Amount"), {4440, 0, 2000, 255}, QStringLiteral("amount"), Amount))
        .aligned(Align::Right)
        .widestWhole();
    l.detail.add(Control::field(QStringLiteral("Code"), {3000, 0, 1440, 255}, QStringLiteral("code"))).widestWhole();
    MemorySource data({"name", "code", "amount"});
    data.addRow({QStringLiteral("Green Tea"), code, 1234567891.2});
    const Layout sized = sizedToData(l, &data);
    const QRect codeAt = sized.detail.controls[2].rect;
    const QRect amountAt = sized.detail.controls[1].rect;
    EXPECT_GE(codeAt.width(), oneLineWidth(code, font));
    EXPECT_EQ(amountAt.left(), codeAt.left() + codeAt.width());
    EXPECT_GE(amountAt.width(), oneLineWidth(QStringLiteral("1,234,567,891.20"), font, Align::Right));
    EXPECT_LE(amountAt.left() + amountAt.width(), width);
    EXPECT_EQ(sized.pageHeader.controls[1].rect.left(), amountAt.left());
    const Document d = render(l, &data);
    const TextRun printedCode = runs(d, 0, code).value(0);
    const TextRun printedAmount = runs(d, 0, QStringLiteral("1,234,567,891.20")).value(0);
    EXPECT_EQ(printedCode.font.pointSize, font.pointSize);
    EXPECT_EQ(printedAmount.font.pointSize, font.pointSize);
}

// A ledger's row where the reference and three columns of billions need the row: the
// description, too long for two lines even across the sheet, takes lines of its own under
// them from its column to the row's end, never narrowed to a few letters, the row's date,
// reference and figures on its first line; the reference prints whole, the figures at their
// face, and no number in the description is split.
TEST_F(EngineTest, ADescriptionTakesALineOfItsOwnWhereTheFiguresNeedTheRow)
{
    const FontSpec font;
    // The ledger's columns: date, document, reference, description, debit, credit, balance and
    // its side.
    Layout l;
    l.page.leftMargin = 800;
    l.page.rightMargin = 700;
    l.reportWidth = 10400;
    l.detail.name = QStringLiteral("Rows");
    l.detail.height = 255;
    l.detail.add(Control::field(QStringLiteral("Date"), {0, 0, 780, 255}, QStringLiteral("date")));
    l.detail.add(Control::field(QStringLiteral("Tran"), {800, 0, 950, 255}, QStringLiteral("tran")));
    l.detail.add(Control::field(QStringLiteral("Ref"), {1770, 0, 1000, 255}, QStringLiteral("ref"))).aligned(Align::Center).widestWhole();
    l.detail.add(Control::field(QStringLiteral("Desc"), {2790, 0, 2480, 255}, QStringLiteral("desc"))).growing();
    const char* figures[] = {"debit", "credit", "balance"};
    for (int i = 0; i < 3; ++i)
        l.detail.add(Control::moneyField(QString::fromLatin1(figures[i]), {5280 + 1500 * i, 0, i == 2 ? 1540 : 1500, 255},
                                         QString::fromLatin1(figures[i]), Amount))
            .aligned(Align::Right);
    l.detail.add(Control::field(QStringLiteral("Side"), {9820, 0, 580, 255}, QStringLiteral("side")));
    QString desc;
    for (int i = 0; i < 5; ++i)
        desc += QStringLiteral("(Short Code Biscuits Assorted Cream Family Pack Chocolate Van - (77.0000+0.0000)Crtns "
                               "@Rs123456789.12 =Rs9506172762.24) ");
    const QString ref = QStringLiteral("CO-KHI-2026-WHOLESALE-099");
    const auto money = [](qint64 units) { return QVariant::fromValue(text::Money::fromRaw(units)); };
    MemorySource data({"date", "tran", "ref", "desc", "debit", "credit", "balance", "side"});
    data.addRow({QStringLiteral("28-12-26"), QStringLiteral("SI 99999999"), ref, desc, money(12'345'678'912'000),
                 money(12'345'678'912'000), money(12'345'678'912'000), QStringLiteral("Credit")});
    const Document d = render(l, &data);
    EXPECT_EQ(d.pages.size(), 1);
    const TextRun printedRef = runs(d, 0, ref).value(0);
    EXPECT_EQ(printedRef.font.pointSize, font.pointSize);
    QVector<TextRun> lines;
    for (const TextRun& t : d.pages[0].texts)
        if (t.control == u"Rows/Desc")
            lines.append(t);
    ASSERT_FALSE(lines.isEmpty());
    const QVector<TextRun> amounts = runs(d, 0, QStringLiteral("1,234,567,891.20"));
    ASSERT_EQ(amounts.size(), 3);
    EXPECT_GT(lines.front().rect.top(), amounts[0].rect.top());
    EXPECT_EQ(printedRef.rect.top(), amounts[0].rect.top());
    EXPECT_EQ(runs(d, 0, QStringLiteral("28-12-26")).value(0).rect.top(), amounts[0].rect.top());
    for (const TextRun& a : amounts)
        EXPECT_EQ(a.font.pointSize, font.pointSize);
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_GE(lines[i].rect.width(), readableWidth(font));
        EXPECT_EQ(lines[i].rect.left() + lines[i].rect.width(), l.page.leftMargin + 10400);
        // A number split: a line ending in a digit, a point or a comma, the next going on
        // with digits.
        if (i + 1 < lines.size()) {
            const QChar end = lines[i].text.back();
            EXPECT_FALSE((end.isDigit() || end == QLatin1Char('.') || end == QLatin1Char(','))
                         && lines[i + 1].text.front().isDigit())
                << lines[i].text.toStdString() << " / " << lines[i + 1].text.toStdString();
        }
    }
    // Some seventy lines where the reference took the description's room down to a few letters.
    EXPECT_LT(lines.size(), 12);
}

// A small ledger of three entries, the middle one's description too long for its line, and
// its total: the long description runs on in its column, or on lines of its own under the
// entry's figures where they need the row; either way the grown entry keeps under its last
// line the space a one-line entry keeps under its line (12.75 pt from line to line, not the
// 9.5 pt a line of text takes), and the one-line entries and the total stand as before.
TEST_F(EngineTest, AGrownRowKeepsTheSpaceOfAOneLineRowUnderIt)
{
    const FontSpec font;
    const int lh = lineHeight(font);
    ASSERT_EQ(lh, 190);
    const auto ledger = [](int descWidth) {
        Layout l;
        l.name = QStringLiteral("Ledger");
        l.page.leftMargin = 800;
        l.page.rightMargin = 700;
        l.detail.name = QStringLiteral("Rows");
        l.detail.height = 255;
        l.detail.add(Control::field(QStringLiteral("Date"), {0, 0, 780, 255}, QStringLiteral("date")));
        l.detail.add(Control::field(QStringLiteral("Desc"), {800, 0, descWidth, 255}, QStringLiteral("desc"))).growing();
        l.detail.add(Control::moneyField(QStringLiteral("Debit"), {800 + descWidth + 20, 0, 1500, 255},
                                         QStringLiteral("debit"), Amount))
            .aligned(Align::Right);
        l.reportFooter.name = QStringLiteral("Totals");
        l.reportFooter.height = 300;
        l.reportFooter.add(Control::sum(QStringLiteral("Total"), {800 + descWidth + 20, 0, 1500, 255},
                                        QStringLiteral("debit"), Amount, ValueKind::Money))
            .aligned(Align::Right);
        return l;
    };
    QString desc;
    for (int i = 0; i < 3; ++i)
        desc += QStringLiteral("(Biscuits Assorted Cream Family Pack Chocolate Vanilla (77.0000+0.0000)Crtns @Rs1,234.56) ");
    const auto money = [](qint64 units) { return QVariant::fromValue(text::Money::fromRaw(units)); };
    MemorySource data({"date", "desc", "debit"});
    data.addRow({QStringLiteral("01-07-26"), QStringLiteral("Opening"), money(1'000'000)});
    data.addRow({QStringLiteral("02-07-26"), desc.trimmed(), money(2'000'000)});
    data.addRow({QStringLiteral("03-07-26"), QStringLiteral("Cash sale"), money(3'000'000)});
    const struct {
        const char* name;
        int descWidth;
        bool ownLine; // on lines of its own under the entry's first line
    } cases[] = {{"in its column", 3000, false}, {"on lines of its own", 2480, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Layout l = ledger(c.descWidth);
        if (c.ownLine)
            l.detail.control(u"Desc")->ownLine = QRect(800, 0, 3000 + 20 + 1500, 0);
        const Document d = render(l, &data);
        ASSERT_EQ(d.pageCount(), 1);
        QVector<TextRun> lines; // the long entry's
        for (const TextRun& t : d.pages[0].texts)
            if (t.control == u"Rows/Desc" && t.text != u"Opening" && t.text != u"Cash sale")
                lines.append(t);
        const int n = int(lines.size()) - 1;
        ASSERT_GE(n, 2);
        // The long entry's lines one under the other, from its first line or under it.
        const int descTop = 1440 + 255 + (c.ownLine ? lh : 0);
        for (int i = 0; i <= n; ++i)
            EXPECT_EQ(lines[i].rect.top(), descTop + i * lh) << i;
        const int lastLineFoot = descTop + (n + 1) * lh;
        const int thirdTop = runs(d, 0, QStringLiteral("03-07-26")).value(0).rect.top();
        EXPECT_EQ(thirdTop - lastLineFoot, 255 - lh);
        EXPECT_EQ(thirdTop, 1440 + 2 * 255 + (c.ownLine ? n + 1 : n) * lh);
        // The one-line entries 255 apart, the total a band under the last.
        EXPECT_EQ(runs(d, 0, QStringLiteral("01-07-26")).value(0).rect.top(), 1440);
        EXPECT_EQ(runs(d, 0, QStringLiteral("02-07-26")).value(0).rect.top(), 1440 + 255);
        EXPECT_EQ(runs(d, 0, QStringLiteral("Cash sale")).value(0).rect.top(), thirdTop);
        EXPECT_EQ(runs(d, 0, QStringLiteral("600.00")).value(0).rect.top(), thirdTop + 255);
    }
}

// A column drawn as wide as oneLineWidth says prints its widest code whole at its own size,
// however it is aligned, and leaves the text beside it where it stands; a twip narrower and
// the code is made smaller or takes the neighbour's room.
TEST_F(EngineTest, AColumnAsWideAsItsWidestCodeNeedsPrintsItWholeAtItsSize)
{
    const QString code(25, QLatin1Char('W'));
    for (const Align align : {Align::Left, Align::Center, Align::Right})
        for (const FontSpec& font : {FontSpec{}, FontSpec{QStringLiteral("Arial"), 9, true}}) {
            const int width = oneLineWidth(code, font, align);
            for (const int w : {width, width - 1}) {
                SCOPED_TRACE(QStringLiteral("%1 twips, %2 pt, align %3").arg(w).arg(font.pointSize).arg(int(align)).toStdString());
                Layout l;
                l.detail.name = QStringLiteral("Rows");
                l.detail.height = 300;
                l.detail.add(Control::field(QStringLiteral("Code"), {0, 0, w, 255}, QStringLiteral("code")))
                    .withFont(font)
                    .aligned(align);
                l.detail.add(Control::field(QStringLiteral("Name"), {w, 0, 4000, 255}, QStringLiteral("name")))
                    .growing();
                MemorySource data({"code", "name"});
                data.addRow({code, QStringLiteral("Wasim Brothers Wholesale Traders & General Order Suppliers")});
                const Document d = render(l, &data);
                const TextRun& printed = d.pages[0].texts[0];
                ASSERT_EQ(printed.text, code);
                const bool whole = printed.font.pointSize == font.pointSize && d.pages[0].texts[1].rect.left() == 1440 + w;
                EXPECT_EQ(whole, w == width);
            }
        }
}

// A code column sized to its widest value takes, as the report starts, what its longest code
// needs from the name column beside it (the headings over both move with them), never more,
// and nothing while the codes are short; the name keeps room for its heading.
TEST_F(EngineTest, ACodeColumnSizedToItsWidestValueTakesWhatItNeedsFromTheNameBesideIt)
{
    const FontSpec font;
    const FontSpec bold{QStringLiteral("Arial"), 8.25, true};
    const QString name = QStringLiteral("Wasim Brothers Wholesale Traders & General Order Suppliers");
    const int headingRoom = oneLineWidth(QStringLiteral("Item Name"), bold);
    struct Case {
        const char* what;
        QString code;
        int nameWidth; // drawn
        int codeWidth; // printed
    };
    const QString longest(25, QLatin1Char('W'));
    const Case cases[] = {
        {"short codes: as drawn", QStringLiteral("TEA-01"), 4000, 1440},
        {"the longest code: as wide as it needs", longest, 4000, oneLineWidth(longest, font)},
        {"a name column too narrow to give it all: down to its heading", longest, 2800, 1440 + 2800 - headingRoom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Layout l;
        l.pageHeader.name = QStringLiteral("Head");
        l.pageHeader.height = 300;
        l.pageHeader.add(Control::label(QStringLiteral("CodeHead"), {0, 0, 1440, 255}, QStringLiteral("Item Code")))
            .withFont(bold);
        l.pageHeader.add(Control::label(QStringLiteral("NameHead"), {1500, 0, c.nameWidth, 255}, QStringLiteral("Item Name")))
            .withFont(bold);
        l.pageHeader.add(Control::label(QStringLiteral("QtyHead"), {1500 + c.nameWidth, 0, 1000, 255}, QStringLiteral("Qty")));
        l.detail.name = QStringLiteral("Rows");
        l.detail.height = 270;
        l.detail.add(Control::field(QStringLiteral("Code"), {0, 0, 1440, 255}, QStringLiteral("code"))).widestWhole();
        l.detail.add(Control::field(QStringLiteral("Name"), {1500, 0, c.nameWidth, 255}, QStringLiteral("name"))).growing();
        l.detail.add(Control::field(QStringLiteral("Qty"), {1500 + c.nameWidth, 0, 1000, 255}, QStringLiteral("qty")));
        MemorySource data({"code", "name", "qty"});
        data.addRow({QStringLiteral("A1"), name, 5});
        data.addRow({c.code, name, 7});
        const Layout sized = sizedToData(l, &data);
        const int extra = c.codeWidth - 1440;
        EXPECT_EQ(sized.detail.controls[0].rect, QRect(0, 0, c.codeWidth, 255));
        EXPECT_EQ(sized.pageHeader.controls[0].rect, QRect(0, 0, c.codeWidth, 255));
        EXPECT_EQ(sized.detail.controls[1].rect, QRect(1500 + extra, 0, c.nameWidth - extra, 255));
        EXPECT_EQ(sized.pageHeader.controls[1].rect, QRect(1500 + extra, 0, c.nameWidth - extra, 255));
        EXPECT_EQ(sized.detail.controls[2].rect, l.detail.controls[2].rect);
        EXPECT_EQ(sized.pageHeader.controls[2].rect, l.pageHeader.controls[2].rect);
        // Printed: each code whole on one line at its size where its column took all it needs.
        if (c.nameWidth - extra > headingRoom) {
            const Document d = render(l, &data);
            const auto printed = std::find_if(d.pages[0].texts.cbegin(), d.pages[0].texts.cend(),
                                              [&](const TextRun& t) { return t.control == u"Rows/Code" && t.text == c.code; });
            ASSERT_NE(printed, d.pages[0].texts.cend());
            EXPECT_EQ(printed->font.pointSize, font.pointSize);
            EXPECT_EQ(printed->rect.width(), c.codeWidth);
        }
    }
}

// A text that does not fit its one-line box even at 7 pt is never cut: it wraps at its own
// size and its band grows, pushing what is under it down, as a growing control does.
TEST_F(EngineTest, TextTooLongEvenAtTheSmallestSizeWrapsAndGrowsItsBand)
{
    const QString address = QStringLiteral(
        "Plot 14-B, Second Floor, Main Boulevard Gulberg III, Near Liberty Market, Lahore Cantonment, "
        "Punjab 54000, Islamic Republic of Pakistan, Asia");
    Layout l;
    l.reportHeader.name = QStringLiteral("Head");
    l.reportHeader.height = 600;
    l.reportHeader.add(Control::label(QStringLiteral("Name"), {0, 0, 3000, 300}, QStringLiteral("Northwind Traders")))
        .withFont({QStringLiteral("Arial"), 14, true});
    l.reportHeader.add(Control::label(QStringLiteral("Address"), {0, 300, 3000, 255}, address));
    l.reportHeader.add(Control::label(QStringLiteral("Tel"), {0, 560, 3000, 255}, QStringLiteral("Tel: 042-111")));
    l.detail.height = 0;
    const QStringList wrapped = wrapText(address, FontSpec{}, 3000 - 41);
    ASSERT_GE(wrapped.size(), 3);
    const int grown = int(wrapped.size()) * lineHeight(FontSpec{}) - 255;
    const Document d = render(l, nullptr);
    QStringList printed;
    for (const TextRun& t : d.pages[0].texts)
        if (t.control == "Head/Address") {
            EXPECT_EQ(t.font.pointSize, 8.25);
            EXPECT_EQ(t.rect.top(), 1440 + 300 + int(printed.size()) * lineHeight(FontSpec{}));
            printed.append(t.text);
        }
    EXPECT_EQ(printed, wrapped);
    EXPECT_EQ(runs(d, 0, "Tel: 042-111").value(0).rect.top(), 1440 + 560 + grown);
}

// A band of fixed height (a sheet of labels) keeps its height whatever its data. A growing text
// takes the lines it needs where the free space under the price below it is deep enough, the
// price moving down into it and the next label's line keeping its place; one that cannot stand
// whole there keeps at its size the lines that room holds, the last ending in an ellipsis; any
// other text too long for its box even at the smallest size prints the lines the box holds at
// that size, the last ending in an ellipsis after whole words (a word wider than the box after
// its last letters that fit).
TEST_F(EngineTest, AFixedHeightBandFitsItsTextsIntoTheirBoxes)
{
    const FontSpec font;
    const FontSpec smallest{QStringLiteral("Arial"), SmallestReadablePoints};
    const QString ellipsis(QChar(0x2026));
    const QString name = QStringLiteral("Premium Roasted Arabica Coffee Beans Family Pack Extra Strong");
    const int oneLine = lineHeight(font);
    const int room = 3450 - int(std::lround(font.pointSize * TwipsPerPoint / 4));
    const int twoLines = int(wrapText(name, font, room).size());
    ASSERT_EQ(twoLines, 2);
    struct Case {
        const char* what;
        QString text;
        int boxHeight;
        bool growing;
        int bandHeight;
        bool grows; // the name takes its lines, the price moving down under it
        int keeps = 0; // too long to stand whole: the lines it keeps at its size, the price under them
    };
    // Under the price, room for two more lines: the name keeps three, less its box's own.
    const int roomyKeeps = (2 * oneLine + 240) / oneLine;
    ASSERT_EQ(roomyKeeps, 3);
    const Case cases[] = {
        {"a short name: as it is", QStringLiteral("Salted Chips"), 240, false, 2016, false},
        {"a long name in a one-line box", name, 240, false, 2016, false},
        {"a long name in a growing box, room under the price", name, 240, true, 2016, true},
        {"a long name in a growing box, the next label's line right under the price", name, 240, true, 1380, false},
        {"a long name in a growing box, room under the price short of its growth", name, 240, true,
         1380 + 2 * oneLine - 240 - 1, false},
        {"a name longer than the room under the price", name + QLatin1Char(' ') + name + QLatin1Char(' ') + name
                                                             + QLatin1Char(' ') + name + QLatin1Char(' ') + name,
         240, true, 1380 + 2 * oneLine, false, roomyKeeps},
        {"one word wider than the box", QString(60, QLatin1Char('W')), 240, false, 2016, false},
        {"a long name in a two-line box", name + QLatin1Char(' ') + name, 2 * oneLine, false, 2016, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Layout l;
        l.page.topMargin = 800;
        l.detail.name = QStringLiteral("Label");
        l.detail.height = c.bandHeight;
        l.detail.fixedHeight = true;
        Control& box = l.detail.add(Control::field(QStringLiteral("Name"), {0, 660, 3450, c.boxHeight}, QStringLiteral("name")));
        box.canGrow = c.growing;
        l.detail.add(Control::field(QStringLiteral("Price"), {0, 660 + c.boxHeight, 3450, 240}, QStringLiteral("price")));
        // The next label's first line, under the price's free space: it keeps its place.
        l.detail.add(Control::label(QStringLiteral("Next"), {0, c.bandHeight - 240, 3450, 240}, QStringLiteral("next")));
        MemorySource data({"name", "price"});
        data.addRow({c.text, QStringLiteral("Rs 30")});
        data.addRow({c.text, QStringLiteral("Rs 31")});
        const Document d = render(l, &data);
        ASSERT_EQ(d.pageCount(), 1);
        const QStringList whole = wrapText(c.text, font, room);
        const int growth = c.grows ? int(whole.size()) * oneLine - c.boxHeight
                           : c.keeps > 0 ? c.keeps * oneLine - c.boxHeight
                                         : 0;
        // The prices stand where they are drawn, or under the grown name, one band height apart.
        EXPECT_EQ(runs(d, 0, "Rs 30").value(0).rect.top(), 800 + 660 + c.boxHeight + growth);
        EXPECT_EQ(runs(d, 0, "Rs 31").value(0).rect.top(), 800 + c.bandHeight + 660 + c.boxHeight + growth);
        EXPECT_EQ(runs(d, 0, "next").value(0).rect.top(), 800 + c.bandHeight - 240);
        QStringList printed;
        for (const TextRun& t : d.pages[0].texts)
            if (t.control == u"Label/Name" && t.rect.top() < 800 + c.bandHeight) {
                printed << t.text;
                EXPECT_GE(t.rect.top(), 800 + 660);
                EXPECT_LE(t.rect.top() + t.rect.height(), 800 + 660 + c.boxHeight + growth) << t.text.toStdString();
            }
        if (c.text.size() < 20 || c.grows) {
            EXPECT_EQ(printed, whole);
            continue;
        }
        if (c.keeps > 0) {
            ASSERT_EQ(printed.size(), c.keeps);
            EXPECT_EQ(printed.mid(0, c.keeps - 1), whole.mid(0, c.keeps - 1));
            EXPECT_TRUE(printed.last().endsWith(ellipsis) && whole[c.keeps - 1].startsWith(printed.last().chopped(1)))
                << printed.last().toStdString();
            for (const TextRun& t : d.pages[0].texts) {
                if (t.control == u"Label/Name") {
                    EXPECT_EQ(t.font.pointSize, font.pointSize);
                }
            }
            continue;
        }
        const int lines = c.boxHeight / oneLine;
        ASSERT_EQ(printed.size(), lines);
        const QStringList wrapped = wrapText(c.text, smallest, room);
        for (int i = 0; i + 1 < lines; ++i)
            EXPECT_EQ(printed[i], wrapped[i]);
        // The last line: what fits of it with the ellipsis, cut after a whole word where it has one.
        const QString last = printed.last();
        ASSERT_TRUE(last.endsWith(ellipsis)) << last.toStdString();
        EXPECT_LE(textWidth(last, smallest), room);
        const QString kept = last.chopped(1);
        EXPECT_TRUE(wrapped[lines - 1].startsWith(kept)) << last.toStdString();
        const QString next = wrapped[lines - 1].mid(kept.size());
        if (next.isEmpty())
            continue;
        const bool words = kept.contains(QLatin1Char(' '));
        if (words) {
            EXPECT_TRUE(next.startsWith(QLatin1Char(' '))) << last.toStdString();
        }
        // No more of the line fits: neither its next word nor, in a single word, its next letter.
        const QString more = kept + (words ? next.section(QLatin1Char(' '), 0, 1) : next.left(1));
        EXPECT_GT(textWidth(more + ellipsis, smallest), room) << more.toStdString();
    }
}

// A layout that turns when cramped prints portrait, as drawn, while every code column has all
// its widest code needs and the name beside it keeps to two lines, and turns landscape, spread
// across the turned sheet, when the name cannot give that much on the portrait one or would
// print on three lines there. One that cannot turn has its columns drawn again on portrait,
// each as narrow as what it prints.
TEST_F(EngineTest, ALayoutTurnsLandscapeOnlyWhenACodeCannotStandWholeOnPortrait)
{
    const FontSpec font;
    const QString longest(25, QLatin1Char('W'));
    const QString tea = QStringLiteral("Green Tea");
    // Three lines in the name's 2,000 twips on portrait, two in its 2,900 on landscape.
    const QString threeLines = QStringLiteral("Short Code Biscuits Assorted Cream Family Pack Chocolate Van");
    struct Case {
        const char* what;
        QString code;
        QString name;
        bool turns;
        Orientation orientation;
    };
    const Case cases[] = {
        {"ordinary codes: portrait, as drawn", QStringLiteral("TEA-01"), tea, true, Orientation::Portrait},
        {"a code of 25 W: landscape", longest, tea, true, Orientation::Landscape},
        {"a code of 25 W, a layout that never turns", longest, tea, false, Orientation::Portrait},
        {"a name of three lines: landscape", QStringLiteral("TEA-01"), threeLines, true, Orientation::Landscape},
        {"a name of three lines, a layout that never turns", QStringLiteral("TEA-01"), threeLines, false,
         Orientation::Portrait},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Layout l;
        l.page.leftMargin = l.page.rightMargin = 500;
        l.page.landscapeWhenCramped = c.turns;
        const int width = l.page.printableWidth();
        l.reportWidth = width;
        l.pageHeader.name = QStringLiteral("Head");
        l.pageHeader.height = 300;
        l.pageHeader.add(Control::label(QStringLiteral("CodeHead"), {0, 0, 1440, 255}, QStringLiteral("Item Code")));
        l.pageHeader.add(Control::label(QStringLiteral("NameHead"), {1440, 0, 2000, 255}, QStringLiteral("Item Name")));
        l.detail.name = QStringLiteral("Rows");
        l.detail.height = 270;
        l.detail.add(Control::field(QStringLiteral("Code"), {0, 0, 1440, 255}, QStringLiteral("code"))).widestWhole();
        l.detail.add(Control::field(QStringLiteral("Name"), {1440, 0, 2000, 255}, QStringLiteral("name"))).growing();
        l.detail.add(Control::field(QStringLiteral("Qty"), {3440, 0, width - 3440, 255}, QStringLiteral("qty"), Amount))
            .aligned(Align::Right);
        MemorySource data({"code", "name", "qty"});
        data.addRow({QStringLiteral("A1"), QStringLiteral("Green Tea"), 5});
        data.addRow({c.code, c.name, 7});
        const Layout sized = sizedToData(l, &data);
        EXPECT_EQ(sized.page.orientation, c.orientation);
        const Document d = render(l, &data);
        EXPECT_EQ(d.orientation, c.orientation);
        const TextRun code = runs(d, 0, c.code).value(0);
        const TextRun qty = runs(d, 0, "7.00").value(0);
        const qsizetype nameLines = std::count_if(d.pages[0].texts.begin(), d.pages[0].texts.end(),
                                                  [](const TextRun& t) { return t.control == u"Rows/Name"; })
                                    - 1; // Green Tea's line above
        if (c.turns)
            EXPECT_EQ(nameLines, c.name == threeLines ? 2 : 1);
        else // the columns drawn again on portrait: the name on two lines at most
            EXPECT_EQ(nameLines, c.name == threeLines ? 2 : 1);
        if (c.orientation == Orientation::Portrait && c.code != longest && c.name == tea) {
            // As drawn.
            EXPECT_EQ(sized.detail.controls[0].rect, l.detail.controls[0].rect);
            EXPECT_EQ(sized.detail.controls[1].rect, l.detail.controls[1].rect);
            EXPECT_EQ(code.rect, QRect(500, 1440 + 300 + 270, 1440, lineHeight(font)));
        }
        if (c.orientation == Orientation::Landscape) {
            // Whole at its size, and the figures at the turned sheet's right margin.
            EXPECT_EQ(code.font.pointSize, font.pointSize);
            EXPECT_GE(code.rect.width(), oneLineWidth(c.code, font));
            EXPECT_EQ(qty.rect.left() + qty.rect.width(), d.pageSize.width() - 500);
            EXPECT_GT(d.pageSize.width(), d.pageSize.height());
        }
        if (!c.turns && (c.code == longest || c.name == threeLines)) {
            // Cramped on a sheet it cannot turn: the figures' column gives up what the code and the
            // name lack, the code whole at its face, the figures at the right margin still.
            EXPECT_EQ(code.font.pointSize, font.pointSize);
            EXPECT_GE(code.rect.width(), oneLineWidth(c.code, font));
            EXPECT_EQ(qty.rect.left() + qty.rect.width(), d.pageSize.width() - 500);
            EXPECT_LT(sized.detail.controls[2].rect.width(), l.detail.controls[2].rect.width());
        }
    }
}

// Where the name cannot give every column of figures all it needs, they share what it gives:
// both print alike, rather than the first whole and the second the smaller for it.
TEST_F(EngineTest, FiguresTooWideForTheRoomTheNameGivesShareIt)
{
    const Layout l = nameAndTwoFigures(600);
    MemorySource data({"name", "qty", "amount"});
    data.addRow({QStringLiteral("Tea"), 10123468968.28, 10123468968.28});
    const Layout sized = sizedToData(l, &data);
    const QRect qty = sized.detail.controls[1].rect;
    const QRect amount = sized.detail.controls[2].rect;
    EXPECT_EQ(qty.width(), amount.width());
    EXPECT_GT(qty.width(), 700);
    EXPECT_EQ(qty.left() + qty.width(), amount.left());
    EXPECT_EQ(amount.left() + amount.width(), 2000);
    const Document d = render(l, &data);
    const QVector<TextRun> figures = runs(d, 0, QStringLiteral("10,123,468,968.28"));
    ASSERT_EQ(figures.size(), 2);
    EXPECT_LT(figures[0].font.pointSize, FontSpec().pointSize);
    EXPECT_EQ(figures[0].font.pointSize, figures[1].font.pointSize);
}

// A layout cramped on the sheet it prints on (one that never turns) draws its columns again:
// a name that would take three lines takes its room from the columns drawn wider than they
// need, headings and sums moving with their columns; where even that is too little, the first
// name, where its column cannot hold it on one line, prints on a line of its own under the rest
// of its row. Ordinary values print as drawn.
TEST_F(EngineTest, ACrampedRowIsDrawnAgainAsNarrowAsItsValuesLetIt)
{
    const QString longName = QStringLiteral("Short Code Biscuits Assorted Cream Family Pack Chocolate Van");
    Layout l;
    l.reportWidth = 8000;
    l.pageHeader.name = QStringLiteral("Head");
    l.pageHeader.height = 300;
    l.detail.name = QStringLiteral("Rows");
    l.detail.height = 270;
    l.reportFooter.name = QStringLiteral("Totals");
    l.reportFooter.height = 300;
    const struct {
        const char* column;
        int left;
        int width;
    } columns[] = {{"party", 0, 2000}, {"employee", 2000, 2000}, {"a", 4000, 1333}, {"b", 5333, 1333}, {"c", 6666, 1334}};
    for (const auto& c : columns) {
        const QString column = QString::fromLatin1(c.column);
        const bool name = c.left < 4000;
        l.pageHeader.add(Control::label(QStringLiteral("H") + column, {c.left, 0, c.width, 255}, column.toUpper()))
            .aligned(name ? Align::Left : Align::Right);
        Control& field = l.detail.add(Control::field(column, {c.left, 0, c.width, 255}, column, name ? QString() : Amount));
        if (name) {
            field.growing();
            continue;
        }
        field.aligned(Align::Right).widestWhole();
        l.reportFooter.add(Control::sum(QStringLiteral("S") + column, {c.left, 0, c.width, 255}, column, Amount))
            .aligned(Align::Right)
            .widestWhole();
    }
    // The other side's number, hidden where this side's prints: what it would need holds nothing.
    l.detail.add(Control::field(QStringLiteral("hidden"), {0, 0, 2000, 255}, QStringLiteral("hidden")))
        .widestWhole()
        .visible = false;
    const auto lines = [](const Document& d, const QString& control) {
        QVector<TextRun> found;
        for (const TextRun& t : d.pages[0].texts)
            if (t.control == QStringLiteral("Rows/") + control)
                found.append(t);
        return found;
    };
    const auto span = [](const QRect& r) { return std::pair(r.left(), r.left() + r.width()); };
    struct Case {
        const char* what;
        QString party;
        QString employee;
        double amount;
        int partyLines;
        bool ownRow;
    };
    const Case cases[] = {
        {"ordinary: as drawn", QStringLiteral("Green Tea House"), QStringLiteral("Ali"), 1234.5, 1, false},
        {"a long party: two lines, the others giving room", longName, QStringLiteral("Ali"), 1234.5, 2, false},
        {"two long names beside billions: the party on a row of its own", longName, longName, 1234567891.2, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemorySource data({"party", "employee", "a", "b", "c", "hidden"});
        data.addRow({c.party, c.employee, c.amount, c.amount, c.amount, QString(25, QLatin1Char('W'))});
        const Layout sized = sizedToData(l, &data);
        const Document d = render(l, &data);
        const QVector<TextRun> party = lines(d, QStringLiteral("party"));
        const QVector<TextRun> employee = lines(d, QStringLiteral("employee"));
        ASSERT_FALSE(party.isEmpty());
        ASSERT_FALSE(employee.isEmpty());
        EXPECT_EQ(party.size(), c.partyLines);
        EXPECT_LE(employee.size(), 2);
        const QString figure = text::formatNumber(c.amount, Amount);
        QVector<TextRun> figures = runs(d, 0, figure); // the line's, then the sums'
        ASSERT_EQ(figures.size(), 6);
        figures.resize(3);
        for (const TextRun& f : figures) {
            EXPECT_EQ(f.font.pointSize, FontSpec().pointSize); // at its face
            EXPECT_EQ(f.rect.top(), employee.front().rect.top());
        }
        EXPECT_EQ(figures.back().rect.left() + figures.back().rect.width(), l.page.leftMargin + 8000);
        if (c.partyLines == 1 && !c.ownRow) {
            for (int i = 0; i < l.detail.controls.size(); ++i)
                EXPECT_EQ(sized.detail.controls[i].rect, l.detail.controls[i].rect);
            continue;
        }
        // Every heading and sum stands over its column, wherever the column went.
        for (const Control& field : sized.detail.controls) {
            if (!field.visible || (c.ownRow && field.name == QLatin1String("party")))
                continue;
            EXPECT_EQ(span(sized.pageHeader.control(QStringLiteral("H") + field.name)->rect), span(field.rect))
                << field.name.toStdString();
            if (const Control* sum = sized.reportFooter.control(QStringLiteral("S") + field.name)) {
                EXPECT_EQ(span(sum->rect), span(field.rect)) << field.name.toStdString();
            }
        }
        if (c.ownRow) {
            // The party from its heading to the row's end, under the rest of its row (the
            // employee's two lines across its span).
            const Control* heading = sized.pageHeader.control(u"Hparty");
            EXPECT_EQ(party.front().rect.left(), runs(d, 0, QStringLiteral("PARTY")).value(0).rect.left());
            EXPECT_EQ(party.front().text, longName);
            EXPECT_EQ(employee.size(), 2);
            EXPECT_EQ(party.front().rect.top(), employee.back().rect.top() + employee.back().rect.height());
            EXPECT_LT(heading->rect.width(), 2000);
        }
    }
}

// A layout that would turn landscape, but whose totals (a frame the page cannot be cut through)
// are taller than the turned page holds, prints on its portrait sheet; shorter ones turn.
TEST_F(EngineTest, ALayoutStaysPortraitWhereTheTurnedPageCannotHoldItsTotals)
{
    const QString longest(25, QLatin1Char('W'));
    for (const int totalsHeight : {6000, 10000}) {
        SCOPED_TRACE(totalsHeight);
        Layout l;
        l.page.landscapeWhenCramped = true;
        l.reportWidth = l.page.printableWidth();
        l.detail.name = QStringLiteral("Rows");
        l.detail.height = 270;
        l.detail.add(Control::field(QStringLiteral("Code"), {0, 0, 1440, 255}, QStringLiteral("code"))).widestWhole();
        l.detail.add(Control::field(QStringLiteral("Name"), {1440, 0, 1000, 255}, QStringLiteral("name"))).growing();
        l.reportFooter.name = QStringLiteral("Totals");
        l.reportFooter.height = totalsHeight;
        l.reportFooter.add(Control::box(QStringLiteral("Frame"), {0, 0, 2440, totalsHeight - 15}, QColor(), Qt::black));
        l.reportFooter.add(Control::label(QStringLiteral("Signed"), {0, totalsHeight - 300, 2440, 255},
                                          QStringLiteral("Signed")));
        MemorySource data({"code", "name"});
        data.addRow({longest, QStringLiteral("Green Tea")});
        const Document d = render(l, &data);
        const Orientation expected = totalsHeight > 9000 ? Orientation::Portrait : Orientation::Landscape;
        EXPECT_EQ(d.orientation, expected);
        const TextRun signedRun = runs(d, d.pageCount() - 1, QStringLiteral("Signed")).value(0);
        EXPECT_LE(signedRun.rect.bottom(), d.pageSize.height() - l.page.bottomMargin);
    }
}

// The smallest size a text is made to print at: half its own, never under 7 pt unless it is
// smaller already.
TEST_F(EngineTest, TextsAreMadeNoSmallerThanSevenPoints)
{
    const struct {
        double size;
        double smallest;
    } cases[] = {{8.25, 7}, {12, 7}, {14, 7}, {16, 8}, {20, 10}, {7, 7}, {6, 6}};
    for (const auto& c : cases) {
        FontSpec f;
        f.pointSize = c.size;
        EXPECT_EQ(smallestFittingSize(f), c.smallest) << c.size;
    }
    FontSpec f;
    const QString amount = QStringLiteral("(9,999,999,999.99)");
    FontSpec seven = f;
    seven.pointSize = 7;
    const int atSeven = int(std::ceil(textWidth(amount, seven)));
    EXPECT_EQ(fittingFont(amount, f, atSeven).value().pointSize, 7);
    EXPECT_FALSE(fittingFont(amount, f, atSeven - 20).has_value());
}

// A code or an invoice number wider than its line breaks after a separator, never in the
// middle of a piece; only a word without a separator that fits breaks between characters.
TEST_F(EngineTest, CodesBreakAfterTheirSeparators)
{
    const FontSpec font;
    const QString code = QStringLiteral("VINV-2026-0012345678");
    const int upToTheZeros = int(std::ceil(textWidth(QStringLiteral("VINV-2026-00"), font)));
    const int oneYear = int(std::ceil(textWidth(QStringLiteral("2026/"), font)));
    const struct {
        QString text;
        int width;
        QStringList lines;
    } cases[] = {
        {code, upToTheZeros, {"VINV-2026-", "0012345678"}},
        {QStringLiteral("Bill ") + code, upToTheZeros, {"Bill", "VINV-2026-", "0012345678"}},
        {QStringLiteral("2026/2027/2028"), oneYear, {"2026/", "2027/", "2028"}},
        {QStringLiteral("ITEM.CODE_42"), upToTheZeros, {"ITEM.CODE_", "42"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wrapText(c.text, font, c.width), c.lines) << qPrintable(c.text);
    // No separator that leaves a head that fits: between characters, every line full.
    const QStringList broken = wrapText(QStringLiteral("INV0012345678901234"), font, upToTheZeros);
    ASSERT_GT(broken.size(), 1);
    EXPECT_EQ(broken.join(QString()), "INV0012345678901234");
    for (int i = 0; i + 1 < broken.size(); ++i)
        EXPECT_GT(textWidth(broken[i] + broken[i + 1].left(1), font), double(upToTheZeros));
}

// The page codes are fitted once filled in, whether the caption itself fits its label or
// not: "Page 1042 of 1042" prints whole, in a smaller size, on every page.
TEST_F(EngineTest, FilledPageCodesPrintWhole)
{
    const QString caption = QStringLiteral("Page  %p  of  %P");
    const int captionWidth = int(std::ceil(textWidth(caption, FontSpec{})));
    ASSERT_GT(textWidth(QStringLiteral("Page  1042  of  1042"), FontSpec{}), double(captionWidth + 20));
    for (const int width : {captionWidth + 20, captionWidth - 100}) {
        SCOPED_TRACE(width);
        Layout l;
        l.page.paper = Paper::A5;
        l.page.topMargin = l.page.bottomMargin = l.page.leftMargin = l.page.rightMargin = 500;
        l.detail.height = 11906 - 1000 - 400; // a row fills a page
        l.detail.add(Control::field(QStringLiteral("Text1"), {0, 0, 2000, 300}, QStringLiteral("code")));
        l.pageFooter.height = 400;
        l.pageFooter.add(Control::label(QStringLiteral("Label10"), {3000, 100, width, 255}, caption))
            .aligned(Align::Right);
        MemorySource data({"code"});
        for (int i = 1; i <= 1042; ++i)
            data.addRow({QStringLiteral("R%1").arg(i)});
        const Document d = render(l, &data);
        ASSERT_EQ(d.pageCount(), 1042);
        for (int page : {0, 9, 99, 1041}) {
            const QString expected = QStringLiteral("Page  %1  of  1042").arg(page + 1);
            EXPECT_EQ(d.pageText(page), QStringLiteral("R%1\n").arg(page + 1) + expected);
            const auto footer = runs(d, page, expected);
            ASSERT_EQ(footer.size(), 1);
            EXPECT_EQ(footer[0].rect.left(), 3500);
            EXPECT_EQ(footer[0].rect.width(), width);
            EXPECT_LE(textWidth(expected, footer[0].font), double(width)) << page;
        }
        EXPECT_LT(runs(d, 1041, "Page  1042  of  1042").at(0).font.pointSize, FontSpec{}.pointSize);
    }
}

// A text a little too long for its one-line box prints smaller on that line, whole; an
// amount written into a label prints whole like a number field.
TEST_F(EngineTest, TextTooLongForItsBoxPrintsSmallerOnItsLines)
{
    const QString name = QStringLiteral("Mohammad Wasim General Order Suppliers");
    const int full = int(std::ceil(textWidth(name, FontSpec{})));
    Layout l;
    l.reportHeader.height = 600;
    l.reportHeader.add(Control::label(QStringLiteral("Name"), {0, 0, full * 7 / 8, 255}, name));
    l.reportHeader.add(Control::label(QStringLiteral("Total"), {0, 300, 1350, 255}, QStringLiteral("(9,999,999,999.99)")))
        .aligned(Align::Right);
    const Document d = render(l, nullptr);
    const auto shrunk = runs(d, 0, name);
    ASSERT_EQ(shrunk.size(), 1);
    EXPECT_LT(shrunk[0].font.pointSize, FontSpec{}.pointSize);
    EXPECT_GE(shrunk[0].font.pointSize, 7);
    EXPECT_LE(textWidth(name, shrunk[0].font), double(full * 7 / 8));
    EXPECT_GE(shrunk[0].rect.top(), 1440);
    EXPECT_LE(shrunk[0].rect.bottom(), 1440 + lineHeight(FontSpec{}));
    const auto total = runs(d, 0, QStringLiteral("(9,999,999,999.99)"));
    ASSERT_EQ(total.size(), 1);
    EXPECT_LT(total[0].font.pointSize, FontSpec{}.pointSize);
    EXPECT_LE(textWidth(total[0].text, total[0].font), 1350.0);
}

// An empty collapsing line is left out and the lines under it within its width move up into
// its place; what lies outside its width stays.
TEST_F(EngineTest, EmptyCollapsingLinesCloseTheGap)
{
    const auto letterhead = [](const QString& tel, const QString& mail) {
        Layout l;
        l.pageHeader.height = 1400;
        const struct {
            const char* name;
            int top;
            QString text;
        } rows[] = {{"CoName", 0, QStringLiteral("Alpha Traders")},
                    {"CoAdd", 300, QStringLiteral("12 Mall Road")},
                    {"CoTel", 600, tel},
                    {"CoEMail", 900, mail}};
        for (const auto& r : rows)
            l.pageHeader.add(Control::label(QString::fromLatin1(r.name), {2000, r.top, 5000, 255}, r.text)).collapsing();
        l.pageHeader.add(Control::box(QStringLiteral("Bar"), {0, 1200, 9000, 45}, Qt::gray));
        return render(l, nullptr);
    };
    struct Case {
        QString tel, mail, text;
        int mailTop;
    } cases[] = {
        {QStringLiteral("Tel: 042-111"), QStringLiteral("E-Mail: a@b.pk"),
         QStringLiteral("Alpha Traders\n12 Mall Road\nTel: 042-111\nE-Mail: a@b.pk"), 1440 + 900},
        {QString(), QStringLiteral("E-Mail: a@b.pk"), QStringLiteral("Alpha Traders\n12 Mall Road\nE-Mail: a@b.pk"),
         1440 + 600},
        {QStringLiteral("Tel: "), QStringLiteral("E-Mail: a@b.pk"),
         QStringLiteral("Alpha Traders\n12 Mall Road\nE-Mail: a@b.pk"), 1440 + 600},
        {QStringLiteral("Tel: "), QStringLiteral("E-Mail: "), QStringLiteral("Alpha Traders\n12 Mall Road"), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const Document d = letterhead(c.tel, c.mail);
        EXPECT_EQ(d.pageText(0), c.text);
        if (c.mailTop > 0) {
            EXPECT_EQ(runs(d, 0, c.mail).value(0).rect.top(), c.mailTop);
        }
        ASSERT_EQ(d.pages[0].boxes.size(), 1);
        EXPECT_EQ(d.pages[0].boxes[0].rect.top(), 1440 + 1200);
    }
}

// A group heading with no room under it for a row, or for the heading of the group inside it,
// moves to the next page with what follows: a heading never ends a page.
TEST_F(EngineTest, GroupHeadingNeverEndsAPage)
{
    // The page holds the page heading and (11906 - 1000 - 300) / 300 = 35 sections.
    struct Case {
        const char* what;
        int rowsOfA;       // rows of group A (sub-group A1)
        int innerHeight;   // the inner heading's height; 0: no inner group
        const char* page1End;
        const char* page2;
    };
    const Case cases[] = {
        {"33 rows under A's heading leave one section, where B's heading would stand", 33, 0, "A33",
         "Code\nB\nB1"},
        {"the same with a heading inside as tall as a row: B and B1 together", 32, 300, "A32",
         "Code\nB\nB-1\nB1"},
        {"room for B's heading, none for its inner heading of two sections", 31, 600, "A31",
         "Code\nB\nB-1\nB1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Layout l;
        l.page.paper = Paper::A5;
        l.page.topMargin = l.page.bottomMargin = 500;
        l.pageHeader.height = 300;
        l.pageHeader.add(Control::label(QStringLiteral("Heading"), {0, 0, 3000, 255}, QStringLiteral("Code")));
        Group& g = l.addGroup(QStringLiteral("GH"), QStringLiteral("GF"));
        g.keyColumns = QStringList{QStringLiteral("grp")};
        g.header.height = 300;
        g.header.add(Control::field(QStringLiteral("Grp"), {0, 0, 3000, 255}, QStringLiteral("grp")));
        if (c.innerHeight > 0) {
            Group& inner = l.addGroup(QStringLiteral("SH"), QStringLiteral("SF"));
            inner.keyColumns = QStringList{QStringLiteral("sub")};
            inner.header.height = c.innerHeight;
            inner.header.add(Control::field(QStringLiteral("Sub"), {0, 0, 3000, 255}, QStringLiteral("sub")));
        }
        l.detail.height = 300;
        l.detail.keepTogether = true;
        l.detail.add(Control::field(QStringLiteral("Code"), {0, 0, 3000, 255}, QStringLiteral("code")));
        MemorySource data({"grp", "sub", "code"});
        for (int i = 1; i <= c.rowsOfA; ++i)
            data.addRow({"A", "A-1", QStringLiteral("A%1").arg(i)});
        data.addRow({"B", "B-1", "B1"});
        const Document d = render(l, &data);
        ASSERT_EQ(d.pageCount(), 2);
        EXPECT_TRUE(d.pageText(0).endsWith(QString::fromLatin1(c.page1End))) << d.pageText(0).right(30).toStdString();
        EXPECT_EQ(d.pageText(1), QString::fromLatin1(c.page2));
    }
}

// A centred page number stands in the middle of the printed width of the sheet, whatever its
// control's place and the page's orientation.
TEST_F(EngineTest, CentredPageCodesAreCentredOnThePrintedWidth)
{
    for (const Orientation o : {Orientation::Portrait, Orientation::Landscape}) {
        SCOPED_TRACE(int(o));
        Layout l;
        l.page.orientation = o;
        l.page.leftMargin = 720;
        l.page.rightMargin = 1440;
        l.pageFooter.height = 400;
        l.pageFooter.add(Control::label(QStringLiteral("Label8"), {3500, 100, 3000, 255},
                                        QStringLiteral("Page  %p  of  %P")))
            .aligned(Align::Center);
        const Document d = render(l, nullptr);
        const auto footer = runs(d, 0, "Page  1  of  1");
        ASSERT_EQ(footer.size(), 1);
        const int printed = l.page.paperSize().width() - 720 - 1440;
        EXPECT_EQ(footer[0].rect, QRect(720, footer[0].rect.top(), printed, footer[0].rect.height()));
        EXPECT_EQ(footer[0].align, Align::Center);
    }
}

// Consecutive rows form one group when their keys are equal as the database compares them.
TEST_F(EngineTest, FlatGroupsCompareKeysAsTheDatabaseDoes)
{
    Layout l;
    l.page.paper = Paper::A4;
    Group& g = l.addGroup(QStringLiteral("Section6"), QStringLiteral("Section7"));
    g.keyColumns = QStringList{QStringLiteral("party")};
    g.header.height = 300;
    g.header.add(Control::label(QStringLiteral("Label1"), {0, 0, 1000, 255}, QStringLiteral("Group")));
    g.header.add(Control::field(QStringLiteral("Text1"), {1000, 0, 3000, 255}, QStringLiteral("party")));
    g.header.add(Control::count(QStringLiteral("Function1"), {4000, 0, 1000, 255}, QString()));
    l.detail.height = 0;

    MemorySource data({"party"});
    for (const QVariant& key : {QVariant("Ali Traders"), QVariant("ALI TRADERS"), QVariant("ali traders"),
                                QVariant("Bilal"), QVariant("5"), QVariant(5LL), QVariant(5.0), QVariant(6LL),
                                QVariant(), QVariant(), QVariant("")})
        data.addRow({key});
    EXPECT_EQ(render(l, &data).pageText(0), "Group | Ali Traders | 3\n"
                                            "Group | Bilal | 1\n"
                                            "Group | 5 | 1\n" // text "5" is not the number 5
                                            "Group | 5 | 2\n" // 5 and 5.0 are one number
                                            "Group | 6 | 1\n"
                                            "Group | 2\n" // nulls group together
                                            "Group | 1");  // empty text is not null
}


// A field in the bar-code face is laid out as the bars of its Code 39 symbol, filling the
// field's rectangle, and leaves no text behind.
TEST_F(EngineTest, BarcodeFieldBecomesCode39BarsInItsRectangle)
{
    Layout l;
    l.page.paper = Paper::A4;
    l.page.topMargin = l.page.bottomMargin = 500;
    l.page.leftMargin = l.page.rightMargin = 300;
    l.detail.height = 1000;
    const QRect field(100, 50, 3450, 420);
    l.detail.add(Control::field(QStringLiteral("BarCode1"), field, QStringLiteral("bars")))
        .withFont({QString::fromLatin1(BarcodeFace), 26.25});
    l.detail.add(Control::field(QStringLiteral("ItemCode1"), {100, 470, 3450, 240}, QStringLiteral("code")));
    MemorySource data({"bars", "code"});
    data.addRow({"*A010003*", "A010003"});
    data.addRow({"a010003", "second"}); // asterisks optional, letters read as capitals
    data.addRow({"", "third"});         // nothing to encode: no bars
    const Document d = render(l, &data);
    ASSERT_EQ(d.pageCount(), 1);
    EXPECT_EQ(d.pageText(0), "A010003\nsecond\nthird");

    const QVector<BoxItem>& boxes = d.pages[0].boxes;
    ASSERT_EQ(boxes.size(), 90);
    const QRect placed = field.translated(300, 500);
    for (int i = 0; i < 45; ++i) {
        EXPECT_EQ(boxes[i].rect.top(), placed.top());
        EXPECT_EQ(boxes[i].rect.height(), placed.height());
        EXPECT_EQ(boxes[i].fill, QColor(Qt::black));
        EXPECT_FALSE(boxes[i].border.isValid());
        // The second row's symbol is the same, one band lower.
        EXPECT_EQ(boxes[45 + i].rect, boxes[i].rect.translated(0, 1000));
    }
    EXPECT_EQ(boxes.first().rect.left(), placed.left());
    EXPECT_EQ(boxes[44].rect.right(), placed.right());

    // Bars and the gaps between them, left to right: nine elements to a character (three of
    // them wide) and a narrow gap between characters. 116 modules at 2:1 span the field.
    QVector<int> elements;
    for (int i = 0; i < 45; ++i) {
        if (i > 0)
            elements.append(boxes[i].rect.left() - (boxes[i - 1].rect.right() + 1));
        elements.append(boxes[i].rect.width());
    }
    ASSERT_EQ(elements.size(), 89);
    const double module = placed.width() / 116.0;
    QString pattern;
    for (int e : elements) {
        const bool wide = e > 1.5 * module;
        EXPECT_LE(std::abs(e - (wide ? 2 : 1) * module), 1.0) << e;
        pattern += wide ? QLatin1Char('1') : QLatin1Char('0');
    }
    QStringList characters;
    for (int c = 0; c < 9; ++c) {
        characters.append(pattern.mid(c * 10, 9));
        if (c < 8) {
            EXPECT_EQ(pattern[c * 10 + 9], QLatin1Char('0')) << "gap after character " << c;
        }
    }
    const QString star = "010010100", a = "100001001", zero = "000110100", one = "100100001", three = "101100000";
    EXPECT_EQ(characters, (QStringList{star, a, zero, one, zero, zero, zero, three, star}));
}

// A code Code 39 has no bars for prints blank, and the document names it once; the other
// codes print, lower-case letters as capitals.
TEST_F(EngineTest, BarcodesThatCannotBeDrawnPrintBlankAndAreNamed)
{
    struct Case {
        QString bars;
        bool drawn;
    };
    const QVector<Case> cases{
        {"*A010003*", true},
        {"*AB'12*", false},
        {"a010003", true}, // the same symbol as A010003
        {"AB_12", false},
        {"*A*1*", false},
        {QStringView(u"*\u00c4B1*").toString(), false},
        {"-. $/+%", true},
        {"AB_12", false}, // named once
        {"**", true},     // nothing to draw and nothing to name
    };
    Layout l;
    l.page.paper = Paper::Roll;
    l.page.rollWidth = 4000;
    l.page.leftMargin = l.page.rightMargin = l.page.topMargin = l.page.bottomMargin = 0;
    l.detail.height = 1000;
    l.detail.add(Control::field(QStringLiteral("BarCode1"), {0, 0, 3450, 420}, QStringLiteral("bars")))
        .withFont({QString::fromLatin1(BarcodeFace), 26.25});
    l.detail.add(Control::field(QStringLiteral("ItemCode1"), {0, 470, 3450, 240}, QStringLiteral("code")));
    MemorySource data({"bars", "code"});
    for (int i = 0; i < cases.size(); ++i)
        data.addRow({cases[i].bars, QStringLiteral("row %1").arg(i)});
    const Document d = render(l, &data);

    QVector<int> barsPerRow(cases.size());
    for (const BoxItem& bar : d.pages[0].boxes)
        ++barsPerRow[bar.rect.top() / 1000];
    const QVector<QRect> a010003 = code39Bars(QStringLiteral("A010003"), QRect(0, 0, 3450, 420));
    ASSERT_EQ(a010003.size(), 45);
    for (int i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].bars.toStdString());
        const bool nothing = code39Code(cases[i].bars).isEmpty();
        EXPECT_EQ(barsPerRow[i] > 0, cases[i].drawn && !nothing);
    }
    ASSERT_EQ(d.pages[0].boxes.size(), 3 * 45); // three symbols of nine characters, five bars each
    for (int i = 0; i < 45; ++i) {
        EXPECT_EQ(d.pages[0].boxes[i].rect, a010003[i]);
        EXPECT_EQ(d.pages[0].boxes[45 + i].rect, a010003[i].translated(0, 2000));
    }
    // Every label's other lines print, and no code prints as letters in place of its bars.
    EXPECT_EQ(d.pageText(0), "row 0\nrow 1\nrow 2\nrow 3\nrow 4\nrow 5\nrow 6\nrow 7\nrow 8");
    EXPECT_EQ(d.undrawnCodes, (QStringList{"AB'12", "AB_12", "A*1", QStringView(u"\u00c4B1").toString()}));
}

} // namespace

namespace {

// An item code of twenty characters without a separator, in a box too narrow for it even at
// 7 pt, takes room from the name beside it and prints whole on one line; the name wraps into
// what it keeps. A control drawn a little into a growing text's box moves clear of its last
// line.
TEST(EngineCodeRoomTest, ACodeTakesRoomFromTheNameBesideItAndWhatIsDrawnIntoAGrowingBoxMovesClear)
{
    const QString code = QStringLiteral("W1234567890123456789");
    const QString name = QStringLiteral("Wasim Brothers Wholesale Traders & General Order Suppliers");
    Layout l;
    l.name = QStringLiteral("Codes");
    l.page.paper = Paper::A4;
    l.page.leftMargin = l.page.topMargin = 1000;
    l.reportFooter.name = QStringLiteral("Rows");
    l.reportFooter.height = 600;
    l.reportFooter.add(Control::label(QStringLiteral("Code"), {0, 0, 1000, 255}, code));
    l.reportFooter.add(Control::label(QStringLiteral("Name"), {1000, 0, 3000, 255}, name));
    // Drawn 40 twips into the name's box, as letterhead lines often are.
    l.reportFooter.add(Control::label(QStringLiteral("Under"), {1000, 215, 3000, 255}, QStringLiteral("under")));
    const Document d = render(l, nullptr);
    QStringList codeLines;
    QStringList nameLines;
    int nameBottom = 0;
    int under = 0;
    for (const TextRun& t : d.pages[0].texts) {
        if (t.control == "Rows/Code") {
            codeLines.append(t.text);
            EXPECT_GE(t.font.pointSize, 7);
            EXPECT_LE(textWidth(t.text, t.font), double(t.rect.width()));
        } else if (t.control == "Rows/Name") {
            nameLines.append(t.text);
            EXPECT_GT(t.rect.left(), 1000 + 1000); // it gave the code room
            nameBottom = std::max(nameBottom, t.rect.top() + t.rect.height());
        } else if (t.control == "Rows/Under") {
            under = t.rect.top();
        }
    }
    EXPECT_EQ(codeLines, QStringList{code});
    EXPECT_EQ(nameLines.join(QLatin1Char(' ')), name);
    EXPECT_GT(nameLines.size(), 1);
    EXPECT_GE(under, nameBottom);
}

} // namespace

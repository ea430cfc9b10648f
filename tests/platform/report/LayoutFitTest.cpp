// The fit check every layout's tests run: it finds texts that cover or touch each other, run
// off the sheet, or lose their digits, and names the layout, the page and the texts.

#include "SampleLayouts.h"

#include "fixtures/LayoutFit.h"
#include "platform/report/Engine.h"
#include "platform/report/Fonts.h"
#include "platform/report/Formatting.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace report;

namespace {

const QString Amount = QStringLiteral("#,##0.00;(#,##0.00)");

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
        {"closer than 2 pt", {0, 0, credit + 200, 255}, {credit + 36, 0, 2000, 255}, Align::Left, false},
        {"2 pt apart", {0, 0, credit + 200, 255}, {credit + 42, 0, 2000, 255}, Align::Left, true},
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

// The widest data: amounts of 9,999,999,999.99 in every row, of both signs, long names in
// text columns, and totals the sums of their rows: twelve negative rows and one positive to a
// group, so that each group's total is "(109,999,999,999.89)" and the report's the sum of its
// groups; a balance column holds a total's size itself.
TEST(LayoutFitTest, WidestDataGivesTotalsTheSumsTheyPrint)
{
    Layout flat = sample::groupedStatement();
    const auto flatData = fixtures::widestData(flat, 60);
    const QString flatText = render(flat, flatData.get()).text();
    EXPECT_EQ(flatText.count(QStringLiteral("| (9,999,999,999.99)")), 24);
    EXPECT_EQ(flatText.count(QStringLiteral("| 9,999,999,999.99")), 2);
    // The names are the keys: one region, one party, over all twenty-six rows.
    EXPECT_EQ(flatText.count(QStringLiteral("Party Total | (219,999,999,999.78)")), 1);
    EXPECT_EQ(flatText.count(QStringLiteral("Region Total | (219,999,999,999.78)")), 1);
    EXPECT_EQ(flatText.count(QStringLiteral("Grand Total | (219,999,999,999.78)")), 1);

    Layout nested;
    nested.name = QStringLiteral("Nested");
    nested.page.paper = Paper::A4;
    Group& account = nested.addGroup(QStringLiteral("Head"), QStringLiteral("Foot"));
    account.chapter = QStringLiteral("Lines");
    account.header.height = 300;
    account.header.add(Control::moneyField(QStringLiteral("Opening"), {0, 0, 2500, 255}, QStringLiteral("OpBal"), Amount));
    account.footer.height = 300;
    account.footer.add(Control::sum(QStringLiteral("Total"), {0, 0, 2500, 255}, QStringLiteral("Amount"), Amount,
                                    ValueKind::Money));
    nested.detail.height = 300;
    nested.detail.add(Control::moneyField(QStringLiteral("Line"), {0, 0, 2500, 255}, QStringLiteral("Amount"), Amount));
    nested.detail.add(Control::moneyField(QStringLiteral("Running"), {3000, 0, 2500, 255}, QStringLiteral("RunBal"), Amount));
    nested.reportFooter.height = 300;
    nested.reportFooter.add(Control::sum(QStringLiteral("Grand"), {0, 0, 2500, 255}, QStringLiteral("Amount"), Amount,
                                         ValueKind::Money));
    const auto nestedData = fixtures::widestData(nested);
    ASSERT_EQ(nestedData->rowCount(), 2);
    ASSERT_EQ(nestedData->chapter(0, u"Lines")->rowCount(), fixtures::RowsPerGroup);
    const Document d = render(nested, nestedData.get());
    const QString text = d.text();
    // The two accounts' openings, one of each sign.
    EXPECT_TRUE(text.startsWith(QStringLiteral("--- page 1 ---\n(99,999,999,999.99)\n(9,999,999,999.99) | (99,999,999,999.99)\n")))
        << qPrintable(text.left(200));
    EXPECT_EQ(text.count(QStringLiteral("\n99,999,999,999.99\n")), 1);
    EXPECT_EQ(text.count(QStringLiteral("9,999,999,999.99 | 99,999,999,999.99")), 2);
    EXPECT_EQ(text.count(QStringLiteral("\n(109,999,999,999.89)")), 2);
    EXPECT_TRUE(text.endsWith(QStringLiteral("\n(219,999,999,999.78)"))) << qPrintable(text.right(100));
    EXPECT_EQ(fixtures::fitFaults(nested.name, d), QString());
}

// A text printed smaller than 7 pt is too small to read, whatever room it has.
TEST(LayoutFitTest, FindsTextsTooSmallToRead)
{
    for (const double size : {6.75, 7.0}) {
        SCOPED_TRACE(size);
        Layout l;
        l.name = QStringLiteral("Small");
        l.page.paper = Paper::A5;
        l.reportHeader.height = 600;
        l.reportHeader.add(Control::label(QStringLiteral("Note"), {0, 0, 4000, 255}, QStringLiteral("Terms apply")))
            .withFont({QStringLiteral("Arial"), size});
        const QString faults = fixtures::fitFaults(l.name, render(l, nullptr));
        EXPECT_EQ(faults, size < 7 ? QStringLiteral("Small, page 1: \"Terms apply\" at (1440, 1440) prints at 6.75 pt, "
                                                     "smaller than 7 pt")
                                   : QString());
    }
}

// A label's or a text field's text must print whole over its runs, in order, broken only
// between words or after a code's separator; a text cut short, or a code, a unit or any other
// one-word value (a status) broken in the middle of a piece or made smaller than its column's
// font, is a fault naming the layout, the page and the text.
TEST(LayoutFitTest, FindsTextsCutShortOrBrokenInTheMiddleOfAWord)
{
    Layout l;
    l.name = QStringLiteral("Letterhead");
    l.reportHeader.name = QStringLiteral("Head");
    l.reportHeader.add(Control::label(QStringLiteral("CoName"), {0, 0, 3000, 255},
                                      QStringLiteral("Northwind Distribution and Wholesale")));
    l.reportHeader.add(Control::label(QStringLiteral("InvNo"), {4000, 0, 1000, 255}, QStringLiteral("VINV-2026-0012345678")));
    l.detail.name = QStringLiteral("Rows");
    l.detail.add(Control::field(QStringLiteral("Name"), {0, 0, 3000, 255}, QStringLiteral("Remarks")));
    l.detail.add(Control::moneyField(QStringLiteral("Amount"), {3000, 0, 1500, 255}, QStringLiteral("Amount"), Amount));
    l.detail.add(Control::field(QStringLiteral("Unit"), {4500, 0, 500, 255}, QStringLiteral("Unit")));
    l.detail.add(Control::field(QStringLiteral("Status"), {5000, 0, 500, 255}, QStringLiteral("Status")));
    const QString name = fixtures::longText(30); // what a text column holds
    ASSERT_EQ(name, QStringLiteral("Wasim Brothers Wholesale Trade"));

    struct Run {
        int page;
        const char* control;
        QString text;
        double size = FontSpec{}.pointSize;
    };
    struct Case {
        const char* what;
        QVector<Run> runs;
        QString faults;
    } cases[] = {
        {"every text whole over its lines and pages",
         {{0, "Head/CoName", "Northwind Distribution"}, {0, "Head/CoName", "and Wholesale"},
          {0, "Head/InvNo", "VINV-2026-"}, {0, "Head/InvNo", "0012345678"}, {0, "Rows/Name", name},
          {0, "Rows/Amount", "(9,999,999,999.99)"}, {0, "Rows/Name", "Wasim Brothers"},
          {1, "Rows/Name", "Wholesale Trade"}},
         {}},
        {"the name's last line left out",
         {{0, "Head/CoName", "Northwind Distribution"}, {0, "Head/InvNo", "VINV-2026-0012345678"}},
         "Letterhead, page 1: \"Northwind Distribution and Wholesale\" is cut after \"rthwind Distribution\""},
        {"a row's name cut before the next row",
         {{0, "Head/CoName", "Northwind Distribution and Wholesale"}, {0, "Head/InvNo", "VINV-2026-0012345678"},
          {0, "Rows/Name", "Wasim Brothers"}, {0, "Rows/Name", "Wasim Brothers Wholesale Trade"}},
         "Letterhead, page 1: \"Wasim Brothers Wholesale Trade\" is cut after \"Wasim Brothers\""},
        {"an invoice number broken inside a piece",
         {{0, "Head/CoName", "Northwind Distribution and Wholesale"}, {0, "Head/InvNo", "VINV-2026-00"},
          {0, "Head/InvNo", "12345678"}},
         "Letterhead, page 1: \"VINV-2026-0012345678\" breaks in the middle of a word: \"VINV-2026-00\" / "
         "\"12345678\""},
        {"a unit broken inside its one word",
         {{0, "Head/CoName", "Northwind Distribution and Wholesale"}, {0, "Head/InvNo", "VINV-2026-0012345678"},
          {0, "Rows/Unit", "WW"}, {0, "Rows/Unit", "WW"}, {0, "Rows/Unit", "W"}},
         "Letterhead, page 1: \"WWWWW\" breaks in the middle of a word: \"WW\" / \"WW\"\n"
         "Letterhead, page 1: \"WWWWW\" breaks in the middle of a word: \"WWWW\" / \"W\""},
        {"a unit and a status made smaller than their column's font, on every row",
         {{0, "Head/CoName", "Northwind Distribution and Wholesale"}, {0, "Head/InvNo", "VINV-2026-0012345678"},
          {0, "Rows/Unit", "WWWWW", 8}, {0, "Rows/Status", "Credit", 7.5}, {0, "Rows/Unit", "WWWWW", 8},
          {0, "Rows/Name", name, 7.5}},
         "Letterhead, page 1: \"Credit\" prints at 7.5 pt, smaller than its column's 8.25 pt\n"
         "Letterhead, page 1: \"WWWWW\" prints at 8 pt, smaller than its column's 8.25 pt"},
        {"a status broken inside its one word",
         {{0, "Head/CoName", "Northwind Distribution and Wholesale"}, {0, "Head/InvNo", "VINV-2026-0012345678"},
          {0, "Rows/Status", "Cre"}, {0, "Rows/Status", "dit"}},
         "Letterhead, page 1: \"Credit\" breaks in the middle of a word: \"Cre\" / \"dit\""},
        {"a text that is not the control's",
         {{0, "Head/CoName", "Northwind"}, {0, "Head/CoName", "Distributors"}, {0, "Head/InvNo", "VINV-2026-0012345678"}},
         "Letterhead, page 1: \"Northwind Distribution and Wholesale\" is cut after \"Northwind\"\n"
         "Letterhead, page 1: \"Northwind Distribution and Wholesale\" prints as \"Distributors\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document d;
        d.pageSize = QSize(11906, 16838);
        for (const Run& r : c.runs) {
            while (d.pages.size() <= r.page)
                d.pages.append(Page{});
            FontSpec font;
            font.pointSize = r.size;
            d.pages[r.page].texts.append(TextRun{QRect(0, 0, 3000, 255), r.text, font, Align::Left, Qt::black,
                                                 QString::fromLatin1(r.control)});
        }
        EXPECT_EQ(fixtures::cutTextFaults(l, d, 30), c.faults);
    }
}

// A ledger's description whose figures are split over two lines, a code broken at its hyphens
// where the sheet had room for it whole, and a description printed narrower than a readable
// width are faults; a column holding several codes in turn, each printed whole, is none.
TEST(LayoutFitTest, FindsNumbersSplitCodesBrokenAndDescriptionsTooNarrow)
{
    Layout l;
    l.name = QStringLiteral("Ledger");
    l.detail.name = QStringLiteral("Rows");
    l.detail.add(Control::field(QStringLiteral("Ref"), {0, 0, 2600, 255}, QStringLiteral("D1"))).widestWhole();
    l.detail.add(Control::field(QStringLiteral("Desc"), {2600, 0, 2500, 255}, QStringLiteral("Desc"))).growing();
    l.detail.add(Control::moneyField(QStringLiteral("Amount"), {5100, 0, 1500, 255}, QStringLiteral("Amount"), Amount));
    const QString desc = QStringLiteral("(Green Tea - (77.0000+0.0000)Crtns @Rs9506172762.24)");
    const QStringList codes{QStringLiteral("INV20260000123456789"), QStringLiteral("CO-KHI-2026-WHOLESALE-099")};
    const fixtures::ColumnValues values{{QStringLiteral("d1"), codes}, {QStringLiteral("desc"), desc}};
    const int readable = readableWidth(FontSpec{});
    ASSERT_LT(readable, 2500);

    struct Run {
        const char* control;
        QString text;
        int width;
    };
    struct Case {
        const char* what;
        QVector<Run> runs;
        QString cut;
        QString broken;
        QString narrow;
    } cases[] = {
        {"each code whole, the description in a readable width",
         {{"Rows/Ref", codes[0], 2600}, {"Rows/Desc", "(Green Tea - (77.0000+0.0000)Crtns", 2500},
          {"Rows/Desc", "@Rs9506172762.24)", 2500}, {"Rows/Ref", codes[1], 2600}, {"Rows/Desc", desc, 2500}},
         {}, {}, {}},
        {"a figure split after its point",
         {{"Rows/Ref", codes[0], 2600}, {"Rows/Desc", "(Green Tea - (77.0000+0.0000)Crtns @Rs9506172762.", 2500},
          {"Rows/Desc", "24)", 2500}},
         "Ledger, page 1: \"(Green Tea - (77.0000+0.0000)Crtns @Rs95\" splits a number: \"Crtns @Rs9506172762.\" / "
         "\"24)\"",
         {}, {}},
        {"a code broken at its hyphens, whole elsewhere",
         {{"Rows/Ref", codes[0], 2600}, {"Rows/Ref", "CO-KHI-2026-", 2600}, {"Rows/Ref", "WHOLESALE-099", 2600}},
         {}, "Ledger, page 1: Rows/Ref breaks a code where the sheet has room for it whole: \"CO-KHI-2026-\"", {}},
        {"a description squeezed to a few letters",
         {{"Rows/Desc", "(Green Tea -", readable - 1}}, "Ledger, page 1: \"(Green Tea - (77.0000+0.0000)Crtns @Rs95\" is "
         "cut after \"(Green Tea -\"",
         {}, QStringLiteral("Ledger, page 1: Rows/Desc prints in %1 pt, narrower than a readable %2 pt")
                 .arg((readable - 1) / 20.0, 0, 'f', 1)
                 .arg(readable / 20.0, 0, 'f', 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document d;
        d.pageSize = QSize(11906, 16838);
        d.pages.append(Page{});
        for (const Run& r : c.runs)
            d.pages[0].texts.append(TextRun{QRect(0, 0, r.width, 255), r.text, FontSpec{}, Align::Left, Qt::black,
                                            QString::fromLatin1(r.control)});
        EXPECT_EQ(fixtures::cutTextFaults(l, d, 30, values), c.cut);
        EXPECT_EQ(fixtures::brokenCodeFaults(l, d, values), c.broken);
        EXPECT_EQ(fixtures::narrowTextFaults(l, d), c.narrow);
    }
}

// A ledger's description of five items beside its figures in a column a few words wide is a
// fault: on a line of its own over the row it would take a fraction of the lines. The same
// description on its own line above its figures, or a short one beside them, is none.
TEST(LayoutFitTest, FindsADescriptionSqueezedBesideItsFigures)
{
    Layout l;
    l.name = QStringLiteral("Ledger");
    l.detail.name = QStringLiteral("Rows");
    l.detail.add(Control::field(QStringLiteral("Desc"), {0, 0, 1400, 255}, QStringLiteral("Desc"))).growing();
    l.detail.add(Control::moneyField(QStringLiteral("Amount"), {7500, 0, 1500, 255}, QStringLiteral("Amount"), Amount));
    const FontSpec font;
    const int gap = int(std::lround(font.pointSize * TwipsPerPoint / 4));
    QString items;
    for (int i = 0; i < 5; ++i)
        items += QStringLiteral("(Short Code Biscuits Assorted Cream Family Pack Chocolate Van - (77.0000+0.0000)Crtns "
                                "@Rs123456789.12 =Rs9506172762.24) ");
    const QStringList inRow = wrapText(items.trimmed(), font, 1400 - gap);
    const QStringList ownLine = wrapText(items.trimmed(), font, 9000 - gap);
    ASSERT_GT(inRow.size(), 2 * (ownLine.size() + 1));
    const int line = lineHeight(font);

    // Each entry: its description's lines, `width` wide from the row's left, the first at
    // `descTop`, and its amount at `amountTop`.
    struct Entry {
        QStringList lines;
        int width;
        int descTop;
        int amountTop;
    };
    const auto laidOut = [&](const QVector<Entry>& entries) {
        Document d;
        d.pageSize = QSize(11906, 16838);
        d.pages.append(Page{});
        for (const Entry& e : entries) {
            for (int i = 0; i < e.lines.size(); ++i)
                d.pages[0].texts.append(TextRun{QRect(0, e.descTop + i * line, e.width, line), e.lines[i], font,
                                                Align::Left, Qt::black, QStringLiteral("Rows/Desc")});
            d.pages[0].texts.append(TextRun{QRect(7500, e.amountTop, 1500, line), QStringLiteral("1,234,567,891.20"), font,
                                            Align::Right, Qt::black, QStringLiteral("Rows/Amount")});
        }
        return d;
    };
    const int tall = int(inRow.size()) * line;
    const int own = int(ownLine.size() + 1) * line;
    const QStringList shortOne{QStringLiteral("Receipt, cheque CHQ-2026-000123"), QStringLiteral("Meezan Bank")};
    struct Case {
        const char* what;
        QVector<Entry> entries;
        QString faults;
    } cases[] = {
        {"two entries squeezed beside their figures",
         {{inRow, 1400, 0, 0}, {inRow, 1400, tall, tall}},
         QStringLiteral("Ledger, page 1: Rows/Desc prints a description beside its figures on %1 lines, %2 on a line of "
                        "its own")
             .arg(inRow.size())
             .arg(ownLine.size())},
        {"each on a line of its own above its figures",
         {{ownLine, 9000, 0, own - line}, {ownLine, 9000, own, 2 * own - line}},
         {}},
        {"a short description beside its figures, then a squeezed one under it",
         {{shortOne, 1400, 0, 0}, {inRow, 1400, 2 * line, 2 * line}},
         QStringLiteral("Ledger, page 1: Rows/Desc prints a description beside its figures on %1 lines, %2 on a line of "
                        "its own")
             .arg(inRow.size())
             .arg(ownLine.size())},
        {"a short description beside its figures", {{shortOne, 1400, 0, 0}, {shortOne, 1400, 2 * line, 2 * line}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fixtures::squeezedTextFaults(l, laidOut(c.entries)), c.faults);
    }
}

// A ledger's rows printed 255 twips apart, their lines 190 (9.5 pt) tall: a row whose
// description grew onto three lines must keep 65 twips (3.25 pt) under its last line before
// the next row, as a one-line row does; a total after it, or one-line rows, are no grown row.
TEST(LayoutFitTest, FindsAGrownRowFollowedCloserThanAOneLineRow)
{
    Layout l;
    l.name = QStringLiteral("Ledger");
    l.detail.name = QStringLiteral("Rows");
    l.detail.height = 255;
    l.detail.add(Control::field(QStringLiteral("Date"), {0, 0, 780, 255}, QStringLiteral("date")));
    l.detail.add(Control::field(QStringLiteral("Desc"), {800, 0, 3000, 255}, QStringLiteral("desc"))).growing();
    const FontSpec font;
    const int line = lineHeight(font);
    ASSERT_EQ(line, 190);
    // A row's lines, its date on the first: its band, its top and how many lines its
    // description takes; the next row, or a total, at `nextTop`.
    const auto laidOut = [&](int descLines, int nextTop, bool nextIsTotal) {
        Document d;
        d.pageSize = QSize(11906, 16838);
        d.pages.append(Page{});
        QVector<TextRun>& texts = d.pages[0].texts;
        texts.append(TextRun{QRect(0, 0, 780, line), QStringLiteral("01-07-26"), font, Align::Left, Qt::black,
                             QStringLiteral("Rows/Date"), 1});
        for (int i = 0; i < descLines; ++i)
            texts.append(TextRun{QRect(800, i * line, 3000, line), QStringLiteral("line %1").arg(i + 1), font,
                                 Align::Left, Qt::black, QStringLiteral("Rows/Desc"), 1});
        texts.append(TextRun{QRect(0, nextTop, 780, line), QStringLiteral("02-07-26"), font, Align::Left, Qt::black,
                             nextIsTotal ? QStringLiteral("Totals/Caption") : QStringLiteral("Rows/Date"), 2});
        return d;
    };
    const struct {
        const char* what;
        int descLines;
        int nextTop;
        bool nextIsTotal;
        QString faults;
    } cases[] = {
        {"grown, the next row as close as its lines", 3, 3 * 190, false,
         "Ledger, page 1: the grown row ending \"line 3\" at (800, 380) is followed by \"02-07-26\" at (0, 570) 0.00 pt "
         "under its last line, where a row of one line is followed 3.25 pt under it"},
        {"grown, the next row a point too close", 3, 3 * 190 + 45, false,
         "Ledger, page 1: the grown row ending \"line 3\" at (800, 380) is followed by \"02-07-26\" at (0, 615) 2.25 pt "
         "under its last line, where a row of one line is followed 3.25 pt under it"},
        {"grown, the next row as after a one-line row", 3, 3 * 190 + 65, false, {}},
        {"grown, then a total close under it", 3, 3 * 190, true, {}},
        {"one line, the next row at the drawn pitch", 1, 255, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fixtures::grownRowFaults(l, laidOut(c.descLines, c.nextTop, c.nextIsTotal)), c.faults);
    }
}

// A section cut over a page break is a fault when a page holds it whole (a line cut from its
// figures); one taller than a page's body has to be cut, and is not.
TEST(LayoutFitTest, FindsASectionCutThoughAPageHoldsIt)
{
    Document d;
    d.pageSize = QSize(8391, 11906);
    d.pages.resize(2);
    d.pages[0].cutAtFoot = CutSection{QStringLiteral("Section1"), 1200, 10906};
    EXPECT_EQ(fixtures::fitFaults(QStringLiteral("Notes"), d),
              QStringLiteral("Notes, page 1: section Section1 (1200 twips) is cut over the page break, though a page "
                             "holds 10906 twips of it"));
    d.pages[0].cutAtFoot->height = 10906;
    EXPECT_NE(fixtures::fitFaults(QStringLiteral("Notes"), d), QString());
    d.pages[0].cutAtFoot->height = 10907;
    EXPECT_EQ(fixtures::fitFaults(QStringLiteral("Notes"), d), QString());

    // As the engine lays them out: a line of 150 rows on an A5 page is cut, and passes.
    Layout l;
    l.name = QStringLiteral("Notes");
    l.page.paper = Paper::A5;
    l.detail.name = QStringLiteral("Section1");
    l.detail.height = 300;
    l.detail.add(Control::field(QStringLiteral("Text"), {0, 0, 3000, 255}, QStringLiteral("text"))).growing();
    MemorySource data({"text"});
    data.addRow({QStringLiteral("row\n").repeated(150).trimmed()});
    const Document tall = render(l, &data);
    ASSERT_GE(tall.pageCount(), 2);
    ASSERT_TRUE(tall.pages[0].cutAtFoot.has_value());
    EXPECT_EQ(fixtures::fitFaults(l.name, tall), QString());
}

// A landscape page is printed across: a layout drawn narrower than its printable width is a
// fault until it is stretched across, columns keeping their shares of the width.
TEST(LayoutFitTest, LandscapeLayoutsSpanTheirPage)
{
    Layout l;
    l.name = QStringLiteral("Aging");
    l.page.paper = Paper::A4;
    l.page.orientation = Orientation::Landscape;
    l.page.leftMargin = l.page.rightMargin = 400;
    l.reportWidth = 14400;
    l.reportHeader.height = 300;
    l.reportHeader.add(Control::box(QStringLiteral("Band"), {0, 0, 14400, 285}, sample::LightGrey));
    l.reportHeader.add(Control::label(QStringLiteral("Name"), {0, 0, 3600, 255}, QStringLiteral("Party Name")));
    l.reportHeader.add(Control::label(QStringLiteral("Balance"), {12960, 0, 1440, 255}, QStringLiteral("Balance")))
        .aligned(Align::Right);
    EXPECT_EQ(fixtures::spanFaults(l, render(l, nullptr)),
              QStringLiteral("Aging: the printed width ends at 14800 twips, short of the right margin at 16438"));
    // A centred page number is centred on the sheet whatever its box, so it reaches across;
    // the report does not reach further for it.
    l.pageFooter.height = 300;
    l.pageFooter.add(Control::label(QStringLiteral("PageNo"), {6000, 0, 2400, 255}, QStringLiteral("Page %p of %P")))
        .aligned(Align::Center);
    const Document numbered = render(l, nullptr);
    ASSERT_EQ(numbered.pages[0].texts.last().text, QStringLiteral("Page 1 of 1"));
    EXPECT_GE(numbered.pages[0].texts.last().rect.right(), 16438 - 16038 / 50);
    EXPECT_EQ(fixtures::spanFaults(l, numbered),
              QStringLiteral("Aging: the printed width ends at 14800 twips, short of the right margin at 16438"));

    spanPrintableWidth(l);
    EXPECT_EQ(l.reportWidth, 16038);
    EXPECT_EQ(l.reportHeader.control(u"Band")->rect, QRect(0, 0, 16038, 285));
    EXPECT_EQ(l.reportHeader.control(u"Name")->rect, QRect(0, 0, 4010, 255));
    EXPECT_EQ(l.reportHeader.control(u"Balance")->rect, QRect(14434, 0, 1604, 255));
    EXPECT_EQ(fixtures::spanFaults(l, render(l, nullptr)), QString());

    l.page.orientation = Orientation::Portrait; // a portrait page may leave room at its side
    l.reportHeader.control(u"Band")->rect.setWidth(5000);
    l.reportHeader.control(u"Balance")->rect.moveLeft(3000);
    EXPECT_EQ(fixtures::spanFaults(l, render(l, nullptr)), QString());
}

// Text columns are filled with the widest value the program lets them hold, by column name
// whatever its case: integer codes as the integers they print, references as codes broken
// only at separators, names as long as their boxes take; a column no box limits keeps a name
// of the length asked for, and one named like a code eight digits.
TEST(LayoutFitTest, WidestDataFillsEachColumnWithTheWidestValueItTakes)
{
    Layout l;
    l.name = QStringLiteral("Codes");
    l.detail.height = 300;
    const QString reference = QStringLiteral("INV-2026/00012345-INV");
    struct Case {
        const char* column;
        QString printed;
        bool number;
    } cases[] = {
        {"ItemCode", QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWW"), false},
        {"AccCode", QStringLiteral("99999999"), true},
        {"Level2ID", QStringLiteral("99999"), true},
        {"TypeID", QStringLiteral("999"), true},
        {"DocNo", QStringLiteral("99999999"), true},
        {"DaysPast", QStringLiteral("-14606"), true},
        {"CStatus", QStringLiteral("Credit"), false},
        {"TranRefShort", QStringLiteral("PCP 99999999"), false},
        {"CHQNO", reference.left(20), false},
        {"Unit", QStringLiteral("WWWWW"), false},
        {"PartyName", fixtures::longText(60), false},
        {"BankCode", QStringLiteral("99999999"), false},
    };
    for (const Case& c : cases)
        l.detail.add(Control::field(QString::fromLatin1(c.column), {0, 0, 1000, 255}, QString::fromLatin1(c.column)));
    l.detail.add(Control::field(QStringLiteral("Names"), {0, 0, 1000, 255}, QStringLiteral("AccName")));
    l.detail.add(Control::field(QStringLiteral("Invoice"), {0, 0, 1000, 255}, QStringLiteral("VendorInvNo")));
    const auto data = fixtures::widestData(l, 60);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        const int column = data->columnIndex(QString::fromLatin1(c.column));
        ASSERT_GE(column, 0);
        const Printed printed = printValue(data->value(0, column), ValueKind::Auto, QString());
        EXPECT_EQ(printed.text, c.printed);
        EXPECT_EQ(printed.number, c.number);
    }
    // An account's name box takes 255 characters whatever length is asked for other names;
    // an opening payable's number 250.
    EXPECT_EQ(data->value(0, data->columnIndex(u"AccName")).toString(), fixtures::longText(255));
    const QString invoice = data->value(0, data->columnIndex(u"VendorInvNo")).toString();
    EXPECT_EQ(invoice.size(), 250);
    EXPECT_TRUE(invoice.startsWith(reference)) << invoice.toStdString();
}

// A column's values stand under its heading as the heading is aligned, a unit from its start
// whatever its alignment; headings are the labels of one row over the fields, so that a title
// alone on its row heads nothing. The first case is the bin card's unit as it printed: centred
// in its cell under a centred heading, the widest unit starting 12.5 pt before "Unit", 2 pt
// after the balance's digits.
TEST(LayoutFitTest, FindsValuesThatDoNotStandUnderTheirHeading)
{
    const FontSpec heading{QStringLiteral("Arial"), 9, true, true};
    struct Cell {
        QRect rect;
        Align align;
    };
    struct Case {
        const char* what;
        const char* column;
        const char* format;
        Cell heading, field;
        bool titleRow; // the heading alone on its row
        QString faults;
    } cases[] = {
        {"a unit centred under a centred heading", "Unit", "", {{9114, 0, 960, 285}, Align::Center},
         {{9114, 0, 960, 285}, Align::Center}, false,
         "Card: the values of Unit (\"WWWWW\") start at 503.46 pt, their heading \"Unit\" at 515.95 pt"},
        {"a unit and its heading starting together", "Unit", "", {{9114, 0, 966, 285}, Align::Left},
         {{9114, 0, 966, 285}, Align::Left}, false, {}},
        {"a right-aligned amount ending 0.75 pt past its heading", "Amount", "#,##0.00", {{7200, 0, 1440, 285}, Align::Right},
         {{7200, 0, 1455, 285}, Align::Right}, false, {}},
        {"a right-aligned amount ending 2 pt short of its heading", "Amount", "#,##0.00",
         {{7200, 0, 1440, 285}, Align::Right}, {{7200, 0, 1400, 285}, Align::Right}, false,
         "Card: the values of Amount (\"-9,999,999,999.99\") end at 475.00 pt, their heading \"Amount\" at 477.00 pt"},
        {"an amount centred under a right-aligned heading", "Amount", "#,##0.00", {{7200, 0, 1440, 285}, Align::Right},
         {{7200, 0, 1440, 285}, Align::Center}, false,
         "Card: the values of Amount (\"-9,999,999,999.99\") end at 475.50 pt, their heading \"Amount\" at 477.00 pt"},
        {"a name starting 3 pt after its heading", "Name", "", {{7200, 0, 2000, 285}, Align::Left},
         {{7260, 0, 2000, 285}, Align::Left}, false,
         "Card: the values of Name (\"Wasim Brothers\") start at 408.00 pt, their heading \"Name\" at 405.00 pt"},
        {"a date centred under a centred heading", "Date", "dd-MM-yy", {{7200, 0, 864, 285}, Align::Center},
         {{7200, 0, 864, 285}, Align::Center}, false, {}},
        {"a date off its centred heading's centre", "Date", "dd-MM-yy", {{7200, 0, 864, 285}, Align::Center},
         {{7200, 0, 1000, 285}, Align::Center}, false,
         "Card: the values of Date (\"28-12-26\") centre at 430.00 pt, their heading \"Date\" at 426.60 pt"},
        {"a title alone on its row over a name", "Name", "", {{7200, 0, 2000, 285}, Align::Center},
         {{7260, 0, 2000, 285}, Align::Left}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Layout l;
        l.name = QStringLiteral("Card");
        l.page.leftMargin = l.page.rightMargin = 900;
        l.font = FontSpec{QStringLiteral("Arial"), 9};
        l.pageHeader.name = QStringLiteral("Head");
        l.pageHeader.height = 600;
        // Another column's heading on the row, over a balance ending where the cell begins.
        l.pageHeader.add(Control::label(QStringLiteral("BalanceHead"), {5760, c.titleRow ? 300 : 0, 1440, 285},
                                        QStringLiteral("Balance")))
            .withFont(heading)
            .aligned(Align::Right);
        l.pageHeader.add(Control::label(QStringLiteral("Heading"), c.heading.rect, QString::fromLatin1(c.column)))
            .withFont(heading)
            .aligned(c.heading.align);
        l.detail.name = QStringLiteral("Rows");
        l.detail.add(Control::field(QStringLiteral("Balance"), {5760, 0, 1440, 285}, QStringLiteral("Balance"),
                                    QStringLiteral("0.00")))
            .aligned(Align::Right);
        l.detail.add(Control::field(QStringLiteral("Value"), c.field.rect, QString::fromLatin1(c.column),
                                    QString::fromLatin1(c.format),
                                    QLatin1String(c.column) == QLatin1String("Date") ? ValueKind::Date : ValueKind::Auto))
            .aligned(c.field.align);
        const auto data = fixtures::widestData(l, 60);
        EXPECT_EQ(fixtures::headingAlignFaults(l, render(l, data.get())), c.faults);
    }
}

} // namespace

namespace {

// A code column sized to its codes is drawn for ordinary codes: one drawn as wide as the
// longest code narrows the name beside it on every row, which the check reports; one drawn
// narrow leaves every column where it is drawn while the codes are short.
TEST(LayoutFitTest, FindsACodeColumnDrawnForTheLongestCode)
{
    const auto layoutOf = [](int codeWidth) {
        Layout l;
        l.name = QStringLiteral("Stock");
        l.pageHeader.name = QStringLiteral("Head");
        l.pageHeader.height = 300;
        l.pageHeader.add(Control::label(QStringLiteral("CodeHead"), {0, 0, codeWidth, 255}, QStringLiteral("Item Code")));
        l.pageHeader.add(Control::label(QStringLiteral("NameHead"), {codeWidth, 0, 8000 - codeWidth, 255},
                                        QStringLiteral("Item Name")));
        l.detail.name = QStringLiteral("Rows");
        l.detail.height = 270;
        l.detail.add(Control::field(QStringLiteral("Code"), {0, 0, codeWidth, 255}, QStringLiteral("itemcode")))
            .widestWhole();
        l.detail.add(Control::field(QStringLiteral("Name"), {codeWidth, 0, 8000 - codeWidth, 255},
                                    QStringLiteral("itemname")))
            .growing();
        return l;
    };
    const int longest = oneLineWidth(QString(25, QLatin1Char('W')), FontSpec{});
    EXPECT_EQ(fixtures::shortCodeFaults(layoutOf(1440)), QString());
    EXPECT_EQ(fixtures::shortCodeFaults(layoutOf(longest)),
              QStringLiteral("Stock: Rows/Code is drawn as wide as the longest code, narrowing its neighbour for every row"));
    // Drawn narrow, it still prints the longest code whole beside the name's heading.
    EXPECT_EQ(fixtures::layoutFitFaults(layoutOf(1440)), QString());
}

} // namespace

namespace {

// A register's net total: a sum of a column the detail does not print (its returns signed)
// drawn flush under the amount column, printed in whole units like the column. Left in the
// format it was drawn with, the check names it; marked as the column's total, or drawn under no
// column, it is not.
TEST(LayoutFitTest, FindsANetTotalOutOfItsColumnsFormat)
{
    const struct {
        const char* what;
        int right; // where the net total's box ends; the amount column's ends at 5400
        bool marked;
        QString faults;
    } rows[] = {
        {"flush under the column", 5400, false,
         "Register, page 1: the total Foot/Net \"6,049,382,666.00\" is not in the format \"#,##0;(#,##0)\" of its "
         "column Rows/Amount (\"6,049,382,666\")"},
        {"a point short of it", 5380, false,
         "Register, page 1: the total Foot/Net \"6,049,382,666.00\" is not in the format \"#,##0;(#,##0)\" of its "
         "column Rows/Amount (\"6,049,382,666\")"},
        {"marked as the column's total", 5400, true, ""},
        {"under no column", 4800, false, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Layout l;
        l.name = QStringLiteral("Register");
        l.page.paper = Paper::A4;
        l.detail.name = QStringLiteral("Rows");
        l.detail.height = 270;
        l.detail.add(Control::field(QStringLiteral("Name"), {0, 0, 3400, 255}, QStringLiteral("name")));
        l.detail.add(Control::field(QStringLiteral("Amount"), {3400, 0, 2000, 255}, QStringLiteral("amount"),
                                    QStringLiteral("#,##0;(#,##0)")))
            .aligned(Align::Right);
        l.reportFooter.name = QStringLiteral("Foot");
        l.reportFooter.height = 300;
        Control& net = l.reportFooter.add(
            Control::sum(QStringLiteral("Net"), {row.right - 2000, 0, 2000, 255}, QStringLiteral("signed"), Amount));
        net.aligned(Align::Right);
        if (row.marked)
            net.totalling(QStringLiteral("Amount"));
        MemorySource data({"name", "amount", "signed"});
        data.addRow({QStringLiteral("Tea"), 6049382666.0, 6049382666.0});
        EXPECT_EQ(fixtures::totalFaults(l, render(l, &data)), row.faults);
    }
}

} // namespace

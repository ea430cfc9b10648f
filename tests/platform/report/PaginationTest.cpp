// Laying a report out a page at a time gives the pages of the whole layout, page for page.

#include "SampleLayouts.h"

#include "platform/report/Engine.h"
#include "platform/text/Clock.h"

#include <gtest/gtest.h>

#include <functional>

using namespace report;

namespace {

class PaginationTest : public ::testing::Test {
protected:
    void SetUp() override { text::Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(10, 0))); }
    void TearDown() override { text::Clock::reset(); }
};

// Every item of two pages, field by field: where it stands, what it prints and how.
void expectSamePage(const Page& a, const Page& b)
{
    ASSERT_EQ(a.texts.size(), b.texts.size());
    for (int i = 0; i < a.texts.size(); ++i) {
        const TextRun& x = a.texts[i];
        const TextRun& y = b.texts[i];
        EXPECT_EQ(x.text, y.text);
        EXPECT_EQ(x.rect, y.rect) << qPrintable(x.text);
        EXPECT_EQ(x.font.family, y.font.family);
        EXPECT_EQ(x.font.pointSize, y.font.pointSize) << qPrintable(x.text);
        EXPECT_EQ(x.font.bold, y.font.bold);
        EXPECT_EQ(x.align, y.align);
        EXPECT_EQ(x.control, y.control);
    }
    ASSERT_EQ(a.lines.size(), b.lines.size());
    for (int i = 0; i < a.lines.size(); ++i) {
        EXPECT_EQ(a.lines[i].from, b.lines[i].from);
        EXPECT_EQ(a.lines[i].to, b.lines[i].to);
    }
    ASSERT_EQ(a.boxes.size(), b.boxes.size());
    for (int i = 0; i < a.boxes.size(); ++i) {
        EXPECT_EQ(a.boxes[i].rect, b.boxes[i].rect);
        EXPECT_EQ(a.boxes[i].fill, b.boxes[i].fill);
    }
    EXPECT_EQ(a.images.size(), b.images.size());
}

// Items with their lines as chapters, one bin card per item: a shaded heading, the lines,
// a footer with sums that ends its page for some cases, "Page x of y" under every page.
struct Cards {
    MemorySource items{{"ItemCode", "ItemName", "Closing"}};
};

Cards cards(const QVector<int>& linesPerItem)
{
    Cards c;
    for (int i = 0; i < linesPerItem.size(); ++i) {
        const int row = c.items.addRow({QStringLiteral("I%1").arg(i, 3, 10, QLatin1Char('0')),
                                        QStringLiteral("Item number %1").arg(i + 1), 1000 + i});
        MemorySource& lines = c.items.addChapter(row, QStringLiteral("lines"), {"TranDate", "Party", "QtyIn"});
        for (int n = 0; n < linesPerItem[i]; ++n)
            lines.addRow({QDate(2024, 1 + n % 12, 1 + n % 28).toString(Qt::ISODate),
                          QStringLiteral("Party %1 of item %2").arg(n).arg(i), (n * 7) % 50});
    }
    return c;
}

Layout cardLayout(bool pagePerItem)
{
    Layout l = sample::groupedStatement();
    l.groups.clear();
    Group& item = l.addGroup(QStringLiteral("Section6"), QStringLiteral("Section7"));
    item.chapter = QStringLiteral("LINES");
    item.header.height = 700;
    item.header.add(Control::box(QStringLiteral("Shape1"), {0, 0, 7391, 340}, sample::LightGrey));
    item.header.add(Control::field(QStringLiteral("Text1"), {144, 20, 2000, 300}, QStringLiteral("ItemCode")));
    item.header.add(Control::field(QStringLiteral("Text2"), {2200, 20, 5000, 300}, QStringLiteral("ItemName")));
    item.header.add(Control::label(QStringLiteral("Label1"), {144, 380, 3000, 300}, QStringLiteral("Party")));
    item.footer.height = 400;
    item.footer.add(Control::count(QStringLiteral("Function1"), {1500, 0, 1500, 300}, QStringLiteral("Party")));
    item.footer.add(Control::sum(QStringLiteral("Function2"), {3500, 0, 1500, 300}, QStringLiteral("QtyIn"), QStringLiteral("0")));
    item.footer.add(Control::field(QStringLiteral("Text3"), {5400, 0, 1900, 300}, QStringLiteral("Closing")));
    item.footer.forcePageBreak = pagePerItem ? BreakAfter : NoBreak;
    l.detail.controls.clear();
    l.detail.height = 300;
    l.detail.add(Control::field(QStringLiteral("Text4"), {144, 0, 1300, 300}, QStringLiteral("TranDate"),
                                QStringLiteral("dd-MM-yy"), ValueKind::Date));
    l.detail.add(Control::field(QStringLiteral("Text5"), {1500, 0, 3800, 300}, QStringLiteral("Party")));
    l.detail.add(Control::field(QStringLiteral("Text6"), {5400, 0, 1900, 300}, QStringLiteral("QtyIn")))
        .aligned(Align::Right);
    l.reportFooter.controls.clear();
    l.reportFooter.add(Control::sum(QStringLiteral("Function3"), {3500, 0, 1500, 300}, QStringLiteral("QtyIn"), QStringLiteral("0")));
    return l;
}

struct Case {
    const char* name;
    std::function<Layout()> layout;
    std::function<std::shared_ptr<const DataSource>()> data;
};

TEST_F(PaginationTest, PagesLaidOutOneAtATimeAreTheWholeLayoutsPages)
{
    // The bin cards: one item's lines over several pages, items of a line, an item of none.
    const QVector<int> sizes{45, 1, 0, 12, 30, 2, 60};
    const auto cardData = [sizes] {
        auto c = std::make_shared<Cards>(cards(sizes));
        return std::shared_ptr<const DataSource>(c, &c->items);
    };
    const Case cases[] = {
        {"two levels of key groups, headings moved with what follows",
         [] {
             Layout l = sample::groupedStatement();
             l.setCaption(u"Section3", u"PrintByLbl", QStringLiteral("Printed By: admin"));
             return l;
         },
         [] {
             return std::shared_ptr<const DataSource>(sample::statementData(
                 {{"North", "Alpha", 10}, {"North", "Beta", 8}, {"South", "Gamma", 23}, {"South", "Delta", 6},
                  {"West", "Omega", 17}}));
         }},
        {"cards from chapters running on", [] { return cardLayout(false); }, cardData},
        {"cards from chapters, a page each", [] { return cardLayout(true); }, cardData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Layout layout = c.layout();
        const auto data = c.data();
        const Document whole = render(layout, data.get());
        ASSERT_GE(whole.pageCount(), 4);

        Pagination pages(layout, data.get());
        EXPECT_EQ(pages.pagesLaidOut(), 0);
        ASSERT_TRUE(pages.layOutTo(0));
        // The first page comes before the last is laid out, its count not yet known.
        EXPECT_FALSE(pages.finished());
        EXPECT_LT(pages.pagesLaidOut(), whole.pageCount());
        EXPECT_FALSE(pages.pageCount().has_value());
        const QString firstFooter = QStringLiteral("Page  1  of  %1").arg(whole.pageCount());
        ASSERT_TRUE(whole.pageText(0).contains(firstFooter));
        Document early;
        early.pages = {pages.page(0)};
        EXPECT_EQ(early.pageText(0), QString(whole.pageText(0)).replace(firstFooter, QStringLiteral("Page  1  of  ...")));

        for (int p = 1; p < whole.pageCount(); ++p)
            ASSERT_TRUE(pages.layOutTo(p)) << p;
        EXPECT_FALSE(pages.layOutTo(whole.pageCount()));
        ASSERT_TRUE(pages.finished());
        EXPECT_EQ(pages.pageCount(), whole.pageCount());
        for (int p = 0; p < whole.pageCount(); ++p) {
            SCOPED_TRACE(p);
            expectSamePage(pages.page(p), whole.pages[p]);
        }
        const Document frame = pages.frame();
        EXPECT_EQ(frame.pageSize, whole.pageSize);
        EXPECT_EQ(frame.title, whole.title);
        EXPECT_TRUE(frame.pages.isEmpty());
    }
}

// A page let go is laid out again from where it starts, alone: asked for again it is the
// whole layout's page, and no page before it is laid out for it.
TEST_F(PaginationTest, DroppedPagesAreLaidOutAgainFromWhereEachStarts)
{
    const auto c = std::make_shared<Cards>(cards({40, 40, 40, 40}));
    const Layout layout = cardLayout(false);
    const Document whole = render(layout, &c->items);
    ASSERT_GE(whole.pageCount(), 6);

    Pagination pages(layout, &c->items);
    ASSERT_TRUE(pages.layOutTo(2));
    pages.dropBefore(2);
    EXPECT_EQ(pages.droppedBefore(), 2);
    // Beyond what is complete nothing is dropped: the page being filled stays.
    pages.dropBefore(100);
    EXPECT_EQ(pages.droppedBefore(), pages.pagesLaidOut());
    while (!pages.finished()) {
        pages.layOutFor(7);
        pages.dropBefore(pages.pagesLaidOut() - 1);
    }
    const int last = whole.pageCount() - 1;
    ASSERT_EQ(pages.droppedBefore(), last);
    ASSERT_EQ(pages.pagesMade(), whole.pageCount());
    // Back and forth over pages let go: each costs itself alone, the next one on from it
    // nothing more.
    const int steps[] = {4, 1, 2, 0, 3, last - 1, last};
    const int costs[] = {1, 1, 1, 1, 1, 1, 0};
    for (int i = 0; i < int(std::size(steps)); ++i) {
        SCOPED_TRACE(steps[i]);
        const int made = pages.pagesMade();
        expectSamePage(pages.page(steps[i]), whole.pages[steps[i]]);
        EXPECT_EQ(pages.pagesMade() - made, costs[i]);
    }
    EXPECT_TRUE(pages.page(whole.pageCount()).texts.isEmpty());
}

// A long report keeps no more page starts than its bound: past it, every other start is let
// go. Every page let go is still laid out again as the whole layout's page, from the nearest
// start kept, the pages between it and that start laid out with it and none further back.
TEST_F(PaginationTest, ALongReportKeepsABoundedNumberOfPageStarts)
{
    const auto c = std::make_shared<Cards>(cards({40, 40, 40, 40, 40, 40}));
    const Layout layout = cardLayout(false);
    const Document whole = render(layout, &c->items);
    const int count = whole.pageCount();
    ASSERT_GE(count, 9);
    constexpr int Most = 3;
    Pagination pages(layout, &c->items, Most);
    while (!pages.finished()) {
        pages.layOutFor(3);
        EXPECT_LE(pages.startsKept(), Most);
        pages.dropBefore(pages.pagesLaidOut() - 1);
    }
    ASSERT_EQ(pages.pageCount(), count);
    // Kept are the starts of every `every`th page, `every` doubling from 1 past the bound.
    int every = 1;
    while ((count + every - 1) / every > Most)
        every *= 2;
    for (const int p : {0, count - 2, 1, count / 2, 2}) {
        SCOPED_TRACE(p);
        const int made = pages.pagesMade();
        expectSamePage(pages.page(p), whole.pages[p]);
        EXPECT_GE(pages.pagesMade() - made, 1);
        EXPECT_LE(pages.pagesMade() - made, p % every + 1);
    }
}

TEST_F(PaginationTest, ASliceOfWorkPlacesThatManySections)
{
    const auto c = std::make_shared<Cards>(cards({3}));
    ASSERT_EQ(render(cardLayout(false), &c->items).pageCount(), 1);
    Pagination pages(cardLayout(false), &c->items);
    // The item's heading, its three lines, its footer, then the report's end.
    EXPECT_FALSE(pages.layOutFor(1));
    EXPECT_EQ(pages.pagesLaidOut(), 0);
    EXPECT_FALSE(pages.layOutFor(4));
    EXPECT_TRUE(pages.layOutFor(100));
    EXPECT_EQ(pages.pageCount(), 1);
    expectSamePage(pages.page(0), render(cardLayout(false), &c->items).pages[0]);
}

} // namespace

namespace {

// Rows read whole, counting every value the layout reads of them.
class CountedSource final : public DataSource {
public:
    explicit CountedSource(const MemorySource& rows) : rows_(rows) {}
    int rowCount() const override { return rows_.rowCount(); }
    int columnIndex(QStringView name) const override { return rows_.columnIndex(name); }
    QVariant value(int row, int column) const override
    {
        ++reads;
        return rows_.value(row, column);
    }
    std::shared_ptr<const DataSource> chapter(int row, QStringView name) const override { return rows_.chapter(row, name); }
    mutable qint64 reads = 0;

private:
    const MemorySource& rows_;
};

// A register turned landscape for its long codes, its totals in a frame `totalsHeight` tall
// that the turned page holds or does not.
Layout turningRegister(int totalsHeight)
{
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
    l.reportFooter.add(Control::label(QStringLiteral("Signed"), {0, totalsHeight - 300, 2440, 255}, QStringLiteral("Signed")));
    return l;
}

} // namespace

// A layout turned landscape over rows read whole is laid out on the turned sheet before its
// first page shows, to learn whether its page holds every section; the preview keeps those
// pages rather than laying each out again, reading the rows no more than printing does. Where
// the turned page cannot hold the totals, it prints on the sheet as drawn, as printing does.
TEST_F(PaginationTest, ATurnedReportIsLaidOutOnce)
{
    MemorySource rows({"code", "name"});
    for (int i = 0; i < 400; ++i)
        rows.addRow({QString(25, QLatin1Char('W')), QStringLiteral("Green Tea %1").arg(i)});
    for (const int totalsHeight : {6000, 10000}) {
        SCOPED_TRACE(totalsHeight);
        const CountedSource printed(rows);
        const Document whole = render(turningRegister(totalsHeight), &printed);
        ASSERT_GT(whole.pageCount(), 3);
        EXPECT_EQ(whole.orientation, totalsHeight > 9000 ? Orientation::Portrait : Orientation::Landscape);

        const CountedSource shown(rows);
        Pagination pages(turningRegister(totalsHeight), &shown);
        while (!pages.layOutFor(50)) {
        }
        EXPECT_EQ(shown.reads, printed.reads);
        EXPECT_EQ(pages.frame().orientation, whole.orientation);
        ASSERT_EQ(pages.pageCount(), whole.pageCount());
        for (int p = 0; p < whole.pageCount(); ++p)
            expectSamePage(pages.page(p), whole.pages[p]);
    }
}

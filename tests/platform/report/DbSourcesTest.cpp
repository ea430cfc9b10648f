// Recordsets and shapes from the database as report data.

#include "SampleLayouts.h"

#include "fixtures/NoSharedMemory.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Shape.h"
#include "platform/report/DbSources.h"
#include "platform/report/Engine.h"
#include "platform/report/ShapeSource.h"
#include "platform/text/Clock.h"
#include "platform/text/PrintedWidth.h"

#include <QTemporaryDir>

#include <functional>
#include <limits>
#include <optional>

#include <gtest/gtest.h>

using namespace report;

namespace {

class DbSourcesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        text::Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        ASSERT_TRUE(dir.isValid());
        conn.open(dir.filePath("book.db"), db::Connection::OpenMode::OpenOrCreate);
        conn.executeScript(
            "CREATE TABLE AccLevel1 (TypeID INTEGER PRIMARY KEY, Type TEXT);"
            "CREATE TABLE AccLevel2 (Level2ID INTEGER PRIMARY KEY, TypeID INTEGER, L2AccName TEXT);"
            "CREATE TABLE AccLevel3 (AccCode INTEGER PRIMARY KEY, Level2ID INTEGER, AccName TEXT,"
            " Balance INTEGER);"
            "INSERT INTO AccLevel1 VALUES (110, 'Cash and Bank'), (120, 'Customers');"
            "INSERT INTO AccLevel2 VALUES (11001, 110, 'Banks'), (11002, 110, 'Cash'),"
            " (12001, 120, 'Local Customers');"
            "INSERT INTO AccLevel3 VALUES (11001002, 11001, 'Town Bank', 25000),"
            " (11001001, 11001, 'City Bank', 12345000), (12001001, 12001, 'Ali Traders', -5000000);");
    }
    void TearDown() override { text::Clock::reset(); }

    QTemporaryDir dir;
    db::Connection conn;
};

TEST_F(DbSourcesTest, ShapeLevelsPrintThroughTheirChapters)
{
    db::ShapeQuery accounts("SELECT * FROM AccLevel3 ORDER BY AccCode");
    db::ShapeQuery subTypes("SELECT * FROM AccLevel2 ORDER BY Level2ID");
    subTypes.append("level3", accounts, {{"Level2ID", "Level2ID"}});
    db::ShapeQuery mainTypes("SELECT * FROM AccLevel1 ORDER BY TypeID");
    mainTypes.append("level2", subTypes, {{"TypeID", "TypeID"}});
    const ShapeSource data(db::Shape::open(conn, mainTypes));

    Layout l;
    Group& g1 = l.addGroup("Section6", "Section9");
    g1.chapter = "Level2";
    g1.header.height = 300;
    g1.header.add(Control::field("Text3", {144, 0, 1152, 300}, "typeid"));
    g1.header.add(Control::field("Text1", {1440, 0, 4000, 300}, "type"));
    Group& g2 = l.addGroup("Section8", "Section7");
    g2.chapter = "LEVEL3";
    g2.header.height = 300;
    g2.header.add(Control::field("Text5", {144, 0, 1152, 300}, "level2id"));
    g2.header.add(Control::field("Text4", {1440, 0, 4000, 300}, "l2accname"));
    g2.footer.height = 300;
    g2.footer.add(Control::sum("Function1", {6000, 0, 2000, 300}, "Balance", "#,##0.00;(#,##0.00)", ValueKind::Money));
    l.detail.height = 300;
    l.detail.add(Control::field("Text6", {144, 0, 1152, 300}, "acccode"));
    l.detail.add(Control::field("Text2", {1440, 0, 4000, 300}, "accname"));
    l.detail.add(Control::moneyField("Text7", {6000, 0, 2000, 300}, "balance", "#,##0.00;(#,##0.00)"));

    EXPECT_EQ(render(l, &data).pageText(0), "110 | Cash and Bank\n"
                                            "11001 | Banks\n"
                                            "11001001 | City Bank | 1,234.50\n"
                                            "11001002 | Town Bank | 2.50\n"
                                            "1,237.00\n"
                                            "11002 | Cash\n"
                                            "0.00\n"
                                            "120 | Customers\n"
                                            "12001 | Local Customers\n"
                                            "12001001 | Ali Traders | (500.00)\n"
                                            "(500.00)");
}

TEST_F(DbSourcesTest, RecordsetPrintsItsVisibleRowsWithoutMovingTheOwner)
{
    db::Recordset rs = db::Recordset::open(conn, "SELECT AccCode, AccName, Balance FROM AccLevel3 ORDER BY AccCode");
    rs.setFilter([](const db::Record& r) { return r.value("Balance").toLongLong() > 0; });
    rs.setSort("AccName");
    rs.last();
    const int ownerAt = rs.at();

    Layout l;
    l.detail.height = 300;
    l.detail.add(Control::field("Text2", {0, 0, 4000, 300}, "AccName"));
    l.detail.add(Control::moneyField("Text7", {4000, 0, 2000, 300}, "Balance", "#,##0.00"));
    const RecordsetSource data(rs);
    EXPECT_EQ(render(l, &data).pageText(0), "City Bank | 1,234.50\nTown Bank | 2.50");
    EXPECT_EQ(rs.at(), ownerAt);
}

// A shape level read from a chapter the caller keeps using: the source reads through its own
// cursor, so the caller's chapter stays on its row.
TEST_F(DbSourcesTest, ShapeSourceLeavesTheChapterItWasGivenWhereItStood)
{
    db::ShapeQuery accounts("SELECT * FROM AccLevel3 ORDER BY AccCode");
    db::ShapeQuery subTypes("SELECT * FROM AccLevel2 ORDER BY Level2ID");
    subTypes.append("level3", accounts, {{"Level2ID", "Level2ID"}});
    db::Chapter rows = db::Shape::open(conn, subTypes).parent();
    ASSERT_TRUE(rows.seek(2));

    Layout l;
    Group& g = l.addGroup("Section6", "Section7");
    g.chapter = "level3";
    g.header.height = 300;
    g.header.add(Control::field("Text4", {0, 0, 4000, 300}, "l2accname"));
    l.detail.height = 300;
    l.detail.add(Control::field("Text2", {0, 0, 4000, 300}, "accname"));
    const ShapeSource data(rows);
    EXPECT_EQ(render(l, &data).pageText(0), "Banks\nCity Bank\nTown Bank\nCash\nLocal Customers\nAli Traders");
    EXPECT_EQ(rows.at(), 2);
    EXPECT_EQ(ShapeSource::of(db::Shape::open(conn, subTypes))->rowCount(), 3);
}

// Grouped rows of a query group as its GROUP BY does: a NOCASE column's spellings of one name
// are one group; in a column without affinity, text "5" is not the integer 5, while 5 and
// 5.0 are one value.
TEST_F(DbSourcesTest, FlatGroupsAgreeWithGroupByInTheDatabase)
{
    conn.executeScript("CREATE TABLE Lines (Party TEXT COLLATE NOCASE, Tag, Amount INTEGER);"
                       "INSERT INTO Lines VALUES ('Ali Traders', '5', 10000), ('ALI TRADERS', 5, 20000),"
                       " ('Bilal', 5.0, 40000), ('ali traders', NULL, 80000), ('Bilal', NULL, 160000);");
    struct Case {
        const char* column;
        const char* expected;
    };
    const Case cases[] = {
        {"Party", "Ali Traders | 11.00\nBilal | 20.00"},
        {"Tag", "24.00\n5 | 6.00\n5 | 1.00"}, // nulls, numbers, then text, as SQLite orders them
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.column);
        const QString column = QString::fromLatin1(k.column);
        Layout l;
        Group& g = l.addGroup("Section6", "Section7");
        g.keyColumns = QStringList{column};
        g.footer.height = 300;
        g.footer.add(Control::field("Text1", {0, 0, 3000, 300}, column));
        g.footer.add(Control::sum("Function1", {3000, 0, 2000, 300}, "Amount", "#,##0.00", ValueKind::Money));
        l.detail.height = 0;
        db::Recordset rs = db::Recordset::open(conn, "SELECT * FROM Lines ORDER BY " + column + ", rowid");
        const RecordsetSource data(rs);
        // The sums the database gives per group, in the same order.
        QStringList expected;
        conn.forEachRow("SELECT MIN(" + column + "), SUM(Amount) FROM Lines GROUP BY " + column + " ORDER BY "
                            + column,
                        {}, [&](const std::vector<QVariant>& r) {
                            const QString sum = QString::number(r[1].toLongLong() / 10000.0, 'f', 2);
                            expected << (r[0].isNull() ? sum : r[0].toString() + " | " + sum);
                            return true;
                        });
        const QString printed = render(l, &data).pageText(0);
        EXPECT_EQ(printed, QString::fromLatin1(k.expected));
        EXPECT_EQ(printed, expected.join('\n'));
    }
}

} // namespace

namespace {

// Items and their lines, the lines' codes in other letter cases, one line of an item not
// listed, one item without lines; two items whose codes differ in an accented capital, which
// the book (folding A-Z alone) orders "É1" before "é0". The queries number the items in
// their order and give each line its item's number.
class SteppedSourceTest : public DbSourcesTest {
protected:
    void SetUp() override
    {
        DbSourcesTest::SetUp();
        conn.executeScript(
            "CREATE TABLE Item (Code TEXT PRIMARY KEY COLLATE NOCASE, Name TEXT);"
            "CREATE TABLE Line (Id INTEGER PRIMARY KEY, Code TEXT COLLATE NOCASE, Qty INTEGER);"
            "INSERT INTO Item VALUES ('AB_1', 'Widget'), ('ABX1', 'Other'), ('B2', 'Empty'), ('c3', 'Last'),"
            " ('\u00c91', 'Capital'), ('\u00e90', 'Small');"
            "INSERT INTO Line VALUES (1, 'ab_1', 5), (2, 'C3', 7), (3, 'AB_1', 6), (4, 'ABX1', 1),"
            " (5, 'AA0', 99), (6, 'c3', 8), (7, 'Z9', 50), (8, '\u00e90', 4), (9, '\u00c91', 3);");
    }

    static QString numbered(const QString& where)
    {
        return "SELECT Code, ROW_NUMBER() OVER (ORDER BY Code) AS No FROM Item WHERE " + where;
    }

    std::shared_ptr<SteppedChapterSource> source(const QString& where = "1", const QString& lineOrder = "i.No, Line.Id")
    {
        return std::make_shared<SteppedChapterSource>(
            conn, SteppedChapterSource::Query{"SELECT COUNT(*) FROM Item WHERE " + where, {}},
            SteppedChapterSource::Query{"SELECT i.No, Item.Code, Name FROM Item JOIN (" + numbered(where)
                                            + ") i ON i.Code = Item.Code ORDER BY i.No",
                                        {}},
            "Lines",
            SteppedChapterSource::Query{"SELECT i.No, Line.Code, Id, Qty FROM Line JOIN (" + numbered(where)
                                            + ") i ON i.Code = Line.Code ORDER BY " + lineOrder,
                                        {}},
            "No");
    }

    // Every item and its lines, read from a snapshot of the book taken now; read whole at once
    // where the lines are no more than `wholeUpTo`.
    std::shared_ptr<SteppedChapterSource> fromSnapshot(int wholeUpTo = 0)
    {
        return std::make_shared<SteppedChapterSource>(
            std::make_unique<db::ReadSnapshot>(conn), SteppedChapterSource::Query{"SELECT COUNT(*) FROM Item", {}},
            SteppedChapterSource::Query{"SELECT i.No, Item.Code, Name FROM Item JOIN (" + numbered("1")
                                            + ") i ON i.Code = Item.Code ORDER BY i.No",
                                        {}},
            "lines",
            SteppedChapterSource::Query{"SELECT i.No, Line.Code, Id, Qty FROM Line JOIN (" + numbered("1")
                                            + ") i ON i.Code = Line.Code ORDER BY i.No, Line.Id",
                                        {}},
            "No", wholeUpTo);
    }

    // An item that sorts first and two lines, one of them an item's already listed.
    void saveBeside()
    {
        conn.executeScript("INSERT INTO Item VALUES ('AAA', 'First');"
                           "INSERT INTO Line VALUES (20, 'c3', 1), (21, 'AAA', 1);");
    }

    // None of what saveBeside() saved, asked in an order other than the layout's.
    static void expectTheBookOfItsMaking(const SteppedChapterSource& data)
    {
        EXPECT_EQ(data.rowCount(), 6);
        EXPECT_EQ(ids(data.chapter(3, u"lines")), (QStringList{"2", "6"}));
        EXPECT_EQ(ids(data.chapter(1, u"lines")), (QStringList{"4"}));
        EXPECT_EQ(ids(data.chapter(2, u"lines")), QStringList());
        EXPECT_EQ(data.chapter(2, u"lines")->columnIndex(u"qty"), 3);
        EXPECT_EQ(data.value(5, data.columnIndex(u"name")).toString(), "Small");
        EXPECT_EQ(data.chapter(6, u"lines"), nullptr);
    }

    // A card per item (its name, its lines' ids, their quantity's sum), each line `lineHeight`
    // twips tall.
    static Layout itemCards(int lineHeight)
    {
        Layout l = sample::groupedStatement();
        l.groups.clear();
        Group& item = l.addGroup("Section6", "Section7");
        item.chapter = "lines";
        item.header.height = 300;
        item.header.add(Control::field("Text1", {144, 0, 3000, 300}, "Name"));
        item.footer.height = 300;
        item.footer.add(Control::sum("Function1", {4000, 0, 2000, 300}, "Qty", "0"));
        l.detail.controls.clear();
        l.detail.height = lineHeight;
        l.detail.add(Control::field("Text2", {144, 0, 1000, 300}, "Id"));
        l.reportFooter.controls.clear();
        return l;
    }

    static QStringList ids(const std::shared_ptr<const DataSource>& lines)
    {
        QStringList out;
        for (int r = 0; r < lines->rowCount(); ++r)
            out << lines->value(r, lines->columnIndex(u"id")).toString();
        return out;
    }
};

TEST_F(SteppedSourceTest, EachItemGetsItsOwnLinesInOrderWhicheverWayItIsAsked)
{
    {
        const auto data = source();
        ASSERT_EQ(data->rowCount(), 6);
        EXPECT_TRUE(data->readsInOrder());
        EXPECT_EQ(data->value(3, data->columnIndex(u"NAME")).toString(), "Last");
        EXPECT_EQ(data->value(4, data->columnIndex(u"name")).toString(), "Capital");
        EXPECT_EQ(data->chapter(0, u"other"), nullptr);
        // In order; the line of no listed item (AA0, Z9) belongs to none. Each accented item has
        // its own line, as the book relates them.
        const QList<QStringList> expected{{"1", "3"}, {"4"}, {}, {"2", "6"}, {"9"}, {"8"}};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(ids(data->chapter(i, u"LINES")), expected[i]) << i;
        // The same item again, then back to an earlier one, then on.
        EXPECT_EQ(ids(data->chapter(3, u"lines")), expected[3]);
        EXPECT_EQ(ids(data->chapter(1, u"lines")), expected[1]);
        EXPECT_EQ(ids(data->chapter(5, u"lines")), expected[5]);
        // Skipping items on the way.
        const auto fresh = source();
        EXPECT_EQ(ids(fresh->chapter(3, u"lines")), expected[3]);
        EXPECT_EQ(fresh->chapter(2, u"lines")->columnIndex(u"qty"), 3); // no lines, but its columns
        EXPECT_EQ(fresh->chapter(6, u"lines"), nullptr);
    }
}

// A chapter is read as its lines are asked for: whether a line is there reads up to that line
// alone; its count, or the next chapter, reads it to its end. A line that cannot be read
// (here an overflow in its statement) shows only when the read reaches it.
TEST_F(SteppedSourceTest, AChapterIsReadAsItsLinesAreAskedFor)
{
    const auto failingAt = [&](int id) {
        return std::make_shared<SteppedChapterSource>(
            conn, SteppedChapterSource::Query{"SELECT 2", {}},
            SteppedChapterSource::Query{"SELECT 1 AS No UNION ALL SELECT 2", {}}, "lines",
            // Unsorted (by rowid), so that a line is worked out only when it is stepped to.
            SteppedChapterSource::Query{QString("SELECT 1 AS No, Id, %1 FROM Line WHERE Code = 'AB_1' UNION ALL "
                                                "SELECT 2, Id, %1 FROM Line WHERE Code = 'C3'")
                                            .arg(QString("CASE WHEN Id = %1 THEN abs(-9223372036854775807 - 1) END")
                                                     .arg(id)),
                                        {}},
            "No");
    };
    const QString overflow = "integer overflow";
    // Item 1's lines are 1 and 3, item 2's 2 and 6; line 3 cannot be read.
    {
        const auto data = failingAt(3);
        const auto lines = data->chapter(0, u"lines");
        EXPECT_TRUE(lines->hasRow(0));
        EXPECT_EQ(lines->value(0, lines->columnIndex(u"id")).toString(), "1");
        EXPECT_FALSE(lines->hasRow(-1));
        for (const auto& reach : std::initializer_list<std::function<void()>>{
                 [&] { lines->hasRow(1); }, [&] { lines->rowCount(); }, [&] { data->chapter(1, u"lines"); }}) {
            try {
                reach();
                ADD_FAILURE() << "no error";
            } catch (const db::Error& e) {
                EXPECT_EQ(e.message(), overflow);
            }
        }
    }
    // A chapter left unread is read whole as the next opens, and still answers after.
    {
        const auto data = failingAt(0);
        const auto first = data->chapter(0, u"lines");
        const auto second = data->chapter(1, u"lines");
        EXPECT_EQ(ids(first), (QStringList{"1", "3"}));
        EXPECT_FALSE(first->hasRow(2));
        EXPECT_TRUE(second->hasRow(1));
        EXPECT_EQ(ids(second), (QStringList{"2", "6"}));
    }
}

// The first page of a card longer than a page is laid out from its own lines: a line that
// cannot be read on the third page shows only when the layout comes to it.
TEST_F(SteppedSourceTest, AnItemsFirstPageWaitsOnlyForItsOwnLines)
{
    conn.executeScript("WITH RECURSIVE n(i) AS (SELECT 10 UNION ALL SELECT i + 1 FROM n WHERE i < 60) "
                       "INSERT INTO Line SELECT i, 'AB_1', i FROM n;");
    const Layout l = itemCards(1000);
    const auto data = std::make_shared<SteppedChapterSource>(
        conn, SteppedChapterSource::Query{"SELECT 1", {}}, SteppedChapterSource::Query{"SELECT 1 AS No, 'Widget' AS Name", {}},
        "lines",
        SteppedChapterSource::Query{"SELECT 1 AS No, Id, CASE WHEN Id = 45 THEN abs(-9223372036854775807 - 1) ELSE Qty "
                                    "END AS Qty FROM Line WHERE Code = 'AB_1' ORDER BY Id",
                                    {}},
        "No");
    Pagination pages(l, data.get());
    ASSERT_TRUE(pages.layOutTo(0));
    Document shown;
    shown.pages = {pages.page(0)};
    const QString first = shown.pageText(0);
    EXPECT_TRUE(first.contains("Widget\n1\n3\n10\n11\n")) << qPrintable(first);
    EXPECT_FALSE(first.contains("\n44\n")) << qPrintable(first);
    try {
        pages.layOutTo(10);
        ADD_FAILURE() << "no error";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), "integer overflow");
    }
}

// A line that comes out of its item's order, past the last item or without a number stops the
// print with the reason; it is never passed over.
TEST_F(SteppedSourceTest, ALineOutOfItsItemsOrderIsAnError)
{
    struct Case {
        const char* lineOrder;
        int chapter; // the chapter whose read meets the fault
        const char* reason;
    };
    const Case cases[] = {
        {"Line.Id", 3, "A line of the report's group 1 came after that group was laid out, out of its order, so "
                       "the report cannot be printed."},
        {"i.No DESC", 5, "A line of the report's group 5 came after that group was laid out, out of its order, so "
                         "the report cannot be printed."},
    };
    for (const Case& c : cases) {
        const auto data = source("1", c.lineOrder);
        for (int i = 0; i < c.chapter; ++i)
            data->chapter(i, u"lines");
        try {
            data->chapter(c.chapter, u"lines")->rowCount();
            ADD_FAILURE() << c.lineOrder;
        } catch (const db::Error& e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(c.reason)) << c.lineOrder;
        }
    }
    // Numbered past the last item, or not numbered at all.
    const auto past = std::make_shared<SteppedChapterSource>(
        conn, SteppedChapterSource::Query{"SELECT 1", {}}, SteppedChapterSource::Query{"SELECT 1 AS No", {}}, "lines",
        SteppedChapterSource::Query{"SELECT 1 AS No, 1 AS Id UNION ALL SELECT 2, 2 ORDER BY No", {}}, "No");
    EXPECT_THROW(
        {
            try {
                past->chapter(0, u"lines")->rowCount();
            } catch (const db::Error& e) {
                EXPECT_EQ(e.message(), "A line of the report belongs to group 2, past its last group (1), so the "
                                       "report cannot be printed.");
                throw;
            }
        },
        db::Error);
    const auto unnumbered = std::make_shared<SteppedChapterSource>(
        conn, SteppedChapterSource::Query{"SELECT 1", {}}, SteppedChapterSource::Query{"SELECT 1 AS No", {}}, "lines",
        SteppedChapterSource::Query{"SELECT NULL AS No", {}}, "No");
    EXPECT_THROW(unnumbered->chapter(0, u"lines")->hasRow(0), db::Error);
    // A parent out of its number.
    const auto parents = std::make_shared<SteppedChapterSource>(
        conn, SteppedChapterSource::Query{"SELECT 2", {}},
        SteppedChapterSource::Query{"SELECT 2 AS No UNION ALL SELECT 1 ORDER BY No DESC", {}}, "lines",
        SteppedChapterSource::Query{"SELECT 1 AS No WHERE 0", {}}, "No");
    EXPECT_THROW(parents->value(0, 0), db::Error);
}

// Read from a snapshot of its own, the source shows the book of its making: items and lines
// saved after it, through the connection it was made from, are on none of its chapters, in
// any order they are asked for. Where the book is refused WAL the source reads every row as
// it is made and holds no read: the save goes on at once.
TEST_F(SteppedSourceTest, FromASnapshotItReadsTheBookOfItsMaking)
{
    for (const bool wal : {true, false}) {
        SCOPED_TRACE(wal ? "WAL" : "no WAL");
        std::optional<fixtures::NoSharedMemory> noSharedMemory;
        if (!wal) {
            noSharedMemory.emplace();
            fixtures::NoSharedMemory::reopen(conn);
        }
        ASSERT_EQ(conn.walGranted(), wal);
        conn.execute("PRAGMA busy_timeout = 0");
        const auto data = fromSnapshot();
        EXPECT_EQ(ids(data->chapter(0, u"lines")), (QStringList{"1", "3"}));
        EXPECT_NO_THROW(saveBeside());
        expectTheBookOfItsMaking(*data);
        conn.executeScript("DELETE FROM Line WHERE Id >= 20; DELETE FROM Item WHERE Code = 'AAA';");
    }
}

// Its lines (7 of the listed items) no more than its bound, it reads them whole as it is made;
// more, once let go (a preview's last page laid out). From then on it holds no read of the
// book, and every chapter, asked again in any order, is still the book's of its making.
TEST_F(SteppedSourceTest, ReadWholeWhenFewOrOnceLetGoItHoldsNoReadAndKeepsItsRows)
{
    conn.execute("PRAGMA busy_timeout = 0");
    // A checkpoint that a held read keeps from finishing says so at once.
    const auto holdsRead = [&] { return conn.select("PRAGMA wal_checkpoint(TRUNCATE)").rows.at(0).at(0).toInt() == 1; };
    for (const int bound : {7, 6, 0}) {
        SCOPED_TRACE(bound);
        conn.execute("UPDATE Line SET Qty = Qty WHERE Id = 1"); // something in the WAL for the read to hold
        const auto data = fromSnapshot(bound);
        EXPECT_EQ(holdsRead(), bound < 7);
        EXPECT_EQ(data->readsInOrder(), bound < 7);
        EXPECT_EQ(ids(data->chapter(0, u"lines")), (QStringList{"1", "3"}));
        EXPECT_EQ(ids(data->chapter(1, u"lines")), (QStringList{"4"}));
        data->letGo();
        EXPECT_FALSE(holdsRead());
        EXPECT_EQ(data->readsInOrder(), bound < 7);
        saveBeside();
        expectTheBookOfItsMaking(*data);
        EXPECT_EQ(ids(data->chapter(0, u"lines")), (QStringList{"1", "3"}));
        data->letGo(); // again: nothing more
        EXPECT_EQ(ids(data->chapter(5, u"lines")), (QStringList{"8"}));
        conn.executeScript("DELETE FROM Line WHERE Id >= 20; DELETE FROM Item WHERE Code = 'AAA';");
    }
}

// Let go while the last chapter is open and read only in part (a preview's last page laid out
// from its first line), the source reads the rest of that chapter and keeps it: the handle the
// layout holds and the chapter asked again both give its every line, of the book of the
// source's making.
TEST_F(SteppedSourceTest, LetGoKeepsTheLastChapterOpenAtThatMoment)
{
    conn.execute("INSERT INTO Line VALUES (30, '\u00e90', 9)"); // the last item's second line
    conn.execute("PRAGMA busy_timeout = 0");
    const auto data = fromSnapshot();
    const auto last = data->chapter(5, u"lines");
    ASSERT_TRUE(last);
    ASSERT_TRUE(last->hasRow(0));
    EXPECT_EQ(last->value(0, last->columnIndex(u"id")).toString(), "8");
    data->letGo();
    conn.execute("INSERT INTO Line VALUES (31, '\u00e90', 1)"); // saved after: on no chapter
    EXPECT_EQ(ids(last), (QStringList{"8", "30"}));
    EXPECT_EQ(ids(data->chapter(5, u"lines")), (QStringList{"8", "30"}));
    EXPECT_EQ(ids(data->chapter(4, u"lines")), (QStringList{"9"}));
    EXPECT_EQ(ids(data->chapter(0, u"lines")), (QStringList{"1", "3"}));
}

TEST_F(SteppedSourceTest, PrintsAsTheSameDataReadWholeAsAShape)
{
    Layout l = itemCards(3000); // a few lines a page
    l.detail.add(Control::field("Text3", {4000, 0, 2000, 300}, "Qty"));

    db::ShapeQuery lines("SELECT Code, Id, Qty FROM Line ORDER BY Code, Id");
    db::ShapeQuery items("SELECT Code, Name FROM Item WHERE Code <> 'ABX1' AND Code < 'C9' ORDER BY Code");
    items.append("lines", lines, {{"Code", "Code"}});
    const ShapeSource whole(db::Shape::open(conn, items));
    const Document expected = render(l, &whole);
    ASSERT_GE(expected.pageCount(), 2);
    EXPECT_EQ(render(l, source("Code <> 'ABX1' AND Code < 'C9'").get()).text(), expected.text());
    EXPECT_TRUE(expected.pageText(0).contains("Widget\n1 | 5\n3 | 6\n11\nEmpty\n0\n")) << qPrintable(expected.pageText(0));
    EXPECT_TRUE(expected.pageText(1).contains("Last\n2 | 7\n6 | 8")) << qPrintable(expected.pageText(1));
}

TEST_F(SteppedSourceTest, AFailingStatementThrowsFromTheReadThatNeedsIt)
{
    EXPECT_THROW(SteppedChapterSource(conn, {"SELECT COUNT(*) FROM Item", {}}, {"SELECT 1 AS No FROM Nowhere", {}},
                                      "lines", {"SELECT 1 AS No FROM Line", {}}, "No"),
                 db::Error);
    // The parent's number must be on both sides.
    EXPECT_THROW(SteppedChapterSource(conn, {"SELECT COUNT(*) FROM Item", {}}, {"SELECT Name FROM Item", {}}, "lines",
                                      {"SELECT 1 AS No FROM Line", {}}, "No"),
                 db::Error);
    EXPECT_THROW(SteppedChapterSource(conn, {"SELECT COUNT(*) FROM Item", {}}, {"SELECT 1 AS No FROM Item", {}}, "lines",
                                      {"SELECT Code FROM Line", {}}, "No"),
                 db::Error);
}

} // namespace

// A long print keeps the rows it read packed: every value comes back as the book gave it, of
// the same type, at the edges of each type too; a value of a type the book never gives is
// refused and leaves the rows as they were.
TEST_F(DbSourcesTest, PackedRowsGiveBackEveryValueAsTheBookGaveIt)
{
    const std::vector<QVariant> values{
        QVariant::fromValue<qlonglong>(0),
        QVariant::fromValue<qlonglong>(-1),
        QVariant::fromValue<qlonglong>(std::numeric_limits<qint64>::max()),
        QVariant::fromValue<qlonglong>(std::numeric_limits<qint64>::min()),
        QVariant::fromValue<qlonglong>(123456789012),
        QVariant(-0.125),
        QVariant(1e300),
        QVariant(QString()),
        QVariant(QStringLiteral("Karachi Wholesale — Ç ی 🙂")),
        QVariant(QByteArray("\0\x01\xff", 3)),
        QVariant(),
    };
    QStringList columns;
    for (std::size_t c = 0; c < values.size(); ++c)
        columns << QStringLiteral("C%1").arg(c);
    report::PackedRows rows(columns);
    rows.addRow(values);
    rows.addRow({QVariant(QStringLiteral("short row"))});
    ASSERT_EQ(rows.rowCount(), 2);
    for (std::size_t c = 0; c < values.size(); ++c) {
        SCOPED_TRACE(c);
        const QVariant back = rows.value(0, int(c));
        EXPECT_EQ(back.metaType(), values[c].metaType());
        EXPECT_EQ(back, values[c]);
    }
    EXPECT_EQ(rows.value(1, 0), QVariant(QStringLiteral("short row")));
    EXPECT_FALSE(rows.value(1, 1).isValid());
    EXPECT_EQ(rows.columnIndex(u"c8"), 8);
    EXPECT_FALSE(rows.value(2, 0).isValid());
    EXPECT_FALSE(rows.value(0, int(values.size())).isValid());
    EXPECT_THROW(rows.addRow({QVariant(QDate(2026, 7, 1))}), std::invalid_argument);
    EXPECT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.value(1, 0), QVariant(QStringLiteral("short row")));
}

namespace {

// Flat rows read a step at a time from a snapshot: the lines in their order, counted apart.
class SteppedRowsTest : public SteppedSourceTest {
protected:
    std::shared_ptr<SteppedRows> lines(const QString& count = "SELECT COUNT(*) FROM Line", int wholeUpTo = 0,
                                       const QString& qty = "Qty")
    {
        return std::make_shared<SteppedRows>(std::make_unique<db::ReadSnapshot>(conn), SteppedRows::Query{count, {}},
                                             SteppedRows::Query{"SELECT Id, Code, " + qty + " AS Qty FROM Line ORDER BY Id", {}},
                                             wholeUpTo);
    }
    static QStringList ids(const DataSource& rows)
    {
        QStringList out;
        for (int r = 0; rows.hasRow(r); ++r)
            out << rows.value(r, rows.columnIndex(u"ID")).toString();
        return out;
    }
    bool holdsRead() { return conn.select("PRAGMA wal_checkpoint(TRUNCATE)").rows.at(0).at(0).toInt() == 1; }
};

// A line is read only once the layout comes to it: the rows before a line that cannot be read
// are laid out, and that line stops the print with the reason when it is reached.
TEST_F(SteppedRowsTest, ALineIsReadOnlyWhenItIsReached)
{
    const auto data = lines("SELECT COUNT(*) FROM Line", 0,
                            "CASE WHEN Id = 5 THEN abs(-9223372036854775807 - 1) ELSE Qty END");
    EXPECT_TRUE(data->readsInOrder());
    EXPECT_EQ(data->rowCount(), 9);
    ASSERT_TRUE(data->hasRow(3));
    EXPECT_EQ(data->value(2, data->columnIndex(u"qty")).toLongLong(), 6);
    EXPECT_EQ(data->value(3, data->columnIndex(u"code")).toString(), "ABX1");
    EXPECT_EQ(data->chapter(0, u"lines"), nullptr);
    try {
        data->hasRow(4);
        ADD_FAILURE() << "no error";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), "integer overflow");
    }
}

// Of the book of its making, whatever is saved meanwhile; it holds its read of the book until
// let go (a preview's last page laid out), or not at all where its lines are no more than its
// bound. Once let go it keeps every line, asked again in any order.
TEST_F(SteppedRowsTest, ReadsTheBookOfItsMakingAndLetsItGo)
{
    conn.execute("PRAGMA busy_timeout = 0");
    for (const int bound : {9, 8, 0}) {
        SCOPED_TRACE(bound);
        conn.execute("UPDATE Line SET Qty = Qty WHERE Id = 1"); // something in the WAL for the read to hold
        const auto data = lines("SELECT COUNT(*) FROM Line", bound);
        EXPECT_EQ(holdsRead(), bound < 9);
        // Read whole as it was made, its lines are at hand for the layout to size itself to;
        // else they are laid out as they are read, to the end.
        EXPECT_EQ(data->readsInOrder(), bound < 9);
        ASSERT_TRUE(data->hasRow(1));
        EXPECT_NO_THROW(conn.executeScript("INSERT INTO Line VALUES (3000, 'AB_1', 1); DELETE FROM Line WHERE Id = 9;"));
        const QStringList all{"1", "2", "3", "4", "5", "6", "7", "8", "9"};
        EXPECT_EQ(ids(*data), all);
        data->letGo();
        EXPECT_FALSE(holdsRead());
        EXPECT_EQ(data->readsInOrder(), bound < 9);
        EXPECT_EQ(data->value(8, 0).toString(), "9");
        EXPECT_EQ(ids(*data), all);
        conn.executeScript("DELETE FROM Line WHERE Id = 3000; INSERT INTO Line VALUES (9, '\u00c91', 3);");
    }
}

// A hook gives each line what it carries on from the lines before it (a running sum), going on
// from the line before, whether the lines are read a step at a time or whole as the source is
// made; a line asked again is not given it again.
TEST_F(SteppedRowsTest, AHookRunsOnFromTheLineBefore)
{
    QStringList expected;
    conn.forEachRow("SELECT 100 + SUM(Qty) OVER (ORDER BY Id) FROM Line ORDER BY Id", {},
                    [&](const std::vector<QVariant>& r) {
                        expected << r[0].toString();
                        return true;
                    });
    ASSERT_EQ(expected.size(), 9);
    for (const int bound : {0, 9}) {
        SCOPED_TRACE(bound);
        auto running = std::make_shared<qint64>(100);
        int calls = 0;
        const SteppedRows data(std::make_unique<db::ReadSnapshot>(conn), {"SELECT COUNT(*) FROM Line", {}},
                               {"SELECT Id, Qty, 0 AS Running FROM Line ORDER BY Id", {}}, bound,
                               [&calls, running](const db::Columns& columns, std::vector<QVariant>& row) {
                                   ++calls;
                                   *running += row[size_t(columns.require(u"Qty"))].toLongLong();
                                   row[size_t(columns.require(u"Running"))] = QVariant::fromValue<qlonglong>(*running);
                               });
        EXPECT_EQ(calls, bound);
        const int at = data.columnIndex(u"running");
        EXPECT_EQ(data.value(3, at).toString(), expected.at(3));
        QStringList read;
        for (int r = 8; r >= 0; --r)
            read.prepend(data.value(r, at).toString());
        EXPECT_EQ(read, expected);
        EXPECT_EQ(calls, 9);
    }
}

// Lines that end before their count, or run past it, stop the print with the reason: none is
// made up or passed over.
TEST_F(SteppedRowsTest, LinesThatDisagreeWithTheirCountAreAnError)
{
    const auto fewer = lines("SELECT 10");
    EXPECT_TRUE(fewer->hasRow(8));
    try {
        fewer->hasRow(9);
        ADD_FAILURE() << "no error";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), "The report's lines ended after 9 of the 10 counted, so it cannot be printed.");
    }
    const auto more = lines("SELECT 8");
    EXPECT_FALSE(more->hasRow(8));
    try {
        more->letGo();
        ADD_FAILURE() << "no error";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), "The report has more lines than the 8 counted, so it cannot be printed.");
    }
}

} // namespace

// What a layout is sized to, told by the database over the snapshot without the rows being
// read: a column's longest texts and its largest and smallest numbers, over the parents or
// the chapters' lines; the largest and smallest sum per parent, per key, or of all. Each
// answer is kept, so that once let go it answers alike; a column the hook works out, or one
// the rows lack, is not told of.
// An answer of the database as text, "none" where it could not tell.
QStringList texts(const std::optional<QVariantList>& values)
{
    if (!values)
        return {"none"};
    QStringList out;
    for (const QVariant& v : *values)
        out << v.toString();
    return out;
}

TEST_F(SteppedSourceTest, TheDatabaseTellsTheWidestValuesAndSumsWithoutTheRowsRead)
{
    const auto data = fromSnapshot();
    ASSERT_TRUE(data->readsInOrder());
    EXPECT_EQ(texts(data->widestValues(u"NAME", 2)), (QStringList{"Capital", "Widget"}));
    EXPECT_EQ(texts(data->widestValues(u"qty", 3)), (QStringList{"8", "1"}));
    // The codes' longest (in any order among those as long); "ab_1" is not "AB_1" in print.
    QStringList codes = texts(data->widestValues(u"code", 3));
    codes.sort();
    EXPECT_EQ(codes, (QStringList{"ABX1", "AB_1", "ab_1"}));
    EXPECT_EQ(texts(data->sumExtremes(u"Qty", true, {})), (QStringList{"15", "1"}));
    EXPECT_EQ(texts(data->sumExtremes(u"Qty", false, {})), (QStringList{"34", "34"}));
    EXPECT_EQ(texts(data->sumExtremes(u"Qty", true, {"Id"})), (QStringList{"8", "1"}));
    EXPECT_EQ(texts(data->widestValues(u"Price", 2)), QStringList{"none"});
    EXPECT_EQ(texts(data->sumExtremes(u"Qty", true, {"Price"})), QStringList{"none"});
    // The rows are still to be read, as the book stood.
    conn.execute("UPDATE Line SET Qty = 1000 WHERE Id = 1");
    EXPECT_EQ(ids(data->chapter(0, u"lines")), (QStringList{"1", "3"}));
    data->letGo();
    EXPECT_EQ(texts(data->sumExtremes(u"Qty", true, {})), (QStringList{"15", "1"}));
    EXPECT_EQ(texts(data->widestValues(u"qty", 3)), (QStringList{"8", "1"}));
    // Every column's numbers are read at the first question; texts not asked for before the
    // read was let go are not told.
    EXPECT_EQ(texts(data->widestValues(u"id", 4)), (QStringList{"9", "1"}));
    EXPECT_EQ(texts(data->widestValues(u"name", 3)), QStringList{"none"});

    auto running = std::make_shared<qint64>(0);
    const SteppedRows lines(std::make_unique<db::ReadSnapshot>(conn), {"SELECT COUNT(*) FROM Line", {}},
                            {"SELECT Id, Code, Qty, 0 AS Running FROM Line ORDER BY Id", {}}, 0,
                            [running](const db::Columns& columns, std::vector<QVariant>& row) {
                                *running += row[size_t(columns.require(u"Qty"))].toLongLong();
                                row[size_t(columns.require(u"Running"))] = QVariant::fromValue<qlonglong>(*running);
                            },
                            {"Running"});
    ASSERT_TRUE(lines.readsInOrder());
    EXPECT_EQ(texts(lines.widestValues(u"Qty", 2)), (QStringList{"1000", "1"}));
    EXPECT_EQ(texts(lines.widestValues(u"running", 2)), QStringList{"none"});
    // By code, as the book compares codes: "ab_1" and "AB_1" are one.
    EXPECT_EQ(texts(lines.sumExtremes(u"Qty", false, {"Code"})), (QStringList{"1006", "1"}));
    EXPECT_EQ(texts(lines.sumExtremes(u"Qty", false, {})), (QStringList{"1178", "1178"}));
    EXPECT_EQ(texts(lines.sumExtremes(u"Qty", true, {})), QStringList{"none"});
}

// The widest texts are picked by their letters, not their length: thirty capital W print wider
// than thirty-five small i, wider than anything else here. The database's estimate of a text's
// width is the program's, letter for letter.
TEST_F(SteppedSourceTest, TheWidestTextsArePickedByTheirLettersNotTheirLength)
{
    const QString wide(30, QLatin1Char('W'));
    const QString narrow(35, QLatin1Char('i'));
    const QStringList others{"Cream Family Pack", "O'Brien & Sons (Pvt.) Ltd.", "abc", ""};
    EXPECT_EQ(report::widestTextsOf(QStringList{narrow, wide} + others, 1), QStringList{wide});
    EXPECT_EQ(report::widestTextsOf(QStringList{narrow, wide, wide}, 3), (QStringList{wide, narrow}));
    EXPECT_LT(text::printedWidthEstimate(narrow), text::printedWidthEstimate(wide));
    for (const QString& t : QStringList{wide, narrow} + others)
        EXPECT_EQ(conn.scalar("SELECT " + text::printedWidthEstimateSql("?1"), {t}).toInt(),
                  text::printedWidthEstimate(t))
            << t.toStdString();

    conn.execute("CREATE TABLE Party (Id INTEGER PRIMARY KEY, Name TEXT COLLATE NOCASE)");
    QStringList names{narrow, wide, narrow, narrow.toUpper()};
    for (int i = 0; i < 20; ++i)
        names << QString(31, QLatin1Char('l'));
    for (const QString& n : names)
        conn.execute("INSERT INTO Party (Name) VALUES (?)", {n});
    const SteppedRows parties(std::make_unique<db::ReadSnapshot>(conn), {"SELECT COUNT(*) FROM Party", {}},
                              {"SELECT Id, Name FROM Party ORDER BY Id", {}});
    ASSERT_TRUE(parties.readsInOrder());
    EXPECT_EQ(texts(parties.widestValues(u"Name", 1)), QStringList{wide});
    // The capital I's are told apart from the small ones, whatever the column's collation.
    QStringList three = texts(parties.widestValues(u"Name", 3));
    three.sort();
    EXPECT_EQ(three, (QStringList{narrow.toUpper(), wide, narrow}));
}

// A source given statements that tell its columns answers from them alone: the columns they
// carry, the sums per parent where they carry the parent's number, nothing of the others, and
// never a read of its own statements (a table the told statements do not name can be gone).
TEST_F(SteppedSourceTest, ColumnsToldByCheaperStatementsAreToldFromThemAlone)
{
    const report::Told told{
        {{"Code"}, {"SELECT 'WWWW' AS Code UNION ALL SELECT 'ab'", {}}},
        {{"No", "Qty"}, {"SELECT 1 AS No, 40 AS Qty UNION ALL SELECT 1, 2 UNION ALL SELECT 2, -7", {}}},
    };
    const SteppedChapterSource data(
        std::make_unique<db::ReadSnapshot>(conn), {"SELECT COUNT(*) FROM Item", {}},
        {"SELECT i.No, Item.Code, Name FROM Item JOIN (" + numbered("1") + ") i ON i.Code = Item.Code ORDER BY i.No", {}},
        "lines",
        {"SELECT i.No, Line.Code, Id, Qty FROM Line JOIN (" + numbered("1") + ") i ON i.Code = Line.Code ORDER BY i.No, Line.Id",
         {}},
        "No", 0, {}, told);
    ASSERT_TRUE(data.readsInOrder());
    EXPECT_EQ(texts(data.widestValues(u"code", 1)), QStringList{"WWWW"});
    EXPECT_EQ(texts(data.widestValues(u"Qty", 3)), (QStringList{"40", "-7"}));
    EXPECT_EQ(texts(data.sumExtremes(u"Qty", true, {})), (QStringList{"42", "-7"}));
    EXPECT_EQ(texts(data.widestValues(u"Name", 3)), QStringList{"none"});
    EXPECT_EQ(texts(data.sumExtremes(u"Id", true, {})), QStringList{"none"});
}

// A long print (rows read a step at a time) is sized to what the database tells of its rows as
// the same rows read whole are: a vendor's 25-character invoice number whole on one line, the
// billions of its figures and of their sums per group and in all at their face, every text where
// the short print has it, page for page.
TEST_F(DbSourcesTest, ALongPrintIsSizedLikeTheSameRowsReadWhole)
{
    conn.executeScript(
        "CREATE TABLE Bill (Id INTEGER PRIMARY KEY, Grp TEXT COLLATE NOCASE, D1 TEXT, Party TEXT, Amount INTEGER);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60) "
        "INSERT INTO Bill SELECT i, CASE WHEN i <= 30 THEN 'North' ELSE 'South' END, "
        " CASE WHEN i = 17 THEN 'VI-2026-WHOLESALE-0000123' ELSE 'VI-' || i END, 'Party ' || i, "
        " CASE WHEN i = 40 THEN -98765432112340000 ELSE i * 1234567890000 END FROM n;");
    Layout l;
    l.name = QStringLiteral("Bills");
    l.reportWidth = 9000;
    Group& g = l.addGroup("Section6", "Section7");
    g.keyColumns = QStringList{"Grp"};
    g.header.height = 300;
    g.header.add(Control::label("CodeHead", {0, 0, 1100, 300}, "Invoice No."));
    g.header.add(Control::label("PartyHead", {1100, 0, 5400, 300}, "Party"));
    g.header.add(Control::label("AmountHead", {6500, 0, 1300, 300}, "Amount")).aligned(Align::Right);
    g.footer.height = 300;
    g.footer.add(Control::sum("GroupSum", {6500, 0, 1300, 300}, "Amount", "#,##0.00;(#,##0.00)", ValueKind::Money))
        .aligned(Align::Right)
        .widestWhole();
    l.detail.height = 255;
    l.detail.add(Control::field("D1", {0, 0, 1100, 255}, "D1")).widestWhole().growing();
    l.detail.add(Control::field("Party", {1100, 0, 5400, 255}, "Party")).growing();
    l.detail.add(Control::moneyField("Amount", {6500, 0, 1300, 255}, "Amount", "#,##0.00;(#,##0.00)"))
        .aligned(Align::Right)
        .widestWhole();
    l.reportFooter.height = 300;
    l.reportFooter.add(Control::sum("Total", {6500, 0, 1300, 300}, "Amount", "#,##0.00;(#,##0.00)", ValueKind::Money))
        .aligned(Align::Right)
        .widestWhole();

    const auto bills = [&](int wholeUpTo) {
        return std::make_shared<SteppedRows>(std::make_unique<db::ReadSnapshot>(conn),
                                             SteppedRows::Query{"SELECT COUNT(*) FROM Bill", {}},
                                             SteppedRows::Query{"SELECT * FROM Bill ORDER BY Grp, Id", {}}, wholeUpTo);
    };
    const auto shortPrint = bills(1000);
    const auto longPrint = bills(0);
    ASSERT_FALSE(shortPrint->readsInOrder());
    ASSERT_TRUE(longPrint->readsInOrder());
    const Document whole = render(l, shortPrint.get());
    Pagination pages(l, longPrint.get());
    ASSERT_TRUE(pages.layOutTo(0));
    // The number whole on one line, in both.
    int numberLines = 0;
    for (const TextRun& run : whole.pages[0].texts)
        numberLines += run.text.startsWith(QLatin1String("VI-2026"));
    EXPECT_EQ(numberLines, 1);
    for (int p = 0; p < whole.pageCount(); ++p) {
        SCOPED_TRACE(p);
        const Page laid = pages.page(p);
        ASSERT_EQ(laid.texts.size(), whole.pages[p].texts.size());
        for (int i = 0; i < laid.texts.size(); ++i) {
            const TextRun& a = whole.pages[p].texts[i];
            const TextRun& b = laid.texts[i];
            EXPECT_EQ(b.text, a.text);
            EXPECT_EQ(b.rect, a.rect) << qPrintable(a.text);
            EXPECT_EQ(b.font.pointSize, a.font.pointSize) << qPrintable(a.text);
        }
    }
    EXPECT_TRUE(pages.page(whole.pageCount()).texts.isEmpty());
    EXPECT_TRUE(pages.finished());
}

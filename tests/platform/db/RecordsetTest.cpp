/*
 * Runs db::Recordset against small Items, Docs and Lines tables reached through the fixture's
 * connection. A recordset holds a snapshot of a query's rows; its cursor, filter and sort decide
 * which row is current and which rows are seen in what order. Edits change the row in memory
 * first: in Immediate mode update() writes them, while in Batch mode they wait for updateBatch(),
 * which writes them as one unit. Tests of writing therefore look at both the recordset and a
 * separate query on the connection. Statements run directly on the connection change the table but
 * not an open snapshot, so their order relative to opening matters.
 */
#include "DbFixture.h"

#include "platform/db/Recordset.h"

#include <QDate>

using db::Recordset;
using db::RowStatus;
using db::WriteMode;
using dbtest::DbFixture;

namespace {

// Seeds four items before each test. They take ItemID 1 to 4 in the order added, and the tests
// rely on both the numbers and the order.
class RecordsetTest : public DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        // The rows differ where the tests need it: A100 and a200 in letter case, a200 by a null
        // brand, B300 by a percent sign, an underscore and null price and quantity, C400 by an
        // apostrophe. Prices are stored as integers with 10000 to the unit, so 125000 reads as
        // 12.50.
        addItem(QStringLiteral("A100"), QStringLiteral("Green Tea"), QStringLiteral("Lipton"), 125000, 2.5);
        addItem(QStringLiteral("a200"), QStringLiteral("Black tea"), QVariant(), 99000, 10);
        addItem(QStringLiteral("B300"), QStringLiteral("Coffee 100% pure"), QStringLiteral("Nes_cafe"), QVariant(), QVariant());
        addItem(QStringLiteral("C400"), QStringLiteral("Baker's biscuits"), QStringLiteral("none"), 5000, 1);
    }

    // Opens the items for editing. The edit target names the table to write and the key that
    // locates a row in it, so the query has to return ItemID.
    Recordset items(WriteMode mode = WriteMode::Immediate)
    {
        return Recordset::open(conn, QStringLiteral("SELECT * FROM Items ORDER BY ItemID"), {},
                               db::EditTarget{QStringLiteral("Items"), {QStringLiteral("ItemID")}}, mode);
    }

    // Lists the visible rows in cursor order, which shows the effect of filter and sort together.
    // It moves the caller's own cursor and leaves it at EOF, so a test must reposition before it
    // reads a current row again.
    static QStringList codes(Recordset& rs)
    {
        QStringList out;
        // first() returns false when no row is visible, so an empty recordset gives an empty list.
        for (bool on = rs.first(); on; on = rs.next())
            out << rs.text("Code");
        return out;
    }
};

TEST_F(RecordsetTest, MovesOverRowsWithBofAndEof)
{
    // The bound 1 leaves out A100, so positions 0, 1 and 2 are a200, B300 and C400.
    Recordset rs = Recordset::open(conn, QStringLiteral("SELECT Code FROM Items WHERE ItemID > ? ORDER BY ItemID"), {1});
    ASSERT_EQ(rs.count(), 3);
    EXPECT_EQ(rs.at(), 0);
    EXPECT_EQ(rs.text("code"), QStringLiteral("a200"));
    // Stepping back from position 0 leaves the cursor before the first row, where reading a value
    // throws. One next() then returns to position 0, not 1.
    EXPECT_FALSE(rs.previous());
    EXPECT_TRUE(rs.isBof());
    EXPECT_FALSE(rs.isEof());
    EXPECT_THROW(rs.value("Code"), db::Error);
    EXPECT_TRUE(rs.next());
    EXPECT_EQ(rs.text("Code"), QStringLiteral("a200"));
    EXPECT_TRUE(rs.last());
    EXPECT_EQ(rs.text("Code"), QStringLiteral("C400"));
    EXPECT_FALSE(rs.next());
    EXPECT_TRUE(rs.isEof());
    // EOF is the position just after the last row, so at() equals the count. A second next() stays
    // there, and one previous() is enough to come back to C400.
    EXPECT_EQ(rs.at(), 3);
    EXPECT_FALSE(rs.next());
    EXPECT_TRUE(rs.previous());
    EXPECT_EQ(rs.text("Code"), QStringLiteral("C400"));
    EXPECT_TRUE(rs.seek(1));
    EXPECT_EQ(rs.text("Code"), QStringLiteral("B300"));
    // A position out of range is not an error: seek returns false and the cursor goes to EOF.
    EXPECT_FALSE(rs.seek(7));
    EXPECT_TRUE(rs.isEof());

    // With no rows the cursor is at BOF and EOF at once. The columns are still known, so a form
    // can lay itself out before there is data.
    Recordset empty = Recordset::open(conn, QStringLiteral("SELECT * FROM Items WHERE 0"));
    EXPECT_EQ(empty.count(), 0);
    EXPECT_TRUE(empty.isBof());
    EXPECT_TRUE(empty.isEof());
    EXPECT_FALSE(empty.first());
    EXPECT_FALSE(empty.last());
    EXPECT_EQ(empty.columns().count(), 9);

    // A recordset that was never opened counts as being at EOF, so a loop over it ends at once,
    // but it has no query to run again.
    Recordset closed;
    EXPECT_FALSE(closed.isOpen());
    EXPECT_TRUE(closed.isEof());
    EXPECT_THROW(closed.requery(), db::Error);
}

TEST_F(RecordsetTest, FieldsAreFoundByNameInAnyCaseAndReadTyped)
{
    // This has to run before items(), because the snapshot would not show a later change to the
    // table.
    conn.execute(QStringLiteral("UPDATE Items SET Added = '2024-02-29', Inactive = 1 WHERE Code = 'A100'"));
    Recordset rs = items();
    ASSERT_TRUE(rs.find("code", QStringLiteral("a100")));
    EXPECT_EQ(rs.text("NAME"), QStringLiteral("Green Tea"));
    EXPECT_EQ(rs.text("nAmE"), rs.text(rs.columnIndex("Name")));
    // The stored 125000 is 12.50, the same amount as 1250 cents.
    EXPECT_EQ(rs.money("price"), text::Money::cents(1250));
    EXPECT_DOUBLE_EQ(rs.real("QTY"), 2.5);
    EXPECT_EQ(rs.integer("qty"), 3); // rounded half away from zero
    EXPECT_EQ(rs.date("added"), QDate(2024, 2, 29));
    EXPECT_TRUE(rs.boolean("inactive"));
    EXPECT_EQ(rs.text("desc"), QString());
    EXPECT_THROW(rs.value("NoSuchColumn"), db::Error);

    // Null reads as nothing.
    ASSERT_TRUE(rs.find("Code", QStringLiteral("B300"), Recordset::FindFrom::First));
    // isNull is what tells a missing value from a real zero or false, since the typed readers
    // below give the same answer for both.
    EXPECT_TRUE(rs.isNull("Price"));
    EXPECT_EQ(rs.money("Price"), text::Money());
    EXPECT_EQ(rs.integer("Qty"), 0);
    EXPECT_EQ(rs.real("Qty"), 0.0);
    EXPECT_FALSE(rs.date("Added").isValid());
    EXPECT_FALSE(rs.boolean("Inactive"));
    EXPECT_EQ(rs.text("Brand"), QStringLiteral("Nes_cafe"));
    // Text in a money column is a fault, not a silent zero.
    rs.setValue("Price", QStringLiteral("12.50"));
    // setValue took the text without complaint; the error comes when the value is read as money.
    EXPECT_THROW(rs.money("Price"), db::Error);
}

TEST_F(RecordsetTest, ContainsFilterMatchesAnyColumnWithoutRegardToCaseAndTakesWildcardsLiterally)
{
    // One search text and the codes it should leave visible, in ItemID order.
    struct Case {
        QString text;
        QStringList expected;
    };
    // Percent sign, underscore and asterisk stand for themselves. "0%" is found in "Coffee 100%
    // pure" and "s_c" in "Nes_cafe", while "*" occurs nowhere and matches nothing. The apostrophe
    // needs no escaping, and an empty text shows every row.
    const Case cases[] = {
        {QStringLiteral("TEA"), {QStringLiteral("A100"), QStringLiteral("a200")}},
        {QStringLiteral("lipTON"), {QStringLiteral("A100")}},
        {QStringLiteral("%"), {QStringLiteral("B300")}},
        {QStringLiteral("0%"), {QStringLiteral("B300")}},
        {QStringLiteral("_"), {QStringLiteral("B300")}},
        {QStringLiteral("s_c"), {QStringLiteral("B300")}},
        {QStringLiteral("'"), {QStringLiteral("C400")}},
        {QStringLiteral("r's b"), {QStringLiteral("C400")}},
        {QStringLiteral("a"), {QStringLiteral("A100"), QStringLiteral("a200"), QStringLiteral("B300"), QStringLiteral("C400")}},
        {QStringLiteral("*"), {}},
        {QStringLiteral(""), {QStringLiteral("A100"), QStringLiteral("a200"), QStringLiteral("B300"), QStringLiteral("C400")}},
    };
    Recordset rs = Recordset::open(conn, QStringLiteral("SELECT * FROM Items ORDER BY ItemID"));
    for (const Case& c : cases) {
        // Each call replaces the filter before it. If filters added up, the apostrophe case, which
        // expects C400, would find nothing after the cases that leave just B300.
        rs.setFilterContains({QStringLiteral("code"), QStringLiteral("Name"), QStringLiteral("BRAND")}, c.text);
        EXPECT_EQ(rs.count(), c.expected.size()) << c.text.toStdString();
        EXPECT_EQ(codes(rs), c.expected) << c.text.toStdString();
    }
    // The filter put the first visible row under the cursor; clearing shows everything again.
    rs.setFilterContains({QStringLiteral("Name")}, QStringLiteral("TEA"));
    EXPECT_TRUE(rs.isFiltered());
    EXPECT_EQ(rs.text("Code"), QStringLiteral("A100"));
    rs.clearFilter();
    EXPECT_FALSE(rs.isFiltered());
    EXPECT_EQ(rs.count(), 4);
    EXPECT_THROW(rs.setFilterContains({QStringLiteral("Nope")}, QStringLiteral("x")), db::Error);
}

TEST_F(RecordsetTest, PredicateFilterAndFind)
{
    Recordset rs = items();
    // 990 cents is stored as 99000, so a200 sits exactly on the limit and is kept. B300 has a null
    // price, which reads as zero and falls below it.
    rs.setFilter([](const db::Record& r) { return r.money("Price") >= text::Money::cents(990); });
    EXPECT_EQ(codes(rs), (QStringList{QStringLiteral("A100"), QStringLiteral("a200")}));
    // A predicate that fails leaves the filter as it was.
    EXPECT_THROW(rs.setFilter([](const db::Record& r) { return r.boolean("Nope"); }), db::Error);
    EXPECT_EQ(rs.count(), 2);

    rs.clearFilter();
    // From the current row on; a miss leaves the cursor at EOF.
    ASSERT_TRUE(rs.seek(2));
    // The search starts at position 2 and does not wrap around, so A100 at position 0 is missed
    // until the search is told to start at the first row.
    EXPECT_FALSE(rs.find("Code", QStringLiteral("A100")));
    EXPECT_TRUE(rs.isEof());
    EXPECT_TRUE(rs.find("Code", QStringLiteral("A100"), Recordset::FindFrom::First));
    EXPECT_EQ(rs.at(), 0);
    EXPECT_TRUE(rs.find("code", QStringLiteral("a100"))); // the current row itself
    EXPECT_EQ(rs.at(), 0);
    // A number typed as text finds an INTEGER column's value, and the other way round.
    EXPECT_TRUE(rs.find("ItemID", QStringLiteral("3")));
    EXPECT_EQ(rs.text("Code"), QStringLiteral("B300"));
    // Money is matched in its stored form: 50 cents equals the 5000 of C400.
    EXPECT_TRUE(rs.find("Price", text::Money::cents(50), Recordset::FindFrom::First));
    EXPECT_EQ(rs.text("Code"), QStringLiteral("C400"));
    // Null matches nothing, not even null.
    EXPECT_FALSE(rs.find("Brand", QVariant(), Recordset::FindFrom::First));

    // Find next: the way a form walks every match.
    QStringList teas;
    // The repeat must start after the current row. The default start includes the current row, so
    // it would find the same match again and the loop would not end.
    for (bool found = rs.find([](const db::Record& r) { return r.text("Name").contains(u"tea", Qt::CaseInsensitive); },
                              Recordset::FindFrom::First);
         found;
         found = rs.find([](const db::Record& r) { return r.text("Name").contains(u"tea", Qt::CaseInsensitive); },
                         Recordset::FindFrom::Next))
        teas << rs.text("Code");
    EXPECT_EQ(teas, (QStringList{QStringLiteral("A100"), QStringLiteral("a200")}));
}

TEST_F(RecordsetTest, SortIsStableWithNullsFirstNumbersNumericallyAndTextWithoutCase)
{
    // Gives C400 a brand that differs from A100's in letter case alone, so that the two tie in a
    // sort by brand.
    conn.execute(QStringLiteral("UPDATE Items SET Brand = 'lipton' WHERE Code = 'C400'"));
    // The new row has the same quantity as a200, so a sort by quantity needs its second key to
    // separate them.
    addItem(QStringLiteral("D500"), QStringLiteral("apple"), QStringLiteral("Lipton"), 99000, 10);
    Recordset rs = Recordset::open(conn, QStringLiteral("SELECT * FROM Items ORDER BY ItemID"));

    rs.setSort(QStringLiteral("Brand"));
    // Null first; "Lipton"/"lipton"/"Lipton" tie and keep the query's order.
    EXPECT_EQ(codes(rs), (QStringList{QStringLiteral("a200"), QStringLiteral("A100"), QStringLiteral("C400"),
                                      QStringLiteral("D500"), QStringLiteral("B300")}));
    // Quantities run 10, 10, 2.5, 1, null. Compared as text, "2.5" would come ahead of "10".
    // Within the tie "apple" precedes "Black tea", and null, which is lowest, goes last when
    // descending.
    rs.setSort({{QStringLiteral("Qty"), Qt::DescendingOrder}, {QStringLiteral("Name"), Qt::AscendingOrder}});
    EXPECT_EQ(codes(rs), (QStringList{QStringLiteral("D500"), QStringLiteral("a200"), QStringLiteral("A100"),
                                      QStringLiteral("C400"), QStringLiteral("B300")}));
    // The order is apple, Baker's, Black tea, Coffee, Green Tea. Were case to count, the small
    // letter of "apple" would put it last.
    rs.setSort(QStringLiteral("name"), Qt::AscendingOrder);
    EXPECT_EQ(codes(rs), (QStringList{QStringLiteral("D500"), QStringLiteral("C400"), QStringLiteral("a200"),
                                      QStringLiteral("B300"), QStringLiteral("A100")}));
    // The current row stays current when the order changes.
    ASSERT_TRUE(rs.find("Code", QStringLiteral("B300"), Recordset::FindFrom::First));
    rs.setSort(QStringLiteral("ItemID"), Qt::DescendingOrder);
    EXPECT_EQ(rs.text("Code"), QStringLiteral("B300"));
    // With ItemID descending from 5, the row with ItemID 3 stands at position 2. The cursor
    // followed the row, not its old position.
    EXPECT_EQ(rs.at(), 2);
    rs.clearSort();
    EXPECT_EQ(codes(rs), (QStringList{QStringLiteral("A100"), QStringLiteral("a200"), QStringLiteral("B300"),
                                      QStringLiteral("C400"), QStringLiteral("D500")}));
    EXPECT_THROW(rs.setSort(QStringLiteral("Nope")), db::Error);
}

// Text in memory compares as the book's NOCASE columns do, pair for pair: A-Z fold and
// nothing else does, and text beyond the first plane orders by code point. Sorting, finding
// and searching a recordset follow it.
TEST_F(RecordsetTest, TextComparesAsTheBooksNocaseColumnsDo)
{
    // The texts cover the risky pairs: ASCII letters in both cases, accented letters in both
    // cases, an underscore, which lies between capitals and small letters, a full-width letter, a
    // character beyond the first plane and an empty text.
    const QStringList texts{QStringLiteral("SOAP01"), QStringLiteral("soap01"), QStringLiteral("\u00c91"),
                            QStringLiteral("\u00e90"), QStringLiteral("\u00e91"), QStringLiteral("_A"),
                            QStringLiteral("Za"), QStringLiteral("\U0001F600"), QStringLiteral("\uFF21"),
                            QStringLiteral("ab"), QStringLiteral("AB_"), QStringLiteral("\u0130"), QStringLiteral("")};
    // Runs through ordered pairs, including each text with itself, so both directions of a
    // comparison are checked.
    for (const QString& a : texts)
        for (const QString& b : texts) {
            // Lets the database itself give the expected answer as 0, -1 or 1. The comparison
            // functions have to return exactly these values, not merely the right sign.
            const int book = conn.scalar(QStringLiteral("SELECT CASE WHEN ?1 = ?2 COLLATE NOCASE THEN 0 WHEN ?1 < ?2 "
                                                        "COLLATE NOCASE THEN -1 ELSE 1 END"),
                                         {a, b})
                                 .toInt();
            EXPECT_EQ(db::value::compareText(a, b), book) << a.toStdString() << " " << b.toStdString();
            EXPECT_EQ(db::value::compare(a, b), book) << a.toStdString() << " " << b.toStdString();
            EXPECT_EQ(db::value::sameText(a, b), book == 0);
            // Keys are equal exactly when the texts count as the same, which is what lets a key
            // stand in for the text in a lookup.
            EXPECT_EQ(db::value::textKey(a) == db::value::textKey(b), book == 0);
        }
    EXPECT_TRUE(db::value::startsWithText(QStringLiteral("Soap01"), QStringLiteral("sOAP")));
    EXPECT_FALSE(db::value::startsWithText(QStringLiteral("\u00c91"), QStringLiteral("\u00e9")));
    EXPECT_TRUE(db::value::containsText(QStringLiteral("Bar SOAP"), QStringLiteral("soap")));
    // The text starts with a capital accented letter and the search with the small one. These do
    // not fold together, so there is no match.
    EXPECT_FALSE(db::value::containsText(QStringLiteral("\u00c9t\u00e9"), QStringLiteral("\u00e9t")));

    // The two codes are chosen so that folding would show. U+00C9 is below U+00E9, so the capital
    // code sorts first although its digit is 1; if the letters folded, the code ending in 0 would
    // lead.
    addItem(QStringLiteral("\u00e90"), QStringLiteral("small"), QString(), 1, 1);
    addItem(QStringLiteral("\u00c91"), QStringLiteral("capital"), QString(), 1, 1);
    Recordset rs = Recordset::open(conn, QStringLiteral("SELECT * FROM Items ORDER BY ItemID"));
    rs.setSort(QStringLiteral("Code"));
    // ItemID as second key gives ties the order that a stable sort keeps from the first query.
    Recordset byBook = Recordset::open(conn, QStringLiteral("SELECT * FROM Items ORDER BY Code, ItemID"));
    EXPECT_EQ(codes(rs), codes(byBook));
    // The code ending in 1 exists with the capital letter only, so the small one must not find it.
    EXPECT_FALSE(rs.find("Code", QStringLiteral("\u00e91"), Recordset::FindFrom::First));
    ASSERT_TRUE(rs.find("Code", QStringLiteral("\u00c91"), Recordset::FindFrom::First));
    EXPECT_EQ(rs.text("Name"), QStringLiteral("capital"));
    rs.setFilterContains({QStringLiteral("Code")}, QStringLiteral("\u00c9"));
    EXPECT_EQ(codes(rs), QStringList{QStringLiteral("\u00c91")});
}

TEST_F(RecordsetTest, ImmediateAddReadsBackTheKeyAndDefaults)
{
    Recordset rs = items();
    rs.addNew();
    EXPECT_EQ(rs.status(), RowStatus::New);
    rs.setValue("Code", QStringLiteral("E600"));
    rs.setValue("name", QStringLiteral("Sugar"));
    rs.setValue("Price", text::Money::cents(4550));
    rs.setValue("Added", QDate(2024, 7, 1));
    rs.update();
    EXPECT_EQ(rs.status(), RowStatus::Unchanged);
    // The seeded rows hold 1 to 4, so the database hands out 5. The row receives it from update(),
    // as the test never sets ItemID.
    EXPECT_EQ(rs.integer("ItemID"), 5);
    EXPECT_EQ(rs.integer("Inactive"), 0); // the column's default, read back
    EXPECT_FALSE(rs.hasPendingChanges());
    // Reads the table itself to see what was written: 4550 cents arrive as 455000 and the date as
    // ISO text.
    const db::ResultSet stored = conn.select(QStringLiteral("SELECT Code, Name, Price, Added FROM Items WHERE ItemID = 5"));
    ASSERT_EQ(stored.rows.size(), 1u);
    EXPECT_EQ(stored.rows[0][0].toString(), QStringLiteral("E600"));
    EXPECT_EQ(stored.rows[0][2].toLongLong(), 455000);
    EXPECT_EQ(stored.rows[0][3].toString(), QStringLiteral("2024-07-01"));

    // A failed insert leaves the row new, so that the form can correct it.
    rs.addNew();
    rs.setValue("Code", QStringLiteral("F700"));
    // The error is caught by hand because its message is checked as well as its type. FAIL() is
    // reached only if update() does not throw.
    try {
        rs.update();
        FAIL() << "no error";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("NOT NULL constraint failed: Items.Name"));
    }
    EXPECT_EQ(rs.status(), RowStatus::New);
    rs.setValue("Name", QStringLiteral("Salt"));
    rs.update();
    // Four seeded rows, E600 and F700 make six, so the failed attempt left no row behind.
    EXPECT_EQ(count(QStringLiteral("Items")), 6);
}

TEST_F(RecordsetTest, ImmediateUpdateWritesOnlyChangedColumnsLocatedByKey)
{
    Recordset rs = items();
    ASSERT_TRUE(rs.find("Code", QStringLiteral("A200")));
    // Someone else changes another column of the same row after the snapshot was taken.
    conn.execute(QStringLiteral("UPDATE Items SET Brand = 'Tapal' WHERE Code = 'a200'"));
    // The snapshot still has a null brand here while the table has 'Tapal'. Writing back the whole
    // row would wipe out the other change; writing just Name leaves it alone.
    rs.setValue("Name", QStringLiteral("Black Tea Strong"));
    rs.setValue("Qty", 10); // same value: no change
    EXPECT_EQ(rs.status(), RowStatus::Modified);
    rs.update();
    EXPECT_EQ(rs.status(), RowStatus::Unchanged);
    const db::ResultSet stored = conn.select(QStringLiteral("SELECT Name, Brand, Qty FROM Items WHERE Code = 'a200'"));
    EXPECT_EQ(stored.rows[0][0].toString(), QStringLiteral("Black Tea Strong"));
    EXPECT_EQ(stored.rows[0][1].toString(), QStringLiteral("Tapal"));
    EXPECT_EQ(stored.rows[0][2].toDouble(), 10.0);
    // The row written is read back: it shows what the table holds now (what its triggers or
    // another writer put in the columns not written).
    EXPECT_EQ(rs.text("Brand"), QStringLiteral("Tapal"));

    // A row that is no longer there is reported, not silently lost.
    conn.execute(QStringLiteral("DELETE FROM Items WHERE Code = 'a200'"));
    rs.setValue("Name", QStringLiteral("Gone"));
    // The key no longer locates a row in the table, and update() turns that into an error.
    EXPECT_THROW(rs.update(), db::Error);
    rs.cancelUpdate();
    // The row goes back to the values of the last successful update, not to the "Black tea" it was
    // first opened with.
    EXPECT_EQ(rs.text("Name"), QStringLiteral("Black Tea Strong"));
    EXPECT_EQ(rs.status(), RowStatus::Unchanged);
}

TEST_F(RecordsetTest, ImmediateRemoveDeletesAndStandsOnTheNextRow)
{
    Recordset rs = items();
    ASSERT_TRUE(rs.seek(1));
    rs.remove();
    // B300 moves up into position 1, which a200 held, so the cursor has a row again without a call
    // to next().
    EXPECT_EQ(rs.text("Code"), QStringLiteral("B300"));
    EXPECT_EQ(rs.count(), 3);
    EXPECT_EQ(count(QStringLiteral("Items")), 3);
    ASSERT_TRUE(rs.last());
    // Nothing follows C400, so the cursor ends at EOF rather than falling back to the row before.
    rs.remove();
    EXPECT_TRUE(rs.isEof());
    EXPECT_EQ(codes(rs), (QStringList{QStringLiteral("A100"), QStringLiteral("B300")}));

    // Opened without an edit target, the recordset has no table to write to, and so it refuses to
    // add or remove rows.
    Recordset readOnly = Recordset::open(conn, QStringLiteral("SELECT * FROM Items"));
    EXPECT_THROW(readOnly.remove(), db::Error);
    EXPECT_THROW(readOnly.addNew(), db::Error);
    // A read-only snapshot still takes values in memory (a running balance, say).
    readOnly.setValue("Qty", 7.5);
    EXPECT_EQ(readOnly.real("Qty"), 7.5);
    EXPECT_FALSE(readOnly.hasPendingChanges());
}

TEST_F(RecordsetTest, EditableOpenChecksTableAndKey)
{
    // Both mistakes are reported on opening, before anybody has typed a change: first a table that
    // does not exist, then a query that leaves out the key column and so could not locate its
    // rows.
    EXPECT_THROW(Recordset::open(conn, QStringLiteral("SELECT * FROM Items"), {},
                                 db::EditTarget{QStringLiteral("NoTable"), {QStringLiteral("ItemID")}}),
                 db::Error);
    EXPECT_THROW(Recordset::open(conn, QStringLiteral("SELECT Code FROM Items"), {},
                                 db::EditTarget{QStringLiteral("Items"), {QStringLiteral("ItemID")}}),
                 db::Error);
}

TEST_F(RecordsetTest, BatchWritesEveryChangeInOneGo)
{
    // The document has to exist first, because a line must name an existing one through its
    // TranNo.
    conn.execute(QStringLiteral("INSERT INTO Docs (TranNo, DocNo) VALUES (1, 1)"));
    conn.execute(QStringLiteral("INSERT INTO Lines (TranNo, Serial, ItemCode, Amount) VALUES (1, 1, 'A100', 10000), "
                                "(1, 2, 'a200', 20000), (1, 3, 'B300', 30000)"));
    Recordset lines = Recordset::open(conn, QStringLiteral("SELECT * FROM Lines WHERE TranNo = ? ORDER BY Serial"), {1},
                                      db::EditTarget{QStringLiteral("Lines"), {QStringLiteral("FlowID")}},
                                      WriteMode::Batch);
    // Pad with blank rows as an entry grid does; they never reach the database.
    for (int i = 0; i < 3; ++i) {
        lines.addNew();
        // Padding rows already carry the document number, so a blank row is recognised by its null
        // ItemCode and not by being empty throughout.
        lines.setValue("TranNo", 1);
    }
    // Positions 0 to 2 are the saved lines and 3 to 5 the padding, so this fills in the first
    // blank row.
    ASSERT_TRUE(lines.seek(3));
    lines.setValue("ItemCode", QStringLiteral("C400"));
    lines.setValue("Amount", text::Money::cents(125));
    ASSERT_TRUE(lines.seek(1));
    lines.setValue("Amount", text::Money::units(5));
    // The removal comes after the other edits, because it moves the later rows up by one and the
    // positions used above would no longer fit.
    ASSERT_TRUE(lines.seek(0));
    lines.remove(); // a saved line deleted in the grid
    EXPECT_EQ(count(QStringLiteral("Lines")), 3); // nothing written yet

    // The save's walk: drop blank rows, number the others.
    int serial = 0;
    // The loop header has no step because the two branches move on differently. The rows met are
    // a200, B300, C400 and two blanks; the first three get serials 1, 2 and 3 and the blanks go.
    for (bool on = lines.first(); on;) {
        if (lines.isNull("ItemCode")) {
            lines.remove();
            // remove() already stands on the following row, so calling next() here would skip one.
            // hasRow() turns false once the last row is gone.
            on = lines.hasRow();
        } else {
            lines.setValue("Serial", ++serial);
            on = lines.next();
        }
    }
    EXPECT_EQ(lines.count(), 3);
    lines.updateBatch();
    EXPECT_FALSE(lines.hasPendingChanges());

    const db::ResultSet stored =
        conn.select(QStringLiteral("SELECT FlowID, Serial, ItemCode, Amount FROM Lines ORDER BY Serial"));
    // Three saved lines, less the one deleted, plus the one filled in. The dropped padding rows
    // were new, so there was nothing to delete for them.
    ASSERT_EQ(stored.rows.size(), 3u);
    EXPECT_EQ(stored.rows[0][2].toString(), QStringLiteral("a200"));
    EXPECT_EQ(stored.rows[0][3].toLongLong(), 50000);
    EXPECT_EQ(stored.rows[1][2].toString(), QStringLiteral("B300"));
    EXPECT_EQ(stored.rows[2][2].toString(), QStringLiteral("C400"));
    EXPECT_EQ(stored.rows[2][3].toLongLong(), 12500);
    // The new line got its key back.
    ASSERT_TRUE(lines.last());
    // The row in memory must carry the key the table assigned, or a later edit could not locate
    // it.
    EXPECT_EQ(lines.integer("FlowID"), stored.rows[2][0].toLongLong());
    EXPECT_EQ(lines.status(), RowStatus::Unchanged);
}

TEST_F(RecordsetTest, FailingBatchWritesNothingAndKeepsThePendingChanges)
{
    conn.execute(QStringLiteral("INSERT INTO Docs (TranNo, DocNo) VALUES (1, 1)"));
    conn.execute(QStringLiteral("INSERT INTO Lines (TranNo, Serial, ItemCode) VALUES (1, 1, 'A100')"));
    Recordset lines = Recordset::open(conn, QStringLiteral("SELECT * FROM Lines ORDER BY FlowID"), {},
                                      db::EditTarget{QStringLiteral("Lines"), {QStringLiteral("FlowID")}},
                                      WriteMode::Batch);
    // A freshly opened recordset stands on its first row, so this changes the saved line.
    lines.setValue("Amount", text::Money::units(1)); // an update
    const QVariant tranNos[] = {1, 1, 99}; // the third new line names a document that does not exist
    // The first two rows are valid and the third is not, so work that would succeed by itself is
    // part of the batch that has to be undone.
    for (const QVariant& tranNo : tranNos) {
        lines.addNew();
        lines.setValue("TranNo", tranNo);
        lines.setValue("ItemCode", QStringLiteral("B300"));
    }
    try {
        lines.updateBatch();
        FAIL() << "no error";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("FOREIGN KEY constraint failed"));
    }
    EXPECT_EQ(count(QStringLiteral("Lines")), 1);
    // The update of the saved line was undone along with the inserts, so the amount is still 0.
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT Amount FROM Lines")).toLongLong(), 0);
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_TRUE(lines.hasPendingChanges());
    ASSERT_TRUE(lines.last());
    // The failing row is still new and has no key, so it can be corrected and sent again.
    EXPECT_EQ(lines.status(), RowStatus::New);
    EXPECT_TRUE(lines.isNull("FlowID"));

    // Corrected, the same batch goes through.
    lines.setValue("TranNo", 1);
    lines.updateBatch();
    EXPECT_EQ(count(QStringLiteral("Lines")), 4);
    // The one unit set before the failure is 10000 in the table, so the pending update was kept
    // and written by the second attempt.
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT SUM(Amount) FROM Lines")).toLongLong(), 10000);
}

TEST_F(RecordsetTest, NotNullFailureHalfwayRollsBackTheWholeBatch)
{
    Recordset rs = items(WriteMode::Batch);
    // Sets up three changes of different kinds: A100 renamed, a200 deleted, and C400 given a null
    // name that the table rejects.
    ASSERT_TRUE(rs.first());
    rs.setValue("Name", QStringLiteral("Renamed"));
    ASSERT_TRUE(rs.next());
    rs.remove();
    ASSERT_TRUE(rs.find("Code", QStringLiteral("C400")));
    rs.setValue("Name", QVariant()); // third change: violates NOT NULL
    try {
        rs.updateBatch();
        FAIL() << "no error";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("NOT NULL constraint failed: Items.Name"));
    }
    // Four items show that the delete was undone, and the old name below shows the same for the
    // rename.
    EXPECT_EQ(count(QStringLiteral("Items")), 4);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT Name FROM Items WHERE Code = 'A100'")).toString(),
              QStringLiteral("Green Tea"));

    // Inside an outer transaction the batch is a savepoint: its failure keeps the outer work.
    db::Transaction outer(conn);
    conn.execute(QStringLiteral("INSERT INTO Docs (DocNo) VALUES (7)"));
    // The null name is still pending, so the batch fails again, this time with a transaction
    // already open around it.
    EXPECT_THROW(rs.updateBatch(), db::Error);
    outer.commit();
    // Had the batch rolled back the whole transaction, the document inserted before it would be
    // missing.
    EXPECT_EQ(count(QStringLiteral("Docs")), 1);
    EXPECT_EQ(count(QStringLiteral("Items")), 4);
}

TEST_F(RecordsetTest, CancelBatchAndRequeryDropPendingChanges)
{
    Recordset rs = items(WriteMode::Batch);
    ASSERT_TRUE(rs.first());
    rs.setValue("Name", QStringLiteral("Changed"));
    ASSERT_TRUE(rs.next());
    rs.remove();
    rs.addNew();
    rs.setValue("Code", QStringLiteral("Z999"));
    // One row removed and one added leave the count at four, so the list of codes after
    // cancelBatch() is the real check: a200 is back and Z999 is gone.
    EXPECT_EQ(rs.count(), 4);
    rs.cancelBatch();
    EXPECT_FALSE(rs.hasPendingChanges());
    EXPECT_EQ(codes(rs), (QStringList{QStringLiteral("A100"), QStringLiteral("a200"), QStringLiteral("B300"),
                                      QStringLiteral("C400")}));
    ASSERT_TRUE(rs.first());
    EXPECT_EQ(rs.text("Name"), QStringLiteral("Green Tea"));

    rs.setValue("Name", QStringLiteral("Changed"));
    rs.setFilterContains({QStringLiteral("Name")}, QStringLiteral("Changed"));
    rs.setSort(QStringLiteral("Code"), Qt::DescendingOrder);
    // The snapshot does not show this change, so seeing 'Fresh' later proves that the rows were
    // read again.
    conn.execute(QStringLiteral("UPDATE Items SET Brand = 'Fresh' WHERE Code = 'A100'"));
    rs.requery();
    EXPECT_FALSE(rs.hasPendingChanges());
    EXPECT_FALSE(rs.isFiltered());
    EXPECT_EQ(rs.count(), 4);
    // A100 at position 0 shows that the sort was dropped too, since by descending code it would
    // stand last.
    EXPECT_EQ(rs.at(), 0);
    EXPECT_EQ(rs.text("Name"), QStringLiteral("Green Tea"));
    EXPECT_EQ(rs.text("Brand"), QStringLiteral("Fresh"));
    EXPECT_EQ(count(QStringLiteral("Items")), 4);

    // A new query text keeps the table and key: the recordset stays editable.
    rs.requery(QStringLiteral("SELECT * FROM Items WHERE Code = ?"), {QStringLiteral("c400")});
    ASSERT_EQ(rs.count(), 1);
    rs.setValue("Qty", 3);
    rs.updateBatch();
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT Qty FROM Items WHERE Code = 'C400'")).toDouble(), 3.0);
}

TEST_F(RecordsetTest, CloneMovesOnItsOwnOverTheSameRows)
{
    Recordset rs = items(WriteMode::Batch);
    ASSERT_TRUE(rs.seek(2));
    Recordset copy = rs.clone();
    // A clone starts on the first row, whatever the position of the cursor it was taken from.
    EXPECT_EQ(copy.at(), 0);
    EXPECT_EQ(rs.at(), 2);
    // Walking the copy to the end leaves the original where it was.
    double total = 0;
    for (bool on = copy.first(); on; on = copy.next())
        total += copy.real("Qty");
    // 2.5, 10 and 1 add up to 13.5; the null quantity of B300 reads as zero.
    EXPECT_DOUBLE_EQ(total, 13.5);
    EXPECT_TRUE(copy.isEof());
    EXPECT_EQ(rs.text("Code"), QStringLiteral("B300"));

    // Values, new rows and removals made through one are seen by the other.
    rs.setValue("Qty", 4);
    rs.addNew();
    rs.setValue("Code", QStringLiteral("E600"));
    rs.setValue("Qty", 1);
    // Repositions to A100, because addNew() had made the new row current.
    ASSERT_TRUE(rs.first());
    rs.remove();
    EXPECT_EQ(copy.count(), 4);
    total = 0;
    for (bool on = copy.first(); on; on = copy.next())
        total += copy.real("Qty");
    // Without A100 the quantities are 10 for a200, 4 for B300, 1 for C400 and 1 for E600, which
    // makes 16.
    EXPECT_DOUBLE_EQ(total, 16.0);
    // A bookmark from one cursor moves the other to the same row.
    ASSERT_TRUE(copy.find("Code", QStringLiteral("C400"), Recordset::FindFrom::First));
    // A bookmark names a row and not a position, so it can be passed between cursors over the same
    // rows.
    EXPECT_TRUE(rs.moveTo(copy.bookmark()));
    EXPECT_EQ(rs.text("Code"), QStringLiteral("C400"));
    // The copy's filter is its own.
    copy.setFilterContains({QStringLiteral("Code")}, QStringLiteral("e6"));
    EXPECT_EQ(copy.count(), 1);
    EXPECT_EQ(rs.count(), 4);
    EXPECT_EQ(rs.text("Code"), QStringLiteral("C400"));
}

// A recordset of rows read a step at a time: the first step's rows, later steps appended
// after the last row, the current row kept and clones (and sorted clones) seeing them; the
// statement run again gives every row. Only read-only recordsets, and whole rows, are taken.
TEST_F(RecordsetTest, RowsReadLaterAreAppendedAfterTheLast)
{
    // Kept without a limit, because this is the text the recordset runs again on requery; the
    // limits are added just for the single steps.
    const QString sql = QStringLiteral("SELECT Code, Qty FROM Items ORDER BY ItemID");
    db::ResultSet first = conn.select(sql + QStringLiteral(" LIMIT 2"));
    Recordset rs = Recordset::fromRows(conn, sql, {}, std::move(first));
    ASSERT_EQ(rs.count(), 2);
    ASSERT_TRUE(rs.seek(1));
    // Both clones are taken before the second step, so they have to pick up rows that arrive
    // later.
    Recordset copy = rs.clone();
    Recordset sorted = rs.clone();
    sorted.setSort(QStringLiteral("Code"), Qt::DescendingOrder);
    rs.appendRows(conn.select(sql + QStringLiteral(" LIMIT 2 OFFSET 2")).rows);
    EXPECT_EQ(rs.text("Code"), QStringLiteral("a200"));
    EXPECT_EQ(codes(copy), (QStringList{"A100", "a200", "B300", "C400"}));
    // A sorted clone puts the late rows where its own order wants them, not at its end.
    EXPECT_EQ(codes(sorted), (QStringList{"C400", "B300", "a200", "A100"}));
    // One value for two columns is not a whole row. The call is refused and the count stays at
    // four.
    EXPECT_THROW(rs.appendRows({{QStringLiteral("D500")}}), db::Error);
    EXPECT_EQ(rs.count(), 4);
    rs.requery();
    // Running the first step's statement again would give two rows; the text without a limit gives
    // four.
    EXPECT_EQ(rs.count(), 4);

    Recordset editable = items();
    EXPECT_THROW(editable.appendRows(conn.select(QStringLiteral("SELECT * FROM Items")).rows), db::Error);
    EXPECT_EQ(editable.count(), 4);
}

TEST_F(RecordsetTest, DeletingADocumentCascadesToItsLines)
{
    conn.execute(QStringLiteral("INSERT INTO Docs (TranNo, DocNo) VALUES (1, 1), (2, 2)"));
    conn.execute(QStringLiteral("INSERT INTO Lines (TranNo, ItemCode) VALUES (1, 'A'), (1, 'B'), (2, 'C')"));
    Recordset docs = Recordset::open(conn, QStringLiteral("SELECT * FROM Docs ORDER BY TranNo"), {},
                                     db::EditTarget{QStringLiteral("Docs"), {QStringLiteral("TranNo")}});
    ASSERT_TRUE(docs.first());
    // The recordset's edit target is Docs alone. The two lines of document 1 have to disappear in
    // the database itself, leaving the line of document 2.
    docs.remove();
    EXPECT_EQ(count(QStringLiteral("Docs")), 1);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT group_concat(ItemCode) FROM Lines")).toString(), QStringLiteral("C"));
}

} // namespace

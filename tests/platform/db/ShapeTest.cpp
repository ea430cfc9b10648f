/*
 * Checks db::Shape, which runs a tree of related queries and gives each parent row a chapter of
 * its matching child rows. A ShapeQuery describes the tree, Shape::open runs it, and the tests
 * then walk from the parent chapter down through chapter(). Each chapter is a cursor with its own
 * position, independent of the cursor it came from.
 */
#include "DbFixture.h"

#include "platform/db/Shape.h"

#include <sqlite3.h>

using dbtest::DbFixture;

namespace {

class ShapeTest : public DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        // The data includes gaps on purpose: Suppliers has no subtypes, and the subtype Orphan has
        // a null TypeID, so neither it nor its account Lost can be reached from a type.
        conn.executeScript(QStringLiteral(R"(
            CREATE TABLE Types (TypeID INTEGER PRIMARY KEY, Type TEXT);
            CREATE TABLE SubTypes (Level2ID INTEGER PRIMARY KEY, TypeID INTEGER, Name TEXT);
            CREATE TABLE Accounts (AccCode TEXT PRIMARY KEY, Level2ID INTEGER, AccName TEXT);
            INSERT INTO Types VALUES (110, 'Banks'), (120, 'Customers'), (210, 'Suppliers');
            INSERT INTO SubTypes VALUES (11001, 110, 'Local banks'), (12001, 120, 'Trade'),
                                        (12002, 120, 'Retail'), (99001, NULL, 'Orphan');
            INSERT INTO Accounts VALUES ('12001002', 12001, 'Beta'), ('12001001', 12001, 'Alpha'),
                                        ('12002001', 12002, 'Gamma'), ('11001001', 11001, 'Bank One'),
                                        ('99001001', 99001, 'Lost');
        )"));
    }

    db::ShapeQuery chart() const
    {
        // Children in descending code order: the chapter must keep its own query's order.
        db::ShapeQuery accounts(QStringLiteral("SELECT * FROM Accounts ORDER BY AccCode DESC"));
        // The tree is built from the bottom up, so that each query already has its children when
        // it is appended to its parent.
        db::ShapeQuery subTypes(QStringLiteral("SELECT * FROM SubTypes ORDER BY Level2ID"));
        subTypes.append(QStringLiteral("Level3"), accounts, {{QStringLiteral("Level2ID"), QStringLiteral("level2id")}});
        db::ShapeQuery types(QStringLiteral("SELECT * FROM Types WHERE TypeID >= ? ORDER BY TypeID"), {110});
        types.append(QStringLiteral("Level2"), subTypes, {{QStringLiteral("TypeID"), QStringLiteral("TypeID")}});
        return types;
    }

    // The whole tree as indented text, the way a printed chart walks it.
    static QString dump(db::Chapter level1)
    {
        QString out;
        for (bool a = level1.first(); a; a = level1.next()) {
            out += level1.text("Type") + u'\n';
            // A chapter starts on its first row, so the inner loops need no first(), and an empty
            // chapter ends its loop at once.
            for (db::Chapter level2 = level1.chapter("level2"); level2.hasRow(); level2.next()) {
                out += QStringLiteral("  ") + level2.text("Name") + u'\n';
                for (db::Chapter level3 = level2.chapter("LEVEL3"); level3.hasRow(); level3.next())
                    out += QStringLiteral("    ") + level3.text("AccCode") + u' ' + level3.text("AccName") + u'\n';
            }
        }
        return out;
    }
};

// SQLite calls this as each statement starts; the second argument is the pointer given when the
// trace was set.
int countStatements(unsigned, void* counter, void*, void*)
{
    ++*static_cast<int*>(counter);
    return 0;
}

TEST_F(ShapeTest, GrandchildChaptersFollowTheirParentsInTheirOwnQueryOrder)
{
    int statements = 0;
    sqlite3_trace_v2(conn.handle(), SQLITE_TRACE_STMT, countStatements, &statements);
    const db::Shape shape = db::Shape::open(conn, chart());
    // Tracing is switched off again because the callback writes to a local variable, which must
    // not be used after the test returns.
    sqlite3_trace_v2(conn.handle(), 0, nullptr, nullptr);
    EXPECT_EQ(statements, 3); // one per query, not one per parent row

    EXPECT_EQ(dump(shape.parent()), QStringLiteral("Banks\n"
                                                   "  Local banks\n"
                                                   "    11001001 Bank One\n"
                                                   "Customers\n"
                                                   "  Trade\n"
                                                   "    12001002 Beta\n"
                                                   "    12001001 Alpha\n"
                                                   "  Retail\n"
                                                   "    12002001 Gamma\n"
                                                   "Suppliers\n"));
}

TEST_F(ShapeTest, ChaptersAreCursorsOfTheirOwn)
{
    // The chapter has to keep the rows alive by itself, since the temporary shape is destroyed at
    // the end of this statement.
    db::Chapter types = db::Shape::open(conn, chart()).parent(); // the shape itself is gone
    EXPECT_EQ(types.chapterNames(), QStringList{QStringLiteral("Level2")});
    ASSERT_EQ(types.count(), 3);
    ASSERT_TRUE(types.seek(1));
    // Position 1 is Customers, whose subtypes are Trade and Retail.
    db::Chapter subTypes = types.chapter("Level2");
    ASSERT_EQ(subTypes.count(), 2);
    EXPECT_EQ(subTypes.integer("Level2ID"), 12001);
    db::Chapter accounts = subTypes.chapter("Level3");
    EXPECT_TRUE(subTypes.last());
    types.next(); // moving the parents does not change chapters already taken
    // The parents now stand on Suppliers and Retail, yet this chapter still holds the two accounts
    // of Trade. Beta comes first because its code is higher and the query sorts descending.
    EXPECT_EQ(accounts.count(), 2);
    EXPECT_EQ(accounts.text("AccName"), QStringLiteral("Beta"));
    EXPECT_FALSE(accounts.previous());
    EXPECT_TRUE(accounts.isBof());
    EXPECT_THROW(accounts.value("AccName"), db::Error);
    EXPECT_EQ(types.text("Type"), QStringLiteral("Suppliers"));

    // A parent without children gives an empty chapter, not an error; an unknown chapter name, or
    // a parent cursor with no current row, throws.
    const db::Chapter none = types.chapter("Level2");
    EXPECT_EQ(none.count(), 0);
    EXPECT_TRUE(none.isEof());
    EXPECT_THROW(types.chapter("Level9"), db::Error);
    types.next();
    EXPECT_THROW(types.chapter("Level2"), db::Error); // no current row
}

TEST_F(ShapeTest, RelatesOnSeveralColumnsTextWithoutCaseAndNeverOnNull)
{
    conn.executeScript(QStringLiteral(R"(
        CREATE TABLE Aging (DocNo INTEGER, Party TEXT, Amount INTEGER);
        CREATE TABLE Payments (DocNo INTEGER, Party TEXT, Paid INTEGER, Serial INTEGER);
        INSERT INTO Aging VALUES (1, 'C001', 100), (1, 'C002', 200), (2, NULL, 300);
        INSERT INTO Payments VALUES (1, 'c001', 40, 1), (1, 'C002', 50, 2), (1, 'C001', 10, 3),
                                    (2, NULL, 99, 4), (2, 'C001', 5, 5);
    )"));
    db::ShapeQuery aging(QStringLiteral("SELECT * FROM Aging ORDER BY DocNo, Party"));
    aging.append(QStringLiteral("Paid"), db::ShapeQuery(QStringLiteral("SELECT * FROM Payments ORDER BY Serial")),
                 {{QStringLiteral("DocNo"), QStringLiteral("DocNo")}, {QStringLiteral("Party"), QStringLiteral("Party")}});
    db::Chapter rows = db::Shape::open(conn, aging).parent();
    QStringList out;
    for (bool on = rows.first(); on; on = rows.next()) {
        QStringList paid;
        for (db::Chapter p = rows.chapter("Paid"); p.hasRow(); p.next())
            paid << p.text("Paid");
        out << rows.text("DocNo") + u'/' + rows.text("Party") + u':' + paid.join(u',');
    }
    // For document 1, C001 collects 40 from 'c001' and 10 from 'C001', in Serial order. Document 2
    // has a null party, so it matches neither the payment with a null party nor the one for C001,
    // although the document numbers agree.
    EXPECT_EQ(out, (QStringList{QStringLiteral("1/C001:40,10"), QStringLiteral("1/C002:50"), QStringLiteral("2/:")}));

    db::ShapeQuery wrong(QStringLiteral("SELECT * FROM Aging"));
    wrong.append(QStringLiteral("Paid"), db::ShapeQuery(QStringLiteral("SELECT * FROM Payments")),
                 {{QStringLiteral("DocNo"), QStringLiteral("NoSuchColumn")}});
    // append() accepts the unknown column name; the error comes when the shape is opened.
    EXPECT_THROW(db::Shape::open(conn, wrong), db::Error);
}

} // namespace

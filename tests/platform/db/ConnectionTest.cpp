#include "DbFixture.h"

#include "platform/text/Money.h"

#include <sqlite3.h>

using dbtest::DbFixture;

namespace {

class ConnectionTest : public DbFixture {};

TEST_F(ConnectionTest, RollingBackAnInnerTransactionKeepsTheOuterWork)
{
    {
        db::Transaction outer(conn);
        conn.execute(QStringLiteral("INSERT INTO Docs (DocNo) VALUES (1)"));
        {
            db::Transaction inner(conn);
            conn.execute(QStringLiteral("INSERT INTO Docs (DocNo) VALUES (2)"));
            inner.rollback();
        }
        {
            db::Transaction inner(conn);
            conn.execute(QStringLiteral("INSERT INTO Docs (DocNo) VALUES (3)"));
            inner.commit();
        }
        outer.commit();
    }
    const db::ResultSet rs = conn.select(QStringLiteral("SELECT DocNo FROM Docs ORDER BY DocNo"));
    ASSERT_EQ(rs.rows.size(), 2u);
    EXPECT_EQ(rs.rows[0][0].toLongLong(), 1);
    EXPECT_EQ(rs.rows[1][0].toLongLong(), 3);
    EXPECT_FALSE(conn.inTransaction());
}

TEST_F(ConnectionTest, AGuardThatIsNotCommittedRollsEverythingBack)
{
    try {
        db::Transaction tx(conn);
        conn.execute(QStringLiteral("INSERT INTO Docs (DocNo) VALUES (1)"));
        {
            db::Transaction inner(conn);
            conn.execute(QStringLiteral("INSERT INTO Docs (DocNo) VALUES (2)"));
            inner.commit();
        }
        conn.execute(QStringLiteral("INSERT INTO Docs (DocNo) VALUES (NULL)"));
        tx.commit();
        FAIL() << "the NOT NULL violation was not reported";
    } catch (const db::Error&) {
    }
    EXPECT_EQ(count(QStringLiteral("Docs")), 0);
    EXPECT_FALSE(conn.inTransaction());
    // The connection is usable again, savepoint names included.
    db::Transaction tx(conn);
    {
        db::Transaction inner(conn);
        conn.execute(QStringLiteral("INSERT INTO Docs (DocNo) VALUES (5)"));
        inner.commit();
    }
    tx.commit();
    EXPECT_EQ(count(QStringLiteral("Docs")), 1);
}

TEST_F(ConnectionTest, ErrorsCarrySqliteMessageAndCode)
{
    try {
        conn.execute(QStringLiteral("INSERT INTO Lines (TranNo, ItemCode) VALUES (?, ?)"), {1, QVariant()});
        FAIL() << "no error";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("NOT NULL constraint failed: Lines.ItemCode"));
        EXPECT_EQ(e.sqliteCode(), SQLITE_CONSTRAINT_NOTNULL);
    }
    try {
        conn.execute(QStringLiteral("INSERT INTO Lines (TranNo, ItemCode) VALUES (?, ?)"), {99, QStringLiteral("A")});
        FAIL() << "no error";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("FOREIGN KEY constraint failed"));
        EXPECT_EQ(e.sqliteCode(), SQLITE_CONSTRAINT_FOREIGNKEY);
    }
    try {
        conn.select(QStringLiteral("SELECT Missing FROM Docs"));
        FAIL() << "no error";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("no such column: Missing"));
        EXPECT_EQ(e.statement(), QStringLiteral("SELECT Missing FROM Docs"));
    }
}

TEST_F(ConnectionTest, AFailureReadsAsOurSentenceTheSituationThenTheReasonWithoutTheStatement)
{
    const QString saved = QStringLiteral("The purchase bill could not be saved.");
    struct Case {
        int code;
        const char* reason;
        const char* text;
    };
    const Case cases[] = {
        {SQLITE_FULL, "database or disk is full",
         "The purchase bill could not be saved. The disk is full: free some space on it, then try again.\n\n"
         "Reason: database or disk is full"},
        {SQLITE_BUSY, "database is locked",
         "The purchase bill could not be saved. Another program is writing to the database; try again.\n\n"
         "Reason: database is locked"},
        {SQLITE_BUSY_SNAPSHOT, "database is locked",
         "The purchase bill could not be saved. Another program is writing to the database; try again.\n\n"
         "Reason: database is locked"},
        {SQLITE_LOCKED, "database table is locked",
         "The purchase bill could not be saved. Another program is writing to the database; try again.\n\n"
         "Reason: database table is locked"},
        {SQLITE_READONLY, "attempt to write a readonly database",
         "The purchase bill could not be saved. The database cannot be written to: the file or its folder is "
         "read-only. Allow writing to them, then try again.\n\nReason: attempt to write a readonly database"},
        {SQLITE_CORRUPT, "database disk image is malformed",
         "The purchase bill could not be saved. The database is damaged. The Back-Up Utility's \"Compact & Repair "
         "Data\" or Restore can mend it.\n\nReason: database disk image is malformed"},
        {SQLITE_NOTADB, "file is not a database",
         "The purchase bill could not be saved. The database is damaged. The Back-Up Utility's \"Compact & Repair "
         "Data\" or Restore can mend it.\n\nReason: file is not a database"},
        {SQLITE_CANTOPEN, "unable to open database file",
         "The purchase bill could not be saved. The database file cannot be opened. Check that it is in its "
         "folder and may be read and written, or put a copy back with the Back-Up Utility's Restore.\n\n"
         "Reason: unable to open database file"},
        {SQLITE_CONSTRAINT_TRIGGER, "refused", "The purchase bill could not be saved.\n\nReason: refused"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db::failureText(saved, db::Error(QString::fromLatin1(c.reason), c.code, QStringLiteral("SELECT 1"))),
                  QString::fromLatin1(c.text))
            << c.code;
    // Any other failure is one of ours, already in the user's words.
    EXPECT_EQ(db::failureText(saved, std::runtime_error("The totals are too large.")),
              QStringLiteral("The totals are too large."));
    // A folder that cannot be made or written to, in the same order of sentences.
    EXPECT_EQ(db::folderFailureText(QStringLiteral("The workbook could not be saved."), QStringLiteral("/srv/out"),
                                    QStringLiteral(" Permission denied ")),
              QStringLiteral("The workbook could not be saved. The folder /srv/out cannot be made or written to. "
                             "Allow writing to it (or to the folder that holds it), then try again.\n\n"
                             "Reason: Permission denied"));
    EXPECT_EQ(db::folderFailureText({}, QStringLiteral("/srv/out")),
              QStringLiteral("The folder /srv/out cannot be made or written to. Allow writing to it (or to the "
                             "folder that holds it), then try again."));

    // A real failure: the statement stays out of what the user reads.
    try {
        conn.select(QStringLiteral("SELECT Serial FROM AgingDr WHERE TranNo = ?"), {1});
        FAIL() << "no error";
    } catch (const db::Error& e) {
        EXPECT_EQ(db::failureText(QStringLiteral("The receipt could not be read."), e),
                  QStringLiteral("The receipt could not be read.\n\nReason: no such table: AgingDr"));
        EXPECT_EQ(e.statement(), QStringLiteral("SELECT Serial FROM AgingDr WHERE TranNo = ?"));
    }
}

TEST_F(ConnectionTest, ASecondStatementInOneCallIsRefusedNotSkipped)
{
    EXPECT_THROW(conn.execute(QStringLiteral("INSERT INTO Docs (DocNo) VALUES (1); DELETE FROM Docs")), db::Error);
    EXPECT_EQ(count(QStringLiteral("Docs")), 0);
    conn.execute(QStringLiteral("INSERT INTO Docs (DocNo) VALUES (1);  "));
    EXPECT_EQ(count(QStringLiteral("Docs")), 1);
}

// A read a step at a time gives its rows up to a failing one; the failure stays, so that a
// reader asking again never takes it for the end of the rows.
TEST_F(ConnectionTest, AStepReadThatFailedFailsAgainNeverEnds)
{
    db::RowReader reader(conn, QStringLiteral("SELECT 1 AS N UNION ALL SELECT abs(-9223372036854775807 - 1)"));
    EXPECT_EQ(reader.columns(), QStringList{QStringLiteral("N")});
    std::vector<QVariant> row;
    ASSERT_TRUE(reader.next(row));
    EXPECT_EQ(row.at(0).toLongLong(), 1);
    for (int i = 0; i < 2; ++i) {
        try {
            reader.next(row);
            ADD_FAILURE() << "read " << i << " ended without its failure";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.message(), QStringLiteral("integer overflow"));
        }
    }
    db::RowReader done(conn, QStringLiteral("SELECT 1"));
    ASSERT_TRUE(done.next(row));
    EXPECT_FALSE(done.next(row));
    EXPECT_FALSE(done.next(row));
}

TEST_F(ConnectionTest, MoneySummedInSqlIsExact)
{
    conn.execute(QStringLiteral("INSERT INTO Docs (TranNo, DocNo) VALUES (1, 1)"));
    const auto tenth = text::Money::parse(u"0.1");
    const auto fifth = text::Money::parse(u"0.2");
    ASSERT_TRUE(tenth && fifth);
    for (const text::Money m : {*tenth, *fifth})
        conn.execute(QStringLiteral("INSERT INTO Lines (TranNo, ItemCode, Amount) VALUES (1, 'A', ?)"),
                     {QVariant::fromValue(m)});
    const QVariant sum = conn.scalar(QStringLiteral("SELECT SUM(Amount) FROM Lines"));
    EXPECT_EQ(sum.metaType().id(), QMetaType::LongLong);
    EXPECT_EQ(text::Money::fromRaw(sum.toLongLong()), text::Money::cents(30));
    // Sum over no rows stays NULL, as the program expects.
    EXPECT_TRUE(conn.scalar(QStringLiteral("SELECT SUM(Amount) FROM Lines WHERE 0")).isNull());
}

TEST_F(ConnectionTest, OnlyTheInnermostOpenGuardMayCommit)
{
    db::Transaction outer(conn);
    conn.execute(QStringLiteral("INSERT INTO Docs (DocNo) VALUES (1)"));
    db::Transaction inner(conn);
    conn.execute(QStringLiteral("INSERT INTO Docs (DocNo) VALUES (2)"));
    EXPECT_EQ(conn.transactionLevel(), 2);
    EXPECT_THROW(outer.commit(), db::Error);
    // The refused commit changed nothing: both guards are open and the inner one rolls back.
    EXPECT_TRUE(outer.isActive());
    EXPECT_TRUE(inner.isActive());
    EXPECT_TRUE(conn.inTransaction());
    inner.rollback();
    EXPECT_EQ(count(QStringLiteral("Docs")), 1);
    outer.commit();
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_EQ(conn.transactionLevel(), 0);
    const db::ResultSet rs = conn.select(QStringLiteral("SELECT DocNo FROM Docs"));
    ASSERT_EQ(rs.rows.size(), 1u);
    EXPECT_EQ(rs.rows[0][0].toLongLong(), 1);
}

TEST_F(ConnectionTest, AnOuterRollbackEndsTheGuardsInsideItAndTheirCommitIsRefused)
{
    db::Transaction outer(conn);
    conn.execute(QStringLiteral("INSERT INTO Docs (DocNo) VALUES (1)"));
    db::Transaction inner(conn);
    conn.execute(QStringLiteral("INSERT INTO Docs (DocNo) VALUES (2)"));
    outer.rollback();
    EXPECT_FALSE(inner.isActive());
    EXPECT_FALSE(conn.inTransaction());
    // Reporting success here would claim a save whose work is gone.
    EXPECT_THROW(inner.commit(), db::Error);
    EXPECT_EQ(count(QStringLiteral("Docs")), 0);
    // The connection starts afresh: a new guard is the outermost again.
    db::Transaction next(conn);
    EXPECT_EQ(next.level(), 1);
    conn.execute(QStringLiteral("INSERT INTO Docs (DocNo) VALUES (3)"));
    next.commit();
    EXPECT_EQ(count(QStringLiteral("Docs")), 1);
}

// The planner's statistics of a book, as a writing connection keeps them.
class StatisticsTest : public DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        conn.executeScript(QStringLiteral(
            "CREATE INDEX Items_Code ON Items (Code); CREATE INDEX Lines_Item ON Lines (ItemCode); "
            "CREATE INDEX Docs_Party ON Docs (Party);"));
        fill(QStringLiteral("Items (Code, Name) SELECT 'C' || (i % 400), 'Item'"), 1200);
        path = conn.path();
        conn.close();
    }

    // INSERT INTO `into` ... FROM the numbers 0 to rows - 1 (as i).
    void fill(const QString& into, int rows)
    {
        conn.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ? - 1) "
                                    "INSERT INTO %1 FROM n")
                         .arg(into),
                     {rows});
    }

    // "table index stat" of every row of sqlite_stat1, in order; empty without the table.
    QStringList statistics()
    {
        db::Connection look(path, db::Connection::OpenMode::ReadOnly);
        if (look.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'sqlite_stat1'")).toInt() == 0)
            return {};
        QStringList rows;
        for (const auto& r : look.select(QStringLiteral("SELECT tbl, idx, stat FROM sqlite_stat1 ORDER BY tbl, idx")).rows)
            rows << QStringLiteral("%1 %2 %3").arg(r[0].toString(), r[1].toString(), r[2].toString());
        return rows;
    }

    QString path;
};

// A connection gathers no statistics: opened for writing, searched by its indexes and closed,
// the book holds none (the program writes its own, fixed ones); reading a whole table for them
// would keep the user waiting and leave figures that age as the book grows.
TEST_F(StatisticsTest, OpeningSearchingAndClosingGatherNoStatistics)
{
    conn.open(path);
    fill(QStringLiteral("Docs (DocNo, Party) SELECT i, 'P' || (i % 10)"), 1000);
    fill(QStringLiteral("Lines (TranNo, ItemCode) SELECT 1 + i, 'C' || (i % 2)"), 1000);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Lines WHERE ItemCode = 'C1'")).toInt(), 500);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Docs WHERE Party = 'P1'")).toInt(), 100);
    conn.close();
    conn.open(path);
    conn.close();
    EXPECT_EQ(statistics(), QStringList());
}

// Upkeep that may wait: while another connection writes, it is refused with nothing of it written; once that one is done, it is written whole.
TEST_F(StatisticsTest, AWriteUnlessBusyIsLeftWhileAnotherConnectionWrites)
{
    conn.open(path);
    db::Connection writer(path);
    writer.executeScript(QStringLiteral("BEGIN IMMEDIATE; INSERT INTO Docs (DocNo) VALUES (1);"));
    const auto step = [&] {
        conn.execute(QStringLiteral("INSERT INTO Items (Code, Name) VALUES ('A', 'First')"));
        conn.execute(QStringLiteral("INSERT INTO Items (Code, Name) VALUES ('B', 'Second')"));
    };
    EXPECT_FALSE(conn.writeUnlessBusy("Two lines", step));
    EXPECT_FALSE(conn.inTransaction());
    writer.executeScript(QStringLiteral("COMMIT"));
    EXPECT_EQ(count(QStringLiteral("Items")), 1200);
    EXPECT_TRUE(conn.writeUnlessBusy("Two lines", step));
    EXPECT_EQ(count(QStringLiteral("Items")), 1202);
}

} // namespace

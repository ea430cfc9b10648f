#include "DbFixture.h"

#include "fixtures/ChildRun.h"
#include "platform/db/FolderCheck.h"

#include "platform/text/Money.h"
#include "platform/text/PrintedWidth.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <vector>
#if defined(__linux__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>
#include <limits>
#include <map>
#include <stdexcept>

using dbtest::DbFixture;

namespace {

class ConnectionTest : public DbFixture {};

// Fills the book to the page count it may have (as a full disk would) and writes past it: the
// book's own failure, with `errno` left as `before` when SQLite is called.
db::Error fullBookFailure(db::Connection& conn, int before)
{
    conn.execute(QStringLiteral("PRAGMA max_page_count = %1")
                     .arg(conn.scalar(QStringLiteral("PRAGMA page_count")).toLongLong()));
    try {
        errno = before;
        conn.execute(QStringLiteral("INSERT INTO Docs (DocNo, Party) VALUES (1, randomblob(100000))"));
    } catch (const db::Error& e) {
        return e;
    }
    ADD_FAILURE() << "a write past the book's pages was taken";
    return db::Error(QString());
}

// A full book is told as full whatever error number an earlier refused write left behind.
TEST_F(ConnectionTest, AFullBookIsToldByItsOwnCause)
{
    const db::Error e = fullBookFailure(conn, EFBIG);
    EXPECT_EQ(e.sqliteCode(), SQLITE_FULL);
    EXPECT_EQ(e.cause(), db::FileCause::Full);
    EXPECT_EQ(db::situationText(e), QStringLiteral("The disk is full: free some space on it, then try again."));
}

// Run by the test below in a process of its own: a write the file-size limit refuses, its cause
// read once the system's error number has moved on; then, with the limit lifted, a full book on the
// same connection, whose SQLite still holds the refused write's number.
class WritePastTheLimitIsToldByItsOwnCause : public DbFixture {
    void TestBody() override
    {
        db::keepRunningAtFileSizeLimit(); // as the program's start does
        rlimit unlimited{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &unlimited), 0);
        rlimit small = unlimited;
        small.rlim_cur = 64 * 1024;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const int rc = sqlite3_exec(conn.handle(), "INSERT INTO Docs (DocNo, Party) VALUES (1, randomblob(200000))",
                                    nullptr, nullptr, nullptr);
        errno = ENOSPC;
        const db::Error refused = db::Error::of(conn.handle(), rc);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &unlimited), 0);
        EXPECT_EQ(rc & 0xff, SQLITE_IOERR) << rc;
        EXPECT_EQ(refused.cause(), db::FileCause::SizeLimit);
        EXPECT_EQ(db::situationText(refused), db::fileSizeLimitText());

        const db::Error full = fullBookFailure(conn, 0);
        EXPECT_EQ(full.cause(), db::FileCause::Full);
    }
};
const bool writePastTheLimit =
    fixtures::registerChildTest<WritePastTheLimitIsToldByItsOwnCause>("WritePastTheLimitIsToldByItsOwnCause");

TEST(ConnectionFileSizeLimit, AWriteRefusedByTheLimitIsToldByTheNumberSQLiteRecordedForIt)
{
    const fixtures::ChildEnd end = fixtures::runChild("WritePastTheLimitIsToldByItsOwnCause");
    EXPECT_FALSE(end.crashed) << "the process was ended: " << end.output.toStdString();
    EXPECT_TRUE(end.ran) << end.output.toStdString();
}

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
         "The purchase bill could not be saved. The disk is full: free some space on it, then try again."},
        {SQLITE_BUSY, "database is locked",
         "The purchase bill could not be saved. Another program is writing to the database; try again."},
        {SQLITE_BUSY_SNAPSHOT, "database is locked",
         "The purchase bill could not be saved. Another program is writing to the database; try again."},
        {SQLITE_LOCKED, "database table is locked",
         "The purchase bill could not be saved. Another program is writing to the database; try again."},
        {SQLITE_READONLY, "attempt to write a readonly database",
         "The purchase bill could not be saved. The database cannot be written to: the file or its folder is "
         "read-only. Allow writing to them, then try again."},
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

// A statement keeps what it changes, to undo itself alone should it fail, in memory up to
// db::StatementJournalBytes: one that changes more (a year rebuilt at once) writes the rest to
// SQLite's temporary folder, in pieces that folder's files take, and is done.
TEST_F(ConnectionTest, AStatementWhoseUndoOutgrowsMemoryIsDoneThroughTheTemporaryFolder)
{
    conn.executeScript(QStringLiteral(
        "CREATE TABLE Bulk (Id INTEGER PRIMARY KEY, Body BLOB NOT NULL); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
        "SELECT i + 1 FROM n WHERE i < 5000) INSERT INTO Bulk (Body) SELECT zeroblob(4000) FROM n"));
    ASSERT_GT(5000 * 4096, db::StatementJournalBytes);
    db::Transaction t(conn);
    EXPECT_EQ(conn.execute(QStringLiteral("UPDATE Bulk SET Body = zeroblob(4001)")), 5000);
    t.commit();
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT SUM(length(Body)) FROM Bulk")).toLongLong(), 5000 * 4001);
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

// A step without values leaves each one to be read as it is stored: a whole number, a real, text
// in UTF-8 (a number as SQLite writes it), NULL; the end and a failure as next() gives them.
TEST_F(ConnectionTest, AStepReadsTheValuesAsStored)
{
    db::RowReader reader(conn, QStringLiteral("SELECT 9007199254740993, 2.5, 'Čaj 1', NULL, 41.0 / 12, 7 "
                                              "UNION ALL SELECT 1, 0, '', 'x', 0, abs(-9223372036854775807 - 1)"));
    ASSERT_TRUE(reader.step());
    EXPECT_EQ(reader.integer(0), 9007199254740993LL);
    EXPECT_EQ(reader.real(1), 2.5);
    EXPECT_EQ(reader.text(2), QByteArrayView("\xc4\x8c" "aj 1"));
    EXPECT_FALSE(reader.isNull(2));
    EXPECT_TRUE(reader.isNull(3));
    EXPECT_EQ(reader.real(4), 41.0 / 12);
    EXPECT_EQ(reader.text(5), QByteArrayView("7"));
    for (int i = 0; i < 2; ++i) {
        try {
            reader.step();
            ADD_FAILURE() << "read " << i << " ended without its failure";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.message(), QStringLiteral("integer overflow"));
        }
    }
    db::RowReader done(conn, QStringLiteral("SELECT 1"));
    ASSERT_TRUE(done.step());
    EXPECT_FALSE(done.step());
    EXPECT_FALSE(done.step());
}

// An amount read from a step as db::value::toMoney reads it: a whole number as its count, a
// real (an average) rounded half away from zero, NULL as nothing; text is no amount and throws.
TEST_F(ConnectionTest, AStepReadsAnAmountAsTheValueReaderDoes)
{
    db::RowReader reader(conn, QStringLiteral("SELECT 9007199254740993, -125000, 12.5, -12.5, 7.0, NULL, '12'"));
    ASSERT_TRUE(reader.step());
    const qint64 raws[] = {9007199254740993LL, -125000, 13, -13, 7, 0};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(reader.money(c), text::Money::fromRaw(raws[c])) << "column " << c;
    try {
        (void)reader.money(6);
        ADD_FAILURE() << "text read as an amount";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Not an amount: \"12\""));
    }
}

// Rows written a batch at a time: every row once, in the order given, whether they fill whole
// batches, end in a shorter one or fill none; the rows changed counted over all of them; a row
// of the wrong width refused. A batch that fails throws, and the transaction around the writer
// undoes what the earlier batches wrote.
TEST_F(ConnectionTest, RowsWrittenInBatchesAreWrittenOnceEach)
{
    const auto listed = [this] {
        QStringList out;
        for (const auto& r : conn.select(QStringLiteral("SELECT DocNo, IFNULL(Party, 'null') FROM Docs ORDER BY TranNo")).rows)
            out << r[0].toString() + u':' + r[1].toString();
        return out;
    };
    for (const int rows : {0, 1, db::RowBatches::Rows, db::RowBatches::Rows * 2 + 3}) {
        SCOPED_TRACE(rows);
        conn.execute(QStringLiteral("DELETE FROM Docs"));
        db::RowBatches insert(conn, QStringLiteral("INSERT INTO Docs (DocNo, Party) VALUES %1"), 2);
        QStringList expected;
        for (int i = 0; i < rows; ++i) {
            insert.add({i, i % 3 ? QVariant(QStringLiteral("P%1").arg(i)) : QVariant()});
            expected << QStringLiteral("%1:%2").arg(i).arg(i % 3 ? QStringLiteral("P%1").arg(i) : QStringLiteral("null"));
        }
        EXPECT_EQ(insert.finish(), rows);
        EXPECT_EQ(listed(), expected);
        // Written again in place, by a list of keys: the rows it matches alone.
        db::RowBatches update(conn, QStringLiteral("UPDATE Docs SET Party = 'done' WHERE (DocNo, 1) IN (VALUES %1)"), 2);
        for (int i = 0; i < rows; i += 2)
            update.add({i, 1});
        update.add({-1, 1});
        EXPECT_EQ(update.finish(), (rows + 1) / 2);
        EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Docs WHERE Party = 'done'")).toInt(), (rows + 1) / 2);
    }
    db::RowBatches narrow(conn, QStringLiteral("INSERT INTO Docs (DocNo, Party) VALUES %1"), 2);
    EXPECT_THROW(narrow.add({1}), db::Error);
    EXPECT_EQ(narrow.finish(), 0);

    conn.execute(QStringLiteral("DELETE FROM Docs"));
    conn.execute(QStringLiteral("CREATE TRIGGER Full BEFORE INSERT ON Docs WHEN NEW.DocNo = 100 "
                                "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"));
    {
        db::Transaction t(conn);
        db::RowBatches insert(conn, QStringLiteral("INSERT INTO Docs (DocNo) VALUES %1"), 1);
        try {
            for (int i = 0; i < 101; ++i)
                insert.add({i});
            insert.finish();
            ADD_FAILURE() << "the failing batch was taken for written";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.message(), QStringLiteral("database or disk is full"));
        }
        EXPECT_EQ(count(QStringLiteral("Docs")), db::RowBatches::Rows);
    }
    EXPECT_EQ(count(QStringLiteral("Docs")), 0);
}

// A function of the program's own answers the statement it is given to from memory, the rows
// it changes counted as execute() counts them; it answers no other statement, nor a trigger of
// that one; a body that throws fails its statement with its message, and the function answers
// the next statement given it, after the file is opened again too.
TEST_F(ConnectionTest, AFunctionOfTheProgramAnswersOnlyItsOwnStatement)
{
    for (int i = 1; i <= 5; ++i)
        addItem(QStringLiteral("I%1").arg(i), QStringLiteral("Item"), {}, i * 10);
    const std::map<qint64, qint64> prices{{1, 10}, {2, 25}, {3, 30}, {5, 55}};
    const db::SqlFunction price{"NewPrice", 2, [&](const db::FunctionArguments& a) -> QVariant {
        EXPECT_EQ(a.count(), 2);
        const auto found = prices.find(a.integer(0));
        return found == prices.end() ? QVariant() : QVariant(found->second);
    }};
    const QString update = QStringLiteral("UPDATE Items SET Price = NewPrice(ItemID, Price) "
                                          "WHERE Price IS NOT NewPrice(ItemID, Price)");
    const auto pricesNow = [this] {
        QStringList out;
        for (const auto& r : conn.select(QStringLiteral("SELECT IFNULL(Price, 'null') FROM Items ORDER BY ItemID")).rows)
            out << r[0].toString();
        return out.join(u' ');
    };
    EXPECT_EQ(conn.execute(update, {}, price), 3);
    EXPECT_EQ(pricesNow(), QStringLiteral("10 25 30 null 55"));
    EXPECT_EQ(conn.execute(update, {}, price), 0);

    // Another statement, or the same one run without it, is refused.
    for (const QString& sql : {update, QStringLiteral("SELECT NewPrice(1, 2)")}) {
        try {
            conn.execute(sql);
            ADD_FAILURE() << "ran without its function: " << sql.toStdString();
        } catch (const db::Error& e) {
            EXPECT_EQ(e.message(), QStringLiteral("the function NewPrice answers only the statement it was given to"));
        }
    }
    // A trigger of its statement cannot call it.
    conn.execute(QStringLiteral("CREATE TRIGGER Priced AFTER UPDATE ON Items BEGIN "
                                "UPDATE Items SET Qty = NewPrice(NEW.ItemID, 0) WHERE ItemID = NEW.ItemID; END"));
    EXPECT_THROW(conn.execute(QStringLiteral("UPDATE Items SET Price = NewPrice(ItemID, Price) WHERE ItemID = 2"), {}, price),
                 db::Error);
    conn.execute(QStringLiteral("DROP TRIGGER Priced"));

    const db::SqlFunction refusing{"NewPrice", 2, [](const db::FunctionArguments& a) -> QVariant {
        if (a.integer(0) == 3)
            throw std::runtime_error("no price for item 3");
        return a.real(1) * 2;
    }};
    {
        db::Transaction t(conn);
        try {
            conn.execute(update, {}, refusing);
            ADD_FAILURE() << "a body that threw was taken for an answer";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.message(), QStringLiteral("no price for item 3"));
        }
    }
    EXPECT_EQ(pricesNow(), QStringLiteral("10 25 30 null 55"));

    conn.close();
    conn.open(dir.filePath(QStringLiteral("book.db")));
    conn.execute(QStringLiteral("UPDATE Items SET Price = 0"));
    EXPECT_EQ(conn.execute(update, {}, price), 5);
    EXPECT_EQ(pricesNow(), QStringLiteral("10 25 30 null 55"));
}

// Every connection, one that only reads too, weighs a text by the program's own estimate,
// character for character as the program does (a character beyond 16 bits counts once, as
// SQLite's LENGTH counts it), and lets the book's triggers and views call it even where the
// schema is not trusted with functions that could do harm.
TEST_F(ConnectionTest, EveryConnectionWeighsATextAsTheProgramDoes)
{
    const struct {
        const char* text;
        int width;
    } cases[] = {
        {"", 0},
        {"W", 85},
        {"i", 28},
        {"m", 85},
        {"Sale of soap", 567},
        {"O'Brien (Pvt.) Ltd.", 808},
        {"Caf\u00e9 \u0627\u0644\u0639\u0631\u0628\u064a\u0629", 621},
        {"a\U0001F600W", 195},
        {"50% @ 12", 446},
    };
    db::Connection reader(dir.filePath(QStringLiteral("book.db")), db::Connection::OpenMode::ReadOnly);
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(text::printedWidthEstimate(text), c.width);
        EXPECT_EQ(conn.scalar(QStringLiteral("SELECT ") + text::printedWidthEstimateSql(QStringLiteral("?")), {text}),
                  QVariant(qlonglong(c.width)));
        EXPECT_EQ(reader.scalar(QStringLiteral("SELECT printed_width(?)"), {text}), QVariant(qlonglong(c.width)));
        EXPECT_EQ(conn.scalar(QStringLiteral("SELECT LENGTH(?) * 85 >= printed_width(?)"), {text, text}).toInt(), 1);
    }
    EXPECT_TRUE(conn.scalar(QStringLiteral("SELECT printed_width(NULL)")).isNull());

    conn.executeScript(QStringLiteral(
        "CREATE VIEW ItemWidths AS SELECT Code, printed_width(Name) AS Width FROM Items; "
        "CREATE TRIGGER ItemWidth AFTER INSERT ON Items BEGIN "
        "UPDATE Items SET Price = printed_width(NEW.Name) WHERE ItemID = NEW.ItemID; END"));
    conn.close();
    conn.open(dir.filePath(QStringLiteral("book.db")));
    conn.executeScript(QStringLiteral("PRAGMA trusted_schema = OFF"));
    addItem(QStringLiteral("S1"), QStringLiteral("Sale of soap"));
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT Price FROM Items WHERE Code = 'S1'")).toInt(), 567);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT Width FROM ItemWidths WHERE Code = 'S1'")).toInt(), 567);
}

// The compiled statements of `conn` whose SQL text is `sql`: kept ones and any still in use.
std::vector<sqlite3_stmt*> compiled(db::Connection& conn, const QString& sql)
{
    const QByteArray text = sql.toUtf8();
    std::vector<sqlite3_stmt*> found;
    for (sqlite3_stmt* s = sqlite3_next_stmt(conn.handle(), nullptr); s; s = sqlite3_next_stmt(conn.handle(), s))
        if (std::strcmp(sqlite3_sql(s), text.constData()) == 0)
            found.push_back(s);
    return found;
}

// A statement is compiled once and run again by its text, whatever its earlier run ended in: a
// refused row, a wrong count of values, a step that failed, a transaction rolled back.
TEST_F(ConnectionTest, AStatementIsCompiledOnceAndRunsAgainAfterItFailed)
{
    const QString insert = QStringLiteral("INSERT INTO Lines (TranNo, ItemCode) VALUES (?, ?)");
    conn.execute(QStringLiteral("INSERT INTO Docs (DocNo) VALUES (1)"));
    conn.execute(insert, {1, QStringLiteral("A")});
    const std::vector<sqlite3_stmt*> first = compiled(conn, insert);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_THROW(conn.execute(insert, {1, QVariant()}), db::Error);           // NOT NULL
    EXPECT_THROW(conn.execute(insert, {99, QStringLiteral("B")}), db::Error); // no such document
    EXPECT_THROW(conn.execute(insert, {1}), db::Error);                        // a value short
    conn.execute(insert, {1, QStringLiteral("C")});
    try {
        db::Transaction tx(conn);
        conn.execute(insert, {1, QStringLiteral("D")});
        conn.execute(insert, {1, QVariant()});
        tx.commit();
        ADD_FAILURE() << "the NOT NULL violation was not reported";
    } catch (const db::Error&) {
    }
    conn.execute(insert, {1, QStringLiteral("E")});
    EXPECT_EQ(compiled(conn, insert), first);
    QStringList codes;
    for (const auto& row : conn.select(QStringLiteral("SELECT ItemCode FROM Lines ORDER BY FlowID")).rows)
        codes << row.at(0).toString();
    EXPECT_EQ(codes, (QStringList{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("E")}));

    const QString abs = QStringLiteral("SELECT abs(?)");
    try {
        conn.scalar(abs, {std::numeric_limits<qlonglong>::min()});
        ADD_FAILURE() << "no overflow";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("integer overflow"));
    }
    EXPECT_EQ(conn.scalar(abs, {-5}).toLongLong(), 5);
    EXPECT_FALSE(conn.inTransaction());
}

// A kept statement follows the schema as it changes, by this connection or another (a copy of
// the program rebuilding the kept totals): its columns once changed, the triggers as they are
// made and dropped, a table dropped and made again.
TEST_F(ConnectionTest, AKeptStatementFollowsTheSchemaAsItChanges)
{
    conn.execute(QStringLiteral("INSERT INTO Docs (DocNo, Party) VALUES (1, 'P')"));
    const QString all = QStringLiteral("SELECT * FROM Docs");
    EXPECT_EQ(conn.select(all).columns, (QStringList{QStringLiteral("TranNo"), QStringLiteral("DocNo"), QStringLiteral("Party")}));
    const std::vector<sqlite3_stmt*> kept = compiled(conn, all);
    ASSERT_EQ(kept.size(), 1u);
    const auto widened = [&](const QString& column, const QVariant& value) {
        const db::ResultSet rs = conn.select(all);
        EXPECT_EQ(rs.columns.value(rs.columns.size() - 1), column);
        ASSERT_EQ(rs.rows.size(), 1u);
        ASSERT_EQ(rs.rows[0].size(), std::size_t(rs.columns.size()));
        EXPECT_EQ(rs.rows[0].back(), value);
        std::size_t values = 0;
        conn.forEachRow(all, {}, [&](const std::vector<QVariant>& row) {
            values = row.size();
            return true;
        });
        EXPECT_EQ(values, std::size_t(rs.columns.size()));
    };
    conn.executeScript(QStringLiteral("ALTER TABLE Docs ADD COLUMN Note TEXT DEFAULT 'n'"));
    widened(QStringLiteral("Note"), QStringLiteral("n"));
    {
        db::Connection other(conn.path());
        other.executeScript(QStringLiteral("ALTER TABLE Docs ADD COLUMN Shelf INTEGER DEFAULT 7"));
    }
    widened(QStringLiteral("Shelf"), 7);
    EXPECT_EQ(compiled(conn, all), kept);

    const QString add = QStringLiteral("INSERT INTO Lines (TranNo, ItemCode, Amount) VALUES (1, 'A', ?)");
    const QString total = QStringLiteral("SELECT Amount FROM Total");
    conn.execute(add, {5});
    conn.executeScript(QStringLiteral("CREATE TABLE Total (Amount INTEGER); INSERT INTO Total VALUES (0); "
                                      "CREATE TRIGGER Lines_Total AFTER INSERT ON Lines BEGIN "
                                      "UPDATE Total SET Amount = Amount + NEW.Amount; END;"));
    conn.execute(add, {7});
    EXPECT_EQ(conn.scalar(total).toInt(), 7);
    conn.executeScript(QStringLiteral("DROP TRIGGER Lines_Total"));
    conn.execute(add, {11});
    EXPECT_EQ(conn.scalar(total).toInt(), 7);
    conn.executeScript(QStringLiteral("DROP TABLE Total"));
    try {
        conn.scalar(total);
        ADD_FAILURE() << "a dropped table was read";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("no such table: Total"));
    }
    conn.executeScript(QStringLiteral("CREATE TABLE Total (Lines INTEGER, Amount INTEGER); INSERT INTO Total VALUES (3, 23)"));
    EXPECT_EQ(conn.scalar(total).toInt(), 23);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT SUM(Amount) FROM Lines")).toInt(), 23);
}

// One statement's text run again while a run of it still reads (a read inside a read, a reader
// held): each run reads its own rows, and one statement of the text is kept afterwards.
TEST_F(ConnectionTest, TwoRunsOfOneStatementAtOnceEachReadTheirOwnRows)
{
    conn.execute(QStringLiteral("INSERT INTO Docs (DocNo) VALUES (1), (2), (3)"));
    const QString from = QStringLiteral("SELECT DocNo FROM Docs WHERE DocNo >= ? ORDER BY DocNo");
    QStringList seen;
    conn.forEachRow(from, {1}, [&](const std::vector<QVariant>& row) {
        const db::ResultSet after = conn.select(from, {row.at(0).toLongLong() + 1});
        seen << QStringLiteral("%1:%2").arg(row.at(0).toLongLong()).arg(after.rows.size());
        return true;
    });
    EXPECT_EQ(seen, (QStringList{QStringLiteral("1:2"), QStringLiteral("2:1"), QStringLiteral("3:0")}));
    EXPECT_EQ(compiled(conn, from).size(), 1u);

    db::RowReader reader(conn, from, {2});
    std::vector<QVariant> row;
    ASSERT_TRUE(reader.next(row));
    EXPECT_EQ(conn.select(from, {1}).rows.size(), 3u);
    EXPECT_EQ(row.at(0).toLongLong(), 2);
    ASSERT_TRUE(reader.next(row));
    EXPECT_EQ(row.at(0).toLongLong(), 3);
    EXPECT_FALSE(reader.next(row));
}

// Closing gives up every kept statement; one still in use as its book is closed and another
// opened is not kept for the other book, which reads its own rows by the same texts.
TEST_F(ConnectionTest, ClosingGivesUpTheKeptStatementsAndAnotherBookReadsItsOwn)
{
    const QString other = dir.filePath(QStringLiteral("other.db"));
    {
        db::Connection made(other, db::Connection::OpenMode::OpenOrCreate);
        made.executeScript(QStringLiteral("CREATE TABLE Docs (DocNo INTEGER); INSERT INTO Docs VALUES (7), (8), (9)"));
    }
    conn.execute(QStringLiteral("INSERT INTO Docs (DocNo) VALUES (1)"));
    const QString count = QStringLiteral("SELECT COUNT(*) FROM Docs");
    EXPECT_EQ(conn.scalar(count).toInt(), 1);
    EXPECT_GT(conn.statementsKept(), 0u);
    conn.close();
    EXPECT_EQ(conn.statementsKept(), 0u);

    conn.open(dir.filePath(QStringLiteral("book.db")));
    const QString docs = QStringLiteral("SELECT DocNo FROM Docs ORDER BY DocNo");
    conn.forEachRow(docs, {}, [&](const std::vector<QVariant>&) {
        conn.open(other);
        return false;
    });
    EXPECT_TRUE(compiled(conn, docs).empty());
    EXPECT_EQ(conn.scalar(count).toInt(), 3);
    const db::ResultSet rs = conn.select(docs);
    ASSERT_EQ(rs.rows.size(), 3u);
    EXPECT_EQ(rs.rows[0][0].toInt(), 7);
    conn.open(dir.filePath(QStringLiteral("book.db")));
    EXPECT_EQ(conn.scalar(count).toInt(), 1);
}

// No more than StatementsKept are kept, the least recently run given up first; none is left
// compiled besides them.
TEST_F(ConnectionTest, TheStatementsKeptAreBoundedAndTheLeastRecentlyRunGoFirst)
{
    const auto text = [](std::size_t i) { return QStringLiteral("SELECT %1").arg(i); };
    const std::size_t runs = db::Connection::StatementsKept + 10;
    for (std::size_t i = 0; i < runs; ++i) {
        EXPECT_EQ(conn.scalar(text(i)).toULongLong(), i);
        if (i == 40)
            conn.scalar(text(0)); // run again: more recent than 1 to 40
    }
    EXPECT_EQ(conn.statementsKept(), db::Connection::StatementsKept);
    int alive = 0;
    for (sqlite3_stmt* s = sqlite3_next_stmt(conn.handle(), nullptr); s; s = sqlite3_next_stmt(conn.handle(), s))
        ++alive;
    EXPECT_EQ(alive, int(db::Connection::StatementsKept));
    EXPECT_EQ(compiled(conn, text(0)).size(), 1u);
    for (std::size_t i = 1; i <= 11; ++i)
        EXPECT_EQ(compiled(conn, text(i)).size(), i == 11 ? 1u : 0u) << i;
    EXPECT_EQ(compiled(conn, text(runs - 1)).size(), 1u);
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

#if defined(__linux__)
// The pages of `path` in the system's memory, and its pages in all (-1: not known).
std::pair<long, long> residentPages(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {-1, -1};
    struct stat st {};
    ::fstat(fd, &st);
    const long page = ::sysconf(_SC_PAGESIZE);
    const long pages = long((st.st_size + page - 1) / page);
    long resident = -1;
    if (pages > 0) {
        void* map = ::mmap(nullptr, std::size_t(st.st_size), PROT_READ, MAP_SHARED, fd, 0);
        if (map != MAP_FAILED) {
            std::vector<unsigned char> in(static_cast<std::size_t>(pages));
            if (::mincore(map, std::size_t(st.st_size), in.data()) == 0)
                resident = long(std::count_if(in.begin(), in.end(), [](unsigned char c) { return c & 1; }));
            ::munmap(map, std::size_t(st.st_size));
        }
    }
    ::close(fd);
    return {resident, pages};
}

// A WAL another copy keeps open is written over from its start by the first save of a copy
// started later: its pages are asked into memory ahead of that save, not read one by one in the
// middle of it.
TEST_F(ConnectionTest, AWalAnotherCopyKeepsIsAskedIntoMemoryAheadOfTheSave)
{
    const QString path = dir.filePath(QStringLiteral("book.db"));
    const QString wal = path + QStringLiteral("-wal");
    {
        db::Transaction work(conn);
        for (int i = 0; i < 300; ++i)
            conn.execute(QStringLiteral("INSERT INTO Items (Code, Name, \"Desc\") VALUES (?, ?, ?)"),
                         {QStringLiteral("C%1").arg(i), QString(200, QLatin1Char('n')), QString(2000, QLatin1Char('d'))});
        work.commit();
    }
    // The fixture's connection stays open: the WAL is kept when the book is closed elsewhere.
    ASSERT_GT(QFileInfo(wal).size(), 256 * 1024);
    const int fd = ::open(QFile::encodeName(wal).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
    const auto [dropped, pages] = residentPages(wal);
    if (dropped < 0 || dropped > pages / 2)
        GTEST_SKIP() << "the system keeps the WAL's pages in memory: nothing to show";

    db::Connection later(path);
    later.readWalAhead();
    long resident = residentPages(wal).first;
    // The system reads them on its own time: within a second on any disk.
    for (int waited = 0; resident < pages && waited < 2000; waited += 10) {
        QThread::msleep(10);
        resident = residentPages(wal).first;
    }
    EXPECT_EQ(resident, pages) << dropped << " of " << pages << " pages were in memory before the open";
}
#endif

} // namespace

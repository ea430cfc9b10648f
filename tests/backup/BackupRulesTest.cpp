// Copies, checks, restore, compaction, pruning and settings of the back-up utility.

#include "BackupTestSupport.h"

#include "backup/BackupRules.h"
#include "fixtures/ChildRun.h"
#include "fixtures/PrivateDisk.h"
#include "db/KeptTotals.h"
#include "platform/text/Clock.h"

#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <map>
#include <optional>
#include <chrono>
#include <thread>

using namespace backuptest;

namespace {

// The moment handed to each step in place of the clock, so the names of copies can be foretold: 12
// December 2026 at 12:00:00 gives Uninstall-2026-12-12-120000.db. Tests that need another moment
// count from it in seconds or days.
const QDateTime Noon(QDate(2026, 12, 12), QTime(12, 0));
// The whole refusal, word for word, that a restore and a compaction must both give while another
// connection holds the book.
const QString InUse = QStringLiteral("The database is in use. Close TARVO Accounting for Voridizozova and try again.");

// Adds nothing to BookTest; it gives these tests a suite name and serves as the base of the suites
// that take parameters below.
class BackupRules : public BookTest {};

// ---------------------------------------------------------------- copies

TEST_F(BackupRules, CopyTakenWhileAnotherConnectionWritesIsSoundAndHoldsEveryCommittedRow)
{
    // The size matters to the checks at the end: the copy has to take more than 50 steps and still
    // be under way while the writer commits.
    addEmployees(1500, 1000); // about 1.5 MB: a few hundred steps of 4 pages
    // One row that the writer raises in the same transaction as each row it inserts. A copy that
    // mixed two moments of the book would show a tally that differs from its count of rows.
    book.conn().executeScript(QStringLiteral("CREATE TABLE LoopTally (n INTEGER NOT NULL); "
                                             "INSERT INTO LoopTally VALUES (0);"));

    // The program writing in a loop, each row with its tally in one transaction.
    std::atomic<int> committed{0};
    // Read by the writer before each transaction, so the one under way when it is set is still
    // committed and none is cut off half done.
    std::atomic<bool> stop{false};
    // An exception that leaves a thread's function ends the whole process, so the writer keeps its
    // text here. It is read after the join, when the thread can no longer write to it.
    std::string writerError;
    std::thread writer([&] {
        try {
            // A connection of the thread's own, so the copy meets a second writer as it would with
            // the program running, and book.conn() is not shared between threads.
            db::Connection conn(database);
            while (!stop) {
                db::Transaction tx(conn);
                // Only this thread stores to `committed`, so reading it here and storing n later
                // cannot lose a count. The rows are numbered from 1 without gaps, and the number
                // is kept in Remarks for the check of the highest one.
                const int n = committed + 1;
                conn.execute(QStringLiteral("INSERT INTO Employees (EmpName, Remarks) VALUES (?, ?)"),
                             {QStringLiteral("Loop %1").arg(n), QString::number(n)});
                conn.execute(QStringLiteral("UPDATE LoopTally SET n = n + 1"));
                tx.commit();
                // Raised after the commit, so the count may lag one row behind the book but cannot
                // run ahead of it. Whoever reads 5 here knows that five rows are committed.
                committed = n;
            }
        } catch (const std::exception& e) {
            writerError = e.what();
        }
    });
    // Looks each millisecond until so many rows are committed, for ten seconds at most, and
    // returns without a word either way. If the writer has died the test goes on to its checks and
    // fails there instead of hanging.
    const auto waitFor = [&](int rows) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (committed < rows && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    waitFor(5);
    // Taken before the copy begins, so each of these rows must be in it; this is the lower bound
    // for loopRows below.
    const int before = committed;

    int steps = 0;
    int writtenDuringCopy = 0;
    int lastDone = -1;
    int lastTotal = 0;
    // The callback runs on this thread between the steps of the copy, and the closing argument 4
    // makes the steps small. While the callback waits, the copy stands still half made and the
    // writer goes on.
    const backup::Copy copy = backup::backUp(database, folder, Noon, [&](int done, int total) {
        // Only the first call waits. Five more commits then fall between the start of the copy and
        // its end, which is what lets the test demand below that the copy hold fewer rows than
        // were committed.
        if (steps++ == 0) {
            // The writer goes on while the copy is under way.
            const int at = committed;
            waitFor(at + 5);
            writtenDuringCopy = committed - at;
        }
        // A copy that went back to its first page because the book had changed under it would
        // report a smaller number here. The start value of -1 lets a first report of 0 pass.
        EXPECT_GT(done, lastDone);
        lastDone = done;
        lastTotal = total;
    }, 4);
    // The writer is stopped and joined before the first ASSERT of the test. An ASSERT returns from
    // the test at once, and a std::thread destroyed while still joinable ends the process.
    stop = true;
    writer.join();
    ASSERT_EQ(writerError, std::string());

    EXPECT_EQ(copy.path, QDir(folder).filePath(QStringLiteral("Uninstall-2026-12-12-120000.db")));
    EXPECT_EQ(copy.kind, backup::CopyKind::Regular);
    EXPECT_EQ(copy.size, QFileInfo(copy.path).size());
    // Listed before checkFile and the connection below open the copy, so the list shows what
    // backUp itself left: the finished file, with no working file beside it.
    EXPECT_EQ(filesIn(folder), QStringList{QStringLiteral("Uninstall-2026-12-12-120000.db")});
    EXPECT_GT(steps, 50);
    EXPECT_GE(writtenDuringCopy, 5);
    EXPECT_EQ(lastDone, lastTotal);

    ASSERT_TRUE(backup::checkFile(copy.path).sound());
    db::Connection inCopy(copy.path);
    const int loopRows = inCopy.scalar(QStringLiteral("SELECT COUNT(*) FROM Employees WHERE EmpName LIKE 'Loop %'")).toInt();
    EXPECT_GE(loopRows, before);
    EXPECT_LT(loopRows, committed.load()); // what came after the copy began is not in it
    // One moment of the book: every row up to it, each with its tally, and nothing after.
    EXPECT_EQ(inCopy.scalar(QStringLiteral("SELECT n FROM LoopTally")).toInt(), loopRows);
    // With numbers that run from 1, a highest number equal to the count means no row is missing in
    // between. The cast is needed because Remarks holds text, where '9' sorts above '10'.
    EXPECT_EQ(inCopy.scalar(QStringLiteral("SELECT MAX(CAST(Remarks AS INTEGER)) FROM Employees WHERE EmpName LIKE 'Loop %'")).toInt(),
              loopRows);
    // The rows written before the loop began, told apart by their name: 'Employee %' does not
    // match the writer's 'Loop %'.
    EXPECT_EQ(inCopy.scalar(QStringLiteral("SELECT COUNT(*) FROM Employees WHERE EmpName LIKE 'Employee %'")).toInt(), 1500);
}

TEST_F(BackupRules, CopyOfAMissingDatabaseSaysSoAndLeavesNothing)
{
    // The folder Elsewhere does not exist either, so the refusal has to cover a missing path as
    // well as a missing file, and it names the path in full.
    const QString missing = QDir(book.folder()).filePath(QStringLiteral("Elsewhere/Uninstall.db"));
    EXPECT_EQ(failureOf([&] { backup::backUp(missing, folder, Noon); }),
              QStringLiteral("The database %1 was not found.").arg(missing));
    EXPECT_EQ(filesIn(folder), QStringList());
}

// Run by the test below as an ordinary user (fixtures::becomeOrdinaryUser): a copy of the book
// TARVO_BOOK into TARVO_COPIES, what the user was told written to TARVO_SAID ("made" where it was).
class CopyOfTheBook : public ::testing::Test {
    // The child is a process of its own and shares no variables with the test that starts it. The
    // paths come in through the environment, and the outcome goes back through a file.
    void TestBody() override
    {
        const QString said = failureOf([] {
            backup::backUp(qEnvironmentVariable("TARVO_BOOK"), qEnvironmentVariable("TARVO_COPIES"), Noon);
        });
        QFile out(qEnvironmentVariable("TARVO_SAID"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // failureOf gives "(no failure)" where nothing was thrown. That is turned into the short
        // word the parent compares with; a refusal is passed on as it was said.
        const QByteArray text = said == u"(no failure)" ? QByteArray("made") : said.toUtf8();
        ASSERT_EQ(out.write(text), text.size());
    }
};
// The constant is there for its initializer, which registers the child before main runs. The name
// in quotes has to be the one the test below hands to runAsOrdinaryUser.
const bool copyOfTheBook = fixtures::registerChildTest<CopyOfTheBook>("CopyOfTheBook");

// A copy made as an ordinary user leaves the book's folder as it found it. A book whose folder the
// user may not write cannot be read by SQLite, which must make its log beside it: the copy is
// refused in words naming that folder and the way out, and once the folder may be written it is
// made. A book the user may not write is read through a log and an index SQLite makes beside it
// read-only, which would refuse the program's start once the book may be written: they go once
// the copy is made.
TEST_F(BackupRules, ACopyAsAnOrdinaryUserLeavesTheBooksFolderAsFoundAndNamesAFolderItMayNotWrite)
{
    // SQLite removes the log and its index when the last connection closes. Left open, this
    // connection would keep both beside the book, and the listing of that folder could not show
    // what the copy left there.
    book.conn().close();
    // Kept one folder above the book's own, which is made read-only in the first row and is listed
    // afterwards: the answer must be writable there and must not show up in that list.
    const QString said = QDir(book.folder()).filePath(QStringLiteral("said"));
    const auto readable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    // On a folder the execute bits allow passing through to the files inside. Without them the
    // book could not be reached at all, which is a different failure from a folder that may not be
    // written.
    const auto open = readable | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    // Each row takes the write permission from one path, expects the outcome in `said`, and then
    // puts back the permissions in `was`.
    const struct {
        const char* name;
        QString readOnly; // made read-only
        QFileDevice::Permissions was;
        const char* said; // {folder}: the book's folder; "made" where the copy was made
    } rows[] = {
        {"the book's folder read-only", uninstall, open | QFile::WriteOwner,
         "The copy could not be made. The folder {folder} of the database may not be written, and the database "
         "cannot be used without its log files beside it: allow writing to that folder, then try again."},
        {"the book read-only", database, readable | QFile::WriteOwner, "made"},
    };
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::setPermissions(book.folder(), open | QFile::WriteOwner));
    // Run as root, the test has made files that belong to root. They are given to the ordinary
    // user, so that the permission bits set below alone decide what he may write. Root itself
    // passes over those bits, which is why the copy is made in a child under another user.
    if (::geteuid() == 0) {
        for (const QString& path : {book.folder(), uninstall, database, folder})
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), fixtures::OrdinaryUser, fixtures::OrdinaryUser), 0);
    }
    // Gives back what the child wrote to `said`, or nothing where the child could not be run as
    // that user. Home, temporary and runtime folders all point into the test's own folder, which
    // was made his above, since he may have no right to those of the user running the tests.
    const auto copy = [&] {
        return fixtures::runAsOrdinaryUser(
            "CopyOfTheBook",
            {QStringLiteral("TARVO_BOOK=") + database, QStringLiteral("TARVO_COPIES=") + folder,
             QStringLiteral("TARVO_SAID=") + said, QStringLiteral("HOME=") + book.folder(),
             QStringLiteral("TMPDIR=") + book.folder(), QStringLiteral("XDG_RUNTIME_DIR=") + book.folder()},
            said);
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Both rows make their copy at Noon. A copy left from the row before would push the next
        // one to a name ending in -2, and the list expected below would not match.
        for (const QString& name : filesIn(folder))
            ASSERT_TRUE(QFile::remove(QDir(folder).filePath(name)));
        // The folder keeps its execute bits and loses the write bit; the book, a plain file, is
        // left with its read bits alone.
        ASSERT_TRUE(QFile::setPermissions(row.readOnly, row.readOnly == uninstall ? open : readable));
        const std::optional<QString> told = copy();
        // No answer means the child could not change its user on this machine, which says nothing
        // about the copy, so the test is skipped rather than failed.
        if (!told)
            GTEST_SKIP() << "running as root, the copy could not be made as the user nobody";
        EXPECT_EQ(*told, QString::fromLatin1(row.said).replace(QStringLiteral("{folder}"), uninstall));
        EXPECT_EQ(filesIn(uninstall), QStringList{QStringLiteral("Uninstall.db")});
        const QStringList copies{backup::copyFileName(backup::CopyKind::Regular, Noon)};
        EXPECT_EQ(filesIn(folder), *told == u"made" ? copies : QStringList());

        // The advice followed.
        ASSERT_TRUE(QFile::setPermissions(row.readOnly, row.was));
        // Only the refused row comes here. The write permission is back, so the same call has to
        // succeed, and under the plain name without a number, because the refused attempt left
        // nothing in the folder.
        if (*told != u"made") {
            EXPECT_EQ(copy(), std::optional(QStringLiteral("made")));
            EXPECT_EQ(filesIn(uninstall), QStringList{QStringLiteral("Uninstall.db")});
            EXPECT_EQ(filesIn(folder), copies);
        }
    }
}

// ---------------------------------------------------------------- restore

TEST_F(BackupRules, RestorePutsTheCopyInPlaceAndKeepsTheDatabaseItReplaced)
{
    const backup::Copy copy = backup::backUp(database, folder, Noon);
    // A row the copy does not hold. It tells the two books apart afterwards: one in the kept copy,
    // none in the restored book.
    book.conn().execute(QStringLiteral("INSERT INTO Employees (EmpName) VALUES ('After the copy')"));
    book.conn().close(); // the program is closed

    // A moment with single digits in it, to show that they are padded in the name: 13:05:09
    // becomes 130509.
    const QDateTime later(QDate(2026, 12, 12), QTime(13, 5, 9));
    // What comes back is the copy of the book that was replaced, not the one restored from. Its
    // name carries the moment of the restore.
    const backup::Copy kept = backup::restore(database, copy.path, folder, later);

    EXPECT_EQ(kept.path, QDir(folder).filePath(QStringLiteral("Uninstall-before-restore-2026-12-12-130509.db")));
    EXPECT_EQ(kept.kind, backup::CopyKind::BeforeRestore);
    const QString countAfter = QStringLiteral("SELECT COUNT(*) FROM Employees WHERE EmpName = 'After the copy'");
    EXPECT_EQ(valueIn(kept.path, countAfter).toInt(), 1);
    EXPECT_EQ(valueIn(database, countAfter).toInt(), 0);
    EXPECT_TRUE(backup::checkFile(database).sound());
    EXPECT_EQ(filesIn(uninstall), QStringList{QStringLiteral("Uninstall.db")});

    // The list runs from the newest: the book kept at 13:05:09 stands before the copy taken at
    // 12:00.
    const QList<backup::Copy> copies = backup::listCopies(folder);
    ASSERT_EQ(copies.size(), 2);
    EXPECT_EQ(copies.at(0).path, kept.path);
    EXPECT_EQ(copies.at(1).path, copy.path);
}

// With no database at all, the copy becomes it, and there is nothing to keep.
TEST_F(BackupRules, RestoreWithoutADatabaseMakesItFromTheCopy)
{
    const backup::Copy copy = backup::backUp(database, folder, Noon);
    book.conn().close();
    // The empty ending is the book itself, the others its log and the log's index. A file that is
    // not there is passed over, since the result of the removal is not looked at.
    for (const char* side : {"", "-wal", "-shm"})
        QFile::remove(database + QLatin1String(side));

    const backup::Copy kept = backup::restore(database, copy.path, folder, Noon);
    // An empty path is how restore says there was no book to keep; a caller has to look at it
    // before using the returned copy.
    EXPECT_TRUE(kept.path.isEmpty());
    EXPECT_TRUE(backup::checkFile(database).sound());
    // The fixture's book has one financial year, so a new empty database put in place of the copy
    // would not pass here.
    EXPECT_EQ(valueIn(database, QStringLiteral("SELECT COUNT(*) FROM FinancialYear")).toInt(), 1);
    EXPECT_EQ(filesIn(folder), QStringList{QStringLiteral("Uninstall-2026-12-12-120000.db")});
}

TEST_F(BackupRules, RestoreAfterTheProgramDiedKeepsWhatItsJournalHeldAndLeavesNoJournalBehind)
{
    const backup::Copy copy = backup::backUp(database, folder, Noon);
    book.conn().close();
    // The program dies: its files stay on disk as they are, the last row in the journal only.
    leaveInLogOnly(database, QStringLiteral("INSERT INTO Employees (EmpName) VALUES ('Only in the journal')"));

    // A minute after the copy, so the kept book gets a moment of its own in its name: 12:01:00.
    const backup::Copy kept = backup::restore(database, copy.path, folder, Noon.addSecs(60));

    const QString journalRow = QStringLiteral("SELECT COUNT(*) FROM Employees WHERE EmpName = 'Only in the journal'");
    // The row was in the log alone, so the kept copy must be made by reading the book together
    // with its log; copying the main file by itself would lose it.
    EXPECT_EQ(valueIn(kept.path, journalRow).toInt(), 1);
    // A log of the old book left beside the new one is a danger, since SQLite looks for a log by
    // the name of the database it opens and could take it for part of the restored book.
    EXPECT_EQ(filesIn(uninstall), QStringList{QStringLiteral("Uninstall.db")});
    EXPECT_TRUE(backup::checkFile(database).sound());
    EXPECT_EQ(valueIn(database, journalRow).toInt(), 0);
}

// A copy whose newest write sits in the log beside it: what SQLite reads of the copy, the log
// included, is what is restored, and the copy's files are left as they were.
TEST_F(BackupRules, RestoreTakesTheRowsTheCopysLogHolds)
{
    const backup::Copy copy = backup::backUp(database, folder, Noon);
    book.conn().close();
    leaveInLogOnly(copy.path, QStringLiteral("INSERT INTO Employees (EmpName) VALUES ('Only in the log')"));
    const QString logRow = QStringLiteral("SELECT COUNT(*) FROM Employees WHERE EmpName = 'Only in the log'");
    // The main file copied without its log shows that the row is not in it. The row found after
    // the restore can then have come from the log alone.
    const QString fileAlone = QDir(book.folder()).filePath(QStringLiteral("alone.db"));
    ASSERT_TRUE(QFile::copy(copy.path, fileAlone));
    ASSERT_EQ(valueIn(fileAlone, logRow).toInt(), 0);
    // No query is run on the copy itself before its bytes are taken: the last connection to close
    // would move the log into the file and delete it, and there would be nothing left to test.
    const QByteArray copyBytes = bytesOf(copy.path);
    const QByteArray logBytes = bytesOf(copy.path + QStringLiteral("-wal"));

    backup::restore(database, copy.path, folder, Noon.addSecs(60));

    EXPECT_EQ(valueIn(database, logRow).toInt(), 1);
    EXPECT_TRUE(backup::checkFile(database).sound());
    EXPECT_EQ(filesIn(uninstall), QStringList{QStringLiteral("Uninstall.db")});
    EXPECT_TRUE(bytesOf(copy.path) == copyBytes);
    EXPECT_TRUE(bytesOf(copy.path + QStringLiteral("-wal")) == logBytes);
}

// A copy stamped by a newer version in its log alone is refused as one stamped in its file.
TEST_F(BackupRules, RestoreRefusesACopyWhoseLogStampsItNewer)
{
    const backup::Copy copy = backup::backUp(database, folder, Noon);
    book.conn().close();
    // One above the version this program writes is the lowest that must be refused. SQLite keeps
    // user_version in the first page of the database, so the new number goes through the log like
    // any other change, and the main file still shows the old one.
    leaveInLogOnly(copy.path, QStringLiteral("PRAGMA user_version = %1").arg(appdb::KeptVersion + 1));
    const QByteArray before = bytesOf(database);
    const QByteArray copyBytes = bytesOf(copy.path);
    const QByteArray logBytes = bytesOf(copy.path + QStringLiteral("-wal"));
    // The folder holds the copy's log beside the copy, so the list after the refusal is compared
    // with this one and not with a single name. It also shows that no copy of the book was kept
    // for a restore that did not happen.
    const QStringList copies = filesIn(folder);

    EXPECT_EQ(failureOf([&] { backup::restore(database, copy.path, folder, Noon.addSecs(60)); }),
              QStringLiteral("The copy cannot be restored. It was written by a newer version of the program, which "
                             "this version cannot open. Restore it with the newer version's Back-Up Utility, or "
                             "choose a copy made by this version."));

    EXPECT_TRUE(bytesOf(database) == before);
    EXPECT_EQ(filesIn(uninstall), QStringList{QStringLiteral("Uninstall.db")});
    EXPECT_TRUE(bytesOf(copy.path) == copyBytes);
    EXPECT_TRUE(bytesOf(copy.path + QStringLiteral("-wal")) == logBytes);
    EXPECT_EQ(filesIn(folder), copies);
}

// One way to spoil a copy: `count` bytes are overwritten from `offset` on, and `refusal` is the
// whole sentence the user must be told. `what` names the case for the reader and is not used by
// the test.
struct Damage {
    const char* what;
    qint64 offset; // -1: the page of the Employees table
    int count;
    const char* refusal;
};

class DamagedCopy : public BackupRules, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedCopy, IsRefusedAndTheDatabaseIsUntouched)
{
    const Damage damage = GetParam();
    const backup::Copy copy = backup::backUp(database, folder, Noon);
    // The copy is spoiled after backUp has finished, as by a bad disk later on, so it is the
    // restore's own check that has to find it. A negative offset has the page looked up in the
    // copy itself, because its place depends on what the book holds.
    overwrite(copy.path, damage.offset < 0 ? employeesPageOffset(copy.path) : damage.offset, damage.count);
    book.conn().close(); // not in use: the refusal is the copy's
    const QByteArray before = bytesOf(database);
    // An empty content here would let the comparison after the refusal pass without having
    // compared anything.
    ASSERT_FALSE(before.isEmpty());

    EXPECT_EQ(failureOf([&] { backup::restore(database, copy.path, folder, Noon.addSecs(60)); }),
              QString::fromUtf8(damage.refusal));

    EXPECT_EQ(bytesOf(database), before);
    EXPECT_EQ(filesIn(uninstall), QStringList{QStringLiteral("Uninstall.db")});
    // Just the copy: the refusal comes before the book in place is put aside, so no before-restore
    // file appears.
    EXPECT_EQ(filesIn(folder), QStringList{QStringLiteral("Uninstall-2026-12-12-120000.db")});
}

// The first 100 bytes are SQLite's file header, and without it the file is no database at all.
// With a page of rows overwritten the header is still good, so the file opens and only a look
// through its pages finds the harm. The two cases must give different sentences.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedCopy,
    ::testing::Values(Damage{"header", 0, 100, "The copy cannot be restored. The file is not a database."},
                      Damage{"rows", -1, 4096, "The copy cannot be restored. The file is damaged."}));

TEST_F(BackupRules, RestoreOfAnotherProgramsDatabaseIsRefused)
{
    const QString other = QDir(book.folder()).filePath(QStringLiteral("other.db"));
    {
        // In a block of its own, so that the connection is closed and the file complete before the
        // restore reads it. The file is sound in itself and is refused for what it holds: one
        // table that is not the program's.
        db::Connection conn(other, db::Connection::OpenMode::OpenOrCreate);
        conn.execute(QStringLiteral("CREATE TABLE Notes (Body TEXT)"));
    }
    book.conn().close();
    const QByteArray before = bytesOf(database);
    EXPECT_EQ(failureOf([&] { backup::restore(database, other, folder, Noon); }),
              QStringLiteral("The copy cannot be restored. The file is not a database of this program."));
    EXPECT_EQ(bytesOf(database), before);
    EXPECT_EQ(filesIn(uninstall), QStringList{QStringLiteral("Uninstall.db")});
}

TEST_F(BackupRules, RestoreAndCompactionAreRefusedWhileTheDatabaseIsOpenElsewhere)
{
    const backup::Copy copy = backup::backUp(database, folder, Noon);
    // With the connection open this row is in the log beside the book, so both files are compared
    // after the refusals; a refused step that emptied the log into the book would be found.
    book.conn().execute(QStringLiteral("INSERT INTO Employees (EmpName) VALUES ('Still here')"));
    // The book's connection stays open, as the program's does while it runs.
    const QByteArray before = bytesOf(database);
    const QByteArray walBefore = bytesOf(database + QStringLiteral("-wal"));

    // Both steps are tried in turn on the same open book, so a lock left behind by the first
    // refusal would also show in what follows.
    EXPECT_EQ(failureOf([&] { backup::restore(database, copy.path, folder, Noon.addSecs(60)); }), InUse);
    EXPECT_EQ(failureOf([&] { backup::compact(database, folder, Noon.addSecs(60)); }), InUse);

    EXPECT_EQ(bytesOf(database), before);
    EXPECT_EQ(bytesOf(database + QStringLiteral("-wal")), walBefore);
    EXPECT_EQ(filesIn(folder), QStringList{QStringLiteral("Uninstall-2026-12-12-120000.db")});
    // The open connection still reads its row and can write another. It could not go on like this
    // if a refused step had kept a lock on the book.
    EXPECT_EQ(book.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM Employees WHERE EmpName = 'Still here'")).toInt(), 1);
    book.conn().execute(QStringLiteral("INSERT INTO Employees (EmpName) VALUES ('Writes go on')"));
}

// ---------------------------------------------------------------- compaction

TEST_F(BackupRules, CompactionShrinksAFileWithDeletedRowsAndKeepsEveryRow)
{
    // Rows enough that their pages, not the schema's, make most of the file.
    addEmployees(6000, 400);
    // Two rows in three go: of 6000 the 2000 with a number divisible by three stay. SQLite keeps
    // the room of deleted rows inside the file, so the file gets smaller only when it is rebuilt.
    book.conn().execute(QStringLiteral("DELETE FROM Employees WHERE EmpID % 3 <> 0"));
    // The rows boiled down to one line of text: their count, the sum of their numbers, the sum of
    // the lengths of their remarks and the sum of the codes of the first letters. A row lost,
    // renumbered or cut short changes it.
    const QString summary = QStringLiteral(
        "SELECT COUNT(*) || ' ' || SUM(EmpID) || ' ' || SUM(LENGTH(Remarks)) || ' ' || "
        "SUM(unicode(Remarks)) FROM Employees");
    const QString rowsBefore = book.conn().scalar(summary).toString();
    book.conn().close();
    const qint64 sizeBefore = QFileInfo(database).size();

    const backup::Compaction result = backup::compact(database, folder, Noon);

    // Nothing was wrong with the book, so no problem is named and no copy is kept: keptAs stays
    // empty and the copies' folder has no file. A copy is kept only where something had to be
    // mended.
    EXPECT_EQ(result.problems, QStringList());
    EXPECT_EQ(result.keptAs, QString());
    EXPECT_EQ(result.sizeBefore, sizeBefore);
    EXPECT_EQ(result.sizeAfter, QFileInfo(database).size());
    // With two thirds of the rows gone, a rebuilt file has to be under half the old size even with
    // the schema's own pages counted in.
    EXPECT_LT(result.sizeAfter, sizeBefore / 2);
    EXPECT_EQ(valueIn(database, summary).toString(), rowsBefore);
    EXPECT_EQ(valueIn(database, QStringLiteral("SELECT COUNT(*) FROM Employees")).toInt(), 2000);
    EXPECT_TRUE(backup::checkFile(database).sound());
    EXPECT_EQ(filesIn(uninstall), QStringList{QStringLiteral("Uninstall.db")});
    EXPECT_EQ(filesIn(folder), QStringList());
}

// What the book keeps beside its lines (its totals, their triggers, the lines' dates, the
// indexes of this version) is compared and made again by a repair, which says what it mended
// and keeps the book as it was, whether the difference shows in its objects or only in its rows.
struct KeptDamage {
    // The steps run in the order of the fields: first document, damage, second document, triggers
    // made again. `what` names the case for the reader.
    const char* what;
    const char* damage; // run on the book with its first document
    bool second;        // a second document is written after the damage
    const char* remade; // triggers made again as they were after that, by name
    // The sentences compact must report, whole and in this order. What was found in the objects
    // comes before what was found in the totals.
    QStringList problems;
};

class MendedBook : public BackupRules, public ::testing::WithParamInterface<KeptDamage> {};

TEST_P(MendedBook, IsReportedMendedAndKeptAsItWas)
{
    const KeptDamage& c = GetParam();
    const qint64 acc = book.addAccount(12001, QStringLiteral("Retail Mart"));
    const QString item = book.addItem(QStringLiteral("SOAP01"), QStringLiteral("Soap"), 12, {}, {});
    // A sale on 3 August 2026 with a debit, an equal credit and one stock line, so that the
    // accounts' totals, the day book and the items' totals all have something to be wrong about.
    const qint64 first = book.addDocument(32, 1, {2026, 8, 3});
    book.addDebit(first, acc, text::Money::fromRaw(1205000));
    book.addCredit(first, 40001001, text::Money::fromRaw(1205000));
    book.addStockOut(first, item, 2.5, text::Money::fromRaw(482000));
    std::map<QString, QString> triggers;
    // The text of the triggers is read before the damage, since a dropped trigger is gone from
    // sqlite_master too. Made again from this text, a trigger is the same as before, and only the
    // rows written without it give the damage away.
    for (const auto& r : book.conn().select(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'trigger'")).rows)
        triggers[r[0].toString()] = r[1].toString();
    // Several cases hold more than one statement. The triggers still in place carry a change on: a
    // debit written over in AccTotals puts the month and the sums to each month's end out as well,
    // while one written over in AccToMonth puts out that one row.
    book.conn().executeScript(QString::fromLatin1(c.damage));
    if (c.second) {
        // October leaves nine month ends to the close of the year in June. With no trigger to sum
        // its lines, two accounts are out at nine ends each, which makes the 18 of the cases
        // below, and the one item is out at 9.
        const qint64 second = book.addDocument(32, 2, {2026, 10, 5});
        book.addDebit(second, acc, text::Money::fromRaw(250000));
        book.addCredit(second, 40001001, text::Money::fromRaw(250000));
        book.addStockIn(second, item, 4, text::Money::fromRaw(75000));
    }
    // An empty list gives no names, so most cases pass straight through. A name that was not among
    // the triggers makes at() throw, which fails the test instead of leaving the trigger out.
    for (const QString& name : QString::fromLatin1(c.remade).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        book.conn().execute(triggers.at(name));
    book.conn().close();
    // Taken once the connection is closed and the log is back in the file. The kept copy has to
    // equal these bytes exactly: it is the file as it was found, with its faults, not a rebuilt
    // one.
    const QByteArray damaged = bytesOf(database);

    const backup::Compaction result = backup::compact(database, folder, Noon);

    EXPECT_EQ(result.problems, c.problems);
    EXPECT_EQ(result.keptAs, QDir(folder).filePath(QStringLiteral("Uninstall-before-repair-2026-12-12-120000.db")));
    EXPECT_TRUE(bytesOf(result.keptAs) == damaged);
    EXPECT_TRUE(backup::checkFile(database).sound());
    // Whole again: nothing left for an opening to mend, and the fixture checks the totals and
    // the lines' dates as it closes.
    book.conn().open(database);
    // ensureKeptTotals mends what it finds wrong and reports it, so a report with nothing in it
    // shows that the repair left no work for the program's next start.
    EXPECT_FALSE(appdb::ensureKeptTotals(book.conn()).any());
    // The customer's debits over both documents: 1205000 and 250000 make 1455000. Without the
    // second document the first stands alone.
    EXPECT_EQ(book.conn().scalar(QStringLiteral("SELECT SUM(Debit) FROM AccTotals WHERE AccCode = ?"), {acc}).toLongLong(),
              c.second ? 1455000 : 1205000);
}

// Builds the one sentence that reports totals out of step. All the kinds found go into the same
// sentence, so `kinds` must list them with their counts in the order the program does.
QString totalsOff(const char* kinds)
{
    return QStringLiteral("These kept totals disagreed with the lines they sum and were made again from the lines: %1.")
        .arg(QLatin1String(kinds));
}

// The replaced trigger counts debits twice and credits once. In the second document only the
// customer's line has a debit, so one account is out, not two: 1 total by kind, 1 month and 9
// month ends. Where January is removed, both accounts of the sale lose their sum through that
// month, hence the 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, MendedBook,
    ::testing::Values(
        // The account's row of the sale's kind, its row of the month over every kind, and its
        // sums through August and each month after it to the year's last, June (11 months).
        KeptDamage{"a total written over", "UPDATE AccTotals SET Debit = 1 WHERE AccCode = 40001001", false, "",
                   {totalsOff("1 of the accounts' totals by document kind, 1 of the accounts' monthly totals and 11 of "
                              "the accounts' totals to each month's end")}},
        KeptDamage{"an account's month written over", "UPDATE AccMonths SET Credit = 7 WHERE AccCode = 40001001", false,
                   "", {totalsOff("1 of the accounts' monthly totals and 11 of the accounts' totals to each month's end")}},
        KeptDamage{"an account's sums through a month written over",
                   "UPDATE AccToMonth SET Credit = 7 WHERE AccCode = 40001001 AND Month = '2026-09'", false, "",
                   {totalsOff("1 of the accounts' totals to each month's end")}},
        KeptDamage{"an item's sums through a month written over",
                   "UPDATE ItemToMonth SET QtyOut = 1 WHERE Month = '2027-06'", false, "",
                   {totalsOff("1 of the items' stock totals to each month's end")}},
        // A month of the year lost: the year's sums through it go with it.
        KeptDamage{"a month of the year removed",
                   "DELETE FROM YearMonths WHERE Month = '2027-01'; DELETE FROM AccToMonth WHERE Month = '2027-01'",
                   false, "", {totalsOff("1 of the months of the financial years and 2 of the accounts' totals to each "
                                         "month's end")}},
        KeptDamage{"the day book's total written over", "UPDATE DayBookTotals SET Debit = 1, Lines = 9", false, "",
                   {totalsOff("1 of the day book's totals")}},
        KeptDamage{"an item's total written over", "UPDATE ItemTotals SET QtyOut = 1", false, "",
                   {totalsOff("1 of the items' stock totals and 11 of the items' stock totals to each month's end")}},
        KeptDamage{"an account's widest description written over",
                   "UPDATE AccWidestDesc SET Holders = Holders + 3 WHERE AccCode = 40001001", false, "",
                   {totalsOff("1 of the accounts' widest descriptions by month")}},
        KeptDamage{"a trigger's body replaced, a line summed by it",
                   "DROP TRIGGER SubTransactions_TotalsIn; CREATE TRIGGER SubTransactions_TotalsIn AFTER INSERT ON "
                   "SubTransactions BEGIN INSERT INTO AccTotals (AccCode, fyid, Month, TranType, Debit, Credit, Lines) "
                   "SELECT new.AccCode, t.fyid, IFNULL(substr(t.TranDate, 1, 7), '~'), t.TranType, 2 * IFNULL(new.Debit, 0), "
                   "IFNULL(new.Credit, 0), 1 FROM Transactions t WHERE t.TranNo = new.TranNo AND t.Cancel = 0 ON CONFLICT "
                   "DO UPDATE SET Debit = Debit + excluded.Debit, Credit = Credit + excluded.Credit, Lines = Lines + 1; END;",
                   true, "",
                   {QStringLiteral("These parts of the database had been changed and were made again as this version "
                                   "makes them: trigger SubTransactions_TotalsIn."),
                    totalsOff("1 of the accounts' totals by document kind, 1 of the accounts' monthly totals and 9 of "
                              "the accounts' totals to each month's end")}},
        KeptDamage{"lines written while the totals' triggers were missing, the triggers made again",
                   "DROP TRIGGER SubTransactions_TotalsIn; DROP TRIGGER StockFlow_TotalsIn;", true,
                   "SubTransactions_TotalsIn StockFlow_TotalsIn",
                   {totalsOff("2 of the accounts' totals by document kind, 2 of the accounts' monthly totals, 1 of "
                              "the items' stock totals, 18 of the accounts' totals to each month's end and 9 of the "
                              "items' stock totals to each month's end")}},
        KeptDamage{"a trigger still missing",
                   "DROP TRIGGER StockFlow_TotalsIn;", true, "",
                   {QStringLiteral("These parts of the database were missing and were made again: trigger "
                                   "StockFlow_TotalsIn."),
                    totalsOff("1 of the items' stock totals and 9 of the items' stock totals to each month's end")}},
        KeptDamage{"the day book's totals dropped", "DROP TABLE DayBookTotals;", false, "",
                   {QStringLiteral("These parts of the database were missing and were made again: table "
                                   "DayBookTotals, trigger DayBookTotals_Empty.")}},
        KeptDamage{"lines written while the date triggers were missing, the triggers made again",
                   "DROP TRIGGER SubTransactions_DateIn; DROP TRIGGER StockFlow_DateIn;", true,
                   "SubTransactions_DateIn StockFlow_DateIn",
                   {QStringLiteral("What the lines keep of their documents (the date, and on stock lines the party, "
                                   "kind and year) disagreed with the documents on 2 ledger and 1 stock lines; it was "
                                   "set from the documents.")}},
        KeptDamage{"the bin cards' index dropped", "DROP INDEX StockFlow_ItemDate;", false, "",
                   {QStringLiteral("These parts of the database were missing and were made again: index "
                                   "StockFlow_ItemDate.")}},
        KeptDamage{"the ledger's index made on the account alone",
                   "DROP INDEX SubTransactions_AccDate; CREATE INDEX SubTransactions_AccDate ON SubTransactions (AccCode);",
                   false, "",
                   {QStringLiteral("These parts of the database had been changed and were made again as this version "
                                   "makes them: index SubTransactions_AccDate.")}},
        KeptDamage{"a trigger no version makes",
                   "CREATE TRIGGER StockFlow_Stray AFTER INSERT ON StockFlow BEGIN SELECT 1; END;", false, "",
                   {QStringLiteral("These parts of the database are not this version's and were removed: trigger "
                                   "StockFlow_Stray.")}}));

// A fault made by editing SQLite's own list of objects. `problem` is the one sentence the repair
// must report for it.
struct Breakage {
    const char* what;
    const char* schemaEdit; // run with writable_schema on
    const char* problem;
};

class RepairedDatabase : public BackupRules, public ::testing::WithParamInterface<Breakage> {};

TEST_P(RepairedDatabase, IsReportedRebuiltAndKeptAsItWas)
{
    addEmployees(400, 50);
    // An index made for this test, so that both cases can harm it while the rows of the table stay
    // whole and can be read again in full.
    book.conn().execute(QStringLiteral("CREATE INDEX Employees_Remarks ON Employees (Remarks)"));
    // With writable_schema on, sqlite_master can be edited like a plain table. Taking out the
    // index's row leaves its pages in the file with no owner; changing its text makes it claim to
    // sort by EmpName while its entries still hold Remarks.
    book.conn().executeScript(QStringLiteral("PRAGMA writable_schema=ON; ") + QString::fromUtf8(GetParam().schemaEdit)
                              + QStringLiteral("; PRAGMA writable_schema=OFF;"));
    book.conn().close();
    // Makes sure the edit did harm the file, since a repair of a sound book would prove nothing.
    ASSERT_FALSE(backup::checkFile(database).sound());
    const QByteArray damaged = bytesOf(database);
    const QString rows = QStringLiteral("SELECT COUNT(*) || ' ' || SUM(EmpID) FROM Employees");
    const QString rowsBefore = valueIn(database, rows).toString();

    const backup::Compaction result = backup::compact(database, folder, Noon);

    EXPECT_EQ(result.problems, QStringList{QString::fromUtf8(GetParam().problem)});
    EXPECT_EQ(result.keptAs, QDir(folder).filePath(QStringLiteral("Uninstall-before-repair-2026-12-12-120000.db")));
    EXPECT_EQ(bytesOf(result.keptAs), damaged);
    EXPECT_TRUE(backup::checkFile(database).sound());
    // The same count and sum of numbers as before the repair: the rows are taken over from the
    // table, and the index is made anew from them.
    EXPECT_EQ(valueIn(database, rows).toString(), rowsBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RepairedDatabase,
    ::testing::Values(
        Breakage{"index pages no longer named", "DELETE FROM sqlite_master WHERE name = 'Employees_Remarks'",
                 "Some space in the file is lost."},
        Breakage{"index out of step with its table",
                 "UPDATE sqlite_master SET sql = 'CREATE INDEX Employees_Remarks ON Employees (EmpName)' "
                 "WHERE name = 'Employees_Remarks'",
                 "An index does not match its table."}));

TEST_F(BackupRules, CompactionThatCannotReadTheDatabaseLeavesItAsItWas)
{
    addEmployees(400, 50);
    book.conn().close();
    // Here a page of the table's own rows is lost, not an index that can be made again from them.
    // There is nothing to rebuild from, so the step has to give up.
    overwrite(database, employeesPageOffset(database), 4096);
    const QByteArray before = bytesOf(database);

    const QString reason = failureOf([&] { backup::compact(database, folder, Noon); });

    EXPECT_EQ(reason, QStringLiteral("The database could not be rebuilt. The file is damaged. Restore a back-up copy."));
    // No before-repair copy is kept, because the book was not replaced and is still there as it
    // was.
    EXPECT_EQ(filesIn(folder), QStringList());
    EXPECT_EQ(bytesOf(database), before);
    EXPECT_EQ(filesIn(uninstall), QStringList{QStringLiteral("Uninstall.db")});
}

// Run by the test below in a process of its own: Compact & Repair of a book on a disk with room
// for the index of its WAL and not for the rebuilt book beside it.
class CompactOnAFullDisk : public BookTest {
    void TestBody() override
    {
        addEmployees(400, 50);
        book.conn().close();
        const QString small = qEnvironmentVariable("TARVO_SMALL_DISK");
        const QString onSmall = QDir(small).filePath(QStringLiteral("Uninstall.db"));
        // The book is made on the ordinary disk and copied over after its connection is closed, so
        // the one file is all of it and no log has to go along.
        ASSERT_TRUE(QFile::copy(database, onSmall));
        // SQLite makes the index of a log in blocks of 32 KiB, so 64 KiB lets the book be opened.
        // The check two steps on makes sure that the book is larger than the room left, otherwise
        // the rebuild would fit.
        ASSERT_TRUE(fixtures::leaveRoom(small, 64 * 1024));
        const QByteArray before = bytesOf(onSmall);
        ASSERT_GT(before.size(), 64 * 1024);

        // The copies' folder is on the other disk, which has room. The sentence therefore has to
        // name the folder of the book, where the rebuilt file was to be written.
        EXPECT_EQ(failureOf([&] { backup::compact(onSmall, folder, Noon); }),
                  QStringLiteral("The database could not be rebuilt. The disk of the folder %1 is full: free some "
                                 "space on it, then try again.")
                      .arg(QDir::toNativeSeparators(small)));
        EXPECT_TRUE(bytesOf(onSmall) == before);
        // The filler is the file that leaveRoom put there to use up the disk. Beside it only the
        // book is left: the rebuilt file that was begun is gone and takes no room.
        EXPECT_EQ(filesIn(small), (QStringList{QStringLiteral("Uninstall.db"), QStringLiteral("filler")}));
    }
};
// Registered before main runs, under the name that the test below passes to runChildOnPrivateDisk.
const bool compactOnAFullDisk = fixtures::registerChildTest<CompactOnAFullDisk>("CompactOnAFullDisk");

// A repair that finds no room beside the book says the disk of the book's folder is full, naming
// it, and leaves the book as it was. The disk is a small one mounted for the child process alone.
TEST(BackupRulesFullDisk, ARepairWithNoRoomNamesTheFullFolder)
{
    // The second name is the environment variable in which the child looks for the folder of the
    // mounted disk, so it has to stay the same in both places.
    fixtures::runChildOnPrivateDisk("CompactOnAFullDisk", "TARVO_SMALL_DISK", "1m");
}

// ---------------------------------------------------------------- pruning

// Older regular copies (one per day before the book's day) and one before-restore copy.
void placeOldCopies(const QString& folder, int count)
{
    // The files get proper names but a content that is no database. That is enough, because copies
    // are listed and pruned by their names; the test would fail if the old ones were opened and
    // checked.
    QDir().mkpath(folder);
    for (int day = 1; day <= count; ++day) {
        QFile f(QDir(folder).filePath(backup::copyFileName(backup::CopyKind::Regular, Noon.addDays(-day))));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("an older copy");
    }
    // At 400 days this is older than the regular copies placed here, so it would be the first to
    // go if pruning went by age and not by kind.
    QFile kept(QDir(folder).filePath(backup::copyFileName(backup::CopyKind::BeforeRestore, Noon.addDays(-400))));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
}

// One case of pruning: so many copies there already, so many to keep, and how many of the oldest
// must go once the new one is made.
struct Keeping {
    int existing;
    int keep;
    int deleted; // the oldest regular copies that go
};

class Pruning : public BackupRules, public ::testing::WithParamInterface<Keeping> {};

TEST_P(Pruning, FollowsASoundNewCopyAndSparesTheRestoreCopies)
{
    const Keeping k = GetParam();
    placeOldCopies(folder, k.existing);

    // Copies, checks the copy and only then prunes, so the new copy counts among those kept.
    const backup::Copy copy = backup::backUpNow(database, backup::Settings{folder, k.keep}, Noon);

    const QList<backup::Copy> copies = backup::listCopies(folder);
    QList<backup::Copy> regular;
    for (const backup::Copy& c : copies)
        if (c.kind == backup::CopyKind::Regular)
            regular << c;
    // The new copy adds one to those that were there: 31 and the new one less 2 deleted leaves 30.
    ASSERT_EQ(regular.size(), k.existing + 1 - k.deleted);
    EXPECT_EQ(regular.first().path, copy.path);
    // Shows that it was the oldest that went. Of 31 copies, one for each day back, 2 are deleted,
    // so the oldest left is of 29 days before Noon; of 5 with 3 deleted it is of 2 days before.
    EXPECT_EQ(regular.last().takenAt, Noon.addDays(-(k.existing - k.deleted)));
    EXPECT_EQ(copies.last().kind, backup::CopyKind::BeforeRestore);
}

// The number deleted is what is there, plus one, less what is kept: 31 + 1 - 30 = 2, 29 + 1 - 30 =
// 0 and 5 + 1 - 3 = 3. The middle case fills the limit exactly and must delete nothing.
INSTANTIATE_TEST_SUITE_P(Cases, Pruning,
                         ::testing::Values(Keeping{31, backup::DefaultKeptCopies, 2}, Keeping{29, 30, 0},
                                           Keeping{5, 3, 3}));

TEST_F(BackupRules, NoPruningWhenTheNewCopyIsNotSound)
{
    placeOldCopies(folder, 31);
    addEmployees(50, 50);
    book.conn().close();
    // The book itself is spoiled, not the copy. Its pages are copied as they are, and the harm
    // comes to light when the finished copy is checked.
    overwrite(database, employeesPageOffset(database), 4096);
    const QStringList before = filesIn(folder);

    EXPECT_EQ(failureOf([&] { backup::backUpNow(database, backup::Settings{folder, 30}, Noon); }),
              QStringLiteral("The copy failed its check. The file is damaged."));
    // The same list as before says two things: the unsound copy was taken away again, and the 31
    // old ones stayed although 30 is the limit. Pruned at this point, the folder would lose a good
    // copy for a bad one.
    EXPECT_EQ(filesIn(folder), before);
}

// ---------------------------------------------------------------- list, names, settings

TEST_F(BackupRules, CopiesAreListedNewestFirstAndOtherFilesAreLeftOut)
{
    QDir().mkpath(folder);
    // Seven names, of which four are copies. The others are a copy not finished (.part), one whose
    // month 13 and day 40 do not exist, and a file of another kind.
    const QStringList names = {QStringLiteral("Uninstall-2026-12-10-090000.db"),
                               QStringLiteral("Uninstall-before-restore-2026-12-11-170000.db"),
                               QStringLiteral("Uninstall-2026-12-11-083015.db"),
                               QStringLiteral("Uninstall-before-repair-2026-11-30-100000.db"),
                               QStringLiteral("Uninstall-2026-12-11-083015.db.part"),
                               QStringLiteral("Uninstall-2026-13-40-999999.db"),
                               QStringLiteral("notes.txt")};
    for (const QString& name : names) {
        QFile f(QDir(folder).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Each file holds its own name, so each size is known to the test: the length of the name.
        f.write(name.toUtf8());
    }
    const QList<backup::Copy> copies = backup::listCopies(folder);
    ASSERT_EQ(copies.size(), 4);
    // Ordered by the moment in the name whatever the kind: the before-restore copy of 17:00 comes
    // ahead of the regular one of 08:30:15 on the same day.
    const QList<std::pair<QString, backup::CopyKind>> expected = {
        {QStringLiteral("Uninstall-before-restore-2026-12-11-170000.db"), backup::CopyKind::BeforeRestore},
        {QStringLiteral("Uninstall-2026-12-11-083015.db"), backup::CopyKind::Regular},
        {QStringLiteral("Uninstall-2026-12-10-090000.db"), backup::CopyKind::Regular},
        {QStringLiteral("Uninstall-before-repair-2026-11-30-100000.db"), backup::CopyKind::BeforeRepair}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(QFileInfo(copies.at(i).path).fileName(), expected.at(i).first);
        EXPECT_EQ(copies.at(i).kind, expected.at(i).second);
        EXPECT_EQ(copies.at(i).size, expected.at(i).first.size());
    }
    // The moment can only come from the name, since the files were all written just now.
    EXPECT_EQ(copies.at(1).takenAt, QDateTime(QDate(2026, 12, 11), QTime(8, 30, 15)));
}

// Copies of the same second, whatever took them: each under a name of its own, listed the
// latest first; a restore of the same second keeps each book it replaced.
TEST_F(BackupRules, CopiesOfTheSameSecondEachTakeANameOfTheirOwn)
{
    const backup::Copy first = backup::backUp(database, folder, Noon);
    // Written between the first copy and the second, so the two can be told apart by their rows
    // and not by name alone.
    book.conn().execute(QStringLiteral("INSERT INTO Employees (EmpName) VALUES ('Second copy')"));
    const backup::Copy second = backup::backUp(database, folder, Noon);
    const backup::Copy third = backup::backUp(database, folder, Noon);
    EXPECT_EQ(QFileInfo(first.path).fileName(), "Uninstall-2026-12-12-120000.db");
    EXPECT_EQ(QFileInfo(second.path).fileName(), "Uninstall-2026-12-12-120000-2.db");
    EXPECT_EQ(QFileInfo(third.path).fileName(), "Uninstall-2026-12-12-120000-3.db");
    const QString count = QStringLiteral("SELECT COUNT(*) FROM Employees WHERE EmpName = 'Second copy'");
    EXPECT_EQ(valueIn(first.path, count).toInt(), 0);
    EXPECT_EQ(valueIn(second.path, count).toInt(), 1);

    book.conn().close();
    // The two restores cross over. The first keeps the book with the extra row and puts the first
    // copy, without it, in place; the second keeps that book and brings the row back. Had the
    // second taken the name of the first, the book with the row would have been lost from the
    // before-restore copies.
    const backup::Copy keptFirst = backup::restore(database, first.path, folder, Noon);
    const backup::Copy keptSecond = backup::restore(database, second.path, folder, Noon);
    EXPECT_EQ(QFileInfo(keptFirst.path).fileName(), "Uninstall-before-restore-2026-12-12-120000.db");
    EXPECT_EQ(QFileInfo(keptSecond.path).fileName(), "Uninstall-before-restore-2026-12-12-120000-2.db");
    EXPECT_EQ(valueIn(keptFirst.path, count).toInt(), 1);
    EXPECT_EQ(valueIn(keptSecond.path, count).toInt(), 0);
    EXPECT_EQ(valueIn(database, count).toInt(), 1);

    QStringList listed;
    for (const backup::Copy& c : backup::listCopies(folder))
        listed << QFileInfo(c.path).fileName();
    // Within one second the higher number is the later copy. Turning a plain sort by name around
    // would not give this order, as '-' sorts below '.' and 120000.db would come before
    // 120000-2.db.
    EXPECT_EQ(listed, (QStringList{"Uninstall-before-restore-2026-12-12-120000-2.db",
                                   "Uninstall-before-restore-2026-12-12-120000.db", "Uninstall-2026-12-12-120000-3.db",
                                   "Uninstall-2026-12-12-120000-2.db", "Uninstall-2026-12-12-120000.db"}));
    // Nothing else is left in either folder: no file of a private name.
    EXPECT_EQ(filesIn(folder).size(), 5);
    EXPECT_EQ(filesIn(uninstall), QStringList{QStringLiteral("Uninstall.db")});
}

// ---------------------------------------------------------------- working files left behind

// What copies, restores and repairs ended by a kill leave, the next of any of them removes: a
// copy's file of a private name with SQLite's journal, log and shared memory beside it in the
// copies' folder, and a restore's and a repair's beside the book; files of any other name stay.
TEST_F(BackupRules, TheNextStepRemovesTheWorkingFilesOfStepsThatWereKilled)
{
    // A working name is the copy's full name, then .part-, the number of the process and a second
    // number, with or without an ending that SQLite or the writer of the file adds.
    const QStringList leftInFolder = {
        "Uninstall-2026-12-11-093000.db.part-4000001-1",
        "Uninstall-2026-12-11-093000.db.part-4000001-1-journal",
        "Uninstall-2026-12-11-093000.db.part-4000001-2-wal",
        "Uninstall-2026-12-11-093000.db.part-4000001-2-shm",
        "Uninstall-before-restore-2026-12-11-093000.db.part-4000002-7",
        "Uninstall-before-repair-2026-12-11-093000.db.part-4000002-8-lock",
        // The copy kept before a restore under the private name an older version's writer gave it,
        // and under the one Qt's gives it on a disk without files of no name.
        "Uninstall-before-restore-2026-12-11-093000.db.part-4000002-9.5920962e.part",
        "Uninstall-before-repair-2026-12-11-093000.db.part-4000002-9.AbC123",
    };
    // Beside the book the working names begin with the name of the book's file, and the word after
    // it tells the step: compacting, restoring or restore-source.
    const QStringList leftBesideTheBook = {
        "Uninstall.db.compacting-4000003-1",
        "Uninstall.db.compacting-4000003-1-wal",
        "Uninstall.db.compacting-4000003-1-shm",
        "Uninstall.db.restoring-4000004-2",
        "Uninstall.db.restoring-4000004-2-journal",
        "Uninstall.db.restore-source-4000004-3",
        "Uninstall.db.restore-source-4000004-3-wal",
        "Uninstall.db.restore-source-4000004-3.0a1b2c3d.part",
        "Uninstall.db.restore-source-4000004-3.Zq9xY1",
    };
    // Near misses, each off in one respect: no numbers after .part-, no full copy name in front,
    // or an ending that is not a working file's, such as .bak or seven letters where six are
    // right. A looser pattern would delete a user's file.
    const QStringList othersInFolder = {"Uninstall-2026-12-11-093000.db.part-notes.txt", "Uninstall.part-1-1",
                                        "Uninstall-2026-12-11-093000.db.part-4000001-1.bak", "notes.txt",
                                        "Uninstall-2026-12-11-093000.db.part-4000001-1.5920962e.part.txt",
                                        "Uninstall-2026-12-11-093000.db.part-4000001-1.AbC1234"};
    // The same beside the book: an unknown ending, the name of another database, no numbers at
    // all, and a letter where the process number belongs.
    const QStringList othersBesideTheBook = {"Uninstall.db.compacting-4000003-1-copy", "Other.db.restoring-4000004-2",
                                             "Uninstall.db.restoring", "Uninstall.db.restoring-x-2"};
    // Called anew for each step, because the step before has removed the working files; the others
    // are simply written again.
    const auto leave = [](const QString& where, const QStringList& names) {
        QDir().mkpath(where);
        for (const QString& name : names) {
            QFile f(QDir(where).filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("left");
        }
    };
    const backup::Copy first = backup::backUp(database, folder, Noon);
    // Each of the three steps must clear both folders, also of what the other two kinds of step
    // left there.
    const struct {
        const char* step;
        std::function<void()> run;
    } rows[] = {
        {"a copy", [&] { backup::backUp(database, folder, Noon); }},
        {"a restore", [&] { backup::restore(database, first.path, folder, Noon); }},
        {"a repair", [&] { backup::compact(database, folder, Noon); }},
    };
    // Closed before the steps run, since a restore and a repair are refused while a connection
    // holds the book.
    book.conn().close();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.step);
        leave(folder, leftInFolder + othersInFolder);
        leave(uninstall, leftBesideTheBook + othersBesideTheBook);
        row.run();
        for (const QString& name : leftInFolder + leftBesideTheBook)
            EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(name)) || QFileInfo::exists(QDir(uninstall).filePath(name)))
                << name.toStdString();
        for (const QString& name : othersInFolder)
            EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(name))) << name.toStdString();
        for (const QString& name : othersBesideTheBook)
            EXPECT_TRUE(QFileInfo::exists(QDir(uninstall).filePath(name))) << name.toStdString();
    }
    // After the third step the book's folder holds the files that were to stay and the book,
    // nothing more. The names are sorted because filesIn gives them in order.
    QStringList besideTheBook = othersBesideTheBook + QStringList{"Uninstall.db"};
    besideTheBook.sort();
    EXPECT_EQ(filesIn(uninstall), besideTheBook);
}

// A copy still being written, in another thread or another process, keeps its working files
// while the next step removes those of a step that was killed; it then finishes whole.
TEST_F(BackupRules, AStepStillRunningKeepsItsWorkingFiles)
{
    // Enough rows that the copy, at 4 pages a step, is far from done when its first step is
    // reported and it is made to wait.
    addEmployees(400, 1000);
    const QString killed = QDir(folder).filePath(QStringLiteral("Uninstall-2026-12-11-093000.db.part-4000001-1"));
    QDir().mkpath(folder);
    for (const QString& name : {killed, killed + QStringLiteral("-journal")}) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A copy that stops after its first step until it is let go.
    std::atomic<bool> copying{false};
    std::atomic<bool> letGo{false};
    std::optional<backup::Copy> running;
    std::thread other([&] {
        // The callback holds the copy inside its own thread, with its working file begun and not
        // finished, until letGo is set.
        running = backup::backUp(database, folder, Noon, [&](int, int) {
            copying = true;
            while (!letGo)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }, 4);
    });
    // Waits for the first step to be reported, for some twenty seconds at most, so that a copy
    // that does not start fails the test instead of hanging it.
    for (int i = 0; i < 20000 && !copying; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(copying);
    // The working files of this process, known by its number in the name. Those of the killed step
    // carry another number and are not among them.
    const auto working = [&] {
        QStringList names;
        for (const QString& name : filesIn(folder))
            if (name.contains(QStringLiteral(".part-%1-").arg(::getpid())))
                names << name;
        return names;
    };
    const QStringList held = working();
    EXPECT_FALSE(held.isEmpty());
    // Made in the same process and for the same moment as the copy that waits, so it has to tell
    // the files in use from the dead ones and take a name of its own.
    const backup::Copy next = backup::backUp(database, folder, Noon);
    EXPECT_FALSE(QFileInfo::exists(killed));
    EXPECT_FALSE(QFileInfo::exists(killed + QStringLiteral("-journal")));
    // Both copies run under the same process number, so an equal list shows that the waiting copy
    // lost nothing and that the finished one left nothing.
    EXPECT_EQ(working(), held);
    letGo = true;
    other.join();
    ASSERT_TRUE(running);
    EXPECT_TRUE(backup::checkFile(running->path).sound());
    // Nothing was written to the book in the meantime, so the copy that was held up and the one
    // made at a stroke must have the same number of rows.
    EXPECT_EQ(valueIn(running->path, QStringLiteral("SELECT COUNT(*) FROM Employees")).toInt(),
              valueIn(next.path, QStringLiteral("SELECT COUNT(*) FROM Employees")).toInt());
    EXPECT_EQ(working(), QStringList());
}

TEST(BackupSizes, AreShownInBytesKilobytesAndMegabytes)
{
    // The units go by 1024 and show one decimal: 1536 bytes are 1.5 kB, and 4096000 divided by
    // 1048576 is 3.906, shown as 3.9 MB. Plain bytes have no decimal.
    const QList<std::pair<qint64, QString>> cases = {
        {0, QStringLiteral("0 bytes")},     {812, QStringLiteral("812 bytes")},
        {1536, QStringLiteral("1.5 kB")},   {4096 * 1000, QStringLiteral("3.9 MB")},
        {12LL * 1024 * 1024, QStringLiteral("12.0 MB")}};
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(backup::sizeText(bytes), text) << bytes;
}

// Only a file that got smaller is said to be compacted; a change the sizes round away is said by
// how much it was.
TEST(BackupSizes, ChangeIsSaidAsItWas)
{
    struct Case {
        qint64 before;
        qint64 after;
        const char* said;
    };
    // Where both sizes would read the same, the difference is told instead: 12 MB less 4096 bytes
    // is still shown as 12.0 MB, so the text says 4.0 kB. Equal sizes have a sentence of their
    // own.
    const Case cases[] = {
        {442368, 409600, "It was compacted from 432.0 kB to 400.0 kB."},
        {442368, 446464, "It grew from 432.0 kB to 436.0 kB."},
        {442368, 442368, "Its size did not change: 432.0 kB."},
        {12LL * 1024 * 1024, 12LL * 1024 * 1024 - 4096, "It was compacted by 4.0 kB, to 12.0 MB."},
        {12LL * 1024 * 1024, 12LL * 1024 * 1024 + 8192, "It grew by 8.0 kB, to 12.0 MB."},
        {4096, 812, "It was compacted from 4.0 kB to 812 bytes."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(backup::sizeChangeText(c.before, c.after), QString::fromLatin1(c.said)) << c.before << " " << c.after;
}

TEST(BackupSettings, DefaultBesideTheDatabaseAndKeptInTheIniFile)
{
    QTemporaryDir dir;
    const QString ini = QDir(dir.path()).filePath(QStringLiteral("Back-Up Utility.ini"));
    // The file does not exist yet, so both values are defaults: the folder Backups under the one
    // passed in, and 30 copies.
    const backup::Settings fresh = backup::readSettings(ini, QStringLiteral("/opt/tarvo"));
    EXPECT_EQ(fresh.folder, QStringLiteral("/opt/tarvo/Backups"));
    EXPECT_EQ(fresh.keep, 30);

    backup::writeSettings(ini, backup::Settings{QStringLiteral("/media/usb/Books"), 12});
    // The same program folder is passed again, to show that a stored folder goes before the
    // default.
    const backup::Settings stored = backup::readSettings(ini, QStringLiteral("/opt/tarvo"));
    EXPECT_EQ(stored.folder, QStringLiteral("/media/usb/Books"));
    EXPECT_EQ(stored.keep, 12);

    // A folder's name is read back as it was written, whatever it holds.
    for (const QString& name :
         {QStringLiteral("/media/usb/Back-ups; old, \"2026\" = kept"), QStringLiteral("D:\\Tarvo\\Back-ups"),
          QStringLiteral("@Variant(/media/usb)"), QStringLiteral("@@/media/usb"), QStringLiteral("/mnt/کتابیں/ستمبر 𝄞"),
          QStringLiteral(" /media/usb/Books "), QStringLiteral("/media/usb/a\tb\x01" "7f\x02" "G")}) {
        // The names hold what an INI file gives a meaning to: semicolons, commas, quotes, equals
        // signs, backslashes, and a leading @, by which QSettings marks typed values. Others have
        // letters beyond ASCII or control characters. The last literal is cut into pieces because
        // a hex escape takes in all hex digits that follow it.
        backup::writeSettings(ini, backup::Settings{name, 7});
        const backup::Settings read = backup::readSettings(ini, QStringLiteral("/opt/tarvo"));
        // Spaces at the two ends are dropped, those inside the name stay.
        EXPECT_EQ(read.folder, name.trimmed()) << name.toStdString();
        EXPECT_EQ(read.keep, 7);
    }

    // A hand-edited file with a count that makes no sense keeps the default.
    for (const char* keep : {"0", "-4", "many"}) {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Written by hand as a user's editor would, since writeSettings takes a number and could
        // not produce the word "many".
        f.write(QByteArray("[General]\nBackupFolder=/media/usb/Books\nKeepCopies=") + keep + "\n");
        // Closing writes out what QFile still holds, so readSettings finds the whole file.
        f.close();
        // Taken as it stands, a count of 0 would tell pruning to keep no regular copy at all, so a
        // count below one or one that is no number falls back to 30.
        EXPECT_EQ(backup::readSettings(ini, QStringLiteral("/opt/tarvo")).keep, 30) << keep;
    }
}

} // namespace

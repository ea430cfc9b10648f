// Finding, creating and opening the database file.

#include "db/Database.h"
#include "db/KeptTotals.h"
#include "fixtures/ChildRun.h"
#include "fixtures/NoSharedMemory.h"
#include "fixtures/PrivateDisk.h"
#include "platform/db/Connection.h"
#include "platform/text/Clock.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <functional>
#include <iostream>
#include <string>
#include <stdexcept>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <sys/wait.h>
#include <csignal>
#include <optional>

namespace {

class DatabaseFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        text::Clock::setFixed(QDateTime(QDate(2026, 6, 30), QTime(17, 45)));
    }
    void TearDown() override { text::Clock::reset(); }

    // Everything left in the database folder.
    QStringList leftovers() const
    {
        return QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden);
    }

    QTemporaryDir dir;
    QString path = appdb::databasePath(dir.path());
};

TEST_F(DatabaseFile, LivesInTheUninstallFolderOfTheProgram)
{
    EXPECT_EQ(appdb::databasePath(QStringLiteral("/opt/tarvo")), QStringLiteral("/opt/tarvo/Uninstall/Uninstall.db"));
    EXPECT_EQ(appdb::databasePath(QStringLiteral("/opt/tarvo/")), QStringLiteral("/opt/tarvo/Uninstall/Uninstall.db"));
}

TEST_F(DatabaseFile, MissingFileIsCreatedWithFolderSchemaAndRowsDatedByTheClock)
{
    ASSERT_FALSE(QFileInfo::exists(QFileInfo(path).absolutePath()));
    db::Connection conn;
    appdb::openOrCreate(conn, path);
    ASSERT_TRUE(conn.isOpen());
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT Abbreviation FROM FinancialYear")).toString(), QStringLiteral("2025-26"));
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT TimeAdded FROM Transactions WHERE TranType = 11")).toString(),
              QStringLiteral("2026-06-30 17:45:00"));
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM userrights")).toInt(), 70);
    EXPECT_EQ(conn.scalar(QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
    conn.close();
    EXPECT_EQ(leftovers(), QStringList{QStringLiteral("Uninstall.db")});
}

TEST_F(DatabaseFile, ExistingFileIsOpenedAsItIs)
{
    {
        db::Connection conn;
        appdb::openOrCreate(conn, path);
        conn.execute(QStringLiteral("UPDATE businessinfo SET name = ?"), {QStringLiteral("Shah & Sons")});
        conn.execute(QStringLiteral("DELETE FROM helpindex WHERE ID = 6"));
    }
    text::Clock::setFixed(QDateTime(QDate(2027, 8, 1), QTime(9, 0)));
    db::Connection conn;
    appdb::openOrCreate(conn, path);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT name FROM businessinfo")).toString(), QStringLiteral("Shah & Sons"));
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM helpindex")).toInt(), 5);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT group_concat(Abbreviation) FROM FinancialYear")).toString(),
              QStringLiteral("2025-26"));
}

// "table index stat" of every row of the book's sqlite_stat1, sorted; empty without one.
QStringList heldStatistics(db::Connection& conn)
{
    QStringList held;
    if (conn.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'sqlite_stat1'")).toInt() == 0)
        return held;
    for (const auto& r : conn.select(QStringLiteral("SELECT tbl, idx, stat FROM sqlite_stat1")).rows)
        held << QStringLiteral("%1 %2 %3").arg(r[0].toString(), r[1].toString(), r[2].toString());
    held.sort();
    return held;
}

// A thousand stock and ledger lines on each of the year's two entries, for every `times`.
void addLines(db::Connection& conn, int times)
{
    db::Transaction t(conn);
    for (int i = 0; i < times; ++i) {
        conn.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                                    "INSERT INTO StockFlow (TranNo, Serial, ItemCode, StockIn, LineDate) "
                                    "SELECT t.TranNo, n.i, 'SOAP' || (n.i % 3), 1, t.TranDate FROM Transactions t, n"));
        conn.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                                    "INSERT INTO SubTransactions (TranNo, AccCode, Debit, Credit, LineDate) "
                                    "SELECT t.TranNo, 10001001, 10000, 0, t.TranDate FROM Transactions t, n"));
    }
    t.commit();
}

// Every book the program opens is planned with its fixed statistics, however it came: new,
// grown a step at a time with the program's start and exit between the steps, analysed by
// another tool, come without any (an upgrade, a restore), or with an index the opening makes
// again.
TEST_F(DatabaseFile, EveryBookOpenedHoldsTheFixedStatisticsHoweverItCame)
{
    const QStringList fixed = appdb::fixedStatistics();
    struct Case {
        const char* what;
        std::function<void(db::Connection&)> change;
    };
    const Case cases[] = {
        {"new", [](db::Connection&) {}},
        {"grown to 2,000 lines", [](db::Connection& c) { addLines(c, 1); }},
        {"grown to 20,000 lines", [](db::Connection& c) { addLines(c, 9); }},
        {"grown to 60,000 lines", [](db::Connection& c) { addLines(c, 20); }},
        {"analysed whole", [](db::Connection& c) { c.executeScript(QStringLiteral("ANALYZE")); }},
        {"without statistics", [](db::Connection& c) { c.executeScript(QStringLiteral("DROP TABLE sqlite_stat1")); }},
        {"an index dropped", [](db::Connection& c) { c.executeScript(QStringLiteral("DROP INDEX StockFlow_ItemNewest")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            db::Connection conn;
            appdb::openOrCreate(conn, path);
            c.change(conn);
        }
        db::Connection conn;
        appdb::openOrCreate(conn, path);
        EXPECT_EQ(heldStatistics(conn), fixed);
        EXPECT_TRUE(appdb::holdsFixedStatistics(conn));
        conn.close();
        // As another connection reads them: the closing gathered none of its own.
        db::Connection look(path, db::Connection::OpenMode::ReadOnly);
        EXPECT_EQ(heldStatistics(look), fixed);
    }
}

// The fixed statistics name the book's tables and indexes, and every one of them: each index
// (a table WITHOUT ROWID its key), and a table without an index by its row count alone. Each
// index's rows are its table's (a partial index's fewer), and its figures never grow along its key.
TEST_F(DatabaseFile, TheFixedStatisticsNameEveryTableAndIndexOfTheBook)
{
    db::Connection conn;
    appdb::openOrCreate(conn, path);
    QStringList named;
    std::map<QString, QString> tableRows;
    for (const QString& line : appdb::fixedStatistics()) {
        const QStringList parts = line.split(u' ');
        ASSERT_GE(parts.size(), 3) << line.toStdString();
        const QString table = parts.value(0), index = parts.value(1);
        named << table + QLatin1Char(' ') + index;
        const QStringList figures = parts.mid(2);
        if (index.isEmpty()) {
            EXPECT_EQ(figures.size(), 1) << line.toStdString();
            EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = ?"),
                                  {table})
                          .toInt(),
                      0)
                << line.toStdString();
        } else {
            // A table WITHOUT ROWID has its primary key under the table's own name.
            EXPECT_EQ(conn.scalar(QStringLiteral("SELECT tbl_name FROM sqlite_master WHERE name = ?1 AND (type = 'index' "
                                                 "OR (type = 'table' AND sql LIKE '%WITHOUT ROWID%'))"),
                                  {index})
                          .toString(),
                      table)
                << line.toStdString();
            // A figure for each column of the key (the rowid closing an index is not counted).
            EXPECT_EQ(figures.size() - 1,
                      conn.scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_index_info(?)"), {index}).toInt())
                << line.toStdString();
        }
        for (int i = 1; i < figures.size(); ++i)
            EXPECT_LE(figures[i].toLongLong(), figures[i - 1].toLongLong()) << line.toStdString();
        // A partial index holds only some of its table's rows.
        if (conn.scalar(QStringLiteral("SELECT sql LIKE '% WHERE %' FROM sqlite_master WHERE name = ?"), {index}).toBool())
            continue;
        const auto [held, added] = tableRows.emplace(table, figures.value(0));
        EXPECT_EQ(held->second, figures.value(0)) << "rows of " << table.toStdString() << " differ among its figures";
    }
    // What the book holds: each index, a table WITHOUT ROWID by its own name, any other table
    // without an index by its name alone.
    const db::ResultSet objects = conn.select(QStringLiteral(
        "SELECT o.tbl_name || ' ' || CASE WHEN o.type = 'index' OR o.sql LIKE '%WITHOUT ROWID%' THEN o.name ELSE '' END "
        "FROM sqlite_master o WHERE o.name NOT LIKE 'sqlite_s%' AND (o.type = 'index' OR (o.type = 'table' AND "
        "(o.sql LIKE '%WITHOUT ROWID%' OR NOT EXISTS (SELECT 1 FROM sqlite_master i WHERE i.type = 'index' "
        "AND i.tbl_name = o.name))))"));
    ASSERT_GT(objects.rows.size(), 60u);
    for (const auto& r : objects.rows)
        EXPECT_TRUE(named.contains(r[0].toString())) << r[0].toString().toStdString();
}

// The statistics never hold up the start: with another copy of the program writing, a book
// without them opens at once and reads as it is; the next start writes them.
TEST_F(DatabaseFile, ABusyBookOpensWithoutWaitingForItsStatistics)
{
    {
        db::Connection conn;
        appdb::openOrCreate(conn, path);
        conn.executeScript(QStringLiteral("DROP TABLE sqlite_stat1"));
    }
    db::Connection writer(path);
    writer.executeScript(QStringLiteral("BEGIN IMMEDIATE; UPDATE Transactions SET \"Desc\" = 'Busy';"));
    {
        db::Connection conn;
        appdb::openOrCreate(conn, path);
        EXPECT_EQ(heldStatistics(conn), QStringList());
        EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions")).toInt(), 2);
    }
    writer.executeScript(QStringLiteral("COMMIT"));
    db::Connection conn;
    appdb::openOrCreate(conn, path);
    EXPECT_EQ(heldStatistics(conn), appdb::fixedStatistics());
}

TEST_F(DatabaseFile, FailureHalfWayLeavesNoFile)
{
    // An invalid moment is refused after the tables have been made: the half-built file
    // must go.
    EXPECT_THROW(appdb::createDatabase(path, QDateTime()), std::invalid_argument);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(QLatin1Char(' ')).toStdString();
    // The next start builds it properly.
    db::Connection conn;
    appdb::openOrCreate(conn, path);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM AccLevel3")).toInt(), 19);
}

TEST_F(DatabaseFile, FolderThatCannotBeMadeIsReported)
{
    QFile blocker(dir.filePath(QStringLiteral("Uninstall")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    db::Connection conn;
    EXPECT_THROW(appdb::openOrCreate(conn, path), std::runtime_error);
    EXPECT_FALSE(conn.isOpen());
    EXPECT_FALSE(QFileInfo(path).exists());
}

TEST_F(DatabaseFile, CreateRefusesToOverwrite)
{
    appdb::createDatabase(path, QDateTime(QDate(2026, 1, 5), QTime(8, 0)));
    EXPECT_THROW(appdb::createDatabase(path, QDateTime(QDate(2027, 1, 5), QTime(8, 0))), std::runtime_error);
    db::Connection conn(path);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT Abbreviation FROM FinancialYear")).toString(), QStringLiteral("2025-26"));
}

TEST_F(DatabaseFile, LeftoverOfAnInterruptedBuildDoesNotGetInTheWay)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile stale(path + QStringLiteral(".new"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("not a database");
    stale.close();
    db::Connection conn;
    appdb::openOrCreate(conn, path);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM TranType")).toInt(), 21);
    conn.close();
    EXPECT_EQ(leftovers(), QStringList{QStringLiteral("Uninstall.db")});
}

TEST_F(DatabaseFile, AFileThatIsNotTheProgramsDatabaseIsRefusedAndLeftByteForByte)
{
    const auto writeBytes = [](const QString& file, const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    };
    const struct {
        const char* name;
        std::function<void(const QString&)> make;
    } cases[] = {
        {"empty file", [&](const QString& f) { writeBytes(f, QByteArray()); }},
        {"text file", [&](const QString& f) { writeBytes(f, QByteArray("Code,Name\n1,Ali Traders\n")); }},
        {"SQLite header over other bytes",
         [&](const QString& f) { writeBytes(f, QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\x5a')); }},
        {"another program's SQLite file (it has a Users table too)",
         [](const QString& f) {
             db::Connection other(f, db::Connection::OpenMode::OpenOrCreate);
             other.executeScript(QStringLiteral("PRAGMA journal_mode=DELETE; "
                                                "CREATE TABLE Users (UserID INTEGER PRIMARY KEY, Name TEXT); "
                                                "INSERT INTO Users (Name) VALUES ('someone');"));
         }},
    };
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        c.make(path);
        ASSERT_EQ(leftovers(), QStringList{QStringLiteral("Uninstall.db")});
        QFile before(path);
        ASSERT_TRUE(before.open(QIODevice::ReadOnly));
        const QByteArray bytes = before.readAll();
        before.close();

        db::Connection conn;
        try {
            appdb::openOrCreate(conn, path);
            ADD_FAILURE() << "opened";
        } catch (const appdb::OpenRefused& e) {
            EXPECT_STREQ(e.what(), "The file Uninstall/Uninstall.db is not a database of this program.");
        }
        EXPECT_FALSE(conn.isOpen());
        QFile after(path);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_TRUE(after.readAll() == bytes);
        // No log beside it either: the file was not switched to another journal.
        EXPECT_EQ(leftovers(), QStringList{QStringLiteral("Uninstall.db")});
    }
}

QByteArray bytesOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The files in the folder of the book `book`, by name.
QStringList filesBeside(const QString& book)
{
    return QDir(QFileInfo(book).absolutePath()).entryList(QDir::Files | QDir::Hidden);
}

// Another process that opens the book, does `work` on it and is killed before it closes.
void killedWhileWriting(const QString& book, const std::function<void(sqlite3*)>& work)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(book).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        work(db);
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

// A writer killed before its commit, as a restore or repair is: holding the book alone through a
// rollback journal (a book in WAL mode taken out of it first, as they do), a small cache so that
// its pages reach the file before the commit. It leaves the journal hot and the file partly
// written; `before` gets the file as it stood when the killed write began, which SQLite's own
// roll-back of the journal puts back.
void killWriterBeforeCommit(const QString& book, const QString& before)
{
    killedWhileWriting(book, [&](sqlite3* db) {
        sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=DELETE; PRAGMA cache_size=4", nullptr,
                     nullptr, nullptr);
        QFile::copy(book, before);
        sqlite3_exec(db,
                     "BEGIN; UPDATE businessinfo SET name = 'half written'; "
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                     "INSERT INTO Employees (EmpName, Remarks) SELECT 'half ' || i, hex(randomblob(400)) FROM n",
                     nullptr, nullptr, nullptr);
    });
}

// The first byte of the book's rollback journal, as SQLite tells a hot one by it; nullopt when
// there is no journal.
std::optional<char> journalStart(const QString& book)
{
    QFile journal(book + QStringLiteral("-journal"));
    if (!journal.open(QIODevice::ReadOnly))
        return std::nullopt;
    char first = 0;
    journal.read(&first, 1);
    return first;
}

// A book written by a newer version of the program is refused with the way out before anything
// is written, whether it runs with the WAL or a rollback journal: the file and whatever is beside
// it are left byte for byte, whether the newer version's mark is in the file or still in the log
// it left when it stopped. A writer killed before its commit left a hot journal: SQLite's own
// roll-back of it is all that changes the book (no journal mode set, no pragma written), and the
// refusal leaves the book as that roll-back put it back, with nothing beside it.
TEST_F(DatabaseFile, ABookOfANewerVersionIsRefusedAndLeftAsTheRefusalFoundIt)
{
    const int newer = appdb::KeptVersion + 1;
    enum class Left { Closed, InItsLog, HotJournal };
    const struct {
        const char* name;
        bool wal; // the book runs with the WAL; else with a rollback journal
        Left left;
    } cases[] = {
        {"WAL, closed by the newer version", true, Left::Closed},
        {"WAL, its last writes still in its log", true, Left::InItsLog},
        {"WAL, a writer killed before its commit", true, Left::HotJournal},
        {"rollback journal, closed by the newer version", false, Left::Closed},
        {"rollback journal, a writer killed before its commit", false, Left::HotJournal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir written;
        const QString subject = appdb::databasePath(written.path());
        {
            db::Connection made;
            appdb::openOrCreate(made, subject);
        }
        const QString marked = QStringLiteral("PRAGMA user_version = %1; UPDATE businessinfo SET name = 'Written by the "
                                              "newer version';")
                                   .arg(newer);
        if (c.left == Left::InItsLog) {
            // Killed before it copied its log into the file: the log and its index beside it.
            killedWhileWriting(subject, [&](sqlite3* db) {
                sqlite3_exec(db, ("PRAGMA wal_autocheckpoint=0; " + marked).toUtf8().constData(), nullptr, nullptr,
                             nullptr);
            });
        } else {
            db::Connection writer(subject);
            writer.executeScript(marked);
            if (!c.wal)
                writer.executeScript(QStringLiteral("PRAGMA journal_mode=DELETE"));
        }
        QByteArray file = bytesOf(subject);
        const QByteArray log = bytesOf(subject + QStringLiteral("-wal"));
        const QStringList beside = filesBeside(subject);
        ASSERT_EQ(beside, c.left == Left::InItsLog ? (QStringList{QStringLiteral("Uninstall.db"),
                                                                 QStringLiteral("Uninstall.db-shm"),
                                                                 QStringLiteral("Uninstall.db-wal")})
                                                   : QStringList{QStringLiteral("Uninstall.db")});
        if (c.left == Left::HotJournal) {
            const QString before = written.filePath(QStringLiteral("before"));
            killWriterBeforeCommit(subject, before);
            ASSERT_EQ(journalStart(subject), '\xd9');
            file = bytesOf(before);
            ASSERT_NE(bytesOf(subject), file) << "the killed write reached the file";
        }
        // The file says the newer version, but where only its log does; its header the journal
        // it runs with (2 the WAL, 1 a rollback journal), a writer killed in a rollback journal's.
        ASSERT_EQ(int(file.at(63)), c.left == Left::InItsLog ? appdb::KeptVersion : newer);
        ASSERT_EQ(log.isEmpty(), c.left != Left::InItsLog);
        ASSERT_EQ(int(file.at(18)), c.wal && c.left != Left::HotJournal ? 2 : 1);

        db::Connection conn;
        try {
            appdb::openOrCreate(conn, subject);
            ADD_FAILURE() << "opened";
        } catch (const appdb::OpenRefused& e) {
            EXPECT_STREQ(e.what(), "This database was written by a newer version of the program, so this version "
                                   "cannot open it.\n\nOpen it with the newer version, or restore a back-up copy "
                                   "made by this version with the Back-Up Utility.");
        }
        EXPECT_FALSE(conn.isOpen());
        EXPECT_TRUE(bytesOf(subject) == file);
        EXPECT_TRUE(bytesOf(subject + QStringLiteral("-wal")) == log);
        EXPECT_EQ(filesBeside(subject), beside);
    }
}

// A hot journal in a folder that takes no file: SQLite's roll-back of it cannot remove the
// journal, and the start names the folder with the way out (SQLite itself says only "disk I/O
// error"); a book that cannot be written either is named first, as a file the user may not
// write. Nothing else is written.
// Permission bits never stop root, whom the tests may run as: the start is made in a child
// process, as the user nobody where the tests run as root, so that the folder refuses it as it
// refuses a user.
TEST_F(DatabaseFile, AHotJournalInAReadOnlyFolderNamesTheFolder)
{
    const struct {
        const char* name;
        QFileDevice::Permissions book; // the book's and its journal's
        const char* said;              // {folder}: the book's
        bool rolledBack;               // SQLite put the book's pages back
    } cases[] = {
        {"the book may be written",
         QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup
             | QFileDevice::ReadOther | QFileDevice::WriteOther,
         "The database could not be opened: a write to it was cut short and must be undone first. The folder {folder} "
         "cannot be made or written to. Allow writing to it (or to the folder that holds it), then try again.",
         true},
        {"the book read-only too", QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther,
         "The database could not be opened. The file {folder}/Uninstall.db may not be written (it is read-only, or "
         "another user's): allow writing to it, then try again.",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        const QString book = appdb::databasePath(home.path());
        const QString folder = QFileInfo(book).absolutePath();
        {
            db::Connection made;
            appdb::openOrCreate(made, book);
            made.executeScript(QStringLiteral("PRAGMA journal_mode=DELETE"));
        }
        const QString before = home.filePath(QStringLiteral("before"));
        killWriterBeforeCommit(book, before);
        ASSERT_EQ(journalStart(book), '\xd9');
        const QByteArray found = bytesOf(book);
        const QByteArray journal = bytesOf(book + QStringLiteral("-journal"));
        const auto readable = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
            | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
        ASSERT_TRUE(QFile::setPermissions(home.path(), readable | QFileDevice::WriteOwner));
        for (const QString& f : {book, book + QStringLiteral("-journal")})
            ASSERT_TRUE(QFile::setPermissions(f, c.book));
        ASSERT_TRUE(QFile::setPermissions(folder, readable));

        int said[2];
        ASSERT_EQ(::pipe(said), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(said[0]);
            if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(77);
            QString text;
            try {
                db::Connection conn;
                appdb::openOrCreate(conn, book);
            } catch (const appdb::OpenRefused& e) {
                text = QString::fromUtf8(e.what());
            } catch (const std::exception& e) {
                text = db::failureText(QStringLiteral("The database could not be opened."), e);
            }
            const QByteArray out = text.toUtf8();
            ::_exit(::write(said[1], out.constData(), size_t(out.size())) == out.size() ? 0 : 1);
        }
        ::close(said[1]);
        QByteArray text;
        char chunk[4096];
        for (ssize_t n; (n = ::read(said[0], chunk, sizeof chunk)) > 0;)
            text.append(chunk, n);
        ::close(said[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 77)
            GTEST_SKIP() << "running as root, the start could not be made as the user nobody";
        ASSERT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(QString::fromUtf8(text), QString::fromLatin1(c.said).replace(QStringLiteral("{folder}"), folder));
        // The journal stays, still hot, and the book is as the roll-back left it.
        EXPECT_EQ(filesBeside(book), (QStringList{QStringLiteral("Uninstall.db"), QStringLiteral("Uninstall.db-journal")}));
        EXPECT_TRUE(bytesOf(book + QStringLiteral("-journal")) == journal);
        EXPECT_TRUE(bytesOf(book) == (c.rolledBack ? bytesOf(before) : found));

        // Once the folder and the book may be written, the next start rolls the journal back.
        ASSERT_TRUE(QFile::setPermissions(folder, readable | QFileDevice::WriteOwner));
        for (const QString& f : {book, book + QStringLiteral("-journal")})
            ASSERT_TRUE(QFile::setPermissions(f, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        db::Connection conn;
        appdb::openOrCreate(conn, book);
        EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Employees WHERE EmpName LIKE 'half %'")).toInt(), 0);
        EXPECT_EQ(conn.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }
}

// Run by the test below as an ordinary user (fixtures::becomeOrdinaryUser): the program's start
// of the book TARVO_BOOK, what the user was told written to TARVO_SAID ("opened" where it opened).
class StartOfTheBook : public ::testing::Test {
    void TestBody() override
    {
        QString said = QStringLiteral("opened");
        try {
            db::Connection conn;
            appdb::openOrCreate(conn, qEnvironmentVariable("TARVO_BOOK"));
        } catch (const appdb::OpenRefused& e) {
            said = QString::fromUtf8(e.what());
        } catch (const std::exception& e) {
            said = db::failureText(QStringLiteral("The database could not be opened."), e);
        }
        QFile out(qEnvironmentVariable("TARVO_SAID"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(out.write(said.toUtf8()), said.toUtf8().size());
    }
};
const bool startOfTheBook = fixtures::registerChildTest<StartOfTheBook>("StartOfTheBook");

// Run by the test below as another copy of the program, on the book TARVO_BOOK: opens it as the
// program's start does ("opened"), then saves each line it reads as the business's name and says
// what it reads back ("saved <name>"); closes the book at the end of what it reads.
class AnotherCopy : public ::testing::Test {
    void TestBody() override
    {
        db::Connection conn;
        appdb::openOrCreate(conn, qEnvironmentVariable("TARVO_BOOK"));
        std::cout << "opened" << std::endl;
        for (std::string line; std::getline(std::cin, line);) {
            conn.execute(QStringLiteral("UPDATE businessinfo SET name = ?"), {QString::fromStdString(line)});
            std::cout << "saved " << conn.scalar(QStringLiteral("SELECT name FROM businessinfo")).toString().toStdString()
                      << std::endl;
        }
    }
};
const bool anotherCopy = fixtures::registerChildTest<AnotherCopy>("AnotherCopy");


// Each file of a folder with its mode and bytes.
QMap<QString, QString> listing(const QString& folder)
{
    QMap<QString, QString> files;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                          | QDir::NoDotAndDotDot)) {
        struct stat st{};
        QFile file(f.filePath());
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unread)");
        files.insert(f.fileName(), ::stat(QFile::encodeName(f.filePath()).constData(), &st) == 0
                                       ? QStringLiteral("%1 %2").arg(st.st_mode & 07777, 0, 8).arg(qHash(bytes))
                                       : QStringLiteral("(gone)"));
    }
    return files;
}

// A book that may not be written, or a log or its index beside it that may not be written (as an
// earlier version's refused start left them), refuses the start as an ordinary user before SQLite
// makes anything: the words name every such file with the way out, and the folder is left as it
// was found, the files another copy of the program holds the book with untouched while it goes on
// saving. Once the advice is followed, the next start opens the book.
TEST_F(DatabaseFile, AStartRefusedForFilesItMayNotWriteLeavesTheFolderAsFoundAndOpensOnceTheyMayBe)
{
    const auto readable = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const auto writable = readable | QFileDevice::WriteOwner;
    const auto searchable = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    const struct {
        const char* name;
        QStringList readOnly; // the book's files ("" the book) or its "folder", made read-only
        bool anotherCopy;     // another copy of the program has the book open meanwhile
        const char* said;     // {book}: the book's path; {folder}: its folder's
    } rows[] = {
        {"the book read-only", {""}, false,
         "The database could not be opened. The file {book} may not be written (it is read-only, or another "
         "user's): allow writing to it, then try again."},
        {"the book, its log and the log's index read-only", {"", "-wal", "-shm"}, false,
         "The database could not be opened. The files {book}, {book}-wal and {book}-shm may not be written (they "
         "are read-only, or another user's): allow writing to them, then try again."},
        {"the log's index read-only", {"-shm"}, false,
         "The database could not be opened. The file {book}-shm may not be written (it is read-only, or another "
         "user's): allow writing to it, then try again."},
        {"the book's folder read-only", {"folder"}, false,
         "The database could not be opened. The folder {folder} of the database may not be written, and the "
         "database cannot be used without its log files beside it: allow writing to that folder, then try again."},
        {"the book read-only while another copy runs", {""}, true,
         "The database could not be opened. The file {book} may not be written (it is read-only, or another "
         "user's): allow writing to it, then try again."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir base;
        ASSERT_TRUE(QFile::setPermissions(base.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                           | QFile::ReadOther | QFile::ExeOther));
        const QString home = base.filePath(QStringLiteral("home"));
        const QString book = appdb::databasePath(home);
        const QString folder = QFileInfo(book).absolutePath();
        const QString said = home + QStringLiteral("/said");
        const auto fileOf = [&](const QString& suffix) { return suffix == u"folder" ? folder : book + suffix; };
        {
            db::Connection made;
            appdb::openOrCreate(made, book);
        }
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(QFile::encodeName(book).constData(), fixtures::OrdinaryUser, fixtures::OrdinaryUser), 0);
        }
        // A log and an index as SQLite leaves them: empty, and of the index's first block.
        for (const QString& suffix : row.readOnly) {
            QFile side(book + suffix);
            if (suffix == u"-wal") {
                ASSERT_TRUE(side.open(QIODevice::WriteOnly));
            } else if (suffix == u"-shm") {
                ASSERT_TRUE(side.open(QIODevice::WriteOnly) && side.write(QByteArray(32768, '\0')) == 32768);
            }
        }
        if (::geteuid() == 0) {
            for (const QString& suffix : row.readOnly)
                ASSERT_EQ(::chown(QFile::encodeName(fileOf(suffix)).constData(), fixtures::OrdinaryUser,
                                  fixtures::OrdinaryUser),
                          0);
            for (const QString& path : {home, folder})
                ASSERT_EQ(::chown(QFile::encodeName(path).constData(), fixtures::OrdinaryUser, fixtures::OrdinaryUser),
                          0);
        }
        const QStringList environment = {QStringLiteral("TARVO_BOOK=") + book, QStringLiteral("TARVO_SAID=") + said,
                                         QStringLiteral("HOME=") + home, QStringLiteral("TMPDIR=") + home,
                                         QStringLiteral("XDG_RUNTIME_DIR=") + home};

        // Another copy, of the same user, holds the book, its log and the log's index from before the
        // book is read-only.
        QProcess another;
        if (row.anotherCopy) {
            fixtures::startChild(another, "AnotherCopy", environment, fixtures::becomeOrdinaryUser);
            ASSERT_TRUE(fixtures::childSays(another, "opened")) << another.readAll().toStdString();
            another.write("Shah & Sons\n");
            ASSERT_TRUE(fixtures::childSays(another, "saved Shah & Sons"));
        }
        for (const QString& suffix : row.readOnly)
            ASSERT_TRUE(QFile::setPermissions(fileOf(suffix), suffix == u"folder" ? readable | searchable : readable));
        const QMap<QString, QString> found = listing(folder);

        const auto start = [&] { return fixtures::runAsOrdinaryUser("StartOfTheBook", environment, said); };
        const std::optional<QString> refused = start();
        if (!refused)
            GTEST_SKIP() << "running as root, the start could not be made as the user nobody";
        EXPECT_EQ(*refused, QString::fromLatin1(row.said)
                                .replace(QStringLiteral("{folder}"), folder)
                                .replace(QStringLiteral("{book}"), book));
        EXPECT_EQ(listing(folder), found);
        if (row.anotherCopy) {
            another.write("Shah & Sons 2\n");
            EXPECT_TRUE(fixtures::childSays(another, "saved Shah & Sons 2"));
        }

        // The advice followed: each file named may be written.
        for (const QString& suffix : row.readOnly)
            ASSERT_TRUE(QFile::setPermissions(fileOf(suffix), suffix == u"folder" ? writable | searchable : writable));
        EXPECT_EQ(start(), std::optional(QStringLiteral("opened")));
        const QStringList beside = row.anotherCopy ? QStringList{QStringLiteral("Uninstall.db"),
                                                                 QStringLiteral("Uninstall.db-shm"),
                                                                 QStringLiteral("Uninstall.db-wal")}
                                                   : QStringList{QStringLiteral("Uninstall.db")};
        EXPECT_EQ(filesBeside(book), beside);
        if (row.anotherCopy) {
            another.write("Shah & Sons 3\n");
            EXPECT_TRUE(fixtures::childSays(another, "saved Shah & Sons 3"));
            another.closeWriteChannel();
            ASSERT_TRUE(another.waitForFinished(60000));
            EXPECT_EQ(another.exitCode(), 0) << another.readAll().toStdString();
            EXPECT_EQ(filesBeside(book), QStringList{QStringLiteral("Uninstall.db")});
        }
    }
}

// Run by the test below on a disk of its own (TARVO_DISK), made read-only once the book is on it.
class StartOnADiskThatMayOnlyBeRead : public DatabaseFile {
    void TestBody() override
    {
        const QString disk = qEnvironmentVariable("TARVO_DISK");
        const QString book = appdb::databasePath(disk);
        const auto remount = [&disk](unsigned long readOnly) {
            return ::mount("tarvo-small-disk", QFile::encodeName(disk).constData(), "tmpfs", MS_REMOUNT | readOnly,
                           nullptr);
        };
        {
            db::Connection made;
            appdb::openOrCreate(made, book);
        }
        ASSERT_EQ(remount(MS_RDONLY), 0);
        const QMap<QString, QString> found = listing(QFileInfo(book).absolutePath());
        try {
            db::Connection conn;
            appdb::openOrCreate(conn, book);
            ADD_FAILURE() << "opened";
        } catch (const std::exception& e) {
            EXPECT_EQ(db::failureText(QStringLiteral("The database could not be opened."), e),
                      QStringLiteral("The database could not be opened. The disk of the folder %1 may only be read: "
                                     "allow writing to that disk, then try again.")
                          .arg(QFileInfo(book).absolutePath()));
        }
        EXPECT_EQ(listing(QFileInfo(book).absolutePath()), found);
        ASSERT_EQ(remount(0), 0);
        db::Connection conn;
        appdb::openOrCreate(conn, book);
        EXPECT_EQ(conn.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }
};
const bool startOnADiskThatMayOnlyBeRead =
    fixtures::registerChildTest<StartOnADiskThatMayOnlyBeRead>("StartOnADiskThatMayOnlyBeRead");

// A book on a disk that may only be read is refused before SQLite opens it, naming the folder whose
// disk it is, and nothing is made; once the disk may be written, the start opens it.
TEST(DatabaseFileOnAReadOnlyDisk, TheStartNamesTheFolderWhoseDiskMayOnlyBeRead)
{
    fixtures::runChildOnPrivateDisk("StartOnADiskThatMayOnlyBeRead", "TARVO_DISK", "8m");
}

TEST_F(DatabaseFile, ADamagedDatabaseIsNamedWithWhatMendsItAndLeftAsItIs)
{
    qint64 offset = 0;
    QString index;
    {
        db::Connection conn;
        appdb::openOrCreate(conn, path);
        // 8 KB from the root of an index of the chart of accounts, as a failing disk would.
        const db::ResultSet rs = conn.select(QStringLiteral(
            "SELECT name, rootpage FROM sqlite_master WHERE name = 'AccLevel3_Name'"));
        ASSERT_EQ(rs.rows.size(), 1u);
        index = rs.rows[0][0].toString();
        offset = (rs.rows[0][1].toLongLong() - 1) * conn.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
        conn.executeScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(offset));
        ASSERT_EQ(f.write(QByteArray(8192, 'x')), 8192);
    }
    const auto bytes = [this] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = bytes();

    // What the start-up says when the first read through the index fails.
    db::Connection conn;
    try {
        appdb::openOrCreate(conn, path);
        conn.select(QStringLiteral("SELECT COUNT(*) FROM AccLevel3 INDEXED BY \"%1\" WHERE AccName > ''").arg(index));
        ADD_FAILURE() << "the damage was not found";
    } catch (const std::exception& e) {
        const QString text = db::failureText(QStringLiteral("The database could not be opened."), e);
        EXPECT_TRUE(text.startsWith(QStringLiteral(
            "The database could not be opened. The database is damaged. The Back-Up Utility's \"Compact & Repair "
            "Data\" or Restore can mend it.\n\nReason: ")))
            << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("SELECT"))) << text.toStdString();
    }
    conn.close();
    EXPECT_TRUE(bytes() == before);
}

TEST_F(DatabaseFile, ADatabaseLockedByAnotherProgramIsReportedAsInUse)
{
    {
        db::Connection conn;
        appdb::openOrCreate(conn, path);
    }
    // Another program holds the file for itself while it writes.
    db::Connection holder(path);
    holder.executeScript(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                                        "UPDATE businessinfo SET name = 'held';"));
    db::Connection conn;
    try {
        appdb::openOrCreate(conn, path);
        ADD_FAILURE() << "opened";
    } catch (const appdb::OpenRefused& e) {
        EXPECT_STREQ(e.what(), "The database is in use. Try again in a moment.");
    }
    EXPECT_FALSE(conn.isOpen());
    holder.executeScript(QStringLiteral("ROLLBACK"));
    holder.close();
    // Once the other program lets go, the program opens its book.
    appdb::openOrCreate(conn, path);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM TranType")).toInt(), 21);
}

// A restore or a repair of the back-up utility killed while it writes the book as they write
// it: holding it alone, out of WAL mode, the copy to put in place written over it through the
// book's rollback journal. Killed before its commit, the journal is hot (the book's file partly
// written); after it, the journal's header is zeroed, the journal kept until the book is let go,
// and the book, written from a copy in WAL mode, runs with the WAL again. The next open of the
// program rolls back the first and removes the second: the book sound, restored or as it was.
// A book that runs without the WAL (a share that refuses it) keeps its journal whatever its
// header: another program may be writing through it.
TEST_F(DatabaseFile, AJournalLeftByAKilledRestoreGoesAtTheNextOpen)
{
    const struct {
        const char* name;
        bool committed;
        char journalFirstByte; // the journal the kill leaves
        int rows;              // the copy's rows in the book opened again
        bool wal;              // the book opened again runs with the WAL
    } cases[] = {
        {"killed before its commit", false, '\xd9', 0, true},
        {"killed after its commit", true, 0, 400, true},
        {"killed after its commit, the book refused the WAL", true, 0, 400, false},
    };
    const QString copy = dir.filePath(QStringLiteral("copy.db"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& file : {path, copy})
            QFile::remove(file);
        {
            db::Connection conn;
            appdb::openOrCreate(conn, path);
            conn.execute(QStringLiteral("VACUUM INTO ?"), {copy});
        }
        {
            db::Connection restored(copy);
            restored.execute(QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                "INSERT INTO Employees (EmpName, Remarks) SELECT 'restored ' || i, hex(randomblob(400)) FROM n"));
            // A book in WAL mode cannot be opened where the WAL is refused.
            if (!c.wal)
                restored.execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
        }
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            sqlite3* book = nullptr;
            sqlite3* from = nullptr;
            sqlite3_open_v2(QFile::encodeName(path).constData(), &book, SQLITE_OPEN_READWRITE, nullptr);
            sqlite3_open_v2(QFile::encodeName(copy).constData(), &from, SQLITE_OPEN_READONLY, nullptr);
            // A small cache: the copy's pages reach the book's file before the commit.
            sqlite3_exec(book, "PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=DELETE; PRAGMA cache_size=4",
                         nullptr, nullptr, nullptr);
            sqlite3_backup* backup = sqlite3_backup_init(book, "main", from, "main");
            sqlite3_backup_step(backup, c.committed ? -1 : 40);
            if (c.committed)
                sqlite3_backup_finish(backup);
            ::kill(::getpid(), SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        ASSERT_EQ(journalStart(path), c.journalFirstByte);

        std::optional<fixtures::NoSharedMemory> refusesWal;
        if (!c.wal)
            refusesWal.emplace();
        db::Connection conn;
        appdb::openOrCreate(conn, path);
        EXPECT_EQ(conn.walGranted(), c.wal);
        EXPECT_EQ(journalStart(path), c.wal ? std::nullopt : std::optional<char>(c.journalFirstByte));
        EXPECT_EQ(conn.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Employees WHERE EmpName LIKE 'restored %'")).toInt(),
                  c.rows);
        conn.close();
        QStringList left{QStringLiteral("Uninstall.db")};
        if (!c.wal)
            left << QStringLiteral("Uninstall.db-journal");
        EXPECT_EQ(leftovers(), left);
    }
}

} // namespace

// The program refuses to start on an SQLite older than 3.33, in plain words naming the version
// found; 3.33.0 and anything later start.
TEST(SqliteVersion, OlderThan333IsRefusedInPlainWords)
{
    struct Case {
        int number;
        const char* text;
        bool refused;
    };
    const Case cases[] = {
        {3031001, "3.31.1", true},
        {3032003, "3.32.3", true},
        {3033000, "3.33.0", false},
        {3046001, "3.46.1", false},
        {4000000, "4.0.0", false},
    };
    for (const Case& c : cases) {
        const QString message = appdb::sqliteTooOldMessage(c.number, QString::fromLatin1(c.text));
        if (c.refused)
            EXPECT_EQ(message, QStringLiteral("This program needs SQLite 3.33 or later, but this computer has SQLite ")
                                   + QString::fromLatin1(c.text)
                                   + QStringLiteral(".\n\nInstall a newer SQLite (the package libsqlite3-0), then "
                                                    "start the program again."))
                << c.text;
        else
            EXPECT_TRUE(message.isEmpty()) << c.text;
    }
    // The SQLite these tests run with is one the program starts on.
    EXPECT_EQ(appdb::sqliteTooOldMessage(sqlite3_libversion_number(), QString::fromLatin1(sqlite3_libversion())),
              QString());
}

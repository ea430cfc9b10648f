// A read snapshot reads the book as its owner had committed it when it was made: neither a
// write committed after it nor one still open shows in it, nothing can be written through
// it, the writer never waits for it, and once it ends the WAL can be emptied whole. The WAL of
// a book saved to beside a held snapshot grows, and is emptied at the first commit after the
// snapshot is let go; without one it stays within its limit. A book refused WAL says so, and
// its snapshots say that holding them keeps saves waiting.

#include "fixtures/LogCapture.h"
#include "fixtures/NoSharedMemory.h"
#include "platform/db/Connection.h"
#include "platform/db/ReadSnapshot.h"

#include <QFileInfo>

#include <sqlite3.h>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(ReadSnapshot, ReadsTheBookAsItWasCommittedWhenItWasMade)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    db::Connection book(dir.filePath(QStringLiteral("book.db")), db::Connection::OpenMode::OpenOrCreate);
    // Every wait for a lock fails at once instead.
    book.execute(QStringLiteral("PRAGMA busy_timeout = 0"));
    book.execute(QStringLiteral("CREATE TABLE T (x INTEGER)"));
    book.execute(QStringLiteral("INSERT INTO T (x) VALUES (1), (2)"));
    const auto sum = [](db::Connection& conn) { return conn.scalar(QStringLiteral("SELECT SUM(x) FROM T")).toInt(); };

    db::Transaction open(book);
    book.execute(QStringLiteral("INSERT INTO T (x) VALUES (40)"));
    // Its moment is its making, not its first read.
    auto snapshot = std::make_unique<db::ReadSnapshot>(book);
    open.commit();
    book.execute(QStringLiteral("INSERT INTO T (x) VALUES (500)"));
    book.execute(QStringLiteral("DELETE FROM T WHERE x = 1"));
    EXPECT_EQ(sum(book), 542);
    EXPECT_EQ(sum(snapshot->conn()), 3);
    EXPECT_EQ(snapshot->conn().scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 2);
    try {
        snapshot->conn().execute(QStringLiteral("INSERT INTO T (x) VALUES (6)"));
        ADD_FAILURE() << "a snapshot wrote";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.situation(), db::Error::Situation::ReadOnly) << e.what();
    }

    // Held, it keeps the WAL from being emptied; ended, it does not.
    const auto checkpoint = [&] {
        const db::ResultSet rs = book.select(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        return rs.rows.at(0).at(0).toInt();
    };
    EXPECT_EQ(checkpoint(), 1);
    EXPECT_EQ(db::ReadSnapshot(book).conn().scalar(QStringLiteral("SELECT SUM(x) FROM T")).toInt(), 542);
    snapshot.reset();
    EXPECT_EQ(checkpoint(), 0);
    EXPECT_EQ(QFileInfo(book.path() + QStringLiteral("-wal")).size(), 0);

    book.close();
    try {
        db::ReadSnapshot closed(book);
        ADD_FAILURE() << "a snapshot of a closed book";
    } catch (const db::Error& e) {
        EXPECT_STREQ(e.what(), "database is not open");
    }
}

// The size of the book's WAL file; 0 when there is none.
qint64 walSize(const db::Connection& book)
{
    return QFileInfo(book.path() + QStringLiteral("-wal")).size();
}

// A commit of about 20 KB, as a save of a document writes, and the copy of the WAL into the
// book that it asks for (on the copier's thread) done.
void save(db::Connection& book)
{
    book.execute(QStringLiteral("INSERT INTO T (x, pad) VALUES (1, randomblob(20000))"));
    book.waitForWalCopy();
}

TEST(ReadSnapshot, TheWalStaysWithinItsLimitAndWhatGrewBesideAHeldSnapshotIsEmptiedWhenItIsLetGo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    db::Connection book(dir.filePath(QStringLiteral("book.db")), db::Connection::OpenMode::OpenOrCreate);
    ASSERT_TRUE(book.walGranted());
    EXPECT_EQ(book.scalar(QStringLiteral("PRAGMA journal_size_limit")).toLongLong(), db::WalBytes);
    EXPECT_EQ(book.scalar(QStringLiteral("PRAGMA synchronous")).toInt(), 1); // NORMAL
    book.execute(QStringLiteral("CREATE TABLE T (x INTEGER, pad BLOB)"));

    // 300 commits with nothing holding the book: never more than the limit and a commit.
    // Once full, it is copied into the book and written over from its start, not emptied: the
    // file is cut back to the limit, never below it (emptying is for a WAL grown past twice
    // that beside a held read).
    qint64 largest = 0;
    qint64 smallestOnceFull = -1;
    for (int i = 0; i < 300; ++i) {
        save(book);
        const qint64 size = walSize(book);
        largest = std::max(largest, size);
        if (largest >= db::WalBytes)
            smallestOnceFull = smallestOnceFull < 0 ? size : std::min(smallestOnceFull, size);
    }
    EXPECT_LT(largest, db::WalBytes + 200 * 1024);
    EXPECT_GT(largest, db::WalBytes / 2); // it was used, not emptied at every commit
    EXPECT_EQ(smallestOnceFull, db::WalBytes);

    // 300 beside a held snapshot: it grows with every one of them, and the snapshot still reads
    // its moment.
    auto held = std::make_unique<db::ReadSnapshot>(book);
    EXPECT_FALSE(held->blocksSaves());
    for (int i = 0; i < 300; ++i)
        save(book);
    EXPECT_GT(walSize(book), 4 * 1024 * 1024);
    EXPECT_EQ(held->conn().scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 300);

    // Let go (the object stays), the next commit empties it; the snapshot reads no other book.
    held->release();
    EXPECT_FALSE(held->held());
    save(book);
    EXPECT_EQ(walSize(book), 0);
    EXPECT_EQ(book.scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 601);
    try {
        held->conn().scalar(QStringLiteral("SELECT COUNT(*) FROM T"));
        ADD_FAILURE() << "a snapshot let go read the book";
    } catch (const db::Error& e) {
        EXPECT_STREQ(e.what(), "database is not open");
    }

    // Emptying it waited for no one and left the book's own wait for locks as it was.
    EXPECT_EQ(book.scalar(QStringLiteral("PRAGMA busy_timeout")).toInt(), 5000);
}

// A program killed after its saves leaves a book that holds every one of them when it is opened
// again, whether it was killed with its WAL not yet copied into the book or while a copy ran.
TEST(ReadSnapshot, ABookKilledAfterItsSavesHoldsThemWhenOpenedAgain)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("book.db"));
    {
        db::Connection book(path, db::Connection::OpenMode::OpenOrCreate);
        book.execute(QStringLiteral("CREATE TABLE T (x INTEGER, pad BLOB)"));
    }
    int saved = 0;
    for (const int saves : {1, 300}) {
        SCOPED_TRACE(saves);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            db::Connection book(path);
            for (int i = 0; i < saves; ++i)
                book.execute(QStringLiteral("INSERT INTO T (x, pad) VALUES (?, randomblob(20000))"), {i});
            ::kill(::getpid(), SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        // One save is never emptied out of its WAL (a copy empties only a WAL grown past twice
        // its limit), so the book is opened again from it; three hundred may have been copied
        // and emptied as the kill came, which is the other case.
        if (saves == 1) {
            EXPECT_GT(QFileInfo(path + QStringLiteral("-wal")).size(), 0);
        }
        saved += saves;
        db::Connection book(path);
        EXPECT_EQ(book.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        EXPECT_EQ(book.scalar(QStringLiteral("SELECT COUNT(*) FROM T WHERE length(pad) = 20000")).toInt(), saved);
    }
}

// Only a book on disk refused WAL is warned of: a database in memory or a temporary one (a
// copy of the schema made for a check) runs without a journal file and says nothing.
TEST(ReadSnapshot, OnlyABookOnDiskRefusedWalIsWarnedOf)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString refused = dir.filePath(QStringLiteral("refused.db"));
    const struct {
        QString path;
        bool noSharedMemory;
        bool wal;
        QStringList warnings;
    } cases[] = {
        {QStringLiteral(":memory:"), false, false, {}},
        {QString(), false, false, {}},
        {dir.filePath(QStringLiteral("book.db")), false, true, {}},
        {refused, true, false,
         {QStringLiteral("SQLite did not grant the WAL journal on %1 (it runs in delete mode): report windows read "
                         "their lines whole, so that saves never wait.")
              .arg(refused)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        std::optional<fixtures::NoSharedMemory> noSharedMemory;
        if (c.noSharedMemory)
            noSharedMemory.emplace();
        const fixtures::LogCapture log;
        db::Connection conn(c.path, db::Connection::OpenMode::OpenOrCreate);
        EXPECT_EQ(conn.walGranted(), c.wal);
        EXPECT_EQ(conn.scalar(QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
        EXPECT_EQ(log.warnings("tarvo.platform.db"), c.warnings);
    }
}

TEST(ReadSnapshot, ABookRefusedWalSaysSoAndAHeldSnapshotWouldKeepItsSavesWaiting)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fixtures::NoSharedMemory noSharedMemory;
    db::Connection book(dir.filePath(QStringLiteral("book.db")), db::Connection::OpenMode::OpenOrCreate);
    EXPECT_FALSE(book.walGranted());
    EXPECT_EQ(book.scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
    EXPECT_EQ(book.scalar(QStringLiteral("PRAGMA synchronous")).toInt(), 2); // FULL
    book.execute(QStringLiteral("PRAGMA busy_timeout = 0"));
    book.execute(QStringLiteral("CREATE TABLE T (x INTEGER, pad BLOB)"));
    save(book);

    db::ReadSnapshot snapshot(book);
    EXPECT_TRUE(snapshot.blocksSaves());
    try {
        save(book);
        ADD_FAILURE() << "a save went on beside a held read without WAL";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.situation(), db::Error::Situation::Busy) << e.what();
    }
    EXPECT_EQ(snapshot.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 1);
    snapshot.release();
    EXPECT_NO_THROW(save(book));
    EXPECT_EQ(book.scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 2);
    EXPECT_FALSE(QFileInfo::exists(book.path() + QStringLiteral("-wal")));
}

// The system's own file system, which maps files, but without shared memory between
// connections, as a network share meets SQLite: it grants no WAL there (NoSharedMemory's
// dot-file locking maps nothing, so a mapping could not be told apart on it). Files opened while
// it lives go through it.
class NoSharedMemoryMapped {
public:
    NoSharedMemoryMapped() : m_before(sqlite3_vfs_find(nullptr))
    {
        static sqlite3_vfs vfs = [] {
            sqlite3_vfs v = *sqlite3_vfs_find("unix");
            v.zName = "unix-no-shm";
            v.xOpen = &open;
            return v;
        }();
        sqlite3_vfs_register(&vfs, 1);
    }
    ~NoSharedMemoryMapped() { sqlite3_vfs_register(m_before, 1); }

private:
    static int open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
    {
        sqlite3_vfs* unix = sqlite3_vfs_find("unix");
        const int rc = unix->xOpen(unix, name, file, flags, outFlags);
        // The book's own file alone: its journals have methods of their own.
        if (rc == SQLITE_OK && file->pMethods && (flags & SQLITE_OPEN_MAIN_DB) != 0) {
            static sqlite3_io_methods methods = [file] {
                sqlite3_io_methods m = *file->pMethods;
                m.xShmMap = nullptr; // what SQLite asks before it grants the WAL
                return m;
            }();
            file->pMethods = &methods;
        }
        return rc;
    }
    sqlite3_vfs* m_before;
};

// A window's snapshot reads the book from its mapping only where the book runs with the WAL; a
// book refused it (a network share) is read through the bounded cache, as a print's always is.
TEST(ReadSnapshot, OnlyAWindowsSnapshotOfABookWithTheWalIsMapped)
{
    const struct {
        const char* name;
        bool refusedWal;
        db::ReadSnapshot::Pages pages;
        qint64 mapped;
    } cases[] = {
        {"a window's, with the WAL", false, db::ReadSnapshot::Pages::Mapped, 2147418112},
        {"a print's, with the WAL", false, db::ReadSnapshot::Pages::Cached, 0},
        {"a window's, without the WAL", true, db::ReadSnapshot::Pages::Mapped, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        std::optional<NoSharedMemoryMapped> noSharedMemory;
        if (c.refusedWal)
            noSharedMemory.emplace();
        db::Connection book(dir.filePath(QStringLiteral("book.db")), db::Connection::OpenMode::OpenOrCreate);
        ASSERT_EQ(book.walGranted(), !c.refusedWal);
        book.execute(QStringLiteral("CREATE TABLE T (x INTEGER)"));
        book.execute(QStringLiteral("INSERT INTO T (x) VALUES (7)"));
        db::ReadSnapshot snapshot(book, c.pages);
        EXPECT_EQ(snapshot.conn().scalar(QStringLiteral("PRAGMA mmap_size")).toLongLong(), c.mapped);
        EXPECT_EQ(snapshot.conn().scalar(QStringLiteral("SELECT x FROM T")).toInt(), 7);
        // The file system maps files: asked, it maps this one too.
        EXPECT_EQ(snapshot.conn().scalar(QStringLiteral("PRAGMA mmap_size=4096")).toLongLong(), 4096);
    }
}

} // namespace

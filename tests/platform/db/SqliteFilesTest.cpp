// The layer every file of SQLite's goes through: the system's error number of the call that
// failed, kept for the failure SQLite reports and for no later one; the cause it gives.

#include "DbFixture.h"

#include "fixtures/ChildRun.h"
#include "fixtures/PrivateDisk.h"
#include "platform/db/FolderCheck.h"
#include "platform/db/SqliteFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include <sys/resource.h>
#include <sys/stat.h>

using dbtest::DbFixture;

namespace {

// A file opened through SQLite's default files, as SQLite opens a book.
class LayerFile {
public:
    explicit LayerFile(const QByteArray& path)
    {
        db::startSqlite();
        m_vfs = sqlite3_vfs_find(nullptr);
        m_file.reset(static_cast<sqlite3_file*>(::operator new(std::size_t(m_vfs->szOsFile))));
        m_file->pMethods = nullptr;
        m_path = path;
        m_rc = m_vfs->xOpen(m_vfs, m_path.constData(), m_file.get(),
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MAIN_DB, nullptr);
    }
    ~LayerFile()
    {
        if (m_file->pMethods)
            m_file->pMethods->xClose(m_file.get());
    }
    bool opened() const { return m_rc == SQLITE_OK; }
    int write(const QByteArray& bytes)
    {
        return m_file->pMethods->xWrite(m_file.get(), bytes.constData(), int(bytes.size()), 0);
    }
    int sync() { return m_file->pMethods->xSync(m_file.get(), SQLITE_SYNC_NORMAL); }
    // Takes the shared lock a read begins with, and lets it go.
    int read()
    {
        const int rc = m_file->pMethods->xLock(m_file.get(), SQLITE_LOCK_SHARED);
        m_file->pMethods->xUnlock(m_file.get(), SQLITE_LOCK_NONE);
        return rc;
    }

private:
    struct Free {
        void operator()(sqlite3_file* f) const { ::operator delete(f); }
    };
    sqlite3_vfs* m_vfs = nullptr;
    std::unique_ptr<sqlite3_file, Free> m_file;
    QByteArray m_path;
    int m_rc = SQLITE_ERROR;
};

class SqliteFilesBook : public DbFixture {};

TEST(SqliteFiles, EveryFileOfSqlitesGoesThroughThem)
{
    db::startSqlite();
    ASSERT_NE(sqlite3_vfs_find(nullptr), nullptr);
    EXPECT_STREQ(sqlite3_vfs_find(nullptr)->zName, "tarvo-files");
}

// The number of each call that failed is kept as it failed, whatever calls succeed after it (as
// SQLite's undoing of it), read once; a read begun after it leaves none: a failure SQLite let pass
// never gives a later one its cause.
TEST(SqliteFiles, TheNumberKeptIsTheFailedCallsUntilAReadBegins)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray pipe = QFile::encodeName(dir.filePath(QStringLiteral("pipe")));
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    LayerFile ordinary(QFile::encodeName(dir.filePath(QStringLiteral("ordinary"))));
    ASSERT_TRUE(ordinary.opened());

    const struct {
        const char* name;
        QByteArray path;
        bool sync; // else a write
        int rc;    // as SQLite's own files answer
        int kept;
    } cases[] = {
        // A disk with no room: SQLite calls it full.
        {"a write finding no room", "/dev/full", false, SQLITE_FULL, ENOSPC},
        // A file that cannot be synced (a pipe): the wait for the disk fails.
        {"a failed sync", pipe, true, SQLITE_IOERR_FSYNC, EINVAL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LayerFile file(c.path);
        ASSERT_TRUE(file.opened());
        errno = 0;
        const int rc = c.sync ? file.sync() : file.write(QByteArray(4096, 'x'));
        EXPECT_EQ(rc, c.rc);
        ASSERT_EQ(ordinary.write("whole"), SQLITE_OK);
        errno = 0; // another call's, since
        EXPECT_EQ(db::takeFailedFileCallError(), c.kept);
        EXPECT_EQ(db::takeFailedFileCallError(), 0) << "read once";

        // Failed again, then a read begun: nothing kept.
        c.sync ? file.sync() : file.write(QByteArray(4096, 'x'));
        ASSERT_EQ(ordinary.read(), SQLITE_OK);
        EXPECT_EQ(db::takeFailedFileCallError(), 0);
    }
}

// The cause an I/O error is told by is the one of the call that failed: a full disk where it
// found no room, though SQLite calls it an I/O error, its code kept as SQLite gave it; nothing
// where a statement ran since.
TEST_F(SqliteFilesBook, AnIOErrorIsToldByTheCauseOfItsFailedCall)
{
    LayerFile full("/dev/full");
    ASSERT_TRUE(full.opened());
    const struct {
        const char* name;
        bool succeededSince;
        db::FileCause cause;
        const char* text;
    } cases[] = {
        {"no room", false, db::FileCause::Full,
         "The book could not be saved. The disk is full: free some space on it, then try again."},
        {"no room, a statement since", true, db::FileCause::Other,
         "The book could not be saved.\n\nReason: disk I/O error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        full.write(QByteArray(4096, 'x'));
        if (c.succeededSince)
            conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Docs"));
        const db::Error e = db::Error::of(conn.handle(), SQLITE_IOERR_SHMSIZE, {}, QStringLiteral("disk I/O error"));
        EXPECT_EQ(e.sqliteCode(), SQLITE_IOERR_SHMSIZE);
        EXPECT_EQ(e.cause(), c.cause);
        EXPECT_EQ(db::failureText(QStringLiteral("The book could not be saved."), e), QString::fromLatin1(c.text));
    }
}

TEST(SqliteFiles, TheSystemsNumberGivesTheCause)
{
    const struct {
        int number;
        db::FileCause cause;
    } cases[] = {
        {EFBIG, db::FileCause::SizeLimit}, {ENOSPC, db::FileCause::Full}, {EDQUOT, db::FileCause::Full},
        {EIO, db::FileCause::Other},       {0, db::FileCause::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db::fileCauseOf(c.number), c.cause) << c.number;
}

// Run by the test below in a process of its own: the book's disk full to the last byte when the
// book is opened, so that the index of its WAL cannot grow.
class OpenOnAFullDisk : public ::testing::Test {
    void TestBody() override
    {
        const QString folder = qEnvironmentVariable("TARVO_SMALL_DISK");
        const QString path = QDir(folder).filePath(QStringLiteral("book.db"));
        {
            db::Connection made(path, db::Connection::OpenMode::OpenOrCreate);
            made.executeScript(QStringLiteral("CREATE TABLE Docs (DocNo INTEGER)"));
        }
        ASSERT_FALSE(QFile::exists(path + QStringLiteral("-shm")));
        ASSERT_TRUE(fixtures::leaveRoom(folder, 0));
        try {
            db::Connection conn(path);
            ADD_FAILURE() << "the book was opened on a full disk";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.sqliteCode() & 0xff, SQLITE_IOERR) << e.sqliteCode();
            EXPECT_EQ(e.cause(), db::FileCause::Full);
            EXPECT_EQ(db::failureText(QStringLiteral("The database could not be opened."), e),
                      QStringLiteral("The database could not be opened. The disk is full: free some space on it, then "
                                     "try again."));
        }
    }
};
const bool openOnAFullDisk = fixtures::registerChildTest<OpenOnAFullDisk>("OpenOnAFullDisk");

// SQLite calls a growth of the WAL's index that found no room an I/O error: it is a full disk.
// The disk is a small one mounted for the child process alone.
TEST(SqliteFilesFullDisk, ABookOpenedOnAFullDiskIsToldSo)
{
    fixtures::runChildOnPrivateDisk("OpenOnAFullDisk", "TARVO_SMALL_DISK", "256k");
}

// Run by the test below in a process of its own: a close whose copy of the WAL into the book
// the file-size limit refuses, which SQLite lets pass; then, the limit lifted, a save; then an
// I/O error whose call kept no number.
class ACloseRefusedByTheLimit : public DbFixture {
    void TestBody() override
    {
        db::keepRunningAtFileSizeLimit(); // as the program's start does
        const QString path = conn.path();
        // The WAL holds some 100 KB of pages that the book, at its limit, cannot take.
        conn.execute(QStringLiteral("INSERT INTO Docs (DocNo, Party) VALUES (1, randomblob(100000))"));
        rlimit unlimited{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &unlimited), 0);
        rlimit small = unlimited;
        small.rlim_cur = 64 * 1024;
        ASSERT_LT(QFileInfo(path).size(), qint64(small.rlim_cur));
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        conn.close();
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &unlimited), 0);
        ASSERT_TRUE(QFile::exists(path + QStringLiteral("-wal"))) << "the close copied the WAL whole";

        conn.open(path);
        conn.execute(QStringLiteral("INSERT INTO Docs (DocNo) VALUES (2)"));
        const db::Error later = db::Error::of(conn.handle(), SQLITE_IOERR_READ);
        EXPECT_EQ(later.cause(), db::FileCause::Other);
    }
};
const bool aCloseRefused = fixtures::registerChildTest<ACloseRefusedByTheLimit>("ACloseRefusedByTheLimit");

TEST(SqliteFilesFileSizeLimit, AFailureSqliteLetPassGivesNoLaterFailureItsCause)
{
    const fixtures::ChildEnd end = fixtures::runChild("ACloseRefusedByTheLimit");
    EXPECT_FALSE(end.crashed) << "the process was ended: " << end.output.toStdString();
    EXPECT_TRUE(end.ran) << end.output.toStdString();
}

} // namespace

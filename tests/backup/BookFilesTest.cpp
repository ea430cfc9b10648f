// The files the utility and the program make beside the book, as a user finds them on disk: copies
// no more readable than the book, what a run as root leaves in a user's folder, what the next start
// removes after a step was killed, and a book reached through a link.

#include "BackupTestSupport.h"

#include "backup/BackupRules.h"
#include "db/Database.h"
#include "db/StepFiles.h"
#include "fixtures/ChildRun.h"
#include "platform/files/PictureFiles.h"

#include <QImage>
#include <QRegularExpression>

#include <map>
#include <thread>
#include <vector>

#include <linux/fs.h>

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>

using namespace backuptest;

namespace {

const QDateTime Noon(QDate(2026, 12, 12), QTime(12, 0));

struct stat statOf(const QString& path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st;
}

// Every file made (or given its name) in `folders` while this watches, with every permission bit
// it was seen with: each is looked at as soon as the system tells of it.
class MadeFiles {
public:
    explicit MadeFiles(const QStringList& folders)
    {
        m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        EXPECT_GE(m_fd, 0);
        EXPECT_EQ(::pipe2(m_stop, O_CLOEXEC), 0);
        for (const QString& folder : folders)
            m_folders[::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_CREATE | IN_MOVED_TO)] =
                folder;
        m_thread = std::thread([this] {
            pollfd waits[] = {{m_fd, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
            while (::poll(waits, 2, -1) >= 0 && !(waits[1].revents & POLLIN))
                read();
            read();
        });
    }
    ~MadeFiles()
    {
        stop();
        ::close(m_fd);
        ::close(m_stop[0]);
        ::close(m_stop[1]);
    }

    // Stops watching; the files seen, by path.
    const std::map<QString, mode_t>& stop()
    {
        if (m_thread.joinable()) {
            EXPECT_EQ(::write(m_stop[1], "x", 1), 1);
            m_thread.join();
        }
        return m_seen;
    }

private:
    void read()
    {
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t n; (n = ::read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len > 0) {
                    const QString path = QDir(m_folders[event->wd]).filePath(QFile::decodeName(event->name));
                    struct stat st {};
                    if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode))
                        m_seen[path] |= st.st_mode & 07777;
                }
                at += sizeof(inotify_event) + event->len;
            }
        }
    }

    int m_fd = -1;
    int m_stop[2] = {-1, -1};
    std::map<int, QString> m_folders;
    std::map<QString, mode_t> m_seen;
    std::thread m_thread;
};

class BookFiles : public BookTest {
protected:
    // An index out of step with its table: a damage a repair mends, keeping the book as it was first.
    void damageAnIndex()
    {
        db::Connection conn(database);
        conn.executeScript(QStringLiteral(
            "DROP INDEX IF EXISTS Employees_Remarks; CREATE INDEX Employees_Remarks ON Employees (Remarks); "
            "PRAGMA writable_schema=ON; UPDATE sqlite_master SET sql = 'CREATE INDEX Employees_Remarks ON Employees "
            "(EmpName)' WHERE name = 'Employees_Remarks'; PRAGMA writable_schema=OFF;"));
    }
};

// ---------------------------------------------------------------- copies

// Every copy of the book (a back-up, the one a restore keeps, the one a repair keeps) has the
// book's mode, owner and group; and no file either step made on its way, in the book's folder or
// the copies', was readable by more users than the book at any moment it was seen.
TEST_F(BookFiles, ACopyIsNeverReadableByMoreUsersThanTheBook)
{
    addEmployees(300, 200);
    book.conn().close();
    ASSERT_TRUE(QDir().mkpath(folder));
    // Run as root, the book is another user's, whose copies must stay his.
    const bool root = ::geteuid() == 0;
    const uid_t owner = root ? fixtures::OrdinaryUser : ::geteuid();
    const gid_t group = root ? fixtures::OrdinaryUser : ::getegid();
    ASSERT_EQ(::chown(QFile::encodeName(database).constData(), owner, group), 0);
    for (const mode_t mode : {mode_t(0600), mode_t(0640)}) {
        SCOPED_TRACE(QString::number(mode, 8).toStdString());
        ASSERT_EQ(::chmod(QFile::encodeName(database).constData(), mode), 0);
        MadeFiles made({uninstall, folder});
        const backup::Copy copy = backup::backUp(database, folder, Noon);
        const backup::Copy replaced = backup::restore(database, copy.path, folder, Noon);
        damageAnIndex();
        const backup::Compaction repaired = backup::compact(database, folder, Noon);
        const std::map<QString, mode_t>& seen = made.stop();

        ASSERT_FALSE(repaired.keptAs.isEmpty());
        for (const QString& path : {copy.path, replaced.path, repaired.keptAs, database}) {
            const struct stat st = statOf(path);
            EXPECT_EQ(st.st_mode & 0777, mode) << path.toStdString();
            EXPECT_EQ(st.st_uid, owner) << path.toStdString();
            EXPECT_EQ(st.st_gid, group) << path.toStdString();
        }
        // The copies' working files, the restore's and the repair's, SQLite's beside them.
        EXPECT_GE(seen.size(), 6u);
        for (const auto& [path, bits] : seen) {
            // A step's lock holds nothing.
            if (path.endsWith(QLatin1String("-lock")))
                continue;
            EXPECT_EQ(bits & 0077 & ~mode, 0u) << path.toStdString() << " was seen " << QString::number(bits, 8).toStdString();
        }
        for (const QString& name : filesIn(folder))
            ASSERT_TRUE(QFile::remove(QDir(folder).filePath(name)));
    }
}

// ---------------------------------------------------------------- root in a user's folder

// Run by the test below as the ordinary user: what he does next in his program folder
// TARVO_PROGRAM after root did it there (TARVO_ACT), what he was told written to TARVO_SAID.
class ActAsTheUser : public ::testing::Test {
    void TestBody() override
    {
        const QDir program(qEnvironmentVariable("TARVO_PROGRAM"));
        const QString act = qEnvironmentVariable("TARVO_ACT");
        QString said;
        try {
            if (act == u"back up") {
                backup::backUp(appdb::databasePath(program.path()), program.filePath(QStringLiteral("Backups/2026/Dec")),
                               Noon.addSecs(1));
            } else if (act == u"picture") {
                for (const char* name : {"Pics/A1.jpg", "Pics/NoPic.jpg"})
                    said += files::copyPicture(qEnvironmentVariable("TARVO_PICTURE"), program.filePath(QLatin1String(name)));
            } else if (act == u"book") {
                db::Connection conn;
                appdb::openOrCreate(conn, program.filePath(QStringLiteral("Second/Uninstall/Uninstall.db")));
                conn.execute(QStringLiteral("INSERT INTO Employees (EmpName) VALUES ('Clerk')"));
            } else {
                backup::writeSettings(program.filePath(QStringLiteral("Back-Up Utility.ini")),
                                      backup::Settings{QStringLiteral("/media/usb"), 5});
            }
        } catch (const std::exception& e) {
            said = QString::fromUtf8(e.what());
        }
        QFile out(qEnvironmentVariable("TARVO_SAID"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(said.isEmpty() ? QByteArray("done") : said.toUtf8());
    }
};
const bool actAsTheUser = fixtures::registerChildTest<ActAsTheUser>("ActAsTheUser");

// Root backs up, sets a picture, makes a book and saves the utility's settings in a user's program
// folder: every folder and file made there is the user's, who then does the same himself.
TEST_F(BookFiles, WhatRootMakesInAUsersFolderIsHis)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root makes files as another user";
    book.conn().close();
    const QDir program(book.folder());
    const QString picture = program.filePath(QStringLiteral("chosen.png"));
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(picture));
    for (const QString& path : {program.path(), uninstall, database}) {
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), fixtures::OrdinaryUser, fixtures::OrdinaryUser), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), path == database ? 0600 : 0755), 0);
    }
    const struct {
        const char* act;
        std::function<QString()> asRoot; // what root was told; empty when done
        QStringList made;                // relative to the program folder
    } rows[] = {
        {"back up",
         [&] { return failureOf([&] { backup::backUp(database, program.filePath(QStringLiteral("Backups/2026/Dec")), Noon); }); },
         {"Backups", "Backups/2026", "Backups/2026/Dec", "Backups/2026/Dec/Uninstall-2026-12-12-120000.db"}},
        {"picture", [&] { return files::copyPicture(picture, program.filePath(QStringLiteral("Pics/NoPic.jpg"))); },
         {"Pics", "Pics/NoPic.jpg"}},
        {"book",
         [&] {
             db::Connection conn;
             appdb::openOrCreate(conn, program.filePath(QStringLiteral("Second/Uninstall/Uninstall.db")));
             return QString();
         },
         {"Second", "Second/Uninstall", "Second/Uninstall/Uninstall.db"}},
        {"settings",
         [&] {
             return failureOf([&] {
                 backup::writeSettings(program.filePath(QStringLiteral("Back-Up Utility.ini")), backup::Settings{folder, 7});
             });
         },
         {"Back-Up Utility.ini"}},
    };
    const QString said = program.filePath(QStringLiteral("said"));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.act);
        const QString told = row.asRoot();
        EXPECT_TRUE(told.isEmpty() || told == u"(no failure)") << told.toStdString();
        for (const QString& name : row.made) {
            const struct stat st = statOf(program.filePath(name));
            EXPECT_EQ(st.st_uid, fixtures::OrdinaryUser) << name.toStdString();
            EXPECT_EQ(st.st_gid, fixtures::OrdinaryUser) << name.toStdString();
        }
        EXPECT_EQ(fixtures::runAsOrdinaryUser("ActAsTheUser",
                                              {QStringLiteral("TARVO_ACT=") + QLatin1String(row.act),
                                               QStringLiteral("TARVO_PROGRAM=") + program.path(),
                                               QStringLiteral("TARVO_PICTURE=") + picture,
                                               QStringLiteral("TARVO_SAID=") + said, QStringLiteral("HOME=") + program.path(),
                                               QStringLiteral("TMPDIR=") + program.path(),
                                               QStringLiteral("XDG_RUNTIME_DIR=") + program.path()},
                                              said),
                  std::optional(QStringLiteral("done")));
    }
}

// ---------------------------------------------------------------- a start after a kill

// Ends the calling process at a system call, as a kill would: `at` names which.
//   "naming": as it gives a finished copy its name (a rename that replaces nothing);
//   "unnamed probe": as it makes the file of no name that tells whether a folder takes files;
//   "named probe": on a disk without files of no name, as it locks the named file it makes instead.
bool killAt(const QString& at)
{
    std::vector<sock_filter> program = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, fixtures::ThisArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    // The call `nr` whose argument `arg` passes `test` (BPF_JEQ, BPF_JSET) with `value` gets `action`.
    const auto answer = [&program](unsigned nr, int arg, unsigned test, unsigned value, unsigned action) {
        program.insert(program.end(), {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, nr, 0, 3),
            // The argument's low half.
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, __u32(offsetof(seccomp_data, args) + 8u * unsigned(arg))),
            BPF_JUMP(BPF_JMP | test | BPF_K, value, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, action),
        });
    };
    // O_TMPFILE's own bit (O_TMPFILE adds O_DIRECTORY, which a folder opened to be read holds too).
    constexpr unsigned noName = 020000000;
    if (at == u"naming") {
        answer(SYS_renameat2, 4, BPF_JEQ, RENAME_NOREPLACE, SECCOMP_RET_KILL_PROCESS);
    } else if (at == u"unnamed probe") {
        answer(SYS_openat, 2, BPF_JSET, noName, SECCOMP_RET_KILL_PROCESS);
    } else {
        answer(SYS_flock, 0, BPF_JGE, 0, SECCOMP_RET_KILL_PROCESS);
        answer(SYS_openat, 2, BPF_JSET, noName, SECCOMP_RET_ERRNO | EOPNOTSUPP);
    }
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    return fixtures::filterSystemCalls(program.data(), static_cast<unsigned short>(program.size()));
}

// Run by the test below in a process of its own, which is killed: a step (TARVO_STEP) on the book
// TARVO_BOOK, killed at TARVO_KILL ("copying": at the copy's first progress; else killAt).
class KilledStep : public ::testing::Test {
    void TestBody() override
    {
        const QString book = qEnvironmentVariable("TARVO_BOOK");
        const QString copies = qEnvironmentVariable("TARVO_COPIES");
        const QString step = qEnvironmentVariable("TARVO_STEP");
        const QString at = qEnvironmentVariable("TARVO_KILL");
        if (at != u"copying") {
            ASSERT_TRUE(killAt(at));
        }
        if (step == u"copy") {
            backup::backUp(book, copies, Noon.addSecs(5), [&](int, int) {
                if (at == u"copying")
                    ::kill(::getpid(), SIGKILL);
            }, 4);
        } else if (step == u"restore") {
            backup::restore(book, qEnvironmentVariable("TARVO_COPY"), copies, Noon.addSecs(5));
        } else if (step == u"repair") {
            backup::compact(book, copies, Noon.addSecs(5));
        } else {
            db::Connection conn;
            appdb::openOrCreate(conn, book);
        }
    }
};
const bool killedStep = fixtures::registerChildTest<KilledStep>("KilledStep");

// A back-up, a restore, a repair and the program's start, each killed at a point where it has
// working files on disk: the next start removes them all, and nothing else: not the user's files
// of like names, nor the working files of a step still under way (held here), nor a copy. The book
// is as it was before the step.
TEST_F(BookFiles, TheNextStartRemovesWhatAKilledStepLeftAndNothingElse)
{
    addEmployees(300, 1000);
    const backup::Copy first = backup::backUp(database, folder, Noon);
    book.conn().close();
    const QString rows = QStringLiteral("SELECT COUNT(*) FROM Employees");
    const int before = valueIn(database, rows).toInt();
    const auto leave = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    };
    // The user's files of names like the working files', and an older version's probe a kill left.
    const QStringList usersBesideTheBook = {"Uninstall.db.restoring", "Uninstall.db.restoring-x-2",
                                            "Uninstall.db.compacting-1-1-copy", ".write-check-notes", ".write-check-Ab12Cd"};
    const QStringList usersInFolder = {"Uninstall-2026-12-11-093000.db.part-notes.txt", ".write-check-Xy34Zw"};
    for (const QString& name : usersBesideTheBook)
        leave(QDir(uninstall).filePath(name), "mine");
    for (const QString& name : usersInFolder)
        leave(QDir(folder).filePath(name), "mine");
    const struct {
        const char* name;
        const char* step;
        const char* kill;
        const char* left; // what the kill left, as a pattern of one file's name, empty for nothing
    } cases[] = {
        {"a back-up killed while copying", "copy", "copying", "^Uninstall-2026-12-12-120005\\.db\\.part-\\d+-\\d+$"},
        {"a back-up killed as it names the copy", "copy", "naming", "^Uninstall\\.db\\.copying-\\d+-\\d+-lock$"},
        {"a restore killed as it keeps the book it replaces", "restore", "naming",
         "^Uninstall\\.db\\.restoring-\\d+-\\d+$"},
        {"a start killed at its probe", "start", "unnamed probe", ""},
        {"a start killed at its probe on a disk without files of no name", "start", "named probe",
         "^\\.write-check-[A-Za-z0-9]{6}$"},
        {"a repair killed as it keeps the damaged book", "repair", "naming", "^Uninstall\\.db\\.compacting-\\d+-\\d+$"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (QLatin1String(c.step) == u"repair")
            damageAnIndex();
        const QStringList foundBefore = filesIn(uninstall) + filesIn(folder);
        const fixtures::ChildEnd end = fixtures::runChild(
            "KilledStep", {QStringLiteral("TARVO_BOOK=") + database, QStringLiteral("TARVO_COPIES=") + folder,
                           QStringLiteral("TARVO_COPY=") + first.path, QStringLiteral("TARVO_STEP=") + QLatin1String(c.step),
                           QStringLiteral("TARVO_KILL=") + QLatin1String(c.kill)});
        ASSERT_TRUE(end.crashed) << end.output.toStdString();
        QStringList left;
        for (const QString& name : filesIn(uninstall) + filesIn(folder))
            if (!foundBefore.contains(name))
                left << name;
        if (*c.left)
            EXPECT_FALSE(left.filter(QRegularExpression(QString::fromLatin1(c.left))).isEmpty()) << left.join(u' ').toStdString();
        else
            EXPECT_EQ(left, QStringList());

        // A restore and a back-up under way in this process now.
        const appdb::WorkingFiles restoring(appdb::privateName(database, "restoring"));
        const appdb::WorkingFiles copying(
            appdb::privateName(QDir(folder).filePath(QStringLiteral("Uninstall-2026-12-12-130000.db")), "part"));
        leave(restoring.path(), "being restored");
        leave(copying.path(), "being copied");
        {
            db::Connection conn;
            appdb::openOrCreate(conn, database);
            EXPECT_EQ(conn.scalar(rows).toInt(), before);
        }
        QStringList besideTheBook = usersBesideTheBook
                                    + QStringList{"Uninstall.db", QFileInfo(restoring.path()).fileName(),
                                                  QFileInfo(restoring.path()).fileName() + QStringLiteral("-lock")};
        QStringList inFolder = usersInFolder + QStringList{QFileInfo(first.path).fileName(),
                                                           QFileInfo(copying.path()).fileName(),
                                                           QFileInfo(copying.path()).fileName() + QStringLiteral("-lock")};
        for (QStringList* names : {&besideTheBook, &inFolder})
            names->sort();
        EXPECT_EQ(filesIn(uninstall), besideTheBook);
        EXPECT_EQ(filesIn(folder), inFolder);
        EXPECT_EQ(bytesOf(QDir(uninstall).filePath(QStringLiteral(".write-check-Ab12Cd"))), QByteArray("mine"));
    }
}

// ---------------------------------------------------------------- refusals

// A restore and a repair write the book: one of its files that may not be written is named, with
// the way out, before anything is done (SQLite would say only that "the file or its folder" may
// not be written); the book and its folder stay as they were.
TEST_F(BookFiles, RestoreAndRepairNameTheFileOfTheBookThatMayNotBeWritten)
{
    const backup::Copy copy = backup::backUp(database, folder, Noon);
    book.conn().close();
    const QString shm = database + QStringLiteral("-shm");
    const QString refused = QStringLiteral("The file %1 may not be written (it is read-only, or another user's): "
                                           "allow writing to it, then try again.");
    for (const QString& file : {database, shm}) {
        SCOPED_TRACE(file.toStdString());
        if (file == shm) {
            QFile index(shm);
            ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        }
        const QByteArray before = bytesOf(database);
        {
            UnwritableFolder locked(file);
            if (!locked.held())
                GTEST_SKIP() << "this machine lets the test's user write everything";
            EXPECT_EQ(failureOf([&] { backup::checkRestorable(database); }), refused.arg(file));
            EXPECT_EQ(failureOf([&] { backup::restore(database, copy.path, folder, Noon.addSecs(1)); }),
                      QStringLiteral("The copy could not be restored. ") + refused.arg(file));
            EXPECT_EQ(failureOf([&] { backup::compact(database, folder, Noon.addSecs(1)); }),
                      QStringLiteral("The database could not be compacted. ") + refused.arg(file));
        }
        EXPECT_TRUE(bytesOf(database) == before);
        EXPECT_EQ(filesIn(uninstall).filter(QStringLiteral("Uninstall.db.")), QStringList());
        EXPECT_EQ(filesIn(folder), QStringList{QFileInfo(copy.path).fileName()});
        QFile::remove(shm);
    }
}

// ---------------------------------------------------------------- a book through a link

// The program folder's Uninstall/Uninstall.db a link to store/Uninstall.db: the start, a back-up
// and a repair judge the files where they are, and a refusal names the real file or folder.
TEST_F(BookFiles, ABookThroughALinkIsJudgedWhereItsFilesAre)
{
    book.conn().close();
    const QString store = QDir(book.folder()).filePath(QStringLiteral("store"));
    const QString real = QDir(store).filePath(QStringLiteral("Uninstall.db"));
    ASSERT_TRUE(QDir().mkpath(store));
    ASSERT_TRUE(QFile::rename(database, real));
    ASSERT_TRUE(QFile::link(real, database));
    const QString shm = real + QStringLiteral("-shm");
    const QString opened = QStringLiteral("(opened)");
    const auto start = [&] {
        try {
            db::Connection conn;
            appdb::openOrCreate(conn, database);
            conn.execute(QStringLiteral("INSERT INTO Employees (EmpName) VALUES ('Through the link')"));
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return opened;
    };
    const QString storeRefused =
        QStringLiteral("The folder %1 of the database may not be written, and the database cannot be used without its "
                       "log files beside it: allow writing to that folder, then try again.")
            .arg(store);
    const struct {
        const char* name;
        QString readOnly; // made read-only
        QString started;  // what the start says
        QString copied;   // what a back-up says
        QString repaired; // what a repair says
    } rows[] = {
        {"the log's index beside the book read-only", shm,
         QStringLiteral("The database could not be opened. The file %1 may not be written (it is read-only, or another "
                        "user's): allow writing to it, then try again.")
             .arg(shm),
         // A copy only reads the book: SQLite reads it with an index it may not write.
         QStringLiteral("(no failure)"),
         QStringLiteral("The database could not be compacted. The file %1 may not be written (it is read-only, or "
                        "another user's): allow writing to it, then try again.")
             .arg(shm)},
        {"the link's folder read-only", uninstall, opened, QStringLiteral("(no failure)"), QStringLiteral("(no failure)")},
        {"the book's folder read-only", store, QStringLiteral("The database could not be opened. ") + storeRefused,
         QStringLiteral("The copy could not be made. ") + storeRefused,
         QStringLiteral("The folder %1 cannot be made or written to. Allow writing to it (or to the folder that holds "
                        "it), then try again.")
             .arg(store)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.readOnly == shm) {
            QFile index(shm);
            ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        }
        {
            UnwritableFolder locked(row.readOnly);
            if (!locked.held())
                GTEST_SKIP() << "this machine lets the test's user write everything";
            EXPECT_EQ(start(), row.started);
            EXPECT_EQ(failureOf([&] { backup::backUp(database, folder, Noon); }), row.copied);
            EXPECT_EQ(failureOf([&] { backup::compact(database, folder, Noon); }), row.repaired);
        }
        EXPECT_TRUE(QFileInfo(database).isSymLink());
        EXPECT_EQ(filesIn(uninstall), QStringList{QStringLiteral("Uninstall.db")});
        QFile::remove(shm);
    }
}

} // namespace

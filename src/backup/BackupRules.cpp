#include "backup/BackupRules.h"

#include "db/Database.h"
#include "db/KeptTotals.h"
#include "db/StepFiles.h"
#include "platform/db/Connection.h"
#include "platform/db/FolderCheck.h"
#include "platform/db/MadeFiles.h"
#include "platform/files/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace backup {

Failure::Failure(const QString& reason) : std::runtime_error(reason.toStdString()) {}

namespace {

const QString StampFormat = QStringLiteral("yyyy-MM-dd-HHmmss");

const QString InUse = QStringLiteral(
    "The database is in use. Close TARVO Accounting for Voridizozova and try again.");
// The same, when what holds the book is another back-up, restore or repair, of this utility or
// another copy of it, not the program.
const QString StepInUse = QStringLiteral(
    "Another back-up, restore or repair is working on the database. Wait until it is done and try again.");
const QString NotOurs = QStringLiteral("The file is not a database of this program.");

// The tables every database of this program has; a file without them is someone else's.
const QStringList ProgramTables = {QStringLiteral("Transactions"), QStringLiteral("SubTransactions"),
                                   QStringLiteral("Users"), QStringLiteral("userrights"),
                                   QStringLiteral("businessinfo"), QStringLiteral("FinancialYear")};

const QString NewerCopy = QStringLiteral(
    "The copy cannot be restored. It was written by a newer version of the program, which this version cannot open. "
    "Restore it with the newer version's Back-Up Utility, or choose a copy made by this version.");
const QString NewerDatabase = QStringLiteral(
    "The database could not be compacted. It was written by a newer version of the program, which this version "
    "cannot open. Compact it with the newer version's Back-Up Utility, or restore a back-up copy made by this version.");

// Refuses a book that a newer version of the program wrote: this version would bring its kept
// tables down to its own. Read without opening it for writing, as even a checkpoint of its log
// would change the file. A file that cannot be read is left to the other checks.
void refuseNewerVersion(const QString& path, const QString& refusal)
{
    bool newer = false;
    try {
        newer = appdb::writtenByNewerVersion(path);
    } catch (const db::Error&) {
    }
    if (newer)
        throw Failure(refusal);
}

// A failed SQLite call of the utility's own, turned into plain words where the caller knows
// what it was doing.
struct SqliteError {
    db::Error error;
};

// A file of the utility's (a copy, a database being restored or rebuilt) is not always the
// program's database, so most words name "the file"; a full disk and the file-size limit are
// said as the program says them, the full disk naming `folder` when the file was written there.
QString plainWords(const db::Error& e, const QString& folder = {})
{
    if (e.cause() == db::FileCause::Full && e.temporaryFolder().isEmpty())
        return db::fullDiskText(QDir::toNativeSeparators(folder));
    if (e.cause() != db::FileCause::Other)
        return db::situationText(e);
    switch (e.sqliteCode() & 0xff) {
    case SQLITE_NOTADB: return QStringLiteral("The file is not a database.");
    case SQLITE_CORRUPT: return QStringLiteral("The file is damaged.");
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return InUse;
    case SQLITE_CANTOPEN: return QStringLiteral("The file cannot be opened.");
    case SQLITE_IOERR: return QStringLiteral("The disk could not be read or written.");
    case SQLITE_READONLY:
    case SQLITE_PERM: return QStringLiteral("The file or its folder cannot be written.");
    default: {
        const QString reason = e.message();
        return reason.endsWith(QLatin1Char('.')) ? reason : reason + QLatin1Char('.');
    }
    }
}

QString plainWords(const SqliteError& e, const QString& folder = {})
{
    return plainWords(e.error, folder);
}

// A rebuild of the book that failed, said once: the book is as it was, so where the cause lies
// around it (a full disk, named by `folder`, where the rebuilt book is written; the file-size
// limit, a lock, a folder that cannot be written) the way out is that cause's alone; only a book
// that cannot be read whole asks for a back-up copy.
QString notRebuilt(const db::Error& e, const QString& folder)
{
    const QString text = QStringLiteral("The database could not be rebuilt. ") + plainWords(e, folder);
    if (e.cause() != db::FileCause::Other)
        return text;
    switch (e.situation()) {
    case db::Error::Situation::Busy:
    case db::Error::Situation::ReadOnly:
    case db::Error::Situation::CannotOpen:
        return text;
    default:
        return text + QStringLiteral(" Restore a back-up copy.");
    }
}

// One line of SQLite's integrity check in words a user can act on.
QString plainProblem(const QString& line)
{
    if (line.contains(QLatin1String("missing from index")) || line.contains(QLatin1String("wrong # of entries"))
        || line.startsWith(QLatin1String("non-unique entry in index")))
        return QStringLiteral("An index does not match its table.");
    if (line.contains(QLatin1String("never used")))
        return QStringLiteral("Some space in the file is lost.");
    if (line.startsWith(QLatin1String("NULL value in")) || line.startsWith(QLatin1String("CHECK constraint failed")))
        return QStringLiteral("Some rows break the rules of their table.");
    return QStringLiteral("The file is damaged.");
}

// An open database file, closed when it goes out of scope. Every failure throws SqliteError.
class Handle {
public:
    Handle(const QString& path, bool create)
    {
        db::startSqlite();
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr);
        if (rc != SQLITE_OK) {
            const SqliteError error{db::Error::of(m_db, rc)};
            sqlite3_close(m_db);
            throw error;
        }
        sqlite3_busy_timeout(m_db, 5000);
    }
    ~Handle() { sqlite3_close(m_db); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    sqlite3* get() const { return m_db; }

    // Runs one statement with an optional text parameter; returns the first column of each row.
    QStringList run(const char* sql, const QString& parameter = {})
    {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr);
        if (rc != SQLITE_OK)
            fail(rc);
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(stmt, sqlite3_finalize);
        if (sqlite3_bind_parameter_count(stmt) > 0) {
            const QByteArray text = parameter.toUtf8();
            sqlite3_bind_text(stmt, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        QStringList rows;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            rows << QString::fromUtf8(text ? text : "");
        }
        if (rc != SQLITE_DONE)
            fail(rc);
        return rows;
    }

    [[noreturn]] void fail(int rc) const { throw SqliteError{db::Error::of(m_db, rc)}; }

private:
    sqlite3* m_db = nullptr;
};

// Finishes the online back-up `copy` into `target`, whose last step returned `rc`; throws
// SqliteError when that step or the finish failed. SQLite records a step's failure on the target
// (with the system's error of its call) only as the back-up finishes: it is read then.
void finishCopy(const Handle& target, sqlite3_backup* copy, int rc)
{
    const int finished = sqlite3_backup_finish(copy);
    if (rc != SQLITE_DONE)
        throw SqliteError{db::Error::of(target.get(), rc, {}, QString::fromUtf8(sqlite3_errstr(rc)))};
    if (finished != SQLITE_OK)
        target.fail(finished);
}

// Whether a process other than this one holds a lock on `file`, as every connection of SQLite
// holds one on a database it reads or writes and on the log's index it shares. Asked once this
// process holds none of its own on it: closing the handle opened here lets go of those.
bool lockedByAnother(const QString& file)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    const bool held = ::fcntl(fd, F_GETLK, &lock) != 0 || lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

// SQLite reads a book in WAL mode that it may not write through a log and its index it makes
// beside it, read-only as the book is, and leaves there: they would refuse the program's start
// once the book may be written. Those of `made` (the ones not there before the read) go once the
// read is done, unless another program has the book open meanwhile.
void removeSideFilesMade(const QString& databasePath, const QStringList& made)
{
    if (made.isEmpty() || db::unwritableFilesText({databasePath}).isEmpty())
        return;
    if (lockedByAnother(databasePath) || lockedByAnother(databasePath + QStringLiteral("-shm")))
        return;
    for (const QString& file : made)
        QFile::remove(file);
}

void removeFiles(const QString& path)
{
    appdb::removeSqliteFiles(path);
}

// A step's working files (appdb::WorkingFiles); one that cannot be made is said as the step's
// failure.
class WorkingFiles : public appdb::WorkingFiles {
public:
    explicit WorkingFiles(const QString& path) try : appdb::WorkingFiles(path) {
    } catch (const std::runtime_error& e) {
        throw Failure(QString::fromUtf8(e.what()));
    }
};

// Why the book at `databasePath` is in use, in plain words: another step's, when a back-up, restore
// or repair other than the caller's own (`own`, their working paths) holds it now, in this process
// or another; else the program's.
QString inUseReason(const QString& databasePath, const QStringList& own = {})
{
    return appdb::anotherStepHolds(databasePath, own) ? StepInUse : InUse;
}

bool busy(const SqliteError& e)
{
    return e.error.isBusy();
}

// Gives the finished file `from` its name `to`, which must not exist yet: true once it has it,
// false (and `from` untouched) when a file of that name is there already. The name is claimed
// in one step that never replaces a file another run put there meanwhile: a rename that
// refuses to replace, or, on a file system without it, a name first made empty and exclusively
// and then taken.
bool claimName(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) {
        const int fd = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0 && errno == EEXIST)
            return false;
        if (fd >= 0) {
            ::close(fd);
            if (std::rename(source.constData(), target.constData()) == 0)
                return true;
            QFile::remove(to);
        }
    }
    throw Failure(QStringLiteral("The file %1 could not be put in place.").arg(QDir::toNativeSeparators(to)));
}

Check checkOpen(Handle& h)
{
    Check result;
    for (const QString& line : h.run("PRAGMA integrity_check(100)")) {
        if (line == QLatin1String("ok"))
            continue;
        const QString plain = plainProblem(line);
        if (!result.problems.contains(plain))
            result.problems << plain;
    }
    QSet<QString> tables;
    for (const QString& name : h.run("SELECT name FROM sqlite_master WHERE type = 'table'"))
        tables.insert(name.toLower());
    for (const QString& table : ProgramTables) {
        if (!tables.contains(table.toLower())) {
            result.problems << NotOurs;
            break;
        }
    }
    return result;
}

// Makes the empty file `path` for a copy of `of` (db::makeCopyFile): no more readable than `of`
// from the moment it is there. Throws Failure, with the cause, where it cannot be made.
void makeCopyFile(const QString& path, const QString& of)
{
    const db::FileSizeLimitWatch limit;
    if (!db::makeCopyFile(path, of))
        throw Failure(files::WriteFailure::ofSystemError(errno, QFileInfo(path).absolutePath(), limit)
                          .text(QStringLiteral("The file %1 could not be made.").arg(QDir::toNativeSeparators(path))));
}

// Copies the database open on `src` into the new file `target`, a private name the caller
// then gives the file, and checks it. The caller holds the read snapshot the copy is taken from.
// The copy is no more readable than the file `like` (the book it is a copy of).
void copyDatabase(Handle& src, const QString& target, const QString& like, const Progress& progress, int stepPages)
{
    removeFiles(target);
    try {
        makeCopyFile(target, like);
        {
            Handle dst(target, true);
            sqlite3_backup* copy = sqlite3_backup_init(dst.get(), "main", src.get(), "main");
            if (!copy)
                dst.fail(sqlite3_errcode(dst.get()));
            int rc = SQLITE_OK;
            int busyTries = 0;
            do {
                rc = sqlite3_backup_step(copy, stepPages > 0 ? stepPages : -1);
                if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
                    if (++busyTries > 250)
                        break;
                    sqlite3_sleep(20);
                } else if (progress && (rc == SQLITE_OK || rc == SQLITE_DONE)) {
                    const int total = sqlite3_backup_pagecount(copy);
                    progress(total - sqlite3_backup_remaining(copy), total);
                }
            } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
            finishCopy(dst, copy, rc);
            Check check;
            try {
                check = checkOpen(dst);
            } catch (const SqliteError& e) {
                // A copy the disk had no room to finish is said as the copy that found none.
                if (e.error.cause() != db::FileCause::Other)
                    throw;
                check.problems << plainWords(e);
            }
            if (!check.sound())
                throw Failure(QStringLiteral("The copy failed its check. ") + check.problems.join(QLatin1Char(' ')));
        }
    } catch (...) {
        removeFiles(target);
        throw;
    }
}

// Copies the database open on `src` from one read snapshot for every step: writes meanwhile
// neither reach the copy nor restart it, and the writer is not held up.
void copySnapshot(Handle& src, const QString& target, const QString& like, const Progress& progress, int stepPages)
{
    src.run("BEGIN");
    src.run("SELECT count(*) FROM sqlite_master");
    copyDatabase(src, target, like, progress, stepPages);
    src.run("COMMIT");
}

// Takes the file `from` (of the copy being restored) as `to`, beside the book, through the
// whole-file writer, no more readable than `like`: a file that cannot be read is the copy's fault,
// one that cannot be written is said by its cause (the book's folder's full disk, the size limit),
// never as the copy's.
void takeCopy(const QString& from, const QString& to, const QString& like)
{
    const QString unread = QStringLiteral("The copy cannot be read.");
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        throw Failure(unread);
    // The writer gives the file it replaces its readers: this one, made for them alone.
    makeCopyFile(to, like);
    files::WholeFile out(to);
    bool written = out.open();
    bool read = true;
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    while (written) {
        const qint64 n = in.read(chunk.data(), chunk.size());
        if (n <= 0) {
            read = n == 0;
            break;
        }
        written = out.write(chunk.constData(), n) == n;
    }
    if (!read) {
        out.cancelWriting();
        throw Failure(unread);
    }
    if (!written || !out.commit()) {
        out.cancelWriting();
        throw Failure(out.failure().value_or(files::WriteFailure{}).text(QStringLiteral("The copy cannot be restored.")));
    }
}

// Reads the copy at `copyPath` as SQLite reads it, with whatever its log or journal beside it
// holds, and writes that into `staging`. SQLite writes into the files it opens (it replays a log
// into the file and may delete it), so the copy's files are taken into `source` first and read
// there: the user's copy is never written. Every check is made on what SQLite reads there. Each
// file is no more readable than `like` (the book the copy is to become).
void stageCopy(const QString& copyPath, const QString& source, const QString& staging, const QString& like)
{
    for (const char* suffix : {"", "-wal", "-journal"}) {
        const QString from = copyPath + QLatin1String(suffix);
        if (*suffix && !QFileInfo::exists(from))
            continue;
        takeCopy(from, source + QLatin1String(suffix), like);
    }
    try {
        Handle src(source, false);
        const Check check = checkOpen(src);
        if (!check.sound())
            throw Failure(QStringLiteral("The copy cannot be restored. ") + check.problems.join(QLatin1Char(' ')));
        if (src.run("PRAGMA user_version").value(0).toInt() > appdb::KeptVersion)
            throw Failure(NewerCopy);
        copySnapshot(src, staging, like, {}, -1);
    } catch (const SqliteError& e) {
        throw Failure(QStringLiteral("The copy cannot be restored. ") + plainWords(e, QFileInfo(staging).absolutePath()));
    }
}

// Opens the database so that no other connection can use it until the handle is closed.
// The program keeps its connection open for the whole run, so this fails while it runs.
// `create`: a missing file is made, empty, and held the same way.
// `own`: the working paths of the caller's step, which do not count as another's.
std::unique_ptr<Handle> lockExclusively(const QString& path, const QStringList& own, bool create = false)
{
    auto h = std::make_unique<Handle>(path, create);
    sqlite3_busy_timeout(h->get(), 200);
    try {
        h->run("PRAGMA locking_mode=EXCLUSIVE");
        h->run("BEGIN EXCLUSIVE");
        h->run("COMMIT");
    } catch (const SqliteError& e) {
        if (busy(e))
            throw Failure(inUseReason(path, own));
        throw;
    }
    return h;
}

Copy copyAt(const QString& path, CopyKind kind, const QDateTime& at)
{
    return Copy{path, at, QFileInfo(path).size(), kind};
}

// Gives the finished copy `temp` the first free name of its kind and time in `folder`: a
// second copy in the same second, by this run or another, takes the next number.
Copy placeCopy(const QString& temp, const QString& folder, CopyKind kind, const QDateTime& at)
{
    for (int sequence = 1; sequence < 1000; ++sequence) {
        const QString name = QDir(folder).absoluteFilePath(copyFileName(kind, at, sequence));
        if (claimName(temp, name))
            return copyAt(name, kind, at);
    }
    throw Failure(QStringLiteral("The copy could not be named: %1 holds a thousand copies of the same second.")
                      .arg(QDir::toNativeSeparators(folder)));
}

// Keeps the bytes of the locked database as they are, damage and all, in `folder` as the copy
// of `kind` taken at `at`. The bytes are copied only once the log holds nothing: every write is
// then in the file itself.
Copy keepFile(Handle& live, const QString& databasePath, const QString& folder, CopyKind kind, const QDateTime& at)
{
    const QString notKept = QStringLiteral("The current database could not be kept in %1.")
                                .arg(QDir::toNativeSeparators(folder));
    const QStringList busy = live.run("PRAGMA wal_checkpoint(TRUNCATE)");
    if (busy.value(0) != QLatin1String("0") || QFileInfo(databasePath + QStringLiteral("-wal")).size() > 0)
        throw Failure(notKept + QStringLiteral(" Its latest writes could not be moved from its log into the file; "
                                               "close every program that uses it and try again."));
    const WorkingFiles work(appdb::privateName(QDir(folder).absoluteFilePath(copyFileName(kind, at)), "part"));
    const QString& temp = work.path();
    // The writer gives the file it replaces its readers: this one, made for the book's alone.
    makeCopyFile(temp, databasePath);
    // Read through the connection's own handle of the file: opening and closing the file
    // any other way in this process would let go of the lock the connection holds on it (the
    // system's locks belong to the process and go with any of its handles of the file).
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(live.get(), "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file
        || !file->pMethods)
        throw Failure(notKept + QStringLiteral("\n\nReason: the database's file cannot be read."));
    files::WholeFile out(temp);
    bool read = true;
    bool written = out.open();
    sqlite3_int64 size = 0;
    if (written && file->pMethods->xFileSize(file, &size) != SQLITE_OK)
        read = false;
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (sqlite3_int64 at = 0; written && read && at < size; at += chunk.size()) {
        const int n = int(std::min<sqlite3_int64>(chunk.size(), size - at));
        if (file->pMethods->xRead(file, chunk.data(), n, at) != SQLITE_OK)
            read = false;
        else
            written = out.write(chunk.constData(), n) == n;
    }
    if (written && read)
        written = out.commit();
    if (!written || !read) {
        out.cancelWriting();
        if (!read)
            throw Failure(notKept + QStringLiteral("\n\nReason: the database's file cannot be read."));
        throw Failure(out.failure().value_or(files::WriteFailure{}).text(notKept));
    }
    try {
        return placeCopy(temp, folder, kind, at);
    } catch (...) {
        QFile::remove(temp);
        throw;
    }
}

// Writes the checked file `staging` into the locked database with SQLite's online back-up, in
// one transaction of the database's own rollback journal, on the connection that has held it
// exclusively since before it was checked or kept. The database's file is never renamed nor
// replaced: a connection that opened it meanwhile waits for the lock and then reads the new
// book whole, never an old file whose log lies beside the new one; a run cut short leaves a
// journal that puts the old book back whole at the next open. Out of WAL mode for the step, so
// that the page size may change with the copy; the program's next open takes WAL up again.
void putInPlace(Handle& live, const QString& staging)
{
    live.run("PRAGMA journal_mode=DELETE");
    Handle source(staging, false);
    sqlite3_backup* copy = sqlite3_backup_init(live.get(), "main", source.get(), "main");
    if (!copy)
        live.fail(sqlite3_errcode(live.get()));
    finishCopy(live, copy, sqlite3_backup_step(copy, -1));
}

// Refuses a step that writes the book at `databasePath` where a file of it may not be written
// (the book, its log, the log's index, its journal: their permission bits, their owner, a disk
// that may only be read), by name and with the way out, after `whatFailed`: SQLite would meet it
// in words that name none of them.
void refuseUnwritableBook(const QString& databasePath, const QString& whatFailed)
{
    QStringList files;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        files << databasePath + QLatin1String(suffix);
    if (const QString unwritable = db::unwritableFilesText(files); !unwritable.isEmpty())
        throw Failure(whatFailed + unwritable);
}

void makeFolder(const QString& folder)
{
    // A folder that is there but takes no file is said as one that cannot be made, before the
    // copy fails on it in the database's words. One made as root is the user's who holds the
    // folder above it (db::makeFolder).
    if (!db::makeFolder(folder) || !db::folderTakesFiles(folder))
        throw Failure(db::folderFailureText(QString(), QDir::toNativeSeparators(folder)));
}

// What bringing the book's kept part up to this version put right, in plain words.
QStringList mendsInWords(const appdb::KeptMends& mends)
{
    if (mends.fromVersion < appdb::KeptVersion)
        return {QStringLiteral("The database was written by an older version of the program; it was brought up to "
                               "this version.")};
    QStringList words;
    const auto parts = [&words](const QStringList& names, const char* sentence) {
        if (!names.isEmpty())
            words << QString::fromLatin1(sentence).arg(names.join(QStringLiteral(", ")));
    };
    parts(mends.missing, "These parts of the database were missing and were made again: %1.");
    parts(mends.altered, "These parts of the database had been changed and were made again as this version makes "
                         "them: %1.");
    parts(mends.removed, "These parts of the database are not this version's and were removed: %1.");
    if (mends.totals.any()) {
        // Each kind of total by what it is to a user, only the kinds that were off.
        QStringList kinds;
        const auto kind = [&kinds](qint64 rows, const char* what) {
            if (rows != 0)
                kinds << QStringLiteral("%1 of %2").arg(rows).arg(QLatin1String(what));
        };
        kind(mends.totals.accountRows, "the accounts' totals by document kind");
        kind(mends.totals.accountMonthRows, "the accounts' monthly totals");
        kind(mends.totals.accountPartRows, "the accounts' totals by parts of a month");
        kind(mends.totals.dayBookRows, "the day book's totals");
        kind(mends.totals.itemRows, "the items' stock totals");
        kind(mends.totals.itemPartRows, "the items' stock totals by parts of a month");
        kind(mends.totals.widestRows, "the accounts' widest descriptions by month");
        kind(mends.totals.yearMonthRows, "the months of the financial years");
        kind(mends.totals.accountToMonthRows, "the accounts' totals to each month's end");
        kind(mends.totals.itemToMonthRows, "the items' stock totals to each month's end");
        kind(mends.totals.agingDrRows, "the customers' invoices' sums");
        kind(mends.totals.agingCrRows, "the vendors' bills' sums");
        kind(mends.totals.namePairRows, "what the documents' order references name");
        kind(mends.totals.trackedLineRows, "the order trackings' lines");
        const QString last = kinds.takeLast();
        words << QStringLiteral("These kept totals disagreed with the lines they sum and were made again from the "
                                "lines: %1.")
                     .arg(kinds.isEmpty() ? last : kinds.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last);
    }
    if (mends.ledgerDates != 0 || mends.stockDates != 0)
        words << QStringLiteral("What the lines keep of their documents (the date, and on stock lines the party, kind "
                                "and year) disagreed with the documents on %1 ledger and %2 stock lines; it was set "
                                "from the documents.")
                     .arg(mends.ledgerDates)
                     .arg(mends.stockDates);
    return words;
}

} // namespace

Check checkFile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return Check{{QStringLiteral("The file was not found.")}};
    try {
        Handle h(path, false);
        return checkOpen(h);
    } catch (const SqliteError& e) {
        return Check{{plainWords(e)}};
    }
}

QString copyFileName(CopyKind kind, const QDateTime& at, int sequence)
{
    QString prefix = QStringLiteral("Uninstall-");
    if (kind == CopyKind::BeforeRestore)
        prefix += QStringLiteral("before-restore-");
    else if (kind == CopyKind::BeforeRepair)
        prefix += QStringLiteral("before-repair-");
    const QString second = sequence > 1 ? QStringLiteral("-%1").arg(sequence) : QString();
    return prefix + at.toString(StampFormat) + second + QStringLiteral(".db");
}

QList<Copy> listCopies(const QString& folder)
{
    static const QRegularExpression name(
        QStringLiteral("^Uninstall-(before-restore-|before-repair-)?(\\d{4}-\\d{2}-\\d{2}-\\d{6})(?:-(\\d+))?\\.db$"));
    // Each copy with when its file was written and its number within its second: copies of
    // the same second are listed the latest first.
    struct Found {
        Copy copy;
        QDateTime written;
        int sequence;
    };
    QList<Found> found;
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("Uninstall-*.db")}, QDir::Files);
    for (const QFileInfo& file : files) {
        const QRegularExpressionMatch m = name.match(file.fileName());
        if (!m.hasMatch())
            continue;
        const QDateTime at = QDateTime::fromString(m.captured(2), StampFormat);
        if (!at.isValid())
            continue;
        const CopyKind kind = m.captured(1).isEmpty()                        ? CopyKind::Regular
                              : m.captured(1) == QLatin1String("before-restore-") ? CopyKind::BeforeRestore
                                                                                : CopyKind::BeforeRepair;
        found.append({Copy{file.absoluteFilePath(), at, file.size(), kind}, file.lastModified(),
                      m.captured(3).isEmpty() ? 1 : m.captured(3).toInt()});
    }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        if (a.copy.takenAt != b.copy.takenAt)
            return a.copy.takenAt > b.copy.takenAt;
        if (a.written != b.written)
            return a.written > b.written;
        return a.sequence != b.sequence ? a.sequence > b.sequence : a.copy.path < b.copy.path;
    });
    QList<Copy> copies;
    for (const Found& f : found)
        copies << f.copy;
    return copies;
}

QString sizeText(qint64 bytes)
{
    return QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

QString sizeChangeText(qint64 before, qint64 after)
{
    if (after == before)
        return QStringLiteral("Its size did not change: %1.").arg(sizeText(after));
    const QString verb = after < before ? QStringLiteral("It was compacted") : QStringLiteral("It grew");
    if (sizeText(before) == sizeText(after))
        return QStringLiteral("%1 by %2, to %3.").arg(verb, sizeText(qAbs(after - before)), sizeText(after));
    return QStringLiteral("%1 from %2 to %3.").arg(verb, sizeText(before), sizeText(after));
}

Copy backUp(const QString& book, const QString& folder, const QDateTime& at, const Progress& progress,
            int stepPages)
{
    // Judged where its files are: a book reached through a link has its log beside the file.
    const QString databasePath = db::whereFilesAre(book);
    if (!QFileInfo(databasePath).isFile())
        throw Failure(QStringLiteral("The database %1 was not found.").arg(QDir::toNativeSeparators(databasePath)));
    makeFolder(folder);
    appdb::removeLeftWork(databasePath, folder);
    // The copy's mark beside the database, so that a step it holds the book from says why. A
    // folder that takes no file beside the database leaves the copy unmarked, not refused.
    std::optional<WorkingFiles> mark;
    try {
        mark.emplace(appdb::privateName(databasePath, "copying"));
    } catch (const Failure&) {
    }
    const WorkingFiles work(appdb::privateName(QDir(folder).absoluteFilePath(copyFileName(CopyKind::Regular, at)), "part"));
    const QString& temp = work.path();
    QStringList sidesMade;
    for (const QString& side : {databasePath + QStringLiteral("-wal"), databasePath + QStringLiteral("-shm")})
        if (!QFileInfo::exists(side))
            sidesMade << side;
    try {
        {
            Handle src(databasePath, false);
            copySnapshot(src, temp, databasePath, progress, stepPages);
        }
        removeSideFilesMade(databasePath, sidesMade);
    } catch (const SqliteError& e) {
        removeSideFilesMade(databasePath, sidesMade);
        if (busy(e))
            throw Failure(QStringLiteral("The copy could not be made. ")
                          + inUseReason(databasePath, mark ? QStringList{mark->path()} : QStringList()));
        // The copy's folder takes files (makeFolder): what may not be written is beside the book,
        // where SQLite keeps the log it reads the book with.
        QString beside;
        if (e.error.situation() == db::Error::Situation::ReadOnly
            || e.error.situation() == db::Error::Situation::CannotOpen) {
            beside = db::unwritableFilesText({databasePath + QStringLiteral("-wal"), databasePath + QStringLiteral("-shm")});
            if (beside.isEmpty())
                beside = db::sideFolderText(databasePath);
        }
        throw Failure(QStringLiteral("The copy could not be made. ") + (beside.isEmpty() ? plainWords(e, folder) : beside));
    }
    try {
        return placeCopy(temp, folder, CopyKind::Regular, at);
    } catch (...) {
        removeFiles(temp);
        throw;
    }
}

QStringList prune(const QString& folder, int keep)
{
    QStringList removed;
    int regular = 0;
    for (const Copy& copy : listCopies(folder)) {
        if (copy.kind != CopyKind::Regular || ++regular <= keep)
            continue;
        if (QFile::remove(copy.path))
            removed << copy.path;
    }
    return removed;
}

Copy backUpNow(const QString& databasePath, const Settings& settings, const QDateTime& at, const Progress& progress)
{
    const Copy copy = backUp(databasePath, settings.folder, at, progress);
    prune(settings.folder, settings.keep);
    return copy;
}

Copy restore(const QString& book, const QString& copyPath, const QString& folder, const QDateTime& at)
{
    if (!QFileInfo(copyPath).isFile())
        throw Failure(QStringLiteral("The copy %1 was not found.").arg(QDir::toNativeSeparators(copyPath)));
    const QString databasePath = db::whereFilesAre(book);
    // The copy is staged in files beside the database, and the database keeps its journal there.
    makeFolder(QFileInfo(databasePath).absolutePath());
    refuseUnwritableBook(databasePath, QStringLiteral("The copy could not be restored. "));
    appdb::removeLeftWork(databasePath, QFileInfo(folder).isDir() ? folder : QString());
    const WorkingFiles stagingFiles(appdb::privateName(databasePath, "restoring"));
    const WorkingFiles sourceFiles(appdb::privateName(databasePath, "restore-source"));
    const QString& staging = stagingFiles.path();
    const QString& source = sourceFiles.path();
    const bool existed = QFileInfo::exists(databasePath);
    bool made = false;
    std::unique_ptr<Handle> live;
    const auto clear = [&] {
        removeFiles(staging);
        removeFiles(source);
        // A database this restore made and could not fill goes again, empty as it was made.
        if (made) {
            live.reset();
            if (QFileInfo(databasePath).size() == 0)
                removeFiles(databasePath);
        }
    };
    try {
        // What becomes the book is no more readable than the book it replaces, else the copy.
        stageCopy(copyPath, source, staging, existed ? databasePath : copyPath);
        removeFiles(source);
        Copy kept;
        if (!existed) {
            makeCopyFile(databasePath, copyPath);
            made = true;
        }
        live = lockExclusively(databasePath, {staging, source}, !existed);
        if (existed) {
            makeFolder(folder);
            kept = keepFile(*live, databasePath, folder, CopyKind::BeforeRestore, at);
        }
        putInPlace(*live, staging);
        live.reset();
        removeFiles(staging);
        return kept;
    } catch (const SqliteError& e) {
        clear();
        throw Failure(QStringLiteral("The copy could not be restored. ")
                      + plainWords(e, QFileInfo(databasePath).absolutePath()));
    } catch (...) {
        clear();
        throw;
    }
}

void checkRestorable(const QString& book)
{
    const QString databasePath = db::whereFilesAre(book);
    const QString home = QFileInfo(databasePath).absolutePath();
    if (QFileInfo(home).isDir() && !db::folderTakesFiles(home))
        throw Failure(db::folderFailureText(QString(), QDir::toNativeSeparators(home)));
    refuseUnwritableBook(databasePath, QString());
    if (!QFileInfo::exists(databasePath))
        return;
    try {
        lockExclusively(databasePath, {});
    } catch (const SqliteError& e) {
        throw Failure(plainWords(e));
    }
}

Compaction compact(const QString& book, const QString& folder, const QDateTime& at)
{
    const QString databasePath = db::whereFilesAre(book);
    if (!QFileInfo(databasePath).isFile())
        throw Failure(QStringLiteral("The database %1 was not found.").arg(QDir::toNativeSeparators(databasePath)));
    refuseNewerVersion(databasePath, NewerDatabase);
    // The rebuilt database is written beside the one it replaces: a folder that takes no file
    // is said as such, before SQLite fails on it in its own words.
    const QString home = QFileInfo(databasePath).absolutePath();
    makeFolder(home);
    refuseUnwritableBook(databasePath, QStringLiteral("The database could not be compacted. "));
    appdb::removeLeftWork(databasePath, QFileInfo(folder).isDir() ? folder : QString());
    const WorkingFiles work(appdb::privateName(databasePath, "compacting"));
    const QString& staging = work.path();
    Compaction result;
    try {
        std::unique_ptr<Handle> live = lockExclusively(databasePath, {staging});
        live->run("PRAGMA wal_checkpoint(TRUNCATE)");
        result.sizeBefore = QFileInfo(databasePath).size();
        try {
            result.problems = checkOpen(*live).problems;
            result.problems.removeAll(NotOurs);
        } catch (const SqliteError& e) {
            result.problems << plainWords(e);
        }
        makeCopyFile(staging, databasePath);
        try {
            live->run("VACUUM INTO ?", staging);
        } catch (const SqliteError& e) {
            throw Failure(notRebuilt(e.error, home));
        }
        if (!result.problems.isEmpty()) {
            // The rebuild copies indexes as they are; build them afresh from their tables.
            try {
                Handle(staging, false).run("REINDEX");
            } catch (const SqliteError& e) {
                throw Failure(notRebuilt(e.error, home));
            }
        }
        // The kept totals, their triggers and the lines' kept dates are made again from the
        // lines, and the book's indexes as this version makes them: what was not right is a
        // problem the check of the file cannot see.
        try {
            db::Connection rebuilt(staging);
            result.problems << mendsInWords(appdb::remakeKeptPart(rebuilt));
        } catch (const db::Error& e) {
            throw Failure(notRebuilt(e, home));
        }
        // A check that cannot read the new file is a failed rebuild, said as such.
        Check rebuilt;
        try {
            Handle h(staging, false);
            rebuilt = checkOpen(h);
        } catch (const SqliteError& e) {
            throw Failure(notRebuilt(e.error, home));
        }
        if (!rebuilt.sound())
            throw Failure(QStringLiteral("The rebuilt database failed its check. ")
                          + rebuilt.problems.join(QLatin1Char(' ')) + QStringLiteral(" Restore a back-up copy."));
        if (!result.problems.isEmpty()) {
            makeFolder(folder);
            result.keptAs = keepFile(*live, databasePath, folder, CopyKind::BeforeRepair, at).path;
        }
        putInPlace(*live, staging);
    } catch (const SqliteError& e) {
        removeFiles(staging);
        throw Failure(QStringLiteral("The database could not be compacted. ") + plainWords(e, home));
    } catch (...) {
        removeFiles(staging);
        throw;
    }
    removeFiles(staging);
    result.sizeAfter = QFileInfo(databasePath).size();
    return result;
}

} // namespace backup

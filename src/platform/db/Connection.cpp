#include "platform/db/Connection.h"
#include "platform/db/FolderCheck.h"
#include "platform/db/Log.h"
#include "platform/db/SqliteFiles.h"
#include "platform/db/Value.h"

#include "platform/text/Money.h"
#include "platform/text/PrintedWidth.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include <sqlite3.h>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace db {

Error::Error(const QString& message, int sqliteCode, const QString& statement)
    : std::runtime_error(message.toStdString())
    , m_code(sqliteCode)
    , m_statement(statement)
    , m_cause((sqliteCode & 0xff) == SQLITE_FULL ? FileCause::Full : FileCause::Other)
{
}

namespace {

// SQLite's temporary folder: the folder of the name it would give its next temporary file.
QString temporaryFolderOf(sqlite3* db)
{
    char* name = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_TEMPFILENAME, &name) != SQLITE_OK || !name)
        return {};
    const QString folder = QFileInfo(QFile::decodeName(name)).absolutePath();
    sqlite3_free(name);
    return folder;
}

// The temporary folder of `db` when the disk that ran out of room is its own and not the
// database's: SQLite writes nowhere else, and of two disks the one with less room left ran out.
QString fullTemporaryFolder(sqlite3* db)
{
    const char* file = sqlite3_db_filename(db, "main");
    if (!file || !*file)
        return {};
    const QString temporary = temporaryFolderOf(db);
    if (temporary.isEmpty())
        return {};
    const QStorageInfo temporaryDisk(temporary);
    const QStorageInfo bookDisk(QFileInfo(QString::fromUtf8(file)).absolutePath());
    if (!temporaryDisk.isValid() || !bookDisk.isValid() || temporaryDisk == bookDisk)
        return {};
    return temporaryDisk.bytesAvailable() < bookDisk.bytesAvailable() ? QDir::toNativeSeparators(temporary)
                                                                        : QString();
}

} // namespace

Error Error::of(sqlite3* db, int code, const QString& statement, const QString& message)
{
    Error e(message.isEmpty() ? (db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code)))
                              : message,
            code, statement);
    // The system's error number kept as the file's call failed, read once: errno by now may be
    // another call's, a refused write before this failure or the clean-up after it. A write past
    // the file-size limit fails as an I/O error (EFBIG); so does a sync or a growth of the WAL's
    // index that found no room (ENOSPC), a full disk whatever SQLite called it.
    const int failedWith = takeFailedFileCallError();
    if ((code & 0xff) == SQLITE_IOERR)
        e.m_cause = fileCauseOf(failedWith);
    if (e.m_cause == FileCause::Full && db)
        e.m_temporaryFolder = fullTemporaryFolder(db);
    return e;
}

Error Error::retold(const QString& message) const
{
    Error e(message, m_code, m_statement);
    e.m_cause = m_cause;
    e.m_temporaryFolder = m_temporaryFolder;
    return e;
}

Error::Situation Error::situation() const
{
    switch (m_code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Situation::Busy;
    case SQLITE_READONLY:
        return Situation::ReadOnly;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return Situation::Damaged;
    case SQLITE_CANTOPEN:
        return Situation::CannotOpen;
    default:
        return Situation::Other;
    }
}

QString situationText(const Error& error)
{
    switch (error.cause()) {
    case FileCause::Full:
        return fullDiskText(error.temporaryFolder(), !error.temporaryFolder().isEmpty());
    case FileCause::SizeLimit:
        return fileSizeLimitText();
    case FileCause::Folder:
    case FileCause::Other:
        break;
    }
    switch (error.situation()) {
    case Error::Situation::Busy:
        return QStringLiteral("Another program is writing to the database; try again.");
    case Error::Situation::ReadOnly:
        return QStringLiteral("The database cannot be written to: the file or its folder is read-only. Allow "
                              "writing to them, then try again.");
    case Error::Situation::Damaged:
        return QStringLiteral("The database is damaged. The Back-Up Utility's \"Compact & Repair Data\" or "
                              "Restore can mend it.");
    case Error::Situation::CannotOpen:
        return QStringLiteral("The database file cannot be opened. Check that it is in its folder and may be read "
                              "and written, or put a copy back with the Back-Up Utility's Restore.");
    case Error::Situation::Other:
        break;
    }
    return QString();
}

// A book held by another program is said by its situation's words alone: SQLite's "database is
// locked" would only say it again.
QString reasonBesideCause(const Error& error)
{
    if ((error.sqliteCode() & 0xff) == SQLITE_IOERR || error.cause() != FileCause::Other
        || error.situation() == Error::Situation::ReadOnly || error.situation() == Error::Situation::Busy)
        return QString();
    return error.message().trimmed();
}

QString failureText(const QString& whatFailed, const std::exception& e)
{
    const auto* dbError = dynamic_cast<const Error*>(&e);
    if (!dbError)
        return QString::fromUtf8(e.what());
    QStringList sentences;
    if (!whatFailed.isEmpty())
        sentences << whatFailed;
    const QString plain = situationText(*dbError);
    if (!plain.isEmpty())
        sentences << plain;
    QString text = sentences.join(QLatin1Char(' '));
    const QString reason = plain.isEmpty() ? dbError->message().trimmed() : reasonBesideCause(*dbError);
    if (!reason.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral("\n\n")) + QStringLiteral("Reason: ") + reason;
    return text;
}

QString folderFailureText(const QString& whatFailed, const QString& folder, const QString& reason)
{
    QString text = QStringLiteral("The folder %1 cannot be made or written to. Allow writing to it (or to the "
                                  "folder that holds it), then try again.")
                       .arg(folder);
    if (!whatFailed.isEmpty())
        text = whatFailed + QLatin1Char(' ') + text;
    if (!reason.trimmed().isEmpty())
        text += QStringLiteral("\n\nReason: ") + reason.trimmed();
    return text;
}

bool Error::isBusy() const
{
    const int primary = m_code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool Error::isNotADatabase() const
{
    return (m_code & 0xff) == SQLITE_NOTADB;
}

// A prepared statement in use: given back to its connection to keep when it goes out of scope
// (reset, its bindings cleared), or finalized when it is not to be kept.
class Connection::Statement {
public:
    // `conn` null: finalized at the end, never kept.
    Statement(sqlite3_stmt* s, Connection* conn = nullptr, QString sql = {}, std::size_t hash = 0)
        : m_stmt(s), m_conn(conn), m_sql(std::move(sql)), m_hash(hash), m_opened(conn ? conn->m_opened : 0)
    {
    }
    Statement(Statement&& o) noexcept
        : m_stmt(o.m_stmt), m_conn(o.m_conn), m_sql(std::move(o.m_sql)), m_hash(o.m_hash), m_opened(o.m_opened)
    {
        o.m_stmt = nullptr;
    }
    ~Statement()
    {
        if (!m_stmt)
            return;
        if (m_conn)
            m_conn->keep(m_stmt, std::move(m_sql), m_hash, m_opened);
        else
            sqlite3_finalize(m_stmt);
    }
    sqlite3_stmt* get() const { return m_stmt; }
    sqlite3_stmt* release()
    {
        sqlite3_stmt* s = m_stmt;
        m_stmt = nullptr;
        return s;
    }

private:
    sqlite3_stmt* m_stmt;
    Connection* m_conn;
    QString m_sql;
    std::size_t m_hash;
    quint64 m_opened;
};

// Copies the WAL into the book on a thread of its own, through a connection of its own opened
// at its first copy, whenever asked; what is asked meanwhile is copied after the copy running.
// A passive copy waits for nobody: what a reader still stands in is left for the next one.
class Connection::WalCopier {
public:
    WalCopier(const QString& path, int frames) : m_path(path.toUtf8()), m_frames(frames) {}
    ~WalCopier()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable())
            m_thread.join();
    }
    // Whether the copy is taken in hand; false where no thread could be started for it (the
    // system out of threads), which must not unwind through SQLite's commit callback.
    bool ask()
    {
        {
            std::lock_guard lock(m_mutex);
            if (!m_thread.joinable()) {
                try {
                    m_thread = std::thread([this] { run(); });
                } catch (const std::system_error& e) {
                    qCWarning(dbLog).noquote() << "The WAL of" << QString::fromUtf8(m_path)
                                               << "is copied at the commit: no thread could be started:" << e.what();
                    return false;
                }
            }
            m_due = true;
        }
        m_wake.notify_one();
        return true;
    }
    void waitUntilDone()
    {
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [this] { return !m_due && !m_copying; });
    }

private:
    void run()
    {
        sqlite3* db = nullptr;
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_due || m_stop; });
            if (m_stop)
                break;
            m_due = false;
            m_copying = true;
            lock.unlock();
            copy(db);
            lock.lock();
            m_copying = false;
            m_done.notify_all();
        }
        lock.unlock();
        sqlite3_close(db);
    }

    void copy(sqlite3*& db)
    {
        // A failed copy changes nothing that was committed; the next commit asks again.
        // A connection copies a WAL only once it has read the book and found it in WAL mode.
        if (!db && (sqlite3_open_v2(m_path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr)
                        != SQLITE_OK
                    || sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr) != SQLITE_OK)) {
            qCWarning(dbLog).noquote() << "The WAL of" << QString::fromUtf8(m_path)
                                       << "could not be copied into it:" << QString::fromUtf8(sqlite3_errmsg(db));
            sqlite3_close(db);
            db = nullptr;
            return;
        }
        int logged = 0;
        int copied = 0;
        const int rc = sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, &logged, &copied);
        if (rc != SQLITE_OK) {
            // Another connection copying the same WAL at this moment is no fault; anything else is.
            if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
                qCInfo(dbLog).noquote() << "The WAL of" << QString::fromUtf8(m_path)
                                        << "was not copied into it now: another connection holds it.";
            else
                qCWarning(dbLog).noquote() << "The WAL of" << QString::fromUtf8(m_path)
                                           << "could not be copied into it:" << QString::fromUtf8(sqlite3_errmsg(db));
            return;
        }
        // A WAL that grew while a reader held its moment, now copied whole into the book, is
        // emptied at once (the journal size limit would cut it only at the commit after the
        // next save), unless a reader or a writer still stands in it: that is not waited for (the
        // connection has no busy timeout).
        if (copied < logged || logged <= 2 * m_frames)
            return;
        const int emptied = sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        if (emptied != SQLITE_OK && (emptied & 0xff) != SQLITE_BUSY && (emptied & 0xff) != SQLITE_LOCKED)
            qCWarning(dbLog).noquote() << "The WAL of" << QString::fromUtf8(m_path)
                                       << "could not be emptied:" << QString::fromUtf8(sqlite3_errmsg(db));
    }

    const QByteArray m_path;
    const int m_frames;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    bool m_due = false;
    bool m_copying = false;
    bool m_stop = false;
    std::thread m_thread; // started at the first copy asked for
};

namespace {

// How long a statement waits for another connection's lock before it fails as busy.
constexpr int BusyTimeoutMs = 5000;

QVariant columnValue(sqlite3_stmt* stmt, int i)
{
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
        return QVariant::fromValue<qlonglong>(sqlite3_column_int64(stmt, i));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, i));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                          sqlite3_column_bytes(stmt, i)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, i)),
                                   sqlite3_column_bytes(stmt, i)));
    default:
        return QVariant();
    }
}

int bindValue(sqlite3_stmt* stmt, int index, const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return sqlite3_bind_null(stmt, index);
    const QMetaType type = v.metaType();
    if (type == QMetaType::fromType<text::Money>())
        return sqlite3_bind_int64(stmt, index, v.value<text::Money>().raw());
    switch (type.id()) {
    case QMetaType::Bool:
        return sqlite3_bind_int(stmt, index, v.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::SChar:
        return sqlite3_bind_int64(stmt, index, v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(stmt, index, v.toDouble());
    case QMetaType::QDate: {
        const QByteArray s = v.toDate().toString(Qt::ISODate).toUtf8();
        return sqlite3_bind_text(stmt, index, s.constData(), int(s.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QDateTime: {
        const QByteArray s = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
        return sqlite3_bind_text(stmt, index, s.constData(), int(s.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return sqlite3_bind_blob(stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray s = v.toString().toUtf8();
        return sqlite3_bind_text(stmt, index, s.constData(), int(s.size()), SQLITE_TRANSIENT);
    }
    }
}

// text::PrintedWidthFunction: the program's estimate of a text's printed width, for SQL.
void printedWidth(sqlite3_context* ctx, int, sqlite3_value** values)
{
    if (sqlite3_value_type(values[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(values[0]));
    if (!text) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    try {
        sqlite3_result_int64(ctx, text::printedWidthEstimate(QString::fromUtf8(text, sqlite3_value_bytes(values[0]))));
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(ctx);
    }
}

} // namespace

void startSqlite()
{
    static const bool started = [] {
        // SQLite's count of the memory it holds, which nothing reads, costs a lock at each
        // allocation: a grouped read of many thousands of groups makes several a group.
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        // Every statement of a transaction that has triggers or foreign keys keeps the pages it
        // changes, so that a failure undoes that statement alone: each line of a document's
        // save some twenty pages of the tables and totals it writes, past the 64 KB SQLite keeps
        // in memory by itself on a book of a thousand items. The rest of a larger one (a year
        // rebuilt at once, hundreds of megabytes) still goes to the temporary folder.
        sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, StatementJournalBytes);
        // Last: it starts SQLite, which takes no more settings then.
        installSqliteFiles();
        return true;
    }();
    Q_UNUSED(started);
}

Connection::Connection() = default;

Connection::Connection(const QString& path, OpenMode mode)
{
    open(path, mode);
}

Connection::~Connection()
{
    close();
}

void Connection::open(const QString& path, OpenMode mode)
{
    startSqlite();
    close();
    // A connection is used by one thread at a time (the window's, or the one reading aside on
    // its own connection; ReadStop's interrupt needs no lock): SQLite's lock around every call,
    // a value of a row read included, would guard nothing.
    int flags = (mode == OpenMode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    if (mode == OpenMode::OpenOrCreate)
        flags |= SQLITE_OPEN_CREATE;
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        Error failure = Error::of(db, rc, {}, QStringLiteral("Cannot open database %1: %2").arg(path, msg));
        sqlite3_close(db);
        throw failure;
    }
    m_db = db;
    m_path = path;
    m_wal = false;
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, BusyTimeoutMs);
    try {
        // The book's triggers call it: deterministic and harmless, so that a trigger or a view
        // may.
        const int registered = sqlite3_create_function_v2(m_db, text::PrintedWidthFunction, 1,
                                                          SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                                          nullptr, printedWidth, nullptr, nullptr, nullptr);
        if (registered != SQLITE_OK)
            fail(QString::fromLatin1(text::PrintedWidthFunction), registered);
        if (mode == OpenMode::ReadOnly || mode == OpenMode::AsFound)
            return;
        executeScript(QStringLiteral("PRAGMA foreign_keys=ON; ") + QLatin1String(LargePageCache));
        // A database in memory (or a temporary one) has no file a journal could serve: there is
        // no WAL to ask for, and nothing to warn of.
        const char* file = sqlite3_db_filename(m_db, "main");
        if (!file || !*file)
            return;
        // SQLite answers with the mode it now runs in, which is not WAL where it cannot be.
        const QString journal = scalar(QStringLiteral("PRAGMA journal_mode=WAL")).toString();
        m_wal = journal.compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
        if (!m_wal) {
            qCWarning(dbLog).noquote() << "SQLite did not grant the WAL journal on" << path << "(it runs in" << journal
                                       << "mode): report windows read their lines whole, so that saves never wait.";
            // Without a WAL, NORMAL could lose a commit to a power cut.
            executeScript(QStringLiteral("PRAGMA synchronous=FULL"));
        } else {
            executeScript(QStringLiteral("PRAGMA synchronous=NORMAL; PRAGMA journal_size_limit=%1").arg(WalBytes));
            const int pageSize = scalar(QStringLiteral("PRAGMA page_size")).toInt();
            m_walFrames = std::max(1, WalBytes / std::max(pageSize, 512));
            m_walCopier = std::make_unique<WalCopier>(path, m_walFrames);
            sqlite3_wal_hook(m_db, &Connection::walCommitted, this);
        }
    } catch (...) {
        close(); // an open that failed leaves no half-set connection behind
        throw;
    }
}

void Connection::readWalAhead() const
{
#if defined(Q_OS_UNIX) && defined(POSIX_FADV_WILLNEED)
    if (!m_wal)
        return;
    const int fd = ::open(QFile::encodeName(m_path + QStringLiteral("-wal")).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return; // no WAL yet: the saves append to a new one
    ::posix_fadvise(fd, 0, 4 * off_t(WalBytes), POSIX_FADV_WILLNEED);
    ::close(fd);
#endif
}

bool Connection::writeUnlessBusy(const char* what, const std::function<void()>& step)
{
    if (!m_db)
        return false;
    sqlite3_busy_timeout(m_db, 0);
    bool written = false;
    try {
        Transaction t(*this);
        step();
        t.commit();
        written = true;
    } catch (const Error& e) {
        qCInfo(dbLog).noquote() << what << "was left for another time on" << m_path << ":" << e.message();
    }
    sqlite3_busy_timeout(m_db, BusyTimeoutMs);
    return written;
}

int Connection::walCommitted(void* self, sqlite3* db, const char*, int frames)
{
    auto* conn = static_cast<Connection*>(self);
    // Without its thread the WAL is copied here, as SQLite itself would, so that it never grows
    // without bound.
    if (frames >= conn->m_walFrames && conn->m_walCopier && !conn->m_walCopier->ask())
        sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return SQLITE_OK;
}

void Connection::waitForWalCopy()
{
    if (m_walCopier)
        m_walCopier->waitUntilDone();
}

void Connection::close()
{
    if (m_db) {
        // Closing rolls back whatever is still open; the guards and listeners follow.
        if (!m_guards.empty())
            endGuards(1);
        finalizeKept();
        ++m_opened;
        // The copier's connection first: the last one to close copies what the WAL still holds
        // into the book and removes it.
        m_walCopier.reset();
        m_functions.clear(); // freed by SQLite with the handle
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

void Connection::keep(sqlite3_stmt* stmt, QString sql, std::size_t hash, quint64 opened) noexcept
{
    // Reset, it holds no read and no lock; whatever a failed step left is gone with it.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    const bool twin = std::any_of(m_kept.begin(), m_kept.end(),
                                  [&](const Kept& k) { return k.hash == hash && k.sql == sql; });
    if (!m_db || opened != m_opened || twin) {
        sqlite3_finalize(stmt);
        return;
    }
    if (m_kept.size() >= StatementsKept) {
        const auto oldest =
            std::min_element(m_kept.begin(), m_kept.end(), [](const Kept& a, const Kept& b) { return a.used < b.used; });
        sqlite3_finalize(oldest->stmt);
        std::swap(*oldest, m_kept.back());
        m_kept.pop_back();
    }
    m_kept.push_back(Kept{hash, std::move(sql), stmt, ++m_uses});
}

void Connection::finalizeKept() noexcept
{
    for (const Kept& k : m_kept)
        sqlite3_finalize(k.stmt);
    m_kept.clear();
}

void Connection::fail(const QString& context, int code) const
{
    if (!m_db)
        throw Error(QStringLiteral("database is not open"), code, context);
    throw Error::of(m_db, code, context);
}

Connection::Statement Connection::prepare(const QString& sql, const Params& params, bool reuse)
{
    if (!m_db)
        throw Error(QStringLiteral("database is not open"));
    const std::size_t hash = qHash(sql);
    sqlite3_stmt* raw = nullptr;
    if (reuse) {
        const auto kept = std::find_if(m_kept.begin(), m_kept.end(),
                                       [&](const Kept& k) { return k.hash == hash && k.sql == sql; });
        if (kept != m_kept.end()) {
            raw = kept->stmt;
            std::swap(*kept, m_kept.back());
            m_kept.pop_back();
        }
    }
    if (!raw) {
        const QByteArray text = sql.toUtf8();
        const char* tail = nullptr;
        const int rc = sqlite3_prepare_v3(m_db, text.constData(), int(text.size()),
                                          reuse ? SQLITE_PREPARE_PERSISTENT : 0, &raw, &tail);
        if (rc != SQLITE_OK)
            fail(sql, rc);
        Statement compiled(raw);
        if (!raw)
            throw Error(QStringLiteral("No statement to run"), 0, sql);
        // A second statement after the first would be silently skipped: refuse it instead.
        for (const char* p = tail; p && *p; ++p) {
            if (*p != ';' && !QChar::isSpace(uchar(*p)))
                throw Error(QStringLiteral("Only one statement may be run at a time"), 0, sql);
        }
        compiled.release();
    }
    Statement stmt = reuse ? Statement(raw, this, sql, hash) : Statement(raw);
    const int expected = sqlite3_bind_parameter_count(raw);
    if (expected != params.size())
        throw Error(QStringLiteral("statement expects %1 parameters, %2 given").arg(expected).arg(params.size()), 0,
                    sql);
    for (int i = 0; i < params.size(); ++i) {
        const int brc = bindValue(raw, i + 1, params[i]);
        if (brc != SQLITE_OK)
            fail(sql, brc);
    }
    return stmt;
}

struct Connection::FunctionSlot {
    QByteArray name;
    int arguments = 0;
    const SqlFunction* running = nullptr; // the function of the statement running now
};

bool FunctionArguments::isNull(int index) const
{
    return sqlite3_value_type(m_values[index]) == SQLITE_NULL;
}

qint64 FunctionArguments::integer(int index) const
{
    return sqlite3_value_int64(m_values[index]);
}

double FunctionArguments::real(int index) const
{
    return sqlite3_value_double(m_values[index]);
}

namespace {

void setResult(sqlite3_context* ctx, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) {
        sqlite3_result_null(ctx);
        return;
    }
    switch (v.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        sqlite3_result_int64(ctx, v.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_result_double(ctx, v.toDouble());
        return;
    default: {
        const QByteArray s = v.toString().toUtf8();
        sqlite3_result_text(ctx, s.constData(), int(s.size()), SQLITE_TRANSIENT);
    }
    }
}

} // namespace

int Connection::execute(const QString& sql, const Params& params, const SqlFunction& function)
{
    if (!m_db)
        throw Error(QStringLiteral("database is not open"));
    auto slot = std::find_if(m_functions.begin(), m_functions.end(), [&](const FunctionSlot* f) {
        return f->name == function.name && f->arguments == function.arguments;
    });
    FunctionSlot* f = slot == m_functions.end() ? nullptr : *slot;
    if (!f) {
        // Registered once for the file's handle, so that no statement compiled before has to
        // be compiled again as a function changes.
        f = new FunctionSlot{function.name, function.arguments};
        const auto call = [](sqlite3_context* ctx, int count, sqlite3_value** values) {
            const auto* slot = static_cast<FunctionSlot*>(sqlite3_user_data(ctx));
            if (!slot->running) {
                const QByteArray why = "the function " + slot->name + " answers only the statement it was given to";
                sqlite3_result_error(ctx, why.constData(), int(why.size()));
                return;
            }
            try {
                setResult(ctx, slot->running->body(FunctionArguments(values, count)));
            } catch (const std::exception& e) {
                sqlite3_result_error(ctx, e.what(), -1);
            }
        };
        // On failure SQLite frees the slot itself.
        const int rc = sqlite3_create_function_v2(m_db, function.name.constData(), function.arguments,
                                                  SQLITE_UTF8 | SQLITE_DIRECTONLY, f, call, nullptr, nullptr,
                                                  [](void* p) { delete static_cast<FunctionSlot*>(p); });
        if (rc != SQLITE_OK)
            fail(QString::fromUtf8(function.name), rc);
        m_functions.push_back(f);
    }
    struct Running {
        FunctionSlot* slot;
        ~Running() { slot->running = nullptr; }
    } running{f};
    f->running = &function;
    return execute(sql, params);
}

int Connection::execute(const QString& sql, const Params& params)
{
    Statement stmt = prepare(sql, params);
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        fail(QString(), rc);
    return sqlite3_changes(m_db);
}

void Connection::executeScript(const QString& sql)
{
    if (!m_db)
        throw Error(QStringLiteral("database is not open"));
    char* err = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString msg = err ? QString::fromUtf8(err) : QStringLiteral("error %1").arg(rc);
        sqlite3_free(err);
        throw Error::of(m_db, rc, {}, msg);
    }
}

ResultSet Connection::select(const QString& sql, const Params& params)
{
    ResultSet result;
    Statement stmt = prepare(sql, params);
    // The columns once stepped: a kept statement that the schema changed under is compiled
    // again by its first step, and may then have others.
    int rc = sqlite3_step(stmt.get());
    const int n = sqlite3_column_count(stmt.get());
    for (int i = 0; i < n; ++i)
        result.columns << QString::fromUtf8(sqlite3_column_name(stmt.get(), i));
    for (; rc == SQLITE_ROW; rc = sqlite3_step(stmt.get())) {
        std::vector<QVariant> row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row.push_back(columnValue(stmt.get(), i));
        result.rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE)
        fail(QString(), rc);
    return result;
}

void Connection::forEachRow(const QString& sql, const Params& params,
                            const std::function<bool(const std::vector<QVariant>&)>& row)
{
    Statement stmt = prepare(sql, params);
    int rc = sqlite3_step(stmt.get());
    const int n = sqlite3_column_count(stmt.get()); // once stepped, as select() reads them
    std::vector<QVariant> values(n);
    for (; rc == SQLITE_ROW; rc = sqlite3_step(stmt.get())) {
        for (int i = 0; i < n; ++i)
            values[i] = columnValue(stmt.get(), i);
        if (!row(values))
            return;
    }
    if (rc != SQLITE_DONE)
        fail(QString(), rc);
}

RowReader::RowReader(Connection& conn, const QString& sql, const Params& params) : m_conn(conn)
{
    // Its own statement, compiled now: the reader holds it for as long as it reads.
    m_stmt = conn.prepare(sql, params, false).release();
    const int n = sqlite3_column_count(m_stmt);
    for (int i = 0; i < n; ++i)
        m_columns << QString::fromUtf8(sqlite3_column_name(m_stmt, i));
}

RowReader::~RowReader()
{
    sqlite3_finalize(m_stmt);
}

bool RowReader::next(std::vector<QVariant>& row)
{
    if (!step())
        return false;
    const int n = int(m_columns.size());
    row.resize(n);
    for (int i = 0; i < n; ++i)
        row[i] = columnValue(m_stmt, i);
    return true;
}

bool RowReader::step()
{
    if (m_failure)
        throw *m_failure;
    if (!m_stmt)
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    // Done or failed, the statement is of no further use; closing it ends the read at once. A
    // failure is read first: closing removes the temporary files of a sort that filled a disk.
    if (rc != SQLITE_DONE)
        m_failure.emplace(Error::of(m_conn.handle(), rc));
    sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    if (m_failure)
        throw *m_failure;
    return false;
}

bool RowReader::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

qint64 RowReader::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

double RowReader::real(int column) const
{
    return sqlite3_column_double(m_stmt, column);
}

text::Money RowReader::money(int column) const
{
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_NULL:
        return text::Money();
    case SQLITE_INTEGER:
        return text::Money::fromRaw(sqlite3_column_int64(m_stmt, column));
    case SQLITE_FLOAT:
        return text::Money::fromRaw(std::llround(sqlite3_column_double(m_stmt, column)));
    default:
        return value::toMoney(columnValue(m_stmt, column)); // throws, naming the value
    }
}

QByteArrayView RowReader::text(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return QByteArrayView(text, sqlite3_column_bytes(m_stmt, column));
}

RowBatches::RowBatches(Connection& conn, QString sql, int columns)
    : m_conn(conn), m_sql(std::move(sql)), m_columns(columns)
{
    m_values.reserve(qsizetype(Rows) * columns);
}

void RowBatches::add(std::initializer_list<QVariant> row)
{
    if (int(row.size()) != m_columns)
        throw Error(QStringLiteral("a row of %1 values where the statement takes %2").arg(row.size()).arg(m_columns), 0,
                    m_sql);
    for (const QVariant& v : row)
        m_values.append(v);
    if (m_values.size() == qsizetype(Rows) * m_columns)
        write();
}

int RowBatches::finish()
{
    if (!m_values.isEmpty())
        write();
    return m_changed;
}

void RowBatches::write()
{
    const int rows = int(m_values.size()) / m_columns;
    QString one = QStringLiteral("(?");
    for (int i = 1; i < m_columns; ++i)
        one += QStringLiteral(", ?");
    one += QLatin1Char(')');
    const auto text = [&] {
        QStringList all;
        for (int i = 0; i < rows; ++i)
            all << one;
        return m_sql.arg(all.join(QStringLiteral(", ")));
    };
    // A whole batch's statement is made once and kept by the connection; the last, shorter
    // batch has one of its own.
    if (rows == Rows && m_full.isEmpty())
        m_full = text();
    const QString sql = rows == Rows ? m_full : text();
    Connection::Statement stmt = m_conn.prepare(sql, m_values);
    m_values.clear();
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        m_conn.fail(QString(), rc);
    m_changed += sqlite3_changes(m_conn.handle());
}

QVariant Connection::scalar(const QString& sql, const Params& params)
{
    Statement stmt = prepare(sql, params);
    const int rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_ROW)
        return columnValue(stmt.get(), 0);
    if (rc != SQLITE_DONE)
        fail(QString(), rc);
    return QVariant();
}

qint64 Connection::lastInsertId() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

bool Connection::inTransaction() const
{
    return m_db && sqlite3_get_autocommit(m_db) == 0;
}

QStringList Connection::tableColumns(const QString& table)
{
    QStringList names;
    const ResultSet rs = select(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table});
    for (const auto& row : rs.rows)
        names << row[0].toString();
    return names;
}

void Connection::enlist(const std::weak_ptr<TransactionListener>& listener)
{
    if (m_guards.empty())
        return;
    for (const auto& known : m_listeners) {
        if (!known.owner_before(listener) && !listener.owner_before(known))
            return;
    }
    m_listeners.push_back(listener);
}

void Connection::notify(const std::function<void(TransactionListener&)>& tell)
{
    // A listener's reaction touches only its own memory, so the list cannot change meanwhile;
    // iterate over a copy all the same.
    const auto listeners = m_listeners;
    for (const auto& weak : listeners) {
        if (const auto listener = weak.lock())
            tell(*listener);
    }
    std::erase_if(m_listeners, [](const std::weak_ptr<TransactionListener>& w) { return w.expired(); });
}

void Connection::endGuards(int level)
{
    for (std::size_t i = std::size_t(level - 1); i < m_guards.size(); ++i)
        m_guards[i]->m_state = Transaction::State::Ended;
    m_guards.resize(std::size_t(level - 1));
    notify([level](TransactionListener& l) { l.rolledBack(level); });
    if (level == 1)
        m_listeners.clear();
}

Transaction::Transaction(Connection& conn) : m_conn(conn)
{
    m_level = conn.transactionLevel() + 1;
    if (!conn.m_guards.empty() || conn.inTransaction()) {
        const QString name = QStringLiteral("sp%1").arg(m_level);
        conn.executeScript(QStringLiteral("SAVEPOINT ") + name);
        m_savepoint = name;
    } else {
        conn.executeScript(QStringLiteral("BEGIN IMMEDIATE"));
    }
    conn.m_guards.push_back(this);
}

Transaction::~Transaction()
{
    if (m_state == State::Active) {
        try {
            rollback();
        } catch (const std::exception& e) {
            // A destructor must not throw; the connection reports the state on its next use.
            qCWarning(dbLog).noquote() << "A transaction could not be rolled back as its guard ended:" << e.what();
        } catch (...) {
            qCWarning(dbLog) << "A transaction could not be rolled back as its guard ended.";
        }
    }
}

void Transaction::commit()
{
    if (m_state == State::Committed || m_state == State::RolledBack)
        return;
    if (m_state == State::Ended)
        throw Error(QStringLiteral("The transaction was already rolled back around it: nothing was saved"));
    if (m_conn.m_guards.empty() || m_conn.m_guards.back() != this)
        throw Error(QStringLiteral("A transaction cannot commit while a transaction inside it is still open"));
    try {
        m_conn.executeScript(m_savepoint.isEmpty() ? QStringLiteral("COMMIT")
                                                   : QStringLiteral("RELEASE ") + m_savepoint);
    } catch (const Error&) {
        // SQLite may have ended the whole transaction itself (a full disk, say): then every
        // guard is over and memory must follow. Otherwise the guard stays open to roll back.
        if (!m_conn.inTransaction())
            m_conn.endGuards(1);
        throw;
    }
    m_state = State::Committed;
    m_conn.m_guards.pop_back();
    if (m_conn.m_guards.empty()) {
        m_conn.notify([](TransactionListener& l) { l.committed(); });
        m_conn.m_listeners.clear();
    } else {
        const int level = m_level;
        m_conn.notify([level](TransactionListener& l) { l.savepointReleased(level); });
    }
}

void Transaction::rollback()
{
    if (m_state != State::Active)
        return;
    std::optional<Error> failure;
    try {
        if (m_savepoint.isEmpty()) {
            if (m_conn.inTransaction())
                m_conn.executeScript(QStringLiteral("ROLLBACK"));
        } else {
            m_conn.executeScript(QStringLiteral("ROLLBACK TO ") + m_savepoint + QStringLiteral("; RELEASE ")
                                 + m_savepoint);
        }
    } catch (const Error& e) {
        failure = e;
    }
    // When SQLite has already rolled everything back, every guard is over.
    const bool wholeTransactionGone = !m_conn.inTransaction();
    m_conn.endGuards(wholeTransactionGone ? 1 : m_level);
    m_state = State::RolledBack;
    if (failure && !wholeTransactionGone)
        throw *failure;
}

} // namespace db

#pragma once
// One open SQLite database file. Every statement takes bound parameters; nothing a user
// types is ever spliced into SQL text.

#include "platform/db/FolderCheck.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace text {
class Money;
}

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace db {

class Transaction;

// A failed open, prepare or step. The database's own reason and code are kept apart from
// the statement that failed: the reason may be shown to a user, the statement only logged.
class Error : public std::runtime_error {
public:
    Error(const QString& message, int sqliteCode = 0, const QString& statement = {});
    // The failure `code` of the call just made on `db`, in the database's words (`message` when
    // given), with its cause beside them as the system tells it (cause()). Made at once after the
    // call.
    static Error of(sqlite3* db, int code, const QString& statement = {}, const QString& message = {});
    // The same failure told in `message` (the database's reason with more of ours).
    Error retold(const QString& message) const;
    // SQLite's code, as SQLite gave it.
    int sqliteCode() const { return m_code; }
    // Another connection holds the lock that was needed (SQLITE_BUSY or SQLITE_LOCKED, after
    // the busy timeout).
    bool isBusy() const;
    // The file is not an SQLite database (SQLITE_NOTADB).
    bool isNotADatabase() const;
    // The database's reason, without the statement (what() says the same).
    QString message() const { return QString::fromUtf8(what()); }
    // The statement that failed; empty when none. For logs, never for a user.
    const QString& statement() const { return m_statement; }

    // Where the cause lies with the disk or the file, what the user can do about it: Full (SQLite's
    // full disk, SQLITE_FULL, or an I/O error of a call that found no room; the disk of SQLite's
    // temporary folder when temporaryFolder() names it), SizeLimit (the file-size limit set for
    // the program refused the write of the call that failed); Other where it does not.
    FileCause cause() const { return m_cause; }
    // Full: SQLite's temporary folder, as the system names it, when that is the folder whose
    // disk is full (another disk than the database's, with less room left); empty otherwise.
    const QString& temporaryFolder() const { return m_temporaryFolder; }

    // The state of the database that stopped it, as far as a user can act on it.
    enum class Situation { Busy, ReadOnly, Damaged, CannotOpen, Other };
    Situation situation() const;

private:
    int m_code;
    QString m_statement;
    FileCause m_cause = FileCause::Other;
    QString m_temporaryFolder;
};

// A failure as a user reads it: `whatFailed` (our sentence, "The purchase bill could not be
// saved."), the plain sentence of its cause or situation when there is one ("The disk is
// full."), then the database's reason beside it (reasonBesideCause), never the statement. Any
// other exception is one of ours, worded for the user already: its own text alone.
QString failureText(const QString& whatFailed, const std::exception& e);
// The plain sentence of the cause `error` met, or else of its situation, with its way out; empty
// where neither is known.
QString situationText(const Error& error);
// The database's reason as said after a cause already given: none for an I/O error, for which
// SQLite says only "disk I/O error", which tells less than any cause named, nor for a full disk or
// the size limit, whose words say all that SQLite's "database or disk is full" would repeat, nor
// for a database that may not be written, whose words say what "attempt to write a readonly
// database" would repeat.
QString reasonBesideCause(const Error& error);
// A folder the program must write in but cannot (it cannot be made, or a file cannot be
// written in it), worded as failureText words a database failure: `whatFailed`, the folder
// with the way out, then the system's reason when there is one.
QString folderFailureText(const QString& whatFailed, const QString& folder, const QString& reason = {});

// Positional parameters for the "?" placeholders of a statement, in order.
// Accepted values: null QVariant (NULL), bool (0/1), integers, double, QString, QByteArray,
// QDate (ISO "yyyy-MM-dd"), QDateTime ("yyyy-MM-dd HH:mm:ss") and text::Money (stored as
// its integer count of ten-thousandths).
using Params = QVariantList;

// Something that keeps state in memory beside what it writes (a recordset's rows, say) and
// must follow the database when a transaction ends. Levels count open guards: 1 is the
// outermost. Listeners are held weakly: one that is destroyed is simply not told.
class TransactionListener {
public:
    virtual ~TransactionListener() = default;
    // The savepoint at `level` was released: its work now belongs to the guard at level - 1
    // and may still be undone with it.
    virtual void savepointReleased(int level) = 0;
    // The guard at `level` rolled back, and with it every level inside it.
    virtual void rolledBack(int level) = 0;
    // The outermost guard committed: everything written is durable.
    virtual void committed() = 0;
};

// The rows of a query, read in full. Values are: null QVariant, qlonglong, double,
// QString or QByteArray.
struct ResultSet {
    QStringList columns;
    std::vector<std::vector<QVariant>> rows;
};

// The page cache of a connection that reads a year's lines of a large book (a connection
// opened for writing, a report's read snapshot): up to 64 MB, where SQLite's default is 2 MB,
// so that they are read and written without going to the file for every page. The statement
// that sets it on a connection.
inline constexpr const char* LargePageCache = "PRAGMA cache_size=-65536";

// What a statement keeps in memory to undo itself alone should it fail (the pages it changed,
// as they were) before SQLite writes the rest to a file in its temporary folder: more than a
// save of a document needs, so that a save does without that folder.
inline constexpr int StatementJournalBytes = 16 * 1024 * 1024;

// Sets SQLite up as the program runs it, once, before it opens its first file (later only the
// last holds): no count of the memory it holds, a statement's undo held in memory up to
// StatementJournalBytes, and every file it opens through the program's layer (SqliteFiles.h),
// which keeps the error number of a failed call and writes what outgrows that undo's memory in
// pieces the system's files take. Every open of a database file calls it first.
void startSqlite();

// How much of the book's WAL a connection that writes lets gather before it copies it into
// the book, and the size the file is cut back to once copied: saves beside a window that reads
// the book leave it no larger than this, unless the window holds its read meanwhile.
inline constexpr int WalBytes = 2 * 1024 * 1024;

// The arguments of a call of a function of the program's own (SqlFunction), read as stored.
class FunctionArguments {
public:
    FunctionArguments(sqlite3_value** values, int count) : m_values(values), m_count(count) {}
    int count() const { return m_count; }
    bool isNull(int index) const;
    qint64 integer(int index) const;
    double real(int index) const;

private:
    sqlite3_value** m_values;
    int m_count;
};

// A function of the program's own that a statement calls by name, answered from what the
// program holds: one pass of SQL over a table that compares or writes values the program
// worked out, where a statement run for each row would cost several times that. It answers a
// value as Params takes them (null, a whole number, a real, text); a body that throws fails
// the statement with its message. Statements of SQL alone (a trigger, a view) cannot call it.
struct SqlFunction {
    QByteArray name;
    int arguments = 0;
    std::function<QVariant(const FunctionArguments&)> body;
};

class Connection {
public:
    enum class OpenMode {
        OpenExisting,
        OpenOrCreate,
        // Reads an existing file without changing it: no journal mode is set, nothing is
        // written (to look at a file before it is taken for the program's database).
        ReadOnly,
        // Reads an existing file that may be written, but sets nothing on it: no journal mode,
        // no pragma. Its first read is where SQLite itself rolls back a hot journal beside the
        // file, the one write it makes (before the file is taken for the program's database).
        AsFound,
    };

    Connection();
    explicit Connection(const QString& path, OpenMode mode = OpenMode::OpenExisting);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the file with foreign keys on, WAL journal, synchronous NORMAL, a 64 MB page
    // cache and a busy timeout (ReadOnly and AsFound: the busy timeout only). Once a commit
    // leaves the WAL holding WalBytes, it is copied into the book on a thread of the connection's own, with a
    // connection of its own, so that the save does not wait for it (a commit is durable once in
    // the WAL; the copy only keeps the WAL small), and cut back to that size; one that grew past
    // twice that while a reader held it is emptied once every frame is copied. Where SQLite
    // does not grant WAL (a file system that cannot share memory between connections), the
    // book keeps its rollback journal with synchronous FULL. Every mode answers the program's
    // own SQL function text::PrintedWidthFunction, which the book's triggers call. Throws
    // db::Error when the file cannot be opened.
    void open(const QString& path, OpenMode mode = OpenMode::OpenExisting);
    // Closes the file. It analyses nothing: the planner's statistics are what the book holds
    // (the program writes its own, appdb::keepFixedStatistics).
    void close();
    bool isOpen() const { return m_db != nullptr; }

    // Runs `step` in a transaction of its own without waiting for another connection's lock:
    // false, with nothing of it written and the reason logged under `what`, when the book is
    // busy or the step fails. For upkeep that may be left for another time.
    bool writeUnlessBusy(const char* what, const std::function<void()>& step);
    QString path() const { return m_path; }
    // Whether SQLite granted the WAL journal open() asked for: a reader then never keeps a
    // save waiting. Without it a connection that holds a read transaction blocks every save of
    // the book until it ends. False for a connection opened ReadOnly or AsFound, which ask for
    // none.
    bool walGranted() const { return m_wal; }
    // Waits until the copy of the WAL into the book that commits asked for is done (at once when
    // none is asked for or running): for what must see the WAL's size.
    void waitForWalCopy();

    // Runs one statement; returns the number of rows it changed. Every call takes exactly one
    // statement (a trailing ";" is fine): text after it throws rather than being skipped.
    int execute(const QString& sql, const Params& params = {});
    // Runs one statement as above, with `function` answering its calls meanwhile, and only
    // meanwhile: a statement that calls it at another time fails.
    int execute(const QString& sql, const Params& params, const SqlFunction& function);
    // Runs several statements separated by semicolons, without parameters (schema scripts).
    void executeScript(const QString& sql);
    // Runs a query and reads all its rows.
    ResultSet select(const QString& sql, const Params& params = {});
    // Runs a query and hands each row to `row` without keeping them (large reports).
    // Return false from `row` to stop early.
    void forEachRow(const QString& sql, const Params& params,
                    const std::function<bool(const std::vector<QVariant>&)>& row);
    // The first column of the first row, or a null QVariant when there is no row.
    QVariant scalar(const QString& sql, const Params& params = {});

    qint64 lastInsertId() const;
    bool inTransaction() const;
    // How many Transaction guards are open (0 outside any; 1 inside the outermost only).
    int transactionLevel() const { return int(m_guards.size()); }
    // Asks to be told how the open transaction ends (once per transaction: a listener
    // enlisted again before the end is told once). Outside a transaction it does nothing.
    void enlist(const std::weak_ptr<TransactionListener>& listener);
    // The column names of a table, in table order (empty when the table does not exist).
    QStringList tableColumns(const QString& table);

    sqlite3* handle() const { return m_db; }

    // How many statements, compiled once and idle, a connection keeps to run again by their SQL
    // text (execute, select, forEachRow, scalar), the least recently used given up first.
    // Compiling is most of the cost of a short statement (an INSERT of a line with the triggers
    // that keep the totals); a kept statement is reset and holds no lock, and SQLite compiles it
    // again by itself at its next step when the schema or the planner's statistics changed.
    static constexpr std::size_t StatementsKept = 64;
    // How many statements are kept now (for tests).
    std::size_t statementsKept() const { return m_kept.size(); }

    // A WAL file another copy of the program keeps (or one that did not close left) is written
    // over from its start by this copy's next save, frame after frame across the file's pages:
    // a page of it not in memory is read from the disk first, in the middle of that save. This
    // asks the system to read them now, on its own time (a window calls it while a document is
    // typed). Only a hint: where it cannot be given, the save reads them itself.
    void readWalAhead() const;

private:
    friend class Transaction;
    friend class RowReader;
    friend class RowBatches;
    class Statement;
    class WalCopier;
    struct FunctionSlot;
    // A kept statement of `sql` when there is one, else one compiled now; `reuse` false always
    // compiles one, for a reader that owns it.
    Statement prepare(const QString& sql, const Params& params, bool reuse = true);
    // Takes back a statement of `sql` compiled for the open of `opened`, reset, to keep.
    void keep(sqlite3_stmt* stmt, QString sql, std::size_t hash, quint64 opened) noexcept;
    void finalizeKept() noexcept;
    [[noreturn]] void fail(const QString& context, int code) const;
    // Closes the guards from `level` up (level 1: all of them) after their work was undone,
    // and tells the listeners.
    void endGuards(int level);
    void notify(const std::function<void(TransactionListener&)>& tell);
    // After each commit in WAL mode, in place of SQLite's own checkpoint: asks the WAL copier
    // once the WAL holds WalBytes (see open()).
    static int walCommitted(void* self, sqlite3* db, const char* name, int frames);

    sqlite3* m_db = nullptr;
    QString m_path;
    struct Kept {
        std::size_t hash;
        QString sql;
        sqlite3_stmt* stmt;
        quint64 used; // m_uses when it was last given back
    };
    std::vector<Kept> m_kept;
    quint64 m_uses = 0;
    // Counts opens and closes: a statement still out when its connection closed is never kept.
    quint64 m_opened = 0;
    bool m_wal = false;
    // The frames of WalBytes at the book's page size.
    int m_walFrames = 0;
    std::unique_ptr<WalCopier> m_walCopier; // with the WAL granted
    // The program's functions registered on the open file, each owned by SQLite (freed with
    // the file's handle) and answering through the body of the statement running it.
    std::vector<FunctionSlot*> m_functions;
    std::vector<Transaction*> m_guards; // open guards, outermost first
    std::vector<std::weak_ptr<TransactionListener>> m_listeners;
};

// A query's rows read a step at a time in its order, as the reader asks for them, so that a
// long report's rows are never held whole. The statement stays open until its last row has
// been read or the reader goes; the connection must outlive the reader.
class RowReader {
public:
    // Prepares the query; throws db::Error as Connection::select does.
    RowReader(Connection& conn, const QString& sql, const Params& params = {});
    ~RowReader();
    RowReader(const RowReader&) = delete;
    RowReader& operator=(const RowReader&) = delete;

    const QStringList& columns() const { return m_columns; }
    // The next row into `row` (one value per column); false once every row has been read.
    // Throws db::Error when a step fails, and the same again on every later call: a failed
    // read is never taken for its end.
    bool next(std::vector<QVariant>& row);

    // The next row without taking its values, which the accessors below then read as they are
    // stored, until the next step: for a pass over many thousands of rows that the program
    // works on itself, where a QVariant a value would cost more than SQLite's own read. False
    // once every row has been read; throws as next() does.
    bool step();
    bool isNull(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    // An amount as db::value::toMoney reads it: null is 0, a real is rounded to the nearest
    // count, text or a blob throws db::Error.
    text::Money money(int column) const;
    // The value as UTF-8 text (a number as SQLite writes it), valid until the next step.
    QByteArrayView text(int column) const;

private:
    Connection& m_conn;
    sqlite3_stmt* m_stmt = nullptr; // finalized at the end
    QStringList m_columns;
    std::optional<Error> m_failure;
};

// Many rows the program worked out, written by one statement that takes a batch of them at
// each run, where a statement run for each row would cost several times SQLite's own work of
// writing it. `sql` holds %1 where a batch's rows go, as "(?, ?), (?, ?), ..." with `columns`
// values a row: the rows of an INSERT's VALUES, or of "(a, b) IN (VALUES %1)". Rows are
// gathered by add() and written as each batch fills; finish() writes the rest. A failure
// throws db::Error as Connection::execute does; what was written is undone with the
// transaction around it, which a writer of many rows needs.
class RowBatches {
public:
    RowBatches(Connection& conn, QString sql, int columns);
    RowBatches(const RowBatches&) = delete;
    RowBatches& operator=(const RowBatches&) = delete;

    // One row, its values as Params takes them.
    void add(std::initializer_list<QVariant> row);
    // Writes the rows gathered and not yet written; returns the rows changed by every batch.
    int finish();

    // The rows a batch holds (the last may hold fewer).
    static constexpr int Rows = 64;

private:
    void write();

    Connection& m_conn;
    QString m_sql;
    int m_columns;
    QString m_full; // the statement of a whole batch
    Params m_values; // of the rows not yet written
    int m_changed = 0;
};

// Unit of work: begins on construction, rolls back in the destructor unless commit() ran.
// Nested guards become savepoints, so a batch written inside a document save is part of
// that save's one transaction. Work is durable only when the outermost guard commits; a
// rollback at any level undoes the work of that level and of every level inside it, in the
// database and in the listeners' memory.
class Transaction {
public:
    explicit Transaction(Connection& conn);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Commits (the outermost guard) or releases its savepoint into the guard around it.
    // Only the innermost open guard may commit: committing one with a guard still open inside
    // it is a programming error and throws db::Error, changing nothing. Committing a guard
    // that an outer rollback has already ended throws too (its work is gone). Committing
    // twice, or after its own rollback(), does nothing.
    void commit();
    // Undoes the work of this guard and of any guard still open inside it.
    void rollback();
    bool isActive() const { return m_state == State::Active; }
    // 1 for the outermost guard.
    int level() const { return m_level; }

private:
    friend class Connection;
    enum class State { Active, Committed, RolledBack, Ended };

    Connection& m_conn;
    QString m_savepoint; // empty for the outermost guard
    int m_level = 0;
    State m_state = State::Active;
};

} // namespace db

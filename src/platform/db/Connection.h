#pragma once
// One open SQLite database file. Every statement takes bound parameters; nothing a user
// types is ever spliced into SQL text.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

// A failed open, prepare or step. what() carries SQLite's own message.
class Error : public std::runtime_error {
public:
    Error(const QString& message, int sqliteCode = 0);
    int sqliteCode() const { return m_code; }
    QString message() const { return QString::fromUtf8(what()); }

private:
    int m_code;
};

// Positional parameters for the "?" placeholders of a statement, in order.
// Accepted values: null QVariant (NULL), bool (0/1), integers, double, QString, QByteArray,
// QDate (ISO "yyyy-MM-dd"), QDateTime ("yyyy-MM-dd HH:mm:ss") and text::Money (stored as
// its integer count of ten-thousandths).
using Params = QVariantList;

// The rows of a query, read in full. Values are: null QVariant, qlonglong, double,
// QString or QByteArray.
struct ResultSet {
    QStringList columns;
    std::vector<std::vector<QVariant>> rows;
};

class Connection {
public:
    enum class OpenMode { OpenExisting, OpenOrCreate };

    Connection();
    explicit Connection(const QString& path, OpenMode mode = OpenMode::OpenExisting);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the file with foreign keys on, WAL journal, synchronous NORMAL and a busy
    // timeout. Throws db::Error when the file cannot be opened.
    void open(const QString& path, OpenMode mode = OpenMode::OpenExisting);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    QString path() const { return m_path; }

    // Runs one statement; returns the number of rows it changed. Every call takes exactly one
    // statement (a trailing ";" is fine): text after it throws rather than being skipped.
    int execute(const QString& sql, const Params& params = {});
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
    // The column names of a table, in table order (empty when the table does not exist).
    QStringList tableColumns(const QString& table);

    sqlite3* handle() const { return m_db; }

private:
    friend class Transaction;
    class Statement;
    Statement prepare(const QString& sql, const Params& params);
    [[noreturn]] void fail(const QString& context, int code) const;

    sqlite3* m_db = nullptr;
    QString m_path;
    int m_savepointDepth = 0;
};

// Unit of work: begins on construction, rolls back in the destructor unless commit() ran.
// Nested guards become savepoints, so a batch written inside a document save is part of
// that save's one transaction.
class Transaction {
public:
    explicit Transaction(Connection& conn);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();
    bool isActive() const { return m_active; }

private:
    Connection& m_conn;
    QString m_savepoint; // empty for the outermost guard
    bool m_active = true;
};

} // namespace db

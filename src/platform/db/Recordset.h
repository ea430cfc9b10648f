#pragma once
// A client-side snapshot of a query's rows with a current position.
//
// The rows are read in full when the recordset opens; moving, finding, filtering and sorting
// work in memory. Opened with an EditTarget (a base table and its key columns) the recordset
// also adds, changes and deletes rows of that table: at once (WriteMode::Immediate) or held
// as pending changes until updateBatch() writes them all in one transaction
// (WriteMode::Batch).
//
// Inside a db::Transaction, every change a recordset makes to its rows in memory (values
// set, rows added or removed, rows marked written with the keys the database gave them) is
// undone when that transaction, or the savepoint it was made in, rolls back: the rows are as
// they were when it began, so a retried save writes each row once and no row keeps a key
// that the database took back. The changes settle when the outermost guard commits.
//
// Position: a recordset stands on one of its visible rows, before the first (isBof) or after
// the last (isEof); an empty one is both. Reading or writing a field without a current row
// throws db::Error.

#include "platform/db/Connection.h"
#include "platform/db/Value.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace db {

// The table an editable recordset writes to and the columns that identify one of its rows.
// The key columns must be among the query's columns. Only query columns that are columns
// of the table are written; others (joined names, computed values) live in memory only.
struct EditTarget {
    QString table;
    QStringList keyColumns;
};

enum class WriteMode {
    Immediate, // update() and remove() write the current row at once
    Batch,     // changes are held until updateBatch()
};

// What a row holds that the database does not have yet.
enum class RowStatus { Unchanged, New, Modified, Deleted };

struct SortKey {
    QString column;
    Qt::SortOrder order = Qt::AscendingOrder;
};

// Identifies a row of a recordset and of its clones, whatever the filter or sort.
class Bookmark {
public:
    Bookmark() = default;
    bool isValid() const { return m_row >= 0; }
    friend bool operator==(const Bookmark&, const Bookmark&) = default;

private:
    friend class Recordset;
    Bookmark(const void* owner, int row) : m_owner(owner), m_row(row) {}
    const void* m_owner = nullptr;
    int m_row = -1;
};

class Recordset : public FieldAccess<Recordset> {
public:
    using Predicate = std::function<bool(const Record&)>;

    // Where find() starts looking. A find that fails leaves the recordset at EOF.
    enum class FindFrom {
        Current, // the current row included (from the first row when before it)
        Next,    // the row after the current one
        First,   // the first visible row
    };

    // A closed recordset: it has no columns and no rows until open() or a move-assignment.
    Recordset();
    ~Recordset();
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // Read-only snapshot. Rows may still be given values in memory (setValue), which are
    // never written. The connection must outlive the recordset.
    static Recordset open(Connection& conn, const QString& sql, const Params& params = {});
    // Read-only snapshot of rows `sql` gave already (read a step at a time, or changed on the
    // way); requery() runs `sql` again.
    static Recordset fromRows(Connection& conn, const QString& sql, const Params& params, ResultSet rows);
    // Editable snapshot over one base table. Throws db::Error when the table does not exist
    // or a key column is not among the query's columns.
    static Recordset open(Connection& conn, const QString& sql, const Params& params,
                          const EditTarget& target, WriteMode mode = WriteMode::Immediate);

    bool isOpen() const { return m_data != nullptr; }
    void close();

    // Runs the query again: pending changes, the filter and the sort are dropped and the
    // first row becomes current. Clones keep the rows they had.
    void requery();
    // The same with a new query text, keeping the connection and the edit target.
    void requery(const QString& sql, const Params& params = {});

    // Adds rows read by a later step of the same statement (a report's next page), their
    // values in the order of columns(), after the last row. The current row stays; clones see
    // the rows too. Read-only recordsets only (db::Error otherwise).
    void appendRows(std::vector<std::vector<QVariant>> rows);

    // A second cursor over the same rows, standing on its first visible row. It starts with
    // this recordset's filter and sort and moves on its own; values changed, rows added or
    // removed through either are seen by both.
    Recordset clone() const;

    const Columns& columns() const;
    QString sql() const;
    bool isEditable() const;
    WriteMode writeMode() const;

    // --- position (all over the visible rows) ---------------------------------------
    int count() const;
    // Position of the current row, 0-based; -1 at BOF, count() at EOF.
    int at() const;
    bool isBof() const;
    bool isEof() const;
    bool hasRow() const { return !isBof() && !isEof(); }
    // Each returns whether the recordset now stands on a row.
    bool first();
    bool last();
    bool next();
    bool previous();
    bool seek(int position);
    Bookmark bookmark() const;
    bool moveTo(const Bookmark& bookmark);

    // --- finding ---------------------------------------------------------------------
    // Moves to the first visible row whose column matches `value` (value::matches: text
    // without regard to case, a number typed as text equals the number, null matches
    // nothing). Returns false and stands at EOF when there is none.
    bool find(QAnyStringView column, const QVariant& value, FindFrom from = FindFrom::Current);
    bool find(QAnyStringView column, text::Money amount, FindFrom from = FindFrom::Current)
    {
        return find(column, QVariant::fromValue<qlonglong>(amount.raw()), from);
    }
    bool find(const Predicate& predicate, FindFrom from = FindFrom::Current);

    // --- filter and sort -------------------------------------------------------------
    // Shows only the rows that pass; the first of them becomes current.
    void setFilter(Predicate predicate);
    // Shows the rows where any of `columns` contains `text` without regard to case. The text
    // is taken literally: % _ ' and * are ordinary characters. Empty text shows every row.
    void setFilterContains(const QStringList& columns, const QString& text);
    void clearFilter();
    bool isFiltered() const;
    // Orders the visible rows by the keys (stable: rows that tie keep the query's order;
    // nulls first, numbers numerically, text without regard to case). The current row stays
    // current.
    void setSort(const QList<SortKey>& keys);
    void setSort(const QString& column, Qt::SortOrder order = Qt::AscendingOrder);
    void clearSort();

    // --- the current row -------------------------------------------------------------
    Record record() const;
    const QVariant& valueAt(int column) const;
    RowStatus status() const;
    // Sets a field of the current row in memory. On an editable recordset the row becomes
    // Modified (or stays New) and the column is written by update() or updateBatch().
    void setValue(QAnyStringView column, const QVariant& value);
    void setValue(int column, const QVariant& value);
    // Money is stored as its count of ten-thousandths.
    void setValue(QAnyStringView column, text::Money amount)
    {
        setValue(column, QVariant::fromValue<qlonglong>(amount.raw()));
    }

    // --- editing (editable recordsets only; db::Error otherwise) ------------------------
    // Appends an empty row (every field null) and makes it current. It is visible whatever
    // the filter until the next filter or sort. Columns left null are not named in the
    // INSERT, so that the table's defaults apply.
    void addNew();
    // Immediate mode: writes the current row (an INSERT for a new row, an UPDATE of its
    // changed columns located by its key otherwise). After an INSERT the row is read back,
    // so that an AUTOINCREMENT key and the columns' defaults show; after an UPDATE too, so that
    // what the table's triggers wrote in it (a record's version) shows. Batch mode: nothing; the
    // change stays pending.
    void update();
    // Drops the unwritten changes of the current row; a new row disappears.
    void cancelUpdate();
    // Deletes the current row (immediate mode: at once). The recordset then stands on the
    // row that followed it, or at EOF.
    void remove();

    // Writes every pending change in one db::Transaction: deletions, then updates, then
    // insertions, each in row order. On failure nothing is written, the pending changes stay
    // as they were so that they can be corrected, and the db::Error carries SQLite's message.
    void updateBatch();
    // Drops every pending change: values as read, new rows gone, deleted rows back.
    void cancelBatch();
    bool hasPendingChanges() const;

private:
    struct Data;
    struct Row;
    struct Sorter;

    explicit Recordset(std::shared_ptr<Data> data);
    static std::shared_ptr<Data> load(Connection& conn, const QString& sql, const Params& params);
    static std::shared_ptr<Data> make(Connection& conn, const QString& sql, const Params& params, ResultSet rs);

    Data& data() const;
    Row& currentRow() const;
    int currentRowId() const;
    void sync() const;
    void rebuildView(bool keepCurrent) const;
    bool passes(int rowId) const;
    void applySort() const;
    void requireEditable() const;
    void dropFromView();
    bool findFrom(FindFrom from, const std::function<bool(int rowId)>& test);

    void writeRow(int rowId);
    struct Written;
    Written writeInsert(int rowId);
    // Whether anything was written.
    bool writeUpdate(int rowId);
    void writeDelete(int rowId);

    std::shared_ptr<Data> m_data;
    Predicate m_filter;
    QList<SortKey> m_sort;
    // The visible rows (ids into the shared rows) and the position in them, rebuilt lazily
    // when another cursor over the same rows adds or removes one.
    mutable std::vector<int> m_view;
    mutable int m_pos = 0;
    mutable quint64 m_generation = 0;
};

} // namespace db

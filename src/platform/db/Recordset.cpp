/*
 * Holds the rows of a query in memory, gives each cursor its own filtered and sorted view of them,
 * and writes edits back to one table. Cursors made by clone share one Data, and a row's index
 * there is its lasting identity: views and bookmarks hold indexes, and a row is marked gone, not
 * erased. Data's generation tells the other cursors when rows appeared or went, and they rebuild
 * their views at the next sync. An edit goes through setValue, addNew or remove, then reaches the
 * database by update, remove or updateBatch, depending on the write mode. Changes made inside a
 * transaction are journaled first, so that a rollback restores the rows too.
 */
#include "platform/db/Recordset.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>

namespace db {

namespace {

// Makes a name usable in SQL whatever it contains: inner double quotes are doubled, so a"b becomes
// "a""b".
QString quoted(const QString& identifier)
{
    QString q = identifier;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// Whether writing one value over the other would change nothing. Two nulls are the same whatever
// their types. Otherwise the types must match as well, because QVariant's own comparison converts
// between numbers and would take an integer 1 and a real 1.0 for equal.
bool sameStoredValue(const QVariant& a, const QVariant& b)
{
    const bool an = value::isNull(a);
    const bool bn = value::isNull(b);
    if (an || bn)
        return an == bn;
    return a.metaType() == b.metaType() && a == b;
}

} // namespace

// The values a row had when read or last written, kept once the row is changed.
struct RowEdit {
    // The values of all columns, not just the changed ones: writeUpdate and writeDelete find the
    // stored row by the key in here, which may differ from the key now in the row.
    std::vector<QVariant> original;
    // One flag per query column, set by setValue. An insert names only the assigned columns, so
    // the others get the table's defaults.
    std::vector<bool> assigned;
};

// A Modified row always has an edit; an Unchanged one has none. The code that changes the status
// sets or clears both together.
struct Recordset::Row {
    std::vector<QVariant> values;
    std::unique_ptr<RowEdit> edit;
    RowStatus status = RowStatus::Unchanged;
    bool gone = false; // deleted and written, or a new row dropped before it was written
};

namespace {

// A row as it stood when a transaction level first touched it.
struct SavedRow {
    std::vector<QVariant> values;
    std::optional<RowEdit> edit;
    RowStatus status = RowStatus::Unchanged;
    bool gone = false;
};

// What one transaction level changed in memory: the rows it touched as they were before, and
// how many rows there were (rows added since then disappear if the level rolls back).
struct Journal {
    // The transaction depth this journal belongs to. Levels rise towards the back of
    // Data::journals but may skip numbers, since a level that changed nothing has no journal.
    int level = 0;
    std::size_t rowCount = 0;
    // Keyed by row index, and only for rows below rowCount. The first copy taken at a level is the
    // one kept, as it is the state to return to.
    std::unordered_map<int, SavedRow> saved;
};

} // namespace

// Everything a recordset changes in memory while a transaction is open (values set, rows
// added or removed, rows marked written with the keys the database gave them) is journaled
// per transaction level, so that a rollback puts the rows back as they were when that level
// began and a retry writes each row once. The journal is dropped when the outermost guard
// commits.
struct Recordset::Data : TransactionListener {
    // Not owned: the connection has to outlive every cursor on these rows.
    Connection* conn = nullptr;
    QString sql;
    Params params;
    Columns columns;
    std::deque<Row> rows; // a deque keeps Records valid while rows are added
    quint64 generation = 0; // bumped whenever rows appear or disappear

    bool editable = false;
    EditTarget target;
    WriteMode mode = WriteMode::Immediate;
    std::vector<int> keyIndex;      // query column of each key column
    std::vector<char> baseColumn;   // per query column: written to the table

    std::vector<Journal> journals; // innermost level last
    // Handed to the connection when enlisting, so that a transaction in progress does not by
    // itself have to keep closed rows alive.
    std::weak_ptr<Data> self;

    // Call before changing row `id` in memory (or, with id -1, before adding a row).
    void journal(int id);
    void savepointReleased(int level) override;
    void rolledBack(int level) override;
    void committed() override { journals.clear(); }
};

// Saves a row's state for the current transaction level. Outside a transaction there is nothing to
// roll back to, so nothing is kept.
void Recordset::Data::journal(int id)
{
    const int level = conn ? conn->transactionLevel() : 0;
    if (level == 0)
        return;
    // The first change at this level opens its journal. The row count is taken here, so a row
    // about to be added must not be in the deque yet.
    if (journals.empty() || journals.back().level < level) {
        Journal j;
        j.level = level;
        j.rowCount = rows.size();
        journals.push_back(std::move(j));
        conn->enlist(self);
    }
    // A row added since the journal began needs no copy, as a rollback drops it whole. With a
    // rowCount of 10, row 12 is skipped and row 4 is saved, once.
    Journal& j = journals.back();
    if (id < 0 || std::size_t(id) >= j.rowCount || j.saved.contains(id))
        return;
    const Row& row = rows[std::size_t(id)];
    SavedRow saved{row.values, std::nullopt, row.status, row.gone};
    if (row.edit)
        saved.edit = *row.edit;
    j.saved.emplace(id, std::move(saved));
}

// Folds the journal of a level that ended well into the level around it, which may still roll back
// and must then undo the inner changes too.
void Recordset::Data::savepointReleased(int level)
{
    if (journals.empty() || journals.back().level != level)
        return;
    // Moved out before the pop, which would destroy it.
    Journal inner = std::move(journals.back());
    journals.pop_back();
    if (journals.empty() || journals.back().level < level - 1) {
        // Nothing was changed at the level around it yet: the journal simply moves out.
        inner.level = level - 1;
        // At level 0 no transaction is left around the changes, so the journal is let go.
        if (inner.level > 0)
            journals.push_back(std::move(inner));
        return;
    }
    // The outer level's own copies are older and win. Rows at or past its rowCount were added
    // within that level and would vanish with it, so their inner copies are not needed. With an
    // outer rowCount of 10, a copy of row 12 is discarded and one of row 4 is taken over unless
    // the outer journal has its own.
    Journal& outer = journals.back();
    for (auto& [id, saved] : inner.saved) {
        if (std::size_t(id) < outer.rowCount && !outer.saved.contains(id))
            outer.saved.emplace(id, std::move(saved));
    }
}

// Undoes this level and any deeper one, innermost first, so that where two journals hold the same
// row the older state is written last and stays.
void Recordset::Data::rolledBack(int level)
{
    bool membershipChanged = false;
    while (!journals.empty() && journals.back().level >= level) {
        Journal& j = journals.back();
        // Rows added since the level began are marked gone and not erased, which keeps row indexes
        // held by views and bookmarks in range.
        for (std::size_t id = j.rowCount; id < rows.size(); ++id) {
            Row& row = rows[id];
            if (!row.gone)
                membershipChanged = true;
            row.gone = true;
            row.edit.reset();
            row.status = RowStatus::Unchanged;
        }
        for (auto& [id, saved] : j.saved) {
            Row& row = rows[std::size_t(id)];
            // Compares whether the row could be seen before and after. A restored value alone
            // changes no membership, so it leaves the generation as it is.
            const bool wasShown = !row.gone && row.status != RowStatus::Deleted;
            const bool shown = !saved.gone && saved.status != RowStatus::Deleted;
            if (wasShown != shown)
                membershipChanged = true;
            row.values = std::move(saved.values);
            row.edit = saved.edit ? std::make_unique<RowEdit>(std::move(*saved.edit)) : nullptr;
            row.status = saved.status;
            row.gone = saved.gone;
        }
        journals.pop_back();
    }
    // Cursors rebuild their views only when rows came back or went away.
    if (membershipChanged)
        ++generation;
}

// What an INSERT gave back, kept apart from the row so that updateBatch can hold it until the
// commit.
struct Recordset::Written {
    qint64 rowid = 0;
    std::vector<QVariant> readBack; // base columns, in query-column order (others invalid)
};

Recordset::Recordset() = default;
Recordset::~Recordset() = default;
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;

Recordset::Recordset(std::shared_ptr<Data> data) : m_data(std::move(data))
{
    rebuildView(false);
}

std::shared_ptr<Recordset::Data> Recordset::load(Connection& conn, const QString& sql, const Params& params)
{
    return make(conn, sql, params, conn.select(sql, params));
}

// Builds the shared rows from a result already read. They start Unchanged and read-only; the
// editable open adds the target afterwards.
std::shared_ptr<Recordset::Data> Recordset::make(Connection& conn, const QString& sql, const Params& params,
                                                 ResultSet rs)
{
    auto data = std::make_shared<Data>();
    data->self = data;
    data->conn = &conn;
    data->sql = sql;
    data->params = params;
    data->columns = Columns(rs.columns);
    for (auto& values : rs.rows) {
        Row row;
        row.values = std::move(values);
        data->rows.push_back(std::move(row));
    }
    return data;
}

Recordset Recordset::open(Connection& conn, const QString& sql, const Params& params)
{
    return Recordset(load(conn, sql, params));
}

Recordset Recordset::fromRows(Connection& conn, const QString& sql, const Params& params, ResultSet rows)
{
    return Recordset(make(conn, sql, params, std::move(rows)));
}

// Opens an editable recordset on one table. The query may join others: columns that are not the
// target table's are shown but never written. Each key column must be among the query's columns,
// since updates and deletes find their row by it.
Recordset Recordset::open(Connection& conn, const QString& sql, const Params& params,
                          const EditTarget& target, WriteMode mode)
{
    const QStringList tableColumns = conn.tableColumns(target.table);
    if (tableColumns.isEmpty())
        throw Error(QStringLiteral("No such table: %1").arg(target.table));
    if (target.keyColumns.isEmpty())
        throw Error(QStringLiteral("No key column given for table %1").arg(target.table));
    auto data = load(conn, sql, params);
    data->editable = true;
    data->target = target;
    data->mode = mode;
    const Columns base(tableColumns);
    data->baseColumn.assign(std::size_t(data->columns.count()), 0);
    for (int i = 0; i < data->columns.count(); ++i) {
        // Only the first query column of a name is the table's (a join may repeat names).
        if (base.contains(data->columns.name(i)) && data->columns.indexOf(data->columns.name(i)) == i)
            data->baseColumn[std::size_t(i)] = 1;
    }
    for (const QString& key : target.keyColumns) {
        const int i = data->columns.indexOf(key);
        if (i < 0 || !data->baseColumn[std::size_t(i)])
            throw Error(QStringLiteral("The key column %1 of table %2 is not among the query's columns")
                            .arg(key, target.table));
        data->keyIndex.push_back(i);
    }
    return Recordset(std::move(data));
}

// Adds further rows to a read-only recordset, each as wide as the query. The new generation makes
// every cursor on the rows take them in at its next use, staying on its current row.
void Recordset::appendRows(std::vector<std::vector<QVariant>> rows)
{
    if (!m_data)
        throw Error(QStringLiteral("The recordset is closed"));
    if (m_data->editable)
        throw Error(QStringLiteral("Rows are appended to read-only recordsets only"));
    if (rows.empty())
        return;
    const std::size_t width = std::size_t(m_data->columns.count());
    for (auto& values : rows) {
        if (values.size() != width)
            throw Error(QStringLiteral("An appended row has %1 values for %2 columns").arg(values.size()).arg(width));
        Row row;
        row.values = std::move(values);
        m_data->rows.push_back(std::move(row));
    }
    ++m_data->generation;
}

void Recordset::close()
{
    m_data.reset();
    m_filter = nullptr;
    m_sort.clear();
    m_view.clear();
    m_pos = 0;
    m_generation = 0;
}

void Recordset::requery()
{
    Data& d = data();
    requery(d.sql, d.params);
}

// Replaces this cursor's rows with a fresh read. The new recordset is built whole before it is
// assigned, so a query that throws leaves the old one in place. Filter, sort, position and unsaved
// edits are not carried over, and clones go on with the old rows.
void Recordset::requery(const QString& sql, const Params& params)
{
    Data& old = data();
    Connection& conn = *old.conn;
    if (old.editable) {
        // The new query may have other columns: base and key columns are mapped afresh.
        const EditTarget target = old.target;
        const WriteMode mode = old.mode;
        *this = open(conn, sql, params, target, mode);
    } else {
        *this = open(conn, sql, params);
    }
}

// A second cursor on the same rows: edits made through one are seen by the other, while filter,
// sort and position are each cursor's own from here on. The copy starts on the first row.
Recordset Recordset::clone() const
{
    Recordset copy;
    copy.m_data = m_data;
    copy.m_filter = m_filter;
    copy.m_sort = m_sort;
    if (m_data) {
        // Brings the view up to date first, so that the copied view and generation belong
        // together.
        sync();
        copy.m_view = m_view;
        copy.m_generation = m_generation;
        copy.m_pos = 0;
    }
    return copy;
}

Recordset::Data& Recordset::data() const
{
    if (!m_data)
        throw Error(QStringLiteral("The recordset is not open"));
    return *m_data;
}

const Columns& Recordset::columns() const
{
    static const Columns none;
    return m_data ? m_data->columns : none;
}

QString Recordset::sql() const
{
    return m_data ? m_data->sql : QString();
}

bool Recordset::isEditable() const
{
    return m_data && m_data->editable;
}

WriteMode Recordset::writeMode() const
{
    return m_data ? m_data->mode : WriteMode::Immediate;
}

// ---------------------------------------------------------------------------------------
// The view

bool Recordset::passes(int rowId) const
{
    const Row& row = m_data->rows[std::size_t(rowId)];
    if (row.gone || row.status == RowStatus::Deleted)
        return false;
    return !m_filter || m_filter(Record(m_data->columns, row.values));
}

// Orders row indexes by the sort keys in turn: the first key that differs decides, and equal rows
// give false both ways, as the standard sort requires.
struct Recordset::Sorter {
    const Data* data;
    std::vector<std::pair<int, bool>> keys; // column, descending

    bool operator()(int a, int b) const
    {
        const auto& ra = data->rows[std::size_t(a)].values;
        const auto& rb = data->rows[std::size_t(b)].values;
        for (const auto& [column, descending] : keys) {
            const int c = value::compare(ra[std::size_t(column)], rb[std::size_t(column)]);
            if (c != 0)
                return descending ? c > 0 : c < 0;
        }
        return false;
    }
};

// The sort is stable and the view was just filled in index order, so rows with equal keys stay in
// the order they were loaded or added.
void Recordset::applySort() const
{
    if (m_sort.isEmpty())
        return;
    Sorter sorter{m_data.get(), {}};
    for (const SortKey& key : m_sort)
        sorter.keys.emplace_back(m_data->columns.require(key.column), key.order == Qt::DescendingOrder);
    std::stable_sort(m_view.begin(), m_view.end(), sorter);
}

// Filters and sorts all rows anew. With keepCurrent the cursor stays on the same row wherever that
// row now stands, or before the first or past the last row if it was there; without it the cursor
// goes to the first row.
void Recordset::rebuildView(bool keepCurrent) const
{
    if (!m_data) {
        m_view.clear();
        m_pos = 0;
        return;
    }
    const bool wasBof = keepCurrent && m_pos < 0 && !m_view.empty();
    // An empty view at position 0 counts as past the end, so rows that appear later leave the
    // cursor after them.
    const bool wasEof = keepCurrent && m_pos >= int(m_view.size());
    const int oldPos = m_pos;
    const int current = (keepCurrent && m_pos >= 0 && m_pos < int(m_view.size())) ? m_view[std::size_t(m_pos)] : -1;

    m_view.clear();
    const int n = int(m_data->rows.size());
    m_view.reserve(std::size_t(n));
    for (int id = 0; id < n; ++id) {
        if (passes(id))
            m_view.push_back(id);
    }
    applySort();
    m_generation = m_data->generation;

    if (!keepCurrent) {
        m_pos = 0;
    } else if (wasBof) {
        m_pos = -1;
    } else if (wasEof) {
        m_pos = int(m_view.size());
    } else {
        // For example, with rows 3, 5, 8 in view and the cursor at position 1 on row 5, removing
        // row 5 leaves 3, 8 and position 1, now row 8.
        const auto it = std::find(m_view.begin(), m_view.end(), current);
        // A row that went away leaves its place to the one that followed it.
        m_pos = it != m_view.end() ? int(it - m_view.begin()) : std::min(std::max(oldPos, 0), int(m_view.size()));
    }
}

// Catches up with rows added or removed through another cursor or by a rollback. Changed values
// alone do not bump the generation, so an edited row keeps its place in the view until something
// else rebuilds it.
void Recordset::sync() const
{
    if (m_data && m_generation != m_data->generation)
        rebuildView(true);
}

// ---------------------------------------------------------------------------------------
// Position

int Recordset::count() const
{
    sync();
    return int(m_view.size());
}

int Recordset::at() const
{
    sync();
    return m_pos;
}

bool Recordset::isBof() const
{
    sync();
    return m_view.empty() || m_pos < 0;
}

bool Recordset::isEof() const
{
    sync();
    return m_view.empty() || m_pos >= int(m_view.size());
}

bool Recordset::first()
{
    return seek(0);
}

bool Recordset::last()
{
    return seek(count() - 1);
}

bool Recordset::next()
{
    sync();
    if (m_pos < int(m_view.size()))
        ++m_pos;
    return hasRow();
}

bool Recordset::previous()
{
    sync();
    if (m_pos >= 0)
        --m_pos;
    return hasRow();
}

// Positions run from -1 (before the first row) to the row count (past the last). With 3 rows,
// seek(-5) gives -1 and seek(10) gives 3. An empty view takes position 0 for either, which is how
// last() ends up there.
bool Recordset::seek(int position)
{
    sync();
    const int n = int(m_view.size());
    m_pos = position < 0 ? (n == 0 ? 0 : -1) : std::min(position, n);
    return hasRow();
}

Bookmark Recordset::bookmark() const
{
    return hasRow() ? Bookmark(m_data.get(), currentRowId()) : Bookmark();
}

// Goes to a bookmarked row, also one taken from a clone, as both share the rows. False, with the
// position unchanged, when the bookmark is of other rows (one from before a requery, say) or the
// row is not in this view.
bool Recordset::moveTo(const Bookmark& bookmark)
{
    sync();
    if (!m_data || bookmark.m_owner != m_data.get())
        return false;
    const auto it = std::find(m_view.begin(), m_view.end(), bookmark.m_row);
    if (it == m_view.end())
        return false;
    m_pos = int(it - m_view.begin());
    return true;
}

int Recordset::currentRowId() const
{
    if (!hasRow())
        throw Error(QStringLiteral("There is no current row"));
    return m_view[std::size_t(m_pos)];
}

// The reference stays valid while rows are added, because a deque does not move its elements when
// it grows at the back.
Recordset::Row& Recordset::currentRow() const
{
    return m_data->rows[std::size_t(currentRowId())];
}

// ---------------------------------------------------------------------------------------
// Finding, filter, sort

bool Recordset::findFrom(FindFrom from, const std::function<bool(int rowId)>& test)
{
    sync();
    const int n = int(m_view.size());
    int start = 0;
    switch (from) {
    case FindFrom::First:
        start = 0;
        break;
    case FindFrom::Current:
        start = std::max(m_pos, 0);
        break;
    // From before the first row (-1) this starts at row 0; from past the end the loop finds
    // nothing to test.
    case FindFrom::Next:
        start = std::max(m_pos + 1, 0);
        break;
    }
    for (int i = start; i < n; ++i) {
        if (test(m_view[std::size_t(i)])) {
            m_pos = i;
            return true;
        }
    }
    m_pos = n;
    return false;
}

bool Recordset::find(QAnyStringView column, const QVariant& value, FindFrom from)
{
    const int c = data().columns.require(column);
    const QVariant wanted = value::normalized(value);
    return findFrom(from, [&](int id) {
        return value::matches(m_data->rows[std::size_t(id)].values[std::size_t(c)], wanted);
    });
}

bool Recordset::find(const Predicate& predicate, FindFrom from)
{
    data();
    return findFrom(from, [&](int id) { return predicate(Record(m_data->columns, m_data->rows[std::size_t(id)].values)); });
}

// Sets the filter and goes to the first row that passes. The predicate runs over the rows at once,
// so one that throws does so here.
void Recordset::setFilter(Predicate predicate)
{
    data();
    Predicate previous = std::exchange(m_filter, std::move(predicate));
    try {
        rebuildView(false);
    } catch (...) {
        // A predicate that throws (an unknown column, say) leaves the old filter in place.
        m_filter = std::move(previous);
        rebuildView(false);
        throw;
    }
}

// Shows the rows where at least one of the columns contains the text. Column names are resolved
// first, so an unknown one throws before the filter changes.
void Recordset::setFilterContains(const QStringList& columns, const QString& text)
{
    std::vector<int> indexes;
    for (const QString& column : columns)
        indexes.push_back(data().columns.require(column));
    // Every row passes an empty text, but a filter is still set and isFiltered() stays true,
    // unlike after clearFilter().
    if (text.isEmpty()) {
        setFilter([](const Record&) { return true; });
        return;
    }
    setFilter([indexes, text](const Record& record) {
        for (int c : indexes) {
            const QVariant& v = record.valueAt(c);
            if (!value::isNull(v) && value::containsText(value::toText(v), text))
                return true;
        }
        return false;
    });
}

void Recordset::clearFilter()
{
    data();
    m_filter = nullptr;
    rebuildView(false);
}

bool Recordset::isFiltered() const
{
    return static_cast<bool>(m_filter);
}

// All columns are checked before the old sort is replaced, so an unknown name leaves the order as
// it was. The cursor stays on its row.
void Recordset::setSort(const QList<SortKey>& keys)
{
    for (const SortKey& key : keys)
        data().columns.require(key.column);
    m_sort = keys;
    rebuildView(true);
}

void Recordset::setSort(const QString& column, Qt::SortOrder order)
{
    setSort(QList<SortKey>{SortKey{column, order}});
}

void Recordset::clearSort()
{
    // Throws when the recordset is closed. Without keys the rebuilt view follows the row indexes
    // again.
    data();
    m_sort.clear();
    rebuildView(true);
}

// ---------------------------------------------------------------------------------------
// The current row

Record Recordset::record() const
{
    const Row& row = currentRow();
    return Record(m_data->columns, row.values);
}

const QVariant& Recordset::valueAt(int column) const
{
    const Row& row = currentRow();
    if (column < 0 || column >= int(row.values.size()))
        throw Error(QStringLiteral("Column index %1 is out of range").arg(column));
    return row.values[std::size_t(column)];
}

RowStatus Recordset::status() const
{
    return currentRow().status;
}

void Recordset::setValue(QAnyStringView column, const QVariant& value)
{
    setValue(data().columns.require(column), value);
}

// Changes the value in memory; on an editable recordset it also marks the row for writing. On a
// read-only one the value changes for every cursor on the rows, with no edit or journal kept.
void Recordset::setValue(int column, const QVariant& value)
{
    Row& row = currentRow();
    if (column < 0 || column >= int(row.values.size()))
        throw Error(QStringLiteral("Column index %1 is out of range").arg(column));
    const std::size_t c = std::size_t(column);
    QVariant v = value::normalized(value);
    if (sameStoredValue(v, row.values[c]))
        return; // the same value again is no change to write
    if (m_data->editable) {
        // Before the edit is created, so that the saved copy still shows the row without it.
        m_data->journal(currentRowId());
        if (!row.edit) {
            row.edit = std::make_unique<RowEdit>();
            row.edit->original = row.values;
            row.edit->assigned.assign(row.values.size(), false);
        }
        row.edit->assigned[c] = true;
        // A New row stays New, so that it is inserted and not updated.
        if (row.status == RowStatus::Unchanged)
            row.status = RowStatus::Modified;
    }
    row.values[c] = std::move(v);
}

// ---------------------------------------------------------------------------------------
// Editing

void Recordset::requireEditable() const
{
    if (!data().editable)
        throw Error(QStringLiteral("The recordset is read-only"));
}

// Adds an empty row and moves to it. It stands last in this cursor's view whatever the filter and
// sort say, until the view is next rebuilt; other cursors rebuild at their next sync.
void Recordset::addNew()
{
    requireEditable();
    sync();
    // Before the row is added, so that it lies past the journal's row count and a rollback drops
    // it.
    m_data->journal(-1);
    Row row;
    row.values.assign(std::size_t(m_data->columns.count()), QVariant());
    row.edit = std::make_unique<RowEdit>();
    row.edit->original = row.values;
    row.edit->assigned.assign(row.values.size(), false);
    row.status = RowStatus::New;
    m_data->rows.push_back(std::move(row));
    ++m_data->generation;
    m_view.push_back(int(m_data->rows.size()) - 1);
    m_pos = int(m_view.size()) - 1;
    m_generation = m_data->generation;
}

// Takes the current row out of this view without a rebuild; the position then points to the row
// that followed. The new generation tells the other cursors, and recording it here spares this one
// the rebuild.
void Recordset::dropFromView()
{
    m_view.erase(m_view.begin() + m_pos);
    ++m_data->generation;
    m_generation = m_data->generation;
}

// In batch mode nothing is written here: the row keeps its status until updateBatch().
void Recordset::update()
{
    requireEditable();
    const int id = currentRowId();
    if (m_data->mode == WriteMode::Immediate)
        writeRow(id);
}

// A new row disappears, and a modified one gets back the values it had before its first change.
// Both are journaled, so rolling back an open transaction returns the edit.
void Recordset::cancelUpdate()
{
    requireEditable();
    Row& row = currentRow();
    m_data->journal(currentRowId());
    switch (row.status) {
    case RowStatus::New:
        row.gone = true;
        row.edit.reset();
        dropFromView();
        break;
    case RowStatus::Modified:
        row.values = row.edit->original;
        row.edit.reset();
        row.status = RowStatus::Unchanged;
        break;
    default:
        break;
    }
}

// A row never written just disappears, an immediate recordset deletes it in the table now, and a
// batch one hides it and marks it Deleted for updateBatch().
void Recordset::remove()
{
    requireEditable();
    const int id = currentRowId();
    Row& row = m_data->rows[std::size_t(id)];
    if (row.status == RowStatus::New) {
        m_data->journal(id);
        row.gone = true;
        row.edit.reset();
    } else if (m_data->mode == WriteMode::Immediate) {
        // The database goes first: if the delete throws, the row is still in memory and in the
        // view.
        writeDelete(id);
        m_data->journal(id);
        row.gone = true;
        row.edit.reset();
        row.status = RowStatus::Unchanged;
    } else {
        // The edit is kept, as it holds the stored key for the delete and the old values for
        // cancelBatch().
        m_data->journal(id);
        row.status = RowStatus::Deleted;
    }
    dropFromView();
}

// Looks at all rows, not just the view, so changes hidden by a filter and rows marked Deleted
// count too.
bool Recordset::hasPendingChanges() const
{
    if (!m_data || !m_data->editable)
        return false;
    return std::any_of(m_data->rows.begin(), m_data->rows.end(),
                       [](const Row& r) { return !r.gone && r.status != RowStatus::Unchanged; });
}

// Undoes every unwritten change, also in rows this view does not show: new rows go, deleted ones
// come back, and modified ones get their old values.
void Recordset::cancelBatch()
{
    requireEditable();
    for (int id = 0; id < int(m_data->rows.size()); ++id) {
        Row& row = m_data->rows[std::size_t(id)];
        if (row.gone)
            continue;
        if (row.status != RowStatus::Unchanged)
            m_data->journal(id);
        switch (row.status) {
        case RowStatus::New:
            row.gone = true;
            break;
        case RowStatus::Modified:
        case RowStatus::Deleted:
            // A row deleted without having been edited has no edit, and its values are already the
            // stored ones.
            if (row.edit)
                row.values = row.edit->original;
            break;
        case RowStatus::Unchanged:
            break;
        }
        row.status = RowStatus::Unchanged;
        row.edit.reset();
    }
    ++m_data->generation;
    rebuildView(true);
}

// Writes all pending rows in one transaction. The write steps leave the rows in memory untouched,
// so if one throws, each row keeps its status and edit and the batch can be tried again.
void Recordset::updateBatch()
{
    requireEditable();
    if (!hasPendingChanges())
        return;
    Data& d = *m_data;
    std::vector<std::pair<int, Written>> inserted;
    std::vector<int> settled;
    {
        Transaction tx(*d.conn);
        // Deletes run first, then updates, then inserts, so that a unique value given up by one
        // row is free for the next: a row with code A can be removed and a new row with code A
        // added in the same batch.
        for (int id = 0; id < int(d.rows.size()); ++id) {
            if (!d.rows[std::size_t(id)].gone && d.rows[std::size_t(id)].status == RowStatus::Deleted) {
                writeDelete(id);
                settled.push_back(id);
            }
        }
        for (int id = 0; id < int(d.rows.size()); ++id) {
            if (!d.rows[std::size_t(id)].gone && d.rows[std::size_t(id)].status == RowStatus::Modified) {
                writeUpdate(id);
                settled.push_back(id);
            }
        }
        for (int id = 0; id < int(d.rows.size()); ++id) {
            if (!d.rows[std::size_t(id)].gone && d.rows[std::size_t(id)].status == RowStatus::New)
                inserted.emplace_back(id, writeInsert(id));
        }
        tx.commit();
    }
    // Only now that the transaction has committed does memory follow the database. Inside
    // a save's transaction the rows are journaled, to come back if the save rolls back.
    for (int id : settled) {
        d.journal(id);
        Row& row = d.rows[std::size_t(id)];
        if (row.status == RowStatus::Deleted)
            row.gone = true;
        row.status = RowStatus::Unchanged;
        row.edit.reset();
    }
    for (auto& [id, written] : inserted) {
        d.journal(id);
        Row& row = d.rows[std::size_t(id)];
        // Columns from a join or an expression are not the table's and keep what they hold in
        // memory.
        for (std::size_t c = 0; c < row.values.size(); ++c) {
            if (d.baseColumn[c])
                row.values[c] = written.readBack[c];
        }
        row.status = RowStatus::Unchanged;
        row.edit.reset();
    }
}

namespace {

// Gives "a" = ? AND "b" = ? for the keys a and b; the parameters must follow in the same order. An
// equals sign never matches NULL in SQL, which is why the update and delete refuse a null key
// beforehand.
QString keyCondition(const QStringList& keyNames)
{
    QStringList parts;
    for (const QString& k : keyNames)
        parts << quoted(k) + QStringLiteral(" = ?");
    return parts.join(QStringLiteral(" AND "));
}

} // namespace

// Writes one row at once and settles it. The journal copy is taken after the write, so a write
// that throws leaves the row pending, and a later rollback brings back the unsaved edit.
void Recordset::writeRow(int id)
{
    Row& row = m_data->rows[std::size_t(id)];
    switch (row.status) {
    case RowStatus::New: {
        Written written = writeInsert(id);
        m_data->journal(id);
        for (std::size_t c = 0; c < row.values.size(); ++c) {
            if (m_data->baseColumn[c])
                row.values[c] = written.readBack[c];
        }
        break;
    }
    case RowStatus::Modified: {
        // No column of the table really changed, so there is nothing to read back; the row is only
        // marked Unchanged.
        if (!writeUpdate(id)) {
            m_data->journal(id);
            break;
        }
        // Read the stored row back by its key as written: what the table's triggers wrote.
        QStringList select;
        std::vector<std::size_t> which;
        for (std::size_t c = 0; c < row.values.size(); ++c) {
            if (m_data->baseColumn[c]) {
                select << quoted(m_data->columns.name(int(c)));
                which.push_back(c);
            }
        }
        QStringList keyNames;
        Params keys;
        // The key now in the row, not the original one: after a key changed from 5 to 7, the
        // stored row is found under 7.
        for (int k : m_data->keyIndex) {
            keyNames << m_data->columns.name(k);
            keys << row.values[std::size_t(k)];
        }
        const ResultSet back = m_data->conn->select(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                                        .arg(select.join(QLatin1Char(',')), quoted(m_data->target.table),
                                                             keyCondition(keyNames)),
                                                    keys);
        m_data->journal(id);
        // If the key no longer finds exactly one row (a trigger changed it, say), the values in
        // memory are kept.
        if (back.rows.size() == 1)
            for (std::size_t i = 0; i < which.size(); ++i)
                row.values[which[i]] = back.rows[0][i];
        break;
    }
    default:
        return;
    }
    row.status = RowStatus::Unchanged;
    row.edit.reset();
}

// Inserts the row and returns what the table stored, leaving the row itself to the caller.
Recordset::Written Recordset::writeInsert(int id)
{
    Data& d = *m_data;
    const Row& row = d.rows[std::size_t(id)];
    QStringList names;
    QStringList marks;
    Params params;
    for (std::size_t c = 0; c < row.values.size(); ++c) {
        if (d.baseColumn[c] && row.edit && row.edit->assigned[c]) {
            names << quoted(d.columns.name(int(c)));
            marks << QStringLiteral("?");
            params << row.values[c];
        }
    }
    const QString table = quoted(d.target.table);
    // With no column assigned there is no valid column list to write, so SQLite's own form for an
    // all-defaults row is used.
    if (names.isEmpty())
        d.conn->execute(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table));
    else
        d.conn->execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                        params);
    Written written;
    // Taken straight after the insert, before another one on the connection can replace it. The
    // row is read back by rowid, so the target table must have one.
    written.rowid = d.conn->lastInsertId();
    written.readBack.assign(row.values.size(), QVariant());

    // Read the stored row back: the key the database gave it and the columns' defaults.
    QStringList select;
    std::vector<std::size_t> which;
    for (std::size_t c = 0; c < row.values.size(); ++c) {
        if (d.baseColumn[c]) {
            select << quoted(d.columns.name(int(c)));
            which.push_back(c);
        }
    }
    const ResultSet back = d.conn->select(
        QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(select.join(QLatin1Char(',')), table),
        {written.rowid});
    if (back.rows.size() != 1)
        throw Error(QStringLiteral("The row added to %1 cannot be read back").arg(d.target.table));
    for (std::size_t i = 0; i < which.size(); ++i)
        written.readBack[which[i]] = back.rows[0][i];
    return written;
}

// Writes the columns whose value differs from the stored one and returns false when there are
// none. A value changed from 5 to 6 and back to 5 is assigned but not written.
bool Recordset::writeUpdate(int id)
{
    Data& d = *m_data;
    const Row& row = d.rows[std::size_t(id)];
    if (!row.edit)
        return false;
    QStringList sets;
    Params params;
    for (std::size_t c = 0; c < row.values.size(); ++c) {
        if (d.baseColumn[c] && row.edit->assigned[c] && !sameStoredValue(row.values[c], row.edit->original[c])) {
            sets << quoted(d.columns.name(int(c))) + QStringLiteral(" = ?");
            params << row.values[c];
        }
    }
    if (sets.isEmpty())
        return false;
    QStringList keyNames;
    for (int k : d.keyIndex) {
        // The key as it was read, since the stored row still has it even where the key itself is
        // being changed.
        const QVariant& key = row.edit->original[std::size_t(k)];
        if (value::isNull(key))
            throw Error(QStringLiteral("A row of %1 without a key cannot be updated").arg(d.target.table));
        keyNames << d.columns.name(k);
        params << key;
    }
    const int changed = d.conn->execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                            .arg(quoted(d.target.table), sets.join(QLatin1Char(',')),
                                                 keyCondition(keyNames)),
                                        params);
    // Unlike a delete, an update that finds no row is an error: the user's changes would otherwise
    // be lost unnoticed.
    if (changed == 0)
        throw Error(QStringLiteral("The row to update is no longer in %1").arg(d.target.table));
    return true;
}

void Recordset::writeDelete(int id)
{
    Data& d = *m_data;
    const Row& row = d.rows[std::size_t(id)];
    // An edited row may hold a changed key that was never written, so the original one is used.
    const std::vector<QVariant>& values = row.edit ? row.edit->original : row.values;
    QStringList keyNames;
    Params params;
    for (int k : d.keyIndex) {
        const QVariant& key = values[std::size_t(k)];
        if (value::isNull(key))
            throw Error(QStringLiteral("A row of %1 without a key cannot be deleted").arg(d.target.table));
        keyNames << d.columns.name(k);
        params << key;
    }
    // A row already gone (removed by a cascade, say) is not an error: the wish is fulfilled.
    d.conn->execute(QStringLiteral("DELETE FROM %1 WHERE %2").arg(quoted(d.target.table), keyCondition(keyNames)),
                    params);
}

} // namespace db

#pragma once
// A long statement's rows (a report's lines, a pick list's documents) read a page at a time,
// as its grid shows them, wherever the grid goes: the rows are counted first, and a page is
// found by the sort keys of a page next to it (keyset paging, forwards or backwards) with a
// LIMIT, the last page by the order reversed, any other by the keys that start each page (read
// once, keys only). No statement stays open
// between pages, so a write from another window neither waits for the grid nor breaks it; a
// report window reads over its grid's read snapshot (ReportGrid::takeSnapshot), so that every
// page is of the book at its Display. A statement of few rows is read whole at once instead.
// Workbooks read the same statement whole; printouts read it a step at a time.

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowPages.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace db {

// One column of the statement's order, named as the statement's result column.
struct PageKey {
    QString column;
    bool descending = false;
};

// A statement's rows (a report's lines): `sql` a SELECT without ORDER BY, every value bound;
// `keys` its order, of which the last tells every row apart (a serial or key), so that a page
// starts exactly where the one before it ended. Comparisons follow SQLite's ORDER BY: nulls sort first.
struct PagedQuery {
    QString sql;
    Params params;
    std::vector<PageKey> keys;
    // A statement of one row, one value: the number of lines, where something cheaper than
    // counting them (kept totals) knows it; empty: the lines are counted.
    QString countSql{};
    Params countParams{};
    // The number of lines where the caller has read it already (with their totals); -1: counted
    // by countSql, or over the lines.
    int count = -1;
};

// The whole statement in its order (its values those of `query`), for a printout or a workbook.
QString wholeSql(const PagedQuery& query);

// The sums of `columns` (amounts in ten-thousandths) over every line of `query`, by SQL (its
// values those of `query`): one row, one column each (0 when there is no line).
QString linesTotalsSql(const PagedQuery& query, const QStringList& columns);

// Called on each row as it is read, in the statement's order (a ledger's running balance goes
// from one row to the next); it may change the row's values.
using PageRowHook = std::function<void(const Columns& columns, std::vector<QVariant>& row)>;

// Where a row hook starts on a page read out of turn: `sums` are SQL expressions over the
// statement's columns; `start` is given their sums over every line before the page's first
// (0 each on the first page) before the hook sees that page.
struct PageHookStart {
    QStringList sums;
    std::function<void(const std::vector<QVariant>& sumsBefore)> start;
    // The integer sums of `sums` over every line, where known without reading them (kept
    // totals); then a page in the later half starts from these less the lines from it on, so
    // that the last page reads itself only. Empty: the lines before are summed.
    std::vector<qint64> whole{};
};

// Reads `query` by pages of `pageRows` lines over `conn`.
class PageReader : public RowPages {
public:
    PageReader(Connection& conn, PagedQuery query, PageRowHook hook = {}, PageHookStart hookStart = {});

    // Counts the lines and reads the first `pageRows` of them, or every line when `pageRows` is
    // below 1 or there are no more than `wholeUpTo` lines (the count decides, before anything
    // else is read; they are then one page); the first page as a read-only recordset that
    // stands for the whole statement when run again. The first page asked for (page 0) is the
    // one read here, not read again. Throws Error when the statement fails.
    Recordset first(int pageRows, int wholeUpTo = 0);

    int count() const override { return m_count; }
    int pageRows() const override { return m_pageRows; }
    const Columns& columns() const override { return m_columns; }
    std::vector<std::vector<QVariant>> page(int page) override;

    // Whether first() read every line: they are one page.
    bool readWhole() const { return m_count <= m_pageRows; }
    // Every line in order (a printout, a workbook), the hook run from the first.
    std::vector<std::vector<QVariant>> all();
    // A read-only recordset of `rows` of this statement (a page, or every line); run again it
    // reads the whole statement.
    Recordset recordset(std::vector<std::vector<QVariant>> rows) const;

private:
    using Keys = std::vector<QVariant>;
    // The keys of the first and last line of each page read: a neighbour's edge is where the
    // next read starts.
    struct Edges {
        Keys first;
        Keys last;
    };

    ResultSet select(const Keys* from, bool backwards, bool inclusive, int limit);
    Keys keysOf(const std::vector<QVariant>& row) const;
    void runHook(int page, std::vector<std::vector<QVariant>>& rows);
    void readStarts();

    Connection& m_conn;
    PagedQuery m_query;
    PageRowHook m_hook;
    PageHookStart m_hookStart;
    Columns m_columns;
    std::vector<int> m_keyIndex;
    int m_pageRows = 0;
    int m_count = 0;
    std::map<int, Edges> m_edges;
    // The keys of the first line of every page, read once for the first jump that needs them.
    std::vector<Keys> m_starts;
    // The first page as first() read it, handed out once.
    std::optional<std::vector<std::vector<QVariant>>> m_firstPage;
    // The page after which the hook stands (it goes on from there); -1 none.
    int m_hookAfter = -1;
};

} // namespace db

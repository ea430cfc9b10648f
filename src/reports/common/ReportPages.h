#pragma once
// A long report's lines read a page at a time, as its grid shows them: each page is the next
// rows after the last one read, found by their sort keys (keyset paging) with a LIMIT, so no
// statement stays open between pages and a write from another window neither waits for the
// grid nor breaks it. Printouts and workbooks read the same statement whole.

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "reports/common/ReportRules.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace reports {

// One column of a report's order, named as the statement's result column.
struct PageKey {
    QString column;
    bool descending = false;
};

// A report's lines: `sql` a SELECT without ORDER BY, every value bound; `keys` its order, of
// which the last tells every row apart (a serial or key), so that a page starts exactly where
// the one before it ended. Comparisons follow SQLite's ORDER BY: nulls sort first.
struct PagedQuery {
    QString sql;
    db::Params params;
    std::vector<PageKey> keys;
};

// The whole statement in its order, for a printout or a workbook.
ReportQuery wholeQuery(const PagedQuery& query);

// The sums of `columns` (amounts in ten-thousandths) over every line of `query`, by SQL: one
// row, one column each (0 when there is no line).
ReportQuery linesTotalsQuery(const PagedQuery& query, const QStringList& columns);

// Called on each row as it is read, in the report's order (a ledger's running balance goes
// from one row to the next, across pages alike); it may change the row's values.
using PageRowHook = std::function<void(const db::Columns& columns, std::vector<QVariant>& row)>;

// Reads `query` page after page over `conn`, each page starting after the last row read.
class PageReader : public db::MoreRows {
public:
    PageReader(db::Connection& conn, PagedQuery query, PageRowHook hook = {});

    // The first `limit` rows (all when below 1) as a read-only recordset; the reader goes on
    // after them. Throws db::Error when the statement fails.
    db::Recordset first(int limit);

    bool atEnd() const override { return m_atEnd; }
    std::vector<std::vector<QVariant>> next(int limit) override;

private:
    db::ResultSet page(int limit);

    db::Connection& m_conn;
    PagedQuery m_query;
    PageRowHook m_hook;
    db::Columns m_columns;
    std::vector<int> m_keyIndex;
    std::vector<QVariant> m_last; // the keys of the last row read; empty before the first page
    bool m_atEnd = false;
};

} // namespace reports

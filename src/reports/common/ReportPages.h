#pragma once
// A long report's lines read a page at a time, as its grid shows them (db::PageReader, which
// pick lists read by too): the report kit's statements over it.

#include "platform/db/PageReader.h"
#include "reports/common/ReportRules.h"

namespace reports {

using db::PageHookStart;
using db::PageKey;
using db::PagedQuery;
using db::PageReader;
using db::PageRowHook;

// The whole statement in its order, for a printout or a workbook.
inline ReportQuery wholeQuery(const PagedQuery& query)
{
    return {db::wholeSql(query), query.params};
}

// The sums of `columns` (amounts in ten-thousandths) over every line of `query`, by SQL: one
// row, one column each (0 when there is no line).
inline ReportQuery linesTotalsQuery(const PagedQuery& query, const QStringList& columns)
{
    return {db::linesTotalsSql(query, columns), query.params};
}

} // namespace reports

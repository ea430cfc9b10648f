/*
 * Changes the caller's recordset in place and reports which of three outcomes applied.
 */
#include "accounts/SearchBoxFilter.h"

namespace accounts {

SearchBoxOutcome searchBoxFilter(db::Recordset& source, const QStringList& searchColumns,
                                 const QString& text)
{
    // Openness is tested first, so a closed source is never counted.
    if (!source.isOpen() || source.count() == 0)
        return SearchBoxOutcome::Unchanged;
    if (!text.isEmpty()) {
        source.setFilterContains(searchColumns, text);
        return SearchBoxOutcome::Filtered;
    }
    source.requery();
    return SearchBoxOutcome::Reloaded;
}

} // namespace accounts

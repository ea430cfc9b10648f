#pragma once
// The search box over a list: on every key release the list narrows to the rows where any
// of its search columns contains the box's text (literally, without regard to case); an
// emptied box reloads the full list. A list that shows no row is left alone, so a search
// that matched nothing stays empty until the form's own reload.

#include "platform/db/Recordset.h"

#include <QString>
#include <QStringList>

namespace accounts {

enum class SearchBoxOutcome {
    Unchanged, // the list showed no row: nothing was done
    Filtered,  // the list now shows the matching rows, the first of them current
    Reloaded,  // the box was empty: the source was read again; the caller empties the box
};

SearchBoxOutcome searchBoxFilter(db::Recordset& source, const QStringList& searchColumns,
                                 const QString& text);

} // namespace accounts

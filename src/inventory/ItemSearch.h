#pragma once
// The two read-only item lists: the item master's finder (every item but services, inactive
// ones included) and the dashboard's item search with each item's stock balance.

#include "db/DocumentKinds.h"
#include "platform/db/Recordset.h"

#include <QString>
#include <QStringList>

namespace inventory {

// The finder's rows: ItemCode, ItemName, CatID, CatName, SubCatID, SubCatName, BrandName,
// by item code.
QString finderQuery();
db::Recordset openFinderList(db::Connection& conn);
// The columns the finder's search box looks in.
QStringList finderSearchColumns();

// A search text as a LIKE pattern that finds it anywhere, taken literally: % _ and the
// escape character itself are escaped with "\" (the query says ESCAPE '\').
QString containsPattern(const QString& text);

// The search's rows: ItemCode, ItemName, SellingPrice, SumOfBal (the stock balance of year
// `fyId`, empty for an item without counted lines), Unit, SubCatName, CatName, BrandName, by
// item code; the items whose code, name, category, sub-category or brand name contain `text`
// without regard to case. Services and inactive items are included.
db::Recordset openItemSearch(db::Connection& conn, const QString& text, int fyId, const appdb::CountedKinds& invMove);

} // namespace inventory

#pragma once
// Active stock items whose stock balance of the year has fallen to or below their re-order
// level. An item without any counted stock line in the year has no balance and is not listed.

#include "db/DocumentKinds.h"
#include "platform/db/Recordset.h"
#include "platform/db/Shape.h"

#include <QString>

namespace db {
class Connection;
}

namespace inventory {

enum class ReorderList {
    AllItems,       // "Show All Items"
    NonZeroReorder, // only items whose re-order level is above 0
};

// The list's rows by item code: ItemCode, TBal, ReorderLevel, Unit, ItemName. `invMove` is
// the login state's stock-movement filter.
db::Recordset openBelowReorder(db::Connection& conn, ReorderList which, int fyId, const appdb::CountedKinds& invMove);

// The printed list: every category but services by code, each with the chapter "level3" of
// its listed items (the columns above and CatID).
db::ShapeQuery belowReorderShapeQuery(ReorderList which, int fyId, const appdb::CountedKinds& invMove);

} // namespace inventory

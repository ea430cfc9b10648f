#pragma once
// The queries behind the printed chart of accounts and the account finder.

#include "platform/db/Recordset.h"
#include "platform/db/Shape.h"

#include <QString>

namespace accounts {

// The printed chart's hierarchical data: main types (`AccLevel1`), each with its sub types in
// chapter "level2" (related on TypeID, by Level2ID), each with its accounts in chapter
// "level3" (related on Level2ID, by AccCode). Index 0: every main type; 1: main type `typeId`
// with all its sub types; 2: main type `typeId` with only sub type `level2Id`.
// Throws std::invalid_argument for any other index.
db::ShapeQuery chartShapeQuery(int chartIndex, qint64 typeId, qint64 level2Id);

// Which accounts the finder lists, by the main window's CAType: 110, 120 and 210 the accounts
// of that main type; anything else every account. Returns the main type, or 0 for all.
qint64 finderMainType(int caType);

// The finder's list, read-only, by account code: AccCode, AccL3 (code, two blanks, name),
// TypeID, AccL1 (type code, two blanks, type name), Level2ID, AccL2 (sub type code, two
// blanks, its name). Accounts whose sub type or main type row is missing are left out.
db::Recordset openFinderList(db::Connection& conn, int caType);

} // namespace accounts

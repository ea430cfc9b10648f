#pragma once
// The two small lists items and stock lines refer to: stock locations and brands. Both are
// edited row by row through an editable recordset over their table; neither is ever deleted.

#include "platform/db/Recordset.h"

#include <QString>

namespace db {
class Connection;
}

namespace inventory {

// Every location by name: LocationID, LocationName, Description, Version; written at once.
db::Recordset openLocations(db::Connection& conn);
// Every brand but the fixed brand 1 ("None") by name: BrandID, BrandName, Version; written at once.
db::Recordset openBrands(db::Connection& conn);

// The number a new location gets: one above the highest, 1 for the first. Locations are never
// deleted, so this is the count of locations with the new one, without ever repeating a
// number should a row be removed outside the program.
qint64 nextLocationId(db::Connection& conn);

namespace messages {
inline const QString GiveLocationName = QStringLiteral("Give location name to save.");
inline const QString GiveBrandName = QStringLiteral("Give brand name to save.");
inline const QString NoBrandTitle = QStringLiteral("No Brand");
inline const QString NoBrandToPrint = QStringLiteral("There is no brand to print a price list of.");
} // namespace messages

} // namespace inventory

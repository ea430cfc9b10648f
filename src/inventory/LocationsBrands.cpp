/*
 * Opens the location and brand lists as recordsets that write back to one table each, keyed by its
 * identifier, and works out the number for a new location.
 */
#include "inventory/LocationsBrands.h"

#include "inventory/Catalogue.h"
#include "platform/db/Connection.h"
#include "platform/db/Value.h"

namespace inventory {

db::Recordset openLocations(db::Connection& conn)
{
    return db::Recordset::open(conn,
                               QStringLiteral("SELECT LocationID, LocationName, Description, Version FROM StockLocation "
                                              "ORDER BY LocationName"),
                               {}, db::EditTarget{QStringLiteral("StockLocation"), {QStringLiteral("LocationID")}});
}

db::Recordset openBrands(db::Connection& conn)
{
    return db::Recordset::open(conn,
                               QStringLiteral("SELECT BrandID, BrandName, Version FROM Brands WHERE BrandID > ? "
                                              "ORDER BY BrandName"),
                               {NoBrand}, db::EditTarget{QStringLiteral("Brands"), {QStringLiteral("BrandID")}});
}

qint64 nextLocationId(db::Connection& conn)
{
    // MAX over an empty table is null, which IFNULL turns into 0, so the first location gets 1;
    // with 3 and 7 stored the result is 8.
    return db::value::toInteger(conn.scalar(QStringLiteral("SELECT IFNULL(MAX(LocationID), 0) FROM StockLocation")))
        + 1;
}

} // namespace inventory

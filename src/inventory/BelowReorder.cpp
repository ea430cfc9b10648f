/*
 * Builds the re-order list from one query text, either opened flat or hung as chapters under the
 * categories, with the year bound as its parameter in both.
 */
#include "inventory/BelowReorder.h"

#include "inventory/Catalogue.h"
#include "shell/StockBalance.h"

namespace inventory {

namespace {

QString listQuery(ReorderList which, const appdb::CountedKinds& invMove, bool withCategory)
{
    return shell::belowReorderQuery(invMove, which == ReorderList::NonZeroReorder, withCategory)
        + QStringLiteral(" ORDER BY StockLevel3.ItemCode");
}

} // namespace

db::Recordset openBelowReorder(db::Connection& conn, ReorderList which, int fyId, const appdb::CountedKinds& invMove)
{
    return db::Recordset::open(conn, listQuery(which, invMove, false), {fyId});
}

db::ShapeQuery belowReorderShapeQuery(ReorderList which, int fyId, const appdb::CountedKinds& invMove)
{
    const QString service = QString::fromLatin1(ServiceCategory);
    db::ShapeQuery categories(QStringLiteral("SELECT * FROM StockLevel1 WHERE CatID <> ? ORDER BY CatID"), {service});
    const db::ShapeQuery items(listQuery(which, invMove, true), {fyId});
    // The link needs CatID on both sides, so the items are queried with their category here. The
    // categories are not filtered by it: one with no listed items keeps its row.
    categories.append(QStringLiteral("level3"), items, {{QStringLiteral("CatID"), QStringLiteral("CatID")}});
    return categories;
}

} // namespace inventory

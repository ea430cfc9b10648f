#include "inventory/BelowReorder.h"

#include "inventory/Catalogue.h"
#include "inventory/StockBalance.h"

namespace inventory {

namespace {

// An inner join with the year's balances: an item without counted lines has no balance,
// which compares as neither below nor above its level, so it drops out.
QString listQuery(ReorderList which, const QString& invMove, bool withCategory)
{
    QString sql = QStringLiteral("SELECT StockLevel3.ItemCode, q.Bal AS TBal, StockLevel3.ReorderLevel, "
                                 "StockLevel3.Unit, StockLevel3.ItemName");
    if (withCategory)
        sql += QStringLiteral(", StockLevel3.CatID");
    sql += QStringLiteral(" FROM StockLevel3 INNER JOIN (") + stockBalanceQuery(invMove)
        + QStringLiteral(") AS q ON q.ItemCode = StockLevel3.ItemCode "
                         "WHERE StockLevel3.CatID <> ? AND StockLevel3.Status = 0 "
                         "AND q.Bal <= StockLevel3.ReorderLevel");
    if (which == ReorderList::NonZeroReorder)
        sql += QStringLiteral(" AND StockLevel3.ReorderLevel > 0");
    sql += QStringLiteral(" ORDER BY StockLevel3.ItemCode");
    return sql;
}

} // namespace

db::Recordset openBelowReorder(db::Connection& conn, ReorderList which, int fyId, const QString& invMove)
{
    return db::Recordset::open(conn, listQuery(which, invMove, false), {fyId, QString::fromLatin1(ServiceCategory)});
}

db::ShapeQuery belowReorderShapeQuery(ReorderList which, int fyId, const QString& invMove)
{
    const QString service = QString::fromLatin1(ServiceCategory);
    db::ShapeQuery categories(QStringLiteral("SELECT * FROM StockLevel1 WHERE CatID <> ? ORDER BY CatID"), {service});
    const db::ShapeQuery items(listQuery(which, invMove, true), {fyId, service});
    categories.append(QStringLiteral("level3"), items, {{QStringLiteral("CatID"), QStringLiteral("CatID")}});
    return categories;
}

} // namespace inventory

#include "db/ReadAhead.h"

namespace appdb {

void readAheadStockLine(db::Connection& conn, const StockLinePlace& place, const QString& itemCode)
{
    // One statement: each subquery seeks where the save's insert or update lands, the end of
    // the item's run of equal keys (a new line's FlowId is the largest), and the kept rows
    // the triggers add to (ItemTotals, ItemParts, ItemToMonth through the year's later
    // months, the running quantities of each stock-movement filter of the year).
    static const QString sql = QStringLiteral(
        "SELECT (SELECT FlowId FROM StockFlow INDEXED BY StockFlow_ItemCode WHERE ItemCode = ?1 AND LocationID = ?2 "
        "ORDER BY FlowId DESC LIMIT 1), "
        "(SELECT FlowId FROM StockFlow INDEXED BY StockFlow_ItemDate WHERE ItemCode = ?1 AND LineDate IS ?3 "
        "ORDER BY FlowId DESC LIMIT 1), "
        "(SELECT FlowId FROM StockFlow INDEXED BY StockFlow_ItemNewest WHERE ItemCode = ?1 AND LineKind = ?4 "
        "AND LineYear = ?5 AND LineDate IS ?3 ORDER BY FlowId DESC LIMIT 1), "
        "(SELECT FlowId FROM StockFlow INDEXED BY StockFlow_ItemParty WHERE ItemCode = ?1 AND LineParty IS ?6 "
        "AND LineKind = ?4 AND LineYear = ?5 AND LineDate IS ?3 ORDER BY FlowId DESC LIMIT 1), "
        "(SELECT Lines FROM ItemTotals WHERE fyid = ?5 AND ItemCode = ?1 AND LocationID = ?2 "
        "AND Month = IFNULL(substr(?3, 1, 7), '~') AND TranType = ?4), "
        "(SELECT Lines FROM ItemParts WHERE fyid = ?5 AND ItemCode = ?1 AND TranType = ?4 AND Part = "
        "IFNULL(substr(?3, 1, 8) || CASE WHEN substr(?3, 9, 2) < '09' THEN '01' WHEN substr(?3, 9, 2) < '17' "
        "THEN '09' WHEN substr(?3, 9, 2) < '25' THEN '17' ELSE '25' END, '~')), "
        "(SELECT COUNT(t.Lines) FROM YearMonths y JOIN ItemToMonth t ON t.fyid = y.fyid AND t.Month = y.Month "
        "AND t.ItemCode = ?1 AND t.TranType = ?4 WHERE y.fyid = ?5 AND y.Month >= IFNULL(substr(?3, 1, 7), '~')), "
        "(SELECT COUNT(*) FROM ItemStale WHERE fyid = ?5 AND ItemCode = ?1), "
        "(SELECT COUNT(r.Running) + COUNT(s.ItemCode) + COUNT(m.Most) FROM ItemRunningFilter k "
        "LEFT JOIN ItemRunning r ON r.SetId = k.SetId AND r.ItemCode = ?1 "
        "LEFT JOIN ItemFilterStale s ON s.SetId = k.SetId AND s.ItemCode = ?1 "
        "LEFT JOIN ItemRunningMonth m ON m.SetId = k.SetId AND m.ItemCode = ?1 AND m.Month = substr(?3, 1, 7) "
        "WHERE k.fyid = ?5)");
    conn.select(sql, {itemCode, place.location, place.date.isValid() ? QVariant(place.date) : QVariant(),
                      place.tranType, place.fyid, place.party});
}

} // namespace appdb

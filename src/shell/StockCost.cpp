#include "shell/StockCost.h"

#include "db/DocumentKinds.h"
#include "platform/db/Connection.h"
#include "platform/db/Value.h"
#include "shell/StockBalance.h"

#include <QStringList>

#include <algorithm>

namespace shell {

namespace {

// Per item that received goods from outside as of `when`: ItemCode, Quantity (units) and
// ItemValues (ten-thousandths), from the kept totals.
// " <joiner> <column> = ?" with the code bound, for one item only; empty for every item.
QString oneItem(const char* joiner, const char* column, const QStringList& itemCodes, appdb::TotalsPart& part)
{
    if (itemCodes.isEmpty())
        return {};
    QStringList marks;
    for (const QString& code : itemCodes) {
        part.params << code;
        marks << QStringLiteral("?");
    }
    return QStringLiteral(" %1 %2 IN (%3)").arg(QLatin1String(joiner), QLatin1String(column), marks.join(u','));
}

// Whether the rows "Totals" of an item hold a receipt: received lines of a kind other than the
// year's opening entry, or opening lines that together bring a quantity or a value. Opening
// lines of no stock at no value (an item sold out, carried into the next year as 0 cartons at
// 0.00) receive nothing, so that the cost before the item's first receipt stays the cost as
// entered. Sums only: the lines of a part month come as signed rows of their own.
QString holdsReceipt()
{
    const QString opening = appdb::kindList(appdb::kindsOf(appdb::KindSide::None, {appdb::KindRole::Opening}));
    return QStringLiteral("SUM(CASE WHEN Totals.TranType IN (%1) THEN 0 ELSE Totals.LinesIn END) <> 0 "
                          "OR SUM(CASE WHEN Totals.TranType IN (%1) THEN Totals.QtyIn ELSE 0 END) <> 0 "
                          "OR SUM(CASE WHEN Totals.TranType IN (%1) THEN Totals.ValueIn ELSE 0 END) <> 0")
        .arg(opening);
}

appdb::TotalsPart receipts(const CostDate& when, const QStringList& itemCode)
{
    appdb::TotalsPart part = when.before ? appdb::itemTotalsBefore(when.fyId, when.date)
                                         : appdb::itemTotalsThrough(when.fyId, when.date);
    const QString item = oneItem("AND", "Totals.ItemCode", itemCode, part);
    part.sql = QStringLiteral("SELECT Totals.ItemCode AS ItemCode, %5 AS Quantity, "
                              "SUM(Totals.ValueIn) AS ItemValues FROM (%1) AS Totals "
                              "WHERE Totals.TranType IN (%2)%3%4 "
                              "GROUP BY Totals.ItemCode HAVING %6")
                   .arg(part.sql, appdb::kindList(costKinds()), when.invMove.sql(QStringLiteral("Totals")), item,
                        appdb::keptCartons(QStringLiteral("SUM(Totals.QtyIn)"), QStringLiteral("Totals.ItemCode")),
                        holdsReceipt());
    return part;
}

// The averaged cost of a row of receipts "c": REAL, not rounded.
const char* const AveragedCost =
    "CASE WHEN c.Quantity > 0 THEN CAST(IFNULL(c.ItemValues, 0) AS REAL) / 10000.0 / c.Quantity ELSE 0 END";

// The items valued at the weighted average, on StockLevel3 "i".
const char* const Averaged = "i.CatID <> 'Service' AND i.ValuationType <> 0";

// The cost of an item on "i" without receipts up to the date: for an averaged item the cost
// as entered (valuationcost1), which no refresh writes, so that no later document moves it;
// for any other item its cost (ValuationCost2), which is only ever entered.
QString costWithoutReceipts()
{
    return QStringLiteral("CASE WHEN %1 THEN i.valuationcost1 ELSE i.ValuationCost2 END").arg(QLatin1String(Averaged));
}

} // namespace

std::vector<int> costKinds()
{
    using R = appdb::KindRole;
    std::vector<int> kinds = appdb::kindsOf(appdb::KindSide::None, {R::Opening, R::Production, R::StockIn});
    for (int kind : appdb::kindsOf(appdb::KindSide::Purchase, {R::TaxInvoice, R::Invoice}))
        kinds.push_back(kind);
    std::sort(kinds.begin(), kinds.end());
    return kinds;
}

appdb::TotalsPart itemCostQuery(const CostDate& when, const QString& itemCode)
{
    return itemCostsQuery(when, itemCode.isEmpty() ? QStringList() : QStringList{itemCode});
}

appdb::TotalsPart itemCostsQuery(const CostDate& when, const QStringList& itemCode)
{
    appdb::TotalsPart part = receipts(when, itemCode);
    const QString item = oneItem("WHERE", "i.ItemCode", itemCode, part);
    part.sql = QStringLiteral("SELECT i.ItemCode AS ItemCode, CASE WHEN %2 AND c.ItemCode IS NOT NULL THEN %3 "
                              "ELSE %5 END AS Cost "
                              "FROM StockLevel3 i LEFT JOIN (%1) AS c ON c.ItemCode = i.ItemCode%4")
                   .arg(part.sql, QLatin1String(Averaged), QLatin1String(AveragedCost), item, costWithoutReceipts());
    return part;
}

std::optional<double> itemCost(db::Connection& conn, const QString& itemCode, const CostDate& when)
{
    const appdb::TotalsPart q = itemCostQuery(when, itemCode);
    const db::ResultSet rs = conn.select(q.sql, q.params);
    if (rs.rows.empty())
        return std::nullopt;
    return db::value::toReal(rs.rows.front().at(1));
}

std::map<QString, double> itemCosts(db::Connection& conn, const QStringList& itemCodes, const CostDate& when)
{
    std::map<QString, double> costs;
    if (itemCodes.isEmpty())
        return costs;
    const appdb::TotalsPart q = itemCostsQuery(when, itemCodes);
    for (const auto& row : conn.select(q.sql, q.params).rows)
        costs[db::value::toText(row.at(0)).toUpper()] = db::value::toReal(row.at(1));
    return costs;
}

int refreshWeightedCosts(db::Connection& conn, int fyId, const QDate& fyEnd, const appdb::CountedKinds& invMove)
{
    const appdb::TotalsPart c = receipts({fyId, fyEnd, false, invMove}, {});
    db::Transaction tx(conn);
    const int written = conn.execute(
        QStringLiteral("UPDATE StockLevel3 AS i SET ValuationCost2 = %2 FROM (%1) AS c "
                       "WHERE c.ItemCode = i.ItemCode AND %3")
            .arg(c.sql, QLatin1String(AveragedCost), QLatin1String(Averaged)),
        c.params);
    tx.commit();
    return written;
}

text::Money stockValue(double quantity, double cost)
{
    return text::Money::fromDouble(quantity * cost, text::Rounding::HalfAwayFromZero, 2);
}

std::vector<ItemStockValue> itemStockValues(db::Connection& conn, const CostDate& when)
{
    appdb::TotalsPart part = when.before ? appdb::itemTotalsBefore(when.fyId, when.date)
                                         : appdb::itemTotalsThrough(when.fyId, when.date);
    const appdb::TotalsPart cost = itemCostQuery(when);
    part.params += cost.params;
    // Quantities summed in SQL per item; each item's value is rounded to the cent here, by the
    // one rounding every stock value takes, which a sum in SQL could not name.
    const db::ResultSet rs = conn.select(
        QStringLiteral("SELECT i.ItemCode, g.Bal / %5, k.Cost FROM (SELECT Totals.ItemCode AS ItemCode, "
                       "SUM(Totals.QtyIn - Totals.QtyOut) AS Bal FROM (%1) AS Totals WHERE 1 = 1%2 "
                       "GROUP BY Totals.ItemCode) AS g INNER JOIN StockLevel3 i ON i.ItemCode = g.ItemCode "
                       "INNER JOIN (%3) AS k ON k.ItemCode = g.ItemCode "
                       "WHERE i.CatID <> 'Service' AND %4 ORDER BY i.ItemCode")
            .arg(part.sql, when.invMove.sql(QStringLiteral("Totals")), cost.sql,
                 holdsStock(QStringLiteral("g.Bal / %1").arg(appdb::keptPiecesPerCarton(QStringLiteral("i")))),
                 appdb::keptPiecesPerCarton(QStringLiteral("i"))),
        part.params);
    std::vector<ItemStockValue> out;
    out.reserve(rs.rows.size());
    for (const auto& r : rs.rows) {
        ItemStockValue v{db::value::toText(r[0]), db::value::toReal(r[1]), db::value::toReal(r[2]), {}};
        v.value = stockValue(v.quantity, v.cost);
        out.push_back(std::move(v));
    }
    return out;
}

text::Money closingStockValue(db::Connection& conn, const CostDate& when)
{
    text::Money total;
    for (const ItemStockValue& v : itemStockValues(conn, when))
        total += v.value;
    return total;
}

} // namespace shell

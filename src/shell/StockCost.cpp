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

QString openingKinds()
{
    return appdb::kindList(appdb::kindsOf(appdb::KindSide::None, {appdb::KindRole::Opening}));
}

// Whether an item's receipts hold one, from their sums: received lines of a kind other than
// the year's opening entry, or opening lines that together bring a quantity or a value.
// Opening lines of no stock at no value (an item sold out, carried into the next year as 0
// cartons at 0.00) receive nothing, so that the cost before the item's first receipt stays
// the cost as entered.
QString receiptHeld(const QString& otherLines, const QString& openingQuantity, const QString& openingValue)
{
    return QStringLiteral("%1 <> 0 OR %2 <> 0 OR %3 <> 0").arg(otherLines, openingQuantity, openingValue);
}

// The same over the rows "Totals" of an item. Sums only: the lines of a part month come as
// signed rows of their own.
QString holdsReceipt()
{
    return receiptHeld(QStringLiteral("SUM(CASE WHEN Totals.TranType IN (%1) THEN 0 ELSE Totals.LinesIn END)"),
                       QStringLiteral("SUM(CASE WHEN Totals.TranType IN (%1) THEN Totals.QtyIn ELSE 0 END)"),
                       QStringLiteral("SUM(CASE WHEN Totals.TranType IN (%1) THEN Totals.ValueIn ELSE 0 END)"))
        .arg(openingKinds());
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

// The averaged cost of receipts of `quantity` cartons (REAL) worth `values` ten-thousandths:
// REAL, not rounded.
QString averagedCost(const QString& quantity, const QString& values)
{
    return QStringLiteral("CASE WHEN %1 > 0 THEN CAST(IFNULL(%2, 0) AS REAL) / 10000.0 / %1 ELSE 0 END")
        .arg(quantity, values);
}

// The same of a row of receipts "c".
QString averagedCost()
{
    return averagedCost(QStringLiteral("c.Quantity"), QStringLiteral("c.ItemValues"));
}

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
                   .arg(part.sql, QLatin1String(Averaged), averagedCost(), item, costWithoutReceipts());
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
            .arg(c.sql, averagedCost(), QLatin1String(Averaged)),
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
    const appdb::TotalsCut cut = when.before ? appdb::partsCutBefore(when.date) : appdb::partsCutThrough(when.date);
    const QString counted = when.invMove.sql(QStringLiteral("t"));
    // One grouped pass gives each item its balance and what its cost is made of: the sums of
    // the counted kinds (Bal) and, of the cost kinds among them, the receipts (Receipts rows,
    // QtyIn, ValueIn) and whether they hold one (ReceivedLines, OpeningQty, OpeningValue),
    // over the whole months' totals, the cut month's whole parts and, apart, the cut part's
    // lines; each grouped on its own before they meet, so that no sort runs over the months'
    // rows and the lines together. The opening kinds are among the cost kinds.
    const QString sums = QStringLiteral(
        "%5SUM(%1 - %2) AS Bal, COUNT(*) FILTER (WHERE TranType IN (%6)) AS Receipts, "
        "%5SUM(%1) FILTER (WHERE TranType IN (%6)) AS QtyIn, %5SUM(%3) FILTER (WHERE TranType IN (%6)) AS ValueIn, "
        "%5SUM(%4) FILTER (WHERE TranType IN (%6) AND TranType NOT IN (%7)) AS ReceivedLines, "
        "%5SUM(%1) FILTER (WHERE TranType IN (%7)) AS OpeningQty, "
        "%5SUM(%3) FILTER (WHERE TranType IN (%7)) AS OpeningValue");
    const QString cost = appdb::kindList(costKinds());
    const QString monthSums = sums.arg(QStringLiteral("QtyIn"), QStringLiteral("QtyOut"), QStringLiteral("ValueIn"),
                                       QStringLiteral("LinesIn"), QString(), cost, openingKinds());
    appdb::TotalsPart months{
        QStringLiteral("SELECT ItemCode, %1 FROM ItemTotals t WHERE fyid = ? AND %2%3 GROUP BY ItemCode")
            .arg(monthSums, cut.months, counted),
        {when.fyId}};
    months.params += cut.monthParams;
    // Where the year keeps the sums through the cut's last whole month, a row an item and kind
    // instead of every month's at every location.
    if (const QString through = cut.wholeMonthsThrough(); !through.isEmpty())
        months = appdb::keptThroughMonths(
            when.fyId, {through},
            {QStringLiteral("SELECT ItemCode, %1 FROM ItemToMonth t WHERE fyid = ? AND Month = ?%2 GROUP BY ItemCode")
                 .arg(monthSums, counted),
             {when.fyId, through}},
            months);
    db::Params params = months.params;
    QString parts = months.sql;
    if (!cut.parts.isEmpty()) {
        // The cut month's whole parts, over every location.
        params << when.fyId;
        params += cut.partParams;
        parts += QStringLiteral(" UNION ALL SELECT ItemCode, %1 FROM ItemParts t WHERE fyid = ? AND %2%3 GROUP BY ItemCode")
                     .arg(sums.arg(QStringLiteral("QtyIn"), QStringLiteral("QtyOut"), QStringLiteral("ValueIn"),
                                   QStringLiteral("LinesIn"), cut.partSign, cost, openingKinds()),
                          cut.parts.arg(QStringLiteral("Part")), counted);
    }
    if (!cut.lines.isEmpty()) {
        // The cut part's lines grouped by item, kind and quantities first, so that each
        // quantity is brought to the kept millionths once a group, as the totals keep it a line.
        params << when.fyId;
        const QString lines = cut.linesOn(QString(), params);
        const QString perCarton = appdb::keptPieces(QStringLiteral("p"));
        const QString in = QStringLiteral("l.Lines * ") + appdb::keptQuantity(QStringLiteral("l.StockIn"), perCarton);
        const QString out = QStringLiteral("l.Lines * ") + appdb::keptQuantity(QStringLiteral("l.StockOut"), perCarton);
        parts += QStringLiteral(
                     " UNION ALL SELECT l.ItemCode, %1 FROM (SELECT f.ItemCode AS ItemCode, t.TranType AS TranType, "
                     "f.StockIn AS StockIn, f.StockOut AS StockOut, COUNT(*) AS Lines, SUM(f.StockIn IS NOT NULL) AS LinesIn, "
                     "SUM(CASE WHEN f.StockIn IS NULL THEN 0 ELSE f.ItemValue END) AS ValueIn "
                     "FROM Transactions t JOIN StockFlow f ON f.TranNo = t.TranNo WHERE t.fyid = ? AND t.Cancel = 0 AND %2%3 "
                     "GROUP BY f.ItemCode, t.TranType, f.StockIn, f.StockOut) AS l "
                     "LEFT JOIN StockLevel3 p ON p.ItemCode = l.ItemCode GROUP BY l.ItemCode")
                     .arg(sums.arg(in, out, QStringLiteral("l.ValueIn"), QStringLiteral("l.LinesIn"), cut.sign, cost,
                                   openingKinds()),
                          lines, counted);
    }
    const QString pieces = appdb::keptPiecesPerCarton(QStringLiteral("i"));
    const QString quantity = QStringLiteral("(x.Bal / %1)").arg(pieces);
    const QString received = QStringLiteral("(x.QtyIn / %1)").arg(pieces);
    // An averaged item with a receipt costs its receipts' average; any other its cost without
    // receipts (itemCostQuery()'s rule). Quantities summed in SQL per item; each item's value is
    // rounded to the cent here, by the one rounding every stock value takes, which a sum in SQL
    // could not name.
    const db::ResultSet rs = conn.select(
        QStringLiteral("SELECT i.ItemCode, %2, CASE WHEN %3 AND x.Receipts > 0 AND (%4) THEN %5 ELSE %6 END "
                       "FROM (SELECT ItemCode, SUM(Bal) AS Bal, SUM(Receipts) AS Receipts, SUM(QtyIn) AS QtyIn, "
                       "SUM(ValueIn) AS ValueIn, SUM(ReceivedLines) AS ReceivedLines, SUM(OpeningQty) AS OpeningQty, "
                       "SUM(OpeningValue) AS OpeningValue FROM (%1) GROUP BY ItemCode) AS x "
                       "INNER JOIN StockLevel3 i ON i.ItemCode = x.ItemCode WHERE i.CatID <> 'Service' AND %7 "
                       "ORDER BY i.ItemCode")
            .arg(parts, quantity, QLatin1String(Averaged),
                 receiptHeld(QStringLiteral("IFNULL(x.ReceivedLines, 0)"), QStringLiteral("IFNULL(x.OpeningQty, 0)"),
                             QStringLiteral("IFNULL(x.OpeningValue, 0)")),
                 averagedCost(received, QStringLiteral("x.ValueIn")), costWithoutReceipts(), holdsStock(quantity)),
        params);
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

#include "shell/StockCost.h"

#include "db/DocumentKinds.h"
#include "platform/db/Connection.h"
#include "platform/db/Value.h"
#include "shell/StockBalance.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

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

namespace {

// An item's code as SQLite's NOCASE compares it: ASCII letters folded, nothing else.
std::string nocaseKey(QByteArrayView code)
{
    std::string key(code.data(), std::size_t(code.size()));
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return key;
}

// What an item's value is made of, summed over the rows read: the balance of the counted kinds
// and, of the cost kinds among them, the receipts (QtyIn, ValueIn) and whether they hold one
// (ReceivedLines, OpeningQty, OpeningValue). Quantities in kept millionths, values in
// ten-thousandths, as the kept totals hold them.
struct ItemSums {
    qint64 balance = 0;
    qint64 qtyIn = 0;
    qint64 valueIn = 0;
    qint64 receivedLines = 0;
    qint64 openingQty = 0;
    qint64 openingValue = 0;
};

// Adds `b` times `sign` to `a`, refusing what a 64-bit sum cannot hold, as the statement summing
// them in SQL refused it, in a plain sentence.
void addTo(qint64& a, qint64 b, int sign)
{
    if (__builtin_mul_overflow(b, qint64(sign), &b) || __builtin_add_overflow(a, b, &a))
        throw db::Error(QStringLiteral("The stock's quantities or values are too large to add up."));
}

// Sums rows of ItemCode, TranType, QtyIn, QtyOut, ValueIn and LinesIn of the counted kinds into
// `sums`, each with `sign`.
class ItemSumsReader {
public:
    ItemSumsReader(const appdb::CountedKinds& counted) : m_counted(counted), m_cost(costKinds())
    {
        const std::vector<int> opening = appdb::kindsOf(appdb::KindSide::None, {appdb::KindRole::Opening});
        m_opening.assign(opening.begin(), opening.end());
        std::sort(m_opening.begin(), m_opening.end());
    }

    void read(db::Connection& conn, const QString& sql, const db::Params& params, int sign)
    {
        db::RowReader rows(conn, sql, params);
        while (rows.step()) {
            const int kind = int(rows.integer(1));
            if (!m_counted.counts(kind))
                continue;
            ItemSums& s = sums[nocaseKey(rows.text(0))];
            const qint64 in = rows.integer(2);
            addTo(s.balance, in, sign);
            addTo(s.balance, rows.integer(3), -sign);
            if (!std::binary_search(m_cost.begin(), m_cost.end(), kind))
                continue;
            addTo(s.qtyIn, in, sign);
            addTo(s.valueIn, rows.integer(4), sign);
            if (std::binary_search(m_opening.begin(), m_opening.end(), kind)) {
                addTo(s.openingQty, in, sign);
                addTo(s.openingValue, rows.integer(4), sign);
            } else {
                addTo(s.receivedLines, rows.integer(5), sign);
            }
        }
    }

    std::unordered_map<std::string, ItemSums> sums;

private:
    const appdb::CountedKinds& m_counted;
    const std::vector<int> m_cost;
    std::vector<int> m_opening;
};

int signOf(const QString& sign)
{
    return sign == QLatin1String("-") ? -1 : 1;
}

} // namespace

std::vector<ItemStockValue> itemStockValues(db::Connection& conn, const CostDate& when)
{
    const appdb::TotalsCut cut = when.before ? appdb::partsCutBefore(when.date) : appdb::partsCutThrough(when.date);
    // Each item's sums are gathered here from plain reads of the kept rows, each in its index's
    // order without a sort: the whole months (the sums through the cut's last whole month, where
    // the year keeps it, else the months' totals at every location), the cut month's whole parts
    // and the cut part's lines, each with its sign.
    ItemSumsReader reader(when.invMove);
    reader.sums.reserve(4096);
    const QString through = cut.wholeMonthsThrough();
    if (!through.isEmpty()
        && conn.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM YearMonths WHERE fyid = ? AND Month = ?)"),
                       {when.fyId, through})
               .toInt()
            != 0) {
        reader.read(conn,
                    QStringLiteral("SELECT ItemCode, TranType, QtyIn, QtyOut, ValueIn, LinesIn FROM ItemToMonth "
                                   "WHERE fyid = ? AND Month = ?"),
                    {when.fyId, through}, 1);
    } else {
        db::Params params{when.fyId};
        params += cut.monthParams;
        reader.read(conn,
                    QStringLiteral("SELECT ItemCode, TranType, QtyIn, QtyOut, ValueIn, LinesIn FROM ItemTotals "
                                   "WHERE fyid = ? AND %1")
                        .arg(cut.months),
                    params, 1);
    }
    if (!cut.parts.isEmpty()) {
        db::Params params{when.fyId};
        params += cut.partParams;
        reader.read(conn,
                    QStringLiteral("SELECT ItemCode, TranType, QtyIn, QtyOut, ValueIn, LinesIn FROM ItemParts "
                                   "WHERE fyid = ? AND %1")
                        .arg(cut.parts.arg(QStringLiteral("Part"))),
                    params, signOf(cut.partSign));
    }
    if (!cut.lines.isEmpty()) {
        // The cut part's lines grouped by item, kind and quantities first, so that each
        // quantity is brought to the kept millionths once a group, as the totals keep it a line.
        db::Params params{when.fyId};
        const QString lines = cut.linesOn(QString(), params);
        const QString perCarton = appdb::keptPieces(QStringLiteral("p"));
        reader.read(conn,
                    QStringLiteral("SELECT l.ItemCode, l.TranType, l.Lines * %1, l.Lines * %2, l.ValueIn, l.LinesIn "
                                   "FROM (SELECT f.ItemCode AS ItemCode, t.TranType AS TranType, f.StockIn AS StockIn, "
                                   "f.StockOut AS StockOut, COUNT(*) AS Lines, SUM(f.StockIn IS NOT NULL) AS LinesIn, "
                                   "SUM(CASE WHEN f.StockIn IS NULL THEN 0 ELSE f.ItemValue END) AS ValueIn "
                                   "FROM Transactions t JOIN StockFlow f ON f.TranNo = t.TranNo WHERE t.fyid = ? "
                                   "AND t.Cancel = 0 AND %3%4 GROUP BY f.ItemCode, t.TranType, f.StockIn, f.StockOut) AS l "
                                   "LEFT JOIN StockLevel3 p ON p.ItemCode = l.ItemCode")
                        .arg(appdb::keptQuantity(QStringLiteral("l.StockIn"), perCarton),
                             appdb::keptQuantity(QStringLiteral("l.StockOut"), perCarton), lines,
                             when.invMove.sql(QStringLiteral("t"))),
                    params, signOf(cut.sign));
    }
    // Every item of the catalogue outside "Service" with sums, in code order: an averaged item
    // with a receipt costs its receipts' average; any other its cost without receipts
    // (itemCostQuery()'s rule, in the same arithmetic). Its value is rounded to the cent by the
    // one rounding every stock value takes.
    std::vector<ItemStockValue> out;
    db::RowReader items(conn, QStringLiteral("SELECT ItemCode, CatID IS NOT NULL AND CatID <> 'Service', "
                                             "ValuationType <> 0, valuationcost1, ValuationCost2, "
                                             "CASE WHEN PackPcs > 0 THEN PackPcs ELSE 1 END "
                                             "FROM StockLevel3 ORDER BY ItemCode"));
    while (items.step()) {
        if (items.integer(1) == 0)
            continue;
        const auto found = reader.sums.find(nocaseKey(items.text(0)));
        if (found == reader.sums.end())
            continue;
        const ItemSums& s = found->second;
        const double pieces = double(appdb::QuantityScale) * items.real(5);
        const double quantity = double(s.balance) / pieces;
        if (!(std::abs(quantity) >= 0.00005))
            continue;
        const bool averaged = items.integer(2) != 0;
        const bool received = s.receivedLines != 0 || s.openingQty != 0 || s.openingValue != 0;
        double cost = averaged ? items.real(3) : items.real(4);
        if (averaged && received) {
            const double receivedQuantity = double(s.qtyIn) / pieces;
            cost = receivedQuantity > 0 ? double(s.valueIn) / 10000.0 / receivedQuantity : 0;
        }
        ItemStockValue v{QString::fromUtf8(items.text(0)), quantity, cost, {}};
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

/*
 * Works out and checks one line of an entry grid, whose cells are kept as text. guardEdit decides
 * whether a cell may be edited; commitCell then checks the typed text and applies it to a copy of
 * the line, through the calcFrom functions that keep cartons, pieces and free goods in step. These
 * end in calcLineValue, which sets quantity, gross, discount and net. Results go back into cells
 * and are read from there by the next step, so the order of the steps matters.
 */
#include "vouchers/common/LineArithmetic.h"

#include "platform/db/Recordset.h"
#include "platform/db/Value.h"
#include "platform/text/AmountInput.h"
#include "platform/text/Format.h"
#include "shell/StockCost.h"

#include <cmath>
#include <limits>

namespace vouchers {

namespace {

using text::Money;
using text::Rounding;

struct ColumnInfo {
    const char* caption;
    const char* format;
};

// Looked up by column number, so the entries must stand in the order of the column constants. An
// empty format marks a column shown as plain text, for which lineColumnWidest gives no sample.
const ColumnInfo Columns[LineColumnCount] = {
    {"      Item Code", ""},
    {"  Description", ""},
    {" Qty (Crtns)", "0.0000"},
    {"  Qty (Pcs)", "0.00"},
    {"FOC (Ctns)", "0.0000"},
    {" FOC (Pcs)", "0.00"},
    {"     Quantity", "0.00"},
    {"  Unit", ""},
    {"      Rate", "0.000"},
    {"     Gross Amount", "0.00"},
    {"Disc %", ""},
    {"  Discount", "0.00"},
    {"      Net Amount", "0.00"},
    {"SchemeQty", "0.00"},
    {"FOC", "0.00"},
    {"PackPcs", "0.00"},
    {"                           Packing Detail", ""},
};

constexpr std::int64_t MaxRaw = std::numeric_limits<std::int64_t>::max();

// An amount whose raw value has reached the 64-bit limit counts as too large; lineOutOfRange turns
// this into a refusal.
bool saturated(Money m)
{
    return m.abs().raw() >= MaxRaw;
}

// A number exactly as its 15 significant digits show it: n × 10^-scale.
struct Exact {
    // Two numbers of 15 digits multiply to at most 30 digits, which 128 bits hold and 64 do not.
    __int128 n = 0;
    int scale = 0;
};

// Goes through decimal text to drop binary noise: 0.1 + 0.2 is read as 0.3, giving n = 3 and scale
// = 1. Zero, infinity and NaN come back as 0.
Exact exactOf(double v)
{
    Exact e;
    if (!std::isfinite(v) || v == 0)
        return e;
    QString s = QString::number(v, 'g', 15);
    int exponent = 0;
    if (const qsizetype ePos = s.indexOf(u'e'); ePos >= 0) {
        exponent = s.mid(ePos + 1).toInt();
        s.truncate(ePos);
    }
    const bool negative = s.startsWith(u'-');
    if (negative)
        s.remove(0, 1);
    // Sign and exponent have to be gone by now, as the count of characters after the point becomes
    // the scale.
    if (const qsizetype point = s.indexOf(u'.'); point >= 0) {
        e.scale = int(s.size() - point - 1);
        s.remove(point, 1);
    }
    for (QChar c : s)
        e.n = e.n * 10 + (c.unicode() - u'0');
    // 1.5e-07 has the digits 15 and scale 1; taking off the exponent gives 1 + 7 = 8, that is 15 ×
    // 10^-8. For 1e+20 the scale falls to -20, and the loop below brings it back to 0 by
    // multiplying n.
    e.scale -= exponent;
    while (e.scale < 0) {
        e.n *= 10;
        ++e.scale;
    }
    if (negative)
        e.n = -e.n;
    return e;
}

__int128 pow10(int k)
{
    __int128 r = 1;
    while (k-- > 0)
        r *= 10;
    return r;
}

QString plain(double v)
{
    return text::plainNumber(v);
}

// A column the record lacks is treated like a null one and gives an empty text, so records with
// fewer columns can be used too.
QString fieldText(const db::Record& r, const char* column)
{
    const int i = r.columnIndex(column);
    if (i < 0 || r.isNull(i))
        return QString();
    return r.text(i);
}

QString fieldNumber(const db::Record& r, const char* column)
{
    const int i = r.columnIndex(column);
    if (i < 0 || r.isNull(i))
        return QString();
    return plain(r.real(i));
}

// Reads the field as Money instead of a double, so that prices do not pass through binary
// fractions here.
QString fieldAmount(const db::Record& r, const char* column)
{
    const int i = r.columnIndex(column);
    if (i < 0 || r.isNull(i))
        return QString();
    return text::plainNumber(r.money(i));
}

// Indexed by column like the captions. The columns with nullptr are those for which guardEdit asks
// for no item message; a column added to that check needs a text here.
const char* const RefusalMessages[LineColumnCount] = {
    nullptr,
    "Select inventory item before entering description. If you want to enter a service, then give 'Service' in Item Code Column.",
    "Select inventory item before entering carton quantity. If you want to enter a service, then give 'Service' in Item Code Column.",
    "Select inventory item before entering pieces quantity. If you want to enter a service, then give 'Service' in Item Code Column.",
    "Select inventory item before entering FOC carton quantity. If you want to enter a service, then give 'Service' in Item Code Column.",
    "Select inventory item before entering FOC pieces quantity. If you want to enter a service, then give 'Service' in Item Code Column.",
    nullptr,
    nullptr,
    "Select inventory item before entering rate. If you want to enter a service, then give 'Service' in Item Code Column.",
    nullptr,
    "Select inventory item before entering discount rate. If you want to enter a service, then give 'Service' in Item Code Column.",
    "Select inventory item before entering discount amount. If you want to enter a service, then give 'Service' in Item Code Column.",
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    "Select inventory item before entering packing details. If you want to enter a service, then give 'Service' in Item Code Column.",
};

// A quantity or rate as typed: a number not above the limit (negative numbers pass).
bool withinLimit(const QString& text)
{
    const auto v = text::numericValue(text);
    return v && *v <= LineValueLimit;
}

} // namespace

QString lineColumnCaption(int column)
{
    return column >= 0 && column < LineColumnCount ? QString::fromLatin1(Columns[column].caption) : QString();
}

QString lineColumnFormat(int column)
{
    return column >= 0 && column < LineColumnCount ? QString::fromLatin1(Columns[column].format) : QString();
}

// Gives a sample text per column for measuring its width: a negative number with nine digits
// before the point, in the column's own format. Text columns give an empty string.
QStringList lineColumnWidest()
{
    QStringList widest;
    for (int c = 0; c < LineColumnCount; ++c) {
        const QString format = lineColumnFormat(c);
        widest << (format.isEmpty() ? QString() : text::formatNumber(-999999999.99, format));
    }
    return widest;
}

// Empty or non-numeric cells count as 0, so the calculations need no checks of their own.
double cellValue(const EntryLine& line, int column)
{
    return text::numericValue(line.cell[std::size_t(column)]).value_or(0);
}

Money cellAmount(const EntryLine& line, int column)
{
    return text::numericAmount(line.cell[std::size_t(column)]).value_or(Money());
}

// "AB*" or "AB%" finds the first item whose code starts with AB; without the mark the whole code
// must match. An empty text finds nothing, while a lone "*" searches with an empty prefix. On
// success the recordset stands on the item, which is where commitCell reads it.
bool findItemCode(db::Recordset& items, const QString& typed)
{
    if (!items.isOpen())
        return false;
    QString code = typed;
    const bool prefix = code.endsWith(u'*') || code.endsWith(u'%');
    if (prefix)
        code.chop(1);
    if (!prefix && code.isEmpty())
        return false;
    return items.find(
        [&](const db::Record& r) {
            const QString itemCode = r.text("ItemCode");
            return prefix ? db::value::startsWithText(itemCode, code) : db::value::sameText(itemCode, code);
        },
        db::Recordset::FindFrom::First);
}

// Overwrites the item's cells and resets the quantities, but leaves quantity, gross, discount and
// net as they were. The caller must run calcLineValue afterwards, as commitCell does.
void fillItem(EntryLine& line, const db::Record& item, TradeSide side, ItemFill fill)
{
    line.cell[ItemCodeCol] = fieldText(item, "ItemCode");
    line.cell[ItemNameCol] = fieldText(item, "ItemNameFull");
    for (int c : {CrtnCol, CrtnPcsCol, BonusCol, BonusPcsCol})
        line.cell[std::size_t(c)] = QStringLiteral("0.00");
    line.cell[UnitCol] = fieldText(item, "Unit");
    switch (side) {
    case TradeSide::Sale:
    case TradeSide::Purchase: {
        const bool sale = side == TradeSide::Sale;
        line.cell[RateCol] = fieldAmount(item, sale ? "SellingPrice" : "PurchasePrice");
        line.cell[DiscRateCol] = fieldNumber(item, sale ? "DiscRateS" : "DiscRateP");
        line.cell[SchemeQtyCol] = fieldNumber(item, sale ? "PromoSPcs" : "PromoPPcs");
        line.cell[FocCol] = fieldNumber(item, sale ? "PromoSFOC" : "PromoPFOC");
        break;
    }
    case TradeSide::StockAtCost:
    case TradeSide::StockAtPurchasePrice:
        // The valuation cost is an averaged unit cost (a plain number), the price an amount.
        line.cell[RateCol] = side == TradeSide::StockAtCost ? fieldNumber(item, "ValuationCost2")
                                                            : fieldAmount(item, "PurchasePrice");
        // A rate of 0 is not the same as an empty one: it makes calcLineValue set the discount to
        // zero, and guardEdit then refuses a typed discount amount.
        line.cell[DiscRateCol] = QStringLiteral("0");
        line.cell[SchemeQtyCol] = fieldNumber(item, fill == ItemFill::Typed ? "PromoSPcs" : "PromoPPcs");
        // With no free pieces in the scheme, freePieces gives 0 whatever scheme quantity was taken
        // above.
        line.cell[FocCol] = QStringLiteral("0");
        break;
    }
    line.cell[PackPcsCol] = fieldNumber(item, "PackPcs");
    line.cell[PackingCol] = fieldText(item, "Packing");
}

void priceAtCost(EntryLine& line, db::Connection& conn, int fyId, const QDate& date,
                 const appdb::CountedKinds& invMove)
{
    const std::optional<double> cost = shell::itemCost(conn, line.cell[ItemCodeCol], {fyId, date, false, invMove});
    // Without a known cost the line keeps the rate it has.
    if (!cost)
        return;
    line.cell[RateCol] = plain(*cost);
    calcLineValue(line);
}

std::vector<int> priceLinesAtCost(std::vector<EntryLine>& lines, db::Connection& conn, int fyId, const QDate& date,
                                  const appdb::CountedKinds& invMove)
{
    // Collects the codes first so that one itemCosts call serves the whole document, even when an
    // item stands on several lines.
    QStringList codes;
    for (const EntryLine& line : lines)
        if (!line.isBlank())
            codes << line.cell[ItemCodeCol];
    codes.removeDuplicates();
    const std::map<QString, double> costs = shell::itemCosts(conn, codes, {fyId, date, false, invMove});
    std::vector<int> changed;
    for (std::size_t row = 0; row < lines.size(); ++row) {
        EntryLine& line = lines[row];
        if (line.isBlank())
            continue;
        // The costs are looked up by the code in capitals: a line with ab-1 searches for AB-1.
        const auto cost = costs.find(line.cell[ItemCodeCol].toUpper());
        // Rates are compared as text, so one written differently is replaced and reported even
        // when its value is equal. The rows returned are positions in `lines`, blank lines
        // included in the counting.
        if (cost == costs.end() || line.cell[RateCol] == plain(cost->second))
            continue;
        line.cell[RateCol] = plain(cost->second);
        calcLineValue(line);
        changed.push_back(int(row));
    }
    return changed;
}

// With one piece free for every 12, 25 pieces give 25 × 1 ÷ 12 = 2.08, cut to 2; -25 gives -2. The
// sum is done in whole numbers because a double that lands just under a whole result would lose a
// piece when cut.
double freePieces(double pieces, double schemeQty, double schemeFree)
{
    // Written as a negated comparison so that NaN is turned away together with zero and negative
    // scheme quantities.
    if (!(schemeQty > 0) || !std::isfinite(pieces) || !std::isfinite(schemeFree))
        return 0;
    const Exact p = exactOf(pieces);
    const Exact f = exactOf(schemeFree);
    const Exact s = exactOf(schemeQty);
    // trunc((p × f) ÷ s): numerator p.n·f.n·10^s.scale, denominator s.n·10^(p.scale+f.scale).
    const int numScale = s.scale;
    const int denScale = p.scale + f.scale;
    __int128 num = p.n * f.n;
    __int128 den = s.n;
    // Powers of ten common to both sides cancel. For 30 pieces with 0.5 free per 2.5, both scales
    // are 1, so nothing is multiplied and 150 ÷ 25 gives 6.
    const int shift = std::min(numScale, denScale);
    const int numPow = numScale - shift;
    const int denPow = denScale - shift;
    // The magnitudes a grid holds (15 significant digits each) keep these within 128 bits;
    // should they not, the quotient is worked out in long double.
    const auto fits = [](__int128 a, int pow) {
        // The limit of 1e37 stays well below the 128-bit maximum of about 1.7e38, and the test
        // runs before the multiplication, which could otherwise overflow.
        return fabsl((long double)a) * powl(10.0L, pow) < 1e37L;
    };
    if (!fits(num, numPow) || !fits(den, denPow))
        return double(truncl((long double)num * powl(10.0L, numPow) / ((long double)den * powl(10.0L, denPow))));
    num *= pow10(numPow);
    den *= pow10(denPow);
    return double(num / den); // integer division truncates toward zero
}

// Free cartons add to the quantity but not to the gross. With 3 cartons, 1 free, a rate of 100 and
// 10 percent discount, the quantity is 4, the gross 300.00, the discount 30.00 and the net 270.00.
void calcLineValue(EntryLine& line)
{
    const double cartons = cellValue(line, CrtnCol);
    const double free = cellValue(line, BonusCol);
    // The quantity is kept unrounded (41 pieces of a 12-piece carton are 41/12 cartons), so that
    // whole pieces sum to whole pieces; the grid and the prints show it at their formats.
    line.cell[QuantityCol] = plain(cartons + free);
    const Money rate = cellAmount(line, RateCol);
    const Money gross = rate.times(cartons, Rounding::HalfToEven, 0);
    line.cell[GrossAmtCol] = text::formatNumber(gross, u"0.00");
    // A percentage overwrites the discount amount on each run; without one, the amount in the cell
    // stands and is just subtracted.
    if (text::isNumeric(line.cell[DiscRateCol])) {
        const Money disc = gross.percent(cellValue(line, DiscRateCol), Rounding::HalfAwayFromZero, 2);
        line.cell[DiscAmtCol] = text::formatNumber(disc, u"0.00");
    }
    // A typed discount counts to the cent, as it is posted.
    const Money disc = cellAmount(line, DiscAmtCol).rounded(2, Rounding::HalfAwayFromZero);
    line.cell[ItemValueCol] = text::formatNumber(gross - disc, u"0.00");
}

void calcFromCrtn(EntryLine& line)
{
    const double packPcs = cellValue(line, PackPcsCol);
    const double pieces = cellValue(line, CrtnCol) * packPcs;
    line.cell[CrtnPcsCol] = plain(pieces);
    const double freePcs =
        freePieces(cellValue(line, CrtnPcsCol), cellValue(line, SchemeQtyCol), cellValue(line, FocCol));
    line.cell[BonusPcsCol] = text::formatNumber(freePcs, u"0.0000");
    line.cell[BonusCol] = plain(packPcs != 0 ? cellValue(line, BonusPcsCol) / packPcs : 0);
    calcLineValue(line);
}

// The reverse of calcFromCrtn, with the same scheme applied. Without a pack size the cartons
// become 0, and so does the gross, which is worked out from cartons.
void calcFromCrtnPcs(EntryLine& line)
{
    const double packPcs = cellValue(line, PackPcsCol);
    line.cell[CrtnCol] = plain(packPcs != 0 ? cellValue(line, CrtnPcsCol) / packPcs : 0);
    const double freePcs =
        freePieces(cellValue(line, CrtnPcsCol), cellValue(line, SchemeQtyCol), cellValue(line, FocCol));
    line.cell[BonusPcsCol] = text::formatNumber(freePcs, u"0.0000");
    line.cell[BonusCol] = plain(packPcs != 0 ? cellValue(line, BonusPcsCol) / packPcs : 0);
    calcLineValue(line);
}

// Leaves the scheme out, so that free goods typed by hand stand until cartons or pieces are
// changed again.
void calcFromBonus(EntryLine& line)
{
    line.cell[BonusPcsCol] = plain(cellValue(line, BonusCol) * cellValue(line, PackPcsCol));
    calcLineValue(line);
}

void calcFromBonusPcs(EntryLine& line)
{
    const double packPcs = cellValue(line, PackPcsCol);
    line.cell[BonusCol] = plain(packPcs != 0 ? cellValue(line, BonusPcsCol) / packPcs : 0);
    calcLineValue(line);
}

bool lineOutOfRange(const EntryLine& line)
{
    // Repeats the multiplication of calcLineValue, with the same rounding, instead of trusting the
    // formatted gross cell. If one changes, the other must follow.
    const Money gross = cellAmount(line, RateCol).times(cellValue(line, CrtnCol), Rounding::HalfToEven, 0);
    return saturated(gross) || saturated(cellAmount(line, DiscAmtCol)) || saturated(cellAmount(line, ItemValueCol));
}

// Answers before editing starts, from the line alone. The item code is open to editing on any
// line, as the other editable columns depend on it.
EditGuard guardEdit(const EntryLine& line, int column)
{
    EditGuard g;
    const bool noItem = line.cell[ItemCodeCol].isEmpty();
    const auto refuseWithItemMessage = [&] {
        g.allowed = false;
        g.messages.push_back({QStringLiteral("Select Inventory Item"), QString::fromLatin1(RefusalMessages[column])});
    };
    switch (column) {
    case ItemCodeCol:
        break;
    case ItemNameCol:
    case CrtnCol:
    case CrtnPcsCol:
    case BonusCol:
    case BonusPcsCol:
    case RateCol:
    case DiscRateCol:
    case PackingCol:
        if (noItem)
            refuseWithItemMessage();
        break;
    case DiscAmtCol:
        if (noItem)
            refuseWithItemMessage();
        // Tests for any text at all, so a rate of 0 blocks the amount too. Without an item, both
        // messages can be given.
        if (!line.cell[DiscRateCol].isEmpty()) {
            g.allowed = false;
            g.messages.push_back(
                {QStringLiteral("Discount Error"),
                 QStringLiteral("You cannot enter discount amount, if you have already given discount rate in "
                                "percent. If you want to give discount amount manually then clear discount rate.")});
        }
        break;
    // Calculated columns are refused without a message.
    default:
        g.allowed = false;
        break;
    }
    return g;
}

std::optional<EntryLine> commitCell(const EntryLine& line, int column, const QString& typed,
                                    db::Recordset* items, TradeSide side, QString* why)
{
    const auto refuse = [why](const QString& reason) -> std::optional<EntryLine> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    // Changes go to a copy, so a refusal at any later point leaves the caller's line untouched.
    EntryLine next = line;
    switch (column) {
    case ItemCodeCol:
        // Without a recordset no code can be accepted. The order counts here: findItemCode moves
        // the recordset to the item that fillItem then reads.
        if (!items || !findItemCode(*items, typed))
            return refuse(typed.isEmpty() ? QStringLiteral("Item Code cannot be empty.")
                                          : QStringLiteral("No active item has the code \"%1\".").arg(typed));
        fillItem(next, items->record(), side);
        calcLineValue(next);
        break;
    case ItemNameCol:
    case PackingCol:
        if (typed.size() > LineTextLimit)
            return refuse(QStringLiteral("%1 can be at most 250 characters long.")
                              .arg(column == ItemNameCol ? QStringLiteral("Description")
                                                         : QStringLiteral("Packing Detail")));
        next.cell[std::size_t(column)] = typed;
        calcLineValue(next);
        break;
    case CrtnCol:
    case CrtnPcsCol:
    case BonusCol:
    case BonusPcsCol:
        if (!withinLimit(typed))
            return refuse(QStringLiteral("Quantity must be a number up to 99,999,999."));
        next.cell[std::size_t(column)] = typed;
        if (column == CrtnCol)
            calcFromCrtn(next);
        else if (column == CrtnPcsCol)
            calcFromCrtnPcs(next);
        else if (column == BonusCol)
            calcFromBonus(next);
        else
            calcFromBonusPcs(next);
        break;
    case RateCol:
        if (!withinLimit(typed))
            return refuse(QStringLiteral("Rate must be a number up to 99,999,999."));
        next.cell[RateCol] = typed;
        calcLineValue(next);
        break;
    case DiscRateCol:
        // Clearing the rate keeps the discount it last produced: 10 percent of 300.00 leaves
        // 30.00, which from then on counts as an amount typed by hand and may be edited.
        if (!typed.isEmpty()) {
            const auto v = text::numericValue(typed);
            if (!v || *v > 100)
                return refuse(QStringLiteral("Disc % must be empty or a number up to 100."));
        }
        next.cell[DiscRateCol] = typed;
        calcLineValue(next);
        break;
    case DiscAmtCol: {
        const auto v = text::numericAmount(typed);
        if (!v)
            return refuse(QStringLiteral("Discount must be a number up to 99,999,999."));
        // Compared after rounding to the cent, as calcLineValue will count it: 300.004 passes
        // against a gross of 300.00, 300.01 does not.
        if (cellAmount(line, GrossAmtCol) < v->rounded(2, Rounding::HalfAwayFromZero))
            return refuse(QString::fromLatin1(DiscountAboveGross));
        next.cell[DiscAmtCol] = typed;
        calcLineValue(next);
        break;
    }
    default:
        return refuse(QStringLiteral("This column is worked out by the program."));
    }
    // Checked after the recalculation, since a quantity and a rate can each be within the limit
    // and still give too large a product.
    if (lineOutOfRange(next))
        return refuse(QStringLiteral("The line's amount would be too large."));
    // A discount typed as an amount stays as typed while the quantities and rate change: a
    // change that would leave it above the new gross is refused, so no line nets below zero.
    const bool quantityOrRate = column == CrtnCol || column == CrtnPcsCol || column == BonusCol ||
                                column == BonusPcsCol || column == RateCol;
    // A percentage follows the new gross by itself, so the check concerns typed amounts: with a
    // discount of 50.00, a rate that brings the gross down to 40.00 is refused.
    if (quantityOrRate && !text::isNumeric(next.cell[DiscRateCol])) {
        const Money disc = cellAmount(next, DiscAmtCol).rounded(2, Rounding::HalfAwayFromZero);
        // A zero discount is let through because negative quantities are accepted: a gross of
        // -100.00 is below 0 and would otherwise be refused.
        if (!disc.isZero() && cellAmount(next, GrossAmtCol) < disc)
            return refuse(QString::fromLatin1(DiscountAboveGross));
    }
    return next;
}

} // namespace vouchers

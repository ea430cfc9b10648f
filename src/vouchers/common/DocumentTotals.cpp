/*
 * Adds up a document's lines and derives the totals from them. Amounts are summed in 128 bits and
 * narrowed to Money only if they fit; otherwise the value is a default Money and inRange is false,
 * so callers must test inRange before they use a total.
 */
#include "vouchers/common/DocumentTotals.h"

#include "platform/text/AmountInput.h"
#include "platform/text/Words.h"

#include <limits>

namespace vouchers {

namespace {

using text::Money;
using text::Rounding;

constexpr std::int64_t MaxRaw = std::numeric_limits<std::int64_t>::max();

// Adds exactly and says when the sum leaves Money's range.
struct Sum {
    __int128 raw = 0;
    void add(Money m) { raw += m.raw(); }
    // The limits are symmetrical and themselves excluded, so a raw value that fits can be negated
    // without overflow.
    bool fits() const { return raw < MaxRaw && raw > -MaxRaw; }
    Money value() const { return fits() ? Money::fromRaw(std::int64_t(raw)) : Money(); }
};

} // namespace

LineSums sumLines(const std::vector<EntryLine>& lines)
{
    LineSums s;
    Sum gross, disc, net;
    for (const EntryLine& line : lines) {
        if (line.isBlank())
            continue;
        s.crtn += cellValue(line, CrtnCol);
        s.crtnPcs += cellValue(line, CrtnPcsCol);
        s.bonus += cellValue(line, BonusCol);
        s.bonusPcs += cellValue(line, BonusPcsCol);
        s.quantity += cellValue(line, QuantityCol);
        gross.add(cellAmount(line, GrossAmtCol));
        // Rounded line by line: three discounts of 0.335 add up to 1.02, whereas rounding their
        // sum of 1.005 would give 1.01.
        disc.add(cellAmount(line, DiscAmtCol).rounded(2, Rounding::HalfAwayFromZero));
        net.add(cellAmount(line, ItemValueCol));
    }
    s.inRange = gross.fits() && disc.fits() && net.fits();
    s.gross = gross.value();
    s.disc = disc.value();
    s.net = net.value();
    return s;
}

// No value means the text is not a number, which callers can tell apart from a typed zero.
std::optional<Money> typedAmount(const QString& boxText)
{
    const auto m = text::numericAmount(boxText);
    if (!m)
        return std::nullopt;
    return m->rounded(2, Rounding::HalfAwayFromZero);
}

// A line net of 1,000, discount 50, carriage 20 and received 400 give gross 950, net 970 and
// balance 570. For a walk-in party `received` is ignored and the balance becomes 0.
Totals computeTotals(const std::vector<EntryLine>& lines, Money discount, Money carriage, Money received,
                     bool walkIn)
{
    Totals t;
    t.sums = sumLines(lines);
    t.discount = discount;
    t.carriage = carriage;
    Sum gross;
    gross.add(t.sums.net);
    gross.add(-discount);
    Sum net = gross;
    net.add(carriage);
    t.grossTotal = gross.value();
    t.netTotal = net.value();
    t.received = walkIn ? t.netTotal : received;
    Sum balance = net;
    balance.add(-t.received);
    t.balance = balance.value();
    t.inRange = t.sums.inRange && gross.fits() && net.fits() && balance.fits();
    return t;
}

QString amountInWordsCaption(const QString& currencyName, Money netTotal)
{
    return currencyName + QLatin1Char(' ') + text::amountInWordsOnly(netTotal);
}

} // namespace vouchers

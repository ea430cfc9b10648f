#pragma once
// Exact decimal numbers as digit strings: the common ground of money, the number formats and
// the reading of typed amounts. Internal to platform/text; use Money, Format.h and
// AmountInput.h instead.

#include "platform/text/Money.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <string>

namespace text::detail {

// value = (negative ? -1 : 1) * digits * 10^exponent. `digits` has no leading zeros; it is
// empty for zero.
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;

    bool isZero() const { return digits.empty(); }
};

Decimal normalized(Decimal d);

// A double as its 15 significant digits, the precision to which a double is shown and read
// back, so that 2.675 (stored as 2.67499999…) is the decimal 2.675 and 0.1 + 0.2 is 0.3.
// Not for NaN or infinity.
Decimal fromDouble(double value);
Decimal fromMoney(Money amount);

// The magnitude as a whole count of 10^-decimals units, rounded: "0" for zero, otherwise
// digits without leading zeros.
std::string roundedUnits(const Decimal& d, int decimals, Rounding mode);

// The signed count of 10^-decimals units, or nullopt when it does not fit 64 bits.
std::optional<std::int64_t> toUnits(const Decimal& d, int decimals, Rounding mode);

// Money from a decimal, rounded to the given decimals (0..4); nullopt when out of range.
std::optional<Money> toMoney(const Decimal& d, Rounding mode, int decimals = Money::Decimals);

double toDouble(const Decimal& d);

struct ScanOptions {
    bool sign = true;      // a leading "+" or "-"
    bool grouping = false; // "," as a thousands separator in its right places, ignored
    bool exponent = false; // "e" or "E", optional sign, digits
};

struct Scanned {
    Decimal value;
    qsizetype length = 0; // characters read
};

// Reads the number at the very start of `text` as far as it goes. nullopt when the text does
// not begin with a number (at least one digit, before or after the point).
std::optional<Scanned> scanNumber(QStringView text, ScanOptions options);

} // namespace text::detail

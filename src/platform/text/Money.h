#pragma once
// Exact money: a signed 64-bit count of ten-thousandths of the currency unit.
// There is deliberately no constructor from double; every conversion that can lose
// precision names its rounding.
//
// Rounding: where the program rounds a product or a percentage with the language's Round()
// (a line's gross, withholding tax), the exact decimal value is rounded half to even, never
// a binary double: 3.5% of 2,300.00 is exactly 80.5 and rounds to 80, where a double
// (80.50000000000001) would give 81. That is percent(3.5, Rounding::HalfToEven, 0) and
// times(factor, Rounding::HalfToEven, 0). Formats round half away from zero.
//
// Range: every amount lies within +-922,337,203,685,477.5807. Sums, differences, whole
// multiples, units() and cents() that would leave it throw std::overflow_error rather than
// wrap round, as parse() refuses such a text.

#include <QMetaType>
#include <QString>
#include <QStringView>

#include <compare>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

namespace text {

enum class Rounding {
    HalfAwayFromZero, // what the program's number formats do ("#,##0.00" shows 2.345 as 2.35)
    HalfToEven,       // the language's own Round(): 2.5 -> 2, 3.5 -> 4
    TowardZero,       // truncation
};

// Divides n by d (d > 0) with the given rounding. Exposed for quantities and rates too.
std::int64_t divideRounded(__int128 n, __int128 d, Rounding mode);

class Money {
public:
    static constexpr std::int64_t Scale = 10000;
    static constexpr int Decimals = 4;

    constexpr Money() = default;
    static constexpr std::int64_t MaxRaw = std::numeric_limits<std::int64_t>::max();

    static constexpr Money fromRaw(std::int64_t tenThousandths) { return Money(inRange(false, tenThousandths)); }
    // Whole units and cents take whole numbers only: Money::units(2.5) does not compile
    // (it would silently drop the half).
    template <std::integral T>
    static constexpr Money units(T whole) { return Money(multiply(whole, Scale)); }
    // Cents to money: Money::cents(1234) is 12.34.
    template <std::integral T>
    static constexpr Money cents(T c) { return Money(multiply(c, Scale / 100)); }

    // Converts a real number (a quantity times a rate worked out in floating point, a
    // spreadsheet cell) to money, rounded to the given number of decimals.
    static Money fromDouble(double value, Rounding mode, int decimals = Decimals);

    // Parses a plain decimal: optional sign, digits, optional point and digits; blanks around
    // it are ignored. Thousands separators are accepted in their right places ("1,234.5"), and
    // a comma anywhere else ("1,5") makes the text no amount. More than four decimals are rounded
    // half away from zero. Returns nullopt for anything else (empty text, letters, two
    // points, an amount beyond the range of Money).
    static std::optional<Money> parse(QStringView text);

    constexpr std::int64_t raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / double(Scale); }
    constexpr bool isZero() const { return m_raw == 0; }
    constexpr bool isNegative() const { return m_raw < 0; }

    // Rounded to `decimals` places (0..4), still as money.
    Money rounded(int decimals, Rounding mode) const;

    // Amount times a quantity or a factor (cartons times a carton rate), result rounded
    // to `decimals` places. The factor counts with its 15 significant digits, as the
    // program shows and reads back a double (2.675 is 2.675, not 2.67499999…).
    Money times(double factor, Rounding mode, int decimals = Decimals) const;
    // `percent` percent of this amount (a 2.5% discount), rounded to `decimals` places.
    Money percent(double percent, Rounding mode, int decimals = Decimals) const;
    // This amount divided by a count or a quantity, rounded to `decimals` places.
    // Dividing by zero gives zero.
    Money dividedBy(double divisor, Rounding mode, int decimals = Decimals) const;

    // Plain text with exactly `decimals` places and no separators: "-1234.50".
    QString toPlainString(int decimals = 2, Rounding mode = Rounding::HalfAwayFromZero) const;

    constexpr Money operator-() const { return Money(-m_raw); }
    constexpr Money abs() const { return Money(m_raw < 0 ? -m_raw : m_raw); }
    constexpr Money& operator+=(Money o) { return *this = *this + o; }
    constexpr Money& operator-=(Money o) { return *this = *this - o; }
    friend constexpr Money operator+(Money a, Money b)
    {
        std::int64_t r = 0;
        const bool overflow = __builtin_add_overflow(a.m_raw, b.m_raw, &r);
        return Money(inRange(overflow, r));
    }
    friend constexpr Money operator-(Money a, Money b)
    {
        std::int64_t r = 0;
        const bool overflow = __builtin_sub_overflow(a.m_raw, b.m_raw, &r);
        return Money(inRange(overflow, r));
    }
    // Whole multiples are exact. A fractional factor must go through times(), which names
    // its rounding; `amount * 2.5` does not compile.
    template <std::integral T>
    friend constexpr Money operator*(Money a, T n) { return Money(multiply(n, a.m_raw)); }
    template <std::integral T>
    friend constexpr Money operator*(T n, Money a) { return Money(multiply(n, a.m_raw)); }
    friend constexpr auto operator<=>(Money, Money) = default;
    friend constexpr bool operator==(Money, Money) = default;

private:
    constexpr explicit Money(std::int64_t raw) : m_raw(raw) {}

    static constexpr std::int64_t inRange(bool overflow, std::int64_t raw)
    {
        // The lowest int64 is outside the range too, so that negating an amount never wraps.
        if (overflow || raw < -MaxRaw)
            throw std::overflow_error("The amount is too large.");
        return raw;
    }
    template <std::integral T>
    static constexpr std::int64_t multiply(T n, std::int64_t raw)
    {
        if (!std::in_range<std::int64_t>(n))
            return inRange(true, 0);
        std::int64_t r = 0;
        const bool overflow = __builtin_mul_overflow(std::int64_t(n), raw, &r);
        return inRange(overflow, r);
    }
    std::int64_t m_raw = 0;
};

} // namespace text

Q_DECLARE_METATYPE(text::Money)

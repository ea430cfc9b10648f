#include "platform/text/Money.h"

#include "platform/text/Decimal.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace text {

namespace {

constexpr std::int64_t MaxRaw = std::numeric_limits<std::int64_t>::max();

int clampDecimals(int decimals)
{
    return std::clamp(decimals, 0, Money::Decimals);
}

__int128 pow10(int n)
{
    __int128 r = 1;
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}

// Amounts beyond the range of Money (over 922 trillion) cannot arise from what a user types
// into a 14-character box; they are held at the largest amount rather than wrapping round.
Money saturated(__int128 raw)
{
    if (raw > MaxRaw)
        return Money::fromRaw(MaxRaw);
    if (raw < -MaxRaw)
        return Money::fromRaw(-MaxRaw);
    return Money::fromRaw(static_cast<std::int64_t>(raw));
}

__int128 divide128(__int128 n, __int128 d, Rounding mode)
{
    if (d < 0) {
        n = -n;
        d = -d;
    }
    __int128 q = n / d;
    const __int128 r = n % d; // same sign as n
    if (r == 0)
        return q;
    const __int128 twice = (r < 0 ? -r : r) * 2;
    bool up = false; // away from zero
    switch (mode) {
    case Rounding::HalfAwayFromZero:
        up = twice >= d;
        break;
    case Rounding::HalfToEven:
        up = twice > d || (twice == d && (q % 2 != 0));
        break;
    case Rounding::TowardZero:
        break;
    }
    if (up)
        q += n < 0 ? -1 : 1;
    return q;
}

// n / 10^p, rounded. Quotients too small to matter (p beyond what 128 bits hold) are zero.
__int128 divideByPow10(__int128 n, int p, Rounding mode)
{
    if (p <= 0)
        return n * pow10(-p);
    if (p > 37)
        return 0; // |n| < 10^35 here, far below half of 10^p
    return divide128(n, pow10(p), mode);
}

// Multiplies raw by factor * 10^shift and returns the count of 10^-decimals units, rounded.
Money scaleBy(std::int64_t raw, double factor, int shift, Rounding mode, int decimals)
{
    if (!std::isfinite(factor))
        return Money();
    const detail::Decimal f = detail::fromDouble(factor);
    if (f.isZero() || raw == 0)
        return Money();
    // f.digits has at most 15 digits, so the product fits 128 bits.
    __int128 mantissa = 0;
    for (char c : f.digits)
        mantissa = mantissa * 10 + (c - '0');
    if (f.negative)
        mantissa = -mantissa;
    const __int128 product = __int128(raw) * mantissa;
    // raw is in 10^-4; the result is wanted in 10^-decimals.
    const int k = f.exponent + shift + decimals - Money::Decimals;
    __int128 units = 0;
    if (k > 0) {
        if (product > MaxRaw || product < -MaxRaw || k > 18)
            return saturated(product > 0 ? __int128(MaxRaw) + 1 : -__int128(MaxRaw) - 1);
        units = product * pow10(k);
    } else {
        units = divideByPow10(product, -k, mode);
    }
    if (units > MaxRaw || units < -MaxRaw)
        return saturated(units);
    return saturated(units * pow10(Money::Decimals - decimals));
}

} // namespace

std::int64_t divideRounded(__int128 n, __int128 d, Rounding mode)
{
    return static_cast<std::int64_t>(divide128(n, d, mode));
}

Money Money::fromDouble(double value, Rounding mode, int decimals)
{
    if (!std::isfinite(value))
        return Money();
    const detail::Decimal d = detail::fromDouble(value);
    if (const auto m = detail::toMoney(d, mode, clampDecimals(decimals)))
        return *m;
    return Money(value < 0 ? -MaxRaw : MaxRaw);
}

std::optional<Money> Money::parse(QStringView text)
{
    const QStringView t = text.trimmed();
    const auto scanned = detail::scanNumber(t, {.sign = true, .grouping = true, .exponent = false});
    if (!scanned || scanned->length != t.size())
        return std::nullopt;
    return detail::toMoney(scanned->value, Rounding::HalfAwayFromZero);
}

Money Money::rounded(int decimals, Rounding mode) const
{
    decimals = clampDecimals(decimals);
    const std::int64_t unit = static_cast<std::int64_t>(pow10(Decimals - decimals));
    return saturated(__int128(divideRounded(m_raw, unit, mode)) * unit);
}

Money Money::times(double factor, Rounding mode, int decimals) const
{
    return scaleBy(m_raw, factor, 0, mode, clampDecimals(decimals));
}

Money Money::percent(double pct, Rounding mode, int decimals) const
{
    return scaleBy(m_raw, pct, -2, mode, clampDecimals(decimals));
}

Money Money::dividedBy(double divisor, Rounding mode, int decimals) const
{
    decimals = clampDecimals(decimals);
    if (!std::isfinite(divisor))
        return Money();
    const detail::Decimal f = detail::fromDouble(divisor);
    if (f.isZero() || m_raw == 0)
        return Money();
    __int128 mantissa = 0;
    for (char c : f.digits)
        mantissa = mantissa * 10 + (c - '0');
    if (f.negative)
        mantissa = -mantissa;
    // units of 10^-decimals = raw * 10^(decimals - 4 - exponent) / mantissa
    const int k = decimals - Decimals - f.exponent;
    __int128 units = 0;
    if (k >= 0) {
        if (k > 19) // a divisor below 10^-15: beyond any amount
            return saturated(((m_raw > 0) == (mantissa > 0)) ? __int128(MaxRaw) + 1
                                                            : -__int128(MaxRaw) - 1);
        units = divide128(__int128(m_raw) * pow10(k), mantissa, mode);
    } else {
        if (-k > 22) // mantissa * 10^-k beyond 10^37: the quotient rounds to zero
            return Money();
        units = divide128(__int128(m_raw), mantissa * pow10(-k), mode);
    }
    if (units > MaxRaw || units < -MaxRaw)
        return saturated(units);
    return saturated(units * pow10(Decimals - decimals));
}

QString Money::toPlainString(int decimals, Rounding mode) const
{
    decimals = clampDecimals(decimals);
    const std::int64_t unit = static_cast<std::int64_t>(pow10(Decimals - decimals));
    const std::int64_t scaled = divideRounded(m_raw, unit, mode); // in 10^-decimals
    const bool neg = scaled < 0;
    const unsigned long long mag = neg ? 0ULL - static_cast<unsigned long long>(scaled)
                                       : static_cast<unsigned long long>(scaled);
    const auto div = static_cast<unsigned long long>(pow10(decimals));
    QString out = QString::number(mag / div);
    if (decimals > 0)
        out += u'.' + QString::number(mag % div).rightJustified(decimals, u'0');
    if (neg)
        out.prepend(u'-');
    return out;
}

} // namespace text

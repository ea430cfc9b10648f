#include "platform/text/Money.h"

#include <cmath>
#include <limits>

namespace text {

namespace {

constexpr std::int64_t pow10(int n)
{
    std::int64_t r = 1;
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}

int clampDecimals(int decimals)
{
    return decimals < 0 ? 0 : (decimals > Money::Decimals ? Money::Decimals : decimals);
}

// Factors of a quantity or percentage are taken to 9 decimals: far beyond what a user types,
// and exact for every value that has a short decimal form.
constexpr std::int64_t FactorScale = 1000000000;

__int128 factorToScaled(double factor)
{
    return static_cast<__int128>(std::llround(factor * double(FactorScale)));
}

} // namespace

std::int64_t divideRounded(__int128 n, __int128 d, Rounding mode)
{
    if (d < 0) {
        n = -n;
        d = -d;
    }
    __int128 q = n / d;
    __int128 r = n % d; // same sign as n
    if (r == 0)
        return static_cast<std::int64_t>(q);
    const __int128 twice = (r < 0 ? -r : r) * 2;
    const int sign = n < 0 ? -1 : 1;
    bool up = false; // away from zero
    switch (mode) {
    case Rounding::HalfAwayFromZero:
        up = twice >= d;
        break;
    case Rounding::HalfToEven:
        up = twice > d || (twice == d && (q % 2 != 0));
        break;
    case Rounding::TowardZero:
        up = false;
        break;
    }
    if (up)
        q += sign;
    return static_cast<std::int64_t>(q);
}

namespace {

// Reads a plain decimal into an exact count of 10^-9 units.
std::optional<__int128> parseNanos(QStringView text)
{
    QStringView t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool negative = false;
    if (t.front() == u'-' || t.front() == u'+') {
        negative = t.front() == u'-';
        t = t.mid(1);
    }
    __int128 whole = 0;
    __int128 frac = 0;
    int fracDigits = 0;
    bool seenPoint = false;
    bool seenDigit = false;
    for (QChar c : t) {
        if (c == u',') {
            if (seenPoint)
                return std::nullopt;
            continue;
        }
        if (c == u'.') {
            if (seenPoint)
                return std::nullopt;
            seenPoint = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return std::nullopt;
        seenDigit = true;
        const int d = c.unicode() - u'0';
        if (!seenPoint) {
            whole = whole * 10 + d;
            if (whole > std::numeric_limits<std::int64_t>::max() / Money::Scale)
                return std::nullopt;
        } else if (fracDigits < 9) {
            frac = frac * 10 + d;
            ++fracDigits;
        }
    }
    if (!seenDigit)
        return std::nullopt;
    for (; fracDigits < 9; ++fracDigits)
        frac *= 10;
    const __int128 n = whole * 1000000000 + frac;
    return negative ? -n : n;
}

} // namespace

Money Money::fromDouble(double value, Rounding mode, int decimals)
{
    decimals = clampDecimals(decimals);
    if (!std::isfinite(value))
        return Money();
    // Through the decimal text of the double at 9 places, so that 0.1 + 0.2 worked out in
    // floating point (0.30000000000000004) is 0.30 and 2.675 rounds as it was typed.
    const QString s = QString::number(value, 'f', 9);
    const auto nanos = parseNanos(QStringView(s));
    if (!nanos)
        return Money(value < 0 ? -std::numeric_limits<std::int64_t>::max()
                               : std::numeric_limits<std::int64_t>::max());
    const std::int64_t unit = pow10(Decimals - decimals);
    return Money(divideRounded(*nanos, pow10(9 - decimals), mode) * unit);
}

std::optional<Money> Money::parse(QStringView text)
{
    const auto nanos = parseNanos(text);
    if (!nanos)
        return std::nullopt;
    return Money(divideRounded(*nanos, pow10(9 - Decimals), Rounding::HalfAwayFromZero));
}

Money Money::rounded(int decimals, Rounding mode) const
{
    decimals = clampDecimals(decimals);
    const std::int64_t unit = pow10(Decimals - decimals);
    return Money(divideRounded(m_raw, unit, mode) * unit);
}

Money Money::times(double factor, Rounding mode, int decimals) const
{
    decimals = clampDecimals(decimals);
    const __int128 product = __int128(m_raw) * factorToScaled(factor);
    const std::int64_t unit = pow10(Decimals - decimals);
    return Money(divideRounded(product, __int128(FactorScale) * unit, mode) * unit);
}

Money Money::percent(double pct, Rounding mode, int decimals) const
{
    decimals = clampDecimals(decimals);
    const __int128 product = __int128(m_raw) * factorToScaled(pct);
    const std::int64_t unit = pow10(Decimals - decimals);
    return Money(divideRounded(product, __int128(FactorScale) * 100 * unit, mode) * unit);
}

Money Money::dividedBy(double divisor, Rounding mode, int decimals) const
{
    decimals = clampDecimals(decimals);
    const __int128 d = factorToScaled(divisor);
    if (d == 0)
        return Money();
    const std::int64_t unit = pow10(Decimals - decimals);
    return Money(divideRounded(__int128(m_raw) * FactorScale, d * unit, mode) * unit);
}

QString Money::toPlainString(int decimals, Rounding mode) const
{
    decimals = clampDecimals(decimals);
    const std::int64_t unit = pow10(Decimals - decimals);
    const std::int64_t scaled = divideRounded(m_raw, unit, mode); // in 10^-decimals
    const bool neg = scaled < 0;
    const unsigned long long mag = neg ? 0ULL - static_cast<unsigned long long>(scaled)
                                       : static_cast<unsigned long long>(scaled);
    const unsigned long long div = static_cast<unsigned long long>(pow10(decimals));
    QString out = QString::number(mag / div);
    if (decimals > 0)
        out += u'.' + QString::number(mag % div).rightJustified(decimals, u'0');
    if (neg)
        out.prepend(u'-');
    return out;
}

} // namespace text

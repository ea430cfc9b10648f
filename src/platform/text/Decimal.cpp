#include "platform/text/Decimal.h"

#include <algorithm>
#include <limits>

namespace text::detail {

// Gives zero one form, without digits, exponent or sign, and moves trailing zeros into the
// exponent: "001200" with exponent -2 becomes "12" with exponent 0.
Decimal normalized(Decimal d)
{
    const auto firstNonZero = d.digits.find_first_not_of('0');
    if (firstNonZero == std::string::npos) {
        d.digits.clear();
        d.exponent = 0;
        d.negative = false;
        return d;
    }
    d.digits.erase(0, firstNonZero);
    const auto lastNonZero = d.digits.find_last_not_of('0');
    d.exponent += int(d.digits.size() - 1 - lastNonZero);
    d.digits.erase(lastNonZero + 1);
    return d;
}

Decimal fromDouble(double value)
{
    // "-d.dddddddddddddde+XX": 15 significant digits.
    const QString s = QString::number(value, 'e', 14);
    Decimal d;
    int exp = 0;
    bool inExponent = false;
    bool expNegative = false;
    for (QChar c : s) {
        if (inExponent) {
            if (c == u'-')
                expNegative = true;
            else if (c.isDigit())
                exp = exp * 10 + (c.unicode() - u'0');
        } else if (c == u'-') {
            d.negative = true;
        } else if (c.isDigit()) {
            d.digits.push_back(char(c.unicode()));
        } else if (c == u'e' || c == u'E') {
            inExponent = true;
        }
    }
    // The digits are collected without their point, so the exponent drops by the 14 that stood
    // after it: 2.675 gives 267500000000000 with exponent -14, normalized to 2675 with exponent
    // -3.
    d.exponent = (expNegative ? -exp : exp) - int(d.digits.size() - 1);
    return normalized(d);
}

Decimal fromMoney(Money amount)
{
    Decimal d;
    const std::int64_t raw = amount.raw();
    d.negative = raw < 0;
    // Negated as unsigned, because the smallest 64-bit value has no signed counterpart.
    const unsigned long long mag = d.negative ? 0ULL - static_cast<unsigned long long>(raw)
                                              : static_cast<unsigned long long>(raw);
    d.digits = std::to_string(mag);
    d.exponent = -Money::Decimals;
    return normalized(d);
}

std::string roundedUnits(const Decimal& d, int decimals, Rounding mode)
{
    if (d.isZero())
        return "0";
    // With no digit finer than the unit the result is exact and just gains zeros: 12 at two
    // decimals is "1200".
    const long long shift = (long long)d.exponent + decimals;
    if (shift >= 0)
        return d.digits + std::string(std::size_t(shift), '0');

    // 2.675 at two decimals drops one digit: kept "267", dropped "5".
    const std::size_t drop = std::size_t(-shift);
    std::string kept;
    std::string dropped;
    if (drop >= d.digits.size()) {
        // The zeros keep the first dropped digit in its true place: 0.0005 at two decimals drops
        // "05", whose first digit is 0, so it does not pass for a half.
        dropped = std::string(drop - d.digits.size(), '0') + d.digits;
    } else {
        kept = d.digits.substr(0, d.digits.size() - drop);
        dropped = d.digits.substr(d.digits.size() - drop);
    }
    const char first = dropped.front();
    const bool restNonZero = dropped.find_first_not_of('0', 1) != std::string::npos;
    bool up = false;
    switch (mode) {
    case Rounding::HalfAwayFromZero:
        up = first >= '5';
        break;
    case Rounding::HalfToEven: {
        // Matters for an exact half: 2.665 stays at 266 and 2.675 goes to 268, while 2.6651 is
        // past the half and rounds up.
        const bool keptOdd = !kept.empty() && (kept.back() - '0') % 2 == 1;
        up = first > '5' || (first == '5' && (restNonZero || keptOdd));
        break;
    }
    case Rounding::TowardZero:
        break;
    }
    if (up) {
        // Carries through nines: 9.995 at two decimals turns "999" into "000" and then "1000". An
        // empty `kept` becomes "1".
        int i = int(kept.size()) - 1;
        while (i >= 0 && kept[std::size_t(i)] == '9') {
            kept[std::size_t(i)] = '0';
            --i;
        }
        if (i < 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[std::size_t(i)];
    }
    const auto nz = kept.find_first_not_of('0');
    return nz == std::string::npos ? std::string("0") : kept.substr(nz);
}

std::optional<std::int64_t> toUnits(const Decimal& d, int decimals, Rounding mode)
{
    const std::string units = roundedUnits(d, decimals, mode);
    // The 64-bit maximum has 19 digits, and any 19 digits fit the unsigned sum below, so it cannot
    // wrap before the range check.
    if (units.size() > 19)
        return std::nullopt;
    unsigned long long mag = 0;
    for (char c : units)
        mag = mag * 10 + static_cast<unsigned long long>(c - '0');
    if (mag > static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max()))
        return std::nullopt;
    const auto v = static_cast<std::int64_t>(mag);
    return d.negative ? -v : v;
}

std::optional<Money> toMoney(const Decimal& d, Rounding mode, int decimals)
{
    decimals = std::clamp(decimals, 0, Money::Decimals);
    const auto units = toUnits(d, decimals, mode);
    if (!units)
        return std::nullopt;
    // Wider than 64 bits because the scaling can overflow them. At two decimals 12.35 is 1235
    // units and becomes raw 123500.
    __int128 raw = *units;
    for (int i = decimals; i < Money::Decimals; ++i)
        raw *= 10;
    if (raw > std::numeric_limits<std::int64_t>::max() || raw < -std::numeric_limits<std::int64_t>::max())
        return std::nullopt;
    return Money::fromRaw(static_cast<std::int64_t>(raw));
}

double toDouble(const Decimal& d)
{
    if (d.isZero())
        return 0.0;
    const QString s = QString::fromLatin1(d.digits.c_str()) + u'e' + QString::number(d.exponent);
    const double v = s.toDouble();
    return d.negative ? -v : v;
}

std::optional<Scanned> scanNumber(QStringView text, ScanOptions options)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    Decimal d;
    if (options.sign && i < n && (text[i] == u'-' || text[i] == u'+')) {
        d.negative = text[i] == u'-';
        ++i;
    }
    std::string whole;
    std::string frac;
    auto isDigitAt = [&](qsizetype k) { return k < n && text[k] >= u'0' && text[k] <= u'9'; };
    // Thousands separators stand only between groups: one to three digits before the first,
    // exactly three after each ("1,000.5", "12,345,678"). Anywhere else
    // ("1,5", "12,34", "1234,567") the comma ends the number, so that "1,5" is not read as 15.
    bool grouped = false;
    // Digits since the start or the last accepted comma. In "1,2345" a fourth digit follows the
    // comma, so the scan stops there and reads 1.
    int groupDigits = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            whole.push_back(char(c.unicode()));
            ++groupDigits;
        } else if (options.grouping && c == u',' && !whole.empty()
                   && (grouped ? groupDigits == 3 : groupDigits <= 3) && isDigitAt(i + 1)
                   && isDigitAt(i + 2) && isDigitAt(i + 3) && !isDigitAt(i + 4)) {
            grouped = true;
            groupDigits = 0;
        } else {
            break;
        }
        ++i;
    }
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && text[i] >= u'0' && text[i] <= u'9')
            frac.push_back(char(text[i++].unicode()));
    }
    // "5." and ".5" pass; "-" and "." alone do not.
    if (whole.empty() && frac.empty())
        return std::nullopt;

    long long exp = 0;
    if (options.exponent && i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        bool expNegative = false;
        if (j < n && (text[j] == u'-' || text[j] == u'+')) {
            expNegative = text[j] == u'-';
            ++j;
        }
        const qsizetype digitsStart = j;
        while (j < n && text[j] >= u'0' && text[j] <= u'9') {
            // Capped so that a long run of exponent digits cannot overflow.
            exp = std::min(exp * 10 + (text[j].unicode() - u'0'), 100000LL);
            ++j;
        }
        // An "e" without digits after it is not consumed: "12e+" is read as 12 with length 2, and
        // a caller comparing lengths sees the rest.
        if (j > digitsStart) {
            i = j;
            if (expNegative)
                exp = -exp;
        } else {
            exp = 0;
        }
    }
    d.digits = whole + frac;
    // Each fraction digit lowers the exponent by one: "12.50e1" is 1250 with exponent -1, that is
    // 125.
    d.exponent = int(exp - (long long)frac.size());
    return Scanned{normalized(d), i};
}

} // namespace text::detail

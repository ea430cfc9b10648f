/*
 * Writes numbers, dates and times as text from spreadsheet-style patterns. A number first becomes
 * an exact decimal; formatDecimal() then splits the pattern into sections, parses them, picks one
 * by the value's sign and whether it rounds to zero, and lets formatMagnitude() lay out the
 * digits. Dates and times share formatMoment(), a single pass over the pattern, with midnight or a
 * fixed date filling the half the caller lacks. Invalid moments and non-finite doubles give a null
 * string.
 */
#include "platform/text/Format.h"

#include "platform/text/Decimal.h"

#include <cmath>
#include <vector>

namespace text {

namespace {

// ---------------------------------------------------------------- numbers

struct Section {
    // Literal text before the first digit placeholder or point; `suffix` takes the literals after
    // it.
    QString prefix;
    QString suffix;
    bool hasDigits = false;
    // How many "0" stand before the point. With none, the whole part of 0.5 vanishes: "#.00" gives
    // ".50".
    int minInt = 0;
    bool grouping = false;
    bool hasPoint = false;
    // Position of the last "0" after the point, up to which zeros are kept: "0.0#" has 1 here and
    // 2 in `maxFrac`.
    int minFrac = 0;
    int maxFrac = 0;
    // True for a section without characters, such as the second of "0.00;;"; formatDecimal() then
    // falls back to the first section.
    bool empty = true;
};

// Splits on ";" outside quotes and escapes.
std::vector<QStringView> splitSections(QStringView pattern)
{
    // The views point into `pattern`, which must outlive them.
    std::vector<QStringView> out;
    qsizetype start = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'"')
            quoted = !quoted;
        else if (c == u'\\' && !quoted)
            ++i;
        else if (c == u';' && !quoted) {
            out.push_back(pattern.mid(start, i - start));
            start = i + 1;
        }
    }
    // Added even when nothing is left, so the result has at least one section and formatDecimal()
    // can use sections[0] unchecked.
    out.push_back(pattern.mid(start));
    return out;
}

Section parseSection(QStringView s)
{
    Section sec;
    sec.empty = s.isEmpty();
    // Moves forward only. A literal after the digits ends the number, and a later "0" or "#" is
    // then plain text.
    enum { Prefix, Number, Suffix } state = Prefix;
    int fracCount = 0;
    auto literal = [&](QStringView text) {
        if (state == Prefix)
            sec.prefix += text;
        else {
            state = Suffix;
            sec.suffix += text;
        }
    };
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'"') {
            const qsizetype end = s.indexOf(u'"', i + 1);
            // An unclosed quote runs to the end of the section.
            const qsizetype stop = end < 0 ? s.size() : end;
            literal(s.mid(i + 1, stop - i - 1));
            i = stop;
        } else if (c == u'\\') {
            if (i + 1 < s.size())
                literal(s.mid(++i, 1));
        } else if ((c == u'0' || c == u'#') && state != Suffix) {
            state = Number;
            sec.hasDigits = true;
            if (!sec.hasPoint) {
                if (c == u'0')
                    ++sec.minInt;
            } else {
                ++fracCount;
                if (c == u'0')
                    sec.minFrac = fracCount;
            }
        } else if (c == u'.' && state != Suffix && !sec.hasPoint) {
            state = Number;
            sec.hasPoint = true;
        } else if (c == u',' && state == Number && !sec.hasPoint) {
            // Its exact place among the digits does not matter: "#,##0" and "0,0" both group by
            // thousands. Before the first placeholder, or after the point, a comma is literal
            // text.
            sec.grouping = true;
        } else {
            literal(s.mid(i, 1));
        }
    }
    sec.maxFrac = fracCount;
    return sec;
}

QString formatMagnitude(const detail::Decimal& magnitude, const Section& sec)
{
    // A section of text alone shows no digits, as "nil" in "0.00;(0.00);nil".
    if (!sec.hasDigits && !sec.hasPoint)
        return sec.prefix + sec.suffix;
    std::string units = detail::roundedUnits(magnitude, sec.maxFrac, Rounding::HalfAwayFromZero);
    // Leaves at least one digit before the fraction for the split below: 0.05 at two decimals is
    // "5", padded to "005" and split into "0" and "05".
    if (units.size() < std::size_t(sec.maxFrac) + 1)
        units.insert(0, std::size_t(sec.maxFrac) + 1 - units.size(), '0');
    std::string whole = units.substr(0, units.size() - std::size_t(sec.maxFrac));
    std::string frac = units.substr(units.size() - std::size_t(sec.maxFrac));

    // The padding zero is removed again so that `minInt` alone decides: 0.05 shows as "0.05"
    // through "0.00" and as ".05" through "#.00".
    const auto nz = whole.find_first_not_of('0');
    whole = nz == std::string::npos ? std::string() : whole.substr(nz);
    if (whole.size() < std::size_t(sec.minInt))
        whole.insert(0, std::size_t(sec.minInt) - whole.size(), '0');
    if (sec.grouping) {
        // Works from the right, so earlier insertions do not shift the later places: "1234567"
        // becomes "1234,567", then "1,234,567".
        for (int i = int(whole.size()) - 3; i > 0; i -= 3)
            whole.insert(std::size_t(i), 1, ',');
    }
    while (frac.size() > std::size_t(sec.minFrac) && frac.back() == '0')
        frac.pop_back();

    QString out = sec.prefix + QString::fromLatin1(whole.c_str());
    // The point stays even when no fraction digit is left: 5 through "0.##" is "5.".
    if (sec.hasPoint)
        out += u'.' + QString::fromLatin1(frac.c_str());
    return out + sec.suffix;
}

QString plainDecimal(const detail::Decimal& d)
{
    if (d.isZero())
        return QStringLiteral("0");
    std::string s;
    if (d.exponent >= 0) {
        s = d.digits + std::string(std::size_t(d.exponent), '0');
    } else {
        const std::size_t frac = std::size_t(-d.exponent);
        std::string digits = d.digits;
        // Guarantees a digit before the point: 5 with exponent -3 becomes "0005", then "0.005".
        if (digits.size() <= frac)
            digits.insert(0, frac + 1 - digits.size(), '0');
        s = digits.substr(0, digits.size() - frac) + '.' + digits.substr(digits.size() - frac);
    }
    if (d.negative)
        s.insert(s.begin(), '-');
    return QString::fromLatin1(s.c_str());
}

QString formatDecimal(const detail::Decimal& value, QStringView pattern)
{
    if (pattern.isEmpty())
        return plainDecimal(value);
    const std::vector<QStringView> parts = splitSections(pattern);
    std::vector<Section> sections;
    for (QStringView p : parts)
        sections.push_back(parseSection(p));

    detail::Decimal magnitude = value;
    magnitude.negative = false;
    // Zero is judged after rounding to the first section's decimals, so -0.004 through
    // "0.00;(0.00)" shows "0.00" and not "(0.00)".
    const bool zero = detail::roundedUnits(magnitude, sections[0].maxFrac,
                                           Rounding::HalfAwayFromZero) == "0";
    if (zero) {
        if (sections.size() >= 3 && !sections[2].empty)
            return formatMagnitude(magnitude, sections[2]);
        return formatMagnitude(magnitude, sections[0]);
    }
    if (!value.negative)
        return formatMagnitude(magnitude, sections[0]);
    // A negative section brings its own sign or parentheses, so no minus is added here.
    if (sections.size() >= 2 && !sections[1].empty)
        return formatMagnitude(magnitude, sections[1]);
    // The minus goes before the prefix: -5 through "Rs 0.00" is "-Rs 5.00".
    return u'-' + formatMagnitude(magnitude, sections[0]);
}

// ---------------------------------------------------------------- dates

const char* const MonthNames[] = {"January", "February", "March",     "April",
                                  "May",     "June",     "July",      "August",
                                  "September", "October", "November", "December"};
// Starts on Monday because QDate::dayOfWeek() counts from 1 for Monday to 7 for Sunday.
const char* const DayNames[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                "Friday", "Saturday", "Sunday"};

QString twoDigits(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

bool matchesAt(QStringView pattern, qsizetype i, QStringView what)
{
    // Near the end mid() returns a shorter piece, which compares unequal, so no bounds check is
    // needed.
    return pattern.mid(i, what.size()).compare(what, Qt::CaseInsensitive) == 0;
}

bool hasAmPm(QStringView pattern)
{
    return pattern.contains(u"am/pm", Qt::CaseInsensitive) ||
           pattern.contains(u"a/p", Qt::CaseInsensitive);
}

// Both values must be valid, as the public functions check first: an invalid date has month and
// weekday 0, which would index before the name tables.
QString formatMoment(const QDate& date, const QTime& time, QStringView pattern)
{
    // Looked up ahead of the pass because the hour usually comes before its marker, as in "hh:nn
    // AM/PM".
    const bool twelveHour = hasAmPm(pattern);
    QString out;
    bool afterHour = false; // "m" right after an hour means minutes
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        const QChar l = c.toLower();
        if (c == u'"') {
            const qsizetype end = pattern.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? pattern.size() : end;
            out += pattern.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        if (c == u'\\') {
            if (i + 1 < pattern.size())
                out += pattern[i + 1];
            i += 2;
            continue;
        }
        if (l == u'a' && (matchesAt(pattern, i, u"am/pm") || matchesAt(pattern, i, u"a/p"))) {
            const bool full = matchesAt(pattern, i, u"am/pm");
            const bool pm = time.hour() >= 12;
            QString marker = full ? (pm ? QStringLiteral("pm") : QStringLiteral("am"))
                                  : (pm ? QStringLiteral("p") : QStringLiteral("a"));
            // The marker's first letter sets the case of the whole: "AM/PM" gives "PM", "am/pm"
            // gives "pm".
            if (c.isUpper())
                marker = marker.toUpper();
            out += marker;
            i += full ? 5 : 3;
            afterHour = false;
            continue;
        }
        if (l != u'd' && l != u'm' && l != u'y' && l != u'h' && l != u'n' && l != u's') {
            // Separators leave `afterHour` alone, so "mm" in "hh:mm" is still minutes, while in
            // "dd/mm" it is the month.
            out += c;
            ++i;
            continue;
        }
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run].toLower() == l)
            ++run;
        i += run;
        if (l == u'd') {
            if (run == 1)
                out += QString::number(date.day());
            else if (run == 2)
                out += twoDigits(date.day());
            else if (run == 3)
                out += QString::fromLatin1(DayNames[date.dayOfWeek() - 1]).left(3);
            else
                out += QString::fromLatin1(DayNames[date.dayOfWeek() - 1]);
        } else if (l == u'm') {
            // Three or more letters mean the month's name even after an hour.
            if (afterHour && run <= 2)
                out += run == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
            else if (run == 1)
                out += QString::number(date.month());
            else if (run == 2)
                out += twoDigits(date.month());
            else if (run == 3)
                out += QString::fromLatin1(MonthNames[date.month() - 1]).left(3);
            else
                out += QString::fromLatin1(MonthNames[date.month() - 1]);
        } else if (l == u'y') {
            // A single "y" is the day of the year; two or three give the year's last two digits,
            // 2024 as "24".
            if (run == 1)
                out += QString::number(date.dayOfYear());
            else if (run < 4)
                out += twoDigits(date.year() % 100);
            else
                out += QString::number(date.year()).rightJustified(4, u'0');
        } else if (l == u'h') {
            int h = time.hour();
            // Midnight and noon both show 12, and 13 shows 1.
            if (twelveHour)
                h = h % 12 == 0 ? 12 : h % 12;
            out += run == 1 ? QString::number(h) : twoDigits(h);
        } else if (l == u'n') {
            out += run == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
        } else { // s
            out += run == 1 ? QString::number(time.second()) : twoDigits(time.second());
        }
        // Holds for the next field only: in "hh:mm mm" the second "mm" is the month.
        afterHour = l == u'h';
    }
    return out;
}

} // namespace

QString formatNumber(Money amount, QStringView pattern)
{
    return formatDecimal(detail::fromMoney(amount), pattern);
}

QString formatNumber(double value, QStringView pattern)
{
    // NaN and infinity print without digits, which fromDouble() cannot turn into a decimal.
    if (!std::isfinite(value))
        return QString();
    return formatDecimal(detail::fromDouble(value), pattern);
}

QString plainNumber(double value)
{
    if (!std::isfinite(value))
        return QString();
    // Exponent plus digit count is the number of whole digits: 1e19 has 20 and is written out,
    // 1e20 has 21 and becomes "1e+20".
    const detail::Decimal d = detail::fromDouble(value);
    // Beyond these magnitudes plain digits would be unreadable; the exponent form is kept.
    if (!d.isZero() && (d.exponent + int(d.digits.size()) > 20 || d.exponent < -20))
        return QString::number(value, 'g', 15);
    return plainDecimal(d);
}

QString plainNumber(Money amount)
{
    // Needs no exponent form, since a 64-bit raw amount has at most 19 digits.
    return plainDecimal(detail::fromMoney(amount));
}

QString formatDate(const QDate& date, QStringView pattern)
{
    if (!date.isValid())
        return QString();
    return formatMoment(date, QTime(0, 0), pattern);
}

QString formatTime(const QTime& time, QStringView pattern)
{
    if (!time.isValid())
        return QString();
    // The fixed date shows only if the pattern has date letters.
    return formatMoment(QDate(1899, 12, 30), time, pattern);
}

QString formatDateTime(const QDateTime& moment, QStringView pattern)
{
    if (!moment.isValid())
        return QString();
    return formatMoment(moment.date(), moment.time(), pattern);
}

} // namespace text

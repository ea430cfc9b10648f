/*
 * Chooses how a loosely typed value is printed and tells the caller whether the result counts as a
 * number. The requested kind is tried first; for the automatic kind the stored type decides, and
 * text is examined last. A value is first read as money, a date or a floating-point number, then
 * given its pattern or a fallback. One that cannot be read as the kind asked for prints as its
 * plain text.
 */
#include "platform/report/Formatting.h"

#include "platform/text/Format.h"

#include <QDateTime>

#include <cmath>

namespace report {

namespace {

// An empty format is the general one: the value as it is.
QString money(text::Money m, const QString& format)
{
    return format.isEmpty() ? text::plainNumber(m) : text::formatNumber(m, format);
}

QString number(double v, const QString& format)
{
    return format.isEmpty() ? text::plainNumber(v) : text::formatNumber(v, format);
}

QString date(const QDate& d, const QString& format)
{
    return text::formatDate(d, format.isEmpty() ? QString::fromLatin1(ShortDateFormat) : format);
}

bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
    case QMetaType::ULongLong: case QMetaType::Double: case QMetaType::Float:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

// Kept apart from the floating-point types so that moneyValue reads whole counts through
// toLongLong; a double cannot hold every 64-bit integer exactly.
bool isInteger(const QVariant& v)
{
    return isNumber(v) && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float;
}

std::optional<QDate> dateValue(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (v.typeId() == QMetaType::QString) {
        // Only the first ten characters are read, so "2024-03-05 14:30" gives 5 March 2024.
        const QDate d = QDate::fromString(v.toString().left(10), Qt::ISODate);
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

} // namespace

QString printDate(const QDate& date)
{
    return text::formatDate(date, QString::fromLatin1(ShortDateFormat));
}

std::optional<text::Money> moneyValue(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    if (value.canConvert<text::Money>() && value.metaType() == QMetaType::fromType<text::Money>())
        return value.value<text::Money>();
    if (isInteger(value))
        return text::Money::fromRaw(value.toLongLong());
    if (isNumber(value)) // a count of ten-thousandths worked out in floating point
        return text::Money::fromRaw(std::llround(value.toDouble()));
    // Text is in currency units, unlike the integers above: the integer 125000 is 12.50, the text
    // "125000" is a hundred and twenty-five thousand.
    if (value.typeId() == QMetaType::QString)
        return text::Money::parse(value.toString());
    return std::nullopt;
}

Printed printValue(const QVariant& value, ValueKind kind, const QString& format)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (kind) {
    case ValueKind::Money:
        if (auto m = moneyValue(value))
            return {money(*m, format), true};
        return {value.toString()};
    case ValueKind::Date:
        if (auto d = dateValue(value))
            return {date(*d, format)};
        return {value.toString()};
    case ValueKind::Auto:
        break;
    }
    if (value.metaType() == QMetaType::fromType<text::Money>())
        return {money(value.value<text::Money>(), format), true};
    if (value.typeId() == QMetaType::Bool)
        return {value.toBool() ? QStringLiteral("True") : QStringLiteral("False")};
    if (isNumber(value))
        return {number(value.toDouble(), format), true};
    // dateValue gives a date for both of these types, so its result is dereferenced without a
    // check.
    if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
        return {date(*dateValue(value), format)};
    const QString s = value.toString();
    // Without a format the text stays untouched, so a code such as "00123" keeps its zeros. With
    // one, the number is tried first; "2024-03-05" fails that test and goes on to dateValue.
    if (!format.isEmpty() && !s.isEmpty()) {
        // A number or a date kept as text prints in the format, as a typed one would.
        bool ok = false;
        const double d = s.trimmed().toDouble(&ok);
        if (ok)
            return {number(d, format), true};
        if (auto asDate = dateValue(value))
            return {date(*asDate, format)};
    }
    return {s};
}

} // namespace report

#pragma once
// How fields and functions turn values into text.

#include "platform/report/Layout.h"
#include "platform/text/Money.h"

#include <QDate>
#include <QString>
#include <QVariant>


namespace report {

// The date form of "%d" and of dates printed without a format (the short date form).
inline constexpr const char* ShortDateFormat = "dd-MM-yyyy";

// A value as printed, and whether it printed as a number (money, a count, a figure, or a
// number kept as text and given a number format): a number is printed whole or not at all.
struct Printed {
    QString text;
    bool number = false;
};

// Text of a field's value under its format. Null prints as empty text.
Printed printValue(const QVariant& value, ValueKind kind, const QString& format);
inline QString formatValue(const QVariant& value, ValueKind kind, const QString& format)
{
    return printValue(value, kind, format).text;
}

// The value of a money column as money: a whole count of ten-thousandths, a text::Money,
// or a decimal text in currency units ("12.50"). Null and unreadable values give nullopt.
std::optional<text::Money> moneyValue(const QVariant& value);

// The date of printing as "%d" shows it.
QString printDate(const QDate& date);

} // namespace report

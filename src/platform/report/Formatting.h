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

// Text of a field's value under its format. Null prints as empty text.
QString formatValue(const QVariant& value, ValueKind kind, const QString& format);

// The value of a money column as money: a whole count of ten-thousandths, a text::Money,
// or a decimal text in currency units ("12.50"). Null and unreadable values give nullopt.
std::optional<text::Money> moneyValue(const QVariant& value);

// The date of printing as "%d" shows it.
QString printDate(const QDate& date);

} // namespace report

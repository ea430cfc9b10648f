#pragma once
// The number and date formats the program shows and prints, in the program's own pattern
// language (the spreadsheet/VB kind):
//
// Numbers: "0" a digit always shown, "#" a digit shown when significant, "," (between digit
//   placeholders) thousands grouping, "." the decimal point; any other character, "quoted
//   text" and \x are shown as they are. Up to three sections separated by ";": positive (and
//   zero); negative, shown without its minus sign (so "0.00; (0.00)" shows -12.5 as
//   " (12.50)"); zero. A one-section pattern shows a negative value with a leading "-".
//   Values round half away from zero. A value that rounds to zero counts as zero: it takes the
//   zero (or first) section and never shows a minus sign ("-0.00").
//
// Dates and times: d dd (day), ddd dddd (weekday), m mm (month, or minutes right after an
//   hour), mmm mmmm (month name), yy yyyy (year), y (day of the year), h hh (hour), n nn
//   (minutes), s ss (seconds), AM/PM am/pm A/P a/p (12-hour clock with that marker). Letters
//   match in either case, so "MM-dd-yyyy" and "MMMM dd, yyyy" mean what they say. Month and
//   day names are English whatever the system locale.

#include "platform/text/Money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>

namespace text {

QString formatNumber(Money amount, QStringView pattern);
// Quantities, rates and percentages. The value counts with its 15 significant digits, so
// 2.675 under "0.00" is "2.68" although the double is a hair below 2.675.
QString formatNumber(double value, QStringView pattern);

// A number written plainly: up to 15 significant digits, no trailing zeros, no thousands
// separator, "." as the decimal point; 2.5 -> "2.5", 3 -> "3", 25/12 -> "2.08333333333333".
QString plainNumber(double value);
QString plainNumber(Money amount);

// Empty text for an invalid date or time.
QString formatDate(const QDate& date, QStringView pattern);
QString formatTime(const QTime& time, QStringView pattern);
QString formatDateTime(const QDateTime& moment, QStringView pattern);

} // namespace text

/*
 * Checks how amounts, quantities and dates turn into text under spreadsheet-like patterns. Most
 * checks are tables: a row holds a pattern, a value and the exact text expected, and one
 * parameterised test feeds each row to the formatter. Amounts go in as Money parsed from a
 * literal, quantities as double, so both overloads of formatNumber are covered. Plain tests add
 * the pattern-free number text, invalid dates and independence from the default locale.
 */
#include "platform/text/Format.h"

#include <QLocale>

#include <gtest/gtest.h>

using text::Money;

namespace {

// A literal that does not parse fails the test at once but still yields zero, so the caller runs
// on and may report a second mismatch.
Money m(const char* text)
{
    const auto v = Money::parse(QString::fromLatin1(text));
    EXPECT_TRUE(v.has_value()) << text;
    return v.value_or(Money());
}

// The amount is kept as text and parsed in the test, so no binary fraction gets between the row
// and the Money.
struct NumberCase {
    const char* pattern;
    const char* amount;
    const char* expected;
};
// googletest finds this by argument-dependent lookup, so it must stay in the same namespace as the
// struct; without it a failing row would be printed as raw bytes.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.pattern << " of " << c.amount; }

class MoneyFormat : public testing::TestWithParam<NumberCase> {};

} // namespace

TEST_P(MoneyFormat, ShowsTheAmountAsThePatternSays)
{
    const NumberCase& c = GetParam();
    EXPECT_EQ(text::formatNumber(m(c.amount), QString::fromLatin1(c.pattern)),
              QString::fromLatin1(c.expected))
        << c.pattern << " of " << c.amount;
}

INSTANTIATE_TEST_SUITE_P(Cases, MoneyFormat, testing::Values(
    NumberCase{"#,##0.00", "1234567.891", "1,234,567.89"},
    NumberCase{"#,##0.00", "-1234.5", "-1,234.50"},
    NumberCase{"#,##0.00", "0", "0.00"},
    NumberCase{"#,##0.00", "0.005", "0.01"},
    NumberCase{"#,##0.00", "-0.005", "-0.01"},
    NumberCase{"#,##0.00", "999.995", "1,000.00"},
    NumberCase{"#,##0.00", "-0.0049", "0.00"},
    NumberCase{"#,##0.00", "922337203685477.5807", "922,337,203,685,477.58"},
    NumberCase{"#,##0.00", "-922337203685477.5807", "-922,337,203,685,477.58"},
    NumberCase{"#,##0", "1234.5", "1,235"},
    NumberCase{"#,##0", "-1234.5", "-1,235"},
    NumberCase{"#,##0", "999", "999"},
    NumberCase{"#,##0", "0.4", "0"},
    NumberCase{"#,##0;(#,##0)", "-1234.5", "(1,235)"},
    NumberCase{"#,##0;(#,##0)", "1234.4", "1,234"},
    NumberCase{"#,##0;(#,##0)", "-0.4", "0"},
    NumberCase{"#,##0; (#,##0)", "-1000000", " (1,000,000)"},
    NumberCase{"0.00; (0.00)", "-12.5", " (12.50)"},
    NumberCase{"0.00; (0.00)", "12.5", "12.50"},
    NumberCase{"0.00; (0.00)", "0", "0.00"},
    NumberCase{"0.00; (0.00)", "-0.005", " (0.01)"},
    NumberCase{"0.00; (0.00)", "12345678.9", "12345678.90"},
    NumberCase{"0.00;(0.00)", "-5", "(5.00)"},
    NumberCase{"#,##0.00;(#,##0.00)", "-1234567.5", "(1,234,567.50)"},
    NumberCase{"#,##0.00;(#,##0.00)", "1234567.5", "1,234,567.50"},
    NumberCase{"#,##0.00; (#,##0.00)", "-1000", " (1,000.00)"},
    NumberCase{"0.00", "-2.345", "-2.35"},
    NumberCase{"0.00", "1234567", "1234567.00"},
    NumberCase{"0.0000; (0.0000)", "-0.25", " (0.2500)"},
    NumberCase{"#0.00; (#0.00)", "0.5", "0.50"},
    NumberCase{"#0.00; (#0.00)", "-5", " (5.00)"},
    NumberCase{"#0.00", "-3.456", "-3.46"},
    NumberCase{"00", "5", "05"},
    NumberCase{"00", "0.5", "01"},
    NumberCase{"00", "99.5", "100"},
    NumberCase{"0000", "12", "0012"},
    NumberCase{"0", "2.5", "3"},
    NumberCase{"0", "-2.5", "-3"},
    NumberCase{"0;(0)", "-3", "(3)"},
    // A positive amount in parentheses: zero takes the first section.
    NumberCase{"(0.00); 0.00", "5", "(5.00)"},
    NumberCase{"(0.00); 0.00", "-5", " 5.00"},
    NumberCase{"(0.00); 0.00", "0", "(0.00)"},
    NumberCase{"(#,##0.00); #,##0.00", "1234.5", "(1,234.50)"},
    NumberCase{"(#,##0.00); #,##0.00", "-1234.5", " 1,234.50"},
    // A third section for zero; optional decimals; literals.
    NumberCase{"0.00;(0.00);\"Nil\"", "0.001", "Nil"},
    NumberCase{"0.00;(0.00);\"Nil\"", "-7", "(7.00)"},
    NumberCase{"#.##", "5", "5."},
    NumberCase{"0.0#", "1.5", "1.5"},
    NumberCase{"0.0#", "1.256", "1.26"},
    NumberCase{"\\$#,##0.00 \"Dr\"", "1500", "$1,500.00 Dr"},
    NumberCase{"", "-12.5", "-12.5"}));

namespace {

// Same shape as the amount rows, but the value is a double and carries its binary error into the
// formatter.
struct DoubleCase {
    const char* pattern;
    double value;
    const char* expected;
};
void PrintTo(const DoubleCase& c, std::ostream* os) { *os << c.pattern << " of " << c.value; }

class QuantityFormat : public testing::TestWithParam<DoubleCase> {};

} // namespace

// Exercises the double overload, which has to round by the decimal digits a reader sees and not by
// the stored binary value.
TEST_P(QuantityFormat, RoundsTheValueAsShown)
{
    const DoubleCase& c = GetParam();
    EXPECT_EQ(text::formatNumber(c.value, QString::fromLatin1(c.pattern)),
              QString::fromLatin1(c.expected))
        << c.pattern << " of " << c.value;
}

// 2.675 is stored slightly below its decimal value, so rounding the raw binary would give 2.67;
// the expected text is 2.68. 1e15 lies beyond the largest Money, 922337203685477.5807, so this
// overload may not squeeze quantities through Money. Negative zero, and -0.00004 at four decimals,
// must show neither a sign nor parentheses.
INSTANTIATE_TEST_SUITE_P(Cases, QuantityFormat, testing::Values(
    DoubleCase{"0.00", 2.675, "2.68"},
    DoubleCase{"0.00", -2.675, "-2.68"},
    DoubleCase{"0.00", 1.005, "1.01"},
    DoubleCase{"0.00", 0.1 + 0.2, "0.30"},
    DoubleCase{"0.0000", 25.0 / 12.0, "2.0833"},
    DoubleCase{"0.0000", 0.00005, "0.0001"},
    DoubleCase{"0.0000", 2.5, "2.5000"},
    DoubleCase{"0.000", 12.3455, "12.346"},
    DoubleCase{"0.0000; (0.0000)", -0.00004, "0.0000"},
    DoubleCase{"0.0000; (0.0000)", -3.25, " (3.2500)"},
    DoubleCase{"#,##0", 1e15, "1,000,000,000,000,000"},
    DoubleCase{"0;(0)", -2.5, "(3)"},
    DoubleCase{"0.00", 0.0, "0.00"},
    DoubleCase{"0.00", -0.0, "0.00"}));

// Fifteen significant digits hide binary noise: 0.1 + 0.2 gives "0.3", and 25/12 keeps one digit
// before the point and fourteen after it. Larger whole numbers are filled up with zeros, so
// 123456789012345678 ends in 346000. Neither very small nor very large values here switch to
// exponent form.
TEST(PlainNumber, FifteenDigitsNoTrailingZeros)
{
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {2.5, "2.5"},   {3.0, "3"},       {25.0 / 12.0, "2.08333333333333"},
        {-0.1, "-0.1"}, {0.1 + 0.2, "0.3"}, {0.00001, "0.00001"},
        {0.0, "0"},     {-0.0, "0"},      {123456789012345678.0, "123456789012346000"},
        {99999999.0, "99999999"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::plainNumber(c.value), QString::fromLatin1(c.expected)) << c.value;
    // The Money overload drops trailing zeros as well: -12.5000 becomes "-12.5".
    EXPECT_EQ(text::plainNumber(m("-12.5000")), QStringLiteral("-12.5"));
    EXPECT_EQ(text::plainNumber(Money()), QStringLiteral("0"));
}

namespace {

// The moment is a full date and time, so one table serves both date patterns and clock patterns.
struct DateCase {
    const char* pattern;
    QDateTime moment;
    const char* expected;
};
void PrintTo(const DateCase& c, std::ostream* os)
{
    *os << c.pattern << " of " << c.moment.toString(Qt::ISODate).toStdString();
}

class DateFormat : public testing::TestWithParam<DateCase> {};

// Day 1 and month 7 differ and both have one digit, so swapped parts or missing padding show up in
// the text. Hour 15 likewise tells the 24-hour clock from the 12-hour one.
const QDateTime July1st(QDate(2010, 7, 1), QTime(15, 4, 5));

} // namespace

TEST_P(DateFormat, ShowsTheDateAsThePatternSays)
{
    const DateCase& c = GetParam();
    EXPECT_EQ(text::formatDateTime(c.moment, QString::fromLatin1(c.pattern)),
              QString::fromLatin1(c.expected))
        << c.pattern;
}

// The letters mm mean the month unless an hour part comes before them: "dd-mm-yyyy" gives 07 for
// July, while "hh-mm-ss" gives 04 for the minutes of 15:04:05. The letters nn are minutes here as
// well. An am/pm marker switches to twelve hours, so 15 shows as 03, and both 0:30 and 12:00 show
// hour 12; the marker keeps the case it has in the pattern. Quoted text and a character after a
// backslash are copied as they are.
INSTANTIATE_TEST_SUITE_P(Cases, DateFormat, testing::Values(
    DateCase{"mmm d, yyyy", July1st, "Jul 1, 2010"},
    DateCase{"mmm dd, yyyy", July1st, "Jul 01, 2010"},
    DateCase{"mmmm dd, yyyy", July1st, "July 01, 2010"},
    DateCase{"MMMM dd, yyyy", July1st, "July 01, 2010"},
    DateCase{"mmm d, yyyy", QDateTime(QDate(2026, 12, 25), QTime(0, 0)), "Dec 25, 2026"},
    DateCase{"mmmm dd, yyyy", QDateTime(QDate(2011, 9, 30), QTime(0, 0)),
             "September 30, 2011"},
    DateCase{"dd-MM-yyyy", July1st, "01-07-2010"},
    DateCase{"MM-dd-yyyy", July1st, "07-01-2010"},
    DateCase{"dd-mm-yyyy", July1st, "01-07-2010"},
    DateCase{"mm-dd-yyyy", July1st, "07-01-2010"},
    DateCase{"dd-mm-yy", July1st, "01-07-10"},
    DateCase{"dd-MM-yy", QDateTime(QDate(2009, 1, 5), QTime(0, 0)), "05-01-09"},
    DateCase{"dd/MM/yyyy", July1st, "01/07/2010"},
    DateCase{"d-M-yyyy", July1st, "1-7-2010"},
    DateCase{"d-M-yyyy", QDateTime(QDate(2010, 11, 23), QTime(0, 0)), "23-11-2010"},
    DateCase{"YYYY", July1st, "2010"},
    DateCase{"YY", QDateTime(QDate(2011, 6, 30), QTime(0, 0)), "11"},
    DateCase{"dddd, mmmm d", July1st, "Thursday, July 1"},
    DateCase{"ddd d mmm", July1st, "Thu 1 Jul"},
    // Minutes after an hour; twelve-hour clock with the marker as written.
    DateCase{"hh-mm-ss am/pm", July1st, "03-04-05 pm"},
    DateCase{"hh-mm-ss am/pm", QDateTime(QDate(2010, 7, 1), QTime(0, 30, 9)), "12-30-09 am"},
    DateCase{"hh-mm-ss am/pm", QDateTime(QDate(2010, 7, 1), QTime(12, 0, 0)), "12-00-00 pm"},
    DateCase{"h:mm AM/PM", QDateTime(QDate(2010, 7, 1), QTime(9, 7, 0)), "9:07 AM"},
    DateCase{"hh:nn:ss", July1st, "15:04:05"},
    DateCase{"\"Date \"dd\\m", July1st, "Date 01m"}));

// An invalid date or moment gives an empty string whatever the pattern asks for.
TEST(DateFormatEdges, InvalidDatesShowNothing)
{
    EXPECT_EQ(text::formatDate(QDate(), u"dd-MM-yyyy"), QString());
    EXPECT_EQ(text::formatDateTime(QDateTime(), u"dd-MM-yyyy"), QString());
    // A date without a time counts as midnight, so the hour and minute parts read 00:00.
    EXPECT_EQ(text::formatDate(QDate(2012, 2, 29), u"dd-MM-yyyy hh:mm"),
              QStringLiteral("29-02-2012 00:00"));
    EXPECT_EQ(text::formatTime(QTime(23, 5, 1), u"hh-mm-ss am/pm"),
              QStringLiteral("11-05-01 pm"));
}

// German would write März and 1.234,50, so a formatter that leaned on the default locale would
// fail here.
TEST(FormatLocale, EnglishWhateverTheSystemLocale)
{
    // A default-constructed QLocale is a copy of the current default, which makes it the value to
    // restore.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString month = text::formatDate(QDate(2010, 3, 1), u"mmmm dd, yyyy");
    const QString shortMonth = text::formatDate(QDate(2010, 5, 1), u"mmm d, yyyy");
    const QString amount = text::formatNumber(m("-1234.5"), u"#,##0.00;(#,##0.00)");
    const QString quantity = text::formatNumber(1234.5, u"#,##0.00");
    const QString plain = text::plainNumber(2.5);
    // The default locale belongs to the whole process. It is put back as soon as the texts exist,
    // so that the checks and later tests do not run under German.
    QLocale::setDefault(saved);

    EXPECT_EQ(month, QStringLiteral("March 01, 2010"));
    EXPECT_EQ(shortMonth, QStringLiteral("May 1, 2010"));
    EXPECT_EQ(amount, QStringLiteral("(1,234.50)"));
    EXPECT_EQ(quantity, QStringLiteral("1,234.50"));
    EXPECT_EQ(plain, QStringLiteral("2.5"));
}

/*
 * Checks fixed-point money that counts ten-thousandths in a 64-bit integer, so 12.34 is held as
 * 123400. Values come in from text, whole units, cents, raw counts or a double with a named
 * rounding; they pass through arithmetic and scaling, and leave as plain text or double. Too large
 * a value is met in three ways: parse gives no value, exact arithmetic and the integer factories
 * throw, and the conversions that take a double stop at the edge of the range. Compile-time
 * assertions guard which operand types are accepted at all.
 */
#include "platform/text/Money.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>

using text::Money;
using text::Rounding;

namespace {

// As an amount this is 922337203685477.5807. The lowest amount is its negative, not the lowest
// 64-bit integer, so negating an amount cannot overflow.
constexpr std::int64_t MaxRaw = std::numeric_limits<std::int64_t>::max();

// Turns a literal into Money for the tables below. A bad literal is reported as a failure and then
// stands for zero.
Money m(const char* text)
{
    const auto v = Money::parse(QString::fromLatin1(text));
    EXPECT_TRUE(v.has_value()) << text;
    return v.value_or(Money());
}

// True only when the expression compiles, so the assertions below can prove that a multiplication
// does not exist, which no running test could do.
template <class A, class B>
concept Multipliable = requires(A a, B b) { a * b; };
// Asks the same question of the factory for whole units, to show that it refuses a double.
template <class T>
concept UnitsFrom = requires(T v) { Money::units(v); };

} // namespace

// Money takes no double by accident: a fractional factor must name its rounding.
static_assert(Multipliable<Money, int>);
static_assert(Multipliable<long long, Money>);
static_assert(!Multipliable<Money, double>);
static_assert(!Multipliable<double, Money>);
// An amount times an amount has no meaning as money.
static_assert(!Multipliable<Money, Money>);
static_assert(UnitsFrom<int> && !UnitsFrom<double>);
// Three units are 3 × 10000 raw, and -1234 cents are -1234 × 100. Standing in a static_assert, the
// line also requires the factories and raw() to be constexpr.
static_assert(Money::units(3).raw() == 30000 && Money::cents(-1234).raw() == -123400);

// Pairs a text with the raw count of ten-thousandths it must give, so the check does not pass
// through any other Money conversion.
struct ParseCase {
    const char* text;
    std::int64_t raw;
};
void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class MoneyParse : public testing::TestWithParam<ParseCase> {};

TEST_P(MoneyParse, ReadsExactTenThousandths)
{
    const auto v = Money::parse(QString::fromLatin1(GetParam().text));
    // This has to be an ASSERT: the next line dereferences the optional, which is undefined when
    // it is empty.
    ASSERT_TRUE(v.has_value()) << GetParam().text;
    EXPECT_EQ(v->raw(), GetParam().raw) << GetParam().text;
}

// Surrounding blanks, a leading plus, grouping commas and a bare point at either end are accepted.
// Digits past the fourth decimal are rounded in one go: 2.99995 is 29999.5 steps and becomes
// 30000, while 0.000049999 is 0.49999 of a step and becomes 0. Rounding digit by digit from the
// right would wrongly lift it to 1.
INSTANTIATE_TEST_SUITE_P(Cases, MoneyParse, testing::Values(
    ParseCase{"0", 0},
    ParseCase{"0.1", 1000},
    ParseCase{"12.34", 123400},
    ParseCase{"-12.34", -123400},
    ParseCase{"+5", 50000},
    ParseCase{"  7 ", 70000},
    ParseCase{".5", 5000},
    ParseCase{"5.", 50000},
    ParseCase{"1,234,567.89", 12345678900},
    ParseCase{"0.00005", 1},     // a fifth decimal rounds half away from zero
    ParseCase{"-0.00005", -1},
    ParseCase{"0.000049999", 0},
    ParseCase{"2.99995", 30000},
    ParseCase{"-0", 0},
    ParseCase{"922337203685477.5807", MaxRaw},
    ParseCase{"-922337203685477.5807", -MaxRaw}));

// A refusal is an empty optional, not zero and not an exception. It covers signs or points without
// digits, a sign that is trailing or set apart, blanks inside the number, exponents, hexadecimal,
// and 922337203685477.5808, which is one step past the largest amount.
TEST(MoneyParseRefusal, RefusesWhatIsNotAPlainAmount)
{
    for (const char* text : {"", "   ", "-", ".", "+.", "1.2.3", "12a", "a12", "1e5", "(5)",
                             "5-", "- 5", "1 000", "922337203685477.5808",
                             "99999999999999999999", "0x10"}) {
        EXPECT_FALSE(Money::parse(QString::fromLatin1(text)).has_value()) << text;
    }
}

// In double, 0.1 + 0.2 is 0.30000000000000004 and ten times 0.1 adds up to slightly less than 1.
// The same sums on integer steps come out exact and can be compared with ==.
TEST(MoneyArithmetic, DecimalSumsAreExact)
{
    EXPECT_EQ(m("0.1") + m("0.2"), m("0.30"));
    EXPECT_EQ(Money::fromDouble(0.1 + 0.2, Rounding::HalfAwayFromZero, 2), Money::cents(30));
    EXPECT_EQ(Money::fromDouble(0.1 + 0.2, Rounding::HalfAwayFromZero), m("0.3"));

    Money total;
    for (int i = 0; i < 10; ++i)
        total += m("0.1");
    EXPECT_EQ(total, Money::units(1));
    EXPECT_EQ(m("100") - m("0.01"), m("99.99"));
    EXPECT_EQ(-m("5.25"), m("-5.25"));
    EXPECT_EQ(m("-5.25").abs(), m("5.25"));
    EXPECT_EQ(m("1.25") * 3, m("3.75"));
    EXPECT_EQ(4 * m("-1.25"), m("-5"));
    EXPECT_LT(m("-0.01"), Money());
    EXPECT_GT(m("10.0001"), m("10"));
    EXPECT_TRUE(m("-0.0001").isNegative());
    // Trailing zeros in the text leave no trace in the value: 1.5 and 1.50 are both 15000 steps.
    EXPECT_TRUE((m("1.5") - m("1.50")).isZero());
    EXPECT_DOUBLE_EQ(m("-1234.5678").toDouble(), -1234.5678);
}

// Signed overflow is undefined in C++, so the range has to be tested before or during the
// operation; a check on the finished result would come too late.
TEST(MoneyArithmetic, ResultsBeyondTheRangeAreRefusedNotWrappedRound)
{
    const Money max = Money::fromRaw(MaxRaw);
    const Money min = -max;
    const Money tenThousandth = Money::fromRaw(1);
    // Each of these wrapped round to an amount of the other sign.
    const std::function<Money()> overflowing[] = {
        [&] { return max + tenThousandth; },
        [&] { return min - tenThousandth; },
        [&] { return max - (-tenThousandth); },
        [&] { return min + (-tenThousandth); },
        [&] { Money t = max; t += tenThousandth; return t; },
        [&] { Money t = min; t -= tenThousandth; return t; },
        [&] { return max * 2; },
        [&] { return -3 * max; },
        [&] { return Money::units(5) * std::numeric_limits<unsigned long long>::max(); },
        [&] { return Money::units(922337203685478LL); },
        [&] { return Money::units(-922337203685478LL); },
        [&] { return Money::units(std::numeric_limits<unsigned long long>::max()); },
        [&] { return Money::cents(92233720368547759LL); },
        [&] { return Money::fromRaw(std::numeric_limits<std::int64_t>::min()); },
    };
    // The cases are stored as lambdas so that nothing is computed until this loop, inside
    // EXPECT_THROW. Evaluated while the table is built, the first of them would throw out of the
    // test.
    for (std::size_t i = 0; i < std::size(overflowing); ++i)
        EXPECT_THROW(overflowing[i](), std::overflow_error) << "case " << i;

    // The edges themselves are amounts.
    EXPECT_EQ((max - tenThousandth + tenThousandth).raw(), MaxRaw);
    EXPECT_EQ((min + max).raw(), 0);
    EXPECT_EQ((max * -1).raw(), -MaxRaw);
    // One unit more would be 9223372036854780000 raw, which is past the limit of
    // 9223372036854775807, so this is the last whole unit that fits.
    EXPECT_EQ(Money::units(922337203685477LL).raw(), 9223372036854770000LL);
    EXPECT_EQ(Money::cents(-92233720368547758LL).raw(), -9223372036854775800LL);
}

// Both amounts are texts, so a row reads as it would on paper. The mode is named in every row
// because the same half goes different ways under different modes.
struct RoundCase {
    const char* amount;
    int decimals;
    Rounding mode;
    const char* expected;
};
void PrintTo(const RoundCase& c, std::ostream* os)
{
    *os << c.amount << " to " << c.decimals << " places, mode " << int(c.mode);
}

class MoneyRounded : public testing::TestWithParam<RoundCase> {};

TEST_P(MoneyRounded, RoundsAsNamed)
{
    const RoundCase& c = GetParam();
    EXPECT_EQ(m(c.amount).rounded(c.decimals, c.mode), m(c.expected))
        << c.amount << " to " << c.decimals << " places";
}

// HalfToEven looks at the last digit kept: 2.345 goes to 2.34 and 2.355 to 2.36. It applies only
// to an exact half, so 2.5001 still goes up to 3. Half away from zero works on the magnitude,
// which takes -2.5 to -3.
INSTANTIATE_TEST_SUITE_P(Cases, MoneyRounded, testing::Values(
    // The program's formats: halves away from zero, negatives mirrored.
    RoundCase{"2.345", 2, Rounding::HalfAwayFromZero, "2.35"},
    RoundCase{"-2.345", 2, Rounding::HalfAwayFromZero, "-2.35"},
    RoundCase{"2.3449", 2, Rounding::HalfAwayFromZero, "2.34"},
    RoundCase{"2.5", 0, Rounding::HalfAwayFromZero, "3"},
    RoundCase{"-2.5", 0, Rounding::HalfAwayFromZero, "-3"},
    RoundCase{"-0.5", 0, Rounding::HalfAwayFromZero, "-1"},
    RoundCase{"0.4999", 0, Rounding::HalfAwayFromZero, "0"},
    // The language's Round(): halves to the even neighbour.
    RoundCase{"2.5", 0, Rounding::HalfToEven, "2"},
    RoundCase{"3.5", 0, Rounding::HalfToEven, "4"},
    RoundCase{"-2.5", 0, Rounding::HalfToEven, "-2"},
    RoundCase{"-3.5", 0, Rounding::HalfToEven, "-4"},
    RoundCase{"0.5", 0, Rounding::HalfToEven, "0"},
    RoundCase{"2.5001", 0, Rounding::HalfToEven, "3"},
    RoundCase{"252.5", 0, Rounding::HalfToEven, "252"},
    RoundCase{"2.345", 2, Rounding::HalfToEven, "2.34"},
    RoundCase{"2.355", 2, Rounding::HalfToEven, "2.36"},
    // Truncation.
    RoundCase{"2.9999", 2, Rounding::TowardZero, "2.99"},
    RoundCase{"-2.9999", 0, Rounding::TowardZero, "-2"},
    // Nothing to round.
    RoundCase{"-7.12", 2, Rounding::HalfToEven, "-7.12"},
    RoundCase{"1.2345", 4, Rounding::HalfAwayFromZero, "1.2345"},
    // Large values keep every digit.
    RoundCase{"900000000000000.5", 0, Rounding::HalfAwayFromZero, "900000000000001"},
    RoundCase{"-900000000000000.5", 0, Rounding::HalfToEven, "-900000000000000"}));

// The order of the fields follows the arguments of fromDouble: value, mode, decimals. The result
// is compared as a raw count, so 2.68 stands as 26800.
struct DoubleCase {
    double value;
    Rounding mode;
    int decimals;
    std::int64_t raw;
};
void PrintTo(const DoubleCase& c, std::ostream* os)
{
    *os << c.value << " to " << c.decimals << " places, mode " << int(c.mode);
}

class MoneyFromDouble : public testing::TestWithParam<DoubleCase> {};

TEST_P(MoneyFromDouble, RoundsTheValueAsShown)
{
    const DoubleCase& c = GetParam();
    EXPECT_EQ(Money::fromDouble(c.value, c.mode, c.decimals).raw(), c.raw) << c.value;
}

// Unlike the operators, this conversion does not throw: 1e300 stops at the largest amount, -1e300
// at the lowest, and NaN becomes zero. HalfToEven also judges the decimal digits: 2.665 counts as
// an exact half and goes to 2.66, 2.675 to 2.68.
INSTANTIATE_TEST_SUITE_P(Cases, MoneyFromDouble, testing::Values(
    // 2.675 is stored as 2.67499999…; it rounds as typed.
    DoubleCase{2.675, Rounding::HalfAwayFromZero, 2, 26800},
    DoubleCase{-2.675, Rounding::HalfAwayFromZero, 2, -26800},
    DoubleCase{2.675, Rounding::HalfToEven, 2, 26800},
    DoubleCase{2.665, Rounding::HalfToEven, 2, 26600},
    DoubleCase{1.005, Rounding::HalfAwayFromZero, 2, 10100},
    DoubleCase{2.5, Rounding::HalfToEven, 0, 20000},
    DoubleCase{3.5, Rounding::HalfToEven, 0, 40000},
    DoubleCase{0.1 + 0.2, Rounding::HalfAwayFromZero, 4, 3000},
    DoubleCase{1234567.891, Rounding::TowardZero, 2, 12345678900},
    DoubleCase{1e300, Rounding::HalfAwayFromZero, 2, MaxRaw},
    DoubleCase{-1e300, Rounding::HalfAwayFromZero, 2, -MaxRaw},
    DoubleCase{std::numeric_limits<double>::quiet_NaN(), Rounding::HalfAwayFromZero, 2, 0}));

// One row type serves three operations; the factor is a multiplier, a percentage or a divisor
// depending on op.
struct ScaleCase {
    const char* amount;
    enum { Times, Percent, Divided } op;
    double factor;
    Rounding mode;
    int decimals;
    const char* expected;
};
void PrintTo(const ScaleCase& c, std::ostream* os)
{
    *os << c.amount << " op " << int(c.op) << " " << c.factor << " to " << c.decimals;
}

class MoneyScaled : public testing::TestWithParam<ScaleCase> {};

TEST_P(MoneyScaled, RoundsTheResultAsNamed)
{
    const ScaleCase& c = GetParam();
    const Money a = m(c.amount);
    // Whatever is neither Times nor Percent falls through to the division, so a new operation
    // needs its own branch here.
    const Money r = c.op == ScaleCase::Times     ? a.times(c.factor, c.mode, c.decimals)
                    : c.op == ScaleCase::Percent ? a.percent(c.factor, c.mode, c.decimals)
                                                 : a.dividedBy(c.factor, c.mode, c.decimals);
    EXPECT_EQ(r, m(c.expected)) << c.amount << " op " << int(c.op) << " " << c.factor;
}

// The factor counts with its 15 digits: 25/12 is taken as 2.08333333333333, and 1200 times that is
// 2499.999999999996, which rounds to 2500 at four decimals. The rounding is done once, on the
// exact result: half of 0.05 is 0.025, giving 0.03 away from zero and 0.02 to even. A product
// beyond the range stops at the largest amount. Division by zero gives zero, with no exception, so
// callers get no sign of it.
INSTANTIATE_TEST_SUITE_P(Cases, MoneyScaled, testing::Values(
    // Gross of a line: cartons times rate, rounded to a whole number half to even.
    ScaleCase{"101", ScaleCase::Times, 2.5, Rounding::HalfToEven, 0, "252"},
    ScaleCase{"1", ScaleCase::Times, 3.5, Rounding::HalfToEven, 0, "4"},
    ScaleCase{"101", ScaleCase::Times, 2.5, Rounding::HalfAwayFromZero, 4, "252.5"},
    ScaleCase{"12.5", ScaleCase::Times, -2, Rounding::HalfAwayFromZero, 2, "-25"},
    // 25 pieces of a 12-piece carton: the quantity counts with its 15 digits.
    ScaleCase{"1200", ScaleCase::Times, 25.0 / 12.0, Rounding::HalfAwayFromZero, 4, "2500"},
    ScaleCase{"10", ScaleCase::Times, 0.1 + 0.2, Rounding::TowardZero, 2, "3"},
    ScaleCase{"1.15", ScaleCase::Times, 1.15, Rounding::HalfAwayFromZero, 2, "1.32"},
    ScaleCase{"1", ScaleCase::Times, 0.000000001, Rounding::HalfAwayFromZero, 4, "0"},
    ScaleCase{"900000000000000", ScaleCase::Times, 2, Rounding::HalfAwayFromZero, 2,
              "922337203685477.5807"},
    // Withholding tax: 3.5% of 2,300.00 is exactly 80.5, which the language's Round() takes
    // to the even 80 (a double product, 80.50000000000001, would give 81).
    ScaleCase{"2300", ScaleCase::Percent, 3.5, Rounding::HalfToEven, 0, "80"},
    ScaleCase{"2300", ScaleCase::Percent, 3.5, Rounding::HalfAwayFromZero, 0, "81"},
    ScaleCase{"2500", ScaleCase::Percent, 3.5, Rounding::HalfToEven, 0, "88"},
    // Discounts by percentage.
    ScaleCase{"1000", ScaleCase::Percent, 2.5, Rounding::HalfAwayFromZero, 2, "25"},
    ScaleCase{"12.34", ScaleCase::Percent, 15, Rounding::HalfAwayFromZero, 2, "1.85"},
    ScaleCase{"0.05", ScaleCase::Percent, 50, Rounding::HalfAwayFromZero, 2, "0.03"},
    ScaleCase{"0.05", ScaleCase::Percent, 50, Rounding::HalfToEven, 2, "0.02"},
    ScaleCase{"-0.05", ScaleCase::Percent, 50, Rounding::HalfAwayFromZero, 2, "-0.03"},
    ScaleCase{"250", ScaleCase::Percent, 100, Rounding::HalfAwayFromZero, 2, "250"},
    // Division by a count or a quantity.
    ScaleCase{"100", ScaleCase::Divided, 3, Rounding::HalfAwayFromZero, 4, "33.3333"},
    ScaleCase{"200", ScaleCase::Divided, 3, Rounding::HalfAwayFromZero, 2, "66.67"},
    ScaleCase{"1", ScaleCase::Divided, 8, Rounding::HalfToEven, 2, "0.12"},
    ScaleCase{"1", ScaleCase::Divided, 8, Rounding::HalfAwayFromZero, 2, "0.13"},
    ScaleCase{"-1", ScaleCase::Divided, 8, Rounding::HalfAwayFromZero, 2, "-0.13"},
    ScaleCase{"7.5", ScaleCase::Divided, 0.25, Rounding::HalfAwayFromZero, 4, "30"},
    ScaleCase{"5", ScaleCase::Divided, -2, Rounding::HalfAwayFromZero, 4, "-2.5"},
    ScaleCase{"5", ScaleCase::Divided, 0, Rounding::HalfAwayFromZero, 4, "0"},
    ScaleCase{"5", ScaleCase::Divided, 1e30, Rounding::HalfAwayFromZero, 4, "0"}));

// Without arguments the text has two decimals and halves go away from zero.
TEST(MoneyText, PlainTextHasExactlyTheAskedDecimals)
{
    EXPECT_EQ(m("-1234.5").toPlainString(), QStringLiteral("-1234.50"));
    EXPECT_EQ(m("0.005").toPlainString(), QStringLiteral("0.01"));
    EXPECT_EQ(m("-0.005").toPlainString(), QStringLiteral("-0.01"));
    // The sign is decided after rounding, so -0.004 does not print as "-0.00".
    EXPECT_EQ(m("-0.004").toPlainString(), QStringLiteral("0.00"));
    EXPECT_EQ(m("2.5").toPlainString(0, Rounding::HalfToEven), QStringLiteral("2"));
    EXPECT_EQ(m("1234567.1234").toPlainString(4), QStringLiteral("1234567.1234"));
    EXPECT_EQ(m("-922337203685477.5807").toPlainString(4),
              QStringLiteral("-922337203685477.5807"));
}

/*
 * Checks how text typed or pasted into amount boxes is read, shown and restricted, mostly through
 * tables of text and expected result. Two ways of reading are kept apart: one takes the number a
 * text begins with and falls back to zero, the other demands that the whole text be a number and
 * otherwise gives nothing. Reformatting follows the strict reading, while the limit of the amount
 * box follows the lenient one. `typedKey` reduces a key press to the single character, or
 * Backspace, that the box filters take together with the text already there.
 */
#include "platform/text/AmountInput.h"

#include <gtest/gtest.h>

#include <limits>

using text::Backspace;
using text::MinusSign;
using text::Money;

namespace {

// Turns the expected amount of a table row into Money. It uses EXPECT because ASSERT cannot be
// used in a function that returns a value, so a mistyped row is reported and then compared as
// zero.
Money m(const char* text)
{
    const auto v = Money::parse(QString::fromLatin1(text));
    EXPECT_TRUE(v.has_value()) << text;
    return v.value_or(Money());
}

} // namespace

// Reading stops at the first character that cannot continue the number: "1,234.50" gives 1, as a
// comma ends it. An exponent counts only when it has digits, so "1e" is 1 but "1e3" is 1000.
// Leading spaces are skipped, but a space after the sign or an opening parenthesis leaves 0.
// Amounts round to four decimals with halves going up, so 0.12345 becomes 0.1235.
TEST(LeadingNumber, ReadsTheNumberTheTextBeginsWith)
{
    const struct {
        const char* text;
        double value;
        const char* amount;
    } cases[] = {
        {"12.50", 12.5, "12.5"},
        {"  -3.5x", -3.5, "-3.5"},
        {"+7", 7, "7"},
        {"12abc", 12, "12"},
        {"1,234.50", 1, "1"},
        {"1.2.3", 1.2, "1.2"},
        {".5", 0.5, "0.5"},
        {"-.25", -0.25, "-0.25"},
        {"1e3", 1000, "1000"},
        {"2.5E-1", 0.25, "0.25"},
        {"1e", 1, "1"},
        {"7e+x", 7, "7"},
        {"0.12345", 0.12345, "0.1235"},
        {" (12.50)", 0, "0"},
        {"(12.50)", 0, "0"},
        {"", 0, "0"},
        {"   ", 0, "0"},
        {"abc", 0, "0"},
        {"-", 0, "0"},
        {".", 0, "0"},
        {"- 5", 0, "0"},
        {"9999999.01", 9999999.01, "9999999.01"},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(text::leadingNumber(QString::fromLatin1(c.text)), c.value) << c.text;
        EXPECT_EQ(text::leadingAmount(QString::fromLatin1(c.text)), m(c.amount)) << c.text;
    }
    // Beyond the range of money the amount is held at the largest one.
    EXPECT_EQ(text::leadingAmount(u"-99999999999999999999").raw(),
              -std::numeric_limits<std::int64_t>::max());
}

// Parentheses mean a negative amount, so "(12.50)" is -12.5 here although the leading reading
// gives 0. Spaces are allowed around the number and just inside the parentheses, and one side of
// the decimal point may be empty, but not both.
TEST(Numeric, WholeTextMustBeANumber)
{
    const struct {
        const char* text;
        double value;
        const char* amount;
    } numbers[] = {
        {"12.50", 12.5, "12.5"},
        {" 12.50 ", 12.5, "12.5"},
        {"-12.5", -12.5, "-12.5"},
        {"+3", 3, "3"},
        {" (12.50)", -12.5, "-12.5"},
        {"(1,234.50)", -1234.5, "-1234.5"},
        {"( 5 )", -5, "-5"},
        {"1,234,567.89", 1234567.89, "1234567.89"},
        {"0", 0, "0"},
        {"(0.00)", 0, "0"},
        {".5", 0.5, "0.5"},
        {"5.", 5, "5"},
        {"1e3", 1000, "1000"},
        {"99999999", 99999999, "99999999"},
        {"0.00005", 0.00005, "0.0001"},
    };
    for (const auto& c : numbers) {
        // All three functions must agree on what a number is: each row here passes all of them,
        // and each text in the next list fails all of them.
        const QString t = QString::fromLatin1(c.text);
        EXPECT_TRUE(text::isNumeric(t)) << c.text;
        ASSERT_TRUE(text::numericValue(t).has_value()) << c.text;
        EXPECT_DOUBLE_EQ(*text::numericValue(t), c.value) << c.text;
        EXPECT_EQ(text::numericAmount(t), std::optional<Money>(m(c.amount))) << c.text;
    }
    // A sign within parentheses, a parenthesis without its partner, a space between digits and a
    // trailing sign are all refused. "12abc" and "1.2.3" are refused too, though the leading
    // reading takes 12 and 1.2 from them.
    for (const char* t : {"", "  ", "-", "+", ".", "abc", "12abc", "1.2.3", "1 000", "(-5)",
                          "(5", "5)", "()", "1e", ",5", "12/5", "--5", "5-"}) {
        EXPECT_FALSE(text::isNumeric(QString::fromLatin1(t))) << t;
        EXPECT_FALSE(text::numericValue(QString::fromLatin1(t)).has_value()) << t;
        EXPECT_FALSE(text::numericAmount(QString::fromLatin1(t)).has_value()) << t;
    }
    // A comma is a thousands separator only in its place; "1,5" pasted into a box was read as 15.
    const struct {
        const char* text;
        const char* amount; // nullptr: not a number
    } commas[] = {
        {"1,000.5", "1000.5"},
        {"12,345,678", "12345678"},
        {"-1,000", "-1000"},
        {"(1,000)", "-1000"},
        {"999,999.99", "999999.99"},
        {"1,000e2", "100000"},
        {"1,5", nullptr},
        {"12,34", nullptr},
        {"1,5000", nullptr},
        {"1234,567", nullptr},
        {"1,234,56", nullptr},
        {"1,,000", nullptr},
        {"1,000,", nullptr},
        {"1,000.", "1000"},
        {"1.000,5", nullptr},
        {"0.1,5", nullptr},
        {"1,00.0", nullptr},
    };
    for (const auto& c : commas) {
        const QString t = QString::fromLatin1(c.text);
        EXPECT_EQ(text::isNumeric(t), c.amount != nullptr) << c.text;
        EXPECT_EQ(text::numericAmount(t), c.amount ? std::optional<Money>(m(c.amount)) : std::nullopt) << c.text;
        // `Money::parse` has to apply the same comma rule, so both are held to the same expected
        // amount.
        const auto parsed = Money::parse(t);
        if (t.startsWith(u'(') || t.contains(u'e'))
            continue; // parse() takes plain decimals only
        EXPECT_EQ(parsed, c.amount ? std::optional<Money>(m(c.amount)) : std::nullopt) << c.text;
    }

    // A number, but not an amount money can hold.
    EXPECT_TRUE(text::isNumeric(u"1e20"));
    // Money holds ten-thousandths in 64 bits, about 922 trillion at most. The strict reading gives
    // nothing beyond that, where `leadingAmount` holds the amount at the limit.
    EXPECT_FALSE(text::numericAmount(u"1e20").has_value());
}

// The second section of a format is for negatives and is used exactly as written, so its leading
// space shows up in " (5.00)". With one section the same value gets a minus sign. Text that is not
// a number, the empty text included, comes back unchanged.
TEST(FormatIfNumeric, ReformatsNumbersAndKeepsOtherText)
{
    EXPECT_EQ(text::formatIfNumeric(u"12.5", u"0.00; (0.00)"), QStringLiteral("12.50"));
    EXPECT_EQ(text::formatIfNumeric(u"-5", u"#0.00; (#0.00)"), QStringLiteral(" (5.00)"));
    EXPECT_EQ(text::formatIfNumeric(u" (5.00)", u"#0.00"), QStringLiteral("-5.00"));
    // As a double, 2.675 lies slightly below the half and would round to 2.67, so this passes only
    // if the rounding is done in decimal.
    EXPECT_EQ(text::formatIfNumeric(u"2.675", u"0.00"), QStringLiteral("2.68"));
    EXPECT_EQ(text::formatIfNumeric(u"1,234.5", u"#,##0.00; (#,##0.00)"),
              QStringLiteral("1,234.50"));
    EXPECT_EQ(text::formatIfNumeric(u"", u"0.00"), QString());
    EXPECT_EQ(text::formatIfNumeric(u"12a", u"0.00"), QStringLiteral("12a"));
}

namespace {

// `text` is what the box holds before the key arrives. The two flags are the expected answers for
// a box that takes a minus sign and for one that does not.
struct KeyCase {
    const char* text;
    char16_t key;
    bool withMinus;
    bool withoutMinus;
};
// GoogleTest finds this through the type's namespace and uses it to print the parameter. The key
// is shown as a number since some, such as Backspace, have no visible form.
void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << '"' << c.text << "\" + key " << int(c.key);
}

class AmountBoxKeys : public testing::TestWithParam<KeyCase> {};

} // namespace

TEST_P(AmountBoxKeys, TakesOnlyWhatAnAmountNeeds)
{
    // Each case runs in both modes, so a change to the minus rule cannot quietly alter the other
    // box.
    const KeyCase& c = GetParam();
    const QString t = QString::fromLatin1(c.text);
    EXPECT_EQ(text::amountBoxAccepts(t, QChar(c.key), MinusSign::Accepted), c.withMinus)
        << "'" << c.text << "' + " << int(c.key) << " (carriage)";
    EXPECT_EQ(text::amountBoxAccepts(t, QChar(c.key), MinusSign::Refused), c.withoutMinus)
        << "'" << c.text << "' + " << int(c.key);
}

// The limit looks at the number before the key, not at the result: "9999999" still takes a 5 and
// becomes 99999995, after which only Backspace works. It is measured on the leading number, so
// negative text stays below it however many digits it has. A minus is accepted after "12" as well,
// because its position is not checked.
INSTANTIATE_TEST_SUITE_P(Cases, AmountBoxKeys, testing::Values(
    KeyCase{"", u'0', true, true},
    KeyCase{"12", u'9', true, true},
    KeyCase{"12", u'.', true, true},
    KeyCase{"12.5", u'.', false, false},   // one decimal point
    KeyCase{"12", u'-', true, false},      // minus in the carriage box only
    KeyCase{"", u'-', true, false},
    KeyCase{"12", u'/', false, false},
    KeyCase{"12", u'a', false, false},
    KeyCase{"12", u' ', false, false},
    KeyCase{"12", u',', false, false},
    KeyCase{"12", u'+', false, false},
    KeyCase{"12", u'\r', false, false},
    KeyCase{"12", u'\t', false, false},
    KeyCase{"12", u'\x16', false, false}, // Ctrl+V as a character
    KeyCase{"12", u'\x0663', false, false}, // an Arabic-Indic digit is not a digit here
    KeyCase{"12", 0x08, true, true},       // Backspace
    // At exactly 9,999,999 digits may still be typed; above it only Backspace.
    KeyCase{"9999999", u'5', true, true},
    KeyCase{"9999999", u'a', false, false},
    KeyCase{"9999999.", u'5', true, true},
    KeyCase{"9999999.01", u'5', false, false},
    KeyCase{"12345678", u'.', false, false},
    KeyCase{"12,345,678", u'5', true, true}, // the leading number of this text is 12
    KeyCase{"12345678", u'-', false, false},
    KeyCase{"12345678", 0x08, true, true},
    KeyCase{" (12345678.00)", u'1', true, true}, // reads 0
    KeyCase{"-99999999", u'1', true, true}));

// Keys are refused only once the text is longer than the limit, so a text of exactly 8 characters
// still accepts a digit. Backspace is accepted at any length, or an overlong text could not be
// shortened.
TEST(DigitsOnlyKeys, DigitsAndBackspaceUpToTheLimit)
{
    EXPECT_TRUE(text::digitsOnlyAccepts(u"", u'0', 8));
    EXPECT_TRUE(text::digitsOnlyAccepts(u"1234567", u'8', 8));
    EXPECT_TRUE(text::digitsOnlyAccepts(u"12345678", u'9', 8)); // the box's own length stops it
    EXPECT_FALSE(text::digitsOnlyAccepts(u"123456789", u'1', 8));
    EXPECT_TRUE(text::digitsOnlyAccepts(u"123456789", Backspace, 8));
    for (char16_t k : {u'a', u'-', u'.', u' ', u'/', u'+'})
        EXPECT_FALSE(text::digitsOnlyAccepts(u"12", QChar(k), 8)) << int(k);
    EXPECT_TRUE(text::digitsOnlyAccepts(u"12", Backspace, 8));
    EXPECT_TRUE(text::digitsOnlyAccepts(u"1234", u'5', 4));
    EXPECT_FALSE(text::digitsOnlyAccepts(u"12345", u'5', 4));
}

// Unlike the amount box, this one has no mode that takes a minus sign, and its optional limit
// counts characters, not the value: 14 are still accepted with a limit of 14, 15 are not.
TEST(DecimalBoxKeys, UnsignedDecimalsOnly)
{
    EXPECT_TRUE(text::decimalBoxAccepts(u"", u'5'));
    EXPECT_TRUE(text::decimalBoxAccepts(u"15", u'.'));
    EXPECT_FALSE(text::decimalBoxAccepts(u"1.5", u'.'));
    for (char16_t k : {u'-', u'/', u'a', u' ', u'+', u'\r'})
        EXPECT_FALSE(text::decimalBoxAccepts(u"15", QChar(k))) << int(k);
    EXPECT_TRUE(text::decimalBoxAccepts(u"1.5", Backspace));
    // With a length limit of 14: from 15 characters on, Backspace only.
    EXPECT_TRUE(text::decimalBoxAccepts(u"12345678901234", u'5', 14));
    EXPECT_FALSE(text::decimalBoxAccepts(u"123456789012345", u'5', 14));
    EXPECT_TRUE(text::decimalBoxAccepts(u"123456789012345", Backspace, 14));
}

// Backspace is recognised by its key code, whatever the modifiers or the text, even an empty one.
// Other keys are judged by their text, which must be printable. Shift and the keypad flag do not
// matter.
TEST(TypedKey, BackspaceAndPrintableCharactersOnly)
{
    EXPECT_EQ(text::typedKey(Qt::Key_Backspace, Qt::NoModifier, u"\b"), Backspace);
    EXPECT_EQ(text::typedKey(Qt::Key_Backspace, Qt::ControlModifier, u""), Backspace);
    EXPECT_EQ(text::typedKey(Qt::Key_5, Qt::NoModifier, u"5"), QChar(u'5'));
    EXPECT_EQ(text::typedKey(Qt::Key_5, Qt::KeypadModifier, u"5"), QChar(u'5'));
    EXPECT_EQ(text::typedKey(Qt::Key_A, Qt::ShiftModifier, u"A"), QChar(u'A'));
    EXPECT_EQ(text::typedKey(Qt::Key_Space, Qt::NoModifier, u" "), QChar(u' '));
    EXPECT_EQ(text::typedKey(Qt::Key_Minus, Qt::NoModifier, u"-"), QChar(u'-'));
    EXPECT_FALSE(text::typedKey(Qt::Key_S, Qt::ControlModifier, u"\x13").has_value());
    // The text is a printable "v", so it has to be the Control modifier that rules it out;
    // otherwise the shortcut would count as a typed letter.
    EXPECT_FALSE(text::typedKey(Qt::Key_V, Qt::ControlModifier, u"v").has_value());
    EXPECT_FALSE(text::typedKey(Qt::Key_Left, Qt::NoModifier, u"").has_value());
    // Delete, Return and Tab do carry text, but it is a control character, so they are not taken
    // as typed input.
    EXPECT_FALSE(text::typedKey(Qt::Key_Delete, Qt::NoModifier, u"\x7f").has_value());
    EXPECT_FALSE(text::typedKey(Qt::Key_Return, Qt::NoModifier, u"\r").has_value());
    EXPECT_FALSE(text::typedKey(Qt::Key_Tab, Qt::NoModifier, u"\t").has_value());
}

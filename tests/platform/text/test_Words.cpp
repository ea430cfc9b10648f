/*
 * Checks the wording of amounts in English, as whole units in words followed by the cents as a
 * fraction of 100. Each table row is parsed into Money and the full sentence is compared, so
 * commas, hyphens and spacing count too. Separate tests cover the largest Money and the variant
 * that closes the sentence with "only.".
 */
#include "platform/text/Words.h"

#include <gtest/gtest.h>

#include <limits>

using text::Money;

namespace {

struct WordsCase {
    const char* amount;
    const char* words;
};
// Names a failing row by its amount alone, since the words can run to several lines.
void PrintTo(const WordsCase& c, std::ostream* os) { *os << c.amount; }

class AmountInWords : public testing::TestWithParam<WordsCase> {};

} // namespace

TEST_P(AmountInWords, WritesTheAmountInEnglishWords)
{
    const auto amount = Money::parse(QString::fromLatin1(GetParam().amount));
    // Stops the row here if the literal does not parse, because the next line dereferences the
    // optional.
    ASSERT_TRUE(amount.has_value()) << GetParam().amount;
    EXPECT_EQ(text::amountInWords(*amount), QString::fromLatin1(GetParam().words))
        << GetParam().amount;
}

// The number is worded in groups of three digits joined by commas, and a group of zeros is left
// out: 1000001 reads "one million, one". Within a group there is no "and"; that word appears only
// before the cents, which always have two digits. Rounding to cents comes first and can carry into
// the words, so 5.995 reads "six and 00/100".
INSTANTIATE_TEST_SUITE_P(Cases, AmountInWords, testing::Values(
    WordsCase{"0", "zero and 00/100"},
    WordsCase{"0.5", "zero and 50/100"},
    WordsCase{"1", "one and 00/100"},
    WordsCase{"10", "ten and 00/100"},
    WordsCase{"12", "twelve and 00/100"},
    WordsCase{"15", "fifteen and 00/100"},
    WordsCase{"20", "twenty and 00/100"},
    WordsCase{"21", "twenty-one and 00/100"},
    WordsCase{"21.5", "twenty-one and 50/100"},
    WordsCase{"99.99", "ninety-nine and 99/100"},
    WordsCase{"100", "one hundred and 00/100"},
    WordsCase{"101", "one hundred one and 00/100"},
    WordsCase{"110", "one hundred ten and 00/100"},
    WordsCase{"115", "one hundred fifteen and 00/100"},
    WordsCase{"999", "nine hundred ninety-nine and 00/100"},
    WordsCase{"1000", "one thousand and 00/100"},
    WordsCase{"1010", "one thousand, ten and 00/100"},
    WordsCase{"1100", "one thousand, one hundred and 00/100"},
    WordsCase{"1234.34", "one thousand, two hundred thirty-four and 34/100"},
    WordsCase{"12000", "twelve thousand and 00/100"},
    WordsCase{"20000", "twenty thousand and 00/100"},
    WordsCase{"100000", "one hundred thousand and 00/100"},
    WordsCase{"1000500", "one million, five hundred and 00/100"},
    WordsCase{"2000015", "two million, fifteen and 00/100"},
    WordsCase{"1001000", "one million, one thousand and 00/100"},
    WordsCase{"1000001", "one million, one and 00/100"},
    WordsCase{"1010000", "one million, ten thousand and 00/100"},
    WordsCase{"100000000", "one hundred million and 00/100"},
    WordsCase{"12345678.90",
              "twelve million, three hundred forty-five thousand, six hundred seventy-eight and "
              "90/100"},
    WordsCase{"1000000000000", "one trillion and 00/100"},
    // The largest amount an amount box can hold (14 characters).
    WordsCase{"99999999999999",
              "ninety-nine trillion, nine hundred ninety-nine billion, nine hundred ninety-nine "
              "million, nine hundred ninety-nine thousand, nine hundred ninety-nine and 00/100"},
    // Cents as the box shows them: rounded half away from zero.
    WordsCase{"0.005", "zero and 01/100"},
    WordsCase{"0.0049", "zero and 00/100"},
    WordsCase{"5.995", "six and 00/100"},
    // A negative total is shown in parentheses, which reads as zero.
    WordsCase{"-12.5", "zero and 00/100"}));

// The raw maximum is 922337203685477.5807. The words reach up to trillions, and .5807 rounds to 58
// cents.
TEST(AmountInWordsLimits, LargestMoney)
{
    EXPECT_EQ(text::amountInWords(Money::fromRaw(std::numeric_limits<std::int64_t>::max())),
              QStringLiteral("nine hundred twenty-two trillion, three hundred thirty-seven "
                             "billion, two hundred three million, six hundred eighty-five "
                             "thousand, four hundred seventy-seven and 58/100"));
}

// 123434 cents are 1234.34. Zero gets the same ending and is not turned into an empty text.
TEST(AmountInWordsOnly, EndsWithOnly)
{
    EXPECT_EQ(text::amountInWordsOnly(Money::cents(123434)),
              QStringLiteral("one thousand, two hundred thirty-four and 34/100 only."));
    EXPECT_EQ(text::amountInWordsOnly(Money()), QStringLiteral("zero and 00/100 only."));
}

/*
 * Spells a money amount in English by putting words in front of a growing result that starts as
 * the cents fraction. The loop runs from the last digit to the first, so a group's scale name is
 * in place before its tens and hundreds go in front of it. The second function only appends the
 * closing word to what the first returns.
 */
#include "platform/text/Words.h"

namespace text {

namespace {

const char* const Ones[] = {"zero", "one", "two",   "three", "four",
                            "five", "six", "seven", "eight", "nine"};
const char* const Teens[] = {"ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                             "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
const char* const Tens[] = {"",      "ten",   "twenty",  "thirty", "forty",
                            "fifty", "sixty", "seventy", "eighty", "ninety"};
// Money holds at most 15 whole digits, so "trillion" is the largest scale ever needed.
const char* const Scales[] = {"", "thousand", "million", "billion", "trillion"};

QString word(const char* w)
{
    return QString::fromLatin1(w);
}

} // namespace

QString amountInWords(Money amount)
{
    if (amount.isNegative())
        amount = Money();
    // Rounding comes before the split so that a carry reaches the whole part: 1.995 has raw 19950,
    // becomes 20000 and reads "two and 00/100".
    const std::int64_t raw = amount.rounded(2, Rounding::HalfAwayFromZero).raw();
    const std::int64_t whole = raw / Money::Scale;
    const int cents = int(raw % Money::Scale / (Money::Scale / 100));

    QString result = QStringLiteral("and ") + QString::number(cents).rightJustified(2, u'0') +
                     QStringLiteral("/100");

    // Walk the digits from the units up; place i counts from 1 at the most significant digit.
    const QString s = QString::number(whole);
    const int n = int(s.size());
    auto digitAt = [&](int place) { return s[place - 1].unicode() - u'0'; };
    bool groupWritten = false;
    for (int i = n; i >= 1; --i) {
        const int d = digitAt(i);
        const int pos = n - i + 1; // 1 for the units digit
        switch (pos % 3) {
        case 0: // hundreds
            if (d > 0)
                result = word(Ones[d]) + QStringLiteral(" hundred ") + result;
            break;
        case 2: // tens
            if (d > 0)
                result = word(Tens[d]) + (digitAt(i + 1) != 0 ? u'-' : u' ') + result;
            break;
        default: { // units of a group of three
            QString part;
            bool counts = true;
            bool skipTens = false;
            // The leading digit has no digit before it to look at. It is 0 only for amounts below
            // one, which then read "zero".
            if (i == 1) {
                part = word(Ones[d]) + u' ';
            } else if (digitAt(i - 1) == 1) {
                part = word(Teens[d]) + u' ';
                // The teen word has used up the tens digit, so the loop must step past it.
                skipTens = true;
            } else if (d > 0) {
                part = word(Ones[d]) + u' ';
            } else {
                // A zero still names its group if the tens or hundreds digit is set. In 1000000
                // the thousands group is all zeros, so "thousand" is left out.
                counts = digitAt(i - 1) != 0 || (i > 2 && digitAt(i - 2) != 0);
            }
            if (counts) {
                // Dividing pos by 3 gives the scale: 4 gives "thousand", 7 gives "million".
                if (pos > 1)
                    part += word(Scales[pos / 3]) +
                            (groupWritten ? QStringLiteral(", ") : QStringLiteral(" "));
                groupWritten = true;
            }
            result = part + result;
            if (skipTens)
                --i;
            break;
        }
        }
    }
    return result;
}

QString amountInWordsOnly(Money amount)
{
    return amountInWords(amount) + QStringLiteral(" only.");
}

} // namespace text

#pragma once
// An amount in lower-case English words, as the document forms show and store a total.

#include "platform/text/Money.h"

#include <QString>

namespace text {

// The words of the whole part, then "and ", the cents as two digits and "/100":
// 1234.34 -> "one thousand, two hundred thirty-four and 34/100". Groups are joined by ", "
// except that the lowest group with words follows the one above it after a plain blank
// ("one thousand, ten", "twelve thousand"); tens and units by "-" ("twenty-one").
// The amount is taken to the cent, halves away from zero, as the total's box shows it.
// A negative amount reads as zero, as a total shown in parentheses does on the forms.
QString amountInWords(Money amount);

// amountInWords() followed by " only.": the stored words of a document. The form's caption
// puts the currency name and a blank in front.
QString amountInWordsOnly(Money amount);

} // namespace text

#pragma once
// The totals of an item document: the column sums under the grid, the totals panel
// (discount, gross total, carriage, net total, amount received, balance) and the net total
// in words. Typed amounts count to the cent, so what is shown is what is posted.

#include "platform/text/Money.h"
#include "vouchers/common/LineArithmetic.h"

#include <QString>

#include <vector>

namespace vouchers {

struct LineSums {
    double crtn = 0;
    double crtnPcs = 0;
    double bonus = 0;
    double bonusPcs = 0;
    double quantity = 0;
    text::Money gross;
    text::Money disc;
    text::Money net;
    bool inRange = true; // false when a money sum would leave Money's range
};

// Sums of the filled cells of every line; blank cells add nothing.
LineSums sumLines(const std::vector<EntryLine>& lines);

// A typed amount box: its value to the cent; nullopt when its text is not a number.
std::optional<text::Money> typedAmount(const QString& boxText);

struct Totals {
    LineSums sums;
    text::Money discount;
    text::Money grossTotal; // net of the lines less the discount
    text::Money carriage;
    text::Money netTotal;   // gross total plus carriage
    text::Money received;
    text::Money balance;    // net total less received
    bool inRange = true;
};

// The totals from the lines and the three typed amounts. `walkIn`: the party must settle in
// full, so the amount received is the net total whatever was typed.
Totals computeTotals(const std::vector<EntryLine>& lines, text::Money discount, text::Money carriage,
                     text::Money received, bool walkIn);

// The amount formats of the totals.
inline constexpr char16_t AmountFormat[] = u"0.00; (0.00)";
inline constexpr char16_t CartonsFormat[] = u"0.0000; (0.0000)";

// The caption beside "Amount in Words:": the currency name, a blank, the words of the net
// total (a negative total reads as zero) and " only.".
QString amountInWordsCaption(const QString& currencyName, text::Money netTotal);

} // namespace vouchers

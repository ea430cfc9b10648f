#pragma once
// How the forms read what is typed into amount, quantity and serial boxes, and which keys
// those boxes take. Pure functions on the box's text, so that a key-press handler or an
// event filter can call them with the text and the typed character.

#include "platform/text/Money.h"

#include <QChar>
#include <QString>
#include <QStringView>
#include <qnamespace.h>

#include <limits>
#include <optional>

namespace text {

// ---- Reading a text as a number

// The leading number: leading blanks skipped, then an optional sign, digits with at most one
// "." and an optional exponent, read as far as they go. A text that does not begin with a
// number reads 0: the empty text, "abc", and an amount shown in parentheses such as
// " (12.50)". "12abc" reads 12, "1,234" reads 1 (the comma ends the number).
double leadingNumber(QStringView text);
// The same as an amount; digits beyond the fourth decimal round half away from zero.
Money leadingAmount(QStringView text);

// Whether the whole text is a number, as the forms test a box before using it: blanks
// around it, a leading sign or parentheses for a negative amount ("(12.50)" is -12.5),
// thousands separators in their right places ("1,234.5"; not "1,5" or "12,34"), one decimal
// point, an exponent. The empty text, "-", ".", "12abc" and "1.2.3" are not numbers. A
// pasted text is read whole, so it cannot slip past the boxes' key filters.
bool isNumeric(QStringView text);
// The value of a numeric text (the full reading), nullopt for any other text.
std::optional<double> numericValue(QStringView text);
// As an amount, rounded half away from zero to four decimals; nullopt also when the amount
// is beyond the range of Money.
std::optional<Money> numericAmount(QStringView text);

// A numeric text written again through `pattern` ("0.00; (0.00)"); any other text is
// returned unchanged, as the amount boxes do when they are left.
QString formatIfNumeric(QStringView text, QStringView pattern);

// ---- Key filters
//
// `key` is the typed character, or text::Backspace for the Backspace key (see typedKey()).
// They return whether the box takes the key; a refused key is dropped without a message.

inline constexpr QChar Backspace = QChar(0x08);

// Above this value (the box's leading number) an amount box takes nothing but Backspace.
inline constexpr int AmountBoxLimit = 9999999;

enum class MinusSign { Refused, Accepted };

// Amount boxes (discount, carriage, amount received, advance …): while the leading number of
// the text is at most 9,999,999: Backspace, the digits, "." when the text holds no "." yet,
// and "-" where `minus` accepts it (the carriage box). Above it, Backspace only.
bool amountBoxAccepts(QStringView text, QChar key, MinusSign minus);

// Serial and margin boxes: while the text has at most `limit` characters, Backspace and the
// digits; with more, Backspace only.
bool digitsOnlyAccepts(QStringView text, QChar key, int limit);

// Unsigned decimal boxes (credit limit and days, the catalogue's numeric boxes): while the
// text has at most `lengthLimit` characters, Backspace, the digits and "." when the text
// holds no "." yet; with more, Backspace only.
bool decimalBoxAccepts(QStringView text, QChar key,
                       int lengthLimit = std::numeric_limits<int>::max());

// The character a key press types, as the filters above want it: Backspace for the
// Backspace key, the typed character for a printable key pressed without Ctrl, Alt or Meta.
// nullopt for every other key (arrows, Delete, Home, Tab, Enter, shortcuts): such keys are
// not typing and the filters let them through.
std::optional<QChar> typedKey(int qtKey, Qt::KeyboardModifiers modifiers, QStringView keyText);

} // namespace text

/*
 * Reads box texts as numbers and decides which typed characters a box takes. One reading takes the
 * number at the start and ignores what follows; the other accepts a text only when the scan
 * consumes it whole. Both scan with detail::scanNumber() and stay exact decimals until a last step
 * makes them a double, an amount or a formatted text. The key filters judge the text they are
 * given together with the key.
 */
#include "platform/text/AmountInput.h"

#include "platform/text/Decimal.h"
#include "platform/text/Format.h"

#include <limits>

namespace text {

namespace {

// Its negation also fits 64 bits, so one constant bounds both signs.
constexpr std::int64_t MaxRaw = std::numeric_limits<std::int64_t>::max();

std::optional<detail::Decimal> leadingDecimal(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    const auto scanned = detail::scanNumber(text.mid(i), {.sign = true, .grouping = false, .exponent = true});
    if (!scanned)
        return std::nullopt;
    return scanned->value;
}

std::optional<detail::Decimal> fullDecimal(QStringView text)
{
    QStringView t = text.trimmed();
    bool parenthesised = false;
    if (t.size() >= 2 && t.front() == u'(' && t.back() == u')') {
        parenthesised = true;
        t = t.mid(1, t.size() - 2).trimmed();
    }
    // Inside parentheses a sign is refused, so "(-5)" is not a number.
    const auto scanned =
        detail::scanNumber(t, {.sign = !parenthesised, .grouping = true, .exponent = true});
    if (!scanned || scanned->length != t.size())
        return std::nullopt;
    detail::Decimal d = scanned->value;
    // A zero keeps no sign: "(0.00)" is plain zero.
    if (parenthesised && !d.isZero())
        d.negative = true;
    return d;
}

bool isDigit(QChar c)
{
    // ASCII digits, the ones scanNumber() reads; QChar::isDigit() would also take those of other
    // scripts.
    return c >= u'0' && c <= u'9';
}

} // namespace

double leadingNumber(QStringView text)
{
    const auto d = leadingDecimal(text);
    return d ? detail::toDouble(*d) : 0.0;
}

Money leadingAmount(QStringView text)
{
    const auto d = leadingDecimal(text);
    if (!d)
        return Money();
    if (const auto m = detail::toMoney(*d, Rounding::HalfAwayFromZero))
        return *m;
    // An amount beyond the range of Money is pinned to the nearest end, so amountBoxAccepts()
    // still sees a huge number as above its limit.
    return Money::fromRaw(d->negative ? -MaxRaw : MaxRaw);
}

bool isNumeric(QStringView text)
{
    return fullDecimal(text).has_value();
}

std::optional<double> numericValue(QStringView text)
{
    const auto d = fullDecimal(text);
    if (!d)
        return std::nullopt;
    return detail::toDouble(*d);
}

std::optional<Money> numericAmount(QStringView text)
{
    const auto d = fullDecimal(text);
    if (!d)
        return std::nullopt;
    return detail::toMoney(*d, Rounding::HalfAwayFromZero);
}

QString formatIfNumeric(QStringView text, QStringView pattern)
{
    const auto d = fullDecimal(text);
    if (!d)
        return text.toString();
    // Exact as long as the amount fits Money; larger numbers go through a double and keep 15
    // significant digits.
    if (const auto amount = detail::toMoney(*d, Rounding::HalfAwayFromZero))
        return formatNumber(*amount, pattern);
    return formatNumber(detail::toDouble(*d), pattern);
}

bool amountBoxAccepts(QStringView text, QChar key, MinusSign minus)
{
    if (key == Backspace)
        return true;
    if (leadingAmount(text) > Money::units(AmountBoxLimit))
        return false;
    if (isDigit(key))
        return true;
    if (key == u'.')
        return !text.contains(u'.');
    if (key == u'-')
        return minus == MinusSign::Accepted;
    return false;
}

bool digitsOnlyAccepts(QStringView text, QChar key, int limit)
{
    if (key == Backspace)
        return true;
    return text.size() <= limit && isDigit(key);
}

bool decimalBoxAccepts(QStringView text, QChar key, int lengthLimit)
{
    if (key == Backspace)
        return true;
    if (text.size() > lengthLimit)
        return false;
    if (isDigit(key))
        return true;
    return key == u'.' && !text.contains(u'.');
}

std::optional<QChar> typedKey(int qtKey, Qt::KeyboardModifiers modifiers, QStringView keyText)
{
    // Tested before the modifiers, so Ctrl+Backspace counts as Backspace too.
    if (qtKey == Qt::Key_Backspace)
        return Backspace;
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    if (keyText.size() == 1 && keyText[0].isPrint())
        return keyText[0];
    return std::nullopt;
}

} // namespace text

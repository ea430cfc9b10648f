/*
 * Reads SQLite values held in QVariant as typed results, and gives sorting, finding and relating
 * rows one shared order. Readers take null first, then mostly go through one parser that turns
 * integers, reals and numeric text into a common number form. Ordering first ranks two values by
 * storage class and compares contents only within a class; equality for finding builds on that
 * order but bridges numbers and numeric text. Values made in code should be normalized before they
 * are compared, since dates and amounts otherwise rank as text. Nothing here keeps state between
 * calls.
 */
#include "platform/db/Value.h"

#include "platform/db/Connection.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace db {

namespace {

// Folds the full Unicode case, unlike textKey, which lowers A-Z only. It must fold exactly as the
// Columns constructor does, or lookups miss their keys.
QString foldedName(QAnyStringView name)
{
    return name.toString().toCaseFolded();
}

bool isNumberType(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool isIntegerType(const QVariant& v)
{
    return isNumberType(v) && v.metaType().id() != QMetaType::Double && v.metaType().id() != QMetaType::Float;
}

// A number read from text, as SQLite reads a numeric text: surrounding blanks allowed.
struct Number {
    bool ok = false;
    // When set, `i` holds the exact value and `d` only its nearest double, which may differ beyond
    // 2^53.
    bool integral = false;
    qint64 i = 0;
    double d = 0;
};

Number numberOf(const QVariant& v)
{
    Number n;
    if (isIntegerType(v)) {
        n.ok = n.integral = true;
        n.i = v.toLongLong();
        n.d = double(n.i);
        return n;
    }
    if (isNumberType(v)) {
        n.ok = true;
        n.d = v.toDouble();
        return n;
    }
    if (v.metaType().id() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        if (s.isEmpty())
            return n;
        bool ok = false;
        // The integer reading comes first to keep all 64 bits: "12" is integral, while "1.5" and
        // digits too long for a qint64 fall through to the real reading.
        const qint64 i = s.toLongLong(&ok);
        if (ok) {
            n.ok = n.integral = true;
            n.i = i;
            n.d = double(i);
            return n;
        }
        const double d = s.toDouble(&ok);
        if (ok && std::isfinite(d)) {
            n.ok = true;
            n.d = d;
        }
    }
    return n;
}

int compareNumbers(const Number& a, const Number& b)
{
    // Two integers compare exactly: 9007199254740993 and 9007199254740992 would be equal as
    // doubles. A mixed pair compares as doubles.
    if (a.integral && b.integral)
        return a.i < b.i ? -1 : (a.i > b.i ? 1 : 0);
    return a.d < b.d ? -1 : (a.d > b.d ? 1 : 0);
}

// Storage classes in SQLite's own order: null, number, text, blob.
int rank(const QVariant& v)
{
    // Null is tested before the type, because a null variant may still carry one.
    if (value::isNull(v))
        return 0;
    if (isNumberType(v))
        return 1;
    if (v.metaType().id() == QMetaType::QByteArray)
        return 3;
    return 2;
}

} // namespace

Columns::Columns(const QStringList& names) : m_names(names)
{
    m_index.reserve(names.size());
    for (int i = 0; i < names.size(); ++i) {
        const QString key = names[i].toCaseFolded();
        // QHash::insert would replace the earlier index, so this test is what keeps the first: for
        // ID, Name, id the key "id" stays at 0.
        if (!m_index.contains(key))
            m_index.insert(key, i);
    }
}

int Columns::indexOf(QAnyStringView name) const
{
    return m_index.value(foldedName(name), -1);
}

int Columns::require(QAnyStringView name) const
{
    const int i = indexOf(name);
    if (i < 0)
        throw Error(QStringLiteral("Unknown column: %1").arg(name.toString()));
    return i;
}

namespace value {

bool isNull(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

QString toText(const QVariant& v)
{
    if (isNull(v))
        return QString();
    if (v.metaType() == QMetaType::fromType<text::Money>())
        return v.value<text::Money>().toPlainString(text::Money::Decimals);
    return v.toString();
}

qint64 toInteger(const QVariant& v)
{
    if (isNull(v))
        return 0;
    const Number n = numberOf(v);
    // Money is not among the number types, so it arrives here unread and gives its raw count;
    // other unreadable values give 0.
    if (!n.ok)
        return v.metaType() == QMetaType::fromType<text::Money>() ? v.value<text::Money>().raw() : 0;
    // 2.5 gives 3 and -2.5 gives -3.
    return n.integral ? n.i : qint64(std::llround(n.d));
}

double toReal(const QVariant& v)
{
    if (isNull(v))
        return 0;
    const Number n = numberOf(v);
    return n.ok ? n.d : 0;
}

text::Money toMoney(const QVariant& v)
{
    if (isNull(v))
        return text::Money();
    if (v.metaType() == QMetaType::fromType<text::Money>())
        return v.value<text::Money>();
    // An integer is already the raw count, not whole units: 12345 becomes 1.2345.
    if (isIntegerType(v))
        return text::Money::fromRaw(v.toLongLong());
    if (isNumberType(v))
        return text::Money::fromRaw(std::llround(v.toDouble()));
    // Even text that reads as a number, such as "12", is refused here.
    throw Error(QStringLiteral("Not an amount: \"%1\"").arg(v.toString()));
}

QDate toDate(const QVariant& v)
{
    if (isNull(v))
        return QDate();
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString s = v.toString();
    // Ten characters are exactly yyyy-MM-dd, so a time after them is cut off before parsing.
    return QDate::fromString(s.left(10), Qt::ISODate);
}

bool toBoolean(const QVariant& v)
{
    if (isNull(v))
        return false;
    const Number n = numberOf(v);
    // A real is tested unrounded, so 0.5 is true although toInteger(0.4) would be 0. Text such as
    // "yes" is not a number and reads as false.
    return n.ok && (n.integral ? n.i != 0 : n.d != 0);
}

QVariant normalized(const QVariant& v)
{
    if (isNull(v))
        return QVariant();
    const QMetaType type = v.metaType();
    // Money's type id is registered at run time and cannot be a case label, so it is handled
    // before the switch.
    if (type == QMetaType::fromType<text::Money>())
        return QVariant::fromValue<qlonglong>(v.value<text::Money>().raw());
    switch (type.id()) {
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return v;
    case QMetaType::Bool:
        return QVariant::fromValue<qlonglong>(v.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return QVariant::fromValue<qlonglong>(v.toLongLong());
    case QMetaType::Float:
        return QVariant(v.toDouble());
    case QMetaType::QDate:
        return QVariant(v.toDate().toString(Qt::ISODate));
    case QMetaType::QDateTime:
        // The date fills the first ten characters, which lets toDate read it back, and the fixed
        // widths make text order follow time order.
        return QVariant(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    default:
        return QVariant(v.toString());
    }
}

namespace {

// A UTF-16 unit in the book's order: A-Z as a-z (the only letters NOCASE folds), and the
// halves of a character beyond the first plane after every character within it, so that
// units compare as the code points of the book's UTF-8 text do.
inline char32_t bookUnit(char16_t u)
{
    if (u >= u'A' && u <= u'Z')
        return char32_t(u) + (u'a' - u'A');
    // For example, the half 0xD83D becomes 0x1D83D and so sorts after 0xFFFD, which plain UTF-16
    // order would put last.
    if (u >= 0xD800 && u <= 0xDFFF)
        return char32_t(u) + 0x10000;
    return u;
}

} // namespace

int compareText(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const char16_t* x = a.utf16();
    const char16_t* y = b.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        if (x[i] == y[i])
            continue;
        const char32_t ux = bookUnit(x[i]);
        const char32_t uy = bookUnit(y[i]);
        if (ux != uy)
            return ux < uy ? -1 : 1;
    }
    // With no difference in the common length, the shorter text comes first: "AB" before "abc".
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

bool startsWithText(QStringView text, QStringView prefix)
{
    // The size test must come first, as first() may not be asked for more than the text holds. An
    // empty prefix matches any text.
    return text.size() >= prefix.size() && compareText(text.first(prefix.size()), prefix) == 0;
}

bool containsText(QStringView text, QStringView part)
{
    return textKey(text).contains(textKey(part));
}

QString textKey(QStringView text)
{
    QString key = text.toString();
    // One unit replaces one unit, so the key keeps the text's length and positions.
    for (QChar& c : key)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return key;
}

int compare(const QVariant& a, const QVariant& b)
{
    // Fast paths for the common pairs: sorting a large snapshot compares millions of them.
    const int ta = a.metaType().id();
    if (ta == b.metaType().id()) {
        if (ta == QMetaType::QString) {
            // Equal type ids make this cast valid, and reading in place spares the string copies
            // toString() would make.
            return compareText(*static_cast<const QString*>(a.constData()),
                               *static_cast<const QString*>(b.constData()));
        }
        if (ta == QMetaType::LongLong) {
            const qlonglong x = *static_cast<const qlonglong*>(a.constData());
            const qlonglong y = *static_cast<const qlonglong*>(b.constData());
            return x < y ? -1 : (x > y ? 1 : 0);
        }
    }
    const int ra = rank(a);
    const int rb = rank(b);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    switch (ra) {
    case 0:
        return 0;
    case 1:
        return compareNumbers(numberOf(a), numberOf(b));
    case 2: {
        return compareText(a.toString(), b.toString());
    }
    default: {
        const int c = a.toByteArray().compare(b.toByteArray());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    }
}

bool matches(const QVariant& a, const QVariant& b)
{
    // Needed before compare(), which calls two nulls equal.
    if (isNull(a) || isNull(b))
        return false;
    const int ra = rank(a);
    const int rb = rank(b);
    // The number 7 matches both "7" and "07", yet those two texts do not match each other: two
    // texts are compared as text.
    if ((ra == 1 && rb == 2) || (ra == 2 && rb == 1)) {
        const Number na = numberOf(a);
        const Number nb = numberOf(b);
        return na.ok && nb.ok && compareNumbers(na, nb) == 0;
    }
    return compare(a, b) == 0;
}

} // namespace value

} // namespace db

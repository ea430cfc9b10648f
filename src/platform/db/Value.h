#pragma once
// Column names, typed reading of the values a query returns, and the one ordering that
// sorting, finding and relating rows all share.

#include "platform/text/Money.h"

#include <QAnyStringView>
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace db {

// The columns of a result, looked up by name without regard to case in constant time.
class Columns {
public:
    Columns() = default;
    explicit Columns(const QStringList& names);

    int count() const { return int(m_names.size()); }
    const QStringList& names() const { return m_names; }
    QString name(int index) const { return m_names.at(index); }
    // -1 when there is no such column. When a name occurs twice the first column wins.
    int indexOf(QAnyStringView name) const;
    // Like indexOf, but an unknown name throws db::Error naming the column.
    int require(QAnyStringView name) const;
    bool contains(QAnyStringView name) const { return indexOf(name) >= 0; }

private:
    QStringList m_names;
    QHash<QString, int> m_index; // case-folded name -> first index
};

// Conversions of one stored value (null, qlonglong, double, QString or QByteArray).
// Null reads as 0, "", false or an invalid date, as the program counts it.
namespace value {

QString toText(const QVariant& v);
// Whole numbers; a real is rounded half away from zero; text that is not a number is 0.
qint64 toInteger(const QVariant& v);
// Text that is not a number is 0.
double toReal(const QVariant& v);
// Money columns hold a count of ten-thousandths. A real (an average taken in SQL) is rounded
// to the nearest count. Text or a blob in a money column is a fault and throws db::Error.
text::Money toMoney(const QVariant& v);
// ISO "yyyy-MM-dd", optionally followed by a time; anything else gives an invalid date.
QDate toDate(const QVariant& v);
// Non-zero is true.
bool toBoolean(const QVariant& v);
bool isNull(const QVariant& v);

// Brings a value given by code to the form the database hands back, so that rows edited in
// memory sort, find and compare like rows read: integers and bools become qlonglong,
// floats double, Money its raw count, dates ISO text. Text and blobs stay as they are.
QVariant normalized(const QVariant& v);

// Text as the book compares its codes and names (their columns' NOCASE): the letters A-Z
// equal a-z, no other character folds, and text orders by code point. Every comparison of
// text in memory (sorting, finding, grouping, relating, searching) goes through these, so it
// agrees with the book's ORDER BY, =, GROUP BY and LIKE.
int compareText(QStringView a, QStringView b);
inline bool sameText(QStringView a, QStringView b)
{
    return a.size() == b.size() && compareText(a, b) == 0;
}
bool startsWithText(QStringView text, QStringView prefix);
bool containsText(QStringView text, QStringView part);
// The text with A-Z lowered: two texts are the same to the book when their keys are equal.
QString textKey(QStringView text);

// Orders two values as SQLite orders storage classes: nulls first, then numbers (compared
// numerically), then text (compareText), then blobs.
int compare(const QVariant& a, const QVariant& b);
// Equality for finding and relating rows: as compare(), except that null equals nothing (as
// in SQL) and text that reads as a number equals that number, so a code typed in a box finds
// an INTEGER column's value.
bool matches(const QVariant& a, const QVariant& b);

} // namespace value

// Typed field access shared by recordsets, records and report chapters. The derived class
// supplies columns() and valueAt(int); a column is named (any case) or given by index.
template <typename Derived>
class FieldAccess {
public:
    QVariant value(QAnyStringView column) const { return self().valueAt(self().columns().require(column)); }
    QVariant value(int column) const { return self().valueAt(column); }
    bool isNull(QAnyStringView column) const { return value::isNull(value(column)); }
    bool isNull(int column) const { return value::isNull(value(column)); }
    QString text(QAnyStringView column) const { return value::toText(value(column)); }
    QString text(int column) const { return value::toText(value(column)); }
    qint64 integer(QAnyStringView column) const { return value::toInteger(value(column)); }
    qint64 integer(int column) const { return value::toInteger(value(column)); }
    double real(QAnyStringView column) const { return value::toReal(value(column)); }
    double real(int column) const { return value::toReal(value(column)); }
    text::Money money(QAnyStringView column) const { return value::toMoney(value(column)); }
    text::Money money(int column) const { return value::toMoney(value(column)); }
    QDate date(QAnyStringView column) const { return value::toDate(value(column)); }
    QDate date(int column) const { return value::toDate(value(column)); }
    bool boolean(QAnyStringView column) const { return value::toBoolean(value(column)); }
    bool boolean(int column) const { return value::toBoolean(value(column)); }

    int columnIndex(QAnyStringView column) const { return self().columns().indexOf(column); }

private:
    const Derived& self() const { return static_cast<const Derived&>(*this); }
};

// One row read in place: valid only while the recordset or shape it came from is alive and
// unchanged. Handed to filter and find predicates.
class Record : public FieldAccess<Record> {
public:
    Record(const Columns& columns, const std::vector<QVariant>& values)
        : m_columns(&columns), m_values(&values)
    {
    }
    const Columns& columns() const { return *m_columns; }
    const QVariant& valueAt(int column) const { return m_values->at(std::size_t(column)); }
    const std::vector<QVariant>& values() const { return *m_values; }

private:
    const Columns* m_columns;
    const std::vector<QVariant>* m_values;
};

} // namespace db

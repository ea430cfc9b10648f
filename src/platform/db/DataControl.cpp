/*
 * Keeps a list of widget-to-column bindings beside a recordset and carries values both ways
 * between them. Each navigation call moves the recordset first and then goes through moved(),
 * which repaints the bound widgets by way of refresh() and announces the change. refresh() picks
 * show() or clear() for each binding, depending on whether there is a current row. In the other
 * direction, update() collects values through read() and hands them to the recordset. Text boxes
 * use shownText() on the way out and parsedText() on the way back.
 */
#include "platform/db/DataControl.h"
#include "platform/db/Log.h"

#include "platform/text/AmountInput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <cmath>

namespace db {

namespace {

// Null becomes an empty string in each format. decimals matters only for Money; a value that
// cannot be converted falls through to the plain text form below.
QString shownText(const QVariant& v, DataControl::Format format, int decimals)
{
    if (value::isNull(v))
        return QString();
    if (format == DataControl::Format::Money) {
        try {
            return value::toMoney(v).toPlainString(decimals);
        } catch (const Error& e) {
            // Not an amount: show what is stored rather than fail the move.
            qCWarning(dbLog).noquote() << "A stored value shown as an amount is not one:" << e.message();
        }
    }
    return value::toText(v);
}

// Turns what was typed into a column value, or throws Error quoting the untrimmed input. In Text
// format spaces are kept and an empty box gives an empty string, not null; in Number and Money a
// box of blanks counts as empty and gives null.
QVariant parsedText(const QString& text, DataControl::Format format)
{
    const QString t = text.trimmed();
    switch (format) {
    case DataControl::Format::Text:
        return text;
    case DataControl::Format::Number: {
        if (t.isEmpty())
            return QVariant();
        bool ok = false;
        // Integers are tried first so that large ones stay exact: 9007199254740993 is kept as it
        // is, while a double would round it. "42.5", or a whole number too big for 64 bits, goes
        // on to the double below.
        const qlonglong i = t.toLongLong(&ok);
        if (ok)
            return i;
        // The whole text, read as every number box reads it ("1,000.5" yes, "1,5" no).
        const std::optional<double> d = text::numericValue(t);
        if (d && std::isfinite(*d))
            return *d;
        throw Error(QStringLiteral("Not a number: \"%1\"").arg(text));
    }
    case DataControl::Format::Money: {
        if (t.isEmpty())
            return QVariant();
        if (const auto money = text::Money::parse(t))
            return QVariant::fromValue(*money);
        throw Error(QStringLiteral("Not an amount: \"%1\"").arg(text));
    }
    }
    return QVariant();
}

} // namespace

DataControl::DataControl(QObject* parent) : QObject(parent)
{
}

DataControl::~DataControl() = default;

void DataControl::setRecordset(Recordset recordset)
{
    m_recordset = std::move(recordset);
    // The widgets are filled before the signal goes out, so a connected slot already sees the new
    // row in them.
    refresh();
    emit currentRowChanged();
}

// Binding may come before or after setRecordset(): with no open recordset the column name goes
// unchecked here and the widget is just emptied. The check precedes unbind(), so if it throws, the
// widget keeps its former binding. The widget must not be null, because show() and clear() use it
// without testing.
void DataControl::add(Binding binding)
{
    if (m_recordset.isOpen())
        m_recordset.columns().require(binding.column);
    // A widget has at most one binding, so binding it again replaces the old one; several widgets
    // may share a column.
    unbind(binding.widget);
    m_bindings.push_back(binding);
    if (m_recordset.hasRow())
        show(m_bindings.back());
    else
        clear(m_bindings.back());
}

void DataControl::bind(QLineEdit* edit, const QString& column, Format format, int decimals)
{
    add({edit, Kind::LineEdit, column, format, decimals, ComboValue::ItemData});
}

void DataControl::bind(QLabel* label, const QString& column, Format format, int decimals)
{
    add({label, Kind::Label, column, format, decimals, ComboValue::ItemData});
}

void DataControl::bind(QComboBox* combo, const QString& column, ComboValue value)
{
    add({combo, Kind::Combo, column, Format::Text, 2, value});
}

void DataControl::bind(QCheckBox* box, const QString& column)
{
    add({box, Kind::Check, column});
}

void DataControl::bind(QDateEdit* edit, const QString& column)
{
    add({edit, Kind::Date, column});
}

void DataControl::bind(QSpinBox* box, const QString& column)
{
    add({box, Kind::Spin, column});
}

void DataControl::bind(QDoubleSpinBox* box, const QString& column)
{
    add({box, Kind::DoubleSpin, column});
}

void DataControl::unbind(QWidget* widget)
{
    // Bindings whose widget has since been destroyed are swept out here too.
    std::erase_if(m_bindings, [widget](const Binding& b) { return b.widget == widget || b.widget.isNull(); });
}

// The argument is evaluated before the call, so the recordset has already moved when refresh()
// runs. Widgets are redrawn and the signal is sent even when onRow is false, since a failed move
// may still have changed the current row. If the recordset throws, neither happens.
bool DataControl::moved(bool onRow)
{
    refresh();
    emit currentRowChanged();
    return onRow;
}

bool DataControl::first()
{
    return moved(m_recordset.first());
}

bool DataControl::last()
{
    return moved(m_recordset.last());
}

bool DataControl::next()
{
    return moved(m_recordset.next());
}

bool DataControl::previous()
{
    return moved(m_recordset.previous());
}

bool DataControl::seek(int position)
{
    return moved(m_recordset.seek(position));
}

bool DataControl::moveTo(const Bookmark& bookmark)
{
    return moved(m_recordset.moveTo(bookmark));
}

bool DataControl::find(QAnyStringView column, const QVariant& value, Recordset::FindFrom from)
{
    return moved(m_recordset.find(column, value, from));
}

void DataControl::requery()
{
    m_recordset.requery();
    // The true is only a filler, as the result is dropped; refresh() asks the recordset itself
    // whether there is a row.
    moved(true);
}

void DataControl::requery(const QString& sql, const Params& params)
{
    m_recordset.requery(sql, params);
    moved(true);
}

void DataControl::refresh()
{
    const bool onRow = m_recordset.hasRow();
    for (const Binding& b : m_bindings) {
        if (b.widget.isNull())
            continue;
        if (onRow)
            show(b);
        else
            clear(b);
    }
}

// Needs a current row and a living widget, which the callers ensure. Widget signals are not
// blocked, so filling a box can fire textChanged and the like just as typing does.
void DataControl::show(const Binding& b) const
{
    const QVariant v = m_recordset.value(b.column);
    switch (b.kind) {
    case Kind::LineEdit:
        static_cast<QLineEdit*>(b.widget.data())->setText(shownText(v, b.format, b.decimals));
        break;
    case Kind::Label:
        static_cast<QLabel*>(b.widget.data())->setText(shownText(v, b.format, b.decimals));
        break;
    case Kind::Combo: {
        auto* combo = static_cast<QComboBox*>(b.widget.data());
        if (b.comboValue == ComboValue::Text) {
            // An editable combo can show text that is not in its list. A fixed one needs an entry
            // equal to the whole text, ignoring case, so "Red" selects "red"; with no such entry
            // nothing is selected.
            if (combo->isEditable())
                combo->setEditText(value::toText(v));
            else
                combo->setCurrentIndex(value::isNull(v) ? -1 : combo->findText(value::toText(v), Qt::MatchFixedString));
        } else {
            // Compares through the value helpers instead of findData(), so their idea of equality
            // decides. The first matching item wins, and -1 remains if there is none.
            int found = -1;
            for (int i = 0; i < combo->count() && found < 0; ++i) {
                if (value::matches(value::normalized(combo->itemData(i)), v))
                    found = i;
            }
            combo->setCurrentIndex(found);
        }
        break;
    }
    case Kind::Check:
        static_cast<QCheckBox*>(b.widget.data())->setChecked(value::toBoolean(v));
        break;
    case Kind::Date: {
        auto* edit = static_cast<QDateEdit*>(b.widget.data());
        const QDate d = value::toDate(v);
        edit->setDate(d.isValid() ? d : edit->minimumDate());
        break;
    }
    case Kind::Spin:
        // The box's range must cover the column's values, because setValue() clamps: with the
        // default range of 0 to 99, a stored 150 shows as 99.
        static_cast<QSpinBox*>(b.widget.data())->setValue(int(value::toInteger(v)));
        break;
    case Kind::DoubleSpin:
        static_cast<QDoubleSpinBox*>(b.widget.data())->setValue(value::toReal(v));
        break;
    }
}

// Spin boxes have no empty state, so they are set to 0 and look the same as a stored zero.
void DataControl::clear(const Binding& b) const
{
    switch (b.kind) {
    case Kind::LineEdit:
        static_cast<QLineEdit*>(b.widget.data())->clear();
        break;
    case Kind::Label:
        static_cast<QLabel*>(b.widget.data())->clear();
        break;
    case Kind::Combo: {
        auto* combo = static_cast<QComboBox*>(b.widget.data());
        combo->setCurrentIndex(-1);
        if (combo->isEditable())
            combo->setEditText(QString());
        break;
    }
    case Kind::Check:
        static_cast<QCheckBox*>(b.widget.data())->setChecked(false);
        break;
    case Kind::Date: {
        auto* edit = static_cast<QDateEdit*>(b.widget.data());
        edit->setDate(edit->minimumDate());
        break;
    }
    case Kind::Spin:
        static_cast<QSpinBox*>(b.widget.data())->setValue(0);
        break;
    case Kind::DoubleSpin:
        static_cast<QDoubleSpinBox*>(b.widget.data())->setValue(0);
        break;
    }
}

// The reverse of show(); it changes nothing, but passes on the Error parsedText() throws for
// unreadable input.
QVariant DataControl::read(const Binding& b) const
{
    switch (b.kind) {
    case Kind::LineEdit:
        return parsedText(static_cast<QLineEdit*>(b.widget.data())->text(), b.format);
    case Kind::Label:
        return QVariant();
    case Kind::Combo: {
        auto* combo = static_cast<QComboBox*>(b.widget.data());
        // An editable combo yields its text even when that is empty; a fixed one with nothing
        // selected yields null.
        if (b.comboValue == ComboValue::Text)
            return combo->isEditable() || combo->currentIndex() >= 0 ? QVariant(combo->currentText()) : QVariant();
        return combo->currentIndex() >= 0 ? combo->currentData() : QVariant();
    }
    case Kind::Check:
        // Stored as the integer 1 or 0, never as null.
        return QVariant::fromValue<qlonglong>(static_cast<QCheckBox*>(b.widget.data())->isChecked() ? 1 : 0);
    case Kind::Date: {
        auto* edit = static_cast<QDateEdit*>(b.widget.data());
        return edit->date() == edit->minimumDate() ? QVariant() : QVariant(edit->date());
    }
    case Kind::Spin:
        return QVariant::fromValue<qlonglong>(static_cast<QSpinBox*>(b.widget.data())->value());
    case Kind::DoubleSpin:
        return QVariant(static_cast<QDoubleSpinBox*>(b.widget.data())->value());
    }
    return QVariant();
}

void DataControl::update()
{
    // Read every box first, so that one that cannot be read changes nothing.
    std::vector<std::pair<QString, QVariant>> values;
    for (const Binding& b : m_bindings) {
        if (b.widget.isNull() || b.kind == Kind::Label)
            continue;
        values.emplace_back(b.column, read(b));
    }
    // Values are set in binding order, so when two widgets share a column, the one bound later is
    // set last.
    for (const auto& [column, v] : values)
        m_recordset.setValue(column, v);
    // The widgets are not redrawn afterwards, so they keep the text as typed until the next
    // refresh().
    m_recordset.update();
}

} // namespace db

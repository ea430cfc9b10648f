// EntryForm's references and marks, box by box: each box by the column it shows, and the follow
// of what another window or copy carried into the shown document (a re-key's reference, a
// conversion's mark) and of the orders its look-ups found, inside the save and before it.
#include "vouchers/common/EntryForm.h"
#include "vouchers/common/Log.h"

#include "platform/ui/ChangeWatch.h"
#include "platform/ui/FormWidgets.h"
#include "shell/Parent.h"
#include "vouchers/common/ConversionRules.h"
#include "vouchers/common/FillWatch.h"
#include "vouchers/common/InvoiceRules.h"
#include "vouchers/common/Posting.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>

namespace vouchers {

namespace {

// The text a box shows: a date picker's date as the text column keeps it.
QString boxText(const QWidget* box)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(box))
        return line->text();
    if (const auto* picker = qobject_cast<const QDateEdit*>(box))
        return picker->date().toString(QString::fromLatin1(LinkedDateFormat));
    if (const auto* notes = qobject_cast<const QPlainTextEdit*>(box))
        return notes->toPlainText();
    return {};
}

// The box shows the book's value, the keyboard's cursor kept where the user may be typing.
void setBoxText(QWidget* box, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        ui::showFollowed(line, text);
    else if (auto* picker = qobject_cast<QDateEdit*>(box)) {
        // A text the picker cannot show leaves it as it was.
        if (const QDate d = QDate::fromString(text, QString::fromLatin1(LinkedDateFormat)); d.isValid())
            ui::showFollowed(picker, d);
    } else if (auto* notes = qobject_cast<QPlainTextEdit*>(box))
        ui::showFollowed(notes, text);
}

} // namespace

QWidget* EntryForm::columnBox(const QString& column) const
{
    if (column == u"D1")
        return D1;
    if (column == u"D1Date")
        return D1DtPicker ? static_cast<QWidget*>(D1DtPicker) : D1Dt;
    if (column == u"D2")
        return D2;
    if (column == u"D2Date")
        return D2DtPicker ? static_cast<QWidget*>(D2DtPicker) : D2Dt;
    bool number = false;
    const int n = column.startsWith(u"text") ? column.mid(4).toInt(&number) : 0;
    if (!number)
        return nullptr;
    if (Conditions && m_spec.notes->column == n)
        return Conditions;
    return TextBoxes.value(n);
}

QString EntryForm::columnCaption(const QString& column) const
{
    if (QWidget* box = columnBox(column))
        if (const QString shown = boxCaption(this, box); !shown.isEmpty())
            return shown;
    // A window not on the screen shows no caption: the form's own then.
    if (column == u"D1")
        return m_spec.d1Caption;
    if (column == u"D2")
        return m_spec.d2Caption;
    if (column == u"D1Date")
        return m_spec.d1DateCaption.trimmed();
    if (column == u"D2Date")
        return QStringLiteral("Dated");
    for (const EntryFormSpec::TextBox& t : m_spec.textBoxes)
        if (column == QStringLiteral("text%1").arg(t.column))
            return t.caption.trimmed();
    return {};
}

QString EntryForm::shownColumns(const QStringList& columns) const
{
    QStringList out;
    for (const QString& c : columns) {
        const QWidget* box = columnBox(c);
        if (!box || !box->isVisibleTo(this))
            continue;
        const QString text = boxText(box).simplified();
        out << columnCaption(c) + u' ' + (text.isEmpty() ? QStringLiteral("blank") : text);
    }
    return out.join(u' ');
}

void EntryForm::refuseLookedUpDatesChanged()
{
    for (LookedUpDate* date : m_lookedUpDates)
        if (date->readsOtherwise())
            throw CarriedMeanwhile(QStringLiteral("This %1 was not saved: the date of an order it names was changed "
                                                  "elsewhere meanwhile. Check it and save again.")
                                       .arg(kind().documentName));
}

void EntryForm::followStoredMarks(QStringList& changes)
{
    m_followedColumns.clear();
    if (AddMode || !m_loaded || !shownDocument() || m_loaded->tranNo != shownDocument()->tranNo)
        return;
    QHash<QString, QString> stored;
    try {
        stored = storedMarks(m_parent.KLVXconn, m_loaded->tranNo, kind().tranType);
        m_followedColumns = stored.keys();
    } catch (const db::Error& e) {
        // The save reads them again inside its transaction, and stops there if they changed.
        qCWarning(documentKitLog).noquote() << "The references of the document shown could not be read again:"
                                            << e.message();
        return;
    }
    // A reference and its date are said together; any other mark alone.
    QList<QStringList> groups{{QStringLiteral("D1"), QStringLiteral("D1Date")},
                              {QStringLiteral("D2"), QStringLiteral("D2Date")}};
    for (const QString& c : markColumnsOf(kind().tranType))
        if (c.startsWith(u"text"))
            groups.append(QStringList{c});
    const QScopedValueRollback showing(m_showingDocument, true);
    for (const QStringList& group : groups) {
        bool changed = false;
        for (const QString& c : group)
            if (const QString* was = headerColumn(m_loaded->header, c); was && stored.contains(c) && *was != stored.value(c))
                changed = true;
        if (!changed)
            continue;
        // A number the user typed over names what was typed: neither box of its pair follows
        // what the book carried of the document it named before, and nothing is said of it.
        const QWidget* numberBox = group.size() > 1 ? columnBox(group.front()) : nullptr;
        const QString* number = headerColumn(m_loaded->header, group.front());
        const bool typedOver = numberBox && number && boxText(numberBox) != *number;
        const QString before = shownColumns(group);
        for (const QString& c : group) {
            QString* was = headerColumn(m_loaded->header, c);
            if (!was || !stored.contains(c) || *was == stored.value(c))
                continue;
            // A box the user typed in keeps what was typed; one left as shown shows the book.
            if (QWidget* box = columnBox(c); box && !typedOver && boxText(box) == *was) {
                setBoxText(box, stored.value(c));
                acceptBoxAsShown(box);
            }
            *was = stored.value(c);
        }
        if (const QString after = shownColumns(group); after != before)
            changes << before + QStringLiteral(" now reads ") + after;
    }
}

} // namespace vouchers

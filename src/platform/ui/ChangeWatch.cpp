#include "platform/ui/ChangeWatch.h"

#include "platform/text/AmountInput.h"
#include "platform/ui/Service.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHash>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPersistentModelIndex>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>
#include <optional>
#include <vector>

namespace ui {

namespace {

// The property that marks a number box: its EmptyText.
constexpr char NumberBoxProperty[] = "tarvoHoldsNumber";

// A text as the watch compares a number: its value while it reads as one, else the text; an
// empty one as 0 where the box counts it so.
QString numberEntry(const QString& text, EmptyText empty = EmptyText::IsText)
{
    if (empty == EmptyText::IsZero && text.trimmed().isEmpty())
        return numberEntry(QStringLiteral("0"));
    if (const auto value = text::numericAmount(text))
        return value->toPlainString(4);
    return text;
}

// Inside an item view (a cell editor, a panel's table), a compound box that is watched whole
// (a date box's or a list's own text box), or a dialog the form opened over itself.
bool partOfAnother(const QWidget* w, const QWidget* form)
{
    if (w->window() != form->window())
        return true;
    for (const QWidget* p = w->parentWidget(); p && p != form; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
            qobject_cast<const QComboBox*>(p))
            return true;
    return false;
}

// What a box holds as the user sees it; nullopt for a widget the user does not type into.
std::optional<QString> held(const QWidget* w)
{
    if (const auto* box = qobject_cast<const QLineEdit*>(w))
        return box->isReadOnly() ? std::nullopt : std::optional<QString>(entryOf(*box));
    if (const auto* list = qobject_cast<const QComboBox*>(w))
        return list->currentText();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(w))
        return spin->isReadOnly() ? std::nullopt : std::optional<QString>(spin->text());
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->isCheckable() ? std::optional<QString>(button->isChecked() ? QStringLiteral("1")
                                                                                 : QStringLiteral("0"))
                                     : std::nullopt;
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(w))
        return text->isReadOnly() ? std::nullopt : std::optional<QString>(text->toPlainText());
    if (const auto* text = qobject_cast<const QTextEdit*>(w))
        return text->isReadOnly() ? std::nullopt : std::optional<QString>(text->toPlainText());
    return std::nullopt;
}


// A cell editor that a view of the watched model holds open, with the cell it edits.
struct OpenEditor {
    QPointer<QAbstractItemView> view;
    QPointer<QWidget> editor;
    QPersistentModelIndex cell;
};

std::vector<OpenEditor> openEditors(const QWidget* form, const QAbstractItemModel* model)
{
    std::vector<OpenEditor> out;
    if (!form || !model)
        return out;
    for (QAbstractItemView* view : form->findChildren<QAbstractItemView*>()) {
        if (view->model() != model || view->window() != form->window())
            continue;
        for (QWidget* editor : view->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // An editor closed is hidden at once and deleted later.
            if (editor->isHidden())
                continue;
            // The view names each cell's editor; the one typed into is the current cell's, or
            // the cell it stands over.
            for (const QModelIndex& cell : {view->currentIndex(), view->indexAt(editor->geometry().center())})
                if (cell.isValid() && view->indexWidget(cell) == editor) {
                    out.push_back({view, editor, cell});
                    break;
                }
        }
    }
    return out;
}

// What the user has typed into an open editor, as its cell would take it when left; nullopt
// while a text editor holds what it opened with.
std::optional<QString> typedInto(const QWidget* editor)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(editor); line && !line->isModified())
        return std::nullopt;
    const QMetaProperty value = editor->metaObject()->userProperty();
    if (!value.isValid())
        return std::nullopt;
    return value.read(editor).toString();
}

// A cell's text as the watch compares it: a number cell's number by its value.
QString cellEntry(const QAbstractItemModel& model, int row, int column, const QString& text)
{
    return model.data(model.index(row, column), NumberCellRole).toBool() ? numberEntry(text) : text;
}

} // namespace

QString shownText(const QWidget* w)
{
    if (const auto* box = qobject_cast<const QLineEdit*>(w))
        return box->text();
    if (const auto* list = qobject_cast<const QComboBox*>(w))
        return list->currentText();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(w))
        return spin->text();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(w))
        return text->toPlainText();
    if (const auto* text = qobject_cast<const QTextEdit*>(w))
        return text->toPlainText();
    return held(w).value_or(QString());
}

CursorPlace cursorPlaceOf(const QLineEdit* box)
{
    return {box->cursorPosition(), box->selectionStart(), static_cast<int>(box->selectedText().size())};
}

void putBack(QLineEdit* box, const CursorPlace& place)
{
    const int size = static_cast<int>(box->text().size());
    const int cursor = std::min(place.cursor, size);
    const int start = std::min(place.selectionStart, size);
    const int end = std::min(place.selectionStart + place.selectionLength, size);
    if (place.selectionStart < 0 || end <= start)
        box->setCursorPosition(cursor);
    else if (place.cursor == place.selectionStart)
        box->setSelection(end, start - end);
    else
        box->setSelection(start, end - start);
}

TypingHeld::TypingHeld(QLineEdit* box) : m_box(box)
{
    if (!box || !box->isModified())
        return;
    m_typed = true;
    m_text = box->text();
    m_place = cursorPlaceOf(box);
}

void TypingHeld::putBack() const
{
    if (!m_typed || !m_box || !m_box->isVisible() || m_box->text() == m_text)
        return;
    // Typed still, as the user left it.
    m_box->setText(m_text);
    m_box->setModified(true);
    ui::putBack(m_box, m_place);
}

void showFollowed(QLineEdit* box, const QString& text)
{
    const CursorPlace place = cursorPlaceOf(box);
    box->setText(text);
    putBack(box, place);
}

CursorsKept::CursorsKept(const QWidget* form)
{
    if (!form)
        return;
    for (QLineEdit* box : form->findChildren<QLineEdit*>())
        m_places.push_back({box, cursorPlaceOf(box)});
}

void CursorsKept::putBack() const
{
    for (const Place& p : m_places)
        if (p.box)
            ui::putBack(p.box, p.place);
}

void showFollowed(QDateEdit* box, const QDate& date)
{
    if (box->date() == date)
        return;
    auto* typing = box->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    const CursorPlace place = typing ? cursorPlaceOf(typing) : CursorPlace{};
    box->setDate(date);
    if (typing)
        putBack(typing, place);
}

void showFollowed(QPlainTextEdit* box, const QString& text)
{
    // Read now: a text cursor moves with the text it stands in.
    const int anchor = box->textCursor().anchor();
    const int cursor = box->textCursor().position();
    box->setPlainText(text);
    const int last = static_cast<int>(box->document()->characterCount()) - 1;
    QTextCursor at = box->textCursor();
    at.setPosition(std::min(anchor, last));
    at.setPosition(std::min(cursor, last), QTextCursor::KeepAnchor);
    box->setTextCursor(at);
}

void holdsNumber(QLineEdit* box, EmptyText empty)
{
    box->setProperty(NumberBoxProperty, int(empty));
}

QString entryOf(const QLineEdit& box)
{
    const QVariant empty = box.property(NumberBoxProperty);
    return empty.isValid() ? numberEntry(box.text(), EmptyText(empty.toInt())) : box.text();
}

void ChangeWatch::watch(QWidget& form, QAbstractItemModel* model)
{
    m_form = &form;
    m_model = model;
    accept();
}

void ChangeWatch::ignore(QWidget* box)
{
    m_ignored.append(box);
    accept();
}

void ChangeWatch::accept()
{
    // An open editor's typing is in no cell yet: the form shown again from the book around it
    // (a change saved elsewhere followed) still holds it as typed.
    m_shown = read(false);
    m_accepted = present(&m_acceptedBoxes, &m_shown);
    m_agreed = false;
    m_discardAgreed.clear();
}

void ChangeWatch::acceptBox(const QWidget* box)
{
    if (!box || box->objectName().isEmpty() || box->isHidden())
        return;
    const auto value = held(box);
    if (!value)
        return;
    const QString name = box->objectName() + QLatin1Char('=');
    // A name shared by two boxes tells neither apart: both stay as accepted.
    qsizetype at = -1;
    for (qsizetype i = 0; i < m_acceptedBoxes && i < m_accepted.size(); ++i) {
        if (!m_accepted.at(i).startsWith(name))
            continue;
        if (at >= 0)
            return;
        at = i;
    }
    if (at >= 0)
        m_accepted[at] = name + *value;
    for (auto& [w, h] : m_shown.boxes)
        if (w == box)
            h = Shown::Held{*value, shownText(box)};
}

Shown ChangeWatch::shown() const
{
    return read(true);
}

Shown ChangeWatch::read(bool typing) const
{
    Shown out;
    if (m_form)
        for (QWidget* w : m_form->findChildren<QWidget*>()) {
            if (w->isHidden() || partOfAnother(w, m_form))
                continue;
            if (std::any_of(m_ignored.cbegin(), m_ignored.cend(),
                            [w](const QPointer<QWidget>& i) { return i == w || (i && i->isAncestorOf(w)); }))
                continue;
            if (const auto value = held(w))
                out.boxes.emplace_back(w, Shown::Held{*value, shownText(w)});
        }
    if (m_model) {
        QHash<QPair<int, int>, QString> typed;
        for (const OpenEditor& e : typing ? openEditors(m_form, m_model) : std::vector<OpenEditor>())
            if (const auto text = typedInto(e.editor))
                typed.insert({e.cell.row(), e.cell.column()}, *text);
        const int columns = m_model->columnCount();
        for (int r = 0; r < m_model->rowCount(); ++r) {
            std::vector<Shown::Held>& row = out.rows.emplace_back();
            for (int c = 0; c < columns; ++c) {
                const auto t = typed.constFind({r, c});
                const QModelIndex cell = m_model->index(r, c);
                const QString text = t != typed.cend() ? *t : m_model->data(cell, Qt::EditRole).toString();
                row.push_back({cellEntry(*m_model, r, c, text),
                               t != typed.cend() ? *t : m_model->data(cell, Qt::DisplayRole).toString()});
            }
        }
    }
    return out;
}

const Shown::Held* Shown::of(const QWidget* box) const
{
    for (const auto& [w, h] : boxes)
        if (w == box)
            return &h;
    return nullptr;
}

bool Shown::sameRows(const Shown& other) const
{
    return rows == other.rows;
}

void showTyped(QWidget* box, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        showFollowed(line, text);
    else if (auto* notes = qobject_cast<QPlainTextEdit*>(box))
        showFollowed(notes, text);
    else if (auto* picker = qobject_cast<QDateEdit*>(box)) {
        if (const QDate d = QDate::fromString(text, picker->displayFormat()); d.isValid())
            showFollowed(picker, d);
    } else if (auto* list = qobject_cast<QComboBox*>(box)) {
        if (const int i = list->findText(text, Qt::MatchFixedString); i >= 0 && list->currentText() != text)
            list->setCurrentIndex(i);
        else if (list->isEditable())
            list->setEditText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(box); button && button->isCheckable())
        button->setChecked(text == u'1');
}

QStringList ChangeWatch::present(qsizetype* boxes, const Shown* from) const
{
    const Shown now = from ? Shown() : shown();
    const Shown& of = from ? *from : now;
    QStringList out;
    for (const auto& [w, h] : of.boxes)
        out << w->objectName() + QLatin1Char('=') + h.value;
    if (boxes)
        *boxes = out.size();
    for (const auto& row : of.rows)
        for (const Shown::Held& cell : row)
            out << cell.value;
    return out;
}

bool ChangeWatch::changed() const
{
    return present() != m_accepted;
}

bool ChangeWatch::mayDiscard(const QString& title)
{
    const QStringList now = present();
    if (now == m_accepted || (m_agreed && now == m_discardAgreed))
        return true;
    const std::vector<OpenEditor> editors = openEditors(m_form, m_model);
    // The question takes the keyboard for a moment only: the editors stay open under it with
    // their text (ui::installFocusReturn), so that No keeps them.
    if (!discardChanges(title))
        return false;
    // The typed text goes with the rest: taken into its cell as the editor closes, it would be
    // a change once more, asked about again at the next step (the exit's own close).
    for (const OpenEditor& e : editors)
        if (e.view && e.editor)
            if (QAbstractItemDelegate* delegate = e.view->itemDelegateForIndex(e.cell))
                emit delegate->closeEditor(e.editor, QAbstractItemDelegate::RevertModelCache);
    m_agreed = true;
    m_discardAgreed = present();
    return true;
}

} // namespace ui

#include "platform/ui/ChangeWatch.h"

#include "platform/ui/Service.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>
#include <optional>

namespace ui {

namespace {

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
        return box->isReadOnly() ? std::nullopt : std::optional<QString>(box->text());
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

} // namespace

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
    m_accepted = present();
    m_agreed = false;
    m_discardAgreed.clear();
}

QStringList ChangeWatch::present() const
{
    QStringList out;
    if (m_form) {
        for (const QWidget* w : m_form->findChildren<QWidget*>()) {
            if (w->isHidden() || partOfAnother(w, m_form))
                continue;
            if (std::any_of(m_ignored.cbegin(), m_ignored.cend(),
                            [w](const QPointer<QWidget>& i) { return i == w || (i && i->isAncestorOf(w)); }))
                continue;
            if (const auto value = held(w))
                out << w->objectName() + QLatin1Char('=') + *value;
        }
    }
    if (m_model) {
        const int columns = m_model->columnCount();
        for (int r = 0; r < m_model->rowCount(); ++r)
            for (int c = 0; c < columns; ++c)
                out << m_model->data(m_model->index(r, c), Qt::EditRole).toString();
    }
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
    if (!discardChanges(title))
        return false;
    m_agreed = true;
    m_discardAgreed = now;
    return true;
}

} // namespace ui

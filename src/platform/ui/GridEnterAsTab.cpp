#include "platform/ui/GridEnterAsTab.h"

#include "platform/ui/CellRefusals.h"

#include <QAbstractItemView>
#include <QChildEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

namespace ui {

GridEnterAsTab::GridEnterAsTab(QAbstractItemView* view)
    : QObject(view)
    , m_view(view)
{
    setObjectName(QStringLiteral("GridEnterAsTab"));
}

GridEnterAsTab* GridEnterAsTab::install(QAbstractItemView* view)
{
    if (auto* existing = view->findChild<GridEnterAsTab*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    auto* handler = new GridEnterAsTab(view);
    // Until Enter is pressed in it, Tab leaves the grid like any other control.
    view->setTabKeyNavigation(false);
    view->installEventFilter(handler);
    view->viewport()->installEventFilter(handler);
    return handler;
}

bool GridEnterAsTab::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_view)
        return false;
    // Cell editors are children of the viewport. They are polished once the view has
    // installed its delegate's filter on them, so this filter, installed later, sees their
    // keys first.
    if (watched == m_view->viewport() && event->type() == QEvent::ChildPolished) {
        if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child())) {
            child->removeEventFilter(this);
            child->installEventFilter(this);
        }
        return false;
    }
    if (event->type() == QEvent::KeyPress && watched != m_view->viewport())
        return keyPressed(static_cast<QKeyEvent*>(event));
    return false;
}

bool GridEnterAsTab::typeable(int row, int column) const
{
    if (auto* table = qobject_cast<QTableView*>(m_view.data()); table && table->isColumnHidden(column))
        return false;
    const QModelIndex index = m_view->model()->index(row, column);
    const QVariant answer = index.data(TypeableRole);
    return answer.isValid() ? answer.toBool() : bool(index.flags() & Qt::ItemIsEditable);
}

bool GridEnterAsTab::emptyLine(int row) const
{
    return m_view->model()->index(row, 0).data(Qt::EditRole).toString().isEmpty();
}

QModelIndex GridEnterAsTab::nextCell(const QModelIndex& from) const
{
    const QAbstractItemModel* model = m_view->model();
    if (!from.isValid() || (from.column() == 0 && emptyLine(from.row())))
        return {};
    for (int c = from.column() + 1; c < model->columnCount(); ++c)
        if (typeable(from.row(), c))
            return model->index(from.row(), c);
    // The next line starts at its code cell.
    if (from.row() + 1 < model->rowCount())
        return model->index(from.row() + 1, 0);
    return {};
}

QModelIndex GridEnterAsTab::previousCell(const QModelIndex& from) const
{
    const QAbstractItemModel* model = m_view->model();
    if (!from.isValid() || (from.row() == 0 && from.column() == 0))
        return {};
    // Back along the line to its code cell, from a code cell to the end of the line above.
    const int row = from.column() > 0 ? from.row() : from.row() - 1;
    for (int c = from.column() > 0 ? from.column() - 1 : model->columnCount() - 1; c > 0; --c)
        if (typeable(row, c))
            return model->index(row, c);
    return model->index(row, 0);
}

bool GridEnterAsTab::keyPressed(QKeyEvent* key)
{
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
        m_view->setTabKeyNavigation(true);
        step(true);
        return true;
    }
    const bool tab = key->key() == Qt::Key_Tab && mods == Qt::NoModifier;
    const bool backtab = key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && mods == Qt::ShiftModifier);
    if (tab || backtab) {
        // After an Enter, Tab goes the way Enter goes (and leaves where Enter leaves); else it
        // leaves the grid at once, the cell being committed as the focus goes.
        if (m_view->tabKeyNavigation())
            step(tab);
        else
            moveFocusOut(tab);
        return true;
    }
    // Modifier keys alone are part of the next key, not a key of their own.
    if (key->key() != Qt::Key_Shift && key->key() != Qt::Key_Control && key->key() != Qt::Key_Alt
        && key->key() != Qt::Key_Meta)
        m_view->setTabKeyNavigation(false);
    return false;
}

bool GridEnterAsTab::commitOpenCell()
{
    const QModelIndex current = m_view->currentIndex();
    QWidget* editor = current.isValid() ? m_view->indexWidget(current) : nullptr;
    if (!editor)
        return true;
    // A text its editor's validator does not take stays in edit, as the delegate keeps it.
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && line->validator() && !line->hasAcceptableInput())
        return false;
    CellRefusals* refusals = CellRefusals::of(m_view);
    const int before = refusals ? refusals->count() : 0;
    QAbstractItemDelegate* delegate = m_view->itemDelegateForIndex(current);
    emit delegate->commitData(editor);
    const bool refused = refusals && refusals->count() != before;
    // After a refusal the grid keeps the typed text in edit or puts the previous value back.
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    return !refused;
}

void GridEnterAsTab::step(bool forward)
{
    const QModelIndex current = m_view->currentIndex();
    if (!current.isValid()) {
        m_view->setCurrentIndex(m_view->model()->index(0, 0));
        return;
    }
    if (!commitOpenCell())
        return;
    // The commit may have filled the line (a code typed on an empty line).
    const QModelIndex to = forward ? nextCell(current) : previousCell(current);
    if (!to.isValid()) {
        moveFocusOut(forward);
        return;
    }
    // The cell is not opened: editing starts when the user types, so passing a cell never
    // shows its guard's message.
    m_view->setCurrentIndex(to);
    m_view->setFocus(Qt::OtherFocusReason);
}

void GridEnterAsTab::moveFocusOut(bool forward)
{
    // The nearest control in the tab chain, that way, that is not part of the grid.
    for (QWidget* w = forward ? m_view->nextInFocusChain() : m_view->previousInFocusChain(); w && w != m_view;
         w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (m_view->isAncestorOf(w))
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() && w->window() == m_view->window()) {
            m_view->setTabKeyNavigation(false);
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
    m_view->setFocus(Qt::TabFocusReason);
}

} // namespace ui

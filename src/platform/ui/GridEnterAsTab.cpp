#include "platform/ui/GridEnterAsTab.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>

namespace ui {

GridEnterAsTab::GridEnterAsTab(QAbstractItemView* view)
    : QObject(view)
    , m_view(view)
{
}

GridEnterAsTab* GridEnterAsTab::install(QAbstractItemView* view)
{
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
    if (event->type() == QEvent::KeyPress && watched != m_view->viewport() && !m_forwarding)
        return keyPressed(watched, static_cast<QKeyEvent*>(event));
    return false;
}

bool GridEnterAsTab::keyPressed(QObject* watched, QKeyEvent* key)
{
    const bool editor = watched != m_view;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        m_view->setTabKeyNavigation(true);
        // The same press as Tab: in an editor the delegate commits the cell and opens the
        // next one; on the grid the cell cursor moves on.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        m_forwarding = true;
        QApplication::sendEvent(watched, &tab);
        m_forwarding = false;
        return true;
    }
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
        // Tab does what the last key left it to do. A cell editor would always move to the
        // next cell; with Tab on control navigation the cell is committed and the focus
        // leaves the grid.
        if (editor && !m_view->tabKeyNavigation() && key->modifiers() == Qt::NoModifier) {
            moveFocusOut();
            return true;
        }
        return false;
    }
    // Modifier keys alone are part of the next key, not a key of their own.
    if (key->key() != Qt::Key_Shift && key->key() != Qt::Key_Control && key->key() != Qt::Key_Alt
        && key->key() != Qt::Key_Meta)
        m_view->setTabKeyNavigation(false);
    return false;
}

void GridEnterAsTab::moveFocusOut()
{
    // The next control in the tab chain that is not part of the grid.
    for (QWidget* w = m_view->nextInFocusChain(); w && w != m_view; w = w->nextInFocusChain()) {
        if (m_view->isAncestorOf(w))
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    m_view->setFocus(Qt::TabFocusReason);
}

} // namespace ui

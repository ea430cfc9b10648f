#include "platform/ui/WindowRegistry.h"
#include "platform/ui/Log.h"

#include "platform/ui/FormWidgets.h"
#include "platform/ui/Service.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QtDebug>

#include <algorithm>

namespace ui {

ChildWindowArea::ChildWindowArea(QWidget* parent)
    : QMdiArea(parent)
{
    setActivationOrder(QMdiArea::ActivationHistoryOrder);
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusChanged(now); });
    m_activationWatch = connect(this, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) { activated(sub); });
}

ChildWindowArea::~ChildWindowArea()
{
    // The child windows are deleted after this part of the area, moving the focus as they go.
    disconnect(m_focusWatch);
    disconnect(m_activationWatch);
}

QMdiSubWindow* ChildWindowArea::holderOf(QWidget* widget) const
{
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
            return sub->mdiArea() == this ? sub : nullptr;
    return nullptr;
}

void ChildWindowArea::focusChanged(QWidget* now)
{
    if (!now || m_switching)
        return;
    if (QMdiSubWindow* sub = holderOf(now); sub && now != sub) {
        // A closed window's control is gone with it: its entry holds nothing any more.
        m_lastFocus.removeIf([](const auto& entry) { return entry.value().isNull(); });
        m_lastFocus.insert(sub, now);
    }
}

void ChildWindowArea::activated(QMdiSubWindow* sub)
{
    if (!sub || !m_switching)
        return;
    QWidget* last = m_lastFocus.value(sub);
    if (last && !last->hasFocus() && sub->isAncestorOf(last) && last->isVisible() && last->isEnabled()
        && last->focusPolicy() != Qt::NoFocus)
        last->setFocus(Qt::OtherFocusReason);
}

void ChildWindowArea::bringBack(QMdiSubWindow* sub)
{
    const QScopedValueRollback<bool> switching(m_switching, true);
    setActiveSubWindow(sub);
}

bool ChildWindowArea::eventFilter(QObject* watched, QEvent* event)
{
    // The area watches the keys of the whole program for Ctrl+Tab and finds itself by the
    // owners of the window the key was typed in, past the window's own edge.
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->window() != window())
        return QAbstractScrollArea::eventFilter(watched, event);
    // A click on a child window's frame (its title bar, its close box) gives the frame the
    // focus, which passes it straight back into the form (WindowRegistry): a cell editor open
    // there is not left for that, its typed text neither taken into the cell nor lost as the
    // window is moved or asked to close.
    if (type == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason
        && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        auto* frame = qobject_cast<QMdiSubWindow*>(QApplication::focusWidget());
        auto* view = w->parentWidget() ? qobject_cast<QAbstractItemView*>(w->parentWidget()->parentWidget()) : nullptr;
        if (frame && frame->mdiArea() == this && frame->isAncestorOf(w) && view && view->viewport() == w->parentWidget()
            && view->indexWidget(view->currentIndex()) == w)
            return true;
    }
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        // Ctrl+Tab marks a window and letting Ctrl go switches to it.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Control) {
            const QScopedValueRollback<bool> switching(m_switching, true);
            return QMdiArea::eventFilter(watched, event);
        }
    }
    return QMdiArea::eventFilter(watched, event);
}

WindowRegistry::WindowRegistry(QMdiArea& area)
    : QObject(&area)
    , area_(area)
{
}

void WindowRegistry::registerChild(const QString& name, ChildFactory factory)
{
    Entry& e = entries_[name];
    e.child = std::move(factory);
    e.modal = nullptr;
}

void WindowRegistry::registerModal(const QString& name, ModalFactory factory)
{
    Entry& e = entries_[name];
    e.modal = std::move(factory);
    e.child = nullptr;
}

bool WindowRegistry::isRegistered(const QString& name) const
{
    auto it = entries_.constFind(name);
    return it != entries_.constEnd() && (it->child || it->modal);
}

bool WindowRegistry::isModal(const QString& name) const
{
    auto it = entries_.constFind(name);
    return it != entries_.constEnd() && it->modal;
}

QStringList WindowRegistry::names() const
{
    QStringList all;
    for (auto it = entries_.constBegin(); it != entries_.constEnd(); ++it)
        if (it->child || it->modal)
            all << it.key();
    all.sort();
    return all;
}

void WindowRegistry::placeInArea(QMdiSubWindow* sub) const
{
    const QSize room = area_.viewport()->size();
    if (room.isEmpty())
        return;
    const QSize size = sub->size().boundedTo(room).expandedTo(sub->minimumSizeHint());
    if (size != sub->size())
        sub->resize(size);
    const int x = std::max(0, std::min(sub->x(), room.width() - size.width()));
    const int y = std::max(0, std::min(sub->y(), room.height() - size.height()));
    if (QPoint(x, y) != sub->pos())
        sub->move(x, y);
}

// A child window whose close has been accepted is only deleted on the next pass of the event
// loop; Qt clears WA_DeleteOnClose when it schedules that deletion, so such a window no longer
// counts as open and the next open() builds a new one.
bool WindowRegistry::isLive(const Entry& e)
{
    if (!e.instance)
        return false;
    if (e.modal)
        return e.showing;
    return e.sub && e.instance->testAttribute(Qt::WA_DeleteOnClose)
        && e.sub->testAttribute(Qt::WA_DeleteOnClose);
}

QWidget* WindowRegistry::find(const QString& name) const
{
    auto it = entries_.constFind(name);
    if (it == entries_.constEnd() || !isLive(*it))
        return nullptr;
    return it->instance;
}

QMdiSubWindow* WindowRegistry::subWindow(const QString& name) const
{
    auto it = entries_.constFind(name);
    if (it == entries_.constEnd() || !it->child || !isLive(*it))
        return nullptr;
    return it->sub;
}

// A form whose focus is in a control of its own (put there by the form as it opened, or
// left there by the user) keeps it; else the first control in its Tab order takes it, so that
// typing and Tab start in the window, not on its frame.
static void focusInside(QWidget* form)
{
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus != form && form->isAncestorOf(focus))
        return;
    QWidget* first = form->nextInFocusChain();
    while (first != form &&
           !(form->isAncestorOf(first) && first->isVisible() && first->isEnabled() && (first->focusPolicy() & Qt::TabFocus)))
        first = first->nextInFocusChain();
    first->setFocus(Qt::TabFocusReason);
}

// When the main window is activated (after the login, after another program had the
// keyboard) or a modal dialog closes, the area gives the focus to the active sub-window itself,
// where no key does anything and nothing shows it; it goes on into the form instead. Queued,
// since the sub-window is still taking the focus when the event arrives.
bool WindowRegistry::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        auto* sub = qobject_cast<QMdiSubWindow*>(watched);
        if (sub && sub->widget()) {
            QPointer<QMdiSubWindow> guard(sub);
            QMetaObject::invokeMethod(this, [guard] {
                if (!guard || !guard->widget() || QApplication::focusWidget() != guard.data())
                    return;
                // The control the user was last in, when it can still take the focus.
                QWidget* form = guard->widget();
                QWidget* last = form->focusWidget();
                if (last && last != form && last->isVisible() && last->isEnabled() && last->focusPolicy() != Qt::NoFocus)
                    last->setFocus(Qt::OtherFocusReason);
                else
                    focusInside(form);
            }, Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(watched, event);
}

void WindowRegistry::bringToFront(Entry& e)
{
    if (e.sub) {
        if (e.sub->isMinimized())
            e.sub->showNormal();
        else if (e.sub->isHidden())
            e.sub->show();
        if (auto* area = dynamic_cast<ChildWindowArea*>(&area_))
            area->bringBack(e.sub);
        else
            area_.setActiveSubWindow(e.sub);
        e.sub->raise();
        focusInside(e.instance);
    } else {
        e.instance->raise();
        e.instance->activateWindow();
    }
}

QWidget* WindowRegistry::open(const QString& name)
{
    auto it = entries_.find(name);
    if (it == entries_.end() || !isRegistered(name)) {
        qCWarning(uiLog) << "WindowRegistry: no window registered as" << name;
        return nullptr;
    }
    if (it->modal) {
        openModal(name);
        return nullptr;
    }
    if (isLive(*it)) {
        bringToFront(*it);
        return it->instance;
    }

    QWidget* form = it->child();
    if (!form)
        return nullptr;
    showTextFromStart(form);
    listsTakeFormWidth(form);
    // Both carry WA_DeleteOnClose: the form may close itself, or the user the sub-window.
    form->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = area_.addSubWindow(form);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    it->instance = form;
    it->sub = sub;

    // A form that closed itself leaves an empty sub-window behind; remove it once the form is
    // gone. Queued, so that a sub-window being deleted with its form is left alone.
    QPointer<QMdiSubWindow> guard(sub);
    connect(form, &QObject::destroyed, this, [guard] {
        if (guard)
            guard->deleteLater();
    }, Qt::QueuedConnection);

    sub->installEventFilter(this);
    sub->show();
    placeInArea(sub);
    area_.setActiveSubWindow(sub);
    focusInside(form);
    return form;
}

int WindowRegistry::openModal(const QString& name, QWidget* opener)
{
    auto it = entries_.find(name);
    if (it == entries_.end() || !it->modal) {
        qCWarning(uiLog) << "WindowRegistry: no modal window registered as" << name;
        return QDialog::Rejected;
    }
    if (isLive(*it)) {
        bringToFront(*it);
        return QDialog::Rejected;
    }

    QPointer<QDialog> dialog = it->modal(opener ? opener : area_.window());
    if (!dialog)
        return QDialog::Rejected;
    it->instance = dialog.data();
    it->sub = nullptr;
    it->showing = true;
    connect(dialog, &QDialog::finished, this, [this, name] { entries_[name].showing = false; });

    const int result = showModal(*dialog);
    entries_[name].showing = false;
    // Each opening starts afresh. (A dialog that set WA_DeleteOnClose itself is gone already.)
    delete dialog.data();
    return result;
}

bool WindowRegistry::close(const QString& name)
{
    auto it = entries_.find(name);
    if (it == entries_.end() || !isLive(*it))
        return true;
    if (it->sub) {
        QPointer<QMdiSubWindow> sub = it->sub;
        sub->close();
    } else if (auto* dialog = qobject_cast<QDialog*>(it->instance.data())) {
        // A dialog that is not on screen (a scripted one) accepts the close without
        // rejecting itself; reject it so that whoever shows it sees it finish.
        QPointer<QDialog> guard(dialog);
        if (dialog->close() && guard && entries_.value(name).showing)
            dialog->reject();
    }
    return find(name) == nullptr;
}

void placeAtTopLeft(QWidget& form, QSize least)
{
    auto* sub = qobject_cast<QMdiSubWindow*>(form.parentWidget());
    QWidget* area = sub ? sub->parentWidget() : nullptr;
    if (!area)
        return;
    sub->move(0, 0);
    sub->resize(sub->sizeHint().expandedTo(least).boundedTo(area->size()));
}

} // namespace ui

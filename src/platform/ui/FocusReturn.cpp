#include "platform/ui/FocusReturn.h"

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSignalBlocker>

#include <algorithm>
#include <utility>
#include <vector>

namespace ui {

namespace {

// The part of the program a control works in: its child window in the main window's area,
// else its top window.
QWidget* placeOf(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget())
        if (p->isWindow() || qobject_cast<QMdiSubWindow*>(p))
            return p;
    return nullptr;
}

// The child window in front of the main window's area, where `w` works in another one behind it.
// The area's current one: it stays in front while a message has the keyboard.
QMdiSubWindow* frontBeside(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) {
            QMdiArea* area = sub->mdiArea();
            QMdiSubWindow* front = area ? area->currentSubWindow() : nullptr;
            return front && front != sub && front->isVisible() ? front : nullptr;
        }
    return nullptr;
}

// A control of a window of the program (not a menu, a pop-up list or the menu bar itself).
bool formControl(QWidget* w)
{
    if (w->isWindow() || qobject_cast<QMenuBar*>(w) || qobject_cast<QMdiSubWindow*>(w))
        return false;
    const Qt::WindowType type = w->window()->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::SubWindow;
}

// A menu of the menu bar, or any other menu, opened over the control: a pop-up list of the
// control's own (a list box's drop-down) is its own affair.
bool menuOpen()
{
    return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr;
}

// The text box a control types into: itself, or the box inside a date or number box or an
// editable list box.
QLineEdit* typingBoxOf(QWidget* control)
{
    if (auto* box = qobject_cast<QLineEdit*>(control))
        return box;
    if (auto* list = qobject_cast<QComboBox*>(control))
        return list->lineEdit();
    if (qobject_cast<QAbstractSpinBox*>(control))
        return control->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    return nullptr;
}

using Typing = ControlAsLeft::Typing;

// The grid whose cell `control` edits; null for a control that is no cell's editor.
QAbstractItemView* gridOfEditor(QWidget* control)
{
    for (QWidget* w = control ? control->parentWidget() : nullptr; w && !w->isWindow(); w = w->parentWidget())
        if (auto* view = qobject_cast<QAbstractItemView*>(w))
            return view->viewport()->isAncestorOf(control) ? view : nullptr;
    return nullptr;
}

// What `control`'s text box shows: its text, cursor and selection; nothing for a control
// without one.
Typing textOf(QWidget* control)
{
    Typing t;
    if (QLineEdit* box = typingBoxOf(control)) {
        t.text = box->text();
        t.cursor = box->cursorPosition();
        t.selectionStart = box->selectionStart();
        t.selectionLength = static_cast<int>(box->selectedText().size());
    }
    return t;
}

bool sameShown(const Typing& a, const Typing& b)
{
    return a.text == b.text && a.cursor == b.cursor && a.selectionStart == b.selectionStart
        && a.selectionLength == b.selectionLength;
}

// What `control`'s text box shows of the typing. A cell's editor tells its grid and cell too,
// the cell followed as rows come and go: the editor is closed as soon as it is left, and what
// its closing leaves in the cell is kept as it closes, to tell a cell changed since.
Typing typingOf(QWidget* control)
{
    Typing t = textOf(control);
    QAbstractItemView* view = gridOfEditor(control);
    if (!view)
        return t;
    t.view = view;
    t.cell = view->currentIndex();
    t.closedWith = std::make_shared<std::optional<QVariant>>();
    // After the grid's own handling of the closing: the typing committed by then.
    if (QAbstractItemDelegate* delegate = view->itemDelegateForIndex(t.cell))
        QObject::connect(delegate, &QAbstractItemDelegate::closeEditor, control,
                         [editor = QPointer<QWidget>(control), cell = t.cell, value = t.closedWith](QWidget* closed) {
                             // A closing the grid refused leaves the editor open: none.
                             if (closed == editor && !closed->isVisible() && !value->has_value())
                                 *value = cell.data(Qt::EditRole);
                         });
    return t;
}

// The grid a cell's editor was left in, where it can take the keyboard.
QAbstractItemView* gridOf(const Typing& typing)
{
    QAbstractItemView* view = typing.view;
    return view && view->isVisible() && view->isEnabled() && view->model() ? view : nullptr;
}

// The cell's editor `typing` was left in, closed since, opened again on its own row with the
// text it had (the value its closing committed may read otherwise: a number formatted); null
// where the row is gone, the cell reads otherwise now than the editor's closing left it (the
// document shown again), or the grid cannot take it.
QWidget* reopenedEditor(const Typing& typing)
{
    QAbstractItemView* view = gridOf(typing);
    if (!view)
        return nullptr;
    const QModelIndex cell = typing.cell;
    if (!cell.isValid() || cell.model() != view->model() || !typing.closedWith || !typing.closedWith->has_value()
        || cell.data(Qt::EditRole) != **typing.closedWith)
        return nullptr;
    view->setCurrentIndex(cell);
    view->edit(cell);
    QWidget* editor = view->indexWidget(cell);
    QLineEdit* box = editor ? typingBoxOf(editor) : nullptr;
    if (!box)
        return nullptr;
    box->setText(typing.text);
    return editor;
}

// The control left for a moment and its box's text, cursor and selection as it was left.
// `told`: the program itself left it for its work (ControlAsLeft), and it was told so.
struct Kept {
    QPointer<QWidget> place;
    QPointer<QWidget> control;
    Typing typing;
    bool told = false;
};

class FocusReturn : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        // A key pressed on the button a click gave the keyboard to: the user goes on from there.
        if (type == QEvent::KeyPress && watched == m_clicked.button)
            m_clicked = {};
        if ((type != QEvent::FocusOut && type != QEvent::FocusIn) || !watched->isWidgetType() || watched == m_passing)
            return false;
        auto* w = static_cast<QWidget*>(watched);
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        return type == QEvent::FocusOut ? leaving(w, reason) : entering(w, reason);
    }

private:
    // The focus has left `w`: for a moment only when it went out of the control's place (to
    // the menu bar, a menu, another window, another child window, another program).
    bool leaving(QWidget* w, Qt::FocusReason reason)
    {
        if (w == m_redirected)
            return true;
        if (!formControl(w) || !w->isVisible())
            return false;
        QWidget* now = QApplication::focusWidget();
        QWidget* place = placeOf(w);
        // A click on a button of its own place leaves the control for good; what it was as the
        // click took it is kept for the button's work, which may give the keyboard back to it.
        if (reason == Qt::MouseFocusReason && qobject_cast<QAbstractButton*>(now) && placeOf(now) == place)
            m_clicked = Clicked{now, w, typingOf(w), std::nullopt, false};
        bool away = false;
        if (now == w)
            away = reason == Qt::PopupFocusReason && menuOpen();
        else if (now && now->window()->windowType() == Qt::Popup && !qobject_cast<QMenu*>(now->window()))
            away = false; // the control's own drop-down (a list box's, a date box's calendar)
        else
            away = !now || qobject_cast<QMenuBar*>(now) || placeOf(now) != place;
        if (!away)
            return false;
        keep(place, w, typingOf(w));
        quietly(w, QEvent::FocusOut);
        return true;
    }

    // The focus has come to `w`: back to the control left for a moment, or on from it to
    // another control of its place, which leaves it for good. Coming back into the place from
    // elsewhere, the focus goes to the control left for a moment, wherever the window would put
    // it (the next control after a child window closed over it, one it had before): only a click
    // or the window's own choice as it is activated again (a box the program gave the focus
    // meanwhile) goes elsewhere.
    bool entering(QWidget* w, Qt::FocusReason reason)
    {
        const QPointer<QWidget> cameFrom = m_lastIn;
        m_lastIn = w;
        // The click's work gives the keyboard to the control the click took it from. A click
        // places the cursor itself; a control the program gives back as it kept it
        // (ControlAsLeft) is restored below.
        const bool keptHere = std::any_of(m_kept.begin(), m_kept.end(), [w](const Kept& k) { return k.control == w; });
        if (w == m_clicked.control && m_clicked.button && reason != Qt::MouseFocusReason && !keptHere && backToClicked(w))
            return true;
        // The keyboard has gone on from the button a click gave it to: to another control of its
        // window; a message or a dialog the click's work showed takes it only for a moment.
        if (w != m_clicked.button) {
            if (m_clicked.button && w->window() != m_clicked.button->window())
                m_clicked.overShown = true;
            else
                m_clicked = {};
        } else if (!m_clicked.leftAs && m_clicked.control) {
            // The control as its leaving left it (a box shown from its start again), before the
            // click's work.
            m_clicked.leftAs = textOf(m_clicked.control);
        }
        if (w == m_redirected)
            return true;
        if (reason == Qt::ActiveWindowFocusReason && backFromClick(w))
            return true;
        // The window activated again with no control of its own to take the focus (its control
        // was disabled meanwhile, a save or a conversion under way): Qt gives it to the first
        // control of the whole window, in a child window behind the one in front, which it would
        // bring to the front. The child window in front keeps the front and the keyboard.
        if (reason == Qt::ActiveWindowFocusReason)
            if (QMdiSubWindow* front = frontBeside(w)) {
                redirect(w, takerIn(front));
                return true;
            }
        QWidget* place = placeOf(w);
        const auto it = std::find_if(m_kept.begin(), m_kept.end(), [place](const Kept& k) { return k.place == place; });
        if (it == m_kept.end())
            return false;
        if (!it->control) {
            m_kept.erase(it);
            return false;
        }
        if (it->control == w) {
            const Kept kept = *it;
            m_kept.erase(it);
            // Its leaving changed its text (a number formatted): the typing kept is no more.
            if (kept.told && !sameText(kept))
                return false;
            quietly(w, QEvent::FocusIn);
            // A click places the cursor itself.
            if (reason != Qt::MouseFocusReason)
                restore(kept.control, kept.typing);
            return true;
        }
        QWidget* control = it->control;
        const bool fromElsewhere = !cameFrom || placeOf(cameFrom) != place;
        const bool chosen = reason == Qt::MouseFocusReason || reason == Qt::ActiveWindowFocusReason
            || reason == Qt::ShortcutFocusReason;
        if (fromElsewhere && !chosen && control->isVisible() && control->isEnabled()
            && control->window() == w->window()) {
            redirect(w, control);
            return true;
        }
        const Kept kept = *it;
        m_kept.erase(it);
        // Left for another control: told now, as it would have been as the focus moved.
        if (!kept.told && control->isVisible()) {
            QPointer<QWidget> to = w;
            tellLeft(kept, reason);
            // Its leaving took the focus elsewhere (a refused entry kept in its box): `w`
            // never had it.
            if (!to || QApplication::focusWidget() != to)
                return true;
        }
        return false;
    }

public:
    // `control`, which the program left for its work, gets the focus back as `typing` shows it;
    // a cell's editor closed meanwhile (null) is opened again on its cell. False when there is
    // nothing to give it to.
    bool giveBack(QWidget* control, const Typing& typing)
    {
        // A cell's editor closed but not yet deleted is no more than one deleted.
        if (control && typing.view && !control->isVisible())
            control = nullptr;
        QWidget* place = placeOf(control ? control : typing.view.data());
        if (!place)
            return false;
        forgetGone();
        const auto it = std::find_if(m_kept.begin(), m_kept.end(), [place](const Kept& k) { return k.place == place; });
        if (it != m_kept.end() && it->control != control) {
            // Left for a moment meanwhile (a button, as a message showed) and now for good.
            tellLeft(*it, Qt::OtherFocusReason);
            m_kept.erase(it);
        }
        if (!control)
            control = reopenedEditor(typing);
        if (!control) {
            // A cell's typing whose row is gone or whose cell changed: the grid takes the
            // keyboard, and nothing is put into a cell.
            QAbstractItemView* grid = gridOf(typing);
            if (!grid)
                return false;
            grid->setFocus(Qt::OtherFocusReason);
            return true;
        }
        keep(place, control, typing, true);
        control->setFocus(Qt::OtherFocusReason);
        // Holding the focus already, it is told nothing: its typing is put back now.
        if (control->hasFocus()) {
            const auto kept = std::find_if(m_kept.begin(), m_kept.end(),
                                           [control](const Kept& k) { return k.control == control; });
            if (kept != m_kept.end()) {
                const Kept k = *kept;
                m_kept.erase(kept);
                restore(k.control, k.typing);
            }
        }
        return true;
    }

    bool comesBackTo(const QWidget* control) const
    {
        return control && std::any_of(m_kept.begin(), m_kept.end(), [control](const Kept& k) {
                   return k.control == control && k.place;
               });
    }

    // The control a click on `button` took the keyboard from (null for a cell's editor closed
    // since), and its typing as the click found it, while the keyboard has stayed on the button
    // since; false when it has not.
    bool clickedFrom(const QWidget* button, QPointer<QWidget>& control, Typing& typing) const
    {
        if (!button || m_clicked.button != button || (!m_clicked.control && !m_clicked.typing.view))
            return false;
        typing = m_clicked.typing;
        control = m_clicked.control;
        return true;
    }

private:
    // The click's work gives the keyboard itself to the text box the click took it from (a
    // refusal's box), the box as the click's leaving left it: it has its text, cursor and
    // selection as the click found them, not what a focus-in would make of it. False where
    // the work changed the box (filled it, selected it whole): the focus-in goes its own way.
    bool backToClicked(QWidget* w)
    {
        if (!typingBoxOf(w) || !m_clicked.leftAs || !sameShown(textOf(w), *m_clicked.leftAs))
            return false;
        const Clicked clicked = std::exchange(m_clicked, {});
        quietly(w, QEvent::FocusIn);
        restore(w, clicked.typing);
        return true;
    }

    // The keyboard coming back to the button a click gave it to, a message or a dialog the click's
    // work showed now closed, goes back where the click took it from, as it was left: the work
    // did not move it on (a save refused, a question answered No), and the user pressed no key
    // on the button. False where it stays on the button.
    bool backFromClick(QWidget* w)
    {
        if (w != m_clicked.button || !m_clicked.overShown)
            return false;
        const Clicked clicked = std::exchange(m_clicked, {});
        // A cell's editor the click closed is opened again in its grid, or the grid takes it.
        const bool closed = clicked.typing.view && (!clicked.control || !clicked.control->isVisible());
        QWidget* back = closed ? clicked.typing.view.data() : clicked.control.data();
        if (!back || !back->isVisible() || !back->isEnabled() || back->window() != w->window())
            return false;
        const QPointer<QWidget> passing = m_redirected;
        m_redirected = w;
        const bool given = giveBack(clicked.control, clicked.typing);
        m_redirected = passing;
        return given && QApplication::focusWidget() != w;
    }

    // The focus that came to `w` goes on to `control`; `w` is never told it had it, nor that it
    // lost it.
    void redirect(QWidget* w, QWidget* control)
    {
        const QPointer<QWidget> passing = m_redirected;
        m_redirected = w;
        control->setFocus(Qt::OtherFocusReason);
        m_redirected = passing;
    }

    // What takes the focus in the child window `front`: the control left there for a moment,
    // else the one it had last, where either can; else the child window itself, until its
    // controls can again.
    QWidget* takerIn(QMdiSubWindow* front) const
    {
        const auto usable = [front](QWidget* c) {
            return c && front->isAncestorOf(c) && c->isVisible() && c->isEnabled();
        };
        const auto it = std::find_if(m_kept.begin(), m_kept.end(), [front](const Kept& k) { return k.place == front; });
        if (it != m_kept.end() && usable(it->control))
            return it->control;
        if (usable(front->focusWidget()))
            return front->focusWidget();
        return front;
    }

    void keep(QWidget* place, QWidget* control, const Typing& typing, bool told = false)
    {
        forgetGone();
        m_kept.erase(std::remove_if(m_kept.begin(), m_kept.end(), [place](const Kept& k) { return k.place == place; }),
                     m_kept.end());
        m_kept.push_back(Kept{place, control, typing, told});
    }

    // A control kept as left for a moment is told it has been left, once.
    void tellLeft(const Kept& kept, Qt::FocusReason reason)
    {
        if (kept.told || !kept.control || !kept.control->isVisible())
            return;
        QFocusEvent out(QEvent::FocusOut, reason);
        const QPointer<QWidget> passing = m_passing;
        m_passing = kept.control;
        QCoreApplication::sendEvent(kept.control, &out);
        m_passing = passing;
    }

    void forgetGone()
    {
        m_kept.erase(std::remove_if(m_kept.begin(), m_kept.end(), [](const Kept& k) { return !k.place || !k.control; }),
                     m_kept.end());
    }

    // The control's own handling of the focus alone, past every filter and every handler that
    // would judge it as left or entered: its text box stops or starts showing its cursor and
    // keeps its selection (the reason is a pop-up's). A box's own "editing finished" is not
    // said: it has not finished. A control without a text box is told nothing.
    static void quietly(QWidget* w, QEvent::Type type)
    {
        QLineEdit* box = typingBoxOf(w);
        if (!box)
            return;
        QFocusEvent event(type, Qt::PopupFocusReason);
        const QSignalBlocker quiet(box);
        static_cast<QObject*>(box)->event(&event);
    }

    static bool sameText(const Kept& kept)
    {
        QLineEdit* box = typingBoxOf(kept.control);
        return !box || box->text() == kept.typing.text;
    }

    static void restore(QWidget* control, const Typing& t)
    {
        QLineEdit* box = typingBoxOf(control);
        if (!box || box->text() != t.text)
            return;
        if (t.selectionStart < 0 || t.selectionLength == 0)
            box->setCursorPosition(t.cursor);
        else if (t.cursor == t.selectionStart)
            box->setSelection(t.selectionStart + t.selectionLength, -t.selectionLength);
        else
            box->setSelection(t.selectionStart, t.selectionLength);
    }

    std::vector<Kept> m_kept;
    struct Clicked {
        QPointer<QWidget> button;
        QPointer<QWidget> control;
        Typing typing;
        std::optional<Typing> leftAs; // the control as its leaving left it, the button given the focus
        bool overShown = false;       // a message or dialog has had the keyboard since
    } m_clicked;
    QPointer<QWidget> m_passing;    // the control told of its leaving by this filter itself
    QPointer<QWidget> m_redirected; // the control the window gave the focus to, passed over
    QPointer<QWidget> m_lastIn;     // the control that had the focus last
};

} // namespace

namespace {
QPointer<FocusReturn> installed;
}

QObject* installFocusReturn(QCoreApplication& app)
{
    auto* filter = new FocusReturn(&app);
    installed = filter;
    app.installEventFilter(filter);
    return filter;
}

bool keyboardComesBackTo(const QWidget* control)
{
    return installed && installed->comesBackTo(control);
}

ControlAsLeft::ControlAsLeft(QWidget* control) : m_control(control), m_typing(typingOf(control)) {}

ControlAsLeft::ControlAsLeft(QWidget* control, Typing typing) : m_control(control), m_typing(std::move(typing)) {}

ControlAsLeft ControlAsLeft::beforePress(QWidget* button)
{
    Typing typing;
    QPointer<QWidget> control;
    if (installed && installed->clickedFrom(button, control, typing))
        return ControlAsLeft(control, std::move(typing));
    QWidget* had = QApplication::focusWidget();
    QWidget* place = button ? placeOf(button) : nullptr;
    return ControlAsLeft(had && place && place->isAncestorOf(had) ? had : button);
}

ControlAsLeft ControlAsLeft::typingOnAtEnd(QWidget* box)
{
    Typing typing = typingOf(box);
    typing.cursor = static_cast<int>(typing.text.size());
    typing.selectionStart = -1;
    typing.selectionLength = 0;
    return ControlAsLeft(box, std::move(typing));
}

void ControlAsLeft::giveBack()
{
    if (installed) {
        installed->giveBack(m_control, m_typing);
        return;
    }
    if (m_control)
        m_control->setFocus(Qt::OtherFocusReason);
}

} // namespace ui

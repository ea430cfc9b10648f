#include "platform/ui/WindowKeys.h"

#include "platform/ui/FocusReturn.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>

namespace ui {

namespace {

bool isEnter(const QKeyEvent& key)
{
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
        && !(key.modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier));
}

bool isAltF4(const QKeyEvent& key)
{
    return key.key() == Qt::Key_F4 && key.modifiers() == Qt::AltModifier;
}

// The window that Alt+F4 closes when the key reaches `watched`: a window or dialog of the
// program (not a menu or list that holds the keyboard for a moment; it keeps its own keys).
QWidget* windowClosedBy(QObject* watched)
{
    if (!watched->isWidgetType())
        return nullptr;
    QWidget* window = static_cast<QWidget*>(watched)->window();
    const Qt::WindowType type = window->windowType();
    return (type == Qt::Window || type == Qt::Dialog) && window->isVisible() ? window : nullptr;
}

// The push button that has the focus and takes a press, when `watched` is one.
QPushButton* focusedButton(QObject* watched)
{
    auto* button = qobject_cast<QPushButton*>(watched);
    if (!button || !button->hasFocus() || !button->isEnabled() || !button->isVisible())
        return nullptr;
    return button;
}

// A grid, or a cell editor or pop-up list inside one.
QAbstractItemView* itemViewOf(QWidget* w)
{
    for (; w; w = w->parentWidget()) {
        if (auto* view = qobject_cast<QAbstractItemView*>(w))
            return view;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

// An item view without the focus draws its selection in its palette's inactive colours (Qt
// does so wherever the focus is not in the view). The desktop style gives them the same
// highlight as the active ones; these give the quiet shade instead.
QPalette quietWithoutFocus(QPalette palette)
{
    palette.setBrush(QPalette::Inactive, QPalette::Highlight, palette.brush(QPalette::Active, QPalette::Midlight));
    palette.setBrush(QPalette::Inactive, QPalette::HighlightedText, palette.brush(QPalette::Active, QPalette::Text));
    return palette;
}

// The menu bar whose open menu `watched` is (not a sub-menu, a context menu or a button's).
QMenuBar* menuBarOpening(QObject* watched)
{
    auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu || !menu->isVisible())
        return nullptr;
    for (QObject* o : menu->menuAction()->associatedObjects())
        if (auto* bar = qobject_cast<QMenuBar*>(o); bar && bar->activeAction() == menu->menuAction())
            return bar;
    return nullptr;
}

constexpr const char* ItemViews = "QAbstractItemView";

class WindowKeys : public QObject {
public:
    explicit WindowKeys(QObject* parent) : QObject(parent), m_views(QApplication::palette(ItemViews))
    {
        QApplication::setPalette(quietWithoutFocus(m_views), ItemViews);
    }
    ~WindowKeys() override { QApplication::setPalette(m_views, ItemViews); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish) {
            if (auto* bar = qobject_cast<QMenuBar*>(watched))
                showTitleWithKeyboard(bar);
            return false;
        }
        if (event->type() == QEvent::FocusIn) {
            showFocusFrames(watched);
            return false;
        }
        if (event->type() == QEvent::FocusOut) {
            // The control a menu opened by Alt+key takes the keyboard from.
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::MenuBarFocusReason && watched->isWidgetType() &&
                !qobject_cast<QMenuBar*>(watched))
                m_beforeMenu = static_cast<QWidget*>(watched);
            return false;
        }
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (isAltF4(*key))
            return closeWindow(watched, event);
        if (event->type() == QEvent::KeyPress && key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier)
            if (QMenuBar* bar = menuBarOpening(watched))
                return leaveMenu(bar);
        if (!isEnter(*key))
            return false;
        QPushButton* button = focusedButton(watched);
        if (!button)
            return false;
        if (event->type() == QEvent::ShortcutOverride) {
            // The key is the button's: no shortcut of the window takes it first.
            event->accept();
            return true;
        }
        if (!key->isAutoRepeat())
            button->click();
        event->accept();
        return true;
    }

private:
    // A window manager closes the active window on Alt+F4 and never passes the key on; without
    // one the key reaches the program, which closes the window itself, by the same close a
    // window manager asks for: the window's own questions ("Discard the changes?") come first.
    static bool closeWindow(QObject* watched, QEvent* event)
    {
        QWidget* window = windowClosedBy(watched);
        if (!window)
            return false;
        event->accept();
        if (event->type() == QEvent::KeyPress && !static_cast<QKeyEvent*>(event)->isAutoRepeat())
            window->close();
        return true;
    }

    // Esc in a menu of the menu bar: Qt closes the menu but leaves the menu bar holding the
    // keyboard, its title lit, until a second Esc; every key typed meanwhile (Ctrl+S, text) goes
    // to the menu bar and does nothing. The menu bar's own Esc closes the menu and ends that, giving
    // the keyboard back to the control that had it.
    bool leaveMenu(QMenuBar* bar)
    {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &escape);
        if (QApplication::focusWidget() == bar && m_beforeMenu && m_beforeMenu->window() == bar->window() &&
            m_beforeMenu->isVisible() && m_beforeMenu->isEnabled())
            m_beforeMenu->setFocus(Qt::MenuBarFocusReason);
        m_beforeMenu = nullptr;
        return true;
    }

    // A tap of Alt gives the menu bar the keyboard with its first title current, as desktop
    // programs do (Escape or Alt gives it back); the desktop style draws a title lit only while
    // its menu is open, so the title the keyboard is on is drawn lit here, as under the pointer.
    static void showTitleWithKeyboard(QMenuBar* bar)
    {
        if (!bar->styleSheet().isEmpty())
            return;
        bar->setStyleSheet(QStringLiteral("QMenuBar::item:selected { background: palette(highlight); "
                                          "color: palette(highlighted-text); }"));
    }

    // The style draws a button's or check box's focus frame only in a window where the
    // keyboard has moved the focus; the program moves it itself (a window opening in its first
    // control, the focus coming back after a message), so every window shows it from the start.
    static void showFocusFrames(QObject* watched)
    {
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || w->window()->testAttribute(Qt::WA_KeyboardFocusChange))
            return;
        w->window()->setAttribute(Qt::WA_KeyboardFocusChange);
        w->update();
    }

    QPalette m_views; // the item views' palette before
    QPointer<QWidget> m_beforeMenu;
};

} // namespace

QObject* installWindowKeys(QCoreApplication& app)
{
    auto* keys = new WindowKeys(&app);
    // First: the window keys' filter, called before it, sees a control's focus going to a menu
    // before this one keeps it from the control. Taken off with the window keys.
    installFocusReturn(app)->setParent(keys);
    app.installEventFilter(keys);
    return keys;
}

QShortcut* clickShortcut(QWidget& form, const QKeySequence& keys, QAbstractButton* button)
{
    auto* shortcut = new QShortcut(keys, &form);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QPointer<QAbstractButton> target = button;
    QObject::connect(shortcut, &QShortcut::activated, &form, [&form, target] {
        if (!target || !target->isEnabled())
            return;
        QPointer<QWidget> box = QApplication::focusWidget();
        const bool leave = box && box != target && form.isAncestorOf(box) && !itemViewOf(box);
        // Its cursor and selection as they are before its leaving clears them.
        ControlAsLeft left(leave ? box.data() : nullptr);
        if (leave)
            target->setFocus(Qt::OtherFocusReason); // the box's own leaving runs here
        target->click();
        // The button still holds the window's focus (a message shown meanwhile may have left the
        // window inactive for now): the box takes it back, as it was left.
        if (leave && box && target && target->window()->focusWidget() == target && box->isVisible() &&
            box->isEnabled())
            left.giveBack();
    });
    return shortcut;
}

} // namespace ui

#include "platform/ui/TakeKeyboard.h"

#include "platform/ui/Application.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace ui {

namespace {

QPointer<QWidget> lastActive;
// The program's window that had the keyboard last, whatever it is (a progress box too).
QPointer<QWindow> lastFocused;

// The questions being shown, the last shown last (a question may be asked over a dialog):
// each one's window once it has taken the keyboard as it showed.
std::vector<QPointer<QWidget>> questions;

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> reply(T* r)
{
    return Reply<T>(r, &std::free);
}

// The program's connection to its X server; null on any other platform.
xcb_connection_t* xConnection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

std::vector<xcb_window_t> roots(xcb_connection_t* c)
{
    std::vector<xcb_window_t> all;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it))
        all.push_back(it.data->root);
    return all;
}

// The window `w` names in its _NET_SUPPORTING_WM_CHECK, else none. An error (a window gone)
// is taken here, not left to the program's error log.
xcb_window_t supportingWindow(xcb_connection_t* c, xcb_atom_t check, xcb_window_t w)
{
    xcb_generic_error_t* error = nullptr;
    const auto property = reply(xcb_get_property_reply(c, xcb_get_property(c, 0, w, check, XCB_ATOM_WINDOW, 0, 1), &error));
    std::free(error);
    if (!property || property->type != XCB_ATOM_WINDOW || property->format != 32
        || xcb_get_property_value_length(property.get()) < 4)
        return XCB_NONE;
    xcb_window_t named = XCB_NONE;
    std::memcpy(&named, xcb_get_property_value(property.get()), sizeof named);
    return named;
}

// A window manager runs: it names a window of its own on the root window, and that window
// names itself (a name left behind by one that has ended names no live window).
bool windowManagerRuns(xcb_connection_t* c)
{
    static constexpr char name[] = "_NET_SUPPORTING_WM_CHECK";
    const auto atom = reply(xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof name - 1, name), nullptr));
    if (!atom || atom->atom == XCB_NONE)
        return false;
    for (const xcb_window_t root : roots(c)) {
        const xcb_window_t wm = supportingWindow(c, atom->atom, root);
        if (wm != XCB_NONE && supportingWindow(c, atom->atom, wm) == wm)
            return true;
    }
    return false;
}

// The X connection where the program itself must hand out the keyboard: an X display with
// no window manager. Null elsewhere.
xcb_connection_t* bareXDisplay()
{
    xcb_connection_t* c = xConnection();
    return c && !windowManagerRuns(c) ? c : nullptr;
}

// As question `index` shows: it takes the keyboard, whoever holds it, and is noted as the
// window that may take it back.
void questionTakesKeyboard(std::size_t index)
{
    if (index >= questions.size())
        return;
    QWidget* modal = QApplication::activeModalWidget();
    questions[index] = modal ? modal->window() : nullptr;
    takeKeyboard(modal);
}

// When the keyboard has fallen to no window: the question takes it back only where it was the
// last of this program's windows to hold the keyboard, so that the program was active in it
// when the keyboard went. A box shown over the question since (a save's progress, modal to
// the question's window alone) is not a question: it never takes the keyboard from another
// copy of the program, whose window has closed and which hands the keyboard on itself.
void questionTakesKeyboardBack()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (questions.empty() || !modal || !questions.back() || modal->window() != questions.back()
        || !lastFocused || lastFocused != questions.back()->windowHandle())
        return;
    takeKeyboard(modal);
}

// Sees the keyboard fall to no window: the root window gets it when the window that had it
// goes (or to none, or to the pointer's window). A change that a grab makes (a menu) is not
// one.
class FocusFallsWatch : public QObject, public QAbstractNativeEventFilter {
public:
    FocusFallsWatch(QObject* parent, std::vector<xcb_window_t> roots) : QObject(parent), m_roots(std::move(roots)) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (questions.empty() || type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_FOCUS_IN)
            return false;
        const auto* in = static_cast<const xcb_focus_in_event_t*>(message);
        if (in->mode == XCB_NOTIFY_MODE_NORMAL && std::find(m_roots.begin(), m_roots.end(), in->event) != m_roots.end())
            // Taken once the event has been handled, not from inside the platform's reading.
            QTimer::singleShot(0, this, [] {
                if (bareXDisplay())
                    questionTakesKeyboardBack();
            });
        return false;
    }

private:
    std::vector<xcb_window_t> m_roots;
};

QPointer<FocusFallsWatch> focusFallsWatch;

// Once per application on X: the root windows tell this program when they get the keyboard.
void watchFocusFalls()
{
    if (focusFallsWatch || !qApp)
        return;
    xcb_connection_t* c = xConnection();
    if (!c)
        return;
    std::vector<xcb_window_t> all = roots(c);
    for (const xcb_window_t root : all) {
        // Added to what the toolkit already asks of the root window, not in its place.
        const auto attributes = reply(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root), nullptr));
        const uint32_t mask = (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_FOCUS_CHANGE;
        xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    }
    xcb_flush(c);
    focusFallsWatch = new FocusFallsWatch(qApp, std::move(all));
    qApp->installNativeEventFilter(focusFallsWatch);
}

} // namespace

QWidget* programWindow()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    if (lastActive && lastActive->isVisible())
        return lastActive;
    QWidget* shown = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || !takesKeyboardWhenShown(w))
            continue;
        if (qobject_cast<QMainWindow*>(w))
            return w;
        if (!shown)
            shown = w;
    }
    return shown;
}

void rememberActiveWindows(QCoreApplication& app)
{
    auto* gui = qobject_cast<QGuiApplication*>(&app);
    if (!gui)
        return;
    QObject::connect(gui, &QGuiApplication::focusWindowChanged, gui, [](QWindow* window) {
        if (!window)
            return;
        lastFocused = window;
        // A menu or a pop-up list has the keyboard only while it is open.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowHandle() == window) {
                if (takesKeyboardWhenShown(w))
                    lastActive = w;
                return;
            }
    });
}

void takeKeyboard(QWidget* widget)
{
    if (!widget)
        return;
    QWidget* window = widget->window();
    if (!window->isVisible())
        return;
    window->raise();
    if (xcb_connection_t* c = bareXDisplay()) {
        // The current time, not the last event the program saw: a program that took the
        // keyboard since, or its window closing, has made that time too old to be obeyed.
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(window->winId()), XCB_CURRENT_TIME);
        xcb_flush(c);
    } else {
        window->activateWindow();
    }
}

QuestionTakesKeyboard::QuestionTakesKeyboard()
{
    const std::size_t index = questions.size();
    questions.emplace_back();
    watchFocusFalls();
    // Runs in the question's own event loop, once the question is on the screen.
    QTimer::singleShot(0, qApp, [index] { questionTakesKeyboard(index); });
}

QuestionTakesKeyboard::~QuestionTakesKeyboard()
{
    questions.pop_back();
}

} // namespace ui

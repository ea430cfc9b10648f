#pragma once
// The program's application object. An exception that leaves an event handler (a damaged
// database page read by a click, say) must not end the program: it is caught here, where
// every event passes, and its reason is shown through the message service. The handler's
// own work stops where it failed; a Transaction guard on the way rolls its writes back, and
// every window stays as it was. Handlers that write still report their own "Cannot Save" or
// "Cannot Delete" first; this is the net beneath them.
//
// It also installs the keys that act alike in every window (ui::installWindowKeys), and makes
// every window the program shows take the keyboard (ui::installWindowActivation).

#include <QApplication>
#include <QString>

#include <functional>

class QCoreApplication;
class QObject;
class QWidget;

namespace ui {

// Every top-level window `app` shows (the login, the main window, a message, a dialog, the
// back-up utility) asks for the keyboard as it appears; a message or dialog hands it back to
// the window it covered when it closes (ui::showModal, ui::messageBox). A window manager would
// give a new window the keyboard; without one (a bare X display) nobody does, and typing goes
// nowhere until a click. Menus, tool tips and windows shown without activating are left alone.
// The filter returned is a child of `app`.
QObject* installWindowActivation(QCoreApplication& app);
// Whether `window` is one that takes the keyboard when shown.
bool takesKeyboardWhenShown(const QWidget* window);

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows an exception that reached the event loop: a db::Error as "Database Error" with
    // SQLite's text, any other std::exception as "Error" with its text. While one such
    // message is open, further ones (a paint event failing again beneath it) are only
    // logged, so that a failing window cannot stack message boxes without end.
    static void reportEventError(const QString& title, const QString& text);
};

} // namespace ui

/*
 * Runs the application's event delivery so that an exception thrown while an event is handled ends
 * as a logged message box instead of passing through Qt's event loop. The constructor also
 * installs an application-wide event filter that activates ordinary windows and dialogs when they
 * are shown. Failures meet in one reporting function, and a file-wide flag keeps it from opening a
 * second box while one is up.
 */
#include "platform/ui/Application.h"

#include "platform/db/Connection.h"
#include "platform/ui/Log.h"
#include "platform/ui/Service.h"
#include "platform/ui/TakeKeyboard.h"
#include "platform/ui/WindowKeys.h"

#include <QPointer>
#include <QScopedValueRollback>
#include <QWidget>
#include <QtGlobal>

#include <exception>

namespace ui {

namespace {

// True while an error box is open; a failure reported in that time is only logged.
bool reporting = false;

class WindowActivation : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // As the filter sits on the application, it sees the events of child widgets and other
        // objects too, hence the type check before the cast.
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            // The platform keeps the request until the window is on screen.
            if (takesKeyboardWhenShown(w))
                w->activateWindow();
        }
        // False lets the event go on to its receiver.
        return false;
    }
};

} // namespace

bool takesKeyboardWhenShown(const QWidget* window)
{
    if (!window->isWindow() || window->testAttribute(Qt::WA_ShowWithoutActivating)
        || window->testAttribute(Qt::WA_DontShowOnScreen) || (window->windowFlags() & Qt::WindowDoesNotAcceptFocus))
        return false;
    // Popups, tool tips, tool windows and splash screens have types of their own, so they fail
    // this test and leave the keyboard where it is.
    const Qt::WindowType type = window->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

QObject* installWindowActivation(QCoreApplication& app)
{
    // The application is the filter's parent and deletes it; the returned pointer is not the
    // caller's to free.
    auto* filter = new WindowActivation(&app);
    app.installEventFilter(filter);
    return filter;
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    installWindowKeys(*this);
    installWindowActivation(*this);
    rememberActiveWindows(*this);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const db::Error& e) {
        // The statement goes to the log separately, since the database handler is the one place
        // where it is at hand.
        if (!e.statement().isEmpty())
            qCWarning(uiLog, "Failed statement: %s", qPrintable(e.statement()));
        reportEventError(QStringLiteral("Database Error"),
                         db::failureText(QStringLiteral("This action could not be finished."), e));
    } catch (const std::exception& e) {
        reportEventError(QStringLiteral("Error"), QString::fromUtf8(e.what()));
    } catch (...) {
        reportEventError(QStringLiteral("Error"), QStringLiteral("An unexpected error stopped this action."));
    }
    // The event was not handled to its end.
    return false;
}

void Application::reportEventError(const QString& title, const QString& text)
{
    // Logging comes before the check of the flag, so a failure that gets no box still leaves a
    // trace.
    qCWarning(uiLog, "%s: %s", qPrintable(title), qPrintable(text));
    if (reporting)
        return;
    // Reset however the message box ends, or no later failure would be shown.
    const QScopedValueRollback inMessage(reporting, true);
    try {
        messageBox(text, title, Icon::Critical);
    } catch (...) {
        // Showing the message failed too; it is logged above.
    }
}

} // namespace ui

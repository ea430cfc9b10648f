#pragma once
// Everything that asks the user something or shows a window modally goes through one
// service, so that tests can replace it with a scripted one.

#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

namespace ui {

enum class Icon { None, Information, Warning, Critical, Question };
// YesNoDefaultNo: Yes and No with No the default button, for questions whose Yes loses work.
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, YesNoDefaultNo };
enum class Button { Ok, Cancel, Yes, No };

class Service {
public:
    virtual ~Service() = default;

    // `about` is the control the message is about, or nullptr (see ui::messageBox).
    virtual Button messageBox(const QString& text, const QString& title, Icon icon, Buttons buttons,
                              QWidget* about) = 0;
    // Empty text when the user cancels.
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                                 const QString& filter) = 0;
    // A folder chosen by the user, starting at `dir`; empty text when the user cancels.
    virtual QString existingFolder(QWidget* parent, const QString& caption, const QString& dir) = 0;
    // Shows the dialog modally over its parent and returns its result code
    // (QDialog::Accepted / Rejected or the value passed to done()).
    virtual int showModal(QDialog& dialog) = 0;
    // Width of the screen the main window is on, in twips (1440 to the inch).
    virtual int screenWidthTwips() = 0;
    // Opens a file with the desktop's default program (a workbook, a PDF).
    // Returns false when no program could be started.
    virtual bool openWithDefaultProgram(const QString& path) = 0;
    // Starts an external program detached. Returns false when it could not be started.
    virtual bool startProgram(const QString& program, const QStringList& arguments) = 0;
};

// The service in force: the desktop one unless a test installed another.
Service& service();
// Installs `s` (not owned); nullptr returns to the desktop service.
void setService(Service* s);

// The service installed by setService() or a ScopedService; nullptr while the desktop one is
// in force.
Service* installedService();

// Installs a service for the lifetime of this object (a test's scripted one) and puts back
// whatever was installed before.
class ScopedService {
public:
    explicit ScopedService(Service& s);
    ~ScopedService();
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

private:
    Service* previous_;
};

// The button that Enter presses in a box with `buttons`.
Button defaultButton(Buttons buttons);

// Shows a message box through the service in force. When it closes, the focus goes to
// `about`, the control the message is about (its text selected, ready to be typed over),
// or, without one, back to the control that had it, so that typing and the window's
// shortcuts (Ctrl+S) work at once.
Button messageBox(const QString& text, const QString& title, Icon icon = Icon::None,
                  Buttons buttons = Buttons::Ok, QWidget* about = nullptr);

// Shows `dialog` modally through the service in force and returns its result. However it
// closes (Esc, the title bar's close, OK), the window it covered is the active one again and
// the focus is back in that window's control: the one that had it when the dialog opened, or
// the one the dialog's work put it in. Typing and the window's shortcuts (Ctrl+S) work at
// once, also where no window manager hands the keyboard back.
int showModal(QDialog& dialog);

// Asks before something is destroyed (a document deleted, a year's documents cleared, the
// database replaced): Yes and No, with No the default, so that a stray Enter destroys
// nothing. True when the user answers Yes.
bool confirmDestroy(const QString& text, const QString& title, Icon icon = Icon::None);

// Asks "Discard the changes?" before typed, unsaved entries are dropped (Yes/No, No the
// default). True when the user answers Yes.
bool discardChanges(const QString& title);

} // namespace ui

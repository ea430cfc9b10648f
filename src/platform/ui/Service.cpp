#include "platform/ui/Service.h"

#include "platform/ui/FormWidgets.h"
#include "platform/ui/TakeKeyboard.h"
#include "platform/ui/WindowRoom.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QAbstractButton>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <climits>

#include <unistd.h>

namespace ui {

namespace {

QMessageBox::Icon toQt(Icon icon)
{
    switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton toQt(Button button)
{
    switch (button) {
    case Button::Ok: return QMessageBox::Ok;
    case Button::Cancel: return QMessageBox::Cancel;
    case Button::Yes: return QMessageBox::Yes;
    case Button::No: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButtons toQt(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok: return QMessageBox::Ok;
    case Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo:
    case Buttons::YesNoDefaultNo: return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// What closing the box without a button (Esc, the title bar's close) means.
Button dismissed(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok: return Button::Ok;
    case Buttons::YesNo:
    case Buttons::YesNoDefaultNo: return Button::No;
    case Buttons::OkCancel:
    case Buttons::YesNoCancel: return Button::Cancel;
    }
    return Button::Cancel;
}

// Remembers the window and the control that have the keyboard before something modal opens,
// and hands both back when it has closed. Without a window manager nobody else does: the
// window the dialog covered stays inactive, and typing lands nowhere until a click.
class KeyboardBack {
public:
    explicit KeyboardBack(QWidget* about = nullptr)
        : m_about(about), m_had(about ? about : QApplication::focusWidget()),
          m_window(m_had ? m_had->window() : QApplication::activeWindow())
    {
        // A second dialog opened straight after one closed (a refusal after its question) finds
        // no active window yet: the window the first handed back has not had the keyboard again.
        if (!m_window && s_handedBack && s_handedBack->isVisible()) {
            m_had = s_handedBack;
            m_window = s_handedBack->window();
        }
        // Another program holds the keyboard: the program's window that had it last.
        if (!m_window) {
            m_window = programWindow();
            m_had = m_window ? m_window->focusWidget() : nullptr;
        }
    }
    KeyboardBack(const KeyboardBack&) = delete;
    KeyboardBack& operator=(const KeyboardBack&) = delete;

    ~KeyboardBack()
    {
        if (!m_window || !m_window->isVisible())
            return;
        // A control the dialog's work chose in the covered window (a found document's first
        // box) is that window's focus child by now; else the one that had the focus.
        QWidget* target = m_about ? m_about.data() : m_window->focusWidget();
        if (!usable(target))
            target = m_had;
        if (!m_window->isActiveWindow())
            takeKeyboard(m_window);
        s_handedBack = usable(target) ? target : m_window.data();
        if (!usable(target))
            return;
        // Set anew even where it seems to be still: the window takes the keyboard again only
        // when its focus is set.
        target->setFocus(Qt::OtherFocusReason);
        if (m_about) {
            if (auto* box = qobject_cast<QLineEdit*>(target))
                box->selectAll();
            else if (auto* spin = qobject_cast<QAbstractSpinBox*>(target))
                spin->selectAll();
        }
    }

private:
    bool usable(const QWidget* w) const
    {
        return w && w->window() == m_window && w->isVisible() && w->isEnabled();
    }

    QPointer<QWidget> m_about;
    QPointer<QWidget> m_had;
    QPointer<QWidget> m_window;
    // The control (or window) the last dialog to close gave the keyboard back to.
    static inline QPointer<QWidget> s_handedBack;
};

// A file dialog whose name is taken as typed, or refused in words where it is typed. Qt's own
// dialog (where the desktop offers none of its own) reads a name with double quotes as a list of
// names, each in its current folder, and gives back the first: `…/out/Report "March".pdf` would
// come back as `March` in another folder. It greys Save without a word for a name longer than the
// disk takes, and counts letters where the disk counts bytes (an Urdu letter takes two): a name
// to save under is weighed here in bytes, Save is left to be pressed, and pressing it says why.
class FileDialog final : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    // The file or folder chosen in the dialog, as the static functions of QFileDialog choose one;
    // empty when it was cancelled.
    static QString chosen(QWidget* parent, const QString& caption, const QString& start, const QString& filter,
                          FileMode mode, AcceptMode accept = AcceptOpen)
    {
        const KeyboardBack back;
        const QuestionTakesKeyboard keyboard;
        FileDialog dialog(parent ? parent : programWindow(), caption, start, filter);
        dialog.setFileMode(mode);
        dialog.setAcceptMode(accept);
        if (mode == Directory)
            dialog.setOption(ShowDirsOnly);
        if (auto* typed = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); typed && accept == AcceptSave)
            // After Qt's own answer to the same change, which greys Save for a long name.
            QObject::connect(typed, &QLineEdit::textChanged, &dialog, [&dialog](const QString& name) {
                if (!dialog.tooLong(name).isEmpty())
                    if (auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
                        for (QAbstractButton* button : buttons->buttons())
                            if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
                                button->setEnabled(true);
            });
        return dialog.exec() == Accepted ? dialog.selectedFiles().value(0) : QString();
    }

    void accept() override
    {
        const auto* typed = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString refusal = !typed || !typed->isVisible() ? QString()
                                : typed->text().contains(u'"')
                                    ? QStringLiteral("The name %1 holds double quotes (\"), which this window reads as "
                                                     "marking a list of names: type it without them.")
                                          .arg(typed->text())
                                    : tooLong(typed->text());
        if (!refusal.isEmpty()) {
            QMessageBox::warning(this, windowTitle(), refusal);
            return;
        }
        QFileDialog::accept();
    }

private:
    // Why the name `typed` cannot be saved under, as too long for the disk of its folder; empty
    // when it is not, or the file is only to be opened.
    QString tooLong(const QString& typed) const
    {
        if (acceptMode() != AcceptSave || typed.isEmpty())
            return {};
        const QFileInfo file(directory().absoluteFilePath(typed));
        const QByteArray name = QFile::encodeName(file.fileName());
        const long longest = ::pathconf(QFile::encodeName(file.absolutePath()).constData(), _PC_NAME_MAX);
        const qsizetype limit = longest > 0 ? qsizetype(longest) : NAME_MAX;
        if (name.size() <= limit)
            return {};
        // The name itself is not repeated: a name this long would not fit the message.
        return QStringLiteral("The name typed is too long for this disk: it takes names of at most %1 bytes, and this "
                              "one has %2 (a letter outside the English alphabet takes two or more). Type a shorter "
                              "one.")
            .arg(limit)
            .arg(name.size());
    }

protected:
    // Return in the name's box presses Save, greyed or not: a name too long is then said.
    void keyPressEvent(QKeyEvent* event) override
    {
        const auto* typed = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && typed
            && !tooLong(typed->text()).isEmpty()) {
            accept();
            return;
        }
        QFileDialog::keyPressEvent(event);
    }
};

class DesktopService final : public Service {
public:
    Button messageBox(const QString& text, const QString& title, Icon icon, Buttons buttons,
                      QWidget*) override
    {
        QMessageBox box(toQt(icon), title, text, toQt(buttons), programWindow());
        box.setDefaultButton(toQt(defaultButton(buttons)));
        // A short text under a long title ("Discard the changes?" under "Payments to Vendors"):
        // the box is made wide enough for a window manager's title bar to show the title whole.
        if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
            grid->addItem(new QSpacerItem(titleBarWidth(&box, title), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                          grid->rowCount(), 0, 1, grid->columnCount());
        const QuestionTakesKeyboard keyboard;
        box.exec();
        switch (box.standardButton(box.clickedButton())) {
        case QMessageBox::Ok: return Button::Ok;
        case QMessageBox::Cancel: return Button::Cancel;
        case QMessageBox::Yes: return Button::Yes;
        case QMessageBox::No: return Button::No;
        default: return dismissed(buttons);
        }
    }

    QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
                         const QString& filter) override
    {
        return FileDialog::chosen(parent, caption, dir, filter, QFileDialog::ExistingFile);
    }

    QString saveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                         const QString& filter) override
    {
        return FileDialog::chosen(parent, caption, suggested, filter, QFileDialog::AnyFile, QFileDialog::AcceptSave);
    }

    QString existingFolder(QWidget* parent, const QString& caption, const QString& dir) override
    {
        return FileDialog::chosen(parent, caption, dir, {}, QFileDialog::Directory);
    }

    int showModal(QDialog& dialog) override
    {
        const QuestionTakesKeyboard keyboard;
        return dialog.exec();
    }

    int screenWidthTwips() override
    {
        QScreen* screen = nullptr;
        if (QWidget* w = QApplication::activeWindow())
            screen = w->screen();
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (!screen)
            return 0;
        const qreal dpi = screen->logicalDotsPerInchX();
        if (dpi <= 0)
            return 0;
        return qRound(screen->geometry().width() * 1440.0 / dpi);
    }

    bool openWithDefaultProgram(const QString& path) override
    {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }

    bool startProgram(const QString& program, const QStringList& arguments) override
    {
        return QProcess::startDetached(program, arguments);
    }
};

Service* installed = nullptr;

} // namespace

Service& service()
{
    if (installed)
        return *installed;
    static DesktopService desktop;
    return desktop;
}

void setService(Service* s)
{
    installed = s;
}

Service* installedService()
{
    return installed;
}

Button defaultButton(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
    case Buttons::OkCancel: return Button::Ok;
    case Buttons::YesNo:
    case Buttons::YesNoCancel: return Button::Yes;
    case Buttons::YesNoDefaultNo: return Button::No;
    }
    return Button::Ok;
}

Button messageBox(const QString& text, const QString& title, Icon icon, Buttons buttons, QWidget* about)
{
    // The control the message is about gets the keyboard, its text selected to be typed over.
    const KeyboardBack back(about);
    return service().messageBox(text, title, icon, buttons, about);
}

int showModal(QDialog& dialog)
{
    const KeyboardBack back;
    showTextFromStart(&dialog);
    listsTakeFormWidth(&dialog);
    roomForTitle(&dialog);
    fitWithinMainWindow(&dialog);
    return service().showModal(dialog);
}

bool confirmDestroy(const QString& text, const QString& title, Icon icon)
{
    return messageBox(text, title, icon, Buttons::YesNoDefaultNo) == Button::Yes;
}

bool discardChanges(const QString& title)
{
    return confirmDestroy(QStringLiteral("Discard the changes?"), title, Icon::Question);
}

ScopedService::ScopedService(Service& s)
    : previous_(installed)
{
    installed = &s;
}

ScopedService::~ScopedService()
{
    installed = previous_;
}

} // namespace ui

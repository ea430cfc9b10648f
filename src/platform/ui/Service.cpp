#include "platform/ui/Service.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QUrl>
#include <QWidget>
#include <QWindow>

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

class DesktopService final : public Service {
public:
    Button messageBox(const QString& text, const QString& title, Icon icon, Buttons buttons,
                      QWidget*) override
    {
        const QPointer<QWidget> covered = QApplication::activeWindow();
        QMessageBox box(toQt(icon), title, text, toQt(buttons), covered);
        box.setDefaultButton(toQt(defaultButton(buttons)));
        box.exec();
        // The keyboard goes back to the window the box covered, even where no window manager
        // hands it back.
        if (covered && covered->isVisible() && !covered->isActiveWindow())
            covered->activateWindow();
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
        return QFileDialog::getOpenFileName(parent, caption, dir, filter);
    }

    QString saveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                         const QString& filter) override
    {
        return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
    }

    QString existingFolder(QWidget* parent, const QString& caption, const QString& dir) override
    {
        return QFileDialog::getExistingDirectory(parent, caption, dir);
    }

    int showModal(QDialog& dialog) override { return dialog.exec(); }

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
    const QPointer<QWidget> back = about ? about : QApplication::focusWidget();
    const Button answer = service().messageBox(text, title, icon, buttons, about);
    if (back && back->isVisible() && back->isEnabled()) {
        // Given back even where it seems to be still: the window the box covered takes the
        // keyboard again only when its focus is set anew.
        back->setFocus(Qt::OtherFocusReason);
        if (about) {
            if (auto* box = qobject_cast<QLineEdit*>(about))
                box->selectAll();
            else if (auto* spin = qobject_cast<QAbstractSpinBox*>(about))
                spin->selectAll();
        }
    }
    return answer;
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

#include "platform/ui/WindowRoom.h"

#include <QFontMetrics>
#include <QMainWindow>
#include <QString>
#include <QWidget>

#include <algorithm>

namespace ui {

void fitWithinMainWindow(QWidget* dialog)
{
    // The main window the dialog is opened over, through its owners (a dialog over a dialog).
    QWidget* top = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    while (top && top->parentWidget())
        top = top->parentWidget()->window();
    const auto* main = qobject_cast<const QMainWindow*>(top);
    if (!main)
        return;
    const QSize room = main->size();
    // The size the dialog asked for, else the one its layout gives it as it shows.
    const QSize wanted = dialog->testAttribute(Qt::WA_Resized) ? dialog->size() : dialog->sizeHint();
    if (wanted.width() > room.width() || wanted.height() > room.height())
        dialog->resize(wanted.boundedTo(room));
}

int titleBarWidth(const QWidget* window, const QString& title)
{
    QFont bold = window->font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(title) + TitleBarControls;
}

void roomForTitle(QWidget* dialog)
{
    const int need = std::min(titleBarWidth(dialog, dialog->windowTitle()), dialog->maximumWidth());
    // The size the dialog asked for, else the one its layout gives it as it shows.
    const QSize wanted = dialog->testAttribute(Qt::WA_Resized) ? dialog->size() : dialog->sizeHint();
    if (wanted.isValid() && wanted.width() < need)
        dialog->resize(need, wanted.height());
}

} // namespace ui

#include "platform/ui/WindowRoom.h"

#include <QFontMetrics>
#include <QMainWindow>
#include <QString>
#include <QWidget>

#include <algorithm>

namespace ui {

namespace {

// The main window `dialog` is opened over, through its owners (a dialog over a dialog).
const QMainWindow* mainWindowOf(const QWidget* dialog)
{
    QWidget* top = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    while (top && top->parentWidget())
        top = top->parentWidget()->window();
    return qobject_cast<const QMainWindow*>(top);
}

} // namespace

QRect workingArea(const QWidget* dialog)
{
    const QMainWindow* main = mainWindowOf(dialog);
    if (!main || !main->isVisible())
        return {};
    const QWidget* work = main->centralWidget() ? main->centralWidget() : main;
    return QRect(work->mapToGlobal(QPoint(0, 0)), work->size()).adjusted(0, TitleBarRoom, 0, 0);
}

void fitWithinMainWindow(QWidget* dialog)
{
    const QMainWindow* main = mainWindowOf(dialog);
    if (!main)
        return;
    // Within the working area where the main window is shown, else within the main window.
    const QRect work = workingArea(dialog);
    const QSize room = work.isValid() ? work.size() : main->size();
    // The size the dialog asked for, else the one its layout gives it as it shows.
    const QSize wanted = dialog->testAttribute(Qt::WA_Resized) ? dialog->size() : dialog->sizeHint();
    const QSize size = wanted.boundedTo(room);
    if (size != wanted)
        dialog->resize(size);
    if (!work.isValid() || dialog->isVisible())
        return;
    // Centred over the window it is opened over, as a dialog is, then moved in from the edges of
    // the working area: never over the main window's title, menu or edges.
    const QWidget* owner = dialog->parentWidget()->window();
    const QRect over = owner->isVisible() ? owner->geometry() : main->geometry();
    // A dialog that cannot be made as small as the area (its layout's least size) keeps to its
    // top left: its title and first boxes in view.
    const auto within = [](int at, int from, int to) { return std::max(from, std::min(at, to)); };
    const QSize shown = size.expandedTo(dialog->minimumSizeHint());
    const int x = within(over.center().x() - shown.width() / 2, work.left(), work.right() + 1 - shown.width());
    const int y = within(over.center().y() - shown.height() / 2, work.top(), work.bottom() + 1 - shown.height());
    // Placed by its client area, which a window manager leaves where it is asked: a place given
    // by the frame's corner is taken as the client's once the layout resizes the dialog as it
    // shows (its least size more than the size asked), before the frame is known. A dialog that
    // asked for no size still takes its layout's as it shows.
    const bool sized = dialog->testAttribute(Qt::WA_Resized);
    dialog->setGeometry(QRect(QPoint(x, y), dialog->size()));
    dialog->setAttribute(Qt::WA_Resized, sized);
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

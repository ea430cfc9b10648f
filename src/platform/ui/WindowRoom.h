#pragma once
// The room a window has on the screen once a window manager has framed it.

#include <QRect>

class QString;
class QWidget;

namespace ui {

// The title bar (and frame) a window manager adds over a window's top: the main window stands
// that much below the top of the screen's available area, and so a dialog no taller than the
// main window keeps its own title bar on the screen too.
inline constexpr int TitleBarRoom = 30;

// What a window has of a screen whose free area (the task bar and panels left out) is
// `available` once a window manager has put its title bar above it: the whole width, the
// height less TitleBarRoom. The main window takes it all; no window is larger.
inline QRect roomUnderTitleBar(const QRect& available)
{
    return available.adjusted(0, TitleBarRoom, 0, 0);
}

// What a window manager's title bar takes besides the title: the window's icon and its
// minimize, maximize and close buttons.
inline constexpr int TitleBarControls = 100;

// The width `window` needs for a window manager's title bar to show `title` whole: the title
// in the bold face of the window's font (title bars draw theirs bold) and TitleBarControls.
// A narrower window has its title cut ("Payme...ndors").
int titleBarWidth(const QWidget* window, const QString& title);

// A dialog narrower than its title needs in a window manager's title bar (titleBarWidth) is
// made that wide, as far as its maximum width allows: one that shows little yet (a notice while
// its data is read) keeps its title whole too. ui::showModal does this for every dialog it
// shows, before fitWithinMainWindow.
void roomForTitle(QWidget* dialog);

// Where a dialog opened over the main window (through its owners) may stand, in screen
// coordinates: the main window's working area (its child windows' area, under its title, menu
// and tool bars) less TitleBarRoom at the top for the dialog's own title bar. Empty while the
// main window is not shown, or for a dialog over no main window.
QRect workingArea(const QWidget* dialog);

// A dialog shown over the main window opens within its working area (workingArea): no larger
// than it, its layout giving way, and centred over its owner as far as the area allows, so that
// neither it nor its title bar covers the main window's title and menu. Where the main window is
// not shown, no larger than the main window. ui::showModal does this for every dialog it shows.
void fitWithinMainWindow(QWidget* dialog);

} // namespace ui

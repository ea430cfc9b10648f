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

// A dialog shown over the main window is no larger than the main window: one that asks for
// more gets the main window's size, its layout giving way. ui::showModal does this for every
// dialog it shows.
void fitWithinMainWindow(QWidget* dialog);

} // namespace ui

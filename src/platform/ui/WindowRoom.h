#pragma once
// The room a window has on the screen once a window manager has framed it.

class QWidget;

namespace ui {

// The title bar (and frame) a window manager adds over a window's top: the main window stands
// that much below the top of the screen's available area, and so a dialog no taller than the
// main window keeps its own title bar on the screen too.
inline constexpr int TitleBarRoom = 30;

// A dialog shown over the main window is no larger than the main window: one that asks for
// more gets the main window's size, its layout giving way. ui::showModal does this for every
// dialog it shows.
void fitWithinMainWindow(QWidget* dialog);

} // namespace ui

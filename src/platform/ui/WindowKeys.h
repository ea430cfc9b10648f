#pragma once
// Keys that act alike in every window of the program.
//
// Enter on a focused push button presses it, as Space does (the desktop's own rule). Without
// this, Enter on a button of a document or report window goes to the window instead (a
// dialog's default button, or nothing), and a button reached by Tab can only be pressed with
// Space. Enter anywhere else is left alone: in a box or a grid it keeps its own meaning
// (moving on, the dialog's default button).
//
// Alt+F4 closes the window it is pressed in (the main window, a master, a dialog) as the
// window's close button does, with the window's own questions first: a window manager does
// this, and on a display without one the program does it itself. A menu or list that is open
// keeps the key. Ctrl+F4 (a child window) and Esc keep their own meanings.
//
// Esc in a menu of the menu bar (opened by Alt+key or a click) closes it and gives the keyboard
// back to the control that had it, so that Ctrl+S and typing work at once; Qt alone leaves the
// menu bar holding the keyboard until a second Esc. A tap of Alt alone gives the menu bar the
// keyboard with its first title lit (arrows move along the titles, Down or Enter opens one);
// Esc or Alt again gives the keyboard back.
//
// The focus is shown where it is, and only there: an item view without the focus draws its
// selected cells in the window's quiet shade (Midlight) instead of the highlight (the item
// views' palette), so that after Enter leaves a grid for Remarks the grid no longer looks
// ready for typing. Boxes show the focus by the style's own frame and caret; buttons and check
// boxes by the style's focus frame, in every window from its first control on, not only
// after a Tab.
//
//   ui::installWindowKeys(app);   // once, by the application object

class QAbstractButton;
class QCoreApplication;
class QKeySequence;
class QObject;
class QShortcut;
class QWidget;

namespace ui {

// Installs the rules on every window of `app`, with ui::installFocusReturn's (the keyboard back
// to the control it was taken from for a moment). The filter returned is a child of `app`;
// deleting it takes the rules off again.
QObject* installWindowKeys(QCoreApplication& app);

// A shortcut of `form` (Ctrl+S) that presses `button` (Save, a print or a conversion) as a
// click would: the box being edited is left first, exactly as the click's taking the focus
// leaves it (a typed date taken, a number formatted, another box filled from it), and only
// then does the button's work run and check. A cell of a grid is left to the grid: the save's
// own first step commits it and keeps a refused text in edit. When the work leaves the focus
// on the button, it goes back into the box, ready for more typing, with its cursor and selection
// as the user left them where its text is unchanged (ui::ControlAsLeft). A disabled button does
// nothing, as a click would not.
//
//   ui::clickShortcut(*this, QKeySequence(Qt::CTRL | Qt::Key_S), SaveBttn);
QShortcut* clickShortcut(QWidget& form, const QKeySequence& keys, QAbstractButton* button);

} // namespace ui

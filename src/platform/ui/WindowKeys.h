#pragma once
// Keys that act alike in every window of the program.
//
// Enter on a focused push button presses it, as Space does (the desktop's own rule). Without
// this, Enter on a button of a document or report window goes to the window instead (a
// dialog's default button, or nothing), and a button reached by Tab can only be pressed with
// Space. Enter anywhere else is left alone: in a box or a grid it keeps its own meaning
// (moving on, the dialog's default button).
//
//   ui::installWindowKeys(app);   // once, by the application object

class QCoreApplication;
class QObject;

namespace ui {

// Installs the rules on every window of `app`. The filter returned is a child of `app`;
// deleting it takes the rules off again.
QObject* installWindowKeys(QCoreApplication& app);

} // namespace ui

#pragma once
// A question the program asks holds the keyboard. A window manager gives a new window the
// keyboard and hands it on when a window closes; on an X display without one, nobody does:
// a question shown while another program (the back-up utility, say) held the keyboard, or
// left waiting when that program's window closed, got no typing at all, only a click.

class QCoreApplication;
class QWidget;

namespace ui {

// The program's own top window a question belongs over: the modal dialog open, the active
// window, else the window that had the keyboard last (while another program holds it, the
// program has no active window), else a main window on the screen. Null when none is shown.
QWidget* programWindow();

// Remembers each window of `app` as it takes the keyboard, for programWindow().
void rememberActiveWindows(QCoreApplication& app);

// Raises the window of `widget` (shown) and gives it the keyboard: through the window manager
// where one runs, else at once from the X server, whoever held the keyboard before.
void takeKeyboard(QWidget* widget);

// While one is alive (a message box, a dialog or a file dialog is being shown), the modal
// window on the screen takes the keyboard as soon as it shows, and takes it back when the
// keyboard falls to no window at all (the program that held it has closed its window) only
// where it is still the window on top and the last of this program's windows to have held
// the keyboard: a box shown over it (a save's progress) never takes the keyboard from another
// copy of the program.
class QuestionTakesKeyboard {
public:
    QuestionTakesKeyboard();
    ~QuestionTakesKeyboard();
    QuestionTakesKeyboard(const QuestionTakesKeyboard&) = delete;
    QuestionTakesKeyboard& operator=(const QuestionTakesKeyboard&) = delete;
};

} // namespace ui

#pragma once
// The keyboard comes back to the control the user left it in, as it was left.
//
// Whatever takes the keyboard for a moment does not leave the control that has it: a menu
// opened by Alt+key or by a click on its title, the menu bar taken by a tap of Alt, a message,
// a dialog, a print preview or a list window over the window, another child window (Ctrl+Tab,
// a report opened over a document), another program. The control is not told it has lost the
// focus, so nothing is judged as left: a grid cell's editor stays open with its typed text and
// is not committed, a half-typed date is not read, a code is not looked up, a box keeps its
// selection. When the keyboard comes back to it, it has its text, cursor and selection as they
// were, and the keys typed next go on from there.
//
// Leaving the control for another control of its own window (Tab, Enter, a click, the program
// moving the focus on) is leaving it: then it is told, before that control is told it has the
// focus, as if it had been left at that moment (an open cell editor committed and closed, the
// date read, the code looked up and refused when no entry has it).
//
// A button clicked takes the keyboard from the control the user was in. Where the click's work
// shows a message (or a dialog) and then leaves the keyboard on the button (a save refused, a
// question answered No), the keyboard goes back to that control, as it was left, once the message
// is closed: never a button holding the keys the user types next, unless the user pressed it by a
// key. Where the work itself gives the keyboard to that very control (a Find refused puts it in
// its Value box), leaving its box as the click left it, it is given back as it was left too: not
// what a focus-in would make of it (the cursor sent to the end).
//
// A grid cell's editor the click closed (its typing committed) is opened again on its own row,
// found by the row itself however rows were added or removed meanwhile, with its text, cursor and
// selection as left. Where that row is gone, or its cell reads otherwise than the editor's
// closing left it (the document shown again from the book), the typing is no more: the grid
// takes the keyboard and nothing is put into a cell.
//
// A window's own place is its child window in the main window's area, else its top window.
//
// The main window taking the keyboard again (a message closed) with no control of its own to
// give it to, its control disabled meanwhile (a conversion waiting for its tick), gives it within
// the child window in front: never to the first control of a child window behind, which would
// come to the front over the one that asked.
//
//   ui::installFocusReturn(app);   // once, by ui::installWindowKeys

#include <QPersistentModelIndex>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <memory>
#include <optional>

class QAbstractItemView;
class QCoreApplication;
class QObject;

namespace ui {

// Installs the rule on every window of `app`. The filter returned is a child of `app`;
// deleting it takes the rule off again.
QObject* installFocusReturn(QCoreApplication& app);

// Whether `control` is the one the keyboard comes back to, left for a moment (a message, a menu,
// another child window or program has it now): the control the user is in.
bool keyboardComesBackTo(const QWidget* control);

// A control the program itself takes the focus from to do a piece of work, as a click elsewhere
// would (a shortcut pressing Save leaves the box being typed, so that its date is read and its
// number formatted), and gives it back to after. Taken as it is before it is left; given back,
// its box has its cursor and selection again where the work left its text as it was, whenever
// the window has the keyboard again (a message shown meanwhile may have left it inactive), not
// what a focus-in would make of it (all of it selected). Where the work changed the text, the
// control takes the focus as any control does.
//
//   ui::ControlAsLeft left(box);
//   button->setFocus(); button->click();
//   left.giveBack();
class ControlAsLeft {
public:
    explicit ControlAsLeft(QWidget* control);
    // Where the keyboard was as `button` was pressed, for the button's work to give it back to:
    // the control a click on the button took it from, as it was before the click (its text,
    // cursor and selection), else the control holding it (the button itself, pressed by a key).
    // A grid cell's editor closed meanwhile (the click committed it, a save switched the grid
    // off) is opened again on its cell, with its text, cursor and selection as left; where its
    // row is gone or its cell changed since, the grid takes the keyboard.
    static ControlAsLeft beforePress(QWidget* button);
    // A box the program gives the keyboard to for typing on: its cursor at the end of its text,
    // nothing selected, however the keyboard reaches it (a child window activated after it, a
    // message closed), not what a focus-in would make of it (all of it selected).
    static ControlAsLeft typingOnAtEnd(QWidget* box);
    void giveBack();

    // What the control's text box showed: its text, cursor and selection; for a grid cell's
    // editor, its grid and cell too, and the cell's value as the editor's closing left it
    // (unset while the editor is open).
    struct Typing {
        QString text;
        int cursor = 0;
        int selectionStart = -1;
        int selectionLength = 0;
        QPointer<QAbstractItemView> view;
        QPersistentModelIndex cell;
        std::shared_ptr<std::optional<QVariant>> closedWith;
    };

private:
    ControlAsLeft(QWidget* control, Typing typing);

    QPointer<QWidget> m_control;
    Typing m_typing;
};

} // namespace ui

#pragma once
// Keyboard reach of a window: the Tab chain follows the screen, and keys that act like a click.
//
// Tab order: top to bottom, then left to right, as the window shows its controls. A layout
// (or a group box, or any panel) is read as one block, so that a column of boxes beside a
// list is finished before the buttons under both, and the chain never zigzags between two
// side-by-side panels. Read-only text boxes take no Tab stop (a click still reaches them, to
// copy the text); a box that becomes editable again takes its stop back.
//
//   ui::tabOrderFromScreen(this);   // once, at the end of the window's construction
//
// The chain is set at once, again each time the window is shown (when the layouts have given
// every control its final place), and again when a control hidden until then is shown.
//
// Key actions:
//
//   ui::onKeys(InvGrid, {Qt::Key_Return, Qt::Key_Enter}, [this] { InvGrid_DblClick(); });

#include <QList>

#include <functional>
#include <initializer_list>

class QWidget;

namespace ui {

// Sets the Tab chain of `window`'s controls from their places on the screen, now and whenever
// the window is shown again, and takes the Tab stop from its read-only text boxes.
void tabOrderFromScreen(QWidget* window);

// The controls of `window` that take the focus by Tab, in the order tabOrderFromScreen gives
// them (hidden and disabled ones included, where they stand).
QList<QWidget*> screenOrder(QWidget* window);

// Runs `action` when one of `keys` is pressed (without Ctrl, Alt or Shift) while `widget` has
// the focus; the key goes no further. Other keys reach the widget as before.
void onKeys(QWidget* widget, std::initializer_list<int> keys, std::function<void()> action);

} // namespace ui

#pragma once
// Two small behaviours that many forms share.
//
// Select-all on focus: a text box selects its whole text whenever it gets the focus, so that
// typing replaces the old value.
//
// Master-list pick: a master form's list shows the rows of the form's data source in the
// source's order; a click on a row, or a key that moves the highlight (arrows, pages, Home,
// End, a row's first letter), moves the data source to that row, so that the record shown is
// always the highlighted one. A click that selects no row changes nothing.
//
//   ui::fillMasterList(EmpList, names);                       // row i = position i
//   ui::fillMasterList(EmpList, Emp.recordset(), "EmpName");  // the same from a recordset
//   ui::onMasterListPick(EmpList, [this](int pos) { Emp.seek(pos); });

#include <QAnyStringView>
#include <QMetaObject>
#include <QStringList>

#include <functional>
#include <initializer_list>

class QEvent;
class QKeyEvent;
class QObject;
class QLineEdit;
class QListWidget;

namespace db {
class Recordset;
}

namespace ui {

// Installs the behaviour on `box` (the filter is a child of the box and dies with it).
void selectAllOnFocus(QLineEdit* box);
void selectAllOnFocus(std::initializer_list<QLineEdit*> boxes);

// Replaces the rows of `list` by `names`, one per position of the data source, and selects
// the row at `current` (none when it is out of range) without reporting a pick. The list
// keeps the width its form gives it: a name longer than it goes on over more lines, never cut
// (whole in its tooltip too).
void fillMasterList(QListWidget* list, const QStringList& names, int current = -1);
// The same with the text of `column` in each visible row of `rs`, selecting its current row.
// The recordset does not move.
void fillMasterList(QListWidget* list, const db::Recordset& rs, QAnyStringView column);
// Lets a master list take the room its dialog has beside its form: at least `least` px, else
// its share of the row it stands in (the stretch factor the row gives it against the form's),
// whatever its names; the form keeps its own least width. No fixed width of its own.
void takeRoomBeside(QListWidget* list, int least);
// Calls `pick` with the position of the row the user clicks or moves the highlight to by key.
// Clicks beside the rows, and clicks while the list is disabled, call nothing; rows the
// program selects are not reported.
QMetaObject::Connection onMasterListPick(QListWidget* list, std::function<void(int position)> pick);

// True for a focus-in after which a pick list reads its entries again: focus from another
// control or window. Focus coming back from the list's own pop-up is not: the pick under way
// still needs the entries it was made from (refilled, the box would come back blank).
bool refillOnFocus(const QEvent* event);

// True for a key meant for a pop-up (an open drop-down list): one sent to a widget of a pop-up
// window, or any key while a pop-up holds the keyboard. Its keys are its own: Esc closes the
// pop-up only, so a form's key handling must leave them alone.
bool keyForPopup(const QObject* watched);

// True for a key that is only a modifier (Shift, Ctrl, Alt, AltGr, Meta, Caps Lock): it is part
// of the next key, never a key of its own, so it neither ends typing nor counts as typing.
bool modifierKeyAlone(const QKeyEvent& key);

} // namespace ui

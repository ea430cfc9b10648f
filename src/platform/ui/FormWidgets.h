#pragma once
// Small builders for the widgets that many forms create the same way.

#include <QChar>
#include <QPointer>
#include <QString>

#include <initializer_list>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace ui {

// A named push button that is never the dialog's default: Enter in a box must not press it.
QPushButton* formButton(const QString& caption, const QString& name, QWidget* parent);

// A named text box taking at most `maxLength` characters.
QLineEdit* textBox(const QString& name, int maxLength, QWidget* parent);

// Hides what is typed in a password box behind `mask` ("x", "*"), whatever the style's own
// mask character.
void maskInput(QLineEdit* box, QChar mask);

// A box that shows an amount or a total: the text is shown from its start, and a value wider
// than the box is drawn in a smaller font (down to 6 points) rather than cut.
void showNumbersWhole(QLineEdit* box);

// Every text box of `window` (the boxes inside date and number boxes aside) shows the start
// of its text whenever the program fills it while it is not being edited: a long name reads
// "Central Traders And Wh", not "ral Traders And Wholesale Dealers Pv". A box the program then
// gives the focus to (not by a click or Tab) has its cursor at the end again, for typing on.
// A box also shows its text from its start again whenever the focus leaves it: Tab, which
// selected its text, or typing left it scrolled to its end. The text part of a list box (an
// editable combo box) does all this, the focus leaving the list. The window registry and
// ui::showModal do this for every window they open.
void showTextFromStart(QWidget* window);

// Every list box (combo box) of `window` is as wide as its form makes it, never as its
// entries: a long location or employee must not widen the window. A list the form gave no
// width asks for ListBoxChars characters; its open list is as wide as its longest entry (up
// to the screen's width), so that an entry cut in the box reads whole there. The window
// registry and ui::showModal do this for every window they open.
inline constexpr int ListBoxChars = 12;
void listsTakeFormWidth(QWidget* window);

// A box of a number, a code or a date keeps room for `widest` (its widest value, in its own
// font) whatever its neighbours hold: a layout short of width squeezes the names beside it,
// never it.
void keepRoomFor(QLineEdit* box, const QString& widest);
// The width a box needs to show `text` whole: the text in its font, its frame, its own margin
// of 2 px on each side and its text margins.
int roomFor(const QLineEdit* box, const QString& text);

// A named box that shows a computed amount or total: read-only, right-aligned, no Tab stop,
// its value shown whole (showNumbersWhole).
QLineEdit* totalBox(const QString& name, QWidget* parent);

// A form's heading: the parent's font in bold, `scale` times its size.
QLabel* headingLabel(const QString& text, QWidget* parent, qreal scale);

// The master lists' heading: the parent's font in bold, four points larger, centred.
QLabel* centredHeading(const QString& text, QWidget* parent);

// The buttons a window disables while it works (Display, Print, Excel). Qt moves the key focus
// off a button as it is disabled, into the next box or the grid: once they are enabled again,
// the focus goes back to the button that had it, unless it has left the window meanwhile, so
// that a keyboard user can press it again.
class WorkingButtons {
public:
    WorkingButtons() = default;
    WorkingButtons(std::initializer_list<QWidget*> buttons);
    void setEnabled(bool on);

private:
    std::vector<QPointer<QWidget>> m_buttons;
    QPointer<QWidget> m_hadFocus;
};

} // namespace ui

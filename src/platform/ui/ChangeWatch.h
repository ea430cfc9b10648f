#pragma once
// Whether the user has changed anything on a form since it last showed a new or a stored
// record, so that a step that would drop the entries can ask first.
//
// The watch keeps what the form's boxes and its grid held when the form said "this is what
// I show" (accept()); the form's own fills happen before that and do not count. A box or a
// grid cell that differs now is a change; typing a value back to what it was is none. A cell
// editor open in the grid counts with what is typed in it, as the cell would hold it once left:
// closing the window by any route drops that text as surely as any other entry. An editor
// opened and left untouched is no change.
//
//   watch.watch(*this, Grid->model());
//   ... the form shows a record ...; watch.accept();
//   if (!watch.mayDiscard(windowTitle())) return; // "Discard the changes?" answered No
//
// Read-only and explicitly hidden boxes, and the item views other than the grid's (a panel's
// table), are the form's own and never count.
//
// A box or a grid cell that holds a number (a box marked by holdsNumber(), a cell its model
// answers NumberCellRole with true for) is compared by the number its text reads as: a value
// typed back in another of the forms it takes ("99.000" or "99.0" where it holds "99", "100"
// where it shows "100.00") is no change. A code box is never marked: "007" and "7" differ.

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <Qt>

#include <utility>
#include <vector>

class QAbstractItemModel;
class QDate;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace ui {

// A model's answer for a cell that holds a number (true), for the watch's comparison.
inline constexpr int NumberCellRole = Qt::UserRole + 0x7402;

// What an emptied number box holds: its empty text (a price the form refuses empty), or 0 (an
// amount the form counts 0 and shows "0.00" again once left).
enum class EmptyText { IsText, IsZero };
// Marks `box` as holding a number (an amount, a rate, a quantity), for the watch's comparison.
void holdsNumber(QLineEdit* box, EmptyText empty = EmptyText::IsText);
// What `box` holds as a watch compares it: a number box's number by its value while its text
// reads as one, else the text. For a form that keeps its own record of what it showed.
QString entryOf(const QLineEdit& box);

// A box filled again with what the book holds now, while the user may be in it (a change made
// elsewhere followed, also while another child window or a message has the keyboard): the
// keyboard's cursor and selection stay where they were, cut at the end where the text is now
// shorter, whatever the box's own setter does with them. A picker's date that does not change
// leaves it as it is. Every box that follows the book is set through these.
// What a box shows as the user reads it (a tick as "1" or "0"), as the watches compare it.
QString shownText(const QWidget* w);

void showFollowed(QLineEdit* box, const QString& text);
void showFollowed(QDateEdit* box, const QDate& date);
// Where a box's cursor and selection stand, to be put back over a text set anew by a box's own
// setter (putBack): cut at the end of a shorter text; a selection made backwards (Shift+Home)
// keeps the cursor at its start.
struct CursorPlace {
    int cursor = 0;
    int selectionStart = -1;
    int selectionLength = 0;
};
CursorPlace cursorPlaceOf(const QLineEdit* box);
void putBack(QLineEdit* box, const CursorPlace& place);
void showFollowed(QPlainTextEdit* box, const QString& text);

// The cursor and selection of every line box of a form (a picker's own included), taken before
// the form is shown anew from the book and put back after, cut at the end of a shorter text: the
// form's setters put every cursor at the end, also in a box of a window behind the active one,
// where the keyboard comes back when the user returns.
class CursorsKept {
public:
    explicit CursorsKept(const QWidget* form);
    void putBack() const;

private:
    struct Place {
        QPointer<QLineEdit> box;
        CursorPlace place;
    };
    std::vector<Place> m_places;
};

// A box's typing, its text, cursor and selection as they stand now (a grid cell's editor the user
// is typing in), put back as they were over whatever is set into the box meanwhile (its cell told
// that the book changed it). Nothing for a box not typed in, gone or closed since.
class TypingHeld {
public:
    explicit TypingHeld(QLineEdit* box);
    void putBack() const;

private:
    QPointer<QLineEdit> m_box;
    bool m_typed = false;
    QString m_text;
    CursorPlace m_place;
};

// What a form shows, box by box and cell by cell: each as the watch compares it (`value`) and as
// the user reads it (`text`).
struct Shown {
    struct Held {
        QString value;
        QString text;
        bool operator==(const Held& o) const { return value == o.value; }
    };
    std::vector<std::pair<QPointer<QWidget>, Held>> boxes;
    std::vector<std::vector<Held>> rows; // the grid's cells; an open editor's typing counts
    // What `box` holds here; nullptr when it is not among the boxes.
    const Held* of(const QWidget* box) const;
    // Whether the grid's cells hold the same values.
    bool sameRows(const Shown& other) const;
};

// Puts `text` (a Shown::Held's text) back into `box` as the user left it: a line's or a note's
// cursor where it is (showFollowed), a list's entry, a picker's date, a tick.
void showTyped(QWidget* box, const QString& text);

class ChangeWatch {
public:
    // The form whose boxes are watched and the model of its grid (may be null).
    void watch(QWidget& form, QAbstractItemModel* model = nullptr);
    // A box of the form that holds no entry (a search box): never counts.
    void ignore(QWidget* box);
    // Takes what the form holds now as unchanged: its boxes and its cells, not what an editor
    // still open holds typed, which stays a change.
    void accept();
    // Takes what `box` (a box of the form with a name of its own) holds now as unchanged, the
    // rest as it was: the form filled it from the book, not the user.
    void acceptBox(const QWidget* box);
    // Whether anything differs from what accept() took.
    bool changed() const;
    // What the form shows now, and what accept() (and acceptBox()) took.
    Shown shown() const;
    const Shown& accepted() const { return m_shown; }
    // Asks "Discard the changes?" (Yes/No, No the default) when something changed. True when
    // nothing changed or the answer is Yes. A Yes holds for these very entries: asked again
    // before anything more is typed (the main window's exit, then the form's close), it does
    // not ask twice. The grid's open editor stays open through the question: No leaves it as
    // it was, its text and the keyboard in it; Yes closes it without taking its text.
    bool mayDiscard(const QString& title);

private:
    // What the form shows, an open editor's typing counted or not.
    Shown read(bool typing) const;
    // What the form holds (`from`, else now): its boxes first (their count into `boxes`), then
    // the grid's cells.
    QStringList present(qsizetype* boxes = nullptr, const Shown* from = nullptr) const;

    QPointer<QWidget> m_form;
    QPointer<QAbstractItemModel> m_model;
    QList<QPointer<QWidget>> m_ignored;
    QStringList m_accepted;
    Shown m_shown; // m_accepted, by box and cell
    qsizetype m_acceptedBoxes = 0; // how many of m_accepted are boxes
    QStringList m_discardAgreed;
    bool m_agreed = false;
};

// A form that asks before its typed entries are dropped. The main window asks every open
// one on its exit, before anything else, so that No keeps the program open.
class DiscardQuestion {
public:
    virtual ~DiscardQuestion() = default;
    // Whether the user has changed anything that closing would drop.
    virtual bool entriesChanged() const = 0;
    // True when the form may drop what it holds (nothing typed, or the user said Yes).
    virtual bool mayDiscardEntries() = 0;
};

} // namespace ui

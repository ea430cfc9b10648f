#pragma once
// The program's date box: every date picker of every window is one of these.
//
// A plain QDateEdit edits its day, month and year one section at a time, which scrambles a
// date typed over it ("12-10-7202"). This box behaves as a bookkeeper types:
// - Focus (a click, Tab or Shift+Tab) selects the whole date, and Tab leaves the box.
// - Typing takes free text, over the selected date or into the date where the cursor stands
//   (a separator never steps to the next part, nor out of the box): "12122026", "121226",
//   "12-12-2026", "12/12/2026", "12.12.26", "12-Dec-2026", "12dec26" and "12 December 2026" are all
//   12-12-2026; a day or month of one digit needs its separator ("1-7-26"); a two-digit year
//   is 20yy. The typed date is taken on Enter, Up, Down, a shortcut (Ctrl+S), and when the
//   box loses the focus (Tab, Shift+Tab, a click elsewhere). A modifier key alone (the Shift
//   of a capital "J", the Ctrl of Ctrl+S) is part of the next key and ends nothing; a menu's
//   key (Alt+S) or Ctrl+Tab to another window only takes the keyboard for a moment and ends
//   nothing either (ui::installFocusReturn gives it back to the date being typed).
// - A text that is no date, a date that does not exist ("31-02-2026") or one outside the
//   box's range is refused: the box keeps its previous date and says why in a tooltip at
//   the box (never a message box). A shortcut pressed on a refused text does nothing but
//   that: Ctrl+S saves nothing with the previous date. Esc while typing puts the previous
//   date back.
// - With the date selected or a part of it under the cursor, Up and Down step that part, as
//   QDateEdit does.
//
//   TrDate = new ui::DateBox(QStringLiteral("TrDate"), this);                 // dd-MM-yyyy
//   PositionDt = new ui::DateBox(QStringLiteral("PositionDt"), this, QStringLiteral("dd-MMM-yyyy"));

#include <QDate>
#include <QDateEdit>
#include <QString>

namespace ui {

// A date read from typed text.
struct TypedDate {
    enum class Outcome {
        Date,       // `date` holds it
        NotReadable, // no day, month and year could be read
        NoSuchDate,  // read, but the calendar has no such day ("31-02-2026")
    };
    Outcome outcome = Outcome::NotReadable;
    QDate date;
};

// Reads `text` as a day, a month (number or English name, 3 letters at least) and a year, in
// that order: with separators ("-", "/", ".", space) between them, or without ("12122026",
// "121226", "12dec26"). A two-digit year is 20yy.
TypedDate readTypedDate(const QString& text);

class DateBox : public QDateEdit {
    Q_OBJECT
public:
    // A box named `name` showing its date as `displayFormat`, with the calendar drop-down.
    DateBox(const QString& name, QWidget* parent, const QString& displayFormat = QStringLiteral("dd-MM-yyyy"));

    // Why the last typed text was refused; empty once the date changes again.
    QString refusal() const { return m_refusal; }
    // True while the user is typing a date over the one shown.
    bool typing() const { return m_typing; }
    // Takes the text being typed, as leaving the box would. False when it was refused.
    bool takeTyped();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    QValidator::State validate(QString& input, int& pos) const override;

private:
    bool startsTyping(const QKeyEvent& key) const;
    bool typingKey(const QKeyEvent& key) const;
    void startTyping();
    void endTyping();
    void showDate();
    void refuse(const QString& reason);
    QString shown(const QDate& date) const;

    bool m_typing = false;
    QString m_refusal;
};

} // namespace ui

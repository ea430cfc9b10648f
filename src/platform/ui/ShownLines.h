#pragma once
// A save or delete of a window of lines (the opening balances, the users' rights) writes over
// only the lines the window showed.
//
// The window says which lines it shows as the book holds them (shown()), each by its key (an
// account code, an item code, a right and a user) with its values as shown. A save goes through
// write(): inside one transaction the book's lines are read again and compared with them, key by
// key; where they stand as shown the window's write runs. Changed meanwhile, nothing is written:
// the window shows a line the user did not touch as the book holds it now (changed, removed,
// added), a line the user typed in, added or removed keeps what the user did, and a message
// names each line that changed ("Not saved: changed elsewhere meanwhile: 10001001 Cash in Hand:
// Debit blank now reads 5000.00; 32001001 Capital added elsewhere. Check it and save again.").
// The next press writes what is shown.
//
// Back in the window (from another window or another copy) with nothing typed, lines changed
// meanwhile are shown again at once; typed lines wait for the save to say what changed.

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <map>
#include <vector>

class QWidget;

namespace db {
class Connection;
}

namespace ui {

class ShownLines : public QObject {
    Q_OBJECT
public:
    struct Line {
        QString key;       // what matches it with the book's line; repeated keys match in order
        QString name;      // the line in the words ("10001001 Cash in Hand")
        QStringList texts; // its values as shown, one for each caption
    };
    // Where a line of the window comes from after a stop: the screen's line at `index` (the user
    // typed in it), or the book's.
    struct Pick {
        bool typed = false;
        std::size_t index = 0;
    };
    // The window's parts of a write, each run when asked: the book's lines read (within the
    // write's transaction), the lines on the screen, the window's write, and how the window
    // shows the lines `picks` chose after a stop (`book` as read).
    struct Sides {
        std::function<std::vector<Line>()> book;
        std::function<std::vector<Line>()> screen;
        std::function<void()> write;
        std::function<void(const std::vector<Pick>& picks)> show;
    };

    // `captions` name each line's values in the words; an empty caption is not said.
    ShownLines(QWidget* window, db::Connection& conn, QStringList captions);

    // The window now shows `book` as read from the book (a save, a reload, a Cancel).
    void shown(std::vector<Line> book);
    // The window's own dialog wrote the lines of `key`: `book` (the book's lines as read now)
    // gives what is shown of them.
    void shownAgain(const QString& key, const std::vector<Line>& book);

    // Words for each way `book` differs from what was shown; empty when it stands as shown.
    QStringList changesIn(const std::vector<Line>& book) const;
    // What the window shows after a stop: the screen's lines in their order, each from the
    // screen where the user typed in it (or added it), else from the book where it still is;
    // then the lines added elsewhere. A line the user removed stays removed.
    std::vector<Pick> merged(const std::vector<Line>& screen, const std::vector<Line>& book) const;

    enum class Action { Save, Delete };
    // Runs `sides.write` in one transaction once the book's lines are found as shown. True when
    // written (the window then reads its lines again and calls shown()); false when refused:
    // nothing written, the lines shown as merged() picks them, the book's taken as shown, and
    // the refusal said. db::Error from the write or the book goes to the caller, nothing written.
    bool write(Action action, const Sides& sides);

    // Back in the window (a dialog activated, a child window of the main window's area made the
    // active one) with `untouched()` true, lines `book()` finds changed are shown again by
    // `reload()`.
    void followOnActivation(std::function<bool()> untouched, std::function<std::vector<Line>()> book,
                            std::function<void()> reload);

private:
    void followBook();

    QPointer<QWidget> m_window;
    db::Connection& m_conn;
    QStringList m_captions;
    std::vector<Line> m_shown;
    std::function<bool()> m_untouched;
    std::function<std::vector<Line>()> m_book;
    std::function<void()> m_reload;
    bool m_busy = false;
};

} // namespace ui

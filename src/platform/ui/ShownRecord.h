#pragma once
// A save or delete of a master window writes over only the record its window showed.
//
// Each master table a window writes back keeps a Version that the book changes at every write
// of a record (schema.sql's master-versions block). The window says which record it shows and
// at which version, read with the values shown (shown()); its boxes are watched. A save or a
// delete goes through write(): inside one transaction the record's version is read again and,
// where the record stands as shown, the window's write runs and the version it leaves is taken.
// Changed meanwhile, nothing is written: the window shows the book's record again through its
// own way of showing one, the boxes the user typed in get the typing back, every box keeps its
// cursor and selection, and a message says what changed ("Not saved: changed elsewhere
// meanwhile: Phone 042-1 now reads 042-2. Check it and save again."); the next press writes
// what is shown. A record deleted meanwhile is said so on a save; a delete of it is done
// already.
//
// When the window becomes active again (back from another window or another copy), a record
// changed meanwhile is shown again at once, unless the user has typed in it: then the save says
// what changed.
//
// A grid shows many records at once, each a row of a batch recordset read with its Version
// (ofGrid()). Its save writes the rows typed in: it is refused as above when any of them was
// changed or deleted elsewhere since shown; the rows are read again, the cells typed in keep the
// typing, the words name each cell that changed ("Selling Price of Blue Pen 15.00 now reads
// 12.00") and each row gone. Back in the window, rows changed meanwhile are shown again; the ones
// typed in keep their typing and wait for the save to say what changed.
//
// A table without a Version (the users, the settings row) is compared by what the window shows
// of it: stampedBy() names the columns, and the window gives their values as read for the
// version it showed.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QWidget;

namespace db {
class Connection;
class DataControl;
class Recordset;
}

namespace ui {

// Calls `follow` whenever `window` becomes the active window again: a dialog or top-level window
// as it is activated, a child window of the main window's area as its sub-window is. The watch
// lives as long as `owner`.
void followWhenActivated(QWidget* window, QObject* owner, std::function<void()> follow);

class ShownRecord : public QObject {
    Q_OBJECT
public:
    // Shows the book's record in the window's boxes as the window shows one it loads (its list's
    // row read again, say), and returns the version read with it; nullopt when the record is
    // gone. Run as the program's fill, not the user's typing.
    using ShowBook = std::function<std::optional<QVariant>()>;

    // The record is a row of `table` (which holds a Version column) found by `keyColumn` in the
    // book on `conn`; the window's activation is watched for the follow.
    ShownRecord(QWidget* window, db::Connection& conn, QString table, QString keyColumn, ShowBook showBook);

    // For a window whose boxes `rows` binds: the record is the current row of its recordset (a
    // new row is none), with the Version read with it; the book's record is shown by reading the
    // rows again and moving to it, and `listAgain` shows the rows read in the window's list of
    // them, so that the list names what the boxes show.
    static ShownRecord* ofRows(QWidget* window, db::Connection& conn, db::DataControl& rows, QString table,
                               QString keyColumn, std::function<void()> listAgain);

    // A grid whose rows are the records: `rows` gives its batch recordset (key, name and Version
    // among its columns), whose pending changes are what the user typed; its first
    // `captions.size()` columns are shown, `cellText` giving the current row's cell as shown and
    // `fill` showing the recordset's rows in the grid again.
    struct Grid {
        std::function<db::Recordset&()> rows;
        QStringList captions;
        QString nameColumn;
        std::function<QString(int column)> cellText;
        std::function<void()> fill;
    };
    static ShownRecord* ofGrid(QWidget* window, db::Connection& conn, QString table, QString keyColumn, Grid grid);
    // The grid now shows its rows as just read from the book.
    void shownRows();

    // A box that shows part of the record, named by `caption` in the words.
    void watch(QWidget* box, const QString& caption);

    // The record is told apart by `expression` over its row (the values the window shows of it,
    // say "StockMovement") instead of its Version: a record another copy wrote with the same
    // values stands as shown.
    void stampedBy(const QString& expression) { m_stamp = expression; }

    // The window now shows the stored record `key`, read at `version` (its Version, or the
    // value of the expression stampedBy() gave, as read with what is shown): what the watched
    // boxes hold is what it showed.
    void shown(const QVariant& key, const QVariant& version);
    // The window shows no stored record (none, or a new one being added).
    void none();
    bool holdsRecord() const { return m_key.isValid() || !m_rows.empty(); }

    enum class Action { Save, Delete };
    // Runs `write` in one transaction once the record is found as shown (always for a new one),
    // and takes the record it wrote as the one shown: `write` returns the key written (a save:
    // the record's key, which it may have changed; a delete: anything). A grid's rows are read
    // again after the write. True when written;
    // false when refused, nothing written and the refusal said. db::Error from `write` or the
    // book goes to the caller with nothing written.
    bool write(Action action, const std::function<QVariant()>& write);

    // What the record is, for a check over every window: the table, its key column and the key
    // shown (invalid for none).
    const QString& table() const { return m_table; }
    const QString& keyColumn() const { return m_keyColumn; }
    const QVariant& key() const { return m_key; }
    // Told apart by the Version the book keeps (not by the values shown).
    bool versioned() const { return m_stamp == QLatin1String("Version"); }

private:
    struct Box {
        QPointer<QWidget> widget;
        QString caption;
    };
    // A row of the grid as shown: its version, values and cells' texts.
    struct Row {
        qint64 version = 0;
        QString name;
        QVariantList values;
        QStringList texts;
    };
    // What a follow found: the words naming what changed, and the records gone.
    struct Followed {
        QStringList changes;
        QStringList gone; // a grid's rows, by name
        bool recordGone = false;
    };

    std::optional<QVariant> storedVersion(const QVariant& key) const;
    QStringList texts() const;
    bool typedIn() const;
    // The records a save or delete would write over, by key, at the version shown.
    std::vector<std::pair<QVariant, QVariant>> held() const;
    // Shows the book's record; where `keepTyping`, boxes typed in get their typing back.
    Followed follow(bool keepTyping);
    Followed followRows(bool keepTyping);
    void followOnActivation();
    bool rowsChangedInBook() const;
    std::map<QString, Row> rowsShown() const;

    QPointer<QWidget> m_window;
    db::Connection& m_conn;
    QString m_table;
    QString m_keyColumn;
    ShowBook m_showBook;
    std::vector<Box> m_boxes;
    QString m_stamp = QStringLiteral("Version");
    QVariant m_key;
    QVariant m_version;
    QStringList m_shownTexts;
    std::optional<Grid> m_grid;
    std::map<QString, Row> m_rows; // the grid's rows as shown, by key
    bool m_busy = false;
};

// The words of a save or delete stopped by what another copy wrote: "Not saved: changed elsewhere
// meanwhile: <changes>; deleted elsewhere meanwhile: <gone>. Check it and save again."
QString stoppedWords(bool save, const QStringList& changes, const QStringList& gone);

} // namespace ui

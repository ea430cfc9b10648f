/*
 * Guards a stored record, or the rows of a grid, by remembering the version and the texts a window
 * showed and comparing the version with the stored one before writing. A write checks and saves in
 * one transaction; when the check fails, the window is filled from the book again, the user's
 * typing is laid over it and a message is built from the differences. The same refill runs when
 * the window becomes active, after a version check of its own. Both paths set a busy flag, because
 * showing data or a message can activate the window again. Single records work through watched
 * boxes and grids through a recordset, and each has its own way of collecting and restoring what
 * was typed.
 */
#include "platform/ui/ShownRecord.h"

#include "platform/db/Connection.h"
#include "platform/db/DataControl.h"
#include "platform/db/Recordset.h"
#include "platform/db/Value.h"
#include "platform/ui/ChangeWatch.h"
#include "platform/ui/Log.h"
#include "platform/ui/Service.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextCursor>

namespace ui {

namespace {

// Event filter on a window that runs a callback on activation. It is a child of its owner and is
// deleted with it, which also ends the filter and the signal connection.
class ActivationFollow : public QObject {
public:
    ActivationFollow(QWidget* window, QObject* owner, std::function<void()> follow)
        : QObject(owner)
        , m_window(window)
        , m_follow(std::move(follow))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_window)
            return false;
        if (event->type() == QEvent::Show && !m_areaWatched) {
            // A child window of the main window's area is entered through its sub-window.
            if (auto* sub = qobject_cast<QMdiSubWindow*>(m_window->parentWidget()); sub && sub->mdiArea()) {
                // The sub-window is looked for at a Show event, since the window may be placed in
                // one only after this object is made. The flag keeps a later Show from connecting
                // a second time, which would run the callback twice.
                m_areaWatched = true;
                connect(sub->mdiArea(), &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* now) {
                    if (now == sub)
                        m_follow();
                });
            }
        }
        if (event->type() == QEvent::WindowActivate)
            m_follow();
        return false;
    }

private:
    QPointer<QWidget> m_window;
    std::function<void()> m_follow;
    bool m_areaWatched = false;
};


// Two versions, or two stamps of a record's values, are the same.
bool sameStamp(const QVariant& a, const QVariant& b)
{
    // A null and an empty text could read the same, so being null is compared on its own.
    // Comparing as text lets a number match the same number held in another type.
    return a.isNull() == b.isNull() && db::value::toText(a) == db::value::toText(b);
}

// A value shown as text, in the words.
QString spoken(const QString& held)
{
    const QString text = held.simplified();
    return text.isEmpty() ? QStringLiteral("blank") : text;
}

// A box's value in the words.
QString spoken(const QWidget* w, const QString& held)
{
    if (qobject_cast<const QAbstractButton*>(w))
        return held == u'1' ? QStringLiteral("ticked") : QStringLiteral("not ticked");
    return spoken(held);
}

// Puts back what the user had typed or chosen in a box.
void putBack(QWidget* w, const QString& held)
{
    if (auto* box = qobject_cast<QLineEdit*>(w)) {
        box->setText(held);
    } else if (auto* box = qobject_cast<QPlainTextEdit*>(w)) {
        box->setPlainText(held);
    } else if (auto* list = qobject_cast<QComboBox*>(w)) {
        // In a list that cannot be typed in, a text no longer among the entries gives -1, which
        // leaves nothing chosen; an editable list takes the text as typed.
        const int entry = list->findText(held, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (entry >= 0 || !list->isEditable())
            list->setCurrentIndex(entry);
        else
            list->setEditText(held);
    } else if (auto* edit = qobject_cast<QDateEdit*>(w)) {
        // A date box's blank is its lowest date, which it shows as blank.
        const QDate date = QDate::fromString(held.trimmed(), edit->displayFormat());
        edit->setDate(date.isValid() ? date : edit->minimumDate());
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        const bool ticked = held == u'1';
        if (button->isChecked() == ticked)
            return;
        // A choice among several is clicked, as the user did, so that what follows it follows.
        if (button->autoExclusive() && ticked && button->isEnabled())
            button->click();
        else if (button->autoExclusive() && !ticked && button->parentWidget()) {
            // Qt keeps the checked button of an exclusive group checked when asked to uncheck it,
            // so the first other enabled button is clicked to take the tick away.
            for (QAbstractButton* other : button->parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
                if (other != button && other->autoExclusive() && other->isCheckable() && other->isEnabled()) {
                    other->click();
                    break;
                }
        } else {
            button->setChecked(ticked);
        }
    }
}

// Where the keyboard's cursor and selection stand in a box that has them.
struct Cursor {
    CursorPlace line;
    // -1 means the box had no text cursor of this kind, and cursorBack() then leaves it alone.
    int anchor = -1;
    int position = -1;
};

// The line a box is typed in: a line box's own, a date box's, an editable list's.
QLineEdit* typingOf(QWidget* w)
{
    if (auto* box = qobject_cast<QLineEdit*>(w))
        return box;
    // A spin box's lineEdit() is protected, so the line inside is found as its direct child.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w))
        return spin->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    if (auto* list = qobject_cast<QComboBox*>(w))
        return list->lineEdit();
    return nullptr;
}

Cursor cursorOf(QWidget* w)
{
    Cursor at;
    if (const QLineEdit* line = typingOf(w)) {
        at.line = cursorPlaceOf(line);
    } else if (const auto* box = qobject_cast<const QPlainTextEdit*>(w)) {
        // Anchor and position are kept apart so that a selection made backwards comes back in the
        // same direction.
        at.anchor = box->textCursor().anchor();
        at.position = box->textCursor().position();
    }
    return at;
}

// The cursor and selection put back as they stood, cut at the end of a shorter text.
void cursorBack(QWidget* w, const Cursor& at)
{
    if (QLineEdit* line = typingOf(w)) {
        putBack(line, at.line);
    } else if (auto* box = qobject_cast<QPlainTextEdit*>(w); box && at.position >= 0) {
        // characterCount() includes the closing paragraph mark: "abc" counts 4, so the last valid
        // position is 3 and a cursor that stood at 10 goes to 3.
        const int last = static_cast<int>(box->document()->characterCount()) - 1;
        QTextCursor cursor = box->textCursor();
        // The first call moves anchor and position together; the second, with KeepAnchor, moves
        // only the position and so rebuilds the selection.
        cursor.setPosition(std::min(at.anchor, last));
        cursor.setPosition(std::min(at.position, last), QTextCursor::KeepAnchor);
        box->setTextCursor(cursor);
    }
}

} // namespace

ShownRecord::ShownRecord(QWidget* window, db::Connection& conn, QString table, QString keyColumn, ShowBook showBook)
    : QObject(window)
    , m_window(window)
    , m_conn(conn)
    , m_table(std::move(table))
    , m_keyColumn(std::move(keyColumn))
    , m_showBook(std::move(showBook))
{
    followWhenActivated(window, this, [this] { followOnActivation(); });
}

ShownRecord* ShownRecord::ofRows(QWidget* window, db::Connection& conn, db::DataControl& rows, QString table,
                                 QString keyColumn, std::function<void()> listAgain)
{
    const QString key = keyColumn;
    // The record is made with an empty ShowBook because the function set next needs the pointer to
    // it. That function and the follow below hold `rows` by reference, so it must outlive their
    // use.
    auto* record = new ShownRecord(window, conn, std::move(table), std::move(keyColumn), {});
    record->m_showBook = [record, &rows, key, listAgain = std::move(listAgain)]() -> std::optional<QVariant> {
        // Copied first: reading the rows again can change the current row, and the follow
        // connected below then overwrites m_key with another row's key.
        const QVariant shown = record->m_key;
        rows.requery();
        const bool found = rows.find(key, shown, db::Recordset::FindFrom::First);
        if (listAgain)
            listAgain();
        if (!found)
            return std::nullopt;
        return db::value::toInteger(rows.recordset().value(QStringLiteral("Version")));
    };
    const auto follow = [record, &rows, key] {
        const db::Recordset& rs = rows.recordset();
        if (rs.hasRow() && rs.status() != db::RowStatus::New)
            record->shown(rs.value(key), db::value::toInteger(rs.value(QStringLiteral("Version"))));
        else
            record->none();
    };
    connect(&rows, &db::DataControl::currentRowChanged, record, follow);
    // Called once by hand for the row that is already current, which no signal will announce.
    follow();
    return record;
}

void ShownRecord::watch(QWidget* box, const QString& caption)
{
    m_boxes.push_back({box, caption});
    // The texts of all watched boxes are taken again, not just the new one's, so anything typed
    // before this call counts as shown. Boxes should be watched before the user can type.
    m_shownTexts = texts();
}

void ShownRecord::shown(const QVariant& key, const QVariant& version)
{
    m_key = key;
    m_version = version;
    m_shownTexts = texts();
}

void ShownRecord::none()
{
    // With an invalid key held() is empty for a single record, so the next write runs without a
    // version check, as a new record needs.
    m_key = QVariant();
    m_version = QVariant();
    m_shownTexts = texts();
}

QStringList ShownRecord::texts() const
{
    QStringList out;
    // A box destroyed meanwhile still adds an empty text, since follow() pairs the texts with
    // m_boxes by index.
    for (const Box& b : m_boxes)
        out << (b.widget ? shownText(b.widget) : QString());
    return out;
}

bool ShownRecord::typedIn() const
{
    return texts() != m_shownTexts;
}

std::optional<QVariant> ShownRecord::storedVersion(const QVariant& key) const
{
    // Only the key is bound; the stamp, table and column names go into the SQL as they are and
    // must come from the program, never from user input. No row gives nullopt, which differs from
    // a row whose stamp is null.
    const db::ResultSet rs = m_conn.select(
        QStringLiteral("SELECT 1, %1 FROM %2 WHERE %3 = ?").arg(m_stamp, m_table, m_keyColumn), {key});
    if (rs.rows.empty())
        return std::nullopt;
    return rs.rows.front().at(1);
}

std::vector<std::pair<QVariant, QVariant>> ShownRecord::held() const
{
    std::vector<std::pair<QVariant, QVariant>> out;
    if (!m_grid) {
        if (m_key.isValid())
            out.emplace_back(m_key, m_version);
        return out;
    }
    // A grid writes the rows typed in, over the versions they were shown at.
    db::Recordset& rs = m_grid->rows();
    if (!rs.isOpen())
        return out;
    // The walk moves the current row, so its place is kept and restored below.
    const int at = rs.at();
    for (bool on = rs.first(); on; on = rs.next()) {
        if (rs.status() != db::RowStatus::Modified)
            continue;
        const QString key = rs.text(m_keyColumn);
        // The version in m_rows wins over the recordset's. If a row shown at version 3 was read
        // again at 4 on activation while it held typing, m_rows still says 3, and the save stops
        // against the stored 4 instead of writing over it unnoticed.
        const auto shown = m_rows.find(key);
        out.emplace_back(key, shown != m_rows.end() ? shown->second.version : rs.integer("Version"));
    }
    rs.seek(at);
    return out;
}

bool ShownRecord::write(Action action, const std::function<QVariant()>& write)
{
    const QScopedValueRollback busy(m_busy, true);
    bool changed = false;
    bool gone = false;
    QVariant written;
    std::optional<QVariant> writtenVersion;
    {
        db::Transaction tx(m_conn);
        for (const auto& [key, version] : held()) {
            const std::optional<QVariant> stored = storedVersion(key);
            // A delete of a record gone already is done: only a save needs it.
            if (!stored)
                gone = gone || action == Action::Save;
            else if (!sameStamp(*stored, version))
                changed = true;
        }
        if (!changed && !gone) {
            written = write();
            // Read before the commit, so that it is the version this write left and not one
            // another copy made right after.
            if (action == Action::Save && written.isValid() && !m_grid)
                writtenVersion = storedVersion(written);
            tx.commit();
        }
    }
    if (!changed && !gone) {
        if (m_grid) {
            // Read again: the rows written carry their new versions.
            m_grid->rows().requery();
            // Must follow the requery: taken earlier, the rows would keep their old versions and
            // the next save would be refused by the window's own write.
            shownRows();
            m_grid->fill();
        } else if (writtenVersion) {
            shown(written, *writtenVersion);
        } else {
            none();
        }
        return true;
    }

    const bool save = action == Action::Save;
    // A single record found gone cannot be shown again, so the window is left as it is. follow()
    // can report the same when the record disappears after the transaction above has ended.
    const Followed followed = !m_grid && gone ? Followed{{}, {}, true} : (m_grid ? followRows(true) : follow(true));
    const QString text = followed.recordGone
        ? (save ? QStringLiteral("Not saved: ") : QStringLiteral("Not deleted: ")) + QStringLiteral("deleted elsewhere meanwhile.")
        : stoppedWords(save, followed.changes, followed.gone);
    messageBox(text, save ? QStringLiteral("Cannot Save") : QStringLiteral("Cannot Delete"), Icon::Information);
    return false;
}

ShownRecord::Followed ShownRecord::follow(bool keepTyping)
{
    // The old texts, the typing, the cursors and the key are all taken before m_showBook() runs,
    // since it refills the boxes and, for ofRows(), can call shown() or none() through the row
    // change.
    const QStringList before = m_shownTexts;
    const QStringList typed = texts();
    std::vector<Cursor> cursors;
    for (const Box& b : m_boxes)
        cursors.push_back(b.widget ? cursorOf(b.widget) : Cursor{});
    const QVariant key = m_key;
    const std::optional<QVariant> version = m_showBook();
    if (!version)
        return {{}, {}, true};
    m_key = key;
    m_version = *version;
    // Taken before any typing is put back, so typing restored below still differs from it and
    // typedIn() stays true.
    m_shownTexts = texts();

    Followed out;
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        QWidget* box = m_boxes[i].widget;
        if (!box)
            continue;
        const QString& book = m_shownTexts.at(qsizetype(i));
        const QString& shownBefore = before.at(qsizetype(i));
        // Boxes hidden in the window are refilled but not named, as the user could not find them.
        if (book != shownBefore && box->isVisibleTo(m_window))
            out.changes << m_boxes[i].caption + u' ' + spoken(box, shownBefore) + QStringLiteral(" now reads ") +
                               spoken(box, book);
        const QString& held = typed.at(qsizetype(i));
        // Phone shown as 1, typed as 3 and now 2 in the book gets 3 back. Left at 1 it shows 2,
        // and typed as 2 it already agrees with the book.
        if (keepTyping && held != shownBefore && held != book)
            putBack(box, held);
        cursorBack(box, cursors[i]);
    }
    return out;
}

ShownRecord* ShownRecord::ofGrid(QWidget* window, db::Connection& conn, QString table, QString keyColumn, Grid grid)
{
    auto* record = new ShownRecord(window, conn, std::move(table), std::move(keyColumn), {});
    // From here on m_grid decides which path is taken, and the empty ShowBook is not called. The
    // rows are unknown until shownRows() is called.
    record->m_grid = std::move(grid);
    return record;
}

std::map<QString, ShownRecord::Row> ShownRecord::rowsShown() const
{
    std::map<QString, Row> out;
    db::Recordset& rs = m_grid->rows();
    if (!rs.isOpen())
        return out;
    const int at = rs.at();
    for (bool on = rs.first(); on; on = rs.next()) {
        Row row;
        row.version = rs.integer("Version");
        row.name = rs.text(m_grid->nameColumn);
        for (int column = 0; column < m_grid->captions.size(); ++column) {
            // Values are read by column number, so the captioned columns must be the recordset's
            // first ones, in the captions' order.
            row.values << rs.value(column);
            row.texts << m_grid->cellText(column);
        }
        out[rs.text(m_keyColumn)] = std::move(row);
    }
    rs.seek(at);
    return out;
}

void ShownRecord::shownRows()
{
    if (m_grid)
        m_rows = rowsShown();
}

ShownRecord::Followed ShownRecord::followRows(bool fromSave)
{
    db::Recordset& rs = m_grid->rows();
    Followed out;
    if (!rs.isOpen())
        return out;
    // What the user typed: the rows' pending values.
    std::map<QString, QVariantList> typed;
    // Typing is collected before the requery, which replaces the rows holding it.
    for (bool on = rs.first(); on; on = rs.next()) {
        if (rs.status() != db::RowStatus::Modified)
            continue;
        QVariantList values;
        for (int column = 0; column < m_grid->captions.size(); ++column)
            values << rs.value(column);
        typed[rs.text(m_keyColumn)] = values;
    }
    const std::map<QString, Row> before = m_rows;
    rs.requery();
    const std::map<QString, Row> book = rowsShown();
    m_rows = book;
    for (const auto& [key, values] : typed) {
        const auto was = before.find(key);
        if (!rs.find(m_keyColumn, key, db::Recordset::FindFrom::First)) {
            // The name comes from the row as shown, since the book no longer has it; the key
            // stands in when the row was not shown.
            out.gone << (was != before.end() ? was->second.name : key);
            continue;
        }
        if (was == before.end())
            continue;
        const Row& now = book.at(key);
        for (int column = 0; column < m_grid->captions.size(); ++column) {
            const QVariant& held = values.at(column);
            // A price shown as 15, typed as 14 and now 12 in the book is set to 14 again on the
            // row found above, and the words say 15 now reads 12. Cells the user left alone keep
            // the book's value. Only typed rows reach this loop, so other changed rows are shown
            // anew without being named.
            if (held != was->second.values.at(column) && held != now.values.at(column))
                rs.setValue(column, held);
            if (was->second.texts.at(column) != now.texts.at(column))
                out.changes << m_grid->captions.at(column) + QStringLiteral(" of ") + now.name + u' '
                        + spoken(was->second.texts.at(column)) + QStringLiteral(" now reads ")
                        + spoken(now.texts.at(column));
        }
        // Back in the window, a row typed in waits for the save to say what changed in it.
        if (!fromSave)
            m_rows[key] = was->second;
    }
    rs.first();
    // Filled last, so that the grid shows the typing set on the rows again.
    m_grid->fill();
    return out;
}

bool ShownRecord::rowsChangedInBook() const
{
    std::map<QString, qint64> stored;
    // One query reads the key and Version of the whole table instead of one query for each row.
    // Only rows shown are then looked up, so a row added elsewhere does not count as a change.
    for (const auto& r :
         m_conn.select(QStringLiteral("SELECT %1, Version FROM %2").arg(m_keyColumn, m_table)).rows)
        stored[db::value::toText(r[0])] = db::value::toInteger(r[1]);
    for (const auto& [key, row] : m_rows) {
        const auto found = stored.find(key);
        if (found == stored.end() || found->second != row.version)
            return true;
    }
    return false;
}

void ShownRecord::followOnActivation()
{
    if (m_busy || !m_window || !m_window->isVisible())
        return;
    // What the user typed in a record waits for the save, which says what changed beside it.
    if (!m_grid && (!m_key.isValid() || typedIn()))
        return;
    const QScopedValueRollback busy(m_busy, true);
    try {
        if (m_grid) {
            if (rowsChangedInBook())
                followRows(false);
            return;
        }
        const std::optional<QVariant> stored = storedVersion(m_key);
        // A record gone from the book is left on the screen here, and a save then says so. Nothing
        // was typed at this point, so follow() has no typing to restore.
        if (stored && !sameStamp(*stored, m_version))
            follow(false);
    } catch (const db::Error& e) {
        // The save reads it again inside its transaction and stops there.
        qCWarning(uiLog).noquote() << "The record shown could not be read again:" << e.message();
    }
}

QString stoppedWords(bool save, const QStringList& changes, const QStringList& gone)
{
    QStringList parts;
    // With both lists empty the general words are still said, as when the version changed but no
    // visible box did.
    if (!changes.isEmpty() || gone.isEmpty())
        parts << QStringLiteral("changed elsewhere meanwhile")
                + (changes.isEmpty() ? QString() : QStringLiteral(": ") + changes.join(QStringLiteral("; ")));
    if (!gone.isEmpty())
        parts << QStringLiteral("deleted elsewhere meanwhile: ") + gone.join(QStringLiteral(", "));
    // arg() applies to the last literal only, so a percent sign in a record's own text is never
    // taken for a placeholder.
    return (save ? QStringLiteral("Not saved: ") : QStringLiteral("Not deleted: ")) + parts.join(QStringLiteral("; "))
        + QStringLiteral(". Check it and %1 again.").arg(save ? QStringLiteral("save") : QStringLiteral("delete"));
}

void followWhenActivated(QWidget* window, QObject* owner, std::function<void()> follow)
{
    // Not leaked: the owner is its QObject parent and deletes it.
    new ActivationFollow(window, owner, std::move(follow));
}

} // namespace ui

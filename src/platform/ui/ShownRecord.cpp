#include "platform/ui/ShownRecord.h"

#include "platform/db/Connection.h"
#include "platform/db/DataControl.h"
#include "platform/db/Value.h"
#include "platform/ui/Log.h"
#include "platform/ui/Service.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextCursor>

namespace ui {

namespace {

// What a box holds, as compared: a tick as "1" or "0".
QString heldBy(const QWidget* w)
{
    if (const auto* box = qobject_cast<const QLineEdit*>(w))
        return box->text();
    if (const auto* box = qobject_cast<const QPlainTextEdit*>(w))
        return box->toPlainText();
    if (const auto* list = qobject_cast<const QComboBox*>(w))
        return list->currentText();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return {};
}

// A box's value in the words.
QString spoken(const QWidget* w, const QString& held)
{
    if (qobject_cast<const QAbstractButton*>(w))
        return held == u'1' ? QStringLiteral("ticked") : QStringLiteral("not ticked");
    const QString text = held.simplified();
    return text.isEmpty() ? QStringLiteral("blank") : text;
}

// Puts back what the user had typed or chosen in a box.
void putBack(QWidget* w, const QString& held)
{
    if (auto* box = qobject_cast<QLineEdit*>(w)) {
        box->setText(held);
    } else if (auto* box = qobject_cast<QPlainTextEdit*>(w)) {
        box->setPlainText(held);
    } else if (auto* list = qobject_cast<QComboBox*>(w)) {
        const int entry = list->findText(held, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (entry >= 0 || !list->isEditable())
            list->setCurrentIndex(entry);
        else
            list->setEditText(held);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        const bool ticked = held == u'1';
        if (button->isChecked() == ticked)
            return;
        // A choice among several is clicked, as the user did, so that what follows it follows.
        if (button->autoExclusive() && ticked && button->isEnabled())
            button->click();
        else if (button->autoExclusive() && !ticked && button->parentWidget()) {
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

// Where the keyboard's cursor stands in a box that has one.
int cursorOf(const QWidget* w)
{
    if (const auto* box = qobject_cast<const QLineEdit*>(w))
        return box->cursorPosition();
    if (const auto* box = qobject_cast<const QPlainTextEdit*>(w))
        return box->textCursor().position();
    return -1;
}

// The cursor put back where it stood, or at the end of a shorter text; nothing selected.
void cursorBack(QWidget* w, int cursor)
{
    if (cursor < 0)
        return;
    if (auto* box = qobject_cast<QLineEdit*>(w)) {
        box->setCursorPosition(std::min(cursor, int(box->text().size())));
    } else if (auto* box = qobject_cast<QPlainTextEdit*>(w)) {
        QTextCursor at = box->textCursor();
        at.setPosition(std::min(cursor, int(box->toPlainText().size())));
        box->setTextCursor(at);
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
    window->installEventFilter(this);
}

ShownRecord* ShownRecord::ofRows(QWidget* window, db::Connection& conn, db::DataControl& rows, QString table,
                                 QString keyColumn)
{
    const QString key = keyColumn;
    auto* record = new ShownRecord(window, conn, std::move(table), std::move(keyColumn), {});
    record->m_showBook = [record, &rows, key]() -> std::optional<qint64> {
        const QVariant shown = record->m_key;
        rows.requery();
        if (!rows.find(key, shown, db::Recordset::FindFrom::First))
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
    follow();
    return record;
}

void ShownRecord::watch(QWidget* box, const QString& caption)
{
    m_boxes.push_back({box, caption});
    m_shownTexts = texts();
}

void ShownRecord::shown(const QVariant& key, qint64 version)
{
    m_key = key;
    m_version = version;
    m_shownTexts = texts();
}

void ShownRecord::none()
{
    m_key = QVariant();
    m_version = 0;
    m_shownTexts = texts();
}

QStringList ShownRecord::texts() const
{
    QStringList out;
    for (const Box& b : m_boxes)
        out << (b.widget ? heldBy(b.widget) : QString());
    return out;
}

bool ShownRecord::typedIn() const
{
    return texts() != m_shownTexts;
}

std::optional<qint64> ShownRecord::storedVersion(const QVariant& key) const
{
    const QVariant v = m_conn.scalar(
        QStringLiteral("SELECT Version FROM %1 WHERE %2 = ?").arg(m_table, m_keyColumn), {key});
    if (v.isNull())
        return std::nullopt;
    return db::value::toInteger(v);
}

bool ShownRecord::write(Action action, const std::function<QVariant()>& write)
{
    const QScopedValueRollback busy(m_busy, true);
    enum class Found { AsShown, Changed, Gone } found = Found::AsShown;
    QVariant written;
    std::optional<qint64> writtenVersion;
    {
        db::Transaction tx(m_conn);
        if (m_key.isValid()) {
            const std::optional<qint64> stored = storedVersion(m_key);
            // A delete of a record gone already is done: only a save needs it.
            if (!stored)
                found = action == Action::Save ? Found::Gone : Found::AsShown;
            else if (*stored != m_version)
                found = Found::Changed;
        }
        if (found == Found::AsShown) {
            written = write();
            if (action == Action::Save && written.isValid())
                writtenVersion = storedVersion(written);
            tx.commit();
        }
    }
    if (found == Found::AsShown) {
        if (writtenVersion)
            shown(written, *writtenVersion);
        else
            none();
        return true;
    }

    const bool save = action == Action::Save;
    const QString notDone = save ? QStringLiteral("Not saved: ") : QStringLiteral("Not deleted: ");
    const std::optional<QStringList> changes = found == Found::Changed ? follow(true) : std::nullopt;
    QString text;
    if (!changes) {
        text = notDone + QStringLiteral("deleted elsewhere meanwhile.");
    } else {
        text = notDone + QStringLiteral("changed elsewhere meanwhile");
        if (!changes->isEmpty())
            text += QStringLiteral(": ") + changes->join(QStringLiteral("; "));
        text += QStringLiteral(". Check it and %1 again.").arg(save ? QStringLiteral("save") : QStringLiteral("delete"));
    }
    messageBox(text, save ? QStringLiteral("Cannot Save") : QStringLiteral("Cannot Delete"), Icon::Information);
    return false;
}

std::optional<QStringList> ShownRecord::follow(bool keepTyping)
{
    const QStringList before = m_shownTexts;
    const QStringList typed = texts();
    std::vector<int> cursors;
    for (const Box& b : m_boxes)
        cursors.push_back(b.widget ? cursorOf(b.widget) : -1);
    const QVariant key = m_key;
    const std::optional<qint64> version = m_showBook();
    if (!version)
        return std::nullopt;
    m_key = key;
    m_version = *version;
    m_shownTexts = texts();

    QStringList words;
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        QWidget* box = m_boxes[i].widget;
        if (!box)
            continue;
        const QString& book = m_shownTexts.at(qsizetype(i));
        const QString& shownBefore = before.at(qsizetype(i));
        if (book != shownBefore && box->isVisibleTo(m_window))
            words << m_boxes[i].caption + u' ' + spoken(box, shownBefore) + QStringLiteral(" now reads ") +
                         spoken(box, book);
        const QString& held = typed.at(qsizetype(i));
        if (keepTyping && held != shownBefore && held != book)
            putBack(box, held);
        cursorBack(box, cursors[i]);
    }
    return words;
}

bool ShownRecord::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::WindowActivate)
        followOnActivation();
    return false;
}

void ShownRecord::followOnActivation()
{
    // What the user typed waits for the save, which says what changed beside it.
    if (m_busy || !m_key.isValid() || !m_window || !m_window->isVisible() || typedIn())
        return;
    const QScopedValueRollback busy(m_busy, true);
    try {
        const std::optional<qint64> stored = storedVersion(m_key);
        if (stored && *stored != m_version)
            follow(false);
    } catch (const db::Error& e) {
        // The save reads it again inside its transaction and stops there.
        qCWarning(uiLog).noquote() << "The record shown could not be read again:" << e.message();
    }
}

} // namespace ui

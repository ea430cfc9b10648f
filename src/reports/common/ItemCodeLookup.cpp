/*
 * Ties item code boxes to one pop-up list and to their name boxes. A change of text refreshes the
 * name, key presses steer the list, and the release of a key that edited the text shows or hides
 * the list and requeries it. The box entered last is m_target, which receives what is picked in
 * the list; leaving a box checks its code against m_items.
 */
#include "reports/common/ItemCodeLookup.h"

#include "platform/db/Value.h"
#include "platform/ui/InputIdioms.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>

namespace reports {

std::optional<QString> itemNameOf(const db::Recordset& items, const QString& code)
{
    if (code.isEmpty() || !items.isOpen() || items.count() < 1)
        return std::nullopt;
    db::Recordset cursor = items.clone();
    const bool found = cursor.find(
        [&code](const db::Record& r) { return db::value::sameText(r.text("ItemCode"), code); },
        db::Recordset::FindFrom::First);
    if (!found)
        return std::nullopt;
    return cursor.text("ItemName");
}

ItemCodeLookup::ItemCodeLookup(QWidget& host, db::Connection& conn, const db::Recordset& items,
                               const QList<Box>& boxes, const QString& listName, const QString& codeBoxName,
                               QSize listSizeTwips)
    : ItemLookup(host, conn, listName, codeBoxName, listSizeTwips), m_items(items), m_boxes(boxes)
{
    for (int i = 0; i < m_boxes.size(); ++i) {
        QLineEdit* code = m_boxes.at(i).code;
        ui::selectAllOnFocus(code);
        code->installEventFilter(this);
        // textChanged also fires when code sets or clears the text, so the name follows a pick.
        // textEdited fires for the user's edits only, so a pick does not count as typing.
        connect(code, &QLineEdit::textChanged, this, [this, i] { showName(i); });
        connect(code, &QLineEdit::textEdited, this, [this, i] { m_edited = i; });
    }
    if (!m_boxes.isEmpty())
        m_list.placeUnder(m_boxes.front().code);
    m_list.onListKey = [this](int key) { return listKeyDown(key); };
    m_list.onListDoubleClick = [this] { listDoubleClick(); };
}

void ItemCodeLookup::showName(int index)
{
    const Box& b = m_boxes.at(index);
    const std::optional<QString> name = itemNameOf(m_items, b.code->text());
    if (name)
        b.name->setText(*name);
    else
        b.name->clear();
}

int ItemCodeLookup::boxOf(QObject* watched) const
{
    for (int i = 0; i < m_boxes.size(); ++i)
        if (m_boxes.at(i).code == watched)
            return i;
    return -1;
}

bool ItemCodeLookup::eventFilter(QObject* watched, QEvent* event)
{
    const int i = boxOf(watched);
    // The cast fails for a box whose QLineEdit part is already destroyed, though its pointer still
    // matches; its text must not be read then.
    if (i < 0 || !qobject_cast<QLineEdit*>(watched))
        return false;
    const Box& b = m_boxes.at(i);
    switch (event->type()) {
    case QEvent::FocusIn:
        m_edited = -1;
        m_list.active = true;
        m_list.boxEntered(b.code, static_cast<QFocusEvent*>(event)->reason());
        // A single box keeps the place the constructor gave the list. With more, box 0 is the
        // target from the start, so the list moves only when another box is entered.
        if (m_boxes.size() > 1 && m_target != i) {
            m_target = i;
            m_list.placeUnder(b.code);
        }
        break;
    // Clearing an unknown code fires textChanged, and showName then empties the name box as well.
    case QEvent::FocusOut:
        // A code the item list does not hold names no item; with no list nothing can be told.
        if (m_items.isOpen() && m_items.count() > 0 && !itemNameOf(m_items, b.code->text()))
            b.code->clear();
        m_list.active = false;
        m_list.hideTimer.arm();
        break;
    case QEvent::KeyPress:
        return codeKeyDown(b, static_cast<QKeyEvent*>(event)->key());
    case QEvent::KeyRelease: {
        // The first release uses the mark up: if A and B are both pressed before either is let go,
        // one requery runs, with "AB".
        if (m_edited != i)
            break;
        m_edited = -1;
        const QString text = b.code->text();
        if (text.isEmpty())
            m_list.hideList();
        else
            m_list.showList(b.code);
        requery(text);
        break;
    }
    default:
        break;
    }
    return false;
}

bool ItemCodeLookup::codeKeyDown(const Box& b, int key)
{
    // Returning true keeps the key from the box and its dialog, so Escape clears the code without
    // closing the dialog and Enter presses no default button.
    switch (key) {
    case Qt::Key_Down:
    case Qt::Key_Up:
        if (m_list.isShown())
            m_list.enter();
        return true;
    case Qt::Key_Escape:
        b.code->clear();
        m_list.hideList();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Moving the focus delivers FocusOut to the code box, so an unknown code is cleared before
        // the list is hidden.
        b.name->setFocus(Qt::OtherFocusReason);
        m_list.hideList();
        return true;
    default:
        return false;
    }
}

bool ItemCodeLookup::listKeyDown(int key)
{
    const Box& b = m_boxes.at(m_target);
    return m_list.pickKey(key, b.code, b.name, QStringLiteral("ItemCode"));
}

void ItemCodeLookup::listDoubleClick()
{
    m_list.pickDoubleClick(m_boxes.at(m_target).code, QStringLiteral("ItemCode"));
}

} // namespace reports

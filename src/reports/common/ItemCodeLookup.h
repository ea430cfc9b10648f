#pragma once
// Item code boxes of a report form with one pop-up list of items: typing filters the list,
// Down or Up enters it, Enter or Tab (or a double-click) takes the highlighted item's code
// into the box the list serves; each box's name box shows the name of the item an item list
// (Parent::InvListRst, or the form's own) knows by that code, or nothing. Leaving a box
// clears a code that list does not hold. With two boxes (a code range) entering a box moves
// the list under it and makes it the list's target.

#include "vouchers/common/LookupList.h"

#include <QList>

#include <optional>

class QLineEdit;

namespace reports {

// The name of the item whose code equals `code` (without regard to case) in `items`, read
// through a clone so the list keeps its row; nullopt when it has none.
std::optional<QString> itemNameOf(const db::Recordset& items, const QString& code);

class ItemCodeLookup : public vouchers::ItemLookup {
    Q_OBJECT
public:
    struct Box {
        QLineEdit* code = nullptr;
        QLineEdit* name = nullptr;
    };
    ItemCodeLookup(QWidget& host, db::Connection& conn, const db::Recordset& items, const QList<Box>& boxes,
                   const QString& listName, const QString& codeBoxName, QSize listSizeTwips);

    // Writes the name for box `index`'s code now.
    void showName(int index);
    // The box the list serves.
    int target() const { return m_target; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int boxOf(QObject* watched) const;
    bool codeKeyDown(const Box& box, int key);
    bool listKeyDown(int key);
    void listDoubleClick();

    const db::Recordset& m_items;
    QList<Box> m_boxes;
    int m_target = 0;
    // The box whose text a key changed since its last key release (-1: none); only such a
    // key's release shows the list, never a Tab, Shift+Tab or modifier arriving in the box.
    int m_edited = -1;
};

} // namespace reports

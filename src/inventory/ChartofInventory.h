#pragma once
// The item master's finder "Chart of Inventory": every item but services, narrowed by a
// search box or sorted by a column heading; a double-click moves the item master to the item
// and closes the finder.

#include "platform/db/Recordset.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace shell {
class Parent;
}

namespace inventory {

class ModifyInventory;

class ChartofInventory : public QDialog {
    Q_OBJECT
public:
    ChartofInventory(shell::Parent& parent, ModifyInventory& master, QWidget* owner = nullptr);
    ~ChartofInventory() override;

    db::Recordset Level3;
    QTableWidget* InvGrid = nullptr;
    QLineEdit* InvCode = nullptr;   // the item code of the row under the cursor (not shown)
    QLineEdit* SearchBox = nullptr; // "Search Item"
    QPushButton* RefBttn = nullptr; // "Refresh"

public slots:
    // After every key released in the search box.
    void SearchBox_KeyUp();
    void RefBttn_Click();
    void InvGrid_HeadClick(int column);
    void InvGrid_DblClick();

private:
    void refreshLevel3();
    void showRows();
    void rowChanged(int row);

    shell::Parent& m_parent;
    ModifyInventory& m_master;
};

} // namespace inventory

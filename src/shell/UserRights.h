#pragma once
// The administrator's rights editor: every right with one operator's withheld flag; a
// double-click turns the flag over and Save writes all changes together.

#include "platform/ui/ShownLines.h"
#include "shell/AdminRules.h"

#include <QDialog>
#include <QHash>

#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace shell {

class Parent;

class UserRights : public QDialog {
    Q_OBJECT
public:
    explicit UserRights(Parent& parent, QWidget* owner = nullptr);

    QComboBox* LoginList = nullptr; // operators by name, item data the userid
    QLineEdit* UID = nullptr;       // hidden: the first operator's id, to preselect him
    QTableWidget* RightsGrid = nullptr;
    QPushButton* SaveBttn = nullptr;
    QPushButton* CancelBttn = nullptr;

    // Changes made since the last Save or Cancel.
    bool hasPendingChanges() const { return m_rights != m_read; }

public slots:
    void Form_Load();
    void LoginList_Click();
    void RightsGrid_DblClick();
    void SaveBttn_Click();
    void CancelBttn_Click();

private:
    void fillGrid();
    void showFlags(int row);
    int chosenOperator() const;

    // Each flag of `rights` with a value, as a save compares it with the book's.
    std::vector<ui::ShownLines::Line> flagLines(const std::vector<RightRow>& rights) const;

    Parent& m_parent;
    ui::ShownLines* m_shown = nullptr; // the flags as the book held them when shown
    QHash<int, QString> m_names;       // the operators' names by id
    std::vector<RightRow> m_read;   // as stored
    std::vector<RightRow> m_rights; // with the pending changes
};

} // namespace shell

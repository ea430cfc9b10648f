#pragma once
// The find form of an entry form: the year's documents of its kind, narrowed by one criterion
// at a time, sorted by serial or date, with the audit line of the selected document; Enter or
// a double-click opens the document in the entry form and closes the find form.
// One class for every document kind; the kind's parameters come from FindKind.

#include "platform/db/Recordset.h"
#include "vouchers/common/FindRules.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace shell {
class Parent;
}
namespace ui {
class RecordsetModel;
}

namespace vouchers {

class FindForm : public QDialog {
    Q_OBJECT
public:
    FindForm(shell::Parent& parent, FindKind kind, QWidget* owner = nullptr);
    ~FindForm() override;

    const FindKind& kind() const { return m_kind; }
    db::Recordset& list() { return m_tranRst; }

    QTableView* TranGrid = nullptr;
    QLineEdit* TranNo = nullptr; // hidden: key of the selected row
    QComboBox* ColList = nullptr;
    QLineEdit* ValueBox = nullptr;
    QDateEdit* TrDate = nullptr;
    QPushButton* FindBttn = nullptr;
    QPushButton* RefBttn = nullptr;
    QLineEdit* ChqBank = nullptr; // added by
    QLineEdit* Text2 = nullptr;   // added on
    QLineEdit* Text1 = nullptr;   // edited by
    QLineEdit* Text3 = nullptr;   // edited on

public slots:
    void ColList_Click();
    void FindBttn_Click();
    void RefBttn_Click();
    void SortByHeader(int column);
    void OpenSelectedRecord();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FindForm_Load();
    void showList(const FindQuery& q);
    void selectRow(int row);
    void showCurrent();

    shell::Parent& m_parent;
    FindKind m_kind;
    db::Recordset m_tranRst;
    ui::RecordsetModel* m_model = nullptr;
};

} // namespace vouchers

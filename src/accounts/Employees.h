#pragma once
// The employees register: the staff that documents and customers name.

#include "platform/db/Recordset.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QCloseEvent;
class QComboBox;
class QDateEdit;
class QEvent;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace db {
class DataControl;
}
namespace shell {
class Parent;
}
namespace ui {
class ShownRecord;
}

namespace accounts {

class Employees : public QDialog {
    Q_OBJECT
public:
    explicit Employees(shell::Parent& parent, QWidget* owner = nullptr);
    ~Employees() override;

    db::DataControl* Emp = nullptr; // every employee by name; the current one is shown
    QListWidget* EmpList = nullptr;
    // Indexes 0 to 7, 9 and 10; there is no box 8 (nullptr).
    std::array<QLineEdit*, 11> EmpTxt{};
    QLineEdit* EmpID = nullptr; // hidden: the shown employee's number
    QComboBox* EmpDeptt = nullptr;
    QDateEdit* DoB = nullptr;
    QDateEdit* JDt = nullptr;
    QDateEdit* LDt = nullptr;
    QCheckBox* StatusOpt = nullptr;
    QPushButton* AddBttn = nullptr;
    QPushButton* SaveBttn = nullptr;
    QPushButton* CancelBttn = nullptr;
    QPushButton* DelBttn = nullptr;
    db::Recordset DeptRst; // the departments in use

public slots:
    void Form_Load();
    void EmpList_Click(int position);
    void EmpTxt_Change();
    void DoB_Change();
    void JDt_Change();
    void LDt_Change();
    void StatusOpt_Click();
    void EmpDeptt_GotFocus();
    void AddBttn_Click();
    void SaveBttn_Click();
    void CancelBttn_Click();
    void DelBttn_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showList();
    void showCurrent();
    void setBrowsing(bool browsing);
    // The editing lock: set when `changed` (a control's value differs from the shown row's).
    void lockIf(bool changed);
    bool dateChanged(QDateEdit* edit, const char* column) const;

    shell::Parent& m_parent;
    // The employee shown, as the book held it: its save and delete write over nothing saved since.
    ui::ShownRecord* m_shown = nullptr;
};

} // namespace accounts

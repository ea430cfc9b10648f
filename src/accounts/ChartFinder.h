#pragma once
// The account finder "Chart of Accounts": lists the accounts with their main and sub types,
// narrows the list as the user types, and on a double-click moves the account form that
// opened it to the chosen account and closes.

#include "platform/db/Recordset.h"

#include <QDialog>
#include <QtGlobal>

class QEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace shell {
class Parent;
}

namespace accounts {

// Implemented by the account form that opens the finder: moves its main type (account
// master only), sub type and account panels to the chosen account, in that order.
class ChartFinderTarget {
public:
    virtual ~ChartFinderTarget() = default;
    virtual void showAccount(qint64 accCode) = 0;
};

class ChartofAccounts : public QDialog {
    Q_OBJECT
public:
    // Loads its list at once. Reads Parent.CAType when it loads and on a double-click:
    // 1 every account, 110 bank accounts, 120 customers, 210 suppliers. `target` is the
    // account form that opened it (may be null: nothing is moved).
    ChartofAccounts(shell::Parent& parent, ChartFinderTarget* target, QWidget* parentWidget = nullptr);
    ~ChartofAccounts() override;

    QLabel* SearchLbl = nullptr;
    QLineEdit* SearchBox = nullptr;
    QPushButton* RefBttn = nullptr;
    // Columns: AccCode, AccL3, TypeID, AccL1, Level2ID, AccL2; the three code columns hidden.
    QTableWidget* InvGrid = nullptr;
    QLineEdit* ACode = nullptr; // hidden: the current row's account code
    db::Recordset Level3;       // the listed accounts

public slots:
    void Form_Load();
    void SearchBox_KeyUp();
    void RefBttn_Click();
    void InvGrid_DblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showRows();
    void showCurrent();

    shell::Parent& m_parent;
    ChartFinderTarget* m_target;
};

// The program's other name for the finder.
using ChartFinder = ChartofAccounts;

} // namespace accounts

#pragma once
// "Print Accounts Ledgers": prints the ledgers of all accounts, a main type, a sub type or a
// range of codes, one after another. Each time it opens it first stores every line's running
// balance of the year (LedgerBalanceRefresh), showing its wait notice meanwhile.

#include "platform/report/HandOver.h"
#include "platform/ui/DeferredTimer.h"
#include "reports/accounts/LedgerRules.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace shell {
class Parent;
}

namespace vouchers {
class SharedListLookup;
}

namespace reports {

class PrintLedgers : public QDialog {
    Q_OBJECT
public:
    explicit PrintLedgers(shell::Parent& parent, QWidget* owner = nullptr);

    QLabel* WaitLbl = nullptr;
    QLabel* WaitLbl2 = nullptr;
    QWidget* LFrame = nullptr;
    std::array<QRadioButton*, 3> LedgerOpt{}; // 0 all, 1 main type, 2 range
    QComboBox* MainList = nullptr;
    QCheckBox* SubTypeOpt = nullptr;
    QComboBox* SubList = nullptr;
    QLineEdit* CodeFrom = nullptr;
    QLineEdit* AccFrom = nullptr;
    QLineEdit* CodeTo = nullptr;
    QLineEdit* AccTo = nullptr;
    QCheckBox* PeriodOpt = nullptr;
    std::array<QDateEdit*, 2> LedgerDt{};
    QCheckBox* NewPageOpt = nullptr;
    QPushButton* PrintBttn = nullptr;
    ui::DeferredTimer Timer1; // 200 ms after opening: LedgerBalanceRefresh

    report::DataMember MultiLedgersQry;

public slots:
    void PrintBttn_Click();

private:
    void refresh();
    void optionClicked();
    bool check();
    MultiLedgerRequest request() const;

    shell::Parent& m_parent;
    vouchers::SharedListLookup* m_lookup = nullptr;
};

} // namespace reports

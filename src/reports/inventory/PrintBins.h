#pragma once
// "Print Inventory Ledgers": prints the bin cards of all items, a category, a sub category or
// a range of codes, one after another. Each time it opens it first stores every counted
// line's running quantity of the year (BinBalanceRefresh), showing its wait notice meanwhile;
// the criteria appear once that is done, also when it failed (the failure is shown).

#include "platform/report/HandOver.h"
#include "platform/ui/DeferredTimer.h"
#include "reports/inventory/MultiBinRules.h"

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

namespace reports {

class ItemCodeLookup;

class PrintBins : public QDialog {
    Q_OBJECT
public:
    explicit PrintBins(shell::Parent& parent, QWidget* owner = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* WaitLbl = nullptr;
    QLabel* WaitLbl2 = nullptr;
    QWidget* LFrame = nullptr;
    std::array<QRadioButton*, 3> LedgerOpt{}; // 0 all items, 1 category, 2 range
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
    ui::DeferredTimer Timer1; // 200 ms after opening: the running quantities are stored

    // The print data, borrowed by the layout and closed when its preview closes.
    report::DataMember MultiBinQry;

public slots:
    void Timer1_Timer();
    void PrintBttn_Click();

private:
    void LedgerOpt_Click();
    bool check();
    MultiBinRequest request() const;

    shell::Parent& m_parent;
    ItemCodeLookup* m_lookup = nullptr;
};

} // namespace reports

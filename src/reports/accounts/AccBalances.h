#pragma once
// The trial balance ("Trial Balance"): the accounts whose balance at the to-date is not zero,
// in six columns (opening, the period's debits and credits, closing) or two (the closing
// balance as a debit or a credit), for all accounts, a main type, a sub type or a range of
// codes. Each button checks the criteria, posts the closing stock at the to-date, and one
// tick later (Timer1) both grids are filled from one read; Excel then writes the chosen list. A
// double-click opens the account's ledger for the year.

#include "platform/db/DataControl.h"
#include "platform/report/HandOver.h"
#include "platform/text/Money.h"
#include "platform/ui/DeferredTimer.h"
#include "platform/ui/FormWidgets.h"
#include "reports/accounts/BalanceRules.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace shell {
class Parent;
}

namespace vouchers {
class SharedListLookup;
}

namespace reports {

class ReportCriteria;
class ReportGrid;

inline constexpr char AccBalancesWindow[] = "AccBalances";

class AccBalances : public QWidget {
    Q_OBJECT
public:
    explicit AccBalances(shell::Parent& parent, QWidget* owner = nullptr);
    ~AccBalances() override;

    QRadioButton* AllOpt = nullptr;
    QRadioButton* SelectOpt = nullptr;
    QRadioButton* RangeOpt = nullptr;
    QComboBox* Acc = nullptr; // main types
    QCheckBox* SubTypeOpt = nullptr;
    QComboBox* SubList = nullptr;
    QLineEdit* CodeFrom = nullptr;
    QLineEdit* AccFrom = nullptr;
    QLineEdit* CodeTo = nullptr;
    QLineEdit* AccTo = nullptr;
    std::array<QDateEdit*, 2> BalDt{};
    std::array<QRadioButton*, 2> TrialOpt{}; // 0 "6 Column", 1 "2 Column"
    QTableView* DetailGrid = nullptr;
    QTableView* DetailGrid2 = nullptr;
    QLineEdit* BalCode = nullptr;  // hidden
    QLineEdit* BalCode2 = nullptr; // hidden
    QWidget* LedgerTotals = nullptr;
    QLabel* TtlLbl = nullptr;
    QLineEdit* OpenBalance = nullptr;
    QLineEdit* TotalDr = nullptr;
    QLineEdit* TotalCr = nullptr;
    QLineEdit* CloseBalance = nullptr;
    QWidget* LedgerTotals2 = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* TDr = nullptr;
    QLineEdit* TCr = nullptr;
    QPushButton* ViewBttn = nullptr;
    QPushButton* PrintBttn = nullptr;
    QPushButton* ExcelBttn = nullptr;
    QLabel* WaitPic = nullptr;
    // Fills the grids after the posting, at the next turn of the event loop: the buttons turned
    // off are drawn first, and no countdown keeps the user waiting for the figures.
    ui::DeferredTimer Timer1;

    bool ViewMode = true;
    bool ExcelMode = false;
    // Where Excel writes; empty: a new file in the temporary folder.
    QString exportPath;

    db::Recordset& DetailRst() { return m_six.recordset(); }
    db::Recordset& DetailRst2() { return m_two.recordset(); }
    // What the printed trial balance holds while its preview is open.
    report::DataMember PrintBalances;

    // The criteria as chosen (the bound values of the lists and the typed codes).
    TrialCriteria criteria() const;

public slots:
    void Form_Load();
    void Form_Unload();
    void ViewBttn_Click();
    void PrintBttn_Click();
    void ExcelBttn_Click();
    void Timer1_Timer();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool CriteriaCheck(bool printing);
    void scopeClicked();
    void showColumns();
    void startWork();
    void buttonsEnabled(bool on);
    ui::WorkingButtons m_working;
    void ExcelReportExport();
    void printBalances();

    shell::Parent& m_parent;
    db::DataControl m_six;
    db::DataControl m_two;
    ReportGrid* m_grid6 = nullptr;
    ReportGrid* m_grid2 = nullptr;
    vouchers::SharedListLookup* m_lookup = nullptr;
    // The opening and closing balances' totals (debits less credits) of the last query, which
    // the workbook writes as amounts with their side beside them.
    text::Money m_openingSum;
    text::Money m_closingSum;
};

} // namespace reports

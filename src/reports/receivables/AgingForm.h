#pragma once
// The aging of open invoices ("Accounts Receivables Aging", `AgingDebtors`) and of open bills
// ("Accounts Payables Aging", `AgingCreditors`): one form, the side a parameter. Every open
// invoice of the year with its balance in 10-day or 30-day buckets counted from its due date to
// today, for all parties or one (receivable side: optionally one employee's customers), with
// the bucket totals under the grid; "Print" prints the same rows and totals.

#include "platform/db/DataControl.h"
#include "platform/report/HandOver.h"
#include "reports/common/ReportCriteria.h"
#include "reports/receivables/ReceivableLayouts.h"
#include "reports/receivables/ReceivableRules.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace shell {
class Parent;
}

namespace vouchers {
class OneBoxLookup;
}

namespace reports {

class ReportGrid;

inline constexpr char AgingDebtorsWindow[] = "AgingDebtors";
inline constexpr char AgingCreditorsWindow[] = "AgingCreditors";

class AgingForm : public QWidget {
    Q_OBJECT
public:
    AgingForm(shell::Parent& parent, Side side, QWidget* owner = nullptr);
    ~AgingForm() override;

    Side side() const { return m_side; }

    QRadioButton* AllOpt = nullptr;
    QRadioButton* SelectOpt = nullptr;
    QLineEdit* ACodeTxt = nullptr;
    QLineEdit* Acc = nullptr;
    QCheckBox* EmployeeOpt = nullptr;  // SelectionOpt(1), receivable side only
    QComboBox* EmployeeList = nullptr; // receivable side only
    std::array<QRadioButton*, 2> GapOpt{};
    QPushButton* ViewBttn = nullptr;
    QPushButton* PrintBttn = nullptr;
    QTableView* Grid = nullptr;
    QWidget* LedgerTotals = nullptr;
    std::array<QLineEdit*, 9> T{}; // T1 to T9
    QLabel* TtlLbl = nullptr;
    vouchers::OneBoxLookup* Lookup = nullptr;

    // The aging rows on show; the printed aging borrows them.
    db::Recordset& Aging() { return m_aging.recordset(); }
    report::DataMember AgingPrint;

public slots:
    void ViewBttn_Click();
    void PrintBttn_Click();
    void GapOpt_Click(int index);
    bool ReportGridQuery();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void Form_Unload();
    void addCriteria(ReportCriteria& table, bool printing);
    bool criteriaCheck(bool printing);

    shell::Parent& m_parent;
    Side m_side;
    db::DataControl m_aging;
    ReportCriteria m_view;  // the criteria with the wording of "Display"
    ReportCriteria m_print; // ... and of "Print"
    ReportGrid* m_grid = nullptr;
};

} // namespace reports

#pragma once
// The balance lists: customers (main type 120, with six criteria), vendors (main type 210,
// with the vendor type) and cash and bank (main types 100 and 110). Each lists, for a period,
// every account of its kind whose closing balance is not zero: opening balance and side, the
// period's debits and credits, closing balance and side, with their totals. A double-click
// opens the account's ledger for the year. One class; the three lists are its parameter sets.

#include "platform/db/DataControl.h"
#include "platform/report/HandOver.h"
#include "reports/accounts/BalanceRules.h"

#include <QWidget>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace shell {
class Parent;
}

namespace reports {

class ReportCriteria;
class ReportGrid;

inline constexpr char CustomerBalancesWindow[] = "CustomerBalances";
inline constexpr char VendorBalancesWindow[] = "VendorBalances";
inline constexpr char CashBalancesWindow[] = "CashBalances";

enum class BalanceListKind { Customers, Vendors, CashAndBank };

class BalanceList : public QWidget {
    Q_OBJECT
public:
    BalanceList(shell::Parent& parent, BalanceListKind kind, QWidget* owner = nullptr);
    ~BalanceList() override;

    BalanceListKind kind() const { return m_kind; }

    std::array<QDateEdit*, 2> BalDt{};
    // SelectionOpt by index (0 type, 1 employee, 4 sector, 5 department, 6 main region, 7 sub
    // region); only the indexes the list has are set. The vendor list has index 0 alone.
    std::array<QCheckBox*, 8> SelectionOpt{};
    QComboBox* SubList = nullptr;
    QComboBox* EmployeeList = nullptr;
    QComboBox* EmpDeptt = nullptr;
    QComboBox* SectorList = nullptr;
    QComboBox* RegionList1 = nullptr;
    QComboBox* RegionList2 = nullptr;
    QPushButton* ViewBttn = nullptr;
    QPushButton* PrintBttn = nullptr;
    QTableView* DetailGrid = nullptr;
    QLineEdit* BalCode = nullptr; // hidden
    QLabel* TtlLbl = nullptr;
    QLineEdit* OpenBalance = nullptr;
    QLineEdit* TotalDr = nullptr;
    QLineEdit* TotalCr = nullptr;
    QLineEdit* CloseBalance = nullptr;

    // CusBalances, SupBalances or LiqBalances: the rows on show, which the printed list reads.
    db::Recordset& Balances() { return m_rows.recordset(); }
    report::DataMember BalancesPrint;

public slots:
    void ViewBttn_Click();
    void PrintBttn_Click();
    void DetailGrid_DblClick();
    bool ReportGridQuery();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void addCriterion(int index, const QString& caption, QComboBox*& list, const QString& message,
                      const QString& title, const QString& clause, bool textValued = false);
    BalanceRequest request() const;
    void showLayout();

    shell::Parent& m_parent;
    BalanceListKind m_kind;
    db::DataControl m_rows;
    ReportGrid* m_grid = nullptr;
    std::unique_ptr<ReportCriteria> m_criteria;
    std::vector<int> m_checkOrder;
};

} // namespace reports

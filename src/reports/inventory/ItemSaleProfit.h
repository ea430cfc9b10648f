#pragma once
// The item-wise profit ("Item-Wise Profits"): per item sold in the year, the net quantity,
// its unit and stored cost, the cost of the quantity, the net sale value and the profit or
// loss, with the totals of cost, value and profit under the grid. Items: all (outside
// "Service"), one category or one sub-category; further one brand, one customer, one employee
// and a period. Opening the window starts the weighted-cost refresh; "Print" prints the rows
// grouped by sub-category (ItemProfitsLayout) and shows the same rows in the grid.

#include "platform/db/DataControl.h"
#include "reports/inventory/ProfitRules.h"

#include <QWidget>

#include <array>
#include <memory>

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
class AccountLookup;
}

namespace reports {

class ReportCriteria;
class ReportGrid;

inline constexpr char ItemSaleProfitWindow[] = "ItemSaleProfit";

class ItemSaleProfit : public QWidget {
    Q_OBJECT
public:
    explicit ItemSaleProfit(shell::Parent& parent, QWidget* owner = nullptr);
    ~ItemSaleProfit() override;

    QRadioButton* AllOpt = nullptr;
    QRadioButton* SelectOpt = nullptr;
    QComboBox* Cat = nullptr; // categories by name, carrying their codes
    QCheckBox* SubTypeOpt = nullptr;
    QComboBox* SubList = nullptr; // the chosen category's sub-categories
    QCheckBox* SelectSub = nullptr;
    QComboBox* SubCat = nullptr; // the brands
    // SelectionOpt by index: 0 customer, 1 employee, 3 period (2 is not on this form).
    std::array<QCheckBox*, 4> SelectionOpt{};
    QLineEdit* ACodeTxt = nullptr;
    QLineEdit* Acc = nullptr;
    QComboBox* EmployeeList = nullptr;
    QDateEdit* DateFrom = nullptr;
    QLabel* EndLbl = nullptr;
    QDateEdit* DateTo = nullptr;
    QPushButton* ViewBttn = nullptr;
    QPushButton* PrintBttn = nullptr;
    QTableView* DetailGrid = nullptr;
    QLineEdit* STtl = nullptr; // sale value
    QLineEdit* cTtl = nullptr; // cost
    QLineEdit* pTtl = nullptr; // profit
    QLabel* TotLbl = nullptr;

    // ProfitRst: the rows on show.
    db::Recordset& ProfitRst() { return m_rows.recordset(); }

public slots:
    void Form_Load();
    void Form_Unload();
    void ViewBttn_Click();
    void PrintBttn_Click();
    // Runs the profit into the grid and the totals; false when the statement failed (shown,
    // and the grid and totals keep what they showed).
    bool ReportGridQuery();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    ProfitRequest request() const;
    bool criteriaCheck(bool print) const;
    void showRows(db::Recordset rows, const ProfitTotals& totals);
    void optionsChanged();

    shell::Parent& m_parent;
    db::DataControl m_rows;
    ReportGrid* m_grid = nullptr;
    vouchers::AccountLookup* m_lookup = nullptr;
    std::unique_ptr<ReportCriteria> m_criteria;
};

} // namespace reports

#pragma once
// The item purchase analysis ("Item Purchase Analysis") and the item sale analysis ("Item Sale
// Analysis"): one class with a side. Every line of one item on the year's purchase (or sale)
// documents and their returns, returns negated, narrowed by party, employee and period (the
// sale side also by the customer's sector and regions and the employee's department), with
// five net totals under the grid. A double-click opens a line's document; two buttons bring up
// the inventory ledgers and balances; "Print" prints the lines as `PurchSaleAnalysis`.

#include "platform/db/DataControl.h"
#include "platform/report/HandOver.h"
#include "reports/inventory/ItemAnalysisRules.h"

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
namespace vouchers {
class AccountLookup;
}

namespace reports {

class ItemCodeLookup;
class ReportCriteria;
class ReportGrid;

inline constexpr char InventoryPurchAnalysisWindow[] = "InventoryPurchAnalysis";
inline constexpr char InventorySaleAnalysisWindow[] = "InventorySaleAnalysis";

class ItemAnalysis : public QWidget {
    Q_OBJECT
public:
    ItemAnalysis(shell::Parent& parent, TradeSide side, QWidget* owner = nullptr);
    ~ItemAnalysis() override;

    const ItemAnalysisSide& side() const { return m_side; }

    QLineEdit* ICode = nullptr;
    QLineEdit* IName = nullptr;
    // By index: 0 party, 1 employee, 3 period; the sale side also 4 sector, 5 department,
    // 6 main region, 7 sub region. The others are null.
    std::array<QCheckBox*, 8> SelectionOpt{};
    QLineEdit* ACodeTxt = nullptr;
    QLineEdit* Acc = nullptr;
    QComboBox* EmployeeList = nullptr;
    QComboBox* SectorList = nullptr;
    QComboBox* EmpDeptt = nullptr;
    QComboBox* RegionList1 = nullptr;
    QComboBox* RegionList2 = nullptr;
    QDateEdit* DateFrom = nullptr;
    QDateEdit* DateTo = nullptr;
    QTableView* DetailGrid = nullptr;
    QLineEdit* LTranNo = nullptr;   // hidden
    QLineEdit* LTranType = nullptr; // hidden
    QLineEdit* QTtl = nullptr;
    QLineEdit* BTtl = nullptr;
    QLineEdit* GTtl = nullptr;
    QLineEdit* DTtl = nullptr;
    QLineEdit* ExTtl = nullptr;
    QLabel* TotLbl = nullptr;
    QPushButton* ViewBttn = nullptr;
    QPushButton* PrintBttn = nullptr;
    QPushButton* LedgerBttn = nullptr;
    QPushButton* TrialBttn = nullptr;

    // PAnalysisRst (purchase) or SAnalysisRst (sale): the lines of the last query, which the
    // printed layout reads and the form keeps.
    db::Recordset& AnalysisRst() { return m_rows.recordset(); }

public slots:
    void ViewBttn_Click();
    void PrintBttn_Click();
    void DetailGrid_DblClick();
    void LedgerBttn_Click();
    void TrialBttn_Click();
    // Runs the line query into the grid and the totals; false when it failed (shown).
    bool ReportGridQuery();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QComboBox* addListCriterion(const QString& name, int index, const QString& caption, const QString& message,
                                const QString& title, const QString& clause, bool textValued = false,
                                const QString& printMessage = {});
    bool criteriaCheck(bool print) const;
    TradeFilter filter() const;
    void release();

    shell::Parent& m_parent;
    const ItemAnalysisSide& m_side;
    db::DataControl m_rows;
    report::DataMember m_printed; // the layout's view of the lines, kept as the form's
    ReportGrid* m_grid = nullptr;
    ItemCodeLookup* m_items = nullptr;
    vouchers::AccountLookup* m_parties = nullptr;
    std::unique_ptr<ReportCriteria> m_criteria;
    std::vector<int> m_checkOrder;
    std::vector<int> m_clauseOrder;
};

} // namespace reports

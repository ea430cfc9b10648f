#pragma once
// The sale report and the purchase report: one row per invoice or bill and per return of the
// year, returns negated so that the totals are net. One class; the two windows are its
// parameter sets (the sale side has eight criteria, the purchase side four). "Print" prints
// through the shared `SalePurch`, "Excel" writes the rows to a workbook, a double-click opens
// the row's document.

#include "platform/db/DataControl.h"
#include "reports/sales/TradeReportRules.h"

#include <QWidget>

#include <array>
#include <memory>
#include <vector>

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

class ReportCriteria;
class ReportGrid;

inline constexpr char SaleReportWindow[] = "SaleReport";
inline constexpr char PurchaseReportWindow[] = "PurchaseReport";

class DocumentReport : public QWidget {
    Q_OBJECT
public:
    DocumentReport(shell::Parent& parent, TradeSide side, QWidget* owner = nullptr);
    ~DocumentReport() override;

    const TradeSideSpec& side() const { return m_side; }

    // SelectionOpt by index: 0 party, 1 employee, 2 party type, 3 period, 4 sector,
    // 5 department, 6 main region, 7 sub region; the purchase side has 0 to 3 only.
    std::array<QCheckBox*, 8> SelectionOpt{};
    QLineEdit* ACodeTxt = nullptr;
    QLineEdit* Acc = nullptr;
    QComboBox* EmployeeList = nullptr;
    QComboBox* SubList = nullptr;
    QComboBox* SectorList = nullptr;
    QComboBox* EmpDeptt = nullptr;
    QComboBox* RegionList1 = nullptr;
    QComboBox* RegionList2 = nullptr;
    QDateEdit* DateFrom = nullptr;
    QDateEdit* DateTo = nullptr;
    QPushButton* ViewBttn = nullptr;
    QPushButton* PrintBttn = nullptr;
    QPushButton* ExcelBttn = nullptr;
    QTableView* DetailGrid = nullptr;
    QLineEdit* LTranNo = nullptr;   // hidden
    QLineEdit* LTranType = nullptr; // hidden
    QLabel* TotLbl = nullptr;
    QLineEdit* TC = nullptr;
    QLineEdit* TB = nullptr;
    QLineEdit* TGr = nullptr;
    QLineEdit* TD = nullptr;
    QLineEdit* TEx = nullptr; // hidden
    QLineEdit* TFr = nullptr;
    QLineEdit* TIn = nullptr;
    QLabel* WaitPic = nullptr;

    // DetailRst: the rows on show.
    db::Recordset& DetailRst() { return m_rows.recordset(); }
    // Where "Excel" writes its workbook; empty: a new file in the temporary folder.
    QString exportPath;

public slots:
    void ViewBttn_Click();
    void PrintBttn_Click();
    void ExcelBttn_Click();
    void DetailGrid_DblClick();
    bool ReportGridQuery();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QComboBox* addListCriterion(const QString& name, int index, const QString& caption, const QString& message, const QString& title,
                                const QString& clause, bool textValued = false, const QString& printMessage = {});
    TradeFilter filter() const;
    bool criteriaCheck(bool print) const;
    void ReportTotals();
    QString periodText() const;

    shell::Parent& m_parent;
    const TradeSideSpec& m_side;
    db::DataControl m_rows;
    ReportGrid* m_grid = nullptr;
    vouchers::AccountLookup* m_lookup = nullptr;
    std::unique_ptr<ReportCriteria> m_criteria;
    std::vector<int> m_checkOrder;
};

} // namespace reports

#pragma once
// The sale and purchase reports over the year's invoices or bills and their returns, returns
// negated so that the totals are net: per document (`SaleReport`, `PurchaseReport`), per item
// line (the registers) and per party (the party summaries). One class; the six windows are
// its parameter sets of side and kind (the sale side has eight criteria, the purchase side
// four). "Print" prints through the layout both sides share, "Excel" writes the rows to a
// workbook, and on the document and line reports a double-click opens the row's document.

#include "platform/db/DataControl.h"
#include "platform/report/DataSource.h"
#include "reports/sales/TradeReportRules.h"

#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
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

// The printed document report or register (TradePrintSteps) read a step at a time from a read
// snapshot of `conn` taken now, as the preview lays it out.
std::shared_ptr<const report::DataSource> tradePrintSource(db::Connection& conn, const TradePrintSteps& steps);

inline constexpr char SaleReportWindow[] = "SaleReport";
inline constexpr char PurchaseReportWindow[] = "PurchaseReport";
inline constexpr char SaleReportRegisterWindow[] = "SaleReportRegister";
inline constexpr char PurchaseReportRegisterWindow[] = "PurchaseReportRegister";
inline constexpr char SaleReportPartyWindow[] = "SaleReportParty";
inline constexpr char PurchaseReportPartyWindow[] = "PurchaseReportParty";
inline constexpr char SaleReportItemWindow[] = "SaleReportItem";
inline constexpr char PurchaseReportItemWindow[] = "PurchaseReportItem";

enum class TradeReportKind { Documents, Register, Party, Items };

class TradeReport : public QWidget {
    Q_OBJECT
public:
    TradeReport(shell::Parent& parent, TradeSide side, TradeReportKind kind, QWidget* owner = nullptr);
    ~TradeReport() override;

    const TradeSideSpec& side() const { return m_side; }
    TradeReportKind kind() const { return m_kind; }

    // SelectionOpt by index: 0 party, 1 employee, 2 party type, 3 period, 4 sector,
    // 5 department, 6 main region, 7 sub region, 8 item category, 9 sub category; the
    // purchase side has 0 to 3 only, and 8 and 9 are the item summary's.
    std::array<QCheckBox*, 10> SelectionOpt{};
    QLineEdit* ACodeTxt = nullptr;
    QLineEdit* Acc = nullptr;
    QComboBox* EmployeeList = nullptr;
    QComboBox* SubList = nullptr;
    QComboBox* SectorList = nullptr;
    QComboBox* EmpDeptt = nullptr;
    QComboBox* RegionList1 = nullptr;
    QComboBox* RegionList2 = nullptr;
    QComboBox* Cat = nullptr;    // item categories by name, carrying their codes
    QComboBox* SubCat = nullptr; // the chosen category's sub-categories
    QDateEdit* DateFrom = nullptr;
    QDateEdit* DateTo = nullptr;
    QPushButton* ViewBttn = nullptr;
    QPushButton* PrintBttn = nullptr;
    QPushButton* ExcelBttn = nullptr;
    QTableView* DetailGrid = nullptr;
    QLineEdit* LTranNo = nullptr;   // hidden
    QLineEdit* LTranType = nullptr; // hidden
    QLabel* TotLbl = nullptr;
    // The total boxes, by the names each report gives them: the document report's TC, TB,
    // TGr, TD, TEx (hidden), TFr, TIn; the register's TEx, TDisc, TIn; the party summary's
    // TotInv, TotGr, TotDisc, TotExc, TotFr, TotInc; the item summary's Tot.
    QLineEdit* total(const QString& name) const;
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
    void addCategoryCriteria(QGridLayout& grid, int firstRow);
    TradeFilter filter(bool withCategories = true) const;
    bool criteriaCheck(bool print) const;
    void ReportTotals();
    void showLayout();
    QString periodText() const;

    shell::Parent& m_parent;
    const TradeSideSpec& m_side;
    TradeReportKind m_kind;
    std::vector<QLineEdit*> m_totals;
    db::DataControl m_rows;
    ReportGrid* m_grid = nullptr;
    vouchers::AccountLookup* m_lookup = nullptr;
    std::unique_ptr<ReportCriteria> m_criteria;
    std::vector<int> m_checkOrder;
};

} // namespace reports

#pragma once
// The inventory balances ("Inventory Balances"): per item the quantity before the period, in
// and out within it, the closing quantity, the unit, the stored cost and the closing value,
// with the total value under the grid. Items: all (outside "Service"), one category or
// sub-category, or a code range; further one brand and one location. Opening the window
// starts the weighted-cost refresh; a double-click opens the item's inventory ledger.

#include "platform/db/DataControl.h"
#include "platform/report/HandOver.h"
#include "reports/common/ReportCriteria.h"
#include "reports/inventory/BalanceRules.h"

#include <QStringList>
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

namespace reports {

class ItemCodeLookup;
class ReportGrid;

inline constexpr char InventoryBalancesWindow[] = "InventoryBalances";

class InventoryBalances : public QWidget {
    Q_OBJECT
public:
    explicit InventoryBalances(shell::Parent& parent, QWidget* owner = nullptr);
    ~InventoryBalances() override;

    QRadioButton* AllOpt = nullptr;
    QRadioButton* SelectOpt = nullptr;
    QRadioButton* RangeOpt = nullptr;
    QComboBox* Cat = nullptr;
    QCheckBox* SubTypeOpt = nullptr;
    QComboBox* SubList = nullptr;
    QCheckBox* SelectSub = nullptr;
    QComboBox* SubCat = nullptr; // the brands
    QCheckBox* LocationOpt = nullptr;
    QComboBox* LocationList = nullptr;
    QLineEdit* CodeFrom = nullptr;
    QLineEdit* AccFrom = nullptr;
    QLineEdit* CodeTo = nullptr;
    QLineEdit* AccTo = nullptr;
    std::array<QDateEdit*, 2> BalDt{};
    QPushButton* ViewBttn = nullptr;
    std::array<QPushButton*, 2> PrintBttn{};
    QPushButton* ExcelBttn = nullptr;
    QTableView* DetailGrid = nullptr;
    QLineEdit* BalCode = nullptr; // hidden
    QWidget* LedgerTotals = nullptr;
    QLabel* TtlLbl = nullptr;
    QLineEdit* InvValLbl = nullptr;
    QLabel* WaitPic = nullptr;

    db::Recordset& rows() { return m_rows.recordset(); }

    // The data of the printed balances, from the print query until the layout closes.
    report::DataMember StockBalances2;
    // Where Excel writes the workbook; empty: a new file in the temporary folder.
    QString exportPath;

public slots:
    void Form_Load();
    void Form_Unload();
    void ViewBttn_Click();
    void DetailGrid_DblClick();
    // 0 "Print Quantities", 1 "Print Values".
    void PrintBttn_Click(int index);
    void ExcelBttn_Click();
    // Runs the balances into the grid; false when the statement failed (shown).
    bool ReportGridQuery();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool criteriaCheck(Wording wording = Wording::View) const;
    BalanceRequest request() const;
    void categoryChanged();
    void optionsChanged();

    shell::Parent& m_parent;
    db::DataControl m_rows;
    db::Recordset m_items; // the form's own item list, outside "Service"
    QStringList m_catIds;  // Cat's entries' codes, by entry id
    QStringList m_subCatIds;
    ReportGrid* m_grid = nullptr;
    ItemCodeLookup* m_lookup = nullptr;
};

} // namespace reports

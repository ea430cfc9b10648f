#pragma once
// The inventory ledger ("Inventory Ledgers"): every stock line of one item in the logged-in
// year, or in a period after the quantity brought forward, at one location or all, with the
// running quantity after each line and the totals in, out and the closing quantity under
// them. A double-click opens a line's document; the inventory balances open it on an item
// through LedgerDrillDown (BalCodeRef and BOpen), which always shows the whole year.

#include "platform/db/DataControl.h"
#include "platform/report/HandOver.h"
#include "reports/inventory/BinCardRules.h"

#include <QWidget>

#include <array>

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

class ItemCodeLookup;
class ReportGrid;

inline constexpr char InventoryLedgersWindow[] = "InventoryLedgers";
// The bin cards of many items; its button is enabled once it is built into the program.
inline constexpr char PrintBinsWindow[] = "PrintBins";

class InventoryLedgers : public QWidget {
    Q_OBJECT
public:
    explicit InventoryLedgers(shell::Parent& parent, QWidget* owner = nullptr);
    ~InventoryLedgers() override;

    QLineEdit* ICode = nullptr;
    QLineEdit* IName = nullptr;
    QCheckBox* LocationOpt = nullptr;
    QComboBox* LocationList = nullptr;
    QCheckBox* DateOpt = nullptr;
    std::array<QDateEdit*, 2> LedgerDt{};
    QPushButton* ViewBttn = nullptr;
    QPushButton* PrintBttn = nullptr;
    QPushButton* ExcelBttn = nullptr;
    QPushButton* MultiBttn = nullptr;
    QLabel* OBLbl1 = nullptr;
    QLabel* OBLbl2 = nullptr;
    QTableView* DetailGrid = nullptr;
    QLineEdit* LTranNo = nullptr;   // hidden
    QLineEdit* LTranType = nullptr; // hidden
    QWidget* DetailTotals = nullptr;
    QLineEdit* TotalIn = nullptr;
    QLineEdit* TotalOut = nullptr;
    QLineEdit* Balance = nullptr;
    QLabel* WaitPic = nullptr;

    // The lines of the last run with their running quantity.
    db::Recordset& bin() { return m_lines.recordset(); }
    // The last run's figures (the opening quantity, totals, closing quantity).
    const BinRun& lastRun() const { return m_run; }
    // The printed bin card's hand-over; it borrows bin() and leaves it to the window.
    report::DataMember BinPrint;
    // Where the Excel button writes; empty: a new file in the temporary folder.
    QString exportPath;

public slots:
    void Form_Load();
    void Form_Unload();
    void ViewBttn_Click();
    void PrintBttn_Click();
    void ExcelBttn_Click();
    void MultiBttn_Click();
    void DetailGrid_DblClick();
    // Runs the ledger of the item in ICode; false when a statement failed (shown).
    bool ReportGridQuery();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool criteriaCheck(const QString& itemMessage);
    BinRequest request() const;

    shell::Parent& m_parent;
    db::DataControl m_lines;
    ReportGrid* m_grid = nullptr;
    ItemCodeLookup* m_lookup = nullptr;
    BinRun m_run;
};

} // namespace reports

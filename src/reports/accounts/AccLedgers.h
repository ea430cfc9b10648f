#pragma once
// The account ledger ("Accounts Ledgers"): every line of one account in the logged-in year,
// or in a period after the balance brought forward, with its running balance and side; the
// totals of the lines listed and the closing balance under them. A double-click opens a
// line's document; the balance lists and the trial balance open it on an account through
// LedgerDrillDown (AccCodeRef and BOpen), which always shows the whole year.

#include "platform/db/DataControl.h"
#include "platform/report/HandOver.h"
#include "reports/accounts/LedgerRules.h"

#include <QWidget>

#include <array>
#include <memory>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace shell {
class Parent;
}

namespace vouchers {
class OneBoxLookup;
}

namespace reports {

class ReportGrid;

// What the printed ledger shows, all of one moment: a read snapshot of the book taken now, of
// which `run` holds the figures (brought forward, totals, closing balance) and `lines` the
// lines, read a step at a time as the preview lays them out, each given its running balance
// from the one before (ledgerRunningBalance). Throws db::Error when the book cannot be read.
struct LedgerPrintData {
    LedgerRun run;
    std::shared_ptr<const report::DataSource> lines;
};
LedgerPrintData ledgerPrintData(db::Connection& conn, const LedgerRequest& request);

inline constexpr char AccLedgersWindow[] = "AccLedgers";
// The dialog that prints many ledgers; the ledger's button is enabled once it is built.
inline constexpr char PrintLedgersWindow[] = "PrintLedgers";

class AccLedgers : public QWidget {
    Q_OBJECT
public:
    explicit AccLedgers(shell::Parent& parent, QWidget* owner = nullptr);
    ~AccLedgers() override;

    QLineEdit* ACodeTxt = nullptr;
    QLineEdit* Acc = nullptr;
    QCheckBox* DateOpt = nullptr;
    std::array<QDateEdit*, 2> LedgerDt{};
    QLabel* OBLbl1 = nullptr;
    QLabel* OBLbl2 = nullptr;
    QLabel* OBLbl3 = nullptr;
    QTableView* LedgerGrid = nullptr;
    QLabel* TranType = nullptr;
    QLineEdit* LTranNo = nullptr;   // hidden
    QLineEdit* LTranType = nullptr; // hidden
    QWidget* LedgerTotals = nullptr;
    QLabel* TtlLbl = nullptr;
    QLineEdit* TotalDr = nullptr;
    QLineEdit* TotalCr = nullptr;
    QLineEdit* Balance = nullptr;
    QLineEdit* Status = nullptr;
    QPushButton* ViewBttn = nullptr;
    QPushButton* PrintBttn = nullptr;
    QPushButton* ExcelBttn = nullptr;
    QPushButton* MultiBttn = nullptr;
    QLabel* WaitPic = nullptr;

    // The lines of the last run as the grid holds them (a page of a long ledger), with their
    // running balance.
    db::Recordset& LedgerQry() { return m_lines.recordset(); }
    // What the printed ledger holds while its preview is open.
    report::DataMember LedgerPrint;
    // Where the Excel button writes; empty: a new file in the temporary folder.
    QString exportPath;

public slots:
    void Form_Load();
    void Form_Unload();
    void ViewBttn_Click();
    void PrintBttn_Click();
    void ExcelBttn_Click();
    void MultiBttn_Click();
    void LedgerGrid_DblClick();
    // Runs the ledger of the account in ACodeTxt; false when the statement failed (shown).
    bool ReportGridQuery();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool checkAccount(const QString& message);
    // The ledger run again as View runs it, the lookup's list closed (View, Print, Excel);
    // false when it failed (shown).
    bool displayAgain();
    // The ledger run again with every line read (Excel).
    bool everyLine();
    LedgerRequest request() const;

    shell::Parent& m_parent;
    db::DataControl m_lines;
    ReportGrid* m_grid = nullptr;
    vouchers::OneBoxLookup* m_lookup = nullptr;
};

} // namespace reports

#pragma once
// The receipts report ("Recovery / Receipt Report", `ReceiptReport`: customer and petty
// receipts) and the payments report ("Payment Report", `PaymentReport`: vendor and petty
// payments): one form, the side a parameter. The year's documents of the two kinds by party,
// employee, party type and period, with the totals of the four amounts; a double-click opens a
// document, "Print" prints the same rows.

#include "platform/db/DataControl.h"
#include "platform/report/HandOver.h"
#include "reports/receivables/ReceivableRules.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace shell {
class Parent;
}

namespace reports {

class PartyCriteriaPanel;
class ReportGrid;

inline constexpr char ReceiptReportWindow[] = "ReceiptReport";
inline constexpr char PaymentReportWindow[] = "PaymentReport";

class MoneyDocumentsForm : public QWidget {
    Q_OBJECT
public:
    MoneyDocumentsForm(shell::Parent& parent, Side side, QWidget* owner = nullptr);
    ~MoneyDocumentsForm() override;

    PartyCriteriaPanel* Criteria = nullptr;
    QPushButton* ViewBttn = nullptr;
    QPushButton* PrintBttn = nullptr;
    QTableView* DetailGrid = nullptr;
    QLabel* TotLbl = nullptr;
    QLineEdit* TRec = nullptr;
    QLineEdit* TWH = nullptr;
    QLineEdit* TAdv = nullptr;
    QLineEdit* TDis = nullptr;
    QLineEdit* LTranNo = nullptr;   // hidden
    QLineEdit* LTranType = nullptr; // hidden

    // ReceiptReportRst / PaymentReportRst: the rows on show, which the printed report borrows.
    db::Recordset& ReportRst() { return m_rows.recordset(); }
    report::DataMember ReportPrint;

public slots:
    void ViewBttn_Click();
    void PrintBttn_Click();
    void DetailGrid_DblClick();
    bool ReportGridQuery();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Unload();

    shell::Parent& m_parent;
    Side m_side;
    db::DataControl m_rows;
    ReportGrid* m_grid = nullptr;
};

} // namespace reports

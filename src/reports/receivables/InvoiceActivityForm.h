#pragma once
// The invoice-wise activity ("Sale Activity Report - Invoice Wise",
// `SaleActivityReportInvoice`, and "Purchase Activity Report - Invoice Wise",
// `PurchaseActivityReportInvoice`): one form, the side a parameter. The upper grid lists each
// invoice (bill) of the year with what has settled it and its balance, totalled; the lower grid
// lists the aging rows of the invoice on which the upper grid stands, totalled, and opens a
// row's document on a double-click; "Print" prints the upper grid's rows.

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

inline constexpr char SaleActivityReportInvoiceWindow[] = "SaleActivityReportInvoice";
inline constexpr char PurchaseActivityReportInvoiceWindow[] = "PurchaseActivityReportInvoice";

class InvoiceActivityForm : public QWidget {
    Q_OBJECT
public:
    InvoiceActivityForm(shell::Parent& parent, Side side, QWidget* owner = nullptr);
    ~InvoiceActivityForm() override;

    PartyCriteriaPanel* Criteria = nullptr;
    QPushButton* ViewBttn = nullptr;
    QPushButton* PrintBttn = nullptr;
    QTableView* DetailGrid = nullptr;
    QLabel* MLbl = nullptr;
    QLineEdit* InvTxt = nullptr;
    QLineEdit* RecTxt = nullptr;
    QLineEdit* RetTxt = nullptr;
    QLineEdit* WHTxt = nullptr;
    QLineEdit* AdvTxt = nullptr;
    QLineEdit* DisTxt = nullptr;
    QLineEdit* BalTxt = nullptr;
    QTableView* DetailGrid2 = nullptr;
    QLabel* MLbl2 = nullptr;
    QLineEdit* InvTxt2 = nullptr;
    QLineEdit* RecTxt2 = nullptr;
    QLineEdit* RetTxt2 = nullptr;
    QLineEdit* WHTxt2 = nullptr;
    QLineEdit* AdvTxt2 = nullptr;
    QLineEdit* DisTxt2 = nullptr;
    QLineEdit* LTranNo = nullptr;   // hidden: the current aging row's document
    QLineEdit* LTranType = nullptr; // hidden

    // SaleRealizeRptRst / PurchaseRealizeRptRst: the invoices on show, borrowed by the print.
    db::Recordset& RealizeRptRst() { return m_invoices.recordset(); }
    // ...RptRstDetail: the current invoice's aging rows.
    db::Recordset& RealizeRptRstDetail() { return m_detail.recordset(); }
    report::DataMember ReportPrint;

public slots:
    void ViewBttn_Click();
    void PrintBttn_Click();
    void DetailGrid2_DblClick();
    bool ReportGridQuery();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Unload();
    // The lower grid for the upper grid's current invoice; emptied when there is none.
    void detailRowRequery(bool force);

    shell::Parent& m_parent;
    Side m_side;
    db::DataControl m_invoices;
    db::DataControl m_detail;
    ReportGrid* m_grid = nullptr;
    ReportGrid* m_grid2 = nullptr;
    bool m_querying = false;
    int m_detailRow = -1; // the upper row the lower grid shows
};

} // namespace reports

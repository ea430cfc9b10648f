#pragma once
// The party-wise activity ("Sale Activity Report - Customer Wise", `SaleActivityReportParty`,
// and "Purchase Activity Report - Party Wise", `PurchaseActivityReportParty`): one form, the
// side a parameter. One line per party (payable side: per party and document employee) with
// the year's or the period's invoiced, returned, settled and open amounts, totalled; "Print"
// prints the same lines.

#include "platform/db/DataControl.h"
#include "platform/report/HandOver.h"
#include "reports/receivables/ReceivableRules.h"

#include <QWidget>

#include <array>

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

inline constexpr char SaleActivityReportPartyWindow[] = "SaleActivityReportParty";
inline constexpr char PurchaseActivityReportPartyWindow[] = "PurchaseActivityReportParty";

class PartyActivityForm : public QWidget {
    Q_OBJECT
public:
    PartyActivityForm(shell::Parent& parent, Side side, QWidget* owner = nullptr);
    ~PartyActivityForm() override;

    PartyCriteriaPanel* Criteria = nullptr;
    QPushButton* ViewBttn = nullptr;
    QPushButton* PrintBttn = nullptr;
    QTableView* DetailGrid = nullptr;
    QLabel* MLbl = nullptr;
    // InvTxt, RecTxt, RetTxt, WHTxt, AdvTxt, DisTxt, CrTxt, BalTxt.
    std::array<QLineEdit*, 8> Totals{};

    // SaleActivityRptRst / PurchaseActivityRptRst: the lines on show, borrowed by the print.
    db::Recordset& ActivityRptRst() { return m_rows.recordset(); }
    report::DataMember ReportPrint;

public slots:
    void ViewBttn_Click();
    void PrintBttn_Click();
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

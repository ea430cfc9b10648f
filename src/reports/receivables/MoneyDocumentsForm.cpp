/*
 * Lists one side's money documents in a single grid with four totals. The criteria panel feeds
 * moneyDocumentsQuery, whose rows land in m_rows; the grid, the hidden drill boxes and the print
 * all work from that one recordset. View and Print pass the panel's check and ReportGridQuery on
 * as callbacks, and a double-click opens the document named in the hidden boxes. Form_Unload
 * unbinds the grid and closes the print before m_rows is destroyed.
 */
#include "reports/receivables/MoneyDocumentsForm.h"

#include "db/DocumentKinds.h"
#include "platform/report/DbSources.h"
#include "platform/text/Clock.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/TabOrder.h"
#include "reports/common/ReportForm.h"
#include "reports/receivables/PartyCriteriaPanel.h"
#include "reports/receivables/ReceivableGrid.h"
#include "reports/receivables/ReceivableLayouts.h"
#include "shell/Parent.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <vector>

namespace reports {

namespace {

// Groups thousands, unlike the invoice activity form: 1234567.5 reads 1,234,567.50, and -50 reads
// (50.00).
const QString TotalsFormat = QStringLiteral("#,##0.00; (#,##0.00)");

// Several recordset fields carry names that don't match their content here: Text1 is the party,
// Text2 the cash or bank account, D1 the cheque number, Carriage the withholding tax and
// AdditionalTax the adjusted advance. Go by the heading when changing the query or the totals.
// Positions matter too, as addTotal and fitColumns count from 0.
std::vector<ui::RecordsetColumn> gridColumns(Side side)
{
    const bool receipts = side == Side::Receivable;
    const Qt::Alignment centre = Qt::AlignCenter;
    return {
        {QStringLiteral("       Date"), QStringLiteral("TranDate"), gridDateCell, centre},
        {QStringLiteral("   Tran No."), QStringLiteral("TranRefShort"), {}, centre},
        {receipts ? QStringLiteral("Customer") : QStringLiteral("Vendor"), QStringLiteral("Text1"), {}},
        {QStringLiteral("Cash / Bank"), QStringLiteral("Text2"), {}},
        {receipts ? QStringLiteral("    Cheque No.") : QStringLiteral("     Cheque No."), QStringLiteral("D1"), {}, centre},
        {receipts ? QStringLiteral(" Amount Received") : QStringLiteral("    Amount Paid"), QStringLiteral("Received"),
         gridAmountCell, RightAligned},
        {QStringLiteral(" With-Holding Tax"), QStringLiteral("Carriage"), gridAmountCell, RightAligned},
        {QStringLiteral(" Advance Adjusted"), QStringLiteral("AdditionalTax"), gridAmountCell, RightAligned},
        {QStringLiteral("       Discount"), QStringLiteral("Discount"), gridAmountCell, RightAligned},
    };
}

// The kinds a line can open: the bank or cash document and the petty one.
std::vector<DrillTarget> drillTargets(Side side)
{
    std::vector<DrillTarget> targets;
    // The side picks a single role, receipts or payments, and that role may cover several kinds.
    // Kinds without a drill target are left out.
    for (int kind : appdb::kindsWithRoles(
             {side == Side::Receivable ? appdb::KindRole::Receipt : appdb::KindRole::Payment}))
        if (const DrillTarget* t = drillTarget(entryDrillTargets(), QString::number(kind)))
            targets.push_back(*t);
    return targets;
}

} // namespace

// Creates the panel, then the grid with its totals, then the hidden boxes and connections. The
// query comes last because it reads the panel and writes to the total boxes.
MoneyDocumentsForm::MoneyDocumentsForm(shell::Parent& parent, Side side, QWidget* owner)
    : QWidget(owner), m_parent(parent), m_side(side)
{
    const bool receipts = side == Side::Receivable;
    setObjectName(QString::fromLatin1(receipts ? ReceiptReportWindow : PaymentReportWindow));
    setWindowTitle(receipts ? QStringLiteral("Receovery / Receipt Report") : QStringLiteral("Payment Report"));

    auto* box = new QVBoxLayout(this);
    box->addWidget(ui::headingLabel(receipts ? QStringLiteral("Recovery / Receipt Report") : QStringLiteral("Payment Report"),
                                    this, 1.4));
    auto* grid = new QGridLayout;
    Criteria = new PartyCriteriaPanel(parent, *this, side, grid);
    ViewBttn = Criteria->ViewBttn;
    PrintBttn = Criteria->PrintBttn;
    box->addLayout(grid);

    m_grid = new ReportGrid(m_rows, gridColumns(side), this);
    DetailGrid = m_grid->view();
    DetailGrid->setObjectName(QStringLiteral("DetailGrid"));
    m_grid->totalsRow()->setObjectName(QStringLiteral("DetailTotals"));
    // 5 is the received or paid amount, 6 the withholding tax, 7 the advance and 8 the discount,
    // as ordered in gridColumns.
    TRec = m_grid->addTotal(QStringLiteral("TRec"), 5);
    TWH = m_grid->addTotal(QStringLiteral("TWH"), 6);
    TAdv = m_grid->addTotal(QStringLiteral("TAdv"), 7);
    TDis = m_grid->addTotal(QStringLiteral("TDis"), 8);
    TotLbl = m_grid->addTotalsCaption(110, 100);
    box->addWidget(m_grid, 1);
    fitColumns(DetailGrid, {85, 80, 200, 170, 100, 115, 115, 115, 100});

    // Tied to the same recordset as the grid, so the boxes concern the listed documents
    // themselves.
    const DrillBoxes drill = drillDownBoxes(this, &m_rows);
    LTranNo = drill.tranNo;
    LTranType = drill.tranType;

    connect(ViewBttn, &QPushButton::clicked, this, &MoneyDocumentsForm::ViewBttn_Click);
    connect(PrintBttn, &QPushButton::clicked, this, &MoneyDocumentsForm::PrintBttn_Click);
    connect(m_grid, &ReportGrid::lineActivated, this, &MoneyDocumentsForm::DetailGrid_DblClick);

    ui::tabOrderFromScreen(this);
    // Room for every control on the smallest screen's client area; wider where the area allows.
    setMinimumSize(980, 480);
    // Its totals label keeps its own caption.
    Criteria->load({}, QSize(1120, 520));
    ReportGridQuery();
}

// The grid has to go before m_rows, which it was built on. Left to Qt's parent ownership it would
// outlive that member, since children are deleted in the QWidget destructor.
MoneyDocumentsForm::~MoneyDocumentsForm()
{
    Form_Unload();
    delete m_grid;
    m_grid = nullptr;
}

// Called from closeEvent and again from the destructor, so each step must tolerate being repeated.
void MoneyDocumentsForm::Form_Unload()
{
    if (m_grid)
        m_grid->unbind();
    ReportPrint.close();
}

void MoneyDocumentsForm::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}

bool MoneyDocumentsForm::ReportGridQuery()
{
    // The field list and the box list match by position: Received fills TRec, Carriage TWH,
    // AdditionalTax TAdv and Discount TDis.
    return reports::ReportGridQuery(m_parent, m_rows, *m_grid,
                                    moneyDocumentsQuery(m_side, m_parent.FYID, Criteria->criteria()),
                                    {QStringLiteral("Received"), QStringLiteral("Carriage"),
                                     QStringLiteral("AdditionalTax"), QStringLiteral("Discount")},
                                    {TRec, TWH, TAdv, TDis}, TotalsFormat, windowTitle());
}

void MoneyDocumentsForm::ViewBttn_Click()
{
    // Both steps are handed over as callbacks; false marks the check as one for display, not
    // print.
    ReportViewBttn([this] { return Criteria->check(false); }, [this] { return ReportGridQuery(); });
}

void MoneyDocumentsForm::PrintBttn_Click()
{
    ReportPrintBttn([this] { return Criteria->check(true); }, [this] { return ReportGridQuery(); },
                    [this] {
                        // Stays empty unless the period is ticked, so the captions can tell "no
                        // period" from a real one; the date boxes hold dates either way.
                        std::optional<ReportPeriod> period;
                        if (Criteria->periodTicked())
                            period = ReportPeriod{Criteria->DateFrom->date(), Criteria->DateTo->date()};
                        // The source borrows the rows in m_rows rather than running its own query,
                        // so printed rows match the grid.
                        report::printReport(
                            ReportPrint, [this] { return std::make_shared<report::RecordsetSource>(ReportRst()); },
                            moneyDocumentsLayout(m_side),
                            moneyDocumentsCaptions({m_parent.BizName, m_parent.UName, m_parent.CurrencySymbol}, period,
                                                   text::Clock::today()),
                            report::Release::KeepMember, this);
                    });
}

void MoneyDocumentsForm::DetailGrid_DblClick()
{
    // The list is built for this form's side at the click: a receipts report offers receipt kinds
    // only, a payments report payment kinds only.
    const std::vector<DrillTarget> targets = drillTargets(m_side);
    EntryDrillDown(m_parent, LTranNo->text(), LTranType->text(), targets);
}

} // namespace reports

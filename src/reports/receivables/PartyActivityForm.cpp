/*
 * Shows one line per party with its sales or purchases, what has settled them and the balance,
 * totalled in eight boxes. The panel's criteria go into partyActivityQuery, and the resulting
 * m_rows serve both the grid and the print. View and Print hand the panel's check and
 * ReportGridQuery on as callbacks. There is no drill-down here, as a line stands for a party and
 * not for a document. Form_Unload releases the grid and the print before m_rows goes.
 */
#include "reports/receivables/PartyActivityForm.h"

#include "platform/report/DbSources.h"
#include "platform/text/Clock.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/TabOrder.h"
#include "reports/common/ReportForm.h"
#include "reports/receivables/PartyCriteriaPanel.h"
#include "reports/receivables/ReceivableGrid.h"
#include "reports/receivables/ReceivableLayouts.h"
#include "shell/Parent.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace reports {

namespace {

// Two text columns lead, so the amounts start at index 2, not 3 as in the invoice form. The total
// boxes and the column widths in the constructor rely on this order.
std::vector<ui::RecordsetColumn> gridColumns(Side side)
{
    const bool sale = side == Side::Receivable;
    return {
        {sale ? QStringLiteral("Customer") : QStringLiteral("Vendor"), QStringLiteral("AccName"), {}},
        {QStringLiteral("Employee"), QStringLiteral("EmpName"), {}},
        {sale ? QStringLiteral("   Total Sales") : QStringLiteral("Total Purchase"), QStringLiteral("TrAmounts"),
         gridAmountCell, RightAligned},
        {sale ? QStringLiteral(" Amt. Received") : QStringLiteral("     Amt. Paid"), QStringLiteral("Payments"),
         gridAmountCell, RightAligned},
        {sale ? QStringLiteral("Sale Return") : QStringLiteral("Pur. Return"), QStringLiteral("Returns"), gridAmountCell,
         RightAligned},
        {QStringLiteral("  W.H. Tax"), QStringLiteral("WHTaxs"), gridAmountCell, RightAligned},
        {QStringLiteral("   Adv. Adj."), QStringLiteral("AdvAdjs"), gridAmountCell, RightAligned},
        {QStringLiteral("  Discount"), QStringLiteral("Discounts"), gridAmountCell, RightAligned},
        {QStringLiteral(" Total Realized"), QStringLiteral("TotPayments"), gridAmountCell, RightAligned},
        {QStringLiteral("      Balance"), QStringLiteral("TotBalance"), gridAmountCell, RightAligned},
    };
}

} // namespace

// The side only changes names, captions and the query; the layout is the same for both. The first
// query runs at the end, once the panel is loaded and the total boxes exist.
PartyActivityForm::PartyActivityForm(shell::Parent& parent, Side side, QWidget* owner)
    : QWidget(owner), m_parent(parent), m_side(side)
{
    const bool sale = side == Side::Receivable;
    setObjectName(QString::fromLatin1(sale ? SaleActivityReportPartyWindow : PurchaseActivityReportPartyWindow));
    const QString caption =
        sale ? QStringLiteral("Sale Activity Report - Customer Wise") : QStringLiteral("Purchase Activity Report - Party Wise");
    setWindowTitle(caption);

    auto* box = new QVBoxLayout(this);
    box->addWidget(ui::headingLabel(caption, this, 1.4));
    auto* grid = new QGridLayout;
    Criteria = new PartyCriteriaPanel(parent, *this, side, grid);
    ViewBttn = Criteria->ViewBttn;
    PrintBttn = Criteria->PrintBttn;
    box->addLayout(grid);

    m_grid = new ReportGrid(m_rows, gridColumns(side), this);
    DetailGrid = m_grid->view();
    DetailGrid->setObjectName(QStringLiteral("DetailGrid"));
    m_grid->totalsRow()->setObjectName(QStringLiteral("DetailTotals"));
    const char* names[] = {"InvTxt", "RecTxt", "RetTxt", "WHTxt", "AdvTxt", "DisTxt", "CrTxt", "BalTxt"};
    // Each box under the column of its amount.
    const int columns[] = {2, 3, 4, 5, 6, 7, 8, 9};
    // Totals[i] is the box for columns[i]: Totals[0] is InvTxt under column 2, Totals[6] is CrTxt
    // under column 8 (Total Realized) and Totals[7] is BalTxt under column 9. ReportGridQuery
    // depends on this order.
    for (int i = 0; i < 8; ++i)
        Totals[size_t(i)] = m_grid->addTotal(QString::fromLatin1(names[i]), columns[i]);
    MLbl = new QLabel(m_grid->totalsRow());
    MLbl->setObjectName(QStringLiteral("MLbl"));
    MLbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_grid->keepTotalsLabel(MLbl, 130, 120);
    box->addWidget(m_grid, 1);
    fitColumns(DetailGrid, {210, 130, 95, 95, 90, 85, 85, 85, 100, 100});

    connect(ViewBttn, &QPushButton::clicked, this, &PartyActivityForm::ViewBttn_Click);
    connect(PrintBttn, &QPushButton::clicked, this, &PartyActivityForm::PrintBttn_Click);

    ui::tabOrderFromScreen(this);
    // Room for every control on the smallest screen's client area; wider where the area allows.
    setMinimumSize(980, 480);
    // The label goes to the panel here, so it must have been created by now.
    Criteria->load({MLbl}, QSize(1140, 520));
    ReportGridQuery();
}

// Deletes the grid while m_rows is still alive; as a plain Qt child it would be deleted only after
// the form's own members.
PartyActivityForm::~PartyActivityForm()
{
    Form_Unload();
    delete m_grid;
    m_grid = nullptr;
}

// Reached from both closeEvent and the destructor. The grid lets go of the recordset first, then
// the print that borrows it is closed.
void PartyActivityForm::Form_Unload()
{
    if (m_grid)
        m_grid->unbind();
    ReportPrint.close();
}

void PartyActivityForm::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}

bool PartyActivityForm::ReportGridQuery()
{
    // The eight fields follow the order of Totals, with TotPayments seventh for CrTxt and
    // TotBalance last for BalTxt. A field added here needs a box at the same place in the array.
    return reports::ReportGridQuery(
        m_parent, m_rows, *m_grid, partyActivityQuery(m_side, m_parent.FYID, Criteria->criteria()),
        {QStringLiteral("TrAmounts"), QStringLiteral("Payments"), QStringLiteral("Returns"), QStringLiteral("WHTaxs"),
         QStringLiteral("AdvAdjs"), QStringLiteral("Discounts"), QStringLiteral("TotPayments"),
         QStringLiteral("TotBalance")},
        std::vector<QLineEdit*>(Totals.begin(), Totals.end()), QStringLiteral("0.00; (0.00)"), windowTitle());
}

void PartyActivityForm::ViewBttn_Click()
{
    // Passes false to the check for display; PrintBttn_Click passes true.
    ReportViewBttn([this] { return Criteria->check(false); }, [this] { return ReportGridQuery(); });
}

void PartyActivityForm::PrintBttn_Click()
{
    ReportPrintBttn([this] { return Criteria->check(true); }, [this] { return ReportGridQuery(); },
                    [this] {
                        // Prints from the recordset behind the grid, under today's date from the
                        // program's clock. ReportPrint is a member of the form and is closed in
                        // Form_Unload.
                        report::printReport(
                            ReportPrint, [this] { return std::make_shared<report::RecordsetSource>(ActivityRptRst()); },
                            partyActivityLayout(m_side),
                            partyActivityCaptions({m_parent.BizName, m_parent.UName, m_parent.CurrencySymbol},
                                                  text::Clock::today()),
                            report::Release::KeepMember, this);
                    });
}

} // namespace reports

/*
 * Runs two linked grids over one side's invoices: the upper query fills the invoice list, and the
 * row it stands on supplies the number, date and party for the lower query. ReportGridQuery fills
 * both: it binds the upper grid with m_querying set, then forces detailRowRequery once. Later row
 * moves reach detailRowRequery through the currentRowChanged signal. The View and Print buttons
 * pass the panel's check and this query on as callbacks, and the print borrows the upper
 * recordset. Form_Unload unbinds both grids and closes the print while the recordsets still exist.
 */
#include "reports/receivables/InvoiceActivityForm.h"

#include "db/DocumentKinds.h"
#include "platform/db/Value.h"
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
#include <QScopedValueRollback>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace reports {

namespace {

// The part after the semicolon is the pattern for negative sums, so 1234.5 reads 1234.50 and -50
// reads (50.00), without thousands separators.
const QString TotalsFormat = QStringLiteral("0.00; (0.00)");

// The order is fixed by position elsewhere: the constructor's addTotal indexes and fitColumns
// widths count these entries from 0, so a column inserted here shifts both. The payable side shows
// the vendor's own invoice number in place of DocNo.
std::vector<ui::RecordsetColumn> invoiceColumns(Side side)
{
    const bool sale = side == Side::Receivable;
    return {
        {QStringLiteral("   Invoice No."), sale ? QStringLiteral("DocNo") : QStringLiteral("VendorInvNo"), {}},
        {QStringLiteral("  Invoice Date"), QStringLiteral("TranDate"), gridDateCell},
        {sale ? QStringLiteral("Customer") : QStringLiteral("Vendor"), QStringLiteral("AccName"), {}},
        {QStringLiteral("  Invoice Amount"), QStringLiteral("TrAmounts"), gridAmountCell, RightAligned},
        {sale ? QStringLiteral("   Amount Rec.") : QStringLiteral("  Amount Paid"), QStringLiteral("Payments"),
         gridAmountCell, RightAligned},
        {sale ? QStringLiteral("  Sale Returns") : QStringLiteral("   Pur. Returns"), QStringLiteral("Returns"),
         gridAmountCell, RightAligned},
        {QStringLiteral("     W.H. Tax"), QStringLiteral("WHTaxs"), gridAmountCell, RightAligned},
        {QStringLiteral("  Adv. Adjusted"), QStringLiteral("AdvAdjs"), gridAmountCell, RightAligned},
        {QStringLiteral("     Discount"), QStringLiteral("Discounts"), gridAmountCell, RightAligned},
        {QStringLiteral("  Balance Amount"), QStringLiteral("BalAmt"), gridAmountCell, RightAligned},
    };
}

// The field names are the singular forms of the upper grid's (TrAmount against TrAmounts). The six
// amounts stand at 3 to 8, and there is no balance column, hence no seventh total.
std::vector<ui::RecordsetColumn> detailColumns(Side side)
{
    const bool sale = side == Side::Receivable;
    return {
        {QStringLiteral("Transaction Type"), QStringLiteral("Name"), {}},
        {QStringLiteral("Voucher No."), QStringLiteral("DocNo2"), {}},
        {QStringLiteral("         Date"), QStringLiteral("TranDate2"), gridDateCell},
        {QStringLiteral("   Invoice Amount"), QStringLiteral("TrAmount"), gridAmountCell, RightAligned},
        {sale ? QStringLiteral(" Amount Received") : QStringLiteral("     Amount Paid"), QStringLiteral("Payment"),
         gridAmountCell, RightAligned},
        {sale ? QStringLiteral("    Sale Returns") : QStringLiteral("Purchase Returns"), QStringLiteral("Return"),
         gridAmountCell, RightAligned},
        {QStringLiteral(" With-Holding Tax"), QStringLiteral("WHTax"), gridAmountCell, RightAligned},
        {QStringLiteral("Advance Adjusted"), QStringLiteral("AdvAdj"), gridAmountCell, RightAligned},
        {QStringLiteral("       Discount"), QStringLiteral("Discount"), gridAmountCell, RightAligned},
    };
}

// The documents an aging row can open: opening balances, bills, invoices, their returns,
// receipts and payments, and journal entries.
std::vector<DrillTarget> drillTargets()
{
    std::vector<DrillTarget> targets;
    using R = appdb::KindRole;
    // Targets are looked up by the kind's number as text. A kind without an entry yields a null
    // pointer and is skipped, so its rows have no target in the list.
    for (int kind : appdb::kindsWithRoles({R::Opening, R::Invoice, R::Return, R::Payment, R::Receipt, R::Journal}))
        if (const DrillTarget* t = drillTarget(entryDrillTargets(), QString::number(kind)))
            targets.push_back(*t);
    return targets;
}

QLabel* totalsLabel(const QString& name, QWidget* row)
{
    auto* label = new QLabel(row);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

// Builds the panel and both grids, then connects the signals, and runs the first query last, when
// the boxes and grids it writes to exist. The form therefore opens already filled.
InvoiceActivityForm::InvoiceActivityForm(shell::Parent& parent, Side side, QWidget* owner)
    : QWidget(owner), m_parent(parent), m_side(side)
{
    const bool sale = side == Side::Receivable;
    setObjectName(QString::fromLatin1(sale ? SaleActivityReportInvoiceWindow : PurchaseActivityReportInvoiceWindow));
    setWindowTitle(invoiceActivityTitle(side));

    auto* box = new QVBoxLayout(this);
    box->addWidget(ui::headingLabel(invoiceActivityTitle(side), this, 1.4));
    auto* grid = new QGridLayout;
    Criteria = new PartyCriteriaPanel(parent, *this, side, grid);
    // The panel creates both buttons; the form's members are only shortcuts to them.
    ViewBttn = Criteria->ViewBttn;
    PrintBttn = Criteria->PrintBttn;
    box->addLayout(grid);

    m_grid = new ReportGrid(m_invoices, invoiceColumns(side), this);
    DetailGrid = m_grid->view();
    DetailGrid->setObjectName(QStringLiteral("DetailGrid"));
    m_grid->totalsRow()->setObjectName(QStringLiteral("DetailTotals"));
    // The second argument is the column whose amount the box sums, counted from 0: 3 is Invoice
    // Amount and 9 is Balance Amount.
    InvTxt = m_grid->addTotal(QStringLiteral("InvTxt"), 3);
    RecTxt = m_grid->addTotal(QStringLiteral("RecTxt"), 4);
    RetTxt = m_grid->addTotal(QStringLiteral("RetTxt"), 5);
    WHTxt = m_grid->addTotal(QStringLiteral("WHTxt"), 6);
    AdvTxt = m_grid->addTotal(QStringLiteral("AdvTxt"), 7);
    DisTxt = m_grid->addTotal(QStringLiteral("DisTxt"), 8);
    BalTxt = m_grid->addTotal(QStringLiteral("BalTxt"), 9);
    MLbl = totalsLabel(QStringLiteral("MLbl"), m_grid->totalsRow());
    m_grid->keepTotalsLabel(MLbl, 130, 120);
    box->addWidget(m_grid, 3);

    box->addWidget(new QLabel(QStringLiteral("Detail"), this));
    m_grid2 = new ReportGrid(m_detail, detailColumns(side), this);
    DetailGrid2 = m_grid2->view();
    DetailGrid2->setObjectName(QStringLiteral("DetailGrid2"));
    InvTxt2 = m_grid2->addTotal(QStringLiteral("InvTxt2"), 3);
    RecTxt2 = m_grid2->addTotal(QStringLiteral("RecTxt2"), 4);
    RetTxt2 = m_grid2->addTotal(QStringLiteral("RetTxt2"), 5);
    WHTxt2 = m_grid2->addTotal(QStringLiteral("WHTxt2"), 6);
    AdvTxt2 = m_grid2->addTotal(QStringLiteral("AdvTxt2"), 7);
    DisTxt2 = m_grid2->addTotal(QStringLiteral("DisTxt2"), 8);
    MLbl2 = totalsLabel(QStringLiteral("MLbl2"), m_grid2->totalsRow());
    m_grid2->keepTotalsLabel(MLbl2, 130, 120);
    box->addWidget(m_grid2, 2);

    fitColumns(DetailGrid, {95, 95, 220, 110, 100, 95, 90, 100, 90, 115});
    fitColumns(DetailGrid2, {150, 90, 90, 115, 115, 115, 115, 115, 100});

    // The boxes are tied to the lower recordset, not the upper one, so a double-click opens the
    // settling document rather than the selected invoice.
    const DrillBoxes drill = drillDownBoxes(this, &m_detail);
    LTranNo = drill.tranNo;
    LTranType = drill.tranType;

    // One run of the lower query per move of the upper grid, none while the upper query binds.
    connect(&m_invoices, &db::DataControl::currentRowChanged, this, [this] {
        // Passing false lets a signal for the row already shown go by without a query.
        if (!m_querying)
            detailRowRequery(false);
    });
    connect(ViewBttn, &QPushButton::clicked, this, &InvoiceActivityForm::ViewBttn_Click);
    connect(PrintBttn, &QPushButton::clicked, this, &InvoiceActivityForm::PrintBttn_Click);
    connect(m_grid2, &ReportGrid::lineActivated, this, &InvoiceActivityForm::DetailGrid2_DblClick);

    ui::tabOrderFromScreen(this);
    // Room for every control on the smallest screen's client area; wider where the area allows.
    setMinimumSize(980, 480);
    // Must come before the query below, which takes its criteria from the panel.
    Criteria->load({MLbl, MLbl2}, QSize(1160, 640));
    ReportGridQuery();
}

// The grids are deleted by hand because Qt would delete child widgets only in the QWidget
// destructor, after m_invoices and m_detail, on which they were built, are already gone.
InvoiceActivityForm::~InvoiceActivityForm()
{
    Form_Unload();
    delete m_grid2;
    m_grid2 = nullptr;
    delete m_grid;
    m_grid = nullptr;
}

// Runs on closing and again on destruction, so it has to bear a second call; the null checks cover
// grids that are absent.
void InvoiceActivityForm::Form_Unload()
{
    {
        // Unbinding may move the current row; the flag keeps that from starting a lower query
        // during teardown. It returns to its former value at the end of the block.
        const QScopedValueRollback querying(m_querying, true);
        if (m_grid2)
            m_grid2->unbind();
        if (m_grid)
            m_grid->unbind();
    }
    ReportPrint.close();
}

void InvoiceActivityForm::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}

bool InvoiceActivityForm::ReportGridQuery()
{
    bool ran = false;
    {
        const QScopedValueRollback querying(m_querying, true);
        // Fields and boxes pair by position: TrAmounts goes to InvTxt, Payments to RecTxt, and so
        // on to BalAmt and BalTxt. Change both lists together.
        ran = reports::ReportGridQuery(
            m_parent, m_invoices, *m_grid, invoiceActivityQuery(m_side, m_parent.FYID, Criteria->criteria()),
            {QStringLiteral("TrAmounts"), QStringLiteral("Payments"), QStringLiteral("Returns"), QStringLiteral("WHTaxs"),
             QStringLiteral("AdvAdjs"), QStringLiteral("Discounts"), QStringLiteral("BalAmt")},
            {InvTxt, RecTxt, RetTxt, WHTxt, AdvTxt, DisTxt, BalTxt}, TotalsFormat, windowTitle());
    }
    // Forced because the row number may be unchanged while the invoice on it is new: row 0 before
    // and after a query is usually another invoice. It also runs when the upper query reports
    // failure, and the result returned is still the upper one's.
    detailRowRequery(true);
    return ran;
}

void InvoiceActivityForm::detailRowRequery(bool force)
{
    const db::Recordset& rs = RealizeRptRst();
    const bool onRow = rs.isOpen() && rs.count() > 0 && !rs.isBof() && !rs.isEof();
    // -1 stands for no current invoice: a closed or empty recordset, or a position before the
    // first or after the last row.
    const int row = onRow ? rs.at() : -1;
    if (!force && row == m_detailRow)
        return;
    m_detailRow = row;
    std::vector<QLineEdit*> boxes{InvTxt2, RecTxt2, RetTxt2, WHTxt2, AdvTxt2, DisTxt2};
    // Without an invoice the lower grid is emptied and its totals set to zero, so that no figures
    // of the previous invoice stay on show.
    if (!onRow) {
        m_grid2->unbind();
        for (QLineEdit* b : boxes)
            b->setText(QStringLiteral("0.00"));
        return;
    }
    const auto value = [&rs](const char* column) { return rs.valueAt(rs.columns().indexOf(QLatin1String(column))); };
    InvoiceIdentity invoice;
    invoice.docNo = db::value::toInteger(value("DocNo"));
    // Keeps the date part of an ISO text: "2024-03-05 00:00:00" becomes "2024-03-05". Text that
    // doesn't parse gives an invalid QDate.
    invoice.tranDate = QDate::fromString(db::value::toText(value("TranDate")).left(10), Qt::ISODate);
    invoice.partyCode = db::value::toInteger(value("PartyCode"));
    // The vendor's number helps to identify a bill; on the receivable side the field keeps its
    // default.
    if (m_side == Side::Payable)
        invoice.vendorInvNo = value("VendorInvNo");
    reports::ReportGridQuery(m_parent, m_detail, *m_grid2, invoiceDetailQuery(m_side, m_parent.FYID, invoice),
                             {QStringLiteral("TrAmount"), QStringLiteral("Payment"), QStringLiteral("Return"),
                              QStringLiteral("WHTax"), QStringLiteral("AdvAdj"), QStringLiteral("Discount")},
                             boxes, TotalsFormat, windowTitle());
}

void InvoiceActivityForm::ViewBttn_Click()
{
    ReportViewBttn([this] { return Criteria->check(false); }, [this] { return ReportGridQuery(); });
}

void InvoiceActivityForm::PrintBttn_Click()
{
    // The check gets true for printing, where View passes false. The query callback is the same
    // one, so the print works on the rows and totals the grid shows.
    ReportPrintBttn([this] { return Criteria->check(true); }, [this] { return ReportGridQuery(); },
                    [this] {
                        // The source is made from the live upper recordset, so that must stay open
                        // while the print uses it; Form_Unload closes ReportPrint.
                        report::printReport(
                            ReportPrint, [this] { return std::make_shared<report::RecordsetSource>(RealizeRptRst()); },
                            invoiceActivityLayout(m_side),
                            invoiceActivityCaptions({m_parent.BizName, m_parent.UName, m_parent.CurrencySymbol},
                                                    text::Clock::today()),
                            report::Release::KeepMember, this);
                    });
}

void InvoiceActivityForm::DetailGrid2_DblClick()
{
    // The kind in LTranType is text, matching the number-as-text keys by which the targets were
    // found.
    const std::vector<DrillTarget> targets = drillTargets();
    EntryDrillDown(m_parent, LTranNo->text(), LTranType->text(), targets);
}

} // namespace reports

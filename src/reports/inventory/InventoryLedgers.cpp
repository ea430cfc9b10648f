/*
 * Gathers one item's ledger criteria from the boxes into a BinRequest, has runBin fill a recordset
 * from it, and shows the lines in the grid with the opening, total and closing figures around
 * them. The lines live in m_lines and the figures in m_run, and the grid, the printed card and the
 * workbook read both. Display, Print and Excel pass a check and a fresh run of the query to shared
 * button helpers. The grid has to be unbound while m_lines is replaced and bound again afterwards.
 * The constructor ends with Form_Load, which can also take an item handed over through the parent.
 */
#include "reports/inventory/InventoryLedgers.h"

#include "platform/db/Connection.h"
#include "platform/db/Value.h"
#include "platform/report/DbSources.h"
#include "platform/text/Clock.h"
#include "platform/text/Format.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/PickList.h"
#include "platform/ui/Service.h"
#include "platform/ui/TabOrder.h"
#include "reports/common/GridCells.h"
#include "reports/common/ItemCodeLookup.h"
#include "reports/common/ReportCriteria.h"
#include "reports/common/ReportExport.h"
#include "reports/common/ReportForm.h"
#include "reports/inventory/BinLayouts.h"
#include "shell/Parent.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <exception>

namespace reports {

namespace {

const QString Caption = QStringLiteral("Inventory Ledgers");
// The section after the semicolon is for negatives, so -12.5 reads (12.50).
const QString GridAmount = QStringLiteral("0.00;(0.00)");

// The order here fixes the column numbers used by the rest of the class: the totals sit under 4, 5
// and 11, and the widths in the constructor follow the same twelve places. Moving or adding a
// column means changing those too. The second entry of each line is a field of the recordset that
// runBin fills.
std::vector<ui::RecordsetColumn> gridColumns()
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignCenter;
    return {
        {QStringLiteral("      Date"), QStringLiteral("TranDate"), gridShortDateCell, centre},
        {QStringLiteral("  Tran. No."), QStringLiteral("TranRefShort"), {}, centre},
        {QStringLiteral("Party Name"), QStringLiteral("Text1"), {}},
        {QStringLiteral("Location"), QStringLiteral("LocationName"), {}},
        {QStringLiteral("   Quantity In"), QStringLiteral("StockIn"), gridQuantityCell, right},
        {QStringLiteral(" Quantity Out"), QStringLiteral("StockOut"), gridQuantityCell, right},
        {QStringLiteral("   Unit"), QStringLiteral("Unit"), {}, centre},
        {QStringLiteral("       Rate"), QStringLiteral("Rate"), gridAmountCell, right},
        {QStringLiteral("Gross Amount"), QStringLiteral("GrossAmt"), gridAmountCell, right},
        {QStringLiteral("  Discount"), QStringLiteral("DiscAmt"), gridAmountCell, right},
        {QStringLiteral("  Net Amount"), QStringLiteral("ItemValue"), gridAmountCell, right},
        {QStringLiteral("  Balance Qty"), QStringLiteral("Balance"), gridQuantityCell, right},
    };
}

// Places a total box under the given grid column, counted from 0, and aligns it to the right like
// the figures above it.
QLineEdit* totalBox(ReportGrid* grid, const QString& name, int column)
{
    QLineEdit* box = grid->addTotal(name, column);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return box;
}

} // namespace

// Builds the boxes, then the grid over m_lines, then the bindings, the item lookup and the
// connections. Form_Load stays the last call because it uses the boxes and the grid and may
// already run the query.
InventoryLedgers::InventoryLedgers(shell::Parent& parent, QWidget* owner) : QWidget(owner), m_parent(parent)
{
    setObjectName(QString::fromLatin1(InventoryLedgersWindow));
    setWindowTitle(Caption);

    auto* box = new QVBoxLayout(this);
    box->addWidget(reportHeading(QStringLiteral("Inventory Ledgers"), this));

    auto* top = new QHBoxLayout;
    auto* codeLabel = new QLabel(QStringLiteral("Item Code"), this);
    ICode = new QLineEdit(this);
    ICode->setObjectName(QStringLiteral("ICode"));
    ICode->setFixedWidth(110);
    codeLabel->setBuddy(ICode);
    IName = new QLineEdit(this);
    IName->setObjectName(QStringLiteral("IName"));
    IName->setReadOnly(true);
    IName->setMinimumWidth(240);
    top->addWidget(codeLabel);
    top->addWidget(ICode);
    top->addWidget(IName, 1);
    box->addLayout(top);

    auto* criteria = new QHBoxLayout;
    LocationOpt = new QCheckBox(QStringLiteral("Inventory Location"), this);
    LocationOpt->setObjectName(QStringLiteral("LocationOpt"));
    LocationList = new QComboBox(this);
    LocationList->setObjectName(QStringLiteral("LocationList"));
    LocationList->setMinimumWidth(180);
    ui::makePickList(LocationList);
    // Starts disabled to match the unticked LocationOpt; the toggled connection further down keeps
    // the two in step.
    LocationList->setEnabled(false);
    DateOpt = new QCheckBox(QStringLiteral("Period From"), this);
    DateOpt->setObjectName(QStringLiteral("DateOpt"));
    criteria->addWidget(LocationOpt);
    criteria->addWidget(LocationList);
    criteria->addSpacing(12);
    criteria->addWidget(DateOpt);
    // Index 0 is the start of the period and index 1 its end, with the "To" label placed between
    // them. Both stay disabled until DateOpt is ticked.
    for (int i = 0; i < 2; ++i) {
        LedgerDt[size_t(i)] = new ui::DateBox(QStringLiteral("LedgerDt%1").arg(i), this);
        LedgerDt[size_t(i)]->setEnabled(false);
        if (i == 1)
            criteria->addWidget(new QLabel(QStringLiteral("To"), this));
        criteria->addWidget(LedgerDt[size_t(i)]);
    }
    criteria->addStretch(1);
    box->addLayout(criteria);

    auto* buttons = new QHBoxLayout;
    ViewBttn = ui::formButton(QStringLiteral("Display"), QStringLiteral("ViewBttn"), this);
    ViewBttn->setToolTip(QStringLiteral("View Inventory Ledger"));
    PrintBttn = ui::formButton(QStringLiteral("Print"), QStringLiteral("PrintBttn"), this);
    PrintBttn->setToolTip(QStringLiteral("Print Inventory Ledger"));
    ExcelBttn = ui::formButton(QStringLiteral("Excel"), QStringLiteral("ExcelBttn"), this);
    ExcelBttn->setToolTip(QStringLiteral("Export to Excel"));
    MultiBttn = ui::formButton(QStringLiteral("Print Multiple Ledgers"), QStringLiteral("MultiBttn"), this);
    MultiBttn->setToolTip(QStringLiteral("View Ledger"));
    buttons->addWidget(ViewBttn);
    buttons->addWidget(PrintBttn);
    buttons->addWidget(ExcelBttn);
    buttons->addWidget(MultiBttn);
    buttons->addStretch(1);
    OBLbl1 = new QLabel(this);
    OBLbl1->setObjectName(QStringLiteral("OBLbl1"));
    OBLbl1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    OBLbl2 = new QLabel(this);
    OBLbl2->setObjectName(QStringLiteral("OBLbl2"));
    OBLbl2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    OBLbl2->setMinimumWidth(80);
    buttons->addWidget(OBLbl1);
    buttons->addWidget(OBLbl2);
    box->addLayout(buttons);

    m_grid = new ReportGrid(m_lines, gridColumns(), this);
    DetailGrid = m_grid->view();
    DetailGrid->setObjectName(QStringLiteral("DetailGrid"));
    DetailTotals = m_grid->totalsRow();
    DetailTotals->setObjectName(QStringLiteral("DetailTotals"));
    // Columns count from 0 in gridColumns(): 4 is Quantity In, 5 Quantity Out and 11 the running
    // balance.
    TotalIn = totalBox(m_grid, QStringLiteral("TotalIn"), 4);
    TotalOut = totalBox(m_grid, QStringLiteral("TotalOut"), 5);
    Balance = totalBox(m_grid, QStringLiteral("Balance"), 11);
    box->addWidget(m_grid, 1);
    // One width per grid column, divided by 15 for the pixel width: 1005 gives 67 and 1995 gives
    // 133. The loop count must match the array and gridColumns().
    const int widths[] = {1005, 1005, 1995, 1500, 1200, 1200, 675, 1140, 1200, 1005, 1200, 1200};
    for (int i = 0; i < 12; ++i)
        DetailGrid->setColumnWidth(i, widths[i] / 15);
    // Fitted now, the window opens with room for every column.
    ui::fitColumns(DetailGrid);

    const DrillBoxes drill = drillDownBoxes(this, nullptr);
    LTranNo = drill.tranNo;
    LTranType = drill.tranType;
    WaitPic = excelWaitNotice(this);
    // The hidden boxes take the document number and type from the current line of m_lines, which
    // is where DetailGrid_DblClick reads them. They are bound by hand because drillDownBoxes was
    // given no data control.
    m_lines.bind(LTranNo, QStringLiteral("TranNo"), db::DataControl::Format::Number);
    m_lines.bind(LTranType, QStringLiteral("TranType"), db::DataControl::Format::Number);

    // Ties the code box to its name box. criteriaCheck depends on this pair, since it takes a
    // filled IName as the sign of a valid item.
    m_lookup = new ItemCodeLookup(*this, parent.KLVXconn, parent.InvListRst, {{ICode, IName}},
                                  QStringLiteral("ItemCodeList"), QStringLiteral("InvCodeTxt"), QSize(6480, 2760));

    // Only the boxes are switched here; request() reads the tick itself to decide whether a period
    // applies.
    connect(DateOpt, &QCheckBox::toggled, this, [this](bool on) {
        LedgerDt[0]->setEnabled(on);
        LedgerDt[1]->setEnabled(on);
    });
    connect(LocationOpt, &QCheckBox::toggled, LocationList, &QWidget::setEnabled);
    connect(ViewBttn, &QPushButton::clicked, this, &InventoryLedgers::ViewBttn_Click);
    connect(PrintBttn, &QPushButton::clicked, this, &InventoryLedgers::PrintBttn_Click);
    connect(ExcelBttn, &QPushButton::clicked, this, &InventoryLedgers::ExcelBttn_Click);
    connect(MultiBttn, &QPushButton::clicked, this, &InventoryLedgers::MultiBttn_Click);
    connect(m_grid, &ReportGrid::lineActivated, this, &InventoryLedgers::DetailGrid_DblClick);

    ui::tabOrderFromScreen(this);
    setMinimumSize(1000, 520);
    Form_Load();
}

// The grid is deleted by hand because it works on m_lines. Left to Qt, it would go as a child of
// the window in the base class destructor, after the member m_lines has already been destroyed.
InventoryLedgers::~InventoryLedgers()
{
    Form_Unload();
    delete m_grid;
    m_grid = nullptr;
}

// Fills the location list, sets the period boxes by the Today rule and then looks for an item
// handed over by another window. That item is run at once, without criteriaCheck.
void InventoryLedgers::Form_Load()
{
    // The first field of the statement is the id and the second the name shown; request() later
    // reads the id back through currentData().
    ReportFormLoad(m_parent, *this,
                   {.lists = {{LocationList,
                               QStringLiteral("SELECT LocationID, LocationName FROM StockLocation ORDER BY LocationName")}},
                    .from = LedgerDt[0],
                    .to = LedgerDt[1],
                    .rule = PeriodRule::Today});
    // The button depends on the registration of the window it opens, so MultiBttn_Click is not
    // offered for a name the parent does not know.
    MultiBttn->setEnabled(m_parent.windows().isRegistered(QString::fromLatin1(PrintBinsWindow)));
    // BOpen marks a hand-over and BalCodeRef carries the item code. Both filters are unticked
    // first so that the run covers all locations and the whole year. BOpen is cleared after the
    // run, otherwise the next load would open the same item again.
    if (m_parent.BOpen) {
        ICode->setText(m_parent.BalCodeRef);
        LocationOpt->setChecked(false);
        DateOpt->setChecked(false);
        OBLbl1->clear();
        OBLbl2->clear();
        ReportGridQuery();
        m_parent.BOpen = false;
    }
    m_parent.LOpen = false;
}

// Closes the print hand-over before the grid lets go of the lines, because the printed card
// borrows the same recordset. Both closeEvent and the destructor come here, so it must bear being
// run twice.
void InventoryLedgers::Form_Unload()
{
    BinPrint.close();
    if (m_grid)
        m_grid->unbind();
}

void InventoryLedgers::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}

// The location id is read only when its box is ticked. The dates are copied in any case, and
// r.period tells whether DateOpt was on. An entry without a number as its data would give id 0,
// which is why the buttons check the list first.
BinRequest InventoryLedgers::request() const
{
    BinRequest r;
    r.fyid = m_parent.FYID;
    r.invMove = m_parent.InvMove;
    r.itemCode = ICode->text();
    r.location = LocationOpt->isChecked();
    if (r.location)
        r.locationId = LocationList->currentData().toLongLong();
    r.period = DateOpt->isChecked();
    r.from = LedgerDt[0]->date();
    r.to = LedgerDt[1]->date();
    return r;
}

// Replaces the lines and figures of the previous run. The labels, the totals and the binding are
// renewed on success and on failure alike, so a failed run leaves an empty grid and not the last
// item's ledger.
bool InventoryLedgers::ReportGridQuery()
{
    m_grid->unbind();
    bool ran = true;
    try {
        db::Recordset rs;
        // The rows go into a local recordset first, so m_lines is touched only once runBin has
        // returned without an exception.
        m_run = runBin(m_parent.KLVXconn, rs, request());
        m_lines.setRecordset(std::move(rs));
    } catch (const std::exception& e) {
        // Lines and figures are reset together; otherwise the totals of the earlier run would
        // stand under an empty grid.
        m_lines.setRecordset(db::Recordset());
        m_run = BinRun();
        ran = false;
        ui::messageBox(db::failureText(QStringLiteral("The inventory ledger could not be read."), e), Caption,
                       ui::Icon::Critical);
    }
    // The opening quantity is optional. A quantity of 0 still counts as present and shows 0.00,
    // while an absent one clears both labels. ExcelBttn_Click later tests the first label's text
    // to decide whether to write the opening figure.
    if (m_run.opening) {
        OBLbl1->setText(QStringLiteral("Balance Brought Forward"));
        OBLbl2->setText(text::formatNumber(*m_run.opening, GridAmount));
    } else {
        OBLbl1->clear();
        OBLbl2->clear();
    }
    // The Excel export takes these texts for its totals row, so a change of format here shows in
    // the workbook too.
    TotalIn->setText(text::formatNumber(m_run.totalIn, GridAmount));
    TotalOut->setText(text::formatNumber(m_run.totalOut, GridAmount));
    Balance->setText(text::formatNumber(m_run.closing, GridAmount));
    m_grid->bind();
    return ran;
}

// Stops at the first refusal, so one message appears at a time. The caller supplies the item's
// wording because Print words it differently from Display and Excel. The location is tested only
// when its box is ticked.
bool InventoryLedgers::criteriaCheck(const QString& itemMessage)
{
    if (IName->text().isEmpty()) {
        ui::messageBox(itemMessage, QStringLiteral("Invalid Item"), ui::Icon::Information);
        ICode->setFocus();
        return false;
    }
    // pickListChosen returns a test to be called, hence the second pair of brackets.
    if (LocationOpt->isChecked() && !pickListChosen(LocationList)()) {
        ui::messageBox(QStringLiteral("Select a correct location of inventory."), QStringLiteral("Invalid Location"),
                       ui::Icon::Information);
        return false;
    }
    return true;
}

// Hands the helper the check and the run as separate functions. The item list is hidden after the
// query whether or not it succeeded.
void InventoryLedgers::ViewBttn_Click()
{
    ReportViewBttn([this] { return criteriaCheck(QStringLiteral("Select a valid inventory item to view ledger.")); },
                   [this] {
                       const bool ran = ReportGridQuery();
                       m_lookup->lookup().hideList();
                       return ran;
                   });
}

// The third function gathers the card's headings and figures from the boxes and m_run. It has to
// come after the query, since m_run and bin() hold the previous run until then.
void InventoryLedgers::PrintBttn_Click()
{
    ReportPrintBttn([this] { return criteriaCheck(QStringLiteral("Select a valid inventory item to print ledger.")); },
                    [this] {
                        const bool ran = ReportGridQuery();
                        m_lookup->lookup().hideList();
                        return ran;
                    },
                    [this] {
                        // The card prints this run's figures as numbers, not the labels' texts.
                        StockBinTexts texts;
                        texts.itemCode = ICode->text();
                        texts.itemName = IName->text();
                        texts.period = ledgerPeriodLine(DateOpt->isChecked(), LedgerDt[0]->date(), LedgerDt[1]->date(),
                                                        text::Clock::today());
                        // Without the tick the location text stays empty, even though the disabled
                        // list may still show an entry.
                        if (LocationOpt->isChecked())
                            texts.location = LocationList->currentText();
                        texts.opening = m_run.opening;
                        texts.closing = m_run.closing;
                        report::printReport(
                            BinPrint, [this] { return std::make_shared<report::RecordsetSource>(bin()); },
                            stockBinRptLayout(), stockBinRptCaptions(m_parent.BizName, m_parent.UName, texts),
                            report::Release::KeepMember, this);
                    });
}

// The sheet's description is a function and not a ready value, because the name, opening quantity
// and totals it reads must be those of the run made for this export.
void InventoryLedgers::ExcelBttn_Click()
{
    const auto spec = [this] {
        ExportSpec s;
        s.title = IName->text();
        s.period = ledgerWorkbookPeriod(DateOpt->isChecked(), LedgerDt[0]->date(), LedgerDt[1]->date(),
                                        text::Clock::today());
        using sheet::Kind;
        // These twelve columns keep the grid's order. The opening row and the totals row below
        // address them by position, so all three must change together.
        s.columns = {
            {{QStringLiteral("Date"), Kind::Date, 12}, QStringLiteral("TranDate")},
            {{QStringLiteral("Tran No"), Kind::Text, 10}, QStringLiteral("TranRefShort")},
            {{QStringLiteral("Party Name"), Kind::Text, 30}, QStringLiteral("Text1")},
            {{QStringLiteral("Location"), Kind::Text, 20}, QStringLiteral("LocationName")},
            {{QStringLiteral("Quantity In"), Kind::Number, 12}, QStringLiteral("StockIn")},
            {{QStringLiteral("Quantity Out"), Kind::Number, 12}, QStringLiteral("StockOut")},
            {{QStringLiteral("Unit"), Kind::Text, 12}, QStringLiteral("Unit")},
            {{QStringLiteral("Rate"), Kind::Money, 12}, QStringLiteral("Rate")},
            {{QStringLiteral("Gross Amount"), Kind::Money, 12}, QStringLiteral("GrossAmt")},
            {{QStringLiteral("Discount"), Kind::Money, 12}, QStringLiteral("DiscAmt")},
            {{QStringLiteral("Net Amount"), Kind::Money, 12}, QStringLiteral("ItemValue")},
            {{QStringLiteral("Balance Quantity"), Kind::Number, 12}, QStringLiteral("Balance")},
        };
        sheet::Row opening;
        // The row needs its twelve empty cells before places 3 and 11 can be assigned.
        for (int i = 0; i < 12; ++i)
            opening.append(sheet::Cell());
        // The text goes under Location (3) and the quantity under Balance Quantity (11), in line
        // with the running balance of the lines that follow.
        if (!OBLbl1->text().isEmpty()) {
            opening[3] = sheet::Cell(OBLbl1->text());
            opening[11] = sheet::Cell(m_run.opening.value_or(0.0));
        }
        // The row is passed on even without an opening quantity; its cells are then all blank.
        s.fixedRows = {opening};
        // A ledger without lines has no totals row.
        if (m_run.lines > 0)
            s.totals = {QString(), QString(), QString(), QString(), TotalIn->text(), TotalOut->text(),
                        QString(), QString(), QString(), QString(), QString(), Balance->text()};
        return s;
    };
    // The argument bin() is evaluated before the query function runs, so the export counts on that
    // reference still naming the recordset of m_lines after it has been refilled.
    ExcelReportExport([this] { return criteriaCheck(QStringLiteral("Select a valid inventory item to view ledger.")); },
                      [this] {
                          const bool ran = ReportGridQuery();
                          m_lookup->lookup().hideList();
                          return ran;
                      },
                      spec, bin(), WaitPic, exportPath);
}

void InventoryLedgers::MultiBttn_Click()
{
    m_parent.openWindow(QString::fromLatin1(PrintBinsWindow));
}

// Uses the line that the hidden boxes currently hold and passes the stock targets along, so that
// stock documents are among those that can be opened.
void InventoryLedgers::DetailGrid_DblClick()
{
    EntryDrillDown(m_parent, LTranNo->text(), LTranType->text(), stockDrillTargets());
}

} // namespace reports

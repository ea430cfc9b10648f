/*
 * Runs the trial balance window from criteria to grids, print and workbook. The three buttons
 * differ in two flags, ViewMode and ExcelMode, which are set before startWork because the work
 * ends in a later timer tick that reads them. startWork posts the closing stock and arms Timer1;
 * Timer1_Timer then replaces the records behind both grids, fills the total boxes and goes on to
 * the export or the print. The export writes the records and totals the tick left, while the print
 * runs its own query with the same criteria and takes the balance totals from the boxes. The grids
 * work on the data controls m_six and m_two, so they are unbound while records change and deleted
 * before those members go.
 */
#include "reports/accounts/AccBalances.h"

#include "platform/db/Connection.h"
#include "platform/db/Value.h"
#include "platform/report/DbSources.h"
#include "platform/report/ShapeSource.h"
#include "platform/text/Format.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/PickList.h"
#include "platform/ui/Service.h"
#include "platform/ui/TabOrder.h"
#include "reports/accounts/TrialBalanceLayouts.h"
#include "reports/common/GridCells.h"
#include "reports/common/ReportCriteria.h"
#include "reports/common/ReportExport.h"
#include "reports/common/ReportForm.h"
#include "shell/Parent.h"
#include "vouchers/common/LookupList.h"
#include "years/StockValuation.h"
#include "years/YearEntries.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include <exception>

namespace reports {

namespace {

const QString Caption = QStringLiteral("Trial Balance");
const QString TotalAmount = QStringLiteral("0.00; (0.00)");

// The order here is relied on by number elsewhere: the constructor puts its totals under columns
// 2, 4, 5 and 6 and sets eight widths. A column added or moved here needs those changed with it.
std::vector<ui::RecordsetColumn> sixColumns()
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    return {
        {QStringLiteral("  Account Code"), QStringLiteral("AccCode"), {}, Qt::AlignCenter},
        {QStringLiteral("Account Name"), QStringLiteral("AccName"), {}},
        {QStringLiteral("   Opening Balance"), QStringLiteral("OBalance"), gridAmountCell, right},
        {QStringLiteral(" Status"), QStringLiteral("OStatus"), {}, Qt::AlignCenter},
        {QStringLiteral("           Debit"), QStringLiteral("Debits"), gridAmountCell, right},
        {QStringLiteral("          Credit"), QStringLiteral("Credits"), gridAmountCell, right},
        {QStringLiteral("   Closing Balance"), QStringLiteral("CBalance"), gridAmountCell, right},
        {QStringLiteral(" Status"), QStringLiteral("CStatus"), {}, Qt::AlignCenter},
    };
}

// The totals TDr and TCr sit under columns 2 and 3 of this list. It reads the same field names as
// the six columns, but from the other record set, where Debits and Credits hold closing balances
// rather than the period's movements.
std::vector<ui::RecordsetColumn> twoColumns()
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    return {
        {QStringLiteral("  Account Code"), QStringLiteral("AccCode"), {}, Qt::AlignCenter},
        {QStringLiteral("Account Name"), QStringLiteral("AccName"), {}},
        {QStringLiteral("               Debit"), QStringLiteral("Debits"), gridAmountCell, right},
        {QStringLiteral("              Credit"), QStringLiteral("Credits"), gridAmountCell, right},
    };
}

// The label is a child of the totals row, so its place is relative to that row and it is shown and
// hidden with its grid.
QLabel* totalsCaption(ReportGrid* grid, const QString& name)
{
    auto* label = new QLabel(grid->totalsRow());
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->keepTotalsLabel(label, 160, 155);
    return label;
}

} // namespace

// Builds the widgets first, then the bindings, the lookup and the connections, and calls Form_Load
// last, since that sets values on nearly everything made here.
AccBalances::AccBalances(shell::Parent& parent, QWidget* owner)
    : QWidget(owner), Timer1(0), m_parent(parent)
{
    setObjectName(QString::fromLatin1(AccBalancesWindow));
    setWindowTitle(Caption);
    // The work is set once here; arming the timer in startWork is what makes it run.
    Timer1.setWork([this] { Timer1_Timer(); });

    auto* box = new QVBoxLayout(this);
    auto* criteriaRow = new QHBoxLayout;
    auto* scope = new QGridLayout;
    AllOpt = new QRadioButton(QStringLiteral("All Accounts"), this);
    AllOpt->setObjectName(QStringLiteral("AllOpt"));
    SelectOpt = new QRadioButton(QStringLiteral("Main Account Type"), this);
    SelectOpt->setObjectName(QStringLiteral("SelectOpt"));
    RangeOpt = new QRadioButton(QStringLiteral("Range"), this);
    RangeOpt->setObjectName(QStringLiteral("RangeOpt"));
    // Both sets of radio buttons have the window as their parent, and Qt makes sibling radio
    // buttons exclude one another. Without a group for each set, choosing "2 Column" would clear
    // "All Accounts".
    auto* scopeGroup = new QButtonGroup(this);
    for (QRadioButton* b : {AllOpt, SelectOpt, RangeOpt})
        scopeGroup->addButton(b);
    Acc = new QComboBox(this);
    Acc->setObjectName(QStringLiteral("Acc"));
    Acc->setMinimumWidth(280);
    SubTypeOpt = new QCheckBox(QStringLiteral("Sub Type"), this);
    SubTypeOpt->setObjectName(QStringLiteral("SubTypeOpt"));
    SubList = new QComboBox(this);
    SubList->setObjectName(QStringLiteral("SubList"));
    ui::makePickList(SubList);
    CodeFrom = new QLineEdit(this);
    CodeFrom->setObjectName(QStringLiteral("CodeFrom"));
    CodeFrom->setMaxLength(8);
    AccFrom = new QLineEdit(this);
    AccFrom->setObjectName(QStringLiteral("AccFrom"));
    // The name boxes cannot be typed in or focused. CriteriaCheck looks at them rather than at the
    // codes, so a code alone does not pass as a chosen account.
    AccFrom->setReadOnly(true);
    AccFrom->setFocusPolicy(Qt::NoFocus);
    CodeTo = new QLineEdit(this);
    CodeTo->setObjectName(QStringLiteral("CodeTo"));
    CodeTo->setMaxLength(8);
    AccTo = new QLineEdit(this);
    AccTo->setObjectName(QStringLiteral("AccTo"));
    AccTo->setReadOnly(true);
    AccTo->setFocusPolicy(Qt::NoFocus);
    scope->addWidget(AllOpt, 0, 0);
    scope->addWidget(SelectOpt, 1, 0);
    scope->addWidget(Acc, 1, 1);
    scope->addWidget(SubTypeOpt, 2, 0);
    scope->addWidget(SubList, 2, 1);
    scope->addWidget(RangeOpt, 3, 0);
    auto* range = new QGridLayout;
    range->addWidget(new QLabel(QStringLiteral("From"), this), 0, 0);
    range->addWidget(CodeFrom, 0, 1);
    range->addWidget(AccFrom, 0, 2);
    range->addWidget(new QLabel(QStringLiteral("To"), this), 1, 0);
    range->addWidget(CodeTo, 1, 1);
    range->addWidget(AccTo, 1, 2);
    scope->addLayout(range, 3, 1);
    criteriaRow->addLayout(scope, 1);

    auto* right = new QGridLayout;
    for (int i = 0; i < 2; ++i) {
        BalDt[size_t(i)] = new ui::DateBox(QStringLiteral("BalDt%1").arg(i), this);
    }
    right->addWidget(new QLabel(QStringLiteral("For Period From"), this), 0, 0);
    right->addWidget(BalDt[0], 0, 1);
    right->addWidget(new QLabel(QStringLiteral("To"), this), 0, 2);
    right->addWidget(BalDt[1], 0, 3);
    TrialOpt[0] = new QRadioButton(QStringLiteral("6 Column"), this);
    TrialOpt[0]->setObjectName(QStringLiteral("TrialOpt0"));
    TrialOpt[1] = new QRadioButton(QStringLiteral("2 Column"), this);
    TrialOpt[1]->setObjectName(QStringLiteral("TrialOpt1"));
    auto* columnsGroup = new QButtonGroup(this);
    columnsGroup->addButton(TrialOpt[0]);
    columnsGroup->addButton(TrialOpt[1]);
    right->addWidget(TrialOpt[0], 1, 1);
    right->addWidget(TrialOpt[1], 1, 3);
    ViewBttn = ui::formButton(QStringLiteral("Display"), QStringLiteral("ViewBttn"), this);
    ViewBttn->setToolTip(QStringLiteral("View Balances"));
    PrintBttn = ui::formButton(QStringLiteral("Print"), QStringLiteral("PrintBttn"), this);
    PrintBttn->setToolTip(QStringLiteral("Print Balances"));
    ExcelBttn = ui::formButton(QStringLiteral("Excel"), QStringLiteral("ExcelBttn"), this);
    ExcelBttn->setToolTip(QStringLiteral("Export to Excel"));
    // Gathers the three buttons so that buttonsEnabled turns them off and on together during a
    // run.
    m_working = ui::WorkingButtons{ViewBttn, PrintBttn, ExcelBttn};
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ViewBttn);
    buttons->addWidget(PrintBttn);
    buttons->addWidget(ExcelBttn);
    right->addLayout(buttons, 2, 0, 1, 4);
    criteriaRow->addLayout(right);
    box->addLayout(criteriaRow);

    m_grid6 = new ReportGrid(m_six, sixColumns(), this);
    DetailGrid = m_grid6->view();
    DetailGrid->setObjectName(QStringLiteral("DetailGrid"));
    LedgerTotals = m_grid6->totalsRow();
    LedgerTotals->setObjectName(QStringLiteral("LedgerTotals"));
    // The number is the index of the column in sixColumns that the total stands under: 2 is the
    // opening balance, 4 and 5 the debits and credits, 6 the closing balance.
    OpenBalance = m_grid6->addTotal(QStringLiteral("OpenBalance"), 2);
    TotalDr = m_grid6->addTotal(QStringLiteral("TotalDr"), 4);
    TotalCr = m_grid6->addTotal(QStringLiteral("TotalCr"), 5);
    CloseBalance = m_grid6->addTotal(QStringLiteral("CloseBalance"), 6);
    TtlLbl = totalsCaption(m_grid6, QStringLiteral("TtlLbl"));
    // These add up to 955, as widths2 does below, so the two grids fill the same width when one
    // takes the other's place. Keep the sums equal when changing a width.
    const int widths6[] = {88, 333, 113, 47, 107, 107, 113, 47};
    for (int i = 0; i < 8; ++i)
        DetailGrid->setColumnWidth(i, widths6[i]);
    box->addWidget(m_grid6, 1);

    m_grid2 = new ReportGrid(m_two, twoColumns(), this);
    DetailGrid2 = m_grid2->view();
    DetailGrid2->setObjectName(QStringLiteral("DetailGrid2"));
    LedgerTotals2 = m_grid2->totalsRow();
    LedgerTotals2->setObjectName(QStringLiteral("LedgerTotals2"));
    TDr = m_grid2->addTotal(QStringLiteral("TDr"), 2);
    TCr = m_grid2->addTotal(QStringLiteral("TCr"), 3);
    Label6 = totalsCaption(m_grid2, QStringLiteral("Label6"));
    Label6->setText(QStringLiteral("Totals"));
    const int widths2[] = {88, 601, 133, 133};
    for (int i = 0; i < 4; ++i)
        DetailGrid2->setColumnWidth(i, widths2[i]);
    box->addWidget(m_grid2, 1);

    // Hidden boxes bound to the account code of each grid's records. The double-click handlers
    // below read the code from them, so the drill-down does not depend on where the code column
    // stands in the grid.
    BalCode = new QLineEdit(this);
    BalCode->setObjectName(QStringLiteral("BalCode"));
    BalCode->hide();
    BalCode2 = new QLineEdit(this);
    BalCode2->setObjectName(QStringLiteral("BalCode2"));
    BalCode2->hide();
    m_six.bind(BalCode, QStringLiteral("AccCode"), db::DataControl::Format::Number);
    m_two.bind(BalCode2, QStringLiteral("AccCode"), db::DataControl::Format::Number);
    WaitPic = excelWaitNotice(this);

    // One lookup serves both ends of the range: each entry pairs a code box with the name box
    // beside it.
    m_lookup = new vouchers::SharedListLookup(*this, parent.KLVXconn, parent.AccListRst, QStringLiteral("AccCodeList"),
                                              QStringLiteral("ACodeTxt"),
                                              {{CodeFrom, AccFrom, {}, 6855, {}}, {CodeTo, AccTo, {}, 6855, {}}},
                                              QSize(6855, 3660));

    // clicked comes from the user's press and not from setChecked, so code that changes the scope
    // has to call scopeClicked itself, as Form_Load does.
    connect(AllOpt, &QRadioButton::clicked, this, &AccBalances::scopeClicked);
    connect(SelectOpt, &QRadioButton::clicked, this, &AccBalances::scopeClicked);
    connect(RangeOpt, &QRadioButton::clicked, this, &AccBalances::scopeClicked);
    // toggled also comes when code changes the box, so the list is turned off too when
    // scopeClicked unticks "Sub Type".
    connect(SubTypeOpt, &QCheckBox::toggled, SubList, &QWidget::setEnabled);
    // Runs whenever the text changes, whether picked, typed or set by code, so the sub types
    // offered follow the main type that stands in the box.
    connect(Acc, &QComboBox::currentTextChanged, this,
            [this] { CategoryListCascade(m_parent.KLVXconn, Acc, SubList); });
    // One connection is enough for the pair: they exclude each other, so choosing either one after
    // the first choice toggles this one.
    connect(TrialOpt[0], &QRadioButton::toggled, this, &AccBalances::showColumns);
    connect(ViewBttn, &QPushButton::clicked, this, &AccBalances::ViewBttn_Click);
    connect(PrintBttn, &QPushButton::clicked, this, &AccBalances::PrintBttn_Click);
    connect(ExcelBttn, &QPushButton::clicked, this, &AccBalances::ExcelBttn_Click);
    connect(m_grid6, &ReportGrid::lineActivated, this,
            [this] { LedgerDrillDown(m_parent, BalCode->text(), DrillOrder::EmptyCodeFirst); });
    connect(m_grid2, &ReportGrid::lineActivated, this,
            [this] { LedgerDrillDown(m_parent, BalCode2->text(), DrillOrder::EmptyCodeFirst); });

    ui::tabOrderFromScreen(this);
    setMinimumSize(1010, 560);
    Form_Load();
}

// The grids are children of the window, and QWidget deletes children only after this class's
// members are gone. Deleting them here lets them go while m_six and m_two, which they were built
// on, still exist. Form_Unload comes first because it needs the grids to unbind them.
AccBalances::~AccBalances()
{
    Form_Unload();
    delete m_grid6;
    m_grid6 = nullptr;
    delete m_grid2;
    m_grid2 = nullptr;
}

// Puts the window in its opening state: all accounts, two columns, the year-to-date period, the
// sub type list empty and the buttons on. It ends by asking for the cost refresh that startWork
// later waits on.
void AccBalances::Form_Load()
{
    ReportFormLoad(m_parent, *this,
                   {.lists = {{Acc, mainTypeListQuery(), {}}}, .totalsLabels = {TtlLbl}, .from = BalDt[0],
                    .to = BalDt[1], .rule = PeriodRule::YearToDate});
    ui::fillPickList(SubList, {});
    AllOpt->setChecked(true);
    TrialOpt[1]->setChecked(true);
    // Called by hand, since setChecked above sends no clicked signal; without it the range and
    // type boxes would stay enabled under "All Accounts".
    scopeClicked();
    // On the first load the six-column button goes from unchecked to unchecked and sends no
    // toggled signal, so without this call both grids would show at once.
    showColumns();
    ViewMode = true;
    ExcelMode = false;
    buttonsEnabled(true);
    // The posting values the stock at the costs this refresh leaves.
    m_parent.needCostRefresh(this);
}

// Runs on closing and again from the destructor, so it must bear being called twice. The timer is
// stopped first: a tick left waiting would otherwise fill and bind the grids again after they were
// let go.
void AccBalances::Form_Unload()
{
    Timer1.disarm();
    if (m_grid6)
        m_grid6->unbind();
    if (m_grid2)
        m_grid2->unbind();
}

void AccBalances::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}

// Opens the inputs of the chosen scope and closes the others. With "Range" chosen the four code
// and name boxes are on and the type boxes off; with "All Accounts" both sets are off.
void AccBalances::scopeClicked()
{
    const bool main = SelectOpt->isChecked();
    const bool range = RangeOpt->isChecked();
    Acc->setEnabled(main);
    // A type left over from an earlier choice is cleared, so the window does not show a
    // restriction that criteria() no longer applies. The range boxes keep their contents and are
    // just turned off.
    if (!main) {
        Acc->setEditText(QString());
        SubTypeOpt->setChecked(false);
        SubList->setEditText(QString());
    }
    SubTypeOpt->setEnabled(main);
    // The list needs both the main type scope and the tick. Returning to the scope finds the tick
    // cleared above, so the list stays off until "Sub Type" is ticked again.
    SubList->setEnabled(main && SubTypeOpt->isChecked());
    for (QLineEdit* e : {CodeFrom, AccFrom, CodeTo, AccTo})
        e->setEnabled(range);
}

// Changes what is seen and reads nothing: a tick has filled both grids, so switching columns after
// a display needs no new query. It also decides what the next print or export writes, since both
// look at the same button.
void AccBalances::showColumns()
{
    const bool six = TrialOpt[0]->isChecked();
    m_grid6->setVisible(six);
    m_grid2->setVisible(!six);
}

// Turns the chosen scope into the values the queries take. For "All Accounts" nothing is set and
// the defaults of TrialCriteria stand. It does no checking of its own; the buttons call
// CriteriaCheck before the work starts.
TrialCriteria AccBalances::criteria() const
{
    TrialCriteria c;
    if (SelectOpt->isChecked()) {
        // The sub type replaces the main type rather than adding to it: with the tick on, only
        // level2Id is filled and typeId keeps its default.
        if (SubTypeOpt->isChecked()) {
            c.scope = TrialScope::SubType;
            // With nothing picked in the list the id becomes 0; CriteriaCheck stops a button press
            // before that.
            c.level2Id = ui::pickListValue(SubList).value_or(0);
        } else {
            c.scope = TrialScope::MainType;
            c.typeId = ui::pickListValue(Acc).value_or(0);
        }
    } else if (RangeOpt->isChecked()) {
        c.scope = TrialScope::Range;
        // Blank or non-numeric text becomes 0, as toLongLong gives on failure. The boxes take at
        // most 8 characters, so a code such as 10010001 is far within the type's range.
        c.codeFrom = CodeFrom->text().trimmed().toLongLong();
        c.codeTo = CodeTo->text().trimmed().toLongLong();
    }
    return c;
}

// Adds rules just for the scope in use, so "All Accounts" passes with none. The sub type and main
// type rules exclude each other through the tick. `printing` changes the wording of the type
// messages alone; Excel passes false and so speaks of viewing.
bool AccBalances::CriteriaCheck(bool printing)
{
    const QString verb = printing ? QStringLiteral("print") : QStringLiteral("view");
    ReportCriteria check;
    if (SelectOpt->isChecked() && SubTypeOpt->isChecked())
        check.add({.valid = pickListChosen(SubList),
                   .message = QStringLiteral("Select sub account type to %1 balances.").arg(verb),
                   .title = QStringLiteral("Select Sub Account Type"), .focus = SubList});
    if (SelectOpt->isChecked() && !SubTypeOpt->isChecked())
        check.add({.valid = pickListChosen(Acc),
                   .message = QStringLiteral("Select main account type to %1 balances.").arg(verb),
                   .title = QStringLiteral("Select Main Account Type"), .focus = Acc});
    if (RangeOpt->isChecked()) {
        // The test is on the name but the focus goes to the code box, because the name box accepts
        // no focus.
        check.add({.valid = nameFilled(AccFrom), .message = QStringLiteral("Select account code to start from."),
                   .title = QStringLiteral("Select Account Code"), .focus = CodeFrom});
        check.add({.valid = nameFilled(AccTo), .message = QStringLiteral("Select account code to end at."),
                   .title = QStringLiteral("Select Account Code"), .focus = CodeTo});
    }
    return check.check();
}

void AccBalances::buttonsEnabled(bool on)
{
    m_working.setEnabled(on);
}

// The common second half of the three buttons. On success it returns with the buttons off, and
// Timer1_Timer turns them on again; on a failed posting no tick will come, so the catch block has
// to do it.
void AccBalances::startWork()
{
    // The posting values the stock at the costs the opening's refresh stores: a press before it
    // has run runs it first.
    if (!m_parent.CostTimer.settle())
        return;
    // Turned off before the posting, so that a second press cannot start another run while this
    // one waits for its tick.
    buttonsEnabled(false);
    m_lookup->lookup().hideList();
    try {
        // The stock is posted as at the to-date and before the grids are read, since the balances
        // read in the tick are to include it.
        years::postClosingStock(m_parent.KLVXconn, m_parent.FYID, BalDt[1]->date(), m_parent.InvMove);
    } catch (const std::exception& e) {
        // Nothing was posted and no grid is filled; the buttons come back.
        ExcelMode = false;
        ui::messageBox(db::failureText(QStringLiteral("The closing stock could not be posted."), e), Caption,
                       ui::Icon::Critical);
        buttonsEnabled(true);
        return;
    }
    Timer1.arm();
}

void AccBalances::ViewBttn_Click()
{
    if (!CriteriaCheck(false))
        return;
    ViewMode = true;
    startWork();
}

// ViewMode set to false is what makes the tick print once the grids are filled.
void AccBalances::PrintBttn_Click()
{
    if (!CriteriaCheck(true))
        return;
    ViewMode = false;
    startWork();
}

// ViewMode is set to true as well, so a print asked for earlier is not repeated beside the export.
void AccBalances::ExcelBttn_Click()
{
    if (!CriteriaCheck(false))
        return;
    ViewMode = true;
    ExcelMode = true;
    startWork();
}

// Reads the balances and shows them. The order matters: unbind, replace both record sets, total
// them, bind, turn the buttons on, and only then export or print, which use what was just filled.
void AccBalances::Timer1_Timer()
{
    const BalanceRequest request = trialBalanceRequest(m_parent.FYID, BalDt[0]->date(), BalDt[1]->date(), criteria());
    db::Connection& conn = m_parent.KLVXconn;
    // Both grids from one read: the six columns' closing sums are the two columns' balances.
    m_grid6->unbind();
    m_grid2->unbind();
    // A failed read and a read with no accounts both leave empty grids; this flag tells them
    // apart, so an empty trial balance can still be exported or printed.
    bool ran = true;
    try {
        TrialBalanceRows rows = readTrialBalances(conn, request);
        const ReportQuery six = sixColumnBalances(request);
        const ReportQuery two = twoColumnBalances(request);
        m_six.setRecordset(db::Recordset::fromRows(conn, six.sql, six.params, std::move(rows.six)));
        m_two.setRecordset(db::Recordset::fromRows(conn, two.sql, two.params, std::move(rows.two)));
    } catch (const std::exception& e) {
        // Both sets are emptied even if the first had already been filled, so the two grids cannot
        // show different requests. The totals below are then taken over the empty sets.
        m_six.setRecordset(db::Recordset());
        m_two.setRecordset(db::Recordset());
        ran = false;
        ui::messageBox(db::failureText(QStringLiteral("The report could not be read."), e), Caption, ui::Icon::Critical);
    }
    // The sums come back in the order of the names: 0 debits, 1 credits, 2 ODiff, 3 CDiff. The
    // signed differences are added rather than the balances shown, whose side stands in a separate
    // column: 500 debit and 200 credit must give 300, not 700.
    const auto sums = ReportTotals(DetailRst(), {QStringLiteral("Debits"), QStringLiteral("Credits"),
                                                 QStringLiteral("ODiff"), QStringLiteral("CDiff")});
    TotalDr->setText(text::formatNumber(sums[0], TotalAmount));
    TotalCr->setText(text::formatNumber(sums[1], TotalAmount));
    // Kept as money beside the formatted boxes, because the workbook needs the amount and its side
    // as separate cells.
    m_openingSum = sums[2];
    m_closingSum = sums[3];
    OpenBalance->setText(balanceTotalText(m_openingSum));
    CloseBalance->setText(balanceTotalText(m_closingSum));
    const auto twoSums = ReportTotals(DetailRst2(), {QStringLiteral("Debits"), QStringLiteral("Credits")});
    TDr->setText(text::formatNumber(twoSums[0], TotalAmount));
    TCr->setText(text::formatNumber(twoSums[1], TotalAmount));
    m_grid6->bind();
    m_grid2->bind();
    buttonsEnabled(true);
    if (ExcelMode) {
        // Only what was read is written; a failed read exports nothing.
        if (ran)
            ExcelReportExport();
        // Cleared whether or not the workbook was written, so the next press of Display does not
        // export as well.
        ExcelMode = false;
    }
    // Print follows the refreshed grids, so the six-column layouts copy this request's totals.
    if (!ViewMode && ran)
        printBalances();
}

// Prints the chosen column form from a fresh query built on the same criteria and dates, not from
// the grid's records.
void AccBalances::printBalances()
{
    const bool six = TrialOpt[0]->isChecked();
    // A range of codes prints as a plain list; the other scopes print grouped. The same flag picks
    // the data source, the layout and the captions below, which have to agree with one another.
    const bool grouped = !RangeOpt->isChecked();
    const TrialCriteria c = criteria();
    const QDate from = BalDt[0]->date();
    const QDate to = BalDt[1]->date();
    const int fyid = m_parent.FYID;
    db::Connection& conn = m_parent.KLVXconn;
    report::printReport(
        PrintBalances,
        [&]() -> std::shared_ptr<const report::DataSource> {
            // The grouped layouts take nested records from a shape; the plain list below takes the
            // same flat queries the grids are described by.
            if (grouped)
                return report::ShapeSource::of(db::Shape::open(conn, trialBalanceShape(fyid, from, to, c, six)));
            const BalanceRequest r = trialBalanceRequest(fyid, from, to, c);
            const ReportQuery q = six ? sixColumnBalances(r) : twoColumnBalances(r);
            return std::make_shared<report::RecordsetSource>(db::Recordset::open(conn, q.sql, q.params));
        },
        trialBalanceLayout(six, grouped),
        trialBalanceCaptions(six, grouped, AllOpt->isChecked(), m_parent.BizName, m_parent.UName,
                             m_parent.CurrencySymbol, from, to, OpenBalance->text(), CloseBalance->text()),
        report::Release::CloseMember, this);
}

// Describes the workbook for the column form in view and hands it to the shared export. The
// columns name fields of the matching record set, and the totals line up with the columns by
// position, an empty string holding the place of a column without one.
void AccBalances::ExcelReportExport()
{
    const bool six = TrialOpt[0]->isChecked();
    ExportSpec spec;
    spec.title = QStringLiteral("Trial Balance");
    using sheet::Kind;
    if (six) {
        spec.period = QStringLiteral("From ") + longDate(BalDt[0]->date()) + QStringLiteral(" To ") + longDate(BalDt[1]->date());
        spec.columns = {
            codeColumn(QStringLiteral("Acc Code"), 10, QStringLiteral("AccCode")),
            {{QStringLiteral("Account Name"), Kind::Text, 40}, QStringLiteral("AccName")},
            {{QStringLiteral("Opening Balance"), Kind::Money, 12}, QStringLiteral("OBalance")},
            {{QStringLiteral("Status"), Kind::Text, 8}, QStringLiteral("OStatus")},
            {{QStringLiteral("Debit"), Kind::Money, 12}, QStringLiteral("Debits")},
            {{QStringLiteral("Credit"), Kind::Money, 12}, QStringLiteral("Credits")},
            {{QStringLiteral("Closing Balance"), Kind::Money, 12}, QStringLiteral("CBalance")},
            {{QStringLiteral("Status"), Kind::Text, 8}, QStringLiteral("CStatus")},
        };
        // Each balance's total as its rows stand: the amount in its column, the side under Status.
        spec.totals = {QString(), QString(), m_openingSum.abs(), balanceSide(m_openingSum), TotalDr->text(),
                       TotalCr->text(), m_closingSum.abs(), balanceSide(m_closingSum)};
    } else {
        // The two columns hold closing balances at a single day, so just the to-date is named,
        // where the six columns name the whole period.
        spec.period = QStringLiteral("As On ") + longDate(BalDt[1]->date());
        spec.columns = {
            codeColumn(QStringLiteral("Acc Code"), 10, QStringLiteral("AccCode")),
            {{QStringLiteral("Account Name"), Kind::Text, 40}, QStringLiteral("AccName")},
            {{QStringLiteral("Debit"), Kind::Money, 12}, QStringLiteral("Debits")},
            {{QStringLiteral("Credit"), Kind::Money, 12}, QStringLiteral("Credits")},
        };
        spec.totals = {QString(), QString(), TDr->text(), TCr->text()};
    }
    // The namespace is needed because this member hides the shared function of the same name. The
    // criteria check is left empty and the query step just answers true: both were done before the
    // tick that leads here.
    reports::ExcelReportExport({}, [] { return true; }, [&] { return spec; }, six ? DetailRst() : DetailRst2(),
                               WaitPic, exportPath);
}

} // namespace reports

/*
 * Shows the opening balance, debits, credits and closing balance of customer, vendor or cash and
 * bank accounts over a period, and prints them. The constructor builds only the criteria that its
 * kind needs, loads the lists and dates, and runs the query once. Display and Print share the same
 * criteria check and the same query: request() turns the boxes into a condition with parameters,
 * and ReportGridQuery() fills m_rows and the four totals. The grid, the printout and the hidden
 * account code all draw on m_rows, so that recordset must outlast its users.
 */
#include "reports/accounts/BalanceLists.h"

#include "accounts/RegionListCascade.h"
#include "platform/db/Value.h"
#include "platform/report/DbSources.h"
#include "platform/text/Format.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/PickList.h"
#include "platform/ui/TabOrder.h"
#include "reports/accounts/BalanceListLayout.h"
#include "reports/common/GridCells.h"
#include "reports/common/ReportCriteria.h"
#include "reports/common/ReportForm.h"
#include "shell/Parent.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace reports {

namespace {

// Two sections: the first for ordinary amounts, the second putting negative ones in parentheses.
// It serves the debit and credit totals; the opening and closing totals are worded by
// balanceTotalText.
const QString TotalAmount = QStringLiteral("0.00; (0.00)");

// The order is relied on elsewhere: the constructor attaches totals to columns 2, 4, 5 and 6 and
// sets eight widths by position. A column inserted or moved here means changing those numbers too.
std::vector<ui::RecordsetColumn> gridColumns()
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    return {
        {QStringLiteral("  Account Code"), QStringLiteral("AccCode"), {}},
        {QStringLiteral("Account Name"), QStringLiteral("AccName"), {}},
        {QStringLiteral("   Opening Balance"), QStringLiteral("OBalance"), gridAmountCell, right},
        {QStringLiteral(" Status"), QStringLiteral("OStatus"), {}},
        {QStringLiteral("           Debit"), QStringLiteral("Debits"), gridAmountCell, right},
        {QStringLiteral("          Credit"), QStringLiteral("Credits"), gridAmountCell, right},
        {QStringLiteral("   Closing Balance"), QStringLiteral("CBalance"), gridAmountCell, right},
        {QStringLiteral(" Status"), QStringLiteral("CStatus"), {}},
    };
}

struct KindText {
    const char* window;
    const char* caption;
    const char* heading;
};

// There is no default label, so a compiler can warn when a new kind has no case. Cash and bank
// leaves the switch and takes the final return, which also gives the function a value on every
// path.
KindText kindText(BalanceListKind kind)
{
    switch (kind) {
    case BalanceListKind::Customers:
        return {CustomerBalancesWindow, "Customer Balances", "Customers' Balances"};
    case BalanceListKind::Vendors:
        return {VendorBalancesWindow, "Vendor Balances", "Vendors' Balances"};
    case BalanceListKind::CashAndBank:
        break;
    }
    return {CashBalancesWindow, "Cash & Bank Balances -- Liquidity Report", "Cash & Banks' Balances"};
}

} // namespace

// The order of the steps matters: the criteria and the grid must exist before ReportFormLoad and
// the first query use them, and the tab order is worked out once the controls are placed.
BalanceList::BalanceList(shell::Parent& parent, BalanceListKind kind, QWidget* owner)
    : QWidget(owner), m_parent(parent), m_kind(kind), m_criteria(std::make_unique<ReportCriteria>())
{
    const KindText names = kindText(kind);
    // The object name is the same constant under which the window is registered.
    setObjectName(QString::fromLatin1(names.window));
    setWindowTitle(QString::fromLatin1(names.caption));

    auto* box = new QVBoxLayout(this);
    box->addWidget(reportHeading(QString::fromLatin1(names.heading), this));

    auto* top = new QHBoxLayout;
    auto* criteria = new QGridLayout;
    top->addLayout(criteria, 1);
    auto* period = new QGridLayout;
    for (int i = 0; i < 2; ++i) {
        BalDt[size_t(i)] = new ui::DateBox(QStringLiteral("BalDt%1").arg(i), this);
    }
    period->addWidget(new QLabel(QStringLiteral("For Period From"), this), 0, 0);
    period->addWidget(BalDt[0], 0, 1);
    period->addWidget(new QLabel(QStringLiteral("To"), this), 0, 2);
    period->addWidget(BalDt[1], 0, 3);
    ViewBttn = ui::formButton(QStringLiteral("Display"), QStringLiteral("ViewBttn"), this);
    ViewBttn->setToolTip(QStringLiteral("View Balances"));
    PrintBttn = ui::formButton(QStringLiteral("Print"), QStringLiteral("PrintBttn"), this);
    PrintBttn->setToolTip(QStringLiteral("Print Balances"));
    period->addWidget(ViewBttn, 1, 1);
    period->addWidget(PrintBttn, 1, 3);
    top->addLayout(period);
    box->addLayout(top);

    // Each criterion takes two grid columns, one for the box and one for its list: col 1 puts the
    // box in column 2 and the list in column 3.
    const auto place = [criteria](QCheckBox* check, QComboBox* list, int row, int col) {
        criteria->addWidget(check, row, col * 2);
        criteria->addWidget(list, row, col * 2 + 1);
    };
    std::vector<CriteriaList> lists;
    if (kind == BalanceListKind::Customers) {
        // The index is the criterion's identity in SelectionOpt, m_criteria, m_checkOrder and
        // request(), so it must agree in all four. The clause is empty because request() writes
        // the condition for index 0 itself.
        addCriterion(0, QStringLiteral("Customer Type"), SubList, QStringLiteral("Select a valid customer type to view report"),
                     QStringLiteral("Invalid Customer Type"), {});
        addCriterion(1, QStringLiteral("Employee"), EmployeeList, QStringLiteral("Select a valid employee to print report"),
                     QStringLiteral("Invalid Employee"), QStringLiteral(" AND a.EmpID = ?"));
        addCriterion(4, QStringLiteral("Business Sector"), SectorList, QStringLiteral("Select a valid sector to view report"),
                     QStringLiteral("Invalid Sector"), QStringLiteral(" AND a.SectorID = ?"));
        // The value here is the department's text and not an id, hence the final true; the
        // comparison ignores case. The column belongs to alias e, while the other clauses use a.
        addCriterion(5, QStringLiteral("Department"), EmpDeptt, QStringLiteral("Select a valid department to view report"),
                     QStringLiteral("Invalid Department"), QStringLiteral(" AND e.Department = ? COLLATE NOCASE"), true);
        addCriterion(6, QStringLiteral("Main Region"), RegionList1, QStringLiteral("Select a valid region to view report"),
                     QStringLiteral("Invalid Region"), QStringLiteral(" AND a.Region1ID = ?"));
        addCriterion(7, QStringLiteral("Sub Region"), RegionList2, QStringLiteral("Select a valid region to view report"),
                     QStringLiteral("Invalid Region"), QStringLiteral(" AND a.Region2ID = ?"));
        place(SelectionOpt[0], SubList, 0, 0);
        place(SelectionOpt[1], EmployeeList, 0, 1);
        place(SelectionOpt[6], RegionList1, 1, 0);
        place(SelectionOpt[7], RegionList2, 1, 1);
        place(SelectionOpt[4], SectorList, 2, 0);
        place(SelectionOpt[5], EmpDeptt, 2, 1);
        // RegionList2 is left out because its entries depend on the main region chosen. TypeID 120
        // is the same number that request() uses as Level1ID for all customers.
        lists = {
            {SubList, QStringLiteral("SELECT Level2ID, L2AccName FROM AccLevel2 WHERE TypeID = 120 ORDER BY L2AccName")},
            {RegionList1, QStringLiteral("SELECT Region1ID, Region1Name FROM Regions1 ORDER BY Region1Name")},
            {SectorList, QStringLiteral("SELECT SectorID, SectorName FROM bizsectors ORDER BY SectorName")},
            {EmpDeptt, QStringLiteral("SELECT Department FROM Employees GROUP BY Department "
                                      "HAVING Department IS NOT NULL AND Department <> '' ORDER BY Department")},
            {EmployeeList, QStringLiteral("SELECT EmpID, EmpName FROM Employees ORDER BY EmpName")},
        };
        // The sub region goes with its main region only.
        m_criteria->addDependent(6, SelectionOpt[7]);
        // Set by hand for the start, when no box has been toggled yet.
        SelectionOpt[7]->setEnabled(false);
        connect(RegionList1, &QComboBox::currentTextChanged, this,
                [this] { accounts::regionListCascade(m_parent.KLVXconn, RegionList1, RegionList2); });
        // Check order, which decides whose message comes first when several choices are invalid.
        // It is not the index order: the employee, index 1, is checked last.
        m_checkOrder = {0, 6, 7, 4, 5, 1};
    } else if (kind == BalanceListKind::Vendors) {
        addCriterion(0, QStringLiteral("Vendor Type"), SubList, QStringLiteral("Select a valid vendor type to view report"),
                     QStringLiteral("Invalid Vendor Type"), {});
        place(SelectionOpt[0], SubList, 0, 0);
        lists = {{SubList, QStringLiteral("SELECT Level2ID, L2AccName FROM AccLevel2 WHERE TypeID = 210 ORDER BY L2AccName")}};
        m_checkOrder = {0};
    }
    // Called once the criteria and the dependent box are in place. Cash and bank has added none
    // and keeps an empty check order.
    m_criteria->connectToggles();

    m_grid = new ReportGrid(m_rows, gridColumns(), this);
    DetailGrid = m_grid->view();
    DetailGrid->setObjectName(QStringLiteral("DetailGrid"));
    OpenBalance = m_grid->addTotal(QStringLiteral("OpenBalance"), 2);
    TotalDr = m_grid->addTotal(QStringLiteral("TotalDr"), 4);
    TotalCr = m_grid->addTotal(QStringLiteral("TotalCr"), 5);
    CloseBalance = m_grid->addTotal(QStringLiteral("CloseBalance"), 6);
    TtlLbl = new QLabel(m_grid->totalsRow());
    TtlLbl->setObjectName(QStringLiteral("TtlLbl"));
    TtlLbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_grid->keepTotalsLabel(TtlLbl, 160, 155);
    const int widths[] = {88, 300, 113, 50, 107, 107, 113, 50};
    for (int i = 0; i < 8; ++i)
        DetailGrid->setColumnWidth(i, widths[i]);
    box->addWidget(m_grid, 1);
    // Never shown: it follows the account code of the current row, and the double-click reads the
    // account from it.
    BalCode = new QLineEdit(this);
    BalCode->setObjectName(QStringLiteral("BalCode"));
    BalCode->hide();
    m_rows.bind(BalCode, QStringLiteral("AccCode"), db::DataControl::Format::Number);

    connect(ViewBttn, &QPushButton::clicked, this, &BalanceList::ViewBttn_Click);
    connect(PrintBttn, &QPushButton::clicked, this, &BalanceList::PrintBttn_Click);
    connect(m_grid, &ReportGrid::lineActivated, this, &BalanceList::DetailGrid_DblClick);

    ui::tabOrderFromScreen(this);
    setMinimumSize(1010, 520);

    // Fills the lists collected above and sets both dates by the year-to-date rule, so the first
    // query has a period to read.
    ReportFormLoad(parent, *this, {.lists = lists, .totalsLabels = {TtlLbl}, .from = BalDt[0], .to = BalDt[1],
                                   .rule = PeriodRule::YearToDate});
    // Only the customer list has this box. It starts empty, whatever the filling of the main
    // region list may have set off through the cascade.
    if (RegionList2)
        ui::fillPickList(RegionList2, {});
    // The first run goes straight to the query without the criteria check, and its result is not
    // used: the window opens even when the query fails.
    ReportGridQuery();
}

// The grid reads m_rows, a member, which is destroyed before the QWidget base deletes its child
// widgets. Left to Qt, the grid would outlive its data, so it is unbound and deleted here first;
// deleting a child also takes it off its parent's list, so it is not deleted twice.
BalanceList::~BalanceList()
{
    if (m_grid)
        m_grid->unbind();
    delete m_grid;
    m_grid = nullptr;
}

// Lets go of the rows and closes the print data when the window closes. The destructor unbinds
// again, so unbind() must bear a second call.
void BalanceList::closeEvent(QCloseEvent* event)
{
    m_grid->unbind();
    BalancesPrint.close();
    event->accept();
}

// `list` is a reference to the member pointer, so the call itself sets SubList, EmployeeList and
// the like. Lists of criteria that a kind does not add are never assigned.
void BalanceList::addCriterion(int index, const QString& caption, QComboBox*& list, const QString& message,
                               const QString& title, const QString& clause, bool textValued)
{
    const ListCriterionBoxes made =
        addPickListCriterion(*m_criteria, this, {index, caption, {}, message, {}, title, clause, textValued});
    SelectionOpt[size_t(index)] = made.box;
    list = made.list;
}

// The question marks and the parameters must stay in step, so the first condition and its value
// are set before clauses() adds the others. For customers with type 37 and department Sales
// ticked, the text is " AND a.Level2ID = ? AND e.Department = ? COLLATE NOCASE" with 37 and Sales.
BalanceRequest BalanceList::request() const
{
    BalanceRequest r{m_parent.FYID, BalDt[0]->date(), BalDt[1]->date(), {}, {}};
    // Both account groups are written into the text, so there are no parameters, and the return
    // skips the criteria.
    if (m_kind == BalanceListKind::CashAndBank) {
        r.where = QStringLiteral(" AND (a.Level1ID = 100 OR a.Level1ID = 110)");
        return r;
    }
    // A ticked type replaces the Level1ID condition instead of adding to it. The list offers only
    // types of this window's own kind, so the result stays within customers or vendors. Without a
    // value in the list, 0 is bound.
    if (m_criteria->isTicked(0)) {
        r.where = QStringLiteral(" AND a.Level2ID = ?");
        r.params = {QVariant::fromValue<qlonglong>(ui::pickListValue(SubList).value_or(0))};
    } else {
        r.where = QStringLiteral(" AND a.Level1ID = ?");
        r.params = {m_kind == BalanceListKind::Customers ? 120 : 210};
    }
    r.where += m_criteria->clauses(r.params, {5, 1, 4, 6, 7});
    return r;
}

// Both buttons are disabled while the query runs, so neither can start a second run. The qualified
// name below is needed because this method hides the shared function of the same name.
bool BalanceList::ReportGridQuery()
{
    ui::WorkingButtons working{ViewBttn, PrintBttn};
    working.setEnabled(false);
    const bool ran = reports::ReportGridQuery(m_parent, m_rows, *m_grid, sixColumnBalances(request()),
                                              {QStringLiteral("Debits"), QStringLiteral("Credits")}, {TotalDr, TotalCr},
                                              TotalAmount, windowTitle());
    // Opening and closing totals are summed from ODiff and CDiff, not from the balances in the
    // grid, whose side stands in a separate status column. Differences of 500 and -200 total 300,
    // where the bare amounts would give 700. The sums come back in the order of the names, and are
    // set after a failed run too.
    const auto sums = ReportTotals(Balances(), {QStringLiteral("ODiff"), QStringLiteral("CDiff")});
    OpenBalance->setText(balanceTotalText(sums[0]));
    CloseBalance->setText(balanceTotalText(sums[1]));
    working.setEnabled(true);
    return ran;
}

void BalanceList::ViewBttn_Click()
{
    ReportViewBttn([this] { return m_criteria->check(m_checkOrder); }, [this] { return ReportGridQuery(); });
}

// Uses the same check and query as Display, with showLayout as the further step, so the printout
// is made from rows fetched for the current choices.
void BalanceList::PrintBttn_Click()
{
    ReportPrintBttn([this] { return m_criteria->check(m_checkOrder); }, [this] { return ReportGridQuery(); },
                    [this] { showLayout(); });
}

// The source is made over the live recordset when the lambda is called, not from a copy. The
// captions take the dates and total texts as they stand in the window at that moment.
void BalanceList::showLayout()
{
    report::printReport(
        BalancesPrint, [this] { return std::make_shared<report::RecordsetSource>(Balances()); },
        balanceListLayout(m_kind),
        balanceListCaptions(m_parent.BizName, m_parent.UName, m_parent.CurrencySymbol, BalDt[0]->date(),
                            BalDt[1]->date(), OpenBalance->text(), CloseBalance->text()),
        report::Release::KeepMember, this);
}

// Only the account code is handed over; the period and criteria chosen here do not go with it.
void BalanceList::DetailGrid_DblClick()
{
    LedgerDrillDown(m_parent, BalCode->text(), DrillOrder::RightFirst);
}

} // namespace reports

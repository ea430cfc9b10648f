/*
 * Shows and prints the aging of open invoices for customers or vendors, one class serving both
 * sides through m_side. The constructor builds the controls, grid, look-up and two criteria
 * tables, then Form_Load() sets the defaults and runs the first query. Display and Print both
 * check their criteria and run ReportGridQuery(), which fills the grid and the total boxes; Print
 * then borrows the grid's rows and reads the bucket totals back from the boxes. Changing the days
 * gap swaps columns already loaded and needs no new query.
 */
#include "reports/receivables/AgingForm.h"

#include "platform/db/Value.h"
#include "platform/report/DbSources.h"
#include "platform/text/Clock.h"
#include "platform/text/Format.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/PickList.h"
#include "platform/ui/Service.h"
#include "platform/ui/TabOrder.h"
#include "reports/common/ReportForm.h"
#include "reports/receivables/ReceivableGrid.h"
#include "shell/Parent.h"
#include "vouchers/common/LookupList.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace reports {

namespace {

// Keys that tie a criterion added in addCriteria() to the isTicked() tests in ReportGridQuery().
enum { PartyCriterion = 0, EmployeeCriterion = 1 };
// Positions in gridColumns(): columns 0 to 6 describe the invoice, 7 to 10 are the ten-day
// buckets, 11 to 14 the thirty-day ones and 15 the balance. A column added or moved there changes
// these numbers, the widths and the total boxes.
constexpr int FirstBucketColumn = 7;
constexpr int BalanceColumn = 15;

// Both sides have the same number of columns in the same order, so the positions above hold for
// either; the captions and the invoice number's field differ.
std::vector<ui::RecordsetColumn> gridColumns(Side side)
{
    const bool receivable = side == Side::Receivable;
    std::vector<ui::RecordsetColumn> c{
        {QStringLiteral("Account Code"), QStringLiteral("PartyCode"), {}},
        {receivable ? QStringLiteral("Customer") : QStringLiteral(" Vendor"), QStringLiteral("AccName"), {}},
        {QStringLiteral("Invoice No."), receivable ? QStringLiteral("DocNo") : QStringLiteral("VendorInvNo"), {}},
        {QStringLiteral(" Invoice Date"), QStringLiteral("TranDate"), gridDateCell},
        {QStringLiteral("   Due Date"), QStringLiteral("DueDate"), gridDateCell},
        {QStringLiteral(" Days"), QStringLiteral("DaysPast"), {}},
        {QStringLiteral("Invoice Amount"), QStringLiteral("TrAmounts"), gridAmountCell, RightAligned},
    };
    const QStringList captions{"    0-10 Days", "   11-20 Days", "   21-30 Days", "Above 30 Days",
                               "    0-30 Days", "   31-60 Days", "   61-90 Days", "Above 90 Days"};
    // Captions and fields are paired by index, so agingBucketColumns() must give eight names, the
    // four ten-day buckets first.
    const QStringList fields = agingBucketColumns();
    for (int i = 0; i < 8; ++i)
        c.push_back({captions[i], fields[i], gridAmountCell, RightAligned});
    c.push_back({QStringLiteral("Balance Amount"), QStringLiteral("BalAmt"), gridAmountCell, RightAligned});
    return c;
}

} // namespace

// The order matters: the grid comes before its total boxes, the controls before the criteria that
// watch them, and Form_Load() last, since it sets options, hides columns and queries through all
// of them.
AgingForm::AgingForm(shell::Parent& parent, Side side, QWidget* owner)
    : QWidget(owner), m_parent(parent), m_side(side)
{
    const bool receivable = side == Side::Receivable;
    setObjectName(QString::fromLatin1(receivable ? AgingDebtorsWindow : AgingCreditorsWindow));
    setWindowTitle(agingTitle(side));

    auto* box = new QVBoxLayout(this);
    box->addWidget(ui::headingLabel(agingTitle(side), this, 1.4));

    auto* criteria = new QGridLayout;
    AllOpt = new QRadioButton(receivable ? QStringLiteral("All Customers") : QStringLiteral("All Vendors"), this);
    AllOpt->setObjectName(QStringLiteral("AllOpt"));
    SelectOpt = new QRadioButton(receivable ? QStringLiteral("Select Customer") : QStringLiteral("Select Vendor"), this);
    SelectOpt->setObjectName(QStringLiteral("SelectOpt"));
    ACodeTxt = ui::textBox(QStringLiteral("ACodeTxt"), 8, this);
    ACodeTxt->setFixedWidth(110);
    Acc = ui::textBox(QStringLiteral("Acc"), 100, this);
    Acc->setReadOnly(true);
    Acc->setMinimumWidth(260);
    criteria->addWidget(AllOpt, 0, 0);
    criteria->addWidget(SelectOpt, 1, 0);
    criteria->addWidget(ACodeTxt, 1, 1);
    criteria->addWidget(Acc, 1, 2);
    // The vendor side has no employee criterion; the code further down tests these two pointers
    // before using them.
    if (receivable) {
        EmployeeOpt = new QCheckBox(QStringLiteral("Employee"), this);
        EmployeeOpt->setObjectName(QStringLiteral("SelectionOpt1"));
        EmployeeList = new QComboBox(this);
        EmployeeList->setObjectName(QStringLiteral("EmployeeList"));
        ui::makePickList(EmployeeList);
        EmployeeList->setMinimumWidth(200);
        criteria->addWidget(EmployeeOpt, 2, 0);
        criteria->addWidget(EmployeeList, 2, 1, 1, 2);
    }
    GapOpt[0] = new QRadioButton(QStringLiteral("Days Gap (0-10, 11-20, 21-30 and Above 30 Days)"), this);
    GapOpt[1] = new QRadioButton(QStringLiteral("Days Gap (0-30, 31-60, 61-90 and Above 90 Days)"), this);
    auto* gaps = new QVBoxLayout;
    for (int i = 0; i < 2; ++i) {
        GapOpt[size_t(i)]->setObjectName(QStringLiteral("GapOpt%1").arg(i));
        gaps->addWidget(GapOpt[size_t(i)]);
    }
    // The two option pairs are separate groups.
    auto* parties = new QButtonGroup(this);
    parties->addButton(AllOpt);
    parties->addButton(SelectOpt);
    // The ids 0 and 1 are what idClicked hands to GapOpt_Click() as its index.
    auto* gapGroup = new QButtonGroup(this);
    gapGroup->addButton(GapOpt[0], 0);
    gapGroup->addButton(GapOpt[1], 1);
    criteria->addLayout(gaps, 0, 3, 2, 1);
    ViewBttn = ui::formButton(QStringLiteral("Display"), QStringLiteral("ViewBttn"), this);
    PrintBttn = ui::formButton(QStringLiteral("Print"), QStringLiteral("PrintBttn"), this);
    criteria->addWidget(ViewBttn, 0, 4);
    criteria->addWidget(PrintBttn, 1, 4);
    criteria->setColumnStretch(5, 1);
    box->addLayout(criteria);

    m_grid = new ReportGrid(m_aging, gridColumns(side), this);
    Grid = m_grid->view();
    Grid->setObjectName(QStringLiteral("Grid"));
    LedgerTotals = m_grid->totalsRow();
    LedgerTotals->setObjectName(QStringLiteral("LedgerTotals"));
    // T[0] to T[7] sit under columns 7 to 14, in bucket order, and T[8] under the balance.
    // ReportGridQuery() passes the boxes on in this order.
    for (int i = 0; i < 8; ++i)
        T[size_t(i)] = m_grid->addTotal(QStringLiteral("T%1").arg(i + 1), FirstBucketColumn + i);
    T[8] = m_grid->addTotal(QStringLiteral("T9"), BalanceColumn);
    TtlLbl = new QLabel(LedgerTotals);
    TtlLbl->setObjectName(QStringLiteral("TtlLbl"));
    TtlLbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->addWidget(m_grid, 1);
    // One width for each of the sixteen columns, the hidden buckets included.
    fitColumns(Grid, {80, 170, 75, 80, 80, 45, 95, 90, 90, 90, 90, 90, 90, 90, 90, 100});
    m_grid->keepTotalsLabel(TtlLbl, 170, 160);

    Lookup = new vouchers::OneBoxLookup(*this, m_parent.KLVXconn, m_parent.AccListRst, QStringLiteral("AccCodeList"),
                                        QStringLiteral("AccCodeTxt"), QSize(6480, 2760),
                                        {ACodeTxt, Acc, {partyMainType(side)}, 6480, {}});

    // The tables hold the same rules over the same controls and differ in the verb of their
    // messages. Connecting the toggles of one is therefore enough.
    addCriteria(m_view, false);
    addCriteria(m_print, true);
    // "Select Customer" enables the code and name boxes, "All Customers" disables them (their
    // text stays); the employee box its list.
    m_view.connectToggles();
    connect(gapGroup, &QButtonGroup::idClicked, this, &AgingForm::GapOpt_Click);
    connect(ViewBttn, &QPushButton::clicked, this, &AgingForm::ViewBttn_Click);
    connect(PrintBttn, &QPushButton::clicked, this, &AgingForm::PrintBttn_Click);

    ui::tabOrderFromScreen(this);
    // Room for every control on the smallest screen's client area; wider where the area allows.
    setMinimumSize(980, 480);
    Form_Load();
}

// The body runs before the members are destroyed, and QWidget deletes its children later still.
// Left to that, the grid would outlive the m_aging it reads, so it is deleted here by hand.
AgingForm::~AgingForm()
{
    Form_Unload();
    // The grid reads the aging's data control, which goes before the child widgets do.
    delete m_grid;
    m_grid = nullptr;
}

// Puts the form in its opening state, all parties and the ten-day gap, and shows the aging at once
// without waiting for Display.
void AgingForm::Form_Load()
{
    // Its own load: no period; the employee list on the receivable side only.
    ReportFormLoadSpec spec;
    // On the vendor side the list is null and spec.lists stays empty.
    if (EmployeeList)
        spec.lists = {{EmployeeList, QStringLiteral("SELECT EmpID, EmpName FROM Employees ORDER BY EmpName"), {}}};
    spec.totalsLabels = {TtlLbl};
    spec.size = QSize(1180, 540);
    ReportFormLoad(m_parent, *this, spec);
    AllOpt->setChecked(true);
    if (EmployeeOpt)
        EmployeeOpt->setChecked(false);
    GapOpt[0]->setChecked(true);
    // Checking a button from code emits no idClicked, so the columns are set by hand.
    GapOpt_Click(0);
    ReportGridQuery();
}

// Runs when the window closes and again from the destructor, so each step here has to bear being
// repeated.
void AgingForm::Form_Unload()
{
    if (m_grid)
        m_grid->unbind();
    AgingPrint.close();
}

void AgingForm::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}

// Index 0 shows columns 7 to 10 with T[0] to T[3] and hides columns 11 to 14 with T[4] to T[7];
// index 1 does the reverse. Both sets are filled by every query, so nothing is read again.
void AgingForm::GapOpt_Click(int index)
{
    const bool ten = index == 0;
    for (int i = 0; i < 4; ++i) {
        Grid->setColumnHidden(FirstBucketColumn + i, !ten);
        Grid->setColumnHidden(FirstBucketColumn + 4 + i, ten);
        T[size_t(i)]->setVisible(ten);
        T[size_t(i + 4)]->setVisible(!ten);
    }
}

// Called once for each table while the form is built; the predicates look at the controls when
// check() runs. The party is judged by its name box, which is read-only to the user, so a code
// typed without a name being found does not pass.
void AgingForm::addCriteria(ReportCriteria& table, bool printing)
{
    const bool receivable = m_side == Side::Receivable;
    const QString verb = printing ? QStringLiteral("print") : QStringLiteral("view");
    table.add({.box = SelectOpt,
               .key = PartyCriterion,
               .inputs = {ACodeTxt, Acc},
               .valid = nameFilled(Acc),
               .message = QStringLiteral("Select a valid %1 to %2 aging.")
                              .arg(receivable ? QStringLiteral("customer") : QStringLiteral("vendor"), verb),
               .title = receivable ? QStringLiteral("Select Customer") : QStringLiteral("Select Vendor"),
               .focus = ACodeTxt,
               .focusBeforeMessage = false});
    if (EmployeeOpt)
        table.add({.box = EmployeeOpt,
                   .key = EmployeeCriterion,
                   .inputs = {EmployeeList},
                   .valid = pickListChosen(EmployeeList),
                   .message = QStringLiteral("Select a valid employee to %1 report").arg(verb),
                   .title = QStringLiteral("Select Employee")});
}

bool AgingForm::criteriaCheck(bool printing)
{
    return (printing ? m_print : m_view).check();
}

// Serves the opening, Display and Print alike. A party or employee stays unset unless its option
// is ticked, and the ticks are read from m_view even for a print, since both tables watch the same
// boxes.
bool AgingForm::ReportGridQuery()
{
    std::optional<qint64> party;
    if (m_view.isTicked(PartyCriterion))
        party = ACodeTxt->text().trimmed().toLongLong();
    std::optional<qint64> emp;
    if (EmployeeOpt && m_view.isTicked(EmployeeCriterion))
        emp = ui::pickListValue(EmployeeList);
    // The open invoices from their kept sums, a page at a time as the grid shows them; the
    // totals by SQL over the same sums, not over the rows read.
    const QDate today = text::Clock::today();
    // The rows and the totals get the same `today`, party and employee. Reading the clock twice
    // could age them on different days around midnight.
    return ReportGridPages(m_parent, m_aging, *m_grid, agingPages(m_side, m_parent.FYID, today, party, emp),
                           agingTotalsQuery(m_side, m_parent.FYID, today, party, emp),
                           std::vector<QLineEdit*>(T.begin(), T.end()), QStringLiteral("0.00"), agingTitle(m_side));
}

void AgingForm::ViewBttn_Click()
{
    ReportViewBttn([this] { return criteriaCheck(false); }, [this] { return ReportGridQuery(); });
}

// Queries again before printing, so the paper follows the criteria as they stand now and not the
// last Display. fetchAll() is reached only if the query succeeded, and without it the print would
// hold just the pages the grid had read.
void AgingForm::PrintBttn_Click()
{
    // Every row read before the layout borrows them.
    ReportPrintBttn([this] { return criteriaCheck(true); }, [this] { return ReportGridQuery() && m_grid->fetchAll(); },
                    [this] {
                        // Set on the shared parent, so the value remains there after the print.
                        m_parent.SaleOrPurchase = m_side == Side::Receivable ? 4 : 2;
                        const bool ten = GapOpt[0]->isChecked();
                        if (!ten && !GapOpt[1]->isChecked())
                            return;
                        // The printed bucket totals are the boxes' texts, as the query wrote them.
                        std::array<text::Money, 4> buckets{};
                        // With the thirty-day gap the boxes start at T[4], so i = 1 reads T[5]. A
                        // text that is no amount counts as a default Money.
                        for (int i = 0; i < 4; ++i)
                            buckets[size_t(i)] =
                                text::Money::parse(T[size_t(ten ? i : i + 4)]->text()).value_or(text::Money());
                        // The source wraps the recordset the grid is showing, so the member is
                        // kept when the preview ends; Form_Unload() closes it.
                        report::printReport(
                            AgingPrint, [this] { return std::make_shared<report::RecordsetSource>(Aging()); },
                            agingLayout(m_side, ten ? AgingGap::TenDays : AgingGap::ThirtyDays),
                            agingCaptions({m_parent.BizName, m_parent.UName, m_parent.CurrencySymbol}, buckets),
                            report::Release::KeepMember, this);
                    });
}

} // namespace reports

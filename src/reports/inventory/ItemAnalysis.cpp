/*
 * Lists the purchase or sale lines of one item with their totals, one class serving both sides
 * through m_side. The constructor adds a Criterion for each filter to m_criteria, and m_checkOrder
 * and m_clauseOrder name by key which are checked and which go into the statement. Display and
 * Print pass criteriaCheck and ReportGridQuery to the shared button helpers; the query takes its
 * conditions from filter(), loads m_rows and fills the total boxes. The printed report reads that
 * same recordset, so m_printed is closed before the lines are replaced or released.
 */
#include "reports/inventory/ItemAnalysis.h"
#include "reports/inventory/Log.h"

#include "accounts/RegionListCascade.h"
#include "platform/db/Connection.h"
#include "platform/db/Value.h"
#include "platform/report/DbSources.h"
#include "platform/text/Clock.h"
#include "platform/text/Format.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/PickList.h"
#include "platform/ui/Service.h"
#include "platform/ui/TabOrder.h"
#include "reports/common/ComputedColumn.h"
#include "reports/common/GridCells.h"
#include "reports/common/ItemCodeLookup.h"
#include "reports/common/ReportCriteria.h"
#include "reports/common/ReportForm.h"
#include "reports/inventory/InventoryBalances.h"
#include "reports/inventory/InventoryLedgers.h"
#include "reports/inventory/ItemAnalysisLayout.h"
#include "shell/Parent.h"
#include "vouchers/common/LookupList.h"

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

#include <exception>

namespace reports {

namespace {

const QString GridAmount = QStringLiteral("0.00;(0.00)");
// Differs from GridAmount only in the space before the bracket, so -5 reads " (5.00)" in a total.
const QString TotalAmount = QStringLiteral("0.00; (0.00)");

// A null quantity leaves the cell empty, while a stored zero shows 0.00.
QString quantityCell(const QVariant& v)
{
    return db::value::isNull(v) ? QString() : text::formatNumber(totalValue(v, true), GridAmount);
}

// Only the first ten characters are read as an ISO date, so a time after it does no harm:
// "2024-03-05 00:00:00" shows 05/03/2024. Text that is no date is shown as it stands.
QString dateCell(const QVariant& v)
{
    const QDate d = QDate::fromString(db::value::toText(v).left(10), Qt::ISODate);
    return d.isValid() ? text::formatDate(d, u"dd/MM/yyyy") : db::value::toText(v);
}

// The two sides differ in the field behind the invoice number and in the party heading. The totals
// in the constructor refer to these columns by position, and the widths there follow the same
// order of nine.
std::vector<ui::RecordsetColumn> gridColumns(const ItemAnalysisSide& side)
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const bool sale = side.trade.side == TradeSide::Sale;
    return {
        {QStringLiteral("    Invoice No."), sale ? QStringLiteral("TranRefShort") : QStringLiteral("D1"), {}, Qt::AlignCenter},
        {QStringLiteral("        Date"), QStringLiteral("TranDate"), dateCell, Qt::AlignCenter},
        {QString::fromLatin1(side.partyCaption), QStringLiteral("Text1"), {}},
        {QStringLiteral("      Quantity"), QStringLiteral("Crtns"), quantityCell, Qt::AlignCenter},
        {QStringLiteral("         FOC"), QStringLiteral("Bonuss"), quantityCell, Qt::AlignCenter},
        {QStringLiteral("         Rate"), QStringLiteral("Rate"), gridAmountCell, right},
        {QStringLiteral("    Gross Amount"), QStringLiteral("GrossAmount"), gridAmountCell, right},
        {QStringLiteral("     Discount"), QStringLiteral("DiscAmount"), gridAmountCell, right},
        {QStringLiteral("      Net Amount"), QStringLiteral("AmtExclTax"), gridAmountCell, right},
    };
}

// The criteria's refusals: the purchase side words them per button; the sale side words
// them alike on both, its employee's as written for printing.
QString wording(bool sale, const char* what, bool employee = false)
{
    // Only the sale side's employee gets this text as its main message; the purchase side passes
    // its print wording separately.
    if (sale && employee)
        return QStringLiteral("Select a valid %1 to print analysis").arg(QString::fromLatin1(what));
    return QStringLiteral("Select a valid %1 to view analysis").arg(QString::fromLatin1(what));
}

// The other keys are also places in SelectionOpt, from 0 to 7, so this one lies well outside them.
constexpr int ItemKey = 100; // the item criterion, which has no box

} // namespace

// Each filter's boxes and its criterion are made together, and the sale side adds four more lists.
// The criteria must be complete before their toggles are connected, and the lists are filled at
// the very end, when all boxes exist.
ItemAnalysis::ItemAnalysis(shell::Parent& parent, TradeSide side, QWidget* owner)
    : QWidget(owner), m_parent(parent), m_side(itemAnalysisSide(side)), m_criteria(std::make_unique<ReportCriteria>())
{
    const bool sale = side == TradeSide::Sale;
    const QString caption = QString::fromLatin1(m_side.caption);
    setObjectName(QString::fromLatin1(m_side.window));
    setWindowTitle(caption);

    auto* box = new QVBoxLayout(this);
    auto* heading = reportHeading(caption, this);
    heading->setObjectName(QStringLiteral("Label5"));
    box->addWidget(heading);

    auto* top = new QHBoxLayout;
    auto* criteria = new QGridLayout;
    top->addLayout(criteria, 1);
    box->addLayout(top);

    auto* itemLabel = new QLabel(QStringLiteral("Select Item"), this);
    itemLabel->setObjectName(QStringLiteral("Label1"));
    ICode = new QLineEdit(this);
    ICode->setObjectName(QStringLiteral("ICode"));
    ICode->setMaxLength(25);
    ICode->setFixedWidth(110);
    itemLabel->setBuddy(ICode);
    IName = new QLineEdit(this);
    IName->setObjectName(QStringLiteral("IName"));
    IName->setReadOnly(true);
    IName->setFocusPolicy(Qt::NoFocus);
    IName->setMinimumWidth(220);
    auto* itemRow = new QHBoxLayout;
    itemRow->addWidget(ICode);
    itemRow->addWidget(IName, 1);
    criteria->addWidget(itemLabel, 0, 0);
    criteria->addLayout(itemRow, 0, 1);
    {
        // This criterion has no clause: the item code goes to itemAnalysisQuery as an argument of
        // its own. It is therefore checked but never appears in m_clauseOrder.
        Criterion c;
        c.key = ItemKey;
        c.valid = nameFilled(IName);
        c.message = QStringLiteral("Select a valid inventory item to view analysis.");
        if (!sale)
            c.printMessage = QStringLiteral("Select a valid inventory item to print analysis.");
        c.title = QStringLiteral("Invalid Item");
        c.focus = ICode;
        c.focusBeforeMessage = false;
        m_criteria->add(std::move(c));
    }

    const CodeNameBoxes party = partyCodeBoxes(this, QString::fromLatin1(m_side.partyCaption));
    QCheckBox* partyBox = party.box;
    SelectionOpt[0] = partyBox;
    ACodeTxt = party.code;
    Acc = party.name;
    criteria->addWidget(partyBox, 1, 0);
    criteria->addLayout(party.row, 1, 1);
    {
        Criterion c;
        c.box = partyBox;
        c.key = 0;
        c.inputs = {ACodeTxt, Acc};
        // The name box shows any account's name; only a party of the side's own type counts,
        // and the statement compares with the very code that was checked.
        c.valid = [this] {
            // An empty name is refused here without asking the database.
            if (Acc->text().isEmpty())
                return false;
            try {
                return isAccountOfType(m_parent.KLVXconn, ACodeTxt->text(), m_side.trade.partyMainType);
            } catch (const std::exception& e) {
                // Said on screen as a party that is not valid.
                qCWarning(inventoryReportsLog).noquote() << "The party" << ACodeTxt->text() << "could not be checked:"
                                                         << e.what();
                return false;
            }
        };
        c.message = wording(sale, "party");
        if (!sale)
            c.printMessage = QStringLiteral("Select a valid party to print analysis");
        c.title = QStringLiteral("Invalid Party");
        c.focus = ACodeTxt;
        c.focusBeforeMessage = false;
        // The clause pushes its own value as it is built. Text that is no number would become 0,
        // so the check has to run before the clauses are asked for.
        c.clause = [this](db::Params& params) {
            params.push_back(ACodeTxt->text().trimmed().toLongLong());
            return partyClause();
        };
        m_criteria->add(std::move(c));
    }

    // The sale side leaves the print message empty because its main message already has the print
    // wording. The false marks the employee's value as an id and not as text.
    EmployeeList = addListCriterion(QStringLiteral("EmployeeList"), 1, QStringLiteral("Employee"),
                                    wording(sale, "employee", true), QStringLiteral("Invalid Employee"), employeeClause(),
                                    false, sale ? QString() : QStringLiteral("Select a valid employee to print analysis"));
    criteria->addWidget(SelectionOpt[1], 2, 0);
    criteria->addWidget(EmployeeList, 2, 1);

    const PeriodBoxes period = periodBoxes(this, QStringLiteral("SelectionOpt3"), true);
    SelectionOpt[3] = period.box;
    DateFrom = period.from;
    DateTo = period.to;
    criteria->addWidget(period.box, 3, 0);
    criteria->addLayout(period.row, 3, 1);
    // The period has no validity test and is absent from both check orders; key 3 appears only
    // among the clauses, where it supplies the two dates.
    m_criteria->add({.box = period.box,
                     .key = 3,
                     .inputs = {DateFrom, DateTo},
                     .clause = [this](db::Params& params) { return periodClause(params, DateFrom->date(), DateTo->date()); }});

    // Collects the lists with their statements, each giving an id and a name. ReportFormLoad fills
    // them at the end, so the sale side can still add its own.
    std::vector<CriteriaList> lists = {{EmployeeList, QStringLiteral("SELECT EmpID, EmpName FROM Employees ORDER BY EmpName")}};
    // These filters exist on the sale side alone. Later code tests RegionList2 and SelectionOpt[7]
    // for null before using them, since the purchase side never creates them.
    if (sale) {
        RegionList1 = addListCriterion(QStringLiteral("RegionList1"), 6, QStringLiteral("Main Region"), wording(sale, "region"),
                                       QStringLiteral("Invalid Region"), accountClause("Region1ID"));
        RegionList2 = addListCriterion(QStringLiteral("RegionList2"), 7, QStringLiteral("Sub Region"), wording(sale, "region"),
                                       QStringLiteral("Invalid Region"), accountClause("Region2ID"));
        SectorList = addListCriterion(QStringLiteral("SectorList"), 4, QStringLiteral("Business Sector"), wording(sale, "sector"),
                                      QStringLiteral("Invalid Sector"), accountClause("SectorID"));
        EmpDeptt = addListCriterion(QStringLiteral("EmpDeptt"), 5, QStringLiteral("Department"), wording(sale, "department"),
                                    QStringLiteral("Invalid Department"), departmentClause(), true);
        criteria->addWidget(SelectionOpt[6], 0, 2);
        criteria->addWidget(RegionList1, 0, 3);
        criteria->addWidget(SelectionOpt[7], 1, 2);
        criteria->addWidget(RegionList2, 1, 3);
        criteria->addWidget(SelectionOpt[4], 2, 2);
        criteria->addWidget(SectorList, 2, 3);
        criteria->addWidget(SelectionOpt[5], 3, 2);
        criteria->addWidget(EmpDeptt, 3, 3);
        lists.push_back({RegionList1, QStringLiteral("SELECT Region1ID, Region1Name FROM Regions1 ORDER BY Region1Name")});
        lists.push_back({SectorList, QStringLiteral("SELECT SectorID, SectorName FROM bizsectors ORDER BY SectorName")});
        // The department is its own key, so the column is selected twice, once as the value and
        // once as the name. This is why EmpDeptt was added as text valued. Grouping leaves one
        // entry per department, and null and blank ones are dropped.
        lists.push_back({EmpDeptt, QStringLiteral("SELECT Department, Department FROM Employees GROUP BY Department "
                                                  "HAVING Department IS NOT NULL AND Department <> '' ORDER BY Department")});
        // The sub region goes with its main region only.
        m_criteria->addDependent(6, SelectionOpt[7]);
        // The sub regions have no statement in lists; they are filled from the main region
        // whenever its text changes.
        connect(RegionList1, &QComboBox::currentTextChanged, this,
                [this] { accounts::regionListCascade(m_parent.KLVXconn, RegionList1, RegionList2); });
        // The first failing key in this order gives the message: item, party, main region, sub
        // region, sector, department, employee.
        m_checkOrder = {ItemKey, 0, 6, 7, 4, 5, 1};
        // Drops the item, which has no clause, and adds the period as key 3. The parameters are
        // collected in this same order.
        m_clauseOrder = {0, 6, 7, 4, 5, 1, 3};
    } else {
        m_checkOrder = {ItemKey, 0, 1};
        m_clauseOrder = {0, 1, 3};
    }
    m_criteria->connectToggles();
    // The sub region cannot be ticked until its main region is, so its box starts disabled.
    if (SelectionOpt[7])
        SelectionOpt[7]->setEnabled(false);

    auto* buttons = new QVBoxLayout;
    ViewBttn = ui::formButton(QStringLiteral("Display"), QStringLiteral("ViewBttn"), this);
    PrintBttn = ui::formButton(QStringLiteral("Print"), QStringLiteral("PrintBttn"), this);
    LedgerBttn = ui::formButton(QStringLiteral("Inventory Ledgers"), QStringLiteral("LedgerBttn"), this);
    TrialBttn = ui::formButton(QStringLiteral("Inventory Balances"), QStringLiteral("TrialBttn"), this);
    for (QPushButton* b : {ViewBttn, PrintBttn, LedgerBttn, TrialBttn})
        buttons->addWidget(b);
    buttons->addStretch(1);
    top->addLayout(buttons);

    m_grid = new ReportGrid(m_rows, gridColumns(m_side), this);
    DetailGrid = m_grid->view();
    DetailGrid->setObjectName(QStringLiteral("DetailGrid"));
    m_grid->totalsRow()->setObjectName(QStringLiteral("DetailTotals"));
    // The table holds the addresses of the member pointers so that the loop can store each new box
    // in its member. Columns count from 0 in gridColumns(); Rate, column 5, gets no total.
    const struct {
        QLineEdit** box;
        const char* name;
        int column;
    } totals[] = {{&QTtl, "QTtl", 3}, {&BTtl, "BTtl", 4}, {&GTtl, "GTtl", 6}, {&DTtl, "DTtl", 7}, {&ExTtl, "ExTtl", 8}};
    for (const auto& t : totals) {
        *t.box = m_grid->addTotal(QString::fromLatin1(t.name), t.column);
        (*t.box)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    TotLbl = m_grid->addTotalsCaption();
    // Divided by 15 for pixels: 1305 gives 87 and 3285 gives 219.
    const int widths[] = {1305, 1305, 3285, 1305, 1305, 1305, 1605, 1305, 1605};
    for (int i = 0; i < 9; ++i)
        DetailGrid->setColumnWidth(i, widths[i] / 15);
    box->addWidget(m_grid, 1);

    const DrillBoxes drill = drillDownBoxes(this, &m_rows);
    LTranNo = drill.tranNo;
    LTranType = drill.tranType;

    m_items = new ItemCodeLookup(*this, parent.KLVXconn, parent.InvListRst, {{ICode, IName}}, QStringLiteral("ItemCodeList"),
                                 QStringLiteral("InvCodeTxt"), QSize(6480, 2760));
    // The lookup is given the same main type that the party criterion checks, so the accounts on
    // offer and the accounts accepted follow one rule.
    m_parties = new vouchers::OneBoxLookup(*this, parent.KLVXconn, parent.AccListRst, QStringLiteral("AccCodeList"),
                                           QStringLiteral("AccCodeTxt"), QSize(6480, 2760),
                                           {ACodeTxt, Acc, {m_side.trade.partyMainType}, 6480, {}});

    connect(ViewBttn, &QPushButton::clicked, this, &ItemAnalysis::ViewBttn_Click);
    connect(PrintBttn, &QPushButton::clicked, this, &ItemAnalysis::PrintBttn_Click);
    connect(LedgerBttn, &QPushButton::clicked, this, &ItemAnalysis::LedgerBttn_Click);
    connect(TrialBttn, &QPushButton::clicked, this, &ItemAnalysis::TrialBttn_Click);
    connect(m_grid, &ReportGrid::lineActivated, this, &ItemAnalysis::DetailGrid_DblClick);

    ui::tabOrderFromScreen(this);
    setMinimumSize(1010, 560);

    // No query runs here: the grid and the totals stay empty until Display or Print.
    ReportFormLoad(parent, *this, {.lists = lists, .totalsLabels = {TotLbl}, .from = DateFrom, .to = DateTo,
                                   .rule = PeriodRule::Today});
    // Filling RegionList1 can change its text and so start the cascade. The sub regions are
    // therefore emptied after the load, not before it.
    if (RegionList2)
        ui::fillPickList(RegionList2, {});
}

// The grid refers to m_rows and must go before that member does; as a child widget it would
// otherwise outlive it until the base class destructor.
ItemAnalysis::~ItemAnalysis()
{
    release();
    delete m_grid;
    m_grid = nullptr;
}

void ItemAnalysis::closeEvent(QCloseEvent* event)
{
    release();
    event->accept();
}

// Closes the print hand-over first because its source reads the recordset the grid is bound to. It
// runs on closing and again on destruction.
void ItemAnalysis::release()
{
    m_printed.close();
    if (m_grid)
        m_grid->unbind();
}

// The index serves both as the criterion's key and as the tick box's place in SelectionOpt: the
// sector's 4 is SelectionOpt[4] and the 4 in the order lists. Only the list is returned, and the
// caller places both boxes in the layout.
QComboBox* ItemAnalysis::addListCriterion(const QString& name, int index, const QString& caption, const QString& message,
                                          const QString& title, const QString& clause, bool textValued,
                                          const QString& printMessage)
{
    const ListCriterionBoxes made = addPickListCriterion(
        *m_criteria, this, {index, caption, name, message, printMessage, title, clause, textValued});
    SelectionOpt[size_t(index)] = made.box;
    return made.list;
}

bool ItemAnalysis::criteriaCheck(bool print) const
{
    return m_criteria->check(m_checkOrder, print ? Wording::Print : Wording::View);
}

// The call returns the condition text and fills f.params in the same pass, which keeps the values
// in step with the clauses they belong to.
TradeFilter ItemAnalysis::filter() const
{
    TradeFilter f;
    f.where = m_criteria->clauses(f.params, m_clauseOrder);
    return f;
}

// Runs the query into m_rows and the grid, then sums the loaded lines. The result tells only
// whether the query ran; a failure in the totals is shown but does not change it.
bool ItemAnalysis::ReportGridQuery()
{
    // The layout's view of the previous lines goes with them.
    m_printed.close();
    const ReportQuery query = itemAnalysisQuery(m_side, m_parent.FYID, ICode->text(), filter());
    // The namespace is written out because the member of the same name would otherwise hide the
    // shared function.
    const bool ran = reports::ReportGridQuery(m_parent, m_rows, *m_grid, query, {}, {}, TotalAmount, windowTitle());
    // Five entries exist from the start, so the loop below has values to show even when
    // ReportTotals throws and the assignment never happens.
    std::vector<text::Money> sums(5);
    try {
        sums = ReportTotals(AnalysisRst(), itemAnalysisTotals());
    } catch (const std::exception& e) {
        ui::messageBox(db::failureText(QStringLiteral("The totals could not be worked out."), e), windowTitle(),
                       ui::Icon::Critical);
    }
    // The order of the boxes must match that of itemAnalysisTotals(), as they are paired by
    // position alone.
    QLineEdit* const boxes[] = {QTtl, BTtl, GTtl, DTtl, ExTtl};
    for (size_t i = 0; i < 5; ++i)
        boxes[i]->setText(text::formatNumber(sums[i], TotalAmount));
    return ran;
}

void ItemAnalysis::ViewBttn_Click()
{
    ReportViewBttn([this] { return criteriaCheck(false); },
                   [this] {
                       const bool ran = ReportGridQuery();
                       m_items->lookup().hideList();
                       return ran;
                   });
}

// Reruns the query before printing, so the report follows the criteria as they stand now and not
// the lines last displayed.
void ItemAnalysis::PrintBttn_Click()
{
    ReportPrintBttn([this] { return criteriaCheck(true); },
                    [this] {
                        const bool ran = ReportGridQuery();
                        m_items->lookup().hideList();
                        return ran;
                    },
                    [this] {
                        const TradeSide side = m_side.trade.side;
                        // The parent keeps the side as shared state, so it is set on each print,
                        // before the report is built.
                        m_parent.SaleOrPurchase = m_side.trade.saleOrPurchase;
                        const AnalysisCaptions captions{
                            m_parent.BizName, m_parent.UName, m_parent.CurrencySymbol, IName->text(),
                            forThePeriodLine(SelectionOpt[3]->isChecked(), DateFrom->date(), DateTo->date(),
                                             text::Clock::today())};
                        report::printReport(
                            m_printed,
                            [this] {
                                // The source is built over the live recordset and not a copy,
                                // which is why ReportGridQuery closes m_printed before it loads
                                // new lines. The two names are the quantity fields.
                                return onMoneyScale(std::make_shared<report::RecordsetSource>(AnalysisRst()),
                                                    {QStringLiteral("Crtns"), QStringLiteral("Bonuss")});
                            },
                            purchSaleAnalysisLayout(side), purchSaleAnalysisCaptions(side, captions),
                            report::Release::KeepMember, this);
                    });
}

// Passes the document number and type from the hidden boxes, with no target list of its own,
// unlike the ledger window.
void ItemAnalysis::DetailGrid_DblClick()
{
    // Kinds 21 and 31 have no entry window: a double-click on them opens nothing.
    EntryDrillDown(m_parent, LTranNo->text(), LTranType->text());
}

// Without the right nothing opens. The current item is not handed over: neither BOpen nor
// BalCodeRef is set here.
void ItemAnalysis::LedgerBttn_Click()
{
    if (m_parent.UserRightCheck(232))
        m_parent.openWindow(QString::fromLatin1(InventoryLedgersWindow));
}

void ItemAnalysis::TrialBttn_Click()
{
    if (m_parent.UserRightCheck(236))
        m_parent.openWindow(QString::fromLatin1(InventoryBalancesWindow));
}

} // namespace reports

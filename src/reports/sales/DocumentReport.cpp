/*
 * Builds and runs the sale or purchase document report: a criteria panel, a grid with totals, a
 * printout and an Excel export. The constructor registers each criterion with a check box, a
 * validity test and a clause that reads its inputs when a query is made. `filter()` gathers those
 * clauses, the grid query fills `m_rows`, and the totals boxes are then refreshed from the same
 * rows. Display, print and export each check the criteria first and requery the grid, so screen
 * and output follow the same choices. Purchases use a subset of the criteria, and the side's spec
 * supplies the rest of the differences.
 */
#include "reports/sales/DocumentReport.h"

#include "accounts/RegionListCascade.h"
#include "platform/db/Shape.h"
#include "platform/db/Value.h"
#include "platform/report/ShapeSource.h"
#include "platform/text/Clock.h"
#include "platform/text/Format.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/PickList.h"
#include "platform/ui/TabOrder.h"
#include "reports/common/ReportCriteria.h"
#include "reports/common/ReportExport.h"
#include "reports/common/ReportForm.h"
#include "reports/sales/TradeLayouts.h"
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

namespace reports {

namespace {

// Grid cells and totals write negatives in parentheses, so -1234.5 reads (1,234.50); the totals'
// pattern differs only by a space before the parenthesis.
const QString GridAmount = QStringLiteral("#,##0.00;(#,##0.00)");
const QString TotalAmount = QStringLiteral("#,##0.00; (#,##0.00)");

// Amounts, and the cartons and free goods kept on the same fixed-point scale.
QString fixedPointCell(const QVariant& v)
{
    // A null stays blank, which keeps a missing amount distinct from a stored zero, shown as 0.00.
    return db::value::isNull(v) ? QString() : text::formatNumber(db::value::toMoney(v), GridAmount);
}

QString dateCell(const QVariant& v)
{
    // Only the first ten characters are parsed, so a time after the date does no harm: 2024-03-05
    // 00:00:00 is shown as 05-03-24. Text that is no ISO date is shown as it stands.
    const QDate d = QDate::fromString(db::value::toText(v).left(10), Qt::ISODate);
    return d.isValid() ? text::formatDate(d, u"dd-MM-yy") : db::value::toText(v);
}

// The positions matter beyond this list: the totals boxes are attached to columns 3 to 8 by index
// and the constructor sets nine widths in this order. Adding or moving a column means changing
// those too.
std::vector<ui::RecordsetColumn> gridColumns(const TradeSideSpec& side)
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const bool sale = side.side == TradeSide::Sale;
    // A sale is identified by its own document number, a purchase by the text in D1.
    return {
        {QStringLiteral("    Invoice No."), sale ? QStringLiteral("DocNo") : QStringLiteral("D1"), {}, Qt::AlignCenter},
        {QStringLiteral("         Date"), QStringLiteral("TranDate"), dateCell, Qt::AlignCenter},
        {sale ? QStringLiteral("Customer") : QStringLiteral("Vendor"), QStringLiteral("Text1"), {}},
        {QStringLiteral("    Quantity"), QStringLiteral("TotCrtn"), fixedPointCell, right},
        {QStringLiteral("      Bonus"), QStringLiteral("TotBonus"), fixedPointCell, right},
        {QStringLiteral("    Gross Amount"), QStringLiteral("TotGross"), fixedPointCell, right},
        {QStringLiteral("        Discount"), QStringLiteral("TotDiscount"), fixedPointCell, right},
        {QStringLiteral("        Carriage"), QStringLiteral("TotCarriage"), fixedPointCell, right},
        {QStringLiteral("      Net Amount"), QStringLiteral("TotAmount"), fixedPointCell, right},
    };
}

// The wording that differs between the sides. The members are plain pointers that own nothing, so
// they must point to text that lives as long as the program, such as literals.
struct SideText {
    const char* window;
    const char* caption;
    const char* party;
    const char* partyType;
    const char* workbook;
};

SideText sideText(TradeSide side)
{
    if (side == TradeSide::Sale)
        return {SaleReportWindow, "Sale Report", "Customer", "Customer Type", "SALE REPORT"};
    return {PurchaseReportWindow, "Purchase Report", "Vendor", "Vendor Type", "PURCHASE REPORT"};
}

} // namespace

// The order of the steps counts: criteria are registered before their toggles are connected, the
// grid exists before its totals boxes, and the lists and dates are loaded before the first query.
// Widgets get `this` as parent, so Qt deletes them with the form.
DocumentReport::DocumentReport(shell::Parent& parent, TradeSide side, QWidget* owner)
    : QWidget(owner), m_parent(parent), m_side(tradeSide(side)), m_criteria(std::make_unique<ReportCriteria>())
{
    const SideText names = sideText(side);
    const bool sale = side == TradeSide::Sale;
    setObjectName(QString::fromLatin1(names.window));
    setWindowTitle(QString::fromLatin1(names.caption));

    auto* box = new QVBoxLayout(this);
    auto* heading = new QLabel(QString::fromLatin1(names.caption), this);
    heading->setObjectName(QStringLiteral("Label5"));
    QFont big = heading->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    heading->setFont(big);
    box->addWidget(heading);

    auto* top = new QHBoxLayout;
    auto* criteria = new QGridLayout;
    top->addLayout(criteria, 1);
    box->addLayout(top);

    // Party: a code box whose lookup writes the name.
    auto* partyBox = new QCheckBox(QString::fromLatin1(names.party), this);
    partyBox->setObjectName(QStringLiteral("SelectionOpt0"));
    SelectionOpt[0] = partyBox;
    ACodeTxt = new QLineEdit(this);
    ACodeTxt->setObjectName(QStringLiteral("ACodeTxt"));
    ACodeTxt->setMaxLength(8);
    ACodeTxt->setFixedWidth(90);
    Acc = new QLineEdit(this);
    Acc->setObjectName(QStringLiteral("Acc"));
    Acc->setReadOnly(true);
    Acc->setFocusPolicy(Qt::NoFocus);
    Acc->setMinimumWidth(220);
    auto* partyRow = new QHBoxLayout;
    partyRow->addWidget(ACodeTxt);
    partyRow->addWidget(Acc, 1);
    criteria->addWidget(partyBox, 0, 0);
    criteria->addLayout(partyRow, 0, 1);
    {
        // The code is judged by the name beside it: `Acc` is read-only to the user, so a typed
        // code counts as valid only once the lookup has filled in a name.
        Criterion c;
        c.box = partyBox;
        c.key = 0;
        c.inputs = {ACodeTxt, Acc};
        c.valid = nameFilled(Acc);
        c.message = QStringLiteral("Select a valid party to view report");
        c.printMessage = QStringLiteral("Select a valid party to print report");
        c.title = QStringLiteral("Invalid Party");
        c.focus = ACodeTxt;
        c.focusBeforeMessage = false;
        // Runs when a query is built, not here, so it takes the code then on screen. The value is
        // pushed in the same call that returns the clause, which keeps values and placeholders in
        // step. Text that is no number would give 0.
        c.clause = [this](db::Params& params) {
            params.push_back(ACodeTxt->text().toLongLong());
            return partyClause();
        };
        m_criteria->add(std::move(c));
    }

    // `addListCriterion` creates the check box and the list but does not place them. It also fills
    // the `SelectionOpt` slot, so it has to run before the layout lines that use that slot.
    EmployeeList = addListCriterion(QStringLiteral("EmployeeList"), 1, QStringLiteral("Employee"), QStringLiteral("Select a valid employee to view report"),
                                    QStringLiteral("Invalid Employee"), employeeClause(), false,
                                    QStringLiteral("Select a valid employee to print report"));
    const QString typeWord = sale ? QStringLiteral("customer type") : QStringLiteral("vendor type");
    SubList = addListCriterion(QStringLiteral("SubList"), 2, QString::fromLatin1(names.partyType),
                               QStringLiteral("Select a valid %1 to view report").arg(typeWord),
                               sale ? QStringLiteral("Invalid Customer Type") : QStringLiteral("Invalid Vendor Type"),
                               partyTypeClause(m_side));
    criteria->addWidget(SelectionOpt[1], 1, 0);
    criteria->addWidget(EmployeeList, 1, 1);
    criteria->addWidget(SelectionOpt[2], 2, 0);
    criteria->addWidget(SubList, 2, 1);

    // Period: both ends included; not checked.
    auto* periodBox = new QCheckBox(QStringLiteral("Period From"), this);
    periodBox->setObjectName(QStringLiteral("SelectionOpt3"));
    SelectionOpt[3] = periodBox;
    DateFrom = new QDateEdit(this);
    DateTo = new QDateEdit(this);
    DateFrom->setObjectName(QStringLiteral("DateFrom"));
    DateTo->setObjectName(QStringLiteral("DateTo"));
    for (QDateEdit* d : {DateFrom, DateTo}) {
        d->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
        d->setCalendarPopup(true);
        d->setDateRange(QDate(2000, 1, 1), QDate(2030, 12, 31));
    }
    auto* periodRow = new QHBoxLayout;
    periodRow->addWidget(DateFrom);
    auto* endLbl = new QLabel(QStringLiteral("To"), this);
    endLbl->setObjectName(QStringLiteral("EndLbl"));
    periodRow->addWidget(endLbl);
    periodRow->addWidget(DateTo);
    periodRow->addStretch(1);
    criteria->addWidget(periodBox, 3, 0);
    criteria->addLayout(periodRow, 3, 1);
    {
        // No validity test or message is set, and key 3 is left out of `m_checkOrder`, so the
        // period never takes part in the criteria check.
        Criterion c;
        c.box = periodBox;
        c.key = 3;
        c.inputs = {DateFrom, DateTo};
        c.clause = [this](db::Params& params) {
            // `addPeriod` works on a whole filter, so a temporary one collects the condition and
            // its dates. The dates are then appended to the caller's parameters, behind those of
            // earlier clauses.
            TradeFilter f;
            addPeriod(f, DateFrom->date(), DateTo->date());
            params += f.params;
            return f.where;
        };
        m_criteria->add(std::move(c));
    }

    // The lists' statements are only collected here and run by the form load below. The party
    // types are limited to the side's main type by the bound value.
    std::vector<CriteriaList> lists = {
        {EmployeeList, QStringLiteral("SELECT EmpID, EmpName FROM Employees ORDER BY EmpName")},
        {SubList, QStringLiteral("SELECT Level2ID, L2AccName FROM AccLevel2 WHERE TypeID = ? ORDER BY L2AccName"),
         {m_side.partyMainType}},
    };
    // Sector, department and the two regions exist for sales only. On the purchase side their
    // members are not set here, so later code must test them before use, as is done for
    // `RegionList2`.
    if (sale) {
        SectorList = addListCriterion(QStringLiteral("SectorList"), 4, QStringLiteral("Business Sector"), QStringLiteral("Select a valid sector to view report"),
                                      QStringLiteral("Invalid Sector"), accountClause("SectorID"));
        // Departments have no number of their own: the passed `true` makes the criterion compare
        // text instead of a key.
        EmpDeptt = addListCriterion(QStringLiteral("EmpDeptt"), 5, QStringLiteral("Department"), QStringLiteral("Select a valid department to view report"),
                                    QStringLiteral("Invalid Department"), departmentClause(), true);
        RegionList1 = addListCriterion(QStringLiteral("RegionList1"), 6, QStringLiteral("Main Region"), QStringLiteral("Select a valid region to view report"),
                                       QStringLiteral("Invalid Region"), accountClause("Region1ID"));
        RegionList2 = addListCriterion(QStringLiteral("RegionList2"), 7, QStringLiteral("Sub Region"), QStringLiteral("Select a valid region to view report"),
                                       QStringLiteral("Invalid Region"), accountClause("Region2ID"));
        criteria->addWidget(SelectionOpt[6], 0, 2);
        criteria->addWidget(RegionList1, 0, 3);
        criteria->addWidget(SelectionOpt[7], 1, 2);
        criteria->addWidget(RegionList2, 1, 3);
        criteria->addWidget(SelectionOpt[4], 2, 2);
        criteria->addWidget(SectorList, 2, 3);
        criteria->addWidget(SelectionOpt[5], 3, 2);
        criteria->addWidget(EmpDeptt, 3, 3);
        lists.push_back({SectorList, QStringLiteral("SELECT SectorID, SectorName FROM bizsectors ORDER BY SectorName")});
        // The department name serves as both value and caption. Grouping lists each name once,
        // however many employees share it, and null or empty names are dropped.
        lists.push_back({EmpDeptt, QStringLiteral("SELECT Department, Department FROM Employees GROUP BY Department "
                                                  "HAVING Department IS NOT NULL AND Department <> '' ORDER BY Department")});
        // `RegionList2` gets no statement of its own, since its entries depend on the main region
        // chosen and come from the cascade connected below.
        lists.push_back({RegionList1, QStringLiteral("SELECT Region1ID, Region1Name FROM Regions1 ORDER BY Region1Name")});
        // The sub region goes with its main region only.
        m_criteria->addDependent(6, SelectionOpt[7]);
        // The main region's box starts unticked, so its dependent has to start disabled to match.
        SelectionOpt[7]->setEnabled(false);
        connect(RegionList1, &QComboBox::currentTextChanged, this,
                [this] { accounts::regionListCascade(m_parent.KLVXconn, RegionList1, RegionList2); });
        // Keys in the order they are handed to the check, which is not the screen order: the
        // customer type (2) comes before the customer (0), then main and sub region, sector and
        // department, with the employee (1) last.
        m_checkOrder = {2, 0, 6, 7, 4, 5, 1};
    } else {
        m_checkOrder = {2, 0, 1};
    }
    m_criteria->connectToggles();

    auto* buttons = new QVBoxLayout;
    ViewBttn = ui::formButton(QStringLiteral("Display"), QStringLiteral("ViewBttn"), this);
    PrintBttn = ui::formButton(QStringLiteral("Print"), QStringLiteral("PrintBttn"), this);
    ExcelBttn = ui::formButton(QStringLiteral("Excel"), QStringLiteral("ExcelBttn"), this);
    ExcelBttn->setToolTip(QStringLiteral("Export to Excel"));
    buttons->addWidget(ViewBttn);
    buttons->addWidget(PrintBttn);
    buttons->addWidget(ExcelBttn);
    buttons->addStretch(1);
    top->addLayout(buttons);

    m_grid = new ReportGrid(m_rows, gridColumns(m_side), this);
    DetailGrid = m_grid->view();
    DetailGrid->setObjectName(QStringLiteral("DetailGrid"));
    m_grid->totalsRow()->setObjectName(QStringLiteral("DetailTotals"));
    // Adds a right-aligned totals box under the grid column of the given index, to line up with
    // the amounts above it.
    const auto total = [this](const char* name, int column) {
        QLineEdit* b = m_grid->addTotal(QString::fromLatin1(name), column);
        b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return b;
    };
    TC = total("TC", 3);
    TB = total("TB", 4);
    TGr = total("TGr", 5);
    TD = total("TD", 6);
    TFr = total("TFr", 7);
    TIn = total("TIn", 8);
    // This total has no grid column, so its box stays hidden. It is still filled with the others,
    // because the Excel export reads its text for the Total column.
    TEx = new QLineEdit(this);
    TEx->setObjectName(QStringLiteral("TEx"));
    TEx->setReadOnly(true);
    TEx->hide();
    TotLbl = new QLabel(QStringLiteral("Totals"), m_grid->totalsRow());
    TotLbl->setObjectName(QStringLiteral("TotLbl"));
    TotLbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The label follows the first totals box whenever the totals are placed again. With `TC` at x
    // = 367 it starts at 207 and is 155 wide, leaving a gap of 5 pixels.
    connect(m_grid, &ReportGrid::totalsPlaced, this,
            [this] { TotLbl->setGeometry(TC->x() - 160, TC->y(), 155, TC->height()); });
    const int widths[] = {87, 87, 193, 80, 80, 107, 107, 107, 107}; // the design's twips / 15
    // The bound has to equal both the number of widths and the number of grid columns.
    for (int i = 0; i < 9; ++i)
        DetailGrid->setColumnWidth(i, widths[i]);
    box->addWidget(m_grid, 1);

    // Two hidden boxes bound to the rows' TranNo and TranType carry the current record's identity;
    // the double click handler reads them to open the document.
    LTranNo = new QLineEdit(this);
    LTranNo->setObjectName(QStringLiteral("LTranNo"));
    LTranNo->hide();
    LTranType = new QLineEdit(this);
    LTranType->setObjectName(QStringLiteral("LTranType"));
    LTranType->hide();
    m_rows.bind(LTranNo, QStringLiteral("TranNo"), db::DataControl::Format::Number);
    m_rows.bind(LTranType, QStringLiteral("TranType"), db::DataControl::Format::Number);
    WaitPic = new QLabel(QStringLiteral("Please wait, while data is being exported to Excel ......"), this);
    WaitPic->setObjectName(QStringLiteral("WaitPic"));
    WaitPic->setFrameShape(QFrame::Box);
    WaitPic->setAutoFillBackground(true);
    WaitPic->hide();

    // Fills the party's name from its code, on which the party criterion's validity rests. It is
    // given the same main type that limits the party type list.
    m_lookup = new vouchers::OneBoxLookup(*this, parent.KLVXconn, parent.AccListRst, QStringLiteral("AccCodeList"),
                                          QStringLiteral("AccCodeTxt"), QSize(6480, 2760),
                                          {ACodeTxt, Acc, {m_side.partyMainType}, 6480, {}});

    connect(ViewBttn, &QPushButton::clicked, this, &DocumentReport::ViewBttn_Click);
    connect(PrintBttn, &QPushButton::clicked, this, &DocumentReport::PrintBttn_Click);
    connect(ExcelBttn, &QPushButton::clicked, this, &DocumentReport::ExcelBttn_Click);
    connect(m_grid, &ReportGrid::lineActivated, this, &DocumentReport::DetailGrid_DblClick);

    // The tab order is taken from the screen, so this comes after all the widgets have been
    // created and placed.
    ui::tabOrderFromScreen(this);
    setMinimumSize(1010, 560);

    ReportFormLoad(parent, *this, {.lists = lists, .totalsLabels = {}, .from = DateFrom, .to = DateTo,
                                   .rule = PeriodRule::Today});
    // The sub region list starts empty whatever the load did to the main region, and is filled
    // when that region's text changes. On the purchase side the pointer is null and the step is
    // skipped.
    if (RegionList2)
        ui::fillPickList(RegionList2, {});
    // The first query runs without a criteria check, so the window opens with its grid and totals
    // already filled.
    ReportGridQuery();
}

// The grid is deleted by hand because it works on `m_rows`. Left to Qt, it would go in the QWidget
// base destructor, after the members have been destroyed, and would then refer to rows that no
// longer exist. Deleting it here also takes it off the parent's child list, so it is not deleted
// twice.
DocumentReport::~DocumentReport()
{
    if (m_grid)
        m_grid->unbind();
    delete m_grid;
    m_grid = nullptr;
}

void DocumentReport::closeEvent(QCloseEvent* event)
{
    // Detaches the grid when the window closes, which may be well before the object is destroyed.
    // The destructor does so again, so `unbind` has to tolerate a second call.
    m_grid->unbind();
    event->accept();
}

// Makes a check box and pick list pair and registers its criterion. `index` serves at once as the
// `SelectionOpt` slot, the criterion's key and the suffix of the object name, so it has to be
// unique and within the array. Placing the two widgets is left to the caller.
QComboBox* DocumentReport::addListCriterion(const QString& name, int index, const QString& caption,
                                            const QString& message, const QString& title, const QString& clause,
                                            bool textValued, const QString& printMessage)
{
    auto* check = new QCheckBox(caption, this);
    check->setObjectName(QStringLiteral("SelectionOpt%1").arg(index));
    SelectionOpt[size_t(index)] = check;
    auto* list = new QComboBox(this);
    list->setObjectName(name);
    list->setMinimumWidth(200);
    ui::makePickList(list);
    Criterion c;
    c.box = check;
    c.key = index;
    c.inputs = {list};
    c.valid = pickListChosen(list);
    c.message = message;
    c.printMessage = printMessage;
    c.title = title;
    // A list whose value is text, such as the department, needs the text form of the clause; the
    // others compare the chosen entry's key.
    c.clause = textValued ? listTextClause(list, clause) : pickListClause(list, clause);
    m_criteria->add(std::move(c));
    return list;
}

// Reads the criteria afresh at each call. The clauses' text and their values are produced
// together, so a filter has to be used as a pair: text from one call with values from another
// could bind wrongly.
TradeFilter DocumentReport::filter() const
{
    TradeFilter f;
    f.where = m_criteria->clauses(f.params);
    return f;
}

bool DocumentReport::criteriaCheck(bool print) const
{
    return m_criteria->check(m_checkOrder, print ? Wording::Print : Wording::View);
}

bool DocumentReport::ReportGridQuery()
{
    // The qualified name is needed, as this method hides the free function of the same name. The
    // year is read from the main window at each run.
    const bool ran = reports::ReportGridQuery(m_parent, m_rows, *m_grid, documentReportQuery(m_side, m_parent.FYID, filter()),
                                              {}, {}, TotalAmount, windowTitle());
    // Done even when the query reports failure, so the boxes go by whatever rows are then held.
    // The result is still returned for the caller to act on.
    ReportTotals();
    return ran;
}

void DocumentReport::ReportTotals()
{
    const std::vector<text::Money> sums = reports::ReportTotals(DetailRst(), documentReportTotalColumns());
    // The order has to match `documentReportTotalColumns`, with the hidden `TEx` between discount
    // and carriage. The loop goes by the number of sums, so there may be no more than these seven.
    QLineEdit* boxes[] = {TC, TB, TGr, TD, TEx, TFr, TIn};
    for (size_t i = 0; i < sums.size(); ++i)
        boxes[i]->setText(text::formatNumber(sums[i], TotalAmount));
}

QString DocumentReport::periodText() const
{
    // The dates are passed even when the period box is unticked; the box's state and today's date
    // go along to settle the wording.
    return forThePeriodLine(SelectionOpt[3]->isChecked(), DateFrom->date(), DateTo->date(), text::Clock::today());
}

void DocumentReport::ViewBttn_Click()
{
    // The check and the query are handed over as callbacks, so the shared handler decides when,
    // and whether, each of them runs.
    ReportViewBttn([this] { return criteriaCheck(false); }, [this] { return ReportGridQuery(); });
}

void DocumentReport::PrintBttn_Click()
{
    if (!criteriaCheck(true))
        return;
    // Shared state on the main window, set only once the check has passed, so a refused print
    // leaves it as it was.
    m_parent.SaleOrPurchase = m_side.saleOrPurchase;
    // The filter and year are taken once, before printing starts, so the printed data rests on the
    // criteria just checked.
    const TradeFilter f = filter();
    const TradeSideSpec& side = m_side;
    const int fyId = m_parent.FYID;
    // The grid shows what is printed.
    const QString period = periodText();
    report::printReport(
        m_parent.DetailRepRst,
        [&] {
            auto data = report::ShapeSource::of(db::Shape::open(m_parent.KLVXconn, documentReportPrintQuery(side, fyId, f)));
            ReportGridQuery();
            return data;
        },
        salePurchLayout(side.side),
        salePurchCaptions(side.side, {m_parent.BizName, m_parent.UName, m_parent.CurrencySymbol, period}),
        report::Release::CloseMember, this);
}

void DocumentReport::ExcelBttn_Click()
{
    // A callback and not a ready value, because the totals are copied from the boxes' text: it has
    // to run after the query has refreshed them, or the sheet would end with the previous run's
    // totals.
    const auto spec = [this] {
        const bool sale = m_side.side == TradeSide::Sale;
        ExportSpec s;
        s.title = QString::fromLatin1(sideText(m_side.side).workbook);
        s.period = periodText();
        // Not the grid's columns: quantity and bonus are left out, the Total column is added, and
        // a sale shows its short reference instead of the bare number.
        s.columns = {
            {{QStringLiteral("Invoice No"), sheet::Kind::Text, 15}, sale ? QStringLiteral("TranRefShort") : QStringLiteral("D1")},
            {{QStringLiteral("Date"), sheet::Kind::Date, 10}, QStringLiteral("TranDate")},
            {{QStringLiteral("Party Name"), sheet::Kind::Text, 30}, QStringLiteral("Text1")},
            {{QStringLiteral("Gross Total"), sheet::Kind::Money, 15}, QStringLiteral("TotGross")},
            {{QStringLiteral("Discount"), sheet::Kind::Money, 15}, QStringLiteral("TotDiscount")},
            {{QStringLiteral("Total"), sheet::Kind::Money, 15}, QStringLiteral("TotExTax")},
            {{QStringLiteral("Carriage"), sheet::Kind::Money, 15}, QStringLiteral("TotCarriage")},
            {{QStringLiteral("Net Total"), sheet::Kind::Money, 15}, QStringLiteral("TotAmount")},
        };
        // One cell for each of the eight columns, in the same order; the three blanks stand under
        // the number, date and name.
        s.totals = {{}, {}, {}, sheet::Cell(TGr->text()), sheet::Cell(TD->text()), sheet::Cell(TEx->text()),
                    sheet::Cell(TFr->text()), sheet::Cell(TIn->text())};
        return s;
    };
    ExcelReportExport([this] { return criteriaCheck(false); }, [this] { return ReportGridQuery(); }, spec, DetailRst(),
                      WaitPic, exportPath);
}

void DocumentReport::DetailGrid_DblClick()
{
    // Relies on the hidden boxes following the grid's current row, so the document opened is that
    // of the activated line.
    EntryDrillDown(m_parent, LTranNo->text(), LTranType->text());
}

} // namespace reports

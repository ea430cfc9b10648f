/*
 * Builds the sale and purchase report windows in four kinds: documents, register, party summary
 * and item summary. Static tables by kind and side supply captions, grid columns, totals and
 * workbook names, and the constructor assembles them into one widget. Criteria are held in
 * `m_criteria` under number keys that are also the indexes of `SelectionOpt`, and `filter()` turns
 * them into a where text with its parameters. Display, Print and Excel each hand over the criteria
 * check and `ReportGridQuery()`, which refills `m_rows`, the grid and the total boxes. Print then
 * builds its own data source from the same filter, while Excel takes the grid's rows and the texts
 * of the total boxes.
 */
#include "reports/sales/TradeReport.h"

#include "accounts/RegionListCascade.h"
#include "platform/db/Connection.h"
#include "platform/db/Shape.h"
#include "platform/db/Value.h"
#include "platform/report/ShapeSource.h"
#include "platform/text/Clock.h"
#include "platform/text/Format.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/PickList.h"
#include "platform/ui/Service.h"
#include "platform/ui/TabOrder.h"
#include "reports/common/GridCells.h"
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

#include <functional>

namespace reports {

namespace {

// The part after the semicolon formats negatives, so -1234.5 is shown as (1,234.50) without a
// minus sign.
const QString GridAmount = QStringLiteral("#,##0.00;(#,##0.00)");
// Differs from the cell format by a space before the bracket, so the same -1234.5 gives "
// (1,234.50)" in a total box.
const QString TotalAmount = QStringLiteral("#,##0.00; (#,##0.00)");

// Amounts, and the cartons and free goods kept on the same fixed-point scale.
QString fixedPointCell(const QVariant& v)
{
    // Null becomes an empty cell, which keeps a missing value apart from a real zero, shown as
    // 0.00. The value goes through the money type, not through a double.
    return db::value::isNull(v) ? QString() : text::formatNumber(db::value::toMoney(v), GridAmount);
}

// For quantities that arrive as plain numbers. The choice goes by the report's query and not by
// the field name: `TotCrtn` is read here in the register, but by `fixedPointCell` in the document
// report.
QString quantityCell(const QVariant& v)
{
    return db::value::isNull(v) ? QString() : text::formatNumber(v.toDouble(), GridAmount);
}

// Whole numbers without decimals, used for the number of invoices: 1250 is shown as 1,250.
QString countCell(const QVariant& v)
{
    return db::value::isNull(v) ? QString() : text::formatNumber(v.toDouble(), u"#,##0;(#,##0)");
}

// One total under the grid, tying a rowset field to the box that shows its sum.
struct TotalBox {
    // Becomes the box's object name, by which `total()` finds it again for the workbook.
    const char* name;
    // Zero-based index into the list `gridColumns()` returns for the same kind; moving a column
    // there means changing this number too.
    int column; // -1: hidden
    const char* field;
    // True when the sum is a plain count and must be formatted as whole units instead of as money.
    bool count;
};

// What makes one report of the family: its window, captions, grid, totals, statements,
// layout and workbook.
struct KindSpec {
    const char* saleWindow;
    const char* purchaseWindow;
    const char* saleCaption;
    const char* purchaseCaption;
    const char* saleWorkbook;
    const char* purchaseWorkbook;
    // The order matters: `m_totals` is filled in this order, and the sums are matched to the boxes
    // by position.
    std::vector<TotalBox> totals;
    // Whether a row stands for one document that a double click can open.
    bool drillDown;
};

// The tables are function statics, built once on first use, so the returned reference stays valid
// for as long as the program runs and callers may keep it.
const KindSpec& kindSpec(TradeReportKind kind)
{
    // `TEx` has column -1 because the grid has no column for `TotExTax`. The sum is still kept in
    // a hidden box, as the workbook has a Total column that needs it.
    static const KindSpec documents{SaleReportWindow, PurchaseReportWindow, "Sale Report", "Purchase Report", "SALE REPORT",
                                    "PURCHASE REPORT",
                                    {{"TC", 3, "TotCrtn", false}, {"TB", 4, "TotBonus", false}, {"TGr", 5, "TotGross", false},
                                     {"TD", 6, "TotDiscount", false}, {"TEx", -1, "TotExTax", false},
                                     {"TFr", 7, "TotCarriage", false}, {"TIn", 8, "TotAmount", false}},
                                    true};
    // Columns 8, 9 and 10 are gross amount, discount and net amount; quantity, free goods and rate
    // get no total.
    static const KindSpec lines{SaleReportRegisterWindow, PurchaseReportRegisterWindow, "Sale Register",
                                "Purchase Register", "REGISTER OF SUPPLIES AND SALES", "REGISTER OF PURCHASES",
                                {{"TEx", 8, "TotExAmt", false}, {"TDisc", 9, "TotDiscount", false}, {"TIn", 10, "TotInAmt", false}},
                                true};
    // `TotInv` is the one entry in these tables marked as a count, because it adds up invoices and
    // not amounts.
    static const KindSpec parties{SaleReportPartyWindow, PurchaseReportPartyWindow, "Party Sale Summary",
                                  "Party Purchase Summary", "PARTY SALE SUMMARY", "PARTY PURCHASE SUMMARY",
                                  {{"TotInv", 2, "TotInvoices", true}, {"TotGr", 3, "TotGross", false},
                                   {"TotDisc", 4, "TotDiscount", false}, {"TotExc", 5, "TotExTax", false},
                                   {"TotFr", 6, "TotCarriage", false}, {"TotInc", 7, "TotTrAmount", false}},
                                  false};
    static const KindSpec items{SaleReportItemWindow, PurchaseReportItemWindow, "Item Sale Summary",
                                "Item Purchase Summary", "ITEM SALE REPORT", "ITEM PURCHASE REPORT",
                                {{"Tot", 6, "ItemValues", false}},
                                false};
    // `Party` leaves the switch and is served by the return after it, so each path through the
    // function returns a table.
    switch (kind) {
    case TradeReportKind::Documents:
        return documents;
    case TradeReportKind::Register:
        return lines;
    case TradeReportKind::Items:
        return items;
    case TradeReportKind::Party:
        break;
    }
    return parties;
}

// The position of a column here is what `TotalBox::column` and `columnWidths()` refer to, so the
// three must be changed together. An empty function in the third place means the column has no
// formatter of its own.
std::vector<ui::RecordsetColumn> gridColumns(TradeReportKind kind, const TradeSideSpec& side)
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const bool sale = side.side == TradeSide::Sale;
    // The invoice number comes from a different field on each side, though the heading is the
    // same.
    const QString number = sale ? QStringLiteral("DocNo") : QStringLiteral("D1");
    const QString party = sale ? QStringLiteral("Customer") : QStringLiteral("Vendor");
    switch (kind) {
    case TradeReportKind::Documents:
        return {
            {QStringLiteral("    Invoice No."), number, {}, Qt::AlignCenter},
            {QStringLiteral("         Date"), QStringLiteral("TranDate"), gridShortDateCell, Qt::AlignCenter},
            {party, QStringLiteral("Text1"), {}},
            {QStringLiteral("    Quantity"), QStringLiteral("TotCrtn"), fixedPointCell, right},
            {QStringLiteral("      Bonus"), QStringLiteral("TotBonus"), fixedPointCell, right},
            {QStringLiteral("    Gross Amount"), QStringLiteral("TotGross"), fixedPointCell, right},
            {QStringLiteral("        Discount"), QStringLiteral("TotDiscount"), fixedPointCell, right},
            {QStringLiteral("        Carriage"), QStringLiteral("TotCarriage"), fixedPointCell, right},
            {QStringLiteral("      Net Amount"), QStringLiteral("TotAmount"), fixedPointCell, right},
        };
    case TradeReportKind::Register:
        return {
            {QStringLiteral("  Invoice No."), number, {}, Qt::AlignCenter},
            {QStringLiteral("     Date"), QStringLiteral("TranDate"), gridShortDateCell, Qt::AlignCenter},
            {party, QStringLiteral("Text1"), {}},
            {QStringLiteral("  Item Code"), QStringLiteral("ItemCode"), {}},
            {QStringLiteral("Item Name"), QStringLiteral("ItemName"), {}},
            {QStringLiteral("   Quantity"), QStringLiteral("TotCrtn"), quantityCell, right},
            {QStringLiteral("      FOC"), QStringLiteral("TotBonus"), quantityCell, right},
            {QStringLiteral("      Rate"), QStringLiteral("Rate"), fixedPointCell, right},
            {QStringLiteral("Gross Amount"), QStringLiteral("TotExAmt"), fixedPointCell, right},
            {QStringLiteral("  Discount"), QStringLiteral("TotDiscount"), fixedPointCell, right},
            {QStringLiteral("  Net Amount"), QStringLiteral("TotInAmt"), fixedPointCell, right},
        };
    case TradeReportKind::Items:
        return {
            {QStringLiteral("        Item Code"), QStringLiteral("ItemCode"), {}, Qt::AlignCenter},
            {QStringLiteral("Item Name"), QStringLiteral("ItemName"), {}},
            {QStringLiteral("  Quantity (Crtns)"), QStringLiteral("Crtns"), quantityCell, right},
            {QStringLiteral("   Quantity (Pcs)"), QStringLiteral("CrtnsPcs"), quantityCell, right},
            {QStringLiteral("     FOC (Crtns)"), QStringLiteral("Bonuss"), quantityCell, right},
            {QStringLiteral("      FOC (Pcs)"), QStringLiteral("BonussPcs"), quantityCell, right},
            {QStringLiteral("         Amount"), QStringLiteral("ItemValues"), fixedPointCell, right},
        };
    case TradeReportKind::Party:
        break;
    }
    return {
        {sale ? QStringLiteral("Customer Code") : QStringLiteral("   Vendor Code"), QStringLiteral("PartyCode2"), {},
         Qt::AlignCenter},
        {sale ? QStringLiteral("Customer Name") : QStringLiteral("Vendor Name"), QStringLiteral("Text1"), {}},
        {QStringLiteral(" No. of Invoices"), QStringLiteral("TotInvoices"), countCell, Qt::AlignCenter},
        {QStringLiteral("     Gross Total"), QStringLiteral("TotGross"), fixedPointCell, right},
        {QStringLiteral("      Discount"), QStringLiteral("TotDiscount"), fixedPointCell, right},
        {QStringLiteral("          Total"), QStringLiteral("TotExTax"), fixedPointCell, right},
        {QStringLiteral("Carriage / Freight"), QStringLiteral("TotCarriage"), fixedPointCell, right},
        {QStringLiteral("       Net Total"), QStringLiteral("TotTrAmount"), fixedPointCell, right},
    };
}

// One width per grid column, in the order of `gridColumns()`: nine for documents, eleven for the
// register, seven for items and eight for parties. The constructor applies them by index, so a
// missing or extra entry shifts the widths after it.
std::vector<int> columnWidths(TradeReportKind kind)
{
    // The design's twips / 15.
    switch (kind) {
    case TradeReportKind::Documents:
        // The first width, 87, stands for 1305 twips.
        return {87, 87, 193, 80, 80, 107, 107, 107, 107};
    case TradeReportKind::Register:
        return {73, 60, 140, 73, 181, 67, 67, 67, 80, 67, 80};
    case TradeReportKind::Items:
        return {108, 240, 100, 100, 100, 100, 107};
    case TradeReportKind::Party:
        break;
    }
    return {93, 275, 87, 100, 100, 100, 100, 100};
}

struct SideText {
    const char* party;
    const char* partyType;
};

// The words that differ by side in the criteria captions.
SideText sideText(TradeSide side)
{
    if (side == TradeSide::Sale)
        return {"Customer", "Customer Type"};
    return {"Vendor", "Vendor Type"};
}

} // namespace

// The order of the steps counts. Criteria have to be registered before their toggles are
// connected, the lists gathered before they are loaded, and the grid and total boxes made before
// the first query at the end fills them.
TradeReport::TradeReport(shell::Parent& parent, TradeSide side, TradeReportKind kind, QWidget* owner)
    : QWidget(owner), m_parent(parent), m_side(tradeSide(side)), m_kind(kind), m_criteria(std::make_unique<ReportCriteria>())
{
    const SideText names = sideText(side);
    const KindSpec& spec = kindSpec(kind);
    const bool sale = side == TradeSide::Sale;
    const QString caption = QString::fromLatin1(sale ? spec.saleCaption : spec.purchaseCaption);
    setObjectName(QString::fromLatin1(sale ? spec.saleWindow : spec.purchaseWindow));
    setWindowTitle(caption);

    auto* box = new QVBoxLayout(this);
    auto* heading = reportHeading(caption, this);
    heading->setObjectName(QStringLiteral("Label5"));
    box->addWidget(heading);

    auto* top = new QHBoxLayout;
    auto* criteria = new QGridLayout;
    top->addLayout(criteria, 1);
    box->addLayout(top);

    // Party: a code box whose lookup writes the name.
    const CodeNameBoxes party = partyCodeBoxes(this, QString::fromLatin1(names.party));
    QCheckBox* partyBox = party.box;
    // The index is the criterion's key. `filter()`, `periodText()` and the dependent criteria rely
    // on the two being equal.
    SelectionOpt[0] = partyBox;
    ACodeTxt = party.code;
    Acc = party.name;
    criteria->addWidget(partyBox, 0, 0);
    criteria->addLayout(party.row, 0, 1);
    {
        // The members are set one by one because this criterion, unlike the list criteria, has two
        // input boxes and a clause that reads one of them.
        Criterion c;
        c.box = partyBox;
        c.key = 0;
        c.inputs = {ACodeTxt, Acc};
        // The test looks at the name box, not at the code: a typed code counts only once a name
        // stands beside it.
        c.valid = nameFilled(Acc);
        c.message = QStringLiteral("Select a valid party to view report");
        c.printMessage = QStringLiteral("Select a valid party to print report");
        c.title = QStringLiteral("Invalid Party");
        c.focus = ACodeTxt;
        c.focusBeforeMessage = false;
        // Runs when a filter is built, not now, so it reads the code as it stands at that moment.
        // It adds the parameter and returns the clause that uses it in one step, which keeps the
        // two together.
        c.clause = [this](db::Params& params) {
            // Text that is not a number gives 0 here and no error.
            params.push_back(ACodeTxt->text().toLongLong());
            return partyClause();
        };
        m_criteria->add(std::move(c));
    }

    // Only creates the boxes; they get their place in the grid below. The call also stores the
    // check box in `SelectionOpt[1]`, so it must come before that entry is used.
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
    const PeriodBoxes period = periodBoxes(this, QStringLiteral("SelectionOpt3"), true);
    SelectionOpt[3] = period.box;
    DateFrom = period.from;
    DateTo = period.to;
    criteria->addWidget(period.box, 3, 0);
    criteria->addLayout(period.row, 3, 1);
    // Both dates are read through the members when the clause is built, so a later change in the
    // boxes takes effect at the next query.
    m_criteria->add({.box = period.box,
                     .key = 3,
                     .inputs = {DateFrom, DateTo},
                     .clause = [this](db::Params& params) { return periodClause(params, DateFrom->date(), DateTo->date()); }});

    // Collected here and handed to `ReportFormLoad()` near the end. The value in braces is bound
    // to the question mark of the party type query, which limits that list to types of this side.
    std::vector<CriteriaList> lists = {
        {EmployeeList, QStringLiteral("SELECT EmpID, EmpName FROM Employees ORDER BY EmpName")},
        {SubList, QStringLiteral("SELECT Level2ID, L2AccName FROM AccLevel2 WHERE TypeID = ? ORDER BY L2AccName"),
         {m_side.partyMainType}},
    };
    // Sector, department and regions exist for sales only. On the purchase side keys 4 to 7 are
    // not registered, so code that uses these widgets has to test for them or stay within the sale
    // branch.
    if (sale) {
        SectorList = addListCriterion(QStringLiteral("SectorList"), 4, QStringLiteral("Business Sector"), QStringLiteral("Select a valid sector to view report"),
                                      QStringLiteral("Invalid Sector"), accountClause("SectorID"));
        EmpDeptt = addListCriterion(QStringLiteral("EmpDeptt"), 5, QStringLiteral("Department"), QStringLiteral("Select a valid department to view report"),
                                    QStringLiteral("Invalid Department"), departmentClause(), true);
        RegionList1 = addListCriterion(QStringLiteral("RegionList1"), 6, QStringLiteral("Main Region"), QStringLiteral("Select a valid region to view report"),
                                       QStringLiteral("Invalid Region"), accountClause("Region1ID"));
        RegionList2 = addListCriterion(QStringLiteral("RegionList2"), 7, QStringLiteral("Sub Region"), QStringLiteral("Select a valid region to view report"),
                                       QStringLiteral("Invalid Region"), accountClause("Region2ID"));
        // The places on screen do not follow the keys: the regions, 6 and 7, stand above sector
        // and department, 4 and 5.
        criteria->addWidget(SelectionOpt[6], 0, 2);
        criteria->addWidget(RegionList1, 0, 3);
        criteria->addWidget(SelectionOpt[7], 1, 2);
        criteria->addWidget(RegionList2, 1, 3);
        criteria->addWidget(SelectionOpt[4], 2, 2);
        criteria->addWidget(SectorList, 2, 3);
        criteria->addWidget(SelectionOpt[5], 3, 2);
        criteria->addWidget(EmpDeptt, 3, 3);
        lists.push_back({SectorList, QStringLiteral("SELECT SectorID, SectorName FROM bizsectors ORDER BY SectorName")});
        lists.push_back({EmpDeptt, QStringLiteral("SELECT Department, Department FROM Employees GROUP BY Department "
                                                  "HAVING Department IS NOT NULL AND Department <> '' ORDER BY Department")});
        // The sub region list is not loaded here because its entries depend on the chosen main
        // region; the cascade below fills it.
        lists.push_back({RegionList1, QStringLiteral("SELECT Region1ID, Region1Name FROM Regions1 ORDER BY Region1Name")});
        // The sub region goes with its main region only.
        m_criteria->addDependent(6, SelectionOpt[7]);
        // Starts disabled, as no main region has been ticked yet.
        SelectionOpt[7]->setEnabled(false);
        // The lambda reads the list members when it runs, so the sub regions follow each change of
        // the main region's text, typed or picked.
        connect(RegionList1, &QComboBox::currentTextChanged, this,
                [this] { accounts::regionListCascade(m_parent.KLVXconn, RegionList1, RegionList2); });
        // The order in which faulty criteria are reported: party type, party, main region, sub
        // region, sector, department, employee. The period, key 3, is left out because it has no
        // check.
        m_checkOrder = {2, 0, 6, 7, 4, 5, 1};
    } else {
        m_checkOrder = {2, 0, 1};
    }
    // Has to come after `m_checkOrder` is set, since it inserts its own keys at the front, and
    // before `connectToggles()`, so that its two criteria are connected as well.
    if (kind == TradeReportKind::Items)
        addCategoryCriteria(*criteria, 4); // under the period
    m_criteria->connectToggles();
    // A sub-category can be ticked before any category is chosen (its list is then empty).
    if (SelectionOpt[9])
        SelectionOpt[9]->setEnabled(true);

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

    // The grid shows the rows of `m_rows` and keeps using them, which is why it has to be unbound
    // and deleted before they go.
    m_grid = new ReportGrid(m_rows, gridColumns(kind, m_side), this);
    DetailGrid = m_grid->view();
    DetailGrid->setObjectName(QStringLiteral("DetailGrid"));
    m_grid->totalsRow()->setObjectName(QStringLiteral("DetailTotals"));
    // Adds one box for each entry, visible or not, so that `m_totals[i]` belongs to
    // `spec.totals[i]`. Skipping an entry would put later sums into the wrong boxes.
    for (const TotalBox& t : spec.totals) {
        QLineEdit* b = nullptr;
        if (t.column >= 0) {
            b = m_grid->addTotal(QString::fromLatin1(t.name), t.column);
            b->setAlignment((t.count ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter);
        } else {
            // A hidden box is a child of the window and not of the totals row. It still carries a
            // name and text, so `total()` finds it like the others.
            b = new QLineEdit(this);
            b->setObjectName(QString::fromLatin1(t.name));
            b->setReadOnly(true);
            b->hide();
        }
        m_totals.push_back(b);
    }
    TotLbl = m_grid->addTotalsCaption();
    const std::vector<int> widths = columnWidths(kind);
    for (size_t i = 0; i < widths.size(); ++i)
        DetailGrid->setColumnWidth(int(i), widths[i]);
    box->addWidget(m_grid, 1);

    // Rows of a party summary stand for many documents: they lead to none.
    const DrillBoxes drill = drillDownBoxes(this, spec.drillDown ? &m_rows : nullptr);
    // These boxes carry the document number and type that `DetailGrid_DblClick()` passes on.
    LTranNo = drill.tranNo;
    LTranType = drill.tranType;
    WaitPic = excelWaitNotice(this);

    m_lookup = new vouchers::OneBoxLookup(*this, parent.KLVXconn, parent.AccListRst, QStringLiteral("AccCodeList"),
                                          QStringLiteral("AccCodeTxt"), QSize(6480, 2760),
                                          {ACodeTxt, Acc, {m_side.partyMainType}, 6480, {}});

    connect(ViewBttn, &QPushButton::clicked, this, &TradeReport::ViewBttn_Click);
    connect(PrintBttn, &QPushButton::clicked, this, &TradeReport::PrintBttn_Click);
    connect(ExcelBttn, &QPushButton::clicked, this, &TradeReport::ExcelBttn_Click);
    // A summary does not connect the double click at all; the slot tests the same flag again in
    // case it is called directly.
    if (spec.drillDown)
        connect(m_grid, &ReportGrid::lineActivated, this, &TradeReport::DetailGrid_DblClick);

    // Comes once the input widgets have their places, because they were made in another order than
    // they are shown: the sector list, for one, before the main region above it.
    ui::tabOrderFromScreen(this);
    setMinimumSize(1010, 560);

    ReportFormLoad(parent, *this, {.lists = lists, .totalsLabels = {}, .from = DateFrom, .to = DateTo,
                                   .rule = PeriodRule::Today});
    // Leaves the sub region list empty until a main region is chosen. The test covers the purchase
    // side, which has no such list.
    if (RegionList2)
        ui::fillPickList(RegionList2, {});
    // The window opens with rows already shown, without a criteria check. The result is not used:
    // the window opens even when the query fails.
    ReportGridQuery();
}

// Deletes the grid here and does not leave it to the base class. Members are destroyed before
// `QWidget` deletes its children, so the grid would otherwise outlive the rows it refers to.
TradeReport::~TradeReport()
{
    if (m_grid)
        m_grid->unbind();
    // A deleted child takes itself off its parent's list, so `QWidget` does not delete it a second
    // time.
    delete m_grid;
    m_grid = nullptr;
}

// Lets go of the rows as soon as the window closes, which can be well before it is destroyed. The
// destructor unbinds again, so `unbind()` must bear being called twice.
void TradeReport::closeEvent(QCloseEvent* event)
{
    m_grid->unbind();
    event->accept();
}

// Adds category and sub-category as criteria 8 and 9, for the item report only. They take two rows
// of the left columns, so with `firstRow` 4 they stand in rows 4 and 5.
void TradeReport::addCategoryCriteria(QGridLayout& grid, int firstRow)
{
    const bool sale = m_side.side == TradeSide::Sale;
    for (int index : {8, 9}) {
        auto* check = new QCheckBox(index == 8 ? QStringLiteral("Item Category") : QStringLiteral("Sub Category"), this);
        check->setObjectName(QStringLiteral("SelectionOpt%1").arg(index));
        // Stored under the criterion's own key, as with the other check boxes; the constructor and
        // the dependency below look it up there.
        SelectionOpt[size_t(index)] = check;
        QComboBox* list = criteriaPickList(index == 8 ? QStringLiteral("Cat") : QStringLiteral("SubCat"), 200, this);
        (index == 8 ? Cat : SubCat) = list;
        grid.addWidget(check, firstRow + index - 8, 0);
        grid.addWidget(list, firstRow + index - 8, 1);
        Criterion c;
        c.box = check;
        c.key = index;
        c.inputs = {list};
        // The purchase side does not check them: a choice that names no entry selects nothing.
        if (sale) {
            // `what` is put into both messages, so the index alone decides the wording for view
            // and print.
            const QString what = index == 8 ? QStringLiteral("item category") : QStringLiteral("sub item category");
            c.valid = listCodeChosen(list);
            c.message = QStringLiteral("Select a valid %1 to view report").arg(what);
            c.printMessage = QStringLiteral("Select a valid %1 to print report").arg(what);
            c.title = QStringLiteral("Invalid Category");
        }
        // Set on both sides: a ticked category narrows a purchase report too, although its choice
        // is not checked there.
        c.clause = listCodeClause(list, index == 8 ? itemCategoryClause() : itemSubCategoryClause());
        m_criteria->add(std::move(c));
    }
    // Ties sub-category to category. The constructor enables its check box again after the toggles
    // are connected.
    m_criteria->addDependent(8, SelectionOpt[9]);
    // Puts the categories first, so a sale item report checks in the order 8, 9, 2, 0, 6, 7, 4, 5,
    // 1. Purchases keep 2, 0, 1.
    if (sale)
        m_checkOrder.insert(m_checkOrder.begin(), {8, 9});
    // A failure is told to the user and ends here: the window still opens, with no categories to
    // choose from.
    try {
        // The Service category is kept out of the list, its code passed as a parameter.
        fillCodeList(m_parent.KLVXconn, Cat,
                     QStringLiteral("SELECT CatID, CatName FROM StockLevel1 WHERE CatID <> ? ORDER BY CatName"),
                     {QStringLiteral("Service")});
    } catch (const std::exception& e) {
        ui::messageBox(db::failureText(QStringLiteral("The category list could not be read."), e), windowTitle(),
                       ui::Icon::Critical);
    }
    // Cleared before the signal is connected, so that emptying the text does not set off the
    // cascade.
    Cat->setEditText(QString());
    connect(Cat, &QComboBox::currentTextChanged, this, [this] { ItemCategoryListCascade(m_parent.KLVXconn, Cat, SubCat); });
}

// Makes a check box and list pair, registers it and returns the list. The check box goes into
// `SelectionOpt` as a side effect, and placing both in the grid is left to the caller. `index`
// serves as criterion key and array index alike.
QComboBox* TradeReport::addListCriterion(const QString& name, int index, const QString& caption,
                                            const QString& message, const QString& title, const QString& clause,
                                            bool textValued, const QString& printMessage)
{
    const ListCriterionBoxes made = addPickListCriterion(
        *m_criteria, this, {index, caption, name, message, printMessage, title, clause, textValued});
    SelectionOpt[size_t(index)] = made.box;
    return made.list;
}

// Gathers the keys this window has, in ascending order, so windows with fewer criteria need no
// code of their own. With `withCategories` false, keys 8 and 9 are left out.
TradeFilter TradeReport::filter(bool withCategories) const
{
    TradeFilter f;
    std::vector<int> keys;
    for (int key = 0; key < int(SelectionOpt.size()); ++key)
        if (m_criteria->find(key) && (withCategories || key < 8))
            keys.push_back(key);
    // One call writes the clauses and fills the parameters, so the question marks and their values
    // keep the same order. Changing one without the other would bind values to the wrong clause.
    f.where = m_criteria->clauses(f.params, keys);
    return f;
}

bool TradeReport::criteriaCheck(bool print) const
{
    // Walks the keys in `m_checkOrder`, not in key order. `print` changes only the wording of the
    // message, not what is checked.
    return m_criteria->check(m_checkOrder, print ? Wording::Print : Wording::View);
}

// Reads the rows for the current criteria into the grid and sets the totals. It returns whether
// that worked, and printing and export depend on the answer.
bool TradeReport::ReportGridQuery()
{
    const TradeFilter f = filter();
    if (m_kind == TradeReportKind::Register) {
        // A year's register shows its first page at once; its totals are every line's, by SQL.
        const PagedQuery pages = registerReportPages(m_side, m_parent.FYID, f);
        // The same order as `m_totals`, because the sums are written to the boxes by position.
        QStringList fields;
        for (const TotalBox& t : kindSpec(m_kind).totals)
            fields << QString::fromLatin1(t.field);
        return ReportGridPages(m_parent, m_rows, *m_grid, pages, linesTotalsQuery(pages, fields), m_totals, TotalAmount,
                               windowTitle());
    }
    const ReportQuery query = m_kind == TradeReportKind::Documents ? documentReportQuery(m_side, m_parent.FYID, f)
                              : m_kind == TradeReportKind::Register ? registerReportQuery(m_side, m_parent.FYID, f)
                              : m_kind == TradeReportKind::Items    ? itemReportQuery(m_side, m_parent.FYID, f)
                                                                    : partyReportQuery(m_side, m_parent.FYID, f);
    // The two empty arguments stand where the register passes fields and boxes; here the totals
    // are set by the separate call that follows.
    const bool ran = reports::ReportGridQuery(m_parent, m_rows, *m_grid, query, {}, {}, TotalAmount, windowTitle());
    // Runs whether or not the query succeeded, so the boxes are set anew from what the rowset then
    // holds.
    ReportTotals();
    return ran;
}

// Sums the rows already read, which is right only when the rowset is complete. The register reads
// by pages and therefore gets its totals from SQL instead.
void TradeReport::ReportTotals()
{
    const std::vector<TotalBox>& boxes = kindSpec(m_kind).totals;
    QStringList fields;
    for (const TotalBox& t : boxes)
        fields << QString::fromLatin1(t.field);
    const std::vector<text::Money> sums = reports::ReportTotals(DetailRst(), fields);
    for (size_t i = 0; i < sums.size(); ++i) {
        // A count is summed as whole units, not on the money scale.
        m_totals[i]->setText(boxes[i].count ? text::formatNumber(double(sums[i].raw()), u"#,##0; (#,##0)")
                                            : text::formatNumber(sums[i], TotalAmount));
    }
}

// Gives the print header and the workbook the same period line, worded by whether the period is
// ticked.
QString TradeReport::periodText() const
{
    return forThePeriodLine(SelectionOpt[3]->isChecked(), DateFrom->date(), DateTo->date(), text::Clock::today());
}

void TradeReport::ViewBttn_Click()
{
    // Check and query are handed over as functions, so the shared handler can leave out the query
    // when the check fails.
    ReportViewBttn([this] { return criteriaCheck(false); }, [this] { return ReportGridQuery(); });
}

// Searches by the object name taken from `TotalBox::name` and returns null for an unknown one. A
// name asked for must therefore be in the table of the current kind.
QLineEdit* TradeReport::total(const QString& name) const
{
    for (QLineEdit* box : m_totals)
        if (box->objectName() == name)
            return box;
    return nullptr;
}

void TradeReport::PrintBttn_Click()
{
    // The grid shows what is printed: Display runs again first, and a Display that fails (it
    // has said why) leaves nothing to print.
    ReportPrintBttn([this] { return criteriaCheck(true); }, [this] { return ReportGridQuery(); },
                    [this] { showLayout(); });
}

// Chooses data source, layout and header captions by kind, then prints once at the end. The
// criteria are read again from the window and not taken from the grid's query.
void TradeReport::showLayout()
{
    // Set on the shared parent before printing, so it holds the side of the report printed last.
    m_parent.SaleOrPurchase = m_side.saleOrPurchase;
    const TradeFilter f = filter();
    const TradeSideSpec& side = m_side;
    const int fyId = m_parent.FYID;
    const TradeCaptions captions{m_parent.BizName, m_parent.UName, m_parent.CurrencySymbol, periodText()};
    // Holds a function and not the data: nothing is read from the database until it is called.
    std::function<std::shared_ptr<const report::DataSource>()> data;
    // The steps are copied into the returned function, because the object passed in is a temporary
    // that is gone by the time the data is fetched.
    const auto stepped = [this](const TradePrintSteps& steps) {
        return [this, steps] { return tradePrintSource(m_parent.KLVXconn, steps); };
    };
    // Does the same for a report read by one query; again the query is copied, not referred to.
    const auto whole = [this](const db::ShapeQuery& query) {
        return [this, query] { return report::ShapeSource::of(db::Shape::open(m_parent.KLVXconn, query)); };
    };
    report::Layout layout;
    report::HeaderCaptions header;
    switch (m_kind) {
    case TradeReportKind::Documents:
        data = stepped(documentReportPrintSteps(side, fyId, f));
        layout = salePurchLayout(side.side);
        header = salePurchCaptions(side.side, captions);
        break;
    case TradeReportKind::Register:
        data = stepped(registerReportPrintSteps(side, fyId, f));
        layout = salePurchDetailLayout(side.side);
        header = salePurchDetailCaptions(captions);
        break;
    case TradeReportKind::Party:
        // A summary: a row per party and kind, every line summed before the first row comes.
        data = whole(partyReportPrintQuery(side, fyId, f));
        layout = salePurchPartyLayout(side.side);
        header = salePurchPartyCaptions(captions);
        break;
    // The criteria text is built with `filter(false)`, as the two categories are passed to the
    // query as values of their own and would otherwise be applied twice.
    case TradeReportKind::Items: {
        // The category and sub-category choose the print's upper levels, the rest its lines.
        const auto chosen = [this](int key, const QComboBox* list) -> std::optional<QVariant> {
            // There are three outcomes: no value when the box is not ticked, a null value when it
            // is ticked but the list yields no code, and the code itself. The query is thus told
            // "not asked for" apart from "nothing chosen".
            if (!m_criteria->isTicked(key))
                return std::nullopt;
            const std::optional<QString> code = listCodeValue(list);
            return code ? QVariant(*code) : QVariant();
        };
        // A summary: a row per item, every line summed before the first row comes.
        data = whole(itemReportPrintQuery(side, fyId, filter(false), chosen(8, Cat), chosen(9, SubCat)));
        layout = salePurchItemsLayout(side.side);
        header = salePurchItemsCaptions(captions);
        break;
    }
    }
    report::printReport(m_parent.DetailRepRst, data, std::move(layout), header, report::Release::CloseMember, this);
}

// Describes the workbook for the current kind and hands it over together with the check and the
// refill of the grid.
void TradeReport::ExcelBttn_Click()
{
    // A function and not a finished value, so the totals and the period can be read after the
    // query has refreshed them. Called earlier, it would pick up the sums of the previous display.
    const auto spec = [this] {
        const bool sale = m_side.side == TradeSide::Sale;
        const KindSpec& kind = kindSpec(m_kind);
        ExportSpec s;
        s.title = QString::fromLatin1(sale ? kind.saleWorkbook : kind.purchaseWorkbook);
        s.period = periodText();
        // These helpers differ only in the cell kind they give the column; heading, width and
        // field are passed through.
        const auto text = [](const char* heading, double width, const char* field) {
            return ExportColumn{{QString::fromLatin1(heading), sheet::Kind::Text, width}, QString::fromLatin1(field)};
        };
        const auto money = [](const char* heading, double width, const char* field) {
            return ExportColumn{{QString::fromLatin1(heading), sheet::Kind::Money, width}, QString::fromLatin1(field)};
        };
        const auto number = [](const char* heading, double width, const char* field) {
            return ExportColumn{{QString::fromLatin1(heading), sheet::Kind::Number, width}, QString::fromLatin1(field)};
        };
        const auto count = [](const char* heading, double width, const char* field) {
            return ExportColumn{{QString::fromLatin1(heading), sheet::Kind::Integer, width}, QString::fromLatin1(field)};
        };
        const auto date = ExportColumn{{QStringLiteral("Date"), sheet::Kind::Date, 10}, QStringLiteral("TranDate")};
        // Writes the text shown in the total box, brackets for negatives included, and not a
        // number. The name must exist for this kind, as the result of `total()` is used directly.
        const auto totalCell = [this](const char* name) { return sheet::Cell(total(QString::fromLatin1(name))->text()); };
        switch (m_kind) {
        case TradeReportKind::Documents:
            // The sale workbook takes its invoice number from `TranRefShort`, while the grid shows
            // `DocNo`.
            s.columns = {text("Invoice No", 15, sale ? "TranRefShort" : "D1"), date, text("Party Name", 30, "Text1"),
                         money("Gross Total", 15, "TotGross"), money("Discount", 15, "TotDiscount"),
                         money("Total", 15, "TotExTax"), money("Carriage", 15, "TotCarriage"),
                         money("Net Total", 15, "TotAmount")};
            // Matched to the columns by position: three empty cells pass over invoice, date and
            // party, then come gross, discount, total, carriage and net. `TEx` is the hidden box.
            s.totals = {{}, {}, {}, totalCell("TGr"), totalCell("TD"), totalCell("TEx"), totalCell("TFr"), totalCell("TIn")};
            // The sheet's 15 runs on to column L past the eight of the report.
            s.widthsBeyond = {15, 15, 15, 15};
            break;
        case TradeReportKind::Register:
            // A return's quantity is written with its sign (it is kept on the other stock column).
            s.columns = {{{QStringLiteral("Date"), sheet::Kind::Date, 12}, QStringLiteral("TranDate")},
                         sale ? ExportColumn{{QStringLiteral("Invoice No"), sheet::Kind::Integer, 10}, QStringLiteral("DocNo")}
                              : text("Invoice No", 10, "D1"),
                         text("Party Name", 30, "Text1"), text("Item Description", 35, "ItemName"),
                         number("Quantity", 10, "TotQty"), text("Unit", 6, "Unit"), money("Rate", 10, "Rate"),
                         money("Gross Amount", 15, "TotExAmt"), money("Discount", 15, "TotDiscount"),
                         money("Net Amount", 15, "TotInAmt")};
            // Seven empty cells reach from the date to the rate, so the three sums stand under
            // gross, discount and net amount.
            s.totals = {{}, {}, {}, {}, {}, {}, {}, totalCell("TEx"), totalCell("TDisc"), totalCell("TIn")};
            break;
        case TradeReportKind::Party:
            s.columns = {codeColumn(QStringLiteral("Party Code"), 15, QStringLiteral("PartyCode2")), text("Party Name", 30, "Text1"), text("Address", 30, "Text2"),
                         count("No. of Invoices", 15, "TotInvoices"), money("Gross Total", 15, "TotGross"),
                         money("Discount", 15, "TotDiscount"), money("Total", 15, "TotExTax"),
                         money("Carriage", 15, "TotCarriage"), money("Net Total", 15, "TotTrAmount")};
            // Three empty cells for code, name and address, then six totals, the first of them the
            // invoice count.
            s.totals = {{}, {}, {}, totalCell("TotInv"), totalCell("TotGr"), totalCell("TotDisc"), totalCell("TotExc"),
                        totalCell("TotFr"), totalCell("TotInc")};
            break;
        case TradeReportKind::Items:
            s.columns = {text("Item Code", 15, "ItemCode"), text("Item Name", 30, "ItemName"),
                         number("Quantity", 15, "Quantity"), text("Unit", 8, "Unit"), money("Amount", 15, "ItemValues"),
                         money("Minimum Rate", 15, "MinRate"), money("Maximum Rate", 15, "MaxRate"),
                         money("Average Rate", 15, "AvgRate")};
            // Stops after the amount, since minimum, maximum and average rates are not added up.
            s.totals = {{}, {}, {}, {}, totalCell("Tot")};
            break;
        }
        return s;
    };
    // The export uses the View wording for a failed check. The refill joins its two steps with
    // `&&`, so the remaining pages are fetched only when the query succeeded.
    ExcelReportExport([this] { return criteriaCheck(false); },
                      [this] {
                          // The workbook holds every line, not only the pages the grid has read.
                          return ReportGridQuery() && m_grid->fetchAll();
                      },
                      spec, DetailRst(), WaitPic, exportPath);
}

void TradeReport::DetailGrid_DblClick()
{
    if (!kindSpec(m_kind).drillDown)
        return;
    // Both values are passed as text, as they stand in the two drill-down boxes.
    EntryDrillDown(m_parent, LTranNo->text(), LTranType->text());
}

// Builds the data source for the prints read in steps, the documents and the register. The
// snapshot is made here and its ownership passed on, so this function keeps nothing that has to be
// released.
std::shared_ptr<const report::DataSource> tradePrintSource(db::Connection& conn, const TradePrintSteps& steps)
{
    // Laid out as the preview shows it, while other windows may save: read from one moment.
    return steppedPrint(std::make_unique<db::ReadSnapshot>(conn), steps.count, steps.kinds, QStringLiteral("Details"),
                        steps.lines, QStringLiteral("KindNo"), steps.counted);
}

} // namespace reports

/*
 * Lets the user choose items, customer, employee and period, and shows or prints the profit of
 * each item sold. The constructor builds the boxes, the table of checks and the connections, then
 * calls Form_Load(), which fills the lists and sets the starting choices. Display and Print both
 * settle the pending cost refresh, check the criteria and turn the boxes into one ProfitRequest
 * for runProfits(). Both end in showRows(), the one place where new rows enter the grid. The grid
 * reads m_rows, so it is unbound before those rows are replaced and bound again afterwards.
 */
#include "reports/inventory/ItemSaleProfit.h"

#include "platform/db/Connection.h"
#include "platform/db/Value.h"
#include "platform/text/Clock.h"
#include "platform/text/Format.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/PickList.h"
#include "platform/ui/Service.h"
#include "platform/ui/TabOrder.h"
#include "reports/common/GridCells.h"
#include "reports/common/PrintData.h"
#include "reports/common/ReportCriteria.h"
#include "reports/common/ReportForm.h"
#include "reports/inventory/ItemProfitsLayout.h"
#include "shell/Parent.h"
#include "vouchers/common/LookupList.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include <exception>

namespace reports {

namespace {

const QString Caption = QStringLiteral("Item-Wise Profits");
// The part after the semicolon is for negative numbers, so a loss of 12.5 shows as (12.50).
const QString TotalAmount = QStringLiteral("0.00; (0.00)");

// The criteria that are not a SelectionOpt box, by key in the check table.
constexpr int SubCategoryKey = 10;
// These keys start at 10 to stay clear of 0, 1 and 3, the SelectionOpt indexes that serve as keys
// in the same table.
constexpr int CategoryKey = 11;
constexpr int BrandKey = 12;

// The order matters beyond the display: the constructor attaches the totals to columns 5, 6 and 7
// by position and sets eight widths in this order. A column added or moved here needs both changed
// with it.
std::vector<ui::RecordsetColumn> gridColumns()
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    return {
        {QStringLiteral("Item Code"), QStringLiteral("ItemCode"), {}, Qt::AlignCenter},
        {QStringLiteral("Item Name"), QStringLiteral("ItemName"), {}},
        {QStringLiteral("Quantity"), QStringLiteral("QtySold"), gridQuantityCell, right},
        {QStringLiteral("Unit"), QStringLiteral("Unit"), {}, Qt::AlignCenter},
        {QStringLiteral("Unit Cost"), QStringLiteral("ValuationCost2"), gridQuantityCell, right},
        {QStringLiteral("Total Cost"), QStringLiteral("TtlCost"), gridAmountCell, right},
        {QStringLiteral("Sales Value"), QStringLiteral("SaleValue"), gridAmountCell, right},
        {QStringLiteral("Profit / (Loss)"), QStringLiteral("Profit"), gridAmountCell, right},
    };
}

QCheckBox* checkBox(const QString& caption, const QString& name, QWidget* owner)
{
    auto* box = new QCheckBox(caption, owner);
    box->setObjectName(name);
    return box;
}

} // namespace

ItemSaleProfit::ItemSaleProfit(shell::Parent& parent, QWidget* owner)
    : QWidget(owner), m_parent(parent), m_criteria(std::make_unique<ReportCriteria>())
{
    setObjectName(QString::fromLatin1(ItemSaleProfitWindow));
    setWindowTitle(Caption);

    auto* box = new QVBoxLayout(this);
    box->addWidget(reportHeading(Caption, this));

    auto* top = new QHBoxLayout;
    auto* grid = new QGridLayout;
    top->addLayout(grid, 1);
    box->addLayout(top);

    AllOpt = new QRadioButton(QStringLiteral("All Inventory Items"), this);
    AllOpt->setObjectName(QStringLiteral("AllOpt"));
    SelectOpt = new QRadioButton(QStringLiteral("Select Category"), this);
    SelectOpt->setObjectName(QStringLiteral("SelectOpt"));
    auto* options = new QButtonGroup(this);
    options->addButton(AllOpt);
    options->addButton(SelectOpt);
    Cat = criteriaPickList(QStringLiteral("Cat"), 200, this);
    SubTypeOpt = checkBox(QStringLiteral("Sub Category"), QStringLiteral("SubTypeOpt"), this);
    SubList = criteriaPickList(QStringLiteral("SubList"), 200, this);
    SelectSub = checkBox(QStringLiteral("Brand Name"), QStringLiteral("SelectSub"), this);
    SubCat = criteriaPickList(QStringLiteral("SubCat"), 200, this);

    const CodeNameBoxes party = partyCodeBoxes(this, QStringLiteral("Customer"));
    SelectionOpt[0] = party.box;
    ACodeTxt = party.code;
    Acc = party.name;
    SelectionOpt[1] = checkBox(QStringLiteral("Employee"), QStringLiteral("SelectionOpt1"), this);
    EmployeeList = criteriaPickList(QStringLiteral("EmployeeList"), 200, this);
    const PeriodBoxes period = periodBoxes(this, QStringLiteral("SelectionOpt3"), false);
    // SelectionOpt[2] is left null, so code that walks the array has to allow for it.
    SelectionOpt[3] = period.box;
    DateFrom = period.from;
    DateTo = period.to;
    EndLbl = period.endLabel;

    // Items at the left, the document criteria at the right, each row read left to right.
    grid->addWidget(AllOpt, 0, 0);
    grid->addWidget(SelectionOpt[0], 0, 3);
    grid->addLayout(party.row, 0, 4);
    grid->addWidget(SelectOpt, 1, 0);
    grid->addWidget(Cat, 1, 1);
    grid->addWidget(SelectionOpt[1], 1, 3);
    grid->addWidget(EmployeeList, 1, 4);
    grid->addWidget(SubTypeOpt, 2, 0);
    grid->addWidget(SubList, 2, 1);
    grid->addWidget(SelectionOpt[3], 2, 3);
    grid->addLayout(period.row, 2, 4);
    grid->addWidget(SelectSub, 3, 0);
    grid->addWidget(SubCat, 3, 1);
    grid->setColumnMinimumWidth(2, 20);
    grid->setColumnStretch(5, 1);

    auto* buttons = new QVBoxLayout;
    ViewBttn = ui::formButton(QStringLiteral("Display"), QStringLiteral("ViewBttn"), this);
    PrintBttn = ui::formButton(QStringLiteral("Print"), QStringLiteral("PrintBttn"), this);
    buttons->addWidget(ViewBttn);
    buttons->addWidget(PrintBttn);
    buttons->addStretch(1);
    top->addLayout(buttons);

    // The grid works on m_rows without owning it; the destructor therefore deletes the grid while
    // m_rows still exists.
    m_grid = new ReportGrid(m_rows, gridColumns(), this);
    DetailGrid = m_grid->view();
    DetailGrid->setObjectName(QStringLiteral("DetailGrid"));
    m_grid->totalsRow()->setObjectName(QStringLiteral("DetailTotals"));
    // Columns count from 0 in gridColumns(): 5 is TtlCost, 6 SaleValue and 7 Profit.
    cTtl = m_grid->addTotal(QStringLiteral("cTtl"), 5);
    STtl = m_grid->addTotal(QStringLiteral("STtl"), 6);
    pTtl = m_grid->addTotal(QStringLiteral("pTtl"), 7);
    for (QLineEdit* t : {cTtl, STtl, pTtl})
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TotLbl = m_grid->addTotalsCaption();
    // The design's twips / 15.
    const int widths[] = {96, 270, 90, 50, 90, 100, 100, 100};
    for (int i = 0; i < 8; ++i)
        DetailGrid->setColumnWidth(i, widths[i]);
    box->addWidget(m_grid, 1);

    // The customer: any account code the shared list knows names its account.
    m_lookup = new vouchers::OneBoxLookup(*this, parent.KLVXconn, parent.AccListRst, QStringLiteral("AccCodeList"),
                                          QStringLiteral("AccCodeTxt"), QSize(6480, 2760),
                                          {ACodeTxt, Acc, {120}, 6480, {}});

    // The checks, in the order they are made.
    m_criteria->add({.key = SubCategoryKey,
                     .valid = [this] { return !SelectOpt->isChecked() || !SubTypeOpt->isChecked() || listCodeValue(SubList); },
                     .message = QStringLiteral("Select sub inventory category to view analysis."),
                     .title = QStringLiteral("Select Sub Inventory Category"),
                     .focus = SubList});
    // The counterpart of the check before it: under "Select Category", a checked sub-category box
    // asks for SubList alone and a clear one for Cat alone, so at most one of the two can fail.
    // Under "All Inventory Items" both pass.
    m_criteria->add({.key = CategoryKey,
                     .valid = [this] { return !SelectOpt->isChecked() || SubTypeOpt->isChecked() || listCodeValue(Cat); },
                     .message = QStringLiteral("Select an inventory category to view analysis."),
                     .title = QStringLiteral("Select Category"),
                     .focus = Cat});
    m_criteria->add({.box = SelectSub,
                     .key = BrandKey,
                     .inputs = {SubCat},
                     .valid = pickListChosen(SubCat),
                     .message = QStringLiteral("Select brand name to view analysis."),
                     .printMessage = QStringLiteral("Select brand name to print analysis."),
                     .title = QStringLiteral("Select Brand Name")});
    // Judged by the name box although request() sends the code: the look-up fills the name from a
    // code it knows, so a filled name stands for a code that was found. A refusal puts the focus
    // on the code, where the user types.
    m_criteria->add({.box = SelectionOpt[0],
                     .key = 0,
                     .inputs = {ACodeTxt, Acc},
                     .valid = nameFilled(Acc),
                     .message = QStringLiteral("Select a valid party to view analysis"),
                     .printMessage = QStringLiteral("Select a valid party to print analysis"),
                     .title = QStringLiteral("Invalid Party"),
                     .focus = ACodeTxt});
    m_criteria->add({.box = SelectionOpt[1],
                     .key = 1,
                     .inputs = {EmployeeList},
                     .valid = pickListChosen(EmployeeList),
                     .message = QStringLiteral("Select a valid employee to view analysis"),
                     .printMessage = QStringLiteral("Select a valid employee to print analysis"),
                     .title = QStringLiteral("Invalid Employee")});
    // The period is never refused: a start after the end selects nothing.
    m_criteria->add({.box = SelectionOpt[3], .key = 3, .inputs = {DateFrom, DateTo}});
    m_criteria->connectToggles();

    // Switching options toggles both buttons, so optionsChanged() runs twice for one click; it
    // only sets states from what is checked and can be repeated without harm.
    connect(AllOpt, &QRadioButton::toggled, this, &ItemSaleProfit::optionsChanged);
    connect(SelectOpt, &QRadioButton::toggled, this, &ItemSaleProfit::optionsChanged);
    connect(SubTypeOpt, &QCheckBox::toggled, SubList, &QWidget::setEnabled);
    // Fires on each change of the text, typed or set by code, so the sub-categories follow the
    // category and Form_Load()'s clearing of the text reaches them too.
    connect(Cat, &QComboBox::currentTextChanged, this, [this] { ItemCategoryListCascade(m_parent.KLVXconn, Cat, SubList); });
    connect(ViewBttn, &QPushButton::clicked, this, &ItemSaleProfit::ViewBttn_Click);
    connect(PrintBttn, &QPushButton::clicked, this, &ItemSaleProfit::PrintBttn_Click);

    ui::tabOrderFromScreen(this);
    setMinimumSize(1010, 560);
    // Last, because it fills and switches the boxes made above and relies on the connections
    // already being in place.
    Form_Load();
}

// The grid is a child widget, which QWidget's own destructor would delete only after the members,
// m_rows among them, were gone. Deleting it here keeps the grid from outliving the rows it was
// built on.
ItemSaleProfit::~ItemSaleProfit()
{
    Form_Unload();
    delete m_grid;
    m_grid = nullptr;
}

void ItemSaleProfit::Form_Load()
{
    ReportFormLoad(m_parent, *this,
                   {.lists = {{SubCat, QStringLiteral("SELECT BrandID, BrandName FROM Brands ORDER BY BrandName")},
                              {EmployeeList, QStringLiteral("SELECT EmpID, EmpName FROM Employees ORDER BY EmpName")}},
                    .totalsLabels = {TotLbl},
                    .from = DateFrom,
                    .to = DateTo,
                    .rule = PeriodRule::Today});
    // A failed read is shown and the window opens all the same, so the other choices stay usable
    // without a category list.
    try {
        fillCodeList(m_parent.KLVXconn, Cat,
                     QStringLiteral("SELECT CatID, CatName FROM StockLevel1 WHERE CatID <> ? ORDER BY CatName"),
                     {QStringLiteral("Service")});
    } catch (const std::exception& e) {
        ui::messageBox(db::failureText(QStringLiteral("The category list could not be read."), e), Caption,
                       ui::Icon::Critical);
    }
    // Starts with no category showing, so the user has to pick one before a category report passes
    // its check.
    Cat->setEditText(QString());
    AllOpt->setChecked(true);
    // Called outright because setChecked() emits nothing when the button is already checked, as on
    // a second load.
    optionsChanged();
    SubTypeOpt->setChecked(false);
    // Has to follow optionsChanged(), whose "All" branch leaves this box as it was. The first
    // choice of "Select Category" enables it, and it then stays enabled even after a return to
    // "All".
    SubTypeOpt->setEnabled(false);
    SubList->setEnabled(false);
    // The costs applied are those the refresh writes a moment after the window opens.
    m_parent.needCostRefresh(this);
}

// Can run twice, on closing and again on destruction, hence the test of m_grid. The grid lets go
// of the rows before the empty recordset replaces them.
void ItemSaleProfit::Form_Unload()
{
    if (m_grid)
        m_grid->unbind();
    m_rows.setRecordset(db::Recordset());
}

void ItemSaleProfit::closeEvent(QCloseEvent* event)
{
    // Closing a widget does not by itself destroy it, so the rows are released here instead of
    // waiting for the destructor.
    Form_Unload();
    event->accept();
}

// Makes the item boxes follow the two radio buttons. When neither is checked, nothing changes.
void ItemSaleProfit::optionsChanged()
{
    if (AllOpt->isChecked()) {
        Cat->setEnabled(false);
        // Clearing the box disables its list; the box itself stays usable.
        SubTypeOpt->setChecked(false);
        // Set directly as well, since clearing a box that is already clear emits no signal to do
        // it.
        SubList->setEnabled(false);
    } else if (SelectOpt->isChecked()) {
        Cat->setEnabled(true);
        SubTypeOpt->setEnabled(true);
        SubList->setEnabled(SubTypeOpt->isChecked());
    }
}

// Copies the criteria as they stand at the press. It does not judge them: a list without a choice
// gives an empty code or 0, so callers run criteriaCheck() first. Each optional criterion goes as
// a flag and its value, and the value is filled in even when the flag is off.
ProfitRequest ItemSaleProfit::request() const
{
    ProfitRequest r;
    r.fyid = m_parent.FYID;
    r.invMove = m_parent.InvMove;
    // Under "All Inventory Items" the request keeps its default items, and a sub-category box that
    // is still checked has no effect.
    if (SelectOpt->isChecked()) {
        if (SubTypeOpt->isChecked()) {
            r.items = BalanceRequest::Items::SubCategory;
            r.subCatId = listCodeValue(SubList).value_or(QString());
        } else {
            r.items = BalanceRequest::Items::Category;
            r.catId = listCodeValue(Cat).value_or(QString());
        }
    }
    r.brand = SelectSub->isChecked();
    r.brandId = ui::pickListValue(SubCat).value_or(0);
    r.customer = SelectionOpt[0]->isChecked();
    // Text that is not a number gives 0 here; the customer check is what stands before it.
    r.customerCode = ACodeTxt->text().toLongLong();
    r.employee = SelectionOpt[1]->isChecked();
    r.empId = ui::pickListValue(EmployeeList).value_or(0);
    r.period = SelectionOpt[3]->isChecked();
    r.from = DateFrom->date();
    r.to = DateTo->date();
    return r;
}

bool ItemSaleProfit::criteriaCheck(bool print) const
{
    // The period's key 3 is left out because it has no condition to fail. View and print go
    // through the same keys and differ only in the wording.
    return m_criteria->check({SubCategoryKey, CategoryKey, BrandKey, 0, 1}, print ? Wording::Print : Wording::View);
}

// Takes the rows over by value, so callers move them in and must not use theirs afterwards. The
// totals come from the same run as the rows and are written as given, not added up from the grid.
void ItemSaleProfit::showRows(db::Recordset rows, const ProfitTotals& totals)
{
    m_grid->unbind();
    m_rows.setRecordset(std::move(rows));
    cTtl->setText(text::formatNumber(totals.cost, TotalAmount));
    STtl->setText(text::formatNumber(totals.saleValue, TotalAmount));
    pTtl->setText(text::formatNumber(totals.profit, TotalAmount));
    m_grid->bind();
}

bool ItemSaleProfit::ReportGridQuery()
{
    // Read into locals first: if the statement throws, m_rows and the total boxes have not been
    // touched.
    db::Recordset rows;
    ProfitTotals totals;
    try {
        totals = runProfits(m_parent.KLVXconn, rows, request());
    } catch (const std::exception& e) {
        ui::messageBox(db::failureText(QStringLiteral("The report could not be read."), e), Caption, ui::Icon::Critical);
        return false;
    }
    showRows(std::move(rows), totals);
    return true;
}

// Both actions read the costs the opening's refresh stores: a press before it has run runs it
// first.

void ItemSaleProfit::ViewBttn_Click()
{
    // Comes before the criteria are looked at; a false result ends the press without a check or a
    // query.
    if (!m_parent.CostTimer.settle())
        return;
    ReportViewBttn([this] { return criteriaCheck(false); }, [this] { return ReportGridQuery(); });
}

void ItemSaleProfit::PrintBttn_Click()
{
    if (!m_parent.CostTimer.settle() || !criteriaCheck(true))
        return;
    // Taken once and used for both the profit rows and their sub-categories, so the two statements
    // cannot work from different criteria.
    const ProfitRequest r = request();
    const ItemProfitsCaptions captions{
        m_parent.BizName, m_parent.UName, m_parent.CurrencySymbol,
        forThePeriodLine(SelectionOpt[3]->isChecked(), DateFrom->date(), DateTo->date(), text::Clock::today())};
    // The function that reads the data captures this method's locals by reference, so it may only
    // run while the method is still on the stack.
    report::printReport(
        m_parent.DetailRepRst,
        [&] {
            db::Recordset rows;
            const ProfitTotals totals = runProfits(m_parent.KLVXconn, rows, r);
            const ReportQuery groups = profitGroupQuery(r);
            // Joins each sub-category to the profit rows with the same SubCatID: a group "A1" gets
            // the rows whose SubCatID is "A1". The relation's name is the chapter the layout's
            // group asks for. This has to happen before the rows are moved into the grid below.
            auto data = relatedRows(db::Recordset::open(m_parent.KLVXconn, groups.sql, groups.params), rows,
                                    {QStringLiteral("level3"), QStringLiteral("SubCatID"), QStringLiteral("SubCatID")});
            // The grid and its totals show what is printed.
            showRows(std::move(rows), totals);
            return data;
        },
        itemProfitsLayout(), itemProfitsCaptions(captions), report::Release::CloseMember, this);
}

} // namespace reports

/*
 * Shows the opening, incoming, outgoing and closing quantities of inventory items over a period,
 * with their cost and value, and prints or exports them. The constructor builds and connects the
 * controls and ends with Form_Load, which fills the lists and sets the defaults. Display, Print
 * and Excel each settle the pending cost refresh first, then have criteriaCheck vet the choices.
 * request() turns the controls into one BalanceRequest, and ReportGridQuery runs it and puts the
 * result into m_rows. The grid, the export and the hidden code box behind the drill-down all read
 * m_rows, so the grid is unbound before its recordset is replaced.
 */
#include "reports/inventory/InventoryBalances.h"
#include "reports/inventory/Log.h"

#include "platform/db/Connection.h"
#include "platform/db/Value.h"
#include "platform/text/Clock.h"
#include "platform/text/Format.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/PickList.h"
#include "platform/ui/Service.h"
#include "platform/ui/TabOrder.h"
#include "reports/common/GridCells.h"
#include "reports/common/ItemCodeLookup.h"
#include "reports/common/ReportExport.h"
#include "reports/common/ReportCriteria.h"
#include "reports/common/ReportForm.h"
#include "reports/inventory/BalanceLayouts.h"
#include "shell/Parent.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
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

const QString Caption = QStringLiteral("Inventory Balances");

// The order is relied on elsewhere: the width table, the total placed under column 8 and the
// totals row of the export all count these nine columns by position.
std::vector<ui::RecordsetColumn> gridColumns()
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignCenter;
    return {
        {QStringLiteral("       Item Code"), QStringLiteral("ItemCode"), {}, centre},
        {QStringLiteral(" Item Name"), QStringLiteral("ItemName"), {}},
        {QStringLiteral(" Opening Balance"), QStringLiteral("OpBal"), gridQuantityCell, right},
        {QStringLiteral("   Quantity In"), QStringLiteral("QtyIn"), gridQuantityCell, right},
        {QStringLiteral(" Quantity Out"), QStringLiteral("QtyOut"), gridQuantityCell, right},
        {QStringLiteral(" Closing Balance"), QStringLiteral("ClBal"), gridQuantityCell, right},
        {QStringLiteral("  Unit"), QStringLiteral("Unit"), {}, centre},
        {QStringLiteral("        Cost"), QStringLiteral("ValuationCost2"), gridQuantityCell, right},
        {QStringLiteral("          Value"), QStringLiteral("ItemValues"), gridAmountCell, right},
    };
}

// Fills a pick list whose entries carry text codes: entry i carries codes[i].
void fillCodedList(db::Connection& conn, QComboBox* list, QStringList& codes, const QString& sql,
                   const db::Params& params = {})
{
    std::vector<ui::PickEntry> entries;
    // Emptied first because the size of `codes` numbers the entries; leftovers from an earlier
    // category would shift every number.
    codes.clear();
    try {
        conn.forEachRow(sql, params, [&](const std::vector<QVariant>& r) {
            // The entry takes the size before its code is appended, so the rows (A1, Tools) and
            // (B2, Pipes) give the entries 0 and 1, with A1 and B2 at those positions.
            entries.push_back({qint64(codes.size()), db::value::toText(r[1])});
            codes << db::value::toText(r[0]);
            return true;
        });
    } catch (const std::exception& e) {
        // The list stays empty; nothing can be chosen from it.
        qCWarning(inventoryReportsLog).noquote() << "A criteria list could not be read:" << e.what();
        // A failure can come after some rows were read; both are emptied, so no partial list is
        // offered as if it were complete.
        entries.clear();
        codes.clear();
    }
    // Runs after a failure too, so the entries of an earlier fill do not stay on show.
    ui::fillPickList(list, entries);
}

QString codeOf(const QComboBox* list, const QStringList& codes)
{
    // The picked value is a position, not a code, so `codes` must come from the same fill as the
    // list. With no choice, or a position out of range, the result is an empty string, which
    // callers take as nothing chosen.
    const std::optional<qint64> id = ui::pickListValue(list);
    return id && *id >= 0 && *id < codes.size() ? codes.at(int(*id)) : QString();
}

// Shows the name beside a code box and cannot be typed into. criteriaCheck reads an empty one as a
// code that has not been settled.
QLineEdit* nameBox(const QString& name, QWidget* owner)
{
    auto* box = new QLineEdit(owner);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setMinimumWidth(200);
    return box;
}

} // namespace

InventoryBalances::InventoryBalances(shell::Parent& parent, QWidget* owner) : QWidget(owner), m_parent(parent)
{
    setObjectName(QString::fromLatin1(InventoryBalancesWindow));
    setWindowTitle(Caption);

    auto* box = new QVBoxLayout(this);
    box->addWidget(reportHeading(Caption, this));

    auto* grid = new QGridLayout;
    AllOpt = new QRadioButton(QStringLiteral("All Inventory Items"), this);
    AllOpt->setObjectName(QStringLiteral("AllOpt"));
    SelectOpt = new QRadioButton(QStringLiteral("Select Category"), this);
    SelectOpt->setObjectName(QStringLiteral("SelectOpt"));
    RangeOpt = new QRadioButton(QStringLiteral("Range"), this);
    RangeOpt->setObjectName(QStringLiteral("RangeOpt"));
    // Only the three ways of choosing items exclude each other. Brand and Location stay outside
    // the group because they narrow whichever of the three is picked.
    auto* options = new QButtonGroup(this);
    options->addButton(AllOpt);
    options->addButton(SelectOpt);
    options->addButton(RangeOpt);
    Cat = criteriaPickList(QStringLiteral("Cat"), 180, this);
    SubTypeOpt = new QCheckBox(QStringLiteral("Sub Category"), this);
    SubTypeOpt->setObjectName(QStringLiteral("SubTypeOpt"));
    SubList = criteriaPickList(QStringLiteral("SubList"), 180, this);
    SelectSub = new QCheckBox(QStringLiteral("Brand Name"), this);
    SelectSub->setObjectName(QStringLiteral("SelectSub"));
    SubCat = criteriaPickList(QStringLiteral("SubCat"), 180, this);
    LocationOpt = new QCheckBox(QStringLiteral("Location"), this);
    LocationOpt->setObjectName(QStringLiteral("LocationOpt"));
    LocationList = criteriaPickList(QStringLiteral("LocationList"), 180, this);
    CodeFrom = new QLineEdit(this);
    CodeFrom->setObjectName(QStringLiteral("CodeFrom"));
    CodeFrom->setFixedWidth(110);
    AccFrom = nameBox(QStringLiteral("AccFrom"), this);
    CodeTo = new QLineEdit(this);
    CodeTo->setObjectName(QStringLiteral("CodeTo"));
    CodeTo->setFixedWidth(110);
    AccTo = nameBox(QStringLiteral("AccTo"), this);
    // Index 0 is the start of the period and index 1 its end.
    for (int i = 0; i < 2; ++i) {
        BalDt[size_t(i)] = new ui::DateBox(QStringLiteral("BalDt%1").arg(i), this);
    }
    grid->addWidget(AllOpt, 0, 0);
    grid->addWidget(SelectOpt, 1, 0);
    grid->addWidget(Cat, 1, 1);
    grid->addWidget(SubTypeOpt, 1, 2);
    grid->addWidget(SubList, 1, 3);
    grid->addWidget(RangeOpt, 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("From"), this), 2, 1);
    auto* from = new QHBoxLayout;
    from->addWidget(CodeFrom);
    from->addWidget(AccFrom, 1);
    grid->addLayout(from, 2, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("To"), this), 3, 1);
    auto* to = new QHBoxLayout;
    to->addWidget(CodeTo);
    to->addWidget(AccTo, 1);
    grid->addLayout(to, 3, 2, 1, 2);
    grid->addWidget(SelectSub, 0, 4);
    grid->addWidget(SubCat, 0, 5);
    grid->addWidget(LocationOpt, 1, 4);
    grid->addWidget(LocationList, 1, 5);
    grid->addWidget(new QLabel(QStringLiteral("For Period          From"), this), 2, 4);
    grid->addWidget(BalDt[0], 2, 5);
    grid->addWidget(new QLabel(QStringLiteral("To"), this), 3, 4);
    grid->addWidget(BalDt[1], 3, 5);
    grid->setColumnStretch(6, 1);
    box->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    ViewBttn = ui::formButton(QStringLiteral("Display"), QStringLiteral("ViewBttn"), this);
    ViewBttn->setToolTip(QStringLiteral("View Balances"));
    PrintBttn[0] = ui::formButton(QStringLiteral("Print Quantities"), QStringLiteral("PrintBttn0"), this);
    PrintBttn[1] = ui::formButton(QStringLiteral("Print Values"), QStringLiteral("PrintBttn1"), this);
    ExcelBttn = ui::formButton(QStringLiteral("Excel"), QStringLiteral("ExcelBttn"), this);
    ExcelBttn->setToolTip(QStringLiteral("Export to Excel"));
    buttons->addWidget(ViewBttn);
    for (QPushButton* b : PrintBttn) {
        b->setToolTip(QStringLiteral("Print Balances"));
        buttons->addWidget(b);
    }
    buttons->addWidget(ExcelBttn);
    buttons->addStretch(1);
    box->addLayout(buttons);

    m_grid = new ReportGrid(m_rows, gridColumns(), this);
    DetailGrid = m_grid->view();
    DetailGrid->setObjectName(QStringLiteral("DetailGrid"));
    LedgerTotals = m_grid->totalsRow();
    LedgerTotals->setObjectName(QStringLiteral("LedgerTotals"));
    // Column 8, counted from zero, is Value.
    InvValLbl = m_grid->addTotal(QStringLiteral("InvValLbl"), 8);
    InvValLbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TtlLbl = new QLabel(LedgerTotals);
    TtlLbl->setObjectName(QStringLiteral("TtlLbl"));
    TtlLbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->addWidget(m_grid, 1);
    const int widths[] = {1425, 4095, 1500, 1200, 1200, 1500, 600, 1305, 1500};
    // setColumnWidth takes pixels, so the table is scaled down: 1425 becomes 95 and 4095 becomes
    // 273. All nine divide without a remainder.
    for (int i = 0; i < 9; ++i)
        DetailGrid->setColumnWidth(i, widths[i] / 15);

    BalCode = new QLineEdit(this);
    BalCode->setObjectName(QStringLiteral("BalCode"));
    BalCode->hide();
    // Bound to the rows and never shown: it holds the item code of the current row, which
    // DetailGrid_DblClick reads.
    m_rows.bind(BalCode, QStringLiteral("ItemCode"));
    WaitPic = excelWaitNotice(this);

    try {
        // Services are left out, as they are from the category list. In SQL the comparison is not
        // true for a null CatID either, so items without a category are missing here too.
        m_items = db::Recordset::open(parent.KLVXconn,
                                      QStringLiteral("SELECT ItemCode, ItemName FROM StockLevel3 "
                                                     "WHERE CatID <> 'Service' ORDER BY ItemCode"));
    } catch (const std::exception& e) {
        qCWarning(inventoryReportsLog).noquote() << "The item list of the code boxes could not be read:" << e.what();
        // The window still opens when the list cannot be read; the lookup below is then built on
        // an empty recordset.
        m_items = db::Recordset();
    }
    m_lookup = new ItemCodeLookup(*this, parent.KLVXconn, m_items, {{CodeFrom, AccFrom}, {CodeTo, AccTo}},
                                  QStringLiteral("InvCodeList"), QStringLiteral("ICodeTxt"), QSize(6480, 2760));

    // Switching between two options toggles both, so optionsChanged runs twice. It reads the
    // present state of the buttons and not the signal's argument, so the last run leaves the right
    // result.
    connect(AllOpt, &QRadioButton::toggled, this, &InventoryBalances::optionsChanged);
    connect(SelectOpt, &QRadioButton::toggled, this, &InventoryBalances::optionsChanged);
    connect(RangeOpt, &QRadioButton::toggled, this, &InventoryBalances::optionsChanged);
    connect(SubTypeOpt, &QCheckBox::toggled, SubList, &QWidget::setEnabled);
    connect(SelectSub, &QCheckBox::toggled, SubCat, &QWidget::setEnabled);
    connect(LocationOpt, &QCheckBox::toggled, LocationList, &QWidget::setEnabled);
    // Listens to the text and not to the index, so that clearing or editing the box also brings
    // the sub-category list up to date.
    connect(Cat, &QComboBox::currentTextChanged, this, &InventoryBalances::categoryChanged);
    connect(ViewBttn, &QPushButton::clicked, this, &InventoryBalances::ViewBttn_Click);
    connect(PrintBttn[0], &QPushButton::clicked, this, [this] { PrintBttn_Click(0); });
    connect(PrintBttn[1], &QPushButton::clicked, this, [this] { PrintBttn_Click(1); });
    connect(ExcelBttn, &QPushButton::clicked, this, &InventoryBalances::ExcelBttn_Click);
    connect(m_grid, &ReportGrid::lineActivated, this, &InventoryBalances::DetailGrid_DblClick);
    // The same 300 and 295 as in Form_Load; change them together, or the label moves when the row
    // is laid out again.
    m_grid->keepTotalsLabel(TtlLbl, 300, 295);

    ui::tabOrderFromScreen(this);
    setMinimumSize(1010, 560);
    // Has to come last: it sets check boxes and lists whose signals reach the slots connected
    // above, and these touch nearly every control.
    Form_Load();
}

InventoryBalances::~InventoryBalances()
{
    // The grid works on m_rows, a member of this class. Left to Qt, a child widget is deleted in
    // the QWidget destructor, after the members are gone, so the grid is unbound and deleted here
    // while m_rows still exists.
    Form_Unload();
    delete m_grid;
    m_grid = nullptr;
}

void InventoryBalances::Form_Load()
{
    // Brands and locations have numeric ids and can be filled by the shared loader. Categories and
    // sub-categories carry text codes and go through fillCodedList.
    ReportFormLoad(m_parent, *this,
                   {.lists = {{SubCat, QStringLiteral("SELECT BrandID, BrandName FROM Brands ORDER BY BrandName")},
                              {LocationList,
                               QStringLiteral("SELECT LocationID, LocationName FROM StockLocation ORDER BY LocationName")}},
                    .from = BalDt[0],
                    .to = BalDt[1],
                    .rule = PeriodRule::YearToDate});
    fillCodedList(m_parent.KLVXconn, Cat, m_catIds,
                  QStringLiteral("SELECT CatID, CatName FROM StockLevel1 WHERE CatID <> 'Service' ORDER BY CatName"));
    // Stays empty until a category is chosen; the code list is cleared along with it, so that
    // positions and codes keep matching.
    ui::fillPickList(SubList, {});
    m_subCatIds.clear();
    Cat->setEditText(QString());
    TtlLbl->setText(QStringLiteral("Total Value of Inventory in Hand  ") + m_parent.CurrencySymbol);
    // Puts the caption just left of the total: with the total at x = 800 it runs from 500 to 795,
    // leaving 5 pixels between them.
    TtlLbl->setGeometry(InvValLbl->x() - 300, InvValLbl->y(), 295, InvValLbl->height());
    AllOpt->setChecked(true);
    SubTypeOpt->setChecked(false);
    SelectSub->setChecked(false);
    LocationOpt->setChecked(false);
    // Disabled by hand because a check box that was already clear sends no toggled signal when it
    // is cleared again.
    SubList->setEnabled(false);
    SubCat->setEnabled(false);
    LocationList->setEnabled(false);
    // Called directly for the same reason: if All was already chosen, setting it again would not
    // run the slot.
    optionsChanged();
    // The values read the costs the refresh writes a moment after the window opens.
    m_parent.needCostRefresh(this);
}

void InventoryBalances::Form_Unload()
{
    // Reached from closeEvent and again from the destructor, so it can run more than once on the
    // same grid.
    if (m_grid)
        m_grid->unbind();
}

void InventoryBalances::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}

void InventoryBalances::optionsChanged()
{
    const bool select = SelectOpt->isChecked();
    const bool range = RangeOpt->isChecked();
    // Choices that do not apply are only disabled and keep their contents; request() and
    // criteriaCheck test the option buttons before they read them.
    Cat->setEnabled(select);
    SubTypeOpt->setEnabled(select);
    // On the way back to Select Category the sub-category list follows the tick that was left
    // there.
    if (select)
        SubList->setEnabled(SubTypeOpt->isChecked());
    for (QLineEdit* b : {CodeFrom, CodeTo, AccFrom, AccTo})
        b->setEnabled(range);
}

void InventoryBalances::categoryChanged()
{
    // An empty code means that the text stands for no entry; the sub-categories of the former
    // category must not stay available then.
    const QString catId = codeOf(Cat, m_catIds);
    if (catId.isEmpty()) {
        ui::fillPickList(SubList, {});
        m_subCatIds.clear();
    } else {
        fillCodedList(m_parent.KLVXconn, SubList, m_subCatIds,
                      QStringLiteral("SELECT SubCatID, SubCatName FROM StockLevel2 WHERE CatID = ? ORDER BY SubCatName"),
                      {catId});
    }
    // Makes the user choose again, so that no sub-category is taken over from the previous
    // category or preselected by the fill.
    SubList->setEditText(QString());
}

// Copies the controls into plain values. With All chosen, `items` keeps the default of
// BalanceRequest and no codes are set. The ids fall back to 0 when nothing is picked, so the flags
// `brand` and `location` tell whether an id counts; criteriaCheck refuses a ticked box without a
// choice.
BalanceRequest InventoryBalances::request() const
{
    BalanceRequest r;
    r.fyid = m_parent.FYID;
    r.invMove = m_parent.InvMove;
    if (SelectOpt->isChecked()) {
        if (SubTypeOpt->isChecked()) {
            r.items = BalanceRequest::Items::SubCategory;
            r.subCatId = codeOf(SubList, m_subCatIds);
        } else {
            r.items = BalanceRequest::Items::Category;
        }
        // Set for a sub-category as well, so that request carries both codes.
        r.catId = codeOf(Cat, m_catIds);
    } else if (RangeOpt->isChecked()) {
        r.items = BalanceRequest::Items::Range;
        r.codeFrom = CodeFrom->text();
        r.codeTo = CodeTo->text();
    }
    r.brand = SelectSub->isChecked();
    r.brandId = ui::pickListValue(SubCat).value_or(0);
    r.location = LocationOpt->isChecked();
    r.locationId = ui::pickListValue(LocationList).value_or(0);
    r.from = BalDt[0]->date();
    r.to = BalDt[1]->date();
    return r;
}

// Lists every possible refusal with its message, title and control, then reports the first that
// applies, so the order of the table decides which message wins. Printing with Sub Category ticked
// and neither list chosen asks for the sub-category first; Display would not ask for the category
// at all. A range is judged by the name boxes, not by the typed codes.
bool InventoryBalances::criteriaCheck(Wording wording) const
{
    struct Refusal {
        bool refused;
        QString text;
        const char* title;
        QWidget* focus;
    };
    const bool print = wording == Wording::Print;
    const QString verb = print ? QStringLiteral("print") : QStringLiteral("view");
    const bool select = SelectOpt->isChecked();
    const bool range = RangeOpt->isChecked();
    // Print tests the sub-category as Display does (else an unchosen one printed nothing);
    // with Sub Category ticked it tests the category as well.
    const bool testCategory = select && (print || !SubTypeOpt->isChecked());
    const Refusal refusals[] = {
        {select && SubTypeOpt->isChecked() && !ui::pickListValue(SubList),
         QStringLiteral("Select sub inventory category to %1 balances.").arg(verb), "Select Sub Inventory Category",
         SubList},
        {testCategory && !ui::pickListValue(Cat),
         QStringLiteral("Select an inventory category to %1 balances.").arg(verb), "Select Category", Cat},
        {range && AccFrom->text().isEmpty(), QStringLiteral("Select item code to start from."), "Select Item Code",
         CodeFrom},
        {range && AccTo->text().isEmpty(), QStringLiteral("Select item code to end at."), "Select Item Code", CodeTo},
        {SelectSub->isChecked() && !ui::pickListValue(SubCat),
         QStringLiteral("Select brand name to %1 balances.").arg(verb), "Select Brand Name", SubCat},
        {LocationOpt->isChecked() && !ui::pickListValue(LocationList),
         QStringLiteral("Select a correct location of inventory."), "Select Location", nullptr},
    };
    for (const Refusal& r : refusals) {
        if (!r.refused)
            continue;
        // The location row has no control to go to, so the focus then stays where it was.
        if (r.focus)
            r.focus->setFocus();
        ui::messageBox(r.text, QString::fromLatin1(r.title), ui::Icon::Information);
        return false;
    }
    return true;
}

bool InventoryBalances::ReportGridQuery()
{
    // The grid must let go of the rows before they are replaced; it is bound again at the end
    // whether the query worked or failed.
    m_grid->unbind();
    bool ran = true;
    text::Money total;
    try {
        db::Recordset rs;
        total = runBalances(m_parent.KLVXconn, rs, request());
        // Moved in only after runBalances has returned, so a failed run never puts a half-read
        // result into the grid.
        m_rows.setRecordset(std::move(rs));
    } catch (const std::exception& e) {
        // The old figures are dropped, as they would otherwise stand under criteria they do not
        // belong to.
        m_rows.setRecordset(db::Recordset());
        ran = false;
        ui::messageBox(db::failureText(QStringLiteral("The inventory balances could not be read."), e), Caption,
                       ui::Icon::Critical);
    }
    InvValLbl->setText(text::formatNumber(total, u"0.00; (0.00)"));
    m_grid->bind();
    return ran;
}

// Each action values stock at the costs the opening's refresh stores: a press before it has run
// runs it first.

void InventoryBalances::ViewBttn_Click()
{
    // When the refresh cannot be settled the press ends here, before any criteria are checked or
    // figures read.
    if (!m_parent.CostTimer.settle())
        return;
    ReportViewBttn([this] { return criteriaCheck(); }, [this] { return ReportGridQuery(); });
}

void InventoryBalances::PrintBttn_Click(int index)
{
    if (!m_parent.CostTimer.settle() || !criteriaCheck(Wording::Print))
        return;
    // Taken once and used for both the data and the captions, so the heading describes exactly
    // what was queried.
    const BalanceRequest r = request();
    // A range is printed as a plain list, all other choices with grouping. The index tells the
    // buttons apart: 1 is Print Values, 0 is Print Quantities.
    const bool grouped = r.items != BalanceRequest::Items::Range;
    const BalanceLayout which = balanceLayoutFor(grouped, index == 1);
    BalancePrintTexts texts{m_parent.BizName, m_parent.UName, m_parent.CurrencySymbol, r.from, r.to, {}, {}};
    // The names are taken from the lists as displayed, and only for ticked boxes; the others stay
    // empty in the captions.
    if (r.brand)
        texts.brand = SubCat->currentText();
    if (r.location)
        texts.location = LocationList->currentText();
    bool opened = false;
    report::printReport(
        StockBalances2,
        [&] {
            auto data = balancePrintData(m_parent.KLVXconn, r);
            // Reached only when balancePrintData did not throw, so a failed read leaves the grid
            // as it was.
            opened = true;
            return data;
        },
        stockBalanceLayout(which), stockBalanceCaptions(which, texts), report::Release::CloseMember, this);
    // The grid shows the criteria just printed.
    if (opened)
        ReportGridQuery();
}

void InventoryBalances::ExcelBttn_Click()
{
    if (!m_parent.CostTimer.settle())
        return;
    // Passed on as a function, so the dates and the total are read when it is called and not when
    // the button is pressed; ReportGridQuery changes the total in between.
    const auto spec = [this] {
        ExportSpec s;
        s.title = Caption;
        s.period = QStringLiteral("From ") + longDate(BalDt[0]->date()) + QStringLiteral(" To ")
                   + longDate(BalDt[1]->date());
        using sheet::Kind;
        s.columns = {
            {{QStringLiteral("Item Code"), Kind::Text, 10}, QStringLiteral("ItemCode")},
            {{QStringLiteral("Item Name"), Kind::Text, 40}, QStringLiteral("ItemName")},
            {{QStringLiteral("Opening Balance"), Kind::Number, 12}, QStringLiteral("OpBal")},
            {{QStringLiteral("Quantity In"), Kind::Number, 12}, QStringLiteral("QtyIn")},
            {{QStringLiteral("Quantity Out"), Kind::Number, 12}, QStringLiteral("QtyOut")},
            {{QStringLiteral("Closing Balance"), Kind::Number, 12}, QStringLiteral("ClBal")},
            {{QStringLiteral("Unit"), Kind::Text, 12}, QStringLiteral("Unit")},
            {{QStringLiteral("Cost"), Kind::Number, 12}, QStringLiteral("ValuationCost2")},
            {{QStringLiteral("Value"), Kind::Money, 12}, QStringLiteral("ItemValues")},
        };
        // One entry for each column: the caption stands in the third, under Opening Balance, and
        // the sum in the ninth, under Value.
        s.totals = {{}, {}, TtlLbl->text(), {}, {}, {}, {}, {}, InvValLbl->text()};
        return s;
    };
    ExcelReportExport([this] { return criteriaCheck(); }, [this] { return ReportGridQuery(); }, spec, rows(), WaitPic,
                      exportPath);
}

void InventoryBalances::DetailGrid_DblClick()
{
    // Takes the code from the hidden box that follows the current row, so no column of the grid
    // has to be read.
    LedgerDrillDown(m_parent, BalCode->text(), DrillOrder::EmptyCodeFirst, itemLedgerTarget());
}

} // namespace reports

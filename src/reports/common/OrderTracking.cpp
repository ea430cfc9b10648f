/*
 * Builds and drives the window that sets order lines beside the supplies made against them.
 * Display and Print first have the ticked criteria checked; filter() then turns them into the
 * summary statement, whose rows fill the upper grid. Hidden boxes bound to the current row carry
 * the order line's keys to the detail query, and a second pair carries the clicked detail line's
 * document to the drill-down. m_binding mutes row moves while rows are replaced or unbound, and
 * m_shown remembers what the summary was read for, so that Print can reuse it. Printing reads the
 * upper grid's own recordset, so the summary has to be there first.
 */
#include "reports/common/OrderTracking.h"

#include "platform/db/Connection.h"
#include "platform/db/Value.h"
#include "platform/report/DbSources.h"
#include "platform/report/Formatting.h"
#include "platform/text/Format.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/PickList.h"
#include "platform/ui/Service.h"
#include "platform/ui/TabOrder.h"
#include "reports/common/GridCells.h"
#include "reports/common/ItemCodeLookup.h"
#include "reports/common/ReportCriteria.h"
#include "reports/common/ReportForm.h"
#include "shell/Parent.h"
#include "vouchers/common/LookupList.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QScopedValueRollback>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

namespace reports {

namespace {

constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;

// A null counts as zero here, so a quantity cell is never blank. An order of 100 with 120 supplied
// has a balance of -20, which the second half of the format shows as (20.00).
QString quantityCell(const QVariant& v)
{
    return text::formatNumber(db::value::isNull(v) ? 0.0 : v.toDouble(), u"#,##0.00;(#,##0.00)");
}

// Unlike quantityCell, a null stays blank, so a line without a quantity is not mistaken for one of
// 0.00. Thousands are not separated: 1234.5 shows as 1234.50.
QString detailQuantityCell(const QVariant& v)
{
    return db::value::isNull(v) ? QString() : text::formatNumber(v.toDouble(), u"0.00;(0.00)");
}

// The second entry of each column is a field name and must match what trackingSummaryQuery
// selects: QtyOrder, QtyOut and Bal are aliases made there, and the first column's alias is
// side.numberColumn itself. The constructor sets the column widths by position, so a column added
// or moved here needs the same change in orderWidths.
std::vector<ui::RecordsetColumn> orderColumns(const OrderTrackingSide& side)
{
    return {
        {QStringLiteral("   Order No."), side.numberColumn, {}},
        {QStringLiteral("      Date"), QStringLiteral("TranDate"), gridDateCell, Qt::AlignCenter},
        {QStringLiteral("Party"), QStringLiteral("Text1"), {}},
        {QStringLiteral("  Item Code"), QStringLiteral("ItemCode"), {}},
        {QStringLiteral("Item Name"), QStringLiteral("ItemName"), {}},
        {QStringLiteral("  Quantity Ordered"), QStringLiteral("QtyOrder"), quantityCell, Right},
        {QStringLiteral(" Quantity Supplied"), QStringLiteral("QtyOut"), quantityCell, Right},
        {QStringLiteral("        Balance"), QStringLiteral("Bal"), quantityCell, Right},
    };
}

// The quantity column is whichever stock field the side names; trackingDetailQuery selects both
// StockIn and StockOut, so either one is found. The widths in detailWidths follow this order by
// position.
std::vector<ui::RecordsetColumn> detailColumns(const OrderTrackingSide& side)
{
    return {
        {QStringLiteral("Voucher No."), QStringLiteral("TranRefShort"), {}},
        {QStringLiteral("Date"), QStringLiteral("TranDate"), gridDateCell, Qt::AlignCenter},
        {QStringLiteral("Quantity"), side.quantity, detailQuantityCell, Right},
        {QStringLiteral("Unit"), QStringLiteral("Unit"), {}},
        {QStringLiteral("Rate"), QStringLiteral("Rate"), gridAmountCell, Right},
        {QStringLiteral("Gross Amount"), QStringLiteral("GrossAmt"), gridAmountCell, Right},
        {QStringLiteral("Discount %"), QStringLiteral("DiscRate"), {}, Right},
        {QStringLiteral("Discount Amount"), QStringLiteral("DiscAmt"), gridAmountCell, Right},
        {QStringLiteral("Net Total"), QStringLiteral("ItemValue"), gridAmountCell, Right},
    };
}

// The box serves as storage rather than as a control: a data control is bound to it, and the
// queries read the current row's value back from its text. The parent owns it.
QLineEdit* hiddenBox(const QString& name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->hide();
    return box;
}

// The caption as stored: its doubled "&&" shows as one "&".
QCheckBox* criterionBox(const QString& caption, int index, QWidget* parent)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QStringLiteral("POOpt%1").arg(index));
    return box;
}

} // namespace

// Places the controls at fixed positions within a drawing width of 13680 and stretches the
// finished layout to the sheet as the last step. It returns a new layout by value, so a side can
// rename parts of its own copy.
report::Layout orderTrackLayout(const OrderTrackingSide& side)
{
    using report::Align;
    using report::Control;
    const int width = 13680;
    report::Layout l;
    l.name = side.layoutName;
    l.caption = side.layoutCaption;
    l.page.paper = report::Paper::A4;
    l.page.orientation = report::Orientation::Landscape;
    l.page.leftMargin = l.page.rightMargin = 1440;
    l.page.topMargin = l.page.bottomMargin = 720;
    l.reportWidth = width;
    report::setTitledReportHeader(l.reportHeader, width, side.layoutTitle);
    // The shared header builder names its title control itself; it is renamed here if it is found,
    // and the layout stands without the renaming otherwise.
    if (report::Control* title = l.reportHeader.control(u"RptLbl"))
        title->name = QStringLiteral("ReportLabel");

    l.pageHeader.name = QStringLiteral("Section2");
    l.pageHeader.height = 360;
    l.pageHeader.add(Control::box(QStringLiteral("Shape1"), {0, 0, width, 300}, QColor(0xE0, 0xE0, 0xE0)));
    l.detail.name = QStringLiteral("Section1");
    l.detail.height = 270;

    struct Column {
        int left;
        int width;
        const char* caption;
        QString field;
        QString format;
        report::ValueKind kind;
        Align align;
    };
    // Each column starts 60 after the end of the one before: the first ends at 0 + 1200 and the
    // second starts at 1260. The last ends at 12600 + 1080 = 13680, exactly the width, so widening
    // one column means taking the room from another. Field names are in lower case, the side's
    // number column being lowered to match, and the wrapping tests below compare against that
    // spelling.
    const Column columns[] = {
        {0, 1200, "Order No.", side.numberColumn.toLower(), {}, report::ValueKind::Auto, Align::Left},
        {1260, 900, "Date", QStringLiteral("trandate"), QStringLiteral("dd-MM-yy"), report::ValueKind::Date, Align::Center},
        {2220, 3000, "Party", QStringLiteral("text1"), {}, report::ValueKind::Auto, Align::Left},
        {5280, 1500, "Item Code", QStringLiteral("itemcode"), {}, report::ValueKind::Auto, Align::Left},
        {6840, 3300, "Item Name", QStringLiteral("itemname"), {}, report::ValueKind::Auto, Align::Left},
        {10200, 1140, "Qty Ordered", QStringLiteral("qtyorder"), {}, report::ValueKind::Auto, Align::Right},
        {11400, 1140, "Qty Supplied", QStringLiteral("qtyout"), {}, report::ValueKind::Auto, Align::Right},
        {12600, 1080, "Balance", QStringLiteral("bal"), QStringLiteral("0;(0)"), report::ValueKind::Auto, Align::Right},
    };
    // Counts from 1, so the caption and the field of one column share a number: Label3 stands over
    // Field3.
    int n = 0;
    for (const Column& c : columns) {
        ++n;
        l.pageHeader
            .add(Control::label(QStringLiteral("Label%1").arg(n), {c.left, 30, c.width, 240},
                                QString::fromLatin1(c.caption)))
            .withFont({QStringLiteral("Arial"), 8.25, true})
            .aligned(c.align);
        Control& field = l.detail.add(Control::field(QStringLiteral("Field%1").arg(n), {c.left, 0, c.width, 255}, c.field,
                                                     c.format, c.kind));
        field.aligned(c.align);
        // The item code and the order's number print unbroken, a reference wrapping only after
        // a separator.
        if (c.field == QLatin1String("itemcode") || c.field == side.numberColumn.toLower())
            field.widestWhole().growing();
        // The party's and the item's names wrap in their columns rather than run on.
        if (c.field == QLatin1String("text1") || c.field == QLatin1String("itemname"))
            field.growing();
    }
    report::setPrintedByPageFooter(l.pageFooter, width, 2880);
    l.reportFooter.name = QStringLiteral("Section5");
    l.reportFooter.height = 0;
    // Drawn narrower than the landscape sheet: spread across it, each column keeping its share.
    report::spanPrintableWidth(l);
    return l;
}

// Only a reference to the side is kept, so it must outlive the window. The controls are made
// first, since the bindings, lookups and criteria take pointers to them, and the orders are loaded
// last, when the list box exists.
OrderTracking::OrderTracking(shell::Parent& parent, const OrderTrackingSide& side,
                             std::function<report::Layout()> layout, QWidget* owner)
    : QWidget(owner), m_parent(parent), m_side(side), m_layout(std::move(layout)),
      m_criteria(std::make_unique<ReportCriteria>())
{
    setObjectName(side.window);
    setWindowTitle(side.caption);

    auto* box = new QVBoxLayout(this);
    Label3 = ui::headingLabel(side.caption, this, 1.5);
    Label3->setObjectName(QStringLiteral("Label3"));
    box->addWidget(Label3);

    auto* top = new QHBoxLayout;
    auto* grid = new QGridLayout;
    top->addLayout(grid);
    top->addStretch(1);
    box->addLayout(top);

    POOpt[0] = criterionBox(side.partyCaption, 0, this);
    ACodeTxt = ui::textBox(QStringLiteral("ACodeTxt"), 8, this);
    ACodeTxt->setFixedWidth(90);
    Acc = new QLineEdit(this);
    Acc->setObjectName(QStringLiteral("Acc"));
    Acc->setReadOnly(true);
    // With no focus the name box is skipped by the Tab key, which goes on from the code to the
    // next criterion.
    Acc->setFocusPolicy(Qt::NoFocus);
    Acc->setMinimumWidth(300);
    grid->addWidget(POOpt[0], 0, 0);
    grid->addWidget(ACodeTxt, 0, 1);
    grid->addWidget(Acc, 0, 2);

    POOpt[1] = criterionBox(side.orderCaption, 1, this);
    OrderList = new QComboBox(this);
    OrderList->setObjectName(QStringLiteral("OrderList"));
    ui::makePickList(OrderList);
    grid->addWidget(POOpt[1], 1, 0);
    grid->addWidget(OrderList, 1, 1, 1, 2);

    POOpt[2] = criterionBox(QStringLiteral("Inventory Item"), 2, this);
    ICode = ui::textBox(QStringLiteral("ICode"), 25, this);
    ICode->setFixedWidth(90);
    IName = new QLineEdit(this);
    IName->setObjectName(QStringLiteral("IName"));
    IName->setReadOnly(true);
    IName->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(POOpt[2], 2, 0);
    grid->addWidget(ICode, 2, 1);
    grid->addWidget(IName, 2, 2);

    auto* buttons = new QVBoxLayout;
    ViewBttn = ui::formButton(QStringLiteral("Display"), QStringLiteral("ViewBttn"), this);
    PrintBttn = ui::formButton(QStringLiteral("Print"), QStringLiteral("PrintBttn"), this);
    buttons->addWidget(ViewBttn);
    buttons->addWidget(PrintBttn);
    buttons->addStretch(1);
    grid->addLayout(buttons, 0, 3, 3, 1);

    m_orderGrid = new ReportGrid(m_orders, orderColumns(side), this);
    m_orderGrid->totalsRow()->hide();
    OrderGrid = m_orderGrid->view();
    OrderGrid->setObjectName(QStringLiteral("OrderGrid"));
    box->addWidget(m_orderGrid, 3);
    Label2 = new QLabel(QStringLiteral("Detail"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    box->addWidget(Label2);
    m_detailGrid = new ReportGrid(m_detail, detailColumns(side), this);
    m_detailGrid->totalsRow()->hide();
    // A single click on a supplying line raises lineActivated, which opens its document. The upper
    // grid does not ask for this, as moving its current row is what matters there.
    m_detailGrid->setClickActivates(true);
    DetailGrid = m_detailGrid->view();
    DetailGrid->setObjectName(QStringLiteral("DetailGrid"));
    box->addWidget(m_detailGrid, 2);
    // One width for each column of orderColumns, in the same order; the loop's bound of 8 has to
    // change along with the two lists.
    const int orderWidths[] = {80, 80, 180, 80, 190, 125, 125, 90};
    for (int i = 0; i < 8; ++i)
        OrderGrid->setColumnWidth(i, orderWidths[i]);
    const int detailWidths[] = {100, 80, 90, 60, 90, 110, 80, 120, 110};
    for (int i = 0; i < 9; ++i)
        DetailGrid->setColumnWidth(i, detailWidths[i]);

    ItemCodeTxt = hiddenBox(QStringLiteral("ItemCodeTxt"), this);
    POTxt = hiddenBox(QStringLiteral("POTxt"), this);
    PartyTxt = hiddenBox(QStringLiteral("PartyTxt"), this);
    OrderTxt = hiddenBox(QStringLiteral("OrderTxt"), this);
    // These four follow the current order line and are read by TrackingDetailQuery. They are bound
    // before the first query runs, so the first row already reaches them.
    m_orders.bind(ItemCodeTxt, QStringLiteral("ItemCode"));
    m_orders.bind(POTxt, side.numberColumn);
    m_orders.bind(PartyTxt, QStringLiteral("PartyCode2"), db::DataControl::Format::Number);
    m_orders.bind(OrderTxt, QStringLiteral("OrderTranNo"), db::DataControl::Format::Number);
    LTranNo = hiddenBox(QStringLiteral("LTranNo"), this);
    LTranType = hiddenBox(QStringLiteral("LTranType"), this);
    // The current supplying line's document number and kind, which DetailGrid_Click hands to the
    // drill-down.
    m_detail.bind(LTranNo, QStringLiteral("TranNo"), db::DataControl::Format::Number);
    m_detail.bind(LTranType, QStringLiteral("TranType"), db::DataControl::Format::Number);

    m_partyLookup = new vouchers::OneBoxLookup(*this, parent.KLVXconn, parent.AccListRst, QStringLiteral("AccCodeList"),
                                               QStringLiteral("AccCodeTxt"), QSize(6480, 2760),
                                               {ACodeTxt, Acc, {side.partyMainType}, 6480, {}});
    m_itemLookup = new ItemCodeLookup(*this, parent.KLVXconn, parent.InvListRst, {{ICode, IName}},
                                      QStringLiteral("ItemCodeList"), QStringLiteral("InvCodeTxt"), QSize(6480, 2760));

    // The criteria in the order they are checked; the statement reads them itself.
    m_criteria->add({.box = POOpt[0], .key = 0, .inputs = {ACodeTxt, Acc}, .valid = nameFilled(Acc),
                     .message = QStringLiteral("Select a valid party to view report"),
                     .title = QStringLiteral("Invalid Party"), .focus = ACodeTxt, .focusBeforeMessage = false});
    m_criteria->add({.box = POOpt[1], .key = 1, .inputs = {OrderList}, .valid = listCodeChosen(OrderList),
                     .message = side.orderMessage, .title = side.orderTitle, .focus = OrderList,
                     .focusBeforeMessage = false});
    m_criteria->add({.box = POOpt[2], .key = 2, .inputs = {ICode, IName}, .valid = nameFilled(IName),
                     .message = QStringLiteral("Select a valid item to view report"),
                     .title = QStringLiteral("Invalid Item"), .focus = ICode, .focusBeforeMessage = false});
    m_criteria->connectToggles();

    // DetailRowRequery: the lower grid follows the upper grid's current line.
    connect(&m_orders, &db::DataControl::currentRowChanged, this, [this] {
        // While rows are being replaced or unbound the current row moves by itself, and a detail
        // query for each such move would be wasted or read half-changed boxes.
        // TrackingSummaryQuery runs the detail once itself when it is done.
        if (!m_binding)
            TrackingDetailQuery();
    });
    connect(ViewBttn, &QPushButton::clicked, this, &OrderTracking::ViewBttn_Click);
    connect(PrintBttn, &QPushButton::clicked, this, &OrderTracking::PrintBttn_Click);
    connect(m_detailGrid, &ReportGrid::lineActivated, this, &OrderTracking::DetailGrid_Click);

    ui::tabOrderFromScreen(this);
    setMinimumSize(1000, 560);
    // Comes last because it fills OrderList, and a failure to read the orders is reported under
    // the window title set above.
    Form_Load();
}

// The grids are deleted by hand because they work on m_orders and m_detail. Those members are
// destroyed before the QWidget base deletes its children, so grids left to the base would outlive
// the data they refer to.
OrderTracking::~OrderTracking()
{
    // Runs a second time if the window was closed before being destroyed, so Form_Unload has to
    // bear being repeated.
    Form_Unload();
    delete m_detailGrid;
    m_detailGrid = nullptr;
    delete m_orderGrid;
    m_orderGrid = nullptr;
}

// A failed read is reported and leaves the entries empty; the window still opens, with an empty
// order list, and the party and item criteria remain usable.
void OrderTracking::Form_Load()
{
    ReportFormLoad(m_parent, *this, {});
    // The year's orders, filled once: orders saved later appear when the window opens again.
    std::vector<OrderEntry> entries;
    try {
        entries = orderListEntries(m_parent.KLVXconn, m_side, m_parent.FYID, QString::fromLatin1(report::ShortDateFormat));
    } catch (const std::exception& e) {
        ui::messageBox(db::failureText(QStringLiteral("The orders could not be read."), e), windowTitle(),
                       ui::Icon::Critical);
    }
    // Filling the list and resetting its index would otherwise send change signals as if the user
    // had chosen an order. The blocker lasts until the function ends.
    const QSignalBlocker quiet(OrderList);
    OrderList->clear();
    // The user sees the description with date and party name, while the plain reference travels as
    // the item's data.
    for (const OrderEntry& entry : entries)
        OrderList->addItem(entry.desc, entry.value);
    // Qt makes the first item added to an empty combo box current, so without this the first order
    // would look chosen.
    OrderList->setCurrentIndex(-1);
    OrderList->setEditText(QString());
}

void OrderTracking::Form_Unload()
{
    {
        // Unbinding can move the current row, and the flag keeps that from starting a detail query
        // on a window that is going away. The inner block restores the flag before the print
        // member is closed.
        const QScopedValueRollback binding(m_binding, true);
        if (m_detailGrid)
            m_detailGrid->unbind();
        if (m_orderGrid)
            m_orderGrid->unbind();
    }
    TrackingPrint.close();
}

// Releases the data as the window closes rather than when it is destroyed, which may come later.
void OrderTracking::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}

// A criterion that is not ticked stays unset, and the statement leaves it out or, for the party,
// asks just for a code above zero. Text that is no number would give party 0, so the criteria
// check has to come before this is used for a query.
TrackingFilter OrderTracking::filter() const
{
    TrackingFilter f;
    if (m_criteria->isTicked(0))
        f.party = ACodeTxt->text().trimmed().toLongLong();
    if (m_criteria->isTicked(1))
        f.order = listCodeValue(OrderList).value_or(QString());
    if (m_criteria->isTicked(2))
        f.item = ICode->text();
    return f;
}

bool OrderTracking::summaryStillShown()
{
    // The comparisons in memory come first and the book is asked last. If the rows were read for
    // party 120 and the box now says 130, the filters differ and Print reads again without asking
    // for the stamp. Testing m_shown first also guards the dereferences after it.
    if (!m_shown || !TrackingRst().isOpen() || m_shown->filter != filter() || m_shown->fyId != m_parent.FYID ||
        m_shown->counted != m_parent.InvMove.sql(QStringLiteral("h")))
        return false;
    try {
        return db::bookStamp(m_parent.KLVXconn) == m_shown->stamp;
    } catch (const std::exception&) {
        return false; // read again, which says what failed
    }
}

bool OrderTracking::TrackingSummaryQuery()
{
    bool ran = false;
    // Forgotten before the read, so a run that fails cannot leave the old record vouching for rows
    // that may be gone.
    m_shown.reset();
    {
        const QScopedValueRollback binding(m_binding, true);
        // Taken once and used both for the statement and for m_shown, so the record describes
        // exactly what was read.
        const TrackingFilter shownFilter = filter();
        db::BookStamp stamp;
        try {
            stamp = db::bookStamp(m_parent.KLVXconn);
        } catch (const std::exception&) {
            // Unknown: the next Print reads again.
        }
        ran = ReportGridReplace(m_parent, m_orders, *m_orderGrid,
                                trackingSummaryQuery(m_side, m_parent.FYID, m_parent.InvMove, shownFilter), windowTitle());
        // The stamp taken before the read: a commit meanwhile makes the next Print read again.
        if (ran && stamp.own >= 0)
            m_shown = ShownSummary{shownFilter, m_parent.FYID, m_parent.InvMove.sql(QStringLiteral("h")), stamp};
    }
    // The row change was muted during the replacement, so the lower grid is brought into line
    // here. Its own outcome does not alter the result, which speaks for the summary alone.
    if (ran)
        TrackingDetailQuery();
    return ran;
}

void OrderTracking::TrackingDetailQuery()
{
    // An empty result leaves the bound boxes empty: the lower grid keeps what it showed.
    if (ItemCodeTxt->text().isEmpty() || POTxt->text().isEmpty() || PartyTxt->text().isEmpty() ||
        OrderTxt->text().isEmpty())
        return;
    // One order number is enough to find the whole group: if orders 41 and 57 share reference,
    // date, party and name, the box may hold 41, and trackingDetailQuery finds both from it. The
    // reference and the party are therefore tested above but not passed on.
    const TrackedLine line{OrderTxt->text().toLongLong(), ItemCodeTxt->text()};
    ReportGridReplace(m_parent, m_detail, *m_detailGrid,
                      trackingDetailQuery(m_side, m_parent.FYID, m_parent.InvMove, line), windowTitle());
}

// The same check and query serve Print, but Display reads again even when the rows on show are
// current.
void OrderTracking::ViewBttn_Click()
{
    ReportViewBttn([this] { return m_criteria->check(); }, [this] { return TrackingSummaryQuery(); });
}

void OrderTracking::PrintBttn_Click()
{
    // The rows on show are printed as they are where the view would read the same again.
    ReportPrintBttn([this] { return m_criteria->check({}, Wording::Print); },
                    [this] { return summaryStillShown() || TrackingSummaryQuery(); },
                    [this] {
                        report::HeaderCaptions captions;
                        captions.bizName = m_parent.BizName;
                        captions.userName = m_parent.UName;
                        // The source wraps the summary's own recordset, so the paper shows the
                        // grid's rows without a query of its own. The layout is built anew for
                        // each print, and KeepMember leaves TrackingPrint open until Form_Unload
                        // closes it.
                        report::printReport(
                            TrackingPrint, [this] { return std::make_shared<report::RecordsetSource>(TrackingRst()); },
                            m_layout(), captions, report::Release::KeepMember, this);
                    });
}

// The side lists the document kinds that may be opened from here; a kind without an entry among
// the drill targets is left out of the list. The document itself comes from the two hidden boxes,
// which follow the current detail line.
void OrderTracking::DetailGrid_Click()
{
    std::vector<DrillTarget> targets;
    for (int kind : m_side.drillKinds)
        if (const DrillTarget* t = drillTarget(entryDrillTargets(), QString::number(kind)))
            targets.push_back(*t);
    EntryDrillDown(m_parent, LTranNo->text(), LTranType->text(), targets);
}

} // namespace reports

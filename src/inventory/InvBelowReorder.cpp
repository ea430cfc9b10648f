/*
 * Lists the items that openBelowReorder returns for the current year in a grid and prints the same
 * choice grouped by category. The two list buttons set ShowAllItems and reload the grid; printing
 * reads that flag but runs a query of its own, so the paper can show later figures than the
 * screen. The year, the kinds of stock movement counted and the connection come from the main
 * window, which has to outlive this one. The report's layout is built apart from the window, by a
 * free function that holds no data.
 */
#include "inventory/InvBelowReorder.h"

#include "inventory/BelowReorder.h"
#include "platform/report/ShapeSource.h"
#include "platform/text/Format.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/TabOrder.h"
#include "shell/Parent.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace inventory {

namespace {
// The part after the semicolon is for negative amounts: -3.5 shows as (3.50). The print format
// adds thousands separators, so 1234.5 is 1234.50 in the grid and 1,234.50 on paper.
const QString GridFormat = QStringLiteral("0.00;(0.00)");
const QString PrintFormat = QStringLiteral("#,##0.00;(#,##0.00)");
} // namespace

InvBelowReorder::InvBelowReorder(shell::Parent& parent, QWidget* owner)
    : QWidget(owner)
    , m_parent(parent)
{
    setObjectName(QStringLiteral("InvBelowReorder"));
    setWindowTitle(QStringLiteral("Inventory Below Re-Order Level"));

    QLabel* heading = ui::headingLabel(QStringLiteral("Inventory Below Re-Order Quantity"), this, 1.5);

    DetailGrid = new QTableWidget(0, 5, this);
    DetailGrid->setObjectName(QStringLiteral("DetailGrid"));
    DetailGrid->setTabKeyNavigation(false); // Tab goes on to the next control
    DetailGrid->setHorizontalHeaderLabels({QStringLiteral("Item Code"), QStringLiteral("Item Name"),
                                           QStringLiteral("Unit"), QStringLiteral("Re-Order Level Quantity"),
                                           QStringLiteral("Balance in Hand")});
    // The grid is for reading only; typing or double-clicking in a cell does not open an editor.
    DetailGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DetailGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DetailGrid->verticalHeader()->setDefaultSectionSize(DetailGrid->fontMetrics().height() + 6);
    DetailGrid->setColumnWidth(0, 110);
    DetailGrid->setColumnWidth(1, 300);
    DetailGrid->setColumnWidth(2, 60);
    DetailGrid->setColumnWidth(3, 170);
    DetailGrid->setColumnWidth(4, 130);
    // Codes and names as long as the catalogue takes stay whole.
    ui::keepColumnsFitted(DetailGrid);

    AllBttn = new QPushButton(QStringLiteral("Show All Items"), this);
    AllBttn->setObjectName(QStringLiteral("AllBttn"));
    NonZeroBttn = new QPushButton(QStringLiteral("Do Not Show Items With Zero (0) Re-Order Level Quantity"), this);
    NonZeroBttn->setObjectName(QStringLiteral("NonZeroBttn"));
    PrintBttn = new QPushButton(QStringLiteral("Print"), this);
    PrintBttn->setObjectName(QStringLiteral("PrintBttn"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(AllBttn);
    buttons->addWidget(NonZeroBttn);
    buttons->addStretch();
    buttons->addWidget(PrintBttn);
    auto* all = new QVBoxLayout(this);
    all->addWidget(heading);
    all->addWidget(DetailGrid, 1);
    all->addLayout(buttons);

    connect(AllBttn, &QPushButton::clicked, this, &InvBelowReorder::AllBttn_Click);
    connect(NonZeroBttn, &QPushButton::clicked, this, &InvBelowReorder::NonZeroBttn_Click);
    connect(PrintBttn, &QPushButton::clicked, this, &InvBelowReorder::PrintBttn_Click);

    resize(840, 520);
    // Loads the first list through the button's handler, so that the flag and the grid agree from
    // the start. DetailGrid has to exist and have its columns by now.
    AllBttn_Click();
    ui::tabOrderFromScreen(this);
}

// Show events come again whenever the window is hidden and shown, so m_placed limits the placing
// to the first one and a position or size chosen by the user stays. It is done here and not in the
// constructor because the parent becomes a QMdiSubWindow only once the widget has been put into
// the main window's area.
void InvBelowReorder::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The list opens in the top left corner of the main window's client area.
    if (!m_placed) {
        m_placed = true;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            sub->move(0, 0);
            // expandedTo takes the larger of each dimension, so the window only grows: 900 by 400
            // becomes 900 by 520.
            sub->resize(sub->size().expandedTo(QSize(880, 520)));
        }
    }
}

// Queries the database again on each call, so pressing either list button also refreshes the
// figures. The cells are plain text copies and do not follow later changes in InvRst.
void InvBelowReorder::showList()
{
    InvRst = openBelowReorder(m_parent.KLVXconn,
                              ShowAllItems ? ReorderList::AllItems : ReorderList::NonZeroReorder, m_parent.FYID,
                              m_parent.InvMove);
    // The row count is set first because setItem needs an existing row; a shorter list also drops
    // the surplus rows of the previous one.
    DetailGrid->setRowCount(InvRst.count());
    int row = 0;
    // first() and next() tell whether they stand on a row, so an empty list skips the loop and
    // leaves the grid without rows.
    for (bool onRow = InvRst.first(); onRow; onRow = InvRst.next(), ++row) {
        const QStringList cells{InvRst.text("ItemCode"), InvRst.text("ItemName"), InvRst.text("Unit"),
                                text::formatNumber(InvRst.real("ReorderLevel"), GridFormat),
                                text::formatNumber(InvRst.real("TBal"), GridFormat)};
        for (int column = 0; column < cells.size(); ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            // Columns 3 and 4 hold the two quantities.
            if (column >= 3)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            DetailGrid->setItem(row, column, item);
        }
    }
    // The loop leaves the recordset past its last row; this puts it back on the first.
    InvRst.first();
    ui::fitColumns(DetailGrid);
}

void InvBelowReorder::AllBttn_Click()
{
    ShowAllItems = true;
    showList();
}

void InvBelowReorder::NonZeroBttn_Click()
{
    ShowAllItems = false;
    showList();
}

void InvBelowReorder::PrintBttn_Click()
{
    report::HeaderCaptions captions;
    captions.bizName = m_parent.BizName;
    captions.userName = m_parent.UName;
    // The choice is copied before printing starts, so the report keeps it even if a list button
    // changes ShowAllItems later.
    const ReorderList which = ShowAllItems ? ReorderList::AllItems : ReorderList::NonZeroReorder;
    shell::Parent& parent = m_parent;
    report::printReport(
        parent.DetailRepRst,
        [&parent, which] {
            return report::ShapeSource::of(db::Shape::open(
                parent.KLVXconn, belowReorderShapeQuery(which, parent.FYID, parent.InvMove)));
        },
        invBelowReorderRepLayout(), captions, report::Release::CloseMember, this);
}

// Builds the report from fixed positions. The column captions in the category header and the
// fields in the detail section share left edges and widths: 0, 1440, 6240, 7200 and 8640, the last
// ending at 10080 within the width of 10095. To move or widen a column, change both places and
// keep the sum inside the width.
report::Layout invBelowReorderRepLayout()
{
    using report::Align;
    using report::Control;
    using report::FontSpec;

    const QString arial = QStringLiteral("Arial");
    const int width = 10095;
    report::Layout l;
    l.name = QStringLiteral("InvBelowReorderRep");
    l.caption = QStringLiteral("Inventory Below Re-Order Level Quantity");
    l.page.paper = report::Paper::A4;
    l.page.leftMargin = 1000;
    l.page.rightMargin = 500;
    l.page.topMargin = l.page.bottomMargin = 300;
    l.reportWidth = width;
    l.font = FontSpec{arial, 9};
    const FontSpec bold{arial, 9, true};

    report::setTitledReportHeader(l.reportHeader, width, QStringLiteral("Inventory Below Re-Order Level Quantity"));

    // The page header takes no room; the column captions are part of the category header instead.
    l.pageHeader.name = QStringLiteral("Section2");
    l.pageHeader.height = 0;

    // One group for each category record. Its detail rows come from the chapter level3, so the
    // shape opened in PrintBttn_Click has to carry a chapter of that name.
    report::Group& category = l.addGroup(QStringLiteral("Section6"), QStringLiteral("Section7"));
    category.chapter = QStringLiteral("level3");
    category.header.height = 720;
    // Keeps the shaded band and the captions under it from being split between two pages.
    category.header.keepTogether = true;
    // The band runs from 40 to 340 down the header, and the category's code and name, from 60 to
    // 315, lie within it. It is added before them.
    category.header.add(Control::box(QStringLiteral("Shape1"), {0, 40, width, 300}, QColor(224, 224, 224)));
    category.header.add(Control::field(QStringLiteral("Text1"), {144, 60, 1296, 255}, QStringLiteral("CatID")))
        .withFont(bold);
    category.header.add(Control::field(QStringLiteral("Text2"), {1440, 60, 7200, 255}, QStringLiteral("catname")))
        .withFont(bold);
    category.header.add(Control::label(QStringLiteral("Label1"), {0, 420, 1440, 255}, QStringLiteral("Item Code")))
        .withFont(bold);
    category.header.add(Control::label(QStringLiteral("Label2"), {1440, 420, 4800, 255}, QStringLiteral("Item Name")))
        .withFont(bold);
    category.header.add(Control::label(QStringLiteral("Label3"), {6240, 420, 960, 255}, QStringLiteral("Unit")))
        .withFont(bold);
    category.header.add(Control::label(QStringLiteral("Label4"), {7200, 420, 1440, 255},
                                       QStringLiteral("Re-Order Level")))
        .withFont(bold)
        .aligned(Align::Right);
    category.header.add(Control::label(QStringLiteral("Label5"), {8640, 420, 1440, 255},
                                       QStringLiteral("Balance in Hand")))
        .withFont(bold)
        .aligned(Align::Right);
    category.footer.height = 0;

    l.detail.name = QStringLiteral("Section1");
    // Just higher than the fields' 255, which leaves a small gap between lines.
    l.detail.height = 270;
    l.detail.add(Control::field(QStringLiteral("Text3"), {0, 0, 1440, 255}, QStringLiteral("itemcode"))).widestWhole();
    // The name wraps in what it has left where the code beside it takes the room it needs.
    l.detail.add(Control::field(QStringLiteral("Text4"), {1440, 0, 4800, 255}, QStringLiteral("itemname"))).growing();
    l.detail.add(Control::field(QStringLiteral("Text5"), {6240, 0, 960, 255}, QStringLiteral("unit")));
    l.detail.add(Control::field(QStringLiteral("Text6"), {7200, 0, 1440, 255}, QStringLiteral("reorderlevel"),
                                PrintFormat))
        .aligned(Align::Right);
    l.detail.add(Control::field(QStringLiteral("Text7"), {8640, 0, 1440, 255}, QStringLiteral("tbal"), PrintFormat))
        .aligned(Align::Right);

    report::setPrintedByPageFooter(l.pageFooter, width, 2880);

    l.reportFooter.name = QStringLiteral("Section5");
    l.reportFooter.height = 0;
    return l;
}

} // namespace inventory

/*
 * Shows a list of items that the user can search and sort, and passes the chosen one to the item
 * master. The recordset Level3 is the single source: filtering, sorting and refreshing act on it,
 * and showRows then copies it into the grid. Row n of the grid therefore stands for row n of
 * Level3, and moving the grid's cursor seeks the recordset to the same place. InvCode keeps the
 * current item code and is empty when there is nothing to choose.
 */
#include "inventory/ChartofInventory.h"

#include "inventory/ItemSearch.h"
#include "inventory/ModifyInventory.h"
#include "inventory/RecordsetGrid.h"
#include "platform/db/Connection.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/Service.h"
#include "platform/ui/TabOrder.h"
#include "shell/Parent.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace inventory {

namespace {

// The order matters beyond the display: InvGrid_HeadClick picks the sort by column number and the
// constructor stretches column 1, so both have to follow a change here.
const std::vector<GridColumn>& finderColumns()
{
    static const std::vector<GridColumn> columns = {
        {QStringLiteral("Item Code"), QStringLiteral("ItemCode")},
        {QStringLiteral("Item Name"), QStringLiteral("ItemName")},
        {QStringLiteral("CatID"), QStringLiteral("CatID")},
        {QStringLiteral("Category Name"), QStringLiteral("CatName")},
        {QStringLiteral("SubCatID"), QStringLiteral("SubCatID")},
        {QStringLiteral("Sub Category Name"), QStringLiteral("SubCatName")},
        {QStringLiteral("Brand Name"), QStringLiteral("BrandName")},
    };
    return columns;
}

} // namespace

ChartofInventory::ChartofInventory(shell::Parent& parent, ModifyInventory& master, QWidget* owner)
    : QDialog(owner), m_parent(parent), m_master(master)
{
    setObjectName(QStringLiteral("ChartofInventory"));
    setWindowTitle(QStringLiteral("Chart of Inventory"));

    QLabel* heading = ui::headingLabel(QStringLiteral("Chart of Inventory"), this, 1.4);

    SearchBox = ui::textBox(QStringLiteral("SearchBox"), 250, this);
    RefBttn = ui::formButton(QStringLiteral("Refresh"), QStringLiteral("RefBttn"), this);
    InvCode = new QLineEdit(this);
    InvCode->setObjectName(QStringLiteral("InvCode"));
    InvCode->setReadOnly(true);
    InvCode->hide();
    InvGrid = new QTableWidget(this);
    InvGrid->setObjectName(QStringLiteral("InvGrid"));
    setUpReadOnlyGrid(InvGrid);

    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Search Item"), this));
    search->addWidget(SearchBox, 1);
    search->addWidget(RefBttn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(search);
    layout->addWidget(InvGrid, 1);
    resize(900, 560);

    // textEdited fires for the user's typing but not for clear() or setText(), so emptying the box
    // from code does not run the search again.
    connect(SearchBox, &QLineEdit::textEdited, this, &ChartofInventory::SearchBox_KeyUp);
    connect(RefBttn, &QPushButton::clicked, this, &ChartofInventory::RefBttn_Click);
    connect(InvGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, &ChartofInventory::InvGrid_HeadClick);
    connect(InvGrid, &QTableWidget::cellDoubleClicked, this, &ChartofInventory::InvGrid_DblClick);
    // Enter hands back the highlighted item, from the list or from the search box.
    ui::onKeys(InvGrid, {Qt::Key_Return, Qt::Key_Enter}, [this] { InvGrid_DblClick(); });
    ui::onKeys(SearchBox, {Qt::Key_Return, Qt::Key_Enter}, [this] { InvGrid_DblClick(); });
    // The signal carries four numbers, of which the lambda takes only the first, the new current
    // row.
    connect(InvGrid, &QTableWidget::currentCellChanged, this, [this](int row) { rowChanged(row); });

    // The rows have to be in the grid before the columns are fitted, since the widths come from
    // their contents.
    refreshLevel3();
    // Every item's code and names whole, not only the first thousand's.
    ui::fitColumnsToEveryRow(InvGrid);
    InvGrid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    ui::tabOrderFromScreen(this);
}

ChartofInventory::~ChartofInventory()
{
    Level3.close();
}

// Replaces Level3 with a new recordset, which drops any filter or sort and brings back the query's
// item code order. After a failed read Level3 is a closed recordset; showRows then empties the
// grid, and the other handlers test for that state before using it.
void ChartofInventory::refreshLevel3()
{
    try {
        Level3 = openFinderList(m_parent.KLVXconn);
    } catch (const db::Error& e) {
        ui::messageBox(db::failureText(QStringLiteral("The chart of inventory could not be read."), e),
                       QStringLiteral("Chart of Inventory"), ui::Icon::Information);
        Level3 = db::Recordset();
    }
    showRows();
}

// Has to run after each change to Level3's rows or their order, or the grid's row numbers no
// longer match the recordset's positions.
void ChartofInventory::showRows()
{
    if (!Level3.isOpen()) {
        InvGrid->setRowCount(0);
        InvCode->clear();
        return;
    }
    fillGrid(InvGrid, Level3, finderColumns());
    InvCode->setText(Level3.hasRow() ? Level3.text("ItemCode") : QString());
}

// Keeps Level3 on the row under the grid's cursor, which is the row InvGrid_DblClick reads. The
// grid must not be sorted on its own, as its row number is used as the position in Level3.
void ChartofInventory::rowChanged(int row)
{
    if (Level3.isOpen() && Level3.seek(row))
        InvCode->setText(Level3.text("ItemCode"));
    else
        InvCode->clear();
}

void ChartofInventory::SearchBox_KeyUp()
{
    // Once nothing matches, the list stays empty until Refresh.
    if (!Level3.isOpen() || Level3.count() == 0)
        return;
    // Text narrows the open recordset without a new query; an emptied box reads the list from the
    // database again.
    if (!SearchBox->text().isEmpty()) {
        Level3.setFilterContains(finderSearchColumns(), SearchBox->text());
        showRows();
    } else {
        refreshLevel3();
        SearchBox->clear();
    }
}

// Reads the list without looking at the row count first, which makes it the way out of a search
// that matched nothing.
void ChartofInventory::RefBttn_Click()
{
    refreshLevel3();
    SearchBox->clear();
}

void ChartofInventory::InvGrid_HeadClick(int column)
{
    if (!Level3.isOpen())
        return;
    // Item code is the second key under category name, so that items of one category stay in code
    // order. Headings other than these three leave the list as it is.
    if (column == 0)
        Level3.setSort(QStringLiteral("itemcode"));
    else if (column == 1)
        Level3.setSort(QStringLiteral("itemname"));
    else if (column == 3)
        Level3.setSort({{QStringLiteral("catname"), Qt::AscendingOrder}, {QStringLiteral("itemcode"), Qt::AscendingOrder}});
    else
        return;
    showRows();
}

void ChartofInventory::InvGrid_DblClick()
{
    if (InvCode->text().isEmpty() || !Level3.hasRow())
        return;
    // All three codes are taken from the current row before the item master is moved and the
    // dialog closed.
    const QString catId = Level3.text("CatID");
    const QString subCatId = Level3.text("SubCatID");
    const QString itemCode = Level3.text("ItemCode");
    m_master.showItem(catId, subCatId, itemCode);
    accept();
}

} // namespace inventory

/*
 * Runs one item search while the dialog is being constructed and shows the result. The constructor
 * prepares the grid first, because Form_Load fills it. Form_Load takes the search text from the
 * dashboard, opens InvRst on the parent's connection and passes it to fillGrid. InvRst then stays
 * open until the destructor closes it.
 */
#include "inventory/SearchItem.h"

#include "inventory/ItemSearch.h"
#include "inventory/RecordsetGrid.h"
#include "platform/db/Connection.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/Service.h"
#include "platform/ui/TabOrder.h"
#include "shell/Navigation.h"
#include "shell/Parent.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace inventory {

SearchItem::SearchItem(shell::Parent& parent, QWidget* owner)
    : QDialog(owner), m_parent(parent)
{
    setObjectName(QStringLiteral("SearchItem"));
    setWindowTitle(QStringLiteral("Search Item"));
    ItemGrid = new QTableWidget(this);
    ItemGrid->setObjectName(QStringLiteral("ItemGrid"));
    setUpReadOnlyGrid(ItemGrid);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ItemGrid);
    ui::keepColumnsFitted(ItemGrid);
    resize(980, 480);
    Form_Load();
    ui::tabOrderFromScreen(this);
}

SearchItem::~SearchItem()
{
    // Reached after a failed search too, when InvRst is still as default-constructed.
    InvRst.close();
}

void SearchItem::Form_Load()
{
    // If the window found is not a shell::Navigation, the cast gives null, m_text stays empty and
    // the search still runs.
    if (auto* dashboard = qobject_cast<shell::Navigation*>(m_parent.windows().find(QStringLiteral("Navigation"))))
        m_text = dashboard->SearchBox->text();
    try {
        InvRst = openItemSearch(m_parent.KLVXconn, m_text, m_parent.FYID, m_parent.InvMove);
    } catch (const db::Error& e) {
        ui::messageBox(db::failureText(QStringLiteral("The items could not be searched."), e),
                       QStringLiteral("Search Item"), ui::Icon::Information);
        // The constructor carries on after this return, so the dialog still exists, with a grid
        // that was never filled.
        return;
    }
    const QString amount = QStringLiteral("#,##0.00;(#,##0.00)");
    // Columns that name no kind are Text. The price is read as money and the balance as a real
    // number, both shown by the same pattern.
    fillGrid(ItemGrid, InvRst,
             {{QStringLiteral("Item Code"), QStringLiteral("ItemCode")},
              {QStringLiteral("Item Name"), QStringLiteral("ItemName")},
              {QStringLiteral("Category Name"), QStringLiteral("CatName")},
              {QStringLiteral("Sub Category Name"), QStringLiteral("SubCatName")},
              {QStringLiteral("Brand Name"), QStringLiteral("BrandName")},
              {QStringLiteral("Selling Price"), QStringLiteral("SellingPrice"), GridColumn::Amount, amount},
              {QStringLiteral("Balance"), QStringLiteral("SumOfBal"), GridColumn::Quantity, amount},
              {QStringLiteral("Unit"), QStringLiteral("Unit")}});
    // The columns hold their codes and figures; the names give way to the dialog's width.
    ui::fitColumns(ItemGrid);
}

} // namespace inventory

/*
 * Hands the main window a factory for each window, so none is built until its factory is called;
 * the lambdas keep a reference to parent, which has to outlive them.
 */
#include "inventory/InventoryWindows.h"

#include "inventory/CatalogueDialogs.h"
#include "inventory/ModifyInventory.h"
#include "inventory/SearchItem.h"
#include "shell/Parent.h"

namespace inventory {

void registerInventoryWindows(shell::Parent& parent)
{
    parent.registerModal(QStringLiteral("ModifyInventory"),
                         [&parent](QWidget* owner) { return new ModifyInventory(parent, owner); });
    parent.registerModal(QStringLiteral("SearchItem"),
                         [&parent](QWidget* owner) { return new SearchItem(parent, owner); });
    registerCatalogueDialogs(parent);
}

} // namespace inventory

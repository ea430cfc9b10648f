#include "inventory/InventoryWindows.h"

#include "inventory/CatalogueDialogs.h"
#include "shell/Parent.h"

namespace inventory {

void registerInventoryWindows(shell::Parent& parent)
{
    (void)parent;
    registerCatalogueDialogs(parent);
}

} // namespace inventory

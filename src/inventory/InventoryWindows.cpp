#include "inventory/InventoryWindows.h"

#include "shell/Parent.h"

namespace inventory {

void registerInventoryWindows(shell::Parent& parent)
{
    (void)parent;
}

} // namespace inventory

#pragma once
// The catalogue's windows, registered by name with the main window.

namespace shell {
class Parent;
}

namespace inventory {

// Registers the item master, the item search and the catalogue's other dialogs with `parent`.
void registerInventoryWindows(shell::Parent& parent);

} // namespace inventory

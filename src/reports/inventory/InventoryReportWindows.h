#pragma once

namespace shell {
class Parent;
}

namespace reports {

// Registers the inventory report windows with the main window under the menus' names.
void registerInventoryReportWindows(shell::Parent& parent);

} // namespace reports

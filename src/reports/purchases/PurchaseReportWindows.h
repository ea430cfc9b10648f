#pragma once

namespace shell {
class Parent;
}

namespace reports {

// The purchase report windows, under the menus' names.
void registerPurchaseReportWindows(shell::Parent& parent);

} // namespace reports

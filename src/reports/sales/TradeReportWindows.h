#pragma once

namespace shell {
class Parent;
}

namespace reports {

// The sale and purchase report windows, under the menus' names.
void registerTradeReportWindows(shell::Parent& parent);

} // namespace reports

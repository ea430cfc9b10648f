#pragma once
// The receivable and payable report windows, registered by name with the main window.

namespace shell {
class Parent;
}

namespace reports {

void registerReceivableWindows(shell::Parent& parent);

} // namespace reports

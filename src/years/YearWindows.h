#pragma once
// The windows of financial years and opening balances, registered by name with the main window.

namespace shell {
class Parent;
}

namespace years {

void registerYearWindows(shell::Parent& parent);

} // namespace years

#pragma once
// The sales windows, registered by name with the main window.

namespace shell {
class Parent;
}

namespace vouchers {

void registerSalesWindows(shell::Parent& parent);

} // namespace vouchers

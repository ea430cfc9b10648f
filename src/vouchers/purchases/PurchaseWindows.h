#pragma once
// The purchase windows, registered by name with the main window.

namespace shell {
class Parent;
}

namespace vouchers {

void registerPurchaseWindows(shell::Parent& parent);

} // namespace vouchers

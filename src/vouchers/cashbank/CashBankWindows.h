#pragma once
// The cash and bank windows, registered by name with the main window.

namespace shell {
class Parent;
}

namespace vouchers {

void registerCashBankWindows(shell::Parent& parent);

} // namespace vouchers

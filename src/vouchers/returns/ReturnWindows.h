#pragma once
// Registers the returns' windows with the main window.

namespace shell {
class Parent;
}

namespace vouchers {

void registerReturnWindows(shell::Parent& parent);

} // namespace vouchers

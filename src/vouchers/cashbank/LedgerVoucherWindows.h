#pragma once

namespace shell {
class Parent;
}

namespace vouchers {

// The general journal and the petty receipt and payment windows, and the voucher printing
// dialog, under their names in the main window's registry.
void registerLedgerVoucherWindows(shell::Parent& parent);

} // namespace vouchers

/*
 * Gives the main window one factory per window name; the factories capture `parent` by reference,
 * so they may run only while it lives.
 */
#include "vouchers/cashbank/CashBankWindows.h"

#include "shell/Parent.h"
#include "vouchers/cashbank/BankReceipts.h"

namespace vouchers {

void registerCashBankWindows(shell::Parent& parent)
{
    // One line per window.
    parent.registerChild(QStringLiteral("BankReceipts"), [&parent] { return new BankReceipts(parent); });
    parent.registerChild(QStringLiteral("BankPayments"), [&parent] { return new BankPayments(parent); });
}

} // namespace vouchers

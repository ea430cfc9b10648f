/*
 * Ties each window name to a lambda that builds the window when the registry calls it, so nothing
 * is constructed here; the lambdas hold `parent` by reference and must not outlive it.
 */
#include "vouchers/cashbank/LedgerVoucherWindows.h"

#include "shell/Parent.h"
#include "vouchers/cashbank/CashVouchers.h"
#include "vouchers/cashbank/GeneralJournal.h"
#include "vouchers/cashbank/PrintVouchers.h"

namespace vouchers {

void registerLedgerVoucherWindows(shell::Parent& parent)
{
    // One line per window.
    parent.registerChild(QString::fromLatin1(GeneralJournalWindow), [&parent] { return new GeneralJournal(parent); });
    // Receipts and payments share one form class; only the kind passed in tells them apart.
    parent.registerChild(QString::fromLatin1(CashReceiptsWindow),
                         [&parent] { return new CashVoucherForm(parent, pettyReceiptKind()); });
    parent.registerChild(QString::fromLatin1(CashPaymentsWindow),
                         [&parent] { return new CashVoucherForm(parent, pettyPaymentKind()); });
    parent.registerModal(QStringLiteral("PrintVouchers"), [&parent](QWidget* owner) { return new PrintVouchers(parent, owner); });
}

} // namespace vouchers

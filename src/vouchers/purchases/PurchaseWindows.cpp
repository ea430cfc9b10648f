#include "vouchers/purchases/PurchaseWindows.h"

#include "shell/Parent.h"
#include "vouchers/purchases/PurchaseBillsSimple.h"

namespace vouchers {

void registerPurchaseWindows(shell::Parent& parent)
{
    // One line per window.
    parent.registerChild(QString::fromLatin1(PurchaseBillWindow), [&parent] { return new PurchaseBillsSimple(parent); });
}

} // namespace vouchers

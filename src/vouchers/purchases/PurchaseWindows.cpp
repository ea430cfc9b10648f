/*
 * Ties each purchase window's name to a factory that builds its form when called; the factories
 * hold the main window by reference, so it must outlive them.
 */
#include "vouchers/purchases/PurchaseWindows.h"

#include "shell/Parent.h"
#include "vouchers/purchases/PurchaseBillsSimple.h"
#include "vouchers/purchases/PurchaseOrders.h"
#include "vouchers/purchases/PurchaseRules.h"

namespace vouchers {

void registerPurchaseWindows(shell::Parent& parent)
{
    // One line per window.
    parent.registerChild(QString::fromLatin1(PurchaseBillWindow), [&parent] { return new PurchaseBillsSimple(parent); });
    parent.registerChild(QString::fromLatin1(PurchaseOrderWindow), [&parent] { return new PurchaseOrders(parent); });
}

} // namespace vouchers

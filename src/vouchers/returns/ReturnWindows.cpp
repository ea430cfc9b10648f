/*
 * Gives the main window a factory for each return form; the factories hold `parent` by reference,
 * so it must outlive them.
 */
#include "vouchers/returns/ReturnWindows.h"

#include "shell/Parent.h"
#include "vouchers/returns/PurchaseReturns.h"
#include "vouchers/returns/SaleReturns.h"

namespace vouchers {

void registerReturnWindows(shell::Parent& parent)
{
    // One line per window.
    parent.registerChild(QString::fromLatin1(SaleReturnWindow), [&parent] { return new SaleReturns(parent); });
    parent.registerChild(QString::fromLatin1(PurchaseReturnWindow), [&parent] { return new PurchaseReturns(parent); });
}

} // namespace vouchers

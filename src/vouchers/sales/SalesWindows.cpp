#include "vouchers/sales/SalesWindows.h"

#include "shell/Parent.h"
#include "vouchers/sales/SaleInvoicesSimple.h"

namespace vouchers {

void registerSalesWindows(shell::Parent& parent)
{
    // One line per window.
    parent.registerChild(QString::fromLatin1(SaleInvoiceWindow), [&parent] { return new SaleInvoicesSimple(parent); });
}

} // namespace vouchers

/*
 * Registers factories for the sale invoice, delivery challan and sale order windows by name; each
 * creates its form when called and holds the main window by reference, so that window must outlive
 * the registrations.
 */
#include "vouchers/sales/SalesWindows.h"

#include "shell/Parent.h"
#include "vouchers/sales/DeliveryChallans.h"
#include "vouchers/sales/OrderRules.h"
#include "vouchers/sales/SaleInvoicesSimple.h"
#include "vouchers/sales/SaleOrders.h"

namespace vouchers {

void registerSalesWindows(shell::Parent& parent)
{
    // One line per window.
    parent.registerChild(QString::fromLatin1(SaleInvoiceWindow), [&parent] { return new SaleInvoicesSimple(parent); });
    parent.registerChild(QString::fromLatin1(DeliveryChallanWindow), [&parent] { return new DeliveryChallans(parent); });
    parent.registerChild(QString::fromLatin1(SaleOrderWindow), [&parent] { return new SaleOrders(parent); });
}

} // namespace vouchers

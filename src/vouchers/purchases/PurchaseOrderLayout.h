#pragma once
// The printed purchase order (`PurchaseOrder`): the sale order's page with the vendor's box,
// the payment terms and the delivery date, five column totals, the terms and conditions, and
// the letterhead printed or left to the company's own paper by the purchase order print
// setting.

#include "platform/report/Layout.h"
#include "vouchers/sales/OrderLayouts.h"

namespace vouchers {

class EntryForm;

report::Layout purchaseOrderLayout();

// The layout's opening steps: everything besides the item lines. `login.layoutCode` and
// `login.topMargin` are Parent.POType and Parent.POTM.
void initPurchaseOrderLayout(report::Layout& layout, const OrderPrintBoxes& boxes, const OrderPrintLogin& login);

// The hand-over: the saved order `tranNo` shown on its layout, modally.
int printPurchaseOrder(EntryForm& form, qint64 tranNo);

} // namespace vouchers

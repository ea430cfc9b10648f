#pragma once
// The printed sale invoices: `Invoice` (A4 with the discount columns), `Invoice0` (A4
// without them), `Invoice01` (A5 landscape on the upper half of an A4 sheet), `Invoice02`
// (A5 portrait, a column in the middle of the sheet), `Invoice6` (80 mm roll) and
// `Invoice60` (the roll format for a range of invoices, one to a page).

#include "platform/report/Layout.h"
#include "vouchers/sales/InvoicePrintRules.h"

namespace vouchers {

// What the layouts read of the login state.
struct InvoiceLogin {
    QString bizName;
    QString bizAdd;
    QString bizTel;
    QString bizEMail;
    QString currencySymbol;
    QString userName;
    int invoiceType = 0; // the layout code
    int invoiceTM = 0;   // top margin on the business's own letterhead, twips
};

// A layout as designed; `kind` must not be None.
report::Layout invoiceLayout(InvoiceLayoutKind kind);
report::Layout invoice60Layout();

// The layout's Initialize: everything it prints besides the item lines, from the invoice's
// boxes and the login state, with the letterhead mode and the totals collapse of its kind.
void initInvoiceLayout(report::Layout& layout, InvoiceLayoutKind kind, const InvoiceBoxes& boxes,
                       const InvoiceLogin& login);
void initInvoice60Layout(report::Layout& layout, const InvoiceLogin& login);

} // namespace vouchers

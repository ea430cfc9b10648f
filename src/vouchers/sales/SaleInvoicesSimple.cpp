#include "vouchers/sales/SaleInvoicesSimple.h"

namespace vouchers {

namespace {

EntryFormSpec saleInvoiceSpec()
{
    EntryFormSpec spec;
    spec.kind = &saleInvoiceKind();
    spec.windowName = QString::fromLatin1(SaleInvoiceWindow);
    spec.caption = QStringLiteral("Sale Invoice");
    spec.heading = QStringLiteral("Sale Invoice");
    return spec;
}

} // namespace

SaleInvoicesSimple::SaleInvoicesSimple(shell::Parent& parent, QWidget* owner)
    : EntryForm(parent, saleInvoiceSpec(), owner)
{
}

} // namespace vouchers

#include "vouchers/sales/SaleInvoicesSimple.h"

#include "platform/ui/Service.h"
#include "vouchers/common/FindForm.h"
#include "vouchers/common/FindRules.h"

#include <QPushButton>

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
    connect(EditBttn, &QPushButton::clicked, this, &SaleInvoicesSimple::EditBttn_Click);
    wireButton(EditBttn);
}

void SaleInvoicesSimple::EditBttn_Click()
{
    FindForm find(parentWindow(), saleInvoiceFind(), this);
    find.setObjectName(QStringLiteral("FindSalesSimple"));
    ui::service().showModal(find);
}

} // namespace vouchers

/*
 * Sets up the sale invoice's entry form and adds printing, a settings dialog and conversion to a
 * delivery challan. saleInvoiceSpec gives the base form its parameters, and the constructor then
 * wires the buttons. A conversion starts with ConvertButtonClick, waits on ConvertTimerDC and ends
 * in ConvertDocument, the steps sharing the description returned by saleInvoiceToChallan.
 */
#include "vouchers/sales/SaleInvoicesSimple.h"

#include "platform/ui/Service.h"
#include "shell/Parent.h"
#include "vouchers/common/Conversion.h"
#include "vouchers/common/FindForm.h"
#include "vouchers/common/FindRules.h"
#include "vouchers/common/PrintHandOver.h"
#include "vouchers/sales/InvoicePrint.h"
#include "vouchers/sales/InvoicePrintRules.h"
#include "vouchers/sales/InvoiceSettings.h"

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
    spec.find = saleInvoiceFind;
    spec.findFormName = QStringLiteral("FindSalesSimple");
    spec.printDocument = [](EntryForm& form, qint64 tranNo) {
        // Set before the print, which is handed this same main window and can read the kind from
        // it.
        form.parentWindow().DocType = SaleInvoiceKind;
        // Without a layout nothing prints: the print says so and the invoice stays shown.
        const bool layoutChosen = invoiceLayoutFor(form.parentWindow().InvoiceType) != InvoiceLayoutKind::None;
        printSaleInvoice(form.parentWindow(), tranNo, &form);
        return layoutChosen;
    };
    return spec;
}

} // namespace

SaleInvoicesSimple::SaleInvoicesSimple(shell::Parent& parent, QWidget* owner)
    : EntryForm(parent, saleInvoiceSpec(), owner)
{
    SetBttn->setEnabled(true);
    connect(SetBttn, &QPushButton::clicked, this, &SaleInvoicesSimple::SetBttn_Click);

    // Convert D.C. works once the delivery challan form is there to receive the challan.
    wireConversion(*this, ConvertBttn2, ConvertTimerDC, saleInvoiceToChallan());
}

void SaleInvoicesSimple::ConvertButtonClick()
{
    if (conversionAvailable(parentWindow(), saleInvoiceToChallan()))
        conversionButtonClick(*this, ConvertBttn2, saleInvoiceToChallan());
}

void SaleInvoicesSimple::ConvertDocument()
{
    convertSavedDocument(*this, saleInvoiceToChallan());
}

void SaleInvoicesSimple::closeEvent(QCloseEvent* event)
{
    // A pending conversion works on this form, so it has to run while the form still exists; the
    // base class handles the close after it.
    ConvertTimerDC.fireNow();
    EntryForm::closeEvent(event);
}

void SaleInvoicesSimple::SetBttn_Click()
{
    InvoiceSettings settings(parentWindow(), this);
    ui::showModal(settings);
}

} // namespace vouchers

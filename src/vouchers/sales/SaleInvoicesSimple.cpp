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
    return spec;
}

} // namespace

SaleInvoicesSimple::SaleInvoicesSimple(shell::Parent& parent, QWidget* owner)
    : EntryForm(parent, saleInvoiceSpec(), owner)
{
    connect(EditBttn, &QPushButton::clicked, this, &SaleInvoicesSimple::EditBttn_Click);
    wireButton(EditBttn);
    PrintTimer.setWork([this] { PrintTimer_Timer(); });
    // The print buttons take part in the save like Save itself: off while it runs.
    for (int index : {0, 1}) {
        wireButton(PrintBill[std::size_t(index)]);
        connect(PrintBill[std::size_t(index)], &QPushButton::clicked, this, [this, index] { PrintBill_Click(index); });
    }
    SetBttn->setEnabled(true);
    connect(SetBttn, &QPushButton::clicked, this, &SaleInvoicesSimple::SetBttn_Click);
    afterSave = [this](int saveMode) { printAfterSave(saveMode); };

    ConvertTimerDC.setWork([this] { ConvertDocument(); });
    // Convert D.C. works once the delivery challan form is there to receive the challan.
    if (conversionAvailable(parent, saleInvoiceToChallan())) {
        connect(ConvertBttn2, &QPushButton::clicked, this, &SaleInvoicesSimple::ConvertButtonClick);
        wireButton(ConvertBttn2);
    }
    // The conversion's save arms the timer and leaves the saved invoice on the screen, its
    // buttons off, until the tick; every other save mode goes on as before.
    afterSave = [this, before = afterSave](int saveMode) {
        if (saveMode == saleInvoiceToChallan().saveMode)
            ConvertTimerDC.arm();
        else if (before)
            before(saveMode);
        else
            NewRecord();
    };
}

void SaleInvoicesSimple::ConvertButtonClick()
{
    if (!ConvertBttn2->isEnabled() || !conversionMayStart(*this, saleInvoiceToChallan()))
        return;
    SaveMode = saleInvoiceToChallan().saveMode;
    ValidateRecord();
}

void SaleInvoicesSimple::ConvertDocument()
{
    convertSavedDocument(*this, saleInvoiceToChallan());
}

void SaleInvoicesSimple::closeEvent(QCloseEvent* event)
{
    ConvertTimerDC.fireNow();
    EntryForm::closeEvent(event);
}

void SaleInvoicesSimple::EditBttn_Click()
{
    FindForm find(parentWindow(), saleInvoiceFind(), this);
    find.setObjectName(QStringLiteral("FindSalesSimple"));
    ui::service().showModal(find);
}

void SaleInvoicesSimple::PrintBill_Click(int index)
{
    SaveMode = index == 0 ? 1 : 2;
    ValidateRecord();
}

void SaleInvoicesSimple::printAfterSave(int saveMode)
{
    switch (saveMode) {
    case 1:
        parentWindow().DocType = SaleInvoiceKind;
        printSaleInvoice(parentWindow(), PrintTranNo, this);
        NewRecord();
        return;
    case 2:
        // The saved invoice stays on the screen, its buttons off, until the voucher is printed.
        PrintTimer.arm();
        return;
    default:
        NewRecord();
        return;
    }
}

void SaleInvoicesSimple::PrintTimer_Timer()
{
    printAccountingVoucher(parentWindow(), PrintTranNo, SaleInvoiceKind, this);
    NewRecord();
}

void SaleInvoicesSimple::SetBttn_Click()
{
    InvoiceSettings settings(parentWindow(), this);
    ui::service().showModal(settings);
}

} // namespace vouchers

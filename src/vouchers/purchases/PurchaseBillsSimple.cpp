#include "vouchers/purchases/PurchaseBillsSimple.h"

#include "platform/ui/Service.h"
#include "shell/Parent.h"
#include "vouchers/common/FindForm.h"
#include "vouchers/common/PrintHandOver.h"
#include "vouchers/purchases/PurchaseBill.h"
#include "vouchers/purchases/PurchaseRules.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

namespace vouchers {

namespace {

EntryFormSpec purchaseBillSpec()
{
    EntryFormSpec spec;
    spec.kind = &purchaseBillKind();
    spec.windowName = QString::fromLatin1(PurchaseBillWindow);
    spec.caption = QStringLiteral("Purchases");
    spec.heading = QStringLiteral("PURCHASES");
    spec.accountCaption = QStringLiteral("Expense Account");
    spec.d1Caption = QStringLiteral("Vendor Invoice No.");
    spec.d2Caption = QStringLiteral("Purchase Order No.");
    spec.receivedCaption = QStringLiteral("Amount Paid");
    spec.partyFillsEmployee = false;
    spec.newPartyButton = NewVendorButton;
    return spec;
}

} // namespace

PurchaseBillsSimple::PurchaseBillsSimple(shell::Parent& parent, QWidget* owner)
    : EntryForm(parent, purchaseBillSpec(), owner)
{
    // The purchase bill has no print settings and converts nothing.
    SetBttn->hide();
    ConvertBttn2->hide();
    // Quantity, unit, scheme, pieces a carton and packing are kept, not shown.
    for (int c : {QuantityCol, UnitCol, SchemeQtyCol, FocCol, PackPcsCol, PackingCol})
        Grid->setColumnHidden(c, true);

    connect(EditBttn, &QPushButton::clicked, this, &PurchaseBillsSimple::EditBttn_Click);
    wireButton(EditBttn);
    PrintTimer.setWork([this] { PrintTimer_Timer(); });
    // The print buttons take part in the save like Save itself: off while it runs.
    for (int index : {0, 1}) {
        wireButton(PrintBill[std::size_t(index)]);
        connect(PrintBill[std::size_t(index)], &QPushButton::clicked, this, [this, index] { PrintBill_Click(index); });
    }
    afterSave = [this](int mode) {
        if (mode == 1) {
            // The bill stays on the form while its print is shown; the form clears after.
            printPurchaseBill(*this, PrintTranNo);
            NewRecord();
        } else if (mode == 2) {
            PrintTimer.arm();
        } else {
            NewRecord();
        }
    };
    D2->installEventFilter(this);
}

bool PurchaseBillsSimple::eventFilter(QObject* watched, QEvent* event)
{
    // D2 is a plain text box: the form's own filter would treat it as an amount box.
    if (watched == D2) {
        if (event->type() == QEvent::FocusOut)
            D2_LostFocus();
        return false;
    }
    return EntryForm::eventFilter(watched, event);
}

void PurchaseBillsSimple::EditBttn_Click()
{
    FindForm find(parentWindow(), purchaseBillFind(), this);
    find.setObjectName(QStringLiteral("FindPurchasesSimple"));
    ui::service().showModal(find);
}

void PurchaseBillsSimple::PrintBill_Click(int index)
{
    if (!PrintBill[std::size_t(index)]->isEnabled())
        return;
    SaveMode = index == 0 ? 1 : 2;
    ValidateRecord();
}

void PurchaseBillsSimple::PrintTimer_Timer()
{
    printAccountingVoucher(parentWindow(), PrintTranNo, purchaseBillKind().tranType, this);
    NewRecord();
}

void PurchaseBillsSimple::D2_LostFocus()
{
    try {
        if (const auto date = purchaseOrderDate(parentWindow().KLVXconn, D2->text(), parentWindow().FYID))
            D2Dt->setText(*date);
    } catch (const db::Error&) {
        // The date box keeps what it has.
    }
}

} // namespace vouchers

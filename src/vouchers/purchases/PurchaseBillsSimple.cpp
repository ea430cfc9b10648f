#include "vouchers/purchases/PurchaseBillsSimple.h"

#include "shell/Parent.h"
#include "vouchers/common/BalancePanels.h"
#include "vouchers/purchases/PurchaseBill.h"
#include "vouchers/purchases/PurchaseRules.h"

#include <QLineEdit>
#include <QPushButton>

namespace vouchers {

namespace {

EntryFormSpec purchaseBillSpec()
{
    EntryFormSpec spec;
    spec.kind = &purchaseBillKind();
    spec.panelHistory = false;
    spec.windowName = QString::fromLatin1(PurchaseBillWindow);
    spec.caption = QStringLiteral("Purchases");
    spec.heading = QStringLiteral("PURCHASES");
    spec.accountCaption = QStringLiteral("Expense Account");
    spec.d1Caption = QStringLiteral("Vendor Invoice No.");
    spec.d2Caption = QStringLiteral("Purchase Order No.");
    spec.receivedCaption = QStringLiteral("Amount Paid");
    spec.partyFillsEmployee = false;
    spec.newPartyButton = NewVendorButton;
    spec.find = purchaseBillFind;
    spec.findFormName = QStringLiteral("FindPurchasesSimple");
    spec.printDocument = [](EntryForm& form, qint64 tranNo) {
        printPurchaseBill(form, tranNo);
        return true;
    };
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

    // The purchase order's number names a purchase order of the year: its date into D2Dt.
    watchOrderDate(*this, D2, D2Dt, purchaseOrderDate, QStringLiteral("purchase order"));
}

} // namespace vouchers

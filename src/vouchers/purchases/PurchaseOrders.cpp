#include "vouchers/purchases/PurchaseOrders.h"

#include "platform/ui/Service.h"
#include "vouchers/common/Conversion.h"
#include "vouchers/common/LetterheadSettings.h"
#include "vouchers/purchases/PurchaseOrderLayout.h"
#include "vouchers/purchases/PurchaseRules.h"
#include "vouchers/sales/SaleOrders.h"

#include <QLineEdit>
#include <QPushButton>

namespace vouchers {

namespace {

EntryFormSpec purchaseOrderSpec()
{
    EntryFormSpec spec;
    spec.kind = &purchaseOrderKind();
    spec.windowName = QString::fromLatin1(PurchaseOrderWindow);
    spec.caption = QStringLiteral("Purchase Orders");
    spec.heading = QStringLiteral("PURCHASE ORDERS");
    spec.d1Box = false;
    spec.d1DateCaption = QStringLiteral("Date to be Delivered");
    // A vendor fills its name, address, telephone and credit days, never the employee.
    spec.partyFillsEmployee = false;
    setOrderFormBasics(spec);
    spec.textBoxes = {{9, QStringLiteral("PInvoice"), QStringLiteral("Purchase Invoice No."), 250}};
    spec.notes = EntryFormSpec::NotesBox{8, QStringLiteral("Terms & Conditions"),
                                         QStringLiteral("Set as Default Terms && Conditions"),
                                         defaultPurchaseOrderTerms, storeDefaultPurchaseOrderTerms};
    // The panel's last price is the latest purchase bill's rate of the item (the chosen
    // vendor's when one is given).
    spec.panelHistoryKind = &purchaseBillKind();
    spec.newPartyButton = NewVendorButton;
    spec.find = purchaseOrderFind;
    spec.findFormName = QStringLiteral("FindPO");
    spec.printDocument = [](EntryForm& form, qint64 tranNo) {
        printPurchaseOrder(form, tranNo);
        return true;
    };
    return spec;
}

} // namespace

PurchaseOrders::PurchaseOrders(shell::Parent& parent, QWidget* owner)
    : EntryForm(parent, purchaseOrderSpec(), owner)
{
    // A refused value gives the cell its previous value back.
    Grid->setRefusalMode(ui::CellRefusals::Mode::Revert);
    PInvoice = TextBoxes.value(9);
    // The delivery date is free text as long as the other references; the vendor's telephone
    // line takes up to 100 characters.
    D1Dt->setMaxLength(250);
    PartyTel->setMaxLength(100);
    // The form's one conversion takes the kit's conversion button, captioned as its own.
    ConvertBttn3 = ConvertBttn2;
    ConvertBttn3->setObjectName(QStringLiteral("ConvertBttn3"));
    ConvertBttn3->setText(QStringLiteral("Convert Purchase"));
    // No right is asked for the print settings, and a save leaves them on.
    SetBttn->setEnabled(true);
    connect(SetBttn, &QPushButton::clicked, this, &PurchaseOrders::SetBttn_Click);
    wireConversion(*this, ConvertBttn3, ConvertTimer2, purchaseOrderToBill());
}

void PurchaseOrders::SetBttn_Click()
{
    LetterheadSettings settings(parentWindow(), purchaseOrderSettings(), this);
    ui::showModal(settings);
}

void PurchaseOrders::closeEvent(QCloseEvent* event)
{
    ConvertTimer2.fireNow();
    EntryForm::closeEvent(event);
}

} // namespace vouchers

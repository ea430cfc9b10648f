/*
 * Sets up the shared entry form for delivery challans, with goods shown by quantity and the price
 * columns hidden. The spec is built first and handed to the base form; the constructor then
 * adjusts the grid and wires the settings and conversion buttons. Conversion runs through
 * ConvertTimerInvoice2, which the button's wiring and closeEvent share: closing the form fires it
 * at once rather than leaving it waiting.
 */
#include "vouchers/sales/DeliveryChallans.h"

#include "platform/ui/Service.h"
#include "shell/Parent.h"
#include "vouchers/common/Conversion.h"
#include "vouchers/common/LetterheadSettings.h"
#include "vouchers/sales/OrderLayouts.h"
#include "vouchers/sales/OrderRules.h"

#include <QLineEdit>
#include <QPushButton>

namespace vouchers {

namespace {

EntryFormSpec deliveryChallanSpec()
{
    EntryFormSpec spec;
    spec.kind = &deliveryChallanKind();
    spec.windowName = QString::fromLatin1(DeliveryChallanWindow);
    spec.caption = QStringLiteral("Delivery Challans");
    spec.heading = QStringLiteral("DELIVERY CHALLANS");
    spec.d1Caption = QStringLiteral("Purchase Order No.");
    spec.partyFillsEmployee = false;
    spec.accountBox = false;
    spec.d2Boxes = false; // an order's number and date, kept through every save
    spec.employeeList = false;
    spec.termsBox = false;
    spec.balanceBox = false;
    spec.totalsPanel = false;
    spec.moneySums = false;
    spec.amountWords = false;
    spec.voucherButton = false;
    // The leading number is the key under which the constructor fetches a box from TextBoxes, so
    // 10, 7 and 8 must stay the same in both places.
    spec.textBoxes = {{10, QStringLiteral("InvoiceNo"), QStringLiteral("Invoice No."), 100},
                      {7, QStringLiteral("Vehicle"), QStringLiteral("Vehicle Description "), 250},
                      {8, QStringLiteral("Driver"), QStringLiteral("Driver Name "), 250},
                      // the time an order was converted into this challan
                      {6, QStringLiteral("Text6"), QString(), 250}};
    spec.hiddenColumns = {UnitCol,     RateCol,      GrossAmtCol, DiscRateCol, DiscAmtCol,
                          ItemValueCol, SchemeQtyCol, FocCol,      PackPcsCol,  PackingCol};
    // Captions go by column position, so hidden columns keep theirs too: of the 17 captions here,
    // hiddenColumns takes 10 out of sight and leaves 7 showing.
    spec.columnCaptions = {QStringLiteral("Item Code"),      QStringLiteral("Description"),
                           QStringLiteral("Quantity (Crtns)"), QStringLiteral("Quantity (Pcs)"),
                           QStringLiteral("FOC (Crtns)"),    QStringLiteral("FOC (Pcs)"),
                           QStringLiteral("Total (Crtns)"),  QStringLiteral("Unit"),
                           QStringLiteral("Rate"),           QStringLiteral("Gross Amount"),
                           QStringLiteral("Disc %"),         QStringLiteral("Discount"),
                           QStringLiteral("Net Amount"),     QStringLiteral("SchemeQty"),
                           QStringLiteral("FOC"),            QStringLiteral("PackPcs"),
                           QStringLiteral("Packing Detail")};
    spec.panelPrices = false;
    spec.panelHistory = false;
    spec.quantitySum = true; // "Total (Crtns)"
    spec.find = deliveryChallanFind;
    spec.findFormName = QStringLiteral("FindDC");
    spec.printDocument = [](EntryForm& form, qint64 tranNo) {
        printDeliveryChallan(form, tranNo);
        return true;
    };
    return spec;
}

} // namespace

DeliveryChallans::DeliveryChallans(shell::Parent& parent, QWidget* owner)
    : EntryForm(parent, deliveryChallanSpec(), owner)
{
    // A refused value gives the cell its previous value back.
    Grid->setRefusalMode(ui::CellRefusals::Mode::Revert);
    // The grid shows quantities only: they take the room the prices leave.
    Grid->setColumnWidth(ItemNameCol, 300);
    // The range follows the order of the column constants, both ends included; a column placed
    // between them would take this width as well.
    for (int c = CrtnCol; c <= QuantityCol; ++c)
        Grid->setColumnWidth(c, 105);
    InvoiceNo = TextBoxes.value(10);
    Vehicle = TextBoxes.value(7);
    Driver = TextBoxes.value(8);
    SetBttn->setEnabled(true);
    connect(SetBttn, &QPushButton::clicked, this, &DeliveryChallans::SetBttn_Click);
    wireButton(SetBttn);
    ConvertBttn2->hide();
    ConvertBttn4->show();
    wireConversion(*this, ConvertBttn4, ConvertTimerInvoice2, challanToSaleInvoice());
}

void DeliveryChallans::SetBttn_Click()
{
    // The dialog is a local object, so it lasts only until showModal returns and this function
    // ends.
    LetterheadSettings settings(parentWindow(), deliveryChallanSettings(), this);
    ui::showModal(settings);
}

void DeliveryChallans::closeEvent(QCloseEvent* event)
{
    // This comes before the base handler because the timer is a member of the form: once the form
    // is gone, a waiting conversion would go with it.
    ConvertTimerInvoice2.fireNow();
    EntryForm::closeEvent(event);
}

} // namespace vouchers

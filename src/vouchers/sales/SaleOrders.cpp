/*
 * Sets up the sale order's entry form: parameters, printing and two conversions, to a sale invoice
 * and to a delivery challan. saleOrderSpec sets the order's own texts and boxes and calls
 * setOrderFormBasics for the settings shared with other order forms. The base constructor builds
 * the form from that spec, after which SaleOrders picks up its two extra text boxes and ties each
 * conversion button to its own timer.
 */
#include "vouchers/sales/SaleOrders.h"

#include "shell/Parent.h"
#include "vouchers/common/Conversion.h"
#include "vouchers/sales/OrderLayouts.h"
#include "vouchers/sales/OrderRules.h"

#include <QLineEdit>
#include <QPushButton>

namespace vouchers {

namespace {

EntryFormSpec saleOrderSpec()
{
    EntryFormSpec spec;
    spec.kind = &saleOrderKind();
    spec.windowName = QString::fromLatin1(SaleOrderWindow);
    spec.caption = QStringLiteral("Sale Orders");
    spec.heading = QStringLiteral("SALE ORDERS");
    spec.d1Caption = QStringLiteral("Customer Order Ref.");
    spec.d1DateCaption = QStringLiteral("Delivery Date");
    setOrderFormBasics(spec);
    // The constructor looks these boxes up by the numbers 9 and 10, so the numbers must stay the
    // same in both places.
    spec.textBoxes = {{9, QStringLiteral("DCNo"), QStringLiteral("Delievery Challan No"), 250},
                      {10, QStringLiteral("InvoiceNo"), QStringLiteral("Invoice No."), 250}};
    // The panel's last price is the customer's latest sale invoice rate.
    spec.panelHistoryKind = &saleInvoiceKind();
    spec.find = saleOrderFind;
    spec.findFormName = QStringLiteral("FindSO");
    spec.printDocument = [](EntryForm& form, qint64 tranNo) {
        printSaleOrder(form, tranNo);
        return true;
    };
    return spec;
}

} // namespace

void setOrderFormBasics(EntryFormSpec& spec)
{
    spec.accountBox = false;
    spec.d2Boxes = false;
    spec.locationList = false;
    spec.totalsPanel = false;
    spec.voucherButton = false;
    spec.orderDateWatch = false;
    // Hidden columns stay in the grid and keep their place in the captions: of the 17 captions
    // below, these six are not shown, which leaves 11 visible.
    spec.hiddenColumns = {QuantityCol, UnitCol, SchemeQtyCol, FocCol, PackPcsCol, PackingCol};
    spec.columnCaptions = {QStringLiteral("Item Code"),   QStringLiteral("Description"), QStringLiteral("Qty (Crtns)"),
                           QStringLiteral("Qty (Pcs)"),   QStringLiteral("FOC (Ctns)"),  QStringLiteral("FOC (Pcs)"),
                           QStringLiteral("Quantity"),    QStringLiteral("Unit"),        QStringLiteral("Rate"),
                           QStringLiteral("Gross Amount"), QStringLiteral("Disc %"),     QStringLiteral("Discount"),
                           QStringLiteral("Net Amount"),  QStringLiteral("SchemeQty"),   QStringLiteral("FOC"),
                           QStringLiteral("PackPcs"),     QStringLiteral("Packing Detail")};
    spec.panelHistory = false;
}

SaleOrders::SaleOrders(shell::Parent& parent, QWidget* owner)
    : EntryForm(parent, saleOrderSpec(), owner)
{
    DCNo = TextBoxes.value(9);
    InvoiceNo = TextBoxes.value(10);
    SetBttn->hide();
    ConvertBttn4->show();
    wireConversion(*this, ConvertBttn4, ConvertTimerInvoiceSimple, saleOrderToInvoice());
    wireConversion(*this, ConvertBttn2, ConvertTimerDC, saleOrderToChallan());
}

void SaleOrders::closeEvent(QCloseEvent* event)
{
    // Each timer may hold its own waiting conversion, so both are fired, the invoice first and the
    // challan second, before the base class handles the close.
    ConvertTimerInvoiceSimple.fireNow();
    ConvertTimerDC.fireNow();
    EntryForm::closeEvent(event);
}

} // namespace vouchers

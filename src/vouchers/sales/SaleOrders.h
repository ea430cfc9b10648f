#pragma once
// The sale order form: the document kit's entry form with the sale order's parameters (kind
// 93, the customer with credit days and employee, lines priced but no ledger line, saved at
// the default stock location), its challan and invoice numbers and its printed order.
// "Convert Invoice" and "Convert D.C." save the order and, one second later, write the sale
// invoice or the delivery challan and open it.

#include "platform/ui/DeferredTimer.h"
#include "vouchers/common/EntryForm.h"

namespace vouchers {

// What the sale and purchase order forms share: no ledger account, second reference, stock
// location, totals panel, voucher button or order date watch; the grid shows cartons, pieces,
// rate, discount and amount under the orders' captions; the panel gives the last rate, not a
// history table.
void setOrderFormBasics(EntryFormSpec& spec);

class SaleOrders : public EntryForm {
    Q_OBJECT
public:
    explicit SaleOrders(shell::Parent& parent, QWidget* owner = nullptr);

    QLineEdit* DCNo = nullptr;      // text9
    QLineEdit* InvoiceNo = nullptr; // text10

    ui::DeferredTimer ConvertTimerInvoiceSimple{1000};
    ui::DeferredTimer ConvertTimerDC{1000};

protected:
    // A conversion still waiting for its tick is made before the form goes.
    void closeEvent(QCloseEvent* event) override;
};

} // namespace vouchers

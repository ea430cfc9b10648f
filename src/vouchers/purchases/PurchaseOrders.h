#pragma once
// The purchase order form: the document kit's entry form with the purchase order's parameters
// (kind 92, the vendor with credit days and employee, lines priced at the purchase price and
// scheme and stored as stock in, no ledger line, saved at the default stock location), its
// terms and conditions with their company default, its purchase invoice number, its print
// settings and its printed order. "Convert Purchase" saves the order and, one second later,
// writes the purchase bill and opens it.

#include "platform/ui/DeferredTimer.h"
#include "vouchers/common/EntryForm.h"

namespace vouchers {

class PurchaseOrders : public EntryForm {
    Q_OBJECT
public:
    explicit PurchaseOrders(shell::Parent& parent, QWidget* owner = nullptr);

    QLineEdit* PInvoice = nullptr;       // text9: the purchase bill made from the order
    QPushButton* ConvertBttn3 = nullptr; // "Convert Purchase"

    // The purchase bill, one second after the save that asked for it, once.
    ui::DeferredTimer ConvertTimer2{1000};

public slots:
    void SetBttn_Click();

protected:
    // A conversion still waiting for its tick is made before the form goes.
    void closeEvent(QCloseEvent* event) override;
};

} // namespace vouchers

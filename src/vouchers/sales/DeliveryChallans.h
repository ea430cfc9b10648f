#pragma once
// The delivery challan form: the document kit's entry form with the challan's parameters
// (kind 94, the customer alone, stock out, no ledger line or open amount, quantities shown and
// prices kept), its vehicle, driver and invoice number, its print settings and its printed
// challan. "Convert Invoice" saves the challan and, one second later, writes its sale invoice
// and opens it.

#include "platform/ui/DeferredTimer.h"
#include "vouchers/common/EntryForm.h"

namespace vouchers {

class DeliveryChallans : public EntryForm {
    Q_OBJECT
public:
    explicit DeliveryChallans(shell::Parent& parent, QWidget* owner = nullptr);

    QLineEdit* InvoiceNo = nullptr; // text10
    QLineEdit* Vehicle = nullptr;   // text7
    QLineEdit* Driver = nullptr;    // text8

    // The sale invoice, one second after the save that asked for it, once.
    ui::DeferredTimer ConvertTimerInvoice2{1000};

public slots:
    void SetBttn_Click();

protected:
    // A conversion still waiting for its tick is made before the form goes.
    void closeEvent(QCloseEvent* event) override;
};

} // namespace vouchers

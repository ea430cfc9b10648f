#pragma once
// The sale invoice form: the document kit's entry form with the sale invoice's parameters
// (kind 32, income account and customer, stock out, receivables), and its printing: Print
// and Voucher save the invoice and then print it on its layout or as its accounting voucher.
// "Convert D.C." saves the invoice and, one second later, writes its delivery challan and
// opens it.

#include "platform/ui/DeferredTimer.h"
#include "vouchers/common/EntryForm.h"

namespace vouchers {

class SaleInvoicesSimple : public EntryForm {
    Q_OBJECT
public:
    explicit SaleInvoicesSimple(shell::Parent& parent, QWidget* owner = nullptr);

    // The delivery challan, one second after the save that asked for it, once.
    ui::DeferredTimer ConvertTimerDC{1000};

public slots:
    void SetBttn_Click();
    // Convert D.C.: the checks, then the save that arms ConvertTimerDC.
    void ConvertButtonClick();
    // ConvertTimerDC's tick: the challan of the invoice just saved.
    void ConvertDocument();

protected:
    // A conversion still waiting for its tick is made before the form goes.
    void closeEvent(QCloseEvent* event) override;
};

inline constexpr char SaleInvoiceWindow[] = "SaleInvoicesSimple";

} // namespace vouchers

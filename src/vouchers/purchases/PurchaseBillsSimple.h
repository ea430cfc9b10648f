#pragma once
// The purchase bill form: the document kit's entry form with the purchase bill's parameters
// (kind 22, expense account and vendor, stock in, payables), the purchase order's date, its
// find form and its two prints.

#include "platform/ui/DeferredTimer.h"
#include "vouchers/common/EntryForm.h"

namespace vouchers {

class PurchaseBillsSimple : public EntryForm {
    Q_OBJECT
public:
    explicit PurchaseBillsSimple(shell::Parent& parent, QWidget* owner = nullptr);

    // The accounting voucher, one second after the save that asked for it, once.
    ui::DeferredTimer PrintTimer{1000};

public slots:
    // Find: the purchase bills' find form, modal.
    void EditBttn_Click();
    // 0 Print, 1 Voucher: save first, then print.
    void PrintBill_Click(int index);
    void PrintTimer_Timer();
    // The purchase order's date into D2Dt.
    void D2_LostFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

inline constexpr char PurchaseBillWindow[] = "PurchaseBillsSimple";

} // namespace vouchers

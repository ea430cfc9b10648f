#pragma once
// The sale invoice form: the document kit's entry form with the sale invoice's parameters
// (kind 32, income account and customer, stock out, receivables).

#include "vouchers/common/EntryForm.h"

namespace vouchers {

class SaleInvoicesSimple : public EntryForm {
    Q_OBJECT
public:
    explicit SaleInvoicesSimple(shell::Parent& parent, QWidget* owner = nullptr);

public slots:
    // Find: the sale invoices' find form, modal.
    void EditBttn_Click();
};

inline constexpr char SaleInvoiceWindow[] = "SaleInvoicesSimple";

} // namespace vouchers

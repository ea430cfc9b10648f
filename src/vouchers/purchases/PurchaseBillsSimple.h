#pragma once
// The purchase bill form: the document kit's entry form with the purchase bill's parameters
// (kind 22, expense account and vendor, stock in, payables), the purchase order's date, its
// find form and its two prints.

#include "vouchers/common/EntryForm.h"

namespace vouchers {

class PurchaseBillsSimple : public EntryForm {
    Q_OBJECT
public:
    explicit PurchaseBillsSimple(shell::Parent& parent, QWidget* owner = nullptr);
};

inline constexpr char PurchaseBillWindow[] = "PurchaseBillsSimple";

} // namespace vouchers

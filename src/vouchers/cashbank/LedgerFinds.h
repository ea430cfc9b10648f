#pragma once
// The find forms of the general journal (FindGJV) and the petty receipts and payments
// (FindCashReceipts, FindCashPayments): parameter sets of the kit's find form.

#include "vouchers/common/FindRules.h"

namespace vouchers {

FindKind findGJV();
FindKind findCashReceipts();
FindKind findCashPayments();

} // namespace vouchers

#pragma once
// The printed receipt or payment note (RecPay) of one saved receipt or payment: letterhead,
// title by document kind, the party, how the money moved, a "CANCELLED" mark, the documents
// settled, the amount with the deductions that complete it, the words and the signatures.

#include "platform/report/Layout.h"
#include "platform/text/Money.h"

#include <QString>

class QWidget;

namespace shell {
class Parent;
}

namespace vouchers {

struct CashBankKind;

// The layout as designed (run-time captions empty, the preview titled "Original").
report::Layout recPayLayout();

// What the layout's start reads: the letterhead, the symbol, the user, the kind, and the
// row's amounts that decide which deduction rows show.
struct RecPayStart {
    QString bizName, bizAdd, bizTel;
    QString currencySymbol;
    QString userName;
    int docType = 0;
    text::Money whTax;      // carriage
    text::Money advAdj;     // additionaltax
    text::Money discount;
    text::Money trAmount;
    text::Money received;
};

// The layout's start: captions by kind, zero deduction rows hidden with the rows below moved
// up, the total row hidden when the party's total equals the amount received or paid.
void initRecPayLayout(report::Layout& layout, const RecPayStart& start);

// Prints the note of the saved document `tranNo` through the print hand-over (DocType, then
// VoucherRst with the note's row). Returns the preview's result.
int printRecPay(shell::Parent& parent, const CashBankKind& kind, qint64 tranNo, QWidget* owner = nullptr);

} // namespace vouchers

#pragma once
// The accounting voucher layouts: a document's ledger lines with their debits and credits,
// the totals, the amount in words and the signature boxes, one voucher to a page. `Voucher1`
// (cash, bank and journal documents) prints each line's description under the account name;
// `Voucher2` (item documents) does not.

#include "platform/report/Layout.h"
#include "vouchers/common/VoucherPrintRules.h"

namespace vouchers {

// The letterhead the vouchers and the petty cash note print across `width` (all the note's
// width, so that what is under a line left out moves up with it): the company's name
// (CoName), its address and telephone lines (CoAdd, CoTel, left out when empty) and the grey
// rule under them (HeadLine).
void addNoteLetterhead(report::Section& section, int width);

// The layout as designed (run-time captions empty). `kind` must not be None.
report::Layout voucherLayout(VoucherLayoutKind kind);

// What the layouts fill as they start.
struct VoucherCaptions {
    QString bizName;
    QString bizAdd;
    QString bizTel;
    QString currencySymbol;
    QString userName;
    int docType = 0;
};

// The layout's Initialize: company lines, the debit and credit headings with the currency
// symbol, the title by document kind (empty for a kind the layout does not name) and the
// user's name under "Prepared By".
void initVoucherLayout(report::Layout& layout, VoucherLayoutKind kind, const VoucherCaptions& captions);

} // namespace vouchers

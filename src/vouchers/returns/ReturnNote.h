#pragma once
// The printed credit note (SReturn) and debit note (PReturn): one design, its header taken
// from the return's form as it shows the saved document, its lines from the saved item lines
// handed over in Parent.VoucherRst (released when the preview closes).

#include "platform/report/Layout.h"

#include <QDate>
#include <QString>

namespace vouchers {

class EntryForm;

enum class ReturnNote { Credit, Debit };

// What the layout copies from the form, as the boxes show it; the dates as printed.
struct ReturnNoteBoxes {
    QString DocNo;
    QDate TrDate;
    QString Terms;
    QString PartyNameTxt, PartyAddress, PartyTel;
    QString D1, D1Dt, D2, D2Dt;
    QString Desc;
    QString Discount, GTotal, Carriage, NetTotal, Received, Balance;
    QString AmtWords;
    bool CancelOption = false;
};
// A value snapshot of the form: a picker's date and a typed date that reads as one print as
// "dd-mm-yyyy"; any other typed text prints as it stands, but the returned invoice's or bill's
// number, which prints as a whole number as it is stored.
ReturnNoteBoxes returnNoteBoxes(const EntryForm& form);

struct ReturnNoteLogin {
    QString bizName, bizAdd, bizTel, bizEMail;
    QString currencySymbol;
    QString userName;
};

// The layout as designed: "SReturn" captioned "Sale Return / Credit Note", or "PReturn"
// captioned "Purchase Return / Debit Note".
report::Layout returnNoteLayout(ReturnNote note);
// Its start: logo or centred letterhead, the form's values, the captions, "Prepared By: ".
void initReturnNote(report::Layout& layout, ReturnNote note, const ReturnNoteBoxes& boxes,
                    const ReturnNoteLogin& login);

// Shows the saved return `tranNo` (its lines) with the header and totals of `form`. Returns
// the preview's result.
int printReturnNote(EntryForm& form, ReturnNote note, qint64 tranNo);

} // namespace vouchers

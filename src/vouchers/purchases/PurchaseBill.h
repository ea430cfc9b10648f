#pragma once
// The printed purchase bill: its banded layout, its start from the purchase bill form's boxes
// and the login's letterhead, and the print through the kit's hand-over (DocType 22, the
// bill's saved lines in Parent.VoucherRst, released when the preview closes).

#include "platform/report/Layout.h"

#include <QDate>
#include <QString>

namespace shell {
class Parent;
}

namespace vouchers {

class EntryForm;

// What the layout copies from the form, as the boxes show it.
struct PurchaseBillBoxes {
    QString DocNo;
    QDate TrDate;
    QString Terms;
    QString PartyNameTxt, PartyAddress, PartyTel;
    QString D1, D1Dt, D2, D2Dt;
    QString Discount, GTotal, Carriage, NetTotal, Received, Balance;
    QString AmtWords;
    bool CancelOption = false;
};
PurchaseBillBoxes purchaseBillBoxes(const EntryForm& form);

struct PurchaseBillLogin {
    QString bizName, bizAdd, bizTel, bizEMail;
    QString currencySymbol;
    QString userName;
};

// The layout as designed ("PurchaseBill", captioned "Purchase Bill").
report::Layout purchaseBillLayout();
// Its start: logo or widened letterhead, the form's values, the captions, "Prepared By: ".
void initPurchaseBill(report::Layout& layout, const PurchaseBillBoxes& boxes, const PurchaseBillLogin& login);

// Shows the saved bill `tranNo` (its lines) with the header and totals of `form`. Returns
// the preview's result.
int printPurchaseBill(EntryForm& form, qint64 tranNo);

} // namespace vouchers

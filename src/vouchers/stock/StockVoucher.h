#pragma once
// The printed item vouchers of the stock documents: "AddInvAdjustment", "RedInvAdjustment" and
// "InvTransfer" (the lines with their cartons, rates and amounts, the location or both
// locations, the remarks, the amount in words and the three signature captions), their start
// from the entry form's boxes and the print through the kit's hand-over.

#include "platform/report/Layout.h"

#include <QDate>
#include <QString>

namespace vouchers {

class EntryForm;

// What a voucher copies from the form, as its boxes show it.
struct StockVoucherBoxes {
    QString DocNo;
    QDate TrDate;
    QString location;   // LocationList (a transfer's source)
    QString locationTo; // LocationList2 (transfers)
    QString Desc;
    QString AmtWords;
    bool CancelOption = false;
};
StockVoucherBoxes stockVoucherBoxes(const EntryForm& form);

struct StockVoucherLogin {
    QString bizName, bizAdd, bizTel, bizEMail;
    QString currencySymbol;
    QString userName;
};

// The layout of kind 45, 47 or 43 as designed.
report::Layout stockVoucherLayout(int tranType);
// Its start: logo or centred letterhead, the form's values, "Total  " and the symbol, the user.
void initStockVoucher(report::Layout& layout, int tranType, const StockVoucherBoxes& boxes,
                      const StockVoucherLogin& login);

// Shows the saved document `tranNo` (its lines) with the header of `form`. Returns the
// preview's result.
int printStockVoucher(EntryForm& form, qint64 tranNo);

} // namespace vouchers

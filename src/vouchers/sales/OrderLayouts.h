#pragma once
// The printed delivery challan (`DeliveryChallan`: quantities only, the letterhead by the
// challan print setting) and sale order (`SaleOrder`: quantities, rates and amounts, always
// with the letterhead). Both take their header from the entry form's boxes as they stand
// after the save, and their lines from the saved document.

#include "platform/report/Layout.h"

#include <QDate>
#include <QString>

namespace vouchers {

class EntryForm;

// The boxes a printed challan or order reads from its entry form.
struct OrderPrintBoxes {
    QString DocNo;
    QDate TrDate;
    QString Terms;
    QString PartyNameTxt, PartyAddress, PartyTel;
    QString D1, D1Dt;
    QString Vehicle, Driver; // the challan's
    QString Desc;
    QString AmtWords; // the order's
    int CancelOption = 0;
};

// What the layouts read of the login state.
struct OrderPrintLogin {
    QString bizName, bizAdd, bizTel, bizEMail;
    QString currencySymbol;
    QString userName;
    int layoutCode = 1; // the challan's DCType
    int topMargin = 0;  // and DCTM, twips
};

report::Layout deliveryChallanLayout();
report::Layout saleOrderLayout();

// The layouts' Initialize: everything besides the item lines.
void initDeliveryChallanLayout(report::Layout& layout, const OrderPrintBoxes& boxes, const OrderPrintLogin& login);
void initSaleOrderLayout(report::Layout& layout, const OrderPrintBoxes& boxes, const OrderPrintLogin& login);

// The form's boxes as the layouts read them.
OrderPrintBoxes orderPrintBoxes(const EntryForm& form);

// The hand-over: the saved document `tranNo` shown on its layout, modally.
int printDeliveryChallan(EntryForm& form, qint64 tranNo);
int printSaleOrder(EntryForm& form, qint64 tranNo);

} // namespace vouchers

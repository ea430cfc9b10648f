#pragma once
// The returns' own rules without windows: their find forms' parameters and the look-up of
// the document a return names (the sale invoice of a credit note, the purchase of a debit
// note). The rest of a return (checks, posting, loading) is the document kit's, run with the
// kinds saleReturnKind() and purchaseReturnKind().

#include "vouchers/common/FindRules.h"

#include <QDate>
#include <QString>

#include <optional>

namespace db {
class Connection;
}

namespace vouchers {

// Sale returns (kind 35), opened in SaleReturns after right 100.
FindKind saleReturnFind();
// Purchase returns (kind 25), opened in PurchaseReturns after right 62.
FindKind purchaseReturnFind();

// The date of the live sale invoice (kind 31 or 32) of the year whose serial is `invoiceNo`;
// nullopt when there is none or `invoiceNo` is not a whole number.
std::optional<QDate> returnedInvoiceDate(db::Connection& conn, const QString& invoiceNo, int fyId);

// What a debit note takes over from the purchase it names: the purchase's date and the
// vendor's invoice number and date as the purchase keeps them (empty when not kept).
struct ReturnedPurchase {
    QDate tranDate;
    QString d1;
    QString d1Date;
};
// The live purchase (kind 21 or 22) of the year whose serial is `purchaseNo`; nullopt when
// there is none or `purchaseNo` is not a whole number.
std::optional<ReturnedPurchase> returnedPurchase(db::Connection& conn, const QString& purchaseNo, int fyId);

} // namespace vouchers

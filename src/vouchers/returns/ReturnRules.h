#pragma once
// The returns' own rules without windows: their find forms' parameters and the look-up of
// the document a return names (the sale invoice of a credit note, the purchase of a debit
// note). The rest of a return (checks, posting, loading) is the document kit's, run with the
// kinds saleReturnKind() and purchaseReturnKind().

#include "vouchers/common/DocumentKind.h"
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

// What a credit note takes over from the sale invoice it names (its date), and a debit note
// from the purchase bill (its date, and the vendor's invoice number and date as the bill keeps
// them: the number its aging row holds, its header's for a converted bill not saved since).
struct ReturnedDocument {
    QDate tranDate;
    QString d1;
    QString d1Date;
    bool own = false; // the return's party's
    qint64 tranNo = 0; // its key
};
// The live invoice or bill of the year, of the kinds `returnKind` returns against, whose serial
// is `number`: the party's own first (its invoices or bills of the year before the opening ones
// carried into it, the first of several by when they were written), else the first another
// party holds. nullopt when there is none or `number` is not a whole number.
std::optional<ReturnedDocument> returnedDocument(db::Connection& conn, const DocumentKind& returnKind,
                                                 const QString& number, qint64 partyCode, int fyId);

} // namespace vouchers

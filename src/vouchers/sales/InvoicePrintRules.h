#pragma once
// What the printed sale invoices read: the layout for the layout code kept in the print
// settings, a saved invoice as its entry form shows it (the texts of its boxes), its item
// lines, and the invoices of a range with their lines.

#include "db/DocumentKinds.h"
#include "platform/db/Connection.h"
#include "platform/db/Shape.h"
#include "vouchers/common/VoucherPrintRules.h"

#include <QDate>
#include <QString>

#include <optional>

namespace vouchers {

inline constexpr int SaleInvoiceKind = appdb::kindOf(appdb::KindSide::Sale, appdb::KindRole::Invoice);

enum class InvoiceLayoutKind { None, Invoice, Invoice0, Invoice01, Invoice02, Invoice6 };

// By layout code: 1, 11 Invoice; 2, 12 Invoice0; 3, 13 Invoice01; 4, 14 Invoice02; 6, 7, 16,
// 17 Invoice6; any other code has no layout.
InvoiceLayoutKind invoiceLayoutFor(int layoutCode);

// The boxes of the sale invoice form that the layouts read, as the form shows a saved invoice.
struct InvoiceBoxes {
    QString DocNo;
    QDate TrDate;
    QString Terms;
    QString PartyNameTxt;
    QString PartyAddress;
    QString PartyTel;
    QString D1;
    QString D1Dt;
    QString D2;
    QString D2Dt;
    QString TCtn;     // cartons, "0.0000; (0.0000)"
    QString TCtn2;    // pieces, "0.00; (0.00)"
    QString TBonus;   // free cartons, "0.0000; (0.0000)"
    QString TBonus2;  // free pieces, "0.00; (0.00)"
    QString GrTot;    // the lines' gross amounts
    QString Disc;     // the lines' discounts
    QString TExc;     // the lines' net values
    QString Discount; // the additional discount
    QString GTotal;   // TExc less Discount
    QString Carriage;
    QString NetTotal; // GTotal plus Carriage
    QString Received;
    QString Balance;  // NetTotal less Received
    QString AmtWords; // the currency name, a blank and the net total in words
    int CancelOption = 0;
};

// A saved sale invoice's boxes, read in one query with its lines summed; nullopt when no
// sale invoice has that TranNo.
std::optional<InvoiceBoxes> readInvoiceBoxes(db::Connection& conn, qint64 tranNo, const QString& currencyName);

// The invoice's item lines in line order.
db::ShapeQuery invoiceLinesQuery(qint64 tranNo);

// The sale invoices of a range (tranno, docno, trandate, partycode2, text1, discount,
// carriage, tramount, fyid, CStatus) by number, each with its item lines as chapter
// "ChildCmd".
db::ShapeQuery invoiceRangeShapeQuery(const DocumentRange& range, int fyid);

} // namespace vouchers

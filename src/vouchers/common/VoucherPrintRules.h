#pragma once
// What the printed documents read: the accounting voucher's data (a document's header with
// its ledger lines), the range of documents the voucher printing chooses, and which voucher
// layout and title serve a document kind.

#include "platform/db/Shape.h"

#include <QDate>
#include <QString>

namespace vouchers {

// The documents of one kind in the current year that a range print covers.
struct DocumentRange {
    enum class Selection { AllRecords, DateFrom, SerialFrom };
    Selection selection = Selection::AllRecords;
    QDate dateFrom;
    QDate dateTo;
    qint64 serialFrom = 0;
    qint64 serialTo = 0;
};

// The condition on Transactions for a range, starting with " AND ", and its parameters.
struct RangeCriteria {
    QString sql;
    db::Params params;
};
RangeCriteria rangeCriteria(const DocumentRange& range, int fyid);

// The name Save as PDF offers for the documents of `tranType` in `range` of year `fyid`,
// `documents` naming them ("Sales Invoices"): with the first and the last number printed, so
// that the next range saved is not offered the same file ("Sales Invoices 12-20", "Sales
// Invoices 12" for one); `documents` alone where the range holds none.
QString rangeFileName(db::Connection& conn, const QString& documents, int tranType, const DocumentRange& range,
                      int fyid);

// Voucher1 serves the cash, bank and journal documents, Voucher2 the item documents.
enum class VoucherLayoutKind { None, Voucher1, Voucher2 };
VoucherLayoutKind voucherLayoutFor(int docType);

// The title a layout prints for a document kind; empty for a kind the layout does not name.
QString voucherTitle(VoucherLayoutKind layout, int docType);

// The accounting voucher of one document: the Transactions row (tranno, docno, trandate,
// desc, WordsAmt with the currency name before the stored words, trantype, CStatus) with the
// chapter "ChildCmd" of its ledger lines whose debit or credit is not zero, debits first.
db::ShapeQuery voucherShapeQuery(qint64 tranNo, const QString& currencyName);

// The same for every document of `tranType` in the range, ordered by document number.
db::ShapeQuery voucherRangeShapeQuery(int tranType, const DocumentRange& range, int fyid,
                                      const QString& currencyName);

} // namespace vouchers

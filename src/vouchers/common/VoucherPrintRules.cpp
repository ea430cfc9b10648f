/*
 * Builds the SQL and picks the layout and title for printing accounting vouchers, one at a time or
 * as a range. Both shape queries end in withLines, which puts one WHERE text into the header query
 * and again into the ledger line query, so a header and its lines come from the same choice of
 * documents. The range query and the PDF file name both take their condition from rangeCriteria,
 * which keeps the name in step with what is printed. Values travel as bound parameters, so their
 * order has to follow the question marks in the text.
 */
#include "vouchers/common/VoucherPrintRules.h"

#include "db/DocumentKinds.h"

namespace vouchers {

namespace {

using appdb::kindOf;
using S = appdb::KindSide;
using R = appdb::KindRole;

// These are compile-time constants because they serve as case labels below. Two kinds that came
// out with the same number would stop voucherLayoutFor from compiling.
constexpr int PurchaseBill = kindOf(S::Purchase, R::Invoice);
constexpr int PurchaseReturn = kindOf(S::Purchase, R::Return);
constexpr int VendorPayment = kindOf(S::Purchase, R::Payment);
constexpr int PettyPayment = kindOf(S::None, R::Payment);
constexpr int SaleInvoice = kindOf(S::Sale, R::Invoice);
constexpr int SaleReturn = kindOf(S::Sale, R::Return);
constexpr int CustomerReceipt = kindOf(S::Sale, R::Receipt);
constexpr int PettyReceipt = kindOf(S::None, R::Receipt);
constexpr int GeneralJournal = kindOf(S::None, R::Journal);
constexpr int AddInventory = kindOf(S::None, R::StockIn);
constexpr int ReduceInventory = kindOf(S::None, R::StockOut);

// The voucher's header columns; the words carry the currency name in front, as printed.
const QString VoucherParentColumns = QStringLiteral(
    "SELECT TranNo, DocNo, TranDate, \"Desc\", ? || ' ' || IFNULL(WordsAmt, '') AS WordsAmt, TranType, "
    "CASE WHEN Cancel = 0 THEN '' ELSE 'CANCELLED' END AS CStatus FROM Transactions ");

// Ledger lines with an amount, debits first (a missing side sorts last).
const QString VoucherLineColumns = QStringLiteral(
    "SELECT Serial, AccCode, AccName, TranNo, \"Desc\", Debit, Credit FROM SubTransactions "
    "WHERE (IFNULL(Debit, 0) <> 0 OR IFNULL(Credit, 0) <> 0) AND TranNo IN (SELECT TranNo FROM Transactions ");

// The leading bracket closes the "IN (" left open in VoucherLineColumns, with the caller's WHERE
// text in between. Serial settles the order of lines with equal amounts: debits of 500 and 300
// against a credit of 800 print as 500, 300, 800.
const QString VoucherLineOrder = QStringLiteral(") ORDER BY Debit DESC, Credit DESC, Serial");

// parentWhere has to stand on Transactions alone, since it is also used inside the line query's
// subselect. The order text goes to the header query only.
db::ShapeQuery withLines(const QString& parentWhere, const db::Params& whereParams,
                         const QString& currencyName, const QString& order)
{
    // The currency name comes first because its question mark stands in the column list, ahead of
    // those in the WHERE. For document 57 in "Rs" the header query gets {"Rs", 57} and the line
    // query only {57}.
    db::Params parentParams{currencyName};
    parentParams += whereParams;
    db::ShapeQuery parent(VoucherParentColumns + parentWhere + order, parentParams);
    // The lines are read for the chosen documents only, not for the whole book.
    db::ShapeQuery lines(VoucherLineColumns + parentWhere + VoucherLineOrder, whereParams);
    // Ties each line to its header by TranNo, which is why both column lists select it.
    parent.append(QStringLiteral("ChildCmd"), lines, {{QStringLiteral("TranNo"), QStringLiteral("TranNo")}});
    return parent;
}

} // namespace

RangeCriteria rangeCriteria(const DocumentRange& range, int fyid)
{
    switch (range.selection) {
    case DocumentRange::Selection::DateFrom:
        // Both ends of the range are included. The dates are bound as ISO text, such as
        // 2024-03-05, whose alphabetical order is also the order of time.
        return {QStringLiteral(" AND (TranDate >= ? AND TranDate <= ?) AND (fyid = ?)"),
                {range.dateFrom.toString(Qt::ISODate), range.dateTo.toString(Qt::ISODate), fyid}};
    case DocumentRange::Selection::SerialFrom:
        return {QStringLiteral(" AND (DocNo >= ? AND DocNo <= ?) AND (fyid = ?)"),
                {range.serialFrom, range.serialTo, fyid}};
    case DocumentRange::Selection::AllRecords:
        break;
    }
    return {QStringLiteral(" AND (fyid = ?)"), {fyid}};
}

QString rangeFileName(db::Connection& conn, const QString& documents, int tranType, const DocumentRange& range,
                      int fyid)
{
    const RangeCriteria c = rangeCriteria(range, fyid);
    db::Params params{tranType};
    params += c.params;
    const db::ResultSet rs = conn.select(
        QStringLiteral("SELECT MIN(DocNo), MAX(DocNo) FROM Transactions WHERE (TranType = ?)") + c.sql, params);
    // MIN and MAX without grouping give one row even when nothing matches, with nulls in it, so
    // the null test is what detects an empty range.
    if (rs.rows.empty() || rs.rows.front().at(0).isNull())
        return documents;
    const qint64 first = rs.rows.front().at(0).toLongLong();
    const qint64 last = rs.rows.front().at(1).toLongLong();
    return first == last ? QStringLiteral("%1 %2").arg(documents).arg(first)
                         : QStringLiteral("%1 %2-%3").arg(documents).arg(first).arg(last);
}

// A number outside the two lists gives None, for which voucherTitle returns an empty title.
VoucherLayoutKind voucherLayoutFor(int docType)
{
    switch (docType) {
    case VendorPayment: case PettyPayment: case CustomerReceipt: case PettyReceipt: case GeneralJournal:
        return VoucherLayoutKind::Voucher1;
    case PurchaseBill: case PurchaseReturn: case SaleInvoice: case SaleReturn: case AddInventory:
    case ReduceInventory:
        return VoucherLayoutKind::Voucher2;
    default:
        return VoucherLayoutKind::None;
    }
}

QString voucherTitle(VoucherLayoutKind layout, int docType)
{
    // The title depends on the pair, not on the kind alone: Voucher1 with SaleInvoice falls to the
    // default and gives an empty string.
    if (layout == VoucherLayoutKind::Voucher1) {
        switch (docType) {
        case VendorPayment: return QStringLiteral("VENDOR PAYMENT VOUCHER");
        case PettyPayment: return QStringLiteral("PETTY PAYMENT VOUCHER");
        case CustomerReceipt: return QStringLiteral("CUSTOMER RECEIPT VOUCHER");
        case PettyReceipt: return QStringLiteral("PETTY RECEIPT VOUCHER");
        case GeneralJournal: return QStringLiteral("GENERAL JOURNAL VOUCHER");
        default: return {};
        }
    }
    if (layout == VoucherLayoutKind::Voucher2) {
        switch (docType) {
        case PurchaseBill: return QStringLiteral("PURCHASE VOUCHER");
        case PurchaseReturn: return QStringLiteral("PURCHASE RETURN VOUCHER");
        case SaleInvoice: return QStringLiteral("SALE VOUCHER");
        case SaleReturn: return QStringLiteral("SALE RETURN VOUCHER");
        case AddInventory: return QStringLiteral("ADD INVENTORY ADJUSTMENT VOUCHER");
        case ReduceInventory: return QStringLiteral("REDUCE INVENTORY ADJUSTMENT VOUCHER");
        default: return {};
        }
    }
    return {};
}

db::ShapeQuery voucherShapeQuery(qint64 tranNo, const QString& currencyName)
{
    return withLines(QStringLiteral("WHERE TranNo = ?"), {tranNo}, currencyName, QString());
}

db::ShapeQuery voucherRangeShapeQuery(int tranType, const DocumentRange& range, int fyid,
                                      const QString& currencyName)
{
    const RangeCriteria c = rangeCriteria(range, fyid);
    // The kind is bound before the range values because its condition opens the WHERE text. For
    // numbers 12 to 20 the order is kind, 12, 20, year.
    db::Params params{tranType};
    params += c.params;
    return withLines(QStringLiteral("WHERE (TranType = ?)") + c.sql, params, currencyName,
                     QStringLiteral(" ORDER BY DocNo"));
}

} // namespace vouchers

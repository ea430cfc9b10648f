#include "vouchers/common/VoucherPrintRules.h"

namespace vouchers {

namespace {

// The voucher's header columns; the words carry the currency name in front, as printed.
const QString VoucherParentColumns = QStringLiteral(
    "SELECT TranNo, DocNo, TranDate, \"Desc\", ? || ' ' || IFNULL(WordsAmt, '') AS WordsAmt, TranType, "
    "CASE WHEN Cancel = 0 THEN '' ELSE 'CANCELLED' END AS CStatus FROM Transactions ");

// Ledger lines with an amount, debits first (a missing side sorts last).
const QString VoucherLineColumns = QStringLiteral(
    "SELECT Serial, AccCode, AccName, TranNo, \"Desc\", Debit, Credit FROM SubTransactions "
    "WHERE (IFNULL(Debit, 0) <> 0 OR IFNULL(Credit, 0) <> 0) AND TranNo IN (SELECT TranNo FROM Transactions ");

const QString VoucherLineOrder = QStringLiteral(") ORDER BY Debit DESC, Credit DESC, Serial");

db::ShapeQuery withLines(const QString& parentWhere, const db::Params& whereParams,
                         const QString& currencyName, const QString& order)
{
    db::Params parentParams{currencyName};
    parentParams += whereParams;
    db::ShapeQuery parent(VoucherParentColumns + parentWhere + order, parentParams);
    // The lines are read for the chosen documents only, not for the whole book.
    db::ShapeQuery lines(VoucherLineColumns + parentWhere + VoucherLineOrder, whereParams);
    parent.append(QStringLiteral("ChildCmd"), lines, {{QStringLiteral("TranNo"), QStringLiteral("TranNo")}});
    return parent;
}

} // namespace

RangeCriteria rangeCriteria(const DocumentRange& range, int fyid)
{
    switch (range.selection) {
    case DocumentRange::Selection::DateFrom:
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

VoucherLayoutKind voucherLayoutFor(int docType)
{
    switch (docType) {
    case 28: case 29: case 38: case 39: case 41:
        return VoucherLayoutKind::Voucher1;
    case 22: case 25: case 32: case 35: case 45: case 47:
        return VoucherLayoutKind::Voucher2;
    default:
        return VoucherLayoutKind::None;
    }
}

QString voucherTitle(VoucherLayoutKind layout, int docType)
{
    if (layout == VoucherLayoutKind::Voucher1) {
        switch (docType) {
        case 28: return QStringLiteral("VENDOR PAYMENT VOUCHER");
        case 29: return QStringLiteral("PETTY PAYMENT VOUCHER");
        case 38: return QStringLiteral("CUSTOMER RECEIPT VOUCHER");
        case 39: return QStringLiteral("PETTY RECEIPT VOUCHER");
        case 41: return QStringLiteral("GENERAL JOURNAL VOUCHER");
        default: return {};
        }
    }
    if (layout == VoucherLayoutKind::Voucher2) {
        switch (docType) {
        case 22: return QStringLiteral("PURCHASE VOUCHER");
        case 25: return QStringLiteral("PURCHASE RETURN VOUCHER");
        case 32: return QStringLiteral("SALE VOUCHER");
        case 35: return QStringLiteral("SALE RETURN VOUCHER");
        case 45: return QStringLiteral("ADD INVENTORY ADJUSTMENT VOUCHER");
        case 47: return QStringLiteral("REDUCE INVENTORY ADJUSTMENT VOUCHER");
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
    db::Params params{tranType};
    params += c.params;
    return withLines(QStringLiteral("WHERE (TranType = ?)") + c.sql, params, currencyName,
                     QStringLiteral(" ORDER BY DocNo"));
}

} // namespace vouchers

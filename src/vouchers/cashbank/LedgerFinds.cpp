/*
 * Builds the search definitions for three voucher lists: the general journal, the petty receipts
 * and the petty payments. Each starts from findKindOf with the voucher's type, then gets its
 * captions, the shared list query, the criteria and the columns to show. Criteria name their
 * columns with the table in front, because the query joins several tables, while the shown columns
 * use the plain names of the query's result. Receipts and payments go through one builder and
 * differ only in type and wording.
 */
#include "vouchers/cashbank/LedgerFinds.h"

#include "vouchers/cashbank/LedgerVoucherRules.h"

namespace vouchers {

namespace {

using M = FindCriterion::Match;
using D = FindColumn::Display;

// Vouchers have no stock location: the list joins the employee (a voucher without one is
// listed) and the two users (UserName, UserName_1).
QString voucherFindListQuery()
{
    // ?1 takes the voucher type and ?2 the FYID, so the order of the bound values matters. Users
    // is joined twice under two names because adding and editing user can differ. Both are inner
    // joins: a voucher whose UserAdded or UserEdited matches no user is not listed.
    return QStringLiteral(
        "SELECT Transactions.TranNo, Transactions.DocNo, Transactions.TranDate, Transactions.Text1, "
        "Transactions.Text2, Transactions.D1, Transactions.D1Date, Transactions.Text4, Transactions.\"Desc\", "
        "Transactions.TranType, Transactions.Received, Transactions.Carriage, Transactions.Discount, "
        "Transactions.TrAmount, Transactions.FYID, Employees.EmpName, Users.UserName AS UserName, "
        "Transactions.TimeAdded, Users_1.UserName AS UserName_1, Transactions.TimeEdited, Transactions.Cancel "
        "FROM Transactions LEFT JOIN Employees ON Transactions.EmpID = Employees.EmpID "
        "INNER JOIN Users ON Transactions.UserAdded = Users.UserID "
        "INNER JOIN Users AS Users_1 ON Transactions.UserEdited = Users_1.UserID "
        "WHERE Transactions.TranType = ?1 AND Transactions.FYID = ?2");
}

FindCriterion serialCriterion()
{
    return {QStringLiteral("Serial No."), M::Number, QStringLiteral("Transactions.DocNo"),
            QStringLiteral("Give serial no. to find.")};
}

FindCriterion dateCriterion()
{
    return {QStringLiteral("Date"), M::Date, QStringLiteral("Transactions.TranDate"), QString()};
}

// The amount has two captions, one for the search choice and one for the list column: receipts
// search by "Amount Received" but head the column "Amount Rec.".
FindKind pettyFind(int tranType, const QString& caption, const QString& heading, const QString& amountCaption,
                   const QString& amountColumn, const QString& amountRefusal)
{
    FindKind k = findKindOf(tranType);
    k.caption = caption;
    k.heading = heading;
    k.listQuery = voucherFindListQuery();
    // The cash account is searched by its name as saved with the voucher in Text2, so no join to
    // an accounts table is needed.
    k.criteria = {
        serialCriterion(),
        dateCriterion(),
        {QStringLiteral("Cash Account"), M::PartText, QStringLiteral("Transactions.Text2"),
         QStringLiteral("Give cash or bank name to find.")},
        {amountCaption, M::Amount, QStringLiteral("Transactions.Received"), amountRefusal},
    };
    k.columns = {
        {QStringLiteral("Serial No."), QStringLiteral("DocNo")},
        {QStringLiteral("Date"), QStringLiteral("TranDate"), D::Date},
        {QStringLiteral("Cash Account"), QStringLiteral("Text2")},
        {amountColumn, QStringLiteral("Received"), D::Amount},
        {QStringLiteral("Status"), QStringLiteral("Cancel"), D::Cancelled},
    };
    return k;
}

} // namespace

FindKind findGJV()
{
    FindKind k = findKindOf(generalJournalKind().tranType);
    k.caption = QStringLiteral("Find Genral Journal");
    k.heading = QStringLiteral("General Journal Vouchers");
    k.listQuery = voucherFindListQuery();
    // The journal searches TrAmount, not Received as the petty vouchers do: journalPosting sets
    // only trAmount, while pettyPosting sets both.
    k.criteria = {
        serialCriterion(),
        dateCriterion(),
        {QStringLiteral("Remarks / Description"), M::PartText, QStringLiteral("Transactions.\"Desc\""),
         QStringLiteral("Give remarks / description to find.")},
        {QStringLiteral("Amount"), M::Amount, QStringLiteral("Transactions.TrAmount"),
         QStringLiteral("Give amount paid to find.")},
    };
    // Employee is empty for a voucher without one, since the query's left join still returns its
    // row.
    k.columns = {
        {QStringLiteral("Serial No."), QStringLiteral("DocNo")},
        {QStringLiteral("Date"), QStringLiteral("TranDate"), D::Date},
        {QStringLiteral("Description"), QStringLiteral("Desc")},
        {QStringLiteral("Employee"), QStringLiteral("EmpName")},
        {QStringLiteral("Amount"), QStringLiteral("TrAmount"), D::Amount},
        {QStringLiteral("Status"), QStringLiteral("Cancel"), D::Cancelled},
    };
    return k;
}

FindKind findCashReceipts()
{
    // The receipts' find form has a blank title bar.
    return pettyFind(pettyReceiptKind().tranType, QString(), QStringLiteral("Cash Receipts"),
                     QStringLiteral("Amount Received"), QStringLiteral("Amount Rec."),
                     QStringLiteral("Give amount received to find."));
}

FindKind findCashPayments()
{
    return pettyFind(pettyPaymentKind().tranType, QStringLiteral("Find Cash Payments"),
                     QStringLiteral("Cash Payments"), QStringLiteral("Amount Paid"), QStringLiteral("Amount Paid"),
                     QStringLiteral("Give amount paid to find."));
}

} // namespace vouchers

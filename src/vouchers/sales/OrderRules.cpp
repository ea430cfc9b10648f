/*
 * Builds the descriptions from which the find forms for sale orders and delivery challans work.
 * Each function starts from findKindOf with its document kind's transaction type, then fills in
 * the titles, the list query, the search criteria and the columns. Criteria name table-qualified
 * columns, as in Transactions.D1, while list columns name the fields of the query's result, as in
 * D1. A change to a query's select list or joins therefore has to be matched in both lists.
 */
#include "vouchers/sales/OrderRules.h"

#include "vouchers/common/DocumentKind.h"

namespace vouchers {

namespace {

using M = FindCriterion::Match;
using D = FindColumn::Display;

FindCriterion serialCriterion()
{
    return {QStringLiteral("Serial No."), M::Number, QStringLiteral("Transactions.DocNo"),
            QStringLiteral("Give serial no. to find.")};
}

FindCriterion dateCriterion()
{
    return {QStringLiteral("Date"), M::Date, QStringLiteral("Transactions.TranDate"), QString()};
}

} // namespace

FindKind saleOrderFind()
{
    FindKind k = findKindOf(saleOrderKind().tranType);
    k.caption = QStringLiteral("Find Sale Orders");
    k.heading = QStringLiteral("Sale Orders");
    // The column list below relies on fields of this shared query, among them D1, D1Date, Nature
    // and TrAmount, so a change made to it for another document can affect this list as well.
    k.listQuery = documentFindListQuery();
    k.criteria = {
        serialCriterion(),
        dateCriterion(),
        {QStringLiteral("Customer Order Ref. No."), M::PartText, QStringLiteral("Transactions.D1"),
         QStringLiteral("Give customer order ref. no. name to find.")},
        {QStringLiteral("Customer Name"), M::PartText, QStringLiteral("Transactions.Text1"),
         QStringLiteral("Give customer name to find.")},
        {QStringLiteral("Amount"), M::Amount, QStringLiteral("Transactions.TrAmount"),
         QStringLiteral("Give amount to find.")},
    };
    k.columns = {
        {QStringLiteral("Serial No."), QStringLiteral("DocNo")},
        {QStringLiteral("Date"), QStringLiteral("TranDate"), D::Date},
        {QStringLiteral("Customer Order Ref. No."), QStringLiteral("D1")},
        {QStringLiteral("Date To Be Delivered"), QStringLiteral("D1Date")},
        {QStringLiteral("Customer"), QStringLiteral("Text1")},
        {QStringLiteral("Credit Days"), QStringLiteral("Nature")},
        {QStringLiteral("Amount"), QStringLiteral("TrAmount"), D::Amount},
        {QStringLiteral("Status"), QStringLiteral("Cancel"), D::Cancelled},
    };
    return k;
}

FindKind deliveryChallanFind()
{
    FindKind k = findKindOf(deliveryChallanKind().tranType);
    k.caption = QStringLiteral("Find Delivery Challans");
    k.heading = QStringLiteral("Delivery Challans");
    // Users is joined twice, as Users for who added the challan and as Users_1 for who edited it;
    // both are inner joins, so a challan needs a row for each to be listed. Desc is quoted because
    // it is an SQL keyword. ?1 takes the transaction type and ?2 the financial year.
    k.listQuery = QStringLiteral(
        "SELECT Transactions.TranNo, Transactions.DocNo, Transactions.TranDate, Transactions.Nature, "
        "Transactions.\"Desc\", Transactions.TranType, Transactions.D1, Transactions.D1Date, "
        "Transactions.D2, Transactions.D2Date, Transactions.Text1, Transactions.Text2, "
        "Transactions.Text3, Transactions.Text5, Transactions.Text6, Transactions.Text7, "
        "Transactions.Text8, Transactions.FYID, Users.UserName AS UserName, Transactions.TimeAdded, "
        "Users_1.UserName AS UserName_1, Transactions.TimeEdited, Transactions.Cancel "
        "FROM Transactions INNER JOIN Users ON Transactions.UserAdded = Users.UserID "
        "INNER JOIN Users AS Users_1 ON Transactions.UserEdited = Users_1.UserID "
        "WHERE Transactions.TranType = ?1 AND Transactions.FYID = ?2");
    k.criteria = {
        serialCriterion(),
        dateCriterion(),
        {QStringLiteral("Purchase Order No."), M::PartText, QStringLiteral("Transactions.D1"),
         QStringLiteral("Give purchase order no. to find.")},
        {QStringLiteral("Customer Name"), M::PartText, QStringLiteral("Transactions.Text1"),
         QStringLiteral("Give customer name to find.")},
        {QStringLiteral("Vehicle"), M::PartText, QStringLiteral("Transactions.Text7"),
         QStringLiteral("Give vehicle description to find.")},
        {QStringLiteral("Driver"), M::PartText, QStringLiteral("Transactions.Text8"),
         QStringLiteral("Give driver name to find.")},
    };
    // Vehicle and driver are kept in Text7 and Text8, the same fields the criteria above search,
    // so what is typed there can be checked against what is listed.
    k.columns = {
        {QStringLiteral("Serial No."), QStringLiteral("DocNo")},
        {QStringLiteral("Date"), QStringLiteral("TranDate"), D::Date},
        {QStringLiteral("P.O. No."), QStringLiteral("D1")},
        {QStringLiteral("P.O. Date"), QStringLiteral("D1Date")},
        {QStringLiteral("Customer"), QStringLiteral("Text1")},
        {QStringLiteral("Vehicle"), QStringLiteral("Text7")},
        {QStringLiteral("Driver"), QStringLiteral("Text8")},
        {QStringLiteral("Status"), QStringLiteral("Cancel"), D::Cancelled},
    };
    return k;
}

} // namespace vouchers

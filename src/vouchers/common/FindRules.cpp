/*
 * Builds the SQL and parameters of the find forms, and the settings for sale invoices. A kind's
 * list query ends in an open WHERE with ?1 for the kind and ?2 for the year; a criterion adds one
 * AND condition on ?3, and the order by serial comes last. Typed values travel only as parameters,
 * while column names come from the kind and are put into the SQL text. FindForm runs the resulting
 * queries and relies on the order of the criteria and columns set here.
 */
#include "vouchers/common/FindRules.h"

#include "db/DocumentKinds.h"
#include "inventory/ItemSearch.h"
#include "platform/text/AmountInput.h"
#include "vouchers/common/DocumentKind.h"

#include <cmath>

namespace vouchers {

namespace {

// Starts with a space because it is joined straight onto the query, and must be the last piece: a
// condition added after it would be invalid SQL.
const QString OrderBySerial = QStringLiteral(" ORDER BY Transactions.DocNo");

} // namespace

FindKind findKindOf(int tranType)
{
    const appdb::KindInfo& info = appdb::knownKind(tranType);
    FindKind k;
    k.tranType = tranType;
    k.rightId = info.entry.right;
    k.entryForm = QString::fromLatin1(info.entry.window);
    return k;
}

// The parameters are in the order of the placeholders: the kind is ?1 and the year ?2.
FindQuery findListQuery(const FindKind& kind, int fyId)
{
    return {kind.listQuery + OrderBySerial, {kind.tranType, fyId}};
}

// An index outside the criteria gives nullopt and leaves `refusal` untouched, so a caller that
// passes in an empty string can tell this from a refused value.
std::optional<FindQuery> findCriterionQuery(const FindKind& kind, int fyId, int index,
                                            const QString& value, const QDate& date,
                                            QString* refusal)
{
    if (index < 0 || index >= kind.criteria.size())
        return std::nullopt;
    const FindCriterion& c = kind.criteria.at(index);
    FindQuery q{kind.listQuery, {kind.tranType, fyId}};
    // `refusal` may be null when the caller does not want the message.
    auto refuse = [&]() -> std::optional<FindQuery> {
        if (refusal)
            *refusal = c.refusal;
        return std::nullopt;
    };
    switch (c.match) {
    case FindCriterion::Match::Number: {
        // Below 9.0e15 a double holds every whole number exactly and the cast to qlonglong cannot
        // overflow. So 12 binds as the integer 12, while 12.5 or a larger number binds as a
        // double.
        const auto n = text::numericValue(value);
        if (!n)
            return refuse();
        q.sql += QStringLiteral(" AND %1 = ?3").arg(c.column);
        // A whole serial binds as an integer so that it uses the column's index.
        if (std::trunc(*n) == *n && std::abs(*n) < 9.0e15)
            q.params.append(static_cast<qlonglong>(*n));
        else
            q.params.append(*n);
        break;
    }
    // Has no refusal, since the date comes from the picker. It is compared as ISO text, such as
    // 2024-03-05, so the column must hold dates in just that form.
    case FindCriterion::Match::Date:
        q.sql += QStringLiteral(" AND %1 = ?3").arg(c.column);
        q.params.append(date.toString(Qt::ISODate));
        break;
    case FindCriterion::Match::WholeText:
        // Only an empty value is refused; a single space counts as text and is searched for.
        // SQLite's NOCASE treats just the letters A to Z alike in both cases.
        if (value.isEmpty())
            return refuse();
        q.sql += QStringLiteral(" AND %1 = ?3 COLLATE NOCASE").arg(c.column);
        q.params.append(value);
        break;
    case FindCriterion::Match::PartText:
        if (value.isEmpty())
            return refuse();
        // The SQL receives a single backslash as its escape sign, and the pattern from
        // containsPattern has to use the same one for % and _ to count as ordinary characters.
        q.sql += QStringLiteral(" AND %1 LIKE ?3 ESCAPE '\\'").arg(c.column);
        q.params.append(inventory::containsPattern(value));
        break;
    case FindCriterion::Match::Amount: {
        const auto amount = text::numericAmount(value);
        if (!amount)
            return refuse();
        // Compares the amount's raw integer with the column, so the match is exact and the column
        // must hold money on the same scale.
        q.sql += QStringLiteral(" AND %1 = ?3").arg(c.column);
        q.params.append(static_cast<qlonglong>(amount->raw()));
        break;
    }
    }
    q.sql += OrderBySerial;
    return q;
}

// Both ends of the year count as inside. For a year from 2024-07-01 to 2025-06-30, today
// 2025-06-30 is kept, while 2025-07-01 gives 2024-07-01.
QDate findStartDate(const QDate& today, const QDate& fyStart, const QDate& fyEnd)
{
    return (today >= fyStart && today <= fyEnd) ? today : fyStart;
}

// Users is joined twice, for who added and who edited the document, and the aliases UserName and
// UserName_1 are the names showCurrent reads. A field used by a kind's columns must be selected
// here, and the WHERE must stay last so that conditions can be appended.
QString documentFindListQuery()
{
    // A document whose location or users have no row is not listed; one without employee is.
    return QStringLiteral(
        "SELECT Transactions.TranNo, Transactions.DocNo, Transactions.TranDate, Transactions.Nature, "
        "Transactions.\"Desc\", Transactions.TranType, Transactions.D1, Transactions.D1Date, "
        "Transactions.D2, Transactions.D2Date, Transactions.Text1, Transactions.Text2, "
        "Transactions.Text3, Transactions.TrAmount, Transactions.Received, Transactions.Balance, "
        "Transactions.FYID, Employees.EmpName, StockLocation.LocationName, "
        "Users.UserName AS UserName, Transactions.TimeAdded, Users_1.UserName AS UserName_1, "
        "Transactions.TimeEdited, Transactions.Cancel "
        "FROM Transactions LEFT JOIN Employees ON Transactions.EmpID = Employees.EmpID "
        "INNER JOIN StockLocation ON Transactions.LocationFrom = StockLocation.LocationID "
        "INNER JOIN Users ON Transactions.UserAdded = Users.UserID "
        "INNER JOIN Users AS Users_1 ON Transactions.UserEdited = Users_1.UserID "
        "WHERE Transactions.TranType = ?1 AND Transactions.FYID = ?2");
}

FindKind saleInvoiceFind()
{
    using M = FindCriterion::Match;
    using D = FindColumn::Display;
    FindKind k = findKindOf(saleInvoiceKind().tranType);
    k.caption = QStringLiteral("Find Sales");
    k.heading = QStringLiteral("Sale Invoices");
    k.listQuery = documentFindListQuery();
    // The order is that of the form's criteria list. The purchase order and challan dates are
    // matched as whole text, so they must be typed as they were stored; only the document's own
    // date uses the picker.
    k.criteria = {
        {QStringLiteral("Serial No."), M::Number, QStringLiteral("Transactions.DocNo"),
         QStringLiteral("Give serial no. to find.")},
        {QStringLiteral("Date"), M::Date, QStringLiteral("Transactions.TranDate"), QString()},
        {QStringLiteral("Terms of Payment"), M::WholeText, QStringLiteral("Transactions.Nature"),
         QStringLiteral("Give terms of payment to find.")},
        {QStringLiteral("Purchase Order No."), M::WholeText, QStringLiteral("Transactions.D1"),
         QStringLiteral("Give purchase order no. to find.")},
        {QStringLiteral("Purchase Order Date"), M::WholeText, QStringLiteral("Transactions.D1Date"),
         QStringLiteral("Give purchase order date to find.")},
        {QStringLiteral("Delivery Challan No."), M::WholeText, QStringLiteral("Transactions.D2"),
         QStringLiteral("Give delivery challan no. to find.")},
        {QStringLiteral("Delivery Challan Date"), M::WholeText, QStringLiteral("Transactions.D2Date"),
         QStringLiteral("Give delivery challan date to find.")},
        {QStringLiteral("Customer Name"), M::PartText, QStringLiteral("Transactions.Text1"),
         QStringLiteral("Give customer name to find.")},
        {QStringLiteral("Amount"), M::Amount, QStringLiteral("Transactions.TrAmount"),
         QStringLiteral("Give amount to find.")},
    };
    // DocNo and TranDate must stay first and second, because SortByHeader goes by position. The
    // field names are those of the query's result, without the table name that the criteria need.
    k.columns = {
        {QStringLiteral("Serial No."), QStringLiteral("DocNo")},
        {QStringLiteral("Date"), QStringLiteral("TranDate"), D::Date},
        {QStringLiteral("P. O. No."), QStringLiteral("D1")},
        {QStringLiteral("P. O. Date"), QStringLiteral("D1Date")},
        {QStringLiteral("D. C. No."), QStringLiteral("D2")},
        {QStringLiteral("D. C. Date"), QStringLiteral("D2Date")},
        {QStringLiteral("Customer"), QStringLiteral("Text1")},
        {QStringLiteral("Credit Days"), QStringLiteral("Nature")},
        {QStringLiteral("Amount"), QStringLiteral("TrAmount"), D::Amount},
        {QStringLiteral("Status"), QStringLiteral("Cancel"), D::Cancelled},
    };
    return k;
}

} // namespace vouchers

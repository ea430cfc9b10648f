/*
 * Holds the purchase side's rules that need no window: what the find forms for bills and orders
 * search and show, the lookup of an order by the number typed on a bill, and the default terms
 * text of purchase orders. The find descriptions are plain data built anew on each call, on top of
 * findKindOf for the document kind. The other functions work on the connection they are given and
 * keep nothing between calls.
 */
#include "vouchers/purchases/PurchaseRules.h"

#include "platform/db/Connection.h"
#include "platform/db/Value.h"
#include "platform/text/Format.h"
#include "vouchers/common/DocumentKind.h"

namespace vouchers {

// Criteria name their columns with the table, as Transactions.DocNo, while the list columns use
// the bare name. The two lists are independent: Status is shown but can't be searched for.
FindKind purchaseBillFind()
{
    using M = FindCriterion::Match;
    using D = FindColumn::Display;
    FindKind k = findKindOf(purchaseBillKind().tranType);
    k.caption = QStringLiteral("Find Purchases");
    k.heading = QStringLiteral("Purchases");
    k.listQuery = documentFindListQuery();
    // Each entry gives caption, way of matching, column and the prompt for a missing value; the
    // date has an empty prompt. The vendor invoice and order dates are matched as whole text,
    // since the bill form holds them as free text, whereas TranDate is matched as a date.
    k.criteria = {
        {QStringLiteral("Serial No."), M::Number, QStringLiteral("Transactions.DocNo"),
         QStringLiteral("Give serial no. to find.")},
        {QStringLiteral("Date"), M::Date, QStringLiteral("Transactions.TranDate"), QString()},
        {QStringLiteral("Terms of Payment"), M::WholeText, QStringLiteral("Transactions.Nature"),
         QStringLiteral("Give terms of payment to find.")},
        {QStringLiteral("Vendor Invoice No."), M::WholeText, QStringLiteral("Transactions.D1"),
         QStringLiteral("Give vendor invoice no. to find.")},
        {QStringLiteral("Vendor Invoice Date"), M::WholeText, QStringLiteral("Transactions.D1Date"),
         QStringLiteral("Give vendor invoice date to find.")},
        {QStringLiteral("Purchase Order No."), M::WholeText, QStringLiteral("Transactions.D2"),
         QStringLiteral("Give purchase order no. to find.")},
        {QStringLiteral("Purchase Order Date"), M::WholeText, QStringLiteral("Transactions.D2Date"),
         QStringLiteral("Give purchase order date to find.")},
        {QStringLiteral("Vendor Name"), M::PartText, QStringLiteral("Transactions.Text1"),
         QStringLiteral("Give vendor name to find.")},
        {QStringLiteral("Amount"), M::Amount, QStringLiteral("Transactions.TrAmount"),
         QStringLiteral("Give amount to find.")},
    };
    // An entry without a third value keeps the default display. Dates, amounts and the cancel flag
    // name theirs.
    k.columns = {
        {QStringLiteral("Serial No."), QStringLiteral("DocNo")},
        {QStringLiteral("      Date"), QStringLiteral("TranDate"), D::Date},
        {QStringLiteral("Vendor Invoice No."), QStringLiteral("D1")},
        {QStringLiteral("Invoice Date"), QStringLiteral("D1Date")},
        {QStringLiteral("        P. O. No."), QStringLiteral("D2")},
        {QStringLiteral("  P. O. Date"), QStringLiteral("D2Date")},
        {QStringLiteral("Vendor"), QStringLiteral("Text1")},
        {QStringLiteral("     Credit Days"), QStringLiteral("Nature")},
        {QStringLiteral("        Amount"), QStringLiteral("TrAmount"), D::Amount},
        {QStringLiteral("    Status"), QStringLiteral("Cancel"), D::Cancelled},
    };
    return k;
}

// The order's list is shorter than the bill's. D1Date is here the delivery date, headed "Date
// Required", and it is shown without being a search criterion.
FindKind purchaseOrderFind()
{
    using M = FindCriterion::Match;
    using D = FindColumn::Display;
    FindKind k = findKindOf(PurchaseOrderKind);
    k.caption = QStringLiteral("Find Purchase Orders");
    k.heading = QStringLiteral("Purchase Orders");
    k.listQuery = documentFindListQuery();
    k.criteria = {
        {QStringLiteral("Serial No."), M::Number, QStringLiteral("Transactions.DocNo"),
         QStringLiteral("Give serial no. to find.")},
        {QStringLiteral("Date"), M::Date, QStringLiteral("Transactions.TranDate"), QString()},
        {QStringLiteral("Vendor Name"), M::PartText, QStringLiteral("Transactions.Text1"),
         QStringLiteral("Give vendor name to find.")},
        {QStringLiteral("Amount"), M::Amount, QStringLiteral("Transactions.TrAmount"),
         QStringLiteral("Give amount to find.")},
    };
    k.columns = {
        {QStringLiteral("Serial No."), QStringLiteral("DocNo")},
        {QStringLiteral("        Date"), QStringLiteral("TranDate"), D::Date},
        {QStringLiteral("Date Required"), QStringLiteral("D1Date")},
        {QStringLiteral("Vendor"), QStringLiteral("Text1")},
        {QStringLiteral("                     Credit Days"), QStringLiteral("Nature")},
        {QStringLiteral("        Amount"), QStringLiteral("TrAmount"), D::Amount},
        {QStringLiteral("    Status"), QStringLiteral("Cancel"), D::Cancelled},
    };
    return k;
}

// Looks up the order that a bill's order number refers to, within the given year and party. The
// limit of 18 digits keeps the number inside 64 bits, whose largest value has 19 digits.
OrderFound purchaseOrderDate(db::Connection& conn, const QString& orderNo, int fyId, qint64 party, qint64 holder)
{
    // Only a plain whole number names an order; anything else finds nothing.
    if (orderNo.isEmpty() || orderNo.size() > 18)
        return {};
    // Compares with '0' to '9' directly, so digits of other scripts are refused along with signs,
    // spaces and letters: "12" goes on to the lookup, while "-5", " 12" and "12a" return an empty
    // result.
    for (QChar c : orderNo)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return {};
    // holder comes before the year and the party here, but last in this function's own parameters.
    // All three are integers, so a mix-up would compile.
    return namedOrder(conn, purchaseOrderReference(), orderNo, holder, fyId, party);
}

QString defaultPurchaseOrderTerms(db::Connection& conn)
{
    // The table is read as holding one row, the company's. A null termspo comes back as an empty
    // string.
    return conn.scalar(QStringLiteral("SELECT termspo FROM businessinfo LIMIT 1")).toString();
}

void storeDefaultPurchaseOrderTerms(db::Connection& conn, const QString& terms)
{
    // There is no WHERE, so every row gets the new text and the read above finds it whichever row
    // it takes. On an empty table nothing is stored, as no row is inserted.
    conn.execute(QStringLiteral("UPDATE businessinfo SET termspo = ?"), {terms});
}

} // namespace vouchers

/*
 * Describes the find forms of the two returns and looks up the document that a return names. Both
 * find forms start from the settings of their document kind, share the criteria for serial, date,
 * terms and amount, and add their own texts and columns. returnedDocument turns the typed number
 * into a serial and lets a single query rank the party's own documents against the year's others,
 * giving back the best row or nothing.
 */
#include "vouchers/returns/ReturnRules.h"

#include "platform/db/Connection.h"
#include "platform/db/Value.h"
#include "vouchers/common/AgingBalance.h"
#include "vouchers/common/DocumentKind.h"
#include "vouchers/common/InvoiceRules.h"

namespace vouchers {

namespace {

using M = FindCriterion::Match;
using D = FindColumn::Display;

// Gives the part both returns have in common: the settings found by transaction type, with the
// list query set to the one for documents. The caller still has to add the caption, heading,
// criteria and columns.
FindKind returnFind(const DocumentKind& kind)
{
    FindKind k = findKindOf(kind.tranType);
    k.listQuery = documentFindListQuery();
    return k;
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

FindCriterion termsCriterion()
{
    return {QStringLiteral("Terms of Payment"), M::WholeText, QStringLiteral("Transactions.Nature"),
            QStringLiteral("Give terms of payment to find.")};
}

FindCriterion amountCriterion()
{
    return {QStringLiteral("Amount"), M::Amount, QStringLiteral("Transactions.TrAmount"),
            QStringLiteral("Give amount to find.")};
}

} // namespace

FindKind saleReturnFind()
{
    FindKind k = returnFind(saleReturnKind());
    k.caption = QStringLiteral("Find Sale Returns");
    k.heading = QStringLiteral("Sale Returns");
    // The invoice's number and date are matched as whole text in D1 and D1Date, while the return's
    // own serial and date are matched as a number and a date.
    k.criteria = {
        serialCriterion(),
        dateCriterion(),
        termsCriterion(),
        {QStringLiteral("Invoice No."), M::WholeText, QStringLiteral("Transactions.D1"),
         QStringLiteral("Give invoice no. to find.")},
        {QStringLiteral("Invoice Date"), M::WholeText, QStringLiteral("Transactions.D1Date"),
         QStringLiteral("Give invoice date to find.")},
        {QStringLiteral("Customer Name"), M::PartText, QStringLiteral("Transactions.Text1"),
         QStringLiteral("Give customer name to find.")},
        amountCriterion(),
    };
    k.columns = {
        {QStringLiteral("Serial No."), QStringLiteral("DocNo")},
        {QStringLiteral("      Date"), QStringLiteral("TranDate"), D::Date},
        {QStringLiteral("      Invoice No."), QStringLiteral("D1")},
        {QStringLiteral("  Invoice Date"), QStringLiteral("D1Date")},
        {QStringLiteral("Customer"), QStringLiteral("Text1")},
        {QStringLiteral("              Credit Days"), QStringLiteral("Nature")},
        {QStringLiteral("        Amount"), QStringLiteral("TrAmount"), D::Amount},
        {QStringLiteral("    Status"), QStringLiteral("Cancel"), D::Cancelled},
    };
    return k;
}

FindKind purchaseReturnFind()
{
    FindKind k = returnFind(purchaseReturnKind());
    k.caption = QStringLiteral("Find Purchase Returns");
    k.heading = QStringLiteral("Purchase Returns");
    k.criteria = {
        serialCriterion(),
        dateCriterion(),
        termsCriterion(),
        {QStringLiteral("Purchase No."), M::WholeText, QStringLiteral("Transactions.D2"),
         QStringLiteral("Give purchase no. to find.")},
        {QStringLiteral("Purchase Date"), M::WholeText, QStringLiteral("Transactions.D2Date"),
         QStringLiteral("Give purchase date to find.")},
        {QStringLiteral("Vendor Name"), M::PartText, QStringLiteral("Transactions.Text1"),
         QStringLiteral("Give vendor name to find.")},
        amountCriterion(),
    };
    // The purchase's date is what the debit note keeps in D2Date; its column shows that.
    k.columns = {
        {QStringLiteral("Serial No."), QStringLiteral("DocNo")},
        {QStringLiteral("      Date"), QStringLiteral("TranDate"), D::Date},
        {QStringLiteral("Vendor Invoice No."), QStringLiteral("D1")},
        {QStringLiteral("Purchase Date"), QStringLiteral("D2Date")},
        {QStringLiteral("Vendor"), QStringLiteral("Text1")},
        {QStringLiteral("             Credit Days"), QStringLiteral("Nature")},
        {QStringLiteral("        Amount"), QStringLiteral("TrAmount"), D::Amount},
        {QStringLiteral("    Status"), QStringLiteral("Cancel"), D::Cancelled},
    };
    return k;
}

std::optional<ReturnedDocument> returnedDocument(db::Connection& conn, const DocumentKind& returnKind,
                                                 const QString& number, qint64 partyCode, int fyId)
{
    const std::optional<qint64> serial = wholeNumber(number);
    // Without a whole number, or for a kind that returns from nothing, the database is not asked
    // at all.
    if (!serial || !returnKind.returnsFrom)
        return std::nullopt;
    // For the party's own rows, payables read AgingCr and take D1 from the vendor invoice number
    // there, or from the header's D1 when that is empty. An opening row never falls back to the
    // header, because the joined header is not its own. Receivables read AgingDr and leave D1
    // empty.
    const bool payables = returnKind.aging == AgingLedger::Payables;
    // The order of the kinds matters: the first is the opening kind, bound to ?1 and searched only
    // among the party's aging rows; the next two, ?2 and ?3, are searched in both halves of the
    // query.
    const std::vector<int> own = originatingKinds(returnKind.aging);
    // The party's own through its aging rows (an opening one has no header of its own); another
    // party's through the documents' index by year, kind and serial.
    const QString sql =
        QStringLiteral("SELECT TranDate, D1, D1Date, Own, TranNo FROM (SELECT a.TranDate, ") +
        (payables ? QStringLiteral("CASE WHEN IFNULL(a.VendorInvNo, '') = '' AND a.TranType <> ?1 THEN IFNULL(t.D1, '') "
                                   "ELSE IFNULL(a.VendorInvNo, '') END")
                  : QStringLiteral("''")) +
        QStringLiteral(" AS D1, CASE WHEN a.TranType = ?1 THEN '' ELSE IFNULL(t.D1Date, '') END AS D1Date, 1 AS Own, "
                       "a.TranType = ?1 AS Carried, a.TranNo, a.Serial FROM ") +
        (payables ? QStringLiteral("AgingCr") : QStringLiteral("AgingDr")) +
        QStringLiteral(" a INNER JOIN Transactions t ON t.TranNo = a.TranNo WHERE a.PartyCode = ?4 AND a.DocNo = ?5 "
                       "AND +a.FYID = ?6 AND a.TranType IN (?1, ?2, ?3) AND t.Cancel = 0 "
                       "UNION ALL SELECT TranDate, IFNULL(D1, ''), IFNULL(D1Date, ''), 0, 0, TranNo, 0 FROM Transactions "
                       "WHERE DocNo = ?5 AND TranType IN (?2, ?3) AND fyid = ?6 AND Cancel = 0) "
                       "ORDER BY Own DESC, Carried, TranNo, Serial LIMIT 1");
    // A party's own document can appear in both halves; sorting by Own first makes its aging row
    // win. Next come rows that are not carried over, then the lowest TranNo and Serial. If number
    // 12 is the party's bill with TranNo 340, its opening row with TranNo 5 and another party's
    // bill with TranNo 200, the bill 340 is returned.
    const db::ResultSet rs = conn.select(sql, {own.at(0), own.at(1), own.at(2), partyCode, *serial, fyId});
    if (rs.rows.empty())
        return std::nullopt;
    // Cells are read by position, so they must follow the outer SELECT: TranDate, D1, D1Date, Own,
    // TranNo. Own tells the look-up whether to remember the document for the save.
    const auto& r = rs.rows.front();
    return ReturnedDocument{db::value::toDate(r.at(0)), r.at(1).toString(), r.at(2).toString(),
                            db::value::toInteger(r.at(3)) != 0, db::value::toInteger(r.at(4))};
}

} // namespace vouchers

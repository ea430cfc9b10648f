#include "vouchers/returns/ReturnRules.h"

#include "db/DocumentKinds.h"
#include "platform/db/Connection.h"
#include "platform/db/Value.h"
#include "vouchers/common/DocumentKind.h"
#include "vouchers/common/InvoiceRules.h"

namespace vouchers {

namespace {

using M = FindCriterion::Match;
using D = FindColumn::Display;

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

std::optional<QDate> returnedInvoiceDate(db::Connection& conn, const QString& invoiceNo, int fyId)
{
    const std::optional<qint64> number = wholeNumber(invoiceNo);
    if (!number)
        return std::nullopt;
    // The first row the database returns when a sales tax invoice shares the serial: the
    // older document.
    const db::ResultSet rs = conn.select(
        QStringLiteral("SELECT TranDate FROM Transactions WHERE DocNo = ? AND TranType IN (%1) "
                       "AND fyid = ? AND Cancel = 0 ORDER BY TranNo LIMIT 1")
            .arg(appdb::kindList(appdb::kindsOf(appdb::KindSide::Sale, {appdb::KindRole::TaxInvoice, appdb::KindRole::Invoice}))),
        {*number, fyId});
    if (rs.rows.empty())
        return std::nullopt;
    return db::value::toDate(rs.rows.front().at(0));
}

std::optional<ReturnedPurchase> returnedPurchase(db::Connection& conn, const QString& purchaseNo, int fyId)
{
    const std::optional<qint64> number = wholeNumber(purchaseNo);
    if (!number)
        return std::nullopt;
    const db::ResultSet rs = conn.select(
        QStringLiteral("SELECT TranDate, IFNULL(D1, ''), IFNULL(D1Date, '') FROM Transactions WHERE DocNo = ? AND "
                       "TranType IN (%1) AND fyid = ? AND Cancel = 0 ORDER BY TranNo LIMIT 1")
            .arg(appdb::kindList(
                appdb::kindsOf(appdb::KindSide::Purchase, {appdb::KindRole::TaxInvoice, appdb::KindRole::Invoice}))),
        {*number, fyId});
    if (rs.rows.empty())
        return std::nullopt;
    const auto& r = rs.rows.front();
    return ReturnedPurchase{db::value::toDate(r.at(0)), r.at(1).toString(), r.at(2).toString()};
}

} // namespace vouchers

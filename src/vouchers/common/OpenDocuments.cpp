/*
 * Lists a party's open documents through agingBalances, finds the one a typed number names, and
 * words the message when there is none. openDocumentsNamed narrows the query to what the text
 * could mean; findOpenDocument then picks one from the list, and noOpenDocumentMessage explains a
 * miss from the same list. The two ledgers differ throughout: receivables go by serial, payables
 * by the vendor's invoice number first and by serial only for bills without one.
 */
#include "vouchers/common/OpenDocuments.h"

#include "db/DocumentKinds.h"
#include "platform/db/Value.h"
#include "platform/text/AmountInput.h"
#include "vouchers/common/Settlements.h"

namespace vouchers {

namespace {

AgingQuery openQuery(AgingLedger ledger, int fyid, std::optional<qint64> partyCode, qint64 leaving)
{
    AgingQuery q;
    q.leaving = leaving;
    q.ledger = ledger;
    q.fyid = fyid;
    q.partyCode = partyCode;
    // Both listing functions build their query here, so the restriction to open documents is set
    // in one place.
    q.openOnly = true;
    return q;
}

// The serial a typed text names ("007" names 7); nullopt when it is not all digits.
std::optional<qint64> typedSerial(const QString& typed)
{
    const QString t = typed.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    for (QChar c : t)
        if (!c.isDigit())
            return std::nullopt;
    bool ok = false;
    const qint64 number = t.toLongLong(&ok);
    // Digits too many for 64 bits give nullopt, just as "-7" or "7.0" do above, so such text names
    // no serial.
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

} // namespace

std::vector<AgingBalance> openDocuments(db::Connection& conn, AgingLedger ledger, int fyid,
                                        std::optional<qint64> partyCode, qint64 leaving)
{
    return agingBalances(conn, openQuery(ledger, fyid, partyCode, leaving));
}

std::vector<AgingBalance> openDocumentsNamed(db::Connection& conn, AgingLedger ledger, int fyid, qint64 partyCode,
                                             const QString& typed, qint64 leaving)
{
    AgingQuery q = openQuery(ledger, fyid, partyCode, leaving);
    q.docNo = typedSerial(typed);
    // On the payables side "12" sets both fields, because it may be a vendor's number or a bill's
    // serial, and noOpenDocumentMessage needs the bill found by serial for its hint.
    if (ledger == AgingLedger::Payables && !typed.isEmpty())
        q.vendorInvNo = typed;
    // Text such as "abc" on the receivables side sets neither field; the query would then carry no
    // number to narrow it by.
    if (!q.docNo && !q.vendorInvNo)
        return {};
    return agingBalances(conn, q);
}

QString documentNumber(const AgingBalance& doc, AgingLedger ledger)
{
    if (ledger == AgingLedger::Payables && !doc.vendorInvNo.isEmpty())
        return doc.vendorInvNo;
    return QString::number(doc.docNo);
}

const AgingBalance* findOpenDocument(const std::vector<AgingBalance>& docs, AgingLedger ledger, const QString& typed)
{
    // Of the documents `names` accepts, the year's own before one carried from an earlier year
    // (the number can stand for both), each the oldest first.
    const int carried = appdb::kindOf(appdb::KindSide::None, appdb::KindRole::Opening);
    // Relies on `docs` being oldest first. Given a carried 4 followed by this year's 4, the
    // carried one is only remembered and this year's is returned; the carried one is the answer
    // when the loop ends without another.
    const auto first = [&](const auto& names) -> const AgingBalance* {
        const AgingBalance* found = nullptr;
        for (const AgingBalance& d : docs)
            if (names(d)) {
                if (d.tranType != carried)
                    return &d;
                if (!found)
                    found = &d;
            }
        return found;
    };
    if (ledger == AgingLedger::Payables) {
        if (typed.isEmpty())
            return nullptr;
        // The vendor's numbers are tried over the whole list before any serial, so a bill with
        // vendor number "12" wins over an unnumbered bill with serial 12.
        if (const AgingBalance* d = first([&](const AgingBalance& d) { return db::value::sameText(d.vendorInvNo, typed); }))
            return d;
    }
    const std::optional<qint64> number = typedSerial(typed);
    if (!number)
        return nullptr;
    // A bill is known by its serial only while it carries no vendor invoice number.
    return first([&](const AgingBalance& d) {
        // A bill with serial 12 and vendor number GV-101 is not found by "12";
        // noOpenDocumentMessage tells the user which number to type.
        return d.docNo == *number && (ledger != AgingLedger::Payables || d.vendorInvNo.isEmpty());
    });
}

QString pendingInvoicesHint()
{
    return QStringLiteral("Press F4 to view pending invoices.");
}

QString noPartyChosenMessage(AgingLedger ledger, const QString& typed)
{
    const bool payables = ledger == AgingLedger::Payables;
    // The %1 mark occurs twice and both are filled with the same word.
    return QStringLiteral("Choose the %1 under %2 first: Invoice No. \"%3\" is looked up among the %1's pending invoices.")
        .arg(payables ? QStringLiteral("vendor") : QStringLiteral("customer"),
             payables ? QStringLiteral("Paid To") : QStringLiteral("Received From"), typed);
}

QString noOpenDocumentMessage(const std::vector<AgingBalance>& docs, AgingLedger ledger, const QString& typed)
{
    // In the words of the window: its grid's "Invoice No.", its pick list of pending invoices.
    if (ledger != AgingLedger::Payables)
        return QStringLiteral("The customer has no pending invoice No. \"%1\". %2").arg(typed, pendingInvoicesHint());
    if (const std::optional<qint64> number = typedSerial(typed)) {
        for (const AgingBalance& d : docs) {
            // A bill without a vendor number is passed over, since it has no other number to
            // suggest.
            if (d.docNo != *number || d.vendorInvNo.isEmpty())
                continue;
            // A bill carried from an earlier year gets its caption here, the others get theirs
            // from documentCaption.
            const QString bill = d.tranType == appdb::kindOf(appdb::KindSide::None, appdb::KindRole::Opening)
                                     ? QStringLiteral("Opening Bill No. ") + QString::number(d.docNo)
                                     : documentCaption(d.tranType, d.docNo);
            return QStringLiteral("%1 is vendor invoice %2: type %2 or press F4.").arg(bill, d.vendorInvNo);
        }
    }
    return QStringLiteral("The vendor has no pending invoice No. \"%1\". Type the vendor's invoice number, or press "
                          "F4 to view pending invoices.")
        .arg(typed);
}

} // namespace vouchers

/*
 * Holds the rules of two mirrored vouchers, receipts from customers and payments to vendors, as
 * one body of code switched by a CashBankKind and its receipt flag. While a grid row is edited,
 * editGuard says whether a cell may be typed in and updateCell returns a new row, passing it
 * through workedOut so that the cash part equals the settled total less its deductions. On saving,
 * validateRecPay reports the first refusal, and recPayPosting turns the same rows into a header,
 * settlement lines and ledger lines that balance because of that equation. readRecPay brings a
 * saved voucher back as rows, and followNamedKeys refreshes the documents they name. The remaining
 * functions prepare the printed note's query and the find screens.
 */
#include "vouchers/cashbank/CashBankRules.h"

#include "db/DocumentKinds.h"
#include "platform/db/Connection.h"
#include "platform/db/Value.h"
#include "platform/text/AmountInput.h"
#include "platform/text/Format.h"
#include "platform/text/Words.h"
#include "vouchers/common/DocumentTotals.h"
#include "vouchers/common/OpenDocuments.h"
#include "vouchers/common/Settlements.h"

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace vouchers {

namespace {

using text::Money;

// Columns 4 to 7 take nothing above this.
const Money CellLimit = Money::units(99999999);

// The refusal texts and the payment summary share this format, so an amount looks the same in a
// message as in a saved description.
QString boxText(Money m)
{
    return text::formatNumber(m, AmountFormat);
}

// Column 2's refusal, naming the last column as the grid's caption shows it.
QString cashColumnRefusal(const QStringList& gridCaptions)
{
    // Reads the caption list by position, so the list has to be filled before this is called; at()
    // on a shorter list is out of range. The captions carry leading spaces as padding, hence the
    // trim.
    return QStringLiteral("You can give amount in last column '%1'. This column is calculated automatically "
                          "after adjusting taxes and other deductions.")
        .arg(gridCaptions.at(AgingTotalCol).trimmed());
}

DocumentKind cashBankDocumentKind(bool receipt)
{
    // The general entry for the table's receipt or payment kind comes first and the lines below
    // override parts of it. Whatever is not overridden keeps the value that kindFromTable gave it.
    DocumentKind k = kindFromTable(receipt ? appdb::kindOf(appdb::KindSide::Sale, appdb::KindRole::Receipt)
                                           : appdb::kindOf(appdb::KindSide::Purchase, appdb::KindRole::Payment));
    k.kindName = receipt ? QStringLiteral("Customer Receipts") : QStringLiteral("Vendor Payments");
    k.documentName = receipt ? QStringLiteral("customer receipt") : QStringLiteral("vendor payment");
    // This choice decides which open documents the voucher settles: updateCell, validateRecPay and
    // readRecPay pass it on to the aging functions. It has to agree with the receipt flag, from
    // which followNamedKeys and namesDocument derive the ledger again.
    k.aging = receipt ? AgingLedger::Receivables : AgingLedger::Payables;
    k.blankRows = 50;
    k.partyMainType = receipt ? CustomersMainType : VendorsMainType;
    k.armsDashboard = true;
    k.agingWhenCancelled = true;
    // The duplicate-serial message names no kind.
    k.save.duplicateNamesKind = false;
    return k;
}

} // namespace

const DocumentKind& customerReceiptKind()
{
    // Built once, on the first call. The static lives until the program ends, so the pointer that
    // customerReceipts keeps to it stays valid.
    static const DocumentKind kind = cashBankDocumentKind(true);
    return kind;
}

const DocumentKind& vendorPaymentKind()
{
    static const DocumentKind kind = cashBankDocumentKind(false);
    return kind;
}

const CashBankKind& customerReceipts()
{
    // The lambda fills the whole set on the first call and the result is const from then on, so
    // callers may hold the reference.
    static const CashBankKind k = [] {
        CashBankKind c;
        c.kind = &customerReceiptKind();
        c.receipt = true;
        c.windowName = QStringLiteral("BankReceipts");
        c.caption = QStringLiteral("Receipts from Customers");
        c.heading = QStringLiteral("RECEIPTS FROM CUSTOMERS");
        c.nature = QStringLiteral("Customer Receipt");
        c.bankCaption = QStringLiteral("Receipt Account");
        c.partyCaption = QStringLiteral("Received From ");
        c.partyMainType = CustomersMainType;
        c.partyMessage = QStringLiteral("Select a correct account from where payment has been received.");
        c.belongsPrefix = QStringLiteral("Sale Invoice No. ");
        c.summaryStart = QStringLiteral("Chq Rec Rs.");
        // Starts with a space because recPayPosting puts it straight after the mode: "Cheque"
        // becomes "Cheque Rcvd - Invoices " and the invoice list follows.
        c.modeWords = QStringLiteral(" Rcvd - Invoices ");
        c.taxAccount = AdvanceTaxAccount;
        c.taxAccountName = QStringLiteral("Advance Income Tax Deducted");
        c.discountAccount = DiscountsGivenAccount;
        c.discountAccountName = QStringLiteral("Discount Given to Parties");
        // The order must match the Aging column constants, since captions are looked up by column
        // number. A caption moved here without its constant would put the wrong column name into
        // refusals.
        c.gridCaptions = {QStringLiteral("      Invoice No."),     QStringLiteral("    Invoice Date"),
                          QStringLiteral("Cheque Received for Amt."), QStringLiteral("    W.H.T. Rate %"),
                          QStringLiteral("    W.H.T. Amount"),   QStringLiteral("  Advance Adjusted"),
                          QStringLiteral("   Discount Given"),   QStringLiteral("  Total Credited to Party"),
                          QStringLiteral("PartyCode")};
        c.gridHeading = QStringLiteral("Detail of Sale Invoices Against Which Amount has been Received");
        // Must come after gridCaptions is filled, because the message quotes the last amount
        // column's caption from it.
        c.cashColumnMessage = cashColumnRefusal(c.gridCaptions);
        c.totalColumnMessage = QStringLiteral("Select invoice no. before entering amount credited to party.");
        c.noPartyTitle = QStringLiteral("Select Customer");
        c.noPartyMessage = QStringLiteral("Select correct customer to view pending invoices.");
        c.pendingWindow = QStringLiteral("PendingInvoices");
        c.pendingCaption = QStringLiteral("Pending Sale Invoices");
        c.pendingHeading = QStringLiteral("PENDING SALE INVOICES");
        c.pendingCaptions = {QStringLiteral("Invoice No."), QStringLiteral("Invoice Date"),
                             QStringLiteral("Invoice Amount"), QStringLiteral("Returns"),
                             QStringLiteral("Amount Rec."), QStringLiteral("W.H. Tax"),
                             QStringLiteral("Advance Adj."), QStringLiteral("Discount"),
                             QStringLiteral("Total Credited"), QStringLiteral("Balance Amount")};
        c.findWindow = QStringLiteral("FindBankReceipts");
        c.noteTitle = QStringLiteral("RECEIPT NOTE");
        return c;
    }();
    return k;
}

const CashBankKind& vendorPayments()
{
    static const CashBankKind k = [] {
        // Starts as a copy of the receipt's set, so a field not assigned below keeps the receipt's
        // value. Anything added to customerReceipts that differs for vendors needs its own line
        // here too.
        CashBankKind c = customerReceipts();
        c.kind = &vendorPaymentKind();
        c.receipt = false;
        c.windowName = QStringLiteral("BankPayments");
        c.caption = QStringLiteral("Payments to Vendors");
        c.heading = QStringLiteral("PAYMENTS TO VENDORS");
        c.nature = QStringLiteral("Vendor Payment");
        c.bankCaption = QStringLiteral("Paid From Account");
        c.partyCaption = QStringLiteral("Paid To ");
        c.partyMainType = VendorsMainType;
        c.partyMessage = QStringLiteral("Select a correct account to whom payment has been made.");
        c.belongsPrefix = QStringLiteral("Purchase Invoice No. ");
        c.summaryStart = QStringLiteral("Chq Paid Rs.");
        c.modeWords = QStringLiteral(" Paid - Invoices ");
        c.taxAccount = TaxDeductedAccount;
        c.taxAccountName = QStringLiteral("Income Tax Deducted of Other Parties");
        c.discountAccount = DiscountEarnedAccount;
        c.discountAccountName = QStringLiteral("Discount Earned");
        // One caption more than the receipts have: a bill is shown by the vendor's invoice number,
        // so its own document number needs a place of its own.
        c.gridCaptions = {QStringLiteral("      Invoice No."),   QStringLiteral("    Invoice Date"),
                          QStringLiteral(" Cheque Paid for Amount"), QStringLiteral("    W.H.T. Rate %"),
                          QStringLiteral("    W.H.T. Amount"), QStringLiteral("  Advance Adjusted"),
                          QStringLiteral(" Discount Received"), QStringLiteral("   Total Debited to Party"),
                          QStringLiteral("PartyCode"),         QStringLiteral("DocNo")};
        c.gridHeading = QStringLiteral("Detail of Purchase Invoices Against Which Amount has been Paid");
        // Worked out again because the copied message quotes the receipt's caption, "Total
        // Credited to Party", where payments show "Total Debited to Party".
        c.cashColumnMessage = cashColumnRefusal(c.gridCaptions);
        c.totalColumnMessage = QStringLiteral("Select invoice no. before entering amount debited to party.");
        c.noPartyTitle = QStringLiteral("Select Vendor");
        c.noPartyMessage = QStringLiteral("Select correct vendor to view pending invoices.");
        c.pendingWindow = QStringLiteral("PendingBills");
        c.pendingCaption = QStringLiteral("Pending Purchase Invoices");
        c.pendingHeading = QStringLiteral("PENDING PURCHASE INVOICES");
        // Positions 4 and 8 of the copied list are "Amount Rec." and "Total Credited". The other
        // eight captions suit both kinds, so reordering the receipt's list means changing these
        // two positions as well.
        c.pendingCaptions[4] = QStringLiteral("Amount Paid");
        c.pendingCaptions[8] = QStringLiteral("Total Debited");
        c.findWindow = QStringLiteral("FindBankPayments");
        c.noteTitle = QStringLiteral("PAYMENT NOTE");
        return c;
    }();
    return k;
}

std::optional<Money> withholdingTax(double rate, Money total)
{
    // The amount is a whole number of the 32-bit range; a larger one (a huge negative rate
    // or total) is refused rather than held at money's limit.
    const Money limit = Money::units(std::numeric_limits<std::int32_t>::max());
    try {
        const Money tax = total.percent(rate, text::Rounding::HalfToEven, 0);
        // Both ends are checked because rate and total may each be negative, and so may the tax.
        if (tax > limit || tax < -limit)
            return std::nullopt;
        return tax;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The equation the voucher rests on: cash is the settled total less tax, advance and discount,
// with empty cells counted as zero. A total of 1,000 with tax 50, advance 100 and discount 20
// leaves 830. The subtraction may throw when it leaves the range of money, so workedOut calls it
// inside a try.
Money cashPart(const SettlementRow& row)
{
    return row.totPayment.value_or(Money()) - row.whTax.value_or(Money()) - row.advAdj.value_or(Money()) -
           row.discount.value_or(Money());
}

bool SettlementRow::carriesAmount() const
{
    // The withholding rate is left out on purpose of the list: a rate without an amount settles
    // nothing. A zero does not count as an amount either, but a negative figure does.
    for (const std::optional<Money>* m : {&payment, &whTax, &advAdj, &discount, &totPayment})
        if (m->has_value() && !(*m)->isZero())
            return true;
    return false;
}

QString lineTooLargeText()
{
    return QStringLiteral("The amounts of this line would be too large.");
}

// Brings the calculated cells back in line after a change: tax first, then cash, since cash
// depends on the tax. With a total of 10,000 and a rate of 4.5 the tax becomes 450 and the cash
// 9,550 before other deductions. The row is taken by value, so a failure leaves the caller's row
// as it was.
std::optional<SettlementRow> workedOut(SettlementRow row)
{
    // An absent rate and a rate of 0 both mean that the tax cell holds its own figure, which must
    // survive. A non-zero rate overwrites the tax each time, which is how the tax follows a
    // changed total.
    if (row.whTaxRate && *row.whTaxRate != 0) {
        const std::optional<Money> tax = withholdingTax(*row.whTaxRate, row.totPayment.value_or(Money()));
        if (!tax)
            return std::nullopt;
        row.whTax = *tax;
    }
    try {
        row.payment = cashPart(row);
    } catch (const std::exception&) {
        return std::nullopt; // deductions beyond the range of money
    }
    return row;
}

// Tells whether a row already stands for this document, which decides in chooseDocument whether
// typed amounts are kept. There are two ways to match: by the document's key, or by number, date
// and party together.
bool namesDocument(const SettlementRow& row, const AgingBalance& doc, bool receipt)
{
    if (!row.named)
        return false;
    const AgingLedger ledger = receipt ? AgingLedger::Receivables : AgingLedger::Payables;
    // The key alone is enough for a document that is not of the ledger's first originating kind,
    // even after its number or date has changed. For that first kind, and for a row with key 0,
    // the comparison below has to decide.
    if (row.documentTranNo != 0 && row.documentTranNo == doc.tranNo && doc.tranType != originatingKinds(ledger).front())
        return true;
    // A receipt row holds the invoice number as text in docNo. A payment row shows the vendor's
    // number there, so the bill's own number is compared from billDocNo, and the vendor's number
    // has to agree as well.
    const bool number = receipt ? row.docNo.toLongLong() == doc.docNo
                                : row.billDocNo == doc.docNo && sameVendorInvoice(row.vendorInvNo, doc.vendorInvNo);
    return number && row.tranDate == doc.tranDate && row.partyCode == doc.partyCode;
}

// Points a row at a document and recalculates it. Identity is always rewritten from the document,
// but amounts are replaced only when the row named something else before. An empty result means
// the new figures do not fit, and the caller's row is untouched.
std::optional<ChosenDocument> chooseDocument(const SettlementRow& row, const AgingBalance& doc, bool receipt)
{
    ChosenDocument chosen;
    // Has to be asked of the incoming row, because the identity in the copy is about to be
    // overwritten and would then match by itself.
    chosen.again = namesDocument(row, doc, receipt);
    // A reference into the result, so the assignments below, and the recalculated row stored at
    // the end, land in what is returned.
    SettlementRow& r = chosen.row;
    r = row;
    r.named = true;
    r.docNo = documentNumber(doc, receipt ? AgingLedger::Receivables : AgingLedger::Payables);
    r.vendorInvNo = receipt ? QString() : doc.vendorInvNo;
    r.tranDate = doc.tranDate;
    r.partyCode = doc.partyCode;
    r.billDocNo = receipt ? 0 : doc.docNo;
    r.documentTranNo = doc.tranNo;
    // A new choice proposes settling the whole balance with no deductions. The rate is not
    // cleared, so with 5 already in the row and a balance of 2,000, workedOut sets the tax to 100
    // and the cash to 1,900; without a rate the cash is 2,000.
    if (!chosen.again) {
        r.whTax = Money();
        r.advAdj = Money();
        r.discount = Money();
        r.totPayment = doc.balance;
    }
    std::optional<SettlementRow> done = workedOut(r);
    if (!done)
        return std::nullopt;
    r = *done;
    return chosen;
}

// Brings the number, date and vendor number of named rows up to what the book holds now, while
// keeping the amounts typed in them. Rows are changed in place, and a row that cannot be followed
// with certainty stays as it is.
void followNamedKeys(db::Connection& conn, bool receipt, std::vector<SettlementRow>& rows)
{
    const AgingLedger ledger = receipt ? AgingLedger::Receivables : AgingLedger::Payables;
    std::vector<qint64> named;
    for (const SettlementRow& row : rows)
        if (row.named && row.documentTranNo != 0)
            named.push_back(row.documentTranNo);
    // With no keys to look up there is nothing to follow, so the database is not asked.
    if (named.empty())
        return;
    // Every named document at once, as the book numbers it now.
    const std::map<qint64, StandingDocument> standing = standingIdentities(conn, ledger, named);
    for (SettlementRow& row : rows) {
        if (!row.named || row.documentTranNo == 0)
            continue;
        const auto found = standing.find(row.documentTranNo);
        // A document that is gone, or one that stands for several settlement identities, gives no
        // single answer to which number and date the row should take.
        if (found == standing.end() || found->second.rows.size() != 1)
            continue;
        const SettledIdentity& now = found->second.rows.front();
        // A document that now belongs to another party is not followed. The row keeps its old
        // identity, and a row without a party compares as 0.
        if (now.partyCode != row.partyCode.value_or(0))
            continue;
        // The balance is left unset. That does no harm here, since chooseDocument reads it only
        // for a new choice and such a result is dropped below.
        AgingBalance doc;
        doc.tranNo = row.documentTranNo;
        doc.tranType = found->second.tranType;
        doc.docNo = now.docNo;
        doc.vendorInvNo = now.vendorInvNo.toString();
        doc.tranDate = now.tranDate;
        doc.partyCode = now.partyCode;
        // Only a match with the same document is taken over. A result that counted as a new choice
        // would have replaced the typed amounts, and a failed calculation gives no row at all.
        if (const std::optional<ChosenDocument> chosen = chooseDocument(row, doc, receipt); chosen && chosen->again)
            row = chosen->row;
    }
}

// The notice shown when a document is picked again for its own row, whose amounts are therefore
// kept. It compares them with the balance: a row settling 500 of an open 800 just hears that its
// amounts stay, while one settling 1,000 is told that 800 is less.
QString chosenAgainText(const CashBankKind& kind, const SettlementRow& row, Money balance)
{
    const QString open = QStringLiteral("%1 %2 is open for %3 now")
                             .arg(kind.gridCaptions.at(AgingDocNoCol).trimmed(), row.docNo, boxText(balance));
    const Money total = row.totPayment.value_or(Money());
    if (total <= balance)
        return open + QStringLiteral("; the amounts typed in its row stay.");
    return open + QStringLiteral(", less than the %1 its row settles; the amounts typed stay.").arg(boxText(total));
}

// Three answers are possible: no value lets the user edit, a refusal with a title and text
// explains itself, and a bare CellRefusal blocks the cell without words. The document cell is open
// even on an empty row, because naming a document is what unlocks the amounts.
std::optional<CellRefusal> editGuard(const CashBankKind& kind, const SettlementRow& row, int column)
{
    const QString selectInvoice = QStringLiteral("Select Invoice");
    switch (column) {
    case AgingDocNoCol:
        return std::nullopt;
    case AgingDateCol:
        return CellRefusal{};
    case AgingPaymentCol:
        return CellRefusal{QStringLiteral("Cannot Modify"), kind.cashColumnMessage};
    case AgingRateCol:
    case AgingWHTaxCol:
    case AgingAdvAdjCol:
    case AgingDiscountCol:
    case AgingTotalCol: {
        if (row.named)
            return std::nullopt;
        // Looked up by the distance from the rate column, so rate, tax, advance and discount must
        // stay consecutive and in this order. The total column does not use the table, as its
        // wording differs between the two kinds.
        static const QString messages[] = {
            QStringLiteral("Select invoice no. before entering with-holding tax rate."),
            QStringLiteral("Select invoice no. before entering with-holding tax amount."),
            QStringLiteral("Select invoice no. before entering advance adjustment."),
            QStringLiteral("Select invoice no. before entering discount."),
        };
        return CellRefusal{selectInvoice, column == AgingTotalCol ? kind.totalColumnMessage : messages[column - AgingRateCol]};
    }
    default:
        return CellRefusal{}; // the hidden columns are filled by the program only
    }
}

// Applies one typed cell to a copy of the row and returns the row recalculated. A refusal returns
// nothing and puts the reason in why; the caller's row is never altered. Both why and notice may
// be null, and notice is set only when the document was already the row's own.
std::optional<SettlementRow> updateCell(const CashBankKind& kind, const SettlementRow& row, int column,
                                        const QString& typed,
                                        const std::optional<std::vector<AgingBalance>>& openDocs, QString* why,
                                        QString* notice)
{
    const auto refuse = [why](const QString& reason) -> std::optional<SettlementRow> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    const QString caption = kind.gridCaptions.value(column).simplified();
    const QString tooLarge = lineTooLargeText();
    SettlementRow r = row;
    // Checks the upper bound alone. Negative amounts get through here, and the tax and advance
    // columns refuse them separately below.
    const auto amountWithin = [&](const QString& t) -> std::optional<Money> {
        const std::optional<Money> m = text::numericAmount(t);
        if (!m || *m > CellLimit)
            return std::nullopt;
        return m;
    };
    switch (column) {
    case AgingDocNoCol: {
        // No list at all means that no party has been chosen, which is different from a party with
        // an empty list; each gets its own message.
        if (!openDocs)
            return refuse(noPartyChosenMessage(kind.kind->aging, typed));
        const AgingBalance* doc = openDocs->empty() ? nullptr : findOpenDocument(*openDocs, kind.kind->aging, typed);
        if (!doc)
            return refuse(noOpenDocumentMessage(*openDocs, kind.kind->aging, typed));
        const std::optional<ChosenDocument> chosen = chooseDocument(r, *doc, kind.receipt);
        if (!chosen)
            return refuse(tooLarge);
        if (chosen->again && notice)
            *notice = chosenAgainText(kind, chosen->row, doc->balance);
        return chosen->row;
    }
    case AgingRateCol: {
        // Clearing the rate keeps the tax it had produced: 5% of 1,000 leaves 50 in the tax cell,
        // now as a figure of its own, because workedOut does not touch the tax without a rate.
        if (typed.isEmpty()) {
            r.whTaxRate.reset();
            break;
        }
        const std::optional<double> rate = text::numericValue(typed);
        if (!rate || *rate < 0 || *rate > 100)
            return refuse(QStringLiteral("%1 must be empty or a number from 0 to 100.").arg(caption));
        const std::optional<Money> tax = withholdingTax(*rate, r.totPayment.value_or(Money()));
        if (!tax)
            return refuse(tooLarge);
        r.whTaxRate = *rate;
        // Set here and not left to workedOut, which skips a rate of 0. Typing 0 therefore brings
        // the tax down to 0, whereas emptying the cell keeps it.
        r.whTax = *tax;
        break;
    }
    case AgingWHTaxCol:
    case AgingAdvAdjCol:
    case AgingDiscountCol: {
        const std::optional<Money> m = amountWithin(typed);
        // Tax withheld and advance adjusted are deductions from what the party pays: a
        // negative one would raise the cash above the settled total.
        if (!m)
            return refuse(QStringLiteral("%1 must be a number up to 99,999,999.").arg(caption));
        // Discount is the one deduction that may be negative. It then raises the cash, and
        // recPayPosting puts it on the opposite side of the ledger.
        if (column != AgingDiscountCol && m->isNegative())
            return refuse(QStringLiteral("%1 must be 0 or more.").arg(caption));
        (column == AgingWHTaxCol ? r.whTax : column == AgingAdvAdjCol ? r.advAdj : r.discount) = *m;
        // A tax typed other than the rate gives is the user's own figure, with no rate beside it.
        if (column == AgingWHTaxCol && r.whTaxRate && *r.whTaxRate != 0 &&
            withholdingTax(*r.whTaxRate, r.totPayment.value_or(Money())) != *m)
            r.whTaxRate.reset();
        break;
    }
    case AgingTotalCol: {
        const std::optional<Money> m = amountWithin(typed);
        if (!m)
            return refuse(QStringLiteral("%1 must be a number up to 99,999,999.").arg(caption));
        // The recalculation below carries the new total into the other cells: at a rate of 5,
        // going from 1,000 to 2,000 moves the tax from 50 to 100 and the cash to 1,900 when there
        // are no other deductions.
        r.totPayment = *m;
        break;
    }
    default:
        return refuse(QStringLiteral("%1 is worked out by the program.").arg(caption));
    }
    // The common end of the rate, deduction and total branches, so cash is worked out in one
    // place. Choosing a document has already been through the same step in chooseDocument.
    const std::optional<SettlementRow> done = workedOut(r);
    if (!done)
        return refuse(tooLarge);
    return done;
}

// Adds up the columns and places the advance, which belongs to no row, in both grand totals. With
// an advance of 500 and one row of 10,000 less tax 450 and discount 50, the cash amt is 10,000 and
// amt2Party is 10,500. The difference of 500 is exactly the deductions, and the ledger balances on
// that.
SettlementTotals settlementTotals(const std::vector<SettlementRow>& rows, Money advance)
{
    SettlementTotals t;
    for (const SettlementRow& r : rows) {
        t.payment += r.payment.value_or(Money());
        t.whTax += r.whTax.value_or(Money());
        t.advAdj += r.advAdj.value_or(Money());
        t.discount += r.discount.value_or(Money());
        t.totPayment += r.totPayment.value_or(Money());
    }
    t.advance = advance;
    t.amt = advance + t.payment;
    t.amt2Party = advance + t.totPayment;
    return t;
}

QString invoiceList(const std::vector<SettlementRow>& rows)
{
    // The separator after the last number is kept, as in "12, 15, ", because callers append the
    // payment summary directly behind it.
    QString list;
    for (const SettlementRow& r : rows)
        if (r.named)
            list += r.docNo + QStringLiteral(", ");
    return list;
}

// A deduction is mentioned only when its total is above zero, so a net negative discount does not
// appear in this text although it is posted. The cash figure is always given, even when it is
// zero.
QString paymentSummary(const CashBankKind& kind, const SettlementTotals& t)
{
    QString s = kind.summaryStart + boxText(t.amt);
    if (t.whTax > Money())
        s += QStringLiteral(", WHT Rs.") + boxText(t.whTax);
    if (t.advAdj > Money())
        s += QStringLiteral(", Adv. Adj. Rs.") + boxText(t.advAdj);
    if (t.discount > Money())
        s += QStringLiteral(", Disc. Rs.") + boxText(t.discount);
    return s;
}

QString paymentMode(const QString& bankCode)
{
    // The first three characters of the account code are read as its main type, and whatever is
    // not the cash type counts as a cheque.
    return text::leadingNumber(bankCode.left(3)) == CashMainType ? QStringLiteral("Cash") : QStringLiteral("Cheque");
}

namespace {

// The invoice or bill a row names, by the identity its settlement row is written under.
SettledIdentity settledIdentityOf(const CashBankKind& kind, const SessionValues& session, qint64 party,
                                  const SettlementRow& r)
{
    // The party comes from the voucher and not from the row, and the year is the session's, as for
    // the lines that recPayPosting writes. Receipts pass an empty variant, since a sale invoice
    // has no vendor number.
    return settledIdentity(kind.kind->aging, 0, kind.receipt ? r.docNo.toLongLong() : r.billDocNo, r.tranDate, party,
                           session.fyid, kind.receipt ? QVariant() : QVariant(r.vendorInvNo));
}

} // namespace

// Runs the checks in a fixed order and returns at the first failure, with the message and the
// place to put the cursor: a field, a grid row or the serial box. It reads the database but writes
// nothing.
RecPayValidation validateRecPay(db::Connection& conn, const CashBankKind& kind, const SessionValues& session,
                                const RecPayEntry& e, const std::optional<SavedDocument>& saved)
{
    using Field = Validation::Field;
    const auto refuse = [](const QString& message, Field field = Field::None) {
        RecPayValidation v;
        v.ok = false;
        v.message = message;
        v.field = field;
        return v;
    };
    // Parsed once at the top for the duplicate test, while a serial that is not a number is
    // refused only after the dates have been checked. The duplicate test is skipped for it, as
    // there is nothing to look up.
    const std::optional<qint64> serial = wholeNumber(e.docNo);
    if (serial) {
        // A serial has to be unique within one kind and one financial year, so the same number may
        // stand in another year or among the other kind's vouchers.
        const bool used = !conn.select(QStringLiteral("SELECT DocNo FROM Transactions WHERE DocNo = ? AND TranType = ? "
                                                      "AND fyid = ? LIMIT 1"),
                                       {*serial, kind.kind->tranType, session.fyid})
                               .rows.empty();
        // An edit keeps its own serial only as it was written (7, not 007).
        if (used && (!saved || QString::number(saved->docNo) != e.docNo.trimmed())) {
            RecPayValidation v =
                refuse(duplicateSerialText(*kind.kind));
            v.focusDocNo = true;
            return v;
        }
    }
    // Both ends of the year are allowed: a voucher dated on its first or last day passes.
    if (e.date < session.fyStart)
        return refuse(QStringLiteral("Transaction date cannot be before starting date of financial year."), Field::Date);
    if (e.date > session.fyEnd)
        return refuse(QStringLiteral("Transaction date cannot be after ending date of financial year."), Field::Date);
    if (!serial)
        return refuse(numberRefusal(QStringLiteral("Serial number"), e.docNo));
    if (e.partyName.isEmpty())
        return refuse(kind.partyMessage, Field::Party);
    if (e.bankName.isEmpty())
        return refuse(QStringLiteral("Select correct bank account."), Field::Account);
    // A missing value is refused, so an employee left blank must arrive as a value; recPayPosting
    // stores 0 when there is none.
    if (!e.empId)
        return refuse(QStringLiteral("Select a correct employee or leave it blank if you do not want to save an "
                                     "employee reference."),
                      Field::Employee);
    // Party codes are compared as text, with a row lacking a code treated as empty. The loop runs
    // to the end, so when several rows belong to other parties the message names the last of them.
    std::optional<QString> other;
    for (const SettlementRow& r : e.rows)
        if (r.named && (r.partyCode ? QString::number(*r.partyCode) : QString()) != e.partyCode)
            other = r.docNo;
    if (other) {
        RecPayValidation v = refuse(notOwnRefusal(kind.belongsPrefix + *other, e.partyName));
        for (int i = 0; i < int(e.rows.size()); ++i)
            if (e.rows[std::size_t(i)].named && e.rows[std::size_t(i)].docNo == *other) {
                v.focusRow = i;
                break;
            }
        return v;
    }
    // An amount that settles nothing would be posted to the ledger and lost to the aging.
    for (int i = 0; i < int(e.rows.size()); ++i) {
        const SettlementRow& r = e.rows[std::size_t(i)];
        if (!r.named && !r.isBlank()) {
            RecPayValidation v = refuse(unnamedRowText(kind, i));
            v.focusRow = i;
            return v;
        }
    }
    // Out of cancellation its rows settle again: each must still name an invoice or bill of
    // the party. One deleted, cancelled or given to another party meanwhile would leave the
    // amount settling nothing, the aging apart from the ledger. The posting judges every row
    // again by the same rule.
    if (saved && saved->cancelled && !e.cancel) {
        std::vector<SettledIdentity> named;
        // Runs parallel to named and remembers the grid row of each entry, as unnamed rows are
        // skipped. With rows 0 and 2 named it holds 0 and 2, so a refusal of the second entry puts
        // the cursor on row 2.
        std::vector<int> at;
        for (int i = 0; i < int(e.rows.size()); ++i) {
            const SettlementRow& r = e.rows[std::size_t(i)];
            if (!r.named)
                continue;
            named.push_back(settledIdentityOf(kind, session, e.partyCode.toLongLong(), r));
            at.push_back(i);
        }
        // One call covers all the named rows, and the answers are read by the same index as named.
        // The two lists must keep the same length and order.
        const std::vector<NamedStanding> standings = standingsOf(conn, kind.kind->aging, named);
        for (std::size_t n = 0; n < named.size(); ++n) {
            const QString refusal =
                namingRefusal(*kind.kind, named[n], standings[n], e.partyName, Naming::OutOfCancellation);
            if (!refusal.isEmpty()) {
                RecPayValidation v = refuse(refusal);
                v.focusRow = at[n];
                return v;
            }
        }
    }
    return {};
}

QString unnamedRowText(const CashBankKind& kind, int row)
{
    // The row counts from 0 and is shown from 1. The second placeholder appears twice, and a
    // single arg call fills both places.
    return QStringLiteral("Line %1 of the grid carries an amount but names no %2. Select the %2 it settles (F4 "
                          "lists them), or delete the line.")
        .arg(row + 1)
        .arg(kind.receipt ? QStringLiteral("sale invoice") : QStringLiteral("purchase invoice"));
}

// Builds the complete voucher in memory from the entry, without touching the database. It takes
// each row's cash as it stands, so the rows must already have been through workedOut, or the
// ledger sides will not agree. loaded is null when there is no earlier state of the voucher to
// compare with.
PostedDocument recPayPosting(const CashBankKind& kind, const SessionValues& session, const RecPayEntry& e,
                             const QDateTime& now, const LoadedRecPay* loaded)
{
    const SettlementTotals t = settlementTotals(e.rows, e.advance);
    const QString list = invoiceList(e.rows);
    const QString summary = paymentSummary(kind, t);
    const QString mode = paymentMode(e.bankCode);
    const qint64 party = e.partyCode.toLongLong();
    const qint64 bank = e.bankCode.toLongLong();
    const int tranType = kind.kind->tranType;

    PostedDocument doc;
    DocumentHeader& h = doc.header;
    // The fallback of 0 is not a valid serial to save under; validateRecPay refuses text that is
    // not a whole number beforehand.
    h.docNo = wholeNumber(e.docNo).value_or(0);
    h.tranDate = e.date;
    h.dueDate = e.date;
    h.nature = kind.nature;
    h.empId = e.empId.value_or(0);
    h.desc = e.desc;
    h.tranType = tranType;
    h.d1 = e.chqNo;
    h.d1Date = e.chqDt;
    h.partyCode = party;
    h.partyCode2 = bank;
    h.texts[0] = e.partyName;
    h.texts[1] = e.bankName;
    h.texts[2] = mode;
    h.texts[3] = kind.receipt ? e.chqBank : QString();
    h.texts[7] = list;
    // The deductions go into general header fields: the advance adjusted into additionalTax and
    // the tax withheld into carriage. The find screen reads its W.H. Tax from Carriage and its
    // Adv. Adj. from AdditionalTax, so a change here has to be made there too.
    h.discount = t.discount;
    h.additionalTax = t.advAdj;
    h.carriage = t.whTax;
    // trAmount is what the party's account is credited or debited with, while received is the cash
    // that moved. They differ by the total of the deductions, and the amount in words follows the
    // first.
    h.trAmount = t.amt2Party;
    h.received = t.amt;
    h.balance = e.advance;
    h.wordsAmt = text::amountInWordsOnly(t.amt2Party);
    h.fyid = session.fyid;
    h.user = session.user;
    h.time = now;
    h.cancel = e.cancel;

    // A row's identity as its settlement row is written under.
    const auto named = [&kind, &session](const SettlementRow& r, qint64 partyCode) {
        AgingLine a;
        a.serial = r.serial;
        a.docNo = kind.receipt ? r.docNo.toLongLong() : r.billDocNo;
        a.vendorInvNo = kind.receipt ? QString() : r.vendorInvNo;
        a.tranDate = r.tranDate;
        a.partyCode = partyCode;
        a.fyid = session.fyid;
        a.namedTranNo = r.documentTranNo;
        return a;
    };
    // The settlement rows as they were loaded, under the party the voucher had then. The user may
    // have changed the party since, and using the new one would give identities that the old rows
    // never had.
    if (loaded)
        for (const SettlementRow& r : loaded->rows)
            doc.shownAging.push_back(named(r, loaded->header.partyCode));
    for (int i = 0; i < int(e.rows.size()); ++i) {
        const SettlementRow& r = e.rows[std::size_t(i)];
        if (r.isBlank())
            continue;
        // The same rule as in validateRecPay, enforced again with an exception so that no amount
        // is posted to the ledger without a document to settle.
        if (!r.named)
            throw PostingRefused(unnamedRowText(kind, i));
        // Each settlement line carries two references: docNo and tranDate identify the invoice or
        // bill, while docNo2 and tranDate2 are those of this voucher.
        AgingLine a = named(r, party);
        a.docNo2 = h.docNo;
        a.tranDate2 = e.date;
        a.tranType = tranType;
        a.payment = r.payment.value_or(Money());
        a.whTaxRate = r.whTaxRate.value_or(0);
        a.whTax = r.whTax.value_or(Money());
        a.advAdj = r.advAdj.value_or(Money());
        a.discount = r.discount.value_or(Money());
        a.totPayment = r.totPayment.value_or(Money());
        doc.aging.push_back(a);
    }

    // Descriptions: the party's name or the mode, the invoice list and the summary.
    const QString tail = QStringLiteral(" - Invoices ") + list + summary;
    const QString byName = e.partyName + tail;
    const QString byMode = mode + kind.modeWords + list + summary;
    const QString advance = QStringLiteral("Advance Adjusted - Invoices ") + list + summary;
    // `partySide` is the side the party's money total takes; the deductions take the other one.
    const bool partyDebit = !kind.receipt;
    auto line = [&](qint64 code, const QString& name, bool debit, Money amount, const QString& desc) {
        doc.ledger.push_back(LedgerLine{code, name, desc, debit, amount});
    };
    // The debit line comes first for both kinds. The bank's line is described by the party and the
    // party's line by the way of payment, so each account shows what stood opposite.
    if (kind.receipt) {
        line(bank, e.bankName, true, t.amt, byName);
        line(party, e.partyName, false, t.amt2Party, byMode);
    } else {
        line(party, e.partyName, true, t.amt2Party, byMode);
        line(bank, e.bankName, false, t.amt, byName);
    }
    // A deduction stands on the cash side of the party's line; a negative one on the party's
    // side, so that the voucher balances whatever the signs.
    const auto deduction = [&](qint64 code, const QString& name, Money amount, const QString& desc) {
        if (amount > Money())
            line(code, name, !partyDebit, amount, desc);
        else if (amount < Money())
            line(code, name, partyDebit, -amount, desc);
    };
    deduction(kind.taxAccount, kind.taxAccountName, t.whTax, byName);
    // The advance goes against the party's own account, not a separate one. On a receipt settling
    // 1,000 with 200 from an advance, the party is credited 1,000 and debited 200, a net of 800,
    // which equals the cash.
    deduction(party, e.partyName, t.advAdj, advance);
    deduction(kind.discountAccount, kind.discountAccountName, t.discount, byName);
    return doc;
}

// Reads the general document first and then its settlement rows in serial order. Nothing is
// returned when readDocument does not find the voucher for this kind and year; a voucher without
// settlement rows comes back with an empty list.
std::optional<LoadedRecPay> readRecPay(db::Connection& conn, const CashBankKind& kind, int fyid, qint64 tranNo)
{
    const std::optional<LoadedDocument> doc = readDocument(conn, *kind.kind, fyid, tranNo);
    if (!doc)
        return std::nullopt;
    LoadedRecPay out;
    out.tranNo = doc->tranNo;
    out.header = doc->header;
    const QString table = kind.receipt ? QStringLiteral("AgingDr") : QStringLiteral("AgingCr");
    // Sale invoices have no vendor number, so a constant takes its place. That keeps every later
    // column at the same position for both kinds, and the reading below depends on it.
    const QString invNo = kind.receipt ? QStringLiteral("''") : QStringLiteral("VendorInvNo");
    const db::ResultSet rs = conn.select(
        QStringLiteral("SELECT Serial, DocNo, ") + invNo +
            QStringLiteral(", TranDate, Payment, WHTaxRt, WHTax, AdvAdj, Discount, TotPayment, PartyCode, FYID FROM ") +
            table + QStringLiteral(" WHERE TranNo = ? ORDER BY Serial"),
        {tranNo});
    for (const auto& row : rs.rows) {
        SettlementRow r;
        r.serial = db::value::toInteger(row.at(0));
        r.named = true;
        const qint64 docNo = db::value::toInteger(row.at(1));
        r.vendorInvNo = kind.receipt ? QString() : db::value::toText(row.at(2));
        // A payment row shows the vendor's number, or the bill's own document number when the
        // vendor's is empty. billDocNo keeps the document number in either case, since the shown
        // text cannot be relied on to identify the bill.
        r.docNo = kind.receipt || r.vendorInvNo.isEmpty() ? QString::number(docNo) : r.vendorInvNo;
        r.billDocNo = kind.receipt ? 0 : docNo;
        r.tranDate = db::value::toDate(row.at(3));
        r.payment = db::value::toMoney(row.at(4));
        // Posting stores 0 for a row without a rate, so such a row comes back with 0 and not with
        // an empty rate. workedOut treats both alike, which lets a tax typed by hand, say 75,
        // survive loading and later edits.
        r.whTaxRate = db::value::toReal(row.at(5));
        r.whTax = db::value::toMoney(row.at(6));
        r.advAdj = db::value::toMoney(row.at(7));
        r.discount = db::value::toMoney(row.at(8));
        r.totPayment = db::value::toMoney(row.at(9));
        r.partyCode = db::value::toInteger(row.at(10));
        // The document it was saved against, by its key, so that chosen again after a renumber
        // or re-date the row keeps what was typed in it, as a row filled in the window does.
        r.documentTranNo = settledKey(conn, settledIdentity(kind.kind->aging, tranNo, docNo, r.tranDate, *r.partyCode,
                                                            int(db::value::toInteger(row.at(11))),
                                                            db::value::isNull(row.at(2)) ? QVariant() : row.at(2)));
        out.rows.push_back(r);
    }
    return out;
}

db::ShapeQuery recPayNoteQuery(const CashBankKind& kind, qint64 tranNo, const QString& currencyName)
{
    // Payments print the paying account's name where receipts print the bank drawn on.
    const QString banks = kind.receipt ? QStringLiteral("text2, text3, text4 AS ChqBank")
                                       : QStringLiteral("text2 AS ChqBank, text3, text4");
    // The placeholders are bound in order of appearance: the currency name stands in the select
    // list and so comes before the key. IFNULL is needed because joining a null text in SQL gives
    // null, which would lose the currency name as well.
    return db::ShapeQuery(
        QStringLiteral("SELECT TranNo, DocNo, TranDate, Nature, \"Desc\", D1 AS ChqNo, D1Date AS ChqDt, D2, D2Date, "
                       "text1, ") +
            banks +
            QStringLiteral(", text5, text6, text8, Discount, tax1, tax2, additionaltax, carriage, tramount, Received, "
                           "Balance, ? || ' ' || IFNULL(WordsAmt, '') AS WordsAmount, "
                           "CASE WHEN Cancel = 0 THEN '' ELSE 'CANCELLED' END AS CStatus FROM Transactions "
                           "WHERE TranNo = ?"),
        {currencyName, tranNo});
}

namespace {

// Takes the general find setup for this kind's transaction type and replaces its captions, query,
// criteria and columns. The query, the criteria and the columns refer to each other by field name,
// so they have to be changed together.
FindKind cashBankFind(bool receipt)
{
    using M = FindCriterion::Match;
    using D = FindColumn::Display;
    FindKind k = findKindOf((receipt ? customerReceiptKind() : vendorPaymentKind()).tranType);
    k.caption = receipt ? QStringLiteral("Find Bank Receipts") : QStringLiteral("Find Bank Payments");
    k.heading = receipt ? QStringLiteral("Bank Receipts") : QStringLiteral("Bank Payments");
    // The employee is joined optionally, the two users strictly.
    k.listQuery = QStringLiteral(
                      "SELECT Transactions.TranNo, Transactions.DocNo, Transactions.TranDate, Transactions.Text1, "
                      "Transactions.Text2, Transactions.D1, Transactions.D1Date, ") +
                  (receipt ? QStringLiteral("Transactions.Text4, ") : QString()) +
                  QStringLiteral(
                      "Transactions.\"Desc\", Transactions.TranType, Transactions.Received, Transactions.Carriage, "
                      "Transactions.Tax1, Transactions.Tax2, Transactions.Discount, Transactions.AdditionalTax, "
                      "Transactions.TrAmount, Transactions.FYID, Employees.EmpName, Users.UserName AS UserName, "
                      "Transactions.TimeAdded, Users_1.UserName AS UserName_1, Transactions.TimeEdited, "
                      "Transactions.Cancel "
                      "FROM Transactions LEFT JOIN Employees ON Transactions.EmpID = Employees.EmpID "
                      "INNER JOIN Users ON Transactions.UserAdded = Users.UserID "
                      "INNER JOIN Users AS Users_1 ON Transactions.UserEdited = Users_1.UserID "
                      "WHERE Transactions.TranType = ?1 AND Transactions.FYID = ?2");
    const QString party = receipt ? QStringLiteral("customer") : QStringLiteral("vendor");
    // Criteria name their fields with the table in front, as the query joins several tables.
    // Withholding tax is searched in Carriage, because that is where recPayPosting keeps it.
    k.criteria = {
        {QStringLiteral("Serial No."), M::Number, QStringLiteral("Transactions.DocNo"),
         QStringLiteral("Give serial no. to find.")},
        {QStringLiteral("Date"), M::Date, QStringLiteral("Transactions.TranDate"), QString()},
        {receipt ? QStringLiteral("Customer Name") : QStringLiteral("Vendor Name"), M::PartText,
         QStringLiteral("Transactions.Text1"), QStringLiteral("Give ") + party + QStringLiteral(" name to find.")},
        {QStringLiteral("Bank"), M::PartText, QStringLiteral("Transactions.Text2"),
         QStringLiteral("Give cash or bank name to find.")},
        {QStringLiteral("Cheque No."), M::PartText, QStringLiteral("Transactions.D1"),
         QStringLiteral("Give cheque no. to find.")},
        {QStringLiteral("With-holding Tax"), M::Amount, QStringLiteral("Transactions.Carriage"),
         QStringLiteral("Give with-holding tax amount to find.")},
        {QStringLiteral("Sales Tax"), M::Amount, QStringLiteral("Transactions.Tax1"),
         QStringLiteral("Give sales tax amount to find.")},
        {QStringLiteral("Discount"), M::Amount, QStringLiteral("Transactions.Discount"),
         QStringLiteral("Give discount amount to find.")},
        {receipt ? QStringLiteral("Amount Received") : QStringLiteral("Amount Paid"), M::Amount,
         QStringLiteral("Transactions.Received"),
         receipt ? QStringLiteral("Give amount received to find.") : QStringLiteral("Give amount paid to find.")},
    };
    // Columns go by the names the query returns, without the table. Two headings differ from their
    // fields: W.H. Tax shows Carriage and Adv. Adj. shows AdditionalTax.
    k.columns = {
        {QStringLiteral("Serial No."), QStringLiteral("DocNo")},
        {QStringLiteral("      Date"), QStringLiteral("TranDate"), D::Date},
        {receipt ? QStringLiteral("Customer") : QStringLiteral("Vendor"), QStringLiteral("Text1")},
        {QStringLiteral("Bank Account"), QStringLiteral("Text2")},
        {QStringLiteral("     Cheque No."), QStringLiteral("D1")},
        {QStringLiteral(" Cheque Dt."), QStringLiteral("D1Date")},
        {QStringLiteral("   W.H. Tax"), QStringLiteral("Carriage"), D::Amount},
        {QStringLiteral("    Adv. Adj."), QStringLiteral("AdditionalTax"), D::Amount},
        {QStringLiteral("   Discount"), QStringLiteral("Discount"), D::Amount},
        {receipt ? QStringLiteral("  Amount Rec.") : QStringLiteral(" Amount Paid"), QStringLiteral("Received"),
         D::Amount},
        {QStringLiteral("   Status"), QStringLiteral("Cancel"), D::Cancelled},
    };
    return k;
}

} // namespace

FindKind bankReceiptsFind()
{
    return cashBankFind(true);
}

FindKind bankPaymentsFind()
{
    return cashBankFind(false);
}

} // namespace vouchers

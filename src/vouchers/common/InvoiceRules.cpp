/*
 * Takes an invoice-like document from the entry form to the rows a save stores, and back again.
 * The InvoiceEntry goes first through validateInvoice, which runs the shared documentChecks and,
 * for a return, the settlement rules; invoicePosting then turns the same entry into header, stock,
 * ledger and aging lines without a database connection. The order matters, because the posting
 * puts 0 or the document's own date in place of text it cannot read and leaves refusing to the
 * checks. readDocument goes the other way, from stored rows to the cells of the grid. The
 * DocumentKind passed along decides the sale or purchase side, which checks run and whether ledger
 * lines are made. The SQL here reads and does not write, and no state is kept between calls.
 */
#include "vouchers/common/InvoiceRules.h"

#include "platform/db/Connection.h"
#include "platform/db/Value.h"
#include "platform/text/AmountInput.h"
#include "platform/text/Format.h"
#include "platform/text/Words.h"
#include "vouchers/common/PanelRules.h"
#include "vouchers/common/Settlements.h"

#include <cmath>

namespace vouchers {

namespace {

// Three outcomes rather than a yes or no, because numberRefusal words its message by the reason
// while wholeNumber asks just whether the text is a Number.
enum class NumberText { Number, NotANumber, TooLong };

// A serial the user may save under and a linked document's number: whole digits only (a
// pasted "1.5" or "(5)" is not one), as many as a stored number holds.
NumberText numberText(const QString& t)
{
    // The digit loop below finds nothing wrong with an empty text, so without this test it would
    // pass as a Number.
    if (t.isEmpty())
        return NumberText::NotANumber;
    // The range is compared by code unit, so a sign, a separator and the digits of other scripts
    // are refused along with letters.
    for (QChar c : t)
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return NumberText::NotANumber;
    // Eighteen nines stay below the qint64 maximum of about 9.22e18, so a text that passes cannot
    // overflow when converted. Leading zeros count towards the length: nineteen characters are too
    // long even when the value is small.
    return t.size() > MaxNumberDigits ? NumberText::TooLong : NumberText::Number;
}

} // namespace

std::optional<qint64> wholeNumber(const QString& text)
{
    // numberText does not trim, so this function and numberRefusal both do it first. If one
    // stopped, a number with blanks around it would be accepted by one and refused by the other.
    const QString t = text.trimmed();
    if (numberText(t) != NumberText::Number)
        return std::nullopt;
    // No success flag is needed, as the text is known to be plain digits of a length that fits.
    // The conversion is decimal, so "0012" gives 12.
    return t.toLongLong();
}

QString numberRefusal(const QString& name, const QString& text)
{
    // TooLong leaves the switch for the message below it. A text that is both too long and not all
    // digits is reported as not numeric, because numberText looks at the characters first.
    switch (numberText(text.trimmed())) {
    case NumberText::Number: return QString();
    case NumberText::NotANumber: return name + QStringLiteral(" must be a numeric figure.");
    case NumberText::TooLong: break;
    }
    return QStringLiteral("%1 is too long: it can have at most %2 digits.").arg(name).arg(MaxNumberDigits);
}

// Unlike wholeNumber this has no refusal: text after the number is ignored and a fraction is cut
// towards zero, so a leading 12.7 gives 12. Use it for codes, not for serials.
qint64 codeOf(const QString& text)
{
    return qint64(std::trunc(text::leadingNumber(text)));
}

namespace {

using text::Money;
using text::Rounding;

// The date a date picker wrote into a text column.
QDate linkedDate(const QString& text)
{
    // Text in another form, or none, gives an invalid QDate; keptNaming turns that into NULL when
    // it queries.
    return QDate::fromString(text, QString::fromLatin1(LinkedDateFormat));
}

// The leading number of a total's box: a negative amount shows in parentheses and reads 0.
Money leading(Money shown)
{
    return shown.isNegative() ? Money() : shown;
}

// The invoice or bill a return names and settles: D1 on the sale side, D2 on the purchase
// side, with its date, for the return's party and year.
SettledIdentity returnedIdentity(const DocumentKind& kind, const SessionValues& session, const InvoiceEntry& entry)
{
    const bool payables = kind.aging == AgingLedger::Payables;
    // An unreadable number becomes 0 here, so the result is an identity to compare or judge, not
    // proof that the box was filled. On the purchase side D1 is the vendor's own invoice number
    // and goes along as part of the identity; on the sale side D1 is the number itself, and a null
    // stands in that place.
    return settledIdentity(kind.aging, 0, wholeNumber(payables ? entry.d2 : entry.d1).value_or(0),
                           linkedDate(payables ? entry.d2Date : entry.d1Date), codeOf(entry.partyCode), session.fyid,
                           payables ? QVariant(entry.d1) : QVariant());
}

// Whether the return names what its window's look-up found standing for its party.
bool namesWhatWasFound(const DocumentKind& kind, const SessionValues& session, const InvoiceEntry& entry)
{
    // The identity is built anew from the boxes, so a number, date or party changed after the
    // look-up no longer counts as found. The test of namedFound must stay ahead of its
    // dereference.
    return kind.returnsFrom && entry.namedFound && sameIdentity(*entry.namedFound, returnedIdentity(kind, session, entry));
}

// Whether the live saved return `saved` named `named` (serial, date, party and year) at its
// last save.
bool keptNaming(db::Connection& conn, const DocumentKind& kind, const std::optional<SavedDocument>& saved,
                const SettledIdentity& named)
{
    // A new return has no earlier save to compare with, and a cancelled one does not count as
    // naming anything, so neither reaches the query.
    if (!saved || saved->cancelled)
        return false;
    // The date is matched with IS because = is never true against NULL, and a row saved without a
    // date would then not be recognised. The table name is one of two fixed words; the values are
    // bound.
    return !conn.select(QStringLiteral("SELECT 1 FROM ") +
                            (kind.aging == AgingLedger::Payables ? QStringLiteral("AgingCr") : QStringLiteral("AgingDr")) +
                            QStringLiteral(" WHERE TranNo = ? AND DocNo = ? AND TranDate IS ? AND PartyCode = ? AND FYID = ? "
                                           "LIMIT 1"),
                        {saved->tranNo, named.docNo, named.tranDate.isValid() ? QVariant(named.tranDate) : QVariant(),
                         named.partyCode, named.fyid})
                .rows.empty();
}

// Whole days of the credit days as typed; nullopt when the due date would leave the years
// the program's dates hold.
std::optional<QDate> dueDateOf(const QDate& date, const QString& terms)
{
    // The finite test has to stand beside the range test, since a NaN compares false with > and
    // would slip through to the cast. The bound of 4000000 days loses no usable date: the years
    // 1900 to 9999 span about 2.96 million days. Negative days are allowed and give a due date
    // before the document's.
    const double days = std::trunc(text::leadingNumber(terms));
    if (!std::isfinite(days) || std::fabs(days) > 4000000)
        return std::nullopt;
    const QDate due = date.addDays(qint64(days));
    if (!due.isValid() || due.year() < 1900 || due.year() > 9999)
        return std::nullopt;
    return due;
}

Money quantityColumn(double q, int decimals)
{
    // Fixed-point quantity columns hold the total as its box shows it.
    return Money::fromDouble(q, Rounding::HalfAwayFromZero, decimals);
}

QString amountText(Money m)
{
    return text::formatNumber(m, u"0.00");
}

// The ledger lines of an item document. The party takes the net total and the header's
// account the gross; the amount settled at once goes between the party and cash; the
// discounts and the carriage go to the side's accounts (discounts given and carriage
// outwards on the sale side, discounts received and carriage inwards on the purchase side).
// `partyDebited`: a sale invoice or a debit note debits the party; a purchase bill or a
// credit note credits it, and every other line then stands on its other side too.
void itemLedger(std::vector<LedgerLine>& ledger, const InvoiceEntry& entry, qint64 party, qint64 account,
                qint64 serial, const QString& items, bool partyDebited, TradeSide side)
{
    const Totals& t = entry.totals;
    const bool sale = side == TradeSide::Sale;
    const QString remarks = entry.partyName + QStringLiteral(" - ") + entry.desc;
    // The flag in each line says whether it is a debit. As an example of how the lines balance on
    // a sale invoice: with gross 1000, discount 50, carriage 20 and net 970, the party (970) and
    // the discounts (50) are debited, the account (1000) and the carriage (20) credited, which is
    // 1020 on both sides.
    const LedgerLine partyLine{party, entry.partyName, items, partyDebited, t.netTotal};
    const LedgerLine accountLine{account, entry.accountName, entry.partyName + QStringLiteral(" - ") + items,
                                 !partyDebited, t.sums.gross};
    // The debit line goes first whichever way the document runs; the cash pair below keeps the
    // same order.
    ledger.push_back(partyDebited ? partyLine : accountLine);
    ledger.push_back(partyDebited ? accountLine : partyLine);
    // A received amount of zero or less adds no cash lines. The pair uses one amount on opposite
    // sides, so it cannot upset the balance of the other lines.
    if (leading(t.received) > Money()) {
        const LedgerLine cash{CashInHandAccount, QStringLiteral("Cash in Hand"),
                              entry.partyName + QStringLiteral(" - Invoice No ") + QString::number(serial),
                              partyDebited, t.received};
        const LedgerLine settled{party, entry.partyName,
                                 partyDebited ? QStringLiteral("Amount Received") : QStringLiteral("Amount Paid"),
                                 !partyDebited, t.received};
        ledger.push_back(partyDebited ? cash : settled);
        ledger.push_back(partyDebited ? settled : cash);
    }
    // The account follows the trade side, not partyDebited, so a return reverses the same discount
    // account that its invoice used instead of posting to the opposite one.
    const qint64 discountAccount = sale ? DiscountsGivenAccount : DiscountsReceivedAccount;
    const QString discountName = sale ? QStringLiteral("Discounts Given") : QStringLiteral("Discounts Received");
    // The document's discount and the sum of the line discounts are posted as one line. Its amount
    // is stored without a sign, so the sign picks the side: when the party is debited, 50 is a
    // debit of 50 and -50 a credit of 50.
    const Money d = t.discount + t.sums.disc;
    if (!d.isZero())
        ledger.push_back({discountAccount, discountName, remarks, (d > Money()) == partyDebited, d.abs()});
    const qint64 carriageAccount = sale ? CarriageOutwardsAccount : CarriageInwardsAccount;
    const QString carriageName =
        sale ? QStringLiteral("Carriage & Freight Outwards") : QStringLiteral("Carriage & Freight Inwards");
    // Carriage adds to what the party owes, so a positive amount stands on the side opposite the
    // party, where a positive discount stands on the party's own side. Hence != here and == above.
    if (!t.carriage.isZero())
        ledger.push_back({carriageAccount, carriageName, remarks, (t.carriage > Money()) != partyDebited,
                          t.carriage.abs()});
}

} // namespace

qint64 nextDocNo(db::Connection& conn, const DocumentKind& kind, int fyid)
{
    // MAX over no rows gives NULL, which means the first serial. Gaps are not filled: after 1, 2
    // and 5 comes 6. Cancelled documents count too. The number is not reserved, so documentChecks
    // still has to test it at the save.
    const QVariant top = conn.scalar(QStringLiteral("SELECT MAX(DocNo) FROM Transactions WHERE TranType = ? AND fyid = ?"),
                                     {kind.tranType, fyid});
    return top.isNull() ? 1 : db::value::toInteger(top) + 1;
}

namespace {

// The columns are read by position, so a query passed here must select TranNo first and DocNo
// second.
std::optional<DocumentRef> firstRef(const db::ResultSet& rs)
{
    if (rs.rows.empty())
        return std::nullopt;
    return DocumentRef{db::value::toInteger(rs.rows[0].at(0)), db::value::toInteger(rs.rows[0].at(1))};
}

} // namespace

std::optional<DocumentRef> lastDocument(db::Connection& conn, const DocumentKind& kind, int fyid)
{
    // TranNo breaks the tie between rows with equal serials, in the same order adjacentDocument
    // steps through, so browsing back from the last document skips none.
    return firstRef(conn.select(QStringLiteral("SELECT TranNo, DocNo FROM Transactions WHERE fyid = ? AND TranType = ? "
                                               "ORDER BY DocNo DESC, TranNo DESC LIMIT 1"),
                                {fyid, kind.tranType}));
}

std::optional<DocumentRef> adjacentDocument(db::Connection& conn, const DocumentKind& kind, int fyid,
                                            const DocumentRef& from, bool forward)
{
    // The pair (DocNo, TranNo) is compared as a whole. Going forward from serial 7, TranNo 40, a
    // second serial 7 with TranNo 41 comes before serial 8; comparing DocNo alone would pass over
    // it. The starting document itself need not exist any more.
    const QString sql =
        forward ? QStringLiteral("SELECT TranNo, DocNo FROM Transactions WHERE fyid = ? AND TranType = ? AND "
                                 "(DocNo > ? OR (DocNo = ? AND TranNo > ?)) ORDER BY DocNo, TranNo LIMIT 1")
                : QStringLiteral("SELECT TranNo, DocNo FROM Transactions WHERE fyid = ? AND TranType = ? AND "
                                 "(DocNo < ? OR (DocNo = ? AND TranNo < ?)) ORDER BY DocNo DESC, TranNo DESC LIMIT 1");
    // The serial is bound twice because the placeholders are positional: once for the strict
    // comparison and once for the tie.
    return firstRef(conn.select(sql, {fyid, kind.tranType, from.docNo, from.docNo, from.tranNo}));
}

std::optional<qint64> documentSerial(const QString& text)
{
    return wholeNumber(text);
}

QString duplicateSerialText(const DocumentKind& kind)
{
    return QStringLiteral("This Serial No. already exists") +
           (kind.save.duplicateNamesKind ? QStringLiteral(" in ") + kind.kindName : QString()) +
           QStringLiteral(". Saving this would create duplicate values.");
}

Validation documentChecks(db::Connection& conn, const DocumentKind& kind, const SessionValues& session,
                          const QString& docNo, const QDate& date, std::optional<qint64> savedDocNo)
{
    const auto refuse = [](const QString& message, bool focus = false, Validation::Field field = {}) {
        return Validation{Validation::Verdict::Refuse, message, focus, field};
    };
    using Field = Validation::Field;
    // The serial is read first but refused last when it is not a number: such text skips the
    // uniqueness query, and a date outside the year is reported ahead of it.
    const std::optional<qint64> serial = wholeNumber(docNo);
    // 1. The serial is unique within the kind and year.
    if (serial) {
        const bool taken = !conn.select(QStringLiteral("SELECT DocNo FROM Transactions WHERE DocNo = ? AND TranType = ? "
                                                       "AND fyid = ? LIMIT 1"),
                                        {*serial, kind.tranType, session.fyid})
                                .rows.empty();
        // When a document is edited, its own row answers the query, so its unchanged serial is let
        // through. Changing 12 to a 15 that is in use is still refused.
        if (taken && (!savedDocNo || *serial != *savedDocNo))
            return refuse(duplicateSerialText(kind), true);
    }
    // Both ends belong to the year: a document dated on its first or last day passes.
    if (date < session.fyStart)
        return refuse(QStringLiteral("Transaction date cannot be before starting date of financial year."), false, Field::Date);
    if (date > session.fyEnd)
        return refuse(QStringLiteral("Transaction date cannot be after ending date of financial year."), false, Field::Date);
    if (!serial)
        return refuse(numberRefusal(QStringLiteral("Serial number"), docNo));
    return {};
}

Validation validateInvoice(db::Connection& conn, const DocumentKind& kind, const SessionValues& session,
                           const InvoiceEntry& entry, const std::optional<SavedDocument>& saved)
{
    const auto refuse = [](const QString& message, bool focus = false, Validation::Field field = {}) {
        return Validation{Validation::Verdict::Refuse, message, focus, field};
    };
    using Field = Validation::Field;
    const Validation first = documentChecks(conn, kind, session, entry.docNo, entry.date,
                                            saved ? std::optional<qint64>(saved->docNo) : std::nullopt);
    // Anything but Save is handed up unchanged, so the shared checks come before the ones
    // particular to the kind.
    if (first.verdict != Validation::Verdict::Save)
        return first;
    // An empty name or message in these texts switches its check off. Where d1NumberName or
    // d2NumberName is set, an empty box is refused as well, since wholeNumber gives nothing for
    // it.
    const SaveTexts& texts = kind.save;
    if (!texts.d2NumberName.isEmpty() && !wholeNumber(entry.d2))
        return refuse(numberRefusal(texts.d2NumberName, entry.d2), false, Field::D2);
    if (!texts.d1NumberName.isEmpty() && !wholeNumber(entry.d1))
        return refuse(numberRefusal(texts.d1NumberName, entry.d1), false, Field::D1);
    if (!texts.d1Message.isEmpty() && entry.d1.isEmpty())
        return refuse(texts.d1Message, false, Field::D1);
    if (texts.checksAccount && entry.accountName.isEmpty())
        return refuse(texts.accountMessage, false, Field::Account);
    if (entry.partyName.isEmpty())
        return refuse(texts.partyMessage, false, Field::Party);
    // A document for the walk-in party must be settled in full at once, so any balance left is
    // refused and the focus goes to the received amount.
    if (texts.checksWalkIn && entry.partyCode == QString::number(kind.walkInParty) && !entry.totals.balance.isZero())
        return refuse(texts.walkInMessage, false, Field::Received);
    if (texts.checksLocation && !entry.locationId)
        return refuse(QStringLiteral("Select a correct location of inventory."), false, Field::Location);
    // The test is whether there is a value, not whether it is nonzero: 0 means no employee and
    // passes, while nullopt means the text matched nobody.
    if (texts.checksEmployee && !entry.empId)
        return refuse(QStringLiteral("Select a correct employee or leave it blank if you do not want to save an "
                                     "employee reference."),
                      false, Field::Employee);
    if (texts.checksTerms) {
        switch (accounts::classifyCreditDays(entry.terms)) {
        case accounts::CreditDaysText::NotANumber:
            return refuse(QStringLiteral("Credit days must be a numeric figure."), false, Field::Terms);
        case accounts::CreditDaysText::OutOfRange:
            return refuse(accounts::CreditDaysRangeMessage, false, Field::Terms);
        case accounts::CreditDaysText::Days:
            break;
        }
    }
    // Both amounts are read as 0 when negative. Received 120 against a net of 100 is refused, but
    // a net of -50 with nothing received passes here and is left to refuseNegativeNet below.
    if (texts.checksReceived && leading(entry.totals.netTotal) < leading(entry.totals.received))
        return refuse(texts.receivedMessage, false, Field::Received);
    if (!entry.totals.inRange)
        return refuse(QStringLiteral("The totals of this transaction are too large to be saved."));
    if (texts.refuseNegativeNet && entry.totals.netTotal.isNegative())
        return refuse(QStringLiteral("Net total cannot be less than zero."));
    // What a return names is judged by the one rule (namingRefusal), asking first where it may
    // be an earlier year's. The posting judges it again.
    if (kind.returnsFrom && !entry.cancel) {
        // This identity is used for each test that follows and for the question, so what is judged
        // is exactly what the user is asked to confirm.
        const SettledIdentity named = returnedIdentity(kind, session, entry);
        const Naming how = namingOf(kind, saved && saved->cancelled, keptNaming(conn, kind, saved, named),
                                    namesWhatWasFound(kind, session, entry),
                                    entry.earlierConfirmed && sameIdentity(*entry.earlierConfirmed, named));
        const NamedStanding standing = standingsOf(conn, kind.aging, {named}, true).front();
        const bool payables = kind.aging == AgingLedger::Payables;
        const Field dated = payables ? Field::D2Date : Field::D1Date;
        // The question ends this run before the credit limit is looked at. After a Yes the caller
        // has to validate again from the start with earlierConfirmed set.
        if (how == Naming::Afresh && standing.standing == Standing::PerhapsEarlier) {
            Validation ask{Validation::Verdict::Confirm, earlierYearQuestion(kind, named, standing, entry.partyName), false,
                           dated};
            ask.title = payables ? QStringLiteral("Earlier Year's Bill") : QStringLiteral("Earlier Year's Invoice");
            // The whole identity is handed out, not a plain yes, so an answer given for one number
            // and date does not carry over when the boxes are changed.
            ask.confirms = named;
            return ask;
        }
        QString refusal = namingRefusal(kind, named, standing, entry.partyName, how);
        if (!refusal.isEmpty() && how == Naming::Found) {
            // Renumbered or re-dated since the look-up found it: said so, with what it is now.
            const QString renumbered = renumberedNaming(conn, kind, named, entry.namedFound->tranNo);
            if (!renumbered.isEmpty())
                refusal = renumbered;
        }
        if (!refusal.isEmpty()) {
            // The focus goes to the box that has to change: the date when the date is in doubt, D1
            // when the vendor's number differs, otherwise the box with the document's number,
            // which is D2 for purchases and D1 for sales.
            const Field field = standing.standing == Standing::OwnOtherDate || standing.standing == Standing::PerhapsEarlier
                                    ? dated
                                : standing.standing == Standing::OwnOtherVendorNo ? Field::D1
                                : payables                                        ? Field::D2
                                                                                  : Field::D1;
            return refuse(refusal, false, field);
        }
    }

    // 12. The credit limit, asked about rather than refused.
    if (texts.creditLimit && !entry.totals.balance.isZero() && entry.partyCreditLimit > Money()) {
        // With a limit of 1000, a year balance of 900 and a saved invoice edited from a balance of
        // 200 to 250, the projection is 900 + 250 - 200 = 950 and nothing is asked. Without the
        // subtraction it would be 1150. When the party was changed, the old balance belongs to
        // someone else and is not taken off.
        const qint64 party = codeOf(entry.partyCode);
        Money projected = accountYearBalance(conn, party, session.fyid).value_or(Money()) + entry.totals.balance;
        // The balance of the year already holds the saved invoice's own balance, when it
        // counts for this customer.
        if (saved && saved->partyCode == party && !saved->cancelled)
            projected -= saved->balance;
        // Reaching the limit exactly is allowed. The question stands last so that the user is not
        // asked about a document that would be refused anyway.
        if (projected > entry.partyCreditLimit)
            return Validation{Validation::Verdict::AskCreditLimit,
                              QStringLiteral("This will increase the balance of party from assigned credit limit. "
                                             "Do you want to continue?"),
                              false};
    }
    return {};
}

QString itemsDescription(const std::vector<EntryLine>& lines, const QString& currencySymbol)
{
    QString out;
    for (const EntryLine& l : lines) {
        if (l.isBlank())
            continue;
        // Each group ends with a blank, which parts it from the next and also stays at the end of
        // the text. The part of the number pattern after the semicolon puts negative quantities in
        // parentheses.
        out += QLatin1Char('(') + l.cell[ItemNameCol] + QStringLiteral(" - (") +
               text::formatNumber(cellValue(l, CrtnCol), u"#0.0000; (#0.0000)") + QLatin1Char('+') +
               text::formatNumber(cellValue(l, BonusCol), u"#0.0000; (#0.0000)") + QLatin1Char(')') +
               l.cell[UnitCol] + QStringLiteral(" @") + currencySymbol + text::plainNumber(cellAmount(l, RateCol)) +
               QStringLiteral(" =") + currencySymbol + text::plainNumber(cellAmount(l, ItemValueCol)) +
               QStringLiteral(") ");
    }
    return out;
}

PostedDocument invoicePosting(const DocumentKind& kind, const SessionValues& session, const InvoiceEntry& entry,
                              const QDateTime& now)
{
    PostedDocument doc;
    const Totals& t = entry.totals;
    const qint64 serial = wholeNumber(entry.docNo).value_or(0);
    const qint64 party = codeOf(entry.partyCode);
    const qint64 account = codeOf(entry.accountCode);

    DocumentHeader& h = doc.header;
    h.docNo = serial;
    h.tranDate = entry.date;
    // Credit days that lead to no usable date fall back to the document's own date instead of
    // stopping the save.
    h.dueDate = dueDateOf(entry.date, entry.terms).value_or(entry.date);
    h.nature = entry.terms;
    h.empId = entry.empId.value_or(0);
    h.desc = entry.desc;
    h.tranType = kind.tranType;
    h.d1 = entry.d1;
    h.d1Date = entry.d1Date;
    h.d2 = entry.d2;
    h.d2Date = entry.d2Date;
    // A return's header holds the number it names as its aging row does ("0012" is 12).
    if (kind.returnsFrom)
        if (const auto named = wholeNumber(kind.aging == AgingLedger::Payables ? entry.d2 : entry.d1))
            (kind.aging == AgingLedger::Payables ? h.d2 : h.d1) = QString::number(*named);
    // partyCode holds the account for some kinds and the party for others, while partyCode2 is the
    // party in both cases. Code that needs the party should read partyCode2.
    h.partyCode = kind.headerAccount ? account : party;
    h.partyCode2 = party;
    h.texts[0] = entry.partyName;
    h.texts[1] = entry.partyAddress;
    h.texts[2] = entry.partyTel;
    h.discount = t.discount;
    // The three tax columns carry quantity totals here, not taxes: the quantity with 2 decimals,
    // then the crtn and bonus totals with 4.
    h.tax1 = quantityColumn(t.sums.quantity, 2);
    h.tax2 = quantityColumn(t.sums.crtn, 4);
    h.additionalTax = quantityColumn(t.sums.bonus, 4);
    h.carriage = t.carriage;
    h.trAmount = t.netTotal;
    h.received = t.received;
    // A document without ledger lines has nothing outstanding.
    h.balance = kind.postsLedger ? t.balance : Money();
    h.wordsAmt = text::amountInWordsOnly(leading(t.netTotal));
    h.locationFrom = h.locationTo = entry.locationId.value_or(0);
    h.fyid = session.fyid;
    h.user = session.user;
    h.time = now;
    h.cancel = entry.cancel;
    // Column numbers start at 1 and the array at 0, so column 4 goes to texts[3] and column 12 to
    // texts[11]. The lower bound protects the party's name, address and telephone set above; the
    // upper one keeps the index inside the twelve texts.
    for (auto it = entry.texts.cbegin(); it != entry.texts.cend(); ++it)
        if (it.key() >= 4 && it.key() <= 12)
            h.texts[std::size_t(it.key() - 1)] = it.value();

    // Blank rows are dropped by the same test as in itemsDescription, so the stock lines and the
    // ledger text name the same items.
    for (const EntryLine& l : entry.lines) {
        if (l.isBlank())
            continue;
        doc.lines.push_back(stockLineOf(l));
    }

    // Kinds that do not post to the ledger end here with header and stock lines, and get no aging
    // row either, even when they are returns.
    if (!kind.postsLedger)
        return doc;
    const QString items = itemsDescription(entry.lines, session.currencySymbol);
    // The two conditions work as an exclusive or: a sale gives true, a sale return false, a
    // purchase false and a purchase return true.
    const bool partyDebited = (kind.side == TradeSide::Sale) != (kind.returnsFrom != nullptr);
    itemLedger(doc.ledger, entry, party, account, serial, items, partyDebited, kind.side);

    AgingLine a;
    if (kind.returnsFrom) {
        // The return settles the invoice or bill it names (D1 on the sale side, D2 on the
        // purchase side): its net total is returned, the cash paid back counts against that,
        // and the balance is what the document's open amount falls by.
        const SettledIdentity returned = returnedIdentity(kind, session, entry);
        a.docNo = returned.docNo;
        a.tranDate = returned.tranDate;
        a.docNo2 = serial;
        a.tranDate2 = entry.date;
        a.partyCode = party;
        a.tranType = kind.tranType;
        // With a net total of 100, 30 paid back in cash and a balance of 70, the row holds
        // returned 100, payment -30 and totPayment 70.
        a.returned = t.netTotal;
        a.payment = -leading(t.received);
        a.totPayment = t.balance;
        a.fyid = session.fyid;
        if (kind.aging == AgingLedger::Payables)
            a.vendorInvNo = entry.d1;
        doc.aging.push_back(a);
        // These marks tell the posting how the return came to name its document. The found
        // document's key is copied only while the boxes still match it; after a change the row
        // goes without it.
        doc.namedFound = namesWhatWasFound(kind, session, entry);
        if (doc.namedFound)
            doc.aging.back().namedTranNo = entry.namedFound->tranNo;
        doc.earlierConfirmed = entry.earlierConfirmed && sameIdentity(*entry.earlierConfirmed, returned);
        return doc;
    }
    // An invoice or bill opens its own aging row, so both number and date pairs point to the
    // document itself, where a return's row has the settled document first and the return second.
    a.docNo = a.docNo2 = serial;
    a.tranDate = a.tranDate2 = entry.date;
    a.partyCode = party;
    a.tranType = kind.tranType;
    a.trAmount = t.netTotal;
    a.payment = t.received;
    a.totPayment = t.received;
    a.fyid = session.fyid;
    if (kind.aging == AgingLedger::Payables)
        a.vendorInvNo = entry.d1;
    doc.aging.push_back(a);
    return doc;
}

std::optional<LoadedDocument> readDocument(db::Connection& conn, const DocumentKind& kind, int fyid, qint64 tranNo)
{
    // The kind and year are part of the search, so a TranNo that exists under another kind or year
    // is reported as not found.
    const auto head = conn.select(QStringLiteral("SELECT * FROM Transactions WHERE TranNo = ? AND TranType = ? AND fyid = ?"),
                                  {tranNo, kind.tranType, fyid});
    if (head.rows.empty())
        return std::nullopt;
    const db::Columns cols(head.columns);
    const db::Record r(cols, head.rows.front());
    LoadedDocument out;
    out.tranNo = tranNo;
    DocumentHeader& h = out.header;
    h.docNo = r.integer("DocNo");
    h.tranDate = r.date("TranDate");
    h.dueDate = r.date("DueDate");
    h.nature = r.text("Nature");
    h.empId = r.integer("EmpID");
    h.desc = r.text("Desc");
    h.tranType = int(r.integer("TranType"));
    h.d1 = r.text("D1");
    h.d1Date = r.text("D1Date");
    h.d2 = r.text("D2");
    h.d2Date = r.text("D2Date");
    h.partyCode = r.integer("partycode");
    h.partyCode2 = r.integer("partycode2");
    // Columns text1 to text12 fill places 0 to 11, the same shift that invoicePosting uses when it
    // writes them.
    for (int i = 0; i < 12; ++i)
        h.texts[std::size_t(i)] = r.text(QStringLiteral("text%1").arg(i + 1));
    h.numeric1 = r.money("Numeric1");
    h.numeric2 = r.money("Numeric2");
    h.discount = r.money("Discount");
    h.tax1 = r.money("Tax1");
    h.tax2 = r.money("Tax2");
    h.additionalTax = r.money("AdditionalTax");
    h.carriage = r.money("carriage");
    h.trAmount = r.money("tramount");
    h.received = r.money("Received");
    h.balance = r.money("Balance");
    h.wordsAmt = r.text("WordsAmt");
    h.locationFrom = r.integer("LocationFrom");
    h.locationTo = r.integer("LocationTo");
    h.fyid = int(r.integer("fyid"));
    h.user = int(r.integer("UserEdited"));
    h.cancel = r.boolean("Cancel");

    const bool in = kind.stock == StockDirection::In;
    // The kind's condition is fixed text of the program, never typed.
    const QString only = kind.lineCondition.isEmpty() ? QString() : QStringLiteral(" AND (") + kind.lineCondition + u')';
    // The parentheses around the kind's condition keep an OR inside it from reaching past the
    // TranNo test to other documents' rows. FlowId settles the order of lines with equal Serial. A
    // document without lines is still returned, with an empty list.
    const auto lines = conn.select(
        QStringLiteral("SELECT * FROM StockFlow WHERE TranNo = ?") + only + QStringLiteral(" ORDER BY Serial, FlowId"),
        {tranNo});
    const db::Columns lc(lines.columns);
    for (const auto& values : lines.rows) {
        out.lines.push_back(entryLineOf(db::Record(lc, values), in));
    }
    return out;
}

StockLine stockLineOf(const EntryLine& l)
{
    StockLine s;
    s.flowId = l.flowId;
    s.itemCode = l.cell[ItemCodeCol];
    s.itemName = l.cell[ItemNameCol];
    s.crtn = cellValue(l, CrtnCol);
    s.crtnPcs = cellValue(l, CrtnPcsCol);
    s.bonus = cellValue(l, BonusCol);
    s.bonusPcs = cellValue(l, BonusPcsCol);
    s.quantity = cellValue(l, QuantityCol);
    s.unit = l.cell[UnitCol];
    s.rate = cellAmount(l, RateCol);
    s.grossAmt = cellAmount(l, GrossAmtCol);
    s.discRate = cellValue(l, DiscRateCol);
    // The discount amount is rounded to 2 decimals here, halves away from zero, while the other
    // amounts are passed on as the cells give them.
    s.discAmt = cellAmount(l, DiscAmtCol).rounded(2, Rounding::HalfAwayFromZero);
    s.itemValue = cellAmount(l, ItemValueCol);
    s.schemeQty = cellValue(l, SchemeQtyCol);
    s.foc = cellValue(l, FocCol);
    s.packPcs = cellValue(l, PackPcsCol);
    s.packing = l.cell[PackingCol];
    return s;
}

EntryLine entryLineOf(const db::Record& l, bool in)
{
    EntryLine e;
    e.flowId = l.integer("FlowId");
    e.cell[ItemCodeCol] = l.text("ItemCode");
    e.cell[ItemNameCol] = l.text("ItemName");
    e.cell[CrtnCol] = text::plainNumber(l.real("Crtn"));
    e.cell[CrtnPcsCol] = text::plainNumber(l.real("CrtnPcs"));
    e.cell[BonusCol] = text::plainNumber(l.real("Bonus"));
    e.cell[BonusPcsCol] = text::plainNumber(l.real("BonusPcs"));
    // The quantity sits in one of two columns by stock direction, so a wrong `in` would read the
    // column the document did not use.
    e.cell[QuantityCol] = text::plainNumber(l.real(in ? "StockIn" : "StockOut"));
    e.cell[UnitCol] = l.text("Unit");
    e.cell[RateCol] = text::plainNumber(l.money("Rate"));
    e.cell[GrossAmtCol] = amountText(l.money("GrossAmt"));
    // Both values are read before either cell is filled, because the rate's text depends on the
    // amount. Rate 0 with a discount of 15 shows an empty rate and 15.00; rate 0 with no discount
    // shows the rate as 0.
    const double discRate = l.real("DiscRate");
    const Money discAmt = l.money("DiscAmt");
    // A discount typed as an amount was saved with no rate: show the rate empty again,
    // so that recomputing the line keeps the amount.
    e.cell[DiscRateCol] = discRate == 0 && !discAmt.isZero() ? QString() : text::plainNumber(discRate);
    e.cell[DiscAmtCol] = amountText(discAmt);
    e.cell[ItemValueCol] = amountText(l.money("ItemValue"));
    e.cell[SchemeQtyCol] = text::plainNumber(l.real("SchemeQty"));
    e.cell[FocCol] = text::plainNumber(l.real("FOC"));
    e.cell[PackPcsCol] = text::plainNumber(l.real("PackPcs"));
    e.cell[PackingCol] = l.text("Packing");
    return e;
}

// Shares its calculation with invoicePosting, so a date shown from here agrees with the one saved.
// The difference is that a caller here gets the nullopt, where the posting replaces it with the
// document's date.
std::optional<QDate> creditDueDate(const QDate& date, const QString& terms)
{
    return dueDateOf(date, terms);
}

} // namespace vouchers

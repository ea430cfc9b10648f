/*
 * Holds the rules of the ledger vouchers apart from their window: their kinds and grids, the
 * checks before a save, the turning of an entry into ledger lines, and the reading back. A journal
 * writes its lines as entered, while a petty voucher writes each line together with a mirror line
 * on the cash or bank account. In both petty lines the unused side stays null, and
 * readLedgerVoucher relies on that to tell the entered lines from the mirrors. The posting
 * functions check nothing themselves, so the matching validate function has to pass first.
 */
#include "vouchers/cashbank/LedgerVoucherRules.h"

#include "db/DocumentKinds.h"
#include "platform/db/Connection.h"
#include "platform/db/Value.h"
#include "platform/text/Format.h"
#include "platform/text/Words.h"

namespace vouchers {

namespace {

using text::Money;

const QString EmployeeMessage = QStringLiteral(
    "Select a correct employee or leave it blank if you do not want to save an employee reference.");

// The row count is stored in the kind, and the grid specs below take it from there, so a grid's
// size is changed in the kind functions.
DocumentKind ledgerKind(appdb::KindRole role, const char* documentName, int rows)
{
    DocumentKind k = kindFromTable(appdb::kindOf(appdb::KindSide::None, role));
    k.documentName = QString::fromLatin1(documentName);
    k.blankRows = rows;
    // The duplicate-serial message names no kind.
    k.save.duplicateNamesKind = false;
    return k;
}

DocumentHeader baseHeader(const DocumentKind& kind, const SessionValues& session, const LedgerVoucherEntry& entry,
                          const QDateTime& now)
{
    DocumentHeader h;
    // A serial that cannot be read becomes 0 here without any message, and so does a missing
    // employee. validateJournal and validatePetty refuse a missing employee beforehand.
    h.docNo = documentSerial(entry.docNo).value_or(0);
    h.tranDate = entry.date;
    h.dueDate = entry.date;
    h.empId = entry.empId.value_or(0);
    h.desc = entry.desc;
    h.tranType = kind.tranType;
    h.fyid = session.fyid;
    h.user = session.user;
    h.time = now;
    h.cancel = entry.cancel;
    return h;
}

// A line without a description of its own takes the voucher's.
QString lineDesc(const AccountLine& l, const LedgerVoucherEntry& entry)
{
    // With the voucher described as "March rent", a line left empty is stored as "March rent" and
    // a line saying "Deposit" keeps its own text. The copy is saved with the line, so a voucher
    // read back shows it as the line's own.
    return l.desc.isEmpty() ? entry.desc : l.desc;
}

} // namespace

// Built on the first call and kept until the program ends, so callers may hold a pointer or
// reference to it, as LedgerFormSpec does.
const DocumentKind& generalJournalKind()
{
    static const DocumentKind kind = ledgerKind(appdb::KindRole::Journal, "journal voucher", 200);
    return kind;
}

const DocumentKind& pettyReceiptKind()
{
    static const DocumentKind kind = ledgerKind(appdb::KindRole::Receipt, "petty receipt", 100);
    return kind;
}

const DocumentKind& pettyPaymentKind()
{
    static const DocumentKind kind = ledgerKind(appdb::KindRole::Payment, "petty payment", 100);
    return kind;
}

AccountGridSpec journalGridSpec()
{
    return {AccountGridSpec::Variant::Journal, false, generalJournalKind().blankRows, 6};
}

// The flag is true for payments only, where the typed amount is a debit; for receipts it is a
// credit. pettyPosting and pettyTotal depend on it to pick the right side.
AccountGridSpec pettyGridSpec(const DocumentKind& kind)
{
    return {AccountGridSpec::Variant::Petty, kind.tranType == pettyPaymentKind().tranType, kind.blankRows, 5};
}

// The checks stop at the first refusal, so the user sees one message at a time. savedDocNo is the
// serial of the voucher being edited and is empty for a new one.
Validation validateJournal(db::Connection& conn, const SessionValues& session, const LedgerVoucherEntry& entry,
                           std::optional<qint64> savedDocNo)
{
    const Validation first = documentChecks(conn, generalJournalKind(), session, entry.docNo, entry.date, savedDocNo);
    if (first.verdict != Validation::Verdict::Save)
        return first;
    if (!entry.empId)
        return {Validation::Verdict::Refuse, EmployeeMessage, false, Validation::Field::Employee};
    // Only the sums have to agree, not the lines one by one: debits of 300 and 200 against one
    // credit of 500 pass, while 500 against 450 is refused.
    const AccountLineTotals t = accountLineTotals(entry.lines);
    if (t.debit != t.credit)
        return {Validation::Verdict::Refuse, QStringLiteral("Totals of debits and credits must be equal."), false};
    return {};
}

// The cash account is tested by its name, not its code. The order of the checks decides which
// message comes first when several things are wrong.
Validation validatePetty(db::Connection& conn, const DocumentKind& kind, const SessionValues& session,
                         const LedgerVoucherEntry& entry, std::optional<qint64> savedDocNo)
{
    const Validation first = documentChecks(conn, kind, session, entry.docNo, entry.date, savedDocNo);
    if (first.verdict != Validation::Verdict::Save)
        return first;
    if (entry.bankName.isEmpty())
        return {Validation::Verdict::Refuse, QStringLiteral("Select correct cash account."), false,
                Validation::Field::Account};
    if (!entry.empId)
        return {Validation::Verdict::Refuse, EmployeeMessage, false, Validation::Field::Employee};
    // Money() is zero, so a total of zero or below is refused, as when no line has an amount.
    if (pettyTotal(entry.lines, pettyGridSpec(kind)) <= Money())
        return {Validation::Verdict::Refuse, QStringLiteral("Transaction must have some value greater than 0."), false};
    return {};
}

LedgerVoucher journalPosting(const SessionValues& session, const LedgerVoucherEntry& entry, const QDateTime& now)
{
    LedgerVoucher v;
    v.header = baseHeader(generalJournalKind(), session, entry, now);
    // The debit total stands for the whole voucher because validateJournal has already required
    // the credit total to equal it.
    const Money total = accountLineTotals(entry.lines).debit;
    v.header.trAmount = total;
    v.header.wordsAmt = text::amountInWordsOnly(total);
    for (const AccountLine& l : entry.lines) {
        if (l.isBlank())
            continue;
        // A line with an account and no amount is kept as entered.
        v.lines.push_back({l.serial, l.code.toLongLong(), l.name, lineDesc(l, entry), storedAmount(l.debit),
                           storedAmount(l.credit)});
    }
    return v;
}

// Writes two ledger lines for each entered one, so debits and credits agree by construction. A
// payment of 300 gives a debit of 300 on the entered account and a credit of 300 on the cash
// account; a receipt swaps the sides.
LedgerVoucher pettyPosting(const DocumentKind& kind, const SessionValues& session, const LedgerVoucherEntry& entry,
                           const QDateTime& now)
{
    const AccountGridSpec spec = pettyGridSpec(kind);
    const bool payment = spec.pettyAmountIsDebit;
    LedgerVoucher v;
    v.header = baseHeader(kind, session, entry, now);
    DocumentHeader& h = v.header;
    h.nature = payment ? QStringLiteral("Petty Payment") : QStringLiteral("Petty Receipt");
    const qint64 bank = entry.bankCode.toLongLong();
    h.partyCode2 = bank;
    // texts counts from 0 and the table's columns from 1: texts[1] is Text2, which the find form
    // searches as the cash account, and texts[3] is Text4, which pettyNoteQuery prints as ChqBank.
    h.texts[1] = entry.bankName;
    h.texts[2] = pettyNature(entry.bankCode);
    // The cheque boxes, which the petty note prints.
    h.d1 = entry.chqNo;
    h.d1Date = entry.chqDate;
    // Only a receipt records the bank of the cheque; for a payment the field is left as it was
    // made.
    if (!payment)
        h.texts[3] = entry.chqBank;
    const Money total = pettyTotal(entry.lines, spec);
    h.trAmount = total;
    h.received = total;
    h.wordsAmt = text::amountInWordsOnly(total);
    v.mirrorSide = payment ? LedgerVoucher::MirrorSide::Credit : LedgerVoucher::MirrorSide::Debit;
    for (const AccountLine& l : entry.lines) {
        const auto amount = storedAmount(accountCell(l, spec, AccAmountCol));
        // A line without an amount is not written: it would have no side to tell it by.
        if (l.isBlank() || !amount)
            continue;
        const QString desc = lineDesc(l, entry);
        // Both sides start empty and only one is filled. The other must stay null, not 0, because
        // readLedgerVoucher finds the entered lines with IS NULL.
        VoucherLine entered{l.serial, l.code.toLongLong(), l.name, desc, std::nullopt, std::nullopt};
        VoucherLine mirror{0, bank, entry.bankName, desc, std::nullopt, std::nullopt};
        (payment ? entered.debit : entered.credit) = amount;
        (payment ? mirror.credit : mirror.debit) = amount;
        v.lines.push_back(entered);
        // Each entered line gets its own mirror, not one sum for the voucher, so the cash account
        // shows every line's description. Three lines give three mirrors.
        v.mirror.push_back(mirror);
    }
    return v;
}

// Lines without an amount add nothing. The spec decides which side accountCell reads, so it has to
// be the one for the voucher's kind.
Money pettyTotal(const std::vector<AccountLine>& lines, const AccountGridSpec& spec)
{
    Money total;
    for (const AccountLine& l : lines)
        if (const auto amount = storedAmount(accountCell(l, spec, AccAmountCol)))
            total += *amount;
    return total;
}

// The account code's first three characters decide: 100234 gives "Cash" and 200234 gives "Cheque".
QString pettyNature(const QString& bankCode)
{
    return bankCode.left(3) == QStringLiteral("100") ? QStringLiteral("Cash") : QStringLiteral("Cheque");
}

db::ShapeQuery pettyNoteQuery(qint64 tranNo, bool payment, const QString& currencyName)
{
    // In SQL, joining text to a null gives null, so IFNULL keeps the currency name when a voucher
    // has no amount in words. The values are bound in the order of the question marks: currency
    // name, then voucher number.
    db::ShapeQuery note(
        QStringLiteral("SELECT TranNo, DocNo, TranDate, Nature, \"Desc\", D1 AS ChqNo, D1Date AS ChqDt, D2, D2Date, text1, "
                       "text2, text3, text4 AS ChqBank, text5, text6, Discount, carriage, tramount, Received, Balance, "
                       "? || ' ' || IFNULL(WordsAmt, '') AS WordsAmount, "
                       "CASE WHEN Cancel = 0 THEN '' ELSE 'CANCELLED' END AS CStatus FROM Transactions WHERE TranNo = ?"),
        {currencyName, tranNo});
    // A column name cannot be a bound value, so it is put into the text, where arg replaces every
    // %1. Choosing the entered side leaves the mirror lines out: for a payment their Debit is
    // null.
    const QString side = payment ? QStringLiteral("Debit") : QStringLiteral("Credit");
    // The lines are read for this voucher only.
    db::ShapeQuery lines(QStringLiteral("SELECT TranNo, AccCode, AccName, \"Desc\", %1 AS Amt FROM SubTransactions "
                                        "WHERE TranNo = ? AND %1 IS NOT NULL AND %1 <> 0 ORDER BY Serial")
                             .arg(side),
                         {tranNo});
    note.append(QStringLiteral("ChildCmd"), lines, {{QStringLiteral("TranNo"), QStringLiteral("TranNo")}});
    return note;
}

std::optional<LoadedLedgerVoucher> readLedgerVoucher(db::Connection& conn, const DocumentKind& kind, int fyid,
                                                     qint64 tranNo)
{
    const std::optional<LoadedDocument> doc = readDocument(conn, kind, fyid, tranNo);
    if (!doc)
        return std::nullopt;
    LoadedLedgerVoucher out;
    out.tranNo = tranNo;
    out.header = doc->header;
    // A petty voucher's own lines are those without the cash or bank side.
    QString side;
    // A receipt's entered lines are credits and its mirrors debits, so a null Debit keeps the
    // entered ones; a payment is the other way round. Without this the mirrors would appear in the
    // grid and be posted again on the next save. A journal has no mirrors and gets no condition.
    if (kind.tranType == pettyReceiptKind().tranType)
        side = QStringLiteral(" AND Debit IS NULL");
    else if (kind.tranType == pettyPaymentKind().tranType)
        side = QStringLiteral(" AND Credit IS NULL");
    const auto rows = conn.select(QStringLiteral("SELECT Serial, AccCode, AccName, \"Desc\", Debit, Credit FROM "
                                                 "SubTransactions WHERE TranNo = ?") +
                                      side + QStringLiteral(" ORDER BY Serial"),
                                  {tranNo});
    // A null amount becomes empty text, not "0", so the grid shows the cell as it was left.
    const auto amountText = [](const QVariant& v) {
        return v.isNull() ? QString() : text::plainNumber(db::value::toMoney(v));
    };
    for (const auto& r : rows.rows) {
        AccountLine l;
        l.serial = db::value::toInteger(r.at(0));
        // The same holds for the account code: null gives an empty code, where converting it
        // directly could show a number that was never entered.
        l.code = r.at(1).isNull() ? QString() : QString::number(db::value::toInteger(r.at(1)));
        l.name = db::value::toText(r.at(2));
        l.desc = db::value::toText(r.at(3));
        l.debit = amountText(r.at(4));
        l.credit = amountText(r.at(5));
        out.lines.push_back(l);
    }
    return out;
}

} // namespace vouchers

/*
 * Stores the open invoices or bills that make up a party's opening balance as aging rows, and
 * keeps the party's SubTransactions line in step with their total. Settlements refer to an invoice
 * by its number, date, party and year, not by its Serial, so a save compares the identities before
 * and after and settles what becomes of those references before it writes. The order matters:
 * refuse repeats, decide on moves and refusals, delete, write, move the settlement rows, then
 * adjust the ledger line, all in one transaction. Deleting uses the same test for settled invoices
 * but leaves the transaction to the caller.
 */
#include "years/OpeningInvoices.h"

#include "db/Database.h"
#include "platform/db/Connection.h"
#include "platform/db/Value.h"
#include "platform/text/AmountInput.h"
#include "platform/text/Format.h"
#include "vouchers/common/AgingBalance.h"
#include "vouchers/common/Posting.h"
#include "vouchers/common/Settlements.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <map>

namespace years {

namespace {

// The result is put into the SQL text with arg(), because a table name cannot be bound as a
// parameter; it is one of these two literals and holds no typed text.
QString tableOf(OpeningSide side)
{
    return side == OpeningSide::Payables ? QStringLiteral("AgingCr") : QStringLiteral("AgingDr");
}

// Rows that fail this are passed over by the repeat check, the comparison of identities and the
// writing alike, so the three agree on which rows count. The amount is not asked for: a row
// without one is still an invoice, stored with 0.
bool filled(const OpeningInvoice& r)
{
    return !r.number.isEmpty() && r.date.isValid();
}

// The stored DocNo: the typed number of an invoice, 1 for every bill.
qint64 docNoOf(OpeningSide side, const OpeningInvoice& r)
{
    // Text that does not read as a number gives 0, so a typed number should have passed
    // validInvoiceNumber before it gets here.
    return side == OpeningSide::Payables ? qint64(1) : qint64(text::numericValue(r.number).value_or(0));
}

using vouchers::AgingLedger;
using vouchers::SettledIdentity;

AgingLedger ledgerOf(OpeningSide side)
{
    return side == OpeningSide::Payables ? AgingLedger::Payables : AgingLedger::Receivables;
}

using vouchers::sameIdentity;

// Whether another document's aging row names `k`: an invoice or bill of the same identity
// (`originating`) or a settlement of it; cancelled documents' rows count unless `liveOnly`.
bool anyNaming(db::Connection& conn, const SettledIdentity& k, bool originating, bool liveOnly)
{
    // rowsNaming fills params while it builds its part of the statement, so the text has to be
    // built before select is given the parameters. One row is enough to answer the question, hence
    // the limit.
    db::Params params;
    const QString sql = QStringLiteral("SELECT 1") + vouchers::rowsNaming(k, originating, liveOnly, params) +
                        QStringLiteral(" LIMIT 1");
    return !conn.select(sql, params).rows.empty();
}

// Why `change` to the opening invoice `k` is refused: documents not cancelled settle it.
// Empty when none does.
QString settledRefusalOf(db::Connection& conn, const SettledIdentity& k, vouchers::SettledChange change)
{
    return vouchers::refusalWhileSettled(conn, openingCaption(k), k, change);
}

void refuseWhenSettled(db::Connection& conn, const SettledIdentity& k, vouchers::SettledChange change)
{
    // The empty string means that nothing stands in the way. In saveOpeningInvoices the throw
    // leaves the function before commit, and before the first delete or update.
    if (const QString refusal = settledRefusalOf(conn, k, change); !refusal.isEmpty())
        throw vouchers::PostingRefused(refusal);
}

} // namespace

QString openingCaption(const vouchers::SettledIdentity& k)
{
    if (k.ledger == AgingLedger::Payables) {
        // A null and an empty supplier's number both turn into an empty string here, so either
        // falls back to docNo.
        const QString number = k.vendorInvNo.toString();
        return QStringLiteral("Opening Bill No. ") + (number.isEmpty() ? QString::number(k.docNo) : number);
    }
    return QStringLiteral("Opening Invoice No. ") + QString::number(k.docNo);
}

std::vector<OpeningInvoice> readOpeningInvoices(db::Connection& conn, OpeningSide side, qint64 tranNo,
                                                qint64 partyCode)
{
    // The number's column differs by side but keeps its place in the select list, so one loop
    // reads both tables.
    const QString number = side == OpeningSide::Payables ? QStringLiteral("VendorInvNo") : QStringLiteral("DocNo");
    const db::ResultSet rs = conn.select(
        QStringLiteral("SELECT Serial, %1, TranDate, TrAmount FROM %2 WHERE TranNo = ? AND PartyCode = ? ORDER BY Serial")
            .arg(number, tableOf(side)),
        {tranNo, partyCode});
    std::vector<OpeningInvoice> out;
    for (const auto& r : rs.rows)
        out.push_back({db::value::toInteger(r[0]), db::value::toText(r[1]), db::value::toDate(r[2]),
                       db::value::toMoney(r[3])});
    return out;
}

bool validInvoiceNumber(OpeningSide side, const QString& text)
{
    // An empty supplier's number passes here; filled() later leaves such a row out of the save.
    if (side == OpeningSide::Payables)
        return text.size() <= 250;
    const auto v = text::numericValue(text);
    return v && *v <= 99999999;
}

std::optional<QDate> invoiceDate(const QString& text)
{
    // The first pattern that fits the whole trimmed text wins, and the day comes before the month
    // except in the form that starts with the year: "05-07-2026" is 5 July. Text that fits none,
    // empty text included, gives nullopt.
    for (const char* f : {"dd-MM-yyyy", "d-M-yyyy", "yyyy-MM-dd", "dd/MM/yyyy", "d/M/yyyy"}) {
        const QDate d = QDate::fromString(text.trimmed(), QString::fromLatin1(f));
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

bool validInvoiceAmount(const QString& text)
{
    const auto v = text::numericAmount(text);
    return v && *v <= text::Money::units(99999999);
}

std::optional<RepeatedInvoice> repeatedInvoice(OpeningSide side, const std::vector<OpeningInvoice>& rows)
{
    // Maps number and date to the index of the first row that has them. emplace leaves an existing
    // entry alone, so a clash still knows the earlier row: receivables 24, 25 and 24 of one date
    // give first 0 and second 2.
    std::map<std::pair<QString, QDate>, std::size_t> seen;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const OpeningInvoice& r = rows[i];
        if (!filled(r))
            continue;
        // Receivables are compared by the number that would be stored, not by the typed text, so
        // two spellings of one number clash.
        const QString number = side == OpeningSide::Payables ? db::value::textKey(r.number) : QString::number(docNoOf(side, r));
        const auto [earlier, added] = seen.emplace(std::pair{number, r.date}, i);
        if (!added)
            return RepeatedInvoice{earlier->second, i};
    }
    return std::nullopt;
}

QString repeatedInvoiceMessage(const OpeningInvoice& row)
{
    return QStringLiteral("Invoice No. %1 of %2 is entered twice. Give each invoice its own number or date.")
        .arg(row.number, text::formatDate(row.date, u"dd-MM-yyyy"));
}

SavedOpeningInvoices saveOpeningInvoices(db::Connection& conn, OpeningSide side, qint64 tranNo, int fyid,
                                         const PartyLine& line, const std::vector<OpeningInvoice>& rows)
{
    const bool payables = side == OpeningSide::Payables;
    const QString table = tableOf(side);
    // The year is a parameter because a stored row is identified under its own FYID, while a row
    // about to be written takes the fyid of the save.
    const auto identity = [&](qint64 docNo, const QDate& date, const QVariant& invNo, int year) {
        return vouchers::settledIdentity(ledgerOf(side), tranNo, docNo, date, line.accCode, year, invNo);
    };
    // Checked before the transaction opens. The later row of the pair is the one the message
    // names.
    if (const auto repeated = repeatedInvoice(side, rows))
        throw vouchers::PostingRefused(repeatedInvoiceMessage(rows.at(repeated->second)));
    db::Transaction tx(conn);
    // The party's stored rows with the number and date that settlements name them by.
    std::map<qint64, SettledIdentity> before;
    // Receivables select a literal NULL in this place, so that FYID is the fifth column for both
    // tables.
    const QString number = payables ? QStringLiteral("VendorInvNo") : QStringLiteral("NULL");
    for (const auto& r : conn.select(QStringLiteral("SELECT Serial, DocNo, TranDate, %1, FYID FROM %2 "
                                                    "WHERE TranNo = ? AND PartyCode = ?").arg(number, table),
                                     {tranNo, line.accCode})
                             .rows)
        before.emplace(db::value::toInteger(r[0]),
                       identity(db::value::toInteger(r[1]), db::value::toDate(r[2]),
                                db::value::isNull(r[3]) ? QVariant() : QVariant(r[3].toString()),
                                int(db::value::toInteger(r[4]))));
    // What they will be: each written row's identity, a kept row's by its serial.
    QSet<qint64> kept;
    // The first member is the Serial of the stored row that will be updated, or 0 for a row that
    // will be inserted.
    std::vector<std::pair<qint64, SettledIdentity>> after;
    for (const OpeningInvoice& r : rows) {
        if (!filled(r))
            continue;
        // A serial counts only if it belongs to this party in this entry and no earlier row has
        // claimed it. Otherwise the row is treated as new, so a serial from elsewhere cannot
        // overwrite another party's row.
        const bool keeps = r.serial != 0 && before.count(r.serial) && !kept.contains(r.serial);
        if (keeps)
            kept.insert(r.serial);
        after.push_back({keeps ? r.serial : 0, identity(docNoOf(side, r), r.date, r.number, fyid)});
    }
    // The written rows that will have `k`; `unchangedOnly`: those that have it already.
    const auto holders = [&](const SettledIdentity& k, bool unchangedOnly) {
        // A nonzero first member was found in `before` when `after` was built, so before.at()
        // cannot throw here.
        return std::count_if(after.begin(), after.end(), [&](const auto& a) {
            return sameIdentity(a.second, k) && (!unchangedOnly || (a.first != 0 && sameIdentity(before.at(a.first), k)));
        });
    };

    // Before anything is written: a stored row that leaves its number and date, when no
    // invoice that had them keeps them, takes the rows settling it to its new ones, where no
    // other invoice and no settlement is; else, while documents not cancelled settle it, the
    // save is refused.
    std::vector<std::pair<std::vector<qint64>, SettledIdentity>> carried;
    // Example: stored row 5 goes from invoice 23 to 24 on the same date. No written row had 23 and
    // keeps it, so row 5 is looked up in `after`; if 24 is held by row 5 alone and no other
    // document names it, the settlements of 23 are listed to move to 24. A row whose identity is
    // unchanged stops at the first test, which is why a new amount is accepted on a settled
    // invoice.
    for (const auto& [serial, from] : before) {
        if (holders(from, true) > 0 || anyNaming(conn, from, true, true))
            continue;
        const auto to = std::find_if(after.begin(), after.end(), [serial](const auto& a) { return a.first == serial; });
        if (to == after.end()) {
            refuseWhenSettled(conn, from, vouchers::SettledChange::Delete);
            continue;
        }
        const SettledIdentity& target = to->second;
        // The one holder allowed is the row itself. Cancelled documents count against the target
        // too, since rows moved there could no longer be told from those already naming it. When
        // the target is taken but only cancelled documents settle the old identity, the save goes
        // on and moves nothing.
        if (holders(target, false) == 1 && !anyNaming(conn, target, true, false) &&
            !anyNaming(conn, target, false, false))
            carried.push_back({vouchers::settlementRows(conn, from), target});
        else
            refuseWhenSettled(conn, from, vouchers::SettledChange::Renumber);
    }
    for (const auto& [serial, from] : before)
        if (!kept.contains(serial))
            conn.execute(QStringLiteral("DELETE FROM %1 WHERE Serial = ?").arg(table), {serial});

    SavedOpeningInvoices saved;
    for (const OpeningInvoice& r : rows) {
        if (!filled(r))
            continue;
        // The same value is added to the total and stored as TrAmount, so the ledger line and the
        // aging rows cannot drift apart.
        const text::Money amount = r.amount.value_or(text::Money());
        saved.total += amount;
        const QVariant docNo = docNoOf(side, r);
        db::Params values{tranNo, docNo, docNo, r.date, r.date, line.accCode, QVariant::fromValue(amount), fyid};
        // The columns stand in the order of `values`. VendorInvNo is appended to both lists
        // together, and an update adds the Serial last, for its WHERE; `fixed` holds no
        // placeholders, so it does not disturb the count.
        QStringList columns{QStringLiteral("TranNo"), QStringLiteral("DocNo"), QStringLiteral("DocNo2"),
                            QStringLiteral("TranDate"), QStringLiteral("TranDate2"), QStringLiteral("PartyCode"),
                            QStringLiteral("TrAmount"), QStringLiteral("FYID")};
        if (payables) {
            columns << QStringLiteral("VendorInvNo");
            values << r.number;
        }
        // The opening entry's kind with every settlement column at 0.
        const QString fixed = QStringLiteral("TranType = %1, \"Return\" = 0, Payment = 0, WHTaxRt = 0, WHTax = 0, "
                                             "AdvAdj = 0, Discount = 0, TotPayment = 0")
                                  .arg(int(appdb::YearEntryKind::Opening));
        if (kept.contains(r.serial)) {
            QStringList sets;
            for (const QString& c : columns)
                sets << c + QStringLiteral(" = ?");
            values << r.serial;
            conn.execute(QStringLiteral("UPDATE %1 SET %2, %3 WHERE Serial = ?")
                             .arg(table, sets.join(QStringLiteral(", ")), fixed),
                         values);
            kept.remove(r.serial); // a row shown twice is written once
        } else {
            conn.execute(QStringLiteral("INSERT INTO %1 (%2, TranType, \"Return\", Payment, WHTaxRt, WHTax, AdvAdj, "
                                        "Discount, TotPayment) VALUES (%3, %4, 0, 0, 0, 0, 0, 0, 0)")
                             .arg(table, columns.join(QStringLiteral(", ")),
                                  QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")),
                                  QString::number(int(appdb::YearEntryKind::Opening))),
                         values);
        }
    }
    // The settlement rows were picked before any was moved, so two invoices that trade
    // numbers each keep their own.
    for (const auto& [serials, target] : carried)
        vouchers::carrySettlementRows(conn, ledgerOf(side), serials, target);
    // The party's own opening line carries the total, so no aging row is stored without it.
    // Its other lines of the entry (a second import, a line typed twice) carry part of it
    // already: this line takes what they leave, so together they carry the total exactly.
    const QString side2 = payables ? QStringLiteral("Credit") : QStringLiteral("Debit");
    // Starts from the whole total and gives up what the other lines carry. With invoices of 900
    // and another line of 300 on the same side, 600 is written here; with another line of 1000 it
    // is -100.
    saved.lineAmount = saved.total;
    for (const auto& r : conn.select(QStringLiteral("SELECT Debit, Credit FROM SubTransactions "
                                                    "WHERE TranNo = ? AND AccCode = ? AND Serial <> ?"),
                                     {tranNo, line.accCode, line.serial})
                             .rows) {
        const text::Money debit = db::value::toMoney(r[0]);
        const text::Money credit = db::value::toMoney(r[1]);
        saved.lineAmount -= payables ? credit - debit : debit - credit;
    }
    // Serial 0 marks a line not stored yet. A serial that no longer exists in this entry updates
    // no row, and the line is then inserted below, so the total is not lost.
    const int updated = line.serial == 0
        ? 0
        : conn.execute(QStringLiteral("UPDATE SubTransactions SET %1 = ? WHERE Serial = ? AND TranNo = ?").arg(side2),
                       {QVariant::fromValue(saved.lineAmount), line.serial, tranNo});
    if (updated == 1) {
        saved.lineSerial = line.serial;
    } else {
        conn.execute(QStringLiteral("INSERT INTO SubTransactions (TranNo, AccCode, AccName, \"Desc\", %1) "
                                    "VALUES (?, ?, ?, 'Balance Brought Forward', ?)").arg(side2),
                     {tranNo, line.accCode, line.accName, QVariant::fromValue(saved.lineAmount)});
        // Read straight after the insert on the same connection, before another insert can change
        // it. The caller gets the new Serial for its next save.
        saved.lineSerial = conn.lastInsertId();
    }
    tx.commit();
    return saved;
}

QString openingDeleteRefusal(db::Connection& conn, qint64 tranNo, const std::optional<std::vector<qint64>>& parties)
{
    // No list means every party, while an empty list means none; the two must not be mixed up.
    const auto included = [&parties](qint64 party) {
        return !parties || std::find(parties->begin(), parties->end(), party) != parties->end();
    };
    QStringList refusals;
    for (const AgingLedger ledger : {AgingLedger::Receivables, AgingLedger::Payables})
        for (const SettledIdentity& k : vouchers::settledIdentities(conn, ledger, tranNo))
            if (included(k.partyCode) && !anyNaming(conn, k, true, true))
                refusals << settledRefusalOf(conn, k, vouchers::SettledChange::Delete);
    // Invoices that nothing settles add an empty string above. These must go before the join, or
    // the result would hold line breaks and no longer be empty when there is nothing to refuse.
    refusals.removeAll(QString());
    refusals.removeDuplicates(); // an invoice stored twice is named once
    return refusals.join(QLatin1Char('\n'));
}

void deleteOpeningInvoices(db::Connection& conn, qint64 tranNo, const std::optional<std::vector<qint64>>& parties)
{
    // Both ledgers are checked for all the parties before the first delete, so a refusal on a bill
    // also keeps the invoices.
    if (const QString refusal = openingDeleteRefusal(conn, tranNo, parties); !refusal.isEmpty())
        throw vouchers::PostingRefused(refusal);
    for (const OpeningSide side : {OpeningSide::Receivables, OpeningSide::Payables}) {
        const QString table = tableOf(side);
        // Without a list one statement clears the entry. An empty list runs no delete at all.
        if (!parties) {
            conn.execute(QStringLiteral("DELETE FROM %1 WHERE TranNo = ?").arg(table), {tranNo});
            continue;
        }
        for (const qint64 party : *parties)
            conn.execute(QStringLiteral("DELETE FROM %1 WHERE TranNo = ? AND PartyCode = ?").arg(table), {tranNo, party});
    }
}

} // namespace years

#include "vouchers/common/Posting.h"

#include "platform/db/Connection.h"
#include "platform/db/Value.h"
#include "platform/text/Format.h"
#include "vouchers/common/AgingBalance.h"
#include "vouchers/common/ConversionRules.h"
#include "db/NamingRules.h"
#include "vouchers/common/Settlements.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

namespace vouchers {

namespace {

using text::Money;

QVariant money(Money m)
{
    return QVariant::fromValue(m);
}

QVariant dateOrNull(const QDate& d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

// The 44 columns and their values, in the order every document writes them.
void headerColumns(const DocumentHeader& h, bool adding, QStringList& names, db::Params& values)
{
    const auto put = [&](const char* name, const QVariant& v) {
        names << QString::fromLatin1(name);
        values << v;
    };
    put("DocNo", h.docNo);
    put("TranDate", dateOrNull(h.tranDate));
    put("DueDate", dateOrNull(h.dueDate));
    put("Nature", h.nature);
    put("EmpID", h.empId);
    put("\"Desc\"", h.desc);
    put("TranType", h.tranType);
    put("D1", h.d1);
    put("D1Date", h.d1Date);
    put("D2", h.d2);
    put("D2Date", h.d2Date);
    put("partycode", h.partyCode);
    put("partycode2", h.partyCode2);
    for (int i = 0; i < 12; ++i) {
        names << QStringLiteral("text%1").arg(i + 1);
        values << h.texts[std::size_t(i)];
    }
    put("Numeric1", money(h.numeric1));
    put("Numeric2", money(h.numeric2));
    put("Discount", money(h.discount));
    put("Tax1", money(h.tax1));
    put("Tax2", money(h.tax2));
    put("AdditionalTax", money(h.additionalTax));
    put("carriage", money(h.carriage));
    put("tramount", money(h.trAmount));
    put("Received", money(h.received));
    put("Balance", money(h.balance));
    put("WordsAmt", h.wordsAmt);
    put("LocationFrom", h.locationFrom);
    put("LocationTo", h.locationTo);
    put("fyid", h.fyid);
    if (adding) {
        put("UserAdded", h.user);
        put("TimeAdded", h.time);
    }
    put("UserEdited", h.user);
    put("TimeEdited", h.time);
    put("Cancel", h.cancel);
}

QString placeholders(int n)
{
    QStringList q;
    for (int i = 0; i < n; ++i)
        q << QStringLiteral("?");
    return q.join(QStringLiteral(", "));
}

// The lines stand at the document's source location (the same as its target, but on a
// transfer, whose target holds the stock-in twins its own rule writes). A document just added
// (`adding`) has none yet: its serial is new to the book (AUTOINCREMENT), and statements that
// would find none are not compiled into its save.
void writeLines(db::Connection& conn, const DocumentKind& kind, const PostedDocument& doc, qint64 tranNo, bool adding)
{
    QSet<qint64> existing;
    if (!adding)
        for (const auto& row : conn.select(QStringLiteral("SELECT FlowId FROM StockFlow WHERE TranNo = ?"), {tranNo}).rows)
            existing.insert(row.at(0).toLongLong());

    const bool in = kind.stock == StockDirection::In;
    // Each line carries its document's date, party, kind and year as written in the header just
    // now: the triggers that keep them would otherwise write every new line a second time, and
    // move it in each of the indexes that hold them.
    const DocumentHeader& h = doc.header;
    QSet<qint64> kept;
    int serial = 0;
    for (const StockLine& l : doc.lines) {
        ++serial;
        const QVariant qty = l.quantity;
        db::Params v{tranNo, serial, l.itemCode, l.itemName, l.crtn, l.crtnPcs, l.bonus, l.bonusPcs,
                     in ? qty : QVariant(), in ? QVariant() : qty, l.unit, money(l.rate), money(l.grossAmt),
                     l.discRate, money(l.discAmt), money(l.itemValue), l.schemeQty, l.foc, l.packPcs, l.packing,
                     h.locationFrom, dateOrNull(h.tranDate), h.partyCode2, h.tranType, h.fyid};
        if (l.flowId != 0 && existing.contains(l.flowId) && !kept.contains(l.flowId)) {
            kept.insert(l.flowId);
            v << l.flowId;
            conn.execute(QStringLiteral(
                             "UPDATE StockFlow SET TranNo = ?, Serial = ?, ItemCode = ?, ItemName = ?, Crtn = ?, "
                             "CrtnPcs = ?, Bonus = ?, BonusPcs = ?, StockIn = ?, StockOut = ?, Unit = ?, Rate = ?, "
                             "GrossAmt = ?, DiscRate = ?, DiscAmt = ?, ItemValue = ?, SchemeQty = ?, FOC = ?, "
                             "PackPcs = ?, Packing = ?, LocationID = ?, LineDate = ?, LineParty = ?, LineKind = ?, "
                             "LineYear = ? WHERE FlowId = ?"),
                         v);
        } else {
            conn.execute(QStringLiteral(
                             "INSERT INTO StockFlow (TranNo, Serial, ItemCode, ItemName, Crtn, CrtnPcs, Bonus, "
                             "BonusPcs, StockIn, StockOut, Unit, Rate, GrossAmt, DiscRate, DiscAmt, ItemValue, "
                             "SchemeQty, FOC, PackPcs, Packing, LocationID, LineDate, LineParty, LineKind, LineYear) "
                             "VALUES (") +
                             placeholders(25) + QStringLiteral(")"),
                         v);
        }
    }
    for (qint64 id : existing)
        if (!kept.contains(id))
            conn.execute(QStringLiteral("DELETE FROM StockFlow WHERE FlowId = ?"), {id});
}

// `adding` as writeLines takes it: a document just added has no lines to delete (the delete's
// triggers make it one of the dearer statements to compile).
void writeLedger(db::Connection& conn, const std::vector<LedgerLine>& lines, qint64 tranNo, bool adding)
{
    if (!adding)
        conn.execute(QStringLiteral("DELETE FROM SubTransactions WHERE TranNo = ?"), {tranNo});
    for (const LedgerLine& l : lines) {
        conn.execute(QStringLiteral("INSERT INTO SubTransactions (TranNo, AccCode, AccName, \"Desc\", Debit, Credit) "
                                    "VALUES (?, ?, ?, ?, ?, ?)"),
                     {tranNo, l.accCode, l.accName, l.desc, l.debit ? money(l.amount) : QVariant(),
                      l.debit ? QVariant() : money(l.amount)});
    }
}

// The vendor invoice numbers the settlement rows `rows` of the payables are written under,
// in their order: each the one the bill it names (by serial, date, party and year) carries on
// its own row, as stored (a converted bill's is empty), so that the open balance's grouping puts
// the two together. When several bills share those, the one whose number the row gives, then a
// live one, then the first saved. A row naming no bill keeps its own number. A return's row
// (`byVendorInvNo`) names its bill by the number too: it takes a bill's own spelling of it, or the
// empty number of a bill whose row holds none (converted by an older book), else it keeps its
// own (an earlier year's bill that shares the serial and date with one carried into the year).
// One read for all the rows: the bills of each identity named are read once, however many rows
// name it.
std::vector<QVariant> settledInvoiceNumbers(db::Connection& conn, const std::vector<const AgingLine*>& rows,
                                            qint64 tranNo, bool byVendorInvNo)
{
    std::vector<QVariant> out;
    using Key = std::tuple<qint64, QDate, qint64, int>;
    std::map<Key, int> keys;
    QStringList values;
    db::Params params;
    for (const AgingLine* a : rows) {
        out.push_back(a->vendorInvNo);
        if (!a->tranDate.isValid())
            continue;
        const Key key{a->docNo, a->tranDate, a->partyCode, a->fyid};
        if (keys.emplace(key, int(keys.size())).second) {
            values << QStringLiteral("(?, ?, ?, ?, ?)");
            params << int(keys.size() - 1) << a->docNo << a->tranDate << a->partyCode << a->fyid;
        }
    }
    if (keys.empty())
        return out;
    const std::vector<int> kinds = originatingKinds(AgingLedger::Payables);
    params << kinds.at(0) << kinds.at(1) << kinds.at(2) << tranNo << byVendorInvNo;
    // Each identity's bills by the index by party, serial and date, live first, then by TranNo; a
    // return's also of the years before (its earlier year's bill), after the year's own.
    struct Held {
        QVariant number;
        bool ofTheYear = true;
    };
    std::vector<std::vector<Held>> bills(keys.size());
    for (const auto& r : conn.select(QStringLiteral("WITH n(k, DocNo, TranDate, PartyCode, FYID) AS (VALUES ") +
                                         values.join(QStringLiteral(", ")) +
                                         QStringLiteral(") SELECT n.k, a.VendorInvNo, a.FYID = n.FYID FROM n CROSS JOIN "
                                                        "AgingCr a INNER JOIN Transactions t ON t.TranNo = a.TranNo "
                                                        "WHERE a.PartyCode = n.PartyCode AND a.DocNo = n.DocNo "
                                                        "AND a.TranDate = n.TranDate AND a.TranType IN (?, ?, ?) "
                                                        "AND a.TranNo <> ? AND (a.FYID = n.FYID OR ?) "
                                                        "ORDER BY n.k, a.FYID <> n.FYID, t.Cancel, a.TranNo"),
                                     params)
                             .rows)
        bills.at(std::size_t(db::value::toInteger(r.at(0))))
            .push_back({db::value::isNull(r.at(1)) ? QVariant() : r.at(1), db::value::toInteger(r.at(2)) != 0});
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const AgingLine& a = *rows[i];
        const auto key = keys.find(Key{a.docNo, a.tranDate, a.partyCode, a.fyid});
        if (key == keys.end() || bills.at(std::size_t(key->second)).empty())
            continue;
        const std::vector<Held>& held = bills.at(std::size_t(key->second));
        // The row's number as the statement would bind it: an empty text of no value is null.
        const QVariant given = QVariant(a.vendorInvNo).isNull() ? QVariant() : QVariant(a.vendorInvNo);
        const auto same = std::find_if(held.begin(), held.end(),
                                       [&given](const Held& h) { return sameVendorInvoice(h.number, given); });
        const auto blank = std::find_if(held.begin(), held.end(), [](const Held& h) {
            return h.ofTheYear && h.number.toString().isEmpty();
        });
        if (same != held.end())
            out[i] = same->number;
        else if (!byVendorInvNo)
            out[i] = held.front().number;
        else if (blank != held.end())
            out[i] = blank->number;
    }
    return out;
}

// A debit note's header holds the vendor invoice number its row is written under (the bill's own
// spelling of what was typed, "VI-15-100" for "vi-15-100"), as it holds the bill's serial as its
// row does.
DocumentHeader withReturnedVendorNumber(db::Connection& conn, const DocumentKind& kind, const PostedDocument& doc,
                                        qint64 editTranNo, DocumentHeader header)
{
    if (!kind.returnsFrom || kind.aging != AgingLedger::Payables || doc.aging.size() != 1 ||
        (header.cancel && !kind.agingWhenCancelled))
        return header;
    const QVariant written = settledInvoiceNumbers(conn, {&doc.aging.front()}, editTranNo, true).front();
    if (!written.isNull() && sameVendorInvoice(written, header.d1))
        header.d1 = written.toString();
    return header;
}

// The identity of a document's own aging row: serial, vendor invoice number (payables),
// date, party and year.
struct AgingKey {
    QVariant docNo, invNo, tranDate, party, fyid;
};

SettledIdentity identityOf(AgingLedger ledger, qint64 tranNo, const AgingKey& k)
{
    return settledIdentity(ledger, tranNo, db::value::toInteger(k.docNo), db::value::toDate(k.tranDate),
                           db::value::toInteger(k.party), int(db::value::toInteger(k.fyid)),
                           db::value::isNull(k.invNo) ? QVariant() : QVariant(db::value::toText(k.invNo)));
}

// When an invoice or bill rewrites its own row under another serial, date or vendor invoice
// number (a converted bill saved again takes its vendor invoice number), the receipts,
// payments and returns that settle it follow it, so that it does not reopen while they stand
// orphaned. Not when another document's own row still holds the old identity. A change of
// party or year under live settlements was refused before; cancelled ones stay where they are.
void carrySettlements(db::Connection& conn, AgingLedger ledger, qint64 tranNo, const AgingKey& from,
                      const AgingKey& to)
{
    const SettledIdentity was = identityOf(ledger, tranNo, from);
    const SettledIdentity now = identityOf(ledger, tranNo, to);
    if (was.partyCode != now.partyCode || was.fyid != now.fyid)
        return;
    if (sameIdentity(was, now))
        return;
    db::Params params;
    if (!conn.select(QStringLiteral("SELECT 1") + rowsNaming(was, true, false, params) + QStringLiteral(" LIMIT 1"), params)
             .rows.empty())
        return;
    carrySettlementRows(conn, ledger, settlementRows(conn, was), now);
}

void writeAging(db::Connection& conn, const DocumentKind& kind, const PostedDocument& doc, qint64 tranNo)
{
    if (kind.aging == AgingLedger::None)
        return;
    const bool payables = kind.aging == AgingLedger::Payables;
    const QString table = payables ? QStringLiteral("AgingCr") : QStringLiteral("AgingDr");
    const std::vector<int> own = originatingKinds(kind.aging);
    const auto isOwn = [&own](int tranType) { return std::find(own.begin(), own.end(), tranType) != own.end(); };
    QStringList ownList;
    for (int k : own)
        ownList << QString::number(k);
    const QString ownKinds = ownList.join(QStringLiteral(", "));
    // The identity the document's own row had before this save.
    std::vector<AgingKey> before;
    if (isOwn(kind.tranType))
        for (const auto& r : conn.select(QStringLiteral("SELECT DocNo, ") +
                                             (payables ? QStringLiteral("VendorInvNo") : QStringLiteral("NULL")) +
                                             QStringLiteral(", TranDate, PartyCode, FYID FROM ") + table +
                                             QStringLiteral(" WHERE TranNo = ? AND TranType IN (") + ownKinds +
                                             QStringLiteral(")"),
                                         {tranNo})
                                 .rows)
            before.push_back({r.at(0), r.at(1), r.at(2), r.at(3), r.at(4)});
    std::vector<AgingKey> after;
    QSet<qint64> existing;
    for (const auto& row :
         conn.select(QStringLiteral("SELECT Serial FROM ") + table + QStringLiteral(" WHERE TranNo = ?"), {tranNo}).rows)
        existing.insert(row.at(0).toLongLong());
    QSet<qint64> kept;
    if (!doc.header.cancel || kind.agingWhenCancelled) {
        std::vector<const AgingLine*> settling;
        if (payables)
            for (const AgingLine& a : doc.aging)
                if (!isOwn(a.tranType))
                    settling.push_back(&a);
        const std::vector<QVariant> settledNumbers =
            settledInvoiceNumbers(conn, settling, tranNo, kind.returnsFrom != nullptr);
        std::size_t settled = 0;
        for (const AgingLine& a : doc.aging) {
            QStringList columns{QStringLiteral("TranNo"),    QStringLiteral("DocNo"),     QStringLiteral("TranDate"),
                                QStringLiteral("DocNo2"),    QStringLiteral("TranDate2"), QStringLiteral("PartyCode"),
                                QStringLiteral("TranType"),  QStringLiteral("TrAmount"),  QStringLiteral("\"Return\""),
                                QStringLiteral("Payment"),   QStringLiteral("WHTaxRt"),   QStringLiteral("WHTax"),
                                QStringLiteral("Discount"),  QStringLiteral("AdvAdj"),    QStringLiteral("TotPayment"),
                                QStringLiteral("FYID")};
            db::Params v{tranNo, a.docNo, dateOrNull(a.tranDate), a.docNo2, dateOrNull(a.tranDate2), a.partyCode,
                         a.tranType, money(a.trAmount), money(a.returned), money(a.payment), a.whTaxRate,
                         money(a.whTax), money(a.discount), money(a.advAdj), money(a.totPayment), a.fyid};
            if (payables) {
                columns << QStringLiteral("VendorInvNo");
                v << (isOwn(a.tranType) ? QVariant(a.vendorInvNo) : settledNumbers.at(settled++));
            }
            if (isOwn(a.tranType))
                after.push_back({a.docNo, payables ? QVariant(a.vendorInvNo) : QVariant(), dateOrNull(a.tranDate),
                                 a.partyCode, a.fyid});
            // A row the document saved before is changed in place and keeps its serial.
            if (a.serial != 0 && existing.contains(a.serial) && !kept.contains(a.serial)) {
                kept.insert(a.serial);
                v << a.serial;
                conn.execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") +
                                 columns.join(QStringLiteral(" = ?, ")) + QStringLiteral(" = ? WHERE Serial = ?"),
                             v);
            } else {
                conn.execute(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") +
                                 columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                                 placeholders(int(v.size())) + QStringLiteral(")"),
                             v);
            }
        }
    }
    for (qint64 serial : existing)
        if (!kept.contains(serial))
            conn.execute(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE Serial = ?"), {serial});
    if (before.size() == 1 && after.size() == 1)
        carrySettlements(conn, kind.aging, tranNo, before.front(), after.front());
}

// The Transactions row: added when `editTranNo` is 0 (returns the new TranNo), else
// rewritten keeping who added it and when.
qint64 writeHeader(db::Connection& conn, const DocumentHeader& header, qint64 editTranNo)
{
    const bool adding = editTranNo == 0;
    QStringList names;
    db::Params values;
    headerColumns(header, adding, names, values);
    if (adding) {
        conn.execute(QStringLiteral("INSERT INTO Transactions (") + names.join(QStringLiteral(", ")) +
                         QStringLiteral(") VALUES (") + placeholders(int(values.size())) + QStringLiteral(")"),
                     values);
        return conn.lastInsertId();
    }
    QStringList sets;
    for (const QString& n : names)
        sets << n + QStringLiteral(" = ?");
    values << editTranNo;
    const int changed = conn.execute(QStringLiteral("UPDATE Transactions SET ") + sets.join(QStringLiteral(", ")) +
                                         QStringLiteral(" WHERE TranNo = ?"),
                                     values);
    if (changed != 1)
        throw PostingRefused(QStringLiteral("This transaction no longer exists. It may have been deleted."));
    return editTranNo;
}

// Inside the save's transaction, taken for writing from its start: the form checked the
// serial before, but another writer may have taken it since. Nothing is written on a refusal.
void refuseTakenSerial(db::Connection& conn, int tranType, const DocumentHeader& header, qint64 editTranNo,
                       const QString& message)
{
    if (message.isEmpty())
        return;
    if (!conn.select(QStringLiteral("SELECT TranNo FROM Transactions WHERE DocNo = ? AND TranType = ? AND fyid = ? "
                                    "AND TranNo <> ? LIMIT 1"),
                     {header.docNo, tranType, header.fyid, editTranNo})
             .rows.empty())
        throw PostingRefused(message);
}

// A change that would leave live settlements naming an invoice or bill that is no more (or is
// another party's, or another year's) is refused, naming them, before anything is written.
void refuseIfSettled(db::Connection& conn, int tranType, const SettledIdentity& settled, SettledChange change)
{
    if (const QString refusal = refusalWhileSettled(conn, documentCaption(tranType, settled.docNo), settled, change);
        !refusal.isEmpty())
        throw PostingRefused(refusal);
}

// On an edit, the invoice's or bill's own row as saved against the one this save writes:
// cancelled (no row), under another party or in another year. Serial, date and vendor
// invoice number may change: writeAging carries the settlements along.
void refuseUnsettlingSave(db::Connection& conn, const DocumentKind& kind, const PostedDocument& doc, qint64 editTranNo)
{
    if (editTranNo == 0 || kind.aging == AgingLedger::None)
        return;
    const std::vector<SettledIdentity> before = settledIdentities(conn, kind.aging, editTranNo);
    if (before.empty())
        return;
    const std::vector<int> own = originatingKinds(kind.aging);
    std::vector<const AgingLine*> after;
    if (!doc.header.cancel || kind.agingWhenCancelled)
        for (const AgingLine& a : doc.aging)
            if (std::find(own.begin(), own.end(), a.tranType) != own.end())
                after.push_back(&a);
    for (const SettledIdentity& b : before) {
        if (after.empty())
            refuseIfSettled(conn, kind.tranType, b, doc.header.cancel ? SettledChange::Cancel : SettledChange::Delete);
        else if (after.size() == 1 && after.front()->partyCode != b.partyCode)
            refuseIfSettled(conn, kind.tranType, b, SettledChange::OtherParty);
        else if (after.size() == 1 && after.front()->fyid != b.fyid)
            refuseIfSettled(conn, kind.tranType, b, SettledChange::OtherYear);
    }
}

// "Sale Invoice No. 3 that this receipt settles is now Sale Invoice No. 30 of 12-12-2026: it
// was changed while the receipt was open. Retrieve the receipt again to save it."
QString changedMeanwhileRefusal(const QString& was, const QString& now, const QString& settler)
{
    return was + QStringLiteral(" that this ") + settler + QStringLiteral(" settles is now ") + now +
           QStringLiteral(": it was changed while the ") + settler + QStringLiteral(" was open. Retrieve the ") +
           settler + QStringLiteral(" again to save it.");
}

// What a return's header keeps of the invoice or bill it names: a credit note's invoice number
// and date, a debit note's bill serial and date and vendor invoice number.
QStringList returnedNames(const DocumentKind& kind, const DocumentHeader& h)
{
    return kind.aging == AgingLedger::Payables ? QStringList{h.d2, h.d2Date, h.d1} : QStringList{h.d1, h.d1Date};
}

// A return whose invoice or bill was re-keyed while its window stood open: the stored header
// was carried to the new identity, the window still shows the old one. Saved as shown, it would
// name the old one again and the invoice would reopen by the return, unsaid.
void refuseStaleReturn(db::Connection& conn, const DocumentKind& kind, const PostedDocument& doc, qint64 editTranNo,
                       const DocumentHeader* shown)
{
    if (!kind.returnsFrom || editTranNo == 0 || !shown)
        return;
    const db::ResultSet rs = conn.select(
        QStringLiteral("SELECT IFNULL(D1, ''), IFNULL(D1Date, ''), IFNULL(D2, ''), IFNULL(D2Date, '') FROM Transactions "
                       "WHERE TranNo = ?"),
        {editTranNo});
    if (rs.rows.empty())
        return; // writeHeader says the document is gone
    DocumentHeader stored;
    stored.d1 = rs.rows.front().at(0).toString();
    stored.d1Date = rs.rows.front().at(1).toString();
    stored.d2 = rs.rows.front().at(2).toString();
    stored.d2Date = rs.rows.front().at(3).toString();
    const QStringList now = returnedNames(kind, stored);
    if (now == returnedNames(kind, *shown) || returnedNames(kind, doc.header) != returnedNames(kind, *shown))
        return;
    const int invoiceKind = kind.returnsFrom->tranType;
    const bool vendorNumber = kind.aging == AgingLedger::Payables && !now.at(2).isEmpty();
    throw ChangedMeanwhile(changedMeanwhileRefusal(
        documentCaption(invoiceKind, returnedNames(kind, *shown).front().trimmed().toLongLong()),
        documentCaption(invoiceKind, now.front().trimmed().toLongLong()) + QStringLiteral(" of ") + now.at(1) +
            (vendorNumber ? QStringLiteral(", vendor invoice ") + now.at(2) : QString()),
        QStringLiteral("return")));
}

// A settled invoice or bill as a carried row's refusal names it, before and after, so that what
// changed shows: "Purchase Invoice No. K-9 (Purchase Bill No. 8) of 12-12-2026", the bill's
// serial beside its vendor invoice number where only the serial tells them apart. A return names
// the bill by its serial: its vendor invoice number follows where only that tells them apart
// ("Purchase Bill No. 7 of 01-09-2026, vendor invoice B-7").
QString carriedCaption(const DocumentKind& kind, const SettledIdentity& id, const SettledIdentity& other)
{
    const bool payables = id.ledger == AgingLedger::Payables;
    const QString dated = QStringLiteral(" of ") + text::formatDate(id.tranDate, u"dd-MM-yyyy");
    if (kind.returnsFrom)
        return namedCaption(kind, id) + dated +
               (payables && !sameVendorInvoice(id.vendorInvNo, other.vendorInvNo)
                    ? QStringLiteral(", vendor invoice ") + id.vendorInvNo.toString()
                    : QString());
    const bool serial = payables && !id.vendorInvNo.toString().isEmpty() && !other.vendorInvNo.toString().isEmpty() &&
                        id.docNo != other.docNo;
    return namedCaption(kind, id) +
           (serial ? QStringLiteral(" (") + documentCaption(purchaseBillKind().tranType, id.docNo) + QStringLiteral(")")
                   : QString()) +
           dated;
}

// A receipt or payment whose window loaded it before a re-key carried its rows: each row the
// window still names as it loaded it is compared, by its serial, with its stored row; one that
// names another identity now (serial, date or vendor invoice number) was carried to it, and is
// refused naming what it names now, so that the old identity is not written back. A row the
// user named afresh is judged as such by refuseStrayNaming.
void refuseCarriedRows(db::Connection& conn, const DocumentKind& kind, const PostedDocument& doc, qint64 editTranNo)
{
    if (kind.returnsFrom || kind.aging == AgingLedger::None || editTranNo == 0 || doc.shownAging.empty())
        return;
    const std::vector<int> own = originatingKinds(kind.aging);
    if (std::find(own.begin(), own.end(), kind.tranType) != own.end())
        return; // an invoice's or bill's own row is no settlement
    const bool payables = kind.aging == AgingLedger::Payables;
    // The window keeps a row's vendor invoice number as text: a stored null reads as empty.
    const auto identity = [&](const AgingLine& a) {
        return settledIdentity(kind.aging, editTranNo, a.docNo, a.tranDate, a.partyCode, a.fyid,
                               payables ? QVariant(a.vendorInvNo) : QVariant());
    };
    std::map<qint64, SettledIdentity> shown;
    for (const AgingLine& a : doc.shownAging)
        if (a.serial != 0)
            shown.emplace(a.serial, identity(a));
    const db::ResultSet rs = conn.select(
        QStringLiteral("SELECT Serial, DocNo, TranDate, PartyCode, FYID, ") +
            (payables ? QStringLiteral("IFNULL(VendorInvNo, '')") : QStringLiteral("NULL")) + QStringLiteral(" FROM ") +
            (payables ? QStringLiteral("AgingCr") : QStringLiteral("AgingDr")) + QStringLiteral(" WHERE TranNo = ?"),
        {editTranNo});
    std::map<qint64, SettledIdentity> stored;
    for (const auto& r : rs.rows)
        stored.emplace(db::value::toInteger(r.at(0)),
                       settledIdentity(kind.aging, editTranNo, db::value::toInteger(r.at(1)), db::value::toDate(r.at(2)),
                                       db::value::toInteger(r.at(3)), int(db::value::toInteger(r.at(4))), r.at(5)));
    for (const AgingLine& a : doc.aging) {
        const auto was = shown.find(a.serial);
        const auto now = stored.find(a.serial);
        if (a.serial == 0 || was == shown.end() || now == stored.end())
            continue;
        const SettledIdentity named = identity(a);
        if (!sameIdentity(named, was->second) || sameIdentity(now->second, was->second))
            continue;
        throw ChangedMeanwhile(changedMeanwhileRefusal(
            carriedCaption(kind, named, now->second), carriedCaption(kind, now->second, named),
            payables ? QStringLiteral("payment") : QStringLiteral("receipt")));
    }
}

// What a receipt's, payment's or return's rows name is judged again here, inside the save's
// transaction taken for writing: its window judged it before, but another copy of the program
// may have deleted, cancelled or re-partied the invoice since. A row named the same by the
// document's live save before is kept as it is; all are judged together in one statement.
void refuseStrayNaming(db::Connection& conn, const DocumentKind& kind, const PostedDocument& doc, qint64 editTranNo)
{
    if (kind.aging == AgingLedger::None || (doc.header.cancel && !kind.agingWhenCancelled))
        return;
    const std::vector<int> own = originatingKinds(kind.aging);
    if (std::find(own.begin(), own.end(), kind.tranType) != own.end())
        return;
    const bool payables = kind.aging == AgingLedger::Payables;
    bool outOfCancellation = false;
    std::vector<SettledIdentity> before;
    if (editTranNo != 0) {
        const QVariant cancelled =
            conn.scalar(QStringLiteral("SELECT Cancel FROM Transactions WHERE TranNo = ?"), {editTranNo});
        outOfCancellation = db::value::toInteger(cancelled) != 0 && !doc.header.cancel;
        if (!outOfCancellation)
            for (const auto& r : conn.select(QStringLiteral("SELECT DocNo, TranDate, PartyCode, FYID FROM ") +
                                                 (payables ? QStringLiteral("AgingCr") : QStringLiteral("AgingDr")) +
                                                 QStringLiteral(" WHERE TranNo = ?"),
                                             {editTranNo})
                                     .rows)
                before.push_back(identityOf(kind.aging, editTranNo, {r.at(0), QVariant(), r.at(1), r.at(2), r.at(3)}));
    }
    std::vector<SettledIdentity> named;
    for (const AgingLine& a : doc.aging)
        named.push_back(settledIdentity(kind.aging, editTranNo, a.docNo, a.tranDate, a.partyCode, a.fyid,
                                        payables ? QVariant(a.vendorInvNo) : QVariant()));
    const std::vector<NamedStanding> standings = standingsOf(conn, kind.aging, named, kind.returnsFrom != nullptr);
    for (std::size_t i = 0; i < named.size(); ++i) {
        const SettledIdentity& n = named[i];
        const bool kept =
            std::any_of(before.begin(), before.end(), [&n](const SettledIdentity& b) { return sameDocument(b, n); });
        const Naming how = namingOf(kind, outOfCancellation, kept, doc.namedFound, doc.earlierConfirmed);
        const QString refusal = namingRefusal(kind, n, standings[i], doc.header.texts[0], how);
        if (refusal.isEmpty())
            continue;
        const QString renumbered = renumberedNaming(conn, kind, n, doc.aging[i].namedTranNo);
        if (renumbered.isEmpty())
            throw PostingRefused(refusal);
        // A receipt's or payment's row follows its document by key (its window's followCarried):
        // shown so, the save stops there, and says this only where the window could not follow.
        if (!kind.returnsFrom)
            throw CarriedMeanwhile(renumbered);
        throw PostingRefused(renumbered);
    }
}

// Whether another window or copy changed the document's references and marks since its window
// showed them, read before the save writes its header. Such a save is refused (after the
// refusals that say more of what happened meanwhile), so that the window shows it first: its
// boxes then hold the book's values (or what the user typed) and the save writes what they show.
bool marksCarriedSince(db::Connection& conn, const DocumentKind& kind, qint64 editTranNo, const DocumentHeader* shown)
{
    if (editTranNo == 0 || !shown)
        return false;
    // Empty when the document is gone: writeHeader says so.
    const QHash<QString, QString> stored = storedMarks(conn, editTranNo, kind.tranType);
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        if (const QString* was = headerColumn(*shown, it.key()); was && *was != it.value())
            return true;
    return false;
}

// An edit's serial, year, date and cancel flag as stored before it.
struct StoredBefore {
    qint64 docNo = 0;
    int fyid = 0;
    QString tranDate;
    bool cancelled = false;
    qint64 party = 0;
};
std::optional<StoredBefore> storedBefore(db::Connection& conn, qint64 editTranNo)
{
    if (editTranNo == 0)
        return std::nullopt;
    const db::ResultSet rs = conn.select(
        QStringLiteral("SELECT DocNo, fyid, TranDate, Cancel, partycode2 FROM Transactions WHERE TranNo = ?"),
        {editTranNo});
    if (rs.rows.empty())
        return std::nullopt;
    const auto& r = rs.rows.front();
    return StoredBefore{db::value::toInteger(r.at(0)), int(db::value::toInteger(r.at(1))), db::value::toText(r.at(2)),
                        db::value::toInteger(r.at(3)) != 0, db::value::toInteger(r.at(4))};
}

QVariant optionalMoney(const std::optional<Money>& m)
{
    return m ? money(*m) : QVariant();
}

} // namespace

namespace {

template <typename Header>
auto columnOf(Header& h, const QString& column) -> decltype(&h.d1)
{
    if (column == u"D1")
        return &h.d1;
    if (column == u"D1Date")
        return &h.d1Date;
    if (column == u"D2")
        return &h.d2;
    if (column == u"D2Date")
        return &h.d2Date;
    bool number = false;
    const int n = column.startsWith(u"text") ? column.mid(4).toInt(&number) : 0;
    return number && n >= 1 && n <= int(h.texts.size()) ? &h.texts[std::size_t(n - 1)] : nullptr;
}

} // namespace

QString* headerColumn(DocumentHeader& header, const QString& column)
{
    return columnOf(header, column);
}

const QString* headerColumn(const DocumentHeader& header, const QString& column)
{
    return columnOf(header, column);
}

QString renumberedNaming(db::Connection& conn, const DocumentKind& kind, const SettledIdentity& named, qint64 key)
{
    // What the window found open and named by its key, renumbered since, is said so.
    const std::optional<SettledIdentity> now = renumberedTo(conn, named, key);
    if (!now)
        return {};
    return renumberedRefusal(kind, carriedCaption(kind, named, *now), carriedCaption(kind, *now, named), *now,
                             named.docNo != now->docNo || !sameVendorInvoice(named.vendorInvNo, now->vendorInvNo));
}

LedgerTotals ledgerTotals(const std::vector<LedgerLine>& lines)
{
    LedgerTotals t;
    for (const LedgerLine& l : lines)
        (l.debit ? t.debit : t.credit) += l.amount;
    return t;
}

qint64 writeDocument(db::Connection& conn, const DocumentKind& kind, const PostedDocument& doc, qint64 editTranNo,
                     const QString& duplicateSerialMessage, const DocumentHeader* shown)
{
    const LedgerTotals totals = ledgerTotals(doc.ledger);
    if (totals.debit != totals.credit)
        throw PostingRefused(QStringLiteral("The ledger entries of this transaction do not balance."));

    if (!conn.inTransaction())
        throw db::Error(QStringLiteral("A document is written only inside a transaction."));
    // Written meanwhile by another window or copy: read before this write changes the version, and
    // refused after the refusals that say more of what happened meanwhile.
    bool edited = false;
    try {
        refuseEditedMeanwhile(conn, editTranNo);
    } catch (const EditedMeanwhile&) {
        edited = true;
    }
    refuseTakenSerial(conn, kind.tranType, doc.header, editTranNo, duplicateSerialMessage);
    refuseUnsettlingSave(conn, kind, doc, editTranNo);
    refuseStaleReturn(conn, kind, doc, editTranNo, shown);
    refuseCarriedRows(conn, kind, doc, editTranNo);
    refuseStrayNaming(conn, kind, doc, editTranNo);
    const bool carried = marksCarriedSince(conn, kind, editTranNo, shown);
    const DocumentHeader header = withReturnedVendorNumber(conn, kind, doc, editTranNo, doc.header);
    const auto before = storedBefore(conn, editTranNo);
    const QString typedBefore = typedReading(conn, editTranNo);
    // Raised once for the whole write, not once a line: an edit's before its header is written,
    // a new one's as soon as it is there.
    std::optional<RaisedVersion> raised;
    if (editTranNo != 0)
        raised.emplace(conn, editTranNo);
    // An order's re-key, re-date or cancel touches every document that names it: what the book
    // keeps of them is settled once for all.
    std::optional<GatheredNaming> gathered;
    if (before && std::any_of(typedReferences().begin(), typedReferences().end(),
                              [&kind](const TypedReference* ref) { return ref->namedKind == kind.tranType; }))
        gathered.emplace(conn);
    // What names it by its own reference names it as saved: read before its header changes what
    // the rule names.
    if (before && before->fyid == header.fyid)
        carryOwnReference(conn, editTranNo, kind.tranType, {header.docNo, header.d1, header.tranDate});
    const qint64 tranNo = writeHeader(conn, header, editTranNo);
    if (!raised)
        raised.emplace(conn, tranNo);
    // What its typed order reference names is kept by key: decided again where the user changed
    // what decides it.
    nameTypedReference(conn, tranNo, editTranNo == 0 || typedReading(conn, tranNo) != typedBefore);
    writeLines(conn, kind, doc, tranNo, editTranNo == 0);
    writeLedger(conn, doc.ledger, tranNo, editTranNo == 0);
    writeAging(conn, kind, doc, tranNo);
    if (before) {
        // The fields of other documents that name it (what it was converted to or made from)
        // print its serial and date as they stand.
        const QDate dated = QDate::fromString(before->tranDate.left(10), Qt::ISODate);
        if (before->fyid == header.fyid && (before->docNo != header.docNo || dated != header.tranDate))
            carryConversionMarks(conn, {tranNo, kind.tranType, header.fyid, before->party, before->docNo, header.docNo,
                                        dated, header.tranDate});
        // Cancelled or brought back, its sources' marks name what is live.
        refreshSourceMarks(conn, tranNo);
        // Brought out of cancellation: judged again here, where another copy's conversion meanwhile
        // is seen.
        if (before->cancelled && !header.cancel)
            refuseUnaskedRestore(conn, tranNo, doc.restoringBeside);
        // Cancelled: judged again here too, where a conversion by another copy meanwhile is seen.
        if (!before->cancelled && header.cancel)
            refuseUnaskedRemoval(conn, tranNo, doc.removingBeside, false);
    }
    if (gathered)
        gathered->settle();
    if (edited)
        throw EditedMeanwhile(QStringLiteral("This %1 was changed or deleted elsewhere while it was shown here. Show it "
                                             "again to see it as it stands.")
                                  .arg(kind.documentName));
    if (carried)
        throw CarriedMeanwhile(QStringLiteral("This %1 was changed elsewhere while it was shown here. Show it again "
                                              "to see it as it stands, then save.")
                                   .arg(kind.documentName));
    keepWrittenVersion(conn, tranNo, editTranNo);
    raised->release();
    return tranNo;
}

qint64 postDocument(db::Connection& conn, const DocumentKind& kind, const PostedDocument& doc, qint64 editTranNo,
                    const QString& duplicateSerialMessage, const DocumentHeader* shown)
{
    db::Transaction work(conn);
    const qint64 tranNo = writeDocument(conn, kind, doc, editTranNo, duplicateSerialMessage, shown);
    work.commit();
    return tranNo;
}

qint64 postLedgerVoucher(db::Connection& conn, const LedgerVoucher& voucher, qint64 editTranNo,
                         const QString& duplicateSerialMessage)
{
    Money debits, credits;
    for (const auto* lines : {&voucher.lines, &voucher.mirror})
        for (const VoucherLine& l : *lines) {
            debits += l.debit.value_or(Money());
            credits += l.credit.value_or(Money());
        }
    if (debits != credits)
        throw PostingRefused(QStringLiteral("The ledger entries of this transaction do not balance."));

    using Side = LedgerVoucher::MirrorSide;
    // The entered lines of a voucher with mirror lines are those whose mirror side is empty.
    const QString enteredSide = voucher.mirrorSide == Side::Debit    ? QStringLiteral(" AND Debit IS NULL")
                                : voucher.mirrorSide == Side::Credit ? QStringLiteral(" AND Credit IS NULL")
                                                                     : QString();
    const QString mirrorSide = voucher.mirrorSide == Side::Debit    ? QStringLiteral(" AND Debit IS NOT NULL")
                               : voucher.mirrorSide == Side::Credit ? QStringLiteral(" AND Credit IS NOT NULL")
                                                                    : QString();
    db::Transaction work(conn);
    refuseEditedMeanwhile(conn, editTranNo);
    refuseTakenSerial(conn, voucher.header.tranType, voucher.header, editTranNo, duplicateSerialMessage);
    std::optional<RaisedVersion> raised;
    if (editTranNo != 0)
        raised.emplace(conn, editTranNo);
    const qint64 tranNo = writeHeader(conn, voucher.header, editTranNo);
    if (!raised)
        raised.emplace(conn, tranNo);
    QSet<qint64> existing;
    if (editTranNo != 0) {
        for (const auto& row :
             conn.select(QStringLiteral("SELECT Serial FROM SubTransactions WHERE TranNo = ?") + enteredSide, {tranNo})
                 .rows)
            existing.insert(row.at(0).toLongLong());
        if (voucher.mirrorSide != Side::None)
            conn.execute(QStringLiteral("DELETE FROM SubTransactions WHERE TranNo = ?") + mirrorSide, {tranNo});
    }
    QSet<qint64> kept;
    const auto insert = [&](const VoucherLine& l) {
        conn.execute(QStringLiteral("INSERT INTO SubTransactions (TranNo, AccCode, AccName, \"Desc\", Debit, Credit) "
                                    "VALUES (?, ?, ?, ?, ?, ?)"),
                     {tranNo, l.accCode, l.accName, l.desc, optionalMoney(l.debit), optionalMoney(l.credit)});
    };
    for (const VoucherLine& l : voucher.lines) {
        if (l.serial != 0 && existing.contains(l.serial) && !kept.contains(l.serial)) {
            kept.insert(l.serial);
            conn.execute(QStringLiteral("UPDATE SubTransactions SET AccCode = ?, AccName = ?, \"Desc\" = ?, Debit = ?, "
                                        "Credit = ? WHERE Serial = ?"),
                         {l.accCode, l.accName, l.desc, optionalMoney(l.debit), optionalMoney(l.credit), l.serial});
        } else {
            insert(l);
        }
    }
    for (qint64 serial : existing)
        if (!kept.contains(serial))
            conn.execute(QStringLiteral("DELETE FROM SubTransactions WHERE Serial = ?"), {serial});
    for (const VoucherLine& l : voucher.mirror)
        insert(l);
    keepWrittenVersion(conn, tranNo, editTranNo);
    raised->release();
    work.commit();
    return tranNo;
}

QString deleteRefusal(db::Connection& conn, qint64 tranNo)
{
    const db::ResultSet head =
        conn.select(QStringLiteral("SELECT TranType FROM Transactions WHERE TranNo = ?"), {tranNo});
    if (head.rows.empty())
        return {};
    const int tranType = head.rows.front().at(0).toInt();
    for (AgingLedger ledger : {AgingLedger::Receivables, AgingLedger::Payables})
        for (const SettledIdentity& settled : settledIdentities(conn, ledger, tranNo))
            if (QString refusal = refusalWhileSettled(conn, documentCaption(tranType, settled.docNo), settled,
                                                      SettledChange::Delete);
                !refusal.isEmpty())
                return refusal;
    return {};
}

void deleteDocument(db::Connection& conn, qint64 tranNo, const std::vector<qint64>& asked)
{
    db::Transaction work(conn);
    if (const QString refusal = deleteRefusal(conn, tranNo); !refusal.isEmpty())
        throw PostingRefused(refusal);
    refuseUnaskedRemoval(conn, tranNo, asked, true);
    refuseEditedMeanwhile(conn, tranNo);
    // Its sources' marks no longer name it; its links go with it, and what other documents' users
    // typed or printed stays as it is.
    GatheredNaming gathered(conn);
    forgetDeletedConversion(conn, tranNo);
    // Its lines go with it: none raises the version of what is no longer there.
    RaisedVersion raised(conn, tranNo);
    conn.execute(QStringLiteral("DELETE FROM Transactions WHERE TranNo = ?"), {tranNo});
    raised.release();
    gathered.settle();
    work.commit();
}

} // namespace vouchers

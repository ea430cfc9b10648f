#include "vouchers/common/Settlements.h"

#include "db/DocumentKinds.h"
#include "platform/db/Connection.h"
#include "platform/db/Value.h"
#include "platform/text/Format.h"
#include "vouchers/common/AgingBalance.h"
#include "vouchers/common/InvoiceRules.h"

#include <QStringList>

#include <map>

namespace vouchers {

namespace {

QString agingTable(AgingLedger ledger)
{
    return ledger == AgingLedger::Payables ? QStringLiteral("AgingCr") : QStringLiteral("AgingDr");
}

QVariant dateOrNull(const QDate& d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

} // namespace

std::vector<SettledIdentity> settledIdentities(db::Connection& conn, AgingLedger ledger, qint64 tranNo)
{
    const std::vector<int> own = originatingKinds(ledger);
    if (own.empty())
        return {};
    const bool payables = ledger == AgingLedger::Payables;
    const db::ResultSet rs =
        conn.select(QStringLiteral("SELECT DocNo, TranDate, PartyCode, FYID, ") +
                        (payables ? QStringLiteral("VendorInvNo") : QStringLiteral("NULL")) + QStringLiteral(" FROM ") +
                        agingTable(ledger) +
                        QStringLiteral(" WHERE TranNo = ? AND TranType IN (?, ?, ?) ORDER BY Serial"),
                    {tranNo, own.at(0), own.at(1), own.at(2)});
    std::vector<SettledIdentity> out;
    for (const auto& r : rs.rows)
        out.push_back(settledIdentity(ledger, tranNo, db::value::toInteger(r.at(0)), db::value::toDate(r.at(1)),
                                      db::value::toInteger(r.at(2)), int(db::value::toInteger(r.at(3))),
                                      db::value::isNull(r.at(4)) ? QVariant() : QVariant(db::value::toText(r.at(4)))));
    return out;
}

std::map<qint64, StandingDocument> standingIdentities(db::Connection& conn, AgingLedger ledger,
                                                      const std::vector<qint64>& tranNos)
{
    std::map<qint64, StandingDocument> out;
    const std::vector<int> own = originatingKinds(ledger);
    if (own.empty() || tranNos.empty())
        return out;
    QStringList keys;
    for (const qint64 tranNo : tranNos)
        keys << QString::number(tranNo);
    const bool payables = ledger == AgingLedger::Payables;
    const db::ResultSet rs = conn.select(
        QStringLiteral("SELECT a.TranNo, a.DocNo, a.TranDate, a.PartyCode, a.FYID, t.TranType, ") +
            (payables ? QStringLiteral("a.VendorInvNo") : QStringLiteral("NULL")) + QStringLiteral(" FROM ") +
            agingTable(ledger) +
            QStringLiteral(" a JOIN Transactions t ON t.TranNo = a.TranNo AND t.Cancel = 0"
                           " WHERE a.TranNo IN (SELECT value FROM json_each(?)) AND a.TranType IN (?, ?, ?)"
                           " AND t.TranType <> ? ORDER BY a.TranNo, a.Serial"),
        {u'[' + keys.join(u',') + u']', own.at(0), own.at(1), own.at(2), own.front()});
    for (const auto& r : rs.rows) {
        const qint64 tranNo = db::value::toInteger(r.at(0));
        StandingDocument& doc = out[tranNo];
        doc.tranType = int(db::value::toInteger(r.at(5)));
        doc.rows.push_back(settledIdentity(ledger, tranNo, db::value::toInteger(r.at(1)), db::value::toDate(r.at(2)),
                                           db::value::toInteger(r.at(3)), int(db::value::toInteger(r.at(4))),
                                           db::value::isNull(r.at(6)) ? QVariant()
                                                                      : QVariant(db::value::toText(r.at(6)))));
    }
    return out;
}

SettledIdentity settledIdentity(AgingLedger ledger, qint64 tranNo, qint64 docNo, const QDate& tranDate,
                                qint64 partyCode, int fyid, const QVariant& vendorInvNo)
{
    SettledIdentity s;
    s.ledger = ledger;
    s.tranNo = tranNo;
    s.docNo = docNo;
    s.tranDate = tranDate;
    s.partyCode = partyCode;
    s.fyid = fyid;
    if (ledger == AgingLedger::Payables && !vendorInvNo.isNull())
        s.vendorInvNo = vendorInvNo.toString();
    return s;
}

bool sameDocument(const SettledIdentity& a, const SettledIdentity& b)
{
    return a.docNo == b.docNo && a.tranDate == b.tranDate && a.partyCode == b.partyCode && a.fyid == b.fyid;
}

bool sameVendorInvoice(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return db::value::sameText(a.toString(), b.toString());
}

bool sameIdentity(const SettledIdentity& a, const SettledIdentity& b)
{
    return sameDocument(a, b) && (a.ledger != AgingLedger::Payables || sameVendorInvoice(a.vendorInvNo, b.vendorInvNo));
}

bool settledStands(db::Connection& conn, const SettledIdentity& settled)
{
    const std::vector<int> own = originatingKinds(settled.ledger);
    if (own.empty())
        return false;
    return !conn.select(QStringLiteral("SELECT 1 FROM ") + agingTable(settled.ledger) +
                            QStringLiteral(" a INNER JOIN Transactions t ON t.TranNo = a.TranNo "
                                           "WHERE a.PartyCode = ? AND a.DocNo = ? AND a.TranDate IS ? AND a.FYID = ? "
                                           "AND a.TranType IN (?, ?, ?) AND t.Cancel = 0 LIMIT 1"),
                        {settled.partyCode, settled.docNo, dateOrNull(settled.tranDate), settled.fyid, own.at(0),
                         own.at(1), own.at(2)})
                .rows.empty();
}

QString rowsNaming(const SettledIdentity& settled, bool originating, bool liveOnly, db::Params& params)
{
    const bool payables = settled.ledger == AgingLedger::Payables;
    const std::vector<int> own = originatingKinds(settled.ledger);
    params = {settled.partyCode, settled.docNo, dateOrNull(settled.tranDate), settled.fyid};
    if (payables)
        params << settled.vendorInvNo;
    params << own.at(0) << own.at(1) << own.at(2) << settled.tranNo;
    return QStringLiteral(" FROM ") + agingTable(settled.ledger) +
           QStringLiteral(" a INNER JOIN Transactions t ON t.TranNo = a.TranNo "
                          "WHERE a.PartyCode = ? AND a.DocNo = ? AND a.TranDate IS ? AND a.FYID = ?") +
           (payables ? QStringLiteral(" AND a.VendorInvNo IS ?") : QString()) +
           (originating ? QStringLiteral(" AND a.TranType IN (?, ?, ?)") : QStringLiteral(" AND a.TranType NOT IN (?, ?, ?)")) +
           QStringLiteral(" AND a.TranNo <> ?") + (liveOnly ? QStringLiteral(" AND t.Cancel = 0") : QString());
}

qint64 settledKey(db::Connection& conn, const SettledIdentity& named)
{
    const std::vector<int> own = originatingKinds(named.ledger);
    if (own.empty())
        return 0;
    db::Params params;
    const QString from = rowsNaming(named, true, true, params);
    const db::ResultSet rs = conn.select(QStringLiteral("SELECT DISTINCT a.TranNo, a.TranType") + from +
                                             QStringLiteral(" LIMIT 2"),
                                         params);
    if (rs.rows.size() != 1 || db::value::toInteger(rs.rows.front().at(1)) == own.at(0))
        return 0;
    return db::value::toInteger(rs.rows.front().at(0));
}

std::vector<Settlement> settlementsOf(db::Connection& conn, const SettledIdentity& settled)
{
    if (originatingKinds(settled.ledger).empty())
        return {};
    db::Params params;
    const QString from = rowsNaming(settled, false, true, params);
    const db::ResultSet rs = conn.select(
        QStringLiteral("SELECT a.TranNo, t.TranType, t.DocNo, t.TranDate") + from
            + QStringLiteral(" GROUP BY a.TranNo ORDER BY a.TranNo"),
        params);
    std::vector<Settlement> out;
    out.reserve(rs.rows.size());
    for (const auto& r : rs.rows)
        out.push_back({db::value::toInteger(r.at(0)), int(db::value::toInteger(r.at(1))),
                       db::value::toInteger(r.at(2)), db::value::toDate(r.at(3))});
    return out;
}

QString documentCaption(int tranType, qint64 docNo)
{
    const appdb::KindInfo* kind = appdb::documentKind(tranType);
    const QString name = kind ? QString::fromLatin1(kind->name) : QStringLiteral("Document");
    return name + QStringLiteral(" No. ") + QString::number(docNo);
}

QString settledRefusal(const QString& settled, AgingLedger ledger, SettledChange change,
                       const std::vector<Settlement>& settlements)
{
    QString verb;
    switch (change) {
    case SettledChange::Delete: verb = QStringLiteral("deleted"); break;
    case SettledChange::Cancel: verb = QStringLiteral("cancelled"); break;
    case SettledChange::OtherParty: verb = QStringLiteral("given to another party"); break;
    case SettledChange::OtherYear: verb = QStringLiteral("moved to another year"); break;
    case SettledChange::Renumber: verb = QStringLiteral("given a number and date already in use"); break;
    }
    QStringList names;
    for (const Settlement& s : settlements)
        names << documentCaption(s.tranType, s.docNo);
    QString list = names.value(0);
    if (names.size() > 1)
        list = names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + names.last();
    const bool one = names.size() == 1;
    const QString noun = ledger == AgingLedger::Payables ? QStringLiteral("bill") : QStringLiteral("invoice");
    return settled + QStringLiteral(" cannot be ") + verb + QStringLiteral(": ") + list +
           (one ? QStringLiteral(" settles it. Delete it or take this ") : QStringLiteral(" settle it. Delete those or take this ")) +
           noun + (one ? QStringLiteral(" out of it first.") : QStringLiteral(" out of them first."));
}

QString refusalWhileSettled(db::Connection& conn, const QString& caption, const SettledIdentity& settled,
                            SettledChange change)
{
    const std::vector<Settlement> by = settlementsOf(conn, settled);
    return by.empty() ? QString() : settledRefusal(caption, settled.ledger, change, by);
}

QString goneSettledRefusal(const QString& settled, const QString& settler, const QString& wayOut,
                           bool outOfCancellation)
{
    return settled + QStringLiteral(" that this ") + settler +
           QStringLiteral(" settles has been deleted, cancelled or given to another party. ") + wayOut +
           (outOfCancellation ? QStringLiteral(" or leave the ") + settler + QStringLiteral(" cancelled.")
                              : QStringLiteral("."));
}

std::optional<SettledIdentity> renumberedTo(db::Connection& conn, const SettledIdentity& named, qint64 key)
{
    const std::vector<int> own = originatingKinds(named.ledger);
    if (key == 0 || own.empty())
        return std::nullopt;
    const bool payables = named.ledger == AgingLedger::Payables;
    const db::ResultSet rs = conn.select(
        QStringLiteral("SELECT a.DocNo, a.TranDate, ") + (payables ? QStringLiteral("IFNULL(a.VendorInvNo, '')") : QStringLiteral("NULL")) +
            QStringLiteral(" FROM ") + agingTable(named.ledger) +
            QStringLiteral(" a INNER JOIN Transactions t ON t.TranNo = a.TranNo WHERE a.TranNo = ? AND a.TranType IN "
                           "(?, ?) AND t.Cancel = 0 AND a.PartyCode = ? AND a.FYID = ?"),
        {key, own.at(1), own.at(2), named.partyCode, named.fyid});
    if (rs.rows.size() != 1)
        return std::nullopt;
    const auto& r = rs.rows.front();
    const SettledIdentity now =
        settledIdentity(named.ledger, key, db::value::toInteger(r.at(0)), db::value::toDate(r.at(1)), named.partyCode,
                        named.fyid, db::value::isNull(r.at(2)) ? QVariant() : QVariant(db::value::toText(r.at(2))));
    if (sameIdentity(now, named))
        return std::nullopt;
    return now;
}

QString renumberedRefusal(const DocumentKind& settler, const QString& was, const QString& now,
                          const SettledIdentity& current, bool renumbered)
{
    const bool payables = current.ledger == AgingLedger::Payables;
    const QString noun = settler.returnsFrom ? QStringLiteral("return")
                         : payables          ? QStringLiteral("payment")
                                             : QStringLiteral("receipt");
    // The number as the window's box or grid cell looks it up: a return's by the serial, a
    // payment's row by the vendor invoice number where the bill carries one.
    const QString vendorNo = current.vendorInvNo.toString();
    const QString number = !settler.returnsFrom && payables && !vendorNo.isEmpty() ? vendorNo : QString::number(current.docNo);
    // As the windows caption the box and the grid's column.
    const QString way = settler.returnsFrom
                            ? QStringLiteral("type %1 over the %2 and leave the box")
                                  .arg(number, payables ? QStringLiteral("Purchase No.") : QStringLiteral("Sale Invoice No."))
                            : QStringLiteral("type %1 over its Invoice No. in the grid, or press F4 on its row and pick "
                                             "it; the amounts typed in its row stay")
                                  .arg(number);
    return was + QStringLiteral(" that this ") + noun + QStringLiteral(" settles has been ") +
           (renumbered ? QStringLiteral("renumbered") : QStringLiteral("given another date")) +
           QStringLiteral(": it is now ") + now + QStringLiteral(". Choose it again in this ") + noun +
           QStringLiteral(": ") + way + QStringLiteral(".");
}

StandingsStatement standingsQuery(AgingLedger ledger, const std::vector<SettledIdentity>& named, bool byVendorInvNo)
{
    const std::vector<int> own = originatingKinds(ledger);
    if (own.empty() || named.empty())
        return {};
    const bool payables = ledger == AgingLedger::Payables;
    const QString table = agingTable(ledger);
    // own: 11 (the year's opening entry, whose rows carry any serial), then the invoicing kinds,
    // whose rows carry their header's serial.
    db::Params params{own.at(0), own.at(1), own.at(2)};
    QStringList values;
    for (std::size_t i = 0; i < named.size(); ++i) {
        const SettledIdentity& n = named[i];
        const int at = int(params.size()) + 1; // numbered: the kinds' ?1 to ?3 come later in the text
        values << QStringLiteral("(?%1, ?%2, ?%3, ?%4, ?%5, ?%6)")
                      .arg(at)
                      .arg(at + 1)
                      .arg(at + 2)
                      .arg(at + 3)
                      .arg(at + 4)
                      .arg(at + 5);
        params << qint64(i) << n.docNo << dateOrNull(n.tranDate) << n.partyCode << n.fyid << n.vendorInvNo;
    }
    // (+a.FYID: the year's index would read every row of the year.)
    // The invoicing rows of the named serial in its year, of documents live (cancel "= 0") or
    // cancelled ("<> 0").
    const auto rowsOf = [](const char* cancel) {
        return QStringLiteral(" a INNER JOIN Transactions t ON t.TranNo = a.TranNo WHERE a.DocNo = n.DocNo "
                              "AND +a.FYID = n.FYID AND a.TranType IN (?1, ?2, ?3) AND t.Cancel ") +
               QLatin1String(cancel);
    };
    const QString live = rowsOf("= 0");
    const QString ownLive = live + QStringLiteral(" AND a.PartyCode = n.PartyCode");
    const QString ownCancelled = rowsOf("<> 0") + QStringLiteral(" AND a.PartyCode = n.PartyCode");
    const QString sameDate = QStringLiteral(" AND a.TranDate IS n.TranDate");
    // Of several of the party's own, the one its return's look-up fills (returnedDocument): the
    // year's own before the opening ones carried into it, the first written.
    const QString firstOwn = QStringLiteral(" ORDER BY a.TranType = ?1, a.TranNo, a.Serial LIMIT 1");
    // A bill whose row holds no vendor invoice number (converted by an older book, not saved
    // since) is named by serial and date: its settlement rows take its empty number.
    const QString sameNumber = payables && byVendorInvNo
                                   ? QStringLiteral(" AND (a.VendorInvNo IS n.InvNo OR IFNULL(a.VendorInvNo, '') = '')")
                                   : QString();
    // Another party's rows are reached by the aging tables' index by serial and date; the
    // party's own by the index by party, serial and date (an earlier year's too); the documents
    // of the year, live or cancelled, by the documents' index by year, kind and serial.
    // What does not depend on the vendor invoice number is asked once for each serial, date,
    // party and year named (a payment of many bills all No. 1 names one), not once a bill.
    const QString perKey =
        (payables ? QStringLiteral("(SELECT group_concat(IFNULL(a.VendorInvNo, ''), char(10)) FROM ") + table +
                        ownLive + sameDate + QStringLiteral(")")
                  : QStringLiteral("NULL")) +
        QStringLiteral(" AS OwnNumbers, (SELECT a.TranDate FROM ") + table + ownLive + firstOwn +
        QStringLiteral(") AS OwnDate, EXISTS (SELECT 1 FROM Transactions c WHERE c.fyid = "
                       "n.FYID AND c.TranType IN (?2, ?3) AND c.DocNo = n.DocNo AND c.Cancel <> 0 AND +c.partycode2 = "
                       "n.PartyCode) OR EXISTS (SELECT 1 FROM ") +
        table + ownCancelled +
        QStringLiteral(") AS OwnCancelled, EXISTS (SELECT 1 FROM FinancialYear y WHERE y.FinancialYearStart < n.Start) "
                       "AS KeepsEarlier, EXISTS (SELECT 1 FROM ") +
        table + live + sameDate +
        QStringLiteral(" AND a.PartyCode <> n.PartyCode) AS OtherParty, EXISTS (SELECT 1 FROM Transactions c WHERE "
                       "c.fyid = n.FYID AND c.TranType IN (?2, ?3) AND c.DocNo = n.DocNo) OR EXISTS (SELECT 1 FROM ") +
        table + QStringLiteral(" a WHERE a.DocNo = n.DocNo AND +a.FYID = n.FYID AND a.TranType = ?1) AS HeldInYear, ") +
        (payables ? QStringLiteral("(SELECT IFNULL(a.VendorInvNo, '') FROM ") + table + ownLive + firstOwn + u')'
                  : QStringLiteral("NULL")) +
        QStringLiteral(" AS OwnNumber");
    const QString sql =
        QStringLiteral("WITH v(i, DocNo, TranDate, PartyCode, FYID, InvNo) AS (VALUES ") + values.join(QStringLiteral(", ")) +
        QStringLiteral("), n AS (SELECT v.*, (SELECT FinancialYearStart FROM FinancialYear WHERE FYID = v.FYID) AS Start "
                       "FROM v), k AS MATERIALIZED (SELECT n.DocNo, n.TranDate, n.PartyCode, n.FYID, ") +
        perKey + QStringLiteral(" FROM (SELECT DISTINCT DocNo, TranDate, PartyCode, FYID, Start FROM n) AS n) "
                       "SELECT n.i, EXISTS (SELECT 1 FROM ") +
        table + ownLive + sameDate + sameNumber +
        QStringLiteral("), k.OwnNumbers, k.OwnDate, k.OwnCancelled, n.TranDate < n.Start, CASE WHEN n.TranDate < n.Start "
                       "THEN EXISTS (SELECT 1 FROM ") +
        table +
        QStringLiteral(" a INNER JOIN Transactions t ON t.TranNo = a.TranNo INNER JOIN FinancialYear y ON y.FYID = a.FYID "
                       "WHERE a.PartyCode = n.PartyCode AND a.DocNo = n.DocNo AND a.TranDate IS n.TranDate AND "
                       "a.TranType IN (?1, ?2, ?3) AND t.Cancel = 0 AND y.FinancialYearStart < n.Start") +
        sameNumber +
        QStringLiteral(") END, k.KeepsEarlier, k.OtherParty, k.HeldInYear, k.OwnNumber FROM n JOIN k ON k.DocNo IS n.DocNo "
                       "AND k.TranDate IS n.TranDate AND k.PartyCode IS n.PartyCode AND k.FYID IS n.FYID ORDER BY n.i");
    return {sql, params};
}

std::vector<NamedStanding> standingsOf(db::Connection& conn, AgingLedger ledger,
                                       const std::vector<SettledIdentity>& named, bool byVendorInvNo)
{
    const StandingsStatement statement = standingsQuery(ledger, named, byVendorInvNo);
    if (statement.sql.isEmpty())
        return std::vector<NamedStanding>(named.size());
    const db::ResultSet rs = conn.select(statement.sql, statement.params);
    std::vector<NamedStanding> out(named.size());
    for (const auto& r : rs.rows) {
        NamedStanding& s = out.at(std::size_t(db::value::toInteger(r.at(0))));
        const bool asNamed = db::value::toInteger(r.at(1)) != 0;
        const bool ownSameDate = !db::value::isNull(r.at(2));
        const QDate ownDate = db::value::isNull(r.at(3)) ? QDate() : db::value::toDate(r.at(3));
        const bool ownCancelled = db::value::toInteger(r.at(4)) != 0;
        const bool beforeYear = db::value::toInteger(r.at(5)) != 0;
        const bool earlierYearHolds = db::value::toInteger(r.at(6)) != 0;
        const bool keepsEarlierYear = db::value::toInteger(r.at(7)) != 0;
        const bool otherPartyAsNamed = db::value::toInteger(r.at(8)) != 0;
        const bool heldInYear = db::value::toInteger(r.at(9)) != 0;
        s.ownVendorInvNo = db::value::isNull(r.at(10)) ? QString() : db::value::toText(r.at(10));
        // The questions, in this order; the first that holds answers:
        // 1. The party's own, live, as named (serial, date, and with byVendorInvNo the vendor
        //    invoice number): Own.
        // 2. Does the party hold a document of that serial in the year (its own or carried,
        //    live or cancelled)? Then only its own as it stands will do, whatever another party
        //    holds, but for an earlier year's paid one sharing the serial:
        //    a. the date lies before the year's first day and an earlier year kept in this book
        //       holds the party's own of that serial on that date: Earlier;
        //    b. its own of that serial and date under another vendor invoice number: OwnOtherVendorNo;
        //    c. the date lies before the year's first day and the book keeps no earlier year
        //       (it may be an earlier year's, which only the user knows): PerhapsEarlier;
        //    d. its own, live, on another date: OwnOtherDate; else its own is cancelled: OwnCancelled.
        // 3. The party holds none: another party's, live, as named: OtherParty; a date before the
        //    year's first day: Earlier; the serial held otherwise in the year: Elsewhere; else Nowhere.
        if (asNamed)
            s.standing = Standing::Own;
        else if (ownDate.isValid() || ownCancelled) {
            if (beforeYear && earlierYearHolds) {
                s.standing = Standing::Earlier;
            } else if (ownSameDate) {
                s.standing = Standing::OwnOtherVendorNo;
                s.ownVendorInvNos = db::value::toText(r.at(2)).split(QLatin1Char('\n'));
            } else if (beforeYear && !keepsEarlierYear) {
                s.standing = Standing::PerhapsEarlier;
                s.ownDate = ownDate;
            } else {
                s.standing = ownDate.isValid() ? Standing::OwnOtherDate : Standing::OwnCancelled;
                s.ownDate = ownDate;
            }
        } else if (otherPartyAsNamed) {
            s.standing = Standing::OtherParty;
        } else if (beforeYear) {
            s.standing = Standing::Earlier;
        } else if (heldInYear) {
            s.standing = Standing::Elsewhere;
        }
    }
    return out;
}

Naming namingOf(const DocumentKind& settler, bool outOfCancellation, bool kept, bool found, bool confirmed)
{
    if (outOfCancellation && !settler.returnsFrom)
        return Naming::OutOfCancellation;
    if (found && settler.returnsFrom)
        return Naming::Found;
    if (confirmed && settler.returnsFrom)
        return Naming::Confirmed;
    if (kept && !outOfCancellation)
        return Naming::Kept;
    return Naming::Afresh;
}

QString namedCaption(const DocumentKind& settler, const SettledIdentity& named)
{
    if (settler.returnsFrom)
        return documentCaption(settler.returnsFrom->tranType, named.docNo);
    if (named.ledger == AgingLedger::Payables) {
        const QString invNo = named.vendorInvNo.toString();
        return QStringLiteral("Purchase Invoice No. ") + (invNo.isEmpty() ? QString::number(named.docNo) : invNo);
    }
    return QStringLiteral("Sale Invoice No. ") + QString::number(named.docNo);
}

QString notOwnRefusal(const QString& caption, const QString& partyName)
{
    return caption + QStringLiteral(" does not belong to ") + partyName + QStringLiteral(".");
}

namespace {

QString day(const QDate& d)
{
    return text::formatDate(d, u"dd-MM-yyyy");
}

// What a return's party holds of the serial it names, said in the party's own words: dated
// otherwise ("Sale Invoice No. 4 of Bano Stores is dated 01-07-2026", with `butNot` ", not
// 30-06-2026"), or cancelled. Without its full stop.
QString ownWords(const QString& caption, const SettledIdentity& named, const NamedStanding& standing,
                 const QString& partyName, bool butNot)
{
    const QString own = caption + QStringLiteral(" of ") + partyName;
    if (!standing.ownDate.isValid())
        return own + QStringLiteral(" is cancelled");
    return own + QStringLiteral(" is dated ") + day(standing.ownDate) +
           (butNot && named.tranDate.isValid() ? QStringLiteral(", not ") + day(named.tranDate) : QString());
}

} // namespace

QString namingRefusal(const DocumentKind& settler, const SettledIdentity& named, const NamedStanding& standing,
                      const QString& partyName, Naming how)
{
    if (standing.standing == Standing::Own)
        return {};
    const QString caption = namedCaption(settler, named);
    if (settler.returnsFrom) {
        // Brought out of cancellation, a return is judged as a new one.
        const QString noun =
            named.ledger == AgingLedger::Payables ? QStringLiteral("bill") : QStringLiteral("invoice");
        const QString wayOut = QStringLiteral("Change the ") + noun + QStringLiteral(" it returns against");
        switch (standing.standing) {
        case Standing::OtherParty:
        case Standing::Elsewhere:
            // What the window found the party's a moment ago is gone, whatever another holds.
            if (how == Naming::Found)
                return goneSettledRefusal(caption, QStringLiteral("return"), wayOut, false);
            return notOwnRefusal(caption, partyName);
        case Standing::OwnOtherVendorNo: {
            // The typed number quoted, so that a blank at its end shows.
            const QString typed = QLatin1Char('"') + named.vendorInvNo.toString() + QLatin1Char('"');
            const QString bill = caption + QStringLiteral(" of ") + day(named.tranDate) + QStringLiteral(" of ") + partyName;
            if (standing.ownVendorInvNos.size() == 1)
                return bill + QStringLiteral(" is vendor invoice No. ") + standing.ownVendorInvNos.front() +
                       (named.vendorInvNo.toString().isEmpty() ? QStringLiteral(".")
                                                               : QStringLiteral(", not ") + typed + QStringLiteral("."));
            return partyName + QStringLiteral(" has no ") + caption + QStringLiteral(" of ") + day(named.tranDate) +
                   QStringLiteral(" under vendor invoice No. ") + typed + QStringLiteral(".");
        }
        case Standing::PerhapsEarlier:
            // Its user said so at this save, or at the live save that named it.
            if (how == Naming::Confirmed || how == Naming::Kept)
                return {};
            [[fallthrough]];
        case Standing::OwnOtherDate:
        case Standing::OwnCancelled:
            return ownWords(caption, named, standing, partyName, true) + QStringLiteral(".");
        case Standing::Own:
        case Standing::Earlier:
        case Standing::Nowhere:
            break;
        }
        // An earlier year's, or a serial of no invoice of the year, is saved unless the window
        // found what the return names standing a moment ago: then it was deleted or changed
        // meanwhile.
        if (how != Naming::Found)
            return {};
        return goneSettledRefusal(caption, QStringLiteral("return"), wayOut, false);
    }
    // A receipt's or payment's row brought out of cancellation says what may have happened to
    // its invoice meanwhile; a row kept from a live save is not judged again.
    const bool outOfCancellation = how == Naming::OutOfCancellation;
    if (standing.standing == Standing::OtherParty && !outOfCancellation)
        return notOwnRefusal(caption, partyName);
    if (how == Naming::Kept)
        return {};
    const QString noun = named.ledger == AgingLedger::Payables ? QStringLiteral("payment") : QStringLiteral("receipt");
    return goneSettledRefusal(caption, noun, QStringLiteral("Take it out of this ") + noun, outOfCancellation);
}

QString earlierYearQuestion(const DocumentKind& settler, const SettledIdentity& named, const NamedStanding& standing,
                            const QString& partyName)
{
    if (!settler.returnsFrom || standing.standing != Standing::PerhapsEarlier)
        return {};
    const QString caption = namedCaption(settler, named);
    // A bill is told apart from the party's others of that serial by its vendor invoice number.
    const auto vendorNo = [&named](const QString& invNo) {
        return named.ledger == AgingLedger::Payables && !invNo.isEmpty() ? QStringLiteral(", vendor invoice No. ") + invNo
                                                                          : QString();
    };
    return ownWords(caption, named, standing, partyName, false) +
           (standing.ownDate.isValid() ? vendorNo(standing.ownVendorInvNo) : QString()) +
           QStringLiteral(". Save this return against an earlier year's ") + caption + QStringLiteral(" of ") +
           day(named.tranDate) + vendorNo(named.vendorInvNo.toString()) + QStringLiteral("?");
}

std::vector<qint64> settlementRows(db::Connection& conn, const SettledIdentity& from)
{
    db::Params params;
    const QString sql = QStringLiteral("SELECT a.Serial") + rowsNaming(from, false, false, params);
    std::vector<qint64> out;
    for (const auto& r : conn.select(sql, params).rows)
        out.push_back(db::value::toInteger(r.at(0)));
    return out;
}

void carrySettlementRows(db::Connection& conn, AgingLedger ledger, const std::vector<qint64>& serials,
                         const SettledIdentity& to)
{
    if (serials.empty() || ledger == AgingLedger::None)
        return;
    const bool payables = ledger == AgingLedger::Payables;
    const QString table = agingTable(ledger);
    db::Params rows;
    for (qint64 serial : serials)
        rows << serial;
    const QString inRows =
        QStringLiteral(" IN (") + QStringList(int(serials.size()), QStringLiteral("?")).join(QStringLiteral(", ")) + u')';
    const QVariant date = dateOrNull(to.tranDate);
    // The settling documents, read before their rows move.
    const QString documents = QStringLiteral("(SELECT TranNo FROM ") + table + QStringLiteral(" WHERE Serial") + inRows +
                              u')';
    const appdb::KindSide side = payables ? appdb::KindSide::Purchase : appdb::KindSide::Sale;
    // A return keeps the identity it names in its header, as its window shows and its note
    // prints it (a date as a date picker writes it into a text column).
    const QVariant dateText = to.tranDate.isValid() ? QVariant(to.tranDate.toString(QString::fromLatin1(LinkedDateFormat)))
                                                    : QVariant(QString());
    db::Params header{QString::number(to.docNo), dateText};
    if (payables)
        header << to.vendorInvNo;
    header << appdb::kindOf(side, appdb::KindRole::Return);
    header << rows;
    conn.execute(QStringLiteral("UPDATE Transactions SET ") +
                     (payables ? QStringLiteral("D2 = ?, D2Date = ?, D1 = IFNULL(?, D1)") : QStringLiteral("D1 = ?, D1Date = ?")) +
                     QStringLiteral(" WHERE TranType = ? AND TranNo IN ") + documents,
                 header);

    db::Params moved{to.docNo, date};
    if (payables)
        moved << to.vendorInvNo;
    moved << rows;
    conn.execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET DocNo = ?, TranDate = ?") +
                     (payables ? QStringLiteral(", VendorInvNo = ?") : QString()) + QStringLiteral(" WHERE Serial") + inRows,
                 moved);

    // A receipt or payment lists what it settles ("12, 15, "), each row as its grid shows it: a
    // payment's bill by its vendor invoice number, else by its serial.
    const int settling = appdb::kindOf(side, payables ? appdb::KindRole::Payment : appdb::KindRole::Receipt);
    db::Params listed{settling};
    listed << rows;
    const db::ResultSet rs = conn.select(
        QStringLiteral("SELECT a.TranNo, a.DocNo, ") + (payables ? QStringLiteral("a.VendorInvNo") : QStringLiteral("NULL")) +
            QStringLiteral(", IFNULL(t.text8, '') FROM ") + table +
            QStringLiteral(" a INNER JOIN Transactions t ON t.TranNo = a.TranNo WHERE t.TranType = ? AND a.TranNo IN ") +
            documents + QStringLiteral(" ORDER BY a.TranNo, a.Serial"),
        listed);
    std::map<qint64, std::pair<QString, QString>> lists; // the list as it was, and as it is now
    for (const auto& r : rs.rows) {
        const QString invNo = db::value::toText(r.at(2));
        auto& [was, now] = lists[db::value::toInteger(r.at(0))];
        was = db::value::toText(r.at(3));
        now += (invNo.isEmpty() ? QString::number(db::value::toInteger(r.at(1))) : invNo) + QStringLiteral(", ");
    }
    // Its ledger lines name the list too ("Cash Rcvd - Invoices 3, 21, ..."): the list after
    // "Invoices " is rewritten there as well.
    const QString invoices = QStringLiteral("Invoices ");
    for (const auto& [tranNo, list] : lists) {
        conn.execute(QStringLiteral("UPDATE Transactions SET text8 = ? WHERE TranNo = ?"), {list.second, tranNo});
        if (!list.first.isEmpty() && list.first != list.second)
            conn.execute(QStringLiteral("UPDATE SubTransactions SET \"Desc\" = substr(\"Desc\", 1, instr(\"Desc\", ?1) - 1) "
                                        "|| ?2 || substr(\"Desc\", instr(\"Desc\", ?1) + length(?1)) "
                                        "WHERE TranNo = ?3 AND instr(\"Desc\", ?1) > 0"),
                         {invoices + list.first, invoices + list.second, tranNo});
    }
}

} // namespace vouchers

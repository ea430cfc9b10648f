// The documents that settle an invoice or bill, read by the identity its row stores, and the
// one refusal that names them.

#include "fixtures/LargeBookStatistics.h"
#include "fixtures/TestDatabase.h"
#include "platform/db/Connection.h"
#include "vouchers/common/DocumentKind.h"
#include "vouchers/common/Settlements.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using text::Money;
using vouchers::AgingLedger;
using vouchers::Settlement;
using vouchers::SettledChange;
using vouchers::SettledIdentity;

// Tests here share helpers that write real rows through the database fixture and then ask the
// vouchers functions about them. googletest builds a new object for each test, so `db` is
// constructed anew and serials may repeat between tests. The kind numbers recur throughout: 32 is
// a sale invoice, 31 a sales tax invoice, 38 a customer receipt, 35 a sale return, 22 a purchase
// bill, 28 a vendor payment, 25 a purchase return and 11 an opening entry.
class SettlementsTest : public ::testing::Test {
protected:
    // Two customers, used mostly on receivable rows. They differ only in the party code, so a case
    // that swaps one for the other tests the party part of an identity alone.
    static constexpr qint64 C = 12001002, D = 12001003;
    static constexpr qint64 V = 21001002;
    // Settled invoices and bills are mostly dated `aug`, while settle() dates the settling
    // document `sep`. A lookup that took the settling document's date for the date it names would
    // therefore miss its match.
    const QDate aug{2026, 8, 1}, sep{2026, 9, 1};

    // A document of `kind`, serial `ownDocNo`, writing one row that names (docNo, date, party).
    qint64 settle(AgingLedger ledger, int kind, qint64 ownDocNo, qint64 docNo, const QDate& date, qint64 party,
                  const QString& invNo = {}, bool cancelled = false, int fyid = 1)
    {
        // The row carries two pairs: docNo and tranDate name what is settled, docNo2 and tranDate2
        // are the settling document itself. If `kind` is an invoice's and both serials are the
        // same, as in settle(R, 32, 7, 7, ...), the result is an invoice holding its own row
        // instead of a settlement.
        fixtures::Document d;
        d.tranType = kind;
        d.docNo = ownDocNo;
        d.date = sep;
        d.cancelled = cancelled;
        d.fyid = fyid;
        fixtures::AgingRow r;
        // The document has to be added before its row, because the TranNo it returns is what ties
        // the row to it and is also what callers later expect to see named.
        r.tranNo = db.addDocument(d);
        r.docNo = docNo;
        r.tranDate = date;
        r.docNo2 = ownDocNo;
        r.tranDate2 = sep;
        r.partyCode = party;
        r.tranType = kind;
        r.payment = r.totPayment = Money::units(100);
        r.vendorInvNo = invNo;
        r.fyid = fyid;
        // The ledger chooses the table: payables rows go to AgingCr, receivables rows to AgingDr.
        // The kind isn't checked against the ledger, so a caller must pass a pair that belongs
        // together.
        ledger == AgingLedger::Payables ? db.addAgingCr(r) : db.addAgingDr(r);
        return r.tranNo;
    }
    // Reduces the answers to bare standings, in the order returned, so a whole list can be
    // compared at once. It leaves out the last argument of standingsOf, and so asks as a payment
    // does, without comparing vendor invoice numbers.
    std::vector<vouchers::Standing> standings(AgingLedger ledger, const std::vector<SettledIdentity>& ids)
    {
        std::vector<vouchers::Standing> out;
        for (const vouchers::NamedStanding& s : vouchers::standingsOf(db.conn(), ledger, ids))
            out.push_back(s.standing);
        return out;
    }
    // Writes each settlement as kind, serial and TranNo, for example "38 3 #7". The list keeps the
    // order and any repeats of settlementsOf, so comparing it also checks the sequence and that a
    // document with two rows comes up once.
    QStringList named(const SettledIdentity& id)
    {
        QStringList out;
        for (const Settlement& s : vouchers::settlementsOf(db.conn(), id))
            out << QStringLiteral("%1 %2 #%3").arg(s.tranType).arg(s.docNo).arg(s.tranNo);
        return out;
    }

    // Rows written by one test stay for the rest of that test, so its cases need serials, dates or
    // parties that keep them apart.
    fixtures::TestDatabase db;
};

TEST_F(SettlementsTest, ReceivablesAreTheLiveRowsNamingTheWholeIdentityButTheInvoiceItself)
{
    const auto R = AgingLedger::Receivables;
    const qint64 invoice = db.addDocument(32, 5, aug);
    db.addAgingDr(invoice, C, 32, 5, aug, Money::units(1000), Money::units(50)); // paid with it: its own row
    const qint64 receipt = settle(R, 38, 3, 5, aug, C);
    const qint64 ret = settle(R, 35, 2, 5, aug, C);
    settle(R, 38, 4, 5, aug, C, {}, true);         // cancelled
    settle(R, 38, 6, 5, sep, C);                   // another date
    settle(R, 38, 7, 5, aug, D);                   // another customer
    settle(R, 38, 8, 6, aug, C);                   // another serial
    settle(R, 38, 9, 5, aug, C, {}, false, 2);     // another year
    settle(R, 31, 5, 5, aug, C);                   // a twin sales tax invoice is no settlement
    settle(R, 11, 1, 5, aug, C);                   // nor an opening row of the same identity
    const qint64 second = db.addDocument(38, 10, sep); // two rows of one receipt: named once
    for (int i = 0; i < 2; ++i) {
        // No payment amount is set on these rows, yet the receipt is expected in the result: a row
        // counts by the identity it names, not by the money on it.
        fixtures::AgingRow r;
        r.tranNo = second;
        r.docNo = 5;
        r.tranDate = aug;
        r.partyCode = C;
        r.tranType = 38;
        db.addAgingDr(r);
    }
    // Written by hand so that a payables row can carry a customer's code. Serial 5, 1 August,
    // party C and year 1 all agree with the invoice, which leaves the ledger as the one thing that
    // keeps this row out. The document in the parameter list is added before the insert runs,
    // since arguments are evaluated before the call.
    db.conn().execute(QStringLiteral("INSERT INTO AgingCr (TranNo, DocNo, TranDate, PartyCode, TranType, FYID) "
                                     "VALUES (?, 5, '2026-08-01', ?, 28, 1)"),
                      {db.addDocument(28, 11, sep), C}); // the other ledger

    // The identity is read back from the invoice's own row by TranNo, and the checks below confirm
    // each part before it is used to look for settlements.
    const std::vector<SettledIdentity> ids = vouchers::settledIdentities(db.conn(), R, invoice);
    // An ASSERT, since the lines below index the first element and would read past the end of an
    // empty vector.
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(ids[0].docNo, 5);
    EXPECT_EQ(ids[0].tranDate, aug);
    EXPECT_EQ(ids[0].partyCode, C);
    EXPECT_EQ(ids[0].fyid, 1);
    // The expected order is the one in which the documents were added, neither by serial (3, 2,
    // 10) nor by kind (38, 35, 38). The receipt with two rows appears once, at the end.
    EXPECT_EQ(named(ids[0]), QStringList({QStringLiteral("38 3 #%1").arg(receipt), QStringLiteral("35 2 #%1").arg(ret),
                                          QStringLiteral("38 10 #%1").arg(second)}));
    // The same TranNo asked in the other ledger gives an empty list, because the invoice has no
    // row there.
    EXPECT_TRUE(vouchers::settledIdentities(db.conn(), AgingLedger::Payables, invoice).empty());
}

// The vendor invoice number is part of the identity as stored: a converted bill's '' and an
// older book's null are two numbers.
TEST_F(SettlementsTest, PayablesMatchTheVendorInvoiceNumberAsStored)
{
    const auto P = AgingLedger::Payables;
    // A default QVariant binds as SQL NULL, which is how the cases below tell a missing number
    // from an empty string.
    const QVariant null;
    const struct {
        const char* name;
        QVariant bill;       // the bill's own row
        QVariant settlement; // the payment's row
        bool named;
    } cases[] = {
        {"a typed number", QStringLiteral("K-1"), QStringLiteral("K-1"), true},
        {"another number", QStringLiteral("K-1"), QStringLiteral("K-2"), false},
        {"a converted bill's empty number", QString(""), QString(""), true},
        {"an older book's null on both", null, null, true},
        {"null is not the empty number", null, QString(""), false},
    };
    // Each case takes the next serial, so bills run from 21 to 25 and their payments from 61 to
    // 65. All cases share one database, and a repeated serial would let one case's payment show up
    // under another's bill.
    qint64 serial = 20;
    for (const auto& c : cases) {
        ++serial;
        const qint64 bill = db.addDocument(22, serial, aug);
        // The value returned is the Serial of the aging row, not a TranNo; the first update below
        // finds the bill's row by it.
        const qint64 own = db.addAgingCr(bill, V, 22, serial, QString(), aug, Money::units(900));
        const qint64 payment = settle(P, 28, 40 + serial, serial, aug, V);
        // Both numbers are written straight into the column after the rows exist, so that NULL and
        // '' are stored exactly as the case gives them. The bill's row is found by its Serial; the
        // payment's by TranNo, which is enough because settle() writes a single row.
        db.conn().execute(QStringLiteral("UPDATE AgingCr SET VendorInvNo = ? WHERE Serial = ?"), {c.bill, own});
        db.conn().execute(QStringLiteral("UPDATE AgingCr SET VendorInvNo = ? WHERE TranNo = ?"), {c.settlement, payment});
        const auto ids = vouchers::settledIdentities(db.conn(), P, bill);
        ASSERT_EQ(ids.size(), 1u) << c.name;
        // Reading the identity must keep NULL and '' apart too. If the null were turned into an
        // empty string here, the last case would wrongly find its payment.
        EXPECT_EQ(ids[0].vendorInvNo.isNull(), c.bill.isNull()) << c.name;
        EXPECT_EQ(named(ids[0]),
                  c.named ? QStringList({QStringLiteral("28 %1 #%2").arg(40 + serial).arg(payment)}) : QStringList())
            << c.name;
    }
}

TEST_F(SettlementsTest, AnOpeningEntryGivesOneIdentityPerOpeningInvoice)
{
    const auto R = AgingLedger::Receivables;
    // The entry is dated 1 July 2026 but its rows carry dates in June 2025. The receipt below
    // names the row's date, so the identity has to come from the row and not from the document
    // that holds it.
    const qint64 opening = db.addDocument(11, 1, QDate(2026, 7, 1));
    db.addAgingDr(opening, C, 11, 101, QDate(2025, 6, 1), Money::units(300));
    db.addAgingDr(opening, D, 11, 102, QDate(2025, 6, 2), Money::units(400));
    const qint64 receipt = settle(R, 38, 3, 102, QDate(2025, 6, 2), D);
    // One TranNo yields two identities, in the order the rows were added: customer C's 101 first,
    // then customer D's 102. The receipt names 102, so the first has no settlement and the second
    // has one.
    const auto ids = vouchers::settledIdentities(db.conn(), R, opening);
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_TRUE(named(ids[0]).isEmpty());
    EXPECT_EQ(named(ids[1]), QStringList({QStringLiteral("38 3 #%1").arg(receipt)}));
}

// What a settlement row names stands while an invoice or bill that is not cancelled, or an
// opening one, holds its serial, date, party and year; another settlement's row is none.
TEST_F(SettlementsTest, ASettledIdentityStandsOnALiveInvoiceBillOrOpeningRow)
{
    const auto R = AgingLedger::Receivables;
    const auto P = AgingLedger::Payables;
    const qint64 invoice = db.addDocument(32, 5, aug);
    db.addAgingDr(invoice, C, 32, 5, aug, Money::units(1000));
    const qint64 opening = db.addDocument(11, 1, QDate(2026, 7, 1));
    db.addAgingDr(opening, C, 11, 101, QDate(2025, 6, 1), Money::units(300));
    // settle() is used here to write the invoice's own row: kind 32 with serial 7 on both sides.
    // The row remains although the document is cancelled, so a lookup that read the aging rows
    // alone would find it standing.
    settle(R, 32, 7, 7, aug, C, {}, true); // a cancelled invoice that kept a row
    settle(R, 38, 3, 8, aug, C);           // only a receipt names 8
    const qint64 bill = db.addDocument(22, 9, aug);
    db.addAgingCr(bill, V, 22, 9, QStringLiteral("K-9"), aug, Money::units(900));
    // Another customer's sale invoice 5 of the same kind's other numbering (a sales tax invoice).
    const qint64 taxInvoice = db.addDocument(31, 6, aug);
    db.addAgingDr(taxInvoice, D, 31, 6, aug, Money::units(100));
    using vouchers::Standing;
    // Each case is put to two functions: settledStands gives yes or no, standingsOf gives the
    // reason. In this table `stands` is true exactly where the standing is Own, and the two must
    // go on agreeing. Invoice 7 shows how the party matters: asked by C, who owns it, it is
    // OwnCancelled; asked by D it is merely Elsewhere.
    const struct {
        const char* name;
        AgingLedger ledger;
        qint64 docNo;
        QDate date;
        qint64 party;
        int fyid;
        bool stands;
        Standing standing;
    } cases[] = {
        {"the invoice", R, 5, aug, C, 1, true, Standing::Own},
        {"the invoice on another date", R, 5, sep, C, 1, false, Standing::OwnOtherDate},
        {"the invoice of another customer", R, 5, aug, D, 1, false, Standing::OtherParty},
        {"the invoice in another year", R, 5, aug, C, 2, false, Standing::Nowhere},
        {"an opening invoice", R, 101, QDate(2025, 6, 1), C, 1, true, Standing::Own},
        {"another customer's opening invoice", R, 101, QDate(2025, 6, 1), D, 1, false, Standing::OtherParty},
        {"a cancelled invoice", R, 7, aug, C, 1, false, Standing::OwnCancelled},
        {"another customer's cancelled invoice", R, 7, aug, D, 1, false, Standing::Elsewhere},
        {"another customer's sales tax invoice", R, 6, aug, C, 1, false, Standing::OtherParty},
        {"a number only a receipt names", R, 8, aug, C, 1, false, Standing::Nowhere},
        {"the bill, whatever number the payment gave", P, 9, aug, V, 1, true, Standing::Own},
        {"another vendor's bill", P, 9, aug, V + 1, 1, false, Standing::OtherParty},
        {"the bill in the receivables", R, 9, aug, V, 1, false, Standing::Nowhere},
    };
    // Receivables cases are gathered to be asked again in a single call. The payables cases stay
    // out, because one call of standingsOf takes one ledger.
    std::vector<SettledIdentity> receivables;
    std::vector<Standing> expected;
    for (const auto& c : cases) {
        // The vendor invoice number is left unset. Bill 9 holds K-9 and is still expected to be
        // Own, so neither function compares the number here.
        SettledIdentity id;
        id.ledger = c.ledger;
        id.docNo = c.docNo;
        id.tranDate = c.date;
        id.partyCode = c.party;
        id.fyid = c.fyid;
        EXPECT_EQ(vouchers::settledStands(db.conn(), id), c.stands) << c.name;
        EXPECT_EQ(standings(c.ledger, {id}), std::vector<Standing>{c.standing}) << c.name;
        if (c.ledger == R) {
            receivables.push_back(id);
            expected.push_back(c.standing);
        }
    }
    // Judged together, each keeps its own answer in its place.
    EXPECT_EQ(standings(R, receivables), expected);
}

// A return names a bill by its vendor invoice number too, compared as the aging groups the
// bill's rows (A-Z equal a-z); a bill whose row holds none (converted, not saved since) by its
// serial and date alone. A date before the year's first day is an earlier year's.
TEST_F(SettlementsTest, AReturnsStandingComparesTheVendorInvoiceNumberAsTheAgingGroupsIt)
{
    using vouchers::Standing;
    const auto P = AgingLedger::Payables;
    const qint64 bill = db.addDocument(22, 9, aug);
    db.addAgingCr(bill, V, 22, 9, QStringLiteral("K-9"), aug, Money::units(900));
    const qint64 converted = db.addDocument(22, 10, aug);
    // This bill's row holds no vendor invoice number, which is what lets the case with PO-3 come
    // out as Own: there is nothing to contradict the number given.
    db.addAgingCr(converted, V, 22, 10, QString(), aug, Money::units(500));
    // `ownInvNos` is what the party's own bill really carries and is filled where the number is
    // the obstacle. Naming bill 9 of 1 August as K-10 gives OwnOtherVendorNo with K-9, from which
    // a message can say what the bill is. The date comes before the number: K-9 on 1 September is
    // OwnOtherDate with an empty list.
    const struct {
        const char* name;
        qint64 docNo;
        QDate date;
        QVariant invNo;
        Standing standing;
        QStringList ownInvNos;
    } cases[] = {
        {"the bill's number", 9, aug, QStringLiteral("K-9"), Standing::Own, {}},
        {"the bill's number in other letters", 9, aug, QStringLiteral("k-9"), Standing::Own, {}},
        {"another number", 9, aug, QStringLiteral("K-10"), Standing::OwnOtherVendorNo, {QStringLiteral("K-9")}},
        {"no number", 9, aug, QVariant(), Standing::OwnOtherVendorNo, {QStringLiteral("K-9")}},
        {"a converted bill under any number", 10, aug, QStringLiteral("PO-3"), Standing::Own, {}},
        {"the bill on another date", 9, sep, QStringLiteral("K-9"), Standing::OwnOtherDate, {}},
        {"an earlier year's date, the vendor holding its own of that serial",
         9, QDate(2025, 8, 1), QStringLiteral("K-9"), Standing::PerhapsEarlier, {}},
    };
    for (const auto& c : cases) {
        // The final `true` makes the lookup compare vendor invoice numbers, as a return needs. The
        // same K-10 that fails here is accepted further down, where the argument is left out. One
        // identity goes in, so front() is its answer.
        const vouchers::NamedStanding s = vouchers::standingsOf(
            db.conn(), P, {vouchers::settledIdentity(P, 0, c.docNo, c.date, V, 1, c.invNo)}, true).front();
        EXPECT_EQ(s.standing, c.standing) << c.name;
        EXPECT_EQ(s.ownVendorInvNos, c.ownInvNos) << c.name;
        // In both of these standings the date is what differs, so the answer must also carry the
        // date of the party's own bill, 1 August, for the message or question shown to the user.
        if (c.standing == Standing::OwnOtherDate || c.standing == Standing::PerhapsEarlier) {
            EXPECT_EQ(s.ownDate, aug) << c.name;
        }
    }
    // A payment's row takes the bill's own number as it is written: not compared.
    EXPECT_EQ(vouchers::standingsOf(db.conn(), P, {vouchers::settledIdentity(P, 0, 9, aug, V, 1, QStringLiteral("K-10"))})
                  .front()
                  .standing,
              Standing::Own);
    // The one comparison of the number: null only equals null.
    EXPECT_TRUE(vouchers::sameVendorInvoice(QStringLiteral("k-9"), QStringLiteral("K-9")));
    // A default QString counts as the empty number and a default QVariant as null, and the two are
    // not the same number.
    EXPECT_FALSE(vouchers::sameVendorInvoice(QString(), QVariant()));
    EXPECT_TRUE(vouchers::sameVendorInvoice(QVariant(), QVariant()));
    // Case is ignored but spaces are not trimmed: a trailing blank makes another number.
    EXPECT_FALSE(vouchers::sameVendorInvoice(QStringLiteral("K-9"), QStringLiteral("K-9 ")));
}

// The rule asks first whether the party holds a document of the serial named (of the year or
// carried, live or cancelled): then only its own as it stands will do, whatever another party
// holds, but for an earlier year's. An earlier year's date is one before the year's first day;
// where the book keeps no earlier year it may be one (asked), where it keeps one, that year must
// hold the party's own of that serial on that date (and vendor invoice number).
TEST_F(SettlementsTest, TheRuleAsksThePartysOwnFirstAndAnEarlierYearByTheYearsFirstDay)
{
    using vouchers::Standing;
    const auto R = AgingLedger::Receivables;
    const auto P = AgingLedger::Payables;
    constexpr qint64 E = 12001004; // holds nothing
    // The first two dates lie on either side of the year's start on 1 July 2026, one day apart, to
    // pin the boundary exactly. The June dates come into use once the book has an earlier year.
    const QDate lastDayBefore(2026, 6, 30), firstDay(2026, 7, 1), june15(2026, 6, 15), june20(2026, 6, 20);
    db.addAgingDr(db.addDocument(32, 5, aug), C, 32, 5, aug, Money::units(1000));
    // The other customer's serial 5 is dated 1 September while C's is dated 1 August. Naming 5 of
    // September for C therefore matches another party's document fully, and must still be answered
    // from C's own.
    const qint64 otherCustomers = db.addDocument(31, 5, sep);
    db.addAgingDr(otherCustomers, D, 31, 5, sep, Money::units(100));
    settle(R, 32, 7, 7, aug, C, {}, true); // C's cancelled invoice 7
    db.addAgingCr(db.addDocument(22, 9, aug), V, 22, 9, QStringLiteral("K-9"), aug, Money::units(900));
    // Fixes year 1 for every identity, so a case reaches the earlier year through its date and
    // never through a different year number.
    const auto id = [](AgingLedger l, qint64 docNo, const QDate& date, qint64 party, const QVariant& invNo = {}) {
        return vouchers::settledIdentity(l, 0, docNo, date, party, 1, invNo);
    };
    // `ownDate` is the date of the party's own live document and is empty where there is none, as
    // for the cancelled invoice 7. For C's serial 5, 30 June gives PerhapsEarlier and 1 July gives
    // OwnOtherDate. E holds nothing, so the same two dates give Earlier and Elsewhere.
    const struct {
        const char* name;
        SettledIdentity named;
        Standing standing;
        QDate ownDate;
    } withoutEarlierYear[] = {
        {"the own serial on another party's date", id(R, 5, sep, C), Standing::OwnOtherDate, aug},
        {"the own serial on the day before the year", id(R, 5, lastDayBefore, C), Standing::PerhapsEarlier, aug},
        {"the own serial on the year's first day", id(R, 5, firstDay, C), Standing::OwnOtherDate, aug},
        {"the own cancelled serial on the day before the year", id(R, 7, lastDayBefore, C), Standing::PerhapsEarlier, {}},
        {"the own cancelled serial on the year's first day", id(R, 7, firstDay, C), Standing::OwnCancelled, {}},
        {"another party's serial on the day before the year", id(R, 5, lastDayBefore, E), Standing::Earlier, {}},
        {"another party's serial on the year's first day", id(R, 5, firstDay, E), Standing::Elsewhere, {}},
        {"another party's serial as it stands", id(R, 5, sep, E), Standing::OtherParty, {}},
        {"a serial nobody holds on the day before the year", id(R, 77, lastDayBefore, E), Standing::Earlier, {}},
        {"a serial nobody holds on the year's first day", id(R, 77, firstDay, E), Standing::Nowhere, {}},
        {"the own bill on the day before the year", id(P, 9, lastDayBefore, V, QStringLiteral("K-9")),
         Standing::PerhapsEarlier, aug},
    };
    // A generic lambda because the two case tables have different unnamed types. Each identity is
    // judged in its own ledger, with vendor invoice numbers compared.
    const auto judge = [this](const auto& cases) {
        for (const auto& c : cases) {
            const vouchers::NamedStanding s =
                vouchers::standingsOf(db.conn(), c.named.ledger, {c.named}, true).front();
            EXPECT_EQ(s.standing, c.standing) << c.name;
            EXPECT_EQ(s.ownDate, c.ownDate) << c.name;
        }
    };
    // This has to run before the earlier year is inserted. Afterwards the same identity gets
    // another answer: C's invoice 5 of 30 June goes from PerhapsEarlier to OwnOtherDate.
    judge(withoutEarlierYear);

    // The book keeps the year before: C's invoice 5 of 15 June, its cancelled 5 of 20 June, and
    // V's bill 9 (K-9) of 15 June.
    db.conn().execute(QStringLiteral("INSERT INTO FinancialYear (FYID, FinancialYearStart, FinancialYearEnd, "
                                     "Abbreviation) VALUES (2, ?, ?, '2025-26')"),
                      {QDate(2025, 7, 1), lastDayBefore});
    // settle() dates these documents 1 September 2026, although they belong to year 2; the June
    // date stands in the aging row, and that is the date the cases below match.
    settle(R, 32, 5, 5, june15, C, {}, false, 2);
    // The document's own serial is 6 but its row says 5, so serial 5 has a live row of 15 June and
    // a cancelled one of 20 June, told apart by date.
    settle(R, 32, 6, 5, june20, C, {}, true, 2);
    settle(P, 22, 9, 9, june15, V, QStringLiteral("K-9"), false, 2);
    // With the earlier year in the book there is something to look up, so no case stays
    // PerhapsEarlier. A live match there gives Earlier; a cancelled one, a wrong date or another
    // vendor number falls back to the party's own document of this year. E has no such document to
    // fall back on and keeps Earlier for 30 June.
    const struct {
        const char* name;
        SettledIdentity named;
        Standing standing;
        QDate ownDate;
    } withEarlierYear[] = {
        {"the earlier year's own invoice", id(R, 5, june15, C), Standing::Earlier, {}},
        {"the earlier year's own cancelled invoice", id(R, 5, june20, C), Standing::OwnOtherDate, aug},
        {"a date the earlier year holds nothing on", id(R, 5, lastDayBefore, C), Standing::OwnOtherDate, aug},
        {"the own cancelled serial the earlier year holds nothing of", id(R, 7, lastDayBefore, C),
         Standing::OwnCancelled, {}},
        {"the earlier year's own bill", id(P, 9, june15, V, QStringLiteral("k-9")), Standing::Earlier, {}},
        {"the earlier year's own bill under another number", id(P, 9, june15, V, QStringLiteral("K-10")),
         Standing::OwnOtherDate, aug},
        {"another party's serial on the day before the year", id(R, 5, lastDayBefore, E), Standing::Earlier, {}},
    };
    judge(withEarlierYear);
}

// A vendor whose bills all carry serial 1, told apart by their vendor invoice numbers, and many
// payments on them: a payment's check of what it names reads the vendor's bills of that serial
// by the index of party, serial and kind, never the rows of the payments before it, and judges
// as before.
TEST_F(SettlementsTest, APaymentsCheckReadsTheBillsItNamesNotThePaymentsBefore)
{
    using vouchers::Standing;
    const auto P = AgingLedger::Payables;
    constexpr qint64 W = 21001003; // holds bill 1 of August too
    for (int b = 1; b <= 4; ++b)
        db.addAgingCr(db.addDocument(22, b, aug), V, 22, 1, QStringLiteral("GV-%1").arg(b), aug, Money::units(500));
    db.addAgingCr(db.addDocument(22, 5, aug), W, 22, 1, QStringLiteral("W-1"), aug, Money::units(500));
    // The row is written first and the document cancelled afterwards, so the bill's row with
    // serial 1 remains. Naming it gives OwnOtherDate and not OwnCancelled, because the vendor also
    // has live bills of serial 1, dated 1 August, and those decide.
    const qint64 cancelledBill = db.addDocument(22, 6, sep);
    db.addAgingCr(cancelledBill, V, 22, 1, QStringLiteral("GV-6"), sep, Money::units(500));
    db.setCancelled(cancelledBill, true);
    // Thirty payments, each settling every one of the four bills.
    for (int p = 1; p <= 30; ++p)
        for (int b = 1; b <= 4; ++b)
            settle(P, 28, p, 1, aug, V, QStringLiteral("GV-%1").arg(b));

    // Serial 1 and year 1 are fixed; the cases differ in vendor, date and number alone.
    const auto id = [](qint64 party, const QDate& date, const QString& invNo) {
        return vouchers::settledIdentity(AgingLedger::Payables, 0, 1, date, party, 1, invNo);
    };
    // The order matters: the refusals further down pick cases 0, 3 and 4 by position, so a new
    // case belongs at the end or those indexes must change with it.
    const struct {
        const char* name;
        SettledIdentity named;
        Standing standing;
    } cases[] = {
        {"the vendor's own bill", id(V, aug, QStringLiteral("GV-2")), Standing::Own},
        {"another of its own bills", id(V, aug, QStringLiteral("GV-4")), Standing::Own},
        {"its own serial on another date", id(V, QDate(2026, 8, 2), QStringLiteral("GV-1")), Standing::OwnOtherDate},
        {"its own cancelled bill", id(V, sep, QStringLiteral("GV-6")), Standing::OwnOtherDate},
        {"another vendor's bill of that serial", id(21001004, aug, QStringLiteral("W-1")), Standing::OtherParty},
        {"the other vendor's own", id(W, aug, QStringLiteral("W-1")), Standing::Own},
    };
    std::vector<SettledIdentity> all;
    for (const auto& c : cases)
        all.push_back(c.named);
    // Judged together, as a payment's save judges its rows.
    const std::vector<vouchers::NamedStanding> judged = vouchers::standingsOf(db.conn(), P, all);
    // Answers are paired with cases by position in the loop below, so the sizes must agree before
    // any element is read.
    ASSERT_EQ(judged.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(judged[i].standing, cases[i].standing) << cases[i].name;
    // What the payment's save refuses and accepts of them, in the window's words.
    vouchers::DocumentKind payment;
    // Kind and ledger are the fields set here, and the wording for a payment is expected to follow
    // from them.
    payment.tranType = 28;
    payment.aging = P;
    EXPECT_EQ(vouchers::namingRefusal(payment, all[0], judged[0], QStringLiteral("Karachi Mills"), vouchers::Naming::Afresh),
              QString());
    // The message calls the bill by its vendor invoice number W-1, since serial 1 would not tell
    // these bills apart.
    EXPECT_EQ(vouchers::namingRefusal(payment, all[4], judged[4], QStringLiteral("Lahore Mills"), vouchers::Naming::Afresh),
              QStringLiteral("Purchase Invoice No. W-1 does not belong to Lahore Mills."));
    // The standing is OwnOtherDate, yet a payment gets the general wording about a deleted or
    // cancelled bill; a dated message is what returns get.
    EXPECT_EQ(vouchers::namingRefusal(payment, all[3], judged[3], QStringLiteral("Karachi Mills"), vouchers::Naming::Afresh),
              QStringLiteral("Purchase Invoice No. GV-6 that this payment settles has been deleted, cancelled or given "
                             "to another party. Take it out of this payment."));

    // The plan, under the planner's fixed figures every book holds: every read of the bills
    // (the aging rows, "a") seeks their kind beside the party and serial, or the serial alone.
    const vouchers::StandingsStatement q = vouchers::standingsQuery(P, all);
    const QString plan = fixtures::queryPlan(db.path(), q.sql, q.params);
    // MultilineOption lets ^ and $ match at every line of the plan. SCAN is matched along with
    // SEARCH so that a full scan of the bills is caught and then fails the check on its index. The
    // word boundary keeps out aliases that merely begin with "a".
    static const QRegularExpression readsBills(QStringLiteral("^(SEARCH|SCAN) a\\b.*$"),
                                               QRegularExpression::MultilineOption);
    int reads = 0;
    for (auto m = readsBills.globalMatch(plan); m.hasNext(); ++reads) {
        // The first prefix stops before the closing bracket, so further columns may follow the
        // kind. The second includes the bracket and so allows serial and kind alone.
        const QString step = m.next().captured(0);
        EXPECT_TRUE(step.startsWith(QStringLiteral("SEARCH a USING INDEX AgingCr_BillKind (PartyCode=? AND DocNo=? AND TranType=?"))
                    || step.startsWith(QStringLiteral("SEARCH a USING INDEX AgingCr_Number (DocNo=? AND TranType=?")))
            << qPrintable(step) << "\n" << qPrintable(plan);
    }
    // Without a minimum, a renamed alias would leave the pattern with no matches and the loop
    // would pass without checking anything.
    EXPECT_GE(reads, 8) << qPrintable(plan);
}

// What a receipt, a payment or a return may name, by where it stands and how it came to be named.
TEST(NamingRefusal, OneRuleForEverySettlingDocument)
{
    using vouchers::Naming;
    using vouchers::Standing;
    // No fixture is needed from here on: the refusal is worked out from the kind, the identity,
    // the standing and the way it was named, with no database in the call.
    vouchers::DocumentKind receipt;
    receipt.tranType = 38;
    receipt.aging = AgingLedger::Receivables;
    vouchers::DocumentKind payment;
    payment.tranType = 28;
    payment.aging = AgingLedger::Payables;
    const vouchers::DocumentKind& credit = vouchers::saleReturnKind();
    const vouchers::DocumentKind& debit = vouchers::purchaseReturnKind();
    SettledIdentity invoice;
    invoice.ledger = AgingLedger::Receivables;
    invoice.docNo = 13;
    SettledIdentity bill;
    bill.ledger = AgingLedger::Payables;
    bill.docNo = 8;
    // With this number a payment's message says "Purchase Invoice No. K-9", while a return's says
    // "Purchase Bill No. 8" and mentions K-9 separately.
    bill.vendorInvNo = QStringLiteral("K-9");
    // Both get 11 December 2026, which the messages print day first as 11-12-2026. It must be set
    // before the copy below, which takes the date along.
    bill.tranDate = invoice.tranDate = QDate(2026, 12, 11);
    SettledIdentity converted = bill;
    // Without a vendor number the payment's message falls back to the serial, "Purchase Invoice
    // No. 8".
    converted.vendorInvNo = QString();
    vouchers::NamedStanding otherDate(Standing::OwnOtherDate);
    otherDate.ownDate = QDate(2026, 12, 12);
    vouchers::NamedStanding otherNumber(Standing::OwnOtherVendorNo);
    otherNumber.ownVendorInvNos = {QStringLiteral("K-8")};
    vouchers::NamedStanding perhaps(Standing::PerhapsEarlier);
    perhaps.ownDate = QDate(2026, 12, 12);
    // With one other number the refusal can say which it is, K-8. With two it names neither and
    // says that the party has no such bill under "K-9".
    vouchers::NamedStanding otherNumbers(Standing::OwnOtherVendorNo);
    otherNumbers.ownVendorInvNos = {QStringLiteral("K-7"), QStringLiteral("K-8")};
    // Left without its end because two follow: a full stop, or " or leave the receipt cancelled."
    // when the receipt is being brought out of cancellation.
    const char* const gone13 = "Sale Invoice No. 13 that this receipt settles has been deleted, cancelled or given to "
                               "another party. Take it out of this receipt";
    // `how` can change the answer for the same standing. For a return, PerhapsEarlier is refused
    // when named Afresh or Found but passes as Confirmed or Kept, while OwnOtherDate is refused
    // even when Confirmed. Earlier passes Afresh and is refused as Found. A receipt that keeps an
    // invoice standing Nowhere passes, though naming it Afresh is refused. A plain Standing
    // converts to a NamedStanding without date or numbers.
    const struct {
        const vouchers::DocumentKind* kind;
        const SettledIdentity* named;
        vouchers::NamedStanding standing;
        Naming how;
        QString refusal;
    } cases[] = {
        {&receipt, &invoice, Standing::Own, Naming::Afresh, {}},
        {&receipt, &invoice, Standing::OtherParty, Naming::Afresh, "Sale Invoice No. 13 does not belong to Ali Traders."},
        {&receipt, &invoice, Standing::Nowhere, Naming::Afresh, QString::fromLatin1(gone13) + u'.'},
        {&receipt, &invoice, Standing::OtherParty, Naming::OutOfCancellation,
         QString::fromLatin1(gone13) + QStringLiteral(" or leave the receipt cancelled.")},
        {&receipt, &invoice, Standing::Nowhere, Naming::Kept, {}},
        {&payment, &bill, Standing::OtherParty, Naming::Kept, "Purchase Invoice No. K-9 does not belong to Ali Traders."},
        {&payment, &converted, Standing::Nowhere, Naming::Afresh,
         "Purchase Invoice No. 8 that this payment settles has been deleted, cancelled or given to another party. Take "
         "it out of this payment."},
        {&credit, &invoice, Standing::OtherParty, Naming::Afresh, "Sale Invoice No. 13 does not belong to Ali Traders."},
        {&credit, &invoice, Standing::OtherParty, Naming::Kept, "Sale Invoice No. 13 does not belong to Ali Traders."},
        {&credit, &invoice, Standing::Nowhere, Naming::Afresh, {}},
        {&debit, &bill, Standing::OtherParty, Naming::OutOfCancellation,
         "Purchase Bill No. 8 does not belong to Ali Traders."},
        {&debit, &bill, Standing::Nowhere, Naming::OutOfCancellation, {}},
        {&debit, &bill, Standing::Own, Naming::OutOfCancellation, {}},
        {&credit, &invoice, Standing::Elsewhere, Naming::Afresh, "Sale Invoice No. 13 does not belong to Ali Traders."},
        {&credit, &invoice, otherDate, Naming::Afresh,
         "Sale Invoice No. 13 of Ali Traders is dated 12-12-2026, not 11-12-2026."},
        {&credit, &invoice, Standing::OwnCancelled, Naming::Kept, "Sale Invoice No. 13 of Ali Traders is cancelled."},
        {&debit, &bill, otherNumber, Naming::Afresh,
         "Purchase Bill No. 8 of 11-12-2026 of Ali Traders is vendor invoice No. K-8, not \"K-9\"."},
        {&debit, &bill, otherNumbers, Naming::Afresh,
         "Ali Traders has no Purchase Bill No. 8 of 11-12-2026 under vendor invoice No. \"K-9\"."},
        {&debit, &bill, Standing::OtherParty, Naming::Found,
         "Purchase Bill No. 8 that this return settles has been deleted, cancelled or given to another party. Change "
         "the bill it returns against."},
        {&credit, &invoice, perhaps, Naming::Afresh,
         "Sale Invoice No. 13 of Ali Traders is dated 12-12-2026, not 11-12-2026."},
        {&credit, &invoice, perhaps, Naming::Found,
         "Sale Invoice No. 13 of Ali Traders is dated 12-12-2026, not 11-12-2026."},
        {&credit, &invoice, perhaps, Naming::Confirmed, {}},
        {&credit, &invoice, perhaps, Naming::Kept, {}},
        {&debit, &bill, Standing::PerhapsEarlier, Naming::OutOfCancellation,
         "Purchase Bill No. 8 of Ali Traders is cancelled."},
        {&credit, &invoice, otherDate, Naming::Confirmed,
         "Sale Invoice No. 13 of Ali Traders is dated 12-12-2026, not 11-12-2026."},
        {&credit, &invoice, Standing::Earlier, Naming::Afresh, {}},
        {&credit, &invoice, Standing::Earlier, Naming::OutOfCancellation, {}},
        {&credit, &invoice, Standing::OwnCancelled, Naming::OutOfCancellation,
         "Sale Invoice No. 13 of Ali Traders is cancelled."},
        {&credit, &invoice, Standing::Earlier, Naming::Found,
         "Sale Invoice No. 13 that this return settles has been deleted, cancelled or given to another party. Change "
         "the invoice it returns against."},
        {&debit, &bill, Standing::Nowhere, Naming::Found,
         "Purchase Bill No. 8 that this return settles has been deleted, cancelled or given to another party. Change "
         "the bill it returns against."},
        {&receipt, &invoice, otherDate, Naming::Afresh, QString::fromLatin1(gone13) + u'.'},
    };
    // The cases have no names, so a failure prints the kind, the standing and the naming as
    // numbers to find the row by.
    for (const auto& c : cases)
        EXPECT_EQ(vouchers::namingRefusal(*c.kind, *c.named, c.standing, QStringLiteral("Ali Traders"), c.how),
                  c.refusal)
            << c.kind->tranType << " " << int(c.standing.standing) << " " << int(c.how);

    // What may be an earlier year's is asked first, in the refusal's own words.
    EXPECT_EQ(vouchers::earlierYearQuestion(credit, invoice, perhaps, QStringLiteral("Bano Stores")),
              "Sale Invoice No. 13 of Bano Stores is dated 12-12-2026. Save this return against an earlier year's "
              "Sale Invoice No. 13 of 11-12-2026?");
    // A bare standing has no date of the party's own document, and the question then says the bill
    // is cancelled instead of giving its date.
    EXPECT_EQ(vouchers::earlierYearQuestion(debit, bill, Standing::PerhapsEarlier, QStringLiteral("Karachi Mills")),
              "Purchase Bill No. 8 of Karachi Mills is cancelled. Save this return against an earlier year's Purchase "
              "Bill No. 8 of 11-12-2026, vendor invoice No. K-9?");
    // A bill names the one that stands in the way by its vendor invoice number too.
    vouchers::NamedStanding ownBill(Standing::PerhapsEarlier);
    ownBill.ownDate = QDate(2026, 12, 12);
    // This is the number of the single bill in the way, a separate field from the list
    // ownVendorInvNos used when the number itself is wrong.
    ownBill.ownVendorInvNo = QStringLiteral("K-8");
    EXPECT_EQ(vouchers::earlierYearQuestion(debit, bill, ownBill, QStringLiteral("Karachi Mills")),
              "Purchase Bill No. 8 of Karachi Mills is dated 12-12-2026, vendor invoice No. K-8. Save this return "
              "against an earlier year's Purchase Bill No. 8 of 11-12-2026, vendor invoice No. K-9?");
    // An empty text means there is nothing to ask: here the standing is no possible earlier
    // year's, and in the next check the document is a receipt, which gets no question even for
    // PerhapsEarlier.
    EXPECT_EQ(vouchers::earlierYearQuestion(credit, invoice, otherDate, QStringLiteral("Bano Stores")), "");
    EXPECT_EQ(vouchers::earlierYearQuestion(receipt, invoice, perhaps, QStringLiteral("Bano Stores")), "");
}

TEST(SettledRefusal, NamesTheSettlingDocumentsAndTheWayOut)
{
    // The first value is the TranNo, then come kind and serial. The messages show kind and serial,
    // so 7 to 11 must not turn up in the expected texts.
    const Settlement receipt{7, 38, 3, {}}, ret{8, 35, 2, {}}, journal{9, 41, 12, {}}, payment{10, 28, 4, {}},
        note{11, 25, 6, {}};
    // The lists of one, two and three documents test the joining: "settles it. Delete it" for one,
    // "and" between two, a comma and then "and" for three, always in the order given. The ledger
    // decides between "this invoice" and "this bill", which the opening bill shows, as its caption
    // is passed in as plain text.
    const struct {
        QString settled;
        AgingLedger ledger;
        SettledChange change;
        std::vector<Settlement> by;
        const char* text;
    } cases[] = {
        {vouchers::documentCaption(32, 5), AgingLedger::Receivables, SettledChange::Delete, {receipt, ret},
         "Sale Invoice No. 5 cannot be deleted: Customer Receipt No. 3 and Sale Return No. 2 settle it. Delete "
         "those or take this invoice out of them first."},
        {vouchers::documentCaption(32, 5), AgingLedger::Receivables, SettledChange::Cancel, {receipt},
         "Sale Invoice No. 5 cannot be cancelled: Customer Receipt No. 3 settles it. Delete it or take this invoice "
         "out of it first."},
        {vouchers::documentCaption(22, 3), AgingLedger::Payables, SettledChange::OtherParty, {payment, note, journal},
         "Purchase Bill No. 3 cannot be given to another party: Vendor Payment No. 4, Purchase Return No. 6 and "
         "General Journal No. 12 settle it. Delete those or take this bill out of them first."},
        {QStringLiteral("Opening Bill No. 101"), AgingLedger::Payables, SettledChange::OtherYear, {payment},
         "Opening Bill No. 101 cannot be moved to another year: Vendor Payment No. 4 settles it. Delete it or take "
         "this bill out of it first."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vouchers::settledRefusal(c.settled, c.ledger, c.change, c.by), QString::fromLatin1(c.text));
}

} // namespace

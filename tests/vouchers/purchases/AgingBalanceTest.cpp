// The open balance of bills and invoices over the aging tables: per document of the year its
// amount, settled total and balance, from the rows of live documents only; and the posting
// service writing a settlement under the identity its bill's own row carries.

#include "fixtures/TestDatabase.h"
#include "platform/db/Connection.h"
#include "vouchers/common/AgingBalance.h"
#include "vouchers/common/Posting.h"

#include <gtest/gtest.h>

namespace {

using text::Money;
using vouchers::AgingBalance;
using vouchers::AgingLedger;

class AgingBalanceTest : public ::testing::Test {
protected:
    qint64 writer(int kind, bool cancelled = false, int fyid = 1)
    {
        fixtures::Document d;
        d.tranType = kind;
        d.docNo = ++m_serial;
        d.date = QDate(2026, 8, 1);
        d.cancelled = cancelled;
        d.fyid = fyid;
        return db.addDocument(d);
    }
    // One row: written by a new document of `kind`, for the bill (docNo, invNo, date, party).
    void row(AgingLedger ledger, int kind, bool cancelledWriter, qint64 docNo, const QString& invNo, const QDate& date,
             qint64 party, Money amount, Money returned, Money payment, Money whTax, Money discount, int fyid = 1)
    {
        fixtures::AgingRow r;
        r.tranNo = writer(kind, cancelledWriter, fyid);
        r.docNo = docNo;
        r.vendorInvNo = invNo;
        r.tranDate = date;
        r.partyCode = party;
        r.tranType = kind;
        r.trAmount = amount;
        r.returned = returned;
        r.payment = payment;
        r.whTax = whTax;
        r.discount = discount;
        r.totPayment = returned + payment + whTax + discount;
        r.fyid = fyid;
        if (ledger == AgingLedger::Payables)
            db.addAgingCr(r);
        else
            db.addAgingDr(r);
    }
    static QStringList shown(const std::vector<AgingBalance>& list)
    {
        QStringList out;
        for (const AgingBalance& b : list)
            out << QStringLiteral("%1 %2 %3 %4 %5: %6 - %7 = %8")
                       .arg(b.tranType)
                       .arg(b.docNo)
                       .arg(b.vendorInvNo)
                       .arg(b.tranDate.toString(Qt::ISODate))
                       .arg(b.partyCode)
                       .arg(b.trAmounts.toPlainString(2), b.settled.toPlainString(2), b.balance.toPlainString(2));
        return out;
    }

    fixtures::TestDatabase db;
    qint64 m_serial = 0;
};

const Money M0;
Money m(int units) { return Money::units(units); }

TEST_F(AgingBalanceTest, PayablesSumEachBillOverItsLiveRowsByTheWholeIdentity)
{
    const auto P = AgingLedger::Payables;
    const QDate aug(2026, 8, 1), jul(2026, 7, 1), sep(2026, 9, 1), oct(2026, 10, 1);
    const qint64 v = 21001002, w = 21001003;
    row(P, 22, false, 10, "V-1", aug, v, m(1000), M0, m(200), M0, M0);  // the bill, 200 paid with it
    row(P, 25, false, 10, "V-1", aug, v, M0, m(150), M0, M0, M0);       // a return
    row(P, 28, false, 10, "V-1", aug, v, M0, M0, m(100), m(10), m(5));  // a payment with tax and discount
    row(P, 28, true, 10, "V-1", aug, v, M0, M0, m(300), M0, M0);        // a cancelled payment counts not
    row(P, 22, false, 11, "V-1", aug, v, m(500), M0, M0, M0, M0);       // its twin: same invoice no. and date
    row(P, 28, false, 11, "V-1", aug, v, M0, M0, m(50), M0, M0);
    row(P, 11, false, 1, "OB", jul, v, m(300), M0, M0, M0, M0);         // an opening bill
    row(P, 28, false, 99, "X", aug, v, M0, M0, m(70), M0, M0);          // a settlement of no bill
    row(P, 22, true, 12, "C-1", aug, v, m(800), M0, M0, M0, M0);        // a cancelled bill
    row(P, 22, false, 13, "V-9", sep, v, m(400), M0, m(400), M0, M0);   // paid at once
    row(P, 21, false, 14, "E-1", oct, w, m(600), M0, M0, M0, M0);       // another vendor, kind 21
    row(P, 22, false, 15, "Y-1", aug, v, m(900), M0, M0, M0, M0, 2);     // another year

    EXPECT_EQ(shown(vouchers::agingBalances(db.conn(), {P, 1, v, true})),
              QStringList({"11 1 OB 2026-07-01 21001002: 300.00 - 0.00 = 300.00",
                           "22 10 V-1 2026-08-01 21001002: 1000.00 - 465.00 = 535.00",
                           "22 11 V-1 2026-08-01 21001002: 500.00 - 50.00 = 450.00"}));
    EXPECT_EQ(shown(vouchers::agingBalances(db.conn(), {P, 1, std::nullopt, false})),
              QStringList({"11 1 OB 2026-07-01 21001002: 300.00 - 0.00 = 300.00",
                           "22 10 V-1 2026-08-01 21001002: 1000.00 - 465.00 = 535.00",
                           "22 11 V-1 2026-08-01 21001002: 500.00 - 50.00 = 450.00",
                           "22 13 V-9 2026-09-01 21001002: 400.00 - 400.00 = 0.00",
                           "21 14 E-1 2026-10-01 21001003: 600.00 - 0.00 = 600.00"}));
    const auto bills = vouchers::agingBalances(db.conn(), {P, 1, v, true});
    ASSERT_EQ(bills.size(), 3u);
    // The breakdown of bill 10's settlements.
    EXPECT_EQ(bills[1].returned, m(150));
    EXPECT_EQ(bills[1].payment, m(300));
    EXPECT_EQ(bills[1].whTax, m(10));
    EXPECT_EQ(bills[1].discount, m(5));
    EXPECT_TRUE(vouchers::agingBalances(db.conn(), {P, 2, v, true}).size() == 1);
}

TEST_F(AgingBalanceTest, ReceivablesUseTheirOwnTableAndOriginatingKinds)
{
    const auto D = AgingLedger::Receivables;
    const QDate aug(2026, 8, 1);
    const qint64 c = 12001002;
    row(D, 32, false, 5, {}, aug, c, m(1000), M0, M0, M0, M0);
    row(D, 35, false, 5, {}, aug, c, M0, m(200), M0, M0, M0);
    row(D, 38, false, 5, {}, aug, c, M0, M0, m(100), M0, M0);
    row(D, 38, true, 5, {}, aug, c, M0, M0, m(700), M0, M0);
    row(D, 31, false, 6, {}, aug, c, m(250), M0, M0, M0, M0);
    row(D, 22, false, 7, {}, aug, c, m(999), M0, M0, M0, M0); // not an originating kind here
    EXPECT_EQ(shown(vouchers::agingBalances(db.conn(), {D, 1, c, true})),
              QStringList({"32 5  2026-08-01 12001002: 1000.00 - 300.00 = 700.00",
                           "31 6  2026-08-01 12001002: 250.00 - 0.00 = 250.00"}));
    // A payable query sees none of them.
    EXPECT_TRUE(vouchers::agingBalances(db.conn(), {AgingLedger::Payables, 1, c, false}).empty());
}

// A customer's pending list (what F4 shows on a receipt) beside plain SQL of the same sums, one
// correlated sum per invoice: carried invoices (opening rows) settled in part or whole, the
// year's invoices settled in whole, in part by a return, a receipt, tax and discount, or not at
// all, a cancelled receipt, another customer's invoice of the same serial and date, another
// year's invoice of the same serial, and two kinds' invoices sharing a serial and date (one
// group, each carrying its sums).
TEST_F(AgingBalanceTest, APartysPendingListEqualsPlainSqlOfItsSums)
{
    const auto D = AgingLedger::Receivables;
    const QDate may(2026, 5, 10), jun(2026, 6, 20), aug(2026, 8, 1), sep(2026, 9, 15);
    const qint64 c = 12001002, other = 12001003;
    row(D, 11, false, 3, {}, may, c, m(800), M0, M0, M0, M0);           // carried, part settled below
    row(D, 38, false, 3, {}, may, c, M0, M0, m(300), M0, M0);
    row(D, 11, false, 4, {}, jun, c, m(250), M0, M0, M0, M0);           // carried, settled whole
    row(D, 38, false, 4, {}, jun, c, M0, M0, m(250), M0, M0);
    row(D, 32, false, 1, {}, aug, c, m(1000), M0, M0, M0, M0);          // part settled four ways
    row(D, 35, false, 1, {}, aug, c, M0, m(120), M0, M0, M0);
    row(D, 38, false, 1, {}, aug, c, M0, M0, m(400), m(20), m(5));
    row(D, 38, true, 1, {}, aug, c, M0, M0, m(475), M0, M0);            // cancelled: counts not
    row(D, 32, false, 2, {}, aug, c, m(600), M0, m(600), M0, M0);       // paid with the invoice
    row(D, 31, false, 5, {}, sep, c, m(333), M0, M0, M0, M0);           // open, untouched
    row(D, 32, false, 1, {}, aug, other, m(700), M0, M0, M0, M0);       // another's, same serial and date
    row(D, 38, false, 1, {}, aug, other, M0, M0, m(100), M0, M0);
    row(D, 32, false, 5, {}, sep, c, m(90), M0, M0, M0, M0, 2);         // another year's
    row(D, 31, false, 7, {}, sep, c, m(100), M0, M0, M0, M0);           // two kinds' invoices of one
    row(D, 32, false, 7, {}, sep, c, m(50), M0, M0, M0, M0);            // serial and date: one group
    row(D, 38, false, 7, {}, sep, c, M0, M0, m(30), M0, M0);

    const QString sum = QStringLiteral(
        "(SELECT SUM(a.%1) FROM AgingDr a JOIN Transactions w ON w.TranNo = a.TranNo WHERE w.Cancel = 0 "
        "AND a.FYID = o.FYID AND a.PartyCode = o.PartyCode AND a.DocNo = o.DocNo AND a.TranDate IS o.TranDate)");
    const QString plain =
        QStringLiteral("SELECT * FROM (SELECT o.TranNo, o.TranType, o.DocNo, o.TranDate, %1 AS Tr, %2 AS Ret, %3 AS Pay, "
                       "%4 AS WH, %5 AS Adv, %6 AS Disc, %7 AS Paid FROM AgingDr o JOIN Transactions t ON t.TranNo = "
                       "o.TranNo WHERE t.Cancel = 0 AND o.FYID = 1 AND o.PartyCode = ? AND o.TranType IN (11, 31, 32)) "
                       "WHERE Tr - Paid > 0 ORDER BY TranDate, DocNo, TranNo")
            .arg(sum.arg(QStringLiteral("TrAmount")), sum.arg(QStringLiteral("\"Return\"")),
                 sum.arg(QStringLiteral("Payment")), sum.arg(QStringLiteral("WHTax")), sum.arg(QStringLiteral("AdvAdj")),
                 sum.arg(QStringLiteral("Discount")), sum.arg(QStringLiteral("TotPayment")));
    const auto line = [](qint64 tranNo, int kind, qint64 docNo, const QDate& date, const std::vector<Money>& sums) {
        QStringList amounts;
        for (const Money& a : sums)
            amounts << a.toPlainString(2);
        return QStringLiteral("%1 %2 %3 %4: %5").arg(tranNo).arg(kind).arg(docNo).arg(date.toString(Qt::ISODate),
                                                                                    amounts.join(u' '));
    };
    QStringList expected;
    for (const auto& r : db.conn().select(plain, {c}).rows) {
        std::vector<Money> sums;
        for (int i = 4; i <= 10; ++i)
            sums.push_back(Money::fromRaw(r.at(i).toLongLong()));
        expected << line(r.at(0).toLongLong(), r.at(1).toInt(), r.at(2).toLongLong(),
                         QDate::fromString(r.at(3).toString(), Qt::ISODate), sums);
    }
    QStringList listed;
    for (const AgingBalance& b : vouchers::agingBalances(db.conn(), {D, 1, c, true})) {
        listed << line(b.tranNo, b.tranType, b.docNo, b.tranDate,
                       {b.trAmounts, b.returned, b.payment, b.whTax, b.advAdj, b.discount, b.settled});
        EXPECT_EQ(b.balance, b.trAmounts - b.settled);
    }
    EXPECT_EQ(listed, expected);
    // The amounts themselves: amount, returned, received, tax, advance, discount, settled.
    EXPECT_EQ(shown(vouchers::agingBalances(db.conn(), {D, 1, c, true})),
              QStringList({"11 3  2026-05-10 12001002: 800.00 - 300.00 = 500.00",
                           "32 1  2026-08-01 12001002: 1000.00 - 545.00 = 455.00",
                           "31 5  2026-09-15 12001002: 333.00 - 0.00 = 333.00",
                           "31 7  2026-09-15 12001002: 150.00 - 30.00 = 120.00",
                           "32 7  2026-09-15 12001002: 150.00 - 30.00 = 120.00"}));
    EXPECT_EQ(expected.size(), 5);
    // Every party's list holds the customer's lines among the other's, in the same order.
    QStringList everyParty;
    for (const AgingBalance& b : vouchers::agingBalances(db.conn(), {D, 1, std::nullopt, true}))
        if (b.partyCode == c)
            everyParty << line(b.tranNo, b.tranType, b.docNo, b.tranDate,
                               {b.trAmounts, b.returned, b.payment, b.whTax, b.advAdj, b.discount, b.settled});
    EXPECT_EQ(everyParty, expected);
}

// A vendor's pending list in the order the book gives the same lines: by date (none first),
// vendor invoice number as its column compares them (ASCII letters alike whatever their case,
// no other letter folded), serial and TranNo; two kinds' bills of one serial, number and date
// each a line of the group among the others.
TEST_F(AgingBalanceTest, APartysListIsInTheBooksOrderOfItsBills)
{
    const auto P = AgingLedger::Payables;
    const QDate jul(2026, 7, 1), aug(2026, 8, 1), sep(2026, 9, 1);
    const qint64 v = 21001002;
    const struct {
        int kind;
        qint64 docNo;
        const char* invNo;
        QDate date;
    } bills[] = {
        {22, 5, "b-7", aug},  {22, 3, "B-10", aug}, {22, 4, "a-7", aug},  {22, 2, "A-7", aug},
        {11, 1, "", jul},     {22, 6, "\u00C4-1", aug}, {22, 7, "\u00E4-0", aug}, {21, 9, "Z-1", sep},
        {22, 8, "c-1", aug},  {21, 8, "c-1", aug},  {22, 11, "N-1", {}},  {22, 10, "b-7", aug},
    };
    for (const auto& b : bills)
        row(P, b.kind, false, b.docNo, QString::fromUtf8(b.invNo), b.date, v, m(100), M0, M0, M0, M0);
    QStringList expected;
    for (const auto& r : db.conn()
                             .select(QStringLiteral("SELECT DocNo, VendorInvNo, TranType FROM AgingCr WHERE PartyCode = ? "
                                                    "AND TranType IN (11, 21, 22) ORDER BY TranDate, VendorInvNo, DocNo, TranNo"),
                                     {v})
                             .rows)
        expected << QStringLiteral("%1 %2 %3").arg(r.at(0).toLongLong()).arg(r.at(1).toString()).arg(r.at(2).toInt());
    QStringList listed;
    for (const AgingBalance& b : vouchers::agingBalances(db.conn(), {P, 1, v, true}))
        listed << QStringLiteral("%1 %2 %3").arg(b.docNo).arg(b.vendorInvNo).arg(b.tranType);
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(listed, QStringList({"11 N-1 22", "1  11", "2 A-7 22", "4 a-7 22", "3 B-10 22", "5 b-7 22", "10 b-7 22",
                                   "8 c-1 22", "8 c-1 21", "6 \u00C4-1 22", "7 \u00E4-0 22", "9 Z-1 21"}));
}

// A debit note's settlement row names its bill by serial, date and party; the vendor invoice
// number it carries is the one the bill's own row stores, whatever the note's form held.
class SettlementPosting : public AgingBalanceTest {
protected:
    static constexpr qint64 v = 21001002, w = 21001003;
    const QDate dec{2026, 12, 12};

    vouchers::AgingLine line(int kind, qint64 docNo, const QString& invNo, const QDate& date, qint64 party)
    {
        vouchers::AgingLine a;
        a.docNo = docNo;
        a.vendorInvNo = invNo;
        a.tranDate = date;
        a.docNo2 = ++m_serial;
        a.tranDate2 = dec;
        a.partyCode = party;
        a.tranType = kind;
        a.fyid = 1;
        return a;
    }
    // A bill of 5,000.00 written (or rewritten, `edit`) by the posting service.
    qint64 bill(qint64 docNo, const QString& invNo, const QDate& date, qint64 party, qint64 edit = 0,
                bool cancel = false)
    {
        vouchers::PostedDocument d;
        d.header.docNo = docNo;
        d.header.tranDate = date;
        d.header.tranType = 22;
        d.header.partyCode2 = party;
        d.header.fyid = 1;
        d.header.cancel = cancel;
        vouchers::AgingLine a = line(22, docNo, invNo, date, party);
        a.docNo2 = docNo;
        a.trAmount = m(5000);
        d.aging.push_back(a);
        return vouchers::postDocument(db.conn(), vouchers::purchaseBillKind(), d, edit);
    }
    // A debit note returning `amount` against the bill it names.
    qint64 debitNote(qint64 docNo, const QString& invNo, const QDate& date, qint64 party, Money amount)
    {
        vouchers::PostedDocument d;
        d.header.docNo = ++m_serial;
        d.header.tranDate = dec;
        d.header.tranType = 25;
        d.header.partyCode2 = party;
        d.header.fyid = 1;
        vouchers::AgingLine a = line(25, docNo, invNo, date, party);
        a.returned = a.totPayment = amount;
        d.aging.push_back(a);
        return vouchers::postDocument(db.conn(), vouchers::purchaseReturnKind(), d);
    }
    QString stored(qint64 tranNo)
    {
        const auto rs = db.conn().select(
            QStringLiteral("SELECT VendorInvNo, DocNo, TranDate, PartyCode FROM AgingCr WHERE TranNo = ?"), {tranNo});
        if (rs.rows.size() != 1)
            return QStringLiteral("%1 rows").arg(rs.rows.size());
        const auto& r = rs.rows[0];
        return (r.at(0).isNull() ? QStringLiteral("NULL") : QLatin1Char('\'') + r.at(0).toString() + QLatin1Char('\'')) +
               QLatin1Char(' ') + r.at(1).toString() + QLatin1Char(' ') + r.at(2).toString() + QLatin1Char(' ') +
               r.at(3).toString();
    }
    Money balanceOf(qint64 tranNo)
    {
        for (const AgingBalance& b : vouchers::agingBalances(db.conn(), {AgingLedger::Payables, 1, std::nullopt, false}))
            if (b.tranNo == tranNo)
                return b.balance;
        return m(-1);
    }
};

TEST_F(SettlementPosting, ASettlementTakesTheVendorInvoiceNumberItsBillStores)
{
    const qint64 converted = bill(5, QString(), dec, v);       // converted from an order: no number
    const qint64 upper = bill(7, QStringLiteral("K-7b"), dec, v);
    const qint64 twin = bill(7, QStringLiteral("K-7"), dec, v); // same serial and date, its own number
    const qint64 older = bill(6, QStringLiteral("x"), dec, v);
    db.conn().execute(QStringLiteral("UPDATE AgingCr SET VendorInvNo = NULL WHERE TranNo = ?"), {older});
    const struct {
        const char* name;
        qint64 docNo;
        const char* given;
        const char* written;
    } cases[] = {
        {"the bill's own number shown for a bill with none", 5, "5", "'' 5 2026-12-12 21001002"},
        {"the number of one of two twins, in another case", 7, "k-7", "'K-7' 7 2026-12-12 21001002"},
        {"the other twin", 7, "K-7B", "'K-7b' 7 2026-12-12 21001002"},
        {"an older book's null", 6, "", "NULL 6 2026-12-12 21001002"},
        {"a bill that is not there keeps what it was given", 99, "X", "'X' 99 2026-12-12 21001002"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stored(debitNote(c.docNo, QString::fromLatin1(c.given), dec, v, m(1000))),
                  QString::fromLatin1(c.written))
            << c.name;
    EXPECT_EQ(balanceOf(converted), m(4000));
    EXPECT_EQ(balanceOf(upper), m(4000));
    EXPECT_EQ(balanceOf(twin), m(4000));
    EXPECT_EQ(balanceOf(older), m(4000));
}

// A bill rewritten under another identity carries the settlements that named it, unless
// another bill still holds the identity they name. Under a live debit note it is neither
// cancelled nor given to another party: refused, nothing written; once the note is cancelled
// it may be.
TEST_F(SettlementPosting, ABillRewrittenUnderAnotherIdentityCarriesItsSettlements)
{
    const QDate later(2026, 12, 13);
    const struct {
        const char* name;
        QString invNo;
        QDate date;
        qint64 party;
        bool cancel;
        bool twin;          // another bill of the same identity stands
        bool noteCancelled; // the debit note is cancelled before the change
        const char* settlement;
        int billBalance;
        const char* refusal; // %1 the bill's serial, %2 the note's
    } cases[] = {
        {"its vendor invoice number given", QStringLiteral("K-1"), QDate(2026, 12, 12), v, false, false, false,
         "'K-1' %1 2026-12-12 21001002", 4000, ""},
        {"its date changed", QString(), later, v, false, false, false, "'' %1 2026-12-13 21001002", 4000, ""},
        {"its party changed", QStringLiteral("K-1"), QDate(2026, 12, 12), w, false, false, false,
         "'' %1 2026-12-12 21001002", 4000,
         "Purchase Bill No. %1 cannot be given to another party: Purchase Return No. %2 settles it. Delete it or take "
         "this bill out of it first."},
        {"cancelled", QStringLiteral("K-1"), QDate(2026, 12, 12), v, true, false, false, "'' %1 2026-12-12 21001002",
         4000,
         "Purchase Bill No. %1 cannot be cancelled: Purchase Return No. %2 settles it. Delete it or take this bill "
         "out of it first."},
        {"its party changed under a cancelled note", QString(), QDate(2026, 12, 12), w, false, false, true,
         "'' %1 2026-12-12 21001002", 5000, ""},
        {"cancelled under a cancelled note", QString(), QDate(2026, 12, 12), v, true, false, true,
         "'' %1 2026-12-12 21001002", -1, ""},
        {"a twin keeps the old identity", QStringLiteral("K-1"), QDate(2026, 12, 12), v, false, true, false,
         "'' %1 2026-12-12 21001002", 5000, ""},
    };
    qint64 serial = 40;
    for (const auto& c : cases) {
        ++serial;
        const qint64 b = bill(serial, QString(), dec, v);
        if (c.twin)
            bill(serial, QString(), dec, v);
        const qint64 note = debitNote(serial, QString(), dec, v, m(1000));
        ASSERT_EQ(balanceOf(b), m(c.twin ? 9000 : 4000)) << c.name; // twins of one identity are one group
        if (c.noteCancelled)
            db.setCancelled(note, true);
        const QString noteNo = db.conn().select(QStringLiteral("SELECT DocNo FROM Transactions WHERE TranNo = ?"),
                                                {note}).rows.at(0).at(0).toString();
        QString refused;
        try {
            bill(serial, c.invNo, c.date, c.party, b, c.cancel);
        } catch (const vouchers::PostingRefused& r) {
            refused = r.reason();
        }
        EXPECT_EQ(refused, QString::fromLatin1(c.refusal).arg(serial).arg(noteNo)) << c.name;
        EXPECT_EQ(stored(note), QString::fromLatin1(c.settlement).arg(serial)) << c.name;
        EXPECT_EQ(balanceOf(b), m(c.billBalance)) << c.name;
    }
}

} // namespace

// The open balance of bills and invoices over the aging tables: per document of the year its
// amount, settled total and balance, from the rows of live documents only.

#include "fixtures/TestDatabase.h"
#include "vouchers/common/AgingBalance.h"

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

} // namespace

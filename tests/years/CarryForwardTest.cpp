// Carrying a year's account balances, open invoices and bills, and stock into another year.

#include "YearsFixture.h"

#include "platform/text/Format.h"
#include "shell/ShellRules.h"
#include "shell/StockCost.h"
#include "vouchers/common/LineArithmetic.h"
#include "fixtures/AgingAgreement.h"
#include "vouchers/common/Posting.h"
#include "years/CarryForward.h"
#include "years/YearEntries.h"

#include <QDateTime>

using text::Money;
using yearstest::YearsTest;

namespace {

const appdb::CountedKinds Moving = appdb::CountedKinds::forSetting(22);

// The book of the worked example: year 1 with its opening balances, one sale and its receipt;
// year 2 "2027-28" added empty.
class CarryForwardTest : public YearsTest {
protected:
    void SetUp() override
    {
        addItems();
        customer = db.addAccount(12001, QStringLiteral("City Stores")); // 12001002
        const qint64 opening = entryOf(11);
        db.addDebit(opening, 10001001, Money::units(1000));
        db.addDebit(opening, 50001001, Money::units(500));
        db.addCredit(opening, 32001001, Money::units(1500));
        db.addStockIn(opening, QStringLiteral("A1"), 10, Money::units(50));

        fixtures::Document invoice;
        invoice.tranType = 32;
        invoice.date = QDate(2026, 8, 10);
        invoice.partyCode = customer;
        const qint64 sale = db.addDocument(invoice);
        db.addStockOut(sale, QStringLiteral("A1"), 4, Money::units(80));
        db.addDebit(sale, customer, Money::units(320));
        db.addCredit(sale, 40001001, Money::units(320));
        db.addAgingDr(sale, customer, 32, 1, QDate(2026, 8, 10), Money::units(320));

        const qint64 receipt = db.addDocument(38, 1, QDate(2026, 9, 15));
        db.addDebit(receipt, 10001001, Money::units(200));
        db.addCredit(receipt, customer, Money::units(200));
        settle(receipt, 1, QDate(2026, 8, 10), Money::units(200));

        years::saveFinancialYear(db.conn(), {2, QDate(2027, 7, 1), QDate(2028, 6, 30)}, true, 1,
                                 QDateTime(QDate(2027, 7, 2), QTime(10, 0)));
        target = entryOf(11, 2);
    }
    void settle(qint64 tranNo, qint64 docNo, const QDate& invoiceDate, Money paid, int fyid = 1)
    {
        fixtures::AgingRow r;
        r.tranNo = tranNo;
        r.docNo = docNo;
        r.tranDate = invoiceDate;
        r.partyCode = customer;
        r.tranType = 38;
        r.totPayment = paid;
        r.fyid = fyid;
        db.addAgingDr(r);
    }
    QStringList lines()
    {
        QStringList out;
        for (const auto& r : db.conn().select(QStringLiteral("SELECT AccCode, AccName, Debit, Credit, \"Desc\", Balance "
                                                             "FROM SubTransactions WHERE TranNo = ? ORDER BY Serial"),
                                              {target}).rows)
            out << QStringLiteral("%1 %2 Dr %3 Cr %4 [%5] %6")
                       .arg(r[0].toString(), r[1].toString(),
                            r[2].isNull() ? QStringLiteral("-") : db::value::toMoney(r[2]).toPlainString(),
                            r[3].isNull() ? QStringLiteral("-") : db::value::toMoney(r[3]).toPlainString(),
                            r[4].toString(), r[5].toString());
        return out;
    }
    QStringList aging(const QString& table)
    {
        QStringList out;
        const QString vendor = table == QLatin1String("AgingCr") ? QStringLiteral("VendorInvNo") : QStringLiteral("''");
        for (const auto& r : db.conn().select(
                 QStringLiteral("SELECT DocNo, DocNo2, %1, TranDate, TranDate2, PartyCode, TranType, TrAmount, "
                                "\"Return\" + Payment + WHTax + AdvAdj + Discount + TotPayment + WHTaxRt, FYID "
                                "FROM %2 WHERE TranNo = ? ORDER BY Serial").arg(vendor, table),
                 {target}).rows) {
            QStringList cells;
            for (int i = 0; i < int(r.size()); ++i)
                cells << (i == 7 ? db::value::toMoney(r[i]).toPlainString() : r[i].toString());
            out << cells.join(QLatin1Char(' '));
        }
        return out;
    }
    QStringList stock()
    {
        QStringList out;
        for (const auto& r : db.conn().select(
                 QStringLiteral("SELECT ItemCode, ItemName, LocationID, Crtn, StockIn, Rate, GrossAmt, ItemValue, Serial, "
                                "Bonus + DiscRate + DiscAmt + FOC, StockOut IS NULL, Unit, SchemeQty FROM StockFlow "
                                "WHERE TranNo = ? ORDER BY FlowId"),
                 {target}).rows)
            out << QStringLiteral("%1 %2 loc %3 crtn %4 in %5 rate %6 gross %7 value %8 serial %9 zeros %10 %11 %12 %13")
                       .arg(r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString(), r[4].toString(),
                            db::value::toMoney(r[5]).toPlainString(4), db::value::toMoney(r[6]).toPlainString(4),
                            db::value::toMoney(r[7]).toPlainString(4), r[8].toString())
                       .arg(r[9].toString(), r[10].toString(), r[11].toString(), r[12].toString());
        return out;
    }

    qint64 customer = 0;
    qint64 target = 0;
};

TEST_F(CarryForwardTest, WorkedExampleCarriesBalancesProfitAndTheOpenInvoice)
{
    const years::CarryCounts c = years::carryAccountBalances(db.conn(), 1, 2, target, Moving);
    EXPECT_EQ(c.lines, 5);
    EXPECT_EQ(c.receivables, 1);
    EXPECT_EQ(c.payables, 0);
    EXPECT_EQ(lines(), (QStringList{
                           "10001001 Cash in Hand Dr 1200.00 Cr - [] 0",
                           "12001002 City Stores Dr 120.00 Cr - [] 0",
                           "50001001 Opening Inventory Dr 300.00 Cr - [] 0",
                           "32001001 Accumulated Profit & Loss Dr - Cr 1500.00 [] 0",
                           "32001001 Accumulated Profit & Loss Dr - Cr 120.00 [] 0",
                       }));
    EXPECT_EQ(money(QStringLiteral("SELECT SUM(Debit) FROM SubTransactions WHERE TranNo = ?"), {target}),
              Money::units(1620));
    EXPECT_EQ(money(QStringLiteral("SELECT SUM(Credit) FROM SubTransactions WHERE TranNo = ?"), {target}),
              Money::units(1620));
    EXPECT_EQ(aging(QStringLiteral("AgingDr")), QStringList{"1 1  2026-08-10 2026-08-10 12001002 11 120.00 0 2"});
    // The source year's closing entry now carries its closing stock at its last day.
    EXPECT_EQ(scalar(QStringLiteral("SELECT TranDate FROM Transactions WHERE TranNo = ?"), {entryOf(51)}).toString(),
              "2027-06-30");

    EXPECT_EQ(years::carryStock(db.conn(), 1, target, Moving).lines, 1);
    EXPECT_EQ(stock(), QStringList{"A1 Apple juice loc 1 crtn 6 in 6 rate 50.0000 gross 300.0000 value 300.0000 serial 0 "
                                   "zeros 0 1 Crtns 1"});
}

TEST_F(CarryForwardTest, AFailureMidImportWritesNothing)
{
    db.conn().execute(QStringLiteral("CREATE TEMP TRIGGER NoAging BEFORE INSERT ON AgingDr "
                                     "BEGIN SELECT RAISE(ABORT, 'no room'); END"));
    EXPECT_THROW(years::carryAccountBalances(db.conn(), 1, 2, target, Moving), db::Error);
    EXPECT_EQ(lines(), QStringList());
    EXPECT_EQ(scalar(QStringLiteral("SELECT TranDate FROM Transactions WHERE TranNo = ?"), {entryOf(51)}).toString(),
              "2027-06-30");
    EXPECT_EQ(money(QStringLiteral("SELECT Debit FROM SubTransactions WHERE TranNo = ? AND AccCode = 13001001"),
                    {entryOf(51)}), Money());
    EXPECT_FALSE(db.conn().inTransaction());
    EXPECT_THROW(years::carryAccountBalances(db.conn(), 9, 2, target, Moving), db::Error);
}

TEST_F(CarryForwardTest, WhatCountsInBalancesAndOpenDocuments)
{
    // A loss: expenses of 1,000 beyond the year's income; a cancelled sale counts nowhere; a
    // fully paid invoice, an overpaid one and a cancelled one are not carried; an opening bill
    // of a supplier keeps DocNo 1 and its own number; a bill paid in part is carried once
    // although two of its rows are invoicing rows.
    const qint64 expense = db.addDocument(29, 1, QDate(2026, 10, 1));
    db.addDebit(expense, 60001001, Money::units(1000));
    db.addCredit(expense, 10001001, Money::units(1000));

    fixtures::Document cancelled;
    cancelled.tranType = 32;
    cancelled.docNo = 2;
    cancelled.date = QDate(2026, 10, 2);
    cancelled.cancelled = true;
    const qint64 dead = db.addDocument(cancelled);
    db.addDebit(dead, customer, Money::units(999));
    db.addCredit(dead, 40001001, Money::units(999));
    db.addAgingDr(dead, customer, 32, 2, QDate(2026, 10, 2), Money::units(999));

    const qint64 paid = db.addDocument(32, 3, QDate(2026, 10, 3));
    db.addAgingDr(paid, customer, 32, 3, QDate(2026, 10, 3), Money::units(50), Money::units(50));
    const qint64 over = db.addDocument(32, 4, QDate(2026, 10, 4));
    db.addAgingDr(over, customer, 32, 4, QDate(2026, 10, 4), Money::units(50), Money::units(60));

    const qint64 supplier = 21001001;
    db.addAgingCr(entryOf(11), supplier, 11, 1, QStringLiteral("V-77"), QDate(2026, 5, 20), Money::units(300));
    const qint64 bill = db.addDocument(22, 9, QDate(2026, 11, 1));
    db.addAgingCr(bill, supplier, 22, 9, QStringLiteral("INV-5"), QDate(2026, 11, 1), Money::units(400));
    db.addAgingCr(bill, supplier, 22, 9, QStringLiteral("INV-5"), QDate(2026, 11, 1), Money::units(100),
                  Money::units(150));

    years::carryAccountBalances(db.conn(), 1, 2, target, Moving);
    // Cash 1,200 - 1,000 = 200; profit 320 + 300 - 500 - 1,000 = -880 (a negative credit).
    const QStringList l = lines();
    ASSERT_EQ(l.size(), 5);
    EXPECT_EQ(l[0], "10001001 Cash in Hand Dr 200.00 Cr - [] 0");
    EXPECT_EQ(l[4], "32001001 Accumulated Profit & Loss Dr - Cr -880.00 [] 0");
    EXPECT_EQ(aging(QStringLiteral("AgingDr")), QStringList{"1 1  2026-08-10 2026-08-10 12001002 11 120.00 0 2"});
    EXPECT_EQ(aging(QStringLiteral("AgingCr")), (QStringList{"1 1 V-77 2026-05-20 2026-05-20 21001001 11 300.00 0 2",
                                                             "9 9 INV-5 2026-11-01 2026-11-01 21001001 11 350.00 0 2"}));
}

TEST_F(CarryForwardTest, OpenDocumentsReplaceTheOpeningEntrysRowsKeepingTheFirstOfEach)
{
    // The opening entry holds rows already: a bill's row under its own number wins over one
    // numbered 1 with its vendor invoice number and date, in whatever letters; a row numbered
    // 1 serves when none has its own number; of two rows that fit, the first takes the open
    // amount in place of its own, and every other row goes.
    const qint64 supplier = 21001001;
    const auto openingRow = [&](const QString& table, qint64 party, qint64 docNo, const QString& vendorInvNo,
                                const QDate& date, int amount) {
        fixtures::AgingRow r;
        r.tranNo = target;
        r.docNo = docNo;
        r.tranDate = date;
        r.partyCode = party;
        r.tranType = 11;
        r.trAmount = Money::units(amount);
        r.fyid = 2;
        r.vendorInvNo = vendorInvNo;
        return table == QLatin1String("AgingCr") ? db.addAgingCr(r) : db.addAgingDr(r);
    };
    const QString cr = QStringLiteral("AgingCr");
    openingRow(cr, supplier, 1, QStringLiteral("INV-5"), QDate(2026, 11, 1), 10);
    openingRow(cr, supplier, 9, QStringLiteral("inv-5"), QDate(2026, 11, 1), 20);
    openingRow(cr, supplier, 9, QStringLiteral("INV-5"), QDate(2026, 11, 1), 30);
    openingRow(cr, supplier, 1, QStringLiteral("INV-6"), QDate(2026, 11, 2), 40);
    openingRow(cr, supplier, 1, QStringLiteral("INV-6"), QDate(2026, 11, 2), 50);
    openingRow(cr, supplier, 12, QStringLiteral("INV-6"), QDate(2026, 11, 3), 60); // another date
    const QString dr = QStringLiteral("AgingDr");
    openingRow(dr, customer, 1, QString(), QDate(2026, 8, 10), 70);
    openingRow(dr, customer, 1, QString(), QDate(2026, 8, 10), 80);

    db.addAgingCr(db.addDocument(22, 9, QDate(2026, 11, 1)), supplier, 22, 9, QStringLiteral("INV-5"),
                  QDate(2026, 11, 1), Money::units(400));
    db.addAgingCr(db.addDocument(22, 12, QDate(2026, 11, 2)), supplier, 22, 12, QStringLiteral("INV-6"),
                  QDate(2026, 11, 2), Money::units(200));
    db.addAgingCr(db.addDocument(22, 13, QDate(2026, 11, 5)), supplier, 22, 13, QStringLiteral("INV-7"),
                  QDate(2026, 11, 5), Money::units(300));

    const years::CarryCounts c = years::carryAccountBalances(db.conn(), 1, 2, target, Moving);
    EXPECT_EQ(c.receivables, 1);
    EXPECT_EQ(c.payables, 3);
    EXPECT_EQ(aging(dr), QStringList{"1 1  2026-08-10 2026-08-10 12001002 11 120.00 0 2"});
    EXPECT_EQ(aging(cr), (QStringList{"9 9 inv-5 2026-11-01 2026-11-01 21001001 11 400.00 0 2",
                                      "1 1 INV-6 2026-11-02 2026-11-02 21001001 11 200.00 0 2",
                                      "13 13 INV-7 2026-11-05 2026-11-05 21001001 11 300.00 0 2"}));
}

TEST_F(CarryForwardTest, ZeroBalancesEmptyProfitAndAProfitAndLossAccountMadeOnce)
{
    // Year 3 has one account whose debits and credits are equal.
    years::saveFinancialYear(db.conn(), {3, QDate(2028, 7, 1), QDate(2029, 6, 30)}, true, 1, QDateTime(db.today(), {}));
    const qint64 doc = db.addDocument(41, 1, QDate(2028, 8, 1));
    db.conn().execute(QStringLiteral("UPDATE Transactions SET fyid = 3 WHERE TranNo = ?"), {doc});
    db.addDebit(doc, 10001001, Money::units(75));
    db.addCredit(doc, 10001001, Money::units(75));
    // Without its closing lines the year has no income-statement line at all.
    db.conn().execute(QStringLiteral("DELETE FROM SubTransactions WHERE TranNo = ?"), {entryOf(51, 3)});
    years::carryAccountBalances(db.conn(), 3, 2, target, Moving);
    EXPECT_EQ(lines(), (QStringList{"10001001 Cash in Hand Dr 0.00 Cr - [] 0",
                                    "32001001 Accumulated Profit & Loss Dr - Cr - [] 0"}));

    EXPECT_FALSE(years::ensureProfitAndLossAccount(db.conn()));
    db.conn().execute(QStringLiteral("DELETE FROM AccLevel3 WHERE AccCode = 32001001"));
    EXPECT_TRUE(years::ensureProfitAndLossAccount(db.conn()));
    EXPECT_FALSE(years::ensureProfitAndLossAccount(db.conn()));
    EXPECT_EQ(scalar(QStringLiteral("SELECT AccName || '|' || Level1ID || '|' || Level2ID || '|' || \"Default\" || '|' "
                                    "|| CreditLimit FROM AccLevel3 WHERE AccCode = 32001001")).toString(),
              "Accumulated Profit & Loss|320|32001|1|0");
}

// B2 is carried at its weighted-average cost of the year's end: 12.00 from the bills (the
// production line is a kind the stock-movement setting leaves out); A1 at 50.00 from its opening.
TEST_F(CarryForwardTest, StockPerItemAndLocationAtTheYearEndCost)
{
    fixtures::Item b;
    b.code = QStringLiteral("B2");
    b.name = QStringLiteral("Biscuits");
    b.valuationCost = 12.345;
    db.addItem(b);
    const qint64 purchase = db.addDocument(22, 5, QDate(2026, 9, 1));
    db.addStockIn(purchase, QStringLiteral("B2"), 30, Money::units(12));
    db.addStockIn(purchase, QStringLiteral("B2"), 5, Money::units(12), 2);
    db.addStockIn(purchase, QStringLiteral("SV"), 5, Money::units(12));       // a service
    const qint64 sale = db.addDocument(32, 5, QDate(2026, 9, 2));
    db.addStockOut(sale, QStringLiteral("B2"), 27, Money::units(20));
    db.addStockOut(sale, QStringLiteral("A1"), 7, Money::units(80));           // A1 goes below zero: 10 - 4 - 7
    db.addStockIn(db.addDocument(42, 1, QDate(2026, 9, 3)), QStringLiteral("B2"), 100, Money::units(1)); // not InvMove

    EXPECT_EQ(years::carryStock(db.conn(), 1, target, Moving).lines, 3);
    EXPECT_EQ(stock(), (QStringList{
                           "A1 Apple juice loc 1 crtn -1 in -1 rate 50.0000 gross -50.0000 value -50.0000 serial 0 "
                           "zeros 0 1 Crtns 1",
                           "B2 Biscuits loc 1 crtn 3 in 3 rate 12.0000 gross 36.0000 value 36.0000 serial 0 "
                           "zeros 0 1 Crtns 1",
                           "B2 Biscuits loc 2 crtn 5 in 5 rate 12.0000 gross 60.0000 value 60.0000 serial 0 "
                           "zeros 0 1 Crtns 1",
                       }));
    // A second import replaces: every line once.
    years::carryStock(db.conn(), 1, target, Moving);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM StockFlow WHERE TranNo = ?"), {target}), 3);
}

// The year carried, then a receipt of the new year on the carried invoice, then a late sale,
// a late purchase and a late receipt in the old year: carried again, every balance stands
// once, as the old year now closes, the invoice keeps its row and its receipt with its new
// open amount, and the aging agrees with the ledger in both years. A later receipt that
// leaves less open than the new year settled refuses the import, naming the invoice.
TEST_F(CarryForwardTest, CarriedAgainAfterLateEntriesEveryBalanceStandsOnce)
{
    EXPECT_FALSE(years::holdsOpeningBalances(db.conn(), target, false));
    EXPECT_FALSE(years::holdsOpeningBalances(db.conn(), target, true));
    years::carryAccountBalances(db.conn(), 1, 2, target, Moving);
    years::carryStock(db.conn(), 1, target, Moving);
    EXPECT_TRUE(years::holdsOpeningBalances(db.conn(), target, false));
    EXPECT_TRUE(years::holdsOpeningBalances(db.conn(), target, true));
    const qint64 carriedRow = count(QStringLiteral("SELECT Serial FROM AgingDr WHERE TranNo = ?"), {target});

    // 100.00 of the 120.00 carried received in the new year.
    const qint64 newReceipt = db.addDocument(38, 1, QDate(2027, 8, 1));
    db.conn().execute(QStringLiteral("UPDATE Transactions SET fyid = 2 WHERE TranNo = ?"), {newReceipt});
    db.addDebit(newReceipt, 10001001, Money::units(100));
    db.addCredit(newReceipt, customer, Money::units(100));
    settle(newReceipt, 1, QDate(2026, 8, 10), Money::units(100), 2);

    // Late in the old year: sale No. 2 of 500.00 (2 cartons of A1), a bill of 300.00 (6
    // cartons at 50.00), and 10.00 more received on sale No. 1.
    fixtures::Document invoice;
    invoice.tranType = 32;
    invoice.docNo = 2;
    invoice.date = QDate(2027, 6, 20);
    invoice.partyCode = customer;
    const qint64 sale = db.addDocument(invoice);
    db.addStockOut(sale, QStringLiteral("A1"), 2, Money::units(250));
    db.addDebit(sale, customer, Money::units(500));
    db.addCredit(sale, 40001001, Money::units(500));
    db.addAgingDr(sale, customer, 32, 2, invoice.date, Money::units(500));
    const qint64 supplier = 21001001;
    const qint64 bill = db.addDocument(22, 7, QDate(2027, 6, 25));
    db.addStockIn(bill, QStringLiteral("A1"), 6, Money::units(50));
    db.addDebit(bill, 50001002, Money::units(300));
    db.addCredit(bill, supplier, Money::units(300));
    db.addAgingCr(bill, supplier, 22, 7, QStringLiteral("K-7"), QDate(2027, 6, 25), Money::units(300));
    const qint64 lateReceipt = db.addDocument(38, 2, QDate(2027, 6, 28));
    db.addDebit(lateReceipt, 10001001, Money::units(10));
    db.addCredit(lateReceipt, customer, Money::units(10));
    settle(lateReceipt, 1, QDate(2026, 8, 10), Money::units(10));

    years::carryAccountBalances(db.conn(), 1, 2, target, Moving);
    years::carryStock(db.conn(), 1, target, Moving);
    // Cash 1,000 + 200 + 10; the customer 320 + 500 - 200 - 10; stock 10 - 4 - 2 + 6 = 10
    // cartons at 50.00; the supplier 300; the profit: sales 820 less the purchase 300 and the
    // change of stock (500 opening, 500 closing).
    EXPECT_EQ(lines(), (QStringList{"10001001 Cash in Hand Dr 1210.00 Cr - [] 0",
                                    "12001002 City Stores Dr 610.00 Cr - [] 0",
                                    "50001001 Opening Inventory Dr 500.00 Cr - [] 0",
                                    "21001001 " + db::value::toText(scalar(QStringLiteral(
                                                      "SELECT AccName FROM AccLevel3 WHERE AccCode = 21001001")))
                                        + " Dr - Cr 300.00 [] 0",
                                    "32001001 Accumulated Profit & Loss Dr - Cr 1500.00 [] 0",
                                    "32001001 Accumulated Profit & Loss Dr - Cr 520.00 [] 0"}));
    EXPECT_EQ(aging(QStringLiteral("AgingDr")), (QStringList{"1 1  2026-08-10 2026-08-10 12001002 11 110.00 0 2",
                                                             "2 2  2027-06-20 2027-06-20 12001002 11 500.00 0 2"}));
    EXPECT_EQ(count(QStringLiteral("SELECT MIN(Serial) FROM AgingDr WHERE TranNo = ?"), {target}), carriedRow);
    EXPECT_EQ(aging(QStringLiteral("AgingCr")),
              QStringList{"7 7 K-7 2027-06-25 2027-06-25 21001001 11 300.00 0 2"});
    EXPECT_EQ(stock(), QStringList{"A1 Apple juice loc 1 crtn 10 in 10 rate 50.0000 gross 500.0000 value 500.0000 "
                                   "serial 0 zeros 0 1 Crtns 1"});
    EXPECT_EQ(fixtures::agingLedgerDisagreements(db.conn(), 1), QStringList());
    EXPECT_EQ(fixtures::agingLedgerDisagreements(db.conn(), 2), QStringList());

    // 15.00 more received late leaves 95.00 open, below the 100.00 the new year received.
    const qint64 tooLate = db.addDocument(38, 3, QDate(2027, 6, 29));
    db.addDebit(tooLate, 10001001, Money::units(15));
    db.addCredit(tooLate, customer, Money::units(15));
    settle(tooLate, 1, QDate(2026, 8, 10), Money::units(15));
    const QStringList before = lines();
    try {
        years::carryAccountBalances(db.conn(), 1, 2, target, Moving);
        ADD_FAILURE() << "carried below what settles it";
    } catch (const vouchers::PostingRefused& e) {
        EXPECT_EQ(e.reason(), QStringLiteral("The balances were not imported: documents of this year settle more of "
                                             "these opening invoices than the year imported now leaves open. Change "
                                             "those documents first.\n\nOpening Invoice No. 1 of City Stores dated "
                                             "10-08-2026: 100.00 settled by Customer Receipt No. 1 dated 01-08-2027, "
                                             "95.00 open at the "
                                             "year's close now."));
    }
    EXPECT_EQ(lines(), before);
    EXPECT_EQ(aging(QStringLiteral("AgingDr")), (QStringList{"1 1  2026-08-10 2026-08-10 12001002 11 110.00 0 2",
                                                             "2 2  2027-06-20 2027-06-20 12001002 11 500.00 0 2"}));
    EXPECT_FALSE(db.conn().inTransaction());
}

// Carried, then every stock document of the old year deleted, then carried again: the stock
// the old year no longer ends with goes from the opening entry, as the ledger's Opening
// Inventory goes to 0.00, so that stock and ledger agree from the first day.
TEST_F(CarryForwardTest, CarriedAgainAfterTheOldYearLostItsStockLeavesNoOpeningStock)
{
    years::carryAccountBalances(db.conn(), 1, 2, target, Moving);
    EXPECT_EQ(years::carryStock(db.conn(), 1, target, Moving).lines, 1);
    EXPECT_TRUE(years::yearHasStock(db.conn(), 1, Moving));
    // A line typed in the opening stock window beside the carried one (numbered from 1).
    db.addStockIn(target, QStringLiteral("A1"), 2, Money::units(50));
    EXPECT_EQ(years::openingLines(db.conn(), target, true).lines, 2);
    EXPECT_EQ(years::openingLines(db.conn(), target, true).typed, 1);

    db.conn().execute(QStringLiteral("DELETE FROM StockFlow WHERE TranNo IN (SELECT TranNo FROM Transactions "
                                     "WHERE fyid = 1)"));
    EXPECT_FALSE(years::yearHasStock(db.conn(), 1, Moving));
    years::carryAccountBalances(db.conn(), 1, 2, target, Moving);
    const years::CarryCounts c = years::carryStock(db.conn(), 1, target, Moving);
    EXPECT_EQ(c.lines, 0);
    EXPECT_EQ(c.removed, 2);
    EXPECT_EQ(stock(), QStringList());
    EXPECT_EQ(money(QStringLiteral("SELECT Debit FROM SubTransactions WHERE TranNo = ? AND AccCode = 50001001"),
                    {target}),
              Money());
    // Carried once more, nothing is left to remove.
    EXPECT_EQ(years::carryStock(db.conn(), 1, target, Moving).removed, 0);
}

// An item sold out in the year carried comes without a line (no line of 0 is carried): until
// its first purchase in the new year it costs as entered, for an adjustment (add or reduce,
// priced at cost), for a sale and for the stock it leaves below zero.
TEST_F(CarryForwardTest, AnItemCarriedSoldOutCostsAsEnteredUntilItsFirstPurchase)
{
    fixtures::Item b;
    b.code = QStringLiteral("B2");
    b.name = QStringLiteral("Biscuits");
    b.valuationCost = 12.5;
    db.addItem(b);
    db.addStockIn(db.addDocument(22, 5, QDate(2026, 9, 1)), QStringLiteral("B2"), 4, Money::units(10));
    db.addStockOut(db.addDocument(32, 5, QDate(2026, 9, 2)), QStringLiteral("B2"), 4, Money::units(20));
    years::carryStock(db.conn(), 1, target, Moving);
    EXPECT_EQ(stock(), (QStringList{"A1 Apple juice loc 1 crtn 6 in 6 rate 50.0000 gross 300.0000 value 300.0000 "
                                    "serial 0 zeros 0 1 Crtns 1"}));

    const auto documentOfYear2 = [&](int kind, const QDate& date) {
        fixtures::Document d;
        d.tranType = kind;
        d.date = date;
        d.fyid = 2;
        return db.addDocument(d);
    };
    db.addStockOut(documentOfYear2(32, QDate(2027, 7, 10)), QStringLiteral("B2"), 2, Money::units(20));
    db.addStockIn(documentOfYear2(22, QDate(2027, 8, 1)), QStringLiteral("B2"), 10, Money::units(14));

    const struct {
        const char* what;
        QDate date;
        double cost;
    } cases[] = {{"the sale", QDate(2027, 7, 10), 12.5},
                 {"an adjustment before the purchase", QDate(2027, 7, 20), 12.5},
                 {"an adjustment on the purchase's day", QDate(2027, 8, 1), 14.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(*shell::itemCost(db.conn(), QStringLiteral("B2"), {2, c.date, false, Moving}), c.cost);
        // Stock added and stock reduced are priced alike, at the cost of the document's date.
        std::vector<vouchers::EntryLine> adjustment(2);
        for (vouchers::EntryLine& line : adjustment) {
            line.cell[vouchers::ItemCodeCol] = QStringLiteral("B2");
            line.cell[vouchers::CrtnCol] = QStringLiteral("3");
            line.cell[vouchers::PackPcsCol] = QStringLiteral("1");
        }
        vouchers::priceLinesAtCost(adjustment, db.conn(), 2, c.date, Moving);
        for (const vouchers::EntryLine& line : adjustment)
            EXPECT_EQ(line.cell[vouchers::RateCol], QString::number(c.cost));
    }
    // Two cartons below zero before the purchase, valued at the cost as entered.
    const std::vector<shell::ItemStockValue> below =
        shell::itemStockValues(db.conn(), {2, QDate(2027, 7, 20), false, Moving});
    const auto b2 = std::find_if(below.begin(), below.end(),
                                 [](const shell::ItemStockValue& v) { return v.itemCode == QStringLiteral("B2"); });
    ASSERT_NE(b2, below.end());
    EXPECT_DOUBLE_EQ(b2->quantity, -2);
    EXPECT_EQ(b2->value, Money::units(-25));
}

// Items of 12 pieces sold in loose pieces carry the pieces and the cartons they make, as the
// opening stock window enters them: one sold out carries none, one of 122 pieces 122.
TEST_F(CarryForwardTest, StockSoldInPiecesCarriesWholePieces)
{
    for (const char* code : {"TEA", "RICE"}) {
        fixtures::Item i;
        i.code = QString::fromLatin1(code);
        i.name = i.code;
        i.packPcs = 12;
        i.packing = QStringLiteral("12 x 1 kg");
        i.valuationCost = 60;
        db.addItem(i);
    }
    const qint64 opening = entryOf(11);
    db.addStockIn(opening, QStringLiteral("TEA"), 1, Money::units(60));
    db.addStockIn(opening, QStringLiteral("RICE"), 11, Money::units(60));
    const qint64 sale = db.addDocument(32, 7, QDate(2026, 9, 2));
    for (double pieces : {5.0, 5.0, 2.0})
        db.addStockOut(sale, QStringLiteral("TEA"), pieces / 12, Money::units(72));
    for (double pieces : {5.0, 5.0})
        db.addStockOut(sale, QStringLiteral("RICE"), pieces / 12, Money::units(72));
    years::carryStock(db.conn(), 1, target, Moving);
    QStringList carried;
    for (const auto& r : db.conn().select(QStringLiteral("SELECT ItemCode, Crtn, CrtnPcs, StockIn, PackPcs, Packing "
                                                         "FROM StockFlow WHERE TranNo = ? AND ItemCode IN ('TEA', 'RICE') "
                                                         "ORDER BY ItemCode"),
                                          {target}).rows)
        carried << QStringLiteral("%1 crtn %2 pcs %3 in %4 pack %5 %6")
                       .arg(r[0].toString(), text::plainNumber(r[1].toDouble()), text::plainNumber(r[2].toDouble()),
                            text::plainNumber(r[3].toDouble()), text::plainNumber(r[4].toDouble()), r[5].toString());
    EXPECT_EQ(carried, (QStringList{"RICE crtn 10.1666666666667 pcs 122 in 10.1666666666667 pack 12 12 x 1 kg"}));
}

} // namespace

// The value of the stock at a date and its posting on the year's closing entry.

#include "YearsFixture.h"

#include "shell/ShellRules.h"
#include "shell/StockCost.h"
#include "years/StockValuation.h"
#include "years/YearEntries.h"

using text::Money;
using yearstest::YearsTest;

namespace {

class StockValuationTest : public YearsTest {
protected:
    void SetUp() override
    {
        addItems();
        fixtures::Item b;
        b.code = QStringLiteral("B2");
        b.name = QStringLiteral("Biscuits");
        b.valuationCost = 12.345;
        db.addItem(b);
        // Stored costs here, so that the cases below are about which lines count.
        db.conn().execute(QStringLiteral("UPDATE StockLevel3 SET ValuationType = 0"));
    }
    qint64 document(int kind, const QDate& date, int fyid = 1, bool cancelled = false)
    {
        fixtures::Document d;
        d.tranType = kind;
        d.date = date;
        d.fyid = fyid;
        d.cancelled = cancelled;
        return db.addDocument(d);
    }
    Money value(const QDate& date, years::DateBound bound = years::DateBound::UpTo,
                const appdb::CountedKinds& invMove = Moving)
    {
        return years::stockValuation(db.conn(), {1, date, bound, invMove});
    }
    static inline const appdb::CountedKinds Moving = appdb::CountedKinds::forSetting(22);
};

TEST_F(StockValuationTest, WhichLinesCount)
{
    // A1 (cost 50): 10 in on the opening entry, 4 out on a sale; B2 (cost 12.345): 3 in.
    db.addStockIn(entryOf(11), QStringLiteral("A1"), 10, Money::units(50));
    db.addStockOut(document(32, {2026, 8, 10}), QStringLiteral("A1"), 4, Money::units(80));
    db.addStockIn(document(22, {2026, 9, 1}), QStringLiteral("B2"), 3, Money::units(12));
    // None of these count.
    db.addStockIn(document(22, {2026, 9, 1}, 1, true), QStringLiteral("A1"), 100, Money::units(1)); // cancelled
    db.addStockIn(document(22, {2026, 9, 1}, 2), QStringLiteral("A1"), 100, Money::units(1));       // other year
    db.addStockIn(document(22, {2026, 9, 1}), QStringLiteral("SV"), 100, Money::units(1));          // a service
    db.addStockIn(document(42, {2026, 9, 1}), QStringLiteral("A1"), 1000, Money::units(1));         // kind outside InvMove
    db.conn().execute(QStringLiteral("INSERT INTO StockFlow (TranNo, ItemCode, StockIn) VALUES (?, 'GONE', 5)"),
                      {entryOf(11)});                                                               // no such item
    db.addStockOut(document(32, {2026, 12, 1}), QStringLiteral("A1"), 1, Money::units(80));          // after some dates

    struct Case {
        const char* what;
        QDate date;
        years::DateBound bound;
        appdb::CountedKinds invMove;
        Money expected;
    };
    const Case cases[] = {
        {"before any line", {2026, 6, 29}, years::DateBound::UpTo, Moving, Money()},
        {"opening only", {2026, 6, 30}, years::DateBound::UpTo, Moving,
         Money::units(500)},
        {"the day itself counts", {2026, 8, 10}, years::DateBound::UpTo, Moving,
         Money::units(300)},
        {"strictly before", {2026, 8, 10}, years::DateBound::Before, Moving,
         Money::units(500)},
        // 300 + 3 x 12.345 (37.035), each item's value at the cent: 37.04
        {"unrounded cost", {2026, 9, 30}, years::DateBound::UpTo, Moving,
         Money::fromRaw(3370400)},
        {"every kind without InvMove", {2026, 9, 30}, years::DateBound::UpTo, appdb::CountedKinds(),
         Money::fromRaw(3370400) + Money::units(50000)},
        {"later sale", {2027, 6, 30}, years::DateBound::UpTo, Moving,
         Money::fromRaw(2870400)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(value(c.date, c.bound, c.invMove), c.expected);
    }
}

TEST_F(StockValuationTest, StockIsValuedAtTheWeightedCostOfItsOwnDate)
{
    // A1 at the weighted average: 10 opened at 50, 4 sold on 10 August, 10 bought at 80 on
    // 1 September, 5 taken back from a customer at 200 on 5 September (no move of the cost).
    db.conn().execute(QStringLiteral("UPDATE StockLevel3 SET ValuationType = 1 WHERE ItemCode = 'A1'"));
    db.addStockIn(entryOf(11), QStringLiteral("A1"), 10, Money::units(50));
    db.addStockOut(document(32, {2026, 8, 10}), QStringLiteral("A1"), 4, Money::units(80));
    db.addStockIn(document(22, {2026, 9, 1}), QStringLiteral("A1"), 10, Money::units(80));
    db.addStockIn(document(35, {2026, 9, 5}), QStringLiteral("A1"), 5, Money::units(200));
    struct Case {
        const char* what;
        QDate date;
        years::DateBound bound;
        Money expected;
    };
    const Case cases[] = {
        {"6 at 50", {2026, 8, 31}, years::DateBound::UpTo, Money::units(300)},
        {"before the bill", {2026, 9, 1}, years::DateBound::Before, Money::units(300)},
        {"16 at 65", {2026, 9, 1}, years::DateBound::UpTo, Money::units(1040)},
        {"21 at 65", {2026, 9, 30}, years::DateBound::UpTo, Money::units(1365)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(value(c.date, c.bound), c.expected);
    }
    // Whatever the stored cost says.
    db.conn().execute(QStringLiteral("UPDATE StockLevel3 SET ValuationCost2 = 999 WHERE ItemCode = 'A1'"));
    EXPECT_EQ(value({2026, 9, 30}), Money::units(1365));
}

TEST_F(StockValuationTest, NegativeStockLowersTheTotalAndEachItemRoundsToTheCent)
{
    db.conn().execute(QStringLiteral("UPDATE StockLevel3 SET ValuationCost2 = 0.00005 WHERE ItemCode = 'B2'"));
    db.addStockOut(document(32, {2026, 8, 1}), QStringLiteral("A1"), 2, Money::units(80));
    db.addStockIn(document(22, {2026, 8, 1}), QStringLiteral("B2"), 3, Money::units(1));
    // A1 -100.00 and B2 0.00015, each at the cent (half away from zero): -100.00 + 0.00, as
    // the inventory balances show them.
    EXPECT_EQ(value({2026, 8, 31}), Money::units(-100));
}

TEST_F(StockValuationTest, PostingWritesDateAndBothLinesWhateverTheSign)
{
    const qint64 closing = entryOf(51);
    db.addStockIn(entryOf(11), QStringLiteral("A1"), 10, Money::units(50));
    const years::ClosingStockPosting p = years::postClosingStock(db.conn(), 1, QDate(2027, 3, 31), Moving);
    EXPECT_EQ(p.tranNo, closing);
    EXPECT_EQ(p.amount, Money::units(500));
    EXPECT_EQ(scalar(QStringLiteral("SELECT TranDate FROM Transactions WHERE TranNo = ?"), {closing}).toString(),
              "2027-03-31");
    const auto lines = [&] {
        return db.conn().select(QStringLiteral("SELECT AccCode, Debit, Credit FROM SubTransactions WHERE TranNo = ? "
                                               "ORDER BY Serial"), {closing}).rows;
    };
    auto rows = lines();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][1].toLongLong(), 5000000);
    EXPECT_TRUE(rows[0][2].isNull());
    EXPECT_TRUE(rows[1][1].isNull());
    EXPECT_EQ(rows[1][2].toLongLong(), 5000000);

    // More out than in: the negative value stays on the same sides.
    db.addStockOut(document(32, {2026, 9, 1}), QStringLiteral("A1"), 12, Money::units(80));
    EXPECT_EQ(years::postClosingStock(db.conn(), 1, QDate(2027, 6, 30), Moving).amount, Money::units(-100));
    rows = lines();
    EXPECT_EQ(rows[0][1].toLongLong(), -1000000);
    EXPECT_EQ(rows[1][2].toLongLong(), -1000000);
}

TEST_F(StockValuationTest, PeriodVariantPostsTheChangeOfStock)
{
    // A1 at the weighted average: 10 opened at 40 and 1 bought at 51 before the period (41 a
    // carton), 2 bought at 67 within it (45 a carton).
    db.conn().execute(QStringLiteral("UPDATE StockLevel3 SET ValuationType = 1 WHERE ItemCode = 'A1'"));
    db.addStockIn(entryOf(11), QStringLiteral("A1"), 10, Money::units(40));
    db.addStockIn(document(22, {2026, 10, 5}), QStringLiteral("A1"), 2, Money::units(67)); // in the period
    db.addStockIn(document(22, {2026, 9, 30}), QStringLiteral("A1"), 1, Money::units(51)); // before the period
    // closing to 31 Oct: 13 x 45 = 585; opening before 1 Oct: 11 x 41 = 451
    const years::ClosingStockPosting p =
        years::postClosingStockChange(db.conn(), 1, QDate(2026, 10, 1), QDate(2026, 10, 31), Moving);
    EXPECT_EQ(p.amount, Money::units(134));
    EXPECT_EQ(p.date, QDate(2026, 10, 31));
    EXPECT_EQ(money(QStringLiteral("SELECT Credit FROM SubTransactions WHERE TranNo = ? AND AccCode = 50001006"),
                    {p.tranNo}), Money::units(134));
    // A later full posting replaces the change and the date.
    EXPECT_EQ(years::postClosingStock(db.conn(), 1, QDate(2026, 11, 30), Moving).amount, Money::units(585));
}

TEST_F(StockValuationTest, AYearWithoutLinesPostsZeroAndAYearWithoutItsEntryChangesNothing)
{
    const years::ClosingStockPosting p = years::postClosingStock(db.conn(), 1, QDate(2026, 12, 31), Moving);
    EXPECT_EQ(p.amount, Money());
    EXPECT_EQ(scalar(QStringLiteral("SELECT TranDate FROM Transactions WHERE TranNo = ?"), {p.tranNo}).toString(),
              "2026-12-31");
    db.conn().execute(QStringLiteral("DELETE FROM Transactions WHERE TranType = 51"));
    EXPECT_THROW(years::postClosingStock(db.conn(), 1, QDate(2027, 1, 31), Moving), years::MissingYearEntry);
    EXPECT_FALSE(db.conn().inTransaction());
}

TEST_F(StockValuationTest, EachItemsValueIsThePlainSumOfItsLinesAtTheCostOfItsDate)
{
    // Lines on both halves of September, so that a date in it reads the month's totals and its
    // lines either way: PK (12 a carton, averaged) opened at 60.00, bought, sold in loose
    // pieces and moved between locations; ZO (averaged) carried in as 0 cartons at 0.00 and
    // sold, so without a receipt; NR (averaged) with no receipt at all, a sale and a sale
    // return; B2 at its stored cost; the service, a cancelled bill and a kind outside InvMove
    // do not count.
    fixtures::Item pk;
    pk.code = QStringLiteral("PK");
    pk.name = QStringLiteral("Pickles");
    pk.packPcs = 12;
    pk.valuationCost = 55;
    db.addItem(pk);
    for (const char* code : {"ZO", "NR"}) {
        fixtures::Item i;
        i.code = QString::fromLatin1(code);
        i.name = i.code;
        i.valuationCost = 7.77;
        db.addItem(i);
    }
    const QString PK = QStringLiteral("PK");
    db.addStockIn(entryOf(11), PK, 10, Money::units(60));
    db.addStockIn(entryOf(11), QStringLiteral("ZO"), 0, Money());
    db.addStockIn(document(22, {2026, 9, 3}), PK, 5, *Money::parse(QStringLiteral("63.60")));
    db.addStockOut(document(32, {2026, 9, 4}), PK, 41.0 / 12, Money::units(96));
    db.addStockOut(document(32, {2026, 9, 5}), PK, 41.0 / 12, Money::units(96));
    db.addStockOut(document(32, {2026, 9, 5}), QStringLiteral("NR"), 1, Money::units(9));
    db.addStockIn(document(22, {2026, 9, 8}, 1, true), PK, 100, Money::units(1));
    db.addStockIn(document(42, {2026, 9, 9}), PK, 1000, Money::units(1));
    db.addStockOut(document(32, {2026, 9, 12}), QStringLiteral("ZO"), 2, Money::units(9));
    db.addStockIn(document(22, {2026, 9, 15}), QStringLiteral("B2"), 4, *Money::parse(QStringLiteral("9.99")));
    db.addStockIn(document(35, {2026, 9, 20}), QStringLiteral("NR"), 3, Money::units(12));
    const qint64 transfer = document(43, {2026, 9, 22});
    db.addStockOut(transfer, PK, 13.0 / 12, Money::units(70), 1);
    db.addStockIn(transfer, PK, 13.0 / 12, Money::units(70), 2);
    db.addStockIn(document(22, {2026, 9, 25}), PK, 2.5, *Money::parse(QStringLiteral("70.10")));
    db.addStockOut(document(32, {2026, 9, 26}), PK, 7.0 / 12, Money::units(96));
    db.addStockIn(document(22, {2026, 9, 26}), QStringLiteral("SV"), 3, Money::units(5));
    // A piece of PK sold under its code in small letters: one item, codes being compared
    // without case.
    db.conn().execute(QStringLiteral("UPDATE StockFlow SET ItemCode = 'pk' WHERE FlowId = ?"),
                      {db.addStockOut(document(32, {2026, 9, 29}), PK, 1.0 / 12, Money::units(8))});

    // The same from the lines themselves: each item's cartons and receipts of the counted
    // kinds, its cost as the rule says, its value at the cent.
    const auto plain = [&](const QDate& date, years::DateBound bound) {
        const db::ResultSet rs = db.conn().select(
            QStringLiteral("SELECT i.ItemCode, i.CatID, i.ValuationType, i.valuationcost1, i.ValuationCost2, "
                           "SUM(IFNULL(f.StockIn, 0) - IFNULL(f.StockOut, 0)), "
                           "TOTAL(f.StockIn) FILTER (WHERE t.TranType IN (11, 21, 22, 42, 45)), "
                           "TOTAL(f.ItemValue) FILTER (WHERE t.TranType IN (11, 21, 22, 42, 45) AND f.StockIn IS NOT NULL), "
                           "COUNT(f.StockIn) FILTER (WHERE t.TranType IN (21, 22, 42, 45)), "
                           "TOTAL(ABS(f.StockIn) + ABS(f.ItemValue)) FILTER (WHERE t.TranType = 11) "
                           "FROM StockFlow f JOIN Transactions t ON t.TranNo = f.TranNo "
                           "JOIN StockLevel3 i ON i.ItemCode = f.ItemCode WHERE t.fyid = 1 AND t.Cancel = 0 "
                           "AND t.TranType IN (11, 22, 25, 32, 35, 43, 45, 47) AND (? IS NULL OR t.TranDate %1 ?) "
                           "GROUP BY i.ItemCode ORDER BY i.ItemCode")
                .arg(bound == years::DateBound::Before ? QStringLiteral("<") : QStringLiteral("<=")),
            {date.isValid() ? QVariant(date.toString(Qt::ISODate)) : QVariant(), date.toString(Qt::ISODate)});
        std::vector<shell::ItemStockValue> out;
        for (const auto& r : rs.rows) {
            const bool averaged = r[1].toString() != QLatin1String("Service") && r[2].toInt() != 0;
            const bool received = r[8].toInt() > 0 || r[9].toDouble() != 0;
            const double quantity = r[5].toDouble();
            double cost = averaged ? r[3].toDouble() : r[4].toDouble();
            if (averaged && received)
                cost = r[6].toDouble() > 0 ? r[7].toDouble() / 10000.0 / r[6].toDouble() : 0;
            if (r[1].toString() != QLatin1String("Service") && std::abs(quantity) >= 0.00005)
                out.push_back({r[0].toString(), quantity, cost, shell::stockValue(quantity, cost)});
        }
        return out;
    };
    struct Case {
        const char* what;
        QDate date;
        years::DateBound bound;
    };
    const Case cases[] = {
        {"the first half of a month: its first days' lines", {2026, 9, 8}, years::DateBound::UpTo},
        {"the second half: the month less the days after", {2026, 9, 24}, years::DateBound::UpTo},
        {"before a day of the second half", {2026, 9, 26}, years::DateBound::Before},
        {"a month's end: its totals alone", {2026, 9, 30}, years::DateBound::UpTo},
        {"before the year's first day: the month before it", {2026, 7, 1}, years::DateBound::Before},
        {"a month before the year's months: its lines", {2026, 5, 31}, years::DateBound::UpTo},
        {"a month after the year's last", {2027, 7, 15}, years::DateBound::UpTo},
        {"the whole year", {}, years::DateBound::UpTo},
    };
    const auto check = [&](const QDate& date, years::DateBound bound) {
        const std::vector<shell::ItemStockValue> expected = plain(date, bound);
        const std::vector<shell::ItemStockValue> got =
            shell::itemStockValues(db.conn(), {1, date, bound == years::DateBound::Before, Moving});
        ASSERT_EQ(got.size(), expected.size());
        Money total;
        for (std::size_t k = 0; k < got.size(); ++k) {
            SCOPED_TRACE(expected[k].itemCode.toStdString());
            EXPECT_EQ(got[k].itemCode, expected[k].itemCode);
            EXPECT_NEAR(got[k].quantity, expected[k].quantity, 1e-9);
            EXPECT_NEAR(got[k].cost, expected[k].cost, 1e-9);
            EXPECT_EQ(got[k].value, expected[k].value);
            total += expected[k].value;
        }
        EXPECT_EQ(value(date, bound), total);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        check(c.date, c.bound);
    }
    // Every day around September, up to it and before it: the parts of the month (from its
    // 1st, 9th, 17th and 25th) whole, cut on either side of their middle, at their edges.
    for (QDate d(2026, 8, 30); d <= QDate(2026, 10, 2); d = d.addDays(1))
        for (const years::DateBound bound : {years::DateBound::UpTo, years::DateBound::Before}) {
            SCOPED_TRACE(d.toString(Qt::ISODate).toStdString() + (bound == years::DateBound::Before ? " before" : " up to"));
            check(d, bound);
        }
    // PK on 24 September: 10 + 5 - 82/12 pieces = 8.1666... cartons at (600 + 318) / 15 = 61.20:
    // 499.80; ZO -2 and NR 2 at 7.77 (no receipt): 0.00; B2 4 at its stored cost 12.345: 49.38.
    EXPECT_EQ(value({2026, 9, 24}), *Money::parse(QStringLiteral("549.18")));
}

} // namespace

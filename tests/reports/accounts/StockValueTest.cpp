// One value of stock for the whole program: the inventory balances, the item-wise profit, the
// trial balance, the balance sheet and the income statement value the same book's stock at the
// same weighted-average cost, whichever ran last, on a book with a sale return above cost and
// a transfer between locations.

#include "fixtures/TestDatabase.h"
#include "platform/db/Recordset.h"
#include "platform/db/Value.h"
#include "platform/text/Format.h"
#include "reports/accounts/StatementRules.h"
#include "reports/inventory/BalanceRules.h"
#include "reports/inventory/ProfitRules.h"
#include "shell/StockCost.h"
#include "years/CarryForward.h"
#include "years/StockValuation.h"

#include <gtest/gtest.h>

#include <functional>

namespace text {
inline void PrintTo(const Money& m, std::ostream* os)
{
    *os << m.toPlainString(4).toStdString();
}
} // namespace text

namespace {

using text::Money;

class StockValueTest : public ::testing::Test {
protected:
    static Money amount(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

    void SetUp() override
    {
        db.conn().execute(QStringLiteral("INSERT INTO StockLocation (LocationID, LocationName, Description) "
                                         "VALUES (2, 'Godown B', '')"));
        a = item("A001", 12);
        b = item("B002", 24);
        // A001, 12 a carton: 10 opened at 60.00 and 5 bought at 63.60 (61.20 a carton); 41
        // pieces sold on 1 September; 13 pieces moved to Godown B on 15 September at 70.00.
        const qint64 opening =
            db.conn().scalar(QStringLiteral("SELECT TranNo FROM Transactions WHERE TranType = 11 AND fyid = 1")).toLongLong();
        db.addStockIn(opening, a, 10, amount("60.00"));
        const qint64 bill = document(22, QDate(2026, 8, 1));
        db.addStockIn(bill, a, 5, amount("63.60"));
        // B002, 24 a carton: 10 bought at 120.00; 3 sold at 150.00; 1 taken back at 180.00 on
        // 10 September; 1 added at its cost on 20 September.
        db.addStockIn(bill, b, 10, amount("120.00"));
        const qint64 sale = document(32, QDate(2026, 9, 1));
        db.addStockOut(sale, a, 41.0 / 12, amount("96.00"));
        db.addStockOut(sale, b, 3, amount("150.00"));
        const qint64 transfer = document(43, QDate(2026, 9, 15));
        db.addStockOut(transfer, a, 13.0 / 12, amount("70.00"), 1);
        db.addStockIn(transfer, a, 13.0 / 12, amount("70.00"), 2);
        db.addStockIn(document(35, QDate(2026, 9, 10)), b, 1, amount("180.00"));
        db.addStockIn(document(45, QDate(2026, 9, 20)), b, 1, amount("120.00"));
    }

    QString item(const char* code, double packPcs)
    {
        fixtures::Item i;
        i.code = QString::fromLatin1(code);
        i.name = QString::fromLatin1(code);
        i.packPcs = packPcs;
        i.valuationCost = 1; // the stored cost, never the one used
        i.weightedAverage = true;
        return db.addItem(i);
    }

    qint64 document(int kind, const QDate& date)
    {
        fixtures::Document d;
        d.tranType = kind;
        d.docNo = ++docNo;
        d.date = date;
        return db.addDocument(d);
    }

    // The closing stock a statement or the trial balance posted on the year's closing entry.
    Money closingStock()
    {
        return db::value::toMoney(db.conn().scalar(QStringLiteral(
            "SELECT s.Debit FROM SubTransactions s JOIN Transactions t ON t.TranNo = s.TranNo "
            "WHERE t.TranType = 51 AND t.fyid = 1 AND s.AccCode = 13001001")));
    }

    // Inventory Balances up to `to`: each item's cost and value, and the total.
    QString balances(const QDate& to)
    {
        reports::BalanceRequest r;
        r.fyid = 1;
        r.from = QDate(2026, 7, 1);
        r.to = to;
        db::Recordset rows;
        const Money total = reports::runBalances(db.conn(), rows, r);
        QStringList out;
        for (bool on = rows.first(); on; on = rows.next())
            out << QStringLiteral("%1 %2 %3").arg(rows.text("ItemCode"),
                                                  text::formatNumber(rows.real("ValuationCost2"), u"0.000"),
                                                  text::formatNumber(rows.money("ItemValues"), u"0.00"));
        return out.join(u' ') + QStringLiteral(" = ") + text::formatNumber(total, u"0.00");
    }

    // The item-wise profit of the year: each item's unit cost, cost and profit.
    QString profits()
    {
        reports::ProfitRequest r;
        r.fyid = 1;
        db::Recordset rows;
        const reports::ProfitTotals t = reports::runProfits(db.conn(), rows, r);
        QStringList out;
        for (bool on = rows.first(); on; on = rows.next())
            out << QStringLiteral("%1 %2 %3 %4").arg(rows.text("ItemCode"),
                                                     text::formatNumber(rows.real("ValuationCost2"), u"0.000"),
                                                     text::formatNumber(rows.money("TtlCost"), u"0.00"),
                                                     text::formatNumber(rows.money("Profit"), u"0.00"));
        return out.join(u' ') + QStringLiteral(" = ") + text::formatNumber(t.profit, u"0.00");
    }

    fixtures::TestDatabase db;
    QString a;
    QString b;
    qint64 docNo = 0;
};

TEST_F(StockValueTest, EveryReportValuesTheStockAtOneCostWhicheverRanLast)
{
    const appdb::CountedKinds every;
    const QDate yearEnd(2027, 6, 30);
    struct Case {
        const char* name;
        QDate date;
        const char* balances; // Inventory Balances up to the date
        Money stock;          // the closing stock the statements post
    };
    // Before the return and the adjustment B002 holds 7; after them 9, still at 120.00: the
    // return at 180.00 and the transfer move no cost. A001 holds 139 pieces at 61.20 a carton.
    const Case cases[] = {
        {"5 September", QDate(2026, 9, 5), "A001 61.200 708.90 B002 120.000 840.00 = 1548.90", amount("1548.90")},
        {"the year's end", yearEnd, "A001 61.200 708.90 B002 120.000 1080.00 = 1788.90", amount("1788.90")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const reports::BalanceSheetRequest sheet{1, true, c.date, c.date, yearEnd, every};
        reports::IncomeStatementRequest income;
        income.fyid = 1;
        income.period = reports::StatementPeriod::Upto;
        income.upto = c.date;
        income.today = c.date;
        income.fyEnd = yearEnd;
        income.invMove = every;
        // Each window's work, in two orders, with the main window's cost refresh between: every
        // figure stays the same.
        const std::vector<std::pair<const char*, std::function<void()>>> steps = {
            {"trial balance", [&] { years::postClosingStock(db.conn(), 1, c.date, every); }},
            {"balance sheet", [&] { reports::postAndFillBalanceSheet(db.conn(), sheet); }},
            {"income statement", [&] { reports::postIncomeStatementStock(db.conn(), income); }},
            {"cost refresh", [&] { shell::refreshWeightedCosts(db.conn(), 1, yearEnd, every); }},
        };
        for (const bool reversed : {false, true}) {
            for (std::size_t i = 0; i < steps.size(); ++i) {
                const auto& [what, run] = steps[reversed ? steps.size() - 1 - i : i];
                run();
                EXPECT_EQ(balances(c.date), QString::fromLatin1(c.balances)) << "after the " << what;
                if (QByteArray(what) != "cost refresh") {
                    EXPECT_EQ(text::formatNumber(closingStock(), u"0.0000"), text::formatNumber(c.stock, u"0.0000"))
                        << what;
                }
                // 41 pieces of A001 at 96.00 a carton (328.00) cost 209.10; B002, 3 sold at
                // 150.00 less 1 back at 180.00, cost 240.00.
                EXPECT_EQ(profits(), QStringLiteral("A001 61.200 209.10 118.90 B002 120.000 240.00 30.00 = 148.90"))
                    << "after the " << what;
            }
        }
    }
    // The income statement of a period posts the change of stock over it: 1,788.90 at its end
    // less 1,548.90 before 2 September.
    reports::IncomeStatementRequest period;
    period.fyid = 1;
    period.period = reports::StatementPeriod::FromTo;
    period.from = QDate(2026, 9, 2);
    period.to = yearEnd;
    period.today = yearEnd;
    period.fyEnd = yearEnd;
    period.invMove = every;
    reports::postIncomeStatementStock(db.conn(), period);
    EXPECT_EQ(closingStock(), amount("240.00"));
}

// One closing stock to the cent: each item's value at the cent, as Inventory Balances shows
// it, and their sum, wherever the closing stock is posted or carried. Every item of 12 pieces
// opens with 2 cartons at Godown A and 1 at Godown B at a cost of 60.08 rising by 0.84 an
// item, and sells 5 loose pieces at A and 2 at B: 19/12 and 10/12 cartons stay, 29/12 in all,
// each item's value a third of a cent above its cent (rounded down), each location's line two
// thirds above (rounded up).
class ClosingStockTest : public ::testing::TestWithParam<std::pair<int, const char*>> {
protected:
    fixtures::TestDatabase db;
};

TEST_P(ClosingStockTest, InventoryBalancesStatementsAndTheCarryShowOneFigure)
{
    const auto [items, expected] = GetParam();
    const Money stock = *Money::parse(QString::fromLatin1(expected));
    db.conn().execute(QStringLiteral("INSERT INTO StockLocation (LocationID, LocationName, Description) "
                                     "VALUES (2, 'Godown B', '')"));
    const qint64 opening =
        db.conn().scalar(QStringLiteral("SELECT TranNo FROM Transactions WHERE TranType = 11 AND fyid = 1")).toLongLong();
    fixtures::Document sale;
    sale.tranType = 32;
    sale.date = QDate(2026, 9, 1);
    const qint64 saleNo = db.addDocument(sale);
    for (int i = 0; i < items; ++i) {
        fixtures::Item it;
        it.code = QStringLiteral("I%1").arg(i, 3, 10, QLatin1Char('0'));
        it.name = it.code;
        it.packPcs = 12;
        it.weightedAverage = true;
        const QString code = db.addItem(it);
        const Money cost = Money::units(60) + Money::fromDouble(0.08 + 0.84 * i, text::Rounding::HalfAwayFromZero, 2);
        db.addStockIn(opening, code, 2, cost, 1);
        db.addStockIn(opening, code, 1, cost, 2);
        db.addStockOut(saleNo, code, 5.0 / 12, Money::units(90), 1);
        db.addStockOut(saleNo, code, 2.0 / 12, Money::units(90), 2);
    }
    const appdb::CountedKinds every;
    const QDate yearEnd(2027, 6, 30);
    const auto posted = [&] {
        return db::value::toMoney(db.conn().scalar(QStringLiteral(
            "SELECT s.Debit FROM SubTransactions s JOIN Transactions t ON t.TranNo = s.TranNo "
            "WHERE t.TranType = 51 AND t.fyid = 1 AND s.AccCode = 13001001")));
    };

    reports::BalanceRequest balances;
    balances.fyid = 1;
    balances.from = QDate(2026, 7, 1);
    balances.to = yearEnd;
    db::Recordset rows;
    EXPECT_EQ(reports::runBalances(db.conn(), rows, balances), stock) << "Inventory Balances";

    years::postClosingStock(db.conn(), 1, yearEnd, every);
    EXPECT_EQ(posted(), stock) << "trial balance";
    db.conn().execute(QStringLiteral("UPDATE SubTransactions SET Debit = 0 WHERE AccCode = 13001001"));
    reports::postAndFillBalanceSheet(db.conn(), {1, true, yearEnd, yearEnd, yearEnd, every});
    EXPECT_EQ(posted(), stock) << "balance sheet";
    db.conn().execute(QStringLiteral("UPDATE SubTransactions SET Debit = 0 WHERE AccCode = 13001001"));
    reports::IncomeStatementRequest income;
    income.fyid = 1;
    income.period = reports::StatementPeriod::Upto;
    income.upto = yearEnd;
    income.today = yearEnd;
    income.fyEnd = yearEnd;
    income.invMove = every;
    reports::postIncomeStatementStock(db.conn(), income);
    EXPECT_EQ(posted(), stock) << "income statement";
    // Over a period that starts after the opening: the change from the opening stock, each
    // end valued alike (the opening's 3 cartons of each item are whole cents).
    income.period = reports::StatementPeriod::FromTo;
    income.from = QDate(2026, 8, 1);
    income.to = yearEnd;
    reports::postIncomeStatementStock(db.conn(), income);
    const Money openingStock = years::stockValuation(db.conn(), {1, QDate(2026, 8, 1), years::DateBound::Before, every});
    EXPECT_EQ(posted(), stock - openingStock) << "income statement of a period";

    // The carry: the opening inventory line and the item lines of the next year.
    fixtures::Document next;
    next.tranType = 11;
    next.date = QDate(2027, 7, 1);
    const qint64 target = db.addDocument(next);
    db.conn().execute(QStringLiteral("UPDATE Transactions SET fyid = 2 WHERE TranNo = ?"), {target});
    years::carryAccountBalances(db.conn(), 1, 2, target, every);
    EXPECT_EQ(db::value::toMoney(db.conn().scalar(
                  QStringLiteral("SELECT Debit FROM SubTransactions WHERE TranNo = ? AND AccCode = 50001001"), {target})),
              stock)
        << "carried opening inventory";
    years::carryStock(db.conn(), 1, target, every);
    EXPECT_EQ(db::value::toMoney(db.conn().scalar(
                  QStringLiteral("SELECT SUM(ItemValue) FROM StockFlow WHERE TranNo = ?"), {target})),
              stock)
        << "carried stock lines";
    // Each line at the cent, the item's last location taking what is left of its value: the
    // first item's 19/12 carton at Godown A at 60.08 is 95.13 (95.1267), and of its 145.19
    // (145.1933) Godown B takes 50.06 (50.0667 on its own).
    QStringList first;
    for (const auto& r : db.conn().select(QStringLiteral("SELECT ItemValue FROM StockFlow WHERE TranNo = ? AND "
                                                         "ItemCode = 'I000' ORDER BY LocationID"),
                                          {target}).rows)
        first << text::formatNumber(db::value::toMoney(r[0]), u"0.0000");
    EXPECT_EQ(first, (QStringList{"95.1300", "50.0600"}));
}

// The three items sum to 441.67 before rounding, the 400 to 220,071.33 (220,071.27 with the
// kept millionths of loose pieces).
INSTANTIATE_TEST_SUITE_P(Books, ClosingStockTest,
                         ::testing::Values(std::make_pair(3, "441.66"), std::make_pair(400, "220070.00")));

} // namespace

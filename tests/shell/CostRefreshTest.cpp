// The weighted-average cost refresh: what it counts, what it writes, and the reload of the
// shared item list after it.

#include "ShellFixture.h"

#include "shell/StockCost.h"

using shelltest::ShellTest;
using text::Money;

namespace {

class CostRefreshTest : public ShellTest {
protected:
    void SetUp() override
    {
        db.addCategory(QStringLiteral("GEN"), QStringLiteral("General"));
        generalSub = db.addSubCategory(QStringLiteral("GEN"), QStringLiteral("Everyday"));
        // The category "Service" comes with the database.
        serviceSub = db.addSubCategory(QStringLiteral("Service"), QStringLiteral("Labour"));
    }

    QString item(const QString& code, double cost, bool weighted = true, const QString& sub = {})
    {
        fixtures::Item i = itemOf(code, code, sub.isEmpty() ? generalSub : sub);
        i.valuationCost = cost;
        i.weightedAverage = weighted;
        return db.addItem(i);
    }
    qint64 purchase(qint64 docNo, const QDate& date = QDate(2026, 9, 1), int fyid = 1, int kind = 22)
    {
        fixtures::Document d;
        d.tranType = kind;
        d.docNo = docNo;
        d.date = date;
        d.fyid = fyid;
        return db.addDocument(d);
    }
    double cost(const QString& code)
    {
        return db.conn().scalar(QStringLiteral("SELECT ValuationCost2 FROM StockLevel3 WHERE ItemCode = ?"), {code})
            .toDouble();
    }
    int refresh(const appdb::CountedKinds& invMove = appdb::CountedKinds::forSetting(22))
    {
        return shell::refreshWeightedCosts(db.conn(), 1, QDate(2027, 6, 30), invMove);
    }

    QString generalSub;
    QString serviceSub;
};

TEST_F(CostRefreshTest, TwoReceiptsGiveTheirWeightedAverage)
{
    // A code may carry an apostrophe.
    const QString a = item(QStringLiteral("O'NEIL"), 99);
    db.addStockIn(purchase(1), a, 10, Money::units(100)); // 1000
    db.addStockIn(purchase(2), a, 30, Money::units(120)); // 3600
    // A sale takes stock out: neither its quantity nor its value counts.
    db.addStockOut(purchase(1, QDate(2026, 10, 1), 1, 32), a, 5, Money::units(500));
    EXPECT_EQ(refresh(), 1);
    EXPECT_DOUBLE_EQ(cost(a), 115.0);
}

TEST_F(CostRefreshTest, WhatIsLeftOut)
{
    const QString cancelledOnly = item(QStringLiteral("C"), 7.5);
    const qint64 cancelled = purchase(3);
    db.setCancelled(cancelled, true);
    db.addStockIn(cancelled, cancelledOnly, 10, Money::units(100));

    const QString mixed = item(QStringLiteral("M"), 1);
    db.addStockIn(purchase(4), mixed, 10, Money::units(50));
    db.addStockIn(cancelled, mixed, 10, Money::units(500));

    const QString service = item(QStringLiteral("S"), 12, true, serviceSub);
    db.addStockIn(purchase(5), service, 10, Money::units(100));

    const QString flaggedNo = item(QStringLiteral("N"), 40, false);
    db.addStockIn(purchase(6), flaggedNo, 10, Money::units(100));

    const QString earlier = item(QStringLiteral("E"), 33);
    db.addStockIn(purchase(7, QDate(2025, 9, 1), 2), earlier, 10, Money::units(100));

    const QString lateDated = item(QStringLiteral("L"), 44);
    db.addStockIn(purchase(8, QDate(2027, 7, 2)), lateDated, 10, Money::units(100));

    const QString zero = item(QStringLiteral("Z"), 5);
    db.addStockIn(purchase(9), zero, 0, Money::units(100));

    EXPECT_EQ(refresh(), 2); // M and Z
    EXPECT_DOUBLE_EQ(cost(cancelledOnly), 7.5);
    EXPECT_DOUBLE_EQ(cost(mixed), 50.0);
    EXPECT_DOUBLE_EQ(cost(service), 12.0);
    EXPECT_DOUBLE_EQ(cost(flaggedNo), 40.0);
    EXPECT_DOUBLE_EQ(cost(earlier), 33.0);
    EXPECT_DOUBLE_EQ(cost(lateDated), 44.0);
    EXPECT_DOUBLE_EQ(cost(zero), 0.0);
}

TEST_F(CostRefreshTest, OnlyGoodsReceivedFromOutsideMoveTheCost)
{
    // Bought at 120 (a bill) and 100 (a sales-tax purchase), produced at 90, added at 110,
    // opened at 130; taken back from a customer at 180, moved in from another location at 500,
    // on a sale order at 300: only the first five count, and of those the kinds the
    // stock-movement setting counts.
    const QString a = item(QStringLiteral("A"), 0);
    struct Receipt {
        int kind;
        qint64 rate;
    };
    const Receipt receipts[] = {{22, 120}, {21, 100}, {42, 90}, {45, 110}, {11, 130}, {35, 180}, {43, 500}, {93, 300}};
    qint64 docNo = 0;
    for (const Receipt& r : receipts)
        db.addStockIn(purchase(++docNo, QDate(2026, 9, 1), 1, r.kind), a, 10, Money::units(r.rate));
    struct Case {
        const char* name;
        appdb::CountedKinds invMove;
        double cost;
    };
    const Case cases[] = {
        {"every kind", appdb::CountedKinds(), 110.0},                         // 5,500.00 over 50 cartons
        {"invoices move stock", appdb::CountedKinds::forSetting(22), 120.0}, // 3,600.00 over 30
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refresh(c.invMove), 1);
        EXPECT_DOUBLE_EQ(cost(a), c.cost);
        EXPECT_DOUBLE_EQ(*shell::itemCost(db.conn(), a, {1, QDate(2026, 9, 1), false, c.invMove}), c.cost);
    }
    EXPECT_FALSE(shell::itemCost(db.conn(), QStringLiteral("NONE"), {1, QDate(2026, 9, 1), false, {}}).has_value());
}

TEST_F(CostRefreshTest, ADateBeforeTheFirstReceiptCostsAsEnteredWhateverTheRefreshWrote)
{
    // Taken back from a customer on 01-08 before any receipt, first bought on 01-09 at 120.
    const QString a = item(QStringLiteral("A"), 50);
    db.addStockIn(purchase(1, QDate(2026, 8, 1), 1, 35), a, 2, Money::units(200));
    db.addStockIn(purchase(2, QDate(2026, 9, 1)), a, 10, Money::units(120));
    const appdb::CountedKinds every;
    auto costOn = [&](const QDate& date) { return *shell::itemCost(db.conn(), a, {1, date, false, every}); };
    EXPECT_DOUBLE_EQ(costOn(QDate(2026, 8, 15)), 50.0);
    EXPECT_EQ(refresh(every), 1);
    EXPECT_DOUBLE_EQ(cost(a), 120.0);
    EXPECT_DOUBLE_EQ(costOn(QDate(2026, 8, 15)), 50.0);
    EXPECT_DOUBLE_EQ(costOn(QDate(2026, 9, 1)), 120.0);
    // An item priced by hand keeps the cost it was given.
    const QString manual = item(QStringLiteral("M"), 70, false);
    db.conn().execute(QStringLiteral("UPDATE StockLevel3 SET valuationcost1 = 0 WHERE ItemCode = ?"), {manual});
    EXPECT_DOUBLE_EQ(*shell::itemCost(db.conn(), manual, {1, QDate(2026, 8, 15), false, every}), 70.0);
}

TEST_F(CostRefreshTest, CostTimerRefreshesAndReloadsTheItemList)
{
    const QString a = item(QStringLiteral("A"), 99);
    db.addStockIn(purchase(1), a, 10, Money::units(100));
    db.addStockIn(purchase(2), a, 30, Money::units(120));

    auto p = loadParent(1);
    p->InvMove = appdb::CountedKinds::forSetting(22);
    p->MDIForm_Load();
    ASSERT_TRUE(p->InvTimer.fireNow());
    ASSERT_TRUE(p->InvListRst.find("ItemCode", a));
    EXPECT_DOUBLE_EQ(p->InvListRst.real("ValuationCost2"), 99.0);

    EXPECT_FALSE(p->CostTimer.isArmed()); // waits until a form arms it
    p->CostTimer.arm();
    ASSERT_TRUE(p->CostTimer.fireNow());
    EXPECT_DOUBLE_EQ(cost(a), 115.0);
    ASSERT_TRUE(p->InvListRst.find("ItemCode", a));
    EXPECT_DOUBLE_EQ(p->InvListRst.real("ValuationCost2"), 115.0);
    EXPECT_FALSE(p->CostTimer.isArmed());
}

TEST_F(CostRefreshTest, AFailedRefreshIsSaidOnceByEachOpenWindowThatAskedForIt)
{
    const QString a = item(QStringLiteral("A"), 99);
    db.addStockIn(purchase(1), a, 10, Money::units(100));
    db.addStockIn(purchase(2), a, 30, Money::units(120));
    auto p = loadParent(1);
    p->InvMove = appdb::CountedKinds::forSetting(22);
    p->MDIForm_Load();
    svc.clearRecords();
    db.conn().execute(QStringLiteral("CREATE TRIGGER NoCost BEFORE UPDATE OF ValuationCost2 ON StockLevel3 "
                                     "BEGIN SELECT RAISE(ABORT, 'no costs today'); END"));

    QWidget balances;
    balances.setWindowTitle(QStringLiteral("Inventory Balances"));
    QWidget profits;
    profits.setWindowTitle(QStringLiteral("Item-Wise Profits"));
    p->needCostRefresh(&balances);
    p->needCostRefresh(&profits);
    p->needCostRefresh(&balances); // opened twice before the refresh ran: said once
    {
        QWidget closed; // closed before the refresh ran: says nothing
        closed.setWindowTitle(QStringLiteral("Trial Balance"));
        p->needCostRefresh(&closed);
    }
    ASSERT_TRUE(p->CostTimer.isArmed());
    ASSERT_TRUE(p->CostTimer.fireNow());
    const QString said = QStringLiteral("The weighted-average costs could not be brought up to date, so stock is "
                                        "valued at the costs last stored.\n\nReason: no costs today");
    ASSERT_EQ(svc.messages().size(), 2);
    EXPECT_EQ(svc.messages()[0].title, QStringLiteral("Inventory Balances"));
    EXPECT_EQ(svc.messages()[1].title, QStringLiteral("Item-Wise Profits"));
    for (const auto& m : svc.messages()) {
        EXPECT_EQ(m.text, said);
        EXPECT_EQ(m.icon, ui::Icon::Critical);
    }
    EXPECT_DOUBLE_EQ(cost(a), 99.0);

    // A refresh no window asked for (a document form's) fails without a word, and so does a
    // later one: each request is answered once.
    p->CostTimer.arm();
    ASSERT_TRUE(p->CostTimer.fireNow());
    EXPECT_EQ(svc.messages().size(), 2);

    // A refresh that succeeds says nothing and answers its requests.
    db.conn().execute(QStringLiteral("DROP TRIGGER NoCost"));
    p->needCostRefresh(&balances);
    ASSERT_TRUE(p->CostTimer.fireNow());
    EXPECT_DOUBLE_EQ(cost(a), 115.0);
    db.conn().execute(QStringLiteral("CREATE TRIGGER NoCost BEFORE UPDATE OF ValuationCost2 ON StockLevel3 "
                                     "BEGIN SELECT RAISE(ABORT, 'no costs today'); END"));
    db.addStockIn(purchase(3), a, 10, Money::units(200));
    p->CostTimer.arm();
    ASSERT_TRUE(p->CostTimer.fireNow());
    EXPECT_EQ(svc.messages().size(), 2);
}

} // namespace

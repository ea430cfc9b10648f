// The bin-card store (reports::BinBalanceRefresh) step by step on a book of nine items, one of
// them on every document: each way it reads (the year whole, or a few stale items), writing only
// the quantities that are new or differ, with lines that no longer count, an item code spelled
// in another case, an undated document, a line's unit changed and a second year. After every
// store each quantity equals a fresh running sum of its lines, exactly, and each item's largest
// and smallest quantity by month and unit the fresh ones of its lines.

#include "db/KeptTotals.h"
#include "fixtures/TestDatabase.h"
#include "reports/inventory/MultiBinRules.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using text::Money;

class BinStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 1; i <= 9; ++i)
            items << db.addItem(QStringLiteral("I%1").arg(i), QStringLiteral("Item %1").arg(i), 12, Money::units(3),
                                Money::units(4));
        // Writes to the stored quantities, counted by the test's own triggers.
        db.conn().executeScript(QStringLiteral(
            "CREATE TEMP TABLE Writes (n INTEGER NOT NULL); INSERT INTO temp.Writes VALUES (0); "
            "CREATE TEMP TRIGGER WroteIn AFTER INSERT ON main.StockRunning BEGIN UPDATE Writes SET n = n + 1; END; "
            "CREATE TEMP TRIGGER WroteOver AFTER UPDATE ON main.StockRunning BEGIN UPDATE Writes SET n = n + 1; END; "
            "CREATE TEMP TRIGGER WroteOff AFTER DELETE ON main.StockRunning BEGIN UPDATE Writes SET n = n + 1; END;"));
    }

    qint64 document(const QDate& date, int fyid = 1)
    {
        fixtures::Document d;
        d.tranType = 22;
        d.docNo = ++docNo;
        d.date = date;
        d.fyid = fyid;
        return db.addDocument(d);
    }

    fixtures::TestDatabase db;
    QStringList items;
    qint64 docNo = 0;
};

TEST_F(BinStoreTest, EachWayOfStoringLeavesTheQuantitiesOfAFreshSum)
{
    const appdb::CountedKinds every;
    const QDate first(2026, 7, 1);
    // Day d of 70 from the year's first: a bill of 41/12 cartons of I1 (its lines fill more
    // than a batch of written rows), and one more item in turn, in on odd days, out on even.
    std::vector<qint64> days;
    for (int d = 0; d < 70; ++d) {
        const qint64 tranNo = document(first.addDays(d));
        db.addStockIn(tranNo, items[0], 41.0 / 12, Money::units(3));
        if (d % 2)
            db.addStockIn(tranNo, items[1 + d % 8], 1.25, Money::units(3));
        else
            db.addStockOut(tranNo, items[1 + d % 8], 0.75, Money::units(3));
        days.push_back(tranNo);
    }
    const auto writes = [this] { return db.conn().scalar(QStringLiteral("SELECT n FROM temp.Writes")).toInt(); };
    const auto staleEveryItem = [this] {
        db.conn().execute(QStringLiteral("INSERT OR IGNORE INTO ItemStale (fyid, ItemCode) SELECT 1, ItemCode FROM StockLevel3"));
    };
    struct Case {
        const char* what;
        std::function<void()> change; // made before the store
        int fyid;
        int written;   // lines whose quantity is new or changed
        int rowWrites; // rows of StockRunning written or deleted
    };
    const Case cases[] = {
        // No filter yet: the year is written whole, its 140 lines.
        {"the first store", {}, 1, 140, 140},
        {"nothing changed", {}, 1, 0, 0},
        // Two stale items of nine are read by the items' index. Day 2's bill cancelled: I1's 67
        // lines after it and I4's 8 change, and its two lines lose theirs.
        {"a cancelled bill, its items' lines read alone", [&] { db.setCancelled(days[2], true); }, 1, 75, 77},
        // A line of "i5" dated the first day, after that day's lines: one item with I5, whose nine
        // lines follow it.
        {"an item code in lower case",
         [&] {
             const qint64 flowId = db.addStockIn(document(first), items[4], 2, Money::units(3));
             db.conn().execute(QStringLiteral("UPDATE StockFlow SET ItemCode = 'i5' WHERE FlowId = ?"), {flowId});
         },
         1, 10, 10},
        // An undated bill comes before every dated line: I6's nine lines change, and the new
        // line's own, carried on as the last when it was dated.
        {"an undated bill",
         [&] {
             const qint64 tranNo = document(QDate(2026, 12, 1));
             db.addStockIn(tranNo, items[5], 2, Money::units(3));
             db.conn().execute(QStringLiteral("UPDATE Transactions SET TranDate = NULL WHERE TranNo = ?"), {tranNo});
         },
         1, 10, 10},
        // A line of I3 given another unit: the item is stale, its quantities stay and its
        // figures by month are written again with the unit.
        {"a line's unit changed",
         [&] {
             db.conn().execute(QStringLiteral("UPDATE StockFlow SET Unit = 'Dozen' WHERE FlowId = (SELECT MAX(FlowId) "
                                              "FROM StockFlow WHERE ItemCode = ?)"),
                               {items[2]});
             EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM ItemStale")).toInt(), 1);
         },
         1, 0, 0},
        // A line after I2's last (day 64's, in September), saved in a unit of its own: it carries
        // the item's quantity and its month's figures on as it is written, with nothing stale and
        // nothing for the store.
        {"a line carried on in a unit of its own",
         [&] {
             db.conn().execute(QStringLiteral("UPDATE StockLevel3 SET Unit = 'Box' WHERE ItemCode = ?"), {items[1]});
             db.addStockOut(document(first.addDays(80)), items[1], 2.5, Money::units(3));
             EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM ItemFilterStale")).toInt(), 0);
             EXPECT_EQ(db.conn()
                           .scalar(QStringLiteral("SELECT group_concat(Unit || ' ' || Most || ' ' || Least, ', ') FROM "
                                                  "ItemRunningMonth WHERE ItemCode = ? AND Month = '2026-09'"),
                                   {items[1]})
                           .toString(),
                       QStringLiteral("Box -9.25 -9.25, Crtns -6.75 -6.75"));
         },
         1, 0, 0},
        // Every item stale: the year is read whole, and only what differs written.
        {"every item stale, nothing changed", staleEveryItem, 1, 0, 0},
        // Day 60's bill cancelled: I1's 9 lines after it and I6's one change; its two lines lose theirs.
        {"every item stale, a cancelled bill",
         [&] {
             staleEveryItem();
             db.setCancelled(days[60], true);
         },
         1, 10, 12},
        // A bill on the first day with every item: every line after it changes (all but the
        // first day's three lines and the undated one, 135 of 139) and its nine lines are new.
        {"a bill dated back with every item",
         [&] {
             const qint64 tranNo = document(first);
             for (const QString& item : items)
                 db.addStockIn(tranNo, item, 1, Money::units(3));
         },
         1, 144, 144},
        // The next year's first store writes its two lines under a filter of its own; the
        // first year's is left as it was.
        {"a second year",
         [&] {
             const qint64 tranNo = document(QDate(2027, 7, 2), 2);
             db.addStockIn(tranNo, items[0], 3, Money::units(3));
             db.addStockOut(tranNo, items[1], 1, Money::units(3));
         },
         2, 2, 2},
        {"the first year after the second", {}, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.change)
            c.change();
        db.conn().execute(QStringLiteral("UPDATE temp.Writes SET n = 0"));
        EXPECT_EQ(reports::BinBalanceRefresh(db.conn(), c.fyid, every), c.written);
        EXPECT_EQ(writes(), c.rowWrites);
        const fixtures::RunningDifference d = fixtures::compareRunningBalances(db.conn());
        EXPECT_FALSE(d.any()) << d.itemLines << " lines, " << d.itemLasts << " last lines, " << d.itemMonths << " months differ";
        EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM ItemStale")).toInt(), 0);
        EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM ItemFilterStale")).toInt(), 0);
    }
    // One item's last line under its first spelling: I5's, whatever its other lines' case.
    EXPECT_EQ(db.conn()
                  .scalar(QStringLiteral("SELECT group_concat(ItemCode || ' ' || IFNULL(TranDate, '-') || ' ' || Running, ', ') "
                                         "FROM ItemRunning r JOIN ItemRunningFilter k ON k.SetId = r.SetId "
                                         "WHERE k.fyid = 1 AND r.ItemCode IN ('I5', 'I6')"))
                  .toString(),
              QStringLiteral("I5 2026-09-06 14.25, I6 2026-09-07 -3.0"));
}

} // namespace

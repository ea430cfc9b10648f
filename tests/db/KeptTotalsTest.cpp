// The kept totals read as the lines of a year up to a date, built for a book made without
// them, and rebuilt with the difference told.

#include "db/Database.h"
#include "db/KeptTotals.h"
#include "fixtures/TestDatabase.h"

#include <gtest/gtest.h>

using fixtures::TestDatabase;
using text::Money;

namespace {

Money m(const char* v)
{
    return *Money::parse(QString::fromLatin1(v));
}

// A year of lines around the cuts the readers make: month ends, first days, the middle of a
// month, the opening entry's day before the year, a cancelled document and the year before.
class KeptTotalsBook : public ::testing::Test {
protected:
    void SetUp() override
    {
        acc = t.addAccount(12001, QStringLiteral("Retail Mart"));
        item = t.addItem(QStringLiteral("SOAP01"), QStringLiteral("Soap"), 12, Money(), Money());
        struct Doc {
            QDate date;
            const char* amount;
            double quantity;
            int fyid;
            bool cancelled;
        };
        const Doc docs[] = {
            {{2026, 6, 30}, "100", 5.42, 1, false},   // dated the day before its year
            {{2026, 7, 1}, "10.5", 0.4167, 1, false},
            {{2026, 7, 15}, "20", 1.0 / 12, 1, false},
            {{2026, 7, 16}, "30", 2, 1, false},
            {{2026, 7, 31}, "40", 3, 1, false},
            {{2026, 8, 1}, "50", 0.1, 1, false},
            {{2026, 8, 20}, "60", 0.2, 1, false},
            {{2026, 8, 20}, "999", 9, 1, true},      // cancelled
            {{2026, 9, 30}, "70", 0.3, 1, false},
            {{2026, 3, 3}, "888", 8, 2, false},      // another year
        };
        for (const Doc& d : docs) {
            fixtures::Document h;
            h.tranType = 32;
            h.date = d.date;
            h.fyid = d.fyid;
            h.cancelled = d.cancelled;
            const qint64 tranNo = t.addDocument(h);
            t.addDebit(tranNo, acc, m(d.amount));
            t.addCredit(tranNo, 40001001, m(d.amount));
            t.addStockOut(tranNo, item, d.quantity, m("3"));
        }
    }

    // The account's debits and the item's stock out through `last`, read from the totals.
    std::pair<qint64, qint64> fromTotals(const QDate& last)
    {
        const appdb::TotalsPart a = appdb::accountTotalsThrough(1, last);
        db::Params p = a.params;
        p << acc;
        const qint64 debits =
            t.conn().scalar(QStringLiteral("SELECT IFNULL(SUM(Debit), 0) FROM (%1) WHERE AccCode = ?").arg(a.sql), p)
                .toLongLong();
        const appdb::TotalsPart i = appdb::itemTotalsThrough(1, last);
        p = i.params;
        p << item;
        const qint64 out =
            t.conn().scalar(QStringLiteral("SELECT IFNULL(SUM(QtyOut), 0) FROM (%1) WHERE ItemCode = ?").arg(i.sql), p)
                .toLongLong();
        return {debits, out};
    }

    // The same summed over the lines.
    std::pair<qint64, qint64> fromLines(const QDate& last)
    {
        const QString dated = last.isValid() ? QStringLiteral(" AND t.TranDate <= ?") : QString();
        db::Params p{acc};
        if (last.isValid())
            p << last;
        const qint64 debits =
            t.conn()
                .scalar(QStringLiteral("SELECT IFNULL(SUM(s.Debit), 0) FROM SubTransactions s JOIN Transactions t "
                                       "ON t.TranNo = s.TranNo WHERE s.AccCode = ? AND t.fyid = 1 AND t.Cancel = 0")
                            + dated,
                        p)
                .toLongLong();
        p = {item};
        if (last.isValid())
            p << last;
        const qint64 out = t.conn()
                               .scalar(QStringLiteral("SELECT IFNULL(SUM(CAST(ROUND(f.StockOut * 1000000) AS INTEGER)), 0) "
                                                      "FROM StockFlow f JOIN Transactions t ON t.TranNo = f.TranNo "
                                                      "WHERE f.ItemCode = ? AND t.fyid = 1 AND t.Cancel = 0")
                                           + dated,
                                       p)
                               .toLongLong();
        return {debits, out};
    }

    TestDatabase t;
    qint64 acc = 0;
    QString item;
};

TEST_F(KeptTotalsBook, ReadAsTheLinesUpToEveryKindOfDate)
{
    struct Case {
        QDate last;
        qint64 debits; // ten-thousandths
    };
    const Case cases[] = {
        {{}, 3805000},             // the whole year
        {{2026, 6, 29}, 0},        // before the opening entry
        {{2026, 6, 30}, 1000000},  // a month's last day: the opening entry alone
        {{2026, 7, 1}, 1105000},   // a first day
        {{2026, 7, 15}, 1305000},  // the first half of a month: its lines from the first
        {{2026, 7, 16}, 1605000},  // the second half: the month less the lines after
        {{2026, 7, 30}, 1605000},
        {{2026, 7, 31}, 2005000},
        {{2026, 8, 20}, 3105000},  // the cancelled line of the same day does not count
        {{2026, 9, 29}, 3105000},
        {{2027, 6, 30}, 3805000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last.toString(Qt::ISODate).toStdString());
        const auto [debits, out] = fromTotals(c.last);
        EXPECT_EQ(debits, c.debits);
        EXPECT_EQ(std::make_pair(debits, out), fromLines(c.last));
    }
    // 5.42 + 0.4167 + 1/12 + ... is exact in millionths.
    EXPECT_EQ(fromTotals({2026, 7, 1}).second, 5836700);
}

TEST_F(KeptTotalsBook, ABookWithoutThemGetsThemOnOpening)
{
    const QString path = t.path();
    const appdb::TotalsDifference none = appdb::compareKeptTotals(t.conn());
    EXPECT_FALSE(none.any());
    const qint64 rows = t.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM AccTotals")).toLongLong();
    ASSERT_GT(rows, 0);
    // A book of the program before the totals: no tables, no triggers.
    for (const auto& r : t.conn().select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger'")).rows)
        t.conn().execute(QStringLiteral("DROP TRIGGER \"%1\"").arg(r[0].toString()));
    t.conn().executeScript(QStringLiteral("DROP TABLE AccTotals; DROP TABLE ItemTotals; DROP TABLE AccStale; "
                                          "DROP TABLE ItemStale; DROP TABLE ItemRunningFilter; DROP TABLE RunningStore;"));
    t.conn().close();
    db::Connection conn;
    appdb::openOrCreate(conn, path);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM AccTotals")).toLongLong(), rows);
    EXPECT_FALSE(appdb::compareKeptTotals(conn).any());
    // The triggers came back with the tables.
    const qint64 tranNo = conn.scalar(QStringLiteral("SELECT MAX(TranNo) FROM Transactions WHERE fyid = 1")).toLongLong();
    conn.execute(QStringLiteral("UPDATE Transactions SET TranDate = '2026-12-01' WHERE TranNo = ?"), {tranNo});
    EXPECT_FALSE(appdb::compareKeptTotals(conn).any());
}

TEST_F(KeptTotalsBook, RebuildingTellsHowFarTheyWereOff)
{
    EXPECT_FALSE(appdb::rebuildKeptTotals(t.conn()).any());
    t.conn().execute(QStringLiteral("UPDATE AccTotals SET Debit = Debit + 1 WHERE AccCode = ? AND Month = '2026-07'"), {acc});
    t.conn().execute(QStringLiteral("DELETE FROM ItemTotals WHERE Month = '2026-08'"));
    const appdb::TotalsDifference d = appdb::rebuildKeptTotals(t.conn());
    EXPECT_EQ(d.accountRows, 1);
    EXPECT_EQ(d.itemRows, 1);
    EXPECT_FALSE(appdb::compareKeptTotals(t.conn()).any());
}

} // namespace

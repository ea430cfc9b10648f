// The kept totals read as the lines of a year up to a date, built for a book made without
// them, and rebuilt with the difference told.

#include "db/Database.h"
#include "db/KeptTotals.h"
#include "fixtures/TestDatabase.h"
#include "platform/text/PrintedWidth.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <functional>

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
                               .scalar(QStringLiteral("SELECT IFNULL(SUM(CAST(ROUND(f.StockOut * 12 * 1000000) AS INTEGER)), 0) "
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
    // (5.42 + 0.4167) cartons of 12 are 70.0404 pieces, exact in millionths of a piece.
    EXPECT_EQ(fromTotals({2026, 7, 1}).second, 70040400);
}

// A period's sums are those of its own lines wherever its ends fall: both in one month, a
// month cut at either end or both, whole months, an open end, and a first day after the last.
TEST_F(KeptTotalsBook, ReadAsTheLinesBetweenAnyTwoDates)
{
    struct Case {
        QDate first;
        QDate last;
        qint64 debits; // ten-thousandths
    };
    const Case cases[] = {
        {{2026, 7, 2}, {2026, 7, 30}, 500000},    // one month, from its first half into its second
        {{2026, 7, 16}, {2026, 7, 20}, 300000},   // one month's second half
        {{2026, 7, 10}, {2026, 7, 15}, 200000},   // one month's first half
        {{2026, 7, 20}, {2026, 8, 25}, 1500000},  // two months cut, the cancelled line left out
        {{2026, 7, 10}, {2026, 8, 10}, 1400000},
        {{2026, 7, 1}, {2026, 8, 31}, 2105000},   // whole months
        {{2026, 6, 30}, {2026, 6, 30}, 1000000},  // a month's last day alone
        {{}, {2026, 7, 15}, 1305000},             // open at the start
        {{2026, 7, 16}, {}, 2500000},             // open at the end
        {{}, {}, 3805000},
        {{2026, 8, 2}, {2026, 9, 29}, 600000},
        {{2026, 7, 20}, {2026, 7, 10}, 0},        // the first day after the last: nothing
        {{2026, 8, 20}, {2026, 7, 16}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first.toString(Qt::ISODate).toStdString() + ".." + c.last.toString(Qt::ISODate).toStdString());
        const appdb::TotalsPart a = appdb::accountSumsBetween(1, c.first, c.last);
        db::Params p = a.params;
        p << acc;
        const qint64 debits =
            t.conn().scalar(QStringLiteral("SELECT IFNULL(SUM(Debit), 0) FROM (%1) WHERE AccCode = ?").arg(a.sql), p)
                .toLongLong();
        EXPECT_EQ(debits, c.debits);
        // The item's cartons out, to the millionth, as over its lines.
        const appdb::TotalsPart i = appdb::itemCartonsBetween(1, c.first, c.last, {});
        p = i.params;
        p << item;
        const QString out =
            t.conn()
                .scalar(QStringLiteral("SELECT printf('%.6f', IFNULL(SUM(CartonsOut), 0)) FROM (%1) WHERE ItemCode = ?").arg(i.sql),
                        p)
                .toString();
        p = {item, c.first.isValid() ? QVariant(c.first.toString(Qt::ISODate)) : QVariant(),
             c.last.isValid() ? QVariant(c.last.toString(Qt::ISODate)) : QVariant()};
        const QString lineOut =
            t.conn()
                .scalar(QStringLiteral("SELECT printf('%.6f', IFNULL(SUM(f.StockOut), 0)) FROM StockFlow f JOIN Transactions t "
                                       "ON t.TranNo = f.TranNo WHERE f.ItemCode = ?1 AND t.fyid = 1 AND t.Cancel = 0 "
                                       "AND (?2 IS NULL OR t.TranDate >= ?2) AND (?3 IS NULL OR t.TranDate <= ?3)"),
                        p)
                .toString();
        EXPECT_EQ(out, lineOut);
    }
    // Only the lines of the kinds asked for: none of returns here, every one of sales.
    for (const auto& [kind, cartons] : {std::pair(35, "0.000000"), std::pair(32, "5.383333")}) {
        const appdb::TotalsPart i = appdb::itemCartonsBetween(1, {2026, 7, 10}, {2026, 8, 25}, appdb::CountedKinds::only({kind}));
        db::Params p = i.params;
        p << item;
        EXPECT_EQ(t.conn()
                      .scalar(QStringLiteral("SELECT printf('%.6f', IFNULL(SUM(CartonsOut), 0)) FROM (%1) WHERE ItemCode = ?")
                                  .arg(i.sql),
                              p)
                      .toString(),
                  QLatin1String(cartons));
    }
}

// The opening and closing sums of every account, read by the parts of the cut months, equal
// the sums of the lines on every day around the parts' edges (a part's first and last days,
// days inside it on either side of its middle, a month's last day, the year's last day, no
// date), whatever the from-date.
TEST_F(KeptTotalsBook, OpeningAndClosingByPartsReadAsTheLinesOnEveryDay)
{
    for (int day : {8, 9, 12, 13, 16, 17, 21, 24, 25, 28, 31}) {
        const qint64 tranNo = t.addDocument(32, 1, {2026, 8, day});
        t.addDebit(tranNo, acc, Money::fromRaw(qint64(day) * 12500));
        t.addCredit(tranNo, 40001001, Money::fromRaw(qint64(day) * 12500));
        t.addCredit(tranNo, acc, Money::fromRaw(day));
        t.addDebit(tranNo, 40001001, Money::fromRaw(day));
    }
    const auto rows = [&](const QString& sql, const db::Params& params) {
        QStringList out;
        for (const auto& r : t.conn().select(sql, params).rows) {
            QStringList cells;
            for (const QVariant& v : r)
                cells << v.toString();
            out << cells.join(QLatin1Char(' '));
        }
        return out;
    };
    const auto fromTotals = [&](const QDate& first, const QDate& last) {
        const appdb::TotalsPart p = appdb::accountOpeningAndClosing(1, first, last);
        return rows(QStringLiteral("SELECT AccCode, SUM(ODebit) AS a, SUM(OCredit) AS b, SUM(CDebit) AS c, "
                                   "SUM(CCredit) AS d FROM (%1) GROUP BY AccCode "
                                   "HAVING a <> 0 OR b <> 0 OR c <> 0 OR d <> 0 ORDER BY AccCode")
                        .arg(p.sql),
                    p.params);
    };
    const auto fromLines = [&](const QDate& first, const QDate& last) {
        // No from-date opens with nothing; no to-date closes with every line.
        const QString opening = QStringLiteral("t.TranDate < ?1");
        const QString closing = QStringLiteral("(?2 IS NULL OR t.TranDate <= ?2)");
        return rows(QStringLiteral("SELECT s.AccCode, SUM(CASE WHEN %1 THEN IFNULL(s.Debit, 0) ELSE 0 END) AS a, "
                                   "SUM(CASE WHEN %1 THEN IFNULL(s.Credit, 0) ELSE 0 END) AS b, "
                                   "SUM(CASE WHEN %2 THEN IFNULL(s.Debit, 0) ELSE 0 END) AS c, "
                                   "SUM(CASE WHEN %2 THEN IFNULL(s.Credit, 0) ELSE 0 END) AS d "
                                   "FROM SubTransactions s JOIN Transactions t ON t.TranNo = s.TranNo "
                                   "WHERE t.fyid = 1 AND t.Cancel = 0 GROUP BY s.AccCode "
                                   "HAVING a <> 0 OR b <> 0 OR c <> 0 OR d <> 0 ORDER BY s.AccCode")
                        .arg(opening, closing),
                    {first.isValid() ? QVariant(first.toString(Qt::ISODate)) : QVariant(),
                     last.isValid() ? QVariant(last.toString(Qt::ISODate)) : QVariant()});
    };
    // Lines before the months the year keeps sums through and after its last: the sums through
    // a month count the first in every month and the second in none.
    for (const QDate& d : {QDate(2026, 5, 20), QDate(2027, 7, 10)}) {
        const qint64 tranNo = t.addDocument(32, 1, d);
        t.addDebit(tranNo, acc, Money::fromRaw(d.month() * 1000));
        t.addCredit(tranNo, 40001001, Money::fromRaw(d.month() * 1000));
    }
    ASSERT_EQ(fromLines({}, {}).size(), 2);
    QList<QDate> lasts{{}, {2027, 6, 29}, {2027, 6, 30}, {2026, 5, 19}, {2026, 5, 31}, {2027, 7, 9}, {2027, 7, 31}};
    for (QDate d(2026, 6, 29); d <= QDate(2026, 10, 1); d = d.addDays(1))
        lasts << d;
    for (const QDate& last : lasts)
        for (const QDate& first : {QDate(), QDate(2026, 5, 1), QDate(2026, 7, 1), QDate(2026, 8, 9), QDate(2026, 8, 13),
                                   QDate(2026, 8, 31), last.isValid() ? last.addDays(1) : QDate(2026, 8, 25)}) {
            SCOPED_TRACE((first.toString(Qt::ISODate) + QStringLiteral(" to ") + last.toString(Qt::ISODate)).toStdString());
            ASSERT_EQ(fromTotals(first, last), fromLines(first, last));
        }
}

// The sums through each month follow the year's dates: its months are the month before its
// first and each of its own, and a change of its dates sums them again.
TEST_F(KeptTotalsBook, TheSumsThroughEachMonthFollowTheYearsDates)
{
    struct Case {
        const char* what;
        const char* change;
        const char* months;   // year 1's, in order
        qint64 augustDebits;  // the account's debits through August
        qint64 rows;          // AccToMonth rows of year 1: two accounts, and the closing entry's two on its last day
    };
    const Case cases[] = {
        {"as made", "", "2026-06 2026-07 2026-08 2026-09 2026-10 2026-11 2026-12 2027-01 2027-02 2027-03 2027-04 "
                        "2027-05 2027-06", 3105000, 28},
        {"the end brought to the ninth month", "UPDATE FinancialYear SET FinancialYearEnd = '2026-09-30' WHERE FYID = 1",
         "2026-06 2026-07 2026-08 2026-09", 3105000, 8},
        {"the start moved a month on", "UPDATE FinancialYear SET FinancialYearStart = '2026-08-01' WHERE FYID = 1",
         "2026-07 2026-08 2026-09", 3105000, 6},
        {"a year of one month", "UPDATE FinancialYear SET FinancialYearStart = '2026-09-01', "
                                "FinancialYearEnd = '2026-09-30' WHERE FYID = 1", "2026-08 2026-09", 3105000, 4},
        {"the year's number changed", "UPDATE FinancialYear SET FYID = 7 WHERE FYID = 1", "", 0, 0},
        {"the year back", "UPDATE FinancialYear SET FYID = 1, FinancialYearStart = '2026-07-01', "
                          "FinancialYearEnd = '2027-06-30' WHERE FYID = 7",
         "2026-06 2026-07 2026-08 2026-09 2026-10 2026-11 2026-12 2027-01 2027-02 2027-03 2027-04 2027-05 2027-06",
         3105000, 28},
        {"the year removed", "DELETE FROM FinancialYear WHERE FYID = 1", "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (*c.change)
            t.conn().execute(QString::fromLatin1(c.change));
        EXPECT_EQ(t.conn().scalar(QStringLiteral("SELECT IFNULL(group_concat(Month, ' '), '') FROM "
                                                 "(SELECT Month FROM YearMonths WHERE fyid = 1 ORDER BY Month)")).toString(),
                  QLatin1String(c.months));
        EXPECT_EQ(t.conn().scalar(QStringLiteral("SELECT IFNULL(SUM(Debit), 0) FROM AccToMonth WHERE fyid = 1 "
                                                 "AND Month = '2026-08' AND AccCode = ?"), {acc}).toLongLong(),
                  c.augustDebits);
        EXPECT_EQ(t.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM AccToMonth WHERE fyid = 1")).toLongLong(), c.rows);
        EXPECT_FALSE(appdb::compareKeptTotals(t.conn()).any());
    }
}

// A cut by parts reads at most four days' lines on any day of a year, and none on a part's
// last day.
TEST(KeptTotalsParts, ACutReadsAtMostFourDaysLines)
{
    for (QDate d(2026, 7, 1); d <= QDate(2028, 6, 30); d = d.addDays(1)) {
        SCOPED_TRACE(d.toString(Qt::ISODate).toStdString());
        const appdb::TotalsCut c = appdb::partsCutThrough(d);
        const bool partEnd = d.day() == 8 || d.day() == 16 || d.day() == 24 || d.day() == d.daysInMonth();
        ASSERT_EQ(c.lines.isEmpty(), partEnd);
        if (partEnd)
            continue;
        ASSERT_EQ(c.lineParams.size(), 2);
        const QDate from = QDate::fromString(c.lineParams[0].toString(), Qt::ISODate);
        const QString to = c.lineParams[1].toString();
        // Lines from a part's first day to the date, or after the date up to the next part.
        const int days = c.sign.isEmpty() ? int(from.daysTo(d)) + 1
                                          : int(d.daysTo(to.endsWith(QLatin1Char('~')) ? QDate(d.year(), d.month(), d.daysInMonth())
                                                                                         : QDate::fromString(to, Qt::ISODate).addDays(-1)));
        ASSERT_GE(days, 1);
        ASSERT_LE(days, 4);
    }
}

// Loose pieces sum to whole pieces however many lines hold them: a carton of 12 sold as 5, 5
// and 2 pieces leaves nothing; a thousand lines of one piece make 83 cartons 4 pieces.
TEST(KeptTotalsPieces, LoosePiecesSumExactlyOverAnyNumberOfLines)
{
    TestDatabase t;
    const QString item = t.addItem(QStringLiteral("TEA12"), QStringLiteral("Tea"), 12, Money(), Money());
    const qint64 opening = t.addDocument(11, 1, {2026, 7, 1});
    t.addStockIn(opening, item, 1, m("60"));
    const qint64 sale = t.addDocument(32, 1, {2026, 7, 2});
    for (double pieces : {5.0, 5.0, 2.0})
        t.addStockOut(sale, item, pieces / 12, m("60"));
    auto balance = [&] {
        return t.conn().scalar(QStringLiteral("SELECT SUM(QtyIn - QtyOut) FROM ItemTotals WHERE ItemCode = ?"), {item})
            .toLongLong();
    };
    EXPECT_EQ(balance(), 0);

    const qint64 many = t.addDocument(42, 1, {2026, 8, 1});
    t.conn().execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                                    "INSERT INTO StockFlow (TranNo, Serial, ItemCode, StockIn, LocationID) "
                                    "SELECT ?, i, ?, 1.0 / 12, 1 FROM n"),
                     {many, item});
    EXPECT_EQ(balance(), qint64(1000) * appdb::QuantityScale);
    const double cartons = t.conn()
                               .scalar(QStringLiteral("SELECT %1 FROM ItemTotals WHERE ItemCode = ?")
                                           .arg(appdb::keptCartons(QStringLiteral("SUM(QtyIn - QtyOut)"), QStringLiteral("?"))),
                                       {item, item})
                               .toDouble();
    EXPECT_EQ(std::floor(cartons), 83);
    EXPECT_EQ(std::round((cartons - 83) * 12 * 1e9) / 1e9, 4);

    // A carton of another size counts the item's lines again: their cartons stay.
    t.conn().execute(QStringLiteral("UPDATE StockLevel3 SET PackPcs = 24 WHERE ItemCode = ?"), {item});
    EXPECT_EQ(balance(), qint64(2000) * appdb::QuantityScale);
    EXPECT_FALSE(appdb::compareKeptTotals(t.conn()).any());
    // So do an item removed while lines name it, and one written again under its code.
    t.conn().execute(QStringLiteral("DELETE FROM StockLevel3 WHERE ItemCode = ?"), {item});
    EXPECT_FALSE(appdb::compareKeptTotals(t.conn()).any());
    t.addItem(QStringLiteral("TEA12"), QStringLiteral("Tea"), 12, Money(), Money());
    EXPECT_EQ(balance(), qint64(1000) * appdb::QuantityScale);
    EXPECT_FALSE(appdb::compareKeptTotals(t.conn()).any());
}

// One account's or item's share of a month cut by a date (a ledger's or a bin card's period)
// is read from its own lines of those days, by its index on code and date, never by walking
// every line of its year for their documents' dates; the sums of every account still read the
// days' documents by their date. Planned with the statistics of a large book (a million lines
// on a quarter of a million documents).
TEST_F(KeptTotalsBook, ACodesCutMonthIsReadFromItsOwnLinesOfThoseDays)
{
    t.conn().executeScript(QStringLiteral(
        "ANALYZE; DELETE FROM sqlite_stat1 WHERE tbl IN ('SubTransactions', 'StockFlow', 'Transactions', 'AccTotals', "
        "'ItemTotals'); INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES "
        "('SubTransactions', 'SubTransactions_AccDate', '1000002 496 2 1'), "
        "('SubTransactions', 'SubTransactions_TranNo', '1000002 4 1 1 1'), "
        "('SubTransactions', 'SubTransactions_NoAmount', '2 2'), "
        "('StockFlow', 'StockFlow_ItemDate', '1000008 1025 2'), ('StockFlow', 'StockFlow_ItemNewest', '1000008 1025 2 1 1'), "
        "('StockFlow', 'StockFlow_ItemCode', '1000008 1025 1025'), "
        "('StockFlow', 'StockFlow_TranNo', '1000008 4 1 1 1 1 1'), "
        "('Transactions', 'Transactions_Counted', '250002 125001 62501 12501 39'), "
        "('Transactions', 'Transactions_Date', '250002 343'), "
        "('Transactions', 'Transactions_KindNumber', '250002 125001 17858 1'), "
        "('AccTotals', 'AccTotals', '275148 137574 69 6 1'), ('ItemTotals', 'ItemTotals', '68840 34420 36 36 3 1'); "
        "ANALYZE sqlite_schema;"));
    const auto plan = [&](const QString& sql, const db::Params& params) {
        QStringList steps;
        for (const auto& r : t.conn().select(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params).rows)
            steps << r.back().toString();
        return steps.join(u'\n');
    };
    const QString account = QStringLiteral("SubTransactions_AccDate (AccCode=? AND LineDate>? AND LineDate<?)");
    const QString anItem = QStringLiteral("StockFlow_ItemDate (ItemCode=? AND LineDate>? AND LineDate<?)");
    // A cut in the first half of July (its lines from the first) and one in the second (the
    // month less the lines after it), as the last date and as the first.
    for (const QDate& cut : {QDate(2026, 7, 10), QDate(2026, 7, 18)}) {
        struct Case {
            const char* what;
            appdb::TotalsPart part;
            const char* code;
            QVariant value;
            QString index;
        };
        const Case cases[] = {
            {"an account through", appdb::accountTotalsThrough(1, cut), "AccCode", acc, account},
            {"an account before", appdb::accountTotalsBefore(1, cut), "AccCode", acc, account},
            {"an item through", appdb::itemTotalsThrough(1, cut), "ItemCode", item, anItem},
            {"an item before", appdb::itemTotalsBefore(1, cut), "ItemCode", item, anItem},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " " + cut.toString(Qt::ISODate).toStdString());
            db::Params params = c.part.params;
            params << c.value;
            const QString steps = plan(
                QStringLiteral("SELECT SUM(Lines) FROM (%1) WHERE %2 = ?").arg(c.part.sql, QLatin1String(c.code)), params);
            // An item's lines of those days come from either of its indexes on code and date.
            EXPECT_TRUE(steps.contains(c.index)
                        || steps.contains(QString(c.index).replace(QStringLiteral("StockFlow_ItemDate"),
                                                                   QStringLiteral("StockFlow_ItemNewest"))))
                << steps.toStdString();
            // No table walked whole (the subquery's own rows are read as they come).
            static const QRegularExpression walked(QStringLiteral("^SCAN (?!\\(subquery)"),
                                                   QRegularExpression::MultilineOption);
            EXPECT_FALSE(steps.contains(walked)) << steps.toStdString();
        }
        const appdb::TotalsPart every = appdb::accountTotalsThrough(1, cut);
        const QString steps =
            plan(QStringLiteral("SELECT AccCode, SUM(Debit) FROM (%1) GROUP BY AccCode").arg(every.sql), every.params);
        EXPECT_TRUE(steps.contains(QStringLiteral("Transactions_Date (TranDate>? AND TranDate<?)"))) << steps.toStdString();
        // Every account's and every item's sums over a period cut at both ends: the days' lines
        // by their documents' dates, each from the covering index on its document, never a row
        // of the lines nor a table walked whole.
        const std::pair<appdb::TotalsPart, QString> periods[] = {
            {appdb::accountSumsBetween(1, cut, QDate(2026, 9, 20)), QStringLiteral("AccCode")},
            {appdb::itemCartonsBetween(1, cut, QDate(2026, 9, 20), appdb::CountedKinds::only({32, 35})),
             QStringLiteral("ItemCode")}};
        for (const auto& [part, code] : periods) {
            SCOPED_TRACE(code.toStdString() + " " + cut.toString(Qt::ISODate).toStdString());
            const QString read = plan(QStringLiteral("SELECT %1, COUNT(*) FROM (%2) GROUP BY %1").arg(code, part.sql), part.params);
            EXPECT_EQ(read.count(QStringLiteral("USING COVERING INDEX ") + (code == QLatin1String("AccCode")
                                                                               ? QStringLiteral("SubTransactions_TranNo (TranNo=?)")
                                                                               : QStringLiteral("StockFlow_TranNo (TranNo=?)"))),
                      2)
                << read.toStdString();
            static const QRegularExpression walked(QStringLiteral("^SCAN (?!\\(subquery|m\\b)"),
                                                   QRegularExpression::MultilineOption);
            EXPECT_FALSE(read.contains(walked)) << read.toStdString();
        }
    }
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
                                          "DROP TABLE ItemStale; DROP TABLE ItemRunningFilter; DROP TABLE RunningStore; "
                                          "DROP TABLE AccMonths; PRAGMA user_version = 0;"));
    t.conn().close();
    db::Connection conn;
    appdb::openOrCreate(conn, path);
    EXPECT_EQ(conn.scalar(QStringLiteral("PRAGMA user_version")).toInt(), appdb::KeptVersion);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM AccTotals")).toLongLong(), rows);
    EXPECT_FALSE(appdb::compareKeptTotals(conn).any());
    // The triggers came back with the tables.
    const qint64 tranNo = conn.scalar(QStringLiteral("SELECT MAX(TranNo) FROM Transactions WHERE fyid = 1")).toLongLong();
    conn.execute(QStringLiteral("UPDATE Transactions SET TranDate = '2026-12-01' WHERE TranNo = ?"), {tranNo});
    EXPECT_FALSE(appdb::compareKeptTotals(conn).any());
}

// The accounts and items named stale, as "fyid:code" in order.
QStringList staleOf(db::Connection& conn)
{
    QStringList out;
    for (const auto& r : conn.select(QStringLiteral("SELECT fyid || ':' || AccCode FROM AccStale UNION ALL "
                                                    "SELECT fyid || ':' || ItemCode FROM ItemStale ORDER BY 1"))
                             .rows)
        out << r[0].toString();
    return out;
}

TEST_F(KeptTotalsBook, StoredBalancesWrittenByAStoreNameNothingStale)
{
    const QString accOne = QStringLiteral("1:%1").arg(acc);
    const QString sales = QStringLiteral("1:40001001");
    const QString itemOne = QStringLiteral("1:") + item;
    struct Case {
        const char* what;
        bool store; // inside a running-balance store's transaction
        const char* sql;
        QStringList stale;
    };
    const Case cases[] = {
        {"a store writes balances", true, "UPDATE SubTransactions SET Balance = 1, Status = 'Debit'", {}},
        {"another writer writes balances", false, "UPDATE SubTransactions SET Balance = Balance + 1 WHERE AccCode = 40001001",
         {sales, QStringLiteral("2:40001001")}},
        // The quantities are kept beside the lines; StockFlow's own column is read by nothing.
        {"another writer writes StockFlow's old column", false, "UPDATE StockFlow SET Balance = 2", {}},
        // An amount changed always counts, even inside a store's transaction.
        {"an amount changed inside a store", true, "UPDATE SubTransactions SET Debit = Debit WHERE Debit = 200000",
         {accOne}},
        {"a quantity changed inside a store", true, "UPDATE StockFlow SET StockOut = 2.5 WHERE StockOut = 2", {itemOne}},
    };
    for (const Case& c : cases) {
        db::Transaction tx(t.conn());
        t.conn().executeScript(QStringLiteral("DELETE FROM AccStale; DELETE FROM ItemStale;"));
        if (c.store)
            t.conn().execute(QStringLiteral("INSERT INTO RunningStore (Busy) VALUES (1)"));
        t.conn().execute(QString::fromLatin1(c.sql));
        EXPECT_EQ(staleOf(t.conn()), c.stale) << c.what;
        tx.rollback();
    }
}

// A line written after its account's last counted line of the year carries the running
// balance on as it is written; any other counted line names the account stale instead.
TEST_F(KeptTotalsBook, ALineAfterTheAccountsLastCarriesTheBalanceOn)
{
    // The book was written in date order: nothing is stale, each account's last line is kept.
    ASSERT_EQ(staleOf(t.conn()), QStringList());
    const QString running = QStringLiteral("SELECT TranDate || ' ' || Running FROM AccRunning WHERE fyid = ? AND AccCode = ?");
    ASSERT_EQ(t.conn().scalar(running, {1, acc}).toString(), QStringLiteral("2026-09-30 3805000"));
    struct Case {
        const char* what;
        QDate date;
        int fyid;
        bool cancelled;
        qint64 account;
        const char* amount;
        const char* ownBalance; // written with the line, as a carry-forward does; null: none
        const char* stored;     // the line's Balance and Status after the write
        QStringList stale;
        const char* last;       // the account's kept last line after the write
    };
    const QString accOne = QStringLiteral("1:%1").arg(acc);
    const Case cases[] = {
        {"after the last line", {2026, 10, 1}, 1, false, acc, "5", nullptr, "3855000 Debit", {}, "2026-10-01 3855000"},
        {"a later document of the last line's day", {2026, 9, 30}, 1, false, acc, "5", nullptr, "3855000 Debit", {},
         "2026-09-30 3855000"},
        {"a credit that turns the balance", {2026, 10, 1}, 1, false, acc, "-400", nullptr, "195000 Credit", {},
         "2026-10-01 -195000"},
        {"dated before the last line", {2026, 9, 29}, 1, false, acc, "5", nullptr, " ", {accOne}, "2026-09-30 3805000"},
        {"on a cancelled document", {2026, 10, 1}, 1, true, acc, "5", nullptr, " ", {}, "2026-09-30 3805000"},
        {"of no amount", {2026, 10, 1}, 1, false, acc, "0", nullptr, " ", {}, "2026-09-30 3805000"},
        {"on an undated document", {}, 1, false, acc, "5", nullptr, " ", {accOne}, "2026-09-30 3805000"},
        {"with a stored balance of its own", {2026, 10, 1}, 1, false, acc, "5", "0", "0 ", {accOne},
         "2026-09-30 3805000"},
        {"the account's first of the year", {2026, 10, 1}, 2, false, 10001001, "7", nullptr, "70000 Debit", {},
         "2026-10-01 70000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db::Transaction tx(t.conn());
        fixtures::Document h;
        h.tranType = 41;
        h.date = c.date;
        h.fyid = c.fyid;
        h.cancelled = c.cancelled;
        const qint64 tranNo = t.addDocument(h);
        if (!c.date.isValid())
            t.conn().execute(QStringLiteral("UPDATE Transactions SET TranDate = NULL WHERE TranNo = ?"), {tranNo});
        const Money amount = m(c.amount);
        const QVariant own = c.ownBalance ? QVariant(QString::fromLatin1(c.ownBalance)) : QVariant();
        t.conn().execute(
            QStringLiteral("INSERT INTO SubTransactions (TranNo, AccCode, Debit, Credit, Balance) VALUES (?, ?, ?, ?, ?)"),
            {tranNo, c.account, amount.raw() >= 0 ? QVariant(qlonglong(amount.raw())) : QVariant(),
             amount.raw() < 0 ? QVariant(qlonglong(-amount.raw())) : QVariant(), own});
        const qint64 serial = t.conn().lastInsertId();
        EXPECT_EQ(t.conn()
                      .scalar(QStringLiteral("SELECT IFNULL(Balance, '') || ' ' || Status FROM SubTransactions WHERE Serial = ?"),
                              {serial})
                      .toString(),
                  QString::fromLatin1(c.stored));
        EXPECT_EQ(staleOf(t.conn()), c.stale);
        EXPECT_EQ(t.conn().scalar(running, {c.fyid, c.account}).toString(), QString::fromLatin1(c.last));
        tx.rollback();
    }
}

// A book as version 1 left it: every store's write named its account stale, the balances
// were stored in an older order of the day's lines and nothing is named stale.
const char* const VersionOneScript =
    "DROP TRIGGER SubTransactions_StaleChange; DROP TRIGGER SubTransactions_StaleStored; "
    "DROP TRIGGER StockFlow_StaleChange; DROP TABLE RunningStore; DROP TABLE ItemFilterStale; DROP TABLE StockRunning; "
    "DROP TRIGGER AccMonths_In; DROP TRIGGER AccMonths_Out; DROP TRIGGER AccMonths_Change; DROP TABLE AccMonths; "
    "CREATE TRIGGER SubTransactions_StaleChange AFTER UPDATE OF TranNo, AccCode, Debit, Credit, Balance, Status "
    "ON SubTransactions BEGIN INSERT OR IGNORE INTO AccStale (fyid, AccCode) SELECT fyid, new.AccCode "
    "FROM Transactions WHERE TranNo = new.TranNo; END; "
    "CREATE TRIGGER StockFlow_StaleChange AFTER UPDATE OF TranNo, ItemCode, StockIn, StockOut, Balance "
    "ON StockFlow BEGIN INSERT OR IGNORE INTO ItemStale (fyid, ItemCode) SELECT fyid, new.ItemCode "
    "FROM Transactions WHERE TranNo = new.TranNo; END; "
    // No last lines kept, a filter without its kinds, lines that named their account stale.
    "DROP TABLE AccRunning; DROP TABLE ItemRunning; DROP TABLE ItemRunningFilter; "
    "CREATE TABLE ItemRunningFilter (fyid INTEGER PRIMARY KEY, InvMove TEXT NOT NULL); "
    "INSERT INTO ItemRunningFilter VALUES (1, ''); "
    "DROP TRIGGER SubTransactions_StaleIn; DROP TRIGGER StockFlow_StaleIn; "
    "CREATE TRIGGER SubTransactions_StaleIn AFTER INSERT ON SubTransactions BEGIN INSERT OR IGNORE INTO AccStale "
    "(fyid, AccCode) SELECT fyid, new.AccCode FROM Transactions WHERE TranNo = new.TranNo; END; "
    "CREATE TRIGGER StockFlow_StaleIn AFTER INSERT ON StockFlow BEGIN INSERT OR IGNORE INTO ItemStale "
    "(fyid, ItemCode) SELECT fyid, new.ItemCode FROM Transactions WHERE TranNo = new.TranNo; END; "
    "DELETE FROM AccStale; DELETE FROM ItemStale; PRAGMA user_version = 1;";

// A book as version 3 left it: one filter a year, whose quantities the lines' own Balance
// held, kept from the items' last lines by year.
const char* const VersionThreeScript =
    "DROP TABLE ItemRunningFilter; DROP TABLE ItemFilterStale; DROP TABLE ItemRunning; DROP TABLE StockRunning; "
    "CREATE TABLE ItemRunningFilter (fyid INTEGER PRIMARY KEY, InvMove TEXT NOT NULL, Kinds TEXT); "
    "INSERT INTO ItemRunningFilter VALUES (1, '', NULL); "
    "CREATE TABLE ItemRunning (fyid INTEGER NOT NULL, ItemCode TEXT NOT NULL COLLATE NOCASE, TranDate TEXT, "
    "FlowId INTEGER NOT NULL, Running REAL NOT NULL, PRIMARY KEY (fyid, ItemCode)) WITHOUT ROWID; "
    "DROP TRIGGER StockFlow_StaleIn; "
    "CREATE TRIGGER StockFlow_StaleIn AFTER INSERT ON StockFlow BEGIN INSERT INTO ItemRunning "
    "(fyid, ItemCode, TranDate, FlowId, Running) SELECT t.fyid, new.ItemCode, t.TranDate, new.FlowId, "
    "IFNULL(new.StockIn, 0) - IFNULL(new.StockOut, 0) FROM Transactions t WHERE t.TranNo = new.TranNo "
    "ON CONFLICT (fyid, ItemCode) DO UPDATE SET FlowId = excluded.FlowId, Running = Running + excluded.Running; "
    "UPDATE StockFlow SET Balance = (SELECT Running FROM ItemRunning WHERE ItemCode = new.ItemCode) "
    "WHERE FlowId = new.FlowId; END; "
    "CREATE TRIGGER StockFlow_StaleStored AFTER UPDATE OF Balance ON StockFlow WHEN NOT EXISTS "
    "(SELECT 1 FROM RunningStore) BEGIN INSERT OR IGNORE INTO ItemStale (fyid, ItemCode) SELECT fyid, new.ItemCode "
    "FROM Transactions WHERE TranNo = new.TranNo; END; "
    "PRAGMA user_version = 3;";

TEST_F(KeptTotalsBook, ABookOfTheVersionBeforeIsBroughtUpOnceOnOpening)
{
    const QString path = t.path();
    EXPECT_EQ(t.conn().scalar(QStringLiteral("PRAGMA user_version")).toInt(), appdb::KeptVersion);
    t.conn().executeScript(QString::fromLatin1(VersionOneScript));
    const qint64 rows = t.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM AccTotals")).toLongLong();
    t.conn().close();
    {
        db::Connection conn;
        appdb::openOrCreate(conn, path);
        EXPECT_EQ(conn.scalar(QStringLiteral("PRAGMA user_version")).toInt(), appdb::KeptVersion);
        // Every account's stored balances of every year are rewritten by the next store; the
        // items' order did not change.
        // (the delivered opening entry's accounts, 13001001 and 50001006, among them)
        EXPECT_EQ(staleOf(conn), (QStringList{QStringLiteral("1:%1").arg(acc), QStringLiteral("1:13001001"),
                                              QStringLiteral("1:40001001"), QStringLiteral("1:50001006"),
                                              QStringLiteral("2:%1").arg(acc), QStringLiteral("2:40001001")}));
        EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM AccTotals")).toLongLong(), rows);
        // The monthly totals over every kind are made from them.
        EXPECT_GT(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM AccMonths")).toLongLong(), 0);
        EXPECT_FALSE(appdb::compareKeptTotals(conn).any());
        // The triggers are those of this version: a store's own writes name nothing stale.
        conn.execute(QStringLiteral("DELETE FROM AccStale"));
        db::Transaction store(conn);
        conn.executeScript(QStringLiteral("INSERT INTO RunningStore (Busy) VALUES (1); UPDATE SubTransactions SET "
                                          "Balance = 1; UPDATE StockFlow SET Balance = 1; DELETE FROM RunningStore;"));
        store.commit();
        EXPECT_TRUE(staleOf(conn).isEmpty());
        // The items' filter is set again from the next store, with its kinds.
        EXPECT_EQ(conn.tableColumns(QStringLiteral("ItemRunningFilter")),
                  (QStringList{QStringLiteral("SetId"), QStringLiteral("fyid"), QStringLiteral("InvMove"),
                               QStringLiteral("Kinds")}));
        EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ItemRunningFilter")).toInt(), 0);
        // A line written now carries its account's balance on from its last line, once kept.
        conn.execute(QStringLiteral("INSERT INTO AccRunning (fyid, AccCode, TranDate, TranNo, Serial, Running) "
                                    "VALUES (1, ?, '2026-09-30', 0, 0, 100)"),
                     {acc});
        const qint64 tranNo =
            conn.scalar(QStringLiteral("SELECT TranNo FROM Transactions WHERE TranDate = '2026-09-30'")).toLongLong();
        conn.execute(QStringLiteral("INSERT INTO SubTransactions (TranNo, AccCode, Debit) VALUES (?, ?, 5)"), {tranNo, acc});
        EXPECT_EQ(conn.scalar(QStringLiteral("SELECT Balance FROM SubTransactions WHERE Serial = ?"), {conn.lastInsertId()})
                      .toLongLong(),
                  105);
        EXPECT_TRUE(staleOf(conn).isEmpty());
    }
    // Once only: the next opening names nothing stale.
    db::Connection again;
    appdb::openOrCreate(again, path);
    EXPECT_TRUE(staleOf(again).isEmpty());
}

// Turns a book of this version into one of the version before the versions of the lists the
// masters are filed under and of the staff.
#define MORE_MASTER_VERSIONS_OUT \
         "DROP TRIGGER AccLevel1_VersionIn; DROP TRIGGER AccLevel1_VersionChange; " \
         "DROP TRIGGER AccLevel2_VersionIn; DROP TRIGGER AccLevel2_VersionChange; " \
         "DROP TRIGGER bizsectors_VersionIn; DROP TRIGGER bizsectors_VersionChange; " \
         "DROP TRIGGER Employees_VersionIn; DROP TRIGGER Employees_VersionChange; " \
         "DROP TRIGGER StockLevel1_VersionIn; DROP TRIGGER StockLevel1_VersionChange; " \
         "DROP TRIGGER StockLevel2_VersionIn; DROP TRIGGER StockLevel2_VersionChange; " \
         "ALTER TABLE AccLevel1 DROP COLUMN Version; ALTER TABLE AccLevel2 DROP COLUMN Version; " \
         "ALTER TABLE bizsectors DROP COLUMN Version; ALTER TABLE Employees DROP COLUMN Version; " \
         "ALTER TABLE StockLevel1 DROP COLUMN Version; ALTER TABLE StockLevel2 DROP COLUMN Version; "
const char* const WithoutMoreMasterVersions = MORE_MASTER_VERSIONS_OUT "PRAGMA user_version = 18;";

// Turns a book of this version into one of the version before the masters' versions.
const char* const WithoutMasterVersions = MORE_MASTER_VERSIONS_OUT
         "DROP TRIGGER AccLevel3_VersionIn; DROP TRIGGER AccLevel3_VersionChange; "
         "DROP TRIGGER Regions1_VersionIn; DROP TRIGGER Regions1_VersionChange; "
         "DROP TRIGGER Regions2_VersionIn; DROP TRIGGER Regions2_VersionChange; "
         "DROP TRIGGER StockLevel3_VersionIn; DROP TRIGGER StockLevel3_VersionChange; "
         "DROP TRIGGER StockLocation_VersionIn; DROP TRIGGER StockLocation_VersionChange; "
         "DROP TRIGGER Brands_VersionIn; DROP TRIGGER Brands_VersionChange; "
         "DROP TRIGGER businessinfo_VersionIn; DROP TRIGGER businessinfo_VersionChange; "
         "DROP TABLE MasterVersion; ALTER TABLE AccLevel3 DROP COLUMN Version; "
         "ALTER TABLE Regions1 DROP COLUMN Version; ALTER TABLE Regions2 DROP COLUMN Version; "
         "ALTER TABLE StockLevel3 DROP COLUMN Version; ALTER TABLE StockLocation DROP COLUMN Version; "
         "ALTER TABLE Brands DROP COLUMN Version; ALTER TABLE businessinfo DROP COLUMN Version; "
         "PRAGMA user_version = 16;";

// The whole schema of a book: every table, index and trigger with its SQL, in name order.
// Every object's statement; a table by its columns, as a column added to an older book
// changes the statement's text but not what the table holds.
QStringList schemaOf(db::Connection& conn)
{
    QStringList out;
    for (const auto& r :
         conn.select(QStringLiteral("SELECT type || ' ' || name || ' on ' || tbl_name || ': ' || CASE WHEN type = 'table' "
                                    "THEN (SELECT group_concat(c.cid || ' ' || c.name || ' ' || c.type || ' ' || c.\"notnull\" "
                                    "|| ' ' || IFNULL(c.dflt_value, 'none') || ' ' || c.pk, ', ') "
                                    "FROM pragma_table_xinfo(m.name) c) ELSE IFNULL(sql, '') END "
                                    "FROM sqlite_master m ORDER BY type, name"))
             .rows)
        out << r[0].toString();
    return out;
}

// A book of any other version comes up to this version's whole schema, whatever its triggers
// held, with its totals made from the lines; a line written after that is summed by this
// version's triggers.
TEST(KeptTotalsVersions, EveryOtherVersionComesUpToTheSchemaOfANewBook)
{
    QStringList newBook;
    {
        TestDatabase t;
        newBook = schemaOf(t.conn());
    }
    ASSERT_GT(newBook.filter(QStringLiteral("trigger ")).size(), 20);
    struct Case {
        const char* what;
        const char* script; // turns a book of this version into the other version's
        bool made;          // the totals' tables were made
    };
    const Case cases[] = {
        {"version 0: a book made before the totals",
         "DROP TABLE AccTotals; DROP TABLE ItemTotals; DROP TABLE AccMonths; DROP TABLE AccStale; DROP TABLE ItemStale; "
         "DROP TABLE ItemRunningFilter; DROP TABLE AccRunning; DROP TABLE ItemRunning; DROP TABLE RunningStore; "
         "DROP TABLE DayBookTotals; DROP TABLE ItemFilterStale; DROP TABLE StockRunning; DROP TABLE AccParts; "
         "DROP TABLE ItemParts; "
         "PRAGMA user_version = 0;",
         true},
        {"version 1 as it was left", VersionOneScript, false},
        {"version 1: a trigger never remade before sums otherwise",
         "DROP TRIGGER SubTransactions_TotalsIn; CREATE TRIGGER SubTransactions_TotalsIn AFTER INSERT ON SubTransactions "
         "BEGIN SELECT 1; END; DROP TRIGGER ItemTotals_Empty; "
         "CREATE TRIGGER ItemTotals_Empty AFTER UPDATE OF Lines ON ItemTotals WHEN new.Lines < 0 BEGIN SELECT 1; END; "
         "PRAGMA user_version = 1;",
         false},
        {"version 1: a trigger and an index no version makes any more",
         "CREATE TRIGGER StockFlow_Stale AFTER INSERT ON StockFlow BEGIN DELETE FROM ItemTotals; END; "
         "CREATE INDEX AccTotals_Month ON AccTotals (Month); PRAGMA user_version = 1;",
         false},
        {"version 2: a book made before the day book's index of lines without an amount",
         "DROP INDEX SubTransactions_NoAmount; PRAGMA user_version = 2;", false},
        {"version 3: a book without the ledger lines' dates and the day book's totals",
         "DROP TRIGGER SubTransactions_DateIn; DROP TRIGGER SubTransactions_DateChange; "
         "DROP TRIGGER Transactions_DateLines; DROP INDEX SubTransactions_AccDate; "
         "ALTER TABLE SubTransactions DROP COLUMN LineDate; "
         "CREATE INDEX SubTransactions_AccCode ON SubTransactions (AccCode); DROP TABLE DayBookTotals; "
         "DROP TRIGGER SubTransactions_DayBookIn; DROP TRIGGER SubTransactions_DayBookOut; "
         "DROP TRIGGER SubTransactions_DayBookChange; DROP TRIGGER Transactions_DayBookOut; "
         "DROP TRIGGER Transactions_DayBookMove; PRAGMA user_version = 3;",
         false},
        {"version 3: the running quantities kept in StockFlow under one filter a year", VersionThreeScript, false},
        {"version 4: a book without the stock lines' dates and the bin cards' index",
         "DROP TRIGGER StockFlow_DateIn; DROP TRIGGER StockFlow_DateChange; DROP TRIGGER Transactions_DateLines; "
         "CREATE TRIGGER Transactions_DateLines AFTER UPDATE OF TranDate ON Transactions "
         "WHEN old.TranDate IS NOT new.TranDate BEGIN "
         "UPDATE SubTransactions SET LineDate = new.TranDate WHERE TranNo = new.TranNo; END; "
         "DROP TRIGGER Transactions_PartyLines; DROP INDEX StockFlow_ItemDate; DROP INDEX StockFlow_ItemNewest; "
         "DROP INDEX StockFlow_ItemParty; ALTER TABLE StockFlow DROP COLUMN LineYear; "
         "ALTER TABLE StockFlow DROP COLUMN LineKind; ALTER TABLE StockFlow DROP COLUMN LineParty; "
         "ALTER TABLE StockFlow DROP COLUMN LineDate; PRAGMA user_version = 4;",
         false},
        {"version 5: a stock line that left its year kept its quantities there",
         "DROP TRIGGER StockFlow_StaleChange; CREATE TRIGGER StockFlow_StaleChange "
         "AFTER UPDATE OF TranNo, ItemCode, StockIn, StockOut ON StockFlow BEGIN "
         "INSERT OR IGNORE INTO ItemStale (fyid, ItemCode) SELECT fyid, old.ItemCode FROM Transactions WHERE TranNo = old.TranNo; "
         "INSERT OR IGNORE INTO ItemStale (fyid, ItemCode) SELECT fyid, new.ItemCode FROM Transactions WHERE TranNo = new.TranNo; "
         "END; DROP TRIGGER Transactions_StaleMove; CREATE TRIGGER Transactions_StaleMove "
         "AFTER UPDATE OF TranDate, fyid, Cancel, TranType ON Transactions "
         "WHEN old.TranDate IS NOT new.TranDate OR old.fyid IS NOT new.fyid OR old.Cancel IS NOT new.Cancel "
         "OR old.TranType IS NOT new.TranType BEGIN "
         "INSERT OR IGNORE INTO AccStale (fyid, AccCode) SELECT old.fyid, AccCode FROM SubTransactions WHERE TranNo = old.TranNo; "
         "INSERT OR IGNORE INTO AccStale (fyid, AccCode) SELECT new.fyid, AccCode FROM SubTransactions WHERE TranNo = new.TranNo; "
         "INSERT OR IGNORE INTO ItemStale (fyid, ItemCode) SELECT old.fyid, ItemCode FROM StockFlow WHERE TranNo = old.TranNo; "
         "INSERT OR IGNORE INTO ItemStale (fyid, ItemCode) SELECT new.fyid, ItemCode FROM StockFlow WHERE TranNo = new.TranNo; "
         "END; PRAGMA user_version = 5;",
         false},
        {"version 6: quantities kept in millionths of a carton",
         "DROP TRIGGER StockLevel3_TotalsIn; DROP TRIGGER StockLevel3_TotalsOut; DROP TRIGGER StockLevel3_TotalsPack; "
         "DROP TRIGGER StockFlow_TotalsIn; CREATE TRIGGER StockFlow_TotalsIn AFTER INSERT ON StockFlow BEGIN "
         "INSERT INTO ItemTotals (ItemCode, LocationID, fyid, Month, TranType, QtyIn, QtyOut, ValueIn, ValueOut, "
         "LinesIn, Lines) SELECT new.ItemCode, new.LocationID, t.fyid, IFNULL(substr(t.TranDate, 1, 7), '~'), t.TranType, "
         "CAST(ROUND(IFNULL(new.StockIn, 0) * 1000000) AS INTEGER), CAST(ROUND(IFNULL(new.StockOut, 0) * 1000000) AS INTEGER), "
         "CASE WHEN new.StockIn IS NULL THEN 0 ELSE new.ItemValue END, CASE WHEN new.StockIn IS NULL THEN new.ItemValue ELSE 0 END, "
         "new.StockIn IS NOT NULL, 1 FROM Transactions t WHERE t.TranNo = new.TranNo AND t.Cancel = 0 "
         "ON CONFLICT DO UPDATE SET QtyIn = QtyIn + excluded.QtyIn, QtyOut = QtyOut + excluded.QtyOut, "
         "ValueIn = ValueIn + excluded.ValueIn, ValueOut = ValueOut + excluded.ValueOut, "
         "LinesIn = LinesIn + excluded.LinesIn, Lines = Lines + 1; END; "
         "UPDATE ItemTotals SET QtyIn = QtyIn / 12, QtyOut = QtyOut / 12; PRAGMA user_version = 6;",
         false},
        {"version 7: a book without the stock lines' party, kind and year and the stock panel's index by party",
         "DROP TRIGGER StockFlow_DateIn; DROP TRIGGER StockFlow_DateChange; DROP TRIGGER Transactions_PartyLines; "
         "DROP INDEX StockFlow_ItemParty; DROP INDEX StockFlow_ItemNewest; "
         "ALTER TABLE StockFlow DROP COLUMN LineYear; ALTER TABLE StockFlow DROP COLUMN LineKind; "
         "ALTER TABLE StockFlow DROP COLUMN LineParty; "
         "CREATE INDEX StockFlow_ItemNewest ON StockFlow (ItemCode, LineDate DESC, TranNo DESC, Serial); "
         "CREATE TRIGGER StockFlow_DateIn AFTER INSERT ON StockFlow "
         "WHEN new.LineDate IS NOT (SELECT TranDate FROM Transactions WHERE TranNo = new.TranNo) BEGIN "
         "UPDATE StockFlow SET LineDate = (SELECT TranDate FROM Transactions WHERE TranNo = new.TranNo) "
         "WHERE FlowId = new.FlowId; END; "
         "CREATE TRIGGER StockFlow_DateChange AFTER UPDATE OF TranNo, LineDate ON StockFlow "
         "WHEN new.LineDate IS NOT (SELECT TranDate FROM Transactions WHERE TranNo = new.TranNo) BEGIN "
         "UPDATE StockFlow SET LineDate = (SELECT TranDate FROM Transactions WHERE TranNo = new.TranNo) "
         "WHERE FlowId = new.FlowId; END; PRAGMA user_version = 7;",
         false},
        {"version 8: a book without the accounts' and items' totals by parts of a month",
         "DROP TABLE AccParts; DROP TRIGGER SubTransactions_PartsIn; DROP TRIGGER SubTransactions_PartsOut; "
         "DROP TRIGGER SubTransactions_PartsChange; DROP TRIGGER Transactions_PartsOut; "
         "DROP TRIGGER Transactions_PartsMove; DROP TABLE ItemParts; DROP TRIGGER StockFlow_PartsIn; "
         "DROP TRIGGER StockFlow_PartsOut; DROP TRIGGER StockFlow_PartsChange; DROP TRIGGER Transactions_ItemPartsOut; "
         "DROP TRIGGER Transactions_ItemPartsMove; DROP TRIGGER StockLevel3_PartsIn; DROP TRIGGER StockLevel3_PartsOut; "
         "DROP TRIGGER StockLevel3_PartsPack; PRAGMA user_version = 8;",
         false},
        {"version 9: the widest descriptions weighed by SQL of the trigger's own",
         "DROP TRIGGER AccWidestIn_Weigh; CREATE TRIGGER AccWidestIn_Weigh INSTEAD OF INSERT ON AccWidestIn BEGIN "
         "INSERT INTO AccWidestDesc (fyid, AccCode, Month, Width, \"Desc\", Holders) "
         "SELECT new.fyid, new.AccCode, new.Month, 55 * LENGTH(new.\"Desc\"), new.\"Desc\", 1 "
         "ON CONFLICT DO UPDATE SET Holders = Holders + 1; END; "
         "UPDATE SubTransactions SET \"Desc\" = 'Wholesale of MW'; PRAGMA user_version = 9;",
         false},
        {"version 10: a book without the sums through each month",
         "DROP TRIGGER FinancialYear_MonthsIn; DROP TRIGGER FinancialYear_MonthsChange; "
         "DROP TRIGGER FinancialYear_MonthsOut; DROP TRIGGER AccToMonth_In; DROP TRIGGER AccToMonth_Out; "
         "DROP TRIGGER AccToMonth_Change; DROP TRIGGER AccToMonth_Move; DROP TRIGGER ItemToMonth_In; "
         "DROP TRIGGER ItemToMonth_Out; DROP TRIGGER ItemToMonth_Change; DROP TRIGGER ItemToMonth_Move; "
         "DROP TRIGGER AccToMonthIn_Add; DROP TRIGGER ItemToMonthIn_Add; DROP TRIGGER YearMonthsRemade_Make; "
         "DROP VIEW AccToMonthIn; DROP VIEW ItemToMonthIn; DROP VIEW YearMonthsRemade; "
         "DROP TABLE AccToMonth; DROP TABLE ItemToMonth; DROP TABLE YearMonths; DROP VIEW FinancialYearMonths; "
         "PRAGMA user_version = 10;",
         false},
        {"version 18: a book without the versions of the account types, categories, sectors and staff",
         WithoutMoreMasterVersions, false},
        {"version 16: a book without the masters' versions", WithoutMasterVersions, false},
        {"version 15: a book whose documents carry no version",
         "DROP TRIGGER Transactions_Version; DROP TRIGGER StockFlow_VersionIn; DROP TRIGGER StockFlow_VersionOut; "
         "DROP TRIGGER StockFlow_VersionChange; DROP TRIGGER SubTransactions_VersionIn; "
         "DROP TRIGGER SubTransactions_VersionOut; DROP TRIGGER SubTransactions_VersionChange; "
         "DROP TRIGGER AgingDr_VersionIn; DROP TRIGGER AgingDr_VersionOut; DROP TRIGGER AgingDr_VersionChange; "
         "DROP TRIGGER AgingCr_VersionIn; DROP TRIGGER AgingCr_VersionOut; DROP TRIGGER AgingCr_VersionChange; "
         "ALTER TABLE Transactions DROP COLUMN Version; PRAGMA user_version = 15;",
         false},
        {"version 20: a book whose documents' versions every line raised, running balances too",
         "DROP TRIGGER Transactions_Version; DROP TRIGGER StockFlow_VersionIn; DROP TRIGGER StockFlow_VersionOut; "
         "DROP TRIGGER StockFlow_VersionChange; DROP TRIGGER SubTransactions_VersionIn; "
         "DROP TRIGGER SubTransactions_VersionOut; DROP TRIGGER SubTransactions_VersionChange; "
         "DROP TRIGGER AgingDr_VersionIn; DROP TRIGGER AgingDr_VersionOut; DROP TRIGGER AgingDr_VersionChange; "
         "DROP TRIGGER AgingCr_VersionIn; DROP TRIGGER AgingCr_VersionOut; DROP TRIGGER AgingCr_VersionChange; "
         "DROP TABLE RaisedVersions; "
         "CREATE TRIGGER SubTransactions_VersionIn AFTER INSERT ON SubTransactions BEGIN "
         "UPDATE Transactions SET Version = Version + 1 WHERE TranNo = new.TranNo; END; "
         "CREATE TRIGGER SubTransactions_VersionChange AFTER UPDATE ON SubTransactions BEGIN "
         "UPDATE Transactions SET Version = Version + 1 WHERE TranNo = new.TranNo; END; "
         "PRAGMA user_version = 20;",
         false},
        {"version 3: a kept table of another shape, kept as it was by an upgrade before",
         "DROP TABLE RunningStore; CREATE TABLE RunningStore (Busy INTEGER PRIMARY KEY, Since TEXT); "
         "PRAGMA user_version = 3;",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDatabase t;
        const qint64 acc = t.addAccount(12001, QStringLiteral("Retail Mart"));
        const QString item = t.addItem(QStringLiteral("SOAP01"), QStringLiteral("Soap"), 12, Money(), Money());
        const qint64 first = t.addDocument(32, 1, {2026, 8, 3});
        t.addDebit(first, acc, m("120.50"));
        t.addCredit(first, 40001001, m("120.50"));
        t.addStockOut(first, item, 2.5, m("48.20"));
        if (c.made) // no triggers either
            for (const auto& r : t.conn().select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger'")).rows)
                t.conn().execute(QStringLiteral("DROP TRIGGER \"%1\"").arg(r[0].toString()));
        t.conn().executeScript(QString::fromLatin1(c.script));
        // Lines written under the other version's triggers.
        const qint64 second = t.addDocument(32, 2, {2026, 9, 1});
        t.addDebit(second, acc, m("30"));
        t.addCredit(second, 40001001, m("30"));
        t.addStockIn(second, item, 4, m("7.5"));
        const QString path = t.path();
        t.conn().close();

        db::Connection conn(path);
        EXPECT_EQ(appdb::ensureKeptTotals(conn).madeTotals, c.made);
        EXPECT_EQ(conn.scalar(QStringLiteral("PRAGMA user_version")).toInt(), appdb::KeptVersion);
        EXPECT_EQ(schemaOf(conn), newBook);
        // The items' stored quantities of any other version are gone, to be written whole.
        EXPECT_EQ(conn.scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM ItemRunningFilter) + "
                                             "(SELECT COUNT(*) FROM ItemRunning) + (SELECT COUNT(*) FROM StockRunning)")).toInt(), 0);
        EXPECT_FALSE(appdb::compareKeptTotals(conn).any());
        // Every ledger and stock line carries its document's date, those written under the
        // other version too.
        EXPECT_EQ(conn.scalar(QStringLiteral("SELECT group_concat(LineDate, ' ') FROM (SELECT LineDate "
                                             "FROM SubTransactions WHERE AccCode = ? ORDER BY Serial)"),
                              {acc})
                      .toString(),
                  QStringLiteral("2026-08-03 2026-09-01"));
        EXPECT_EQ(conn.scalar(QStringLiteral("SELECT group_concat(LineDate, ' ') FROM (SELECT LineDate "
                                             "FROM StockFlow WHERE ItemCode = ? ORDER BY FlowId)"),
                              {item})
                      .toString(),
                  QStringLiteral("2026-08-03 2026-09-01"));
        EXPECT_EQ(fixtures::compareRunningBalances(conn).lineDates, 0);
        EXPECT_EQ(conn.scalar(QStringLiteral("SELECT Debit || ' ' || Lines FROM AccMonths WHERE AccCode = ? "
                                             "AND Month = '2026-09'"),
                              {acc})
                      .toString(),
                  QStringLiteral("300000 1"));
        // This version's triggers keep the totals of what is written next.
        const qint64 third = conn.scalar(QStringLiteral("SELECT MAX(TranNo) FROM Transactions")).toLongLong();
        conn.execute(QStringLiteral("INSERT INTO SubTransactions (TranNo, AccCode, Debit) VALUES (?, ?, 70000)"),
                     {third, acc});
        conn.execute(QStringLiteral("INSERT INTO StockFlow (TranNo, ItemCode, StockOut, LocationID) VALUES (?, ?, 1, 1)"),
                     {third, item});
        // Every write of a document changes its version: its header, or a line of it.
        const auto version = [&conn](qint64 tranNo) {
            return conn.scalar(QStringLiteral("SELECT Version FROM Transactions WHERE TranNo = ?"), {tranNo}).toLongLong();
        };
        const qint64 firstBefore = version(first);
        const qint64 thirdBefore = version(third);
        conn.execute(QStringLiteral("UPDATE Transactions SET Cancel = 1 WHERE TranNo = ?"), {first});
        EXPECT_GT(version(first), firstBefore);
        conn.execute(QStringLiteral("UPDATE StockFlow SET Crtn = 3 WHERE TranNo = ?"), {third});
        EXPECT_GT(version(third), thirdBefore);
        // The ledgers' running balances stored before a print are the program's own: no version.
        const qint64 thirdNow = version(third);
        conn.execute(QStringLiteral("UPDATE SubTransactions SET Balance = 70000, Status = 'Debit' WHERE TranNo = ?"),
                     {third});
        EXPECT_EQ(version(third), thirdNow);
        conn.execute(QStringLiteral("UPDATE Transactions SET TranDate = '2026-09-02' WHERE TranNo = ?"), {third});
        EXPECT_FALSE(appdb::compareKeptTotals(conn).any());
        EXPECT_EQ(fixtures::compareRunningBalances(conn).lineDates, 0);
        EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ItemTotals WHERE Month = '2026-08'")).toInt(), 0);
        // Once only.
        EXPECT_FALSE(appdb::ensureKeptTotals(conn).any());
    }
}

// Every write of a master record a window writes back gives it a version it never held; the
// items' kept weighted average and the company row's settings are not what those windows show.
TEST(MasterVersions, EveryWriteOfAMasterRecordGivesItANewVersion)
{
    TestDatabase t;
    const QString item = t.addItem(QStringLiteral("SOAP01"), QStringLiteral("Soap"), 12, Money(), Money());
    struct Case {
        const char* what;
        const char* table;
        const char* keyColumn;
        QVariant key;
        const char* write;
        bool changes;
    };
    const Case cases[] = {
        {"an account's name", "AccLevel3", "AccCode", 40001001,
         "UPDATE AccLevel3 SET AccName = 'Sales (local)' WHERE AccCode = 40001001", true},
        {"an account written as it was", "AccLevel3", "AccCode", 40001001,
         "UPDATE AccLevel3 SET Phone = Phone WHERE AccCode = 40001001", true},
        {"a main region", "Regions1", "Region1ID", 1, "UPDATE Regions1 SET Region1Name = 'North' WHERE Region1ID = 1",
         true},
        {"a sub-region", "Regions2", "Region2ID", 1, "UPDATE Regions2 SET Region2Name = 'City' WHERE Region2ID = 1", true},
        {"an item's price", "StockLevel3", "ItemCode", item,
         "UPDATE StockLevel3 SET SellingPrice = 50000 WHERE ItemCode = 'SOAP01'", true},
        {"an item's manual cost", "StockLevel3", "ItemCode", item,
         "UPDATE StockLevel3 SET valuationcost1 = 4.5 WHERE ItemCode = 'SOAP01'", true},
        {"an item's kept weighted average", "StockLevel3", "ItemCode", item,
         "UPDATE StockLevel3 SET ValuationCost2 = 4.25 WHERE ItemCode = 'SOAP01'", false},
        {"a location", "StockLocation", "LocationID", 1,
         "UPDATE StockLocation SET Description = 'By the gate' WHERE LocationID = 1", true},
        {"a brand", "Brands", "BrandID", 1, "UPDATE Brands SET BrandName = 'No brand' WHERE BrandID = 1", true},
        {"the company's name", "businessinfo", "ID", 1, "UPDATE businessinfo SET name = 'Tarvo Traders' WHERE ID = 1",
         true},
        {"the company's year and user", "businessinfo", "ID", 1, "UPDATE businessinfo SET FYID = 2, userid = 2", false},
        {"the purchase orders' terms", "businessinfo", "ID", 1, "UPDATE businessinfo SET termspo = 'Net 30'", false},
        {"a main account type", "AccLevel1", "TypeID", 110, "UPDATE AccLevel1 SET Type = 'Bank' WHERE TypeID = 110", true},
        {"a sub account type", "AccLevel2", "Level2ID", 10001,
         "UPDATE AccLevel2 SET L2AccName = 'Cash in hand' WHERE Level2ID = 10001", true},
        {"a sector", "bizsectors", "SectorID", 1, "UPDATE bizsectors SET SectorName = 'All' WHERE SectorID = 1", true},
        {"an employee", "Employees", "EmpID", 2, "UPDATE Employees SET Status = 1 WHERE EmpID = 2", true},
        {"a category", "StockLevel1", "CatID", QStringLiteral("Service"),
         "UPDATE StockLevel1 SET CatName = 'Service work' WHERE CatID = 'Service'", true},
        {"a sub-category", "StockLevel2", "SubCatID", QStringLiteral("Service01"),
         "UPDATE StockLevel2 SET SubCatName = 'Service work' WHERE SubCatID = 'Service01'", true},
    };
    db::Connection& conn = t.conn();
    const auto versionOf = [&](const Case& c) {
        return conn.scalar(QStringLiteral("SELECT Version FROM %1 WHERE %2 = ?")
                               .arg(QLatin1String(c.table), QLatin1String(c.keyColumn)),
                           {c.key})
            .toLongLong();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 before = versionOf(c);
        const qint64 highest = conn.scalar(QStringLiteral("SELECT Last FROM MasterVersion")).toLongLong();
        conn.execute(QString::fromLatin1(c.write));
        if (c.changes)
            EXPECT_EQ(versionOf(c), highest + 1);
        else
            EXPECT_EQ(versionOf(c), before);
    }
    // Inside a transaction rolled back, nothing changes: the version is the book's with it.
    const qint64 before = versionOf(cases[0]);
    {
        db::Transaction tx(conn);
        conn.execute(QString::fromLatin1(cases[0].write));
    }
    EXPECT_EQ(versionOf(cases[0]), before);
}

// A record deleted and added again under its key never takes a version a window may still hold
// of the one deleted.
TEST(MasterVersions, ARecordAddedAgainUnderItsKeyTakesANewVersion)
{
    TestDatabase t;
    const qint64 acc = t.addAccount(12001, QStringLiteral("Retail Mart"));
    db::Connection& conn = t.conn();
    const auto version = [&] {
        return conn.scalar(QStringLiteral("SELECT Version FROM AccLevel3 WHERE AccCode = ?"), {acc}).toLongLong();
    };
    const qint64 first = version();
    EXPECT_GT(first, 0);
    conn.execute(QStringLiteral("DELETE FROM AccLevel3 WHERE AccCode = ?"), {acc});
    conn.execute(QStringLiteral("INSERT INTO AccLevel3 (AccCode, AccName, Level1ID, Level2ID) VALUES (?, 'Retail Mart', "
                                "120, 12001)"),
                 {acc});
    EXPECT_GT(version(), first);
}

// A book a version before wrote keeps its masters as they were, each at version 0 (which no
// write gives), and every write after the opening gives a new version: a book of version 16
// before any masters' versions, and one of version 18 before those of the account types,
// categories, sectors and staff.
TEST(MasterVersions, ABookOfTheVersionBeforeGetsThemOnOpening)
{
    struct Case {
        const char* what;
        QString script;       // turns a book of this version into the older one
        QStringList versioned; // the tables that had no versions
        QStringList writes;   // one write of a record of each, in order
        QStringList keys;     // "table key" of each record written
    };
    const QStringList more{"AccLevel1", "AccLevel2", "bizsectors", "Employees", "StockLevel1", "StockLevel2"};
    const QStringList moreWrites{"UPDATE AccLevel1 SET Type = 'Assets' WHERE TypeID = 110",
                                 "UPDATE AccLevel2 SET L2AccName = 'Cash in hand' WHERE Level2ID = 10001",
                                 "UPDATE bizsectors SET SectorName = 'Retail' WHERE SectorID = 2",
                                 "UPDATE Employees SET Telephone = '042-7' WHERE EmpID = 1",
                                 "UPDATE StockLevel1 SET CatName = 'Goods' WHERE CatID = 'A'",
                                 "UPDATE StockLevel2 SET SubCatName = 'Pens' WHERE SubCatID = 'A01'"};
    const QStringList moreKeys{"AccLevel1 TypeID = 110", "AccLevel2 Level2ID = 10001", "bizsectors SectorID = 2",
                               "Employees EmpID = 1", "StockLevel1 CatID = 'A'", "StockLevel2 SubCatID = 'A01'"};
    const Case cases[] = {
        {"version 16", QString::fromLatin1(WithoutMasterVersions),
         QStringList{"AccLevel3", "Regions1", "Regions2", "StockLocation", "Brands", "businessinfo"} + more,
         QStringList{"UPDATE Regions1 SET Region1Name = 'North' WHERE Region1ID = 1"} + moreWrites,
         QStringList{"Regions1 Region1ID = 1"} + moreKeys},
        {"version 18", QString::fromLatin1(WithoutMoreMasterVersions), more, moreWrites, moreKeys},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDatabase t;
        const qint64 acc = t.addAccount(12001, QStringLiteral("Retail Mart"));
        t.addCategory(QStringLiteral("A"), QStringLiteral("Alpha"));
        t.addSubCategory(QStringLiteral("A"), QStringLiteral("Biros"));
        t.conn().execute(QStringLiteral("INSERT INTO bizsectors (SectorID, SectorName) VALUES (2, 'Trade')"));
        t.conn().execute(QStringLiteral("UPDATE AccLevel3 SET Phone = '042-1' WHERE AccCode = ?"), {acc});
        t.conn().executeScript(c.script);
        const QString path = t.path();
        t.conn().close();

        db::Connection conn;
        appdb::openOrCreate(conn, path);
        EXPECT_EQ(conn.scalar(QStringLiteral("PRAGMA user_version")).toInt(), appdb::KeptVersion);
        EXPECT_EQ(conn.scalar(QStringLiteral("SELECT Phone FROM AccLevel3 WHERE AccCode = ?"), {acc}).toString(),
                  QStringLiteral("042-1"));
        for (const QString& table : c.versioned)
            EXPECT_EQ(conn.scalar(QStringLiteral("SELECT SUM(Version) FROM %1").arg(table)).toInt(), 0) << table.toStdString();
        // The counter goes on from where the book left it.
        const qint64 last = conn.scalar(QStringLiteral("SELECT Last FROM MasterVersion")).toLongLong();
        for (qsizetype i = 0; i < c.writes.size(); ++i) {
            conn.execute(c.writes[i]);
            const QString table = c.keys[i].section(u' ', 0, 0);
            const QString where = c.keys[i].section(u' ', 1);
            EXPECT_EQ(conn.scalar(QStringLiteral("SELECT Version FROM %1 WHERE %2").arg(table, where)).toLongLong(),
                      last + 1 + i)
                << c.keys[i].toStdString();
        }
    }
}

// A book written between a change of the kept schema and the raise of its version number
// carries this version's number: its kept tables, triggers and indexes are compared with this
// version's, and any difference brings it up as a book of an older version is brought up.
TEST_F(KeptTotalsBook, ABookOfThisVersionWhoseKeptObjectsAreNotThisVersionsIsBroughtUp)
{
    db::Connection& c = t.conn();
    const QStringList whole = schemaOf(c);
    const QString path = t.path();
    c.executeScript(QStringLiteral(
        // Written before the day book's totals: no table, none of its triggers.
        "DROP TABLE DayBookTotals; DROP TRIGGER SubTransactions_DayBookIn; DROP TRIGGER SubTransactions_DayBookOut; "
        "DROP TRIGGER SubTransactions_DayBookChange; DROP TRIGGER Transactions_DayBookOut; "
        "DROP TRIGGER Transactions_DayBookMove; "
        // And a line's debit summed twice by one trigger.
        "DROP TRIGGER SubTransactions_TotalsIn; CREATE TRIGGER SubTransactions_TotalsIn AFTER INSERT ON SubTransactions "
        "BEGIN INSERT INTO AccTotals (AccCode, fyid, Month, TranType, Debit, Credit, Lines) SELECT new.AccCode, t.fyid, "
        "IFNULL(substr(t.TranDate, 1, 7), '~'), t.TranType, 2 * IFNULL(new.Debit, 0), IFNULL(new.Credit, 0), 1 "
        "FROM Transactions t WHERE t.TranNo = new.TranNo AND t.Cancel = 0 ON CONFLICT DO UPDATE SET "
        "Debit = Debit + excluded.Debit, Credit = Credit + excluded.Credit, Lines = Lines + 1; END;"));
    // Lines written under them.
    const qint64 october = t.addDocument(32, 20, {2026, 10, 5});
    t.addDebit(october, acc, m("25"));
    t.addCredit(october, 40001001, m("25"));
    t.addStockOut(october, item, 1, m("3"));
    ASSERT_EQ(c.scalar(QStringLiteral("PRAGMA user_version")).toInt(), appdb::KeptVersion);
    // The October debit summed twice, and no day book's totals to compare.
    ASSERT_EQ(c.scalar(QStringLiteral("SELECT Debit FROM AccTotals WHERE AccCode = ? AND Month = '2026-10'"), {acc})
                  .toLongLong(),
              500000);
    EXPECT_THROW(appdb::compareKeptTotals(c), db::Error);
    c.close();

    appdb::openOrCreate(c, path);
    EXPECT_EQ(c.scalar(QStringLiteral("PRAGMA user_version")).toInt(), appdb::KeptVersion);
    EXPECT_EQ(schemaOf(c), whole);
    EXPECT_FALSE(appdb::compareKeptTotals(c).any());
    EXPECT_FALSE(fixtures::compareRunningBalances(c).any());
    // Every account's stored balances are rewritten by the next store.
    EXPECT_EQ(staleOf(c), (QStringList{QStringLiteral("1:%1").arg(acc), QStringLiteral("1:13001001"),
                                       QStringLiteral("1:40001001"), QStringLiteral("1:50001006"),
                                       QStringLiteral("2:%1").arg(acc), QStringLiteral("2:40001001")}));
    // The day book's totals of the year: every line with an amount, a cancelled document's too.
    const auto dayBook = [&c] {
        const appdb::TotalsPart p = appdb::dayBookTotalsThrough(1);
        return c.scalar(QStringLiteral("SELECT SUM(Debit) || ' ' || SUM(Credit) || ' ' || SUM(Lines) FROM (%1)").arg(p.sql),
                        p.params)
            .toString();
    };
    EXPECT_EQ(dayBook(), QStringLiteral("14045000 14045000 20"));
    // Once: the next opening writes nothing; this version's triggers keep what is written next.
    const qint64 changes = c.scalar(QStringLiteral("SELECT total_changes()")).toLongLong();
    EXPECT_FALSE(appdb::ensureKeptTotals(c).any());
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT total_changes()")).toLongLong(), changes);
    t.addDebit(october, acc, m("5"));
    t.addCredit(october, 40001001, m("5"));
    EXPECT_FALSE(appdb::compareKeptTotals(c).any());
    EXPECT_EQ(dayBook(), QStringLiteral("14095000 14095000 22"));
}

// SQLite keeps a statement as it was written: a kept object laid out otherwise (its whitespace,
// a comment) is the same object, and the book is not brought up for it.
TEST_F(KeptTotalsBook, AKeptObjectLaidOutOtherwiseIsNotMadeAgain)
{
    db::Connection& c = t.conn();
    const QString sql =
        c.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'AccMonths_Out'")).toString();
    QString laidOut = sql;
    laidOut.replace(QStringLiteral("\nBEGIN\n    "), QStringLiteral(" -- the month follows\n  BEGIN\t\n"))
        .replace(QStringLiteral(", "), QStringLiteral(" ,  "))
        .replace(QStringLiteral(" = "), QStringLiteral("="));
    ASSERT_NE(laidOut, sql);
    c.executeScript(QStringLiteral("DROP TRIGGER AccMonths_Out; %1;").arg(laidOut));
    const qint64 changes = c.scalar(QStringLiteral("SELECT total_changes()")).toLongLong();
    EXPECT_FALSE(appdb::ensureKeptTotals(c).any());
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT total_changes()")).toLongLong(), changes);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'AccMonths_Out'")).toString(), laidOut);
}

// An index of the book's own part that is dropped or made otherwise is found on opening and
// made again as this version makes it, and the opening says so; the lines, the totals and the
// stored balances are not written for it. An index the program does not make is left alone.
TEST(KeptTotalsVersions, ABookIndexDroppedOrChangedIsMadeAgainOnOpening)
{
    struct Case {
        const char* what;
        const char* script;
        QStringList missing;
        QStringList altered;
    };
    const Case cases[] = {
        {"the bin cards' index dropped", "DROP INDEX StockFlow_ItemDate;", {QStringLiteral("index StockFlow_ItemDate")}, {}},
        {"the stock panel's index dropped", "DROP INDEX StockFlow_ItemNewest;",
         {QStringLiteral("index StockFlow_ItemNewest")}, {}},
        {"the day book's index made on every line",
         "DROP INDEX SubTransactions_NoAmount; CREATE INDEX SubTransactions_NoAmount ON SubTransactions (TranNo);",
         {},
         {QStringLiteral("index SubTransactions_NoAmount")}},
        {"an index of the user's own", "CREATE INDEX Employees_Remarks ON Employees (Remarks);", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDatabase t;
        const QString item = t.addItem(QStringLiteral("SOAP01"), QStringLiteral("Soap"), 12, Money(), Money());
        const qint64 doc = t.addDocument(32, 1, {2026, 8, 3});
        t.addDebit(doc, 40001001, m("12"));
        t.addCredit(doc, 50001006, m("12"));
        t.addStockOut(doc, item, 1, m("3"));
        const QStringList whole = schemaOf(t.conn());
        t.conn().executeScript(QString::fromLatin1(c.script));
        const QStringList asLeft = schemaOf(t.conn());
        ASSERT_NE(asLeft, whole);
        const QStringList stale = staleOf(t.conn());
        const QString path = t.path();
        t.conn().close();

        db::Connection conn(path);
        const qint64 changes = conn.scalar(QStringLiteral("SELECT total_changes()")).toLongLong();
        const appdb::KeptMends mends = appdb::ensureKeptTotals(conn);
        EXPECT_EQ(mends.missing, c.missing);
        EXPECT_EQ(mends.altered, c.altered);
        EXPECT_EQ(mends.removed, QStringList());
        EXPECT_EQ(mends.any(), !c.missing.isEmpty() || !c.altered.isEmpty());
        EXPECT_EQ(conn.scalar(QStringLiteral("SELECT total_changes()")).toLongLong(), changes);
        EXPECT_EQ(staleOf(conn), stale);
        // This version's schema; the user's index stays beside it.
        EXPECT_EQ(schemaOf(conn), mends.any() ? whole : asLeft);
        EXPECT_FALSE(appdb::ensureKeptTotals(conn).any());
    }
}

// A book of a newer version is not brought down to this one: refused, nothing written.
TEST_F(KeptTotalsBook, ABookOfANewerVersionIsNotBroughtDown)
{
    db::Connection& c = t.conn();
    // The newer version's trigger, which this version does not make.
    c.executeScript(QStringLiteral("DROP TRIGGER Transactions_TotalsMove; CREATE TRIGGER Transactions_TotalsMove "
                                   "AFTER UPDATE OF Cancel ON Transactions BEGIN SELECT 1; END; PRAGMA user_version = %1;")
                        .arg(appdb::KeptVersion + 1));
    const QStringList schema = schemaOf(c);
    const qint64 changes = c.scalar(QStringLiteral("SELECT total_changes()")).toLongLong();
    try {
        appdb::ensureKeptTotals(c);
        ADD_FAILURE() << "brought down";
    } catch (const appdb::OpenRefused& e) {
        EXPECT_STREQ(e.what(), appdb::NewerVersionMessage);
    }
    EXPECT_EQ(schemaOf(c), schema);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT total_changes()")).toLongLong(), changes);
    EXPECT_EQ(c.scalar(QStringLiteral("PRAGMA user_version")).toInt(), appdb::KeptVersion + 1);
}

// The kept schema goes with its version number: a change of the kept part of schema.sql that
// does not raise appdb::KeptVersion would leave the books written under the number as they are.
TEST(KeptTotalsVersions, TheKeptSchemaIsPinnedToItsVersionNumber)
{
    EXPECT_EQ(appdb::keptSchemaHash(), QString::fromLatin1(appdb::KeptSchemaHash))
        << "The kept tables, triggers or indexes of schema.sql changed: raise appdb::KeptVersion and set "
           "appdb::KeptSchemaHash to the new hash.";
}

// What SQLite keeps of a statement is compared without its layout, but to the letter otherwise.
TEST(KeptTotalsVersions, SqlIsComparedWithoutItsLayout)
{
    const struct {
        const char* sql;
        const char* without;
    } cases[] = {
        {"CREATE TABLE T (\n    A INTEGER NOT NULL, -- a note\n    B TEXT\n)",
         "CREATE TABLE T(A INTEGER NOT NULL,B TEXT)"},
        {"WHEN new.Lines = 0 /* gone */\tBEGIN\n  DELETE FROM T; END", "WHEN new.Lines=0 BEGIN DELETE FROM T;END"},
        // Quoted texts and names keep their spaces and dashes.
        {"SELECT 'a  b' , \"c  d\", [e  f]", "SELECT 'a  b',\"c  d\",[e  f]"},
        {"SELECT 'it''s -- not a note'  ,  1", "SELECT 'it''s -- not a note',1"},
        // A space that keeps two words, or a minus and a minus, apart stays.
        {"x - -1", "x- -1"},
        {"X 'AB'", "X 'AB'"},
        {"X'AB'", "X'AB'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(appdb::sqlWithoutLayout(QString::fromUtf8(c.sql)), QString::fromUtf8(c.without));
    }
}

// The ledger's and the bin cards' indexes read a line's date from the line: a ledger or stock
// line follows its document's date whatever writes the line or the document, and a date
// written on the line itself gives way.
TEST_F(KeptTotalsBook, LinesCarryTheirDocumentsDate)
{
    db::Connection& c = t.conn();
    const auto docOn = [&](const char* date) {
        return c.scalar(QStringLiteral("SELECT TranNo FROM Transactions WHERE TranDate = ?"), {QString::fromLatin1(date)})
            .toLongLong();
    };
    const qint64 july15 = docOn("2026-07-15");
    const qint64 aug1 = docOn("2026-08-01");
    t.addStockIn(july15, item, 1, m("3"));
    struct Lines {
        const char* table;
        const char* key;
        QString added; // a line of document ? written with another date
        qint64 first = 0; // two lines of the 15 July document
        qint64 second = 0;
    };
    Lines kinds[] = {
        {"SubTransactions", "Serial",
         QStringLiteral("INSERT INTO SubTransactions (TranNo, AccCode, Debit, LineDate) VALUES (?, %1, 10000, '2000-01-01')")
             .arg(acc)},
        {"StockFlow", "FlowId",
         QStringLiteral("INSERT INTO StockFlow (TranNo, ItemCode, StockOut, LocationID, LineDate) "
                        "VALUES (?, 'SOAP01', 1, 1, '2000-01-01')")},
    };
    for (Lines& k : kinds) {
        const auto keys =
            c.select(QStringLiteral("SELECT %1 FROM %2 WHERE TranNo = ? ORDER BY %1").arg(k.key, k.table), {july15}).rows;
        ASSERT_EQ(keys.size(), 2u) << k.table;
        k.first = keys[0][0].toLongLong();
        k.second = keys[1][0].toLongLong();
    }
    struct Step {
        const char* what;
        std::function<QString(const Lines&)> sql; // on the lines' table, %1, keyed by %2
        std::function<db::Params(const Lines&)> params;
        std::function<qint64(const Lines&)> line; // the line looked at after the step; 0: the last written
        QVariant date;                             // its date
    };
    const auto onLines = [](const char* sql) {
        return [sql](const Lines& k) { return QString::fromLatin1(sql).arg(k.table, k.key); };
    };
    const auto onDocuments = [](const char* sql) { return [sql](const Lines&) { return QString::fromLatin1(sql); }; };
    const auto first = [](const Lines& k) { return k.first; };
    const auto second = [](const Lines& k) { return k.second; };
    const Step steps[] = {
        {"written with the document", onDocuments("SELECT 1"), [](const Lines&) { return db::Params{}; }, first,
         QStringLiteral("2026-07-15")},
        {"the document's date changed", onDocuments("UPDATE Transactions SET TranDate = '2026-09-05' WHERE TranNo = ?"),
         [&](const Lines&) { return db::Params{july15}; }, second, QStringLiteral("2026-09-05")},
        {"the line moved to another document", onLines("UPDATE %1 SET TranNo = ? WHERE %2 = ?"),
         [&](const Lines& k) { return db::Params{aug1, k.first}; }, first, QStringLiteral("2026-08-01")},
        {"another date written on the line", onLines("UPDATE %1 SET LineDate = '1999-01-01' WHERE %2 = ?"),
         [](const Lines& k) { return db::Params{k.second}; }, second, QStringLiteral("2026-09-05")},
        {"the document's date removed", onDocuments("UPDATE Transactions SET TranDate = NULL WHERE TranNo = ?"),
         [&](const Lines&) { return db::Params{july15}; }, second, QVariant()},
        {"a line written with another date", [](const Lines& k) { return k.added; },
         [&](const Lines&) { return db::Params{aug1}; }, [](const Lines&) { return qint64(0); },
         QStringLiteral("2026-08-01")},
    };
    for (const Step& step : steps) {
        for (const Lines& k : kinds) {
            SCOPED_TRACE(std::string(step.what) + " (" + k.table + ")");
            c.execute(step.sql(k), step.params(k));
            qint64 line = step.line(k);
            if (line == 0)
                line = c.scalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(k.key, k.table)).toLongLong();
            const QVariant date =
                c.scalar(QStringLiteral("SELECT LineDate FROM %1 WHERE %2 = ?").arg(k.table, k.key), {line});
            EXPECT_EQ(date.isNull(), step.date.isNull());
            EXPECT_EQ(date.toString(), step.date.toString());
            EXPECT_EQ(fixtures::compareRunningBalances(c).lineDates, 0);
        }
    }
}

// The day book's totals (lines with an amount by month, kind and cancellation) follow every
// kind of write, each checked against a fresh sum of the lines.
TEST_F(KeptTotalsBook, DayBookTotalsFollowEveryWrite)
{
    db::Connection& c = t.conn();
    const auto docOf = [&](const char* amount) {
        return c.scalar(QStringLiteral("SELECT TranNo FROM SubTransactions WHERE AccCode = ? AND Debit = ?"),
                        {acc, QVariant::fromValue<qlonglong>(m(amount).raw())})
            .toLongLong();
    };
    const qint64 aug1 = docOf("50");
    const qint64 aug20 = docOf("60");
    const qint64 cancelled = docOf("999");
    const auto august = [&] {
        return c.scalar(QStringLiteral("SELECT group_concat(r, ',') FROM (SELECT TranType || ' ' || Cancelled || ' ' || "
                                       "Debit || ' ' || Credit || ' ' || Lines AS r FROM DayBookTotals "
                                       "WHERE fyid = 1 AND Month = '2026-08' ORDER BY TranType, Cancelled)"))
            .toString();
    };
    struct Step {
        const char* what;
        QString sql;
        db::Params params;
        QString august; // the month's rows after the step
    };
    const Step steps[] = {
        {"as written", QStringLiteral("SELECT 1"), {}, QStringLiteral("32 0 1100000 1100000 4,32 1 9990000 9990000 2")},
        {"a document cancelled", QStringLiteral("UPDATE Transactions SET Cancel = 1 WHERE TranNo = ?"), {aug1},
         QStringLiteral("32 0 600000 600000 2,32 1 10490000 10490000 4")},
        {"a cancelled one restored", QStringLiteral("UPDATE Transactions SET Cancel = 0 WHERE TranNo = ?"), {cancelled},
         QStringLiteral("32 0 10590000 10590000 4,32 1 500000 500000 2")},
        {"a line without an amount", QStringLiteral("INSERT INTO SubTransactions (TranNo, AccCode, Debit) VALUES (?, ?, 0)"),
         {aug20, acc}, QStringLiteral("32 0 10590000 10590000 4,32 1 500000 500000 2")},
        {"that line given an amount",
         QStringLiteral("UPDATE SubTransactions SET Credit = 70000 WHERE TranNo = ? AND Debit = 0"), {aug20},
         QStringLiteral("32 0 10590000 10660000 5,32 1 500000 500000 2")},
        {"a line moved to the cancelled document",
         QStringLiteral("UPDATE SubTransactions SET TranNo = ? WHERE TranNo = ? AND Debit = 0"), {aug1, aug20},
         QStringLiteral("32 0 10590000 10590000 4,32 1 500000 570000 3")},
        {"a document's kind changed", QStringLiteral("UPDATE Transactions SET TranType = 41 WHERE TranNo = ?"), {aug20},
         QStringLiteral("32 0 9990000 9990000 2,32 1 500000 570000 3,41 0 600000 600000 2")},
        {"a cancelled document dated into the next month",
         QStringLiteral("UPDATE Transactions SET TranDate = '2026-09-02' WHERE TranNo = ?"), {aug1},
         QStringLiteral("32 0 9990000 9990000 2,41 0 600000 600000 2")},
        {"a line deleted", QStringLiteral("DELETE FROM SubTransactions WHERE TranNo = ? AND AccCode = ?"), {aug20, acc},
         QStringLiteral("32 0 9990000 9990000 2,41 0 0 600000 1")},
        {"a document deleted", QStringLiteral("DELETE FROM Transactions WHERE TranNo = ?"), {cancelled},
         QStringLiteral("41 0 0 600000 1")},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        c.execute(step.sql, step.params);
        EXPECT_EQ(august(), step.august);
        EXPECT_FALSE(appdb::compareKeptTotals(c).any());
    }
}

TEST_F(KeptTotalsBook, RebuildingTellsHowFarTheyWereOff)
{
    EXPECT_FALSE(appdb::rebuildKeptTotals(t.conn()).any());
    // The month's row over every kind follows its row of the kind: a row of each off; each
    // kept table's rows are counted apart.
    t.conn().execute(QStringLiteral("UPDATE AccTotals SET Debit = Debit + 1 WHERE AccCode = ? AND Month = '2026-07'"), {acc});
    t.conn().execute(QStringLiteral("UPDATE AccMonths SET Credit = Credit + 1 WHERE AccCode = 40001001 AND Month = '2026-08'"));
    t.conn().execute(QStringLiteral("DELETE FROM ItemTotals WHERE Month = '2026-08'"));
    t.conn().execute(QStringLiteral("UPDATE DayBookTotals SET Lines = Lines + 1 WHERE Month = '2026-08'"));
    const appdb::TotalsDifference d = appdb::rebuildKeptTotals(t.conn());
    EXPECT_EQ(d.accountRows, 1);
    EXPECT_EQ(d.accountMonthRows, 2);
    EXPECT_EQ(d.dayBookRows, 2); // August's live and its cancelled documents'
    EXPECT_EQ(d.itemRows, 1);
    EXPECT_FALSE(appdb::compareKeptTotals(t.conn()).any());
}

} // namespace

namespace {

// The widest of `texts` as the kept widest descriptions order them: by the estimate, then the
// text; empty where there is none.
QString widestOf(const QStringList& texts)
{
    QString widest;
    for (const QString& d : texts)
        if (widest.isNull()
            || std::pair(text::printedWidthEstimate(d), d) > std::pair(text::printedWidthEstimate(widest), widest))
            widest = d;
    return widest;
}

// The descriptions of the account's printed lines (with an amount, of year 1's documents not
// cancelled) dated first..last (every date where both are null).
QStringList printedDescriptions(db::Connection& c, qint64 acc, const QDate& first = {}, const QDate& last = {})
{
    QStringList texts;
    for (const auto& r :
         c.select(QStringLiteral("SELECT s.\"Desc\" FROM SubTransactions s JOIN Transactions t ON t.TranNo = s.TranNo "
                                 "WHERE s.AccCode = ? AND t.fyid = 1 AND t.Cancel = 0 AND (s.Debit <> 0 OR s.Credit <> 0) "
                                 "AND s.\"Desc\" IS NOT NULL AND (? IS NULL OR t.TranDate BETWEEN ? AND ?)"),
                  {acc, first.isValid() ? QVariant(first) : QVariant(), first, last})
             .rows)
        texts << r[0].toString();
    return texts;
}

// What the kept widest descriptions tell of the account's lines dated first..last.
QStringList toldDescriptions(db::Connection& c, qint64 acc, const QDate& first = {}, const QDate& last = {})
{
    const appdb::TotalsPart p = appdb::widestDescriptions(1, first, last, QStringLiteral("SELECT ?"), {acc});
    QStringList texts;
    for (const auto& r : c.select(p.sql, p.params).rows)
        texts << r[0].toString();
    return texts;
}

} // namespace

// The kept widest descriptions' trigger passes over a text whose length times 85 is below its
// month's widest: that holds only while no character is weighed above 85, as "W" is.
TEST(PrintedWidthBound, NoCharacterIsWeighedAboveTheTriggersBound)
{
    int widest = 0;
    for (char16_t ch = 32; ch < 0x250; ++ch)
        widest = std::max(widest, text::printedWidthEstimate(QString(QChar(ch))));
    EXPECT_EQ(widest, 85);
    EXPECT_EQ(text::printedWidthEstimate(u"W"), 85);
}

// Each account's widest description of a month follows every kind of write: a wider line takes
// its place, a line of the same text adds a holder, and once the last holder goes the month is
// read from its lines (exact however it stands) until reckoned again. A document deleted and
// written again as it was (a resave) holds it again at once. After each step the kept rows
// equal a fresh read of the lines, and what a ledger is told is the widest of its lines.
TEST_F(KeptTotalsBook, TheWidestDescriptionOfAMonthFollowsEveryWrite)
{
    db::Connection& c = t.conn();
    const auto docOf = [&](const char* amount) {
        return c.scalar(QStringLiteral("SELECT TranNo FROM SubTransactions WHERE AccCode = ? AND Debit = ?"),
                        {acc, QVariant::fromValue<qlonglong>(m(amount).raw())})
            .toLongLong();
    };
    const qint64 jul1 = docOf("10.5");
    const qint64 jul15 = docOf("20");
    const qint64 jul16 = docOf("30");
    const QString wide = QStringLiteral("MWMWMWMWMWMWMWMWMWMW Wholesale");
    const QString soap = QStringLiteral("Sale of soap");
    const QString both = QStringLiteral("Sale of soap and detergents");
    const auto kept = [&](const QString& month) {
        return c.scalar(QStringLiteral("SELECT Width || ' ' || \"Desc\" || ' ' || Holders FROM AccWidestDesc "
                                       "WHERE fyid = 1 AND AccCode = ? AND Month = ?"),
                        {acc, month})
            .toString();
    };
    const auto row = [](const QString& desc, int holders) {
        return QStringLiteral("%1 %2 %3").arg(text::printedWidthEstimate(desc)).arg(desc).arg(holders);
    };
    const auto add = [&](qint64 tranNo, const QString& desc) {
        c.execute(QStringLiteral("INSERT INTO SubTransactions (TranNo, AccCode, \"Desc\", Debit) VALUES (?, ?, ?, 10000)"),
                  {tranNo, acc, desc});
    };
    struct Step {
        const char* what;
        std::function<void()> write;
        QString july;   // the month's kept row after the step
        QString august; // and August's
    };
    const Step steps[] = {
        {"descriptions written",
         [&] {
             c.execute(QStringLiteral("UPDATE SubTransactions SET \"Desc\" = CASE TranNo WHEN ? THEN ? WHEN ? THEN ? "
                                      "ELSE 'Credit sale' END WHERE AccCode = ?"),
                       {jul1, soap, jul15, both, acc});
         },
         row(both, 1), row(QStringLiteral("Credit sale"), 2)},
        {"a wider line written", [&] { add(jul15, wide); }, row(wide, 1), row(QStringLiteral("Credit sale"), 2)},
        {"another line of that text", [&] { add(jul16, wide); }, row(wide, 2), row(QStringLiteral("Credit sale"), 2)},
        {"a line without an amount, which does not count",
         [&] { c.execute(QStringLiteral("INSERT INTO SubTransactions (TranNo, AccCode, \"Desc\", Debit) VALUES (?, ?, ?, 0)"),
                         {jul1, acc, wide + wide}); },
         row(wide, 2), row(QStringLiteral("Credit sale"), 2)},
        {"one of them deleted",
         [&] { c.execute(QStringLiteral("DELETE FROM SubTransactions WHERE TranNo = ? AND \"Desc\" = ?"), {jul16, wide}); },
         row(wide, 1), row(QStringLiteral("Credit sale"), 2)},
        {"the other edited narrower",
         [&] { c.execute(QStringLiteral("UPDATE SubTransactions SET \"Desc\" = 'Short' WHERE \"Desc\" = ?"), {wide}); },
         row(wide, 0), row(QStringLiteral("Credit sale"), 2)},
        {"reckoned", [&] { appdb::reckonWidestDescriptions(c, 1); }, row(both, 1), row(QStringLiteral("Credit sale"), 2)},
        {"its document cancelled", [&] { t.setCancelled(jul15, true); }, row(both, 0),
         row(QStringLiteral("Credit sale"), 2)},
        {"restored", [&] { t.setCancelled(jul15, false); }, row(both, 1), row(QStringLiteral("Credit sale"), 2)},
        {"dated into August",
         [&] { c.execute(QStringLiteral("UPDATE Transactions SET TranDate = '2026-08-05' WHERE TranNo = ?"), {jul15}); },
         row(both, 0), row(both, 1)},
        {"reckoned again", [&] { appdb::reckonWidestDescriptions(c, 1); }, row(soap, 1), row(both, 1)},
        {"resaved: its lines deleted and written again",
         [&] {
             c.execute(QStringLiteral("DELETE FROM SubTransactions WHERE TranNo = ? AND AccCode = ?"), {jul1, acc});
             add(jul1, soap);
         },
         row(soap, 1), row(both, 1)},
        {"a line moved to another account",
         [&] { c.execute(QStringLiteral("UPDATE SubTransactions SET AccCode = 40001001 WHERE TranNo = ? AND AccCode = ?"),
                         {jul1, acc}); },
         row(soap, 0), row(both, 1)},
        {"a document deleted", [&] { c.execute(QStringLiteral("DELETE FROM Transactions WHERE TranNo = ?"), {jul15}); },
         row(soap, 0), row(both, 0)},
        {"reckoned once more", [&] { appdb::reckonWidestDescriptions(c, 1); }, row(QStringLiteral("Credit sale"), 2),
         row(QStringLiteral("Credit sale"), 2)},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.write();
        EXPECT_EQ(kept(QStringLiteral("2026-07")), step.july);
        EXPECT_EQ(kept(QStringLiteral("2026-08")), step.august);
        EXPECT_FALSE(appdb::compareKeptTotals(c).any());
        const QStringList printed = printedDescriptions(c, acc);
        const QStringList told = toldDescriptions(c, acc);
        EXPECT_EQ(widestOf(told), widestOf(printed));
        for (const QString& d : told)
            EXPECT_TRUE(printed.contains(d)) << d.toStdString();
    }
    // A kept row off, or missing, is told as such and mended by the rebuild.
    c.execute(QStringLiteral("UPDATE AccWidestDesc SET Holders = Holders + 1 WHERE AccCode = ? AND Month = '2026-07'"), {acc});
    c.execute(QStringLiteral("DELETE FROM AccWidestDesc WHERE AccCode = ? AND Month = '2026-09'"), {acc});
    EXPECT_EQ(appdb::rebuildKeptTotals(c).widestRows, 2);
    EXPECT_FALSE(appdb::compareKeptTotals(c).any());
}

// A description holding a NUL is weighed whole, what follows the NUL too, by the kept widest
// descriptions as by a fresh reckoning from the lines: each row written beside July's widest
// ("Sale of soap and detergents") leaves the kept row as the lines make it, and a repair has
// nothing to mend.
TEST_F(KeptTotalsBook, ADescriptionHoldingANulIsWeighedWhole)
{
    db::Connection& c = t.conn();
    const QString both = QStringLiteral("Sale of soap and detergents");
    c.execute(QStringLiteral("UPDATE SubTransactions SET \"Desc\" = ? WHERE AccCode = ?"), {both, acc});
    const qint64 jul15 = c.scalar(QStringLiteral("SELECT TranNo FROM Transactions WHERE TranDate = '2026-07-15'")).toLongLong();
    const QChar nul(u'\0');
    const struct {
        const char* what;
        QString desc;
        QString widest; // July's kept widest after it
    } rows[] = {
        {"a NUL after a letter, a wide text after it", QStringLiteral("x") + nul + QStringLiteral("MWMWMWMWMWMWMWMWMWMW Wholesale"),
         QStringLiteral("x") + nul + QStringLiteral("MWMWMWMWMWMWMWMWMWMW Wholesale")},
        {"a NUL alone", QString(nul), QStringLiteral("x") + nul + QStringLiteral("MWMWMWMWMWMWMWMWMWMW Wholesale")},
        {"a NUL first, a wider text after it", nul + QStringLiteral("MWMWMWMWMWMWMWMWMWMWMWMW Wholesale"),
         nul + QStringLiteral("MWMWMWMWMWMWMWMWMWMWMWMW Wholesale")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        c.execute(QStringLiteral("INSERT INTO SubTransactions (TranNo, AccCode, \"Desc\", Debit) VALUES (?, ?, ?, 10000)"),
                  {jul15, acc, row.desc});
        const QString kept = c.scalar(QStringLiteral("SELECT \"Desc\" FROM AccWidestDesc WHERE fyid = 1 AND AccCode = ? "
                                                     "AND Month = '2026-07'"),
                                      {acc})
                                 .toString();
        EXPECT_EQ(kept, row.widest);
        EXPECT_EQ(kept, widestOf(printedDescriptions(c, acc, QDate(2026, 7, 1), QDate(2026, 7, 31))));
        EXPECT_EQ(appdb::compareKeptTotals(c).widestRows, 0);
        EXPECT_FALSE(appdb::remakeKeptPart(c).any());
    }
}

// A program without the program's width estimate (SQLite's own shell, say) reads the book but
// cannot write anything the kept widest descriptions weigh: each such statement fails before it
// runs, naming the function, and leaves the book as it was.
TEST_F(KeptTotalsBook, AConnectionWithoutTheWidthEstimateCannotWriteWhatItWeighs)
{
    db::Connection& c = t.conn();
    c.execute(QStringLiteral("UPDATE SubTransactions SET \"Desc\" = 'Sale of soap' WHERE AccCode = ?"), {acc});
    const qint64 jul1 = c.scalar(QStringLiteral("SELECT TranNo FROM Transactions WHERE TranDate = '2026-07-01'")).toLongLong();
    const auto book = [&] {
        return c.scalar(QStringLiteral("SELECT (SELECT group_concat(AccCode || ' ' || Month || ' ' || Width || ' ' || \"Desc\" "
                                       "|| ' ' || Holders, '; ') FROM AccWidestDesc) || ' | ' || (SELECT COUNT(*) || ' ' "
                                       "|| total(Debit) FROM SubTransactions) || ' | ' || (SELECT group_concat(TranDate "
                                       "|| ' ' || Cancel, '; ') FROM Transactions)"))
            .toString();
    };
    const QString before = book();
    ASSERT_TRUE(before.contains(QStringLiteral("Sale of soap")));

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(t.path().toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const QString writes[] = {
        QStringLiteral("INSERT INTO SubTransactions (TranNo, AccCode, \"Desc\", Debit) VALUES (%1, %2, 'MWMW', 10000)")
            .arg(jul1)
            .arg(acc),
        QStringLiteral("UPDATE SubTransactions SET \"Desc\" = 'MWMW' WHERE AccCode = %1").arg(acc),
        QStringLiteral("UPDATE Transactions SET TranDate = '2026-08-02' WHERE TranNo = %1").arg(jul1),
        QStringLiteral("UPDATE Transactions SET Cancel = 0"),
    };
    for (const QString& sql : writes) {
        SCOPED_TRACE(sql.toStdString());
        EXPECT_EQ(sqlite3_exec(other, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_ERROR);
        EXPECT_STREQ(sqlite3_errmsg(other), "no such function: printed_width");
    }
    EXPECT_EQ(sqlite3_exec(other, "SELECT Width, \"Desc\" FROM AccWidestDesc", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    EXPECT_EQ(book(), before);
    EXPECT_FALSE(appdb::compareKeptTotals(c).any());
}

// Each invoice's kept sums follow every write of its aging rows and of the documents that wrote
// them: settlements, cancels, a due date, a second opening row, a re-key, deletes. A bill's
// sums group its vendor's invoice number without regard to case, as the aging does.
TEST(KeptAgingSums, FollowEveryWriteOfTheRowsAndTheirDocuments)
{
    TestDatabase t;
    db::Connection& c = t.conn();
    const qint64 party = t.addAccount(12001, QStringLiteral("Retail Mart"));
    const qint64 vendor = t.addAccount(21001, QStringLiteral("Karachi Mills"));
    const auto document = [&](int kind, const char* due) {
        c.execute(QStringLiteral("INSERT INTO Transactions (DocNo, TranDate, DueDate, TranType, fyid) "
                                 "VALUES (7, '2026-08-01', ?, ?, 1)"),
                  {QString::fromLatin1(due), kind});
        return c.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    };
    const auto row = [&](const char* table, qint64 tranNo, int kind, qint64 code, int amount, int paid,
                         const QVariant& vendorInvNo = {}) {
        c.execute(QStringLiteral("INSERT INTO %1 (TranNo, DocNo, TranDate, PartyCode, TranType, TrAmount, TotPayment, "
                                 "FYID%2) VALUES (?, 7, '2026-08-01', ?, ?, ?, ?, 1%3)")
                      .arg(QLatin1String(table), vendorInvNo.isValid() ? QStringLiteral(", VendorInvNo") : QString(),
                           vendorInvNo.isValid() ? QStringLiteral(", ?") : QString()),
                  db::Params{tranNo, code, kind, amount, paid} + (vendorInvNo.isValid() ? db::Params{vendorInvNo} : db::Params{}));
    };
    // The invoice's kept row: its sums, rows, opening rows, the first one's kind and due date.
    const auto invoice = [&](const char* table) {
        const QString r = c.scalar(QStringLiteral("SELECT group_concat(TrAmount || ' ' || TotPayment || ' ' || Lines || ' ' || "
                                                  "Origins || ' ' || IFNULL(First % 256, '-') || ' ' || IFNULL(DueDate, '-'), ',') "
                                                  "FROM (SELECT * FROM %1 WHERE DocNo = 7 AND TranDate = '2026-08-01' ORDER BY TrAmount DESC)")
                                       .arg(QLatin1String(table)))
                              .toString();
        return r.isEmpty() ? QStringLiteral("none") : r;
    };
    const qint64 sale = document(32, "2026-08-31");
    row("AgingDr", sale, 32, party, 1000, 0);
    const qint64 receipt = document(38, "");
    row("AgingDr", receipt, 38, party, 0, 300);
    const qint64 opening = document(11, "2026-07-31");
    struct Step {
        const char* what;
        QString sql;
        db::Params params;
        const char* invoice; // the kept row (AgingDrSums', then AgingCrSums') after the step
    };
    const Step steps[] = {
        {"as written", QStringLiteral("SELECT 1"), {}, "1000 300 2 1 32 2026-08-31"},
        {"the receipt cancelled", QStringLiteral("UPDATE Transactions SET Cancel = 1 WHERE TranNo = ?"), {receipt},
         "1000 0 1 1 32 2026-08-31"},
        {"the receipt restored", QStringLiteral("UPDATE Transactions SET Cancel = 0 WHERE TranNo = ?"), {receipt},
         "1000 300 2 1 32 2026-08-31"},
        {"the invoice's due date moved", QStringLiteral("UPDATE Transactions SET DueDate = '2026-09-15' WHERE TranNo = ?"),
         {sale}, "1000 300 2 1 32 2026-09-15"},
        {"an opening row of the same invoice",
         QStringLiteral("INSERT INTO AgingDr (TranNo, DocNo, TranDate, PartyCode, TranType, TrAmount, FYID) "
                        "VALUES (?, 7, '2026-08-01', ?, 11, 500, 1)"),
         {opening, party}, "1500 300 3 2 32 2026-09-15"},
        {"the invoice cancelled", QStringLiteral("UPDATE Transactions SET Cancel = 1 WHERE TranNo = ?"), {sale},
         "500 300 2 1 11 2026-07-31"},
        {"the receipt's row given another date",
         QStringLiteral("UPDATE AgingDr SET TranDate = '2026-08-02' WHERE TranNo = ?"), {receipt}, "500 0 1 1 11 2026-07-31"},
        {"the opening row's amount changed", QStringLiteral("UPDATE AgingDr SET TrAmount = 650 WHERE TranNo = ?"), {opening},
         "650 0 1 1 11 2026-07-31"},
        {"the opening entry deleted", QStringLiteral("DELETE FROM Transactions WHERE TranNo = ?"), {opening}, "none"},
        {"the invoice restored", QStringLiteral("UPDATE Transactions SET Cancel = 0 WHERE TranNo = ?"), {sale},
         "1000 0 1 1 32 2026-09-15"},
        {"the receipt's row back on the invoice",
         QStringLiteral("UPDATE AgingDr SET TranDate = '2026-08-01', TotPayment = 1000 WHERE TranNo = ?"), {receipt},
         "1000 1000 2 1 32 2026-09-15"},
        {"the invoice's row deleted", QStringLiteral("DELETE FROM AgingDr WHERE TranNo = ?"), {sale}, "0 1000 1 0 - -"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        c.execute(step.sql, step.params);
        EXPECT_EQ(invoice("AgingDrSums"), QLatin1String(step.invoice));
        EXPECT_FALSE(appdb::compareKeptTotals(c).any());
    }
    // Two bills of one serial, date and vendor whose vendor's invoice numbers differ in case only
    // are one group; a third without a number is another.
    const qint64 bill = document(22, "2026-08-20");
    row("AgingCr", bill, 22, vendor, 400, 0, QStringLiteral("K-1"));
    const qint64 twin = document(22, "2026-08-25");
    row("AgingCr", twin, 22, vendor, 100, 0, QStringLiteral("k-1"));
    const qint64 bare = document(22, "2026-08-26");
    row("AgingCr", bare, 22, vendor, 50, 0, QString());
    // A bill's due date moved: the group's is its first bill's.
    const QString moveDue = QStringLiteral("UPDATE Transactions SET DueDate = ? WHERE TranNo = ?");
    const Step billSteps[] = {
        {"as written", QStringLiteral("SELECT 1"), {}, "500 0 2 2 22 2026-08-20,50 0 1 1 22 2026-08-26"},
        {"the first bill's due date moved", moveDue, {QStringLiteral("2026-09-20"), bill},
         "500 0 2 2 22 2026-09-20,50 0 1 1 22 2026-08-26"},
        {"the second bill's due date moved", moveDue, {QStringLiteral("2026-10-01"), twin},
         "500 0 2 2 22 2026-09-20,50 0 1 1 22 2026-08-26"},
        {"the bill without a number's due date moved", moveDue, {QStringLiteral("2026-09-01"), bare},
         "500 0 2 2 22 2026-09-20,50 0 1 1 22 2026-09-01"},
        {"the first bill deleted", QStringLiteral("DELETE FROM Transactions WHERE TranNo = ?"), {bill},
         "100 0 1 1 22 2026-10-01,50 0 1 1 22 2026-09-01"},
    };
    for (const Step& step : billSteps) {
        SCOPED_TRACE(step.what);
        c.execute(step.sql, step.params);
        EXPECT_EQ(invoice("AgingCrSums"), QLatin1String(step.invoice));
        EXPECT_FALSE(appdb::compareKeptTotals(c).any());
    }
}

// A long statement read a page at a time: the pages, read in any order (forwards, backwards
// from the last, jumping into the middle), are the whole statement in its order (keys
// ascending and descending, nulls, ties told apart by the last key); a write between pages
// neither breaks nor repeats a row; a row hook runs across pages and starts from SQL sums on a
// page read out of turn.

#include "fixtures/PageLines.h"
#include "platform/db/Connection.h"
#include "platform/db/PageReader.h"
#include "platform/db/Recordset.h"
#include "platform/db/Value.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// An empty book in a temporary folder.
class Book {
public:
    Book() { m_conn.open(m_dir.filePath(QStringLiteral("book.db")), db::Connection::OpenMode::OpenOrCreate); }
    db::Connection& conn() { return m_conn; }

private:
    QTemporaryDir m_dir;
    db::Connection m_conn;
};

using fixtures::idList;
using fixtures::lines;
using fixtures::makeLines;
using fixtures::wholeIds;

QString ids(db::Recordset& rs)
{
    return idList(rs).join(u',');
}

enum class Order { Forwards, Backwards, FromTheMiddle };

// The page numbers of `pages` pages in `order`.
std::vector<int> pageOrder(Order order, int pages)
{
    std::vector<int> out;
    if (order == Order::Forwards)
        for (int p = 0; p < pages; ++p)
            out.push_back(p);
    if (order == Order::Backwards)
        for (int p = pages - 1; p >= 0; --p)
            out.push_back(p);
    if (order == Order::FromTheMiddle) {
        // The middle first (neither neighbour read), then every other page, then the rest.
        const int middle = pages / 2;
        out.push_back(middle);
        for (int p = 1; p < pages; p += 2)
            if (p != middle)
                out.push_back(p);
        for (int p = 0; p < pages; p += 2)
            if (p != middle)
                out.push_back(p);
    }
    return out;
}

TEST(PageReader, PagesReadInAnyOrderAreTheWholeStatementInItsOrder)
{
    Book db;
    makeLines(db.conn(), 60);
    for (const bool descending : {false, true}) {
        const db::PagedQuery q = lines(descending);
        const QStringList expected = wholeIds(db.conn(), q);
        ASSERT_EQ(expected.size(), 60);
        for (const int size : {1, 2, 7, 59, 60, 61}) {
            for (const Order order : {Order::Forwards, Order::Backwards, Order::FromTheMiddle}) {
                const std::string what = "page of " + std::to_string(size) + (descending ? " descending" : "")
                                         + " order " + std::to_string(int(order));
                db::PageReader reader(db.conn(), q);
                db::Recordset first = reader.first(size);
                EXPECT_EQ(reader.count(), 60) << what;
                EXPECT_EQ(idList(first), expected.mid(0, size)) << what;
                const int pages = (60 + size - 1) / size;
                std::vector<QStringList> read(static_cast<size_t>(pages));
                for (const int p : pageOrder(order, pages)) {
                    for (const auto& row : reader.page(p))
                        read[size_t(p)] << db::value::toText(row[0]);
                    EXPECT_EQ(read[size_t(p)], expected.mid(p * size, size)) << what << " page " << p;
                }
                EXPECT_TRUE(reader.page(pages).empty()) << what;
                EXPECT_TRUE(reader.page(-1).empty()) << what;
            }
        }
        // The recordset of the first page stands for the whole statement when run again.
        db::PageReader reader(db.conn(), q);
        db::Recordset rs = reader.first(5);
        EXPECT_EQ(rs.count(), 5);
        rs.requery();
        EXPECT_EQ(rs.count(), 60);
    }
}

TEST(PageReader, AWriteBetweenPagesNeitherBreaksNorRepeatsARowAndANewRunCountsAgain)
{
    Book db;
    makeLines(db.conn(), 20);
    const db::PagedQuery q{QStringLiteral("SELECT id, d FROM PageLines"), {}, {{QStringLiteral("id")}}};
    db::PageReader reader(db.conn(), q);
    db::Recordset rs = reader.first(5);
    ASSERT_EQ(ids(rs), QStringLiteral("1,2,3,4,5"));
    // Another window deletes a line not yet read, changes one already read and adds one.
    db.conn().execute(QStringLiteral("DELETE FROM PageLines WHERE id = 7"));
    db.conn().execute(QStringLiteral("UPDATE PageLines SET d = 'x' WHERE id = 2"));
    db.conn().execute(QStringLiteral("INSERT INTO PageLines (id, d) VALUES (25, 'new')"));
    for (int p = 1; p < 4; ++p)
        rs.appendRows(reader.page(p));
    EXPECT_EQ(ids(rs), QStringLiteral("1,2,3,4,5,6,8,9,10,11,12,13,14,15,16,17,18,19,20,25"));

    // The lines as they are now when the report runs again.
    db.conn().execute(QStringLiteral("DELETE FROM PageLines WHERE id > 10 AND id < 20"));
    db::Recordset again = reader.first(5);
    EXPECT_EQ(reader.count(), 11);
    EXPECT_EQ(ids(again), QStringLiteral("1,2,3,4,5"));
    QStringList last;
    for (const auto& row : reader.page(2))
        last << db::value::toText(row[0]);
    EXPECT_EQ(last, (QStringList{QStringLiteral("25")}));
    EXPECT_TRUE(reader.page(3).empty());
}

TEST(PageReader, TheRowHookRunsAcrossPagesInOrderAndTotalsComeFromSql)
{
    Book db;
    makeLines(db.conn(), 30);
    const db::PagedQuery q = lines(false);
    auto running = std::make_shared<qint64>(0);
    db::PageReader reader(db.conn(), q, [running](const db::Columns& c, std::vector<QVariant>& row) {
        *running += db::value::toInteger(row[size_t(c.require(u"a"))]);
        row[size_t(c.require(u"t"))] = QString::number(*running);
    });
    db::Recordset rs = reader.first(4);
    for (int p = 1; p * 4 < reader.count(); ++p)
        rs.appendRows(reader.page(p));
    ASSERT_EQ(rs.count(), 30);
    qint64 sum = 0;
    for (bool on = rs.first(); on; on = rs.next()) {
        sum += rs.value("a").toLongLong();
        ASSERT_EQ(rs.text("t"), QString::number(sum)) << "line " << rs.text("id").toStdString();
    }
    const std::vector<QVariant> row =
        db.conn().select(db::linesTotalsSql(q, {QStringLiteral("a"), QStringLiteral("id")}), q.params).rows.at(0);
    EXPECT_EQ(row[0].toLongLong(), sum);
    EXPECT_EQ(row[1].toLongLong(), 30 * 31 / 2);
}

// A running sum (a ledger's balance) on pages read out of turn: each page starts from the SQL
// sum of the lines before it, ties in the order included, and every line then reads as in
// the whole statement run through in order.
TEST(PageReader, AHookStartsFromTheSumsBeforeAPageReadOutOfTurn)
{
    Book db;
    makeLines(db.conn(), 47);
    const db::PagedQuery q{QStringLiteral("SELECT id, d, t, a, NULL AS run FROM PageLines"),
                                {},
                                {{QStringLiteral("d")}, {QStringLiteral("a"), true}, {QStringLiteral("id")}}};
    // The running sums as the whole statement has them, by line.
    QStringList expected;
    {
        db::Recordset all = db::Recordset::open(db.conn(), db::wholeSql(q), q.params);
        qint64 sum = 1000;
        for (bool on = all.first(); on; on = all.next()) {
            sum += all.value("a").toLongLong();
            expected << all.text("id") + QLatin1Char('=') + QString::number(sum);
        }
    }
    // With the sum over every line known beforehand, a page in the later half starts from it
    // less the lines from the page on; the lines read the same.
    const qint64 sumOfAll = db.conn().scalar(QStringLiteral("SELECT SUM(a) FROM PageLines")).toLongLong();
    for (const bool wholeKnown : {false, true})
    for (const Order order : {Order::Backwards, Order::FromTheMiddle, Order::Forwards}) {
        SCOPED_TRACE(wholeKnown ? "the whole sum known" : "the lines before summed");
        auto running = std::make_shared<qint64>(-1);
        db::PageHookStart start{
            {QStringLiteral("a")},
            [running](const std::vector<QVariant>& before) { *running = 1000 + before.at(0).toLongLong(); }};
        if (wholeKnown)
            start.whole = {sumOfAll};
        db::PageReader reader(
            db.conn(), q,
            [running](const db::Columns& c, std::vector<QVariant>& row) {
                *running += db::value::toInteger(row[size_t(c.require(u"a"))]);
                row[size_t(c.require(u"run"))] = QVariant::fromValue<qlonglong>(*running);
            },
            start);
        reader.first(6);
        std::vector<QStringList> read(8);
        for (const int p : pageOrder(order, 8)) {
            for (const auto& row : reader.page(p))
                read[size_t(p)] << db::value::toText(row[0]) + QLatin1Char('=') + db::value::toText(row[4]);
            EXPECT_EQ(read[size_t(p)], expected.mid(p * 6, 6)) << "order " << int(order) << " page " << p;
        }
        // Every line at once, as a printout reads them, after the pages out of turn.
        QStringList all;
        for (const auto& row : reader.all())
            all << db::value::toText(row[0]) + QLatin1Char('=') + db::value::toText(row[4]);
        EXPECT_EQ(all, expected) << "order " << int(order);
    }
}

} // namespace

// A long report read a page at a time: the pages together are the whole statement in its
// order (keys ascending and descending, nulls, ties told apart by the last key), a write
// between pages neither breaks nor repeats a row, a row hook runs across pages, and the
// report grid shows the first page, reads on as it scrolls and reaches the last line on
// Ctrl+End with its bound boxes following.

#include "fixtures/TestDatabase.h"
#include "platform/db/DataControl.h"
#include "platform/db/Value.h"
#include "platform/ui/ScriptedService.h"
#include "reports/common/ReportForm.h"
#include "reports/common/ReportPages.h"
#include "shell/Parent.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Rows of (id, d, t, a): ties on every key but the id, nulls in t and a.
void makeLines(db::Connection& conn, int rows)
{
    conn.execute(QStringLiteral("CREATE TABLE PageLines (id INTEGER PRIMARY KEY, d TEXT, t TEXT, a INTEGER)"));
    conn.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                "INSERT INTO PageLines (id, d, t, a) SELECT i, '2026-12-0' || (i % 3 + 1), "
                                "CASE WHEN i % 4 = 0 THEN NULL ELSE 'T' || (i % 5) END, "
                                "CASE WHEN i % 7 = 0 THEN NULL ELSE (i % 6) * 100 END FROM n"),
                 {rows});
}

reports::PagedQuery lines(bool descending)
{
    return {QStringLiteral("SELECT id, d, t, a FROM PageLines WHERE id > ?"),
            {0},
            {{QStringLiteral("d")}, {QStringLiteral("t")}, {QStringLiteral("a"), descending}, {QStringLiteral("id")}}};
}

QString ids(db::Recordset& rs)
{
    QStringList out;
    for (bool on = rs.first(); on; on = rs.next())
        out << rs.text("id");
    return out.join(u',');
}

TEST(ReportPages, PagesTogetherAreTheWholeStatementInItsOrder)
{
    fixtures::TestDatabase db;
    makeLines(db.conn(), 60);
    for (const bool descending : {false, true}) {
        const reports::PagedQuery q = lines(descending);
        const reports::ReportQuery whole = reports::wholeQuery(q);
        db::Recordset all = db::Recordset::open(db.conn(), whole.sql, whole.params);
        ASSERT_EQ(all.count(), 60);
        const QString expected = ids(all);
        for (const int size : {1, 2, 7, 59, 60, 61}) {
            reports::PageReader reader(db.conn(), q);
            db::Recordset rs = reader.first(size);
            int steps = 0;
            while (!reader.atEnd()) {
                rs.appendRows(reader.next(size));
                ASSERT_LT(++steps, 100) << "the pages do not end";
            }
            EXPECT_EQ(ids(rs), expected) << "page of " << size << (descending ? " descending" : "");
            EXPECT_TRUE(reader.next(size).empty());
        }
        // The recordset of the first page stands for the whole statement when run again.
        reports::PageReader reader(db.conn(), q);
        db::Recordset rs = reader.first(5);
        EXPECT_EQ(rs.count(), 5);
        rs.requery();
        EXPECT_EQ(rs.count(), 60);
    }
}

TEST(ReportPages, AWriteBetweenPagesNeitherBreaksNorRepeatsARow)
{
    fixtures::TestDatabase db;
    makeLines(db.conn(), 20);
    reports::PageReader reader(db.conn(), {QStringLiteral("SELECT id, d FROM PageLines"), {}, {{QStringLiteral("id")}}});
    db::Recordset rs = reader.first(5);
    ASSERT_EQ(ids(rs), QStringLiteral("1,2,3,4,5"));
    // Another window deletes a line not yet read, changes one already read and adds one.
    db.conn().execute(QStringLiteral("DELETE FROM PageLines WHERE id = 7"));
    db.conn().execute(QStringLiteral("UPDATE PageLines SET d = 'x' WHERE id = 2"));
    db.conn().execute(QStringLiteral("INSERT INTO PageLines (id, d) VALUES (25, 'new')"));
    rs.appendRows(reader.next(5));
    rs.appendRows(reader.next(0));
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(ids(rs), QStringLiteral("1,2,3,4,5,6,8,9,10,11,12,13,14,15,16,17,18,19,20,25"));
}

TEST(ReportPages, TheRowHookRunsAcrossPagesInOrderAndTotalsComeFromSql)
{
    fixtures::TestDatabase db;
    makeLines(db.conn(), 30);
    const reports::PagedQuery q = lines(false);
    auto running = std::make_shared<qint64>(0);
    reports::PageReader reader(db.conn(), q, [running](const db::Columns& c, std::vector<QVariant>& row) {
        *running += db::value::toInteger(row[size_t(c.require(u"a"))]);
        row[size_t(c.require(u"t"))] = QString::number(*running);
    });
    db::Recordset rs = reader.first(4);
    while (!reader.atEnd())
        rs.appendRows(reader.next(4));
    qint64 sum = 0;
    for (bool on = rs.first(); on; on = rs.next()) {
        sum += rs.value("a").toLongLong();
        ASSERT_EQ(rs.text("t"), QString::number(sum)) << "line " << rs.text("id").toStdString();
    }
    const reports::ReportQuery totals = reports::linesTotalsQuery(q, {QStringLiteral("a"), QStringLiteral("id")});
    const std::vector<QVariant> row = db.conn().select(totals.sql, totals.params).rows.at(0);
    EXPECT_EQ(row[0].toLongLong(), sum);
    EXPECT_EQ(row[1].toLongLong(), 30 * 31 / 2);
}

class PagedGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        parent = std::make_unique<shell::Parent>(db.path());
        parent->KLVXUser = 1;
        parent->FYID = 1;
        parent->MDIForm_Load();
        makeLines(db.conn(), 1000);
    }
    void TearDown() override { parent.reset(); }

    fixtures::TestDatabase db;
    ui::ScriptedService svc;
    ui::ScopedService use{svc};
    std::unique_ptr<shell::Parent> parent;
};

TEST_F(PagedGrid, ShowsTheFirstPageReadsOnAsItScrollsAndReachesTheLastLine)
{
    db::DataControl data;
    auto grid = std::make_unique<reports::ReportGrid>(
        data, std::vector<ui::RecordsetColumn>{{QStringLiteral("Line"), QStringLiteral("id"), {}},
                                               {QStringLiteral("Amount"), QStringLiteral("a"), {}}});
    QLabel current;
    data.bind(&current, QStringLiteral("id"));
    QLineEdit* total = grid->addTotal(QStringLiteral("Total"), 1);
    grid->resize(400, 300);
    grid->show();
    const reports::PagedQuery q{QStringLiteral("SELECT id, a FROM PageLines WHERE id > ?"), {0}, {{QStringLiteral("id")}}};
    ASSERT_TRUE(reports::ReportGridPages(*parent, data, *grid, q, reports::linesTotalsQuery(q, {QStringLiteral("a")}),
                                         {total}, QStringLiteral("0"), QStringLiteral("Lines")));
    QApplication::processEvents();
    QTableView* view = grid->view();
    // The first page only; the totals are every line's.
    EXPECT_EQ(view->model()->rowCount(), reports::ReportGrid::PageRows);
    EXPECT_EQ(data.recordset().count(), reports::ReportGrid::PageRows);
    const qint64 sum = db.conn().scalar(QStringLiteral("SELECT SUM(a) FROM PageLines")).toLongLong();
    EXPECT_EQ(total->text(), QString::number(sum / 10000));
    EXPECT_EQ(current.text(), QStringLiteral("1"));

    // Scrolling to the end of what is read reads the next page.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_EQ(view->model()->rowCount(), 2 * reports::ReportGrid::PageRows);

    // Ctrl+End: the last line, current, with the boxes bound to the lines showing it.
    view->setFocus();
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(view->model()->rowCount(), 1000);
    EXPECT_FALSE(view->model()->canFetchMore({}));
    EXPECT_EQ(view->currentIndex().row(), 999);
    EXPECT_EQ(current.text(), QStringLiteral("1000"));
    QTest::keyClick(view, Qt::Key_PageUp);
    EXPECT_LT(view->currentIndex().row(), 999);
    EXPECT_EQ(current.text(), QString::number(view->currentIndex().row() + 1));
    EXPECT_EQ(svc.messages().size(), 0);
}

TEST_F(PagedGrid, AFailingPageIsShownAndTheLinesReadStay)
{
    db::DataControl data;
    auto grid = std::make_unique<reports::ReportGrid>(
        data, std::vector<ui::RecordsetColumn>{{QStringLiteral("Line"), QStringLiteral("id"), {}}});
    grid->resize(400, 300);
    grid->show();
    const reports::PagedQuery q{QStringLiteral("SELECT id FROM PageLines"), {}, {{QStringLiteral("id")}}};
    ASSERT_TRUE(reports::ReportGridPages(*parent, data, *grid, q, {QStringLiteral("SELECT 0"), {}}, {}, QString(),
                                         QStringLiteral("Lines")));
    db.conn().execute(QStringLiteral("DROP TABLE PageLines"));
    svc.clearRecords();
    grid->fetchAll();
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_TRUE(svc.lastMessage().text.startsWith(QStringLiteral("The rest of the list could not be read.")))
        << svc.lastMessage().text.toStdString();
    EXPECT_EQ(grid->view()->model()->rowCount(), reports::ReportGrid::PageRows);
    EXPECT_FALSE(grid->view()->model()->canFetchMore({}));
}

TEST_F(PagedGrid, AFailingStatementLeavesTheGridEmpty)
{
    db::DataControl data;
    auto grid = std::make_unique<reports::ReportGrid>(
        data, std::vector<ui::RecordsetColumn>{{QStringLiteral("Line"), QStringLiteral("id"), {}}});
    QLineEdit* total = grid->addTotal(QStringLiteral("Total"), 0);
    const reports::PagedQuery q{QStringLiteral("SELECT NoSuchColumn AS id FROM PageLines"), {}, {{QStringLiteral("id")}}};
    EXPECT_FALSE(reports::ReportGridPages(*parent, data, *grid, q, {QStringLiteral("SELECT 5 * 10000"), {}}, {total},
                                          QStringLiteral("0"), QStringLiteral("Lines")));
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Lines"));
    EXPECT_EQ(grid->view()->model()->rowCount(), 0);
    EXPECT_FALSE(data.recordset().isOpen());
    EXPECT_EQ(total->text(), QStringLiteral("0"));
}

} // namespace

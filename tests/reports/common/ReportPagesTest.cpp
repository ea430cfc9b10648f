// A long report read a page at a time (the pages themselves are tried in tests/platform/db):
// the report grid has every line at once, reads only the pages it shows (Ctrl+End reads the
// last), follows its current line with the bound boxes, and reads every line for a printout.

#include "fixtures/NoSharedMemory.h"
#include "fixtures/PageLines.h"
#include "fixtures/TestDatabase.h"
#include "platform/db/DataControl.h"
#include "platform/db/Value.h"
#include "platform/text/Format.h"
#include "platform/text/Money.h"
#include "platform/ui/ScriptedService.h"
#include "reports/common/ReportForm.h"
#include "reports/common/ReportPages.h"
#include "shell/Parent.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <set>

namespace {

using fixtures::idList;
using fixtures::lines;
using fixtures::makeLines;
using fixtures::wholeIds;

// Records each id the statement reads through seen(id): with the order on the table's key the
// statement reads no line it does not return.
void seenIds(sqlite3_context* context, int, sqlite3_value** args)
{
    static_cast<std::set<qint64>*>(sqlite3_user_data(context))->insert(sqlite3_value_int64(args[0]));
    sqlite3_result_int64(context, sqlite3_value_int64(args[0]));
}

// seen() on every connection opened while a test watches: the grid reads its pages on a
// connection of its own, opened at each Display.
std::set<qint64>* watchedIds = nullptr;

int addSeen(sqlite3* conn, const char**, const sqlite3_api_routines*)
{
    return sqlite3_create_function(conn, "seen", 1, SQLITE_UTF8, watchedIds, seenIds, nullptr, nullptr);
}

class SeenOnEveryConnection {
public:
    explicit SeenOnEveryConnection(std::set<qint64>& seen)
    {
        watchedIds = &seen;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&addSeen));
    }
    ~SeenOnEveryConnection()
    {
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&addSeen));
        watchedIds = nullptr;
    }
    SeenOnEveryConnection(const SeenOnEveryConnection&) = delete;
    SeenOnEveryConnection& operator=(const SeenOnEveryConnection&) = delete;
};

std::set<qint64> idRange(qint64 first, qint64 last)
{
    std::set<qint64> out;
    for (qint64 i = first; i <= last; ++i)
        out.insert(i);
    return out;
}

class PagedGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        makeLines(db.conn(), Lines);
        SetUpWindows();
    }
    // The main window on the book and the grid over the data control.
    void SetUpWindows()
    {
        parent = std::make_unique<shell::Parent>(db.path());
        parent->KLVXUser = 1;
        parent->FYID = 1;
        parent->MDIForm_Load();
        grid = std::make_unique<reports::ReportGrid>(
            data, std::vector<ui::RecordsetColumn>{{QStringLiteral("Line"), QStringLiteral("id"), {}},
                                                   {QStringLiteral("Date"), QStringLiteral("d"), {}},
                                                   {QStringLiteral("Amount"), QStringLiteral("a"), {}}});
        data.bind(&current, QStringLiteral("id"));
        total = grid->addTotal(QStringLiteral("Total"), 2);
        grid->resize(400, 300);
        grid->show();
    }
    void TearDown() override
    {
        grid.reset();
        parent.reset();
    }

    bool display(const reports::PagedQuery& q)
    {
        const bool ran = reports::ReportGridPages(*parent, data, *grid, q,
                                                  reports::linesTotalsQuery(q, {QStringLiteral("a")}), {total},
                                                  QStringLiteral("0"), QStringLiteral("Lines"));
        QApplication::processEvents();
        return ran;
    }
    QString cell(int row, int column = 0) const
    {
        const QAbstractItemModel* m = grid->view()->model();
        return m->data(m->index(row, column)).toString();
    }
    // "id a" of every line the grid holds.
    QStringList gridLines() const
    {
        QStringList out;
        for (int r = 0; r < grid->view()->model()->rowCount(); ++r)
            out << cell(r) + u' ' + cell(r, 2);
        return out;
    }
    // "id a" of every line `sql` reads, its amount in column `amount`.
    QStringList bookLines(const QString& sql, const db::Params& params, int amount)
    {
        QStringList out;
        db.conn().forEachRow(sql, params, [&](const std::vector<QVariant>& r) {
            out << r[0].toString() + u' ' + r[amount].toString();
            return true;
        });
        return out;
    }
    // The ids of the lines the grid shows on screen.
    QStringList onScreen() const
    {
        QTableView* view = grid->view();
        const int top = view->rowAt(0);
        int bottom = view->rowAt(view->viewport()->height() - 1);
        if (bottom < 0)
            bottom = view->model()->rowCount() - 1;
        QStringList out;
        for (int r = top; r >= 0 && r <= bottom; ++r)
            out << cell(r);
        return out;
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        grid->view()->setFocus();
        QTest::keyClick(grid->view(), k, modifiers);
        QApplication::processEvents();
    }

    // Too many to read whole at a Display: whole pages and 37 lines.
    static constexpr int Lines = reports::ReportGrid::WholeRows + 37;
    static_assert(Lines % reports::ReportGrid::PageRows == 37);
    // The first line of the last page, counted from 1.
    static constexpr int LastPageFrom = Lines - 36;
    // The lines left once those of id % 10 = 3 are removed.
    static constexpr int LinesLessThrees = Lines - (Lines + 7) / 10;
    fixtures::TestDatabase db;
    ui::ScriptedService svc;
    ui::ScopedService use{svc};
    std::unique_ptr<shell::Parent> parent;
    db::DataControl data;
    std::unique_ptr<reports::ReportGrid> grid;
    QLabel current;
    QLineEdit* total = nullptr;
};

TEST_F(PagedGrid, HasEveryLineAtOnceAndReadsOnlyThePagesItShows)
{
    std::set<qint64> seen;
    const SeenOnEveryConnection watch(seen);
    const reports::PagedQuery q{QStringLiteral("SELECT id, seen(id) AS s, d, a FROM PageLines WHERE id > ?"),
                                {0},
                                {{QStringLiteral("id")}}};
    ASSERT_TRUE(display(q));
    QTableView* view = grid->view();
    // Every line counted; the first page read; the totals every line's.
    EXPECT_EQ(view->model()->rowCount(), Lines);
    EXPECT_EQ(data.recordset().count(), reports::ReportGrid::PageRows);
    const qint64 sum = db.conn().scalar(QStringLiteral("SELECT SUM(a) FROM PageLines")).toLongLong();
    EXPECT_EQ(total->text(), text::formatNumber(text::Money::fromRaw(sum), u"0"));
    EXPECT_EQ(current.text(), QStringLiteral("1"));
    EXPECT_EQ(seen, idRange(1, 200));

    // Ctrl+End: the last line current, with the boxes bound to the lines showing it; the last
    // page read, nothing between.
    key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(view->currentIndex().row(), Lines - 1);
    EXPECT_EQ(current.text(), QString::number(Lines));
    EXPECT_EQ(onScreen().last(), QString::number(Lines));
    EXPECT_EQ(data.recordset().count(), 37);
    EXPECT_EQ(seen, [] {
        std::set<qint64> both = idRange(1, 200);
        both.merge(idRange(LastPageFrom, Lines));
        return both;
    }());

    // Page Up goes back a screen with the boxes following; Ctrl+Home to the first line.
    key(Qt::Key_PageUp);
    EXPECT_LT(view->currentIndex().row(), Lines - 1);
    EXPECT_EQ(current.text(), QString::number(view->currentIndex().row() + 1));
    key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(view->currentIndex().row(), 0);
    EXPECT_EQ(current.text(), QStringLiteral("1"));
    EXPECT_EQ(onScreen().first(), QStringLiteral("1"));

    // The scroll bar dragged to its end reads the last page alone too.
    ASSERT_TRUE(display(q));
    seen.clear();
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_EQ(onScreen().last(), QString::number(Lines));
    EXPECT_EQ(seen, idRange(LastPageFrom, Lines));
    EXPECT_EQ(svc.messages().size(), 0);
}

// The order of a day book: ties on the date and amount told apart by the last key, nulls
// first, an amount descending. Every line the grid shows, wherever it goes, is the line of the
// whole statement at that place.
TEST_F(PagedGrid, ShowsTheLinesOfTheWholeReportInItsOrderWhereverItGoes)
{
    const reports::PagedQuery q{QStringLiteral("SELECT id, d, t, a FROM PageLines"),
                                {},
                                {{QStringLiteral("d")}, {QStringLiteral("a"), true}, {QStringLiteral("id")}}};
    const QStringList whole = wholeIds(db.conn(), q);
    ASSERT_EQ(whole.size(), Lines);
    ASSERT_TRUE(display(q));
    QTableView* view = grid->view();
    QScrollBar* bar = view->verticalScrollBar();

    key(Qt::Key_End, Qt::ControlModifier);
    const QStringList last = onScreen();
    ASSERT_FALSE(last.isEmpty());
    EXPECT_EQ(last, whole.mid(Lines - last.size()));
    EXPECT_EQ(current.text(), whole.last());

    // The middle of the report by the scroll bar, then a line in the middle made current and
    // moved across a page's edge.
    bar->setValue(bar->maximum() / 2);
    QApplication::processEvents();
    const int top = view->rowAt(0);
    ASSERT_GT(top, 200);
    ASSERT_LT(top, Lines - 200);
    const QStringList middle = onScreen();
    EXPECT_EQ(middle, whole.mid(top, middle.size()));
    view->setCurrentIndex(view->model()->index(599, 0));
    EXPECT_EQ(current.text(), whole.at(599));
    key(Qt::Key_Down);
    EXPECT_EQ(view->currentIndex().row(), 600);
    EXPECT_EQ(current.text(), whole.at(600));
    EXPECT_EQ(data.recordset().count(), reports::ReportGrid::PageRows);
    key(Qt::Key_Up);
    EXPECT_EQ(current.text(), whole.at(599));

    // Every line through the grid, from the last backwards.
    QStringList shown;
    for (int r = Lines - 1; r >= 0; --r)
        shown.prepend(cell(r));
    EXPECT_EQ(shown, whole);

    // Back to the top.
    key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(onScreen(), whole.mid(0, onScreen().size()));
    EXPECT_EQ(current.text(), whole.first());
    EXPECT_EQ(svc.messages().size(), 0);
}

TEST_F(PagedGrid, LinesAddedOrRemovedShowWhenTheReportRunsAgain)
{
    const reports::PagedQuery q{QStringLiteral("SELECT id, d, a FROM PageLines"),
                                {},
                                {{QStringLiteral("d")}, {QStringLiteral("id")}}};
    ASSERT_TRUE(display(q));
    db.conn().execute(QStringLiteral("DELETE FROM PageLines WHERE id % 10 = 3"));
    db.conn().execute(QStringLiteral("INSERT INTO PageLines (id, d, a) VALUES (?, '2026-12-09', 70000), "
                                     "(?, '2026-12-01', 10000)"),
                      {Lines + 1, Lines + 2});
    const QStringList whole = wholeIds(db.conn(), q);
    ASSERT_EQ(whole.size(), LinesLessThrees + 2);
    ASSERT_EQ(whole.last(), QString::number(Lines + 1));
    ASSERT_TRUE(display(q));
    EXPECT_EQ(grid->view()->model()->rowCount(), whole.size());
    const qint64 sum = db.conn().scalar(QStringLiteral("SELECT SUM(a) FROM PageLines")).toLongLong();
    EXPECT_EQ(total->text(), text::formatNumber(text::Money::fromRaw(sum), u"0"));
    key(Qt::Key_End, Qt::ControlModifier);
    const QStringList last = onScreen();
    EXPECT_EQ(last, whole.mid(whole.size() - last.size()));
    EXPECT_EQ(current.text(), QString::number(Lines + 1));
    QStringList shown;
    for (int r = 0; r < whole.size(); ++r)
        shown << cell(r);
    EXPECT_EQ(shown, whole);
}

// A printout or a workbook reads every line into the recordset; the grid then shows it with
// the same line current.
TEST_F(PagedGrid, EveryLineIsReadForAPrintout)
{
    const reports::PagedQuery q = lines(true);
    const QStringList whole = wholeIds(db.conn(), q);
    ASSERT_TRUE(display(q));
    key(Qt::Key_End, Qt::ControlModifier);
    key(Qt::Key_Up);
    ASSERT_TRUE(grid->fetchAll());
    db::Recordset read = data.recordset().clone();
    EXPECT_EQ(idList(read), whole);
    EXPECT_EQ(grid->view()->model()->rowCount(), Lines);
    EXPECT_EQ(grid->view()->currentIndex().row(), Lines - 2);
    EXPECT_EQ(data.recordset().at(), Lines - 2);
    EXPECT_EQ(current.text(), whole.at(Lines - 2));
    EXPECT_EQ(cell(Lines - 1), whole.last());
    EXPECT_EQ(svc.messages().size(), 0);
}

// The grid shows the book of its Display: lines another window saves, changes or removes
// meanwhile change neither its lines, their amounts and order, its count nor its totals,
// wherever it goes and in a printout's read; those saves wait for nothing. The next Display
// shows the new book.
TEST_F(PagedGrid, ShowsTheBookOfItsDisplayWhileAnotherWindowSaves)
{
    const reports::PagedQuery q{QStringLiteral("SELECT id, d, a FROM PageLines"),
                                {},
                                {{QStringLiteral("d")}, {QStringLiteral("id")}}};
    // "id a" of every line in the report's order.
    const auto book = [&] {
        const reports::ReportQuery whole = reports::wholeQuery(q);
        return bookLines(whole.sql, whole.params, 2);
    };
    const QStringList atDisplay = book();
    ASSERT_TRUE(display(q));
    const QString totalAtDisplay = total->text();

    // Saved through the main connection, which fails at once rather than wait for a lock.
    db::Connection& main = parent->KLVXconn;
    main.execute(QStringLiteral("PRAGMA busy_timeout = 0"));
    EXPECT_NO_THROW({
        db::Transaction save(main);
        main.execute(QStringLiteral("DELETE FROM PageLines WHERE id % 10 = 3"));
        main.execute(QStringLiteral("INSERT INTO PageLines (id, d, a) VALUES (?, '2026-12-01', 70000), "
                                    "(?, '2026-12-02', 10000)"),
                     {Lines + 1, Lines + 2});
        main.execute(QStringLiteral("UPDATE PageLines SET a = IFNULL(a, 0) + 10000"));
        save.commit();
    });
    const QStringList afterSave = book();
    ASSERT_EQ(afterSave.size(), LinesLessThrees + 2);

    key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(current.text(), atDisplay.last().section(u' ', 0, 0));
    key(Qt::Key_PageUp);
    const int up = grid->view()->currentIndex().row();
    EXPECT_EQ(current.text(), atDisplay.at(up).section(u' ', 0, 0));
    QStringList fromTheLast;
    for (int r = Lines - 1; r >= 0; --r)
        fromTheLast.prepend(cell(r) + u' ' + cell(r, 2));
    EXPECT_EQ(fromTheLast, atDisplay);
    key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(gridLines(), atDisplay);
    EXPECT_EQ(total->text(), totalAtDisplay);
    ASSERT_TRUE(grid->fetchAll());
    EXPECT_EQ(gridLines(), atDisplay);

    ASSERT_TRUE(display(q));
    EXPECT_EQ(gridLines(), afterSave);
    const qint64 sum = db.conn().scalar(QStringLiteral("SELECT SUM(a) FROM PageLines")).toLongLong();
    EXPECT_EQ(total->text(), text::formatNumber(text::Money::fromRaw(sum), u"0"));
    EXPECT_NE(total->text(), totalAtDisplay);
    EXPECT_EQ(svc.messages().size(), 0);
}

// A report cheap to read whole (one page, or as many lines as a Display reads whole) is read
// whole at its Display, and the grid lets its snapshot go as the event loop next runs, not
// before: what runs on from the Display may still read it. Let go, it shows, moves over and
// hands a printout the lines, count and totals of its Display, reading nothing more, while the
// book changes and its WAL is emptied whole.
TEST_F(PagedGrid, ReadWholeAtItsDisplayItLetsItsSnapshotGoAndStillShowsItsDisplay)
{
    struct Case {
        const char* name;
        int upTo; // the lines of the report: id <= upTo
    };
    for (const Case& c : {Case{"one page", 150}, Case{"the most a Display reads whole", reports::ReportGrid::WholeRows}}) {
        SCOPED_TRACE(c.name);
        std::set<qint64> seen;
        const SeenOnEveryConnection watch(seen);
        const reports::PagedQuery q{QStringLiteral("SELECT id, seen(id) AS s, d, a FROM PageLines WHERE id <= ?"),
                                    {c.upTo},
                                    {{QStringLiteral("d")}, {QStringLiteral("id")}}};
        // "id a" of every line in the report's order, by plain SQL.
        const auto book = [&] {
            return bookLines(QStringLiteral("SELECT id, a FROM PageLines WHERE id <= ? ORDER BY d, id"), {c.upTo}, 1);
        };
        const QStringList atDisplay = book();
        ASSERT_EQ(atDisplay.size(), c.upTo);
        ASSERT_TRUE(reports::ReportGridPages(*parent, data, *grid, q,
                                             reports::linesTotalsQuery(q, {QStringLiteral("a")}), {total},
                                             QStringLiteral("0"), QStringLiteral("Lines")));
        EXPECT_NE(grid->snapshot(), nullptr);
        EXPECT_EQ(data.recordset().count(), c.upTo);
        const QString totalAtDisplay = total->text();
        EXPECT_TRUE(QTest::qWaitFor([&] { return grid->snapshot() == nullptr; }, 5000));
        EXPECT_EQ(grid->view()->currentIndex().row(), 0);
        EXPECT_EQ(current.text(), atDisplay.first().section(u' ', 0, 0));

        // The book changes beside it: the save waits for nothing and the WAL is emptied whole.
        db::Connection& main = parent->KLVXconn;
        main.execute(QStringLiteral("PRAGMA busy_timeout = 0"));
        EXPECT_NO_THROW({
            db::Transaction save(main);
            main.execute(QStringLiteral("DELETE FROM PageLines WHERE id % 10 = 3"));
            main.execute(QStringLiteral("UPDATE PageLines SET a = IFNULL(a, 0) + 10000"));
            save.commit();
        });
        const db::ResultSet checkpoint = main.select(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        EXPECT_EQ(checkpoint.rows.at(0).at(0).toInt(), 0);
        EXPECT_EQ(QFileInfo(db.path() + QStringLiteral("-wal")).size(), 0);
        ASSERT_NE(book(), atDisplay);

        seen.clear();
        key(Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(current.text(), atDisplay.last().section(u' ', 0, 0));
        key(Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(current.text(), atDisplay.first().section(u' ', 0, 0));
        EXPECT_EQ(gridLines(), atDisplay);
        EXPECT_EQ(total->text(), totalAtDisplay);
        ASSERT_TRUE(grid->fetchAll());
        db::Recordset printed = data.recordset().clone();
        QStringList printedLines;
        for (bool on = printed.first(); on; on = printed.next())
            printedLines << printed.text("id") + u' ' + printed.text("a");
        EXPECT_EQ(printedLines, atDisplay);
        EXPECT_TRUE(seen.empty());

        // Put back for the next case.
        db.conn().execute(QStringLiteral("DELETE FROM PageLines"));
        db.conn().execute(QStringLiteral("DROP TABLE PageLines"));
        makeLines(db.conn(), Lines);
    }
    EXPECT_EQ(svc.messages().size(), 0);
}

// A report of one line more than a Display reads whole is read a page at a time and holds its
// snapshot while the grid shows it, however many of its pages were shown: once every page has
// been, the events that follow read nothing (the statement is never read whole a second time),
// a page dropped from view is read again alone, and saves beside it go on while the WAL cannot
// be emptied past its Display. Unbound (Display again, the window closed), it lets go.
TEST_F(PagedGrid, ATooLongReportHoldsItsSnapshotAndNeverReadsItWholeAgain)
{
    std::set<qint64> seen;
    const SeenOnEveryConnection watch(seen);
    const reports::PagedQuery q{QStringLiteral("SELECT id, seen(id) AS s, d, a FROM PageLines WHERE id <= ?"),
                                {reports::ReportGrid::WholeRows + 1},
                                {{QStringLiteral("id")}}};
    ASSERT_TRUE(display(q));
    const int lines = reports::ReportGrid::WholeRows + 1;
    EXPECT_EQ(grid->view()->model()->rowCount(), lines);
    EXPECT_EQ(data.recordset().count(), reports::ReportGrid::PageRows);
    EXPECT_EQ(seen, idRange(1, reports::ReportGrid::PageRows));

    // Every page shown by the scroll bar, each read as it comes into view.
    QScrollBar* bar = grid->view()->verticalScrollBar();
    for (int top = reports::ReportGrid::PageRows; top < lines; top += reports::ReportGrid::PageRows) {
        bar->setValue(top);
        QApplication::processEvents();
    }
    EXPECT_EQ(seen, idRange(1, lines));
    seen.clear();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(seen.empty());
    EXPECT_NE(grid->snapshot(), nullptr);
    EXPECT_EQ(data.recordset().count(), reports::ReportGrid::PageRows);

    // A save beside it goes through; the WAL cannot be emptied while the grid reads its moment.
    db::Connection& main = parent->KLVXconn;
    main.execute(QStringLiteral("PRAGMA busy_timeout = 0"));
    EXPECT_NO_THROW(main.execute(QStringLiteral("UPDATE PageLines SET a = IFNULL(a, 0) + 10000 WHERE id = 2")));
    const auto checkpointBusy = [&] {
        return main.select(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")).rows.at(0).at(0).toInt();
    };
    EXPECT_EQ(checkpointBusy(), 1);

    // Back to the fourth page, long out of view: it alone is read again, of the Display.
    main.execute(QStringLiteral("UPDATE PageLines SET a = 1 WHERE id = 601"));
    bar->setValue(3 * reports::ReportGrid::PageRows);
    QApplication::processEvents();
    EXPECT_EQ(seen, idRange(601, 800));
    EXPECT_EQ(cell(600), QStringLiteral("601"));
    EXPECT_EQ(cell(600, 2), QStringLiteral("100"));
    EXPECT_NE(grid->snapshot(), nullptr);

    grid->unbind();
    EXPECT_EQ(grid->snapshot(), nullptr);
    EXPECT_EQ(checkpointBusy(), 0);
    EXPECT_EQ(svc.messages().size(), 0);
}

// A book refused WAL: a held read would keep every save waiting, so the Display reads every
// line at once and lets its snapshot go before it returns. The grid shows the lines, count and
// totals of its Display while a save goes on at once beside it.
TEST_F(PagedGrid, WithoutWalTheDisplayReadsEveryLineAndHoldsNoRead)
{
    grid.reset();
    parent.reset();
    const fixtures::NoSharedMemory noSharedMemory;
    fixtures::NoSharedMemory::reopen(db.conn());
    PagedGrid::SetUpWindows();
    ASSERT_FALSE(parent->KLVXconn.walGranted());

    const reports::PagedQuery q{QStringLiteral("SELECT id, d, a FROM PageLines"),
                                {},
                                {{QStringLiteral("d")}, {QStringLiteral("id")}}};
    // "id a" of every line in the report's order, by plain SQL.
    const QStringList atDisplay = bookLines(QStringLiteral("SELECT id, a FROM PageLines ORDER BY d, id"), {}, 1);
    const qint64 sum = db.conn().scalar(QStringLiteral("SELECT SUM(a) FROM PageLines")).toLongLong();
    ASSERT_TRUE(reports::ReportGridPages(*parent, data, *grid, q, reports::linesTotalsQuery(q, {QStringLiteral("a")}),
                                         {total}, QStringLiteral("0"), QStringLiteral("Lines")));
    EXPECT_EQ(grid->snapshot(), nullptr);
    EXPECT_EQ(data.recordset().count(), Lines);

    db::Connection& main = parent->KLVXconn;
    main.execute(QStringLiteral("PRAGMA busy_timeout = 0"));
    EXPECT_NO_THROW(main.execute(QStringLiteral("UPDATE PageLines SET a = IFNULL(a, 0) + 10000")));
    EXPECT_NO_THROW(main.execute(QStringLiteral("DELETE FROM PageLines WHERE id > 1000")));

    EXPECT_EQ(grid->view()->model()->rowCount(), Lines);
    EXPECT_EQ(total->text(), text::formatNumber(text::Money::fromRaw(sum), u"0"));
    key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(current.text(), atDisplay.last().section(u' ', 0, 0));
    EXPECT_EQ(gridLines(), atDisplay);
    ASSERT_TRUE(grid->fetchAll());
    EXPECT_EQ(data.recordset().count(), Lines);
    EXPECT_EQ(svc.messages().size(), 0);
}

TEST_F(PagedGrid, AFailingPageIsShownAndTheLinesReadStay)
{
    // The lines past the first thousand cannot be read (abs() of the least integer overflows).
    const reports::PagedQuery q{QStringLiteral("SELECT id, d, a, CASE WHEN id > 1000 THEN "
                                               "abs(id * 0 - 9223372036854775807 - 1) END AS x FROM PageLines"),
                                {},
                                {{QStringLiteral("id")}}};
    ASSERT_TRUE(display(q));
    svc.clearRecords();
    key(Qt::Key_End, Qt::ControlModifier);
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_TRUE(svc.lastMessage().text.startsWith(QStringLiteral("The rest of the list could not be read.")))
        << svc.lastMessage().text.toStdString();
    EXPECT_EQ(grid->view()->model()->rowCount(), Lines);
    EXPECT_EQ(cell(0), QStringLiteral("1"));
    EXPECT_EQ(cell(Lines - 1), QString());
    EXPECT_EQ(current.text(), QString());
    // Nor is a printout made of the lines read.
    svc.clearRecords();
    EXPECT_FALSE(grid->fetchAll());
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_TRUE(svc.lastMessage().text.startsWith(QStringLiteral("The rest of the list could not be read.")));
    EXPECT_EQ(grid->view()->model()->rowCount(), Lines);
}

TEST_F(PagedGrid, AFailingStatementLeavesTheGridEmpty)
{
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

// Times the sale and purchase reports on the large book (tests/fixtures/LargeBook): its sale
// invoices and purchase bills are given a customer or a vendor and about 530,000 item lines,
// then each report's statement runs through the program's code for the whole year, with its
// query plan, and the sale register window is timed from Display until its first page is
// painted. Run by scripts/bench.sh; not a test.

#include "fixtures/BenchProgram.h"
#include "fixtures/BenchTimes.h"
#include "reports/accounts/LargeBookBenchIdle.h"
#include "fixtures/LargeBook.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/text/Clock.h"
#include "platform/ui/ScriptedService.h"
#include "reports/common/ReportRules.h"
#include "reports/sales/TradeReport.h"
#include "reports/sales/TradeReportRules.h"
#include "shell/Parent.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

using fixtures::ms;
using fixtures::best;

// Parties for the invoices and bills, four item lines on each, and a few returns.
void addTrade(db::Connection& conn, const fixtures::LargeBook& book)
{
    // All the statements below share one transaction, so SQLite does not commit each of them on
    // its own.
    db::Transaction t(conn);
    // The same remainder picks the customer code and the name, which keeps them paired: TranNo
    // 1234 gives firstCustomer + 34 and 'Customer 34'. This and the next update must run before
    // some types are shifted, since they select on 32 and 22 and would otherwise pass over the
    // returns.
    conn.execute(QStringLiteral("UPDATE Transactions SET partycode2 = ? + TranNo % 200, text1 = 'Customer ' || (TranNo % 200), "
                                "tramount = 120000, carriage = 10000, Discount = 5000, Tax2 = 40000 WHERE TranType = 32"),
                 {book.firstCustomer});
    // Every bill gets the same party code; only the name varies, over 50 values.
    conn.execute(QStringLiteral("UPDATE Transactions SET partycode2 = 21001001, text1 = 'Vendor ' || (TranNo % 50), "
                                "tramount = 90000, Tax2 = 40000 WHERE TranType = 22"));
    // Turns documents whose number is a multiple of 20 into returns, 22 to 25 and 32 to 35,
    // keeping the party and amounts set above. Such numbers leave only remainders 0, 20 ... 180 by
    // 200, so sale returns fall on at most ten customers.
    conn.execute(QStringLiteral("UPDATE Transactions SET TranType = TranType + 3 WHERE TranType IN (22, 32) AND TranNo % 20 = 0"));
    // The codes run from T0001 to T1000, the exact range that the item lines below compute.
    conn.execute(QStringLiteral(
        "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 1000) "
        "INSERT INTO StockLevel3 (ItemCode, ItemName, ValuationCost2, CatID, SubCatID) "
        "SELECT printf('T%04d', i), 'Trade item ' || i, 1.25, 'GEN', 'GEN01' FROM s"));
    // The cross join gives each document serials 0 to 3 with neighbouring item codes: TranNo 250
    // yields T0001 to T0004, and 250 consecutive numbers use each code once. Types 22 and 35 fill
    // StockIn, 25 and 32 fill StockOut; the other column stays NULL because the CASE has no ELSE.
    // It needs the shifted types, so it follows that update.
    conn.execute(QStringLiteral(
        "INSERT INTO StockFlow (TranNo, Serial, ItemCode, ItemName, Crtn, StockIn, StockOut, Unit, Rate, GrossAmt, "
        "ItemValue, LocationID) "
        "SELECT t.TranNo, k.j, printf('T%04d', 1 + (t.TranNo * 4 + k.j) % 1000), 'Trade item', 1, "
        "CASE WHEN t.TranType IN (22, 35) THEN 1 END, CASE WHEN t.TranType IN (25, 32) THEN 1 END, 'Crtns', 30000, "
        "30000, 30000, 1 FROM Transactions t CROSS JOIN (SELECT 0 AS j UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL "
        "SELECT 3) k WHERE t.TranType IN (22, 25, 32, 35)"));
    t.commit();
}

// SQLite describes the plan without running the statement. The readable text is the last column of
// each row; the parent ids before it are dropped, so nested steps print at one level.
void plan(db::Connection& conn, const char* name, const reports::ReportQuery& q)
{
    std::printf("plan of %s:\n", name);
    conn.forEachRow(QStringLiteral("EXPLAIN QUERY PLAN ") + q.sql, q.params, [](const std::vector<QVariant>& r) {
        std::printf("  %s\n", qPrintable(r.back().toString()));
        return true;
    });
}

} // namespace

int main(int argc, char** argv)
{
    fixtures::BenchProgram program(argc, argv);
    // Code that reads text::Clock sees the same moment on every run.
    text::Clock::setFixed(QDateTime(QDate(2027, 3, 31), QTime(12, 0)));
    // Declared before the connection so that it is destroyed after it, and the folder is deleted
    // only once the database is closed.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.db"));
    QFile::remove(path);
    // Covers building the book, addTrade and the count of item lines, as it is read only when the
    // summary is printed.
    QElapsedTimer built;
    built.start();
    const fixtures::LargeBook book = fixtures::buildLargeBook(path);
    db::Connection conn(path);
    addTrade(conn, book);
    const qint64 lines = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM StockFlow")).toLongLong();
    std::printf("book: %lld ledger lines, %lld item lines, built in %.0f ms\n", book.lines, lines, ms(built));
    std::printf("\n| report, whole year | rows | ms |\n|---|---:|---:|\n");

    using reports::TradeSide;
    // The query builders share one signature, so a single loop can time them for either side.
    const struct {
        const char* name;
        TradeSide side;
        reports::ReportQuery (*query)(const reports::TradeSideSpec&, int, const reports::TradeFilter&);
    } reportsToTime[] = {
        {"sale report", TradeSide::Sale, reports::documentReportQuery},
        {"sale register", TradeSide::Sale, reports::registerReportQuery},
        {"party sale summary", TradeSide::Sale, reports::partyReportQuery},
        {"item sale summary", TradeSide::Sale, reports::itemReportQuery},
        {"purchase report", TradeSide::Purchase, reports::documentReportQuery},
        {"purchase register", TradeSide::Purchase, reports::registerReportQuery},
        {"party purchase summary", TradeSide::Purchase, reports::partyReportQuery},
        {"item purchase summary", TradeSide::Purchase, reports::itemReportQuery},
    };
    for (const auto& r : reportsToTime) {
        // Built outside the timed lambda, so composing the SQL does not count towards the figure.
        const reports::ReportQuery q = r.query(reports::tradeSide(r.side), book.fyid, {});
        int rows = 0;
        // Each call opens a fresh recordset; the row count leaves through the captured variable.
        const double t = best([&] {
            db::Recordset rs;
            reports::openReportQuery(conn, rs, q, {});
            rows = rs.count();
        });
        std::printf("| %-30s | %8d | %8.1f |\n", r.name, rows, t);
    }
    plan(conn, "the sale register", reports::registerReportQuery(reports::tradeSide(TradeSide::Sale), book.fyid, {}));
    plan(conn, "the item purchase summary",
         reports::itemReportQuery(reports::tradeSide(TradeSide::Purchase), book.fyid, {}));
    {
        shell::Parent parent(path);
        // User and year are set before MDIForm_Load and before the report is constructed, so both
        // start with them in place.
        parent.KLVXUser = 1;
        parent.FYID = book.fyid;
        parent.FYStart = book.fyStart;
        parent.FYEnd = book.fyEnd;
        parent.MDIForm_Load();
        reports::TradeReport form(parent, TradeSide::Sale, reports::TradeReportKind::Register);
        // The window has to be visible before timing, because Qt does not paint a hidden widget.
        form.show();
        const double shown = best([&] {
            bench::pressButton(form.ViewBttn);
            // Delivers the pending paint events inside the timed section; without it the time
            // could end before the page is drawn.
            QApplication::processEvents();
        });
        std::printf("| %-30s | %8d | %8.1f |\n", "sale register window, painted", form.DetailGrid->model()->rowCount(), shown);
    }
    return 0;
}

// Times the inventory ledger and the inventory balances on the large book (tests/fixtures/
// LargeBook) with about a million stock lines added to its documents (four per document over
// 1,000 items, one item carrying every 40th line), each through the program's code, and the
// windows from Display until the first page is painted. Run by scripts/bench.sh; not a test.

#include "fixtures/BenchProgram.h"
#include "fixtures/BenchTimes.h"
#include "reports/accounts/LargeBookBenchIdle.h"
#include "fixtures/LargeBook.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/report/Engine.h"
#include "platform/text/Clock.h"
#include "platform/ui/ScriptedService.h"
#include "reports/inventory/BalanceLayouts.h"
#include "reports/inventory/BalanceRules.h"
#include "reports/inventory/BinCardRules.h"
#include "reports/inventory/InventoryBalances.h"
#include "reports/inventory/InventoryLedgers.h"
#include "reports/inventory/ItemSaleProfit.h"
#include "reports/inventory/ProfitRules.h"
#include "reports/inventory/ItemAnalysis.h"
#include "reports/inventory/MultiBinRules.h"
#include "reports/inventory/PrintBins.h"
#include "shell/Parent.h"
#include "shell/ShellRules.h"
#include "shell/StockBalance.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

using fixtures::ms;
using fixtures::best;

void addStock(db::Connection& conn)
{
    db::Transaction t(conn);
    conn.execute(QStringLiteral(
        "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 1000) "
        "INSERT INTO StockLevel3 (ItemCode, ItemName, ValuationCost2, CatID, SubCatID) "
        "SELECT printf('B%04d', i), 'Bench item ' || i, 1.25 + i % 7, 'GEN', 'GEN01' FROM s"));
    conn.execute(QStringLiteral(
        "INSERT INTO StockFlow (TranNo, Serial, ItemCode, StockIn, StockOut, Unit, Rate, GrossAmt, ItemValue, LocationID) "
        "SELECT t.TranNo, k.j, CASE WHEN (t.TranNo * 4 + k.j) % 40 = 0 THEN 'B0001' "
        "ELSE printf('B%04d', 1 + (t.TranNo * 4 + k.j) % 1000) END, "
        "CASE WHEN k.j < 2 THEN 3 END, CASE WHEN k.j >= 2 THEN 1 END, 'Crtns', 10000, 30000, 30000, 1 + k.j % 2 "
        "FROM Transactions t CROSS JOIN (SELECT 0 AS j UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3) k"));
    t.commit();
}

// How SQLite reaches the tables: every scan of Transactions and StockFlow should name an index.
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
    text::Clock::setFixed(QDateTime(QDate(2027, 3, 31), QTime(12, 0)));
    QTemporaryDir dir;
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.filePath(QStringLiteral("book.db"));
    QFile::remove(path);
    QElapsedTimer built;
    built.start();
    const fixtures::LargeBook book = fixtures::buildLargeBook(path);
    db::Connection conn(path);
    // The year's first login sets the stock-movement filter (none here) before its lines are
    // written, so they carry their running quantities on as they are written.
    shell::keepRunningQuantities(conn, book.fyid, {});
    addStock(conn);
    const qint64 lines = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM StockFlow")).toLongLong();
    std::printf("book: %lld stock lines, built in %.0f ms\n", lines, ms(built));
    std::printf("\n| report | rows | ms |\n|---|---:|---:|\n");

    {
        int rows = 0;
        const double t = best([&] {
            db::Recordset rs;
            reports::runBin(conn, rs, {book.fyid, {}, QStringLiteral("B0001"), false, 0, true, QDate(2026, 10, 1),
                                       QDate(2027, 3, 31)});
            rows = rs.count();
        });
        std::printf("| %-40s | %8d | %8.1f |\n", "inventory ledger, busiest item, a period", rows, t);
    }
    {
        reports::BalanceRequest r;
        r.fyid = book.fyid;
        r.from = QDate(2026, 10, 1);
        r.to = QDate(2027, 3, 31);
        int rows = 0;
        const double t = best([&] {
            db::Recordset rs;
            reports::runBalances(conn, rs, r);
            rows = rs.count();
        });
        std::printf("| %-40s | %8d | %8.1f |\n", "inventory balances, all items", rows, t);
    }
    {
        // The printed balances group the items under their category and sub-category.
        conn.execute(QStringLiteral("INSERT OR IGNORE INTO StockLevel1 (CatID, CatName) VALUES ('GEN', 'General')"));
        conn.execute(QStringLiteral("INSERT OR IGNORE INTO StockLevel2 (SubCatID, SubCatName, CatID) "
                                    "VALUES ('GEN01', 'General', 'GEN')"));
        reports::BalanceRequest r;
        r.fyid = book.fyid;
        r.from = QDate(2026, 10, 1);
        r.to = QDate(2027, 3, 31);
        int items = 0;
        const double t = best([&] {
            const db::Shape shape = db::Shape::open(conn, reports::balancePrintShape(r));
            items = 0;
            for (db::Chapter cats = shape.parent(); cats.hasRow(); cats.next())
                for (db::Chapter subs = cats.chapter("level2"); subs.hasRow(); subs.next())
                    items += subs.chapter("level3").count();
        });
        std::printf("| %-40s | %8d | %8.1f |\n", "balances print query, grouped", items, t);
        int pages = 0;
        const double laid = best([&] {
            const auto data = reports::balancePrintData(conn, r);
            pages = report::render(reports::stockBalanceLayout(reports::BalanceLayout::Values), data.get()).pageCount();
        });
        std::printf("| %-40s | %8d | %8.1f |\n", "balances print, grouped values, all pages", pages, laid);
        // The first opening finds the quantities written with the lines; another stock-movement
        // filter has every counted line written again; a second opening under it next to none.
        const appdb::CountedKinds sales = appdb::CountedKinds::forSetting(22);
        const std::pair<const char*, appdb::CountedKinds> runs[] = {{"many bin cards, quantities stored", {}},
                                                        {"many bin cards, another filter", sales},
                                                        {"many bin cards, stored again", sales}};
        for (const auto& [name, filter] : runs) {
            QElapsedTimer t;
            t.start();
            const int written = reports::BinBalanceRefresh(conn, book.fyid, filter);
            std::printf("| %-40s | %8d | %8.1f |\n", name, written, ms(t));
        }
    }
    {
        // The many-bin print data: every item for a period, and a range of ten items.
        reports::MultiBinRequest r;
        r.fyid = book.fyid;
        r.period = true;
        r.from = QDate(2026, 10, 1);
        r.to = QDate(2027, 3, 31);
        int items = 0;
        // Every item's lines, read through as the preview reads them to the last page.
        const auto readAll = [&] {
            const auto data = reports::multiBinSource(conn, r);
            for (int i = 0; i < data->rowCount(); ++i)
                data->chapter(i, u"ChildCmd");
            return data->rowCount();
        };
        const double all = best([&] { items = readAll(); });
        std::printf("| %-40s | %8d | %8.1f |\n", "many bin cards, print data, all items", items, all);
        r.items = reports::MultiBinRequest::Items::Range;
        r.code = QStringLiteral("B0001");
        r.codeTo = QStringLiteral("B0010");
        const double range = best([&] { items = readAll(); });
        std::printf("| %-40s | %8d | %8.1f |\n", "many bin cards, print data, ten items", items, range);
    }
    {
        reports::BalanceRequest r;
        r.fyid = book.fyid;
        r.from = QDate(2026, 10, 1);
        r.to = QDate(2027, 3, 31);
        plan(conn, "the balances", reports::balanceQuery(r));
        reports::MultiBinRequest bins;
        bins.fyid = book.fyid;
        bins.period = true;
        bins.from = r.from;
        bins.to = r.to;
        plan(conn, "the many bin cards' items", reports::multiBinItemsQuery(bins));
        plan(conn, "the many bin cards' lines", reports::multiBinLinesQuery(bins));
        plan(conn, "the ledger", reports::binQuery({book.fyid, {}, QStringLiteral("B0001"), false, 0, true,
                                                    QDate(2026, 10, 1), QDate(2027, 3, 31)}));
    }
    {
        shell::Parent parent(path);
        parent.KLVXUser = 1;
        parent.FYID = book.fyid;
        parent.FYStart = book.fyStart;
        parent.FYEnd = book.fyEnd;
        parent.MDIForm_Load();
        parent.InvTimer.fireNow();
        reports::InventoryLedgers ledger(parent);
        ledger.show();
        ledger.ICode->setText(QStringLiteral("B0001"));
        const double shown = best([&] {
            ledger.ReportGridQuery();
            QApplication::processEvents();
        });
        std::printf("| %-40s | %8d | %8.1f |\n", "ledger window, Display to painted", ledger.DetailGrid->model()->rowCount(),
                    shown);
        reports::InventoryBalances balances(parent);
        balances.show();
        const double shownBalances = best([&] {
            bench::pressButton(balances.ViewBttn);
            QApplication::processEvents();
        });
        std::printf("| %-40s | %8d | %8.1f |\n", "balances window, Display to painted",
                    balances.DetailGrid->model()->rowCount(), shownBalances);
        // Print Values: the grouped query, every page laid out, the preview (closed at once)
        // and the grid query that follows it.
        const double printed = best([&] {
            balances.PrintBttn[1]->click();
            QApplication::processEvents();
        });
        std::printf("| %-40s | %8d | %8.1f |\n", "balances window, Print Values, grid again",
                    balances.DetailGrid->model()->rowCount(), printed);
        // The item-wise profit over the year's sales.
        reports::ProfitRequest profits;
        profits.fyid = book.fyid;
        plan(conn, "the profit", reports::profitQuery(profits));
        reports::ItemSaleProfit profit(parent);
        profit.show();
        const double shownProfit = best([&] {
            bench::pressButton(profit.ViewBttn);
            QApplication::processEvents();
        });
        std::printf("| %-40s | %8d | %8.1f |\n", "profit window, Display to painted",
                    profit.DetailGrid->model()->rowCount(), shownProfit);
    }
    {
        // The item analyses of the busiest item: the sale side lists invoices of a customer
        // in the chart, so the book's invoices are given one.
        conn.execute(QStringLiteral("UPDATE Transactions SET partycode2 = ? WHERE TranType = 32"), {book.customer});
        shell::Parent parent(path);
        parent.KLVXUser = 1;
        parent.FYID = book.fyid;
        parent.FYStart = book.fyStart;
        parent.FYEnd = book.fyEnd;
        parent.MDIForm_Load();
        parent.AccTimer.fireNow();
        parent.InvTimer.fireNow();
        for (const reports::TradeSide side : {reports::TradeSide::Purchase, reports::TradeSide::Sale}) {
            const reports::ItemAnalysisSide& spec = reports::itemAnalysisSide(side);
            plan(conn, spec.caption, reports::itemAnalysisQuery(spec, book.fyid, QStringLiteral("B0001"), {}));
            reports::ItemAnalysis form(parent, side);
            form.show();
            form.ICode->setText(QStringLiteral("B0001"));
            const double shown = best([&] {
                form.ReportGridQuery();
                QApplication::processEvents();
            });
            std::printf("| %-40s | %8d | %8.1f |\n", qPrintable(QString::fromLatin1(spec.caption) + QStringLiteral(", Display to painted")),
                        form.DetailGrid->model()->rowCount(), shown);
        }
    }
    return 0;
}

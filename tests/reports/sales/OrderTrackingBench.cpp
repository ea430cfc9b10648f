// Times the order trackings on a book of orders (tests/fixtures/OrderBook: 4,000 sale orders of
// 50 customers under 100 references shared by forty orders each, each with a challan typed with
// its reference and an invoice made from that challan; as many purchase orders, each with a bill
// typed with its number and a bill made from it; the naming rule's hard cases among them), and on
// one of 20,000 orders each side, one party holding half, a reference shared by up to ten orders
// and every third supplied in part, through the real windows from the key the user presses until
// the program is idle again, beside plain SQL of the same sums: the first Display after the
// window opens, then the median of five, and Print until the preview's first page is painted (the
// median and the slowest of five), with the program's own statistics (every book's) and again
// with the statistics ANALYZE gathers from this book; the summary's statement alone under each.
// Then, on the first book, a save with ten document windows open, five of them showing a document
// of the book (every save tells the others, which follow what changed).
// Run by scripts/bench.sh; not a test.

#include "fixtures/BenchProgram.h"
#include "fixtures/BenchTimes.h"
#include "fixtures/OrderBook.h"
#include "reports/accounts/LargeBookBenchIdle.h"

#include "db/Database.h"
#include "platform/db/Connection.h"
#include "platform/text/Clock.h"
#include "platform/ui/ScriptedService.h"
#include "reports/common/OrderTracking.h"
#include "reports/common/OrderTrackingRules.h"
#include "reports/purchases/PurchaseOrderTrackingRules.h"
#include "reports/purchases/PurchaseOrdersTracking.h"
#include "reports/purchases/PurchaseReportWindows.h"
#include "reports/sales/SaleOrderTrackingRules.h"
#include "reports/sales/SaleOrdersTracking.h"
#include "reports/sales/TradeReportWindows.h"
#include "shell/Parent.h"
#include "shell/ShellRules.h"
#include "shell/StockBalance.h"
#include "vouchers/cashbank/CashBankWindows.h"
#include "vouchers/cashbank/LedgerVoucherWindows.h"
#include "vouchers/common/EntryForm.h"
#include "vouchers/purchases/PurchaseBillsSimple.h"
#include "vouchers/purchases/PurchaseRules.h"
#include "vouchers/purchases/PurchaseWindows.h"
#include "vouchers/returns/PurchaseReturns.h"
#include "vouchers/returns/ReturnWindows.h"
#include "vouchers/returns/SaleReturns.h"
#include "vouchers/sales/OrderRules.h"
#include "vouchers/sales/SaleInvoicesSimple.h"
#include "vouchers/sales/SalesWindows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using fixtures::ms;
using fixtures::plainSql;

constexpr int Runs = 5;
int failures = 0;

void row(const QString& what, double program, double plain, double goal)
{
    const bool held = program <= goal;
    failures += held ? 0 : 1;
    std::printf("| %-78s | %9.2f | %9.2f | <= %4.0f | %s |\n", qPrintable(what), program, plain, goal,
                held ? "held" : "MISSED");
}

void failed(const QString& why)
{
    std::printf("%s\n", qPrintable(why));
    ++failures;
}

void plan(db::Connection& conn, const QString& name, const reports::ReportQuery& q)
{
    std::printf("plan of %s (%s):\n", qPrintable(name), qPrintable(q.sql));
    conn.forEachRow(QStringLiteral("EXPLAIN QUERY PLAN ") + q.sql, q.params, [](const std::vector<QVariant>& r) {
        std::printf("  %s\n", qPrintable(r.back().toString()));
        return true;
    });
}

// Plain SQL of the summary's sums on this book: each order line's quantity beside what the
// documents of its party carrying its reference and date (its number, on the purchase side) hold
// of its item, summed once.
QString plainSummary(bool sale)
{
    if (sale)
        return QStringLiteral(
            "WITH s AS (SELECT h.partycode2 AS p, h.D1 AS r, h.D1Date AS d, f.ItemCode AS i, SUM(f.StockOut) AS q "
            "FROM Transactions h JOIN StockFlow f ON f.TranNo = h.TranNo WHERE h.fyid = 1 AND h.Cancel = 0 AND "
            "h.TranType IN (32, 94) GROUP BY 1, 2, 3, 4) "
            "SELECT o.D1, o.TranDate, f.Serial, f.ItemCode, o.text1, f.StockOut, s.q FROM Transactions o JOIN StockFlow f "
            "ON f.TranNo = o.TranNo LEFT JOIN s ON s.p = o.partycode2 AND s.r = o.D1 AND "
            "s.d = strftime('%d-%m-%Y', o.TranDate) AND s.i = f.ItemCode WHERE o.TranType = 93 AND o.fyid = 1 "
            "ORDER BY o.text1, o.D1, f.Serial");
    return QStringLiteral(
        "WITH s AS (SELECT h.partycode2 AS p, h.D2 AS r, f.ItemCode AS i, SUM(f.StockIn) AS q "
        "FROM Transactions h JOIN StockFlow f ON f.TranNo = h.TranNo WHERE h.fyid = 1 AND h.Cancel = 0 AND "
        "h.TranType = 22 GROUP BY 1, 2, 3) "
        "SELECT o.DocNo, o.TranDate, f.Serial, f.ItemCode, o.text1, f.StockIn, s.q FROM Transactions o JOIN StockFlow f "
        "ON f.TranNo = o.TranNo LEFT JOIN s ON s.p = o.partycode2 AND s.r = CAST(o.DocNo AS TEXT) AND s.i = f.ItemCode "
        "WHERE o.TranType = 92 AND o.fyid = 1 ORDER BY o.text1, o.DocNo, f.Serial");
}

// The sum of the summary's supplied quantities, so that a window showing other figures is said.
double suppliedShown(reports::OrderTracking& form)
{
    double sum = 0;
    QAbstractItemModel* m = form.OrderGrid->model();
    for (int r = 0; r < m->rowCount(); ++r)
        sum += QLocale::c().toDouble(m->index(r, 6).data().toString().remove(u',').remove(u'(').remove(u')'));
    return sum;
}

// One tracking window: Display by Enter on the focused button until idle, and Print until the
// preview's first page is painted; beside them plain SQL of the sums and the statement alone.
void tracking(shell::Parent& parent, ui::ScriptedService& service, bool sale, const QString& statistics,
              const fixtures::OrderBook& book)
{
    const QString side = sale ? QStringLiteral("sale") : QStringLiteral("purchase");
    const QString window = QString::fromLatin1(sale ? reports::SaleOrdersTrackingWindow : reports::PurchaseOrdersTrackingWindow);
    parent.openWindow(window);
    QApplication::processEvents();
    auto* form = qobject_cast<reports::OrderTracking*>(parent.windows().find(window));
    if (!form) {
        failed(QStringLiteral("The %1 tracking did not open").arg(side));
        return;
    }
    form->activateWindow();
    QApplication::setActiveWindow(form->window());
    const std::vector<ui::DeferredTimer*> work{&parent.AccTimer, &parent.InvTimer, &parent.CostTimer};
    bench::untilSettled([] {}, work);
    // The first press after the window opens on its own, then the median of the presses after it.
    const double firstDisplay = bench::untilSettled([&] { bench::pressButton(form->ViewBttn); }, work).busy;
    std::vector<double> displays;
    for (int run = 0; run < Runs; ++run)
        displays.push_back(bench::untilSettled([&] { bench::pressButton(form->ViewBttn); }, work).busy);
    const int lines = form->OrderGrid->model()->rowCount();
    const double supplied = suppliedShown(*form);
    // Every order line of the book (two a order), each supplied twice its quantity (two documents
    // of two cartons a line).
    const int expected = 2 * int(parent.KLVXconn
                                     .scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE TranType = ? AND "
                                                            "fyid = ?"),
                                             {sale ? 93 : 92, book.fyid})
                                     .toLongLong());
    if (lines != expected) {
        failed(QStringLiteral("The %1 tracking showed %2 lines of %3").arg(side).arg(lines).arg(expected));
        return;
    }
    // Each supplying line counted once: the sum of every counted supply of the year.
    const double all = parent.KLVXconn
                           .scalar(QStringLiteral("SELECT SUM(f.%1) FROM Transactions h JOIN StockFlow f ON f.TranNo = "
                                                  "h.TranNo WHERE h.fyid = ? AND h.Cancel = 0 AND h.TranType IN (%2)%3")
                                       .arg(sale ? QStringLiteral("StockOut") : QStringLiteral("StockIn"),
                                            appdb::kindList(sale ? reports::saleOrderTracking().reference.holderKinds
                                                                 : reports::purchaseOrderTracking().reference.holderKinds),
                                            parent.InvMove.sql(QStringLiteral("h"))),
                                   {book.fyid})
                           .toDouble();
    if (supplied != all)
        failed(QStringLiteral("The %1 tracking counted %2 supplied where %3 were").arg(side).arg(supplied).arg(all));
    const double plain = plainSql(parent.KLVXconn, plainSummary(sale));
    row(QStringLiteral("%1 orders tracking, %2 lines, the first Display to idle, %3").arg(side).arg(lines).arg(statistics),
        firstDisplay, plain, 300);
    row(QStringLiteral("%1 orders tracking, %2 lines, Display to idle, %3").arg(side).arg(lines).arg(statistics),
        bench::median(displays), plain, 300);

    double first = 1e18;
    QElapsedTimer t;
    service.setModalHandler([&](QDialog& dialog) {
        if (!bench::shownPreview(dialog)) // the first page painted
            return int(QDialog::Rejected);
        first = ms(t);
        return int(QDialog::Accepted);
    });
    // Print by Enter until the preview's first page is painted; `saved`: a save committed first
    // (another window's, as a user's), so that the rows on show are read again.
    const qint64 someOrder = parent.KLVXconn
                                 .scalar(QStringLiteral("SELECT MIN(TranNo) FROM Transactions WHERE TranType = ? AND "
                                                        "fyid = ?"),
                                         {sale ? 93 : 92, book.fyid})
                                 .toLongLong();
    const auto prints = [&](bool saved) {
        std::vector<double> times;
        for (int run = 0; run < Runs; ++run) {
            if (saved)
                parent.KLVXconn.execute(QStringLiteral("UPDATE Transactions SET \"Desc\" = ? WHERE TranNo = ?"),
                                        {QStringLiteral("Print %1").arg(run), someOrder});
            first = -1;
            // The window the preview closed over is active again, as for a user.
            form->activateWindow();
            QApplication::setActiveWindow(form->window());
            form->PrintBttn->setFocus();
            t.start();
            bench::untilSettled([&] { QTest::keyClick(form->PrintBttn, Qt::Key_Return); }, work);
            if (first < 0) {
                failed(QStringLiteral("The %1 tracking's Print showed no preview%2")
                           .arg(side, service.messages().isEmpty() ? QString()
                                                                   : QStringLiteral(": ") + service.lastMessage().text));
                return std::vector<double>{};
            }
            times.push_back(first);
        }
        return times;
    };
    const std::vector<double> shown = prints(false);
    const std::vector<double> readAgain = shown.empty() ? shown : prints(true);
    service.setModalHandler({});
    if (readAgain.empty())
        return;
    row(QStringLiteral("%1 orders tracking, Print to the first page painted, %2").arg(side, statistics),
        bench::median(shown), plain, 300);
    row(QStringLiteral("%1 orders tracking, the slowest of %2 Prints, %3").arg(side).arg(Runs).arg(statistics),
        *std::max_element(shown.begin(), shown.end()), plain, 300);
    row(QStringLiteral("%1 orders tracking, Print after a save (read again), %2").arg(side, statistics),
        bench::median(readAgain), plain, 300);
    row(QStringLiteral("%1 orders tracking, the slowest of %2 Prints after a save, %3").arg(side).arg(Runs).arg(statistics),
        *std::max_element(readAgain.begin(), readAgain.end()), plain, 300);

    const reports::OrderTrackingSide& rules = sale ? reports::saleOrderTracking() : reports::purchaseOrderTracking();
    const reports::ReportQuery q = reports::trackingSummaryQuery(rules, book.fyid, parent.InvMove, {});
    row(QStringLiteral("%1 orders tracking, the summary's statement alone, %2").arg(side, statistics),
        plainSql(parent.KLVXconn, q.sql, q.params), plain, 300);
    if (qEnvironmentVariableIsSet("BENCH_PLANS"))
        plan(parent.KLVXconn, side + QStringLiteral(" summary, ") + statistics, q);
    form->close();
}

// Ten document windows open, the first five showing a document of the book (a sale order, its
// challan and invoice, a purchase order and its bill), the others a new document; the sale
// order's remarks typed over and Ctrl+S pressed: from the key until idle, the other windows told
// (the order's window then shows a new order; it shows the order again before the next run).
void saveBesideTenWindows(shell::Parent& parent, ui::ScriptedService& service, const fixtures::OrderBook& book)
{
    vouchers::registerSalesWindows(parent);
    vouchers::registerPurchaseWindows(parent);
    vouchers::registerReturnWindows(parent);
    vouchers::registerCashBankWindows(parent);
    vouchers::registerLedgerVoucherWindows(parent);
    const auto first = [&](int kind) {
        return parent.KLVXconn
            .scalar(QStringLiteral("SELECT MIN(TranNo) FROM Transactions WHERE TranType = ? AND fyid = ?"), {kind, book.fyid})
            .toLongLong();
    };
    const std::vector<ui::DeferredTimer*> work{&parent.AccTimer, &parent.InvTimer, &parent.CostTimer};
    const struct {
        const char* window;
        int kind; // 0: a new document
    } windows[] = {
        {vouchers::SaleOrderWindow, 93},      {vouchers::DeliveryChallanWindow, 94}, {vouchers::SaleInvoiceWindow, 32},
        {vouchers::PurchaseOrderWindow, 92},  {vouchers::PurchaseBillWindow, 22},    {vouchers::SaleReturnWindow, 0},
        {vouchers::PurchaseReturnWindow, 0},  {"BankReceipts", 0},                   {"BankPayments", 0},
        {"GeneralJournal", 0},
    };
    for (const auto& w : windows) {
        if (w.kind != 0)
            vouchers::ledgerRefHandOver(parent, QString::fromLatin1(w.window), first(w.kind));
        else
            parent.openWindow(QString::fromLatin1(w.window));
        bench::untilSettled([] {}, work);
    }
    int open = 0;
    for (const auto& w : windows)
        open += parent.windows().find(QString::fromLatin1(w.window)) != nullptr;
    auto* order = qobject_cast<vouchers::EntryForm*>(parent.windows().find(QString::fromLatin1(vouchers::SaleOrderWindow)));
    if (open != 10 || !order || !order->Desc) {
        failed(QStringLiteral("Only %1 of the ten document windows opened").arg(open));
        return;
    }
    std::vector<double> saves;
    for (int run = 0; run < Runs; ++run) {
        // The order shown again (a save leaves its window on a new order).
        if (run > 0) {
            vouchers::ledgerRefHandOver(parent, QString::fromLatin1(vouchers::SaleOrderWindow), first(93));
            bench::untilSettled([] {}, work);
        }
        order->activateWindow();
        QApplication::setActiveWindow(order->window());
        order->Desc->setFocus();
        order->Desc->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Remark %1").arg(run));
        bench::untilSettled([] {}, work);
        const auto told = service.messages().size();
        saves.push_back(
            bench::untilSettled([&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier); }, work)
                .busy);
        if (service.messages().size() != told) {
            failed(QStringLiteral("The save said: ") + service.messages().back().text);
            return;
        }
    }
    const QString saved =
        parent.KLVXconn.scalar(QStringLiteral("SELECT \"Desc\" FROM Transactions WHERE TranNo = ?"), {first(93)}).toString();
    if (saved != QStringLiteral("Remark %1").arg(Runs - 1)) {
        failed(QStringLiteral("The sale order was not saved (its remarks read \"%1\")%2")
                   .arg(saved, service.messages().isEmpty() ? QString()
                                                            : QStringLiteral(": ") + service.lastMessage().text));
        return;
    }
    // Plain SQL: what the five shown documents' windows read again of their headers.
    const double plain = plainSql(parent.KLVXconn,
                                  QStringLiteral("SELECT * FROM Transactions WHERE TranNo IN (?, ?, ?, ?, ?)"),
                                  {first(93), first(94), first(32), first(92), first(22)});
    row(QStringLiteral("a sale order saved by Ctrl+S beside ten document windows open, to idle"), bench::median(saves),
        plain, 300);
    for (const auto& w : windows)
        if (QWidget* shown = parent.windows().find(QString::fromLatin1(w.window)))
            shown->close();
}

// A book built at `path` and the trackings timed on it, as the program starts on it: with the
// program's own statistics, then with those ANALYZE gathers; with `saves`, the save beside ten
// document windows too.
void timeBook(ui::ScriptedService& service, const QString& path, const fixtures::OrderBookSpec& spec,
              const QString& shape, bool saves)
{
    QFile::remove(path);
    QElapsedTimer built;
    built.start();
    fixtures::OrderBook book;
    {
        db::Connection conn;
        appdb::openOrCreate(conn, path);
        // The year's first login sets the stock-movement filter before its lines are written.
        shell::keepRunningQuantities(conn, book.fyid, appdb::CountedKinds::forSetting(0));
        book = fixtures::fillOrderBook(conn, spec);
    }
    std::printf("\norder book of %s: %lld documents, built in %.0f ms\n", qPrintable(shape), book.documents, ms(built));
    std::printf("\n| what | program ms | plain SQL ms | goal ms | |\n|---|---:|---:|---:|---|\n");
    shell::Parent parent(path);
    {
        db::Connection conn(path);
        static_cast<shell::LoginState&>(parent) = shell::readLoginState(conn, 1, book.fyid);
    }
    parent.MDIForm_Load();
    parent.show();
    reports::registerTradeReportWindows(parent);
    reports::registerPurchaseReportWindows(parent);
    const QString own = QStringLiteral("the program's statistics");
    tracking(parent, service, true, own, book);
    tracking(parent, service, false, own, book);
    // The statistics of this very book, as ANALYZE gathers them.
    parent.KLVXconn.executeScript(QStringLiteral("ANALYZE; ANALYZE sqlite_schema;"));
    const QString analysed = QStringLiteral("statistics ANALYZE gathered");
    tracking(parent, service, true, analysed, book);
    tracking(parent, service, false, analysed, book);
    appdb::writeFixedStatistics(parent.KLVXconn);
    if (saves)
        saveBesideTenWindows(parent, service, book);
}

} // namespace

int main(int argc, char** argv)
{
    fixtures::BenchProgram program(argc, argv);
    ui::ScriptedService& service = program.service();
    text::Clock::setFixed(QDateTime(QDate(2027, 3, 31), QTime(12, 0)));
    QTemporaryDir dir;
    // A path given: the books are built there and kept (the larger beside it, "-large").
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.filePath(QStringLiteral("orders.db"));
    timeBook(service, path, {}, QStringLiteral("4,000 orders each side"), true);
    // A distributor's: one party holding half the orders, a reference shared by up to ten, every
    // third order supplied in part.
    timeBook(service, path + QStringLiteral("-large"), {.orders = 20000, .sharing = 10, .skewed = true, .partial = true},
             QStringLiteral("20,000 orders each side, one party holding half"), false);
    std::printf("\n%s\n", failures == 0 ? "Every goal held." : "Some goals were missed.");
    return failures == 0 ? 0 : 1;
}

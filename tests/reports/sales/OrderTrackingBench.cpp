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
// of the book (every save tells the others, which follow what changed). Last, on both books, an
// order that two documents name re-keyed in its window (a sale order's customer order reference,
// a purchase order's serial) and carried to them, and orders of that shape deleted, every
// question answered Yes; each checked in the book.
// Run by scripts/bench.sh; not a test.

#include "fixtures/BenchProgram.h"
#include "fixtures/BenchTimes.h"
#include "fixtures/FreshRuns.h"
#include "fixtures/OrderBook.h"
#include "reports/accounts/LargeBookBenchIdle.h"

#include "db/Database.h"
#include "db/KeptTotals.h"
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
#include <QCheckBox>
#include <QDateEdit>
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
#include <optional>
#include <utility>
#include <vector>

namespace {

using fixtures::ms;
using fixtures::plainSql;

constexpr int Runs = 5;
// The changes of an order of many holders: each run changes a thousand documents.
constexpr int BusyRuns = 3;
int failures = 0;

void row(const QString& what, double program, double plain, double goal)
{
    const bool held = program <= goal;
    failures += held ? 0 : 1;
    std::printf("| %-78s | %9.2f | %9.2f | <= %4.0f | %5.1f | %s |\n", qPrintable(what), program, plain, goal,
                fixtures::systemLoad(), held ? "held" : "MISSED");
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

// The order `order` shown in its window, its remarks typed over with `remarks` and Ctrl+S, until
// idle; false, said, where it was not saved.
bool savedThroughWindow(shell::Parent& parent, ui::ScriptedService& service, bool sale, qint64 order,
                        const QString& remarks)
{
    const std::vector<ui::DeferredTimer*> work{&parent.AccTimer, &parent.InvTimer, &parent.CostTimer};
    vouchers::EntryForm* form = vouchers::ledgerRefHandOver(
        parent, QString::fromLatin1(sale ? vouchers::SaleOrderWindow : vouchers::PurchaseOrderWindow), order);
    bench::untilSettled([] {}, work);
    if (!form || !form->Desc) {
        failed(QStringLiteral("The order's window did not show it"));
        return false;
    }
    form->activateWindow();
    QApplication::setActiveWindow(form->window());
    form->Desc->setFocus();
    form->Desc->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), remarks);
    const auto told = service.messages().size();
    bench::untilSettled([] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier); }, work);
    const QString stored =
        parent.KLVXconn.scalar(QStringLiteral("SELECT \"Desc\" FROM Transactions WHERE TranNo = ?"), {order}).toString();
    if (stored != remarks) {
        failed(QStringLiteral("The order's remarks were not saved%1")
                   .arg(service.messages().size() != told ? QStringLiteral(": ") + service.messages().back().text
                                                          : QString()));
        return false;
    }
    return true;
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
    // Every order line of the book (two a order, one an order of many holders).
    const int expected = int(parent.KLVXconn
                                 .scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions o JOIN StockFlow f ON f.TranNo "
                                                        "= o.TranNo WHERE o.TranType = ? AND o.fyid = ?"),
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
    // Print by Enter until the preview's first page is painted; `saved`: a save through another
    // window first (an order's remarks typed over and Ctrl+S, as a user's), so that the rows on
    // show are read again.
    const qint64 someOrder = parent.KLVXconn
                                 .scalar(QStringLiteral("SELECT MIN(TranNo) FROM Transactions WHERE TranType = ? AND "
                                                        "fyid = ?"),
                                         {sale ? 93 : 92, book.fyid})
                                 .toLongLong();
    const auto prints = [&](bool saved) {
        std::vector<double> times;
        for (int run = 0; run < Runs; ++run) {
            if (saved && !savedThroughWindow(parent, service, sale, someOrder, QStringLiteral("Print %1").arg(run)))
                return std::vector<double>{};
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
    if (QWidget* saving = parent.windows().find(
            QString::fromLatin1(sale ? vouchers::SaleOrderWindow : vouchers::PurchaseOrderWindow)))
        saving->close();
}

// Ten document windows open, the first five showing a document of the book (a sale order, its
// challan and invoice, a purchase order and its bill), the others a new document; the sale
// order's remarks typed over and Ctrl+S pressed: from the key until idle, the other windows told
// (the order's window then shows a new order; it shows the order again before the next run).
void saveBesideTenWindows(shell::Parent& parent, ui::ScriptedService& service, const fixtures::OrderBook& book)
{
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

// Orders of the book's first party (the party holding half the orders on the distributor's book)
// that two supplying documents name: on the sale side a challan typed with the order's customer
// order reference (named by key) and the invoice made from that challan; on the purchase side a
// bill typed with the order's number and the bill made from the order. Six from the middle of
// the year: the first re-keyed, the others deleted.
std::vector<qint64> namedOrders(db::Connection& conn, bool sale, const fixtures::OrderBook& book)
{
    const QString sql =
        sale ? QStringLiteral("SELECT o.TranNo FROM Transactions o WHERE o.TranType = 93 AND o.fyid = ? AND o.partycode2 = ? "
                              "AND o.Cancel = 0 AND EXISTS (SELECT 1 FROM TypedLinks l JOIN Transactions h ON h.TranNo = "
                              "l.HolderTranNo AND h.TranType = 94 JOIN ConversionLinks c ON c.SourceTranNo = h.TranNo "
                              "WHERE l.NamedTranNo = o.TranNo) ORDER BY o.TranNo")
             : QStringLiteral("SELECT o.TranNo FROM Transactions o WHERE o.TranType = 92 AND o.fyid = ? AND o.partycode2 = ? "
                              "AND o.Cancel = 0 AND EXISTS (SELECT 1 FROM TypedLinks l JOIN Transactions h ON h.TranNo = "
                              "l.HolderTranNo AND h.TranType = 22 WHERE l.NamedTranNo = o.TranNo) AND EXISTS (SELECT 1 "
                              "FROM ConversionLinks c WHERE c.SourceTranNo = o.TranNo) ORDER BY o.TranNo");
    std::vector<qint64> all;
    conn.forEachRow(sql, {book.fyid, sale ? book.customer : book.vendor}, [&](const std::vector<QVariant>& r) {
        all.push_back(r.front().toLongLong());
        return true;
    });
    if (all.size() < 6)
        return {};
    const auto from = all.begin() + std::ptrdiff_t(all.size() / 2 - 3);
    return {from, from + 6};
}

// The documents that name `order` and that its re-key carries to: the typed one, then the one made
// from it (the challan's invoice) or from the order (its bill).
std::vector<qint64> holdersOf(db::Connection& conn, bool sale, qint64 order)
{
    const qint64 typed = conn.scalar(QStringLiteral("SELECT l.HolderTranNo FROM TypedLinks l JOIN Transactions h ON h.TranNo "
                                                    "= l.HolderTranNo WHERE l.NamedTranNo = ? AND h.TranType = ? ORDER BY 1 "
                                                    "LIMIT 1"),
                                     {order, sale ? 94 : 22})
                             .toLongLong();
    const qint64 made = conn.scalar(QStringLiteral("SELECT MIN(TargetTranNo) FROM ConversionLinks WHERE SourceTranNo = ?"),
                                    {sale ? typed : order})
                            .toLongLong();
    return {typed, made};
}

// The milliseconds plain SQL takes for `statements` (each with its values), the best of three, in
// a transaction rolled back.
double plainChange(db::Connection& conn, const std::vector<std::pair<QString, QVariantList>>& statements)
{
    return fixtures::best([&] {
        db::Transaction t(conn);
        for (const auto& [sql, params] : statements)
            conn.execute(sql, params);
        t.rollback();
    });
}

// A re-key and a delete of an order that documents name, through its window by the keys a user
// presses, from the key until idle; every question answered Yes, as a user lets the change (and
// its carry to what names the order) go on. On each side: the order's own reference typed anew
// (a sale order's Customer Order Ref., a purchase order's Doc No.) and Ctrl+S, five times, two
// new texts in turn; then five orders of the same shape deleted by Enter on the Delete button.
// Each run is checked in the book: the order and what names it read the new text, the deleted
// order is gone. The questions asked are printed under the rows.
// Changes of orders through their windows, every question answered Yes: the one answer queued as
// it comes up (a box with only OK takes none, and says the change failed). The questions asked
// at the first run of each are printed at the end.
class OrderChanges {
    shell::Parent& m_parent;
    ui::ScriptedService& m_service;
    QStringList m_asked;

public:
    OrderChanges(shell::Parent& parent, ui::ScriptedService& service) : m_parent(parent), m_service(service)
    {
        service.setMessageHook([&service](const QString&, const QString&) {
            if (service.pendingAnswers() == 0)
                service.queueAnswer(ui::Button::Yes);
        });
    }
    ~OrderChanges()
    {
        m_service.setMessageHook({});
        for (const QString& question : m_asked)
            std::printf("%s\n", qPrintable(question));
    }

    // The keys `keys` timed until idle; nullopt, said, when a box with only OK (a refusal, a
    // failure) came up or a question took no Yes.
    std::optional<double> timed(const QString& what, const std::function<void()>& keys, bool first)
    {
        const auto told = m_service.messages().size();
        const int unanswered = m_service.unansweredQuestions();
        const double busy = bench::untilSettled(keys, work).busy;
        for (auto i = told; i < m_service.messages().size(); ++i) {
            const ui::ShownMessage& m = m_service.messages().at(i);
            if (m.buttons == ui::Buttons::Ok) {
                failed(QStringLiteral("%1 said \"%2\" (%3)").arg(what, m.text, m.title));
                return std::nullopt;
            }
            if (first)
                m_asked << QStringLiteral("%1 asked \"%2\" (%3)").arg(what, m.text, m.title);
        }
        if (m_service.unansweredQuestions() != unanswered) {
            failed(QStringLiteral("%1 asked a question Yes did not answer").arg(what));
            return std::nullopt;
        }
        return busy;
    }

    // The order shown in its window, the window active.
    vouchers::EntryForm* shown(bool sale, qint64 order)
    {
        vouchers::EntryForm* form = vouchers::ledgerRefHandOver(
            m_parent, QString::fromLatin1(sale ? vouchers::SaleOrderWindow : vouchers::PurchaseOrderWindow), order);
        bench::untilSettled([] {}, work);
        if (!form || !form->shownDocument() || form->shownDocument()->tranNo != order)
            return nullptr;
        form->activateWindow();
        QApplication::setActiveWindow(form->window());
        return form;
    }

    const std::vector<ui::DeferredTimer*> work{&m_parent.AccTimer, &m_parent.InvTimer, &m_parent.CostTimer};
};

void rekeysAndDeletes(shell::Parent& parent, ui::ScriptedService& service, const fixtures::OrderBook& book)
{
    OrderChanges changes(parent, service);
    const auto& work = changes.work;
    const auto timed = [&](const QString& what, const std::function<void()>& keys, bool first) {
        return changes.timed(what, keys, first);
    };
    const auto shown = [&](bool sale, qint64 order) { return changes.shown(sale, order); };
    const auto text = [&](qint64 tranNo, const QString& column) {
        return parent.KLVXconn
            .scalar(QStringLiteral("SELECT TRIM(%1) FROM Transactions WHERE TranNo = ?").arg(column), {tranNo})
            .toString();
    };

    for (const bool sale : {true, false}) {
        const QString side = sale ? QStringLiteral("sale order") : QStringLiteral("purchase order");
        const std::vector<qint64> orders = namedOrders(parent.KLVXconn, sale, book);
        if (orders.empty()) {
            failed(QStringLiteral("The book holds no %1 of the first party named by two documents").arg(side));
            continue;
        }
        const qint64 order = orders.front();
        const std::vector<qint64> holders = holdersOf(parent.KLVXconn, sale, order);
        // The reference's column on the order and on what names it.
        const QString own = sale ? QStringLiteral("D1") : QStringLiteral("DocNo");
        const QString held = sale ? QStringLiteral("D1") : QStringLiteral("D2");
        const qint64 freeSerial = parent.KLVXconn
                                      .scalar(QStringLiteral("SELECT MAX(DocNo) + 1000 FROM Transactions WHERE TranType = "
                                                             "92 AND fyid = ?"),
                                              {book.fyid})
                                      .toLongLong();
        std::vector<double> rekeys;
        for (int run = 0; run < Runs; ++run) {
            const QString now = sale ? QStringLiteral("RK-%1").arg(QChar(run % 2 ? u'B' : u'A'))
                                     : QString::number(freeSerial + run % 2);
            vouchers::EntryForm* form = shown(sale, order);
            QLineEdit* box = form ? (sale ? form->D1 : form->DocNo) : nullptr;
            if (!box || box->isReadOnly() || !box->isEnabled() || !box->isVisible()) {
                failed(QStringLiteral("The %1's window did not show it with its %2 open to typing")
                           .arg(side, sale ? QStringLiteral("Customer Order Ref.") : QStringLiteral("Doc No.")));
                break;
            }
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(QApplication::focusWidget(), now);
            bench::untilSettled([] {}, work);
            const std::optional<double> busy =
                timed(QStringLiteral("The %1's re-key").arg(side),
                      [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier); }, run == 0);
            if (!busy)
                break;
            QStringList wrong;
            if (text(order, own) != now)
                wrong << QStringLiteral("the order reads \"%1\"").arg(text(order, own));
            for (const qint64 holder : holders)
                if (text(holder, held) != now)
                    wrong << QStringLiteral("its holder %1 reads \"%2\"").arg(holder).arg(text(holder, held));
            if (!wrong.isEmpty()) {
                failed(QStringLiteral("The %1 re-keyed to \"%2\" was not carried: %3").arg(side, now, wrong.join(u", ")));
                break;
            }
            rekeys.push_back(*busy);
        }
        // Plain SQL of the same change: the order's reference and what names it by key or by link
        // (that still reads it), rolled back.
        const QString before = text(order, own);
        const double plainRekey =
            sale ? plainChange(parent.KLVXconn,
                               {{QStringLiteral("UPDATE Transactions SET D1 = ? WHERE TranNo = ?"), {QStringLiteral("RK-C"), order}},
                                {QStringLiteral("UPDATE Transactions SET D1 = ?1 WHERE TranNo IN (SELECT HolderTranNo FROM "
                                                "TypedLinks WHERE NamedTranNo = ?2 UNION SELECT c.TargetTranNo FROM "
                                                "TypedLinks l JOIN ConversionLinks c ON c.SourceTranNo = l.HolderTranNo "
                                                "WHERE l.NamedTranNo = ?2) AND D1 = ?3 COLLATE NOCASE"),
                                 {QStringLiteral("RK-C"), order, before}}})
                 : plainChange(parent.KLVXconn,
                               {{QStringLiteral("UPDATE Transactions SET DocNo = ? WHERE TranNo = ?"), {freeSerial + 2, order}},
                                {QStringLiteral("UPDATE Transactions SET D2 = CAST(?1 AS TEXT) WHERE TranNo IN (SELECT "
                                                "HolderTranNo FROM TypedLinks WHERE NamedTranNo = ?2 UNION SELECT "
                                                "TargetTranNo FROM ConversionLinks WHERE SourceTranNo = ?2) AND TRIM(D2) = ?3"),
                                 {freeSerial + 2, order, before}}});
        if (rekeys.size() == std::size_t(Runs))
            row(sale ? QStringLiteral("a sale order's Customer Order Ref. re-keyed, Ctrl+S to idle (challan, invoice carried)")
                     : QStringLiteral("a purchase order's serial (Doc No.) re-keyed, Ctrl+S to idle (two bills carried)"),
                bench::median(rekeys), plainRekey, 300);

        // Plain SQL of a delete: the order's lines and header, rolled back.
        const double plainDelete =
            plainChange(parent.KLVXconn, {{QStringLiteral("DELETE FROM StockFlow WHERE TranNo = ?"), {order}},
                                          {QStringLiteral("DELETE FROM Transactions WHERE TranNo = ?"), {order}}});
        std::vector<double> deletes;
        for (std::size_t run = 1; run < orders.size(); ++run) {
            vouchers::EntryForm* form = shown(sale, orders[run]);
            if (!form) {
                failed(QStringLiteral("The %1's window did not show it").arg(side));
                break;
            }
            const std::optional<double> busy = timed(QStringLiteral("The %1's delete").arg(side),
                                                     [form] { bench::pressButton(form->DelBttn); }, run == 1);
            if (!busy)
                break;
            if (parent.KLVXconn.scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE TranNo = ?"), {orders[run]})
                    .toLongLong() != 0) {
                failed(QStringLiteral("The %1 %2 was not deleted").arg(side).arg(orders[run]));
                break;
            }
            deletes.push_back(*busy);
        }
        if (deletes.size() == orders.size() - 1)
            row(QStringLiteral("a %1 that two documents name deleted by its Delete button, to idle").arg(side),
                bench::median(deletes), plainDelete, 300);
        if (QWidget* window = parent.windows().find(
                QString::fromLatin1(sale ? vouchers::SaleOrderWindow : vouchers::PurchaseOrderWindow)))
            window->close();
    }
}

// On each side, the first of the book's orders of many holders (fixtures::OrderBookSpec::busyOrders)
// re-keyed (Customer Order Ref. or Doc No. typed anew), re-dated (its Date a day on, then back),
// cancelled and brought back, by Ctrl+S through its window; the others deleted by the Delete
// button; from the key until idle, every question answered Yes, the median of the runs. Each
// run is checked in the book: every holder reads the new reference, the order its date or
// cancellation, the deleted one is gone; then the kept pairs and lines equal a fresh reckoning.
void busyOrderChanges(shell::Parent& parent, ui::ScriptedService& service, const fixtures::OrderBook& book,
                      int holders)
{
    OrderChanges changes(parent, service);
    db::Connection& conn = parent.KLVXconn;
    const auto value = [&](const QString& sql, const QVariantList& params) { return conn.scalar(sql, params); };
    for (const bool sale : {true, false}) {
        const std::vector<qint64>& orders = sale ? book.busySaleOrders : book.busyPurchaseOrders;
        const QString side = sale ? QStringLiteral("sale order") : QStringLiteral("purchase order");
        if (orders.size() < 2) {
            failed(QStringLiteral("The book holds no %1 of many holders").arg(side));
            return;
        }
        const qint64 order = orders.front();
        const QString label = QStringLiteral("a %1 that %2 %3 name").arg(side).arg(holders).arg(sale ? "challans" : "bills");
        // What names it by its reference, as the holders read it.
        const auto carried = [&](const QString& reference) {
            return value(sale ? QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE TranType = 94 AND D1 = ?")
                              : QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE TranType = 22 AND D2 = ?"),
                         {reference})
                       .toInt()
                == holders;
        };
        std::vector<double> rekeys, redates, cancels, restores, deletes;
        const QString original = value(sale ? QStringLiteral("SELECT D1 FROM Transactions WHERE TranNo = ?")
                                            : QStringLiteral("SELECT CAST(DocNo AS TEXT) FROM Transactions WHERE TranNo = ?"),
                                       {order})
                                     .toString();
        const QString other = sale ? QStringLiteral("BUSY-R")
                                   : value(QStringLiteral("SELECT CAST(MAX(DocNo) + 1000 AS TEXT) FROM Transactions WHERE "
                                                          "TranType = 92 AND fyid = ?"),
                                           {book.fyid})
                                         .toString();
        for (int run = 0; run < BusyRuns; ++run) {
            const QString now = run % 2 ? original : other;
            vouchers::EntryForm* form = changes.shown(sale, order);
            QLineEdit* box = form ? (sale ? form->D1 : form->DocNo) : nullptr;
            if (!box) {
                failed(QStringLiteral("The %1's window did not show it").arg(side));
                return;
            }
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(QApplication::focusWidget(), now);
            const auto busy = changes.timed(QStringLiteral("The re-key of ") + label, [] {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
            }, run == 0);
            if (!busy || !carried(now)) {
                failed(QStringLiteral("The re-key of %1 to %2 was not carried to every one").arg(label, now));
                return;
            }
            rekeys.push_back(*busy);
        }
        const QDate dated = value(QStringLiteral("SELECT TranDate FROM Transactions WHERE TranNo = ?"), {order}).toDate();
        for (int run = 0; run < BusyRuns; ++run) {
            const QDate to = run % 2 ? dated : dated.addDays(1);
            vouchers::EntryForm* form = changes.shown(sale, order);
            if (!form || !form->TrDate)
                return failed(QStringLiteral("The %1's window did not show it").arg(side));
            form->TrDate->setFocus();
            form->TrDate->setDate(to);
            const auto busy = changes.timed(QStringLiteral("The re-date of ") + label, [] {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
            }, run == 0);
            if (!busy || value(QStringLiteral("SELECT TranDate FROM Transactions WHERE TranNo = ?"), {order}).toDate() != to)
                return failed(QStringLiteral("The re-date of %1 was not saved").arg(label));
            redates.push_back(*busy);
        }
        for (int run = 0; run < BusyRuns; ++run) {
            for (const bool cancel : {true, false}) {
                vouchers::EntryForm* form = changes.shown(sale, order);
                if (!form || !form->CancelOption)
                    return failed(QStringLiteral("The %1's window did not show it").arg(side));
                form->CancelOption->setFocus();
                form->CancelOption->setChecked(cancel);
                const auto busy = changes.timed((cancel ? QStringLiteral("The cancel of ") : QStringLiteral("Bringing back "))
                                                    + label,
                                                [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_S,
                                                                     Qt::ControlModifier); },
                                                run == 0);
                if (!busy || value(QStringLiteral("SELECT Cancel FROM Transactions WHERE TranNo = ?"), {order}).toInt() != cancel)
                    return failed(QStringLiteral("The cancel of %1 was not saved").arg(label));
                (cancel ? cancels : restores).push_back(*busy);
            }
        }
        for (std::size_t run = 1; run < orders.size(); ++run) {
            vouchers::EntryForm* form = changes.shown(sale, orders[run]);
            if (!form)
                return failed(QStringLiteral("The %1's window did not show it").arg(side));
            const auto busy = changes.timed(QStringLiteral("The delete of ") + label,
                                            [form] { bench::pressButton(form->DelBttn); }, run == 1);
            if (!busy || value(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE TranNo = ?"), {orders[run]}).toInt() != 0)
                return failed(QStringLiteral("The delete of %1 did not delete it").arg(label));
            deletes.push_back(*busy);
        }
        // Plain SQL of the re-key's carry alone, rolled back.
        const double plain = plainChange(
            conn, {{sale ? QStringLiteral("UPDATE Transactions SET D1 = 'PLAIN' WHERE TranType = 94 AND D1 = ?")
                         : QStringLiteral("UPDATE Transactions SET D2 = 'PLAIN' WHERE TranType = 22 AND D2 = ?"),
                    {original}}});
        row(QStringLiteral("%1 re-keyed, Ctrl+S to idle").arg(label), bench::median(rekeys), plain, 300);
        row(QStringLiteral("%1 re-dated, Ctrl+S to idle").arg(label), bench::median(redates), plain, 300);
        row(QStringLiteral("%1 cancelled, Ctrl+S to idle").arg(label), bench::median(cancels), plain, 300);
        row(QStringLiteral("%1 brought back, Ctrl+S to idle").arg(label), bench::median(restores), plain, 300);
        row(QStringLiteral("%1 deleted by its Delete button, to idle").arg(label), bench::median(deletes), plain, 300);
        if (QWidget* window = parent.windows().find(
                QString::fromLatin1(sale ? vouchers::SaleOrderWindow : vouchers::PurchaseOrderWindow)))
            window->close();
    }
    const appdb::TotalsDifference d = appdb::compareKeptTotals(conn);
    if (d.namePairRows != 0 || d.trackedLineRows != 0)
        failed(QStringLiteral("After the changes the book keeps %1 pairs and %2 tracked lines other than a fresh reckoning")
                   .arg(d.namePairRows)
                   .arg(d.trackedLineRows));
}

// A fresh program's first Display of a tracking (BENCH_CHILD first-display, its side given): its
// main window loaded and shown, the tracking opened, Display by Enter from the key until idle,
// then a second press. Prints "first-display <first ms> <second ms> <lines shown>".
int firstDisplayChild(const QString& path, bool sale)
{
    const fixtures::OrderBook book;
    shell::Parent parent(path);
    {
        db::Connection conn(path);
        static_cast<shell::LoginState&>(parent) = shell::readLoginState(conn, 1, book.fyid);
    }
    parent.MDIForm_Load();
    parent.show();
    const std::vector<ui::DeferredTimer*> work{&parent.AccTimer, &parent.InvTimer, &parent.CostTimer};
    bench::untilSettled([] {}, work);
    reports::registerTradeReportWindows(parent);
    reports::registerPurchaseReportWindows(parent);
    const QString window = QString::fromLatin1(sale ? reports::SaleOrdersTrackingWindow : reports::PurchaseOrdersTrackingWindow);
    parent.openWindow(window);
    auto* form = qobject_cast<reports::OrderTracking*>(parent.windows().find(window));
    if (!form)
        return 1;
    form->activateWindow();
    QApplication::setActiveWindow(form->window());
    bench::untilSettled([] {}, work);
    const double first = bench::untilSettled([&] { bench::pressButton(form->ViewBttn); }, work).busy;
    const double second = bench::untilSettled([&] { bench::pressButton(form->ViewBttn); }, work).busy;
    std::printf("first-display %.3f %.3f %d\n", first, second, form->OrderGrid->model()->rowCount());
    return 0;
}

// Both trackings' first Display in a fresh program on the closed book at `path`, its pages
// dropped, each run a child process; the second press (warm) beside it.
void firstDisplayAfterStart(const QString& path, const QString& shape)
{
    for (const bool sale : {true, false}) {
        const auto runs = fixtures::freshRuns("first-display", path, Runs, failed,
                                              [sale] { return QStringList{sale ? QStringLiteral("sale") : QStringLiteral("purchase")}; });
        if (runs.empty())
            continue;
        std::vector<double> first, second;
        for (const std::vector<double>& r : runs) {
            first.push_back(r.at(0));
            second.push_back(r.size() > 1 ? r.at(1) : r.at(0));
        }
        const QString side = sale ? QStringLiteral("sale") : QStringLiteral("purchase");
        row(QStringLiteral("%1: %2 orders tracking, first Display in a fresh program, pages dropped").arg(shape, side),
            bench::median(first), 0, 300);
        row(QStringLiteral("%1: %2 orders tracking, its second Display (warm)").arg(shape, side), bench::median(second), 0,
            300);
    }
}

// A book built at `path` and the trackings timed on it, as the program starts on it: with the
// program's own statistics, then with those ANALYZE gathers; with `saves`, the save beside ten
// document windows too; last, the re-keys and deletes of orders that documents name.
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
    std::printf("\n| what | program ms | plain SQL ms | goal ms | load | |\n|---|---:|---:|---:|---:|---|\n");
    // The fresh programs start while the bench holds the book closed, as after the last program.
    firstDisplayAfterStart(path, shape);
    shell::Parent parent(path);
    {
        db::Connection conn(path);
        static_cast<shell::LoginState&>(parent) = shell::readLoginState(conn, 1, book.fyid);
    }
    parent.MDIForm_Load();
    parent.show();
    reports::registerTradeReportWindows(parent);
    reports::registerPurchaseReportWindows(parent);
    vouchers::registerSalesWindows(parent);
    vouchers::registerPurchaseWindows(parent);
    vouchers::registerReturnWindows(parent);
    vouchers::registerCashBankWindows(parent);
    vouchers::registerLedgerVoucherWindows(parent);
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
    rekeysAndDeletes(parent, service, book);
    if (spec.busyOrders > 0)
        busyOrderChanges(parent, service, book, spec.busyHolders);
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
    // A child this bench started for a fresh program's first Display, on a book built before and
    // closed since, the side after the book's path.
    if (qgetenv("BENCH_CHILD") == "first-display")
        return fixtures::freshChildStart(path) ? firstDisplayChild(path, QCoreApplication::arguments().value(2) == u"sale")
                                               : 1;
    timeBook(service, path, {}, QStringLiteral("4,000 orders each side"), true);
    // A distributor's: one party holding half the orders, a reference shared by up to ten, every
    // third order supplied in part.
    timeBook(service, path + QStringLiteral("-large"), {.orders = 20000, .sharing = 10, .skewed = true, .partial = true, .busyOrders = 4},
             QStringLiteral("20,000 orders each side, one party holding half"), false);
    std::printf("\n%s\n", failures == 0 ? "Every goal held." : "Some goals were missed.");
    return failures == 0 ? 0 : 1;
}

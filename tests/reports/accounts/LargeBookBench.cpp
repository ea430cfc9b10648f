// The large book at interactive speed: every row of the table of goals, each through the
// program's code beside plain SQL that sums or lists the same lines, on the large book
// (tests/fixtures/LargeBook: about 1,000,000 ledger lines) with about 1,000,000 stock lines
// over 1,000 items. Run by scripts/bench.sh; not a test.

#include "fixtures/BenchProgram.h"
#include "fixtures/BenchTimes.h"
#include "LargeBookBenchReturns.h"
#include "LargeBookBenchDisplays.h"
#include "LargeBookBenchIdle.h"
#include "LargeBookBenchGrown.h"
#include "db/KeptTotals.h"
#include "LargeBookBenchPrints.h"
#include "fixtures/LargeBook.h"
#include "fixtures/TestDatabase.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Shape.h"
#include "platform/text/Clock.h"
#include "platform/ui/ScriptedService.h"
#include "reports/accounts/AccLedgers.h"
#include "reports/accounts/BalanceRules.h"
#include "reports/accounts/DailyJournal.h"
#include "reports/accounts/DayBookRules.h"
#include "reports/common/ReportForm.h"
#include "reports/common/ReportRules.h"
#include "reports/accounts/LedgerRules.h"
#include "reports/inventory/BinLayouts.h"
#include "reports/inventory/MultiBinRules.h"
#include "reports/inventory/PrintBins.h"
#include "platform/report/DataSource.h"
#include "platform/report/HandOver.h"
#include "platform/report/PreviewDialog.h"
#include "shell/DashboardRules.h"
#include "shell/Navigation.h"
#include "shell/Parent.h"
#include "shell/ShellRules.h"
#include "shell/StockBalance.h"
#include "vouchers/common/DocumentKind.h"
#include "vouchers/common/PanelRules.h"
#include "vouchers/common/Posting.h"
#include "years/YearEntries.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <tuple>

namespace {

using fixtures::ms;
using fixtures::best;
using fixtures::plainSql;

int failures = 0;

} // namespace

int runInventoryBalances(db::Connection& conn, int fyid, const QDate& from, const QDate& to, const appdb::CountedKinds& invMove);
std::pair<double, double> savingBesideCarriedInvoices(db::Connection& conn, int fyid, qint64 customer,
                                                      const QDate& today);
std::pair<double, double> savingPaymentOnBillsNo1(shell::Parent& parent, db::Connection& conn, int fyid, qint64 vendor);
void addPaymentsOnBillsNo1(db::Connection& conn, int fyid, qint64 vendor, int count, const QDate& today);

namespace {

// A row of the table of goals: the program's time within `goal` ms and, with a `maxRatio`,
// within that many times the plain SQL of the same run.
void row(const char* what, double program, double plain, double goal, double maxRatio = 0)
{
    const bool held = program <= goal && (maxRatio <= 0 || program <= maxRatio * plain);
    if (!held)
        ++failures;
    if (maxRatio > 0)
        std::printf("| %-60s | %9.1f | %9.1f | %6.2f | <= %5.0f and %.0fx | %s |\n", what, program, plain,
                    program / plain, goal, maxRatio, held ? "held" : "MISSED");
    else if (plain > 0)
        std::printf("| %-60s | %9.1f | %9.1f | %6.2f | <= %5.0f | %s |\n", what, program, plain, program / plain, goal,
                    held ? "held" : "MISSED");
    else
        std::printf("| %-60s | %9.1f | %9s | %6s | <= %5.0f | %s |\n", what, program, "", "", goal,
                    held ? "held" : "MISSED");
}

// A figure beside the table's goals, without a goal of its own; beside plain SQL when given.
void info(const char* what, double program, double plain = 0)
{
    if (plain > 0)
        std::printf("| %-60s | %9.1f | %9.1f | %6.2f | %8s | %s |\n", what, program, plain, program / plain, "", "");
    else
        std::printf("| %-60s | %9.1f | %9s | %6s | %8s | %s |\n", what, program, "", "", "", "");
}

// The grid reading its next page, as moving down onto its first line makes it (once: the
// page stays held).
double nextPage(QTableView* grid, int pageRows)
{
    QElapsedTimer t;
    t.start();
    grid->setCurrentIndex(grid->model()->index(pageRows, 0));
    grid->scrollTo(grid->currentIndex());
    QApplication::processEvents();
    return ms(t);
}

// The resident memory of this process, in MB.
double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Ctrl+End on the grid until its last line is current and painted; `grown` gets the resident
// memory it added.
double lastLine(QTableView* grid, double& grown)
{
    const double before = residentMb();
    QElapsedTimer t;
    t.start();
    grid->setFocus();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QApplication::sendEvent(grid, &key);
    QApplication::processEvents();
    const double elapsed = ms(t);
    grown = residentMb() - before;
    if (grid->currentIndex().row() != grid->model()->rowCount() - 1)
        std::printf("Ctrl+End stopped at line %d\n", grid->currentIndex().row() + 1);
    return elapsed;
}

// The last day of the longest period from `first` that a Display reads whole (at most
// ReportGrid::WholeRows lines), by `lines`, the count of the report's lines through a day.
QDate lastDayReadWhole(const QDate& first, const std::function<int(const QDate&)>& lines)
{
    QDate last = first;
    while (lines(last.addDays(1)) <= reports::ReportGrid::WholeRows)
        last = last.addDays(1);
    return last;
}

// A Display of a report read whole, until painted (best of three); a failure where its
// recordset (`held`: the lines it holds) has not every one of its `count` lines after it.
double displayReadWhole(QPushButton* display, const std::function<int()>& held, int count, const char* report)
{
    const double shown = best([&] {
        bench::pressButton(display);
        QApplication::processEvents();
    });
    if (held() != count) {
        std::printf("The %s of %d lines held %d after its Display\n", report, count, held());
        ++failures;
    }
    return shown;
}

// Plain SQL of a jump to the end: the lines counted, then the last page by the order reversed.
double lastPagePlain(db::Connection& conn, const reports::PagedQuery& q)
{
    QStringList reversed;
    for (const reports::PageKey& k : q.keys)
        reversed << QLatin1Char('"') + k.column + (k.descending ? QStringLiteral("\"") : QStringLiteral("\" DESC"));
    return best([&] {
        conn.scalar(QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(q.sql), q.params);
        db::Params params = q.params;
        params << reports::ReportGrid::PageRows;
        conn.forEachRow(QStringLiteral("SELECT * FROM (%1) ORDER BY %2 LIMIT ?").arg(q.sql, reversed.join(u',')), params,
                        [](const std::vector<QVariant>&) { return true; });
    });
}

// The text of a preview's first page, as shown.
QString firstPageText(report::PreviewDialog& preview)
{
    report::Document shown;
    shown.pages = {preview.shownPage(0)};
    return shown.pageText(0);
}

// Rows in memory laid out as the print's own rows are, read a step at a time: its columns at
// their drawn widths, not widened to values read ahead.
class InOrder final : public report::DataSource {
public:
    explicit InOrder(std::shared_ptr<const report::DataSource> rows) : rows_(std::move(rows)) {}
    int rowCount() const override { return rows_->rowCount(); }
    int columnIndex(QStringView name) const override { return rows_->columnIndex(name); }
    QVariant value(int row, int column) const override { return rows_->value(row, column); }
    std::shared_ptr<const report::DataSource> chapter(int row, QStringView name) const override
    {
        const auto rows = rows_->chapter(row, name);
        return rows ? std::make_shared<InOrder>(rows) : nullptr;
    }
    bool readsInOrder() const override { return true; }

private:
    std::shared_ptr<const report::DataSource> rows_;
};

// Four stock lines on every document over 1,000 items at two locations, one item on every
// 40th line.
void addStock(db::Connection& conn)
{
    addBenchStock(conn, 0);
}


// A 50-row payment on bills all No. 1 saved from its window, on the vendor's carried bills, and
// again after 200 such payments: what a save checks must not grow with the vendor's history.
void paymentRows(shell::Parent& parent, db::Connection& conn, int fyid, const QDate& today)
{
    constexpr qint64 Vendor = 21001002; // the first added supplier
    const auto [payment, bills] = savingPaymentOnBillsNo1(parent, conn, fyid, Vendor);
    row("saving a 50-row payment on bills all No. 1", payment, bills, 20);
    // Saved on the window's own connection, as the window saves them.
    addPaymentsOnBillsNo1(parent.KLVXconn, fyid, Vendor, 200, today);
    // A user's next payment comes after a pause, in which the program's own thread has copied
    // the log of the 200 saves into the book; saved back to back, that copy is still to come.
    parent.KLVXconn.waitForWalCopy();
    const auto [after, billsAfter] = savingPaymentOnBillsNo1(parent, conn, fyid, Vendor);
    row("saving a 50-row payment on bills all No. 1, after 200 such payments", after, billsAfter, 20);
}

// The return windows: a note saved from its window beside its posting alone, and a key of a
// customer's code typed into the credit note's party box beside what that key reads.
void returnWindowRows(shell::Parent& parent, ui::ScriptedService& service, qint64 customer)
{
    const ReturnTimes r = timesThroughReturnWindows(parent, service, customer, 21001002); // the first added supplier
    const auto failed = [](const QString& why) {
        std::printf("%s\n", qPrintable(why));
        ++failures;
    };
    if (!r.failure.isEmpty())
        failed(r.failure);
    // The first save counts as any other: the row holds the slower of it and the median.
    if (r.credit.refusal.isEmpty()) {
        info("saving a 50-line credit note from its window, first save", r.credit.first);
        row("saving a 50-line credit note from its window", std::max(r.credit.first, r.credit.window), r.credit.posting,
            50);
    } else {
        failed(QStringLiteral("The credit note was refused: ") + r.credit.refusal);
    }
    if (r.debit.refusal.isEmpty()) {
        info("saving a 50-line debit note from its window, first save", r.debit.first);
        row("saving a 50-line debit note from its window", std::max(r.debit.first, r.debit.window), r.debit.posting, 50);
    } else {
        failed(QStringLiteral("The debit note was refused: ") + r.debit.refusal);
    }
    row("a keystroke in the return's party box", r.partyKey, r.partyKeyPlain, 30);
}

// The balance windows from the Display key until the program is idle again, as a user waits for
// them (the first press and the median of five more), each beside what its parts cost alone.
void balanceWindowRows(shell::Parent& parent)
{
    for (const auto& [what, goal, measure] :
         {std::tuple{"trial balance", 50.0, &trialBalanceDisplays},
          std::tuple{"inventory balances", 200.0, &inventoryBalanceDisplays}}) {
        const DisplayTimes d = measure(parent);
        if (!d.failure.isEmpty()) {
            std::printf("%s\n", qPrintable(d.failure));
            ++failures;
            continue;
        }
        for (const BenchPart& p : d.parts)
            info(qPrintable(p.what), p.ms);
        info(qPrintable(QStringLiteral("%1, Display key to idle, first press").arg(QLatin1String(what))), d.first);
        info(qPrintable(QStringLiteral("%1, Display key to idle, median of the later presses").arg(QLatin1String(what))),
             d.median);
        row(qPrintable(QStringLiteral("%1, Display key to idle").arg(QLatin1String(what))), std::max(d.first, d.median),
            0, goal);
    }
}

// The bin-card store's first run after a year of entries that left every item's stored running
// quantities stale.
void binStoreRow(db::Connection& conn, int fyid, const appdb::CountedKinds& invMove)
{
    const BinStoreTimes b = binStoreAfterAYear(conn, fyid, invMove);
    std::printf("(%d items stale, %d lines written)\n", b.staleItems, b.written);
    row("bin-card store, first run after a year of entries", b.first, b.plain, 1000);
}

// The rows that depend on the planner's statistics, on a book grown as a user's grows (a
// separate book, written beside the large one) and on a copy of it that has none.
void grownBookRows(ui::ScriptedService& service, const QString& folder)
{
    const GrownBookTimes g = measureGrownBook(service, folder + QStringLiteral("/grown.db"),
                                              folder + QStringLiteral("/bare.db"));
    if (!g.failure.isEmpty()) {
        std::printf("%s\n", qPrintable(g.failure));
        ++failures;
        return;
    }
    std::printf("(grown book: %lld documents, %lld ledger lines, %lld stock lines, grown in %.0f ms)\n", g.documents,
                g.ledgerLines, g.stockLines, g.built);
    row("grown book: many bin cards, whole year, print command to the first page", g.binsFirst, 0, 1000);
    row("grown book: day book, whole year, first Display", g.dayBookFirst, 0, 300);
    row("opening a large book without statistics, to the login window", g.loginBare, 0, 2000);
}

// The long prints as a user meets them, each beside its plain read: the default ledger print
// (every account, no period: 13,749 pages) and every item's bin cards for the year.
void longPrints(shell::Parent& parent, ui::ScriptedService& service, db::Connection& conn, int fyid)
{
    const LongPrints p = measureLongPrints(parent, service);
    // Plain SQL: the ledger lines the print reads, every one and a first page's worth.
    const QString ledgerLines = QStringLiteral(
        "SELECT t.TranNo, t.TranDate, s.AccCode, s.\"Desc\", s.Debit, s.Credit, s.Balance, s.Status, s.Serial "
        "FROM SubTransactions s JOIN Transactions t ON t.TranNo = s.TranNo "
        "WHERE (s.Debit <> 0 OR s.Credit <> 0) AND t.fyid = ? AND t.Cancel = 0 ORDER BY s.AccCode, t.TranDate, t.TranNo, s.Serial");
    const double ledgerPage = plainSql(conn, ledgerLines + QStringLiteral(" LIMIT 60"), {fyid});
    const double ledgerAll = plainSql(conn, ledgerLines, {fyid});
    const QString stockLines = QStringLiteral(
        "SELECT f.ItemCode, t.TranDate, f.FlowId, f.StockIn, f.StockOut, f.Rate, f.ItemValue FROM StockFlow f "
        "JOIN Transactions t ON t.TranNo = f.TranNo WHERE t.fyid = ? AND t.Cancel = 0 ORDER BY f.ItemCode, f.LineDate, f.FlowId");
    const double stockAll = plainSql(conn, stockLines, {fyid});
    const double stockPage = plainSql(conn, stockLines + QStringLiteral(" LIMIT 60"), {fyid});
    std::printf("(all accounts' ledgers: %d pages; bin cards of every item: %d pages; Ctrl+End laid out %d and %d "
                "pages again, showing pages %d and %d)\n",
                p.ledgers.pages, p.bins.pages, p.ledgers.laidOutAgain, p.bins.laidOutAgain, p.ledgers.lastShown,
                p.bins.lastShown);
    row("print preview of all accounts' ledgers, first page", p.ledgers.first, ledgerPage, 1000);
    row("print preview of all accounts' ledgers, counted", p.ledgers.counted, ledgerAll, 40000);
    row("print preview of all accounts' ledgers, Ctrl+End", p.ledgers.end, ledgerPage, 1000);
    row("print preview of all accounts' ledgers, peak memory (MB)", p.ledgers.peakMb, 0, 400);
    info("print preview of all accounts' ledgers, resident before (MB)", p.ledgers.beforeMb);
    info("print preview of all accounts' ledgers, resident once closed (MB)", p.ledgers.afterMb);
    info("bin cards of every item for the year, first page", p.bins.first, stockPage);
    row("bin cards of every item for the year, counted", p.bins.counted, stockAll, 15000);
    row("bin cards of every item for the year, Ctrl+End once counted", p.bins.end, stockPage, 1000);
    info("bin cards of every item for the year, peak memory (MB)", p.bins.peakMb);
    std::printf("(day book, whole year: %d pages)\n", p.dayBook.pages);
    const reports::ReportQuery dayBook = reports::dayBookPrintQuery(fyid, parent.FYStart, parent.FYEnd);
    const double dayBookPage = plainSql(conn, dayBook.sql + QStringLiteral(" LIMIT 60"), dayBook.params);
    row("print preview of the day book, whole year, first page", p.dayBook.first, dayBookPage, 1000);
    info("print preview of the day book, whole year, counted", p.dayBook.counted);
    row("print preview of the day book, whole year, peak memory (MB)", p.dayBook.peakMb, 0, 400);
    info("print preview of the day book, whole year, resident before (MB)", p.dayBook.beforeMb);
    info("print preview of the day book, whole year, resident once closed (MB)", p.dayBook.afterMb);
    if (p.ledgers.lastShown != p.ledgers.pages || p.bins.lastShown != p.bins.pages
        || p.dayBook.lastShown != p.dayBook.pages) {
        std::printf("Ctrl+End did not show the last page\n");
        ++failures;
    }
}

// The many bin cards of every item, the whole year (as the dialog opens) and over the
// period `from`..`to`: the print command to the first page painted, beside the least any
// program does for that page (see below).
void binCardPrintRows(shell::Parent& parent, ui::ScriptedService& service, db::Connection& conn, const QString& path,
                      int fyid, const QDate& from, const QDate& to, const QDate& today,
                      const appdb::CountedKinds& invMove)
{
    const QString fromText = from.toString(Qt::ISODate);
    // The whole year (as the dialog opens) and over the
    // period: from the print command to the first page painted in the preview, beside the least
    // any program does for that page, in the same run and each side best of five fresh runs:
    // plain SQL reading the first item's row and the first page's lines on a read-only
    // connection opened for it (as the print opens its snapshot), by item and date range from
    // the same index, plus the report engine laying out and painting the same page in a
    // preview from those rows held in memory, plus plain SQL reading what the cards are sized to
    // (their widest party text). The goal's plain figure is the sum of the three.
    // Then the rest laid out (as the preview does between events) until the page count is
    // known, beside plain SQL reading every item's lines.
    for (const bool period : {false, true}) {
        constexpr int Runs = 5;
        reports::PrintBins bins(parent);
        bins.Timer1.fireNow();
        bins.PeriodOpt->setChecked(period);
        bins.LedgerDt[0]->setDate(from);
        bins.LedgerDt[1]->setDate(to);
        double first = 1e18;
        double counted = 0;
        int pages = 0;
        QString printedPage;
        QElapsedTimer t;
        service.setModalHandler([&](QDialog& dialog) {
            auto* preview = bench::shownPreview(dialog); // the first page painted
            if (!preview)
                return int(QDialog::Rejected);
            first = std::min(first, ms(t));
            if (!printedPage.isEmpty())
                return int(QDialog::Accepted);
            printedPage = firstPageText(*preview);
            counted = layOutRest(*preview);
            pages = *preview->pageCount();
            return int(QDialog::Accepted);
        });
        for (int run = 0; run < Runs; ++run) {
            t.start();
            bins.PrintBttn->click();
        }
        service.setModalHandler({});
        if (printedPage.isEmpty()) {
            std::printf("the bin cards' print showed no preview\n");
            ++failures;
            continue;
        }
        static const QRegularExpression printedLine(QStringLiteral("^\\d\\d-\\d\\d-\\d\\d \\| "));
        int firstPageLines = 0;
        for (const QString& line : printedPage.split(u'\n'))
            firstPageLines += line.contains(printedLine);
        // The statements as the print made them, the whole year between its documents' dates.
        reports::MultiBinRequest request = bins.request();
        if (!period)
            std::tie(request.yearFirst, request.yearLast) = reports::yearDocumentDates(conn, fyid);
        const reports::ReportQuery lines = reports::multiBinLinesQuery(request);
        const reports::ReportQuery items = reports::multiBinItemsQuery(request);
        // Plain SQL: the first item with its brought-forward and closing quantities (the
        // stored running quantities of its last counted lines before the first day and in the
        // dates printed), then as many of its lines as the first page prints, with what they
        // print, in the print's order.
        const QVariant runningSet = conn.scalar(
            QStringLiteral("SELECT SetId FROM ItemRunningFilter WHERE fyid = ? AND IFNULL(Kinds, '*') = ?"),
            {fyid, shell::runningFilterKey(invMove)});
        const QString countedKinds = invMove.sql(QStringLiteral("t"));
        const QString lastRunning = QStringLiteral(
            "(SELECT r.Running FROM StockFlow f CROSS JOIN Transactions t ON t.TranNo = f.TranNo "
            "JOIN StockRunning r ON r.SetId = ?1 AND r.FlowId = f.FlowId WHERE f.ItemCode = i.ItemCode "
            "AND t.fyid = ?2 AND t.Cancel = 0%1 AND %2 ORDER BY f.LineDate DESC, f.FlowId DESC LIMIT 1)");
        const QString itemSql =
            QStringLiteral("SELECT i.ItemCode, i.ItemName, %1, %2 FROM StockLevel3 i WHERE i.CatID <> 'Service' "
                           "ORDER BY i.ItemCode LIMIT 1")
                .arg(lastRunning.arg(countedKinds, QStringLiteral("f.LineDate < ?3")),
                     lastRunning.arg(countedKinds, QStringLiteral("f.LineDate >= ?4 AND f.LineDate <= ?5")));
        const QDate firstDay = period ? from : request.yearFirst;
        const QDate lastDay = period ? to : request.yearLast;
        const db::Params itemParams{runningSet, fyid, fromText, firstDay.toString(Qt::ISODate),
                                    lastDay.toString(Qt::ISODate)};
        const QString firstPageSql = QStringLiteral(
            "SELECT f.FlowId, t.TranNo, t.TranDate, IFNULL(k.short, '') || ' ' || IFNULL(t.DocNo, ''), t.Text1, "
            "f.StockIn, f.StockOut, f.Unit, f.Rate, f.GrossAmt, f.DiscRate, f.DiscAmt, f.ItemValue, r.Running, "
            "l.LocationName FROM StockFlow f CROSS JOIN Transactions t ON t.TranNo = f.TranNo "
            "JOIN TranType k ON k.TranType = t.TranType JOIN StockLocation l ON l.LocationID = f.LocationID "
            "LEFT JOIN StockRunning r ON r.SetId = ?1 AND r.FlowId = f.FlowId WHERE f.ItemCode = ?2 "
            "AND f.LineDate >= ?3 AND f.LineDate <= ?4 AND t.fyid = ?5 AND t.Cancel = 0%1 "
            "ORDER BY f.LineDate, f.FlowId LIMIT ?6")
                                         .arg(countedKinds);
        const auto firstPageParams = [&](const QVariant& item) {
            return db::Params{runningSet, item, itemParams[3], itemParams[4], fyid, firstPageLines};
        };
        const double plainFirst = best(
            [&] {
                db::Connection readOnly(path, db::Connection::OpenMode::ReadOnly);
                const auto item = readOnly.select(itemSql, itemParams);
                readOnly.forEachRow(firstPageSql, firstPageParams(item.rows.at(0).at(0)),
                                    [](const std::vector<QVariant>&) { return true; });
            },
            Runs);
        // Plain SQL of what the cards are sized to before their first page: the widest party
        // text of the documents of the dates printed with a line on a card (of an item that is
        // not a service), the longest, as any print sized to its data reads it.
        const QString widestPartySql =
            QStringLiteral("SELECT Text1 FROM Transactions WHERE FYID = ? AND Cancel = 0%1 AND TranDate >= ? AND TranDate <= ? "
                           "AND EXISTS (SELECT 1 FROM StockFlow f JOIN StockLevel3 i ON i.ItemCode = f.ItemCode "
                           "WHERE f.TranNo = Transactions.TranNo AND i.CatID <> 'Service') "
                           "ORDER BY LENGTH(Text1) DESC LIMIT 1")
                .arg(invMove.sql(QStringLiteral("Transactions")));
        const double plainWidest = best(
            [&] {
                db::Connection readOnly(path, db::Connection::OpenMode::ReadOnly);
                readOnly.scalar(widestPartySql, {fyid, itemParams[3], itemParams[4]});
            },
            Runs);
        std::printf("(%s: %d pages, %d lines on the first; the print command's plain figure is its three baseline "
                    "rows summed)\n",
                    period ? "a period" : "the whole year", pages, firstPageLines);
        const QString firstItem = conn.select(itemSql, itemParams).rows.at(0).at(0).toString();
        for (const auto& [what, sql, params] :
             {std::tuple{"bin cards' items", items.sql, items.params}, std::tuple{"bin cards' lines", lines.sql, lines.params},
              std::tuple{"first item, plain", itemSql, itemParams},
              std::tuple{"first page's lines, plain", firstPageSql, firstPageParams(firstItem)}}) {
            std::printf("%s:\n", what);
            for (const auto& r : conn.select(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params).rows)
                std::printf("  %s\n", qPrintable(r.back().toString()));
        }
        // The engine alone: the same layout over the first item's row and its lines copied
        // into memory from the print's own data, one line past the first page so that the page
        // ends where the print's does, laid out as the print's rows are.
        report::Layout layout = reports::stockBinRptMultiLayout(period, bins.NewPageOpt->isChecked());
        report::initReportHeader(layout, reports::stockBinRptMultiCaptions(
                                             parent.BizName, parent.UName, reports::ledgerPeriodLine(period, from, to, today)));
        const QStringList itemColumns{QStringLiteral("ItemNo"),   QStringLiteral("ItemCode"),  QStringLiteral("ItemName"),
                                      QStringLiteral("InvName"),  QStringLiteral("OpBalance"), QStringLiteral("ClBalance")};
        const QStringList lineColumns{
            QStringLiteral("ItemNo"),   QStringLiteral("TranNo"),   QStringLiteral("TranDate"),  QStringLiteral("TranRefShort"),
            QStringLiteral("Text1"),    QStringLiteral("ItemCode"), QStringLiteral("StockIn"),   QStringLiteral("StockOut"),
            QStringLiteral("Unit"),     QStringLiteral("Rate"),     QStringLiteral("GrossAmt"),  QStringLiteral("DiscRate"),
            QStringLiteral("DiscAmt"),  QStringLiteral("ItemValue"), QStringLiteral("Balance"), QStringLiteral("LocationName")};
        const auto copyRow = [](const report::DataSource& from, int row, const QStringList& columns) {
            QVariantList values;
            for (const QString& c : columns)
                values << from.value(row, from.columnIndex(c));
            return values;
        };
        auto copies = std::make_shared<report::MemorySource>(itemColumns);
        report::MemorySource& inMemory = *copies;
        {
            const auto source = reports::multiBinSource(conn, bins.request());
            inMemory.addRow(copyRow(*source, 0, itemColumns));
            report::MemorySource& copied = inMemory.addChapter(0, QStringLiteral("ChildCmd"), lineColumns);
            const auto printed = source->chapter(0, u"ChildCmd");
            for (int line = 0; line <= firstPageLines && printed->hasRow(line); ++line)
                copied.addRow(copyRow(*printed, line, lineColumns));
        }
        const InOrder copied(copies);
        // Each run starts as the print's preview does: the print before it gave its memory back
        // to the system as it closed (report::giveBackMemory), so the page is drawn into fresh
        // memory on both sides.
        double fromMemory = 1e18;
        for (int run = 0; run < Runs; ++run) {
            report::giveBackMemory();
            QElapsedTimer drawn;
            drawn.start();
            {
                report::PreviewDialog preview(layout, &copied);
                preview.show();
                preview.grab();
            }
            fromMemory = std::min(fromMemory, ms(drawn));
        }
        {
            report::PreviewDialog same(layout, &copied);
            if (const QString fromCopy = firstPageText(same); fromCopy != printedPage) {
                const QStringList a = printedPage.split(u'\n'), b = fromCopy.split(u'\n');
                int at = 0;
                while (at < a.size() && at < b.size() && a[at] == b[at])
                    ++at;
                std::printf("the first page laid out from memory differs from the printed one at line %d:\n  %s\n  %s\n",
                            at + 1, qPrintable(a.value(at)), qPrintable(b.value(at)));
                ++failures;
            }
        }
        // The print data alone: its snapshot taken, the first card's row and as many lines as
        // the first page prints.
        const double dataFirst = best(
            [&] {
                const auto source = reports::multiBinSource(conn, bins.request());
                source->value(0, 0);
                source->chapter(0, u"ChildCmd")->hasRow(firstPageLines - 1);
            },
            Runs);
        const char* const name = period ? "many bin cards, a period" : "many bin cards, whole year";
        info(qPrintable(QStringLiteral("%1, baseline: plain read, fresh connection").arg(QLatin1String(name))), plainFirst);
        info(qPrintable(QStringLiteral("%1, baseline: the page laid out from memory").arg(QLatin1String(name))),
             fromMemory);
        info(qPrintable(QStringLiteral("%1, baseline: the widest party text, plain").arg(QLatin1String(name))),
             plainWidest);
        info(qPrintable(QStringLiteral("%1, the print data to the first page's lines").arg(QLatin1String(name))), dataFirst,
             plainFirst);
        row(qPrintable(QStringLiteral("%1, print command to the first page").arg(QLatin1String(name))), first,
            plainFirst + fromMemory + plainWidest, 1000, 3);
        info(qPrintable(QStringLiteral("%1, every page laid out for the count").arg(QLatin1String(name))), counted,
             plainSql(conn, lines.sql, lines.params));
    }
}

} // namespace

int main(int argc, char** argv)
{
    fixtures::BenchProgram program(argc, argv);
    ui::ScriptedService& service = program.service();
    const QDate today(2027, 3, 17);
    text::Clock::setFixed(QDateTime(today, QTime(12, 0)));
    QTemporaryDir dir;
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.filePath(QStringLiteral("book.db"));
    // BENCH_ONLY=grown measures the rows of the grown book alone, written beside `path`.
    if (qgetenv("BENCH_ONLY") == "grown") {
        std::printf("\n| what | program ms | plain SQL ms | ratio | goal ms | |\n|---|---:|---:|---:|---:|---|\n");
        grownBookRows(service, QFileInfo(path).absolutePath());
        return failures == 0 ? 0 : 1;
    }
    // BENCH_REUSE=1 with a path keeps a book built by an earlier run.
    const bool reuse = argc > 1 && qgetenv("BENCH_REUSE") == "1" && QFile::exists(path);
    if (!reuse)
        QFile::remove(path);
    QElapsedTimer built;
    built.start();
    fixtures::LargeBook book = reuse ? fixtures::LargeBook{} : fixtures::buildLargeBook(path);
    // The year's first login sets the stock-movement filter its running quantities follow,
    // before its stock lines are written.
    const appdb::CountedKinds invMove = appdb::CountedKinds::forSetting(22);
    if (!reuse) {
        db::Connection filling(path);
        shell::keepRunningQuantities(filling, book.fyid, invMove);
        addStock(filling);
    }
    // The book holds the planner's statistics that the program's own connections made of it as
    // they wrote and closed it, and that this one makes on opening it: those of a user's book.
    db::Connection conn(path);
    if (reuse) {
        // A book kept from a run of another version is brought up as the login brings it up.
        appdb::ensureKeptTotals(conn);
        book.customer = 12001002; // the first added customer, as the fixture numbers them
        book.lines = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM SubTransactions")).toLongLong();
    }
    const qint64 stockLines = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM StockFlow")).toLongLong();
    std::printf("book: %lld ledger lines, %lld stock lines, built in %.0f ms\n", book.lines, stockLines, ms(built));
    const QDate from(2026, 10, 1);
    const QDate to(2027, 3, 31);
    const QString fromText = from.toString(Qt::ISODate);
    const QString toText = to.toString(Qt::ISODate);

    shell::Parent parent(path);
    static_cast<shell::LoginState&>(parent) = shell::readLoginState(conn, 1, book.fyid);
    parent.MDIForm_Load();

    std::printf("\n| what | program ms | plain SQL ms | ratio | goal ms | |\n|---|---:|---:|---:|---:|---|\n");
    // BENCH_ONLY=balances measures the balance windows and the bin-card store alone,
    // =binstore the store alone.
    if (const QByteArray only = qgetenv("BENCH_ONLY"); only == "balances" || only == "binstore") {
        if (only == "balances")
            balanceWindowRows(parent);
        binStoreRow(conn, book.fyid, invMove);
        return failures == 0 ? 0 : 1;
    }
    // BENCH_ONLY=prints, =bins, =returns or =payment measures the long prints, the print of many
    // bin cards, the return windows or the payment window alone, on a book kept by BENCH_REUSE.
    if (const QByteArray only = qgetenv("BENCH_ONLY");
        only == "prints" || only == "bins" || only == "returns" || only == "payment") {
        if (only == "bins")
            binCardPrintRows(parent, service, conn, path, book.fyid, from, to, today, invMove);
        else if (only == "payment")
            paymentRows(parent, conn, book.fyid, today);
        else if (only == "prints")
            longPrints(parent, service, conn, book.fyid);
        else
            returnWindowRows(parent, service, book.customer);
        return failures == 0 ? 0 : 1;
    }

    // The dashboard, as every closing document form refreshes it.
    {
        shell::Navigation nav(parent);
        nav.show();
        QApplication::processEvents();
        bool flip = false;
        const double program = best([&] {
            nav.PositionDt->setDate(flip ? today : today.addDays(-1));
            flip = !flip;
        });
        const double plain = plainSql(
            conn,
            QStringLiteral("SELECT CASE WHEN a.Level1ID IN (100, 110) THEN 0 WHEN a.Level1ID = 120 THEN 1 ELSE 2 END AS G, "
                           "SUM(CASE WHEN t.TranDate < ?1 THEN IFNULL(s.Debit, 0) - IFNULL(s.Credit, 0) ELSE 0 END), "
                           "SUM(CASE WHEN t.TranDate >= ?1 THEN IFNULL(s.Debit, 0) ELSE 0 END), "
                           "SUM(CASE WHEN t.TranDate >= ?1 THEN IFNULL(s.Credit, 0) ELSE 0 END), "
                           "SUM(IFNULL(s.Debit, 0) - IFNULL(s.Credit, 0)) FROM Transactions t "
                           "JOIN SubTransactions s ON s.TranNo = t.TranNo JOIN AccLevel3 a ON a.AccCode = s.AccCode "
                           "WHERE t.fyid = ?2 AND t.Cancel = 0 AND t.TranDate <= ?1 AND a.Level1ID IN (100, 110, 120, 210) "
                           "GROUP BY G"),
            {today.toString(Qt::ISODate), book.fyid});
        row("dashboard refresh, the window held (figures summed aside)", program, plain, 100);
        const double aside = best([&] {
            db::Connection readOnly(path, db::Connection::OpenMode::ReadOnly);
            shell::dashboardFigures(readOnly, today, book.fyid, invMove);
        });
        std::printf("| %-60s | %9.1f | %9.1f | %6.2f | %8s | %s |\n", "dashboard figures summed aside, read-only connection",
                    aside, plain, aside / plain, "", "");
    }
    // Trial balances.
    {
        reports::BalanceRequest r{book.fyid, from, to, QStringLiteral(" AND a.Level1ID > 0"), {}};
        const double six = best([&] {
            db::Recordset rs;
            reports::openReportQuery(conn, rs, reports::sixColumnBalances(r),
                                     {QStringLiteral("ODiff"), QStringLiteral("Debits"), QStringLiteral("Credits"),
                                      QStringLiteral("CDiff")});
        });
        const double sixPlain = plainSql(
            conn,
            QStringLiteral("SELECT s.AccCode, SUM(CASE WHEN t.TranDate < ?1 THEN IFNULL(s.Debit,0)-IFNULL(s.Credit,0) END), "
                           "SUM(CASE WHEN t.TranDate >= ?1 THEN IFNULL(s.Debit,0) END), "
                           "SUM(CASE WHEN t.TranDate >= ?1 THEN IFNULL(s.Credit,0) END), "
                           "SUM(IFNULL(s.Debit,0)-IFNULL(s.Credit,0)) AS C FROM SubTransactions s "
                           "JOIN Transactions t ON t.TranNo = s.TranNo WHERE t.fyid = ?3 AND t.Cancel = 0 "
                           "AND t.TranDate <= ?2 GROUP BY s.AccCode HAVING C <> 0"),
            {fromText, toText, book.fyid});
        row("trial balance, six columns", six, sixPlain, 50);
        const double two = best([&] {
            db::Recordset rs;
            reports::openReportQuery(conn, rs, reports::twoColumnBalances(r),
                                     {QStringLiteral("Debits"), QStringLiteral("Credits")});
        });
        const double twoPlain = plainSql(
            conn,
            QStringLiteral("SELECT s.AccCode, SUM(IFNULL(s.Debit,0)) AS D, SUM(IFNULL(s.Credit,0)) AS C "
                           "FROM SubTransactions s JOIN Transactions t ON t.TranNo = s.TranNo "
                           "WHERE t.fyid = ? AND t.Cancel = 0 AND t.TranDate <= ? GROUP BY s.AccCode HAVING D <> C"),
            {book.fyid, toText});
        row("trial balance, two columns", two, twoPlain, 50);
        reports::BalanceRequest c{book.fyid, from, to, QStringLiteral(" AND a.Level1ID = ?"), {120}};
        const double customers = best([&] {
            db::Recordset rs;
            reports::openReportQuery(conn, rs, reports::sixColumnBalances(c),
                                     {QStringLiteral("ODiff"), QStringLiteral("Debits"), QStringLiteral("Credits"),
                                      QStringLiteral("CDiff")});
        });
        const double customersPlain = plainSql(
            conn,
            QStringLiteral("SELECT s.AccCode, SUM(IFNULL(s.Debit,0)-IFNULL(s.Credit,0)) AS C FROM SubTransactions s "
                           "JOIN Transactions t ON t.TranNo = s.TranNo JOIN AccLevel3 a ON a.AccCode = s.AccCode "
                           "WHERE a.Level1ID = 120 AND t.fyid = ? AND t.Cancel = 0 AND t.TranDate <= ? "
                           "GROUP BY s.AccCode HAVING C <> 0"),
            {book.fyid, toText});
        row("customer balance list", customers, customersPlain, 100);
    }
    // The day book of the whole year, Display until the first page is painted.
    {
        reports::DailyJournal form(parent);
        form.show();
        form.LedgerDt[0]->setDate(book.fyStart);
        form.LedgerDt[1]->setDate(book.fyEnd);
        const auto display = [&] {
            bench::pressButton(form.ViewBttn);
            QApplication::processEvents();
        };
        QElapsedTimer firstTime;
        firstTime.start();
        display();
        const double first = ms(firstTime);
        const double shown = best(display);
        const double plain = plainSql(conn,
                                     QStringLiteral("SELECT t.TranNo, t.TranDate, s.AccCode, s.Debit, s.Credit FROM "
                                                    "Transactions t JOIN SubTransactions s ON s.TranNo = t.TranNo "
                                                    "WHERE t.fyid = ? AND t.Cancel = 0 ORDER BY t.TranDate, t.TranNo, s.Serial"),
                                     {book.fyid});
        row("day book, whole year, first Display after the book written", first, plain, 300);
        row("day book, whole year, Display to first page painted", shown, plain, 300);
        info("day book, the next page as the grid moves onto it", nextPage(form.GJGrid, reports::ReportGrid::PageRows));
        const reports::PagedQuery pages = reports::dayBookPages(book.fyid, book.fyStart, book.fyEnd);
        double grown = 0;
        row("day book, whole year, Ctrl+End to the last line painted", lastLine(form.GJGrid, grown),
            lastPagePlain(conn, pages), 300);
        row("day book, Ctrl+End: resident memory added, MB", grown, 0, 50);
    }
    // The longest day book from the year's first day that a Display reads whole (at most
    // ReportGrid::WholeRows lines): its Display reads every line and lets go of its snapshot.
    {
        const auto lines = [&](const QDate& last) {
            const reports::PagedQuery q = reports::dayBookPages(book.fyid, book.fyStart, last);
            return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(q.sql), q.params).toInt();
        };
        const QDate last = lastDayReadWhole(book.fyStart, lines);
        const int count = lines(last);
        reports::DailyJournal form(parent);
        form.show();
        form.LedgerDt[0]->setDate(book.fyStart);
        form.LedgerDt[1]->setDate(last);
        const double shown = displayReadWhole(form.ViewBttn, [&] { return form.GJQry().count(); }, count, "day book");
        const double plain = plainSql(conn,
                                     QStringLiteral("SELECT t.TranNo, t.TranDate, s.AccCode, s.Debit, s.Credit FROM "
                                                    "Transactions t JOIN SubTransactions s ON s.TranNo = t.TranNo "
                                                    "WHERE t.fyid = ? AND t.Cancel = 0 AND t.TranDate <= ? "
                                                    "ORDER BY t.TranDate, t.TranNo, s.Serial"),
                                     {book.fyid, last.toString(Qt::ISODate)});
        const QByteArray what = QStringLiteral("day book of %1 lines, Display reading every line").arg(count).toUtf8();
        row(what.constData(), shown, plain, 300);
    }
    // The ledger of the account with 100,000 lines.
    {
        reports::AccLedgers form(parent);
        form.show();
        form.ACodeTxt->setText(QString::number(book.bigAccount));
        const double shown = best([&] {
            bench::pressButton(form.ViewBttn);
            QApplication::processEvents();
        });
        const double plain = plainSql(
            conn,
            QStringLiteral("SELECT t.TranNo, t.TranDate, s.Debit, s.Credit, SUM(IFNULL(s.Debit, 0) - IFNULL(s.Credit, 0)) "
                           "OVER (ORDER BY t.TranDate, t.TranNo, s.Serial) FROM SubTransactions s JOIN Transactions t "
                           "ON t.TranNo = s.TranNo WHERE s.AccCode = ? AND t.fyid = ? AND t.Cancel = 0 "
                           "AND (s.Debit <> 0 OR s.Credit <> 0) ORDER BY t.TranDate, t.TranNo, s.Serial"),
            {book.bigAccount, book.fyid});
        row("ledger of the 100,000-line account, Display to first page", shown, plain, 300);
        info("ledger, the next page as the grid moves onto it", nextPage(form.LedgerGrid, reports::ReportGrid::PageRows));
        const reports::PagedQuery pages =
            reports::ledgerPages({book.fyid, book.bigAccount, false, book.fyStart, book.fyEnd});
        double grown = 0;
        row("ledger of the 100,000-line account, Ctrl+End to the last line", lastLine(form.LedgerGrid, grown),
            lastPagePlain(conn, pages), 300);
        row("ledger, Ctrl+End: resident memory added, MB", grown, 0, 50);
    }
    // The longest period of the 100,000-line account from the year's first day that a Display
    // reads whole (at most ReportGrid::WholeRows lines), its running balance on every line.
    {
        const auto lines = [&](const QDate& last) {
            const reports::PagedQuery q = reports::ledgerPages({book.fyid, book.bigAccount, true, book.fyStart, last});
            return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(q.sql), q.params).toInt();
        };
        const QDate last = lastDayReadWhole(book.fyStart, lines);
        const int count = lines(last);
        reports::AccLedgers form(parent);
        form.show();
        form.ACodeTxt->setText(QString::number(book.bigAccount));
        form.DateOpt->setChecked(true);
        form.LedgerDt[0]->setDate(book.fyStart);
        form.LedgerDt[1]->setDate(last);
        const double shown =
            displayReadWhole(form.ViewBttn, [&] { return form.LedgerQry().count(); }, count, "ledger period");
        const double plain = plainSql(
            conn,
            QStringLiteral("SELECT t.TranNo, t.TranDate, s.Debit, s.Credit, SUM(IFNULL(s.Debit, 0) - IFNULL(s.Credit, 0)) "
                           "OVER (ORDER BY t.TranDate, t.TranNo, s.Serial) FROM SubTransactions s JOIN Transactions t "
                           "ON t.TranNo = s.TranNo WHERE s.AccCode = ? AND t.fyid = ? AND t.Cancel = 0 "
                           "AND s.LineDate >= ? AND s.LineDate <= ? AND (s.Debit <> 0 OR s.Credit <> 0) "
                           "ORDER BY t.TranDate, t.TranNo, s.Serial"),
            {book.bigAccount, book.fyid, book.fyStart.toString(Qt::ISODate), last.toString(Qt::ISODate)});
        row("ledger of a busy account's period, read whole", shown, plain, 300);
    }
    // Inventory balances of every item.
    {
        const double program = best([&] { runInventoryBalances(conn, book.fyid, from, to, invMove); });
        const double plain = plainSql(
            conn,
            QStringLiteral("SELECT f.ItemCode, SUM(CASE WHEN Transactions.TranDate < ?1 THEN IFNULL(f.StockIn, 0) - "
                           "IFNULL(f.StockOut, 0) END), SUM(IFNULL(f.StockIn, 0) - IFNULL(f.StockOut, 0)) AS C "
                           "FROM Transactions JOIN StockFlow f ON f.TranNo = Transactions.TranNo WHERE Transactions.fyid = ?3 "
                           "AND Transactions.Cancel = 0 AND Transactions.TranDate <= ?2") + invMove.sql(QStringLiteral("Transactions")) + QStringLiteral(" GROUP BY f.ItemCode HAVING C <> 0"),
            {fromText, toText, book.fyid});
        row("inventory balances, all items", program, plain, 200);
    }
    balanceWindowRows(parent);
    // The running quantities of the many bin cards, the first time and on an unchanged book.
    {
        QElapsedTimer t;
        t.start();
        reports::BinBalanceRefresh(conn, book.fyid, invMove);
        const double first = ms(t);
        const double again = best([&] { reports::BinBalanceRefresh(conn, book.fyid, invMove); });
        const double plain = plainSql(
            conn,
            QStringLiteral("SELECT f.FlowId, SUM(IFNULL(f.StockIn, 0) - IFNULL(f.StockOut, 0)) OVER (PARTITION BY f.ItemCode "
                           "ORDER BY Transactions.TranDate, f.FlowId) FROM Transactions JOIN StockFlow f "
                           "ON f.TranNo = Transactions.TranNo WHERE Transactions.fyid = ? AND Transactions.Cancel = 0") + invMove.sql(QStringLiteral("Transactions")),
            {book.fyid});
        row("\"Print Inventory Ledgers\" opening, book just written", first, 0, 1000);
        row("\"Print Inventory Ledgers\" opening, unchanged book", again, plain, 1000);
    }
    // The stored running balances of every account.
    {
        QElapsedTimer t;
        t.start();
        reports::LedgerBalanceRefresh(conn, book.fyid);
        const double first = ms(t);
        const double again = best([&] { reports::LedgerBalanceRefresh(conn, book.fyid); });
        const double plain = plainSql(
            conn,
            QStringLiteral("SELECT s.Serial, SUM(IFNULL(s.Debit,0)-IFNULL(s.Credit,0)) OVER (PARTITION BY s.AccCode "
                           "ORDER BY t.TranDate, t.TranNo, s.Serial) FROM SubTransactions s JOIN Transactions t "
                           "ON t.TranNo = s.TranNo WHERE t.fyid = ? AND t.Cancel = 0 AND (s.Debit <> 0 OR s.Credit <> 0)"),
            {book.fyid});
        row("LedgerBalanceRefresh, book just written", first, 0, 1000);
        row("\"Print Accounts Ledger\" LedgerBalanceRefresh, unchanged", again, plain, 1000);
    }
    // A document form's balance panel on the account of 100,000 lines (a cash voucher's).
    {
        const double program = best([&] { vouchers::accountYearBalance(conn, book.bigAccount, book.fyid); });
        const double plain = plainSql(
            conn,
            QStringLiteral("SELECT SUM(IFNULL(s.Debit, 0) - IFNULL(s.Credit, 0)) FROM Transactions t JOIN SubTransactions s "
                           "ON s.TranNo = t.TranNo WHERE s.AccCode = ? AND t.Cancel = 0 AND t.fyid = ?"),
            {book.bigAccount, book.fyid});
        info("balance panel, the 100,000-line account", program, plain);
    }
    // Saving a sale invoice of 50 lines.
    {
        int docNo = 900000;
        const auto invoice = [&] {
            vouchers::PostedDocument d;
            vouchers::DocumentHeader& h = d.header;
            h.docNo = ++docNo;
            h.tranDate = today;
            h.dueDate = today;
            h.tranType = vouchers::saleInvoiceKind().tranType;
            h.partyCode = vouchers::DefaultSalesAccount;
            h.partyCode2 = book.customer;
            h.locationFrom = h.locationTo = 1;
            h.fyid = book.fyid;
            h.user = 1;
            h.time = QDateTime(today, QTime(12, 0));
            text::Money total;
            for (int i = 0; i < 50; ++i) {
                vouchers::StockLine l;
                l.itemCode = QStringLiteral("B%1").arg(i * 17 + 2, 4, 10, QLatin1Char('0'));
                l.itemName = QStringLiteral("Bench item");
                l.quantity = l.crtn = 2.5;
                l.unit = QStringLiteral("Crtns");
                l.rate = text::Money::units(120);
                l.grossAmt = l.itemValue = text::Money::units(300);
                l.packPcs = 12;
                total += l.itemValue;
                d.lines.push_back(l);
            }
            h.trAmount = h.balance = total;
            d.ledger = {{book.customer, QStringLiteral("Customer"), QStringLiteral("Sale"), true, total},
                        {vouchers::DefaultSalesAccount, QStringLiteral("Sales"), QStringLiteral("Sale"), false, total}};
            return d;
        };
        const double program = best([&] { vouchers::postDocument(conn, vouchers::saleInvoiceKind(), invoice()); }, 5);
        row("saving a 50-line sale invoice", program, 0, 50);
        // The stores' first run after documents were saved: the invoices' accounts and items
        // are stale, every other one is not.
        QElapsedTimer t;
        t.start();
        reports::LedgerBalanceRefresh(conn, book.fyid);
        row("LedgerBalanceRefresh, first after the invoices", ms(t), 0, 1000);
        t.start();
        reports::BinBalanceRefresh(conn, book.fyid, invMove);
        row("\"Print Inventory Ledgers\" opening, after the invoices", ms(t), 0, 1000);
    }
    binStoreRow(conn, book.fyid, invMove);
    // Saving a receipt and a credit note whose rows are judged against every customer's
    // invoices, beside 20,000 carried ones.
    {
        const auto [receipt, note] = savingBesideCarriedInvoices(conn, book.fyid, book.customer, today);
        row("saving a 50-row receipt beside 20,000 carried invoices", receipt, 0, 50);
        row("saving a 50-line credit note beside 20,000 carried invoices", note, 0, 50);
        paymentRows(parent, conn, book.fyid, today);
    }
    returnWindowRows(parent, service, book.customer);
    binCardPrintRows(parent, service, conn, path, book.fyid, from, to, today, invMove);
    longPrints(parent, service, conn, book.fyid);
    grownBookRows(service, QFileInfo(path).absolutePath());
    // A changed stock-movement setting: the next store writes every counted line of the year
    // under the new setting, beside the lines; switching back finds the old setting's kept and
    // writes nothing. The first store after an upgrade (no setting kept, the login naming every
    // item stale) writes every line the same way.
    {
        const appdb::CountedKinds challans = appdb::CountedKinds::forSetting(23);
        const auto window = [&](const appdb::CountedKinds& filter) {
            return plainSql(conn,
                           QStringLiteral("SELECT f.FlowId, SUM(IFNULL(f.StockIn, 0) - IFNULL(f.StockOut, 0)) OVER "
                                          "(PARTITION BY f.ItemCode ORDER BY Transactions.TranDate, f.FlowId) FROM Transactions "
                                          "JOIN StockFlow f ON f.TranNo = Transactions.TranNo WHERE Transactions.fyid = ? "
                                          "AND Transactions.Cancel = 0")
                               + filter.sql(QStringLiteral("Transactions")),
                           {book.fyid});
        };
        QElapsedTimer t;
        t.start();
        int written = reports::BinBalanceRefresh(conn, book.fyid, challans);
        double took = ms(t);
        std::printf("(%d lines written)\n", written);
        row("\"Print Inventory Ledgers\", the stock setting changed", took, window(challans), 1000);
        t.start();
        written = reports::BinBalanceRefresh(conn, book.fyid, invMove);
        took = ms(t);
        std::printf("(%d lines written)\n", written);
        row("\"Print Inventory Ledgers\", the setting changed back", took, window(invMove), 1000);
        conn.executeScript(QStringLiteral("DELETE FROM ItemRunningFilter; DELETE FROM ItemFilterStale; "
                                          "DELETE FROM ItemRunning; DELETE FROM StockRunning; DELETE FROM ItemRunningMonth;"));
        shell::keepRunningQuantities(conn, book.fyid, invMove);
        t.start();
        written = reports::BinBalanceRefresh(conn, book.fyid, invMove);
        took = ms(t);
        std::printf("(%d lines written)\n", written);
        row("\"Print Inventory Ledgers\", first store after an upgrade", took, window(invMove), 1000);
    }
    // Clearing the year before (its documents and lines), beside the same deletes with no
    // trigger at all, undone.
    {
        const QDateTime now(today, QTime(12, 0));
        const qint64 documents = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE fyid = ?"),
                                             {book.previousFyid})
                                     .toLongLong();
        const qint64 lines =
            conn.scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM SubTransactions s JOIN Transactions t USING (TranNo) "
                                       "WHERE t.fyid = ?1) + (SELECT COUNT(*) FROM StockFlow f JOIN Transactions t "
                                       "USING (TranNo) WHERE t.fyid = ?1)"),
                        {book.previousFyid})
                .toLongLong();
        double plain = 0;
        {
            db::Transaction tx(conn);
            appdb::dropKeptTriggers(conn);
            QElapsedTimer t;
            t.start();
            conn.execute(QStringLiteral("DELETE FROM Transactions WHERE TranType <> 51 AND fyid = ?"), {book.previousFyid});
            conn.execute(QStringLiteral("DELETE FROM AgingDr WHERE FYID = ?"), {book.previousFyid});
            conn.execute(QStringLiteral("DELETE FROM AgingCr WHERE FYID = ?"), {book.previousFyid});
            plain = ms(t);
            tx.rollback();
        }
        std::printf("(%lld documents, %lld lines)\n", documents, lines);
        QElapsedTimer t;
        t.start();
        years::clearYear(conn, book.previousFyid, QDate(2025, 7, 1), 1, now);
        row("clearing a year", ms(t), plain, 5000);
        if (appdb::compareKeptTotals(conn).any()) {
            std::printf("the kept totals disagree with the lines after clearing the year\n");
            ++failures;
        }
        // The stored running balances and quantities too, after the changed settings above.
        if (fixtures::compareRunningBalances(conn).any()) {
            std::printf("the stored running balances disagree with the lines after the changed setting and the cleared year\n");
            ++failures;
        }
    }
    std::printf("\n%s\n", failures == 0 ? "Every goal held." : "Some goals were missed.");
    // A missed goal fails the run, so that scripts/bench.sh (or CI) can stop on it.
    return failures == 0 ? 0 : 1;
}

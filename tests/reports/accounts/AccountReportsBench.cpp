// Times the account reports on the large book (tests/fixtures/LargeBook): the ledger of the
// account with 100,000 lines, both trial balances, a customer balance list and
// LedgerBalanceRefresh, each through the program's code and beside plain SQL of the same
// result stepped by SQLite alone on the same file. Run by scripts/bench.sh; not a test.

#include "fixtures/BenchProgram.h"
#include "fixtures/BenchTimes.h"
#include "reports/accounts/LargeBookBenchIdle.h"
#include "fixtures/LargeBook.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/text/Clock.h"
#include "platform/ui/ScriptedService.h"
#include "reports/accounts/AccLedgers.h"
#include "reports/accounts/BalanceRules.h"
#include "reports/accounts/LedgerRules.h"
#include "shell/Parent.h"

#include <QApplication>
#include <QCheckBox>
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

// Builds one large book, then times each report on it twice, once through the program's own
// functions and once as plain SQL, and prints a Markdown table of both with their ratio. Stepping
// plain SQL to its last row is what makes the comparison fair, since SQLite works out many results
// only as rows are asked for. The reports share the book, one connection and one period, each in a
// block of its own so that its recordsets and windows are gone before the next. The refresh of the
// stored balances comes last, after the reports that only read.
int stepAll(db::Connection& conn, const QString& sql, const db::Params& params = {})
{
    int n = 0;
    conn.forEachRow(sql, params, [&](const std::vector<QVariant>&) { ++n; return true; });
    return n;
}

void row(const char* name, int rows, double program, double plain)
{
    // The ratio is program over plain: 50 ms against 40 ms prints 1.25, so a figure above 1 is the
    // program's extra cost.
    std::printf("| %-44s | %9d | %10.1f | %10.1f | %5.2f |\n", name, rows, program, plain, program / plain);
}

} // namespace

int main(int argc, char** argv)
{
    fixtures::BenchProgram program(argc, argv);
    // The fixed day is the last day of the period used below, so code that asks this clock for the
    // date gets the same answer on every run.
    text::Clock::setFixed(QDateTime(QDate(2027, 3, 31), QTime(12, 0)));
    // A path given on the command line keeps the book there, to run plain SQL on it with the
    // sqlite3 shell afterwards.
    QTemporaryDir dir;
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.filePath(QStringLiteral("book.db"));
    // Whatever file stands at the path is deleted first, so a path given on the command line must
    // not name a book to keep. Without this the new book would be built over an earlier run's.
    QFile::remove(path);
    QElapsedTimer built;
    built.start();
    const fixtures::LargeBook book = fixtures::buildLargeBook(path);
    std::printf("book: %lld ledger lines, built in %.0f ms\n", book.lines, ms(built));

    // Declared after the temporary folder, so it is destroyed before it: the book is closed by the
    // time the folder is removed.
    db::Connection conn(path);
    const QDate from(2026, 10, 1);
    const QDate to(2027, 3, 31);
    // Dates written year first sort as text in the order of the days, which lets the plain SQL
    // compare them with < and >=.
    const QString fromText = from.toString(Qt::ISODate);
    const QString toText = to.toString(Qt::ISODate);
    std::printf("\n| report | rows | program ms | plain SQL ms | ratio |\n|---|---:|---:|---:|---:|\n");

    // The big account's ledger for the year, running balance written into every line.
    {
        int rows = 0;
        const double program = best([&] {
            db::Recordset rs;
            // The false and the two empty dates ask for the whole year, as the plain SQL does by
            // filtering on the year alone. The count is assigned, not added, so it stays right
            // however often the closure is run.
            reports::runLedger(conn, rs, {book.fyid, book.bigAccount, false, {}, {}});
            rows = rs.count();
        });
        // The window sum gives the running balance in order of date and then Serial, so lines of
        // one day keep a fixed order: 320 Dr then 200 Cr gives 320, then 120. Lines with neither a
        // debit nor a credit are left out.
        const double plain = best([&] {
            stepAll(conn,
                    QStringLiteral("SELECT t.TranNo, t.TranDate, t.TranType, t.D1, k.Name || ' No. ' || t.DocNo, "
                                   "k.short || ' ' || t.DocNo, s.AccCode, s.\"Desc\", s.Debit, s.Credit, "
                                   "SUM(IFNULL(s.Debit, 0) - IFNULL(s.Credit, 0)) OVER (ORDER BY t.TranDate, s.Serial), "
                                   "s.Serial FROM SubTransactions s JOIN Transactions t ON t.TranNo = s.TranNo "
                                   "JOIN TranType k ON k.TranType = t.TranType WHERE s.AccCode = ? AND t.fyid = ? "
                                   "AND t.Cancel = 0 AND (s.Debit <> 0 OR s.Credit <> 0) ORDER BY t.TranDate, s.Serial"),
                    {book.bigAccount, book.fyid});
        });
        row("ledger, 100,000-line account", rows, program, plain);
    }
    // The same ledger on screen: "Display" until the first page is painted.
    {
        // Opens the book a second time, beside the connection above, and closes it when the block
        // ends. User and year are set by hand in place of a login, before the window loads.
        shell::Parent parent(path);
        parent.KLVXUser = 1;
        parent.FYID = book.fyid;
        parent.FYStart = book.fyStart;
        parent.FYEnd = book.fyEnd;
        parent.MDIForm_Load();
        parent.AccTimer.fireNow();
        reports::AccLedgers form(parent);
        form.show();
        form.ACodeTxt->setText(QString::number(book.bigAccount));
        // Pressing the button alone would stop the clock before the page is drawn; handling the
        // waiting events brings the painting into the time.
        const double shown = best([&] {
            bench::pressButton(form.ViewBttn);
            QApplication::processEvents();
        });
        // Printed directly, not through row, because there is no plain time to divide by.
        std::printf("| %-44s | %9d | %10.1f | %10s | %5s |\n", "ledger window, Display to painted",
                    form.LedgerGrid->model()->rowCount(), shown, "", "");
    }
    // Six-column trial balance of every account.
    {
        // The filter begins with AND because it continues a condition already begun; the last
        // entry holds the values for its placeholders, none here.
        reports::BalanceRequest r{book.fyid, from, to, QStringLiteral(" AND a.Level1ID > 0"), {}};
        int rows = 0;
        const double program = best([&] {
            db::Recordset rs;
            reports::openReportQuery(conn, rs, reports::sixColumnBalances(r),
                                     {QStringLiteral("ODiff"), QStringLiteral("Debits"), QStringLiteral("Credits"),
                                      QStringLiteral("CDiff")});
            rows = rs.count();
        });
        // One pass splits each account at the first day: 1,000 Dr before it, then 200 Dr and 50
        // Cr, gives opening 1,000, debits 200, credits 50 and closing 1,150. Accounts that close
        // at nought are dropped. The parameters are numbered because the first day is used three
        // times but bound once.
        const double plain = best([&] {
            stepAll(conn,
                    QStringLiteral("SELECT s.AccCode, SUM(CASE WHEN t.TranDate < ?1 THEN IFNULL(s.Debit,0)-IFNULL(s.Credit,0) END), "
                                   "SUM(CASE WHEN t.TranDate >= ?1 THEN IFNULL(s.Debit,0) END), "
                                   "SUM(CASE WHEN t.TranDate >= ?1 THEN IFNULL(s.Credit,0) END), "
                                   "SUM(IFNULL(s.Debit,0)-IFNULL(s.Credit,0)) AS C FROM SubTransactions s "
                                   "JOIN Transactions t ON t.TranNo = s.TranNo WHERE t.fyid = ?3 AND t.Cancel = 0 "
                                   "AND t.TranDate <= ?2 GROUP BY s.AccCode HAVING C <> 0"),
                    {fromText, toText, book.fyid});
        });
        row("trial balance, six columns", rows, program, plain);
    }
    // Two-column trial balance.
    {
        reports::BalanceRequest r{book.fyid, from, to, QStringLiteral(" AND a.Level1ID > 0"), {}};
        int rows = 0;
        const double program = best([&] {
            db::Recordset rs;
            reports::openReportQuery(conn, rs, reports::twoColumnBalances(r),
                                     {QStringLiteral("Debits"), QStringLiteral("Credits")});
            rows = rs.count();
        });
        // IFNULL keeps an account with debits only: its credits sum to 0, so 320 <> 0 holds,
        // whereas a comparison with NULL would drop it. Settled accounts, 320 against 320, fall
        // out.
        const double plain = best([&] {
            stepAll(conn,
                    QStringLiteral("SELECT s.AccCode, SUM(IFNULL(s.Debit,0)) AS D, SUM(IFNULL(s.Credit,0)) AS C "
                                   "FROM SubTransactions s JOIN Transactions t ON t.TranNo = s.TranNo "
                                   "WHERE t.fyid = ? AND t.Cancel = 0 AND t.TranDate <= ? GROUP BY s.AccCode HAVING D <> C"),
                    {book.fyid, toText});
        });
        row("trial balance, two columns", rows, program, plain);
    }
    // Customer balance list (main type 120).
    {
        reports::BalanceRequest r{book.fyid, from, to, QStringLiteral(" AND a.Level1ID = ?"), {120}};
        int rows = 0;
        const double program = best([&] {
            db::Recordset rs;
            reports::openReportQuery(conn, rs, reports::sixColumnBalances(r),
                                     {QStringLiteral("ODiff"), QStringLiteral("Debits"), QStringLiteral("Credits"),
                                      QStringLiteral("CDiff")});
            rows = rs.count();
        });
        // Works out only the closing balance, while the program's query gives all six columns, so
        // the ratio includes that extra work.
        const double plain = best([&] {
            stepAll(conn,
                    QStringLiteral("SELECT s.AccCode, SUM(IFNULL(s.Debit,0)-IFNULL(s.Credit,0)) AS C FROM SubTransactions s "
                                   "JOIN Transactions t ON t.TranNo = s.TranNo JOIN AccLevel3 a ON a.AccCode = s.AccCode "
                                   "WHERE a.Level1ID = 120 AND t.fyid = ? AND t.Cancel = 0 AND t.TranDate <= ? "
                                   "GROUP BY s.AccCode HAVING C <> 0"),
                    {book.fyid, toText});
        });
        row("customer balance list", rows, program, plain);
    }
    // Stored running balances of the year.
    {
        int rows = 0;
        const double program = best([&] { rows = reports::LedgerBalanceRefresh(conn, book.fyid); });
        // The sum starts again for each account. This side only reads, so the ratio also carries
        // the program's cost of storing the balances.
        const double plain = best([&] {
            stepAll(conn,
                    QStringLiteral("SELECT s.Serial, SUM(IFNULL(s.Debit,0)-IFNULL(s.Credit,0)) OVER "
                                   "(PARTITION BY s.AccCode ORDER BY t.TranDate, s.Serial) FROM SubTransactions s "
                                   "JOIN Transactions t ON t.TranNo = s.TranNo WHERE t.fyid = ? AND t.Cancel = 0 "
                                   "AND (s.Debit <> 0 OR s.Credit <> 0)"),
                    {book.fyid});
        });
        row("LedgerBalanceRefresh (plain: select only)", rows, program, plain);
    }
    return 0;
}

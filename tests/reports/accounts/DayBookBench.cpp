// Times the day book on a large book: builds a year of 250,000 documents with four ledger
// lines each (1,000,000 lines) in a fresh database, then opens day book periods as "Display"
// does, through the rule and through the window. Run by scripts/bench.sh; not a test.

#include "fixtures/BenchProgram.h"
#include "fixtures/BenchTimes.h"
#include "reports/accounts/LargeBookBenchIdle.h"
#include "db/Database.h"
#include "platform/db/Connection.h"
#include "platform/text/Clock.h"
#include "platform/text/Format.h"
#include "platform/ui/ScriptedService.h"
#include "reports/accounts/DailyJournal.h"
#include "reports/accounts/DayBookRules.h"
#include "shell/Parent.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using fixtures::ms;

// Divides by four, so the serials run from 1 to 62,500 and each of the four kinds has every one of
// them.
constexpr int Documents = 250000;

// Number i becomes document base + i with serial (i + 3) / 4 in whole numbers: i = 1 to 4 share
// serial 1 but get four different kinds, so no kind repeats a serial. The day offset is (i - 1) *
// 365 / 250000, from 0 for the first document to 364 for the last, 30 June 2027.
void buildBook(db::Connection& conn)
{
    db::Transaction t(conn);
    // MAX over an empty table is NULL, hence the 0. Both inserts count from this number, which
    // ties the lines to their documents.
    const qint64 base = conn.scalar(QStringLiteral("SELECT IFNULL(MAX(TranNo), 0) FROM Transactions")).toLongLong();
    // Dates run through the year 2026-27 in order; kinds and serials interleave.
    conn.execute(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "INSERT INTO Transactions (TranNo, DocNo, TranDate, TranType, fyid, Cancel, \"Desc\") "
        "SELECT %2 + i, (i + 3) / 4, date('2026-07-01', '+' || ((i - 1) * 365 / %1) || ' days'), "
        "CASE i % 4 WHEN 0 THEN 41 WHEN 1 THEN 29 WHEN 2 THEN 32 ELSE 39 END, 1, "
        "CASE WHEN i % 50 = 0 THEN 1 ELSE 0 END, 'Bench' FROM n")
                     .arg(Documents)
                     .arg(base));
    conn.execute(QStringLiteral(
        "WITH RECURSIVE n(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM n WHERE j < %1 * 4 - 1) "
        "INSERT INTO SubTransactions (TranNo, AccCode, AccName, \"Desc\", Debit, Credit) "
        "SELECT %2 + j / 4 + 1, CASE j % 4 WHEN 0 THEN 50001004 WHEN 1 THEN 60001001 ELSE 10001001 END, "
        "'Account', 'Line ' || j, CASE WHEN j % 4 < 2 THEN (j % 997 + 1) * 10000 END, "
        "CASE WHEN j % 4 >= 2 THEN (j % 997 + 1) * 10000 END FROM n")
                     .arg(Documents)
                     .arg(base));
    t.commit();
}

} // namespace

int main(int argc, char** argv)
{
    fixtures::BenchProgram program(argc, argv);
    // Declared before the connections and windows, so it is destroyed after them and the folder
    // goes last.
    QTemporaryDir dir;
    const QString path = appdb::databasePath(dir.path());
    // Noon on a day inside the year built, set before anything opens the database.
    text::Clock::setFixed(QDateTime(QDate(2026, 12, 12), QTime(12, 0)));
    {
        db::Connection conn;
        appdb::openOrCreate(conn, path);
        QElapsedTimer t;
        t.start();
        buildBook(conn);
        std::printf("book: %d documents, %lld ledger lines, built in %.0f ms\n", Documents,
                    conn.scalar(QStringLiteral("SELECT COUNT(*) FROM SubTransactions")).toLongLong(), ms(t));
    }

    struct Period {
        const char* name;
        QDate from;
        QDate to;
    };
    // Each period contains the one before. By the date formula the single day holds 685 documents,
    // which is 2,740 ledger lines.
    const Period periods[] = {
        {"one day", QDate(2026, 12, 12), QDate(2026, 12, 12)},
        {"one month", QDate(2026, 12, 1), QDate(2026, 12, 31)},
        {"whole year", QDate(2026, 7, 1), QDate(2027, 6, 30)},
    };

    db::Connection conn(path);
    {
        const reports::ReportQuery q = reports::dayBookQuery(1, QDate(2026, 7, 1), QDate(2027, 6, 30));
        conn.forEachRow(QStringLiteral("EXPLAIN QUERY PLAN ") + q.sql, q.params, [](const std::vector<QVariant>& r) {
            std::printf("plan: %s\n", qPrintable(r.back().toString()));
            return true;
        });
        // Walks the rows and throws them away, which gives a floor to compare the rule's and the
        // window's times with.
        QElapsedTimer t;
        t.start();
        int n = 0;
        conn.forEachRow(q.sql, q.params, [&](const std::vector<QVariant>&) { ++n; return true; });
        std::printf("SQLite alone, whole year: %8d lines stepped in %8.1f ms\n", n, ms(t));
    }
    for (const Period& p : periods) {
        const reports::ReportQuery q = reports::dayBookQuery(1, p.from, p.to);
        db::Recordset rs;
        QElapsedTimer t;
        t.start();
        // Totals come back in the order the columns are named, so totals[0] below is the debits.
        const auto totals = reports::openReportQuery(conn, rs, q, {QStringLiteral("Debit"), QStringLiteral("Credit")});
        std::printf("query + totals, %-10s: %8d lines in %8.1f ms (debits %s)\n", p.name, rs.count(), ms(t),
                    qPrintable(text::formatNumber(totals[0], u"#,##0.00")));
    }

    // No login runs here: user and year are set by hand before MDIForm_Load. FYID and the two
    // dates must match the fyid and the days buildBook wrote.
    shell::Parent parent(path);
    parent.KLVXUser = 1;
    parent.FYID = 1;
    parent.FYStart = QDate(2026, 7, 1);
    parent.FYEnd = QDate(2027, 6, 30);
    parent.MDIForm_Load();
    reports::DailyJournal form(parent);
    form.show();
    for (const Period& p : periods) {
        form.LedgerDt[0]->setDate(p.from);
        form.LedgerDt[1]->setDate(p.to);
        QElapsedTimer t;
        // Started after the dates are set, so only the button press and the painting are timed.
        t.start();
        bench::pressButton(form.ViewBttn);
        QApplication::processEvents(); // the first page painted
        std::printf("window \"Display\", %-10s: %8d lines in %8.1f ms\n", p.name, form.GJGrid->model()->rowCount(),
                    ms(t));
    }
    return 0;
}

// The large book grown as a user's grows: written a step at a time, each step opened and
// closed by the program's own start and exit, so that the planner's statistics are whatever
// the program left on such a book, not those of a book written whole and analysed once.

#include "LargeBookBenchGrown.h"
#include "fixtures/BenchTimes.h"

#include "LargeBookBenchIdle.h"
#include "db/Database.h"
#include "db/DocumentKinds.h"
#include "fixtures/LargeBook.h"
#include "platform/db/Connection.h"
#include "platform/report/PreviewDialog.h"
#include "platform/ui/ScriptedService.h"
#include "reports/accounts/DailyJournal.h"
#include "reports/inventory/PrintBins.h"
#include "shell/LoginForm.h"
#include "shell/Parent.h"
#include "shell/ShellRules.h"
#include "shell/StockBalance.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>

namespace {

using fixtures::ms;

// The program's start (the book opened and brought up before the login) and a session's exit
// (the main window's connection closed).
void startAndExit(const QString& path, int fyid)
{
    if (!shell::openAtStart(path))
        throw std::runtime_error("The program's start refused the grown book.");
    shell::Parent parent(path);
    {
        db::Connection conn(path);
        static_cast<shell::LoginState&>(parent) = shell::readLoginState(conn, 1, fyid);
    }
    parent.MDIForm_Load();
    QApplication::processEvents();
}

} // namespace

void addBenchStock(db::Connection& conn, qint64 afterTranNo)
{
    db::Transaction t(conn);
    conn.execute(QStringLiteral("INSERT OR IGNORE INTO StockLevel1 (CatID, CatName) VALUES ('GEN', 'General')"));
    conn.execute(QStringLiteral("INSERT OR IGNORE INTO StockLevel2 (SubCatID, SubCatName, CatID) VALUES ('GEN01', 'General', 'GEN')"));
    conn.execute(QStringLiteral("INSERT OR IGNORE INTO StockLocation (LocationID, LocationName) VALUES (2, 'Back Store')"));
    conn.execute(QStringLiteral(
        "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 1000) "
        "INSERT OR IGNORE INTO StockLevel3 (ItemCode, ItemName, ValuationCost2, ReorderLevel, ValuationType, CatID, "
        "SubCatID) "
        "SELECT printf('B%04d', i), 'Bench item ' || i, 1.25 + i % 7, (i % 5) * 200000, 1, 'GEN', 'GEN01' FROM s"));
    conn.execute(QStringLiteral(
                     "INSERT INTO StockFlow (TranNo, Serial, ItemCode, StockIn, StockOut, Unit, Rate, GrossAmt, ItemValue, "
                     "LocationID, LineDate) "
                     "SELECT t.TranNo, k.j, CASE WHEN (t.TranNo * 4 + k.j) % 40 = 0 THEN 'B0001' "
                     "ELSE printf('B%04d', 1 + (t.TranNo * 4 + k.j) % 1000) END, "
                     "CASE WHEN k.j < 2 THEN 3 END, CASE WHEN k.j >= 2 THEN 1 END, 'Crtns', 10000, 30000, 30000, 1 + k.j % 2, "
                     "t.TranDate "
                     "FROM Transactions t CROSS JOIN (SELECT 0 AS j UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3) k "
                     "WHERE t.TranNo > ?"),
                 {afterTranNo});
    t.commit();
}

GrownBookTimes measureGrownBook(ui::ScriptedService& service, const QString& path, const QString& barePath)
{
    GrownBookTimes r;
    QFile::remove(path);
    QElapsedTimer built;
    built.start();
    fixtures::LargeBook book;
    // The documents a user's book holds after each step, a fifth of them in the year before.
    const int steps[] = {1000, 10000, 50000, 250000};
    int held = 0;
    try {
        // A new book, as the program's first start makes it.
        startAndExit(path, book.fyid);
        for (const int documents : steps) {
            {
                db::Connection writing(path);
                fixtures::LargeBookSpec spec;
                spec.currentDocuments = (documents - held) * 4 / 5;
                spec.previousDocuments = (documents - held) - spec.currentDocuments;
                const qint64 before =
                    writing.scalar(QStringLiteral("SELECT IFNULL(MAX(TranNo), 0) FROM Transactions")).toLongLong();
                book = fixtures::fillLargeBook(writing, spec);
                // The year's first login sets the stock-movement filter its running quantities
                // follow, before its stock lines are written.
                if (held == 0)
                    shell::keepRunningQuantities(writing, book.fyid, appdb::CountedKinds::forSetting(22));
                addBenchStock(writing, before);
            }
            held = documents;
            startAndExit(path, book.fyid);
        }
        r.built = ms(built);
        db::Connection conn(path);
        r.documents = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions")).toLongLong();
        r.ledgerLines = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM SubTransactions")).toLongLong();
        r.stockLines = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM StockFlow")).toLongLong();

        // The same book come without statistics (an upgrade, a restore).
        QFile::remove(barePath);
        conn.execute(QStringLiteral("VACUUM INTO ?"), {barePath});
        {
            db::Connection bare(barePath);
            bare.executeScript(QStringLiteral("DROP TABLE IF EXISTS sqlite_stat1; DROP TABLE IF EXISTS sqlite_stat4"));
        }
        conn.close();
    } catch (const std::exception& e) {
        r.failure = QStringLiteral("The grown book could not be written: ") + QString::fromUtf8(e.what());
        return r;
    }

    {
        // The program as it starts: the book opened and brought up, then the login window.
        QElapsedTimer t;
        t.start();
        if (!shell::openAtStart(barePath)) {
            r.failure = QStringLiteral("The book without statistics was refused at the start.");
            return r;
        }
        shell::LoginForm login(barePath, [] { return std::unique_ptr<shell::Parent>(); });
        login.Form_Load();
        login.show();
        QApplication::processEvents();
        r.loginBare = ms(t);
    }

    shell::Parent parent(path);
    {
        db::Connection conn(path);
        static_cast<shell::LoginState&>(parent) = shell::readLoginState(conn, 1, book.fyid);
    }
    parent.MDIForm_Load();
    {
        // Print Inventory Ledgers: every item, the whole year, Print to the first page painted.
        reports::PrintBins bins(parent);
        bins.Timer1.fireNow();
        bins.PeriodOpt->setChecked(false);
        QElapsedTimer t;
        bool shown = false;
        service.setModalHandler([&](QDialog& dialog) {
            auto* preview = bench::shownPreview(dialog); // the first page painted
            if (!preview)
                return int(QDialog::Rejected);
            r.binsFirst = ms(t);
            shown = true;
            return int(QDialog::Accepted);
        });
        t.start();
        bins.PrintBttn->click();
        service.setModalHandler({});
        if (!shown)
            r.failure = QStringLiteral("The bin cards of the grown book showed no preview.");
    }
    {
        // The day book of the whole year, its first Display until the first page is painted.
        reports::DailyJournal form(parent);
        form.show();
        form.LedgerDt[0]->setDate(book.fyStart);
        form.LedgerDt[1]->setDate(book.fyEnd);
        QElapsedTimer t;
        t.start();
        bench::pressButton(form.ViewBttn);
        QApplication::processEvents();
        r.dayBookFirst = ms(t);
    }
    return r;
}

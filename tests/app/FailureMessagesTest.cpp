// A database or file failure is said in the same words wherever it happens: what could not be
// done, then the situation with its way out, then the system's reason. Each failure here is a
// real one, on a real book: a damaged page, a lock held by another connection, a connection
// that may not write, a database that may grow no more, a folder that cannot be made, a
// file-size limit on the process.
#include "DamagedPage.h"
#include "backup/BackupRules.h"
#include "fixtures/ChildRun.h"
#include "db/Database.h"
#include "fixtures/TestDatabase.h"
#include "platform/db/Connection.h"
#include "platform/db/FolderCheck.h"
#include "platform/files/PictureFiles.h"
#include "platform/report/PreviewDialog.h"
#include "platform/ui/ScriptedService.h"
#include "reports/accounts/PrintLedgers.h"
#include "reports/common/ReportExport.h"
#include "reports/inventory/PrintBins.h"
#include "shell/LoginForm.h"
#include "shell/LoginState.h"
#include "shell/Navigation.h"
#include "shell/Parent.h"
#include "shell/ShellRules.h"
#include "shell/ShellWindows.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include <sys/resource.h>

namespace {

using text::Money;

const QString Damaged = QStringLiteral(
    "The database is damaged. The Back-Up Utility's \"Compact & Repair Data\" or Restore can mend it.");
const QString Locked = QStringLiteral("Another program is writing to the database; try again.");
const QString ReadOnly = QStringLiteral(
    "The database cannot be written to: the file or its folder is read-only. Allow writing to them, then try again.");
const QString Full = QStringLiteral("The disk is full: free some space on it, then try again.");

QString folderNotWritable(const QString& folder)
{
    return QStringLiteral("The folder %1 cannot be made or written to. Allow writing to it (or to the folder that "
                          "holds it), then try again.")
        .arg(folder);
}

enum class Situation { Damaged, Locked, ReadOnly, Full };

// A book whose stored running balances (of accounts and of items) must all be written again,
// many lines of them, so that a store writes and grows the file.
class FailingBook {
public:
    FailingBook()
    {
        const qint64 customer = db.addAccount(12001, QStringLiteral("Ahmed Stores"));
        const QString tea = db.addItem(QStringLiteral("TEA"), QStringLiteral("Tea"), 1, Money::units(10), Money::units(12));
        for (int n = 1; n <= 400; ++n) {
            const qint64 doc = db.addDocument(32, n, QDate(2026, 8, 1).addDays(n % 120));
            db.addDebit(doc, customer, Money::units(n));
            db.addCredit(doc, 40001001, Money::units(n));
            db.addStockIn(doc, tea, 1, Money::units(10));
        }
        db.conn().execute(QStringLiteral("UPDATE SubTransactions SET Balance = NULL, Status = ''"));
        db.conn().execute(QStringLiteral("UPDATE StockFlow SET Balance = NULL"));
        db.conn().execute(QStringLiteral("DELETE FROM ItemRunningFilter"));
        // No free pages to grow into: a store that needs room must take new ones.
        db.conn().executeScript(QStringLiteral("VACUUM"));
        db.conn().waitForWalCopy();
        db.conn().executeScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }

    // The program's main window, logged in as the administrator into the year.
    shell::Parent& login()
    {
        parent = std::make_unique<shell::Parent>(db.path());
        shell::registerShellWindows(*parent);
        static_cast<shell::LoginState&>(*parent) = shell::readLoginState(db.conn(), 1, 1);
        parent->MDIForm_Load();
        return *parent;
    }

    // Makes the main window's connection meet `s` at its next write (or read, when damaged).
    void meet(Situation s, const QString& damagedTable)
    {
        db::Connection& conn = parent->KLVXconn;
        switch (s) {
        case Situation::Damaged:
            apptest::damageTablePage(conn, db.path(), damagedTable);
            // The window's connection reads the page from the file again.
            conn.executeScript(QStringLiteral("PRAGMA shrink_memory"));
            break;
        case Situation::Locked:
            holder.emplace(db.path());
            holder->executeScript(QStringLiteral("BEGIN IMMEDIATE"));
            conn.executeScript(QStringLiteral("PRAGMA busy_timeout = 50"));
            break;
        case Situation::ReadOnly:
            conn.executeScript(QStringLiteral("PRAGMA query_only = 1"));
            break;
        case Situation::Full:
            conn.executeScript(QStringLiteral("PRAGMA max_page_count = %1")
                                   .arg(conn.scalar(QStringLiteral("PRAGMA page_count")).toLongLong()));
            break;
        }
    }

    ~FailingBook()
    {
        parent.reset();
        holder.reset();
        // The book was broken on purpose and its balances never stored: nothing to compare.
        db.conn().close();
    }

    fixtures::TestDatabase db;
    std::unique_ptr<shell::Parent> parent;
    std::optional<db::Connection> holder;
};

// A print dialog's store of running balances meets its failure as the dialog opens; a Print
// then is refused with the very message the store showed. Gives that message.
template<class PrintDialog>
ui::ShownMessage storeFailureAndRefusal(PrintDialog& dialog)
{
    ui::ScriptedService& svc = static_cast<ui::ScriptedService&>(ui::service());
    dialog.Timer1.fireNow();
    EXPECT_EQ(svc.messages().size(), 1);
    const ui::ShownMessage shown = svc.lastMessage();
    svc.clearRecords();
    dialog.PrintBttn->click();
    EXPECT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().text, shown.text);
    EXPECT_EQ(svc.lastMessage().title, shown.title);
    return shown;
}

TEST(FailureMessages, EverySituationIsSaidWithItsWayOutWhereverItHappens)
{
    ui::ScriptedService svc;
    ui::ScopedService use(svc);

    // Each place does its work on the logged-in book and gives the message it showed.
    using Place = std::function<ui::ShownMessage(FailingBook&, Situation)>;
    const Place ledgers = [](FailingBook& book, Situation s) {
        shell::Parent& parent = book.login();
        book.meet(s, QStringLiteral("AccStale"));
        ui::ScriptedService& svc = static_cast<ui::ScriptedService&>(ui::service());
        svc.clearRecords();
        reports::PrintLedgers dialog(parent);
        return storeFailureAndRefusal(dialog);
    };
    const Place bins = [](FailingBook& book, Situation s) {
        shell::Parent& parent = book.login();
        book.meet(s, QStringLiteral("ItemStale"));
        ui::ScriptedService& svc = static_cast<ui::ScriptedService&>(ui::service());
        svc.clearRecords();
        reports::PrintBins dialog(parent);
        return storeFailureAndRefusal(dialog);
    };
    const Place dashboard = [](FailingBook& book, Situation s) {
        // Damaged before the login: the dashboard's first figures meet it.
        EXPECT_EQ(s, Situation::Damaged);
        apptest::damageTablePage(book.db.conn(), book.db.path(), QStringLiteral("ItemTotals"));
        ui::ScriptedService& svc = static_cast<ui::ScriptedService&>(ui::service());
        svc.clearRecords();
        shell::Parent& parent = book.login();
        parent.show();
        auto* nav = qobject_cast<shell::Navigation*>(parent.windows().find(QStringLiteral("Navigation")));
        EXPECT_NE(nav, nullptr);
        if (nav)
            nav->TodayTimer.fireNow(); // the figures of the day, read as the login's timer does
        return svc.lastMessage();
    };

    const QString ledgerSentence = QStringLiteral("The account balances could not be brought up to date, so the ledgers "
                                                  "cannot be printed. Close this window and open it again to retry.");
    const QString binSentence = QStringLiteral("The bin card balances could not be brought up to date, so the bin cards "
                                               "cannot be printed. Close this window and open it again to retry.");
    const struct {
        const char* place;
        Place work;
        Situation situation;
        QString title;
        QString text;
    } cases[] = {
        {"Print Accounts Ledgers", ledgers, Situation::Damaged, QStringLiteral("Print Accounts Ledgers"),
         ledgerSentence + u' ' + Damaged + QStringLiteral("\n\nReason: database disk image is malformed")},
        {"Print Accounts Ledgers", ledgers, Situation::Locked, QStringLiteral("Print Accounts Ledgers"),
         ledgerSentence + u' ' + Locked},
        {"Print Accounts Ledgers", ledgers, Situation::ReadOnly, QStringLiteral("Print Accounts Ledgers"),
         ledgerSentence + u' ' + ReadOnly},
        {"Print Accounts Ledgers", ledgers, Situation::Full, QStringLiteral("Print Accounts Ledgers"),
         ledgerSentence + u' ' + Full},
        {"Print Bins", bins, Situation::Damaged, QStringLiteral("Print Inventory Ledgers"),
         binSentence + u' ' + Damaged + QStringLiteral("\n\nReason: database disk image is malformed")},
        {"Print Bins", bins, Situation::Locked, QStringLiteral("Print Inventory Ledgers"),
         binSentence + u' ' + Locked},
        {"Print Bins", bins, Situation::ReadOnly, QStringLiteral("Print Inventory Ledgers"),
         binSentence + u' ' + ReadOnly},
        {"Print Bins", bins, Situation::Full, QStringLiteral("Print Inventory Ledgers"),
         binSentence + u' ' + Full},
        {"dashboard at login", dashboard, Situation::Damaged, QStringLiteral("Daily Report"),
         QStringLiteral("The figures of the day could not be read. ") + Damaged
             + QStringLiteral("\n\nReason: database disk image is malformed")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place + (" / " + c.text.toStdString()));
        FailingBook book;
        const ui::ShownMessage shown = c.work(book, c.situation);
        EXPECT_EQ(shown.title, c.title);
        EXPECT_EQ(shown.text, c.text);
        EXPECT_EQ(shown.icon, ui::Icon::Critical);
    }
}

// How a folder comes to refuse files. The tests run as root, whom permission bits never stop,
// so each way is one the system itself holds to.
enum class Refusal {
    FileInTheWay, // a file stands where the folder would be: it cannot be made (ENOTDIR)
    SystemFolder, // a folder of the kernel's own (/sys) that takes no file, not even root's
};

class FolderFailures : public ::testing::TestWithParam<Refusal> {};

// Every place that writes into a folder names a folder it cannot make or write in, with the way
// out, whatever the folder's permission bits say.
TEST_P(FolderFailures, EveryPlaceThatWritesIntoAFolderNamesItWithItsWayOut)
{
    ui::ScriptedService svc;
    ui::ScopedService use(svc);
    QTemporaryDir dir;
    QString base; // the folder every place is to write in
    if (GetParam() == Refusal::FileInTheWay) {
        base = dir.filePath(QStringLiteral("data"));
        QFile blocker(base);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    } else {
        base = QStringLiteral("/sys");
        if (!QFileInfo(base).isDir() || db::folderTakesFiles(base))
            GTEST_SKIP() << "this machine has no /sys that refuses files";
    }

    // The program's first start: the database's folder.
    try {
        db::Connection conn;
        appdb::openOrCreate(conn, appdb::databasePath(base));
        ADD_FAILURE() << "a database was made in " << base.toStdString();
    } catch (const std::exception& e) {
        EXPECT_EQ(db::failureText(QStringLiteral("The database could not be opened."), e),
                  QStringLiteral("The database could not be created. ") + folderNotWritable(base + "/Uninstall"));
    }

    // A report's workbook, named and in the temporary folder.
    reports::ExportSpec spec;
    spec.title = QStringLiteral("Trial Balance");
    spec.columns = {{{QStringLiteral("Acc Code"), sheet::Kind::Text, 10}, QString()}};
    const QString path = base + QStringLiteral("/tb.xlsx");
    svc.clearRecords();
    EXPECT_FALSE(reports::ExcelReportExport({}, [] { return true; }, [&] { return spec; }, db::Recordset(), nullptr,
                                            path));
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Cannot Export"));
    EXPECT_TRUE(svc.lastMessage().text.startsWith(QStringLiteral("The workbook could not be saved as %1. %2\n\nReason: ")
                                                     .arg(path, folderNotWritable(base))))
        << svc.lastMessage().text.toStdString();
    {
        const QByteArray before = qgetenv("TMPDIR");
        qputenv("TMPDIR", base.toLocal8Bit());
        svc.clearRecords();
        EXPECT_FALSE(reports::ExcelReportExport({}, [] { return true; }, [&] { return spec; }, db::Recordset(),
                                                nullptr, QString()));
        qputenv("TMPDIR", before);
        ASSERT_EQ(svc.messages().size(), 1);
        EXPECT_TRUE(svc.lastMessage().text.startsWith(
            QStringLiteral("The workbook could not be saved in the temporary folder. %1\n\nReason: ")
                .arg(folderNotWritable(base))))
            << svc.lastMessage().text.toStdString();
    }

    // A report saved as PDF from its preview.
    {
        report::Document doc;
        doc.title = QStringLiteral("Trial Balance");
        report::PreviewDialog preview(doc);
        const QString pdf = base + QStringLiteral("/Trial Balance.pdf");
        svc.clearRecords();
        svc.queueSaveFileName(pdf);
        preview.savePdf();
        ASSERT_EQ(svc.messages().size(), 1);
        EXPECT_TRUE(svc.lastMessage().text.startsWith(
            QStringLiteral("The file %1 could not be written. %2\n\nReason: ").arg(pdf, folderNotWritable(base))))
            << svc.lastMessage().text.toStdString();
    }

    // An item's picture or the company's logo copied beside the database.
    const QString picture = dir.filePath(QStringLiteral("logo.png"));
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    ASSERT_TRUE(image.save(picture));
    const QString copied = files::copyPicture(picture, base + QStringLiteral("/logo.png"));
    const QString notCopied = base + QStringLiteral("/logo.png cannot be written. ") + folderNotWritable(base);
    EXPECT_TRUE(copied == notCopied || copied.startsWith(notCopied + "\n\nReason: ")) << copied.toStdString();

    // A back-up copy of the book.
    fixtures::TestDatabase book;
    try {
        backup::backUp(book.path(), base, QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        ADD_FAILURE() << "a copy was made in " << base.toStdString();
    } catch (const backup::Failure& e) {
        EXPECT_EQ(e.reason(), folderNotWritable(base));
    }
}

// Run by the test below in a process of its own, as the program's start leaves it, under a
// file-size limit of one kilobyte: every place that writes a file meets it.
class WritersPastTheFileSizeLimit : public ::testing::Test {
    void TestBody() override
    {
        db::keepRunningAtFileSizeLimit(); // as the program's start does
        ui::ScriptedService svc;
        ui::ScopedService use(svc);
        QTemporaryDir dir;
        fixtures::TestDatabase book;
        book.conn().executeScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        QImage noise(200, 200, QImage::Format_RGB32);
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, qRgb((x * 7919 + y * 104729) % 251, (x * y) % 253, (x + y * 31) % 255));
        const QString picture = dir.filePath(QStringLiteral("logo.png"));
        ASSERT_TRUE(noise.save(picture));
        report::Document doc;
        doc.title = QStringLiteral("Trial Balance");
        doc.pageSize = QSize(11906, 16838); // A4
        report::Page page;
        report::TextRun title;
        title.rect = QRect(720, 720, 6000, 300);
        title.text = QStringLiteral("Trial Balance");
        page.texts.push_back(title);
        page.images.push_back({QRect(720, 1440, 3000, 3000), noise});
        doc.pages.push_back(page);
        report::PreviewDialog preview(doc);
        reports::ExportSpec spec;
        spec.title = QStringLiteral("Trial Balance");
        spec.columns = {{{QStringLiteral("Acc Code"), sheet::Kind::Text, 10}, QString()}};

        rlimit unlimited{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &unlimited), 0);
        rlimit small = unlimited;
        small.rlim_cur = 1024;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const QString limit = db::fileSizeLimitText();

        const QString pdf = dir.filePath(QStringLiteral("Trial Balance.pdf"));
        svc.queueSaveFileName(pdf);
        preview.savePdf();
        ASSERT_EQ(svc.messages().size(), 1);
        EXPECT_EQ(svc.lastMessage().text, QStringLiteral("The file %1 could not be written. %2").arg(pdf, limit));
        EXPECT_FALSE(QFileInfo::exists(pdf)) << "a PDF cut short was left";

        const QString workbook = dir.filePath(QStringLiteral("tb.xlsx"));
        svc.clearRecords();
        EXPECT_FALSE(reports::ExcelReportExport({}, [] { return true; }, [&] { return spec; }, db::Recordset(), nullptr,
                                                workbook));
        ASSERT_EQ(svc.messages().size(), 1);
        EXPECT_EQ(svc.lastMessage().text,
                  QStringLiteral("The workbook could not be saved as %1. %2").arg(workbook, limit));

        const QString copied = dir.filePath(QStringLiteral("copied.png"));
        EXPECT_EQ(files::copyPicture(picture, copied),
                  QStringLiteral("%1 cannot be written. %2").arg(copied, limit));

        try {
            backup::backUp(book.path(), dir.filePath(QStringLiteral("Backups")), QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
            ADD_FAILURE() << "a copy was made past the limit";
        } catch (const backup::Failure& e) {
            EXPECT_EQ(e.reason(), QStringLiteral("The copy could not be made. ") + limit);
        }
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &unlimited), 0);
        EXPECT_EQ(book.conn().scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }
};
const bool writersPastTheLimit = fixtures::registerChildTest<WritersPastTheFileSizeLimit>("WritersPastTheFileSizeLimit");

// Every place that writes a file (a report's PDF, a workbook, a picture, a back-up copy) meets
// the file-size limit set for the program as it meets a full disk: it says so, with the way
// out, and the program goes on.
TEST(FailureMessages, EveryWriterPastTheFileSizeLimitSaysSoAndTheProgramGoesOn)
{
    const fixtures::ChildEnd end = fixtures::runChild("WritersPastTheFileSizeLimit");
    EXPECT_FALSE(end.crashed) << "the process was ended: " << end.output.toStdString();
    EXPECT_TRUE(end.ran) << end.output.toStdString();
}

// Every file under `folder` with its size, and the book's bytes beside them.
QStringList filesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo file(it.next());
        files << QDir(folder).relativeFilePath(file.filePath()) + (file.isDir() ? QStringLiteral("/")
                                                                                : QStringLiteral(" %1").arg(file.size()));
    }
    files.sort();
    return files;
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Run by the test below in a process of its own, started as the program starts: its start on a
// book under a file-size limit (as a shell's "ulimit -f 16" sets it) too small for SQLite's files
// beside the book, and under one they fit in.
class StartUnderAFileSizeLimit : public ::testing::Test {
    void TestBody() override
    {
        db::keepRunningAtFileSizeLimit(); // as the program's start does
        ui::ScriptedService svc;
        ui::ScopedService use(svc);
        enum class Book { Wal, Rollback, None };
        const struct {
            const char* name;
            Book book;
            rlim_t limit;
            bool refused;
        } cases[] = {
            {"a book in WAL mode, 16 KB", Book::Wal, 16 * 1024, true},
            {"a book in rollback mode (restored), 31 KB", Book::Rollback, 31 * 1024, true},
            {"no book yet, 16 KB", Book::None, 16 * 1024, true},
            {"a book in WAL mode, 64 KB", Book::Wal, 64 * 1024, false},
            // Around the 32 KB the WAL's index takes: below it the start refuses before anything is
            // made; from it the new book itself outgrows the limit, said in the same words alone.
            {"no book yet, 31 KB", Book::None, 31 * 1024, true},
            {"no book yet, 32 KB", Book::None, 32 * 1024, true},
            {"no book yet, 48 KB", Book::None, 48 * 1024, true},
            {"no book yet, 64 KB", Book::None, 64 * 1024, true},
            {"a book in WAL mode, 31 KB", Book::Wal, 31 * 1024, true},
            {"a book in WAL mode, 32 KB", Book::Wal, 32 * 1024, false},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            QTemporaryDir programFolder;
            const QString path = appdb::databasePath(programFolder.path());
            if (c.book != Book::None) {
                fixtures::TestDatabase made;
                made.conn().close();
                ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
                ASSERT_TRUE(QFile::copy(made.path(), path));
                db::Connection mode(path);
                mode.scalar(QStringLiteral("PRAGMA journal_mode=%1")
                                .arg(c.book == Book::Wal ? QStringLiteral("WAL") : QStringLiteral("DELETE")));
            }
            const QStringList before = filesUnder(programFolder.path());
            const QByteArray bookBefore = bytesOf(path);
            ASSERT_EQ(before.isEmpty(), c.book == Book::None) << before.join(u',').toStdString();

            svc.clearRecords();
            rlimit unlimited{};
            ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &unlimited), 0);
            rlimit small = unlimited;
            small.rlim_cur = c.limit;
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
            std::unique_ptr<shell::LoginForm> login =
                shell::startProgram(path, [path] { return std::make_unique<shell::Parent>(path); });
            if (login) {
                login->OkBttn->click();
                EXPECT_NE(login->mainWindow(), nullptr);
            }
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &unlimited), 0);

            if (!c.refused) {
                EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
                ASSERT_NE(login, nullptr);
                delete login->mainWindow();
                continue;
            }
            EXPECT_EQ(login, nullptr);
            ASSERT_EQ(svc.messages().size(), 1);
            EXPECT_EQ(svc.lastMessage().title, QStringLiteral("TARVO Accounting for Voridizozova"));
            EXPECT_EQ(svc.lastMessage().icon, ui::Icon::Critical);
            EXPECT_EQ(svc.lastMessage().text,
                      QStringLiteral("The database could not be opened. The file-size limit set for the program was "
                                     "reached: start the program without that limit (or with a larger one), then try "
                                     "again."));
            // Nothing is left beside the book, nor made for it; the book is byte for byte as it was.
            EXPECT_EQ(filesUnder(programFolder.path()), before);
            EXPECT_TRUE(bytesOf(path) == bookBefore);
        }
    }
};
const bool startUnderALimit = fixtures::registerChildTest<StartUnderAFileSizeLimit>("StartUnderAFileSizeLimit");

// The start under a file-size limit too small for the book's side files says so in the
// size-limit words and leaves the folder as it found it; under one they fit in, it goes on.
TEST(FailureMessages, TheStartUnderATooSmallFileSizeLimitSaysSoAndLeavesNothing)
{
    const fixtures::ChildEnd end = fixtures::runChild("StartUnderAFileSizeLimit");
    EXPECT_FALSE(end.crashed) << "the process was ended: " << end.output.toStdString();
    EXPECT_TRUE(end.ran) << end.output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Ways, FolderFailures, ::testing::Values(Refusal::FileInTheWay, Refusal::SystemFolder),
                         [](const auto& info) {
                             return info.param == Refusal::FileInTheWay ? "FileInTheWay" : "SystemFolder";
                         });

} // namespace

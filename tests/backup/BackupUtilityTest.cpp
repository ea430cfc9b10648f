// The back-up utility's window, driven as a user would.

#include "BackupTestSupport.h"
#include "fixtures/ChildRun.h"
#include "fixtures/Patience.h"

#include "backup/BackupUtility.h"
#include "backup/OneUtility.h"
#include "db/KeptTotals.h"
#include "fixtures/WindowFit.h"
#include "platform/text/Clock.h"
#include "platform/ui/ScriptedService.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <sys/resource.h>

using namespace backuptest;

namespace {

// Runs the utility's window on a temporary book: a test presses buttons or keys, then compares the
// status line, the bar, the list of copies, the messages recorded by the scripted service and the
// files on disk with what is expected. The book's own connection stands for the program being
// open, so tests close it before a Restore or Compact & Repair that is meant to go through.
// Answers and folder names are queued in the service before the press that asks for them. The
// clock gives copies their names, so a test that needs two different times moves it between
// presses. One case lowers a limit of the whole process and therefore runs in a child process.
class BackupWindow : public BookTest {
protected:
    void SetUp() override
    {
        // The tests ask QApplication::focusWidget(), which is null while no window of the
        // application is active. A failed assertion here also keeps the test's body from running.
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // The three columns hold the time, the size and the file name. A row that does not exist gives
    // an empty list, so the number of rows has to be asserted before at(2) is used on the result.
    QStringList row(int i) const
    {
        const QTreeWidgetItem* item = window.CopiesList->topLevelItem(i);
        return item ? QStringList{item->text(0), item->text(1), item->text(2)} : QStringList();
    }

    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse. The service is in place before the window is built and stays until the window is
    // gone. The book, a member of the base class, outlives them all.
    ui::ScriptedService svc;
    ui::ScopedService use{svc};
    // The settings file lies in the book's temporary folder, so a test's choice of folder does not
    // reach another test.
    QString ini = QDir(book.folder()).filePath(QStringLiteral("Back-Up Utility.ini"));
    backup::BackupUtility window{book.folder(), ini};
};

TEST_F(BackupWindow, EnterBacksUpNowAndSaysWhereTheCopyIsAndHowLarge)
{
    // With no copy in the list there is nothing to restore, so Restore is disabled and the focus
    // waits on Back up now.
    EXPECT_EQ(window.DatabaseLbl->text(), database);
    EXPECT_EQ(window.FolderTxt->text(), folder);
    EXPECT_EQ(window.CopiesList->topLevelItemCount(), 0);
    EXPECT_FALSE(window.RestoreBttn->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), window.BackUpBttn);

    // The key goes to the window and not to the button, so the window itself has to turn Enter
    // into Back up now.
    QTest::keyClick(&window, Qt::Key_Return);

    // The name is the book's base name and the clock's time: December 12, 2026 at 12:00:00 gives
    // 2026-12-12-120000.
    const QString copy = QDir(folder).filePath(QStringLiteral("Uninstall-2026-12-12-120000.db"));
    ASSERT_TRUE(QFileInfo::exists(copy));
    EXPECT_TRUE(backup::checkFile(copy).sound());
    const QString size = backup::sizeText(QFileInfo(copy).size());
    EXPECT_EQ(window.StatusLbl->text(), QStringLiteral("The copy is in %1 (%2).").arg(copy, size));
    // An idle bar stands at 0 of 1, so a maximum above 1 shows that real copying was counted.
    EXPECT_GT(window.CopyProgress->maximum(), 1);
    EXPECT_EQ(window.CopyProgress->value(), window.CopyProgress->maximum());
    ASSERT_EQ(window.CopiesList->topLevelItemCount(), 1);
    EXPECT_EQ(row(0), (QStringList{QStringLiteral("Dec 12, 2026 12:00:00"), size,
                                   QStringLiteral("Uninstall-2026-12-12-120000.db")}));
    // The new copy is chosen in the list without a click, which is what enables Restore.
    EXPECT_TRUE(window.RestoreBttn->isEnabled());
    // Success is told on the status line alone; no message box interrupts the user.
    EXPECT_TRUE(svc.messages().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), window.BackUpBttn);
}

// Back up now and Compact & Repair each remove what a killed copy, restore or repair left;
// every other file stays.
TEST_F(BackupWindow, EachStepRemovesWhatAKilledOneLeft)
{
    // Each name is that of a database or copy, then the kind of work, then two numbers, in some
    // cases followed by the ending of an SQLite side file (-journal or -wal).
    const QStringList left = {QDir(folder).filePath("Uninstall-2026-12-11-093000.db.part-4000001-1"),
                              QDir(folder).filePath("Uninstall-2026-12-11-093000.db.part-4000001-1-journal"),
                              QDir(uninstall).filePath("Uninstall.db.compacting-4000003-1-wal"),
                              QDir(uninstall).filePath("Uninstall.db.restore-source-4000004-3")};
    // It has ".part-" in its name too, but text where the two numbers would be, so a removal that
    // matched on ".part-" alone would wrongly take it.
    const QString other = QDir(folder).filePath("Uninstall-2026-12-11-093000.db.part-notes.txt");
    const struct {
        const char* button;
        QPushButton* press;
    } rows[] = {{"Back up now", window.BackUpBttn}, {"Compact & Repair", window.CompactBttn}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.button);
        // Back up now works on a book in use, while Compact & Repair needs it closed. The closed
        // connection is not opened again, so this row has to come last.
        if (row.press == window.CompactBttn)
            book.conn().close();
        // The back-up folder does not exist before the first copy, and QFile makes no folders. The
        // files are written afresh in each round because the round before removed them.
        QDir().mkpath(folder);
        for (const QString& name : left + QStringList{other}) {
            QFile f(name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        svc.clearRecords();
        row.press->click();
        for (const QString& name : left)
            EXPECT_FALSE(QFileInfo::exists(name)) << name.toStdString();
        EXPECT_TRUE(QFileInfo::exists(other));
    }
}

// A back-up that cannot start leaves no row in the list and gives its reason in one critical
// message.
TEST_F(BackupWindow, FailedCopySaysWhyAndListsNothing)
{
    // Closed first, because on Linux an open connection would go on using the removed file.
    book.conn().close();
    QFile::remove(database);

    window.BackUpBttn->click();

    EXPECT_EQ(window.StatusLbl->text(), QStringLiteral("No copy was made."));
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Back-Up"));
    EXPECT_EQ(svc.lastMessage().icon, ui::Icon::Critical);
    EXPECT_EQ(svc.lastMessage().text, QStringLiteral("The database %1 was not found.").arg(database));
    EXPECT_EQ(window.CopiesList->topLevelItemCount(), 0);
    // The button must come back after a failure, so that the user can try again.
    EXPECT_TRUE(window.BackUpBttn->isEnabled());
}

TEST_F(BackupWindow, RestoreIsRefusedWhileTheProgramIsOpenThenDoneWhenItIsClosed)
{
    // The copy is taken before the new employee is added, so counting that employee tells which
    // book is in place: 1 is the present one, 0 the restored copy.
    window.BackUpBttn->click();
    book.conn().execute(QStringLiteral("INSERT INTO Employees (EmpName) VALUES ('After the copy')"));
    // At a later time the file kept by the restore gets a name and a place in the list of its own.
    text::Clock::setFixed(QDateTime(QDate(2026, 12, 12), QTime(17, 30)));

    const QString question = QStringLiteral("Replace the database with the copy taken Dec 12, 2026 12:00:00?\n"
                                            "The database as it is now is kept in the back-up folder.");
    // In use: said at once, without the question that could only end in the same refusal.
    window.RestoreBttn->click();
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.messages().at(0).title, QStringLiteral("Restore"));
    EXPECT_EQ(svc.messages().at(0).icon, ui::Icon::Critical);
    EXPECT_EQ(svc.messages().at(0).text,
              QStringLiteral("The database is in use. Close TARVO Accounting for Voridizozova and try again."));
    // What this run did, not the copy before it; the bar shows no copying.
    EXPECT_EQ(window.StatusLbl->text(), QStringLiteral("The database was not restored; it is as it was."));
    // The copy made above left the bar at its end; the refused restore has to put it back to the
    // idle 0 of 1.
    EXPECT_EQ(window.CopyProgress->value(), 0);
    EXPECT_EQ(window.CopyProgress->maximum(), 1);
    EXPECT_EQ(window.CopiesList->topLevelItemCount(), 1);
    EXPECT_EQ(valueIn(database, QStringLiteral("SELECT COUNT(*) FROM Employees WHERE EmpName = 'After the copy'")).toInt(), 1);

    // This connection was what kept the database in use; from here on Restore gets as far as its
    // question.
    book.conn().close();
    // No: nothing happens.
    svc.clearRecords();
    svc.queueAnswer(ui::Button::No);
    window.RestoreBttn->click();
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().text, question);
    EXPECT_EQ(valueIn(database, QStringLiteral("SELECT COUNT(*) FROM Employees WHERE EmpName = 'After the copy'")).toInt(), 1);

    svc.clearRecords();
    svc.queueAnswer(ui::Button::Yes);
    window.RestoreBttn->click();
    // The replaced book is named by the moment of the restore, 17:30:00, and not by the time of
    // the copy that was put back.
    const QString kept = QDir(folder).filePath(QStringLiteral("Uninstall-before-restore-2026-12-12-173000.db"));
    // Two messages: the question, then the result.
    ASSERT_EQ(svc.messages().size(), 2);
    EXPECT_EQ(svc.lastMessage().icon, ui::Icon::Information);
    EXPECT_EQ(svc.lastMessage().text,
              QStringLiteral("The database was restored from the copy taken Dec 12, 2026 12:00:00.\n"
                             "The database it replaced is kept as %1.")
                  .arg(kept));
    EXPECT_EQ(valueIn(database, QStringLiteral("SELECT COUNT(*) FROM Employees WHERE EmpName = 'After the copy'")).toInt(), 0);
    // The newest comes first: the book kept at 17:30 stands above the copy of 12:00.
    ASSERT_EQ(window.CopiesList->topLevelItemCount(), 2);
    EXPECT_EQ(row(0).at(2), QStringLiteral("Uninstall-before-restore-2026-12-12-173000.db"));
    EXPECT_EQ(row(1).at(2), QStringLiteral("Uninstall-2026-12-12-120000.db"));
}

// The database's folder takes no file: Compact & Repair and Restore name the folder, the status
// line says what the run did and the bar shows no copying; the book and its copies are untouched.
TEST_F(BackupWindow, CompactAndRestoreNameTheFolderThatCannotBeWritten)
{
    // Without a copy in the list Restore would be disabled and its refusal could not be tried.
    window.BackUpBttn->click();
    ASSERT_EQ(window.CopiesList->topLevelItemCount(), 1);
    book.conn().close();
    // Read after the close, which moves what is in the log into the file; a later difference can
    // then only come from the utility.
    const QByteArray before = bytesOf(database);
    const QString refusal = QStringLiteral("The folder %1 cannot be made or written to. Allow writing to it (or to the "
                                           "folder that holds it), then try again.")
                                .arg(uninstall);

    struct Run {
        QPushButton* button;
        QString title;
        QString status;
    };
    for (const Run& run : {Run{window.CompactBttn, QStringLiteral("Compact & Repair Data"),
                               QStringLiteral("The database was not compacted; it is as it was.")},
                           Run{window.RestoreBttn, QStringLiteral("Restore"),
                               QStringLiteral("The database was not restored; it is as it was.")}}) {
        SCOPED_TRACE(run.title.toStdString());
        // The bar at its end and the line about the copy are the old state that the refused run
        // must replace; without them the checks below could pass on a window that was never
        // updated.
        window.BackUpBttn->click(); // a copy's bar at its end, its line on the status line
        ASSERT_EQ(window.CopyProgress->value(), window.CopyProgress->maximum());
        window.CopiesList->setCurrentItem(window.CopiesList->topLevelItem(0));
        // Locked after the copy and released at the end of each round, so Back up now finds the
        // folder writable again. Where the lock cannot be had, held() is false and the whole test
        // is skipped, as the refusal would not come.
        UnwritableFolder locked(uninstall);
        if (!locked.held())
            GTEST_SKIP() << "this machine lets the test's user write in every folder";
        svc.clearRecords();
        run.button->click();
        ASSERT_EQ(svc.messages().size(), 1); // refused before any question
        EXPECT_EQ(svc.lastMessage().title, run.title);
        EXPECT_EQ(svc.lastMessage().icon, ui::Icon::Critical);
        EXPECT_EQ(svc.lastMessage().text, refusal);
        EXPECT_EQ(window.StatusLbl->text(), run.status);
        EXPECT_EQ(window.CopyProgress->value(), 0);
        EXPECT_EQ(window.CopyProgress->maximum(), 1);
    }
    // Compared inside EXPECT_TRUE, so that a failure does not print two whole databases as
    // EXPECT_EQ would.
    EXPECT_TRUE(bytesOf(database) == before);
    // The book alone: no log, no probe and no half-made work file is left beside it.
    EXPECT_EQ(filesIn(uninstall), QStringList{QStringLiteral("Uninstall.db")});
}

TEST_F(BackupWindow, ASecondStartBringsTheOpenUtilityToTheFront)
{
    // The first utility of this folder takes the calls of later starts.
    backup::OneUtility first(book.folder());
    ASSERT_TRUE(first.serve(&window));
    // The spy has to listen before the second start, or the signal could pass unseen.
    QSignalSpy front(&first, &backup::OneUtility::broughtToFront);
    // Minimized, so that coming to the front is a change the test can see.
    window.showMinimized();

    // A second start for the same folder hands over and ends; the open window comes up.
    backup::OneUtility second(book.folder());
    EXPECT_TRUE(second.handedToOpenOne());
    // Both utilities live in this process, so the first can take the call only while events are
    // handled, which this wait does.
    ASSERT_TRUE(front.wait(fixtures::PatienceMs));
    EXPECT_EQ(front.count(), 1);
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(window.isVisible());

    // Another program folder has a utility of its own.
    QTemporaryDir other;
    backup::OneUtility elsewhere(other.path());
    // The folder is what tells utilities apart: the first one is still serving, yet this start
    // finds none open for its own folder.
    EXPECT_FALSE(elsewhere.handedToOpenOne());
}

TEST_F(BackupWindow, RestoreTakesTheChosenRow)
{
    // The copy of 12:00 lacks the employee added next and the copy of 12:30 has it, so a count of
    // 0 at the end proves that the older one was restored.
    window.BackUpBttn->click();
    book.conn().execute(QStringLiteral("INSERT INTO Employees (EmpName) VALUES ('In the second copy')"));
    text::Clock::setFixed(QDateTime(QDate(2026, 12, 12), QTime(12, 30)));
    window.BackUpBttn->click();
    book.conn().close();
    ASSERT_EQ(window.CopiesList->topLevelItemCount(), 2);

    // By keyboard: into the list, down to the older copy, on to Restore.
    window.CopiesList->setFocus();
    // The list stands on row 0, the copy of 12:30, so one step down reaches the copy of 12:00.
    QTest::keyClick(window.CopiesList, Qt::Key_Down);
    EXPECT_EQ(window.CopiesList->currentItem()->text(2), QStringLiteral("Uninstall-2026-12-12-120000.db"));
    QTest::keyClick(window.CopiesList, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), window.RestoreBttn);
    svc.queueAnswer(ui::Button::Yes);
    QTest::keyClick(window.RestoreBttn, Qt::Key_Space);

    // The first message is the question; only its first line, which names the copy, is compared.
    EXPECT_EQ(svc.messages().at(0).text.section(QLatin1Char('\n'), 0, 0),
              QStringLiteral("Replace the database with the copy taken Dec 12, 2026 12:00:00?"));
    EXPECT_EQ(valueIn(database, QStringLiteral("SELECT COUNT(*) FROM Employees WHERE EmpName = 'In the second copy'")).toInt(), 0);
}

TEST_F(BackupWindow, ChangedFolderIsKeptInTheIniFileAndUsedForCopies)
{
    const QString other = QDir(book.folder()).filePath(QStringLiteral("Elsewhere"));
    QDir().mkpath(other);
    // The next folder dialog returns this name instead of waiting for a user.
    svc.queueFolderName(other);
    window.FolderBttn->click();

    EXPECT_EQ(svc.fileDialogsShown(), QStringList{QStringLiteral("Back-Up Folder")});
    EXPECT_EQ(window.FolderTxt->text(), other);
    EXPECT_EQ(QSettings(ini, QSettings::IniFormat).value(QStringLiteral("BackupFolder")).toString(), other);
    window.BackUpBttn->click();
    EXPECT_TRUE(QFileInfo::exists(QDir(other).filePath(QStringLiteral("Uninstall-2026-12-12-120000.db"))));
    // The default folder is not even made while another one is chosen.
    EXPECT_FALSE(QFileInfo::exists(folder));

    // Cancelling the choice keeps the folder.
    window.FolderBttn->click();
    EXPECT_EQ(window.FolderTxt->text(), other);

    // A second window on the same settings file stands for the next start: it takes up the kept
    // folder and lists the copy there without being asked.
    backup::BackupUtility again(book.folder(), ini);
    EXPECT_EQ(again.FolderTxt->text(), other);
    EXPECT_EQ(again.CopiesList->topLevelItemCount(), 1);
}

TEST_F(BackupWindow, CompactAndRepairReportsTheSizes)
{
    // A thousand remarks of 400 characters are about 400,000 characters. Deleting the rows frees
    // their pages but leaves them in the file, which gives the compacting something to win.
    addEmployees(1000, 400);
    book.conn().execute(QStringLiteral("DELETE FROM Employees"));
    book.conn().close();
    // Taken after the close, when the file holds everything; earlier, part of the book could still
    // be in the log and the size would not match the message.
    const qint64 before = QFileInfo(database).size();

    window.CompactBttn->click();

    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Compact & Repair Data"));
    EXPECT_EQ(svc.lastMessage().icon, ui::Icon::Information);
    const qint64 after = QFileInfo(database).size();
    EXPECT_LT(after, before);
    EXPECT_EQ(svc.lastMessage().text, QStringLiteral("The database passed its check. It was compacted from %1 to %2.")
                                          .arg(backup::sizeText(before), backup::sizeText(after)));
    EXPECT_EQ(window.StatusLbl->text(), svc.lastMessage().text);
}

TEST_F(BackupWindow, CompactAndRepairNamesTheProblemsAndWhereTheDamagedFileIsKept)
{
    addEmployees(200, 50);
    // The index is filled from Remarks, then its stored definition is changed to name EmpName. Its
    // entries hold remarks where the check looks for names, so index and table disagree while the
    // rows themselves stay whole. SQLite takes such an UPDATE of sqlite_master only with
    // writable_schema on.
    book.conn().execute(QStringLiteral("CREATE INDEX Employees_Remarks ON Employees (Remarks)"));
    book.conn().executeScript(QStringLiteral(
        "PRAGMA writable_schema=ON; "
        "UPDATE sqlite_master SET sql = 'CREATE INDEX Employees_Remarks ON Employees (EmpName)' "
        "WHERE name = 'Employees_Remarks'; PRAGMA writable_schema=OFF;"));
    book.conn().close();
    const qint64 before = QFileInfo(database).size();

    window.CompactBttn->click();

    const QString kept = QDir(folder).filePath(QStringLiteral("Uninstall-before-repair-2026-12-12-120000.db"));
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().icon, ui::Icon::Information);
    // One line names the problem, however many of the 200 rows are affected.
    EXPECT_EQ(svc.lastMessage().text,
              QStringLiteral("The check found these problems:\n"
                             "An index does not match its table.\n"
                             "The database was rebuilt and passes the check now. %1\n"
                             "The database as it was before the repair is kept as %2.")
                  .arg(backup::sizeChangeText(before, QFileInfo(database).size()), kept));
    EXPECT_TRUE(backup::checkFile(database).sound());
    // The damaged book is listed among the copies although Back up now was never pressed.
    ASSERT_EQ(window.CopiesList->topLevelItemCount(), 1);
    EXPECT_EQ(row(0).at(2), QStringLiteral("Uninstall-before-repair-2026-12-12-120000.db"));
}

// A copy written by a newer version of the program is not restored, as this version could not
// open it; the database and the copies stay as they were.
TEST_F(BackupWindow, RestoreRefusesACopyOfANewerVersion)
{
    // The number is raised only while the copy is taken and then set back, so the copy is one
    // version ahead and the book is not.
    book.conn().execute(QStringLiteral("PRAGMA user_version = %1").arg(appdb::KeptVersion + 1));
    window.BackUpBttn->click();
    book.conn().execute(QStringLiteral("PRAGMA user_version = %1").arg(appdb::KeptVersion));
    book.conn().close();
    const QByteArray before = bytesOf(database);
    const QStringList files = filesIn(uninstall);
    ASSERT_EQ(window.CopiesList->topLevelItemCount(), 1);

    svc.clearRecords();
    svc.queueAnswer(ui::Button::Yes);
    window.RestoreBttn->click();

    // Here the question comes first and the refusal follows the Yes, unlike a database in use,
    // which is refused without a question.
    ASSERT_EQ(svc.messages().size(), 2);
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Restore"));
    EXPECT_EQ(svc.lastMessage().icon, ui::Icon::Critical);
    EXPECT_EQ(svc.lastMessage().text,
              QStringLiteral("The copy cannot be restored. It was written by a newer version of the program, which "
                             "this version cannot open. Restore it with the newer version's Back-Up Utility, or choose "
                             "a copy made by this version."));
    EXPECT_TRUE(bytesOf(database) == before);
    EXPECT_EQ(filesIn(uninstall), files);
    EXPECT_EQ(window.CopiesList->topLevelItemCount(), 1);
    // The status line no longer speaks of the copy made before.
    EXPECT_EQ(window.StatusLbl->text(), QStringLiteral("The database was not restored; it is as it was."));
}

// A database written by a newer version of the program is not compacted: it is refused before
// anything opens it for writing, and left byte for byte, with no log beside it.
TEST_F(BackupWindow, CompactAndRepairRefusesADatabaseOfANewerVersion)
{
    book.conn().execute(QStringLiteral("PRAGMA user_version = %1").arg(appdb::KeptVersion + 1));
    book.conn().close();
    const QByteArray before = bytesOf(database);

    window.CompactBttn->click();

    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Compact & Repair Data"));
    EXPECT_EQ(svc.lastMessage().icon, ui::Icon::Critical);
    EXPECT_EQ(svc.lastMessage().text,
              QStringLiteral("The database could not be compacted. It was written by a newer version of the program, "
                             "which this version cannot open. Compact it with the newer version's Back-Up Utility, or "
                             "restore a back-up copy made by this version."));
    EXPECT_TRUE(bytesOf(database) == before);
    // bytesOf gives nothing for a missing file as well as for an empty one, so either passes.
    EXPECT_TRUE(bytesOf(database + QStringLiteral("-wal")).isEmpty());
    EXPECT_TRUE(filesIn(uninstall).filter(QStringLiteral("compacting")).isEmpty());
    // A refused book is not kept as a "before-repair" copy either, since nothing was going to
    // replace it.
    EXPECT_EQ(window.CopiesList->topLevelItemCount(), 0);
}

// A refused run after one that passed: the status line says what this run did, not "passed".
TEST_F(BackupWindow, ARefusedCompactAfterOneThatPassedSaysSoOnTheStatusLine)
{
    book.conn().close();
    window.CompactBttn->click();
    ASSERT_TRUE(window.StatusLbl->text().startsWith(QStringLiteral("The database passed its check. ")))
        << window.StatusLbl->text().toStdString();

    {
        // A connection in a block of its own, closed before the bytes are read and the button is
        // pressed; left open, it would make the database count as in use.
        db::Connection newer(database);
        newer.execute(QStringLiteral("PRAGMA user_version = %1").arg(appdb::KeptVersion + 1));
    }
    const QByteArray before = bytesOf(database);
    svc.clearRecords();
    window.CompactBttn->click();

    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().icon, ui::Icon::Critical);
    EXPECT_EQ(window.StatusLbl->text(), QStringLiteral("The database was not compacted; it is as it was."));
    EXPECT_TRUE(bytesOf(database) == before);
}

// Run by the test below in a process of its own, started as the utility starts: Compact & Repair
// under a file-size limit (as a shell's "ulimit -f" sets it) far below the book's size.
class CompactPastTheFileSizeLimit : public BackupWindow {
    // Written out by hand where TEST_F would also register the test, so it is known only through
    // the registration below. SetUp is inherited and shows the window as usual.
    void TestBody() override
    {
        // Comes before the limit is set: by default the system ends a process that writes past it
        // with SIGXFSZ, and the test expects a message instead.
        backup::startUtilityProcess();
        book.conn().close();
        const QByteArray before = bytesOf(database);
        rlimit unlimited{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &unlimited), 0);
        rlimit small = unlimited;
        // Only the soft limit is lowered, to 65,536 bytes, so the process may raise it again
        // without special rights. The book must be larger than that, or its rebuilding might never
        // reach the limit.
        small.rlim_cur = 64 * 1024;
        ASSERT_LT(qint64(small.rlim_cur), before.size());
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        window.CompactBttn->click();
        // Lifted before anything is checked, so that the second run below works without it.
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &unlimited), 0);

        // One thing said, true of the book as it is, in the words of the utility the user runs.
        ASSERT_EQ(svc.messages().size(), 1);
        EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Compact & Repair Data"));
        EXPECT_EQ(svc.lastMessage().icon, ui::Icon::Critical);
        EXPECT_EQ(svc.lastMessage().text,
                  QStringLiteral("The database could not be rebuilt. The file-size limit set for the Back-Up Utility "
                                 "was reached: start the Back-Up Utility without that limit (or with a larger one), "
                                 "then try again."));
        EXPECT_EQ(window.StatusLbl->text(), QStringLiteral("The database was not compacted; it is as it was."));
        EXPECT_TRUE(bytesOf(database) == before);
        EXPECT_EQ(filesIn(uninstall), QStringList{QStringLiteral("Uninstall.db")});
        // A folder that does not exist lists as empty too, so this holds whether or not the
        // refused run made it.
        EXPECT_EQ(filesIn(folder), QStringList());

        // Without the limit the same book compacts.
        svc.clearRecords();
        window.CompactBttn->click();
        ASSERT_EQ(svc.messages().size(), 1);
        EXPECT_TRUE(svc.lastMessage().text.startsWith(QStringLiteral("The database passed its check. ")))
            << svc.lastMessage().text.toStdString();
    }
};
// Initialized with the program's globals, so the test is registered before any test runs. The name
// must be the one given to runChild.
const bool compactPastTheLimit = fixtures::registerChildTest<CompactPastTheFileSizeLimit>("CompactPastTheFileSizeLimit");

TEST(BackupFileSizeLimit, ACompactRefusedByTheLimitSaysSoOnceAndLeavesTheBookAsItWas)
{
    // The limit holds for a whole process, so in this one it would also hit the other tests. The
    // child's checks fail over there, which is why its output is shown here.
    const fixtures::ChildEnd end = fixtures::runChild("CompactPastTheFileSizeLimit");
    EXPECT_FALSE(end.crashed) << "the process was ended: " << end.output.toStdString();
    EXPECT_TRUE(end.ran) << end.output.toStdString();
}

// A book written between a change of the kept tables and the raise of their version number
// (this version's number, no day book's totals) is compacted, its kept tables made again, and
// the repair says so and keeps the book as it was.
TEST_F(BackupWindow, CompactAndRepairMakesAgainTheKeptTablesABookOfThisVersionLacks)
{
    // A balanced document, 120 debit and 120 credit, so the totals made again have known figures
    // to be compared with.
    const qint64 doc = book.addDocument(32, 1, {2026, 8, 3});
    book.addDebit(doc, 40001001, text::Money::units(120));
    book.addCredit(doc, 50001006, text::Money::units(120));
    // Dropping the table takes its own trigger, DayBookTotals_Empty, with it, so the message lists
    // that one too although it is not named here. The version number stays as it was, so the gap
    // can be found only by looking at the tables and triggers themselves.
    book.conn().executeScript(QStringLiteral(
        "DROP TABLE DayBookTotals; DROP TRIGGER SubTransactions_DayBookIn; DROP TRIGGER SubTransactions_DayBookOut; "
        "DROP TRIGGER SubTransactions_DayBookChange; DROP TRIGGER Transactions_DayBookOut; "
        "DROP TRIGGER Transactions_DayBookMove;"));
    book.conn().close();
    const qint64 before = QFileInfo(database).size();

    window.CompactBttn->click();

    const QString kept = QDir(folder).filePath(QStringLiteral("Uninstall-before-repair-2026-12-12-120000.db"));
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().icon, ui::Icon::Information);
    EXPECT_EQ(svc.lastMessage().text,
              QStringLiteral("The check found these problems:\n"
                             "These parts of the database were missing and were made again: table DayBookTotals, "
                             "trigger DayBookTotals_Empty, trigger SubTransactions_DayBookChange, trigger "
                             "SubTransactions_DayBookIn, trigger SubTransactions_DayBookOut, trigger "
                             "Transactions_DayBookMove, trigger Transactions_DayBookOut.\n"
                             "The database was rebuilt and passes the check now. %1\n"
                             "The database as it was before the repair is kept as %2.")
                  .arg(backup::sizeChangeText(before, QFileInfo(database).size()), kept));
    EXPECT_EQ(window.StatusLbl->text(), svc.lastMessage().text);
    ASSERT_EQ(window.CopiesList->topLevelItemCount(), 1);
    EXPECT_EQ(row(0).at(2), QStringLiteral("Uninstall-before-repair-2026-12-12-120000.db"));
    // Worked out again from the document's lines: 120 units are stored as 1200000, ten thousand to
    // the unit, once as debit and once as credit, over 2 lines.
    EXPECT_EQ(valueIn(database, QStringLiteral("SELECT Debit || ' ' || Credit || ' ' || Lines FROM DayBookTotals "
                                               "WHERE TranType = 32")).toString(),
              QStringLiteral("1200000 1200000 2"));
    // The five triggers dropped by name and the one that went with the table make 6.
    EXPECT_EQ(valueIn(database, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' "
                                               "AND name LIKE '%DayBook%'")).toInt(),
              6);
}

} // namespace

// The window shows its captions, buttons and figures whole, and fits the smallest screen.
TEST_F(BackupWindow, FitsTheUsualAndTheSmallestScreen)
{
    for (const QSize screen : fixtures::Screens) {
        // Only ever shrinks: boundedTo takes the smaller width and the smaller height, so a window
        // that already fits keeps its size.
        window.resize(window.size().boundedTo(screen));
        // Lets the new layout settle before anything is measured.
        QApplication::processEvents();
        const QString context = QStringLiteral("%1x%2 Back-Up Utility").arg(screen.width()).arg(screen.height());
        // Compared with an empty text, so that a failure prints the list of faults.
        EXPECT_EQ(fixtures::fitFaults(&window, context).join(QLatin1Char('\n')).toStdString(), "");
        // The frame is measured because resize() sets only the inside, and a window whose minimum
        // size is larger than the screen would not have shrunk far enough.
        EXPECT_LE(window.frameGeometry().width(), screen.width());
        EXPECT_LE(window.frameGeometry().height(), screen.height());
    }
}

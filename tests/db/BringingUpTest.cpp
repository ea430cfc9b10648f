// A book the release before wrote, brought up by the start: in one transaction, told as it goes,
// under a mark beside the book that a second start meanwhile meets at once; a start killed in
// the work or failing in it leaves the book as it was, and the next brings it up whole.
#include "db/BringingUp.h"
#include "db/Database.h"
#include "db/KeptTotals.h"
#include "fixtures/ChildRun.h"
#include "fixtures/OrderBook.h"
#include "fixtures/ReleaseBefore.h"
#include "fixtures/TestDatabase.h"
#include "platform/db/Connection.h"
#include "platform/db/FolderCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include <sys/resource.h>

namespace {

// What a watch was told.
struct Told : appdb::UpgradeWatch {
    QString book;     // the book the work began on
    int steps = 0;    // times told how far it went
    qint64 expected = 0;
    int ends = 0;
    bool broughtUp = false;
    void begun(const QString& path) override { book = path; }
    void advanced(qint64, qint64 e) override
    {
        ++steps;
        expected = e;
    }
    void ended(bool done) override
    {
        ++ends;
        broughtUp = done;
    }
};

// A book of orders and what supplies them in the folder of `db`, closed: as this version writes
// it, or as the release before did.
QString bookOfOrders(fixtures::TestDatabase& db, bool releaseBefore)
{
    fixtures::OrderBookSpec spec;
    spec.orders = 60;
    fixtures::fillOrderBook(db.conn(), spec);
    if (releaseBefore)
        fixtures::writeAsTheReleaseBefore(db.conn());
    db.conn().close();
    return db.path();
}

QStringList filesBeside(const QString& book)
{
    return QDir(QFileInfo(book).absolutePath()).entryList(QDir::Files | QDir::Hidden);
}

QByteArray bytesOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int versionOf(const QString& book)
{
    db::Connection look(book, db::Connection::OpenMode::ReadOnly);
    return look.scalar(QStringLiteral("PRAGMA user_version")).toInt();
}

// The book at `book` as a start leaves it: of this version, its kept part equal to a fresh
// reckoning, whole, with nothing beside it once closed.
void expectBroughtUp(const QString& book)
{
    {
        db::Connection conn;
        appdb::openOrCreate(conn, book);
        EXPECT_EQ(conn.scalar(QStringLiteral("PRAGMA user_version")).toInt(), appdb::KeptVersion);
        EXPECT_FALSE(appdb::compareKeptTotals(conn).any());
        EXPECT_EQ(conn.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        EXPECT_GT(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM TrackedOrderLines")).toInt(), 0);
    }
    EXPECT_EQ(filesBeside(book), QStringList{QStringLiteral("Uninstall.db")});
}

// A start of this version on a book of this version or of the release before: only the older one
// is brought up, whole, its watch told as the work goes and that it was done.
TEST(BringingUp, AStartBringsABookOfTheReleaseBeforeUpWholeAndTellsItsWatchAsItGoes)
{
    const struct {
        const char* name;
        bool releaseBefore;
    } rows[] = {
        {"a book of this version", false},
        {"a book of the release before", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        fixtures::TestDatabase db;
        const QString book = bookOfOrders(db, row.releaseBefore);
        Told told;
        appdb::KeptMends mends;
        {
            db::Connection conn;
            appdb::openOrCreate(conn, book, &told);
            mends = appdb::ensureKeptTotals(conn); // nothing left to do
            EXPECT_FALSE(mends.any());
        }
        EXPECT_EQ(told.book, book);
        EXPECT_EQ(told.ends, 1);
        EXPECT_TRUE(told.broughtUp);
        if (row.releaseBefore) {
            // Told at the work's first step, and of a work the book's size foretells.
            EXPECT_GE(told.steps, 1);
            EXPECT_GT(told.expected, 0);
        }
        expectBroughtUp(book);
    }
}

// Run by the test below as a start of its own on the book TARVO_BOOK: says "working" once its
// bringing up has begun, and goes on with it only once its standard input has ended (or is
// killed meanwhile); says "opened" once the book is open.
class StartHeldInItsWork : public ::testing::Test {
    struct Held : appdb::UpgradeWatch {
        bool said = false;
        void begun(const QString&) override {}
        void advanced(qint64, qint64) override
        {
            if (said)
                return;
            said = true;
            std::cout << "working" << std::endl;
            for (std::string line; std::getline(std::cin, line);) {
            }
        }
        void ended(bool) override {}
    };
    void TestBody() override
    {
        Held held;
        db::Connection conn;
        appdb::openOrCreate(conn, qEnvironmentVariable("TARVO_BOOK"), &held);
        std::cout << "opened" << std::endl;
    }
};
const bool startHeld = fixtures::registerChildTest<StartHeldInItsWork>("StartHeldInItsWork");


// While a start brings the book up, a second start says so at once and writes nothing; the first
// goes on to the end. A start killed in the work leaves the book as the release before wrote it,
// whole, and its mark beside it held by no one: the next start brings the book up and removes it.
TEST(BringingUp, ASecondStartMeanwhileSaysAnotherStartBringsTheBookUpAndAKilledOneLeavesItWhole)
{
    const struct {
        const char* name;
        bool killed;
    } rows[] = {
        {"a second start while the first works", false},
        {"the first start killed in its work", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        fixtures::TestDatabase db;
        const QString book = bookOfOrders(db, true);
        QProcess first;
        fixtures::startChild(first, "StartHeldInItsWork", {QStringLiteral("TARVO_BOOK=") + book});
        ASSERT_TRUE(fixtures::childSays(first, "working")) << first.readAll().toStdString();
        EXPECT_TRUE(QFileInfo::exists(appdb::upgradeMarkPath(book)));
        if (row.killed) {
            first.kill();
            ASSERT_TRUE(first.waitForFinished(60000));
            EXPECT_EQ(versionOf(book), fixtures::ReleaseBeforeVersion);
            db::Connection look(book, db::Connection::OpenMode::ReadOnly);
            EXPECT_EQ(look.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
            EXPECT_EQ(look.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'TrackedOrderLines'"))
                          .toInt(),
                      0);
        } else {
            Told told;
            try {
                db::Connection second;
                appdb::openOrCreate(second, book, &told);
                ADD_FAILURE() << "the second start opened the book";
            } catch (const appdb::OpenRefused& e) {
                EXPECT_STREQ(e.what(), "The database is being brought up to this version of the program by another "
                                       "start of the program.\n\nTry again once that start shows its login window.");
            }
            EXPECT_EQ(told.book, QString()); // it did no work of its own
            first.closeWriteChannel();
            ASSERT_TRUE(fixtures::childSays(first, "opened")) << first.readAll().toStdString();
            ASSERT_TRUE(first.waitForFinished(60000));
            EXPECT_EQ(first.exitCode(), 0) << first.readAll().toStdString();
            EXPECT_EQ(versionOf(book), appdb::KeptVersion);
        }
        expectBroughtUp(book);
    }
}

// Run by the test below in a process of its own: a start whose work cannot be done, under a
// file-size limit (as "ulimit -f" sets it) that the side files fit in (the book, larger, is only
// read) but not the work, or while another program (the release before, say) holds the book in a
// write of its own.
class BringingUpThatFails : public ::testing::Test {
    void TestBody() override
    {
        db::keepRunningAtFileSizeLimit(); // as the program's start does
        const struct {
            const char* name;
            rlim_t limit; // 0: none
            bool anotherWriting;
            const char* said;
        } rows[] = {
            {"past the file-size limit", 64 * 1024, false,
             "The database could not be brought up to this version of the program; it is left as it was. The "
             "file-size limit set for the program was reached: start the program without that limit (or with a "
             "larger one), then try again."},
            {"another program writing", 0, true,
             "The database could not be brought up to this version of the program; it is left as it was. Another "
             "program is writing to the database; try again."},
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.name);
            fixtures::TestDatabase db;
            const QString book = bookOfOrders(db, true);
            db::Connection another;
            if (row.anotherWriting) {
                another.open(book);
                another.executeScript(QStringLiteral("BEGIN IMMEDIATE"));
            }
            const QByteArray before = bytesOf(book);
            const QStringList beside = filesBeside(book);
            rlimit unlimited{};
            ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &unlimited), 0);
            rlimit small = unlimited;
            if (row.limit != 0)
                small.rlim_cur = row.limit;
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
            Told told;
            QString said;
            try {
                db::Connection conn;
                appdb::openOrCreate(conn, book, &told);
            } catch (const std::exception& e) {
                said = QString::fromUtf8(e.what());
            }
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &unlimited), 0);
            EXPECT_EQ(said, QString::fromLatin1(row.said));
            EXPECT_EQ(told.ends, 1);
            EXPECT_FALSE(told.broughtUp);
            EXPECT_TRUE(bytesOf(book) == before);
            EXPECT_EQ(filesBeside(book), beside);
            another.close();
            expectBroughtUp(book);
        }
    }
};
const bool thatFails = fixtures::registerChildTest<BringingUpThatFails>("BringingUpThatFails");

// A bringing up that fails says so in words that tell the book was left as it was, and it was:
// the next start brings it up.
TEST(BringingUp, AFailedBringingUpSaysTheBookIsLeftAsItWas)
{
    const fixtures::ChildEnd end = fixtures::runChild("BringingUpThatFails");
    EXPECT_FALSE(end.crashed) << "the process was ended: " << end.output.toStdString();
    EXPECT_TRUE(end.ran) << end.output.toStdString();
}

} // namespace

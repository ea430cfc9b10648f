// A read aside: its result is given for the key it was read for while the book stands as it was
// when the read was started, and never once anything was committed since, by the window's
// connection or another; a read that fails or was never started gives none, and none is started
// where it would not see what the window sees or would hold the book's saves; closing the
// window stops an endless read.

#include "fixtures/NoSharedMemory.h"
#include "fixtures/Patience.h"
#include "platform/db/Connection.h"
#include "platform/db/ReadAside.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace {

const QString Sum = QStringLiteral("SELECT SUM(Amount) FROM Lines");

class ReadAsideTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("book.db"));
        window.open(path, db::Connection::OpenMode::OpenOrCreate);
        window.execute(QStringLiteral("CREATE TABLE Lines (Amount INTEGER)"));
        window.execute(QStringLiteral("INSERT INTO Lines VALUES (1250), (375)"));
        other.open(path);
    }

    // The sum of the lines, read aside under `key`.
    void startSum(db::ReadAside<qint64>& aside, const QString& key = QStringLiteral("party 1"))
    {
        aside.start(key, [reads = reads](db::Connection& conn) {
            ++*reads;
            return conn.scalar(Sum).toLongLong();
        });
    }

    QTemporaryDir dir;
    QString path;
    db::Connection window; // the window's connection
    db::Connection other;  // another copy of the program
    std::shared_ptr<std::atomic<int>> reads = std::make_shared<std::atomic<int>>(0);
};

// Opens `gate` when the window asks whether its book is still the one read aside.
int openOnAsking(unsigned, void* gate, void* stmt, void*)
{
    if (QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt))) == QStringLiteral("PRAGMA data_version"))
        static_cast<std::atomic<bool>*>(gate)->store(true);
    return 0;
}

TEST_F(ReadAsideTest, TheResultStandsOnlyWhileTheBookIsAsItWasRead)
{
    struct Case {
        const char* what;
        std::function<void(db::Connection& window, db::Connection& other)> between;
        QString askedKey;
        std::optional<qint64> given;
        // Still running when asked: it goes on only once the window asks (its key pressed), or
        // never; whether it then ran to its end (waited for) or was stopped.
        std::optional<bool> runsToItsEnd{};
        bool goesOnWhenAsked = false;
    };
    const std::vector<Case> cases{
        {"nothing committed since", [](db::Connection&, db::Connection&) {}, QStringLiteral("party 1"), 1625},
        // Waited for, as the window's own read would take at least as long: the same plain sum,
        // read once, to its end.
        {"asked while still running, nothing committed since", [](db::Connection&, db::Connection&) {},
         QStringLiteral("party 1"), 1625, true, true},
        {"a read of the window's own meanwhile",
         [](db::Connection& w, db::Connection&) { w.scalar(QStringLiteral("SELECT COUNT(*) FROM Lines")); },
         QStringLiteral("party 1"), 1625},
        {"another copy saved a line",
         [](db::Connection&, db::Connection& o) { o.execute(QStringLiteral("INSERT INTO Lines VALUES (5)")); },
         QStringLiteral("party 1"), std::nullopt},
        {"the window saved a line",
         [](db::Connection& w, db::Connection&) { w.execute(QStringLiteral("INSERT INTO Lines VALUES (5)")); },
         QStringLiteral("party 1"), std::nullopt},
        {"the window changed a line to its own amount",
         [](db::Connection& w, db::Connection&) { w.execute(QStringLiteral("UPDATE Lines SET Amount = Amount")); },
         QStringLiteral("party 1"), std::nullopt},
        {"asked for another party", [](db::Connection&, db::Connection&) {}, QStringLiteral("party 2"), std::nullopt},
        // Of no use: stopped at once, never waited for, and the window reads itself.
        {"asked while still running, another copy saved a line since",
         [](db::Connection&, db::Connection& o) { o.execute(QStringLiteral("INSERT INTO Lines VALUES (5)")); },
         QStringLiteral("party 1"), std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto ended = std::make_shared<std::atomic<int>>(0);
        {
            std::atomic<bool> gate{false}; // outlives the reading thread, which the reader ends
            db::ReadAside<qint64> aside(window);
            if (c.runsToItsEnd) {
                aside.start(QStringLiteral("party 1"), [reads = reads, ended, gate = &gate](db::Connection& conn) {
                    ++*reads;
                    // Many times longer than the sum itself, unless the window asks first.
                    for (int step = 0; step < 1000000 && !gate->load(); ++step)
                        conn.scalar(QStringLiteral("SELECT 1"));
                    const qint64 sum = conn.scalar(Sum).toLongLong();
                    ++*ended;
                    return sum;
                });
            } else {
                startSum(aside);
            }
            c.between(window, other);
            if (c.goesOnWhenAsked)
                sqlite3_trace_v2(window.handle(), SQLITE_TRACE_STMT, openOnAsking, &gate);
            EXPECT_EQ(aside.result(c.askedKey), c.given);
            sqlite3_trace_v2(window.handle(), 0, nullptr, nullptr);
            if (c.runsToItsEnd) {
                EXPECT_EQ(ended->load(), *c.runsToItsEnd ? 1 : 0);
            }
        }
        EXPECT_EQ(db::ReadAsideRun::running(), 0);
        // What is given is what plain SQL reads of the book as it stands.
        if (c.given) {
            EXPECT_EQ(*c.given, window.scalar(Sum).toLongLong());
        }
    }
}

TEST_F(ReadAsideTest, ARunningReadIsWaitedForAndNotStartedAgainForTheSameKey)
{
    db::ReadAside<qint64> aside(window);
    startSum(aside);
    startSum(aside);
    EXPECT_EQ(aside.result(QStringLiteral("party 1")), 1625);
    startSum(aside);
    EXPECT_EQ(aside.result(QStringLiteral("party 1")), 1625);
    EXPECT_EQ(reads->load(), 1);
    // Another key is read anew, and the first is no longer given.
    startSum(aside, QStringLiteral("party 2"));
    EXPECT_EQ(aside.result(QStringLiteral("party 2")), 1625);
    EXPECT_EQ(aside.result(QStringLiteral("party 1")), std::nullopt);
    EXPECT_EQ(reads->load(), 2);
    // Once the book changed, the same key is read again, and sees the change.
    other.execute(QStringLiteral("INSERT INTO Lines VALUES (5)"));
    startSum(aside, QStringLiteral("party 2"));
    EXPECT_EQ(aside.result(QStringLiteral("party 2")), 1630);
    EXPECT_EQ(reads->load(), 3);
}

TEST_F(ReadAsideTest, NothingIsGivenWhereTheReadCouldNotSeeWhatTheWindowSees)
{
    // Inside the window's transaction: its changes are not the book's yet.
    {
        window.execute(QStringLiteral("BEGIN"));
        window.execute(QStringLiteral("INSERT INTO Lines VALUES (5)"));
        db::ReadAside<qint64> aside(window);
        startSum(aside);
        window.execute(QStringLiteral("COMMIT"));
        EXPECT_EQ(aside.result(QStringLiteral("party 1")), std::nullopt);
    }
    // A book without the WAL: a read aside would keep its saves waiting, whether taken when
    // asked or handed over as it ends (the dashboard's figures).
    {
        QTemporaryDir share;
        ASSERT_TRUE(share.isValid());
        const fixtures::NoSharedMemory noSharedMemory;
        db::Connection book(share.filePath(QStringLiteral("book.db")), db::Connection::OpenMode::OpenOrCreate);
        ASSERT_FALSE(book.walGranted());
        book.execute(QStringLiteral("CREATE TABLE Lines (Amount INTEGER)"));
        db::ReadAside<qint64> aside(book);
        startSum(aside);
        EXPECT_EQ(aside.result(QStringLiteral("party 1")), std::nullopt);
        QObject window;
        int arrived = 0;
        EXPECT_EQ(aside.start(
                      QStringLiteral("figures"), [reads = reads](db::Connection&) { return qint64(++*reads); }, &window,
                      [&arrived](std::optional<qint64>) { ++arrived; }),
                  db::ReadAsideRun::Start::Refused);
        EXPECT_EQ(db::ReadAsideRun::running(), 0);
        QCoreApplication::processEvents();
        EXPECT_EQ(arrived, 0);
        EXPECT_EQ(reads->load(), 0);
    }
    // A read that fails gives nothing, and starting it again reads again.
    {
        db::ReadAside<qint64> aside(window);
        const auto fails = [reads = reads](db::Connection& conn) {
            ++*reads;
            return conn.scalar(QStringLiteral("SELECT SUM(Amount) FROM NoSuchTable")).toLongLong();
        };
        aside.start(QStringLiteral("party 1"), fails);
        EXPECT_EQ(aside.result(QStringLiteral("party 1")), std::nullopt);
        aside.start(QStringLiteral("party 1"), fails);
        EXPECT_EQ(aside.result(QStringLiteral("party 1")), std::nullopt);
        EXPECT_EQ(reads->load(), 2);
    }
    EXPECT_EQ(db::ReadAsideRun::running(), 0);
}

// A read handed over as it ends (the dashboard's figures): what it read arrives on the window's
// thread, the saved book even while the window's connection is half-way through a save; once a
// read is started again, what the one before read never arrives; a read that fails arrives as
// none, for the window to read itself.
TEST_F(ReadAsideTest, AReadHandedOverArrivesOnTheWindowsThreadOnlyForItsLatestStart)
{
    QObject receiver;
    std::vector<std::optional<qint64>> arrived;
    const auto onArrival = [&arrived, &receiver](std::optional<qint64> sum) {
        EXPECT_EQ(QThread::currentThread(), receiver.thread());
        arrived.push_back(sum);
    };
    db::ReadAside<qint64> aside(window);
    // The first has ended, what it read on its way to the window, when the next starts.
    ASSERT_EQ(aside.start(
                  QStringLiteral("figures"), [](db::Connection&) { return qint64(1); }, &receiver, onArrival),
              db::ReadAsideRun::Start::Started);
    while (db::ReadAsideRun::running() > 0)
        std::this_thread::yield();
    window.execute(QStringLiteral("BEGIN"));
    window.execute(QStringLiteral("INSERT INTO Lines VALUES (5)"));
    ASSERT_EQ(aside.start(
                  QStringLiteral("figures"), [](db::Connection& conn) { return conn.scalar(Sum).toLongLong(); }, &receiver,
                  onArrival),
              db::ReadAsideRun::Start::Started);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !arrived.empty() && db::ReadAsideRun::running() == 0; }, fixtures::PatienceMs));
    EXPECT_EQ(arrived, (std::vector<std::optional<qint64>>{1625}));
    window.execute(QStringLiteral("ROLLBACK"));
    ASSERT_EQ(aside.start(
                  QStringLiteral("figures"),
                  [](db::Connection& conn) { return conn.scalar(QStringLiteral("SELECT SUM(Amount) FROM NoSuchTable")).toLongLong(); },
                  &receiver, onArrival),
              db::ReadAsideRun::Start::Started);
    ASSERT_TRUE(QTest::qWaitFor([&] { return arrived.size() == 2 && db::ReadAsideRun::running() == 0; }, fixtures::PatienceMs));
    EXPECT_EQ(arrived, (std::vector<std::optional<qint64>>{1625, std::nullopt}));
}

// A read of several statements (the dashboard's figures) reads one book: what another copy
// commits between them is not in the later ones.
TEST_F(ReadAsideTest, AReadOfSeveralStatementsReadsOneBook)
{
    QObject receiver;
    std::optional<std::pair<qint64, qint64>> arrived;
    db::ReadAside<std::pair<qint64, qint64>> aside(window);
    aside.start(
        QStringLiteral("figures"),
        [path = path](db::Connection& conn) {
            const qint64 before = conn.scalar(Sum).toLongLong();
            db::Connection(path).execute(QStringLiteral("INSERT INTO Lines VALUES (5)"));
            return std::pair(before, conn.scalar(Sum).toLongLong());
        },
        &receiver, [&arrived](std::optional<std::pair<qint64, qint64>> sums) { arrived = sums; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return arrived.has_value(); }, fixtures::PatienceMs));
    EXPECT_EQ(*arrived, (std::pair<qint64, qint64>(1625, 1625)));
    EXPECT_EQ(window.scalar(Sum).toLongLong(), 1630);
}

TEST_F(ReadAsideTest, ClosingStopsAnEndlessReadAndItsEndWakesTheEventLoop)
{
    QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance();
    while (loop->processEvents(QEventLoop::AllEvents)) {
    }
    auto started = std::make_shared<std::atomic<bool>>(false);
    {
        db::ReadAside<qint64> aside(window);
        aside.start(QStringLiteral("party 1"), [started](db::Connection& conn) {
            started->store(true);
            // Hours of counting unless it is stopped.
            return conn
                .scalar(QStringLiteral("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < "
                                       "10000000000) SELECT COUNT(*) FROM c"))
                .toLongLong();
        });
        while (!started->load())
            std::this_thread::yield();
        EXPECT_EQ(db::ReadAsideRun::running(), 1);
    }
    EXPECT_EQ(db::ReadAsideRun::running(), 0);
    // The end posted an event, so that a loop waiting for the read wakes.
    EXPECT_TRUE(loop->processEvents(QEventLoop::AllEvents));
}

} // namespace

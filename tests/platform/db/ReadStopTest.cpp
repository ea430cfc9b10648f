// Stopping a read that runs on another connection and thread: whenever the stop comes, the
// read ends as interrupted instead of running to its end.

#include "platform/db/Connection.h"
#include "platform/db/ReadStop.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

namespace {

// Counts to ten thousand million: hours of work unless it is stopped.
const QString EndlessSum = QStringLiteral(
    "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 10000000000) SELECT COUNT(*) FROM c");
// A few thousand steps: over at once.
const QString ShortSum = QStringLiteral(
    "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 1000) SELECT SUM(i) FROM c");

class ReadStopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("book.db"));
        db::Connection make(path, db::Connection::OpenMode::OpenOrCreate);
        make.execute(QStringLiteral("CREATE TABLE T (x INTEGER)"));
    }

    QTemporaryDir dir;
    QString path;
};

TEST_F(ReadStopTest, AReadRunningOnAnotherThreadEndsAsInterrupted)
{
    db::ReadStop stop;
    std::atomic<bool> watching{false};
    std::optional<QString> failure;
    std::thread reader([&] {
        db::Connection conn(path, db::Connection::OpenMode::ReadOnly);
        try {
            const db::ReadStop::Watch watch(stop, conn);
            watching = true;
            conn.scalar(EndlessSum);
        } catch (const db::Error& e) {
            failure = e.message();
        }
    });
    while (!watching)
        std::this_thread::yield();
    // Before the statement starts or while it runs: either way it ends.
    stop.stop();
    reader.join();
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(*failure, QStringLiteral("interrupted"));
    EXPECT_TRUE(stop.stopped());
}

TEST_F(ReadStopTest, EveryLaterStatementOfTheReadEndsTooAndAStopBeforeTheWatchRefusesIt)
{
    db::Connection conn(path, db::Connection::OpenMode::ReadOnly);
    {
        db::ReadStop stop;
        const db::ReadStop::Watch watch(stop, conn);
        EXPECT_EQ(conn.scalar(ShortSum).toLongLong(), 500500);
        stop.stop();
        // No statement ran at the stop: the next long one is ended all the same.
        try {
            conn.scalar(EndlessSum);
            ADD_FAILURE() << "the read after the stop ran";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.message(), QStringLiteral("interrupted"));
        }
    }
    db::ReadStop early;
    early.stop();
    try {
        const db::ReadStop::Watch watch(early, conn);
        ADD_FAILURE() << "a stopped read was watched";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("interrupted"));
    }
    // A connection no longer watched reads as before, and a later stop does not reach it.
    early.stop();
    EXPECT_EQ(conn.scalar(ShortSum).toLongLong(), 500500);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 0);
}

} // namespace

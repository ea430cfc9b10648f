/*
 * Pins down a clock that can be stopped for tests: a fixed moment is what both now() and today()
 * give, and reset() hands the time back to the system. The setting outlives the call that made it,
 * so the fixture resets it after every test.
 */
#include "platform/text/Clock.h"

#include <gtest/gtest.h>

using text::Clock;

namespace {

class ClockTest : public testing::Test {
protected:
    void TearDown() override { Clock::reset(); }
};

} // namespace

TEST_F(ClockTest, FixedMomentIsTodayAndNow)
{
    const QDateTime moment(QDate(2010, 7, 1), QTime(23, 59, 58));
    Clock::setFixed(moment);
    EXPECT_EQ(Clock::now(), moment);
    EXPECT_EQ(Clock::today(), QDate(2010, 7, 1));

    Clock::setFixed(QDateTime(QDate(2030, 12, 31), QTime(0, 0)));
    EXPECT_EQ(Clock::today(), QDate(2030, 12, 31));
}

TEST_F(ClockTest, ResetReturnsToTheSystemClock)
{
    Clock::setFixed(QDateTime(QDate(2001, 1, 1), QTime(12, 0)));
    Clock::reset();
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = Clock::now();
    const QDate today = Clock::today();
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
    // Midnight may pass between the two system readings, so either date is right.
    EXPECT_TRUE(today == before.date() || today == after.date());
}

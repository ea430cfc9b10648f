#include "platform/ui/DeferredTimer.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kInterval = 20;
// Long enough for a timer of kInterval to have fired had it been going to.
constexpr int kWellAfter = 150;
// How long a wait for a countdown that is due may take on a loaded machine; it ends as soon
// as the timer fires.
constexpr int kPatience = 30000;

// These tests are about the countdown itself, so they let it run; every other test holds it.
class DeferredTimerTest : public ::testing::Test {
protected:
    DeferredTimerTest() { ui::DeferredTimer::holdCountdowns(false); }
    ~DeferredTimerTest() override { ui::DeferredTimer::holdCountdowns(true); }

    int runs = 0;
    ui::DeferredTimer timer{kInterval, [this] { ++runs; }};
    QSignalSpy ranSpy{&timer, &ui::DeferredTimer::ran};
};

TEST_F(DeferredTimerTest, ArmingTwiceBeforeItFiresRunsTheWorkOnce)
{
    timer.arm();
    timer.arm();
    EXPECT_TRUE(timer.isArmed());
    EXPECT_EQ(runs, 0); // never inside the arming handler

    ASSERT_TRUE(ranSpy.wait(kPatience));
    QTest::qWait(kWellAfter);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ranSpy.count(), 1);
    EXPECT_FALSE(timer.isArmed());
}

TEST_F(DeferredTimerTest, ArmingAgainAfterItFiredRunsAgain)
{
    timer.arm();
    ASSERT_TRUE(ranSpy.wait(kPatience));
    timer.arm();
    ASSERT_TRUE(ranSpy.wait(kPatience));
    QTest::qWait(kWellAfter);
    EXPECT_EQ(runs, 2);
}

TEST_F(DeferredTimerTest, FireNowRunsPendingWorkAtOnceAndOnlyOnce)
{
    timer.arm();
    EXPECT_TRUE(timer.fireNow());
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(timer.isArmed());
    EXPECT_FALSE(timer.fireNow());
    QTest::qWait(kWellAfter); // the countdown was stopped too
    EXPECT_EQ(runs, 1);
}

TEST_F(DeferredTimerTest, NothingRunsWhenNotArmed)
{
    EXPECT_FALSE(timer.fireNow());
    QTest::qWait(kWellAfter);
    EXPECT_EQ(runs, 0);
}

TEST_F(DeferredTimerTest, DisarmingDropsThePendingWork)
{
    timer.arm();
    timer.disarm();
    EXPECT_FALSE(timer.isArmed());
    QTest::qWait(kWellAfter);
    EXPECT_EQ(runs, 0);
}

TEST_F(DeferredTimerTest, ArmingDuringTheWorkGivesOneMoreRun)
{
    // The work re-arms itself the first time only: an arming made while the work runs is kept.
    timer.setWork([this] {
        if (++runs == 1) {
            timer.arm();
            timer.arm();
        }
    });
    timer.arm();
    EXPECT_TRUE(timer.fireNow());
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(timer.isArmed());
    ASSERT_TRUE(ranSpy.wait(kPatience));
    QTest::qWait(kWellAfter);
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(timer.isArmed());
}

// An action that reads what the work writes settles the timer first: pending work runs before
// it, once; with nothing pending the action goes on without a run.
TEST_F(DeferredTimerTest, SettleRunsPendingWorkBeforeTheActionGoesOn)
{
    timer.arm();
    EXPECT_TRUE(timer.settle());
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(timer.isArmed());
    EXPECT_TRUE(timer.settle());
    EXPECT_EQ(runs, 1);
}

// An action asked for from within the work (a message box's event loop) does not go on, and
// does not run the work inside itself.
TEST_F(DeferredTimerTest, SettleWhileTheWorkRunsHoldsTheAction)
{
    std::vector<bool> settled;
    timer.setWork([this, &settled] {
        ++runs;
        timer.arm();
        settled.push_back(timer.settle());
        timer.disarm();
    });
    timer.arm();
    EXPECT_TRUE(timer.settle());
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(settled, std::vector<bool>{false});
}

TEST_F(DeferredTimerTest, ArmingDoesNotRestartTheCountdown)
{
    // A coarse timer's deadline may stray by 5% of its interval, far less than the time let
    // pass here.
    ui::DeferredTimer slow(1000, [this] { ++runs; });
    slow.arm();
    QThread::msleep(300); // time passes and no event runs, so it cannot fire meanwhile
    const int before = slow.remainingMs();
    ASSERT_LT(before, 1000);
    slow.arm();
    // A restart would have set the countdown back to the whole interval.
    EXPECT_LE(slow.remainingMs(), before);
    EXPECT_EQ(runs, 0);
}

// A restart puts the countdown back to the whole interval (typing that goes on postpones the
// work), and the work still runs once.
TEST_F(DeferredTimerTest, RestartingPutsTheCountdownBack)
{
    ui::DeferredTimer slow(1000, [this] { ++runs; });
    slow.restart();
    QThread::msleep(300); // no event runs meanwhile
    const int before = slow.remainingMs();
    ASSERT_LT(before, 1000);
    slow.restart();
    EXPECT_GT(slow.remainingMs(), before);
    EXPECT_TRUE(slow.isArmed());
    EXPECT_TRUE(slow.fireNow());
    EXPECT_FALSE(slow.fireNow());
    EXPECT_EQ(runs, 1);
}

TEST(DeferredTimerHeld, AHeldCountdownRunsOnlyWhenFired)
{
    ASSERT_TRUE(ui::DeferredTimer::countdownsHeld()); // as every other test runs
    int runs = 0;
    ui::DeferredTimer t(1, [&runs] { ++runs; });
    t.arm();
    QTest::qWait(kWellAfter);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(t.isArmed());
    EXPECT_TRUE(t.fireNow());
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(t.isArmed());
}

} // namespace

#include "platform/ui/DeferredTimer.h"

namespace ui {

namespace {
bool held = false;
}

void DeferredTimer::holdCountdowns(bool hold)
{
    held = hold;
}

bool DeferredTimer::countdownsHeld()
{
    return held;
}

DeferredTimer::DeferredTimer(int intervalMs, Work work, QObject* parent)
    : QObject(parent)
    , work_(std::move(work))
{
    timer_.setSingleShot(true);
    timer_.setInterval(intervalMs);
    connect(&timer_, &QTimer::timeout, this, &DeferredTimer::onTimeout);
}

void DeferredTimer::arm()
{
    if (armed_)
        return;
    armed_ = true;
    if (!running_ && !held)
        timer_.start();
}

void DeferredTimer::restart()
{
    armed_ = true;
    if (!running_ && !held)
        timer_.start();
}

void DeferredTimer::disarm()
{
    armed_ = false;
    timer_.stop();
}

bool DeferredTimer::fireNow()
{
    if (!armed_ || running_)
        return false;
    timer_.stop();
    run();
    return true;
}

bool DeferredTimer::settle()
{
    if (running_)
        return false;
    fireNow();
    return true;
}

void DeferredTimer::onTimeout()
{
    if (armed_ && !running_)
        run();
}

void DeferredTimer::run()
{
    // Disarmed before the work, not after: an arming made while the work runs (from a
    // message box's event loop, say) then gives one more run instead of being lost.
    armed_ = false;
    running_ = true;
    struct Done {
        DeferredTimer* t;
        ~Done()
        {
            t->running_ = false;
            if (t->armed_ && !held)
                t->timer_.start();
        }
    } done{this};
    if (work_)
        work_();
    emit ran();
}

} // namespace ui

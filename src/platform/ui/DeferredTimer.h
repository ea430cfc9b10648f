#pragma once
// Work that must run after the current handler has returned (reloading a shared list,
// refreshing a dashboard) is started by arming a timer. Arming is idempotent: however often a
// timer is armed before it fires, its work runs once; each run disarms it. A timer that is on
// when the program starts is simply armed right after it is made.

#include <QObject>
#include <QTimer>

#include <functional>

namespace ui {

class DeferredTimer : public QObject {
    Q_OBJECT
public:
    using Work = std::function<void()>;

    explicit DeferredTimer(int intervalMs, Work work = {}, QObject* parent = nullptr);

    void setWork(Work work) { work_ = std::move(work); }
    int interval() const { return timer_.interval(); }
    void setInterval(int ms) { timer_.setInterval(ms); }

    // Switches the timer on. The work runs once the interval has passed, from the event loop.
    // Arming an armed timer changes nothing (the countdown is not restarted).
    void arm();
    // Switches the timer on and starts its countdown afresh, however far it had run: the work
    // runs once the interval has passed since the last call (what follows a code being typed
    // runs once the typing pauses).
    void restart();
    // Switches the timer off; pending work is dropped.
    void disarm();
    bool isArmed() const { return armed_; }
    // What is left of the countdown, in ms (-1 when it is not running).
    int remainingMs() const { return timer_.remainingTime(); }

    // Runs the pending work at once if the timer is armed (tests, and callers that need the
    // result before going on). Returns whether the work ran.
    bool fireNow();

    // Tests hold every countdown: armed work then runs only through fireNow, never because
    // real time passed, so that what a test reads does not depend on how busy the machine is.
    static void holdCountdowns(bool hold);
    static bool countdownsHeld();

    // Called first by every action that reads what the work brings up to date (Print, Display,
    // Export): pending work runs now, so a press that comes before the countdown's end never
    // reads what the work has yet to write. Returns whether the action may go on: false only
    // while the work itself is running, when a press can come only from within it (the event
    // loop of a message box it shows); the action then does nothing.
    bool settle();

signals:
    // After each run of the work.
    void ran();

private:
    void onTimeout();
    void run();

    QTimer timer_;
    Work work_;
    bool armed_ = false;
    bool running_ = false;
};

} // namespace ui

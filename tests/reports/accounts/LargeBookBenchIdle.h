#pragma once
// What a user waits for after a key in the large book's bench: the time from the key until the
// program is idle again (no event pending, no deferred work armed), and the median of runs.

#include "platform/db/ReadAside.h"
#include "platform/report/PreviewDialog.h"
#include "platform/ui/DeferredTimer.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace bench {

// Enter pressed in the grid until its cell cursor stands on `column` of `row`, as a user passes
// the cells between (Enter moves to the next cell one can type in); false when it got elsewhere.
inline bool enterTo(QTableView* grid, int row, int column)
{
    for (int key = 0; key < 32; ++key) {
        const QModelIndex at = grid->currentIndex();
        if (at.row() == row && at.column() == column)
            return true;
        if (at.row() > row)
            return false;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
    }
    return false;
}


// Enter on `button` with the focus on it, as a user at the keyboard presses a button (the
// program's window keys make Enter press a focused button).
inline void pressButton(QWidget* button)
{
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
}

// The print preview `dialog` is, shown and its first page painted; nullptr for any other dialog.
inline report::PreviewDialog* shownPreview(QDialog& dialog)
{
    auto* preview = qobject_cast<report::PreviewDialog*>(&dialog);
    if (preview) {
        preview->show();
        preview->grab();
    }
    return preview;
}

// Runs the event loop until nothing is left to do: every pending event handled, then the work of
// every armed deferred timer among `timers` (and of any owned by a window) run, again until no
// event is pending, none is armed and no read aside runs. An armed timer's work runs at once rather than after its
// countdown: the countdown is time the program waits, not work, and would measure the interval
// rather than the program; the work itself is what a user then waits for.
inline void runUntilIdle(const std::vector<ui::DeferredTimer*>& timers = {})
{
    for (;;) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        while (QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents))
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        bool ran = false;
        for (ui::DeferredTimer* t : timers)
            ran = (t && t->fireNow()) || ran;
        for (QWidget* w : QApplication::topLevelWidgets())
            for (ui::DeferredTimer* t : w->findChildren<ui::DeferredTimer*>())
                ran = t->fireNow() || ran;
        if (ran)
            continue;
        if (db::ReadAsideRun::running() == 0)
            return;
        // Each read aside posts an event as it ends.
        QAbstractEventDispatcher::instance()->processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// The milliseconds from `act` (the keys pressed) until the program is idle again.
template <typename Act>
double untilIdle(Act act, const std::vector<ui::DeferredTimer*>& timers = {})
{
    QElapsedTimer t;
    t.start();
    act();
    runUntilIdle(timers);
    return double(t.nsecsElapsed()) / 1e6;
}

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 1e18;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// What a key costs the user when the program's deferred work runs on its own countdowns, as in
// use (no timer fired by code): `wall` the milliseconds from the key until the program is idle
// again (no event pending, none of `timers` nor of any window's deferred timers armed, no read
// aside running), countdowns and reads aside included; `busy` the part of them the window's
// thread spent working rather than waiting for an event, a countdown or a read aside.
struct Settled {
    double wall = 0;
    double busy = 0;
};

inline bool anyArmed(const std::vector<ui::DeferredTimer*>& timers)
{
    for (ui::DeferredTimer* t : timers)
        if (t && t->isArmed())
            return true;
    for (QWidget* w : QApplication::topLevelWidgets())
        for (ui::DeferredTimer* t : w->findChildren<ui::DeferredTimer*>())
            if (t->isArmed())
                return true;
    return false;
}

template <typename Act>
Settled untilSettled(Act act, const std::vector<ui::DeferredTimer*>& timers = {})
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    QElapsedTimer wall;
    QElapsedTimer blockedSince;
    qint64 blocked = 0;
    bool waiting = false;
    const QMetaObject::Connection sleeps = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [&] {
        waiting = true;
        blockedSince.start();
    });
    const QMetaObject::Connection wakes = QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, [&] {
        if (waiting)
            blocked += blockedSince.nsecsElapsed();
        waiting = false;
    });
    wall.start();
    act();
    for (;;) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        while (dispatcher->processEvents(QEventLoop::AllEvents))
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!anyArmed(timers) && db::ReadAsideRun::running() == 0)
            break;
        dispatcher->processEvents(QEventLoop::WaitForMoreEvents);
    }
    const qint64 total = wall.nsecsElapsed();
    QObject::disconnect(sleeps);
    QObject::disconnect(wakes);
    return {double(total) / 1e6, double(total - blocked) / 1e6};
}

} // namespace bench

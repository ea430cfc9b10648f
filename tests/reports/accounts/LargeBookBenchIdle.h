#pragma once
// What a user waits for after a key in the large book's bench: the time from the key until the
// program is idle again (no event pending, no deferred work armed), and the median of runs.

#include "platform/report/PreviewDialog.h"
#include "platform/ui/DeferredTimer.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace bench {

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
// event is pending and none is armed. An armed timer's work runs at once rather than after its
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
        if (!ran)
            return;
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

} // namespace bench

#pragma once
// "Today" and "now" for the whole program. No code reads the system date directly, so that
// tests can fix the date.

#include <QDate>
#include <QDateTime>

namespace text {

class Clock {
public:
    static QDate today();
    static QDateTime now();
    // Tests: freeze the clock at `moment`; reset() returns to the system clock.
    static void setFixed(const QDateTime& moment);
    static void reset();
};

} // namespace text

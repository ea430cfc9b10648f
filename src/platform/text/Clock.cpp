/*
 * Gives the system's local date and time unless a fixed moment is set; today() asks now(), so both
 * follow the single moment in fixedMoment().
 */
#include "platform/text/Clock.h"

#include <optional>

namespace text {

namespace {
std::optional<QDateTime>& fixedMoment()
{
    static std::optional<QDateTime> moment;
    return moment;
}
} // namespace

QDate Clock::today()
{
    return now().date();
}

QDateTime Clock::now()
{
    const auto& fixed = fixedMoment();
    return fixed ? *fixed : QDateTime::currentDateTime();
}

void Clock::setFixed(const QDateTime& moment)
{
    fixedMoment() = moment;
}

void Clock::reset()
{
    fixedMoment().reset();
}

} // namespace text

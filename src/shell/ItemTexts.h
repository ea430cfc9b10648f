#pragma once
// How long an item's unit runs: the unit box takes 5 characters. The widest unit, in the
// widest capital, is what a printed column of units is drawn wide enough for, so that none
// there is made smaller or broken.

#include <QString>

namespace shell {

inline constexpr int UnitLength = 5;

inline QString widestUnit()
{
    return QString(UnitLength, QLatin1Char('W'));
}

} // namespace shell

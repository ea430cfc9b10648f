#pragma once
// How long an item's code and unit run: the code boxes of the item reports and the code columns
// of the grids take 25 characters, the unit box 5. The widest of each, in the widest capital,
// is what a printed column of them is drawn wide enough for, so that none there is made
// smaller or broken.

#include <QString>

namespace shell {

inline constexpr int ItemCodeLength = 25;
inline constexpr int UnitLength = 5;

inline QString widestItemCode()
{
    return QString(ItemCodeLength, QLatin1Char('W'));
}

inline QString widestUnit()
{
    return QString(UnitLength, QLatin1Char('W'));
}

} // namespace shell

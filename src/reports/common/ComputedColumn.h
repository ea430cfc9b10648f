#pragma once
// A layout's data with one column of one level worked out in C++ from the other columns of
// its row: a value that must be rounded as the program rounds money, which SQL's arithmetic
// cannot do. The column is a placeholder of the level's statement ("NULL AS ItemValues"), so
// that the layout finds it; every other value and chapter is read through unchanged.

#include "platform/report/DataSource.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

namespace reports {

// The value of the computed column in row `row` of `rows` (the level's other columns read
// through rows.value()).
using ComputeColumn = std::function<QVariant(const report::DataSource& rows, int row)>;

// `data` with `column` of the level reached through the chapters `path` (empty: the top
// rows; {"level2", "level3"}: the grandchildren) computed by `compute`. Names are matched
// without regard to case. Throws std::invalid_argument when a level reached lacks the column
// (the top rows at once, a chapter's rows when they are read).
std::shared_ptr<const report::DataSource> withComputedColumn(std::shared_ptr<const report::DataSource> data,
                                                             const QStringList& path, const QString& column,
                                                             ComputeColumn compute);

// `data` with the named REAL quantity columns (cartons, free goods) of its top rows read on
// the money scale: each value as text::Money, rounded half away from zero as the form's totals
// read it, so that printed sums equal the totals under the grid. Nulls stay null; a name the
// rows lack is passed over.
std::shared_ptr<const report::DataSource> onMoneyScale(std::shared_ptr<const report::DataSource> data,
                                                       const QStringList& realColumns);

} // namespace reports

#pragma once
// How the receivable and payable report grids show their cells: dates as "dd-MM-yyyy",
// amounts as "0.00;(0.00)" (a NULL as an empty cell), right-aligned.

#include "reports/common/GridCells.h"

#include <QString>
#include <QVariant>

#include <initializer_list>

namespace reports {

inline constexpr Qt::Alignment RightAligned = Qt::AlignRight | Qt::AlignVCenter;

} // namespace reports

class QTableView;

namespace reports {

// Sets each column's width to `widths` (pixels), widened where its caption needs more.
void fitColumns(QTableView* grid, std::initializer_list<int> widths);

} // namespace reports

/*
 * Sets table column widths from a caller's list, left to right, then lets the captions widen them.
 */
#include "reports/receivables/ReceivableGrid.h"

#include "platform/ui/GridColumns.h"

#include <QHeaderView>
#include <QTableView>

namespace reports {

void fitColumns(QTableView* grid, std::initializer_list<int> widths)
{
    int column = 0;
    for (int width : widths)
        grid->setColumnWidth(column++, width);
    ui::widenToCaptions(grid, 14);
}

} // namespace reports

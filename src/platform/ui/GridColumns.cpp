#include "platform/ui/GridColumns.h"

#include <QHeaderView>
#include <QTableView>

namespace ui {

void widenToCaptions(QTableView* grid, int padding)
{
    const QAbstractItemModel* model = grid->model();
    if (!model)
        return;
    const QFontMetrics metrics = grid->horizontalHeader()->fontMetrics();
    for (int c = 0; c < model->columnCount(); ++c) {
        const QString caption = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        const int wanted = metrics.horizontalAdvance(caption) + padding;
        if (grid->columnWidth(c) < wanted)
            grid->setColumnWidth(c, wanted);
    }
}

} // namespace ui

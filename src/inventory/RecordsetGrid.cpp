/*
 * Shows a db::Recordset in a table widget that the user can read but not edit. fillGrid rebuilds
 * headings, cells and current row on each call. It walks the recordset from its first row, so grid
 * row n shows position n and the current row carries over by number.
 */
#include "inventory/RecordsetGrid.h"

#include "platform/db/Recordset.h"
#include "platform/text/Format.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidget>

namespace inventory {

void setUpReadOnlyGrid(QTableWidget* grid)
{
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setTabKeyNavigation(false); // Tab goes on to the next control, not the next cell
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->horizontalHeader()->setHighlightSections(false);
}

void fillGrid(QTableWidget* grid, db::Recordset& rs, const std::vector<GridColumn>& columns)
{
    // Holds back the grid's signals until return, so that connected handlers do not react to
    // half-filled rows or to the setCurrentCell calls below.
    const QSignalBlocker quiet(grid);
    grid->clearContents();
    grid->setColumnCount(int(columns.size()));
    QStringList headings;
    for (const GridColumn& c : columns)
        headings << c.heading;
    grid->setHorizontalHeaderLabels(headings);
    grid->setRowCount(rs.count());

    // The loop moves the recordset, so its position is taken first.
    const int current = rs.at();
    int row = 0;
    for (bool on = rs.first(); on; on = rs.next(), ++row) {
        for (int col = 0; col < int(columns.size()); ++col) {
            const GridColumn& c = columns[std::size_t(col)];
            QString shown;
            if (!rs.isNull(c.field)) {
                if (c.kind == GridColumn::Amount)
                    shown = text::formatNumber(rs.money(c.field), c.format);
                else if (c.kind == GridColumn::Quantity)
                    shown = text::formatNumber(rs.real(c.field), c.format);
                else
                    shown = rs.text(c.field);
            }
            auto* cell = new QTableWidgetItem(shown);
            if (c.kind != GridColumn::Text)
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->setItem(row, col, cell);
        }
    }
    // A position from 0 to count - 1 is restored; another, such as -1, falls back to the first
    // row, if there is one.
    if (current >= 0 && current < rs.count()) {
        rs.seek(current);
        grid->setCurrentCell(current, 0);
    } else {
        rs.first();
        if (rs.hasRow())
            grid->setCurrentCell(0, 0);
    }
}

} // namespace inventory

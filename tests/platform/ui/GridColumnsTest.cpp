#include "platform/ui/GridColumns.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// A column narrower than its caption grows to the caption plus the padding; one already wider
// keeps its width.
TEST(GridColumnsTest, WidensOnlyTheColumnsNarrowerThanTheirCaptions)
{
    QStandardItemModel model(1, 2);
    model.setHorizontalHeaderLabels({QStringLiteral("A rather long caption"), QStringLiteral("Id")});
    QTableView grid;
    grid.setModel(&model);
    grid.setColumnWidth(0, 10);
    grid.setColumnWidth(1, 300);
    const QFontMetrics metrics = grid.horizontalHeader()->fontMetrics();
    const int wanted = metrics.horizontalAdvance(QStringLiteral("A rather long caption")) + 14;
    ASSERT_GT(wanted, grid.columnWidth(0));
    ASSERT_LT(wanted, 300);

    ui::widenToCaptions(&grid, 14);

    EXPECT_EQ(grid.columnWidth(0), wanted);
    EXPECT_EQ(grid.columnWidth(1), 300);
    // Run again, nothing moves.
    ui::widenToCaptions(&grid, 14);
    EXPECT_EQ(grid.columnWidth(0), wanted);
    EXPECT_EQ(grid.columnWidth(1), 300);
}

} // namespace

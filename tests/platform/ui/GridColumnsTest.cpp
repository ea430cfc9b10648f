#include "platform/ui/GridColumns.h"

#include <QDate>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>

#include <cmath>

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

QString amountCell(const QVariant& v)
{
    // "0.00;(0.00)" as the report grids write it.
    const double d = v.toDouble();
    const QString digits = QString::number(std::abs(d), 'f', 2);
    return d < 0 ? QLatin1Char('(') + digits + QLatin1Char(')') : digits;
}

QString dateCell(const QVariant& v)
{
    const QDate d = QDate::fromString(v.toString(), Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : v.toString();
}

TEST(GridColumnsTest, TheWidestValueOfAColumnIsWrittenThroughItsFormat)
{
    EXPECT_EQ(ui::widestFormatted(amountCell), "(999999999.99)");
    EXPECT_EQ(ui::widestFormatted(dateCell), "28-12-2000");
    EXPECT_EQ(ui::widestFormatted({}), "");
    // A format that writes text as it stands is neither.
    EXPECT_EQ(ui::widestFormatted([](const QVariant& v) { return v.toString(); }), "");
}

// Number and code columns hold their widest values; the description gives width back, down to
// its caption, where the grid is narrower than its columns, and takes it again as it grows.
TEST(GridColumnsTest, NumbersAndCodesKeepTheirWidthAndTheDescriptionGivesWayFirst)
{
    QStandardItemModel model(1, 3);
    model.setHorizontalHeaderLabels({QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Amount")});
    model.setItem(0, 0, new QStandardItem(QStringLiteral("8901234567890123456789012")));
    model.setItem(0, 1, new QStandardItem(QStringLiteral("A long description of the goods sold")));
    model.setItem(0, 2, new QStandardItem(QStringLiteral("12.00")));
    QTableView grid;
    grid.setModel(&model);
    grid.setColumnWidth(0, 40);
    grid.setColumnWidth(1, 500);
    grid.setColumnWidth(2, 40);
    grid.resize(500, 200);
    grid.show();
    const QStringList widest{{}, {}, QStringLiteral("(999999999.99)")};

    ui::fitColumns(&grid, 0, widest);

    const QFontMetrics cells = grid.fontMetrics();
    EXPECT_GE(grid.columnWidth(0), cells.horizontalAdvance(QStringLiteral("8901234567890123456789012")));
    EXPECT_GE(grid.columnWidth(2), cells.horizontalAdvance(QStringLiteral("(999999999.99)")));
    EXPECT_LT(grid.columnWidth(1), 500);
    EXPECT_EQ(grid.columnWidth(0) + grid.columnWidth(1) + grid.columnWidth(2), grid.viewport()->width());

    grid.resize(1400, 200);
    ui::fitColumns(&grid, 0, widest);
    EXPECT_EQ(grid.columnWidth(1), 500);

    grid.resize(100, 200);
    ui::fitColumns(&grid, 0, widest);
    EXPECT_GE(grid.columnWidth(1), grid.horizontalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("Description")));
}

} // namespace

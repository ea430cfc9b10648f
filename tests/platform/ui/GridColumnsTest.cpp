#include "platform/ui/GridColumns.h"

#include <QApplication>
#include <QDate>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QStandardItemModel>
#include <QStyle>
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

// A code column held to 15 characters widens for the first 15 characters of a longer code and
// no further, leaving the room to the description; an unheld one holds the code whole.
TEST(GridColumnsTest, AHeldCodeColumnWidensForItsFirstCharactersOnly)
{
    const QString code = QStringLiteral("89012345678901234567");
    struct Case {
        int chars;
        QString sizedBy;
    };
    for (const Case& c : {Case{15, code.left(15)}, Case{0, code}}) {
        QStandardItemModel model(1, 2);
        model.setHorizontalHeaderLabels({QStringLiteral("Code"), QStringLiteral("Description")});
        model.setItem(0, 0, new QStandardItem(code));
        model.setItem(0, 1, new QStandardItem(QStringLiteral("Super Saver Family Pack of Twelve")));
        QTableView grid;
        grid.setModel(&model);
        grid.setColumnWidth(0, 20);
        ui::limitCodeColumn(&grid, 0, c.chars);
        EXPECT_EQ(ui::codeShownPart(&grid, 0, code), c.sizedBy);
        EXPECT_EQ(ui::codeShownPart(&grid, 1, code), code);

        ui::fitColumns(&grid);

        const int margin = 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1) + 2;
        EXPECT_EQ(grid.columnWidth(0), grid.fontMetrics().horizontalAdvance(c.sizedBy) + margin) << c.chars;
    }
}

// Blank rows show no words to choose the giving column by: the one named gives way, even
// where a wider blank column stands beside it.
TEST(GridColumnsTest, TheNamedColumnGivesWayAmongBlankRows)
{
    QStandardItemModel model(5, 3);
    model.setHorizontalHeaderLabels({QStringLiteral("Description"), QStringLiteral("Amount"), QStringLiteral("Packing")});
    QTableView grid;
    grid.setModel(&model);
    grid.setColumnWidth(0, 300);
    grid.setColumnWidth(2, 400);
    grid.resize(700, 200);
    ui::giveWayFirst(&grid, 0);
    EXPECT_EQ(ui::givingWayColumn(&grid), 0);
    grid.show();
    const QStringList widest{{}, QStringLiteral("(999999999.99)"), {}};

    ui::fitColumns(&grid, 0, widest);

    EXPECT_EQ(grid.columnWidth(2), 400);
    EXPECT_LT(grid.columnWidth(0), 300);
    EXPECT_EQ(grid.columnWidth(0) + grid.columnWidth(1) + grid.columnWidth(2), grid.viewport()->width());
    EXPECT_EQ(ui::givingWayColumn(&grid), 0);
}

// Emptied, a grid keeps its row-number column, so its columns do not move left.
TEST(GridColumnsTest, TheRowNumberColumnStaysWhenTheGridIsEmptied)
{
    QStandardItemModel model(3, 2);
    QTableView grid;
    grid.setModel(&model);
    grid.resize(400, 200);
    grid.show();
    ui::fitColumns(&grid);
    QApplication::processEvents();
    const int withRows = grid.viewport()->x();
    ASSERT_GT(grid.verticalHeader()->width(), 0);

    model.removeRows(0, 3);
    ui::fitColumns(&grid);
    QApplication::processEvents();

    EXPECT_EQ(grid.viewport()->x(), withRows);
}

// The boxes under a grid stand at their columns' left edges, as wide as the columns, and
// follow a column that grows and the grid scrolled sideways.
// A grid kept fitted widens a code column when a longer code comes in after it was shown (a
// typed or picked item code), and never narrows it again.
TEST(GridColumnsTest, AKeptGridWidensForACodeThatComesLater)
{
    QStandardItemModel model(3, 2);
    model.setHorizontalHeaderLabels({QStringLiteral("Item Code"), QStringLiteral("Description")});
    QTableView grid;
    grid.setModel(&model);
    grid.resize(800, 300);
    ui::keepColumnsFitted(&grid);
    grid.show();
    QApplication::processEvents();
    const int before = grid.columnWidth(0);
    const QString code = QStringLiteral("8964000123456789012345678");
    const int needed = grid.fontMetrics().horizontalAdvance(code);
    ASSERT_LT(before, needed);
    model.setData(model.index(1, 0), code);
    QApplication::processEvents();
    EXPECT_GT(grid.columnWidth(0), needed);
    const int wide = grid.columnWidth(0);
    model.setData(model.index(1, 0), QStringLiteral("A1"));
    QApplication::processEvents();
    EXPECT_EQ(grid.columnWidth(0), wide);
}

TEST(GridColumnsTest, BoxesStayUnderTheirColumns)
{
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    QStandardItemModel model(3, 4);
    auto* grid = new QTableView(&form);
    grid->setModel(&model);
    for (int c = 0; c < 4; ++c)
        grid->setColumnWidth(c, 150);
    auto* row = new QWidget(&form);
    row->setFixedHeight(24);
    auto* first = new QLineEdit(row);
    auto* third = new QLineEdit(row);
    layout->addWidget(grid);
    layout->addWidget(row);
    ui::keepUnderColumns(grid, row, {{first, 0}, {third, 2, 2, 20}});
    form.resize(900, 300);
    form.show();
    QApplication::processEvents();

    const auto leftOf = [&](int column) {
        return row->mapFrom(&form, grid->viewport()->mapTo(&form, QPoint(grid->columnViewportPosition(column), 0))).x();
    };
    EXPECT_EQ(first->geometry(), QRect(leftOf(0), 0, 150, 24));
    EXPECT_EQ(third->geometry(), QRect(leftOf(2), 2, 150, 20));

    grid->setColumnWidth(0, 200);
    EXPECT_EQ(first->width(), 200);
    EXPECT_EQ(third->x(), leftOf(2));
}

// A box whose column lies beyond the grid's right edge, or is scrolled out of view on the left,
// stands at that edge of the cells instead, its figure in view; boxes on one line keep their
// order and do not cover each other, and a box whose column shows stays under it.
TEST(GridColumnsTest, ABoxWhoseColumnIsOutOfViewStaysInView)
{
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    QStandardItemModel model(3, 6);
    auto* grid = new QTableView(&form);
    grid->setModel(&model);
    for (int c = 0; c < 6; ++c)
        grid->setColumnWidth(c, 120);
    auto* row = new QWidget(&form);
    row->setFixedHeight(24);
    auto* first = new QLineEdit(row);
    auto* fifth = new QLineEdit(row);
    auto* sixth = new QLineEdit(row);
    layout->addWidget(grid);
    layout->addWidget(row);
    ui::keepUnderColumns(grid, row, {{first, 0}, {fifth, 4}, {sixth, 5}});
    form.resize(420, 300);
    form.show();
    QApplication::processEvents();

    const auto cellsLeft = [&] { return row->mapFrom(&form, grid->viewport()->mapTo(&form, QPoint(0, 0))).x(); };
    const int cellsRight = cellsLeft() + grid->viewport()->width();
    ASSERT_LT(cellsRight, row->width() + 1);
    ASSERT_GT(grid->horizontalHeader()->length(), grid->viewport()->width());
    // Columns 5 and 6 lie beyond the right edge.
    EXPECT_EQ(first->geometry(), QRect(cellsLeft(), 0, 120, 24));
    EXPECT_EQ(sixth->geometry(), QRect(cellsRight - 120, 0, 120, 24));
    EXPECT_EQ(fifth->geometry(), QRect(cellsRight - 240, 0, 120, 24));

    // Scrolled to the right end: the last columns show, the first lies out of view on the left.
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    const auto leftOf = [&](int column) { return cellsLeft() + grid->columnViewportPosition(column); };
    ASSERT_LT(grid->columnViewportPosition(0), 0);
    EXPECT_EQ(sixth->x(), leftOf(5));
    EXPECT_EQ(fifth->x(), leftOf(4));
    EXPECT_EQ(first->geometry(), QRect(cellsLeft(), 0, 120, 24));
}

} // namespace

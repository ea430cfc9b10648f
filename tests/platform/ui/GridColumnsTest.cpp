#include "platform/ui/GridColumns.h"

#include <QApplication>
#include <QDate>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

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

// Before any value comes in, a number column holds what a user types into a line: seven digits
// before the point, written the way the column writes its widest value.
TEST(GridColumnsTest, ANumberColumnHoldsSevenTypedDigitsBeforeAnyValue)
{
    const struct {
        const char* widest;
        const char* entry;
    } cases[] = {
        {"-999,999,999.99", "9,999,999.99"}, {"(999999999.99)", "9999999.99"}, {"-999999999.9900", "9999999.9900"},
        {"-999999999", "9999999"},           {"12,345.00", "12,345.00"},         {"28-12-2000", "28-12-2000"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::entryWidthText(QString::fromLatin1(c.widest)), QString::fromLatin1(c.entry)) << c.widest;
}

int cellMargin(const QTableView& grid)
{
    return 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1) + 2;
}

// Shows `grid` as its window opens: fitted as it is shown, and the events after it run.
void open(QTableView& grid)
{
    grid.show();
    ui::fitColumns(&grid);
    QApplication::processEvents();
}

// In a grid read whole, a number column is as wide as the values it holds (seven typed digits
// at least), not as the largest value of its kind: the description has the rest. A larger
// value coming in widens it, taking the width from the description; a smaller one does not
// narrow it again. Codes keep their width throughout.
TEST(GridColumnsTest, ANumberColumnHoldsItsValuesAndTheDescriptionTheRest)
{
    QStandardItemModel model(2, 3);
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
    open(grid);
    const QStringList widest{{}, {}, QStringLiteral("(999999999.99)")};
    const QFontMetrics cells = grid.fontMetrics();
    const int margin = cellMargin(grid);

    ui::fitColumns(&grid, 0, widest);

    EXPECT_EQ(grid.columnWidth(0), cells.horizontalAdvance(QStringLiteral("8901234567890123456789012")) + margin);
    EXPECT_EQ(grid.columnWidth(2), cells.horizontalAdvance(QStringLiteral("9999999.99")) + margin);
    EXPECT_EQ(grid.columnWidth(0) + grid.columnWidth(1) + grid.columnWidth(2), grid.viewport()->width());

    model.setItem(1, 2, new QStandardItem(QStringLiteral("(123456789012.50)")));
    ui::fitColumns(&grid, 0, widest);
    const int large = cells.horizontalAdvance(QStringLiteral("(123456789012.50)")) + margin;
    EXPECT_EQ(grid.columnWidth(2), large);
    EXPECT_EQ(grid.columnWidth(0) + grid.columnWidth(1) + grid.columnWidth(2), grid.viewport()->width());

    model.setItem(1, 2, new QStandardItem(QStringLiteral("1.00")));
    ui::fitColumns(&grid, 0, widest);
    EXPECT_EQ(grid.columnWidth(2), large);

    grid.resize(1400, 200);
    ui::fitColumns(&grid, 0, widest);
    EXPECT_EQ(grid.columnWidth(1), 500);

    grid.resize(100, 200);
    ui::fitColumns(&grid, 0, widest);
    EXPECT_GE(grid.columnWidth(1), grid.horizontalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("Description")));
}

// A grid too long to read on every fit (or read page by page) cannot know its widest value: its
// number columns hold the widest value of their kind, whatever its first rows show.
TEST(GridColumnsTest, ALongGridsNumberColumnHoldsTheWidestValueOfItsKind)
{
    for (const int rows : {200, 201}) {
        QStandardItemModel model(rows, 2);
        model.setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Amount")});
        for (int r = 0; r < rows; ++r)
            model.setItem(r, 1, new QStandardItem(QStringLiteral("5.00")));
        QTableView grid;
        grid.setModel(&model);
        grid.setColumnWidth(1, 10);
        open(grid);
        ui::fitColumns(&grid, 0, {{}, QStringLiteral("(999999999.99)")});
        const QString sizedBy = rows > 200 ? QStringLiteral("(999999999.99)") : QStringLiteral("9999999.99");
        EXPECT_EQ(grid.columnWidth(1), grid.fontMetrics().horizontalAdvance(sizedBy) + cellMargin(grid)) << rows;
    }
}

// The description takes the width the other columns leave, up to its longest text: a long name
// is not cut while the grid has room for it, and where it has not, the description fills the
// room there is.
TEST(GridColumnsTest, TheDescriptionTakesTheRoomLeftUpToItsLongestText)
{
    const QString name = QStringLiteral("Super Saver Detergent Powder Family Pack of Twelve Lemon 1");
    for (const int gridWidth : {1000, 400}) {
        QStandardItemModel model(1, 2);
        model.setHorizontalHeaderLabels({QStringLiteral("Description"), QStringLiteral("Amount")});
        model.setItem(0, 0, new QStandardItem(name));
        model.setItem(0, 1, new QStandardItem(QStringLiteral("1,250.00")));
        QTableView grid;
        grid.setModel(&model);
        grid.setColumnWidth(0, 180);
        grid.resize(gridWidth, 200);
        open(grid);
        const QStringList widest{{}, QStringLiteral("-999,999,999.99")};

        ui::fitColumns(&grid, 0, widest);

        const int whole = grid.fontMetrics().horizontalAdvance(name) + cellMargin(grid);
        const int room = grid.viewport()->width() - grid.columnWidth(1);
        ASSERT_GT(whole, 180);
        EXPECT_EQ(grid.columnWidth(0), std::min(whole, room)) << gridWidth;
    }
}

// Where the name is down to its caption and the columns still run past the grid's edge, the
// other columns of words give way too, the widest first, each down to its caption and its
// texts' first ten characters; a column of codes and a number column keep their widths. As the grid grows again they take their own
// widths back before the name grows; widthStillToGive says what they could still give.
TEST(GridColumnsTest, OtherColumnsOfWordsGiveWayOnceTheNameIsDownToItsCaption)
{
    QStandardItemModel model(1, 5);
    model.setHorizontalHeaderLabels({QStringLiteral("Customer"), QStringLiteral("Cash / Bank"), QStringLiteral("Note"),
                                     QStringLiteral("Cheque No."), QStringLiteral("Amount")});
    model.setItem(0, 0, new QStandardItem(QStringLiteral("Wholesale Customer of the Northern Region")));
    model.setItem(0, 1, new QStandardItem(QStringLiteral("Habib Bank Limited Gulberg Branch")));
    model.setItem(0, 2, new QStandardItem(QStringLiteral("Paid in full")));
    model.setItem(0, 3, new QStandardItem(QStringLiteral("CHQ-0012345678")));
    model.setItem(0, 4, new QStandardItem(QStringLiteral("1,250.00")));
    QTableView grid;
    grid.setModel(&model);
    const int own[] = {200, 170, 120, 40, 40};
    for (int c = 0; c < 5; ++c)
        grid.setColumnWidth(c, own[c]);
    grid.resize(900, 200);
    open(grid);
    const QStringList widest{{}, {}, {}, {}, QStringLiteral("-999,999,999.99")};
    ui::fitColumns(&grid, 0, widest);
    const QFontMetrics captions(ui::headerCaptionFont(&grid));
    const int headerMargin = 2 * grid.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, grid.horizontalHeader());
    const auto caption = [&](int c) {
        return captions.horizontalAdvance(model.headerData(c, Qt::Horizontal).toString()) + headerMargin;
    };
    // The least a column of words that gives way after the name keeps: its caption, and its
    // text's first ten characters with the ellipsis after them.
    const auto least = [&](int c) {
        const QString text = model.item(0, c)->text();
        const QString kept = text.size() > 10 ? text.left(10) + QChar(0x2026) : text;
        return std::max(caption(c), grid.fontMetrics().horizontalAdvance(kept) + cellMargin(grid));
    };
    const int code = grid.columnWidth(3);
    const int amount = grid.columnWidth(4);
    ASSERT_EQ(code, grid.fontMetrics().horizontalAdvance(QStringLiteral("CHQ-0012345678")) + cellMargin(grid));
    const auto widths = [&] {
        std::vector<int> w;
        for (int c = 0; c < 5; ++c)
            w.push_back(grid.columnWidth(c));
        return w;
    };
    const int others = code + amount;
    const struct {
        const char* what;
        int room; // the viewport's width
        std::vector<int> expected;
        int stillToGive;
    } cases[] = {
        {"every column at its own width, the name with the rest", others + 170 + 120 + 250, {250, 170, 120, code, amount}, 170 + 120 - least(1) - least(2)},
        {"the name down to its caption, the bank giving the rest", others + caption(0) + 120 + least(1) + 30,
         {caption(0), least(1) + 30, 120, code, amount}, 30 + 120 - least(2)},
        {"the bank at its caption, the note giving", others + caption(0) + least(1) + least(2) + 10,
         {caption(0), least(1), least(2) + 10, code, amount}, 10},
        {"all at their captions, the grid scrolls", others + caption(0) + least(1) + least(2) - 50,
         {caption(0), least(1), least(2), code, amount}, 0},
        {"wide again: the bank and note back first", others + caption(0) + 20 + 170 + 120,
         {caption(0) + 20, 170, 120, code, amount}, 170 + 120 - least(1) - least(2)},
    };
    for (const auto& c : cases) {
        grid.resize(c.room + grid.width() - grid.viewport()->width(), 200);
        QApplication::processEvents();
        ui::fitColumns(&grid, 0, widest);
        ASSERT_EQ(grid.viewport()->width(), c.room) << c.what;
        EXPECT_EQ(widths(), c.expected) << c.what;
        EXPECT_EQ(ui::widthStillToGive(&grid), c.stillToGive) << c.what;
    }
}

// Rows whose name columns are still empty show no words to choose the giving column by: the
// empty columns give way all the same, the widest first, down to their captions, and the
// codes beside them keep their width.
TEST(GridColumnsTest, EmptyColumnsGiveWayAsWordsWould)
{
    QStandardItemModel model(1, 4);
    model.setHorizontalHeaderLabels(
        {QStringLiteral("Tran No."), QStringLiteral("Vendor"), QStringLiteral("Cash / Bank"), QStringLiteral("Amount")});
    model.setItem(0, 0, new QStandardItem(QStringLiteral("VP 100000011")));
    QTableView grid;
    grid.setModel(&model);
    grid.setColumnWidth(1, 200);
    grid.setColumnWidth(2, 170);
    open(grid);
    const QStringList widest{{}, {}, {}, QStringLiteral("-999,999,999.99")};
    ui::fitColumns(&grid, 0, widest);
    const QFontMetrics captions(ui::headerCaptionFont(&grid));
    const int headerMargin = 2 * grid.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, grid.horizontalHeader());
    const int vendor = captions.horizontalAdvance(QStringLiteral("Vendor")) + headerMargin;
    const int bank = captions.horizontalAdvance(QStringLiteral("Cash / Bank")) + headerMargin;
    const int code = grid.columnWidth(0);
    const int amount = grid.columnWidth(3);
    const int room = code + amount + vendor + bank + 40;
    grid.resize(room + grid.width() - grid.viewport()->width(), 200);
    QApplication::processEvents();
    ui::fitColumns(&grid, 0, widest);
    ASSERT_EQ(grid.viewport()->width(), room);
    EXPECT_EQ(grid.columnWidth(0), code);
    EXPECT_EQ(grid.columnWidth(1), vendor);
    EXPECT_EQ(grid.columnWidth(2), bank + 40);
    EXPECT_EQ(grid.columnWidth(3), amount);
    EXPECT_EQ(ui::widthStillToGive(&grid), 40);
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

// While the user enters a line (the focus in the grid), what comes into it (an item's code and
// name accepted in its code cell) moves no column: a click or key aimed at the next cell lands
// there. Once the line is left, for another line or out of the grid, the columns fit again.
TEST(GridColumnsTest, AKeptGridHoldsItsColumnsWhileALineIsEntered)
{
    const struct {
        const char* leaving;
        std::function<void(QTableView&, QLineEdit&)> leave;
    } cases[] = {
        {"to the next line", [](QTableView& grid, QLineEdit&) { grid.setCurrentIndex(grid.model()->index(2, 0)); }},
        {"out of the grid", [](QTableView&, QLineEdit& other) { other.setFocus(Qt::TabFocusReason); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leaving);
        QWidget form;
        auto* layout = new QVBoxLayout(&form);
        QStandardItemModel model(3, 3);
        model.setHorizontalHeaderLabels({QStringLiteral("Item Code"), QStringLiteral("Description"), QStringLiteral("Qty")});
        auto* grid = new QTableView(&form);
        grid->setModel(&model);
        auto* other = new QLineEdit(&form);
        layout->addWidget(grid);
        layout->addWidget(other);
        form.resize(900, 300);
        ui::keepColumnsFitted(grid);
        form.show();
        QApplication::processEvents();
        grid->setFocus(Qt::TabFocusReason);
        grid->setCurrentIndex(model.index(1, 0));
        QApplication::processEvents();
        const auto widths = [grid] {
            return std::vector<int>{grid->columnWidth(0), grid->columnWidth(1), grid->columnWidth(2)};
        };
        const std::vector<int> before = widths();
        const QString code = QStringLiteral("8964000123456789012345678");
        ASSERT_LT(before[0], grid->fontMetrics().horizontalAdvance(code));

        model.setData(model.index(1, 0), code);
        model.setData(model.index(1, 1), QStringLiteral("Green Tea Premium Quality Leaves in a Tin of 500 g"));
        QApplication::processEvents();
        EXPECT_EQ(widths(), before);

        c.leave(*grid, *other);
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_GT(grid->columnWidth(0), grid->fontMetrics().horizontalAdvance(code));
    }
}

// A total under a column that grows as a line is entered (its quantity typed) moves no column
// either: the grid fits once the line is left. Until then the total draws its figure smaller.
TEST(GridColumnsTest, AKeptGridHoldsItsColumnsWhileATotalGrowsAsALineIsEntered)
{
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    QStandardItemModel model(3, 3);
    model.setHorizontalHeaderLabels({QStringLiteral("Item Code"), QStringLiteral("Description"), QStringLiteral("Amount")});
    auto* grid = new QTableView(&form);
    grid->setModel(&model);
    auto* row = new QWidget(&form);
    row->setFixedHeight(24);
    auto* total = new QLineEdit(QStringLiteral("0.00"), row);
    auto* other = new QLineEdit(&form);
    layout->addWidget(grid);
    layout->addWidget(row);
    layout->addWidget(other);
    form.resize(900, 300);
    ui::keepColumnsFitted(grid);
    ui::keepUnderColumns(grid, row, {{total, 2}});
    form.show();
    QApplication::processEvents();
    grid->setFocus(Qt::TabFocusReason);
    grid->setCurrentIndex(model.index(1, 2));
    QApplication::processEvents();
    const auto widths = [grid] { return std::vector<int>{grid->columnWidth(0), grid->columnWidth(1), grid->columnWidth(2)}; };
    const std::vector<int> before = widths();
    const QString figure = QStringLiteral("999,999,999,999.99");
    ASSERT_LT(before[2], grid->fontMetrics().horizontalAdvance(figure));

    model.setData(model.index(1, 1), QStringLiteral("Green Tea Premium Quality Leaves in a Tin of 500 g"));
    total->setText(figure);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(widths(), before);

    other->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_GT(grid->columnWidth(2), grid->fontMetrics().horizontalAdvance(figure));
}

// A grid scrolled to its right end stays at its end as its columns narrow there (a saved
// document's descriptions cleared for the next one): its last column ends at the right edge of
// its cells, the first ones out of view, as its scroll bar stands; never scrolled past its last
// column, with empty room at the right and the scroll bar saying otherwise.
// Lines read in afresh (the next document after a save, another one found) show from the first
// column, wherever the lines before were scrolled to.
TEST(GridColumnsTest, LinesReadInAfreshShowFromTheFirstColumn)
{
    struct Lines : QStandardItemModel {
        using QStandardItemModel::QStandardItemModel;
        void readAgain()
        {
            beginResetModel();
            endResetModel();
        }
    } model(1, 8);
    for (int c = 0; c < 8; ++c)
        model.setItem(0, c, new QStandardItem(QStringLiteral("Cola Classic 250ml Returnable Glass Bottle")));
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* grid = new QTableView(&form);
    grid->setModel(&model);
    auto* other = new QLineEdit(&form);
    layout->addWidget(grid);
    layout->addWidget(other);
    form.resize(400, 200);
    ui::keepColumnsFitted(grid);
    form.show();
    other->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    QScrollBar* bar = grid->horizontalScrollBar();
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    ASSERT_GT(bar->value(), 0);

    model.readAgain();
    QApplication::processEvents();
    QApplication::processEvents();

    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(grid->horizontalHeader()->offset(), 0);
}

TEST(GridColumnsTest, AGridScrolledToItsEndStaysThereAsItsColumnsNarrow)
{
    QStandardItemModel model(1, 8);
    model.setHorizontalHeaderLabels({QStringLiteral("Description"), QStringLiteral("Qty"), QStringLiteral("Rate"),
                                     QStringLiteral("Gross"), QStringLiteral("Disc"), QStringLiteral("Net"),
                                     QStringLiteral("FOC"), QStringLiteral("Packing")});
    model.setItem(0, 0, new QStandardItem(QStringLiteral("Cola Classic 250ml Returnable Glass Bottle Crate")));
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* grid = new QTableView(&form);
    grid->setModel(&model);
    for (int c = 1; c < 8; ++c)
        grid->setColumnWidth(c, 90);
    // The focus out of the grid: no line is being entered.
    auto* other = new QLineEdit(&form);
    layout->addWidget(grid);
    layout->addWidget(other);
    form.resize(500, 200);
    // A document's lines keep their descriptions' first characters and scroll sideways.
    ui::giveWayFirst(grid, 0, 40);
    ui::keepColumnsFitted(grid);
    form.show();
    other->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    QScrollBar* bar = grid->horizontalScrollBar();
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    const QHeaderView* header = grid->horizontalHeader();
    const auto rightEdgeOfLast = [&] { return header->sectionViewportPosition(7) + header->sectionSize(7); };
    ASSERT_EQ(rightEdgeOfLast(), grid->viewport()->width());
    const int wide = grid->columnWidth(0);

    model.setData(model.index(0, 0), QString());
    QApplication::processEvents();
    QApplication::processEvents();

    ASSERT_LT(grid->columnWidth(0), wide);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(rightEdgeOfLast(), grid->viewport()->width());
    EXPECT_GT(header->offset(), 0);
}

// A form of a four-column grid (columns of 150 px) over a strip of boxes, shown once the boxes
// are kept under their columns.
struct BoxesUnderGrid {
    BoxesUnderGrid()
    {
        auto* layout = new QVBoxLayout(&form);
        grid = new QTableView(&form);
        grid->setModel(&model);
        for (int c = 0; c < 4; ++c)
            grid->setColumnWidth(c, 150);
        row = new QWidget(&form);
        row->setFixedHeight(24);
        layout->addWidget(grid);
        layout->addWidget(row);
    }
    void show()
    {
        form.resize(900, 300);
        form.show();
        QApplication::processEvents();
    }
    // The strip's x of the column's left edge.
    int leftOf(int column) const
    {
        return row->mapFrom(&form, grid->viewport()->mapTo(&form, QPoint(grid->columnViewportPosition(column), 0))).x();
    }

    QWidget form;
    QStandardItemModel model{3, 4};
    QTableView* grid = nullptr;
    QWidget* row = nullptr;
};

TEST(GridColumnsTest, BoxesStayUnderTheirColumns)
{
    BoxesUnderGrid f;
    auto* first = new QLineEdit(f.row);
    auto* third = new QLineEdit(f.row);
    ui::keepUnderColumns(f.grid, f.row, {{first, 0}, {third, 2, 2, 20}});
    f.show();

    EXPECT_EQ(first->geometry(), QRect(f.leftOf(0), 0, 150, 24));
    EXPECT_EQ(third->geometry(), QRect(f.leftOf(2), 2, 150, 20));

    f.grid->setColumnWidth(0, 200);
    QApplication::processEvents();
    EXPECT_EQ(first->width(), 200);
    EXPECT_EQ(third->x(), f.leftOf(2));
}

// A box the form deletes while its row is shown drops out, its caption with it; the others are
// placed as before, once for a run of column changes (a fit of every column).
TEST(GridColumnsTest, ADeletedBoxDropsOutAndOneRunOfChangesPlacesOnce)
{
    BoxesUnderGrid f;
    auto* first = new QLineEdit(f.row);
    auto* second = new QLineEdit(f.row);
    second->setObjectName(QStringLiteral("Second"));
    auto* fourth = new QLineEdit(f.row);
    ui::keepUnderColumns(f.grid, f.row, {{first, 0}, {second, 1}, {fourth, 3}});
    int placings = 0;
    ui::whenUnderColumnsPlaced(f.row, &f.form, [&placings] { ++placings; });
    f.show();
    ASSERT_NE(f.row->findChild<QLabel*>(QStringLiteral("SecondCaption")), nullptr);

    delete second;
    placings = 0;
    for (int c = 0; c < 4; ++c)
        f.grid->setColumnWidth(c, 120 + 10 * c);
    QApplication::processEvents();

    EXPECT_EQ(first->geometry(), QRect(f.leftOf(0), 0, 120, 24));
    EXPECT_EQ(fourth->geometry(), QRect(f.leftOf(3), 0, 150, 24));
    EXPECT_EQ(f.row->findChild<QLabel*>(QStringLiteral("SecondCaption")), nullptr);
    EXPECT_EQ(placings, 1);
}

// A grid headed `captions`, its columns `widths` px wide (cells from its left edge, no frame, no
// row numbers), `width` px wide at the top of `form`, over a strip `rowHeight` high for the
// boxes kept under its columns.
struct GridOverStrip {
    QTableView* grid = nullptr;
    QWidget* row = nullptr;
};

GridOverStrip gridOverStrip(QWidget& form, QStandardItemModel& model, const QStringList& captions,
                            const std::vector<int>& widths, int width, int rowHeight)
{
    auto* layout = new QVBoxLayout(&form);
    layout->setContentsMargins(0, 0, 0, 0);
    model.setHorizontalHeaderLabels(captions);
    auto* grid = new QTableView(&form);
    grid->setModel(&model);
    for (int c = 0; c < int(widths.size()); ++c)
        grid->setColumnWidth(c, widths[size_t(c)]);
    grid->setFrameShape(QFrame::NoFrame);
    grid->verticalHeader()->hide();
    grid->setFixedWidth(width);
    auto* row = new QWidget(&form);
    row->setFixedHeight(rowHeight);
    layout->addWidget(grid);
    layout->addWidget(row);
    return {grid, row};
}

// A shown form of a six-column grid `width` px wide (columns of 120 px, cells from its left
// edge) over a strip whose boxes, showing `figure`, are kept under the first, fifth and sixth
// columns.
struct TotalsUnderGrid {
    explicit TotalsUnderGrid(int width, const QString& figure = {})
    {
        const GridOverStrip placed = gridOverStrip(form, model,
                                                   {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Qty"),
                                                    QStringLiteral("Rate"), QStringLiteral("  Gross\nAmount"),
                                                    QStringLiteral("Net")},
                                                   std::vector<int>(6, 120), width, 24);
        grid = placed.grid;
        row = placed.row;
        first = new QLineEdit(row);
        fifth = new QLineEdit(row);
        sixth = new QLineEdit(row);
        for (QLineEdit* box : {first, fifth, sixth})
            box->setText(figure);
        ui::keepUnderColumns(grid, row, {{first, 0}, {fifth, 4}, {sixth, 5}});
        form.resize(width, 300);
        form.show();
        QApplication::processEvents();
    }

    QWidget form;
    QStandardItemModel model{3, 6};
    QTableView* grid = nullptr;
    QWidget* row = nullptr;
    QLineEdit* first = nullptr;
    QLineEdit* fifth = nullptr;
    QLineEdit* sixth = nullptr;
};

// A box whose column lies beyond the grid's right edge, or is scrolled out of view on the left,
// stands at that edge of the cells instead, its figure in view, with its column's caption just
// before it; boxes on one line keep their order and do not cover each other (nor their
// captions), and a box whose column shows stays under it, without a caption.
TEST(GridColumnsTest, ABoxWhoseColumnIsOutOfViewStaysInViewWithItsCaption)
{
    TotalsUnderGrid t(540, QStringLiteral("9,999,999.99"));
    QWidget& form = t.form;
    QTableView* grid = t.grid;
    QWidget* row = t.row;
    QLineEdit* first = t.first;
    QLineEdit* fifth = t.fifth;
    QLineEdit* sixth = t.sixth;

    const auto caption = [](QLineEdit* box) { return qobject_cast<const QLabel*>(ui::underColumnOf(box).caption); };
    ASSERT_NE(caption(fifth), nullptr);
    EXPECT_EQ(ui::underColumnOf(fifth).grid, grid);
    EXPECT_EQ(ui::underColumnOf(fifth).column, 4);
    EXPECT_EQ(ui::underColumnOf(row).grid, nullptr);
    const auto cellsLeft = [&] { return row->mapFrom(&form, grid->viewport()->mapTo(&form, QPoint(0, 0))).x(); };
    const int cellsRight = cellsLeft() + grid->viewport()->width();
    ASSERT_EQ(cellsLeft(), 0);
    ASSERT_EQ(cellsRight, 540);
    // Column 5 lies partly beyond the right edge, the 60 px of it in view too narrow for its
    // figure; column 6 wholly beyond it: their boxes stand at the edge, each after its caption.
    ASSERT_GT(fifth->fontMetrics().horizontalAdvance(fifth->text()), 60);
    EXPECT_EQ(first->geometry(), QRect(cellsLeft(), 0, 120, 24));
    EXPECT_FALSE(caption(first)->isVisible());
    EXPECT_EQ(sixth->geometry(), QRect(cellsRight - 120, 0, 120, 24));
    EXPECT_EQ(caption(sixth)->text(), "Net");
    EXPECT_TRUE(caption(sixth)->isVisible());
    EXPECT_EQ(caption(sixth)->geometry().right() + 1 + 4, sixth->x());
    EXPECT_EQ(caption(fifth)->text(), "Gross Amount");
    EXPECT_GE(caption(fifth)->width(), caption(fifth)->sizeHint().width());
    EXPECT_EQ(fifth->geometry(), QRect(caption(sixth)->x() - 120, 0, 120, 24));
    EXPECT_EQ(caption(fifth)->geometry().right() + 1 + 4, fifth->x());
    EXPECT_GE(caption(fifth)->x(), first->geometry().right() + 1);

    // Scrolled to the right end: the last columns show, the first lies out of view on the left.
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    const auto leftOf = [&](int column) { return cellsLeft() + grid->columnViewportPosition(column); };
    ASSERT_LT(grid->columnViewportPosition(0), 0);
    EXPECT_EQ(sixth->x(), leftOf(5));
    EXPECT_EQ(fifth->x(), leftOf(4));
    EXPECT_FALSE(caption(fifth)->isVisible());
    EXPECT_FALSE(caption(sixth)->isVisible());
    EXPECT_EQ(caption(first)->geometry().left(), cellsLeft());
    EXPECT_EQ(first->geometry(), QRect(caption(first)->geometry().right() + 1 + 4, 0, 120, 24));
    EXPECT_TRUE(caption(first)->isVisible());
}

// A box whose column shows stands under it, even where a neighbour whose column lies beyond the
// edge would find room on the line with its caption by pushing it aside: that neighbour goes
// below the row instead, since a figure under another column reads as that column's total.
TEST(GridColumnsTest, ABoxWhoseColumnShowsIsNeverPushedOffIt)
{
    TotalsUnderGrid t(600);
    ASSERT_EQ(t.grid->viewport()->width(), 600);
    ASSERT_EQ(t.grid->columnViewportPosition(4), 480);
    const auto caption = [](QLineEdit* box) { return ui::underColumnOf(box).caption; };

    EXPECT_EQ(t.first->geometry(), QRect(0, 0, 120, 24));
    EXPECT_EQ(t.fifth->geometry(), QRect(480, 0, 120, 24));
    EXPECT_FALSE(caption(t.fifth)->isVisible());
    EXPECT_EQ(t.row->height(), 48);
    EXPECT_EQ(t.sixth->geometry(), QRect(480, 24, 120, 24));
    EXPECT_TRUE(caption(t.sixth)->isVisible());
    EXPECT_EQ(caption(t.sixth)->geometry().right() + 1 + 4, t.sixth->x());
    EXPECT_EQ(caption(t.sixth)->y(), 24);
}

// Where the totals away from their columns and their captions are more than one line holds,
// they go to a second line under the first, at the edge their columns lie beyond; the boxes
// whose columns show stay under them. The row keeps its two lines as the grid scrolls.
TEST(GridColumnsTest, TotalsThatDoNotFitOneLineWithTheirCaptionsTakeASecond)
{
    TotalsUnderGrid t(400);
    QTableView* grid = t.grid;
    QWidget* row = t.row;
    QLineEdit* first = t.first;
    QLineEdit* fifth = t.fifth;
    QLineEdit* sixth = t.sixth;
    const auto caption = [](QLineEdit* box) { return ui::underColumnOf(box).caption; };

    EXPECT_EQ(row->height(), 48);
    EXPECT_EQ(first->geometry(), QRect(0, 0, 120, 24));
    EXPECT_FALSE(caption(first)->isVisible());
    EXPECT_EQ(sixth->geometry(), QRect(280, 24, 120, 24));
    EXPECT_EQ(caption(sixth)->geometry(), QRect(280 - 4 - caption(sixth)->width(), 24, caption(sixth)->width(), 24));
    EXPECT_EQ(fifth->geometry(), QRect(caption(sixth)->x() - 120, 24, 120, 24));
    EXPECT_TRUE(caption(fifth)->isVisible());
    EXPECT_EQ(caption(fifth)->geometry().right() + 1 + 4, fifth->x());

    // Scrolled to the right end: the last columns show their totals, the first goes below.
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    ASSERT_EQ(grid->columnViewportPosition(4), 160);
    EXPECT_EQ(row->height(), 48);
    EXPECT_EQ(fifth->geometry(), QRect(160, 0, 120, 24));
    EXPECT_EQ(sixth->geometry(), QRect(280, 0, 120, 24));
    EXPECT_FALSE(caption(sixth)->isVisible());
    EXPECT_EQ(caption(first)->geometry().topLeft(), QPoint(0, 24));
    EXPECT_EQ(first->geometry(), QRect(caption(first)->width() + 4, 24, 120, 24));
}

// A row of two lines (an advance over the totals): only the line whose boxes and captions are
// more than it holds sends those away from their columns below the row; the other keeps its box
// beside its caption on its own line, so that each figure stays on its line.
TEST(GridColumnsTest, OnlyAFullLineSendsItsTotalsBelowTheRow)
{
    QWidget form;
    QStandardItemModel model(3, 6);
    const auto [grid, row] = gridOverStrip(form, model,
                                           {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Qty"),
                                            QStringLiteral("Rate"), QStringLiteral("Gross"), QStringLiteral("Net")},
                                           std::vector<int>(6, 120), 540, 52);
    grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    const auto box = [row] { return new QLineEdit(QStringLiteral("1,234.00"), row); };
    QLineEdit* advance = box();
    QLineEdit* advanceNet = box();
    QLineEdit* code = box();
    QLineEdit* rate = box();
    QLineEdit* gross = box();
    QLineEdit* net = box();
    ui::keepUnderColumns(grid, row,
                         {{advance, 0, 0, 24}, {advanceNet, 5, 0, 24}, {code, 0, 28, 24}, {rate, 3, 28, 24},
                          {gross, 4, 28, 24}, {net, 5, 28, 24}});
    form.resize(540, 300);
    form.show();
    QApplication::processEvents();
    const auto caption = [](QLineEdit* b) { return ui::underColumnOf(b).caption; };
    const auto besideCaption = [&](QLineEdit* b) {
        return caption(b)->isVisible() && caption(b)->geometry().right() + 1 + 4 == b->x() && caption(b)->y() == b->y();
    };

    // The last column lies beyond the right edge: the first line holds its box at that edge;
    // the second does not, and its box goes below, the row a line taller.
    EXPECT_EQ(row->height(), 52 + 24);
    EXPECT_EQ(advance->geometry(), QRect(0, 0, 120, 24));
    EXPECT_EQ(advanceNet->geometry(), QRect(420, 0, 120, 24));
    EXPECT_TRUE(besideCaption(advanceNet));
    EXPECT_EQ(code->geometry(), QRect(0, 28, 120, 24));
    EXPECT_EQ(rate->geometry(), QRect(360, 28, 120, 24));
    EXPECT_FALSE(caption(rate)->isVisible());
    // The last column goes below, after its caption; the one partly beyond the edge, whose
    // 60 px in view hold its figure, has its box under that part.
    EXPECT_EQ(net->geometry(), QRect(420, 52, 120, 24));
    EXPECT_TRUE(besideCaption(net));
    EXPECT_EQ(gross->geometry(), QRect(480, 28, 60, 24));
    EXPECT_FALSE(caption(gross)->isVisible());

    // Scrolled to the right end: the first column lies out of view on the left. Its box on the
    // first line stands at the left edge after its caption; the second line's goes below, and
    // the row keeps its height.
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    ASSERT_EQ(grid->columnViewportPosition(5), 420);
    EXPECT_EQ(row->height(), 52 + 24);
    EXPECT_EQ(advance->y(), 0);
    EXPECT_TRUE(besideCaption(advance));
    EXPECT_EQ(caption(advance)->x(), 0);
    EXPECT_EQ(advanceNet->geometry(), QRect(420, 0, 120, 24));
    EXPECT_FALSE(caption(advanceNet)->isVisible());
    EXPECT_EQ(code->y(), 52);
    EXPECT_TRUE(besideCaption(code));
    EXPECT_EQ(caption(code)->x(), 0);
    EXPECT_EQ(gross->geometry(), QRect(300, 28, 120, 24));
    EXPECT_EQ(net->geometry(), QRect(420, 28, 120, 24));
    EXPECT_FALSE(caption(net)->isVisible());
}

// A line of totals that must send a total below the row somewhere the grid can be scrolled
// sideways to has the row's second line before the grid is scrolled, and keeps it as the grid
// is scrolled there and back: the row's height, and with it the grid's scroll bar, holds still
// under the pointer of the user clicking the bar's arrows.
TEST(GridColumnsTest, TheRowHasItsSecondLineBeforeTheGridIsScrolled)
{
    QWidget form;
    QStandardItemModel model(3, 6);
    const auto [grid, row] = gridOverStrip(form, model,
                                           {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Qty"),
                                            QStringLiteral("Rate"), QStringLiteral("Gross"), QStringLiteral("Net")},
                                           std::vector<int>(6, 120), 540, 24);
    grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    auto* code = new QLineEdit(row);
    auto* name = new QLineEdit(row);
    auto* net = new QLineEdit(row);
    ui::keepUnderColumns(grid, row, {{code, 0}, {name, 1}, {net, 5}});
    form.resize(540, 300);
    form.show();
    QApplication::processEvents();
    // The form's layout gives the grid the rest.
    QApplication::processEvents();
    QScrollBar* bar = grid->horizontalScrollBar();
    EXPECT_EQ(row->height(), 48);
    // Unscrolled, every total stands under its own column on the row's first line.
    EXPECT_EQ(code->geometry(), QRect(0, 0, 120, 24));
    const QRect barPlace = bar->geometry();
    const QPoint barOnForm = bar->mapTo(&form, QPoint(0, 0));

    for (int value : {bar->singleStep(), bar->maximum() / 2, bar->maximum(), 0}) {
        SCOPED_TRACE(value);
        bar->setValue(value);
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(row->height(), 48);
        EXPECT_EQ(bar->geometry(), barPlace);
        EXPECT_EQ(bar->mapTo(&form, QPoint(0, 0)), barOnForm);
    }
    // Back at the start every total stands under its own column again, on the row's first line.
    EXPECT_EQ(code->geometry(), QRect(0, 0, 120, 24));
    EXPECT_EQ(name->geometry(), QRect(120, 0, 120, 24));
}

// Scrolled so that the columns of a line's first totals lie out of view at the left, with the
// row's "Totals" before them, those totals go below the row in their columns' order, each after
// its caption, whatever their captions' and columns' widths (Qty (Crtns), Qty (Pcs), FOC (Ctns),
// FOC (Pcs), as the inventory opening balances show them).
TEST(GridColumnsTest, TotalsBelowTheRowKeepTheirColumnsOrder)
{
    QWidget form;
    const QStringList captions{QStringLiteral("Item Code"), QStringLiteral("Description"), QStringLiteral("Qty (Crtns)"),
                               QStringLiteral("Qty (Pcs)"),  QStringLiteral("FOC (Ctns)"),  QStringLiteral("FOC (Pcs)"),
                               QStringLiteral("Quantity"),   QStringLiteral("Rate"),        QStringLiteral("Gross Amount")};
    QStandardItemModel model(3, int(captions.size()));
    const auto [grid, row] = gridOverStrip(form, model, captions, {100, 90, 115, 100, 115, 100, 100, 110, 120}, 300, 24);
    auto* totals = new QLabel(QStringLiteral("Totals"), row);
    std::vector<QLineEdit*> boxes;
    std::vector<ui::UnderColumn> under;
    for (int c : {2, 3, 4, 5, 6, 8}) {
        boxes.push_back(new QLineEdit(QStringLiteral("0.00"), row));
        under.push_back({boxes.back(), c});
    }
    ui::keepUnderColumns(grid, row, under);
    ui::keepTotalsCaption(row, boxes.front(), totals);
    form.resize(300, 300);
    form.show();
    QApplication::processEvents();
    QScrollBar* bar = grid->horizontalScrollBar();
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    QApplication::processEvents();
    std::vector<int> outOfView;
    for (const ui::UnderColumn& u : under)
        if (grid->columnViewportPosition(u.column) + grid->columnWidth(u.column) <= 0)
            outOfView.push_back(u.column);
    ASSERT_GE(outOfView.size(), 4u);

    // The boxes of the columns out of view, as they stand below the row from left to right.
    std::vector<std::pair<int, int>> shown; // x, column
    for (const ui::UnderColumn& u : under) {
        const auto* box = static_cast<QLineEdit*>(u.box);
        if (box->y() >= 24) {
            EXPECT_TRUE(ui::underColumnOf(box).caption->isVisible()) << u.column;
            shown.emplace_back(box->x(), u.column);
        }
    }
    std::sort(shown.begin(), shown.end());
    std::vector<int> columns;
    for (const auto& [x, column] : shown)
        columns.push_back(column);
    // Those out of view, and one cut by the edge whose part in view is too narrow for its figure.
    EXPECT_TRUE(std::is_sorted(columns.begin(), columns.end())) << ::testing::PrintToString(columns);
    for (int column : outOfView)
        EXPECT_NE(std::find(columns.begin(), columns.end(), column), columns.end()) << column;
}

// Placing by numbers: boxes away from their columns keep their captions' room, pushing a
// neighbour away as well where the room runs out (which then has its caption too).
TEST(GridColumnsTest, BoxesKeptInViewMakeRoomForTheirCaptions)
{
    const struct {
        const char* what;
        std::vector<QRect> under;
        std::vector<int> captions;
        std::vector<QRect> placed;
        std::vector<bool> away;
    } cases[] = {
        {"all in view", {{0, 0, 50, 20}, {60, 0, 50, 20}}, {30, 30}, {{0, 0, 50, 20}, {60, 0, 50, 20}}, {false, false}},
        {"the last beyond the right edge", {{0, 0, 50, 20}, {300, 0, 50, 20}}, {30, 30},
         {{0, 0, 50, 20}, {150, 0, 50, 20}}, {false, true}},
        {"a caption pushes its neighbour", {{100, 0, 50, 20}, {300, 0, 50, 20}}, {30, 40},
         {{60, 0, 50, 20}, {150, 0, 50, 20}}, {true, true}},
        {"no captions", {{100, 0, 50, 20}, {300, 0, 50, 20}}, {}, {{100, 0, 50, 20}, {150, 0, 50, 20}}, {false, true}},
        {"beyond the left edge", {{-80, 0, 50, 20}, {100, 0, 50, 20}}, {30, 30}, {{30, 0, 50, 20}, {100, 0, 50, 20}},
         {true, false}},
    };
    for (const auto& c : cases) {
        std::vector<QRect> places = c.under;
        const std::vector<bool> away = ui::keepInView(places, {true, true}, 0, 200, c.captions);
        EXPECT_EQ(places, c.placed) << c.what;
        EXPECT_EQ(away, c.away) << c.what;
    }
}

// A number column is as wide as the widest value of its kind until its grid is first shown, so
// that the window opens with room for the largest figures; shown, it holds the figures it has,
// never narrower than the width its form gave it.
TEST(GridColumnsTest, ANumberColumnOpensWideAndHoldsItsFiguresOnceShown)
{
    QStandardItemModel model(1, 3);
    model.setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Amount"), QStringLiteral("Rate")});
    model.setItem(0, 0, new QStandardItem(QStringLiteral("Goods")));
    model.setItem(0, 1, new QStandardItem(QStringLiteral("12.00")));
    model.setItem(0, 2, new QStandardItem(QStringLiteral("3.00")));
    QTableView grid;
    grid.setModel(&model);
    grid.setColumnWidth(1, 10);
    grid.setColumnWidth(2, 150);
    const QStringList widest{{}, QStringLiteral("-999,999,999.99"), QStringLiteral("-999,999,999.99")};
    const QFontMetrics cells = grid.fontMetrics();

    ui::fitColumns(&grid, 0, widest);
    EXPECT_EQ(grid.columnWidth(1), cells.horizontalAdvance(widest.at(1)) + cellMargin(grid));
    EXPECT_EQ(grid.columnWidth(2), 150);

    grid.resize(600, 200);
    grid.show();
    ui::fitColumns(&grid, 0, widest);
    // Still wide while the window takes its size.
    EXPECT_EQ(grid.columnWidth(1), cells.horizontalAdvance(widest.at(1)) + cellMargin(grid));
    QApplication::processEvents();
    ui::fitColumns(&grid, 0, widest);
    EXPECT_EQ(grid.columnWidth(1), cells.horizontalAdvance(QStringLiteral("9,999,999.99")) + cellMargin(grid));
    EXPECT_EQ(grid.columnWidth(2), 150);
}

// A grid kept fitted widens a column to show the total under it in the box's own font: the
// total is not drawn smaller while the description can give the width.
TEST(GridColumnsTest, AColumnWidensForTheTotalUnderIt)
{
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    QStandardItemModel model(2, 2);
    model.setHorizontalHeaderLabels({QStringLiteral("Description"), QStringLiteral("Amount")});
    model.setItem(0, 0, new QStandardItem(QStringLiteral("Goods")));
    model.setItem(0, 1, new QStandardItem(QStringLiteral("12.00")));
    auto* grid = new QTableView(&form);
    grid->setModel(&model);
    grid->setColumnWidth(0, 300);
    auto* row = new QWidget(&form);
    row->setFixedHeight(24);
    auto* total = new QLineEdit(row);
    // The focus out of the grid: a total that grows while a line is entered waits for it.
    auto* other = new QLineEdit(&form);
    layout->addWidget(grid);
    layout->addWidget(row);
    layout->addWidget(other);
    ui::keepColumnsFitted(grid, 0, {{}, QStringLiteral("-999,999,999.99")});
    ui::keepUnderColumns(grid, row, {{total, 1}});
    form.resize(600, 300);
    form.show();
    other->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    const QFont font = total->font();
    const int before = grid->columnWidth(1);
    const QString sum = QStringLiteral("123,456,789,012.00");
    const int frame = total->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, total);
    const int need = QFontMetrics(font).horizontalAdvance(sum) + 2 * frame + 4;
    ASSERT_LT(before, need);

    total->setText(sum);
    // The fit, then the placing it causes.
    QApplication::processEvents();
    QApplication::processEvents();

    EXPECT_EQ(grid->columnWidth(1), need);
    EXPECT_EQ(total->width(), need);
    EXPECT_EQ(total->font(), font);
}

} // namespace

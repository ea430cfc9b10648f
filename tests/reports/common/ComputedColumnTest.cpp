// A computed column of a layout's data: worked out on the level the path names only, from
// that row's own columns; other levels, columns and chapters read through unchanged.

#include "platform/db/Connection.h"
#include "platform/report/DataSource.h"
#include "platform/report/DbSources.h"
#include "reports/common/ComputedColumn.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using report::DataSource;
using report::MemorySource;

// Two categories; the first has two sub-categories of items, quantity and price each.
std::shared_ptr<MemorySource> catalogue()
{
    auto top = std::make_shared<MemorySource>(QStringList{"CatID", "Value"});
    const int toys = top->addRow({"TOY", 99});
    top->addRow({"GEN", 98});
    MemorySource& subs = top->addChapter(toys, "level2", {"SubCatID", "Value"});
    for (const char* sub : {"TOY01", "TOY02"}) {
        const int row = subs.addRow({sub, 97});
        MemorySource& items = subs.addChapter(row, "level3", {"Qty", "Price", "Value"});
        items.addRow({2, 3});
        items.addRow({QString(sub) == "TOY01" ? 5 : 7, 11});
    }
    return top;
}

QVariant product(const DataSource& rows, int row)
{
    return rows.value(row, rows.columnIndex(u"Qty")).toInt() * rows.value(row, rows.columnIndex(u"Price")).toInt();
}

TEST(ComputedColumnTest, ComputesTheNamedLevelOnly)
{
    const auto data = reports::withComputedColumn(catalogue(), {"LEVEL2", "level3"}, "value", product);
    const int value = data->columnIndex(u"Value");
    // The upper levels keep their own values.
    EXPECT_EQ(data->value(0, value).toInt(), 99);
    const auto subs = data->chapter(0, u"level2");
    ASSERT_NE(subs, nullptr);
    EXPECT_EQ(subs->value(1, subs->columnIndex(u"Value")).toInt(), 97);
    // Every sub-category's items: quantity times price, other columns as they are.
    const struct {
        int sub;
        int row;
        int value;
    } cases[] = {{0, 0, 6}, {0, 1, 55}, {1, 0, 6}, {1, 1, 77}};
    for (const auto& c : cases) {
        const auto items = subs->chapter(c.sub, u"level3");
        ASSERT_NE(items, nullptr);
        EXPECT_EQ(items->rowCount(), 2);
        EXPECT_EQ(items->value(c.row, items->columnIndex(u"Value")).toInt(), c.value) << c.sub << " " << c.row;
        EXPECT_EQ(items->value(c.row, items->columnIndex(u"Price")).toInt(), c.row == 0 ? 3 : 11);
    }
}

TEST(ComputedColumnTest, RefusesALevelWithoutTheColumn)
{
    EXPECT_THROW(reports::withComputedColumn(catalogue(), {}, "Missing", product), std::invalid_argument);
    const auto data = reports::withComputedColumn(catalogue(), {"level2"}, "Missing", product);
    EXPECT_THROW(data->chapter(0, u"level2"), std::invalid_argument);
    EXPECT_THROW(reports::withComputedColumn(nullptr, {}, "Value", product), std::invalid_argument);
}

// Rows read a step at a time stay so through a computed column: a chapter's first row is there
// without reading the row after it, which here cannot be read.
TEST(ComputedColumnTest, RowsReadAStepAtATimeAreReadSoThroughIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    db::Connection conn(dir.filePath("book.db"), db::Connection::OpenMode::OpenOrCreate);
    const auto stepped = std::make_shared<report::SteppedChapterSource>(
        conn, report::SteppedChapterSource::Query{"SELECT 1", {}},
        report::SteppedChapterSource::Query{"SELECT 1 AS No", {}}, "lines",
        report::SteppedChapterSource::Query{
            "SELECT 1 AS No, 2 AS Qty, 3 AS Price, 0 AS Value UNION ALL SELECT 1, abs(-9223372036854775807 - 1), 1, 0",
            {}},
        "No");
    const auto data = reports::withComputedColumn(stepped, {"lines"}, "Value", product);
    EXPECT_TRUE(data->readsInOrder());
    const auto lines = data->chapter(0, u"lines");
    ASSERT_NE(lines, nullptr);
    EXPECT_TRUE(lines->readsInOrder());
    ASSERT_TRUE(lines->hasRow(0));
    EXPECT_EQ(lines->value(0, lines->columnIndex(u"Value")).toInt(), 6);
    EXPECT_THROW(lines->hasRow(1), db::Error);
}

} // namespace

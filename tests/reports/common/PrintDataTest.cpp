// Print data of two levels from two row sets: children go to the parent whose code they
// carry, whatever its case; a parent without children keeps an empty chapter; children of
// no parent and null codes go nowhere; the owners' rows stay where they were.

#include "fixtures/TestDatabase.h"
#include "platform/db/Recordset.h"
#include "reports/common/PrintData.h"

#include <gtest/gtest.h>

namespace {

QStringList chapterText(const report::DataSource& parents, int row)
{
    QStringList out;
    const auto chapter = parents.chapter(row, u"Lines");
    if (!chapter)
        return {QStringLiteral("no chapter")};
    const int name = chapter->columnIndex(u"Name");
    for (int r = 0; r < chapter->rowCount(); ++r)
        out << chapter->value(r, name).toString();
    return out;
}

TEST(PrintData, ChildrenFollowTheirParentsCodeWithoutRegardToCase)
{
    fixtures::TestDatabase db;
    db::Recordset parents = db::Recordset::open(
        db.conn(), QStringLiteral("SELECT 'AB' AS Code, 'First' AS Title UNION ALL SELECT 'cd', 'Second' "
                                  "UNION ALL SELECT 'EF', 'Third' UNION ALL SELECT NULL, 'Fourth'"));
    db::Recordset children = db::Recordset::open(
        db.conn(), QStringLiteral("SELECT 'ab' AS Code, 'one' AS Name UNION ALL SELECT 'CD', 'two' "
                                  "UNION ALL SELECT 'AB', 'three' UNION ALL SELECT 'XY', 'stray' "
                                  "UNION ALL SELECT NULL, 'none'"));
    children.next();
    const auto data = reports::relatedRows(parents, children, {QStringLiteral("Lines"), QStringLiteral("Code"),
                                                               QStringLiteral("Code")});
    ASSERT_EQ(data->rowCount(), 4);
    EXPECT_EQ(data->value(1, data->columnIndex(u"title")).toString(), QStringLiteral("Second"));
    EXPECT_EQ(chapterText(*data, 0), (QStringList{QStringLiteral("one"), QStringLiteral("three")}));
    EXPECT_EQ(chapterText(*data, 1), QStringList{QStringLiteral("two")});
    EXPECT_EQ(chapterText(*data, 2), QStringList{});
    EXPECT_EQ(chapterText(*data, 3), QStringList{});
    EXPECT_EQ(parents.at(), 0);
    EXPECT_EQ(children.at(), 1);
}

} // namespace

#pragma once
// Hierarchical data (db::Shape) as a layout's data: each level's rows in their query's order,
// each row's chapters as child sources. Kept in the header so that the report library itself
// needs nothing of the database layer; a printing form that opens a shape links both.

#include "platform/db/Shape.h"
#include "platform/report/DataSource.h"

#include <memory>

namespace report {

class ShapeSource final : public DataSource {
public:
    // The rows of `chapter` (all of them, whatever its current position). The chapter keeps
    // the shape's data alive for as long as this source lives.
    explicit ShapeSource(db::Chapter chapter) : m_rows(std::move(chapter)) {}

    // The parent rows of an open shape.
    static std::shared_ptr<const DataSource> of(const db::Shape& shape)
    {
        return std::make_shared<ShapeSource>(shape.parent());
    }

    int rowCount() const override { return m_rows.count(); }
    int columnIndex(QStringView name) const override { return m_rows.columns().indexOf(name); }
    QVariant value(int row, int column) const override { return at(row).valueAt(column); }
    std::shared_ptr<const DataSource> chapter(int row, QStringView name) const override
    {
        const db::Chapter onRow = at(row);
        if (!onRow.chapterNames().contains(name.toString(), Qt::CaseInsensitive))
            return nullptr;
        return std::make_shared<ShapeSource>(onRow.chapter(name));
    }

private:
    // A copy of the cursor standing on `row`; the copy moves without disturbing others.
    db::Chapter at(int row) const
    {
        db::Chapter c = m_rows;
        c.seek(row);
        return c;
    }

    db::Chapter m_rows;
};

} // namespace report

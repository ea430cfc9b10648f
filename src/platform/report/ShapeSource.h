#pragma once
// Hierarchical data (db::Shape) as a layout's data: each level's rows in their query's order,
// each row's chapters as child sources.

#include "platform/db/Shape.h"
#include "platform/report/DataSource.h"

#include <memory>

namespace report {

// The rows of one level of a shape; a row's chapters are the next levels. Reads through a
// cursor of its own, so the chapter handed in does not move. The cursor keeps the shape's
// data alive for as long as this source lives.
class ShapeSource final : public DataSource {
public:
    explicit ShapeSource(db::Chapter rows);
    explicit ShapeSource(const db::Shape& shape) : ShapeSource(shape.parent()) {}

    // The parent rows of an open shape.
    static std::shared_ptr<const DataSource> of(const db::Shape& shape)
    {
        return std::make_shared<ShapeSource>(shape);
    }

    int rowCount() const override;
    int columnIndex(QStringView name) const override;
    QVariant value(int row, int column) const override;
    std::shared_ptr<const DataSource> chapter(int row, QStringView name) const override;

private:
    mutable db::Chapter rows_;
};

} // namespace report

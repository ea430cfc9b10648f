#pragma once
// The database's row sets as report data: a recordset (flat data) and a shape's rows with
// their chapters (hierarchical data).

#include "platform/db/Recordset.h"
#include "platform/report/DataSource.h"
#include "platform/report/ShapeSource.h"

namespace report {

// The visible rows of a recordset, in its filter and sort at the time of binding. Reads
// through a cursor of its own, so the owner's current row does not move.
class RecordsetSource final : public DataSource {
public:
    explicit RecordsetSource(const db::Recordset& recordset);

    int rowCount() const override;
    int columnIndex(QStringView name) const override;
    QVariant value(int row, int column) const override;
    // A flat recordset has no chapters.
    std::shared_ptr<const DataSource> chapter(int row, QStringView name) const override;

private:
    mutable db::Recordset cursor_;
};

} // namespace report

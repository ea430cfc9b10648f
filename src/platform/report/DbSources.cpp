#include "platform/report/DbSources.h"

namespace report {

RecordsetSource::RecordsetSource(const db::Recordset& recordset) : cursor_(recordset.clone()) {}

int RecordsetSource::rowCount() const
{
    return cursor_.count();
}

int RecordsetSource::columnIndex(QStringView name) const
{
    return cursor_.columns().indexOf(name);
}

QVariant RecordsetSource::value(int row, int column) const
{
    if (column < 0 || column >= cursor_.columns().count() || !cursor_.seek(row))
        return {};
    return cursor_.valueAt(column);
}

std::shared_ptr<const DataSource> RecordsetSource::chapter(int, QStringView) const
{
    return nullptr;
}

ShapeSource::ShapeSource(db::Chapter rows) : rows_(std::move(rows)) {}

int ShapeSource::rowCount() const
{
    return rows_.count();
}

int ShapeSource::columnIndex(QStringView name) const
{
    return rows_.columns().indexOf(name);
}

QVariant ShapeSource::value(int row, int column) const
{
    if (column < 0 || column >= rows_.columns().count() || !rows_.seek(row))
        return {};
    return rows_.valueAt(column);
}

std::shared_ptr<const DataSource> ShapeSource::chapter(int row, QStringView name) const
{
    const QStringList names = rows_.chapterNames();
    if (!names.contains(name.toString(), Qt::CaseInsensitive) || !rows_.seek(row))
        return nullptr;
    return std::make_shared<ShapeSource>(rows_.chapter(name));
}

} // namespace report

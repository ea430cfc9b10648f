#include "platform/ui/RecordsetModel.h"

#include "platform/ui/GridColumns.h"

namespace ui {

RecordsetModel::RecordsetModel(db::Recordset& rs, std::vector<RecordsetColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), m_rs(rs), m_columns(std::move(columns))
{
    reset();
}

void RecordsetModel::reset()
{
    beginResetModel();
    m_fieldIndex.clear();
    if (m_rs.isOpen()) {
        m_cursor = m_rs.clone();
        for (const auto& c : m_columns)
            m_fieldIndex.push_back(m_rs.columns().require(c.field));
    } else {
        m_cursor = db::Recordset();
    }
    endResetModel();
}

QStringList RecordsetModel::widestValues() const
{
    QStringList widest;
    for (const RecordsetColumn& c : m_columns)
        widest << widestFormatted(c.format);
    return widest;
}

int RecordsetModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_cursor.isOpen())
        return 0;
    return m_cursor.count();
}

int RecordsetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant RecordsetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_cursor.isOpen() || index.column() >= int(m_columns.size()))
        return {};
    const RecordsetColumn& c = m_columns[size_t(index.column())];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(c.alignment);
    if (role != Qt::DisplayRole)
        return {};
    if (!m_cursor.seek(index.row()))
        return {};
    const QVariant& v = m_cursor.valueAt(m_fieldIndex[size_t(index.column())]);
    return c.format ? c.format(v) : db::value::toText(v);
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0
        && section < int(m_columns.size()))
        return m_columns[size_t(section)].caption;
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace ui

#include "platform/ui/RecordsetModel.h"

#include "platform/ui/GridColumns.h"
#include "platform/ui/Service.h"

#include <algorithm>
#include <exception>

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

void RecordsetModel::setMoreRows(std::shared_ptr<db::MoreRows> more, int step)
{
    m_more = std::move(more);
    m_step = step;
}

bool RecordsetModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_more && m_cursor.isOpen() && !m_more->atEnd();
}

void RecordsetModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    append(m_step);
    // One who scrolls on reads on: each step twice the last, so that a long list costs a few
    // statements, not one per screen.
    m_step = std::min(m_step * 2, MaxStep);
}

void RecordsetModel::fetchAll()
{
    if (canFetchMore({}))
        append(0);
}

void RecordsetModel::append(int limit)
{
    std::vector<std::vector<QVariant>> rows;
    try {
        rows = m_more->next(limit);
    } catch (const std::exception& e) {
        // The rows shown stay; the list says it ends short instead of ending silently.
        m_more.reset();
        messageBox(db::failureText(QStringLiteral("The rest of the list could not be read."), e), QString(),
                   Icon::Critical);
        return;
    }
    if (rows.empty())
        return;
    const int first = rowCount();
    beginInsertRows({}, first, first + int(rows.size()) - 1);
    m_rs.appendRows(std::move(rows));
    endInsertRows();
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

/*
 * Serves table cells from one of two sources: a clone of the recordset, or a paged row source
 * while one is set. Both the constructor and a change of source go through reset(), which drops
 * held pages, rebinds the columns' field positions and clears an earlier read failure. data()
 * depends on those positions; it seeks the clone, or has pageAt() read and keep the page that
 * holds the row.
 */
#include "platform/ui/RecordsetModel.h"

#include "platform/ui/GridColumns.h"
#include "platform/ui/Service.h"

#include <QTimer>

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
    m_held.clear();
    m_failed = false;
    m_count = 0;
    m_cursor = db::Recordset();
    if (m_pages) {
        m_count = m_pages->count();
        bindFields(m_pages->columns());
    } else if (m_rs.isOpen()) {
        // Painting seeks this clone row by row, so the caller's recordset keeps its own position.
        m_cursor = m_rs.clone();
        bindFields(m_rs.columns());
    }
    endResetModel();
}

void RecordsetModel::bindFields(const db::Columns& columns)
{
    // Appends in the order of m_columns, so data() can use one column number for both vectors;
    // reset() must clear the old positions first.
    for (const auto& c : m_columns)
        m_fieldIndex.push_back(columns.require(c.field));
}

void RecordsetModel::setPages(std::shared_ptr<db::RowPages> pages)
{
    // Null after null changes nothing; null after a page source goes back to the recordset.
    if (!m_pages && !pages)
        return;
    m_pages = std::move(pages);
    reset();
}

const std::vector<std::vector<QVariant>>* RecordsetModel::pageAt(int page) const
{
    if (!m_pages || page < 0)
        return nullptr;
    for (auto it = m_held.begin(); it != m_held.end(); ++it) {
        if (it->first == page) {
            // Moves the page to the front without copying its rows: with 3, 2, 1 held, asking for
            // 1 leaves 1, 3, 2. The back is thus the page unused longest, the one dropped when the
            // list grows past KeptPages.
            m_held.splice(m_held.begin(), m_held, it);
            return &m_held.front().second;
        }
    }
    // A page that failed once is not read again at every paint; a new Display tries again.
    if (m_failed)
        return nullptr;
    std::vector<std::vector<QVariant>> rows;
    try {
        rows = m_pages->page(page);
    } catch (const std::exception& e) {
        m_failed = true;
        pagesFailed(db::failureText(QStringLiteral("The rest of the list could not be read."), e));
        return nullptr;
    }
    m_held.emplace_front(page, std::move(rows));
    if (m_held.size() > KeptPages)
        m_held.pop_back();
    return &m_held.front().second;
}

// The model is the timer's context object, so a model destroyed before the timer fires shows no
// message.
void RecordsetModel::pagesFailed(const QString& text) const
{
    // Pages are read while the view paints: the message waits until the painting is done.
    // The pages read stay; the lines that could not be read show empty.
    QTimer::singleShot(0, const_cast<RecordsetModel*>(this), [text] { messageBox(text, QString(), Icon::Critical); });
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
    if (parent.isValid())
        return 0;
    if (m_pages)
        return m_count;
    return m_cursor.isOpen() ? m_cursor.count() : 0;
}

int RecordsetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant RecordsetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (!m_pages && !m_cursor.isOpen()) || index.column() >= int(m_columns.size()))
        return {};
    const RecordsetColumn& c = m_columns[size_t(index.column())];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(c.alignment);
    if (role != Qt::DisplayRole)
        return {};
    const int field = m_fieldIndex[size_t(index.column())];
    if (m_pages) {
        // At least 1, as it divides the row number: with 50 rows a page, row 120 is entry 20 of
        // page 2.
        const int pageRows = std::max(1, m_pages->pageRows());
        const auto* rows = pageAt(index.row() / pageRows);
        const size_t at = size_t(index.row() % pageRows);
        // A failed read or a page shorter than expected gives an empty cell.
        if (!rows || at >= rows->size())
            return {};
        const QVariant& v = (*rows)[at][size_t(field)];
        return c.format ? c.format(v) : db::value::toText(v);
    }
    if (!m_cursor.seek(index.row()))
        return {};
    const QVariant& v = m_cursor.valueAt(field);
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

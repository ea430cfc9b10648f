#pragma once
// A read-only table model over the visible rows of a recordset, in its order. Cells are read
// when the view asks for them, so a long list opens at once. The model reads through its own
// cursor: moving it never moves the recordset's current row (which bound boxes follow).
// Call reset() after the recordset was re-queried, filtered or sorted.
//
// A long statement can be shown by its pages instead (setPages): the model knows its row
// count at once and reads a page only when the view shows one of its rows, keeping the few
// pages shown last, so that a jump to the end reads the last page only and memory stays the
// same however far the view goes.

#include "platform/db/Recordset.h"
#include "platform/db/RowPages.h"

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>

#include <functional>
#include <list>
#include <memory>
#include <vector>

namespace ui {

struct RecordsetColumn {
    QString caption;
    QString field;
    // How a stored value is shown; the plain text of the value when empty.
    std::function<QString(const QVariant&)> format;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

class RecordsetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    RecordsetModel(db::Recordset& rs, std::vector<RecordsetColumn> columns, QObject* parent = nullptr);

    void reset();
    // Shows the rows of `pages` (none: the recordset's again) and resets; nothing when neither
    // shows pages.
    void setPages(std::shared_ptr<db::RowPages> pages);
    bool paged() const { return m_pages != nullptr; }
    // The rows of page `page` of the pages shown, read when not held; null when it cannot be
    // read (the failure is shown once) or the model is not paged.
    const std::vector<std::vector<QVariant>>* pageAt(int page) const;
    // The widest text each column shows through its format (see widestFormatted), for the
    // column widths; empty for a column without one.
    QStringList widestValues() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    db::Recordset& m_rs;
    std::vector<RecordsetColumn> m_columns;
    std::vector<int> m_fieldIndex;
    mutable db::Recordset m_cursor;

    // The pages shown, the most recently used first; a few screens' worth at most.
    static constexpr std::size_t KeptPages = 6;
    std::shared_ptr<db::RowPages> m_pages;
    int m_count = 0;
    mutable std::list<std::pair<int, std::vector<std::vector<QVariant>>>> m_held;
    mutable bool m_failed = false;

    void bindFields(const db::Columns& columns);
    void pagesFailed(const QString& text) const;
};

} // namespace ui

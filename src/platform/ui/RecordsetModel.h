#pragma once
// A read-only table model over the visible rows of a recordset, in its order. Cells are read
// when the view asks for them, so a long list opens at once. The model reads through its own
// cursor: moving it never moves the recordset's current row (which bound boxes follow).
// Call reset() after the recordset was re-queried, filtered or sorted.

#include "platform/db/Recordset.h"

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>

#include <functional>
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
};

} // namespace ui

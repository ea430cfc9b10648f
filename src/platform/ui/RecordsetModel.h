#pragma once
// A read-only table model over the visible rows of a recordset, in its order. Cells are read
// when the view asks for them, so a long list opens at once. The model reads through its own
// cursor: moving it never moves the recordset's current row (which bound boxes follow).
// Call reset() after the recordset was re-queried, filtered or sorted.
//
// A recordset opened on the first rows of a long statement can be given the rest as the view
// scrolls to them (setMoreRows): the model appends each further step of the statement to the
// recordset when the view asks for more (canFetchMore, fetchMore), so that the form's bound
// boxes and its printout read the same rows.

#include "platform/db/Recordset.h"

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>

#include <functional>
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
    // The rows after those the recordset holds come from `more`: `step` rows when the view
    // first asks, twice as many each time after; none: the recordset holds every row.
    void setMoreRows(std::shared_ptr<db::MoreRows> more, int step = 256);
    // Reads every remaining row into the recordset (End of the list, a printout).
    void fetchAll();
    // The widest text each column shows through its format (see widestFormatted), for the
    // column widths; empty for a column without one.
    QStringList widestValues() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    db::Recordset& m_rs;
    std::vector<RecordsetColumn> m_columns;
    std::vector<int> m_fieldIndex;
    mutable db::Recordset m_cursor;
    static constexpr int MaxStep = 25600;
    std::shared_ptr<db::MoreRows> m_more;
    int m_step = 256;

    void append(int limit);
};

} // namespace ui

#pragma once
// The settlement grid of receipts and payments: one row per open document being settled,
// padded with blank rows to 50. Its edit guard, the checks of a typed cell and the row's
// arithmetic are the rules of CashBankRules; the view is the document kit's entry grid.

#include "vouchers/cashbank/CashBankRules.h"
#include "vouchers/common/LinesModel.h"

#include <QAbstractTableModel>

#include <functional>
#include <vector>

namespace vouchers {

class SettlementModel : public QAbstractTableModel, public RefusingModel {
    Q_OBJECT
public:
    // Returns the row after the update, or no row when the typed text is refused.
    using Commit = std::function<CellCommit<SettlementRow>(int row, int column, const QString& text)>;

    SettlementModel(const CashBankKind& kind, QObject* parent = nullptr);

    void setCommit(Commit commit) { m_commit = std::move(commit); }
    // Replaces every row and pads with blank rows to the kind's count.
    void setRows(std::vector<SettlementRow> rows);
    const std::vector<SettlementRow>& rows() const { return m_rows; }
    const SettlementRow& row(int r) const { return m_rows.at(std::size_t(r)); }
    // Writes a row from the program (the pick-lists): no update checks run.
    void setRow(int r, const SettlementRow& row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

signals:
    void rowsDeleted();
    // An accepted cell's row says `text` on the line under the grid (after the row changed,
    // which ends what the line said before).
    void said(const QString& text);

private:
    const CashBankKind& m_kind;
    std::vector<SettlementRow> m_rows;
    Commit m_commit;
};

class AgingGrid : public LinesGrid {
    Q_OBJECT
public:
    AgingGrid(const CashBankKind& kind, QWidget* parent = nullptr);
    SettlementModel* settlement() const { return m_model; }

signals:
    void f4Pressed();

private:
    SettlementModel* m_model = nullptr;
};

} // namespace vouchers

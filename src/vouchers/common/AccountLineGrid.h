#pragma once
// The account-line entry grid as a form places it: the lines model over AccountLine rows,
// the kit's LinesGrid, and the account list that drops down beside the code cell and narrows
// as the code or a part of an account's name is typed. A form gives an AccountGridSpec and
// its TotalValue; the grid runs its guards (AccountLineEditGuard), stores checked cells
// (AccountLineCellUpdate), follows the typing (AccountLineKeyUp), hides the list when the
// code column is left (AccountLineLeaveCode) and re-totals after an amount is stored, a row
// is deleted or Esc is pressed.
//
//   Lines = new vouchers::AccountLineGrid(*this, parent.KLVXconn, parent.AccListRst,
//                                         {AccountGridSpec::Variant::Journal, false, 200, 6});
//   Lines->totalValue = [this] { TotalValue(); };
//   layout->addWidget(Lines->Grid);

#include "vouchers/common/AccountLineRules.h"
#include "vouchers/common/LinesModel.h"

#include <QAbstractTableModel>
#include <QObject>

#include <functional>
#include <optional>
#include <vector>

namespace db {
class Connection;
class Recordset;
} // namespace db

namespace vouchers {

class GridColumnLookup;

class AccountLinesModel : public QAbstractTableModel, public RefusingModel {
    Q_OBJECT
public:
    using Commit = std::function<CellCommit<AccountLine>(int row, int column, const QString& text)>;

    AccountLinesModel(const AccountGridSpec& spec, QObject* parent = nullptr);

    void setCommit(Commit commit) { m_commit = std::move(commit); }
    // Replaces every line and pads with blank lines to the grid's row count.
    void setLines(std::vector<AccountLine> lines);
    const std::vector<AccountLine>& lines() const { return m_lines; }
    const AccountLine& line(int row) const { return m_lines.at(std::size_t(row)); }
    void setLine(int row, const AccountLine& line);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

signals:
    void rowsDeleted();
    // An amount cell was stored (LineGridRetotal).
    void amountStored();

private:
    const AccountGridSpec& m_spec;
    std::vector<AccountLine> m_lines;
    Commit m_commit;
};

class AccountLineGrid : public QObject {
    Q_OBJECT
public:
    // `host` is the form (the list floats over it); `accounts` the shared account list,
    // searched for a typed code but never moved.
    AccountLineGrid(QWidget& host, db::Connection& conn, const db::Recordset& accounts, AccountGridSpec spec,
                    QSize listSizeTwips = QSize(7680, 3660));

    LinesGrid* Grid = nullptr;
    AccountLinesModel* Lines = nullptr;
    GridColumnLookup* AccCodeList = nullptr;

    const AccountGridSpec& spec() const { return m_spec; }
    // The form's TotalValue.
    std::function<void()> totalValue;

    void setLines(std::vector<AccountLine> lines) { Lines->setLines(std::move(lines)); }
    const std::vector<AccountLine>& lines() const { return Lines->lines(); }
    // GridHasFocus: the grid, its editors or its list has the focus.
    bool gridHasFocus() const;

private:
    bool guard(const QModelIndex& index);
    void placeList(int row);
    void retotal();

    const db::Recordset& m_accounts;
    AccountGridSpec m_spec;
};

} // namespace vouchers

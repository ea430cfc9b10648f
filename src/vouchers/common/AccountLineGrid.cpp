/*
 * Lets the user enter a voucher's account lines in a grid, with a pick list on the account code. A
 * typed value passes the guard when the cell opens, then AccountLinesModel::setData, which asks
 * the commit function for the new line and stores it. A stored amount, a deleted row or Escape
 * leads to retotal, which calls the owner's totalValue. A pick from the list takes a shorter way
 * and writes its code and name straight into the current line.
 */
#include "vouchers/common/AccountLineGrid.h"
#include "platform/ui/GridColumns.h"

#include "platform/db/Recordset.h"
#include "platform/text/AmountInput.h"
#include "platform/text/Format.h"
#include "platform/ui/ChangeWatch.h"
#include "platform/ui/GridEnterAsTab.h"
#include "platform/ui/RowsShownAgain.h"
#include "platform/ui/Service.h"
#include "vouchers/common/LookupList.h"
#include "vouchers/common/LookupRules.h"

#include <QHeaderView>

namespace vouchers {

// ---- AccountLinesModel --------------------------------------------------------------------

AccountLinesModel::AccountLinesModel(const AccountGridSpec& spec, QObject* parent)
    : QAbstractTableModel(parent)
    , m_spec(spec)
{
}

// Pads short input with blank lines: with blankRows at 10, three lines become ten, while twelve
// stay twelve. When the rows match the present ones by key, only the changed span is announced,
// because a model reset would make the view lose its current cell and selection.
void AccountLinesModel::setLines(std::vector<AccountLine> lines)
{
    if (int(lines.size()) < m_spec.blankRows)
        lines.resize(std::size_t(m_spec.blankRows));
    if (ui::sameRowsByKey(m_lines, lines, &AccountLine::serial, &AccountLine::isBlank)) {
        // Must compare each field the grid shows; a field left out here could change without its
        // cell being repainted. It has to run before the move below, while the old lines are still
        // there to compare.
        const auto [first, last] = ui::rowsChanged(m_lines, lines, [](const AccountLine& a, const AccountLine& b) {
            return a.code == b.code && a.name == b.name && a.desc == b.desc && a.debit == b.debit
                && a.credit == b.credit;
        });
        m_lines = std::move(lines);
        if (first >= 0)
            emit dataChanged(index(first, 0), index(last, columnCount() - 1));
        return;
    }
    beginResetModel();
    m_lines = std::move(lines);
    endResetModel();
}

// Announces the whole row, since a new code can change the name too. It does not emit
// amountStored, so a caller that changes an amount this way must see to the total itself.
void AccountLinesModel::setLine(int row, const AccountLine& line)
{
    m_lines.at(std::size_t(row)) = line;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int AccountLinesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

int AccountLinesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : accountLineColumnCount(m_spec);
}

QVariant AccountLinesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const QString& text = accountCell(m_lines.at(std::size_t(index.row())), m_spec, index.column());
    const bool amount = isAmountColumn(m_spec, index.column());
    if (role == Qt::EditRole)
        return text;
    // The editor gets the text as stored, and the display gets the formatted number. Text that
    // cannot be read as a number is shown unchanged.
    if (role == Qt::DisplayRole) {
        if (amount)
            if (const auto v = text::numericAmount(text))
                return text::formatNumber(*v, AccountAmountFormat);
        return text;
    }
    if (role == Qt::TextAlignmentRole && amount)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    // Asks the same rule as AccountLineGrid::guard but drops its messages, so the view can query
    // it without opening message boxes.
    if (role == ui::TypeableRole)
        return AccountLineEditGuard(m_lines.at(std::size_t(index.row())), index.column(), m_spec).allowed;
    if (role == ui::NumberCellRole)
        return amount;
    return {};
}

QVariant AccountLinesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal)
        return accountLineCaption(m_spec, section);
    return {};
}

// Valid cells are all editable as far as the model goes; the refusal comes from
// AccountLineGrid::guard, which can tell the user why.
Qt::ItemFlags AccountLinesModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool AccountLinesModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !m_commit)
        return false;
    // The commit function returns either a complete new line or a reason. On a refusal the stored
    // line is untouched and the reason is kept in m_lastRefusal.
    const CellCommit<AccountLine> next = m_commit(index.row(), index.column(), value.toString());
    if (!next.row) {
        m_lastRefusal = next.reason;
        return false;
    }
    setLine(index.row(), *next.row);
    if (isAmountColumn(m_spec, index.column()))
        emit amountStored();
    return true;
}

bool AccountLinesModel::removeRows(int row, int count, const QModelIndex& parent)
{
    // The range must lie wholly inside the lines: of 10 rows, 3 from row 8 is refused because 8 +
    // 3 = 11. Deleted rows are not replaced by blank ones.
    if (parent.isValid() || row < 0 || count <= 0 || row + count > int(m_lines.size()))
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    m_lines.erase(m_lines.begin() + row, m_lines.begin() + row + count);
    endRemoveRows();
    emit rowsDeleted();
    return true;
}

// ---- AccountLineGrid ----------------------------------------------------------------------

AccountLineGrid::AccountLineGrid(QWidget& host, db::Connection& conn, const db::Recordset& accounts,
                                 AccountGridSpec spec, QSize listSizeTwips)
    : QObject(&host)
    , m_accounts(accounts)
    , m_spec(spec)
{
    Lines = new AccountLinesModel(m_spec, this);
    Grid = new LinesGrid(&host);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setModel(Lines);
    Grid->verticalHeader()->setDefaultSectionSize(Grid->fontMetrics().height() + 6);
    const bool journal = m_spec.variant == AccountGridSpec::Variant::Journal;
    // Has five widths, so the column count may not exceed five. The five journal widths add up to
    // 13365 twips, as do the first four of the other variant.
    const int widthsTwips[] = {1305, journal ? 4005 : 4200, journal ? 4455 : 6060, 1800, 1800};
    for (int c = 0; c < accountLineColumnCount(m_spec); ++c)
        Grid->setColumnWidth(c, twipsToPixels(widthsTwips[c]));
    // At least as wide as each caption and value.
    ui::keepColumnsFitted(Grid);

    // Every row of the chart; the typed text narrows it (AccountLineKeyUp).
    AccCodeList = new GridColumnLookup(
        host, conn, *Grid,
        ItemLookup::Rows{QStringLiteral("Account"), QStringLiteral("AccCode"),
                         [](const QString& typed) { return accountLookupQuery({}, typed); },
                         QStringLiteral("The account list could not be read, so no account can be picked from it.")},
        AccCodeCol, listSizeTwips, QStringLiteral("AccCodeList"), QStringLiteral("AccCodeTxt"));
    // A pick writes the code and the name of the list's row into the current line.
    AccCodeList->fill = [this](const db::Record& account) {
        // The row is -1 when the grid has no current cell, and the pick is then dropped. Amounts
        // are not touched, so no new total is needed.
        const int row = Grid->currentIndex().row();
        if (row < 0 || row >= Lines->rowCount())
            return;
        AccountLine line = Lines->line(row);
        line.code = QString::number(account.integer("AccCode"));
        line.name = account.text("AccName");
        Lines->setLine(row, line);
    };

    Lines->setCommit([this](int row, int column, const QString& text) {
        QString why;
        auto next = AccountLineCellUpdate(Lines->line(row), column, text, m_accounts, m_spec, &why);
        return CellCommit<AccountLine>(std::move(next), why);
    });
    // A refused value gives the cell its previous value back.
    Grid->setRefusalMode(ui::CellRefusals::Mode::Revert);
    Grid->setGuard([this](const QModelIndex& index) { return guard(index); });
    connect(Lines, &AccountLinesModel::amountStored, this, &AccountLineGrid::retotal);
    connect(Lines, &AccountLinesModel::rowsDeleted, this, &AccountLineGrid::retotal);
    connect(Grid, &LinesGrid::escapePressed, this, &AccountLineGrid::retotal);
    connect(Grid, &LinesGrid::cellLeft, this, [this](int, int previousColumn) {
        if (previousColumn == AccCodeCol)
            AccCodeList->leaveCode();
    });
    ui::GridEnterAsTab::install(Grid);
    // Comes last so that the grid opens with its blank lines. Loading lines emits neither
    // amountStored nor rowsDeleted, so totalValue is not called by it.
    Lines->setLines({});
}

bool AccountLineGrid::gridHasFocus() const
{
    return AccCodeList->gridHasFocus();
}

// Shows the rule's messages even when editing is allowed, and opens the list as a side effect, so
// it is for a cell about to be edited and not for a mere check.
bool AccountLineGrid::guard(const QModelIndex& index)
{
    const EditGuard g = AccountLineEditGuard(Lines->line(index.row()), index.column(), m_spec);
    for (const auto& m : g.messages)
        ui::messageBox(m.text, m.title, ui::Icon::Information);
    if (g.allowed && index.column() == AccCodeCol)
        placeList(index.row());
    return g.allowed;
}

void AccountLineGrid::placeList(int row)
{
    const QRect cell = Grid->visualRect(Lines->index(row, AccCodeCol));
    // Turns the row into its position on screen: row 14 with row 10 at the top counts as 4. rowAt
    // gives -1 when no row is there, which is taken as 0.
    const int top = std::max(0, Grid->rowAt(0));
    if (accountListOpensBelow(row - top, m_spec))
        AccCodeList->showUnder(cell);
    else
        AccCodeList->showAbove(cell);
}

void AccountLineGrid::retotal()
{
    // totalValue is set by the owner; until then a changed amount has no further effect.
    if (totalValue)
        totalValue();
}

} // namespace vouchers

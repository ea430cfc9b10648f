#include "vouchers/cashbank/AgingGrid.h"
#include "platform/ui/GridColumns.h"

#include "platform/text/Format.h"
#include "platform/ui/GridEnterAsTab.h"
#include "platform/ui/RowsShownAgain.h"
#include "vouchers/common/FillWatch.h"
#include "vouchers/common/LookupList.h"

#include <QHeaderView>
#include <QShortcut>

namespace vouchers {

namespace {

using text::Money;

const char16_t GridFormat[] = u"0.00;(0.00)";

QString cell(const std::optional<Money>& m)
{
    return m ? text::formatNumber(*m, GridFormat) : QString();
}

QString editText(const std::optional<Money>& m)
{
    return m ? m->toPlainString(2) : QString();
}

// Column widths in twips, as designed.
const int Widths[] = {1500, 1455, 1995, 1605, 1605, 1605, 1605, 1995, 1515, 915};

} // namespace

SettlementModel::SettlementModel(const CashBankKind& kind, QObject* parent) : QAbstractTableModel(parent), m_kind(kind)
{
    setRows({});
}

void SettlementModel::setRows(std::vector<SettlementRow> rows)
{
    while (int(rows.size()) < m_kind.kind->blankRows)
        rows.push_back({});
    // The rows shown read again from the book: kept, only their cells told, so that an open
    // editor and the current cell stay on their row.
    if (ui::sameRowsByKey(m_rows, rows, &SettlementRow::serial, &SettlementRow::isBlank)) {
        const auto [first, last] = ui::rowsChanged(m_rows, rows, [](const SettlementRow& a, const SettlementRow& b) {
            return a.docNo == b.docNo && a.tranDate == b.tranDate && a.payment == b.payment
                && a.whTaxRate == b.whTaxRate && a.whTax == b.whTax && a.advAdj == b.advAdj
                && a.discount == b.discount && a.totPayment == b.totPayment && a.partyCode == b.partyCode
                && a.billDocNo == b.billDocNo && a.named == b.named && a.vendorInvNo == b.vendorInvNo
                && a.documentTranNo == b.documentTranNo;
        });
        m_rows = std::move(rows);
        if (first >= 0)
            emit dataChanged(index(first, 0), index(last, columnCount() - 1));
        return;
    }
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void SettlementModel::setRow(int r, const SettlementRow& row)
{
    if (r < 0 || r >= rowCount())
        return;
    m_rows[std::size_t(r)] = row;
    emit dataChanged(index(r, 0), index(r, columnCount() - 1));
}

int SettlementModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int SettlementModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_kind.gridCaptions.size());
}

QVariant SettlementModel::data(const QModelIndex& index, int role) const
{
    if (index.isValid() && role == ui::TypeableRole)
        return !editGuard(m_kind, m_rows.at(std::size_t(index.row())), index.column());
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::TextAlignmentRole))
        return {};
    const SettlementRow& r = m_rows.at(std::size_t(index.row()));
    const bool edit = role == Qt::EditRole;
    if (role == Qt::TextAlignmentRole)
        return index.column() >= AgingPaymentCol && index.column() <= AgingTotalCol
                   ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                   : QVariant();
    switch (index.column()) {
    case AgingDocNoCol:
        return r.docNo;
    case AgingDateCol:
        return r.tranDate.isValid() ? r.tranDate.toString(QStringLiteral("dd-MM-yyyy")) : QString();
    case AgingPaymentCol:
        return edit ? editText(r.payment) : cell(r.payment);
    case AgingRateCol:
        return r.whTaxRate ? (edit ? QString::number(*r.whTaxRate) : text::formatNumber(*r.whTaxRate, GridFormat))
                           : QString();
    case AgingWHTaxCol:
        return edit ? editText(r.whTax) : cell(r.whTax);
    case AgingAdvAdjCol:
        return edit ? editText(r.advAdj) : cell(r.advAdj);
    case AgingDiscountCol:
        return edit ? editText(r.discount) : cell(r.discount);
    case AgingTotalCol:
        return edit ? editText(r.totPayment) : cell(r.totPayment);
    case AgingPartyCol:
        return r.partyCode ? QString::number(*r.partyCode) : QString();
    case AgingBillCol:
        return r.billDocNo ? QString::number(r.billDocNo) : QString();
    default:
        return {};
    }
}

QVariant SettlementModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return QString();
    // The header centres its captions itself: the blanks that centred them would only set them
    // off centre and widen their columns, past the smallest screen.
    return m_kind.gridCaptions.value(section).trimmed();
}

Qt::ItemFlags SettlementModel::flags(const QModelIndex& index) const
{
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

bool SettlementModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !m_commit)
        return false;
    const CellCommit<SettlementRow> after = m_commit(index.row(), index.column(), value.toString());
    if (!after.row) {
        m_lastRefusal = after.reason;
        return false;
    }
    setRow(index.row(), *after.row);
    if (!after.notice.isEmpty())
        emit said(after.notice);
    return true;
}

bool SettlementModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || row < 0 || count <= 0 || row + count > rowCount())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    m_rows.erase(m_rows.begin() + row, m_rows.begin() + row + count);
    endRemoveRows();
    // The grid keeps its blank rows.
    const int missing = m_kind.kind->blankRows - rowCount();
    if (missing > 0) {
        beginInsertRows({}, rowCount(), rowCount() + missing - 1);
        m_rows.resize(m_rows.size() + std::size_t(missing));
        endInsertRows();
    }
    emit rowsDeleted();
    return true;
}

AgingGrid::AgingGrid(const CashBankKind& kind, QWidget* parent) : LinesGrid(parent)
{
    setObjectName(QStringLiteral("AgingGrid"));
    m_model = new SettlementModel(kind, this);
    setModel(m_model);
    // A refused value gives the cell its previous value back.
    setRefusalMode(ui::CellRefusals::Mode::Revert);
    // The number typed fills its row from the party's open document of that number.
    FillWatch::lookupColumn(*this, AgingDocNoCol);
    // Typed again, it takes the document as the book stands, keeping the amounts typed in the row:
    // the way to choose again a document renumbered or re-dated elsewhere since the row named it.
    looksUpAgain(AgingDocNoCol);
    connect(m_model, &SettlementModel::said, refusals(), &ui::CellRefusals::say);
    for (int c = 0; c < m_model->columnCount(); ++c)
        setColumnWidth(c, twipsToPixels(Widths[c]));
    setColumnHidden(AgingPartyCol, true);
    if (m_model->columnCount() > AgingBillCol)
        setColumnHidden(AgingBillCol, true);
    // At least as wide as each caption and value.
    ui::keepColumnsFitted(this);
    verticalHeader()->setDefaultSectionSize(22);
    verticalHeader()->setFixedWidth(16);
    // F4 reaches the grid from an open cell too.
    auto* f4 = new QShortcut(QKeySequence(Qt::Key_F4), this);
    f4->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f4, &QShortcut::activated, this, &AgingGrid::f4Pressed);
}

} // namespace vouchers

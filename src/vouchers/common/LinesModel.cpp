#include "vouchers/common/LinesModel.h"

#include "platform/text/AmountInput.h"
#include "platform/text/Format.h"
#include "platform/ui/ChangeWatch.h"
#include "platform/ui/GridEnterAsTab.h"
#include "platform/ui/RowsShownAgain.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace vouchers {

LinesModel::LinesModel(QObject* parent) : QAbstractTableModel(parent) {}

void LinesModel::setLines(std::vector<EntryLine> lines, int rows)
{
    if (int(lines.size()) < rows)
        lines.resize(std::size_t(rows));
    m_padRows = rows;
    if (ui::sameRowsByKey(m_lines, lines, &EntryLine::flowId, &EntryLine::isBlank)) {
        const auto [first, last] = ui::rowsChanged(m_lines, lines, [](const EntryLine& a, const EntryLine& b) {
            return a.cell == b.cell;
        });
        m_lines = std::move(lines);
        if (first >= 0)
            emit dataChanged(index(first, 0), index(last, LineColumnCount - 1));
        return;
    }
    beginResetModel();
    m_lines = std::move(lines);
    endResetModel();
}

void LinesModel::setLine(int row, const EntryLine& line)
{
    m_lines.at(std::size_t(row)) = line;
    emit dataChanged(index(row, 0), index(row, LineColumnCount - 1));
}

int LinesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

int LinesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : LineColumnCount;
}

QVariant LinesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const QString& text = m_lines.at(std::size_t(index.row())).cell.at(std::size_t(index.column()));
    if (role == Qt::EditRole)
        return text;
    if (role == Qt::DisplayRole) {
        // Display formats only change how a cell looks; the cell keeps its text.
        const QString format = lineColumnFormat(index.column());
        if (!format.isEmpty())
            if (const auto v = text::numericValue(text))
                return text::formatNumber(*v, format);
        return text;
    }
    if (role == Qt::ToolTipRole && index.column() == ItemCodeCol && text.size() > ItemCodeShownChars)
        return text;
    if (role == Qt::TextAlignmentRole && !lineColumnFormat(index.column()).isEmpty())
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role == ui::TypeableRole)
        return guardEdit(m_lines.at(std::size_t(index.row())), index.column()).allowed;
    if (role == ui::NumberCellRole)
        return !lineColumnFormat(index.column()).isEmpty() || index.column() == DiscRateCol;
    return {};
}

QVariant LinesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal) {
        if (section >= 0 && section < LineColumnCount && !m_captions[std::size_t(section)].isNull())
            return m_captions[std::size_t(section)];
        return lineColumnCaption(section);
    }
    return {};
}

void LinesModel::setCaption(int column, const QString& caption)
{
    if (column < 0 || column >= LineColumnCount)
        return;
    m_captions[std::size_t(column)] = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

Qt::ItemFlags LinesModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool LinesModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !m_commit)
        return false;
    const CellCommit<EntryLine> next = m_commit(index.row(), index.column(), value.toString());
    if (!next.row) {
        m_lastRefusal = next.reason;
        return false;
    }
    setLine(index.row(), *next.row);
    return true;
}

bool LinesModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || row < 0 || count <= 0 || row + count > int(m_lines.size()))
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    m_lines.erase(m_lines.begin() + row, m_lines.begin() + row + count);
    endRemoveRows();
    // The grid keeps the rows it was given: blank ones take the deleted rows' place at the end.
    if (int(m_lines.size()) < m_padRows) {
        beginInsertRows(parent, int(m_lines.size()), m_padRows - 1);
        m_lines.resize(std::size_t(m_padRows));
        endInsertRows();
    }
    emit rowsDeleted();
    return true;
}

QWidget* LinesDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    if (index.column() == ItemCodeCol)
        emit codeEditorCreated(editor, index.row());
    return editor;
}

LinesGrid::LinesGrid(QWidget* parent) : QTableView(parent)
{
    auto* delegate = new LinesDelegate(this);
    setItemDelegate(delegate);
    connect(delegate, &LinesDelegate::codeEditorCreated, this, &LinesGrid::codeEditorOpened);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_refusals = ui::CellRefusals::install(this, ui::CellRefusals::Mode::KeepEditing);
}

void LinesGrid::setRefusalMode(ui::CellRefusals::Mode mode)
{
    m_refusals->setMode(mode);
}

void LinesGrid::looksUpAgain(int column)
{
    m_looksUpAgain.append(column);
}

bool LinesGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // Only a real attempt to edit asks the guard; the view also calls this on every move.
    if (index.isValid() && trigger != QAbstractItemView::NoEditTriggers && (editTriggers() & trigger) && m_guard &&
        state() != QAbstractItemView::EditingState && !m_guard(index))
        return false;
    return QTableView::edit(index, trigger, event);
}

void LinesGrid::commitData(QWidget* editor)
{
    // The editor's own cell: a click on another cell makes that one current before the
    // editor's text is committed.
    const QModelIndex at = indexAt(editor->geometry().center());
    const QModelIndex index = at.isValid() ? at : currentIndex();
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line) {
        QTableView::commitData(editor);
        return;
    }
    const QString typed = line->text();
    // Leaving a cell unchanged commits nothing; a look-up cell typed again looks up again.
    if (model()->data(index, Qt::EditRole).toString() == typed &&
        !(line->isModified() && m_looksUpAgain.contains(index.column()))) {
        m_refusedEditor = nullptr;
        return;
    }
    if (model()->setData(index, typed, Qt::EditRole)) {
        m_refusedEditor = nullptr;
        return;
    }
    m_refusedEditor = editor;
    const auto* refusing = dynamic_cast<const RefusingModel*>(model());
    m_refusals->refused(index, typed, refusing ? refusing->lastRefusal() : QString());
}

void LinesGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (editor == m_refusedEditor && hint != QAbstractItemDelegate::RevertModelCache) {
        // A refused text stays in edit while the user looks at it (Enter, Tab from cell to
        // cell, a message box over the window); once the focus has gone to another control,
        // or in a grid that puts the previous value back, the cell shows its value again.
        // A click on another cell lands there: the refused text goes as when the focus leaves.
        const bool clickedAway = indexAt(editor->geometry().center()) != currentIndex();
        if (m_refusals->mode() == ui::CellRefusals::Mode::KeepEditing && !m_refusals->focusLeftGrid()
            && !clickedAway) {
            ui::CellRefusals::keepInEdit(editor);
            return;
        }
        m_refusedEditor = nullptr;
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        return;
    }
    m_refusedEditor = nullptr;
    if (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem) {
        // Enter and Tab move to the next cell without opening it: editing starts when the
        // user types, so passing a cell never shows its guard's message.
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        const QModelIndex next =
            moveCursor(hint == QAbstractItemDelegate::EditNextItem ? MoveNext : MovePrevious, Qt::NoModifier);
        if (next.isValid())
            setCurrentIndex(next);
        return;
    }
    QTableView::closeEditor(editor, hint);
}

void LinesGrid::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        emit escapePressed();
        return;
    }
    // Whole rows selected from their headers are deleted with Delete; without such a
    // selection, the current row is.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier && selectionModel()) {
        QModelIndexList rows = selectionModel()->selectedRows();
        if (rows.isEmpty() && currentIndex().isValid())
            rows.push_back(currentIndex());
        if (!rows.isEmpty()) {
            std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() > b.row(); });
            for (const QModelIndex& r : rows)
                model()->removeRow(r.row());
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void LinesGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (previous.isValid())
        emit cellLeft(previous.row(), previous.column());
}

void LinesGrid::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    emit focusChanged(true);
}

void LinesGrid::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    emit focusChanged(false);
}

} // namespace vouchers

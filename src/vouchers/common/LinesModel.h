#pragma once
// The entry grid of an item document: a table model over the document's lines (the lines
// recordset held in memory until the save writes it) and the view with the grid's edit
// guard, its refusal of a typed value (by default the editor stays open on the refused text
// while the user looks at it; CellRefusals shows why) and the keys it reacts to. Enter and
// Tab move over the cells the user can type in (GridEnterAsTab).

#include "platform/ui/CellRefusals.h"
#include "vouchers/common/LineArithmetic.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QStringList>
#include <QTableView>

class QLineEdit;

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace vouchers {

// What a grid's commit gives back: the row after it, or no row when the typed text is
// refused, with the reason the grid shows (empty: it says so in general words). An accepted
// row may carry what the user must see of it on the line under the grid (`notice`).
template <class Row>
struct CellCommit {
    CellCommit(std::optional<Row> after, QString why = {}) : row(std::move(after)), reason(std::move(why)) {}
    std::optional<Row> row;
    QString reason;
    QString notice;
};

// A lines model keeps the reason of its last refused commit for its grid.
class RefusingModel {
public:
    virtual ~RefusingModel() = default;
    const QString& lastRefusal() const { return m_lastRefusal; }

protected:
    QString m_lastRefusal;
};

// The characters of an item code that its column holds before the description gives way; a
// longer code shows whole in its cell's tooltip and in the stock panel.
inline constexpr int ItemCodeShownChars = 15;
// The characters of a description its column keeps where the window cannot hold every column.
inline constexpr int DescriptionKeptChars = 30;

class LinesModel : public QAbstractTableModel, public RefusingModel {
    Q_OBJECT
public:
    // Returns the line after the commit, or no line when the typed text is refused.
    using Commit = std::function<CellCommit<EntryLine>(int row, int column, const QString& text)>;

    explicit LinesModel(QObject* parent = nullptr);

    void setCommit(Commit commit) { m_commit = std::move(commit); }
    // A kind's own caption for a column (the kit's caption otherwise).
    void setCaption(int column, const QString& caption);
    // Replaces every line and pads with blank lines to `rows`.
    void setLines(std::vector<EntryLine> lines, int rows);
    const std::vector<EntryLine>& lines() const { return m_lines; }
    const EntryLine& line(int row) const { return m_lines.at(std::size_t(row)); }
    void setLine(int row, const EntryLine& line);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

signals:
    // After rows were removed (the totals follow).
    void rowsDeleted();

private:
    std::vector<EntryLine> m_lines;
    Commit m_commit;
    std::array<QString, LineColumnCount> m_captions;
    int m_padRows = 0;
};

// Plain text editors for every cell; the code column's editor is announced by the grid.
class LinesDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    void codeEditorCreated(QLineEdit* editor, int row) const;
};

class LinesGrid : public QTableView {
    Q_OBJECT
public:
    // Returns whether the cell may be edited (showing its messages when not).
    using Guard = std::function<bool(const QModelIndex& index)>;

    explicit LinesGrid(QWidget* parent = nullptr);
    void setGuard(Guard guard) { m_guard = std::move(guard); }
    // How a refused text is treated (KeepEditing unless set).
    void setRefusalMode(ui::CellRefusals::Mode mode);
    ui::CellRefusals* refusals() const { return m_refusals; }
    // A cell of `column` typed again with the text it holds is committed all the same: its
    // value names something in the book (an open document's number) that may stand otherwise
    // by now, and typing it again is how the user asks for it as it stands.
    void looksUpAgain(int column);

signals:
    // A cell editor of the code column opened (the item list attaches to it).
    void codeEditorOpened(QLineEdit* editor, int row);
    void escapePressed();
    // The current cell moved; `previousColumn` is the column it left.
    void cellLeft(int previousRow, int previousColumn);
    void focusChanged(bool hasFocus);

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    Guard m_guard;
    ui::CellRefusals* m_refusals = nullptr;
    QWidget* m_refusedEditor = nullptr;
    QList<int> m_looksUpAgain;
};

} // namespace vouchers

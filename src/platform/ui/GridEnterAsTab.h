#pragma once
// Enter as Tab in an editable grid. Enter commits the cell being edited and moves the cell
// cursor to the next cell the user can type in (hidden, computed and read-only cells are
// passed over), from the last such cell of a line to the next line's code cell (the first
// column). Enter also makes Tab move the same way; any other key gives Tab back its usual
// meaning, so that a Tab typed after it moves the focus out of the grid to the next control.
// Whatever came before, Enter or Tab on the code cell of an empty line (its code cell is
// empty) leaves the grid forward, and Shift+Tab on the first line's code cell leaves it
// backward. A refused cell stays where it is (CellRefusals).
//
// A cell the user can type in: the model's TypeableRole when it answers it, else an
// editable cell; a hidden column never is.
//
//   ui::GridEnterAsTab::install(Grid);

#include <QModelIndex>
#include <QObject>
#include <QPointer>

class QAbstractItemView;
class QKeyEvent;

namespace ui {

// Model role: whether the user can type into the cell as the line stands (bool).
inline constexpr int TypeableRole = Qt::UserRole + 0x7401;

class GridEnterAsTab : public QObject {
    Q_OBJECT
public:
    // Installs the behaviour on `view`, its viewport and every cell editor it opens (once: a
    // second call returns the same handler). The handler is a child of the view and dies
    // with it.
    static GridEnterAsTab* install(QAbstractItemView* view);

    // The cell Enter moves to from `from`; invalid when it leaves the grid.
    QModelIndex nextCell(const QModelIndex& from) const;
    // The cell Shift+Tab moves to from `from`; invalid when it leaves the grid.
    QModelIndex previousCell(const QModelIndex& from) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit GridEnterAsTab(QAbstractItemView* view);
    bool keyPressed(QKeyEvent* key);
    bool typeable(int row, int column) const;
    bool emptyLine(int row) const;
    // Commits the open cell; false when its text was refused (the cell then stays).
    bool commitOpenCell();
    void step(bool forward);
    void moveFocusOut(bool forward);

    QPointer<QAbstractItemView> m_view;
};

} // namespace ui

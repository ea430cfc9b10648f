#pragma once
// Enter as Tab in an editable grid: Enter moves the cell cursor to the next cell (from the
// last cell of a row to the first cell of the next row), committing a cell being edited on
// the way; any other key gives Tab back its usual meaning, so that a Tab typed after it moves
// the focus out of the grid to the next control. Tab itself (and a modifier key alone) leaves
// the setting as it is.
//
//   ui::GridEnterAsTab::install(Grid);

#include <QObject>
#include <QPointer>

class QAbstractItemView;
class QKeyEvent;

namespace ui {

class GridEnterAsTab : public QObject {
    Q_OBJECT
public:
    // Installs the behaviour on `view`, its viewport and every cell editor it opens. The
    // handler is a child of the view and dies with it.
    static GridEnterAsTab* install(QAbstractItemView* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit GridEnterAsTab(QAbstractItemView* view);
    bool keyPressed(QObject* watched, QKeyEvent* key);
    void moveFocusOut();

    QPointer<QAbstractItemView> m_view;
    bool m_forwarding = false; // the Tab that stands for an Enter passes through unseen
};

} // namespace ui

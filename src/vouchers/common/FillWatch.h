#pragma once
// One rule for every entry window: a save never writes what leaving a box or committing a grid
// cell fills at that moment. Many boxes and cells look up what they name as they are left and
// fill others from the book (an order's number its date, a return's number the invoice's date,
// a receipt's invoice cell the invoice's date and amounts, an item or account code its line,
// a changed date the lines' costs). Ctrl+S, Save, Print or
// any other button that saves first takes the focus from the box, whose leaving runs its fill as
// Tab would; or it commits the grid's open cell. The watch compares what the screen shows then
// with what it showed before: where anything besides the box or cell itself changed, nothing is
// written, the focus is back where the fill happened, any look-up list open over the form is
// closed, and the line under the grid (where a refused cell says why) says that nothing was
// saved, so that the user sees it; the next save writes what is shown.
//
// The watch needs no list of such boxes: it sees every box of the window left for one of its
// buttons (an application-wide filter that hears of the leaving before the box's own handlers
// do), and the save commits the open cell itself. What a leaving showed is for the save that
// button's click starts: a button that does not save (Import Balances refilling the grid) ends
// it, so a later Ctrl+S never takes the button's work for a fill of the box. Of a grid's cells it judges those of its
// look-up columns (lookupColumn: a code column with its list marks itself); the other cells work
// their row out from what was typed (a quantity its amount) and save at once, as they did.
//
//   FillWatch fills(form, grid);
//   ... the save: if (!fills.readyToSave()) return false;   // then its checks and the write

#include <QModelIndex>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

class QAbstractButton;
class QAbstractItemModel;
class QAbstractItemView;
class QWidget;

namespace vouchers {

// The caption `form` shows for its `box`, as a sentence names it: the label that names it as its
// buddy, else the label standing just before it on its line, else the one just above it. Empty
// when none shows.
QString boxCaption(const QWidget* form, const QWidget* box);

class FillWatch : public QObject {
public:
    // Watches the boxes of `form` and the cells of `grid` (nullptr: a form without a grid).
    FillWatch(QWidget& form, QAbstractItemView* grid);
    ~FillWatch() override;

    // A save's first step, before its checks: the open cell of every grid of the form is
    // committed (ui::CellRefusals::readyToSave: a refused cell stops the save with its message),
    // and what the box left for the save's button, or the cell committed now, filled is judged.
    // False when the save must stop with nothing written: a refused cell, or a fill that changed
    // what the screen shows (the focus back in that box or cell, the look-up lists closed, and
    // stoppedText on the line under the grid).
    bool readyToSave();

    // `column` of `grid` looks its cells' value up in the book (an item's or account's code, an
    // open document's number): the commit of such a cell is judged.
    static void lookupColumn(QAbstractItemView& grid, int column);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the screen shows: every box of the form (its text, date, choice or tick) and every
    // cell of the grid, but the box being left (`left`) or the grid cell being committed.
    struct Shown {
        QPointer<QWidget> left;
        QPersistentModelIndex cell;
        std::vector<std::pair<QPointer<QWidget>, QString>> boxes;
        QPointer<QAbstractItemModel> model;
        int rows = 0;
        int columns = 0;
        std::vector<QString> cells;
    };
    Shown shown(QWidget* left, const QModelIndex& cell) const;
    // Keeps `before` for a save that the click of `button`, which took the focus, starts.
    void remember(Shown before, QAbstractButton* button);
    // Whether committing `cell` of the grid is judged.
    bool judged(const QModelIndex& cell) const;
    bool changedSince(const Shown& before) const;
    void focusWhereFilled(const Shown& before);
    // "Not saved: Line 2, Item Code filled in the form. Check it and save again."; a box by its
    // caption as the screen shows it: "Not saved: Purchase Order No. filled the form. Check it
    // and save again."
    QString stoppedText(const Shown& before) const;
    // `text` on the line under the grid; empty: what was said there goes.
    void say(const QString& text);

    QPointer<QWidget> m_form;
    QPointer<QAbstractItemView> m_grid;
    // The screen as it was when a box of the form was left for one of its buttons; a save that
    // button's click starts judges it (a focus going on to a box, or the click done, drops it).
    std::optional<Shown> m_left;
    int m_leftId = 0; // which leaving m_left is, for the drop after its button's click
    QMetaObject::Connection m_afterClick;
};

} // namespace vouchers

#pragma once
// What an editable grid does with a typed value it refuses. The refusal itself is the grid's
// (the item grids keep the cell in edit with the typed text; the other grids put the previous
// value back); this part shows why, on one line under the grid, never in a message box, until
// the next accepted edit or an Esc in the grid. Where the cell stays in edit, its whole text is
// selected (the next typing replaces it) and the line ends with "(Esc puts the previous value
// back)". A refused text never holds the user: when the focus goes elsewhere
// in the window the cell gets its previous value back and the line stays. A Save asks first
// (readyToSave): the open cell is committed, and a refused one stops the Save with
// "Cannot Save", naming the cell and the reason, and the focus goes back into that cell.
// The same line says what else the user must see while typing there (say(): a save that
// stopped short of writing).
//
//   ui::CellRefusals::install(Grid, ui::CellRefusals::Mode::Revert);
//   ...                                   // the grid reports: refused(index, typed, reason)
//   if (!ui::CellRefusals::readyToSave(this)) return false;   // the form's save step

#include <QAbstractItemView>
#include <QLabel>
#include <QModelIndex>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>

namespace ui {

class CellRefusals : public QObject {
    Q_OBJECT
public:
    enum class Mode {
        KeepEditing, // the cell stays in edit with the refused text while the user looks at it
        Revert,      // the cell gets its previous value back at once
    };

    // Attaches to `view` (once: a second call returns the same part with the mode given).
    static CellRefusals* install(QAbstractItemView* view, Mode mode);
    // The part of `view`; nullptr when none was installed.
    static CellRefusals* of(const QAbstractItemView* view);

    Mode mode() const { return m_mode; }
    void setMode(Mode mode) { m_mode = mode; }
    // The line goes under `widget` (a row of totals that belongs under the grid) instead of
    // directly under the grid. Its room is kept there from the start (or from the moment the
    // grid shows), the line hidden while there is no reason: a reason shown moves nothing above
    // it. A grid that no layout holds has its line stand over the form, just under it.
    void placeLineUnder(QWidget* widget);

    // The grid refused `typed` in `index`. When the focus has already gone elsewhere in the
    // window, the text is dropped and the next Save names it.
    void refused(const QModelIndex& index, const QString& typed, const QString& reason);
    // How many refusals there have been; a caller that commits a cell compares it.
    int count() const { return m_count; }
    // Whether the focus has gone to another control of the grid's window (not into the grid,
    // not to another window such as a message box).
    bool focusLeftGrid() const;

    // The grid keeps `editor` open on the refused text: the focus in it, its whole text
    // selected, so that the next typing replaces it.
    static void keepInEdit(QWidget* editor);
    // The refusal is over (Esc in the grid put the previous value back): the line goes.
    void withdraw() { clear(); }
    // Says `text` on the same line, where the user looks while typing in the window (a save
    // that stopped short of writing says why): no refusal, nothing held. It goes as a reason
    // does (the next accepted edit, a new document, Esc in the grid) or with unsay().
    void say(const QString& text);
    // The line said by say() goes; a refusal's reason stays.
    void unsay();

    // The reason shown under the grid; empty when none. The line may add how to get out.
    QString message() const { return m_message; }
    QLabel* messageLine() const { return m_line; }
    // "Line 3, Rate": the cell as a message names it.
    QString cellName(const QModelIndex& index) const;

    // The one call a form's save asks first: commits the open cell of every grid inside
    // `form` (or of `form` itself when it is a grid). Returns false, after "Cannot Save"
    // naming the cell and the reason and with the focus in that cell, when a cell holds
    // refused text or a refused text was dropped since the last accepted edit.
    static bool readyToSave(QWidget* form);

signals:
    // The line under the grid is shown (a pop-up over the grid keeps clear of it).
    void lineShown(QLabel* line);
    // A text typed into `index` was refused (a pick list open for that text closes).
    void cellRefused(const QModelIndex& index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CellRefusals(QAbstractItemView* view, Mode mode);
    bool readyToSave();
    void show(const QString& reason, const QString& lineText);
    void clear();
    // Any accepted change of the lines ends what the line says.
    void watchModel();
    void placeLine();
    bool keepRoom();
    QLabel* newLine(QWidget* host) const;
    // The line as high as its text needs wrapped in its width (one line at least): a long text
    // takes the grid's room below its last row, never the room past the window's edge.
    void fitLine();

    QPointer<QAbstractItemView> m_view;
    Mode m_mode;
    QPointer<QWidget> m_under;
    QPointer<QLabel> m_line;
    QPointer<QAbstractItemModel> m_watched;
    QString m_message;
    QPersistentModelIndex m_cell; // the last refused cell
    bool m_dropped = false;       // its text went when the focus left
    bool m_saying = false;        // the line holds what say() said, not a reason
    bool m_laidOut = false;       // the line stands in the grid's layout (else over the form)
    int m_count = 0;
};

} // namespace ui

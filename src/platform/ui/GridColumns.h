#pragma once
// Grid column widths shared by the find forms, the report grids and the entry grids: every
// column holds its caption and the widest value of its kind, measured in the font it is
// shown in.

#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

class QTableView;
class QWidget;

namespace ui {

// Widens each column of `grid` that is narrower than its caption needs: the caption's
// text in the header's font plus `padding` pixels (margins, and the sort arrow where shown).
void widenToCaptions(QTableView* grid, int padding);

// The widest text a column shows through `format`: for an amount or quantity column the
// largest negative value a document reaches (-999,999,999.99) as the format writes it,
// for a date column the widest date; empty for a column that formats neither.
QString widestFormatted(const std::function<QString(const QVariant&)>& format);

// Whether a cell's text is a code or a number that must show whole: a text with a digit, of
// at most two words and 25 characters ("SI 1024", "8901234567890", "12-05-2026", "(1.50)").
// Names and descriptions are not; they may give way.
bool showsWhole(const QString& text);

// The font a header draws `grid`'s captions in: bold where it highlights the sections of the
// current line, as it does for a grid that selects whole lines.
QFont headerCaptionFont(const QTableView* grid);

// Fits the columns of `grid` to what they show: each column at least as wide as its caption
// (plus `headerPadding`), as its entry in `widest` (when not empty) and as the codes its
// first rows show (see showsWhole). A grid over a RecordsetModel takes `widest` from
// its columns' formats when none is given. The widest column left (the description or
// name) gives width back first when the columns together are wider than the grid, down to
// its caption, and takes it again up to the width it had when the grid grows.
void fitColumns(QTableView* grid, int headerPadding = 0, QStringList widest = {});

// Names the column of `grid` that gives width back first (a grid whose rows are still blank
// shows no words to choose it by). -1: none named.
void giveWayFirst(QTableView* grid, int column);
// The column that gives width back: the one named, else the one fitColumns chose; -1 while
// none is known.
int givingWayColumn(const QTableView* grid);

// Holds `column` of `grid` (a code column of a document grid) to the width of its codes' first
// `chars` characters: a longer code is cut there (its cell's tooltip shows it whole), so that
// the description keeps its room. 0: the column holds its codes whole again.
void limitCodeColumn(QTableView* grid, int column, int chars);
// The part of `text`, shown in `column` of `grid`, that the column must hold: the first
// characters up to the column's limit, else the whole text.
QString codeShownPart(const QTableView* grid, int column, const QString& text);

// fitColumns now and again whenever the grid is shown or resized (a form that fills the grid
// while it is shown calls fitColumns itself); the grid asks for room for all its columns
// when its window first opens.
void keepColumnsFitted(QTableView* grid, int headerPadding = 0, QStringList widest = {});

// A box that stands under a grid column (a column's total): `top` pixels down its row, as
// high as `height` (the row's height when 0).
struct UnderColumn {
    QWidget* box = nullptr;
    int column = 0;
    int top = 0;
    int height = 0;
};

// Keeps each box of `boxes` (children of `row`, a strip under `grid`) under its column: at the
// column's left edge and as wide as it, following the columns' widths, the grid's sideways
// scrolling and the row-number column.
void keepUnderColumns(QTableView* grid, QWidget* row, std::vector<UnderColumn> boxes);

// Moves the boxes at `places` (each under its column) whose column lies out of view, left of
// `leftEdge` or right of `rightEdge` (the grid's cells), to that edge, beside their
// neighbours: boxes on one line keep their order and do not cover each other. Boxes not
// `shown` (hidden ones) are left where they are.
void keepInView(std::vector<QRect>& places, const std::vector<bool>& shown, int leftEdge, int rightEdge);

} // namespace ui

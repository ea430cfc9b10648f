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

class QLabel;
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

// What a number column whose widest value is `widest` holds before any value comes in: the
// seven digits before the point a user types into a line, written as `widest` is (its
// separators and decimals, without a sign): "9,999,999.99" for "-999,999,999.99". Any other
// text (a date) as it stands.
QString entryWidthText(const QString& widest);

// Fits the columns of `grid` to what they show: each column at least as wide as its caption
// (plus `headerPadding`) and as the codes its rows show (see showsWhole). A column with an
// entry in `widest` (a number or date column) holds the values it has, and at least
// entryWidthText of its entry, where the grid is short enough to be read whole (a
// document's lines, a short list); in a long one, whose widest value may lie in any row,
// it holds its entry. A grid over a RecordsetModel takes `widest` from its columns' formats
// when none is given. The widest column left (the description or name) gives width back
// first when the columns together are wider than the grid, down to its caption, and takes it
// again as the grid grows, up to the width it had or the widest text of its rows read; where
// it is down to its caption, the other columns of words (a second name, a bank) give way
// after it, and take their widths back before it grows again (see widthStillToGive).
// Columns only widen: a larger value typed, loaded or summed under a column widens it; a
// smaller one does not narrow it again.
void fitColumns(QTableView* grid, int headerPadding = 0, QStringList widest = {});

// Each column of `grid` as wide as its caption and the widest of its cells in the rows
// `rows` names for it (those that can be widest), as resizeColumnsToContents makes it, but
// over rows it never reads: it reads the first thousand only, and clips a wider cell after them.
void fitColumnsToRows(QTableView* grid, const std::vector<std::vector<int>>& rows);
// Each column of `grid` as wide as its caption and the widest of `texts` for it (those that
// can be widest of the texts its cells show), drawn as its cells draw them: what
// fitColumnsToRows makes of the rows showing them, for a grid that reads its rows as they
// are shown (a row's place is not known before it is read).
void fitColumnsToTexts(QTableView* grid, const std::vector<QStringList>& texts);
// fitColumnsToRows over every row: each column's rows whose text the grid's face draws
// widest (within two letters of the widest, where pairs drawn closer may part them; at most
// a screen's worth) are measured whole.
void fitColumnsToEveryRow(QTableView* grid);

// Names the column of `grid` that gives width back first (a grid whose rows are still blank
// shows no words to choose it by). -1: none named. With `keepChars`, it gives way no further
// than the first `keepChars` characters of its texts (a document's descriptions, which a user
// must be able to read): the grid scrolls sideways instead.
void giveWayFirst(QTableView* grid, int column, int keepChars = 0);
// The column that gives width back: the one named, else the one fitColumns chose; -1 while
// none is known.
int givingWayColumn(const QTableView* grid);
// The least width the column that gives way keeps: its caption, or the characters it keeps
// where they are wider; 0 while none is known.
int givingWayLeast(const QTableView* grid);
// The width the grid's other columns of words (those that show no number, date or code, or
// nothing yet) could still give back: once the column that gives way is down to its least,
// they give way too, the widest first, each down to its caption and the first ten characters
// of its texts (an ellipsis after them); 0 when they have given all
// they can or the grid keeps characters of its descriptions (a document's lines, which scroll
// sideways instead).
int widthStillToGive(const QTableView* grid);

// Holds `column` of `grid` (a code column of a document grid) to the width of its codes' first
// `chars` characters: a longer code is cut there (its cell's tooltip shows it whole), so that
// the description keeps its room. 0: the column holds its codes whole again.
void limitCodeColumn(QTableView* grid, int column, int chars);
// The part of `text`, shown in `column` of `grid`, that the column must hold: the first
// characters up to the column's limit, else the whole text.
QString codeShownPart(const QTableView* grid, int column, const QString& text);

// fitColumns now and again whenever the grid is shown or resized, and once a change to its
// rows is in (a form that fills the grid while it is shown calls fitColumns itself); the grid
// asks for room for all its columns when its window first opens. A change made while the user
// enters a line (the focus in the grid) is fitted once the line is left, for another line or
// out of the grid: the columns hold still under the user's next click and key.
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
// scrolling and the row-number column. A box whose column is out of view stands at the edge
// of the cells (keepInView) with its column's caption in front of it, so that its figure is
// not read as the total of the column it stands under; where it would push a box whose column
// is in view off that column, it goes below the row instead (the row a line taller from then
// on, while the columns' widths and the grid's stay, so that the grid's scroll bar holds still
// as it is used). A grid kept fitted widens a column to hold the figure of its box. Called again for the same row and grid, it keeps the new
// boxes beside those it keeps already (a row whose totals are made one at a time).
void keepUnderColumns(QTableView* grid, QWidget* row, std::vector<UnderColumn> boxes);

// Calls `placed` after each time the boxes kept under the columns in `row` have been placed,
// while `context` lives: a label placed beside the totals follows them.
void whenUnderColumnsPlaced(QWidget* row, QObject* context, std::function<void()> placed);

// Keeps `caption` (the row's "Totals") just before `first`, the row's first box kept under its
// column by keepUnderColumns, or where that box stands away from its column (scrolled out of
// view), before the next total on its line that stands under its own column. Scrolled so that
// a column with a total on that line is at or past the cells' left edge, its total stands after
// the caption's room in its column, or, where the rest is too narrow for its figure, away from
// it as a column scrolled out of view; so no total in view stands before the caption. And
// `left` (a remark such as the totals' difference), where given, from the row's left edge up
// to the caption: placed again each time the boxes in `row` are placed. Without room there (the
// row's edge, another total or caption) the caption hides rather than cover anything.
void keepTotalsCaption(QWidget* row, QWidget* first, QLabel* caption, QLabel* left = nullptr);

// The column `box` is kept under by keepUnderColumns, with its grid and the label that shows
// the column's caption while the box stands away from it; a null grid for any other widget.
struct UnderColumnOf {
    const QTableView* grid = nullptr;
    int column = -1;
    const QWidget* caption = nullptr;
};
UnderColumnOf underColumnOf(const QWidget* box);

// Moves the boxes at `places` (each under its column) whose column lies out of view, left of
// `leftEdge` or right of `rightEdge` (the grid's cells), to that edge, beside their
// neighbours: boxes on one line keep their order and do not cover each other. Boxes not
// `shown` (hidden ones) are left where they are. With `captions` (the width each box's
// caption needs in front of it), a box that ends away from its column keeps that room before
// it, clear of its neighbours. With `columns` (each box's column, in the order shown), boxes on
// a line keep their columns' order. Returns which boxes stand away from their columns.
std::vector<bool> keepInView(std::vector<QRect>& places, const std::vector<bool>& shown, int leftEdge, int rightEdge,
                             const std::vector<int>& captions = {}, const std::vector<int>& columns = {});

} // namespace ui

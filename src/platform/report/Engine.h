#pragma once
// Lays a layout's sections out over its data into pages. Two passes: the first places every
// section and breaks pages; the second writes the page number, the page count and the date
// of printing into the labels that ask for them ("%p", "%P", "%d").

#include "platform/report/DataSource.h"
#include "platform/report/Document.h"
#include "platform/report/Layout.h"

#include <QDate>

#include <memory>
#include <optional>

namespace report {

// `data` may be null: the report prints its headers and footers over no rows. The date of
// printing is text::Clock::today().
//
// Functions: a sum or count in a group's header or footer covers the detail rows of that
// group; anywhere else, the detail rows of the whole report. A sum over no rows prints 0 in
// its format; a count counts the rows where its column is not null (every row when it names
// no column). A total under a column of figures prints in the column's format, under it
// (totalsUnderColumns).
//
// Numbers (money, counts, figures, sums, labels that hold a number) and labels holding page
// codes print whole on their lines, never wrapped or cut: one too wide for its control (less
// a gap of a quarter of its letters' height, for numbers) is printed smaller (down to half
// its size, but not under 7 pt), page codes once filled in. A number too wide even then
// takes room beside it on its row: the empty room up to its neighbour (a right-aligned one
// to its left, a left-aligned one to its right), then what the neighbour can spare (a number
// what it does not need, a text up to half its width, which it then wraps into). Where that
// is too little, it keeps its control and prints smaller, down to half its size, and where
// even that is too wide, "#" marks fill the control. A centred label holding the page number is
// centred on the printed width of the sheet.
//
// Other text wraps in its control, between words, and a word wider than the control (a code,
// an invoice number) after one of its separators ("-", "/", ...; never the point or comma
// between a number's digits); a label holding one code (a word with a digit: a document's
// number in its box) prints smaller first, down to half its size but not under 7 pt, to stand
// whole on one line, and only where even that is too wide after its separators; a word or piece of a code
// wider than the control makes the text smaller (down to half its size, not under 7 pt)
// before it is broken between characters. A growing control grows and pushes the controls
// under it down (and they push those under them), and the boxes and lines around it stretch;
// any other prints smaller (down to half its size, not under 7 pt) until its lines fit the
// control's, and where they do not even then, it grows as a growing control does: no text is
// ever cut. A collapsing control with no text is left out and the controls under it within
// its width move up into its place, down to the first row that reaches wider; when that is
// all the section shows under it, the section closes up by as much.
//
// A band of fixed height (Section::fixedHeight: a sheet of labels) prints at its drawn height
// whatever its data, and what stands on it keeps its place: a number or a code takes no room
// beside it; a growing text takes the lines it needs where the free space under it (down to
// the next thing under it within its width, or the band's foot) is deep enough, what stands
// between moving down by its growth, and where it cannot stand whole it keeps at its size the
// lines that free space holds, the last ending in "…"; any other text too long for its box
// even at the smallest fitting size prints the lines its box holds, the last ending in "…".
//
// A section that a page holds is never cut over two pages: one that does not fit the rest of
// its page (a line whose name has grown onto several rows, a group's footer, the report's
// totals) moves whole to the next page, under that page's header; the page footer prints on
// every page. Only a section taller than a page's body (under the page header, less the group
// headings standing over it) is cut, between its rows of text and never through a line of
// text, a box or a picture: it fills the rest of the page it starts on and goes on at the top
// of the next (one kept together starts on a page of its own first); a cut is noted in the
// page model (Page::cutAtFoot). A group header with no room under it for any of what follows
// (a row, or the header of a group inside it) moves to the next page with what follows. A
// total (a group's footer, the report's) never opens a page alone: where it does not fit the
// rest of its page, the group's last line goes with it, with the headings right over that line
// and the totals already placed under it, where something stands above them on their page and
// a page holds them all.
//
// A field in the bar-code face whose code Code 39 cannot draw prints nothing; its code is
// listed in the document's undrawnCodes.
//
// Throws std::invalid_argument when a field names a column that its rows do not have, or a
// group has neither key columns nor a chapter.
Document render(const Layout& layout, const DataSource* data);

// The width a text field needs to print `text` on one line at its font's own size, with the
// gap a text keeps inside its box (at both sides when centred): how wide to draw a column of
// codes so that its widest code is neither made smaller nor broken, nor takes a neighbour's room.
int oneLineWidth(const QString& text, const FontSpec& font, Align align = Align::Left);

// The least width sizedToData narrows a name or a description to (a text column that gives
// room to its neighbours): twenty letters of its face with the gap a text keeps inside its
// box, so that it reads as words and a figure within it (a ledger line's rates and amounts)
// stands whole on one line. A column drawn narrower keeps its drawn width.
int readableWidth(const FontSpec& font, Align align = Align::Left);

// Whether a description (a text past two lines even across the sheet: a ledger line's list of
// items) that takes `rowLines` lines beside its figures is squeezed there: its entry would be
// less than half as tall with the figures on the row's first line and the description on lines
// of its own under it, where it takes `ownLines`. A bookkeeper reads a column of a few
// lines beside its amounts, not a ribbon of words down the page; where the figures leave the
// description only that, sizedToData prints it on a line of its own.
bool squeezedBesideFigures(int rowLines, int ownLines);

// `layout` with its fields and sums marked sizedToWidest as wide as the widest of their values
// in `data` needs (oneLineWidth, in the control's own font and alignment; a sum over each group
// of its section's level, or over the report), and never narrower than drawn: a column of codes
// prints every code whole at its own size, however long the codes a book holds, and a column
// of figures its widest figure. A column is drawn for ordinary values and widened only as
// far as the values printed need. Whatever stands over the column's span in any section (its
// heading, its sums) widens with it. A code column needs its widest code whole on one line (of
// a value of several words, its widest word); only where no sheet gives that (as drawn,
// turned, drawn again, with the name on a row of its own, all as below) does it need no more
// than its widest piece between separators, a long reference wrapping after them, and the same
// is tried again. A code column takes the room from the name to its right: what starts where
// the neighbouring field of its section starts and reaches at least as far (the name, its
// heading, a group's title over it) moves its left edge right by as much. A code with no name
// to its right takes only the room free at its row's end, the columns after it moving right
// into it, never a neighbour's (a figure beside it may just have been widened to its own). A column of figures (money, a number format, a sum) takes it from the nearest growing
// text field to its left (the name; found in the detail for a sum in a footer): the columns between move
// left by as much, and what reaches from over the name up to the column (the name, its
// heading, a totals caption) ends as much further left. Only what stands on the rows that hold
// the columns (their headings, their sums, a caption beside them) or over the whole name moves;
// the rest of a band (a letterhead, a party's box, a totals box under the sums) stays as drawn,
// each caption within its frame. Either way the neighbour stays no narrower than the widest of its label
// captions; where it cannot give that much, the column takes what it can. render() and Pagination apply it first; a layout over short codes prints
// as drawn. A column of figures keeps one space of its face clear before its widest figure
// besides the gap inside its box, so that two figures side by side never stand closer than
// that. Where what the names can give does not hold every column of figures, each takes the same
// share of what it lacks (they then print alike a little smaller), while a code takes all it
// needs. A layout that turns when cramped (PageSetup::landscapeWhenCramped) and where a
// field cannot have all it needs on its portrait sheet, or a name giving them room would print
// a value on more than two lines, is turned landscape, spread across the turned sheet
// (spanPrintableWidth), and its fields sized there; render() and Pagination print it on the
// sheet as drawn instead where a section that cannot be cut over two pages (taller than the
// turned page's body, with no row to cut it at) would run off the turned page. Where the
// fields still lack room, or a name beside figures would print on more than two lines (a
// value too long for two lines even across the sheet, a ledger line's description of its
// items, needs only its readableWidth, where drawn no narrower, and is not to be squeezed
// beside its figures: squeezedBesideFigures), on the
// sheet it prints on (a layout that cannot turn, or turned already), the detail's columns are
// drawn again across the same row: each column that lacks room takes it from those drawn wider
// than they need, in proportion to what each can spare, headings and sums moving with their
// columns; and where even that is too little, the first name's column is kept only as wide as
// its heading, and on each row whose name it cannot hold on one line the name prints under the
// rest of the row (which keeps its first line: date, number and figures on top), on lines of
// its own from its column to the row's end; a row whose name fits stays one line. A source read a step at a
// time (readsInOrder) is not read ahead for it: it is sized to what the database tells of all
// its rows before the first is read (DataSource::widestValues, sumExtremes), so that a long
// report prints as the same rows read whole would.
Layout sizedToData(Layout layout, const DataSource* data);

// The same pages laid out a few at a time, as a preview asks for them: page N is laid out
// when asked, so a long report shows its first page without waiting for its last. The pages
// are those render() makes, page for page; "%P" is filled in only once the last page is laid
// out (before that it prints "..."). `data` must outlive it; it reads its rows in order, and
// again from where a page starts when that page is laid out again. A layout turned landscape over
// rows read whole (not read a step at a time) is laid out whole on the turned sheet as it is
// made, to learn whether the turned page holds every section (see sizedToData); those pages are
// the ones shown, none laid out twice.
// What it keeps of the pages it has let go (dropBefore) is where they start: the walk over
// the data as it stood before a page's first section, with what the page held then (its
// header), a few kilobytes whatever the page holds; of every page while no more than
// `mostStarts` are kept, and past that of every second page, then every fourth, and so on, so
// that what it keeps is bounded however long the report. A page asked for again is laid out
// from the nearest start kept at or before it: alone while every start is kept, else with the
// few pages between, never from further back. A failing read throws from the call that
// needed the rows.
class Pagination {
public:
    static constexpr int MostStarts = 2048;
    Pagination(Layout layout, const DataSource* data, int mostStarts = MostStarts);
    ~Pagination();
    Pagination(const Pagination&) = delete;
    Pagination& operator=(const Pagination&) = delete;

    // Lays out until page `page` (0-based) is complete or the report has ended; whether it
    // exists.
    bool layOutTo(int page);
    // Places up to `sections` more sections (a slice of work between events); whether the
    // report has ended.
    bool layOutFor(int sections);
    bool finished() const;
    // The pages complete so far: none placed later can change them.
    int pagesLaidOut() const;
    // Known once finished.
    std::optional<int> pageCount() const;
    // A page with its codes filled in ("%P" as "..." until the count is known): one held as it
    // is, one let go laid out again from where it starts, one not reached yet laid out to;
    // empty past the last.
    Page page(int page);
    // Lets go of the complete pages before `page`, taken by the owner, so that what stays laid
    // out is bounded however long the report.
    void dropBefore(int page);
    int droppedBefore() const;
    // The pages laid out so far in all, each laid out again counted once more: what reaching
    // the pages shown has cost.
    int pagesMade() const;
    // How many page starts it keeps (never more than mostStarts).
    int startsKept() const;
    // The document's title, page size and orientation, without pages (the size of a roll is
    // known only once finished), and the codes met so far that could not be drawn.
    Document frame() const;
    bool rollPaper() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace report

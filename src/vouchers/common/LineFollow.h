#pragma once
// A document's grid followed line by line after another window or copy wrote it: each line is
// matched by its key (the stored row it was read from; a line that names something another
// copy's line may name too, a settlement row's invoice, also by that), never by its place. A
// line the user did not type in shows the book as it stands, changed, removed or added there; a
// line the user typed in keeps the typing cell by cell, its other cells showing the book. The
// words name each line by what it holds ("Item A1", "Account 50001004", "Invoice No. 13").
//
// The same for item lines, settlement rows and account lines: a form tells what a line of its
// own is (lineIdentity) and how a typed cell is taken over a line of the book (the line then
// worked out again); the matching, what is kept and the words are here.
//
//   const LinesFollowed f = followLines(shown, typed, book, words);   // three GridLines
//   changes << f.changes;
//   if (!f.asBook) putLinesBack(linesFollowed<EntryLine>(typedLines, bookLines, f.lines, take, settle));

#include "platform/ui/ChangeWatch.h"

#include <QString>
#include <QStringList>

#include <any>
#include <functional>
#include <vector>

namespace vouchers {

struct AccountLine;
struct AccountGridSpec;
struct EntryLine;

// What a follow knows a line by.
struct LineIdentity {
    qint64 key = 0; // the stored row it was read from; 0 for a line not saved
    // What it names that a line another copy added may name too (a settlement row's invoice or
    // bill): such lines are one line. Empty for none.
    QString alias;
    QString name; // how the words name it: "Item A1"
    bool blank = false;
};

// A grid's lines at one moment: who each is, and its cells as the grid shows them (ui::Shown's
// rows, row for row).
struct GridLines {
    std::vector<LineIdentity> lines;
    std::vector<std::vector<ui::Shown::Held>> cells;
};

// Where one line shown after a follow comes from: the book's line `book` with the typing of
// `typed` in `typedColumns` over it; or (`book` -1) the typed line as it is.
struct FollowedLine {
    int book = -1;
    int typed = -1;
    std::vector<int> typedColumns;
};

struct LinesFollowed {
    std::vector<FollowedLine> lines; // in the order shown
    // Every line the book's, as the book holds it and in its order: the grid shows the book.
    bool asBook = true;
    QStringList changes; // what the words say, line by line
};

// What the words say of a cell the book changed: "Rate 200.00 now reads 250.00"; empty for a
// cell the user does not see (a hidden column).
using CellWords = std::function<QString(int column, const QString& was, const QString& now)>;

// What the words say of line `name` whose cells changed (`cells`, each "Rate 200.00 now reads
// 250.00"): "Item B2 (Rate 200.00 now reads 250.00)"; a line named by the cell that changed says
// it once: "Invoice No. 12 now reads 30, Invoice Date ...".
QString lineWords(const QString& name, const QStringList& cells);

// The lines to show after a follow: `shown` what the grid showed as the document was shown,
// `typed` what it holds now, `book` the document as the book holds it now.
LinesFollowed followLines(const GridLines& shown, const GridLines& typed, const GridLines& book,
                          const CellWords& words);

// The lines a follow's plan makes: the book's lines with the typed cells taken over them
// (`take(line, typed, column)`), each then worked out again (`settle`); a typed line alone as
// typed.
template <class Line, class Take, class Settle>
std::vector<Line> linesFollowed(const std::any& typedLines, const std::any& bookLines,
                                const std::vector<FollowedLine>& plan, Take take, Settle settle)
{
    const auto& typed = std::any_cast<const std::vector<Line>&>(typedLines);
    const auto& book = std::any_cast<const std::vector<Line>&>(bookLines);
    std::vector<Line> out;
    out.reserve(plan.size());
    for (const FollowedLine& f : plan) {
        if (f.book < 0) {
            out.push_back(typed.at(std::size_t(f.typed)));
            continue;
        }
        Line line = book.at(std::size_t(f.book));
        if (f.typed >= 0 && !f.typedColumns.empty()) {
            for (const int column : f.typedColumns)
                take(line, typed.at(std::size_t(f.typed)), column);
            settle(line);
        }
        out.push_back(std::move(line));
    }
    return out;
}

// Each of `lines` (a std::vector<Line>) as `identity` knows it.
template <class Line, class Identity>
std::vector<LineIdentity> lineIdentities(const std::any& lines, Identity identity)
{
    std::vector<LineIdentity> out;
    for (const Line& line : std::any_cast<const std::vector<Line>&>(lines))
        out.push_back(identity(line));
    return out;
}

// An item line: by its stock row, named by its item code; a typed cell taken as typed, the line
// then worked out as a typed quantity works it out.
LineIdentity itemLineIdentity(const EntryLine& line);
void takeTypedCell(EntryLine& line, const EntryLine& typed, int column);
void settleItemLine(EntryLine& line);

// An account line: by its ledger row, named by its account code.
LineIdentity accountLineIdentity(const AccountLine& line);
void takeTypedCell(AccountLine& line, const AccountLine& typed, const AccountGridSpec& spec, int column);

} // namespace vouchers

#include "vouchers/common/LineFollow.h"

#include "vouchers/common/AccountLineRules.h"
#include "vouchers/common/LineArithmetic.h"

#include <QHash>

#include <algorithm>

namespace vouchers {

namespace {

constexpr int None = -1;
using Cells = std::vector<ui::Shown::Held>;

// The columns whose cells differ between `a` and `b` (a missing cell reads blank).
std::vector<int> differing(const Cells& a, const Cells& b)
{
    std::vector<int> out;
    const ui::Shown::Held blank;
    for (std::size_t c = 0; c < std::max(a.size(), b.size()); ++c)
        if (!((c < a.size() ? a[c] : blank) == (c < b.size() ? b[c] : blank)))
            out.push_back(int(c));
    return out;
}

const Cells& cellsOf(const GridLines& g, int i)
{
    static const Cells none;
    return std::size_t(i) < g.cells.size() ? g.cells[std::size_t(i)] : none;
}

bool live(const GridLines& g, int i)
{
    return !g.lines[std::size_t(i)].blank;
}

// Pairs the lines of `a` and `b`: by key, then (with `byAlias`) by what they name, then the
// lines of `a` not saved with those of `b` left over, in order (`inOrder`: a document this
// window wrote, whose lines it has not read back with their keys). `ofA`/`ofB` get the pairs.
void pair(const GridLines& a, const GridLines& b, std::vector<int>& ofA, std::vector<int>& ofB, bool byAlias,
          bool inOrder)
{
    ofA.assign(a.lines.size(), None);
    ofB.assign(b.lines.size(), None);
    QHash<qint64, int> keys;
    for (int j = 0; j < int(b.lines.size()); ++j)
        if (live(b, j) && b.lines[std::size_t(j)].key != 0 && !keys.contains(b.lines[std::size_t(j)].key))
            keys.insert(b.lines[std::size_t(j)].key, j);
    const auto link = [&](int i, int j) {
        ofA[std::size_t(i)] = j;
        ofB[std::size_t(j)] = i;
    };
    for (int i = 0; i < int(a.lines.size()); ++i) {
        const qint64 key = a.lines[std::size_t(i)].key;
        if (!live(a, i) || key == 0)
            continue;
        if (const auto j = keys.constFind(key); j != keys.cend() && ofB[std::size_t(*j)] == None)
            link(i, *j);
    }
    const auto leftOver = [](const GridLines& g, const std::vector<int>& of, int j) {
        return live(g, j) && of[std::size_t(j)] == None;
    };
    if (byAlias)
        for (int i = 0; i < int(a.lines.size()); ++i) {
            const QString& alias = a.lines[std::size_t(i)].alias;
            if (!leftOver(a, ofA, i) || alias.isEmpty())
                continue;
            for (int j = 0; j < int(b.lines.size()); ++j)
                if (leftOver(b, ofB, j) && b.lines[std::size_t(j)].alias == alias) {
                    link(i, j);
                    break;
                }
        }
    if (!inOrder)
        return;
    int j = 0;
    for (int i = 0; i < int(a.lines.size()); ++i) {
        if (!leftOver(a, ofA, i) || a.lines[std::size_t(i)].key != 0)
            continue;
        while (j < int(b.lines.size()) && !leftOver(b, ofB, j))
            ++j;
        if (j == int(b.lines.size()))
            break;
        link(i, j++);
    }
}

// How the words name line `i` of `g`: by what it holds, and by its place where another line
// holds the same ("Item A1 on line 3").
QString nameOf(const GridLines& g, int i)
{
    const QString& name = g.lines[std::size_t(i)].name;
    int same = 0;
    for (int j = 0; j < int(g.lines.size()); ++j)
        if (live(g, j) && g.lines[std::size_t(j)].name == name)
            ++same;
    return same > 1 ? name + QStringLiteral(" on line %1").arg(i + 1) : name;
}

} // namespace

LinesFollowed followLines(const GridLines& shown, const GridLines& typed, const GridLines& book,
                          const CellWords& words)
{
    const int shownCount = int(shown.lines.size());
    const int typedCount = int(typed.lines.size());
    const int bookCount = int(book.lines.size());
    // What the user made of each line shown: by key; a line this window wrote and has not read
    // back is its line in order.
    bool unread = false;
    for (int s = 0; s < shownCount; ++s)
        unread = unread || (live(shown, s) && shown.lines[std::size_t(s)].key == 0);
    std::vector<int> typedOfShown, shownOfTyped;
    pair(shown, typed, typedOfShown, shownOfTyped, false, unread);
    // What the book made of it: by key, then by what it names, then in order as above.
    std::vector<int> bookOfShown, shownOfBook;
    pair(shown, book, bookOfShown, shownOfBook, true, unread);
    // A line typed here that the book added too (a settlement row on the same invoice).
    GridLines newTyped = typed;
    for (int t = 0; t < typedCount; ++t)
        if (shownOfTyped[std::size_t(t)] != None)
            newTyped.lines[std::size_t(t)].blank = true;
    GridLines newBook = book;
    for (int b = 0; b < bookCount; ++b)
        if (shownOfBook[std::size_t(b)] != None)
            newBook.lines[std::size_t(b)].blank = true;
    std::vector<int> bookOfTyped, typedOfBook;
    pair(newTyped, newBook, bookOfTyped, typedOfBook, true, false);

    LinesFollowed out;
    std::vector<int> typedAt; // the typed line of each line of out.lines, None for the book's own
    int liveBook = 0;
    for (int b = 0; b < bookCount; ++b) {
        if (!live(book, b))
            continue;
        ++liveBook;
        const int s = shownOfBook[std::size_t(b)];
        int t = None;
        std::vector<int> columns;
        if (s != None) {
            t = typedOfShown[std::size_t(s)];
            if (t == None)
                continue; // removed here
            columns = differing(cellsOf(shown, s), cellsOf(typed, t));
        } else if ((t = typedOfBook[std::size_t(b)]) != None) {
            columns = differing(cellsOf(book, b), cellsOf(typed, t));
        }
        out.lines.push_back({b, columns.empty() ? None : t, columns});
        typedAt.push_back(t);
    }
    // The lines typed here that the book does not hold: added here, or removed elsewhere after
    // the user typed in them. Each stands after the line it stood after here.
    for (int t = 0; t < typedCount; ++t) {
        if (!live(typed, t) || bookOfTyped[std::size_t(t)] != None)
            continue;
        const int s = shownOfTyped[std::size_t(t)];
        if (s != None && (bookOfShown[std::size_t(s)] != None || differing(cellsOf(shown, s), cellsOf(typed, t)).empty()))
            continue;
        std::size_t at = 0;
        for (std::size_t i = 0; i < typedAt.size(); ++i)
            if (typedAt[i] != None && typedAt[i] < t)
                at = i + 1;
        out.lines.insert(out.lines.begin() + std::ptrdiff_t(at), FollowedLine{None, t, {}});
        typedAt.insert(typedAt.begin() + std::ptrdiff_t(at), t);
    }
    out.asBook = int(out.lines.size()) == liveBook &&
                 std::all_of(out.lines.cbegin(), out.lines.cend(), [](const FollowedLine& f) { return f.typed == None; });

    // The words, line by line as shown, then the lines added elsewhere.
    for (int s = 0; s < shownCount; ++s) {
        if (!live(shown, s))
            continue;
        const int b = bookOfShown[std::size_t(s)];
        const int t = typedOfShown[std::size_t(s)];
        if (b == None) {
            if (t == None)
                continue;
            out.changes << nameOf(shown, s) +
                               (differing(cellsOf(shown, s), cellsOf(typed, t)).empty()
                                    ? QStringLiteral(" removed elsewhere")
                                    : QStringLiteral(" removed elsewhere, kept here as typed"));
            continue;
        }
        QStringList cells;
        for (const int c : differing(cellsOf(shown, s), cellsOf(book, b))) {
            const ui::Shown::Held blank;
            const Cells& was = cellsOf(shown, s);
            const Cells& now = cellsOf(book, b);
            const QString said = words(c, (std::size_t(c) < was.size() ? was[std::size_t(c)] : blank).text,
                                       (std::size_t(c) < now.size() ? now[std::size_t(c)] : blank).text);
            if (!said.isEmpty())
                cells << said;
        }
        if (!cells.isEmpty())
            out.changes << lineWords(nameOf(shown, s), cells) + (t == None ? QStringLiteral(", removed here") : QString());
    }
    for (int b = 0; b < bookCount; ++b)
        if (live(book, b) && shownOfBook[std::size_t(b)] == None)
            out.changes << nameOf(book, b) + QStringLiteral(" added elsewhere");
    return out;
}

QString lineWords(const QString& name, const QStringList& cells)
{
    if (!cells.isEmpty() && cells.front().startsWith(name + QStringLiteral(" now reads ")))
        return cells.join(QStringLiteral(", "));
    return name + QStringLiteral(" (") + cells.join(QStringLiteral(", ")) + u')';
}

LineIdentity itemLineIdentity(const EntryLine& line)
{
    return {line.flowId, QString(), QStringLiteral("Item ") + line.cell[ItemCodeCol].simplified(), line.isBlank()};
}

void takeTypedCell(EntryLine& line, const EntryLine& typed, int column)
{
    if (column >= 0 && column < LineColumnCount)
        line.cell[std::size_t(column)] = typed.cell[std::size_t(column)];
}

void settleItemLine(EntryLine& line)
{
    // The quantity, gross, discount and net from the cartons, free goods and rate it now holds.
    calcLineValue(line);
}

LineIdentity accountLineIdentity(const AccountLine& line)
{
    return {line.serial, QString(), QStringLiteral("Account ") + line.code.simplified(), line.isBlank()};
}

void takeTypedCell(AccountLine& line, const AccountLine& typed, const AccountGridSpec& spec, int column)
{
    switch (column) {
    case AccCodeCol:
    case AccNameCol:
        // The name comes with the code.
        line.code = typed.code;
        line.name = typed.name;
        return;
    case AccAmountCol:
    case AccCreditCol:
        // A line is a debit or a credit: the side typed comes with the other side's blank.
        line.debit = typed.debit;
        line.credit = typed.credit;
        return;
    default:
        accountCell(line, spec, column) = accountCell(typed, spec, column);
        return;
    }
}

} // namespace vouchers

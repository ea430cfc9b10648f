// The engine's sizing to the data (sizedToData): each field sized to its widest value, the
// sheet turned where cramped, the detail's columns drawn again as a last resort.

#include "platform/report/Engine.h"
#include "platform/report/Sizing.h"

#include "platform/db/Value.h"
#include "platform/report/Fonts.h"
#include "platform/report/Formatting.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>

namespace report {

int readableWidth(const FontSpec& font, Align align)
{
    return int(std::ceil(textWidth(QString(20, QLatin1Char('n')), font))) + insideGaps(font, align);
}

bool squeezedBesideFigures(int rowLines, int ownLines)
{
    return rowLines > 2 * (ownLines + 1);
}

namespace {

// How many of a column's widest texts a source read a step at a time is asked for: the database
// picks them by an estimate of their letters' width (widestTextsOf), and the widest printed is
// among them.
constexpr int LongestAsked = 64;

// Hands `visit` each of `c`'s values in `source` and in the chapters the groups read, formatted
// as `c` prints them, until it answers false; false when it did. Of a source read a step at a
// time, whose rows are read only as the pages come to them, the values the database finds
// widest (DataSource::widestValues): its longest texts, its largest and smallest numbers.
bool eachValue(const DataSource* source, const Control& c, const QVector<Group>& groups,
               const std::function<bool(const QString&)>& visit)
{
    if (source->readsInOrder()) {
        for (const QVariant& v : source->widestValues(c.column, LongestAsked).value_or(QVariantList()))
            if (!v.isNull() && !visit(formatValue(v, c.valueKind, c.format).trimmed()))
                return false;
        return true;
    }
    const int col = source->columnIndex(c.column);
    for (int r = 0; source->hasRow(r); ++r) {
        if (col >= 0) {
            const QVariant v = source->value(r, col);
            if (!v.isNull() && !visit(formatValue(v, c.valueKind, c.format).trimmed()))
                return false;
        }
        for (const Group& g : groups)
            if (!g.chapter.isEmpty())
                if (const auto child = source->chapter(r, g.chapter))
                    if (!eachValue(child.get(), c, groups, visit))
                        return false;
    }
    return true;
}

// The width a box needs to print `text` broken only where a line may break (after a word or a
// separator), with the gap inside it: its widest unbroken piece's.
int unbrokenWidth(const QString& text, const FontSpec& font, Align align)
{
    return int(std::ceil(widestUnbrokenPiece(text, font))) + insideGaps(font, align);
}

// The widest of `column`'s values in `source` and in the chapters the groups read, formatted
// as `c` prints them, each on one line in `font`.
int widestValue(const DataSource* source, const Control& c, const FontSpec& font, const QVector<Group>& groups)
{
    int widest = 0;
    eachValue(source, c, groups, [&](const QString& text) {
        widest = std::max(widest, oneLineWidth(text, font, c.align));
        return true;
    });
    return widest;
}

// A code column's two widths, read at once: its widest code whole on one line (a value of
// several words, its widest word), and its widest piece a line may not break (a code up to and
// after its separators: "VI-" and "2026000123"), in which a long reference prints unbroken,
// wrapping after its separators.
struct CodeWidths {
    int whole = 0;
    int pieces = 0;
};

CodeWidths widestCode(const DataSource* source, const Control& c, const FontSpec& font, const QVector<Group>& groups)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    CodeWidths widest;
    eachValue(source, c, groups, [&](const QString& text) {
        for (const QString& word : text.split(spaces, Qt::SkipEmptyParts))
            widest.whole = std::max(widest.whole, oneLineWidth(word, font, c.align));
        widest.pieces = std::max(widest.pieces, unbrokenWidth(text, font, c.align));
        return true;
    });
    return widest;
}

// The sum `c` makes over rows [begin, end) of `source`, read from group level `level` down; the
// widest of the sums it prints in the header or footer of group level `at` noted in `widest`.
Total sumOver(const QVector<Group>& groups, const DataSource* source, int level, int begin, int end, const Control& c,
              int at, const FontSpec& font, int& widest)
{
    Total total;
    const auto note = [&](const Total& t) {
        widest = std::max(widest, oneLineWidth(t.text(c).trimmed(), font, c.align));
    };
    if (level == groups.size()) {
        const int col = source->columnIndex(c.column);
        for (int r = begin; col >= 0 && within(source, r, end); ++r)
            total.add(source->value(r, col), c.valueKind);
        return total;
    }
    const Group& g = groups[level];
    QVector<int> keys;
    for (const QString& k : g.keyColumns)
        keys.append(source->columnIndex(k));
    for (int r = begin; within(source, r, end);) {
        Total t;
        int next = r + 1;
        if (!g.chapter.isEmpty()) {
            if (const auto child = source->chapter(r, g.chapter))
                t = sumOver(groups, child.get(), level + 1, 0, ToTheEnd, c, at, font, widest);
        } else {
            while (within(source, next, end) && std::all_of(keys.begin(), keys.end(), [&](int k) {
                       return k < 0 || db::value::compare(source->value(r, k), source->value(next, k)) == 0;
                   }))
                ++next;
            t = sumOver(groups, source, level + 1, r, next, c, at, font, widest);
        }
        if (level == at)
            note(t);
        total.add(t);
        r = next;
    }
    return total;
}

// The widest sum the function `c` of section `s` prints: over each group of its level, or
// over the whole report.
int widestSum(const Layout& layout, const Section& s, const DataSource* data, const Control& c, const FontSpec& font)
{
    int at = -1;
    for (int g = 0; g < layout.groups.size(); ++g)
        if (&layout.groups[g].header == &s || &layout.groups[g].footer == &s)
            at = g;
    int widest = 0;
    if (data->readsInOrder()) {
        // Of a source read a step at a time, the largest and the smallest sum over the groups
        // of that level, or the report's, as the database sums them: the widest printed is one.
        bool perParent = false;
        QStringList keys;
        for (int g = 0; g <= at; ++g) {
            if (!layout.groups[g].chapter.isEmpty()) {
                if (g > 0) // a chapter's chapter: not told
                    return 0;
                perParent = true;
            }
            keys += layout.groups[g].keyColumns;
        }
        for (const QVariant& v : data->sumExtremes(c.column, perParent, keys).value_or(QVariantList())) {
            Total t;
            t.add(v, c.valueKind);
            widest = std::max(widest, oneLineWidth(t.text(c).trimmed(), font, c.align));
        }
        return widest;
    }
    const Total all = sumOver(layout.groups, data, 0, 0, ToTheEnd, c, at, font, widest);
    if (at < 0)
        widest = std::max(widest, oneLineWidth(all.text(c).trimmed(), font, c.align));
    return widest;
}

// sizedToData's widening of `layout`'s fields, the width each needs (by section and control
// index, in layout order) measured beforehand; whether every field had all it needs.
struct FieldNeed {
    int section;
    int control;
    int width;
    bool operator==(const FieldNeed&) const = default;
};

// A column of figures: money, a number format, a sum.
bool isFigure(const Control& c)
{
    return c.kind == ControlKind::Function || c.valueKind == ValueKind::Money || c.format.contains(QLatin1Char('0'))
           || c.format.contains(QLatin1Char('#'));
}

// One space of `font`: what a figure sized to its values keeps clear before it.
int figureSpacing(const FontSpec& font)
{
    return int(std::ceil(textWidth(QStringLiteral(" "), font)));
}

// A column that gives room to a column of figures sized to its values: a growing text field
// (a name, which wraps into what it has left), nearest to the figures' left.
bool givesRoom(const Control& c)
{
    return c.kind == ControlKind::Field && c.canGrow && !c.sizedToWidest && !isFigure(c);
}

// The name a code sized to its values (not a figure) takes its room from: the nearest column
// giving room (givesRoom) to the code's right in its band, the columns between moving with the
// code, so that a date or number standing between keeps its width; nullptr when there is none.
const Control* nameRightOf(const Section& band, const Control& code)
{
    const int right = code.rect.left() + code.rect.width();
    const Control* name = nullptr;
    for (const Control& n : band.controls)
        if (givesRoom(n) && n.rect.left() >= right && (!name || n.rect.left() < name->rect.left()))
            name = &n;
    return name;
}

// Whether `text` runs past two lines even across the whole of `width` (with `font`'s gaps
// taken off by the caller): a description (a ledger line's list of items) rather than a name.
// It cannot keep to two lines anywhere; it needs only a readable width.
bool pastTwoLines(const QString& text, const FontSpec& font, int width)
{
    return wrapText(text, font, width).size() > 2;
}

// The least width the name `c` (drawn `drawnWidth` wide) is narrowed to: a readable width, or
// as drawn where drawn narrower.
int leastReadable(const Control& c, const FontSpec& font, int drawnWidth)
{
    return std::min(drawnWidth, readableWidth(font, c.align));
}

// The rows of `band` that hold the detail's columns: the vertical extents (top, bottom) of
// its controls standing exactly over a column of `detail` (the detail's own fields, their
// headings, their sums); every row of the detail itself.
QVector<QPair<int, int>> columnRows(const Section& band, const Section& detail)
{
    QSet<QPair<int, int>> spans;
    for (const Control& c : detail.controls)
        spans.insert({c.rect.left(), c.rect.width()});
    QVector<QPair<int, int>> rows;
    for (const Control& c : band.controls)
        if (&band == &detail || spans.contains({c.rect.left(), c.rect.width()}))
            rows.append({c.rect.top(), c.rect.top() + std::max(1, c.rect.height())});
    return rows;
}

// Whether `c` stands on one of `rows`: what a column widening moves or narrows with it; the
// rest of its band (a letterhead, a party's box, a totals box under the sums) stays as drawn.
bool onRows(const Control& c, const QVector<QPair<int, int>>& rows)
{
    const int top = c.rect.top();
    const int bottom = top + std::max(1, c.rect.height());
    return std::any_of(rows.begin(), rows.end(), [&](const QPair<int, int>& r) { return top < r.second && r.first < bottom; });
}

bool widenToData(Layout& layout, const QVector<FieldNeed>& needs)
{
    const auto span = [](const Control& c) { return std::pair(c.rect.left(), c.rect.left() + c.rect.width()); };
    bool whole = true;
    const QVector<Section*> sections = layout.sections();
    for (const FieldNeed& it : needs) {
        Section* s = sections[it.section];
        const Control& field = s->controls[it.control];
        const auto [left, right] = span(field);
        const int need = it.width;
        if (need <= right - left)
            continue;
        // A column of figures takes its room from the name to its left (the nearest in its
        // band, or in the detail band for a sum in a footer), any other (a code) from the name
        // to its right (nameRightOf).
        const bool leftwards = isFigure(field);
        const Control* neighbour = leftwards ? nullptr : nameRightOf(*s, field);
        for (const Section* band : {static_cast<const Section*>(s), static_cast<const Section*>(&layout.detail)}) {
            if (neighbour || !leftwards)
                break;
            for (const Control& n : band->controls)
                if (givesRoom(n) && n.rect.left() + n.rect.width() <= left
                    && (!neighbour || n.rect.left() > neighbour->rect.left()))
                    neighbour = &n;
        }
        // The rows found before anything moves, over the columns as they stand.
        QVector<QVector<QPair<int, int>>> rows;
        for (const Section* t : sections)
            rows.append(columnRows(*t, layout.detail));
        if (!neighbour && !leftwards) {
            // A code with no name to its right takes only the room left free at its row's end
            // (the columns after it moving right into it), never from a column beside it: a
            // figure there may have just been widened to its own figures.
            int rowEnd = right;
            for (int t = 0; t < sections.size(); ++t)
                for (const Control& c : sections[t]->controls)
                    if (c.kind != ControlKind::Line && c.rect.left() >= right && onRows(c, rows[t]))
                        rowEnd = std::max(rowEnd, c.rect.left() + c.rect.width());
            const int extra = std::min(need - (right - left), layout.page.printableWidth() - rowEnd);
            whole = whole && extra >= need - (right - left);
            if (extra <= 0)
                continue;
            for (int t = 0; t < sections.size(); ++t)
                for (Control& c : sections[t]->controls) {
                    if (c.kind == ControlKind::Line || !onRows(c, rows[t]))
                        continue;
                    const auto shifted = [&, right = right](int x) { return x < right || x > rowEnd ? x : x + extra; };
                    const auto [cl, cr] = span(c);
                    c.rect.setCoords(shifted(cl), c.rect.top(), shifted(cr) - 1, c.rect.bottom());
                }
            continue;
        }
        if (!neighbour) {
            whole = false;
            continue;
        }
        const auto [start, end] = span(*neighbour);
        // The neighbouring column keeps room for its heading.
        int floor = 0;
        for (const Section* t : sections)
            for (const Control& c : t->controls)
                if (c.kind == ControlKind::Label && span(c) == std::pair(start, end))
                    floor = std::max(floor, oneLineWidth(c.caption, c.fontSet ? c.font : layout.font, c.align));
        const int extra = std::min(need - (right - left), end - start - floor);
        whole = whole && extra >= need - (right - left);
        if (extra <= 0)
            continue;
        // Where an edge of the row stands once the column has its room: the columns between
        // move by as much and the name narrows by as much, what stands over the name's end
        // (twice as much of it) drawn in closer in proportion, so that nothing crosses another
        // and a caption ending before the figures keeps its far side, wrapping no more than it
        // must.
        const auto moved = [&, left = left](int x) {
            const auto closer = [&](int from, int to, int newFrom, int newTo) {
                return newFrom + int(qint64(x - from) * (newTo - newFrom) / std::max(1, to - from));
            };
            if (leftwards) {
                const int from = std::max(start, end - 2 * extra);
                return x <= from ? x : x <= end ? closer(from, end, from, end - extra) : x <= left ? x - extra : x;
            }
            const int to = std::min(end, start + 2 * extra);
            return x <= left ? x : x <= start ? x + extra : x <= to ? closer(start, to, start + extra, to) : x;
        };
        for (int t = 0; t < sections.size(); ++t) {
            for (Control& c : sections[t]->controls) {
                // Besides the columns' rows, what stands over the whole name starting or ending
                // with it (a group's title over it and on) goes with it.
                const auto [cl, cr] = span(c);
                const bool withName = cl <= start && cr >= end && (cl == start || cr == end);
                if (c.kind == ControlKind::Line || !(withName || onRows(c, rows[t])))
                    continue;
                c.rect.setCoords(moved(cl), c.rect.top(), moved(cr) - 1, c.rect.bottom());
            }
        }
    }
    return whole;
}

// Widens `layout` as widenToData does; whether every field had all it needs. Where the room to
// be had cannot hold them all, each column of figures takes the same share of what it lacks
// (the largest that fits) rather than the first taking all and those after it nothing, so that
// the figures too wide for their columns all print alike a little smaller; a code takes all.
bool widenFairly(Layout& layout, const QVector<FieldNeed>& needs)
{
    Layout trial = layout;
    if (widenToData(trial, needs)) {
        layout = std::move(trial);
        return true;
    }
    const Layout drawn = layout;
    const QVector<const Section*> sections = drawn.sections();
    const auto share = [&](double part) {
        QVector<FieldNeed> shared = needs;
        for (FieldNeed& n : shared)
            if (const Control& c = sections[n.section]->controls[n.control]; isFigure(c) && n.width > c.rect.width())
                n.width = c.rect.width() + int((n.width - c.rect.width()) * part);
        return shared;
    };
    double fits = 0.0;
    double fails = 1.0;
    for (int i = 0; i < 10; ++i) {
        const double part = (fits + fails) / 2;
        Layout t = drawn;
        (widenToData(t, share(part)) ? fits : fails) = part;
    }
    widenToData(layout, share(fits));
    return false;
}

// Where the detail's row ends: the right edge of its furthest control.
int rowEnd(const Section& detail)
{
    int end = 0;
    for (const Control& c : detail.controls)
        if (c.visible)
            end = std::max(end, c.rect.left() + c.rect.width());
    return end;
}

// Whether every name of the detail that gives room to columns sized to their values
// (givesRoom) prints its values in `data` on at most two lines where `layout` stands, and a
// description, which cannot (pastTwoLines across the sheet), at no less than a readable width
// (leastReadable of its width in `drawn`, the layout as drawn on the same sheet) and not
// squeezed beside its figures (squeezedBesideFigures, against its lines from its column to the
// row's end).
bool namesKeepTwoLines(const Layout& layout, const Layout& drawn, const DataSource* data)
{
    const int end = rowEnd(layout.detail);
    for (int i = 0; i < layout.detail.controls.size(); ++i) {
        const Control& c = layout.detail.controls[i];
        if (!c.visible || !givesRoom(c) || c.column.isEmpty())
            continue;
        const FontSpec& font = c.fontSet ? c.font : layout.font;
        const int gaps = insideGaps(font, c.align);
        const int room = c.rect.width() - gaps;
        // A name its column cannot hold on one line that prints on lines of its own under its
        // row (Control::ownLine) is weighed there.
        const int width = c.ownLine.width() > 0 ? c.ownLine.width() : c.rect.width();
        const int ownRoom = std::max(end, c.ownLine.left() + c.ownLine.width()) - c.rect.left() - gaps;
        const bool readable = width >= leastReadable(c, font, drawn.detail.controls[i].rect.width());
        // A name repeats line after line (an item's on each of its lines): wrapped once.
        QSet<QString> wrapped;
        const bool kept = eachValue(data, c, layout.groups, [&](const QString& text) {
            if (textWidth(text, font) <= room || wrapped.contains(text))
                return true;
            wrapped.insert(text);
            const qsizetype lines = wrapText(text, font, width - gaps).size();
            return lines <= 2
                   || (readable && pastTwoLines(text, font, layout.page.printableWidth() - gaps)
                       && !squeezedBesideFigures(int(lines), int(wrapText(text, font, ownRoom).size())));
        });
        if (!kept)
            return false;
    }
    return true;
}

// Whether the detail prints a name that gives room (givesRoom) beside a column of figures.
bool nameBesideFigures(const Section& detail)
{
    const auto has = [&](const auto& test) {
        return std::any_of(detail.controls.begin(), detail.controls.end(),
                           [&](const Control& c) { return c.visible && !c.column.isEmpty() && test(c); });
    };
    return has(givesRoom) && has([](const Control& c) { return c.kind == ControlKind::Field && isFigure(c); });
}

// The least width (with its inside gap) in which the name `c` prints each of its values in
// `data` on at most two lines, as wrapText breaks them; for a description, which cannot
// (pastTwoLines across `across`), its least readable width `readable`.
int twoLineWidth(const DataSource* data, const Control& c, const FontSpec& font, const QVector<Group>& groups,
                 int readable, int across)
{
    const int gaps = insideGaps(font, c.align);
    int most = 0;
    QSet<QString> seen;
    eachValue(data, c, groups, [&](const QString& text) {
        if (seen.contains(text))
            return true;
        seen.insert(text);
        int hi = int(std::ceil(textWidth(text, font)));
        if (hi <= most || wrapText(text, font, most).size() <= 2)
            return true;
        if (pastTwoLines(text, font, across - gaps)) {
            most = std::max(most, readable - gaps);
            return true;
        }
        int lo = std::max(most, hi / 2);
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (wrapText(text, font, mid).size() <= 2)
                hi = mid;
            else
                lo = mid + 1;
        }
        most = std::max(most, lo);
        return true;
    });
    return most + gaps;
}

// Of a source read a step at a time, whether it cannot tell `c`'s values before its rows are
// read (DataSource::widestValues): a column it cannot tell keeps its drawn width when the
// columns are drawn again, rather than being taken for empty.
bool untold(const DataSource* data, const Control& c)
{
    return data->readsInOrder() && !data->widestValues(c.column, LongestAsked);
}

// What packedTight reads of the data, kept over its tries (either sheet, the codes whole or
// in pieces, the name on a row of its own or not), so that each measure reads the rows once:
// by the control (section and index), what is measured and what it is measured against.
class Measures {
public:
    int operator()(int section, int control, int what, int against, const std::function<int()>& measure)
    {
        const QString key = QStringLiteral("%1/%2/%3/%4").arg(section).arg(control).arg(what).arg(against);
        if (const auto known = known_.constFind(key); known != known_.constEnd())
            return *known;
        const int width = measure();
        known_.insert(key, width);
        return width;
    }

private:
    QHash<QString, int> known_;
};

// `layout` (its sheet as it prints) with the detail's columns drawn again side by side: each
// needs at least what it prints (a figure or code its widest value, from `needs` or measured; a
// name its values on two lines; a date or reference no more than drawn) and what a heading or
// sum over it needs; the columns lacking room take it from those drawn wider than they need,
// each giving in proportion to what it can spare. Every control of every band moves with the
// column it stands in (headings, sums), the gaps between columns kept, so that a title across
// the page stays as drawn. With `nameOwnRow`, the first name's column is only as wide as its
// heading, and a value it cannot hold on one line prints on lines of its own under the rest of
// its row, from the column to the row's end (Control::ownLine). The
// last resort of a layout whose figures and names do not fit as drawn on either sheet; nullopt
// where even so they do not, or the detail's columns are not one row.
std::optional<Layout> packedTight(const Layout& layout, const DataSource* data, const QVector<FieldNeed>& needs,
                                  Measures& measured, bool nameOwnRow = false)
{
    const QVector<const Section*> sections = layout.sections();
    int detailIndex = -1;
    for (int s = 0; s < sections.size(); ++s)
        if (sections[s] == &layout.detail)
            detailIndex = s;
    struct Column {
        int left;
        int right;
        int least;
    };
    // The first name, where its long values print on lines of their own: its column keeps its
    // heading.
    const Control* ownRow = nullptr;
    if (nameOwnRow) {
        for (const Control& c : layout.detail.controls)
            if (c.visible && givesRoom(c) && !c.column.isEmpty() && (!ownRow || c.rect.left() < ownRow->rect.left()))
                ownRow = &c;
        if (!ownRow)
            return std::nullopt;
    }
    QVector<Column> columns;
    for (int i = 0; i < layout.detail.controls.size(); ++i) {
        const Control& c = layout.detail.controls[i];
        if (!c.visible || c.kind == ControlKind::Line || c.kind == ControlKind::Box || c.rect.width() <= 0)
            continue;
        const FontSpec& font = c.fontSet ? c.font : layout.font;
        int least = c.rect.width();
        const bool field = c.kind == ControlKind::Field && !c.column.isEmpty();
        if (&c == ownRow)
            least = 0; // as wide as its heading, below
        else if (field && untold(data, c))
            ; // as drawn
        else if (field && givesRoom(c)) {
            const int readable = leastReadable(c, font, c.rect.width());
            const int across = layout.page.printableWidth();
            least = measured(detailIndex, i, readable, across, [&] {
                return twoLineWidth(data, c, font, layout.groups, readable, across);
            });
        } else if (field && (isFigure(c) || (!c.canGrow && !c.sizedToWidest))) {
            const int widest = measured(detailIndex, i, -1, 0, [&] { return widestValue(data, c, font, layout.groups); });
            least = isFigure(c) ? widest + figureSpacing(font)
                                : std::min(least, widest); // a date, a reference: no wider than drawn
        }
        for (const FieldNeed& n : needs)
            if (n.section == detailIndex && n.control == i)
                least = n.width;
        columns.append({c.rect.left(), c.rect.left() + c.rect.width(), least});
    }
    std::sort(columns.begin(), columns.end(), [](const Column& a, const Column& b) { return a.left < b.left; });
    // Columns spread across the sheet may overlap by what rounding left (a few twips): they
    // touch; more, and they are not one row.
    for (int i = 1; i < columns.size(); ++i) {
        if (columns[i].left < columns[i - 1].right - 72)
            return std::nullopt;
        columns[i].left = std::min(std::max(columns[i].left, columns[i - 1].right), columns[i].right);
    }
    // A heading, a sum or a code elsewhere within a column's span holds it as wide as it needs.
    for (int s = 0; s < sections.size(); ++s)
        for (int i = 0; i < sections[s]->controls.size(); ++i) {
            const Control& c = sections[s]->controls[i];
            if (!c.visible || s == detailIndex)
                continue;
            const int left = c.rect.left();
            const int right = left + c.rect.width();
            for (Column& col : columns) {
                if (left < col.left || right > col.right)
                    continue;
                const FontSpec& font = c.fontSet ? c.font : layout.font;
                // A heading keeps the room it has, up to its caption's width (a growing one its
                // longest word's).
                if (c.kind == ControlKind::Label)
                    col.least = std::max(col.least, std::min(c.rect.width(), c.canGrow ? unbrokenWidth(c.caption, font, c.align)
                                                                                     : oneLineWidth(c.caption, font, c.align)));
                for (const FieldNeed& n : needs)
                    if (n.section == s && n.control == i)
                        col.least = std::max(col.least, n.width);
                if (c.kind == ControlKind::Function && c.aggregate == Aggregate::Sum && !c.sizedToWidest)
                    col.least = std::max(col.least, measured(s, i, -2, 0, [&] {
                                                        return widestSum(layout, *sections[s], data, c, font);
                                                    }) + figureSpacing(font));
            }
        }
    int room = 0;
    int least = 0;
    for (const Column& c : columns) {
        room += c.right - c.left;
        least += c.least;
    }
    if (columns.isEmpty() || least > room)
        return std::nullopt;
    // Columns that need more than drawn get it; those drawn wider than they need give it up,
    // each in proportion to what it can spare, so that the row stays as near as drawn as it
    // may.
    qint64 lacking = 0;
    qint64 spare = 0;
    for (const Column& c : columns) {
        lacking += std::max(0, c.least - (c.right - c.left));
        spare += std::max(0, (c.right - c.left) - c.least);
    }
    QVector<int> widths;
    int given = 0;
    for (const Column& c : columns) {
        const int drawn = c.right - c.left;
        const int width = c.least > drawn ? c.least : drawn - int((drawn - c.least) * lacking / std::max<qint64>(1, spare));
        widths.append(width);
        given += width;
    }
    // What rounding left over, from the column with the most to spare.
    for (int excess = given - room; excess > 0;) {
        int most = 0;
        for (int i = 1; i < columns.size(); ++i)
            if (widths[i] - columns[i].least > widths[most] - columns[most].least)
                most = i;
        const int take = std::min(excess, widths[most] - columns[most].least);
        if (take <= 0)
            return std::nullopt;
        widths[most] -= take;
        excess -= take;
    }
    QVector<std::pair<int, int>> edges;
    int x = columns.front().left;
    for (int i = 0; i < columns.size(); ++i) {
        if (i > 0)
            x += columns[i].left - columns[i - 1].right;
        edges.append({x, x + widths[i]});
        x += widths[i];
    }
    const auto moved = [&](int at) {
        for (int i = 0; i < columns.size(); ++i) {
            const Column& c = columns[i];
            if (at < c.left)
                return i == 0 ? at : edges[i - 1].second + (at - columns[i - 1].right);
            if (at <= c.right)
                return edges[i].first
                       + int(qint64(at - c.left) * (edges[i].second - edges[i].first) / std::max(1, c.right - c.left));
        }
        return at;
    };
    Layout packed = layout;
    for (Section* s : packed.sections())
        for (Control& c : s->controls) {
            const int left = moved(c.rect.left());
            const int right = moved(c.rect.left() + c.rect.width());
            c.rect = QRect(left, c.rect.top(), right - left, c.rect.height());
        }
    if (ownRow) {
        // A name its column cannot hold on one line prints under the rest of its row, from its
        // column to the row's end (the engine decides row by row): the others stay one line.
        Control& name = packed.detail.controls[int(ownRow - layout.detail.controls.data())];
        name.ownLine = QRect(name.rect.left(), 0, edges.back().second - name.rect.left(), 0);
    }
    const QVector<const Section*> packedSections = std::as_const(packed).sections();
    for (const FieldNeed& n : needs)
        if (packedSections[n.section]->controls[n.control].rect.width() < n.width)
            return std::nullopt;
    if (!namesKeepTwoLines(packed, layout, data))
        return std::nullopt;
    return packed;
}

// `layout` sized to `needs` where it fits: as drawn, else turned landscape where it may turn,
// each widened to the needs with every name on at most two lines (namesKeepTwoLines); else
// its columns drawn again on that sheet (packedTight), else with the first name on a row of its
// own. nullopt where none fits, with what the last widening made in `widened`.
std::optional<Layout> fittedTo(Layout layout, const DataSource* data, const QVector<FieldNeed>& needs, bool names,
                               Measures& measured, Layout& widened)
{
    widened = layout;
    if (widenFairly(widened, needs) && (!names || namesKeepTwoLines(widened, layout, data)))
        return widened;
    if (!needs.isEmpty() && layout.page.landscapeWhenCramped && layout.page.orientation != Orientation::Landscape) {
        layout.page.orientation = Orientation::Landscape;
        spanPrintableWidth(layout);
        widened = layout;
        if (widenFairly(widened, needs) && (!names || namesKeepTwoLines(widened, layout, data)))
            return widened;
    }
    // Cramped on either sheet: the columns drawn again as narrow as their values let them.
    if (auto packed = packedTight(layout, data, needs, measured))
        return packed;
    // Still too narrow: the first name's long values print on lines of their own under their
    // figures.
    return packedTight(layout, data, needs, measured, true);
}

} // namespace

Layout sizedToData(Layout layout, const DataSource* data)
{
    if (!data)
        return layout;
    // What each field needs, read once: the values do not change with the sheet. A code needs
    // its widest code whole on one line; only where no sheet gives that, its widest piece
    // between separators.
    QVector<FieldNeed> whole;
    QVector<FieldNeed> pieces;
    const QVector<Section*> sections = layout.sections();
    for (int s = 0; s < sections.size(); ++s)
        for (int i = 0; i < sections[s]->controls.size(); ++i) {
            const Control& c = sections[s]->controls[i];
            // A hidden field (the other side's number in one place) prints nothing to make room for.
            if (!c.sizedToWidest || c.column.isEmpty() || !c.visible)
                continue;
            const FontSpec& font = c.fontSet ? c.font : layout.font;
            // A figure keeps one space of its face clear before it besides the gap inside its
            // box, so that two figures side by side never read as one.
            const int spacing = isFigure(c) ? figureSpacing(font) : 0;
            if (c.kind == ControlKind::Field && !isFigure(c)) {
                const CodeWidths code = widestCode(data, c, font, layout.groups);
                whole.append({s, i, code.whole});
                pieces.append({s, i, code.pieces});
            } else if (c.kind == ControlKind::Field || (c.kind == ControlKind::Function && c.aggregate == Aggregate::Sum)) {
                const int width = (c.kind == ControlKind::Field ? widestValue(data, c, font, layout.groups)
                                                                : widestSum(layout, *sections[s], data, c, font))
                                  + spacing;
                whole.append({s, i, width});
                pieces.append({s, i, width});
            }
        }
    // A name beside figures is weighed however the rows are read: of a source read a step at a
    // time, over the widest values the database tells of it (eachValue), so that a long print
    // is laid out as its short form is.
    const bool names = nameBesideFigures(layout.detail);
    if (whole.isEmpty() && !names)
        return layout;
    Layout widened;
    Measures measured;
    if (auto fitted = fittedTo(layout, data, whole, names, measured, widened))
        return std::move(*fitted);
    if (pieces != whole)
        if (auto fitted = fittedTo(layout, data, pieces, names, measured, widened))
            return std::move(*fitted);
    return widened;
}

} // namespace report

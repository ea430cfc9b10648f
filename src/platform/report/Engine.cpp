#include "platform/report/Engine.h"

#include "platform/db/Value.h"
#include "platform/report/Barcode.h"
#include "platform/report/Fonts.h"
#include "platform/report/Formatting.h"
#include "platform/report/Sizing.h"
#include "platform/text/Clock.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace report {

namespace {

// A section laid out on its own, with positions relative to its top-left corner.
struct Built {
    Page items;
    QVector<int> codedTexts; // indexes of text runs holding page codes
    int height = 0;
};

// A line that must print whole (a number, a filled-in page code) made smaller until it fits
// its run less `gap`, standing on the baseline the full-size text would have; "#" marks
// across the run where even half the size is too wide. A number is never printed with
// digits cut off: where no room beside it was to be had, it prints under 7 pt rather than
// as marks (the layout is then too narrow for it, which the layouts' check reports).
void fitWhole(TextRun& run, int gap = 0)
{
    std::optional<FontSpec> font = fittingFont(run.text, run.font, run.rect.width() - gap);
    if (!font)
        font = fittingFont(run.text, run.font, run.rect.width() - gap, run.font.pointSize / 2);
    if (!font) {
        run.text = overflowMarks(run.font, run.rect.width());
        return;
    }
    if (font->pointSize == run.font.pointSize)
        return;
    const int drop = int(std::lround(ascent(run.font) - ascent(*font)));
    run.rect = QRect(run.rect.left(), run.rect.top() + drop, run.rect.width(), lineHeight(*font));
    run.font = *font;
}

} // namespace

int oneLineWidth(const QString& text, const FontSpec& font, Align align)
{
    return int(std::ceil(textWidth(text, font))) + insideGaps(font, align);
}

namespace {

// A collapsing line prints no value when it is empty or holds only its caption ("Tel: ").
bool printsNoValue(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() || t.endsWith(QLatin1Char(':'));
}

// A label whose caption is a number or a date as printed ("1,250.00", "(75.00)", "05-08-26")
// prints whole like a number field: fitted, never wrapped or cut.
bool looksLikeNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool digit = false;
    for (const QChar ch : t) {
        if (ch.isDigit())
            digit = true;
        else if (!QStringLiteral(",.()-+/%").contains(ch))
            return false;
    }
    return digit;
}

// A text too long for its box (one that does not grow) is printed smaller, down to the
// smallest fitting size, until its wrapped lines fit the box's lines; false, with nothing
// changed, when it is still too long then.
bool shrinkIntoBox(QStringList& lines, FontSpec& font, int& height, int& drop, const QString& text, QRect box)
{
    // The box holds as many lines at a smaller size as at the full one: a one-line box
    // stays one line.
    const int room = std::max(1, box.height() / std::max(1, height));
    if (lines.size() <= room)
        return true;
    const FontSpec full = font;
    box.setWidth(box.width() - insideGap(full));
    for (double size = std::floor(full.pointSize * 4) / 4 - 0.25; size >= smallestFittingSize(full); size -= 0.25) {
        FontSpec smaller = full;
        smaller.pointSize = size;
        const int lineH = lineHeight(smaller);
        // One line: skip straight to the size at which the width can fit.
        if (room == 1 && !text.contains(QLatin1Char('\n'))
            && textWidth(text, full) * size / full.pointSize > box.width() * 1.05)
            continue;
        QStringList wrapped = wrapText(text, smaller, box.width());
        if (wrapped.size() <= room) {
            lines = wrapped;
            font = smaller;
            if (room == 1)
                drop += int(std::lround(ascent(full) - ascent(smaller)));
            height = lineH;
            return true;
        }
    }
    return false;
}

// A text's wrapped `lines` cut to the first `keep`, the last ending in an ellipsis where any
// were left out.
void keepLines(QStringList& lines, int keep, const FontSpec& font, int room)
{
    if (lines.size() <= keep)
        return;
    const QString ellipsis(QChar(0x2026));
    lines.resize(keep);
    QString last = lines.last().trimmed();
    // Whole words give way to the ellipsis; a single word, its last letters.
    while (!last.isEmpty() && textWidth(last + ellipsis, font) > room) {
        const qsizetype space = last.lastIndexOf(QLatin1Char(' '));
        last = space > 0 ? last.left(space).trimmed() : last.chopped(1);
    }
    lines.last() = last + ellipsis;
}

// What a box that may not grow prints of a text too long for it even at the smallest fitting
// size: at that size, the lines the box holds (as many as at `own`, its full size), the last
// ending in an ellipsis; a single line stands on the full-size baseline.
void clipIntoBox(QStringList& lines, FontSpec& font, int& height, int& drop, const QString& text, const FontSpec& own,
                 QRect box, int room)
{
    FontSpec smallest = own;
    smallest.pointSize = smallestFittingSize(own);
    const int keep = std::max(1, box.height() / std::max(1, lineHeight(own)));
    lines = wrapText(text, smallest, room);
    keepLines(lines, keep, smallest, room);
    font = smallest;
    height = lineHeight(smallest);
    drop = keep == 1 ? int(std::lround(ascent(own) - ascent(smallest))) : 0;
}

// A text whose widest word or code piece is wider than `room` is printed smaller, down to the
// smallest fitting size, so that wrapping need not break it in the middle.
void shrinkToUnbrokenPieces(FontSpec& font, int& height, int& drop, const QString& text, int room)
{
    // A text that fits its line whole has no piece wider than the line: one measure, which the
    // wrapping that follows takes up again.
    if (!text.contains(QLatin1Char('\n')) && fitsWithin(text, font, room))
        return;
    const double widest = widestUnbrokenPiece(text, font);
    if (widest <= room || widest <= 0)
        return;
    const FontSpec full = font;
    for (double size = std::floor(full.pointSize * room / widest * 4) / 4; size >= smallestFittingSize(full);
         size -= 0.25) {
        FontSpec smaller = full;
        smaller.pointSize = size;
        if (widestUnbrokenPiece(text, smaller) <= room) {
            font = smaller;
            height = lineHeight(smaller);
            drop = int(std::lround(ascent(full) - ascent(smaller)));
            return;
        }
    }
}

// A label holding a code (one word with a digit: a document's number written into its box) too
// wide for `room` is printed smaller, down to the smallest fitting size, so that it stands
// whole on one line rather than broken at its separators; false where even that is too wide.
bool shrinkCodeToOneLine(FontSpec& font, int& height, int& drop, const QString& text, int room)
{
    const QString code = text.trimmed();
    if (code.isEmpty() || std::any_of(code.begin(), code.end(), [](QChar ch) { return ch.isSpace(); })
        || std::none_of(code.begin(), code.end(), [](QChar ch) { return ch.isDigit(); }))
        return false;
    const std::optional<FontSpec> smaller = fittingFont(code, font, room);
    if (!smaller)
        return false;
    drop = int(std::lround(ascent(font) - ascent(*smaller)));
    height = lineHeight(*smaller);
    font = *smaller;
    return true;
}

// A control as its section lays it out, before it is placed.
struct Laid {
    const Control* c;
    QString text;
    QRect rect;            // where the text prints across: the control's, less or more
                           // the room a number takes from its neighbours
    QStringList lines;
    FontSpec font;
    int lineHeight = 0;
    int growth = 0;
    int reach = 0;         // in a band of fixed height: the top of what keeps its place under it
    int drop = 0;          // a shrunk single line stands on the full-size baseline
    bool textual = false;
    bool coded = false;
    bool whole = false;    // a number or page codes: never wrapped or cut, but fitted
    bool collapsed = false; // empty and left out, the controls under it move up
    bool ownLine = false;  // on lines of its own under the rest of its row (Control::ownLine)
};

// How deep the lines a box of section `s` holds as drawn reach into it, the rest of it being
// room under them. In a row of the detail, the whole lines of `lineHeight` it holds, at least
// one, or all of it where one line is taller: a text that grows past them grows by its lines
// beyond those, so that the space the box keeps under its last whole line stays under the
// grown text's last line, and a grown row stands as far from the next row as a row of one line
// does. Elsewhere (a letterhead, a totals box) the whole box, as a text grows into the room
// under its lines there, and what follows stands where it did.
int heldBy(const Section& s, const QRect& box, int lineHeight)
{
    if (s.kind != SectionKind::Detail)
        return box.height();
    return std::min(box.height(), std::max(1, box.height() / std::max(1, lineHeight)) * lineHeight);
}

// In a band of fixed height, where a growing text `g` may take `growth` more twips: the top of
// the first thing under it within its width that keeps its place, the things above that moving
// down by the growth into the free space over it (or over the band's foot, `height`); -1 when
// no free space under it is that deep. A frame around it keeps its place by its bottom edge.
int roomUnder(const QVector<Laid>& laid, const Laid& g, int growth, int height)
{
    const QRect& gr = g.c->rect;
    const int foot = gr.top() + gr.height();
    QVector<QPair<int, int>> under; // top and bottom, with its own growth
    for (const Laid& o : laid) {
        const QRect& r = o.c->rect;
        const bool across = r.left() < gr.left() + gr.width() && gr.left() < r.left() + std::max(1, r.width());
        if (&o == &g || o.collapsed || !across)
            continue;
        const int bottom = r.top() + r.height() + o.growth;
        if (r.top() > gr.top())
            under.append({r.top(), bottom});
        else if (bottom >= foot)
            under.append({bottom, bottom});
    }
    std::sort(under.begin(), under.end());
    int free = foot;
    for (const auto& [top, bottom] : under) {
        if (top - free >= growth)
            return top;
        free = std::max(free, bottom);
    }
    return height - free >= growth ? height : -1;
}

// A number, or a code (a word a line never breaks), too wide for its box even at the smallest
// fitting size takes room beside it on its row: first the empty room up to its neighbour (or
// the edge of the printed width), then, where the neighbour is a text (the name column), up
// to half its width, which the text wraps into. Another number gives none of its own box.
// Nothing ever prints over its neighbour.
void makeRoomForNumbers(QVector<Laid>& laid, int printableWidth)
{
    const auto sameRow = [](const Laid& a, const Laid& b) {
        const QRect& x = a.c->rect;
        const QRect& y = b.c->rect;
        return x.top() < y.top() + y.height() && y.top() < x.top() + x.height();
    };
    const auto needs = [](const Laid& l, const FontSpec& font) {
        double widest = 0;
        if (l.whole) {
            for (const QString& line : l.text.split(QLatin1Char('\n')))
                widest = std::max(widest, textWidth(line, font));
        } else {
            widest = widestUnbrokenPiece(l.text, font);
        }
        return int(std::ceil(widest)) + insideGap(l.font) * (!l.whole && l.c->align == Align::Center ? 2 : 1);
    };
    // What a text needs at its full size: no more than at a smaller one.
    const auto fitsAsItIs = [](const Laid& l) {
        const int gaps = insideGap(l.font) * (!l.whole && l.c->align == Align::Center ? 2 : 1);
        // ceil(width) + gaps <= box: the width no more than the whole twips left.
        return !l.text.contains(QLatin1Char('\n')) && fitsWithin(l.text, l.font, l.rect.width() - gaps);
    };
    for (Laid& l : laid) {
        if (!l.textual || l.coded || l.collapsed || isBarcodeFace(l.font.family))
            continue;
        // Most texts fit their boxes whole: measured once, as their wrapping or fitting measures
        // them again (the measure kept), not piece by piece at the smallest size too.
        if (fitsAsItIs(l))
            continue;
        FontSpec smallest = l.font;
        smallest.pointSize = smallestFittingSize(l.font);
        int extra = needs(l, smallest) - l.rect.width();
        if (extra <= 0)
            continue;
        const bool leftwards = l.c->align != Align::Left;
        Laid* nearest = nullptr;
        for (Laid& o : laid) {
            if (&o == &l || !o.textual || o.collapsed || !sameRow(o, l))
                continue;
            // A text reaching over the whole box (a band's caption) is no neighbour.
            if (leftwards && o.rect.left() < l.rect.left() && o.rect.right() < l.rect.right()
                && (!nearest || o.rect.left() + o.rect.width() > nearest->rect.left() + nearest->rect.width()))
                nearest = &o;
            if (!leftwards && o.rect.left() > l.rect.left() && o.rect.right() > l.rect.right() && (!nearest || o.rect.left() < nearest->rect.left()))
                nearest = &o;
        }
        int free = 0;
        if (leftwards)
            free = l.rect.left() - (nearest ? nearest->rect.left() + nearest->rect.width() : 0);
        else
            free = (nearest ? nearest->rect.left() : printableWidth) - (l.rect.left() + l.rect.width());
        // A neighbour's text may stand at the edge of its box: the gap a text keeps inside
        // its box is kept between them too.
        if (nearest)
            free -= insideGap(nearest->font);
        // Negative where the boxes overlap: the neighbour gives that back first.
        const int take = std::min(free, extra);
        int given = 0;
        // A text gives up to half of its own box, whoever takes it (a code at its one side,
        // a number at the other), and keeps room for its widest word at the smallest size.
        if (take < extra && nearest && !nearest->whole) {
            FontSpec small = nearest->font;
            small.pointSize = smallestFittingSize(nearest->font);
            const int keeps = std::max(nearest->c->rect.width() / 2, needs(*nearest, small));
            given = std::clamp(nearest->rect.width() - keeps, 0, extra - take);
        }
        // Too narrow even so: the boxes stay as they are and the number prints as marks.
        if (take + given < extra)
            continue;
        if (given > 0) {
            if (leftwards)
                nearest->rect.setRight(nearest->rect.right() - given);
            else
                nearest->rect.setLeft(nearest->rect.left() + given);
        }
        if (leftwards)
            l.rect.setLeft(l.rect.left() - extra);
        else
            l.rect.setRight(l.rect.right() + extra);
    }
}

struct RowRef {
    const DataSource* source = nullptr;
    int row = -1;
};

// The detail rows below one group (or below the report): `level` is the first group level
// inside, and [begin, end) the rows of `source` it iterates.
struct Scope {
    int level = 0;
    const DataSource* source = nullptr;
    int begin = 0;
    int end = 0;
};

class Paginator {
public:
    Paginator(const Layout& layout, const DataSource* data) : layout_(layout), root_(data)
    {
        paper_ = layout.page.paperSize();
        roll_ = layout.page.paper == Paper::Roll;
        if (roll_)
            paper_.setHeight(INT_MAX / 4);
        for (const Group& g : layout.groups)
            if (g.chapter.isEmpty() && g.keyColumns.isEmpty())
                throw std::invalid_argument("Layout " + layout.name.toStdString() + ": group "
                                            + g.header.name.toStdString()
                                            + " has neither key columns nor a chapter");
    }

    Document run()
    {
        begin();
        while (step()) {
        }
        end();
        resolvePageCodes();
        return doc_;
    }

    // Whether a section too tall for a page, with nowhere to cut it, ran off its page.
    bool overflowed() const { return overflowed_; }

    // --- a page at a time ---

    // Up to the body: the report header and the first page header, the walk set to start.
    void begin()
    {
        doc_.title = layout_.caption;
        doc_.orientation = layout_.page.orientation;
        doc_.pageSize = paper_;
        reportScope_ = Scope{0, root_, 0, root_ ? root_->rowCount() : 0};
        if (root_ && root_->rowCount() > 0)
            context_.append(RowRef{root_, 0});

        startPage();
        place(layout_.reportHeader, reportScope_);
        placePageHeader(); // on the first page it follows the report header
        if (root_)
            enter(0, root_, 0, root_->rowCount());
    }

    // Places the next section of the body (or leaves a finished level); false once the
    // body is done. The sections come in the order of a depth-first walk of the groups.
    bool step()
    {
        if (walk_.empty())
            return false;
        Frame& f = walk_.back();
        if (f.level == layout_.groups.size()) {
            if (!within(f.source, f.row, f.end)) {
                walk_.pop_back();
                return true;
            }
            context_.append(RowRef{f.source, f.row});
            place(layout_.detail, reportScope_);
            context_.removeLast();
            ++f.row;
            return true;
        }
        const Group& g = layout_.groups[f.level];
        if (f.open) { // the rows inside are done: the group's footer
            place(g.footer, f.inner);
            context_.removeLast();
            f.open = false;
            f.child.reset();
            f.row = g.chapter.isEmpty() ? f.inner.end : f.row + 1;
            return true;
        }
        if (!within(f.source, f.row, f.end)) {
            walk_.pop_back();
            return true;
        }
        const int level = f.level;
        const int r = f.row;
        const DataSource* source = f.source;
        context_.append(RowRef{source, r});
        if (!g.chapter.isEmpty()) {
            f.child = source->chapter(r, g.chapter);
            f.inner = Scope{level + 1, f.child.get(), 0, f.child ? ToTheEnd : 0};
        } else {
            int e = r + 1;
            // Keys compare as the database compares them: text without regard to case, numbers
            // by value, text never equal to a number, nulls together.
            while (within(source, e, f.end) && std::all_of(f.keys.begin(), f.keys.end(), [&](int k) {
                       return db::value::compare(source->value(r, k), source->value(e, k)) == 0;
                   }))
                ++e;
            f.inner = Scope{level + 1, source, r, e};
        }
        f.open = true;
        const Scope inner = f.inner;
        place(g.header, inner);
        if (inner.source)
            enter(level + 1, inner.source, inner.begin, inner.end); // f is not used after this
        return true;
    }

    // After the body: the report footer and the last page's footer.
    void end()
    {
        context_.clear();
        if (root_ && root_->rowCount() > 0)
            context_.append(RowRef{root_, 0});
        place(layout_.reportFooter, reportScope_);
        finishPage();
        ended_ = true;

        doc_.pageSize = QSize(paper_.width(), roll_ ? tallest_ : paper_.height());
        doc_.undrawnCodes = *undrawn_;
    }

    bool ended() const { return ended_; }
    bool roll() const { return roll_; }
    // Pages that nothing placed later can change: all but the one being filled, or all once
    // the report has ended.
    int completePages() const { return base_ + int(doc_.pages.size()) - (ended_ ? 0 : 1); }
    // The page being filled (the last once ended), from 0.
    int currentPage() const { return base_ + int(doc_.pages.size()) - 1; }
    const Document& document() const { return doc_; }
    const QStringList& undrawn() const { return *undrawn_; }

    // A complete page as printed, its codes filled in with `count` for "%P".
    Page printedPage(int page, const QString& count) const
    {
        Page p = doc_.pages[page - base_];
        for (const auto& [at, index] : coded_)
            if (at == page - base_)
                fillPageCodes(p.texts[index], page, count);
        return p;
    }

    // Lets go of the complete pages before `page`, which the owner has taken: what stays laid
    // out is bounded however long the report. The pages held are those from droppedBefore();
    // the walk's marks on them (the headings last placed, the page codes) move with them.
    void dropBefore(int page)
    {
        const int n = std::min(page, completePages()) - base_;
        if (n <= 0)
            return;
        // The pages kept, taken out rather than the others removed: a copy where a page starts
        // (Pagination's marks) shares the walk's pages, and copies only the one it keeps.
        doc_.pages = doc_.pages.sliced(n);
        base_ += n;
        coded_.erase(std::remove_if(coded_.begin(), coded_.end(), [&](const QPair<int, int>& c) { return c.first < n; }),
                     coded_.end());
        for (auto& c : coded_)
            c.first -= n;
        if (heading_)
            heading_->page -= n;
        if (tail_ && (tail_->page -= n) < 0)
            tail_.reset();
    }
    int droppedBefore() const { return base_; }
    // Holds no more than what it keeps: a copy kept for long (where a page starts) shares no
    // buffer with the walk it was taken from, nor keeps room to grow.
    void squeeze()
    {
        doc_.pages.squeeze();
        for (Page& p : doc_.pages) {
            p.texts.squeeze();
            p.lines.squeeze();
            p.boxes.squeeze();
            p.images.squeeze();
        }
        if (heading_) {
            heading_->built.items.texts.squeeze();
            heading_->built.items.lines.squeeze();
            heading_->built.items.boxes.squeeze();
            heading_->built.items.images.squeeze();
            heading_->built.codedTexts.squeeze();
        }
        coded_.squeeze();
        context_.squeeze();
        walk_.shrink_to_fit();
    }

private:
    // --- data ---

    // Where a page's items stood before a section was placed.
    struct Mark {
        int texts = 0;
        int lines = 0;
        int boxes = 0;
        int images = 0;
        int y = 0;
    };

    // The walk's place inside one level: rows [row, end) of `source` still to come.
    struct Frame {
        int level = 0;
        const DataSource* source = nullptr;
        int row = 0;
        int end = 0;
        QVector<int> keys;                      // a key group's columns
        bool open = false;                      // the header of row `row` placed, its rows being walked
        std::shared_ptr<const DataSource> child; // the open row's chapter
        Scope inner;                             // what the open group's header and footer cover
    };

    void enter(int level, const DataSource* source, int begin, int end)
    {
        Frame f;
        f.level = level;
        f.source = source;
        f.row = begin;
        f.end = end;
        if (level < layout_.groups.size()) {
            const Group& g = layout_.groups[level];
            if (g.chapter.isEmpty())
                for (const QString& k : g.keyColumns)
                    f.keys.append(columnOf(source, k, g.header.name));
        }
        walk_.push_back(std::move(f));
    }

    static int columnOf(const DataSource* source, const QString& column, const QString& where)
    {
        const int c = source->columnIndex(column);
        if (c < 0)
            throw std::invalid_argument("Section " + where.toStdString() + ": the data has no column "
                                        + column.toStdString());
        return c;
    }

    template <typename F>
    void forEachDetailRow(const Scope& s, F&& f) const
    {
        if (!s.source)
            return;
        if (s.level == layout_.groups.size()) {
            for (int r = s.begin; within(s.source, r, s.end); ++r)
                f(s.source, r);
            return;
        }
        const Group& g = layout_.groups[s.level];
        if (g.chapter.isEmpty()) {
            forEachDetailRow(Scope{s.level + 1, s.source, s.begin, s.end}, f);
            return;
        }
        for (int r = s.begin; within(s.source, r, s.end); ++r) {
            const auto child = s.source->chapter(r, g.chapter);
            if (child)
                forEachDetailRow(Scope{s.level + 1, child.get(), 0, ToTheEnd}, f);
        }
    }

    QVariant fieldValue(const Control& c, const QString& sectionName) const
    {
        if (context_.isEmpty())
            return {};
        for (auto it = context_.rbegin(); it != context_.rend(); ++it) {
            const int col = it->source->columnIndex(c.column);
            if (col >= 0)
                return it->source->value(it->row, col);
        }
        throw std::invalid_argument("Field " + c.name.toStdString() + " in section "
                                    + sectionName.toStdString() + ": the data has no column "
                                    + c.column.toStdString());
    }

    QString functionText(const Control& c, const Scope& scope) const
    {
        if (c.aggregate == Aggregate::Count) {
            qint64 n = 0;
            forEachDetailRow(scope, [&](const DataSource* src, int r) {
                if (c.column.isEmpty()) {
                    ++n;
                    return;
                }
                const int col = src->columnIndex(c.column);
                if (col >= 0 && !src->value(r, col).isNull())
                    ++n;
            });
            return formatValue(QVariant(n), ValueKind::Auto, c.format);
        }
        Total total;
        forEachDetailRow(scope, [&](const DataSource* src, int r) {
            const int col = src->columnIndex(c.column);
            if (col >= 0)
                total.add(src->value(r, col), c.valueKind);
        });
        return total.text(c);
    }

    // --- sections ---

    // "Section/Control", made once for each control: every text run it prints shares it.
    const QString& printedBy(const Section& s, const Control& c) const
    {
        auto it = printedBy_.constFind(&c);
        if (it == printedBy_.constEnd())
            it = printedBy_.insert(&c, s.name + QLatin1Char('/') + c.name);
        return *it;
    }

    Built build(const Section& s, const Scope& scope) const
    {
        Built b;
        b.height = s.height;
        if (!s.visible)
            return b;
        const int band = ++bands_;

        QVector<Laid> laid;
        for (const Control& c : s.controls) {
            if (!c.visible)
                continue;
            Laid l{&c, {}, c.rect, {}, c.fontSet ? c.font : layout_.font};
            l.textual = c.kind == ControlKind::Label || c.kind == ControlKind::Field
                        || c.kind == ControlKind::Function;
            if (l.textual) {
                bool number = false;
                if (c.kind == ControlKind::Label) {
                    l.text = c.caption;
                    l.coded = l.text.contains(QLatin1String("%p")) || l.text.contains(QLatin1String("%P"))
                              || l.text.contains(QLatin1String("%d"));
                    number = looksLikeNumber(l.text);
                } else if (c.kind == ControlKind::Field) {
                    const Printed printed = printValue(fieldValue(c, s.name), c.valueKind, c.format);
                    l.text = printed.text;
                    number = printed.number;
                } else {
                    l.text = functionText(c, scope);
                    number = true;
                }
                if (number) // "#,##0.00; (#,##0.00)" leaves a blank before a negative
                    l.text = l.text.trimmed();
                l.collapsed = c.collapseWhenEmpty && printsNoValue(l.text);
                // Numbers and page codes keep their lines whole: the codes are wrapped
                // neither before they are filled in nor after.
                l.whole = (number || l.coded) && !isBarcodeFace(l.font.family);
            }
            laid.append(l);
        }

        // A band of fixed height keeps every text to its box: a label's neighbour is another label.
        if (!s.fixedHeight)
            makeRoomForNumbers(laid, layout_.page.printableWidth());

        // A text of a band of fixed height too long for its box: smaller, or cut to what its box holds.
        const auto fitIntoBox = [&](Laid& l, int room) {
            if (!shrinkIntoBox(l.lines, l.font, l.lineHeight, l.drop, l.text, l.rect))
                clipIntoBox(l.lines, l.font, l.lineHeight, l.drop, l.text, l.c->fontSet ? l.c->font : layout_.font,
                            l.rect, room);
        };
        for (Laid& l : laid) {
            if (!l.textual || l.collapsed)
                continue;
            const Control& c = *l.c;
            l.lineHeight = lineHeight(l.font);
            if (isBarcodeFace(l.font.family)) {
                l.lines = QStringList{l.text};
                continue;
            }
            if (l.whole) {
                l.lines = l.text.split(QLatin1Char('\n'));
                continue;
            }
            // A text keeps a gap inside its box as a number does, at both sides when it is
            // centred.
            int room = l.rect.width() - insideGaps(l.font, c.align);
            // One that may print under its row (Control::ownLine) and does not fit its box on
            // one line takes lines of its own there: the rest of its row keeps the first line,
            // so that the row's date and figures stand on its top line, and a row whose text
            // fits stays one line.
            l.ownLine = c.ownLine.width() > 0 && c.canGrow && !s.fixedHeight
                        && (l.text.contains(QLatin1Char('\n')) || !fitsWithin(l.text, l.font, room));
            if (l.ownLine) {
                l.rect.setLeft(c.ownLine.left());
                l.rect.setWidth(c.ownLine.width());
                room = l.rect.width() - insideGaps(l.font, c.align);
            }
            // A code too wide for the line is made smaller rather than broken in the middle; a
            // label's code, rather than broken at all where that keeps it whole.
            if (c.kind != ControlKind::Label || !shrinkCodeToOneLine(l.font, l.lineHeight, l.drop, l.text, room))
                shrinkToUnbrokenPieces(l.font, l.lineHeight, l.drop, l.text, room);
            l.lines = wrapText(l.text, l.font, room);
            if (l.ownLine)
                continue; // placed under the rest of its row below
            const int needed = int(l.lines.size()) * l.lineHeight;
            if (s.fixedHeight) {
                // A growing text takes the lines it needs where the band has room under it
                // (settled below); anything else is fitted into its box.
                if (c.canGrow && needed > c.rect.height() && l.lines.size() > 1)
                    l.growth = needed - c.rect.height();
                else if (needed > c.rect.height())
                    fitIntoBox(l, room);
                continue;
            }
            if (!c.canGrow && needed > c.rect.height()
                && shrinkIntoBox(l.lines, l.font, l.lineHeight, l.drop, l.text, l.rect))
                continue;
            // What does not fit its box at the smallest readable size wraps and grows its
            // band, as a growing control does: a text is never cut.
            // A growing box holds one line as it stands, even one a little taller than the
            // box: it grows only when a long text wraps onto more lines.
            const int roomLines = c.canGrow ? 1 : std::max(1, c.rect.height() / std::max(1, l.lineHeight));
            if (needed > c.rect.height() && int(l.lines.size()) > roomLines) {
                l.drop = 0; // lines under one another start at the box's top
                l.growth = needed - heldBy(s, c.rect, l.lineHeight);
            }
        }

        // A text on lines of its own starts under all that its row prints across its span (a
        // reference broken onto a second line, a name beside it grown), so that it covers none.
        for (Laid& l : laid) {
            if (!l.ownLine)
                continue;
            const QRect& box = l.c->rect;
            int below = box.top();
            for (const Laid& o : laid) {
                const QRect& r = o.c->rect;
                const bool sameRow = r.top() < box.top() + box.height() && box.top() < r.top() + std::max(1, r.height());
                const bool across = o.rect.left() < l.rect.left() + l.rect.width() && l.rect.left() < o.rect.left() + o.rect.width();
                if (&o != &l && o.textual && !o.collapsed && sameRow && across)
                    below = std::max(below, r.top() + o.drop + int(o.lines.size()) * o.lineHeight);
            }
            l.drop = below - box.top();
            l.growth = std::max(0, l.drop + int(l.lines.size()) * l.lineHeight - heldBy(s, box, l.lineHeight));
        }

        // In a band of fixed height the growing texts take their room from the bottom up, so
        // that the free space each finds under it is net of what those under it took.
        if (s.fixedHeight) {
            QVector<Laid*> growing;
            for (Laid& l : laid)
                if (l.growth > 0)
                    growing.append(&l);
            std::sort(growing.begin(), growing.end(),
                      [](const Laid* a, const Laid* b) { return a->c->rect.top() > b->c->rect.top(); });
            // The copies of one value (the labels of one item) print alike: where one has no
            // room to grow, none grows.
            QSet<QPair<QString, QString>> cramped;
            for (Laid* l : growing) {
                const int wants = std::exchange(l->growth, 0);
                l->reach = roomUnder(laid, *l, wants, s.height);
                if (l->reach >= 0)
                    l->growth = wants;
                else
                    cramped.insert({l->c->column, l->text});
            }
            // One that cannot stand whole keeps, at its size, the lines the room under it
            // holds (as many as its most cramped copy has), the last ending in "…"; where that
            // is one line only, it is fitted into its box.
            QHash<QPair<QString, QString>, int> keeps;
            const auto grownBy = [](const Laid* l, int lines) { return lines * l->lineHeight - l->c->rect.height(); };
            for (Laid* l : growing) {
                const QPair<QString, QString> value{l->c->column, l->text};
                if (!cramped.contains(value))
                    continue;
                int lines = int(l->lines.size()) - 1;
                while (lines > 1 && roomUnder(laid, *l, grownBy(l, lines), s.height) < 0)
                    --lines;
                keeps[value] = std::min(keeps.value(value, lines), lines);
            }
            for (Laid* l : growing) {
                const QPair<QString, QString> value{l->c->column, l->text};
                if (!cramped.contains(value)) {
                    l->drop = 0;
                    continue;
                }
                const int room = l->rect.width() - insideGaps(l->font, l->c->align);
                if (const int lines = keeps.value(value); lines > 1 && grownBy(l, lines) > 0) {
                    keepLines(l->lines, lines, l->font, room);
                    l->growth = grownBy(l, lines);
                    l->reach = roomUnder(laid, *l, l->growth, s.height);
                    l->drop = 0;
                    continue;
                }
                l->growth = 0;
                l->reach = 0;
                const FontSpec& own = l->c->fontSet ? l->c->font : layout_.font;
                fitIntoBox(*l, l->rect.width() - insideGaps(own, l->c->align));
            }
        }

        // A control moves down by the growth of every growing control that ends above it,
        // each of those having moved down by the growth of those above it in turn, and up
        // into the place of an empty collapsing control above it within its width.
        QHash<const Laid*, int> pushed; // the growth above a growing control
        const std::function<int(const QRect&)> growthAbove = [&](const QRect& r) {
            int shift = 0;
            for (const Laid& g : laid) {
                // Under a growing control: below its box, or below its top within its width
                // (a letterhead line drawn a little into the one above it).
                const QRect& gr = g.c->rect;
                const bool across = gr.left() < r.left() + std::max(1, r.width()) && r.left() < gr.left() + gr.width();
                // In a band of fixed height only what stands over the free space it grows into.
                const bool under = s.fixedHeight ? across && gr.top() < r.top() && r.top() < g.reach
                                                 : gr.bottom() + 1 <= r.top() || (gr.top() < r.top() && across);
                if (g.growth <= 0 || !under)
                    continue;
                auto it = pushed.find(&g);
                if (it == pushed.end())
                    it = pushed.insert(&g, growthAbove(g.c->rect));
                // A control drawn a little into the growing one's box moves clear of its
                // last line, not only by its growth.
                shift = std::max(shift, *it + std::max(g.growth, gr.top() + gr.height() + g.growth - r.top()));
            }
            return shift;
        };
        const auto within = [](const QRect& inner, const QRect& outer) {
            return outer.left() <= inner.left() && inner.left() + inner.width() <= outer.left() + outer.width();
        };
        // What lies under an empty collapsing control moves up into its place only while every
        // row between them lies within its width: a row reaching wider (the rule under a
        // letterhead, a row of boxes) keeps its place and all under it.
        const auto followsUp = [&](const Laid& e, const QRect& r) {
            for (const Laid& b : laid)
                if (!b.collapsed && b.c->visible && b.c->rect.top() > e.c->rect.top() && b.c->rect.top() <= r.top()
                    && !within(b.c->rect, e.c->rect))
                    return false;
            return true;
        };
        const auto shiftAt = [&](const QRect& r, const Control* self) {
            int shift = growthAbove(r);
            for (const Laid& e : laid)
                if (e.collapsed && e.c != self && e.c->rect.top() < r.top() && within(r, e.c->rect)
                    && followsUp(e, r))
                    shift -= slotOf(*e.c, s);
            return shift;
        };
        const auto shiftOf = [&](const Control& c) { return shiftAt(c.rect, &c); };
        // The section's bottom moves as a control across all it shows would: down with the
        // growth, up with an empty collapsing control that everything under it follows.
        int left = INT_MAX;
        int right = INT_MIN;
        for (const Laid& l : laid)
            if (!l.collapsed) {
                left = std::min(left, l.c->rect.left());
                right = std::max(right, l.c->rect.left() + l.c->rect.width());
            }
        if (left < right && !s.fixedHeight)
            b.height = std::max(0, s.height + shiftAt(QRect(left, s.height, right - left, 0), nullptr));

        for (const Laid& l : laid) {
            if (l.collapsed)
                continue;
            const Control& c = *l.c;
            const int dy = shiftOf(c);
            QRect r = c.rect.translated(0, dy);
            // Boxes and lines stretch with what grows inside them: their bottom moves as a
            // control standing on it would.
            const QRect bottomEdge(c.rect.left(), c.rect.top() + c.rect.height(), std::max(1, c.rect.width()), 0);
            const int bottomShift = c.rect.height() > 0 ? shiftAt(bottomEdge, &c) : dy;
            switch (c.kind) {
            case ControlKind::Line:
                b.items.lines.append(LineItem{r.topLeft(), QPoint(c.rect.left() + c.rect.width(),
                                                                   c.rect.top() + bottomShift + c.rect.height()),
                                              c.foreColour, c.lineWidth});
                break;
            case ControlKind::Box:
                r.setHeight(std::max(0, c.rect.height() + bottomShift - dy));
                b.items.boxes.append(BoxItem{r, c.backColour, c.borderColour});
                break;
            case ControlKind::Image:
                if (!c.image.isNull())
                    b.items.images.append(ImageItem{r, c.image});
                break;
            case ControlKind::Label:
            case ControlKind::Field:
            case ControlKind::Function: {
                r.setHeight(r.height() + l.growth);
                if (c.backColour.isValid() || c.borderColour.isValid())
                    b.items.boxes.append(BoxItem{r, c.backColour, c.borderColour});
                r.setLeft(l.rect.left());
                r.setRight(l.rect.right());
                if (l.coded && c.align == Align::Center && c.caption.contains(QLatin1String("%p"))) {
                    // The page number stands in the middle of the sheet's printed width,
                    // whatever the control's own width and the page's orientation.
                    r.setLeft(0);
                    r.setWidth(layout_.page.printableWidth());
                }
                const FontSpec& font = l.font;
                if (isBarcodeFace(font.family)) {
                    const QVector<QRect> bars = code39Bars(l.lines.value(0), r);
                    for (const QRect& bar : bars)
                        b.items.boxes.append(BoxItem{bar, c.foreColour, QColor()});
                    const QString code = code39Code(l.lines.value(0));
                    if (bars.isEmpty() && !code.isEmpty() && !undrawn_->contains(code))
                        undrawn_->append(code);
                    break;
                }
                for (int i = 0; i < l.lines.size(); ++i) {
                    if (l.lines[i].isEmpty())
                        continue;
                    if (l.coded)
                        b.codedTexts.append(int(b.items.texts.size()));
                    TextRun run{QRect(r.left(), r.top() + l.drop + i * l.lineHeight, r.width(), l.lineHeight), l.lines[i],
                                font, c.align, c.foreColour, printedBy(s, c), band};
                    // Page codes are fitted once filled in. A number keeps a gap of a quarter
                    // of its letters' height inside its box, so that numbers in boxes side by
                    // side never run together.
                    if (l.whole && !l.coded)
                        fitWhole(run, insideGap(font));
                    b.items.texts.append(run);
                }
                break;
            }
            }
        }
        return b;
    }

    // How far the controls under an empty collapsing control move up: from its top to the
    // top of the next control under it within its width (its own height when there is none).
    static int slotOf(const Control& e, const Section& s)
    {
        int next = INT_MAX;
        for (const Control& c : s.controls)
            if (c.visible && &c != &e && c.rect.top() > e.rect.top() && c.rect.left() >= e.rect.left()
                && c.rect.left() + c.rect.width() <= e.rect.left() + e.rect.width())
                next = std::min(next, c.rect.top());
        return next == INT_MAX ? e.rect.height() : next - e.rect.top();
    }

    static bool isEmpty(const Built& b)
    {
        return b.height <= 0 && b.items.texts.isEmpty() && b.items.lines.isEmpty()
               && b.items.boxes.isEmpty() && b.items.images.isEmpty();
    }

    // The deepest y (0 < y <= limit) at which the section can be cut without cutting through
    // a line of text, a box or a picture, with something left below; 0 when there is none.
    static int splitPoint(const Built& b, int limit)
    {
        QVector<QPair<int, int>> spans;
        for (const TextRun& t : b.items.texts)
            spans.append({t.rect.top(), t.rect.top() + t.rect.height()});
        for (const BoxItem& x : b.items.boxes)
            spans.append({x.rect.top(), x.rect.top() + x.rect.height()});
        for (const ImageItem& x : b.items.images)
            spans.append({x.rect.top(), x.rect.top() + x.rect.height()});
        QVector<int> candidates;
        for (const auto& [top, bottom] : spans) {
            candidates.append(top);
            candidates.append(bottom);
        }
        std::sort(candidates.begin(), candidates.end(), std::greater<int>());
        for (int y : candidates) {
            // A cut below everything would only carry blank space over to the next page.
            if (y <= 0 || y > limit
                || std::none_of(spans.begin(), spans.end(), [y](const auto& s) { return s.first >= y; }))
                continue;
            if (std::none_of(spans.begin(), spans.end(), [y](const auto& s) { return s.first < y && y < s.second; }))
                return y;
        }
        return 0;
    }

    // Splits `b` at y: returns the part above, leaves the rest (moved up) in `b`.
    static Built cut(Built& b, int y)
    {
        Built top;
        top.height = y;
        Built rest;
        rest.height = b.height - y;
        const auto take = [&](auto& from, auto& upper, auto& lower, auto topOf, auto move) {
            for (auto& item : from) {
                if (topOf(item) < y)
                    upper.append(item);
                else {
                    auto moved = item;
                    move(moved);
                    lower.append(moved);
                }
            }
        };
        for (int i = 0; i < b.items.texts.size(); ++i) {
            TextRun t = b.items.texts[i];
            const bool coded = b.codedTexts.contains(i);
            if (t.rect.top() < y) {
                if (coded)
                    top.codedTexts.append(int(top.items.texts.size()));
                top.items.texts.append(t);
            } else {
                t.rect.translate(0, -y);
                if (coded)
                    rest.codedTexts.append(int(rest.items.texts.size()));
                rest.items.texts.append(t);
            }
        }
        take(b.items.boxes, top.items.boxes, rest.items.boxes,
             [](const BoxItem& x) { return x.rect.top(); }, [y](BoxItem& x) { x.rect.translate(0, -y); });
        take(b.items.images, top.items.images, rest.items.images,
             [](const ImageItem& x) { return x.rect.top(); }, [y](ImageItem& x) { x.rect.translate(0, -y); });
        take(b.items.lines, top.items.lines, rest.items.lines,
             [](const LineItem& x) { return std::min(x.from.y(), x.to.y()); },
             [y](LineItem& x) { x.from.ry() -= y; x.to.ry() -= y; });
        b = rest;
        return top;
    }

    void put(const Built& b, int y)
    {
        Page& page = doc_.pages.last();
        const int x = layout_.page.leftMargin;
        const int base = int(page.texts.size());
        for (TextRun t : b.items.texts) {
            t.rect.translate(x, y);
            page.texts.append(t);
        }
        for (int i : b.codedTexts)
            coded_.append({int(doc_.pages.size()) - 1, base + i});
        for (LineItem l : b.items.lines) {
            l.from += QPoint(x, y);
            l.to += QPoint(x, y);
            page.lines.append(l);
        }
        for (BoxItem bx : b.items.boxes) {
            bx.rect.translate(x, y);
            page.boxes.append(bx);
        }
        for (ImageItem im : b.items.images) {
            im.rect.translate(x, y);
            page.images.append(im);
        }
    }

    void place(const Section& s, const Scope& scope)
    {
        if (!s.visible)
            return;
        Built b = build(s, scope);
        if (pendingBreak_ && !isEmpty(b)) {
            pendingBreak_ = false;
            if (pageHasBody_)
                newPage();
        }
        // Only the report's headers above: the section already starts the report's body.
        if ((s.forcePageBreak & BreakBefore) && pageHasRows_)
            newPage();
        const Built built = b;
        const bool heading = s.kind == SectionKind::GroupHeader;
        // A total: a group's footer, or the report's.
        const bool total = s.kind == SectionKind::GroupFooter || s.kind == SectionKind::ReportFooter;
        bool cutOver = false;
        const bool onlyHeadingAbove = heading_.has_value() && heading_->page == doc_.pages.size() - 1;
        bool placedWhole = false;
        // Where it starts as placed whole: on the page it moved to, if it moved.
        Mark mark{};
        bool hadBody = pageHasBody_;
        // What a page holds of the section: its body under the page header, less the group
        // headings standing over the section, which go where it goes.
        const bool underHeadings = !heading && heading_ && heading_->page == doc_.pages.size() - 1;
        const int pageRoom = bodyBottom() - layout_.page.topMargin - pageHeaderHeight_
                             - (underHeadings ? heading_->built.height : 0);
        while (!isEmpty(b)) {
            const int room = bodyBottom() - y_;
            if (b.height <= room) {
                if (!cutOver)
                    noteTail(s, b);
                mark = here();
                hadBody = pageHasBody_;
                put(b, y_);
                y_ += b.height;
                placedWhole = true;
                break;
            }
            // A section a page holds is never cut (a line's name from its figures, a total
            // from its caption): it moves whole to the next page.
            const bool movesWhole = pageHasBody_ && b.height <= pageRoom;
            const int at = movesWhole ? 0 : splitPoint(b, room);
            // A column heading never ends a page: when nothing of what follows it stays under
            // it (a row, or the heading of a group inside it), it moves to the next page with
            // what follows.
            if (heading_ && heading_->page == doc_.pages.size() - 1 && heading_->hadBody && at == 0) {
                takeBackHeading();
                newPage();
                heading_->page = int(doc_.pages.size()) - 1;
                heading_->hadBody = false;
                const Page& fresh = doc_.pages.last();
                heading_->mark = Mark{int(fresh.texts.size()), int(fresh.lines.size()), int(fresh.boxes.size()),
                                      int(fresh.images.size()), y_};
                put(heading_->built, y_);
                y_ += heading_->built.height;
                pageHasBody_ = pageHasRows_ = true;
                // A heading inside stacks under the moved ones; anything else ends them once
                // placed (a line under them takes them along with it, see noteTail).
                continue;
            }
            // A total never stands alone at a page's head: the lines it ends (the group's last
            // line, with any headings right over it, and the totals placed under it) go with it.
            if (movesWhole && total && tailMoves(b.height, pageRoom)) {
                takeBack(tail_->page, tail_->mark);
                newPage();
                const Page& fresh = doc_.pages.last();
                tail_->page = int(doc_.pages.size()) - 1;
                tail_->mark = Mark{int(fresh.texts.size()), int(fresh.lines.size()), int(fresh.boxes.size()),
                                   int(fresh.images.size()), y_};
                tail_->hadBody = false;
                put(tail_->built, y_);
                y_ += tail_->built.height;
                pageHasBody_ = pageHasRows_ = true;
                continue;
            }
            if (movesWhole) {
                newPage();
                continue;
            }
            if (!s.keepTogether || !pageHasBody_) {
                if (at > 0) {
                    cutOver = true;
                    tail_.reset();
                    put(cut(b, at), y_);
                    doc_.pages.last().cutAtFoot = CutSection{s.name, built.height, pageRoom};
                    y_ += at;
                    pageHasBody_ = true;
                    pageHasRows_ = s.kind != SectionKind::ReportHeader;
                    newPage();
                    continue;
                }
                if (!pageHasBody_) { // taller than a page and nowhere to cut: it overflows
                    overflowed_ = true;
                    tail_.reset();
                    put(b, y_);
                    y_ += b.height;
                    break;
                }
            }
            newPage();
        }
        if (!isEmpty(b)) {
            pageHasBody_ = true;
            if (s.kind != SectionKind::ReportHeader)
                pageHasRows_ = true;
        }
        if (heading && placedWhole && !(s.forcePageBreak & BreakAfter)) {
            if (!onlyHeadingAbove || !heading_)
                heading_ = Heading{int(doc_.pages.size()) - 1, hadBody, built, mark};
            else
                heading_->built = stack(heading_->built, built);
        } else if (!isEmpty(built)) {
            heading_.reset();
        }
        if (s.forcePageBreak & BreakAfter)
            pendingBreak_ = true;
    }

    // Nested headings stacked into one block, the inner under the outer.
    static Built stack(const Built& upper, const Built& lower)
    {
        Built both = upper;
        Built moved = lower;
        const int base = int(both.items.texts.size());
        for (TextRun& t : moved.items.texts)
            t.rect.translate(0, upper.height);
        for (LineItem& l : moved.items.lines) {
            l.from.ry() += upper.height;
            l.to.ry() += upper.height;
        }
        for (BoxItem& x : moved.items.boxes)
            x.rect.translate(0, upper.height);
        for (ImageItem& x : moved.items.images)
            x.rect.translate(0, upper.height);
        both.items.texts += moved.items.texts;
        both.items.lines += moved.items.lines;
        both.items.boxes += moved.items.boxes;
        both.items.images += moved.items.images;
        for (int i : moved.codedTexts)
            both.codedTexts.append(base + i);
        both.height = upper.height + lower.height;
        return both;
    }

    // Takes the last headings off their page, back to where they began.
    void takeBackHeading() { takeBack(heading_->page, heading_->mark); }

    // Takes what was placed on page `at` since `m` off it, back to where it began.
    void takeBack(int at, const Mark& m)
    {
        Page& page = doc_.pages[at];
        page.texts.resize(m.texts);
        page.lines.resize(m.lines);
        page.boxes.resize(m.boxes);
        page.images.resize(m.images);
        coded_.erase(std::remove_if(coded_.begin(), coded_.end(),
                                    [&](const QPair<int, int>& c) { return c.first == at && c.second >= m.texts; }),
                     coded_.end());
        y_ = m.y;
    }

    // Where the page being filled stands now.
    Mark here() const
    {
        const Page& p = doc_.pages.last();
        return Mark{int(p.texts.size()), int(p.lines.size()), int(p.boxes.size()), int(p.images.size()), y_};
    }

    // Notes `b` of `s`, about to be placed whole at y_, in the run a total takes along when it
    // moves to the next page: a detail line starts the run (with the headings standing right
    // over it), a total placed under the run joins it, anything else ends it.
    void noteTail(const Section& s, const Built& b)
    {
        if (isEmpty(b))
            return;
        const int page = int(doc_.pages.size()) - 1;
        if (s.kind == SectionKind::Detail) {
            if (heading_ && heading_->page == page && heading_->mark.y + heading_->built.height == y_)
                tail_ = Tail{page, heading_->mark, stack(heading_->built, b), heading_->hadBody};
            else
                tail_ = Tail{page, here(), b, pageHasBody_};
        } else if ((s.kind == SectionKind::GroupFooter || s.kind == SectionKind::ReportFooter) && tail_
                   && tail_->page == page && tail_->mark.y + tail_->built.height == y_) {
            tail_->built = stack(tail_->built, b);
        } else {
            tail_.reset();
        }
    }

    // Whether the run before a total `height` high that does not fit its page moves with it:
    // the run ends right where the total would stand, something stands over it on its page,
    // and a page's body (`pageRoom`) holds both.
    bool tailMoves(int height, int pageRoom) const
    {
        return tail_ && tail_->page == int(doc_.pages.size()) - 1 && tail_->hadBody && tail_->mark.y + tail_->built.height == y_
               && tail_->built.height + height <= pageRoom;
    }

    // --- pages ---

    int pageFooterHeight() const
    {
        if (layout_.pageFooter.visible && !footerHeight_)
            footerHeight_ = std::max(layout_.pageFooter.height, build(layout_.pageFooter, reportScope_).height);
        return layout_.pageFooter.visible ? *footerHeight_ : 0;
    }

    int bodyBottom() const
    {
        return paper_.height() - layout_.page.bottomMargin - pageFooterHeight();
    }

    void startPage()
    {
        doc_.pages.append(Page{});
        y_ = layout_.page.topMargin;
        pageHasBody_ = false;
        pageHasRows_ = false;
    }

    void placePageHeader()
    {
        if (!layout_.pageHeader.visible)
            return;
        const Built b = build(layout_.pageHeader, reportScope_);
        put(b, y_);
        y_ += b.height;
        pageHeaderHeight_ = b.height;
    }

    void finishPage()
    {
        int footerTop = bodyBottom();
        if (roll_)
            footerTop = y_;
        if (layout_.pageFooter.visible) {
            const Built b = build(layout_.pageFooter, reportScope_);
            put(b, footerTop);
            footerTop += b.height;
        }
        tallest_ = std::max(tallest_, footerTop + layout_.page.bottomMargin);
    }

    void newPage()
    {
        finishPage();
        startPage();
        placePageHeader();
    }

    // The codes are filled in once the page count is known; the filled text is fitted to
    // its run then, since "Page 1042 of 1042" is wider than the caption that was laid out.
    void resolvePageCodes()
    {
        const QString count = QString::number(base_ + doc_.pages.size());
        for (const auto& [page, index] : coded_)
            fillPageCodes(doc_.pages[page].texts[index], base_ + page, count);
    }

    static void fillPageCodes(TextRun& run, int page, const QString& count)
    {
        run.text.replace(QLatin1String("%P"), count);
        run.text.replace(QLatin1String("%p"), QString::number(page + 1));
        run.text.replace(QLatin1String("%d"), printDate(text::Clock::today()));
        fitWhole(run);
    }

    // The run a total takes along to the next page: the last detail line, with the headings
    // right over it and the totals under it, from where it starts on its page (one of the
    // pages held).
    struct Tail {
        int page = 0;
        Mark mark;
        Built built;
        bool hadBody = false; // something above it on its page
    };
    // The group headings placed last, with nothing under them yet.
    struct Heading {
        int page = 0;
        bool hadBody = false; // something above them on their page
        Built built;
        Mark mark;
    };

    const Layout& layout_;
    const DataSource* root_;
    std::optional<Heading> heading_;
    std::optional<Tail> tail_;
    QSize paper_;
    bool roll_ = false;
    Document doc_; // the pages held: those from base_ on
    int base_ = 0;
    bool overflowed_ = false; // a section taller than a page with nowhere to cut it ran off
    int tallest_ = 0; // the tallest page as printed, for a roll
    QVector<QPair<int, int>> coded_;
    QVector<RowRef> context_;
    // Noted as sections are built; shared with the copies that lay pages out again, which
    // meet no code this one has not.
    std::shared_ptr<QStringList> undrawn_ = std::make_shared<QStringList>();
    Scope reportScope_;
    std::vector<Frame> walk_;
    bool ended_ = false;
    int y_ = 0;
    // The page footer as it prints: taller than drawn where a text in it wraps.
    mutable std::optional<int> footerHeight_;
    // The last page header as it printed, as the next page's will.
    int pageHeaderHeight_ = 0;
    bool pageHasBody_ = false; // anything placed below the page header
    bool pageHasRows_ = false; // the same, not counting the report header
    bool pendingBreak_ = false;
    // The layout's controls outlive the walk (layout_), and its copies.
    mutable QHash<const Control*, QString> printedBy_;
    // The sections built so far: each printing's texts are numbered by it (TextRun::band).
    mutable int bands_ = 0;
};

// Whether `sized` (`layout` sized to `data`) turned the sheet over rows read whole: its pages are
// then laid out on the turned sheet before any is shown, as a turned sheet is shorter and a
// section that cannot be cut (a document's totals with their frame) may no longer fit its page
// there. A source read a step at a time is not laid out whole before its first page: a long
// report has no section that a turned page could not cut.
bool turnedOverWholeRows(const Layout& layout, const Layout& sized, const DataSource* data)
{
    return data && sized.page.orientation != layout.page.orientation && !data->readsInOrder();
}

// `layout` sized to `data` on the sheet as drawn: what prints where a section runs off the
// turned sheet's page.
Layout sizedAsDrawn(Layout layout, const DataSource* data)
{
    layout.page.landscapeWhenCramped = false;
    return sizedToData(std::move(layout), data);
}

} // namespace

Document render(const Layout& layout, const DataSource* data)
{
    const Layout drawn = totalsUnderColumns(layout);
    Layout sized = sizedToData(drawn, data);
    if (turnedOverWholeRows(drawn, sized, data)) {
        Paginator turned(sized, data);
        Document pages = turned.run();
        if (!turned.overflowed())
            return pages;
        sized = sizedAsDrawn(drawn, data);
    }
    return Paginator(sized, data).run();
}

struct Pagination::Impl {
    Impl(Layout l, const DataSource* d, int most) : data(d), mostStarts(std::max(2, most))
    {
        const Layout drawn = totalsUnderColumns(std::move(l));
        layout = sizedToData(drawn, d);
        live.emplace(layout, d);
        if (!turnedOverWholeRows(drawn, layout, d))
            return;
        // The turned sheet's pages are laid out before the first is shown, by the walk that
        // shows them, so that none is laid out twice; only where a section runs off its page
        // does the walk start again on the sheet as drawn.
        begin();
        while (!live->ended())
            step(*live);
        if (!live->overflowed())
            return;
        layout = sizedAsDrawn(drawn, d);
        live.emplace(layout, d);
        begun = false;
        marks.clear();
        every = 1;
        starts = 0;
    }

    // Begins the walk, marking where the first page starts.
    void begin()
    {
        if (begun)
            return;
        begun = true;
        live->begin();
        mark();
    }
    // One section more on `p` (or its end); the pages it completed are counted, and where the
    // live walk started a page, where that page starts is kept.
    void step(Paginator& p)
    {
        const int complete = p.completePages();
        const int current = p.currentPage();
        if (!p.step())
            p.end();
        made += p.completePages() - complete;
        if (&p == &*live && !p.ended() && p.currentPage() != current)
            mark();
    }
    // The walk as it stands between two sections, the page being filled its only page: from
    // here the pages from currentPage() on are laid out again exactly as the first time.
    // Kept for every `every`th page start: past mostStarts kept, every other one is let go and
    // `every` doubles, so that what is kept stays bounded whatever the report's length.
    void mark()
    {
        if (starts++ % every != 0)
            return;
        auto kept = std::make_unique<Paginator>(*live);
        kept->dropBefore(kept->currentPage());
        kept->squeeze();
        marks.push_back(std::move(kept));
        if (int(marks.size()) > mostStarts) {
            std::vector<std::unique_ptr<Paginator>> thinned;
            for (std::size_t i = 0; i < marks.size(); i += 2)
                thinned.push_back(std::move(marks[i]));
            marks = std::move(thinned);
            every *= 2;
        }
    }
    // Page `page`, let go by the live walk, laid out again: from the walk laying pages out
    // again where it is at or before the page and no further back than the page's own mark,
    // else from that mark.
    Page again(int page)
    {
        const auto after = std::upper_bound(marks.begin(), marks.end(), page,
                                            [](int p, const std::unique_ptr<Paginator>& m) { return p < m->currentPage(); });
        if (after == marks.begin()) { // within the report's header, before the first mark
            if (!replay || replay->droppedBefore() > page) {
                replay = std::make_unique<Paginator>(layout, data);
                replay->begin();
            }
        } else if (const Paginator& from = **std::prev(after);
                   !replay || replay->droppedBefore() > page || replay->currentPage() < from.currentPage()) {
            replay = std::make_unique<Paginator>(from);
        }
        while (!replay->ended() && replay->completePages() <= page)
            step(*replay);
        if (page >= replay->completePages())
            return {};
        // The pages before it are not asked for again soon: a step back starts from a mark.
        replay->dropBefore(page);
        return replay->printedPage(page, countText());
    }
    QString countText() const { return live->ended() ? QString::number(live->completePages()) : QStringLiteral("..."); }

    Layout layout;
    const DataSource* data;
    std::optional<Paginator> live; // made once the layout is sized
    bool begun = false;
    // Where pages start, in page order: the walk as it stood before the first section placed
    // on a page (several pages made by one section share the first one's), for every
    // `every`th page started.
    std::vector<std::unique_ptr<Paginator>> marks;
    int mostStarts;
    int every = 1;
    int starts = 0; // pages started so far by the live walk
    std::unique_ptr<Paginator> replay; // laying out again pages the live walk let go
    int made = 0;
};

Pagination::Pagination(Layout layout, const DataSource* data, int mostStarts)
    : impl_(std::make_unique<Impl>(std::move(layout), data, mostStarts))
{
}

Pagination::~Pagination() = default;

bool Pagination::layOutTo(int page)
{
    impl_->begin();
    Paginator& p = *impl_->live;
    while (!p.ended() && p.completePages() <= page)
        impl_->step(p);
    return page < p.completePages();
}

bool Pagination::layOutFor(int sections)
{
    impl_->begin();
    Paginator& p = *impl_->live;
    for (int i = 0; i < sections && !p.ended(); ++i)
        impl_->step(p);
    return p.ended();
}

bool Pagination::finished() const
{
    return impl_->live->ended();
}

int Pagination::pagesLaidOut() const
{
    return impl_->begun ? impl_->live->completePages() : 0;
}

std::optional<int> Pagination::pageCount() const
{
    if (!finished())
        return std::nullopt;
    return pagesLaidOut();
}

Page Pagination::page(int page)
{
    if (page < 0)
        return {};
    if (page >= pagesLaidOut() && !layOutTo(page))
        return {};
    const Paginator& p = *impl_->live;
    if (page >= p.droppedBefore())
        return p.printedPage(page, impl_->countText());
    return impl_->again(page);
}

void Pagination::dropBefore(int page)
{
    impl_->live->dropBefore(page);
}

int Pagination::droppedBefore() const
{
    return impl_->live->droppedBefore();
}

int Pagination::pagesMade() const
{
    return impl_->made;
}

int Pagination::startsKept() const
{
    return int(impl_->marks.size());
}

Document Pagination::frame() const
{
    const Document& laid = impl_->live->document();
    Document d;
    d.title = laid.title;
    d.pageSize = laid.pageSize;
    d.orientation = laid.orientation;
    d.undrawnCodes = impl_->live->undrawn();
    return d;
}

bool Pagination::rollPaper() const
{
    return impl_->live->roll();
}

} // namespace report

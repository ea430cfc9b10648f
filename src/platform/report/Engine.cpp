#include "platform/report/Engine.h"

#include "platform/db/Value.h"
#include "platform/report/Barcode.h"
#include "platform/report/Fonts.h"
#include "platform/report/Formatting.h"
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


// What a text keeps clear inside its box: a quarter of its letters' height, so that texts in
// boxes side by side never run together.
int insideGap(const FontSpec& font)
{
    return int(std::lround(font.pointSize * TwipsPerPoint / 4));
}

// What a text aligned `align` keeps clear inside its box: the gap on its side, on both when
// centred.
int insideGaps(const FontSpec& font, Align align)
{
    return insideGap(font) * (align == Align::Center ? 2 : 1);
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
};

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
    for (Laid& l : laid) {
        if (!l.textual || l.coded || l.collapsed || isBarcodeFace(l.font.family))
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
// inside, and [begin, end) the rows of `source` it iterates; an end of ToTheEnd is the
// source's last row, found as the rows are read (a chapter's rows are not counted first).
constexpr int ToTheEnd = -1;

struct Scope {
    int level = 0;
    const DataSource* source = nullptr;
    int begin = 0;
    int end = 0;
};

bool within(const DataSource* source, int row, int end)
{
    return end == ToTheEnd ? source->hasRow(row) : row < end;
}

// A sum as a function prints it: money exactly, whole numbers exactly, anything else
// (quantities) in floating point.
struct Total {
    text::Money money;
    qint64 whole = 0;
    double real = 0;
    bool allWhole = true;

    void add(const QVariant& v, ValueKind kind)
    {
        if (kind == ValueKind::Money) {
            if (auto m = moneyValue(v))
                money += *m;
            return;
        }
        if (v.isNull())
            return;
        if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
            whole += v.toLongLong();
        else {
            allWhole = false;
            real += v.toDouble();
        }
    }
    void add(const Total& t)
    {
        money += t.money;
        whole += t.whole;
        real += t.real;
        allWhole = allWhole && t.allWhole;
    }
    QString text(const Control& c) const
    {
        if (c.valueKind == ValueKind::Money)
            return formatValue(QVariant::fromValue(money), ValueKind::Money, c.format);
        if (allWhole)
            return formatValue(QVariant(whole), ValueKind::Auto, c.format);
        return formatValue(QVariant(real + double(whole)), ValueKind::Auto, c.format);
    }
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
        doc_.pages.remove(0, n);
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
            const int room = l.rect.width() - insideGaps(l.font, c.align);
            // A code too wide for the line is made smaller rather than broken in the middle.
            shrinkToUnbrokenPieces(l.font, l.lineHeight, l.drop, l.text, room);
            l.lines = wrapText(l.text, l.font, room);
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
                l.growth = needed - c.rect.height();
            }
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
                                font, c.align, c.foreColour, printedBy(s, c)};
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
};

// Hands `visit` each of `c`'s values in `source` and in the chapters the groups read, formatted
// as `c` prints them, until it answers false; false when it did.
bool eachValue(const DataSource* source, const Control& c, const QVector<Group>& groups,
               const std::function<bool(const QString&)>& visit)
{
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

// How a column's values are measured: each on one line (a figure), or by the widest piece a
// line may not break (a code up to and after its separators: "VI-" and "2026000123"), so that
// a code column that wide prints every code unbroken, a long reference wrapping after its
// separators.
enum class Measure { OneLine, Unbroken };

// The widest of `column`'s values in `source` and in the chapters the groups read, formatted
// as `c` prints them, measured in `font` as `measure` says.
int widestValue(const DataSource* source, const Control& c, const FontSpec& font, const QVector<Group>& groups,
                Measure measure = Measure::OneLine)
{
    int widest = 0;
    eachValue(source, c, groups, [&](const QString& text) {
        widest = std::max(widest, measure == Measure::Unbroken ? unbrokenWidth(text, font, c.align)
                                                               : oneLineWidth(text, font, c.align));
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
    const Total all = sumOver(layout.groups, data, 0, 0, ToTheEnd, c, at, font, widest);
    if (at < 0)
        widest = std::max(widest, oneLineWidth(all.text(c).trimmed(), font, c.align));
    return widest;
}

} // namespace

namespace {

// sizedToData's widening of `layout`'s fields, the width each needs (by section and control
// index, in layout order) measured beforehand; whether every field had all it needs.
struct FieldNeed {
    int section;
    int control;
    int width;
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
        // A column of figures takes its room from the name to its left, any other (a code)
        // from the name to its right (nameRightOf), else the column to its right: the nearest
        // in its band, or in the detail band for a sum in a footer.
        const bool leftwards = isFigure(field);
        const Control* neighbour = leftwards ? nullptr : nameRightOf(*s, field);
        for (const Section* band : {static_cast<const Section*>(s), static_cast<const Section*>(&layout.detail)}) {
            if (neighbour)
                break;
            for (const Control& n : band->controls) {
                if (leftwards ? !givesRoom(n) || n.rect.left() + n.rect.width() > left
                              : n.kind != ControlKind::Field || n.rect.left() < right)
                    continue;
                if (!neighbour || (leftwards ? n.rect.left() > neighbour->rect.left()
                                             : n.rect.left() < neighbour->rect.left()))
                    neighbour = &n;
            }
            if (neighbour)
                break;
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
        // The rows found before anything moves, over the columns as they stand.
        QVector<QVector<QPair<int, int>>> rows;
        for (const Section* t : sections)
            rows.append(columnRows(*t, layout.detail));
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

// Whether every name of the detail that gives room to columns sized to their values
// (givesRoom) prints its values in `data` on at most two lines where `layout` stands.
bool namesKeepTwoLines(const Layout& layout, const DataSource* data)
{
    for (const Control& c : layout.detail.controls) {
        if (!c.visible || !givesRoom(c) || c.column.isEmpty())
            continue;
        const FontSpec& font = c.fontSet ? c.font : layout.font;
        const int room = c.rect.width() - insideGaps(font, c.align);
        // A name repeats line after line (an item's on each of its lines): wrapped once.
        QSet<QString> wrapped;
        const bool kept = eachValue(data, c, layout.groups, [&](const QString& text) {
            if (textWidth(text, font) <= room || wrapped.contains(text))
                return true;
            wrapped.insert(text);
            return wrapText(text, font, room).size() <= 2;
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
// `data` on at most two lines, as wrapText breaks them.
int twoLineWidth(const DataSource* data, const Control& c, const FontSpec& font, const QVector<Group>& groups)
{
    int most = 0;
    QSet<QString> seen;
    eachValue(data, c, groups, [&](const QString& text) {
        if (seen.contains(text))
            return true;
        seen.insert(text);
        int hi = int(std::ceil(textWidth(text, font)));
        if (hi <= most || wrapText(text, font, most).size() <= 2)
            return true;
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
    return most + insideGaps(font, c.align);
}

// `layout` (its sheet as it prints) with the detail's columns drawn again side by side: each
// needs at least what it prints (a figure or code its widest value, from `needs` or measured; a
// name its values on two lines; a date or reference no more than drawn) and what a heading or
// sum over it needs; the columns lacking room take it from those drawn wider than they need,
// each giving in proportion to what it can spare. Every control of every band moves with the
// column it stands in (headings, sums), the gaps between columns kept, so that a title across
// the page stays as drawn. With `nameOwnRow`, the first name prints from its column to the
// row's end on a line of its own above the rest, its column only as wide as its heading. The
// last resort of a layout whose figures and names do not fit as drawn on either sheet; nullopt
// where even so they do not, or the detail's columns are not one row.
std::optional<Layout> packedTight(const Layout& layout, const DataSource* data, const QVector<FieldNeed>& needs,
                                  bool nameOwnRow = false)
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
    // The first name, where it prints on a row of its own: its column keeps its heading.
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
        else if (field && givesRoom(c))
            least = twoLineWidth(data, c, font, layout.groups);
        else if (field && isFigure(c))
            least = widestValue(data, c, font, layout.groups) + figureSpacing(font);
        else if (field && !c.canGrow && !c.sizedToWidest) // a date, a reference: no wider than drawn
            least = std::min(least, widestValue(data, c, font, layout.groups));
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
                    col.least = std::max(col.least, widestSum(layout, *sections[s], data, c, font) + figureSpacing(font));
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
        // The name from its column to the row's end, above the rest of its line, which moves
        // down under it.
        const int index = int(ownRow - layout.detail.controls.data());
        Control& name = packed.detail.controls[index];
        const FontSpec& font = name.fontSet ? name.font : layout.font;
        const int drop = lineHeight(font);
        for (Control& c : packed.detail.controls)
            if (&c != &name && c.rect.top() >= name.rect.top())
                c.rect.translate(0, drop);
        name.rect = QRect(name.rect.left(), name.rect.top(), edges.back().second - name.rect.left(),
                          std::min(name.rect.height(), drop));
        packed.detail.height += drop;
    }
    const QVector<const Section*> packedSections = std::as_const(packed).sections();
    for (const FieldNeed& n : needs)
        if (packedSections[n.section]->controls[n.control].rect.width() < n.width)
            return std::nullopt;
    if (!namesKeepTwoLines(packed, data))
        return std::nullopt;
    return packed;
}

} // namespace

Layout sizedToData(Layout layout, const DataSource* data)
{
    if (!data || data->readsInOrder())
        return layout;
    // What each field needs, read once: the values do not change with the sheet.
    QVector<FieldNeed> needs;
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
            if (c.kind == ControlKind::Field)
                needs.append({s, i,
                              widestValue(data, c, font, layout.groups, isFigure(c) ? Measure::OneLine : Measure::Unbroken)
                                  + spacing});
            else if (c.kind == ControlKind::Function && c.aggregate == Aggregate::Sum)
                needs.append({s, i, widestSum(layout, *sections[s], data, c, font) + spacing});
        }
    const bool names = nameBesideFigures(layout.detail);
    if (needs.isEmpty() && !names)
        return layout;
    Layout sized = layout;
    if (widenFairly(sized, needs) && (!names || namesKeepTwoLines(sized, data)))
        return sized;
    if (!needs.isEmpty() && layout.page.landscapeWhenCramped && layout.page.orientation != Orientation::Landscape) {
        layout.page.orientation = Orientation::Landscape;
        spanPrintableWidth(layout);
        sized = layout;
        if (widenFairly(sized, needs) && (!names || namesKeepTwoLines(sized, data)))
            return sized;
    }
    // Cramped on either sheet: the columns drawn again as narrow as their values let them.
    if (auto packed = packedTight(layout, data, needs))
        return std::move(*packed);
    // Still too narrow: the first name prints on a row of its own above its figures.
    if (auto packed = packedTight(layout, data, needs, true))
        return std::move(*packed);
    return sized;
}

namespace {

// `layout` sized to its data (sizedToData) and, where that turned it, its pages on the turned
// sheet. A turned sheet is shorter: where a section that cannot be cut (a document's totals
// with their frame) no longer fits its page there, the layout prints on the sheet as drawn,
// sized there.
std::pair<Layout, std::optional<Document>> sizedForPages(const Layout& layout, const DataSource* data)
{
    Layout sized = sizedToData(layout, data);
    if (sized.page.orientation == layout.page.orientation)
        return {std::move(sized), std::nullopt};
    Paginator turned(sized, data);
    Document pages = turned.run();
    if (!turned.overflowed())
        return {std::move(sized), std::move(pages)};
    Layout drawn = layout;
    drawn.page.landscapeWhenCramped = false;
    return {sizedToData(std::move(drawn), data), std::nullopt};
}

} // namespace

Document render(const Layout& layout, const DataSource* data)
{
    auto [sized, pages] = sizedForPages(totalsUnderColumns(layout), data);
    if (pages)
        return std::move(*pages);
    return Paginator(sized, data).run();
}

struct Pagination::Impl {
    Impl(Layout l, const DataSource* d, int most)
        : layout(sizedForPages(totalsUnderColumns(std::move(l)), d).first), data(d), live(layout, d), mostStarts(std::max(2, most))
    {
    }

    // Begins the walk, marking where the first page starts.
    void begin()
    {
        if (begun)
            return;
        begun = true;
        live.begin();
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
        if (&p == &live && !p.ended() && p.currentPage() != current)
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
        auto kept = std::make_unique<Paginator>(live);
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
    QString countText() const { return live.ended() ? QString::number(live.completePages()) : QStringLiteral("..."); }

    Layout layout;
    const DataSource* data;
    Paginator live;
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
    Paginator& p = impl_->live;
    while (!p.ended() && p.completePages() <= page)
        impl_->step(p);
    return page < p.completePages();
}

bool Pagination::layOutFor(int sections)
{
    impl_->begin();
    Paginator& p = impl_->live;
    for (int i = 0; i < sections && !p.ended(); ++i)
        impl_->step(p);
    return p.ended();
}

bool Pagination::finished() const
{
    return impl_->live.ended();
}

int Pagination::pagesLaidOut() const
{
    return impl_->begun ? impl_->live.completePages() : 0;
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
    const Paginator& p = impl_->live;
    if (page >= p.droppedBefore())
        return p.printedPage(page, impl_->countText());
    return impl_->again(page);
}

void Pagination::dropBefore(int page)
{
    impl_->live.dropBefore(page);
}

int Pagination::droppedBefore() const
{
    return impl_->live.droppedBefore();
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
    const Document& laid = impl_->live.document();
    Document d;
    d.title = laid.title;
    d.pageSize = laid.pageSize;
    d.orientation = laid.orientation;
    d.undrawnCodes = impl_->live.undrawn();
    return d;
}

bool Pagination::rollPaper() const
{
    return impl_->live.roll();
}

} // namespace report

#include "platform/report/Engine.h"

#include "platform/db/Value.h"
#include "platform/report/Barcode.h"
#include "platform/report/Fonts.h"
#include "platform/report/Formatting.h"
#include "platform/text/Clock.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace report {

namespace {

// A section laid out on its own, with positions relative to its top-left corner.
struct Built {
    Page items;
    QVector<int> codedTexts; // indexes of text runs holding page codes
    int height = 0;
};

// A line that must print whole (a number, a filled-in page code) made smaller until it fits
// its run, standing on the baseline the full-size text would have; "#" marks across the run
// where even half the size is too wide. A number is never printed with digits cut off.
void fitWhole(TextRun& run)
{
    const std::optional<FontSpec> font = fittingFont(run.text, run.font, run.rect.width());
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
        doc_.title = layout_.caption;
        doc_.orientation = layout_.page.orientation;
        reportScope_ = Scope{0, root_, 0, root_ ? root_->rowCount() : 0};
        if (root_ && root_->rowCount() > 0)
            context_.append(RowRef{root_, 0});

        startPage();
        place(layout_.reportHeader, reportScope_);
        placePageHeader(); // on the first page it follows the report header
        if (root_)
            walk(0, root_, 0, root_->rowCount());
        context_.clear();
        if (root_ && root_->rowCount() > 0)
            context_.append(RowRef{root_, 0});
        place(layout_.reportFooter, reportScope_);
        finishPage();
        resolvePageCodes();

        int height = paper_.height();
        if (roll_)
            height = *std::max_element(pageHeights_.begin(), pageHeights_.end());
        doc_.pageSize = QSize(paper_.width(), height);
        doc_.undrawnCodes = undrawn_;
        return doc_;
    }

private:
    // --- data ---

    void walk(int level, const DataSource* source, int begin, int end)
    {
        if (level == layout_.groups.size()) {
            for (int r = begin; r < end; ++r) {
                context_.append(RowRef{source, r});
                place(layout_.detail, reportScope_);
                context_.removeLast();
            }
            return;
        }
        const Group& g = layout_.groups[level];
        if (!g.chapter.isEmpty()) {
            for (int r = begin; r < end; ++r) {
                context_.append(RowRef{source, r});
                const auto child = source->chapter(r, g.chapter);
                const Scope inner{level + 1, child.get(), 0, child ? child->rowCount() : 0};
                place(g.header, inner);
                if (child)
                    walk(level + 1, child.get(), 0, child->rowCount());
                place(g.footer, inner);
                context_.removeLast();
            }
            return;
        }
        QVector<int> keys;
        for (const QString& k : g.keyColumns)
            keys.append(columnOf(source, k, g.header.name));
        int r = begin;
        while (r < end) {
            int e = r + 1;
            // Keys compare as the database compares them: text without regard to case, numbers
            // by value, text never equal to a number, nulls together.
            while (e < end && std::all_of(keys.begin(), keys.end(), [&](int k) {
                       return db::value::compare(source->value(r, k), source->value(e, k)) == 0;
                   }))
                ++e;
            context_.append(RowRef{source, r});
            const Scope inner{level + 1, source, r, e};
            place(g.header, inner);
            walk(level + 1, source, r, e);
            place(g.footer, inner);
            context_.removeLast();
            r = e;
        }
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
            for (int r = s.begin; r < s.end; ++r)
                f(s.source, r);
            return;
        }
        const Group& g = layout_.groups[s.level];
        if (g.chapter.isEmpty()) {
            forEachDetailRow(Scope{s.level + 1, s.source, s.begin, s.end}, f);
            return;
        }
        for (int r = s.begin; r < s.end; ++r) {
            const auto child = s.source->chapter(r, g.chapter);
            if (child)
                forEachDetailRow(Scope{s.level + 1, child.get(), 0, child->rowCount()}, f);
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
        if (c.valueKind == ValueKind::Money) {
            text::Money total;
            forEachDetailRow(scope, [&](const DataSource* src, int r) {
                const int col = src->columnIndex(c.column);
                if (col < 0)
                    return;
                if (auto m = moneyValue(src->value(r, col)))
                    total += *m;
            });
            return formatValue(QVariant::fromValue(total), ValueKind::Money, c.format);
        }
        // Whole numbers add up exactly; anything else (quantities) in floating point.
        qint64 whole = 0;
        double real = 0;
        bool allWhole = true;
        forEachDetailRow(scope, [&](const DataSource* src, int r) {
            const int col = src->columnIndex(c.column);
            if (col < 0)
                return;
            const QVariant v = src->value(r, col);
            if (v.isNull())
                return;
            if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
                whole += v.toLongLong();
            else {
                allWhole = false;
                real += v.toDouble();
            }
        });
        if (allWhole)
            return formatValue(QVariant(whole), ValueKind::Auto, c.format);
        return formatValue(QVariant(real + double(whole)), ValueKind::Auto, c.format);
    }

    // --- sections ---

    Built build(const Section& s, const Scope& scope) const
    {
        Built b;
        b.height = s.height;
        if (!s.visible)
            return b;

        struct Laid {
            const Control* c;
            QStringList lines;
            int lineHeight = 0;
            int growth = 0;
            bool coded = false;
            bool whole = false; // a number or page codes: never wrapped or cut, but fitted
        };
        QVector<Laid> laid;
        for (const Control& c : s.controls) {
            if (!c.visible)
                continue;
            Laid l{&c, {}, 0, 0, false, false};
            const bool textual = c.kind == ControlKind::Label || c.kind == ControlKind::Field
                                 || c.kind == ControlKind::Function;
            if (textual) {
                QString text;
                bool number = false;
                if (c.kind == ControlKind::Label) {
                    text = c.caption;
                    l.coded = text.contains(QLatin1String("%p")) || text.contains(QLatin1String("%P"))
                              || text.contains(QLatin1String("%d"));
                } else if (c.kind == ControlKind::Field) {
                    const Printed printed = printValue(fieldValue(c, s.name), c.valueKind, c.format);
                    text = printed.text;
                    number = printed.number;
                } else {
                    text = functionText(c, scope);
                    number = true;
                }
                const FontSpec font = c.fontSet ? c.font : layout_.font;
                l.lineHeight = lineHeight(font);
                if (isBarcodeFace(font.family)) {
                    l.lines = QStringList{text};
                } else {
                    // Numbers and page codes keep their lines whole: the codes are wrapped
                    // neither before they are filled in nor after.
                    l.whole = number || l.coded;
                    l.lines = l.whole ? text.split(QLatin1Char('\n')) : wrapText(text, font, c.rect.width());
                    const int needed = int(l.lines.size()) * l.lineHeight;
                    if (c.canGrow && needed > c.rect.height())
                        l.growth = needed - c.rect.height();
                    else if (!c.canGrow) {
                        const int fit = std::max(1, c.rect.height() / std::max(1, l.lineHeight));
                        while (l.lines.size() > fit)
                            l.lines.removeLast();
                    }
                }
            }
            laid.append(l);
        }

        // A control moves down by the growth of every growing control that ends above it.
        const auto shiftOf = [&](const Control& c) {
            int shift = 0;
            for (const Laid& g : laid)
                if (g.growth > 0 && g.c->rect.bottom() + 1 <= c.rect.top())
                    shift = std::max(shift, g.growth);
            return shift;
        };
        int extra = 0;
        for (const Laid& l : laid)
            if (l.growth > 0)
                extra = std::max(extra, shiftOf(*l.c) + l.growth);
        b.height = s.height + extra;

        for (const Laid& l : laid) {
            const Control& c = *l.c;
            const int dy = shiftOf(c);
            QRect r = c.rect.translated(0, dy);
            switch (c.kind) {
            case ControlKind::Line:
                b.items.lines.append(LineItem{r.topLeft(), QPoint(c.rect.left() + c.rect.width(),
                                                                   c.rect.top() + dy + c.rect.height()),
                                              c.foreColour, c.lineWidth});
                break;
            case ControlKind::Box:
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
                const FontSpec font = c.fontSet ? c.font : layout_.font;
                if (isBarcodeFace(font.family)) {
                    const QVector<QRect> bars = code39Bars(l.lines.value(0), r);
                    for (const QRect& bar : bars)
                        b.items.boxes.append(BoxItem{bar, c.foreColour, QColor()});
                    const QString code = code39Code(l.lines.value(0));
                    if (bars.isEmpty() && !code.isEmpty() && !undrawn_.contains(code))
                        undrawn_.append(code);
                    break;
                }
                for (int i = 0; i < l.lines.size(); ++i) {
                    if (l.lines[i].isEmpty())
                        continue;
                    if (l.coded)
                        b.codedTexts.append(int(b.items.texts.size()));
                    TextRun run{QRect(r.left(), r.top() + i * l.lineHeight, r.width(), l.lineHeight), l.lines[i],
                                font, c.align, c.foreColour};
                    if (l.whole && !l.coded) // page codes are fitted once filled in
                        fitWhole(run);
                    b.items.texts.append(run);
                }
                break;
            }
            }
        }
        return b;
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
        while (!isEmpty(b)) {
            const int room = bodyBottom() - y_;
            if (b.height <= room) {
                put(b, y_);
                y_ += b.height;
                break;
            }
            if (!s.keepTogether || !pageHasBody_) {
                const int at = splitPoint(b, room);
                if (at > 0) {
                    put(cut(b, at), y_);
                    y_ += at;
                    pageHasBody_ = true;
                    pageHasRows_ = s.kind != SectionKind::ReportHeader;
                    newPage();
                    continue;
                }
                if (!pageHasBody_) { // taller than a page and nowhere to cut: it overflows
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
        if (s.forcePageBreak & BreakAfter)
            pendingBreak_ = true;
    }

    // --- pages ---

    int pageFooterHeight() const
    {
        return layout_.pageFooter.visible ? layout_.pageFooter.height : 0;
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
        pageHeights_.append(footerTop + layout_.page.bottomMargin);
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
        const QString count = QString::number(doc_.pages.size());
        const QString date = printDate(text::Clock::today());
        for (const auto& [page, index] : coded_) {
            TextRun& run = doc_.pages[page].texts[index];
            run.text.replace(QLatin1String("%P"), count);
            run.text.replace(QLatin1String("%p"), QString::number(page + 1));
            run.text.replace(QLatin1String("%d"), date);
            fitWhole(run);
        }
    }

    const Layout& layout_;
    const DataSource* root_;
    QSize paper_;
    bool roll_ = false;
    Document doc_;
    QVector<int> pageHeights_;
    QVector<QPair<int, int>> coded_;
    QVector<RowRef> context_;
    mutable QStringList undrawn_; // noted as sections are built
    Scope reportScope_;
    int y_ = 0;
    bool pageHasBody_ = false; // anything placed below the page header
    bool pageHasRows_ = false; // the same, not counting the report header
    bool pendingBreak_ = false;
};

} // namespace

Document render(const Layout& layout, const DataSource* data)
{
    return Paginator(layout, data).run();
}

} // namespace report

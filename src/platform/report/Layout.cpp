/*
 * Builds the parts of a banded page layout, finds them by name and adjusts their geometry before
 * printing. One list of section pointers, in printing order, serves the name searches and the
 * passes that change every control. Those searches hand out pointers into the layout's own
 * vectors, so they last only until a group or control is added or the layout is copied over.
 * Totals are matched to detail fields by name or by column, and widths are worked out from edges
 * rather than from QRect's inclusive right side.
 */
#include "platform/report/Layout.h"

#include "platform/text/AmountInput.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace report {

namespace {

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

Control Control::label(const QString& name, QRect rect, const QString& caption)
{
    Control c;
    c.name = name;
    c.kind = ControlKind::Label;
    c.rect = rect;
    c.caption = caption;
    return c;
}

Control Control::field(const QString& name, QRect rect, const QString& column,
                       const QString& format, ValueKind kind)
{
    Control c;
    c.name = name;
    c.kind = ControlKind::Field;
    c.rect = rect;
    c.column = column;
    c.format = format;
    c.valueKind = kind;
    return c;
}

Control Control::moneyField(const QString& name, QRect rect, const QString& column,
                            const QString& format)
{
    Control c = field(name, rect, column, format, ValueKind::Money);
    c.align = Align::Right;
    return c;
}

// Built as a field and then turned into a function, so `column` now names what is summed instead
// of what is shown.
Control Control::sum(const QString& name, QRect rect, const QString& column,
                     const QString& format, ValueKind kind)
{
    Control c = field(name, rect, column, format, kind);
    c.kind = ControlKind::Function;
    c.aggregate = Aggregate::Sum;
    c.align = Align::Right;
    return c;
}

Control Control::count(const QString& name, QRect rect, const QString& column,
                       const QString& format)
{
    Control c = field(name, rect, column, format, ValueKind::Auto);
    c.kind = ControlKind::Function;
    c.aggregate = Aggregate::Count;
    c.align = Align::Right;
    return c;
}

// The rectangle holds offsets, not a normalised box: a level line has height 0, and one drawn from
// right to left has a negative width.
Control Control::line(const QString& name, int x1, int y1, int x2, int y2)
{
    Control c;
    c.name = name;
    c.kind = ControlKind::Line;
    c.rect = QRect(x1, y1, x2 - x1, y2 - y1);
    return c;
}

Control Control::box(const QString& name, QRect rect, QColor fill, QColor border)
{
    Control c;
    c.name = name;
    c.kind = ControlKind::Box;
    c.rect = rect;
    c.backColour = fill;
    c.borderColour = border;
    return c;
}

Control Control::picture(const QString& name, QRect rect, const QImage& image)
{
    Control c;
    c.name = name;
    c.kind = ControlKind::Image;
    c.rect = rect;
    c.image = image;
    return c;
}

// The first match wins when names repeat. The pointer goes stale once another control is added to
// the section, as the vector may move.
Control* Section::control(QStringView controlName)
{
    for (Control& c : controls)
        if (sameName(c.name, controlName))
            return &c;
    return nullptr;
}

const Control* Section::control(QStringView controlName) const
{
    return const_cast<Section*>(this)->control(controlName);
}

QSize PageSetup::paperSize() const
{
    QSize s;
    switch (paper) {
    case Paper::A4: s = QSize(11906, 16838); break;
    case Paper::A5: s = QSize(8391, 11906); break;
    case Paper::Letter: s = QSize(12240, 15840); break;
    // A roll returns before the turn below, so orientation has no effect on it, and its height of
    // 0 means that the length is not known here.
    case Paper::Roll: return QSize(rollWidth, 0);
    }
    if (orientation == Orientation::Landscape)
        s.transpose();
    return s;
}

Layout::Layout()
{
    // A section starts out as SectionKind::Detail, so each band must be given its own kind here.
    reportHeader.kind = SectionKind::ReportHeader;
    pageHeader.kind = SectionKind::PageHeader;
    detail.kind = SectionKind::Detail;
    pageFooter.kind = SectionKind::PageFooter;
    reportFooter.kind = SectionKind::ReportFooter;
}

// Each call adds a level inside the earlier ones. Finish with the returned reference before
// calling again, since the next append may move the groups.
Group& Layout::addGroup(const QString& headerName, const QString& footerName)
{
    Group g;
    g.header.name = headerName;
    g.header.kind = SectionKind::GroupHeader;
    g.footer.name = footerName;
    g.footer.kind = SectionKind::GroupFooter;
    groups.append(g);
    return groups.last();
}

QVector<Section*> Layout::sections()
{
    QVector<Section*> all{&reportHeader, &pageHeader};
    for (Group& g : groups)
        all.append(&g.header);
    all.append(&detail);
    // Footers run backwards so that groups nest: with groups A and B the order is header A, header
    // B, detail, footer B, footer A.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it)
        all.append(&it->footer);
    all.append(&pageFooter);
    all.append(&reportFooter);
    return all;
}

QVector<const Section*> Layout::sections() const
{
    QVector<const Section*> all;
    for (Section* s : const_cast<Layout*>(this)->sections())
        all.append(s);
    return all;
}

Section* Layout::section(QStringView sectionName)
{
    // Unnamed sections are passed over, so an empty name finds nothing instead of the first
    // section left without a name.
    for (Section* s : sections())
        if (!s->name.isEmpty() && sameName(s->name, sectionName))
            return s;
    return nullptr;
}

const Section* Layout::section(QStringView sectionName) const
{
    return const_cast<Layout*>(this)->section(sectionName);
}

Control* Layout::control(QStringView sectionName, QStringView controlName)
{
    Section* s = section(sectionName);
    return s ? s->control(controlName) : nullptr;
}

Control* Layout::control(QStringView controlName)
{
    for (Section* s : sections())
        if (Control* c = s->control(controlName))
            return c;
    return nullptr;
}

const Control* Layout::control(QStringView controlName) const
{
    return const_cast<Layout*>(this)->control(controlName);
}

// Both lookups are checked before anything is written, so a throw leaves the layout unchanged. The
// control's kind is not checked.
void Layout::setCaption(QStringView sectionName, QStringView controlName, const QString& text)
{
    Section* s = section(sectionName);
    if (!s)
        throw std::invalid_argument("Layout " + name.toStdString() + " has no section "
                                    + sectionName.toString().toStdString());
    Control* c = s->control(controlName);
    if (!c)
        throw std::invalid_argument("Section " + s->name.toStdString() + " of layout "
                                    + name.toStdString() + " has no control "
                                    + controlName.toString().toStdString());
    c->caption = text;
}

namespace {

// A detail field that prints figures: money, or a number format.
bool printsFigures(const Control& c)
{
    return c.kind == ControlKind::Field && c.visible
           && (c.valueKind == ValueKind::Money || c.format.contains(QLatin1Char('0')) || c.format.contains(QLatin1Char('#')));
}

} // namespace

const Control* columnOfTotal(const Layout& layout, const Control& total)
{
    // A name in totalOf settles the matter: if that field is absent, hidden or prints no figures,
    // the result is nullptr and the summed column is not tried.
    if (!total.totalOf.isEmpty()) {
        const Control* field = layout.detail.control(total.totalOf);
        return field && printsFigures(*field) ? field : nullptr;
    }
    if (total.kind != ControlKind::Function || total.aggregate != Aggregate::Sum || total.column.isEmpty())
        return nullptr;
    for (const Control& c : layout.detail.controls)
        if (printsFigures(c) && sameName(c.column, total.column))
            return &c;
    return nullptr;
}

Layout totalsUnderColumns(Layout layout)
{
    // Fields are looked up in this copy, so the pointers from columnOfTotal refer to controls that
    // stay as drawn while those of `layout` are changed.
    const Layout drawn = layout;
    for (Section* s : layout.sections()) {
        if (s == &layout.detail)
            continue;
        for (Control& total : s->controls) {
            const Control* field = columnOfTotal(drawn, total);
            if (!field)
                continue;
            if (!field->format.isEmpty()) {
                // Functions and fields are formatted later from their values, so they take the
                // pattern; other controls already hold their text, which is rewritten only if
                // numeric.
                if (total.kind == ControlKind::Function || total.kind == ControlKind::Field)
                    total.format = field->format;
                else if (text::isNumeric(total.caption))
                    total.caption = text::formatIfNumeric(total.caption.trimmed(), field->format);
            }
            // Lining up right edges puts figures under each other only when both are
            // right-aligned; otherwise the total keeps its place but has already taken the format.
            if (field->align != Align::Right || total.align != Align::Right)
                continue;
            // It ends where the column ends, keeping the room it was drawn to reach into at its
            // left: whatever moves the column's right edge (sizing, turning the sheet) moves its
            // right edge alike.
            const int right = field->rect.left() + field->rect.width();
            // For a field at 6000, 1500 wide, `right` is 7500. A total drawn at 5000 keeps that
            // left edge and becomes 2500 wide; one drawn at 6500 is pulled back to 6000 and
            // becomes 1500 wide. QRect counts its right side inclusively, hence the minus one.
            total.rect.setLeft(std::min(total.rect.left(), field->rect.left()));
            total.rect.setRight(right - 1);
        }
    }
    return layout;
}

// The names "Section4" and "CoName" must match the defaults in HeaderCaptions, or initReportHeader
// throws when it fills in the company name.
void setTitledReportHeader(Section& header, int width, const QString& title)
{
    header.name = QStringLiteral("Section4");
    header.height = 1020;
    header.add(Control::label(QStringLiteral("CoName"), {0, 0, width, 480}, QString()))
        .withFont({QStringLiteral("Arial"), 15.75, true})
        .aligned(Align::Center);
    header.add(Control::label(QStringLiteral("RptLbl"), {0, 540, width, 360}, title))
        .withFont({QStringLiteral("Arial"), 12, true})
        .aligned(Align::Center);
}

void setPrintedByPageFooter(Section& footer, int width, int pageLabelWidth)
{
    // The date takes what is left of the width: with the default page label it starts at 5900, so
    // a width of 9026 leaves it 3126. `width` must be larger than this start.
    const int dateLeft = 3600 + pageLabelWidth;
    footer.name = QStringLiteral("Section3");
    footer.height = 480;
    footer.add(Control::line(QStringLiteral("Line1"), 0, 60, width, 60));
    footer.add(Control::label(QStringLiteral("PrintByLbl"), {0, 140, 3600, 255}, QString()));
    footer.add(Control::label(QStringLiteral("Label10"), {3600, 140, pageLabelWidth, 255},
                              QStringLiteral("Page  %p  of  %P")))
        .aligned(Align::Center);
    footer.add(Control::label(QStringLiteral("Label7"), {dateLeft, 140, width - dateLeft, 255},
                              QStringLiteral("Date %d")))
        .aligned(Align::Right);
}

} // namespace report

namespace report {

void spanPrintableWidth(Layout& layout)
{
    const int from = layout.reportWidth;
    const int to = layout.page.printableWidth();
    // An unset width gives no scale to work from, and a layout is only ever widened, never
    // squeezed.
    if (from <= 0 || from >= to)
        return;
    // Positions are scaled from the left margin; a control keeps its share of the width.
    const auto scaled = [&](int x) { return int(std::lround(double(x) * to / from)); };
    for (Section* s : layout.sections())
        for (Control& c : s->controls) {
            // Both edges are scaled and the width taken from them, so columns that touch still
            // touch after rounding. From 9000 to 13500, a control at 101, 101 wide, gets the edges
            // 152 and 303; scaling its width alone would give 152 and overlap a neighbour starting
            // at 303.
            const int left = scaled(c.rect.left());
            const int right = scaled(c.rect.left() + c.rect.width());
            c.rect = QRect(left, c.rect.top(), right - left, c.rect.height());
        }
    // Recording the new width makes a second call return early instead of stretching the controls
    // again.
    layout.reportWidth = to;
}

} // namespace report

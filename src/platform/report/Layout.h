#pragma once
// A banded page layout, built in code: sections from the report header down to the report
// footer, each holding controls placed in twips (1440 to the inch) from the section's
// top-left corner inside the page margins.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace report {

constexpr int TwipsPerInch = 1440;
constexpr int TwipsPerPoint = 20;

enum class Align { Left, Right, Center };

struct FontSpec {
    QString family = QStringLiteral("Arial"); // the layout's face; Fonts.h maps it to an installed one
    double pointSize = 8.25;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

enum class ControlKind { Label, Field, Function, Line, Box, Image };
enum class Aggregate { Sum, Count };

// How a field or function reads its column. Amounts arrive from the database as whole
// counts of ten-thousandths, which only the layout knows to be money.
enum class ValueKind {
    Auto,  // by the value's own type: numbers as numbers, dates as dates, text as it is
    Money, // a count of ten-thousandths (or a text::Money); formatted and summed exactly
    Date,  // a date, or ISO text "yyyy-MM-dd" as the database keeps dates
};

struct Control {
    QString name;
    ControlKind kind = ControlKind::Label;
    QRect rect;             // left, top, width, height in twips; a line runs from topLeft to
                            // (left + width, top + height)
    QString caption;        // label text; may hold %p, %P and %d
    QString column;         // field: the column shown; function: the column summed
    QString format;         // number or date pattern ("#,##0.00;(#,##0.00)", "dd-MM-yy")
    ValueKind valueKind = ValueKind::Auto;
    Aggregate aggregate = Aggregate::Sum;
    FontSpec font;
    bool fontSet = false;   // false: the layout's report font
    Align align = Align::Left;
    QColor foreColour = Qt::black;
    QColor backColour;      // invalid: transparent
    QColor borderColour;    // boxes: invalid means no border
    int lineWidth = 15;     // twips (a hairline of 0.75 pt)
    bool canGrow = false;
    // A growing text that may print under its row: where its box cannot hold it on one line,
    // it prints under the row's first line, on lines of its own across this span (its left
    // and width; top and height unused), the rest of its row staying on that first line. Set
    // by sizedToData on a ledger's description where the figures need the row; empty: none.
    QRect ownLine;
    // Left out when it prints no value (no text, or only its caption: "Tel: "); the controls
    // under it, within its width, move up into its place (letterhead lines of a company that
    // has no telephone or e-mail).
    bool collapseWhenEmpty = false;
    bool visible = true;
    // A field of one-word values (item codes), or a column of figures (a field or a sum), as
    // wide as its widest value needs: see sizedToData().
    bool sizedToWidest = false;
    // A label the program fills with a total it has counted (a form's total box, a balance
    // list's opening total), a field its source totals (a ledger's closing balance), or a sum
    // of a column the detail does not print (a register's net total, its returns signed),
    // printed under the column of figures the detail field of this name prints; a sum of a
    // column the detail prints finds its field by that column. See totalsUnderColumns().
    QString totalOf;
    QImage image;

    static Control label(const QString& name, QRect rect, const QString& caption);
    static Control field(const QString& name, QRect rect, const QString& column,
                         const QString& format = {}, ValueKind kind = ValueKind::Auto);
    static Control moneyField(const QString& name, QRect rect, const QString& column,
                              const QString& format);
    static Control sum(const QString& name, QRect rect, const QString& column,
                       const QString& format, ValueKind kind = ValueKind::Auto);
    static Control count(const QString& name, QRect rect, const QString& column,
                         const QString& format = {});
    static Control line(const QString& name, int x1, int y1, int x2, int y2);
    static Control box(const QString& name, QRect rect, QColor fill, QColor border = {});
    static Control picture(const QString& name, QRect rect, const QImage& image);

    // Fluent touches for building layouts.
    Control& withFont(const FontSpec& f) { font = f; fontSet = true; return *this; }
    Control& aligned(Align a) { align = a; return *this; }
    Control& growing() { canGrow = true; return *this; }
    Control& collapsing() { collapseWhenEmpty = true; return *this; }
    Control& filled(QColor c) { backColour = c; return *this; }
    Control& widestWhole() { sizedToWidest = true; return *this; }
    Control& totalling(const QString& field) { totalOf = field; align = Align::Right; return *this; }
};

enum class SectionKind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, ReportFooter };

enum PageBreak { NoBreak = 0, BreakBefore = 1, BreakAfter = 2 };

struct Section {
    QString name;
    SectionKind kind = SectionKind::Detail;
    int height = 0;        // twips; grows with can-grow controls
    QVector<Control> controls;
    bool visible = true;
    bool keepTogether = false; // never split over two pages
    // Printed at its drawn height whatever its data, as a sheet of labels cut to size must be.
    // A growing text takes the lines it needs only where the free space under it holds them
    // (what stands between moving down into it), else the lines it holds, the last ending in
    // "…"; any other text too long for its box even at the smallest fitting size prints the
    // lines its box holds, the last ending in "…".
    bool fixedHeight = false;
    int forcePageBreak = NoBreak;

    Control& add(const Control& c) { controls.append(c); return controls.last(); }
    // By name without regard to case; nullptr when there is none.
    Control* control(QStringView controlName);
    const Control* control(QStringView controlName) const;
};

// One level of grouping. Flat data is grouped by key columns (consecutive rows with equal
// keys form a group); hierarchical data by rows: each row of this level is a group and the
// levels inside it read the chapter `chapter` of that row.
struct Group {
    Section header;
    Section footer;
    QStringList keyColumns;
    QString chapter;
};

enum class Paper { A4, A5, Letter, Roll };
enum class Orientation { Portrait, Landscape };

struct PageSetup {
    Paper paper = Paper::A4;
    int rollWidth = 0;       // twips, for Paper::Roll
    Orientation orientation = Orientation::Portrait;
    // Printed as drawn (portrait) while every field sized to its widest value
    // (Control::widestWhole) has the width that value needs there and the name giving them
    // room prints each of its values on at most two lines; turned landscape, the layout spread
    // across the turned sheet (spanPrintableWidth), only when not (sizedToData).
    bool landscapeWhenCramped = false;
    int leftMargin = 1440;
    int rightMargin = 1440;
    int topMargin = 1440;
    int bottomMargin = 1440;

    // The sheet in twips, turned for landscape. A roll has no length of its own: its pages
    // are as long as what is printed on them.
    QSize paperSize() const;
    // The width between the side margins, where the sections print.
    int printableWidth() const { return paperSize().width() - leftMargin - rightMargin; }
};

class Layout {
public:
    Layout();

    QString name;     // "AccList"
    QString caption;  // the preview window's caption
    // The name Save as PDF offers, without ".pdf", where the caller names what is printed (a
    // range of documents: "Sales Invoices 12-20"); empty: the caption, with the number a
    // document prints in its "DocNo" label.
    QString fileName;
    PageSetup page;
    FontSpec font;    // the report font
    int reportWidth = 0; // twips; informational (controls carry their own positions)

    Section reportHeader;
    Section pageHeader;
    QVector<Group> groups; // outermost first
    Section detail;
    Section pageFooter;
    Section reportFooter;

    Group& addGroup(const QString& headerName, const QString& footerName);

    // Sections and controls by name without regard to case; nullptr when there is none.
    Section* section(QStringView sectionName);
    const Section* section(QStringView sectionName) const;
    Control* control(QStringView sectionName, QStringView controlName);
    // The first control of that name in any section.
    Control* control(QStringView controlName);
    const Control* control(QStringView controlName) const;

    // Sets the caption of a label; throws std::invalid_argument when the section or the
    // control does not exist (a layout that names a control it lacks is a programming fault).
    void setCaption(QStringView sectionName, QStringView controlName, const QString& text);

    // Every section, top to bottom (report header, page header, group headers, detail,
    // group footers innermost first, page footer, report footer).
    QVector<Section*> sections();
    QVector<const Section*> sections() const;
};

// Stretches a layout drawn `reportWidth` wide across its printable width: every control's
// left and right edge are scaled by the same factor, so that columns keep their shares of
// the width and the right margin is the left one. Nothing changes when the layout already
// spans the width.
void spanPrintableWidth(Layout& layout);

// The detail field whose column of figures the total `total` stands under: the field its
// totalOf names, or for a sum the detail's field of figures (money, or a number format) that
// prints the column it sums; nullptr for anything else.
const Control* columnOfTotal(const Layout& layout, const Control& total);

// Every total of `layout` (a sum, or a label naming what it totals) in its column's number
// format and under it: a sum takes its field's format; a label holding a number has it
// written again in that format ("48727396127.77" under "#,##0.00" prints "48,727,396,127.77");
// and each ends where its field ends, so that its figure stands right under the column's,
// over the column's whole width at least (a total drawn reaching further left keeps that room).
// render() and Pagination apply it before anything is sized or laid out, so that what moves a
// column (sizing it to its values, turning the sheet) moves its totals alike.
Layout totalsUnderColumns(Layout layout);

// The report header most of the program's layouts share, as section "Section4": the company
// name ("CoName", filled as the layout starts) and below it the report's title ("RptLbl"),
// both bold and centred across `width`.
void setTitledReportHeader(Section& header, int width, const QString& title);

// The page footer most of the program's layouts share, as section "Section3": a rule across
// the page ("Line1"), "Printed By: " and the user at the left ("PrintByLbl", filled as the
// layout starts), "Page  %p  of  %P" from 3600 twips ("Label10", `pageLabelWidth` wide) and
// "Date %d" right-aligned after it ("Label7").
void setPrintedByPageFooter(Section& footer, int width, int pageLabelWidth = 2300);

} // namespace report

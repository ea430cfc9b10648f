/*
 * Builds the printed inventory balances: the layout, the captions for its empty labels and the
 * rows it prints. stockBalanceLayout() works out one set of columns and places headings, fields
 * and sums from it, so that they stay in line. stockBalanceCaptions() reaches labels by section
 * and control name, and fields and group chapters reach their data by name, so a rename has to be
 * made on both sides. The request given to balancePrintData() has to fit the layout: a code range
 * gives flat rows, the other choices rows nested by category and sub-category.
 */
#include "reports/inventory/BalanceLayouts.h"

#include "platform/db/Value.h"
#include "platform/report/DbSources.h"
#include "platform/report/Engine.h"
#include "reports/common/ComputedColumn.h"
#include "reports/common/ReportRules.h"
#include "shell/ItemTexts.h"
#include "shell/StockCost.h"

#include <stdexcept>
#include <vector>

namespace reports {

namespace {

using report::Align;
using report::Control;
using report::FontSpec;
using report::ValueKind;

const QColor Grey(224, 224, 224);
// The part after the semicolon is the form for negative figures: -1234.5 prints as (1,234.50).
const QString Amount = QStringLiteral("#,##0.00;(#,##0.00)");

FontSpec arial(double size, bool bold, bool italic)
{
    FontSpec f{QStringLiteral("Arial"), size, bold};
    f.italic = italic;
    return f;
}

bool hasValues(BalanceLayout which)
{
    return which == BalanceLayout::Values || which == BalanceLayout::RangeValues;
}

// Grouped layouts carry their column headings in the sub-category header, the range layouts in the
// page header; stockBalanceCaptions() relies on the same split to find them.
bool isGrouped(BalanceLayout which)
{
    return which == BalanceLayout::Quantities || which == BalanceLayout::Values;
}

// One printed column: its heading over it, the field under it, and whether it is summed.
struct Column {
    const char* heading;
    // The label's name, by which stockBalanceCaptions() replaces the texts of "CLbl" and "VLbl"
    // with ones that show the currency.
    const char* headingName;
    // Has to match a column name of the balance statement, since the detail fields and the sums
    // read their data by it.
    const char* field;
    // Measured from the left edge of the band in twentieths of a point, as are all positions and
    // sizes here: 1440 is an inch.
    int left;
    int width;
    Align align;
    bool summed;
};

// The columns, left to right, across `band`, as drawn for the codes and figures a business has:
// a column prints wider only where the codes or figures printed need it (Control::widestWhole),
// the name giving the room. The unit column holds the widest unit, its heading and values
// starting together a gap (6 pt) after the figures before it; the name takes what is left and
// wraps.
std::vector<Column> columnsOf(bool values, int band, const FontSpec& line)
{
    struct Cell {
        const char* heading;
        const char* headingName;
        const char* field;
        int width; // 0: the name, which takes the rest of the band
        Align align;
        bool summed;
    };
    constexpr int Gap = 120;
    constexpr int Balance = 1440;
    constexpr int Quantity = 1008;
    // The order here is the print order, and the running left edge below follows from it. The
    // unit's width includes the gap because the gap is taken off again when the column is placed,
    // which leaves the widest unit its full room.
    std::vector<Cell> cells = {
        {"Item Code", "Label1", "ItemCode", 1440, Align::Center, false},
        {"Item Name", "Label2", "ItemName", 0, Align::Left, false},
        {"Opening Balance", "Label3", "OpBal", Balance, Align::Right, true},
        {"Qty In", "Label4", "QtyIn", Quantity, Align::Right, true},
        {"Qty Out", "Label5", "QtyOut", Quantity, Align::Right, true},
        {"Closing Balance", "Label6", "ClBal", Balance, Align::Right, true},
        {"Unit", "Label9", "Unit", Gap + report::oneLineWidth(shell::widestUnit(), line), Align::Left, false},
    };
    if (values) {
        // The cost is a price per unit, so it has no sum; the value beside it has one.
        cells.push_back({"Cost", "CLbl", "ValuationCost2", 1152, Align::Right, false});
        cells.push_back({"Value", "VLbl", "ItemValues", 1300, Align::Right, true});
    }
    // The name counts as 0 here, so the sum is what the other columns take. Without values that is
    // 1440 + 1440 + 1008 + 1008 + 1440 = 6336 plus the unit column; cost and value add 2452. The
    // band has to be wider than this for the name to get any room.
    int fixed = 0;
    for (const Cell& c : cells)
        fixed += c.width;
    std::vector<Column> columns;
    int left = 0;
    Align before = Align::Left;
    for (const Cell& c : cells) {
        const int width = c.width > 0 ? c.width : band - fixed;
        // A text read from its start keeps off the figures that end where its cell begins.
        const int lead = before == Align::Right && c.align == Align::Left ? Gap : 0;
        // Only the unit is shifted: it is the one left-aligned cell after a right-aligned one. It
        // starts 120 further right and is 120 narrower, so its right edge stays where it was.
        columns.push_back({c.heading, c.headingName, c.field, left + lead, width - lead, c.align, c.summed});
        // Advances by the whole cell, lead included, so that the next column starts at the cell's
        // end and the last one ends at the band's edge.
        left += width;
        before = c.align;
    }
    return columns;
}

// Returns a reference into `columns`, so the vector has to outlive it and stay unchanged. A field
// that is not among the columns is a programming error and throws; asking for "ValuationCost2" in
// a quantities layout would do so.
const Column& columnOf(const std::vector<Column>& columns, const char* field)
{
    for (const Column& c : columns)
        if (qstrcmp(c.field, field) == 0)
            return c;
    throw std::logic_error("no such balance column");
}

// ItemValues holds the raw integer of a money amount, not a plain number, so its fields and sums
// have to be made as money. The cost is a plain real and prints as an ordinary figure.
bool isMoney(const Column& c)
{
    return QLatin1String(c.field) == QLatin1String("ItemValues");
}

// The column headings on their grey ground, at `top`.
void addHeadings(report::Section& s, const std::vector<Column>& columns, int top, const FontSpec& font)
{
    for (const Column& c : columns)
        s.add(Control::label(QString::fromLatin1(c.headingName), {c.left, top, c.width, 285},
                             QString::fromLatin1(c.heading)))
            .withFont(font)
            .aligned(c.align)
            .filled(Grey);
}

// The sums of the summed columns at `top`, named `prefix` and a number.
void addSums(report::Section& s, const std::vector<Column>& columns, int top, const FontSpec& font,
             const QString& prefix)
{
    // Counts the summed columns only, so the numbers have no gaps: with "SubSum" the opening
    // balance is SubSum1, the closing balance SubSum4 and the value, where printed, SubSum5.
    int n = 0;
    for (const Column& c : columns) {
        if (!c.summed)
            continue;
        // The sum takes the same left edge and width as its column, which puts it right under the
        // figures. It may outgrow them, hence the request to print it whole.
        s.add(Control::sum(prefix + QString::number(++n), {c.left, top, c.width, 285}, QString::fromLatin1(c.field),
                           Amount, isMoney(c) ? ValueKind::Money : ValueKind::Auto))
            .withFont(font)
            .aligned(Align::Right)
            .widestWhole();
    }
}

// The labels without text are placeholders. stockBalanceCaptions() fills ReportDate, BrandLbl and
// LocLbl under the section name "Section4", so these names have to stay the same in both
// functions.
void reportHeader(report::Section& s, int width, bool grouped)
{
    s.name = QStringLiteral("Section4");
    s.height = 1440;
    s.add(Control::label(QStringLiteral("CoName"), {0, 0, width, grouped ? 432 : 420}, QString()))
        .withFont(arial(14.25, true, false));
    s.add(Control::label(QStringLiteral("ReportLabel"), {0, 432, width, 285}, QStringLiteral("Inventory Balances")))
        .withFont(arial(12, true, true));
    s.add(Control::label(QStringLiteral("ReportDate"), {0, 720, width, 285}, QString())).withFont(arial(12, true, true));
    s.add(Control::label(QStringLiteral("BrandLbl"), {0, 1152, width / 2, 285}, QString())).withFont(arial(9, true, true));
    s.add(Control::label(QStringLiteral("LocLbl"), {width / 2, 1152, width / 2, 285}, QString()))
        .withFont(arial(9, true, true))
        .aligned(Align::Right);
}

void pageFooter(report::Section& s, int width)
{
    s.name = QStringLiteral("Section3");
    s.height = 384;
    const FontSpec f = arial(8.25, false, true);
    s.add(Control::line(QStringLiteral("Line1"), 0, 144, width, 144));
    s.add(Control::label(QStringLiteral("Label7"), {0, 144, 1725, 240}, QStringLiteral("Date %d"))).withFont(f);
    s.add(Control::label(QStringLiteral("Label8"), {(width - 2010) / 2, 144, 2010, 240},
                         QStringLiteral("Page  %p  of  %P")))
        .withFont(f)
        .aligned(Align::Center);
    // The right third of the line. Taking the width as the remainder keeps the label ending at the
    // edge despite integer division: a width of 10000 gives a start of 6666 and a width of 3334.
    const int byLeft = width * 2 / 3;
    s.add(Control::label(QStringLiteral("PrintByLbl"), {byLeft, 144, width - byLeft, 240}, QString()))
        .withFont(f)
        .aligned(Align::Right)
        .growing();
}

// Adds one field per column, named Text1, Text2 and so on in print order. The field's kind follows
// the column: money for the value, a formatted figure for other right-aligned columns, plain text
// for the rest.
void detail(report::Section& s, const std::vector<Column>& columns, int height)
{
    s.name = QStringLiteral("Section1");
    s.height = height;
    const FontSpec f = arial(8.25, false, false);
    int n = 0;
    for (const Column& c : columns) {
        const QString name = QStringLiteral("Text%1").arg(++n);
        const QRect r{c.left, 0, c.width, 285};
        const QString field = QString::fromLatin1(c.field);
        Control& control = isMoney(c) ? s.add(Control::moneyField(name, r, field, Amount))
                           : c.align == Align::Right ? s.add(Control::field(name, r, field, Amount))
                                                     : s.add(Control::field(name, r, field));
        control.withFont(f).aligned(c.align);
        // The name has the leftover width and wraps into more lines, while codes and figures must
        // not be cut or broken and so ask for the width they need.
        if (field == QLatin1String("ItemName"))
            control.growing();
        if (field == QLatin1String("ItemCode") || c.align == Align::Right)
            control.widestWhole();
    }
}

} // namespace

BalanceLayout balanceLayoutFor(bool grouped, bool values)
{
    if (grouped)
        return values ? BalanceLayout::Values : BalanceLayout::Quantities;
    return values ? BalanceLayout::RangeValues : BalanceLayout::RangeQuantities;
}

// Page settings come first, since the printable width and with it every column depends on them.
// The sections are then filled for one of two shapes: nested groups with headings per
// sub-category, or a flat list with headings per page.
report::Layout stockBalanceLayout(BalanceLayout which)
{
    const bool values = hasValues(which);
    const bool grouped = isGrouped(which);

    report::Layout l;
    // The values are too many figures for a portrait sheet. The quantities print portrait, as
    // drawn, and turn landscape only where the codes or figures printed need more than a
    // portrait sheet leaves beside the name's heading.
    if (values)
        l.page.orientation = report::Orientation::Landscape;
    else
        l.page.landscapeWhenCramped = true;
    // Half an inch on each side. The margins and the orientation have to be set before
    // printableWidth() is read below.
    l.page.leftMargin = l.page.rightMargin = 720;
    l.page.topMargin = l.page.bottomMargin = 720;
    const int width = l.page.printableWidth();
    // The font is the one detail() prints with, as the unit column is measured in it; a larger
    // detail font set in one place only would make the units too wide for their column.
    const std::vector<Column> columns = columnsOf(values, width, arial(8.25, false, false));
    const Column& code = columnOf(columns, "ItemCode");
    const Column& name = columnOf(columns, "ItemName");

    l.name = QString::fromLatin1(which == BalanceLayout::Quantities     ? "StockBalRpt"
                                 : which == BalanceLayout::Values       ? "StockBalRpt2"
                                 : which == BalanceLayout::RangeQuantities ? "StockBalRptRange"
                                                                           : "StockBalRptRange2");
    l.caption = QStringLiteral("Inventory Balances");
    l.reportWidth = width;
    l.font = arial(8.25, false, false);
    reportHeader(l.reportHeader, width, grouped);
    l.pageHeader.name = QStringLiteral("Section2");
    l.reportFooter.name = QStringLiteral("Section5");

    if (grouped) {
        // The category is added before the sub-category, which makes it the outer group. The
        // chapter names "level2" and "level3" are those balancePrintShape() gives its nested rows.
        report::Group& category = l.addGroup(QStringLiteral("Section6"), QStringLiteral("Section7"));
        category.chapter = QStringLiteral("level2");
        report::Section& ch = category.header;
        // With values the grey band starts 144 lower, which leaves a space above each category;
        // 144 + 285 = 429 fits the height of 435.
        const int bandTop = values ? 144 : 0;
        ch.height = values ? 435 : 288;
        const FontSpec groupFont = arial(11.25, true, true);
        ch.add(Control::box(QStringLiteral("Shape1"), {0, bandTop, width, values ? 285 : 288}, Grey));
        ch.add(Control::field(QStringLiteral("CatID"), {0, bandTop, code.width, 285}, QStringLiteral("CatID")))
            .withFont(groupFont)
            .aligned(Align::Center);
        // Starts under the item name and runs to the right edge, so a long category name may use
        // the room above the figures.
        ch.add(Control::field(QStringLiteral("CatName"), {name.left, bandTop, width - name.left, 285},
                              QStringLiteral("CatName")))
            .withFont(groupFont);

        report::Group& subCategory = l.addGroup(QStringLiteral("Section8"), QStringLiteral("Section9"));
        subCategory.chapter = QStringLiteral("level3");
        report::Section& sh = subCategory.header;
        sh.height = values ? 717 : 720;
        const FontSpec subFont = values ? groupFont : arial(9, true, true);
        sh.add(Control::field(QStringLiteral("SubCatID"), {0, 144, code.width, 285}, QStringLiteral("SubCatID")))
            .withFont(subFont)
            .aligned(Align::Center);
        sh.add(Control::field(QStringLiteral("SubCatName"), {name.left, 144, width - name.left, 285},
                              QStringLiteral("SubCatName")))
            .withFont(subFont);
        // The headings repeat for each sub-category, below its title. They end at 432 + 285 = 717,
        // the section's height in the values layout, so they sit directly on the first item.
        addHeadings(sh, columns, 432, arial(8.25, false, true));

        report::Section& sf = subCategory.footer;
        sf.height = 285;
        addSums(sf, columns, 0, arial(8.25, true, false), QStringLiteral("SubSum"));
        // Adding the second group may move the first: reach it again by name.
        report::Section& cf = *l.section(u"Section7");
        // Room for one line that starts at 72 and ends at 357.
        cf.height = 400;
        cf.add(Control::label(QStringLiteral("Label10"), {name.left, 72, name.width, 285}, QStringLiteral("Totals")))
            .withFont(arial(9, true, true))
            .aligned(Align::Right);
        addSums(cf, columns, 72, arial(9, true, false), QStringLiteral("CatSum"));
        detail(l.detail, columns, 287);
        if (values) {
            l.reportFooter.height = 435;
            l.reportFooter.add(Control::box(QStringLiteral("Shape2"), {0, 144, width, 285}, Grey));
            // The grand total at the right edge, wide enough for the sum of every category (tens
            // of billions at its face).
            const int totalLeft = width - 2100;
            // The label fills the space from 6048 to 144 short of the total. With a width of 14400
            // the total starts at 12300 and the label is 12300 - 144 - 6048 = 6108 wide.
            l.reportFooter.add(
                Control::label(QStringLiteral("TLbl"), {6048, 144, totalLeft - 144 - 6048, 285}, QString()))
                .withFont(arial(11.25, true, true))
                .aligned(Align::Right);
            l.reportFooter.add(Control::sum(QStringLiteral("Function1"), {totalLeft, 144, width - totalLeft, 285},
                                            QStringLiteral("ItemValues"), Amount, ValueKind::Money))
                .withFont(arial(11.25, true, false))
                .aligned(Align::Right);
        }
    } else {
        // No groups: the headings head every page.
        l.pageHeader.height = 550;
        l.pageHeader.add(Control::box(QStringLiteral("Shape1"), {0, 144, width, 285}, Grey));
        // The headings lie on the grey box, from 144 to 429, and the height of 550 leaves some
        // space before the first row.
        addHeadings(l.pageHeader, columns, 144, arial(9, true, true));
        detail(l.detail, columns, 290);
        l.reportFooter.height = 435;
        l.reportFooter.add(Control::box(QStringLiteral("Shape2"), {0, 144, width, 285}, Grey));
        l.reportFooter.add(Control::label(QStringLiteral("Label10"), {name.left, 144, name.width, 285},
                                          QStringLiteral("Totals")))
            .withFont(arial(9, true, true))
            .aligned(Align::Right);
        // Here the report footer sums each summed column, under the column itself, while the
        // grouped values layout prints a single grand total there.
        addSums(l.reportFooter, columns, 144, arial(9, true, false), QStringLiteral("Function"));
    }
    pageFooter(l.pageFooter, width);
    return l;
}

// Each entry names a section, a control in it and the text to show. `which` has to be the layout
// the captions are used with, because the section of the headings and the presence of some labels
// depend on it.
report::HeaderCaptions stockBalanceCaptions(BalanceLayout which, const BalancePrintTexts& t)
{
    report::HeaderCaptions c;
    c.bizName = t.bizName;
    c.userName = t.userName;
    const QString header = QStringLiteral("Section4");
    c.own = {
        {header, QStringLiteral("ReportDate"), periodLine(t.from, t.to)},
        {header, QStringLiteral("BrandLbl"), t.brand ? QStringLiteral("Brand: ") + *t.brand : QStringLiteral("All Brands")},
        {header, QStringLiteral("LocLbl"),
         t.location ? QStringLiteral("Inventory Location: ") + *t.location : QStringLiteral("All Inventory Locations")},
    };
    // Only the value layouts have these two headings; they replace the plain "Cost" and "Value"
    // set by columnsOf().
    if (hasValues(which)) {
        const QString headings = isGrouped(which) ? QStringLiteral("Section8") : QStringLiteral("Section2");
        c.own.append({headings, QStringLiteral("CLbl"), QStringLiteral("Cost ") + t.currencySymbol});
        c.own.append({headings, QStringLiteral("VLbl"), QStringLiteral("Value ") + t.currencySymbol});
    }
    // The range layout with values has no "TLbl": its footer carries the fixed text "Totals"
    // instead.
    if (which == BalanceLayout::Values)
        c.own.append({QStringLiteral("Section5"), QStringLiteral("TLbl"),
                      QStringLiteral("Total Value of Inventory in Hand ") + t.currencySymbol});
    return c;
}

std::shared_ptr<const report::DataSource> balancePrintData(db::Connection& conn, const BalanceRequest& r)
{
    // runBalances() has already written the rounded values into the rows, so they can be printed
    // as they are. Its returned total is not needed, as the layout sums the column itself.
    if (r.items == BalanceRequest::Items::Range) {
        db::Recordset rows;
        runBalances(conn, rows, r);
        return std::make_shared<report::RecordsetSource>(rows);
    }
    // The nested rows come with ItemValues empty. This works out the value of one item row through
    // the same shell::stockValue() that runBalances() uses, and hands it over as the raw integer
    // the money fields expect.
    const auto value = [](const report::DataSource& rows, int row) {
        const double quantity = db::value::toReal(rows.value(row, rows.columnIndex(u"ClBal")));
        const double cost = db::value::toReal(rows.value(row, rows.columnIndex(u"ValuationCost2")));
        return QVariant::fromValue<qlonglong>(shell::stockValue(quantity, cost).raw());
    };
    // The path level2, level3 leads to the item rows, the only level that has a closing quantity
    // and a cost.
    return withComputedColumn(report::ShapeSource::of(db::Shape::open(conn, balancePrintShape(r))),
                              {QStringLiteral("level2"), QStringLiteral("level3")}, QStringLiteral("ItemValues"), value);
}

} // namespace reports

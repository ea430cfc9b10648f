/*
 * Describes the two printed stock ledgers as report::Layout values and supplies the texts for
 * their blank labels. The layout functions place controls in named sections and tie the fields to
 * columns by name; the caption functions then address a label by its section name and control
 * name, so those strings must agree between the two. Both cards share the quantity and unit column
 * positions, the fonts and the page footer. The single card keeps its headings in the page header
 * and its totals in the report footer, while the multi card keeps them in the header and footer of
 * a group.
 */
#include "reports/inventory/BinLayouts.h"

#include "platform/text/Format.h"

namespace reports {

namespace {

using report::Align;
using report::Control;
using report::FontSpec;

// Positions are in twips, 20 to the point, so the printed width is 7 inches.
constexpr int Width = 10080;
// The quantities end a gap (6 pt) before the unit column, whose heading and values start
// together at its left and hold the widest unit (five characters, "WWWWW") whole at 9 pt; the
// party's name, which wraps, gives them the room.
constexpr int QtyInLeft = 4674;
// The three quantity columns step by 1440 (4674, 6114, 7554), and the last one ends at 8994, which
// is 120 twips or 6 pt before UnitLeft.
constexpr int QtyOutLeft = 6114;
constexpr int BalanceLeft = 7554;
constexpr int UnitLeft = 9114;
// Reaches the right edge exactly: 9114 + 966 = 10080. Moving UnitLeft means changing this by the
// same amount.
constexpr int UnitWidth = 966;
const QColor Shade(224, 224, 224);
const QColor Rule(128, 128, 128);
// The part after the semicolon is for negatives, so -5 prints as (5.00). There is no thousands
// separator: 1234.5 prints as 1234.50.
const QString Quantity = QStringLiteral("0.00;(0.00)");
const QString Grouped = QStringLiteral("#,##0.00;(#,##0.00)");
// Unlike the other formats it has no second part, so a summed column has no bracketed form.
const QString Sum = QStringLiteral("#,##0.00");
// The single card's brought-forward and closing quantities.
const QString Balance = QStringLiteral("#,##0.00; (#,##0.00)");

FontSpec arial(double size, bool bold = false, bool italic = false)
{
    FontSpec f{QStringLiteral("Arial"), size, bold};
    // Set apart because the braces above give only family, size and weight.
    f.italic = italic;
    return f;
}

// A column heading, standing on the grey of the band under it (a fill of its own would cut
// the band's border).
void heading(report::Section& s, const QString& name, QRect rect, const QString& text, Align align)
{
    s.add(Control::label(name, rect, text)).withFont(arial(9, true, true)).aligned(align);
}

// Each caller adds its band before the labels that stand on it; keep that order, so that the fill
// lies under the text.
void shadedBand(report::Section& s, const QString& name, QRect rect)
{
    s.add(Control::box(name, rect, Shade, Rule));
}

// "Date %d", "Page  %p  of  %P" and "Printed By: ..." under a grey rule, as section "Section3".
void pageFooter(report::Section& s, int height, bool growingPrintBy)
{
    // Both cards call this, so the footer carries the same section and control names on each of
    // them.
    s.name = QStringLiteral("Section3");
    s.height = height;
    const FontSpec italic = arial(8.25, false, true);
    Control& line = s.add(Control::line(QStringLiteral("Line1"), 0, 144, Width, 144));
    line.foreColour = Rule;
    s.add(Control::label(QStringLiteral("Label4"), {0, 144, 1725, 240}, QStringLiteral("Date %d"))).withFont(italic);
    s.add(Control::label(QStringLiteral("Label5"), {4176, 144, 2010, 240}, QStringLiteral("Page  %p  of  %P")))
        .withFont(italic)
        .aligned(Align::Center);
    // Stays blank here and ends at the right edge, 6480 + 3600 = 10080. The caption functions hand
    // over the user's name apart from their own list of texts.
    Control& printBy = s.add(Control::label(QStringLiteral("PrintByLbl"), {6480, 144, 3600, 240}, QString()));
    printBy.withFont(italic).aligned(Align::Right);
    printBy.canGrow = growingPrintBy;
}

// The brought-forward and closing quantities of the single card are labels and not fields, so they
// have to be formatted here before they are handed over as text.
QString balanceText(double value)
{
    return text::formatNumber(value, Balance);
}

} // namespace

// Lays out the card for one item. Nothing is grouped, because the whole report is that item: its
// code, period and location stand once in the report header. The labels created with an empty text
// are the ones stockBinRptCaptions fills, and the lower-case field names are columns of binQuery.
report::Layout stockBinRptLayout()
{
    report::Layout l;
    l.name = QStringLiteral("StockBinRpt");
    l.caption = QStringLiteral("Inventory Ledgers");
    l.reportWidth = 10086;
    // With both margins the sheet needs 10086 + 1800 = 11886 twips, which fits the 11906 of an A4
    // page.
    l.page.leftMargin = l.page.rightMargin = 900;
    l.page.topMargin = l.page.bottomMargin = 720;
    l.font = arial(9);

    l.reportHeader.name = QStringLiteral("Section4");
    l.reportHeader.height = 1440;
    l.reportHeader.add(Control::label(QStringLiteral("CoName"), {0, 0, Width, 435}, QString())).withFont(arial(14.25, true));
    l.reportHeader.add(Control::label(QStringLiteral("BinItem"), {0, 432, Width, 288}, QString()))
        .withFont(arial(12, true, true));
    l.reportHeader.add(Control::label(QStringLiteral("BinDate"), {0, 720, Width, 288}, QString()))
        .withFont(arial(12, true, true));
    l.reportHeader.add(Control::label(QStringLiteral("LocLbl"), {0, 1152, Width, 285}, QString()))
        .withFont(arial(9.75, true, true));

    l.pageHeader.name = QStringLiteral("Section2");
    // Two rows: the band of 285, then the brought-forward row, which starts at 288 and is 285
    // high, 573 in all.
    l.pageHeader.height = 573;
    shadedBand(l.pageHeader, QStringLiteral("Shape1"), {0, 0, Width, 285});
    // The reference column is as wide as the widest kind's caption and an eight-digit serial
    // with a gap on both sides; a short date needs less.
    heading(l.pageHeader, QStringLiteral("Label1"), {0, 0, 936, 285}, QStringLiteral("Date"), Align::Center);
    // The columns before the quantities must add up to QtyInLeft: 936 + 1368 + 2370 = 4674. Width
    // given to one of them has to come from another.
    heading(l.pageHeader, QStringLiteral("Label2"), {936, 0, 1368, 285}, QStringLiteral("Tran. No."), Align::Center);
    // Over the names it heads.
    heading(l.pageHeader, QStringLiteral("Label3"), {2304, 0, 2370, 285}, QStringLiteral("Party Name"), Align::Left);
    heading(l.pageHeader, QStringLiteral("Label6"), {QtyInLeft, 0, 1446, 285}, QStringLiteral("Qty In"), Align::Right);
    heading(l.pageHeader, QStringLiteral("Label7"), {QtyOutLeft, 0, 1446, 285}, QStringLiteral("Qty Out"), Align::Right);
    heading(l.pageHeader, QStringLiteral("Label8"), {BalanceLeft, 0, 1440, 285}, QStringLiteral("Balance"), Align::Right);
    heading(l.pageHeader, QStringLiteral("Label9"), {UnitLeft, 0, UnitWidth, 285}, QStringLiteral("Unit"), Align::Left);
    // The brought-forward pair. The row keeps its height when both labels are blank, so the lines
    // start at the same place with or without an opening.
    l.pageHeader.add(Control::label(QStringLiteral("Bal1"), {2304, 288, 3936, 285}, QString()))
        .withFont(arial(9, false, true))
        .aligned(Align::Right);
    l.pageHeader.add(Control::label(QStringLiteral("Bal2"), {BalanceLeft, 288, 1440, 285}, QString()))
        .withFont(arial(9, false, true))
        .aligned(Align::Right);

    l.detail.name = QStringLiteral("Section1");
    l.detail.height = 288;
    l.detail.add(Control::field(QStringLiteral("Text1"), {0, 0, 936, 285}, QStringLiteral("trandate"),
                                QStringLiteral("dd-MM-yy"), report::ValueKind::Date))
        .aligned(Align::Center);
    l.detail.add(Control::field(QStringLiteral("Text2"), {936, 0, 1368, 285}, QStringLiteral("tranrefshort")))
        .aligned(Align::Center);
    l.detail.add(Control::field(QStringLiteral("Text3"), {2304, 0, 2370, 285}, QStringLiteral("text1"))).growing();
    // Each quantity ends a little before the next column starts, so that a quantity made
    // smaller to fit its column still stands a space clear of the one beside it.
    l.detail.add(Control::field(QStringLiteral("Text4"), {QtyInLeft, 0, 1434, 285}, QStringLiteral("stockin"), Quantity))
        .aligned(Align::Right);
    // Ends at 6114 + 1434 = 7548, six twips before BalanceLeft.
    l.detail.add(Control::field(QStringLiteral("Text5"), {QtyOutLeft, 0, 1434, 285}, QStringLiteral("stockout"), Quantity))
        .aligned(Align::Right);
    // May use the full 1440, as the gap before the unit column follows it. The value is the
    // running quantity that runBin wrote into the recordset, not the one the statement returned.
    l.detail.add(Control::field(QStringLiteral("Text6"), {BalanceLeft, 0, 1440, 285}, QStringLiteral("balance"), Quantity))
        .aligned(Align::Right);
    l.detail.add(Control::field(QStringLiteral("Text7"), {UnitLeft, 0, UnitWidth, 285}, QStringLiteral("unit")));

    // The height just holds the labels: they start at 144 and are 240 high.
    pageFooter(l.pageFooter, 384, false);

    l.reportFooter.name = QStringLiteral("Section5");
    l.reportFooter.height = 435;
    shadedBand(l.reportFooter, QStringLiteral("Shape2"), {0, 144, Width, 285});
    const FontSpec bold = arial(9, true);
    // Right-aligned to end at 3066 + 1575 = 4641, a little before the first sum at 4674.
    l.reportFooter.add(Control::label(QStringLiteral("Label10"), {3066, 144, 1575, 285}, QStringLiteral("Totals")))
        .withFont(arial(9, true, true))
        .aligned(Align::Right);
    l.reportFooter.add(Control::sum(QStringLiteral("Function1"), {QtyInLeft, 144, 1437, 285}, QStringLiteral("stockin"), Sum))
        .withFont(bold);
    l.reportFooter.add(Control::sum(QStringLiteral("Function2"), {QtyOutLeft, 144, 1443, 285}, QStringLiteral("stockout"), Sum))
        .withFont(bold);
    // A label and not a sum, since adding up a running balance would mean nothing; it receives the
    // closing quantity of the run.
    l.reportFooter.add(Control::label(QStringLiteral("Total1"), {BalanceLeft, 144, 1440, 285}, QString()))
        .withFont(bold)
        .aligned(Align::Right);
    return l;
}

report::HeaderCaptions stockBinRptCaptions(const QString& bizName, const QString& userName, const StockBinTexts& t)
{
    report::HeaderCaptions c;
    c.bizName = bizName;
    c.userName = userName;
    const QString header = QStringLiteral("Section4");
    // The opening is tested for presence, not for value: an opening of 0 still prints its caption
    // and 0.00, and only a missing one blanks both labels. In the same way a missing location, not
    // an empty name, gives the wording for all locations.
    c.own = {
        {header, QStringLiteral("BinItem"), t.itemCode + QStringLiteral("   ") + t.itemName},
        {header, QStringLiteral("BinDate"), t.period},
        {header, QStringLiteral("LocLbl"),
         t.location ? QStringLiteral("Inventory Location: ") + *t.location : QStringLiteral("All Inventory Locations")},
        {QStringLiteral("Section2"), QStringLiteral("Bal1"),
         t.opening ? QStringLiteral("Balance Brought Forward") : QString()},
        {QStringLiteral("Section2"), QStringLiteral("Bal2"), t.opening ? balanceText(*t.opening) : QString()},
        {QStringLiteral("Section5"), QStringLiteral("Total1"), balanceText(t.closing)},
    };
    return c;
}

// Lays out many items in one report. What the single card prints once per report stands here in a
// group header and footer, so headings, brought-forward quantity and totals come again for each
// item.
report::Layout stockBinRptMultiLayout(bool period, bool newPage)
{
    report::Layout l;
    l.name = QStringLiteral("StockBinRptMulti");
    l.caption = QStringLiteral("Inventory Ledgers");
    l.reportWidth = Width;
    l.page.leftMargin = l.page.rightMargin = 900;
    l.page.topMargin = l.page.bottomMargin = 720;
    l.font = arial(9);
    // The report's own header and footer take no space; the company name stands in the page header
    // instead.
    l.reportHeader.height = 0;
    l.reportFooter.height = 0;

    l.pageHeader.name = QStringLiteral("Section2");
    l.pageHeader.height = 400;
    l.pageHeader.add(Control::label(QStringLiteral("CoName"), {0, 0, Width, 285}, QString()))
        .withFont(arial(12, true))
        .aligned(Align::Right);

    report::Group& item = l.addGroup(QStringLiteral("Section6"), QStringLiteral("Section7"));
    item.chapter = QStringLiteral("childcmd");
    report::Section& head = item.header;
    // Ends with the brought-forward row, 1008 + 288 = 1296.
    head.height = 1296;
    shadedBand(head, QStringLiteral("Shape1"), {0, 0, Width, 645});
    head.add(Control::field(QStringLiteral("Text8"), {144, 50, 9936, 345}, QStringLiteral("InvName")))
        .withFont(arial(12, true, true));
    head.add(Control::label(QStringLiteral("DateLbl"), {144, 350, 9936, 300}, QString())).withFont(arial(9.75, true, true));
    // As on the single card: room for the widest reference, taken from the date and the name.
    heading(head, QStringLiteral("Label1"), {0, 720, 864, 288}, QStringLiteral("Date"), Align::Center);
    heading(head, QStringLiteral("Label2"), {864, 720, 1368, 285}, QStringLiteral("Tran. No."), Align::Center);
    heading(head, QStringLiteral("Label3"), {2232, 720, 2016, 285}, QStringLiteral("Party Name"), Align::Left);
    heading(head, QStringLiteral("Label6"), {QtyInLeft, 720, 1440, 288}, QStringLiteral("Qty In"), Align::Right);
    heading(head, QStringLiteral("Label7"), {QtyOutLeft, 720, 1440, 288}, QStringLiteral("Qty Out"), Align::Right);
    heading(head, QStringLiteral("Label8"), {BalanceLeft, 720, 1440, 285}, QStringLiteral("Balance"), Align::Right);
    heading(head, QStringLiteral("Label9"), {UnitLeft, 720, UnitWidth, 285}, QStringLiteral("Unit"), Align::Left);
    Control& bbf1 = head.add(Control::label(QStringLiteral("BBF1"), {2160, 1008, 2445, 288},
                                            QStringLiteral("Balance Brought Forward ...")));
    bbf1.withFont(arial(9, false, true));
    Control& bbf2 = head.add(Control::field(QStringLiteral("BBF2"), {BalanceLeft, 1008, 1440, 285}, QStringLiteral("OpBalance"), Grouped));
    bbf2.withFont(arial(9)).aligned(Align::Right);
    // The pair is hidden and not left out, so the header has the same height and the same controls
    // with or without a period.
    bbf1.visible = period;
    bbf2.visible = period;

    report::Section& foot = item.footer;
    foot.height = 700;
    // Breaking after the footer keeps an item's totals on the page of its last lines and starts
    // the next item on a new one.
    foot.forcePageBreak = newPage ? report::BreakAfter : report::NoBreak;
    const FontSpec bold = arial(9, true);
    foot.add(Control::label(QStringLiteral("Label10"), {3354, 144, 1290, 285}, QStringLiteral("Totals")))
        .withFont(arial(9, true, true))
        .aligned(Align::Right);
    foot.add(Control::sum(QStringLiteral("Function1"), {QtyInLeft, 144, 1440, 285}, QStringLiteral("StockIn"), Sum)).withFont(bold);
    foot.add(Control::sum(QStringLiteral("Function2"), {QtyOutLeft, 144, 1440, 285}, QStringLiteral("StockOut"), Sum)).withFont(bold);
    // Taken from the item's own row like OpBalance above, while the two totals beside it are
    // summed from the lines.
    foot.add(Control::field(QStringLiteral("Text9"), {BalanceLeft, 144, 1440, 285}, QStringLiteral("ClBalance"), Grouped))
        .withFont(bold)
        .aligned(Align::Right);

    l.detail.name = QStringLiteral("Section1");
    l.detail.height = 288;
    l.detail.add(Control::field(QStringLiteral("Text1"), {0, 0, 864, 285}, QStringLiteral("TranDate"),
                                QStringLiteral("dd-MM-yy"), report::ValueKind::Date))
        .aligned(Align::Center);
    l.detail.add(Control::field(QStringLiteral("Text2"), {864, 0, 1368, 285}, QStringLiteral("TranRefShort")))
        .aligned(Align::Center);
    // Wider than its heading: 2232 + 2442 = 4674 brings the name up to the Qty In column.
    l.detail.add(Control::field(QStringLiteral("Text3"), {2232, 0, 2442, 285}, QStringLiteral("Text1"))).growing();
    l.detail.add(Control::field(QStringLiteral("Text4"), {QtyInLeft, 0, 1440, 285}, QStringLiteral("StockIn"), Grouped))
        .aligned(Align::Right);
    l.detail.add(Control::field(QStringLiteral("Text5"), {QtyOutLeft, 0, 1452, 285}, QStringLiteral("StockOut"), Grouped))
        .aligned(Align::Right);
    l.detail.add(Control::field(QStringLiteral("Text6"), {BalanceLeft, 0, 1440, 285}, QStringLiteral("Balance"), Grouped))
        .aligned(Align::Right);
    l.detail.add(Control::field(QStringLiteral("Text7"), {UnitLeft, 0, UnitWidth, 285}, QStringLiteral("Unit")));

    pageFooter(l.pageFooter, 391, true);
    return l;
}

report::HeaderCaptions stockBinRptMultiCaptions(const QString& bizName, const QString& userName, const QString& period)
{
    report::HeaderCaptions c;
    c.bizName = bizName;
    c.userName = userName;
    // Must name the section that holds the CoName label, which on this card is the page header.
    c.coNameSection = QStringLiteral("Section2");
    // The one text that is the same for all items; names and quantities come from fields.
    c.own = {{QStringLiteral("Section6"), QStringLiteral("DateLbl"), period}};
    return c;
}

} // namespace reports

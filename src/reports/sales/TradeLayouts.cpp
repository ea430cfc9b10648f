/*
 * Builds the printed layouts of the sale and purchase reports in four shapes: a line per document,
 * per item of a document, per party and per item. Each layout function places named controls in
 * bands and binds them to column names, and its matching captions function supplies the texts that
 * vary from print to print, addressed by section and control name. Those names tie the two halves
 * together and must change in both. The helpers at the top hold the title, heading and footer
 * bands that several layouts share. Nothing is kept between calls; each one returns a new value.
 */
#include "reports/sales/TradeLayouts.h"

#include "reports/common/LayoutParts.h"

namespace reports {

namespace {

using namespace layoutparts;
using report::Align;
using report::Control;
using report::FontSpec;

// A column's left edge and width, in the units of the report's width. A column's heading, detail
// field and total are placed from the same constant, so they stay in line when it changes.
struct Column {
    int left;
    int width;
};

// Joins a column's horizontal place with a vertical one. With a column at 5040 of width 1005, a
// top of 60 and a height of 270 give a box from 5040 to 6045 across and 60 to 330 down. The
// default height is that of an ordinary detail line.
QRect at(Column c, int top, int height = 255)
{
    return {c.left, top, c.width, height};
}

// Company name, title and period line, each a full-width line at the left.
void titleBand(report::Section& s, int width, const QString& title)
{
    s.name = QStringLiteral("Section4");
    // The three lines end at 360, 730 and 1090, inside this height; making one taller means moving
    // those below it and the height too.
    s.height = 1150;
    s.add(Control::label(QStringLiteral("CoName"), {0, 0, width, 360}, QString())).withFont(arial(14.25, true, false));
    s.add(Control::label(QStringLiteral("ReportLabel"), {0, 400, width, 330}, title)).withFont(arial(12, true, true));
    // Starts empty: the captions functions fill the period in under the names Section4 and
    // ReportDate.
    s.add(Control::label(QStringLiteral("ReportDate"), {0, 760, width, 330}, QString())).withFont(arial(12, true, true));
}

// A rule, the printing date at the left, the page count centred, the user at the right.
void pageFooterBand(report::Section& s, int width)
{
    s.name = QStringLiteral("Section3");
    s.height = 420;
    const FontSpec f = arial(8.25, false, true);
    s.add(Control::line(QStringLiteral("Line1"), 0, 40, width, 40));
    // The percent marks here and in the page label stand for values that are known only while
    // printing.
    s.add(Control::label(QStringLiteral("Label7"), {0, 100, 3000, 255}, QStringLiteral("Date %d"))).withFont(f);
    // The box is 3000 wide around the middle: for a width of 12975 it starts at 6487 - 1500 =
    // 4987, the integer division dropping the half unit.
    s.add(Control::label(QStringLiteral("Label10"), {width / 2 - 1500, 100, 3000, 255}, QStringLiteral("Page  %p  of  %P")))
        .withFont(f)
        .aligned(Align::Center);
    // The layout functions are not given a user, so the text stays empty here; the name travels in
    // the captions' userName.
    s.add(Control::label(QStringLiteral("PrintByLbl"), {width - 4000, 100, 4000, 255}, QString()))
        .withFont(f)
        .aligned(Align::Right);
}

// The register with a line per document uses this as its title, the item report only as its
// caption; the detail and party layouts word their own.
QString titleOf(TradeSide side)
{
    return side == TradeSide::Sale ? QStringLiteral("Sale Report") : QStringLiteral("Purchase Report");
}

// The grey band of a kind with its name, and a row of column captions under it.
struct Heading {
    // Name and text are converted with fromLatin1, so what is written in these tables has to stay
    // within Latin-1.
    const char* name;
    Column col;
    const char* text;
    Align align;
};

// Fills the kind's header for the detail and party layouts. The box spans 20 to 380 with the
// kind's name inside it at 50 to 350, and the captions follow at 430 to 685, which leaves a small
// gap before the band ends at 720.
void kindHeader(report::Section& h, int width, const FontSpec& captionFont, std::initializer_list<Heading> headings)
{
    h.height = 720;
    h.add(Control::box(QStringLiteral("Shape1"), {0, 20, width, 360}, Grey));
    h.add(Control::field(QStringLiteral("TypeName"), {60, 50, 6000, 300}, QStringLiteral("TypeName")))
        .withFont(arial(12, true, true));
    for (const Heading& c : headings)
        h.add(Control::label(QString::fromLatin1(c.name), at(c.col, 430), QString::fromLatin1(c.text)))
            .withFont(captionFont)
            .aligned(c.align);
}

// Starts a portrait layout with margins, font, title band and an empty page header; the caller
// still has to add the group, the detail line and the footers. The margins are only a starting
// point: the party layout keeps them, the detail layout replaces the left and right ones.
report::Layout portraitLayout(const QString& name, const QString& title, int width)
{
    report::Layout l;
    l.name = name;
    l.caption = title;
    l.page.leftMargin = 800;
    l.page.rightMargin = 500;
    l.page.topMargin = l.page.bottomMargin = 500;
    l.reportWidth = width;
    l.font = arial(9, false, false);
    titleBand(l.reportHeader, width, title);
    // The page header is named but given no height, as the column captions stand in the group's
    // header.
    l.pageHeader.name = QStringLiteral("Section2");
    l.pageHeader.height = 0;
    return l;
}

} // namespace

// Lays out the register with one line per document, grouped by kind, with totals under each kind
// and net totals at the end. The side decides only the title and which of the two number fields
// shows. The columns are placed at fixed positions first and spread over the sheet as the last
// step.
report::Layout salePurchLayout(TradeSide side)
{
    constexpr int Width = 12975;
    // The six number columns are drawn for ordinary figures and print wider only where the
    // figures printed need it (Control::widestWhole), the party's name giving the room and
    // wrapping in what it has.
    constexpr Column NumberCol{0, 1152};
    constexpr Column DateCol{1152, 1008};
    constexpr Column PartyCol{2160, 2880};
    // Only the quantity's left edge follows the party column, 2160 + 2880 = 5040. The columns
    // after it have fixed positions, so a wider party column would need them moved by hand.
    constexpr int NumbersLeft = PartyCol.left + PartyCol.width;
    constexpr Column QtyCol{NumbersLeft, 1005};
    constexpr Column BonusCol{6048, 864};
    constexpr Column GrossCol{6912, 1575};
    constexpr Column DiscountCol{8496, 1296};
    constexpr Column CarriageCol{9792, 1584};
    constexpr Column NetCol{11376, 1584};
    // The totals' captions end where the party's name does; the kind's name stands just
    // before "-- Gross Total".
    constexpr int CaptionsRight = NumbersLeft - 60;
    // The captions end at 5040 - 60 = 4980, so this one takes 2780 to 4980. The kind's name is
    // right-aligned in 0 to 2780, which makes the two read as one phrase for short and long names
    // alike.
    constexpr int GrossCaptionLeft = CaptionsRight - 2200;

    report::Layout l = landscapeLayout(QStringLiteral("SalePurch"), titleOf(side), Width);
    titleBand(l.reportHeader, Width, titleOf(side));
    l.pageHeader.name = QStringLiteral("Section2");
    l.pageHeader.height = 0;

    // This is the only group added here, so the reference, and those taken from it to the header
    // and the footer, stay usable throughout the function.
    report::Group& kind = l.addGroup(QStringLiteral("Section6"), QStringLiteral("Section7"));
    kind.chapter = QStringLiteral("Details");
    report::Section& h = kind.header;
    // The same measures as in kindHeader, written out again: a change made there does not reach
    // this layout.
    h.height = 720;
    h.add(Control::box(QStringLiteral("Shape1"), {0, 20, Width, 360}, Grey));
    h.add(Control::field(QStringLiteral("TypeName"), {60, 50, 6000, 300}, QStringLiteral("TypeName")))
        .withFont(arial(12, true, true));
    const FontSpec caption = arial(8.25, false, true);
    const struct {
        const char* name;
        Column col;
        const char* text;
        Align align;
    } captions[] = {
        {"Label1", NumberCol, "Invoice No.", Align::Center},  {"Label2", DateCol, "Date", Align::Center},
        {"Label3", PartyCol, "Party Name", Align::Left},      {"Label5", QtyCol, "Quantity", Align::Right},
        {"Label6", BonusCol, "Bonus", Align::Right},          {"Label8", GrossCol, "Gross Amount", Align::Right},
        {"Label9", DiscountCol, "Discount", Align::Right},    {"Label11", CarriageCol, "Carriage / Freight", Align::Right},
        {"Label12", NetCol, "Net Amount", Align::Right},
    };
    for (const auto& c : captions)
        h.add(Control::label(QString::fromLatin1(c.name), at(c.col, 430), QString::fromLatin1(c.text)))
            .withFont(caption)
            .aligned(c.align);

    l.detail.name = QStringLiteral("Section1");
    l.detail.height = 255;
    // One of the two number fields shows, by side.
    // The number is never broken in the middle: its column is as wide as its codes need
    // (Control::widestWhole), the party's name giving the room and the date moving with it; a
    // long reference wraps after its separators.
    l.detail.add(Control::field(QStringLiteral("TranRefShort"), at(NumberCol, 0), QStringLiteral("TranRefShort")))
        .aligned(Align::Center)
        .widestWhole()
        .growing()
        .visible = side == TradeSide::Sale;
    // Takes the same rectangle as TranRefShort, so the two conditions must stay opposites; with
    // both visible the numbers would print over each other.
    l.detail.add(Control::field(QStringLiteral("D1"), at(NumberCol, 0), QStringLiteral("D1")))
        .aligned(Align::Center)
        .widestWhole()
        .growing()
        .visible = side == TradeSide::Purchase;
    l.detail.add(Control::field(QStringLiteral("TranDate"), at(DateCol, 0), QStringLiteral("TranDate"),
                                QStringLiteral("dd-MM-yy"), report::ValueKind::Date))
        .aligned(Align::Center);
    l.detail.add(Control::field(QStringLiteral("Text1"), at(PartyCol, 0), QStringLiteral("Text1"))).growing();
    // Each row drives three controls: the figure in the line, the kind's sum and the net sum at
    // the end. For the money columns the last two read different columns: the gross amount adds
    // TrExclAmount under a kind but TotExTax at the end. Quantity and bonus use one column in both
    // places.
    const struct {
        const char* name;
        Column col;
        const char* field;
        const char* groupSum;
        const char* netSum;
    } numbers[] = {
        {"TotCrtn", QtyCol, "TotCrtn", "TotCrtn", "TotCrtn"},
        {"TotBonus", BonusCol, "TotBonus", "TotBonus", "TotBonus"},
        {"TrExclAmount", GrossCol, "TrExclAmount", "TrExclAmount", "TotExTax"},
        {"Discount", DiscountCol, "Discount", "Discount", "TotDiscount"},
        {"Carriage", CarriageCol, "Carriage", "Carriage", "TotCarriage"},
        {"TrAmount", NetCol, "TrAmount", "TrAmount", "TotAmount"},
    };
    // Captions are placed in both footers first; the sums join them in the loop below, where the
    // column table is walked once.
    report::Section& f = kind.footer;
    f.height = 400;
    f.add(Control::field(QStringLiteral("TypeName2"), {0, 60, GrossCaptionLeft, 270}, QStringLiteral("TypeName")))
        .withFont(arial(9, true, true))
        .aligned(Align::Right);
    // Left empty for salePurchCaptions, which finds it as Label4 in Section7 and adds the currency
    // symbol.
    f.add(Control::label(QStringLiteral("Label4"), {GrossCaptionLeft, 60, CaptionsRight - GrossCaptionLeft, 270}, QString()))
        .withFont(arial(9, true, true))
        .aligned(Align::Right);
    l.reportFooter.name = QStringLiteral("Section5");
    l.reportFooter.height = 480;
    l.reportFooter.add(Control::box(QStringLiteral("Shape2"), {0, 40, Width, 360}, Grey));
    // Runs from the party column to the captions' right edge, 4980 - 2160 = 2820 wide.
    l.reportFooter.add(Control::label(QStringLiteral("TLbl"), {PartyCol.left, 80, CaptionsRight - PartyCol.left, 270}, QString()))
        .withFont(arial(9, true, true))
        .aligned(Align::Right);
    // One pass places a column's three figures from the same constant, so they cannot drift apart.
    // The prefixes keep the control names distinct: Discount in the line, SumDiscount under the
    // kind, NetDiscount at the end.
    for (const auto& n : numbers) {
        l.detail.add(Control::moneyField(QString::fromLatin1(n.name), at(n.col, 0), QString::fromLatin1(n.field), Amount))
            .aligned(Align::Right)
            .widestWhole();
        f.add(Control::sum(QStringLiteral("Sum") + QString::fromLatin1(n.name), at(n.col, 60, 270),
                           QString::fromLatin1(n.groupSum), Amount, report::ValueKind::Money))
            .withFont(arial(9, true, false))
            .aligned(Align::Right)
            .widestWhole();
        l.reportFooter.add(Control::sum(QStringLiteral("Net") + QString::fromLatin1(n.name), at(n.col, 80, 270),
                                        QString::fromLatin1(n.netSum), Amount, report::ValueKind::Money))
            .withFont(arial(9, true, false))
            .aligned(Align::Right)
            .widestWhole();
    }
    // Comes before the spreading below, so that the footer's rule and labels are already in the
    // layout when its width changes.
    pageFooterBand(l.pageFooter, Width);
    // Drawn narrower than the landscape sheet: spread across it, each column keeping its share.
    report::spanPrintableWidth(l);
    return l;
}

// Lays out the register with one line per item of a document, grouped by kind. The page and title
// come from portraitLayout and the group's header from kindHeader. The side decides the title and
// whether DocNo or D1 is printed as the number.
report::Layout salePurchDetailLayout(TradeSide side)
{
    // Drawn 10803 wide. The four figure columns are drawn for ordinary figures and print wider
    // only where the figures printed need it (Control::widestWhole), the item's name giving
    // the room; the party's and the item's names wrap in what they have.
    constexpr int Width = 10803;
    constexpr Column NumberCol{0, 1008};
    constexpr Column DateCol{1008, 864};
    constexpr Column PartyCol{1872, 2592};
    constexpr Column AmountCol{9504, 1293};
    // The figure columns are chained from the right, each starting at its right-hand neighbour's
    // left edge less its own width: rate at 8499, FOC at 7764, quantity at 7029. Widening one
    // moves those to its left and takes the room from the item's name.
    constexpr Column RateCol{AmountCol.left - 1005, 1005};
    constexpr Column FocCol{RateCol.left - 735, 735};
    constexpr Column QtyCol{FocCol.left - 735, 735};
    // Gets what remains between the party and the quantity: from 4464 to 7029, 2565 wide.
    constexpr Column ItemCol{PartyCol.left + PartyCol.width, QtyCol.left - PartyCol.left - PartyCol.width};
    // The totals' captions end before the amount column; the kind's name stands just before
    // "-- Gross Total".
    constexpr int CaptionsRight = AmountCol.left - 60;
    // The captions end at 9504 - 60 = 9444 and this one starts at 6894, so it crosses the
    // quantity, FOC and rate columns. That works because those columns have no totals in the
    // footers.
    constexpr int GrossCaptionLeft = CaptionsRight - 2550;
    const bool sale = side == TradeSide::Sale;
    report::Layout l = portraitLayout(QStringLiteral("SalePurchDetail"),
                                      sale ? QStringLiteral("Sale Report Detail") : QStringLiteral("Purchase Report Detail"),
                                      Width);
    // Replaces the unequal margins set by portraitLayout.
    l.page.leftMargin = l.page.rightMargin = 550;
    // Portrait, as drawn; where the figures printed need more than the names can give, or a
    // name would print on more than two lines beside them (a name of sixty characters), the
    // register turns landscape, its columns spread across the sheet.
    l.page.landscapeWhenCramped = true;
    report::Group& kind = l.addGroup(QStringLiteral("Section6"), QStringLiteral("Section7"));
    kind.chapter = QStringLiteral("Details");
    kindHeader(kind.header, Width, arial(8.25, true, true),
               {{"Label1", NumberCol, "Invoice No.", Align::Center},
                {"Label2", DateCol, "Date", Align::Center},
                {"Label3", PartyCol, "Party Name", Align::Left},
                {"Label5", ItemCol, "Item Description", Align::Left},
                {"Label6", QtyCol, "Qty", Align::Center},
                {"Label8", FocCol, "FOC", Align::Center},
                {"Label9", RateCol, "Rate", Align::Right},
                {"Label10", AmountCol, "Amount", Align::Right}});
    l.detail.name = QStringLiteral("Section1");
    l.detail.height = 255;
    // The invoice's number is never broken in the middle: its column is as wide as its codes
    // need (Control::widestWhole), the party's name giving the room and the date moving with
    // it; a long reference wraps after its separators.
    l.detail.add(Control::field(QStringLiteral("DocNo"), at(NumberCol, 0), QStringLiteral("DocNo")))
        .aligned(Align::Center)
        .widestWhole()
        .growing()
        .visible = sale;
    // Shares its rectangle with DocNo; the two visibility conditions must remain each other's
    // negation.
    l.detail.add(Control::field(QStringLiteral("D1"), at(NumberCol, 0), QStringLiteral("D1")))
        .aligned(Align::Center)
        .widestWhole()
        .growing()
        .visible = !sale;
    l.detail.add(Control::field(QStringLiteral("TranDate"), at(DateCol, 0), QStringLiteral("TranDate"),
                                QStringLiteral("dd-MM-yy"), report::ValueKind::Date))
        .aligned(Align::Center);
    l.detail.add(Control::field(QStringLiteral("Text1"), at(PartyCol, 0), QStringLiteral("Text1"))).growing();
    l.detail.add(Control::field(QStringLiteral("ItemName"), at(ItemCol, 0), QStringLiteral("ItemName"))).growing();
    // Quantities always carry two decimals and no thousands separator: 1250 prints as 1250.00.
    l.detail.add(Control::field(QStringLiteral("TotCrtn"), at(QtyCol, 0), QStringLiteral("TotCrtn"), QStringLiteral("0.00")))
        .aligned(Align::Center)
        .widestWhole();
    l.detail.add(Control::field(QStringLiteral("TotBonus"), at(FocCol, 0), QStringLiteral("TotBonus"), QStringLiteral("0.00")))
        .aligned(Align::Center)
        .widestWhole();
    l.detail.add(Control::moneyField(QStringLiteral("Rate"), at(RateCol, 0), QStringLiteral("Rate"), Amount))
        .aligned(Align::Right)
        .widestWhole();
    // The part after the semicolon serves negative amounts: 1500 prints as 1,500 and -1500 as
    // (1,500). The line shows no decimals, unlike the rate, which takes the shared Amount format.
    l.detail.add(Control::moneyField(QStringLiteral("ItemValue"), at(AmountCol, 0), QStringLiteral("ItemValue"),
                                     QStringLiteral("#,##0;(#,##0)")))
        .aligned(Align::Right)
        .widestWhole();

    report::Section& f = kind.footer;
    f.height = 400;
    f.add(Control::box(QStringLiteral("Shape2"), {0, 40, Width, 320}, Grey));
    f.add(Control::field(QStringLiteral("TypeName2"), {0, 60, GrossCaptionLeft, 270}, QStringLiteral("TypeName")))
        .withFont(arial(9, true, true))
        .aligned(Align::Right);
    // Filled by salePurchDetailCaptions as Label11 in Section7; in the register with a line per
    // document the same caption is called Label4.
    f.add(Control::label(QStringLiteral("Label11"), {GrossCaptionLeft, 60, CaptionsRight - GrossCaptionLeft, 270}, QString()))
        .withFont(arial(9, true, true))
        .aligned(Align::Right);
    // The amount is the one column totalled here. The kind's total adds ItemValue, the column
    // printed in the lines, while the total at the end of the report adds TotExAmt.
    f.add(Control::sum(QStringLiteral("SumItemValue"), at(AmountCol, 60, 270), QStringLiteral("ItemValue"), Amount,
                       report::ValueKind::Money))
        .withFont(arial(9, true, false))
        .aligned(Align::Right)
        .widestWhole();
    l.reportFooter.name = QStringLiteral("Section5");
    l.reportFooter.height = 480;
    l.reportFooter.add(Control::box(QStringLiteral("Shape3"), {0, 40, Width, 360}, Grey));
    // Starts under the item's name at 4464 and runs to 9444, so the caption has 4980 to itself.
    l.reportFooter.add(Control::label(QStringLiteral("TLbl"), {ItemCol.left, 80, CaptionsRight - ItemCol.left, 270}, QString()))
        .withFont(arial(9, true, true))
        .aligned(Align::Right);
    // The net total, returns counted against the invoices, is the amount column's total: in
    // its whole units, as the kinds' totals above it.
    l.reportFooter.add(Control::sum(QStringLiteral("NetTotExAmt"), at(AmountCol, 80, 270), QStringLiteral("TotExAmt"), Amount,
                                    report::ValueKind::Money))
        .withFont(arial(9, true, false))
        .totalling(QStringLiteral("ItemValue"))
        .widestWhole();
    pageFooterBand(l.pageFooter, Width);
    return l;
}

// Lays out the summary with one line per party within a kind: the number of invoices and four
// amounts. No document number is printed, so the side changes nothing but the title.
report::Layout salePurchPartyLayout(TradeSide side)
{
    // Drawn 10095 wide. The four amount columns are drawn for ordinary amounts and print wider
    // only where the amounts printed need it (Control::widestWhole), the party's name giving
    // the room and wrapping in what it has.
    constexpr int Width = 10095;
    constexpr Column PartyCol{0, 3600};
    constexpr Column InvoicesCol{3600, 1005};
    // Fixed positions that leave at most a few units between columns: the second ends at 7338 and
    // the third starts at 7344. The last one ends at 10080, just inside the width, so widening a
    // column means moving its neighbours.
    constexpr Column amountCols[] = {{4608, 1440}, {6048, 1290}, {7344, 1290}, {8640, 1440}};
    // Shortens the tables below. The index is not checked and must be 0 to 3.
    const auto amountCol = [&](int i) { return amountCols[i]; };
    // The totals' captions end before the count of invoices.
    constexpr int CaptionsRight = InvoicesCol.left - 50;
    const bool sale = side == TradeSide::Sale;
    report::Layout l = portraitLayout(QStringLiteral("SalePurchParty"),
                                      sale ? QStringLiteral("Sale Report - Party Summary")
                                           : QStringLiteral("Purchase Report - Party Summary"),
                                      Width);
    // Portrait, as drawn; where the amounts printed need more than the name can give, or the
    // name would print on more than two lines beside them, the summary turns landscape, its
    // columns spread across the sheet.
    l.page.landscapeWhenCramped = true;
    report::Group& kind = l.addGroup(QStringLiteral("Section6"), QStringLiteral("Section7"));
    kind.chapter = QStringLiteral("Details");
    kindHeader(kind.header, Width, arial(9, true, true),
               {{"Label1", PartyCol, "Party", Align::Left},
                {"Label2", InvoicesCol, "No of Inv.", Align::Center},
                {"Label3", amountCol(0), "Gross Total", Align::Right},
                {"Label5", amountCol(1), "Discount", Align::Right},
                {"Label6", amountCol(2), "Carriage", Align::Right},
                {"Label8", amountCol(3), "Net Total", Align::Right}});
    l.detail.name = QStringLiteral("Section1");
    l.detail.height = 255;
    l.detail.add(Control::field(QStringLiteral("Text1"), at(PartyCol, 0), QStringLiteral("Text1"))).growing();
    // The format has no decimals, as this is a count; the kind's sum of it uses the same one.
    l.detail.add(Control::field(QStringLiteral("TotInvoices"), at(InvoicesCol, 0), QStringLiteral("TotInvoices"),
                                QStringLiteral("0")))
        .aligned(Align::Center);
    // The first name serves as control name, as the column printed in the line and as the column
    // summed under a kind. The last names the column summed at the end of the report: the net
    // amount prints TotIncAmount but closes with TotTrAmount.
    const struct {
        const char* field;
        Column col;
        const char* netSum;
    } amounts[] = {
        {"TotExcAmount", amountCol(0), "TotExTax"},
        {"TtlDiscount", amountCol(1), "TotDiscount"},
        {"TtlCarriage", amountCol(2), "TotCarriage"},
        {"TotIncAmount", amountCol(3), "TotTrAmount"},
    };
    report::Section& f = kind.footer;
    f.height = 400;
    // Takes the whole room from the left edge to 3600 - 50 = 3550, since the kind's name is not
    // repeated in front of it as in the other two registers.
    f.add(Control::label(QStringLiteral("Label4"), {0, 60, CaptionsRight, 270}, QString()))
        .withFont(arial(9, true, true))
        .aligned(Align::Right);
    // Invoices are counted up per kind only. The report's footer has no such sum, because the loop
    // below covers just the four amounts.
    f.add(Control::sum(QStringLiteral("SumTotInvoices"), at(InvoicesCol, 60, 270), QStringLiteral("TotInvoices"),
                       QStringLiteral("0")))
        .withFont(arial(9, true, false))
        .aligned(Align::Center);
    l.reportFooter.name = QStringLiteral("Section5");
    l.reportFooter.height = 480;
    l.reportFooter.add(Control::box(QStringLiteral("Shape3"), {0, 40, Width, 360}, Grey));
    l.reportFooter.add(Control::label(QStringLiteral("TLbl"), {0, 80, CaptionsRight, 270}, QString()))
        .withFont(arial(9, true, true))
        .aligned(Align::Right);
    // Builds the control names from the column's: TtlDiscount in the line, SumTtlDiscount under
    // the kind and NetTtlDiscount at the end, the last of them adding up TotDiscount.
    for (const auto& a : amounts) {
        const QString field = QString::fromLatin1(a.field);
        l.detail.add(Control::moneyField(field, at(a.col, 0), field, Amount)).aligned(Align::Right).widestWhole();
        f.add(Control::sum(QStringLiteral("Sum") + field, at(a.col, 60, 270), field, Amount, report::ValueKind::Money))
            .withFont(arial(9, true, false))
            .aligned(Align::Right)
            .widestWhole();
        l.reportFooter.add(Control::sum(QStringLiteral("Net") + field, at(a.col, 80, 270), QString::fromLatin1(a.netSum),
                                        Amount, report::ValueKind::Money))
            .withFont(arial(9, true, false))
            .aligned(Align::Right)
            .widestWhole();
    }
    pageFooterBand(l.pageFooter, Width);
    return l;
}

// Lays out the item report: categories, sub-categories within them and a line per item with four
// quantities and an amount. It sets up its page and title band itself, as its margins and line
// positions differ from those of the shared helpers. The side changes only the wording of the
// titles.
report::Layout salePurchItemsLayout(TradeSide side)
{
    // Drawn 10368 wide between margins of 500: the code, the name, four quantities and the
    // amount. A column prints wider only where the codes or figures printed need it
    // (Control::widestWhole), the name giving the room.
    constexpr int Width = 10368;
    constexpr Column CodeCol{0, 1440};
    constexpr int NumberWidth = 1008;
    constexpr int NumbersLeft = 4896;
    // Fills the gap between the code and the first figure, 1440 to 4896, and so shrinks when
    // either of those limits moves towards it.
    constexpr Column NameCol{CodeCol.width, NumbersLeft - CodeCol.width};
    const bool sale = side == TradeSide::Sale;
    report::Layout l;
    l.name = QStringLiteral("SalePurchItems");
    l.caption = titleOf(side);
    // Portrait, as drawn; where the codes and figures printed need more than a portrait sheet
    // leaves beside the name's heading (a code of 25 characters), the report turns landscape.
    l.page.landscapeWhenCramped = true;
    l.page.leftMargin = l.page.rightMargin = 500;
    l.page.topMargin = l.page.bottomMargin = 300;
    l.reportWidth = Width;
    l.font = arial(8.25, false, false);
    // The names Section4 and ReportDate match the shared title band, because
    // salePurchItemsCaptions addresses the period line by them.
    l.reportHeader.name = QStringLiteral("Section4");
    l.reportHeader.height = 1150;
    l.reportHeader.add(Control::label(QStringLiteral("CoName"), {0, 0, Width, 432}, QString())).withFont(arial(14.25, true, false));
    l.reportHeader.add(Control::label(QStringLiteral("ReportLabel"), {0, 432, Width, 285},
                                      sale ? QStringLiteral("Sale Report - Item Details")
                                           : QStringLiteral("Purchase Report - Item Details")))
        .withFont(arial(12, true, true))
        .canGrow = true;
    l.reportHeader.add(Control::label(QStringLiteral("ReportDate"), {0, 720, Width, 285}, QString())).withFont(arial(12, true, true));
    l.pageHeader.name = QStringLiteral("Section2");
    l.pageHeader.height = 0;

    // The quantity columns (cartons, pieces, free cartons, free pieces), then the amount.
    const struct {
        // One row per figure column, from left to right. After the heading come the control names
        // for the sub-category's header, the line and the two footers, with the column to print in
        // between. Of these names the captions address only Label2, the amount's heading.
        const char* heading;
        const char* label;
        const char* field;
        const char* detail;
        const char* subSum;
        const char* catSum;
    } numbers[] = {
        {"Qty (Crtn)", "Label9", "Crtns", "Text4", "Function5", "Function7"},
        {"Qty (Pcs)", "Label4", "CrtnsPcs", "Text6", "Function10", "Function11"},
        {"FOC (Crtn)", "Label10", "Bonuss", "Text3", "Function4", "Function2"},
        {"FOC (Pcs)", "Label3", "BonussPcs", "Text5", "Function8", "Function9"},
        {"Amount", "Label2", "ItemValues", "Text12", "Function3", "Function1"},
    };
    // The four quantities end at 4896 + 4 * 1008 = 8928 and the amount takes the remaining 1440,
    // so the columns finish exactly at the report's width.
    constexpr Column AmountCol{NumbersLeft + 4 * NumberWidth, Width - NumbersLeft - 4 * NumberWidth};

    // The outer group. Its header is filled straight away, while this reference is certain to
    // hold; after the next addGroup it must not be used again.
    report::Group& category = l.addGroup(QStringLiteral("Section6"), QStringLiteral("Section7"));
    category.chapter = QStringLiteral("level2");
    category.header.height = 429;
    category.header.add(Control::box(QStringLiteral("Shape2"), {0, 144, Width, 285}, Grey));
    category.header.add(Control::field(QStringLiteral("Text9"), at(CodeCol, 144, 285), QStringLiteral("CatID")))
        .withFont(arial(11.25, true, true))
        .aligned(Align::Center);
    // This band has no figures, so the name may run on from the name column to the right edge.
    category.header.add(Control::field(QStringLiteral("Text8"), {NameCol.left, 144, Width - NameCol.left, 285},
                                       QStringLiteral("catname")))
        .withFont(arial(11.25, true, true))
        .canGrow = true;

    // The category footer is filled below, with the other sums.
    report::Group& subCategory = l.addGroup(QStringLiteral("Section8"), QStringLiteral("Section9"));
    subCategory.chapter = QStringLiteral("level3");
    // No group is added after this one, so the references to its header and footer stay valid to
    // the end of the function.
    report::Section& sh = subCategory.header;
    // Holds two rows, the sub-category at 144 to 429 and the column headings at 432 to 717; the
    // rest is space above the first item.
    sh.height = 866;
    const FontSpec subFont = arial(9.75, true, true);
    const QColor subGrey(128, 128, 128);
    sh.add(Control::field(QStringLiteral("Text11"), at(CodeCol, 144, 285), QStringLiteral("subcatid")))
        .withFont(subFont)
        .aligned(Align::Center)
        .foreColour = subGrey;
    Control& subName = sh.add(Control::field(QStringLiteral("Text10"), {NameCol.left, 144, Width - NameCol.left, 285},
                                             QStringLiteral("subcatname")));
    subName.withFont(subFont).growing().foreColour = subGrey;
    const FontSpec heading = arial(8.25, false, true);
    sh.add(Control::label(QStringLiteral("Doc"), at(CodeCol, 432, 285), QStringLiteral("Item Code")))
        .withFont(heading)
        .aligned(Align::Center);
    sh.add(Control::label(QStringLiteral("Label1"), at(NameCol, 432, 285), QStringLiteral("Item Name"))).withFont(heading);

    l.detail.name = QStringLiteral("Section1");
    l.detail.height = 288;
    const FontSpec line = arial(9, false, false);
    l.detail.add(Control::field(QStringLiteral("Text1"), at(CodeCol, 0, 288), QStringLiteral("itemcode")))
        .withFont(line)
        .aligned(Align::Center)
        .widestWhole();
    l.detail.add(Control::field(QStringLiteral("Text2"), at(NameCol, 0, 288), QStringLiteral("itemname")))
        .withFont(line)
        .growing();

    report::Section& sf = subCategory.footer;
    sf.height = 285;
    // Adding the second group may move the first: reach it again by name.
    report::Section& cf = *l.section(u"Section7");
    cf.height = 573;
    // The totals' captions end where the name column does, at the first number.
    cf.add(Control::label(QStringLiteral("Label8"), {0, 144, NumbersLeft - 60, 285}, QStringLiteral("Gross Total")))
        .withFont(arial(9, true, true))
        .aligned(Align::Right);
    // Each pass adds a column's heading, its figure in the line and its two sums at one horizontal
    // place. The bound has to follow the number of rows in the table above.
    for (int i = 0; i < 5; ++i) {
        const auto& n = numbers[i];
        const QString field = QString::fromLatin1(n.field);
        // Amounts are money; the quantities are plain numbers.
        const bool money = field == QLatin1String("ItemValues");
        // A quantity's place comes from its row: the third one starts at 4896 + 2 * 1008 = 6912.
        // The amount is recognised by its column name, so renaming ItemValues in the table alone
        // would give the last column a width of 1008 instead of 1440 and print it as a plain
        // number.
        const Column col = money ? AmountCol : Column{NumbersLeft + i * NumberWidth, NumberWidth};
        sh.add(Control::label(QString::fromLatin1(n.label), at(col, 432, 285), QString::fromLatin1(n.heading)))
            .withFont(heading)
            .aligned(Align::Right);
        (money ? l.detail.add(Control::moneyField(QString::fromLatin1(n.detail), at(col, 0, 285), field, Amount))
               : l.detail.add(Control::field(QString::fromLatin1(n.detail), at(col, 0, 285), field, Amount)))
            .withFont(line)
            .aligned(Align::Right)
            .widestWhole();
        // Both sums take the same kind as the figure above them, so a total is formatted in the
        // manner of its column.
        const report::ValueKind kind = money ? report::ValueKind::Money : report::ValueKind::Auto;
        sf.add(Control::sum(QString::fromLatin1(n.subSum), at(col, 0, 285), field, Amount, kind))
            .withFont(arial(9, true, false))
            .aligned(Align::Right)
            .widestWhole();
        cf.add(Control::sum(QString::fromLatin1(n.catSum), at(col, 144, 285), field, Amount, kind))
            .withFont(arial(9, true, false))
            .aligned(Align::Right)
            .widestWhole();
    }

    pageFooterBand(l.pageFooter, Width);
    l.reportFooter.name = QStringLiteral("Section5");
    l.reportFooter.height = 435;
    l.reportFooter.add(Control::box(QStringLiteral("Shape3"), {0, 144, Width, 285}, Grey));
    // The text is a plain form of the caption; salePurchItemsCaptions supplies the one with the
    // currency symbol.
    l.reportFooter.add(Control::label(QStringLiteral("TLbl"), {0, 144, NumbersLeft - 60, 285}, QStringLiteral("Grand Total")))
        .withFont(arial(9.75, true, true))
        .aligned(Align::Right);
    // Adds ItemValues, the same column as the lines and the group sums, where the other layouts
    // close with a separate net column. The quantities get no grand total.
    l.reportFooter.add(Control::sum(QStringLiteral("Function6"), at(AmountCol, 144, 285), QStringLiteral("ItemValues"), Amount,
                                    report::ValueKind::Money))
        .withFont(arial(9.75, true, false))
        .aligned(Align::Right)
        .widestWhole();
    return l;
}

// Texts for salePurchItemsLayout. Each entry names a section, a control in it and the text to
// show. The section is needed because control names repeat within a layout: Label10 is a column
// heading in Section8 and the page count in Section3.
report::HeaderCaptions salePurchItemsCaptions(const TradeCaptions& c)
{
    report::HeaderCaptions h;
    h.bizName = c.bizName;
    h.userName = c.userName;
    h.own = {
        {QStringLiteral("Section4"), QStringLiteral("ReportDate"), c.periodLine},
        {QStringLiteral("Section8"), QStringLiteral("Label2"), QStringLiteral("Amount ") + c.currencySymbol},
        {QStringLiteral("Section7"), QStringLiteral("Label8"), QStringLiteral("Gross Total  ") + c.currencySymbol},
        {QStringLiteral("Section5"), QStringLiteral("TLbl"), QStringLiteral("Grand Total  ") + c.currencySymbol},
    };
    return h;
}

// Texts for salePurchDetailLayout. The dashes join the gross caption to the kind's name, which is
// printed directly to its left.
report::HeaderCaptions salePurchDetailCaptions(const TradeCaptions& c)
{
    report::HeaderCaptions h;
    h.bizName = c.bizName;
    h.userName = c.userName;
    h.own = {
        {QStringLiteral("Section4"), QStringLiteral("ReportDate"), c.periodLine},
        {QStringLiteral("Section7"), QStringLiteral("Label11"), QStringLiteral("-- Gross Total  ") + c.currencySymbol},
        {QStringLiteral("Section5"), QStringLiteral("TLbl"), QStringLiteral("Net Total  ") + c.currencySymbol},
    };
    return h;
}

// Texts for salePurchPartyLayout, whose footer does not repeat the kind's name; the gross caption
// therefore has no leading dashes.
report::HeaderCaptions salePurchPartyCaptions(const TradeCaptions& c)
{
    report::HeaderCaptions h;
    h.bizName = c.bizName;
    h.userName = c.userName;
    h.own = {
        {QStringLiteral("Section4"), QStringLiteral("ReportDate"), c.periodLine},
        {QStringLiteral("Section7"), QStringLiteral("Label4"), QStringLiteral("Gross Total  ") + c.currencySymbol},
        {QStringLiteral("Section5"), QStringLiteral("TLbl"), QStringLiteral("Net Total  ") + c.currencySymbol},
    };
    return h;
}

// Texts for salePurchLayout, worded alike for both sides, so the side does not enter into them.
// The gross caption is Label4 here and Label11 in the detail layout, so the two sets are not
// interchangeable.
report::HeaderCaptions salePurchCaptions(TradeSide, const TradeCaptions& c)
{
    report::HeaderCaptions h;
    h.bizName = c.bizName;
    h.userName = c.userName;
    h.own = {
        {QStringLiteral("Section4"), QStringLiteral("ReportDate"), c.periodLine},
        {QStringLiteral("Section7"), QStringLiteral("Label4"), QStringLiteral("-- Gross Total  ") + c.currencySymbol},
        {QStringLiteral("Section5"), QStringLiteral("TLbl"), QStringLiteral("Net Total  ") + c.currencySymbol},
    };
    return h;
}

} // namespace reports

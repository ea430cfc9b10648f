#include "vouchers/sales/InvoiceLayouts.h"

#include "platform/text/AmountInput.h"
#include "platform/text/Format.h"
#include "vouchers/common/DocumentHeader.h"
#include "vouchers/common/ItemDocumentLayout.h"
#include "vouchers/common/LayoutParts.h"

#include <algorithm>
#include <array>
#include <climits>
#include <stdexcept>

namespace vouchers {

namespace {

using report::Align;
using report::Caption;
using report::Control;
using report::FontSpec;
using report::Section;
using namespace layoutparts;

// A row of a totals box: a caption and its amount, right-aligned on pale grey.
void addTotalRow(Section& s, const QString& captionName, const QString& caption, QRect captionRect,
                 const QString& valueName, QRect valueRect, const FontSpec& captionFont, const FontSpec& valueFont)
{
    s.add(Control::label(captionName, captionRect, caption)).withFont(captionFont).filled(PaleGrey).aligned(Align::Right);
    s.add(Control::label(valueName, valueRect, {})).withFont(valueFont).filled(PaleGrey).aligned(Align::Right);
}

// ---- Line columns

// Widths drawn for ordinary figures and their headings; a column prints wider where the
// figures printed (a line's, or its sum) need it, the item's name giving the room
// (report::Control::widestWhole), and the A4 sheet turns where the name would then wrap onto
// more than two lines.
constexpr int QuantityWidth = 864;   // a quantity, headed "Qty(Ctn)"
constexpr int RateWidth = 1008;
constexpr int WideQuantityWidth = 1008; // headed "Qty (Crtns)"
// An amount: where the columns before it have taken the room, it holds the form's total at its
// widest ("(9,999,999,999.99)") at no less than 7 pt.
constexpr int AmountWidth = 1296;

// The A5 layouts (half an A4 sheet, on its upper half or in its middle) cannot turn, and the
// half sheet prints its line columns as drawn, at widths that hold a line's widest figures at
// no less than 7 pt: a quantity or a rate (99,999,999.99); under a quantity the form's total
// of the column ("9,999,999,999.99"), under an amount the form's total ("(9,999,999,999.99)").
// A column whose total may reach into the empty room to its left (under a name or a rate) is
// only as wide as its lines need.
constexpr int HalfSheetQuantityWidth = 1140;
constexpr int HalfSheetRateWidth = 960;
constexpr int HalfSheetAmountWidth = 1230;
constexpr int HalfSheetFirstQuantityWidth = 960;
constexpr int HalfSheetLineAmountWidth = 1080;

// The invoices with the discount columns print across the printable width of an A4 sheet
// (11906 less margins of 700 and 500), so that ten columns leave the item's name room for a
// few words a line; what stands at the right edge of their body moves right by as much.
constexpr int DiscountBodyWidth = 10706;
constexpr int DiscountBodyWider = DiscountBodyWidth - 10368;

// A line column by its width: heading, detail box and sum (when `sumName` is given, ending
// where the column ends, `sumWidth` wide, or as wide as the column).
struct LineColumn {
    const char* heading;
    const char* headingName;
    const char* boxName;
    const char* field;
    int width;
    const char* format;
    Align align;
    bool money;
    const char* sumName = nullptr;
    int sumWidth = 0;
};

// The columns side by side from the left edge, each heading over its box.
QVector<Column> sideBySide(const QVector<LineColumn>& columns)
{
    QVector<Column> placed;
    int left = 0;
    for (const LineColumn& c : columns) {
        const int right = left + c.width;
        const int sumWidth = c.sumWidth > 0 ? c.sumWidth : c.width;
        placed.append({c.heading, c.headingName, left, c.width, c.boxName, c.field, left, c.width, c.format, c.align,
                       c.money, c.sumName, c.sumName ? right - sumWidth : 0, c.sumName ? sumWidth : 0});
        left = right;
    }
    return placed;
}

// Where the caption of a sums row stands: at most 1440 wide, ending clear of the first sum by
// more than the 2 pt two texts keep apart.
QRect sumsCaptionRect(const QVector<Column>& columns, int top, int height)
{
    int firstSum = INT_MAX;
    for (const Column& c : columns)
        if (c.sumName)
            firstSum = std::min(firstSum, c.sumLeft);
    const int right = firstSum - 48;
    const int width = std::min(1440, right);
    return {right - width, top, width, height};
}

// The form's totals printed under their columns, where `columns` put their sums, at `top` of
// the totals band, each in its column's format.
void addTotalsUnderColumns(Section& f, const QVector<Column>& columns, int top)
{
    for (const Column& c : columns)
        if (c.sumName)
            f.add(Control::label(QString::fromLatin1(c.sumName), {c.sumLeft, top, c.sumWidth, 285}, {}))
                .withFont(ValueFont)
                .filled(PaleGrey)
                .totalling(QString::fromLatin1(c.boxName));
}

// The rows of the totals box under the amount column `field` (the discount, carriage and net
// total) print in its format and end where it ends.
void totalRowsUnder(Section& f, const QString& field)
{
    for (const char* name : {"T1", "T3", "T4"})
        f.control(QString::fromLatin1(name))->totalling(field);
}

// The widths of the discount invoices' figure columns on each sheet. A quantity's sum (or the
// form's total under it) is as wide as a quantity column and an amount's as an amount column:
// the first quantity's reaches left under the name and the gross amount's under the rate,
// where their columns are drawn narrower.
struct DiscountWidths {
    int firstQuantity;
    int quantity;
    int rate;
    int grossAmount;
    int amount;
};
constexpr DiscountWidths A4DiscountWidths{QuantityWidth, QuantityWidth, RateWidth, AmountWidth, AmountWidth};
constexpr DiscountWidths HalfSheetDiscountWidths{HalfSheetFirstQuantityWidth, HalfSheetQuantityWidth, HalfSheetRateWidth,
                                                 HalfSheetLineAmountWidth, HalfSheetAmountWidth};

// The ten columns of the invoices that show each line's discount and net value, across the
// body at widths `w`: the name takes what the figures leave. `sumNames` name the sums (or the
// totals printed under the columns) of the cartons, pieces, free cartons, free pieces, gross
// amount, discount and net amount, in that order.
QVector<Column> discountColumns(const std::array<const char*, 7>& sumNames, const DiscountWidths& w)
{
    constexpr int Serial = 432;
    const int name = DiscountBodyWidth - Serial - w.firstQuantity - 3 * w.quantity - w.rate - w.grossAmount - 2 * w.amount;
    const char* g = GroupedNumber;
    return sideBySide({
        {"S.No", "Label2", "Text1", "serial", Serial, "", Align::Left, false},
        {"Particulars", "Label13", "Text18", "itemname", name, "", Align::Left, false},
        {"Qty(Ctn)", "Label4", "Text29", "Crtn", w.firstQuantity, g, Align::Right, false, sumNames[0], w.quantity},
        {"Qty(Pcs)", "Label7", "Text4", "CrtnPcs", w.quantity, g, Align::Right, false, sumNames[1], w.quantity},
        {"FOC(Ctn)", "Label3", "Text2", "Bonus", w.quantity, g, Align::Right, false, sumNames[2], w.quantity},
        {"FOC(Pcs)", "Label5", "Text3", "BonusPcs", w.quantity, g, Align::Right, false, sumNames[3], w.quantity},
        {"Rate", "Lbl5", "Text30", "rate", w.rate, g, Align::Right, true},
        {"Gr. Amount", "Lbl1", "Text31", "grossamt", w.grossAmount, g, Align::Right, true, sumNames[4], w.amount},
        {"Disc.", "Lbl3", "Text33", "discamt", w.amount, g, Align::Right, true, sumNames[5], w.amount},
        {"Net Amount", "Lbl2", "Text36", "itemvalue", w.amount, g, Align::Right, true, sumNames[6], w.amount},
    });
}

// ---- A4

report::Layout a4Layout(bool withDiscount)
{
    const auto pick = [withDiscount](int invoice, int invoice0) { return withDiscount ? invoice : invoice0; };
    // With the discount columns the body spans the printable width; what stands at its right
    // moves with it.
    const int wider = pick(DiscountBodyWider, 0);
    const int width = pick(10368, 10080) + wider;

    report::Layout l;
    l.name = withDiscount ? QStringLiteral("Invoice") : QStringLiteral("Invoice0");
    l.caption = QStringLiteral("Sale Invoice");
    l.page.paper = report::Paper::A4;
    l.page.leftMargin = pick(700, 1000);
    l.page.rightMargin = 500;
    l.page.topMargin = 300;
    l.page.bottomMargin = 200;
    l.reportWidth = pick(DiscountBodyWidth, 10095);
    l.page.landscapeWhenCramped = true;
    l.font = ReportFont;

    l.reportHeader.name = QStringLiteral("Section6");
    l.reportHeader.height = 0;

    Section& h = l.pageHeader;
    h.name = QStringLiteral("Section2");
    h.height = pick(4893, 4896) + CancelRow;
    addLetterhead(h, pick(7776, 7485) + wider, width);
    h.add(Control::label(QStringLiteral("VLabel"), {pick(6192, 5904) + wider, 1800, 4170, 435}, QStringLiteral("SALE INVOICE")))
        .withFont(arial(18, true, true))
        .aligned(Align::Center);
    h.add(Control::label(QStringLiteral("INo"), {0, 1872, 1155, 300}, QStringLiteral("Invoice No."))).withFont(CaptionFont);
    h.add(Control::label(QStringLiteral("DocNo"), {1152, 1872, 1575, 300}, {})).withFont(ValueFont);
    h.add(Control::label(QStringLiteral("IDt"), {2880, 1872, 1290, 300}, QStringLiteral("Invoice Date"))).withFont(CaptionFont);
    h.add(Control::label(QStringLiteral("TranDate"), {4176, 1872, 1440, 300}, {})).withFont(ValueFont);

    h.add(frame(QStringLiteral("Shape4"), {0, 2448, pick(5760, 5610) + wider, 1575}));
    const int partyCaption = pick(1152, 1155);
    const int partyWidth = pick(4320, 4170) + wider;
    h.add(Control::label(QStringLiteral("PartyLbl"), {144, 2592, partyCaption, 285}, QStringLiteral("To: M/s"))).withFont(CaptionFont);
    h.add(Control::label(QStringLiteral("PartyName"), {1296, 2592, partyWidth, 285}, {})).withFont(ValueFont).growing();
    h.add(Control::label(QStringLiteral("Label6"), {144, 2880, partyCaption, 300}, QStringLiteral("Address"))).withFont(CaptionFont);
    h.add(Control::label(QStringLiteral("PartyAdd"), {1296, 2880, partyWidth, 720}, {})).withFont(ValueFont).growing();
    h.add(Control::label(QStringLiteral("Label1"), {144, 3600, partyCaption, 285}, QStringLiteral("Telephone"))).withFont(CaptionFont);
    h.add(Control::label(QStringLiteral("PartyTel"), {1296, 3600, partyWidth, 285}, {})).withFont(ValueFont).growing();

    const int refLeft = pick(6192, 5904) + wider;
    h.add(frame(QStringLiteral("Shape3"), {refLeft, 2448, 4170, 1575}));
    const int refCaption = refLeft + 144;
    const int refValue = pick(8352, 8064) + wider;
    const struct {
        const char* caption;
        const char* captionText;
        const char* value;
        int top;
        int height;
    } refs[] = {
        {"D1", "Purchase Order No.", "D1Txt", 2528, 285},
        {"D2", "Purchase Order Date", "D1DtTxt", 2816, 285},
        {"D3", "Delivery Challan No.", "D2Txt", 3104, 285},
        {"D4", "Delivery Challan Date", "D2DtTxt", 3392, 285},
        {"Label10", "Credit Days", "Nature", 3680, 285},
    };
    for (const auto& r : refs) {
        h.add(Control::label(QString::fromLatin1(r.caption), {refCaption, r.top, 2025, r.height},
                             QString::fromLatin1(r.captionText)))
            .withFont(CaptionFont);
        h.add(Control::label(QString::fromLatin1(r.value), {refValue, r.top, 2010, r.height}, {}))
            .withFont(ValueFont)
            .growing();
    }
    // The mark has a row of its own under the boxes, given up when the invoice stands.
    h.add(Control::label(QStringLiteral("CLbl"), {0, 4176, width, CancelRow}, QStringLiteral("CANCELLED")))
        .withFont(CancelFont)
        .aligned(Align::Center);
    h.add(bar(QStringLiteral("Shape5"), 0, 4320 + CancelRow, width));
    h.add(greyLine(QStringLiteral("Line1"), 0, 4752 + CancelRow, width));

    l.detail.name = QStringLiteral("Section1");
    l.detail.height = 240;
    l.pageFooter.name = QStringLiteral("Section3");
    l.pageFooter.height = 0;

    Section& f = l.reportFooter;
    f.name = QStringLiteral("Section7");
    f.height = pick(3459, 3453);

    const QVector<Column> columns =
        withDiscount ? discountColumns({"Function4", "Function6", "Function5", "Function7", "Function1", "Function2", "Function3"},
                                       A4DiscountWidths)
                     : sideBySide({
                           {"S.No.", "Label2", "Text1", "serial", 576, "", Align::Left, false},
                           {"Particulars", "Label13", "Text18", "itemname",
                            10080 - 576 - 4 * WideQuantityWidth - RateWidth - AmountWidth, "", Align::Left, false},
                           {"Qty (Crtns)", "Label4", "Text29", "Crtn", WideQuantityWidth, GroupedNumber, Align::Right,
                            false, "Function2"},
                           {"Qty (Pcs)", "Label5", "Text2", "CrtnPcs", WideQuantityWidth, GroupedNumber, Align::Right,
                            false, "Function4"},
                           {"FOC (Ctns)", "Label3", "Text3", "Bonus", WideQuantityWidth, GroupedNumber, Align::Right,
                            false, "Function3"},
                           {"FOC (Pcs)", "Label7", "Text4", "BonusPcs", WideQuantityWidth, GroupedNumber, Align::Right,
                            false, "Function5"},
                           {"Rate", "Lbl5", "Text30", "rate", RateWidth, GroupedNumber, Align::Right, true},
                           {"Amount", "Lbl1", "Text31", "grossamt", AmountWidth, GroupedNumber, Align::Right, true,
                            "Function1"},
                       });
    addColumns(h, 4464 + CancelRow, l.detail, 240, &f, 288, columns, ValueFont);

    f.add(greyLine(QStringLiteral("Line2"), 0, 288, width));
    f.add(Control::label(QStringLiteral("TLbl"), sumsCaptionRect(columns, 288, withDiscount ? 300 : 285),
                         withDiscount ? QStringLiteral("Totals") : QStringLiteral("Total")))
        .withFont(arial(9, true, true))
        .filled(PaleGrey)
        .aligned(Align::Right);
    // The totals box as the form captions its rows, on pale grey.
    addItemFooterUnderSums(f, width,
                           {QStringLiteral("Additional Discount"), QStringLiteral("Gross Total"),
                            QStringLiteral("Carriage & Freight"), QStringLiteral("Net Total"),
                            QStringLiteral("Amount Received"), QStringLiteral("Balance")},
                           PaleGrey);
    return l;
}

// ---- A5 landscape

report::Layout a5LandscapeLayout()
{
    report::Layout l;
    l.name = QStringLiteral("Invoice01");
    l.caption = QStringLiteral("Sale Invoice");
    l.page.paper = report::Paper::A4;
    l.page.leftMargin = 700;
    l.page.rightMargin = 500;
    l.page.topMargin = 100;
    l.page.bottomMargin = 8800; // the upper half of the sheet
    l.reportWidth = DiscountBodyWidth;
    constexpr int W = DiscountBodyWidth;
    constexpr int wider = DiscountBodyWider;
    l.font = ReportFont;
    l.reportHeader.name = QStringLiteral("Section6");
    l.reportHeader.height = 0;
    l.reportFooter.name = QStringLiteral("Section8");
    l.reportFooter.height = 0;

    Section& h = l.pageHeader;
    h.name = QStringLiteral("Section2");
    // The mark has a row of its own under the party, given up when the invoice stands.
    h.height = 2676 + CancelRow;
    h.add(Control::label(QStringLiteral("CoName"), {0, 0, W, 528}, {}))
        .withFont(FontSpec{QStringLiteral("Century"), 18, true, true})
        .aligned(Align::Center)
        .growing();
    h.add(Control::label(QStringLiteral("CoAdd"), {0, 528, W, 240}, {})).withFont(arial(9.75)).aligned(Align::Center).collapsing().growing();
    h.add(Control::label(QStringLiteral("CoTel"), {0, 768, W, 285}, {})).withFont(arial(9.75)).aligned(Align::Center).collapsing().growing();
    h.add(bar(QStringLiteral("HeadLine"), 0, 1104, W));
    h.add(Control::label(QStringLiteral("INo"), {0, 1248, 1155, 300}, QStringLiteral("Invoice No."))).withFont(CaptionFont);
    h.add(Control::label(QStringLiteral("DocNo"), {1152, 1248, 1575, 300}, {})).withFont(ValueFont);
    h.add(Control::label(QStringLiteral("IDt"), {2880, 1248, 1290, 300}, QStringLiteral("Invoice Date"))).withFont(CaptionFont);
    h.add(Control::label(QStringLiteral("TranDate"), {4176, 1248, 1440, 300}, {})).withFont(ValueFont);
    h.add(Control::label(QStringLiteral("VLabel"), {6912 + wider, 1248, 3450, 435}, QStringLiteral("SALE INVOICE")))
        .withFont(arial(18, true, true))
        .aligned(Align::Right)
        .growing();
    h.add(Control::label(QStringLiteral("PartyLbl"), {0, 1680, 1155, 285}, QStringLiteral("To: M/s"))).withFont(CaptionFont);
    h.add(Control::label(QStringLiteral("PartyName"), {1152, 1680, 9216 + wider, 285}, {})).withFont(ValueFont).growing();
    h.add(Control::label(QStringLiteral("CLbl"), {0, 2112, W, CancelRow}, QStringLiteral("CANCELLED")))
        .withFont(CancelFont)
        .aligned(Align::Center);
    h.add(bar(QStringLiteral("Shape5"), 0, 2112 + CancelRow, W));
    h.add(greyLine(QStringLiteral("Line1"), 0, 2544 + CancelRow, W));

    l.detail.name = QStringLiteral("Section1");
    l.detail.height = 240;
    // The totals under the columns are the form's own, printed on every page in place of sums.
    const QVector<Column> columns = discountColumns({"TC", "TCPcs", "TB", "TBPcs", "TG", "TD", "T"}, HalfSheetDiscountWidths);
    addColumns(h, 2256 + CancelRow, l.detail, 240, nullptr, 0, columns, ValueFont, false);

    Section& f = l.pageFooter;
    f.name = QStringLiteral("Section7");
    f.height = 2301;
    const FontSpec captionFont = arial(9, true, true);
    f.add(greyLine(QStringLiteral("Line2"), 0, 0, W));
    f.add(Control::label(QStringLiteral("TLbl"), sumsCaptionRect(columns, 0, 285), QStringLiteral("Total")))
        .withFont(captionFont)
        .filled(PaleGrey)
        .aligned(Align::Right);
    addTotalsUnderColumns(f, columns, 0);
    f.add(bar(QStringLiteral("Shape1"), 0, 288, W));
    addTotalRow(f, QStringLiteral("TLbl1"), QStringLiteral("Discount"), {6480 + wider, 576, 2295, 285}, QStringLiteral("T1"),
                {8784 + wider, 576, 1590, 285}, captionFont, ValueFont);
    addTotalRow(f, QStringLiteral("TLbl3"), QStringLiteral("Carriage & Freight"), {6480 + wider, 864, 2295, 285}, QStringLiteral("T3"),
                {8784 + wider, 864, 1590, 285}, captionFont, ValueFont);
    addTotalRow(f, QStringLiteral("TLbl4"), QStringLiteral("Net Total"), {6480 + wider, 1152, 2295, 285}, QStringLiteral("T4"),
                {8784 + wider, 1152, 1590, 285}, captionFont, ValueFont);
    totalRowsUnder(f, QStringLiteral("Text36"));
    f.add(Control::label(QStringLiteral("Label15"), {0, 576, 1875, 285}, QStringLiteral("Amount in Words :"))).withFont(captionFont);
    f.add(Control::label(QStringLiteral("WrdsLbl"), {0, 864, 5760, 855}, {})).withFont(arial(9));
    f.add(greyLine(QStringLiteral("Line17"), 0, 2016, 2880));
    f.add(Control::label(QStringLiteral("PrintByLbl"), {0, 2016, 5040, 285}, {})).withFont(arial(9, false, true));
    f.add(greyLine(QStringLiteral("Line3"), 7488 + wider, 2016, 2880));
    f.add(Control::label(QStringLiteral("Label1"), {7488 + wider, 2016, 2880, 285}, QStringLiteral("Received By")))
        .withFont(arial(9, false, true))
        .aligned(Align::Center);
    return l;
}

// ---- A5 portrait

report::Layout a5PortraitLayout()
{
    report::Layout l;
    l.name = QStringLiteral("Invoice02");
    l.caption = QStringLiteral("Sale Invoice");
    l.page.paper = report::Paper::A4;
    l.page.leftMargin = 2400;
    l.page.rightMargin = 2400;
    l.page.topMargin = 200;
    l.page.bottomMargin = 5500;
    l.reportWidth = 6918;
    l.font = ReportFont;
    l.reportHeader.name = QStringLiteral("Section16");
    l.reportHeader.height = 0;
    l.reportFooter.name = QStringLiteral("Section17");
    l.reportFooter.height = 0;

    Section& h = l.pageHeader;
    h.name = QStringLiteral("Section6");
    h.height = 2130 + CancelRow;
    const FontSpec fixed = arial(8.25, false, true);
    const FontSpec shown = arial(8.25, true);
    h.add(Control::label(QStringLiteral("CoName"), {0, 0, 6900, 285}, {})).withFont(arial(9, true, true)).aligned(Align::Center).growing();
    h.add(Control::label(QStringLiteral("CoAdd"), {0, 288, 6900, 240}, {})).aligned(Align::Center).collapsing().growing();
    h.add(Control::label(QStringLiteral("CoTel"), {0, 528, 6900, 285}, {})).aligned(Align::Center).collapsing().growing();
    h.add(greyLine(QStringLiteral("HeadLine"), 0, 864, 6900));
    h.add(Control::label(QStringLiteral("INo"), {0, 1008, 570, 300}, QStringLiteral("Serial"))).withFont(fixed);
    h.add(Control::label(QStringLiteral("DocNo"), {576, 1008, 1440, 300}, {})).withFont(shown);
    h.add(Control::label(QStringLiteral("IDt"), {5040, 1008, 570, 300}, QStringLiteral("Date"))).withFont(fixed);
    h.add(Control::label(QStringLiteral("TranDate"), {5616, 1008, 1290, 300}, {})).withFont(shown);
    h.add(Control::label(QStringLiteral("PartyLbl"), {0, 1296, 1005, 285}, QStringLiteral("To: M/s"))).withFont(fixed);
    h.add(Control::label(QStringLiteral("PartyName"), {1008, 1296, 5895, 285}, {})).withFont(shown);
    // The mark has a row of its own under the party, given up when the invoice stands.
    h.add(Control::label(QStringLiteral("CLbl"), {0, 1728, 6915, CancelRow}, QStringLiteral("CANCELLED")))
        .withFont(CancelFont)
        .aligned(Align::Center);
    h.add(bar(QStringLiteral("Shape5"), 0, 1728 + CancelRow, 6900));
    h.add(greyLine(QStringLiteral("Line1"), 0, 2050 + CancelRow, 6900));

    l.detail.name = QStringLiteral("Section1");
    l.detail.height = 240;
    // The name takes what the figures leave; ungrouped, a line's rate needs less room than the
    // quantities' totals, and a line's amount grouped as its totals are no more than they. The
    // A5 sheet cannot turn: its columns print as drawn.
    const char* p = "0.00;(0.00)";
    constexpr int Rate = 1000;
    constexpr int Amount = 1140;
    constexpr int Q = HalfSheetQuantityWidth;
    const QVector<Column> columns = sideBySide({
        {"S.No", "Label2", "Text1", "serial", 432, "", Align::Left, false},
        {"Particulars", "Label13", "Text18", "itemname", 6918 - 432 - 2 * Q - Rate - Amount, "", Align::Left, false},
        {"Quantity", "Label4", "Text29", "Crtn", Q, GroupedNumber, Align::Right, false, "TC"},
        {"Bonus", "Label3", "Text2", "Bonus", Q, GroupedNumber, Align::Right, false, "TB"},
        {"Rate", "Lbl5", "Text30", "rate", Rate, p, Align::Right, true},
        // The gross total under the amount reaches into the room under the rate.
        {"Amount", "Lbl1", "Text31", "grossamt", Amount, GroupedNumber, Align::Right, true, "T", 1590},
    });
    addColumns(h, 1800 + CancelRow, l.detail, 240, nullptr, 0, columns, ValueFont, false);

    Section& f = l.pageFooter;
    f.name = QStringLiteral("Section7");
    f.height = 2445;
    const FontSpec captionFont = arial(8.25, true, true);
    const FontSpec amountFont = arial(8.25, true);
    f.add(greyLine(QStringLiteral("Line2"), 0, 144, 6900));
    f.add(Control::label(QStringLiteral("TLbl"), sumsCaptionRect(columns, 144, 285), QStringLiteral("Totals")))
        .withFont(captionFont)
        .filled(PaleGrey)
        .aligned(Align::Right);
    addTotalsUnderColumns(f, columns, 144);
    f.add(bar(QStringLiteral("Shape1"), 0, 432, 6900));
    addTotalRow(f, QStringLiteral("TLbl1"), QStringLiteral("Discount"), {3024, 576, 2295, 285}, QStringLiteral("T1"),
                {5328, 576, 1560, 285}, captionFont, amountFont);
    addTotalRow(f, QStringLiteral("TLbl3"), QStringLiteral("Carriage & Freight"), {3024, 864, 2295, 285}, QStringLiteral("T3"),
                {5328, 864, 1560, 285}, captionFont, amountFont);
    addTotalRow(f, QStringLiteral("TLbl4"), QStringLiteral("Net Total"), {3024, 1152, 2295, 285}, QStringLiteral("T4"),
                {5328, 1152, 1560, 285}, captionFont, amountFont);
    totalRowsUnder(f, QStringLiteral("Text31"));
    f.add(Control::label(QStringLiteral("Label15"), {0, 576, 1875, 285}, QStringLiteral("Amount in Words :")))
        .withFont(arial(9, true, true));
    f.add(Control::label(QStringLiteral("WrdsLbl"), {0, 864, 2880, 855}, {})).withFont(arial(9));
    f.add(greyLine(QStringLiteral("Line5"), 0, 2160, 1875));
    f.add(Control::label(QStringLiteral("PrintByLbl"), {0, 2160, 5040, 285}, {})).withFont(arial(9, false, true));
    f.add(greyLine(QStringLiteral("Line4"), 5040, 2160, 1875));
    f.add(Control::label(QStringLiteral("Label1"), {5040, 2160, 1875, 285}, QStringLiteral("Received By")))
        .withFont(arial(9, false, true))
        .aligned(Align::Center);
    return l;
}

// ---- 80 mm roll

// The page of the roll layouts: an 80 mm roll with the body centred on it.
void rollPage(report::Layout& l, int bodyWidth)
{
    constexpr int RollWidth = 4536; // 80 mm
    l.page.paper = report::Paper::Roll;
    l.page.rollWidth = RollWidth;
    l.page.leftMargin = (RollWidth - bodyWidth) / 2;
    l.page.rightMargin = RollWidth - bodyWidth - l.page.leftMargin;
    l.page.topMargin = 200;
    l.page.bottomMargin = 200;
    l.reportWidth = bodyWidth;
    l.font = ReportFont;
}

const FontSpec RollCaption = arial(8.25, true, true);
const FontSpec RollAmount = arial(8.25, true);

// The item lines of the roll layouts on two rows: the serial and the name across the roll
// (the name wrapping onto more lines), and under them the quantity, rate and amount, each
// wide enough for the largest figure: three figures beside a name leave the name no room on
// an 80 mm roll. The headings stand on two rows the same way, from `headingTop` of `headings`.
constexpr int RollLineRow = 285;

void addRollColumns(Section& headings, int headingTop, Section& detail, int width)
{
    const auto heading = [&](const char* name, QRect rect, const char* caption, Align align) {
        headings.add(Control::label(QString::fromLatin1(name), rect.translated(0, headingTop), QString::fromLatin1(caption)))
            .withFont(HeadingFont)
            .filled(LightGrey)
            .aligned(align);
    };
    const QRect serial{0, 0, 360, RollLineRow};
    const QRect name{360, 0, width - 360, RollLineRow};
    // The figures' row: the quantity (a whole number) narrower than the rate and amount, a
    // gap between them, the amount ending at the right edge.
    const int gap = 80;
    const int money = 1314;
    const QRect amount{width - money, RollLineRow, money, RollLineRow};
    const QRect rate{amount.left() - gap - money, RollLineRow, money, RollLineRow};
    const QRect qty{0, RollLineRow, rate.left() - gap, RollLineRow};
    heading("Label2", serial, "S.No", Align::Left);
    heading("Label13", name, "Particulars", Align::Left);
    heading("Label3", qty, "Qty", Align::Right);
    heading("Lbl5", rate, "Rate", Align::Right);
    heading("Lbl1", amount, "Amount", Align::Right);

    detail.height = 2 * RollLineRow;
    detail.add(Control::field(QStringLiteral("Text1"), serial, QStringLiteral("serial")));
    detail.add(Control::field(QStringLiteral("Text18"), name, QStringLiteral("itemname"))).growing();
    detail.add(Control::field(QStringLiteral("Text29"), qty, QStringLiteral("stockout"), QStringLiteral("0;(0)")))
        .aligned(Align::Right);
    detail.add(Control::moneyField(QStringLiteral("Text30"), rate, QStringLiteral("rate"), PlainFormat)).aligned(Align::Right);
    detail.add(Control::moneyField(QStringLiteral("Text31"), amount, QStringLiteral("grossamt"), PlainFormat))
        .aligned(Align::Right);
}

report::Layout rollLayout()
{
    report::Layout l;
    l.name = QStringLiteral("Invoice6");
    l.caption = QStringLiteral("Sale Invoice");
    rollPage(l, 3888);

    Section& h = l.reportHeader;
    h.name = QStringLiteral("Section6");
    h.height = 2370 + CancelRow + RollLineRow;
    const FontSpec fixed = arial(8.25, false, true);
    const FontSpec shown = arial(8.25, true);
    // The roll is narrow: a long name or address wraps onto more lines rather than losing its end.
    h.add(Control::label(QStringLiteral("CoName"), {0, 0, 3888, 288}, {}))
        .withFont(arial(9, true, true))
        .aligned(Align::Center)
        .growing();
    h.add(Control::label(QStringLiteral("CoAdd"), {0, 288, 3888, 240}, {})).aligned(Align::Center).collapsing().growing();
    h.add(Control::label(QStringLiteral("CoTel"), {0, 528, 3888, 285}, {})).aligned(Align::Center).collapsing().growing();
    h.add(greyLine(QStringLiteral("Line3"), 0, 864, 3888));
    h.add(Control::label(QStringLiteral("INo"), {0, 1008, 576, 300}, QStringLiteral("Serial"))).withFont(fixed);
    h.add(Control::label(QStringLiteral("DocNo"), {576, 1008, 1440, 300}, {})).withFont(shown);
    h.add(Control::label(QStringLiteral("IDt"), {2016, 1008, 570, 300}, QStringLiteral("Date"))).withFont(fixed);
    h.add(Control::label(QStringLiteral("TranDate"), {2592, 1008, 1296, 300}, {})).withFont(shown);
    h.add(Control::label(QStringLiteral("PartyLbl"), {0, 1296, 1005, 285}, QStringLiteral("To: M/s"))).withFont(fixed);
    h.add(Control::label(QStringLiteral("PartyName"), {1008, 1296, 2880, 285}, {})).withFont(shown).growing();
    // The mark has a row of its own under the party, given up when the invoice stands.
    h.add(Control::label(QStringLiteral("CLbl"), {0, 1728, 3888, CancelRow}, QStringLiteral("CANCELLED")))
        .withFont(CancelFont)
        .aligned(Align::Center);
    h.add(bar(QStringLiteral("Shape5"), 0, 1728 + CancelRow, 3888));
    h.add(greyLine(QStringLiteral("Line1"), 0, 2050 + CancelRow + RollLineRow, 3888));

    l.pageHeader.height = 0;
    l.pageFooter.height = 0;
    l.detail.name = QStringLiteral("Section1");
    addRollColumns(h, 1800 + CancelRow, l.detail, 3888);

    Section& f = l.reportFooter;
    f.name = QStringLiteral("Section7");
    f.height = 1875;
    f.add(greyLine(QStringLiteral("Line2"), 0, 144, 3888));
    f.add(Control::label(QStringLiteral("TLbl"), {720, 160, 1590, 285}, QStringLiteral("Totals")))
        .withFont(RollCaption)
        .filled(PaleGrey)
        .aligned(Align::Right);
    f.add(Control::sum(QStringLiteral("Function1"), {2304, 160, 1540, 285}, QStringLiteral("grossamt"), PlainFormat,
                       report::ValueKind::Money))
        .withFont(RollAmount)
        .filled(PaleGrey)
        .aligned(Align::Right);
    f.add(bar(QStringLiteral("Shape1"), 0, 432, 3888));
    addTotalRow(f, QStringLiteral("TLbl1"), QStringLiteral("Discount"), {0, 576, 2295, 285}, QStringLiteral("T1"),
                {2304, 576, 1560, 285}, RollCaption, RollAmount);
    addTotalRow(f, QStringLiteral("TLbl3"), QStringLiteral("Carriage & Freight"), {0, 864, 2295, 285}, QStringLiteral("T3"),
                {2304, 864, 1560, 285}, RollCaption, RollAmount);
    addTotalRow(f, QStringLiteral("TLbl4"), QStringLiteral("Net Total"), {0, 1152, 2295, 285}, QStringLiteral("T4"),
                {2304, 1152, 1560, 285}, RollCaption, RollAmount);
    f.add(Control::label(QStringLiteral("PrintByLbl"), {0, 1584, 3888, 285}, {})).withFont(arial(8.25, false, true));
    return l;
}

// ---- Initialize

// The three rows under a totals line that are left out when they say nothing: each row that
// stays starts where the one above it ends.
void collapseTotals(report::Layout& l, const QString& section, bool noDiscount, bool noCarriage, bool noNetTotal)
{
    const auto row = [&](const char* value, const char* caption) {
        return std::pair<report::Control*, report::Control*>{l.control(section, QString::fromLatin1(value)),
                                                             l.control(section, QString::fromLatin1(caption))};
    };
    const auto [t1, tLbl1] = row("T1", "TLbl1");
    const auto [t3, tLbl3] = row("T3", "TLbl3");
    const auto [t4, tLbl4] = row("T4", "TLbl4");
    const auto hide = [](report::Control* c) {
        c->visible = false;
        c->rect.setHeight(0);
    };
    const auto follow = [](report::Control* c, const report::Control* above) {
        c->rect.moveTop(above->rect.top() + above->rect.height());
    };
    if (noDiscount) {
        hide(t1);
        hide(tLbl1);
    }
    follow(t3, t1);
    follow(tLbl3, tLbl1);
    if (noCarriage) {
        hide(t3);
        hide(tLbl3);
    }
    follow(t4, t3);
    follow(tLbl4, tLbl3);
    if (noNetTotal) {
        hide(t4);
        hide(tLbl4);
    }
}

text::Money leading(const QString& box)
{
    return text::leadingAmount(box);
}

QString formatted(const QString& box, const QString& pattern)
{
    return text::formatIfNumeric(box, pattern);
}

QString withSymbol(const QString& caption, const InvoiceLogin& login)
{
    return caption + QStringLiteral("  ") + login.currencySymbol;
}

// The parameters every invoice layout shares: the document fields of the narrow layouts,
// the cancel mark and the prepared-by line.
DocumentHeaderParams narrowParams(const QString& headerSection, const InvoiceBoxes& b, const InvoiceLogin& login)
{
    DocumentHeaderParams p;
    p.headerSection = headerSection;
    p.totalsSection = QStringLiteral("Section7");
    p.fields = {{{}, QStringLiteral("DocNo"), b.DocNo},
                {{}, QStringLiteral("TranDate"), text::formatDate(b.TrDate, u"dd-mm-yyyy")},
                {{}, QStringLiteral("PartyName"), b.PartyNameTxt}};
    p.cancelControl = QStringLiteral("CLbl");
    p.cancelValue = b.CancelOption;
    p.totalCaptions = {{{}, QStringLiteral("TLbl1"), withSymbol(QStringLiteral("Discount"), login)},
                       {{}, QStringLiteral("TLbl3"), withSymbol(QStringLiteral("Carriage & Freight"), login)},
                       {{}, QStringLiteral("TLbl4"), withSymbol(QStringLiteral("Net Total"), login)}};
    p.layoutCode = login.invoiceType;
    p.ownLetterheadTopMargin = login.invoiceTM;
    p.printByControl = QStringLiteral("PrintByLbl");
    p.userName = login.userName;
    return p;
}

void initA4(report::Layout& l, bool withDiscount, const InvoiceBoxes& b, const InvoiceLogin& login)
{
    DocumentHeaderParams p = a4DocumentHeader(
        {b.DocNo, b.TrDate, b.Terms, b.PartyNameTxt, b.PartyAddress, b.PartyTel, b.D1, b.D1Dt, b.D2, b.D2Dt},
        {login.bizName, login.bizAdd, login.bizTel, login.bizEMail});
    const text::Money allDiscounts = leading(b.Discount) + leading(b.Disc);
    const QString t1 = withDiscount ? b.Discount : text::formatNumber(allDiscounts, LabelAmountFormat);
    p.totals = {{{}, QStringLiteral("T1"), t1},
                {{}, QStringLiteral("T2"), b.GTotal},
                {{}, QStringLiteral("T3"), b.Carriage},
                {{}, QStringLiteral("T4"), b.NetTotal},
                {{}, QStringLiteral("T5"), b.Received},
                {{}, QStringLiteral("T6"), b.Balance}};
    p.wordsControl = QStringLiteral("WrdsLbl");
    p.words = b.AmtWords;
    p.cancelControl = QStringLiteral("CLbl");
    p.cancelValue = b.CancelOption;
    p.totalCaptions = {
        {{}, QStringLiteral("TLbl1"), withSymbol(withDiscount ? QStringLiteral("Additional Discount") : QStringLiteral("Discount"), login)},
        {{}, QStringLiteral("TLbl2"), withSymbol(QStringLiteral("Gross Total"), login)},
        {{}, QStringLiteral("TLbl3"), withSymbol(QStringLiteral("Carriage & Freight"), login)},
        {{}, QStringLiteral("TLbl4"), withSymbol(QStringLiteral("Net Total"), login)},
        {{}, QStringLiteral("TLbl5"), withSymbol(QStringLiteral("Amount Received"), login)},
        {{}, QStringLiteral("TLbl6"), withSymbol(QStringLiteral("Balance"), login)}};
    p.layoutCode = login.invoiceType;
    p.letterheadCodes = {1, 2};
    p.ownLetterheadCodes = {11, 12};
    p.ownLetterheadTopMargin = login.invoiceTM;
    p.printByControl = QStringLiteral("PrintByLbl");
    p.userName = login.userName;
    DocumentHeaderInit(l, p);

    // Without any discount the box drops its first two rows and closes up.
    if (!withDiscount && allDiscounts.isZero()) {
        const QString f = QStringLiteral("Section7");
        for (const char* name : {"TLbl1", "TLbl2", "T1", "T2"})
            l.control(f, QString::fromLatin1(name))->visible = false;
        for (const char* name : {"T3", "T4", "T5", "T6", "TLbl3", "TLbl4", "TLbl5", "TLbl6"}) {
            report::Control* c = l.control(f, QString::fromLatin1(name));
            c->rect.moveTop(c->rect.top() - 576);
        }
        l.control(f, QStringLiteral("TBox"))->rect.setHeight(1584);
    }
}

void initA5Landscape(report::Layout& l, const InvoiceBoxes& b, const InvoiceLogin& login)
{
    DocumentHeaderParams p = narrowParams(QStringLiteral("Section2"), b, login);
    const QString f = QStringLiteral("Section7");
    p.totals = {{f, QStringLiteral("TC"), b.TCtn},    {f, QStringLiteral("TCPcs"), b.TCtn2},
                {f, QStringLiteral("TB"), b.TBonus},  {f, QStringLiteral("TBPcs"), b.TBonus2},
                {f, QStringLiteral("TG"), b.GrTot},   {f, QStringLiteral("TD"), b.Disc},
                {f, QStringLiteral("T"), b.TExc},     {f, QStringLiteral("T3"), b.Carriage},
                {f, QStringLiteral("T4"), b.NetTotal}};
    // A positive discount prints in parentheses: it is taken off.
    p.fields.append({f, QStringLiteral("T1"), formatted(b.Discount, QStringLiteral("(#,##0.00); #,##0.00"))});
    p.wordsControl = QStringLiteral("WrdsLbl");
    p.words = b.AmtWords;
    p.letterhead = {QStringLiteral("CoName"), QStringLiteral("CoAdd"), QStringLiteral("CoTel")};
    p.letterheadTexts = {login.bizName, login.bizAdd, login.bizTel};
    p.headLine = QStringLiteral("HeadLine");
    p.letterheadCodes = {3};
    p.ownLetterheadCodes = {13};
    DocumentHeaderInit(l, p);
    collapseTotals(l, f, leading(b.Discount).isZero(), leading(b.Carriage).isZero(),
                   leading(b.NetTotal) == leading(b.TExc));
}

void initA5Portrait(report::Layout& l, const InvoiceBoxes& b, const InvoiceLogin& login)
{
    DocumentHeaderParams p = narrowParams(QStringLiteral("Section6"), b, login);
    const QString f = QStringLiteral("Section7");
    // The company lines print whatever the mode; own letterhead then hides them.
    p.fields.append({{}, QStringLiteral("CoName"), login.bizName});
    p.fields.append({{}, QStringLiteral("CoAdd"), login.bizAdd});
    p.fields.append({{}, QStringLiteral("CoTel"), login.bizTel});
    p.totals = {{f, QStringLiteral("TC"), b.TCtn}, {f, QStringLiteral("TB"), b.TBonus}, {f, QStringLiteral("T"), b.GrTot}};
    const text::Money allDiscounts = leading(b.Discount) + leading(b.Disc);
    p.fields.append({f, QStringLiteral("T1"), text::formatNumber(allDiscounts, u"(0.00); 0.00")});
    p.fields.append({f, QStringLiteral("T3"), formatted(b.Carriage, QStringLiteral("0.00; (0.00)"))});
    p.fields.append({f, QStringLiteral("T4"), formatted(b.NetTotal, QStringLiteral("0.00; (0.00)"))});
    p.wordsControl = QStringLiteral("WrdsLbl");
    p.words = b.AmtWords;
    p.letterhead = {QStringLiteral("CoName"), QStringLiteral("CoAdd"), QStringLiteral("CoTel")};
    p.letterheadTexts = {login.bizName, login.bizAdd, login.bizTel};
    p.headLine = QStringLiteral("HeadLine");
    p.letterheadCodes = {4};
    p.ownLetterheadCodes = {14};
    DocumentHeaderInit(l, p);
    collapseTotals(l, f, allDiscounts.isZero(), leading(b.Carriage).isZero(), leading(b.NetTotal) == leading(b.GrTot));
}

void initRoll(report::Layout& l, const InvoiceBoxes& b, const InvoiceLogin& login)
{
    // The roll always prints the company block and keeps its margins.
    DocumentHeaderParams p = narrowParams(QStringLiteral("Section6"), b, login);
    const QString f = QStringLiteral("Section7");
    p.fields.append({{}, QStringLiteral("CoName"), login.bizName});
    p.fields.append({{}, QStringLiteral("CoAdd"), login.bizAdd});
    p.fields.append({{}, QStringLiteral("CoTel"), login.bizTel});
    const text::Money allDiscounts = leading(b.Discount) + leading(b.Disc);
    p.fields.append({f, QStringLiteral("T1"), text::formatNumber(allDiscounts, u"(0.00); 0.00")});
    p.fields.append({f, QStringLiteral("T3"), formatted(b.Carriage, QStringLiteral("0.00; (0.00)"))});
    p.fields.append({f, QStringLiteral("T4"), formatted(b.NetTotal, QStringLiteral("0.00; (0.00)"))});
    p.totalCaptions.append({{}, QStringLiteral("TLbl"), withSymbol(QStringLiteral("Totals"), login)});
    p.layoutCode = 0;
    DocumentHeaderInit(l, p);
    collapseTotals(l, f, allDiscounts.isZero(), leading(b.Carriage).isZero(), leading(b.NetTotal) == leading(b.GrTot));
    const report::Control* t4 = l.control(f, QStringLiteral("T4"));
    l.control(f, QStringLiteral("PrintByLbl"))->rect.moveTop(t4->rect.top() + t4->rect.height() + 144);
}

} // namespace

report::Layout invoiceLayout(InvoiceLayoutKind kind)
{
    switch (kind) {
    case InvoiceLayoutKind::Invoice: return a4Layout(true);
    case InvoiceLayoutKind::Invoice0: return a4Layout(false);
    case InvoiceLayoutKind::Invoice01: return a5LandscapeLayout();
    case InvoiceLayoutKind::Invoice02: return a5PortraitLayout();
    case InvoiceLayoutKind::Invoice6: return rollLayout();
    case InvoiceLayoutKind::None: break;
    }
    throw std::invalid_argument("invoiceLayout: no layout for this layout code");
}

report::Layout invoice60Layout()
{
    report::Layout l;
    l.name = QStringLiteral("Invoice60");
    l.caption = QStringLiteral("Invoice");
    rollPage(l, 3900);
    l.reportHeader.height = 0;
    l.pageHeader.height = 0;
    l.pageFooter.height = 0;
    l.reportFooter.height = 0;

    report::Group& invoice = l.addGroup(QStringLiteral("Section6"), QStringLiteral("Section7"));
    invoice.chapter = QStringLiteral("childcmd");
    Section& h = invoice.header;
    h.height = 2145 + CancelRow + RollLineRow;
    const FontSpec fixed = arial(8.25, false, true);
    h.add(Control::label(QStringLiteral("CoName"), {0, 0, 3885, 285}, {})).withFont(arial(9, true, true)).aligned(Align::Center).growing();
    h.add(Control::label(QStringLiteral("CoAdd"), {0, 288, 3885, 240}, {})).aligned(Align::Center).collapsing().growing();
    h.add(Control::label(QStringLiteral("CoTel"), {0, 528, 3885, 285}, {})).aligned(Align::Center).collapsing().growing();
    h.add(greyLine(QStringLiteral("Line1"), 0, 864, 3885));
    h.add(Control::label(QStringLiteral("Label9"), {0, 1008, 570, 300}, QStringLiteral("Serial"))).withFont(fixed);
    h.add(Control::field(QStringLiteral("Text4"), {720, 1008, 1005, 285}, QStringLiteral("DocNo")))
        .withFont(RollAmount)
        .aligned(Align::Center)
        .growing();
    h.add(Control::label(QStringLiteral("Label8"), {2016, 1008, 570, 300}, QStringLiteral("Date"))).withFont(fixed);
    h.add(Control::field(QStringLiteral("Text5"), {2592, 1008, 1290, 285}, QStringLiteral("TranDate"), {},
                         report::ValueKind::Date))
        .withFont(RollAmount)
        .aligned(Align::Center);
    h.add(Control::label(QStringLiteral("Label10"), {0, 1296, 720, 285}, QStringLiteral("To: M/s"))).withFont(fixed);
    h.add(Control::field(QStringLiteral("Text6"), {720, 1296, 3168, 285}, QStringLiteral("Text1"))).withFont(RollAmount).growing();
    // The mark has a row of its own under the party, left out (and the rows under it move
    // up) when the invoice stands.
    h.add(Control::field(QStringLiteral("Text11"), {0, 1728, 3888, CancelRow}, QStringLiteral("cstatus")))
        .withFont(arial(26.25, true, true))
        .aligned(Align::Center)
        .collapsing();
    h.add(bar(QStringLiteral("Shape5"), 0, 1728 + CancelRow, 3885));
    h.add(greyLine(QStringLiteral("Line3"), 0, 2050 + CancelRow + RollLineRow, 3885));

    l.detail.name = QStringLiteral("Section1");
    addRollColumns(h, 1800 + CancelRow, l.detail, 3888);

    Section& f = invoice.footer;
    f.height = 2160;
    f.forcePageBreak = report::BreakAfter;
    f.add(greyLine(QStringLiteral("Line2"), 0, 144, 3885));
    f.add(Control::label(QStringLiteral("TLbl"), {720, 160, 1590, 285}, QStringLiteral("Totals")))
        .withFont(RollCaption)
        .filled(PaleGrey)
        .aligned(Align::Right);
    f.add(Control::sum(QStringLiteral("Function1"), {2304, 160, 1545, 285}, QStringLiteral("grossamt"), PlainFormat,
                       report::ValueKind::Money))
        .withFont(RollAmount)
        .aligned(Align::Right);
    f.add(bar(QStringLiteral("Shape1"), 0, 432, 3885));
    f.add(Control::label(QStringLiteral("TLbl2"), {0, 576, 2295, 285}, {})).withFont(RollCaption).filled(PaleGrey).aligned(Align::Right);
    f.add(Control::sum(QStringLiteral("Function2"), {2304, 576, 1545, 285}, QStringLiteral("DiscAmt"), PlainFormat,
                       report::ValueKind::Money))
        .withFont(RollAmount)
        .aligned(Align::Right);
    const struct {
        const char* caption;
        const char* value;
        const char* field;
        int top;
    } rows[] = {{"TLbl1", "Text8", "Discount", 864}, {"TLbl3", "Text9", "Carriage", 1152}, {"TLbl4", "Text10", "TrAmount", 1440}};
    for (const auto& r : rows) {
        f.add(Control::label(QString::fromLatin1(r.caption), {0, r.top, 2295, 285}, {}))
            .withFont(RollCaption)
            .filled(PaleGrey)
            .aligned(Align::Right);
        // Under the amounts' column, in its format.
        f.add(Control::moneyField(QString::fromLatin1(r.value), {2304, r.top, 1590, 285}, QString::fromLatin1(r.field),
                                  PlainFormat))
            .withFont(RollAmount)
            .aligned(Align::Right);
    }
    f.add(Control::label(QStringLiteral("FromLbl"), {0, 1872, 3885, 285}, {})).withFont(arial(8.25, false, true));
    return l;
}

void initInvoiceLayout(report::Layout& layout, InvoiceLayoutKind kind, const InvoiceBoxes& boxes, const InvoiceLogin& login)
{
    switch (kind) {
    case InvoiceLayoutKind::Invoice: initA4(layout, true, boxes, login); return;
    case InvoiceLayoutKind::Invoice0: initA4(layout, false, boxes, login); return;
    case InvoiceLayoutKind::Invoice01: initA5Landscape(layout, boxes, login); return;
    case InvoiceLayoutKind::Invoice02: initA5Portrait(layout, boxes, login); return;
    case InvoiceLayoutKind::Invoice6: initRoll(layout, boxes, login); return;
    case InvoiceLayoutKind::None: break;
    }
    throw std::invalid_argument("initInvoiceLayout: no layout for this layout code");
}

void initInvoice60Layout(report::Layout& l, const InvoiceLogin& login)
{
    const QString h = QStringLiteral("Section6");
    const QString f = QStringLiteral("Section7");
    l.setCaption(h, QStringLiteral("CoName"), login.bizName);
    l.setCaption(h, QStringLiteral("CoAdd"), login.bizAdd);
    l.setCaption(h, QStringLiteral("CoTel"), login.bizTel);
    l.setCaption(f, QStringLiteral("TLbl2"), withSymbol(QStringLiteral("Trade Discount"), login));
    l.setCaption(f, QStringLiteral("TLbl1"), withSymbol(QStringLiteral("Additional Discount"), login));
    l.setCaption(f, QStringLiteral("TLbl3"), withSymbol(QStringLiteral("Carriage & Freight"), login));
    l.setCaption(f, QStringLiteral("TLbl4"), withSymbol(QStringLiteral("Net Total"), login));
    l.setCaption(f, QStringLiteral("FromLbl"), QStringLiteral("Printed By:   ") + login.bizName);
}

} // namespace vouchers

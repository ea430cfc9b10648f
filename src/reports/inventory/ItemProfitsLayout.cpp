/*
 * Describes the printed profit sheet as data and supplies the texts that are known only when it is
 * printed. itemProfitsLayout() places the controls band by band, leaving the company, period,
 * currency and total captions empty, and widens the finished sheet last, so that the widening
 * meets every control. itemProfitsCaptions() then names most of those empty labels by section and
 * control name, so a name changed in one function has to be changed in the other. The table of
 * summed columns drives the detail line, the sub-category's total line and the grand total
 * together, which keeps each figure under its column.
 */
#include "reports/inventory/ItemProfitsLayout.h"

#include "reports/common/LayoutParts.h"

namespace reports {

namespace {

using namespace layoutparts;
using report::Align;
using report::Control;
using report::FontSpec;

constexpr int Width = 13245;

// A summed column: its caption over it, its detail field, its sums in the sub-category's
// total line and the grand total.
struct Summed {
    // Serves three times: as the detail control's name, as the column it shows and as the column
    // both sums add up.
    const char* field;
    // Chooses a money field and the Money kind for the sums; the quantity stays a plain field with
    // kind Auto.
    bool money;
    // Shared by the detail field and both sums, so that they start at the same place.
    int left;
    int width;
    const char* groupSum;
    const char* grandSum;
    // Used by the grand total alone: 1434 for sale value and profit, where the lines above it use
    // 1440.
    int grandWidth;
};

} // namespace

report::Layout itemProfitsLayout()
{
    report::Layout l = landscapeLayout(QStringLiteral("ItemProfits"), QStringLiteral("Item-Wise Profit Details"), Width);

    l.reportHeader.name = QStringLiteral("Section4");
    l.reportHeader.height = 1150;
    l.reportHeader.add(Control::label(QStringLiteral("CoName"), {0, 0, Width, 432}, QString()))
        .withFont(arial(14.25, true, false));
    l.reportHeader.add(Control::label(QStringLiteral("ReportLabel"), {0, 432, Width, 285},
                                      QStringLiteral("Item-Wise Profit Details")))
        .withFont(arial(12, true, true));
    l.reportHeader.add(Control::label(QStringLiteral("ReportDate"), {0, 720, Width, 285}, QString()))
        .withFont(arial(12, true, true));
    l.pageHeader.name = QStringLiteral("Section2");
    // Nothing is placed here, because the column captions stand in the sub-category's header and
    // come with each band.
    l.pageHeader.height = 0;

    // The first name is the header's and the second the footer's; itemProfitsCaptions() reaches
    // their labels by these names.
    report::Group& subCategory = l.addGroup(QStringLiteral("Section6"), QStringLiteral("Section7"));
    // Has to equal the relation name that ItemSaleProfit::PrintBttn_Click() gives relatedRows(),
    // or the band finds no profit rows.
    subCategory.chapter = QStringLiteral("level3");
    report::Section& h = subCategory.header;
    // Exactly where the captions end: they start at 576 and are 285 high, 576 + 285 = 861.
    h.height = 861;
    h.add(Control::box(QStringLiteral("Shape1"), {0, 144, Width, 285}, Grey));
    h.add(Control::field(QStringLiteral("Text8"), {144, 144, 13110, 285}, QStringLiteral("SCat")))
        .withFont(arial(11.25, true, true));
    const FontSpec caption = arial(8.25, false, true);
    const struct {
        const char* name;
        int left;
        int width;
        const char* text;
        Align align;
    } captions[] = {
        // The code's column holds a 20-character code, the name gives it the room; it gives the
        // unit column room for the widest unit as well.
        {"Doc", 0, 1872, "Item Code", Align::Center},
        {"Label1", 1872, 3312, "Item Name", Align::Left},
        {"Label10", 5328, 1290, "Quantity", Align::Right},
        // Their texts end with the currency symbol, written as the layout starts.
        {"Label2", 7488, 1440, "", Align::Right},
        {"Label3", 8928, 1440, "", Align::Right},
        {"Label4", 10368, 1440, "", Align::Right},
        {"Label5", 11808, 1425, "", Align::Right},
    };
    for (const auto& c : captions)
        h.add(Control::label(QString::fromLatin1(c.name), {c.left, 576, c.width, 285}, QString::fromLatin1(c.text)))
            .withFont(caption)
            .aligned(c.align);

    l.detail.name = QStringLiteral("Section1");
    l.detail.height = 285;
    const FontSpec line = arial(9, false, false);
    l.detail.add(Control::field(QStringLiteral("itemcode"), {0, 0, 1872, 285}, QStringLiteral("itemcode")))
        .withFont(line)
        .aligned(Align::Center)
        .widestWhole();
    // The name wraps in what it has left where the code takes the room it needs.
    l.detail.add(Control::field(QStringLiteral("itemname"), {1872, 0, 3312, 285}, QStringLiteral("itemname")))
        .withFont(line)
        .growing();
    // Fills the gap between quantity and unit cost (6624 + 864 = 7488) and has no caption over it.
    l.detail.add(Control::field(QStringLiteral("unit"), {6624, 0, 864, 285}, QStringLiteral("unit")))
        .withFont(line)
        .aligned(Align::Center);
    // Kept out of the summed table below and so without a total: unit costs of different items add
    // up to nothing meaningful.
    l.detail.add(Control::field(QStringLiteral("valuationcost2"), {7488, 0, 1440, 285}, QStringLiteral("valuationcost2"),
                                Amount))
        .withFont(line)
        .aligned(Align::Right);

    report::Section& f = subCategory.footer;
    f.height = 400;
    // Ends at 3456 + 1725 = 5181, just short of the quantity's sum at 5328.
    f.add(Control::label(QStringLiteral("Label8"), {3456, 60, 1725, 285}, QString()))
        .withFont(arial(9, true, true))
        .aligned(Align::Right);
    l.reportFooter.name = QStringLiteral("Section5");
    l.reportFooter.height = 435;
    l.reportFooter.add(Control::box(QStringLiteral("Shape3"), {0, 144, Width, 285}, Grey));
    l.reportFooter.add(Control::label(QStringLiteral("TLbl"), {2448, 144, 2730, 285}, QString()))
        .withFont(arial(9.75, true, true))
        .aligned(Align::Right);

    // Quantities of different units are summed as plain numbers.
    const Summed summed[] = {
        {"qtysold", false, 5328, 1290, "Function2", "Function6", 1290},
        {"ttlcost", true, 8928, 1440, "Function1", "Function5", 1440},
        {"salevalue", true, 10368, 1440, "Function3", "Function7", 1434},
        {"profit", true, 11808, 1440, "Function4", "Function8", 1434},
    };
    // Each pass places one column three times. For qtysold: the detail field at left 5328,
    // Function2 at the same left and 60 down in the sub-category's footer, and Function6 at that
    // left and 144 down in the report footer.
    for (const Summed& s : summed) {
        const QString field = QString::fromLatin1(s.field);
        const report::ValueKind kind = s.money ? report::ValueKind::Money : report::ValueKind::Auto;
        (s.money ? l.detail.add(Control::moneyField(field, {s.left, 0, s.width, 285}, field, Amount))
                 : l.detail.add(Control::field(field, {s.left, 0, s.width, 285}, field, Amount)))
            .withFont(line)
            .aligned(Align::Right);
        f.add(Control::sum(QString::fromLatin1(s.groupSum), {s.left, 60, s.width, 285}, field, Amount, kind))
            .withFont(arial(9, true, false))
            .aligned(Align::Right);
        // Sums the detail field again rather than the sub-category sums, so it does not depend on
        // the footer's controls.
        l.reportFooter.add(Control::sum(QString::fromLatin1(s.grandSum), {s.left, 144, s.grandWidth, 285}, field, Amount,
                                        kind))
            .withFont(arial(9.75, true, false))
            .aligned(Align::Right);
    }

    l.pageFooter.name = QStringLiteral("Section3");
    l.pageFooter.height = 384;
    const FontSpec footer = arial(8.25, false, true);
    l.pageFooter.add(Control::line(QStringLiteral("Line5"), 0, 144, Width, 144));
    l.pageFooter.add(Control::label(QStringLiteral("Label7"), {0, 144, 1725, 240}, QStringLiteral("Date %d")))
        .withFont(footer);
    l.pageFooter.add(Control::label(QStringLiteral("Label6"), {5616, 144, 2010, 240}, QStringLiteral("Page  %p  of  %P")))
        .withFont(footer)
        .aligned(Align::Center);
    // Ends flush with the sheet's right edge, 8640 + 4605 = 13245, before the widening.
    l.pageFooter.add(Control::label(QStringLiteral("PrintByLbl"), {8640, 144, 4605, 240}, QString()))
        .withFont(footer)
        .aligned(Align::Right);
    // Drawn narrower than the landscape sheet: spread across it, each column keeping its share.
    report::spanPrintableWidth(l);
    return l;
}

// Each entry is section, control and text. The symbol is appended as it is, so "Rs" gives "Unit
// Cost Rs", and an empty symbol leaves only the trailing space. Company and user travel in fields
// of their own instead of in this list.
report::HeaderCaptions itemProfitsCaptions(const ItemProfitsCaptions& c)
{
    report::HeaderCaptions h;
    h.bizName = c.bizName;
    h.userName = c.userName;
    h.own = {
        {QStringLiteral("Section6"), QStringLiteral("Label2"), QStringLiteral("Unit Cost ") + c.currencySymbol},
        {QStringLiteral("Section6"), QStringLiteral("Label3"), QStringLiteral("Total Cost ") + c.currencySymbol},
        {QStringLiteral("Section6"), QStringLiteral("Label4"), QStringLiteral("Sale Value ") + c.currencySymbol},
        {QStringLiteral("Section6"), QStringLiteral("Label5"), QStringLiteral("Profit / (Loss) ") + c.currencySymbol},
        {QStringLiteral("Section7"), QStringLiteral("Label8"), QStringLiteral("Gross Total  ") + c.currencySymbol},
        {QStringLiteral("Section5"), QStringLiteral("TLbl"), QStringLiteral("Grand Total  ") + c.currencySymbol},
        {QStringLiteral("Section4"), QStringLiteral("ReportDate"), c.periodLine},
    };
    return h;
}

} // namespace reports

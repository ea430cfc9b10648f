#include "reports/inventory/ItemAnalysisLayout.h"

#include "reports/common/LayoutParts.h"
#include "reports/inventory/ItemAnalysisRules.h"

namespace reports {

namespace {

using namespace layoutparts;
using report::Align;
using report::Control;
using report::FontSpec;

constexpr int Width = 13680;

struct Column {
    const char* caption;
    const char* captionName;
    Align align;
    const char* field; // null: the number column, placed by side
    int width;         // 0: the party's name, which takes the rest of the band and wraps
    bool summed;
};

// Left to right; a number column as wide as its widest value needs at the detail's 9 pt, a
// summed one its sum a little smaller. Caption, detail field and sum share the column.
const Column Columns[] = {
    {"Invoice No.", "Label1", Align::Center, nullptr, 1005, false},
    {"Date", "Label2", Align::Center, "TranDate", 1152, false},
    {"Party Name", "PName", Align::Left, "Text1", 0, false},
    {"Quantity", "Label4", Align::Center, "Crtns", 1500, true},
    {"FOC", "Label5", Align::Center, "Bonuss", 1500, true},
    {"Rate", "Label6", Align::Right, "Rate", 1400, false},
    {"Gross Amount", "Label7", Align::Right, "GrossAmount", 1500, true},
    {"DIscount", "Label8", Align::Right, "DiscAmount", 1500, true},
    {"Net Amount", "Label9", Align::Right, "AmtExclTax", 1500, true},
};

int widthOf(const Column& c)
{
    if (c.width > 0)
        return c.width;
    int fixed = 0;
    for (const Column& other : Columns)
        fixed += other.width;
    return Width - fixed;
}

} // namespace

report::Layout purchSaleAnalysisLayout(TradeSide side)
{
    const bool sale = side == TradeSide::Sale;
    report::Layout l =
        landscapeLayout(QStringLiteral("PurchSaleAnalysis"), QString::fromLatin1(itemAnalysisSide(side).caption), Width);

    report::Section& top = l.reportHeader;
    top.name = QStringLiteral("Section4");
    top.height = 1155;
    top.add(Control::label(QStringLiteral("CoName"), {0, 0, Width, 432}, QString())).withFont(arial(14.25, true, false));
    top.add(Control::label(QStringLiteral("ReportLabel"), {0, 432, Width, 288}, QStringLiteral("Report")))
        .withFont(arial(12, true, true));
    top.add(Control::label(QStringLiteral("ReportDate"), {0, 720, Width, 288}, QString())).withFont(arial(12, true, true));

    report::Section& head = l.pageHeader;
    head.name = QStringLiteral("Section2");
    head.height = 435;
    head.add(Control::box(QStringLiteral("Shape1"), {0, 0, Width, 285}, Grey));
    l.detail.name = QStringLiteral("Section1");
    l.detail.height = 285;
    report::Section& end = l.reportFooter;
    end.name = QStringLiteral("Section5");
    end.height = 435;
    end.add(Control::box(QStringLiteral("Shape2"), {0, 144, Width, 288}, Grey));

    const FontSpec captionFont = arial(8.25, true, true);
    int left = 0;
    for (const Column& c : Columns) {
        const int width = widthOf(c);
        if (QLatin1String(c.captionName) == QLatin1String("PName"))
            // The totals' caption ends under the party's name, before the first sum.
            end.add(Control::label(QStringLiteral("TLbl"), {left, 144, width - 144, 288}, QString()))
                .withFont(arial(9, true, true))
                .aligned(Align::Right);
        head.add(Control::label(QString::fromLatin1(c.captionName), {left, 0, width, 285},
                                QString::fromLatin1(c.caption)))
            .withFont(captionFont)
            .aligned(c.align)
            .filled(Grey);
        const QRect cell{left, 0, width, 285};
        const QString field = QString::fromLatin1(c.field ? c.field : "");
        if (!c.field) {
            // Both number boxes lie in one place; the side shows one. A vendor's invoice number
            // is as wide as its codes need unbroken, wrapping only after a separator.
            l.detail.add(Control::field(QStringLiteral("Text11"), cell, QStringLiteral("D1")))
                .aligned(c.align)
                .widestWhole()
                .growing()
                .visible = !sale;
            l.detail.add(Control::field(QStringLiteral("Text2"), cell, QStringLiteral("TranRefShort"))).aligned(c.align).visible =
                sale;
        } else if (field == QLatin1String("TranDate")) {
            l.detail.add(Control::field(field, cell, field, QStringLiteral("dd-MM-yy"), report::ValueKind::Date)).aligned(c.align);
        } else if (field == QLatin1String("Text1")) { // the party's name wraps in its column
            l.detail.add(Control::field(field, cell, field)).aligned(c.align).growing();
        } else {
            l.detail.add(Control::field(field, cell, field, Amount, report::ValueKind::Money)).aligned(c.align);
        }
        if (c.summed)
            end.add(Control::sum(QStringLiteral("Sum") + field, {left, 144, width, 288}, field, Amount,
                                 report::ValueKind::Money))
                .withFont(arial(9, true, false))
                .aligned(c.align);
        left += width;
    }

    report::Section& foot = l.pageFooter;
    foot.name = QStringLiteral("Section3");
    foot.height = 390;
    const FontSpec f = arial(8.25, false, true);
    foot.add(Control::line(QStringLiteral("Line1"), 0, 144, Width, 144));
    foot.add(Control::label(QStringLiteral("Label10"), {0, 144, 1725, 246}, QStringLiteral("Date %d"))).withFont(f);
    foot.add(Control::label(QStringLiteral("Label11"), {5760, 144, 2010, 246}, QStringLiteral("Page  %p  of  %P")))
        .withFont(f)
        .aligned(Align::Center);
    foot.add(Control::label(QStringLiteral("PrintByLbl"), {9360, 144, 4305, 246}, QString())).withFont(f).aligned(Align::Right);
    // Drawn narrower than the landscape sheet: spread across it, each column keeping its share.
    report::spanPrintableWidth(l);
    return l;
}

report::HeaderCaptions purchSaleAnalysisCaptions(TradeSide side, const AnalysisCaptions& c)
{
    const ItemAnalysisSide& s = itemAnalysisSide(side);
    report::HeaderCaptions h;
    h.bizName = c.bizName;
    h.userName = c.userName;
    h.own = {
        {QStringLiteral("Section4"), QStringLiteral("ReportLabel"), QString::fromLatin1(s.titlePrefix) + c.itemName},
        {QStringLiteral("Section4"), QStringLiteral("ReportDate"), c.periodLine},
        {QStringLiteral("Section2"), QStringLiteral("PName"), QString::fromLatin1(s.printedParty)},
        {QStringLiteral("Section5"), QStringLiteral("TLbl"), QStringLiteral("Totals  ") + c.currencySymbol},
    };
    return h;
}

} // namespace reports

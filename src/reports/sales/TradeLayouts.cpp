#include "reports/sales/TradeLayouts.h"

namespace reports {

namespace {

using report::Align;
using report::Control;
using report::FontSpec;

const QColor Grey(0xE0, 0xE0, 0xE0);
const QString Amount = QStringLiteral("#,##0.00;(#,##0.00)");

FontSpec arial(double size, bool bold, bool italic)
{
    FontSpec f{QStringLiteral("Arial"), size, bold};
    f.italic = italic;
    return f;
}

struct Column {
    int left;
    int width;
};

QRect at(Column c, int top, int height = 255)
{
    return {c.left, top, c.width, height};
}

// Company name, title and period line, each a full-width line at the left.
void titleBand(report::Section& s, int width, const QString& title)
{
    s.name = QStringLiteral("Section4");
    s.height = 1150;
    s.add(Control::label(QStringLiteral("CoName"), {0, 0, width, 360}, QString())).withFont(arial(14.25, true, false));
    s.add(Control::label(QStringLiteral("ReportLabel"), {0, 400, width, 330}, title)).withFont(arial(12, true, true));
    s.add(Control::label(QStringLiteral("ReportDate"), {0, 760, width, 330}, QString())).withFont(arial(12, true, true));
}

// A rule, the printing date at the left, the page count centred, the user at the right.
void pageFooterBand(report::Section& s, int width)
{
    s.name = QStringLiteral("Section3");
    s.height = 420;
    const FontSpec f = arial(8.25, false, true);
    s.add(Control::line(QStringLiteral("Line1"), 0, 40, width, 40));
    s.add(Control::label(QStringLiteral("Label7"), {0, 100, 3000, 255}, QStringLiteral("Date %d"))).withFont(f);
    s.add(Control::label(QStringLiteral("Label10"), {width / 2 - 1500, 100, 3000, 255}, QStringLiteral("Page  %p  of  %P")))
        .withFont(f)
        .aligned(Align::Center);
    s.add(Control::label(QStringLiteral("PrintByLbl"), {width - 4000, 100, 4000, 255}, QString()))
        .withFont(f)
        .aligned(Align::Right);
}

QString titleOf(TradeSide side)
{
    return side == TradeSide::Sale ? QStringLiteral("Sale Report") : QStringLiteral("Purchase Report");
}

} // namespace

report::Layout salePurchLayout(TradeSide side)
{
    constexpr int Width = 12975;
    constexpr Column NumberCol{0, 1152};
    constexpr Column DateCol{1152, 1008};
    constexpr Column PartyCol{2160, 2880};
    constexpr Column QtyCol{5040, 1005};
    constexpr Column BonusCol{6048, 999};
    constexpr Column GrossCol{6912, 1575};
    constexpr Column DiscountCol{8496, 1302};
    constexpr Column CarriageCol{9792, 1590};
    constexpr Column NetCol{11376, 1584};

    report::Layout l;
    l.name = QStringLiteral("SalePurch");
    l.caption = titleOf(side);
    l.page.orientation = report::Orientation::Landscape;
    l.page.leftMargin = l.page.rightMargin = 720;
    l.page.topMargin = l.page.bottomMargin = 500;
    l.reportWidth = Width;
    l.font = arial(9, false, false);
    titleBand(l.reportHeader, Width, titleOf(side));
    l.pageHeader.name = QStringLiteral("Section2");
    l.pageHeader.height = 0;

    report::Group& kind = l.addGroup(QStringLiteral("Section6"), QStringLiteral("Section7"));
    kind.chapter = QStringLiteral("Details");
    report::Section& h = kind.header;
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
    l.detail.add(Control::field(QStringLiteral("TranRefShort"), at(NumberCol, 0), QStringLiteral("TranRefShort")))
        .aligned(Align::Center)
        .visible = side == TradeSide::Sale;
    l.detail.add(Control::field(QStringLiteral("D1"), at(NumberCol, 0), QStringLiteral("D1")))
        .aligned(Align::Center)
        .visible = side == TradeSide::Purchase;
    l.detail.add(Control::field(QStringLiteral("TranDate"), at(DateCol, 0), QStringLiteral("TranDate"),
                                QStringLiteral("dd-MM-yy"), report::ValueKind::Date))
        .aligned(Align::Center);
    l.detail.add(Control::field(QStringLiteral("Text1"), at(PartyCol, 0), QStringLiteral("Text1")));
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
    report::Section& f = kind.footer;
    f.height = 400;
    f.add(Control::field(QStringLiteral("TypeName2"), {0, 60, 2800, 270}, QStringLiteral("TypeName")))
        .withFont(arial(9, true, true))
        .aligned(Align::Right);
    f.add(Control::label(QStringLiteral("Label4"), {2800, 60, 2200, 270}, QString()))
        .withFont(arial(9, true, true))
        .aligned(Align::Right);
    l.reportFooter.name = QStringLiteral("Section5");
    l.reportFooter.height = 480;
    l.reportFooter.add(Control::box(QStringLiteral("Shape2"), {0, 40, Width, 360}, Grey));
    l.reportFooter.add(Control::label(QStringLiteral("TLbl"), {2160, 80, 2800, 270}, QString()))
        .withFont(arial(9, true, true))
        .aligned(Align::Right);
    for (const auto& n : numbers) {
        l.detail.add(Control::moneyField(QString::fromLatin1(n.name), at(n.col, 0), QString::fromLatin1(n.field), Amount))
            .aligned(Align::Right);
        f.add(Control::sum(QStringLiteral("Sum") + QString::fromLatin1(n.name), at(n.col, 60, 270),
                           QString::fromLatin1(n.groupSum), Amount, report::ValueKind::Money))
            .withFont(arial(9, true, false))
            .aligned(Align::Right);
        l.reportFooter.add(Control::sum(QStringLiteral("Net") + QString::fromLatin1(n.name), at(n.col, 80, 270),
                                        QString::fromLatin1(n.netSum), Amount, report::ValueKind::Money))
            .withFont(arial(9, true, false))
            .aligned(Align::Right);
    }
    pageFooterBand(l.pageFooter, Width);
    return l;
}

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

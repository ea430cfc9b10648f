#include "vouchers/common/ItemDocumentLayout.h"

#include "vouchers/common/LayoutParts.h"

#include <QImage>

#include <iterator>

namespace vouchers {

namespace {

using namespace layoutparts;
using report::Align;
using report::Control;
using report::Section;

} // namespace

report::FontSpec itemDocumentFont(double size, bool bold, bool italic)
{
    return arial(size, bold, italic);
}

report::Layout itemDocumentPage(const QString& name, const QString& caption)
{
    report::Layout l;
    l.name = name;
    l.caption = caption;
    l.page.paper = report::Paper::A4;
    l.page.leftMargin = 1000;
    l.page.rightMargin = 500;
    l.page.topMargin = 300;
    l.page.bottomMargin = 200;
    l.reportWidth = ItemDocumentWidth;
    // Figures too wide for the portrait sheet beside a name in two lines turn it.
    l.page.landscapeWhenCramped = true;
    l.font = itemDocumentFont(8.25);
    l.reportHeader.height = 0;
    return l;
}

Control greyBar(const QString& name, int top)
{
    return bar(name, 0, top, ItemDocumentWidth);
}

Control greyFrame(const QString& name, QRect rect)
{
    return frame(name, rect);
}

void addLetterhead(Section& h, int lineWidth, int barWidth)
{
    h.add(Control::picture(QStringLiteral("Logo"), {0, 0, 2580, 1575}, QImage()));
    h.add(Control::label(QStringLiteral("CoName"), {2592, 0, lineWidth, 528}, {}))
        .withFont(report::FontSpec{QStringLiteral("Century"), 18, true, true})
        .aligned(Align::Right)
        .growing();
    // Every letterhead line wraps onto more lines rather than losing its end: the lines under
    // it, and the rule, move down. Each line's box ends where the next begins, so that what it
    // grows by moves the next.
    for (const auto& [name, top] : {std::pair{"CoAdd", 576}, std::pair{"CoTel", 840}, std::pair{"CoEMail", 1104}})
        h.add(Control::label(QString::fromLatin1(name), {2592, top, lineWidth, 264}, {}))
            .withFont(itemDocumentFont(9.75))
            .aligned(Align::Right)
            .collapsing()
            .growing();
    h.add(Control::box(QStringLiteral("HeadLine"), {0, 1584, barWidth, 45}, Grey));
}

void addItemColumnsAndFooter(report::Layout& l, int headingsTop, int detailHeight, int footerHeight)
{
    Section& h = l.pageHeader;
    Control underline =
        Control::line(QStringLiteral("Line1"), 0, headingsTop + 288, ItemDocumentWidth, headingsTop + 288);
    underline.foreColour = Grey;
    h.add(underline);

    // The columns: heading (page header), box (detail) and, where summed, the total under it.
    const struct {
        const char* heading;
        const char* headingName;
        ItemColumnPlace place;
        const char* field;
        bool number, money, summed;
    } columns[] = {
        {"S. No.", "Label2", ItemSerialColumn, "Serial", false, false, false},
        {"Particulars", "Label13", ItemNameColumn, "ItemName", false, false, false},
        {"Quantity", "Label4", ItemQuantityColumn, "Crtn", true, false, true},
        {"FOC", "Label3", ItemBonusColumn, "Bonus", true, false, true},
        {"Rate", "Lbl5", ItemRateColumn, "Rate", true, true, false},
        {"Gross Amount", "Lbl1", ItemGrossColumn, "GrossAmt", true, true, true},
        {"Discount", "Lbl3", ItemDiscountColumn, "DiscAmt", true, true, true},
        {"Net Amount", "Lbl2", ItemNetColumn, "ItemValue", true, true, true},
    };
    l.detail.name = QStringLiteral("Section1");
    l.detail.height = detailHeight;
    l.pageFooter.name = QStringLiteral("Section3");
    l.pageFooter.height = 0;
    Section& f = l.reportFooter;
    f.name = QStringLiteral("Section7");
    f.height = footerHeight;
    for (const auto& c : columns) {
        const QString field = QString::fromLatin1(c.field);
        h.add(Control::label(QString::fromLatin1(c.headingName), {c.place.left, headingsTop, c.place.width, 285},
                             QString::fromLatin1(c.heading)))
            .withFont(itemDocumentFont(8.25, true, true))
            .filled(LightGrey)
            .aligned(c.number ? Align::Right : Align::Left);
        const QRect box{c.place.left, 0, c.place.width, 285};
        Control b = c.money ? Control::moneyField(field, box, field, GroupedFormat)
                            : Control::field(field, box, field, c.number ? GroupedFormat : QString());
        b.align = c.number ? Align::Right : Align::Left;
        // A long item name wraps onto more lines rather than losing its end; a figure column
        // prints wider where the figures printed need it, the name giving the room.
        b.canGrow = !c.number;
        b.sizedToWidest = c.number;
        l.detail.add(b);
        if (c.summed)
            f.add(Control::sum(QStringLiteral("Sum") + field, {c.place.left, 288, c.place.width, 285}, field,
                               GroupedFormat, c.money ? report::ValueKind::Money : report::ValueKind::Auto))
                .withFont(ItemValueFont)
                .aligned(Align::Right)
                .widestWhole();
    }

    Control rule = Control::line(QStringLiteral("Line2"), 0, 288, ItemDocumentWidth, 288);
    rule.foreColour = Grey;
    f.add(rule);
    f.add(Control::label(QStringLiteral("TLbl"), {0, 288, ItemQuantityColumn.left - 36, 285}, QStringLiteral("Totals")))
        .withFont(itemDocumentFont(9, true, true))
        .aligned(Align::Right);
    addItemFooterUnderSums(f, ItemDocumentWidth);
}

void addItemFooterUnderSums(Section& f, int right, const std::array<QString, 6>& captions, const QColor& fill)
{
    f.add(bar(QStringLiteral("Shape1"), 0, 576, right));
    f.add(Control::label(QStringLiteral("Label15"), {0, 864, 1875, 285}, QStringLiteral("Amount in Words :")))
        .withFont(itemDocumentFont(9, true, true));
    f.add(Control::label(QStringLiteral("WrdsLbl"), {0, 1152, 5040, 1155}, {})).withFont(itemDocumentFont(9));
    f.add(Control::label(QStringLiteral("Label17"), {0, 2736, 2160, 285}, QStringLiteral("Authorized Signatures")))
        .withFont(itemDocumentFont(9, true, true));
    Control signature = Control::line(QStringLiteral("Line17"), 2160, 3024, 5040, 3024);
    signature.foreColour = Grey;
    f.add(signature);
    f.add(Control::label(QStringLiteral("PrintByLbl"), {0, 3168, 5040, 285}, {}))
        .withFont(itemDocumentFont(9, false, true));
    // The totals box reaches left to the words' column, so that its captions (which end in the
    // currency's symbol, however long) wrap onto few lines.
    f.add(greyFrame(QStringLiteral("TBox"), {5184, 864, right - 5184, 2160}));
    const int valueLeft = right - 1728;
    const struct {
        const char* caption;
        const char* value;
        int top;
    } rows[] = {{"TLbl1", "T1", 1008}, {"TLbl2", "T2", 1296}, {"TLbl3", "T3", 1584},
                {"TLbl4", "T4", 1872}, {"TLbl5", "T5", 2304}, {"TLbl6", "T6", 2592}};
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const auto& r = rows[i];
        f.add(Control::label(QString::fromLatin1(r.caption), {5328, r.top, valueLeft - 9 - 5328, 285}, captions[i]))
            .withFont(itemDocumentFont(9, true, true))
            .filled(fill)
            .aligned(Align::Right);
        f.add(Control::label(QString::fromLatin1(r.value), {valueLeft, r.top, 1590, 285}, {}))
            .withFont(ItemValueFont)
            .filled(fill)
            .aligned(Align::Right);
    }
}

} // namespace vouchers

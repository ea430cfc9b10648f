/*
 * Builds the pieces of a report layout that the A4 item documents have in common, measured in
 * twips. A layout starts from itemDocumentPage, puts the letterhead and its own boxes in the page
 * header, then calls addItemColumnsAndFooter, which places headings, line boxes and sums from one
 * table of column positions and finishes with addItemFooterUnderSums. A body of another width can
 * call that last function itself. Labels made with an empty text are named places, to be filled by
 * name later.
 */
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

// Gives layouts that include just this header the same Arial that LayoutParts.h builds, without
// pulling in its drawing helpers.
report::FontSpec itemDocumentFont(double size, bool bold, bool italic)
{
    return arial(size, bold, italic);
}

report::Layout itemDocumentPage(const QString& name, const QString& caption)
{
    report::Layout l;
    l.name = name;
    l.caption = caption;
    // A4 is about 11906 twips wide; the side margins of 1000 and 500 leave 10406, so the body of
    // 10080 fits upright. Widening the body or a margin by more than 326 breaks that.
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

// Starts at the body's left edge and takes the full ItemDocumentWidth; bar fixes the thickness at
// 45.
Control greyBar(const QString& name, int top)
{
    return bar(name, 0, top, ItemDocumentWidth);
}

// Unlike a bar, the box gets an invalid QColor as its first colour and Grey as its second, so it
// is outlined and not filled.
Control greyFrame(const QString& name, QRect rect)
{
    return frame(name, rect);
}

// The company lines start at 2592, just right of the logo, which ends at 2580. With the default
// lineWidth they end at 2592 + 7488 = 10080, flush with the body; a narrower body needs both
// widths passed.
void addLetterhead(Section& h, int lineWidth, int barWidth)
{
    // A null image holds the logo's place, so the layout itself carries no picture.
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
    // The rule starts at 1584, below both the logo's bottom (1575) and the last company line (1104
    // + 264 = 1368).
    h.add(Control::box(QStringLiteral("HeadLine"), {0, 1584, barWidth, 45}, Grey));
}

// Fills four bands in one go: headings and their rule in the page header, line boxes in the
// detail, sums and closing parts in the report footer. headingsTop must lie below whatever the
// layout put in the header, since nothing here checks for overlap.
void addItemColumnsAndFooter(report::Layout& l, int headingsTop, int detailHeight, int footerHeight)
{
    Section& h = l.pageHeader;
    // Headings are 285 high, so a rule at headingsTop + 288 runs just under them.
    Control underline =
        Control::line(QStringLiteral("Line1"), 0, headingsTop + 288, ItemDocumentWidth, headingsTop + 288);
    underline.foreColour = Grey;
    h.add(underline);

    l.detail.name = QStringLiteral("Section1");
    l.detail.height = detailHeight;
    l.pageFooter.name = QStringLiteral("Section3");
    l.pageFooter.height = 0;
    Section& f = l.reportFooter;
    f.name = QStringLiteral("Section7");
    f.height = footerHeight;
    // Each column's heading, its box (named after its field) and, where summed, the total
    // under it.
    constexpr ItemColumnPlace S = ItemSerialColumn, N = ItemNameColumn, Q = ItemQuantityColumn, B = ItemBonusColumn,
                              R = ItemRateColumn, G = ItemGrossColumn, D = ItemDiscountColumn, V = ItemNetColumn;
    const char* g = GroupedNumber;
    // An empty format lets the box grow in height with its text; a number format makes it print
    // wider when its figures need it. The flag before the sum's name marks money columns. Rate
    // names no sum, so no total is printed under it. The box name and the field name are given
    // separately, though here they are the same.
    addColumns(h, headingsTop, l.detail, 285, &f, 288,
               {{"S. No.", "Label2", S.left, S.width, "Serial", "Serial", S.left, S.width, "", Align::Left, false},
                {"Particulars", "Label13", N.left, N.width, "ItemName", "ItemName", N.left, N.width, "", Align::Left,
                 false},
                {"Quantity", "Label4", Q.left, Q.width, "Crtn", "Crtn", Q.left, Q.width, g, Align::Right, false,
                 "SumCrtn", Q.left, Q.width},
                {"FOC", "Label3", B.left, B.width, "Bonus", "Bonus", B.left, B.width, g, Align::Right, false,
                 "SumBonus", B.left, B.width},
                {"Rate", "Lbl5", R.left, R.width, "Rate", "Rate", R.left, R.width, g, Align::Right, true},
                {"Gross Amount", "Lbl1", G.left, G.width, "GrossAmt", "GrossAmt", G.left, G.width, g, Align::Right,
                 true, "SumGrossAmt", G.left, G.width},
                {"Discount", "Lbl3", D.left, D.width, "DiscAmt", "DiscAmt", D.left, D.width, g, Align::Right, true,
                 "SumDiscAmt", D.left, D.width},
                {"Net Amount", "Lbl2", V.left, V.width, "ItemValue", "ItemValue", V.left, V.width, g, Align::Right,
                 true, "SumItemValue", V.left, V.width}},
               ItemValueFont);

    // The rule shares its top, 288, with the sums, so it separates them from the last item line.
    Control rule = Control::line(QStringLiteral("Line2"), 0, 288, ItemDocumentWidth, 288);
    rule.foreColour = Grey;
    f.add(rule);
    // The label ends 36 before the quantity column, at 3672 - 36 = 3636, so the right-aligned word
    // stands close to the first sum without touching it.
    f.add(Control::label(QStringLiteral("TLbl"), {0, 288, ItemQuantityColumn.left - 36, 285}, QStringLiteral("Totals")))
        .withFont(itemDocumentFont(9, true, true))
        .aligned(Align::Right);
    addItemFooterUnderSums(f, ItemDocumentWidth);
}

void addItemFooterUnderSums(Section& f, int right, const std::array<QString, 6>& captions, const QColor& fill)
{
    // The sums take 288 to 573, and everything from here down is placed below them. The lowest
    // box, PrintByLbl, ends at 3168 + 285 = 3453, which the footer's height has to allow for.
    f.add(bar(QStringLiteral("Shape1"), 0, 576, right));
    f.add(Control::label(QStringLiteral("Label15"), {0, 864, 1875, 285}, QStringLiteral("Amount in Words :")))
        .withFont(itemDocumentFont(9, true, true));
    f.add(Control::label(QStringLiteral("WrdsLbl"), {0, 1152, 5040, 1155}, {})).withFont(itemDocumentFont(9));
    f.add(Control::label(QStringLiteral("Label17"), {0, 2736, 2160, 285}, QStringLiteral("Authorized Signatures")))
        .withFont(itemDocumentFont(9, true, true));
    // The line starts where its label's box ends (2160) and lies at 3024, level with the bottom of
    // the totals box (864 + 2160).
    Control signature = Control::line(QStringLiteral("Line17"), 2160, 3024, 5040, 3024);
    signature.foreColour = Grey;
    f.add(signature);
    f.add(Control::label(QStringLiteral("PrintByLbl"), {0, 3168, 5040, 285}, {}))
        .withFont(itemDocumentFont(9, false, true));
    // The totals box reaches left to the words' column, so that its captions (which end in the
    // currency's symbol, however long) wrap onto few lines.
    f.add(greyFrame(QStringLiteral("TBox"), {5184, 864, right - 5184, 2160}));
    // For a body of 10080 the amounts start at 8352 and end at 9942, 138 inside the frame, and the
    // captions get 8352 - 9 - 5328 = 3015. The body must be wider than 7065, or no width is left
    // for the captions.
    const int valueLeft = right - 1728;
    const struct {
        const char* caption;
        const char* value;
        int top;
    } rows[] = {{"TLbl1", "T1", 1008}, {"TLbl2", "T2", 1296}, {"TLbl3", "T3", 1584},
                {"TLbl4", "T4", 1872}, {"TLbl5", "T5", 2304}, {"TLbl6", "T6", 2592}};
    // Captions are matched to rows by position, so the array's order must follow TLbl1 to TLbl6.
    // The tops step by 288, except for a wider gap before the fifth row that sets the last two
    // apart.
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

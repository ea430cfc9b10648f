/*
 * Describes two printed statements as nested sections: base() supplies page, font and footer,
 * titleBlock() the heading, and each layout adds its groups and its amount column. No data is read
 * here; the column and chapter names must match those in the shapes of StatementRules. Labels left
 * empty are filled through the caption functions, which address them by section and control name,
 * so a rename has to be made in both places.
 */
#include "reports/accounts/StatementLayouts.h"

namespace reports {

namespace {

using report::Align;
using report::Control;
using report::FontSpec;

// In twips, 1440 to the inch, so six inches; the right edges of the amount columns are worked out
// against it.
constexpr int Width = 8640;
const QColor Grey(128, 128, 128);
// The second part is for negatives: 1234.56 prints as 1,235 and -1234.56 as (1,235), while zero
// takes the first part and prints 0.
const QString Amount = QStringLiteral("#,##0;(#,##0)");

FontSpec font(double size, bool bold, bool italic)
{
    FontSpec f{QStringLiteral("Arial"), size, bold};
    f.italic = italic;
    return f;
}

// Only the page footer is filled here; the caller names and sizes the other sections and adds the
// groups.
report::Layout base(const QString& name, const QString& caption)
{
    report::Layout l;
    l.name = name;
    l.caption = caption;
    l.page.leftMargin = l.page.rightMargin = 1440;
    l.page.topMargin = l.page.bottomMargin = 300;
    l.reportWidth = Width;
    l.font = FontSpec{QStringLiteral("Arial"), 8.25, false};
    l.pageFooter.name = QStringLiteral("Section3");
    l.pageFooter.height = 420;
    const FontSpec italic = font(8.25, false, true);
    l.pageFooter.add(Control::line(QStringLiteral("Line1"), 0, 40, Width, 40));
    l.pageFooter.add(Control::label(QStringLiteral("Label7"), {0, 100, 2800, 255}, QStringLiteral("Date %d"))).withFont(italic);
    l.pageFooter.add(Control::label(QStringLiteral("Label8"), {2900, 100, 2800, 255}, QStringLiteral("Page  %p  of  %P")))
        .withFont(italic)
        .aligned(Align::Center);
    // Stays empty until the captions supply the user's name, and is set from the right edge so
    // that it ends flush with the line above it.
    l.pageFooter.add(Control::label(QStringLiteral("PrintByLbl"), {Width - 2900, 100, 2900, 255}, QString()))
        .withFont(italic)
        .aligned(Align::Right);
    return l;
}

// The title block: company, title, period or date line, a grey bar and the amount caption.
void titleBlock(report::Section& s, const QString& title, const QString& dateControl, int amountLeft)
{
    // The lowest label ends at 1400 + 300 = 1700, which leaves 175 twips clear before the first
    // row.
    s.height = 1875;
    s.add(Control::label(QStringLiteral("CoName"), {0, 0, Width, 360}, QString())).withFont(font(14.25, true, false));
    s.add(Control::label(QStringLiteral("Label1"), {0, 420, Width, 330}, title)).withFont(font(12, true, true));
    s.add(Control::label(dateControl, {0, 780, Width, 330}, QString())).withFont(font(12, true, true));
    s.add(Control::box(QStringLiteral("HeadLine"), {0, 1200, Width, 45}, Grey));
    // Starts where the amounts start and runs to the right edge, so the caption stands over its
    // column; the captions later replace the text with one that carries the currency symbol.
    s.add(Control::label(QStringLiteral("Ttl"), {amountLeft, 1400, Width - amountLeft, 300}, QStringLiteral("Amount")))
        .withFont(font(9.75, true, true))
        .aligned(Align::Right);
}

} // namespace

// Diff is credits less debits for every main type, so plain sums give both the head totals and the
// result: heads of 500 and -420 leave a net 80, and a loss comes out negative and prints in
// brackets.
report::Layout incStatementLayout()
{
    report::Layout l = base(QStringLiteral("IncStatement"), QStringLiteral("Income Statement"));
    const int amountLeft = 6336;
    const QRect amount{amountLeft, 0, 2301, 255};
    l.reportHeader.name = QStringLiteral("Section4");
    titleBlock(l.reportHeader, QStringLiteral("Income Statement"), QStringLiteral("PLSDate"), amountLeft);
    l.pageHeader.name = QStringLiteral("Section2");
    // With no page header, the title block in the report header prints once, at the start.
    l.pageHeader.height = 0;

    // Groups are added from the outside in, heads and then natures, in the order in which
    // incomeStatementShape nests its levels.
    report::Group& head = l.addGroup(QStringLiteral("Section8"), QStringLiteral("Section9"));
    head.chapter = QStringLiteral("Heads");
    // A head prints nothing as it opens; its name appears in the footer, beside its total.
    head.header.height = 0;
    head.footer.height = 600;
    // A short rule over the total, from 7136 to the right edge, not across the whole page.
    head.footer.add(Control::line(QStringLiteral("Line2"), amountLeft + 800, 60, Width, 60)).foreColour = Grey;
    head.footer.add(Control::field(QStringLiteral("Text3"), {0, 140, amountLeft - 100, 300}, QStringLiteral("FSType")))
        .withFont(font(12, true, true))
        .aligned(Align::Right);
    // The column's rectangle is only moved down, so the total keeps the left and right edges of
    // the amounts above it.
    head.footer.add(Control::sum(QStringLiteral("Function1"), amount.translated(0, 160), QStringLiteral("Diff"), Amount,
                                 report::ValueKind::Money))
        .withFont(font(9.75, true, false))
        .aligned(Align::Right);

    report::Group& nature = l.addGroup(QStringLiteral("Section6"), QStringLiteral("Section7"));
    nature.chapter = QStringLiteral("ChildCmd");
    nature.header.height = 495;
    nature.header.add(Control::field(QStringLiteral("Text1"), {0, 120, Width, 300}, QStringLiteral("AccNatureTop")))
        .withFont(font(11.25, true, true));
    // Natures get a heading but no subtotal, unlike those of the balance sheet.
    nature.footer.height = 0;

    l.detail.name = QStringLiteral("Section1");
    l.detail.height = 330;
    // Ends at 288 + 6336 - 388 = 6236, which leaves 100 twips between the name and the amount.
    l.detail.add(Control::field(QStringLiteral("Text2"), {288, 0, amountLeft - 388, 255}, QStringLiteral("Type")))
        .withFont(font(9.75, false, true));
    l.detail.add(Control::moneyField(QStringLiteral("Text4"), amount, QStringLiteral("Diff"), Amount))
        .withFont(font(9.75, false, false))
        .aligned(Align::Right);

    l.reportFooter.name = QStringLiteral("Section5");
    l.reportFooter.height = 621;
    l.reportFooter.add(Control::box(QStringLiteral("Shape1"), {0, 30, Width, 15}, Grey));
    l.reportFooter.add(Control::label(QStringLiteral("Label2"), {0, 120, amountLeft - 100, 300},
                                      QStringLiteral("Net Profit / (Loss) for the Period")))
        .withFont(font(12, true, true))
        .aligned(Align::Right);
    // Placed in the report footer, the same sum runs over all heads and so gives the net result.
    l.reportFooter.add(Control::sum(QStringLiteral("Function2"), amount.translated(0, 120), QStringLiteral("Diff"), Amount,
                                    report::ValueKind::Money))
        .withFont(font(12, true, false))
        .aligned(Align::Right);
    l.reportFooter.add(Control::box(QStringLiteral("Shape2"), {0, 540, Width, 45}, Grey));
    return l;
}

// Nests sides, natures and TempBS lines as balanceSheetShape does. The signs were settled when
// TempBS was filled, so Balance is printed and summed here as it stands.
report::Layout balSheetLayout()
{
    report::Layout l = base(QStringLiteral("BalSheet"), QStringLiteral("Balance Sheet"));
    const int amountLeft = 6480;
    const QRect amount{amountLeft, 0, 2160, 255};
    l.reportHeader.name = QStringLiteral("Section4");
    l.reportHeader.height = 0;
    l.pageHeader.name = QStringLiteral("Section2");
    // The title goes into the page header, not the report header, because each side starts a new
    // page and needs the heading again.
    titleBlock(l.pageHeader, QStringLiteral("Balance Sheet"), QStringLiteral("BSDate"), amountLeft);

    report::Group& side = l.addGroup(QStringLiteral("Section6"), QStringLiteral("Section7"));
    side.chapter = QStringLiteral("NatureCmd");
    side.header.height = 700;
    side.header.add(Control::field(QStringLiteral("Text1"), {0, 200, Width, 360}, QStringLiteral("FSType")))
        .withFont(font(14.25, true, true));
    side.footer.height = 765;
    // The break comes after the footer, so a side's total stays with its lines.
    side.footer.forcePageBreak = report::BreakAfter;
    side.footer.add(Control::box(QStringLiteral("Shape1"), {0, 30, Width, 15}, Grey));
    side.footer.add(Control::label(QStringLiteral("Label2"), {0, 140, 2500, 300}, QStringLiteral("Total")))
        .withFont(font(12, true, true))
        .aligned(Align::Right);
    // Follows the word Total with the side's own name; it ends at 2600 + 6480 - 2700 = 6380, again
    // 100 twips before the amount.
    side.footer.add(Control::field(QStringLiteral("Text4"), {2600, 140, amountLeft - 2700, 300}, QStringLiteral("FSType")))
        .withFont(font(12, true, true));
    side.footer.add(Control::sum(QStringLiteral("Function2"), amount.translated(0, 140), QStringLiteral("Balance"), Amount,
                                 report::ValueKind::Money))
        .withFont(font(12, true, false))
        .aligned(Align::Right);
    side.footer.add(Control::box(QStringLiteral("Shape2"), {0, 600, Width, 45}, Grey));

    report::Group& nature = l.addGroup(QStringLiteral("Section8"), QStringLiteral("Section9"));
    nature.chapter = QStringLiteral("DetailCmd");
    nature.header.height = 550;
    nature.header.add(Control::field(QStringLiteral("Text2"), {288, 150, Width - 288, 330}, QStringLiteral("AccNatureTop")))
        .withFont(font(12, true, true));
    nature.footer.height = 590;
    nature.footer.add(Control::line(QStringLiteral("Line2"), amountLeft + 800, 60, Width, 60)).foreColour = Grey;
    nature.footer.add(Control::sum(QStringLiteral("Function1"), amount.translated(0, 140), QStringLiteral("Balance"), Amount,
                                   report::ValueKind::Money))
        .withFont(font(11.25, true, false))
        .aligned(Align::Right);

    l.detail.name = QStringLiteral("Section1");
    l.detail.height = 330;
    l.detail.add(Control::field(QStringLiteral("Text3"), {432, 0, amountLeft - 532, 255}, QStringLiteral("Type")))
        .withFont(font(9.75, false, true));
    l.detail.add(Control::moneyField(QStringLiteral("Text5"), amount, QStringLiteral("Balance"), Amount))
        .withFont(font(9.75, false, false))
        .aligned(Align::Right);
    l.reportFooter.name = QStringLiteral("Section5");
    // There is no total for the whole report, as each side closes with its own.
    l.reportFooter.height = 0;
    return l;
}

report::HeaderCaptions incStatementCaptions(const QString& bizName, const QString& userName,
                                            const QString& currencySymbol, const QString& period)
{
    report::HeaderCaptions c;
    c.bizName = bizName;
    c.userName = userName;
    // Each entry names a section, a control in it and the text; Section4 is the report header,
    // where this statement's title block stands.
    c.own = {
        {QStringLiteral("Section4"), QStringLiteral("PLSDate"), period},
        {QStringLiteral("Section4"), QStringLiteral("Ttl"), QStringLiteral("Amount ") + currencySymbol},
    };
    return c;
}

report::HeaderCaptions balSheetCaptions(const QString& bizName, const QString& userName,
                                        const QString& currencySymbol, const QString& dateLine)
{
    report::HeaderCaptions c;
    c.bizName = bizName;
    c.userName = userName;
    // The company label stands in the page header on this layout, so its section has to be named;
    // the income statement leaves this field at its default.
    c.coNameSection = QStringLiteral("Section2");
    c.own = {
        {QStringLiteral("Section2"), QStringLiteral("BSDate"), dateLine},
        {QStringLiteral("Section2"), QStringLiteral("Ttl"), QStringLiteral("Amount ") + currencySymbol},
    };
    return c;
}

} // namespace reports

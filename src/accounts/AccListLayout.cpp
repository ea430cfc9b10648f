/*
 * Builds the report description in one go and returns it by value: page and font first, then the
 * two groups from outer to inner, the detail line and the footers. Groups and detail line share
 * the same two columns, so codes and names line up down the page.
 */
#include "accounts/AccListLayout.h"

namespace accounts {

report::Layout accListLayout()
{
    using report::Align;
    using report::Control;
    using report::FontSpec;

    report::Layout l;
    l.name = QStringLiteral("AccList");
    l.caption = QStringLiteral("Chart of Accounts");
    l.page.paper = report::Paper::A4;
    // Room for the name column that ends 9216 twips in.
    l.page.leftMargin = l.page.rightMargin = 1200;
    l.page.topMargin = l.page.bottomMargin = 1080;
    // A4 is about 11906 twips wide; less two margins of 1200 that leaves 9506, so 9500 just fits.
    // A wider report or margin has to stay within that sum.
    l.reportWidth = 9500;
    l.font = FontSpec{QStringLiteral("Arial"), 9, false};

    const FontSpec bold{QStringLiteral("Arial"), 9, true};
    const int width = l.reportWidth;

    report::setTitledReportHeader(l.reportHeader, width, QStringLiteral("Chart of Accounts"));

    l.pageHeader.name = QStringLiteral("Section2");
    l.pageHeader.height = 0;

    report::Group& mainType = l.addGroup(QStringLiteral("Section6"), QStringLiteral("Section7"));
    mainType.chapter = QStringLiteral("level2");
    mainType.header.height = 380;
    mainType.header.keepTogether = true;
    // The box runs from 40 to 340 within the header's 380, and the texts from 60 to 315 inside the
    // box, so these heights have to be changed together.
    mainType.header.add(Control::box(QStringLiteral("Shape1"), {0, 40, width, 300}, QColor(224, 224, 224)));
    mainType.header.add(Control::field(QStringLiteral("Text3"), {144, 60, 1152, 255}, QStringLiteral("typeid")))
        .withFont(bold);
    mainType.header.add(Control::field(QStringLiteral("Text1"), {1440, 60, 7776, 255}, QStringLiteral("type")))
        .withFont(bold);
    mainType.footer.height = 0;

    report::Group& subType = l.addGroup(QStringLiteral("Section8"), QStringLiteral("Section9"));
    subType.chapter = QStringLiteral("level3");
    subType.header.height = 300;
    subType.header.keepTogether = true;
    subType.header.add(Control::field(QStringLiteral("Text5"), {144, 30, 1152, 255}, QStringLiteral("level2id")))
        .withFont(bold);
    subType.header.add(Control::field(QStringLiteral("Text4"), {1440, 30, 7776, 255}, QStringLiteral("l2accname")))
        .withFont(bold);
    subType.footer.height = 0;

    l.detail.name = QStringLiteral("Section1");
    l.detail.height = 270;
    // The code column ends at 144 + 1152 = 1296, which leaves 144 twips before the names.
    l.detail.add(Control::field(QStringLiteral("Text6"), {144, 0, 1152, 255}, QStringLiteral("acccode")));
    l.detail.add(Control::field(QStringLiteral("Text2"), {1440, 0, 7776, 255}, QStringLiteral("accname")));

    report::setPrintedByPageFooter(l.pageFooter, width);

    l.reportFooter.name = QStringLiteral("Section5");
    l.reportFooter.height = 0;
    return l;
}

} // namespace accounts

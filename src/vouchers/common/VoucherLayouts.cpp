/*
 * Builds the printed accounting voucher as a report layout in two steps. voucherLayout places all
 * the controls, in twips, in the header and footer of one group and in the detail section between
 * them, leaving the run-time captions empty. initVoucherLayout then fills those captions, finding
 * each control by its section and control names, so a name changed in one function must change in
 * the other. The figures and texts of a voucher come instead from fields bound to data columns
 * such as DocNo, accname and Debit.
 */
#include "vouchers/common/VoucherLayouts.h"

#include "vouchers/common/LayoutParts.h"

#include <stdexcept>

namespace vouchers {

namespace {

using namespace layoutparts;
using report::Align;
using report::Control;
using report::FontSpec;

} // namespace

// Takes the top 1053 twips of the section, so the caller starts its own controls below that; the
// voucher's title starts at 1224. The three texts are created empty and filled later by name.
void addNoteLetterhead(report::Section& s, int width)
{
    // A long name or address wraps onto more lines rather than losing its end.
    s.add(Control::label(QStringLiteral("CoName"), {0, 0, width, 432}, {})).withFont(arial(14.25, true)).growing();
    // The address and telephone rows collapse when empty, while the name above is not marked so
    // and keeps its 432 twips.
    s.add(Control::label(QStringLiteral("CoAdd"), {0, 432, width, 240}, {})).withFont(arial(9.75)).collapsing().growing();
    s.add(Control::label(QStringLiteral("CoTel"), {0, 672, width, 285}, {})).withFont(arial(9.75)).collapsing().growing();
    s.add(Control::box(QStringLiteral("HeadLine"), {0, 1008, width, 45}, Grey));
}

// Both kinds are built by one pass of this code: pick chooses the measure where they differ, and
// the few structural differences test `one` directly. The result has no company lines, title,
// currency headings or user name until initVoucherLayout has run on it.
report::Layout voucherLayout(VoucherLayoutKind kind)
{
    // Without this check None would be laid out as Voucher2, since everything below only asks
    // whether the kind is Voucher1.
    if (kind == VoucherLayoutKind::None)
        throw std::invalid_argument("voucherLayout: no voucher layout for this document kind");
    const bool one = kind == VoucherLayoutKind::Voucher1;
    // Voucher2 differs from Voucher1 by a few twips here and there.
    const auto pick = [one](int v1, int v2) { return one ? v1 : v2; };

    report::Layout l;
    l.name = one ? QStringLiteral("Voucher1") : QStringLiteral("Voucher2");
    l.caption = QStringLiteral("Voucher");
    l.page.paper = report::Paper::A4;
    l.page.leftMargin = 1000;
    l.page.rightMargin = 500;
    l.page.topMargin = 300;
    l.page.bottomMargin = 300;
    // A4 is about 11906 twips wide; less the margins of 1000 and 500 that leaves 10406, so either
    // width fits. Widening the report or a margin has to stay within that.
    l.reportWidth = pick(10080, 10095);
    l.font = arial(8.25);

    // The report and page sections take no room: everything prints from the group and the detail,
    // so each voucher carries its own letterhead and signatures.
    l.reportHeader.height = 0;
    l.pageHeader.height = 0;
    l.pageFooter.height = 0;
    l.reportFooter.height = 0;

    // initVoucherLayout addresses the header as Section4 and the footer as Section5.
    report::Group& voucher = l.addGroup(QStringLiteral("Section4"), QStringLiteral("Section5"));
    voucher.chapter = QStringLiteral("childcmd");

    report::Section& head = voucher.header;
    // The cancel mark's row, left out (and what is under it moves up) when the voucher stands.
    constexpr int MarkRow = 864;
    // The heading strip below starts at 2592 + 864 = 3456 and is 285 high, ending at 3741 within
    // this height of 3744.
    head.height = 2880 + MarkRow;
    head.keepTogether = !one;
    addNoteLetterhead(head, pick(10080, 10095));
    head.add(Control::label(QStringLiteral("VLabel"), {4752, 1224, 5325, 360}, {}))
        .withFont(arial(15.75, true, true))
        .aligned(Align::Center)
        .growing();
    head.add(Control::label(QStringLiteral("Label4"), {0, 1296, 1155, pick(285, 300)}, QStringLiteral("Serial No :")))
        .withFont(arial(9, false, true));
    head.add(Control::field(QStringLiteral("Text2"), {1152, 1296, 1155, pick(285, 300)}, QStringLiteral("DocNo"),
                            QStringLiteral("0")))
        .withFont(arial(9, true));
    head.add(Control::label(QStringLiteral("Label3"), {2448, 1296, 570, 285}, QStringLiteral("Date :")))
        .withFont(arial(9, false, true));
    head.add(Control::field(QStringLiteral("Text1"), {3024, 1296, 1305, 285}, QStringLiteral("TranDate"),
                            QStringLiteral("dd-MM-yyyy"), report::ValueKind::Date))
        .withFont(arial(9, true));
    head.add(Control::label(QStringLiteral("Label5"), {0, 1872, pick(1155, 1140), 285}, QStringLiteral("Description :")))
        .withFont(arial(9, false, true));
    head.add(Control::field(QStringLiteral("Text3"), {1152, 1872, pick(8925, 8940), 285}, QStringLiteral("Desc")))
        .withFont(arial(9, true))
        .growing();
    // Spans the whole report width and exactly MarkRow in height, so that nothing stands beside it
    // and the strip moves up by the full row when it collapses. Whatever is placed under it must
    // add MarkRow to its top.
    head.add(Control::field(QStringLiteral("Text7"), {0, 2592, pick(10080, 10095), MarkRow}, QStringLiteral("cstatus")))
        .withFont(arial(36, true, true))
        .aligned(Align::Center)
        .collapsing();
    // The strip's ground shows through the headings (labels paint no ground of their own).
    head.add(Control::box(QStringLiteral("Shape6"), {0, 2592 + MarkRow, 10080, 285}, LightGrey, Grey));
    const FontSpec heading = arial(9, true, true);
    // Each amount's heading, lines and total share one span, so that they widen together. The
    // credit's ends short of the strip's and the totals box's border, which its figures would
    // touch.
    constexpr int DebitWidth = 1584;
    // Debit runs from 6768 to 8352, where credit begins; credit ends at 9936, which is 144 short
    // of the strip's edge at 10080.
    constexpr int CreditWidth = 1584;
    head.add(Control::label(QStringLiteral("Label7"), {144, 2592 + MarkRow, 1305, 285}, QStringLiteral("Acc Code")))
        .withFont(heading);
    head.add(Control::label(QStringLiteral("Label6"), {1440, 2592 + MarkRow, 2895, 285}, QStringLiteral("Account Name")))
        .withFont(heading);
    head.add(Control::label(QStringLiteral("DrLbl"), {6768, 2592 + MarkRow, DebitWidth, 285}, QStringLiteral("Debit")))
        .withFont(heading)
        .aligned(Align::Right);
    head.add(Control::label(QStringLiteral("CrLbl"), {8352, 2592 + MarkRow, CreditWidth, 285}, QStringLiteral("Credit")))
        .withFont(heading)
        .aligned(Align::Right);

    l.detail.name = QStringLiteral("Section1");
    // Voucher1 needs the extra height for the description line, which ends at 432 + 135 = 567;
    // Voucher2's single line ends at 144 + 285 = 429.
    l.detail.height = pick(570, 435);
    const FontSpec line = arial(9.75);
    // The control name Text9 means the account code in Voucher2 but the description in Voucher1,
    // so code that looks it up by name must know the kind.
    l.detail.add(Control::field(one ? QStringLiteral("Text10") : QStringLiteral("Text9"), {144, 144, 1290, 285},
                                QStringLiteral("acccode")))
        .withFont(line)
        .growing();
    // In Voucher1 the name ends at 1440 + 5328 = 6768, right where the debit begins; in Voucher2
    // it ends at 6624.
    l.detail.add(Control::field(QStringLiteral("Text4"), {1440, 144, pick(5328, 5184), 285}, QStringLiteral("accname")))
        .withFont(line)
        .growing();
    if (one)
        l.detail.add(Control::field(QStringLiteral("Text9"), {1440, 432, 5328, 135}, QStringLiteral("desc")))
            .withFont(arial(9, false, true))
            .growing();
    // The amounts and their totals print wider where the figures need it, the account's name
    // giving the room, so that two figures side by side never run together.
    l.detail.add(Control::moneyField(QStringLiteral("Text5"), {6768, 144, DebitWidth, 285}, QStringLiteral("Debit"), GroupedFormat))
        .withFont(line)
        .aligned(Align::Right)
        .widestWhole();
    l.detail.add(Control::moneyField(QStringLiteral("Text6"), {8352, 144, CreditWidth, 285}, QStringLiteral("Credit"), GroupedFormat))
        .withFont(line)
        .aligned(Align::Right)
        .widestWhole();

    report::Section& foot = voucher.footer;
    foot.height = pick(2593, 2589);
    foot.keepTogether = true;
    // Ends the page after each voucher's footer, which gives every voucher its own sheet.
    foot.forcePageBreak = report::BreakAfter;
    foot.add(Control::box(QStringLiteral("Shape2"), {0, 144, 10080, pick(288, 285)}, LightGrey, Grey));
    foot.add(Control::label(QStringLiteral("Label9"), {5184, 144, pick(1443, 1440), 285}, QStringLiteral("Totals")))
        .withFont(arial(9.75, true, true))
        .aligned(Align::Right);
    // Sums the same Debit column the detail lines print, in the same format and span, so the total
    // lines up under its figures.
    foot.add(Control::sum(QStringLiteral("Function1"), {6768, 144, DebitWidth, 285}, QStringLiteral("Debit"),
                          GroupedFormat, report::ValueKind::Money))
        .withFont(arial(9.75, true))
        .aligned(Align::Right)
        .widestWhole();
    foot.add(Control::sum(QStringLiteral("Function2"), {8352, 144, CreditWidth, 285}, QStringLiteral("Credit"),
                          GroupedFormat, report::ValueKind::Money))
        .withFont(arial(9.75, true))
        .aligned(Align::Right)
        .widestWhole();
    foot.add(Control::label(QStringLiteral("Label1"), {0, 576, 1590, 285}, QStringLiteral("Amount in Words :")))
        .withFont(arial(9, false, true));
    foot.add(Control::field(QStringLiteral("Text8"), {1584, 576, pick(8496, 8505), 585}, QStringLiteral("wordsamt")))
        .withFont(arial(9, true));
    const FontSpec signature = arial(9, true, true);
    foot.add(greyLine(QStringLiteral("Line16"), 0, 2016, 1725));
    foot.add(Control::label(QStringLiteral("Label10"), {0, 2016, 1155, 285}, QStringLiteral("Prepared By")))
        .withFont(signature);
    foot.add(greyLine(QStringLiteral("Line1"), 4176, 2016, 1725));
    foot.add(Control::label(QStringLiteral("Label2"), {4176, 2016, 1155, 285}, QStringLiteral("Checked By")))
        .withFont(signature);
    foot.add(greyLine(QStringLiteral("Line17"), 8352, 2016, 1725));
    foot.add(Control::label(QStringLiteral("Label11"), {8352, 2016, 1290, 285}, QStringLiteral("Approved By")))
        .withFont(signature);
    // Ends at 2304 + 285 = 2589, the full footer height of Voucher2, so moving it down means
    // raising that height too.
    foot.add(Control::label(QStringLiteral("PrintByLbl"), {0, 2304, pick(3456, 3450), 285}, {}))
        .withFont(arial(9, false, true));
    return l;
}

// Expects a layout made by voucherLayout, with the same kind, since the title depends on both the
// kind and the document type.
void initVoucherLayout(report::Layout& layout, VoucherLayoutKind kind, const VoucherCaptions& c)
{
    const QString head = QStringLiteral("Section4");
    layout.setCaption(head, QStringLiteral("CoName"), c.bizName);
    layout.setCaption(head, QStringLiteral("CoAdd"), c.bizAdd);
    layout.setCaption(head, QStringLiteral("CoTel"), c.bizTel);
    // A symbol of Rs gives the headings "Debit (Rs)" and "Credit (Rs)".
    layout.setCaption(head, QStringLiteral("DrLbl"), QStringLiteral("Debit (") + c.currencySymbol + QStringLiteral(")"));
    layout.setCaption(head, QStringLiteral("CrLbl"), QStringLiteral("Credit (") + c.currencySymbol + QStringLiteral(")"));
    // With no title for the document type, VLabel keeps the empty caption it was built with.
    const QString title = voucherTitle(kind, c.docType);
    if (!title.isEmpty())
        layout.setCaption(head, QStringLiteral("VLabel"), title);
    layout.setCaption(QStringLiteral("Section5"), QStringLiteral("PrintByLbl"), c.userName);
}

} // namespace vouchers

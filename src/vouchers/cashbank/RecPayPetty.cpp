/*
 * Lays out, captions and prints a petty voucher's note, which can have several lines. The group
 * header carries the letterhead and the cheque details, the detail band repeats for the voucher's
 * lines, and the group footer closes with the total, the words and the signatures.
 * printRecPayPetty builds the layout, has initRecPayPetty fill in the run-time captions, and
 * passes it on with the caller's query. Captions must be set before that last step, since the
 * layout is moved away there.
 */
#include "vouchers/cashbank/RecPayPetty.h"

#include "db/DocumentKinds.h"
#include "shell/Parent.h"
#include "vouchers/cashbank/NoteLayoutParts.h"
#include "vouchers/common/PrintHandOver.h"
#include "vouchers/common/VoucherLayouts.h"

namespace vouchers {

namespace {

using layoutparts::arial;
using layoutparts::greyLine;
using report::Align;
using report::Control;
using report::FontSpec;

const QString AmountFormat = QStringLiteral("#,##0.00;(#,##0.00)");
// A caption is set by band and control name together, so a control moved from one band to the
// other needs its setCaption call changed as well.
const QString Head = QStringLiteral("Section2");
const QString Foot = QStringLiteral("Section3");

} // namespace

report::Layout recPayPettyLayout()
{
    report::Layout l;
    l.name = QStringLiteral("RecPayPetty");
    l.caption = QStringLiteral("RecPayPetty");
    l.page.paper = report::Paper::A4;
    l.page.leftMargin = 1000;
    l.page.rightMargin = 500;
    l.page.topMargin = 300;
    l.page.bottomMargin = 300;
    l.reportWidth = 9801;
    l.font = arial(8.25);
    // No page header or footer: nothing repeats on later pages.
    l.reportHeader.height = 0;
    l.pageHeader.height = 0;
    l.pageFooter.height = 0;
    l.reportFooter.height = 0;

    report::Group& note = l.addGroup(Head, Foot);
    // Names the child rows that feed the detail band. Fields in the group's header and footer read
    // the voucher's own row instead.
    note.chapter = QStringLiteral("childcmd");

    report::Section& head = note.header;
    // The cancel mark's row, left out (and what is under it moves up) when the voucher stands.
    constexpr int MarkRow = 864;
    // Comes to 3744 twips. The lowest captions start at 2592 + 864 = 3456 and end at 3741, so the
    // band has no room for a further row unless it is made higher.
    head.height = 2880 + MarkRow;
    addNoteLetterhead(head, 9801);
    const FontSpec caption = arial(9, false, true);
    const FontSpec value = arial(9, true);
    noteparts::addTitleRow(head, 4905, value);
    head.add(Control::label(QStringLiteral("NatureLbl"), {0, 1872, 1440, 285}, {})).withFont(caption);
    head.add(Control::field(QStringLiteral("Text14"), {1440, 1872, 1590, 285}, QStringLiteral("text3")))
        .withFont(value);
    head.add(Control::label(QStringLiteral("NatureType"), {3744, 1872, 1155, 285}, QStringLiteral("Cheque No.")))
        .withFont(caption);
    head.add(Control::field(QStringLiteral("Text5"), {4896, 1872, 2295, 285}, QStringLiteral("chqno"))).withFont(value);
    head.add(Control::label(QStringLiteral("Label1"), {7632, 1872, 720, 285}, QStringLiteral("Dated")))
        .withFont(caption);
    head.add(Control::field(QStringLiteral("Text8"), {8352, 1872, 1440, 285}, QStringLiteral("chqdt"))).withFont(value);
    head.add(Control::label(QStringLiteral("Label2"), {0, 2160, 1440, 285}, QStringLiteral("Drawn On")))
        .withFont(caption);
    head.add(Control::field(QStringLiteral("Text9"), {1440, 2160, 8355, 285}, QStringLiteral("chqbank")))
        .withFont(value);
    // The 36 point mark needs 720 of the 864 twips. The line and the two captions after it add
    // MarkRow to their tops to stay clear of it.
    head.add(Control::field(QStringLiteral("Text7"), {0, 2592, 9801, MarkRow}, QStringLiteral("cstatus")))
        .withFont(arial(36, true, true))
        .aligned(Align::Center)
        .collapsing();
    head.add(greyLine(QStringLiteral("Line3"), 0, 2592 + MarkRow, 9780));
    head.add(Control::label(QStringLiteral("PartyName"), {0, 2592 + MarkRow, 1440, 285}, {})).withFont(arial(9, true, true));
    head.add(Control::label(QStringLiteral("AmtLbl"), {7920, 2592 + MarkRow, 1872, 285}, {}))
        .withFont(arial(9, true, true))
        .aligned(Align::Right);

    l.detail.name = QStringLiteral("Section1");
    // Tall enough for the description under the account's name.
    l.detail.height = 720;
    // Stops at 7920, where the amount begins, so a long account name grows downward instead of
    // running into the figures.
    l.detail.add(Control::field(QStringLiteral("Text4"), {0, 144, 7920, 285}, QStringLiteral("accname")))
        .withFont(arial(9.75))
        .growing();
    l.detail.add(Control::moneyField(QStringLiteral("Text6"), {7920, 144, 1860, 285}, QStringLiteral("amt"), AmountFormat))
        .withFont(arial(9.75))
        .aligned(Align::Right);
    // Indented by 144 and narrowed by as much, so it ends at 7920 like the name above it.
    l.detail.add(Control::field(QStringLiteral("Text11"), {144, 432, 7776, 240}, QStringLiteral("desc")))
        .withFont(arial(9, false, true))
        .growing();

    report::Section& foot = note.footer;
    foot.height = 3021;
    // Keeps the total, the words and the signatures on one page, and makes a following voucher
    // start on a new page.
    foot.keepTogether = true;
    foot.forcePageBreak = report::BreakAfter;
    foot.add(greyLine(QStringLiteral("Line2"), 0, 144, 9780));
    foot.add(Control::label(QStringLiteral("TLbl"), {6336, 288, 1311, 285}, {}))
        .withFont(arial(9.75, true, true))
        .aligned(Align::Right);
    // Takes the total stored on the voucher; it is not summed from the lines printed above.
    foot.add(Control::moneyField(QStringLiteral("Text13"), {7632, 288, 2160, 285}, QStringLiteral("tramount"),
                                 AmountFormat))
        .withFont(arial(9.75, true))
        .aligned(Align::Right);
    foot.add(Control::label(QStringLiteral("Label6"), {0, 720, 1584, 285}, QStringLiteral("Amount in Words")))
        .withFont(caption);
    foot.add(Control::field(QStringLiteral("Text10"), {1584, 720, 8208, 285}, QStringLiteral("wordsamount")))
        .withFont(value)
        .growing();
    foot.add(Control::label(QStringLiteral("Label5"), {0, 1152, 1584, 285}, QStringLiteral("Remarks"))).withFont(caption);
    foot.add(Control::field(QStringLiteral("Text3"), {1584, 1152, 8208, 285}, QStringLiteral("Desc")))
        .withFont(value)
        .growing();
    // The signatures start 1011 twips below the designed end of the remarks (1152 + 285 = 1437)
    // and have 573 left to the band's end at 3021.
    noteparts::addSignatures(foot, 2448);
    return l;
}

void initRecPayPetty(report::Layout& layout, const PettyNoteCaptions& c)
{
    layout.setCaption(Head, QStringLiteral("CoName"), c.bizName);
    layout.setCaption(Head, QStringLiteral("CoAdd"), c.bizAdd);
    layout.setCaption(Head, QStringLiteral("CoTel"), c.bizTel);
    // Compares the exact kinds that have no party side, where initRecPayLayout goes by role. A
    // customer's receipt therefore matches neither: its party and type captions stay empty, while
    // the amount and total captions below are still set.
    const bool receipt = c.docType == appdb::kindOf(appdb::KindSide::None, appdb::KindRole::Receipt);
    if (receipt || c.docType == appdb::kindOf(appdb::KindSide::None, appdb::KindRole::Payment)) {
        const QString title = receipt ? QStringLiteral("RECEIPT NOTE") : QStringLiteral("PAYMENT NOTE");
        layout.caption = title;
        layout.setCaption(Head, QStringLiteral("VLabel"), title);
        layout.setCaption(Head, QStringLiteral("PartyName"),
                          receipt ? QStringLiteral("Received From:") : QStringLiteral("Payment To:"));
        layout.setCaption(Head, QStringLiteral("NatureLbl"),
                          receipt ? QStringLiteral("Receipt Type:") : QStringLiteral("Payment Type:"));
    }
    layout.setCaption(Head, QStringLiteral("AmtLbl"), QStringLiteral("Amount ") + c.currencySymbol);
    layout.setCaption(Foot, QStringLiteral("TLbl"), QStringLiteral("Total ") + c.currencySymbol);
    layout.setCaption(Foot, QStringLiteral("PrintByLbl"), c.userName);
}

// Does not run the query itself; it is handed on as it came, so nothing is read from the database
// in this function.
int printRecPayPetty(shell::Parent& parent, int docType, const std::function<db::ShapeQuery()>& query, QWidget* owner)
{
    report::Layout layout = recPayPettyLayout();
    // The values are matched to PettyNoteCaptions by position. Five of them are strings, so two in
    // the wrong order would still compile and print in each other's place.
    initRecPayPetty(layout, {parent.BizName, parent.BizAdd, parent.BizTel, parent.CurrencySymbol, parent.UName, docType});
    return vouchers::voucherPrintHandOver(parent, docType, query, std::move(layout), owner);
}

} // namespace vouchers

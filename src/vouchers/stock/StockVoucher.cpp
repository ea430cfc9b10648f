/*
 * Builds the printed voucher of a stock document and fills it from the open entry form.
 * printStockVoucher drives the work: it makes the design for the form's kind, copies the form's
 * boxes and the login values into it, then passes it on with a query for the saved lines. The
 * header values therefore come from the screen and the lines from the database, so the form must
 * still show the document whose number is passed. Design and filling are tied by control names,
 * which must be equal on both sides for a value to reach its label.
 */
#include "vouchers/stock/StockVoucher.h"

#include "platform/db/Connection.h"
#include "platform/ui/Service.h"
#include "shell/Parent.h"
#include "vouchers/common/DocumentHeader.h"
#include "vouchers/common/EntryForm.h"
#include "vouchers/common/ItemDocumentLayout.h"
#include "vouchers/common/PrintHandOver.h"
#include "vouchers/stock/StockRules.h"

#include <QComboBox>
#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>

#include <exception>

namespace vouchers {

namespace {

using report::Align;
using report::Control;
using report::Section;

const QColor Grey(128, 128, 128);
const QColor HeadingBack(224, 224, 224);
const QColor TotalBack(247, 247, 247);
// The part after the semicolon is for negatives: 1234.5 prints as 1,234.50 and -1234.5 as
// (1,234.50).
const QString Grouped = QStringLiteral("#,##0.00;(#,##0.00)");
constexpr int Width = ItemDocumentWidth;

// Both ends get the same top, so the line is level. The last number is a width, not the right edge
// that Control::line takes: left 4176 with width 1725 ends at 5901.
Control rule(const QString& name, int left, int top, int width)
{
    Control c = Control::line(name, left, top, left + width, top);
    c.foreColour = Grey;
    return c;
}

} // namespace

// Two tests choose the design, add and transfer; any other value gets the reduce design, so
// callers must pass one of the three stock kinds. Labels whose text is known only at print time
// stay blank here until initStockVoucher fills them.
report::Layout stockVoucherLayout(int tranType)
{
    const bool add = tranType == AddAdjustmentKind;
    const bool transfer = tranType == TransferKind;
    const QString name = add ? QStringLiteral("AddInvAdjustment")
                             : transfer ? QStringLiteral("InvTransfer") : QStringLiteral("RedInvAdjustment");
    const QString caption = add ? QStringLiteral("Add Inventory Adjustment")
                                : transfer ? QStringLiteral("Inventory Transfer")
                                           : QStringLiteral("Reduce Inventory Adjustment");
    report::Layout l = itemDocumentPage(name, caption);
    l.reportWidth = 10095;
    l.reportHeader.name = QStringLiteral("Section6");

    Section& h = l.pageHeader;
    h.name = QStringLiteral("Section2");
    // CancelRow is added here and to the tops of the grey bar, the column headings and the line
    // under them, because the CANCELLED row is let in above all of these. They must move together,
    // or the headings leave their bar.
    h.height = 3600 + CancelRow;
    addLetterhead(h, 7485);

    const QString title = add ? QStringLiteral("ADD INVENTORY ADJUSTMENT")
                              : transfer ? QStringLiteral("INVENTORY TRANSFER") : QStringLiteral("REDUCE INVENTORY ADJUSTMENT");
    // Both boxes end at 10080. The transfer's starts further right because its serial and date
    // share the row and reach 3744 + 1725 = 5469.
    const QRect titleBox = transfer ? QRect(5616, 1800, 4464, 435) : QRect(4320, 1800, 5760, 435);
    h.add(greyFrame(QStringLiteral("VFrame"), titleBox));
    h.add(Control::label(QStringLiteral("VLabel"), titleBox, title))
        .withFont(itemDocumentFont(15.75, true, true))
        .aligned(Align::Center)
        .growing();

    // The serial and date: on the title's row for a transfer, else on the location row.
    const int idTop = transfer ? 1872 : 2448;
    h.add(Control::label(QStringLiteral("SLbl"), {0, idTop, 1005, 285}, QStringLiteral("Serial No."))).withFont(ItemCaptionFont);
    h.add(Control::label(QStringLiteral("DocNo"), {transfer ? 1296 : 1008, idTop, 1725, 285}, {})).withFont(ItemValueFont);
    h.add(Control::label(QStringLiteral("DLbl"), {3168, idTop, 570, 285}, QStringLiteral("Date"))).withFont(ItemCaptionFont);
    h.add(Control::label(QStringLiteral("TranDate"), {3744, idTop, 1725, 285}, {})).withFont(ItemValueFont);
    // Two locations fill the 2448 row, which a transfer's serial and date leave free. An
    // adjustment has one location, starting at 5904, to the right of the date that ends at 5469 on
    // the same row.
    if (transfer) {
        h.add(Control::label(QStringLiteral("FLbl"), {0, 2448, 1296, 285}, QStringLiteral("Transfer From")))
            .withFont(ItemCaptionFont);
        h.add(Control::label(QStringLiteral("LocTxtFrom"), {1296, 2448, 3315, 285}, {})).withFont(ItemValueFont).growing();
        h.add(Control::label(QStringLiteral("TLbl2"), {5616, 2448, 1164, 285}, QStringLiteral("Transfer To")))
            .withFont(ItemCaptionFont);
        h.add(Control::label(QStringLiteral("LocTxtTo"), {6768, 2448, 3315, 285}, {})).withFont(ItemValueFont).growing();
    } else {
        h.add(Control::label(QStringLiteral("LLbl"), {5904, 2448, add ? 864 : 870, 285}, QStringLiteral("Location")))
            .withFont(ItemCaptionFont);
        h.add(Control::label(QStringLiteral("LocTxt"), {6768, 2448, 3315, 285}, {})).withFont(ItemValueFont).growing();
    }
    h.add(greyBar(QStringLiteral("Shape5"), 3024 + CancelRow));
    h.add(rule(QStringLiteral("Line1"), 0, 3456 + CancelRow, Width));

    // The columns: heading, detail box and, where summed, the total.
    const int qtyLeft = add ? 5616 : 5760;
    // Either pair gives the same right edge, 5616 + 1440 = 5760 + 1296 = 7056, where the Rate
    // column begins. Heading, detail box and total all use the pair, so the figures line up.
    const int qtyWidth = add ? 1440 : 1296;
    // Each entry drives a heading in the page header and a box in the detail section. The field
    // must be a column of the rows from stockVoucherLinesQuery; the one headed Quantity is the
    // carton column Crtn.
    const struct {
        const char* heading;
        int headingLeft, headingWidth;
        Align headingAlign;
        const char* field;
        int boxLeft, boxWidth;
        Align align;
        bool number;
    } columns[] = {
        {"Serial", 0, 720, Align::Center, "Serial", 0, 720, Align::Center, false},
        {"Particulars", 864, transfer ? 2895 : 2886, Align::Left, "ItemName", 864, add ? 4176 : 4752, Align::Left,
         false},
        {"Quantity", qtyLeft, qtyWidth, Align::Right, "Crtn", qtyLeft, qtyWidth, Align::Right, true},
        {"Rate", 7056, 1440, Align::Right, "Rate", 7056, 1440, Align::Right, true},
        {"Amount", 8496, 1590, Align::Right, "GrossAmt", 8496, 1590, Align::Right, true},
    };
    l.detail.name = QStringLiteral("Section1");
    // The boxes are 240 tall, so a line leaves a gap of 45 on the reduce voucher and 144 on the
    // other two.
    l.detail.height = tranType == ReduceAdjustmentKind ? 285 : 384;
    for (const auto& c : columns) {
        const QString field = QString::fromLatin1(c.field);
        h.add(Control::label(QStringLiteral("H") + field, {c.headingLeft, 3168 + CancelRow, c.headingWidth, 285},
                             QString::fromLatin1(c.heading)))
            .withFont(itemDocumentFont(8.25, true, true))
            .filled(HeadingBack)
            .aligned(c.headingAlign);
        const QRect box{c.boxLeft, 0, c.boxWidth, 240};
        // Rate and GrossAmt are money fields, Crtn is a plain field with the same number format,
        // and Serial and ItemName carry no format.
        Control b = field == QLatin1String("Rate") || field == QLatin1String("GrossAmt")
                        ? Control::moneyField(field, box, field, Grouped)
                        : Control::field(field, box, field, c.number ? Grouped : QString());
        b.align = c.align;
        // The columns not marked as numbers may grow, so a long item name can take more height
        // than its 240 box.
        if (!c.number)
            b.canGrow = true;
        l.detail.add(b);
    }
    // The mark has a row of its own under the locations, given up when the voucher stands.
    h.add(Control::label(QStringLiteral("CLbl"), {0, 2880, Width, CancelRow}, QStringLiteral("CANCELLED")))
        .withFont(itemDocumentFont(27.75, true, true))
        .aligned(Align::Center);

    l.pageFooter.name = QStringLiteral("Section3");
    l.pageFooter.height = 0;
    Section& f = l.reportFooter;
    f.name = QStringLiteral("Section7");
    f.height = 3165;
    f.add(rule(QStringLiteral("Line2"), 0, 288, Width));
    // The caption ends 144 before the quantity column on each voucher: 4032 + 1440 = 5472 against
    // 5616, and 4176 + 1440 = 5616 against 5760.
    f.add(Control::label(QStringLiteral("TLbl"), {add ? 4032 : 4176, 288, 1440, 285}, QStringLiteral("Total  ")))
        .withFont(itemDocumentFont(9, true, true))
        .filled(TotalBack)
        .aligned(Align::Right);
    // The sums run over the lines the query returns, so a transfer's query must leave out the
    // stock-in twins. A twin repeats Crtn and GrossAmt, and a line of 5 cartons would otherwise
    // count as 10.
    f.add(Control::sum(QStringLiteral("SumCrtn"), {qtyLeft, 288, qtyWidth, 285}, QStringLiteral("Crtn"), Grouped))
        .withFont(ItemValueFont)
        .aligned(Align::Right);
    f.add(Control::sum(QStringLiteral("SumGrossAmt"), {8352, 288, 1725, 285}, QStringLiteral("GrossAmt"), Grouped,
                       report::ValueKind::Money))
        .withFont(ItemValueFont)
        .aligned(Align::Right);
    f.add(greyBar(QStringLiteral("Shape1"), 576));
    f.add(Control::label(QStringLiteral("WLbl"), {0, 864, 1728, 285}, QStringLiteral("Amount in Words :")))
        .withFont(ItemCaptionFont);
    // The words have a fixed height, ending at 864 + 570 = 1434, just above the remarks at 1440.
    // Only the remarks are marked as growing.
    f.add(Control::label(QStringLiteral("WrdsLbl"), {1728, 864, 8364, 570}, {})).withFont(itemDocumentFont(9));
    f.add(Control::label(QStringLiteral("RLbl"), {0, 1440, 1005, 285}, QStringLiteral("Remarks :"))).withFont(ItemCaptionFont);
    f.add(Control::label(QStringLiteral("RemLbl"), {1728, 1440, 8349, 285}, {})).withFont(itemDocumentFont(9)).growing();
    const struct {
        const char* name;
        const char* caption;
        int left, width;
    } signatures[] = {{"PLbl", "Prepared By", 0, 1155}, {"VLbl", "Verified By", 4176, 1155}, {"ALbl", "Approved By", 8352, 1290}};
    // The rule and its caption share a top, so the name to sign stands right under the line. The
    // rule is named after the caption, such as SigPLbl.
    for (const auto& s : signatures) {
        f.add(rule(QStringLiteral("Sig") + QString::fromLatin1(s.name), s.left, 2592, 1725));
        f.add(Control::label(QString::fromLatin1(s.name), {s.left, 2592, s.width, 285}, QString::fromLatin1(s.caption)))
            .withFont(itemDocumentFont(9, true, true));
    }
    // This ends at 2880 + 285 = 3165, exactly the footer's height; anything placed lower needs a
    // taller section.
    f.add(Control::label(QStringLiteral("PrintByLbl"), {0, 2880, 3750, 285}, {})).withFont(ItemCaptionFont);
    return l;
}

// Gathers the values into header parameters and lets DocumentHeaderInit put them into the layout.
// The layout must have been built for the same tranType, since a transfer has LocTxtFrom and
// LocTxtTo where an adjustment has LocTxt.
void initStockVoucher(report::Layout& layout, int tranType, const StockVoucherBoxes& b, const StockVoucherLogin& login)
{
    DocumentHeaderParams p = a4DocumentHeader({b.DocNo, b.TrDate, {}, {}, {}, {}, {}, {}, {}, {}},
                                              {login.bizName, login.bizAdd, login.bizTel, login.bizEMail});
    // Only the serial and the date of the shared fields stand on these vouchers.
    p.fields.resize(2);
    // The locations are added after the resize, which would cut them off if it came later. A
    // transfer ends up with four fields, an adjustment with three.
    if (tranType == TransferKind)
        p.fields += {{{}, QStringLiteral("LocTxtFrom"), b.location}, {{}, QStringLiteral("LocTxtTo"), b.locationTo}};
    else
        p.fields += {{{}, QStringLiteral("LocTxt"), b.location}};
    p.wordsControl = QStringLiteral("WrdsLbl");
    p.words = b.AmtWords;
    p.cancelControl = QStringLiteral("CLbl");
    p.cancelValue = b.CancelOption ? 1 : 0;
    // The remarks and the user's name travel in the same list as the total caption, since each is
    // plain text for a named label in the report footer.
    p.totalCaptions = {{{}, QStringLiteral("TLbl"), QStringLiteral("Total  ") + login.currencySymbol},
                       {{}, QStringLiteral("RemLbl"), b.Desc},
                       // The user's name alone, under the "Prepared By" caption.
                       {{}, QStringLiteral("PrintByLbl"), login.userName}};
    p.layoutCode = 0;
    p.letterheadCodes = {0};
    DocumentHeaderInit(layout, p);
}

// Takes the widgets' present contents without comparing them with the saved document.
// LocationList2 alone may be null; locationTo then stays empty, and initStockVoucher reads it only
// for a transfer.
StockVoucherBoxes stockVoucherBoxes(const EntryForm& form)
{
    StockVoucherBoxes b;
    b.DocNo = form.DocNo->text();
    b.TrDate = form.TrDate->date();
    b.location = form.LocationList->currentText();
    if (form.LocationList2)
        b.locationTo = form.LocationList2->currentText();
    b.Desc = form.Desc->text();
    b.AmtWords = form.AmtWords->text();
    b.CancelOption = form.CancelOption->isChecked();
    return b;
}

int printStockVoucher(EntryForm& form, qint64 tranNo)
{
    shell::Parent& parent = form.parentWindow();
    const int tranType = form.kind().tranType;
    // Filled by position in the order of StockVoucherLogin's members. All six are strings, so a
    // swapped pair would still compile and print in the wrong place.
    const StockVoucherLogin login{parent.BizName,  parent.BizAdd,         parent.BizTel,
                                  parent.BizEMail, parent.CurrencySymbol, parent.UName};
    report::Layout layout = stockVoucherLayout(tranType);
    // Only the filling is guarded. On failure the user gets the message, nothing is handed over,
    // and the caller sees Rejected; an exception from the hand-over below is not caught here.
    try {
        initStockVoucher(layout, tranType, stockVoucherBoxes(form), login);
    } catch (const std::exception& e) {
        ui::messageBox(db::failureText(QStringLiteral("The document could not be read for printing."), e),
                       QStringLiteral("Cannot Print"), ui::Icon::Information);
        return QDialog::Rejected;
    }
    const DocumentKind& kind = form.kind();
    // The query is built when the hand-over calls the lambda. It holds tranNo by value but kind by
    // reference, so the kind must outlive every such call.
    return voucherPrintHandOver(
        parent, tranType, [&kind, tranNo] { return stockVoucherLinesQuery(kind, tranNo); }, std::move(layout), &form);
}

} // namespace vouchers

/*
 * Prints a credit or debit note in three steps: a layout with empty value controls is built, the
 * form's boxes are copied into a snapshot, and the snapshot is written into the layout.
 * printReturnNote runs them in that order, then hands over the filled layout with a query for the
 * saved lines. Values find their controls by name, so a control renamed in the layout must be
 * renamed where it is filled as well.
 */
#include "vouchers/returns/ReturnNote.h"

#include "platform/db/Connection.h"
#include "platform/text/Format.h"
#include "platform/ui/Service.h"
#include "shell/Parent.h"
#include "vouchers/common/DocumentHeader.h"
#include "vouchers/common/EntryForm.h"
#include "vouchers/common/ItemDocumentLayout.h"
#include "vouchers/common/PrintHandOver.h"
#include "vouchers/sales/InvoicePrintRules.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <exception>

namespace vouchers {

namespace {

using report::Align;
using report::Control;
using report::Section;

// Meant for text::formatDate only; the QDate patterns used for reading below write the month as
// MM.
const QString PrintedDate = QStringLiteral("dd-mm-yyyy");

// A typed date printed as a date when it reads as one.
QString printedTypedDate(const QString& typed)
{
    // The first format that fits wins. Those with the year last take the day before the month, so
    // "3/4/2024" reads as 3 April and prints as "03-04-2024".
    for (const char* format : {"dd-MM-yyyy", "d-M-yyyy", "yyyy-MM-dd", "d/M/yyyy"}) {
        const QDate d = QDate::fromString(typed.trimmed(), QString::fromLatin1(format));
        if (d.isValid())
            return text::formatDate(d, PrintedDate);
    }
    // Text that fits none of the formats prints untouched, without the trimming used for the
    // attempts.
    return typed;
}

// One row of the document box: the name and text of the caption control, the name of the value
// control, and the top that both share.
struct BoxRow {
    const char* captionName;
    const char* caption;
    const char* value;
    int top;
};

} // namespace

// Both notes share one page design, and debit picks the texts, the column positions and the rows
// of the document box. Value labels are added with empty text here and filled by initReturnNote.
report::Layout returnNoteLayout(ReturnNote note)
{
    const bool debit = note == ReturnNote::Debit;
    report::Layout l = debit ? itemDocumentPage(QStringLiteral("PReturn"), QStringLiteral("Purchase Return / Debit Note"))
                             : itemDocumentPage(QStringLiteral("SReturn"), QStringLiteral("Sale Return / Credit Note"));
    Section& h = l.pageHeader;
    h.name = QStringLiteral("Section2");
    // CancelRow enters the header's height, the top of the grey bar and the top of the item
    // columns alike. The three must stay in step, or what stands below the cancel mark no longer
    // lines up with the header's end.
    h.height = (debit ? 5460 : 5475) + CancelRow;
    addLetterhead(h);
    h.add(Control::label(QStringLiteral("VLabel"), {5904, 1800, 4170, 435},
                         debit ? QStringLiteral("DEBIT NOTE") : QStringLiteral("CREDIT NOTE")))
        .withFont(itemDocumentFont(18, true))
        .aligned(Align::Center);
    h.add(Control::label(QStringLiteral("INo"), {0, 1872, 1140, 285}, QStringLiteral("Serial No."))).withFont(ItemCaptionFont);
    h.add(Control::label(QStringLiteral("DocNo"), {1152, 1872, 2100, 285}, {})).withFont(ItemValueFont);
    h.add(Control::label(QStringLiteral("IDt"), {3312, 1872, 700, 285}, QStringLiteral("Date"))).withFont(ItemCaptionFont);
    h.add(Control::label(QStringLiteral("TranDate"), {4032, 1872, 1500, 285}, {})).withFont(ItemValueFont);

    // The party box.
    h.add(greyFrame(QStringLiteral("Shape4"), {0, 2448, 5610, 1581}));
    // Captions end 10 short of the value column: for a debit note they are 1152 - 144 - 10 = 998
    // wide, for a credit note 1296 - 50 - 10 = 1236.
    const int captionLeft = debit ? 144 : 50;
    const int valueLeft = debit ? 1152 : 1296;
    const int valueWidth = debit ? 4464 : 4176;
    h.add(Control::label(QStringLiteral("PartyLbl"), {captionLeft, 2592, valueLeft - captionLeft - 10, 285},
                         debit ? QStringLiteral("To: M/s") : QStringLiteral("From: M/s")))
        .withFont(ItemCaptionFont);
    h.add(Control::label(QStringLiteral("PartyName"), {valueLeft, 2592, valueWidth, 285}, {})).withFont(ItemValueFont).growing();
    h.add(Control::label(QStringLiteral("Label6"), {captionLeft, 2880, valueLeft - captionLeft - 10, 285}, QStringLiteral("Address")))
        .withFont(ItemCaptionFont);
    h.add(Control::label(QStringLiteral("PartyAdd"), {valueLeft, 2880, valueWidth, 720}, {})).withFont(ItemValueFont).growing();
    h.add(Control::label(QStringLiteral("Label1"), {captionLeft, 3600, valueLeft - captionLeft - 10, 285}, QStringLiteral("Telephone")))
        .withFont(ItemCaptionFont);
    h.add(Control::label(QStringLiteral("PartyTel"), {valueLeft, 3600, valueWidth, 285}, {})).withFont(ItemValueFont).growing();

    // The document box: the terms and the document the return names.
    h.add(greyFrame(QStringLiteral("Shape3"), {5904, 2448, 4170, 1584}));
    // The credit note's three rows stand 504 apart and the debit note's five 288 apart. The
    // tighter step keeps the fifth row inside the frame: it ends at 3744 + 285 = 4029, and the
    // frame at 2448 + 1584 = 4032.
    const std::vector<BoxRow> creditRows{{"Label10", "Terms of Payment", "Nature", 2592},
                                         {"D1", "Sale Invoice No.", "D1Txt", 3096},
                                         {"D2", "Sale Invoice Date", "D1DtTxt", 3600}};
    const std::vector<BoxRow> debitRows{{"Label10", "Terms of Payment", "Nature", 2592},
                                        {"D3", "Purchase No.", "D2Txt", 2880},
                                        {"D4", "Purchase Date", "D2DtTxt", 3168},
                                        {"D1", "Vendor Invoice No.", "D1Txt", 3456},
                                        {"D2", "Vendor Invoice Date", "D1DtTxt", 3744}};
    const int boxValueLeft = debit ? 7920 : 7776;
    for (const BoxRow& r : debit ? debitRows : creditRows) {
        h.add(Control::label(QString::fromLatin1(r.captionName), {6048, r.top, boxValueLeft - 6048 - 10, 285},
                             QString::fromLatin1(r.caption)))
            .withFont(ItemCaptionFont);
        // 10074 is the frame's right edge, 5904 + 4170. The value takes the width left up to it:
        // 2154 for a debit note and 2298 for a credit note.
        h.add(Control::label(QString::fromLatin1(r.value), {boxValueLeft, r.top, 10074 - boxValueLeft, 285}, {}))
            .withFont(ItemValueFont)
            .growing();
    }

    // The remarks over a rule, and the cancel mark on a row of its own under them (given up
    // when the note stands).
    h.add(Control::label(QStringLiteral("Label16"), {50, 4320, 1200, 285}, QStringLiteral("Description"))).withFont(ItemCaptionFont);
    h.add(Control::label(QStringLiteral("DescLbl"), {1296, 4320, 8784, 285}, {})).withFont(ItemValueFont).growing();
    // The rule lies on the lower edge of the remarks, 4320 + 285 = 4605, and starts at their left
    // edge.
    Control descRule = Control::line(QStringLiteral("Line3"), 1296, 4605, ItemDocumentWidth, 4605);
    descRule.foreColour = QColor(128, 128, 128);
    h.add(descRule);
    h.add(Control::label(QStringLiteral("CLbl"), {0, 4752, ItemDocumentWidth, CancelRow}, QStringLiteral("CANCELLED")))
        .withFont(itemDocumentFont(27.75, true, true))
        .aligned(Align::Center);
    h.add(greyBar(QStringLiteral("Shape5"), 4896 + CancelRow));
    addItemColumnsAndFooter(l, 5040 + CancelRow, debit ? 288 : 285, debit ? 3455 : 3453);
    return l;
}

// Everything is first gathered in p and reaches the layout only through the DocumentHeaderInit
// call at the end, so a new value must be put into p before that call.
void initReturnNote(report::Layout& layout, ReturnNote note, const ReturnNoteBoxes& b, const ReturnNoteLogin& login)
{
    const bool debit = note == ReturnNote::Debit;
    const auto withSymbol = [&login](const char* caption) {
        return QString::fromLatin1(caption) + login.currencySymbol;
    };
    DocumentHeaderParams p = a4DocumentHeader(
        {b.DocNo, b.TrDate, b.Terms, b.PartyNameTxt, b.PartyAddress, b.PartyTel, b.D1, b.D1Dt, b.D2, b.D2Dt},
        {login.bizName, login.bizAdd, login.bizTel, login.bizEMail});
    // The credit layout has no D2Txt or D2DtTxt for these fields to fill; its control named D2 is
    // the caption of the invoice date.
    if (!debit) // a credit note names one document
        p.fields.erase(std::remove_if(p.fields.begin(), p.fields.end(),
                                      [](const report::Caption& c) { return c.control.startsWith(QLatin1String("D2")); }),
                       p.fields.end());
    p.fields.push_back({{}, QStringLiteral("DescLbl"), b.Desc});
    // T1 to T6 pair by number with the captions TLbl1 to TLbl6 set below: T2 carries the gross
    // total and TLbl2 names it. A total that is moved needs its caption moved too.
    p.totals = {{{}, QStringLiteral("T1"), b.Discount}, {{}, QStringLiteral("T2"), b.GTotal},
                {{}, QStringLiteral("T3"), b.Carriage}, {{}, QStringLiteral("T4"), b.NetTotal},
                {{}, QStringLiteral("T5"), b.Received}, {{}, QStringLiteral("T6"), b.Balance}};
    p.wordsControl = QStringLiteral("WrdsLbl");
    p.words = b.AmtWords;
    p.cancelControl = QStringLiteral("CLbl");
    p.cancelValue = b.CancelOption ? 1 : 0;
    p.totalCaptions = {{{}, QStringLiteral("TLbl"), withSymbol("Totals  ")},
                       {{}, QStringLiteral("TLbl1"), withSymbol("Additional Discount  ")},
                       {{}, QStringLiteral("TLbl2"), withSymbol("Gross Total  ")},
                       {{}, QStringLiteral("TLbl3"), withSymbol("Carriage & Freight  ")},
                       {{}, QStringLiteral("TLbl4"), withSymbol("Net Total  ")},
                       {{}, QStringLiteral("TLbl5"), withSymbol(debit ? "Amount Received  " : "Amount Paid  ")},
                       {{}, QStringLiteral("TLbl6"), withSymbol("Balance  ")}};
    // The notes always print the company's letterhead.
    p.layoutCode = 0;
    p.letterheadCodes = {0};
    p.printByControl = QStringLiteral("PrintByLbl");
    p.userName = login.userName;
    DocumentHeaderInit(layout, p);
}

ReturnNoteBoxes returnNoteBoxes(const EntryForm& form)
{
    const auto shownDate = [](const QDateEdit* picker, const QLineEdit* typed) {
        // A null picker means that the form takes this date as typed text, which is then read from
        // the line edit instead.
        return picker ? text::formatDate(picker->date(), PrintedDate) : printedTypedDate(typed->text());
    };
    ReturnNoteBoxes b;
    b.DocNo = form.DocNo->text();
    b.TrDate = form.TrDate->date();
    b.Terms = form.Terms->text();
    b.PartyNameTxt = form.PartyNameTxt->text();
    b.PartyAddress = form.PartyAddress->text();
    b.PartyTel = form.PartyTel->text();
    b.D1 = form.D1->text();
    b.D1Dt = shownDate(form.D1DtPicker, form.D1Dt);
    b.D2 = form.D2->text();
    b.D2Dt = shownDate(form.D2DtPicker, form.D2Dt);
    // The number of the invoice or bill returned prints as the save stores it ("0012" is 12).
    QString& returned = form.kind().aging == AgingLedger::Payables ? b.D2 : b.D1;
    // returned refers into the snapshot, so the assignment changes b.D2 for payables and b.D1
    // otherwise, and the form's box keeps its text. A number that is not whole stays as typed, and
    // so does a debit note's D1, the vendor's own invoice number.
    if (const auto number = wholeNumber(returned))
        returned = QString::number(*number);
    b.Desc = form.Desc->text();
    b.Discount = form.Discount->text();
    b.GTotal = form.GTotal->text();
    b.Carriage = form.Carriage->text();
    b.NetTotal = form.NetTotal->text();
    b.Received = form.Received->text();
    b.Balance = form.Balance->text();
    b.AmtWords = form.AmtWords->text();
    b.CancelOption = form.CancelOption->isChecked();
    return b;
}

// tranNo selects only the item lines. The header, the totals and the cancel mark come from the
// form, so the form must be showing that same return when this is called.
int printReturnNote(EntryForm& form, ReturnNote note, qint64 tranNo)
{
    shell::Parent& parent = form.parentWindow();
    const ReturnNoteLogin login{parent.BizName, parent.BizAdd,         parent.BizTel,
                                parent.BizEMail, parent.CurrencySymbol, parent.UName};
    report::Layout layout = returnNoteLayout(note);
    try {
        initReturnNote(layout, note, returnNoteBoxes(form), login);
    } catch (const std::exception& e) {
        // A failure while the header is filled ends here with a message and the result of a
        // rejected dialog; nothing has been handed over for printing by then.
        ui::messageBox(db::failureText(QStringLiteral("The note could not be read for printing."), e),
                       QStringLiteral("Cannot Print"), ui::Icon::Information);
        return QDialog::Rejected;
    }
    // The query is passed as a function holding its own copy of tranNo, so it does not depend on
    // this call's variables. The layout is moved away and must not be used after this.
    return voucherPrintHandOver(
        parent, form.kind().tranType, [tranNo] { return invoiceLinesQuery(tranNo); }, std::move(layout), &form);
}

} // namespace vouchers

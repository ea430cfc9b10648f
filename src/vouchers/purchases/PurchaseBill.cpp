/*
 * Prints a purchase bill from two sources: the header and totals come from the entry form's boxes,
 * the item lines from the saved bill. printPurchaseBill builds the empty layout, copies the boxes
 * into a plain struct, lets initPurchaseBill fill the layout's controls from it, and hands the
 * result over with a callback that makes the line query. The control names are the link between
 * the steps: purchaseBillLayout creates controls under names that initPurchaseBill later fills, so
 * a name changed in one has to be changed in the other.
 */
#include "vouchers/purchases/PurchaseBill.h"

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

#include <exception>

namespace vouchers {

namespace {

using report::Align;
using report::Control;
using report::Section;

} // namespace

// Controls are placed as {left, top, width, height}. Those given an empty text are the places for
// values, and the ones with a text are fixed captions.
report::Layout purchaseBillLayout()
{
    report::Layout l = itemDocumentPage(QStringLiteral("PurchaseBill"), QStringLiteral("Purchase Bill"));
    Section& h = l.pageHeader;
    h.name = QStringLiteral("Section2");
    // CancelRow is added to the height here and to the top of everything below the mark, so the
    // sections keep their spacing if its size changes.
    h.height = 4890 + CancelRow;
    addLetterhead(h);
    h.add(Control::label(QStringLiteral("INo"), {0, 1872, 1290, 300}, QStringLiteral("Purchase No."))).withFont(ItemCaptionFont);
    h.add(Control::label(QStringLiteral("DocNo"), {1296, 1872, 1440, 300}, {})).withFont(ItemValueFont);
    h.add(Control::label(QStringLiteral("IDt"), {2880, 1872, 1440, 300}, QStringLiteral("Purchase Date"))).withFont(ItemCaptionFont);
    h.add(Control::label(QStringLiteral("TranDate"), {4320, 1872, 1440, 300}, {})).withFont(ItemValueFont);
    h.add(Control::label(QStringLiteral("VLabel"), {5904, 1800, 4176, 435}, QStringLiteral("PURCHASE INVOICE")))
        .withFont(itemDocumentFont(18, true, true))
        .aligned(Align::Center);

    h.add(greyFrame(QStringLiteral("Shape4"), {0, 2448, 5610, 1584}));
    h.add(Control::label(QStringLiteral("PartyLbl"), {144, 2592, 1005, 285}, QStringLiteral("From: M/s"))).withFont(ItemCaptionFont);
    h.add(Control::label(QStringLiteral("PartyName"), {1152, 2592, 4320, 285}, {})).withFont(ItemValueFont).growing();
    h.add(Control::label(QStringLiteral("Label6"), {144, 2880, 1005, 285}, QStringLiteral("Address"))).withFont(ItemCaptionFont);
    // The address is given 720 where the other rows have 285, and 2880 + 720 = 3600 is just where
    // the telephone row starts.
    h.add(Control::label(QStringLiteral("PartyAdd"), {1152, 2880, 4320, 720}, {})).withFont(ItemValueFont).growing();
    h.add(Control::label(QStringLiteral("Label1"), {144, 3600, 1005, 285}, QStringLiteral("Telephone"))).withFont(ItemCaptionFont);
    h.add(Control::label(QStringLiteral("PartyTel"), {1152, 3600, 4320, 285}, {})).withFont(ItemValueFont).growing();

    h.add(greyFrame(QStringLiteral("Shape3"), {5904, 2448, 4176, 1584}));
    // The rows stand 288 apart with a height of 285. The last one ends at 3744 + 285 = 4029, just
    // inside the frame's lower edge at 2448 + 1584 = 4032, so a sixth row needs a taller frame.
    const struct {
        const char* caption;
        const char* captionText;
        const char* value;
        int top;
    } refs[] = {
        {"D1", "Vendor Invoice No.", "D1Txt", 2592},   {"D2", "Vendor Invoice Date", "D1DtTxt", 2880},
        {"D3", "Purchase Order No.", "D2Txt", 3168},   {"D4", "Purchase Order Date", "D2DtTxt", 3456},
        {"Label10", "Credit Days", "Nature", 3744},
    };
    for (const auto& r : refs) {
        h.add(Control::label(QString::fromLatin1(r.caption), {6048, r.top, 2010, 285}, QString::fromLatin1(r.captionText)))
            .withFont(ItemCaptionFont);
        h.add(Control::label(QString::fromLatin1(r.value), {8064, r.top, 2010, 285}, {})).withFont(ItemValueFont).growing();
    }
    // The mark has a row of its own under the boxes, given up when the bill stands.
    h.add(Control::label(QStringLiteral("CLbl"), {0, 4176, ItemDocumentWidth, CancelRow}, QStringLiteral("CANCELLED")))
        .withFont(itemDocumentFont(27.75, true, true))
        .aligned(Align::Center);
    // The mark ends at 4176 + CancelRow, the bar follows 144 lower and the item columns another
    // 144 below that.
    h.add(greyBar(QStringLiteral("Shape5"), 4320 + CancelRow));
    addItemColumnsAndFooter(l, 4464 + CancelRow, 285, 3453);
    return l;
}

void initPurchaseBill(report::Layout& layout, const PurchaseBillBoxes& b, const PurchaseBillLogin& login)
{
    // The captions end in two spaces, so the symbol stands clear of the words: "Net Total  " with
    // "Rs" gives "Net Total  Rs".
    const auto withSymbol = [&login](const char* caption) {
        return QString::fromLatin1(caption) + login.currencySymbol;
    };
    // The values go in by position and are nearly all strings, so two of them swapped would still
    // compile and print under the wrong caption.
    DocumentHeaderParams p = a4DocumentHeader(
        {b.DocNo, b.TrDate, b.Terms, b.PartyNameTxt, b.PartyAddress, b.PartyTel, b.D1, b.D1Dt, b.D2, b.D2Dt},
        {login.bizName, login.bizAdd, login.bizTel, login.bizEMail});
    // T1 to T6 pair by number with the captions TLbl1 to TLbl6 set below, so T4 is the net total
    // beside "Net Total". TLbl, the caption of the totals row, has no value in this list.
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
                       {{}, QStringLiteral("TLbl5"), withSymbol("Amount Paid  ")},
                       {{}, QStringLiteral("TLbl6"), withSymbol("Balance  ")}};
    // The purchase bill always prints the company's letterhead.
    p.layoutCode = 0;
    p.letterheadCodes = {0};
    p.printByControl = QStringLiteral("PrintByLbl");
    p.userName = login.userName;
    // Comes last because it works from the finished p; a value set after this call would not reach
    // the layout.
    DocumentHeaderInit(layout, p);
}

// Takes the texts as they stand, without turning amounts into numbers, so the print shows the same
// digits and separators as the screen. Only TrDate is a real date; D1Dt and D2Dt are free text and
// may hold anything or nothing.
PurchaseBillBoxes purchaseBillBoxes(const EntryForm& form)
{
    PurchaseBillBoxes b;
    b.DocNo = form.DocNo->text();
    b.TrDate = form.TrDate->date();
    b.Terms = form.Terms->text();
    b.PartyNameTxt = form.PartyNameTxt->text();
    b.PartyAddress = form.PartyAddress->text();
    b.PartyTel = form.PartyTel->text();
    b.D1 = form.D1->text();
    b.D1Dt = form.D1Dt->text();
    b.D2 = form.D2->text();
    b.D2Dt = form.D2Dt->text();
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

int printPurchaseBill(EntryForm& form, qint64 tranNo)
{
    shell::Parent& parent = form.parentWindow();
    // Filled by position, in the order of PurchaseBillLogin's fields: name, address, telephone,
    // e-mail, currency symbol, user name. All six are strings, so the compiler would not notice a
    // wrong order.
    const PurchaseBillLogin login{parent.BizName, parent.BizAdd,         parent.BizTel,
                                  parent.BizEMail, parent.CurrencySymbol, parent.UName};
    report::Layout layout = purchaseBillLayout();
    try {
        // The boxes as the save just wrote them: a change made elsewhere meanwhile stopped that
        // save until the screen showed it.
        initPurchaseBill(layout, purchaseBillBoxes(form), login);
    } catch (const std::exception& e) {
        // A failure while the boxes are read or the layout is filled ends here with a message and
        // no preview. The hand-over below is outside the try, so its exceptions go on to the
        // caller.
        ui::messageBox(db::failureText(QStringLiteral("The purchase bill could not be read for printing."), e),
                       QStringLiteral("Cannot Print"), ui::Icon::Information);
        return QDialog::Rejected;
    }
    // tranNo has to be the bill the form is showing, or the header of one bill would print over
    // the lines of another. The callback holds its own copy of the number, and the layout is moved
    // away, so it can't be used after this call.
    return voucherPrintHandOver(
        parent, form.kind().tranType, [tranNo] { return invoiceLinesQuery(tranNo); }, std::move(layout), &form);
}

} // namespace vouchers

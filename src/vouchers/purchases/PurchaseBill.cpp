#include "vouchers/purchases/PurchaseBill.h"

#include "platform/text/Format.h"
#include "platform/ui/Service.h"
#include "shell/Parent.h"
#include "vouchers/common/DocumentHeader.h"
#include "vouchers/common/EntryForm.h"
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
using report::FontSpec;
using report::Section;

const QColor Grey(128, 128, 128);
const QColor LightGrey(224, 224, 224);
const QString Grouped = QStringLiteral("#,##0.00;(#,##0.00)");
constexpr int Width = 10080;

FontSpec arial(double size, bool bold = false, bool italic = false)
{
    return FontSpec{QStringLiteral("Arial"), size, bold, italic};
}

const FontSpec CaptionFont = arial(9, false, true);
const FontSpec ValueFont = arial(9, true);
const FontSpec HeadingFont = arial(8.25, true, true);

Control bar(const QString& name, int top)
{
    return Control::box(name, {0, top, Width, 45}, Grey);
}

Control frame(const QString& name, QRect rect)
{
    return Control::box(name, rect, QColor(), Grey);
}

} // namespace

report::Layout purchaseBillLayout()
{
    report::Layout l;
    l.name = QStringLiteral("PurchaseBill");
    l.caption = QStringLiteral("Purchase Bill");
    l.page.paper = report::Paper::A4;
    l.page.leftMargin = 1000;
    l.page.rightMargin = 500;
    l.page.topMargin = 300;
    l.page.bottomMargin = 200;
    l.reportWidth = Width;
    l.font = arial(8.25);
    l.reportHeader.height = 0;

    Section& h = l.pageHeader;
    h.name = QStringLiteral("Section2");
    h.height = 4890;
    h.add(Control::picture(QStringLiteral("Logo"), {0, 0, 2580, 1575}, QImage()));
    h.add(Control::label(QStringLiteral("CoName"), {2592, 0, 7488, 435}, {}))
        .withFont(FontSpec{QStringLiteral("Century"), 18, true, true})
        .aligned(Align::Right);
    for (const auto& [name, top] : {std::pair{"CoAdd", 432}, std::pair{"CoTel", 672}, std::pair{"CoEMail", 912}})
        h.add(Control::label(QString::fromLatin1(name), {2592, top, 7488, 285}, {})).withFont(arial(9.75)).aligned(Align::Right);
    h.add(bar(QStringLiteral("HeadLine"), 1584));
    h.add(Control::label(QStringLiteral("INo"), {0, 1872, 1290, 300}, QStringLiteral("Purchase No."))).withFont(CaptionFont);
    h.add(Control::label(QStringLiteral("DocNo"), {1296, 1872, 1440, 300}, {})).withFont(ValueFont);
    h.add(Control::label(QStringLiteral("IDt"), {2880, 1872, 1440, 300}, QStringLiteral("Purchase Date"))).withFont(CaptionFont);
    h.add(Control::label(QStringLiteral("TranDate"), {4320, 1872, 1440, 300}, {})).withFont(ValueFont);
    h.add(Control::label(QStringLiteral("VLabel"), {5904, 1800, 4176, 435}, QStringLiteral("PURCHASE INVOICE")))
        .withFont(arial(18, true, true))
        .aligned(Align::Center);

    h.add(frame(QStringLiteral("Shape4"), {0, 2448, 5610, 1584}));
    h.add(Control::label(QStringLiteral("PartyLbl"), {144, 2592, 1005, 285}, QStringLiteral("From: M/s"))).withFont(CaptionFont);
    h.add(Control::label(QStringLiteral("PartyName"), {1152, 2592, 4320, 285}, {})).withFont(ValueFont).growing();
    h.add(Control::label(QStringLiteral("Label6"), {144, 2880, 1005, 285}, QStringLiteral("Address"))).withFont(CaptionFont);
    h.add(Control::label(QStringLiteral("PartyAdd"), {1152, 2880, 4320, 720}, {})).withFont(ValueFont).growing();
    h.add(Control::label(QStringLiteral("Label1"), {144, 3600, 1005, 285}, QStringLiteral("Telephone"))).withFont(CaptionFont);
    h.add(Control::label(QStringLiteral("PartyTel"), {1152, 3600, 4320, 285}, {})).withFont(ValueFont).growing();

    h.add(frame(QStringLiteral("Shape3"), {5904, 2448, 4176, 1584}));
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
            .withFont(CaptionFont);
        h.add(Control::label(QString::fromLatin1(r.value), {8064, r.top, 2010, 285}, {})).withFont(ValueFont).growing();
    }
    h.add(Control::label(QStringLiteral("CLbl"), {0, 3456, Width, 720}, QStringLiteral("CANCELLED")))
        .withFont(arial(27.75, true, true))
        .aligned(Align::Center);
    h.add(bar(QStringLiteral("Shape5"), 4320));
    Control underline = Control::line(QStringLiteral("Line1"), 0, 4752, Width, 4752);
    underline.foreColour = Grey;
    h.add(underline);

    // The columns: heading (page header), box (detail) and, where summed, the total.
    const struct {
        const char* heading;
        const char* headingName;
        int headingLeft, headingWidth;
        const char* field;
        int boxLeft, boxWidth;
        bool number, money;
        int sumLeft; // 0: not summed
    } columns[] = {
        {"S. No.", "Label2", 0, 720, "Serial", 0, 420, false, false, 0},
        {"Particulars", "Label13", 576, 3030, "ItemName", 576, 3015, false, false, 0},
        {"Quantity", "Label4", 3600, 870, "Crtn", 3600, 870, true, false, 3600},
        {"FOC", "Label3", 4464, 870, "Bonus", 4464, 870, true, false, 4464},
        {"Rate", "Lbl5", 5328, 1005, "Rate", 5328, 1005, true, true, 0},
        {"Gross Amount", "Lbl1", 6336, 1440, "GrossAmt", 6336, 1440, true, true, 6192},
        {"Discount", "Lbl3", 7776, 1020, "DiscAmt", 7776, 1005, true, true, 7776},
        {"Net Amount", "Lbl2", 8784, 1290, "ItemValue", 8784, 1305, true, true, 8784},
    };
    l.detail.name = QStringLiteral("Section1");
    l.detail.height = 285;
    l.pageFooter.name = QStringLiteral("Section3");
    l.pageFooter.height = 0;
    Section& f = l.reportFooter;
    f.name = QStringLiteral("Section7");
    f.height = 3453;
    int n = 0;
    for (const auto& c : columns) {
        ++n;
        const QString field = QString::fromLatin1(c.field);
        h.add(Control::label(QString::fromLatin1(c.headingName), {c.headingLeft, 4464, c.headingWidth, 285},
                             QString::fromLatin1(c.heading)))
            .withFont(HeadingFont)
            .filled(LightGrey)
            .aligned(c.number ? Align::Right : Align::Left);
        const QRect box{c.boxLeft, 0, c.boxWidth, 285};
        Control b = c.money ? Control::moneyField(field, box, field, Grouped)
                            : Control::field(field, box, field, c.number ? Grouped : QString());
        b.align = c.number ? Align::Right : Align::Left;
        l.detail.add(b);
        if (c.sumLeft > 0) {
            const int width = c.sumLeft == 6192 ? 1584 : c.boxWidth;
            f.add(Control::sum(QStringLiteral("Sum") + field, {c.sumLeft, 288, width, 285}, field, Grouped,
                               c.money ? report::ValueKind::Money : report::ValueKind::Auto))
                .withFont(ValueFont)
                .aligned(Align::Right);
        }
    }

    Control rule = Control::line(QStringLiteral("Line2"), 0, 288, Width, 288);
    rule.foreColour = Grey;
    f.add(rule);
    f.add(Control::label(QStringLiteral("TLbl"), {2016, 288, 1440, 285}, QStringLiteral("Totals")))
        .withFont(arial(9, true, true))
        .aligned(Align::Right);
    f.add(bar(QStringLiteral("Shape1"), 576));
    f.add(Control::label(QStringLiteral("Label15"), {0, 864, 1875, 285}, QStringLiteral("Amount in Words :")))
        .withFont(arial(9, true, true));
    f.add(Control::label(QStringLiteral("WrdsLbl"), {0, 1152, 5040, 1155}, {})).withFont(arial(9));
    f.add(Control::label(QStringLiteral("Label17"), {0, 2736, 2160, 285}, QStringLiteral("Authorized Signatures")))
        .withFont(arial(9, true, true));
    Control signature = Control::line(QStringLiteral("Line17"), 2160, 3024, 5040, 3024);
    signature.foreColour = Grey;
    f.add(signature);
    f.add(Control::label(QStringLiteral("PrintByLbl"), {0, 3168, 5040, 285}, {})).withFont(arial(9, false, true));
    f.add(frame(QStringLiteral("TBox"), {5904, 864, 4185, 2160}));
    const struct {
        const char* caption;
        const char* value;
        int top;
    } rows[] = {{"TLbl1", "T1", 1008}, {"TLbl2", "T2", 1296}, {"TLbl3", "T3", 1584},
                {"TLbl4", "T4", 1872}, {"TLbl5", "T5", 2304}, {"TLbl6", "T6", 2592}};
    for (const auto& r : rows) {
        f.add(Control::label(QString::fromLatin1(r.caption), {6048, r.top, 2295, 285}, {}))
            .withFont(arial(9, true, true))
            .aligned(Align::Right);
        f.add(Control::label(QString::fromLatin1(r.value), {8352, r.top, 1590, 285}, {})).withFont(ValueFont).aligned(Align::Right);
    }
    return l;
}

void initPurchaseBill(report::Layout& layout, const PurchaseBillBoxes& b, const PurchaseBillLogin& login)
{
    const auto withSymbol = [&login](const char* caption) {
        return QString::fromLatin1(caption) + login.currencySymbol;
    };
    DocumentHeaderParams p = a4DocumentHeader(
        {b.DocNo, b.TrDate, b.Terms, b.PartyNameTxt, b.PartyAddress, b.PartyTel, b.D1, b.D1Dt, b.D2, b.D2Dt},
        {login.bizName, login.bizAdd, login.bizTel, login.bizEMail});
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
    DocumentHeaderInit(layout, p);
}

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
    const PurchaseBillLogin login{parent.BizName, parent.BizAdd,         parent.BizTel,
                                  parent.BizEMail, parent.CurrencySymbol, parent.UName};
    report::Layout layout = purchaseBillLayout();
    try {
        initPurchaseBill(layout, purchaseBillBoxes(form), login);
    } catch (const std::exception& e) {
        ui::messageBox(QString::fromUtf8(e.what()), QStringLiteral("Cannot Print"), ui::Icon::Information);
        return QDialog::Rejected;
    }
    return voucherPrintHandOver(
        parent, form.kind().tranType, [tranNo] { return invoiceLinesQuery(tranNo); }, std::move(layout), &form);
}

} // namespace vouchers

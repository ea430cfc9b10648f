/*
 * Builds and fills the printed pages of delivery challans and sale orders. For each document a
 * layout function places named controls, and an init function hands texts for such names to
 * DocumentHeaderInit, so a control renamed in one must be renamed in the other. The print
 * functions tie this together: they take the login data from the parent window and pass the layout
 * and its init to printOrderDocument, which reads the form's boxes, fills the layout and hands it
 * over with a query for the item lines.
 */
#include "vouchers/sales/OrderLayouts.h"

#include "platform/db/Connection.h"
#include "platform/text/Format.h"
#include "platform/ui/Service.h"
#include "shell/Parent.h"
#include "vouchers/common/DocumentHeader.h"
#include "vouchers/common/DocumentKind.h"
#include "vouchers/common/EntryForm.h"
#include "vouchers/common/ItemDocumentLayout.h"
#include "vouchers/common/LayoutParts.h"
#include "vouchers/common/PrintHandOver.h"
#include "vouchers/sales/InvoicePrintRules.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>
#include <exception>

namespace vouchers {

namespace {

using namespace layoutparts;
using report::Align;
using report::Control;
using report::Section;

inline constexpr int BodyWidth = 10080;

// Rectangles are left, top, width, height. Each value starts at or just right of its caption's
// end: the date caption ends at 2880 + 570 = 3450 and its value begins at 3456.
const OrderTitleRow SerialAndDate{QStringLiteral("Serial No."), {0, 1872, 1008, 285}, {1008, 1872, 1569, 285},
                                  QStringLiteral("Date"),       {2880, 1872, 570, 285}, {3456, 1872, 2157, 285}};

} // namespace

void addOrderHeadTop(Section& h, const QString& title, const OrderTitleRow& row)
{
    addLetterhead(h, 7485);
    h.add(Control::label(QStringLiteral("SNo"), row.serialCaptionRect, row.serialCaption)).withFont(CaptionFont);
    h.add(Control::label(QStringLiteral("DocNo"), row.serialRect, {})).withFont(ValueFont);
    h.add(Control::label(QStringLiteral("Dt"), row.dateCaptionRect, row.dateCaption)).withFont(CaptionFont);
    h.add(Control::label(QStringLiteral("TranDate"), row.dateRect, {})).withFont(ValueFont);
    h.add(Control::label(QStringLiteral("VLabel"), {5904, 1800, 4170, 435}, title))
        .withFont(arial(18, true, true))
        .aligned(Align::Center);
}

// Row tops count from the section's top, not the frame's: a row at 2592 in a frame at 2448 sits
// 144 below its upper edge. The left edges and widths are shared by all rows of a box.
void addOrderBox(Section& h, const char* frameName, QRect rect, int captionLeft, int captionWidth, int valueLeft,
                 int valueWidth, std::initializer_list<OrderBoxRow> rows)
{
    h.add(frame(QString::fromLatin1(frameName), rect));
    for (const OrderBoxRow& r : rows) {
        h.add(Control::label(QString::fromLatin1(r.captionName), {captionLeft, r.top, captionWidth, 285},
                             QString::fromLatin1(r.caption)))
            .withFont(CaptionFont);
        // The row's value is the control's name, not its text. It has to match the name the init
        // functions use, such as VehLbl.
        h.add(Control::label(QString::fromLatin1(r.value), {valueLeft, r.top, valueWidth, r.height}, {}))
            .withFont(ValueFont)
            .growing();
    }
}

// headerHeight is the height without the cancel row, which addOrderCancelMark adds afterwards. The
// section names matter too: initDeliveryChallanLayout addresses the remarks through Section7, so
// the report footer cannot be renamed here alone.
report::Layout orderPage(const QString& name, const QString& caption, int headerHeight, int detailHeight,
                         int footerHeight)
{
    report::Layout l = itemDocumentPage(name, caption);
    l.reportHeader.name = QStringLiteral("Section6");
    l.pageHeader.name = QStringLiteral("Section2");
    l.pageHeader.height = headerHeight;
    l.detail.name = QStringLiteral("Section1");
    l.detail.height = detailHeight;
    l.pageFooter.name = QStringLiteral("Section3");
    l.pageFooter.height = 0;
    l.reportFooter.name = QStringLiteral("Section7");
    l.reportFooter.height = footerHeight;
    return l;
}

// Makes room for the mark by adding CancelRow to the header's height and moving the bar and the
// line down by the same amount. Call it once for each header, after the height is set: orderPage's
// 4900 becomes 4900 + CancelRow, and a second call would add the row again.
void addOrderCancelMark(Section& h)
{
    h.add(Control::label(QStringLiteral("CLbl"), {0, 4176, BodyWidth, CancelRow}, QStringLiteral("CANCELLED")))
        .withFont(CancelFont)
        .aligned(Align::Center);
    h.add(bar(QStringLiteral("Shape5"), 0, 4320 + CancelRow, BodyWidth));
    h.add(greyLine(QStringLiteral("Line1"), 0, 4752 + CancelRow, BodyWidth));
    h.height += CancelRow;
}

// Serves three sections at once: headings for the page header, values for the detail and sums for
// the report footer, each sum with the same left and width as its column. Columns without a sum
// name do not count when the Total caption is placed.
void addOrderItemColumns(report::Layout& l, int detailHeight, const OrderItemSums& sums)
{
    Section& f = l.reportFooter;
    const char* g = GroupedNumber;
    constexpr ItemColumnPlace S = ItemSerialColumn, N = ItemNameColumn, Q = ItemQuantityColumn,
                              B = ItemBonusColumn, R = ItemRateColumn, G = ItemGrossColumn,
                              D = ItemDiscountColumn, V = ItemNetColumn;
    const QVector<Column> columns{
        {"S. No.", "Label2", S.left, S.width, "Text1", "serial", S.left, S.width, "", Align::Center, false},
        {"Particulars", "Label13", N.left, N.width, "Text18", "itemname", N.left, N.width, "", Align::Left, false},
        {"Quantity", "Label4", Q.left, Q.width, "Text29", "Crtn", Q.left, Q.width, g, Align::Right, false,
         sums.quantity, Q.left, Q.width},
        {"Bonus", "Label3", B.left, B.width, "Text3", "Bonus", B.left, B.width, g, Align::Right, false, sums.bonus,
         B.left, B.width},
        {"Rate", "Lbl5", R.left, R.width, "Text30", "rate", R.left, R.width, g, Align::Right, true},
        {"Gross Amount", "Lbl1", G.left, G.width, "Text31", "grossamt", G.left, G.width, g, Align::Right, true,
         sums.gross, G.left, G.width},
        {"Discount", "Lbl3", D.left, D.width, "Text33", "discamt", D.left, D.width, g, Align::Right, true,
         sums.discount, D.left, D.width},
        {"Net Amount", "Lbl2", V.left, V.width, "Text36", "itemvalue", V.left, V.width, g, Align::Right, true,
         sums.net, V.left, V.width},
    };
    addColumns(l.pageHeader, OrderHeadingsTop, l.detail, detailHeight, &f, 288, columns, ValueFont);
    // Finds the leftmost sum, so that the Total caption can end 36 before it. For a sum at 8000
    // the caption runs from 6524 to 7964; with no sum at all the start value puts its end at 10080
    // - 36 = 10044.
    int firstSum = BodyWidth;
    for (const Column& c : columns)
        if (c.sumName)
            firstSum = std::min(firstSum, c.sumLeft);
    f.add(greyLine(QStringLiteral("Line2"), 0, 288, BodyWidth));
    f.add(Control::label(QStringLiteral("TLbl"), {firstSum - 36 - 1440, 288, 1440, 285}, QStringLiteral("Total  ")))
        .withFont(arial(9, true, true))
        .filled(PaleGrey)
        .aligned(Align::Right);
}

// Everything is placed from top, and the lowest control ends at top + 432 + 285, so the footer
// must be at least top + 717 high. The sale order passes 2160, which ends at 2877 in a footer of
// 2880.
void addOrderSignature(Section& f, int top)
{
    f.add(Control::label(QStringLiteral("Label17"), {0, top, 2160, 285}, QStringLiteral("Authorized Signatures")))
        .withFont(arial(9, true, true));
    f.add(greyLine(QStringLiteral("Line17"), 2160, top + 288, 2880));
    f.add(Control::label(QStringLiteral("PrintByLbl"), {0, top + 432, 5040, 285}, {})).withFont(arial(9, false, true));
}

// Sets what both documents share. The calling init function still has to add the layout code, the
// letterhead codes and its own texts before it passes the result to DocumentHeaderInit.
DocumentHeaderParams orderHeaderParams(const OrderPrintBoxes& b, const OrderPrintLogin& login)
{
    DocumentHeaderParams p = a4DocumentHeader({b.DocNo, b.TrDate, b.Terms, b.PartyNameTxt, b.PartyAddress, b.PartyTel,
                                               b.D1, b.D1Dt, QString(), QString()},
                                              {login.bizName, login.bizAdd, login.bizTel, login.bizEMail});
    // Neither layout prints a second reference.
    p.fields.removeIf([](const report::Caption& c) { return c.control.startsWith(QStringLiteral("D2")); });
    p.cancelControl = QStringLiteral("CLbl");
    p.cancelValue = b.CancelOption;
    p.printByControl = QStringLiteral("PrintByLbl");
    p.userName = login.userName;
    return p;
}

report::Layout deliveryChallanLayout()
{
    report::Layout l = orderPage(QStringLiteral("DeliveryChallan"), QStringLiteral("Delivery Challan"), 4900, 290, 2880);
    Section& h = l.pageHeader;
    addOrderHeadTop(h, QStringLiteral("DELIVERY CHALLAN"), SerialAndDate);
    addOrderBox(h, "Shape4", {0, 2448, 5610, 1575}, 50, 1246, 1296, 4176,
           {{"PartyLbl", "To: M/s", "PartyName", 2592, 285},
            {"AddLbl", "Address", "PartyAdd", 2880, 720},
            {"TelLbl", "Telephone", "PartyTel", 3600, 285}});
    // The captions hold their longest ("Purchase Order Date") at full size, clear of the values.
    addOrderBox(h, "Shape3", {5904, 2448, 4170, 1575}, 6048, 1800, 7920, 2088,
           {{"D1Lbl", "Purchase Order No.", "D1Txt", 2520, 285},
            {"D1DtLbl", "Purchase Order Date", "D1DtTxt", 2880, 285},
            {"VehCap", "Vehicle Description", "VehLbl", 3240, 285},
            {"DriverCap", "Driver Name", "DriverLbl", 3600, 285}});
    addOrderCancelMark(h);

    Section& f = l.reportFooter;

    const char* g = GroupedNumber;
    // Four quantity columns of 1440 stand side by side from 4176 to 9936, each with its sum at the
    // same left and width. Both places are written out separately, so a column that moves needs
    // its sum moved as well.
    addColumns(h, OrderHeadingsTop, l.detail, 290, &f, 288,
               {{"S.No.", "Label2", 0, 570, "Text1", "serial", 0, 570, "", Align::Center, false},
                {"Particulars", "Label13", 576, 3456, "Text18", "itemname", 576, 3456, "", Align::Left, false},
                {"Qty (Crtns)", "Label4", 4176, 1440, "Text29", "Crtn", 4176, 1440, g, Align::Right, false, "Function1",
                 4176, 1440},
                {"Qty (Pcs)", "Label5", 5616, 1440, "Text2", "CrtnPcs", 5616, 1440, g, Align::Right, false, "Function2",
                 5616, 1440},
                {"FOC (Ctns)", "Label3", 7056, 1440, "Text3", "Bonus", 7056, 1440, g, Align::Right, false, "Function3",
                 7056, 1440},
                {"FOC (Pcs)", "Label7", 8496, 1440, "Text4", "BonusPcs", 8496, 1440, g, Align::Right, false, "Function4",
                 8496, 1440}},
               ValueFont);
    f.add(greyLine(QStringLiteral("Line2"), 0, 288, BodyWidth));
    // Ends at 2592 + 1440 = 4032, where Particulars ends as well, clear of the first sum at 4176.
    // Unlike in addOrderItemColumns, this place is fixed and does not follow the columns.
    f.add(Control::label(QStringLiteral("TLbl"), {2592, 288, 1440, 285}, QStringLiteral("Total")))
        .withFont(arial(9, true, true))
        .filled(PaleGrey)
        .aligned(Align::Right);
    f.add(bar(QStringLiteral("Shape1"), 0, 720, BodyWidth));
    f.add(Control::label(QStringLiteral("RemCap"), {0, 864, 1245, 285}, QStringLiteral("Remarks :")))
        .withFont(arial(9, true, true));
    f.add(Control::label(QStringLiteral("RemLbl"), {1296, 864, 8775, 585}, {})).withFont(arial(9)).growing();
    f.add(Control::label(QStringLiteral("Label17"), {0, 2016, 2160, 285}, QStringLiteral("Authorized Signatures")))
        .withFont(arial(9, true, true));
    f.add(greyLine(QStringLiteral("Line17"), 2160, 2304, 2880));
    f.add(Control::label(QStringLiteral("Label18"), {5472, 2016, 2160, 285}, QStringLiteral("Receiver's Signatures")))
        .withFont(arial(9, true, true));
    f.add(greyLine(QStringLiteral("Line18"), 7632, 2304, 2448));
    f.add(Control::label(QStringLiteral("PrintByLbl"), {0, 2448, 5040, 285}, {})).withFont(arial(9, false, true));
    return l;
}

// The two frames match the delivery challan's in place and size, but the right one holds the terms
// of payment. So the Nature control exists here, and initSaleOrderLayout keeps its field.
report::Layout saleOrderLayout()
{
    report::Layout l = orderPage(QStringLiteral("SaleOrder"), QStringLiteral("Sale Order"), 4900, 290, 2880);
    Section& h = l.pageHeader;
    addOrderHeadTop(h, QStringLiteral("SALE ORDER"), SerialAndDate);
    addOrderBox(h, "Shape4", {0, 2448, 5610, 1575}, 50, 1246, 1296, 4176,
           {{"PartyLbl", "From: M/s", "PartyName", 2592, 285},
            {"AddLbl", "Address", "PartyAdd", 2880, 720},
            {"TelLbl", "Telephone", "PartyTel", 3600, 285}});
    addOrderBox(h, "Shape3", {5904, 2448, 4170, 1575}, 6048, 1800, 7920, 2088,
           {{"TermsLbl", "Terms of Payment", "Nature", 2592, 285},
            {"D1Lbl", "Customer Ref. No.", "D1Txt", 3024, 285},
            {"D1DtLbl", "To Be Delivered on", "D1DtTxt", 3456, 285}});
    addOrderCancelMark(h);

    Section& f = l.reportFooter;

    // The net amount's sum is the only one.
    addOrderItemColumns(l, 290, {.net = "Function1"});
    f.add(bar(QStringLiteral("Shape1"), 0, 576, BodyWidth));
    f.add(Control::label(QStringLiteral("Label15"), {0, 864, 1860, 285}, QStringLiteral("Amount in Words :")))
        .withFont(arial(9, true, true));
    f.add(Control::label(QStringLiteral("WrdsLbl"), {1872, 864, 8220, 585}, {})).withFont(arial(9));
    addOrderSignature(f, 2160);
    return l;
}

void initDeliveryChallanLayout(report::Layout& layout, const OrderPrintBoxes& b, const OrderPrintLogin& login)
{
    DocumentHeaderParams p = orderHeaderParams(b, login);
    // The challan has no control named Nature, so its field is dropped.
    p.fields.removeIf([](const report::Caption& c) { return c.control == QStringLiteral("Nature"); });
    p.fields.append({{}, QStringLiteral("VehLbl"), b.Vehicle});
    p.fields.append({{}, QStringLiteral("DriverLbl"), b.Driver});
    // RemLbl lies in the report footer, so its section is named; the vehicle and driver controls
    // are in the page header and leave the section empty.
    p.fields.append({QStringLiteral("Section7"), QStringLiteral("RemLbl"), b.Desc});
    // 1 prints the letterhead, 2 leaves it to the firm's own paper; any other code keeps the
    // layout as designed.
    p.layoutCode = login.layoutCode;
    p.letterheadCodes = {1};
    p.ownLetterheadCodes = {2};
    p.ownLetterheadTopMargin = login.topMargin;
    DocumentHeaderInit(layout, p);
}

void initSaleOrderLayout(report::Layout& layout, const OrderPrintBoxes& b, const OrderPrintLogin& login)
{
    DocumentHeaderParams p = orderHeaderParams(b, login);
    p.wordsControl = QStringLiteral("WrdsLbl");
    p.words = b.AmtWords;
    // Takes the place of the plain Total caption set in addOrderItemColumns, so that the total row
    // names the login's currency.
    p.totalCaptions = {{{}, QStringLiteral("TLbl"), QStringLiteral("Total  ") + login.currencySymbol}};
    // The order always prints the letterhead.
    p.layoutCode = 1;
    p.letterheadCodes = {1};
    DocumentHeaderInit(layout, p);
}

OrderPrintBoxes orderPrintBoxes(const EntryForm& form)
{
    OrderPrintBoxes b;
    b.DocNo = form.DocNo->text();
    b.TrDate = form.TrDate->date();
    b.Terms = form.Terms->text();
    b.PartyNameTxt = form.PartyNameTxt->text();
    b.PartyAddress = form.PartyAddress->text();
    b.PartyTel = form.PartyTel->text();
    b.D1 = form.D1->text();
    b.D1Dt = form.D1Dt->text();
    // value gives null for a box the form does not have; Vehicle or Driver then keeps its default.
    if (QLineEdit* v = form.TextBoxes.value(7))
        b.Vehicle = v->text();
    if (QLineEdit* d = form.TextBoxes.value(8))
        b.Driver = d->text();
    b.Desc = form.Desc->text();
    b.AmtWords = form.AmtWords->text();
    if (form.Conditions)
        b.Conditions = form.Conditions->toPlainText();
    b.CancelOption = form.CancelOption->isChecked() ? 1 : 0;
    return b;
}

// Leaves layoutCode and topMargin alone, since they differ by document: printDeliveryChallan adds
// its own, and the sale order uses a fixed code.
OrderPrintLogin orderPrintLogin(const shell::Parent& parent)
{
    OrderPrintLogin login;
    login.bizName = parent.BizName;
    login.bizAdd = parent.BizAdd;
    login.bizTel = parent.BizTel;
    login.bizEMail = parent.BizEMail;
    login.currencySymbol = parent.CurrencySymbol;
    login.userName = parent.UName;
    return login;
}

// The heading texts come from the form's boxes and the item lines from the database by tranNo, so
// the form must show that same saved document. layout is this function's own copy: init fills it
// in place, and only then is it moved on.
int printOrderDocument(EntryForm& form, qint64 tranNo, int docType, report::Layout layout,
                       const std::function<void(report::Layout&, const OrderPrintBoxes&)>& init)
{
    shell::Parent& parent = form.parentWindow();
    try {
        // The boxes as the save just wrote them: a change made elsewhere meanwhile stopped that
        // save until the screen showed it.
        init(layout, orderPrintBoxes(form));
    } catch (const std::exception& e) {
        ui::messageBox(db::failureText(QStringLiteral("The order could not be read for printing."), e),
                       QStringLiteral("Cannot Print"), ui::Icon::Critical);
        return QDialog::Rejected;
    }
    // The query is passed as a function that holds tranNo by value, so it does not depend on this
    // call's parameters still existing when it runs.
    return voucherPrintHandOver(
        parent, docType, [tranNo] { return invoiceLinesQuery(tranNo); }, std::move(layout), &form);
}

int printDeliveryChallan(EntryForm& form, qint64 tranNo)
{
    OrderPrintLogin login = orderPrintLogin(form.parentWindow());
    // Both must be set before the call below, because its init function reads them through the
    // captured reference.
    login.layoutCode = form.parentWindow().DCType;
    login.topMargin = form.parentWindow().DCTM;
    return printOrderDocument(form, tranNo, deliveryChallanKind().tranType, deliveryChallanLayout(),
                              [&login](report::Layout& l, const OrderPrintBoxes& b) {
                                  initDeliveryChallanLayout(l, b, login);
                              });
}

int printSaleOrder(EntryForm& form, qint64 tranNo)
{
    const OrderPrintLogin login = orderPrintLogin(form.parentWindow());
    // Capturing login by reference is enough: printOrderDocument calls init before it returns,
    // while login still exists. The parent's layout code is not needed, as initSaleOrderLayout
    // fixes it at 1.
    return printOrderDocument(form, tranNo, saleOrderKind().tranType, saleOrderLayout(),
                              [&login](report::Layout& l, const OrderPrintBoxes& b) {
                                  initSaleOrderLayout(l, b, login);
                              });
}

} // namespace vouchers

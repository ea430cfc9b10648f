/*
 * Draws the purchase order's page and fills it with the order's values and the firm's letterhead
 * choice. purchaseOrderLayout puts the page together from the shared order parts and adds its own
 * footer; initPurchaseOrderLayout then fills the named controls. printPurchaseOrder passes both to
 * the shared order print, the second as a callback that gets the layout and the form's boxes.
 */
#include "vouchers/purchases/PurchaseOrderLayout.h"

#include "shell/Parent.h"
#include "vouchers/common/EntryForm.h"
#include "vouchers/common/ItemDocumentLayout.h"
#include "vouchers/common/LayoutParts.h"
#include "vouchers/common/LetterheadSettingsRules.h"
#include "vouchers/purchases/PurchaseRules.h"

namespace vouchers {

namespace {

using namespace layoutparts;
using report::Align;
using report::Control;
using report::Section;

// The full width of the page's content: the words row below fills it exactly, 1872 + 8208 = 10080.
inline constexpr int BodyWidth = 10080;

} // namespace

report::Layout purchaseOrderLayout()
{
    report::Layout l = orderPage(QStringLiteral("PurchaseOrder"), QStringLiteral("Purchase Order"), 4830, 285, 3170);
    Section& h = l.pageHeader;
    addOrderHeadTop(h, QStringLiteral("PURCHASE ORDER"),
                    {QStringLiteral("P. O. No."), {0, 1872, 1152, 285}, {1152, 1872, 1425, 285},
                     QStringLiteral("P. O. Date"), {2880, 1872, 1008, 285}, {3888, 1872, 1722, 285}});
    // The numbers after the frame are the left and width of the captions, then of the values; each
    // row ends with its top and height. The address row, 2880 + 720, reaches to the telephone's
    // top at 3600.
    addOrderBox(h, "Shape4", {0, 2448, 5610, 1584}, 144, 1005, 1152, 4320,
                {{"PartyLbl", "To: M/s", "PartyName", 2592, 285},
                 {"AddLbl", "Address", "PartyAdd", 2880, 720},
                 {"TelLbl", "Telephone", "PartyTel", 3600, 285}});
    addOrderBox(h, "Shape3", {5904, 2448, 4170, 1581}, 6048, 1800, 7920, 2088,
                {{"TermsCap", "Terms of Payment", "Nature", 2736, 285},
                 {"D1DtLbl", "To Be Delivered on", "D1DtTxt", 3312, 285}});
    addOrderCancelMark(h);

    Section& f = l.reportFooter;

    // The names are given by column and their numbers don't follow the column order: Function4 is
    // the quantity's total, Function1 the gross amount's.
    addOrderItemColumns(l, 285,
                        {.quantity = "Function4", .bonus = "Function5", .gross = "Function1", .discount = "Function2",
                         .net = "Function3"});
    f.add(bar(QStringLiteral("Shape1"), 0, 576, BodyWidth));
    f.add(Control::label(QStringLiteral("Label15"), {0, 864, 1872, 285}, QStringLiteral("Amount in Words :")))
        .withFont(arial(9, true, true));
    f.add(Control::label(QStringLiteral("WrdsLbl"), {1872, 864, 8208, 576}, {})).withFont(arial(9));
    f.add(Control::label(QStringLiteral("Label16"), {0, 1440, 1875, 285}, QStringLiteral("Terms & Condtions :")))
        .withFont(arial(9, true, true));
    f.add(Control::label(QStringLiteral("TermsLbl"), {1872, 1440, 8205, 285}, {})).withFont(arial(9)).growing();
    addOrderSignature(f, 2448);
    return l;
}

void initPurchaseOrderLayout(report::Layout& layout, const OrderPrintBoxes& b, const OrderPrintLogin& login)
{
    DocumentHeaderParams p = orderHeaderParams(b, login);
    // The order names no reference of the vendor's.
    p.fields.removeIf([](const report::Caption& c) { return c.control == QStringLiteral("D1Txt"); });
    p.fields.append({QStringLiteral("Section7"), QStringLiteral("TermsLbl"), b.Conditions});
    p.wordsControl = QStringLiteral("WrdsLbl");
    p.words = b.AmtWords;
    // The order has a single totals caption, unlike the bill with its list of further amounts.
    p.totalCaptions = {{{}, QStringLiteral("TLbl"), QStringLiteral("Total  ") + login.currencySymbol}};
    // 1 prints the letterhead, 2 leaves it to the firm's own paper; any other code keeps the
    // layout as designed.
    p.layoutCode = login.layoutCode;
    p.letterheadCodes = {PrintedLetterhead};
    p.ownLetterheadCodes = {OwnLetterhead};
    p.ownLetterheadTopMargin = login.topMargin;
    DocumentHeaderInit(layout, p);
}

int printPurchaseOrder(EntryForm& form, qint64 tranNo)
{
    // The letterhead code and top margin are set after the general login values, so the purchase
    // order's own settings win.
    OrderPrintLogin login = orderPrintLogin(form.parentWindow());
    login.layoutCode = form.parentWindow().POType;
    login.topMargin = form.parentWindow().POTM;
    // The callback refers to the local login instead of copying it, so it has to run before this
    // method returns and must not be kept for later.
    return printOrderDocument(form, tranNo, PurchaseOrderKind, purchaseOrderLayout(),
                              [&login](report::Layout& l, const OrderPrintBoxes& b) {
                                  initPurchaseOrderLayout(l, b, login);
                              });
}

} // namespace vouchers

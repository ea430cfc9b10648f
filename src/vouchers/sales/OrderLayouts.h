#pragma once
// The printed delivery challan (`DeliveryChallan`: quantities only, the letterhead by the
// challan print setting) and sale order (`SaleOrder`: quantities, rates and amounts, always
// with the letterhead). Both take their header from the entry form's boxes as they stand
// after the save, and their lines from the saved document.

#include "platform/report/Layout.h"
#include "vouchers/common/DocumentHeader.h"
#include "vouchers/common/ItemDocumentLayout.h"

#include <QDate>
#include <QRect>
#include <QString>

#include <functional>
#include <initializer_list>

namespace shell {
class Parent;
}

namespace vouchers {

class EntryForm;

// The boxes a printed challan or order reads from its entry form.
struct OrderPrintBoxes {
    QString DocNo;
    QDate TrDate;
    QString Terms;
    QString PartyNameTxt, PartyAddress, PartyTel;
    QString D1, D1Dt;
    QString Vehicle, Driver; // the challan's
    QString Desc;
    QString AmtWords; // the order's
    QString Conditions; // a purchase order's terms and conditions
    int CancelOption = 0;
};

// What the layouts read of the login state.
struct OrderPrintLogin {
    QString bizName, bizAdd, bizTel, bizEMail;
    QString currencySymbol;
    QString userName;
    int layoutCode = 1; // the challan's DCType, the purchase order's POType
    int topMargin = 0;  // and DCTM or POTM, twips
};

// --- the parts the printed orders and challans share (the purchase order's layout too) ---

// The title row under the letterhead: the serial and the date with their captions.
struct OrderTitleRow {
    QString serialCaption;
    QRect serialCaptionRect, serialRect;
    QString dateCaption;
    QRect dateCaptionRect, dateRect;
};
// The page header's top: logo, letterhead lines, rule, title row and the document's title.
void addOrderHeadTop(report::Section& header, const QString& title, const OrderTitleRow& row);

// A box of captions and values: (caption name, caption, value name, top, value height) rows.
struct OrderBoxRow {
    const char* captionName;
    const char* caption;
    const char* value;
    int top;
    int height;
};
void addOrderBox(report::Section& header, const char* frameName, QRect rect, int captionLeft, int captionWidth,
                 int valueLeft, int valueWidth, std::initializer_list<OrderBoxRow> rows);

// An order's A4 page of the body width: the report header (Section6) and the page footer
// (Section3) empty; the page header (Section2), the detail band (Section1) and the report
// footer (Section7) `headerHeight`, `detailHeight` and `footerHeight` high.
report::Layout orderPage(const QString& name, const QString& caption, int headerHeight, int detailHeight,
                         int footerHeight);
// The "CANCELLED" mark on a row of its own under the boxes (given up when the document
// stands; the header grows by it) and the rules over the column headings (Shape5, Line1).
void addOrderCancelMark(report::Section& header);
// Where the column headings stand, under the mark's row.
inline constexpr int OrderHeadingsTop = 4464 + CancelRow;
// The sums a priced order prints under its item columns, by name (nullptr: none).
struct OrderItemSums {
    const char* quantity = nullptr;
    const char* bonus = nullptr;
    const char* gross = nullptr;
    const char* discount = nullptr;
    const char* net = nullptr;
};
// The item columns of a priced order (serial, name, quantity, bonus, rate, gross amount,
// discount, net amount), standing where the purchase bill's do: their headings under the
// mark's row, their boxes in the detail band `detailHeight` high, and in the report footer the
// rule, the `sums` under their columns and "Total  " ending short of the first of them.
void addOrderItemColumns(report::Layout& layout, int detailHeight, const OrderItemSums& sums);
// The signature line at `top` ("Authorized Signatures") with "Prepared By" under it.
void addOrderSignature(report::Section& footer, int top);

// The opening steps both kinds share: the document's fields, the cancel mark, "Prepared By: ".
DocumentHeaderParams orderHeaderParams(const OrderPrintBoxes& boxes, const OrderPrintLogin& login);

// The login state the layouts read; the letterhead code and margin are left at 1 and 0.
OrderPrintLogin orderPrintLogin(const shell::Parent& parent);

// The hand-over of the saved document `tranNo` of kind `docType` onto `layout`, started by
// `init` from the form's boxes. A layout fault is shown as "Cannot Print" and nothing prints.
int printOrderDocument(EntryForm& form, qint64 tranNo, int docType, report::Layout layout,
                       const std::function<void(report::Layout&, const OrderPrintBoxes&)>& init);

report::Layout deliveryChallanLayout();
report::Layout saleOrderLayout();

// The layouts' Initialize: everything besides the item lines.
void initDeliveryChallanLayout(report::Layout& layout, const OrderPrintBoxes& boxes, const OrderPrintLogin& login);
void initSaleOrderLayout(report::Layout& layout, const OrderPrintBoxes& boxes, const OrderPrintLogin& login);

// The form's boxes as the layouts read them.
OrderPrintBoxes orderPrintBoxes(const EntryForm& form);

// The hand-over: the saved document `tranNo` shown on its layout, modally.
int printDeliveryChallan(EntryForm& form, qint64 tranNo);
int printSaleOrder(EntryForm& form, qint64 tranNo);

} // namespace vouchers

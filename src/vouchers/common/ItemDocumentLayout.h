#pragma once
// What the A4 layouts of the item documents (the purchase bill, the credit and debit notes)
// print alike: the letterhead block at the top of the page header, and the body: the column
// headings, one detail row per item line, and the report footer with the column sums, the
// amount in words, the totals box, the signature line and the preparer. Each layout adds its
// own title, document and party boxes between the two.

#include "platform/report/Layout.h"

#include <QColor>
#include <QString>

#include <array>

namespace vouchers {

// The report's width and its grey furniture.
inline constexpr int ItemDocumentWidth = 10080;

// A page and font set up as the item documents print (A4, their margins and base font).
report::Layout itemDocumentPage(const QString& name, const QString& caption);

// Logo, CoName, CoAdd, CoTel, CoEMail and the bar HeadLine under them, `barWidth` wide, in
// `header`; the company lines are `lineWidth` wide (the stock vouchers' a few twips
// narrower). The name's box holds its letters whole, so that the lines under it never touch
// it.
void addLetterhead(report::Section& header, int lineWidth = 7488, int barWidth = ItemDocumentWidth);

// The cancel mark's row of its own, under the document's boxes (given up when the document
// stands).
inline constexpr int CancelRow = 720;

// A grey bar across the page and a grey frame.
report::Control greyBar(const QString& name, int top);
report::Control greyFrame(const QString& name, QRect rect);

// Where each item column stands across the body (heading, line box and sum alike), shared by
// every A4 item document. The figures are drawn for ordinary figures and their headings, and
// print wider where the figures printed (a line's, or a column's sum) need it, the name
// giving the room (report::Control::widestWhole); the name column takes what is left,
// wrapping.
struct ItemColumnPlace {
    int left;
    int width;
    constexpr int right() const { return left + width; }
};
inline constexpr ItemColumnPlace ItemSerialColumn{0, 576};
inline constexpr ItemColumnPlace ItemNameColumn{576, 3096};
inline constexpr ItemColumnPlace ItemQuantityColumn{3672, 1008};
inline constexpr ItemColumnPlace ItemBonusColumn{4680, 864};
inline constexpr ItemColumnPlace ItemRateColumn{5544, 1008};
inline constexpr ItemColumnPlace ItemGrossColumn{6552, 1224};
inline constexpr ItemColumnPlace ItemDiscountColumn{7776, 1152};
inline constexpr ItemColumnPlace ItemNetColumn{8928, ItemDocumentWidth - 8928};

// The column headings at `headingsTop` of the page header (with the rule under them), the
// detail band of `detailHeight` (the serial and the item's name growing with their text) and
// the report footer of `footerHeight`: sums of Crtn, Bonus, GrossAmt, DiscAmt and ItemValue
// under their columns, "Amount in Words :" with WrdsLbl, the totals box (TLbl1 to TLbl6 with
// T1 to T6), "Authorized Signatures" and PrintByLbl.
void addItemColumnsAndFooter(report::Layout& layout, int headingsTop, int detailHeight, int footerHeight);

// What an A4 item document's report footer prints under its sums, across a body `right`
// wide: the grey bar Shape1, "Amount in Words :" with WrdsLbl, "Authorized Signatures" with
// its line and PrintByLbl at the left, and the totals box TBox at the right, its rows the
// captions TLbl1 to TLbl6 (`captions`, or filled as the layout starts) and the amounts T1 to
// T6, on `fill` where one is given. addItemColumnsAndFooter adds it for a body of
// ItemDocumentWidth.
void addItemFooterUnderSums(report::Section& footer, int right, const std::array<QString, 6>& captions = {},
                            const QColor& fill = {});

// Text styles of the header boxes.
report::FontSpec itemDocumentFont(double size, bool bold = false, bool italic = false);
inline const report::FontSpec ItemCaptionFont{QStringLiteral("Arial"), 9, false, true};
inline const report::FontSpec ItemValueFont{QStringLiteral("Arial"), 9, true, false};

} // namespace vouchers

/*
 * Lays out, fills and prints the note of a single receipt or payment. printRecPay reads the
 * document's five amounts first, because they decide which deduction rows show. recPayLayout then
 * gives a fresh layout, initRecPayLayout writes its captions and closes up its rows, and
 * voucherPrintHandOver receives it together with a query for the note's data. The two layout
 * functions are tied by the control names and the band name Section1, so a control renamed in one
 * has to be renamed in the other.
 */
#include "vouchers/cashbank/RecPay.h"
#include "vouchers/cashbank/Log.h"

#include "db/DocumentKinds.h"
#include "platform/db/Connection.h"
#include "platform/db/Value.h"
#include "shell/Parent.h"
#include "vouchers/cashbank/CashBankRules.h"
#include "vouchers/cashbank/NoteLayoutParts.h"
#include "vouchers/common/PrintHandOver.h"

#include <QDialog>

namespace vouchers {

namespace {

using layoutparts::arial;
using layoutparts::Grey;
using layoutparts::greyLine;
using report::Align;
using report::Control;
using report::FontSpec;
using text::Money;

// The part after the semicolon is for negatives: -1250.5 prints as (1,250.50).
const QString Amounts = QStringLiteral("#,##0.00;(#,##0.00)");

} // namespace

// The whole note sits in the detail band; the other bands have height 0. Rectangles are left, top,
// width, height in twips, 1440 to the inch. A4 is about 11906 wide, so the margins of 1000 and 500
// leave 10406, enough for the report width of 9795.
report::Layout recPayLayout()
{
    report::Layout l;
    l.name = QStringLiteral("RecPay");
    l.caption = QStringLiteral("Original");
    l.page.paper = report::Paper::A4;
    l.page.leftMargin = 1000;
    l.page.rightMargin = 500;
    l.page.topMargin = 500;
    l.page.bottomMargin = 500;
    l.reportWidth = 9795;
    l.font = arial(8.25);
    l.reportHeader.height = 0;
    l.pageHeader.height = 0;
    l.pageFooter.height = 0;
    l.reportFooter.height = 0;

    report::Section& d = l.detail;
    d.name = QStringLiteral("Section1");
    // Half an inch kept for the cancel mark, whose 27.75 point type needs 555 twips. What stands
    // below the mark adds MarkRow to its top, so a control added there must do the same or it will
    // overlap the mark.
    constexpr int MarkRow = 720;
    d.height = 6480 + MarkRow;
    const FontSpec caption = arial(9, false, true);
    const FontSpec value = arial(9, true);
    const FontSpec bigValue = arial(9.75, true);
    const FontSpec amountCaption = arial(9, true, true);
    // The letterhead spans the note's whole width, so that all under it moves up together
    // when a line is left out.
    d.add(Control::label(QStringLiteral("CoName"), {0, 0, 9795, 432}, {})).withFont(arial(15.75, true)).growing();
    d.add(Control::label(QStringLiteral("CoAdd"), {0, 432, 9795, 285}, {})).withFont(arial(9)).collapsing().growing();
    d.add(Control::label(QStringLiteral("CoTel"), {0, 720, 9795, 255}, {})).withFont(arial(9)).collapsing().growing();
    d.add(Control::box(QStringLiteral("HeadLine"), {0, 1008, 9795, 45}, Grey));
    noteparts::addTitleRow(d, 4899, bigValue);
    // This caption and the ones for the type and the amount are defaults: initRecPayLayout
    // replaces them for receipts and payments, and they stay for another kind.
    d.add(Control::label(QStringLiteral("PartyName"), {0, 1872, 1584, 285}, QStringLiteral("Received From")))
        .withFont(caption);
    // The last argument is the column of the note's query, not the control's name: Text4 shows
    // text1. Renaming a column in the query means changing it here too.
    d.add(Control::field(QStringLiteral("Text4"), {1584, 1872, 8205, 288}, QStringLiteral("text1"))).withFont(value);
    d.add(Control::label(QStringLiteral("NatureLbl"), {0, 2160, 1584, 285}, QStringLiteral("Payment Type")))
        .withFont(caption);
    d.add(Control::field(QStringLiteral("Text14"), {1584, 2160, 2016, 285}, QStringLiteral("text3"))).withFont(value);
    d.add(Control::label(QStringLiteral("NatureType"), {3744, 2160, 1155, 285}, QStringLiteral("Cheque No.")))
        .withFont(caption);
    d.add(Control::field(QStringLiteral("Text5"), {4896, 2160, 2298, 285}, QStringLiteral("ChqNo"))).withFont(value);
    d.add(Control::label(QStringLiteral("Label1"), {7632, 2160, 720, 285}, QStringLiteral("Dated"))).withFont(caption);
    d.add(Control::field(QStringLiteral("Text8"), {8352, 2160, 1437, 285}, QStringLiteral("ChqDt"))).withFont(value);
    d.add(Control::label(QStringLiteral("Label2"), {0, 2448, 1584, 285}, QStringLiteral("Drawn On"))).withFont(caption);
    d.add(Control::field(QStringLiteral("Text9"), {1584, 2448, 8211, 288}, QStringLiteral("ChqBank"))).withFont(value);
    d.add(Control::label(QStringLiteral("Label7"), {0, 2736, 1584, 288}, QStringLiteral("Against Invoices")))
        .withFont(caption);
    d.add(Control::field(QStringLiteral("Text17"), {1584, 2736, 8211, 288}, QStringLiteral("text8"))).withFont(value);
    d.add(Control::label(QStringLiteral("Label5"), {0, 3024, 1584, 285}, QStringLiteral("Remarks"))).withFont(caption);
    d.add(Control::field(QStringLiteral("Text3"), {1584, 3024, 8211, 285}, QStringLiteral("Desc"))).withFont(value);
    // The cancel mark's row over the amounts, left out (and what is under it moves up) when
    // the note stands.
    d.add(Control::field(QStringLiteral("Text7"), {0, 3456, 9795, MarkRow}, QStringLiteral("CStatus")))
        .withFont(arial(27.75, true, true))
        .aligned(Align::Center)
        .collapsing();
    d.add(greyLine(QStringLiteral("Line2"), 0, 3456 + MarkRow, 9795));
    d.add(Control::label(QStringLiteral("Label6"), {0, 3600 + MarkRow, 2010, 285}, QStringLiteral("Amount in Words")))
        .withFont(amountCaption);
    d.add(Control::label(QStringLiteral("AmtLbl"), {4752, 3600 + MarkRow, 2880, 288}, QStringLiteral("Amount")))
        .withFont(amountCaption)
        .aligned(Align::Right);
    d.add(Control::moneyField(QStringLiteral("Amt1"), {7632, 3600 + MarkRow, 2160, 288}, QStringLiteral("Received"), Amounts))
        .withFont(bigValue)
        .aligned(Align::Right);
    // Ends at 4320, short of the amount captions at 4752, so the words stand beside the deduction
    // rows, wherever those are moved.
    d.add(Control::field(QStringLiteral("Text10"), {0, 3888 + MarkRow, 4320, 870}, QStringLiteral("WordsAmount")))
        .withFont(arial(9.75));
    // The rows as designed, 288 apart: with MarkRow added the tops are 4608, 4896, 5184 and 5472.
    // Their captions stay empty here because they carry the currency symbol, known only at run
    // time. The tax row's format has no part for negatives, unlike the other three.
    const struct {
        const char* label;
        const char* field;
        const char* column;
        int top;
        const QString format;
    } rows[] = {
        {"ITLbl", "Amt2", "carriage", 3888 + MarkRow, QStringLiteral("#,##0.00")},
        {"AdvLbl", "Amt5", "additionaltax", 4176 + MarkRow, Amounts},
        {"DiscLbl", "Amt6", "Discount", 4464 + MarkRow, Amounts},
        {"TLbl", "Amt7", "tramount", 4752 + MarkRow, Amounts},
    };
    for (const auto& r : rows) {
        d.add(Control::label(QString::fromLatin1(r.label), {4752, r.top, 2880, 285}, {}))
            .withFont(amountCaption)
            .aligned(Align::Right);
        d.add(Control::moneyField(QString::fromLatin1(r.field), {7632, r.top, 2160, 285}, QString::fromLatin1(r.column),
                                  r.format))
            .withFont(bigValue)
            .aligned(Align::Right);
    }
    noteparts::addSignatures(d, 5904 + MarkRow);
    return l;
}

// Changes the layout in place and only ever hides rows, so it needs a fresh layout from
// recPayLayout for each document; a reused one would keep the rows hidden for the document before.
void initRecPayLayout(report::Layout& l, const RecPayStart& s)
{
    const QString band = QStringLiteral("Section1");
    l.setCaption(band, QStringLiteral("CoName"), s.bizName);
    l.setCaption(band, QStringLiteral("CoAdd"), s.bizAdd);
    l.setCaption(band, QStringLiteral("CoTel"), s.bizTel);
    const QString& symbol = s.currencySymbol;
    l.setCaption(band, QStringLiteral("ITLbl"), QStringLiteral("With-holding Tax Deducted ") + symbol);
    l.setCaption(band, QStringLiteral("AdvLbl"), QStringLiteral("Advance Adjusted ") + symbol);
    l.setCaption(band, QStringLiteral("DiscLbl"), QStringLiteral("Discount ") + symbol);
    l.setCaption(band, QStringLiteral("TLbl"), QStringLiteral("Total ") + symbol);

    // The customer's and the petty receipts, the vendor's and the petty payments.
    const appdb::KindInfo* kind = appdb::documentKind(s.docType);
    // An unknown document type gives a null kind. Both flags are then false, and the title, party,
    // type and amount captions keep their designed text.
    const bool receipt = kind && kind->role == appdb::KindRole::Receipt;
    const bool payment = kind && kind->role == appdb::KindRole::Payment;
    if (receipt || payment) {
        const QString title = receipt ? QStringLiteral("RECEIPT NOTE") : QStringLiteral("PAYMENT NOTE");
        l.setCaption(band, QStringLiteral("VLabel"), title);
        l.caption = title;
        l.setCaption(band, QStringLiteral("PartyName"),
                     receipt ? QStringLiteral("Received From:") : QStringLiteral("Payment To:"));
        l.setCaption(band, QStringLiteral("NatureLbl"),
                     receipt ? QStringLiteral("Receipt Type:") : QStringLiteral("Payment Type:"));
        l.setCaption(band, QStringLiteral("AmtLbl"),
                     (receipt ? QStringLiteral("Amount Received ") : QStringLiteral("Amount Paid ")) + symbol);
    }

    // A zero deduction's row is hidden and the rows below close up, 285 twips apart.
    const struct {
        // The order is top to bottom, as on the note. The total's amount here is a filler that the
        // loop does not test; its entry is there so that the discount row has a next row to place.
        const char* label;
        const char* field;
        Money amount;
    } rows[] = {{"ITLbl", "Amt2", s.whTax}, {"AdvLbl", "Amt5", s.advAdj}, {"DiscLbl", "Amt6", s.discount},
                {"TLbl", "Amt7", Money()}};
    // Each row is placed from the one above, which has already moved, so the order matters. With
    // no tax, an advance of 500 and no discount, the tax row stays at 4608 with height 0, the
    // advance moves up to 4608, and the discount and the total both land at 4893.
    for (int i = 0; i < 3; ++i) {
        report::Control* label = l.control(band, QString::fromLatin1(rows[i].label));
        report::Control* field = l.control(band, QString::fromLatin1(rows[i].field));
        if (rows[i].amount == Money()) {
            label->visible = false;
            field->visible = false;
            // Hiding alone would leave a gap, since the next row's top is this row's top plus its
            // height.
            label->rect.setHeight(0);
            field->rect.setHeight(0);
        }
        report::Control* nextLabel = l.control(band, QString::fromLatin1(rows[i + 1].label));
        report::Control* nextField = l.control(band, QString::fromLatin1(rows[i + 1].field));
        nextField->rect.moveTop(field->rect.top() + field->rect.height());
        nextLabel->rect.moveTop(label->rect.top() + label->rect.height());
    }
    // Received 9,500 against a total of 10,000 shows the total row; 10,000 against 10,000 hides
    // it. The test compares these two amounts and not the deductions. As the last row, it needs no
    // change of height.
    if (s.trAmount == s.received) {
        l.control(band, QStringLiteral("TLbl"))->visible = false;
        l.control(band, QStringLiteral("Amt7"))->visible = false;
    }
    l.setCaption(band, QStringLiteral("PrintByLbl"), s.userName);
}

// A document that is not found and a failed read both return Rejected before a preview opens; only
// the failed read is logged.
int printRecPay(shell::Parent& parent, const CashBankKind& kind, qint64 tranNo, QWidget* owner)
{
    RecPayStart s;
    s.bizName = parent.BizName;
    s.bizAdd = parent.BizAdd;
    s.bizTel = parent.BizTel;
    s.currencySymbol = parent.CurrencySymbol;
    s.userName = parent.UName;
    s.docType = kind.kind->tranType;
    try {
        // The columns are read by position below, so their order here must match r.at(0) to
        // r.at(4).
        const auto rs = parent.KLVXconn.select(
            QStringLiteral("SELECT carriage, AdditionalTax, Discount, tramount, Received FROM Transactions "
                           "WHERE TranNo = ?"),
            {tranNo});
        if (rs.rows.empty())
            return QDialog::Rejected;
        const auto& r = rs.rows.front();
        s.whTax = db::value::toMoney(r.at(0));
        s.advAdj = db::value::toMoney(r.at(1));
        s.discount = db::value::toMoney(r.at(2));
        s.trAmount = db::value::toMoney(r.at(3));
        s.received = db::value::toMoney(r.at(4));
    } catch (const db::Error& e) {
        qCWarning(cashBankLog).noquote() << "The note of TranNo" << tranNo << "could not be read for printing:"
                                         << e.message();
        return QDialog::Rejected;
    }
    report::Layout layout = recPayLayout();
    initRecPayLayout(layout, s);
    const QString currency = parent.CurrencyName;
    // The lambda holds kind, tranNo and currency by reference, so it may run only until this
    // function returns. Code that kept it longer would need its own copies. It is also outside the
    // try block above, so a database error from it is not caught here.
    return voucherPrintHandOver(
        parent, s.docType, [&] { return recPayNoteQuery(kind, tranNo, currency); }, std::move(layout), owner);
}

} // namespace vouchers

#include "reports/receivables/ReceivableLayouts.h"

#include "platform/text/Format.h"

namespace reports {

namespace {

using report::Align;
using report::Control;
using report::FontSpec;
using report::ValueKind;

const QString Amount = QStringLiteral("#,##0.00;(#,##0.00)");
const QColor Grey(0xE0, 0xE0, 0xE0);

FontSpec arial(double size, bool bold = false, bool italic = false)
{
    FontSpec f{QStringLiteral("Arial"), size, bold};
    f.italic = italic;
    return f;
}

// One printed column: its caption on the grey band, its field in the detail and, for an
// amount, its sum in the report footer.
struct Column {
    int left;
    int width;
    QString caption;
    QString field;
    // A text grows to the lines it needs (a name, which gives the room to columns sized to
    // their values); a code is sized to its codes where the layout sizes its columns, a long
    // reference wrapping after its separators; a plain value (a count of days) neither grows
    // nor is sized.
    enum Kind { Text, Date, Money, Code, Plain } kind = Text;
    QString dateFormat = {};
    bool summed = false;
    Align align = Align::Left;
};

// The frame every layout here shares, drawn 14400 twips wide and stretched across its
// printable width once its columns are in: landscape, the company name and title (and a date line
// when `dateLine`), the grey caption band, the page footer with "Printed By", and the grey
// totals band with `totalsLabel` ending at `labelRight`.
report::Layout frame(const QString& name, const QString& title, int width, bool dateLine)
{
    report::Layout l;
    l.name = name;
    l.caption = title;
    l.page.paper = report::Paper::A4;
    l.page.orientation = report::Orientation::Landscape;
    l.page.leftMargin = l.page.rightMargin = 400;
    l.page.topMargin = l.page.bottomMargin = 300;
    l.reportWidth = width;
    l.font = arial(8.25);
    report::setTitledReportHeader(l.reportHeader, width, title);
    if (dateLine) {
        l.reportHeader.add(Control::label(QStringLiteral("ReportDate"), {0, 920, width, 300}, QString()))
            .withFont(arial(12, true, true))
            .aligned(Align::Center);
        l.reportHeader.height = 1300;
    }
    l.pageHeader.name = QStringLiteral("Section2");
    l.pageHeader.height = 430;
    l.pageHeader.add(Control::box(QStringLiteral("Shape1"), {0, 0, width, 285}, Grey));
    l.detail.name = QStringLiteral("Section1");
    l.detail.height = 285;
    report::setPrintedByPageFooter(l.pageFooter, width);
    l.reportFooter.name = QStringLiteral("Section5");
    l.reportFooter.height = 435;
    l.reportFooter.add(Control::box(QStringLiteral("Shape2"), {0, 144, width, 285}, Grey));
    return l;
}

// With `sized`, the amounts and their sums print as drawn, wider only where the amounts
// printed need it (Control::widestWhole), the name to their left giving the room, and a code
// column (Column::Code) as wide as its codes need unbroken, the name to its right giving the
// room.
void addColumns(report::Layout& l, const QVector<Column>& columns, const FontSpec& captionFont,
                const FontSpec& detailFont, const FontSpec& sumFont, bool sized = false)
{
    int n = 0;
    for (const Column& c : columns) {
        ++n;
        const QRect cell{c.left, 0, c.width, 255};
        l.pageHeader.add(Control::label(QStringLiteral("Label%1").arg(n), {c.left, 20, c.width, 255}, c.caption))
            .withFont(captionFont)
            .aligned(c.align);
        Control field = c.kind == Column::Money ? Control::moneyField(QStringLiteral("Text%1").arg(n), cell, c.field, Amount)
            : c.kind == Column::Date ? Control::field(QStringLiteral("Text%1").arg(n), cell, c.field, c.dateFormat,
                                                      ValueKind::Date)
                                     : Control::field(QStringLiteral("Text%1").arg(n), cell, c.field);
        field.align = c.align;
        field.canGrow = c.kind == Column::Text || c.kind == Column::Code;
        field.sizedToWidest = sized && (c.kind == Column::Money || c.kind == Column::Code);
        l.detail.add(field).withFont(detailFont);
        if (c.summed)
            l.reportFooter
                .add(Control::sum(QStringLiteral("Function%1").arg(n), {c.left, 164, c.width, 255}, c.field, Amount,
                                  ValueKind::Money))
                .withFont(sumFont)
                .sizedToWidest = sized;
    }
}

// The five amounts both activity reports print after the invoice amount, side by side
// `width` wide from `left`: received (paid), returned, withheld as tax, adjusted from advances
// and allowed as discount, each summed.
QVector<Column> settledColumns(bool sale, int left, int width)
{
    const QString captions[] = {sale ? QStringLiteral("Amt Received") : QStringLiteral("Amt Paid"),
                                sale ? QStringLiteral("Sale Return") : QStringLiteral("Pur. Return"),
                                QStringLiteral("W.H.Tax"), QStringLiteral("Adv. Adj."), QStringLiteral("Discount")};
    const QString fields[] = {QStringLiteral("payments"), QStringLiteral("returns"), QStringLiteral("whtaxs"),
                              QStringLiteral("advadjs"), QStringLiteral("discounts")};
    QVector<Column> columns;
    for (int i = 0; i < 5; ++i)
        columns.append({left + i * width, width, captions[i], fields[i], Column::Money, {}, true, Align::Right});
    return columns;
}

void addTotalsLabel(report::Layout& l, int left, int width)
{
    l.reportFooter.add(Control::label(QStringLiteral("TLbl"), {left, 164, width, 255}, QStringLiteral("Totals")))
        .withFont(arial(9, true, true))
        .aligned(Align::Right);
}

report::HeaderCaptions captions(const PrintedBy& who)
{
    report::HeaderCaptions c;
    c.bizName = who.bizName;
    c.userName = who.userName;
    return c;
}

QString endedOn(const QDate& day)
{
    return QStringLiteral("For The Period Ended On  ") + text::formatDate(day, u"mmmm dd, yyyy");
}

} // namespace

QString agingTitle(Side side)
{
    return side == Side::Receivable ? QStringLiteral("Accounts Receivables Aging") : QStringLiteral("Accounts Payables Aging");
}

report::Layout agingLayout(Side side, AgingGap gap)
{
    const int width = 14400;
    report::Layout l = frame(gap == AgingGap::TenDays ? QStringLiteral("AgingReport10") : QStringLiteral("AgingReport30"),
                             agingTitle(side), width, false);
    const bool ten = gap == AgingGap::TenDays;
    const QStringList captions = ten ? QStringList{"0-10 Days", "11-20 Days", "21-30 Days", "Above 30 Days"}
                                     : QStringList{"0-30 Days", "31-60 Days", "61-90 Days", "Above 90 Days"};
    const QStringList fields = ten ? QStringList{"010days", "1120days", "2130days", "above30days"}
                                   : QStringList{"030days", "3160days", "6190days", "above90days"};
    QVector<Column> columns{
        {0, 2448, QStringLiteral("Party Name"), QStringLiteral("accname")},
        {2592, 1155, QStringLiteral("Invoice No."),
         side == Side::Receivable ? QStringLiteral("DocNo") : QStringLiteral("VendorInvNo"), Column::Code, {}, false,
         Align::Center},
        {3744, 1005, QStringLiteral("Date"), QStringLiteral("trandate"), Column::Date, QStringLiteral("dd-MM-yyyy"), false,
         Align::Center},
        {4752, 1005, QStringLiteral("Due Date"), QStringLiteral("Duedate"), Column::Date, QStringLiteral("dd-MM-yyyy"),
         false, Align::Center},
        {5760, 705, QStringLiteral("Days"), QStringLiteral("DaysPast"), Column::Plain, {}, false, Align::Center},
        {6480, 1440, QStringLiteral("Invoice Amount"), QStringLiteral("TrAmounts"), Column::Money, {}, true, Align::Right},
    };
    const int bucketLeft[] = {7920, 9216, 10512, 11808};
    for (int i = 0; i < 4; ++i)
        columns.append({bucketLeft[i], 1290, captions[i], fields[i], Column::Money, {}, false, Align::Right});
    columns.append({13104, 1290, QStringLiteral("Balance"), QStringLiteral("balamt"), Column::Money, {}, true, Align::Right});
    // The amounts take what they need beyond their columns from the party's name, the invoice's
    // number, dates and days moving with them.
    addColumns(l, columns, arial(9, true, true), arial(8.25), arial(9, true), true);
    // The bucket totals are the form's, written as the layout starts.
    for (int i = 0; i < 4; ++i)
        l.reportFooter.add(Control::label(QStringLiteral("T%1").arg(i + 1), {bucketLeft[i], 164, 1290, 255},
                                          QStringLiteral("Tot")))
            .withFont(arial(9, true))
            .aligned(Align::Right);
    addTotalsLabel(l, 5040, 1400);
    report::spanPrintableWidth(l);
    return l;
}

report::HeaderCaptions agingCaptions(const PrintedBy& who, const std::array<text::Money, 4>& bucketTotals)
{
    report::HeaderCaptions c = captions(who);
    c.own.append({QStringLiteral("Section5"), QStringLiteral("TLbl"), QStringLiteral("Totals  ") + who.currencySymbol});
    for (int i = 0; i < 4; ++i)
        c.own.append({QStringLiteral("Section5"), QStringLiteral("T%1").arg(i + 1),
                      text::formatNumber(bucketTotals[size_t(i)], u"#,##0.00; (#,##0.00)")});
    return c;
}

QString invoiceActivityTitle(Side side)
{
    return side == Side::Receivable ? QStringLiteral("Sale Activity Report - Invoice Wise")
                                    : QStringLiteral("Purchase Activity Report - Invoice Wise");
}

report::Layout invoiceActivityLayout(Side side)
{
    const bool sale = side == Side::Receivable;
    const int width = 14400;
    report::Layout l = frame(sale ? QStringLiteral("SaleActivityInvoice") : QStringLiteral("PurchaseActivityInvoice"),
                             invoiceActivityTitle(side), width, true);
    // The amounts are drawn for ordinary amounts, spread across the sheet, and print wider only
    // where the amounts printed need it (Control::widestWhole), the party's name giving the
    // room and wrapping in what it has.
    const int amount = 1180;
    const int balance = amount;
    const int amountsLeft = width - 6 * amount - balance;
    const auto amountAt = [&](int i) { return amountsLeft + i * amount; };
    const int partyLeft = sale ? 1872 : 2160;
    QVector<Column> columns{
        {0, sale ? 850 : 1140, QStringLiteral("Inv. No."), sale ? QStringLiteral("docno") : QStringLiteral("vendorinvno"),
         Column::Code},
        {sale ? 864 : 1152, 1000, QStringLiteral("Date"), QStringLiteral("trandate"), Column::Date,
         QStringLiteral("dd-MM-yy")},
        {partyLeft, amountsLeft - 14 - partyLeft, QStringLiteral("Party Name"), QStringLiteral("accname")},
        {amountAt(0), amount, QStringLiteral("Invoice Amt"), QStringLiteral("tramounts"), Column::Money, {}, true,
         Align::Right},
    };
    columns += settledColumns(sale, amountAt(1), amount);
    columns.append({amountAt(6), balance, QStringLiteral("Bal Amount"), QStringLiteral("BalAmt"), Column::Money, {}, true,
                    Align::Right});
    // The invoice's number prints whole, the party's name giving it the room as it gives the
    // amounts theirs.
    addColumns(l, columns, arial(9, true, true), arial(8.25), arial(9, true), true);
    addTotalsLabel(l, partyLeft, amountsLeft - 144 - partyLeft);
    report::spanPrintableWidth(l);
    return l;
}

report::HeaderCaptions invoiceActivityCaptions(const PrintedBy& who, const QDate& today)
{
    report::HeaderCaptions c = captions(who);
    c.own = {{QStringLiteral("Section4"), QStringLiteral("ReportDate"), endedOn(today)},
             {QStringLiteral("Section5"), QStringLiteral("TLbl"), QStringLiteral("Totals  ") + who.currencySymbol}};
    return c;
}

QString partyActivityTitle(Side side)
{
    return side == Side::Receivable ? QStringLiteral("Sale Activity Report - Party Wise")
                                    : QStringLiteral("Purchase Activity Report - Party Wise");
}

report::Layout partyActivityLayout(Side side)
{
    const bool sale = side == Side::Receivable;
    const int width = 14688;
    report::Layout l = frame(sale ? QStringLiteral("SaleActivityParty") : QStringLiteral("PurchaseActivityParty"),
                             partyActivityTitle(side), width, true);
    // The amounts are drawn for ordinary amounts and their sums (at the detail's size), spread
    // across the sheet, and print wider only where the amounts printed need it
    // (Control::widestWhole), the employee's name giving the room; the two names share what is
    // left, a name of sixty characters taking two lines in each. The party's name is drawn for
    // that; the employee's, beside the amounts, has room to spare for sums in the billions.
    const int amount = 1160;
    const int balance = amount;
    const int amountsLeft = width - 7 * amount - balance;
    const auto amountAt = [&](int i) { return amountsLeft + i * amount; };
    const int employeeLeft = 2518;
    QVector<Column> columns{
        {0, employeeLeft - 100, QStringLiteral("Party Name"), QStringLiteral("accname")},
        {employeeLeft, amountsLeft - 12 - employeeLeft, QStringLiteral("Employee"), QStringLiteral("EmpName")},
        {amountAt(0), amount, QStringLiteral("Invoice Amt"), QStringLiteral("tramounts"), Column::Money, {}, true,
         Align::Right},
    };
    columns += settledColumns(sale, amountAt(1), amount);
    columns.append({amountAt(6), amount, QStringLiteral("Total Realized"), QStringLiteral("totpayments"), Column::Money,
                    {}, true, Align::Right});
    columns.append({amountAt(7), balance, QStringLiteral("Balance"), QStringLiteral("totbalance"), Column::Money, {},
                    true, Align::Right});
    addColumns(l, columns, arial(8.25, false, true), arial(8.25), arial(8.25, true), true);
    addTotalsLabel(l, employeeLeft, amountsLeft - 116 - employeeLeft);
    report::spanPrintableWidth(l);
    return l;
}

report::HeaderCaptions partyActivityCaptions(const PrintedBy& who, const QDate& today)
{
    return invoiceActivityCaptions(who, today);
}

QString moneyDocumentsTitle(Side side)
{
    return side == Side::Receivable ? QStringLiteral("Receipts Report") : QStringLiteral("Payments Report");
}

report::Layout moneyDocumentsLayout(Side side)
{
    const bool receipts = side == Side::Receivable;
    const int width = 14265;
    report::Layout l = frame(receipts ? QStringLiteral("RecReport") : QStringLiteral("PayReport"),
                             moneyDocumentsTitle(side), width, true);
    const QVector<Column> columns{
        {0, 1155, QStringLiteral("Date"), QStringLiteral("trandate"), Column::Date, QStringLiteral("dd-MM-yy"), false,
         Align::Center},
        {1152, 1005, QStringLiteral("Tran. No."), QStringLiteral("TranRefShort"), Column::Text, {}, false, Align::Center},
        {2160, receipts ? 2736 : 2730, QStringLiteral("Party Name"), QStringLiteral("text1")},
        {4896, receipts ? 2304 : 2310, QStringLiteral("Cash / Bank"), QStringLiteral("text2")},
        {7200, receipts ? 1440 : 1446, QStringLiteral("Cheque No."), QStringLiteral("D1"), Column::Code, {}, false,
         Align::Center},
        {8640, 1440, receipts ? QStringLiteral("Received") : QStringLiteral("Paid"), QStringLiteral("Received"),
         Column::Money, {}, true, Align::Right},
        {10080, 1428, QStringLiteral("W. H. Tax"), QStringLiteral("Carriage"), Column::Money, {}, true, Align::Right},
        {11520, receipts ? 1428 : 1440, QStringLiteral("Adv. Adj."), QStringLiteral("AdditionalTax"), Column::Money, {},
         true, Align::Right},
        {12960, 1299, QStringLiteral("Discount"), QStringLiteral("Discount"), Column::Money, {}, true, Align::Right},
    };
    addColumns(l, columns, arial(9, true, true), arial(9), arial(9, true), true);
    addTotalsLabel(l, 5760, 2800);
    report::spanPrintableWidth(l);
    return l;
}

report::HeaderCaptions moneyDocumentsCaptions(const PrintedBy& who, const std::optional<ReportPeriod>& period,
                                              const QDate& today)
{
    report::HeaderCaptions c = captions(who);
    const QString line = period ? QStringLiteral("For The Period From  ") + text::formatDate(period->from, u"mmmm dd, yyyy")
                                      + QStringLiteral("  To  ") + text::formatDate(period->to, u"mmmm dd, yyyy")
                                : endedOn(today);
    c.own = {{QStringLiteral("Section4"), QStringLiteral("ReportDate"), line},
             {QStringLiteral("Section5"), QStringLiteral("TLbl"), QStringLiteral("Total  ") + who.currencySymbol}};
    return c;
}

} // namespace reports

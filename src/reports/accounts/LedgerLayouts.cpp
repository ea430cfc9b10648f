/*
 * Lays out two printed ledgers, one for a single account and one with a group for each account,
 * and supplies the texts they take when printed. Both layouts share the column positions and the
 * helpers for column captions, detail lines and page footer, so a change to a helper shows in
 * both. Labels that depend on the run are created empty and filled by the matching captions
 * function, which finds them by section and control name. The same section name can mean different
 * places in the two layouts: Section2 is the page header in one and the account's header in the
 * other.
 */
#include "reports/accounts/LedgerLayouts.h"

#include "platform/text/Decimal.h"
#include "platform/text/Format.h"
#include "platform/text/Money.h"
#include "reports/common/ReportRules.h"

namespace reports {

namespace {

using report::Align;
using report::Control;
using report::FontSpec;

// The right edge of the last column, 9820 + 580, and the width of the boxes and rules that span
// the report.
constexpr int Width = 10400;
struct Column {
    int left;
    int width;
};
// date, document, reference, description, debit, credit, balance, Dr/Cr. The debits and
// credits hold "(9,999,999,999.99)" at 8.25 pt and their totals a little smaller, the balance
// "(99,999,999,999.99)"; the description wraps.
constexpr Column DateCol{0, 780};
// The text columns leave a gap of 10 or 20 twips after them, while the columns from debit to side
// touch: 5280 + 1500 = 6780, where credit begins. Widening one of those moves all that follow.
constexpr Column RefCol{800, 950};
constexpr Column D1Col{1770, 1000};
constexpr Column DescCol{2790, 2480};
constexpr Column DebitCol{5280, 1500};
constexpr Column CreditCol{6780, 1500};
constexpr Column BalCol{8280, 1540};
constexpr Column SideCol{9820, 580};
// The reference and the description together: the brought-forward and totals captions.
constexpr Column ReferenceAndDescription{D1Col.left, DescCol.left + DescCol.width - D1Col.left};

// Gives captions, fields and totals the same horizontal place for a column; the default height is
// one detail line.
QRect at(Column c, int top, int height = 255)
{
    return {c.left, top, c.width, height};
}

// Negative amounts take the second part, in brackets: -1234.5 prints as (1,234.50).
const QString Amount = QStringLiteral("#,##0.00;(#,##0.00)");
const QColor Shade(224, 224, 224);

// A label's amount text as "#,##0.00"; empty stays empty.
QString grouped(const QString& amountText)
{
    // A blank text gives a blank label, so a ledger with nothing brought forward does not print a
    // zero.
    if (amountText.trimmed().isEmpty())
        return {};
    // Text of 1234.5 becomes 1,234.50, while text that cannot be read as an amount is returned
    // unchanged rather than lost.
    const auto m = text::Money::parse(amountText.trimmed());
    return m ? text::formatNumber(*m, u"#,##0.00") : amountText;
}

// Fills the footer both ledgers use. The section and line names are passed in because each layout
// numbers them differently; PrintByLbl is left empty for the user's name.
void pageFooter(report::Section& s, const QString& name, const QString& line)
{
    s.name = name;
    s.height = 420;
    FontSpec italic{QStringLiteral("Arial"), 8.25, false};
    italic.italic = true;
    s.add(Control::line(line, 0, 40, Width, 40));
    s.add(Control::label(QStringLiteral("Label4"), {0, 100, 3000, 255}, QStringLiteral("Date %d"))).withFont(italic);
    s.add(Control::label(QStringLiteral("Label3"), {3700, 100, 3000, 255}, QStringLiteral("Page  %p  of  %P")))
        .withFont(italic)
        .aligned(Align::Center);
    s.add(Control::label(QStringLiteral("PrintByLbl"), {Width - 3500, 100, 3500, 255}, QString()))
        .withFont(italic)
        .aligned(Align::Right);
}

// Adds the row of column captions at the given height, to the page header in the single ledger and
// to the account's header in the other. The three amount captions are empty until currencyCaptions
// supplies them, and the Debit/Credit column has none.
void columnCaptions(report::Section& s, int top, bool withReference)
{
    const FontSpec bold{QStringLiteral("Arial"), 8.25, true};
    s.add(Control::label(QStringLiteral("Label7"), at(DateCol, top), QStringLiteral("Date"))).withFont(bold).aligned(Align::Center);
    s.add(Control::label(QStringLiteral("Label1"), at(RefCol, top), QStringLiteral("Tran. No."))).withFont(bold).aligned(Align::Center);
    if (withReference)
        s.add(Control::label(QStringLiteral("Label5"), at(D1Col, top), QStringLiteral("Ref. No."))).withFont(bold).aligned(Align::Center);
    // Without the reference column the description takes over its room: it starts at 1770 and is
    // 2790 + 2480 - 1770 = 3500 wide. ledgerLines makes the same choice, so both must be called
    // with the same flag for captions to stand over their fields.
    s.add(Control::label(QStringLiteral("Label2"), at(withReference ? DescCol : ReferenceAndDescription, top),
                         QStringLiteral("Description")))
        .withFont(bold);
    s.add(Control::label(QStringLiteral("Lbl1"), at(DebitCol, top), QString())).withFont(bold).aligned(Align::Right);
    s.add(Control::label(QStringLiteral("Lbl2"), at(CreditCol, top), QString())).withFont(bold).aligned(Align::Right);
    s.add(Control::label(QStringLiteral("Lbl3"), at(BalCol, top), QString())).withFont(bold).aligned(Align::Right);
}

// Fills the detail section with one ledger line. The field names are columns of the statements in
// LedgerRules, in lower case.
void ledgerLines(report::Section& s, bool withReference)
{
    s.name = QStringLiteral("Section1");
    s.height = 255;
    s.add(Control::field(QStringLiteral("Text7"), at(DateCol, 0), QStringLiteral("trandate"), QStringLiteral("dd-MM-yy"),
                         report::ValueKind::Date))
        .aligned(Align::Center);
    s.add(Control::field(QStringLiteral("Text2"), at(RefCol, 0), QStringLiteral("tranrefshort"))).aligned(Align::Center);
    // ledgerPages selects d1, but the lines statement of multiLedgerQueries does not, so the field
    // is added just for the single ledger.
    if (withReference)
        s.add(Control::field(QStringLiteral("Text8"), at(D1Col, 0), QStringLiteral("d1"))).aligned(Align::Center).widestWhole();
    // The description may need more than one line, so 255 is the height a detail line starts from
    // and not its limit.
    s.add(Control::field(QStringLiteral("Text1"),
                         at(withReference ? DescCol : ReferenceAndDescription, 0),
                         QStringLiteral("desc")))
        .growing();
    s.add(Control::moneyField(QStringLiteral("Text3"), at(DebitCol, 0), QStringLiteral("debit"), Amount)).aligned(Align::Right);
    s.add(Control::moneyField(QStringLiteral("Text5"), at(CreditCol, 0), QStringLiteral("credit"), Amount)).aligned(Align::Right);
    // The balance comes without a sign, its side being in the status column beside it: a running
    // balance of -100 prints as 100.00 and Credit.
    s.add(Control::moneyField(QStringLiteral("Text4"), at(BalCol, 0), QStringLiteral("balance"), Amount)).aligned(Align::Right);
    s.add(Control::field(QStringLiteral("Text6"), at(SideCol, 0), QStringLiteral("status"))).aligned(Align::Center);
}

// Builds the captions that carry the currency symbol. The column captions and the totals caption
// stand in different sections, and those differ between the layouts, so both names are passed in.
QVector<report::Caption> currencyCaptions(const QString& section, const QString& totalsSection, const QString& symbol)
{
    return {
        {totalsSection, QStringLiteral("TtlLbl"), QStringLiteral("Totals  ") + symbol},
        {section, QStringLiteral("Lbl1"), QStringLiteral("Debit ") + symbol},
        {section, QStringLiteral("Lbl2"), QStringLiteral("Credit ") + symbol},
        {section, QStringLiteral("Lbl3"), QStringLiteral("Balance ") + symbol},
    };
}

} // namespace

// The single account's ledger. The account's code, name and period stand in the report header, and
// the brought-forward and closing figures are labels filled from AccLedgerTexts, not fields read
// from the lines.
report::Layout accLedgerLayout()
{
    report::Layout l;
    l.name = QStringLiteral("AccLedger");
    l.caption = QStringLiteral("Accounts Ledgers");
    l.page.leftMargin = 800;
    l.page.rightMargin = 700;
    l.page.topMargin = l.page.bottomMargin = 500;
    l.reportWidth = Width;
    l.font = FontSpec{QStringLiteral("Arial"), 8.25, false};
    const FontSpec bold{QStringLiteral("Arial"), 8.25, true};
    FontSpec title{QStringLiteral("Arial"), 12, true};

    l.reportHeader.name = QStringLiteral("Section4");
    l.reportHeader.height = 1250;
    l.reportHeader.add(Control::label(QStringLiteral("CoName"), {0, 0, Width, 400}, QString()))
        .withFont({QStringLiteral("Arial"), 14.25, true});
    l.reportHeader.add(Control::label(QStringLiteral("LedgerCode"), {0, 450, 1300, 330}, QString())).withFont(title);
    l.reportHeader.add(Control::label(QStringLiteral("LedgerAcc"), {1350, 450, Width - 1350, 330}, QString())).withFont(title);
    l.reportHeader.add(Control::label(QStringLiteral("LedgerDate"), {0, 840, Width, 300}, QString()))
        .withFont({QStringLiteral("Arial"), 9.75, true});

    l.pageHeader.name = QStringLiteral("Section2");
    // Holds two rows: the shaded captions, down to 320, and the brought-forward line from 360 to
    // 615.
    l.pageHeader.height = 650;
    l.pageHeader.add(Control::box(QStringLiteral("Shape3"), {0, 20, Width, 300}, Shade));
    columnCaptions(l.pageHeader, 45, true);
    // These labels belong to the page header and not the report header, which is what repeats the
    // brought-forward line on later pages.
    l.pageHeader.add(Control::label(QStringLiteral("Bal1"), at(ReferenceAndDescription, 360), QString())).withFont(bold);
    l.pageHeader.add(Control::label(QStringLiteral("Bal2"), at(BalCol, 360), QString())).withFont(bold).aligned(Align::Right);
    l.pageHeader.add(Control::label(QStringLiteral("Bal3"), at(SideCol, 360), QString())).withFont(bold).aligned(Align::Center);

    ledgerLines(l.detail, true);
    pageFooter(l.pageFooter, QStringLiteral("Section3"), QStringLiteral("Line1"));

    l.reportFooter.name = QStringLiteral("Section5");
    l.reportFooter.height = 420;
    l.reportFooter.add(Control::box(QStringLiteral("Shape2"), {0, 40, Width, 320}, Shade));
    l.reportFooter.add(Control::label(QStringLiteral("TtlLbl"), at(ReferenceAndDescription, 80), QString()))
        .withFont(bold)
        .aligned(Align::Right);
    // Sums the lines printed, without the amount brought forward.
    l.reportFooter.add(Control::sum(QStringLiteral("Function1"), at(DebitCol, 80), QStringLiteral("debit"), Amount,
                                    report::ValueKind::Money))
        .withFont(bold)
        .aligned(Align::Right);
    l.reportFooter.add(Control::sum(QStringLiteral("Function2"), at(CreditCol, 80), QStringLiteral("credit"), Amount,
                                    report::ValueKind::Money))
        .withFont(bold)
        .aligned(Align::Right);
    // The closing balance cannot be had from the two sums alone. With 500 brought forward, debits
    // of 300 and credits of 100, the sums show 300 and 100 and the balance is 700, so it is handed
    // in as text.
    l.reportFooter.add(Control::label(QStringLiteral("Total1"), at(BalCol, 80), QString())).withFont(bold).aligned(Align::Right);
    l.reportFooter.add(Control::label(QStringLiteral("Total2"), at(SideCol, 80), QString())).withFont(bold).aligned(Align::Center);
    return l;
}

// Supplies the texts for accLedgerLayout's empty labels, which must keep the section and control
// names used here.
report::HeaderCaptions accLedgerCaptions(const QString& bizName, const QString& userName,
                                         const QString& currencySymbol, const AccLedgerTexts& t)
{
    report::HeaderCaptions c;
    c.bizName = bizName;
    c.userName = userName;
    c.own = {
        {QStringLiteral("Section4"), QStringLiteral("LedgerCode"), t.code},
        {QStringLiteral("Section4"), QStringLiteral("LedgerAcc"), t.name},
        {QStringLiteral("Section4"), QStringLiteral("LedgerDate"), t.period},
    };
    c.own += currencyCaptions(QStringLiteral("Section2"), QStringLiteral("Section5"), currencySymbol);
    // The two amounts arrive as text and are regrouped to look like the money fields around them;
    // the sides and the caption go through as they are.
    c.own += QVector<report::Caption>{
        {QStringLiteral("Section2"), QStringLiteral("Bal1"), t.broughtForward1},
        {QStringLiteral("Section2"), QStringLiteral("Bal2"), grouped(t.broughtForward2)},
        {QStringLiteral("Section2"), QStringLiteral("Bal3"), t.broughtForward3},
        {QStringLiteral("Section5"), QStringLiteral("Total1"), grouped(t.balance)},
        {QStringLiteral("Section5"), QStringLiteral("Total2"), t.status},
    };
    return c;
}

// The ledger of many accounts: the account's heading, brought-forward line and totals belong to a
// group, so they are printed anew for each account.
report::Layout accLedgerMultiLayout(bool period, bool newPage)
{
    report::Layout l;
    l.name = QStringLiteral("AccLedgerMulti");
    l.caption = QStringLiteral("Account Ledgers");
    l.page.leftMargin = 800;
    l.page.rightMargin = 700;
    l.page.topMargin = l.page.bottomMargin = 500;
    l.reportWidth = Width;
    l.font = FontSpec{QStringLiteral("Arial"), 8.25, false};
    const FontSpec bold{QStringLiteral("Arial"), 8.25, true};
    const FontSpec title{QStringLiteral("Arial"), 11.25, true};

    l.reportHeader.name = QStringLiteral("Section4");
    // Nothing stands in the report header; the company name is in the page header instead, so it
    // appears on later pages too.
    l.reportHeader.height = 0;
    l.pageHeader.name = QStringLiteral("Section6");
    l.pageHeader.height = 450;
    l.pageHeader.add(Control::label(QStringLiteral("CoName"), {0, 0, Width, 400}, QString()))
        .withFont({QStringLiteral("Arial"), 14.25, true});

    report::Group& account = l.addGroup(QStringLiteral("Section2"), QStringLiteral("Section3"));
    account.chapter = QStringLiteral("ChildCmd");
    // The captions end at 750 + 255 = 1005, which fits in 1020; the brought-forward line ends at
    // 1030 + 255 = 1285 and needs the 1300.
    account.header.height = period ? 1300 : 1020;
    account.header.add(Control::box(QStringLiteral("Shape3"), {0, 60, Width, 640}, Shade));
    // The code and name are fields, since they change with the account. They come from the
    // accounts statement of multiLedgerQueries, as do the opening and closing figures.
    account.header.add(Control::field(QStringLiteral("Text9"), {0, 100, 1300, 300}, QStringLiteral("AccCode"))).withFont(title);
    account.header.add(Control::field(QStringLiteral("Text8"), {1350, 100, Width - 1350, 300}, QStringLiteral("AccountName")))
        .withFont(title);
    // A label and not a field: the period is the same text for all the accounts.
    account.header.add(Control::label(QStringLiteral("DateLbl"), {0, 420, Width, 255}, QString())).withFont(bold);
    columnCaptions(account.header, 750, false);
    if (period) {
        account.header.add(Control::label(QStringLiteral("BBF1"), at(ReferenceAndDescription, 1030), QStringLiteral("Balance Brought Forward ...")))
            .withFont(bold);
        // The opening balance is also unsigned, so it needs the side printed next to it to be read
        // correctly.
        account.header.add(Control::moneyField(QStringLiteral("BBF2"), at(BalCol, 1030), QStringLiteral("opbalance"), Amount))
            .withFont(bold)
            .aligned(Align::Right);
        account.header.add(Control::field(QStringLiteral("BBF3"), at(SideCol, 1030), QStringLiteral("opstatus")))
            .withFont(bold)
            .aligned(Align::Center);
    }
    account.footer.height = 480;
    // The break belongs to the account's footer, so the next account begins on a new page after
    // this one's totals.
    account.footer.forcePageBreak = newPage ? report::BreakAfter : report::NoBreak;
    // The account totals are written without grouping commas: 1234567.5 gives 1234567.50.
    const QString plain = QStringLiteral("0.00;(0.00)");
    account.footer.add(Control::line(QStringLiteral("Line2"), DebitCol.left, 40, Width, 40));
    account.footer.add(Control::label(QStringLiteral("TtlLbl"), at(ReferenceAndDescription, 100),
                                      QString()))
        .withFont(bold)
        .aligned(Align::Right);
    // Standing in the group's footer, the sums cover one account's lines.
    account.footer.add(Control::sum(QStringLiteral("Function1"), at(DebitCol, 100), QStringLiteral("debit"), plain,
                                    report::ValueKind::Money))
        .withFont(bold)
        .aligned(Align::Right);
    account.footer.add(Control::sum(QStringLiteral("Function2"), at(CreditCol, 100), QStringLiteral("credit"), plain,
                                    report::ValueKind::Money))
        .withFont(bold)
        .aligned(Align::Right);
    // The closing balance stands under the running balance and prints as it does.
    account.footer.add(Control::moneyField(QStringLiteral("Text11"), at(BalCol, 100), QStringLiteral("clbalance"), plain))
        .withFont(bold)
        .aligned(Align::Right)
        .totalOf = QStringLiteral("Text4");
    // For an account without printed lines the statement gives the opening balance and its side as
    // the closing ones, so this row is filled even then.
    account.footer.add(Control::field(QStringLiteral("Text12"), at(SideCol, 100), QStringLiteral("clstatus")))
        .withFont(bold)
        .aligned(Align::Center);

    ledgerLines(l.detail, false);
    pageFooter(l.pageFooter, QStringLiteral("Section7"), QStringLiteral("Line6"));
    l.reportFooter.name = QStringLiteral("Section5");
    // There is no total over all the accounts, so the report footer takes no room.
    l.reportFooter.height = 0;
    return l;
}

// Supplies the texts for accLedgerMultiLayout's empty labels; the accounts' own figures are fields
// and need none.
report::HeaderCaptions accLedgerMultiCaptions(const QString& bizName, const QString& userName,
                                              const QString& currencySymbol, const QString& period)
{
    report::HeaderCaptions c;
    c.bizName = bizName;
    c.userName = userName;
    // In this layout CoName stands in the page header and PrintByLbl in the page footer, under
    // section names the single ledger does not use for them, so both places have to be named.
    c.coNameSection = QStringLiteral("Section6");
    c.printBySection = QStringLiteral("Section7");
    // Here Section2 and Section3 are the account's header and footer, where the amount captions
    // and TtlLbl were added.
    c.own = currencyCaptions(QStringLiteral("Section2"), QStringLiteral("Section3"), currencySymbol);
    c.own += QVector<report::Caption>{{QStringLiteral("Section2"), QStringLiteral("DateLbl"), period}};
    return c;
}

} // namespace reports

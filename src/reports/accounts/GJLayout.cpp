/*
 * Describes the printed day book as sections of positioned controls, and separately the texts that
 * are known only when it is printed. gjLayout leaves those labels empty, and gjCaptions later
 * addresses them by section name and control name, so a name changed in one function must be
 * changed in the other. The detail fields read the columns of dayBookPrintQuery, and the footer
 * sums two of the same columns. The widening to the sheet comes last in gjLayout, when all the
 * controls it has to move are in place.
 */
#include "reports/accounts/GJLayout.h"

#include "platform/text/Format.h"

namespace reports {

namespace {

// Column positions under the captions, in twips from the left margin.
struct Column {
    int left;
    int width;
};
// Each column starts 50 twips after the one before it ends, as 0 + 1300 is followed by 1350, and
// the last ends at 13150 + 1900 = 15050, the report width. Widening one means shifting those to
// its right.
constexpr Column RefCol{0, 1300};
constexpr Column DateCol{1350, 950};
constexpr Column CodeCol{2350, 1100};
constexpr Column NameCol{3500, 3300};
constexpr Column DescCol{6850, 4300};
constexpr Column DebitCol{11200, 1900};
constexpr Column CreditCol{13150, 1900};
constexpr int ReportWidth = 15050;

// Places a control in a column, so that a caption, its field and its total share one left edge and
// width. The default height is that of a detail line.
QRect at(Column c, int top, int height = 255)
{
    return {c.left, top, c.width, height};
}

} // namespace

report::Layout gjLayout()
{
    using report::Align;
    using report::Control;
    using report::FontSpec;

    report::Layout l;
    l.name = QStringLiteral("GJ");
    l.caption = QStringLiteral("General Journal");
    l.page.paper = report::Paper::A4;
    l.page.orientation = report::Orientation::Landscape;
    // A4 on its side is about 16838 twips wide; less two margins of 850 that leaves 15138,
    // slightly more than the 15050 drawn.
    l.page.leftMargin = l.page.rightMargin = 850;
    l.page.topMargin = l.page.bottomMargin = 720;
    l.reportWidth = ReportWidth;
    l.font = FontSpec{QStringLiteral("Arial"), 8.25, false};
    const FontSpec bold{QStringLiteral("Arial"), 8.25, true};

    l.reportHeader.name = QStringLiteral("Section4");
    l.reportHeader.height = 1260;
    l.reportHeader.add(Control::label(QStringLiteral("CoName"), {0, 0, ReportWidth, 480}, QString()))
        .withFont({QStringLiteral("Arial"), 15.75, true})
        .aligned(Align::Center);
    l.reportHeader.add(Control::label(QStringLiteral("ReportLabel"), {0, 520, ReportWidth, 360},
                                      QStringLiteral("Journal Report")))
        .withFont({QStringLiteral("Arial"), 12, true})
        .aligned(Align::Center);
    // Empty here; gjCaptions writes the period into it.
    l.reportHeader.add(Control::label(QStringLiteral("LedgerDate"), {0, 920, ReportWidth, 270}, QString()))
        .withFont({QStringLiteral("Arial"), 9, true})
        .aligned(Align::Center);

    l.pageHeader.name = QStringLiteral("Section2");
    l.pageHeader.height = 400;
    l.pageHeader.add(Control::line(QStringLiteral("Line2"), 0, 40, ReportWidth, 40));
    l.pageHeader.add(Control::label(QStringLiteral("Label1"), at(RefCol, 80), QStringLiteral("Tran. No."))).withFont(bold);
    l.pageHeader.add(Control::label(QStringLiteral("Label2"), at(DateCol, 80), QStringLiteral("Date"))).withFont(bold);
    l.pageHeader.add(Control::label(QStringLiteral("Label3"), at(CodeCol, 80), QStringLiteral("Acc Code"))).withFont(bold);
    l.pageHeader.add(Control::label(QStringLiteral("Label4"), at(NameCol, 80), QStringLiteral("Account Name")))
        .withFont(bold);
    l.pageHeader.add(Control::label(QStringLiteral("Label5"), at(DescCol, 80), QStringLiteral("Description")))
        .withFont(bold);
    // The two amount captions carry the currency symbol, so they too wait for gjCaptions. They are
    // right-aligned to stand over the figures.
    l.pageHeader.add(Control::label(QStringLiteral("Lbl1"), at(DebitCol, 80), QString())).withFont(bold).aligned(Align::Right);
    l.pageHeader.add(Control::label(QStringLiteral("Lbl2"), at(CreditCol, 80), QString())).withFont(bold).aligned(Align::Right);
    l.pageHeader.add(Control::line(QStringLiteral("Line3"), 0, 360, ReportWidth, 360));

    // The part after the semicolon is for negative amounts: -1234.5 prints as (1,234.50).
    const QString amount = QStringLiteral("#,##0.00;(#,##0.00)");
    l.detail.name = QStringLiteral("Section1");
    l.detail.height = 255;
    // The field names are the print query's column names in lower case; a column renamed there
    // must be renamed here.
    l.detail.add(Control::field(QStringLiteral("Text1"), at(RefCol, 0), QStringLiteral("tranrefshort")));
    l.detail.add(Control::field(QStringLiteral("Text2"), at(DateCol, 0), QStringLiteral("trandate"),
                                QStringLiteral("dd-MM-yy"), report::ValueKind::Date));
    l.detail.add(Control::field(QStringLiteral("Text3"), at(CodeCol, 0), QStringLiteral("acccode")));
    l.detail.add(Control::field(QStringLiteral("Text4"), at(NameCol, 0), QStringLiteral("accname")));
    l.detail.add(Control::field(QStringLiteral("Text5"), at(DescCol, 0), QStringLiteral("desc")));
    l.detail.add(Control::moneyField(QStringLiteral("Text6"), at(DebitCol, 0), QStringLiteral("debit"), amount))
        .aligned(Align::Right);
    l.detail.add(Control::moneyField(QStringLiteral("Text7"), at(CreditCol, 0), QStringLiteral("credit"), amount))
        .aligned(Align::Right);

    l.pageFooter.name = QStringLiteral("Section3");
    l.pageFooter.height = 480;
    l.pageFooter.add(Control::line(QStringLiteral("Line1"), 0, 60, ReportWidth, 60));
    // Filled from the captions' userName, not from the list of own captions.
    l.pageFooter.add(Control::label(QStringLiteral("PrintByLbl"), {0, 140, 4500, 255}, QString()));
    l.pageFooter.add(Control::label(QStringLiteral("Label12"), {5500, 140, 3000, 255}, QStringLiteral("Page  %p  of  %P")))
        .aligned(Align::Center);
    l.pageFooter.add(Control::label(QStringLiteral("Label13"), {ReportWidth - 3500, 140, 3500, 255},
                                    QStringLiteral("Date %d")))
        .aligned(Align::Right);

    const QString total = QStringLiteral("#,##0.00");
    l.reportFooter.name = QStringLiteral("Section5");
    l.reportFooter.height = 420;
    // The rule starts at the debit column, so it runs above the two totals and not above their
    // caption.
    l.reportFooter.add(Control::line(QStringLiteral("Line4"), DebitCol.left, 40, ReportWidth, 40));
    l.reportFooter.add(Control::label(QStringLiteral("TtlLbl"), {DescCol.left, 100, DescCol.width, 255}, QString()))
        .withFont(bold)
        .aligned(Align::Right);
    // Adds up the debit column over the printed lines, so this total comes from the lines
    // themselves and not from dayBookTotals.
    l.reportFooter.add(Control::sum(QStringLiteral("Function1"), at(DebitCol, 100), QStringLiteral("debit"), total,
                                    report::ValueKind::Money))
        .withFont(bold)
        .aligned(Align::Right);
    l.reportFooter.add(Control::sum(QStringLiteral("Function2"), at(CreditCol, 100), QStringLiteral("credit"), total,
                                    report::ValueKind::Money))
        .withFont(bold)
        .aligned(Align::Right);
    // Drawn narrower than the landscape sheet: spread across it, each column keeping its share.
    report::spanPrintableWidth(l);
    return l;
}

// Pairs the run's texts with the labels gjLayout left empty. The company and user names go in
// members of their own, the rest in the list of section, control and text.
report::HeaderCaptions gjCaptions(const QString& bizName, const QString& userName, const QString& currencySymbol,
                                  const QDate& from, const QDate& to)
{
    report::HeaderCaptions c;
    c.bizName = bizName;
    c.userName = userName;
    // The day is written with two digits, so the fifth of a month prints as 05.
    const QString period = QStringLiteral("For The Period From  ") + text::formatDate(from, u"mmmm dd, yyyy")
        + QStringLiteral("  To  ") + text::formatDate(to, u"mmmm dd, yyyy");
    // The section names must be those set in gjLayout: Section4 is its report header, Section5 its
    // report footer and Section2 its page header.
    c.own = {
        {QStringLiteral("Section4"), QStringLiteral("LedgerDate"), period},
        {QStringLiteral("Section5"), QStringLiteral("TtlLbl"), QStringLiteral("Totals  ") + currencySymbol},
        {QStringLiteral("Section2"), QStringLiteral("Lbl1"), QStringLiteral("Debit ") + currencySymbol},
        {QStringLiteral("Section2"), QStringLiteral("Lbl2"), QStringLiteral("Credit ") + currencySymbol},
    };
    return c;
}

} // namespace reports

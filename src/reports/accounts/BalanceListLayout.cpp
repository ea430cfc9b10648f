/*
 * Builds the printed page of a balance list and the texts that are only known when it is printed.
 * balanceListLayout sets the page, its sections and the fixed wording, and leaves some labels
 * empty; balanceListCaptions then addresses such labels by section name and control name. Those
 * names are plain strings in both functions, so a section or label renamed in one must be renamed
 * in the other. The account row and the totals row come from shared six-column helpers.
 */
#include "reports/accounts/BalanceListLayout.h"

#include "reports/accounts/BalanceLists.h"
#include "reports/accounts/TrialBalanceLayouts.h"
#include "reports/common/ReportRules.h"

namespace reports {

namespace {

// Full width of the print area; the boxes, rules and title labels span it, and the right-hand
// footer label is placed back from it.
constexpr int Width = 10080;

} // namespace

report::Layout balanceListLayout(BalanceListKind kind)
{
    using report::Align;
    using report::Control;
    using report::FontSpec;
    struct Names {
        const char* layout;
        const char* title;
        const char* nameHeading;
    };
    // The last arm takes every kind that is neither Customers nor Vendors, so a new kind would
    // print under the cash and bank title until it gets its own arm.
    const Names names = kind == BalanceListKind::Customers ? Names{"AccBalRptCus", "Customers' Balances", "Customer Name"}
                        : kind == BalanceListKind::Vendors ? Names{"AccBalRptSup", "Vendors' Balances", "Vendor Name"}
                                                           : Names{"AccBalRptCash", "Cash & Banks Balances", "Account Name"};
    report::Layout l;
    l.name = QString::fromLatin1(names.layout);
    l.caption = QString::fromLatin1(names.title);
    l.page.leftMargin = 1000;
    l.page.rightMargin = 500;
    l.page.topMargin = l.page.bottomMargin = 300;
    // Portrait, as drawn; where the amounts printed need more than the name can give, or a
    // name would print on more than two lines beside them, the list turns landscape, its
    // columns spread across the sheet.
    l.page.landscapeWhenCramped = true;
    // With the side margins of 1000 and 500, the list needs 10080 + 1500 = 11580 units across the
    // sheet.
    l.reportWidth = Width;
    l.font = FontSpec{QStringLiteral("Arial"), 8.25, false};
    FontSpec heading{QStringLiteral("Arial"), 12, true};
    heading.italic = true;
    FontSpec columnHeading{QStringLiteral("Arial"), 9, true};
    columnHeading.italic = true;
    const QColor grey(224, 224, 224);

    l.reportHeader.name = QStringLiteral("Section4");
    l.reportHeader.height = 1150;
    l.reportHeader.add(Control::label(QStringLiteral("CoName"), {0, 0, Width, 360}, QString()))
        .withFont({QStringLiteral("Arial"), 14.25, true});
    l.reportHeader.add(Control::label(QStringLiteral("ReportLabel"), {0, 400, Width, 330}, QString::fromLatin1(names.title)))
        .withFont(heading);
    // Empty here: balanceListCaptions fills it with the period, finding it as Section4 /
    // ReportDate.
    l.reportHeader.add(Control::label(QStringLiteral("ReportDate"), {0, 760, Width, 330}, QString())).withFont(heading);

    l.pageHeader.name = QStringLiteral("Section2");
    // Two lines of headings: a two-word heading wider than its amount column even at the
    // smallest readable size prints on two lines rather than smaller.
    l.pageHeader.height = 600;
    // The box runs from 40 to 560 in a band of 600, which leaves 40 clear above and below it.
    l.pageHeader.add(Control::box(QStringLiteral("Shape1"), {0, 40, Width, 520}, grey));
    const struct {
        const char* name;
        BalanceColumn col;
        const char* text;
        bool right;
    } headings[] = {
        {"Label1", BalanceColumn::Code, "Acc Code", false},
        {"Label2", BalanceColumn::Name, names.nameHeading, false},
        {"Label3", BalanceColumn::OpeningBalance, "Opening Balance", true},
        {"Label4", BalanceColumn::Debits, "Debit", true},
        {"Label5", BalanceColumn::Credits, "Credit", true},
        {"Label6", BalanceColumn::ClosingBalance, "Closing Balance", true},
    };
    // Positions come from balanceColumnAt by column, so no heading carries coordinates of its own.
    for (const auto& h : headings) {
        const QRect r = balanceColumnAt(h.col, 80, 460);
        Control& c = l.pageHeader.add(Control::label(QString::fromLatin1(h.name), r, QString::fromLatin1(h.text)))
                         .withFont(columnHeading);
        if (h.right)
            c.aligned(Align::Right);
    }

    sixColumnAccountRow(l.detail);

    l.pageFooter.name = QStringLiteral("Section3");
    l.pageFooter.height = 420;
    FontSpec italic{QStringLiteral("Arial"), 8.25, false};
    italic.italic = true;
    l.pageFooter.add(Control::line(QStringLiteral("Line1"), 0, 40, Width, 40));
    l.pageFooter.add(Control::label(QStringLiteral("Label7"), {0, 100, 3000, 255}, QStringLiteral("Date %d"))).withFont(italic);
    l.pageFooter.add(Control::label(QStringLiteral("Label8"), {3500, 100, 3000, 255}, QStringLiteral("Page  %p  of  %P")))
        .withFont(italic)
        .aligned(Align::Center);
    // Starts at 10080 - 3500 = 6580, just past the page number, which ends at 6500; a wider label
    // on either side would make them overlap.
    l.pageFooter.add(Control::label(QStringLiteral("PrintByLbl"), {Width - 3500, 100, 3500, 255}, QString()))
        .withFont(italic)
        .aligned(Align::Right);

    l.reportFooter.name = QStringLiteral("Section5");
    l.reportFooter.height = 420;
    l.reportFooter.add(Control::box(QStringLiteral("Shape2"), {0, 40, Width, 320}, grey));
    // The currency caption below is addressed to TtlLbl in Section5, a label not added here by
    // name, so the helper has to supply it.
    sixColumnTotals(l.reportFooter);
    return l;
}

// The two balances arrive as finished text and are passed through without being calculated again,
// so the paper agrees with the window they were read from.
report::HeaderCaptions balanceListCaptions(const QString& bizName, const QString& userName,
                                           const QString& currencySymbol, const QDate& from, const QDate& to,
                                           const QString& openBalance, const QString& closeBalance)
{
    report::HeaderCaptions c;
    c.bizName = bizName;
    c.userName = userName;
    c.own = {
        {QStringLiteral("Section4"), QStringLiteral("ReportDate"), periodLine(from, to)},
        {QStringLiteral("Section5"), QStringLiteral("TtlLbl"), QStringLiteral("Totals  ") + currencySymbol},
    };
    c.own.append(balanceTotalCaptions(QStringLiteral("Section5"), openBalance, closeBalance));
    return c;
}

} // namespace reports

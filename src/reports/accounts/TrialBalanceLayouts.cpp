/*
 * Lays out the account balance reports in four forms, six or two columns, each grouped by type or
 * as a flat list. Column positions are constants shared by headings, rows and totals, so that
 * moving one moves everything printed in that column. The six-column row, totals, total captions
 * and column positions are also offered outside this file's private helpers, for layouts that have
 * to line up with these. Texts known only at run time are left empty in the layout and filled by
 * trialBalanceCaptions, which must be given the same six and grouped values as the layout.
 */
#include "reports/accounts/TrialBalanceLayouts.h"

#include "reports/common/ReportRules.h"

#include <algorithm>

namespace reports {

namespace {

using report::Align;
using report::Control;
using report::FontSpec;

// Seven inches in twips; the last of the six columns ends exactly here, at 9360 + 720.
constexpr int Width = 10080;
const QColor Shade(224, 224, 224);
// Negatives print in brackets: -1234.5 becomes (1,234.50).
const QString Amount = QStringLiteral("#,##0.00;(#,##0.00)");

FontSpec font(double size, bool bold, bool italic)
{
    FontSpec f{QStringLiteral("Arial"), size, bold};
    f.italic = italic;
    return f;
}

// A column's horizontal place only; at() adds the top and height of the line it is used on.
struct Col {
    int left;
    int width;
};
// Six columns, as drawn. The balances, debits and credits and their sums print wider only where
// the amounts printed need it (Control::widestWhole), the name giving the room; it wraps in
// what it has. The credits end where the closing balance starts (drawn 9 twips into it), so
// that they move with the columns before it.
constexpr Col Code6{0, 1005}, Name6{1008, 2736}, OBal6{3744, 1155}, OStat6{4896, 720}, Dr6{5616, 1290},
    Cr6{6912, 1296}, CBal6{8208, 1155}, CStat6{9360, 720};
// Two columns; the debits, credits and their sums as the six columns'.
constexpr Col Code2{144, 1000}, Name2{1152, 5760}, Dr2{7056, 1440}, Cr2{8496, 1455};
// A group's balance and side on the two-column layouts; the side stands clear of the balance.
constexpr Col GroupBal2{6912, 2166}, GroupSide2{9162, 774};
// On the six-column layouts a group's balance, at a heading's size, ends where the closing
// balance ends but starts over the credits, which its line leaves empty.
constexpr Col GroupBal6{Cr6.left, CStat6.left - Cr6.left};

QRect at(Col c, int top, int height = 255)
{
    return {c.left, top, c.width, height};
}

// The label names run on by position, so Label3 is the opening balance with six columns and the
// debits with two. The range flag changes only the first heading of the six-column form, and the
// two side columns get no heading.
void headings(report::Section& s, int top, bool six, const FontSpec& f, bool range)
{
    const auto add = [&](const char* name, Col c, const char* text, bool right) {
        // A two-word heading wider than its column prints smaller in it.
        const QRect r = at(c, top);
        Control& ctl = s.add(Control::label(QString::fromLatin1(name), r, QString::fromLatin1(text))).withFont(f);
        if (right)
            ctl.aligned(Align::Right);
    };
    if (six) {
        add("Label1", Code6, range ? "AccCode" : "Acc Code", false);
        add("Label2", Name6, "Account Name", false);
        add("Label3", OBal6, "Opening Balance", true);
        add("Label4", Dr6, "Debit", true);
        add("Label5", Cr6, "Credit", true);
        add("Label6", CBal6, "Closing Balance", true);
    } else {
        add("Label1", Code2, "Acc Code", false);
        add("Label2", Name2, "Account Name", false);
        add("Label3", Dr2, "Debit", true);
        add("Label4", Cr2, "Credit", true);
    }
}

// Fills the detail section, its name and height included, so the caller sets neither.
void accountRow(report::Section& s, bool six)
{
    if (six) {
        sixColumnAccountRow(s);
        return;
    }
    s.name = QStringLiteral("Section1");
    s.height = 285;
    s.add(Control::field(QStringLiteral("Text1"), at(Code2, 0), QStringLiteral("AccCode")));
    // A name too long for its column wraps and makes the row taller instead of being cut off.
    s.add(Control::field(QStringLiteral("Text2"), at(Name2, 0), QStringLiteral("AccName"))).growing();
    s.add(Control::moneyField(QStringLiteral("Text3"), at(Dr2, 0), QStringLiteral("Debits"), Amount))
        .aligned(Align::Right)
        .widestWhole();
    s.add(Control::moneyField(QStringLiteral("Text4"), at(Cr2, 0), QStringLiteral("Credits"), Amount))
        .aligned(Align::Right)
        .widestWhole();
}

// A group header line: code, name, balance and side.
void balanceLine(report::Section& s, int top, int height, double size, Col balance, Col side)
{
    // The code and the name are given no column here, because main and sub types call theirs
    // differently; the caller binds both afterwards. TBalance and TStatus bear the same names at
    // either level and are bound at once. The side's size is capped, so headings of 11.25 and 9.75
    // points both print it at 9.
    s.add(Control::field(QStringLiteral("TypeCode"), {0, top, 1000, height}, QString())).withFont(font(size, true, true));
    // Starts at 1008 and ends 100 twips before the balance: with a balance at 6912 the width is
    // 5804 and the right edge 6812.
    s.add(Control::field(QStringLiteral("TypeName"), {1008, top, balance.left - 1108, height}, QString()))
        .withFont(font(size, true, true))
        .growing();
    s.add(Control::moneyField(QStringLiteral("TBalance"), at(balance, top, height), QStringLiteral("TBalance"), Amount))
        .withFont(font(size, true, false))
        .aligned(Align::Right);
    // The side ("Credit") beside the largest balance at a heading's size has room for 9 pt.
    s.add(Control::field(QStringLiteral("TStatus"), at(side, top, height), QStringLiteral("TStatus")))
        .withFont(font(std::min(size, 9.0), true, false))
        .aligned(Align::Center);
}

} // namespace

// Gives other layouts the place of one of the six-column form's columns, so that their controls
// stay in line with these.
QRect balanceColumnAt(BalanceColumn column, int top, int height)
{
    // Indexed by the enumerator's value without a range check, so the order here has to stay that
    // of BalanceColumn; value 2, for example, picks the opening balance.
    static constexpr Col columns[] = {Code6, Name6, OBal6, OStat6, Dr6, Cr6, CBal6, CStat6};
    return at(columns[int(column)], top, height);
}

// Names and sizes the section as well as adding its controls, so it is meant for a detail section
// that is still empty. Each balance has its side in a narrow column of its own to the right, and
// the side is text taken from the data, not worked out from a sign.
void sixColumnAccountRow(report::Section& s)
{
    s.name = QStringLiteral("Section1");
    s.height = 285;
    s.add(Control::field(QStringLiteral("Text1"), at(Code6, 0), QStringLiteral("AccCode")));
    s.add(Control::field(QStringLiteral("Text2"), at(Name6, 0), QStringLiteral("AccName"))).growing();
    s.add(Control::moneyField(QStringLiteral("Text3"), at(OBal6, 0), QStringLiteral("OBalance"), Amount)).aligned(Align::Right).widestWhole();
    s.add(Control::field(QStringLiteral("Text4"), at(OStat6, 0), QStringLiteral("OStatus"))).aligned(Align::Center);
    s.add(Control::moneyField(QStringLiteral("Text5"), at(Dr6, 0), QStringLiteral("Debits"), Amount)).aligned(Align::Right).widestWhole();
    s.add(Control::moneyField(QStringLiteral("Text6"), at(Cr6, 0), QStringLiteral("Credits"), Amount)).aligned(Align::Right).widestWhole();
    s.add(Control::moneyField(QStringLiteral("Text7"), at(CBal6, 0), QStringLiteral("CBalance"), Amount)).aligned(Align::Right).widestWhole();
    s.add(Control::field(QStringLiteral("Text8"), at(CStat6, 0), QStringLiteral("CStatus"))).aligned(Align::Center);
}

// The label and both sides are left empty here. TtlLbl needs a caption of its own, and
// balanceTotalCaptions supplies OBSide and CBSide, given the name of the section these controls
// were added to.
void sixColumnTotals(report::Section& s)
{
    const FontSpec totals = font(9, true, false);
    s.add(Control::label(QStringLiteral("TtlLbl"), {0, 80, 2400, 255}, QString())).withFont(font(9, true, true)).aligned(Align::Right);
    // The opening and closing totals (the sums of the signed balances the form adds up) print
    // as their balances do, unsigned, under them and as wide as they need, the column widening
    // with them; their sides, the form's, under the balances' sides.
    const QString unsigned_ = QStringLiteral("#,##0.00;#,##0.00");
    // The sum runs over signed amounts and loses its sign only in print: 500 and -700 make -200,
    // shown as 200.00, so the side beside it is needed to tell which way it falls.
    s.add(Control::sum(QStringLiteral("OBLbl"), at(OBal6, 80), QStringLiteral("ODiff"), unsigned_, report::ValueKind::Money))
        .withFont(totals)
        .widestWhole();
    s.add(Control::label(QStringLiteral("OBSide"), at(OStat6, 80), QString())).withFont(totals).aligned(Align::Center);
    // Unlike the rows, these totals print without thousands separators: 1234567.5 becomes
    // 1234567.50. A negative sum still goes into brackets.
    const QString plain = QStringLiteral("0.00;(0.00)");
    s.add(Control::sum(QStringLiteral("Function1"), at(Dr6, 80), QStringLiteral("Debits"), plain, report::ValueKind::Money))
        .withFont(totals)
        .aligned(Align::Right)
        .widestWhole();
    // Sits under the credits as the sum before it sits under the debits; both use the columns' own
    // rectangles, moved down by 80.
    s.add(Control::sum(QStringLiteral("Function2"), at(Cr6, 80), QStringLiteral("Credits"), plain, report::ValueKind::Money))
        .withFont(totals)
        .aligned(Align::Right)
        .widestWhole();
    s.add(Control::sum(QStringLiteral("CBLbl"), at(CBal6, 80), QStringLiteral("CDiff"), unsigned_, report::ValueKind::Money))
        .withFont(totals)
        .widestWhole();
    s.add(Control::label(QStringLiteral("CBSide"), at(CStat6, 80), QString())).withFont(totals).aligned(Align::Center);
}

QVector<report::Caption> balanceTotalCaptions(const QString& section, const QString& openBalance, const QString& closeBalance)
{
    // The form's total reads "48727396127.77  Debit ": the layout sums the figure itself, in
    // its column's format; the side is the form's.
    const auto side = [](const QString& total) {
        // Counts the characters before the first letter. In the example the figure takes 14 and
        // the two blanks bring it to 16, so the text from there, trimmed, is Debit. A total
        // without letters runs to its end and gives an empty side.
        qsizetype words = 0;
        while (words < total.size() && !total.at(words).isLetter())
            ++words;
        return total.mid(words).trimmed();
    };
    // The section is a parameter because sixColumnTotals can be placed in a section of any name;
    // the two have to be given the same one.
    return {{section, QStringLiteral("OBSide"), side(openBalance)}, {section, QStringLiteral("CBSide"), side(closeBalance)}};
}

// Both switches work independently: six picks the columns, grouped decides whether accounts stand
// under main and sub types or in one list. Only the grouped form uses the chapters level2 and
// level3, so the data must be nested to match, while the flat form reads its accounts straight
// from the top level.
report::Layout trialBalanceLayout(bool six, bool grouped)
{
    report::Layout l;
    // The name tells the four forms apart, a trailing 2 marking those with two columns.
    l.name = grouped ? (six ? QStringLiteral("AccBalRpt") : QStringLiteral("AccBalRpt2"))
                     : (six ? QStringLiteral("AccBalRptRange") : QStringLiteral("AccBalRptRange2"));
    l.caption = grouped ? QStringLiteral("Trial Balance") : QStringLiteral("Account Balances");
    l.page.leftMargin = 1000;
    l.page.rightMargin = 500;
    l.page.topMargin = l.page.bottomMargin = 300;
    // Six columns turn landscape as the balance lists do, where cramped.
    l.page.landscapeWhenCramped = six;
    l.reportWidth = Width;
    l.font = FontSpec{QStringLiteral("Arial"), 8.25, false};

    l.reportHeader.name = QStringLiteral("Section4");
    l.reportHeader.height = 1150;
    l.reportHeader.add(Control::label(QStringLiteral("CoName"), {0, 0, Width, 360}, QString())).withFont(font(14.25, true, false));
    // This is only the starting title; a grouped report on part of the accounts has it replaced by
    // its captions.
    l.reportHeader.add(Control::label(QStringLiteral("ReportLabel"), {0, 400, Width, 330},
                                      grouped ? QStringLiteral("Trial Balance") : QStringLiteral("Accounts Balances")))
        .withFont(font(12, true, true));
    l.reportHeader.add(Control::label(QStringLiteral("ReportDate"), {0, 760, Width, 330}, QString())).withFont(font(12, true, true));

    l.pageHeader.name = QStringLiteral("Section2");
    if (grouped) {
        // Grouped reports repeat the column headings under each sub type, so the page header stays
        // empty; the flat list prints them at the top of every page instead.
        l.pageHeader.height = 0;
        report::Group& main = l.addGroup(QStringLiteral("Section6"), QStringLiteral("Section9"));
        main.chapter = QStringLiteral("level2");
        main.header.height = six ? 700 : 570;
        // The shaded bar reaches from 60 to 420 and so encloses the group line, which runs from
        // 100 to 400.
        main.header.add(Control::box(QStringLiteral("Shape1"), {0, 60, Width, 360}, Shade));
        // With six columns the balance takes 9360 - 6912 = 2448 twips, about twice a row's balance
        // column, to make room for the larger type.
        balanceLine(main.header, 100, 300, 11.25, six ? GroupBal6 : GroupBal2, six ? CStat6 : GroupSide2);
        // The control is looked up by name in the section, so this has to follow balanceLine,
        // which adds it.
        main.header.control(QStringLiteral("TypeCode"))->column = QStringLiteral("TypeID");
        main.header.control(QStringLiteral("TypeName"))->column = QStringLiteral("Type");
        report::Group& sub = l.addGroup(QStringLiteral("Section8"), QStringLiteral("Section7"));
        sub.chapter = QStringLiteral("level3");
        sub.header.height = six ? 575 : 573;
        // Uses the same balance and side columns as the main type, so the figures of both levels
        // line up even though the type is smaller.
        balanceLine(sub.header, 20, 270, 9.75, six ? GroupBal6 : GroupBal2, six ? CStat6 : GroupSide2);
        sub.header.control(QStringLiteral("TypeCode"))->column = QStringLiteral("Level2ID");
        sub.header.control(QStringLiteral("TypeName"))->column = QStringLiteral("L2AccName");
        // Starts 20 twips below the group line, which ends at 20 + 270 = 290.
        headings(sub.header, 310, six, font(8.25, false, true), false);
        // Six columns carry no totals per sub type, so the footer takes no space there; with two
        // columns it holds the sums of debits and credits.
        sub.footer.height = six ? 0 : 285;
        if (!six) {
            // Adds up Debits2, not the Debits column that the rows print, so the data has to
            // supply both; the credits and the totals at the end of the report work the same way.
            sub.footer.add(Control::sum(QStringLiteral("Function3"), at(Dr2, 0), QStringLiteral("Debits2"), Amount,
                                        report::ValueKind::Money))
                .withFont(font(8.25, true, false))
                .aligned(Align::Right)
                .widestWhole();
            sub.footer.add(Control::sum(QStringLiteral("Function4"), at(Cr2, 0), QStringLiteral("Credits2"), Amount,
                                        report::ValueKind::Money))
                .withFont(font(8.25, true, false))
                .aligned(Align::Right)
                .widestWhole();
        }
        main.footer.height = 0;
    } else {
        l.pageHeader.height = 500;
        l.pageHeader.add(Control::box(QStringLiteral("Shape3"), {0, 60, Width, 360}, Shade));
        // The range flag is set only here, as this branch is the flat list.
        headings(l.pageHeader, 110, six, six ? font(8.25, false, true) : font(9, true, true), true);
    }
    // Comes after the groups but is the same for both forms, as the account line does not depend
    // on the grouping.
    accountRow(l.detail, six);

    l.pageFooter.name = QStringLiteral("Section3");
    l.pageFooter.height = 420;
    const FontSpec italic = font(8.25, false, true);
    l.pageFooter.add(Control::line(QStringLiteral("Line1"), 0, 40, Width, 40));
    l.pageFooter.add(Control::label(QStringLiteral("Label7"), {0, 100, 3000, 255}, QStringLiteral("Date %d"))).withFont(italic);
    l.pageFooter.add(Control::label(QStringLiteral("Label8"), {3500, 100, 3000, 255}, QStringLiteral("Page  %p  of  %P")))
        .withFont(italic)
        .aligned(Align::Center);
    l.pageFooter.add(Control::label(QStringLiteral("PrintByLbl"), {Width - 3500, 100, 3500, 255}, QString()))
        .withFont(italic)
        .aligned(Align::Right);

    l.reportFooter.name = QStringLiteral("Section5");
    l.reportFooter.height = 420;
    l.reportFooter.add(Control::box(QStringLiteral("Shape2"), {0, 40, Width, 320}, Shade));
    const FontSpec totals = font(9, true, false);
    if (six) {
        // Brings its own label, sums and sides, so the branch for two columns has to add a TtlLbl
        // of the same name for the caption to find.
        sixColumnTotals(l.reportFooter);
    } else {
        // Reaches from the name column to 100 twips before the debits: 1152 + 5804 = 6956 against
        // 7056.
        l.reportFooter.add(Control::label(QStringLiteral("TtlLbl"), {Name2.left, 80, Dr2.left - Name2.left - 100, 255}, QString()))
            .withFont(font(9, true, true))
            .aligned(Align::Right);
        // Here the sum covers the whole report; the sub type footers add the same column for their
        // own accounts only.
        l.reportFooter.add(Control::sum(QStringLiteral("Function1"), at(Dr2, 80), QStringLiteral("Debits2"), Amount,
                                        report::ValueKind::Money))
            .withFont(totals)
            .aligned(Align::Right)
            .widestWhole();
        l.reportFooter.add(Control::sum(QStringLiteral("Function2"), at(Cr2, 80), QStringLiteral("Credits2"), Amount,
                                        report::ValueKind::Money))
            .withFont(totals)
            .aligned(Align::Right)
            .widestWhole();
    }
    return l;
}

// The texts go by section and control name to a layout built with the same switches. The opening
// and closing balances are used only with six columns and are ignored otherwise.
report::HeaderCaptions trialBalanceCaptions(bool six, bool grouped, bool allAccounts, const QString& bizName,
                                            const QString& userName, const QString& currencySymbol, const QDate& from,
                                            const QDate& to, const QString& openBalance, const QString& closeBalance)
{
    report::HeaderCaptions c;
    c.bizName = bizName;
    c.userName = userName;
    // A grouped report is titled as a trial balance only when it covers all accounts; for a
    // selection the title is replaced. The flat list already bears this title.
    if (grouped && !allAccounts)
        c.own.append({QStringLiteral("Section4"), QStringLiteral("ReportLabel"), QStringLiteral("Accounts Balances")});
    c.own.append({QStringLiteral("Section4"), QStringLiteral("ReportDate"), periodLine(from, to)});
    // The label exists in the report footer of every form, so this needs no condition.
    c.own.append({QStringLiteral("Section5"), QStringLiteral("TtlLbl"), QStringLiteral("Totals  ") + currencySymbol});
    // Only the six-column footer has the two side labels that these captions address.
    if (six)
        c.own.append(balanceTotalCaptions(QStringLiteral("Section5"), openBalance, closeBalance));
    return c;
}

} // namespace reports

/*
 * Supplies the accounts opening balances report with its nested query, its page design and the
 * captions filled in at run time. The rows come as main types holding sub types holding account
 * lines, and the design follows the same nesting through the chapter names level2 and level3, so
 * chapter and column names must agree between the two. The upper levels are chosen by year and the
 * account lines by document number; the two arguments must belong together, or the balances will
 * not match the lines under them.
 */
#include "years/AccOBLayout.h"

#include "db/DocumentKinds.h"
#include "platform/text/Format.h"

namespace years {

namespace {

// Negatives print in brackets, -250 as (250.00); zero uses the first part and prints as 0.00.
const QString AmountFormat = QStringLiteral("#,##0.00;(#,##0.00)");

// The sums of one level over the year's opening lines, with the balance and its side.
QString balanceLevel(const QString& keys, const QString& typeJoin)
{
    // The sums are made inside so that the outer select can calculate with their names. Debits and
    // Credits are null when a group has no value on that side; Drs and Crs turn this into 0,
    // without which the difference would be null too. With 500 debit and 800 credit, Diff is -300,
    // Bal 300 and Status Credit; a difference of 0 reads Debit. The keys fill both the select list
    // and the grouping, and the one ? left takes the year.
    return QStringLiteral(
               "SELECT s.*, s.Drs - s.Crs AS Diff, ABS(s.Drs - s.Crs) AS Bal, "
               "CASE WHEN s.Drs - s.Crs < 0 THEN 'Credit' ELSE 'Debit' END AS Status FROM ("
               "SELECT %1, SUM(SubTransactions.Debit) AS Debits, SUM(SubTransactions.Credit) AS Credits, "
               "IFNULL(SUM(SubTransactions.Debit), 0) AS Drs, IFNULL(SUM(SubTransactions.Credit), 0) AS Crs "
               "FROM Transactions INNER JOIN SubTransactions ON Transactions.TranNo = SubTransactions.TranNo "
               "INNER JOIN AccLevel3 ON AccLevel3.AccCode = SubTransactions.AccCode %2 "
               "WHERE Transactions.TranType = %3 AND Transactions.fyid = ? GROUP BY %1) AS s")
        .arg(keys, typeJoin, QString::number(appdb::kindOf(appdb::KindSide::None, appdb::KindRole::Opening)));
}

} // namespace

// Returns the main types with the lower levels nested in them. The joins are inner, so a main or
// sub type without an opening line in the year does not appear.
db::ShapeQuery accountOpeningShape(int fyid, qint64 tranNo)
{
    db::ShapeQuery level1(
        balanceLevel(QStringLiteral("AccLevel3.Level1ID, AccLevel1.Type"),
                     QStringLiteral("INNER JOIN AccLevel1 ON AccLevel1.TypeID = AccLevel3.Level1ID"))
            + QStringLiteral(" ORDER BY s.Level1ID"),
        {fyid});
    // Level1ID is a key here only to tie each sub type to its main type; the design does not print
    // it at this level.
    db::ShapeQuery level2(
        balanceLevel(QStringLiteral("AccLevel3.Level2ID, AccLevel3.Level1ID, AccLevel2.L2AccName"),
                     QStringLiteral("INNER JOIN AccLevel2 ON AccLevel2.Level2ID = AccLevel3.Level2ID"))
            + QStringLiteral(" ORDER BY s.Level2ID"),
        {fyid});
    // Lists the document's lines as they are, without summing, so an account with two lines
    // appears twice. Level2ID is selected for the link to the sub type and is not printed.
    const db::ShapeQuery level3(
        QStringLiteral("SELECT AccLevel3.AccCode, AccLevel3.AccName, SubTransactions.Debit, SubTransactions.Credit, "
                       "AccLevel3.Level2ID FROM AccLevel3 INNER JOIN SubTransactions "
                       "ON AccLevel3.AccCode = SubTransactions.AccCode WHERE SubTransactions.TranNo = ? "
                       "ORDER BY AccLevel3.AccCode"),
        {tranNo});
    // The innermost level is attached first, so that level2 is complete when it goes into level1.
    level2.append(QStringLiteral("level3"), level3, {{QStringLiteral("Level2ID"), QStringLiteral("Level2ID")}});
    level1.append(QStringLiteral("level2"), level2, {{QStringLiteral("Level1ID"), QStringLiteral("Level1ID")}});
    return level1;
}

// Wraps two groups around the detail section: the outer prints a main type, the inner a sub type,
// the detail an account line. ReportDate, Lbl1, Lbl2 and TtlLbl are left blank for accOBCaptions
// to fill.
report::Layout accOBLayout()
{
    using report::Align;
    using report::Control;
    using report::FontSpec;
    using report::ValueKind;

    const QString arial = QStringLiteral("Arial");
    const int width = 10095;
    report::Layout l;
    l.name = QStringLiteral("AccOB");
    l.caption = QStringLiteral("Accounts Opening Balances");
    l.page.paper = report::Paper::A4;
    l.page.leftMargin = 1000;
    l.page.rightMargin = 500;
    l.page.topMargin = l.page.bottomMargin = 300;
    l.reportWidth = width;
    l.font = FontSpec{arial, 9};
    const FontSpec bold{arial, 9, true};

    report::setTitledReportHeader(l.reportHeader, width, QStringLiteral("Accounts Opening Balances"));
    // Makes room for the date line added below the title, which ends at 930 + 255 = 1185.
    l.reportHeader.height = 1260;
    l.reportHeader.add(Control::label(QStringLiteral("ReportDate"), {0, 930, width, 255}, QString()))
        .aligned(Align::Center);

    l.pageHeader.name = QStringLiteral("Section2");
    // The page header takes no space, as the column captions stand in the sub type header and come
    // again with each sub type.
    l.pageHeader.height = 0;

    report::Group& mainType = l.addGroup(QStringLiteral("Section6"), QStringLiteral("Section7"));
    // Must equal the name under which accountOpeningShape appends the sub types; the inner group
    // does the same with level3.
    mainType.chapter = QStringLiteral("level2");
    mainType.header.height = 360;
    mainType.header.keepTogether = true;
    mainType.header.add(Control::box(QStringLiteral("Shape1"), {0, 40, width, 300}, QColor(224, 224, 224)));
    mainType.header.add(Control::field(QStringLiteral("Text1"), {144, 60, 864, 255}, QStringLiteral("Level1ID")))
        .withFont(bold);
    mainType.header.add(Control::field(QStringLiteral("Text2"), {1008, 60, 5400, 255}, QStringLiteral("Type")))
        .withFont(bold);
    // Bal is an absolute value, so the bracketed form never shows here; the Status field beside it
    // tells the side.
    mainType.header.add(Control::moneyField(QStringLiteral("Text3"), {6480, 60, 1800, 255}, QStringLiteral("Bal"),
                                            AmountFormat))
        .withFont(bold)
        .aligned(Align::Right);
    mainType.header.add(Control::field(QStringLiteral("Text4"), {8400, 60, 1440, 255}, QStringLiteral("Status")))
        .withFont(bold);
    mainType.footer.height = 0;

    report::Group& subType = l.addGroup(QStringLiteral("Section8"), QStringLiteral("Section9"));
    subType.chapter = QStringLiteral("level3");
    // Holds two rows: the sub type with its balance at 30, and the column captions at 360, which
    // end at 615.
    subType.header.height = 660;
    subType.header.keepTogether = true;
    subType.header.add(Control::field(QStringLiteral("Text5"), {144, 30, 864, 255}, QStringLiteral("Level2ID")))
        .withFont(bold);
    subType.header.add(Control::field(QStringLiteral("Text6"), {1008, 30, 5400, 255}, QStringLiteral("L2AccName")))
        .withFont(bold);
    subType.header.add(Control::moneyField(QStringLiteral("Text7"), {6480, 30, 1800, 255}, QStringLiteral("Bal"),
                                           AmountFormat))
        .withFont(bold)
        .aligned(Align::Right);
    subType.header.add(Control::field(QStringLiteral("Text8"), {8400, 30, 1440, 255}, QStringLiteral("Status")))
        .withFont(bold);
    subType.header.add(Control::label(QStringLiteral("Label1"), {0, 360, 1296, 255}, QStringLiteral("Acc Code")))
        .withFont(bold);
    subType.header.add(Control::label(QStringLiteral("Label2"), {1296, 360, 5184, 255},
                                      QStringLiteral("Account Name")))
        .withFont(bold);
    subType.header.add(Control::label(QStringLiteral("Lbl1"), {6480, 360, 1800, 255}, QString()))
        .withFont(bold)
        .aligned(Align::Right);
    // Starts where the debit column ends, 6480 + 1800 = 8280, and reaches 8280 + 1815 = 10095, the
    // full report width.
    subType.header.add(Control::label(QStringLiteral("Lbl2"), {8280, 360, 1815, 255}, QString()))
        .withFont(bold)
        .aligned(Align::Right);
    subType.footer.height = 0;

    l.detail.name = QStringLiteral("Section1");
    l.detail.height = 270;
    // The detail boxes repeat the lefts and widths of the captions in the sub type header, so a
    // column must be moved in both places, and in the totals for the amounts.
    l.detail.add(Control::field(QStringLiteral("Text9"), {0, 0, 1296, 255}, QStringLiteral("AccCode")));
    l.detail.add(Control::field(QStringLiteral("Text10"), {1296, 0, 5184, 255}, QStringLiteral("AccName")));
    l.detail.add(Control::moneyField(QStringLiteral("Text11"), {6480, 0, 1800, 255}, QStringLiteral("Debit"),
                                     AmountFormat))
        .aligned(Align::Right);
    l.detail.add(Control::moneyField(QStringLiteral("Text12"), {8280, 0, 1815, 255}, QStringLiteral("Credit"),
                                     AmountFormat))
        .aligned(Align::Right);

    report::setPrintedByPageFooter(l.pageFooter, width, 2880);

    l.reportFooter.name = QStringLiteral("Section5");
    l.reportFooter.height = 400;
    l.reportFooter.add(Control::label(QStringLiteral("TtlLbl"), {1296, 60, 5184, 255}, QString())).withFont(bold);
    // Adds up the account lines, not the net balances of the groups: lines of 500 debit and 800
    // credit total 500 and 800 here, while their group shows 300 Credit.
    l.reportFooter.add(Control::sum(QStringLiteral("Text13"), {6480, 60, 1800, 255}, QStringLiteral("Debit"),
                                    AmountFormat, ValueKind::Money))
        .withFont(bold)
        .aligned(Align::Right);
    l.reportFooter.add(Control::sum(QStringLiteral("Text14"), {8280, 60, 1815, 255}, QStringLiteral("Credit"),
                                    AmountFormat, ValueKind::Money))
        .withFont(bold)
        .aligned(Align::Right);
    return l;
}

report::HeaderCaptions accOBCaptions(const QString& bizName, const QString& userName, const QDate& yearStart,
                                     const QString& currencySymbol)
{
    report::HeaderCaptions c;
    c.bizName = bizName;
    c.userName = userName;
    // Each entry gives a section, a label in it and the text. Section5, Section8 and the label
    // names are set in accOBLayout, so a rename there must be made here too. The date shown is the
    // yearStart passed in, not the day of printing.
    c.own = {
        {QStringLiteral("Section4"), QStringLiteral("ReportDate"),
         QStringLiteral("As On ") + text::formatDate(yearStart, u"mmm dd, yyyy")},
        {QStringLiteral("Section5"), QStringLiteral("TtlLbl"), QStringLiteral("Totals  ") + currencySymbol},
        {QStringLiteral("Section8"), QStringLiteral("Lbl1"), QStringLiteral("Debit ") + currencySymbol},
        {QStringLiteral("Section8"), QStringLiteral("Lbl2"), QStringLiteral("Credit ") + currencySymbol},
    };
    return c;
}

} // namespace years

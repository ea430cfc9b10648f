/*
 * Builds, in memory, a grouped report layout and the rows that fill it, so layout tests need no
 * files or database. The two builders share nothing but column names: the layout's fields, sums
 * and group keys refer to the columns that the data builder declares. Each call returns a fresh
 * object, so a test may change captions or replace whole sections without affecting another.
 * PrintTo stays outside the namespace because GoogleTest finds it by argument-dependent lookup,
 * and QString is a global type.
 */
#pragma once
// Small layouts and data for the engine's tests.

#include "platform/report/DataSource.h"
#include "platform/report/Layout.h"

#include <QDate>

#include <memory>
#include <tuple>

#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace sample {

inline const QColor LightGrey(224, 224, 224);

// Statement lines grouped by region and party: a shaded region band, party heading, lines,
// party and region totals, a grand total, and the usual page footer.
inline report::Layout groupedStatement()
{
    using namespace report;
    Layout l;
    l.name = QStringLiteral("Statement");
    l.caption = QStringLiteral("Party Statement");
    l.page.paper = Paper::A5;
    l.page.leftMargin = l.page.rightMargin = 500;
    l.page.topMargin = l.page.bottomMargin = 500;
    // The width left on A5 between the margins, in twips: 148 mm is 8391, less 500 on each side
    // gives 7391. Full-width boxes and lines repeat this number, so a change of paper or margin
    // has to reach them too.
    l.reportWidth = 7391;

    l.reportHeader.name = QStringLiteral("Section4");
    l.reportHeader.height = 800;
    l.reportHeader.add(Control::label(QStringLiteral("CoName"), {0, 0, 7391, 400}, QStringLiteral("CoName")))
        .withFont({QStringLiteral("Arial"), 14.25, true});
    l.reportHeader.add(Control::label(QStringLiteral("RptLbl"), {0, 420, 7391, 300}, QStringLiteral("Party Statement")));

    // Headings and detail fields share their edges: 144 to 1444, 1500 to 5300 and 5400 to 7300.
    // Move a column in both sections, and in the totals that stand under it.
    l.pageHeader.name = QStringLiteral("Section2");
    l.pageHeader.height = 400;
    l.pageHeader.add(Control::box(QStringLiteral("Shape3"), {0, 0, 7391, 300}, LightGrey));
    l.pageHeader.add(Control::label(QStringLiteral("Label1"), {144, 0, 1300, 300}, QStringLiteral("Date")));
    l.pageHeader.add(Control::label(QStringLiteral("Label2"), {1500, 0, 3800, 300}, QStringLiteral("Description")));
    l.pageHeader.add(Control::label(QStringLiteral("Label3"), {5400, 0, 1900, 300}, QStringLiteral("Amount")))
        .aligned(Align::Right);

    Group& region = l.addGroup(QStringLiteral("Section6"), QStringLiteral("Section7"));
    region.keyColumns = QStringList{QStringLiteral("Region")};
    region.header.height = 400;
    region.header.add(Control::box(QStringLiteral("Shape1"), {0, 0, 7391, 340}, LightGrey));
    // Spelt "region" here but "Region" in the data, as "PARTY" is below, so these fields find
    // their columns only when names match regardless of case.
    region.header.add(Control::field(QStringLiteral("Text1"), {144, 20, 5000, 300}, QStringLiteral("region")))
        .withFont({QStringLiteral("Arial"), 9.75, true});
    region.footer.height = 400;
    region.footer.add(Control::label(QStringLiteral("Label5"), {1500, 0, 3800, 300}, QStringLiteral("Region Total")));
    region.footer.add(Control::sum(QStringLiteral("Function2"), {5400, 0, 1900, 300}, QStringLiteral("Amount"),
                                   QStringLiteral("#,##0.00;(#,##0.00)"), ValueKind::Money));

    // Added second, so party nests inside region. The reference to the region group is not used
    // after this call, so it does not matter whether adding a group moves the earlier one.
    Group& party = l.addGroup(QStringLiteral("Section8"), QStringLiteral("Section9"));
    party.keyColumns = QStringList{QStringLiteral("Party")};
    party.header.height = 300;
    party.header.add(Control::field(QStringLiteral("Text2"), {144, 0, 5000, 300}, QStringLiteral("PARTY")));
    party.footer.height = 300;
    party.footer.add(Control::line(QStringLiteral("Line2"), 5400, 0, 7300, 0));
    party.footer.add(Control::label(QStringLiteral("Label4"), {1500, 0, 3800, 300}, QStringLiteral("Party Total")));
    party.footer.add(Control::sum(QStringLiteral("Function1"), {5400, 0, 1900, 300}, QStringLiteral("Amount"),
                                  QStringLiteral("#,##0.00;(#,##0.00)"), ValueKind::Money));

    l.detail.name = QStringLiteral("Section1");
    // Page header and footer leave about 9906 of A5's 11906 twips, room for at most 24 lines of
    // 400. The pagination test's 64 lines, with their headings and totals, come to 32200 and so
    // need a fourth page, which that test requires.
    l.detail.height = 400;
    l.detail.add(Control::field(QStringLiteral("Text3"), {144, 0, 1300, 300}, QStringLiteral("TranDate"),
                                QStringLiteral("dd-MM-yy"), ValueKind::Date));
    l.detail.add(Control::field(QStringLiteral("Text4"), {1500, 0, 3800, 300}, QStringLiteral("Desc")));
    l.detail.add(Control::moneyField(QStringLiteral("Text5"), {5400, 0, 1900, 300}, QStringLiteral("Amount"),
                                     QStringLiteral("#,##0.00;(#,##0.00)")));

    l.pageFooter.name = QStringLiteral("Section3");
    l.pageFooter.height = 600;
    l.pageFooter.add(Control::line(QStringLiteral("Line1"), 0, 100, 7391, 100));
    l.pageFooter.add(Control::label(QStringLiteral("Label7"), {0, 200, 2000, 300}, QStringLiteral("Date %d")));
    // The pagination test matches this text exactly, double spaces included, with "..." in place
    // of %P while the page count is unknown.
    l.pageFooter.add(Control::label(QStringLiteral("Label10"), {2500, 200, 2400, 300}, QStringLiteral("Page  %p  of  %P")))
        .aligned(Align::Center);
    // Left empty for a test to fill through setCaption, which addresses it by the names "Section3"
    // and "PrintByLbl".
    l.pageFooter.add(Control::label(QStringLiteral("PrintByLbl"), {4900, 200, 2491, 300}, QString()))
        .aligned(Align::Right);

    l.reportFooter.name = QStringLiteral("Section5");
    l.reportFooter.height = 400;
    l.reportFooter.add(Control::box(QStringLiteral("Shape2"), {0, 0, 7391, 340}, LightGrey));
    l.reportFooter.add(Control::label(QStringLiteral("TtlLbl"), {1500, 20, 3800, 300}, QStringLiteral("Grand Total")));
    l.reportFooter.add(Control::sum(QStringLiteral("Function3"), {5400, 20, 1900, 300}, QStringLiteral("Amount"),
                                    QStringLiteral("#,##0.00;(#,##0.00)"), ValueKind::Money));
    return l;
}

// `count` lines per (region, party); line n (from 0) of a party is dated 2024-01-(n+1) and
// carries (n + 1) thousand and 25 cents; the fifth line of each party is a refund (negative).
inline std::shared_ptr<report::MemorySource> statementData(
    const QVector<std::tuple<QString, QString, int>>& parties)
{
    auto data = std::make_shared<report::MemorySource>(
        QStringList{QStringLiteral("Region"), QStringLiteral("Party"), QStringLiteral("TranDate"),
                    QStringLiteral("Desc"), QStringLiteral("Amount")});
    // Rows keep the order of the tuples and nothing here sorts them, so list the parties of one
    // region next to each other. A count above 31 would run past January and give invalid dates.
    for (const auto& [region, party, count] : parties)
        for (int n = 0; n < count; ++n) {
            qint64 raw = (n + 1) * 10000000LL + 2500;
            if (n == 4)
                raw = -raw;
            data->addRow({region, party, QDate(2024, 1, n + 1).toString(Qt::ISODate),
                          QStringLiteral("%1 line %2").arg(party).arg(n + 1), raw});
        }
    return data;
}

} // namespace sample

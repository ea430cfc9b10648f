// Every printed layout of the account reports, over the widest names and amounts: no text
// covers another or runs off the sheet, no amount loses a digit, and a landscape one spans its
// page.

#include "fixtures/LandscapeSpan.h"
#include "fixtures/LayoutFit.h"
#include "platform/report/DataSource.h"
#include "platform/report/Engine.h"
#include "platform/text/Format.h"
#include "platform/text/Money.h"
#include "reports/accounts/BalanceListLayout.h"
#include "reports/accounts/BalanceLists.h"
#include "reports/accounts/GJLayout.h"
#include "reports/accounts/LedgerLayouts.h"
#include "reports/accounts/StatementLayouts.h"
#include "reports/accounts/TrialBalanceLayouts.h"
#include "reports/common/ReportRules.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using fixtures::longCompanyName;
using fixtures::longCurrencySymbol;
using fixtures::longText;
using fixtures::longUserName;
using fixtures::widestAmountText;

// Lays out the account reports over made-up names and amounts and checks what would print; a
// checker answers with a text of faults, empty when there are none. The helpers above the tests
// build heading figures, and each test walks a table pairing a report's name with its layout, so
// that a failure says which report it came from. The first two tests leave the rows to the shared
// fixtures. The last two fill their own rows, set the heading on a copy of the layout, render it,
// then count lines or measure gaps. From and To are the period the headings print.
const QDate From(2026, 7, 1);
const QDate To(2027, 6, 30);

// The opening or closing total a balance list's form hands its layout, the sum of the balances
// the rows hold (twelve below nought, one above): "1099999999999.89 Credit ".
QString widestBalanceTotal()
{
    // Twelve balances below nought and one above net to eleven of them: 11 x 99,999,999,999.99 =
    // 1,099,999,999,999.89, and the minus sign turns the text to Credit. The factor RowsPerGroup -
    // 2 holds only while exactly one row of the group is above nought.
    return reports::balanceTotalText(text::Money::fromRaw(-(fixtures::RowsPerGroup - 2) * fixtures::WidestBalanceUnits));
}

// A ledger's balance as its window shows it, unsigned: "99999999999.99".
QString widestLedgerBalance()
{
    // Raw units are ten-thousandths, so a raw 1,234,500 is 123.45. The text carries no side; the
    // ledger's captions take "Dr" or "Cr" as an entry of its own.
    return text::formatNumber(text::Money::fromRaw(fixtures::WidestBalanceUnits), u"0.00");
}

// A balance list's heading as an ordinary company's print fills it, its totals in the billions.
void initOrdinaryHeader(report::Layout& layout)
{
    // Changes the layout it is given, so callers pass a copy. The totals are fixed texts that
    // nothing here adds up from the rows: the opening one equals thirty balances of
    // 123,456,789.12, and a test with other rows still prints the same heading.
    report::initReportHeader(layout, reports::balanceListCaptions(QStringLiteral("Tarvo Traders"), QStringLiteral("Admin"),
                                                                  QStringLiteral("Rs."), From, To,
                                                                  QStringLiteral("3703703673.60  Debit "),
                                                                  QStringLiteral("103703703600.00 Credit ")));
}

// The check is held as a function, so a layout is built and measured only when the loop reaches
// its case, with the case's name already in the trace.
struct LayoutCase {
    const char* name;
    std::function<QString()> faults;
};

// Each case gives the fixture a layout and the captions for its heading, both at their widest. A
// caption that outgrows its box shows up here just as a row's text does.
TEST(AccountLayoutsFitTest, NoTextCoversAnotherOrRunsOffThePage)
{
    using namespace reports;
    // The flags given to a trial balance's layout and to its captions must agree, or the heading
    // of one form would be measured on the columns of another. The first flag chooses the
    // six-column form, the names without a closing 2.
    const LayoutCase cases[] = {
        {"AccBalRpt", [] {
             return fixtures::layoutFitFaults(trialBalanceLayout(true, true),
                                              trialBalanceCaptions(true, true, true, longCompanyName(), longUserName(),
                                                                   longCurrencySymbol(), From, To, widestBalanceTotal(),
                                                                   widestBalanceTotal()));
         }},
        {"AccBalRpt2", [] {
             return fixtures::layoutFitFaults(trialBalanceLayout(false, true),
                                              trialBalanceCaptions(false, true, true, longCompanyName(), longUserName(),
                                                                   longCurrencySymbol(), From, To, widestBalanceTotal(),
                                                                   widestBalanceTotal()));
         }},
        {"AccBalRptRange", [] {
             return fixtures::layoutFitFaults(trialBalanceLayout(true, false),
                                              trialBalanceCaptions(true, false, true, longCompanyName(), longUserName(),
                                                                   longCurrencySymbol(), From, To, widestBalanceTotal(),
                                                                   widestBalanceTotal()));
         }},
        {"AccBalRptRange2", [] {
             return fixtures::layoutFitFaults(trialBalanceLayout(false, false),
                                              trialBalanceCaptions(false, false, true, longCompanyName(), longUserName(),
                                                                   longCurrencySymbol(), From, To, widestBalanceTotal(),
                                                                   widestBalanceTotal()));
         }},
        {"AccBalRptCus", [] {
             // The three balance lists share one set of captions; only the kind given to the
             // layout differs between them.
             return fixtures::layoutFitFaults(balanceListLayout(BalanceListKind::Customers),
                                              balanceListCaptions(longCompanyName(), longUserName(), longCurrencySymbol(),
                                                                  From, To, widestBalanceTotal(), widestBalanceTotal()));
         }},
        {"AccBalRptSup", [] {
             return fixtures::layoutFitFaults(balanceListLayout(BalanceListKind::Vendors),
                                              balanceListCaptions(longCompanyName(), longUserName(), longCurrencySymbol(),
                                                                  From, To, widestBalanceTotal(), widestBalanceTotal()));
         }},
        {"AccBalRptCash", [] {
             return fixtures::layoutFitFaults(balanceListLayout(BalanceListKind::CashAndBank),
                                              balanceListCaptions(longCompanyName(), longUserName(), longCurrencySymbol(),
                                                                  From, To, widestBalanceTotal(), widestBalanceTotal()));
         }},
        {"IncStatement", [] {
             // The statements take their period as one ready-made text in place of two dates, so
             // sixty characters stand in for the longest wording.
             return fixtures::layoutFitFaults(incStatementLayout(),
                                              incStatementCaptions(longCompanyName(), longUserName(), longCurrencySymbol(),
                                                                   longText(60)));
         }},
        {"BalSheet", [] {
             return fixtures::layoutFitFaults(balSheetLayout(), balSheetCaptions(longCompanyName(), longUserName(),
                                                                                 longCurrencySymbol(), longText(60)));
         }},
        {"GJ", [] {
             // Landscape, it prints across its page.
             return fixtures::layoutFitFaults(gjLayout(), gjCaptions(longCompanyName(), longUserName(),
                                                                     longCurrencySymbol(), From, To))
                    + fixtures::landscapeSpanFaults(gjLayout());
         }},
        {"AccLedger", [] {
             // The entries are filled by position, so their order must follow the struct's fields.
             // Each balance is followed by its side, since the amount is printed unsigned.
             AccLedgerTexts texts{QStringLiteral("10101001"), longText(255), longText(60), longText(40),
                                 widestLedgerBalance(), QStringLiteral("Dr"), widestLedgerBalance(), QStringLiteral("Dr")};
             return fixtures::layoutFitFaults(accLedgerLayout(), accLedgerCaptions(longCompanyName(), longUserName(),
                                                                                   longCurrencySymbol(), texts));
         }},
        {"AccLedgerMulti", [] {
             return fixtures::layoutFitFaults(accLedgerMultiLayout(true, false),
                                              accLedgerMultiCaptions(longCompanyName(), longUserName(),
                                                                     longCurrencySymbol(), longText(60)));
         }},
        {"AccLedgerMulti without a period, a page to each account", [] {
             // The second form of the same layout: an empty period text goes with the first flag
             // being false, and the second flag starts each account on a new page. Both change
             // what is placed where, so the form needs its own check.
             return fixtures::layoutFitFaults(accLedgerMultiLayout(false, true),
                                              accLedgerMultiCaptions(longCompanyName(), longUserName(),
                                                                     longCurrencySymbol(), QString()));
         }},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Compared as std::string so that a failure prints the faults as readable text.
        EXPECT_EQ(c.faults().toStdString(), std::string());
    }
}

// Holds the layout itself and not a check, because the one fixture call in the loop serves every
// case and needs no captions.
struct NamedLayout {
    const char* name;
    report::Layout layout;
};

// Over the names and amounts a business commonly prints, an account's name of sixty
// characters beside the balances prints on at most two lines.
TEST(AccountLayoutsFitTest, AnOrdinaryNameBesideTheBalancesKeepsTwoLines)
{
    using namespace reports;
    // The several-account ledger stands here in one form only, with its period; the other reports
    // are the same ones the widest-text test goes through.
    const NamedLayout cases[] = {
        {"AccBalRpt", trialBalanceLayout(true, true)},
        {"AccBalRpt2", trialBalanceLayout(false, true)},
        {"AccBalRptRange", trialBalanceLayout(true, false)},
        {"AccBalRptRange2", trialBalanceLayout(false, false)},
        {"AccBalRptCus", balanceListLayout(BalanceListKind::Customers)},
        {"AccBalRptSup", balanceListLayout(BalanceListKind::Vendors)},
        {"AccBalRptCash", balanceListLayout(BalanceListKind::CashAndBank)},
        {"IncStatement", incStatementLayout()},
        {"BalSheet", balSheetLayout()},
        {"GJ", gjLayout()},
        {"AccLedger", accLedgerLayout()},
        {"AccLedgerMulti", accLedgerMultiLayout(true, false)},
    };
    for (const NamedLayout& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture brings its own ordinary rows, so a layout added to the table needs nothing
        // but its name and the layout.
        EXPECT_EQ(fixtures::ordinaryNameFaults(c.layout).toStdString(), std::string());
    }
}

// Thirty accounts of a book whose balances run to hundreds of millions, their debit and credit
// totals to billions: the columns print as drawn, portrait, while the names are short; beside
// names of sixty characters, which would take three lines there, the list turns landscape and
// each name keeps two lines. Every amount prints whole either way.
TEST(AccountLayoutsFitTest, ALongNameBesideLargeBalancesTurnsTheListRatherThanTakeThreeLines)
{
    using namespace reports;
    // Exactly sixty characters. A shorter name might fit two lines in the portrait columns, and
    // the list would then have no reason to turn.
    const QString longName = QStringLiteral("Short Code Biscuits Assorted Cream Family Pack Chocolate Van");
    // These layouts read the same eight row fields, so one set of rows serves them all.
    const struct {
        const char* name;
        report::Layout layout;
    } layouts[] = {
        {"AccBalRptCus", balanceListLayout(BalanceListKind::Customers)},
        {"AccBalRptSup", balanceListLayout(BalanceListKind::Vendors)},
        {"AccBalRptCash", balanceListLayout(BalanceListKind::CashAndBank)},
        {"AccBalRptRange", trialBalanceLayout(true, false)},
    };
    const struct {
        bool longNames;
        report::Orientation orientation;
        int nameLines;
    } cases[] = {
        {false, report::Orientation::Portrait, 30},
        {true, report::Orientation::Landscape, 60},
    };
    const auto money = [](qint64 units) { return QVariant::fromValue(text::Money::fromRaw(units)); };
    for (const auto& l : layouts)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(l.name) + (c.longNames ? ", long names" : ", short names"));
            report::MemorySource rows(
                {"AccCode", "AccName", "OBalance", "OStatus", "Debits", "Credits", "CBalance", "CStatus"});
            // Account codes run from 12001000 to 12001029, the number padded to two digits to keep
            // every code eight wide. In raw units the opening balance is 123,456,789.12, debits
            // 456,789,100.00, credits 987,654,321.00 and closing 345,678,912.00. The balances are
            // given, not worked out from the movements: only their widths matter here.
            for (int i = 0; i < 30; ++i)
                rows.addRow({QStringLiteral("120010%1").arg(i, 2, 10, QLatin1Char('0')),
                             c.longNames ? longName : QStringLiteral("Customer %1").arg(i), money(1'234'567'891'200),
                             QStringLiteral("Debit"), money(4'567'891'000'000), money(9'876'543'210'000),
                             money(3'456'789'120'000), QStringLiteral("Credit")});
            // A fresh copy for each case, because setting the heading changes the layout and the
            // table's own entry serves both the short and the long names.
            report::Layout layout = l.layout;
            initOrdinaryHeader(layout);
            const report::Document doc = report::render(layout, &rows);
            EXPECT_EQ(doc.orientation, c.orientation);
            // A name that wraps gives one text run for each printed line, so counting the runs of
            // the name's control over all pages counts its lines.
            int nameLines = 0;
            for (const report::Page& page : doc.pages)
                for (const report::TextRun& run : page.texts)
                    nameLines += run.control == QLatin1String("Section1/Text2");
            EXPECT_EQ(nameLines, c.nameLines);
            // Turning the page must not cost a digit or make texts overlap, so the same document
            // is also put through the general fit check.
            EXPECT_EQ(fixtures::fitFaults(QString::fromLatin1(l.name), doc).toStdString(), std::string());
        }
}

// Debits of hundreds of millions and credits beside opening and closing balances in the
// billions: the lists and the six-column trial balance stay portrait, each figure a space of
// its face (2.29 pt) and the gap inside its column (2.06 pt) clear of the one before it.
TEST(AccountLayoutsFitTest, FiguresInTheBillionsKeepASpaceFromTheirNeighbours)
{
    using namespace reports;
    // Takes cents, unlike the helper of the same name in the test before it: 9,876,543,210 cents
    // become 987,654,321,000 raw units, printed as 98,765,432.10.
    const auto money = [](qint64 cents) { return QVariant::fromValue(text::Money::fromRaw(cents * 100)); };
    const struct {
        const char* name;
        report::Layout layout;
    } layouts[] = {
        {"AccBalRptCus", balanceListLayout(BalanceListKind::Customers)},
        {"AccBalRptRange", trialBalanceLayout(true, false)},
    };
    for (const auto& l : layouts) {
        SCOPED_TRACE(l.name);
        report::MemorySource rows({"AccCode", "AccName", "OBalance", "OStatus", "Debits", "Credits", "CBalance", "CStatus"});
        for (int i = 0; i < 20; ++i) {
            // Odd rows carry 10,123,468,968.28 as opening, debits and closing, even rows much
            // smaller figures, so wide and narrow amounts share a column. Credits stay at
            // 123,468,968.29 in all twenty rows, which gives their total of 2,469,379,365.80.
            const bool billions = i % 2 == 1;
            rows.addRow({QStringLiteral("120010%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Customer %1").arg(i),
                         money(billions ? 1'012'346'896'828 : 1'234'567'891), QStringLiteral("Debit"),
                         money(billions ? 1'012'346'896'828 : 9'876'543'210), money(12'346'896'829),
                         money(billions ? 1'012'346'896'828 : 12'346'896'829), QStringLiteral("Credit")});
        }
        report::Layout layout = l.layout;
        initOrdinaryHeader(layout);
        const report::Document doc = report::render(layout, &rows);
        // Checked first because the gaps below are those of the portrait columns; on a landscape
        // page they would come out different.
        EXPECT_EQ(doc.orientation, report::Orientation::Portrait);
        EXPECT_EQ(fixtures::figureGapFaults(layout, doc).toStdString(), std::string());
        EXPECT_EQ(fixtures::fitFaults(layout.name, doc).toStdString(), std::string());
        // "98,765,432.10" beside "123,468,968.29" (the credits' column as wide as its total,
        // "2,469,379,365.80", grouped as its figures are); "123,468,968.29" beside
        // "10,123,468,968.28".
        EXPECT_NEAR(fixtures::nearestGap(doc, QStringLiteral("Section1/Text5"), QStringLiteral("Section1/Text6")), 17.81, 0.01);
        // The tightest pair: 4.40 is barely over the 2.29 + 2.06 = 4.35 that a space and the
        // column's inner gap need. With a tolerance of 0.01, a change of face, column width or
        // grouping shows here at once.
        EXPECT_NEAR(fixtures::nearestGap(doc, QStringLiteral("Section1/Text6"), QStringLiteral("Section1/Text7")), 4.40, 0.01);
    }
}

} // namespace

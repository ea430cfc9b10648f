// The printed day book read back from its page model: the lines the grid shows, the period,
// the captions with the currency symbol, the totals; printing leaves the day book's lines.

#include "DayBookFixture.h"

#include <QPushButton>
#include <QTest>

#include <cstdlib>

namespace {

TEST_F(DayBookTest, PrintedDayBookShowsTheGridsLinesAndTotals)
{
    // The book is written before the window opens, and "Print" is pressed without "Display", so
    // printing has to fetch the lines itself.
    writeUsualDay();
    reports::DailyJournal* form = openDayBook();
    ASSERT_NE(form, nullptr);
    // Wider than the single day that has documents: the heading must show the chosen period, not
    // the dates of the lines found.
    setPeriod(form, QDate(2026, 12, 1), QDate(2026, 12, 31));
    QTest::mouseClick(form->PrintBttn, Qt::LeftButton);
    // Must stop the test when nothing was printed, since front() on an empty vector is undefined.
    ASSERT_EQ(previews.size(), 1u);
    const report::Document& doc = previews.front();
    EXPECT_EQ(doc.title, QStringLiteral("General Journal"));
    EXPECT_EQ(doc.orientation, report::Orientation::Landscape);
    // The page itself must be wider than high, not just flagged as landscape.
    EXPECT_GT(doc.pageSize.width(), doc.pageSize.height());
    // Empty cells leave no trace in this text, so a debit line and a credit line look alike, such
    // as 300.00 and 500.00 of JV 1. The cancelled receipt is printed and totalled like the others,
    // without the word "Cancelled" that the grid shows.
    EXPECT_EQ(doc.text(), QStringLiteral("--- page 1 ---\n"
                                         "Tarvo Traders\n"
                                         "Journal Report\n"
                                         "For The Period From  December 01, 2026  To  December 31, 2026\n"
                                         "Tran. No. | Date | Acc Code | Account Name | Description | Debit Rs. | Credit Rs.\n"
                                         "JV 1 | 12-12-26 | 50001004 | Carriage & Freight Inwards | Freight Jan | 300.00\n"
                                         "JV 1 | 12-12-26 | 60001001 | Carriage & Freight Outwards | Month end | 200.00\n"
                                         "JV 1 | 12-12-26 | 10001001 | Cash in Hand | Month end | 500.00\n"
                                         "PCP 1 | 12-12-26 | 60001001 | Carriage & Freight Outwards | Freight | 80.00\n"
                                         "PCP 1 | 12-12-26 | 50001004 | Carriage & Freight Inwards | Loading | 45.50\n"
                                         "PCP 1 | 12-12-26 | 11001001 | Petty Bank | Freight | 80.00\n"
                                         "PCP 1 | 12-12-26 | 11001001 | Petty Bank | Loading | 45.50\n"
                                         "PCR 1 | 12-12-26 | 11001001 | Petty Bank | Scrap sold | 40.00\n"
                                         "PCR 1 | 12-12-26 | 40001001 | Sales | Scrap sold | 40.00\n"
                                         "Totals  Rs. | 665.50 | 665.50\n"
                                         "Printed By: Admin | Page  1  of  1 | Date 12-12-2026"));
    // The text does not say which column an amount stands in: its place does. The credit
    // column ends where its caption ends, the debit column where "Debit Rs." ends.
    const auto rightEdge = [&](int line, const QString& text) {
        for (const report::TextRun& run : doc.pages[0].texts)
            if (run.text == text && (line < 0 || std::abs(run.rect.top() - line) < 60))
                return run.rect.right();
        return -1;
    };
    const int debitEdge = rightEdge(-1, QStringLiteral("Debit Rs."));
    const int creditEdge = rightEdge(-1, QStringLiteral("Credit Rs."));
    // Guards the comparisons below: with equal edges they could not tell a debit from a credit. It
    // also proves that the credit caption was found, as a missing one would give -1.
    ASSERT_GT(creditEdge, debitEdge);
    // Finds a printed line by two of its cells, because one may not be enough: "Month end" stands
    // on two lines of the journal voucher and "Scrap sold" on both lines of the receipt. Cells
    // less than 60 units apart in height count as one line.
    const auto lineTop = [&](const QString& account, const QString& desc) {
        int accountTop = -1;
        for (const report::TextRun& run : doc.pages[0].texts)
            if (run.text == account)
                for (const report::TextRun& other : doc.pages[0].texts)
                    if (other.text == desc && std::abs(other.rect.top() - run.rect.top()) < 60)
                        accountTop = run.rect.top();
        return accountTop;
    };
    // The cash line of the journal voucher is a credit, so its amount must end under "Credit Rs.".
    EXPECT_EQ(rightEdge(lineTop(QStringLiteral("Cash in Hand"), QStringLiteral("Month end")), QStringLiteral("500.00")),
              creditEdge);
    // "40.00" is printed twice, first as the bank's debit and then as the credit to Sales, so the
    // search has to be tied to the Sales line.
    EXPECT_EQ(rightEdge(lineTop(QStringLiteral("Sales"), QStringLiteral("Scrap sold")), QStringLiteral("40.00")),
              creditEdge);
    // This amount occurs once on the page, so no line is needed to find it.
    EXPECT_EQ(rightEdge(-1, QStringLiteral("300.00")), debitEdge);
    // "Print" ran the query: the grid shows what was printed, and keeps it; the printout's
    // rows went with its preview.
    EXPECT_EQ(form->GJGrid->model()->rowCount(), 9);
    // GJQry feeds the grid and stays open after printing, while GJPrint, which served the
    // printout, must be closed again.
    EXPECT_TRUE(form->GJQry().isOpen());
    EXPECT_FALSE(form->GJPrint.isOpen());
    EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();

    QTest::mouseClick(form->PrintBttn, Qt::LeftButton);
    ASSERT_EQ(previews.size(), 2u);
    EXPECT_EQ(previews[1].text(), doc.text());
}

TEST_F(DayBookTest, PrintedEmptyPeriodAndNegativeAmounts)
{
    // The book is empty and no period is set, so this also checks the dates the window starts
    // with: today for both, as the printed heading shows.
    reports::DailyJournal* form = openDayBook();
    ASSERT_NE(form, nullptr);
    QTest::mouseClick(form->PrintBttn, Qt::LeftButton);
    ASSERT_EQ(previews.size(), 1u);
    // A period without lines still gives a full page with headings and footer, and its totals read
    // 0.00 instead of being blank.
    EXPECT_EQ(previews[0].text(), QStringLiteral("--- page 1 ---\n"
                                                 "Tarvo Traders\n"
                                                 "Journal Report\n"
                                                 "For The Period From  December 12, 2026  To  December 12, 2026\n"
                                                 "Tran. No. | Date | Acc Code | Account Name | Description | Debit Rs. | "
                                                 "Credit Rs.\n"
                                                 "Totals  Rs. | 0.00 | 0.00\n"
                                                 "Printed By: Admin | Page  1  of  1 | Date 12-12-2026"));

    // Added while the day book is already open, so the second "Print" passes only if it reads the
    // book again.
    const qint64 jv = db.addDocument(41, 3, db.today());
    // A negative amount stays on its own side: -1250 as a debit is printed in brackets in the
    // debit column and not moved to the credits. The totals use the same form.
    db.addDebit(jv, 50001004, amount("-1250"));
    db.addCredit(jv, 10001001, amount("-1250"));
    QTest::mouseClick(form->PrintBttn, Qt::LeftButton);
    ASSERT_EQ(previews.size(), 2u);
    EXPECT_EQ(previews[1].text(), QStringLiteral("--- page 1 ---\n"
                                                 "Tarvo Traders\n"
                                                 "Journal Report\n"
                                                 "For The Period From  December 12, 2026  To  December 12, 2026\n"
                                                 "Tran. No. | Date | Acc Code | Account Name | Description | Debit Rs. | "
                                                 "Credit Rs.\n"
                                                 "JV 3 | 12-12-26 | 50001004 | Carriage & Freight Inwards | (1,250.00)\n"
                                                 "JV 3 | 12-12-26 | 10001001 | Cash in Hand | (1,250.00)\n"
                                                 "Totals  Rs. | (1,250.00) | (1,250.00)\n"
                                                 "Printed By: Admin | Page  1  of  1 | Date 12-12-2026"));
}

} // namespace

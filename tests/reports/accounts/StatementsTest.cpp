// The income statement and the balance sheet: the worked example read back from the printed
// statements, TempBS, the period options, the refusal of a reversed period, a year without
// its closing entry, and the weighted-average cost the statements share with every report.

#include "AccountBookFixture.h"
#include "reports/accounts/StatementForms.h"
#include "reports/accounts/StatementRules.h"
#include "platform/db/Value.h"
#include "platform/text/Format.h"
#include "shell/StockCost.h"

#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// These tests run the two statement windows against a small worked book and compare the printed
// text, the messages and the stored figures with exact values. SetUp lays the book down afresh for
// each test, then view() drives a window from its button through its two timers, after which the
// captured preview, the TempBS rows or the service's messages are checked. The last test needs no
// window and calls the cost functions directly. Stock figures in the expected text rest on the one
// Tea receipt made in SetUp, so changing that receipt changes both statements.
class StatementsTest : public AccountBookTest {
protected:
    void SetUp() override
    {
        AccountBookTest::SetUp();
        writeYearBook();
        fixtures::Item tea;
        tea.name = QStringLiteral("Tea");
        tea.valuationCost = 30;
        // Without the flag the cost stays at the stored 30 whatever is received, so the stock
        // figure doesn't depend on the averaging tested in WeightedCostRule.
        tea.weightedAverage = false;
        item = db.addItem(tea);
        const qint64 bill = db.addDocument(22, 1, QDate(2026, 8, 1));
        // 10 cartons at 30 give the closing stock of 300 that both statements carry; the income
        // statement's cost of sales of 200 is what remains of the opening inventory after it.
        db.addStockIn(bill, item, 10, amount("30"));
    }

    // View, then both deferred steps, as the timers would run them.
    template <typename Form>
    static void view(Form& f)
    {
        // The click alone prints nothing: it must come first to start the run, and the timers must
        // fire in this order for the preview to be complete when view() returns.
        f.PreviewBttn->click();
        f.Timer1.fireNow();
        f.Timer2.fireNow();
    }

    // TempBS as text, one line a row, so that a single comparison catches a missing, extra or
    // misplaced row as well as a wrong balance.
    QString tempBS()
    {
        QStringList rows;
        // The sort is needed because SQL promises no row order without it; it also puts the
        // period's profit, TypeID 9999, last.
        db.conn().forEachRow(QStringLiteral("SELECT TypeID, NatureID, Type, Balance FROM TempBS ORDER BY TypeID"), {},
                             [&](const std::vector<QVariant>& r) {
                                 rows << QStringLiteral("%1 %2 %3 %4")
                                             .arg(r[0].toString(), r[1].toString(), r[2].toString(),
                                                  text::formatNumber(db::value::toMoney(r[3]), u"0.00"));
                                 return true;
                             });
        return rows.join(u'\n');
    }

    // Tea's item code as addItem returned it, set again for each test.
    QString item;
};

TEST_F(StatementsTest, IncomeStatementOfTheWorkedExample)
{
    reports::IncomeStatement f(*parent);
    // A fresh window starts on the first option, with today's date shown but locked; the test
    // leaves that choice alone, so the statement runs up to 12 December 2026.
    EXPECT_TRUE(f.Period[0]->isChecked());
    EXPECT_EQ(f.DateUpto->date(), db.today());
    EXPECT_FALSE(f.DateUpto->isEnabled());
    view(f);
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0].title, QStringLiteral("Income Statement"));
    // The figures tie together: sales of 320 less cost of sales of 200 give revenue of 120, and
    // with no expenses the net profit is also 120.
    EXPECT_EQ(previews[0].text(), QStringLiteral("--- page 1 ---\n"
                                                 "Tarvo Traders\n"
                                                 "Income Statement\n"
                                                 "For The Period Ended On  December 12, 2026\n"
                                                 "Amount Rs.\n"
                                                 "Sales\n"
                                                 "Sales | 320\n"
                                                 "Cost of Sales\n"
                                                 "Cost of Sales | (200)\n"
                                                 "Revenue | 120\n"
                                                 "Selling & Distribution Expenses\n"
                                                 "Selling & Distribution Expenses | 0\n"
                                                 "Administrative Expenses\n"
                                                 "Financial Charges\n"
                                                 "Taxation\n"
                                                 "Expenses | 0\n"
                                                 "Net Profit / (Loss) for the Period | 120\n"
                                                 "Date 12-12-2026 | Page  1  of  1 | Printed By: Admin"));
    // The closing entry carries the stock up to today on both lines; the layout released its data.
    EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT TranDate FROM Transactions WHERE TranType = 51")).toString(),
              QStringLiteral("2026-12-12"));
    EXPECT_FALSE(f.PLSRst.isOpen());
    // The button must be usable again once both timers have run, or the window could print only
    // once.
    EXPECT_TRUE(f.PreviewBttn->isEnabled());
    EXPECT_TRUE(svc.messages().isEmpty());
}

TEST_F(StatementsTest, IncomeStatementPeriodsAndTheReversedPeriod)
{
    reports::IncomeStatement f(*parent);
    // One choice of period and what it should print. A null date means that the option doesn't use
    // that control, and the loop leaves it untouched.
    struct Case {
        int option;
        QDate upto;
        QDate from;
        QDate to;
        const char* period;
        const char* net;
    };
    // In the first case there are no sales yet, so 300 of closing stock against 500 of opening
    // inventory gives (200). In the second, sales of 320 plus the stock's rise of 300 give 620,
    // because the 500 isn't charged.
    const Case cases[] = {
        // Up to the day before the sale: only the opening inventory less the closing stock.
        {1, QDate(2026, 8, 9), {}, {}, "For The Period Ended On  August 09, 2026", "Net Profit / (Loss) for the Period | (200)"},
        // From the year's first day: the opening entry stays out; the stock's change (300 - 0) is posted.
        {2, {}, QDate(2026, 7, 1), QDate(2026, 12, 31), "For The Period From  July 01, 2026  To  December 31, 2026",
         "Net Profit / (Loss) for the Period | 620"},
    };
    for (const Case& c : cases) {
        // The same window serves every case, so the earlier preview has to go before the count of
        // one can hold.
        previews.clear();
        f.Period[size_t(c.option)]->setChecked(true);
        if (c.upto.isValid())
            f.DateUpto->setDate(c.upto);
        if (c.from.isValid()) {
            f.DateFrom->setDate(c.from);
            f.DateTo->setDate(c.to);
        }
        view(f);
        ASSERT_EQ(previews.size(), 1u) << c.period;
        const QStringList lines = previews[0].text().split(u'\n');
        EXPECT_EQ(lines.value(3), QString::fromLatin1(c.period));
        EXPECT_TRUE(lines.contains(QString::fromLatin1(c.net))) << previews[0].text().toStdString();
    }
    previews.clear();
    // The third option is still checked from the last case, so these two dates are the ones read.
    // They are reversed by a single day, the smallest period that must be refused.
    f.DateFrom->setDate(QDate(2027, 1, 2));
    f.DateTo->setDate(QDate(2027, 1, 1));
    f.PreviewBttn->click();
    // A count of one also shows that the two valid periods raised no message.
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().text, QStringLiteral("The ending date should be greater than the beginning date."));
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Invalid Date"));
    // The refusal comes during the click itself: the first timer is never armed, so no later step
    // can print the reversed period.
    EXPECT_FALSE(f.Timer1.isArmed());
    EXPECT_TRUE(f.PreviewBttn->isEnabled());
}

TEST_F(StatementsTest, BalanceSheetOfTheWorkedExample)
{
    reports::BalanceSheet f(*parent);
    // The second option takes the date from DateOn. The year's end lies after today, which is why
    // the heading says June 30, 2027 while the footer keeps 12-12-2026.
    f.Period[1]->setChecked(true);
    f.DateOn->setDate(QDate(2027, 6, 30));
    view(f);
    // NatureID sorts the rows into the printed groups: 10 for current assets, 20 for current
    // liabilities, 30 for capital and reserves. Accounts with nothing in them still get a row at
    // 0.00.
    EXPECT_EQ(tempBS(), QStringLiteral("100 10 Cash 1200.00\n"
                                       "110 10 Banks 0.00\n"
                                       "120 10 Customers 120.00\n"
                                       "130 10 Stock in Trade 300.00\n"
                                       "140 10 Advance Tax 0.00\n"
                                       "210 20 Suppliers 0.00\n"
                                       "220 20 Taxes Deducted 0.00\n"
                                       "320 30 Reserves 1500.00\n"
                                       "9999 30 Profit / (Loss) For The Period 120.00"));
    ASSERT_EQ(previews.size(), 1u);
    const report::Document& doc = previews[0];
    // Assets take the first page and equity and liabilities the second. Both must total 1,620:
    // 1,200 + 120 + 300 on one side, 1,500 + 120 on the other. A group without rows still prints
    // its heading and a 0.
    ASSERT_EQ(doc.pages.size(), 2);
    EXPECT_EQ(doc.pageText(0), QStringLiteral("Tarvo Traders\n"
                                              "Balance Sheet\n"
                                              "As On  June 30, 2027\n"
                                              "Amount Rs.\n"
                                              "Assets\n"
                                              "Current Assets\n"
                                              "Cash | 1,200\n"
                                              "Banks | 0\n"
                                              "Customers | 120\n"
                                              "Stock in Trade | 300\n"
                                              "Advance Tax | 0\n"
                                              "1,620\n"
                                              "Non-Current Assets\n"
                                              "0\n"
                                              "Total | Assets | 1,620\n"
                                              "Date 12-12-2026 | Page  1  of  2 | Printed By: Admin"));
    EXPECT_EQ(doc.pageText(1), QStringLiteral("Tarvo Traders\n"
                                              "Balance Sheet\n"
                                              "As On  June 30, 2027\n"
                                              "Amount Rs.\n"
                                              "Equity & Liabilities\n"
                                              "Current Liabilities\n"
                                              "Suppliers | 0\n"
                                              "Taxes Deducted | 0\n"
                                              "0\n"
                                              "Non-Current Liabilities\n"
                                              "0\n"
                                              "Capital & Reserves\n"
                                              "Reserves | 1,500\n"
                                              "Profit / (Loss) For The Period | 120\n"
                                              "1,620\n"
                                              "Total | Equity & Liabilities | 1,620\n"
                                              "Date 12-12-2026 | Page  2  of  2 | Printed By: Admin"));
    EXPECT_FALSE(f.BSRptRst.isOpen());
    EXPECT_TRUE(f.PreviewBttn->isEnabled());
}

TEST_F(StatementsTest, AYearWithoutItsClosingEntryStopsBothStatements)
{
    db.conn().execute(QStringLiteral("DELETE FROM Transactions WHERE TranType = 51"));
    // A marker row, there to show whether the stopped balance sheet has refilled the table.
    db.conn().execute(QStringLiteral("INSERT INTO TempBS (TypeID, NatureID, Type, Balance) VALUES (1, 10, 'Kept', 5)"));
    reports::BalanceSheet bs(*parent);
    view(bs);
    reports::IncomeStatement is(*parent);
    view(is);
    // One message from each window; neither may repeat it when the timers fire.
    ASSERT_EQ(svc.messages().size(), 2);
    for (const auto& m : svc.messages())
        EXPECT_EQ(m.text, QStringLiteral("The closing entry of this financial year is missing."));
    EXPECT_TRUE(previews.empty());
    // The marker is still the only row, so the run stopped before it replaced the table's contents
    // with account rows.
    EXPECT_EQ(tempBS(), QStringLiteral("1 10 Kept 0.00"));
    EXPECT_TRUE(bs.PreviewBttn->isEnabled());
    EXPECT_TRUE(is.PreviewBttn->isEnabled());
}

// One rule of the weighted-average cost for the statements, the reports and CostTimer.
TEST_F(StatementsTest, WeightedCostRule)
{
    // Each item starts at a different cost (1, 7, 9, 5), so a cost that was kept can be told from
    // one that was worked out.
    const auto addItem = [&](const char* name, double cost, bool weighted) {
        fixtures::Item i;
        i.name = QString::fromLatin1(name);
        i.valuationCost = cost;
        i.weightedAverage = weighted;
        return db.addItem(i);
    };
    const QString mixed = addItem("Mixed", 1, true);    // bill 10 @ 20, sale return 10 @ 50
    const QString none = addItem("None", 7, true);      // no receipt: keeps its cost
    const QString flat = addItem("Flat", 9, false);     // not flagged: never written
    const QString zero = addItem("Zero", 5, true);      // received 0 cartons
    const qint64 bill = db.addDocument(22, 2, QDate(2026, 9, 1));
    db.addStockIn(bill, mixed, 10, amount("20"));
    db.addStockIn(bill, flat, 10, amount("20"));
    // A receipt of nothing is not the same as no receipt: the cost becomes 0 without a division by
    // zero, while None keeps its 7.
    db.addStockIn(bill, zero, 0, amount("20"));
    const qint64 back = db.addDocument(35, 1, QDate(2026, 9, 2));
    db.addStockIn(back, mixed, 10, amount("50"));
    const qint64 later = db.addDocument(22, 3, QDate(2026, 11, 1));
    db.addStockIn(later, mixed, 10, amount("50"));

    // The cost of each item as of a date, then as the refresh stores it.
    const auto costs = [&](const shell::CostDate& when) {
        QStringList out;
        for (const QString& code : {mixed, none, flat, zero})
            out << text::plainNumber(*shell::itemCost(db.conn(), code, when));
        return out.join(u' ');
    };
    struct Case {
        const char* name;
        shell::CostDate when;
        const char* expected;
    };
    // Mixed costs 20 while only the first bill counts; from 1 November it is (10 x 20 + 10 x 50) /
    // 20 = 35. Counting the return would give 35 already in September and 40 at the end. The flag
    // set to true leaves out the date itself, and a null date sets no limit.
    const Case cases[] = {
        // The sale return at 50 never moves the cost.
        {"up to 30 September", {1, QDate(2026, 9, 30), false, {}}, "20 7 9 0"},
        {"before 1 November", {1, QDate(2026, 11, 1), true, {}}, "20 7 9 0"},
        {"up to 1 November", {1, QDate(2026, 11, 1), false, {}}, "35 7 9 0"},
        {"the whole year", {1, QDate(), false, {}}, "35 7 9 0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(costs(c.when), QString::fromLatin1(c.expected)) << c.name;
    // The main window's refresh stores the cost of the year's end, by the same rule.
    db.conn().execute(QStringLiteral("UPDATE StockLevel3 SET ValuationCost2 = 1 WHERE ItemCode = ?"), {mixed});
    // The stored cost was put back to 1 just before, so the 35 read below can only come from this
    // call. The count leaves out None, which has no receipt, and the unflagged Flat and Tea.
    EXPECT_EQ(shell::refreshWeightedCosts(db.conn(), 1, QDate(2027, 6, 30), appdb::CountedKinds()), 2); // Mixed and Zero
    QStringList stored;
    for (const QString& code : {mixed, none, flat, zero})
        stored << db.conn().scalar(QStringLiteral("SELECT ValuationCost2 FROM StockLevel3 WHERE ItemCode = ?"), {code})
                      .toString();
    // The stored costs must equal those worked out for the whole year above, item by item.
    EXPECT_EQ(stored.join(u' '), QStringLiteral("35 7 9 0"));
}

} // namespace

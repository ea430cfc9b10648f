// The trial balance window: the worked example in two and six columns after the closing-stock
// posting, the scopes, the refusals in order, a year without its closing entry, the ledger
// drill-down and the export of either list.

#include "AccountBookFixture.h"
#include "fixtures/WorkbookReader.h"
#include "platform/ui/PickList.h"
#include "reports/accounts/AccBalances.h"
#include "reports/accounts/AccLedgers.h"
#include "reports/accounts/BalanceRules.h"
#include "years/StockValuation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <tuple>

namespace {

// Adds stock to the account book so that the closing entry has a value to carry. The form works in
// two steps: a button checks the criteria and arms Timer1, and the timer's firing does the posting
// and filling. The helpers follow that split, and tests of refusals click the button directly
// because the second step must not happen.
class AccBalancesTest : public AccountBookTest {
protected:
    void SetUp() override
    {
        AccountBookTest::SetUp();
        writeYearBook();
        // Ten cartons received at 30: the closing stock is worth 300.
        fixtures::Item tea;
        // Ten at a fixed cost of 30 make the 300 that appears on both closing inventory lines. The
        // receipt is dated 1 August 2026, before each to-date that the tests set.
        tea.name = QStringLiteral("Tea");
        tea.valuationCost = 30;
        tea.weightedAverage = false;
        const QString item = db.addItem(tea);
        const qint64 bill = db.addDocument(22, 1, QDate(2026, 8, 1));
        db.addStockIn(bill, item, 10, amount("30"));
    }

    reports::AccBalances* form()
    {
        // The window is opened by name through the parent, as the program does, and cast to its
        // real type. It is made active because the focus checks need an active window.
        auto* f = qobject_cast<reports::AccBalances*>(parent->openWindow(QString::fromLatin1(reports::AccBalancesWindow)));
        f->show();
        QApplication::setActiveWindow(parent.get());
        return f;
    }

    // Display, then the deferred fill.
    static void display(reports::AccBalances* f, QPushButton* button = nullptr)
    {
        (button ? button : f->ViewBttn)->click();
        // The View button goes disabled whichever button was pressed, which shows that the
        // criteria were accepted. A refused click leaves it enabled and would fail here.
        EXPECT_FALSE(f->ViewBttn->isEnabled());
        // Fired by hand, so the work runs at once and is finished when display() returns, with no
        // waiting on an event loop.
        f->Timer1.fireNow();
    }

    // Turns a grid into one string per row with cells joined by bars. An empty cell leaves nothing
    // between its bars, so a debit-only account ends in a bar, as in "10001001|Cash in
    // Hand|1200.00|".
    static QStringList rows(QTableView* grid)
    {
        QStringList out;
        const QAbstractItemModel* m = grid->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c)
                cells << m->data(m->index(r, c)).toString();
            out << cells.join(u'|');
        }
        return out;
    }
};

TEST_F(AccBalancesTest, WorkedExampleInTwoAndSixColumns)
{
    reports::AccBalances* f = form();
    // The period starts out as the first day of the year up to the database's own idea of today,
    // so tests that need the full year set the to-date themselves.
    EXPECT_EQ(f->BalDt[0]->date(), QDate(2026, 7, 1));
    EXPECT_EQ(f->BalDt[1]->date(), db.today());
    EXPECT_TRUE(f->AllOpt->isChecked());
    // TrialOpt[1] stands for the two-column list in DetailGrid2 and TrialOpt[0] for the six-column
    // list in DetailGrid.
    EXPECT_TRUE(f->TrialOpt[1]->isChecked());
    EXPECT_EQ(f->TtlLbl->text(), QStringLiteral("Totals Rs."));
    EXPECT_EQ(f->Label6->text(), QStringLiteral("Totals"));
    f->BalDt[1]->setDate(QDate(2027, 6, 30));
    display(f);
    EXPECT_TRUE(f->ViewBttn->isEnabled());
    EXPECT_FALSE(f->Timer1.isArmed());

    // The posting dated the closing entry at the to-date with the stock's value on both lines.
    EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT TranDate FROM Transactions WHERE TranType = 51 AND fyid = 1")).toString(),
              QStringLiteral("2027-06-30"));
    // The closing stock shows up twice, as a debit of 300 on 13001001 and a credit of 300 on
    // 50001006, so the posting keeps the trial balance level.
    EXPECT_EQ(rows(f->DetailGrid2),
              (QStringList{QStringLiteral("10001001|Cash in Hand|1200.00|"), QStringLiteral("12001002|Ahmed Stores|120.00|"),
                           QStringLiteral("13001001|Closing Inventory|300.00|"),
                           QStringLiteral("32001001|Accumulated Profit & Loss||1500.00"),
                           QStringLiteral("40001001|Sales||320.00"), QStringLiteral("50001001|Opening Inventory|500.00|"),
                           QStringLiteral("50001006|Closing Inventory||300.00")}));
    // Debits are 1200 + 120 + 300 + 500 and credits 1500 + 320 + 300, both 2120.
    EXPECT_EQ(f->TDr->text(), QStringLiteral("2120.00"));
    EXPECT_EQ(f->TCr->text(), QStringLiteral("2120.00"));

    // Six columns from 1 September: the opening entry and the sale come forward; the closing
    // entry falls in the period.
    f->BalDt[0]->setDate(QDate(2026, 9, 1));
    display(f);
    // Clicked after the fill: both lists are already loaded, so the choice only changes which grid
    // is visible.
    f->TrialOpt[0]->click();
    EXPECT_TRUE(f->DetailGrid->isVisibleTo(f));
    EXPECT_FALSE(f->DetailGrid2->isVisibleTo(f));
    // Each row runs opening, side, debit, credit, closing, side. Cash opens at 1000 debit, takes
    // in 200 and closes at 1200; the customer opens at 320 debit, pays 200 and closes at 120.
    EXPECT_EQ(rows(f->DetailGrid),
              (QStringList{QStringLiteral("10001001|Cash in Hand|1000.00|Debit|200.00|0.00|1200.00|Debit"),
                           QStringLiteral("12001002|Ahmed Stores|320.00|Debit|0.00|200.00|120.00|Debit"),
                           QStringLiteral("13001001|Closing Inventory|0.00|Debit|300.00|0.00|300.00|Debit"),
                           QStringLiteral("32001001|Accumulated Profit & Loss|1500.00|Credit|0.00|0.00|1500.00|Credit"),
                           QStringLiteral("40001001|Sales|320.00|Credit|0.00|0.00|320.00|Credit"),
                           QStringLiteral("50001001|Opening Inventory|500.00|Debit|0.00|0.00|500.00|Debit"),
                           QStringLiteral("50001006|Closing Inventory|0.00|Debit|0.00|300.00|300.00|Credit")}));
    // Opening debits 1000 + 320 + 500 equal opening credits 1500 + 320, so the difference is nil,
    // and a nil balance is labelled Debit. The period moves 200 + 300 on either side.
    EXPECT_EQ(f->OpenBalance->text(), QStringLiteral("0.00  Debit "));
    EXPECT_EQ(f->TotalDr->text(), QStringLiteral("500.00"));
    EXPECT_EQ(f->TotalCr->text(), QStringLiteral("500.00"));
    EXPECT_EQ(f->CloseBalance->text(), QStringLiteral("0.00  Debit "));
    EXPECT_TRUE(svc.messages().isEmpty());
}

// Display pressed as the window opens, before the cost refresh's countdown has run out: the
// refresh runs first and the closing stock is posted at the cost it stored (ten at 30, not
// the stale 99).
TEST_F(AccBalancesTest, DisplayBeforeTheCostRefreshRanRefreshesFirst)
{
    // Plants a stale cost. If the posting ran before the refresh, the closing stock would come out
    // at 990 instead of 300.
    db.conn().execute(QStringLiteral("UPDATE StockLevel3 SET ValuationType = 1, ValuationCost2 = 99 WHERE ItemName = 'Tea'"));
    reports::AccBalances* f = form();
    // Guards the premise: the countdown must still be pending when Display is pressed, or the test
    // would not exercise the early path.
    ASSERT_TRUE(parent->CostTimer.isArmed());
    f->BalDt[1]->setDate(QDate(2027, 6, 30));
    display(f);
    EXPECT_FALSE(parent->CostTimer.isArmed());
    // value() returns an empty string when the row is absent, so a short list fails the comparison
    // instead of reading out of range.
    EXPECT_EQ(rows(f->DetailGrid2).value(2), QStringLiteral("13001001|Closing Inventory|300.00|"));
    EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
}

TEST_F(AccBalancesTest, ScopesNarrowBothLists)
{
    reports::AccBalances* f = form();
    struct Case {
        const char* name;
        std::function<void()> choose;
        QStringList codes;
    };
    // The cases run in order on one form, so each starts from what the one before left behind. An
    // account type is given with its parent in brackets, and a range includes both ends: 12001001
    // to 40001001 takes in 40001001 itself. A reversed range is no error and simply lists nothing.
    const Case cases[] = {
        {"main type", [&] { f->SelectOpt->click(); f->Acc->setEditText(QStringLiteral("Cash (Current Assets)")); },
         {QStringLiteral("10001001")}},
        {"sub type", [&] { f->SelectOpt->click(); f->Acc->setEditText(QStringLiteral("Cost of Sales (Cost of Sales)"));
                           f->SubTypeOpt->setChecked(true); f->SubList->setEditText(QStringLiteral("Purchases & Inventory")); },
         {QStringLiteral("50001001"), QStringLiteral("50001006")}},
        {"range", [&] { f->RangeOpt->click(); f->CodeFrom->setText(QStringLiteral("12001001"));
                        f->CodeTo->setText(QStringLiteral("40001001")); },
         {QStringLiteral("12001002"), QStringLiteral("13001001"), QStringLiteral("32001001"), QStringLiteral("40001001")}},
        {"reversed range", [&] { f->RangeOpt->click(); f->CodeFrom->setText(QStringLiteral("40001001"));
                                 f->CodeTo->setText(QStringLiteral("12001001")); },
         {}},
    };
    for (const Case& c : cases) {
        c.choose();
        display(f);
        // Both grids are read although one is hidden, because a single Display fills them together
        // under the same scope.
        for (QTableView* grid : {f->DetailGrid, f->DetailGrid2}) {
            QStringList codes;
            for (const QString& r : rows(grid))
                codes << r.section(u'|', 0, 0);
            EXPECT_EQ(codes, c.codes) << c.name;
        }
        EXPECT_TRUE(svc.messages().isEmpty()) << c.name;
    }
    // These totals belong to the last case, the reversed range: an empty list gives zeros, not
    // blanks, and the nil balance again reads Debit.
    EXPECT_EQ(f->TDr->text(), QStringLiteral("0.00"));
    EXPECT_EQ(f->CloseBalance->text(), QStringLiteral("0.00  Debit "));
    // "All Accounts" clears and disables the other criteria.
    f->AllOpt->click();
    EXPECT_FALSE(f->CodeFrom->isEnabled());
    // The code box is disabled but still holds its text, whereas the account type below comes back
    // empty and the sub type unticked.
    EXPECT_EQ(f->CodeFrom->text(), QStringLiteral("40001001"));
    f->SelectOpt->click();
    EXPECT_EQ(f->Acc->currentText(), QString());
    EXPECT_FALSE(f->SubTypeOpt->isChecked());
}

TEST_F(AccBalancesTest, RefusalsInOrderWithMessageTitleAndFocus)
{
    reports::AccBalances* f = form();
    struct Case {
        const char* name;
        std::function<void()> choose;
        QPushButton* button;
        const char* message;
        const char* title;
        QWidget* focus;
    };
    // Each case mends the previous fault and meets the next one, so the order cannot be changed
    // freely. The second changes nothing and presses Print, to show that the wording follows the
    // button. "Cash" without its bracketed parent does not count as a main type, nor does "99" as
    // an account code.
    const Case cases[] = {
        {"sub type", [&] { f->SelectOpt->click(); f->Acc->setEditText(QStringLiteral("Cash (Current Assets)"));
                           f->SubTypeOpt->setChecked(true); },
         f->ViewBttn, "Select sub account type to view balances.", "Select Sub Account Type", f->SubList},
        {"sub type, print", [] {}, f->PrintBttn, "Select sub account type to print balances.", "Select Sub Account Type",
         f->SubList},
        {"main type", [&] { f->SubTypeOpt->setChecked(false); f->Acc->setEditText(QStringLiteral("Cash")); },
         f->ExcelBttn, "Select main account type to view balances.", "Select Main Account Type", f->Acc},
        {"first code", [&] { f->RangeOpt->click(); f->CodeTo->setText(QStringLiteral("10001001")); },
         f->ViewBttn, "Select account code to start from.", "Select Account Code", f->CodeFrom},
        {"last code", [&] { f->CodeFrom->setText(QStringLiteral("10001001")); f->CodeTo->setText(QStringLiteral("99")); },
         f->ViewBttn, "Select account code to end at.", "Select Account Code", f->CodeTo},
    };
    for (const Case& c : cases) {
        c.choose();
        svc.clearRecords();
        // Parks the focus on a field that no case expects, so the focus check below proves that
        // the refusal moved it.
        f->BalDt[0]->setFocus();
        c.button->click();
        ASSERT_EQ(svc.messages().size(), 1) << c.name;
        EXPECT_EQ(svc.lastMessage().text, QString::fromLatin1(c.message)) << c.name;
        EXPECT_EQ(svc.lastMessage().title, QString::fromLatin1(c.title)) << c.name;
        EXPECT_EQ(svc.lastMessage().icon, ui::Icon::Information) << c.name;
        EXPECT_EQ(QApplication::focusWidget(), c.focus) << c.name;
        EXPECT_TRUE(f->ViewBttn->isEnabled()) << c.name;
        EXPECT_FALSE(f->Timer1.isArmed()) << c.name;
    }
    // Nothing was posted.
    EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT TranDate FROM Transactions WHERE TranType = 51")).toString(),
              QStringLiteral("2027-06-30"));
    EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT SUM(IFNULL(Debit,0)) FROM SubTransactions WHERE AccCode = 13001001")).toInt(), 0);
}

TEST_F(AccBalancesTest, AYearWithoutItsClosingEntryStopsWithAMessage)
{
    db.conn().execute(QStringLiteral("DELETE FROM Transactions WHERE TranType = 51"));
    reports::AccBalances* f = form();
    // Clicked without the helper because the refusal comes within the click itself, before the
    // timer is armed.
    f->ExcelBttn->click();
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().text, QStringLiteral("The closing entry of this financial year is missing."));
    EXPECT_TRUE(f->ViewBttn->isEnabled());
    EXPECT_TRUE(f->ExcelBttn->isEnabled());
    EXPECT_FALSE(f->Timer1.isArmed());
    // With this flag down and no file opened, the refused export leaves nothing behind for a later
    // Display to pick up.
    EXPECT_FALSE(f->ExcelMode);
    EXPECT_TRUE(svc.filesOpened().isEmpty());
}

TEST_F(AccBalancesTest, DoubleClickOpensTheAccountsLedgerForTheYear)
{
    reports::AccBalances* f = form();
    display(f);
    // Row 1 is the customer, since the list is in code order and cash comes first. Moving to the
    // row also copies its code into BalCode2.
    f->DetailGrid2->setCurrentIndex(f->DetailGrid2->model()->index(1, 0));
    EXPECT_EQ(f->BalCode2->text(), QString::number(customer));
    f->DetailGrid2->setFocus();
    // The ledger is opened here with the Return key, which needs the focus set just above.
    QTest::keyClick(f->DetailGrid2, Qt::Key_Return);
    auto* ledger = qobject_cast<reports::AccLedgers*>(parent->windows().find(QString::fromLatin1(reports::AccLedgersWindow)));
    ASSERT_NE(ledger, nullptr);
    EXPECT_EQ(ledger->ACodeTxt->text(), QString::number(customer));
    // The ledger agrees with the trial balance: a sale of 320 less 200 received leaves 120 debit.
    EXPECT_EQ(ledger->Balance->text(), QStringLiteral("120.00"));
    EXPECT_EQ(ledger->Status->text(), QStringLiteral("Debit"));
}

TEST_F(AccBalancesTest, ExcelWritesTheChosenListOnce)
{
    QTemporaryDir dir;
    reports::AccBalances* f = form();
    f->exportPath = dir.filePath(QStringLiteral("tb.xlsx"));
    f->BalDt[1]->setDate(QDate(2027, 6, 30));
    display(f, f->ExcelBttn);
    ASSERT_EQ(svc.filesOpened(), QStringList{f->exportPath});
    EXPECT_FALSE(f->ExcelMode);
    {
        fixtures::SheetReader sheet(f->exportPath);
        // Titles fill rows 1 and 2, headings row 4, and the seven accounts rows 5 to 11; row 12
        // stays free and the totals stand in row 13.
        EXPECT_EQ(sheet.value(QStringLiteral("A1")), QStringLiteral("Trial Balance"));
        EXPECT_EQ(sheet.value(QStringLiteral("A2")), QStringLiteral("As On June 30, 2027"));
        EXPECT_EQ(sheet.value(QStringLiteral("C4")), QStringLiteral("Debit"));
        EXPECT_EQ(sheet.value(QStringLiteral("A5")), QStringLiteral("10001001"));
        EXPECT_EQ(sheet.value(QStringLiteral("C5")), QStringLiteral("1200"));
        // Cash has no credit, and its cell is left out of the sheet altogether instead of being
        // written as zero or as empty text.
        EXPECT_FALSE(sheet.has(QStringLiteral("D5")));
        EXPECT_EQ(sheet.value(QStringLiteral("D11")), QStringLiteral("300"));
        EXPECT_EQ(sheet.value(QStringLiteral("C13")), QStringLiteral("2120"));
        EXPECT_TRUE(sheet.at(QStringLiteral("D13")).bold);
    }
    // The next Display only fills the grids.
    svc.clearRecords();
    // The export mode must not stick: after an export, a plain Display may not open another file.
    display(f);
    EXPECT_TRUE(svc.filesOpened().isEmpty());

    f->TrialOpt[0]->click();
    f->BalDt[0]->setDate(QDate(2026, 9, 1));
    display(f, f->ExcelBttn);
    fixtures::SheetReader sheet(f->exportPath);
    EXPECT_EQ(sheet.value(QStringLiteral("A2")), QStringLiteral("From September 01, 2026 To June 30, 2027"));
    EXPECT_EQ(sheet.value(QStringLiteral("G4")), QStringLiteral("Closing Balance"));
    EXPECT_EQ(sheet.value(QStringLiteral("H11")), QStringLiteral("Credit"));
    EXPECT_EQ(sheet.value(QStringLiteral("E13")), QStringLiteral("500"));

    // The balances' totals are amounts in their columns, each side beside it under Status.
    struct Totals {
        const char* name;
        std::function<void()> choose;
        int row;
        QStringList cells; // C to H: opening, side, debit, credit, closing, side
    };
    // The opening entry counts as opening balance even from the first day of the year. For all
    // accounts it nets to nil, and the movements are 200 + 320 + 300 = 820 debit against 200 + 320
    // + 300 credit. The range opens at 500 debit, takes 320 + 300 = 620 credit and closes at 120
    // credit. Its three accounts fill rows 5 to 7, which puts the totals in row 9.
    const Totals cases[] = {
        {"all accounts", [] {}, 13, {"0", "Debit", "820", "820", "0", "Debit"}},
        {"a range", [&] { f->RangeOpt->click();
                          f->CodeFrom->setText(QStringLiteral("40001001"));
                          f->CodeTo->setText(QStringLiteral("50001006")); },
         9, {"500", "Debit", "0", "620", "120", "Credit"}},
    };
    for (const Totals& c : cases) {
        c.choose();
        f->BalDt[0]->setDate(QDate(2026, 7, 1));
        display(f, f->ExcelBttn);
        const fixtures::SheetReader book(f->exportPath);
        QStringList cells;
        for (const char column : {'C', 'D', 'E', 'F', 'G', 'H'}) {
            const fixtures::ReadCell cell = book.at(QStringLiteral("%1%2").arg(QLatin1Char(column)).arg(c.row));
            cells << cell.value;
            const bool side = column == 'D' || column == 'H';
            // The sides in D and H are text while the other cells must be real numbers, so that a
            // spreadsheet can add them up; the number format is therefore checked on the amounts
            // alone.
            EXPECT_EQ(cell.isString, side) << c.name << " " << column;
            if (!side) {
                EXPECT_EQ(cell.numberFormat, QStringLiteral("#,##0.00;(#,##0.00)")) << c.name << " " << column;
            }
            EXPECT_TRUE(cell.bold) << c.name << " " << column;
        }
        EXPECT_EQ(cells, c.cells) << c.name;
    }
}

} // namespace

namespace {

TEST_F(AccBalancesTest, PrintRefreshesTheGridsThenPrintsTheChosenLayout)
{
    reports::AccBalances* f = form();
    f->BalDt[1]->setDate(QDate(2027, 6, 30));
    struct Case {
        const char* name;
        std::function<void()> choose;
        const char* title;
        QStringList lines; // the page's lines after the period line, up to the footer
    };
    // The title depends on the scope: all accounts print as "Trial Balance", a narrowed list as
    // "Accounts Balances". For the sub type, 500 debit less 300 credit gives the 200 debit shown
    // on its group lines and in the totals.
    const Case cases[] = {
        {"two columns, all accounts", [&] { f->TrialOpt[1]->click(); }, "Trial Balance",
         {QStringLiteral("100 | Cash | 1,200.00 | Debit"), QStringLiteral("10001 | Cash | 1,200.00 | Debit"),
          QStringLiteral("Acc Code | Account Name | Debit | Credit"), QStringLiteral("10001001 | Cash in Hand | 1,200.00"),
          QStringLiteral("1,200.00 | 0.00"), QStringLiteral("120 | Customers | 120.00 | Debit")}},
        {"six columns, a sub type", [&] { f->TrialOpt[0]->click(); f->SelectOpt->click();
                                          f->Acc->setEditText(QStringLiteral("Cost of Sales (Cost of Sales)"));
                                          f->SubTypeOpt->setChecked(true);
                                          f->SubList->setEditText(QStringLiteral("Purchases & Inventory")); },
         "Accounts Balances",
         {QStringLiteral("500 | Cost of Sales | 200.00 | Debit"), QStringLiteral("50001 | Purchases & Inventory | 200.00 | Debit"),
          QStringLiteral("Acc Code | Account Name | Opening Balance | Debit | Credit | Closing Balance"),
          QStringLiteral("50001001 | Opening Inventory | 500.00 | Debit | 0.00 | 0.00 | 500.00 | Debit"),
          QStringLiteral("50001006 | Closing Inventory | 0.00 | Debit | 0.00 | 300.00 | 300.00 | Credit"),
          QStringLiteral("Totals  Rs. | 500.00 | Debit | 0.00 | 300.00 | 200.00 | Debit")}},
        {"two columns, a range", [&] { f->TrialOpt[1]->click(); f->RangeOpt->click();
                                       f->CodeFrom->setText(QStringLiteral("40001001"));
                                       f->CodeTo->setText(QStringLiteral("50001006")); },
         "Accounts Balances",
         {QStringLiteral("Acc Code | Account Name | Debit | Credit"), QStringLiteral("40001001 | Sales | 320.00"),
          QStringLiteral("50001001 | Opening Inventory | 500.00"), QStringLiteral("50001006 | Closing Inventory | 300.00"),
          QStringLiteral("Totals  Rs. | 500.00 | 620.00")}},
    };
    for (const Case& c : cases) {
        c.choose();
        // Cleared for each case so that the count of one below means this press printed exactly
        // once.
        previews.clear();
        f->BalDt[0]->setDate(QDate(2026, 7, 1));
        display(f, f->PrintBttn);
        ASSERT_EQ(previews.size(), 1u) << c.name;
        const QStringList lines = previews[0].pageText(0).split(u'\n');
        EXPECT_EQ(lines.value(0), QStringLiteral("Tarvo Traders")) << c.name;
        EXPECT_EQ(lines.value(1), QString::fromLatin1(c.title)) << c.name;
        EXPECT_EQ(lines.value(2), QStringLiteral("From  July 01, 2026  To  June 30, 2027")) << c.name;
        // Compares as many lines as the case lists, after the three heading lines. The first case
        // therefore checks the start of its page and not the accounts that follow.
        EXPECT_EQ(lines.mid(3, c.lines.size()), c.lines) << c.name << "\n" << previews[0].text().toStdString();
        EXPECT_FALSE(f->PrintBalances.isOpen()) << c.name;
        EXPECT_TRUE(f->PrintBttn->isEnabled()) << c.name;
    }
}

// The one read that fills both grids gives each list exactly what its own statement gives, for
// every scope, a to-date that cuts a month on either side of its middle, and a from-date after
// the to-date.
TEST_F(AccBalancesTest, OneReadGivesBothListsAsTheirOwnStatements)
{
    // Moves the closing entry to 20 September 2026, so that the to-dates below fall on both sides
    // of it: 10 September leaves it out and 20 September takes it in.
    years::postClosingStock(db.conn(), 1, QDate(2026, 9, 20), {});
    const struct {
        const char* name;
        QDate from;
        QDate to;
        // As the cases fill it, the criteria hold the scope, the main type, the sub type, and then
        // the first and last account codes; the fields a scope does not use are zero.
        reports::TrialCriteria criteria;
    } cases[] = {
        {"the whole year", QDate(2026, 7, 1), QDate(2027, 6, 30), {}},
        {"a to-date early in its month", QDate(2026, 9, 1), QDate(2026, 9, 10), {}},
        {"a to-date late in its month", QDate(2026, 8, 5), QDate(2026, 9, 20), {}},
        {"from after to", QDate(2026, 9, 16), QDate(2026, 8, 31), {}},
        {"a main type", QDate(2026, 7, 1), QDate(2026, 9, 20), {reports::TrialScope::MainType, 120, 0, 0, 0}},
        {"a sub type", QDate(2026, 7, 1), QDate(2026, 9, 20), {reports::TrialScope::SubType, 0, 50001, 0, 0}},
        {"a range", QDate(2026, 7, 1), QDate(2026, 9, 20),
         {reports::TrialScope::Range, 0, 0, 12001001, 40001001}},
    };
    for (const auto& c : cases) {
        const reports::BalanceRequest r = reports::trialBalanceRequest(1, c.from, c.to, c.criteria);
        const reports::TrialBalanceRows both = reports::readTrialBalances(db.conn(), r);
        // Pairs each half of the combined read with the statement that produces the same list by
        // itself, so one loop body compares both.
        for (const auto& [what, read, query] :
             {std::tuple{"six", &both.six, reports::sixColumnBalances(r)},
              std::tuple{"two", &both.two, reports::twoColumnBalances(r)}}) {
            const db::ResultSet own = db.conn().select(query.sql, query.params);
            EXPECT_EQ(read->columns, own.columns) << c.name << ", " << what;
            EXPECT_EQ(read->rows, own.rows) << c.name << ", " << what;
            // Two empty lists would agree without proving anything, so the cases without a
            // narrower scope must return rows.
            if (c.criteria.scope == reports::TrialScope::AllAccounts) {
                EXPECT_FALSE(own.rows.empty()) << c.name << ", " << what;
            }
        }
    }
}

// Display again on an unchanged book writes nothing: the closing entry already holds the
// stock's value at that date, so no stored balance is named stale; a new to-date rewrites it.
TEST_F(AccBalancesTest, DisplayAgainOnAnUnchangedBookWritesNothing)
{
    reports::AccBalances* f = form();
    f->BalDt[1]->setDate(QDate(2027, 1, 10));
    display(f);
    // The first Display moved the closing entry and may have named balances stale. Emptying the
    // table means that whatever is found later was written by the second Display.
    db.conn().execute(QStringLiteral("DELETE FROM AccStale"));
    display(f);
    EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM AccStale")).toInt(), 0);
    EXPECT_EQ(rows(f->DetailGrid2).value(2), QStringLiteral("13001001|Closing Inventory|300.00|"));
    f->BalDt[1]->setDate(QDate(2027, 1, 11));
    display(f);
    // The stock is still worth 300 a day later, yet the entry's date has moved, so the two
    // accounts on its lines are named stale and no others.
    EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT group_concat(AccCode, ' ') FROM (SELECT AccCode FROM AccStale "
                                              "ORDER BY AccCode)")).toString(),
              QStringLiteral("13001001 50001006"));
    EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT TranDate FROM Transactions WHERE TranType = 51 AND fyid = 1")).toString(),
              QStringLiteral("2027-01-11"));
    EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
}

} // namespace

// A button pressed by the keyboard keeps the focus once its work is done, so that it can be
// pressed again: the buttons are disabled while the lists fill, which moves Qt's focus away.
TEST_F(AccBalancesTest, TheButtonPressedByKeyKeepsTheFocusOnceTheWorkIsDone)
{
    QTemporaryDir dir;
    reports::AccBalances* f = form();
    // Needed for the Excel button's turn in the loop, which writes a real workbook.
    f->exportPath = dir.filePath(QStringLiteral("tb.xlsx"));
    f->BalDt[1]->setDate(QDate(2027, 6, 30));
    for (QPushButton* button : {f->ViewBttn, f->PrintBttn, f->ExcelBttn}) {
        SCOPED_TRACE(button->objectName().toStdString());
        button->setFocus();
        ASSERT_TRUE(button->hasFocus());
        QTest::keyClick(button, Qt::Key_Space);
        // The disabled button cannot hold the focus at this point, so finding it focused after the
        // timer shows that the form put the focus back.
        EXPECT_FALSE(button->isEnabled());
        f->Timer1.fireNow();
        EXPECT_TRUE(button->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), button);
    }
}

// Tab into the choice of columns lands on the one ticked, whichever the program ticked.
TEST_F(AccBalancesTest, TabEntersTheColumnChoiceAtTheTickedOne)
{
    reports::AccBalances* f = form();
    // Goes from one choice to the other and back, so a Tab order fixed on either button would fail
    // at least once.
    for (int ticked : {1, 0, 1}) {
        SCOPED_TRACE(ticked);
        f->TrialOpt[size_t(ticked)]->setChecked(true);
        f->BalDt[1]->setFocus();
        // The key goes to whichever widget really holds the focus, not to the date field by name.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), f->TrialOpt[size_t(ticked)]);
    }
}

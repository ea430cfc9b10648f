// The inventory balances window: the worked example, each criterion, the lines that never
// count, zero and negative closings, refusals in order, the cost refresh on opening and the
// hand-over to the inventory ledger.

#include "StockBookFixture.h"
#include "reports/inventory/InventoryBalances.h"
#include "reports/inventory/InventoryLedgers.h"
#include "reports/inventory/ItemSaleProfit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QTableView>

#include <functional>

namespace {

// Adds to the stock book fixture what these cases share: opening the window through its parent,
// reading the grid back as text and choosing list entries. Results are read off the widgets, so
// the figures are checked as they are formatted on screen.
class InventoryBalancesTest : public StockBookTest {
protected:
    // The window is opened by name and cast to its type. A window of another type gives null,
    // which is why several callers assert on the result before they use it.
    reports::InventoryBalances* balances()
    {
        return qobject_cast<reports::InventoryBalances*>(
            parent->openWindow(QString::fromLatin1(reports::InventoryBalancesWindow)));
    }

    // Flattens each grid row into one string with its cells joined by "|", so a whole grid
    // compares in one expectation, row order and number formats included. An empty grid gives an
    // empty list. The cells run code, name, opening, in, out, closing, unit, cost and value.
    static QStringList shown(reports::InventoryBalances* form)
    {
        QStringList rows;
        const QAbstractItemModel* m = form->DetailGrid->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c)
                cells << m->data(m->index(r, c)).toString();
            rows << cells.join(u'|');
        }
        return rows;
    }

    // A text that is not in the list gives index -1, which clears the choice instead of failing,
    // so a misspelt name here shows up only in the figures that follow.
    static void pick(QComboBox* list, const QString& text) { list->setCurrentIndex(list->findText(text)); }
};

// Both windows that value stock at the refreshed costs.
TEST_F(InventoryBalancesTest, AFailedCostRefreshIsSaidOnceByTheWindowThatNeededIt)
{
    writeWorkedExample();
    // With this valuation type the refresh has a cost to write for the item, and that write is
    // what the trigger below stops.
    db.conn().execute(QStringLiteral("UPDATE StockLevel3 SET ValuationType = 1 WHERE ItemCode = 'AB_1'"));
    // ABORT makes the update fail with this text, which must come back word for word after
    // "Reason:" in the message.
    db.conn().execute(QStringLiteral("CREATE TRIGGER NoCost BEFORE UPDATE OF ValuationCost2 ON StockLevel3 "
                                     "BEGIN SELECT RAISE(ABORT, 'costs locked'); END"));
    struct Case {
        const char* window;
        const char* title;
    };
    const Case cases[] = {{reports::InventoryBalancesWindow, "Inventory Balances"},
                          {reports::ItemSaleProfitWindow, "Item-Wise Profits"}};
    for (const Case& c : cases) {
        QWidget* form = parent->openWindow(QString::fromLatin1(c.window));
        ASSERT_NE(form, nullptr) << c.window;
        // Cleared once the window is open, so the count below covers only what the refresh itself
        // says.
        svc.clearRecords();
        ASSERT_TRUE(parent->CostTimer.fireNow()) << c.window;
        ASSERT_EQ(svc.messages().size(), 1) << c.window;
        EXPECT_EQ(svc.lastMessage().text, QStringLiteral("The weighted-average costs could not be brought up to date, so "
                                                         "stock is valued at the costs last stored.\n\n"
                                                         "Reason: costs locked"));
        EXPECT_EQ(svc.lastMessage().title, QString::fromLatin1(c.title));
        // A refresh no window asked for (a document saved) fails without a word.
        parent->CostTimer.arm();
        // The records are not cleared between the two refreshes, so a count still at 1 proves the
        // second one added no message.
        ASSERT_TRUE(parent->CostTimer.fireNow());
        EXPECT_EQ(svc.messages().size(), 1) << c.window;
        // Closed before the next round, so that the next message can take its title only from the
        // window then under test.
        form->close();
    }
}

// View or Print pressed as the window opens, before the cost refresh's countdown has run out:
// the refresh runs first and the stock is valued at the costs it stored (the other item's 7
// received at 3.00, not the stale 9.99).
TEST_F(InventoryBalancesTest, AnActionBeforeTheCostRefreshRanRefreshesFirst)
{
    writeWorkedExample();
    const struct {
        const char* name;
        std::function<void(reports::InventoryBalances*)> press;
        size_t printed;
    } cases[] = {
        {"View", [](reports::InventoryBalances* f) { f->ViewBttn->click(); }, 0},
        {"Print", [](reports::InventoryBalances* f) { f->PrintBttn[0]->click(); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again in each round, because the round before has already stored 3.00. Without the
        // stale 9.99 the second case would pass even if no refresh ran.
        db.conn().execute(QStringLiteral("UPDATE StockLevel3 SET ValuationType = 1, ValuationCost2 = 9.99 WHERE ItemCode = ?"),
                          {otherItem});
        previews.clear();
        svc.clearRecords();
        reports::InventoryBalances* form = balances();
        ASSERT_NE(form, nullptr);
        // The refresh must still be pending here, otherwise the button would have nothing to bring
        // forward.
        ASSERT_TRUE(parent->CostTimer.isArmed());
        c.press(form);
        // The click has used up the pending refresh, so it is not left to run a second time.
        EXPECT_FALSE(parent->CostTimer.isArmed());
        // 7 at 3.00 is 21.00, where the stale cost would give 69.93. Reading the row with value()
        // makes a grid that is too short fail the comparison instead of going out of range.
        EXPECT_EQ(shown(form).value(1), QStringLiteral("ABX1|Other|0.00|7.00|0.00|7.00|Crtns|3.00|21.00"));
        EXPECT_EQ(form->InvValLbl->text(), QStringLiteral("1083.50"));
        EXPECT_EQ(previews.size(), c.printed);
        EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
        form->close();
    }
}

TEST_F(InventoryBalancesTest, WorkedExampleAndEachCriterion)
{
    writeWorkedExample();
    reports::InventoryBalances* form = balances();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(parent->CostTimer.isArmed());
    EXPECT_EQ(form->TtlLbl->text(), QStringLiteral("Total Value of Inventory in Hand  Rs."));
    EXPECT_EQ(form->BalDt[0]->date(), QDate(2026, 7, 1));
    EXPECT_EQ(form->BalDt[1]->date(), db.today());
    EXPECT_TRUE(form->AllOpt->isChecked());
    EXPECT_TRUE(shown(form).isEmpty());

    form->ViewBttn->click();
    // Closing is opening plus in less out, 40 + 125 - 80 = 85, and 85 at 12.50 is 1062.50. With
    // the other item's 21.00 the total is 1083.50.
    EXPECT_EQ(shown(form), (QStringList{QStringLiteral("AB_1|Widget|40.00|125.00|80.00|85.00|Crtns|12.50|1062.50"),
                                        QStringLiteral("ABX1|Other|0.00|7.00|0.00|7.00|Crtns|3.00|21.00")}));
    EXPECT_EQ(form->InvValLbl->text(), QStringLiteral("1083.50"));

    struct Case {
        const char* name;
        std::function<void()> set;
        QStringList rows;
        const char* total;
    };
    // The cases share one window, so each starts from the full dates with no narrowing; otherwise
    // it would inherit the brand or location of the one before. List choices and typed codes stay
    // as they were, since their options are off.
    const auto reset = [form] {
        form->AllOpt->setChecked(true);
        form->SubTypeOpt->setChecked(false);
        form->SelectSub->setChecked(false);
        form->LocationOpt->setChecked(false);
        form->BalDt[0]->setDate(QDate(2026, 7, 1));
        form->BalDt[1]->setDate(QDate(2026, 12, 12));
    };
    const QString widgetRow = QStringLiteral("AB_1|Widget|40.00|125.00|80.00|85.00|Crtns|12.50|1062.50");
    const QString otherRow = QStringLiteral("ABX1|Other|0.00|7.00|0.00|7.00|Crtns|3.00|21.00");
    // The two locations add up to the whole: 105 + 20 in and 65 + 20 closing for the widget,
    // 812.50 + 250.00 in value. A later start date only moves earlier receipts into the opening,
    // 40 + 100 = 140 with 25 left as in, so closings and total stay the same.
    const Case cases[] = {
        {"location 1", [&] { form->LocationOpt->setChecked(true); pick(form->LocationList, "Main Store"); },
         {QStringLiteral("AB_1|Widget|40.00|105.00|80.00|65.00|Crtns|12.50|812.50"), otherRow}, "833.50"},
        {"location 2", [&] { form->LocationOpt->setChecked(true); pick(form->LocationList, "Shop"); },
         {QStringLiteral("AB_1|Widget|0.00|20.00|0.00|20.00|Crtns|12.50|250.00")}, "250.00"},
        {"from the sale's date", [&] { form->BalDt[0]->setDate(QDate(2026, 9, 1)); },
         {QStringLiteral("AB_1|Widget|140.00|25.00|80.00|85.00|Crtns|12.50|1062.50"),
          QStringLiteral("ABX1|Other|7.00|0.00|0.00|7.00|Crtns|3.00|21.00")}, "1083.50"},
        {"category", [&] { form->SelectOpt->setChecked(true); pick(form->Cat, "Toys"); }, {otherRow}, "21.00"},
        {"sub category", [&] {
             form->SelectOpt->setChecked(true);
             pick(form->Cat, "Toys");
             form->SubTypeOpt->setChecked(true);
             pick(form->SubList, "Small Toys");
         }, {otherRow}, "21.00"},
        {"brand", [&] { form->SelectSub->setChecked(true); pick(form->SubCat, "Acme"); }, {otherRow}, "21.00"},
        // The code is compared as it is, "_" included: "AB_1" names one item.
        {"range", [&] {
             // In a LIKE pattern "_" stands for any one character, so "AB_1" would also match ABX1
             // and bring the other item's row in here.
             form->RangeOpt->setChecked(true);
             form->CodeFrom->setText(QStringLiteral("AB_1"));
             form->CodeTo->setText(QStringLiteral("AB_1"));
         }, {widgetRow}, "1062.50"},
        // Up to a day before the year's first line: nothing, and a total of zero.
        {"before every line", [&] { form->BalDt[1]->setDate(QDate(2026, 6, 29)); }, {}, "0.00"},
    };
    for (const Case& c : cases) {
        reset();
        c.set();
        form->ViewBttn->click();
        EXPECT_EQ(shown(form), c.rows) << c.name;
        EXPECT_EQ(form->InvValLbl->text(), QString::fromLatin1(c.total)) << c.name;
    }
    // A selection that finds no lines is not refused: it gives an empty grid and a zero total
    // without a message.
    EXPECT_TRUE(svc.messages().isEmpty());
}

TEST_F(InventoryBalancesTest, ZeroClosingsLeftOutNegativesShownAndUncountedLinesIgnored)
{
    writeWorkedExample();
    // Never counted: a cancelled reduction, another year's addition.
    db.addStockOut(document(47, QDate(2026, 8, 15), {}, 1, true), otherItem, 500, amount("1.00"));
    // Both documents are dated within the period shown, so only the cancelled mark and the year
    // keep them out. Either one counted alone would give the other item a closing of 500 or -500
    // and so a row.
    db.addStockIn(document(45, QDate(2026, 8, 15), {}, 2), otherItem, 500, amount("1.00"));
    // The other item back to 0, then the widget 90 below zero.
    db.addStockOut(document(47, QDate(2026, 11, 1)), otherItem, 7, amount("3.00"));
    // Out becomes 80 + 175 = 255 and closing 85 - 175 = -90, worth -1125.00 at 12.50.
    db.addStockOut(document(47, QDate(2026, 11, 2)), item, 175, amount("12.50"));

    reports::InventoryBalances* form = balances();
    // The dates are left as the window sets them, so the fixture's today must not fall before
    // these November documents.
    form->ViewBttn->click();
    EXPECT_EQ(shown(form),
              QStringList{QStringLiteral("AB_1|Widget|40.00|125.00|255.00|(90.00)|Crtns|12.50|(1125.00)")});
    // The total carries a space before its bracket, which the grid's cells do not, and the
    // comparison is exact.
    EXPECT_EQ(form->InvValLbl->text(), QStringLiteral(" (1125.00)"));
}

TEST_F(InventoryBalancesTest, RefusalsInOrder)
{
    writeWorkedExample();
    reports::InventoryBalances* form = balances();
    // Qt reports a focus widget only while one of the application's windows is active, so without
    // these two lines the focus checks below could not hold.
    parent->show();
    QApplication::setActiveWindow(parent.get());
    struct Case {
        std::function<void()> set;
        const char* text;
        const char* title;
        // Null means the refusal moves no focus and it stays on the View button.
        QWidget* focus;
    };
    // There is no reset between these cases: each builds on the settings the one before left, so
    // they cannot be reordered or run alone. Where two criteria are wrong at once, the message
    // expected is that of the one checked first.
    const Case cases[] = {
        {[&] {
             form->SelectOpt->setChecked(true);
             pick(form->Cat, "Toys");
             form->SubTypeOpt->setChecked(true);
             // Typed text that matches no entry, as opposed to an entry picked from the list.
             form->SubList->setEditText(QStringLiteral("Nothing"));
             form->SelectSub->setChecked(true);
         },
         "Select sub inventory category to view balances.", "Select Sub Inventory Category", form->SubList},
        {[&] {
             form->SelectOpt->setChecked(true);
             form->SubTypeOpt->setChecked(false);
             form->Cat->setEditText(QStringLiteral("Nothing"));
         },
         "Select an inventory category to view balances.", "Select Category", form->Cat},
        {[&] {
             form->RangeOpt->setChecked(true);
             form->CodeFrom->setText(QStringLiteral("NONE"));
             form->CodeTo->setText(QStringLiteral("NONE"));
         },
         "Select item code to start from.", "Select Item Code", form->CodeFrom},
        {[&] {
             form->RangeOpt->setChecked(true);
             // The end code is still "NONE" from the case before, so the start now passes and the
             // end is refused.
             form->CodeFrom->setText(QStringLiteral("AB_1"));
         },
         "Select item code to end at.", "Select Item Code", form->CodeTo},
        {[&] {
             form->AllOpt->setChecked(true);
             form->SelectSub->setChecked(true);
             form->SubCat->setEditText(QStringLiteral("Nothing"));
             form->LocationOpt->setChecked(true);
         },
         "Select brand name to view balances.", "Select Brand Name", form->SubCat},
        {[&] {
             // With the brand now valid, the check gets as far as the location, whose option is
             // still on from the case before.
             pick(form->SubCat, "Acme");
             form->LocationList->setEditText(QStringLiteral("Nowhere"));
         },
         "Select a correct location of inventory.", "Select Location", nullptr},
    };
    for (const Case& c : cases) {
        svc.clearRecords();
        c.set();
        // The previous refusal may have moved the focus, and click() does not take it, so it is
        // put back here to show where this refusal sends it.
        form->ViewBttn->setFocus();
        form->ViewBttn->click();
        // Exactly one message: the checks stop at the first refusal.
        ASSERT_EQ(svc.messages().size(), 1) << c.text;
        EXPECT_EQ(svc.lastMessage().text, QString::fromLatin1(c.text));
        EXPECT_EQ(svc.lastMessage().title, QString::fromLatin1(c.title));
        EXPECT_EQ(QApplication::focusWidget(), c.focus ? c.focus : form->ViewBttn) << c.text;
        EXPECT_TRUE(shown(form).isEmpty());
    }
}

TEST_F(InventoryBalancesTest, DoubleClickOpensTheItemsLedger)
{
    writeWorkedExample();
    reports::InventoryBalances* form = balances();
    form->DetailGrid_DblClick(); // an empty grid: nothing
    EXPECT_EQ(parent->windows().find(QString::fromLatin1(reports::InventoryLedgersWindow)), nullptr);

    form->ViewBttn->click();
    // Making a row current is enough to put its item code in BalCode. Row 1 is the other item, so
    // a ledger that simply took the first row would be noticed.
    form->DetailGrid->setCurrentIndex(form->DetailGrid->model()->index(1, 0));
    EXPECT_EQ(form->BalCode->text(), otherItem);
    form->DetailGrid_DblClick();
    auto* ledger = qobject_cast<reports::InventoryLedgers*>(
        parent->windows().find(QString::fromLatin1(reports::InventoryLedgersWindow)));
    ASSERT_NE(ledger, nullptr);
    EXPECT_EQ(ledger->ICode->text(), otherItem);
    // The ledger ends at the closing quantity the balances grid shows for the same item.
    EXPECT_EQ(ledger->Balance->text(), QStringLiteral("7.00"));
    EXPECT_FALSE(parent->BOpen);
}

} // namespace

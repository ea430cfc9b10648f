// The item-wise profit window: the worked example, which lines count and how, each criterion,
// the refusals in order, the right that guards the window, the cost refresh on opening, a
// failing statement, and the printed layout grouped by sub-category.

#include "StockBookFixture.h"
#include "fixtures/TabWalk.h"
#include "reports/inventory/ItemSaleProfit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <functional>

namespace {

using reports::ItemSaleProfit;

// Rows and totals are compared as joined strings, so column order, decimals and the brackets
// around negatives are part of what these tests fix. A change to the window's formatting breaks
// them as surely as a change to its sums.
class ItemSaleProfitTest : public StockBookTest {
protected:
    // Opens the window directly by name, not through the menu. The cast gives null if another kind
    // of window comes back; the first test asserts on that, the others use the pointer at once.
    ItemSaleProfit* profit()
    {
        return qobject_cast<ItemSaleProfit*>(parent->openWindow(QString::fromLatin1(reports::ItemSaleProfitWindow)));
    }

    // Gives one string for each model row, its cells joined by a bar, so one comparison covers row
    // order, the number of columns and the formatted text. A grid without rows gives an empty
    // list.
    static QStringList shown(ItemSaleProfit* form)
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

    // Joined in the order total cost, sale value, profit.
    static QString totals(ItemSaleProfit* form)
    {
        return form->cTtl->text() + u'|' + form->STtl->text() + u'|' + form->pTtl->text();
    }

    // findText gives -1 for a text the list lacks, and setting that index clears the choice. A
    // misspelt name therefore does not fail here but shows up later as an empty criterion.
    static void pick(QComboBox* list, const QString& text) { list->setCurrentIndex(list->findText(text)); }

    // Writes the document header and returns the number its stock lines are then attached to. It
    // serves returns (kind 35) as well as sales. By default a document has no customer or
    // employee, belongs to year 1 and is not cancelled.
    qint64 sale(int kind, const QDate& date, qint64 customer = 0, int empId = 0, int fyid = 1, bool cancelled = false)
    {
        fixtures::Document d;
        d.tranType = kind;
        d.docNo = ++m_saleNo;
        d.date = date;
        d.partyCode2 = customer;
        d.empId = empId;
        d.fyid = fyid;
        d.cancelled = cancelled;
        return db.addDocument(d);
    }

    // Beside the worked example (AB_1: 55 sold net at 1100.00, costed 12.50):
    //   ABX1 (Toys / Small Toys, brand Acme, 3.00): a tax invoice to the customer by employee
    //     2 of 4 at 10.00 plus 1 free, with a document discount and carriage: 5 sold, 40.00;
    //   RET1 (2.00): 1 sold at 5.00, 3 returned at 5.00: -2 sold, -10.00;
    //   EVEN (1.00): 2 sold at 4.00, 2 returned at 3.00: nothing sold net, left out;
    //   the item "Service" sold, a cancelled sale and another year's sale: never counted.
    void writeBook()
    {
        // The widget's row of 55.00 comes from here. What follows adds rows for other items, plus
        // widget lines that must leave that row unchanged.
        writeWorkedExample();
        const int customers = db.addSubType(120, QStringLiteral("Local Customers"));
        customer = db.addAccount(customers, QStringLiteral("Bright Stores"));
        parent->AccTimer.fireNow();

        // The one document written here with a customer and an employee, so those two criteria
        // must each narrow the book to this item's row.
        const qint64 taxInvoice = sale(31, QDate(2026, 11, 5), customer, 2);
        const qint64 line = db.addStockOut(taxInvoice, otherItem, 4, amount("10.00"));
        // The free unit goes into StockOut as well as Bonus, making 5 out of which 1 is free. It
        // carries cost but no sale value: 5 at 3.00 costs 15.00, 4 at 10.00 sells for 40.00, and
        // the profit is 25.00.
        db.conn().execute(QStringLiteral("UPDATE StockFlow SET StockOut = StockOut + 1, Bonus = 1 WHERE FlowId = ?"),
                          {line});
        // Discount and carriage belong to the document, not to its lines. The expected sale value
        // stays at 40.00, so neither may enter the item's profit.
        db.conn().execute(QStringLiteral("UPDATE Transactions SET Discount = 50000, carriage = 20000 WHERE TranNo = ?"),
                          {taxInvoice});

        fixtures::Item returned;
        returned.code = QStringLiteral("RET1");
        returned.name = QStringLiteral("Returned");
        returned.valuationCost = 2;
        // Not weighted, so the cost refresh that opening starts leaves the 2.00 set above as it
        // is.
        returned.weightedAverage = false;
        db.addItem(returned);
        db.addStockOut(sale(32, QDate(2026, 11, 10)), QStringLiteral("RET1"), 1, amount("5.00"));
        // A return comes in as stock and is subtracted: 1 - 3 = -2 sold, costing -2 x 2.00 = -4.00
        // and worth 5.00 - 15.00 = -10.00. The profit is -10.00 less -4.00, which is -6.00.
        db.addStockIn(sale(35, QDate(2026, 11, 11)), QStringLiteral("RET1"), 3, amount("5.00"));

        fixtures::Item even;
        even.code = QStringLiteral("EVEN");
        even.name = QStringLiteral("Even");
        even.valuationCost = 1;
        even.weightedAverage = false;
        db.addItem(even);
        db.addStockOut(sale(32, QDate(2026, 11, 10)), QStringLiteral("EVEN"), 2, amount("4.00"));
        // The quantities cancel but the values do not: 8.00 sold less 6.00 returned leaves 2.00.
        // The item is dropped for its zero quantity, and that 2.00 must not reach the totals
        // either.
        db.addStockIn(sale(35, QDate(2026, 11, 11)), QStringLiteral("EVEN"), 2, amount("3.00"));

        // These three lines are large enough to be seen if one slips through: either widget line
        // would turn 55.00 into 155.00, and the service would add 100.00 to the sale value.
        db.addStockOut(sale(32, QDate(2026, 11, 12)), QStringLiteral("Service"), 1, amount("100.00"));
        db.addStockOut(sale(32, QDate(2026, 11, 12), 0, 0, 1, true), item, 100, amount("1.00"));
        db.addStockOut(sale(32, QDate(2026, 11, 12), 0, 0, 2), item, 100, amount("1.00"));
    }

    qint64 customer = 0;
    // The cells are code, name, net quantity, unit, unit cost, total cost, sale value and profit.
    // Here 55 x 12.50 = 687.50, and 1100.00 - 687.50 = 412.50.
    const QString widgetRow = QStringLiteral("AB_1|Widget|55.00|Crtns|12.50|687.50|1100.00|412.50");
    const QString otherRow = QStringLiteral("ABX1|Other|5.00|Crtns|3.00|15.00|40.00|25.00");
    const QString returnedRow = QStringLiteral("RET1|Returned|(2.00)|Crtns|2.00|(4.00)|(10.00)|(6.00)");

private:
    // Raised before use, so the first document is number 101. Each test gets a fresh fixture and
    // starts again from there.
    qint64 m_saleNo = 100;
};

TEST_F(ItemSaleProfitTest, OpensEmptyOnTodayAndShowsTheWorkedExample)
{
    writeWorkedExample();
    ItemSaleProfit* form = profit();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Item-Wise Profits"));
    // Opening only starts the countdown to the cost refresh; the refresh itself has not run yet.
    EXPECT_TRUE(parent->CostTimer.isArmed());
    EXPECT_EQ(form->TotLbl->text(), QStringLiteral("Totals Rs."));
    EXPECT_EQ(form->DateFrom->date(), db.today());
    EXPECT_EQ(form->DateTo->date(), db.today());
    EXPECT_TRUE(form->AllOpt->isChecked());
    EXPECT_FALSE(form->Cat->isEnabled());
    EXPECT_FALSE(form->SubTypeOpt->isChecked());
    EXPECT_FALSE(form->SubTypeOpt->isEnabled());
    EXPECT_FALSE(form->SubList->isEnabled());
    // Box 0 goes with the customer code, 1 with the employee list and 3 with the two dates. The
    // tests use no box 2, hence the gap in these loops.
    for (int i : {0, 1, 3})
        EXPECT_FALSE(form->SelectionOpt[size_t(i)]->isChecked()) << i;
    EXPECT_FALSE(form->ACodeTxt->isEnabled());
    EXPECT_FALSE(form->EmployeeList->isEnabled());
    EXPECT_FALSE(form->DateFrom->isEnabled());
    EXPECT_TRUE(shown(form).isEmpty());

    // Both dates stand at today, yet the September sales appear: the dates have no effect until
    // the period box is ticked.
    form->ViewBttn->click();
    EXPECT_EQ(shown(form), QStringList{widgetRow});
    EXPECT_EQ(totals(form), QStringLiteral("687.50|1100.00|412.50"));
    EXPECT_TRUE(svc.messages().isEmpty());
}

TEST_F(ItemSaleProfitTest, CountsNetSalesOfTheYearAndEachCriterionNarrowsThem)
{
    writeBook();
    // The stock-movement setting leaves the profit alone: it names its own kinds.
    parent->InvMove = appdb::CountedKinds::only({11});
    // The two codes differ in one character, and an underscore matches any single character in an
    // SQL LIKE pattern. Tools holds no items, so a pattern match would wrongly bring in the tray.
    db.addCategory(QStringLiteral("T_Y"), QStringLiteral("Tools"));
    db.addCategory(QStringLiteral("TAY"), QStringLiteral("Trays"));
    fixtures::Item tray;
    tray.code = QStringLiteral("TRAY");
    tray.name = QStringLiteral("Tray");
    tray.subCatId = db.addSubCategory(QStringLiteral("TAY"), QStringLiteral("Flat Trays"));
    tray.valuationCost = 0.333;
    tray.weightedAverage = false;
    db.addItem(tray);
    // With the tray the full totals become 687.50 + 15.00 - 4.00 + 0.50 = 699.00 for cost and
    // 1100.00 + 40.00 - 10.00 + 1.50 = 1131.50 for sales.
    db.addStockOut(sale(32, QDate(2026, 11, 20)), QStringLiteral("TRAY"), 1.5, amount("1.00"));
    const QString trayRow = QStringLiteral("TRAY|Tray|1.50|Crtns|0.33|0.50|1.50|1.00");

    ItemSaleProfit* form = profit();
    // Each set function ticks just its own criterion and relies on the reset run before it.
    struct Case {
        const char* name;
        std::function<void()> set;
        QStringList rows;
        const char* totals;
    };
    // The cases share one window, so ticks must not carry over. Ticking AllOpt also clears the
    // sub-category box. Old list choices and dates may stay, because an unticked criterion is
    // ignored.
    const auto reset = [form] {
        form->AllOpt->setChecked(true);
        form->SelectSub->setChecked(false);
        for (int i : {0, 1, 3})
            form->SelectionOpt[size_t(i)]->setChecked(false);
    };
    const Case cases[] = {
        // 1.5 at 0.333 is 0.4995: the cost rounds half away from zero to 0.50.
        {"all items", [] {}, {widgetRow, otherRow, returnedRow, trayRow}, "699.00|1131.50|432.50"},
        {"category", [&] { form->SelectOpt->setChecked(true); pick(form->Cat, "Toys"); }, {otherRow},
         "15.00|40.00|25.00"},
        // "T_Y" is compared as it is: the tray's "TAY" does not match it.
        {"category with an underscore", [&] { form->SelectOpt->setChecked(true); pick(form->Cat, "Tools"); }, {},
         "0.00|0.00|0.00"},
        {"sub category", [&] {
             // The order matters: the sub-category box is disabled until a category is asked for,
             // and changing the category clears the sub-category choice.
             form->SelectOpt->setChecked(true);
             pick(form->Cat, "Toys");
             form->SubTypeOpt->setChecked(true);
             pick(form->SubList, "Small Toys");
         }, {otherRow}, "15.00|40.00|25.00"},
        {"brand", [&] { form->SelectSub->setChecked(true); pick(form->SubCat, "Acme"); }, {otherRow}, "15.00|40.00|25.00"},
        {"customer", [&] {
             form->SelectionOpt[0]->setChecked(true);
             form->ACodeTxt->setText(QString::number(customer));
         }, {otherRow}, "15.00|40.00|25.00"},
        {"employee", [&] { form->SelectionOpt[1]->setChecked(true); pick(form->EmployeeList, "Office Sales"); },
         {otherRow}, "15.00|40.00|25.00"},
        {"period up to the return's eve", [&] {
             // Stops a day before 5 widgets worth 100.00 come back, so the row shows 60 sold for
             // 1200.00 at a cost of 60 x 12.50 = 750.00.
             form->SelectionOpt[3]->setChecked(true);
             form->DateFrom->setDate(QDate(2026, 9, 1));
             form->DateTo->setDate(QDate(2026, 9, 9));
         }, {QStringLiteral("AB_1|Widget|60.00|Crtns|12.50|750.00|1200.00|450.00")}, "750.00|1200.00|450.00"},
        {"period with the return", [&] {
             // The end date is inclusive: moving it to the 10th takes in that day's return, and 60
             // - 5 brings back the row of 55.00.
             form->SelectionOpt[3]->setChecked(true);
             form->DateFrom->setDate(QDate(2026, 9, 1));
             form->DateTo->setDate(QDate(2026, 9, 10));
         }, {widgetRow}, "687.50|1100.00|412.50"},
        // More returned than sold: negative rows and totals, in brackets.
        {"period of the returns", [&] {
             // EVEN was also sold and returned on these two days, but it nets to zero and stays
             // out. The total labels put a space before the bracket; the grid cells do not.
             form->SelectionOpt[3]->setChecked(true);
             form->DateFrom->setDate(QDate(2026, 11, 10));
             form->DateTo->setDate(QDate(2026, 11, 11));
         }, {returnedRow}, " (4.00)| (10.00)| (6.00)"},
        {"period starting after its end", [&] {
             // A reversed period is not refused: it finds nothing, shows zero totals and raises no
             // message.
             form->SelectionOpt[3]->setChecked(true);
             form->DateFrom->setDate(QDate(2026, 9, 10));
             form->DateTo->setDate(QDate(2026, 9, 1));
         }, {}, "0.00|0.00|0.00"},
    };
    for (const Case& c : cases) {
        reset();
        c.set();
        form->ViewBttn->click();
        EXPECT_EQ(shown(form), c.rows) << c.name;
        EXPECT_EQ(totals(form), QString::fromLatin1(c.totals)) << c.name;
    }
    EXPECT_TRUE(svc.messages().isEmpty());
}

TEST_F(ItemSaleProfitTest, CostsAtTheCostTheRefreshStoresEvenWhenPressedBeforeIt)
{
    writeWorkedExample();
    // A weighted item whose stored cost is stale: the refresh that opening starts recomputes
    // it from the year's receipts (7 at 3.00).
    db.conn().execute(QStringLiteral("UPDATE StockLevel3 SET ValuationType = 1, ValuationCost2 = 9.99 WHERE ItemCode = ?"),
                      {otherItem});
    // At the refreshed cost of 3.00 these 2 cost 6.00 and earn 4.00. At the stale 9.99 they would
    // cost 19.98 and show a loss.
    db.addStockOut(sale(32, QDate(2026, 11, 1)), otherItem, 2, amount("5.00"));
    ItemSaleProfit* form = profit();
    // Pressed before the refresh's countdown has run out: the refresh runs first.
    ASSERT_TRUE(parent->CostTimer.isArmed());
    form->ViewBttn->click();
    // The press has used up the countdown, so the refresh is no longer pending.
    EXPECT_FALSE(parent->CostTimer.isArmed());
    EXPECT_EQ(shown(form).last(), QStringLiteral("ABX1|Other|2.00|Crtns|3.00|6.00|10.00|4.00"));
    EXPECT_EQ(totals(form), QStringLiteral("693.50|1110.00|416.50"));

    // A new cost changes the cost and profit of the same sales.
    db.conn().execute(QStringLiteral("UPDATE StockLevel3 SET ValuationCost2 = 13.25 WHERE ItemCode = ?"), {item});
    // View reads the stored cost anew on this press: 55 x 13.25 = 728.75, so the widget's profit
    // falls to 371.25 while its sale value stays put.
    form->ViewBttn->click();
    EXPECT_EQ(shown(form).first(), QStringLiteral("AB_1|Widget|55.00|Crtns|13.25|728.75|1100.00|371.25"));
    EXPECT_EQ(totals(form), QStringLiteral("734.75|1110.00|375.25"));
}

TEST_F(ItemSaleProfitTest, RefusalsInOrderWithTheirButtonsWording)
{
    writeBook();
    ItemSaleProfit* form = profit();
    // Qt reports a focus widget only for the active window, so the main window must be shown and
    // active for the focus checks below to mean anything.
    parent->show();
    QApplication::setActiveWindow(parent.get());
    form->ViewBttn->click();
    const QStringList before = shown(form);
    ASSERT_EQ(before.size(), 3);
    // The cases build on each other without a reset: each one puts right what the last was refused
    // for and so uncovers the next check. Moving or dropping one changes what the later ones meet.
    struct Case {
        std::function<void()> set;
        QPushButton* button;
        const char* text;
        const char* title;
        QWidget* focus;
    };
    const Case cases[] = {
        {[&] {
             // Sub-category, brand, customer and employee are all made invalid at once. A single
             // message about the sub-category shows that it is checked first and that the checks
             // stop at the first failure.
             form->SelectOpt->setChecked(true);
             pick(form->Cat, "Toys");
             form->SubTypeOpt->setChecked(true);
             form->SubList->setEditText(QStringLiteral("Nothing"));
             form->SelectSub->setChecked(true);
             form->SubCat->setEditText(QStringLiteral("Nothing"));
             form->SelectionOpt[0]->setChecked(true);
             form->SelectionOpt[1]->setChecked(true);
             form->EmployeeList->setEditText(QStringLiteral("Nobody"));
         },
         form->ViewBttn, "Select sub inventory category to view analysis.", "Select Sub Inventory Category", form->SubList},
        {[&] { pick(form->SubList, "Small Toys"); }, form->PrintBttn, "Select brand name to print analysis.",
         "Select Brand Name", form->SubCat},
        {[&] {
             // The brand is still invalid here, so a message about the category shows that the
             // category is checked before the brand. Its text says "view" although Print is
             // pressed.
             form->SubTypeOpt->setChecked(false);
             form->Cat->setEditText(QStringLiteral("Nothing"));
         },
         form->PrintBttn, "Select an inventory category to view analysis.", "Select Category", form->Cat},
        {[&] {
             // Asking for all items makes the bad category text irrelevant, which leaves the brand
             // as the next refusal.
             form->AllOpt->setChecked(true);
         },
         form->ViewBttn, "Select brand name to view analysis.", "Select Brand Name", form->SubCat},
        {[&] { pick(form->SubCat, "Acme"); }, form->ViewBttn, "Select a valid party to view analysis", "Invalid Party",
         form->ACodeTxt},
        // A code no account has leaves the name empty.
        {[&] { form->ACodeTxt->setText(QStringLiteral("99999")); }, form->PrintBttn,
         "Select a valid party to print analysis", "Invalid Party", form->ACodeTxt},
        {[&] { form->ACodeTxt->setText(QString::number(customer)); }, form->ViewBttn,
         "Select a valid employee to view analysis", "Invalid Employee", form->EmployeeList},
        {[&] { form->SelectionOpt[1]->setChecked(false); }, form->PrintBttn, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        svc.clearRecords();
        previews.clear();
        c.set();
        // Focus goes to the button first, so finding it on the faulty field proves that this
        // refusal moved it. Two cases in a row expect the same field and could otherwise pass on
        // leftover focus.
        c.button->setFocus();
        c.button->click();
        // The case without a text is the accepted one: Print opens one preview and the grid now
        // follows the customer and the brand.
        if (!c.text) {
            EXPECT_TRUE(svc.messages().isEmpty());
            EXPECT_EQ(previews.size(), 1u);
            EXPECT_EQ(shown(form), QStringList{otherRow});
            continue;
        }
        ASSERT_EQ(svc.messages().size(), 1) << c.text;
        EXPECT_EQ(svc.lastMessage().text, QString::fromLatin1(c.text));
        EXPECT_EQ(svc.lastMessage().title, QString::fromLatin1(c.title));
        EXPECT_EQ(svc.lastMessage().icon, ui::Icon::Information);
        EXPECT_EQ(QApplication::focusWidget(), c.focus) << c.text;
        EXPECT_TRUE(previews.empty()) << c.text;
        // The grid and the totals keep what they showed.
        EXPECT_EQ(shown(form), before) << c.text;
        // These are the totals of the whole book from the first press: 687.50 + 15.00 - 4.00 =
        // 698.50 in cost, with 431.50 in profit.
        EXPECT_EQ(totals(form), QStringLiteral("698.50|1130.00|431.50")) << c.text;
    }
}

TEST_F(ItemSaleProfitTest, AnotherCategoryClearsTheSubCategoryChoice)
{
    writeBook();
    db.addCategory(QStringLiteral("TAY"), QStringLiteral("Trays"));
    db.addSubCategory(QStringLiteral("TAY"), QStringLiteral("Flat Trays"));
    ItemSaleProfit* form = profit();
    form->SelectOpt->setChecked(true);
    EXPECT_TRUE(form->Cat->isEnabled());
    EXPECT_TRUE(form->SubTypeOpt->isEnabled());
    // The sub-category list needs two ticks, the category choice and its own box, so it is still
    // disabled at this point.
    EXPECT_FALSE(form->SubList->isEnabled());
    form->SubTypeOpt->setChecked(true);
    EXPECT_TRUE(form->SubList->isEnabled());
    pick(form->Cat, "Toys");
    EXPECT_EQ(form->SubList->count(), 1);
    pick(form->SubList, "Small Toys");
    pick(form->Cat, "Trays");
    // The list has been refilled for the new category but nothing is chosen. Its first entry must
    // not be taken silently, and View then refuses the blank.
    EXPECT_EQ(form->SubList->currentText(), QString());
    EXPECT_EQ(form->SubList->itemText(0), QStringLiteral("Flat Trays"));
    form->ViewBttn->click();
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Select Sub Inventory Category"));

    // Back to every item: the sub-category box is cleared, which disables its list.
    form->AllOpt->setChecked(true);
    EXPECT_FALSE(form->Cat->isEnabled());
    EXPECT_FALSE(form->SubTypeOpt->isChecked());
    EXPECT_FALSE(form->SubList->isEnabled());
}

// With every criterion in use, Tab meets the controls in screen order (the period stays
// unticked: in a date box Tab moves between its day, month and year), and of the two scope
// choices the ticked one, in its place.
TEST_F(ItemSaleProfitTest, TabFollowsTheScreen)
{
    ItemSaleProfit* form = profit();
    // Tab skips disabled controls, so the criteria are ticked before the walk to bring their
    // fields into the chain.
    form->SelectOpt->setChecked(true);
    form->SubTypeOpt->setChecked(true);
    form->SelectSub->setChecked(true);
    for (int i : {0, 1})
        form->SelectionOpt[size_t(i)]->setChecked(true);
    const fixtures::TabWalk walk = fixtures::walkTabChain(form);
    EXPECT_EQ(walk.faultText(), "") << walk.describe();
    EXPECT_EQ(walk.order(), "SelectionOpt0, ACodeTxt, SelectOpt, Cat, SelectionOpt1, EmployeeList, SubTypeOpt, SubList, "
                            "SelectionOpt3, SelectSub, SubCat, ViewBttn, PrintBttn, DetailGrid");
}

TEST_F(ItemSaleProfitTest, TheMenuRefusesAUserWithoutTheRight)
{
    const int clerk = db.addUser(QStringLiteral("Clerk"));
    db.setRightWithheld(224, clerk, true);
    // The current user is held in one byte, so the new user's number has to fit in 0 to 255.
    parent->KLVXUser = std::uint8_t(clerk);
    parent->menuClick(QStringLiteral("Reports"), 165);
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Not Allowed"));
    EXPECT_EQ(parent->windows().find(QString::fromLatin1(reports::ItemSaleProfitWindow)), nullptr);

    // The user stays the same and the same menu entry now opens the window, so the right is looked
    // up on each click and not remembered from the refusal.
    db.setRightWithheld(224, clerk, false);
    svc.clearRecords();
    parent->menuClick(QStringLiteral("Reports"), 165);
    EXPECT_TRUE(svc.messages().isEmpty());
    EXPECT_NE(parent->windows().find(QString::fromLatin1(reports::ItemSaleProfitWindow)), nullptr);
}

TEST_F(ItemSaleProfitTest, AFailingStatementIsShownAndTheWindowStaysUsable)
{
    writeWorkedExample();
    ItemSaleProfit* form = profit();
    // Fills the grid and totals first, so that there is something for the failing press to
    // preserve.
    form->ViewBttn->click();
    // Renaming the table makes the window's next query fail in the database itself. The name is
    // put back further down to show that the same window recovers.
    db.conn().execute(QStringLiteral("ALTER TABLE StockFlow RENAME TO StockFlowAway"));
    form->ViewBttn->click();
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Item-Wise Profits"));
    EXPECT_EQ(svc.lastMessage().icon, ui::Icon::Critical);
    EXPECT_TRUE(svc.lastMessage().text.contains(QStringLiteral("StockFlow"))) << svc.lastMessage().text.toStdString();
    EXPECT_EQ(shown(form), QStringList{widgetRow});
    EXPECT_EQ(totals(form), QStringLiteral("687.50|1100.00|412.50"));

    svc.clearRecords();
    form->PrintBttn->click();
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_TRUE(previews.empty());
    // A print that fails must not leave the report's recordset open behind it.
    EXPECT_FALSE(parent->DetailRepRst.isOpen());

    db.conn().execute(QStringLiteral("ALTER TABLE StockFlowAway RENAME TO StockFlow"));
    form->SelectionOpt[3]->setChecked(true);
    form->DateFrom->setDate(QDate(2026, 9, 1));
    form->DateTo->setDate(QDate(2026, 9, 9));
    form->ViewBttn->click();
    EXPECT_EQ(shown(form), QStringList{QStringLiteral("AB_1|Widget|60.00|Crtns|12.50|750.00|1200.00|450.00")});
}

} // namespace

namespace {

TEST_F(ItemSaleProfitTest, PrintGroupsBySubCategoryWithTotalsOnALandscapePage)
{
    writeBook();
    // A sub-category without items: it must still print its band, with captions and a zero total.
    db.addSubCategory(QStringLiteral("TOY"), QStringLiteral("Big Toys"));
    ItemSaleProfit* form = profit();
    // Print is pressed without View before it, so it has to run the query and fill the grid
    // itself.
    form->PrintBttn->click();
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_FALSE(parent->DetailRepRst.isOpen());
    const report::Document& doc = previews.front();
    EXPECT_EQ(doc.orientation, report::Orientation::Landscape);
    EXPECT_GT(doc.pageSize.width(), doc.pageSize.height());
    // One argument fills every band, because QString::arg replaces all occurrences of the same
    // place marker.
    const QString captions = QStringLiteral("Item Code | Item Name | Quantity | Unit Cost Rs. | Total Cost Rs. | "
                                            "Sale Value Rs. | Profit / (Loss) Rs.\n");
    // Every sub-category outside "Service" has its band, sold or not; quantities of all units
    // sum as numbers.
    EXPECT_EQ(doc.text(), QStringLiteral("--- page 1 ---\n"
                                         "Tarvo Traders\n"
                                         "Item-Wise Profit Details\n"
                                         "For The Period Ended On  December 12, 2026\n"
                                         "General - General\n"
                                         "%1"
                                         "AB_1 | Widget | 55.00 | Crtns | 12.50 | 687.50 | 1,100.00 | 412.50\n"
                                         "RET1 | Returned | (2.00) | Crtns | 2.00 | (4.00) | (10.00) | (6.00)\n"
                                         "Gross Total  Rs. | 53.00 | 683.50 | 1,090.00 | 406.50\n"
                                         "Toys - Big Toys\n"
                                         "%1"
                                         "Gross Total  Rs. | 0.00 | 0.00 | 0.00 | 0.00\n"
                                         "Toys - Small Toys\n"
                                         "%1"
                                         "ABX1 | Other | 5.00 | Crtns | 3.00 | 15.00 | 40.00 | 25.00\n"
                                         "Gross Total  Rs. | 5.00 | 15.00 | 40.00 | 25.00\n"
                                         "Grand Total  Rs. | 58.00 | 698.50 | 1,130.00 | 431.50\n"
                                         "Date 12-12-2026 | Page  1  of  1 | Printed By: Admin")
                              .arg(captions));
    // The grid shows what was printed.
    EXPECT_EQ(shown(form), (QStringList{widgetRow, otherRow, returnedRow}));

    // Cleared so that the count of one below refers to the second print alone.
    previews.clear();
    // A category limits the bands as well as the rows: General disappears, while the unsold Big
    // Toys stays. The ticked period changes the heading from a single closing date to a range.
    form->SelectOpt->setChecked(true);
    pick(form->Cat, "Toys");
    form->SelectionOpt[3]->setChecked(true);
    form->DateFrom->setDate(QDate(2026, 11, 1));
    form->DateTo->setDate(QDate(2026, 11, 30));
    form->PrintBttn->click();
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews.front().text(),
              QStringLiteral("--- page 1 ---\n"
                             "Tarvo Traders\n"
                             "Item-Wise Profit Details\n"
                             "For The Period From  November 01, 2026  To  November 30, 2026\n"
                             "Toys - Big Toys\n"
                             "%1"
                             "Gross Total  Rs. | 0.00 | 0.00 | 0.00 | 0.00\n"
                             "Toys - Small Toys\n"
                             "%1"
                             "ABX1 | Other | 5.00 | Crtns | 3.00 | 15.00 | 40.00 | 25.00\n"
                             "Gross Total  Rs. | 5.00 | 15.00 | 40.00 | 25.00\n"
                             "Grand Total  Rs. | 5.00 | 15.00 | 40.00 | 25.00\n"
                             "Date 12-12-2026 | Page  1  of  1 | Printed By: Admin")
                  .arg(captions));
    EXPECT_EQ(shown(form), QStringList{otherRow});
}

} // namespace

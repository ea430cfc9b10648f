// The item sale and purchase summaries: one row per catalogue item, returns negated, rates
// unsigned with the average rounded half away from zero; the category cascade and each side's
// checks; the three-level `SalePurchItems` print read back on both sides; the workbook.

#include "TradeBookFixture.h"
#include "fixtures/LandscapeSpan.h"
#include "fixtures/WorkbookReader.h"
#include "reports/sales/TradeLayouts.h"
#include "reports/sales/TradeReport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

namespace {

using reports::TradeReport;

// A catalogue of two look-alike category codes ("B_V" and "BEV", which a pattern match would
// mix up), a sub-category without lines, and a line under the delivered "Service" category.
class TradeItemsTest : public TradeBookTest {
protected:
    // The base SetUp runs first because it adds the accounts, logs in the main window and
    // registers the report windows. The catalogue must be written before a test opens a report, as
    // the category list is checked straight after opening.
    void SetUp() override
    {
        TradeBookTest::SetUp();
        db.addCategory(QStringLiteral("BEV"), QStringLiteral("Beverages"));
        // The two categories sort differently by name and by code: the window's list puts
        // Beverages first, while the print puts B_V before BEV. A mix-up of the two orders
        // therefore shows in the tests.
        db.addCategory(QStringLiteral("B_V"), QStringLiteral("Bulk Vegetables"));
        // Sub-categories are numbered in the order they are added, so Tea prints as BEV01 and
        // Coffee as BEV02, though by name Coffee comes first. Swapping these two lines would
        // change the expected print.
        teaSub = db.addSubCategory(QStringLiteral("BEV"), QStringLiteral("Tea"));
        coffeeSub = db.addSubCategory(QStringLiteral("BEV"), QStringLiteral("Coffee"));
        onionSub = db.addSubCategory(QStringLiteral("B_V"), QStringLiteral("Onions"));
        // Garlic gets no item on purpose: the print must still show it with zero sums, and the
        // sub-category list must still offer it.
        emptySub = db.addSubCategory(QStringLiteral("B_V"), QStringLiteral("Garlic"));
        serviceSub = db.addSubCategory(QStringLiteral("Service"), QStringLiteral("Delivery"));
        // The number after the name is the pieces in a carton, which turns cartons into the grid's
        // pieces: 8 cartons of tea at 12 make 96, and 3 of coffee at 6 make 18.
        tea = db.addItem(QStringLiteral("T1"), QStringLiteral("Green Tea"), 12, amount("90"), amount("100"), teaSub);
        coffee = db.addItem(QStringLiteral("C1"), QStringLiteral("Coffee Beans"), 6, amount("40"), amount("50"), coffeeSub);
        onion = db.addItem(QStringLiteral("O1"), QStringLiteral("Red Onion"), 1, amount("1"), amount("1"), onionSub);
        delivery = db.addItem(QStringLiteral("D1"), QStringLiteral("Delivery"), 1, amount("20"), amount("20"), serviceSub);
    }

    // The side's documents: kinds (invoice or bill, return), their party, and whether the
    // side's own stock column is StockOut (sale) or StockIn (purchase).
    struct Side {
        const char* window;
        int invoiceKind;
        int returnKind;
        // Decides both the party and the stock direction, so one book can be written for either
        // side.
        bool sale;
    };
    static constexpr Side SaleSide{reports::SaleReportItemWindow, 32, 35, true};
    static constexpr Side PurchaseSide{reports::PurchaseReportItemWindow, 22, 25, false};

    // Writes one stock line under a document and returns its row id, which writeBook needs to add
    // free goods to the tea line. Cartons are passed as positive numbers even for a return; the
    // direction alone makes the report subtract them.
    qint64 line(const Side& s, qint64 doc, bool isReturn, const QString& item, double cartons, const char* rate)
    {
        // A sale leaves stock and its return comes back; a purchase the other way round.
        const bool out = s.sale != isReturn;
        // Sale invoices (true, false) and purchase returns (false, true) give out = true; sale
        // returns and purchase bills give false and go to StockIn.
        return out ? db.addStockOut(doc, item, cartons, amount(rate)) : db.addStockIn(doc, item, cartons, amount(rate));
    }

    // Tea: 10 cartons (120 pieces, 1 free carton, 3 free pieces) at 100 less 2 cartons back at
    // 90; coffee: only a return of 3 at 50; onions: two lines at rates whose average falls on
    // half a ten-thousandth; a service line; and lines that must never count.
    void writeBook(const Side& s)
    {
        const qint64 party = s.sale ? customer : vendor;
        const QString name = s.sale ? QStringLiteral("Ahmed Stores") : QStringLiteral("Zed Supplies");
        // The header's net does not match its lines. Headers would give 1000 - 330 = 670.00, while
        // the lines give 690.00, so the expected grid total proves that the report sums lines.
        const qint64 doc = addTrade(s.invoiceKind, 1, QDate(2026, 12, 1), party, name, {"1000"});
        // Here the header does agree with its lines: 2 x 90 + 3 x 50 = 330.
        const qint64 back = addTrade(s.returnKind, 1, QDate(2026, 12, 5), party, name, {"330"});
        const qint64 teaLine = line(s, doc, false, tea, 10, "100");
        // Free goods are set by SQL because line() has no argument for them. They are plain
        // counts, not scaled by 10000 as the header totals in addTrade are, and they appear in
        // their own columns without adding to the 96 pieces.
        db.conn().execute(QStringLiteral("UPDATE StockFlow SET Bonus = 1, BonusPcs = 3 WHERE FlowId = ?"), {teaLine});
        line(s, back, true, tea, 2, "90");
        line(s, back, true, coffee, 3, "50");
        // The two rates average 0.00015, which tests rounding at the fourth decimal. The amounts
        // add up to only 0.0003, so the onion row shows 0.00 and leaves the totals unchanged.
        line(s, doc, false, onion, 1, "0.0001");
        line(s, doc, false, onion, 1, "0.0002");
        line(s, doc, false, delivery, 1, "20");
        // Never counted: a cancelled document, another year's, and an item gone from the catalogue.
        line(s, addTrade(s.invoiceKind, 2, QDate(2026, 12, 3), party, name, {"999"}, {}, 1, true), false, tea, 7, "100");
        // The date lies in the same December as the counted documents, so only the year number 2
        // keeps this one out.
        line(s, addTrade(s.invoiceKind, 3, QDate(2026, 12, 3), party, name, {"777"}, {}, 2), false, tea, 7, "100");
        // The item must exist while its line is written and is deleted afterwards, which leaves a
        // stock line whose code matches nothing in the catalogue. If it counted, it would add 5 x
        // 10 = 50.00. The deletion also frees the code G1 for the next writeBook in the same test.
        const QString gone = db.addItem(QStringLiteral("G1"), QStringLiteral("Gone"), 1, amount("1"), amount("1"), teaSub);
        line(s, doc, false, gone, 5, "10");
        db.conn().execute(QStringLiteral("DELETE FROM StockLevel3 WHERE ItemCode = ?"), {gone});
    }

    // Picks a list's entry by its shown name, as a user does.
    static void choose(QComboBox* list, const QString& name)
    {
        // findText wants the exact text, case included, and returns -1 when there is none.
        // setCurrentIndex(-1) then clears the choice without an error, so a misspelt name in a
        // test looks like no selection.
        list->setCurrentIndex(list->findText(name));
    }

    QString tea, coffee, onion, delivery;
    QString teaSub, coffeeSub, onionSub, emptySub, serviceSub;
};

// Runs the same book through both windows and expects the same figures, since the sign depends on
// invoice or return and not on the stock column. Tea is 10 - 2 = 8 cartons and 10 x 100 - 2 x 90 =
// 820.00; coffee has only its return, so its quantities and amount are negative.
TEST_F(TradeItemsTest, EachSideSumsItsItemLinesPerItemWithReturnsNegated)
{
    for (const Side& s : {SaleSide, PurchaseSide}) {
        SCOPED_TRACE(s.window);
        // The second pass must not see the first one's documents. Only stock lines and headers are
        // removed; the catalogue and accounts from SetUp stay, and writeBook relies on them.
        db.conn().execute(QStringLiteral("DELETE FROM StockFlow"));
        db.conn().execute(QStringLiteral("DELETE FROM Transactions"));
        writeBook(s);
        // The book has to be written before this call: the grid is checked with no click on View,
        // so the window runs its report as it opens.
        auto* f = open<TradeReport>(s.window);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), s.sale ? QStringLiteral("Item Sale Summary") : QStringLiteral("Item Purchase Summary"));
        // By item code; the service item is listed here although the print leaves it out.
        EXPECT_EQ(rows(f->DetailGrid), (QStringList{
                                           QStringLiteral("C1|Coffee Beans|(3.00)|(18.00)|0.00|0.00|(150.00)"),
                                           QStringLiteral("D1|Delivery|1.00|1.00|0.00|0.00|20.00"),
                                           QStringLiteral("O1|Red Onion|2.00|2.00|0.00|0.00|0.00"),
                                           QStringLiteral("T1|Green Tea|8.00|96.00|1.00|3.00|820.00"),
                                       }));
        // 820 for tea, less 150 for coffee, plus 20 for the service line; the onions' 0.0003 is
        // lost in the two decimals.
        EXPECT_EQ(f->total(QStringLiteral("Tot"))->text(), QStringLiteral("690.00"));
        EXPECT_TRUE(svc.messages().isEmpty());

        // A period holding only the return: every total negative.
        f->SelectionOpt[3]->setChecked(true);
        // Both ends are set to the day of the return, so the period has to include its first and
        // last day for any row to appear.
        f->DateFrom->setDate(QDate(2026, 12, 5));
        f->DateTo->setDate(QDate(2026, 12, 5));
        f->ViewBttn->click();
        EXPECT_EQ(rows(f->DetailGrid), (QStringList{QStringLiteral("C1|Coffee Beans|(3.00)|(18.00)|0.00|0.00|(150.00)"),
                                                    QStringLiteral("T1|Green Tea|(2.00)|(24.00)|0.00|0.00|(180.00)")}));
        // A negative total carries a leading space before its bracket, which the grid cells do
        // not. The figure is -180 for tea and -150 for coffee.
        EXPECT_EQ(f->total(QStringLiteral("Tot"))->text(), QStringLiteral(" (330.00)"));
        f->close();
    }
}

// The workbook has no columns for pieces or free goods and adds the rates instead. Its cells hold
// plain numbers, so a return reads -3 and not (3.00).
TEST_F(TradeItemsTest, WorkbookWritesQuantityUnitAmountAndRatesTyped)
{
    writeBook(SaleSide);
    auto* f = open<TradeReport>(reports::SaleReportItemWindow);
    ASSERT_NE(f, nullptr);
    f->exportPath = db.folder() + QStringLiteral("/items.xlsx");
    f->ExcelBttn->click();
    EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
    const fixtures::SheetReader sheet(f->exportPath);
    EXPECT_EQ(sheet.value(QStringLiteral("A1")), QStringLiteral("ITEM SALE REPORT"));
    // With box 3 unticked the period line names an end date only; ticking it gives the "From ...
    // To" form that the purchase print below expects.
    EXPECT_EQ(sheet.value(QStringLiteral("A2")), QStringLiteral("For The Period Ended On  December 12, 2026"));
    const QStringList heading{QStringLiteral("Item Code"),    QStringLiteral("Item Name"),    QStringLiteral("Quantity"),
                              QStringLiteral("Unit"),         QStringLiteral("Amount"),       QStringLiteral("Minimum Rate"),
                              QStringLiteral("Maximum Rate"), QStringLiteral("Average Rate")};
    const QString columns = QStringLiteral("ABCDEFGH");
    // Row 4 holds the headings, and the position in the list picks the column letter, so the order
    // of the list is the order of the columns.
    for (int i = 0; i < heading.size(); ++i)
        EXPECT_EQ(sheet.value(columns[i] + QStringLiteral("4")), heading[i]);
    // Tea: 8 cartons net, 820.00, rates 90 to 100 averaging 95; onions average 0.00015,
    // rounded half away from zero to 0.0002.
    const struct {
        // Items start at row 5 in code order: C1, D1, O1, T1, and the total stands in row 10.
        // Coffee's rates stay at a positive 50 although its quantity is negative. The average
        // counts each line once: tea gives (100 + 90) / 2 = 95, where weighting by cartons would
        // give about 98.33.
        const char* cell;
        const char* value;
    } cells[] = {
        {"A5", "C1"}, {"C5", "-3"}, {"D5", "Crtns"}, {"E5", "-150"}, {"F5", "50"}, {"G5", "50"}, {"H5", "50"},
        {"A7", "O1"}, {"C7", "2"}, {"E7", "0"}, {"F7", "0.0001"}, {"G7", "0.0002"}, {"H7", "0.0002"},
        {"A8", "T1"}, {"B8", "Green Tea"}, {"C8", "8"}, {"E8", "820"}, {"F8", "90"}, {"G8", "100"}, {"H8", "95"},
        {"E10", "690"},
    };
    for (const auto& c : cells)
        EXPECT_EQ(sheet.value(QString::fromLatin1(c.cell)), QString::fromLatin1(c.value)) << c.cell;
    // The reader returns every value as text, so the cell type needs its own check: codes must be
    // strings, and amounts must be numbers that a spreadsheet can add.
    EXPECT_TRUE(sheet.at(QStringLiteral("A5")).isString);
    EXPECT_FALSE(sheet.at(QStringLiteral("E8")).isString);
    EXPECT_TRUE(sheet.at(QStringLiteral("E10")).bold);
    // Row 9 stays empty between the last item and the total.
    EXPECT_FALSE(sheet.has(QStringLiteral("E9")));
}

TEST_F(TradeItemsTest, CategoryCascadeFillsSubCategoriesByNameAndClearsTheChoice)
{
    auto* f = open<TradeReport>(reports::SaleReportItemWindow);
    ASSERT_NE(f, nullptr);
    // Box 9 can be ticked at once; its list is empty until a category is chosen.
    EXPECT_TRUE(f->SelectionOpt[9]->isEnabled());
    // The category list is already filled, as the names read below show, but it stays disabled
    // until box 8 is ticked.
    EXPECT_FALSE(f->Cat->isEnabled());
    EXPECT_EQ(f->SubCat->count(), 0);
    // Categories by name, without "Service".
    QStringList names;
    for (int i = 0; i < f->Cat->count(); ++i)
        names << f->Cat->itemText(i);
    EXPECT_EQ(names, (QStringList{QStringLiteral("Beverages"), QStringLiteral("Bulk Vegetables")}));

    f->SelectionOpt[8]->setChecked(true);
    f->SelectionOpt[9]->setChecked(true);
    EXPECT_TRUE(f->Cat->isEnabled());
    EXPECT_TRUE(f->SubCat->isEnabled());
    choose(f->Cat, QStringLiteral("Beverages"));
    // An ASSERT, because the entries are read by index next. The order is by name, so Coffee comes
    // before Tea although Tea has the lower code.
    ASSERT_EQ(f->SubCat->count(), 2);
    EXPECT_EQ(f->SubCat->itemText(0), QStringLiteral("Coffee"));
    EXPECT_EQ(f->SubCat->itemText(1), QStringLiteral("Tea"));
    choose(f->SubCat, QStringLiteral("Tea"));
    // Changing the category after Tea was chosen must refill the list and leave it blank.
    // Otherwise a sub-category of Beverages would stay paired with Bulk Vegetables, or Garlic
    // would be selected without the user choosing it.
    choose(f->Cat, QStringLiteral("Bulk Vegetables"));
    EXPECT_EQ(f->SubCat->currentText(), QString());
    EXPECT_EQ(f->SubCat->itemText(0), QStringLiteral("Garlic"));

    // Clearing the category clears and disables the sub-category.
    f->SelectionOpt[8]->setChecked(false);
    EXPECT_FALSE(f->SelectionOpt[9]->isChecked());
    EXPECT_FALSE(f->SelectionOpt[9]->isEnabled());
    EXPECT_FALSE(f->SubCat->isEnabled());
}

// Ticks several boxes at once with nothing valid chosen, then checks which refusal comes first. On
// the sale side the cases give category, sub-category, customer type, then party. The purchase
// side passes over boxes 8 and 9 and refuses the vendor type, then the employee.
TEST_F(TradeItemsTest, SaleChecksCategoriesFirstOnEveryButtonAndPurchaseChecksThemNot)
{
    struct Case {
        const char* window;
        // The boxes are ticked in this order, which deliberately differs from the order of the
        // checks: 8 comes last in the lists that hold it, yet on the sale side its refusal wins.
        std::vector<int> ticked; // boxes ticked with nothing valid chosen
        // A pointer to member, since no window exists when the table is built; it is applied to
        // each case's own window at the click.
        QPushButton* TradeReport::*button;
        const char* title;   // empty: no refusal
        const char* message;
        // The object name of the widget that must hold the focus after the refusal, so the user
        // lands on the field to correct.
        const char* focus;
    };
    const Case cases[] = {
        {reports::SaleReportItemWindow, {1, 5, 4, 7, 6, 0, 2, 9, 8}, &TradeReport::ViewBttn, "Invalid Category",
         "Select a valid item category to view report", "Cat"},
        {reports::SaleReportItemWindow, {1, 2, 9, 8}, &TradeReport::PrintBttn, "Invalid Category",
         "Select a valid item category to print report", "Cat"},
        // The export runs Display's checks, the categories included.
        {reports::SaleReportItemWindow, {1, 2, 9, 8}, &TradeReport::ExcelBttn, "Invalid Category",
         "Select a valid item category to view report", "Cat"},
        {reports::SaleReportItemWindow, {1, 2, 9}, &TradeReport::ViewBttn, "Invalid Category",
         "Select a valid sub item category to view report", "SubCat"},
        {reports::SaleReportItemWindow, {1, 2, 9}, &TradeReport::PrintBttn, "Invalid Category",
         "Select a valid sub item category to print report", "SubCat"},
        {reports::SaleReportItemWindow, {1, 0, 2}, &TradeReport::ExcelBttn, "Invalid Customer Type",
         "Select a valid customer type to view report", "SubList"},
        {reports::SaleReportItemWindow, {1, 0}, &TradeReport::PrintBttn, "Invalid Party", "Select a valid party to print report",
         "ACodeTxt"},
        {reports::PurchaseReportItemWindow, {1, 9, 8, 2}, &TradeReport::PrintBttn, "Invalid Vendor Type",
         "Select a valid vendor type to view report", "SubList"},
        {reports::PurchaseReportItemWindow, {1, 9, 8}, &TradeReport::ViewBttn, "Invalid Employee",
         "Select a valid employee to view report", "EmployeeList"},
        // Nothing refused: the category names no entry, so nothing is selected.
        {reports::PurchaseReportItemWindow, {9, 8}, &TradeReport::ViewBttn, "", "", ""},
    };
    // Only purchase documents are written, so the purchase windows have rows that a refusal must
    // leave alone and that the last case must empty.
    writeBook(PurchaseSide);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        auto* f = open<TradeReport>(c.window);
        ASSERT_NE(f, nullptr);
        // Fills the grid under the window's opening choices, to give the rows that a refused click
        // is compared with.
        f->ViewBttn->click();
        const QStringList before = rows(f->DetailGrid);
        // Some slots of SelectionOpt hold no box, hence the null test. The opening ticks are
        // cleared so that only the boxes of the case count.
        for (QCheckBox* box : f->SelectionOpt)
            if (box)
                box->setChecked(false);
        for (int index : c.ticked)
            f->SelectionOpt[size_t(index)]->setChecked(true);
        // This comes after the ticking because unticking the category box clears the sub-category,
        // which would wipe the text. The party code is a line edit, not a list, so it is cleared
        // separately.
        for (QComboBox* list : f->findChildren<QComboBox*>())
            list->setEditText(QStringLiteral("no such entry"));
        f->ACodeTxt->clear();
        // Messages and previews from the first View click or an earlier case must go, or the
        // counts below would include them.
        svc.clearRecords();
        previews.clear();
        (f->*c.button)->click();
        // Holds for every case: a refused print must not reach the preview, and View and Excel do
        // not open one.
        EXPECT_TRUE(previews.empty());
        if (!*c.title) {
            EXPECT_TRUE(svc.messages().isEmpty());
            EXPECT_TRUE(rows(f->DetailGrid).isEmpty());
            EXPECT_EQ(f->total(QStringLiteral("Tot"))->text(), QStringLiteral("0.00"));
        } else {
            // Exactly one message, though several boxes are invalid: the first failed check ends
            // the click. The ASSERT also protects the reads of the last message.
            ASSERT_EQ(svc.messages().size(), 1);
            EXPECT_EQ(svc.lastMessage().title, QString::fromLatin1(c.title));
            EXPECT_EQ(svc.lastMessage().text, QString::fromLatin1(c.message));
            // focusWidget() is null when no widget of the application has the focus; an empty name
            // then fails the comparison instead of crashing the test.
            QWidget* focus = QApplication::focusWidget();
            EXPECT_EQ(focus ? focus->objectName() : QString(), QString::fromLatin1(c.focus));
            EXPECT_EQ(rows(f->DetailGrid), before);
        }
        f->close();
    }
}

// Uses the purchase window because it does not refuse an unknown category, so the effect of a
// stale text can be seen in the grid itself.
TEST_F(TradeItemsTest, CategoryCodesMatchThemselvesOnlyAndAStaleChoiceSelectsNothing)
{
    writeBook(PurchaseSide);
    auto* f = open<TradeReport>(reports::PurchaseReportItemWindow);
    ASSERT_NE(f, nullptr);
    f->SelectionOpt[8]->setChecked(true);
    // "B_V" as a pattern would take "BEV" too.
    choose(f->Cat, QStringLiteral("Bulk Vegetables"));
    f->ViewBttn->click();
    EXPECT_EQ(rows(f->DetailGrid), QStringList{QStringLiteral("O1|Red Onion|2.00|2.00|0.00|0.00|0.00")});

    choose(f->Cat, QStringLiteral("Beverages"));
    f->SelectionOpt[9]->setChecked(true);
    choose(f->SubCat, QStringLiteral("Tea"));
    f->ViewBttn->click();
    EXPECT_EQ(rows(f->DetailGrid), QStringList{QStringLiteral("T1|Green Tea|8.00|96.00|1.00|3.00|820.00")});

    // A text that names no entry selects nothing, not the entry chosen before it.
    f->SubCat->setEditText(QStringLiteral("Te"));
    // setEditText changes the text but leaves the list's current index on Tea. The report must
    // therefore go by the text, and must match it whole, since "Te" is also the beginning of
    // "Tea".
    f->ViewBttn->click();
    EXPECT_TRUE(rows(f->DetailGrid).isEmpty());
    EXPECT_EQ(f->total(QStringLiteral("Tot"))->text(), QStringLiteral("0.00"));
    EXPECT_TRUE(svc.messages().isEmpty());
}

// The totals add up by level. Under BEV, tea and coffee give 8 - 3 = 5 cartons, 96 - 18 = 78
// pieces and 820 - 150 = 670.00. The grand total is also 670.00, not the grid's 690.00, because
// the 20.00 service line is not printed.
TEST_F(TradeItemsTest, PrintGroupsItemsByCategoryAndSubCategoryOnBothSides)
{
    writeBook(SaleSide);
    auto* f = open<TradeReport>(reports::SaleReportItemWindow);
    ASSERT_NE(f, nullptr);
    f->PrintBttn->click();
    // The fixture's modal handler stores a copy of each previewed document and accepts the dialog,
    // so one click on Print must add exactly one entry.
    ASSERT_EQ(previews.size(), 1u);
    // The main window's SaleOrPurchase is 3 after this print and 1 after the purchase print below,
    // so each window has to set it for itself.
    EXPECT_EQ(parent->SaleOrPurchase, 3);
    // The record set belongs to the main window and outlives the report, so the print has to leave
    // it closed.
    EXPECT_FALSE(parent->DetailRepRst.isOpen());
    // Categories by code (B_V before BEV), all but "Service"; a sub-category without lines
    // still prints with zero sums.
    EXPECT_EQ(previews.front().text(), QStringLiteral("--- page 1 ---\n"
                                                      "Tarvo Traders\n"
                                                      "Sale Report - Item Details\n"
                                                      "For The Period Ended On  December 12, 2026\n"
                                                      "B_V | Bulk Vegetables\n"
                                                      "B_V01 | Onions\n"
                                                      "Item Code | Item Name | Qty (Crtn) | Qty (Pcs) | FOC (Crtn) | FOC (Pcs) | Amount Rs.\n"
                                                      "O1 | Red Onion | 2.00 | 2.00 | 0.00 | 0.00 | 0.00\n"
                                                      "2.00 | 2.00 | 0.00 | 0.00 | 0.00\n"
                                                      "B_V02 | Garlic\n"
                                                      "Item Code | Item Name | Qty (Crtn) | Qty (Pcs) | FOC (Crtn) | FOC (Pcs) | Amount Rs.\n"
                                                      "0.00 | 0.00 | 0.00 | 0.00 | 0.00\n"
                                                      "Gross Total  Rs. | 2.00 | 2.00 | 0.00 | 0.00 | 0.00\n"
                                                      "BEV | Beverages\n"
                                                      "BEV01 | Tea\n"
                                                      "Item Code | Item Name | Qty (Crtn) | Qty (Pcs) | FOC (Crtn) | FOC (Pcs) | Amount Rs.\n"
                                                      "T1 | Green Tea | 8.00 | 96.00 | 1.00 | 3.00 | 820.00\n"
                                                      "8.00 | 96.00 | 1.00 | 3.00 | 820.00\n"
                                                      "BEV02 | Coffee\n"
                                                      "Item Code | Item Name | Qty (Crtn) | Qty (Pcs) | FOC (Crtn) | FOC (Pcs) | Amount Rs.\n"
                                                      "C1 | Coffee Beans | (3.00) | (18.00) | 0.00 | 0.00 | (150.00)\n"
                                                      "(3.00) | (18.00) | 0.00 | 0.00 | (150.00)\n"
                                                      "Gross Total  Rs. | 5.00 | 78.00 | 1.00 | 3.00 | 670.00\n"
                                                      "Grand Total  Rs. | 670.00\n"
                                                      "Date 12-12-2026 | Page  1  of  1 | Printed By: Admin"));

    // The purchase side through the same layout: its title; the chosen category and
    // sub-category are the print's only upper levels, and the period line follows the pickers.
    db.conn().execute(QStringLiteral("DELETE FROM StockFlow"));
    db.conn().execute(QStringLiteral("DELETE FROM Transactions"));
    writeBook(PurchaseSide);
    auto* p = open<TradeReport>(reports::PurchaseReportItemWindow);
    ASSERT_NE(p, nullptr);
    p->SelectionOpt[8]->setChecked(true);
    // The category must be chosen before the sub-category, because that choice is what fills the
    // SubCat list; choosing Coffee first would find nothing.
    choose(p->Cat, QStringLiteral("Beverages"));
    p->SelectionOpt[9]->setChecked(true);
    choose(p->SubCat, QStringLiteral("Coffee"));
    p->SelectionOpt[3]->setChecked(true);
    // The period covers the whole book, so the single coffee row comes from the category choice
    // and not from the dates.
    p->DateFrom->setDate(QDate(2026, 12, 1));
    p->DateTo->setDate(QDate(2026, 12, 31));
    p->PrintBttn->click();
    // The sale preview is still in the list, so the purchase one is the second entry.
    ASSERT_EQ(previews.size(), 2u);
    EXPECT_EQ(parent->SaleOrPurchase, 1);
    EXPECT_EQ(previews[1].text(), QStringLiteral("--- page 1 ---\n"
                                                 "Tarvo Traders\n"
                                                 "Purchase Report - Item Details\n"
                                                 "For The Period From  December 01, 2026  To  December 31, 2026\n"
                                                 "BEV | Beverages\n"
                                                 "BEV02 | Coffee\n"
                                                 "Item Code | Item Name | Qty (Crtn) | Qty (Pcs) | FOC (Crtn) | FOC (Pcs) | Amount Rs.\n"
                                                 "C1 | Coffee Beans | (3.00) | (18.00) | 0.00 | 0.00 | (150.00)\n"
                                                 "(3.00) | (18.00) | 0.00 | 0.00 | (150.00)\n"
                                                 "Gross Total  Rs. | (3.00) | (18.00) | 0.00 | 0.00 | (150.00)\n"
                                                 "Grand Total  Rs. | (150.00)\n"
                                                 "Date 12-12-2026 | Page  1  of  1 | Printed By: Admin"));
    // The grid shows the printed selection.
    EXPECT_EQ(rows(p->DetailGrid), QStringList{QStringLiteral("C1|Coffee Beans|(3.00)|(18.00)|0.00|0.00|(150.00)")});
}

// Each side prints portrait, as its layout draws it, while its codes are ordinary, and turns
// landscape only for a code that cannot stand whole there (25 capitals W), which then prints
// whole at the lines' size.
TEST_F(TradeItemsTest, PrintTurnsLandscapeOnlyForACodeThatNeedsIt)
{
    struct Case {
        const char* what;
        Side side;
        bool longCode;
        report::Orientation orientation;
    };
    const Case cases[] = {
        {"sales, ordinary codes", SaleSide, false, report::Orientation::Portrait},
        {"purchases, ordinary codes", PurchaseSide, false, report::Orientation::Portrait},
        {"sales, a code of 25 W", SaleSide, true, report::Orientation::Landscape},
        {"purchases, a code of 25 W", PurchaseSide, true, report::Orientation::Landscape},
    };
    // The sale layout is the reference for both sides, so the purchase cases also require its code
    // and name columns to stand where the sale side draws them.
    const report::Layout drawn = reports::salePurchItemsLayout(reports::TradeSide::Sale);
    const QString wide(25, QLatin1Char('W'));
    // Added once, outside the loop, since the loop clears documents but not the catalogue. Without
    // a stock line the item does not appear in the report, so it does not affect the cases with
    // ordinary codes.
    db.addItem(wide, QStringLiteral("Wide Tea"), 12, amount("90"), amount("100"), teaSub);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db.conn().execute(QStringLiteral("DELETE FROM StockFlow"));
        db.conn().execute(QStringLiteral("DELETE FROM Transactions"));
        writeBook(c.side);
        if (c.longCode) {
            const qint64 party = c.side.sale ? customer : vendor;
            // Document number 4, because writeBook has already used 1 to 3 for this kind. This one
            // line is what brings the wide code into the print.
            line(c.side, addTrade(c.side.invoiceKind, 4, QDate(2026, 12, 2), party, QStringLiteral("Party"), {"10"}),
                 false, wide, 1, "10");
        }
        previews.clear();
        auto* f = open<TradeReport>(c.side.window);
        ASSERT_NE(f, nullptr);
        f->PrintBttn->click();
        ASSERT_EQ(previews.size(), 1u);
        const report::Document& doc = previews.front();
        EXPECT_EQ(doc.orientation, c.orientation);
        // The page size has to agree with the orientation: wider than high only when the long code
        // is printed.
        EXPECT_EQ(doc.pageSize.width() > doc.pageSize.height(), c.longCode);
        // Over ordinary codes the code and name columns stand as drawn.
        QStringList codes;
        // An empty result means no faults, and a failure prints the fault text itself. The call
        // also fills codes with the item codes it read from the page. Passing !c.longCode demands
        // the drawn column positions only for the portrait prints.
        EXPECT_EQ(fixtures::codeColumnFaults(drawn, doc, QStringLiteral("Text1"), QStringLiteral("Text2"), !c.longCode,
                                             codes)
                      .toStdString(),
                  std::string());
        // The list must hold the full 25-letter code, so a cut or split one would fail. In the
        // ordinary cases it must be absent.
        EXPECT_EQ(codes.contains(wide), c.longCode) << codes.join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(codes.contains(QStringLiteral("C1")));
    }
}

} // namespace

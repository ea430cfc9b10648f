// The inventory balances leaving the window: the four printed layouts read back from their
// pages (groups, sums, header lines, orientation), the print's refusals in order, and the
// workbook's cells.

#include "StockBookFixture.h"
#include "fixtures/LandscapeSpan.h"
#include "fixtures/TabWalk.h"
#include "fixtures/WorkbookReader.h"
#include "reports/inventory/BalanceLayouts.h"
#include "reports/inventory/InventoryBalances.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <functional>

namespace {

// Beside the worked example ("AB_1", 1062.50 in "General"; "ABX1", brand "Acme", 21.00 in
// "Small Toys"): "NEG1" of brand 1 in "Small Toys", 5 below zero at 0.125 (a value that
// rounds half away from zero to (0.63)); "007", of no brand (0), 4 at 2.00 in "General"; and
// "Big Toys", a sub-category without items.
class BalancePrintTest : public StockBookTest {
protected:
    void SetUp() override
    {
        StockBookTest::SetUp();
        writeWorkedExample();
        fixtures::Item negative;
        negative.code = QStringLiteral("NEG1");
        negative.name = QStringLiteral("Short Toy");
        negative.subCatId = QStringLiteral("TOY01");
        negative.valuationCost = 0.125;
        negative.weightedAverage = false;
        db.addStockOut(document(47, QDate(2026, 11, 1)), db.addItem(negative), 5, amount("0.125"));
        fixtures::Item unbranded;
        unbranded.code = QStringLiteral("007");
        unbranded.name = QStringLiteral("Unbranded");
        unbranded.valuationCost = 2;
        unbranded.weightedAverage = false;
        const QString code = db.addItem(unbranded);
        db.conn().execute(QStringLiteral("UPDATE StockLevel3 SET BrandID = 0 WHERE ItemCode = ?"), {code});
        db.addStockIn(document(45, QDate(2026, 8, 2)), code, 4, amount("2.00"));
        db.addSubCategory(QStringLiteral("TOY"), QStringLiteral("Big Toys"));
        form = qobject_cast<reports::InventoryBalances*>(
            parent->openWindow(QString::fromLatin1(reports::InventoryBalancesWindow)));
        ASSERT_NE(form, nullptr);
    }

    QStringList shown() const
    {
        QStringList rows;
        const QAbstractItemModel* m = form->DetailGrid->model();
        for (int r = 0; r < m->rowCount(); ++r)
            rows << m->data(m->index(r, 0)).toString();
        return rows;
    }

    static void pick(QComboBox* list, const QString& text) { list->setCurrentIndex(list->findText(text)); }

    reports::InventoryBalances* form = nullptr;
};

TEST_F(BalancePrintTest, GroupedValuesByCategoryAndSubCategoryOnLandscape)
{
    EXPECT_TRUE(form->PrintBttn[1]->isEnabled());
    form->PrintBttn[1]->click();
    ASSERT_EQ(previews.size(), 1u);
    const report::Document& doc = previews.front();
    EXPECT_EQ(doc.title, QStringLiteral("Inventory Balances"));
    EXPECT_EQ(doc.orientation, report::Orientation::Landscape);
    EXPECT_GT(doc.pageSize.width(), doc.pageSize.height());
    // Categories and sub-categories by code, "Service" left out; "007" has no brand and is
    // not printed (the grid lists it); an empty sub-category prints its heading and zero sums.
    const QString headings = QStringLiteral("Item Code | Item Name | Opening Balance | Qty In | Qty Out | "
                                            "Closing Balance | Unit | Cost Rs. | Value Rs.\n");
    EXPECT_EQ(doc.text(), QStringLiteral("--- page 1 ---\n"
                                         "Tarvo Traders\n"
                                         "Inventory Balances\n"
                                         "From  July 01, 2026  To  December 12, 2026\n"
                                         "All Brands | All Inventory Locations\n"
                                         "GEN | General\n"
                                         "GEN01 | General\n")
                              + headings
                              + QStringLiteral("AB_1 | Widget | 40.00 | 125.00 | 80.00 | 85.00 | Crtns | 12.50 | 1,062.50\n"
                                               "40.00 | 125.00 | 80.00 | 85.00 | 1,062.50\n"
                                               "Totals | 40.00 | 125.00 | 80.00 | 85.00 | 1,062.50\n"
                                               "TOY | Toys\n"
                                               "TOY01 | Small Toys\n")
                              + headings
                              + QStringLiteral("ABX1 | Other | 0.00 | 7.00 | 0.00 | 7.00 | Crtns | 3.00 | 21.00\n"
                                               "NEG1 | Short Toy | 0.00 | 0.00 | 5.00 | (5.00) | Crtns | 0.13 | (0.63)\n"
                                               "0.00 | 7.00 | 5.00 | 2.00 | 20.37\n"
                                               "TOY02 | Big Toys\n")
                              + headings
                              + QStringLiteral("0.00 | 0.00 | 0.00 | 0.00 | 0.00\n"
                                               "Totals | 0.00 | 7.00 | 5.00 | 2.00 | 20.37\n"
                                               "Total Value of Inventory in Hand Rs. | 1,082.87\n"
                                               "Date 12-12-2026 | Page  1  of  1 | Printed By: Admin"));
    // The layout released its data; the grid shows the same criteria, unbranded item included.
    EXPECT_FALSE(form->StockBalances2.isOpen());
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("007"), QStringLiteral("AB_1"), QStringLiteral("ABX1"),
                                    QStringLiteral("NEG1")}));
    EXPECT_EQ(form->InvValLbl->text(), QStringLiteral("1090.87"));
    EXPECT_TRUE(svc.messages().isEmpty());
}

TEST_F(BalancePrintTest, GroupedQuantitiesOfOneSubCategoryBrandAndLocation)
{
    form->SelectOpt->setChecked(true);
    pick(form->Cat, QStringLiteral("Toys"));
    form->SubTypeOpt->setChecked(true);
    pick(form->SubList, QStringLiteral("Small Toys"));
    form->SelectSub->setChecked(true);
    pick(form->SubCat, QStringLiteral("None"));
    form->LocationOpt->setChecked(true);
    pick(form->LocationList, QStringLiteral("Main Store"));
    form->BalDt[0]->setDate(QDate(2026, 11, 1));
    form->BalDt[1]->setDate(QDate(2026, 11, 30));
    form->PrintBttn[0]->click();
    ASSERT_EQ(previews.size(), 1u);
    const report::Document& doc = previews.front();
    // Portrait, as drawn: its codes are ordinary.
    EXPECT_EQ(doc.orientation, report::Orientation::Portrait);
    EXPECT_LT(doc.pageSize.width(), doc.pageSize.height());
    // One category, the chosen sub-category, the brand's item; no cost, value or grand total.
    EXPECT_EQ(doc.text(), QStringLiteral("--- page 1 ---\n"
                                         "Tarvo Traders\n"
                                         "Inventory Balances\n"
                                         "From  November 01, 2026  To  November 30, 2026\n"
                                         "Brand: None | Inventory Location: Main Store\n"
                                         "TOY | Toys\n"
                                         "TOY01 | Small Toys\n"
                                         "Item Code | Item Name | Opening Balance | Qty In | Qty Out | Closing Balance | Unit\n"
                                         "NEG1 | Short Toy | 0.00 | 0.00 | 5.00 | (5.00) | Crtns\n"
                                         "0.00 | 0.00 | 5.00 | (5.00)\n"
                                         "Totals | 0.00 | 0.00 | 5.00 | (5.00)\n"
                                         "Date 12-12-2026 | Page  1  of  1 | Printed By: Admin"));
    EXPECT_EQ(shown(), QStringList{QStringLiteral("NEG1")});
}

TEST_F(BalancePrintTest, RangeLayoutsListEveryItemOfTheCodesWithOneTotalsLine)
{
    struct Case {
        int button;
        report::Orientation orientation;
        const char* text;
    };
    const Case cases[] = {
        {0, report::Orientation::Portrait,
         "--- page 1 ---\n"
         "Tarvo Traders\n"
         "Inventory Balances\n"
         "From  July 01, 2026  To  December 12, 2026\n"
         "All Brands | All Inventory Locations\n"
         "Item Code | Item Name | Opening Balance | Qty In | Qty Out | Closing Balance | Unit\n"
         "007 | Unbranded | 0.00 | 4.00 | 0.00 | 4.00 | Crtns\n"
         "AB_1 | Widget | 40.00 | 125.00 | 80.00 | 85.00 | Crtns\n"
         "ABX1 | Other | 0.00 | 7.00 | 0.00 | 7.00 | Crtns\n"
         "Totals | 40.00 | 136.00 | 80.00 | 96.00\n"
         "Date 12-12-2026 | Page  1  of  1 | Printed By: Admin"},
        {1, report::Orientation::Landscape,
         "--- page 1 ---\n"
         "Tarvo Traders\n"
         "Inventory Balances\n"
         "From  July 01, 2026  To  December 12, 2026\n"
         "All Brands | All Inventory Locations\n"
         "Item Code | Item Name | Opening Balance | Qty In | Qty Out | Closing Balance | Unit | Cost Rs. | Value Rs.\n"
         "007 | Unbranded | 0.00 | 4.00 | 0.00 | 4.00 | Crtns | 2.00 | 8.00\n"
         "AB_1 | Widget | 40.00 | 125.00 | 80.00 | 85.00 | Crtns | 12.50 | 1,062.50\n"
         "ABX1 | Other | 0.00 | 7.00 | 0.00 | 7.00 | Crtns | 3.00 | 21.00\n"
         "Totals | 40.00 | 136.00 | 80.00 | 96.00 | 1,091.50\n"
         "Date 12-12-2026 | Page  1  of  1 | Printed By: Admin"},
    };
    form->RangeOpt->setChecked(true);
    form->CodeFrom->setText(QStringLiteral("007"));
    form->CodeTo->setText(QStringLiteral("ABX1"));
    for (const Case& c : cases) {
        previews.clear();
        form->PrintBttn[size_t(c.button)]->click();
        ASSERT_EQ(previews.size(), 1u) << c.button;
        EXPECT_EQ(previews.front().orientation, c.orientation) << c.button;
        EXPECT_EQ(previews.front().text(), QString::fromLatin1(c.text)) << c.button;
        EXPECT_FALSE(form->StockBalances2.isOpen());
    }
    EXPECT_EQ(form->InvValLbl->text(), QStringLiteral("1091.50"));
}

// "Print Quantities" prints portrait, as its layouts draw it, while the codes are ordinary, and
// turns landscape only for a code that cannot stand whole there (25 capitals, "M" and 24 "W",
// within the range's codes), which then prints whole at the lines' size; grouped and over a
// range of codes alike.
TEST_F(BalancePrintTest, QuantitiesTurnLandscapeOnlyForACodeThatNeedsIt)
{
    struct Case {
        const char* what;
        bool range;
        bool longCode;
        report::Orientation orientation;
    };
    const Case cases[] = {
        {"grouped, ordinary codes", false, false, report::Orientation::Portrait},
        {"range, ordinary codes", true, false, report::Orientation::Portrait},
        {"grouped, a code of 25 capitals", false, true, report::Orientation::Landscape},
        {"range, a code of 25 capitals", true, true, report::Orientation::Landscape},
    };
    const QString wide = QLatin1Char('M') + QString(24, QLatin1Char('W'));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.longCode && db.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM StockLevel3 WHERE ItemCode = ?"), {wide})
                                  .toLongLong() == 0) {
            fixtures::Item item;
            item.code = wide;
            item.name = QStringLiteral("Wide Toy");
            item.subCatId = QStringLiteral("TOY01");
            db.addStockIn(document(45, QDate(2026, 8, 3)), db.addItem(item), 2, amount("1.00"));
        }
        const reports::BalanceLayout which =
            c.range ? reports::BalanceLayout::RangeQuantities : reports::BalanceLayout::Quantities;
        (c.range ? form->RangeOpt : form->AllOpt)->setChecked(true);
        form->CodeFrom->setText(QStringLiteral("007"));
        form->CodeTo->setText(QStringLiteral("NEG1"));
        previews.clear();
        form->PrintBttn[0]->click();
        ASSERT_EQ(previews.size(), 1u);
        const report::Document& doc = previews.front();
        EXPECT_EQ(doc.orientation, c.orientation);
        EXPECT_EQ(doc.pageSize.width() > doc.pageSize.height(), c.longCode);
        // Over ordinary codes the code and name columns stand as drawn.
        QStringList codes;
        EXPECT_EQ(fixtures::codeColumnFaults(reports::stockBalanceLayout(which), doc, QStringLiteral("Text1"),
                                             QStringLiteral("Text2"), !c.longCode, codes)
                      .toStdString(),
                  std::string());
        EXPECT_EQ(codes.contains(wide), c.longCode) << codes.join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(codes.contains(QStringLiteral("AB_1"))) << codes.join(QLatin1Char(',')).toStdString();
    }
}

TEST_F(BalancePrintTest, PrintRefusalsInOrderShowNothing)
{
    parent->show();
    QApplication::setActiveWindow(parent.get());
    struct Case {
        std::function<void()> set;
        const char* text;
        const char* title;
        QWidget* focus;
    };
    const Case cases[] = {
        // Printing an unchosen sub-category printed an empty report; it is refused as on Display.
        {[&] {
             form->SelectOpt->setChecked(true);
             pick(form->Cat, QStringLiteral("Toys"));
             form->SubTypeOpt->setChecked(true);
             form->SubList->setEditText(QStringLiteral("Nothing"));
             form->SelectSub->setChecked(true);
         },
         "Select sub inventory category to print balances.", "Select Sub Inventory Category", form->SubList},
        {[&] {
             form->SubTypeOpt->setChecked(false);
             form->Cat->setEditText(QStringLiteral("Nothing"));
         },
         "Select an inventory category to print balances.", "Select Category", form->Cat},
        {[&] {
             form->RangeOpt->setChecked(true);
             form->CodeFrom->setText(QStringLiteral("NONE"));
             form->CodeTo->setText(QStringLiteral("NONE"));
         },
         "Select item code to start from.", "Select Item Code", form->CodeFrom},
        {[&] { form->CodeFrom->setText(QStringLiteral("AB_1")); }, "Select item code to end at.", "Select Item Code",
         form->CodeTo},
        {[&] {
             form->AllOpt->setChecked(true);
             form->SubCat->setEditText(QStringLiteral("Nothing"));
             form->LocationOpt->setChecked(true);
         },
         "Select brand name to print balances.", "Select Brand Name", form->SubCat},
        {[&] {
             pick(form->SubCat, QStringLiteral("Acme"));
             form->LocationList->setEditText(QStringLiteral("Nowhere"));
         },
         "Select a correct location of inventory.", "Select Location", nullptr},
    };
    for (const Case& c : cases) {
        for (QPushButton* button : form->PrintBttn) {
            svc.clearRecords();
            c.set();
            button->setFocus();
            button->click();
            ASSERT_EQ(svc.messages().size(), 1) << c.text;
            EXPECT_EQ(svc.lastMessage().text, QString::fromLatin1(c.text));
            EXPECT_EQ(svc.lastMessage().title, QString::fromLatin1(c.title));
            EXPECT_EQ(QApplication::focusWidget(), c.focus ? c.focus : button) << c.text;
        }
    }
    EXPECT_TRUE(previews.empty());
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(BalancePrintTest, AFailedPrintQueryIsShownAndTheGridStays)
{
    form->ViewBttn->click();
    ASSERT_EQ(shown().size(), 4);
    db.conn().execute(QStringLiteral("ALTER TABLE StockLevel2 RENAME TO StockLevel2Gone"));
    form->PrintBttn[0]->click();
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Inventory Balances"));
    EXPECT_TRUE(svc.lastMessage().text.contains(QStringLiteral("StockLevel2"))) << svc.lastMessage().text.toStdString();
    EXPECT_TRUE(previews.empty());
    EXPECT_FALSE(form->StockBalances2.isOpen());
    EXPECT_EQ(shown().size(), 4);
    EXPECT_EQ(form->InvValLbl->text(), QStringLiteral("1090.87"));
    // The range print does not need the sub-categories.
    form->RangeOpt->setChecked(true);
    form->CodeFrom->setText(QStringLiteral("AB_1"));
    form->CodeTo->setText(QStringLiteral("AB_1"));
    form->PrintBttn[0]->click();
    EXPECT_EQ(previews.size(), 1u);
}

TEST_F(BalancePrintTest, ExcelWritesTheGridsRowsAsTypedCells)
{
    QTemporaryDir dir;
    form->exportPath = dir.filePath(QStringLiteral("balances.xlsx"));
    form->BalDt[1]->setDate(QDate(2026, 11, 30));
    form->ExcelBttn->click();
    ASSERT_EQ(svc.filesOpened(), QStringList{form->exportPath});
    EXPECT_EQ(shown().size(), 4);
    const fixtures::SheetReader sheet(form->exportPath);
    EXPECT_EQ(sheet.value(QStringLiteral("A1")), QStringLiteral("Inventory Balances"));
    EXPECT_EQ(sheet.value(QStringLiteral("A2")), QStringLiteral("From July 01, 2026 To November 30, 2026"));
    EXPECT_TRUE(sheet.at(QStringLiteral("A2")).bold);
    EXPECT_TRUE(sheet.at(QStringLiteral("A2")).blue);
    const QStringList headings{QStringLiteral("Item Code"),    QStringLiteral("Item Name"),
                               QStringLiteral("Opening Balance"), QStringLiteral("Quantity In"),
                               QStringLiteral("Quantity Out"), QStringLiteral("Closing Balance"),
                               QStringLiteral("Unit"),         QStringLiteral("Cost"),
                               QStringLiteral("Value")};
    const QString columns = QStringLiteral("ABCDEFGHI");
    for (int i = 0; i < headings.size(); ++i) {
        EXPECT_EQ(sheet.value(columns[i] + QStringLiteral("4")), headings[i]);
        EXPECT_TRUE(sheet.at(columns[i] + QStringLiteral("4")).bold);
        // The file keeps a width with the cell padding (0.7109 characters) added.
        EXPECT_NEAR(sheet.widths().value(i + 1) - 0.7109, i == 0 ? 10 : i == 1 ? 40 : 12, 0.001) << i;
    }
    // Rows 5 to 8 in the grid's order, the totals two rows below the last.
    const struct {
        const char* cell;
        const char* value;
        bool text;
    } cells[] = {
        {"A5", "007", true},   {"B5", "Unbranded", true}, {"F5", "4", false},     {"G5", "Crtns", true},
        {"H5", "2", false},    {"I5", "8", false},        {"A6", "AB_1", true},   {"C6", "40", false},
        {"D6", "125", false},  {"E6", "80", false},       {"F6", "85", false},    {"H6", "12.5", false},
        {"I6", "1062.5", false}, {"A8", "NEG1", true},    {"F8", "-5", false},    {"H8", "0.125", false},
        {"I8", "-0.63", false},
        {"C10", "Total Value of Inventory in Hand  Rs.", true}, {"I10", "1090.87", false},
    };
    for (const auto& c : cells) {
        EXPECT_EQ(sheet.value(QString::fromLatin1(c.cell)), QString::fromLatin1(c.value)) << c.cell;
        EXPECT_EQ(sheet.at(QString::fromLatin1(c.cell)).isString, c.text) << c.cell;
        EXPECT_FALSE(sheet.at(QString::fromLatin1(c.cell)).isFormula) << c.cell;
    }
    EXPECT_TRUE(sheet.at(QStringLiteral("I10")).bold);
    EXPECT_EQ(sheet.rowsUsed(), (QList<int>{1, 2, 4, 5, 6, 7, 8, 10}));

    // Nothing to list: title, period and headings only.
    form->BalDt[1]->setDate(QDate(2026, 6, 29));
    form->ExcelBttn->click();
    const fixtures::SheetReader empty(form->exportPath);
    EXPECT_EQ(empty.rowsUsed(), (QList<int>{1, 2, 4}));
    EXPECT_TRUE(svc.messages().isEmpty());
}

TEST_F(BalancePrintTest, ExcelRefusesAsDisplayAndReportsAFailedWrite)
{
    QTemporaryDir dir;
    form->SelectOpt->setChecked(true);
    pick(form->Cat, QStringLiteral("Toys"));
    form->SubTypeOpt->setChecked(true);
    form->exportPath = dir.filePath(QStringLiteral("refused.xlsx"));
    form->ExcelBttn->click();
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().text, QStringLiteral("Select sub inventory category to view balances."));
    EXPECT_FALSE(QFile::exists(form->exportPath));

    svc.clearRecords();
    form->AllOpt->setChecked(true);
    form->exportPath = dir.filePath(QStringLiteral("no such folder/balances.xlsx"));
    form->ExcelBttn->click();
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Cannot Export"));
    EXPECT_TRUE(svc.filesOpened().isEmpty());
    EXPECT_FALSE(form->WaitPic->isVisible());
    EXPECT_EQ(shown().size(), 4);
}

// From Display, Tab meets the buttons in screen order, and Space presses the focused one. (A
// date box takes Tab to move between its day, month and year, so the walk starts at Display.)
TEST_F(BalancePrintTest, KeyboardReachesAndPressesThePrintAndExcelButtons)
{
    parent->show();
    QApplication::setActiveWindow(parent.get());
    form->ViewBttn->setFocus(Qt::TabFocusReason);
    QStringList met;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        met << fixtures::controlName(QApplication::focusWidget());
    }
    EXPECT_EQ(met, (QStringList{QStringLiteral("PrintBttn0"), QStringLiteral("PrintBttn1"), QStringLiteral("ExcelBttn"),
                                QStringLiteral("DetailGrid")}));

    form->PrintBttn[1]->setFocus();
    QTest::keyClick(form->PrintBttn[1], Qt::Key_Space);
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_TRUE(previews.front().text().contains(QStringLiteral("Cost "))); // the values' layout
    form->PrintBttn[0]->setFocus();
    QTest::keyClick(form->PrintBttn[0], Qt::Key_Space);
    ASSERT_EQ(previews.size(), 2u);
    EXPECT_FALSE(previews.back().text().contains(QStringLiteral("Cost "))); // the quantities'
    EXPECT_EQ(previews.back().orientation, report::Orientation::Portrait);
}

} // namespace

namespace {

// An item of 12 pieces bought as three lines of 41 loose pieces and one piece sold: 122
// pieces left, 10 1/6 cartons. The workbook holds the quantity itself, which makes the
// pieces again exactly, not a carton count cut to its millionths.
TEST_F(BalancePrintTest, ExcelHoldsLoosePiecesAsTheirExactQuantity)
{
    fixtures::Item dozen;
    dozen.code = QStringLiteral("PCS1");
    dozen.name = QStringLiteral("Dozen Pack");
    dozen.packPcs = 12;
    dozen.valuationCost = 12;
    dozen.weightedAverage = false;
    const QString code = db.addItem(dozen);
    const qint64 in = document(45, QDate(2026, 8, 3));
    for (int i = 0; i < 3; ++i)
        db.addStockIn(in, code, 41.0 / 12, amount("12.00"));
    db.addStockOut(document(47, QDate(2026, 8, 4)), code, 1.0 / 12, amount("12.00"));

    QTemporaryDir dir;
    form->exportPath = dir.filePath(QStringLiteral("pieces.xlsx"));
    form->BalDt[1]->setDate(QDate(2026, 11, 30));
    form->ExcelBttn->click();
    ASSERT_EQ(svc.filesOpened(), QStringList{form->exportPath});
    const fixtures::SheetReader sheet(form->exportPath);
    int row = 5;
    while (row < 20 && sheet.value(QStringLiteral("A%1").arg(row)) != code)
        ++row;
    ASSERT_LT(row, 20);
    bool ok = false;
    const double closing = sheet.value(QStringLiteral("F%1").arg(row)).toDouble(&ok);
    ASSERT_TRUE(ok);
    EXPECT_NEAR(closing * 12, 122.0, 1e-9);
    EXPECT_EQ(sheet.value(QStringLiteral("I%1").arg(row)), QStringLiteral("122"));
}

} // namespace

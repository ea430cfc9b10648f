// Catalogue rules without windows: codes and their bounds, the checks of the three levels,
// saves, deletes, pictures, the stock balance and the two item lists.
#include "fixtures/TestDatabase.h"
#include "inventory/Catalogue.h"
#include "inventory/ItemPictures.h"
#include "inventory/ItemSearch.h"
#include "shell/StockBalance.h"
#include "inventory/InventoryTestSupport.h"
#include "platform/db/Value.h"
#include "shell/ShellRules.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace inventory;
using shell::stockBalance;
using shell::stockBalanceQuery;
using text::Money;

namespace {

// --- codes ----------------------------------------------------------------------------------

struct SerialCase {
    // The code whose children are numbered. It is kept as the prefix of the result, and the serial
    // is counted after it.
    const char* parent;
    // The highest child code in use, or an empty string when the parent has no child yet, in which
    // case numbering starts at 1.
    const char* highest;
    // Width of the serial, padded with zeros. With 2 digits the last code under A is A99; with 4
    // digits the last one under A01 is A019999.
    int digits;
    // An empty string here means that the serials have run out, so callers must treat an empty
    // code as "no code left" and not as a code.
    const char* expected;
};

class NextSerialCode : public ::testing::TestWithParam<SerialCase> {};

// Runs once for each SerialCase listed in the suite below. No database is needed, since the next
// code is worked out from the parent, the highest code and the width alone.
TEST_P(NextSerialCode, FollowsTheHighestCode)
{
    const SerialCase& c = GetParam();
    EXPECT_EQ(nextSerialCode(QString::fromUtf8(c.parent), QString::fromUtf8(c.highest), c.digits),
              QString::fromUtf8(c.expected));
}

// The pairs sit on the edges of the serial. A09 to A10 checks the carry, and A98 to A99 checks
// that the last serial is still given out. Parent 12 with 1299 checks that a numeric parent is not
// counted along with its serial: the answer is empty, not 1300.
INSTANTIATE_TEST_SUITE_P(Codes, NextSerialCode,
                         ::testing::Values(SerialCase{"A", "", 2, "A01"}, SerialCase{"A", "A07", 2, "A08"},
                                           SerialCase{"A", "A09", 2, "A10"}, SerialCase{"A", "A98", 2, "A99"},
                                           SerialCase{"A", "A99", 2, ""}, SerialCase{"12", "1299", 2, ""},
                                           SerialCase{"A01", "", 4, "A010001"},
                                           SerialCase{"A01", "A010009", 4, "A010010"},
                                           SerialCase{"A01", "A019998", 4, "A019999"},
                                           SerialCase{"A01", "A019999", 4, ""}));

// Follows the code through the database, where the highest serial comes from the stored rows of
// one category.
TEST(CatalogueCodes, SubCategoryCodeSkipsFreedSerialsAndStopsAt99)
{
    fixtures::TestDatabase db;
    db.addCategory("A", "Alpha");
    EXPECT_EQ(nextSubCategoryCode(db.conn(), "A"), "A01");
    // Five additions take A01 to A05. Deleting A03 then leaves a gap that must stay unused: the
    // next code is A06, one past the highest, not the freed A03.
    for (int i = 0; i < 5; ++i)
        db.addSubCategory("A", QStringLiteral("Sub %1").arg(i));
    deleteSubCategory(db.conn(), "A03");
    EXPECT_EQ(nextSubCategoryCode(db.conn(), "A"), "A06");

    // Inserted directly to jump to the last serial. The gaps from A06 to A98 do not help, because
    // counting goes on from the highest code, so the answer is empty.
    db.conn().execute("INSERT INTO StockLevel2 (SubCatID, SubCatName, CatID) VALUES ('A99', 'Last', 'A')");
    EXPECT_EQ(nextSubCategoryCode(db.conn(), "A"), "");
    // Another category's codes do not count.
    db.addCategory("B", "Beta");
    EXPECT_EQ(nextSubCategoryCode(db.conn(), "B"), "B01");
}

// An item has two codes: ItemCode, which is the barcode when there is one, and ItemAutoCode, which
// carries the serial. Numbering has to read the second, since a barcode such as 8901234 says
// nothing about the serial.
TEST(CatalogueCodes, ItemAutoCodeFollowsTheHighestAutoCodeNotTheBarcode)
{
    fixtures::TestDatabase db;
    db.addCategory("A", "Alpha");
    const QString sub = db.addSubCategory("A", "First");
    EXPECT_EQ(nextItemAutoCode(db.conn(), sub), "A010001");
    db.addItem("", "Pen", 1, Money(), Money(), sub);
    db.addItem("8901234", "Pencil", 1, Money(), Money(), sub);
    // Pencil is stored under its barcode but still used up A010002 as its auto code, so the next
    // one is A010003.
    EXPECT_EQ(nextItemAutoCode(db.conn(), sub), "A010003");
    // Only the auto code is moved to the last four-digit serial; the row keeps its barcode as
    // ItemCode. The next call finds 9999 used and returns an empty string.
    db.conn().execute("UPDATE StockLevel3 SET ItemAutoCode = 'A019999' WHERE ItemCode = '8901234'");
    EXPECT_EQ(nextItemAutoCode(db.conn(), sub), "");
}

// --- categories and sub-categories ------------------------------------------------------------

TEST(CategoryChecks, RefusalsInOrder)
{
    fixtures::TestDatabase db;
    db.addCategory("A", "Alpha");
    // Pairs an entry with the whole refusal, so that both the message and the control that gets
    // the focus are compared.
    struct Case {
        CategoryEntry entry;
        Refusal expected;
    };
    // The first flag is false when there is no row to save. With both flags true the entry is a
    // new category; with the second false it is an edit, and the third value is the code it was
    // stored under. The clash on "a" shows that codes are compared without case, and "Service" is
    // taken although the test never adds it. The last case is an edit of B that tries to take the
    // code A.
    const Case cases[] = {
        {{false, false, "", "B", "Beta"}, {messages::ClickAdd, "CatCode"}},
        {{true, true, "", "", "Beta"}, {"Enter category code to save.", "CatCode"}},
        {{true, true, "", "B", ""}, {"Enter inventory category name to save.", "CatCodeTxt"}},
        {{true, true, "", "a", "Again"}, {messages::CategoryExists, "CatCode"}},
        {{true, true, "", "Service", "Again"}, {messages::CategoryExists, "CatCode"}},
        {{true, false, "B", "A", "Beta"}, {messages::CategoryExists, "CatCode"}},
    };
    for (const Case& c : cases) {
        const auto refusal = checkCategory(db.conn(), c.entry);
        // Stops the test before an empty optional is dereferenced, and prints the expected message
        // to tell which case failed.
        ASSERT_TRUE(refusal.has_value()) << c.expected.message.toStdString();
        EXPECT_EQ(*refusal, c.expected);
    }
    EXPECT_FALSE(checkCategory(db.conn(), {true, true, "", "B", "Beta"}));
    // An edit that keeps its own code is no clash, so renaming A passes even though A is already
    // stored.
    EXPECT_FALSE(checkCategory(db.conn(), {true, false, "A", "A", "Alpha renamed"}));
}

// Saves without calling checkCategory first, so it shows what saveCategory does by itself for a
// new row, a rename and a row that does not exist.
TEST(CategorySave, AddsAndRenamesButNeverRecodes)
{
    fixtures::TestDatabase db;
    saveCategory(db.conn(), {true, true, "", "B", "Beta"});
    EXPECT_EQ(db.conn().scalar("SELECT CatName FROM StockLevel1 WHERE CatID = 'B'").toString(), "Beta");
    const QString sub = db.addSubCategory("B", "Sub");
    saveCategory(db.conn(), {true, false, "B", "B", "Beta Goods"});
    EXPECT_EQ(db.conn().scalar("SELECT CatName FROM StockLevel1 WHERE CatID = 'B'").toString(), "Beta Goods");
    // The sub-category must still point at B after the rename; a save that replaced the code would
    // cut it off from its category.
    EXPECT_EQ(db.conn().scalar("SELECT CatID FROM StockLevel2 WHERE SubCatID = ?", {sub}).toString(), "B");
    // Editing a category that is not stored raises db::Error. An update that touched no row would
    // otherwise look like a successful save.
    EXPECT_THROW(saveCategory(db.conn(), {true, false, "Z", "Z", "Gone"}), db::Error);
}

TEST(SubCategoryChecks, RefusalsInOrder)
{
    fixtures::TestDatabase db;
    db.addCategory("A", "Alpha");
    const QString a01 = db.addSubCategory("A", "First");
    struct Case {
        SubCategoryEntry entry;
        Refusal expected;
    };
    // The empty code in the second case is what nextSubCategoryCode gives once 99 is used, which
    // is why it is answered with the message about the maximum number and not with a request to
    // enter a code.
    const Case cases[] = {
        {{false, false, "", "A02", "x", "A"}, {messages::ClickAdd, "SubCatCodeTxt"}},
        {{true, true, "", "", "x", "A"},
         {"You have added maximum number of sub categories in the selected main category.", "SubCatCode"}},
        {{true, true, "", "A02", "", "A"}, {"Enter sub inventory category name to save.", "SubCatCodeTxt"}},
        {{true, true, "", a01, "x", "A"}, {messages::SubCategoryExists, "SubCatCode"}},
    };
    for (const Case& c : cases) {
        const auto refusal = checkSubCategory(db.conn(), c.entry);
        ASSERT_TRUE(refusal.has_value()) << c.expected.message.toStdString();
        EXPECT_EQ(*refusal, c.expected);
    }
    // The stored code and the entered code are both A01, so the check for an existing code must
    // leave out the row being edited.
    EXPECT_FALSE(checkSubCategory(db.conn(), {true, false, a01, a01, "Renamed", "A"}));
}

// These two questions tell whether a category or sub-category still has rows below it. Each is
// asked before and after a child is added, and the category is asked for as "a" to show that case
// does not matter.
TEST(CatalogueDependants, CategoryWithSubCategoriesAndSubCategoryWithItems)
{
    fixtures::TestDatabase db;
    db.addCategory("A", "Alpha");
    EXPECT_FALSE(categoryHasSubCategories(db.conn(), "A"));
    const QString sub = db.addSubCategory("A", "First");
    EXPECT_TRUE(categoryHasSubCategories(db.conn(), "a"));
    EXPECT_FALSE(subCategoryHasItems(db.conn(), sub));
    db.addItem("", "Pen", 1, Money(), Money(), sub);
    EXPECT_TRUE(subCategoryHasItems(db.conn(), sub));
}

// --- items ----------------------------------------------------------------------------------

class ItemRules : public ::testing::Test {
protected:
    // Runs before each test of the fixture. The order matters: the sub-category code A01 is built
    // on category A, and the item code A010001 on A01. Pen has no barcode, so its auto code is
    // also its ItemCode.
    void SetUp() override
    {
        db.addCategory("A", "Alpha");
        sub = db.addSubCategory("A", "First");
        pen = db.addItem("", "Pen", 12, Money::units(10), Money::units(15), sub); // A010001
    }

    // Builds an entry that passes checkItem as it stands, so a test needs to change just the box
    // it is about. Nothing is stored; calling it twice without a save gives the same auto code,
    // A010002 while Pen is the only item.
    ItemEntry newItem(const QString& barcode = {})
    {
        ItemEntry e;
        // The defaults go in first so that the code, barcode and name set below are not
        // overwritten by them.
        fillItemDefaults(e.boxes);
        e.boxes[AutoCodeBox] = nextItemAutoCode(db.conn(), sub);
        e.boxes[BarCodeBox] = barcode;
        e.boxes[NameBox] = "Pencil";
        e.catId = "A";
        e.subCatId = sub;
        e.hasRow = true;
        e.adding = true;
        return e;
    }

    // An edit of Pen: adding is off and storedCode names the row to change. The remaining boxes
    // hold the defaults, not the prices 10 and 15 from SetUp, so saving this entry also writes the
    // default prices.
    ItemEntry storedPen()
    {
        ItemEntry e = newItem();
        e.boxes[AutoCodeBox] = "A010001";
        e.boxes[NameBox] = "Pen";
        e.adding = false;
        e.storedCode = pen;
        return e;
    }

    fixtures::TestDatabase db;
    // A01 after SetUp.
    QString sub;
    // The ItemCode of Pen, which is its auto code A010001 until a test gives it a barcode.
    QString pen;
};

// The order of the table is the order in which checkItem must test the boxes. A check added to
// checkItem needs its case at the matching place here, or the later cases no longer prove the
// order.
TEST_F(ItemRules, EveryCheckInOrderWithItsMessageAndFocus)
{
    struct Case {
        const char* what;
        // Breaks one thing in an otherwise valid entry.
        std::function<void(ItemEntry&)> change;
        const char* message;
        // Name of the control to focus, or an empty string for the refusals that name none.
        const char* focus;
    };
    // Text such as "12abc", "." or "1.2.3" is refused as not numeric, and so is an empty box.
    // Numbers out of range get a different message: a discount of 100 or more, and a scheme or
    // pack quantity of 0. "0.0" is refused like "0", so the value is tested and not its text. The
    // taken code is written "a010001" to match Pen's A010001 without case.
    const Case cases[] = {
        {"no row", [](ItemEntry& e) { e.hasRow = false; e.adding = false; }, "Click on Add Button before adding record.", ""},
        {"no code", [](ItemEntry& e) { e.boxes[AutoCodeBox] = ""; }, "Enter item code to save.", "InvTxt0"},
        {"taken code", [](ItemEntry& e) { e.boxes[BarCodeBox] = "a010001"; },
         "An item is already present with the same item code. Give a different item code.", "InvTxt0"},
        {"no name", [](ItemEntry& e) { e.boxes[NameBox] = ""; }, "Enter item name to save.", "InvTxt1"},
        {"brand", [](ItemEntry& e) { e.brandId.reset(); }, "Select correct brand name.", "BrandList"},
        {"price", [](ItemEntry& e) { e.boxes[PurchasePriceBox] = ""; }, "Enter a numeric purchase price.", "InvTxt2"},
        {"p disc", [](ItemEntry& e) { e.boxes[PurchaseDiscountBox] = "x"; }, "Enter a numeric purchase discount.", "InvTxt6"},
        {"p disc 100", [](ItemEntry& e) { e.boxes[PurchaseDiscountBox] = "100"; },
         "Enter a numeric purchase discount smaller than 100.", "InvTxt6"},
        {"p scheme", [](ItemEntry& e) { e.boxes[PurchaseSchemeBox] = "."; }, "Enter a numeric scheme quantity.", "InvTxt16"},
        {"p scheme 0", [](ItemEntry& e) { e.boxes[PurchaseSchemeBox] = "0"; },
         "Enter a numeric scheme quantity greater than 0.", "InvTxt16"},
        {"p bonus", [](ItemEntry& e) { e.boxes[PurchaseBonusBox] = "1.2.3"; }, "Enter a numeric bonus / FOC quantity.", "InvTxt17"},
        {"s price", [](ItemEntry& e) { e.boxes[SellingPriceBox] = "12abc"; }, "Enter a numeric selling price.", "InvTxt3"},
        {"s disc", [](ItemEntry& e) { e.boxes[SaleDiscountBox] = ""; }, "Enter a numeric selling discount.", "InvTxt8"},
        {"s disc 100", [](ItemEntry& e) { e.boxes[SaleDiscountBox] = "100.5"; },
         "Enter a numeric selling discount smaller than 100.", "InvTxt8"},
        {"s scheme", [](ItemEntry& e) { e.boxes[SaleSchemeBox] = ""; }, "Enter a numeric scheme quantity.", "InvTxt18"},
        {"s scheme 0", [](ItemEntry& e) { e.boxes[SaleSchemeBox] = "0.0"; },
         "Enter a numeric scheme quantity greater than 0.", "InvTxt18"},
        {"s bonus", [](ItemEntry& e) { e.boxes[SaleBonusBox] = "-"; }, "Enter a numeric bonus / FOC quantity.", "InvTxt19"},
        {"pack", [](ItemEntry& e) { e.boxes[PackPcsBox] = ""; }, "Enter a numeric quantity for pieces / packing.", "InvTxt10"},
        {"pack 0", [](ItemEntry& e) { e.boxes[PackPcsBox] = "0"; },
         "Enter a numeric quantity for pieces / packing greater than 0.", "InvTxt10"},
        {"unit", [](ItemEntry& e) { e.boxes[UnitBox] = ""; }, "Enter measurement unit to save.", ""},
        {"reorder", [](ItemEntry& e) { e.boxes[ReorderBox] = ""; }, "Enter a numeric re-order quantity.", "InvTxt5"},
        {"cost", [](ItemEntry& e) { e.boxes[ValuationCostBox] = "n/a"; }, "Enter a numeric valuation cost.", "InvTxt9"},
    };
    // Each case also breaks every later box, so the refusal shown must be the earliest.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        ItemEntry e = newItem();
        // Counts down from the last case to case i; the decrement sits in the condition so that
        // the unsigned index can reach 0 and still end the loop. Going backwards makes case i the
        // last to write. For "p disc" the box is first set to "100" by the following case and then
        // to "x", so the numeric message is the one expected.
        for (std::size_t j = std::size(cases); j-- > i;)
            cases[j].change(e);
        const auto refusal = checkItem(db.conn(), e);
        ASSERT_TRUE(refusal.has_value()) << cases[i].what;
        EXPECT_EQ(refusal->message, QString::fromUtf8(cases[i].message)) << cases[i].what;
        EXPECT_EQ(refusal->focus, QString::fromUtf8(cases[i].focus)) << cases[i].what;
    }
}

// The accepted side of the limits: 99.99 is still below 100, a discount may be 0, and a scheme
// quantity may be a fraction as long as it is above 0.
TEST_F(ItemRules, BoundaryValuesThatPass)
{
    ItemEntry e = newItem();
    e.boxes[PurchaseDiscountBox] = "99.99";
    e.boxes[SaleDiscountBox] = "0";
    e.boxes[PurchaseSchemeBox] = "0.5";
    e.boxes[PackPcsBox] = "24";
    EXPECT_FALSE(checkItem(db.conn(), e));
}

// Pins the value written to each listed column when just the name and codes are given, so a
// changed default or a swapped column shows up here.
TEST_F(ItemRules, NewItemWithDefaultsStoresEveryColumn)
{
    ItemEntry e = newItem();
    ASSERT_FALSE(checkItem(db.conn(), e));
    // saveItem returns the code the row is stored under. The barcode is empty, so that is the auto
    // code A010002.
    EXPECT_EQ(saveItem(db.conn(), e), "A010002");
    const db::ResultSet r = db.conn().select(
        "SELECT ItemCode, ItemAutoCode, ItemBarCode, ItemName, Description, BrandID, PurchasePrice, SellingPrice, "
        "DiscRateP, DiscRateS, PromoPPcs, PromoPFOC, PromoSPcs, PromoSFOC, PackPcs, Packing, Unit, ReorderLevel, "
        "valuationcost1, ValuationCost2, ValuationType, Status, CatID, SubCatID FROM StockLevel3 WHERE ItemCode = 'A010002'");
    ASSERT_EQ(r.rows.size(), 1u);
    // Must keep the order of the columns in the SELECT above, since the two are compared by
    // position. Both sides are turned into text first, so a difference in number type between the
    // stored value and the literal does not fail the test.
    const QVariantList expected = {"A010002", "A010002", "", "Pencil", "", 1, 0, 0, 0.0, 0.0, 1.0, 0.0, 1.0, 0.0,
                                   1.0, "", "Crtns", 0.0, 0.0, 0.0, 1, 0, "A", "A01"};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(db::value::toText(r.rows[0][i]), db::value::toText(expected[i])) << r.columns[i].toStdString();
}

// Uses values that differ from the defaults, so a column that was skipped or rounded on the way to
// the database cannot pass by chance.
TEST_F(ItemRules, ValuesAreStoredAsTheColumnsTypes)
{
    ItemEntry e = newItem("  ");
    e.boxes[BarCodeBox] = "";
    // Four decimals must survive the save: 12.3456 comes back as the raw amount 123456, which
    // counts ten-thousandths.
    e.boxes[PurchasePriceBox] = "12.3456";
    e.boxes[SellingPriceBox] = "20.5";
    e.boxes[PurchaseDiscountBox] = "2.5";
    e.boxes[PackPcsBox] = "24";
    // One box fills two columns; both valuationcost1 and ValuationCost2 must read 11.75.
    e.boxes[ValuationCostBox] = "11.75";
    // Stored as ValuationType 0, where the default entry stores 1. The inactive flag below is
    // stored as Status 1 instead of 0.
    e.weightedAverage = false;
    e.inactive = true;
    saveItem(db.conn(), e);
    const db::ResultSet r = db.conn().select(
        "SELECT PurchasePrice, SellingPrice, DiscRateP, PackPcs, valuationcost1, ValuationCost2, ValuationType, Status "
        "FROM StockLevel3 WHERE ItemCode = 'A010002'");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(db::value::toMoney(r.rows[0][0]), Money::fromRaw(123456));
    EXPECT_EQ(db::value::toMoney(r.rows[0][1]), Money::cents(2050));
    EXPECT_DOUBLE_EQ(db::value::toReal(r.rows[0][2]), 2.5);
    EXPECT_DOUBLE_EQ(db::value::toReal(r.rows[0][3]), 24);
    EXPECT_DOUBLE_EQ(db::value::toReal(r.rows[0][4]), 11.75);
    EXPECT_DOUBLE_EQ(db::value::toReal(r.rows[0][5]), 11.75);
    EXPECT_EQ(db::value::toInteger(r.rows[0][6]), 0);
    EXPECT_EQ(db::value::toInteger(r.rows[0][7]), 1);
}

TEST_F(ItemRules, ACommaOutOfPlaceIsNoNumberInAnyBoxAndThousandsSeparatorsAreRead)
{
    // A pasted "1,5" was read as 15.
    const struct {
        // Index into ItemEntry::boxes, which lets one loop try the same text in several boxes.
        int box;
        const char* message;
    } boxes[] = {
        {PurchasePriceBox, "Enter a numeric purchase price."},
        {PurchaseDiscountBox, "Enter a numeric purchase discount."},
        {SellingPriceBox, "Enter a numeric selling price."},
        {PackPcsBox, "Enter a numeric quantity for pieces / packing."},
        {ReorderBox, "Enter a numeric re-order quantity."},
        {ValuationCostBox, "Enter a numeric valuation cost."},
    };
    for (const auto& b : boxes) {
        ItemEntry e = newItem();
        // The comma is followed by one digit, so it does not separate thousands and the text must
        // be refused rather than read with the comma dropped.
        e.boxes[b.box] = "1,5";
        const auto refusal = checkItem(db.conn(), e);
        ASSERT_TRUE(refusal.has_value()) << b.message;
        EXPECT_EQ(refusal->message, QString::fromUtf8(b.message));
    }
    ItemEntry e = newItem();
    // Commas in front of groups of three digits are accepted and removed: "1,000" is stored as
    // 1000, "1,250.5" as 1250.50 and "2,400" as 2400.
    e.boxes[PurchasePriceBox] = "1,000";
    e.boxes[SellingPriceBox] = "1,250.5";
    e.boxes[ReorderBox] = "2,400";
    ASSERT_FALSE(checkItem(db.conn(), e));
    saveItem(db.conn(), e);
    const db::ResultSet r = db.conn().select(
        "SELECT PurchasePrice, SellingPrice, ReorderLevel FROM StockLevel3 WHERE ItemCode = 'A010002'");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(db::value::toMoney(r.rows[0][0]), Money::units(1000));
    EXPECT_EQ(db::value::toMoney(r.rows[0][1]), Money::cents(125050));
    EXPECT_DOUBLE_EQ(db::value::toReal(r.rows[0][2]), 2400);
}

// Takes one item through both forms of its code: saved under a barcode, then edited until the
// barcode is gone.
TEST_F(ItemRules, BarcodeIsTheCodeAndClearingItFallsBackToTheAutoCode)
{
    ItemEntry e = newItem("8901234");
    EXPECT_EQ(saveItem(db.conn(), e), "8901234");
    EXPECT_EQ(db.conn().scalar("SELECT ItemAutoCode FROM StockLevel3 WHERE ItemCode = '8901234'").toString(), "A010002");

    // Turns the same entry into an edit. storedCode has to hold the old code 8901234, because the
    // save looks for the row under it while the boxes already describe the new code.
    e.adding = false;
    e.storedCode = "8901234";
    e.boxes[BarCodeBox] = "";
    ASSERT_FALSE(checkItem(db.conn(), e));
    EXPECT_EQ(saveItem(db.conn(), e), "A010002");
    // One row for the two codes together shows that the edit changed the code of the existing row
    // and did not add a second one.
    EXPECT_EQ(db.conn().scalar("SELECT COUNT(*) FROM StockLevel3 WHERE ItemCode IN ('A010002', '8901234')").toInt(), 1);
}

TEST_F(ItemRules, AnEditedItemMayNotTakeAnotherItemsCode)
{
    db.addItem("8901234", "Pencil", 1, Money(), Money(), sub);
    ItemEntry e = storedPen();
    EXPECT_FALSE(checkItem(db.conn(), e)); // its own code is no clash
    // Pen would now be stored as 8901234, which belongs to Pencil. Leaving out the edited row from
    // the check must not let another item's code through.
    e.boxes[BarCodeBox] = "8901234";
    const auto refusal = checkItem(db.conn(), e);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message, messages::ItemExists);
}

// Stock lines refer to an item by its ItemCode, so once there are lines the code is fixed while
// the rest of the item stays editable.
TEST_F(ItemRules, AnItemWithStockLinesKeepsItsCode)
{
    const qint64 bill = db.addDocument(22, 1, db.today());
    db.addStockIn(bill, pen, 5, Money::units(10));
    db.setCancelled(bill, true); // any stock line counts, cancelled or not

    ItemEntry e = storedPen();
    // Entering a barcode would change the code from A010001 to 5550001, and that is what gets
    // refused, not the barcode as such.
    e.boxes[BarCodeBox] = "5550001";
    const auto refusal = checkItem(db.conn(), e);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message,
              "There have been ledger entries recorded for the selected item, Pen, under the item code A010001. "
              "Its item code cannot be changed; restore the barcode to save.");
    EXPECT_EQ(refusal->focus, "InvTxt12");

    // Other changes of the same item still save.
    e.boxes[BarCodeBox] = "";
    // With the barcode cleared the code falls back to A010001, the same as the stored one, so the
    // entry passes and the price goes from 15 to 16.
    e.boxes[SellingPriceBox] = "16";
    ASSERT_FALSE(checkItem(db.conn(), e));
    saveItem(db.conn(), e);
    EXPECT_EQ(db::value::toMoney(db.conn().scalar("SELECT SellingPrice FROM StockLevel3 WHERE ItemCode = ?", {pen})),
              Money::units(16));
}

// Tests the question and the wording behind a refused delete separately; deleteItem itself is not
// called here.
TEST_F(ItemRules, DeleteRefusalTestsAnyStockLine)
{
    EXPECT_FALSE(itemHasStockLines(db.conn(), pen));
    const qint64 bill = db.addDocument(22, 1, db.today());
    db.addStockIn(bill, pen, 1, Money::units(10));
    EXPECT_TRUE(itemHasStockLines(db.conn(), pen));
    EXPECT_EQ(messages::itemHasLedgerEntries("Pen"), "There have been ledger entries recorded for the selected item, Pen.");
}

// --- pictures -------------------------------------------------------------------------------

TEST(ItemPictures, PathRuleAndPlaceholder)
{
    fixtures::TestDatabase db;
    // The picture paths are relative, such as Pics/8901234.jpg, so the current folder is moved to
    // the test database's own folder. Otherwise the test would read and write pictures wherever it
    // was started.
    ScopedCurrentDir cd(db.folder());
    EXPECT_EQ(itemPicturePath("8901234"), "Pics/8901234.jpg");
    EXPECT_EQ(noPicturePath(), "Pics/NoPic.jpg");
    // The path shown depends on the file: until Pics/8901234.jpg exists, the placeholder is
    // returned instead.
    EXPECT_EQ(shownPicturePath("8901234"), "Pics/NoPic.jpg");

    // Has to be real picture data, because setItemPicture looks at the content and refuses a text
    // file even when it is named .jpg.
    const QByteArray picture = pictureBytes();
    const QString source = writeFile(db.folder() + "/chosen.jpg", picture);
    // The picture functions report problems as text, and an empty string means success.
    ASSERT_EQ(setItemPicture("8901234", source), "");
    EXPECT_EQ(shownPicturePath("8901234"), "Pics/8901234.jpg");
    EXPECT_EQ(readFile("Pics/8901234.jpg"), picture);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir("Pics").entryList(QDir::Files), QStringList{"8901234.jpg"});

    // The message is made of the path in the platform's notation and the system's reason. The
    // picture set before must stay byte for byte the same after the failure.
    EXPECT_EQ(setItemPicture("8901234", db.folder() + "/missing.jpg"),
              QDir::toNativeSeparators(db.folder() + "/missing.jpg") + " cannot be read: No such file or directory");
    EXPECT_EQ(readFile("Pics/8901234.jpg"), picture);
    // A file that is not a picture leaves the old one as it was.
    EXPECT_EQ(setItemPicture("8901234", writeFile(db.folder() + "/notes.jpg", "just some text")),
              "The file chosen is not a picture.");
    EXPECT_EQ(readFile("Pics/8901234.jpg"), picture);

    // The picture moves to the new code: the old code shows the placeholder again and the new one
    // shows the file.
    ASSERT_EQ(renameItemPicture("8901234", "A010001"), "");
    EXPECT_EQ(shownPicturePath("8901234"), "Pics/NoPic.jpg");
    EXPECT_EQ(shownPicturePath("A010001"), "Pics/A010001.jpg");
    ASSERT_EQ(removeItemPicture("A010001"), "");
    EXPECT_FALSE(QFileInfo::exists("Pics/A010001.jpg"));
    EXPECT_EQ(removeItemPicture("A010001"), ""); // nothing there: nothing to do
}

// Pictures are found by item code, so a changed code has to take the file along, and a deleted
// item must not leave its picture to a later item with the same code.
TEST_F(ItemRules, DeletingAnItemDeletesItsPictureAndAnEditFollowsTheCode)
{
    ScopedCurrentDir cd(db.folder());
    const QString source = writeFile(db.folder() + "/chosen.jpg", pictureBytes());
    ASSERT_EQ(setItemPicture(pen, source), "");

    ItemEntry e = storedPen();
    // Pen has no stock lines in this test, so changing its code from A010001 to 5550001 is
    // allowed.
    e.boxes[BarCodeBox] = "5550001";
    ASSERT_FALSE(checkItem(db.conn(), e));
    // Starts with a text that is not empty, so the check below proves that saveItem really set it
    // to "no problem".
    QString pictureProblem = "not set";
    EXPECT_EQ(saveItem(db.conn(), e, &pictureProblem), "5550001");
    EXPECT_EQ(pictureProblem, "");
    EXPECT_EQ(shownPicturePath("5550001"), "Pics/5550001.jpg");
    EXPECT_EQ(shownPicturePath(pen), "Pics/NoPic.jpg");

    // Deleting reports two things: why the item was refused, and what could not be cleared away
    // afterwards. Both are empty when the row and its picture are gone.
    const ItemDelete done = deleteItem(db.conn(), "5550001");
    EXPECT_EQ(done.refused, "");
    EXPECT_EQ(done.leftover, "");
    EXPECT_EQ(QDir("Pics").entryList(QDir::Files), QStringList{}); // nothing left aside
    EXPECT_TRUE(db.conn().scalar("SELECT ItemCode FROM StockLevel3 WHERE ItemCode = '5550001'").isNull());
    EXPECT_FALSE(QFileInfo::exists("Pics/5550001.jpg"));
}

// --- stock balance and the two lists ----------------------------------------------------------

class StockFixture : public ::testing::Test {
protected:
    // Year 1 gives pen 10 in and 3 out, so 7, and ink 4. Three further movements of pen are there
    // to be left out: 100 on a cancelled sale, 1 on the document of type 94, and 50 in year 2. The
    // item idle gets no line.
    void SetUp() override
    {
        db.addCategory("A", "Alpha");
        sub = db.addSubCategory("A", "Writing");
        pen = db.addItem("", "Blue Pen", 1, Money(), Money::units(15), sub);
        // The code holds a percent sign and the name an underscore, both wildcards in SQL LIKE.
        // The search tests need them to show that such characters are matched as typed; the
        // apostrophe in the next name serves the same purpose for quoting.
        ink = db.addItem("50%OFF", "Ink_Pot", 1, Money(), Money::cents(1250), sub);
        idle = db.addItem("", "O'Brien Paper", 1, Money(), Money(), sub);

        const qint64 bill = db.addDocument(22, 1, db.today());
        db.addStockIn(bill, pen, 10, Money::units(10));
        db.addStockIn(bill, ink, 4, Money::units(10));
        const qint64 sale = db.addDocument(32, 1, db.today());
        db.addStockOut(sale, pen, 3, Money::units(15));
        const qint64 cancelled = db.addDocument(32, 2, db.today());
        db.addStockOut(cancelled, pen, 100, Money::units(15));
        db.setCancelled(cancelled, true);
        const qint64 challan = db.addDocument(94, 1, db.today()); // does not move stock under 22
        db.addStockOut(challan, pen, 1, Money::units(15));
        fixtures::Document lastYear;
        lastYear.tranType = 22;
        lastYear.fyid = 2;
        // The row of year 2 is stored before the document that refers to it.
        db.conn().execute("INSERT INTO FinancialYear (FYID, FinancialYearStart, FinancialYearEnd) VALUES (2, '2027-07-01', '2028-06-30')");
        const qint64 other = db.addDocument(lastYear);
        db.addStockIn(other, pen, 50, Money::units(10));
    }

    fixtures::TestDatabase db;
    // The document types that count as stock movements under setting 22. With it, types 22 and 32
    // are counted and 94 is not; a default CountedKinds leaves the filter out.
    const appdb::CountedKinds invMove = appdb::CountedKinds::forSetting(22);
    QString sub, pen, ink, idle;
};

// Each expected number isolates one rule, so a broken filter can be told from the result: 6 means
// that type 94 was counted, and a negative balance that the cancelled sale was.
TEST_F(StockFixture, BalanceCountsTheYearsNonCancelledLinesOfStockMovingKinds)
{
    EXPECT_EQ(stockBalance(db.conn(), pen, 1, invMove), std::optional<double>(7.0));
    EXPECT_EQ(stockBalance(db.conn(), ink, 1, invMove), std::optional<double>(4.0));
    // An item without lines has no balance at all, which is kept apart from a balance of 0.
    EXPECT_EQ(stockBalance(db.conn(), idle, 1, invMove), std::nullopt);
    EXPECT_EQ(stockBalance(db.conn(), pen, 2, invMove), std::optional<double>(50.0));
    // Without a stock-movement filter the challan counts too.
    EXPECT_EQ(stockBalance(db.conn(), pen, 1, appdb::CountedKinds()), std::optional<double>(6.0));
    // An added condition narrows the lines; its parameters follow the year's.
    const db::ResultSet r = db.conn().select(stockBalanceQuery(invMove, "StockFlow.ItemCode = ?"), {1, ink});
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_DOUBLE_EQ(db::value::toReal(r.rows[0][1]), 4.0);
}

// The text is looked for in several fields at once, so one word can bring up items by their own
// name, sub-category, category or brand.
TEST_F(StockFixture, SearchListsMatchesWithBalancesLiterallyAndWithoutCase)
{
    struct Case {
        const char* text;
        QStringList codes;
    };
    // The expected lists are in order of ItemCode: 50%OFF, A010001, A010003, then Service. If "%"
    // or "_" worked as a wildcard, the two cases with one hit would return the other items as
    // well.
    const Case cases[] = {
        {"pen", {pen}},                 // name, any case
        {"WRITING", {ink, pen, idle}},  // sub-category name, codes in order
        {"alpha", {ink, pen, idle}},    // category name
        {"none", {ink, pen, idle, "Service"}}, // brand name; services are listed too
        {"%", {ink}},                   // a literal percent sign
        {"_", {ink}},                   // a literal underscore
        {"o'b", {idle}},                // an apostrophe is an ordinary character
        {"zz", {}},
    };
    for (const Case& c : cases) {
        db::Recordset rs = openItemSearch(db.conn(), c.text, 1, invMove);
        QStringList codes;
        // first() is false for an empty result, so the text "zz" ends with an empty list and no
        // field is read.
        for (bool on = rs.first(); on; on = rs.next())
            codes << rs.text("ItemCode");
        EXPECT_EQ(codes, c.codes) << c.text;
    }

    // "a" occurs in the category name Alpha, so pen and idle are both in this result and can be
    // looked up by code.
    db::Recordset rs = openItemSearch(db.conn(), "a", 1, invMove);
    ASSERT_TRUE(rs.find("ItemCode", pen));
    EXPECT_DOUBLE_EQ(rs.real("SumOfBal"), 7.0);
    EXPECT_EQ(rs.money("SellingPrice"), Money::units(15));
    EXPECT_EQ(rs.text("Unit"), "Crtns");
    EXPECT_EQ(rs.text("CatName"), "Alpha");
    EXPECT_EQ(rs.text("SubCatName"), "Writing");
    EXPECT_EQ(rs.text("BrandName"), "None");
    ASSERT_TRUE(rs.find("ItemCode", idle));
    // Without stock lines the balance column is null, the counterpart of the nullopt from
    // stockBalance. Code that shows it must test for null before reading a number.
    EXPECT_TRUE(rs.isNull("SumOfBal"));
}

TEST_F(StockFixture, SearchIncludesServicesAndInactiveItemsButTheFinderLeavesServicesOut)
{
    // Makes pen inactive. The finder list below must still contain it, because being inactive does
    // not hide an item there.
    db.conn().execute("UPDATE StockLevel3 SET Status = 1 WHERE ItemCode = ?", {pen});
    db::Recordset search = openItemSearch(db.conn(), "serv", 1, invMove);
    EXPECT_EQ(search.count(), 1);
    // Read without calling first(): a freshly opened recordset already stands on its first row.
    EXPECT_EQ(search.text("ItemCode"), "Service");

    db::Recordset finder = openFinderList(db.conn());
    QStringList codes;
    for (bool on = finder.first(); on; on = finder.next())
        codes << finder.text("ItemCode");
    EXPECT_EQ(codes, (QStringList{ink, pen, idle}));
    // Pins the names and their order, so that a column added to or moved in the finder query is
    // noticed.
    EXPECT_EQ(finder.columns().names(), (QStringList{"ItemCode", "ItemName", "CatID", "CatName", "SubCatID",
                                                     "SubCatName", "BrandName"}));
}

// The pattern is the text between two percent signs, with a backslash before each wildcard in it.
// In plain characters, 50%_a\b becomes %50\%\_a\\b%; the backslash is doubled because it would
// otherwise act on the character after it.
TEST(ItemSearchPattern, EscapesWildcardsAndTheEscapeCharacter)
{
    EXPECT_EQ(containsPattern("pen"), "%pen%");
    EXPECT_EQ(containsPattern("50%_a\\b"), "%50\\%\\_a\\\\b%");
    // An empty search text gives a pattern that matches any text, so it does not narrow the list.
    EXPECT_EQ(containsPattern(""), "%%");
}

} // namespace

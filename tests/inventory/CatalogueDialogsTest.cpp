// Locations and brands, the bulk item settings and the items below re-order level, driven
// through their windows as a user would.

#include "inventory/BulkSettingsForms.h"
#include "inventory/CatalogueWindowFixture.h"
#include "inventory/InvBelowReorder.h"
#include "inventory/InventoryWindows.h"
#include "inventory/LocationsBrandsForms.h"
#include "platform/ui/GridEnterAsTab.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

namespace inventory {
namespace {

using text::Money;

// Returns the texts in the order shown, so comparing the result also checks the sorting.
QStringList listNames(const QListWidget* list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

// A cell without an item gives an empty string instead of being skipped, so the result has one
// entry for each row and stays aligned with the other columns.
QStringList gridColumn(const QTableWidget* grid, int column)
{
    QStringList cells;
    for (int row = 0; row < grid->rowCount(); ++row)
        cells << (grid->item(row, column) ? grid->item(row, column)->text() : QString());
    return cells;
}

// --- locations and brands -------------------------------------------------------------------

using LocationsTest = CatalogueWindowTest;

// A new database holds one location, Main Store with number 1, so the two added here become 2 and
// 3. The handlers are called directly, so the form need not be shown. While a row is being added
// the list and the Add button are off; a successful save turns both on again.
TEST_F(LocationsTest, AddedLocationTakesTheNextNumberAndIsListedByName)
{
    InvLocations form(*parent);
    EXPECT_EQ(form.windowTitle(), "Inventory Locations");
    EXPECT_EQ(listNames(form.LocList), QStringList{"Main Store"});
    EXPECT_TRUE(form.LocList->isEnabled());

    form.AddBttn_Click();
    // The number is already in its box before anything is saved, unlike a brand's, which stays
    // blank until then.
    EXPECT_EQ(form.LID->text(), "2");
    EXPECT_FALSE(form.LocList->isEnabled());
    EXPECT_FALSE(form.AddBttn->isEnabled());
    form.LocName->setText("Back Store");
    form.LocDesc->setText("Behind the shop");
    form.SaveBttn_Click();
    EXPECT_TRUE(svc.messages().isEmpty());
    EXPECT_TRUE(form.LocList->isEnabled());
    EXPECT_TRUE(form.AddBttn->isEnabled());
    // The list is sorted by name, so the new location comes ahead of the older one. The cursor
    // goes with the saved row, which is why row 0 is current.
    EXPECT_EQ(listNames(form.LocList), (QStringList{"Back Store", "Main Store"}));
    EXPECT_EQ(form.LocList->currentRow(), 0);

    form.AddBttn_Click();
    EXPECT_EQ(form.LID->text(), "3");
    form.LocName->setText("Annex");
    form.SaveBttn_Click();
    // Ordered by number, so index 1 is Back Store and index 2 is Annex, whatever their places in
    // the list by name.
    const db::ResultSet rows = db.conn().select("SELECT LocationID, LocationName, Description FROM StockLocation "
                                                "ORDER BY LocationID");
    ASSERT_EQ(rows.rows.size(), 3u);
    EXPECT_EQ(rows.rows[1][1].toString(), "Back Store");
    EXPECT_EQ(rows.rows[1][2].toString(), "Behind the shop");
    EXPECT_EQ(rows.rows[2][0].toLongLong(), 3);
    EXPECT_EQ(rows.rows[2][1].toString(), "Annex");
}

TEST_F(LocationsTest, NumberFollowsTheHighestEvenWhenARowWasRemovedOutside)
{
    // Written straight to the table to leave a gap at 2. The highest number is 3, so the next is
    // 4; counting the rows and adding one would give 3 and collide, and the gap is not filled.
    db.conn().execute("INSERT INTO StockLocation (LocationID, LocationName) VALUES (3, 'Far Store')");
    InvLocations form(*parent);
    form.AddBttn_Click();
    EXPECT_EQ(form.LID->text(), "4") << "two rows, but 3 is taken";
}

// A refused save must leave the form as it was, still adding, so that the user can type a name and
// save again. Only Cancel gives up the new row here and brings the list and the boxes back to Main
// Store.
TEST_F(LocationsTest, EmptyNameIsRefusedAndTheFormStaysInEditing)
{
    InvLocations form(*parent);
    form.AddBttn_Click();
    form.SaveBttn_Click();
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().text, "Give location name to save.");
    EXPECT_EQ(svc.lastMessage().title, "Cannot Save");
    EXPECT_EQ(svc.lastMessage().icon, ui::Icon::Information);
    EXPECT_FALSE(form.LocList->isEnabled());
    EXPECT_FALSE(form.AddBttn->isEnabled());
    EXPECT_EQ(count("SELECT COUNT(*) FROM StockLocation"), 1);

    form.CancelBttn_Click();
    EXPECT_TRUE(form.LocList->isEnabled());
    EXPECT_TRUE(form.AddBttn->isEnabled());
    EXPECT_EQ(listNames(form.LocList), QStringList{"Main Store"});
    EXPECT_EQ(form.LocName->text(), "Main Store");
}

// Sorted by name, Annex (2) is row 0 and Main Store (1) is row 1, so the row position and the
// stored number run in opposite directions. Code that took one for the other would show or
// overwrite the wrong location.
TEST_F(LocationsTest, PickingARowMovesTheBoxesTypingEntersEditingCancelDropsTheEdit)
{
    db.conn().execute("INSERT INTO StockLocation (LocationID, LocationName, Description) VALUES (2, 'Annex', 'Upstairs')");
    InvLocations form(*parent);
    EXPECT_EQ(listNames(form.LocList), (QStringList{"Annex", "Main Store"}));
    form.LocList_Click(1);
    EXPECT_EQ(form.LocName->text(), "Main Store");
    EXPECT_EQ(form.LID->text(), "1");
    EXPECT_TRUE(form.LocList->isEnabled()) << "moving is not editing";

    // Real key events are sent here. QLineEdit reports those as textEdited as well as textChanged,
    // while setText gives textChanged alone.
    QTest::keyClicks(form.LocName, "X");
    EXPECT_FALSE(form.LocList->isEnabled());
    EXPECT_FALSE(form.AddBttn->isEnabled());
    // The X reached the box but not the table, so the stored name is unchanged after the cancel.
    form.CancelBttn_Click();
    EXPECT_EQ(db.conn().scalar("SELECT LocationName FROM StockLocation WHERE LocationID = 1").toString(), "Main Store");

    // An edited name is written to the row under the cursor.
    form.LocList_Click(0);
    // Row 0 is Annex, so the text has to land in location 2. The count below shows that saving an
    // edit updates that row and does not add another.
    form.LocDesc->setText("Top floor");
    form.SaveBttn_Click();
    EXPECT_EQ(db.conn().scalar("SELECT Description FROM StockLocation WHERE LocationID = 2").toString(), "Top floor");
    EXPECT_EQ(count("SELECT COUNT(*) FROM StockLocation"), 2);
}

// Add puts the form into editing but stores nothing yet, so closing without a save leaves Main
// Store as the only row.
TEST_F(LocationsTest, ClosingWhileAddingDropsTheNewRow)
{
    InvLocations form(*parent);
    form.AddBttn_Click();
    form.LocName->setText("Never Saved");
    form.close();
    EXPECT_EQ(count("SELECT COUNT(*) FROM StockLocation"), 1);
}

// Real clicks and focus changes need a window that is visible and active, hence the show, activate
// and wait before the first event.
TEST_F(LocationsTest, ListClickMovesTheBoxesAndTheBoxesSelectTheirWholeText)
{
    db.conn().execute("INSERT INTO StockLocation (LocationID, LocationName, Description) VALUES (2, 'Annex', 'Upstairs')");
    InvLocations form(*parent);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QListWidget* list = form.LocList;
    // The click is sent to the viewport because that is where an item view receives its mouse
    // events, and visualItemRect gives its rectangle in viewport coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(form.LocName->text(), "Main Store");
    EXPECT_EQ(form.LID->text(), "1");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(form.LocName->text(), "Annex");
    EXPECT_EQ(form.LocDesc->text(), "Upstairs");
    EXPECT_TRUE(list->isEnabled()) << "moving is not editing";

    // The focus is first moved to the list, as setting it on a box that already has it would cause
    // no event, and any old selection is cleared. QLineEdit selects its text by itself when
    // reached by Tab; with OtherFocusReason it does not, so the selection seen here must come from
    // the form.
    for (QLineEdit* box : {form.LocName, form.LocDesc}) {
        list->setFocus();
        box->deselect();
        box->setFocus(Qt::OtherFocusReason);
        EXPECT_EQ(box->selectedText(), box->text()) << box->objectName().toStdString();
    }
    EXPECT_TRUE(list->isEnabled()) << "gaining the focus is not typing";
}

// Both windows share the base class LocationsBrandsForm, so one loop drives them. Each has two
// rows to move between: Annex and Main Store, then Lays and Lipton.
TEST_F(LocationsTest, LocationsAndBrandsFollowTheKeysOfTheirList)
{
    db.conn().execute("INSERT INTO StockLocation (LocationID, LocationName, Description) VALUES (2, 'Annex', 'Upstairs')");
    db.conn().execute("INSERT INTO Brands (BrandID, BrandName) VALUES (2, 'Lipton'), (3, 'Lays')");
    InvLocations locations(*parent);
    InvBrands brands(*parent);
    for (LocationsBrandsForm* form : {static_cast<LocationsBrandsForm*>(&locations), static_cast<LocationsBrandsForm*>(&brands)}) {
        SCOPED_TRACE(form->windowTitle().toStdString());
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        QListWidget* list = form->LocList;
        list->setFocus();
        // The keys go last, first, second, first, so from End onwards each one lands on another
        // row and the name box has to follow it.
        for (Qt::Key key : {Qt::Key_End, Qt::Key_Home, Qt::Key_Down, Qt::Key_Up}) {
            QTest::keyClick(list, key);
            ASSERT_NE(list->currentItem(), nullptr);
            EXPECT_EQ(form->LocName->text(), list->currentItem()->text());
        }
        QTest::keyClick(list, Qt::Key_End);
        // End stops on the last name in sorted order, not on the highest number: Main Store is
        // location 1 and Lipton is brand 2, though Lays is 3.
        EXPECT_EQ(form->LID->text(), form == &locations ? "1" : "2"); // Main Store; Lipton
        form->hide();
    }
}

using BrandsTest = CatalogueWindowTest;

// A new database already has brand 1, None, which the window hides. The list therefore starts
// empty, and the first brand added gets number 2.
TEST_F(BrandsTest, BrandIsAddedWithTheDatabasesNumberAndNoneIsNeverListed)
{
    InvBrands form(*parent);
    EXPECT_EQ(form.windowTitle(), "Inventory Brands");
    EXPECT_EQ(form.LocList->count(), 0);
    // The brand window has no description box and leaves the pointer null, so code shared by the
    // two windows must check it before use.
    EXPECT_EQ(form.LocDesc, nullptr);

    form.SaveBttn_Click(); // nothing shown, nothing typed
    EXPECT_EQ(svc.lastMessage().text, "Give brand name to save.");
    EXPECT_EQ(svc.lastMessage().title, "Cannot Save");

    form.AddBttn_Click();
    // The number stays blank while adding because the database gives it on saving; it appears in
    // the box after the save below.
    EXPECT_EQ(form.LID->text(), "");
    form.LocName->setText("Lipton");
    form.SaveBttn_Click();
    EXPECT_EQ(listNames(form.LocList), QStringList{"Lipton"});
    EXPECT_EQ(form.LID->text(), "2");
    EXPECT_EQ(db.conn().scalar("SELECT BrandName FROM Brands WHERE BrandID = 2").toString(), "Lipton");
    EXPECT_EQ(db.conn().scalar("SELECT BrandName FROM Brands WHERE BrandID = 1").toString(), "None");
}

// Lays sorts ahead of Lipton, so row 1 is brand 2. As in the locations test, the box is given the
// focus with a reason on which QLineEdit does not select its text by itself.
TEST_F(BrandsTest, ListClickMovesTheNameBoxWhichSelectsItsWholeText)
{
    db.conn().execute("INSERT INTO Brands (BrandID, BrandName) VALUES (2, 'Lipton'), (3, 'Lays')");
    InvBrands form(*parent);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QListWidget* list = form.LocList;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(form.LocName->text(), "Lipton");
    EXPECT_EQ(form.LID->text(), "2");
    list->setFocus();
    form.LocName->deselect();
    form.LocName->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(form.LocName->selectedText(), "Lipton");
}

// --- bulk settings --------------------------------------------------------------------------

class BulkSettingsTest : public CatalogueWindowTest {
protected:
    // Adds three items that differ in what the tests choose by: category, brand, valuation method
    // and status. One Item value is reused, so a field not set again carries over: Black Tea stays
    // in the Tea subcategory and Salted Chips keeps brand 1. The grids are expected to list the
    // items in the order they are added here.
    void SetUp() override
    {
        CatalogueWindowTest::SetUp();
        db.conn().execute("INSERT INTO Brands (BrandID, BrandName) VALUES (2, 'Lipton')");
        db.addCategory("A", "Beverages");
        db.addCategory("B", "Snacks");
        const QString tea = db.addSubCategory("A", "Tea");
        const QString chips = db.addSubCategory("B", "Chips");
        fixtures::Item item;
        item.subCatId = tea;
        item.name = "Green Tea";
        item.purchasePrice = Money::units(50);
        item.brandId = 2;
        green = db.addItem(item);
        item.name = "Black Tea";
        // An odd amount on purpose: with a margin of 10 or -5 the result has more than two
        // decimals, which shows whether anything is rounded to cents.
        item.purchasePrice = Money::cents(3333);
        item.brandId = 1;
        item.weightedAverage = false;
        black = db.addItem(item);
        item.subCatId = chips;
        item.name = "Salted Chips";
        item.purchasePrice = Money::units(20);
        item.inactive = true; // listed all the same
        item.weightedAverage = true;
        salted = db.addItem(item);
    }

    // Reads a money column in its raw ten-thousandths, so the tests see digits that the grid's two
    // decimals hide. The column name becomes part of the SQL text because it cannot be bound.
    Money stored(const QString& column, const QString& code)
    {
        return Money::fromRaw(db.conn().scalar("SELECT " + column + " FROM StockLevel3 WHERE ItemCode = ?", {code})
                                  .toLongLong());
    }

    QString green, black, salted;
};

// The margin is added to the purchase price: 50.00 plus 10 percent is 55.00, and 33.33 becomes
// 36.663. Column 3 of the grid is the purchase price and column 4 the selling price.
TEST_F(BulkSettingsTest, MarginSetsEverySellingPriceExactlyAndSaveWritesThem)
{
    InvPrices form(*parent);
    EXPECT_EQ(form.windowTitle(), "Inventory Price Settings");
    // Choice 0 covers all items, which is why the category list is off to begin with. Choices 1
    // and 2, used in later tests, are by category and by brand.
    EXPECT_TRUE(form.ItemOpt[0]->isChecked());
    EXPECT_FALSE(form.CatList->isEnabled());
    EXPECT_EQ(gridColumn(form.Grid, 0), (QStringList{green, black, salted}));
    EXPECT_EQ(gridColumn(form.Grid, 3), (QStringList{"50.00", "33.33", "20.00"}));

    form.ProfitTxt->setText("10");
    form.UpdateBttn_Click();
    // The grid shows 36.66 for the second item while the pending value keeps its third decimal, as
    // the stored amount proves after the save.
    EXPECT_EQ(gridColumn(form.Grid, 4), (QStringList{"55.00", "36.66", "22.00"}));
    EXPECT_EQ(stored("SellingPrice", green), Money()) << "pending until saved";

    form.SaveBttn_Click();
    EXPECT_TRUE(svc.messages().isEmpty());
    EXPECT_EQ(stored("SellingPrice", green), Money::units(55));
    EXPECT_EQ(stored("SellingPrice", black), Money::fromRaw(366630)) << "36.663, not rounded to cents";
    EXPECT_EQ(stored("SellingPrice", salted), Money::units(22));
}

// Zero is a valid margin and copies the purchase price. Minus five gives 33.33 times 0.95, which
// is 31.6635 or 316635 in ten-thousandths, so the fourth decimal has to survive as well.
TEST_F(BulkSettingsTest, MarginsOfZeroAndMinusFive)
{
    struct Case {
        const char* margin;
        Money black;
    };
    for (const Case& c : {Case{"0", Money::cents(3333)}, Case{"-5", Money::fromRaw(316635)}}) {
        InvPrices form(*parent);
        form.ProfitTxt->setText(c.margin);
        form.UpdateBttn_Click();
        form.SaveBttn_Click();
        EXPECT_EQ(stored("SellingPrice", black), c.black) << c.margin;
    }
}

// Empty text must not count as zero, and a lone minus sign is not yet a number. In each case the
// grid keeps its old prices.
TEST_F(BulkSettingsTest, MarginThatIsNotANumberIsRefused)
{
    InvPrices form(*parent);
    for (const char* typed : {"", "a", "-"}) {
        // Clears the messages of the round before, so that the count of one below belongs to this
        // text.
        svc.clearRecords();
        form.ProfitTxt->setText(typed);
        form.UpdateBttn_Click();
        ASSERT_EQ(svc.messages().size(), 1) << typed;
        EXPECT_EQ(svc.lastMessage().text, "Enter profit margin in numeric.");
        EXPECT_EQ(svc.lastMessage().title, "Cannot Update");
        EXPECT_EQ(gridColumn(form.Grid, 4), (QStringList{"0.00", "0.00", "0.00"}));
    }
    // Two characters limit a whole margin to the range from -9 to 99.
    EXPECT_EQ(form.ProfitTxt->maxLength(), 2);
}

// Choosing the brand option alone does not change the grid; the items are limited once a brand is
// picked. Green Tea is the one Lipton item, so the margin touches no other row.
TEST_F(BulkSettingsTest, BrandChoiceLimitsTheUpdateAndClosingWithoutSaveChangesNothing)
{
    {
        // The form lives in its own block, so it is destroyed with its changes still pending
        // before the table is read below.
        InvPrices form(*parent);
        form.ItemOpt_Click(2);
        EXPECT_TRUE(form.BrandList->isEnabled());
        EXPECT_FALSE(form.CatList->isEnabled());
        EXPECT_EQ(form.Grid->rowCount(), 3) << "no brand picked yet: the list stays";
        form.BrandList->setCurrentIndex(form.BrandList->findText("Lipton"));
        EXPECT_EQ(gridColumn(form.Grid, 0), QStringList{green});
        form.ProfitTxt->setText("10");
        form.UpdateBttn_Click();
        EXPECT_EQ(gridColumn(form.Grid, 4), QStringList{"55.00"});
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM StockLevel3 WHERE SellingPrice <> 0"), 0);
}

// The order matters: an edit is made on the full list, then a category is picked, then the form is
// saved. The edit belonged to Green Tea, which the new list no longer shows, and it must not be
// written unseen.
TEST_F(BulkSettingsTest, CategoryChoiceListsItsItemsAndANewChoiceDropsPendingEdits)
{
    InvReorderSettings form(*parent);
    EXPECT_EQ(form.windowTitle(), "Re-Order Quantity Level Settings");
    form.ItemOpt_Click(1);
    EXPECT_EQ(form.Grid->rowCount(), 3) << "no category picked: the grid keeps what it listed";
    ASSERT_EQ(form.CatList->count(), 2) << "services are not offered";
    // Asserted, because if this edit were refused, the zero count at the end would prove nothing
    // about dropping it.
    ASSERT_TRUE(form.Grid_Update(0, 3, "12"));
    form.CatList->setCurrentIndex(form.CatList->findText("Snacks"));
    EXPECT_EQ(gridColumn(form.Grid, 0), QStringList{salted});
    form.SaveBttn_Click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM StockLevel3 WHERE ReorderLevel <> 0"), 0);
}

// The limit is inclusive: 99999999 is taken and 100000000 is refused. Negative numbers are allowed
// and shown in brackets, so -3 reads as (3.00). A refused text leaves the cell as it was.
TEST_F(BulkSettingsTest, TypedCellsMustBeNumbersNotAbove99999999)
{
    struct Case {
        const char* typed;
        bool taken;
        const char* shown;
    };
    const Case cases[] = {
        {"abc", false, "0.00"},      {"100000000", false, "0.00"}, {"", false, "0.00"},
        {"99999999", true, "99999999.00"}, {"-3", true, "(3.00)"}, {"7.5", true, "7.50"},
    };
    InvReorderSettings form(*parent);
    for (const Case& c : cases) {
        // Puts the cell back to its stored 0.00 before each case; otherwise a refused text would
        // show the value taken in an earlier round.
        form.CancelBttn_Click();
        EXPECT_EQ(form.Grid_Update(1, 3, c.typed), c.taken) << c.typed;
        EXPECT_EQ(form.cellText(1, 3), c.shown) << c.typed;
    }
    // The code, name and unit take nothing.
    EXPECT_FALSE(form.Grid_Update(1, 1, "5"));
    EXPECT_FALSE(form.Grid->item(1, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(form.Grid->item(1, 3)->flags() & Qt::ItemIsEditable);

    // The price grid takes input in two columns, 3 and 4, under the same upper limit, and refuses
    // it in column 2.
    InvPrices prices(*parent);
    EXPECT_FALSE(prices.Grid_Update(0, 2, "5"));
    EXPECT_TRUE(prices.Grid_Update(0, 3, "12.345"));
    // Rounding affects the display alone: 12.345 is shown as 12.35 but saved as 123450
    // ten-thousandths, which is 12.345 exactly.
    EXPECT_EQ(prices.cellText(0, 3), "12.35");
    EXPECT_FALSE(prices.Grid_Update(0, 4, "100000000"));
    prices.SaveBttn_Click();
    EXPECT_EQ(stored("PurchasePrice", green), Money::fromRaw(123450));
}

// Cancel has to clear the pending changes as well as the display. The save that follows would
// otherwise still write prices the grid no longer shows.
TEST_F(BulkSettingsTest, CancelDropsPendingChanges)
{
    InvPrices form(*parent);
    form.ProfitTxt->setText("10");
    form.UpdateBttn_Click();
    form.CancelBttn_Click();
    EXPECT_EQ(gridColumn(form.Grid, 4), (QStringList{"0.00", "0.00", "0.00"}));
    form.SaveBttn_Click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM StockLevel3 WHERE SellingPrice <> 0"), 0);
}

TEST_F(BulkSettingsTest, FailedSaveWritesNothingAndKeepsTheChanges)
{
    // The last item's row refuses the write; the first two must not be written either.
    db.conn().executeScript(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE UPDATE OF SellingPrice ON StockLevel3 WHEN OLD.ItemName = 'Salted Chips' "
        "BEGIN SELECT RAISE(ABORT, 'row is locked'); END"));
    // The trigger's ABORT undoes just the statement that hit it. The updates of the two teas
    // before it would stand unless the whole save runs as one transaction that is rolled back.
    InvPrices form(*parent);
    form.ProfitTxt->setText("10");
    form.UpdateBttn_Click();
    form.SaveBttn_Click();
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().title, "Cannot Save");
    EXPECT_TRUE(svc.lastMessage().text.contains("row is locked")) << svc.lastMessage().text.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM StockLevel3 WHERE SellingPrice <> 0"), 0);
    // The computed prices are still in the grid after the failure, so the user need not enter the
    // margin again.
    EXPECT_EQ(gridColumn(form.Grid, 4), (QStringList{"55.00", "36.66", "22.00"}));

    db.conn().execute("DROP TRIGGER refuse");
    // Saving again without another update writes all three rows, which shows that the changes were
    // still pending and not merely still displayed.
    form.SaveBttn_Click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM StockLevel3 WHERE SellingPrice <> 0"), 3);
}

// ValuationType 0 is shown as Manual Cost and any other value as Weighted Average Cost. The column
// cannot be typed in; it changes by double click or through the buttons.
TEST_F(BulkSettingsTest, ValuationMethodTurnsOverByDoubleClickAndByTheTwoButtons)
{
    InvValuation form(*parent);
    EXPECT_EQ(form.windowTitle(), "Inventory Cost Valuation Method");
    EXPECT_EQ(gridColumn(form.Grid, 2), (QStringList{"Weighted Average Cost", "Manual Cost", "Weighted Average Cost"}));
    EXPECT_FALSE(form.Grid->item(0, 2)->flags() & Qt::ItemIsEditable);

    // Two double clicks on the same row bring it back to where it started, so Black Tea is manual
    // again before the buttons are tried.
    form.Grid_DblClick(1);
    EXPECT_EQ(form.cellText(1, 2), "Weighted Average Cost");
    form.Grid_DblClick(1);
    EXPECT_EQ(form.cellText(1, 2), "Manual Cost");

    // The button sets every listed row to manual cost, including Black Tea, which has it already;
    // it does not switch rows over as a double click does.
    form.PPBttn_Click();
    EXPECT_EQ(gridColumn(form.Grid, 2), (QStringList{"Manual Cost", "Manual Cost", "Manual Cost"}));
    form.SaveBttn_Click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM StockLevel3 WHERE ValuationType <> 0 AND CatID <> 'Service'"), 0);
    form.WABttn_Click();
    form.SaveBttn_Click();
    // The Service category has to be left out of this count: its item is not in the grid and still
    // has 0 after the others have changed.
    EXPECT_EQ(count("SELECT COUNT(*) FROM StockLevel3 WHERE ValuationType = 0 AND CatID <> 'Service'"), 0);
    EXPECT_EQ(db.conn().scalar("SELECT ValuationType FROM StockLevel3 WHERE ItemCode = 'Service'").toInt(), 0)
        << "services are not listed and keep their method";
}

// Goes through the keyboard instead of the handlers, to check that the cell editor, Enter and the
// checking of input work together. Column 3 is the last one, so Enter there moves to column 0 of
// the next row.
TEST_F(BulkSettingsTest, EnterCommitsACellAndMovesOnAsAUserTypes)
{
    InvReorderSettings form(*parent);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    form.Grid->setFocus();
    form.Grid->setCurrentCell(0, 3);
    QTest::keyClick(form.Grid, '1'); // any key starts editing the cell
    // The first key opened an editor that now has the focus. Later keys must go to that widget,
    // not to the grid, and complete the text 15.
    QTest::keyClicks(QApplication::focusWidget(), "5");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(form.cellText(0, 3), "15.00");
    EXPECT_EQ(form.Grid->currentRow(), 1) << "Enter in the last column goes to the next row";
    EXPECT_EQ(form.Grid->currentColumn(), 0);

    // A refused text keeps the editor in its cell.
    form.Grid->setCurrentCell(1, 3);
    QTest::keyClicks(form.Grid, "x");
    // The editor is remembered so that the check after Enter can tell that the same one is still
    // open, not a new one in the same cell.
    QWidget* editor = QApplication::focusWidget();
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(form.Grid->currentRow(), 1);
    EXPECT_EQ(form.Grid->currentColumn(), 3);
    EXPECT_EQ(QApplication::focusWidget(), editor);
    // Esc gives up the refused text before the save, so Black Tea keeps its level of 0 and only
    // the 15 typed above is written.
    QTest::keyClick(editor, Qt::Key_Escape);

    form.SaveBttn_Click();
    EXPECT_EQ(db.conn().scalar("SELECT ReorderLevel FROM StockLevel3 WHERE ItemCode = ?", {green}).toDouble(), 15.0);
    EXPECT_EQ(db.conn().scalar("SELECT ReorderLevel FROM StockLevel3 WHERE ItemCode = ?", {black}).toDouble(), 0.0);
}

// Row 0 gets a pending 12 and a second cell is left half typed. Esc then means two things in turn:
// it first ends the open cell editor without a question, and after that it tries to close the
// dialog, which must ask because of the 12.
TEST_F(BulkSettingsTest, ASecondEscWithChangesNotSavedAsksBeforeTheyAreDropped)
{
    InvReorderSettings form(*parent);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    form.Grid->setFocus();
    form.Grid->setCurrentCell(0, 3);
    QTest::keyClick(form.Grid, '1'); // starts editing the cell
    QTest::keyClicks(QApplication::focusWidget(), "2");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(form.cellText(0, 3), "12.00");
    // The first Esc leaves the cell being typed in; the second would close the dialog.
    form.Grid->setCurrentCell(1, 3);
    QTest::keyClicks(form.Grid, "7");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(svc.messages().isEmpty());
    EXPECT_TRUE(form.isVisible());
    // The answer is queued before the key is sent, since the question comes up while that key is
    // being handled.
    svc.queueAnswer(ui::Button::No);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(svc.lastMessage().text, "Discard the changes?");
    EXPECT_EQ(svc.lastMessage().title, "Re-Order Quantity Level Settings");
    // After No the dialog must stay open with the 12.00 intact, so that the user can still save
    // it.
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.cellText(0, 3), "12.00");
    svc.queueAnswer(ui::Button::Yes);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    // Two questions in all, one for each attempt to close; leaving the cell editor added none.
    EXPECT_EQ(svc.messages().size(), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM StockLevel3 WHERE ReorderLevel <> 0"), 0);

    // With nothing pending Esc closes at once.
    InvReorderSettings again(*parent);
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    again.activateWindow();
    again.Grid->setFocus();
    QTest::keyClick(again.Grid, Qt::Key_Escape);
    EXPECT_FALSE(again.isVisible());
    // The count is still two, so the untouched dialog closed without asking.
    EXPECT_EQ(svc.messages().size(), 2);
}

// --- Enter as Tab -----------------------------------------------------------------------------

TEST(GridEnterAsTabTest, EnterMovesCellToCellAndOtherKeysGiveTabBackToTheForm)
{
    // A bare window with a grid of two rows and three columns and a line edit after it is enough
    // here; no database or inventory form is involved.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* grid = new QTableWidget(2, 3, &window);
    auto* next = new QLineEdit(&window);
    layout->addWidget(grid);
    layout->addWidget(next);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            grid->setItem(r, c, new QTableWidgetItem(QString::number(r * 3 + c)));
    // With editing off, Enter and the arrow keys act on the grid itself and do not end up in a
    // cell editor.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Starts with Tab leaving the grid, so that finding cell navigation on after Enter proves that
    // Enter switched it on.
    grid->setTabKeyNavigation(false);
    ui::GridEnterAsTab::install(grid);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    grid->setFocus();

    // The path is (0,1), then (0,2) by Return, (1,0) by the keypad's Enter, (1,1) by Tab and (1,2)
    // by the right arrow. The second step shows the wrap from the last column to the next row.
    grid->setCurrentCell(0, 1);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentColumn(), 2);
    QTest::keyClick(grid, Qt::Key_Enter);
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(grid->currentColumn(), 0);
    EXPECT_TRUE(grid->tabKeyNavigation());
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_EQ(grid->currentColumn(), 1) << "after Enter, Tab also moves from cell to cell";

    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_FALSE(grid->tabKeyNavigation());
    // With cell navigation off again, Tab follows the window's focus order, in which the line edit
    // comes after the grid.
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next) << "after another key, Tab leaves the grid";
}

// --- items below re-order level -------------------------------------------------------------

class BelowReorderTest : public CatalogueWindowTest {
protected:
    // Builds one item for each reason to be listed or left out. The balances are 14 - 4 = 10
    // against a level of 10, 3 - 3 = 0 against 0, and 0 - 2 = -2 against 0, which are listed; and
    // 6 against 5, which is not. The inactive item has 1 against 10 and is left out for its status
    // alone.
    void SetUp() override
    {
        CatalogueWindowTest::SetUp();
        db.addCategory("A", "Beverages");
        db.addCategory("B", "Snacks");
        const QString tea = db.addSubCategory("A", "Tea");
        const QString chips = db.addSubCategory("B", "Chips");
        atLevel = item("At Level", tea, 10);
        zeroLevel = item("Zero Level", tea, 0);
        negative = item("Sold Short", chips, 0);
        above = item("Plenty", chips, 5);
        inactive = item("Old Stock", chips, 10);
        db.conn().execute("UPDATE StockLevel3 SET Status = 1 WHERE ItemCode = ?", {inactive});
        // This item and the next would be far below their level of 10 if no movement counted as a
        // balance of zero. The list is expected to leave them out, so an item needs at least one
        // line that counts.
        noLines = item("Never Moved", tea, 10);
        cancelledOnly = item("Cancelled Only", tea, 10);

        const qint64 purchase = db.addDocument(22, 1, QDate(2026, 8, 1));
        const qint64 sale = db.addDocument(32, 1, QDate(2026, 8, 2));
        db.addStockIn(purchase, atLevel, 14, Money::units(1));
        db.addStockOut(sale, atLevel, 4, Money::units(1));
        db.addStockIn(purchase, zeroLevel, 3, Money::units(1));
        db.addStockOut(sale, zeroLevel, 3, Money::units(1));
        db.addStockOut(sale, negative, 2, Money::units(1));
        db.addStockIn(purchase, above, 6, Money::units(1));
        db.addStockIn(purchase, inactive, 1, Money::units(1));
        // Lines that do not count: a service, a cancelled document, a kind that does not move
        // stock under the setting (delivery challans while sale invoices move it).
        db.addStockOut(sale, QStringLiteral("Service"), 1, Money::units(1));
        const qint64 cancelled = db.addDocument(32, 2, QDate(2026, 8, 3));
        db.addStockOut(cancelled, cancelledOnly, 5, Money::units(1));
        db.setCancelled(cancelled, true);
        // If this document counted, the item would fall from 6 to 3, below its level of 5, and
        // appear in the list. Its absence is the check that the setting is respected.
        const qint64 challan = db.addDocument(94, 1, QDate(2026, 8, 4));
        db.addStockOut(challan, above, 3, Money::units(1));
    }

    // The code is left empty so that the database helper supplies one, and that code is returned
    // for the comparisons. The re-order level is written separately afterwards.
    QString item(const QString& name, const QString& subCatId, double reorderLevel)
    {
        const QString code = db.addItem({}, name, 1, Money::units(1), Money::units(2), subCatId);
        db.conn().execute("UPDATE StockLevel3 SET ReorderLevel = ? WHERE ItemCode = ?", {reorderLevel, code});
        return code;
    }

    QString atLevel, zeroLevel, negative, above, inactive, noLines, cancelledOnly;
};

// An item exactly at its level is listed, and so is one at zero with a level of zero. The
// unfiltered list keeps the items whose level is 0; the other button removes them.
TEST_F(BelowReorderTest, ListsActiveStockItemsAtOrBelowTheirLevel)
{
    InvBelowReorder form(*parent);
    EXPECT_EQ(form.windowTitle(), "Inventory Below Re-Order Level");
    EXPECT_TRUE(form.ShowAllItems);
    EXPECT_EQ(gridColumn(form.DetailGrid, 0), (QStringList{atLevel, zeroLevel, negative}));
    EXPECT_EQ(gridColumn(form.DetailGrid, 1), (QStringList{"At Level", "Zero Level", "Sold Short"}));
    EXPECT_EQ(gridColumn(form.DetailGrid, 2), (QStringList{"Crtns", "Crtns", "Crtns"}));
    EXPECT_EQ(gridColumn(form.DetailGrid, 3), (QStringList{"10.00", "0.00", "0.00"}));
    EXPECT_EQ(gridColumn(form.DetailGrid, 4), (QStringList{"10.00", "0.00", "(2.00)"}));

    form.NonZeroBttn_Click();
    EXPECT_FALSE(form.ShowAllItems);
    // Sold Short has a balance of -2 and still goes, so it is the re-order level that must not be
    // zero, not the balance.
    EXPECT_EQ(gridColumn(form.DetailGrid, 0), QStringList{atLevel});

    // A document saved meanwhile shows after the list is asked for again.
    const qint64 sale = db.addDocument(32, 3, QDate(2026, 9, 1));
    // Takes the fourth item from 6 to 5, which is exactly its level.
    db.addStockOut(sale, above, 1, Money::units(1));
    // The open list does not refresh by itself: it keeps its single row until the button below
    // asks for the data again.
    EXPECT_EQ(form.DetailGrid->rowCount(), 1);
    form.AllBttn_Click();
    EXPECT_TRUE(form.ShowAllItems);
    EXPECT_EQ(gridColumn(form.DetailGrid, 0), (QStringList{atLevel, zeroLevel, negative, above}));
}

// The report takes its items from the current list, so the filter chosen in the window also
// decides what is printed. The items are grouped under their category, with the column headings
// repeated for each group.
TEST_F(BelowReorderTest, PrintFollowsTheListGroupedByCategory)
{
    InvBelowReorder form(*parent);
    form.PrintBttn_Click();
    // The whole text is compared, so the order of the groups, the number format with brackets for
    // -2 and the footer are all checked at once.
    EXPECT_EQ(onlyPreviewText(),
              "--- page 1 ---\n"
              "Tarvo Traders\n"
              "Inventory Below Re-Order Level Quantity\n"
              "A | Beverages\n"
              "Item Code | Item Name | Unit | Re-Order Level | Balance in Hand\n"
              + atLevel + " | At Level | Crtns | 10.00 | 10.00\n"
              + zeroLevel + " | Zero Level | Crtns | 0.00 | 0.00\n"
              "B | Snacks\n"
              "Item Code | Item Name | Unit | Re-Order Level | Balance in Hand\n"
              + negative + " | Sold Short | Crtns | 0.00 | (2.00)\n"
              "Printed By: Admin | Page  1  of  1 | Date 12-12-2026");
    EXPECT_EQ(previews.front().title, "Inventory Below Re-Order Level Quantity");

    EXPECT_FALSE(parent->DetailRepRst.isOpen()) << "the layout releases the hand-over data when it closes";

    // Drops the first preview, so that the text read next comes from the second print.
    previews.clear();
    form.NonZeroBttn_Click();
    form.PrintBttn_Click();
    const QString text = onlyPreviewText();
    EXPECT_TRUE(text.contains(atLevel + " | At Level"));
    EXPECT_FALSE(text.contains("Zero Level"));
    EXPECT_FALSE(text.contains("Sold Short"));
    // Sold Short is the only item listed under Snacks, and the filter removes it. The group still
    // prints its name and headings, directly followed by the footer.
    EXPECT_TRUE(text.contains("B | Snacks\nItem Code | Item Name | Unit | Re-Order Level | Balance in Hand\nPrinted By"))
        << "a category without listed items prints its header alone";
}

// The window has to be registered before it can be opened by name. The position is read from the
// parent widget, because the form sits inside a frame and it is the frame that is placed in the
// main window.
TEST_F(BelowReorderTest, OpensFromTheMenuAtTheTopLeftOfTheMainWindow)
{
    registerInventoryWindows(*parent);
    parent->show();
    QWidget* form = parent->openWindow("InvBelowReorder");
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(dynamic_cast<InvBelowReorder*>(form));
    EXPECT_EQ(form->parentWidget()->pos(), QPoint(0, 0));
}

// Opens the five dialogs by their registered names. The records are cleared each time, so the
// comparison requires exactly one modal dialog, under the name asked for.
TEST_F(CatalogueWindowTest, DialogsAreRegisteredWithTheMainWindow)
{
    registerInventoryWindows(*parent);
    for (const char* name : {"InvLocations", "InvBrands", "InvPrices", "InvReorderSettings", "InvValuation"}) {
        svc.clearRecords();
        parent->openWindow(name);
        EXPECT_EQ(svc.modalsShown(), QStringList{name});
    }
}

} // namespace
} // namespace inventory

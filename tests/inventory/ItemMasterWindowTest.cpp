// The item master, its finder and the item search, driven as a user drives them.
#include "fixtures/LoggedIn.h"
#include "fixtures/TestDatabase.h"
#include "fixtures/TabWalk.h"
#include "inventory/BulkSettingsForms.h"
#include "inventory/Catalogue.h"
#include "inventory/ChartofInventory.h"
#include "inventory/InventoryTestSupport.h"
#include "inventory/InventoryWindows.h"
#include "inventory/InvBelowReorder.h"
#include "inventory/ItemPictures.h"
#include "inventory/LocationsBrandsForms.h"
#include "inventory/ModifyInventory.h"
#include "inventory/SearchItem.h"
#include "platform/db/Value.h"
#include "platform/report/Document.h"
#include "platform/report/PreviewDialog.h"
#include "platform/ui/ScriptedService.h"
#include "shell/Navigation.h"
#include "shell/Parent.h"
#include "shell/ShellRules.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace inventory;
using text::Money;

namespace {

// Takes the row texts from top to bottom, so a comparison with an expected list checks the order
// of the rows as well as their content.
QStringList listTexts(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// A cell without an item gives an empty text instead of being skipped, so the result has one entry
// per row and entry n belongs to row n. That lets a test compare two columns of the same grid
// position by position.
QStringList gridColumn(const QTableWidget* grid, int column)
{
    QStringList texts;
    for (int row = 0; row < grid->rowCount(); ++row)
        texts << (grid->item(row, column) ? grid->item(row, column)->text() : QString());
    return texts;
}

// Each test gets its own database, main window and open item master. Tests call the form's click
// handlers directly, or send real keys and mouse clicks where the event path itself matters. They
// then look at the widgets, at the messages the scripted service recorded, and at the stored rows.
class ItemMasterTest : public ::testing::Test {
protected:
    // The catalogue is filled before the form is built, because the tests expect the first
    // category, sub-category and item to be on show at once. The records are cleared after the
    // main window has loaded, so a test that counts messages starts from zero.
    void SetUp() override
    {
        // Alpha gets two sub-categories and three items while Beta gets none. Beta is therefore
        // the category used to check empty panels, a first sub-category code and a deletion that
        // is allowed.
        db.addCategory("A", "Alpha");
        db.addCategory("B", "Beta");
        a01 = db.addSubCategory("A", "Pens");
        a02 = db.addSubCategory("A", "Paper");
        // An item added without a barcode takes its automatic code as item code, and one with a
        // barcode takes the barcode. Ink still uses up an automatic code, A010002, so the next new
        // item under A01 is expected to get A010003.
        pen = db.addItem("", "Blue Pen", 12, Money::units(10), Money::units(15), a01);   // A010001
        ink = db.addItem("8901234", "Ink", 1, Money::units(4), Money::units(5), a01);    // barcoded
        pad = db.addItem("", "Note Pad", 1, Money::units(2), Money::units(3), a02);      // A020001

        parent = fixtures::loggedIn(db.path(), {.currencyName = {}, .currencySymbol = {}, .location = 0});
        parent->BizName = "Tarvo Traders";
        parent->InvMove = appdb::CountedKinds::forSetting(22);
        shell::registerNavigation(*parent);
        registerInventoryWindows(*parent);
        parent->MDIForm_Load();
        svc.clearRecords();
        open();
    }

    // Tests that change the tables by SQL call this again to have the form read them. The old form
    // is destroyed first; assigning straight from make_unique would build the new one while the
    // old one was still alive.
    void open()
    {
        form.reset();
        form = std::make_unique<ModifyInventory>(*parent);
        form->show();
        form->activateWindow();
    }

    // Qt's focusWidget() names the child that last took the focus in this window, even while the
    // window is not the active one, so these checks don't depend on the desktop. Without such a
    // child the name is empty.
    QString focusName() const
    {
        QWidget* w = form->focusWidget();
        return w ? w->objectName() : QString();
    }

    // The single value comes back as text, so counts are compared with strings such as "4" and
    // names with the plain name. Values from a test go in as parameters, which keeps a code
    // holding a quote intact.
    QString stored(const QString& sql, const db::Params& params = {})
    {
        return db::value::toText(db.conn().scalar(sql, params));
    }

    // The order of these fields matters. The database comes first because cd asks it for its
    // folder, and since fields are destroyed in reverse, the form and the parent go before the
    // message service, and the working directory is restored before the database goes.
    fixtures::TestDatabase db;
    ScopedCurrentDir cd{db.folder()}; // the program folder, where Pics/ is
    ui::ScriptedService svc;
    ui::ScopedService use{svc};
    std::unique_ptr<shell::Parent> parent;
    std::unique_ptr<ModifyInventory> form;
    // Codes handed back by the database fixture: a01 and a02 are sub-category codes, the other
    // three are item codes. Tests compare with these instead of spelling the codes out, except
    // where the code format itself is checked.
    QString a01, a02, pen, ink, pad;
};

// --- opening and the linked panels --------------------------------------------------------------

TEST_F(ItemMasterTest, OpensOnTheFirstCategoryWithItsSubCategoriesAndItems)
{
    EXPECT_EQ(form->windowTitle(), "Chart of Inventory");
    EXPECT_EQ(listTexts(form->L1List), (QStringList{"Alpha", "Beta"})); // services are never shown
    EXPECT_EQ(form->CatCode->text(), "A");
    EXPECT_TRUE(form->CatCode->isReadOnly());
    EXPECT_EQ(listTexts(form->L2List), (QStringList{"Pens", "Paper"}));
    EXPECT_EQ(form->SubCatCode->text(), a01);
    EXPECT_EQ(listTexts(form->L3List), (QStringList{"Ink", "Blue Pen"})); // by item code: 8901234 first
    EXPECT_EQ(form->ITCode->text(), "8901234");
    // Ink's item code is its barcode, but this box shows its automatic code. It is the second item
    // added under A01, hence A010002.
    EXPECT_EQ(form->InvTxt[AutoCodeBox]->text(), "A010002");
    EXPECT_TRUE(form->L2Frame->isEnabled());
    EXPECT_TRUE(form->L3Frame->isEnabled());
    EXPECT_FALSE(form->AddMode || form->AddMode2 || form->AddMode3);

    form->L2List_Click(1);
    EXPECT_EQ(listTexts(form->L3List), QStringList{"Note Pad"});
    form->L1List_Click(1);
    EXPECT_EQ(form->CatCode->text(), "B");
    EXPECT_EQ(form->L2List->count(), 0);
    EXPECT_EQ(form->L3List->count(), 0);
    // With no sub-category in Beta, the sub-category panel must stay on so that a first one can be
    // added. The item panel goes off because an item needs a sub-category to belong to.
    EXPECT_TRUE(form->L2Frame->isEnabled());
    EXPECT_FALSE(form->L3Frame->isEnabled());
}

// Three handlers are called on an empty form and two messages are expected: Save and Delete
// explain themselves, Cancel stays silent.
TEST_F(ItemMasterTest, AnEmptyCatalogueRefusesSaveAndDeleteAndCancelDoesNothing)
{
    // Items go first, then sub-categories, then categories, so no row is left pointing at a
    // deleted parent. The service rows stay, which shows that the form treats a catalogue holding
    // nothing but services as empty.
    db.conn().execute("DELETE FROM StockLevel3 WHERE CatID <> 'Service'");
    db.conn().execute("DELETE FROM StockLevel2 WHERE CatID <> 'Service'");
    db.conn().execute("DELETE FROM StockLevel1 WHERE CatID <> 'Service'");
    open();
    EXPECT_FALSE(form->L2Frame->isEnabled());
    EXPECT_FALSE(form->L3Frame->isEnabled());
    form->SaveBttn_Click();
    form->CancelBttn_Click();
    form->DelBttn_Click();
    ASSERT_EQ(svc.messages().size(), 2);
    EXPECT_EQ(svc.messages()[0].text, "Click on Add Button before adding record.");
    EXPECT_EQ(svc.messages()[0].title, "Cannot Save");
    EXPECT_EQ(svc.messages()[0].icon, ui::Icon::Information);
    EXPECT_EQ(svc.messages()[1].text, "There is no category to be deleted.");
    EXPECT_EQ(svc.messages()[1].title, "No Category");
    // Ctrl+S with the item panel off does nothing.
    QTest::keyClick(form->L1List, Qt::Key_S, Qt::ControlModifier);
    // The count is still the two from before, so the shortcut neither saved nor complained.
    EXPECT_EQ(svc.messages().size(), 2);
}

// --- categories ---------------------------------------------------------------------------------

TEST_F(ItemMasterTest, AddingACategory)
{
    form->AddBttn_Click();
    EXPECT_TRUE(form->AddMode);
    EXPECT_FALSE(form->CatCode->isReadOnly());
    EXPECT_EQ(focusName(), "CatCode");
    // While a category is pending, the lists and panels that could move the form to another record
    // are off. Save and Cancel are left as the ways out.
    for (QWidget* off : std::initializer_list<QWidget*>{form->L2Frame, form->L3Frame, form->L1List, form->AddBttn,
                                                        form->DelBttn})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();

    // The quote in the code is deliberate: the row must be found later under exactly C'1, which
    // would fail if the code were pasted into the SQL text unescaped.
    QTest::keyClicks(form->CatCode, "C'1");
    EXPECT_FALSE(form->L2Frame->isEnabled());
    form->SaveBttn_Click();
    EXPECT_EQ(svc.lastMessage().text, "Enter inventory category name to save.");
    EXPECT_EQ(focusName(), "CatCodeTxt");
    EXPECT_TRUE(form->AddMode); // still pending

    form->CatCodeTxt->setText("Gamma");
    form->SaveBttn_Click();
    EXPECT_EQ(stored("SELECT CatName FROM StockLevel1 WHERE CatID = ?", {"C'1"}), "Gamma");
    EXPECT_FALSE(form->AddMode);
    EXPECT_TRUE(form->CatCode->isReadOnly());
    EXPECT_EQ(listTexts(form->L1List), (QStringList{"Alpha", "Beta", "Gamma"}));
    // The new category becomes the current row after the save, so its own empty sub-category panel
    // is on and the item panel is off.
    EXPECT_EQ(form->L1List->currentRow(), 2);
    EXPECT_TRUE(form->L1List->isEnabled());
    EXPECT_TRUE(form->L2Frame->isEnabled());
    EXPECT_FALSE(form->L3Frame->isEnabled());
}

// Each case types a code and a name and saves. A message in the table means a refusal with the
// focus back on the code box; nullptr means the save must go through silently.
TEST_F(ItemMasterTest, CategoryCodeRefusals)
{
    struct Case {
        const char* code;
        const char* name;
        const char* message;
    };
    // Alpha has the code "A", so the refusal of "a" shows that codes are compared without regard
    // to case.
    const Case cases[] = {
        {"", "Gamma", "Enter category code to save."},
        {"a", "Again", "A category is already present with the same code. Give a different code."},
        {"SERVI", "Services", nullptr}, // five letters only: "Service" itself cannot be typed
    };
    for (const Case& c : cases) {
        form->AddBttn_Click();
        form->CatCode->setText(c.code);
        form->CatCodeTxt->setText(c.name);
        // Cleared just before the save, so that the message looked at, or the absence of one,
        // belongs to this case and not to the round before.
        svc.clearRecords();
        form->SaveBttn_Click();
        if (c.message) {
            EXPECT_EQ(svc.lastMessage().text, c.message) << c.code;
            EXPECT_EQ(focusName(), "CatCode");
            // A refused addition stays pending, with the Add button off. It has to be cancelled
            // before the next round can start a new one.
            form->CancelBttn_Click();
        } else {
            EXPECT_TRUE(svc.messages().isEmpty());
        }
    }
    EXPECT_EQ(form->CatCode->maxLength(), 5);
    // Alpha, Beta, the built-in service category and the accepted SERVI make four. Either refused
    // case would have made it five.
    EXPECT_EQ(stored("SELECT COUNT(*) FROM StockLevel1"), "4");
}

// Cancel behaves differently for the two kinds of change. Dropping a new category goes back to the
// first one, A, although Beta was selected before Add; dropping an edited name stays on Beta and
// shows its stored name again.
TEST_F(ItemMasterTest, CancelDropsANewCategoryAndTheCodeStaysReadOnly)
{
    form->L1List_Click(1);
    form->AddBttn_Click();
    form->CatCode->setText("Z");
    form->CatCodeTxt->setText("Zeta");
    form->CancelBttn_Click();
    EXPECT_FALSE(form->AddMode);
    EXPECT_EQ(form->CatCode->text(), "A");
    EXPECT_TRUE(form->CatCode->isReadOnly());
    EXPECT_EQ(stored("SELECT COUNT(*) FROM StockLevel1 WHERE CatID = 'Z'"), "0");

    // Cancel of an edited name restores it and keeps the category.
    form->L1List_Click(1);
    form->CatCodeTxt->setText("Changed");
    form->CancelBttn_Click();
    EXPECT_EQ(form->CatCode->text(), "B");
    EXPECT_EQ(form->CatCodeTxt->text(), "Beta");
    EXPECT_TRUE(form->CatCode->isReadOnly());

    form->CatCodeTxt->setText("Beta Goods");
    form->SaveBttn_Click();
    EXPECT_EQ(stored("SELECT CatName FROM StockLevel1 WHERE CatID = 'B'"), "Beta Goods");
}

// Alpha still has sub-categories, so it is refused without a question. Beta has none and leads to
// a question, where No must leave the row and Yes must remove it.
TEST_F(ItemMasterTest, DeletingCategories)
{
    form->DelBttn_Click();
    EXPECT_EQ(svc.lastMessage().text,
              "There have been sub categories present in this category. Delete them before deleting it.");
    EXPECT_EQ(svc.lastMessage().title, "Cannot Delete");

    form->L1List_Click(1);
    // The answer is queued before the click because the question is asked, and answered by the
    // script, inside DelBttn_Click.
    svc.queueAnswer(ui::Button::No);
    form->DelBttn_Click();
    EXPECT_EQ(svc.lastMessage().text, "Are you sure, you want to delete this selected category, Beta?");
    EXPECT_EQ(svc.lastMessage().title, "Delete Confirmation");
    // No is the default button, so a stray Enter on the question doesn't delete anything.
    EXPECT_EQ(svc.lastMessage().buttons, ui::Buttons::YesNoDefaultNo);
    EXPECT_EQ(svc.lastMessage().defaultButton, ui::Button::No);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM StockLevel1 WHERE CatID = 'B'"), "1");

    svc.queueAnswer(ui::Button::Yes);
    form->DelBttn_Click();
    EXPECT_EQ(stored("SELECT COUNT(*) FROM StockLevel1 WHERE CatID = 'B'"), "0");
    EXPECT_EQ(listTexts(form->L1List), QStringList{"Alpha"});
    EXPECT_EQ(form->CatCode->text(), "A");
}

// --- sub-categories -----------------------------------------------------------------------------

TEST_F(ItemMasterTest, AddingSubCategoriesFollowsTheHighestCode)
{
    // The new code is one above the highest in the category: Pens is A01 and Paper A02, so A03 is
    // offered. The code box stays read-only because the form, not the user, picks this code.
    form->AddBttn2_Click();
    EXPECT_EQ(form->SubCatCode->text(), "A03");
    EXPECT_TRUE(form->SubCatCode->isReadOnly());
    EXPECT_EQ(focusName(), "SubCatCodeTxt");
    EXPECT_FALSE(form->L1Frame->isEnabled());
    EXPECT_FALSE(form->L3Frame->isEnabled());
    form->SaveBttn2_Click();
    EXPECT_EQ(svc.lastMessage().text, "Enter sub inventory category name to save.");
    form->SubCatCodeTxt->setText("Markers");
    // The save refused for want of a name left the addition pending, so filling in the name and
    // saving again is enough; Add is not clicked a second time.
    form->SaveBttn2_Click();
    EXPECT_EQ(stored("SELECT SubCatName FROM StockLevel2 WHERE SubCatID = 'A03' AND CatID = 'A'"), "Markers");
    EXPECT_EQ(listTexts(form->L2List), (QStringList{"Pens", "Paper", "Markers"}));
    EXPECT_TRUE(form->L1Frame->isEnabled());
    EXPECT_EQ(form->SubCatCode->text(), "A03");
    EXPECT_TRUE(form->L3Frame->isEnabled()); // items can be added under it at once
    EXPECT_EQ(form->L3List->count(), 0);

    // The first sub-category of a category is its code and 01.
    form->L1List_Click(1);
    form->AddBttn2_Click();
    EXPECT_EQ(form->SubCatCode->text(), "B01");
    // Beta still has no sub-category after the cancel, so there is none to fall back to and the
    // code box ends up empty.
    form->CancelBttn2_Click();
    EXPECT_EQ(form->SubCatCode->text(), "");
    EXPECT_FALSE(form->AddMode2);
}

TEST_F(ItemMasterTest, NoSubCategoryCodeBeyond99)
{
    // Inserted by SQL to jump to the end of the two-digit range. The next code follows the highest
    // one and not the first gap, so with A99 present none is offered although A03 to A98 are free.
    db.conn().execute("INSERT INTO StockLevel2 (SubCatID, SubCatName, CatID) VALUES ('A99', 'Last', 'A')");
    open();
    form->AddBttn2_Click();
    EXPECT_EQ(form->SubCatCode->text(), "");
    form->SubCatCodeTxt->setText("One too many");
    form->SaveBttn2_Click();
    EXPECT_EQ(svc.lastMessage().text,
              "You have added maximum number of sub categories in the selected main category.");
    EXPECT_EQ(svc.lastMessage().title, "Cannot Save");
    // A01, A02 and the inserted A99 make three; the refused one was not stored.
    EXPECT_EQ(stored("SELECT COUNT(*) FROM StockLevel2 WHERE CatID = 'A'"), "3");
}

TEST_F(ItemMasterTest, DeletingSubCategories)
{
    form->DelBttn2_Click();
    EXPECT_EQ(svc.lastMessage().text, "There have been items present in this sub category. Delete them before deleting it.");
    EXPECT_EQ(svc.lastMessage().title, "Cannot Delete");

    // A sub-category can go once its items are gone. They are removed by SQL, so the form has to
    // be opened again to see it.
    db.conn().execute("DELETE FROM StockLevel3 WHERE SubCatID IN (?, ?)", {a01, a02});
    open();
    svc.queueAnswer(ui::Button::Yes);
    form->DelBttn2_Click();
    EXPECT_EQ(svc.lastMessage().text, "Are you sure, you want to delete this selected sub category, Pens?");
    // After Pens is deleted the form moves to Paper, so the same button now deletes that one and
    // leaves the list empty. The third click finds nothing to delete and gives a message instead
    // of a question.
    svc.queueAnswer(ui::Button::Yes);
    form->DelBttn2_Click();
    EXPECT_EQ(form->L2List->count(), 0);
    EXPECT_FALSE(form->L3Frame->isEnabled());
    form->DelBttn2_Click();
    EXPECT_EQ(svc.lastMessage().text, "There is no sub categories to be deleted.");
    EXPECT_EQ(svc.lastMessage().title, "No Sub Category");
}

// --- items --------------------------------------------------------------------------------------

TEST_F(ItemMasterTest, AddFillsTheDefaultsAndSaveStoresTheItem)
{
    form->AddBttn3_Click();
    EXPECT_TRUE(form->AddMode3);
    EXPECT_EQ(focusName(), "InvTxt1");
    EXPECT_EQ(form->InvTxt[AutoCodeBox]->text(), "A010003");
    // What each box must hold for a new item. Discounts and bonuses start at 0, while pieces per
    // pack and the scheme quantities start at 1, because the save refuses 0 for those.
    const std::pair<int, const char*> defaults[] = {
        {PurchasePriceBox, "0.00"}, {SellingPriceBox, "0.00"}, {UnitBox, "Crtns"}, {ReorderBox, "0.00"},
        {ValuationCostBox, "0.00"}, {PurchaseDiscountBox, "0"}, {SaleDiscountBox, "0"}, {PackPcsBox, "1"},
        {PurchaseSchemeBox, "1"}, {PurchaseBonusBox, "0"}, {SaleSchemeBox, "1"}, {SaleBonusBox, "0"},
        {BarCodeBox, ""}, {NameBox, ""}, {DescriptionBox, ""}, {PackingBox, ""}};
    for (const auto& [box, text] : defaults)
        EXPECT_EQ(form->InvTxt[box]->text(), text) << box;
    EXPECT_EQ(form->BrandList->currentText(), "None");
    EXPECT_TRUE(form->CostOpt[0]->isChecked());
    EXPECT_TRUE(form->InvTxt[ValuationCostBox]->isReadOnly());
    EXPECT_FALSE(form->StatusOpt->isChecked());
    // While an item is pending, the widgets that would leave it for another record, and the label
    // button that prints a stored item, are off. They must come back after the save.
    for (QWidget* off : std::initializer_list<QWidget*>{form->L1Frame, form->L2Frame, form->L3List, form->AddBttn3,
                                                        form->DelBttn3, form->FindBttn, form->PrintBttn[6]})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
    EXPECT_TRUE(form->SaveBttn3->isEnabled());

    form->InvTxt[NameBox]->setText("Red Pen");
    form->InvTxt[SellingPriceBox]->setText("17.5");
    // The second cost option means a cost typed by hand, so it opens the cost box for input. Under
    // the first option the box is read-only and the cost is worked out from receipts.
    form->CostOpt[1]->click();
    EXPECT_FALSE(form->InvTxt[ValuationCostBox]->isReadOnly());
    form->InvTxt[ValuationCostBox]->setText("9.25");
    form->SaveBttn3_Click();
    EXPECT_TRUE(svc.messages().isEmpty());
    EXPECT_FALSE(form->AddMode3);
    EXPECT_EQ(form->ITCode->text(), "A010003");
    EXPECT_EQ(focusName(), "AddBttn3");
    // The list is in item code order: 8901234, then A010001, then the new A010003, which therefore
    // lands on row 2.
    EXPECT_EQ(listTexts(form->L3List), (QStringList{"Ink", "Blue Pen", "Red Pen"}));
    EXPECT_EQ(form->L3List->currentRow(), 2);
    EXPECT_TRUE(form->L1Frame->isEnabled() && form->L2Frame->isEnabled() && form->FindBttn->isEnabled());
    const db::ResultSet r = db.conn().select(
        "SELECT SellingPrice, ValuationCost2, valuationcost1, ValuationType, CatID, SubCatID, BrandID "
        "FROM StockLevel3 WHERE ItemCode = 'A010003'");
    ASSERT_EQ(r.rows.size(), 1u);
    // The typed 17.5 must arrive as 1750 cents.
    EXPECT_EQ(db::value::toMoney(r.rows[0][0]), Money::cents(1750));
    // A cost typed by hand goes into both cost columns, and a valuation type of 0 marks it as
    // manual.
    EXPECT_DOUBLE_EQ(db::value::toReal(r.rows[0][1]), 9.25);
    EXPECT_DOUBLE_EQ(db::value::toReal(r.rows[0][2]), 9.25);
    EXPECT_EQ(db::value::toInteger(r.rows[0][3]), 0);
    EXPECT_EQ(db::value::toText(r.rows[0][4]), "A");
    EXPECT_EQ(db::value::toText(r.rows[0][5]), a01);
    EXPECT_EQ(db::value::toInteger(r.rows[0][6]), 1);
    EXPECT_TRUE(form->CostOpt[1]->isChecked()); // the saved item shows its manual cost
}

// Every case starts from a new item that could be saved and spoils one thing, so the message and
// the focus can be blamed on that one change. The values sit on the edge of what is allowed, such
// as a discount of 100 where it must be smaller than 100.
TEST_F(ItemMasterTest, ItemSaveRefusalsShowTheirMessageAndFocus)
{
    struct Case {
        std::function<void(ModifyInventory&)> change;
        const char* message;
        const char* focus;
    };
    const Case cases[] = {
        {[](ModifyInventory& f) { f.InvTxt[BarCodeBox]->setText("8901234"); },
         "An item is already present with the same item code. Give a different item code.", "InvTxt0"},
        {[](ModifyInventory& f) { f.InvTxt[NameBox]->clear(); }, "Enter item name to save.", "InvTxt1"},
        {[](ModifyInventory& f) { f.BrandList->setEditText("Nonee"); }, "Select correct brand name.", "BrandList"},
        {[](ModifyInventory& f) { f.InvTxt[PurchasePriceBox]->clear(); }, "Enter a numeric purchase price.", "InvTxt2"},
        {[](ModifyInventory& f) { f.InvTxt[PurchaseDiscountBox]->setText("100"); },
         "Enter a numeric purchase discount smaller than 100.", "InvTxt6"},
        {[](ModifyInventory& f) { f.InvTxt[SaleSchemeBox]->setText("0"); },
         "Enter a numeric scheme quantity greater than 0.", "InvTxt18"},
        {[](ModifyInventory& f) { f.InvTxt[PackPcsBox]->setText("0"); },
         "Enter a numeric quantity for pieces / packing greater than 0.", "InvTxt10"},
    };
    for (const Case& c : cases) {
        form->AddBttn3_Click();
        form->InvTxt[NameBox]->setText("Red Pen");
        c.change(*form);
        svc.clearRecords();
        form->SaveBttn3_Click();
        // Exactly one message: the save stops at the first thing wrong and doesn't go on to list
        // others.
        ASSERT_EQ(svc.messages().size(), 1) << c.message;
        EXPECT_EQ(svc.lastMessage().text, c.message);
        EXPECT_EQ(svc.lastMessage().title, "Cannot Save");
        EXPECT_EQ(focusName(), c.focus) << c.message;
        // The form stays in add mode so that the user can correct the box and save again. The test
        // cancels instead, to give the next case a fresh item.
        EXPECT_TRUE(form->AddMode3);
        form->CancelBttn3_Click();
    }
    EXPECT_EQ(stored("SELECT COUNT(*) FROM StockLevel3"), "4");
}

TEST_F(ItemMasterTest, NumericBoxesTakeDigitsAndOnePointOnly)
{
    form->L3List_Click(1);
    QLineEdit* price = form->InvTxt[PurchasePriceBox];
    price->clear();
    // Traced key by key: the minus and the letter are dropped, "12" stays, the first point is
    // taken, "3" stays, the second point is dropped, "4" stays and the slash is dropped. The box
    // ends as 12.34.
    QTest::keyClicks(price, "-1a2.3.4/");
    EXPECT_EQ(price->text(), "12.34");
    QTest::keyClick(price, Qt::Key_Backspace);
    EXPECT_EQ(price->text(), "12.3");
    QLineEdit* name = form->InvTxt[NameBox];
    name->clear();
    // The same kinds of characters go into the name box, which takes them all, so the filter
    // belongs to the number boxes and not to the whole panel.
    QTest::keyClicks(name, "-1a.");
    EXPECT_EQ(name->text(), "-1a.");
}

TEST_F(ItemMasterTest, AnItemWithStockLinesKeepsItsCodeAndCannotBeDeleted)
{
    // One receipt line is enough to tie the item down, since stock lines refer to an item by its
    // code.
    const qint64 bill = db.addDocument(22, 1, db.today());
    db.addStockIn(bill, pen, 5, Money::units(10));
    form->L3List_Click(1);
    ASSERT_EQ(form->ITCode->text(), pen);

    // Giving Blue Pen a barcode would change its item code from A010001 to 5550001 and leave the
    // receipt pointing at a code that no longer exists. The save is therefore refused and the
    // focus goes to the barcode box.
    form->InvTxt[BarCodeBox]->setText("5550001");
    form->SaveBttn3_Click();
    EXPECT_EQ(svc.lastMessage().title, "Cannot Save");
    EXPECT_EQ(svc.lastMessage().text,
              "There have been ledger entries recorded for the selected item, Blue Pen, under the item code A010001. "
              "Its item code cannot be changed; restore the barcode to save.");
    EXPECT_EQ(focusName(), "InvTxt12");
    EXPECT_EQ(stored("SELECT COUNT(*) FROM StockLevel3 WHERE ItemCode = ?", {pen}), "1");

    form->DelBttn3_Click();
    EXPECT_EQ(svc.lastMessage().text, "There have been ledger entries recorded for the selected item, Blue Pen.");
    EXPECT_EQ(svc.lastMessage().title, "Cannot Delete");
    EXPECT_EQ(stored("SELECT COUNT(*) FROM StockLevel3 WHERE ItemCode = ?", {pen}), "1");
}

TEST_F(ItemMasterTest, CancelRestoresTheStoredItemAlsoForABarcodedItem)
{
    // Ink matters here because its item code differs from its automatic code. Cancel has to read
    // the item back by its item code, 8901234, and not by A010002.
    ASSERT_EQ(form->ITCode->text(), ink);
    form->InvTxt[NameBox]->setText("Changed");
    form->InvTxt[SellingPriceBox]->setText("99");
    form->StatusOpt->setChecked(true);
    form->CancelBttn3_Click();
    EXPECT_EQ(form->ITCode->text(), ink);
    EXPECT_EQ(form->InvTxt[NameBox]->text(), "Ink");
    EXPECT_EQ(form->InvTxt[SellingPriceBox]->text(), "5");
    EXPECT_FALSE(form->StatusOpt->isChecked());
    EXPECT_EQ(focusName(), "L3List");

    form->AddBttn3_Click();
    form->InvTxt[NameBox]->setText("Dropped");
    form->CancelBttn3_Click();
    EXPECT_FALSE(form->AddMode3);
    EXPECT_EQ(form->ITCode->text(), ink); // the first item again
    EXPECT_EQ(stored("SELECT COUNT(*) FROM StockLevel3 WHERE ItemName = 'Dropped'"), "0");
}

TEST_F(ItemMasterTest, CostMethodFollowsTheItemAndSaveWritesItBack)
{
    // The stored number and the option index run opposite ways: type 0 is the manual cost and
    // checks CostOpt[1], type 1 is the calculated cost and checks CostOpt[0].
    db.conn().execute("UPDATE StockLevel3 SET ValuationType = 0 WHERE ItemCode = ?", {pen});
    open();
    form->L3List_Click(1);
    EXPECT_TRUE(form->CostOpt[1]->isChecked());
    EXPECT_FALSE(form->InvTxt[ValuationCostBox]->isReadOnly());
    form->CostOpt[0]->click();
    EXPECT_TRUE(form->InvTxt[ValuationCostBox]->isReadOnly());
    form->SaveBttn3_Click();
    EXPECT_EQ(stored("SELECT ValuationType FROM StockLevel3 WHERE ItemCode = ?", {pen}), "1");
    EXPECT_TRUE(form->VM->isChecked());
}

// The valuation cost box shows the cost as it stands now, at its format, whatever the last
// refresh stored; a save that leaves the box alone keeps both stored costs.
TEST_F(ItemMasterTest, TheCostShownIsTheCostNowAndASaveKeepsTheStoredCosts)
{
    // The two stored costs differ from each other and from the cost the receipts will give, so the
    // test can tell which of the three the form shows and which ones a save touches.
    db.conn().execute("UPDATE StockLevel3 SET ValuationType = 1, valuationcost1 = 50, ValuationCost2 = 113.7131913772");
    const qint64 bill = db.addDocument(22, 1, QDate(2026, 9, 1));
    // Three at 100 and four at 120 come to 300 + 480 = 780 over seven, or 111.428..., shown as
    // 111.43.
    db.addStockIn(bill, pen, 3, Money::units(100));
    db.addStockIn(bill, pen, 4, Money::units(120));
    open();
    form->L3List_Click(1);
    ASSERT_EQ(form->ITCode->text(), pen);
    EXPECT_EQ(form->InvTxt[ValuationCostBox]->text(), "111.43"); // 780.00 over 7 cartons
    form->InvTxt[SellingPriceBox]->setText("16");
    form->SaveBttn3_Click();
    EXPECT_TRUE(svc.messages().isEmpty());
    // Both columns are read in one text. Had the save written the box back, 111.43 would stand
    // here in place of 50.0 or 113.7131913772.
    EXPECT_EQ(stored("SELECT valuationcost1 || ' ' || ValuationCost2 FROM StockLevel3 WHERE ItemCode = ?", {pen}),
              "50.0 113.7131913772");
    EXPECT_EQ(form->InvTxt[ValuationCostBox]->text(), "111.43");
    // Without a receipt, the cost as entered.
    form->L3List_Click(0);
    ASSERT_EQ(form->ITCode->text(), ink);
    // Ink has no receipts, so there is nothing to average and the box falls back to
    // valuationcost1, the 50, and not to the 113.71 in the other column.
    EXPECT_EQ(form->InvTxt[ValuationCostBox]->text(), "50.00");
    // A cost typed by hand is stored as typed.
    form->CostOpt[1]->click();
    // Three decimals on purpose: the box shows calculated costs with two, but a typed cost must
    // reach both columns unrounded.
    form->InvTxt[ValuationCostBox]->setText("7.125");
    form->SaveBttn3_Click();
    EXPECT_EQ(stored("SELECT valuationcost1 || ' ' || ValuationCost2 FROM StockLevel3 WHERE ItemCode = ?", {ink}),
              "7.125 7.125");
}

TEST_F(ItemMasterTest, DeletingAnItemAsksAndRemovesItsPicture)
{
    ScopedCurrentDir cd(db.folder());
    form->L3List_Click(1);
    // setItemPicture gives back an error text, empty when it worked. Asserting that here makes
    // sure there is a picture whose removal can be checked further down.
    ASSERT_EQ(setItemPicture(pen, writeFile(db.folder() + "/pen.jpg", pictureBytes())), "");
    svc.queueAnswer(ui::Button::No);
    form->DelBttn3_Click();
    EXPECT_EQ(svc.lastMessage().text, "Are you sure, you want to delete this selected inventory item, Blue Pen?");
    EXPECT_EQ(svc.lastMessage().title, "Delete Confirmation");
    EXPECT_EQ(stored("SELECT COUNT(*) FROM StockLevel3 WHERE ItemCode = ?", {pen}), "1");

    svc.queueAnswer(ui::Button::Yes);
    form->DelBttn3_Click();
    EXPECT_EQ(stored("SELECT COUNT(*) FROM StockLevel3 WHERE ItemCode = ?", {pen}), "0");
    EXPECT_FALSE(QFileInfo::exists("Pics/" + pen + ".jpg"));
    EXPECT_EQ(listTexts(form->L3List), QStringList{"Ink"});
}

TEST_F(ItemMasterTest, PicturesAreFiledUnderTheItemCode)
{
    ScopedCurrentDir cd(db.folder());
    const QByteArray picture = pictureBytes();
    const QString chosen = writeFile(db.folder() + "/chosen.jpg", picture);
    // The barcoded item: its picture is named after its barcode, which documents use.
    svc.queueOpenFileName(chosen);
    form->NewPic_Click();
    EXPECT_EQ(svc.fileDialogsShown(), QStringList{"Select Picture (.jpg Pictures Files Only)"});
    EXPECT_EQ(readFile("Pics/8901234.jpg"), picture);
    EXPECT_EQ(form->shownPicture(), "Pics/8901234.jpg");

    // A dialog cancelled changes nothing.
    form->NewPic_Click();
    EXPECT_EQ(form->shownPicture(), "Pics/8901234.jpg");

    form->RemPic_Click();
    EXPECT_FALSE(QFileInfo::exists("Pics/8901234.jpg"));
    EXPECT_EQ(form->shownPicture(), "Pics/NoPic.jpg");

    // A picture chosen for a new item is stored with it, under the code it is saved with.
    form->AddBttn3_Click();
    form->InvTxt[NameBox]->setText("Stapler");
    form->InvTxt[BarCodeBox]->setText("777");
    svc.queueOpenFileName(chosen);
    form->NewPic_Click();
    // The picture of a new item is held back until the save, because the code that names the file
    // can still change. Here the file becomes 777.jpg after the barcode typed before the save.
    EXPECT_FALSE(QFileInfo::exists("Pics/777.jpg"));
    form->SaveBttn3_Click();
    EXPECT_EQ(readFile("Pics/777.jpg"), picture);
    EXPECT_EQ(form->shownPicture(), "Pics/777.jpg");

    // ... and dropped with it when the addition is cancelled.
    form->AddBttn3_Click();
    svc.queueOpenFileName(chosen);
    form->NewPic_Click();
    // Read before the cancel, since Cancel goes back to a stored item and puts that item's code in
    // the box.
    const QString pendingCode = form->InvTxt[AutoCodeBox]->text();
    form->CancelBttn3_Click();
    EXPECT_FALSE(QFileInfo::exists("Pics/" + pendingCode + ".jpg"));
}

// A picture file is named after the item code, so a code must be usable as a file name. The table
// tries the forbidden characters, a tab and a blank code, then codes that become usable once the
// blanks at their ends are cut off.
TEST_F(ItemMasterTest, ItemCodesThatCannotNameAPictureFileAreRefusedAndOthersAreTrimmed)
{
    const QString refused = "Item code cannot contain / \\ : * ? \" < > | or blanks at either end.";
    // Each case sets the automatic code and the barcode. For an accepted case, stored is the item
    // code the row must end up with; for a refused one, focus names the box the user is sent back
    // to.
    struct Case {
        const char* autoCode;
        const char* barCode;
        const char* stored; // nullptr: refused
        const char* focus;
    };
    const Case cases[] = {
        {"A010003", "../x", nullptr, "InvTxt12"},
        {"   ", "", nullptr, "InvTxt0"},
        {"A010003", "a\\b", nullptr, "InvTxt12"},
        {"A010003", "c:d", nullptr, "InvTxt12"},
        {"A010003", "x*", nullptr, "InvTxt12"},
        {"A010003", "q?", nullptr, "InvTxt12"},
        {"A010003", "\"q", nullptr, "InvTxt12"},
        {"A010003", "l<g>", nullptr, "InvTxt12"},
        {"A010003", "p|q", nullptr, "InvTxt12"},
        {"A010003", "t\tb", nullptr, "InvTxt12"},
        {" A010009 ", "", "A010009", nullptr},
        {"A010003", "   ", "A010003", nullptr}, // a blank barcode is no barcode
        {"A010003", " 555 ", "555", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.barCode[0] ? c.barCode : c.autoCode);
        form->AddBttn3_Click();
        form->InvTxt[NameBox]->setText("Red Pen");
        form->InvTxt[AutoCodeBox]->setText(c.autoCode);
        form->InvTxt[BarCodeBox]->setText(c.barCode);
        svc.clearRecords();
        form->SaveBttn3_Click();
        if (!c.stored) {
            ASSERT_EQ(svc.messages().size(), 1);
            EXPECT_EQ(svc.lastMessage().text, refused);
            EXPECT_EQ(svc.lastMessage().title, "Cannot Save");
            EXPECT_EQ(focusName(), c.focus);
            EXPECT_TRUE(form->AddMode3);
            EXPECT_EQ(stored("SELECT COUNT(*) FROM StockLevel3"), "4");
            form->CancelBttn3_Click();
            continue;
        }
        EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
        EXPECT_EQ(form->ITCode->text(), c.stored);
        EXPECT_EQ(stored("SELECT ItemName FROM StockLevel3 WHERE ItemCode = ?", {c.stored}), "Red Pen");
        // Both codes are stored trimmed and side by side. " 555 " gives A010003|555 with 555 as
        // item code; a barcode of blanks gives A010003| with A010003 as item code.
        const QString autoCode = QString::fromUtf8(c.autoCode).trimmed();
        EXPECT_EQ(stored("SELECT ItemAutoCode || '|' || ItemBarCode FROM StockLevel3 WHERE ItemCode = ?", {c.stored}),
                  autoCode + "|" + QString::fromUtf8(c.barCode).trimmed());
        // The last two cases both use the automatic code A010003, so the row just saved has to go
        // before the next round. Clicking the category then makes the form read its lists again.
        db.conn().execute("DELETE FROM StockLevel3 WHERE ItemCode = ?", {c.stored});
        form->L1List_Click(0);
    }
    // Nothing was written beside the program folder's own files.
    EXPECT_FALSE(QFileInfo::exists(db.folder() + "/x.jpg"));
}

// Walks through picture steps that fail, one after another on the same form. After each, the
// message, the files on disk and, where a delete was tried, the item row are checked, because the
// row and its picture must stay in step.
TEST_F(ItemMasterTest, PictureStepsStayInsidePicsAndSayWhyTheyFailed)
{
    const QByteArray picture = pictureBytes(10);
    // The two shades give files with different bytes, so an overwritten logo would show up when it
    // is read back.
    const QByteArray logo = pictureBytes(200);
    writeFile(db.folder() + "/mylogo.jpg", logo);
    const QString chosen = writeFile(db.folder() + "/chosen.jpg", picture);
    // An item stored by an older release under a code that climbs out of Pics/.
    db.addItem("../mylogo", "Logo Thief", 1, Money::units(1), Money::units(2), a01);
    open();
    // By item code the dot sorts before digits and digits before letters, so the odd item is row 0
    // and the others move down by one until it is deleted.
    ASSERT_EQ(listTexts(form->L3List), (QStringList{"Logo Thief", "Ink", "Blue Pen"}));
    form->L3List_Click(0);
    const QString outside = "The item code \"../mylogo\" cannot name a picture file in Pics.";

    svc.queueOpenFileName(chosen);
    form->NewPic_Click();
    EXPECT_EQ(svc.lastMessage().title, "Cannot Set Picture");
    EXPECT_EQ(svc.lastMessage().text, outside);
    form->RemPic_Click();
    EXPECT_EQ(svc.lastMessage().title, "Cannot Remove Picture");
    EXPECT_EQ(svc.lastMessage().text, outside);
    EXPECT_EQ(form->shownPicture(), "Pics/NoPic.jpg");
    svc.queueAnswer(ui::Button::Yes);
    form->DelBttn3_Click();
    // The item can still be deleted although its code names no picture file. The logo must come
    // through that untouched.
    EXPECT_EQ(stored("SELECT COUNT(*) FROM StockLevel3 WHERE ItemCode = '../mylogo'"), "0");
    EXPECT_EQ(readFile(db.folder() + "/mylogo.jpg"), logo);

    // A picture that cannot be deleted (a folder stands where the file would be): said, and
    // the picture box shows what is on disk.
    QDir().mkpath("Pics/" + pen + ".jpg");
    // The file inside keeps the folder from being empty, so it cannot be removed as an empty
    // folder either.
    writeFile("Pics/" + pen + ".jpg/keep", "x");
    form->L3List_Click(1);
    ASSERT_EQ(form->ITCode->text(), pen);
    svc.clearRecords();
    form->RemPic_Click();
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().title, "Cannot Remove Picture");
    // Compared by its beginning because what follows the colon is the reason for the failure,
    // which can differ between systems.
    EXPECT_TRUE(svc.lastMessage().text.startsWith("Pics/" + pen + ".jpg cannot be deleted: "))
        << svc.lastMessage().text.toStdString();
    EXPECT_TRUE(QFileInfo::exists("Pics/" + pen + ".jpg/keep"));
    EXPECT_EQ(form->shownPicture(), "Pics/NoPic.jpg");

    // A delete whose picture cannot be moved aside deletes nothing.
    form->L3List_Click(0);
    ASSERT_EQ(form->ITCode->text(), ink);
    ASSERT_EQ(setItemPicture(ink, chosen), "");
    // Before the row is deleted the picture is moved aside to a name ending in .deleting. A folder
    // with content standing under that name blocks the move, so the delete must stop before it
    // reaches the database.
    QDir().mkpath("Pics/" + ink + ".jpg.deleting");
    writeFile("Pics/" + ink + ".jpg.deleting/keep", "x");
    svc.clearRecords();
    svc.queueAnswer(ui::Button::Yes);
    form->DelBttn3_Click();
    EXPECT_EQ(svc.lastMessage().title, "Cannot Delete");
    EXPECT_TRUE(svc.lastMessage().text.startsWith("Pics/" + ink + ".jpg.deleting cannot be replaced: "))
        << svc.lastMessage().text.toStdString();
    EXPECT_EQ(stored("SELECT COUNT(*) FROM StockLevel3 WHERE ItemCode = ?", {ink}), "1");
    EXPECT_EQ(readFile("Pics/" + ink + ".jpg"), picture);

    // A delete the database refuses puts the picture back.
    ASSERT_TRUE(QDir("Pics/" + ink + ".jpg.deleting").removeRecursively());
    // The trigger lets SQLite refuse the delete after the picture has already been moved aside.
    // That is the one point where the form has to undo a step it has taken.
    db.conn().execute("CREATE TRIGGER KeepItems BEFORE DELETE ON StockLevel3 "
                      "BEGIN SELECT RAISE(ABORT, 'items are kept'); END");
    svc.clearRecords();
    svc.queueAnswer(ui::Button::Yes);
    form->DelBttn3_Click();
    EXPECT_EQ(svc.lastMessage().title, "Cannot Delete");
    EXPECT_TRUE(svc.lastMessage().text.contains("items are kept")) << svc.lastMessage().text.toStdString();
    EXPECT_EQ(stored("SELECT COUNT(*) FROM StockLevel3 WHERE ItemCode = ?", {ink}), "1");
    EXPECT_EQ(readFile("Pics/" + ink + ".jpg"), picture);
    // The picture is back under its own name and nothing is left under the temporary one, which
    // would otherwise get in the way of a later delete.
    EXPECT_FALSE(QFileInfo::exists("Pics/" + ink + ".jpg.deleting"));
    EXPECT_EQ(form->shownPicture(), "Pics/" + ink + ".jpg");

    // A file that is not a picture is refused before it touches the item's picture.
    svc.queueOpenFileName(writeFile(db.folder() + "/notes.jpg", "plain text"));
    form->NewPic_Click();
    EXPECT_EQ(svc.lastMessage().title, "Cannot Set Picture");
    EXPECT_EQ(svc.lastMessage().text, "The file chosen is not a picture.");
    EXPECT_EQ(readFile("Pics/" + ink + ".jpg"), picture);
    // ... also for a new item, at once.
    form->AddBttn3_Click();
    svc.queueOpenFileName(db.folder() + "/notes.jpg");
    form->NewPic_Click();
    EXPECT_EQ(svc.lastMessage().text, "The file chosen is not a picture.");
    EXPECT_EQ(form->shownPicture(), "Pics/NoPic.jpg");
}

TEST_F(ItemMasterTest, AnItemWithoutPictureShowsOurPlainPicture)
{
    // The form put the placeholder where the program runs.
    ASSERT_TRUE(QFileInfo("Pics/NoPic.jpg").isFile());
    // The placeholder on disk is compared byte for byte with the one built into the program, so
    // another picture of the same size would not pass.
    QFile builtIn(builtInNoPicture());
    ASSERT_TRUE(builtIn.open(QIODevice::ReadOnly));
    EXPECT_EQ(readFile("Pics/NoPic.jpg"), builtIn.readAll());
    EXPECT_EQ(form->shownPicture(), "Pics/NoPic.jpg");
    EXPECT_FALSE(form->ItemPic->pixmap().isNull());
    EXPECT_EQ(QImage("Pics/NoPic.jpg").size(), QSize(240, 180));

    // Where it cannot be written (Pics is a plain file here), the built-in one is shown.
    form.reset();
    ASSERT_TRUE(QDir("Pics").removeRecursively());
    writeFile("Pics", "not a folder");
    open();
    EXPECT_EQ(form->shownPicture(), "Pics/NoPic.jpg");
    // The name shown is the same as before although no such file exists now, so the picture itself
    // is what proves that the built-in one was used.
    EXPECT_FALSE(form->ItemPic->pixmap().isNull());
}

TEST_F(ItemMasterTest, TheListsFollowTheKeysAndAnEditedItemIsNotDroppedUnasked)
{
    form->show();
    form->activateWindow();
    // Categories and sub-categories: the panels follow the highlight.
    form->L1List->setFocus();
    // Sent as keys and not through L1List_Click, because what is checked is that the panels follow
    // a highlight moved from the keyboard.
    QTest::keyClick(form->L1List, Qt::Key_End);
    EXPECT_EQ(form->CatCodeTxt->text(), "Beta");
    QTest::keyClick(form->L1List, Qt::Key_Home);
    EXPECT_EQ(form->CatCodeTxt->text(), "Alpha");
    QTest::keyClick(form->L2List, Qt::Key_Down);
    EXPECT_EQ(form->SubCatCodeTxt->text(), "Paper");
    EXPECT_EQ(listTexts(form->L3List), QStringList{"Note Pad"});
    QTest::keyClick(form->L2List, Qt::Key_Up);
    EXPECT_EQ(form->SubCatCodeTxt->text(), "Pens");

    // Items: a look moves without a word.
    QTest::keyClick(form->L3List, Qt::Key_End);
    EXPECT_EQ(form->InvTxt[NameBox]->text(), "Blue Pen");
    QTest::keyClick(form->L3List, Qt::Key_Up);
    EXPECT_EQ(form->InvTxt[NameBox]->text(), "Ink");
    EXPECT_TRUE(svc.messages().isEmpty());

    // An edit is not dropped without the user's word: No keeps it, by click and by key.
    QTest::keyClicks(form->InvTxt[DescriptionBox], "blue-black");
    svc.queueAnswer(ui::Button::No);
    // The click goes to the viewport, the inner widget that receives the mouse events of a Qt list
    // and whose coordinates visualItemRect uses.
    QTest::mouseClick(form->L3List->viewport(), Qt::LeftButton, {},
                      form->L3List->visualItemRect(form->L3List->item(1)).center());
    EXPECT_EQ(svc.lastMessage().text, "Discard the changes?");
    EXPECT_EQ(svc.lastMessage().buttons, ui::Buttons::YesNoDefaultNo);
    EXPECT_EQ(form->InvTxt[NameBox]->text(), "Ink");
    EXPECT_EQ(form->InvTxt[DescriptionBox]->text(), "blue-black");
    // After No the highlight has to return to Ink as well. If it stayed on Blue Pen, the list and
    // the panel would show different items and Delete could hit the wrong one.
    EXPECT_EQ(form->L3List->currentRow(), 0);
    svc.queueAnswer(ui::Button::No);
    QTest::keyClick(form->L3List, Qt::Key_Down);
    EXPECT_EQ(svc.messages().size(), 2);
    EXPECT_EQ(form->InvTxt[DescriptionBox]->text(), "blue-black");
    EXPECT_EQ(form->L3List->currentRow(), 0);
    // Yes shows the other item; the edit is gone, not stored.
    svc.queueAnswer(ui::Button::Yes);
    QTest::keyClick(form->L3List, Qt::Key_Down);
    EXPECT_EQ(form->InvTxt[NameBox]->text(), "Blue Pen");
    EXPECT_EQ(stored("SELECT Description FROM StockLevel3 WHERE ItemCode = ?", {ink}), "");

    // The walk ends on a row, and Delete removes that row.
    QTest::keyClick(form->L3List, Qt::Key_Home);
    // Nothing is edited at this point, so the two keys raise no question and the Yes queued next
    // is left for the delete.
    QTest::keyClick(form->L3List, Qt::Key_Down);
    svc.queueAnswer(ui::Button::Yes);
    form->DelBttn3->click();
    EXPECT_EQ(svc.lastMessage().text, "Are you sure, you want to delete this selected inventory item, Blue Pen?");
    EXPECT_EQ(stored("SELECT COUNT(*) FROM StockLevel3 WHERE ItemCode = ?", {pen}), "0");
    EXPECT_EQ(listTexts(form->L3List), QStringList{"Ink"});
}

// A figure typed back in another of the forms its box takes ("5.00" for a price of 5) is no edit:
// another item is shown without a word. A code is its text: "08901234" is another bar code.
TEST_F(ItemMasterTest, AFigureTypedBackInAnotherFormIsNoEditACodeWithALeadingZeroIs)
{
    // Number boxes are compared by value: 5.00 is still 5, 04.0 is still 4 and .000 is still 0,
    // while 5.01 is a change. The barcode is compared as text, so a leading zero makes it another
    // code.
    const struct {
        int box;
        const char* shown;
        const char* typed;
        bool asks;
    } cases[] = {
        {SellingPriceBox, "5", "5.00", false},
        {PurchasePriceBox, "4", "04.0", false},
        {PurchaseDiscountBox, "0", ".000", false},
        {SellingPriceBox, "5", "5.01", true},
        {BarCodeBox, "8901234", "08901234", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        form->L3List_Click(0);
        ASSERT_EQ(form->InvTxt[NameBox]->text(), "Ink");
        QLineEdit* box = form->InvTxt[c.box];
        ASSERT_EQ(box->text(), c.shown);
        box->setFocus();
        // Selecting the whole text and typing over it sends the new value through the box's key
        // filter, as a user would. The assertion after it makes sure that no character was
        // swallowed.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, c.typed);
        ASSERT_EQ(box->text(), c.typed);
        svc.clearRecords();
        if (c.asks)
            svc.queueAnswer(ui::Button::Yes);
        QTest::keyClick(form->L3List, Qt::Key_Down);
        EXPECT_EQ(svc.messages().size(), c.asks ? 1 : 0);
        EXPECT_EQ(svc.lastMessage().text, c.asks ? "Discard the changes?" : "");
        // No answer may be left over: where a question was expected, it must really have been
        // asked and have used up the queued Yes.
        EXPECT_EQ(svc.pendingAnswers(), 0);
        EXPECT_EQ(form->InvTxt[NameBox]->text(), "Blue Pen");
    }
}

TEST_F(ItemMasterTest, EscOnTheOpenBrandListClosesOnlyTheList)
{
    form->show();
    form->activateWindow();
    form->AddBttn3_Click();
    QTest::keyClicks(form->InvTxt[NameBox], "Stapler");
    form->BrandList->setFocus();
    // Alt+Down opens the list of a combo box. The Escape that follows goes to that open list, and
    // must not travel on to the form, where it would cancel the new item.
    QTest::keyClick(form->BrandList, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(form->BrandList->view()->isVisible());
    QTest::keyClick(form->BrandList->view(), Qt::Key_Escape);
    EXPECT_FALSE(form->BrandList->view()->isVisible());
    EXPECT_TRUE(form->AddMode3);
    EXPECT_EQ(form->InvTxt[NameBox]->text(), "Stapler");
    // With no list open, Esc cancels the new item, as before.
    QTest::keyClick(form->InvTxt[NameBox], Qt::Key_Escape);
    EXPECT_FALSE(form->AddMode3);
}

TEST_F(ItemMasterTest, ABrandPickedAmongEqualNamesIsStoredByItsNumber)
{
    // Two brands with the same name, so the text in the box cannot tell which one was meant. The
    // number kept with the chosen row has to decide.
    db.conn().execute("INSERT INTO Brands (BrandID, BrandName) VALUES (5, 'Lipton'), (6, 'Lipton')");
    open();
    form->show();
    form->activateWindow();
    form->L3List_Click(1);
    ASSERT_EQ(form->ITCode->text(), pen);
    form->BrandList->setFocus();
    const int second = form->BrandList->findData(qlonglong(6));
    ASSERT_EQ(form->BrandList->itemText(second), "Lipton");
    QTest::keyClick(form->BrandList, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(form->BrandList->view()->isVisible());
    // Walks the open list from its first row down to the wanted one and takes it with Enter, so
    // the pick is made by position. Setting the text would find the name but not which of the two
    // it is.
    QTest::keyClick(form->BrandList->view(), Qt::Key_Home);
    for (int i = 0; i < second; ++i)
        QTest::keyClick(form->BrandList->view(), Qt::Key_Down);
    QTest::keyClick(form->BrandList->view(), Qt::Key_Return);
    EXPECT_EQ(form->BrandList->currentText(), "Lipton");
    // Read again on focus, the pick stays.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(form->BrandList, &in);
    form->SaveBttn3_Click();
    EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
    EXPECT_EQ(stored("SELECT BrandID FROM StockLevel3 WHERE ItemCode = ?", {pen}), "6");
}

TEST_F(ItemMasterTest, ShortcutsActOnTheItemPanel)
{
    QTest::keyClick(form->L3List, Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(form->AddMode3);
    // Kept to show that a second Ctrl+N changes nothing while an item is pending, and later to
    // find the saved row.
    const QString code = form->InvTxt[AutoCodeBox]->text();
    QTest::keyClick(form->InvTxt[NameBox], Qt::Key_N, Qt::ControlModifier); // already adding: nothing
    EXPECT_EQ(form->InvTxt[AutoCodeBox]->text(), code);
    QTest::keyClicks(form->InvTxt[NameBox], "Glue");
    QTest::keyClick(form->InvTxt[NameBox], Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier); // not with Shift
    EXPECT_TRUE(form->AddMode3);
    QTest::keyClick(form->InvTxt[NameBox], Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(form->AddMode3);
    EXPECT_EQ(stored("SELECT ItemName FROM StockLevel3 WHERE ItemCode = ?", {code}), "Glue");

    QTest::keyClick(form->L3List, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(form->InvTxt[NameBox], Qt::Key_Escape);
    EXPECT_FALSE(form->AddMode3);
    EXPECT_TRUE(form->isVisible()); // Esc does not close the form
}

TEST_F(ItemMasterTest, ClosingDropsAPendingItemAndRefreshesTheSharedListAndDashboard)
{
    auto* dashboard = qobject_cast<shell::Navigation*>(parent->windows().find("Navigation"));
    ASSERT_NE(dashboard, nullptr);
    // Both timers are switched off first, so if they are armed further down it was the closing of
    // the form that armed them.
    dashboard->TodayTimer.disarm();
    parent->InvTimer.disarm();

    form->AddBttn3_Click();
    form->InvTxt[NameBox]->setText("Pending");
    form->close();
    form.reset();
    EXPECT_EQ(stored("SELECT COUNT(*) FROM StockLevel3 WHERE ItemName = 'Pending'"), "0");
    EXPECT_TRUE(parent->InvTimer.isArmed());
    EXPECT_TRUE(dashboard->TodayTimer.isArmed());
    // Fires the timer at once instead of waiting for it. After that the shared item list must hold
    // the items.
    EXPECT_TRUE(parent->InvTimer.fireNow());
    EXPECT_TRUE(parent->InvListRst.find("ItemCode", pen));
}

TEST_F(ItemMasterTest, MenuOpensTheItemMasterModally)
{
    // The form of the fixture goes first, so the armed timers found at the end come from the
    // window the menu opened.
    form.reset();
    QStringList shown;
    // Stands in for the user at a modal window: it notes which window was opened and closes it
    // again at once, so openWindow returns instead of waiting.
    svc.setModalHandler([&shown](QDialog& d) {
        shown << d.objectName();
        return int(QDialog::Rejected);
    });
    auto* dashboard = qobject_cast<shell::Navigation*>(parent->windows().find("Navigation"));
    ASSERT_NE(dashboard, nullptr);
    dashboard->TodayTimer.disarm();
    parent->InvTimer.disarm();
    parent->openWindow("ModifyInventory");
    EXPECT_EQ(shown, QStringList{"ModifyInventory"});
    // Closed again: the shared item list and the dashboard are refreshed once.
    EXPECT_TRUE(parent->InvTimer.isArmed());
    EXPECT_TRUE(dashboard->TodayTimer.isArmed());
}

// --- the idioms of a master form ---------------------------------------------------------------

QPoint rowCentre(const QListWidget* list, int row)
{
    // The rectangle is in the coordinates of the list's viewport, so a click at this point has to
    // be sent to viewport() and not to the list.
    return list->visualItemRect(list->item(row)).center();
}

TEST_F(ItemMasterTest, ListClicksMoveThePanelsAndBoxesSelectTheirWholeText)
{
    // A click on a row makes it the panel's current row, and the next panel follows.
    QTest::mouseClick(form->L1List->viewport(), Qt::LeftButton, {}, rowCentre(form->L1List, 1));
    EXPECT_EQ(form->CatCode->text(), "B");
    EXPECT_EQ(form->L2List->count(), 0);
    QTest::mouseClick(form->L1List->viewport(), Qt::LeftButton, {}, rowCentre(form->L1List, 0));
    EXPECT_EQ(form->CatCode->text(), "A");
    QTest::mouseClick(form->L2List->viewport(), Qt::LeftButton, {}, rowCentre(form->L2List, 1));
    EXPECT_EQ(form->SubCatCode->text(), a02);
    EXPECT_EQ(form->ITCode->text(), pad);
    QTest::mouseClick(form->L2List->viewport(), Qt::LeftButton, {}, rowCentre(form->L2List, 0));
    QTest::mouseClick(form->L3List->viewport(), Qt::LeftButton, {}, rowCentre(form->L3List, 1));
    EXPECT_EQ(form->ITCode->text(), pen);
    EXPECT_EQ(form->InvTxt[NameBox]->text(), "Blue Pen");

    // Every code and name box, and every box of the item panel (the hidden ones too), selects
    // its whole text when it gets the focus, however the focus comes.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    std::vector<QLineEdit*> boxes{form->CatCode, form->CatCodeTxt, form->SubCatCode, form->SubCatCodeTxt};
    // Box numbers 13 to 15 are left out. For a number without a box value() gives null, which the
    // assertion in the loop reports instead of crashing.
    for (int index : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 17, 18, 19})
        boxes.push_back(form->InvTxt.value(index));
    for (QLineEdit* box : boxes) {
        ASSERT_NE(box, nullptr);
        // The focus is moved away first so that each box really gains it, and the deselect further
        // down makes sure that a selection left from before can't pass the check.
        form->L3List->setFocus();
        // An empty box would pass without proving anything, since its selected text and its text
        // are both empty.
        if (box->text().isEmpty())
            box->setText("12");
        box->deselect();
        if (box->isVisible()) {
            box->setFocus(Qt::OtherFocusReason);
            EXPECT_TRUE(box->hasFocus()) << box->objectName().toStdString();
        } else {
            // A hidden box cannot take the focus, so it gets the focus event directly.
            QFocusEvent focusIn(QEvent::FocusIn, Qt::OtherFocusReason);
            QCoreApplication::sendEvent(box, &focusIn);
        }
        EXPECT_EQ(box->selectedText(), box->text()) << box->objectName().toStdString();
    }
}

TEST_F(ItemMasterTest, BrandButtonOpensTheBrandsAndTheListReadsThemAgainOnFocus)
{
    QStringList shown;
    // The handler runs while the brands dialog would be open, so the new row is in the table by
    // the time the click returns.
    svc.setModalHandler([&](QDialog& d) {
        shown << d.objectName();
        // A brand added in the brands dialog.
        db.conn().execute("INSERT INTO Brands (BrandID, BrandName) VALUES (2, 'Zenith')");
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(form->BrandBttn->isEnabled());
    EXPECT_EQ(form->BrandList->currentText(), "None");
    form->BrandBttn->click();
    EXPECT_EQ(shown, QStringList{"InvBrands"});
    EXPECT_EQ(form->BrandList->findText("Zenith"), -1) << "read again only when the list gets the focus";

    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->BrandList->setFocus();
    EXPECT_GE(form->BrandList->findText("Zenith"), 0);
    EXPECT_EQ(form->BrandList->currentText(), "None") << "the shown brand stays chosen";

    // Choosing the new brand and saving shows that the list read again carries the brand numbers
    // too, not just the names.
    form->BrandList->setCurrentIndex(form->BrandList->findText("Zenith"));
    form->SaveBttn3_Click();
    EXPECT_TRUE(svc.messages().isEmpty());
    EXPECT_EQ(stored("SELECT BrandID FROM StockLevel3 WHERE ItemCode = ?", {ink}), "2");
}

// --- the print buttons --------------------------------------------------------------------------

TEST_F(ItemMasterTest, PrintButtonsPrintWhatThePanelsShow)
{
    parent->CurrencySymbol = "Rs";
    std::vector<report::Document> previews;
    svc.setModalHandler([&previews](QDialog& d) {
        if (auto* preview = dynamic_cast<report::PreviewDialog*>(&d))
            previews.push_back(preview->document());
        return int(QDialog::Accepted);
    });
    // Clicks one print button and gives back the text of the single preview it opens. The previews
    // are cleared first, so each call sees its own; with none shown, the text is empty and the
    // count check has already reported it.
    auto print = [&](int index) {
        previews.clear();
        form->PrintBttn[index]->click();
        EXPECT_EQ(previews.size(), 1u) << index;
        return previews.empty() ? QString() : previews.front().text();
    };

    // The categories panel prints every category.
    QString text = print(0);
    // Items follow their sub-category in code order, and each category ends with its own count.
    // Beta is printed with a count of 0, so empty categories are not left out.
    EXPECT_TRUE(text.contains("Chart of Inventory Items\nA | Alpha\nA01 | Pens\n8901234 | Ink\nA010001 | Blue Pen\n"
                              "A02 | Paper\nA020001 | Note Pad\nTotal Number of Items :- | 3\nB | Beta\n"
                              "Total Number of Items :- | 0\n"))
        << text.toStdString();
    EXPECT_TRUE(print(1).contains("B | Beta"));

    // The sub-categories panel prints the shown category; the items panel its sub-category.
    form->L1List_Click(0);
    text = print(3);
    // The price list of the shown category: prices come with two decimals and the item counts of
    // the plain chart are missing. Beta must not appear, since this panel prints just the category
    // on show.
    EXPECT_TRUE(text.contains("A | Alpha\nA01 | Pens | Price | Rs.\n8901234 | Ink | Rs | 5.00\n"
                              "A010001 | Blue Pen | Rs | 15.00\nA02 | Paper | Price | Rs.\n"
                              "A020001 | Note Pad | Rs | 3.00\nPrinted By: Admin"))
        << text.toStdString();
    EXPECT_FALSE(text.contains("Beta"));
    form->L2List_Click(1);
    text = print(5);
    EXPECT_TRUE(text.contains("A | Alpha\nA02 | Paper | Price | Rs.\nA020001 | Note Pad | Rs | 3.00\nPrinted By"))
        << text.toStdString();
    EXPECT_FALSE(text.contains("Pens"));
    text = print(4);
    EXPECT_TRUE(text.contains("A02 | Paper\nA020001 | Note Pad\nTotal Number of Items :- | 1\n")) << text.toStdString();

    // The label buttons print the shown item, as often as asked.
    form->L2List_Click(0);
    form->L3List_Click(1);
    for (int time = 0; time < 2; ++time) {
        // Printed twice to show that the label can be repeated. Closing the record set after each
        // print is part of what makes the second one possible, hence the check on CIRst.
        EXPECT_EQ(print(6), "--- page 1 ---\nA010001\nBlue Pen\nRs 15");
        // The code A010001 has seven characters and a star at each end, nine in all, and nine
        // times five bars gives 45 boxes.
        EXPECT_EQ(previews.front().pages[0].boxes.size(), 9 * 5) << "*A010001*: nine characters of five bars";
        EXPECT_FALSE(form->CIRst.isOpen());
    }
    text = print(7);
    EXPECT_EQ(text.count("Blue Pen"), 24);
}

// --- the finder ---------------------------------------------------------------------------------

class FinderTest : public ItemMasterTest {
protected:
    // The item master is already open when the Pencils category is added, so a hand-back to HB
    // Lead also needs the form to read its lists again. The finder is built last so that its list
    // holds the new item.
    void SetUp() override
    {
        ItemMasterTest::SetUp();
        db.addCategory("P", "Pencils");
        p01 = db.addSubCategory("P", "Graphite");
        fixtures::Item item;
        item.name = "HB Lead";
        item.subCatId = p01;
        lead = db.addItem(item);
        finder = std::make_unique<ChartofInventory>(*parent, *form);
    }

    // Sends the text key by key, so the finder filters at each step as it does for a user.
    // Emptying the box by clear() doesn't bring the full list back once a search has matched
    // nothing, which the search test relies on.
    void type(const QString& text)
    {
        finder->SearchBox->clear();
        QTest::keyClicks(finder->SearchBox, text);
    }

    // Built on a reference to the item master. As a member of the derived fixture it is destroyed
    // before the form it refers to.
    std::unique_ptr<ChartofInventory> finder;
    QString p01, lead;
};

TEST_F(FinderTest, ListsEveryItemButServicesWithTheColumnsInOrder)
{
    EXPECT_EQ(finder->windowTitle(), "Chart of Inventory");
    QStringList headings;
    for (int c = 0; c < finder->InvGrid->columnCount(); ++c)
        headings << finder->InvGrid->horizontalHeaderItem(c)->text();
    EXPECT_EQ(headings, (QStringList{"Item Code", "Item Name", "CatID", "Category Name", "SubCatID",
                                     "Sub Category Name", "Brand Name"}));
    // By item code, digits before letters: the barcode, then the codes under A, then the one under
    // P.
    EXPECT_EQ(gridColumn(finder->InvGrid, 0), (QStringList{"8901234", pen, pad, lead}));
}

TEST_F(FinderTest, SearchFiltersLiterallyAndWithoutCase)
{
    type("PEN");
    // Name "Blue Pen", category "Pencils" (HB Lead) and sub-category "Pens" (Ink, Blue Pen).
    EXPECT_EQ(gridColumn(finder->InvGrid, 1), (QStringList{"Ink", "Blue Pen", "HB Lead"}));
    // A percent sign is a wildcard in SQL's LIKE. Here it must be an ordinary character, and since
    // no item contains it, the list goes empty.
    type("%");
    EXPECT_EQ(finder->InvGrid->rowCount(), 0);
    // Once nothing matches, typing shows nothing until Refresh.
    type("pad");
    EXPECT_EQ(finder->InvGrid->rowCount(), 0);
    finder->RefBttn_Click();
    EXPECT_EQ(finder->InvGrid->rowCount(), 4);
    EXPECT_EQ(finder->SearchBox->text(), "");
    type("pad");
    EXPECT_EQ(gridColumn(finder->InvGrid, 1), QStringList{"Note Pad"});
    // Emptying the box shows the full list again.
    QTest::keyClick(finder->SearchBox, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(finder->SearchBox, Qt::Key_Backspace);
    EXPECT_EQ(finder->InvGrid->rowCount(), 4);
}

TEST_F(FinderTest, HeadingsSortByCodeNameOrCategory)
{
    finder->InvGrid_HeadClick(1);
    EXPECT_EQ(gridColumn(finder->InvGrid, 1), (QStringList{"Blue Pen", "HB Lead", "Ink", "Note Pad"}));
    finder->InvGrid_HeadClick(6); // Brand Name: nothing changes
    EXPECT_EQ(gridColumn(finder->InvGrid, 1), (QStringList{"Blue Pen", "HB Lead", "Ink", "Note Pad"}));
    // The heading clicked is the category name. Within Alpha the items are expected in item code
    // order.
    finder->InvGrid_HeadClick(3);
    EXPECT_EQ(gridColumn(finder->InvGrid, 0), (QStringList{"8901234", pen, pad, lead}));
    EXPECT_EQ(gridColumn(finder->InvGrid, 3), (QStringList{"Alpha", "Alpha", "Alpha", "Pencils"}));
    finder->InvGrid_HeadClick(0);
    EXPECT_EQ(gridColumn(finder->InvGrid, 0), (QStringList{"8901234", pen, pad, lead}));
}

TEST_F(FinderTest, TheHandBackAsksBeforeAnEditedItemIsLeft)
{
    form->L3List_Click(1);
    form->InvTxt[DescriptionBox]->setText("typed, not saved");
    // Row 3 is HB Lead, the last of the four items, so accepting it means leaving the edited Blue
    // Pen.
    finder->InvGrid->setCurrentCell(3, 0);
    svc.queueAnswer(ui::Button::No);
    finder->InvGrid_DblClick();
    EXPECT_EQ(svc.lastMessage().text, "Discard the changes?");
    EXPECT_EQ(form->ITCode->text(), pen);
    EXPECT_EQ(form->InvTxt[DescriptionBox]->text(), "typed, not saved");
    svc.queueAnswer(ui::Button::Yes);
    // The No left the finder on the same row, so the same double click can be tried again. With
    // Yes the item master moves on and the typed description is dropped, not stored.
    finder->InvGrid_DblClick();
    EXPECT_EQ(form->ITCode->text(), lead);
    EXPECT_EQ(stored("SELECT Description FROM StockLevel3 WHERE ItemCode = ?", {pen}), "");
}

TEST_F(FinderTest, DoubleClickMovesTheItemMasterToTheItemAndCloses)
{
    finder->show();
    finder->InvGrid->setCurrentCell(3, 0);
    // Moving the current cell already fills the code box, before the double click acts on it.
    EXPECT_EQ(finder->InvCode->text(), lead);
    finder->InvGrid_DblClick();
    EXPECT_EQ(finder->result(), QDialog::Accepted);
    EXPECT_FALSE(finder->isVisible());
    EXPECT_EQ(form->CatCode->text(), "P");
    EXPECT_EQ(form->SubCatCode->text(), p01);
    EXPECT_EQ(form->ITCode->text(), lead);
    EXPECT_EQ(form->InvTxt[NameBox]->text(), "HB Lead");
    EXPECT_EQ(form->L1List->currentItem()->text(), "Pencils");
    EXPECT_EQ(form->L3List->currentItem()->text(), "HB Lead");

    // The second sub-category of a category.
    ChartofInventory again(*parent, *form);
    // Row 2 is Note Pad. The item master stands on Pencils by now, so it has to go back to Alpha
    // and then to its second sub-category, not just to the first one.
    again.InvGrid->setCurrentCell(2, 0);
    again.InvGrid_DblClick();
    EXPECT_EQ(form->SubCatCode->text(), a02);
    EXPECT_EQ(form->ITCode->text(), pad);

    // An empty list: nothing happens.
    ChartofInventory empty(*parent, *form);
    // No item matches this text, so there is no row to hand back. The finder must not report
    // success and the item master must stay on Note Pad.
    QTest::keyClicks(empty.SearchBox, "zzz");
    empty.InvGrid_DblClick();
    EXPECT_NE(empty.result(), QDialog::Accepted);
    EXPECT_EQ(form->ITCode->text(), pad);
}

// A chart of more items than the grid's own fitting reads: the code and names of an item far
// down the list show whole, as those of the first do.
TEST_F(FinderTest, AnItemFarDownTheListShowsWhole)
{
    // By default a Qt header looks at no more than 1000 rows when it fits a column to its content.
    // With 1100 extra items the one added last sorts behind them, at row 1104, beyond that reach.
    for (int i = 0; i < 1100; ++i)
        db.addItem(QStringLiteral("A%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Item %1").arg(i), 1,
                   text::Money(), text::Money(), p01);
    db.addItem(QStringLiteral("ZZ-WHOLESALE-2026-0000001"), QStringLiteral("Last item"), 1, text::Money(), text::Money(),
               p01);
    ChartofInventory f(*parent, *form);
    QTableWidget* grid = f.InvGrid;
    // Stays -1 if the item is not found, and the assertion on the row number then fails before the
    // row is used.
    int row = -1;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 0)->text() == QStringLiteral("ZZ-WHOLESALE-2026-0000001"))
            row = r;
    ASSERT_GT(row, 1000);
    // The size hint includes the margins of the cell, and the line after it checks the bare width
    // of the text, so the code is not cut off.
    EXPECT_GE(grid->columnWidth(0), grid->sizeHintForIndex(grid->model()->index(row, 0)).width());
    EXPECT_GE(grid->columnWidth(0), grid->fontMetrics().horizontalAdvance(QStringLiteral("ZZ-WHOLESALE-2026-0000001")));
}

TEST_F(FinderTest, EnterHandsBackTheHighlightedItemByKeyboardAlone)
{
    // Typed in the search box then Enter; or arrowed down the list then Enter.
    struct Case {
        const char* typed;
        int downs;
        QString expected;
    };
    // "lead" leaves one row, HB Lead. With nothing typed, Enter takes the first row, Ink, and two
    // steps down from there reach Note Pad.
    const Case cases[] = {{"lead", 0, lead}, {"", 0, "8901234"}, {"", 2, pad}};
    for (const Case& c : cases) {
        ChartofInventory f(*parent, *form);
        f.show();
        QApplication::setActiveWindow(&f);
        f.SearchBox->setFocus();
        QTest::keyClicks(f.SearchBox, QString::fromLatin1(c.typed));
        // Enter goes to the widget the user would be in: the search box when no arrows were used,
        // the grid otherwise. Both have to hand the item back.
        QWidget* at = f.SearchBox;
        if (c.downs > 0) {
            f.InvGrid->setFocus();
            at = f.InvGrid;
            for (int i = 0; i < c.downs; ++i)
                QTest::keyClick(f.InvGrid, Qt::Key_Down);
        }
        QTest::keyClick(at, Qt::Key_Return);
        EXPECT_EQ(f.result(), QDialog::Accepted) << c.typed << " " << c.downs;
        EXPECT_EQ(form->ITCode->text(), c.expected) << c.typed << " " << c.downs;
    }
}

TEST_F(FinderTest, FindButtonOpensTheFinderModally)
{
    QStringList shown;
    svc.setModalHandler([&shown](QDialog& d) {
        shown << d.objectName();
        return int(QDialog::Rejected);
    });
    form->FindBttn_Click();
    EXPECT_EQ(shown, QStringList{"ChartofInventory"});
}

// --- the item search ----------------------------------------------------------------------------

TEST_F(ItemMasterTest, SearchItemListsTheDashboardsTextWithStockBalances)
{
    const qint64 bill = db.addDocument(22, 1, db.today());
    db.addStockIn(bill, pen, 10, Money::units(10));
    // Receives less than the sale below takes out, so that a negative balance comes up: 2.5 in and
    // 4 out gives -1.5, shown as (1.50).
    db.addStockIn(bill, ink, 2.5, Money::units(4));
    const qint64 sale = db.addDocument(32, 1, db.today());
    db.addStockOut(sale, pen, 3, Money::units(15));
    db.addStockOut(sale, ink, 4, Money::units(5));
    // A large sale that is then cancelled. If it still counted, Blue Pen would stand far below
    // zero instead of at 10 - 3 = 7.
    const qint64 cancelled = db.addDocument(32, 2, db.today());
    db.addStockOut(cancelled, pen, 100, Money::units(15));
    db.setCancelled(cancelled, true);

    auto* dashboard = qobject_cast<shell::Navigation*>(parent->windows().find("Navigation"));
    ASSERT_NE(dashboard, nullptr);
    dashboard->SearchBox->setText("a");

    QStringList headings;
    QList<QStringList> rows;
    // The rows are copied while the search window is open, since it may be gone once the key
    // handler returns. A window of another kind is closed without being read, and the comparisons
    // below then fail on empty lists.
    svc.setModalHandler([&](QDialog& d) {
        auto* search = dynamic_cast<SearchItem*>(&d);
        if (!search)
            return int(QDialog::Rejected);
        EXPECT_EQ(search->windowTitle(), "Search Item");
        for (int c = 0; c < search->ItemGrid->columnCount(); ++c)
            headings << search->ItemGrid->horizontalHeaderItem(c)->text();
        for (int r = 0; r < search->ItemGrid->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < search->ItemGrid->columnCount(); ++c)
                row << search->ItemGrid->item(r, c)->text();
            rows << row;
        }
        return int(QDialog::Rejected);
    });
    // The window opens and closes inside this call, so the headings and rows are filled when the
    // next line runs.
    dashboard->SearchBox_KeyDown(Qt::Key_Return);

    EXPECT_EQ(headings, (QStringList{"Item Code", "Item Name", "Category Name", "Sub Category Name", "Brand Name",
                                     "Selling Price", "Balance", "Unit"}));
    // "a": category Alpha, sub-category Paper, name Note Pad; every item of the catalogue but
    // the service (whose names hold no "a").
    const QList<QStringList> expected = {
        {"8901234", "Ink", "Alpha", "Pens", "None", "5.00", "(1.50)", "Crtns"},
        {pen, "Blue Pen", "Alpha", "Pens", "None", "15.00", "7.00", "Crtns"},
        {pad, "Note Pad", "Alpha", "Paper", "None", "3.00", "", "Crtns"},
    };
    EXPECT_EQ(rows, expected);
}

} // namespace

// --- keyboard ------------------------------------------------------------------------------------

TEST_F(ItemMasterTest, EveryCatalogueWindowsTabChainFollowsTheScreen)
{
    // One window with a way to open it and the names of its controls in the order Tab must reach
    // them, joined by commas.
    struct WindowCase {
        const char* name;
        std::function<std::unique_ptr<QWidget>()> open;
        std::string chain;
    };
    shell::Parent& p = *parent;
    ModifyInventory& master = *form;
    // The text of a chain is compared whole, so adding, moving or renaming a control means
    // changing it here too. A group of option buttons appears with one name, such as CostOpt0 or
    // ItemOpt0, because Tab stops once in such a group.
    const WindowCase windows[] = {
        {"ModifyInventory", [&p] { return std::make_unique<ModifyInventory>(p); },
         // The categories, the sub-categories under them, then the item panel at the right.
         "L1List, CatCodeTxt, AddBttn, SaveBttn, CancelBttn, DelBttn, PrintBttn0, PrintBttn1, L2List, SubCatCodeTxt, "
         "AddBttn2, SaveBttn2, CancelBttn2, DelBttn2, PrintBttn2, PrintBttn3, L3List, InvTxt12, InvTxt1, BrandList, "
         "BrandBttn, InvTxt2, InvTxt3, InvTxt6, InvTxt8, InvTxt16, InvTxt18, InvTxt17, InvTxt19, InvTxt10, InvTxt5, "
         "CostOpt0, StatusOpt, NewPic, RemPic, AddBttn3, SaveBttn3, CancelBttn3, DelBttn3, FindBttn, PrintBttn4, "
         "PrintBttn5, PrintBttn6, PrintBttn7"},
        {"ChartofInventory", [&p, &master] { return std::make_unique<ChartofInventory>(p, master); },
         "SearchBox, RefBttn, InvGrid"},
        {"SearchItem", [&p] { return std::make_unique<SearchItem>(p); }, "ItemGrid"},
        {"InvLocations", [&p] { return std::make_unique<InvLocations>(p); },
         "LocList, LocName, LocDesc, AddBttn, SaveBttn, CancelBttn"},
        {"InvBrands", [&p] { return std::make_unique<InvBrands>(p); },
         "LocList, LocName, AddBttn, SaveBttn, CancelBttn, PrintBttn"},
        {"InvPrices", [&p] { return std::make_unique<InvPrices>(p); },
         "ItemOpt0, Grid, ProfitTxt, UpdateBttn, SaveBttn, CancelBttn"},
        {"InvReorderSettings", [&p] { return std::make_unique<InvReorderSettings>(p); },
         "ItemOpt0, Grid, SaveBttn, CancelBttn"},
        {"InvValuation", [&p] { return std::make_unique<InvValuation>(p); },
         "ItemOpt0, Grid, PPBttn, WABttn, SaveBttn, CancelBttn"},
        {"InvBelowReorder", [&p] { return std::make_unique<InvBelowReorder>(p); },
         "DetailGrid, AllBttn, NonZeroBttn, PrintBttn"},
    };
    form->hide();
    for (const WindowCase& w : windows) {
        // Each window is created for its own round and destroyed at the end of it, so no two
        // windows of the table are open together.
        std::unique_ptr<QWidget> window = w.open();
        const fixtures::TabWalk walk = fixtures::walkTabChain(window.get());
        // The walk reports its own faults first, and its description is added to both checks so
        // that a failure shows which control broke the order.
        EXPECT_EQ(walk.faultText(), "") << w.name << "\n" << walk.describe();
        EXPECT_EQ(walk.order(), w.chain) << w.name << "\n" << walk.describe();
    }
}

/*
 * Runs a dialog of three linked panels: categories, the sub-categories of the chosen one and the
 * items of the chosen sub-category. Showing a row puts its code in a box, reads the panel below by
 * that code and shows that panel's first row, so a change at the top runs down to the item's
 * boxes, cost and picture. The category and sub-category panels each have an adding flag that Save
 * and Cancel consult, and that keeps the other panels disabled. Their saves and deletes are
 * checked against the version shown, after which the panel is read again.
 */
#include "inventory/ModifyInventory.h"

#include "inventory/Catalogue.h"
#include "inventory/CataloguePrint.h"
#include "inventory/ChartofInventory.h"
#include "inventory/ItemPictures.h"
#include "inventory/Log.h"
#include "platform/db/Connection.h"
#include "platform/db/Value.h"
#include "platform/files/PictureFiles.h"
#include "platform/text/AmountInput.h"
#include "platform/text/Format.h"
#include "platform/ui/ChangeWatch.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/InputIdioms.h"
#include "platform/ui/PickList.h"
#include "platform/ui/Service.h"
#include "platform/ui/ShownRecord.h"
#include "platform/ui/TabOrder.h"
#include "shell/Navigation.h"
#include "shell/Parent.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace inventory {

namespace {

// The name the brands dialog is registered under; enabling the button and opening the window both
// depend on it.
const QString BrandsWindow = QStringLiteral("InvBrands");

QString shownNumber(const QVariant& v)
{
    return text::plainNumber(db::value::toReal(v));
}

} // namespace

// The order matters: buildForm makes the widgets, the records of the shown rows then watch them,
// and only then does Form_Load show the first rows, which reports their versions to those records.
// The tab order comes last, when all widgets exist.
ModifyInventory::ModifyInventory(shell::Parent& parent, QWidget* owner)
    : QDialog(owner), m_parent(parent)
{
    setObjectName(QStringLiteral("ModifyInventory"));
    setWindowTitle(QStringLiteral("Chart of Inventory"));
    buildForm();
    m_shownItem = new ui::ShownRecord(this, parent.KLVXconn, QStringLiteral("StockLevel3"), QStringLiteral("ItemCode"),
                                      [this] { return showStoredItem(); });
    // The boxes in the words' order, named as their labels name them.
    const std::pair<int, const char*> captions[] = {
        {AutoCodeBox, "Item Code"}, {BarCodeBox, "Barcode"}, {NameBox, "Item Name"}, {DescriptionBox, "Description"},
        {PurchasePriceBox, "Purchase Price"}, {SellingPriceBox, "Selling Price"},
        {PurchaseDiscountBox, "Purchase Discount %"}, {SaleDiscountBox, "Sale Discount %"},
        {PurchaseSchemeBox, "Purchase Scheme Qty"}, {SaleSchemeBox, "Sale Scheme Qty"},
        {PurchaseBonusBox, "Purchase Bonus / F.O.C."}, {SaleBonusBox, "Sale Bonus / F.O.C."},
        {PackPcsBox, "Pieces / Packing"}, {PackingBox, "Packing"}, {UnitBox, "Unit"}, {ReorderBox, "Re-Order Quantity"},
        {ValuationCostBox, "Valuation Cost"}};
    // The brand list is not one of the InvTxt boxes, so it is slipped in right after the name:
    // Barcode, Item Name, Brand Name, Description and so on.
    for (const auto& [box, caption] : captions) {
        m_shownItem->watch(InvTxt[box], QString::fromUtf8(caption));
        if (box == NameBox)
            m_shownItem->watch(BrandList, QStringLiteral("Brand Name"));
    }
    // showItemRow checks either CostOpt[0] or CostOpt[1], so watching one of them is enough to
    // tell which method is set.
    m_shownItem->watch(CostOpt[1], QStringLiteral("Manual Cost"));
    m_shownCat = new ui::ShownRecord(this, parent.KLVXconn, QStringLiteral("StockLevel1"), QStringLiteral("CatID"),
                                     [this] { return showStoredCategory(); });
    m_shownCat->watch(CatCodeTxt, QStringLiteral("Main Category Name"));
    m_shownSubCat = new ui::ShownRecord(this, parent.KLVXconn, QStringLiteral("StockLevel2"), QStringLiteral("SubCatID"),
                                        [this] { return showStoredSubCategory(); });
    m_shownSubCat->watch(SubCatCodeTxt, QStringLiteral("Sub Category Name"));
    m_shownItem->watch(StatusOpt, QStringLiteral("Inactive Item"));
    Form_Load();
    ui::tabOrderFromScreen(this);
}

ModifyInventory::~ModifyInventory()
{
    // Does nothing when the form was unloaded before.
    Form_Unload();
}

// --- opening and closing ----------------------------------------------------------------------

void ModifyInventory::Form_Load()
{
    // The placeholder goes where the program runs; where it cannot, the built-in one is shown.
    installNoPicture();
    // A failed read is reported and the form still opens, with whatever lists were read up to
    // then.
    try {
        requeryBrands();
        requeryCategories();
    } catch (const db::Error& e) {
        failed(QStringLiteral("Chart of Inventory"),
               db::failureText(QStringLiteral("The chart of inventory could not be read."), e));
    }
    // Showing the category also reads its sub-categories and their items, so this one call fills
    // all three panels.
    showCategoryRow();
    // Without a registered brands window the button would have nothing to open.
    BrandBttn->setEnabled(m_parent.windows().isRegistered(BrandsWindow));
    SyncL2Frame();
    SyncL3Frame();
    AddMode = AddMode2 = AddMode3 = false;
    m_loading = false;
}

// QDialog passes accept, reject and a close by the user through here, so the adding state is
// dropped whichever way the dialog ends.
void ModifyInventory::done(int result)
{
    // A row added but not saved is dropped with the form.
    AddMode = AddMode2 = AddMode3 = false;
    // The picture waiting here belongs to an item being added, so it goes together with AddMode3.
    m_pendingPicture.clear();
    QDialog::done(result);
}

void ModifyInventory::Form_Unload()
{
    if (m_unloaded)
        return;
    // Set before the work, so that a second call, such as the destructor's, returns at once.
    m_unloaded = true;
    // The dashboard's figures and the entry forms' item list follow the catalogue's changes.
    shell::armDashboardRefresh(m_parent);
    CatRst.close();
    SubCatRst.close();
    BrandRst.close();
    InvRst.close();
    m_parent.InvTimer.arm();
}

// --- reading and showing ----------------------------------------------------------------------

void ModifyInventory::requeryCategories()
{
    // The service category is left out, so it cannot be picked, renamed or deleted in this form.
    CatRst = db::Recordset::open(
        m_parent.KLVXconn,
        QStringLiteral("SELECT CatID, CatName, Version FROM StockLevel1 WHERE CatID <> ? ORDER BY CatID"),
        {QString::fromLatin1(ServiceCategory)});
    // Only the list is filled here; the boxes follow when showCategoryRow runs, which lets callers
    // move the cursor to the wanted row in between.
    fillList(L1List, CatRst, "CatName");
}

void ModifyInventory::requerySubCategories(const QString& catId)
{
    // Reads by the code passed in, not by the cursor of CatRst, because the code box may hold a
    // category that is still being added.
    SubCatRst = db::Recordset::open(m_parent.KLVXconn,
                                    QStringLiteral("SELECT * FROM StockLevel2 WHERE CatID = ? ORDER BY SubCatID"),
                                    {catId});
    fillList(L2List, SubCatRst, "SubCatName");
}

void ModifyInventory::requeryItems(const QString& subCatId)
{
    InvRst = db::Recordset::open(m_parent.KLVXconn,
                                 QStringLiteral("SELECT * FROM StockLevel3 WHERE SubCatID = ? ORDER BY ItemCode"),
                                 {subCatId});
    fillList(L3List, InvRst, "ItemName");
}

void ModifyInventory::requeryBrands()
{
    // Unlike the brands dialog, this takes every brand, the fixed "None" included, since an item
    // may refer to it.
    BrandRst = db::Recordset::open(m_parent.KLVXconn, QStringLiteral("SELECT * FROM Brands ORDER BY BrandName"));
    std::vector<ui::PickEntry> brands;
    for (bool on = BrandRst.first(); on; on = BrandRst.next())
        brands.push_back({BrandRst.integer("BrandID"), BrandRst.text("BrandName")});
    // The loop has run past the last row; this puts the cursor back on one.
    BrandRst.first();
    // The brand picked (or the text typed) stays.
    ui::fillPickList(BrandList, brands);
}

void ModifyInventory::fillList(QListWidget* list, db::Recordset& rs, const char* column)
{
    // Off its rows, the panel shows the first.
    if (!rs.hasRow())
        rs.first();
    // The names go in by recordset order, so a list row number can be used directly as a record
    // position by the click handlers.
    ui::fillMasterList(list, rs, column);
}

// Shows the category under the cursor and brings the lower panels in line with it. With no row the
// code is empty and the name box is cleared.
void ModifyInventory::showCategoryRow()
{
    const QString code = CatRst.hasRow() ? CatRst.text("CatID") : QString();
    CatCodeTxt->setText(CatRst.hasRow() ? CatRst.text("CatName") : QString());
    // The version handed over here is what a later save or delete is compared with; without a row
    // there is nothing to compare.
    if (m_shownCat && CatRst.hasRow())
        m_shownCat->shown(code, CatRst.integer("Version"));
    else if (m_shownCat)
        m_shownCat->none();
    // A changed code re-reads the sub-categories through its change handler; the same code
    // re-reads them here, so that the lower panels always show what is stored.
    if (CatCode->text() == code)
        CatCode_Change();
    else
        CatCode->setText(code);
    // Moving the highlight from code must not be taken for a pick by the user, which would show
    // the row a second time.
    const QSignalBlocker quiet(L1List);
    L1List->setCurrentRow(CatRst.hasRow() ? CatRst.at() : -1);
}

void ModifyInventory::showSubCategoryRow()
{
    SubCatCodeTxt->setText(SubCatRst.hasRow() ? SubCatRst.text("SubCatName") : QString());
    SubCatCode->setText(SubCatRst.hasRow() ? SubCatRst.text("SubCatID") : QString());
    if (m_shownSubCat && SubCatRst.hasRow())
        m_shownSubCat->shown(SubCatRst.text("SubCatID"), SubCatRst.integer("Version"));
    else if (m_shownSubCat)
        m_shownSubCat->none();
    {
        // The block ends before the items are read, so the list's signals are held back only while
        // its highlight moves.
        const QSignalBlocker quiet(L2List);
        L2List->setCurrentRow(SubCatRst.hasRow() ? SubCatRst.at() : -1);
    }
    // Called outright, whether or not the code differs from the one before, so the items are read
    // again even after a mere change of name.
    SubCatCode_Change();
}

void ModifyInventory::showItemRow()
{
    const bool on = InvRst.hasRow();
    // Fills one box from a column, or clears it when there is no item; `number` picks the plain
    // number form instead of the text as stored.
    auto show = [this, on](int index, const char* column, bool number) {
        if (!on)
            InvTxt[index]->clear();
        else
            InvTxt[index]->setText(number ? shownNumber(InvRst.value(column)) : InvRst.text(column));
    };
    ITCode->setText(on ? InvRst.text("ItemCode") : QString());
    show(AutoCodeBox, "ItemAutoCode", false);
    show(BarCodeBox, "ItemBarCode", false);
    show(NameBox, "ItemName", false);
    show(DescriptionBox, "Description", false);
    show(PackingBox, "Packing", false);
    show(UnitBox, "Unit", false);
    show(PurchaseDiscountBox, "DiscRateP", true);
    show(SaleDiscountBox, "DiscRateS", true);
    show(PurchaseSchemeBox, "PromoPPcs", true);
    show(PurchaseBonusBox, "PromoPFOC", true);
    show(SaleSchemeBox, "PromoSPcs", true);
    show(SaleBonusBox, "PromoSFOC", true);
    show(PackPcsBox, "PackPcs", true);
    show(ReorderBox, "ReorderLevel", true);
    // The cost box does not simply repeat a column: showCost works the figure out afresh.
    showCost();
    InvTxt[PurchasePriceBox]->setText(on ? text::plainNumber(InvRst.money("PurchasePrice")) : QString());
    InvTxt[SellingPriceBox]->setText(on ? text::plainNumber(InvRst.money("SellingPrice")) : QString());
    if (on)
        selectBrand(int(InvRst.integer("BrandID")));
    else
        BrandList->setCurrentIndex(-1);
    // The cost method shown follows the current item's flag.
    VM->setChecked(on && InvRst.boolean("ValuationType"));
    StatusOpt->setChecked(on && InvRst.boolean("Status"));
    // A set ValuationType selects method 0, a cleared one method 1. With no item VM is unchecked,
    // so method 1 is selected then too.
    const int method = VM->isChecked() ? 0 : 1;
    CostOpt[method]->setChecked(true);
    // Setting a button's check from code emits no clicked signal, so the handler is called
    // directly.
    CostOpt_Click(method);
    const QSignalBlocker quiet(L3List);
    L3List->setCurrentRow(on ? InvRst.at() : -1);
    // Taken only after every box, the brand, the cost and the options are set; taken earlier, an
    // untouched item would count as edited.
    m_itemAsShown = itemOnScreen();
    refreshPicture();
    // Without the record of the shown item there is no version to report.
    if (!m_shownItem)
        return;
    if (on)
        m_shownItem->shown(InvRst.text("ItemCode"), InvRst.integer("Version"));
    else
        m_shownItem->none();
}

// Called back by the item's ShownRecord: reads the items again, puts the stored values on the
// screen and returns their version. No value means that the item is no longer in this
// sub-category.
std::optional<qint64> ModifyInventory::showStoredItem()
{
    // The code is kept first, because the recordset it came from is about to be replaced.
    const QString code = ITCode->text();
    requeryItems(SubCatCode->text());
    if (!InvRst.find("ItemCode", code, db::Recordset::FindFrom::First))
        return std::nullopt;
    showItemRow();
    return InvRst.integer("Version");
}

std::optional<qint64> ModifyInventory::showStoredCategory()
{
    const QString code = CatCode->text();
    // Asked before anything is read again, so that for a category that is gone the list and cursor
    // stay as they are.
    if (m_parent.KLVXconn.scalar(QStringLiteral("SELECT 1 FROM StockLevel1 WHERE CatID = ?"), {code}).isNull())
        return std::nullopt;
    requeryCategories();
    if (!CatRst.find("CatID", code, db::Recordset::FindFrom::First))
        return std::nullopt;
    // Only the name and the highlight are renewed. Going through showCategoryRow would read the
    // lower panels again and replace the item shown there.
    CatCodeTxt->setText(CatRst.text("CatName"));
    const QSignalBlocker quiet(L1List);
    L1List->setCurrentRow(CatRst.at());
    return CatRst.integer("Version");
}

std::optional<qint64> ModifyInventory::showStoredSubCategory()
{
    const QString code = SubCatCode->text();
    // As for categories, a sub-category that is gone is found out before the list is replaced.
    if (m_parent.KLVXconn.scalar(QStringLiteral("SELECT 1 FROM StockLevel2 WHERE SubCatID = ?"), {code}).isNull())
        return std::nullopt;
    requerySubCategories(CatCode->text());
    // The list holds only the current category's rows, so a sub-category now stored under another
    // one is not found here and also gives no value.
    if (!SubCatRst.find("SubCatID", code, db::Recordset::FindFrom::First))
        return std::nullopt;
    SubCatCodeTxt->setText(SubCatRst.text("SubCatName"));
    const QSignalBlocker quiet(L2List);
    L2List->setCurrentRow(SubCatRst.at());
    return SubCatRst.integer("Version");
}

void ModifyInventory::showCost()
{
    // The cost as it stands now, whatever the last refresh stored.
    m_costShown.clear();
    // With no item the cost stays the empty text set above.
    if (InvRst.hasRow()) {
        try {
            m_costShown = shownItemCost(m_parent.KLVXconn, InvRst.text("ItemCode"), m_parent.FYID, m_parent.InvMove);
        } catch (const db::Error& e) {
            qCWarning(inventoryLog).noquote() << "The item's cost could not be read:" << e.message();
            // Falls back to the cost stored with the item, so that a failed calculation does not
            // keep the item from being shown; 12.5 appears as 12.50.
            m_costShown = text::formatNumber(db::value::toReal(InvRst.value("ValuationCost2")), u"0.00");
        }
    }
    InvTxt[ValuationCostBox]->setText(m_costShown);
}

// Flattens the item panel into a list of texts that itemEdited compares with an earlier one. Both
// come from this same walk, so equal positions mean the same box.
QStringList ModifyInventory::itemOnScreen() const
{
    QStringList values;
    for (auto it = InvTxt.cbegin(); it != InvTxt.cend(); ++it)
        values << ui::entryOf(*it.value());
    // The brand goes in by its text, not its number, so that a name typed but not picked counts as
    // a change as well.
    values << BrandList->currentText() << QString::number(CostOpt[0]->isChecked())
           << QString::number(StatusOpt->isChecked());
    return values;
}

bool ModifyInventory::itemEdited() const
{
    // An item being added does not count as edited here, nor does an empty panel, where there is
    // no stored item to differ from.
    return !AddMode3 && InvRst.hasRow() && itemOnScreen() != m_itemAsShown;
}

void ModifyInventory::selectBrand(int brandId)
{
    ui::setPickListValue(BrandList, brandId);
}

std::optional<int> ModifyInventory::chosenBrand() const
{
    // The brand picked, or the first one the typed text names.
    const std::optional<qint64> id = ui::pickListValue(BrandList);
    // With no brand picked or named the result is empty, so callers must handle a missing brand.
    return id ? std::optional<int>(int(*id)) : std::nullopt;
}

void ModifyInventory::showPicture(const QString& path)
{
    // Keeps the path asked for, even when the picture at that path cannot be loaded and another
    // one is drawn.
    m_shownPicture = path;
    QPixmap picture(path);
    // A folder without the placeholder (or with a damaged one) shows the program's own.
    if (picture.isNull() && path == noPicturePath())
        picture.load(builtInNoPicture());
    // A file that is missing or cannot be read gives a null pixmap, and the label is then left
    // empty. Otherwise the picture is fitted into the label less 4 pixels each way: in a label of
    // 204 by 204, one of 400 by 200 is drawn at 200 by 100.
    if (picture.isNull())
        ItemPic->clear();
    else
        ItemPic->setPixmap(picture.scaled(ItemPic->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void ModifyInventory::refreshPicture()
{
    // An item being added has no stored picture yet, so the one chosen for it is shown, or the
    // placeholder until one is chosen.
    if (AddMode3)
        showPicture(m_pendingPicture.isEmpty() ? noPicturePath() : m_pendingPicture);
    else
        showPicture(shownPicturePath(ITCode->text()));
}

// --- linkage ----------------------------------------------------------------------------------

bool ModifyInventory::catHasRow() const
{
    // A category being added counts as a row although CatRst does not hold it yet; Save and Cancel
    // rely on this when the table is empty.
    return CatRst.count() > 0 || AddMode;
}

bool ModifyInventory::subCatHasRow() const
{
    return SubCatRst.count() > 0 || AddMode2;
}

bool ModifyInventory::itemHasRow() const
{
    return InvRst.count() > 0 || AddMode3;
}

// Reads the sub-categories of the code now in the box and shows the first, which in turn reads its
// items.
void ModifyInventory::CatCode_Change()
{
    try {
        requerySubCategories(CatCode->text());
    } catch (const db::Error& e) {
        failed(QStringLiteral("Chart of Inventory"),
               db::failureText(QStringLiteral("The chart of inventory could not be read."), e));
        // After a failed read the lower panels are left showing what they had.
        return;
    }
    SubCatRst.first();
    showSubCategoryRow();
    // This looks only at the number of stored categories, which may well be above 0 during an add,
    // so the panels can come on here and have to be switched off again below.
    SyncL2Frame();
    SyncL3Frame();
    // While a category is being added the lower panels wait for it.
    if (AddMode) {
        L2Frame->setEnabled(false);
        L3Frame->setEnabled(false);
    }
}

void ModifyInventory::SubCatCode_Change()
{
    try {
        requeryItems(SubCatCode->text());
    } catch (const db::Error& e) {
        failed(QStringLiteral("Chart of Inventory"),
               db::failureText(QStringLiteral("The chart of inventory could not be read."), e));
        return;
    }
    // The panel starts at its first item; callers that want another one search for it afterwards.
    InvRst.first();
    showItemRow();
    SyncL3Frame();
    // While a category or sub-category is being added the item panel waits for it.
    if (AddMode || AddMode2)
        L3Frame->setEnabled(false);
}

void ModifyInventory::SyncL2Frame()
{
    // A sub-category needs a category to belong to. The panel stays enabled when the category has
    // no sub-categories, so that the first can be added.
    L2Frame->setEnabled(CatRst.count() > 0);
}

void ModifyInventory::SyncL3Frame()
{
    // The same rule one level down: items need a sub-category, but the item list itself may be
    // empty.
    L3Frame->setEnabled(SubCatRst.count() > 0);
}

void ModifyInventory::L1List_Click(int position)
{
    // A position that cannot be reached leaves the panels unchanged.
    if (CatRst.seek(position))
        showCategoryRow();
}

void ModifyInventory::L2List_Click(int position)
{
    if (SubCatRst.seek(position))
        showSubCategoryRow();
}

void ModifyInventory::L3List_Click(int position)
{
    // Another item shown would drop what was typed over this one.
    if (position != InvRst.at() && itemEdited() && !ui::discardChanges(windowTitle())) {
        // The user chose to keep the changes, so the highlight goes back to the item still in the
        // boxes, without setting off another pick.
        const QSignalBlocker quiet(L3List);
        L3List->setCurrentRow(InvRst.at());
        return;
    }
    if (InvRst.seek(position))
        showItemRow();
}

// Brings one item up by its three codes, working from the top panel down.
void ModifyInventory::showItem(const QString& catId, const QString& subCatId, const QString& itemCode)
{
    // The item found would be shown over a change not saved.
    if (itemEdited() && !ui::discardChanges(windowTitle()))
        return;
    try {
        requeryCategories();
    } catch (const db::Error& e) {
        failed(QStringLiteral("Chart of Inventory"),
               db::failureText(QStringLiteral("The chart of inventory could not be read."), e));
        return;
    }
    // Each level must be shown before the next is searched, because showing a row reads the level
    // below afresh and goes to its first row. A search made earlier would be lost.
    CatRst.find("CatID", catId, db::Recordset::FindFrom::First);
    showCategoryRow();
    SubCatRst.find("SubCatID", subCatId, db::Recordset::FindFrom::First);
    showSubCategoryRow();
    try {
        requeryItems(SubCatCode->text());
    } catch (const db::Error& e) {
        failed(QStringLiteral("Chart of Inventory"),
               db::failureText(QStringLiteral("The chart of inventory could not be read."), e));
        return;
    }
    // The cursor moves to the wanted item only now, after the last read of the items; the boxes
    // follow it.
    InvRst.find("ItemCode", itemCode, db::Recordset::FindFrom::First);
    showItemRow();
    SyncL2Frame();
    SyncL3Frame();
}

// --- messages ---------------------------------------------------------------------------------

void ModifyInventory::refuse(const Refusal& refusal)
{
    ui::messageBox(refusal.message, messages::CannotSave, ui::Icon::Information);
    // Some refusals concern no particular box, and the focus then stays where it is.
    if (refusal.focus.isEmpty())
        return;
    // The refusal names the widget by its object name; if no child bears that name only the
    // message is shown.
    if (auto* w = findChild<QWidget*>(refusal.focus))
        w->setFocus();
}

void ModifyInventory::failed(const QString& title, const QString& message)
{
    ui::messageBox(message, title, ui::Icon::Information);
}

// --- categories -------------------------------------------------------------------------------

void ModifyInventory::AddBttn_Click()
{
    // Set before the code box is cleared below, since that runs CatCode_Change, which looks at the
    // flag to keep the lower panels disabled.
    AddMode = true;
    m_shownCat->none();
    // A category's code is typed by the user, unlike a sub-category's, which is worked out when
    // adding.
    CatCode->setReadOnly(false);
    CatCodeTxt->clear();
    CatCode->clear();
    // Stated here as well, because clearing a code box that is already empty signals no change.
    L2Frame->setEnabled(false);
    L3Frame->setEnabled(false);
    // The list, Add and Delete stay locked until Save or Cancel ends the adding, so the cursor
    // cannot move meanwhile.
    L1List->setEnabled(false);
    AddBttn->setEnabled(false);
    DelBttn->setEnabled(false);
    {
        const QSignalBlocker quiet(L1List);
        L1List->setCurrentRow(-1);
    }
    CatCode->setFocus();
}

void ModifyInventory::SaveBttn_Click()
{
    CategoryEntry entry;
    entry.hasRow = catHasRow();
    entry.adding = AddMode;
    // Empty for a new category; otherwise the code of the row being changed.
    entry.storedCode = (!AddMode && CatRst.hasRow()) ? CatRst.text("CatID") : QString();
    entry.code = CatCode->text();
    entry.name = CatCodeTxt->text();
    try {
        // The rules are checked before anything is written. On a refusal the form stays in its
        // present mode with the text as typed.
        if (const auto refusal = checkCategory(m_parent.KLVXconn, entry)) {
            refuse(*refusal);
            return;
        }
        // Refused when another window or copy saved the category since it was shown.
        if (!m_shownCat->write(ui::ShownRecord::Action::Save, [&] {
                saveCategory(m_parent.KLVXconn, entry);
                // A new category is known by the code just typed, an existing one by its stored
                // code.
                return QVariant(entry.adding ? entry.code : entry.storedCode);
            }))
            return;
    } catch (const db::Error& e) {
        failed(messages::CannotSave, db::failureText(QStringLiteral("The change could not be saved."), e));
        return;
    }
    // Cleared only once the write has succeeded, and before showCategoryRow, which would otherwise
    // keep the lower panels disabled.
    AddMode = false;
    CatCode->setReadOnly(true);
    // The save is already done, so a failed read is only reported. If the open fails, CatRst keeps
    // its earlier rows, as the assignment never takes place.
    try {
        requeryCategories();
    } catch (const db::Error& e) {
        failed(QStringLiteral("Chart of Inventory"),
               db::failureText(QStringLiteral("The chart of inventory could not be read."), e));
    }
    CatRst.find("CatID", entry.adding ? entry.code : entry.storedCode, db::Recordset::FindFrom::First);
    showCategoryRow();
    L1List->setEnabled(true);
    AddBttn->setEnabled(true);
    DelBttn->setEnabled(true);
    SyncL2Frame();
    SyncL3Frame();
    L1List->setFocus();
}

void ModifyInventory::CancelBttn_Click()
{
    // With no category stored and none being added there is nothing to undo.
    if (!catHasRow())
        return;
    // Both are taken before the flag is reset and the boxes are overwritten.
    const bool wasAdding = AddMode;
    const QString code = CatCode->text();
    AddMode = false;
    // The code box is editable only while a category is being added.
    CatCode->setReadOnly(true);
    try {
        requeryCategories();
    } catch (const db::Error& e) {
        failed(QStringLiteral("Chart of Inventory"),
               db::failureText(QStringLiteral("The chart of inventory could not be read."), e));
    }
    // After an abandoned add the typed code need not belong to any row, so the list stays where
    // the fresh read put it; otherwise the same category is shown again with its stored name.
    if (!wasAdding)
        CatRst.find("CatID", code, db::Recordset::FindFrom::First);
    showCategoryRow();
    L1List->setEnabled(true);
    AddBttn->setEnabled(true);
    DelBttn->setEnabled(true);
    SyncL2Frame();
    SyncL3Frame();
    L1List->setFocus();
}

void ModifyInventory::DelBttn_Click()
{
    if (!CatRst.hasRow()) {
        ui::messageBox(QStringLiteral("There is no category to be deleted."), QStringLiteral("No Category"),
                       ui::Icon::Information);
        return;
    }
    const QString code = CatRst.text("CatID");
    try {
        // The rows already read answer first; the database is asked as well, because
        // sub-categories may have been added elsewhere since.
        if (SubCatRst.count() > 0 || categoryHasSubCategories(m_parent.KLVXconn, code)) {
            ui::messageBox(QStringLiteral("There have been sub categories present in this category. Delete them "
                                          "before deleting it."),
                           messages::CannotDelete, ui::Icon::Information);
            return;
        }
        if (!ui::confirmDestroy(QStringLiteral("Are you sure, you want to delete this selected category, ") + CatRst.text("CatName")
                                    + QLatin1Char('?'),
                                messages::DeleteConfirmation))
            return;
        // Deletion goes through the same version check as a save. The empty value returned says
        // that no row is left to show.
        if (!m_shownCat->write(ui::ShownRecord::Action::Delete, [&] {
                deleteCategory(m_parent.KLVXconn, code);
                return QVariant();
            }))
            return;
        requeryCategories();
    } catch (const db::Error& e) {
        failed(messages::CannotDelete, db::failureText(QStringLiteral("The entry could not be deleted."), e));
        return;
    }
    // The rows were read afresh, so the cursor is on the first remaining category, if there is
    // one.
    showCategoryRow();
    SyncL2Frame();
    SyncL3Frame();
}

// --- sub-categories ---------------------------------------------------------------------------

void ModifyInventory::AddBttn2_Click()
{
    QString code;
    try {
        // Worked out before any state changes, so that a failure leaves the panel as it was, not
        // in adding mode.
        code = nextSubCategoryCode(m_parent.KLVXconn, CatCode->text());
    } catch (const db::Error& e) {
        failed(QStringLiteral("Chart of Inventory"),
               db::failureText(QStringLiteral("The chart of inventory could not be read."), e));
        return;
    }
    AddMode2 = true;
    m_shownSubCat->none();
    SubCatCodeTxt->clear();
    SubCatCode->setText(code);
    SubCatCode_Change(); // the new sub-category has no items yet
    // The parent category must not change while its sub-category is being added: the code was
    // derived from it, and the save takes the parent from CatCode.
    L1Frame->setEnabled(false);
    // Repeated at the end of the preparations so that no items can be entered under a sub-category
    // not stored yet.
    L3Frame->setEnabled(false);
    L2List->setEnabled(false);
    AddBttn2->setEnabled(false);
    DelBttn2->setEnabled(false);
    {
        const QSignalBlocker quiet(L2List);
        L2List->setCurrentRow(-1);
    }
    SubCatCodeTxt->setFocus();
}

void ModifyInventory::SaveBttn2_Click()
{
    SubCategoryEntry entry;
    entry.hasRow = subCatHasRow();
    entry.adding = AddMode2;
    entry.storedCode = (!AddMode2 && SubCatRst.hasRow()) ? SubCatRst.text("SubCatID") : QString();
    entry.code = SubCatCode->text();
    entry.name = SubCatCodeTxt->text();
    // The parent is the category now shown; its panel is locked during an add, so it is still the
    // one the code was made for.
    entry.catId = CatCode->text();
    try {
        if (const auto refusal = checkSubCategory(m_parent.KLVXconn, entry)) {
            refuse(*refusal);
            return;
        }
        if (!m_shownSubCat->write(ui::ShownRecord::Action::Save, [&] {
                saveSubCategory(m_parent.KLVXconn, entry);
                return QVariant(entry.adding ? entry.code : entry.storedCode);
            }))
            return;
    } catch (const db::Error& e) {
        failed(messages::CannotSave, db::failureText(QStringLiteral("The change could not be saved."), e));
        return;
    }
    // Must precede showSubCategoryRow, whose reading of the items disables the item panel while
    // the flag is set.
    AddMode2 = false;
    try {
        requerySubCategories(CatCode->text());
    } catch (const db::Error& e) {
        failed(QStringLiteral("Chart of Inventory"),
               db::failureText(QStringLiteral("The chart of inventory could not be read."), e));
    }
    // The order by code may put a new row anywhere in the list, so it is looked up by its code.
    SubCatRst.find("SubCatID", entry.code, db::Recordset::FindFrom::First);
    showSubCategoryRow();
    L2List->setEnabled(true);
    AddBttn2->setEnabled(true);
    DelBttn2->setEnabled(true);
    // The category panel was locked by the add; it is released here and in Cancel.
    L1Frame->setEnabled(true);
    SyncL3Frame();
    L2List->setFocus();
}

void ModifyInventory::CancelBttn2_Click()
{
    if (!subCatHasRow())
        return;
    // Remembered because the flag is cleared before the reads, while the choice of row below still
    // depends on it.
    const bool wasAdding = AddMode2;
    const QString code = SubCatCode->text();
    AddMode2 = false;
    try {
        requerySubCategories(CatCode->text());
    } catch (const db::Error& e) {
        failed(QStringLiteral("Chart of Inventory"),
               db::failureText(QStringLiteral("The chart of inventory could not be read."), e));
    }
    // The code made for an abandoned sub-category was never stored, so only an existing one is
    // looked up again.
    if (!wasAdding)
        SubCatRst.find("SubCatID", code, db::Recordset::FindFrom::First);
    showSubCategoryRow();
    L2List->setEnabled(true);
    AddBttn2->setEnabled(true);
    DelBttn2->setEnabled(true);
    L1Frame->setEnabled(true);
    SyncL3Frame();
    L2List->setFocus();
}

void ModifyInventory::DelBttn2_Click()
{
    if (!SubCatRst.hasRow()) {
        ui::messageBox(QStringLiteral("There is no sub categories to be deleted."), QStringLiteral("No Sub Category"),
                       ui::Icon::Information);
        return;
    }
    const QString code = SubCatRst.text("SubCatID");
    try {
        // Items on the screen settle the matter without a query; with none shown, the database is
        // still asked in case some were added elsewhere.
        if (InvRst.count() > 0 || subCategoryHasItems(m_parent.KLVXconn, code)) {
            ui::messageBox(QStringLiteral("There have been items present in this sub category. Delete them before "
                                          "deleting it."),
                           messages::CannotDelete, ui::Icon::Information);
            return;
        }
        if (!ui::confirmDestroy(QStringLiteral("Are you sure, you want to delete this selected sub category, ")
                                    + SubCatRst.text("SubCatName") + QLatin1Char('?'),
                                messages::DeleteConfirmation))
            return;
        // Refused, like a save, when the stored sub-category is no longer the version shown.
        if (!m_shownSubCat->write(ui::ShownRecord::Action::Delete, [&] {
                deleteSubCategory(m_parent.KLVXconn, code);
                return QVariant();
            }))
            return;
        requerySubCategories(CatCode->text());
    } catch (const db::Error& e) {
        failed(messages::CannotDelete, db::failureText(QStringLiteral("The entry could not be deleted."), e));
        return;
    }
    // Shows the first remaining sub-category and its items, or empties both panels when none is
    // left.
    showSubCategoryRow();
    SyncL3Frame();
}

// --- brands -----------------------------------------------------------------------------------

void ModifyInventory::BrandBttn_Click()
{
    // Tests the registration again, so that a call made while the button is disabled opens nothing
    // either.
    if (m_parent.windows().isRegistered(BrandsWindow))
        m_parent.openWindow(BrandsWindow);
}

} // namespace inventory

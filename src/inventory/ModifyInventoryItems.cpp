/*
 * Adds, edits and deletes one stock item at a time within the shown sub-category. A save gathers
 * the controls into an ItemEntry, has it checked, writes it through m_shownItem, then reads the
 * items again and looks up the saved code before showing the row. AddMode3 tells a new item from a
 * stored one in saving, cancelling and picture handling, and setItemEditing has to be switched
 * along with it. A new item's picture waits in m_pendingPicture, as there is no stored code to
 * file it under; a stored item's picture is written at once under ITCode.
 */
#include "inventory/ModifyInventory.h"

#include "inventory/Catalogue.h"
#include "inventory/CataloguePrint.h"
#include "inventory/ChartofInventory.h"
#include "inventory/ItemPictures.h"
#include "platform/db/Connection.h"
#include "platform/db/Value.h"
#include "platform/files/PictureFiles.h"
#include "platform/text/AmountInput.h"
#include "platform/text/Format.h"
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

// The item panel: add, save, cancel, delete, find, the costing choice, the picture and the prints.

namespace inventory {

// Locks what could move the panel off a pending new item: the list, Find, and the two category
// panels, whose codes the save takes from the screen. Save and Cancel stay on as the ways out.
void ModifyInventory::setItemEditing(bool adding)
{
    L3List->setEnabled(!adding);
    AddBttn3->setEnabled(!adding);
    DelBttn3->setEnabled(!adding);
    FindBttn->setEnabled(!adding);
    PrintBttn[6]->setEnabled(!adding);
    L1Frame->setEnabled(!adding);
    L2Frame->setEnabled(!adding);
}

void ModifyInventory::AddBttn3_Click()
{
    QString code;
    try {
        // Asked for before anything changes, so a failed read leaves the shown item and AddMode3
        // as they were.
        code = nextItemAutoCode(m_parent.KLVXconn, SubCatCode->text());
    } catch (const db::Error& e) {
        failed(QStringLiteral("Chart of Inventory"),
               db::failureText(QStringLiteral("The chart of inventory could not be read."), e));
        return;
    }
    AddMode3 = true;
    m_pendingPicture.clear();
    setItemEditing(true);
    {
        // The list's signals are held back so that dropping the selection is not taken for a pick.
        const QSignalBlocker quiet(L3List);
        L3List->setCurrentRow(-1);
    }
    ITCode->clear();
    for (QLineEdit* e : std::as_const(InvTxt))
        e->clear();
    InvTxt[AutoCodeBox]->setText(code);
    selectBrand(NoBrand);
    std::array<QString, ItemBoxCount> defaults;
    fillItemDefaults(defaults);
    for (int index : {PurchasePriceBox, SellingPriceBox, UnitBox, ReorderBox, ValuationCostBox, PurchaseDiscountBox,
                      SaleDiscountBox, PackPcsBox, PurchaseSchemeBox, PurchaseBonusBox, SaleSchemeBox, SaleBonusBox})
        InvTxt[index]->setText(defaults[std::size_t(index)]);
    CostOpt[0]->setChecked(true);
    // Checking the button from code does not run its click handler, so the cost box is locked by
    // hand.
    CostOpt_Click(0);
    StatusOpt->setChecked(false);
    refreshPicture();
    m_shownItem->none();
    InvTxt[NameBox]->setFocus();
}

void ModifyInventory::SaveBttn3_Click()
{
    ItemEntry entry;
    // The map's keys are the box numbers. Hidden boxes are in it too, so their values reach the
    // entry like the visible ones.
    for (auto it = InvTxt.cbegin(); it != InvTxt.cend(); ++it)
        entry.boxes[std::size_t(it.key())] = it.value()->text();
    entry.brandId = chosenBrand();
    entry.weightedAverage = CostOpt[0]->isChecked();
    entry.inactive = StatusOpt->isChecked();
    entry.catId = CatCode->text();
    entry.subCatId = SubCatCode->text();
    entry.hasRow = itemHasRow();
    entry.adding = AddMode3;
    entry.storedCode = AddMode3 ? QString() : ITCode->text();
    // Tells a cost merely displayed from one typed over. The texts are compared, not the amounts:
    // with "12.50" shown, "12.5" counts as changed. For a new item this is false.
    entry.costAsShown = !AddMode3 && InvTxt[ValuationCostBox]->text() == m_costShown;

    QString saved;
    QString pictureProblem;
    try {
        // A refusal returns before anything is written and with AddMode3 unchanged, so the entry
        // can be corrected and saved again.
        if (const auto refusal = checkItem(m_parent.KLVXconn, entry)) {
            refuse(*refusal);
            return;
        }
        // Refused, writing nothing, when the item was saved elsewhere since it was shown: the
        // book's item is shown where nothing was typed, and the next press writes what is shown.
        if (!m_shownItem->write(ui::ShownRecord::Action::Save, [&] {
                saved = saveItem(m_parent.KLVXconn, entry, &pictureProblem);
                return QVariant(saved);
            }))
            return;
    } catch (const db::Error& e) {
        failed(messages::CannotSave, db::failureText(QStringLiteral("The change could not be saved."), e));
        return;
    }
    VM->setChecked(entry.weightedAverage);
    // Empty until now for a new item; later picture changes are filed under this code.
    ITCode->setText(saved);
    // A picture chosen for the new item is stored under the code it was saved with.
    if (AddMode3 && !m_pendingPicture.isEmpty())
        pictureProblem = setItemPicture(saved, m_pendingPicture);
    m_pendingPicture.clear();
    if (!pictureProblem.isEmpty())
        failed(files::cannotSetPictureTitle(), pictureProblem);
    // The item is already written, so adding ends here even if the list cannot be read again
    // below.
    AddMode3 = false;
    try {
        requeryItems(SubCatCode->text());
    } catch (const db::Error& e) {
        failed(QStringLiteral("Chart of Inventory"),
               db::failureText(QStringLiteral("The chart of inventory could not be read."), e));
    }
    InvRst.find("ItemCode", saved, db::Recordset::FindFrom::First);
    showItemRow();
    setItemEditing(false);
    AddBttn3->setFocus();
}

void ModifyInventory::CancelBttn3_Click()
{
    if (!itemHasRow())
        return;
    // Both are noted before the mode is cleared and the rows are read again. A cancelled edit is
    // looked up again by its code; a cancelled add has no stored code to look for.
    const bool wasAdding = AddMode3;
    const QString code = ITCode->text();
    AddMode3 = false;
    m_pendingPicture.clear();
    try {
        requeryItems(SubCatCode->text());
    } catch (const db::Error& e) {
        failed(QStringLiteral("Chart of Inventory"),
               db::failureText(QStringLiteral("The chart of inventory could not be read."), e));
    }
    if (!wasAdding)
        InvRst.find("ItemCode", code, db::Recordset::FindFrom::First);
    showItemRow();
    setItemEditing(false);
    L3List->setFocus();
}

void ModifyInventory::DelBttn3_Click()
{
    if (!InvRst.hasRow()) {
        ui::messageBox(QStringLiteral("There is no inventory item to be deleted."), QStringLiteral("No Item Found"),
                       ui::Icon::Information);
        return;
    }
    const QString code = InvRst.text("ItemCode");
    const QString name = InvRst.text("ItemName");
    try {
        // Checked before the question, so nobody is asked to confirm a delete that stock entries
        // rule out.
        if (itemHasStockLines(m_parent.KLVXconn, code)) {
            ui::messageBox(messages::itemHasLedgerEntries(name), messages::CannotDelete, ui::Icon::Information);
            return;
        }
        if (!ui::confirmDestroy(QStringLiteral("Are you sure, you want to delete this selected inventory item, ") + name
                                    + QLatin1Char('?'),
                                messages::DeleteConfirmation))
            return;
        ItemDelete done;
        if (!m_shownItem->write(ui::ShownRecord::Action::Delete, [&] {
                done = deleteItem(m_parent.KLVXconn, code);
                return QVariant();
            }))
            return;
        // The delete can still come back with a refusal of its own; the item then stays shown and
        // the list is not read again.
        if (!done.refused.isEmpty()) {
            failed(messages::CannotDelete, done.refused);
            return;
        }
        // A leftover picture is only reported: the item itself is gone, so the list must still be
        // refreshed.
        if (!done.leftover.isEmpty())
            failed(files::cannotRemovePictureTitle(), done.leftover);
        requeryItems(SubCatCode->text());
    } catch (const db::Error& e) {
        failed(messages::CannotDelete, db::failureText(QStringLiteral("The entry could not be deleted."), e));
        refreshPicture();
        return;
    }
    showItemRow();
}

void ModifyInventory::CostOpt_Click(int index)
{
    // The weighted average is kept by the program; a manual cost is typed.
    InvTxt[ValuationCostBox]->setReadOnly(index == 0);
}

void ModifyInventory::FindBttn_Click()
{
    ChartofInventory finder(m_parent, *this, this);
    ui::showModal(finder);
}

void ModifyInventory::NewPic_Click()
{
    if (!AddMode3 && ITCode->text().isEmpty())
        return;
    const QString chosen =
        ui::service().openFileName(this, QStringLiteral("Select Picture (.jpg Pictures Files Only)"),
                                   QDir::rootPath(), QStringLiteral("Pictures (*.jpg *.gif)"));
    if (chosen.isEmpty())
        return;
    if (AddMode3) {
        // Stored when the item is saved; dropped with it on Cancel.
        if (!files::readsAsPicture(chosen)) {
            failed(files::cannotSetPictureTitle(), files::notAPictureMessage());
            return;
        }
        m_pendingPicture = chosen;
        refreshPicture();
        return;
    }
    // An empty answer means success. The picture changes at once, without Save, and a later Cancel
    // does not bring the old one back.
    const QString why = setItemPicture(ITCode->text(), chosen);
    if (!why.isEmpty())
        failed(files::cannotSetPictureTitle(), why);
    refreshPicture();
}

void ModifyInventory::RemPic_Click()
{
    if (AddMode3) {
        // Only the choice is dropped; nothing has been stored for the new item yet.
        m_pendingPicture.clear();
    } else if (!ITCode->text().isEmpty()) {
        const QString why = removeItemPicture(ITCode->text());
        if (!why.isEmpty())
            failed(files::cannotRemovePictureTitle(), why);
    }
    // What is on disk, whatever happened.
    refreshPicture();
}

void ModifyInventory::PrintBttn_Click(int index)
{
    printCatalogue(m_parent, CIRst, index, {CatCode->text(), SubCatCode->text(), ITCode->text()});
}

} // namespace inventory

/*
 * Runs a dialog of two linked panels, main regions above and the sub-regions of the current one
 * below, in which both can be added, renamed and deleted. A move in the main recordset writes the
 * row's key into the hidden CatCode box, whose textChanged signal makes CatCode_Change read the
 * sub-regions again. Saves and deletes pass through one ShownRecord per panel, which may refuse
 * them. Add locks the panel's own list and the other panel until Save or Cancel; L1AddMode and
 * L2AddMode tell those handlers whether the current row is a new one.
 */
#include "accounts/Regions.h"

#include "accounts/MasterListRules.h"
#include "platform/db/Connection.h"
#include "platform/db/DataControl.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/InputIdioms.h"
#include "platform/ui/Service.h"
#include "platform/ui/ShownRecord.h"
#include "platform/ui/TabOrder.h"
#include "shell/Parent.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace accounts {

namespace {

void refuse(const QString& text, const QString& title)
{
    ui::messageBox(text, title, ui::Icon::Information);
}

bool ask(const QString& text)
{
    return ui::confirmDestroy(text, QStringLiteral("Delete Confirmation"));
}

// One panel: the list on the left, the name box and four buttons on the right.
QGroupBox* panel(QWidget* owner, const QString& caption, QListWidget* list, const QString& label,
                 QLineEdit* name, std::initializer_list<QPushButton*> buttons)
{
    auto* box = new QGroupBox(caption, owner);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(label, box));
    right->addWidget(name);
    auto* row = new QHBoxLayout;
    for (QPushButton* b : buttons) {
        // The buttons arrive without a parent; from here the box owns them and deletes them with
        // itself.
        b->setParent(box);
        row->addWidget(b);
    }
    right->addLayout(row);
    right->addStretch(1);
    auto* layout = new QHBoxLayout(box);
    list->setParent(box);
    ui::takeRoomBeside(list, 200);
    layout->addWidget(list, 1);
    // Joining the box's own layout also gives the name box its parent: it was put into a layout
    // that belonged to no widget yet.
    layout->addLayout(right, 1);
    return box;
}

} // namespace

Regions::Regions(shell::Parent& parent, QWidget* owner) : QDialog(owner), m_parent(parent)
{
    setObjectName(QStringLiteral("Regions"));
    setWindowTitle(QStringLiteral("Regions"));

    QLabel* heading = ui::centredHeading(QStringLiteral("REGIONS"), this);

    // Parentless until the panel takes them.
    auto button = [](const QString& caption, const QString& name) { return ui::formButton(caption, name, nullptr); };
    L1List = new QListWidget;
    L1List->setObjectName(QStringLiteral("L1List"));
    CatCodeTxt = ui::textBox(QStringLiteral("CatCodeTxt"), 255, nullptr);
    AddBttn = button(QStringLiteral("Add"), QStringLiteral("AddBttn"));
    SaveBttn = button(QStringLiteral("Save"), QStringLiteral("SaveBttn"));
    CancelBttn = button(QStringLiteral("Cancel"), QStringLiteral("CancelBttn"));
    DelBttn = button(QStringLiteral("Delete"), QStringLiteral("DelBttn"));
    L1Frame = panel(this, QStringLiteral("Main Region"), L1List, QStringLiteral("Main Region"), CatCodeTxt,
                    {AddBttn, SaveBttn, CancelBttn, DelBttn});
    L1Frame->setObjectName(QStringLiteral("L1Frame"));

    L2List = new QListWidget;
    L2List->setObjectName(QStringLiteral("L2List"));
    SubCatCodeTxt = ui::textBox(QStringLiteral("SubCatCodeTxt"), 100, nullptr);
    AddBttn2 = button(QStringLiteral("Add"), QStringLiteral("AddBttn2"));
    SaveBttn2 = button(QStringLiteral("Save"), QStringLiteral("SaveBttn2"));
    CancelBttn2 = button(QStringLiteral("Cancel"), QStringLiteral("CancelBttn2"));
    DelBttn2 = button(QStringLiteral("Delete"), QStringLiteral("DelBttn2"));
    L2Frame = panel(this, QStringLiteral("Sub Region"), L2List, QStringLiteral("Sub Region"), SubCatCodeTxt,
                    {AddBttn2, SaveBttn2, CancelBttn2, DelBttn2});
    L2Frame->setObjectName(QStringLiteral("L2Frame"));

    // Neither hidden box enters a layout. CatCode is the link between the panels through its
    // textChanged signal; SubCatCode just keeps the key that CancelBttn2_Click and DelBttn2_Click
    // read back.
    CatCode = new QLineEdit(this);
    CatCode->setObjectName(QStringLiteral("CatCode"));
    CatCode->setVisible(false);
    SubCatCode = new QLineEdit(this);
    SubCatCode->setObjectName(QStringLiteral("SubCatCode"));
    SubCatCode->setVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(L1Frame, 1);
    layout->addWidget(L2Frame, 1);
    resize(560, 520);

    // The sub-region control is made first because giving the main one its rows can change
    // CatCode, and CatCode_Change then uses R2Rst.
    R2Rst = new db::DataControl(this);
    R2Rst->bind(SubCatCodeTxt, QStringLiteral("Region2Name"));
    // Opened for main region 0, so it starts without rows; CatCode_Change later puts in the real
    // key.
    R2Rst->setRecordset(openSubRegions(parent.KLVXconn, 0));
    connect(R2Rst, &db::DataControl::currentRowChanged, this, &Regions::showSubCode);

    R1Rst = new db::DataControl(this);
    R1Rst->bind(CatCodeTxt, QStringLiteral("Region1Name"));
    connect(R1Rst, &db::DataControl::currentRowChanged, this, &Regions::showMainCode);
    // Connected before the main regions are loaded, so that the code of the first one already
    // reaches the lower panel.
    connect(CatCode, &QLineEdit::textChanged, this, &Regions::CatCode_Change);
    R1Rst->setRecordset(openMainRegions(parent.KLVXconn));
    // The tracker gets the table and key column that identify a region, and a callback that
    // redraws this panel's list.
    m_shownMain = ui::ShownRecord::ofRows(this, parent.KLVXconn, *R1Rst, QStringLiteral("Regions1"),
                                          QStringLiteral("Region1ID"), [this] { showMainList(); });
    m_shownMain->watch(CatCodeTxt, QStringLiteral("Main Region"));
    m_shownSub = ui::ShownRecord::ofRows(this, parent.KLVXconn, *R2Rst, QStringLiteral("Regions2"),
                                         QStringLiteral("Region2ID"), [this] { showSubList(); });
    m_shownSub->watch(SubCatCodeTxt, QStringLiteral("Sub Region"));

    ui::selectAllOnFocus({CatCodeTxt, SubCatCodeTxt});
    ui::onMasterListPick(L1List, [this](int position) { L1List_Click(position); });
    ui::onMasterListPick(L2List, [this](int position) { L2List_Click(position); });
    connect(AddBttn, &QPushButton::clicked, this, &Regions::AddBttn_Click);
    connect(SaveBttn, &QPushButton::clicked, this, &Regions::SaveBttn_Click);
    connect(CancelBttn, &QPushButton::clicked, this, &Regions::CancelBttn_Click);
    connect(DelBttn, &QPushButton::clicked, this, &Regions::DelBttn_Click);
    connect(AddBttn2, &QPushButton::clicked, this, &Regions::AddBttn2_Click);
    connect(SaveBttn2, &QPushButton::clicked, this, &Regions::SaveBttn2_Click);
    connect(CancelBttn2, &QPushButton::clicked, this, &Regions::CancelBttn2_Click);
    connect(DelBttn2, &QPushButton::clicked, this, &Regions::DelBttn2_Click);

    Form_Load();
    ui::tabOrderFromScreen(this);
}

Regions::~Regions() = default;

// Brings both panels to their starting state. CatCode_Change is called directly because
// textChanged is emitted only when the text differs: with no main region CatCode stays empty and
// would signal nothing.
void Regions::Form_Load()
{
    // The sub-region panel follows the first main region (or none).
    CatCode_Change();
    L2FrameEnable();
    L1AddMode = false;
    L2AddMode = false;
    showMainList();
}

// Moving from region 7 to region 9 changes CatCode from "7" to "9" and so reloads the sub-regions
// once. A repeated call on the same row sets the same text, emits no signal and costs no query.
void Regions::showMainCode()
{
    const db::Recordset& rs = R1Rst->recordset();
    CatCode->setText(rs.hasRow() ? rs.text("Region1ID") : QString());
}

void Regions::showSubCode()
{
    const db::Recordset& rs = R2Rst->recordset();
    SubCatCode->setText(rs.hasRow() ? rs.text("Region2ID") : QString());
}

// Also brings CatCode up to date, so callers that have moved or reread the rows need no separate
// call, and a changed code pulls the sub-region list along.
void Regions::showMainList()
{
    ui::fillMasterList(L1List, R1Rst->recordset(), "Region1Name");
    showMainCode();
}

void Regions::showSubList()
{
    ui::fillMasterList(L2List, R2Rst->recordset(), "Region2Name");
    showSubCode();
}

// A sub-region is stored under a main region's key, so the lower panel is closed while there is no
// main region at all.
void Regions::L2FrameEnable()
{
    L2Frame->setEnabled(R1Rst->recordset().count() > 0);
}

void Regions::CatCode_Change()
{
    // An empty code (a new main region, or none) lists no sub-region: 0 names none.
    const qint64 region1Id = CatCode->text().isEmpty() ? 0 : CatCode->text().toLongLong();
    // Only the key changes, "12" giving 12, while R2Rst and its binding to SubCatCodeTxt stay in
    // place. Rereading drops an unsaved sub-region.
    R2Rst->requery(subRegionsQuery(), subRegionsParams(region1Id));
    showSubList();
    L2FrameEnable();
}

// The list position serves as the row number, so L1List must hold the rows in the recordset's
// order. The move runs showMainCode, and through CatCode the lower panel follows.
void Regions::L1List_Click(int position)
{
    R1Rst->seek(position);
}

void Regions::L2List_Click(int position)
{
    R2Rst->seek(position);
}

// --- main regions -------------------------------------------------------------------------

void Regions::AddBttn_Click()
{
    R1Rst->recordset().addNew();
    R1Rst->refresh();
    // The new row has no stored record behind it yet, so the tracker is told that none is shown.
    m_shownMain->none();
    showMainCode();
    L1List->clearSelection();
    L1AddMode = true;
    // Has to come after showMainCode: a changed code runs CatCode_Change, whose L2FrameEnable can
    // open the panel again. Until the new region is saved there is nothing to put sub-regions
    // under.
    L2Frame->setEnabled(false);
    L1List->setEnabled(false);
    AddBttn->setEnabled(false);
    DelBttn->setEnabled(false);
    CatCodeTxt->setFocus();
}

void Regions::SaveBttn_Click()
{
    db::Recordset& rs = R1Rst->recordset();
    // Without a current row and outside an addition, an update would have no row to write to.
    if (!rs.hasRow() && !L1AddMode) {
        refuse(QStringLiteral("Click on Add Button before adding record."), QStringLiteral("Cannot Save"));
        CatCodeTxt->setFocus();
        return;
    }
    if (CatCodeTxt->text().isEmpty()) {
        refuse(QStringLiteral("Enter region name to save."), QStringLiteral("Cannot Save"));
        CatCodeTxt->setFocus();
        return;
    }
    try {
        // Refused, writing nothing, when the region was saved elsewhere since it was shown.
        if (!m_shownMain->write(ui::ShownRecord::Action::Save, [&] {
                // CatCodeTxt is bound to Region1Name, so its text needs no setValue here, unlike
                // in SaveBttn2_Click.
                R1Rst->update();
                // Read after the update, since a new region may have no number before it.
                return rs.value("Region1ID");
            }))
            return;
    } catch (const db::Error& e) {
        // Leaving here keeps the add mode, the locks and the typed name, so the user can correct
        // the entry and save again or cancel.
        refuse(db::failureText(QStringLiteral("The change could not be saved."), e), QStringLiteral("Cannot Save"));
        return;
    }
    // Not read again: a region just added stays at the end of the list, and current.
    if (L1AddMode)
        R1Rst->last();
    // Follows last(), so that CatCode takes the key of a region just added and the lower panel
    // lists that region's sub-regions.
    showMainList();
    L1List->setEnabled(true);
    AddBttn->setEnabled(true);
    DelBttn->setEnabled(true);
    // Lifts the lock set by AddBttn_Click. After the very first region is saved the count goes
    // from 0 to 1 and the lower panel opens.
    L2FrameEnable();
    L1List->setFocus();
    L1AddMode = false;
}

void Regions::CancelBttn_Click()
{
    if (!R1Rst->recordset().hasRow())
        return;
    // Taken before the requery, which can move the current row and overwrite CatCode.
    const QString shown = CatCode->text();
    R1Rst->requery();
    // After a cancelled edit of region 7 the row with key 7 is made current again. A cancelled
    // addition has no key to return to, so the row stays where the requery left it.
    if (!L1AddMode && !shown.isEmpty())
        R1Rst->find("Region1ID", shown.toLongLong());
    showMainList();
    L1List->setEnabled(true);
    AddBttn->setEnabled(true);
    DelBttn->setEnabled(true);
    L2FrameEnable();
    L1List->setFocus();
    L1AddMode = false;
}

void Regions::DelBttn_Click()
{
    db::Recordset& rs = R1Rst->recordset();
    if (!rs.hasRow()) {
        refuse(QStringLiteral("There is no region to be deleted."), QStringLiteral("No Region"));
        return;
    }
    // R2Rst already holds the sub-regions of the current main region, so its count answers without
    // another query; a single one is enough to refuse.
    if (R2Rst->recordset().count() > 0) {
        refuse(QStringLiteral("There have been sub regions present in this region. Delete them before deleting it."),
               QStringLiteral("Cannot Delete"));
        return;
    }
    if (!ask(QStringLiteral("Are you sure, you want to delete this selected region, ") + rs.text("Region1Name")
             + QLatin1Char('?')))
        return;
    try {
        // The empty QVariant stands in place of a key, as no record is left after the removal.
        if (!m_shownMain->write(ui::ShownRecord::Action::Delete, [&] {
                rs.remove();
                return QVariant();
            }))
            return;
    } catch (const db::Error& e) {
        // There is no return here, unlike in SaveBttn_Click: the rows are read again after a
        // failed delete too, so the list shows what the table still holds.
        refuse(db::failureText(QStringLiteral("The entry could not be deleted."), e), QStringLiteral("Cannot Delete"));
    }
    R1Rst->requery();
    showMainList();
    // When the last main region has gone the count is 0 and the lower panel closes.
    L2FrameEnable();
}

// --- sub-regions --------------------------------------------------------------------------

void Regions::AddBttn2_Click()
{
    R2Rst->recordset().addNew();
    R2Rst->refresh();
    m_shownSub->none();
    showSubCode();
    L2List->clearSelection();
    L2AddMode = true;
    // With the upper panel locked, no pick there can change CatCode and drop the new row through
    // the requery in CatCode_Change.
    L1Frame->setEnabled(false);
    L2List->setEnabled(false);
    AddBttn2->setEnabled(false);
    DelBttn2->setEnabled(false);
    SubCatCodeTxt->setFocus();
}

void Regions::SaveBttn2_Click()
{
    db::Recordset& rs = R2Rst->recordset();
    if (!rs.hasRow() && !L2AddMode) {
        refuse(QStringLiteral("Click on Add Button before adding record."), QStringLiteral("Cannot Save"));
        SubCatCodeTxt->setFocus();
        return;
    }
    if (SubCatCodeTxt->text().isEmpty()) {
        refuse(QStringLiteral("Enter sub region name to save."), QStringLiteral("Cannot Save"));
        SubCatCodeTxt->setFocus();
        return;
    }
    try {
        if (!m_shownSub->write(ui::ShownRecord::Action::Save, [&] {
                // Both columns are set by hand. The hidden code ties the row to the main region
                // shown above: with CatCode "7" the sub-region is stored under region 7.
                rs.setValue("Region2Name", SubCatCodeTxt->text());
                rs.setValue("Region1ID", CatCode->text().toLongLong());
                rs.update();
                return rs.value("Region2ID");
            }))
            return;
    } catch (const db::Error& e) {
        refuse(db::failureText(QStringLiteral("The change could not be saved."), e), QStringLiteral("Cannot Save"));
        return;
    }
    // The added row is the last one and has to be current before showSubList takes its key into
    // SubCatCode.
    if (L2AddMode)
        R2Rst->last();
    showSubList();
    L2List->setEnabled(true);
    AddBttn2->setEnabled(true);
    DelBttn2->setEnabled(true);
    // Needs no check such as L2FrameEnable makes, because the upper panel is locked only by
    // AddBttn2_Click.
    L1Frame->setEnabled(true);
    L2List->setFocus();
    L2AddMode = false;
}

void Regions::CancelBttn2_Click()
{
    if (!R2Rst->recordset().hasRow())
        return;
    // Kept because the requery can replace the current row; an edited sub-region is then found
    // again by this key, while an abandoned addition is not looked for.
    const QString shown = SubCatCode->text();
    R2Rst->requery();
    if (!L2AddMode && !shown.isEmpty())
        R2Rst->find("Region2ID", shown.toLongLong());
    showSubList();
    L2List->setEnabled(true);
    AddBttn2->setEnabled(true);
    DelBttn2->setEnabled(true);
    L1Frame->setEnabled(true);
    L2List->setFocus();
    L2AddMode = false;
}

void Regions::DelBttn2_Click()
{
    db::Recordset& rs = R2Rst->recordset();
    if (!rs.hasRow()) {
        refuse(QStringLiteral("There is no sub region to be deleted."), QStringLiteral("No Sub Region Found"));
        return;
    }
    const QString name = rs.text("Region2Name");
    // Customers are not loaded in this dialog, so their use of the sub-region is looked up by its
    // key, before the user is asked to confirm.
    if (subRegionInUse(m_parent.KLVXconn, SubCatCode->text().toLongLong())) {
        refuse(QStringLiteral("There have been customers recorded in this sub region, ") + name + QLatin1Char('.'),
               QStringLiteral("Cannot Delete"));
        return;
    }
    if (!ask(QStringLiteral("Are you sure, you want to delete this selected sub region, ") + name + QLatin1Char('?')))
        return;
    try {
        if (!m_shownSub->write(ui::ShownRecord::Action::Delete, [&] {
                rs.remove();
                return QVariant();
            }))
            return;
    } catch (const db::Error& e) {
        // Goes on to the requery, as in DelBttn_Click, so that the list matches the table after a
        // failure as well.
        refuse(db::failureText(QStringLiteral("The entry could not be deleted."), e), QStringLiteral("Cannot Delete"));
    }
    R2Rst->requery();
    showSubList();
}

void Regions::closeEvent(QCloseEvent* event)
{
    // Closing drops an unsaved addition or change in both panels.
    R2Rst->requery();
    // If this makes another main region current, CatCode changes and the sub-regions are read once
    // more for it.
    R1Rst->requery();
    QDialog::closeEvent(event);
}

} // namespace accounts

/*
 * Builds one dialog that both lists share, a list of names beside the boxes of the current row,
 * and fits it to a table through a Design. A data control ties the boxes to the recordset, so
 * moving the cursor changes the boxes. Typing or Add locks the list until Save or Cancel reads the
 * rows again. Saves pass through a record of the row as shown, which refuses to write over a newer
 * one. The derived dialogs supply the rows, the texts and what differs, such as the number of a
 * new location or the price list button.
 */
#include "inventory/LocationsBrandsForms.h"

#include "inventory/Catalogue.h"
#include "inventory/CataloguePrint.h"
#include "inventory/LocationsBrands.h"
#include "platform/db/Connection.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/InputIdioms.h"
#include "platform/ui/Service.h"
#include "platform/ui/ShownRecord.h"
#include "platform/ui/TabOrder.h"
#include "shell/Parent.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace inventory {

// Creates the widgets, then binds them to the rows, then fills the list. LocDesc stays null when
// the design has no description, so each later use of it here is guarded.
LocationsBrandsForm::LocationsBrandsForm(shell::Parent& parent, db::Recordset rows, const Design& design,
                                         QWidget* owner)
    : QDialog(owner)
    , m_parent(parent)
    , m_design(design)
{
    setObjectName(design.objectName);
    setWindowTitle(design.caption);

    QLabel* heading = ui::headingLabel(design.heading, this, 1.5);

    LocList = new QListWidget(this);
    LocList->setObjectName(QStringLiteral("LocList"));
    ui::takeRoomBeside(LocList, 220);

    LocName = ui::textBox(QStringLiteral("LocName"), 200, this);
    LID = new QLineEdit(this);
    LID->setObjectName(QStringLiteral("LID"));
    LID->setReadOnly(true);
    // The identifier is only shown: it cannot be typed over and is skipped when tabbing.
    LID->setFocusPolicy(Qt::NoFocus);

    auto* boxes = new QGridLayout;
    boxes->addWidget(new QLabel(design.nameLabel, this), 0, 0);
    boxes->addWidget(LocName, 0, 1);
    // Counts the grid rows used. With a description LID lands in row 2 and the stretch in row 3;
    // without one they are rows 1 and 2.
    int row = 1;
    if (design.withDescription) {
        LocDesc = ui::textBox(QStringLiteral("LocDesc"), 200, this);
        boxes->addWidget(new QLabel(QStringLiteral("Description"), this), row, 0);
        boxes->addWidget(LocDesc, row++, 1);
    }
    boxes->addWidget(LID, row++, 1);
    boxes->setRowStretch(row, 1);
    boxes->setColumnMinimumWidth(1, 260);

    AddBttn = ui::formButton(QStringLiteral("Add"), QStringLiteral("AddBttn"), this);
    SaveBttn = ui::formButton(QStringLiteral("Save"), QStringLiteral("SaveBttn"), this);
    CancelBttn = ui::formButton(QStringLiteral("Cancel"), QStringLiteral("CancelBttn"), this);

    // The buttons sit in a widget of their own so that a derived dialog can append to its layout,
    // as InvBrands does.
    m_buttons = new QWidget(this);
    auto* buttons = new QHBoxLayout(m_buttons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    buttons->addWidget(AddBttn);
    buttons->addWidget(SaveBttn);
    buttons->addWidget(CancelBttn);

    auto* middle = new QHBoxLayout;
    middle->addWidget(LocList, 1);
    middle->addLayout(boxes, 1);
    auto* all = new QVBoxLayout(this);
    all->addWidget(heading);
    all->addLayout(middle, 1);
    all->addWidget(m_buttons);

    Locations = new db::DataControl(this);
    // The rows must be in place before the record of the shown row is made from this control
    // below.
    Locations->setRecordset(std::move(rows));
    Locations->bind(LocName, design.nameColumn);
    if (LocDesc)
        Locations->bind(LocDesc, QStringLiteral("Description"));
    Locations->bind(LID, design.idColumn, db::DataControl::Format::Number);
    m_shown = ui::ShownRecord::ofRows(this, parent.KLVXconn, *Locations, design.table, design.idColumn,
                                      [this] { fillList(); });
    m_shown->watch(LocName, design.nameLabel);
    if (LocDesc)
        m_shown->watch(LocDesc, QStringLiteral("Description"));

    ui::selectAllOnFocus(LocName);
    if (LocDesc)
        ui::selectAllOnFocus(LocDesc);
    // Only what the user types counts as a change; the boxes following the cursor do not.
    connect(LocName, &QLineEdit::textEdited, this, [this] { typed(); });
    if (LocDesc)
        connect(LocDesc, &QLineEdit::textEdited, this, [this] { typed(); });
    ui::onMasterListPick(LocList, [this](int position) { LocList_Click(position); });
    connect(AddBttn, &QPushButton::clicked, this, &LocationsBrandsForm::AddBttn_Click);
    connect(SaveBttn, &QPushButton::clicked, this, &LocationsBrandsForm::SaveBttn_Click);
    connect(CancelBttn, &QPushButton::clicked, this, &LocationsBrandsForm::CancelBttn_Click);

    fillList();
    setBrowsing(true);
    resize(560, 360);
}

bool LocationsBrandsForm::isEditing() const
{
    // There is no separate editing flag: the state of the Add button is the flag, so nothing but
    // setBrowsing should enable or disable it.
    return !AddBttn->isEnabled();
}

void LocationsBrandsForm::setBrowsing(bool browsing)
{
    // With the list locked, a click cannot move the cursor off a row that has unsaved changes.
    LocList->setEnabled(browsing);
    AddBttn->setEnabled(browsing);
}

void LocationsBrandsForm::fillList()
{
    ui::fillMasterList(LocList, Locations->recordset(), m_design.nameColumn);
}

void LocationsBrandsForm::typed()
{
    setBrowsing(false);
}

void LocationsBrandsForm::AddBttn_Click()
{
    setBrowsing(false);
    Locations->recordset().addNew();
    Locations->refresh();
    // A new row has no stored version to compare with, so the save has nothing to be checked
    // against.
    m_shown->none();
    // Comes after the refresh, so that the number goes into the box once the boxes have turned to
    // the new row.
    initNewRow();
    LocName->setFocus();
}

void LocationsBrandsForm::SaveBttn_Click()
{
    // Checked before the recordset is touched; the form stays in editing, with the cursor back in
    // the name box.
    if (LocName->text().isEmpty()) {
        ui::messageBox(m_design.emptyNameMessage, messages::CannotSave, ui::Icon::Information);
        LocName->setFocus();
        return;
    }
    db::Recordset& rs = Locations->recordset();
    if (!rs.hasRow()) {
        ui::messageBox(messages::ClickAdd, messages::CannotSave, ui::Icon::Information);
        return;
    }
    try {
        // Refused, writing nothing, when the row was saved elsewhere since it was shown.
        if (!m_shown->write(ui::ShownRecord::Action::Save, [&] {
                // The identifier is read only after the update, because a new brand gets its
                // number from the database at that point.
                Locations->update();
                return rs.value(m_design.idColumn);
            }))
            return;
    } catch (const db::Error& e) {
        // The row stays as typed, so that it can be corrected or cancelled.
        ui::messageBox(db::failureText(QStringLiteral("The change could not be saved."), e), messages::CannotSave,
                       ui::Icon::Information);
        // Leaves without setBrowsing(true), so the list stays locked while the typed row is
        // pending.
        return;
    }
    // Read the list again so that the saved name takes its place in the order by name.
    const QVariant saved = rs.value(m_design.idColumn);
    Locations->requery();
    Locations->find(m_design.idColumn, saved);
    // The saved row may no longer be among the rows read again; the first one is shown instead.
    if (!rs.hasRow())
        Locations->first();
    fillList();
    setBrowsing(true);
}

void LocationsBrandsForm::CancelBttn_Click()
{
    // Reading the rows again drops both a row just added and changes to an existing one.
    Locations->requery();
    fillList();
    setBrowsing(true);
}

void LocationsBrandsForm::LocList_Click(int position)
{
    // The list is filled from the recordset in its own order, so a list row and a record position
    // are the same number.
    Locations->seek(position);
    LocList->setCurrentRow(position);
}

void LocationsBrandsForm::closeEvent(QCloseEvent* event)
{
    // Unsaved changes are dropped.
    Locations->requery();
    QDialog::closeEvent(event);
}

InvLocations::InvLocations(shell::Parent& parent, QWidget* owner)
    : LocationsBrandsForm(parent, openLocations(parent.KLVXconn),
                          Design{QStringLiteral("InvLocations"), QStringLiteral("Inventory Locations"),
                                 QStringLiteral("INVENTORY LOCATIONS"), QStringLiteral("StockLocation"),
                                 QStringLiteral("LocationName"),
                                 QStringLiteral("Location"), QStringLiteral("LocationID"), true,
                                 messages::GiveLocationName},
                          owner)
{
    // Set by the derived constructors, not the shared one, because InvBrands still adds a button
    // after the shared part is built.
    ui::tabOrderFromScreen(this);
}

void InvLocations::initNewRow()
{
    // LID is bound to LocationID, so the number shown here is the one the new row is saved with.
    // With 7 as the highest stored number it shows 8.
    LID->setText(QString::number(nextLocationId(m_parent.KLVXconn)));
}

InvBrands::InvBrands(shell::Parent& parent, QWidget* owner)
    : LocationsBrandsForm(parent, openBrands(parent.KLVXconn),
                          Design{QStringLiteral("InvBrands"), QStringLiteral("Inventory Brands"),
                                 QStringLiteral("Inventory Brands"), QStringLiteral("Brands"),
                                 QStringLiteral("BrandName"),
                                 QStringLiteral("Brand Name"), QStringLiteral("BrandID"), false,
                                 messages::GiveBrandName},
                          owner)
{
    PrintBttn = ui::formButton(QStringLiteral("Price Lists"), QStringLiteral("PrintBttn"), this);
    // The cast holds because the shared constructor gives m_buttons a QHBoxLayout.
    static_cast<QHBoxLayout*>(m_buttons->layout())->addWidget(PrintBttn);
    connect(PrintBttn, &QPushButton::clicked, this, &InvBrands::PrintBttn_Click);
    ui::tabOrderFromScreen(this);
}

void InvBrands::PrintBttn_Click()
{
    bool ok = false;
    const int brandId = LID->text().toInt(&ok);
    // An empty identifier box, as when there is no brand at all, does not convert to a number and
    // ends here.
    if (!ok) {
        ui::messageBox(messages::NoBrandToPrint, messages::NoBrandTitle, ui::Icon::Information);
        return;
    }
    printBrandPriceList(m_parent, IBRst, brandId);
}

} // namespace inventory

/*
 * Shows the business sectors in a list with one name box, and adds, renames and deletes them
 * through a single recordset held by Locations. The dialog is either browsing, with the list, Add
 * and Delete enabled, or editing, when typing or Add has locked them until a save succeeds or
 * Cancel is pressed. Picking a list entry moves the recordset, which fills the bound name box and
 * the hidden LID; the handlers read LID to tell which sector they act on. Saves and deletes go
 * through m_shown, and showList() then brings the list and LID back in line with the recordset.
 */
#include "accounts/Sectors.h"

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
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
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

} // namespace

Sectors::Sectors(shell::Parent& parent, QWidget* owner) : QDialog(owner), m_parent(parent)
{
    setObjectName(QStringLiteral("Sectors"));
    setWindowTitle(QStringLiteral("Business Sectors"));

    QLabel* heading = ui::centredHeading(QStringLiteral("BUSINESS SECTORS"), this);

    LocList = new QListWidget(this);
    LocList->setObjectName(QStringLiteral("LocList"));
    LocName = ui::textBox(QStringLiteral("LocName"), 200, this);
    LocName->setAlignment(Qt::AlignCenter);
    LID = new QLineEdit(this);
    LID->setObjectName(QStringLiteral("LID"));
    LID->setVisible(false);
    AddBttn = new QPushButton(QStringLiteral("Add"), this);
    SaveBttn = new QPushButton(QStringLiteral("Save"), this);
    CancelBttn = new QPushButton(QStringLiteral("Cancel"), this);
    DelBttn = new QPushButton(QStringLiteral("Delete"), this);
    // QDialog makes its push buttons auto-default, so Enter in the name box would press one of
    // them; turning this off leaves Enter without such an effect.
    for (QPushButton* b : {AddBttn, SaveBttn, CancelBttn, DelBttn})
        b->setAutoDefault(false);

    auto* name = new QHBoxLayout;
    name->addWidget(new QLabel(QStringLiteral("Sector"), this));
    name->addWidget(LocName, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {AddBttn, SaveBttn, CancelBttn, DelBttn})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(LocList, 1);
    layout->addLayout(name);
    layout->addLayout(buttons);
    resize(380, 420);

    Locations = new db::DataControl(this);
    Locations->bind(LocName, QStringLiteral("SectorName"));
    Locations->setRecordset(openSectors(parent.KLVXconn));
    // LID has no binding of its own, so it follows each row change here; with no current row it is
    // emptied.
    connect(Locations, &db::DataControl::currentRowChanged, this, [this] {
        LID->setText(Locations->recordset().hasRow() ? Locations->recordset().text("SectorID") : QString());
    });
    m_shown = ui::ShownRecord::ofRows(this, parent.KLVXconn, *Locations, QStringLiteral("bizsectors"),
                                      QStringLiteral("SectorID"), [this] { showList(); });
    m_shown->watch(LocName, QStringLiteral("Sector"));

    ui::selectAllOnFocus(LocName);
    ui::onMasterListPick(LocList, [this](int position) { LocList_Click(position); });
    // textEdited fires only for the user's typing. With textChanged, filling the box on a row
    // change would also lock the list.
    connect(LocName, &QLineEdit::textEdited, this, &Sectors::LocName_Change);
    connect(AddBttn, &QPushButton::clicked, this, &Sectors::AddBttn_Click);
    connect(SaveBttn, &QPushButton::clicked, this, &Sectors::SaveBttn_Click);
    connect(CancelBttn, &QPushButton::clicked, this, &Sectors::CancelBttn_Click);
    connect(DelBttn, &QPushButton::clicked, this, &Sectors::DelBttn_Click);

    // Runs after the connections and m_shown are set up, so the move to the first row already
    // reaches the LID handler.
    Form_Load();
    ui::tabOrderFromScreen(this);
}

Sectors::~Sectors() = default;

void Sectors::Form_Load()
{
    setBrowsing(true);
    Locations->first();
    showList();
}

void Sectors::showList()
{
    const db::Recordset& rs = Locations->recordset();
    ui::fillMasterList(LocList, rs, "SectorName");
    // An empty recordset leaves LID empty, which makes DelBttn_Click() return at once.
    LID->setText(rs.hasRow() ? rs.text("SectorID") : QString());
}

// Save and Cancel are left out, so they stay enabled in both states and there is a way back from
// editing. Locking the list keeps a pick from moving the recordset off a row with unsaved typing.
void Sectors::setBrowsing(bool browsing)
{
    LocList->setEnabled(browsing);
    AddBttn->setEnabled(browsing);
    DelBttn->setEnabled(browsing);
}

void Sectors::LocList_Click(int position)
{
    // The list is filled from this same recordset, so the list position serves as the row position
    // unchanged.
    Locations->seek(position);
}

void Sectors::LocName_Change()
{
    setBrowsing(false);
}

void Sectors::AddBttn_Click()
{
    setBrowsing(false);
    Locations->recordset().addNew();
    Locations->refresh();
    m_shown->none();
    // A leftover number would pass for the new sector's: after adding from sector 1, LID would
    // still read "1" and the save would be refused.
    LID->clear();
    LocList->clearSelection();
}

void Sectors::SaveBttn_Click()
{
    if (LocName->text().isEmpty()) {
        refuse(QStringLiteral("Give sector name to save."), QStringLiteral("Cannot Save"));
        return;
    }
    // The fixed sector can't be renamed. A sector being added passes, as its LID is empty.
    if (LID->text() == QLatin1String("1")) {
        refuse(QStringLiteral("You cannot modify this sector."), QStringLiteral("Cannot Save"));
        return;
    }
    if (!Locations->recordset().hasRow())
        return;
    try {
        // Refused, writing nothing, when the sector was saved elsewhere since it was shown.
        if (!m_shown->write(ui::ShownRecord::Action::Save, [&] {
                Locations->update();
                // Read after update(), so that the number is the one the saved row holds.
                return Locations->recordset().value("SectorID");
            }))
            return;
    } catch (const db::Error& e) {
        refuse(db::failureText(QStringLiteral("The change could not be saved."), e), QStringLiteral("Cannot Save"));
        return;
    }
    // Not read again: a sector just added stays at the end of the list.
    showList();
    // Reached only after a successful save; a refused or failed one leaves the typing in place and
    // the list locked.
    setBrowsing(true);
}

void Sectors::CancelBttn_Click()
{
    Locations->requery();
    showList();
    setBrowsing(true);
}

void Sectors::DelBttn_Click()
{
    // An empty LID means no stored sector is shown, so there is nothing to delete.
    if (!Locations->recordset().hasRow() || LID->text().isEmpty())
        return;
    const qint64 id = LID->text().toLongLong();
    if (id == FixedSectorId) {
        refuse(QStringLiteral("You cannot delete this sector."), QStringLiteral("Cannot Delete"));
        LocName->setFocus();
        return;
    }
    // Checked before the confirmation, so the user isn't asked about a delete that would then be
    // refused.
    if (sectorInUse(m_parent.KLVXconn, id)) {
        refuse(QStringLiteral("There have been customers recorded for the selected sector."),
               QStringLiteral("Cannot Delete"));
        return;
    }
    if (!ui::confirmDestroy(QStringLiteral("Are you sure, you want to delete this sector, ") + Locations->recordset().text("SectorName")
                                + QLatin1Char('?'),
                            QStringLiteral("Delete Confirmation")))
        return;
    try {
        if (!m_shown->write(ui::ShownRecord::Action::Delete, [&] {
                Locations->recordset().remove();
                return QVariant();
            }))
            return;
    } catch (const db::Error& e) {
        refuse(db::failureText(QStringLiteral("The entry could not be deleted."), e), QStringLiteral("Cannot Delete"));
    }
    // Also runs after a database error, so the list again shows the rows as the database has them.
    Locations->requery();
    showList();
}

void Sectors::keyPressEvent(QKeyEvent* event)
{
    // Esc presses Cancel; the dialog stays open.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Going through the button runs the same path as a mouse click. The return keeps the key
        // from QDialog, which would close the dialog.
        CancelBttn->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Sectors::closeEvent(QCloseEvent* event)
{
    // Closing drops an unsaved addition or change.
    Locations->requery();
    QDialog::closeEvent(event);
}

} // namespace accounts

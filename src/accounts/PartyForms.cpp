/*
 * Defines the customer, supplier and bank forms as variations of PartyForm, each with its
 * captions, its box table and its grid rows. Customers add four pick lists, which are refilled
 * when they get the focus and take part in showing, checking and saving an account. Suppliers add
 * nothing of their own, while banks swap two box indexes and compose the account name from two
 * other boxes. Each constructor ends with finishSetup, Form_Load and the tab order, after the
 * form's own widgets and settings are in place.
 */
#include "accounts/PartyForms.h"
#include "accounts/Log.h"

#include "accounts/RegionListCascade.h"
#include "platform/db/Connection.h"
#include "platform/ui/InputIdioms.h"
#include "platform/ui/ShownRecord.h"
#include "platform/ui/TabOrder.h"
#include "shell/Parent.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace accounts {

namespace {

// Label (empty: never visible) and most characters of each box, by index.
using BoxTable = std::array<std::pair<const char*, int>, 15>;

// The position in the table is the index in AccBox, so entries may be changed but not reordered.
std::array<PartyForm::BoxSpec, 15> boxes(const BoxTable& specs)
{
    std::array<PartyForm::BoxSpec, 15> out;
    for (std::size_t i = 0; i < 15; ++i)
        out[i] = {QString::fromUtf8(specs[i].first), specs[i].second};
    return out;
}

// Customers and suppliers show the same boxes; the web-site label differs by a blank.
std::array<PartyForm::BoxSpec, 15> tradeBoxes(const char* website)
{
    // Boxes 2, 3 and 4 hold the branch, account title and account number of a bank account. They
    // have no label here, so they stay hidden, and TradeRows leaves them out.
    return boxes(BoxTable{{{"Contact Person", 255},
                                     {"Address", 255},
                                     {"", 0},
                                     {"", 0},
                                     {"", 0},
                                     {"Telephone", 255},
                                     {"Mobile", 255},
                                     {"Fax ", 255},
                                     {"E-Mail", 255},
                                     {website, 255},
                                     {"G.S.T. Reg. No.", 255},
                                     {"N.T.N. ", 255},
                                     {"Credit Limit ", 14},
                                     {"Credit Days", 3},
                                     {"Remarks", 255}}});
}

// Each inner list is one grid row. The nine rows start at grid row 2, so row 11 is the next free
// one, where the customer form puts its lists.
const std::vector<std::vector<int>> TradeRows{{0}, {1}, {5}, {6, 7}, {8}, {9}, {10, 11}, {12, 13}, {14}};

QPushButton* smallButton(const QString& name, QWidget* owner)
{
    auto* b = new QPushButton(QStringLiteral(".."), owner);
    b->setObjectName(name);
    // In a dialog, an auto-default button can be triggered by Enter pressed in another field,
    // which would open a list window by surprise.
    b->setAutoDefault(false);
    b->setFixedWidth(28);
    return b;
}

QComboBox* pickList(const QString& name, QWidget* owner)
{
    auto* list = new QComboBox(owner);
    list->setObjectName(name);
    ui::makePickList(list);
    return list;
}

} // namespace

// ---- customers ---------------------------------------------------------------------------

ModifyCustomers::ModifyCustomers(shell::Parent& parent, QWidget* owner)
    : PartyForm(parent, ChartForm::Customers, CustomersType,
                {QStringLiteral("Customers"), QStringLiteral("CUSTOMERS"), QStringLiteral("Customer Type"),
                 QStringLiteral("Sub Type Code"), QStringLiteral("Customer Type"), QStringLiteral("List of Customers"),
                 QStringLiteral("Press:  Ctrl+N to add new customer, Ctrl+S to save changes and ESC to cancel changes")},
                tradeBoxes("Website "), TradeRows, owner)
{
    // The base constructor has already placed the boxes and set m_nextGridRow, on which the layout
    // below depends.
    setObjectName(QStringLiteral("ModifyCustomers"));
    RegionList1 = pickList(QStringLiteral("RegionList1"), L3Frame);
    RegionList2 = pickList(QStringLiteral("RegionList2"), L3Frame);
    SectorList = pickList(QStringLiteral("SectorList"), L3Frame);
    EmpList = pickList(QStringLiteral("EmpList"), L3Frame);
    RegionBttn = smallButton(QStringLiteral("RegionBttn"), L3Frame);
    SectorBttn = smallButton(QStringLiteral("SectorBttn"), L3Frame);
    EmpBttn = smallButton(QStringLiteral("EmpBttn"), L3Frame);

    // Puts a list and its button into one grid cell, with the list taking the spare width. A null
    // button leaves the list alone in the cell, as for the sub-region.
    auto withButton = [this](QComboBox* list, QPushButton* b) {
        auto* row = new QHBoxLayout;
        row->setSpacing(2);
        row->addWidget(list, 1);
        if (b)
            row->addWidget(b);
        return row;
    };
    // With TradeRows this is 11, so the regions go in row 11 and the sector and account manager in
    // row 12.
    int row = m_nextGridRow;
    m_accountGrid->addWidget(new QLabel(QStringLiteral("Region"), L3Frame), row, 0);
    m_accountGrid->addLayout(withButton(RegionList1, RegionBttn), row, 1);
    m_accountGrid->addWidget(new QLabel(QStringLiteral("Sub-Region "), L3Frame), row, 2);
    m_accountGrid->addLayout(withButton(RegionList2, nullptr), row, 3);
    ++row;
    m_accountGrid->addWidget(new QLabel(QStringLiteral("Business Sector"), L3Frame), row, 0);
    m_accountGrid->addLayout(withButton(SectorList, SectorBttn), row, 1);
    m_accountGrid->addWidget(new QLabel(QStringLiteral("Acc. Manager "), L3Frame), row, 2);
    m_accountGrid->addLayout(withButton(EmpList, EmpBttn), row, 3);
    resize(820, 720);
    m_shownAccount->watch(RegionList1, QStringLiteral("Region"));
    m_shownAccount->watch(RegionList2, QStringLiteral("Sub-Region"));
    m_shownAccount->watch(SectorList, QStringLiteral("Business Sector"));
    m_shownAccount->watch(EmpList, QStringLiteral("Acc. Manager"));

    for (QComboBox* list : {RegionList1, RegionList2, SectorList, EmpList}) {
        // The signal also fires when code fills a list or shows an account, so showing() is tested
        // before the change counts as an edit.
        connect(list, &QComboBox::currentTextChanged, this, [this] {
            if (!showing())
                accountEdited();
        });
    }
    // The sub-region list always offers the sub-regions of the main region shown.
    connect(RegionList1, &QComboBox::currentTextChanged, this,
            [this] { regionListCascade(m_parent.KLVXconn, RegionList1, RegionList2); });
    connect(RegionBttn, &QPushButton::clicked, this, &ModifyCustomers::RegionBttn_Click);
    connect(SectorBttn, &QPushButton::clicked, this, &ModifyCustomers::SectorBttn_Click);
    connect(EmpBttn, &QPushButton::clicked, this, &ModifyCustomers::EmpBttn_Click);

    // The lists are filled before Form_Load, because the first account shown sets its values by
    // looking them up in those lists.
    finishSetup();
    loadLists();
    Form_Load();
    ui::tabOrderFromScreen(this);
}

// RegionList2 is not filled here: its entries depend on the main region and come from
// regionListCascade when the text of RegionList1 changes. The three reads share one try block, so
// a failure leaves the later lists unfilled.
void ModifyCustomers::loadLists()
{
    try {
        quietly([&] {
            ui::fillPickList(RegionList1, readMainRegions(m_parent.KLVXconn));
            ui::fillPickList(SectorList, readSectors(m_parent.KLVXconn));
            ui::fillPickList(EmpList, readEmployees(m_parent.KLVXconn));
        });
    } catch (const db::Error& e) {
        reportFailure(windowTitle(), db::failureText(QStringLiteral("The lists of this window could not be read."), e));
    }
}

// The base fills the text boxes and this adds the four lists. Without a row, both the index and
// the edit text are cleared, because the lists hold text as well as a selection.
void ModifyCustomers::showAccountDetails(const AccountRow* row)
{
    PartyForm::showAccountDetails(row);
    if (!row) {
        for (QComboBox* list : {RegionList1, RegionList2, SectorList, EmpList}) {
            list->setCurrentIndex(-1);
            list->setEditText(QString());
        }
        return;
    }
    // The main region must be set first: its change refills RegionList2, and only then can the
    // sub-region of this account be found there.
    ui::setPickListValue(RegionList1, row->Region1ID);
    ui::setPickListValue(RegionList2, row->Region2ID);
    ui::setPickListValue(SectorList, row->SectorID);
    ui::setPickListValue(EmpList, row->EmpID);
}

void ModifyCustomers::presetNewAccount()
{
    PartyForm::presetNewAccount();
    // Main region, sub-region and sector 1 are the built-in rows; employee 2 the usual manager.
    ui::setPickListValue(RegionList1, 1);
    // Again after the main region, whose change loads the sub-regions from which this value is
    // chosen.
    ui::setPickListValue(RegionList2, 1);
    ui::setPickListValue(SectorList, 1);
    ui::setPickListValue(EmpList, 2);
}

// The four results are matched to the members of PartyListsMatch by position. A list that gives no
// value counts as not matching, which lets the check refuse the save instead of writing a default.
PartyListsMatch ModifyCustomers::listsMatch() const
{
    return {ui::pickListValue(RegionList1).has_value(), ui::pickListValue(RegionList2).has_value(),
            ui::pickListValue(SectorList).has_value(), ui::pickListValue(EmpList).has_value()};
}

// gatherAccountDetails calls this after the check has seen the result of listsMatch. The fallbacks
// are the values that PartyForm writes for the other forms: 0 for no manager and 1 for the sector
// and both regions.
void ModifyCustomers::writeCustomerColumns(AccountRow& row) const
{
    row.EmpID = ui::pickListValue(EmpList).value_or(0);
    row.SectorID = ui::pickListValue(SectorList).value_or(1);
    row.Region1ID = ui::pickListValue(RegionList1).value_or(1);
    row.Region2ID = ui::pickListValue(RegionList2).value_or(1);
}

// Targets not handled here go on to PartyForm for the credit boxes and from there to
// AccountPanels.
void ModifyCustomers::focusFor(Focus focus)
{
    switch (focus) {
    case Focus::RegionList1:
        RegionList1->setFocus();
        break;
    case Focus::RegionList2:
        RegionList2->setFocus();
        break;
    case Focus::SectorList:
        SectorList->setFocus();
        break;
    case Focus::EmpList:
        EmpList->setFocus();
        break;
    default:
        PartyForm::focusFor(focus);
        break;
    }
}

// Refilling on focus brings in entries that were added or renamed in the meantime, for example in
// the windows behind the small buttons. The event is then passed on in any case, so the key filter
// and the base class still see it.
bool ModifyCustomers::eventFilter(QObject* watched, QEvent* event)
{
    if (ui::refillOnFocus(event)) {
        if (watched == RegionList1)
            RegionList1_GotFocus();
        else if (watched == RegionList2)
            RegionList2_GotFocus();
        else if (watched == SectorList)
            SectorList_GotFocus();
        else if (watched == EmpList)
            EmpList_GotFocus();
    }
    return PartyForm::eventFilter(watched, event);
}

// Runs inside quietly because refilling the list changes its text for a moment or more, which must
// not mark the account as edited. A failed read is logged without a message box, since this can
// happen at each change of focus.
void ModifyCustomers::RegionList1_GotFocus()
{
    try {
        quietly([&] { ui::fillPickList(RegionList1, readMainRegions(m_parent.KLVXconn)); });
    } catch (const db::Error& e) {
        // The list as it was still serves.
        qCWarning(accountsLog).noquote() << "The list of main regions could not be read again:" << e.message();
    }
}

// Goes through the same cascade as a change of the main region, so the list holds the sub-regions
// of the region shown now and not those of another.
void ModifyCustomers::RegionList2_GotFocus()
{
    try {
        quietly([&] { regionListCascade(m_parent.KLVXconn, RegionList1, RegionList2); });
    } catch (const db::Error& e) {
        // The list as it was still serves.
        qCWarning(accountsLog).noquote() << "The list of regions could not be read again:" << e.message();
    }
}

// Refills just this list; loadLists would read all three again each time the focus moves.
void ModifyCustomers::SectorList_GotFocus()
{
    try {
        quietly([&] { ui::fillPickList(SectorList, readSectors(m_parent.KLVXconn)); });
    } catch (const db::Error& e) {
        // The list as it was still serves.
        qCWarning(accountsLog).noquote() << "The list of sectors could not be read again:" << e.message();
    }
}

// An employee added in the window behind EmpBttn can be chosen here the next time the list gets
// the focus.
void ModifyCustomers::EmpList_GotFocus()
{
    try {
        quietly([&] { ui::fillPickList(EmpList, readEmployees(m_parent.KLVXconn)); });
    } catch (const db::Error& e) {
        // The list as it was still serves.
        qCWarning(accountsLog).noquote() << "The list of employees could not be read again:" << e.message();
    }
}

// Nothing is refilled when the window closes; the new regions arrive through RegionList1_GotFocus
// and RegionList2_GotFocus.
void ModifyCustomers::RegionBttn_Click()
{
    m_parent.windows().openModal(QStringLiteral("Regions"), this);
}

void ModifyCustomers::SectorBttn_Click()
{
    m_parent.windows().openModal(QStringLiteral("Sectors"), this);
}

void ModifyCustomers::EmpBttn_Click()
{
    m_parent.windows().openModal(QStringLiteral("Employees"), this);
}

// ---- suppliers ---------------------------------------------------------------------------

ModifySuppliers::ModifySuppliers(shell::Parent& parent, QWidget* owner)
    : PartyForm(parent, ChartForm::Suppliers, SuppliersType,
                {QStringLiteral("Vendors / Suppliers"), QStringLiteral("VENDORS / SUPPLIERS"),
                 QStringLiteral("Vendor / Supplier Type"), QStringLiteral("Sub Type Code"),
                 QStringLiteral("Supplier Type"), QStringLiteral("List of Vendors / Suppliers"),
                 QStringLiteral("Press:  Ctrl+N to add new supplier, Ctrl+S to save changes and ESC to cancel changes")},
                tradeBoxes("Website"), TradeRows, owner)
{
    // This form has no pick lists, so the defaults of PartyForm apply: the lists count as
    // matching, and each save writes manager 0 and sector and regions 1.
    setObjectName(QStringLiteral("ModifySuppliers"));
    resize(820, 660);
    finishSetup();
    Form_Load();
    ui::tabOrderFromScreen(this);
}

// ---- banks -------------------------------------------------------------------------------

ModifyBanks::ModifyBanks(shell::Parent& parent, QWidget* owner)
    : PartyForm(parent, ChartForm::Banks, BanksType,
                {QStringLiteral("Bank Accounts"), QStringLiteral("BANK ACCOUNTS"), QStringLiteral("Bank Account Type"),
                 QStringLiteral("Sub Type Code"), QStringLiteral("Account Type"),
                 QStringLiteral("List of Bank Accounts"),
                 QStringLiteral(
                     "Press:  Ctrl+N to add new bank account, Ctrl+S to save changes and ESC to cancel changes")},
                boxes(BoxTable{{{"Contact Person", 255},
                                          {"Address", 255},
                                          {"Branch", 0},
                                          {"Account Title", 0},
                                          {"Account No.", 0},
                                          {"Telephone", 255},
                                          {"Mobile", 255},
                                          {"Fax ", 255},
                                          {"E-Mail", 255},
                                          {"", 255},
                                          {"", 255},
                                          {"", 255},
                                          {"", 14},
                                          {"Bank Name", 255},
                                          {"Remarks", 255}}}),
                {{13}, {2}, {3}, {4}, {0}, {1}, {5}, {6, 7}, {8}, {14}}, owner)
{
    setObjectName(QStringLiteral("ModifyBanks"));
    // The bank name is kept in the Website column and shown in box 13, the first row of the form.
    // The credit days move to box 9, which has no label and stays hidden. Both indexes must be set
    // before Form_Load, or the first account would be shown with the two values exchanged.
    m_websiteBox = 13;
    m_creditDaysBox = 9;
    // The name is composed from the bank's name and the account number, never typed.
    AccCodeTxt->setReadOnly(true);
    resize(820, 660);
    finishSetup();
    Form_Load();
    ui::tabOrderFromScreen(this);
}

// The account name is read-only in this form, so a new account starts at the bank name, the first
// of the two boxes that the name is made from.
QWidget* ModifyBanks::newAccountFocus() const
{
    return AccBox[13];
}

// Waits for the release of the key because the box has taken the character by then; on the key
// press its text would still be the old one. The event goes on to PartyForm afterwards.
bool ModifyBanks::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease) {
        if (watched == AccBox[4])
            AccBox_KeyUp(4);
        else if (watched == AccBox[13])
            AccBox_KeyUp(13);
    }
    return PartyForm::eventFilter(watched, event);
}

// Composes the name again from the bank name in box 13 and the account number in box 4; other
// indexes are ignored.
void ModifyBanks::AccBox_KeyUp(int index)
{
    if (index != 4 && index != 13)
        return;
    const QString name = composeBankAccountName(boxText(13), boxText(4));
    // Keys that leave both texts alone, such as the arrows, end here, so moving through a box does
    // not mark the account as edited.
    if (name == AccCodeTxt->text())
        return;
    AccCodeTxt->setText(name);
    // setText does not fire textEdited, so the change of the name has to be reported here.
    accountEdited();
}

} // namespace accounts

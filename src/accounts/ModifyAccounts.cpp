/*
 * Runs the main-type panel of the chart of accounts, on top of the sub-type and account panels it
 * inherits. Picking, adding or saving a main type ends in MainCode_Change, which sets the details
 * link and reloads the sub types below. m_mainPos, L1AddMode and m_mainEdited together tell
 * whether a stored row, a new one or a changed one is shown, and a pending change locks the list
 * until Save or Cancel. Saves and deletes go through m_shownMain with the version of the row as it
 * was read, and after success the list is read again from the database.
 */
#include "accounts/ModifyAccounts.h"

#include "platform/db/Connection.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/InputIdioms.h"
#include "platform/ui/Service.h"
#include "platform/ui/ShownRecord.h"
#include "platform/ui/TabOrder.h"
#include "shell/Parent.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace accounts {

namespace {

// The strings are matched to the members of PanelCaptions by position, so swapping two of them
// puts captions in the wrong places without a compile error.
const PanelCaptions Captions{
    QStringLiteral("Chart of Accounts"),
    QStringLiteral("CHART OF ACCOUNTS"),
    QStringLiteral("Sub Account Types"),
    QStringLiteral("Sub Account Code"),
    QStringLiteral("Sub Account Type"),
    QStringLiteral("List of Accounts"),
    QStringLiteral("Press:  Ctrl+N to add new account, Ctrl+S to save changes and ESC to cancel changes"),
};

} // namespace

// The base constructor has already made L3Frame, m_layout and m_accountGrid, which this one
// extends. The widgets, m_shownMain and the connections must all exist before Form_Load runs,
// because loading ends in showMainType, which uses them without null tests.
ModifyAccounts::ModifyAccounts(shell::Parent& parent, QWidget* owner)
    : AccountPanels(parent, ChartForm::Accounts, Captions, owner)
{
    setObjectName(QStringLiteral("ModifyAccounts"));

    L1Frame = new QGroupBox(QStringLiteral("Main Account Types"), this);
    L1Frame->setObjectName(QStringLiteral("L1Frame"));
    L1List = new QListWidget(L1Frame);
    L1List->setObjectName(QStringLiteral("L1List"));
    MainCode = new QLineEdit(L1Frame);
    MainCode->setObjectName(QStringLiteral("MainCode"));
    // The code is never typed: it comes from the stored row or, while adding, from NextTypeCode.
    MainCode->setReadOnly(true);
    CatCodeTxt = new QLineEdit(L1Frame);
    CatCodeTxt->setObjectName(QStringLiteral("CatCodeTxt"));
    CatCodeTxt->setMaxLength(255);
    FSList = new QComboBox(L1Frame);
    FSList->setObjectName(QStringLiteral("FSList"));
    FSList->setEditable(true);
    // Typed text must not become a new entry, since an entry added that way would carry no
    // NatureID for chosenNature to return.
    FSList->setInsertPolicy(QComboBox::NoInsert);
    AddBttn = ui::formButton(QStringLiteral("Add"), QStringLiteral("AddBttn"), L1Frame);
    SaveBttn = ui::formButton(QStringLiteral("Save"), QStringLiteral("SaveBttn"), L1Frame);
    CancelBttn = ui::formButton(QStringLiteral("Cancel"), QStringLiteral("CancelBttn"), L1Frame);
    DelBttn = ui::formButton(QStringLiteral("Delete"), QStringLiteral("DelBttn"), L1Frame);
    PrintBttn[0] = ui::formButton(QStringLiteral("Chart"), QStringLiteral("PrintBttn0"), L1Frame);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Main Type Code"), L1Frame), 0, 0);
    grid->addWidget(MainCode, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Main Account Type"), L1Frame), 1, 0);
    grid->addWidget(CatCodeTxt, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Financial Statements Component"), L1Frame), 2, 0);
    grid->addWidget(FSList, 2, 1);
    grid->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {AddBttn, SaveBttn, CancelBttn, DelBttn})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(PrintBttn[0]);
    auto* right = new QVBoxLayout;
    right->addLayout(grid);
    right->addStretch(1);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(L1Frame);
    ui::takeRoomBeside(L1List, 260);
    L1List->setMinimumHeight(90);
    layout->addWidget(L1List, 2);
    layout->addLayout(right, 3);
    m_layout->insertWidget(1, L1Frame);

    DetailLbl = new QPushButton(L3Frame);
    DetailLbl->setObjectName(QStringLiteral("DetailLbl"));
    DetailLbl->setFlat(true);
    DetailLbl->setAutoDefault(false);
    DetailLbl->setCursor(Qt::PointingHandCursor);
    DetailLbl->setStyleSheet(QStringLiteral("QPushButton { color: #0000c0; text-decoration: underline; "
                                            "border: none; text-align: left; } QPushButton:disabled { color: gray; }"));
    // Stays hidden until MainCode_Change meets a main type that has a party form.
    DetailLbl->setVisible(false);
    m_accountGrid->addWidget(DetailLbl, 2, 0, 1, 4);
    resize(760, 640);

    // The callback refreshes the shown name from the database and returns the stored version, or
    // nullopt when there is no such row.
    m_shownMain = new ui::ShownRecord(this, parent.KLVXconn, QStringLiteral("AccLevel1"), QStringLiteral("TypeID"),
                                      [this] { return showStoredMainType(); });
    m_shownMain->watch(CatCodeTxt, QStringLiteral("Main Account Type"));

    ui::selectAllOnFocus(CatCodeTxt);
    ui::onMasterListPick(L1List, [this](int position) { L1List_Click(position); });
    // textEdited fires for typing but not for setText, so filling the box from code does not mark
    // the main type as edited. After the first keystroke the states are already set, and in add
    // mode the panel is busy anyway, so both cases return early.
    connect(CatCodeTxt, &QLineEdit::textEdited, this, [this] {
        if (showing() || L1AddMode || m_mainEdited)
            return;
        m_mainEdited = true;
        applyStates();
    });
    // currentTextChanged also fires when code fills or clears the list, hence the showing() test.
    // While the user types, a new code is worked out at each change of the text.
    connect(FSList, &QComboBox::currentTextChanged, this, [this] {
        if (!showing())
            NextTypeCode();
    });
    connect(AddBttn, &QPushButton::clicked, this, &ModifyAccounts::AddBttn_Click);
    connect(SaveBttn, &QPushButton::clicked, this, &ModifyAccounts::SaveBttn_Click);
    connect(CancelBttn, &QPushButton::clicked, this, &ModifyAccounts::CancelBttn_Click);
    connect(DelBttn, &QPushButton::clicked, this, &ModifyAccounts::DelBttn_Click);
    connect(DetailLbl, &QPushButton::clicked, this, &ModifyAccounts::DetailLbl_Click);
    connect(PrintBttn[0], &QPushButton::clicked, this, [this] { PrintBttn_Click(0); });

    finishSetup();
    Form_Load();
    ui::tabOrderFromScreen(this);
}

// The natures are loaded before the main types because showNature looks up a row's NatureID among
// the entries of FSList. Both reads share one try block, so if the natures fail the main types are
// not read either.
void ModifyAccounts::Form_Load()
{
    try {
        m_natures = readNatures(m_parent.KLVXconn);
        // Adding the first entry to an empty combo box makes it current and fires
        // currentTextChanged, which must not be taken for a choice by the user.
        quietly([&] {
            FSList->clear();
            for (const NatureRow& n : m_natures)
                FSList->addItem(n.AccNatureTop, n.NatureID);
        });
        reloadMainTypes();
    } catch (const db::Error& e) {
        reportFailure(QStringLiteral("Chart of Accounts"),
                      db::failureText(QStringLiteral("The chart of accounts could not be read."), e));
    }
}

// The inherited panels ask here for the parent of their sub types. The answer is read from the
// box, so the code proposed for a main type not yet saved counts too; an empty box has no parent.
std::optional<qint64> ModifyAccounts::mainTypeCode() const
{
    return codeOf(MainCode);
}

// Reads the main types again, leaves add and edit mode, and shows the row with typeId, or the
// first row without one. The read comes first, so if it throws, both flags and the old rows stay
// as they were.
void ModifyAccounts::reloadMainTypes(std::optional<qint64> typeId)
{
    m_mainTypes = readMainTypes(m_parent.KLVXconn);
    L1AddMode = false;
    m_mainEdited = false;
    // With rows 110, 120 and 210, typeId 120 gives position 1, an unknown typeId keeps 0, and an
    // empty table gives -1, which clears the panel.
    int position = m_mainTypes.empty() ? -1 : 0;
    for (std::size_t i = 0; typeId && i < m_mainTypes.size(); ++i) {
        if (m_mainTypes[i].TypeID == *typeId)
            position = int(i);
    }
    QStringList names;
    for (const MainTypeRow& r : m_mainTypes)
        names << r.Type;
    ui::fillMasterList(L1List, names, position);
    showMainType(position);
}

// Shows the row at position, or empties the panel for -1. The boxes are filled before
// MainCode_Change is called, because that method and the sub types it reloads work from the text
// of MainCode.
void ModifyAccounts::showMainType(int position)
{
    m_mainPos = position;
    quietly([&] {
        if (position >= 0) {
            const MainTypeRow& row = m_mainTypes[std::size_t(position)];
            MainCode->setText(QString::number(row.TypeID));
            CatCodeTxt->setText(row.Type);
            showNature(row.NatureID);
            L1List->setCurrentRow(position);
        } else {
            MainCode->clear();
            CatCodeTxt->clear();
            FSList->setCurrentIndex(-1);
            FSList->setEditText(QString());
        }
    });
    // The version belongs to the row as it was read into m_mainTypes, so it must be passed on
    // together with that row's TypeID.
    if (position >= 0)
        m_shownMain->shown(m_mainTypes[std::size_t(position)].TypeID, m_mainTypes[std::size_t(position)].Version);
    else
        m_shownMain->none();
    MainCode_Change();
}

// Refreshes one row in place instead of calling reloadMainTypes, which would also reload the sub
// types and leave edit mode. Returns nullopt when no stored row is shown, as in add mode, or when
// the row no longer exists.
std::optional<qint64> ModifyAccounts::showStoredMainType()
{
    if (m_mainPos < 0)
        return std::nullopt;
    const qint64 code = m_mainTypes[std::size_t(m_mainPos)].TypeID;
    for (const MainTypeRow& row : readMainTypes(m_parent.KLVXconn)) {
        if (row.TypeID != code)
            continue;
        // SaveBttn_Click starts from this copy, so the columns that the panel does not edit must
        // be the stored ones as well.
        m_mainTypes[std::size_t(m_mainPos)] = row;
        quietly([&] {
            if (QListWidgetItem* name = L1List->item(m_mainPos))
                name->setText(row.Type);
            CatCodeTxt->setText(row.Type);
        });
        return row.Version;
    }
    return std::nullopt;
}

// findData returns -1 for a nature that is not in the list; the text is then emptied too, so that
// no other component seems to belong to the row.
void ModifyAccounts::showNature(qint64 natureId)
{
    const int at = FSList->findData(natureId);
    FSList->setCurrentIndex(at);
    if (at < 0)
        FSList->setEditText(QString());
}

// Matches the whole text without regard to case, so "assets" finds an entry "Assets" but "ass"
// finds none. The result is the NatureID kept with the entry, not its position in the list.
std::optional<qint64> ModifyAccounts::chosenNature() const
{
    const int at = FSList->findText(FSList->currentText(), Qt::MatchFixedString);
    if (FSList->currentText().isEmpty() || at < 0)
        return std::nullopt;
    return FSList->itemData(at).toLongLong();
}

// Nothing is connected to changes of MainCode, so whoever sets its text must call this afterwards.
void ModifyAccounts::MainCode_Change()
{
    if (const std::optional<qint64> code = codeOf(MainCode)) {
        switch (*code) {
        case BanksType:
            DetailLbl->setText(QStringLiteral("Click Here to Record Details of Bank Accounts ...."));
            DetailLbl->setVisible(true);
            break;
        case CustomersType:
            DetailLbl->setText(QStringLiteral("Click Here to Record Details of Customers ...."));
            DetailLbl->setVisible(true);
            break;
        case SuppliersType:
            DetailLbl->setText(QStringLiteral("Click Here to Record Details of Suppliers / Vendors ...."));
            DetailLbl->setVisible(true);
            break;
        default:
            DetailLbl->setVisible(false);
            break;
        }
    }
    // Also runs when the code is empty, since the lower panels must not go on showing the sub
    // types of the previous main type.
    reloadSubTypes();
}

// A pick is ignored while any of the three panels has a pending change, because showing another
// main type would reload the lower panels and lose it.
void ModifyAccounts::L1List_Click(int position)
{
    if (upperBusy() || l2Busy() || l3Busy() || position < 0 || position >= int(m_mainTypes.size()))
        return;
    showMainType(position);
}

void ModifyAccounts::EnableSubTypePanel()
{
    applyStates();
}

// A pending change in a lower panel locks this whole panel. A pending change here locks the list,
// Add and Delete, but leaves Save and Cancel usable, as they are the ways out.
void ModifyAccounts::applyUpperStates(bool lowerBusy)
{
    const bool busy = upperBusy();
    L1Frame->setEnabled(!lowerBusy);
    L1List->setEnabled(!busy);
    AddBttn->setEnabled(!busy);
    DelBttn->setEnabled(!busy);
    // The nature decides the generated code and is written only for a new main type, so it cannot
    // be changed on a stored one.
    FSList->setEnabled(L1AddMode);
    // Leaving for a party form would drop a pending account.
    DetailLbl->setEnabled(!l3Busy());
}

// Prepares an empty panel; nothing is written until Save. The new state is m_mainPos -1 together
// with L1AddMode, while -1 without it means that no main type is shown.
void ModifyAccounts::AddBttn_Click()
{
    if (upperBusy())
        return;
    L1AddMode = true;
    m_mainPos = -1;
    m_shownMain->none();
    quietly([&] {
        L1List->clearSelection();
        L1List->setCurrentRow(-1);
        MainCode->clear();
        CatCodeTxt->clear();
        FSList->setCurrentIndex(-1);
        FSList->setEditText(QString());
    });
    // No code until a component is chosen: the lower panels empty.
    MainCode_Change();
    FSList->setFocus();
}

// Proposes a code for the chosen component. Outside add mode it returns at once, so the code of a
// stored row never changes. If the text matches no component or the read fails, the box is emptied
// rather than left with the code of an earlier choice.
void ModifyAccounts::NextTypeCode()
{
    if (!L1AddMode)
        return;
    std::optional<qint64> code;
    if (const std::optional<qint64> nature = chosenNature()) {
        try {
            code = nextMainTypeCode(m_parent.KLVXconn, *nature);
        } catch (const db::Error& e) {
            reportFailure(CannotSaveTitle, db::failureText(QStringLiteral("The change could not be saved."), e));
        }
    }
    quietly([&] { MainCode->setText(code ? QString::number(*code) : QString()); });
    MainCode_Change();
}

// Checks the input, builds the row, writes it through m_shownMain and reads the list again. When
// the check, the version test or the database stops the save, it returns before the reload, and
// add or edit mode stays on.
void ModifyAccounts::SaveBttn_Click()
{
    const std::optional<qint64> code = codeOf(MainCode);
    // The lines below dereference code and index m_mainTypes with m_mainPos, so they depend on
    // this check refusing an empty code and the state where nothing is shown.
    if (const auto refusal = checkMainTypeSave(m_mainPos >= 0 || L1AddMode, L1AddMode, code, CatCodeTxt->text())) {
        refuse(*refusal);
        return;
    }
    // An edit starts from the stored row so that columns not shown here, and its NatureID, are
    // kept.
    MainTypeRow row = L1AddMode ? MainTypeRow{} : m_mainTypes[std::size_t(m_mainPos)];
    row.TypeID = *code;
    row.Type = CatCodeTxt->text();
    if (L1AddMode)
        row.NatureID = chosenNature().value_or(0);
    try {
        // Refused when another window or copy saved the main type since it was shown.
        if (!m_shownMain->write(ui::ShownRecord::Action::Save, [&] {
                saveMainType(m_parent.KLVXconn, row, L1AddMode);
                return QVariant(row.TypeID);
            }))
            return;
    } catch (const db::Error& e) {
        reportFailure(CannotSaveTitle, db::failureText(QStringLiteral("The change could not be saved."), e));
        return;
    }
    // Reading again ends both modes, selects the saved row at its place in the list and picks up
    // its new version.
    reloadMainTypes(row.TypeID);
    L1List->setFocus();
}

// Cancelling an edit of 120 shows 120 again as stored. Cancelling an addition has no stored code
// to return to, so the first main type is shown.
void ModifyAccounts::CancelBttn_Click()
{
    if (m_mainPos < 0 && !L1AddMode)
        return;
    const std::optional<qint64> keep = L1AddMode ? std::nullopt : codeOf(MainCode);
    reloadMainTypes(keep);
    L1List->setFocus();
}

// The order matters: refusals come before the question, so the user is not asked to confirm a
// delete that cannot go ahead, and the write comes last.
void ModifyAccounts::DelBttn_Click()
{
    if (upperBusy())
        return;
    // Taken from the stored row rather than from the text box.
    const std::optional<qint64> code =
        m_mainPos >= 0 ? std::optional(m_mainTypes[std::size_t(m_mainPos)].TypeID) : std::nullopt;
    try {
        // The sub types are read from the database at this moment, since the panel below may be
        // out of date.
        const bool holdsSubTypes = code && !readSubTypes(m_parent.KLVXconn, *code).empty();
        if (const auto refusal = checkMainTypeDelete(code.has_value(), code.value_or(0), holdsSubTypes)) {
            refuse(*refusal);
            return;
        }
        if (!ui::confirmDestroy(mainTypeDeleteQuestion(m_mainTypes[std::size_t(m_mainPos)].Type), DeleteConfirmationTitle))
            return;
        if (!m_shownMain->write(ui::ShownRecord::Action::Delete, [&] {
                deleteMainType(m_parent.KLVXconn, code.value_or(0));
                return QVariant();
            }))
            return;
    } catch (const db::Error& e) {
        reportFailure(CannotDeleteTitle, db::failureText(QStringLiteral("The entry could not be deleted."), e));
        return;
    }
    reloadMainTypes();
}

// The three codes must stay in step with the cases in MainCode_Change that show the link. An empty
// or other code opens nothing.
void ModifyAccounts::DetailLbl_Click()
{
    QString form;
    const QString code = MainCode->text();
    if (code == QLatin1String("110"))
        form = QStringLiteral("ModifyBanks");
    else if (code == QLatin1String("120"))
        form = QStringLiteral("ModifyCustomers");
    else if (code == QLatin1String("210"))
        form = QStringLiteral("ModifySuppliers");
    else
        return;
    // The party form closes this one as it loads; it opens over the main window.
    m_parent.windows().openModal(form);
}

// reloadMainTypes already reloads the sub types, but without a particular row; the second call
// then selects level2Id. In the opposite order the selection would be lost.
void ModifyAccounts::showSubTypeOf(qint64 typeId, qint64 level2Id)
{
    reloadMainTypes(typeId);
    reloadSubTypes(level2Id);
}

void ModifyAccounts::focusFor(Focus focus)
{
    switch (focus) {
    case Focus::MainName:
        CatCodeTxt->setFocus();
        break;
    case Focus::NatureList:
        FSList->setFocus();
        break;
    default:
        AccountPanels::focusFor(focus);
        break;
    }
}

} // namespace accounts

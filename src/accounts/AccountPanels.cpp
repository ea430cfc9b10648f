/*
 * Keeps two linked lists, the sub types and the accounts of the one shown, in step with the
 * database and the boxes beside them. Showing a sub type fills SubCode, and the accounts are then
 * read by that code; their reload ends in applyStates, which derives from the busy flags what can
 * be used. Saves and deletions pass the rule checks, write through a ShownRecord and then read the
 * rows again instead of patching the lists. A derived form supplies the main type and its own
 * fields, and calls finishSetup once its controls exist.
 */
#include "accounts/AccountPanels.h"
#include "accounts/Log.h"

#include "accounts/AccListPrint.h"
#include "platform/db/Connection.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/InputIdioms.h"
#include "platform/ui/Service.h"
#include "platform/ui/ShownRecord.h"
#include "shell/Parent.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace accounts {

namespace {

// Keeps the order of the rows, so that a position in L3List is also the index into m_accounts; the
// click and show methods rely on that.
QStringList accountNames(const std::vector<AccountRow>& rows)
{
    QStringList names;
    for (const AccountRow& r : rows)
        names << r.AccName;
    return names;
}

} // namespace

// Builds and connects the controls but reads no rows: mainTypeCode is pure virtual, and the
// derived part that answers it does not exist yet while this constructor runs. The first
// reloadSubTypes has to come later.
AccountPanels::AccountPanels(shell::Parent& parent, ChartForm form, const PanelCaptions& captions, QWidget* owner)
    : QDialog(owner), m_parent(parent), m_form(form)
{
    setWindowTitle(captions.windowTitle);

    QLabel* heading = ui::headingLabel(captions.heading, this, 1.4);
    heading->setObjectName(QStringLiteral("Heading"));

    // Sub-type panel.
    L2Frame = new QGroupBox(captions.subFrame, this);
    L2Frame->setObjectName(QStringLiteral("L2Frame"));
    L2List = new QListWidget(L2Frame);
    L2List->setObjectName(QStringLiteral("L2List"));
    SubCode = ui::textBox(QStringLiteral("SubCode"), 255, L2Frame);
    SubCode->setReadOnly(true);
    SubCatCodeTxt = ui::textBox(QStringLiteral("SubCatCodeTxt"), 255, L2Frame);
    AddBttn2 = ui::formButton(QStringLiteral("Add"), QStringLiteral("AddBttn2"), L2Frame);
    SaveBttn2 = ui::formButton(QStringLiteral("Save"), QStringLiteral("SaveBttn2"), L2Frame);
    CancelBttn2 = ui::formButton(QStringLiteral("Cancel"), QStringLiteral("CancelBttn2"), L2Frame);
    DelBttn2 = ui::formButton(QStringLiteral("Delete"), QStringLiteral("DelBttn2"), L2Frame);
    // This panel's button prints the whole main type, hence index 1; the account panel's button
    // has index 2 for a single sub type. PrintBttn[0] is not made here and stays null until a form
    // sets it.
    PrintBttn[1] = ui::formButton(QStringLiteral("Chart"), QStringLiteral("PrintBttn1"), L2Frame);

    auto* subGrid = new QGridLayout;
    subGrid->addWidget(new QLabel(captions.subCodeLabel, L2Frame), 0, 0);
    subGrid->addWidget(SubCode, 0, 1);
    subGrid->addWidget(new QLabel(captions.subNameLabel, L2Frame), 1, 0);
    subGrid->addWidget(SubCatCodeTxt, 1, 1);
    subGrid->setColumnStretch(1, 1);
    subGrid->setRowStretch(2, 1);
    auto* subButtons = new QHBoxLayout;
    for (QPushButton* b : {AddBttn2, SaveBttn2, CancelBttn2, DelBttn2})
        subButtons->addWidget(b);
    subButtons->addStretch(1);
    subButtons->addWidget(PrintBttn[1]);
    auto* subRight = new QVBoxLayout;
    subRight->addLayout(subGrid, 1);
    subRight->addLayout(subButtons);
    auto* subLayout = new QHBoxLayout(L2Frame);
    ui::takeRoomBeside(L2List, 260);
    // Three names at least: the panel gives the account's boxes their room on a short screen.
    L2List->setMinimumHeight(L2List->fontMetrics().lineSpacing() * 3 + 8);
    subLayout->addWidget(L2List, 2);
    subLayout->addLayout(subRight, 3);

    // Account panel.
    L3Frame = new QGroupBox(captions.accFrame, this);
    L3Frame->setObjectName(QStringLiteral("L3Frame"));
    L3List = new QListWidget(L3Frame);
    L3List->setObjectName(QStringLiteral("L3List"));
    AccCode = ui::textBox(QStringLiteral("AccCode"), 255, L3Frame);
    AccCode->setReadOnly(true);
    AccCodeTxt = ui::textBox(QStringLiteral("AccCodeTxt"), 255, L3Frame);
    // Never shown, the box only carries the account's Default flag: showAccountRow sets it from
    // the row and SaveBttn3_Click writes it back, so that saving a changed name does not lose the
    // flag.
    AccDefault = new QCheckBox(L3Frame);
    AccDefault->setObjectName(QStringLiteral("AccDefault"));
    AccDefault->setVisible(false);
    AddBttn3 = ui::formButton(QStringLiteral("Add"), QStringLiteral("AddBttn3"), L3Frame);
    SaveBttn3 = ui::formButton(QStringLiteral("Save"), QStringLiteral("SaveBttn3"), L3Frame);
    CancelBttn3 = ui::formButton(QStringLiteral("Cancel"), QStringLiteral("CancelBttn3"), L3Frame);
    DelBttn3 = ui::formButton(QStringLiteral("Delete"), QStringLiteral("DelBttn3"), L3Frame);
    FindBttn = ui::formButton(QStringLiteral("Find"), QStringLiteral("FindBttn"), L3Frame);
    PrintBttn[2] = ui::formButton(QStringLiteral("Chart"), QStringLiteral("PrintBttn2"), L3Frame);
    SCFrame = new QLabel(captions.hint, this);
    SCFrame->setObjectName(QStringLiteral("SCFrame"));
    // The hint comes and goes with the account panel; its room stays, so that the panels
    // above it keep their places.
    QSizePolicy hintPolicy = SCFrame->sizePolicy();
    hintPolicy.setRetainSizeWhenHidden(true);
    SCFrame->setSizePolicy(hintPolicy);

    m_accountGrid = new QGridLayout;
    m_accountGrid->addWidget(new QLabel(QStringLiteral("Account Code"), L3Frame), 0, 0);
    m_accountGrid->addWidget(AccCode, 0, 1);
    m_accountGrid->addWidget(new QLabel(QStringLiteral("Account Name"), L3Frame), 1, 0);
    m_accountGrid->addWidget(AccCodeTxt, 1, 1, 1, 3);
    m_accountGrid->setColumnStretch(1, 1);
    m_accountGrid->setColumnStretch(3, 1);
    // A party's many boxes stand closer, so that its form keeps within a short screen.
    m_accountGrid->setVerticalSpacing(2);
    auto* accButtons = new QHBoxLayout;
    for (QPushButton* b : {AddBttn3, SaveBttn3, CancelBttn3, DelBttn3, FindBttn})
        accButtons->addWidget(b);
    accButtons->addStretch(1);
    accButtons->addWidget(PrintBttn[2]);
    auto* accRight = new QVBoxLayout;
    accRight->addLayout(m_accountGrid);
    accRight->addStretch(1);
    accRight->addLayout(accButtons);
    auto* accLayout = new QHBoxLayout(L3Frame);
    ui::takeRoomBeside(L3List, 260);
    accLayout->addWidget(L3List, 2);
    accLayout->addLayout(accRight, 3);

    m_layout = new QVBoxLayout(this);
    m_layout->addWidget(heading);
    m_layout->addWidget(L2Frame);
    m_layout->addWidget(L3Frame, 1);
    m_layout->addWidget(SCFrame);

    m_shownAccount = new ui::ShownRecord(this, parent.KLVXconn, QStringLiteral("AccLevel3"), QStringLiteral("AccCode"),
                                         [this] { return showStoredAccount(); });
    m_shownAccount->watch(AccCodeTxt, QStringLiteral("Account Name"));
    m_shownSub = new ui::ShownRecord(this, parent.KLVXconn, QStringLiteral("AccLevel2"), QStringLiteral("Level2ID"),
                                     [this] { return showStoredSubType(); });
    m_shownSub->watch(SubCatCodeTxt, captions.subNameLabel);

    ui::selectAllOnFocus({AccCode, AccCodeTxt, SubCatCodeTxt});
    ui::onMasterListPick(L2List, [this](int position) { L2List_Click(position); });
    ui::onMasterListPick(L3List, [this](int position) { L3List_Click(position); });
    // textEdited fires for typing, not for setText, so filling these boxes from a row does not
    // make a panel busy.
    connect(SubCatCodeTxt, &QLineEdit::textEdited, this, [this] { subTypeEdited(); });
    connect(AccCodeTxt, &QLineEdit::textEdited, this, [this] { accountEdited(); });
    connect(AddBttn2, &QPushButton::clicked, this, &AccountPanels::AddBttn2_Click);
    connect(SaveBttn2, &QPushButton::clicked, this, &AccountPanels::SaveBttn2_Click);
    connect(CancelBttn2, &QPushButton::clicked, this, &AccountPanels::CancelBttn2_Click);
    connect(DelBttn2, &QPushButton::clicked, this, &AccountPanels::DelBttn2_Click);
    connect(AddBttn3, &QPushButton::clicked, this, &AccountPanels::AddBttn3_Click);
    connect(SaveBttn3, &QPushButton::clicked, this, &AccountPanels::SaveBttn3_Click);
    connect(CancelBttn3, &QPushButton::clicked, this, &AccountPanels::CancelBttn3_Click);
    connect(DelBttn3, &QPushButton::clicked, this, &AccountPanels::DelBttn3_Click);
    connect(FindBttn, &QPushButton::clicked, this, &AccountPanels::FindBttn_Click);
    connect(PrintBttn[1], &QPushButton::clicked, this, [this] { PrintBttn_Click(1); });
    connect(PrintBttn[2], &QPushButton::clicked, this, [this] { PrintBttn_Click(2); });
}

AccountPanels::~AccountPanels() = default;

void AccountPanels::finishSetup()
{
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

bool AccountPanels::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && !ui::keyForPopup(watched)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The shortcuts come first, and a true result stops the key there. Otherwise Esc would
        // reach QDialog, which closes on it, and an unsaved account would go with the form.
        if (Form_KeyDown(key->key(), key->modifiers()))
            return true;
        // Enter on a focused button presses it (after Save the focus is on Add, ready for the next row).
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            // Pressing the focused button here and ending the event keeps QDialog from taking the
            // same Enter as a press of its default button.
            if (auto* b = qobject_cast<QPushButton*>(watched); b && b->isEnabled()) {
                b->click();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool AccountPanels::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // Of the three modifiers Ctrl must be the only one held: Ctrl+S counts, Ctrl+Shift+S does not.
    const bool ctrl = (modifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) == Qt::ControlModifier;
    const bool ours = (ctrl && (key == Qt::Key_N || key == Qt::Key_S)) || (key == Qt::Key_Escape && !ctrl);
    if (!ours)
        return false;
    // One of our keys is swallowed even while the account panel is off, for example while a sub
    // type is being changed: it does nothing then, but Esc does not close the dialog either.
    if (!L3Frame->isEnabled())
        return true;
    if (key == Qt::Key_N)
        AddBttn3_Click();
    else if (key == Qt::Key_S)
        SaveBttn3_Click();
    else
        CancelBttn3_Click();
    return true;
}

// ---- states ------------------------------------------------------------------------------

void AccountPanels::applyStates()
{
    // Derives everything from the current state, so it can be called again at will. While an
    // account's name is being changed, acc is true: L2Frame goes off as a whole, and in the
    // account panel the list, Add and Delete go off while Save and Cancel stay usable.
    const bool upper = upperBusy();
    const bool sub = l2Busy();
    const bool acc = l3Busy();
    const bool mainTypeShown = mainTypeCode().has_value();

    L2Frame->setEnabled(mainTypeShown && !upper && !acc);
    for (QWidget* w : {static_cast<QWidget*>(L2List), static_cast<QWidget*>(AddBttn2), static_cast<QWidget*>(DelBttn2)})
        w->setEnabled(!sub);

    EnableAccountPanel();
    for (QWidget* w : {static_cast<QWidget*>(L3List), static_cast<QWidget*>(AddBttn3), static_cast<QWidget*>(DelBttn3)})
        w->setEnabled(!acc);
    FindBttn->setEnabled(!acc || findWhileBusy());

    applyUpperStates(sub || acc);
}

void AccountPanels::EnableAccountPanel()
{
    // Without a sub type there is nothing to add an account to.
    const bool enabled = !m_subTypes.empty() && !upperBusy() && !l2Busy();
    L3Frame->setEnabled(enabled);
    SCFrame->setVisible(enabled);
}

// Only the first change counts: it makes the panel busy, and applyStates runs once rather than at
// each key stroke. A new row is already busy through L2AddMode, and a change made inside quietly
// is the program's own.
void AccountPanels::subTypeEdited()
{
    if (showing() || L2AddMode || m_subEdited)
        return;
    m_subEdited = true;
    applyStates();
}

void AccountPanels::accountEdited()
{
    if (showing() || L3AddMode || m_accEdited)
        return;
    m_accEdited = true;
    applyStates();
}

// ---- showing rows ------------------------------------------------------------------------

std::optional<qint64> AccountPanels::codeOf(const QLineEdit* box)
{
    // An empty box, or text that is no whole number, gives no code, which callers must keep apart
    // from a code of 0.
    bool ok = false;
    const qint64 code = box->text().toLongLong(&ok);
    return ok ? std::optional(code) : std::nullopt;
}

// The rows are read before any member changes, so a read that throws leaves the old rows and busy
// flags in place. After that an unsaved addition or change is dropped: callers must have saved it
// or mean to discard it.
void AccountPanels::reloadSubTypes(std::optional<qint64> level2Id)
{
    const std::optional<qint64> type = mainTypeCode();
    m_subTypes = type ? readSubTypes(m_parent.KLVXconn, *type) : std::vector<SubTypeRow>{};
    L2AddMode = false;
    m_subEdited = false;
    // With the codes 11, 12 and 13, a level2Id of 12 gives position 1; 99, or no level2Id, gives
    // 0, the first row; an empty list gives -1, which stands for no row shown.
    int position = m_subTypes.empty() ? -1 : 0;
    for (std::size_t i = 0; level2Id && i < m_subTypes.size(); ++i) {
        if (m_subTypes[i].Level2ID == *level2Id)
            position = int(i);
    }
    QStringList names;
    for (const SubTypeRow& r : m_subTypes)
        names << r.L2AccName;
    ui::fillMasterList(L2List, names, position);
    showSubType(position);
}

// position must be -1 or a valid index into m_subTypes, as it is not tested here. SubCode has to
// be filled before SubCode_Change runs at the end, because the accounts are read by the code in
// that box.
void AccountPanels::showSubType(int position)
{
    m_subPos = position;
    quietly([&] {
        if (position >= 0) {
            SubCode->setText(QString::number(m_subTypes[std::size_t(position)].Level2ID));
            SubCatCodeTxt->setText(m_subTypes[std::size_t(position)].L2AccName);
            L2List->setCurrentRow(position);
        } else {
            SubCode->clear();
            SubCatCodeTxt->clear();
        }
    });
    if (position >= 0)
        m_shownSub->shown(m_subTypes[std::size_t(position)].Level2ID, m_subTypes[std::size_t(position)].Version);
    else
        m_shownSub->none();
    SubCode_Change();
}

// Replaces only the row held and the name shown. Going through showSubType instead would end in
// SubCode_Change and read the accounts again. The sub types of the main type are all read and
// searched for the code; a new, unsaved one has no position and gives nothing.
std::optional<qint64> AccountPanels::showStoredSubType()
{
    const std::optional<qint64> type = mainTypeCode();
    if (m_subPos < 0 || !type)
        return std::nullopt;
    const qint64 code = m_subTypes[std::size_t(m_subPos)].Level2ID;
    for (const SubTypeRow& row : readSubTypes(m_parent.KLVXconn, *type)) {
        if (row.Level2ID != code)
            continue;
        m_subTypes[std::size_t(m_subPos)] = row;
        quietly([&] {
            if (QListWidgetItem* name = L2List->item(m_subPos))
                name->setText(row.L2AccName);
            SubCatCodeTxt->setText(row.L2AccName);
        });
        return row.Version;
    }
    return std::nullopt;
}

// m_accounts still holds the rows loaded before, so the account to keep must be worked out before
// reloadAccounts replaces them. If SubCode holds 11 and the shown account has Level2ID 11, its
// code is kept; once SubCode has moved on to 12, it is not.
void AccountPanels::SubCode_Change()
{
    // The same sub type shown again keeps its account; another one starts at its first account.
    const std::optional<qint64> keep =
        m_accPos >= 0 && !L3AddMode && !m_accounts.empty() &&
                m_accounts[std::size_t(m_accPos)].Level2ID == codeOf(SubCode).value_or(-1)
            ? std::optional(m_accounts[std::size_t(m_accPos)].AccCode)
            : std::nullopt;
    reloadAccounts(keep);
}

// Ends in applyStates, so a route that shows a sub type refreshes the enabled state as well.
// Positions work as in reloadSubTypes, and a busy account panel comes out of it browsing.
void AccountPanels::reloadAccounts(std::optional<qint64> accCode)
{
    const std::optional<qint64> level2 = codeOf(SubCode);
    m_accounts = level2 ? readAccounts(m_parent.KLVXconn, *level2) : std::vector<AccountRow>{};
    L3AddMode = false;
    m_accEdited = false;
    int position = m_accounts.empty() ? -1 : 0;
    for (std::size_t i = 0; accCode && i < m_accounts.size(); ++i) {
        if (m_accounts[i].AccCode == *accCode)
            position = int(i);
    }
    ui::fillMasterList(L3List, accountNames(m_accounts), position);
    showAccountRow(position);
    applyStates();
}

// Everything is filled inside quietly, because a derived form's fields may report a change when
// they are set, and that would mark the account as edited. With no row, the pointer is null and
// the boxes and details are emptied.
void AccountPanels::showAccountRow(int position)
{
    m_accPos = position;
    quietly([&] {
        const AccountRow* row = position >= 0 ? &m_accounts[std::size_t(position)] : nullptr;
        AccCode->setText(row ? QString::number(row->AccCode) : QString());
        AccCodeTxt->setText(row ? row->AccName : QString());
        AccDefault->setChecked(row && row->Default);
        showAccountDetails(row);
        if (row)
            L3List->setCurrentRow(position);
    });
    if (position >= 0)
        m_shownAccount->shown(m_accounts[std::size_t(position)].AccCode, m_accounts[std::size_t(position)].Version);
    else
        m_shownAccount->none();
}

// A position of -1, for an empty list or a new account, leaves nothing to read again. Otherwise
// the entry in m_accounts is replaced before showAccountRow runs, since that fills the boxes and
// passes on the version from there.
std::optional<qint64> AccountPanels::showStoredAccount()
{
    if (m_accPos < 0)
        return std::nullopt;
    const std::optional<AccountRow> row = readAccount(m_parent.KLVXconn, m_accounts[std::size_t(m_accPos)].AccCode);
    if (!row)
        return std::nullopt;
    m_accounts[std::size_t(m_accPos)] = *row;
    if (QListWidgetItem* name = L3List->item(m_accPos))
        name->setText(row->AccName);
    showAccountRow(m_accPos);
    return row->Version;
}

// The range is tested here because showSubType indexes without a test. A busy account panel blocks
// the move too: showing another sub type reloads the accounts and would drop the unsaved one.
void AccountPanels::L2List_Click(int position)
{
    if (l2Busy() || l3Busy() || position < 0 || position >= int(m_subTypes.size()))
        return;
    L2List->setCurrentRow(position);
    showSubType(position);
}

void AccountPanels::L3List_Click(int position)
{
    if (l3Busy() || position < 0 || position >= int(m_accounts.size()))
        return;
    showAccountRow(position);
}

// ---- sub types ---------------------------------------------------------------------------

void AccountPanels::AddBttn2_Click()
{
    const std::optional<qint64> type = mainTypeCode();
    if (l2Busy() || !type)
        return;
    std::optional<qint64> code;
    try {
        code = nextSubTypeCode(m_parent.KLVXconn, *type);
    } catch (const db::Error& e) {
        reportFailure(CannotSaveTitle, db::failureText(QStringLiteral("The change could not be saved."), e));
        return;
    }
    // The code was fetched before this point, so a failure there leaves the shown sub type
    // untouched. L2AddMode must be on before the accounts are reloaded below, because the
    // applyStates at the end of that reload uses it to lock L2List and the account panel.
    L2AddMode = true;
    m_subPos = -1;
    m_shownSub->none();
    quietly([&] {
        L2List->clearSelection();
        L2List->setCurrentRow(-1);
        SubCode->setText(code ? QString::number(*code) : QString());
        SubCatCodeTxt->clear();
    });
    // The account panel points at the new, empty sub type.
    reloadAccounts();
    SubCatCodeTxt->setFocus();
}

void AccountPanels::SaveBttn2_Click()
{
    const std::optional<qint64> code = codeOf(SubCode);
    if (const auto refusal = checkSubTypeSave(m_form, m_subPos >= 0 || L2AddMode, L2AddMode, code, SubCatCodeTxt->text())) {
        refuse(*refusal);
        return;
    }
    const SubTypeRow row{*code, SubCatCodeTxt->text(), *mainTypeCode()};
    try {
        // Refused when another window or copy saved the sub type since it was shown.
        if (!m_shownSub->write(ui::ShownRecord::Action::Save, [&] {
                saveSubType(m_parent.KLVXconn, row, L2AddMode);
                return QVariant(row.Level2ID);
            }))
            return;
    } catch (const db::Error& e) {
        reportFailure(CannotSaveTitle, db::failureText(QStringLiteral("The change could not be saved."), e));
        return;
    }
    // Reading again ends the busy state and takes over the version now stored. Only then can the
    // list take the focus, because a disabled widget does not accept it.
    reloadSubTypes(row.Level2ID);
    L2List->setFocus();
}

void AccountPanels::CancelBttn2_Click()
{
    if (m_subPos < 0 && !L2AddMode)
        return;
    // The code of an addition was never stored, so there is no row to go back to and the first sub
    // type is shown. For a change the same code is read again, which brings back the stored name.
    const std::optional<qint64> keep = L2AddMode ? std::nullopt : codeOf(SubCode);
    reloadSubTypes(keep);
    L2List->setFocus();
}

void AccountPanels::DelBttn2_Click()
{
    if (l2Busy())
        return;
    const std::optional<qint64> code = m_subPos >= 0 ? std::optional(m_subTypes[std::size_t(m_subPos)].Level2ID) : std::nullopt;
    try {
        // Asks the database rather than m_accounts, which may be older than what is stored. The
        // read is inside the try, so its failure is reported as a failed deletion and nothing is
        // removed.
        const bool holdsAccounts = code && !readAccounts(m_parent.KLVXconn, *code).empty();
        if (const auto refusal = checkSubTypeDelete(m_form, code.has_value(), holdsAccounts)) {
            refuse(*refusal);
            return;
        }
        if (!ui::confirmDestroy(subTypeDeleteQuestion(m_subTypes[std::size_t(m_subPos)].L2AccName), DeleteConfirmationTitle))
            return;
        if (!m_shownSub->write(ui::ShownRecord::Action::Delete, [&] {
                deleteSubType(m_parent.KLVXconn, code.value_or(0));
                return QVariant();
            }))
            return;
    } catch (const db::Error& e) {
        reportFailure(CannotDeleteTitle, db::failureText(QStringLiteral("The entry could not be deleted."), e));
        return;
    }
    reloadSubTypes();
}

// ---- accounts ----------------------------------------------------------------------------

void AccountPanels::AddBttn3_Click()
{
    // A pending addition or change must be saved or cancelled first; no half-made row is kept.
    const std::optional<qint64> level2 = codeOf(SubCode);
    if (l3Busy() || !L3Frame->isEnabled() || !level2)
        return;
    std::optional<qint64> code;
    try {
        code = nextAccountCode(m_parent.KLVXconn, *level2);
    } catch (const db::Error& e) {
        reportFailure(CannotSaveTitle, db::failureText(QStringLiteral("The change could not be saved."), e));
        return;
    }
    L3AddMode = true;
    m_accPos = -1;
    quietly([&] {
        L3List->clearSelection();
        L3List->setCurrentRow(-1);
        AccCode->setText(code ? QString::number(*code) : QString());
        AccCodeTxt->clear();
        AccDefault->setChecked(false);
        // The details are emptied before presetNewAccount; the other way round the preset values
        // would be wiped. Both run inside quietly, so neither counts as a change by the user.
        showAccountDetails(nullptr);
        presetNewAccount();
    });
    m_shownAccount->none();
    applyStates();
    if (QWidget* w = newAccountFocus())
        w->setFocus();
}

void AccountPanels::SaveBttn3_Click()
{
    const std::optional<qint64> code = codeOf(AccCode);
    const bool onRow = m_accPos >= 0 || L3AddMode;
    if (const auto refusal =
            checkAccountSave(m_form, onRow, L3AddMode, code, AccCodeTxt->text(), AccDefault->isChecked())) {
        refuse(*refusal);
        return;
    }
    // An existing account keeps the columns this form does not show.
    AccountRow row = L3AddMode ? AccountRow{} : m_accounts[std::size_t(m_accPos)];
    // The changes go into a copy, so a refusal from gatherAccountDetails or a failed write leaves
    // the entry in m_accounts without them. The main type and sub type come from the panels, and a
    // missing one becomes 0.
    row.AccCode = *code;
    row.AccName = AccCodeTxt->text();
    row.Level1ID = mainTypeCode().value_or(0);
    row.Level2ID = codeOf(SubCode).value_or(0);
    row.Default = AccDefault->isChecked();
    if (const auto refusal = gatherAccountDetails(row)) {
        refuse(*refusal);
        return;
    }
    try {
        // Refused when another window or copy saved the account since it was shown: the book's
        // account is shown where nothing was typed, and the next press writes what is shown.
        if (!m_shownAccount->write(ui::ShownRecord::Action::Save, [&] {
                saveAccount(m_parent.KLVXconn, row, L3AddMode);
                return QVariant(row.AccCode);
            }))
            return;
    } catch (const db::Error& e) {
        reportFailure(CannotSaveTitle, db::failureText(QStringLiteral("The change could not be saved."), e));
        return;
    }
    // AddBttn3 is off while the panel is busy; the reload switches it on again, so that it can
    // take the focus.
    reloadAccounts(row.AccCode);
    AddBttn3->setFocus();
}

void AccountPanels::CancelBttn3_Click()
{
    if (m_accPos < 0 && !L3AddMode)
        return;
    // As with the sub types, an addition falls back to the first account and a change to the
    // stored state of the same account.
    const std::optional<qint64> keep = L3AddMode ? std::nullopt : codeOf(AccCode);
    reloadAccounts(keep);
    L3List->setFocus();
}

void AccountPanels::DelBttn3_Click()
{
    if (l3Busy())
        return;
    const AccountRow* row = m_accPos >= 0 ? &m_accounts[std::size_t(m_accPos)] : nullptr;
    try {
        if (const auto refusal = checkAccountDelete(m_parent.KLVXconn, m_form, row != nullptr, row ? row->AccCode : 0,
                                                    row ? row->AccName : QString(), row && row->Default)) {
            refuse(*refusal);
            return;
        }
        if (!ui::confirmDestroy(accountDeleteQuestion(m_form, row->AccName), DeleteConfirmationTitle))
            return;
        const qint64 code = row->AccCode;
        if (!m_shownAccount->write(ui::ShownRecord::Action::Delete, [&] {
                deleteAccount(m_parent.KLVXconn, code);
                return QVariant();
            }))
            return;
    } catch (const db::Error& e) {
        reportFailure(CannotDeleteTitle, db::failureText(QStringLiteral("The entry could not be deleted."), e));
        return;
    }
    reloadAccounts();
}

// ---- find, print, hand-back ------------------------------------------------------------------

void AccountPanels::FindBttn_Click()
{
    // The finder's type is put into the main window's CAType before the finder is created. This
    // form is passed as its target, so the account picked comes back through showAccount and there
    // is no result to handle here.
    m_parent.CAType = finderType();
    ChartofAccounts finder(m_parent, this, this);
    ui::showModal(finder);
}

void AccountPanels::showAccount(qint64 accCode)
{
    // Showing the account found would drop an addition or a change not saved.
    if (l3Busy() && !ui::discardChanges(windowTitle()))
        return;
    std::optional<AccountRow> row;
    try {
        row = readAccount(m_parent.KLVXconn, accCode);
    } catch (const db::Error& e) {
        // The form stays on what it shows.
        qCWarning(accountsLog).noquote() << "The account" << accCode << "could not be shown:" << e.message();
        return;
    }
    if (!row)
        return;
    // The sub type must be shown first, because reloadAccounts reads by the code in SubCode.
    // Showing it already loads its accounts, as a rule on the first one; the second load then
    // moves to the account wanted.
    showSubTypeOf(row->Level1ID, row->Level2ID);
    reloadAccounts(accCode);
}

void AccountPanels::showSubTypeOf(qint64 /*typeId*/, qint64 level2Id)
{
    reloadSubTypes(level2Id);
}

void AccountPanels::PrintBttn_Click(int index)
{
    const qint64 type = mainTypeCode().value_or(0);
    const qint64 level2 = codeOf(SubCode).value_or(0);
    printChart(m_parent, index, type, level2);
}

// ---- messages and focus ------------------------------------------------------------------

QWidget* AccountPanels::newAccountFocus() const
{
    return AccCodeTxt;
}

// Focus values without a box here move nothing; a derived form that owns such a control has to
// override this.
void AccountPanels::focusFor(Focus focus)
{
    switch (focus) {
    case Focus::SubName:
        SubCatCodeTxt->setFocus();
        break;
    case Focus::AccountName:
        AccCodeTxt->setFocus();
        break;
    default:
        break;
    }
}

// The message comes before the focus move, and the busy flags and typed text stay, so the user can
// correct the entry and save again.
void AccountPanels::refuse(const Refusal& refusal)
{
    ui::messageBox(refusal.text, refusal.title, ui::Icon::Information);
    focusFor(refusal.focus);
}

void AccountPanels::reportFailure(const QString& title, const QString& reason)
{
    ui::messageBox(reason, title, ui::Icon::Information);
}

// ---- closing -----------------------------------------------------------------------------

void AccountPanels::Form_QueryUnload()
{
    // Nothing is written outside Save: dropping the pending state is all there is to do.
    L2AddMode = false;
    L3AddMode = false;
    m_subEdited = false;
    m_accEdited = false;
}

void AccountPanels::Form_Unload()
{
    m_parent.AccTimer.arm();
}

// A dialog can end through accept or reject, which both come here, or through its close button,
// which arrives in closeEvent. m_unloaded makes the unload steps run once whichever way is taken,
// so that AccTimer is armed once.
void AccountPanels::done(int result)
{
    if (!m_unloaded) {
        m_unloaded = true;
        Form_QueryUnload();
        Form_Unload();
    }
    QDialog::done(result);
}

void AccountPanels::closeEvent(QCloseEvent* event)
{
    // While the dialog is visible the base class calls reject, and so done, which has set
    // m_unloaded by the time this returns. The steps below then serve a dialog closed while
    // hidden; a refused close leaves the flags alone.
    QDialog::closeEvent(event);
    if (event->isAccepted() && !m_unloaded) {
        m_unloaded = true;
        Form_QueryUnload();
        Form_Unload();
    }
}

} // namespace accounts

/*
 * Runs the entry window shared by the ledger vouchers: it builds the common boxes, buttons and
 * line grid, and answers the record cycle's hooks for reading, showing, checking and writing a
 * voucher. A read voucher waits in m_read until showRecord moves it to m_loaded, which then
 * supplies the saved serial for the checks. On a save, gatherEntry turns the boxes into an entry,
 * the derived form's validate and posting work on it, and postLedgerVoucher writes the result. A
 * save with print arms a timer that prints and only then starts a new record. Derived forms build
 * their own boxes first and call Form_Load last.
 */
#include "vouchers/cashbank/LedgerVoucherForm.h"
#include "platform/ui/DateBox.h"

#include "platform/db/Connection.h"
#include "platform/text/AmountInput.h"
#include "platform/text/Clock.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/InputIdioms.h"
#include "platform/ui/Service.h"
#include "platform/ui/TabOrder.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Navigation.h"
#include "shell/Parent.h"
#include "vouchers/common/AccountLineGrid.h"
#include "vouchers/common/FindForm.h"
#include "vouchers/common/LookupList.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vouchers {

// spec.kind must not be null and must outlive the form: the base class is built from it, and
// kind() keeps reading it through the stored pointer. Base classes are initialised before members,
// so spec is still whole here and is moved into m_spec only afterwards.
LedgerVoucherForm::LedgerVoucherForm(shell::Parent& parent, LedgerFormSpec spec, QWidget* owner)
    : QWidget(owner)
    , RecordCycle(parent, *spec.kind)
    , m_parent(parent)
    , m_spec(std::move(spec))
{
    setObjectName(m_spec.windowName);
    setWindowTitle(m_spec.caption);
    // An accepted close deletes the form, so it has to be created on the heap and no pointer to it
    // may be used after that.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(ui::headingLabel(m_spec.heading, this, 1.5));
    // The buttons run along the top right, under the heading.
    auto* top = new QHBoxLayout;
    outer->addLayout(top);
    top->addStretch(1);
    const auto button = [&](const QString& caption, const QString& name) {
        QPushButton* b = ui::formButton(caption, name, this);
        top->addWidget(b);
        return b;
    };
    CA = masterFormButton(m_parent, MasterFormButton{QStringLiteral("New Account"), QStringLiteral("CA"), 12,
                                                     QStringLiteral("ModifyAccounts")},
                          this);
    top->addWidget(CA);
    AddBttn = button(QStringLiteral("Add"), QStringLiteral("AddBttn"));
    SaveBttn = button(QStringLiteral("Save (Ctrl+S)"), QStringLiteral("SaveBttn"));
    CancelBttn = button(QStringLiteral("Cancel"), QStringLiteral("CancelBttn"));
    DelBttn = button(QStringLiteral("Delete"), QStringLiteral("DelBttn"));
    EditBttn = button(QStringLiteral("Find"), QStringLiteral("EditBttn"));
    RetBttn = button(QStringLiteral("Retrieve Last Saved"), QStringLiteral("RetBttn"));
    // The position in printCaptions fixes the button's number: caption 0 becomes PrintBill0 and
    // prints in mode 1, so reordering the captions changes which layout a button asks for.
    for (int i = 0; i < m_spec.printCaptions.size(); ++i)
        PrintBill.push_back(button(m_spec.printCaptions.at(i), QStringLiteral("PrintBill%1").arg(i)));

    auto* header = new QGridLayout;
    outer->addLayout(header);
    header->addWidget(new QLabel(QStringLiteral("Serial No"), this), 0, 0);
    const BrowseButtons browse = browseButtons(this);
    PrevBttn = browse.previous;
    NextBttn = browse.next;
    DocNo = ui::textBox(QStringLiteral("DocNo"), 8, this);
    auto* serial = new QHBoxLayout;
    serial->addWidget(PrevBttn);
    serial->addWidget(DocNo);
    serial->addWidget(NextBttn);
    header->addLayout(serial, 0, 1);
    CancelOption = new QCheckBox(QStringLiteral("Cancel "), this);
    CancelOption->setObjectName(QStringLiteral("CancelOption"));
    header->addWidget(CancelOption, 0, 2);
    header->addWidget(new QLabel(QStringLiteral("Date"), this), 0, 3);
    TrDate = new ui::DateBox(QStringLiteral("TrDate"), this);
    header->addWidget(TrDate, 0, 4);
    header->addWidget(new QLabel(QStringLiteral("Employee Reference"), this), 0, 5);
    EmpList = new QComboBox(this);
    EmpList->setObjectName(QStringLiteral("EmpList"));
    EmpList->setEditable(true);
    EmpList->setInsertPolicy(QComboBox::NoInsert);
    header->addWidget(EmpList, 0, 6);
    header->setColumnStretch(6, 1);
    TranNo = ui::textBox(QStringLiteral("TranNo"), 20, this);
    TranNo->setVisible(false);

    ownBlock = new QVBoxLayout;
    outer->addLayout(ownBlock);

    Lines = new AccountLineGrid(*this, m_parent.KLVXconn, m_parent.AccListRst, m_spec.grid, m_spec.listSizeTwips);
    // TotalValue is pure virtual here, so this callback must not run before the derived form's
    // constructor has started; it also needs the boxes that TotalValue fills.
    Lines->totalValue = [this] { TotalValue(); };
    Grid = Lines->Grid;
    Grid->setMinimumHeight(240);
    outer->addWidget(Grid, 1);

    // The totals stand under the columns they add up (keepTotalsUnderColumns).
    sumsRow = new QWidget(this);
    sumsRow->setObjectName(QStringLiteral("SumsRow"));
    outer->addWidget(sumsRow);
    // A refused cell's reason shows under the column totals.
    Grid->refusals()->placeLineUnder(sumsRow);
    auto* words = new QHBoxLayout;
    outer->addLayout(words);
    words->addWidget(new QLabel(QStringLiteral("Amount in Words:"), this));
    AmtWords = new QLabel(this);
    AmtWords->setObjectName(QStringLiteral("AmtWords"));
    AmtWords->setWordWrap(true);
    words->addWidget(AmtWords, 1);
    auto* remarks = new QHBoxLayout;
    outer->addLayout(remarks);
    remarks->addWidget(new QLabel(m_spec.descCaption, this));
    Desc = ui::textBox(QStringLiteral("Desc"), 250, this);
    remarks->addWidget(Desc, 1);

    // CA must stay first: the erase below drops the first entry to leave "New Account" out.
    std::vector<QPushButton*> recordButtons{CA, AddBttn, SaveBttn, CancelBttn, DelBttn, RetBttn};
    for (QPushButton* b : PrintBill)
        recordButtons.push_back(b);
    // Without a find definition the Find button is switched off and kept out of the record cycle's
    // list of buttons.
    if (m_spec.find)
        recordButtons.push_back(EditBttn);
    else
        EditBttn->setEnabled(false);
    // "New Account" stays off in a program without the account master form.
    if (!m_parent.windows().isRegistered(QStringLiteral("ModifyAccounts")))
        recordButtons.erase(recordButtons.begin());
    setRecordParts(*this, {DocNo, TrDate, TranNo, EmpList, Desc, CancelOption, Grid, PrevBttn, NextBttn, AddBttn,
                           CancelBttn, RetBttn, SaveBttn, DelBttn, recordButtons});

    connect(EditBttn, &QPushButton::clicked, this, &LedgerVoucherForm::EditBttn_Click);
    for (int i = 0; i < int(PrintBill.size()); ++i)
        connect(PrintBill[std::size_t(i)], &QPushButton::clicked, this, [this, i] { PrintBill_Click(i); });
    PrintTimer.setWork([this] { PrintTimer_Timer(); });
    DocNo->installEventFilter(this);
    TrDate->installEventFilter(this);
    ui::selectAllOnFocus({DocNo, Desc});
}

LedgerVoucherForm::~LedgerVoucherForm() = default;

// Each pair is a total box and the grid column it adds up. The order counts, as the first box sets
// the row's height and is the one the "Totals" caption stands before.
void LedgerVoucherForm::keepTotalsUnderColumns(const std::vector<std::pair<QLineEdit*, int>>& totals, QLabel* left)
{
    // front() below needs at least one box, so a form without totals gets no caption either.
    if (totals.empty())
        return;
    auto* caption = new QLabel(QStringLiteral("Totals"), sumsRow);
    caption->setObjectName(QStringLiteral("TLbl"));
    sumsRow->setFixedHeight(totals.front().first->sizeHint().height());
    std::vector<ui::UnderColumn> boxes;
    for (const auto& [box, column] : totals)
        boxes.push_back({box, column});
    ui::keepUnderColumns(Grid, sumsRow, boxes);
    ui::keepTotalsCaption(sumsRow, totals.front().first, caption, left);
}

// Kept out of the base constructor because virtual calls made there would not reach the derived
// form's overrides, and its boxes would not exist yet.
void LedgerVoucherForm::Form_Load()
{
    // A failed read of the employees is reported and the form still loads its records. Only
    // db::Error is caught; other exceptions pass through.
    try {
        fillEmployeeList();
    } catch (const db::Error& e) {
        ui::messageBox(db::failureText(QStringLiteral("The employee list could not be read."), e),
                       QStringLiteral("Cannot Load"), ui::Icon::Information);
    }
    loadRecords();
    ui::tabOrderFromScreen(this);
}

// Disarming the timer drops a print still waiting for the voucher being cleared. With m_loaded
// empty, checkRecord has no saved serial to pass on.
void LedgerVoucherForm::clearRecord()
{
    PrintTimer.disarm();
    m_loaded.reset();
    Lines->setLines({});
    clearOwnBoxes();
}

// Only the header goes back to the record cycle; the lines wait in m_read. m_loaded is left alone,
// so a voucher that is not found does not disturb what is known of the one on screen.
std::optional<DocumentHeader> LedgerVoucherForm::readRecord(qint64 tranNo)
{
    m_read = readLedgerVoucher(m_parent.KLVXconn, kind(), m_parent.FYID, tranNo);
    return m_read ? std::optional<DocumentHeader>(m_read->header) : std::nullopt;
}

// Needs a successful readRecord before it, since m_loaded is dereferenced without a check. Moving
// from an optional leaves it holding a value, so m_read is reset explicitly.
void LedgerVoucherForm::showRecord()
{
    m_loaded = std::move(m_read);
    m_read.reset();
    showOwnBoxes(m_loaded->header);
    Lines->setLines(m_loaded->lines);
}

// Fills only the fields every ledger voucher has. The cash account and cheque fields keep their
// defaults, and validatePetty refuses an empty bankName, so a petty form has to fill them in an
// override.
LedgerVoucherEntry LedgerVoucherForm::gatherEntry() const
{
    LedgerVoucherEntry e;
    e.docNo = DocNo->text();
    e.date = TrDate->date();
    e.empId = employeeOf(EmpList);
    e.desc = Desc->text();
    e.cancel = CancelOption->isChecked();
    e.lines = Lines->lines();
    return e;
}

// The saved serial is passed only while a loaded voucher is being edited. With voucher 15 loaded,
// validate gets 15; in AddMode it gets no value even if m_loaded is still set.
RecordCheck LedgerVoucherForm::checkRecord()
{
    Validation v = validate(gatherEntry(), m_loaded && !AddMode ? std::optional<qint64>(m_loaded->header.docNo)
                                                                : std::nullopt);
    // A voucher has no question before its save: anything but Save refuses it.
    if (v.verdict != Validation::Verdict::Save)
        v.verdict = Validation::Verdict::Refuse;
    return {v, std::nullopt};
}

// Covers the shared boxes only. Any other field, such as Account, gives nullptr here, so a form
// with a box for it has to extend this.
QWidget* LedgerVoucherForm::fieldBox(Validation::Field field) const
{
    if (field == Validation::Field::Date)
        return TrDate;
    if (field == Validation::Field::Employee)
        return EmpList;
    return nullptr;
}

// The boxes are read again here instead of reusing checkRecord's entry, so nothing may change them
// between the check and the write.
qint64 LedgerVoucherForm::writeRecord(qint64 editTranNo)
{
    return postLedgerVoucher(m_parent.KLVXconn, posting(gatherEntry()), editTranNo, duplicateSerialText(kind()));
}

// The result holds a std::vector<AccountLine>, and putLinesBack casts to exactly that type. Change
// both together, or the cast throws std::bad_any_cast.
std::any LedgerVoucherForm::keptLines() const
{
    return Lines->Lines->lines();
}

void LedgerVoucherForm::putLinesBack(const std::any& lines)
{
    Lines->Lines->setLines(std::any_cast<std::vector<AccountLine>>(lines));
}

std::vector<LineIdentity> LedgerVoucherForm::lineIdentities(const std::any& lines) const
{
    return vouchers::lineIdentities<AccountLine>(lines, accountLineIdentity);
}

// Combines the typed lines with those in the book as the plan says. The first callback carries one
// typed cell over by its grid column, which is why it needs the spec; the second has nothing more
// to adjust on a line.
std::any LedgerVoucherForm::followedLines(const std::any& typed, const std::any& book,
                                          const std::vector<FollowedLine>& plan) const
{
    const AccountGridSpec& spec = Lines->spec();
    return linesFollowed<AccountLine>(
        typed, book, plan,
        [&spec](AccountLine& line, const AccountLine& from, int column) { takeTypedCell(line, from, spec, column); },
        [](AccountLine&) {});
}

// Mode 0 is a save without print and goes straight to a new record. Any other mode leaves the
// voucher in place until PrintTimer_Timer has printed it.
void LedgerVoucherForm::recordSaved(int saveMode)
{
    if (saveMode == 0)
        NewRecord();
    else
        PrintTimer.arm();
}

// Buttons count from 0 and print modes from 1, because 0 means no print: button 0 prints in mode
// 1, button 1 in mode 2.
void LedgerVoucherForm::PrintBill_Click(int index)
{
    printInMode(index + 1);
}

// Printing comes first because it needs the SaveMode and PrintTranNo of the voucher just saved;
// the new record is started only afterwards.
void LedgerVoucherForm::PrintTimer_Timer()
{
    // The timer has disarmed itself before the layout opens: it prints once.
    printVoucher(SaveMode, PrintTranNo);
    NewRecord();
}

// This is a public slot and can be called without the button, so the check is repeated here:
// calling an empty std::function would throw. The find form is a local object, valid only while
// the modal call runs.
void LedgerVoucherForm::EditBttn_Click()
{
    if (!m_spec.find)
        return;
    FindForm find(m_parent, m_spec.find(), this);
    find.setObjectName(m_spec.findFormName);
    ui::showModal(find);
}

// Returning true swallows a key and false lets the box handle it.
bool LedgerVoucherForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Tab leaves the date box as it leaves every other box, instead of walking its sections.
    if (watched == TrDate) {
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            // Shift+Tab can arrive as Backtab or as Tab with Shift held; both move backwards, and
            // only a plain Tab moves forwards.
            focusNextPrevChild(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
        return false;
    }
    if (watched == DocNo) {
        // Keys that type no character give no value and pass through. A typed one is swallowed
        // when digitsOnlyAccepts refuses it, with the same limit of 8 that the box was made with.
        const auto typed = text::typedKey(key->key(), key->modifiers(), key->text());
        return typed && !text::digitsOnlyAccepts(DocNo->text(), *typed, 8);
    }
    return false;
}

// A window can be shown more than once, for instance after being hidden. m_placed limits the tab
// order, focus and placing to the first time, so a form the user has moved stays where it is.
void LedgerVoucherForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_placed)
        return;
    // The form opens at the top left corner of the main window's client area.
    m_placed = true;
    // Laid out now, the boxes of the form's own frame stand where Tab should meet them.
    ui::tabOrderFromScreen(this);
    focusOnOpening();
    ui::placeAtTopLeft(*this);
}

// When unloadRecords returns false the close is ignored: the window stays open and, despite
// WA_DeleteOnClose, is not deleted.
void LedgerVoucherForm::closeEvent(QCloseEvent* event)
{
    if (unloadRecords())
        event->accept();
    else
        event->ignore();
}

} // namespace vouchers

#include "vouchers/cashbank/LedgerVoucherForm.h"

#include "platform/db/Connection.h"
#include "platform/text/AmountInput.h"
#include "platform/text/Clock.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/InputIdioms.h"
#include "platform/ui/Service.h"
#include "platform/ui/TabOrder.h"
#include "shell/Navigation.h"
#include "shell/Parent.h"
#include "vouchers/common/AccountLineGrid.h"
#include "vouchers/common/FindForm.h"
#include "vouchers/common/RecordSteps.h"
#include "vouchers/common/LookupList.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace vouchers {

namespace {

const QString NotFoundText = QStringLiteral(
    "Last saved record not found. You may have deleted it or you may not have saved any record yet.");

} // namespace

std::optional<qint64> employeeOf(const QComboBox* list)
{
    if (list->currentText().isEmpty())
        return 0;
    const int i = list->findText(list->currentText(), Qt::MatchFixedString);
    if (i < 0)
        return std::nullopt;
    return list->itemData(i).toLongLong();
}

LedgerVoucherForm::LedgerVoucherForm(shell::Parent& parent, LedgerFormSpec spec, QWidget* owner)
    : QWidget(owner)
    , m_parent(parent)
    , m_spec(std::move(spec))
{
    setObjectName(m_spec.windowName);
    setWindowTitle(m_spec.caption);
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
    for (int i = 0; i < m_spec.printCaptions.size(); ++i)
        PrintBill.push_back(button(m_spec.printCaptions.at(i), QStringLiteral("PrintBill%1").arg(i)));

    auto* header = new QGridLayout;
    outer->addLayout(header);
    header->addWidget(new QLabel(QStringLiteral("Serial No"), this), 0, 0);
    PrevBttn = ui::formButton(QStringLiteral("<<"), QStringLiteral("PrevBttn"), this);
    PrevBttn->setToolTip(QStringLiteral("Previous Record"));
    PrevBttn->setMaximumWidth(40);
    NextBttn = ui::formButton(QStringLiteral(">>"), QStringLiteral("NextBttn"), this);
    NextBttn->setToolTip(QStringLiteral("Next Record"));
    NextBttn->setMaximumWidth(40);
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
    TrDate = new QDateEdit(this);
    TrDate->setObjectName(QStringLiteral("TrDate"));
    TrDate->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    TrDate->setCalendarPopup(true);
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
    Lines->totalValue = [this] { TotalValue(); };
    Grid = Lines->Grid;
    Grid->setMinimumHeight(240);
    outer->addWidget(Grid, 1);

    totalsRow = new QHBoxLayout;
    outer->addLayout(totalsRow);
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

    m_recordButtons = {CA, AddBttn, SaveBttn, CancelBttn, DelBttn, RetBttn};
    for (QPushButton* b : PrintBill)
        m_recordButtons.push_back(b);
    if (m_spec.find)
        m_recordButtons.push_back(EditBttn);
    else
        EditBttn->setEnabled(false);
    // "New Account" stays off in a program without the account master form.
    if (!m_parent.windows().isRegistered(QStringLiteral("ModifyAccounts")))
        m_recordButtons.erase(m_recordButtons.begin());

    connect(PrevBttn, &QPushButton::clicked, this, &LedgerVoucherForm::PrevBttn_Click);
    connect(NextBttn, &QPushButton::clicked, this, &LedgerVoucherForm::NextBttn_Click);
    connect(AddBttn, &QPushButton::clicked, this, &LedgerVoucherForm::AddBttn_Click);
    connect(CancelBttn, &QPushButton::clicked, this, &LedgerVoucherForm::CancelBttn_Click);
    connect(RetBttn, &QPushButton::clicked, this, &LedgerVoucherForm::RetBttn_Click);
    connect(SaveBttn, &QPushButton::clicked, this, &LedgerVoucherForm::SaveBttn_Click);
    connect(DelBttn, &QPushButton::clicked, this, &LedgerVoucherForm::DelBttn_Click);
    connect(EditBttn, &QPushButton::clicked, this, &LedgerVoucherForm::EditBttn_Click);
    connect(CancelOption, &QCheckBox::clicked, this, &LedgerVoucherForm::CancelOption_Click);
    for (int i = 0; i < int(PrintBill.size()); ++i)
        connect(PrintBill[std::size_t(i)], &QPushButton::clicked, this, [this, i] { PrintBill_Click(i); });
    PrintTimer.setWork([this] { PrintTimer_Timer(); });
    auto* save = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    save->setContext(Qt::WidgetWithChildrenShortcut);
    connect(save, &QShortcut::activated, this, &LedgerVoucherForm::SaveBttn_Click);
    DocNo->installEventFilter(this);
    TrDate->installEventFilter(this);
    ui::selectAllOnFocus({DocNo, Desc});
}

LedgerVoucherForm::~LedgerVoucherForm() = default;

void LedgerVoucherForm::Form_Load()
{
    try {
        for (const auto& row : m_parent.KLVXconn
                                   .select(QStringLiteral("SELECT EmpID, EmpName FROM Employees WHERE status = 0 "
                                                          "ORDER BY EmpName"))
                                   .rows)
            EmpList->addItem(row.at(1).toString(), row.at(0).toLongLong());
    } catch (const db::Error& e) {
        ui::messageBox(e.message(), QStringLiteral("Cannot Load"), ui::Icon::Information);
    }
    LastSavedTranNo = 0;
    NewRecord();
    if (m_parent.LOpen) {
        LastSavedTranNo = m_parent.LedgerRef;
        EditingRecord();
    }
    ui::tabOrderFromScreen(this);
}

bool LedgerVoucherForm::hasDocuments()
{
    return yearHasDocuments(m_parent, kind());
}

void LedgerVoucherForm::NewRecord()
{
    PrintTimer.disarm();
    AddMode = true;
    m_loaded.reset();
    Lines->setLines({});
    try {
        m_current = lastDocument(m_parent.KLVXconn, kind(), m_parent.FYID);
        DocNo->setText(QString::number(nextDocNo(m_parent.KLVXconn, kind(), m_parent.FYID)));
    } catch (const db::Error& e) {
        ui::messageBox(e.message(), QStringLiteral("Cannot Load"), ui::Icon::Information);
    }
    TranNo->setText(m_current ? QString::number(m_current->tranNo) : QString());
    TrDate->setDate(text::Clock::today());
    EmpList->setCurrentIndex(-1);
    EmpList->setEditText(QString());
    Desc->clear();
    CancelOption->setChecked(false);
    CancelOption_Click();
    clearOwnBoxes();
    TotalValue();
    Grid->setEnabled(true);
    setRecordButtonsEnabled(true);
}

void LedgerVoucherForm::EditingRecord()
{
    std::optional<LoadedLedgerVoucher> v;
    try {
        v = readLedgerVoucher(m_parent.KLVXconn, kind(), m_parent.FYID, m_parent.LedgerRef);
    } catch (const db::Error&) {
        // A failing load leaves the form as it was.
        return;
    }
    if (!v) {
        ui::messageBox(NotFoundText, QStringLiteral("Record Not Found"), ui::Icon::Information);
        return;
    }
    AddMode = false;
    const DocumentHeader& h = v->header;
    m_current = DocumentRef{v->tranNo, h.docNo};
    TranNo->setText(QString::number(v->tranNo));
    DocNo->setText(QString::number(h.docNo));
    TrDate->setDate(h.tranDate);
    selectEmployee(EmpList, h.empId);
    Desc->setText(h.desc);
    CancelOption->setChecked(h.cancel);
    CancelOption_Click();
    showOwnBoxes(h);
    Lines->setLines(v->lines);
    m_loaded = std::move(v);
    TotalValue();
    m_parent.LOpen = false;
}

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

bool LedgerVoucherForm::ValidateRecord()
{
    if (!Grid->commitOpenEditor())
        return false;
    TotalValue();
    const LedgerVoucherEntry entry = gatherEntry();
    Validation v;
    try {
        v = validate(entry, m_loaded && !AddMode ? std::optional<qint64>(m_loaded->header.docNo) : std::nullopt);
    } catch (const db::Error& e) {
        v = Validation{Validation::Verdict::Refuse, e.message(), false};
    }
    if (v.verdict != Validation::Verdict::Save) {
        ui::messageBox(v.message, QString::fromLatin1(CannotSaveTitle), ui::Icon::Information);
        if (v.focusDocNo)
            DocNo->setFocus();
        return false;
    }
    if (!SaveRecord())
        return false;
    if (SaveMode == 0)
        NewRecord();
    else
        PrintTimer.arm();
    return true;
}

bool LedgerVoucherForm::SaveRecord()
{
    setRecordButtonsEnabled(false);
    Grid->setEnabled(false);
    qint64 tranNo = 0;
    try {
        tranNo = postLedgerVoucher(m_parent.KLVXconn, posting(gatherEntry()), AddMode ? 0 : m_loaded->tranNo);
    } catch (const std::exception& e) {
        // Nothing was written: the form stays as it was and says why.
        const auto* refused = dynamic_cast<const PostingRefused*>(&e);
        const auto* dbError = dynamic_cast<const db::Error*>(&e);
        const QString reason = refused ? refused->reason() : dbError ? dbError->message() : QString::fromUtf8(e.what());
        ui::messageBox(reason, QString::fromLatin1(CannotSaveTitle), ui::Icon::Information);
        Grid->setEnabled(true);
        setRecordButtonsEnabled(true);
        return false;
    }
    TranNo->setText(QString::number(tranNo));
    LastSavedTranNo = tranNo;
    PrintTranNo = tranNo;
    return true;
}

void LedgerVoucherForm::PrintBill_Click(int index)
{
    SaveMode = index + 1;
    ValidateRecord();
}

void LedgerVoucherForm::PrintTimer_Timer()
{
    // The timer has disarmed itself before the layout opens: it prints once.
    printVoucher(SaveMode, PrintTranNo);
    NewRecord();
}

void LedgerVoucherForm::setRecordButtonsEnabled(bool enabled)
{
    for (QPushButton* b : m_recordButtons)
        b->setEnabled(enabled);
}

void LedgerVoucherForm::showDocument(const DocumentRef& doc)
{
    m_parent.LedgerRef = std::int32_t(doc.tranNo);
    m_parent.LOpen = true;
    EditingRecord();
}

void LedgerVoucherForm::PrevBttn_Click()
{
    if (const auto target = browseStep(m_parent, kind(), m_current, AddMode, false))
        showDocument(*target);
}

void LedgerVoucherForm::NextBttn_Click()
{
    if (const auto target = browseStep(m_parent, kind(), m_current, AddMode, true))
        showDocument(*target);
}

void LedgerVoucherForm::AddBttn_Click()
{
    if (addStepAllowed(AddMode))
        NewRecord();
}

void LedgerVoucherForm::CancelBttn_Click()
{
    if (AddMode)
        NewRecord();
    else
        EditingRecord();
}

void LedgerVoucherForm::RetBttn_Click()
{
    if (!hasDocuments())
        return;
    m_parent.LedgerRef = std::int32_t(LastSavedTranNo);
    EditingRecord();
}

void LedgerVoucherForm::SaveBttn_Click()
{
    // One save per key press: a save in progress has switched the button off.
    if (!SaveBttn->isEnabled())
        return;
    SaveMode = 0;
    ValidateRecord();
}

void LedgerVoucherForm::DelBttn_Click()
{
    const std::optional<DocumentRef> shown =
        m_loaded ? std::optional<DocumentRef>(DocumentRef{m_loaded->tranNo, m_loaded->header.docNo}) : std::nullopt;
    if (deleteStep(m_parent, kind(), AddMode, shown))
        NewRecord();
}

void LedgerVoucherForm::EditBttn_Click()
{
    if (!m_spec.find)
        return;
    FindForm find(m_parent, m_spec.find(), this);
    find.setObjectName(m_spec.findFormName);
    ui::service().showModal(find);
}

void LedgerVoucherForm::CancelOption_Click()
{
    QPalette p = CancelOption->palette();
    p.setColor(QPalette::WindowText, CancelOption->isChecked() ? QColor(0xFF, 0, 0) : QColor(0x40, 0x40, 0x40));
    CancelOption->setPalette(p);
    QFont f = CancelOption->font();
    f.setBold(CancelOption->isChecked());
    CancelOption->setFont(f);
}

bool LedgerVoucherForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Tab leaves the date box as it leaves every other box, instead of walking its sections.
    if (watched == TrDate) {
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            focusNextPrevChild(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
        return false;
    }
    if (watched == DocNo) {
        const auto typed = text::typedKey(key->key(), key->modifiers(), key->text());
        return typed && !text::digitsOnlyAccepts(DocNo->text(), *typed, 8);
    }
    return false;
}

void LedgerVoucherForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_placed)
        return;
    // The form opens at the top left corner of the main window's client area.
    m_placed = true;
    // Laid out now, the boxes of the form's own frame stand where Tab should meet them.
    ui::tabOrderFromScreen(this);
    DocNo->setFocus();
    // The main window activates the new child after this, which would put the focus on the
    // first Tab stop; the serial box keeps it.
    QTimer::singleShot(0, DocNo, [box = DocNo] { box->setFocus(); });
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        sub->move(0, 0);
        if (QWidget* area = sub->parentWidget())
            sub->resize(std::min(area->width(), 1010), std::min(area->height(), 680));
    }
}

void LedgerVoucherForm::closeEvent(QCloseEvent* event)
{
    if (!m_unloaded) {
        m_unloaded = true;
        m_parent.LedgerRef = 0;
        shell::armDashboardRefresh(m_parent);
    }
    event->accept();
}

} // namespace vouchers

#include "vouchers/common/EntryForm.h"

#include "platform/db/Recordset.h"
#include "platform/text/AmountInput.h"
#include "platform/text/Clock.h"
#include "platform/text/Format.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/GridEnterAsTab.h"
#include "platform/ui/InputIdioms.h"
#include "platform/ui/Service.h"
#include "platform/ui/TabOrder.h"
#include "vouchers/common/FindForm.h"
#include "vouchers/common/RecordSteps.h"
#include "vouchers/common/PrintHandOver.h"
#include "shell/Navigation.h"
#include "shell/Parent.h"
#include "vouchers/common/BalancePanels.h"
#include "vouchers/common/LookupList.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace vouchers {

namespace {

using text::Money;

const QString RecordNotFound = QStringLiteral("Record Not Found");
const QString NotFoundText = QStringLiteral(
    "Last saved record not found. You may have deleted it or you may not have saved any record yet.");

QLineEdit* readOnlyBox(const QString& name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setAlignment(Qt::AlignRight);
    return box;
}

QString amountText(Money m)
{
    return text::formatNumber(m, AmountFormat);
}

// The value of a typed amount box, 0 when its text is not a number.
Money boxAmount(const QLineEdit* box)
{
    return typedAmount(box->text()).value_or(Money());
}

// A list's row whose text is the list's text, as the form checks a typed list entry.
std::optional<qint64> listValue(const QComboBox* list)
{
    const int i = list->findText(list->currentText(), Qt::MatchFixedString);
    if (i < 0)
        return std::nullopt;
    return list->itemData(i).toLongLong();
}

} // namespace

EntryForm::EntryForm(shell::Parent& parent, EntryFormSpec spec, QWidget* owner)
    : QWidget(owner)
    , m_parent(parent)
    , m_spec(std::move(spec))
{
    setObjectName(m_spec.windowName);
    setWindowTitle(m_spec.caption);
    setAttribute(Qt::WA_DeleteOnClose);
    buildForm();
    wireFindAndPrint();
    Form_Load();
    ui::tabOrderFromScreen(this);
}

void EntryForm::wireFindAndPrint()
{
    if (m_spec.find) {
        connect(EditBttn, &QPushButton::clicked, this, &EntryForm::EditBttn_Click);
        wireButton(EditBttn);
    }
    if (m_spec.printDocument) {
        PrintTimer.setWork([this] { PrintTimer_Timer(); });
        // The print buttons take part in the save like Save itself: off while it runs.
        for (int index : {0, 1}) {
            if (index == 1 && !m_spec.voucherButton)
                continue;
            wireButton(PrintBill[std::size_t(index)]);
            connect(PrintBill[std::size_t(index)], &QPushButton::clicked, this, [this, index] { PrintBill_Click(index); });
        }
        afterSave = [this](int saveMode) { printAfterSave(saveMode); };
    }
}

void EntryForm::EditBttn_Click()
{
    if (!m_spec.find)
        return;
    FindForm find(m_parent, m_spec.find(), this);
    find.setObjectName(m_spec.findFormName);
    ui::service().showModal(find);
}

void EntryForm::PrintBill_Click(int index)
{
    SaveMode = index == 0 ? 1 : 2;
    ValidateRecord();
}

void EntryForm::printAfterSave(int saveMode)
{
    switch (saveMode) {
    case 1:
        // The document stays on the form while its print is shown; the form clears after.
        if (m_spec.printDocument)
            m_spec.printDocument(*this, PrintTranNo);
        NewRecord();
        return;
    case 2:
        // The saved document stays on the screen, its buttons off, until the voucher prints.
        PrintTimer.arm();
        return;
    default:
        NewRecord();
        return;
    }
}

void EntryForm::PrintTimer_Timer()
{
    printAccountingVoucher(m_parent, PrintTranNo, kind().tranType, this);
    NewRecord();
}

EntryForm::~EntryForm() = default;

void EntryForm::buildForm()
{
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(ui::headingLabel(m_spec.heading, this, 1.5));

    auto* header = new QGridLayout;
    outer->addLayout(header);
    // What a document without a party hides.
    std::vector<QWidget*> partyWidgets;
    const auto label = [&](const QString& text, int row, int column) {
        auto* l = new QLabel(text, this);
        header->addWidget(l, row, column);
        return l;
    };
    // The header parts a kind leaves out: hidden with their captions.
    QList<QWidget*> hidden;
    const auto box = [&](const QString& name, int maxLength) { return ui::textBox(name, maxLength, this); };

    label(QStringLiteral("Serial No"), 0, 0);
    DocNo = box(QStringLiteral("DocNo"), 32767);
    header->addWidget(DocNo, 0, 1);
    label(QStringLiteral("Date"), 0, 2);
    TrDate = new QDateEdit(this);
    TrDate->setObjectName(QStringLiteral("TrDate"));
    TrDate->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    TrDate->setCalendarPopup(true);
    header->addWidget(TrDate, 0, 3);
    const int d1Row = m_spec.d2First ? 1 : 0;
    const int d2Row = m_spec.d2First ? 0 : 1;
    const auto picker = [&](const QString& name) {
        auto* p = new QDateEdit(this);
        p->setObjectName(name);
        p->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
        p->setCalendarPopup(true);
        p->installEventFilter(this);
        return p;
    };
    QLabel* d1Label = label(m_spec.d1Caption, d1Row, 4);
    partyWidgets.push_back(d1Label);
    D1 = box(QStringLiteral("D1"), 50);
    header->addWidget(D1, d1Row, 5);
    if (!m_spec.d1Box)
        hidden << d1Label << D1;
    partyWidgets.push_back(label(m_spec.d1DateCaption, d1Row, 6));
    D1Dt = box(QStringLiteral("D1Dt"), 50);
    if (m_spec.d1DatePicker) {
        D1DtPicker = picker(QStringLiteral("D1Dt"));
        D1Dt->setObjectName(QStringLiteral("D1DtText"));
        D1Dt->setVisible(false);
        header->addWidget(D1DtPicker, d1Row, 7);
    } else {
        header->addWidget(D1Dt, d1Row, 7);
    }

    QLabel* accountLabel = label(m_spec.accountCaption, 1, 0);
    partyWidgets.push_back(accountLabel);
    IncomeCode = box(QStringLiteral("IncomeCode"), 8);
    header->addWidget(IncomeCode, 1, 1);
    IncomeAcc = box(QStringLiteral("IncomeAcc"), 100);
    IncomeAcc->setReadOnly(true);
    IncomeAcc->setFocusPolicy(Qt::NoFocus);
    header->addWidget(IncomeAcc, 1, 2, 1, 2);
    QLabel* d2Label = label(m_spec.d2Caption, d2Row, 4);
    D2 = box(QStringLiteral("D2"), 50);
    header->addWidget(D2, d2Row, 5);
    QLabel* d2DateLabel = label(QStringLiteral("Dated "), d2Row, 6);
    partyWidgets.push_back(d2Label);
    partyWidgets.push_back(d2DateLabel);
    D2Dt = box(QStringLiteral("D2Dt"), 50);
    if (m_spec.d2DatePicker) {
        D2DtPicker = picker(QStringLiteral("D2Dt"));
        D2Dt->setObjectName(QStringLiteral("D2DtText"));
        D2Dt->setVisible(false);
        header->addWidget(D2DtPicker, d2Row, 7);
    } else {
        header->addWidget(D2Dt, d2Row, 7);
    }
    if (!m_spec.accountBox)
        hidden << accountLabel << IncomeCode << IncomeAcc;
    if (!m_spec.d2Boxes)
        hidden << d2Label << D2 << d2DateLabel << (D2DtPicker ? static_cast<QWidget*>(D2DtPicker) : D2Dt);

    partyWidgets.push_back(label(QStringLiteral("Code"), 2, 0));
    PartyCodeTxt = box(QStringLiteral("PartyCodeTxt"), 8);
    header->addWidget(PartyCodeTxt, 2, 1);
    partyWidgets.push_back(label(QStringLiteral("Name"), 2, 2));
    PartyNameTxt = box(QStringLiteral("PartyNameTxt"), 100);
    PartyNameTxt->setReadOnly(true);
    header->addWidget(PartyNameTxt, 2, 3, 1, 3);
    QLabel* termsLabel = label(QStringLiteral("Credit Days"), 2, 6);
    partyWidgets.push_back(termsLabel);
    Terms = box(QStringLiteral("Terms"), 10);
    header->addWidget(Terms, 2, 7);
    if (!m_spec.termsBox)
        hidden << termsLabel << Terms;

    partyWidgets.push_back(label(QStringLiteral("Address"), 3, 0));
    PartyAddress = box(QStringLiteral("PartyAddress"), 250);
    header->addWidget(PartyAddress, 3, 1, 1, 5);
    partyWidgets.push_back(label(QStringLiteral("Telephone"), 3, 6));
    PartyTel = box(QStringLiteral("PartyTel"), 50);
    header->addWidget(PartyTel, 3, 7);

    const auto list = [this](const QString& name) {
        auto* l = new QComboBox(this);
        l->setObjectName(name);
        l->setEditable(true);
        l->setInsertPolicy(QComboBox::NoInsert);
        return l;
    };
    QLabel* locationLabel = label(m_spec.locationCaption, 4, 0);
    LocationList = list(QStringLiteral("LocationList"));
    header->addWidget(LocationList, 4, 1, 1, 2);
    // A second location takes the employee's place on the row; the employee moves below.
    const bool twoLocations = !m_spec.location2Caption.isEmpty();
    if (twoLocations) {
        label(m_spec.location2Caption, 4, 3);
        LocationList2 = list(QStringLiteral("LocationList2"));
        header->addWidget(LocationList2, 4, 4, 1, 2);
    }
    QLabel* employeeLabel = label(QStringLiteral("Employee Reference"), twoLocations ? 5 : 4, twoLocations ? 0 : 3);
    EmpList = list(QStringLiteral("EmpList"));
    header->addWidget(EmpList, twoLocations ? 5 : 4, twoLocations ? 1 : 4, 1, 2);
    CancelOption = new QCheckBox(QStringLiteral("Cancel "), this);
    CancelOption->setObjectName(QStringLiteral("CancelOption"));
    // Without a party the check box ends the serial row.
    if (m_spec.partyDocument)
        header->addWidget(CancelOption, 4, 7);
    else
        header->addWidget(CancelOption, 0, 7);
    TranNo = box(QStringLiteral("TranNo"), 20);
    TranNo->setVisible(false);
    if (!m_spec.locationList)
        hidden << locationLabel << LocationList;
    if (!m_spec.employeeList)
        hidden << employeeLabel << EmpList;

    QLabel* balanceLabel = label(QStringLiteral("Balance"), 5, 0);
    partyWidgets.push_back(balanceLabel);
    PartyBal = box(QStringLiteral("PartyBal"), 50);
    PartyBal->setReadOnly(true);
    PartyBal->setFocusPolicy(Qt::NoFocus);
    PartyBal->setAlignment(Qt::AlignRight);
    header->addWidget(PartyBal, 5, 1);
    CA = masterFormButton(m_parent, m_spec.newPartyButton, this);
    header->addWidget(CA, 5, 2);
    CI = masterFormButton(m_parent, NewItemButton, this);
    // Without a party the new-item button leads the button bar (placed there below).
    if (m_spec.partyDocument)
        header->addWidget(CI, 5, 3);
    if (!m_spec.balanceBox)
        hidden << balanceLabel << PartyBal;
    if (!m_spec.partyDocument) {
        // Every box of the party, the account and the references, with the party's button.
        for (QWidget* w : {static_cast<QWidget*>(D1), static_cast<QWidget*>(D1Dt), static_cast<QWidget*>(D2),
                           static_cast<QWidget*>(D2Dt), static_cast<QWidget*>(IncomeCode),
                           static_cast<QWidget*>(IncomeAcc), static_cast<QWidget*>(PartyCodeTxt),
                           static_cast<QWidget*>(PartyNameTxt), static_cast<QWidget*>(Terms),
                           static_cast<QWidget*>(PartyAddress), static_cast<QWidget*>(PartyTel),
                           static_cast<QWidget*>(PartyBal), static_cast<QWidget*>(CA)})
            partyWidgets.push_back(w);
        for (QWidget* picker : {static_cast<QWidget*>(D1DtPicker), static_cast<QWidget*>(D2DtPicker)})
            if (picker)
                partyWidgets.push_back(picker);
        for (QWidget* w : partyWidgets)
            hidden << w;
    }
    // The kind's own text columns: shown ones two to a row under the customer.
    int shownBoxes = 0;
    for (const EntryFormSpec::TextBox& t : m_spec.textBoxes) {
        QLineEdit* b = box(t.name, t.maxLength);
        TextBoxes.insert(t.column, b);
        if (t.caption.isEmpty()) {
            b->setVisible(false);
            continue;
        }
        const int row = 6 + shownBoxes / 2;
        const int column = (shownBoxes % 2) * 4;
        label(t.caption, row, column);
        header->addWidget(b, row, column + 1, 1, 3);
        ui::selectAllOnFocus({b});
        ++shownBoxes;
    }
    for (QWidget* w : hidden)
        w->setVisible(false);

    Lines = new LinesModel(this);
    for (int c = 0; c < m_spec.columnCaptions.size(); ++c)
        Lines->setCaption(c, m_spec.columnCaptions.at(c));
    Grid = new LinesGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setModel(Lines);
    Grid->verticalHeader()->setDefaultSectionSize(Grid->fontMetrics().height() + 6);
    Grid->setMinimumHeight(220);
    const int widths[LineColumnCount] = {80, 180, 75, 65, 70, 65, 65, 45, 65, 85, 50, 70, 85, 65, 45, 55, 150};
    for (int c = 0; c < LineColumnCount; ++c)
        Grid->setColumnWidth(c, widths[c]);
    for (int c : m_spec.hiddenColumns)
        Grid->setColumnHidden(c, true);
    outer->addWidget(Grid, 1);

    // The column totals sit under the columns they sum, following the grid's scrolling.
    m_sumsRow = new QWidget(this);
    m_sumsRow->setObjectName(QStringLiteral("SumsRow"));
    TCtn = readOnlyBox(QStringLiteral("TCtn"), m_sumsRow);
    TCtn2 = readOnlyBox(QStringLiteral("TCtn2"), m_sumsRow);
    TBonus = readOnlyBox(QStringLiteral("TBonus"), m_sumsRow);
    TBonus2 = readOnlyBox(QStringLiteral("TBonus2"), m_sumsRow);
    TQty = readOnlyBox(QStringLiteral("TQty"), m_sumsRow);
    TQty->setVisible(false);
    GrTot = readOnlyBox(QStringLiteral("GrTot"), m_sumsRow);
    Disc = readOnlyBox(QStringLiteral("Disc"), m_sumsRow);
    TExc = readOnlyBox(QStringLiteral("TExc"), m_sumsRow);
    m_sumsRow->setFixedHeight(TCtn->sizeHint().height());
    outer->addWidget(m_sumsRow);
    const auto placeSums = [this] {
        const std::pair<QLineEdit*, int> boxes[] = {{TCtn, CrtnCol},      {TCtn2, CrtnPcsCol}, {TBonus, BonusCol},
                                                    {TBonus2, BonusPcsCol}, {GrTot, GrossAmtCol}, {Disc, DiscAmtCol},
                                                    {TExc, ItemValueCol}};
        const int offset = Grid->viewport()->mapTo(this, QPoint(0, 0)).x() - m_sumsRow->x();
        for (const auto& [b, column] : boxes)
            b->setGeometry(offset + Grid->horizontalHeader()->sectionViewportPosition(column), 0,
                           Grid->horizontalHeader()->sectionSize(column), m_sumsRow->height());
    };
    connect(Grid->horizontalHeader(), &QHeaderView::sectionResized, this, placeSums);
    connect(Grid->horizontalHeader(), &QHeaderView::geometriesChanged, this, placeSums);
    connect(Grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, placeSums);
    m_placeSums = placeSums;

    auto* bottom = new QHBoxLayout;
    outer->addLayout(bottom);
    auto* left = new QGridLayout;
    bottom->addLayout(left, 3);
    left->addWidget(new QLabel(QStringLiteral("Remarks"), this), 0, 0);
    Desc = box(QStringLiteral("Desc"), 250);
    left->addWidget(Desc, 0, 1);
    auto* wordsLabel = new QLabel(QStringLiteral("Amount in Words:"), this);
    left->addWidget(wordsLabel, 1, 0);
    AmtWords = new QLabel(this);
    AmtWords->setObjectName(QStringLiteral("AmtWords"));
    AmtWords->setWordWrap(true);
    left->addWidget(AmtWords, 1, 1);
    if (!m_spec.amountWords) {
        wordsLabel->setVisible(false);
        AmtWords->setVisible(false);
    }
    if (m_spec.notes) {
        left->addWidget(new QLabel(m_spec.notes->caption, this), 2, 0, Qt::AlignTop);
        Conditions = new QPlainTextEdit(this);
        Conditions->setObjectName(QStringLiteral("Conditions"));
        Conditions->setTabChangesFocus(true);
        Conditions->setMaximumHeight(Conditions->fontMetrics().height() * 4 + 12);
        Conditions->installEventFilter(this);
        left->addWidget(Conditions, 2, 1);
        TermsDef = ui::formButton(m_spec.notes->buttonCaption, QStringLiteral("TermsDef"), this);
        left->addWidget(TermsDef, 3, 1, Qt::AlignLeft);
        connect(TermsDef, &QPushButton::clicked, this, &EntryForm::TermsDef_Click);
    }
    if (!m_spec.moneySums)
        for (QLineEdit* b : {GrTot, Disc, TExc})
            b->setVisible(false);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("TtlFrame"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* panel = new QGridLayout(frame);
    bottom->addWidget(frame, 2);
    Discount = box(QStringLiteral("Discount"), 14);
    GTotal = readOnlyBox(QStringLiteral("GTotal"), frame);
    Carriage = box(QStringLiteral("Carriage"), 14);
    NetTotal = readOnlyBox(QStringLiteral("NetTotal"), frame);
    Received = box(QStringLiteral("Received"), 14);
    Balance = readOnlyBox(QStringLiteral("Balance"), frame);
    const std::pair<const char*, QLineEdit*> rows[] = {
        {"Additonal Discount", Discount}, {"Gross Total", GTotal},        {"Carriage and Freight", Carriage},
        {"Net Total", NetTotal},          {"Amount Received", Received}, {"Balance", Balance}};
    int r = 0;
    for (const auto& [caption, b] : rows) {
        const QString shown = b == Received ? m_spec.receivedCaption : QString::fromLatin1(caption);
        panel->addWidget(new QLabel(shown, frame), r, 0);
        b->setParent(frame);
        b->setAlignment(Qt::AlignRight);
        panel->addWidget(b, r++, 1);
    }
    frame->setVisible(m_spec.totalsPanel);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    outer->addLayout(buttons);
    const auto button = [&](const QString& caption, const QString& name) {
        QPushButton* b = ui::formButton(caption, name, this);
        buttons->addWidget(b);
        return b;
    };
    PrevBttn = button(QStringLiteral("<<"), QStringLiteral("PrevBttn"));
    PrevBttn->setToolTip(QStringLiteral("Previous Record"));
    NextBttn = button(QStringLiteral(">>"), QStringLiteral("NextBttn"));
    NextBttn->setToolTip(QStringLiteral("Next Record"));
    PrevBttn->setMaximumWidth(40);
    NextBttn->setMaximumWidth(40);
    AddBttn = button(QStringLiteral("Add"), QStringLiteral("AddBttn"));
    CancelBttn = button(QStringLiteral("Cancel"), QStringLiteral("CancelBttn"));
    RetBttn = button(QStringLiteral("Retrieve Last Saved"), QStringLiteral("RetBttn"));
    SaveBttn = button(QStringLiteral("Save (Ctrl+S)"), QStringLiteral("SaveBttn"));
    DelBttn = button(QStringLiteral("Delete"), QStringLiteral("DelBttn"));
    EditBttn = button(QStringLiteral("Find"), QStringLiteral("EditBttn"));
    SetBttn = button(QStringLiteral("Print Settings"), QStringLiteral("SetBttn"));
    PrintBill[0] = button(QStringLiteral("Print"), QStringLiteral("PrintBill0"));
    PrintBill[1] = button(QStringLiteral("Voucher"), QStringLiteral("PrintBill1"));
    ConvertBttn4 = button(QStringLiteral("Convert Invoice"), QStringLiteral("ConvertBttn4"));
    ConvertBttn4->setVisible(false);
    ConvertBttn2 = button(QStringLiteral("Convert D.C."), QStringLiteral("ConvertBttn2"));
    PrintBill[1]->setVisible(m_spec.voucherButton);
    // Find, the print buttons, the print settings and the conversions are wired by their own
    // parts; until then they stay disabled.
    for (QPushButton* b : {EditBttn, SetBttn, PrintBill[0], PrintBill[1], ConvertBttn4, ConvertBttn2})
        b->setEnabled(false);
    if (!m_spec.partyDocument) {
        SetBttn->hide();
        ConvertBttn2->hide();
        buttons->insertWidget(buttons->indexOf(AddBttn), CI);
    }
    m_recordButtons = {AddBttn, SaveBttn, CancelBttn, DelBttn, RetBttn};

    connect(PrevBttn, &QPushButton::clicked, this, &EntryForm::PrevBttn_Click);
    connect(NextBttn, &QPushButton::clicked, this, &EntryForm::NextBttn_Click);
    connect(AddBttn, &QPushButton::clicked, this, &EntryForm::AddBttn_Click);
    connect(CancelBttn, &QPushButton::clicked, this, &EntryForm::CancelBttn_Click);
    connect(RetBttn, &QPushButton::clicked, this, &EntryForm::RetBttn_Click);
    connect(SaveBttn, &QPushButton::clicked, this, &EntryForm::SaveBttn_Click);
    connect(DelBttn, &QPushButton::clicked, this, &EntryForm::DelBttn_Click);
    connect(CancelOption, &QCheckBox::clicked, this, &EntryForm::CancelOption_Click);
    auto* save = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    save->setContext(Qt::WidgetWithChildrenShortcut);
    connect(save, &QShortcut::activated, this, &EntryForm::SaveBttn_Click);

    for (QLineEdit* b : {Discount, Carriage, Received}) {
        connect(b, &QLineEdit::textChanged, this, &EntryForm::TotalValue);
        b->installEventFilter(this);
    }
    DocNo->installEventFilter(this);
    TrDate->installEventFilter(this);
    ui::selectAllOnFocus({D1, D1Dt, D2, D2Dt, Desc, Discount, DocNo, PartyAddress, PartyNameTxt, PartyTel, Received,
                          Terms, IncomeCode, PartyCodeTxt});

    Lines->setCommit([this](int row, int column, const QString& text) { return commitLine(row, column, text); });
    connect(Lines, &LinesModel::rowsDeleted, this, &EntryForm::TotalValue);
    // Every recomputed line re-totals the document.
    connect(Lines, &LinesModel::dataChanged, this, [this] { TotalValue(); });
    Grid->setGuard([this](const QModelIndex& index) { return guardCell(index); });
    connect(Grid, &LinesGrid::escapePressed, this, &EntryForm::TotalValue);
    connect(Grid, &LinesGrid::codeEditorOpened, this, [this](QLineEdit* editor, int row) {
        connect(editor, &QLineEdit::textEdited, this, [this](const QString& text) {
            if (codeCellTyped)
                codeCellTyped(text);
        });
        if (codeEditorOpened)
            codeEditorOpened(editor, row);
    });
    connect(Grid, &LinesGrid::focusChanged, this, [this](bool has) { GridHasFocus = has; });
    connect(Grid, &LinesGrid::cellLeft, this, [this](int, int previousColumn) {
        if (previousColumn == ItemCodeCol && codeColumnLeft)
            codeColumnLeft();
    });
    ui::GridEnterAsTab::install(Grid);
    buildLookups();
}

void EntryForm::buildLookups()
{
    // The code boxes look their names up on every change (the customer's fills the customer
    // block and shows the balance); the list under them offers the kind's main types.
    AccountLists = new SharedListLookup(
        *this, m_parent.KLVXconn, m_parent.AccListRst, QStringLiteral("PartyList"), QStringLiteral("AccCodeTxt"),
        {{PartyCodeTxt, PartyNameTxt, {kind().partyMainType}, 6480, [this] { PartyCodeTxt_Change(); }},
         {IncomeCode, IncomeAcc, {kind().accountMainType}, 6000, {}}});

    ItemList = new GridColumnLookup(*this, m_parent.KLVXconn, *Grid, nullptr, ItemCodeCol);
    StockPanel::Sources sources;
    sources.items = &ItemList->lookup().codes;
    sources.itemCode = ItemList->lookup().boundCode;
    sources.partyCode = PartyCodeTxt;
    sources.partyName = PartyNameTxt;
    sources.showPrices = m_spec.panelPrices;
    sources.showHistory = m_spec.panelHistory;
    if (!m_spec.panelHistory) {
        // The last rate alone: the newest document's.
        sources.history.rows = 1;
        sources.history.newestDocumentFirst = true;
    }
    if (kind().side == TradeSide::Purchase) {
        sources.priceColumn = QStringLiteral("PurchasePrice");
        sources.priceCaption = QStringLiteral("Purchase Price ");
    }
    // A return shows the rates of the documents it takes goods back from.
    const DocumentKind& priced = m_spec.panelHistoryKind ? *m_spec.panelHistoryKind
                                 : kind().returnsFrom      ? *kind().returnsFrom
                                                           : kind();
    sources.history.tranType = priced.tranType;
    sources.history.quantityColumn =
        priced.stock == StockDirection::In ? QStringLiteral("StockIn") : QStringLiteral("StockOut");
    StockBox = new StockPanel(m_parent, sources, this);
    ItemList->lookup().companion = StockBox;
    // The pick fills the line from the list's row and recomputes it, as a typed code does.
    ItemList->fill = [this](const db::Record& item) {
        const int row = Grid->currentIndex().row();
        if (row < 0 || row >= Lines->rowCount())
            return;
        EntryLine line = Lines->line(row);
        fillItem(line, item, kind().side, ItemFill::Picked);
        calcLineValue(line);
        Lines->setLine(row, line);
        TotalValue();
    };
    codeCellEntered = [this](int row) { ItemList->showUnder(Grid->visualRect(Lines->index(row, ItemCodeCol))); };
    codeColumnLeft = [this] { ItemList->leaveCode(); };

    // The customer's order number names a sale order; a purchase bill's D1 is the vendor's
    // own invoice number.
    if (kind().side == TradeSide::Sale && m_spec.orderDateWatch)
        watchOrderDate(m_parent, D1, D1Dt);
}

void EntryForm::Form_Load()
{
    // The employees and locations the header's lists offer.
    try {
        for (const auto& row : m_parent.KLVXconn
                                   .select(QStringLiteral("SELECT EmpID, EmpName FROM Employees WHERE status = 0 "
                                                          "ORDER BY EmpName"))
                                   .rows)
            EmpList->addItem(row.at(1).toString(), row.at(0).toLongLong());
        for (const auto& row : m_parent.KLVXconn
                                   .select(QStringLiteral("SELECT LocationID, LocationName FROM StockLocation "
                                                          "ORDER BY LocationName"))
                                   .rows)
            for (QComboBox* l : {LocationList, LocationList2})
                if (l)
                    l->addItem(row.at(1).toString(), row.at(0).toLongLong());
    } catch (const db::Error& e) {
        ui::messageBox(e.message(), QStringLiteral("Cannot Load"), ui::Icon::Information);
    }
    // The items' weighted costs are recomputed once, right after the form has loaded.
    if (m_spec.armsCostTimer)
        m_parent.CostTimer.arm();
    PartyCreditLimit = Money();
    PartyBalanceValue = Money();
    GridHasFocus = false;
    PartyListActive = false;
    LastSavedTranNo = 0;
    NewRecord();
    if (m_parent.LOpen) {
        LastSavedTranNo = m_parent.LedgerRef;
        EditingRecord();
    }
}

bool EntryForm::hasDocuments()
{
    return yearHasDocuments(m_parent, kind());
}

void EntryForm::showDocument(const DocumentRef& doc)
{
    m_parent.LedgerRef = std::int32_t(doc.tranNo);
    m_parent.LOpen = true;
    EditingRecord();
}

void EntryForm::NewRecord()
{
    AddMode = true;
    m_loaded.reset();
    Lines->setLines({}, kind().blankRows);
    // The serial is the year's highest plus one, and the browse position its last document.
    m_current = lastDocument(m_parent.KLVXconn, kind(), m_parent.FYID);
    DocNo->setText(QString::number(nextDocNo(m_parent.KLVXconn, kind(), m_parent.FYID)));
    TranNo->setText(m_current ? QString::number(m_current->tranNo) : QString());
    TrDate->setDate(text::Clock::today());
    for (QLineEdit* b : {D1, D1Dt, D2, D2Dt})
        b->clear();
    for (QDateEdit* p : {D1DtPicker, D2DtPicker})
        if (p)
            p->setDate(text::Clock::today());
    IncomeCode->setText(kind().headerAccount ? QString::number(kind().defaultAccount) : QString());
    for (QLineEdit* b : TextBoxes)
        b->clear();
    for (QLineEdit* b : {PartyCodeTxt, PartyNameTxt, PartyAddress, PartyTel, Terms})
        b->clear();
    // A code box that was empty already reports no change: show the empty balance anyway.
    ShowAccountBalance();
    for (QComboBox* l : {LocationList, LocationList2}) {
        if (!l)
            continue;
        const int location = l->findData(qlonglong(m_parent.SLocation));
        l->setCurrentIndex(location);
        if (location < 0)
            l->setEditText(QString());
    }
    EmpList->setCurrentIndex(-1);
    EmpList->setEditText(QString());
    Desc->clear();
    CancelOption->setChecked(false);
    CancelOption_Click();
    for (QLineEdit* b : {Discount, Carriage, Received})
        b->setText(QStringLiteral("0.00"));
    if (Conditions) {
        // A default that cannot be read leaves the notes empty; the document is still new.
        QString notes;
        try {
            if (m_spec.notes->defaultText)
                notes = m_spec.notes->defaultText(m_parent.KLVXconn);
        } catch (const db::Error&) {
        }
        Conditions->setPlainText(notes);
    }
    TotalValue();
    Grid->setEnabled(true);
    setRecordButtonsEnabled(true);
}

void EntryForm::EditingRecord()
{
    std::optional<LoadedDocument> doc;
    try {
        doc = readDocument(m_parent.KLVXconn, kind(), m_parent.FYID, m_parent.LedgerRef);
    } catch (const db::Error&) {
        return; // a failed read leaves the form on the document shown
    }
    if (!doc) {
        ui::messageBox(NotFoundText, RecordNotFound, ui::Icon::Information);
        return;
    }
    m_current = DocumentRef{doc->tranNo, doc->header.docNo};
    AddMode = false;
    Lines->setLines(doc->lines, kind().blankRows);
    showHeader(*doc);
    m_loaded = std::move(doc);
    TotalValue();
    Grid->setEnabled(true);
    m_parent.LOpen = false;
}

void EntryForm::showHeader(const LoadedDocument& doc)
{
    const DocumentHeader& h = doc.header;
    TranNo->setText(QString::number(doc.tranNo));
    DocNo->setText(QString::number(h.docNo));
    TrDate->setDate(h.tranDate);
    D1->setText(h.d1);
    D1Dt->setText(h.d1Date);
    D2->setText(h.d2);
    D2Dt->setText(h.d2Date);
    // A picker shows the date it wrote; a text it cannot read leaves the picker as it was.
    const std::pair<QDateEdit*, QString> pickers[] = {{D1DtPicker, h.d1Date}, {D2DtPicker, h.d2Date}};
    for (const auto& [p, stored] : pickers)
        if (p)
            if (const QDate d = QDate::fromString(stored, QString::fromLatin1(LinkedDateFormat)); d.isValid())
                p->setDate(d);
    IncomeCode->setText(kind().headerAccount ? QString::number(h.partyCode) : QString());
    PartyCodeTxt->setText(QString::number(h.partyCode2));
    for (auto it = TextBoxes.cbegin(); it != TextBoxes.cend(); ++it)
        it.value()->setText(h.texts[std::size_t(it.key() - 1)]);
    if (Conditions)
        Conditions->setPlainText(h.texts[std::size_t(m_spec.notes->column - 1)]);
    // The saved names, address and terms, not the chart's current ones.
    PartyNameTxt->setText(h.texts[0]);
    PartyAddress->setText(h.texts[1]);
    PartyTel->setText(h.texts[2]);
    Terms->setText(h.nature);
    ShowAccountBalance();
    // One list shows the document's location; with two, the first is the source.
    const std::pair<QComboBox*, qint64> shown[] = {{LocationList, LocationList2 ? h.locationFrom : h.locationTo},
                                                   {LocationList2, h.locationTo}};
    for (const auto& [l, id] : shown) {
        if (!l)
            continue;
        const int location = l->findData(qlonglong(id));
        l->setCurrentIndex(location);
        if (location < 0)
            l->setEditText(QString());
    }
    const int emp = h.empId == 0 ? -1 : EmpList->findData(qlonglong(h.empId));
    EmpList->setCurrentIndex(emp);
    if (emp < 0)
        EmpList->setEditText(QString());
    Desc->setText(h.desc);
    const QSignalBlocker b1(Discount), b2(Carriage), b3(Received);
    Discount->setText(text::formatNumber(h.discount, u"#0.00; (#0.00)"));
    Carriage->setText(text::formatNumber(h.carriage, u"#0.00; (#0.00)"));
    Received->setText(text::formatNumber(h.received, u"#0.00; (#0.00)"));
    CancelOption->setChecked(h.cancel);
    CancelOption_Click();
}

void EntryForm::TotalValue()
{
    if (m_inTotals)
        return;
    m_inTotals = true;
    const bool walkIn = kind().save.walkInFillsPaid && text::isNumeric(PartyCodeTxt->text()) &&
                        text::numericValue(PartyCodeTxt->text()).value_or(0) == double(kind().walkInParty);
    const QSignalBlocker b1(Discount), b2(Carriage), b3(Received);
    // A box that is not a number shows "0.00" again, except while the user is typing in it
    // (a lone "-" or an emptied box): it counts 0 until it is left.
    for (QLineEdit* box : {Discount, Carriage, Received})
        if (!text::isNumeric(box->text()) && !box->hasFocus())
            box->setText(QStringLiteral("0.00"));
    const Totals t = computeTotals(Lines->lines(), boxAmount(Discount), boxAmount(Carriage), boxAmount(Received), walkIn);
    TCtn->setText(text::formatNumber(t.sums.crtn, CartonsFormat));
    TCtn2->setText(text::formatNumber(t.sums.crtnPcs, AmountFormat));
    TBonus->setText(text::formatNumber(t.sums.bonus, CartonsFormat));
    TBonus2->setText(text::formatNumber(t.sums.bonusPcs, AmountFormat));
    TQty->setText(text::formatNumber(t.sums.quantity, AmountFormat));
    GrTot->setText(amountText(t.sums.gross));
    Disc->setText(amountText(t.sums.disc));
    TExc->setText(amountText(t.sums.net));
    GTotal->setText(amountText(t.grossTotal));
    NetTotal->setText(amountText(t.netTotal));
    AmtWords->setText(amountInWordsCaption(m_parent.CurrencyName, t.netTotal));
    if (walkIn)
        Received->setText(NetTotal->text());
    Balance->setText(amountText(t.balance));
    m_inTotals = false;
}

InvoiceEntry EntryForm::gatherEntry() const
{
    InvoiceEntry e;
    e.docNo = DocNo->text();
    e.date = TrDate->date();
    e.terms = Terms->text();
    e.desc = Desc->text();
    e.d1 = D1->text();
    e.d1Date = D1DtPicker ? D1DtPicker->date().toString(QString::fromLatin1(LinkedDateFormat)) : D1Dt->text();
    e.d2 = D2->text();
    e.d2Date = D2DtPicker ? D2DtPicker->date().toString(QString::fromLatin1(LinkedDateFormat)) : D2Dt->text();
    e.accountCode = IncomeCode->text();
    e.accountName = IncomeAcc->text();
    e.partyCode = PartyCodeTxt->text();
    e.partyName = PartyNameTxt->text();
    e.partyAddress = PartyAddress->text();
    e.partyTel = PartyTel->text();
    e.locationId = m_spec.locationList ? listValue(LocationList) : std::optional<qint64>(m_parent.SLocation);
    if (LocationList2)
        e.locationToId = listValue(LocationList2);
    for (auto it = TextBoxes.cbegin(); it != TextBoxes.cend(); ++it)
        e.texts.insert(it.key(), it.value()->text());
    if (Conditions)
        e.texts.insert(m_spec.notes->column, Conditions->toPlainText());
    e.empId = EmpList->currentText().isEmpty() ? std::optional<qint64>(0) : listValue(EmpList);
    e.cancel = CancelOption->isChecked();
    e.lines = Lines->lines();
    const bool walkIn =
        kind().save.walkInFillsPaid && PartyCodeTxt->text() == QString::number(kind().walkInParty);
    e.totals = computeTotals(e.lines, boxAmount(Discount), boxAmount(Carriage), boxAmount(Received), walkIn);
    e.partyCreditLimit = PartyCreditLimit;
    return e;
}

bool EntryForm::ValidateRecord()
{
    if (!Grid->commitOpenEditor())
        return false;
    TotalValue();
    const InvoiceEntry entry = gatherEntry();
    std::optional<SavedDocument> saved;
    if (!AddMode && m_loaded)
        saved = SavedDocument{m_loaded->tranNo, m_loaded->header.docNo, m_loaded->header.partyCode2,
                              m_loaded->header.balance, m_loaded->header.cancel};
    SessionValues session{m_parent.FYID, m_parent.FYStart, m_parent.FYEnd, m_parent.KLVXUser, m_parent.CurrencySymbol};
    Validation v;
    try {
        v = m_spec.validate ? m_spec.validate(*this, entry, saved)
                            : validateInvoice(m_parent.KLVXconn, kind(), session, entry, saved);
    } catch (const db::Error& e) {
        v = Validation{Validation::Verdict::Refuse, e.message(), false};
    }
    if (v.verdict == Validation::Verdict::Refuse) {
        ui::messageBox(v.message, QString::fromLatin1(CannotSaveTitle), ui::Icon::Information);
        if (v.focusDocNo)
            DocNo->setFocus();
        return false;
    }
    if (v.verdict == Validation::Verdict::AskCreditLimit &&
        ui::messageBox(v.message, QString::fromLatin1(CreditLimitTitle), ui::Icon::Question, ui::Buttons::YesNo) !=
            ui::Button::Yes)
        return false;
    if (!SaveRecord())
        return false;
    if (SaveMode == 0 || !afterSave)
        NewRecord();
    else
        afterSave(SaveMode);
    return true;
}

bool EntryForm::SaveRecord()
{
    setRecordButtonsEnabled(false);
    Grid->setEnabled(false);
    const InvoiceEntry entry = gatherEntry();
    SessionValues session{m_parent.FYID, m_parent.FYStart, m_parent.FYEnd, m_parent.KLVXUser, m_parent.CurrencySymbol};
    qint64 tranNo = 0;
    try {
        const qint64 edit = AddMode ? 0 : m_loaded->tranNo;
        tranNo = m_spec.post ? m_spec.post(*this, entry, edit)
                             : postDocument(m_parent.KLVXconn, kind(),
                                            invoicePosting(kind(), session, entry, text::Clock::now()), edit,
                                            duplicateSerialText(kind()));
    } catch (const std::exception& e) {
        // Nothing was written: the form stays as it was, ready to save again.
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

void EntryForm::setRecordButtonsEnabled(bool enabled)
{
    for (QPushButton* b : m_recordButtons)
        if (b)
            b->setEnabled(enabled);
}

void EntryForm::addRecordButton(QPushButton* button)
{
    m_recordButtons.push_back(button);
    button->setEnabled(AddBttn->isEnabled());
}

void EntryForm::PrevBttn_Click()
{
    if (const auto target = browseStep(m_parent, kind(), m_current, AddMode, false))
        showDocument(*target);
}

void EntryForm::NextBttn_Click()
{
    if (const auto target = browseStep(m_parent, kind(), m_current, AddMode, true))
        showDocument(*target);
}

void EntryForm::AddBttn_Click()
{
    if (addStepAllowed(AddMode))
        NewRecord();
}

void EntryForm::CancelBttn_Click()
{
    if (AddMode)
        NewRecord();
    else
        EditingRecord();
}

void EntryForm::RetBttn_Click()
{
    if (!hasDocuments())
        return;
    m_parent.LedgerRef = std::int32_t(LastSavedTranNo);
    EditingRecord();
}

void EntryForm::SaveBttn_Click()
{
    if (!SaveBttn->isEnabled())
        return;
    SaveMode = 0;
    ValidateRecord();
}

void EntryForm::DelBttn_Click()
{
    const std::optional<DocumentRef> shown =
        m_loaded ? std::optional<DocumentRef>(DocumentRef{m_loaded->tranNo, m_loaded->header.docNo}) : std::nullopt;
    if (deleteStep(m_parent, kind(), AddMode, shown))
        NewRecord();
}

void EntryForm::CancelOption_Click()
{
    QPalette p = CancelOption->palette();
    p.setColor(QPalette::WindowText, CancelOption->isChecked() ? QColor(0xFF, 0, 0) : QColor(0x40, 0x40, 0x40));
    CancelOption->setPalette(p);
    QFont f = CancelOption->font();
    f.setBold(CancelOption->isChecked());
    CancelOption->setFont(f);
}

void EntryForm::TermsDef_Click()
{
    if (!Conditions || !m_spec.notes->storeDefault)
        return;
    try {
        db::Transaction work(m_parent.KLVXconn);
        m_spec.notes->storeDefault(m_parent.KLVXconn, Conditions->toPlainText());
        work.commit();
    } catch (const db::Error& e) {
        ui::messageBox(e.message(), QString::fromLatin1(CannotSaveTitle), ui::Icon::Information);
    }
}

void EntryForm::PartyCodeTxt_Change()
{
    // A vendor names no employee and has no credit limit on the form.
    Money unusedLimit;
    fillCustomer({PartyNameTxt, PartyAddress, PartyTel, Terms, m_spec.partyFillsEmployee ? EmpList : nullptr},
                 findAccount(m_parent.AccListRst, PartyCodeTxt->text()), kind().walkInParty,
                 m_spec.partyFillsEmployee ? PartyCreditLimit : unusedLimit);
    ShowAccountBalance();
    TotalValue();
    if (partyChanged)
        partyChanged();
}

void EntryForm::ShowAccountBalance()
{
    vouchers::ShowAccountBalance(m_parent.KLVXconn, m_parent.FYID, PartyCodeTxt, PartyBal, PartyBalanceValue);
}

bool EntryForm::guardCell(const QModelIndex& index)
{
    const EditGuard g = guardEdit(Lines->line(index.row()), index.column());
    for (const auto& m : g.messages)
        ui::messageBox(m.text, m.title, ui::Icon::Information);
    if (g.allowed && index.column() == ItemCodeCol && codeCellEntered)
        codeCellEntered(index.row());
    return g.allowed;
}

std::optional<EntryLine> EntryForm::commitLine(int row, int column, const QString& text)
{
    auto next = commitCell(Lines->line(row), column, text, &m_parent.InvListRst, kind().side);
    if (!next)
        return std::nullopt;
    // A line that would carry a document total beyond Money's range is refused like a limit.
    std::vector<EntryLine> lines = Lines->lines();
    lines[std::size_t(row)] = *next;
    if (!computeTotals(lines, boxAmount(Discount), boxAmount(Carriage), boxAmount(Received), false).inRange)
        return std::nullopt;
    return next;
}

bool EntryForm::putItem(int row, const QString& code)
{
    if (row < 0 || row >= Lines->rowCount())
        return false;
    const auto next = commitLine(row, ItemCodeCol, code);
    if (!next)
        return false;
    Lines->setLine(row, *next);
    TotalValue();
    return true;
}

void EntryForm::amountBoxLostFocus(QLineEdit* box)
{
    if (box == Carriage) {
        if (text::isNumeric(Carriage->text())) {
            Carriage->setText(text::formatIfNumeric(Carriage->text(), u"#0.00; (#0.00)"));
        } else {
            Carriage->setText(QStringLiteral("0.00"));
            ui::messageBox(QStringLiteral("Carriage must be a numeric figure."), QStringLiteral("Numeric Carriage"),
                           ui::Icon::Information);
        }
        return;
    }
    box->setText(text::isNumeric(box->text()) ? text::formatIfNumeric(box->text(), AmountFormat)
                                               : QStringLiteral("0.00"));
}

bool EntryForm::eventFilter(QObject* watched, QEvent* event)
{
    if (Conditions && watched == Conditions) {
        // Entering the notes selects their whole text, as the other boxes do.
        if (event->type() == QEvent::FocusIn)
            QMetaObject::invokeMethod(Conditions, &QPlainTextEdit::selectAll, Qt::QueuedConnection);
        return false;
    }
    // Tab leaves a date box as it leaves every other box, instead of walking its sections.
    if (qobject_cast<QDateEdit*>(watched) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            focusNextPrevChild(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
        return false;
    }
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const auto typed = text::typedKey(key->key(), key->modifiers(), key->text());
        if (!typed)
            return false;
        bool accepted = true;
        if (box == DocNo)
            accepted = text::digitsOnlyAccepts(box->text(), *typed, 8) &&
                       (*typed == text::Backspace || box->text().size() < 8 || box->hasSelectedText());
        else
            accepted = text::amountBoxAccepts(box->text(), *typed,
                                              box == Carriage ? text::MinusSign::Accepted : text::MinusSign::Refused);
        return !accepted;
    }
    if (event->type() == QEvent::FocusIn && box == Carriage) {
        Carriage->setText(text::formatIfNumeric(Carriage->text(), u"#0.00"));
        QMetaObject::invokeMethod(Carriage, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    if (event->type() == QEvent::FocusOut && box != DocNo)
        amountBoxLostFocus(box);
    return false;
}

void EntryForm::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    m_parent.LedgerRef = 0;
    if (kind().armsDashboard)
        shell::armDashboardRefresh(m_parent);
}

void EntryForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_placed) {
        // The form opens at the top left corner of the main window's client area.
        m_placed = true;
        DocNo->setFocus();
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            sub->move(0, 0);
            if (QWidget* area = sub->parentWidget())
                sub->resize(std::min(area->width(), 1010), std::min(area->height(), 680));
        }
    }
    m_placeSums();
}

void EntryForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_placeSums();
}

void EntryForm::closeEvent(QCloseEvent* event)
{
    // Unloading never asks about entries not saved.
    Form_Unload();
    event->accept();
}

QWidget* handOverDocument(shell::Parent& parent, const QString& windowName, qint64 tranNo)
{
    parent.LedgerRef = std::int32_t(tranNo);
    parent.LOpen = true;
    // A form created now loads the document itself (its load sees LOpen); asking it again
    // would read the document twice and repeat a "Record Not Found".
    const bool wasOpen = parent.windows().find(windowName) != nullptr;
    QWidget* form = parent.openWindow(windowName);
    if (form && wasOpen)
        QMetaObject::invokeMethod(form, "EditingRecord", Qt::DirectConnection);
    return form;
}

EntryForm* ledgerRefHandOver(shell::Parent& parent, const QString& windowName, qint64 tranNo)
{
    return qobject_cast<EntryForm*>(handOverDocument(parent, windowName, tranNo));
}

} // namespace vouchers

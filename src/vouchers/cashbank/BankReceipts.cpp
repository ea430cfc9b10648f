#include "vouchers/cashbank/BankReceipts.h"
#include "vouchers/cashbank/Log.h"
#include "platform/ui/DateBox.h"

#include "platform/db/Connection.h"
#include "platform/db/ReadAside.h"
#include "platform/text/AmountInput.h"
#include "platform/text/Clock.h"
#include "platform/text/Format.h"
#include "platform/ui/ChangeWatch.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/GridEnterAsTab.h"
#include "platform/ui/InputIdioms.h"
#include "platform/ui/Service.h"
#include "platform/ui/TabOrder.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Navigation.h"
#include "shell/Parent.h"
#include "vouchers/cashbank/AgingGrid.h"
#include "vouchers/cashbank/PendingDocuments.h"
#include "vouchers/cashbank/RecPay.h"
#include "vouchers/common/BalancePanels.h"
#include "vouchers/common/DocumentTotals.h"
#include "vouchers/common/FindForm.h"
#include "vouchers/common/LookupList.h"
#include "vouchers/common/OpenDocuments.h"
#include "vouchers/common/PrintHandOver.h"

#include <QCheckBox>
#include <QScopedValueRollback>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QHeaderView>
#include <QVBoxLayout>

#include <algorithm>

namespace vouchers {

namespace {

using text::Money;

const MasterFormButton NewAccountButton{QStringLiteral("New Account"), QStringLiteral("CA"), 12,
                                        QStringLiteral("ModifyAccounts")};

// A settlement row's typed cell taken over the book's row: what it names comes whole with its
// number, each amount alone (the row then worked out again).
void takeTypedRowCell(SettlementRow& row, const SettlementRow& typed, int column)
{
    switch (column) {
    case AgingDocNoCol:
    case AgingDateCol:
    case AgingPartyCol:
    case AgingBillCol:
        row.docNo = typed.docNo;
        row.tranDate = typed.tranDate;
        row.partyCode = typed.partyCode;
        row.billDocNo = typed.billDocNo;
        row.named = typed.named;
        row.vendorInvNo = typed.vendorInvNo;
        row.documentTranNo = typed.documentTranNo;
        return;
    case AgingPaymentCol: row.payment = typed.payment; return;
    case AgingRateCol: row.whTaxRate = typed.whTaxRate; return;
    case AgingWHTaxCol: row.whTax = typed.whTax; return;
    case AgingAdvAdjCol: row.advAdj = typed.advAdj; return;
    case AgingDiscountCol: row.discount = typed.discount; return;
    case AgingTotalCol: row.totPayment = typed.totPayment; return;
    default: return;
    }
}

} // namespace

CashBankForm::CashBankForm(shell::Parent& parent, const CashBankKind& kind, QWidget* owner)
    : QWidget(owner), RecordCycle(parent, *kind.kind), m_parent(parent), m_kind(kind),
      // The pick-list's figures are read over the party's open documents on their index, pages
      // that lie near each other: through the file's mapping a book not yet in memory gives
      // them in about half the time it takes page by page.
      m_pendingAside(std::make_unique<db::ReadAside<PendingSummary>>(parent.KLVXconn, db::ReadSnapshot::Pages::Mapped))
{
    setObjectName(kind.windowName);
    setWindowTitle(kind.caption);
    buildForm();
    PrintTimer.setWork([this] { PrintTimer_Timer(); });
    Form_Load();
    ui::tabOrderFromScreen(this);
}

CashBankForm::~CashBankForm() = default;

SettlementModel* CashBankForm::settlement() const
{
    return Grid->settlement();
}

void CashBankForm::buildForm()
{
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(ui::headingLabel(m_kind.heading, this, 1.5));

    auto* header = new QGridLayout;
    outer->addLayout(header);
    const auto label = [&](const QString& text, int row, int column) {
        auto* l = new QLabel(text, this);
        header->addWidget(l, row, column);
        return l;
    };
    const auto box = [&](const QString& name, int maxLength) { return ui::textBox(name, maxLength, this); };
    const auto nameBox = [&](const QString& name) {
        QLineEdit* b = box(name, 100);
        b->setReadOnly(true);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };

    label(QStringLiteral("Serial No"), 0, 0);
    DocNo = box(QStringLiteral("DocNo"), 8);
    header->addWidget(DocNo, 0, 1);
    label(QStringLiteral("Date"), 0, 2);
    TrDate = new ui::DateBox(QStringLiteral("TrDate"), this);
    header->addWidget(TrDate, 0, 3);
    CancelOption = new QCheckBox(QStringLiteral("Cancel "), this);
    CancelOption->setObjectName(QStringLiteral("CancelOption"));
    header->addWidget(CancelOption, 0, 5);

    label(m_kind.bankCaption, 1, 0);
    BankCode = box(QStringLiteral("BankCode"), 8);
    header->addWidget(BankCode, 1, 1);
    BankAcc = nameBox(QStringLiteral("BankAcc"));
    header->addWidget(BankAcc, 1, 2, 1, 2);
    BalLbl[1] = label(QStringLiteral("Balance "), 1, 4);
    CBBalance = ui::totalBox(QStringLiteral("CBBalance"), this);
    header->addWidget(CBBalance, 1, 5);

    label(m_kind.partyCaption, 2, 0);
    PartyCode = box(QStringLiteral("PartyCode"), 8);
    header->addWidget(PartyCode, 2, 1);
    PartyAcc = nameBox(QStringLiteral("PartyAcc"));
    header->addWidget(PartyAcc, 2, 2, 1, 2);
    BalLbl[0] = label(QStringLiteral("Balance "), 2, 4);
    PartyBal = ui::totalBox(QStringLiteral("PartyBal"), this);
    header->addWidget(PartyBal, 2, 5);

    label(QStringLiteral("Cheque No. "), 3, 0);
    ChqNo = box(QStringLiteral("ChqNo"), 20);
    header->addWidget(ChqNo, 3, 1);
    label(QStringLiteral("Cheque Date "), 3, 2);
    ChqDt = box(QStringLiteral("ChqDt"), 20);
    header->addWidget(ChqDt, 3, 3);
    if (m_kind.receipt) {
        label(QStringLiteral("Drawn On Bank "), 3, 4);
        ChqBank = box(QStringLiteral("ChqBank"), 100);
        header->addWidget(ChqBank, 3, 5);
    }

    label(QStringLiteral("Employee Reference"), 4, 0);
    EmpList = new QComboBox(this);
    EmpList->setObjectName(QStringLiteral("EmpList"));
    EmpList->setEditable(true);
    EmpList->setInsertPolicy(QComboBox::NoInsert);
    header->addWidget(EmpList, 4, 1, 1, 2);
    label(QStringLiteral("Remarks"), 4, 3);
    Desc = box(QStringLiteral("Desc"), 250);
    header->addWidget(Desc, 4, 4, 1, 2);
    TranNo = box(QStringLiteral("TranNo"), 20);
    TranNo->hide();

    auto* gridHead = new QHBoxLayout;
    gridHead->addWidget(new QLabel(m_kind.gridHeading, this), 1);
    F4Lbl = new QLabel(pendingInvoicesHint(), this);
    F4Lbl->setObjectName(QStringLiteral("F4Lbl"));
    F4Lbl->hide();
    gridHead->addWidget(F4Lbl);
    outer->addLayout(gridHead);
    Grid = new AgingGrid(m_kind, this);
    outer->addWidget(Grid, 1);

    // The advance and the totals stand under the grid columns they add up.
    m_sums = new QWidget(this);
    m_sums->setObjectName(QStringLiteral("SumsRow"));
    m_sums->setFixedHeight(56);
    outer->addWidget(m_sums);
    auto* advanceCaption = new QLabel(QStringLiteral("Prepayment / Advance "), m_sums);
    advanceCaption->setObjectName(QStringLiteral("AdvanceLbl"));
    auto* totalsCaption = new QLabel(QStringLiteral("Totals "), m_sums);
    totalsCaption->setObjectName(QStringLiteral("TotalsLbl"));
    AdvTxt = ui::textBox(QStringLiteral("AdvTxt"), 14, m_sums);
    AdvTxt->setAlignment(Qt::AlignRight);
    ui::holdsNumber(AdvTxt, ui::EmptyText::IsZero);
    AdvTtl = ui::totalBox(QStringLiteral("AdvTtl"), m_sums);
    Amt = ui::totalBox(QStringLiteral("Amt"), m_sums);
    WHTax = ui::totalBox(QStringLiteral("WHTax"), m_sums);
    AdvAdj = ui::totalBox(QStringLiteral("AdvAdj"), m_sums);
    Disc = ui::totalBox(QStringLiteral("Disc"), m_sums);
    Amt2Party = ui::totalBox(QStringLiteral("Amt2Party"), m_sums);
    // A refused cell's reason shows under the column totals.
    Grid->refusals()->placeLineUnder(m_sums);
    ui::keepUnderColumns(Grid, m_sums,
                         {{AdvTxt, AgingPaymentCol, 0, 24}, {AdvTtl, AgingTotalCol, 0, 24}, {Amt, AgingPaymentCol, 28, 24},
                          {WHTax, AgingWHTaxCol, 28, 24}, {AdvAdj, AgingAdvAdjCol, 28, 24}, {Disc, AgingDiscountCol, 28, 24},
                          {Amt2Party, AgingTotalCol, 28, 24}});
    // Each line's caption just before its first figure.
    ui::keepTotalsCaption(m_sums, AdvTxt, advanceCaption);
    ui::keepTotalsCaption(m_sums, Amt, totalsCaption);
    auto* words = new QHBoxLayout;
    outer->addLayout(words);
    words->addWidget(new QLabel(QStringLiteral("Amount in Words:"), this));
    AmtWords = new QLabel(this);
    AmtWords->setObjectName(QStringLiteral("AmtWords"));
    words->addWidget(AmtWords, 1);

    auto* buttons = new QHBoxLayout;
    outer->addLayout(buttons);
    const auto button = [&](const QString& caption, const QString& name) {
        QPushButton* b = ui::formButton(caption, name, this);
        buttons->addWidget(b);
        return b;
    };
    const BrowseButtons browse = browseButtons(this);
    PrevBttn = browse.previous;
    NextBttn = browse.next;
    buttons->addWidget(PrevBttn);
    buttons->addWidget(NextBttn);
    AddBttn = button(QStringLiteral("Add"), QStringLiteral("AddBttn"));
    SaveBttn = button(QStringLiteral("Save (Ctrl+S)"), QStringLiteral("SaveBttn"));
    CancelBttn = button(QStringLiteral("Cancel"), QStringLiteral("CancelBttn"));
    DelBttn = button(QStringLiteral("Delete"), QStringLiteral("DelBttn"));
    EditBttn = button(QStringLiteral("Find"), QStringLiteral("EditBttn"));
    RetBttn = button(QStringLiteral("Retrieve Last Saved"), QStringLiteral("RetBttn"));
    PrintBill[0] = button(QStringLiteral("Print"), QStringLiteral("PrintBill0"));
    PrintBill[1] = button(QStringLiteral("Voucher"), QStringLiteral("PrintBill1"));
    CA = masterFormButton(m_parent, NewAccountButton, this);
    buttons->addWidget(CA);
    setRecordParts(*this, {DocNo, TrDate, TranNo, EmpList, Desc, CancelOption, Grid, PrevBttn, NextBttn, AddBttn,
                           CancelBttn, RetBttn, SaveBttn, DelBttn,
                           {CA, AddBttn, SaveBttn, CancelBttn, DelBttn, EditBttn, RetBttn, PrintBill[0], PrintBill[1]}});
    setFirstEntry(PartyCode);

    connect(EditBttn, &QPushButton::clicked, this, &CashBankForm::EditBttn_Click);
    for (int index : {0, 1})
        connect(PrintBill[std::size_t(index)], &QPushButton::clicked, this, [this, index] { PrintBill_Click(index); });

    DocNo->installEventFilter(this);
    AdvTxt->installEventFilter(this);
    TrDate->installEventFilter(this);
    connect(AdvTxt, &QLineEdit::textChanged, this, &CashBankForm::TotalValue2);
    ui::selectAllOnFocus({DocNo, Desc, ChqNo, ChqDt, AdvTxt});
    if (ChqBank)
        ui::selectAllOnFocus(ChqBank);

    SettlementModel* model = Grid->settlement();
    model->setCommit([this](int row, int column, const QString& text) {
        // What is open now, of the number typed only: an invoice re-keyed or settled elsewhere
        // since the party was chosen is named as it stands. No party chosen: none to look in.
        std::optional<std::vector<AgingBalance>> named;
        const QString typed = column == AgingDocNoCol ? numberOfOwnDocument(settlement()->row(row), text) : text;
        if (column == AgingDocNoCol && m_openParty)
            named = readNamedDocs(typed);
        QString why;
        QString notice;
        auto after = updateCell(m_kind, settlement()->row(row), column, typed, named, &why, &notice);
        CellCommit<SettlementRow> commit(std::move(after), why);
        commit.notice = notice;
        return commit;
    });
    connect(model, &SettlementModel::dataChanged, this, [this] { TotalValue2(); });
    connect(model, &SettlementModel::rowsDeleted, this, &CashBankForm::TotalValue2);
    Grid->setGuard([this](const QModelIndex& index) { return guardCell(index); });
    connect(Grid, &LinesGrid::escapePressed, this, &CashBankForm::TotalValue2);
    connect(Grid, &LinesGrid::focusChanged, F4Lbl, &QLabel::setVisible);
    connect(Grid, &AgingGrid::f4Pressed, this, &CashBankForm::gridKeyF4);
    ui::GridEnterAsTab::install(Grid);

    // One list serves both code boxes; each box's change fills its name and balance.
    AccCodeList = new SharedListLookup(
        *this, m_parent.KLVXconn, m_parent.AccListRst, QStringLiteral("AccCodeList"), QStringLiteral("AccCodeTxt"),
        {{BankCode, BankAcc, {CashMainType, BanksMainType}, 8160, [this] { BankCode_Change(); }},
         {PartyCode, PartyAcc, {m_kind.partyMainType}, 8160, [this] { PartyCode_Change(); }}},
        QSize(8160, 2985));
}

void CashBankForm::Form_Load()
{
    // Without right 242 the cash or bank account's balance stays hidden.
    const bool balances = m_parent.KLVXUser <= 1 || m_parent.rightAllowed(242);
    BalLbl[1]->setVisible(balances);
    CBBalance->setVisible(balances);
    try {
        fillEmployeeList();
    } catch (const db::Error& e) {
        ui::messageBox(db::failureText(QStringLiteral("The employee list could not be read."), e),
                       QStringLiteral("Cannot Load"), ui::Icon::Information);
    }
    m_openParty.reset();
    loadRecords();
}

void CashBankForm::clearRecord()
{
    m_loaded.reset();
    settlement()->setRows({});
    // Emptying the code boxes empties the names and shows the balances "0.00".
    PartyCode->clear();
    BankCode->clear();
    // A box that was empty already reports no change: show the empty names and balances anyway.
    PartyCode_Change();
    BankCode_Change();
    for (QLineEdit* b : {ChqNo, ChqDt})
        b->clear();
    if (ChqBank)
        ChqBank->clear();
    AdvTxt->setText(QStringLiteral("0.00"));
}

std::optional<DocumentHeader> CashBankForm::readRecord(qint64 tranNo)
{
    m_read = readRecPay(m_parent.KLVXconn, m_kind, m_parent.FYID, tranNo);
    return m_read ? std::optional<DocumentHeader>(m_read->header) : std::nullopt;
}

void CashBankForm::showRecord()
{
    m_loaded = std::move(m_read);
    m_read.reset();
    const DocumentHeader& h = m_loaded->header;
    // The party's change fills its name, proposes its employee and reloads its open
    // documents; the saved employee is set afterwards and wins.
    PartyCode->setText(QString::number(h.partyCode));
    BankCode->setText(QString::number(h.partyCode2));
    ChqNo->setText(h.d1);
    ChqDt->setText(h.d1Date);
    if (ChqBank)
        ChqBank->setText(h.texts[3]);
    {
        const QSignalBlocker block(AdvTxt);
        AdvTxt->setText(text::formatNumber(h.balance, u"#0.00; (#0.00)"));
    }
    settlement()->setRows(m_loaded->rows);
    showBalance(BankCode, BankAcc, CBBalance);
    showBalance(PartyCode, PartyAcc, PartyBal);
}

void CashBankForm::TotalValue2()
{
    if (m_inTotals)
        return;
    // Reset however the sums end (an amount too large throws): a flag left set would freeze
    // the totals for the rest of the form's life.
    const QScopedValueRollback inTotals(m_inTotals, true);
    if (!text::isNumeric(AdvTxt->text())) {
        const QSignalBlocker block(AdvTxt);
        AdvTxt->setText(QStringLiteral("0.00"));
    }
    AdvTtl->setText(AdvTxt->text());
    const SettlementTotals t =
        settlementTotals(settlement()->rows(), text::numericAmount(AdvTxt->text()).value_or(Money()));
    const auto show = [](QLineEdit* box, Money m) { box->setText(text::formatNumber(m, AmountFormat)); };
    show(Amt, t.amt);
    show(WHTax, t.whTax);
    show(AdvAdj, t.advAdj);
    show(Disc, t.discount);
    show(Amt2Party, t.amt2Party);
    AmtWords->setText(amountInWordsCaption(m_parent.CurrencyName, t.amt2Party));
}

RecPayEntry CashBankForm::gatherEntry() const
{
    RecPayEntry e;
    e.docNo = DocNo->text();
    e.date = TrDate->date();
    e.desc = Desc->text();
    e.chqNo = ChqNo->text();
    e.chqDt = ChqDt->text();
    e.chqBank = ChqBank ? ChqBank->text() : QString();
    e.partyCode = PartyCode->text();
    e.partyName = PartyAcc->text();
    e.bankCode = BankCode->text();
    e.bankName = BankAcc->text();
    e.empId = employeeOf(EmpList);
    e.cancel = CancelOption->isChecked();
    e.rows = settlement()->rows();
    e.advance = text::numericAmount(AdvTxt->text()).value_or(Money());
    return e;
}

RecordCheck CashBankForm::checkRecord()
{
    const RecPayEntry entry = gatherEntry();
    std::optional<SavedDocument> saved;
    if (!AddMode && m_loaded)
        saved = SavedDocument{m_loaded->tranNo, m_loaded->header.docNo, m_loaded->header.partyCode,
                              m_loaded->header.balance, m_loaded->header.cancel};
    const SessionValues session{m_parent.FYID, m_parent.FYStart, m_parent.FYEnd, m_parent.KLVXUser,
                                m_parent.CurrencySymbol};
    const RecPayValidation v = validateRecPay(m_parent.KLVXconn, m_kind, session, entry, saved);
    RecordCheck check;
    if (!v.ok)
        check.verdict = Validation{Validation::Verdict::Refuse, v.message, v.focusDocNo, v.field};
    if (v.focusRow)
        check.cell = settlement()->index(*v.focusRow, AgingDocNoCol);
    return check;
}

QWidget* CashBankForm::fieldBox(Validation::Field field) const
{
    using Field = Validation::Field;
    switch (field) {
    case Field::Date: return TrDate;
    case Field::Party: return PartyCode;
    case Field::Account: return BankCode;
    case Field::Employee: return EmpList;
    default: return nullptr;
    }
}

qint64 CashBankForm::writeRecord(qint64 editTranNo)
{
    const SessionValues session{m_parent.FYID, m_parent.FYStart, m_parent.FYEnd, m_parent.KLVXUser,
                                m_parent.CurrencySymbol};
    const LoadedRecPay* loaded = m_loaded && m_loaded->tranNo == editTranNo ? &*m_loaded : nullptr;
    return postDocument(m_parent.KLVXconn, *m_kind.kind,
                        recPayPosting(m_kind, session, gatherEntry(), text::Clock::now(), loaded), editTranNo,
                        duplicateSerialText(*m_kind.kind), loaded ? &loaded->header : nullptr);
}

std::any CashBankForm::keptLines() const
{
    return settlement()->rows();
}

std::vector<LineIdentity> CashBankForm::lineIdentities(const std::any& lines) const
{
    // A row by its stored row, and by the invoice or bill it names: another copy's row on the
    // same one is the same row. Named by the number its first column shows.
    const QString caption = m_kind.gridCaptions.value(AgingDocNoCol).simplified();
    return vouchers::lineIdentities<SettlementRow>(lines, [&caption](const SettlementRow& r) {
        const QString alias = r.named ? QStringList{r.docNo, r.tranDate.toString(Qt::ISODate),
                                                    QString::number(r.billDocNo), r.vendorInvNo}
                                            .join(u'|')
                                      : QString();
        return LineIdentity{r.serial, alias, caption + u' ' + r.docNo.simplified(), r.isBlank()};
    });
}

std::any CashBankForm::followedLines(const std::any& typed, const std::any& book,
                                     const std::vector<FollowedLine>& plan) const
{
    return linesFollowed<SettlementRow>(typed, book, plan, takeTypedRowCell, [](SettlementRow& row) {
        if (const std::optional<SettlementRow> worked = workedOut(row))
            row = *worked;
    });
}

void CashBankForm::showBalances()
{
    showBalance(BankCode, BankAcc, CBBalance);
    showBalance(PartyCode, PartyAcc, PartyBal);
}

void CashBankForm::putLinesBack(const std::any& lines)
{
    // The rows typed stay; each names its invoice or bill by the key it was saved or chosen
    // against, so that one re-keyed or re-dated meanwhile is named as the book holds it now
    // (what the follow said of the saved rows), not written back under its old number.
    std::vector<SettlementRow> rows = std::any_cast<std::vector<SettlementRow>>(lines);
    try {
        followNamedKeys(m_parent.KLVXconn, m_kind.receipt, rows);
    } catch (const db::Error& e) {
        // Left as typed: the save judges the rows again inside its transaction.
        qCWarning(cashBankLog).noquote() << "The documents the rows name could not be read:" << e.message();
    }
    settlement()->setRows(rows);
}

void CashBankForm::followCarried(QStringList& changes)
{
    // A row chosen in this window names its invoice or bill by the key it was chosen against: a
    // re-key or re-date of that document meanwhile is shown at once (or at the save, against
    // another copy), the amounts typed kept. A row as saved is the version's to follow: the
    // re-key carried the saved row, changing this document's version (followChanges).
    SettlementModel* model = settlement();
    const std::vector<SettlementRow>& rows = model->rows();
    const auto asSaved = [this](const SettlementRow& r) {
        return m_loaded && r.serial != 0 &&
               std::any_of(m_loaded->rows.begin(), m_loaded->rows.end(), [&r](const SettlementRow& l) {
                   return l.serial == r.serial && l.documentTranNo == r.documentTranNo && l.docNo == r.docNo &&
                          l.tranDate == r.tranDate;
               });
    };
    std::vector<SettlementRow> now = rows;
    try {
        followNamedKeys(m_parent.KLVXconn, m_kind.receipt, now);
    } catch (const db::Error& e) {
        // The save judges the rows again inside its transaction.
        qCWarning(cashBankLog).noquote() << "The documents the rows name could not be read:" << e.message();
        return;
    }
    for (int r = 0; r < int(now.size()); ++r) {
        const SettlementRow& was = rows[std::size_t(r)];
        const SettlementRow& is = now[std::size_t(r)];
        if (asSaved(was) || (was.docNo == is.docNo && was.tranDate == is.tranDate && was.billDocNo == is.billDocNo &&
                             was.vendorInvNo == is.vendorInvNo))
            continue;
        // What the row shows of its document: the number and the date.
        const int shownColumns[] = {AgingDocNoCol, AgingDateCol};
        const QString name = m_kind.gridCaptions.value(AgingDocNoCol).simplified() + u' ' + was.docNo.simplified();
        QStringList before;
        for (const int column : shownColumns)
            before << model->index(r, column).data().toString();
        model->setRow(r, is);
        QStringList cells;
        for (std::size_t i = 0; i < std::size(shownColumns); ++i)
            if (const QString after = model->index(r, shownColumns[i]).data().toString(); after != before.at(qsizetype(i)))
                cells << cellChange(shownColumns[i], before.at(qsizetype(i)), after);
        if (!cells.isEmpty())
            changes << lineWords(name, cells);
    }
}

void CashBankForm::recordSaved(int saveMode)
{
    if (saveMode == 1 || saveMode == 2)
        PrintTimer.arm();
    else
        NewRecord();
}

void CashBankForm::EditBttn_Click()
{
    FindForm find(m_parent, m_kind.receipt ? bankReceiptsFind() : bankPaymentsFind(), this);
    find.setObjectName(m_kind.findWindow);
    ui::showModal(find);
}

void CashBankForm::PrintBill_Click(int index)
{
    if (!PrintBill[std::size_t(index)]->isEnabled())
        return;
    printInMode(index == 0 ? 1 : 2);
}

void CashBankForm::PrintTimer_Timer()
{
    // Off before the data opens, so that a modal preview never runs the print twice.
    PrintTimer.disarm();
    m_parent.DocType = static_cast<std::uint8_t>(m_kind.kind->tranType);
    if (SaveMode == 1)
        printRecPay(m_parent, m_kind, PrintTranNo, this);
    else if (SaveMode == 2)
        printAccountingVoucher(m_parent, PrintTranNo, m_kind.kind->tranType, this);
    NewRecord();
}

void CashBankForm::BankCode_Change()
{
    const AccountSearch search = findAccount(m_parent.AccListRst, BankCode->text());
    if (search.outcome == AccountSearch::Found)
        BankAcc->setText(search.account.name);
    else if (search.outcome != AccountSearch::NoList || classifyCode(BankCode->text()) != CodeText::Code)
        BankAcc->clear();
    showBalance(BankCode, BankAcc, CBBalance);
}

void CashBankForm::PartyCode_Change()
{
    const AccountSearch search = findAccount(m_parent.AccListRst, PartyCode->text());
    if (search.outcome == AccountSearch::Found) {
        PartyAcc->setText(search.account.name);
        if (m_kind.receipt)
            selectEmployee(EmpList, search.account.empId);
        // Its open documents are read when shown (F4) or named (a number typed), not here: a
        // party may hold a hundred thousand. The list's count and totals, read over all of
        // them, are read aside meanwhile.
        m_openParty = search.account.code;
        readPendingAside();
    } else if (search.outcome != AccountSearch::NoList || classifyCode(PartyCode->text()) != CodeText::Code) {
        // A code not in the chart keeps the previous party's open documents.
        PartyAcc->clear();
        if (m_kind.receipt)
            selectEmployee(EmpList, 0);
    }
    showBalance(PartyCode, PartyAcc, PartyBal);
}

std::vector<AgingBalance> CashBankForm::openDocs() const
{
    if (!m_openParty)
        return {};
    return openDocuments(m_parent.KLVXconn, m_kind.kind->aging, m_parent.FYID, *m_openParty, leavingTranNo());
}

std::optional<AgingQuery> CashBankForm::pendingQuery() const
{
    // The party's code as typed; one that is no account code lists nothing.
    if (classifyCode(PartyCode->text()) != CodeText::Code)
        return std::nullopt;
    AgingQuery query;
    query.ledger = m_kind.kind->aging;
    query.fyid = m_parent.FYID;
    query.partyCode = PartyCode->text().toLongLong();
    // As the typed number finds them: a saved document's own settlements do not close what it
    // settles.
    query.leaving = leavingTranNo();
    return query;
}

namespace {

// What a pick-list's summary read aside is told apart by.
QString pendingKey(const AgingQuery& query)
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(int(query.ledger))
        .arg(query.fyid)
        .arg(query.partyCode.value_or(0))
        .arg(query.leaving);
}

} // namespace

void CashBankForm::readPendingAside()
{
    const std::optional<AgingQuery> query = pendingQuery();
    if (!query)
        return;
    // Weighed in the face of the list's grid, a table's as this window's grid is.
    const QFont face = Grid->font();
    m_pendingAside->start(pendingKey(*query), [query = *query, face](db::Connection& conn) {
        return pendingSummary(conn, query, face);
    });
}

std::optional<PendingSummary> CashBankForm::pendingSummaryRead(const AgingQuery& query)
{
    return m_pendingAside->result(pendingKey(query));
}

QString CashBankForm::numberOfOwnDocument(const SettlementRow& row, const QString& typed)
{
    // The number the row shows typed again chooses the row's own document again, by the key it
    // was saved or chosen against: renumbered elsewhere since (another copy's change is seen at
    // the save), it is found under its number now, not refused as no pending invoice.
    if (!row.named || row.documentTranNo == 0 || typed.trimmed() != row.docNo)
        return typed;
    std::vector<SettlementRow> now{row};
    try {
        followNamedKeys(m_parent.KLVXconn, m_kind.receipt, now);
    } catch (const db::Error& e) {
        qCWarning(cashBankLog).noquote() << "The document the row names could not be read:" << e.message();
    }
    return now.front().docNo;
}

std::vector<AgingBalance> CashBankForm::readNamedDocs(const QString& typed)
{
    if (!m_openParty)
        return {};
    try {
        return openDocumentsNamed(m_parent.KLVXconn, m_kind.kind->aging, m_parent.FYID, *m_openParty, typed,
                                  leavingTranNo());
    } catch (const db::Error& e) {
        // Said, so that a number refused is not taken for nothing open.
        qCWarning(cashBankLog).noquote() << "The open documents of the party could not be read:" << e.message();
        ui::messageBox(db::failureText(OpenDocumentsUnread, e), QStringLiteral("Cannot Load"), ui::Icon::Information);
        return {};
    }
}

void CashBankForm::showBalance(const QLineEdit* code, const QLineEdit* name, QLineEdit* display)
{
    if (name->text().isEmpty()) {
        display->setText(NoBalanceText);
        return;
    }
    Money kept;
    try {
        ShowAccountBalance(m_parent.KLVXconn, m_parent.FYID, code, display, kept);
    } catch (const db::Error& e) {
        qCWarning(cashBankLog).noquote() << "The balance of account" << code->text() << "could not be read:"
                                         << e.message();
        display->setText(NoBalanceText);
    }
}

void CashBankForm::gridKeyF4()
{
    if (PartyAcc->text().isEmpty()) {
        ui::messageBox(m_kind.noPartyMessage, m_kind.noPartyTitle, ui::Icon::Information);
        return;
    }
    PendingDocuments pick(m_parent, *this);
    ui::showModal(pick);
}

bool CashBankForm::guardCell(const QModelIndex& index)
{
    const auto refusal = editGuard(m_kind, settlement()->row(index.row()), index.column());
    if (!refusal)
        return true;
    if (!refusal->message.isEmpty())
        ui::messageBox(refusal->message, refusal->title, ui::Icon::Information);
    return false;
}

bool CashBankForm::eventFilter(QObject* watched, QEvent* event)
{
    // Tab leaves the date box as it leaves every other box, instead of walking its sections.
    if (watched == TrDate && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            focusNextPrevChild(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
        return false;
    }
    if (watched != DocNo && watched != AdvTxt)
        return QWidget::eventFilter(watched, event);
    auto* box = static_cast<QLineEdit*>(watched);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const auto typed = text::typedKey(key->key(), key->modifiers(), key->text());
        if (!typed)
            return false;
        const bool accepted = box == DocNo ? text::digitsOnlyAccepts(box->text(), *typed, 8)
                                           : text::amountBoxAccepts(box->text(), *typed, text::MinusSign::Refused);
        return !accepted;
    }
    if (event->type() == QEvent::FocusOut && box == AdvTxt)
        AdvTxt->setText(text::formatIfNumeric(AdvTxt->text(), AmountFormat));
    return false;
}

void CashBankForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_placed) {
        // The form opens at the top left corner of the main window's client area.
        m_placed = true;
        focusOnOpening();
        ui::placeAtTopLeft(*this);
    }
}

void CashBankForm::closeEvent(QCloseEvent* event)
{
    if (!unloadRecords()) {
        event->ignore();
        return;
    }
    PrintTimer.disarm();
    event->accept();
}

BankReceipts::BankReceipts(shell::Parent& parent, QWidget* owner) : CashBankForm(parent, customerReceipts(), owner) {}

BankPayments::BankPayments(shell::Parent& parent, QWidget* owner) : CashBankForm(parent, vendorPayments(), owner) {}

} // namespace vouchers

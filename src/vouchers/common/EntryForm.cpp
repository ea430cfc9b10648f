#include "vouchers/common/EntryForm.h"
#include "vouchers/common/Log.h"

#include "platform/db/Recordset.h"
#include "platform/text/AmountInput.h"
#include "platform/text/Clock.h"
#include "platform/text/Format.h"
#include "platform/ui/CellRefusals.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/InputIdioms.h"
#include "platform/ui/Service.h"
#include "platform/ui/TabOrder.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Parent.h"
#include "vouchers/common/BalancePanels.h"
#include "vouchers/common/Conversion.h"
#include "vouchers/common/ConversionRules.h"
#include "vouchers/common/FillWatch.h"
#include "vouchers/common/FindForm.h"
#include "vouchers/common/LookupList.h"
#include "db/NamingRules.h"
#include "vouchers/common/Posting.h"
#include "vouchers/common/PrintHandOver.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>

#include <algorithm>
#include <utility>

namespace vouchers {

namespace {

using text::Money;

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


// A document's lines may widen its grid's columns past the window opened for blank lines: the
// window widens for them, as far as the client area allows, rather than scroll its lines
// sideways beside unused room.
void widenForColumns(QTableView* grid)
{
    QWidget* w = grid->parentWidget();
    while (w && !qobject_cast<QMdiSubWindow*>(w))
        w = w->parentWidget();
    auto* sub = qobject_cast<QMdiSubWindow*>(w);
    if (!sub || !sub->mdiArea() || sub->isMaximized())
        return;
    const int short_ = grid->horizontalHeader()->length() - grid->viewport()->width();
    const int room = sub->mdiArea()->viewport()->width();
    if (short_ <= 0 || sub->width() >= room)
        return;
    const int width = std::min(room, sub->width() + short_);
    sub->resize(width, sub->height());
    if (sub->x() + width > room)
        sub->move(room - width, sub->y());
}

} // namespace

EntryForm::EntryForm(shell::Parent& parent, EntryFormSpec spec, QWidget* owner)
    : QWidget(owner)
    , RecordCycle(parent, *spec.kind)
    , m_parent(parent)
    , m_spec(std::move(spec))
{
    setObjectName(m_spec.windowName);
    setWindowTitle(m_spec.caption);
    setAttribute(Qt::WA_DeleteOnClose);
    buildForm();
    wireFindAndPrint();
    ReadAheadTimer.setWork([this] { readAheadLines(); });
    if (LocationList)
        connect(LocationList, &QComboBox::currentIndexChanged, this, [this] { ReadAheadTimer.arm(); });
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
    ui::showModal(find);
}

void EntryForm::PrintBill_Click(int index)
{
    printInMode(index == 0 ? 1 : 2);
}

void EntryForm::printAfterSave(int saveMode)
{
    switch (saveMode) {
    case 1:
        // The document stays on the form while its print is shown; the form clears after.
        // When nothing could be printed (no layout chosen) the saved document stays.
        if (m_spec.printDocument && !m_spec.printDocument(*this, PrintTranNo)) {
            showSaved(PrintTranNo);
            return;
        }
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

void EntryForm::Form_Load()
{
    // The employees and locations the header's lists offer.
    try {
        fillEmployeeList();
        for (const auto& row : m_parent.KLVXconn
                                   .select(QStringLiteral("SELECT LocationID, LocationName FROM StockLocation "
                                                          "ORDER BY LocationName"))
                                   .rows)
            for (QComboBox* l : {LocationList, LocationList2})
                if (l)
                    l->addItem(row.at(1).toString(), row.at(0).toLongLong());
    } catch (const db::Error& e) {
        ui::messageBox(db::failureText(QStringLiteral("The employee and location lists could not be read."), e),
                       QStringLiteral("Cannot Load"), ui::Icon::Information);
    }
    // The items' weighted costs are recomputed once, right after the form has loaded.
    if (m_spec.armsCostTimer)
        m_parent.CostTimer.arm();
    PartyCreditLimit = Money();
    PartyBalanceValue = Money();
    GridHasFocus = false;
    PartyListActive = false;
    loadRecords();
}

void EntryForm::clearRecord()
{
    const QScopedValueRollback showing(m_showingDocument, true);
    m_loaded.reset();
    m_namedFound.reset();
    m_earlierConfirmed.reset();
    for (LookedUpDate* date : m_lookedUpDates)
        date->documentShown(0);
    Lines->setLines({}, kind().blankRows);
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
    for (QLineEdit* b : {Discount, Carriage, Received})
        b->setText(QStringLiteral("0.00"));
    if (Conditions) {
        // A default that cannot be read leaves the notes empty; the document is still new.
        QString notes;
        try {
            if (m_spec.notes->defaultText)
                notes = m_spec.notes->defaultText(m_parent.KLVXconn);
        } catch (const db::Error& e) {
            qCWarning(documentKitLog).noquote() << "The default terms of a new document could not be read:"
                                                << e.message();
        }
        Conditions->setPlainText(notes);
    }
}

std::optional<DocumentHeader> EntryForm::readRecord(qint64 tranNo)
{
    m_read = readDocument(m_parent.KLVXconn, kind(), m_parent.FYID, tranNo);
    return m_read ? std::optional<DocumentHeader>(m_read->header) : std::nullopt;
}

void EntryForm::showRecord()
{
    const QScopedValueRollback showing(m_showingDocument, true);
    m_loaded = std::move(m_read);
    m_read.reset();
    m_namedFound.reset();
    m_earlierConfirmed.reset();
    Lines->setLines(m_loaded->lines, kind().blankRows);
    showHeader(*m_loaded);
    for (LookedUpDate* date : m_lookedUpDates)
        date->documentShown(m_loaded->tranNo);
    // Once the columns have been fitted to the lines.
    QMetaObject::invokeMethod(this, [grid = QPointer<QTableView>(Grid)] {
        if (grid)
            widenForColumns(grid);
    }, Qt::QueuedConnection);
}

void EntryForm::showHeader(const LoadedDocument& doc)
{
    const DocumentHeader& h = doc.header;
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
    const QSignalBlocker b1(Discount), b2(Carriage), b3(Received);
    Discount->setText(text::formatNumber(h.discount, u"#0.00; (#0.00)"));
    Carriage->setText(text::formatNumber(h.carriage, u"#0.00; (#0.00)"));
    Received->setText(text::formatNumber(h.received, u"#0.00; (#0.00)"));
}

void EntryForm::TotalValue()
{
    if (m_inTotals)
        return;
    // Reset however the sums end (an amount too large throws): a flag left set would freeze
    // the totals for the rest of the form's life.
    const QScopedValueRollback inTotals(m_inTotals, true);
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
    e.namedFound = m_namedFound;
    e.earlierConfirmed = m_earlierConfirmed;
    return e;
}

RecordCheck EntryForm::checkRecord()
{
    priceLinesAtDocumentCost();
    const InvoiceEntry entry = gatherEntry();
    std::optional<SavedDocument> saved;
    if (!AddMode && m_loaded)
        saved = SavedDocument{m_loaded->tranNo, m_loaded->header.docNo, m_loaded->header.partyCode2,
                              m_loaded->header.balance, m_loaded->header.cancel};
    SessionValues session{m_parent.FYID, m_parent.FYStart, m_parent.FYEnd, m_parent.KLVXUser, m_parent.CurrencySymbol};
    return {m_spec.validate ? m_spec.validate(*this, entry, saved)
                            : validateInvoice(m_parent.KLVXconn, kind(), session, entry, saved),
            std::nullopt};
}

QWidget* EntryForm::fieldBox(Validation::Field field) const
{
    using Field = Validation::Field;
    switch (field) {
    case Field::Date: return TrDate;
    case Field::D1: return D1;
    case Field::D1Date: return D1DtPicker ? static_cast<QWidget*>(D1DtPicker) : D1Dt;
    case Field::D2: return D2;
    case Field::D2Date: return D2DtPicker ? static_cast<QWidget*>(D2DtPicker) : D2Dt;
    case Field::Account: return IncomeCode;
    case Field::Party: return PartyCodeTxt;
    case Field::Location: return LocationList;
    case Field::Employee: return EmpList;
    case Field::Terms: return Terms;
    case Field::Received: return Received;
    case Field::None: break;
    }
    return nullptr;
}

qint64 EntryForm::writeRecord(qint64 editTranNo)
{
    const InvoiceEntry entry = gatherEntry();
    SessionValues session{m_parent.FYID, m_parent.FYStart, m_parent.FYEnd, m_parent.KLVXUser, m_parent.CurrencySymbol};
    if (m_spec.post) {
        // The check and the write in one transaction, where a check is asked for.
        std::optional<db::Transaction> work;
        if (insideSave || !m_lookedUpDates.empty()) {
            work.emplace(m_parent.KLVXconn);
            if (insideSave)
                insideSave(editTranNo);
            refuseLookedUpDatesChanged();
        }
        const qint64 tranNo = m_spec.post(*this, entry, editTranNo);
        if (work)
            work->commit();
        return tranNo;
    }
    PostedDocument doc = invoicePosting(kind(), session, entry, text::Clock::now());
    // What the user agreed to stays the form's until it is written: a save that stops for a
    // change elsewhere and goes on (RecordCycle::SaveRecord) writes with the same answers.
    doc.restoringBeside = restoringBeside;
    doc.removingBeside = removingBeside;
    // The check and the write in one transaction.
    db::Transaction work(m_parent.KLVXconn);
    if (insideSave)
        insideSave(editTranNo);
    refuseLookedUpDatesChanged();
    const qint64 tranNo = writeDocument(m_parent.KLVXconn, kind(), doc, editTranNo, duplicateSerialText(kind()),
                                        m_loaded && m_loaded->tranNo == editTranNo ? &m_loaded->header : nullptr);
    // The order its look-up found and held is what its reference names (checked above as shown).
    for (const LookedUpDate* date : m_lookedUpDates)
        if (const qint64 key = date->heldKey())
            nameTypedReference(m_parent.KLVXconn, tranNo, true, key);
    work.commit();
    restoringBeside.clear();
    removingBeside.clear();
    return tranNo;
}

void EntryForm::followCarried(QStringList& changes)
{
    followLookedUpDates(changes);
    followStoredMarks(changes);
}

bool EntryForm::followedOwnWay(const QWidget* box) const
{
    // The references and marks followStoredMarks followed, and the look-ups' numbers and dates,
    // are said and shown as followCarried leaves them.
    if (std::any_of(m_lookedUpDates.cbegin(), m_lookedUpDates.cend(),
                    [&](const LookedUpDate* d) { return box && (d->numberBox() == box || d->dateBox() == box); }))
        return true;
    return std::any_of(m_followedColumns.cbegin(), m_followedColumns.cend(),
                       [&](const QString& c) { return box && columnBox(c) == box; });
}

std::any EntryForm::keptLines() const
{
    return Lines->lines();
}

void EntryForm::putLinesBack(const std::any& lines)
{
    Lines->setLines(std::any_cast<std::vector<EntryLine>>(lines), kind().blankRows);
}

void EntryForm::followLookedUpDates(QStringList& changes)
{
    // Each says what happened to the order it holds.
    for (LookedUpDate* date : m_lookedUpDates)
        if (const QString said = date->followBook(); !said.isEmpty())
            changes << said;
}

bool EntryForm::mayRestoreDocument()
{
    return mayRestoreConverted(*this);
}

void EntryForm::recordSaved(int saveMode)
{
    if (saveMode == 0 || !afterSave)
        NewRecord();
    else
        afterSave(saveMode);
}

void EntryForm::refreshPanels()
{
    // The stock and the last rates move with every save, cancel and delete: nothing is kept.
    if (StockBox)
        StockBox->ShowItemStock();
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
        ui::messageBox(db::failureText(QStringLiteral("The default terms could not be saved."), e),
                       QString::fromLatin1(CannotSaveTitle), ui::Icon::Information);
    }
}

void EntryForm::PartyCodeTxt_Change()
{
    // A vendor names no employee and has no credit limit on the form.
    Money unusedLimit;
    const AccountSearch party = findAccount(m_parent.AccListRst, PartyCodeTxt->text());
    fillCustomer({PartyNameTxt, PartyAddress, PartyTel, Terms, m_spec.partyFillsEmployee ? EmpList : nullptr}, party,
                 kind().walkInParty, m_spec.partyFillsEmployee ? PartyCreditLimit : unusedLimit);
    ShowAccountBalance();
    TotalValue();
    // The item panel's history and last rate are the party's.
    if (StockBox)
        StockBox->ShowItemStock();
    if (partyChanged)
        partyChanged();
    // Each key typed changes the box: only a code that names an account is one a save writes.
    if (party.outcome == AccountSearch::Found)
        ReadAheadTimer.arm();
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

std::optional<EntryLine> EntryForm::commitLine(int row, int column, const QString& text, QString* why)
{
    db::Recordset* items = column == ItemCodeCol ? m_parent.itemList(why) : &m_parent.InvListRst;
    if (!items)
        return std::nullopt;
    auto next = commitCell(Lines->line(row), column, text, items, kind().side, why);
    if (!next)
        return std::nullopt;
    if (column == ItemCodeCol && !priceAtDocumentCost(*next, why))
        return std::nullopt;
    if (column == ItemCodeCol)
        ReadAheadTimer.arm();
    // A line that would carry a document total beyond Money's range is refused like a limit.
    std::vector<EntryLine> lines = Lines->lines();
    lines[std::size_t(row)] = *next;
    if (!computeTotals(lines, boxAmount(Discount), boxAmount(Carriage), boxAmount(Received), false).inRange) {
        if (why)
            *why = QStringLiteral("The document's total would be too large.");
        return std::nullopt;
    }
    return next;
}

bool EntryForm::priceAtDocumentCost(EntryLine& line, QString* why)
{
    if (kind().side != TradeSide::StockAtCost)
        return true;
    try {
        priceAtCost(line, m_parent.KLVXconn, m_parent.FYID, TrDate->date(), m_parent.InvMove);
        return true;
    } catch (const db::Error& e) {
        qCWarning(documentKitLog).noquote() << "The item's cost could not be read:" << e.message();
        if (why)
            *why = db::failureText(QStringLiteral("The item's cost could not be read."), e);
        return false;
    }
}

void EntryForm::priceLinesAtDocumentCost()
{
    if (kind().side != TradeSide::StockAtCost)
        return;
    std::vector<EntryLine> lines = Lines->lines();
    const std::vector<int> changed =
        priceLinesAtCost(lines, m_parent.KLVXconn, m_parent.FYID, TrDate->date(), m_parent.InvMove);
    for (int row : changed)
        Lines->setLine(row, lines[std::size_t(row)]);
    if (!changed.empty())
        TotalValue();
}

appdb::StockLinePlace EntryForm::stockLinePlace() const
{
    return {m_parent.FYID, kind().tranType, TrDate->date(), codeOf(PartyCodeTxt->text()),
            m_spec.locationList ? listValue(LocationList).value_or(0) : m_parent.SLocation};
}

void EntryForm::readAheadLines()
{
    if (kind().stock == StockDirection::None)
        return;
    const appdb::StockLinePlace place = stockLinePlace();
    if (!(place == m_readAheadPlace)) {
        m_readAhead.clear();
        m_readAheadPlace = place;
    }
    try {
        bool anyItem = false;
        for (const EntryLine& line : Lines->lines()) {
            const QString& code = line.cell[ItemCodeCol];
            anyItem = anyItem || !code.isEmpty();
            if (code.isEmpty() || m_readAhead.contains(code))
                continue;
            appdb::readAheadStockLine(m_parent.KLVXconn, place, code);
            m_readAhead.insert(code);
        }
        // The header, aging rows and ledger lines, where the kit writes them (a window that
        // posts its own way reads its lines' places alone), once the document has a line: the
        // empty document a save leaves behind is not read for.
        if (m_spec.post || !anyItem)
            return;
        SessionValues session{m_parent.FYID, m_parent.FYStart, m_parent.FYEnd, m_parent.KLVXUser, m_parent.CurrencySymbol};
        const PostedDocument doc = invoicePosting(kind(), session, gatherEntry(), text::Clock::now());
        const DocumentHeader& h = doc.header;
        const appdb::DocumentPlace document{
            h.fyid, h.tranType, h.tranDate, h.docNo, h.partyCode, h.partyCode2, h.empId, h.d1, h.d2, h.texts[8],
            h.texts[9],
            doc.aging.empty() ? appdb::AgingSide::None
            : kind().aging == AgingLedger::Payables ? appdb::AgingSide::Payables
                                                     : appdb::AgingSide::Receivables};
        if (!(document == m_readAheadDocument)) {
            m_readAheadAccounts.clear();
            appdb::readAheadDocument(m_parent.KLVXconn, document);
            m_readAheadDocument = document;
        }
        for (const LedgerLine& l : doc.ledger) {
            if (m_readAheadAccounts.contains(l.accCode))
                continue;
            appdb::readAheadLedgerLine(m_parent.KLVXconn, document, l.accCode);
            m_readAheadAccounts.insert(l.accCode);
        }
    } catch (const std::exception& e) {
        // Only the save's speed depends on it: the save reads what it needs, or says why not.
        const auto* failed = dynamic_cast<const db::Error*>(&e);
        qCWarning(documentKitLog).noquote() << "The document's places in the book could not be read ahead:"
                                            << (failed ? failed->message() : QString::fromUtf8(e.what()));
    }
}

void EntryForm::TrDate_LostFocus()
{
    if (TrDate->date() == m_dateOnEntry)
        return;
    m_dateOnEntry = TrDate->date();
    ReadAheadTimer.arm();
    try {
        priceLinesAtDocumentCost();
    } catch (const db::Error& e) {
        // The lines keep their rates; the save prices them again or says why it cannot.
        qCWarning(documentKitLog).noquote() << "The items' costs could not be read:" << e.message();
        ui::messageBox(db::failureText(QStringLiteral("The items' costs of the new date could not be read."), e),
                       windowTitle(), ui::Icon::Critical);
    }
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
    if (watched == TrDate && event->type() == QEvent::FocusIn)
        m_dateOnEntry = TrDate->date();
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

void EntryForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_placed) {
        // The form opens at the top left corner of the main window's client area.
        m_placed = true;
        focusOnOpening();
        ui::placeAtTopLeft(*this);
    }
}

void EntryForm::closeEvent(QCloseEvent* event)
{
    if (unloadRecords())
        event->accept();
    else
        event->ignore();
}

EntryForm* ledgerRefHandOver(shell::Parent& parent, const QString& windowName, qint64 tranNo)
{
    return qobject_cast<EntryForm*>(handOverDocument(parent, windowName, tranNo));
}

} // namespace vouchers

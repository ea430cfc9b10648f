#include "years/OpeningBalancesAcc.h"

#include "platform/db/Connection.h"
#include "platform/report/ShapeSource.h"
#include "platform/text/Format.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/CellRefusals.h"
#include "platform/ui/Service.h"
#include "platform/ui/ShownLines.h"
#include "platform/ui/TabOrder.h"
#include "platform/ui/WindowKeys.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Navigation.h"
#include "shell/Parent.h"
#include "vouchers/common/AccountLineGrid.h"
#include "vouchers/common/FillWatch.h"
#include "vouchers/common/LookupList.h"
#include "vouchers/common/Posting.h"
#include "years/AccOBLayout.h"
#include "years/OBInvoices.h"
#include "years/OpeningFYInv.h"
#include "years/YearEntries.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QKeySequence>
#include <QVBoxLayout>

#include <exception>

namespace years {

using vouchers::AccountLine;

namespace {

constexpr int BlankRows = 500;
const vouchers::MasterFormButton NewAccountButton{QStringLiteral("New Account"), QStringLiteral("CA"), 12,
                                        QStringLiteral("ModifyAccounts")};

AccountLine gridLine(const AccountOpeningLine& l)
{
    AccountLine a;
    a.serial = l.serial;
    a.code = l.accCode ? QString::number(l.accCode) : QString();
    a.name = l.accName;
    a.desc = l.desc;
    a.debit = l.debit ? text::plainNumber(*l.debit) : QString();
    a.credit = l.credit ? text::plainNumber(*l.credit) : QString();
    return a;
}

// The lines as a save compares them with the book's: by account, the amounts as the grid shows them.
std::vector<ui::ShownLines::Line> comparedLines(const std::vector<AccountOpeningLine>& lines)
{
    const auto shown = [](const std::optional<text::Money>& m) {
        return m ? text::formatNumber(*m, vouchers::AccountAmountFormat) : QString();
    };
    std::vector<ui::ShownLines::Line> out;
    for (const AccountOpeningLine& l : lines)
        out.push_back({QString::number(l.accCode), QString::number(l.accCode) + u' ' + l.accName, {shown(l.debit), shown(l.credit)}});
    return out;
}

// The lines that name an account: the ones a save stores.
std::vector<AccountOpeningLine> withAccount(std::vector<AccountOpeningLine> lines)
{
    std::erase_if(lines, [](const AccountOpeningLine& l) { return l.accCode == 0; });
    return lines;
}

} // namespace

OpeningBalancesAcc::OpeningBalancesAcc(shell::Parent& parent, QWidget* owner)
    : QWidget(owner), PrintTimer(1000), m_parent(parent)
{
    setObjectName(QString::fromLatin1(OpeningBalancesAccWindow));
    setWindowTitle(QStringLiteral("Accounts Opening Balances"));
    setAttribute(Qt::WA_DeleteOnClose);
    PrintTimer.setWork([this] { PrintTimer_Timer(); });

    // Loading: the year's opening entry and the number of accounts the blank rows follow.
    if (const auto entry = findYearEntry(m_parent.KLVXconn, YearEntryKind::Opening, m_parent.FYID))
        m_tranNo = entry->tranNo;
    AccountCount = accountCount(m_parent.KLVXconn);

    TranNo = new QLineEdit(QString::number(m_tranNo), this);
    TranNo->setObjectName(QStringLiteral("TranNo"));
    TranNo->hide();
    SearchBox = ui::textBox(QStringLiteral("SearchBox"), 250, this);
    FindBttn = ui::formButton(QStringLiteral("Find Next"), QStringLiteral("FindBttn"), this);
    Lines = new vouchers::AccountLineGrid(
        *this, m_parent.KLVXconn, m_parent.AccListRst,
        {vouchers::AccountGridSpec::Variant::Journal, false, AccountCount + BlankRows, 10});
    Lines->totalValue = [this] { TotalValue(); };
    Grid = Lines->Grid;
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setColumnWidth(0, 100);
    Grid->setColumnWidth(1, 260);
    Grid->setColumnWidth(2, 260);
    Grid->setColumnWidth(3, 110);
    Grid->setColumnWidth(4, 110);
    // The totals stand under the columns they add up, from the first paint on: placed again
    // as the grid takes its size and its columns theirs. The caption stands just before them,
    // the difference at the row's left.
    auto* sums = new QWidget(this);
    sums->setObjectName(QStringLiteral("SumsRow"));
    DTot = ui::totalBox(QStringLiteral("DTot"), sums);
    CTot = ui::totalBox(QStringLiteral("CTot"), sums);
    DiffLbl = new QLabel(sums);
    DiffLbl->setObjectName(QStringLiteral("DiffLbl"));
    auto* totalsCaption = new QLabel(QStringLiteral("Totals"), sums);
    totalsCaption->setObjectName(QStringLiteral("TotalsLbl"));
    sums->setFixedHeight(DTot->sizeHint().height());
    ui::keepUnderColumns(Grid, sums, {{DTot, vouchers::AccAmountCol}, {CTot, vouchers::AccCreditCol}});
    ui::keepTotalsCaption(sums, DTot, totalsCaption, DiffLbl);
    SaveBttn = ui::formButton(QStringLiteral("Save (Ctrl+S)"), QStringLiteral("SaveBttn"), this);
    CancelBttn = ui::formButton(QStringLiteral("Cancel"), QStringLiteral("CancelBttn"), this);
    DelBttn = ui::formButton(QStringLiteral("Delete"), QStringLiteral("DelBttn"), this);
    PrintBill = ui::formButton(QStringLiteral("Print"), QStringLiteral("PrintBill"), this);
    CA = vouchers::masterFormButton(m_parent, NewAccountButton, this);
    PInvoices = ui::formButton(QStringLiteral("Customer Pending Invoices"), QStringLiteral("PInvoices"), this);
    PBills = ui::formButton(QStringLiteral("Vendor Pending Invoices"), QStringLiteral("PBills"), this);
    ImportBal = ui::formButton(QStringLiteral("Import Balances"), QStringLiteral("ImportBal"), this);

    auto* top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(new QLabel(QStringLiteral("Search Account"), this));
    top->addWidget(SearchBox, 1);
    top->addWidget(FindBttn);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {CA, PInvoices, PBills, ImportBal})
        buttons->addWidget(b);
    buttons->addStretch(1);
    for (QPushButton* b : {SaveBttn, CancelBttn, DelBttn, PrintBill})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ui::headingLabel(QStringLiteral("ACCOUNTS OPENING BALANCES"), this, 1.5));
    layout->addLayout(top);
    layout->addWidget(Grid, 1);
    layout->addWidget(sums);
    // A refused value's reason shows under the totals, which stay right under the grid.
    if (ui::CellRefusals* refusals = ui::CellRefusals::of(Grid))
        refusals->placeLineUnder(sums);
    layout->addLayout(buttons);
    layout->addWidget(TranNo);

    connect(SaveBttn, &QPushButton::clicked, this, &OpeningBalancesAcc::SaveBttn_Click);
    connect(CancelBttn, &QPushButton::clicked, this, &OpeningBalancesAcc::CancelBttn_Click);
    connect(DelBttn, &QPushButton::clicked, this, &OpeningBalancesAcc::DelBttn_Click);
    connect(PrintBill, &QPushButton::clicked, this, &OpeningBalancesAcc::PrintBill_Click);
    connect(PInvoices, &QPushButton::clicked, this, &OpeningBalancesAcc::PInvoices_Click);
    connect(PBills, &QPushButton::clicked, this, &OpeningBalancesAcc::PBills_Click);
    connect(ImportBal, &QPushButton::clicked, this, &OpeningBalancesAcc::ImportBal_Click);
    connect(FindBttn, &QPushButton::clicked, this, &OpeningBalancesAcc::FindBttn_Click);
    connect(SearchBox, &QLineEdit::textEdited, this, &OpeningBalancesAcc::SearchBox_KeyUp);
    // Ctrl+S leaves the box being typed in first, as a click on Save does.
    ui::clickShortcut(*this, QKeySequence(Qt::CTRL | Qt::Key_S), SaveBttn);

    if (m_tranNo == 0) {
        // Every year is created with its opening entry; without one nothing can be entered.
        setEnabled(false);
        ui::messageBox(QString::fromLatin1(MissingOpeningEntryMessage), windowTitle(), ui::Icon::Information);
    }
    m_watch.watch(*this, Lines->Lines);
    m_watch.ignore(SearchBox);
    // A save stops where the account code it commits, or the box left for its button, filled
    // the line: the next save writes what is shown.
    m_fills = new vouchers::FillWatch(*this, Grid);
    m_shown = new ui::ShownLines(this, m_parent.KLVXconn, {QStringLiteral("Debit"), QStringLiteral("Credit")});
    m_shown->followOnActivation([this] { return !m_watch.changed(); },
                                [this] { return comparedLines(readAccountOpening(m_parent.KLVXconn, m_tranNo)); },
                                [this] { reloadLines(); });
    reloadLines();
    ui::tabOrderFromScreen(this);
}

void OpeningBalancesAcc::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_placed) {
        m_placed = true;
        ui::placeAtTopLeft(*this);
    }
}

void OpeningBalancesAcc::closeEvent(QCloseEvent* event)
{
    if (!mayDiscardEntries()) {
        event->ignore();
        return;
    }
    shell::armDashboardRefresh(m_parent);
    QWidget::closeEvent(event);
}

std::vector<AccountOpeningLine> OpeningBalancesAcc::openingLines() const
{
    std::vector<AccountOpeningLine> out;
    for (const AccountLine& a : Lines->lines()) {
        if (a.isBlank() && a.serial == 0)
            continue;
        AccountOpeningLine l;
        l.serial = a.serial;
        l.accCode = a.code.toLongLong();
        l.accName = a.name;
        l.desc = a.desc;
        l.debit = vouchers::storedAmount(a.debit);
        l.credit = vouchers::storedAmount(a.credit);
        out.push_back(l);
    }
    return out;
}

void OpeningBalancesAcc::reloadLines(bool blankRows)
{
    std::vector<AccountLine> lines;
    const std::vector<AccountOpeningLine> book =
        m_tranNo ? readAccountOpening(m_parent.KLVXconn, m_tranNo) : std::vector<AccountOpeningLine>{};
    for (const AccountOpeningLine& l : book)
        lines.push_back(gridLine(l));
    m_shown->shown(comparedLines(book));
    const int stored = int(lines.size());
    Lines->setLines(std::move(lines));
    if (!blankRows && Lines->Lines->rowCount() > stored)
        Lines->Lines->removeRows(stored, Lines->Lines->rowCount() - stored);
    Grid->setCurrentIndex(Lines->Lines->index(0, 0));
    TotalValue();
    m_watch.accept();
}

void OpeningBalancesAcc::TotalValue()
{
    const OpeningTotals t = openingTotals(openingLines());
    DTot->setText(t.debit);
    CTot->setText(t.credit);
    DiffLbl->setText(t.difference);
}

void OpeningBalancesAcc::setButtonsEnabled(bool enabled)
{
    for (QPushButton* b : {CA, PBills, PInvoices, SaveBttn, CancelBttn, DelBttn, PrintBill})
        b->setEnabled(enabled);
}

ui::ShownLines::Sides OpeningBalancesAcc::guardSides(const std::vector<AccountOpeningLine>& screen,
                                                     std::vector<AccountOpeningLine>& book)
{
    ui::ShownLines::Sides sides;
    sides.book = [this, &book] {
        book = readAccountOpening(m_parent.KLVXconn, m_tranNo);
        return comparedLines(book);
    };
    sides.screen = [&screen] { return comparedLines(withAccount(screen)); };
    sides.show = [this, &screen, &book](const std::vector<ui::ShownLines::Pick>& picks) {
        const std::vector<AccountOpeningLine> typed = withAccount(screen);
        std::vector<AccountLine> lines;
        bool anyTyped = false;
        for (const ui::ShownLines::Pick& p : picks) {
            lines.push_back(gridLine(p.typed ? typed[p.index] : book[p.index]));
            anyTyped = anyTyped || p.typed;
        }
        const bool padded = Lines->Lines->rowCount() > int(screen.size());
        const int count = int(lines.size());
        Lines->setLines(std::move(lines));
        if (!padded && Lines->Lines->rowCount() > count)
            Lines->Lines->removeRows(count, Lines->Lines->rowCount() - count);
        TotalValue();
        // Nothing typed: what is shown is the book's, as after a reload.
        if (!anyTyped)
            m_watch.accept();
    };
    return sides;
}

bool OpeningBalancesAcc::SaveOpeningBalances()
{
    if (!m_fills->readyToSave())
        return false;
    setButtonsEnabled(false);
    const std::vector<AccountOpeningLine> screen = openingLines();
    std::vector<AccountOpeningLine> book;
    ui::ShownLines::Sides sides = guardSides(screen, book);
    sides.write = [this, &screen] { saveAccountOpening(m_parent.KLVXconn, m_tranNo, screen); };
    bool written = false;
    try {
        written = m_shown->write(ui::ShownLines::Action::Save, sides);
    } catch (const std::exception& e) {
        // Nothing was written: the lines stay as typed.
        setButtonsEnabled(true);
        ui::messageBox(db::failureText(QStringLiteral("The opening balances could not be saved."), e),
                       QStringLiteral("Cannot Save"), ui::Icon::Information);
        return false;
    }
    if (written)
        reloadLines();
    setButtonsEnabled(true);
    return written;
}

void OpeningBalancesAcc::SaveBttn_Click()
{
    SaveOpeningBalances();
}

void OpeningBalancesAcc::CancelBttn_Click()
{
    if (!mayDiscardEntries())
        return;
    reloadLines();
}

void OpeningBalancesAcc::DelBttn_Click()
{
    // A refusal of ours (documents settle an opening invoice) says all on its own.
    const auto refused = [](const std::exception& e) {
        ui::messageBox(db::failureText(QStringLiteral("The opening balances could not be deleted."), e),
                       QStringLiteral("Cannot Delete"), ui::Icon::Information);
    };
    // A settled opening invoice is refused before the question, which it would make
    // pointless; the delete judges again in its own transaction.
    try {
        if (const QString refusal = openingDeleteRefusal(m_parent.KLVXconn, m_tranNo); !refusal.isEmpty())
            throw vouchers::PostingRefused(refusal);
    } catch (const std::exception& e) {
        refused(e);
        return;
    }
    if (!ui::confirmDestroy(QStringLiteral("Are you sure, you want to delete opening balances?"),
                            QStringLiteral("Delete Confirmation")))
        return;
    // Only the lines shown are deleted: lines another copy saved meanwhile stop the delete.
    const std::vector<AccountOpeningLine> screen = openingLines();
    std::vector<AccountOpeningLine> book;
    ui::ShownLines::Sides sides = guardSides(screen, book);
    sides.write = [this] { deleteAccountOpening(m_parent.KLVXconn, m_tranNo); };
    try {
        if (!m_shown->write(ui::ShownLines::Action::Delete, sides))
            return;
    } catch (const std::exception& e) {
        refused(e);
        return;
    }
    // The grid shows what is stored now, so a later Save cannot bring the lines back.
    reloadLines();
}

void OpeningBalancesAcc::PrintBill_Click()
{
    if (SaveOpeningBalances())
        PrintTimer.arm();
}

void OpeningBalancesAcc::PrintTimer_Timer()
{
    shell::Parent& parent = m_parent;
    const qint64 tranNo = m_tranNo;
    report::printReport(
        AOB,
        [&parent, tranNo] {
            return report::ShapeSource::of(
                db::Shape::open(parent.KLVXconn, accountOpeningShape(parent.FYID, tranNo)));
        },
        accOBLayout(), accOBCaptions(m_parent.BizName, m_parent.UName, m_parent.FYStart, m_parent.CurrencySymbol),
        report::Release::CloseMember, this);
    PrintTimer.disarm();
}

void OpeningBalancesAcc::pendingInvoices(bool payables)
{
    const int row = Grid->currentIndex().row();
    if (row < 0 || row >= Lines->Lines->rowCount())
        return;
    const AccountLine line = Lines->Lines->line(row);
    if (line.code.isEmpty())
        return;
    if (!line.code.startsWith(payables ? QStringLiteral("210") : QStringLiteral("120"))) {
        if (payables)
            ui::messageBox(QStringLiteral("You can only give pending purchase invoices for a vendor."),
                           QStringLiteral("Select a Vendor"), ui::Icon::Information);
        else
            ui::messageBox(QStringLiteral("You can only give pending sale invoices for a customer."),
                           QStringLiteral("Select a Customer"), ui::Icon::Information);
        return;
    }
    OpeningInvoicesDialog::Host host;
    host.tranNo = m_tranNo;
    host.party = {line.serial, line.code.toLongLong(), line.name};
    host.writeBack = [this, row, payables](text::Money lineAmount, qint64 lineSerial) {
        // The dialog stored the amount on the party's line: the row now stands for that line,
        // so the form's next save updates it rather than adding a second one.
        const bool typedBefore = m_watch.changed();
        AccountLine l = Lines->Lines->line(row);
        l.serial = lineSerial;
        (payables ? l.credit : l.debit) = text::plainNumber(lineAmount);
        Lines->Lines->setLine(row, l);
        TotalValue();
        // What the dialog stored of the party's line is what the window shows of it.
        m_shown->shownAgain(l.code, comparedLines(readAccountOpening(m_parent.KLVXconn, m_tranNo)));
        // The dialog stored the amount itself: on lines that held nothing typed, nothing
        // unsaved has come.
        if (!typedBefore)
            m_watch.accept();
    };
    std::unique_ptr<OpeningInvoicesDialog> dialog(payables ? makeOBBills(m_parent, host, this)
                                                           : makeOBInvoices(m_parent, host, this));
    ui::showModal(*dialog);
}

void OpeningBalancesAcc::PInvoices_Click()
{
    pendingInvoices(false);
}

void OpeningBalancesAcc::PBills_Click()
{
    pendingInvoices(true);
}

void OpeningBalancesAcc::ImportBal_Click()
{
    // The import reads the stored lines again when it is done.
    if (!mayDiscardEntries())
        return;
    OpeningFYAcc::Host host;
    host.tranNo = m_tranNo;
    host.setEnabled = [this](bool enabled) {
        for (QPushButton* b : {CA, SaveBttn, CancelBttn, PrintBill, ImportBal})
            b->setEnabled(enabled);
        Grid->setEnabled(enabled);
        // The focus left Import Balances when it went off, for the next control on (Delete):
        // the user goes on in the grid, where Enter cannot delete the balances just carried.
        if (enabled)
            Grid->setFocus();
    };
    // The stored lines without blank rows until the next save or Cancel.
    host.refresh = [this] { reloadLines(false); };
    OpeningFYAcc dialog(m_parent, host, this);
    ui::showModal(dialog);
}

bool OpeningBalancesAcc::findName(int from)
{
    const QString text = SearchBox->text();
    for (int row = std::max(from, 0); row < Lines->Lines->rowCount(); ++row) {
        if (Lines->Lines->line(row).name.contains(text, Qt::CaseInsensitive)) {
            Grid->setCurrentIndex(Lines->Lines->index(row, vouchers::AccNameCol));
            return true;
        }
    }
    return false;
}

void OpeningBalancesAcc::SearchBox_KeyUp()
{
    if (SearchBox->text().isEmpty()) {
        if (!mayDiscardEntries())
            return;
        reloadLines(false);
        return;
    }
    findName(0);
}

void OpeningBalancesAcc::FindBttn_Click()
{
    if (SearchBox->text().isEmpty()) {
        if (!mayDiscardEntries())
            return;
        reloadLines(false);
        return;
    }
    const QModelIndex current = Grid->currentIndex();
    if (!findName(current.isValid() ? current.row() + 1 : 0))
        findName(0);
    Grid->setFocus();
}

} // namespace years

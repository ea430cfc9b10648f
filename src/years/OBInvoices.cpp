/*
 * Edits one party's opening invoices or bills in a three-column grid and saves them together. A
 * typed cell passes the grid's guard, which wants a row filled from left to right, and then the
 * delegate's check, which stores it in a uniform format; every stored change recounts the total.
 * The cells' text is the working data: rows() reads it back for the duplicate check and for the
 * save, and the hidden serial in the first column ties a row to its stored record. After a save
 * the line's amount and serial go back to the host before the dialog accepts.
 */
#include "years/OBInvoices.h"

#include "platform/db/Connection.h"
#include "platform/text/AmountInput.h"
#include "platform/text/Format.h"
#include "platform/ui/CellRefusals.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/GridEnterAsTab.h"
#include "platform/ui/Service.h"
#include "platform/ui/TabOrder.h"
#include "shell/Parent.h"
#include "vouchers/common/FillWatch.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace years {

namespace {

constexpr int GridRows = 100;
const char* const GuardTitle = "Select Invoice No.";

// Stores a typed cell only when it passes its column's check; a refused text leaves the cell
// as it was, and the reason shows under the grid.
class CheckedDelegate : public QStyledItemDelegate {
public:
    CheckedDelegate(OpeningSide side, QAbstractItemView* view) : QStyledItemDelegate(view), m_side(side), m_view(view) {}
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // The cast relies on the default editor for text being a QLineEdit. A number stored in a
        // cell's edit role would bring up another editor, so cells are set as text throughout.
        const QString text = static_cast<QLineEdit*>(editor)->text();
        // An unchanged cell is not checked again, so that opening and leaving a stored value never
        // refuses it, and no change is signalled.
        if (text == index.data(Qt::EditRole).toString())
            return;
        if (index.column() == 0 && !validInvoiceNumber(m_side, text))
            return refuse(index, text,
                          m_side == OpeningSide::Payables
                              ? QStringLiteral("Invoice No. can be at most 250 characters long.")
                              : QStringLiteral("Invoice No. must be a number up to 99,999,999."));
        if (index.column() == 1) {
            // The date is rewritten from what was understood, so that the user sees the day that
            // will be saved whichever accepted form was typed.
            const auto d = invoiceDate(text);
            if (!d)
                return refuse(index, text, QStringLiteral("Invoice Date must be a date such as 15-07-2026."));
            model->setData(index, text::formatDate(*d, u"dd-MM-yyyy"));
            return;
        }
        if (index.column() == 2) {
            // The first check applies the amount's rules to the text; the second makes sure there
            // is a value to format. The cell then holds two decimals, 1500 becoming 1500.00, and
            // that text is what the total and the save read.
            const auto a = text::numericAmount(text);
            if (!validInvoiceAmount(text) || !a)
                return refuse(index, text, QStringLiteral("Invoice Amount must be a number up to 99,999,999."));
            model->setData(index, text::formatNumber(*a, u"0.00;(0.00)"));
            return;
        }
        model->setData(index, text);
    }

private:
    void refuse(const QModelIndex& index, const QString& text, const QString& reason) const
    {
        // The helper is looked up at each refusal, so it may be installed after the delegate.
        // Without one the text is dropped silently.
        if (ui::CellRefusals* refusals = ui::CellRefusals::of(m_view))
            refusals->refused(index, text, reason);
    }

    OpeningSide m_side;
    QAbstractItemView* m_view;
};

} // namespace

// Asks the guard before an editor opens. Merely moving onto a cell, or an event only passed on to
// the delegate, goes past it; otherwise walking through the grid would bring up its messages.
bool InvoicesGridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (trigger != NoEditTriggers && trigger != CurrentChanged && guard && !guard(index.row(), index.column()))
        return false;
    return QTableWidget::edit(index, trigger, event);
}

void InvoicesGridView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        emit escapePressed();
    // Delete removes the whole row unless a cell is being edited, where the key belongs to the
    // text. A stored row removed this way is then absent from what rows() hands to the save.
    if (event->key() == Qt::Key_Delete && state() != EditingState && currentRow() >= 0) {
        removeRow(currentRow());
        return;
    }
    QTableWidget::keyPressEvent(event);
}

// `side` decides the wording, the number check and which records are read and saved. `host` is
// moved from here, so the body must use m_host.
OpeningInvoicesDialog::OpeningInvoicesDialog(shell::Parent& parent, OpeningSide side, Host host, QWidget* owner)
    : QDialog(owner), m_parent(parent), m_side(side), m_host(std::move(host))
{
    const bool bills = side == OpeningSide::Payables;
    setObjectName(bills ? QStringLiteral("OBBills") : QStringLiteral("OBInvoices"));
    setWindowTitle(bills ? QStringLiteral("Detail of Purchase Invoices") : QStringLiteral("Detail of Sale Invoices"));
    Label1 = new QLabel(bills ? QStringLiteral("Pending Purchase Invoices:") : QStringLiteral("Pending Sale Invoices:"),
                        this);
    PartyTxt = new QLineEdit(this);
    PartyTxt->setObjectName(QStringLiteral("PartyTxt"));
    PartyTxt->setReadOnly(true);
    PartyTxt->setFocusPolicy(Qt::NoFocus);
    InvoicesGrid = new InvoicesGridView(0, 3, this);
    InvoicesGrid->setObjectName(QStringLiteral("InvoicesGrid"));
    InvoicesGrid->setHorizontalHeaderLabels({QStringLiteral("   Invoice No."), QStringLiteral("   Invoice Date"),
                                             QStringLiteral("   Invoice Amount")});
    InvoicesGrid->setItemDelegate(new CheckedDelegate(side, InvoicesGrid));
    InvoicesGrid->setColumnWidth(0, 150);
    InvoicesGrid->setColumnWidth(1, 110);
    InvoicesGrid->setColumnWidth(2, 130);
    InvoicesGrid->verticalHeader()->setDefaultSectionSize(InvoicesGrid->fontMetrics().height() + 6);
    InvoicesGrid->guard = [this](int row, int column) { return guardCell(row, column); };
    // The total stands under Invoice Amount, "Total" just before it.
    auto* sums = new QWidget(this);
    sums->setObjectName(QStringLiteral("SumsRow"));
    auto* totalCaption = new QLabel(QStringLiteral("Total"), sums);
    totalCaption->setObjectName(QStringLiteral("TotalLbl"));
    Tot = ui::totalBox(QStringLiteral("Tot"), sums);
    sums->setFixedHeight(Tot->sizeHint().height());
    ui::keepUnderColumns(InvoicesGrid, sums, {{Tot, 2}});
    ui::keepTotalsCaption(sums, Tot, totalCaption);
    SaveBttn = ui::formButton(QStringLiteral("Save"), QStringLiteral("SaveBttn"), this);
    CancelBttn = ui::formButton(QStringLiteral("Cancel"), QStringLiteral("CancelBttn"), this);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(SaveBttn);
    buttons->addWidget(CancelBttn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(PartyTxt);
    layout->addWidget(InvoicesGrid, 1);
    layout->addWidget(sums);
    layout->addLayout(buttons);
    resize(460, 480);

    connect(InvoicesGrid, &QTableWidget::itemChanged, this, &OpeningInvoicesDialog::TotalValue);
    // Removing a row emits no itemChanged, so the total needs this signal as well.
    connect(InvoicesGrid->model(), &QAbstractItemModel::rowsRemoved, this, &OpeningInvoicesDialog::TotalValue);
    connect(InvoicesGrid, &InvoicesGridView::escapePressed, this, &OpeningInvoicesDialog::TotalValue);
    connect(SaveBttn, &QPushButton::clicked, this, &OpeningInvoicesDialog::SaveBttn_Click);
    connect(CancelBttn, &QPushButton::clicked, this, &OpeningInvoicesDialog::CancelBttn_Click);
    ui::GridEnterAsTab::install(InvoicesGrid);
    ui::CellRefusals::install(InvoicesGrid, ui::CellRefusals::Mode::Revert);
    // The save's first step, as every entry window's: the open cell committed, and a fill it
    // made stops the save.
    m_fills = new vouchers::FillWatch(*this, InvoicesGrid);

    // Loading: the party's stored rows first, then blank lines up to 100.
    PartyTxt->setText(m_host.party.accName);
    // Kept as read, so that refuseRepeatedInvoice can tell the rows the user changed from those
    // left alone.
    m_stored = readOpeningInvoices(m_parent.KLVXconn, side, m_host.tranNo, m_host.party.accCode);
    const std::vector<OpeningInvoice>& stored = m_stored;
    // Filling the cells would otherwise recount the total for each one; TotalValue is called once
    // after loading instead.
    const QSignalBlocker block(InvoicesGrid);
    // Seven stored rows leave 93 blank lines; 120 stored rows give a grid of 120 and no blank
    // ones.
    InvoicesGrid->setRowCount(std::max<int>(GridRows, int(stored.size())));
    // Every cell gets an item, which the loading below relies on when it uses item() without a
    // null check.
    for (int row = 0; row < InvoicesGrid->rowCount(); ++row)
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem;
            // Amounts stand right, over their total.
            if (c == 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            InvoicesGrid->setItem(row, c, item);
        }
    for (int row = 0; row < int(stored.size()); ++row) {
        const OpeningInvoice& r = stored[std::size_t(row)];
        InvoicesGrid->item(row, 0)->setText(r.number);
        // The serial travels with the first cell and survives edits of the number, so a renumbered
        // invoice is still the same record.
        InvoicesGrid->item(row, 0)->setData(Qt::UserRole, r.serial);
        InvoicesGrid->item(row, 1)->setText(text::formatDate(r.date, u"dd-MM-yyyy"));
        // A stored row without an amount shows 0.00, and is read back as zero rather than as
        // missing.
        InvoicesGrid->item(row, 2)->setText(text::formatNumber(r.amount.value_or(text::Money()), u"0.00;(0.00)"));
    }
    InvoicesGrid->setCurrentCell(0, 0);
    TotalValue();
    ui::tabOrderFromScreen(this);
}

// The invoice number may always be typed, the date needs a number, and the amount needs both. With
// both missing, the user is told of each in turn.
bool OpeningInvoicesDialog::guardCell(int row, int column)
{
    const auto empty = [this, row](int c) {
        const QTableWidgetItem* item = InvoicesGrid->item(row, c);
        return !item || item->text().isEmpty();
    };
    const QString title = QString::fromLatin1(GuardTitle);
    bool allowed = true;
    if (column == 1 && empty(0)) {
        ui::messageBox(QStringLiteral("Select invoice no. before entering invoice date."), title, ui::Icon::Information);
        allowed = false;
    }
    if (column == 2) {
        if (empty(0)) {
            ui::messageBox(QStringLiteral("Select invoice no. before entering invoice balance amount."), title,
                           ui::Icon::Information);
            allowed = false;
        }
        if (empty(1)) {
            ui::messageBox(QStringLiteral("Select invoice date before entering invoice balance amount."), title,
                           ui::Icon::Information);
            allowed = false;
        }
    }
    return allowed;
}

// Collects the rows that hold anything, in grid order. `gridRows`, when given, receives the grid
// row of each result: with only rows 0 and 3 filled it gets 0 and 3, so result 1 is found at row
// 3.
std::vector<OpeningInvoice> OpeningInvoicesDialog::rows(std::vector<int>* gridRows) const
{
    std::vector<OpeningInvoice> out;
    for (int row = 0; row < InvoicesGrid->rowCount(); ++row) {
        const auto text = [&](int c) {
            const QTableWidgetItem* item = InvoicesGrid->item(row, c);
            return item ? item->text() : QString();
        };
        OpeningInvoice r;
        const QTableWidgetItem* first = InvoicesGrid->item(row, 0);
        r.serial = first ? first->data(Qt::UserRole).toLongLong() : 0;
        r.number = text(0);
        // An empty or unreadable date becomes a null date instead of dropping the row, so it still
        // reaches the save.
        r.date = invoiceDate(text(1)).value_or(QDate());
        // An empty cell leaves the amount unset, which is distinct from a typed zero.
        if (!text(2).isEmpty())
            r.amount = text::numericAmount(text(2));
        // A stored row whose cells were all emptied still counts because of its serial; only blank
        // lines that never had a record are skipped.
        if (r.serial != 0 || !r.number.isEmpty() || !text(1).isEmpty() || !text(2).isEmpty()) {
            out.push_back(r);
            if (gridRows)
                gridRows->push_back(row);
        }
    }
    return out;
}

// Adds up the amounts as the cells show them: 1500.00 and 250.50 give 1750.50. Empty cells and
// text that is no amount add nothing.
void OpeningInvoicesDialog::TotalValue()
{
    text::Money total;
    for (int row = 0; row < InvoicesGrid->rowCount(); ++row)
        if (const QTableWidgetItem* item = InvoicesGrid->item(row, 2); item && !item->text().isEmpty())
            total += text::numericAmount(item->text()).value_or(text::Money());
    Tot->setText(text::formatNumber(total, u"0.00; (0.00)"));
}

// Two rows of one invoice are refused before the save, with the focus on the row typed or
// changed into the other: the later one unless only the earlier was changed.
bool OpeningInvoicesDialog::refuseRepeatedInvoice()
{
    std::vector<int> gridRows;
    const std::vector<OpeningInvoice> typed = rows(&gridRows);
    const auto repeated = repeatedInvoice(m_side, typed);
    if (!repeated)
        return false;
    // A new row has serial 0 and so never counts as stored. The amount is not compared, since
    // changing it cannot make two rows the same invoice.
    const auto asStored = [this](const OpeningInvoice& r) {
        return r.serial != 0 && std::any_of(m_stored.begin(), m_stored.end(), [&r](const OpeningInvoice& s) {
                   return s.serial == r.serial && s.number == r.number && s.date == r.date;
               });
    };
    // If stored row 0 is retyped to match untouched row 4, row 0 is shown; if row 4 is retyped to
    // match row 0, or both were changed, row 4 is.
    const std::size_t shown = asStored(typed[repeated->second]) && !asStored(typed[repeated->first])
        ? repeated->first
        : repeated->second;
    ui::messageBox(repeatedInvoiceMessage(typed[shown]), QStringLiteral("Cannot Save"), ui::Icon::Information);
    // The positions found are those in `typed`, which skips blank lines, so gridRows turns them
    // back into grid rows.
    InvoicesGrid->setCurrentCell(gridRows[shown], 0);
    InvoicesGrid->setFocus();
    return true;
}

void OpeningInvoicesDialog::SaveBttn_Click()
{
    // The order matters: readyToSave commits the open cell first, so the duplicate check sees what
    // was just typed.
    if (!m_fills->readyToSave() || refuseRepeatedInvoice())
        return;
    SavedOpeningInvoices saved;
    // A failed save leaves the dialog open with the typed rows in place, and the host is told
    // nothing.
    try {
        saved = saveOpeningInvoices(m_parent.KLVXconn, m_side, m_host.tranNo, m_parent.FYID, m_host.party, rows());
    } catch (const std::exception& e) {
        ui::messageBox(db::failureText(QStringLiteral("The opening invoices could not be saved."), e),
                       QStringLiteral("Cannot Save"), ui::Icon::Information);
        return;
    }
    TotalValue();
    // The host may leave this callback empty. It runs before accept(), so the host has the new
    // amount and serial by the time the dialog finishes.
    if (m_host.writeBack)
        m_host.writeBack(saved.lineAmount, saved.lineSerial);
    accept();
}

void OpeningInvoicesDialog::CancelBttn_Click()
{
    reject();
}

// The two factories differ only in the side they fix. The dialog belongs to `owner` as its Qt
// parent; without one, the caller has to delete it.
OpeningInvoicesDialog* makeOBInvoices(shell::Parent& parent, OpeningInvoicesDialog::Host host, QWidget* owner)
{
    return new OpeningInvoicesDialog(parent, OpeningSide::Receivables, std::move(host), owner);
}

OpeningInvoicesDialog* makeOBBills(shell::Parent& parent, OpeningInvoicesDialog::Host host, QWidget* owner)
{
    return new OpeningInvoicesDialog(parent, OpeningSide::Payables, std::move(host), owner);
}

} // namespace years

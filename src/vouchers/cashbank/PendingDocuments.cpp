#include "vouchers/cashbank/PendingDocuments.h"
#include "vouchers/cashbank/Log.h"

#include "platform/db/Connection.h"
#include "platform/text/Format.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/Service.h"
#include "platform/ui/TabOrder.h"
#include "shell/Parent.h"
#include "vouchers/cashbank/AgingGrid.h"
#include "vouchers/cashbank/BankReceipts.h"
#include "vouchers/common/LookupRules.h"
#include "vouchers/common/OpenDocuments.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractTableModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>

namespace vouchers {

namespace {

using text::Money;

QString gridAmount(Money m)
{
    return text::formatNumber(m, u"0.00;(0.00)");
}

// A document's cells as the list shows them.
QStringList pendingCells(const AgingBalance& d, const CashBankKind& kind)
{
    // The number the grid's cell takes (a bill without a vendor's invoice number by its serial).
    return {documentNumber(d, kind.kind->aging),
            d.tranDate.toString(QStringLiteral("dd-MM-yyyy")),
            gridAmount(d.trAmounts),
            gridAmount(d.returned),
            gridAmount(d.payment),
            gridAmount(d.whTax),
            gridAmount(d.advAdj),
            gridAmount(d.discount),
            gridAmount(d.settled),
            gridAmount(d.balance)};
}

// The open documents as the list shows them, a row's cells made when it is first shown: a
// party with tens of thousands open is listed at once, not cell by cell before it shows.
class PendingModel final : public QAbstractTableModel {
public:
    PendingModel(const std::vector<AgingBalance>& docs, const CashBankKind& kind, QObject* owner)
        : QAbstractTableModel(owner), m_docs(docs), m_kind(kind), m_cells(docs.size())
    {
    }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_docs.size()); }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_kind.pendingCaptions.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= int(m_docs.size()))
            return {};
        if (role == Qt::TextAlignmentRole)
            return index.column() >= 2 ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
        if (role != Qt::DisplayRole)
            return {};
        QStringList& cells = m_cells[std::size_t(index.row())];
        if (cells.isEmpty())
            cells = pendingCells(m_docs[std::size_t(index.row())], m_kind);
        return cells.value(index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return m_kind.pendingCaptions.value(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    const std::vector<AgingBalance>& m_docs;
    const CashBankKind& m_kind;
    mutable std::vector<QStringList> m_cells;
};

// The rows of `docs` whose cell in each column of the list is the widest, where the grid's
// face draws every digit as wide as the others (else none): a number's width is then that of
// its count of digits and its sign, so that the largest and smallest figure of a column hold
// its widest, as the latest and earliest dates do theirs. A document's number, which a
// vendor's invoice number makes text of any letters, is weighed by its letters' widths, and
// the heaviest are measured.
std::optional<std::vector<std::vector<std::size_t>>> widestRows(const std::vector<AgingBalance>& docs,
                                                                 const CashBankKind& kind, const QFontMetrics& face)
{
    const int digit = face.horizontalAdvance(QLatin1Char('0'));
    for (char c = '1'; c <= '9'; ++c)
        if (face.horizontalAdvance(QLatin1Char(c)) != digit)
            return std::nullopt;
    std::vector<std::vector<std::size_t>> rows(kind.pendingCaptions.size());
    if (docs.empty())
        return rows;
    const auto extremes = [&](std::vector<std::size_t>& out, const auto& value) {
        const auto [least, most] = std::minmax_element(docs.begin(), docs.end(), [&](const AgingBalance& x, const AgingBalance& y) {
            return value(x) < value(y);
        });
        out = {std::size_t(least - docs.begin()), std::size_t(most - docs.begin())};
    };
    // A letter's width, those of ASCII taken once.
    std::array<int, 128> ascii{};
    for (char16_t c = 0; c < 128; ++c)
        ascii[c] = face.horizontalAdvance(QChar(c));
    std::vector<int> weight(docs.size());
    for (std::size_t r = 0; r < docs.size(); ++r)
        for (const QChar c : documentNumber(docs[r], kind.kind->aging))
            weight[r] += c.unicode() < 128 ? ascii[c.unicode()] : face.horizontalAdvance(c);
    // Those within two letters of the heaviest, where pairs of letters drawn closer may part
    // them: at most a screen's worth.
    constexpr std::size_t Heaviest = 32;
    std::vector<std::size_t> byWeight(docs.size());
    std::iota(byWeight.begin(), byWeight.end(), std::size_t(0));
    const std::size_t kept = std::min(Heaviest, byWeight.size());
    std::partial_sort(byWeight.begin(), byWeight.begin() + qsizetype(kept), byWeight.end(),
                      [&](std::size_t x, std::size_t y) { return weight[x] > weight[y]; });
    const int least = weight[byWeight.front()] - 2 * face.averageCharWidth();
    for (std::size_t i = 0; i < kept && weight[byWeight[i]] >= least; ++i)
        rows[0].push_back(byWeight[i]);
    extremes(rows[1], [](const AgingBalance& d) { return d.tranDate; });
    const std::array<text::Money AgingBalance::*, 8> amounts{&AgingBalance::trAmounts, &AgingBalance::returned,
                                                             &AgingBalance::payment,   &AgingBalance::whTax,
                                                             &AgingBalance::advAdj,    &AgingBalance::discount,
                                                             &AgingBalance::settled,   &AgingBalance::balance};
    for (std::size_t a = 0; a < amounts.size() && a + 2 < rows.size(); ++a)
        extremes(rows[a + 2], [&](const AgingBalance& d) { return d.*amounts[a]; });
    return rows;
}

// Each column as wide as its caption and its widest cell, as resizeColumnsToContents makes
// it, but over every row, of which that reads only the first thousand: only the rows that can
// be widest are measured, a party with tens of thousands open listed at once.
void fitPendingColumns(QTableView* grid, const std::vector<AgingBalance>& docs, const CashBankKind& kind)
{
    grid->ensurePolished();
    const std::optional<std::vector<std::vector<std::size_t>>> widest = widestRows(docs, kind, grid->fontMetrics());
    if (!widest) {
        ui::fitColumnsToEveryRow(grid);
        return;
    }
    std::vector<std::vector<int>> rows;
    for (const std::vector<std::size_t>& column : *widest)
        rows.emplace_back(column.begin(), column.end());
    ui::fitColumnsToRows(grid, rows);
}

} // namespace

PendingDocuments::PendingDocuments(shell::Parent& parent, CashBankForm& form) : QDialog(&form), m_form(form)
{
    const CashBankKind& kind = form.kind();
    setObjectName(kind.pendingWindow);
    setWindowTitle(kind.pendingCaption);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(ui::headingLabel(kind.pendingHeading, this, 1.4));
    auto* partyRow = new QHBoxLayout;
    PartyCodeLbl = new QLabel(form.PartyCode->text(), this);
    PartyCodeLbl->setObjectName(QStringLiteral("PartyCodeLbl"));
    PartyNameLbl = new QLabel(form.PartyAcc->text(), this);
    PartyNameLbl->setObjectName(QStringLiteral("PartyNameLbl"));
    partyRow->addWidget(PartyCodeLbl);
    partyRow->addWidget(PartyNameLbl, 1);
    outer->addLayout(partyRow);

    // The party's code as typed; one that is no account code lists nothing.
    if (classifyCode(form.PartyCode->text()) == CodeText::Code) {
        try {
            // As the typed number finds them: a saved document's own settlements do not close
            // what it settles.
            m_docs = openDocuments(parent.KLVXconn, kind.kind->aging, parent.FYID, form.PartyCode->text().toLongLong(),
                                   form.leavingTranNo());
        } catch (const db::Error& e) {
            // The dialog lists nothing rather than a part, and says why.
            qCWarning(cashBankLog).noquote() << "The pending documents of the party could not be read:" << e.message();
            m_docs.clear();
            ui::messageBox(db::failureText(OpenDocumentsUnread, e), QStringLiteral("Cannot Load"), ui::Icon::Information);
        }
    }

    InvoicesGrid = new QTableView(this);
    InvoicesGrid->setObjectName(QStringLiteral("InvoicesGrid"));
    InvoicesGrid->setModel(new PendingModel(m_docs, kind, InvoicesGrid));
    InvoicesGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    InvoicesGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    InvoicesGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    InvoicesGrid->verticalHeader()->hide();
    if (!m_docs.empty())
        InvoicesGrid->setCurrentIndex(InvoicesGrid->model()->index(0, 0));
    fitPendingColumns(InvoicesGrid, m_docs, kind);
    InvoicesGrid->installEventFilter(this);
    connect(InvoicesGrid, &QTableView::doubleClicked, this, &PendingDocuments::InvoicesGrid_DblClick);
    outer->addWidget(InvoicesGrid, 1);

    auto* totals = new QGroupBox(this);
    totals->setObjectName(QStringLiteral("DetailTotals"));
    auto* grid = new QGridLayout(totals);
    const auto total = [&](const QString& name, int column) {
        QLineEdit* box = ui::textBox(name, 20, totals);
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
        grid->addWidget(new QLabel(kind.pendingCaptions[column], totals), 0, column - 2);
        grid->addWidget(box, 1, column - 2);
        return box;
    };
    InvTxt = total(QStringLiteral("InvTxt"), 2);
    RetTxt = total(QStringLiteral("RetTxt"), 3);
    RecTxt = total(QStringLiteral("RecTxt"), 4);
    WHTxt = total(QStringLiteral("WHTxt"), 5);
    AdvTxt = total(QStringLiteral("AdvTxt"), 6);
    DisTxt = total(QStringLiteral("DisTxt"), 7);
    TotTxt = total(QStringLiteral("TotTxt"), 8);
    BalTxt = total(QStringLiteral("BalTxt"), 9);
    outer->addWidget(totals);
    NoLbl = new QLabel(this);
    NoLbl->setObjectName(QStringLiteral("NoLbl"));
    outer->addWidget(NoLbl);
    resize(980, 420);
    PendingTotals();
    ui::tabOrderFromScreen(this);
}

void PendingDocuments::PendingTotals()
{
    Money tr, ret, pay, wh, adv, disc, tot, bal;
    for (const AgingBalance& d : m_docs) {
        tr += d.trAmounts;
        ret += d.returned;
        pay += d.payment;
        wh += d.whTax;
        adv += d.advAdj;
        disc += d.discount;
        tot += d.settled;
        bal += d.balance;
    }
    const auto show = [](QLineEdit* box, Money m) { box->setText(text::formatNumber(m, u"0.00; (0.00)")); };
    show(InvTxt, tr);
    show(RetTxt, ret);
    show(RecTxt, pay);
    show(WHTxt, wh);
    show(AdvTxt, adv);
    show(DisTxt, disc);
    show(TotTxt, tot);
    show(BalTxt, bal);
    NoLbl->setText(QString::number(m_docs.size()) + QStringLiteral(" Invoices"));
}

void PendingDocuments::InvoicesGrid_DblClick()
{
    const int r = InvoicesGrid->currentIndex().isValid() ? InvoicesGrid->currentIndex().row() : -1;
    if (m_docs.empty() || r < 0 || r >= int(m_docs.size()))
        return;
    AgingGrid* grid = m_form.Grid;
    const int row = grid->currentIndex().isValid() ? grid->currentIndex().row() : 0;
    SettlementModel* model = m_form.settlement();
    model->setRow(row, fillFromOpenDocument(model->row(row), m_docs[std::size_t(r)], m_form.kind().receipt));
    m_form.TotalValue2();
    accept();
}

bool PendingDocuments::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == InvoicesGrid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            InvoicesGrid_DblClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace vouchers

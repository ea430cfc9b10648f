#include "vouchers/cashbank/PendingDocuments.h"
#include "vouchers/cashbank/Log.h"

#include "platform/db/Connection.h"
#include "platform/db/PageReader.h"
#include "platform/db/ReadSnapshot.h"
#include "platform/db/Value.h"
#include "platform/text/Format.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/RecordsetModel.h"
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
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <optional>

namespace vouchers {

namespace {

using text::Money;

// A list of many pages holds a few screens' worth of them at a time.
constexpr int PageRows = 200;

QString gridAmount(Money m)
{
    return text::formatNumber(m, u"0.00;(0.00)");
}

// The list's columns, with the captions of `kind`: the number users know a document by (a bill
// without a vendor's invoice number by its serial), its date and its sums.
std::vector<ui::RecordsetColumn> pendingColumns(const CashBankKind& kind)
{
    const auto amount = [](const QVariant& v) { return gridAmount(db::value::toMoney(v)); };
    const auto date = [](const QVariant& v) { return db::value::toDate(v).toString(QStringLiteral("dd-MM-yyyy")); };
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const std::array<const char*, 10> fields{"Shown",   "TranDate", "TrAmount", "Returned", "Payment",
                                             "WHTax",   "AdvAdj",   "Discount", "Settled",  "Balance"};
    std::vector<ui::RecordsetColumn> columns;
    for (std::size_t c = 0; c < fields.size(); ++c)
        columns.push_back({kind.pendingCaptions.value(qsizetype(c)), QString::fromLatin1(fields[c]),
                           c == 0 ? std::function<QString(const QVariant&)>() : c == 1 ? date : amount,
                           c < 2 ? Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter) : right});
    return columns;
}

} // namespace

// One pass rather than sums in SQL beside it: the index of a party with a hundred thousand open
// would be read twice, and its widths need every row.
PendingSummary pendingSummary(db::Connection& conn, const AgingQuery& query, const QFont& font)
{
    PendingSummary summary;
    summary.face = font;
    const QFontMetrics face(font);
    const AgingStatement cells = keptBalanceCellsQuery(query);
    const bool vendorNumbers = query.ledger == AgingLedger::Payables;
    constexpr std::size_t Amounts = PendingSummary::Amounts;
    qint64& count = summary.count;
    std::array<Money, Amounts>& sums = summary.sums;
    std::array<Money, Amounts> least, most;
    std::optional<qint64> leastSerial, mostSerial; // of those known by their serial
    QByteArray firstDate, lastDate;
    // A letter's width, those of ASCII taken once.
    std::array<int, 128> ascii{};
    for (char16_t c = 0; c < 128; ++c)
        ascii[c] = face.horizontalAdvance(QChar(c));
    constexpr std::size_t Heaviest = 32;
    std::vector<std::pair<int, QString>> heaviest; // the heaviest numbers, heaviest first
    db::RowReader rows(conn, cells.sql, cells.params);
    while (rows.step()) {
        const qint64 lines = rows.integer(0);
        for (std::size_t a = 0; a < Amounts; ++a) {
            const Money m = rows.money(int(4 + a));
            sums[a] += m * lines;
            least[a] = count == 0 ? m : std::min(least[a], m);
            most[a] = count == 0 ? m : std::max(most[a], m);
        }
        count += lines;
        if (!rows.isNull(3)) {
            const QByteArrayView date = rows.text(3);
            if (firstDate.isEmpty() || date < QByteArrayView(firstDate))
                firstDate = date.toByteArray();
            if (lastDate.isEmpty() || date > QByteArrayView(lastDate))
                lastDate = date.toByteArray();
        }
        if (!vendorNumbers || rows.isNull(2) || rows.text(2).isEmpty()) {
            // Known by its serial (a bill without a vendor's invoice number too).
            const qint64 serial = rows.integer(1);
            leastSerial = std::min(leastSerial.value_or(serial), serial);
            mostSerial = std::max(mostSerial.value_or(serial), serial);
            continue;
        }
        const QString shown = QString::fromUtf8(rows.text(2));
        int weight = 0;
        for (const QChar c : shown)
            weight += c.unicode() < 128 ? ascii[c.unicode()] : face.horizontalAdvance(c);
        if (heaviest.size() == Heaviest && weight <= heaviest.back().first)
            continue;
        heaviest.emplace(std::upper_bound(heaviest.begin(), heaviest.end(), weight,
                                          [](int w, const auto& h) { return w > h.first; }),
                         weight, shown);
        if (heaviest.size() > Heaviest)
            heaviest.pop_back();
    }
    std::vector<QStringList>& widest = summary.widest;
    widest.resize(2 + Amounts);
    if (count == 0)
        return summary;
    if (leastSerial)
        widest[0] << QString::number(*leastSerial) << QString::number(*mostSerial);
    const int reach = heaviest.empty() ? 0 : heaviest.front().first - 2 * face.averageCharWidth();
    for (const auto& [weight, shown] : heaviest)
        if (weight >= reach)
            widest[0] << shown;
    for (const QByteArray& date : {firstDate, lastDate})
        widest[1] << db::value::toDate(QString::fromLatin1(date)).toString(QStringLiteral("dd-MM-yyyy"));
    for (std::size_t a = 0; a < Amounts; ++a)
        widest[2 + a] << gridAmount(least[a]) << gridAmount(most[a]);
    return summary;
}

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

    InvoicesGrid = new QTableView(this);
    InvoicesGrid->setObjectName(QStringLiteral("InvoicesGrid"));
    InvoicesGrid->ensurePolished();
    // The party's code as typed; one that is no account code lists nothing.
    if (const std::optional<AgingQuery> query = form.pendingQuery()) {
        try {
            // The one book the list shows from its opening to its close, whatever is saved
            // meanwhile: its rows, count, totals and widths are all of it.
            // Its pages through its own cache, not the file's mapping: a page of the list is rows
            // found far apart in the book, and a cold mapping reads far around each.
            auto snapshot = std::make_unique<db::ReadSnapshot>(parent.KLVXconn);
            // Read aside as the party was typed: of that book only where nothing was committed
            // since that read began, which is asked after the snapshot began, so that no commit
            // can fall between the two.
            std::optional<PendingSummary> read = form.pendingSummaryRead(*query);
            if (!read || read->face != InvoicesGrid->font())
                read = pendingSummary(snapshot->conn(), *query, InvoicesGrid->font());
            auto summary = std::make_unique<PendingSummary>(std::move(*read));
            db::PagedQuery lines = keptBalancePages(*query);
            lines.count = int(summary->count);
            auto pages = std::make_shared<db::PageReader>(snapshot->conn(), std::move(lines));
            // Where holding the snapshot would keep every save waiting (no WAL), every row is
            // read now and it is let go at once.
            pages->first(snapshot->blocksSaves() ? 0 : PageRows);
            m_summary = std::move(summary);
            m_snapshot = std::move(snapshot);
            m_pages = std::move(pages);
        } catch (const db::Error& e) {
            // The dialog lists nothing rather than a part, and says why.
            qCWarning(cashBankLog).noquote() << "The pending documents of the party could not be read:" << e.message();
            ui::messageBox(db::failureText(OpenDocumentsUnread, e), QStringLiteral("Cannot Load"), ui::Icon::Information);
        }
    }

    m_model = new ui::RecordsetModel(m_unpaged, pendingColumns(kind), InvoicesGrid);
    m_model->setPages(m_pages);
    if (m_pages && m_pages->readWhole()) {
        // One page is every row, which the model holds once it has it: the snapshot is let go,
        // so that the book's saves and its WAL are free of it.
        m_model->pageAt(0);
        m_snapshot->release();
    }
    InvoicesGrid->setModel(m_model);
    InvoicesGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    InvoicesGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    InvoicesGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    InvoicesGrid->verticalHeader()->hide();
    if (m_model->rowCount() > 0)
        InvoicesGrid->setCurrentIndex(m_model->index(0, 0));
    fitColumns();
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

PendingDocuments::~PendingDocuments() = default;

void PendingDocuments::PendingTotals()
{
    const auto sum = [this](std::size_t i) { return m_summary ? m_summary->sums.at(i) : Money(); };
    const auto show = [](QLineEdit* box, Money m) { box->setText(text::formatNumber(m, u"0.00; (0.00)")); };
    show(InvTxt, sum(0));
    show(RetTxt, sum(1));
    show(RecTxt, sum(2));
    show(WHTxt, sum(3));
    show(AdvTxt, sum(4));
    show(DisTxt, sum(5));
    show(TotTxt, sum(6));
    show(BalTxt, sum(7));
    NoLbl->setText(QString::number(m_model->rowCount()) + QStringLiteral(" Invoices"));
}

// Each column as wide as its caption and its widest cell, as resizeColumnsToContents makes it,
// but over every document, of which the list reads only those it shows: the cells that can be
// widest (Summary), where the grid's face draws every digit as wide as the others; in another
// face every row is read.
void PendingDocuments::fitColumns()
{
    const QFontMetrics face = InvoicesGrid->fontMetrics();
    const int digit = face.horizontalAdvance(QLatin1Char('0'));
    for (char c = '1'; c <= '9'; ++c)
        if (face.horizontalAdvance(QLatin1Char(c)) != digit) {
            ui::fitColumnsToEveryRow(InvoicesGrid);
            return;
        }
    ui::fitColumnsToTexts(InvoicesGrid, m_summary ? m_summary->widest : std::vector<QStringList>());
}

std::optional<AgingBalance> PendingDocuments::document(int row) const
{
    if (!m_pages || row < 0 || row >= m_model->rowCount())
        return std::nullopt;
    const int pageRows = std::max(1, m_pages->pageRows());
    const std::vector<std::vector<QVariant>>* rows = m_model->pageAt(row / pageRows);
    const std::size_t at = std::size_t(row % pageRows);
    if (!rows || at >= rows->size())
        return std::nullopt;
    return keptBalanceOfRow(m_pages->columns(), (*rows)[at]);
}

void PendingDocuments::InvoicesGrid_DblClick()
{
    const int r = InvoicesGrid->currentIndex().isValid() ? InvoicesGrid->currentIndex().row() : -1;
    const std::optional<AgingBalance> doc = document(r);
    if (!doc)
        return;
    AgingGrid* grid = m_form.Grid;
    const int row = grid->currentIndex().isValid() ? grid->currentIndex().row() : 0;
    SettlementModel* model = m_form.settlement();
    const std::optional<ChosenDocument> chosen = chooseDocument(model->row(row), *doc, m_form.kind().receipt);
    if (!chosen) {
        // The row's rate would give a tax beyond the range of money: nothing is picked, and
        // the line under the grid says why once the list is closed.
        grid->refusals()->say(lineTooLargeText());
        reject();
        return;
    }
    model->setRow(row, chosen->row);
    if (chosen->again)
        grid->refusals()->say(chosenAgainText(m_form.kind(), chosen->row, doc->balance));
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

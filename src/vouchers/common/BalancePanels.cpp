#include "vouchers/common/BalancePanels.h"

#include "inventory/ItemPictures.h"
#include "platform/db/DataControl.h"
#include "platform/text/Format.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/CellRefusals.h"
#include "platform/ui/ChangeWatch.h"
#include "shell/Parent.h"
#include "vouchers/common/EntryForm.h"
#include "vouchers/common/Log.h"
#include "vouchers/common/LookupList.h"
#include "db/NamingRules.h"

#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>

#include <algorithm>
#include <utility>

namespace vouchers {

void ShowAccountBalance(db::Connection& conn, int fyId, const QLineEdit* code, QLineEdit* balanceBox,
                        text::Money& balanceValue)
{
    std::optional<AccountBalance> b;
    try {
        b = shownAccountBalance(conn, code->text(), fyId);
    } catch (const db::Error&) {
        // A balance that could not be read is not shown at all: a figure left from before, or
        // 0.00, would read as the account's balance. The failure itself goes on to be reported.
        balanceBox->clear();
        balanceValue = text::Money();
        throw;
    }
    if (!b) {
        balanceBox->setText(NoBalanceText);
        return;
    }
    balanceBox->setText(b->text);
    balanceValue = b->value;
}

namespace {

class OrderDateWatch : public QObject, public LookedUpDate {
public:
    OrderDateWatch(EntryForm& form, QLineEdit* orderNo, QLineEdit* orderDate, OrderDateLookup lookup,
                   QString orderName)
        : QObject(orderNo), m_form(form), m_orderNo(orderNo), m_orderDate(orderDate), m_lookup(lookup),
          m_orderName(std::move(orderName))
    {
        m_ref = typedReferenceHeldBy(form.kind().tranType);
        // The form may show a handed-over document already.
        m_last = shown();
        if (const auto& doc = form.shownDocument(); doc && !form.AddMode)
            documentShown(doc->tranNo);
        orderNo->installEventFilter(this);
        // The number typed, even as it was, is looked up again as the box is left.
        connect(orderNo, &QLineEdit::textEdited, this, [this] { m_typed = true; });
        form.addLookedUpDate(this);
        // What a document shown puts into the box is its own, not typed.
        connect(orderNo, &QLineEdit::textChanged, this, [this] {
            if (m_form.showingDocument())
                run();
        });
        form.partyChanged = [watch = QPointer<OrderDateWatch>(this), before = form.partyChanged] {
            if (before)
                before();
            if (watch)
                watch->run();
        };
    }

    QLineEdit* numberBox() const override { return m_orderNo; }
    QLineEdit* dateBox() const override { return m_orderDate; }
    bool stillFilled() const override
    {
        return m_orderDate && m_filled && m_orderDate->text() == *m_filled && m_last && shown() == m_last;
    }

    bool readsOtherwise() override
    {
        db::Connection& conn = m_form.parentWindow().KLVXconn;
        if (const SavedHolder* saved = savedShown(); saved && !heldOrder(conn, *m_ref, saved->order.tranNo))
            return true;
        if (!holding())
            return false;
        const std::optional<HeldOrder> now = heldOrder(conn, *m_ref, m_held->order.tranNo);
        return !now || now->number != m_held->order.number || now->date != m_held->order.date ||
            now->cancelled != m_held->order.cancelled;
    }

    QString followBook() override
    {
        db::Connection& conn = m_form.parentWindow().KLVXconn;
        QStringList said;
        // A saved document whose order is deleted is told so, once; what its user typed stays.
        if (SavedHolder* saved = savedShown(); saved && !heldOrder(conn, *m_ref, saved->order.tranNo)) {
            saved->told = true;
            said << orderWords(saved->order) + QStringLiteral(" of %1 was deleted").arg(saved->order.date);
        }
        if (!holding())
            return said.join(QStringLiteral("; "));
        Held& held = *m_held;
        const HeldOrder was = held.order;
        const std::optional<HeldOrder> now = heldOrder(conn, *m_ref, was.tranNo);
        const bool dateShown = m_filled && m_orderDate->text() == *m_filled;
        if (!now || (now->cancelled && !was.cancelled)) {
            // No live order to take a date from: the date this look-up filled gives way.
            if (dateShown)
                ui::showFollowed(m_orderDate, m_before);
            m_filled.reset();
            if (!now) {
                m_held.reset();
                said << orderWords(was) + QStringLiteral(" of %1 was deleted").arg(was.date);
            } else {
                held.order = *now;
                held.shownDate = m_orderDate->text();
                said << orderWords(*now) + QStringLiteral(" of %1 was cancelled").arg(now->date);
            }
            return said.join(QStringLiteral("; "));
        }
        if (now->number == was.number && now->date == was.date && now->cancelled == was.cancelled)
            return said.join(QStringLiteral("; "));
        // The number and date follow the order as a pair; a cancelled one shows no date.
        held.order = *now;
        if (m_orderNo->text() != now->number)
            ui::showFollowed(m_orderNo, now->number);
        held.shownNumber = now->number;
        if (!now->cancelled) {
            if (!dateShown)
                m_before = m_orderDate->text();
            ui::showFollowed(m_orderDate, now->date);
            m_filled = now->date;
        }
        held.shownDate = m_orderDate->text();
        m_last = shown();
        m_lookedUp = now->number;
        if (was.cancelled && !now->cancelled)
            said << orderWords(*now) + QStringLiteral(" of %1 is no longer cancelled").arg(now->date);
        else
            said << orderWords(was) + QStringLiteral(" is now No. %1 of %2").arg(now->number, now->date);
        return said.join(QStringLiteral("; "));
    }

    qint64 heldKey() const override
    {
        return holding() && !m_held->order.cancelled ? m_held->order.tranNo : 0;
    }

    void documentShown(qint64 holder) override
    {
        m_held.reset();
        m_saved.reset();
        if (holder <= 0 || !m_ref)
            return;
        try {
            if (const std::optional<HeldOrder> order = orderNamedBy(m_form.parentWindow().KLVXconn, *m_ref, holder))
                m_saved = SavedHolder{holder, *order};
        } catch (const db::Error& e) {
            qCWarning(documentKitLog).noquote() << "The order a saved document names could not be read:" << e.message();
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_orderNo && event->type() == QEvent::FocusOut)
            run();
        return false;
    }

private:
    // The party and the number on the screen, once both are known: a party whose code names
    // an account (the form shows its name), as the save asks.
    std::optional<std::pair<qint64, QString>> shown() const
    {
        const qint64 party = m_form.PartyCodeTxt->text().trimmed().toLongLong();
        const QString number = m_orderNo->text();
        if (party <= 0 || m_form.PartyNameTxt->text().isEmpty() || number.isEmpty())
            return std::nullopt;
        return std::pair{party, number};
    }

    void run()
    {
        if (!m_orderDate)
            return;
        const bool typed = std::exchange(m_typed, false);
        const auto now = shown();
        if (m_form.showingDocument()) {
            m_last = now;
            m_lookedUp = m_orderNo->text().isEmpty() ? std::nullopt : std::optional<QString>(m_orderNo->text());
            m_filled.reset();
            m_held.reset();
            m_said.clear();
            m_shownAsSaved = true;
            return;
        }
        if (now == m_last && !(now && typed))
            return;
        // A number typed since the last look-up, even as it was, fills its order's date over what
        // the box held; a change of the party alone refills
        // only a date this look-up filled (or an empty box): a date the user typed stays.
        const bool numberTyped = now && (m_lookedUp != now->second || typed);
        OrderFound found;
        shell::Parent& parent = m_form.parentWindow();
        const qint64 holder = m_form.shownDocument() ? m_form.shownDocument()->tranNo : 0;
        if (m_shownAsSaved) {
            // A saved document's date that is the date of the order it names as saved was the
            // look-up's fill: it gives way as a fill does, to an empty box, when the party or
            // the number changes. A date typed there stays.
            m_shownAsSaved = false;
            if (m_last && holder > 0) {
                try {
                    const OrderFound saved = m_lookup(parent.KLVXconn, m_last->second, parent.FYID, m_last->first, holder);
                    if (saved.date && *saved.date == m_orderDate->text()) {
                        m_filled = saved.date;
                        m_before.clear();
                    }
                } catch (const db::Error& e) {
                    qCWarning(documentKitLog).noquote()
                        << "The order" << m_last->second << "could not be looked up:" << e.message();
                }
            }
        }
        if (now) {
            try {
                found = m_lookup(parent.KLVXconn, now->second, parent.FYID, now->first, holder);
            } catch (const db::Error& e) {
                // The look-up ends quietly on screen, and runs again when the box is left next.
                qCWarning(documentKitLog).noquote()
                    << "The order" << now->second << "could not be looked up:" << e.message();
                return;
            }
        }
        m_last = now;
        if (now)
            m_lookedUp = now->second;
        say(QString());
        // A look-up of the user's own typing (a follow of the book's change is followBook's).
        const auto fill = [this](const QString& text) { m_orderDate->setText(text); };
        const bool filledHere = m_filled && m_orderDate->text() == *m_filled;
        if (found.date) {
            if (!numberTyped && !filledHere && !m_orderDate->text().isEmpty())
                return; // typed by the user
            if (!filledHere)
                m_before = m_orderDate->text();
            fill(*found.date);
            m_filled = *found.date;
            hold(found.tranNo, now->second);
            return;
        }
        if (filledHere)
            fill(m_before);
        m_filled.reset();
        m_held.reset();
        if (found.madeFrom)
            say(QStringLiteral("This %1 was made from %2 %3 of %4, so the date of %2 %5 is not filled in.")
                    .arg(m_form.kind().documentName, m_orderName, *found.madeFrom, found.madeFromDate, now->second));
        else if (found.othersOnly)
            say(QStringLiteral("%1 has no %2 %3 this year, so its date is not filled in.")
                    .arg(m_form.PartyNameTxt->text(), m_orderName, now->second));
    }

    // The order `tranNo` whose date was just filled beside `number`, held by its key.
    void hold(qint64 tranNo, const QString& number)
    {
        m_held.reset();
        if (!m_ref || tranNo <= 0)
            return;
        try {
            if (const std::optional<HeldOrder> order = heldOrder(m_form.parentWindow().KLVXconn, *m_ref, tranNo))
                m_held = Held{*order, number, m_orderDate->text()};
        } catch (const db::Error& e) {
            qCWarning(documentKitLog).noquote() << "The order" << number << "could not be read:" << e.message();
        }
    }

    // `text` on the line under the grid; empty: what this look-up said there goes.
    void say(const QString& text)
    {
        ui::CellRefusals* line = ui::CellRefusals::of(m_form.Grid);
        if (!line)
            return;
        if (text.isEmpty()) {
            if (!m_said.isEmpty() && line->messageLine() && line->messageLine()->text() == m_said)
                line->unsay();
        } else {
            line->say(text);
        }
        m_said = text;
    }

    EntryForm& m_form;
    QLineEdit* m_orderNo;
    QPointer<QLineEdit> m_orderDate;
    OrderDateLookup m_lookup;
    QString m_orderName;
    std::optional<std::pair<qint64, QString>> m_last; // the party and number at the last run
    std::optional<QString> m_lookedUp; // the number the last look-up ran for (or the document showed)
    std::optional<QString> m_filled; // the date this look-up put into the box
    bool m_shownAsSaved = false;     // the boxes hold what a document shown put there, unchanged
    bool m_typed = false;            // the number typed in since the last run
    QString m_before;                // what the box held before it
    QString m_said;
    // The order the look-up found, held by its key while the boxes show what it filled.
    struct Held {
        HeldOrder order;     // as the book held it when last seen
        QString shownNumber; // the number and date boxes then
        QString shownDate;
    };
    std::optional<Held> m_held;
    // The order a saved document shown names, held by its key until its delete is told.
    struct SavedHolder {
        qint64 holder = 0;
        HeldOrder order;
        bool told = false;
    };
    std::optional<SavedHolder> m_saved;
    const TypedReference* m_ref = nullptr;

    // The boxes still show the held order beside the number and party it was looked up for.
    bool holding() const
    {
        return m_held && m_ref && m_orderDate && m_last && shown() == m_last &&
            m_orderNo->text() == m_held->shownNumber && m_orderDate->text() == m_held->shownDate;
    }
    // The saved document shown, while its order's delete is not told yet.
    SavedHolder* savedShown()
    {
        const auto& doc = m_form.shownDocument();
        if (!m_saved || m_saved->told || !m_ref || m_form.AddMode || !doc || doc->tranNo != m_saved->holder)
            return nullptr;
        return &*m_saved;
    }
    // "Purchase order 1", "Sale order CO-4".
    QString orderWords(const HeldOrder& order) const
    {
        return m_orderName.left(1).toUpper() + m_orderName.mid(1) + u' ' + order.number;
    }
};

QLabel* panelLabel(const QString& name, const QString& text, QWidget* owner)
{
    auto* l = new QLabel(text, owner);
    l->setObjectName(name);
    return l;
}

// A label of a name (a category, a party): where the panel has not the room for it, it is
// cut with an ellipsis after what fits, keeping at least its first ten characters, and never
// widens the panel.
class NameLabel : public QLabel {
public:
    NameLabel(const QString& name, QWidget* owner) : QLabel(owner) { setObjectName(name); }

    QSize minimumSizeHint() const override
    {
        QSize least = QLabel::minimumSizeHint();
        least.setWidth(std::min(least.width(), fontMetrics().horizontalAdvance(text().left(10) + QChar(0x2026))));
        return least;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect room = contentsRect();
        style()->drawItemText(&painter, room, int(alignment()), palette(), isEnabled(),
                              fontMetrics().elidedText(text(), Qt::ElideRight, room.width()), foregroundRole());
    }
};

constexpr int HistoryColumns = 6;

} // namespace

void watchOrderDate(EntryForm& form, QLineEdit* orderNo, QLineEdit* orderDate, OrderDateLookup lookup,
                    const QString& orderName)
{
    new OrderDateWatch(form, orderNo, orderDate, lookup, orderName);
}

StockPanel::StockPanel(shell::Parent& parent, const Sources& sources, QWidget* owner)
    : QFrame(owner)
    , m_parent(parent)
    , m_sources(sources)
{
    setObjectName(QStringLiteral("StockBox"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    resize(twipsToPixels(6600), twipsToPixels(4110));

    ItemPic = panelLabel(QStringLiteral("ItemPic"), {}, this);
    ItemPic->setFixedSize(96, 96);
    ItemPic->setAlignment(Qt::AlignCenter);
    ItemPic->setFrameShape(QFrame::Box);
    PriceLbl = panelLabel(QStringLiteral("PriceLbl"), sources.priceCaption + parent.CurrencySymbol + QLatin1Char(':'),
                          this);
    PrLbl = panelLabel(QStringLiteral("PrLbl"), {}, this);
    Label10 = panelLabel(QStringLiteral("Label10"), QStringLiteral("Category:"), this);
    CatLbl = new NameLabel(QStringLiteral("CatLbl"), this);
    ItemUnit = panelLabel(QStringLiteral("ItemUnit"), {}, this);
    ItemUnit->hide();
    Label7 = panelLabel(QStringLiteral("Label7"), QStringLiteral("Balance:"), this);
    StockBalance = panelLabel(QStringLiteral("StockBalance"), {}, this);
    Label9 = panelLabel(QStringLiteral("Label9"), QStringLiteral("History:"), this);
    HisParty = new NameLabel(QStringLiteral("HisParty"), this);
    LastLbl = panelLabel(QStringLiteral("LastLbl"), QStringLiteral("Last Price ") + parent.CurrencySymbol
                                                        + QLatin1Char(':'), this);
    LPLbl = panelLabel(QStringLiteral("LPLbl"), {}, this);

    DetailGrid = new QTableWidget(0, HistoryColumns, this);
    DetailGrid->setObjectName(QStringLiteral("DetailGrid"));
    DetailGrid->setHorizontalHeaderLabels(sources.historyCaptions);
    DetailGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DetailGrid->setFocusPolicy(Qt::NoFocus);
    DetailGrid->verticalHeader()->hide();
    // No sideways scrolling in a pop-up panel: the numbers and the date hold their widest
    // values, the party's name takes the rest, and the panel widens for them where needed.
    for (int c = 0; c < HistoryColumns; ++c)
        DetailGrid->setColumnWidth(c, 0);
    const QString amount = text::formatNumber(-999999999.99, u"0.00;(0.00)");
    ui::fitColumns(DetailGrid, 0,
                   {QStringLiteral("99999999"), text::formatDate(QDate(2000, 12, 28), u"dd/MM/yyyy"), {}, amount, amount,
                    amount});
    DetailGrid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    const int gridWidth = DetailGrid->horizontalHeader()->length() + 2 * DetailGrid->frameWidth()
        + DetailGrid->verticalScrollBar()->sizeHint().width();

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    if (sources.showHistory)
        resize(std::max(width(), gridWidth + 12), height());
    grid->addWidget(ItemPic, 0, 0, 4, 1);
    grid->addWidget(PriceLbl, 0, 1);
    grid->addWidget(PrLbl, 0, 2);
    grid->addWidget(Label10, 1, 1);
    grid->addWidget(CatLbl, 1, 2);
    grid->addWidget(Label7, 2, 1);
    grid->addWidget(StockBalance, 2, 2);
    grid->addWidget(Label9, 3, 1);
    grid->addWidget(HisParty, 3, 2);
    grid->addWidget(DetailGrid, 4, 0, 1, 3);
    grid->addWidget(LastLbl, 5, 1);
    grid->addWidget(LPLbl, 5, 2);
    grid->setColumnStretch(2, 1);
    for (QWidget* w : {static_cast<QWidget*>(Label9), static_cast<QWidget*>(HisParty), static_cast<QWidget*>(DetailGrid)})
        w->setVisible(sources.showHistory);
    for (QWidget* w : {static_cast<QWidget*>(PriceLbl), static_cast<QWidget*>(PrLbl), static_cast<QWidget*>(LastLbl),
                       static_cast<QWidget*>(LPLbl)})
        w->setVisible(sources.showPrices);

    // The labels follow every move of the item list; the picture and the queries follow a
    // change of the code only.
    connect(sources.items, &db::DataControl::currentRowChanged, this, [this] { showRow(); });
    connect(sources.itemCode, &QLineEdit::textChanged, this, [this] { InvCodeTxt_Change(); });
    ReadTimer.setWork([this] {
        if (isVisible())
            readItem();
    });
    // The item list already stands on its first row: show it, as its code's arrival would.
    InvCodeTxt_Change();
    hide();
}

void StockPanel::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    if (!m_stale)
        return;
    clearRead();
    ReadTimer.arm();
}

void StockPanel::showRow()
{
    const db::Recordset& rs = m_sources.items->recordset();
    if (!rs.isOpen() || !rs.hasRow()) {
        PrLbl->clear();
        CatLbl->clear();
        ItemUnit->clear();
        return;
    }
    PrLbl->setText(text::formatNumber(rs.money(m_sources.priceColumn), u"#,##0.00;(#,##0.00)"));
    CatLbl->setText(rs.text("ItemCategory"));
    ItemUnit->setText(rs.text("Unit"));
}

void StockPanel::InvCodeTxt_Change()
{
    // The code box changes before the data control reports its move: read the row first.
    showRow();
    ShowItemStock();
}

void StockPanel::ShowItemStock()
{
    m_stale = true;
    // Figures of another item or party are never shown beside this one's, not even for a
    // moment: blank until read.
    if (isVisible())
        clearRead();
    ReadTimer.restart();
}

void StockPanel::clearRead()
{
    ItemPic->clear();
    m_picturePath.clear();
    StockBalance->clear();
    HisParty->clear();
    DetailGrid->setRowCount(0);
    LPLbl->clear();
}

void StockPanel::readItem()
{
    m_stale = false;
    const QString code = m_sources.itemCode->text();
    const QString path = inventory::shownPicturePath(code);
    const QPixmap picture(path);
    if (picture.isNull()) {
        ItemPic->clear();
        m_picturePath.clear();
    } else {
        ItemPic->setPixmap(picture.scaled(ItemPic->size() - QSize(2, 2), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        m_picturePath = path;
    }
    db::Connection& conn = m_parent.KLVXconn;
    try {
        StockBalance->setText(stockBalanceText(conn, code, ItemUnit->text(), m_parent.FYID, m_parent.InvMove));
    } catch (const db::Error&) {
        StockBalance->clear(); // not the previous item's balance
        throw;
    }
    // Neither the prices nor the history shown: no history query.
    if (!m_sources.showPrices && !m_sources.showHistory)
        return;

    std::optional<qint64> party;
    const bool hasParty = m_sources.partyCode && !m_sources.partyCode->text().isEmpty();
    if (hasParty) {
        // A party code that is no number names no party: its history is empty.
        bool ok = false;
        const qint64 c = m_sources.partyCode->text().toLongLong(&ok);
        party = ok ? c : -1;
    }
    HisParty->setText(historyPartyText(hasParty, hasParty && m_sources.partyName ? m_sources.partyName->text() : QString()));

    const std::vector<HistoryLine> lines = itemHistory(conn, code, party, m_parent.FYID, m_sources.history);
    DetailGrid->setRowCount(int(lines.size()));
    const auto put = [this](int row, int column, const QString& text, bool number) {
        auto* cell = new QTableWidgetItem(text);
        if (number)
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        DetailGrid->setItem(row, column, cell);
    };
    for (int r = 0; r < int(lines.size()); ++r) {
        const HistoryLine& l = lines.at(std::size_t(r));
        put(r, 0, QString::number(l.docNo), false);
        put(r, 1, text::formatDate(l.tranDate, u"dd/MM/yyyy"), false);
        put(r, 2, l.party, false);
        put(r, 3, text::formatNumber(l.quantity, u"0.00;(0.00)"), true);
        put(r, 4, text::formatNumber(l.rate, u"0.00;(0.00)"), true);
        put(r, 5, text::formatNumber(l.grossAmt, u"0.00;(0.00)"), true);
    }
    LPLbl->setText(lines.empty() ? QString() : text::formatNumber(lines.front().rate, u"#,##0.00;(#,##0.00)"));
}

} // namespace vouchers

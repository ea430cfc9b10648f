#include "vouchers/common/LookupList.h"
#include "vouchers/common/Log.h"
#include "vouchers/common/FillWatch.h"

#include "platform/db/Recordset.h"
#include "platform/ui/CellRefusals.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/InputIdioms.h"
#include "platform/ui/RecordsetModel.h"
#include "platform/ui/Service.h"
#include "shell/Parent.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

#include <algorithm>

namespace vouchers {

int twipsToPixels(int twips)
{
    return (twips + 7) / 15;
}

// ---- LookupList -----------------------------------------------------------------------

LookupList::LookupList(QWidget& host, db::Connection& conn, const QString& listName, const QString& codeBoxName,
                       const QString& displayColumn, const QString& codeColumn, QSize sizeTwips)
    : QObject(&host)
    , hideTimer(200)
    , m_host(host)
    , m_conn(conn)
{
    list = new QListView(&host);
    list->setObjectName(listName);
    list->setUniformItemSizes(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Reached by Down from its box or by the mouse, never by Tab.
    list->setFocusPolicy(Qt::ClickFocus);
    list->resize(twipsToPixels(sizeTwips.width()), twipsToPixels(sizeTwips.height()));
    m_widthTwips = sizeTwips.width();
    m_heightPx = twipsToPixels(sizeTwips.height());
    list->hide();
    // The list reads the control's rows through a cursor of its own, as they are shown: a
    // chart or a catalogue of thousands of rows is not copied on every key.
    m_model = new ui::RecordsetModel(codes.recordset(), {{QString(), displayColumn, {}, Qt::AlignLeft | Qt::AlignVCenter}},
                                     this);
    list->setModel(m_model);
    connect(list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now) {
                if (now.isValid())
                    highlighted(now.row());
            });
    // A double-click counts wherever it lands, an empty list included.
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);

    boundCode = new QLineEdit(&host);
    boundCode->setObjectName(codeBoxName);
    boundCode->hide();
    codes.bind(boundCode, codeColumn);

    hideTimer.setWork([this] { tick(); });
}

LookupList::~LookupList() = default;

bool LookupList::requery(const LookupQuery& query)
{
    try {
        if (codes.recordset().isOpen())
            codes.requery(query.sql, query.params);
        else
            codes.setRecordset(db::Recordset::open(m_conn, query.sql, query.params));
    } catch (const db::Error& e) {
        // As typed text never reaches the SQL, this is a database fault: keep the rows shown.
        // It is said once on screen; every one is logged.
        qCWarning(documentKitLog).noquote() << failureSentence << e.message();
        m_failure = db::failureText(failureSentence, e);
        if (m_host.isVisible())
            tellFailure();
        return false;
    }
    m_failure.clear();
    m_model->reset();
    if (m_open)
        showRows();
    return true;
}

void LookupList::tellFailure()
{
    if (m_failure.isEmpty() || m_failureTold)
        return;
    m_failureTold = true;
    // The focus goes back where the user was typing.
    ui::messageBox(m_failure, m_host.window()->windowTitle(), ui::Icon::Critical);
}

int LookupList::rowCount() const
{
    return codes.recordset().isOpen() ? codes.recordset().count() : 0;
}

bool LookupList::hasHighlight() const
{
    const QModelIndex i = list->currentIndex();
    return i.isValid() && i.row() < rowCount();
}

void LookupList::enter()
{
    list->setFocus(Qt::OtherFocusReason);
    const db::Recordset& rs = codes.recordset();
    if (rs.isOpen() && rs.hasRow()) {
        const QModelIndex i = m_model->index(rs.at(), 0);
        list->setCurrentIndex(i);
        list->scrollTo(i);
    }
}

void LookupList::placeUnder(QWidget* box, int widthTwips)
{
    m_anchor = {box, QRect(), true, false, widthTwips};
    place();
}

void LookupList::placeUnder(QWidget* box, const QRect& area, int widthTwips)
{
    m_anchor = {box, area, false, false, widthTwips};
    place();
}

void LookupList::placeAbove(QWidget* box, const QRect& area)
{
    m_anchor = {box, area, false, true, -1};
    place();
}

void LookupList::place()
{
    QWidget* box = m_anchor.box;
    if (!box)
        return;
    const QRect area = m_anchor.wholeBox ? box->rect() : m_anchor.area;
    int width = twipsToPixels(m_anchor.widthTwips < 0 ? m_widthTwips : m_anchor.widthTwips);
    // The panel beside the list stays on the form: the list's names give up width for it.
    if (companion) {
        const int left = box->mapTo(&m_host, area.topLeft()).x();
        const int room = m_host.width() - left - companion->width() - 1;
        width = std::max(std::min(width, room), std::min(width, twipsToPixels(3000)));
    }
    const QPoint above = box->mapTo(&m_host, area.topLeft() - QPoint(0, m_heightPx + 1));
    const QRect aboveArea(above.x(), std::max(0, above.y()), width, m_heightPx);
    if (m_anchor.above) {
        list->setGeometry(aboveArea);
    } else {
        const QPoint at = box->mapTo(&m_host, area.bottomLeft() + QPoint(0, 1));
        QRect under(at.x(), at.y(), width, m_heightPx);
        const QRect blocked = blockedArea();
        if (under.intersects(blocked)) {
            // The list ends above what it keeps clear of; with fewer than four rows left there
            // it goes above its box.
            const int row = std::max(list->sizeHintForRow(0), list->fontMetrics().height() + 2);
            const int room = blocked.top() - 1 - under.top();
            if (room >= 4 * row + 2 * list->frameWidth())
                under.setHeight(room);
            else
                under = aboveArea;
        }
        list->setGeometry(under);
    }
    if (companion) {
        QRect beside(QPoint(std::max(0, std::min(list->geometry().right() + 1, m_host.width() - companion->width())),
                            list->y()),
                     companion->size());
        const QRect blocked = blockedArea();
        if (beside.intersects(blocked))
            beside.moveBottom(std::max(beside.height() - 1, blocked.top() - 1));
        companion->move(beside.topLeft());
    }
}

QRect LookupList::blockedArea() const
{
    QRect blocked;
    for (const QPointer<QWidget>& w : m_keepClear)
        if (w && w->isVisible() && m_host.isAncestorOf(w))
            blocked |= QRect(w->mapTo(&m_host, QPoint(0, 0)), w->size());
    return blocked;
}

void LookupList::keepClearOf(QWidget* widget)
{
    if (!widget || m_keepClear.contains(widget))
        return;
    m_keepClear << widget;
    widget->installEventFilter(this);
    if (isShown())
        place();
}

void LookupList::showList(QWidget* owner)
{
    m_owner = owner;
    m_open = true;
    tellFailure();
    showRows();
}

void LookupList::showRows()
{
    if (rowCount() < 1) {
        list->hide();
        if (companion)
            companion->hide();
        return;
    }
    place();
    list->show();
    list->raise();
    if (companion) {
        companion->show();
        companion->raise();
    }
}

void LookupList::hideList()
{
    m_owner = nullptr;
    m_open = false;
    list->hide();
    if (companion)
        companion->hide();
}

void LookupList::boxEntered(QWidget* box, Qt::FocusReason reason)
{
    const bool givenBack = reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
    if (givenBack && box == owner())
        return;
    hideList();
}

bool LookupList::pickKey(int key, QLineEdit* code, QLineEdit* name, const QString& column)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        if (hasHighlight())
            code->setText(codes.recordset().text(column));
        name->setFocus(Qt::OtherFocusReason);
        return true;
    case Qt::Key_Escape:
        code->clear();
        code->setFocus(Qt::OtherFocusReason);
        return true;
    default:
        return false;
    }
}

void LookupList::pickDoubleClick(QLineEdit* code, const QString& column)
{
    const db::Recordset& rs = codes.recordset();
    if (rowCount() < 1 || !rs.hasRow())
        code->clear();
    else
        code->setText(rs.text(column));
    code->setFocus(Qt::OtherFocusReason);
}

bool LookupList::isShown() const
{
    return !list->isHidden();
}

void LookupList::highlighted(int row)
{
    // The control follows the highlight, so a pick reads the highlighted row.
    const db::Recordset& rs = codes.recordset();
    if (rs.isOpen() && rs.at() != row)
        codes.seek(row);
}

void LookupList::tick()
{
    if (active)
        hideTimer.arm(); // keep looking every 200 ms
    else
        hideList();
}

bool LookupList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != list && watched != list->viewport()) {
        // A widget kept clear of appeared or moved (its layout places it after it shows).
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
            if (isShown())
                place();
            break;
        default:
            break;
        }
        return false;
    }
    if (watched == list->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // After the press has moved the highlight, so the pick reads the row clicked.
        if (onListDoubleClick)
            onListDoubleClick();
        return true;
    }
    // A list being destroyed (its own part already gone) clears its focus: nothing to do then.
    if (watched != list || !qobject_cast<QListView*>(watched))
        return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        active = true;
        break;
    case QEvent::FocusOut:
        active = false;
        hideList();
        if (onListFocusOut)
            onListFocusOut();
        break;
    case QEvent::KeyPress:
        if (onListKey)
            return onListKey(static_cast<QKeyEvent*>(event)->key());
        break;
    default:
        break;
    }
    return false;
}

// ---- AccountLookup ----------------------------------------------------------------------

AccountLookup::AccountLookup(QWidget& host, db::Connection& conn, const db::Recordset& accounts, Layout layout,
                             const QString& listName, const QString& codeBoxName, QSize listSizeTwips,
                             const QList<AccountBox>& boxes)
    : QObject(&host)
    , m_layout(layout)
    , m_accounts(accounts)
    , m_boxes(boxes)
    , m_list(host, conn, listName, codeBoxName, QStringLiteral("Account"), QStringLiteral("AccCode"), listSizeTwips)
{
    m_list.failureSentence = QStringLiteral("The account list could not be read, so no account can be picked from it.");
    for (int i = 0; i < m_boxes.size(); ++i) {
        QLineEdit* code = m_boxes.at(i).code;
        code->setMaxLength(8);
        ui::selectAllOnFocus(code);
        code->installEventFilter(this);
        connect(code, &QLineEdit::textEdited, this, [this, i] { m_edited = i; });
        connect(code, &QLineEdit::textChanged, this, [this, i] {
            if (m_boxes.at(i).changed)
                m_boxes.at(i).changed();
            else
                showName(i);
        });
    }
    if (!m_boxes.isEmpty()) {
        m_list.placeUnder(m_boxes.front().code, m_boxes.front().listWidthTwips);
        m_list.requery(accountLookupQuery(m_boxes.front().level1Ids));
    }
    m_list.onListKey = [this](int key) { return listKeyDown(key); };
    m_list.onListDoubleClick = [this] { listDoubleClick(); };
}

void AccountLookup::showName(int index)
{
    const AccountBox& b = m_boxes.at(index);
    const AccountSearch s = findAccount(m_accounts, b.code->text());
    switch (s.outcome) {
    case AccountSearch::NoList:
        break;
    case AccountSearch::Found:
        b.name->setText(s.account.name);
        break;
    case AccountSearch::NotFound:
    case AccountSearch::NotNumeric:
        b.name->clear();
        break;
    }
}

int AccountLookup::boxOf(QObject* watched) const
{
    for (int i = 0; i < m_boxes.size(); ++i)
        if (m_boxes.at(i).code == watched)
            return i;
    return -1;
}

bool AccountLookup::eventFilter(QObject* watched, QEvent* event)
{
    const int i = boxOf(watched);
    // A box being destroyed (its own part already gone) clears its focus: nothing to do then.
    if (i < 0 || !qobject_cast<QLineEdit*>(watched))
        return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        codeFocusIn(i, static_cast<QFocusEvent*>(event)->reason());
        break;
    case QEvent::FocusOut:
        codeFocusOut(i, static_cast<QFocusEvent*>(event)->reason());
        break;
    case QEvent::KeyPress:
        return codeKeyDown(i, static_cast<QKeyEvent*>(event)->key());
    case QEvent::KeyRelease:
        codeKeyUp(i);
        break;
    default:
        break;
    }
    return false;
}

void AccountLookup::codeFocusIn(int index, Qt::FocusReason reason)
{
    const AccountBox& b = m_boxes.at(index);
    m_edited = -1;
    m_list.active = true;
    m_list.boxEntered(b.code, reason);
    if (m_layout == Layout::SharedList) {
        m_list.placeUnder(b.code, b.listWidthTwips);
        m_target = index;
        m_list.requery(accountLookupQuery(b.level1Ids));
    }
}

void AccountLookup::codeFocusOut(int index, Qt::FocusReason reason)
{
    const AccountBox& b = m_boxes.at(index);
    // A menu opened over the box (Alt+S) has not left it: Escape gives the keyboard back to the
    // code as typed so far.
    const bool menuOver = reason == Qt::MenuBarFocusReason || reason == Qt::PopupFocusReason;
    if (!menuOver && !keepsCodeOnLeave(findAccount(m_accounts, b.code->text())))
        b.code->clear();
    m_list.active = false;
    m_list.hideTimer.arm();
}

bool AccountLookup::codeKeyDown(int index, int key)
{
    const AccountBox& b = m_boxes.at(index);
    switch (key) {
    case Qt::Key_Down:
    case Qt::Key_Up:
        if (m_list.isShown())
            m_list.enter();
        return true;
    case Qt::Key_Escape:
        b.code->clear();
        m_list.hideList();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        b.name->setFocus(Qt::OtherFocusReason);
        m_list.hideList();
        return true;
    default:
        return false;
    }
}

void AccountLookup::codeKeyUp(int index)
{
    // The release of a key that brought the focus here (Tab, Shift+Tab) or only moved in the
    // box: the list stays as it is, so that Esc does not empty a code the user kept.
    if (m_edited != index)
        return;
    m_edited = -1;
    const AccountBox& b = m_boxes.at(index);
    const QString text = b.code->text();
    if (!text.isEmpty())
        m_list.showList(b.code);
    else
        m_list.hideList();
    m_list.requery(accountLookupQuery(b.level1Ids, text));
}

bool AccountLookup::listKeyDown(int key)
{
    const AccountBox& b = m_boxes.at(m_target);
    return m_list.pickKey(key, b.code, b.name, QStringLiteral("AccCode"));
}

void AccountLookup::listDoubleClick()
{
    m_list.pickDoubleClick(m_boxes.at(m_target).code, QStringLiteral("AccCode"));
}

OneBoxLookup::OneBoxLookup(QWidget& host, db::Connection& conn, const db::Recordset& accounts,
                           const QString& listName, const QString& codeBoxName, QSize listSizeTwips,
                           const AccountBox& box)
    : AccountLookup(host, conn, accounts, Layout::OneBox, listName, codeBoxName, listSizeTwips, {box})
{
}

SharedListLookup::SharedListLookup(QWidget& host, db::Connection& conn, const db::Recordset& accounts,
                                   const QString& listName, const QString& codeBoxName,
                                   const QList<AccountBox>& boxes, QSize listSizeTwips)
    : AccountLookup(host, conn, accounts, Layout::SharedList, listName, codeBoxName, listSizeTwips, boxes)
{
}

// ---- the customer block -------------------------------------------------------------------

void selectEmployee(QComboBox* list, qint64 empId)
{
    if (!list)
        return;
    for (int i = 0; i < list->count(); ++i) {
        if (list->itemData(i).toLongLong() == empId) {
            list->setCurrentIndex(i);
            return;
        }
    }
    list->setCurrentIndex(-1);
    if (list->isEditable())
        list->setEditText(QString());
}

void fillCustomer(const CustomerBoxes& boxes, const AccountSearch& search, qint64 walkInParty,
                  text::Money& creditLimit)
{
    const std::optional<CustomerBlock> block = customerFill(search, walkInParty);
    if (!block)
        return;
    boxes.name->setText(block->name);
    boxes.address->setText(block->address);
    boxes.phone->setText(block->phone);
    boxes.terms->setText(block->terms);
    creditLimit = block->creditLimit;
    selectEmployee(boxes.employee, block->empId);
    if (block->nameReadOnly)
        boxes.name->setReadOnly(*block->nameReadOnly);
}

// ---- ItemLookup -------------------------------------------------------------------------

ItemLookup::ItemLookup(QWidget& host, db::Connection& conn, const QString& listName, const QString& codeBoxName,
                       QSize listSizeTwips)
    : ItemLookup(host, conn, listName, codeBoxName, listSizeTwips,
                 Rows{QStringLiteral("InvItem"), QStringLiteral("ItemCode"),
                      [](const QString& typed) { return itemLookupQuery(typed); },
                      QStringLiteral("The item list could not be read, so no item can be picked from it.")})
{
}

ItemLookup::ItemLookup(QWidget& host, db::Connection& conn, const QString& listName, const QString& codeBoxName,
                       QSize listSizeTwips, Rows rows)
    : QObject(&host)
    , m_list(host, conn, listName, codeBoxName, rows.displayColumn, rows.codeColumn, listSizeTwips)
    , m_query(std::move(rows.query))
{
    m_list.failureSentence = rows.failureSentence;
    // A pick and the stock panel read every column of the current row from the start.
    m_list.requery(m_query(QString()));
}

bool ItemLookup::requery(const QString& typed)
{
    return m_list.requery(m_query(typed));
}

bool ItemLookup::hasCurrent() const
{
    const db::Recordset& rs = m_list.codes.recordset();
    return rs.isOpen() && rs.hasRow();
}

GridColumnLookup::GridColumnLookup(QWidget& host, db::Connection& conn, QAbstractItemView& grid, QWidget* stockBox,
                                   int codeColumn, QSize listSizeTwips, const QString& listName,
                                   const QString& codeBoxName)
    : ItemLookup(host, conn, listName, codeBoxName, listSizeTwips)
    , m_grid(&grid)
    , m_codeColumn(codeColumn)
{
    FillWatch::lookupColumn(grid, codeColumn);
    wire(stockBox);
}

GridColumnLookup::GridColumnLookup(QWidget& host, db::Connection& conn, QAbstractItemView& grid, Rows rows,
                                   int codeColumn, QSize listSizeTwips, const QString& listName,
                                   const QString& codeBoxName)
    : ItemLookup(host, conn, listName, codeBoxName, listSizeTwips, std::move(rows))
    , m_grid(&grid)
    , m_codeColumn(codeColumn)
{
    FillWatch::lookupColumn(grid, codeColumn);
    wire(nullptr);
}

void GridColumnLookup::wire(QWidget* stockBox)
{
    // A click picks a row without taking the keyboard from the cell being typed in.
    m_list.list->setFocusPolicy(Qt::NoFocus);
    // The arrows of the cell move the list's highlight: it shows as the keys' target, though
    // the list never has the focus itself.
    QPalette keysTarget = m_list.list->palette();
    keysTarget.setBrush(QPalette::Inactive, QPalette::Highlight, keysTarget.brush(QPalette::Active, QPalette::Highlight));
    keysTarget.setBrush(QPalette::Inactive, QPalette::HighlightedText,
                        keysTarget.brush(QPalette::Active, QPalette::HighlightedText));
    m_list.list->setPalette(keysTarget);
    m_list.companion = stockBox;
    if (stockBox)
        stockBox->hide();
    m_grid->installEventFilter(this);
    // The reason a refused cell shows under the grid stays readable over the list and panel.
    if (ui::CellRefusals* refusals = ui::CellRefusals::of(m_grid)) {
        if (refusals->messageLine())
            m_list.keepClearOf(refusals->messageLine());
        connect(refusals, &ui::CellRefusals::lineShown, this, [this](QLabel* line) { m_list.keepClearOf(line); });
        // A refused code closes the list: it stood for a text the cell no longer holds (or
        // holds refused), and the arrows go back to the grid. Typing on opens it again.
        connect(refusals, &ui::CellRefusals::cellRefused, this, [this](const QModelIndex& cell) {
            if (cell.column() == m_codeColumn)
                leaveList();
        });
    }
    m_list.onListKey = [this](int key) { return listKeyDown(key); };
    m_list.onListDoubleClick = [this] {
        if (m_list.rowCount() >= 1)
            pick();
        m_inList = false;
        m_list.hideList();
        if (m_grid)
            m_grid->setFocus(Qt::OtherFocusReason);
    };
    connect(qApp, &QApplication::focusChanged, this, &GridColumnLookup::focusMoved);
}

bool GridColumnLookup::within(QWidget* w) const
{
    return w && m_grid && (w == m_grid || m_grid->isAncestorOf(w));
}

void GridColumnLookup::focusMoved(QWidget* from, QWidget* to)
{
    if (m_editor && from == m_editor)
        m_inList = false;
    // The grid's focus includes its cell editors; the list keeps the flag up too (its own
    // focus events run before this).
    if (within(to) || (to && to == m_list.list)) {
        m_list.active = true;
        auto* editor = qobject_cast<QLineEdit*>(to);
        if (editor && m_grid && editor->parentWidget() == m_grid->viewport()
            && m_grid->currentIndex().column() == m_codeColumn && editor != m_editor) {
            m_editor = editor;
            m_inList = false;
            m_edited = false;
            editor->installEventFilter(this);
            connect(editor, &QLineEdit::textEdited, this, [this, editor] {
                if (editor == m_editor)
                    m_edited = true;
            });
        }
    } else if (within(from)) {
        m_list.active = false;
        m_list.hideTimer.arm();
    }
}

QAbstractItemView* GridColumnLookup::grid() const
{
    return m_grid;
}

void GridColumnLookup::showUnder(const QRect& cellInViewport)
{
    if (!m_grid)
        return;
    m_list.placeUnder(m_grid->viewport(), cellInViewport);
    m_list.showList(m_grid);
}

void GridColumnLookup::showAbove(const QRect& cellInViewport)
{
    if (!m_grid)
        return;
    m_list.placeAbove(m_grid->viewport(), cellInViewport);
    m_list.showList(m_grid);
}

bool GridColumnLookup::enterList()
{
    if (!m_list.isShown())
        return false;
    if (m_editor && m_editor->hasFocus()) {
        m_inList = true;
        moveHighlight(0);
        return true;
    }
    m_list.enter();
    return true;
}

void GridColumnLookup::leaveCode()
{
    m_inList = false;
    m_list.hideList();
    if (m_list.active)
        requery(QString());
}

void GridColumnLookup::moveHighlight(int step)
{
    const db::Recordset& rs = m_list.codes.recordset();
    const int rows = m_list.rowCount();
    if (rows < 1)
        return;
    int row = m_list.hasHighlight() ? m_list.list->currentIndex().row() + step : (rs.hasRow() ? rs.at() : 0);
    row = std::clamp(row, 0, rows - 1);
    const QModelIndex i = m_list.list->model()->index(row, 0);
    m_list.list->setCurrentIndex(i);
    m_list.list->scrollTo(i);
}

bool GridColumnLookup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        // Esc on the code cell closes the list and its panel; the grid acts on it as before.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && m_grid->currentIndex().column() == m_codeColumn)
            leaveList();
        return false;
    }
    // An editor being destroyed (its own part already gone) is no longer followed.
    if (watched != m_editor || !qobject_cast<QLineEdit*>(watched))
        return false;
    if (event->type() == QEvent::KeyPress)
        return editorKeyDown(static_cast<QKeyEvent*>(event)->key());
    if (event->type() == QEvent::KeyRelease && !m_inList && m_edited) {
        // ItemLineKeyUp: the list follows the cell's text, and typing after an Esc brings it
        // back. Only a key that changed the text counts: the Enter of a refused code, or Tab
        // and the arrows, leave the list as it is.
        m_edited = false;
        if (!m_list.isShown())
            m_list.showList(m_grid);
        requery(m_editor->text());
    }
    return false;
}

void GridColumnLookup::leaveList()
{
    m_inList = false;
    m_list.hideList();
}

bool GridColumnLookup::editorKeyDown(int key)
{
    if (!m_inList) {
        if ((key == Qt::Key_Down || key == Qt::Key_Up) && m_list.isShown())
            return enterList();
        // Esc gives the cell its old text back (the editor closes) and closes the list and
        // its panel.
        if (key == Qt::Key_Escape)
            leaveList();
        return false;
    }
    switch (key) {
    case Qt::Key_Down:
        moveHighlight(1);
        return true;
    case Qt::Key_Up:
        moveHighlight(-1);
        return true;
    case Qt::Key_PageDown:
        moveHighlight(10);
        return true;
    case Qt::Key_PageUp:
        moveHighlight(-10);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        return listKeyDown(key);
    case Qt::Key_Escape:
        // Back to the typing; the cell keeps its text.
        m_inList = false;
        m_list.hideList();
        return true;
    default:
        // Typing again leaves the list.
        m_inList = false;
        return false;
    }
}

bool GridColumnLookup::listKeyDown(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        if (m_list.hasHighlight())
            pick();
        m_inList = false;
        m_list.hideList();
        if (m_grid)
            m_grid->setFocus(Qt::OtherFocusReason);
        return true;
    case Qt::Key_Escape:
        m_list.hideList();
        if (m_grid)
            m_grid->setFocus(Qt::OtherFocusReason);
        return true;
    default:
        return false;
    }
}

void GridColumnLookup::closeCodeEditor()
{
    if (!m_editor || !m_grid || !m_editor->isVisible())
        return;
    QPointer<QLineEdit> editor = m_editor;
    m_editor = nullptr;
    m_inList = false;
    editor->removeEventFilter(this);
    // As Esc would: the typed text is not committed; the pick writes the line.
    if (QAbstractItemDelegate* d = m_grid->itemDelegateForIndex(m_grid->currentIndex()))
        emit d->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

void GridColumnLookup::pick()
{
    if (!hasCurrent() || !fill)
        return;
    closeCodeEditor();
    fill(m_list.codes.recordset().record());
}

// ---- the master forms ---------------------------------------------------------------------

void openMasterForm(shell::Parent& parent, const MasterFormButton& button)
{
    if (!parent.UserRightCheck(button.right))
        return;
    parent.openWindow(button.window);
}

QPushButton* masterFormButton(shell::Parent& parent, const MasterFormButton& button, QWidget* owner)
{
    QPushButton* b = ui::formButton(button.caption, button.objectName, owner);
    QObject::connect(b, &QPushButton::clicked, owner, [&parent, button] { openMasterForm(parent, button); });
    b->setEnabled(parent.windows().isRegistered(button.window));
    return b;
}

} // namespace vouchers

/*
 * Loads report rows into a data control and shows them in a ReportGrid, either as one recordset or
 * a page at a time. While m_pages is null, the recordset holds the grid's lines and a row number
 * is a position in it. While it is set, the recordset holds page m_dataPage alone, and showLine
 * swaps pages as the current line moves. A load must unbind the grid before the recordset is
 * replaced and bind it afterwards, since the model reads through that recordset's cursor. The
 * functions after the grid prepare a form as it loads and pass the current line's document or code
 * to another window through members of shell::Parent.
 */
#include "reports/common/ReportForm.h"
#include "reports/common/Log.h"

#include "platform/db/Connection.h"
#include "platform/db/Value.h"
#include "platform/report/DbSources.h"
#include "platform/text/Clock.h"
#include "platform/text/Format.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/PickList.h"
#include "platform/ui/Service.h"
#include "platform/ui/TabOrder.h"
#include "platform/ui/WindowRegistry.h"
#include "reports/common/ReportCriteria.h"
#include "shell/Parent.h"
#include "vouchers/common/EntryForm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace reports {

namespace {
// Marks a totals label hidden for want of room, to be shown again when there is room.
const char* const NoRoomForLabel = "reportTotalsLabelNoRoom";
} // namespace

bool ReportViewBttn(const std::function<bool()>& criteriaCheck, const std::function<bool()>& gridQuery,
                    const std::function<void()>& totals)
{
    // A refusal returns before anything is unbound, so the rows and totals of the last run stay on
    // the screen.
    if (criteriaCheck && !criteriaCheck())
        return false;
    // Unlike the check and the totals, the query is called untested, so it must be set: an empty
    // std::function throws.
    if (!gridQuery())
        return false;
    // Runs after a successful query only, so it can read the recordset the query has just filled.
    if (totals)
        totals();
    return true;
}

bool ReportPrintBttn(const std::function<bool()>& criteriaCheck, const std::function<bool()>& prepareData,
                     const std::function<void()>& showLayout)
{
    if (criteriaCheck && !criteriaCheck())
        return false;
    if (!prepareData())
        return false;
    // True says that the layout was reached, not that anything was printed.
    showLayout();
    return true;
}

std::shared_ptr<const report::DataSource> steppedPrint(std::unique_ptr<db::ReadSnapshot> snapshot,
                                                       const ReportQuery& count, const ReportQuery& lines,
                                                       PageRowHook hook, const QStringList& hookColumns,
                                                       report::Told told)
{
    using Query = report::SteppedRows::Query;
    // The source takes over the snapshot, and the caller's pointer is null afterwards. The limit
    // for reading whole is the grid's own, so a report short enough for the grid is short enough
    // here.
    return std::make_shared<report::SteppedRows>(std::move(snapshot), Query{count.sql, count.params},
                                                 Query{lines.sql, lines.params}, ReportGrid::WholeRows,
                                                 std::move(hook), hookColumns, std::move(told));
}

std::shared_ptr<const report::DataSource> steppedPrint(std::unique_ptr<db::ReadSnapshot> snapshot,
                                                       const ReportQuery& count, const ReportQuery& parents,
                                                       const QString& chapter, const ReportQuery& lines,
                                                       const QString& parentNo, const ReportQuery& counted,
                                                       report::Told told)
{
    using Query = report::SteppedChapterSource::Query;
    // `count` numbers the parents, while the limit of 5000 is held against `counted`, the lines:
    // 40 parents with 9000 lines between them are still read in steps.
    return std::make_shared<report::SteppedChapterSource>(
        std::move(snapshot), Query{count.sql, count.params}, Query{parents.sql, parents.params}, chapter,
        Query{lines.sql, lines.params}, parentNo, ReportGrid::WholeRows, Query{counted.sql, counted.params},
        std::move(told));
}

// The data control is kept by reference and the model is built on its recordset, so it must
// outlive the grid. Every way to activate a line set up here calls showLine before it emits
// lineActivated, because listeners read the document from the data control.
ReportGrid::ReportGrid(db::DataControl& data, std::vector<ui::RecordsetColumn> columns, QWidget* parent)
    : QWidget(parent), m_data(data)
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(2);

    m_view = new QTableView(this);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab moves on to the next control of the form instead of walking through the cells.
    m_view->setTabKeyNavigation(false);
    // The window opens wide enough for every column where the screen allows.
    m_view->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContentsOnFirstShow);
    // One height for all rows, which the user cannot drag. Sizing rows by their contents would
    // mean reading them, page after page in a long report.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_model = new ui::RecordsetModel(m_data.recordset(), std::move(columns), this);
    m_view->setModel(m_model);
    box->addWidget(m_view, 1);

    m_totals = new QWidget(this);
    // With a font 16 high the line is 28, and a total box in it is 24 high, starting 2 from the
    // top.
    m_totalsLine = m_view->fontMetrics().height() + 12;
    m_totals->setFixedHeight(m_totalsLine);
    box->addWidget(m_totals);

    // setModel gives the view a new selection model, so this connection has to come after it.
    // Moving the current row, by keyboard, mouse or setCurrentIndex, is what moves the data
    // control.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    showLine(current.row());
            });
    connect(m_view, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (!m_clickActivates || !index.isValid())
            return;
        // Needed although the click moves the current row too: a click on the row that is already
        // current changes no row and so sends no signal.
        showLine(index.row());
        emit lineActivated();
    });
    connect(m_view, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // The click before it has activated the line already.
        if (m_clickActivates || !index.isValid())
            return;
        showLine(index.row());
        emit lineActivated();
    });
    // Enter is the keyboard's double-click.
    ui::onKeys(m_view, {Qt::Key_Return, Qt::Key_Enter}, [this] {
        if (!m_view->currentIndex().isValid())
            return;
        showLine(m_view->currentIndex().row());
        emit lineActivated();
    });
    // The viewport is watched as well as the view, because a scroll bar that appears narrows the
    // viewport while the view keeps its size.
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
}

QLineEdit* ReportGrid::addTotal(const QString& name, int column)
{
    auto* edit = new QLineEdit(m_totals);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::showNumbersWhole(edit);
    // One callback places the labels for the whole row, so only the first box registers it.
    const bool first = m_totalBoxes.empty();
    m_totalBoxes.push_back(edit);
    // Under its column; where the column is out of view, at the cells' edge with its caption.
    ui::keepUnderColumns(m_view, m_totals, {{edit, column, 2, m_totalsLine - 4}});
    if (first)
        ui::whenUnderColumnsPlaced(m_totals, this, [this] { placeTotalsLabels(); });
    return edit;
}

// The boxes carry the current line's document as text for EntryDrillDown. Without `data` nothing
// is bound, and the form has to write the texts itself.
DrillBoxes drillDownBoxes(QWidget* owner, db::DataControl* data)
{
    DrillBoxes b;
    b.tranNo = new QLineEdit(owner);
    b.tranNo->setObjectName(QStringLiteral("LTranNo"));
    b.tranNo->hide();
    b.tranType = new QLineEdit(owner);
    b.tranType->setObjectName(QStringLiteral("LTranType"));
    b.tranType->hide();
    if (data) {
        data->bind(b.tranNo, QStringLiteral("TranNo"), db::DataControl::Format::Number);
        data->bind(b.tranType, QStringLiteral("TranType"), db::DataControl::Format::Number);
    }
    return b;
}

QLabel* ReportGrid::addTotalsCaption(int gap, int width)
{
    auto* caption = new QLabel(QStringLiteral("Totals"), m_totals);
    caption->setObjectName(QStringLiteral("TotLbl"));
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // With the default 160 and 155 the caption ends 5 left of the leftmost total.
    keepTotalsLabel(caption, gap, width);
    return caption;
}

void ReportGrid::keepTotalsLabel(QLabel* label, int gap, int width)
{
    m_totalsLabels.push_back({label, gap, width});
    // Placed at once, since the totals may be in position already; later moves of the columns come
    // through the callback set in addTotal.
    placeTotalsLabels();
}

// Finds the left edge of the leftmost total on the first line, then sets each label in front of
// it, or hides the label when it does not fit. It runs again whenever the totals have been placed,
// so it must be able to undo its own hiding.
void ReportGrid::placeTotalsLabels()
{
    // The leftmost total of the first line, or the caption in front of it where it stands
    // away from its column.
    const int line = m_totalsLine;
    // Stays -1 when no total is showing; no label then has room.
    int leftmost = -1;
    int top = 2;
    int height = line - 4;
    for (const QPointer<QLineEdit>& box : m_totalBoxes) {
        // isHidden rather than isVisible: before the window is first shown, its boxes are not
        // visible, though nobody has hidden them. A box at or beyond the line height stands on the
        // second line and does not count.
        if (!box || box->isHidden() || box->y() >= line)
            continue;
        const QWidget* caption = ui::underColumnOf(box).caption;
        const int left = caption && !caption->isHidden() ? caption->x() : box->x();
        if (leftmost < 0 || left < leftmost) {
            leftmost = left;
            top = box->y();
            height = box->height();
        }
    }
    for (const TotalsLabel& t : m_totalsLabels) {
        if (!t.label)
            continue;
        // For gap 160 and width 155, a leftmost total at 300 gives a label from 140 to 295. A
        // total at 100 gives right 95 and a left edge held at 0, so the label shrinks to 95.
        const int right = leftmost - (t.gap - t.width);
        const int left = std::max(0, right - t.width);
        // Hidden here only while there is no room left of the totals; a label the form hides
        // stays hidden.
        const bool room = leftmost >= 0 && right - left >= t.label->sizeHint().width();
        t.label->setGeometry(left, top, std::max(0, right - left), height);
        // The property records that the hiding was done here. Without it the next placing could
        // not tell this label from one the form has hidden, and would show both.
        if (!room && !t.label->isHidden()) {
            t.label->setProperty(NoRoomForLabel, true);
            t.label->hide();
        } else if (room && t.label->property(NoRoomForLabel).toBool()) {
            t.label->setProperty(NoRoomForLabel, QVariant());
            t.label->show();
        }
    }
}

// The order is fixed: the page reader and the model let go first, then the recordset is closed,
// and the snapshot ends last because the others may be reading through its connection.
void ReportGrid::unbind()
{
    // The model must let go of its cursor before the recordset is closed and opened anew.
    m_pages.reset();
    m_dataPage = -1;
    m_model->setPages({});
    m_data.setRecordset(db::Recordset());
    m_model->reset();
    // Nothing reads the snapshot any more: its read transaction ends, so the book's WAL can
    // be emptied again.
    m_snapshot.reset();
}

// The connection returned belongs to m_snapshot, so it must not be used after the next unbind or
// takeSnapshot. If the snapshot cannot be taken, the grid is left unbound and holds none.
db::Connection& ReportGrid::takeSnapshot(const db::Connection& book)
{
    unbind();
    m_snapshot = std::make_unique<db::ReadSnapshot>(book, db::ReadSnapshot::Pages::Mapped);
    return m_snapshot->conn();
}

db::Connection* ReportGrid::snapshot() const
{
    // Both tests are needed: after letGo the object still exists but no longer holds its read.
    return m_snapshot && m_snapshot->held() ? &m_snapshot->conn() : nullptr;
}

db::Recordset ReportGrid::firstRead(PageReader& pages) const
{
    // Where holding the snapshot keeps other windows from saving, every line is read now, however
    // many there are, so that it can be released at once.
    if (m_snapshot && m_snapshot->blocksSaves())
        return pages.first(0);
    // 4800 lines are read whole; 5001 lines give the first page of 200.
    return pages.first(PageRows, WholeRows);
}

// Does nothing while m_pages is set, since pages still to be shown are read from the snapshot.
// Callers therefore drop the pages first.
void ReportGrid::letGo()
{
    if (!m_snapshot || m_pages)
        return;
    if (m_snapshot->blocksSaves()) {
        m_snapshot->release();
        return;
    }
    // Queued with the grid as context, so the call is dropped if the grid is destroyed before the
    // event loop gets to it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Still every line held (a Display since may have taken another snapshot, which then
            // holds every line too).
            if (m_snapshot && !m_pages)
                m_snapshot->release();
        },
        Qt::QueuedConnection);
}

void ReportGrid::bind(std::shared_ptr<PageReader> pages)
{
    // `pages` may be null, as after a failed Display. The grid is then bound to whatever the
    // recordset holds, which is nothing when it is closed.
    m_pages = std::move(pages);
    // The data control holds the first page already.
    m_dataPage = m_pages && m_data.recordset().isOpen() ? 0 : -1;
    if (m_pages && m_dataPage == 0 && m_pages->readWhole()) {
        // That page is every line: the recordset shows them.
        m_pages.reset();
        m_dataPage = -1;
    }
    // Must come before bind(), which resets the model only when there are no pages. After a whole
    // read m_pages is null here, and the model goes back to the recordset.
    m_model->setPages(m_pages);
    bind();
    // A report read a page at a time keeps its snapshot, however many pages are shown: reading
    // it whole again once every page was would cost the window what paging saved it.
    if (!m_pages)
        letGo();
}

bool ReportGrid::fetchAll()
{
    if (!m_pages)
        return true;
    // Read into a local recordset first, so that a failure leaves the pages, the current line and
    // the snapshot untouched.
    db::Recordset rs;
    try {
        rs = m_pages->recordset(m_pages->all());
    } catch (const std::exception& e) {
        ui::messageBox(db::failureText(QStringLiteral("The rest of the list could not be read."), e), QString(),
                       ui::Icon::Critical);
        return false;
    }
    showWhole(std::move(rs));
    // Only after showWhole, which clears m_pages; before it letGo would return without doing
    // anything.
    letGo();
    return true;
}

void ReportGrid::showWhole(db::Recordset rows)
{
    // Line and scroll positions are taken before the model is reset, because the reset loses the
    // current index.
    const int current = m_view->currentIndex().isValid() ? m_view->currentIndex().row() : 0;
    const int top = m_view->verticalScrollBar()->value();
    const int left = m_view->horizontalScrollBar()->value();
    m_pages.reset();
    m_dataPage = -1;
    m_model->setPages({});
    m_data.setRecordset(std::move(rows));
    m_model->reset();
    if (m_model->rowCount() > 0) {
        // The line is held within the new rows: with current 700 and 650 rows, row 649 becomes
        // current.
        const QModelIndex at = m_model->index(std::min(current, m_model->rowCount() - 1), 0);
        m_view->setCurrentIndex(at);
        showLine(at.row());
    }
    // Set last, since making a line current can scroll the view to it.
    m_view->verticalScrollBar()->setValue(top);
    m_view->horizontalScrollBar()->setValue(left);
}

// Without pages the row is the position in the recordset. With pages of 200, row 450 lies in page
// 2 at position 50: that page is put into the data control if another is there, and then 50 is
// sought.
void ReportGrid::showLine(int row)
{
    if (!m_pages) {
        m_data.seek(row);
        return;
    }
    // Kept at 1 or more because it divides the row just below.
    const int pageRows = std::max(1, m_pages->pageRows());
    const int page = row / pageRows;
    if (page != m_dataPage) {
        const auto* rows = m_model->pageAt(page);
        // The page is not to be had, so the data control is emptied rather than left on a line of
        // another page, which a drill-down would then open. With m_dataPage at -1 the next call
        // tries the page again.
        if (!rows) {
            m_dataPage = -1;
            m_data.setRecordset(db::Recordset());
            return;
        }
        m_data.setRecordset(m_pages->recordset(*rows));
        m_dataPage = page;
    }
    m_data.seek(row % pageRows);
}

void ReportGrid::bind()
{
    if (!m_pages)
        m_model->reset();
    if (m_model->rowCount() > 0)
        m_view->setCurrentIndex(m_model->index(0, 0));
    // Called for an empty report too, where no row becomes current and the bound labels would
    // otherwise go on showing the previous line.
    m_data.refresh();
    // Each column holds its caption and the widest value of its kind; the description gives
    // width back where the grid is narrower than its columns.
    ui::fitColumns(m_view);
}

bool ReportGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
        ui::fitColumns(m_view);
    // The event is only observed; the base class decides, so the table still handles its own
    // resizing.
    return QWidget::eventFilter(watched, event);
}

bool ReportGridQuery(shell::Parent& parent, db::DataControl& data, ReportGrid& grid, const ReportQuery& query,
                     const QStringList& totalColumns, const std::vector<QLineEdit*>& totalBoxes,
                     const QString& totalFormat, const QString& caption)
{
    grid.unbind();
    // Starts as zeros, one for each total column, so a failed query writes zeros into the boxes
    // instead of leaving the previous report's sums.
    std::vector<text::Money> totals(totalColumns.size());
    bool ran = true;
    try {
        db::Recordset rs;
        totals = openReportQuery(parent.KLVXconn, rs, query, totalColumns);
        data.setRecordset(std::move(rs));
    } catch (const std::exception& e) {
        data.setRecordset(db::Recordset());
        ran = false;
        ui::messageBox(db::failureText(QStringLiteral("The report could not be read."), e), caption, ui::Icon::Critical);
    }
    // Stops at the shorter of the two lists: a box without a sum keeps its text, and a sum without
    // a box is not shown.
    for (size_t i = 0; i < totalBoxes.size() && i < totals.size(); ++i)
        totalBoxes[i]->setText(text::formatNumber(totals[i], totalFormat));
    // Bound after a failure as well, so that the labels are refreshed from the closed recordset.
    grid.bind();
    return ran;
}

bool ReportGridPages(shell::Parent& parent, db::DataControl& data, ReportGrid& grid, const PagedQuery& query,
                     const ReportQuery& totals, const std::vector<QLineEdit*>& totalBoxes, const QString& totalFormat,
                     const QString& caption)
{
    std::vector<text::Money> sums(totalBoxes.size());
    std::shared_ptr<PageReader> reader;
    bool ran = true;
    try {
        // The totals, the count and every page from one book: the one of this moment.
        db::Connection& book = grid.takeSnapshot(parent.KLVXconn);
        reader = std::make_shared<PageReader>(book, query);
        book.forEachRow(totals.sql, totals.params, [&](const std::vector<QVariant>& r) {
            // Bounded by both sides: a box for which the statement yields no value stays at zero.
            for (size_t i = 0; i < sums.size() && i < r.size(); ++i)
                sums[i] = db::value::toMoney(r[i]);
            // The totals are a single row, so reading stops after it.
            return false;
        });
        data.setRecordset(grid.firstRead(*reader));
    } catch (const std::exception& e) {
        // The reader goes before unbind ends the snapshot it reads from. The sums are cleared as
        // well, because they may have been read before the first page failed.
        reader.reset();
        grid.unbind();
        std::fill(sums.begin(), sums.end(), text::Money());
        ran = false;
        ui::messageBox(db::failureText(QStringLiteral("The report could not be read."), e), caption, ui::Icon::Critical);
    }
    for (size_t i = 0; i < totalBoxes.size(); ++i)
        totalBoxes[i]->setText(text::formatNumber(sums[i], totalFormat));
    // After a failure the reader is null, and this binds the empty grid.
    grid.bind(reader);
    return ran;
}

bool ReportGridReplace(shell::Parent& parent, db::DataControl& data, ReportGrid& grid, const ReportQuery& query,
                       const QString& caption)
{
    db::Recordset rs;
    try {
        rs = db::Recordset::open(parent.KLVXconn, query.sql, query.params);
    } catch (const std::exception& e) {
        ui::messageBox(db::failureText(QStringLiteral("The report could not be read."), e), caption, ui::Icon::Critical);
        return false;
    }
    // The new rows are already open in `rs`, so the old ones are given up only once there is
    // something to replace them.
    grid.unbind();
    data.setRecordset(std::move(rs));
    grid.bind();
    return true;
}

// The order of the tests matters: the right is asked for last, so a line that leads nowhere does
// not bring up a refusal.
void EntryDrillDown(shell::Parent& parent, const QString& lTranNo, const QString& lTranType,
                    std::span<const DrillTarget> table)
{
    if (lTranNo.trimmed().isEmpty())
        return;
    const DrillTarget* target = drillTarget(table, lTranType.trimmed());
    if (!target)
        return;
    const QString window = QString::fromLatin1(target->window);
    // A window not built into this program leads nowhere, as a kind outside the table does.
    if (!parent.windows().isRegistered(window))
        return;
    if (!parent.UserRightCheck(target->rightId))
        return;
    // The hand-over members outlive a single drill-down. Left as they were, they could make this
    // window take up a document meant for an earlier one.
    if (!target->handsOverDocument) {
        parent.LedgerRef = 0;
        parent.LOpen = false;
        parent.openWindow(window);
        return;
    }
    vouchers::ledgerRefHandOver(parent, window, lTranNo.trimmed().toLongLong());
}

void fillCriteriaList(db::Connection& conn, const CriteriaList& list)
{
    ui::makePickList(list.list);
    std::vector<ui::PickEntry> entries;
    try {
        int row = 0;
        conn.forEachRow(list.sql, list.params, [&](const std::vector<QVariant>& r) {
            ++row;
            // A row (12, "Cash") gives the id 12. A third row ("Stores", "Stores"), or one with a
            // single column, gives the id 3. Such an id changes with the order of the rows, so the
            // caller has to go by the text.
            const bool textValued = r.size() < 2 || r[0].typeId() == QMetaType::QString;
            entries.push_back({textValued ? qint64(row) : r[0].toLongLong(),
                               db::value::toText(r.size() < 2 ? r[0] : r[1])});
            return true;
        });
    } catch (const std::exception& e) {
        // The list stays empty; nothing can be chosen from it.
        qCWarning(reportKitLog).noquote() << "A criteria list could not be read:" << e.what();
        // Drops the rows read before the failure, so that a part of the list is not taken for the
        // whole.
        entries.clear();
    }
    ui::fillPickList(list.list, entries);
    // Cleared after the filling, so the list opens with no choice made.
    list.list->setEditText(QString());
}

namespace {

// Moves the form's sub-window to the top left once it has one.
class PlaceTopLeft : public QObject {
public:
    // A child of the form, so it is destroyed with the form if the form is never shown in a
    // sub-window.
    PlaceTopLeft(QWidget& form, QSize size) : QObject(&form), m_form(form), m_size(size)
    {
        form.installEventFilter(this);
    }

    static void place(QWidget& form, QMdiSubWindow* sub, QSize size)
    {
        // Without a size asked for, the window is only moved and keeps the size it has.
        if (size.isEmpty()) {
            sub->move(0, 0);
            return;
        }
        ui::placeAtTopLeft(form, size);
        // Never below what its controls need: a client area smaller than that scrolls.
        sub->resize(sub->size().expandedTo(sub->minimumSizeHint()));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_form && event->type() == QEvent::Show) {
            // A form shown without a sub-window is left alone, and the filter stays for a later
            // show. Once placed, the filter goes, so showing the window again does not undo where
            // the user has put it.
            if (auto* sub = qobject_cast<QMdiSubWindow*>(m_form.parentWidget())) {
                place(m_form, sub, m_size);
                m_form.removeEventFilter(this);
                deleteLater();
            }
        }
        return false;
    }

private:
    QWidget& m_form;
    QSize m_size;
};

} // namespace

void ReportFormLoad(shell::Parent& parent, QWidget& form, const ReportFormLoadSpec& spec)
{
    // The form may be loaded before or after it is put into its sub-window. In the second case it
    // is placed now; in the first, PlaceTopLeft waits for it to be shown.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form.parentWidget())) {
        PlaceTopLeft::place(form, sub, spec.size);
    } else {
        // Laid out at that size already; the sub-window bounds it by the client area once shown.
        if (!spec.size.isEmpty())
            form.resize(form.size().expandedTo(spec.size));
        new PlaceTopLeft(form, spec.size);
    }
    for (const CriteriaList& list : spec.lists)
        fillCriteriaList(parent.KLVXconn, list);
    for (QLabel* label : spec.totalsLabels)
        label->setText(QStringLiteral("Totals ") + parent.CurrencySymbol);
    // The period is set only when both pickers are given; with one alone, its date stays as it
    // was.
    if (spec.from && spec.to) {
        const ReportPeriod period = reportPeriod(spec.rule, text::Clock::today(), parent.FYStart, parent.FYEnd);
        spec.from->setDate(period.from);
        spec.to->setDate(period.to);
    }
}

LedgerTarget accountLedgerTarget()
{
    return {"AccLedgers", 240, &shell::Parent::AccCodeRef};
}

LedgerTarget itemLedgerTarget()
{
    return {"InventoryLedgers", 232, &shell::Parent::BalCodeRef};
}

// `order` matters only for an empty code when the right is withheld: EmptyCodeFirst returns
// silently, while RightFirst has shown the refusal by then.
bool LedgerDrillDown(shell::Parent& parent, const QString& code, DrillOrder order, const LedgerTarget& target)
{
    const QString window = QString::fromLatin1(target.window);
    if (!parent.windows().isRegistered(window))
        return false;
    const QString trimmed = code.trimmed();
    if (order == DrillOrder::EmptyCodeFirst && trimmed.isEmpty())
        return false;
    if (!parent.UserRightCheck(target.rightId))
        return false;
    if (trimmed.isEmpty())
        return false;
    // The code goes to the member the target names, before the window opens, because the window's
    // load reads it.
    parent.*target.codeRef = trimmed;
    parent.BOpen = true;
    // Closing first makes the load run again, whatever period the ledger showed.
    if (parent.windows().find(window))
        parent.windows().close(window);
    parent.openWindow(window);
    return true;
}

void CategoryListCascade(db::Connection& conn, const QComboBox* mainList, QComboBox* subList)
{
    // No value when the text matches no main type. The query is then skipped, and the sub list is
    // filled with nothing, which removes the sub-types of the previous choice.
    const std::optional<qint64> typeId = ui::pickListValue(mainList);
    std::vector<ui::PickEntry> entries;
    if (typeId) {
        try {
            conn.forEachRow(QStringLiteral("SELECT Level2ID, L2AccName FROM AccLevel2 WHERE TypeID = ? "
                                           "ORDER BY L2AccName"),
                            {QVariant::fromValue<qlonglong>(*typeId)}, [&](const std::vector<QVariant>& r) {
                                entries.push_back({r[0].toLongLong(), db::value::toText(r[1])});
                                return true;
                            });
        } catch (const std::exception& e) {
            qCWarning(reportKitLog).noquote() << "The sub-types of the main type could not be read:" << e.what();
            entries.clear();
        }
    }
    ui::fillPickList(subList, entries);
    subList->setEditText(QString());
}

void ItemCategoryListCascade(db::Connection& conn, const QComboBox* categories, QComboBox* subCategories)
{
    const std::optional<QString> catId = listCodeValue(categories);
    // Emptied before the query, so the sub-categories of the previous category go even when no
    // category is chosen.
    subCategories->clear();
    if (catId) {
        try {
            fillCodeList(conn, subCategories,
                         QStringLiteral("SELECT SubCatID, SubCatName FROM StockLevel2 WHERE CatID = ? ORDER BY SubCatName"),
                         {*catId});
        } catch (const std::exception& e) {
            qCWarning(reportKitLog).noquote() << "The sub-categories of the category could not be read:" << e.what();
            // fillCodeList writes straight into the box, so rows added before a failure have to be
            // removed here.
            subCategories->clear();
        }
    }
    subCategories->setEditText(QString());
}

} // namespace reports

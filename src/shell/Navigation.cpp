/*
 * Draws the dashboard: one day's figures, links to other windows, help topics and the user's own
 * note. The constructor calls buildForm first, because the later steps write into the widgets it
 * makes, then opens the note's row and arms TodayTimer. A date change or the timer leads to
 * RefreshDashboard, which sums the figures for m_dashboardDate on the main connection or, for a
 * large book, through m_aside. Either way the result ends in showFigures or showUnavailable. Links
 * are enabled by what the window registry holds, while the user's right is asked for at the click.
 * Other windows ask for new figures through armDashboardRefresh.
 */
#include "shell/Navigation.h"
#include "shell/Log.h"

#include "db/DocumentKinds.h"
#include "platform/db/Connection.h"
#include "platform/db/ReadAside.h"
#include "platform/text/Clock.h"
#include "platform/text/Format.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Service.h"
#include "platform/ui/ShownRecord.h"
#include "platform/ui/TabOrder.h"
#include "shell/DashboardRules.h"
#include "shell/Parent.h"
#include "shell/ShellRules.h"

#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtDebug>

namespace shell {

namespace {

// One link of the dashboard. `index` is its key in the RecordNew or ViewRep map and the end of its
// object name, `right` is what UserRightCheck is asked, and `window` is the name looked up in the
// window registry. The texts are bare pointers, so they must live as long as the program, as
// literals do.
struct Shortcut {
    int index;
    const char* caption;
    int right;
    const char* window;
};

// A new document of the kind: its entry form, guarded by its new-document right.
constexpr Shortcut newDocument(int index, const char* caption, appdb::KindSide side, appdb::KindRole role)
{
    // Right and window both come from the kinds table, so a link cannot come to differ from the
    // entry form it opens.
    const appdb::KindInfo& kind = appdb::kindInfo(side, role);
    return {index, caption, kind.rights.newDocument, kind.entry.window};
}

using S = appdb::KindSide;
using R = appdb::KindRole;

// The indexes have gaps because they are identities, not positions: the third row has index 5 and
// becomes the label "RecordNew5". The order of the rows is the order on screen, so a row can be
// moved freely but its index must stay unique, since findShortcut stops at the first match.
constexpr Shortcut RecordNewTable[] = {
    newDocument(0, "Purchase", S::Purchase, R::Invoice),
    newDocument(2, "Cash Payment", S::None, R::Payment),
    newDocument(5, "Delivery Challan", S::Sale, R::Challan),
    newDocument(7, "Cash Receipt", S::None, R::Receipt),
    newDocument(8, "Bank Payment", S::Purchase, R::Payment),
    newDocument(9, "Bank Receipt", S::Sale, R::Receipt),
    newDocument(10, "Sale Invoice", S::Sale, R::Invoice),
};

// Here right and window are written out in each row. A click on index 3 asks for right 212 and
// opens "SaleReport".
constexpr Shortcut ViewRepTable[] = {
    {0, "Purchase Report", 192, "PurchaseReport"},
    {2, "Vendors' Balances", 246, "VendorBalances"},
    {3, "Sale Report", 212, "SaleReport"},
    {5, "Customers' Balances", 244, "CustomerBalances"},
    {6, "Inventory Ledgers", 232, "InventoryLedgers"},
    {7, "Inventory Balances", 236, "InventoryBalances"},
    {8, "Accounts' Ledgers", 240, "AccLedgers"},
    {10, "Trial Balance", 248, "AccBalances"},
};

// The position in this array is the topic's number: Trouble_Click sends position + 1 as HelpID, so
// the first question is 1 and the last is 6. Moving or inserting a question changes the HelpID of
// those after it.
constexpr const char* TroubleTopics[] = {
    "How can I change the date format being displayed in the software?",
    "What are the steps to be followed to start working in this software?",
    "How to move focus within controls of a form?",
    "When I try to print some report, it displays the message \"Report width is larger than the "
    "paper width.\" What should I do to correct this issue?",
    "When I try to save a transaction, it displays the message \"Transaction date cannot be before "
    "starting date of financial year.\" or \"Transaction date cannot be after ending date of "
    "financial year.\"",
    "How and when should I take back-up of my data?",
};

constexpr int ReorderRight = 188;
// These names are keys of the window registry and must match the names the windows are registered
// under; a link whose name is not found there stays disabled. This one is also the dashboard's
// object name and the key armDashboardRefresh looks for.
const QString NavigationWindow = QStringLiteral("Navigation");
const QString ReorderWindow = QStringLiteral("InvBelowReorder");
const QString SearchWindow = QStringLiteral("SearchItem");
const QString HelpWindow = QStringLiteral("HelpForm");
const QString NotAvailable = QStringLiteral("N.A.");
// A figure that could not be read: neither zero ("NIL") nor a withheld right ("N.A.").
const QString Unavailable = QStringLiteral("Unavailable");

// A plain scan, enough for tables this short. An index in one of the gaps gives null, so the
// callers test the result before using it.
const Shortcut* findShortcut(const Shortcut* begin, const Shortcut* end, int index)
{
    for (const Shortcut* s = begin; s != end; ++s)
        if (s->index == index)
            return s;
    return nullptr;
}

// Plain text format stops Qt from guessing the format: a text that happens to look like markup is
// shown letter by letter.
QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* heading(const QString& text, QWidget* parent)
{
    QLabel* label = plainLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("background-color: #1f4e79; color: white; padding: 3px;"));
    return label;
}

// The minimum width keeps the column steady while its texts change between "NIL" and long amounts.
QLabel* valueLabel(const QString& name, const QString& text, QWidget* parent)
{
    QLabel* label = plainLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(130);
    return label;
}

// Pairs labels and texts by position: the first text goes to the first label and so on. Both lists
// must have the same length, since only the labels end the loop.
void setGroup(std::initializer_list<QLabel*> labels, std::initializer_list<QString> texts)
{
    auto t = texts.begin();
    for (QLabel* label : labels)
        label->setText(*t++);
}

} // namespace

// --- LinkLabel ------------------------------------------------------------------------------

LinkLabel::LinkLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    // Reached by Tab and opened with Enter, as a link is, for those who work by keyboard.
    setFocusPolicy(Qt::StrongFocus);
    // updateShortcuts disables a link whose window is not registered; the last rule then takes
    // away colour and underline, so that it no longer reads as a link.
    setStyleSheet(QStringLiteral("QLabel { color: #0b3d91; text-decoration: underline; }"
                                 "QLabel:focus { background-color: #cfe0f5; }"
                                 "QLabel:disabled { color: #9a9a9a; text-decoration: none; }"));
}

void LinkLabel::keyPressEvent(QKeyEvent* event)
{
    // The keypad's own modifier is left out of this test on purpose of use: Enter on the keypad
    // arrives with it and still counts as a plain key.
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
        if (isEnabled())
            emit clicked();
        // The key ends here even for a disabled link. Passed on to QLabel it would be ignored and
        // travel up to the parent widget.
        return;
    }
    QLabel::keyPressEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // A click counts when the left button is let go inside the label, so pressing and then
    // dragging off the link cancels it, as with a button.
    if (event->button() == Qt::LeftButton && isEnabled() && rect().contains(event->position().toPoint()))
        emit clicked();
}

// --- Navigation -----------------------------------------------------------------------------

Navigation::Navigation(Parent& parent, QWidget* widgetParent)
    : QWidget(widgetParent)
    , TodayTimer(2000)
    , m_parent(parent)
    , m_aside(std::make_unique<db::ReadAside<DashboardFigures>>(parent.KLVXconn))
{
    setObjectName(NavigationWindow);
    // Must come before everything below: it creates the labels, the picker and the note box that
    // the next lines fill.
    buildForm();

    // Form_Load
    setWindowTitle(QStringLiteral("Welcome ") + m_parent.UName);
    CoTxt->setText(m_parent.BizName);
    DtLbl->setText(text::formatDate(text::Clock::today(), u"MMMM dd, yyyy"));
    // Stays open as long as the window does, because SaveBttn_Click writes through it. The edit
    // target names the table and the key column by which update() finds the row.
    NotesRst = db::Recordset::open(m_parent.KLVXconn,
                                   QStringLiteral("SELECT UserID, Notes FROM Users WHERE UserID = ?"),
                                   {int(m_parent.KLVXUser)}, db::EditTarget{QStringLiteral("Users"), {QStringLiteral("UserID")}});
    // The note saved over is the one shown: another copy's note stops the save.
    m_shownNote = new ui::ShownRecord(this, m_parent.KLVXconn, QStringLiteral("Users"), QStringLiteral("UserID"),
                                      [this]() -> std::optional<QVariant> {
                                          // The re-read used by m_shownNote: it fetches the row
                                          // again, puts it into the form and returns the stored
                                          // note. An empty optional means that the user's row is
                                          // no longer there.
                                          NotesRst.requery();
                                          showNotes();
                                          if (!NotesRst.hasRow())
                                              return std::nullopt;
                                          return NotesRst.text("Notes");
                                      });
    // With ifnull a note that is null and one that is empty give the same value. This and the
    // watch are set up before showNotes, which already reports to m_shownNote.
    m_shownNote->stampedBy(QStringLiteral("ifnull(Notes, '')"));
    m_shownNote->watch(NotesTxt, QStringLiteral("My Notes"));
    showNotes();
    m_dashboardDate = text::Clock::today();
    {
        // buildForm has connected dateChanged to PositionDt_Change, so without the blocker setting
        // the date would sum the figures in the middle of construction.
        const QSignalBlocker quiet(PositionDt);
        PositionDt->setDate(m_dashboardDate);
    }
    m_dashboardDate = PositionDt->date(); // a today outside the picker's range is brought into it
    updateShortcuts();

    // The first figures come from this timer and not from the constructor, so the window need not
    // wait for the sums before it opens. The work is set before the timer is armed.
    TodayTimer.setWork([this] { RefreshDashboard(); });
    TodayTimer.arm();
    ui::tabOrderFromScreen(this);
}

Navigation::~Navigation()
{
    // A refresh still summing aside is stopped, so that closing never waits for a large book;
    // whatever it found is dropped.
    if (m_aside->reading())
        qCInfo(shellLog) << "The figures summed aside were stopped as the dashboard closed.";
    // Ended explicitly while the labels and members still exist, since its arrival callback
    // reaches them through the captured `this`.
    m_aside.reset();
    // A note not saved with "Save" is dropped: the recordset writes only on update().
    NotesRst.close();
}

// Creates every widget with this window as parent, so Qt deletes them with it, then arranges them
// in three columns and connects the signals at the end.
void Navigation::buildForm()
{
    QLocale english(QLocale::English, QLocale::UnitedStates);

    BannerLbl = plainLabel(QStringLiteral("TARVO ACCOUNTING FOR DISTRIBUTORS"), this);
    {
        QFont f = BannerLbl->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.6);
        BannerLbl->setFont(f);
        BannerLbl->setStyleSheet(QStringLiteral("color: #1f4e79;"));
    }
    CoTxt = new QLineEdit(QStringLiteral("My Company"), this);
    CoTxt->setObjectName(QStringLiteral("CoTxt"));
    CoTxt->setEnabled(false);
    // Not editable, yet the company name must read clearly.
    CoTxt->setStyleSheet(QStringLiteral("QLineEdit:disabled { color: #1f1f1f; font-weight: bold; }"));
    DtLbl = plainLabel(QStringLiteral("Date"), this);
    DtLbl->setObjectName(QStringLiteral("DtLbl"));
    DtLbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    PositionDt = new ui::DateBox(QStringLiteral("PositionDt"), this, QStringLiteral("dd-MMM-yyyy"));
    PositionDt->setLocale(english);
    // These limits are kept in the widget alone: moveDate reads them back from it, and the
    // constructor relies on the widget to bring today's date into them. A today of 5 January 2031
    // becomes 31 December 2030.
    PositionDt->setDateRange(QDate(2000, 1, 1), QDate(2030, 12, 31));
    PrevBttn = new QPushButton(QStringLiteral("<<"), this);
    PrevBttn->setObjectName(QStringLiteral("PrevBttn"));
    NextBttn = new QPushButton(QStringLiteral(">>"), this);
    NextBttn->setObjectName(QStringLiteral("NextBttn"));
    for (QPushButton* b : {PrevBttn, NextBttn})
        b->setFixedWidth(36);

    // What the labels show until the first refresh has run.
    const QString nil = QStringLiteral("NIL");
    SLbl = valueLabel(QStringLiteral("SLbl"), nil, this);
    C1Lbl = valueLabel(QStringLiteral("C1Lbl"), nil, this);
    C2Lbl = valueLabel(QStringLiteral("C2Lbl"), nil, this);
    C3Lbl = valueLabel(QStringLiteral("C3Lbl"), nil, this);
    C4Lbl = valueLabel(QStringLiteral("C4Lbl"), nil, this);
    D1Lbl = valueLabel(QStringLiteral("D1Lbl"), nil, this);
    D2Lbl = valueLabel(QStringLiteral("D2Lbl"), nil, this);
    D3Lbl = valueLabel(QStringLiteral("D3Lbl"), nil, this);
    D4Lbl = valueLabel(QStringLiteral("D4Lbl"), nil, this);
    V1Lbl = valueLabel(QStringLiteral("V1Lbl"), nil, this);
    V2Lbl = valueLabel(QStringLiteral("V2Lbl"), nil, this);
    V3Lbl = valueLabel(QStringLiteral("V3Lbl"), nil, this);
    V4Lbl = valueLabel(QStringLiteral("V4Lbl"), nil, this);
    BelowLbl = valueLabel(QStringLiteral("BelowLbl"), QStringLiteral("0"), this);
    ReorderBttn = new QPushButton(QStringLiteral("Click Here to View"), this);
    ReorderBttn->setObjectName(QStringLiteral("ReorderBttn"));

    SearchBox = new QLineEdit(this);
    SearchBox->setObjectName(QStringLiteral("SearchBox"));
    // Lets this window see Enter in the search box without a line edit class of its own; see
    // eventFilter.
    SearchBox->installEventFilter(this);
    NotesTxt = new QPlainTextEdit(this);
    NotesTxt->setObjectName(QStringLiteral("NotesTxt"));
    NotesTxt->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    NotesTxt->setTabChangesFocus(true); // Tab moves on to Save rather than typing a tab
    SaveBttn = new QPushButton(QStringLiteral("Save"), this);
    SaveBttn->setObjectName(QStringLiteral("SaveBttn"));
    CancelBttn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBttn->setObjectName(QStringLiteral("CancelBttn"));

    // --- the daily report (left column) ---
    auto* report = new QGridLayout;
    report->setHorizontalSpacing(12);
    report->setVerticalSpacing(3);
    // The next free row of the grid. The two lambdas below share it by reference and move it on,
    // so the order of their calls is the order on screen.
    int row = 0;
    report->addWidget(heading(QStringLiteral(" Daily Report"), this), row++, 0, 1, 2);
    {
        auto* dateRow = new QHBoxLayout;
        dateRow->addWidget(PrevBttn);
        dateRow->addWidget(PositionDt, 1);
        dateRow->addWidget(NextBttn);
        report->addLayout(dateRow, row++, 0, 1, 2);
    }
    auto addRow = [&](const QString& caption, QLabel* value) {
        report->addWidget(plainLabel(caption, this), row, 0);
        report->addWidget(value, row, 1);
        ++row;
    };
    auto addGroup = [&](const QString& caption) {
        QLabel* label = plainLabel(caption, this);
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
        label->setStyleSheet(QStringLiteral("color: #1f4e79; padding-top: 6px;"));
        report->addWidget(label, row++, 0, 1, 2);
    };
    addRow(QStringLiteral("Sales"), SLbl);
    addGroup(QStringLiteral("Cash & Banks"));
    addRow(QStringLiteral("Opening Balance"), C1Lbl);
    addRow(QStringLiteral("Receipts"), C2Lbl);
    addRow(QStringLiteral("Payments"), C3Lbl);
    addRow(QStringLiteral("Current Balance"), C4Lbl);
    addGroup(QStringLiteral("Receivables / Customers"));
    addRow(QStringLiteral("Opening Balance"), D1Lbl);
    addRow(QStringLiteral("Sales (Debits)"), D2Lbl);
    addRow(QStringLiteral("Receipts (Credits)"), D3Lbl);
    addRow(QStringLiteral("Current Balance"), D4Lbl);
    addGroup(QStringLiteral("Payables / Vendors"));
    addRow(QStringLiteral("Opening Balance"), V1Lbl);
    addRow(QStringLiteral("Purchases (Credits)"), V2Lbl);
    addRow(QStringLiteral("Payments (Debits)"), V3Lbl);
    addRow(QStringLiteral("Current Balance"), V4Lbl);
    report->setRowMinimumHeight(row++, 8);
    report->addWidget(heading(QStringLiteral(" No. of Items Below Re-Order Level"), this), row++, 0, 1, 2);
    report->addWidget(ReorderBttn, row, 0);
    report->addWidget(BelowLbl, row++, 1);
    // `row` now stands one past the last used row. Giving that empty row the stretch takes up
    // spare height there and keeps the report together at the top.
    report->setRowStretch(row, 1);

    // --- shortcuts and search (middle column) ---
    auto* links = new QVBoxLayout;
    links->setSpacing(3);
    links->addWidget(heading(QStringLiteral("Record New ..."), this));
    for (const Shortcut& s : RecordNewTable) {
        auto* label = new LinkLabel(QString::fromUtf8(s.caption), this);
        label->setObjectName(QStringLiteral("RecordNew%1").arg(s.index));
        // Copied so that the lambda keeps the number itself; the loop's reference is gone by the
        // time of a click.
        const int index = s.index;
        connect(label, &LinkLabel::clicked, this, [this, index] { RecordNew_Click(index); });
        RecordNew.insert(s.index, label);
        links->addWidget(label);
    }
    links->addSpacing(8);
    links->addWidget(heading(QStringLiteral("View ..."), this));
    for (const Shortcut& s : ViewRepTable) {
        auto* label = new LinkLabel(QString::fromUtf8(s.caption), this);
        label->setObjectName(QStringLiteral("ViewRep%1").arg(s.index));
        const int index = s.index;
        connect(label, &LinkLabel::clicked, this, [this, index] { ViewRep_Click(index); });
        ViewRep.insert(s.index, label);
        links->addWidget(label);
    }
    links->addSpacing(8);
    links->addWidget(heading(QStringLiteral("Search Item"), this));
    links->addWidget(SearchBox);
    links->addStretch(1);

    // --- help topics and notes (right column) ---
    auto* help = new QVBoxLayout;
    help->setSpacing(4);
    help->addWidget(heading(QStringLiteral(" Troubleshooting"), this));
    // The topics have no index of their own, so the loop counter serves as map key, object name
    // and argument of Trouble_Click.
    for (int i = 0; i < int(std::size(TroubleTopics)); ++i) {
        auto* label = new LinkLabel(QString::fromUtf8(TroubleTopics[i]), this);
        label->setObjectName(QStringLiteral("Trouble%1").arg(i));
        label->setWordWrap(true);
        connect(label, &LinkLabel::clicked, this, [this, i] { Trouble_Click(i); });
        Trouble.insert(i, label);
        help->addWidget(label);
    }
    help->addSpacing(8);
    help->addWidget(heading(QStringLiteral(" My Notes"), this));
    help->addWidget(NotesTxt, 1);
    {
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(SaveBttn);
        buttons->addWidget(CancelBttn);
        help->addLayout(buttons);
    }

    // --- the whole form ---
    auto* top = new QGridLayout;
    top->addWidget(BannerLbl, 0, 0, 1, 2);
    top->addWidget(CoTxt, 1, 0);
    top->addWidget(DtLbl, 1, 1);
    top->setColumnStretch(0, 1);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(18);
    columns->addLayout(report, 4);
    auto separator = [this] {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        return line;
    };
    columns->addWidget(separator());
    columns->addLayout(links, 2);
    columns->addWidget(separator());
    columns->addLayout(help, 4);

    auto* form = new QVBoxLayout(this);
    form->addLayout(top);
    form->addSpacing(6);
    form->addLayout(columns, 1);

    // Connected after the picker's range is set, so that setting up the form starts no refresh.
    connect(PositionDt, &QDateEdit::dateChanged, this, &Navigation::PositionDt_Change);
    connect(PrevBttn, &QPushButton::clicked, this, &Navigation::PrevBttn_Click);
    connect(NextBttn, &QPushButton::clicked, this, &Navigation::NextBttn_Click);
    connect(ReorderBttn, &QPushButton::clicked, this, &Navigation::ReorderBttn_Click);
    connect(SaveBttn, &QPushButton::clicked, this, &Navigation::SaveBttn_Click);
    connect(CancelBttn, &QPushButton::clicked, this, &Navigation::CancelBttn_Click);
}

void Navigation::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The dashboard stands at the top left corner of the main window's client area.
    if (!m_placed) {
        // The parent is a sub-window only once the dashboard has been put into the main window's
        // area. Until then m_placed stays false and the next show tries again; afterwards position
        // and size are left to the user.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            sub->move(0, 0);
            // Wide enough for the help topics to read in few lines, within the client area.
            QSize size = sub->sizeHint().expandedTo(QSize(1000, 660));
            // The minimum is applied last and so wins over the area. A hint of 900 x 700 grows to
            // 1000 x 700; an area of 800 x 600 cuts it to 800 x 600, and a minimum width of 850
            // brings it back to 850 x 600.
            if (QWidget* area = sub->parentWidget())
                size = size.boundedTo(area->size()).expandedTo(sub->minimumSizeHint());
            sub->resize(size);
            m_placed = true;
        }
    }
    // Repeated on each show, so that windows registered since the constructor ran have their links
    // enabled.
    updateShortcuts();
}

bool Navigation::eventFilter(QObject* watched, QEvent* event)
{
    // The key is acted on but not consumed: the base class returns false, and the line edit still
    // gets it.
    if (watched == SearchBox && event->type() == QEvent::KeyPress)
        SearchBox_KeyDown(static_cast<QKeyEvent*>(event)->key());
    return QWidget::eventFilter(watched, event);
}

// --- figures --------------------------------------------------------------------------------

namespace {

// A book with more ledger lines than this has its figures summed on a second, read-only
// connection off the window's thread; a smaller one (and every test book) has them at once.
constexpr qint64 LargeBookLines = 200000;

const QString FiguresUnread = QStringLiteral("The figures of the day could not be read.");

} // namespace

// Brings the figures up to date for m_dashboardDate, at once for a small book and later through
// asideArrived for a large one. A database error while summing is shown on the labels and does not
// reach the caller.
void Navigation::RefreshDashboard()
{
    db::Connection& conn = m_parent.KLVXconn;
    try {
        // The highest Serial stands in for a count of the lines. An empty table gives 0 through
        // IFNULL. A value of exactly 200000 is still summed at once; 200001 is large.
        const bool large =
            conn.scalar(QStringLiteral("SELECT IFNULL(MAX(Serial), 0) FROM SubTransactions")).toLongLong() > LargeBookLines;
        // refreshAside is called for a large book only. If its read starts, nothing is shown here
        // and the earlier figures stay until asideArrived; if it does not start, the figures are
        // summed here after all.
        if (!large || !refreshAside())
            showFigures(dashboardFigures(conn, m_dashboardDate, m_parent.FYID, m_parent.InvMove));
    } catch (const db::Error& e) {
        showUnavailable(db::failureText(FiguresUnread, e));
    }
    // Keeps the item lookups of every window current with the catalogue. A list that cannot be
    // opened takes no figure with it: the form that needs the list says why.
    m_parent.reopenItemList();
}

bool Navigation::refreshAside()
{
    // One read at a time: one still running for an earlier refresh is stopped, and this one
    // reads with the date and year of this moment.
    const QDate date = m_dashboardDate;
    // Copies, because the work passed below runs off the window's thread and must not reach into
    // m_parent or this window's members from there.
    const int fyId = m_parent.FYID;
    const appdb::CountedKinds invMove = m_parent.InvMove;
    // The text names the read by date and year, as in "2024-03-05 2". The first lambda sums on the
    // connection it is given and holds copies only; the second hands the result to asideArrived.
    const db::ReadAsideRun::Start started = m_aside->start(
        QStringLiteral("%1 %2").arg(date.toString(Qt::ISODate)).arg(fyId),
        [date, fyId, invMove](db::Connection& aside) { return dashboardFigures(aside, date, fyId, invMove); }, this,
        [this](std::optional<DashboardFigures> figures) { asideArrived(figures); });
    // Any other outcome leaves nothing pending, and the false result makes RefreshDashboard sum on
    // the main connection.
    m_figuresPending = started == db::ReadAsideRun::Start::Started;
    return m_figuresPending;
}

void Navigation::asideArrived(const std::optional<DashboardFigures>& figures)
{
    // Cleared first, so that it is down on every way out, including a failed fallback.
    m_figuresPending = false;
    if (figures) {
        showFigures(*figures);
        return;
    }
    // No figures came from aside, so they are summed here on the window's own connection, for the
    // date and year in force now. The error is caught here because RefreshDashboard and its own
    // handler have long returned.
    try {
        showFigures(dashboardFigures(m_parent.KLVXconn, m_dashboardDate, m_parent.FYID, m_parent.InvMove));
    } catch (const db::Error& e) {
        showUnavailable(db::failureText(FiguresUnread, e));
    }
}

void Navigation::showFigures(const DashboardFigures& f)
{
    const QString& symbol = m_parent.CurrencySymbol;
    // Rights decide what is shown, not what is summed: `f` holds all groups, and each group is
    // replaced by "N.A." as a whole when its right is missing.
    if (m_parent.rightAllowed(SalesFiguresRight))
        SLbl->setText(showFigure(f.sales, symbol));
    else
        SLbl->setText(NotAvailable);

    // Payments out of cash, receipts from customers and payments to suppliers show in
    // parentheses; a supplier balance in the suppliers' favour shows without.
    if (m_parent.rightAllowed(CashFiguresRight))
        setGroup({C1Lbl, C2Lbl, C3Lbl, C4Lbl},
                 {showFigure(f.cashAndBanks.opening, symbol), showFigure(f.cashAndBanks.debits, symbol),
                  showFigure(f.cashAndBanks.credits, symbol, true), showFigure(f.cashAndBanks.current, symbol)});
    else
        setGroup({C1Lbl, C2Lbl, C3Lbl, C4Lbl}, {NotAvailable, NotAvailable, NotAvailable, NotAvailable});

    if (m_parent.rightAllowed(CustomerFiguresRight))
        setGroup({D1Lbl, D2Lbl, D3Lbl, D4Lbl},
                 {showFigure(f.customers.opening, symbol), showFigure(f.customers.debits, symbol),
                  showFigure(f.customers.credits, symbol, true), showFigure(f.customers.current, symbol)});
    else
        setGroup({D1Lbl, D2Lbl, D3Lbl, D4Lbl}, {NotAvailable, NotAvailable, NotAvailable, NotAvailable});

    // Credits and debits change places compared with the customers: a purchase credits the
    // supplier, so V2Lbl takes the credits and V3Lbl the debits, as the captions in buildForm say.
    if (m_parent.rightAllowed(SupplierFiguresRight))
        setGroup({V1Lbl, V2Lbl, V3Lbl, V4Lbl},
                 {showFigure(f.suppliers.opening, symbol, true), showFigure(f.suppliers.credits, symbol),
                  showFigure(f.suppliers.debits, symbol, true), showFigure(f.suppliers.current, symbol, true)});
    else
        setGroup({V1Lbl, V2Lbl, V3Lbl, V4Lbl}, {NotAvailable, NotAvailable, NotAvailable, NotAvailable});

    // The count depends on no right here; the list behind it asks for ReorderRight in
    // ReorderBttn_Click.
    BelowLbl->setText(showItemCount(f.belowReorder));
}

void Navigation::showUnavailable(const QString& message)
{
    // Stale figures would pass for true ones: each shows as unavailable, and the first
    // failure of the run says why (later refreshes come after every document form).
    for (QLabel* l : {SLbl, C1Lbl, C2Lbl, C3Lbl, C4Lbl, D1Lbl, D2Lbl, D3Lbl, D4Lbl, V1Lbl, V2Lbl, V3Lbl, V4Lbl, BelowLbl})
        l->setText(Unavailable);
    // Said on screen once a run; every failure is logged.
    qCWarning(shellLog).noquote() << QString(message).replace(QStringLiteral("\n\n"), QStringLiteral(" "));
    // The flag is set before the box opens, so that a refresh failing while the box is still up
    // does not open a second one.
    if (!m_failureTold) {
        m_failureTold = true;
        ui::messageBox(message, QStringLiteral("Daily Report"), ui::Icon::Critical);
    }
}

void Navigation::PositionDt_Change()
{
    // m_dashboardDate is what the sums read, so it must be set before the refresh.
    m_dashboardDate = PositionDt->date();
    RefreshDashboard();
}

// Moves the day shown by `days`, the common path of both arrow buttons.
void Navigation::moveDate(int days)
{
    // From 31 December 2030 one day on is 1 January 2031, past the maximum, so the method returns
    // without a refresh.
    const QDate next = PositionDt->date().addDays(days);
    // At the ends of the picker's range the date, and so the figures, stay as they are.
    if (next < PositionDt->minimumDate() || next > PositionDt->maximumDate())
        return;
    {
        // Without the blocker dateChanged would run PositionDt_Change, and the figures would be
        // summed twice for one click.
        const QSignalBlocker quiet(PositionDt);
        PositionDt->setDate(next);
    }
    m_dashboardDate = PositionDt->date();
    RefreshDashboard();
}

void Navigation::PrevBttn_Click()
{
    moveDate(-1);
}

void Navigation::NextBttn_Click()
{
    moveDate(1);
}

// --- shortcuts ------------------------------------------------------------------------------

QString Navigation::recordNewWindow(int index)
{
    // An index without a row, such as 1, gives an empty string, which openShortcut treats as
    // nothing to open.
    const Shortcut* s = findShortcut(std::begin(RecordNewTable), std::end(RecordNewTable), index);
    return s ? QString::fromLatin1(s->window) : QString();
}

QString Navigation::viewRepWindow(int index)
{
    const Shortcut* s = findShortcut(std::begin(ViewRepTable), std::end(ViewRepTable), index);
    return s ? QString::fromLatin1(s->window) : QString();
}

void Navigation::updateShortcuts()
{
    // Looks at registration alone; a user without the right still sees an enabled link and is
    // stopped in openShortcut. The map lookups find a label for each row because buildForm has
    // filled the maps from these same tables, so this must not run before it.
    const ui::WindowRegistry& windows = m_parent.windows();
    for (const Shortcut& s : RecordNewTable)
        RecordNew.value(s.index)->setEnabled(windows.isRegistered(QString::fromLatin1(s.window)));
    for (const Shortcut& s : ViewRepTable)
        ViewRep.value(s.index)->setEnabled(windows.isRegistered(QString::fromLatin1(s.window)));
    ReorderBttn->setEnabled(windows.isRegistered(ReorderWindow));
    const bool help = windows.isRegistered(HelpWindow);
    // as_const keeps the loop from detaching the shared Qt container, which would copy it for
    // nothing.
    for (LinkLabel* label : std::as_const(Trouble))
        label->setEnabled(help);
}

void Navigation::openShortcut(const QString& window, int right)
{
    // A window that is not part of the program yet is never offered.
    if (window.isEmpty() || !m_parent.windows().isRegistered(window))
        return;
    // Asked after the registry test, so that the user's right comes into question only for a
    // window that can be opened.
    if (!m_parent.UserRightCheck(right))
        return;
    m_parent.openWindow(window);
}

void Navigation::RecordNew_Click(int index)
{
    // An index not in the table does nothing.
    if (const Shortcut* s = findShortcut(std::begin(RecordNewTable), std::end(RecordNewTable), index))
        openShortcut(QString::fromLatin1(s->window), s->right);
}

void Navigation::ViewRep_Click(int index)
{
    if (const Shortcut* s = findShortcut(std::begin(ViewRepTable), std::end(ViewRepTable), index))
        openShortcut(QString::fromLatin1(s->window), s->right);
}

void Navigation::ReorderBttn_Click()
{
    openShortcut(ReorderWindow, ReorderRight);
}

void Navigation::SearchBox_KeyDown(int key)
{
    // Both Enter keys start the search; with an empty box they do nothing.
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || SearchBox->text().isEmpty())
        return;
    // Only the window's name is passed; the text searched for stays in SearchBox.
    if (m_parent.windows().isRegistered(SearchWindow))
        m_parent.openWindow(SearchWindow);
}

void Navigation::Trouble_Click(int index)
{
    if (index < 0 || index >= int(std::size(TroubleTopics)) || !m_parent.windows().isRegistered(HelpWindow))
        return;
    // Set before the window opens, so that the topic is in place by then. The first question,
    // index 0, gives 1.
    m_parent.HelpID = std::int16_t(index + 1);
    m_parent.openWindow(HelpWindow);
}

// --- notes ----------------------------------------------------------------------------------

void Navigation::showNotes()
{
    // Runs after each read of the row, at the start, on Cancel and on the re-read of m_shownNote,
    // so that the editor and what m_shownNote holds as shown stay the same. Without a row the
    // editor is emptied and m_shownNote is told there is none.
    NotesTxt->setPlainText(NotesRst.hasRow() ? NotesRst.text("Notes") : QString());
    if (NotesRst.hasRow())
        m_shownNote->shown(NotesRst.value("UserID"), NotesRst.text("Notes"));
    else
        m_shownNote->none();
}

void Navigation::SaveBttn_Click()
{
    // Saving changes an existing row and never adds one, so without the user's row there is
    // nothing to do.
    if (!NotesRst.hasRow())
        return;
    // Taken before the write, because the re-read given to m_shownNote replaces the text in
    // NotesTxt; read after that, it would be the stored note and not the typed one.
    const QString note = NotesTxt->toPlainText();
    try {
        // The update runs inside m_shownNote's write so that its check against another copy's note
        // applies. The lambda does the saving and returns the key of the row written.
        if (!m_shownNote->write(ui::ShownRecord::Action::Save, [&] {
                NotesRst.setValue("Notes", note);
                NotesRst.update();
                return NotesRst.value("UserID");
            }))
            return;
    } catch (const db::Error& e) {
        // The handler leaves NotesTxt alone, so the typed note is still there for another try.
        ui::messageBox(db::failureText(QStringLiteral("The note could not be saved."), e),
                       QStringLiteral("Cannot Save"), ui::Icon::Information);
    }
}

void Navigation::CancelBttn_Click()
{
    // Reading the row again drops the unsaved change and shows the note as stored.
    try {
        NotesRst.requery();
    } catch (const db::Error& e) {
        // Logged without a message box, as nothing of the user's was to be stored.
        qCWarning(shellLog).noquote() << "The dashboard's note could not be read again:" << e.message();
    }
    // Outside the try, so it also runs after a failed read, with whatever row the recordset then
    // has.
    showNotes();
}

// --- offered to other windows ---------------------------------------------------------------

void armDashboardRefresh(Parent& parent)
{
    // Does nothing when no dashboard is found, since the cast of a null pointer is null. Arming
    // the timer instead of calling RefreshDashboard means that the calling window does not wait
    // for the sums.
    if (auto* nav = qobject_cast<Navigation*>(parent.windows().find(NavigationWindow)))
        nav->TodayTimer.arm();
}

void registerNavigation(Parent& parent)
{
    // Registers only the means to build the dashboard; it is constructed when the factory is
    // called. The factory holds `parent` by reference, so the main window must outlive it.
    parent.registerChild(NavigationWindow, [&parent] { return new Navigation(parent); });
}

} // namespace shell

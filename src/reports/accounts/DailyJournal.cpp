/*
 * Shows the journal lines of a period in a paged grid with debit and credit totals, prints them,
 * and opens the entry behind a line. The constructor builds the form and ends in Form_Load(),
 * which sets the dates but runs no query, so the grid fills only on Display or Print. Both buttons
 * go through ReportGridQuery(), which loads m_lines; the grid and the bound boxes read from that
 * control. The printout does not use the grid's rows but reads the period again through
 * dayBookSource(). Form_Unload() lets go of the grid's data and the print data on closing and on
 * destruction.
 */
#include "reports/accounts/DailyJournal.h"

#include "platform/db/Value.h"
#include "platform/text/Clock.h"
#include "platform/text/Format.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/TabOrder.h"
#include "reports/accounts/DayBookRules.h"
#include "reports/accounts/GJLayout.h"
#include "reports/common/GridCells.h"
#include "reports/common/ReportForm.h"
#include "shell/Parent.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace reports {

namespace {

const QString Caption = QStringLiteral("Journal Report");
// The part after the semicolon is for negative amounts, which go in brackets: -12.5 becomes
// (12.50).
const QString GridAmount = QStringLiteral("0.00;(0.00)");

QString dateCell(const QVariant& v)
{
    // Only the first ten characters are parsed, so a time after the date does no harm: "2024-03-05
    // 00:00:00" gives 05-03-24. Text that is not an ISO date is shown as it stands.
    const QDate d = QDate::fromString(db::value::toText(v).left(10), Qt::ISODate);
    return d.isValid() ? text::formatDate(d, u"dd-MM-yy") : db::value::toText(v);
}

std::vector<ui::RecordsetColumn> gridColumns()
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // The positions matter: the constructor sets widths for columns 0 to 7 and puts the totals
    // under 5 and 6, so a column added or moved here means changing those numbers too.
    return {
        {QStringLiteral("  Tran. No."), QStringLiteral("TranRefShort"), {}},
        {QStringLiteral("  Date"), QStringLiteral("TranDate"), dateCell},
        {QStringLiteral("  Account Code"), QStringLiteral("AccCode"), {}},
        {QStringLiteral("  Account Name"), QStringLiteral("AccName"), {}},
        {QStringLiteral("  Description"), QStringLiteral("Desc"), {}},
        {QStringLiteral("  Debit"), QStringLiteral("Debit"), gridAmountCell, right},
        {QStringLiteral("  Credit"), QStringLiteral("Credit"), gridAmountCell, right},
        {QStringLiteral("  Cancel"), QStringLiteral("Cancel"),
         [](const QVariant& v) { return db::value::toText(v) == QLatin1String("1") ? QStringLiteral("Cancelled") : QString(); }},
    };
}

} // namespace

DailyJournal::DailyJournal(shell::Parent& parent, QWidget* owner) : QWidget(owner), m_parent(parent)
{
    setObjectName(QString::fromLatin1(DailyJournalWindow));
    setWindowTitle(Caption);

    auto* box = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        auto* label = new QLabel(i == 0 ? QStringLiteral("For Period From") : QStringLiteral("To"), this);
        LedgerDt[size_t(i)] = new ui::DateBox(QStringLiteral("LedgerDt%1").arg(i), this);
        label->setBuddy(LedgerDt[size_t(i)]);
        top->addWidget(label);
        top->addWidget(LedgerDt[size_t(i)]);
    }
    ViewBttn = ui::formButton(QStringLiteral("Display"), QStringLiteral("ViewBttn"), this);
    PrintBttn = ui::formButton(QStringLiteral("Print"), QStringLiteral("PrintBttn"), this);
    top->addSpacing(12);
    top->addWidget(ViewBttn);
    top->addWidget(PrintBttn);
    top->addStretch(1);
    box->addLayout(top);

    m_grid = new ReportGrid(m_lines, gridColumns(), this);
    GJGrid = m_grid->view();
    GJGrid->setObjectName(QStringLiteral("GJGrid"));
    LedgerTotals = m_grid->totalsRow();
    LedgerTotals->setObjectName(QStringLiteral("LedgerTotals"));
    TotalDr = m_grid->addTotal(QStringLiteral("TotalDr"), 5);
    TotalCr = m_grid->addTotal(QStringLiteral("TotalCr"), 6);
    // Made a child of the totals row, so its position is counted from the same origin as the total
    // boxes.
    TtlLbl = new QLabel(LedgerTotals);
    TtlLbl->setObjectName(QStringLiteral("TtlLbl"));
    TtlLbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->addWidget(m_grid, 1);

    TranType = new QLabel(this);
    TranType->setObjectName(QStringLiteral("TranType"));
    const DrillBoxes drill = drillDownBoxes(this, nullptr);
    LTranNo = drill.tranNo;
    LTranType = drill.tranType;
    box->addWidget(TranType);

    // These follow the current line of m_lines. The number and type are not grid columns, so the
    // bound boxes are where the double-click finds them.
    m_lines.bind(TranType, QStringLiteral("TranRefLong"));
    m_lines.bind(LTranNo, QStringLiteral("TranNo"), db::DataControl::Format::Number);
    m_lines.bind(LTranType, QStringLiteral("TranType"), db::DataControl::Format::Number);

    GJGrid->setColumnWidth(0, 90);
    GJGrid->setColumnWidth(1, 70);
    GJGrid->setColumnWidth(2, 100);
    GJGrid->setColumnWidth(3, 200);
    GJGrid->setColumnWidth(4, 225);
    GJGrid->setColumnWidth(5, 100);
    GJGrid->setColumnWidth(6, 100);
    GJGrid->setColumnWidth(7, 75);

    connect(ViewBttn, &QPushButton::clicked, this, &DailyJournal::ViewBttn_Click);
    connect(PrintBttn, &QPushButton::clicked, this, &DailyJournal::PrintBttn_Click);
    connect(m_grid, &ReportGrid::lineActivated, this, &DailyJournal::GJGrid_DblClick);
    // The totals' caption sits left of the debit total, wherever the columns are.
    m_grid->keepTotalsLabel(TtlLbl, 160, 155);

    ui::tabOrderFromScreen(this);

    // Room for every column and the totals under the amounts.
    setMinimumSize(1010, 520);
    // Comes last because it places the caption by the debit total's position, which needs the grid
    // and its totals to exist.
    Form_Load();
}

DailyJournal::~DailyJournal()
{
    // Runs even if closeEvent() has already done it, so each step in Form_Unload() has to bear
    // being repeated.
    Form_Unload();
    // The grid reads the lines' data control, which goes before the child widgets do.
    delete m_grid;
    m_grid = nullptr;
}

void DailyJournal::Form_Load()
{
    TtlLbl->setText(QStringLiteral("Totals ") + m_parent.CurrencySymbol);
    // The same 160 and 155 as given to keepTotalsLabel(), which leaves a gap of 5 before the
    // total: with the debit total at x 685, the caption runs from 525 to 680.
    TtlLbl->setGeometry(TotalDr->x() - 160, TotalDr->y(), 155, TotalDr->height());
    const ReportPeriod period = defaultPeriod(text::Clock::today(), m_parent.FYStart, m_parent.FYEnd);
    LedgerDt[0]->setDate(period.from);
    LedgerDt[1]->setDate(period.to);
    m_parent.LOpen = false;
}

void DailyJournal::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The sub-window exists only once the main window holds the form.
    if (!m_placed) {
        // If the form is not yet in a sub-window, m_placed stays false and the next show tries
        // again. Once placed, the window is not moved back to the corner when it is shown again.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            sub->move(0, 0);
            m_placed = true;
        }
    }
}

void DailyJournal::Form_Unload()
{
    if (m_grid)
        m_grid->unbind();
    GJPrint.close();
}

void DailyJournal::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}

bool DailyJournal::ReportGridQuery()
{
    const QDate from = LedgerDt[0]->date();
    const QDate to = LedgerDt[1]->date();
    // The lines come a page at a time, so the totals have their own statement; both are given the
    // same year and dates.
    return ReportGridPages(m_parent, m_lines, *m_grid, dayBookPages(m_parent.FYID, from, to),
                           dayBookTotals(m_parent.FYID, from, to), {TotalDr, TotalCr}, GridAmount, Caption);
}

void DailyJournal::ViewBttn_Click()
{
    // No criteria; the query computes the totals.
    ReportViewBttn({}, [this] { return ReportGridQuery(); });
}

void DailyJournal::PrintBttn_Click()
{
    // The grid shows the period again; the printout reads the same lines a step at a time.
    ReportPrintBttn({}, [this] { return ReportGridQuery(); }, [this] { showGJ(); });
}

std::shared_ptr<const report::DataSource> dayBookSource(db::Connection& conn, int fyid, const QDate& from,
                                                        const QDate& to)
{
    // Laid out as the preview shows it, while other windows may save: read from one moment.
    auto snapshot = std::make_unique<db::ReadSnapshot>(conn);
    // The lines come from the print statement, while the paged query is used only for its count.
    // Both have to cover the same period, or the count would not fit the lines.
    const ReportQuery lines = dayBookPrintQuery(fyid, from, to);
    const PagedQuery pages = dayBookPages(fyid, from, to);
    // The snapshot is handed over with the move and must not be used here afterwards; it has to
    // last as long as lines are still being read.
    return steppedPrint(std::move(snapshot), {pages.countSql, pages.countParams}, lines);
}

void DailyJournal::showGJ()
{
    // The dates are copied into the callback and the captions, so heading and lines agree even if
    // the date boxes change before the source is made. The callback also holds `this`, so it
    // depends on the form still being there.
    const QDate from = LedgerDt[0]->date();
    const QDate to = LedgerDt[1]->date();
    // The printout's rows go with its preview: the day book keeps only the grid's pages.
    report::printReport(
        GJPrint, [this, from, to] { return dayBookSource(m_parent.KLVXconn, m_parent.FYID, from, to); }, gjLayout(),
        gjCaptions(m_parent.BizName, m_parent.UName, m_parent.CurrencySymbol, from, to),
        report::Release::CloseMember, this);
}

void DailyJournal::GJGrid_DblClick()
{
    EntryDrillDown(m_parent, LTranNo->text(), LTranType->text());
}

} // namespace reports

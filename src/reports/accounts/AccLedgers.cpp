/*
 * Shows one account's ledger and prints or exports it. request() turns the boxes into a
 * LedgerRequest; ReportGridQuery gets the figures by SQL and gives the grid a reader that brings
 * the lines a page at a time. Print and Excel first run that same query again, so the window shows
 * what was asked for. The printout then reads figures and lines from a snapshot of its own in
 * ledgerPrintData, while Excel has the grid fetch its remaining pages. figureTexts words the
 * figures for both the window and the printout.
 */
#include "reports/accounts/AccLedgers.h"

#include "platform/db/Connection.h"
#include "platform/db/Value.h"
#include "platform/text/Clock.h"
#include "platform/text/Format.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/Service.h"
#include "platform/ui/TabOrder.h"
#include "reports/accounts/LedgerLayouts.h"
#include "reports/common/GridCells.h"
#include "reports/common/ReportCriteria.h"
#include "reports/common/ReportExport.h"
#include "reports/common/ReportForm.h"
#include "shell/Parent.h"
#include "vouchers/common/LookupList.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <exception>

namespace reports {

namespace {

const QString Caption = QStringLiteral("Accounts Ledgers");
const QString GridAmount = QStringLiteral("0.00;(0.00)");

// Takes the first ten characters, the yyyy-MM-dd part, so a time after the date does not matter.
// Text that is no such date is shown as it stands rather than as a blank.
QString dateCell(const QVariant& v)
{
    const QDate d = QDate::fromString(db::value::toText(v).left(10), Qt::ISODate);
    return d.isValid() ? text::formatDate(d, u"dd-MM-yy") : db::value::toText(v);
}

// The totals boxes are placed by index on this order: debit 4, credit 5, balance 6, status 7. The
// eight widths in the constructor and the cells of the workbook's extra rows follow it too.
std::vector<ui::RecordsetColumn> gridColumns()
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignCenter;
    return {
        {QStringLiteral("      Date"), QStringLiteral("TranDate"), dateCell, centre},
        {QStringLiteral("    Tran. No."), QStringLiteral("TranRefShort"), {}, centre},
        {QStringLiteral("   Reference No."), QStringLiteral("d1"), {}, centre},
        {QStringLiteral("Description"), QStringLiteral("Desc"), {}},
        {QStringLiteral("         Debit"), QStringLiteral("Debit"), gridAmountCell, right},
        {QStringLiteral("         Credit"), QStringLiteral("Credit"), gridAmountCell, right},
        {QStringLiteral("       Balance"), QStringLiteral("Balance"), gridAmountCell, right},
        {QStringLiteral("  Status"), QStringLiteral("Status"), {}, centre},
    };
}

// The texts of a run's figures as the window's labels and closing boxes show them, and the
// printed ledger too.
AccLedgerTexts figureTexts(const LedgerRun& run)
{
    AccLedgerTexts t;
    // Without a balance brought forward the three texts stay empty, which clears the labels above
    // the grid. A balance of zero that is present is still worded, as 0.00.
    if (run.broughtForward) {
        const text::Money bf = *run.broughtForward;
        t.broughtForward1 = QStringLiteral("Balance Brought Forward  ");
        t.broughtForward2 = text::formatNumber(bf.abs(), u"0.00");
        t.broughtForward3 = balanceSide(bf);
    }
    // The sign is dropped here and told by the status beside it: a closing of -250 shows as
    // 250.00, so the bracketed form of GridAmount is not reached for balances.
    t.balance = text::formatNumber(run.closing.abs(), GridAmount);
    t.status = run.lastSide;
    return t;
}

QLineEdit* totalBox(ReportGrid* grid, const QString& name, int column, Qt::Alignment align)
{
    QLineEdit* box = grid->addTotal(name, column);
    box->setAlignment(align | Qt::AlignVCenter);
    return box;
}

} // namespace

LedgerPrintData ledgerPrintData(db::Connection& conn, const LedgerRequest& request)
{
    // Laid out as the preview shows it, while other windows may save: the figures and the lines
    // of one moment.
    auto snapshot = std::make_unique<db::ReadSnapshot>(conn);
    // The figures have to be read through the snapshot before it is moved into steppedPrint below;
    // after that this function no longer holds it.
    LedgerPrintData d;
    d.run = ledgerFigures(snapshot->conn(), request);
    const PagedQuery pages = ledgerPages(request);
    const ReportQuery whole = wholeQuery(pages);
    // With nothing brought forward the running balance starts from zero.
    const text::Money opening = d.run.broughtForward.value_or(text::Money());
    // What the ledger is sized to before its first page: its lines' own columns from their
    // statement; the running balance, which the lines do not hold, by SQL from the same
    // opening as the print's, line after line in its order; its two sides.
    db::Params running{QVariant::fromValue<qlonglong>(opening.raw())};
    running += pages.params;
    // The balance statement returns the largest and smallest size the running balance reaches.
    // From an opening of 100, a debit of 50 and a credit of 400 give 150 and then -250, so it
    // returns 250 and 150. The sign is dropped because the side is printed under Status.
    report::Told told{
        {{QStringLiteral("TranNo"), QStringLiteral("TranDate"), QStringLiteral("TranType"), QStringLiteral("d1"),
          QStringLiteral("TranRefLong"), QStringLiteral("TranRefShort"), QStringLiteral("AccCode"), QStringLiteral("Desc"),
          QStringLiteral("Debit"), QStringLiteral("Credit"), QStringLiteral("Serial"), QStringLiteral("FYID"),
          QStringLiteral("Cancel")},
         {whole.sql, whole.params}},
        {{QStringLiteral("Balance")},
         {QStringLiteral("WITH w AS (SELECT ? + SUM(IFNULL(Debit, 0) - IFNULL(Credit, 0)) OVER (ORDER BY TranDate, "
                         "TranNo, Serial ROWS UNBOUNDED PRECEDING) AS b FROM (%1)) "
                         "SELECT MAX(ABS(b)) AS Balance FROM w UNION ALL SELECT MIN(ABS(b)) FROM w")
              .arg(pages.sql),
          running}},
        {{QStringLiteral("Status")}, {QStringLiteral("SELECT 'Debit' AS Status UNION ALL SELECT 'Credit'"), {}}},
    };
    // The snapshot is handed over with the statements, so the lines can still be read from it
    // after this function returns. The running balance lives in a shared pointer for the same
    // reason, and starts from the same opening as the sizes above.
    d.lines = steppedPrint(std::move(snapshot), {pages.countSql, pages.countParams}, whole,
                           ledgerRunningBalance(std::make_shared<text::Money>(opening)),
                           {QStringLiteral("Balance"), QStringLiteral("Status")}, std::move(told));
    return d;
}

// Form_Load must stay the last call: when the window is opened for a given account it runs the
// query at once, which needs the grid, the bindings and the lookup in place.
AccLedgers::AccLedgers(shell::Parent& parent, QWidget* owner) : QWidget(owner), m_parent(parent)
{
    setObjectName(QString::fromLatin1(AccLedgersWindow));
    setWindowTitle(Caption);

    auto* box = new QVBoxLayout(this);
    box->addWidget(reportHeading(QStringLiteral("Account Ledgers"), this));

    auto* top = new QHBoxLayout;
    auto* codeLabel = new QLabel(QStringLiteral("Account Code"), this);
    ACodeTxt = new QLineEdit(this);
    ACodeTxt->setObjectName(QStringLiteral("ACodeTxt"));
    ACodeTxt->setMaxLength(8);
    ACodeTxt->setFixedWidth(90);
    codeLabel->setBuddy(ACodeTxt);
    Acc = new QLineEdit(this);
    Acc->setObjectName(QStringLiteral("Acc"));
    Acc->setReadOnly(true);
    Acc->setFocusPolicy(Qt::NoFocus);
    Acc->setMinimumWidth(260);
    DateOpt = new QCheckBox(QStringLiteral("Period From"), this);
    DateOpt->setObjectName(QStringLiteral("DateOpt"));
    top->addWidget(codeLabel);
    top->addWidget(ACodeTxt);
    top->addWidget(Acc, 1);
    top->addSpacing(12);
    top->addWidget(DateOpt);
    for (int i = 0; i < 2; ++i) {
        LedgerDt[size_t(i)] = new ui::DateBox(QStringLiteral("LedgerDt%1").arg(i), this);
        // Starts disabled to match the unticked "Period From": the toggled handler below runs on a
        // change of the tick, not for its first state.
        LedgerDt[size_t(i)]->setEnabled(false);
        if (i == 1)
            top->addWidget(new QLabel(QStringLiteral("To"), this));
        top->addWidget(LedgerDt[size_t(i)]);
    }
    box->addLayout(top);

    auto* buttons = new QHBoxLayout;
    ViewBttn = ui::formButton(QStringLiteral("Display"), QStringLiteral("ViewBttn"), this);
    PrintBttn = ui::formButton(QStringLiteral("Print"), QStringLiteral("PrintBttn"), this);
    ExcelBttn = ui::formButton(QStringLiteral("Excel"), QStringLiteral("ExcelBttn"), this);
    MultiBttn = ui::formButton(QStringLiteral("Print Multiple Ledgers"), QStringLiteral("MultiBttn"), this);
    OBLbl1 = new QLabel(this);
    OBLbl1->setObjectName(QStringLiteral("OBLbl1"));
    OBLbl2 = new QLabel(this);
    OBLbl2->setObjectName(QStringLiteral("OBLbl2"));
    OBLbl3 = new QLabel(this);
    OBLbl3->setObjectName(QStringLiteral("OBLbl3"));
    buttons->addWidget(OBLbl1);
    buttons->addWidget(OBLbl2);
    buttons->addWidget(OBLbl3);
    buttons->addStretch(1);
    buttons->addWidget(ViewBttn);
    buttons->addWidget(PrintBttn);
    buttons->addWidget(ExcelBttn);
    buttons->addWidget(MultiBttn);
    box->addLayout(buttons);

    m_grid = new ReportGrid(m_lines, gridColumns(), this);
    LedgerGrid = m_grid->view();
    LedgerGrid->setObjectName(QStringLiteral("LedgerGrid"));
    LedgerTotals = m_grid->totalsRow();
    LedgerTotals->setObjectName(QStringLiteral("LedgerTotals"));
    // Each number is the index in gridColumns of the column the box stands under.
    TotalDr = totalBox(m_grid, QStringLiteral("TotalDr"), 4, Qt::AlignRight);
    TotalCr = totalBox(m_grid, QStringLiteral("TotalCr"), 5, Qt::AlignRight);
    Balance = totalBox(m_grid, QStringLiteral("Balance"), 6, Qt::AlignRight);
    Status = totalBox(m_grid, QStringLiteral("Status"), 7, Qt::AlignHCenter);
    TtlLbl = new QLabel(LedgerTotals);
    TtlLbl->setObjectName(QStringLiteral("TtlLbl"));
    TtlLbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->addWidget(m_grid, 1);
    const int widths[] = {67, 80, 100, 373, 94, 94, 94, 53}; // the design's twips / 15
    for (int i = 0; i < 8; ++i)
        LedgerGrid->setColumnWidth(i, widths[i]);

    TranType = new QLabel(this);
    TranType->setObjectName(QStringLiteral("TranType"));
    box->addWidget(TranType);
    // These boxes hold the current line's transaction number and type for LedgerGrid_DblClick.
    // They are bound to the records below, since neither field is a column of the grid.
    const DrillBoxes drill = drillDownBoxes(this, nullptr);
    LTranNo = drill.tranNo;
    LTranType = drill.tranType;
    WaitPic = excelWaitNotice(this);

    m_lines.bind(TranType, QStringLiteral("TranRefLong"));
    m_lines.bind(LTranNo, QStringLiteral("TranNo"), db::DataControl::Format::Number);
    m_lines.bind(LTranType, QStringLiteral("TranType"), db::DataControl::Format::Number);

    // Pairs the code box with the read-only name box; checkAccount later takes a filled name as
    // the sign of a chosen account.
    m_lookup = new vouchers::OneBoxLookup(*this, parent.KLVXconn, parent.AccListRst, QStringLiteral("AccCodeList"),
                                          QStringLiteral("AccCodeTxt"), QSize(6480, 2760), {ACodeTxt, Acc, {}, 6480, {}});

    connect(DateOpt, &QCheckBox::toggled, this, [this](bool on) {
        LedgerDt[0]->setEnabled(on);
        LedgerDt[1]->setEnabled(on);
    });
    connect(ViewBttn, &QPushButton::clicked, this, &AccLedgers::ViewBttn_Click);
    connect(PrintBttn, &QPushButton::clicked, this, &AccLedgers::PrintBttn_Click);
    connect(ExcelBttn, &QPushButton::clicked, this, &AccLedgers::ExcelBttn_Click);
    connect(MultiBttn, &QPushButton::clicked, this, &AccLedgers::MultiBttn_Click);
    connect(m_grid, &ReportGrid::lineActivated, this, &AccLedgers::LedgerGrid_DblClick);
    m_grid->keepTotalsLabel(TtlLbl, 160, 155);

    ui::tabOrderFromScreen(this);
    setMinimumSize(1010, 520);
    Form_Load();
}

// The grid was built on m_lines, a member that would be gone by the time QWidget deletes its
// children, so the grid is deleted here. Form_Unload goes first, while there is still a grid to
// unbind.
AccLedgers::~AccLedgers()
{
    Form_Unload();
    delete m_grid;
    m_grid = nullptr;
}

void AccLedgers::Form_Load()
{
    ReportFormLoad(m_parent, *this, {.totalsLabels = {TtlLbl}});
    // Places the caption just left of the debit total: it starts 160 to the left and is 155 wide,
    // which leaves a gap of 5 before the box.
    TtlLbl->setGeometry(TotalDr->x() - 160, TotalDr->y(), 155, TotalDr->height());
    // The dates are filled even though the period is off, so ticking "Period From" starts from a
    // sensible range within the financial year.
    const ReportPeriod period = defaultPeriod(text::Clock::today(), m_parent.FYStart, m_parent.FYEnd);
    LedgerDt[0]->setDate(period.from);
    LedgerDt[1]->setDate(period.to);
    // MultiBttn_Click opens that window by name, so the button is offered just where the name is
    // registered.
    MultiBttn->setEnabled(m_parent.windows().isRegistered(QString::fromLatin1(PrintLedgersWindow)));
    // Another window has asked for an account's ledger and left its code in AccCodeRef. The period
    // is turned off so that the request carries no date limits, and the query runs directly,
    // without checkAccount. The flag is cleared afterwards so the next opening does not show that
    // account again.
    if (m_parent.BOpen) {
        ACodeTxt->setText(m_parent.AccCodeRef);
        DateOpt->setChecked(false);
        OBLbl1->clear();
        OBLbl2->clear();
        OBLbl3->clear();
        ReportGridQuery();
        m_parent.BOpen = false;
    }
    m_parent.LOpen = false;
}

// Reached from closeEvent and again from the destructor. The grid is let go of and the printout's
// data closed, so neither keeps reading for a window that is gone.
void AccLedgers::Form_Unload()
{
    if (m_grid)
        m_grid->unbind();
    LedgerPrint.close();
}

void AccLedgers::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}

// Both dates are passed even when the period is off; the flag before them says whether they count.
// A blank or non-numeric code becomes 0.
LedgerRequest AccLedgers::request() const
{
    return {m_parent.FYID, ACodeTxt->text().trimmed().toLongLong(), DateOpt->isChecked(), LedgerDt[0]->date(),
            LedgerDt[1]->date()};
}

// Reads the ledger for the boxes as they stand and fills the labels, totals and grid. It returns
// false when the read failed, after telling the user, so callers stop without a message of their
// own.
bool AccLedgers::ReportGridQuery()
{
    m_grid->unbind();
    TotalDr->setText(text::formatNumber(text::Money(), GridAmount));
    TotalCr->setText(text::formatNumber(text::Money(), GridAmount));
    LedgerRun run;
    std::shared_ptr<PageReader> reader;
    bool ran = true;
    try {
        // The figures by SQL; the lines a page at a time as the grid shows them; both from the
        // book as it stands now, whatever is saved while the window shows it.
        const LedgerRequest r = request();
        // The figures, the page reader and the first page go through this one connection. Taken
        // from different moments, the totals could disagree with the lines under them.
        db::Connection& book = m_grid->takeSnapshot(m_parent.KLVXconn);
        run = ledgerFigures(book, r);
        // The reader gets the opening balance and the net movement as well as the request, since
        // the lines do not hold a running balance. With debits of 700 and credits of 450 the
        // movement passed is 250.
        reader = ledgerReader(book, r, run.broughtForward, run.debits - run.credits);
        m_lines.setRecordset(m_grid->firstRead(*reader));
    } catch (const std::exception& e) {
        m_grid->unbind();
        ran = false;
        // An error can come after the figures were read, so they are put back to empty: the window
        // then shows zero totals and no brought-forward line instead of figures without their
        // lines.
        run = LedgerRun();
        reader.reset();
        ui::messageBox(db::failureText(QStringLiteral("The ledger could not be read."), e), Caption, ui::Icon::Critical);
    }
    const AccLedgerTexts texts = figureTexts(run);
    OBLbl1->setText(texts.broughtForward1);
    OBLbl2->setText(texts.broughtForward2);
    OBLbl3->setText(texts.broughtForward3);
    TotalDr->setText(text::formatNumber(run.debits, GridAmount));
    TotalCr->setText(text::formatNumber(run.credits, GridAmount));
    Balance->setText(texts.balance);
    Status->setText(texts.status);
    // Bound last, once the labels and totals are set. After a failure the reader is null and the
    // grid is bound without one.
    m_grid->bind(reader);
    return ran;
}

// The query as the buttons run it: the account list, which may still be open from choosing the
// code, is closed whether or not the read succeeded.
bool AccLedgers::displayAgain()
{
    const bool ran = ReportGridQuery();
    m_lookup->lookup().hideList();
    return ran;
}

// The pages are fetched only after a successful read; a failure of either step gives false, so the
// export does not get a partial ledger reported as complete.
bool AccLedgers::everyLine()
{
    // A workbook holds every line, not only the pages the grid has read.
    return displayAgain() && m_grid->fetchAll();
}

// Tests the name and not the code, since the name box cannot be typed in and a typed number alone
// says nothing about the account. The focus goes to the code box, where the user can put it right.
bool AccLedgers::checkAccount(const QString& message)
{
    if (!Acc->text().isEmpty())
        return true;
    ui::messageBox(message, QStringLiteral("Select Account"), ui::Icon::Information);
    ACodeTxt->setFocus();
    return false;
}

void AccLedgers::ViewBttn_Click()
{
    ReportViewBttn([this] { return checkAccount(QStringLiteral("Select a valid account to view ledger.")); },
                   [this] { return displayAgain(); });
}

// Three steps share the local `printed`: the check, the reading that fills it, and the printing
// that uses it. The middle step returning false means there is nothing to print.
void AccLedgers::PrintBttn_Click()
{
    LedgerPrintData printed;
    ReportPrintBttn([this] { return checkAccount(QStringLiteral("Select a valid account to print ledger.")); },
                    [this, &printed] {
                        // The grid shows the ledger again; the printout reads the same lines a
                        // step at a time, with the figures of its own snapshot.
                        if (!displayAgain())
                            return false;
                        try {
                            // Built from the boxes again and read from a new snapshot, so the
                            // printout may hold an entry saved since the grid was filled a moment
                            // before.
                            printed = ledgerPrintData(m_parent.KLVXconn, request());
                        } catch (const std::exception& e) {
                            ui::messageBox(db::failureText(QStringLiteral("The ledger could not be read."), e), Caption,
                                           ui::Icon::Critical);
                            return false;
                        }
                        return true;
                    },
                    [this, &printed] {
                        // Worded from the printout's own run rather than copied from the window's
                        // labels, so the printed opening and closing agree with the printed lines
                        // even if those differ from the grid.
                        AccLedgerTexts texts = figureTexts(printed.run);
                        texts.code = ACodeTxt->text();
                        texts.name = Acc->text();
                        texts.period = ledgerPeriodLine(DateOpt->isChecked(), LedgerDt[0]->date(), LedgerDt[1]->date(),
                                                        text::Clock::today());
                        // The printout's lines go with its preview.
                        report::printReport(
                            LedgerPrint, [&printed] { return std::move(printed.lines); }, accLedgerLayout(),
                            accLedgerCaptions(m_parent.BizName, m_parent.UName, m_parent.CurrencySymbol, texts),
                            report::Release::CloseMember, this);
                    });
}

void AccLedgers::ExcelBttn_Click()
{
    // A function rather than a ready value, because it reads the labels and total boxes that
    // everyLine fills anew. Built before that step, it would carry the figures of the previous
    // display.
    const auto spec = [this] {
        ExportSpec s;
        s.title = Acc->text();
        s.period = ledgerWorkbookPeriod(DateOpt->isChecked(), LedgerDt[0]->date(), LedgerDt[1]->date(),
                                        text::Clock::today());
        using sheet::Kind;
        s.columns = {
            {{QStringLiteral("Date"), Kind::Date, 12}, QStringLiteral("TranDate")},
            {{QStringLiteral("Tran No"), Kind::Text, 10}, QStringLiteral("TranRefShort")},
            {{QStringLiteral("Reference No."), Kind::Text, 12}, QStringLiteral("d1")},
            {{QStringLiteral("Description"), Kind::Text, 50}, QStringLiteral("Desc")},
            {{QStringLiteral("Debit"), Kind::Money, 10}, QStringLiteral("Debit")},
            {{QStringLiteral("Credit"), Kind::Money, 10}, QStringLiteral("Credit")},
            {{QStringLiteral("Balance"), Kind::Money, 10}, QStringLiteral("Balance")},
            {{QStringLiteral("Status"), Kind::Text, 10}, QStringLiteral("Status")},
        };
        // The line above the entries has one cell for each of the eight columns: the
        // brought-forward words under Description, the amount under Balance and the side under
        // Status. With nothing brought forward those cells are empty.
        s.fixedRows = {{QString(), QString(), QString(), OBLbl1->text(), QString(), QString(), OBLbl2->text(),
                        OBLbl3->text()}};
        // Lined up with the columns by position: four empty cells, then debit, credit, closing
        // balance and its side.
        s.totals = {QString(), QString(), QString(), QString(), TotalDr->text(), TotalCr->text(), Balance->text(),
                    Status->text()};
        return s;
    };
    ExcelReportExport([this] { return checkAccount(QStringLiteral("Select a valid account to view ledger.")); },
                      [this] { return everyLine(); }, spec, LedgerQry(), WaitPic, exportPath);
}

void AccLedgers::MultiBttn_Click()
{
    m_parent.openWindow(QString::fromLatin1(PrintLedgersWindow));
}

// Uses the hidden boxes bound to the current line, so it has to be called while the grid's records
// are still in place.
void AccLedgers::LedgerGrid_DblClick()
{
    EntryDrillDown(m_parent, LTranNo->text(), LTranType->text());
}

} // namespace reports

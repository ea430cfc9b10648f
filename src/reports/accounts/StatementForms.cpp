/*
 * Drives two statement dialogs through the same chain: the View click disables the button and arms
 * Timer1, whose work posts stock to the database, and Timer2 is armed to open the data and print
 * only when that posting succeeded. The radio buttons and date boxes hold the user's choice, and
 * request() reads them afresh at each call. Once a click has been accepted, m_working is off until
 * either the posting fails or printReport returns, so a new way out of the chain has to switch it
 * on again.
 */
#include "reports/accounts/StatementForms.h"

#include "platform/db/Connection.h"
#include "platform/report/ShapeSource.h"
#include "platform/text/Clock.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/Service.h"
#include "platform/ui/TabOrder.h"
#include "reports/accounts/StatementLayouts.h"
#include "shell/Parent.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <exception>

namespace reports {

namespace {

// The box belongs to owner, which deletes it as a Qt child; the fixed range bounds what can be
// picked, whatever the financial year is.
QDateEdit* picker(QWidget* owner, const QString& name)
{
    auto* d = new ui::DateBox(name, owner);
    d->setDateRange(QDate(2000, 1, 1), QDate(2030, 12, 31));
    return d;
}

// Both ends of the year count as inside it. For a year from 1 July 2023 to 30 June 2024, a today
// of 10 August 2024 gives outside, which the callers set to FYEnd for an ending date and FYStart
// for a beginning date.
QDate pickerDefault(const shell::Parent& p, const QDate& outside)
{
    const QDate today = text::Clock::today();
    return p.FYStart <= today && today <= p.FYEnd ? today : outside;
}

// A failed step leaves nothing half-done (each step is one transaction) and says why.
bool run(const QString& caption, const std::function<void()>& step)
{
    try {
        step();
        // Reached only when step returned normally; the timer handlers arm the next timer on true
        // and give View back on false.
        return true;
    } catch (const std::exception& e) {
        ui::messageBox(db::failureText(QStringLiteral("The statement could not be prepared."), e), caption,
                       ui::Icon::Critical);
        return false;
    }
}

} // namespace

BalanceSheet::BalanceSheet(shell::Parent& parent, QWidget* owner)
    : QDialog(owner), Timer1(800), Timer2(1500), m_parent(parent)
{
    setObjectName(QString::fromLatin1(BalanceSheetWindow));
    setWindowTitle(QStringLiteral("Balance Sheet"));
    auto* grid = new QGridLayout(this);
    Period[0] = new QRadioButton(QStringLiteral("&To date"), this);
    Period[0]->setObjectName(QStringLiteral("Period0"));
    Period[1] = new QRadioButton(QStringLiteral("On &Date"), this);
    Period[1]->setObjectName(QStringLiteral("Period1"));
    auto* group = new QButtonGroup(this);
    group->addButton(Period[0], 0);
    group->addButton(Period[1], 1);
    DateOn = picker(this, QStringLiteral("DateOn"));
    PreviewBttn = ui::formButton(QStringLiteral("View"), QStringLiteral("PreviewBttn"), this);
    PreviewBttn->setToolTip(QStringLiteral("Preview Balance Sheet"));
    m_working = ui::WorkingButtons{PreviewBttn};
    grid->addWidget(Period[0], 0, 0);
    grid->addWidget(Period[1], 1, 0);
    grid->addWidget(DateOn, 1, 1);
    grid->addWidget(PreviewBttn, 2, 1);

    DateOn->setDate(pickerDefault(parent, parent.FYEnd));
    Period[0]->setChecked(true);
    // Period[0] is checked before the connection below exists, so the box has to be disabled by
    // hand; later changes follow the On Date button.
    DateOn->setEnabled(false);
    connect(Period[1], &QRadioButton::toggled, DateOn, &QWidget::setEnabled);
    connect(PreviewBttn, &QPushButton::clicked, this, &BalanceSheet::PreviewBttn_Click);
    Timer1.setWork([this] { Timer1_Timer(); });
    Timer2.setWork([this] { Timer2_Timer(); });
    ui::tabOrderFromScreen(this);
}

// DateOn is handed over even under To date, and onDate decides whether it counts. The values fill
// the struct by position and several neighbours are dates, so a swapped pair would still compile.
BalanceSheetRequest BalanceSheet::request() const
{
    return {m_parent.FYID, Period[1]->isChecked(), DateOn->date(), text::Clock::today(), m_parent.FYEnd,
            m_parent.InvMove};
}

void BalanceSheet::PreviewBttn_Click()
{
    m_working.setEnabled(false);
    Timer1.arm();
}

void BalanceSheet::Timer1_Timer()
{
    // One request serves both the posting and the date line, so the two agree even if the clock
    // passes midnight between them.
    const BalanceSheetRequest r = request();
    if (!run(windowTitle(), [&] { postAndFillBalanceSheet(m_parent.KLVXconn, r); })) {
        m_working.setEnabled(true);
        return;
    }
    // Kept in a member because the caption is needed only when Timer2 fires, and it must describe
    // the posting just made.
    BalOnDate = balanceSheetDateLine(r);
    Timer2.arm();
}

void BalanceSheet::Timer2_Timer()
{
    // The lambda opens the data over the TempBS rows that Timer1's step has already committed, so
    // this must not run before that step.
    report::printReport(
        BSRptRst, [this] { return report::ShapeSource::of(db::Shape::open(m_parent.KLVXconn, balanceSheetShape())); },
        balSheetLayout(), balSheetCaptions(m_parent.BizName, m_parent.UName, m_parent.CurrencySymbol, BalOnDate),
        report::Release::CloseMember, this);
    m_working.setEnabled(true);
}

IncomeStatement::IncomeStatement(shell::Parent& parent, QWidget* owner)
    : QDialog(owner), Timer1(800), Timer2(800), m_parent(parent)
{
    setObjectName(QString::fromLatin1(IncomeStatementWindow));
    setWindowTitle(QStringLiteral("Income Statement"));
    auto* grid = new QGridLayout(this);
    Period[0] = new QRadioButton(QStringLiteral("To &date"), this);
    Period[1] = new QRadioButton(QStringLiteral("&Upto"), this);
    Period[2] = new QRadioButton(QStringLiteral("For Period &From"), this);
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        Period[size_t(i)]->setObjectName(QStringLiteral("Period%1").arg(i));
        group->addButton(Period[size_t(i)], i);
    }
    DateUpto = picker(this, QStringLiteral("DateUpto"));
    DateFrom = picker(this, QStringLiteral("DateFrom"));
    DateTo = picker(this, QStringLiteral("DateTo"));
    PreviewBttn = ui::formButton(QStringLiteral("View"), QStringLiteral("PreviewBttn"), this);
    PreviewBttn->setToolTip(QStringLiteral("Preview Income Statement"));
    m_working = ui::WorkingButtons{PreviewBttn};
    grid->addWidget(Period[0], 0, 0);
    grid->addWidget(Period[1], 1, 0);
    grid->addWidget(DateUpto, 1, 1);
    grid->addWidget(Period[2], 2, 0);
    grid->addWidget(DateFrom, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("To"), this), 2, 2);
    grid->addWidget(DateTo, 2, 3);
    grid->addWidget(PreviewBttn, 3, 3);

    DateUpto->setDate(pickerDefault(parent, parent.FYEnd));
    DateFrom->setDate(pickerDefault(parent, parent.FYStart));
    DateTo->setDate(pickerDefault(parent, parent.FYEnd));
    Period[0]->setChecked(true);
    // One handler serves all three buttons, so it reads their state instead of the signal's
    // argument. A change of choice fires it for the button going off and for the one going on, and
    // the last run sets the final state.
    const auto enable = [this] {
        DateUpto->setEnabled(Period[1]->isChecked());
        DateFrom->setEnabled(Period[2]->isChecked());
        DateTo->setEnabled(Period[2]->isChecked());
    };
    // Sets the starting state, since the first button was checked before any connection was made.
    enable();
    for (QRadioButton* b : Period)
        connect(b, &QRadioButton::toggled, this, enable);
    connect(PreviewBttn, &QPushButton::clicked, this, &IncomeStatement::PreviewBttn_Click);
    Timer1.setWork([this] { Timer1_Timer(); });
    Timer2.setWork([this] { Timer2_Timer(); });
    ui::tabOrderFromScreen(this);
}

IncomeStatementRequest IncomeStatement::request() const
{
    // To date is also the fallback when neither of the other buttons is checked.
    const StatementPeriod p = Period[1]->isChecked()   ? StatementPeriod::Upto
                              : Period[2]->isChecked() ? StatementPeriod::FromTo
                                                       : StatementPeriod::ToDate;
    return {m_parent.FYID, p, DateUpto->date(), DateFrom->date(), DateTo->date(), text::Clock::today(),
            m_parent.FYEnd, m_parent.InvMove};
}

void IncomeStatement::PreviewBttn_Click()
{
    // Checked before the buttons are disabled, so that the early return leaves View usable. Equal
    // dates pass as a period of one day; the other two choices ignore these boxes.
    if (Period[2]->isChecked() && DateFrom->date() > DateTo->date()) {
        ui::messageBox(QStringLiteral("The ending date should be greater than the beginning date."),
                       QStringLiteral("Invalid Date"), ui::Icon::Information);
        return;
    }
    m_working.setEnabled(false);
    Timer1.arm();
}

void IncomeStatement::Timer1_Timer()
{
    if (!run(windowTitle(), [this] { postIncomeStatementStock(m_parent.KLVXconn, request()); })) {
        m_working.setEnabled(true);
        return;
    }
    Timer2.arm();
}

void IncomeStatement::Timer2_Timer()
{
    // The period line and the query come from this one request, so heading and figures cover the
    // same dates; the lambda keeps its own copy.
    const IncomeStatementRequest r = request();
    PLSPeriod = incomeStatementPeriodLine(r);
    report::printReport(
        PLSRst, [this, r] { return report::ShapeSource::of(db::Shape::open(m_parent.KLVXconn, incomeStatementShape(r))); },
        incStatementLayout(), incStatementCaptions(m_parent.BizName, m_parent.UName, m_parent.CurrencySymbol, PLSPeriod),
        report::Release::CloseMember, this);
    m_working.setEnabled(true);
}

} // namespace reports

/*
 * Builds one set of filter controls on a host form and turns what the user ticks into an
 * ActivityCriteria value. The constructor creates the widgets, places them in the grid and fills
 * two ReportCriteria tables over those same widgets, one for each button's wording. After that,
 * load passes the lists, labels and date boxes to ReportFormLoad, check tests the table for the
 * button pressed, and criteria reads the ticked values. criteria repeats none of the tests, so
 * check has to pass first.
 */
#include "reports/receivables/PartyCriteriaPanel.h"

#include "platform/ui/DateBox.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/PickList.h"
#include "reports/common/ReportCriteria.h"
#include "reports/common/ReportForm.h"
#include "shell/Parent.h"
#include "vouchers/common/LookupList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace reports {

namespace {
// Each value is at once an index into SelectionOpt and captions, the number in the box's object
// name and the key in both criteria tables, so renumbering one means changing captions to match.
enum { PartyBox = 0, EmployeeBox = 1, TypeBox = 2, PeriodBox = 3 };
}

// The form is the QObject parent, so Qt deletes the panel together with the form that m_form
// refers to.
PartyCriteriaPanel::PartyCriteriaPanel(shell::Parent& parent, QWidget& form, Side side, QGridLayout* grid)
    : QObject(&form), m_parent(parent), m_form(form), m_side(side)
{
    const bool receivable = side == Side::Receivable;
    const QString captions[] = {receivable ? QStringLiteral("Customer") : QStringLiteral("Vendor"),
                                QStringLiteral("Employee"),
                                receivable ? QStringLiteral("Customer Type") : QStringLiteral("Vendor Type"),
                                QStringLiteral("Period From")};
    // Made in the order they stand on screen, so that the Tab chain starts out as it ends.
    const auto box = [&](int i) {
        SelectionOpt[size_t(i)] = new QCheckBox(captions[i], &form);
        SelectionOpt[size_t(i)]->setObjectName(QStringLiteral("SelectionOpt%1").arg(i));
    };
    const auto pickList = [&](const QString& name) { return criteriaPickList(name, 180, &form); };
    box(PartyBox);
    ACodeTxt = ui::textBox(QStringLiteral("ACodeTxt"), 8, &form);
    ACodeTxt->setFixedWidth(100);
    Acc = ui::textBox(QStringLiteral("Acc"), 100, &form);
    Acc->setReadOnly(true);
    Acc->setMinimumWidth(230);
    box(EmployeeBox);
    EmployeeList = pickList(QStringLiteral("EmployeeList"));
    ViewBttn = ui::formButton(QStringLiteral("Display"), QStringLiteral("ViewBttn"), &form);
    box(TypeBox);
    SubList = pickList(QStringLiteral("SubList"));
    box(PeriodBox);
    DateFrom = new ui::DateBox(QStringLiteral("DateFrom"), &form);
    EndLbl = new QLabel(QStringLiteral("To"), &form);
    EndLbl->setObjectName(QStringLiteral("EndLbl"));
    DateTo = new ui::DateBox(QStringLiteral("DateTo"), &form);
    PrintBttn = ui::formButton(QStringLiteral("Print"), QStringLiteral("PrintBttn"), &form);

    grid->addWidget(SelectionOpt[PartyBox], 0, 0);
    grid->addWidget(ACodeTxt, 0, 1);
    grid->addWidget(Acc, 0, 2, 1, 3);
    grid->addWidget(SelectionOpt[EmployeeBox], 0, 5);
    grid->addWidget(EmployeeList, 0, 6);
    grid->addWidget(ViewBttn, 0, 7);
    grid->addWidget(SelectionOpt[TypeBox], 1, 0);
    grid->addWidget(SubList, 1, 1, 1, 2);
    grid->addWidget(SelectionOpt[PeriodBox], 1, 3);
    // Nested so that both dates and "To" share the three columns under the employee controls; the
    // trailing stretch keeps them packed to the left.
    auto* dates = new QHBoxLayout;
    dates->addWidget(DateFrom);
    dates->addWidget(EndLbl);
    dates->addWidget(DateTo);
    dates->addStretch(1);
    grid->addLayout(dates, 1, 4, 1, 3);
    grid->addWidget(PrintBttn, 1, 7);
    // Column 8 holds no widget and takes the spare width, which keeps both buttons next to the
    // controls.
    grid->setColumnStretch(8, 1);

    Lookup = new vouchers::OneBoxLookup(form, parent.KLVXconn, parent.AccListRst, QStringLiteral("AccCodeList"),
                                        QStringLiteral("AccCodeTxt"), QSize(6480, 2760),
                                        {ACodeTxt, Acc, {partyMainType(side)}, 6480, {}});

    addCriteria(m_view, false);
    addCriteria(m_print, true);
    // Both tables hold the same check boxes and inputs, so connecting one is enough to serve both.
    m_view.connectToggles();
}

void PartyCriteriaPanel::addCriteria(ReportCriteria& table, bool printing)
{
    const bool receivable = m_side == Side::Receivable;
    const QString verb = printing ? QStringLiteral("print") : QStringLiteral("view");
    // Validity hangs on the read-only name box, not on the typed code: a code with no name beside
    // it is refused.
    table.add({.box = SelectionOpt[PartyBox],
               .key = PartyBox,
               .inputs = {ACodeTxt, Acc},
               .valid = nameFilled(Acc),
               .message = QStringLiteral("Select a valid party to %1 report").arg(verb),
               .title = QStringLiteral("Invalid Party"),
               .focus = ACodeTxt,
               .focusBeforeMessage = false});
    table.add({.box = SelectionOpt[EmployeeBox],
               .key = EmployeeBox,
               .inputs = {EmployeeList},
               .valid = pickListChosen(EmployeeList),
               .message = QStringLiteral("Select a valid employee to %1 report").arg(verb),
               .title = QStringLiteral("Invalid Employee")});
    // The type refusal reads "to view report" on both buttons.
    table.add({.box = SelectionOpt[TypeBox],
               .key = TypeBox,
               .inputs = {SubList},
               .valid = pickListChosen(SubList),
               .message = receivable ? QStringLiteral("Select a valid customer type to view report")
                                     : QStringLiteral("Select a valid vendor type to view report"),
               .title = receivable ? QStringLiteral("Invalid Customer Type") : QStringLiteral("Invalid Vendor Type")});
    // The period has no validity test or message, so a From date later than To is not refused
    // here.
    table.add({.box = SelectionOpt[PeriodBox], .key = PeriodBox, .inputs = {DateFrom, DateTo}});
}

void PartyCriteriaPanel::load(const std::vector<QLabel*>& totalsLabels, QSize size)
{
    ReportFormLoadSpec spec;
    // Only the type list depends on the side, through the bound TypeID; the employee list is the
    // same for customers and vendors.
    spec.lists = {{SubList,
                   QStringLiteral("SELECT Level2ID, L2AccName FROM AccLevel2 WHERE TypeID = ? ORDER BY L2AccName"),
                   {partyMainType(m_side)}},
                  {EmployeeList, QStringLiteral("SELECT EmpID, EmpName FROM Employees ORDER BY EmpName"), {}}};
    spec.totalsLabels = totalsLabels;
    spec.from = DateFrom;
    spec.to = DateTo;
    spec.rule = PeriodRule::Today;
    spec.size = size;
    ReportFormLoad(m_parent, m_form, spec);
}

bool PartyCriteriaPanel::check(bool printing) const
{
    // PeriodBox is left out because its entry has nothing to test.
    return (printing ? m_print : m_view).check({TypeBox, PartyBox, EmployeeBox});
}

ActivityCriteria PartyCriteriaPanel::criteria() const
{
    // A box that is not ticked leaves its member as ActivityCriteria initialises it, even when its
    // control still holds a value.
    ActivityCriteria c;
    // Spaces around the code are dropped, so " 1024 " gives 1024; text that is not a whole number
    // gives 0.
    if (m_view.isTicked(PartyBox))
        c.partyCode = ACodeTxt->text().trimmed().toLongLong();
    if (m_view.isTicked(EmployeeBox))
        c.empId = ui::pickListValue(EmployeeList);
    if (m_view.isTicked(TypeBox))
        c.partyType = ui::pickListValue(SubList);
    if (periodTicked())
        c.period = ReportPeriod{DateFrom->date(), DateTo->date()};
    return c;
}

bool PartyCriteriaPanel::periodTicked() const
{
    return m_view.isTicked(PeriodBox);
}

} // namespace reports

// The report-form mechanics every report window shares: the two period rules, the balance
// texts, totals over a clone, the criteria table (toggles, checks in order with message,
// title and focus, bound clauses), the form load, the main-type cascade and the export.

#include "fixtures/LogCapture.h"
#include "fixtures/LoggedIn.h"
#include "fixtures/TestDatabase.h"
#include "fixtures/WorkbookReader.h"
#include "platform/db/Recordset.h"
#include "platform/report/DbSources.h"
#include "platform/ui/PickList.h"
#include "platform/ui/ScriptedService.h"
#include "reports/common/ReportCriteria.h"
#include "reports/common/ReportExport.h"
#include "reports/common/ReportForm.h"
#include "reports/common/ComputedColumn.h"
#include "shell/Parent.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTest>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using text::Money;

namespace {

// Exercises the shared report functions at three levels, each with its own setup. Period, balance
// and total functions run over tables of cases or small recordsets made from literal SELECTs; the
// criteria table runs on a bare panel of check boxes and lists; form load, grid and list filling
// run inside a logged-in shell. The export tests write a real workbook into a temporary folder and
// read its cells back. Where messages or opened files matter, a scripted service records them, so
// its records have to be cleared between steps before a count can be trusted to belong to the last
// call.
Money amount(const char* text)
{
    // The parse result is dereferenced without a test, so the text must be a valid amount; the
    // literals in this file are.
    return *Money::parse(QString::fromLatin1(text));
}

TEST(ReportMechanics, BothPeriodRules)
{
    const QDate start(2026, 7, 1);
    const QDate end(2027, 6, 30);
    struct Case {
        reports::PeriodRule rule;
        QDate today;
        QDate from;
        QDate to;
    };
    using R = reports::PeriodRule;
    // Both ends of the year count as inside it, and a day outside makes either rule fall back to
    // the whole year. With the year 1 July 2026 to 30 June 2027, 12 December 2026 gives 1 July to
    // 12 December under YearToDate but 12 December alone under Today, while 1 July 2027, one day
    // late, gives 1 July 2026 to 30 June 2027 under both.
    const Case cases[] = {
        {R::YearToDate, QDate(2026, 12, 12), start, QDate(2026, 12, 12)},
        {R::YearToDate, end, start, end},
        {R::YearToDate, start, start, start},
        {R::YearToDate, QDate(2027, 7, 1), start, end},
        {R::YearToDate, QDate(2026, 6, 30), start, end},
        {R::Today, QDate(2026, 12, 12), QDate(2026, 12, 12), QDate(2026, 12, 12)},
        {R::Today, QDate(2027, 7, 1), start, end},
        {R::Today, QDate(2026, 6, 30), start, end},
    };
    for (const Case& c : cases) {
        const reports::ReportPeriod p = reports::reportPeriod(c.rule, c.today, start, end);
        // The rule's number and the day go into the failure text because the same days appear
        // under both rules, and neither alone would tell which case failed.
        EXPECT_EQ(p.from, c.from) << int(c.rule) << c.today.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(p.to, c.to) << int(c.rule) << c.today.toString(Qt::ISODate).toStdString();
    }
}

TEST(ReportMechanics, BalanceTextsAndPeriodLine)
{
    struct Case {
        const char* balance;
        const char* side;
        const char* total;
    };
    // The side comes from the exact amount and not from its rounded text: zero is a debit, yet
    // -0.0001 is a credit although it prints as 0.00. The sign is dropped from the figure and
    // halves round away from zero, so -1234567.895 prints as 1234567.90. The spacing is part of
    // the expected text: two spaces before Debit, one before Credit, and one after either.
    const Case cases[] = {
        {"0", "Debit", "0.00  Debit "},
        {"1200.5", "Debit", "1200.50  Debit "},
        {"-0.0001", "Credit", "0.00 Credit "},
        {"-1234567.895", "Credit", "1234567.90 Credit "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reports::balanceSide(amount(c.balance)), QString::fromLatin1(c.side)) << c.balance;
        EXPECT_EQ(reports::balanceTotalText(amount(c.balance)), QString::fromLatin1(c.total)) << c.balance;
    }
    // The day is padded to two digits and the month written in full; the double spaces around
    // "From" and "To" belong to the text and are compared exactly.
    EXPECT_EQ(reports::periodLine(QDate(2026, 7, 1), QDate(2027, 1, 5)),
              QStringLiteral("From  July 01, 2026  To  January 05, 2027"));
}

TEST(ReportMechanics, TotalsOverACloneAreExactAndLeaveTheCurrentRow)
{
    fixtures::TestDatabase db;
    // The integers are raw money values in ten-thousandths, as the raw() checks below read them.
    // The NULL in B sits in the first row, so a total has to get past a missing value before it
    // meets a number.
    db::Recordset rs = db::Recordset::open(
        db.conn(), QStringLiteral("SELECT 1 AS Id, 1 AS A, NULL AS B UNION ALL SELECT 2, 2, 3 UNION ALL "
                                  "SELECT 3, 70000000000001, -5 ORDER BY Id"));
    // Rows count from 0, so this makes the second row current. Starting away from the first row
    // lets the later check tell a position left alone from one reset to the start.
    rs.seek(1);
    // Ten-thousandths: 0.0001 + 0.0002 + 7,000,000.0000001 would drift in doubles.
    const auto totals = reports::ReportTotals(rs, {QStringLiteral("A"), QStringLiteral("B")});
    // 1 + 2 + 70000000000001 gives 70000000000004, and in B the NULL adds nothing, so 3 - 5 gives
    // -2.
    EXPECT_EQ(totals[0].raw(), 70000000000004);
    EXPECT_EQ(totals[1].raw(), -2);
    EXPECT_EQ(rs.at(), 1);
    // A filter narrows the totals to the rows shown.
    rs.setFilter([](const db::Record& r) { return r.value(QStringLiteral("Id")).toInt() != 3; });
    // With the row of Id 3 filtered out, A is 1 + 2 = 3. The filter is set on the recordset
    // itself, so its clone has to carry it too.
    EXPECT_EQ(reports::ReportTotals(rs, {QStringLiteral("A")})[0].raw(), 3);
    // A column the recordset lacks is an error and not a zero total, which keeps a misspelt name
    // from passing as an empty column. A recordset that was never opened is the exception: the
    // next check gets 0 for a column it cannot have.
    EXPECT_THROW(reports::ReportTotals(rs, {QStringLiteral("Missing")}), db::Error);
    EXPECT_EQ(reports::ReportTotals(db::Recordset(), {QStringLiteral("A")})[0].raw(), 0);
}

// Quantities kept as REAL (cartons, free goods) are each turned into the money scale, rounded
// half away from zero, and summed exactly; print data reads them the same way.
TEST(ReportMechanics, RealQuantitiesTotalAndPrintOnTheMoneyScale)
{
    fixtures::TestDatabase db;
    db::Recordset rs = db::Recordset::open(
        db.conn(), QStringLiteral("SELECT 1 AS Id, 0.1 AS Q, 5 AS A UNION ALL SELECT 2, 0.2, NULL UNION ALL "
                                  "SELECT 3, -0.3, 7 UNION ALL SELECT 4, 2.00005, 0 UNION ALL SELECT 5, NULL, 0 "
                                  "UNION ALL SELECT 6, -1.00005, 0 ORDER BY Id"));
    // The flag beside each name says how the column is stored: true for REAL quantities that must
    // be converted, false for integers already on the money scale. Marking A as true would scale
    // its 5 and 7 by ten thousand.
    const auto totals = reports::ReportTotals(rs, {{QStringLiteral("Q"), true}, {QStringLiteral("A"), false}});
    // 0.1 + 0.2 - 0.3 is 0 exactly; 2.00005 rounds up to 2.0001 and -1.00005 away from zero.
    EXPECT_EQ(totals[0].raw(), 20001 - 10001);
    // 5 + 7 as raw values, with the NULL of the second row adding nothing.
    EXPECT_EQ(totals[1].raw(), 12);
    EXPECT_THROW(reports::ReportTotals(rs, {{QStringLiteral("Missing"), true}}), db::Error);

    auto source = std::make_shared<report::RecordsetSource>(rs);
    // Names are matched without regard to case, "q" finding column Q, and a name the source lacks
    // is passed over here, whereas ReportTotals throws for one.
    const auto print = reports::onMoneyScale(source, {QStringLiteral("q"), QStringLiteral("Missing")});
    const int q = print->columnIndex(u"Q");
    const int a = print->columnIndex(u"A");
    EXPECT_EQ(print->rowCount(), 6);
    // Row 3 holds 2.00005, which is 20000.5 ten-thousandths and so becomes 20001. The NULL of row
    // 4 stays null and does not turn into a zero that would print as a figure.
    EXPECT_EQ(print->value(3, q).value<Money>().raw(), 20001);
    EXPECT_TRUE(print->value(4, q).isNull());
    EXPECT_EQ(print->value(0, a).toLongLong(), 5); // other columns as they are
}

// A criteria panel as the balance lists have it: a type, a main region with its dependent
// sub region, and a department valued by its text.
class CriteriaPanel : public ::testing::Test {
protected:
    // Builds the panel by index: box i governs list i, and every list gets a single row, so the
    // tests know which id or text a valid choice must yield. The keys 0, 6, 7 and 5 are separate
    // from the indexes; check() and clauses() are given keys, while the tests reach the widgets by
    // index.
    void SetUp() override
    {
        auto* box = new QVBoxLayout(&form);
        for (int i = 0; i < 4; ++i) {
            boxes[i] = new QCheckBox(&form);
            lists[i] = new QComboBox(&form);
            ui::makePickList(lists[i]);
            box->addWidget(boxes[i]);
            box->addWidget(lists[i]);
        }
        ui::fillPickList(lists[0], {{12001, QStringLiteral("General Customers")}});
        ui::fillPickList(lists[1], {{3, QStringLiteral("North")}});
        ui::fillPickList(lists[2], {{7, QStringLiteral("Hills")}});
        ui::fillPickList(lists[3], {{1, QStringLiteral("O'Brien's")}});
        // This criterion has a check but no clause, so it can refuse a report without adding
        // anything to the SQL text.
        criteria.add({.box = boxes[0], .key = 0, .inputs = {lists[0]}, .valid = reports::pickListChosen(lists[0]),
                      .message = QStringLiteral("Select a valid customer type to view report"),
                      .title = QStringLiteral("Invalid Customer Type")});
        // Naming the sub region's box as a dependent is what ties the two regions together: the
        // dependent follows this box on and off, and its own list follows it in turn.
        criteria.add({.box = boxes[1], .key = 6, .inputs = {lists[1]}, .dependents = {boxes[2]},
                      .valid = reports::pickListChosen(lists[1]),
                      .message = QStringLiteral("Select a valid region to view report"),
                      .title = QStringLiteral("Invalid Region"),
                      .clause = reports::pickListClause(lists[1], QStringLiteral(" AND Region1ID = ?"))});
        criteria.add({.box = boxes[2], .key = 7, .inputs = {lists[2]}, .valid = reports::pickListChosen(lists[2]),
                      .message = QStringLiteral("Select a valid region to view report"),
                      .title = QStringLiteral("Invalid Region"),
                      .clause = reports::pickListClause(lists[2], QStringLiteral(" AND Region2ID = ?"))});
        criteria.add({.box = boxes[3], .key = 5, .inputs = {lists[3]}, .valid = reports::pickListChosen(lists[3]),
                      .message = QStringLiteral("Select a valid department to view report"),
                      .title = QStringLiteral("Invalid Department"),
                      .clause = reports::listTextClause(lists[3], QStringLiteral(" AND Department = ? COLLATE NOCASE"))});
        // The main region starts unticked, so its dependent has to start disabled; no toggle has
        // happened yet that could have done it.
        boxes[2]->setEnabled(false);
        criteria.connectToggles();
        form.show();
        // Qt gives keyboard focus only inside an active window, so without this the focusWidget()
        // checks after a refusal would have nothing to find.
        QApplication::setActiveWindow(&form);
        QApplication::processEvents();
    }

    ui::ScriptedService svc;
    ui::ScopedService use{svc};
    QWidget form;
    QCheckBox* boxes[4]{};
    QComboBox* lists[4]{};
    // Declared after the form, so it is destroyed first, while the boxes and lists it refers to
    // still exist; those belong to the form as its children.
    reports::ReportCriteria criteria;
};

TEST_F(CriteriaPanel, TogglesEnableListsAndTheMainRegionCarriesItsSubRegion)
{
    for (QComboBox* list : lists)
        EXPECT_FALSE(list->isEnabled());
    EXPECT_FALSE(boxes[2]->isEnabled());

    boxes[1]->setChecked(true);
    EXPECT_TRUE(lists[1]->isEnabled());
    EXPECT_TRUE(boxes[2]->isEnabled());
    boxes[2]->setChecked(true);
    EXPECT_TRUE(lists[2]->isEnabled());

    // Clearing the main region clears and disables the sub region, and so its list.
    boxes[1]->setChecked(false);
    EXPECT_FALSE(lists[1]->isEnabled());
    EXPECT_FALSE(boxes[2]->isEnabled());
    EXPECT_FALSE(boxes[2]->isChecked());
    EXPECT_FALSE(lists[2]->isEnabled());
    // Ticking boxes whose lists hold no valid choice says nothing; the complaint waits until
    // check() is called.
    EXPECT_TRUE(svc.messages().isEmpty());
}

TEST_F(CriteriaPanel, ChecksInTheFormsOrderWithMessageTitleAndFocus)
{
    // These are criterion keys, and their order decides which fault is told first. The department
    // is ticked before the regions below but stands last here, so the region is refused first. Key
    // 0 is passed over because its box stays unticked.
    const std::vector<int> order{0, 6, 7, 5};
    boxes[3]->setChecked(true); // department, no valid text
    boxes[1]->setChecked(true); // main region, no valid text
    boxes[2]->setChecked(true);
    lists[2]->setEditText(QStringLiteral("Hills"));

    struct Step {
        QComboBox* fix; // made valid after the refusal
        const char* text;
        const char* message;
        const char* title;
        int focus;
    };
    // The first check stops at key 6 and puts the focus in list 1. Typing "north" satisfies it,
    // since the match ignores case; key 7 already holds "Hills", so the second check stops at key
    // 5 with the focus in list 3. After "o'brien's" the check passes.
    const Step steps[] = {
        {lists[1], "north", "Select a valid region to view report", "Invalid Region", 1},
        {lists[3], "o'brien's", "Select a valid department to view report", "Invalid Department", 3},
    };
    for (const Step& s : steps) {
        svc.clearRecords();
        EXPECT_FALSE(criteria.check(order));
        // Two ticked criteria are invalid on the first pass, yet one message comes: the check ends
        // at the first refusal.
        ASSERT_EQ(svc.messages().size(), 1);
        EXPECT_EQ(svc.lastMessage().text, QString::fromLatin1(s.message));
        EXPECT_EQ(svc.lastMessage().title, QString::fromLatin1(s.title));
        EXPECT_EQ(svc.lastMessage().icon, ui::Icon::Information);
        EXPECT_EQ(QApplication::focusWidget(), lists[s.focus]) << s.message;
        s.fix->setEditText(QString::fromLatin1(s.text));
    }
    svc.clearRecords();
    EXPECT_TRUE(criteria.check(order));
    EXPECT_TRUE(svc.messages().isEmpty());

    // The clauses of the ticked boxes in the query's order, every value bound; a quote in a
    // department is only a character.
    db::Params params;
    // The order passed here rules both the text and the parameters, which must agree because the
    // placeholders are positional: department first, then regions 3 and 7. Key 0 is unticked and
    // adds neither text nor a value.
    EXPECT_EQ(criteria.clauses(params, {5, 6, 7, 0}),
              QStringLiteral(" AND Department = ? COLLATE NOCASE AND Region1ID = ? AND Region2ID = ?"));
    ASSERT_EQ(params.size(), 3);
    // The value bound is the list's own spelling, not the "o'brien's" that was typed.
    EXPECT_EQ(params[0].toString(), QStringLiteral("O'Brien's"));
    EXPECT_EQ(params[1].toLongLong(), 3);
    EXPECT_EQ(params[2].toLongLong(), 7);
    fixtures::TestDatabase db;
    EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT ?"), {params[0]}).toString(), QStringLiteral("O'Brien's"));
}

// Gives a test a logged-in main window on its own database, with messages going to the scripted
// service. Whatever the login and the main form's load recorded is cleared, so a test that expects
// no messages starts from none. The main window is destroyed first on tear-down, while the service
// and the database it was opened on are still there.
class ParentFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        parent = fixtures::loggedIn(db.path(), {.userName = {}, .currencyName = {}, .location = 0});
        parent->MDIForm_Load();
        svc.clearRecords();
    }
    void TearDown() override { parent.reset(); }

    fixtures::TestDatabase db;
    ui::ScriptedService svc;
    ui::ScopedService use{svc};
    std::unique_ptr<shell::Parent> parent;
};

TEST_F(ParentFixture, FormLoadFillsListsCaptionsAndPeriodAndPlacesTheForm)
{
    // Two employees share the Sales department, so the grouping in the list's statement has
    // something to merge.
    db.conn().execute(QStringLiteral("INSERT INTO Employees (EmpID, EmpName, Department) VALUES "
                                     "(5, 'Zara', 'Sales'), (6, 'Ali', 'Accounts'), (7, 'Bilal', 'Sales')"));
    auto* form = new QWidget;
    auto* types = new QComboBox(form);
    auto* depts = new QComboBox(form);
    auto* label = new QLabel(form);
    auto* from = new QDateEdit(form);
    auto* to = new QDateEdit(form);
    QMdiSubWindow* sub = parent->mdiArea()->addSubWindow(form);
    // Moves the window off the corner first; otherwise finding it at (0, 0) later would not show
    // that the form load had placed it.
    sub->move(40, 60);
    // A list is filled from a statement with its bound values: two columns give an id and a text,
    // one column gives a text that is its own value. The form must already sit in its MDI window,
    // since it is that window which ends up at the corner.
    reports::ReportFormLoad(
        *parent, *form,
        {.lists = {{types, QStringLiteral("SELECT Level2ID, L2AccName FROM AccLevel2 WHERE TypeID = ? "
                                          "ORDER BY L2AccName"), {120}},
                   {depts, QStringLiteral("SELECT Department FROM Employees GROUP BY Department "
                                          "HAVING Department IS NOT NULL ORDER BY Department")}},
         .totalsLabels = {label}, .from = from, .to = to});
    sub->show();
    EXPECT_EQ(sub->pos(), QPoint(0, 0));
    ASSERT_EQ(types->count(), 1);
    EXPECT_EQ(types->itemText(0), QStringLiteral("General Customers"));
    EXPECT_EQ(ui::pickListValue(types), std::nullopt); // opens with no choice
    types->setEditText(QStringLiteral("general customers"));
    EXPECT_EQ(ui::pickListValue(types), 12001);
    // Delivered "Management" and "Sales", and "Accounts": each department once, by name.
    ASSERT_EQ(depts->count(), 3);
    EXPECT_EQ(depts->itemText(0), QStringLiteral("Accounts"));
    depts->setEditText(QStringLiteral("sales"));
    EXPECT_EQ(reports::listTextValue(depts), QStringLiteral("Sales"));
    EXPECT_EQ(label->text(), QStringLiteral("Totals Rs."));
    // No period rule is passed, and the result is the year-to-date one: the year's first day up to
    // the database's today.
    EXPECT_EQ(from->date(), QDate(2026, 7, 1));
    EXPECT_EQ(to->date(), db.today());
}

// A grid whose rows are replaced only once the new statement has run: a failure is reported
// under the form's caption and the rows stay. In single-click mode a click activates a line.
TEST_F(ParentFixture, GridReplaceKeepsItsRowsWhenAStatementFailsAndAClickCanActivateALine)
{
    // Declared before the grid built on it, so it is still alive when the grid is destroyed.
    db::DataControl data;
    reports::ReportGrid grid(data, {{QStringLiteral("Name"), QStringLiteral("AccName"), {}}});
    grid.resize(400, 300);
    grid.show();
    const reports::ReportQuery two{QStringLiteral("SELECT AccCode, AccName FROM AccLevel3 WHERE AccCode IN (?, ?) "
                                                  "ORDER BY AccCode"),
                                   {10001001, 12001001}};
    ASSERT_TRUE(reports::ReportGridReplace(*parent, data, grid, two, QStringLiteral("Some Report")));
    ASSERT_EQ(grid.view()->model()->rowCount(), 2);
    // A successful replace leaves the first line current, and the data control reads from that
    // line: account 10001001 comes before 12001001 by the statement's order.
    EXPECT_EQ(data.recordset().text("AccName"), QStringLiteral("Cash in Hand"));

    svc.clearRecords();
    EXPECT_FALSE(reports::ReportGridReplace(*parent, data, grid, {QStringLiteral("SELECT NoSuchColumn FROM AccLevel3"), {}},
                                            QStringLiteral("Some Report")));
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Some Report"));
    // Both the number of rows and the text of the second are checked, so an emptied grid and a
    // partly replaced one would each show.
    EXPECT_EQ(grid.view()->model()->rowCount(), 2);
    EXPECT_EQ(grid.view()->model()->index(1, 0).data().toString(), QStringLiteral("Walk-in Customer"));

    int activated = 0;
    QObject::connect(&grid, &reports::ReportGrid::lineActivated, [&activated] { ++activated; });
    const QPoint second = grid.view()->visualRect(grid.view()->model()->index(1, 0)).center();
    QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(activated, 0);
    grid.setClickActivates(true);
    // The first click may already have made the second line current, so the current line goes back
    // to the first. The last check then proves that the activating click itself moved the data
    // control to the clicked line.
    grid.view()->setCurrentIndex(grid.view()->model()->index(0, 0));
    QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(activated, 1);
    EXPECT_EQ(data.recordset().text("AccName"), QStringLiteral("Walk-in Customer"));
}

TEST_F(ParentFixture, MainTypeCascadeRefillsSubTypesAndClearsTheirText)
{
    // Type 120 is the one the "Customers" main type stands for, so its list now has two sub-types,
    // enough to show their order by name.
    db.addSubType(120, QStringLiteral("Trade Customers"));
    QComboBox main;
    QComboBox sub;
    reports::fillCriteriaList(parent->KLVXconn, {&main, QStringLiteral("SELECT TypeID, Type FROM AccLevel1 ORDER BY TypeID")});
    ui::makePickList(&sub);
    struct Case {
        const char* mainText;
        QStringList subs;
    };
    // The order of the cases matters: "No Such Type" follows a case that filled the list, so an
    // empty result shows that the old sub-types were removed and not merely that none were added.
    const Case cases[] = {
        {"Customers", {QStringLiteral("General Customers"), QStringLiteral("Trade Customers")}},
        {"Cash", {QStringLiteral("Cash")}},
        {"No Such Type", {}},
    };
    for (const Case& c : cases) {
        // Text left from an earlier choice must not survive the refill, or it could name a
        // sub-type of a different main type.
        sub.setEditText(QStringLiteral("left over"));
        main.setEditText(QString::fromLatin1(c.mainText));
        reports::CategoryListCascade(parent->KLVXconn, &main, &sub);
        QStringList got;
        for (int i = 0; i < sub.count(); ++i)
            got << sub.itemText(i);
        EXPECT_EQ(got, c.subs) << c.mainText;
        EXPECT_EQ(sub.currentText(), QString()) << c.mainText;
    }
}

// A criteria list whose statement fails is left empty without a word on screen; each failure is
// logged with the database's reason.
TEST_F(ParentFixture, CriteriaListsThatCannotBeReadStayEmptyAndAreLogged)
{
    QComboBox main;
    QComboBox sub;
    fixtures::LogCapture log;
    reports::fillCriteriaList(parent->KLVXconn, {&main, QStringLiteral("SELECT TypeID, Type FROM AccLevelGone")});
    EXPECT_EQ(main.count(), 0);
    // A good fill between the two failures gives the cascade a main type it can resolve; without
    // one it might never reach the statement meant to fail. It must log nothing itself, as exactly
    // two warnings are expected below.
    reports::fillCriteriaList(parent->KLVXconn, {&main, QStringLiteral("SELECT TypeID, Type FROM AccLevel1 ORDER BY TypeID")});
    ASSERT_GT(main.count(), 0);
    ui::makePickList(&sub);
    main.setEditText(QStringLiteral("Customers"));
    // Renaming the table makes the sub-type statement fail while the main list stays valid. The
    // name is put back straight after the call, before any check.
    db.conn().execute(QStringLiteral("ALTER TABLE AccLevel2 RENAME TO AccLevel2Away"));
    reports::CategoryListCascade(parent->KLVXconn, &main, &sub);
    db.conn().execute(QStringLiteral("ALTER TABLE AccLevel2Away RENAME TO AccLevel2"));
    EXPECT_EQ(sub.count(), 0);
    EXPECT_EQ(log.warnings("tarvo.reports.common"),
              (QStringList{QStringLiteral("A criteria list could not be read: no such table: AccLevelGone"),
                           QStringLiteral("The sub-types of the main type could not be read: no such table: AccLevel2")}));
    EXPECT_TRUE(svc.messages().isEmpty());
}

TEST(ReportMechanicsExport, WorkbookKeepsReferencesAsTextAndReadsTotalsAsNumbers)
{
    ui::ScriptedService svc;
    ui::ScopedService use{svc};
    fixtures::TestDatabase db;
    // 3200000 is a raw amount of 320.00. The second row's NULL amount tests an absent figure, and
    // '00123' would lose its zeros if it were written as a number.
    db::Recordset rs = db::Recordset::open(
        db.conn(), QStringLiteral("SELECT '2026-08-10' AS D, '00123' AS Ref, 3200000 AS Amt UNION ALL "
                                  "SELECT '2026-09-15', 'A-7', NULL"));
    rs.seek(1);
    // The sheet built from this has the title in row 1, the period in row 2, the headings in row
    // 4, the data in rows 6 and 7 and the totals in row 9. The total is given as screen text in
    // brackets, which the export has to read back as a negative number.
    reports::ExportSpec spec{
        QStringLiteral("Cash in Hand"), QStringLiteral("Ledger For The Period Ended On December 12, 2026"),
        {{{QStringLiteral("Date"), sheet::Kind::Date, 12}, QStringLiteral("D")},
         {{QStringLiteral("Reference No."), sheet::Kind::Text, 12}, QStringLiteral("Ref")},
         {{QStringLiteral("Debit"), sheet::Kind::Money, 10}, QStringLiteral("Amt")}},
        {{QString(), QString(), QString()}},
        {QString(), QString(), QStringLiteral("(1200.00)")},
        {}};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ledger.xlsx"));
    int queried = 0;
    // The steps run in order: the check, the query, then the spec, which is asked for through a
    // function so that it can be built from what the query brought. An empty check function means
    // there is nothing to refuse.
    EXPECT_TRUE(reports::ExcelReportExport({}, [&] { ++queried; return true; }, [&] { return spec; }, rs, nullptr, path));
    EXPECT_EQ(queried, 1);
    EXPECT_EQ(rs.at(), 1); // the grid's line stays current
    ASSERT_EQ(svc.filesOpened(), QStringList{path});
    fixtures::SheetReader sheet(path);
    EXPECT_EQ(sheet.at(QStringLiteral("A1")).value, QStringLiteral("Cash in Hand"));
    EXPECT_TRUE(sheet.at(QStringLiteral("A1")).bold);
    EXPECT_TRUE(sheet.at(QStringLiteral("A2")).blue);
    EXPECT_EQ(sheet.at(QStringLiteral("B4")).value, QStringLiteral("Reference No."));
    EXPECT_TRUE(sheet.at(QStringLiteral("B6")).isString);
    EXPECT_EQ(sheet.at(QStringLiteral("B6")).value, QStringLiteral("00123"));
    EXPECT_EQ(sheet.at(QStringLiteral("C6")).value, QStringLiteral("320"));
    // A NULL amount leaves the cell out altogether and does not write a zero.
    EXPECT_FALSE(sheet.has(QStringLiteral("C7")));
    EXPECT_FALSE(sheet.at(QStringLiteral("C9")).isString);
    // "(1200.00)" becomes the number -1200, and the number format below shows it in brackets
    // again.
    EXPECT_EQ(sheet.at(QStringLiteral("C9")).value, QStringLiteral("-1200"));
    EXPECT_TRUE(sheet.at(QStringLiteral("C9")).bold);
    EXPECT_FALSE(sheet.at(QStringLiteral("C9")).isFormula);
    // Amounts as the screen shows them, the total too.
    EXPECT_EQ(sheet.at(QStringLiteral("C6")).numberFormat, QStringLiteral("#,##0.00;(#,##0.00)"));
    EXPECT_EQ(sheet.at(QStringLiteral("C9")).numberFormat, QStringLiteral("#,##0.00;(#,##0.00)"));
    EXPECT_EQ(sheet.at(QStringLiteral("B6")).numberFormat, QStringLiteral("General"));

    // A refusal writes nothing; a failing query neither.
    svc.clearRecords();
    EXPECT_FALSE(reports::ExcelReportExport([] { return false; }, [&] { ++queried; return true; },
                                            [&] { return spec; }, rs, nullptr, path));
    EXPECT_FALSE(reports::ExcelReportExport({}, [] { return false; }, [&] { return spec; }, rs, nullptr, path));
    // Still 1 from the first export: a refusal stops before the query runs. The failing query uses
    // its own function and so does not count here.
    EXPECT_EQ(queried, 1);
    EXPECT_TRUE(svc.filesOpened().isEmpty());

    // A failure while the workbook is built is told as a failure to save it.
    reports::ExportSpec unknown = spec;
    unknown.columns[1].field = QStringLiteral("NoSuchField");
    svc.clearRecords();
    EXPECT_FALSE(reports::ExcelReportExport({}, [] { return true; }, [&] { return unknown; }, rs, nullptr, path));
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Cannot Export"));
    EXPECT_TRUE(svc.lastMessage().text.startsWith(QStringLiteral("The workbook could not be made.\n\n")));
    EXPECT_TRUE(svc.lastMessage().text.contains(QStringLiteral("NoSuchField"))) << svc.lastMessage().text.toStdString();
    EXPECT_EQ(svc.lastMessage().icon, ui::Icon::Critical);
    EXPECT_TRUE(svc.filesOpened().isEmpty());
}

// A code column writes a whole number in the general format wherever the stored code is one,
// as an integer or as its text; a code that is not (a leading zero, a letter) keeps its text.
TEST(ReportMechanicsExport, CodesAreWholeNumbersWhereTheyAreNumeric)
{
    ui::ScriptedService svc;
    ui::ScopedService use{svc};
    fixtures::TestDatabase db;
    struct Case {
        const char* stored; // as SQL
        bool text;          // written as text
        const char* value;  // as the sheet holds it
    };
    // The quoted digits '21001002' come out as a number just like the bare integer, whereas
    // '00123' stays text because a number would drop its leading zeros.
    const Case cases[] = {
        {"12001002", false, "12001002"},
        {"'21001002'", false, "21001002"},
        {"'00123'", true, "00123"},
        {"'C-7'", true, "C-7"},
    };
    QStringList selects;
    for (const Case& c : cases)
        selects << QStringLiteral("SELECT %1 AS Code").arg(QString::fromLatin1(c.stored));
    db::Recordset rs = db::Recordset::open(db.conn(), selects.join(QStringLiteral(" UNION ALL ")));
    reports::ExportSpec spec;
    spec.title = QStringLiteral("Party Sale Summary");
    spec.columns = {reports::codeColumn(QStringLiteral("Party Code"), 15, QStringLiteral("Code"))};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("codes.xlsx"));
    ASSERT_TRUE(reports::ExcelReportExport({}, [] { return true; }, [&] { return spec; }, rs, nullptr, path));
    const fixtures::SheetReader sheet(path);
    // Data starts in row 5 here, one row higher than in the ledger test, whose spec also has a
    // line of empty strings ahead of its data. The rows are then read in the order of the cases.
    int row = 5;
    for (const Case& c : cases) {
        const QString cell = QStringLiteral("A%1").arg(row++);
        EXPECT_EQ(sheet.at(cell).isString, c.text) << c.stored;
        EXPECT_EQ(sheet.at(cell).value, QString::fromLatin1(c.value)) << c.stored;
        // Numbers get the general format too, so a code such as 12001002 shows without separators
        // or decimals.
        EXPECT_EQ(sheet.at(cell).numberFormat, QStringLiteral("General")) << c.stored;
    }
}

// The wait notice is gone before any message of the export: no program to open the workbook,
// a workbook that cannot be saved, one that cannot be made.
TEST(ReportMechanicsExport, TheWaitNoticeIsGoneBeforeAnyMessage)
{
    fixtures::TestDatabase db;
    db::Recordset rs = db::Recordset::open(db.conn(), QStringLiteral("SELECT 'A-7' AS Ref"));
    QWidget form;
    form.resize(600, 400);
    QLabel* notice = reports::excelWaitNotice(&form);
    // A child widget of a hidden window is never visible in Qt, so the form must be shown or the
    // notice would look gone in every case.
    form.show();
    QTemporaryDir dir;
    struct Case {
        const char* name;
        bool programsFail;
        QString path;
        QString field;
        QString title;
    };
    // The cases fail at three different stages: after the workbook is saved, when it is to be
    // opened; while saving, as the folder does not exist; and while building, as the field is
    // unknown.
    const Case cases[] = {
        {"no program opens it", true, dir.filePath(QStringLiteral("ledger.xlsx")), QStringLiteral("Ref"),
         QStringLiteral("Cannot Open Workbook")},
        {"it cannot be saved", false, dir.filePath(QStringLiteral("no such folder/ledger.xlsx")), QStringLiteral("Ref"),
         QStringLiteral("Cannot Export")},
        {"it cannot be made", false, dir.filePath(QStringLiteral("ledger.xlsx")), QStringLiteral("NoSuchField"),
         QStringLiteral("Cannot Export")},
    };
    for (const Case& c : cases) {
        // A fresh service for every case starts with no messages, so the title list compared below
        // holds this case's alone.
        ui::ScriptedService svc;
        svc.setProgramsFail(c.programsFail);
        // As each message comes: whether the wait notice is on screen or the wait cursor still set.
        QList<bool> waiting;
        // The state is sampled at the moment the message comes, since after the export returns the
        // notice would be gone whether it had been hidden before the message or after it.
        svc.setMessageHook([&](const QString&, const QString&) {
            waiting << (notice->isVisible() || QApplication::overrideCursor() != nullptr);
        });
        ui::ScopedService use{svc};
        reports::ExportSpec spec;
        spec.title = QStringLiteral("Cash in Hand");
        spec.columns = {{{QStringLiteral("Reference No."), sheet::Kind::Text, 12}, c.field}};
        reports::ExcelReportExport({}, [] { return true; }, [&] { return spec; }, rs, notice, c.path);
        EXPECT_EQ(svc.messageTitles(), QStringList{c.title}) << c.name;
        // A single false means both that exactly one message came and that neither the notice nor
        // the wait cursor was left when it did.
        EXPECT_EQ(waiting, QList<bool>{false}) << c.name;
        EXPECT_FALSE(notice->isVisible()) << c.name;
        // The override cursor belongs to the whole application, so one left set would carry over
        // into the next case and into later tests.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << c.name;
    }
}

} // namespace

// The employees register driven as a user would: add, save, the editing lock, the leaving
// date, departments and the delete guards.

#include "ListFormFixture.h"

#include "accounts/Employees.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The tests drive the form through its widgets and judge the outcome both on screen and by reading
// the tables with SQL. The form counts as locked while an edit is pending, which browsing()
// reports.
class EmployeesTest : public ListFormTest {
protected:
    // Tests put their rows into the table before calling this, and the list then shows them with
    // no further step. The caller owns the form.
    std::unique_ptr<accounts::Employees> open()
    {
        auto f = std::make_unique<accounts::Employees>(*parent);
        showActive(f.get());
        return f;
    }

    // Sets only the name and department and leaves the other columns to the table. The new EmpID
    // is read straight after the insert, before another one can replace it.
    qint64 addEmployee(const QString& name, const QString& department = {})
    {
        db.conn().execute(QStringLiteral("INSERT INTO Employees (EmpName, Department) VALUES (?, ?)"),
                          {name, department});
        return db.conn().lastInsertId();
    }

    // True only when the list and both buttons are enabled. A false result therefore shows that at
    // least one of them is locked, not that all three are.
    static bool browsing(const accounts::Employees& f)
    {
        return f.EmpList->isEnabled() && f.AddBttn->isEnabled() && f.DelBttn->isEnabled();
    }

    // The user clicks into the box (its text is selected) and types over it.
    static void retype(QLineEdit* box, const QString& text)
    {
        box->setFocus(Qt::MouseFocusReason);
        box->selectAll();
        QTest::keyClicks(box, text);
    }
};

TEST_F(EmployeesTest, ListsEveryEmployeeByNameAndShowsTheFirst)
{
    // Aslam sorts ahead of the two delivered employees, so he is the one shown on opening.
    addEmployee(QStringLiteral("Aslam"), QStringLiteral("Sales"));
    const auto f = open();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Employees"));
    EXPECT_EQ(rows(f->EmpList), QStringList({"Aslam", "Office Sales", "Proprietor"}));
    EXPECT_EQ(f->EmpTxt[0]->text(), QStringLiteral("Aslam"));
    EXPECT_EQ(f->EmpDeptt->currentText(), QStringLiteral("Sales"));
    // This slot of the array has no box, so code that loops over EmpTxt must allow for a null
    // pointer.
    EXPECT_EQ(f->EmpTxt[8], nullptr);
    EXPECT_TRUE(browsing(*f));
    clickRow(f->EmpList, QStringLiteral("Proprietor"));
    EXPECT_EQ(f->EmpTxt[7]->text(), QStringLiteral("Proprietor")); // designation
    EXPECT_EQ(f->EmpID->text(), QStringLiteral("1"));
    EXPECT_TRUE(browsing(*f));
}

TEST_F(EmployeesTest, NewEmployeeWithOnlyANameStoresEmptyTextsTodayAndInService)
{
    const auto f = open();
    f->AddBttn->click();
    EXPECT_FALSE(browsing(*f));
    // All three dates start at the test database's day, 2026-12-12 in the stored row below,
    // including the leaving date that cannot be edited yet.
    EXPECT_EQ(f->DoB->date(), db.today());
    EXPECT_EQ(f->JDt->date(), db.today());
    EXPECT_EQ(f->LDt->date(), db.today());
    EXPECT_FALSE(f->StatusOpt->isChecked());
    EXPECT_FALSE(f->LDt->isEnabled());
    QTest::keyClicks(f->EmpTxt[0], QStringLiteral("Bilal"));
    f->SaveBttn->click();
    EXPECT_TRUE(svc.messages().isEmpty());
    EXPECT_TRUE(browsing(*f));

    // The order of the columns matters to the checks: 0 is the id, 1 to 10 are the texts, 11 to 13
    // the dates and 14 the status.
    const db::ResultSet r = db.conn().select(QStringLiteral(
        "SELECT EmpID, FatherName, Address, Telephone, EMail, NICNo, Department, Designation, Salary, Remarks, "
        "Reference, DateofBirth, DateJoin, DateLeft, Status FROM Employees WHERE EmpName = 'Bilal'"));
    ASSERT_EQ(r.rows.size(), 1u);
    const auto& row = r.rows.front();
    // Salary is column 8 and so among the texts: left blank, it is stored as an empty text and not
    // as 0.
    for (int c = 1; c <= 10; ++c)
        EXPECT_EQ(row[std::size_t(c)], QVariant(QString())) << r.columns[c].toStdString();
    EXPECT_EQ(row[11].toString(), QStringLiteral("2026-12-12"));
    EXPECT_EQ(row[12].toString(), QStringLiteral("2026-12-12"));
    EXPECT_EQ(row[13].toString(), QStringLiteral("2026-12-12"));
    EXPECT_EQ(row[14].toLongLong(), 0);
    // The saved employee stays current, at the end of the list until it is read again.
    EXPECT_EQ(f->EmpID->text(), row[0].toString());
    EXPECT_EQ(rows(f->EmpList), QStringList({"Office Sales", "Proprietor", "Bilal"}));
}

TEST_F(EmployeesTest, SaveWithoutANameIsRefused)
{
    const auto f = open();
    f->AddBttn->click();
    // Another box is filled in, so the refusal is due to the missing name and not to an untouched
    // form. The form stays locked afterwards, with the new record still unsaved.
    QTest::keyClicks(f->EmpTxt[1], QStringLiteral("Father"));
    f->SaveBttn->click();
    EXPECT_EQ(svc.lastMessage().text, QStringLiteral("Give employee name to save record."));
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Cannot Save"));
    EXPECT_EQ(svc.lastMessage().icon, ui::Icon::Information);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Employees")), 2);
    EXPECT_FALSE(browsing(*f));
}

TEST_F(EmployeesTest, ChangedDetailsAreWrittenToTheShownEmployee)
{
    const auto f = open();
    clickRow(f->EmpList, QStringLiteral("Proprietor"));
    // Typing into a box is enough to lock the list, before anything is saved.
    retype(f->EmpTxt[3], QStringLiteral("042-111"));
    EXPECT_FALSE(browsing(*f));
    f->EmpDeptt->setEditText(QStringLiteral("Board"));
    f->SaveBttn->click();
    EXPECT_TRUE(browsing(*f));
    // Reads back a box that was not touched as well: Designation must keep its value while
    // Telephone and Department change.
    const db::ResultSet r = db.conn().select(
        QStringLiteral("SELECT EmpName, Telephone, Department, Designation FROM Employees WHERE EmpID = 1"));
    EXPECT_EQ(r.rows.front(), (std::vector<QVariant>{QStringLiteral("Proprietor"), QStringLiteral("042-111"),
                                                     QStringLiteral("Board"), QStringLiteral("Proprietor")}));
}

TEST_F(EmployeesTest, JobLeftEnablesTheLeavingDateAndLocksTheList)
{
    const auto f = open();
    EXPECT_FALSE(f->LDt->isEnabled());
    // One click does two things: it opens the leaving date for editing and starts an edit. The
    // second click below closes the date again.
    f->StatusOpt->click();
    EXPECT_TRUE(f->LDt->isEnabled());
    EXPECT_FALSE(browsing(*f));
    f->StatusOpt->click();
    EXPECT_FALSE(f->LDt->isEnabled());
    // The leaving date is written even while the box is clear.
    f->LDt->setDate(QDate(2026, 11, 30));
    // setDate() works on a disabled box, since disabling only stops the user. The row ends up with
    // a leaving date of 2026-11-30 and Status 0, so the date alone does not tell that somebody has
    // left; Status does.
    f->SaveBttn->click();
    EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT DateLeft FROM Employees WHERE EmpName = 'Office Sales'")).toString(),
              QStringLiteral("2026-11-30"));
    EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT Status FROM Employees WHERE EmpName = 'Office Sales'")).toLongLong(), 0);
}

TEST_F(EmployeesTest, LeavingDateFollowsTheShownEmployee)
{
    const qint64 gone = addEmployee(QStringLiteral("Zafar"));
    // Written straight to the table, so the tick and the enabled date can only come from showing
    // the row, not from a click on the box.
    db.conn().execute(QStringLiteral("UPDATE Employees SET Status = 1, DateLeft = '2026-08-31' WHERE EmpID = ?"), {gone});
    const auto f = open();
    clickRow(f->EmpList, QStringLiteral("Zafar"));
    EXPECT_TRUE(f->StatusOpt->isChecked());
    EXPECT_TRUE(f->LDt->isEnabled());
    EXPECT_EQ(f->LDt->date(), QDate(2026, 8, 31));
    EXPECT_TRUE(browsing(*f)); // showing a row is no edit
    clickRow(f->EmpList, QStringLiteral("Proprietor"));
    // Moving on to somebody still in service must disable the date again, or it would stay open
    // from the row before.
    EXPECT_FALSE(f->LDt->isEnabled());
}

TEST_F(EmployeesTest, ChangingADateLocksAndCancelShowsTheFirstEmployee)
{
    const auto f = open();
    // Proprietor is second in the list, so the test can tell a cancel that returns to the first
    // employee from one that stays on the edited one.
    clickRow(f->EmpList, QStringLiteral("Proprietor"));
    f->JDt->setDate(QDate(2020, 1, 1));
    EXPECT_FALSE(browsing(*f));
    f->CancelBttn->click();
    EXPECT_TRUE(browsing(*f));
    EXPECT_EQ(f->EmpTxt[0]->text(), QStringLiteral("Office Sales"));
    // The column had no value before the edit and still has none, so the changed date was never
    // written.
    EXPECT_TRUE(db.conn().scalar(QStringLiteral("SELECT DateJoin FROM Employees WHERE EmpID = 1")).isNull());
}

TEST_F(EmployeesTest, DepartmentTypedForOneEmployeeIsOfferedNextTime)
{
    const auto f = open();
    // Reads the box afresh on each call, so the same helper serves before and after the save.
    auto offered = [&] {
        QStringList items;
        for (int i = 0; i < f->EmpDeptt->count(); ++i)
            items << f->EmpDeptt->itemText(i);
        return items;
    };
    EXPECT_EQ(offered(), QStringList({"Management", "Sales"}));
    // The first employee, Office Sales, was the only one in Sales. After the save nobody is, so
    // that name drops out of the list and Accounts takes its place.
    f->EmpDeptt->setEditText(QStringLiteral("Accounts"));
    f->SaveBttn->click();
    clickRow(f->EmpList, QStringLiteral("Proprietor"));
    f->EmpDeptt->setFocus();
    EXPECT_EQ(offered(), QStringList({"Accounts", "Management"}));
    EXPECT_EQ(f->EmpDeptt->currentText(), QStringLiteral("Management")); // the box keeps its text
}

// One reason to refuse a deletion and the message it must give. cancelledOtherYear has an effect
// only when document is set, and name labels a failed check.
struct DeleteGuardCase {
    const char* name;
    bool document;
    bool cancelledOtherYear;
    bool account;
    const char* message;
};

TEST_F(EmployeesTest, DeleteIsRefusedWhileADocumentOrAccountNamesTheEmployee)
{
    const DeleteGuardCase cases[] = {
        {"document", true, false, false, "There have been transactions recorded for the selected employee."},
        {"cancelled document of another year", true, true, false,
         "There have been transactions recorded for the selected employee."},
        {"account manager", false, false, true, "There have been customers linked with the selected employee."},
    };
    for (const DeleteGuardCase& c : cases) {
        // Aaqib sorts first, so the form opens on him and the delete button needs no row to be
        // chosen first; the check on EmpID confirms it.
        const qint64 id = addEmployee(QStringLiteral("Aaqib"));
        if (c.document) {
            fixtures::Document doc;
            doc.tranType = 32;
            doc.empId = int(id);
            // One flag changes two things: the document is cancelled and moves from year 1 to year
            // 7. The guard must therefore look at documents whatever their year or state.
            doc.cancelled = c.cancelledOtherYear;
            doc.fyid = c.cancelledOtherYear ? 7 : 1;
            db.addDocument(doc);
        }
        if (c.account) {
            const qint64 acc = db.addAccount(12001, QStringLiteral("Managed Customer"));
            // The link is the EmpID on the account row; no document is involved, so the other
            // message is expected.
            db.conn().execute(QStringLiteral("UPDATE AccLevel3 SET EmpID = ? WHERE AccCode = ?"), {id, acc});
        }
        // Messages from the case before would otherwise be counted in the check on the titles.
        svc.clearRecords();
        const auto f = open();
        EXPECT_EQ(f->EmpID->text(), QString::number(id)) << c.name;
        f->DelBttn->click();
        EXPECT_EQ(svc.messageTitles(), QStringList({"Cannot Delete"})) << c.name;
        EXPECT_EQ(svc.lastMessage().text, QString::fromUtf8(c.message)) << c.name;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Employees WHERE EmpID = ?"), {id}), 1) << c.name;
        // Clears whatever this case added that names an employee, then the employee, so the next
        // Aaqib is the only one and is judged by his own links. The account itself stays, with its
        // EmpID set back to 0.
        db.conn().execute(QStringLiteral("DELETE FROM Transactions"));
        db.conn().execute(QStringLiteral("UPDATE AccLevel3 SET EmpID = 0"));
        db.conn().execute(QStringLiteral("DELETE FROM Employees WHERE EmpID = ?"), {id});
    }
}

TEST_F(EmployeesTest, TheLastEmployeeCannotBeDeleted)
{
    // Only Proprietor is left. The refusal is the last message, so no confirmation question
    // follows it, and the cursor goes to the name box.
    db.conn().execute(QStringLiteral("DELETE FROM Employees WHERE EmpID = 2"));
    const auto f = open();
    f->DelBttn->click();
    EXPECT_EQ(svc.lastMessage().text, QStringLiteral("You cannot delete the last employee in record."));
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Cannot Delete"));
    EXPECT_TRUE(f->EmpTxt[0]->hasFocus());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Employees")), 1);
}

TEST_F(EmployeesTest, UnusedEmployeeIsDeletedAfterYes)
{
    const auto f = open();
    clickRow(f->EmpList, QStringLiteral("Proprietor"));
    // The answer is queued before the click because the question is asked and answered while the
    // click is being handled.
    svc.queueAnswer(ui::Button::No);
    f->DelBttn->click();
    EXPECT_EQ(svc.lastMessage().text, QStringLiteral("Are you sure, you want to delete this employee, Proprietor?"));
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Delete Confirmation"));
    EXPECT_EQ(svc.lastMessage().buttons, ui::Buttons::YesNoDefaultNo);
    EXPECT_EQ(svc.lastMessage().defaultButton, ui::Button::No);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Employees")), 2);
    // The same employee is still shown after the No, so a second click asks about him again. After
    // the Yes the list and the boxes move to the remaining employee.
    svc.queueAnswer(ui::Button::Yes);
    f->DelBttn->click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Employees WHERE EmpID = 1")), 0);
    EXPECT_EQ(rows(f->EmpList), QStringList({"Office Sales"}));
    EXPECT_EQ(f->EmpTxt[0]->text(), QStringLiteral("Office Sales"));
}

TEST_F(EmployeesTest, TwoEmployeesMayShareAName)
{
    const auto f = open();
    f->AddBttn->click();
    // An employee of this name exists already. The save goes through without a message, so only
    // EmpID tells the two apart, and a query by name may return more than one row.
    QTest::keyClicks(f->EmpTxt[0], QStringLiteral("Proprietor"));
    f->SaveBttn->click();
    EXPECT_TRUE(svc.messages().isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Employees WHERE EmpName = 'Proprietor'")), 2);
}

} // namespace

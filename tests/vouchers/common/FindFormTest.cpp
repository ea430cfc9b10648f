// The find form of sale invoices: which documents each criterion finds, the refusals and
// sorting. Opening the chosen document is tested with the sale invoice form.

#include "fixtures/LoggedIn.h"
#include "fixtures/TabWalk.h"
#include "fixtures/TestDatabase.h"
#include "platform/ui/ScriptedService.h"
#include "shell/Parent.h"
#include "vouchers/common/FindForm.h"
#include "vouchers/common/FindRules.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using text::Money;

namespace {

// Seeds a database with four sale invoices of one year and two documents that must stay out of the
// list, then tests finding at two levels. Some tests call the query rules directly and read the
// serial numbers through serials(); others open the form on the logged-in main window, drive it
// through search() or its widgets, and read the grid's model back. Both levels share the same
// rows, so the expected lists follow from SetUp. A form refers to the main window and must be gone
// before TearDown releases it.
class FindFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The current folder belongs to the whole process, so it is kept here for TearDown to put
        // back; otherwise later tests would start in this test's folder.
        m_oldFolder = QDir::currentPath();
        QDir::setCurrent(db.folder());
        parent = fixtures::loggedIn(db.path(), {.currencyName = {}, .currencySymbol = {}, .location = 0});
        parent->MDIForm_Load();
        // The year's invoices (kind 32) and what must never be listed.
        invoice(1, QDate(2026, 8, 1), "Ali Traders", "30", Money::units(1500));
        // Raw amounts count ten-thousandths: 10005000 / 10000 = 1000.50. The amount cases look for
        // it with and without the thousands comma.
        invoice(2, QDate(2026, 8, 3), "Bali & Co", "300", Money::fromRaw(10005000)); // 1,000.50
        // The name holds both SQL LIKE wildcards and a quote, so a search that failed to escape
        // them would find the wrong rows or break the statement.
        invoice(3, QDate(2026, 8, 2), "50%_'s Store", "0", Money::units(75));
        // A cancelled invoice stays in the list and can be found; only its Status cell differs.
        cancelledNo4 = invoice(4, QDate(2026, 9, 9), "Karachi Mart", "30", Money::units(20));
        db.setCancelled(cancelledNo4, true);
        // The name contains "ali" on purpose: the customer search expects only 1 and 2, which
        // shows that a criterion is limited to the year just as the full list is.
        fixtures::Document otherYear;
        otherYear.tranType = 32;
        otherYear.docNo = 5;
        otherYear.date = QDate(2025, 8, 1);
        otherYear.fyid = 2;
        otherYear.text1 = QStringLiteral("Ali Old");
        db.addDocument(otherYear);
        db.addDocument(22, 6, QDate(2026, 8, 1)); // a purchase bill
        // Invoice 1 alone gets order and challan details. D2 and D2Date hold the wildcard
        // characters themselves, so that typing them has a literal match to find.
        db.conn().execute(QStringLiteral("UPDATE Transactions SET D1 = 'PO-7', D1Date = '01-08-2026', "
                                         "D2 = '%', D2Date = '_' WHERE DocNo = 1 AND TranType = 32"));
    }

    void TearDown() override
    {
        // Undoes SetUp in reverse: the main window goes while the current folder is still the
        // database's.
        parent.reset();
        QDir::setCurrent(m_oldFolder);
    }

    // Adds a sale invoice and returns its database key, which is not its serial number. The year
    // is left at the fixture's default, which the queries for year 1 find.
    qint64 invoice(qint64 docNo, const QDate& date, const char* customer, const char* terms, Money amount)
    {
        fixtures::Document d;
        d.tranType = 32;
        d.docNo = docNo;
        d.date = date;
        d.text1 = QString::fromUtf8(customer);
        d.nature = QString::fromUtf8(terms);
        d.amount = amount;
        return db.addDocument(d);
    }

    // Serial numbers the rules' query lists, in order.
    QList<qint64> serials(const vouchers::FindQuery& q)
    {
        QList<qint64> out;
        auto rs = db::Recordset::open(db.conn(), q.sql, q.params);
        // When nothing is found first() is false, so the result is an empty list, as the "3%" case
        // expects.
        for (bool on = rs.first(); on; on = rs.next())
            out << rs.value("DocNo").toLongLong();
        return out;
    }

    // What the grid shows, one line per row, cells joined by " | ".
    static QStringList shown(const vouchers::FindForm& f)
    {
        QStringList out;
        const QAbstractItemModel* m = f.TranGrid->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c)
                cells << m->index(r, c).data().toString();
            out << cells.join(QStringLiteral(" | "));
        }
        return out;
    }

    // Reads the first column from the grid's model, so the order is the one displayed, after any
    // sorting.
    static QList<qint64> shownSerials(const vouchers::FindForm& f)
    {
        QList<qint64> out;
        const QAbstractItemModel* m = f.TranGrid->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, 0).data().toLongLong();
        return out;
    }

    // The form must be shown and active: the tests ask for isVisible() and for the application's
    // focus widget, and neither would answer as expected otherwise.
    std::unique_ptr<vouchers::FindForm> openForm()
    {
        auto f = std::make_unique<vouchers::FindForm>(*parent, vouchers::saleInvoiceFind());
        f->show();
        QApplication::setActiveWindow(f.get());
        return f;
    }

    // The criterion is an index into ColList, chosen before the value is typed. Criterion 1 takes
    // its value from the date picker, so this helper does not serve it.
    static void search(vouchers::FindForm& f, int criterion, const QString& value)
    {
        f.ColList->setCurrentIndex(criterion);
        f.ValueBox->setText(value);
        QTest::mouseClick(f.FindBttn, Qt::LeftButton);
    }

    // Members are destroyed in reverse order, so the scoped registration ends before the service
    // it refers to, and the database outlives both.
    fixtures::TestDatabase db;
    ui::ScriptedService service;
    ui::ScopedService scoped{service};
    std::unique_ptr<shell::Parent> parent;
    qint64 cancelledNo4 = 0;

private:
    QString m_oldFolder;
};

// Criteria are numbered as in the form's list: 0 serial, 1 date, 2 terms, 3 and 4 purchase order
// number and date, 5 and 6 challan number and date, 7 customer, 8 amount. The cases set whole
// matches against partial ones: terms "30" finds 1 and 4 but not the "300" of 2, while "ali" finds
// both Ali Traders and Bali & Co.
TEST_F(FindFormTest, EachCriterionFindsWhatItSaysAndTypedWildcardsAreLiteral)
{
    const vouchers::FindKind kind = vouchers::saleInvoiceFind();
    struct Case {
        int criterion;
        QString value;
        QList<qint64> found;
    };
    const QList<Case> cases = {
        {0, "2", {2}},
        {0, " 3 ", {3}},
        {2, "30", {1, 4}},          // terms match whole: "300" is not "30"
        {2, "3%", {}},              // a typed % is not a wildcard
        {3, "po-7", {1}},           // without regard to case
        {4, "01-08-2026", {1}},
        {5, "%", {1}},              // the stored "%" itself, nothing else
        {6, "_", {1}},
        {7, "ali", {1, 2}},         // a part of the name: Ali Traders, Bali & Co
        {7, "%_'", {3}},
        {7, "'s", {3}},
        {8, "1,000.50", {2}},
        {8, "1000.5", {2}},
        {8, "75", {3}},
    };
    for (const Case& c : cases) {
        QString refusal;
        // The date argument is left null, since these criteria search by the typed text.
        const auto q = vouchers::findCriterionQuery(kind, 1, c.criterion, c.value, QDate(), &refusal);
        ASSERT_TRUE(q.has_value()) << c.criterion << " " << c.value.toStdString();
        EXPECT_EQ(serials(*q), c.found) << c.criterion << " " << c.value.toStdString();
        EXPECT_TRUE(refusal.isEmpty());
    }
    // The date criterion never refuses; only the year's invoices of the kind are listed.
    const auto byDate = vouchers::findCriterionQuery(kind, 1, 1, QString(), QDate(2026, 8, 1), nullptr);
    ASSERT_TRUE(byDate);
    // The purchase bill bears the same date, so finding 1 alone shows that the kind is checked
    // too.
    EXPECT_EQ(serials(*byDate), QList<qint64>({1}));
    EXPECT_EQ(serials(vouchers::findListQuery(kind, 1)), QList<qint64>({1, 2, 3, 4}));
}

// Each message stands at the same index as its case, so a case added to one list needs its message
// added to the other at the same place.
TEST_F(FindFormTest, ValuesThatCannotBeSearchedAreRefusedWithTheCriterionsMessage)
{
    const vouchers::FindKind kind = vouchers::saleInvoiceFind();
    const QList<std::pair<int, QString>> cases = {
        {0, "12a"}, {0, ""}, {2, ""}, {3, ""}, {4, ""}, {5, ""}, {6, ""}, {7, ""}, {8, "abc"},
    };
    const QStringList messages = {
        "Give serial no. to find.", "Give serial no. to find.", "Give terms of payment to find.",
        "Give purchase order no. to find.", "Give purchase order date to find.",
        "Give delivery challan no. to find.", "Give delivery challan date to find.",
        "Give customer name to find.", "Give amount to find.",
    };
    for (int i = 0; i < cases.size(); ++i) {
        // A fresh string for each case, so that an earlier message cannot pass for this one.
        QString refusal;
        EXPECT_FALSE(vouchers::findCriterionQuery(kind, 1, cases[i].first, cases[i].second, QDate(), &refusal));
        EXPECT_EQ(refusal, messages[i]) << cases[i].second.toStdString();
    }
}

// The list needs a matching user and location for each document but not an employee, so 2 and 3
// drop out while 1 stays. The updates select by DocNo alone, which is enough because SetUp gives
// every document a different number.
TEST_F(FindFormTest, ADocumentWithoutItsUsersOrLocationIsNotListedOneWithoutEmployeeIs)
{
    db.conn().execute(QStringLiteral("UPDATE Transactions SET UserEdited = 99 WHERE DocNo = 2"));
    db.conn().execute(QStringLiteral("UPDATE Transactions SET LocationFrom = 77 WHERE DocNo = 3"));
    db.conn().execute(QStringLiteral("UPDATE Transactions SET EmpID = 555 WHERE DocNo = 1"));
    EXPECT_EQ(serials(vouchers::findListQuery(vouchers::saleInvoiceFind(), 1)), QList<qint64>({1, 4}));
}

TEST_F(FindFormTest, OpensOnTheYearsInvoicesInSerialOrderWithTheirColumns)
{
    const auto f = openForm();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Find Sales"));
    QStringList headers;
    for (int c = 0; c < f->TranGrid->model()->columnCount(); ++c)
        headers << f->TranGrid->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, QStringList({"Serial No.", "Date", "P. O. No.", "P. O. Date", "D. C. No.",
                                    "D. C. Date", "Customer", "Credit Days", "Amount", "Status"}));
    // Amounts are shown with two decimals and no thousands comma, although a search accepts the
    // comma.
    EXPECT_EQ(shown(*f), QStringList({
                             "1 | 01-08-2026 | PO-7 | 01-08-2026 | % | _ | Ali Traders | 30 | 1500.00 | ",
                             "2 | 03-08-2026 |  |  |  |  | Bali & Co | 300 | 1000.50 | ",
                             "3 | 02-08-2026 |  |  |  |  | 50%_'s Store | 0 | 75.00 | ",
                             "4 | 09-09-2026 |  |  |  |  | Karachi Mart | 30 | 20.00 | Cancelled",
                         }));
    EXPECT_EQ(f->ColList->currentText(), QStringLiteral("Serial No."));
    EXPECT_TRUE(f->ValueBox->isVisible());
    EXPECT_FALSE(f->TrDate->isVisible());
    EXPECT_EQ(f->TrDate->date(), QDate(2026, 12, 12));
    // The audit line follows the selected row.
    EXPECT_EQ(f->ChqBank->text(), QStringLiteral("Administrator"));
    // TranNo holds the database key of the selected row, not the serial number in the grid, so it
    // is compared with a fresh lookup.
    EXPECT_EQ(f->TranNo->text(), QString::number(db.conn().scalar("SELECT TranNo FROM Transactions WHERE DocNo = 1 AND TranType = 32").toLongLong()));

    // Index 1 is the date criterion, which swaps the text box for the date picker.
    f->ColList->setCurrentIndex(1);
    EXPECT_FALSE(f->ValueBox->isVisible());
    EXPECT_TRUE(f->TrDate->isVisible());
}

// The arguments are today, then the year's first and last day, both of which count as inside.
// 30-06-2027 is therefore kept, while the day after the end and the day before the start both give
// 01-07-2026.
TEST_F(FindFormTest, TheDatePickerStartsOnTheYearsFirstDayWhenTodayIsOutsideIt)
{
    EXPECT_EQ(vouchers::findStartDate(QDate(2027, 7, 1), QDate(2026, 7, 1), QDate(2027, 6, 30)), QDate(2026, 7, 1));
    EXPECT_EQ(vouchers::findStartDate(QDate(2027, 6, 30), QDate(2026, 7, 1), QDate(2027, 6, 30)), QDate(2027, 6, 30));
    EXPECT_EQ(vouchers::findStartDate(QDate(2026, 6, 30), QDate(2026, 7, 1), QDate(2027, 6, 30)), QDate(2026, 7, 1));
}

TEST_F(FindFormTest, ARefusedSearchSaysWhyAndKeepsTheListThenRefreshListsTheYearAgain)
{
    const auto f = openForm();
    search(*f, 0, QStringLiteral("12a"));
    // Stops the test here if no message came, since the next lines read the first one.
    ASSERT_EQ(service.messages().size(), 1);
    EXPECT_EQ(service.messages()[0].text, QStringLiteral("Give serial no. to find."));
    EXPECT_EQ(service.messages()[0].title, QStringLiteral("Cannot Find"));
    EXPECT_EQ(service.messages()[0].icon, ui::Icon::Information);
    EXPECT_EQ(QApplication::focusWidget(), f->ValueBox);
    EXPECT_EQ(shownSerials(*f), QList<qint64>({1, 2, 3, 4}));

    search(*f, 7, QStringLiteral("ALI"));
    EXPECT_EQ(shownSerials(*f), QList<qint64>({1, 2}));
    // Refresh brings back the whole list but leaves the chosen criterion and the typed text as
    // they were.
    QTest::mouseClick(f->RefBttn, Qt::LeftButton);
    EXPECT_EQ(shownSerials(*f), QList<qint64>({1, 2, 3, 4}));
    EXPECT_EQ(f->ColList->currentText(), QStringLiteral("Customer Name"));
    EXPECT_EQ(f->ValueBox->text(), QStringLiteral("ALI"));
}

TEST_F(FindFormTest, HeaderClicksSortBySerialOrDateOnly)
{
    const auto f = openForm();
    QHeaderView* header = f->TranGrid->horizontalHeader();
    // The header's signal is emitted directly instead of clicking. By date, invoice 3 of 2 August
    // comes before invoice 2 of 3 August, hence 1, 3, 2, 4.
    emit header->sectionClicked(1);
    EXPECT_EQ(shownSerials(*f), QList<qint64>({1, 3, 2, 4}));
    emit header->sectionClicked(6); // Customer: nothing changes
    EXPECT_EQ(shownSerials(*f), QList<qint64>({1, 3, 2, 4}));
    emit header->sectionClicked(0);
    EXPECT_EQ(shownSerials(*f), QList<qint64>({1, 2, 3, 4}));
    // The selected row and its key agree after sorting.
    EXPECT_EQ(f->TranNo->text(), QString::number(db.conn().scalar("SELECT TranNo FROM Transactions WHERE DocNo = 1 AND TranType = 32").toLongLong()));
}

} // namespace

namespace {

// The date picker is not in the expected order because the form starts on the serial number, a
// criterion that takes text.
TEST_F(FindFormTest, TabWalksTheCriteriaThenTheList)
{
    vouchers::FindForm f(*parent, vouchers::saleInvoiceFind());
    const fixtures::TabWalk walk = fixtures::walkTabChain(&f);
    EXPECT_EQ(walk.faultText(), "") << walk.describe();
    EXPECT_EQ(walk.order(), "ColList, ValueBox, FindBttn, RefBttn, TranGrid");
}

} // namespace

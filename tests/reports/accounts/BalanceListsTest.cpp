// The customer, vendor and cash-and-bank balance lists: rows and totals for a period, the
// criteria (narrowing, refusals in the form's order), the printed list read back from its page
// model (with totals of billions, whole and apart), and the drill-down into the ledger with the
// right checked first.

#include "AccountBookFixture.h"
#include "fixtures/FormTyping.h"
#include "fixtures/LayoutFit.h"
#include "platform/ui/PickList.h"
#include "reports/accounts/AccLedgers.h"
#include "reports/accounts/BalanceLists.h"
#include "vouchers/cashbank/GeneralJournal.h"
#include "vouchers/cashbank/LedgerVoucherWindows.h"
#include "vouchers/common/AccountLineGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Drives the three balance list windows through their own buttons, dates and boxes, and compares
// what they show with literal text. SetUp writes one small set of books straight into the test
// database, open() brings up a window on them, and rows() and totals() flatten the grid and the
// total fields into strings joined by bars. Messages collect in svc and printed lists in previews,
// so a refusal or a printout is read from there after the click. The expected figures all rest on
// the entries made in SetUp, so a changed amount or date there alters them.
class BalanceListsTest : public AccountBookTest {
protected:
    void SetUp() override
    {
        AccountBookTest::SetUp();
        writeYearBook();
        // A trade customer in the North, managed by the office's sales employee, and a
        // supplier and a bank account.
        db.conn().execute(QStringLiteral("INSERT INTO Regions1 (Region1ID, Region1Name) VALUES (2, 'North')"));
        // The sub region names region 2 as its parent, and the UPDATE below places the customer in
        // both, so the region and sub region criteria can be met together.
        db.conn().execute(QStringLiteral("INSERT INTO Regions2 (Region2ID, Region2Name, Region1ID) VALUES (5, 'Hills', 2)"));
        db.conn().execute(QStringLiteral("INSERT INTO bizsectors (SectorID, SectorName) VALUES (3, 'Retail')"));
        // The account codes build on the type codes: the new type under 120 becomes 12002 and its
        // first account 12002001, the code spelled out in the expected rows.
        const int trade = db.addSubType(120, QStringLiteral("Trade Customers"));
        tradeCustomer = db.addAccount(trade, QStringLiteral("Bilal Traders"));
        db.conn().execute(QStringLiteral("UPDATE AccLevel3 SET EmpID = 2, SectorID = 3, Region1ID = 2, Region2ID = 5 "
                                         "WHERE AccCode = ?"),
                          {tradeCustomer});
        supplier = db.addAccount(21001, QStringLiteral("Zed Supplies"));
        const int banks = db.addSubType(110, QStringLiteral("Bank Accounts"));
        bank = db.addAccount(banks, QStringLiteral("City Bank"));
        // The journal balances, 1234.50 = 1000.00 + 234.50, and puts one movement in each of the
        // three lists. Its date, 5 November, lies inside the year to date but after the short
        // period tried in the first test.
        const qint64 jv = db.addDocument(41, 1, QDate(2026, 11, 5));
        db.addDebit(jv, tradeCustomer, amount("1234.5"));
        db.addCredit(jv, supplier, amount("1000"));
        db.addCredit(jv, bank, amount("234.5"));
        // Fired by hand once the accounts are in, so the timer's work is done after these rows
        // exist and without waiting for the clock.
        parent->AccTimer.arm();
        parent->AccTimer.fireNow();
    }

    // The name must be that of a balance list: the cast gives null for another kind of window, and
    // the pointer is used at once.
    reports::BalanceList* open(const char* window)
    {
        auto* f = qobject_cast<reports::BalanceList*>(parent->openWindow(QString::fromLatin1(window)));
        f->show();
        // Qt reports a focus widget only within the active window, and the refusal test compares
        // it with the list at fault.
        QApplication::setActiveWindow(parent.get());
        return f;
    }

    // Reads the model's display text, not the query, so formatting is compared too. The eight
    // cells are code, name, opening amount and side, debit, credit, closing amount and side.
    static QStringList rows(reports::BalanceList* f)
    {
        QStringList out;
        const QAbstractItemModel* m = f->DetailGrid->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c)
                cells << m->data(m->index(r, c)).toString();
            out << cells.join(u'|');
        }
        return out;
    }

    // The texts are joined untrimmed, so the expected strings must keep the blanks around "Debit"
    // and "Credit".
    static QString totals(reports::BalanceList* f)
    {
        return QStringList{f->OpenBalance->text(), f->TotalDr->text(), f->TotalCr->text(), f->CloseBalance->text()}.join(u'|');
    }

    // Filled by SetUp from the codes addAccount returns; the expected rows repeat them as
    // literals.
    qint64 tradeCustomer = 0;
    qint64 supplier = 0;
    qint64 bank = 0;
};

TEST_F(BalanceListsTest, EachListOpensOnItsAccountsForTheYearToDate)
{
    struct Case {
        const char* window;
        const char* caption;
        QStringList rows;
        const char* totals;
    };
    // Amounts carry no sign; the side is told by the word beside them, and a zero balance reads
    // Debit. Customers: 320.00 + 1234.50 = 1554.50 debit, less 200.00 credit, closes at 1354.50
    // Debit. Cash and bank: 1000.00 + 200.00 - 234.50 = 965.50 Debit, although City Bank by itself
    // stands in credit.
    const Case cases[] = {
        {reports::CustomerBalancesWindow, "Customer Balances",
         {QStringLiteral("12001002|Ahmed Stores|0.00|Debit|320.00|200.00|120.00|Debit"),
          QStringLiteral("12002001|Bilal Traders|0.00|Debit|1234.50|0.00|1234.50|Debit")},
         "0.00  Debit |1554.50|200.00|1354.50  Debit "},
        {reports::VendorBalancesWindow, "Vendor Balances",
         {QStringLiteral("21001002|Zed Supplies|0.00|Debit|0.00|1000.00|1000.00|Credit")},
         "0.00  Debit |0.00|1000.00|1000.00 Credit "},
        {reports::CashBalancesWindow, "Cash & Bank Balances -- Liquidity Report",
         {QStringLiteral("10001001|Cash in Hand|1000.00|Debit|200.00|0.00|1200.00|Debit"),
          QStringLiteral("11001001|City Bank|0.00|Debit|0.00|234.50|234.50|Credit")},
         "1000.00  Debit |200.00|234.50|965.50  Debit "},
    };
    for (const Case& c : cases) {
        reports::BalanceList* f = open(c.window);
        EXPECT_EQ(f->windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_EQ(f->BalDt[0]->date(), QDate(2026, 7, 1));
        EXPECT_EQ(f->BalDt[1]->date(), db.today());
        EXPECT_EQ(f->TtlLbl->text(), QStringLiteral("Totals Rs."));
        EXPECT_EQ(rows(f), c.rows) << c.window;
        EXPECT_EQ(totals(f), QString::fromLatin1(c.totals)) << c.window;
    }
    // A period that ends before a movement: the customer whose balance is then zero drops out;
    // a to-date before the from-date gives the closing sums less the opening sums.
    reports::BalanceList* f = open(reports::CustomerBalancesWindow);
    // Ahmed Stores opens at 120.00, the balance before 20 September, and closes at 320.00, the
    // balance to 31 August. The credit column is therefore 0.00 - 200.00, shown as (200.00). Bilal
    // Traders first moves in November, so both its balances are zero and it is left out.
    f->BalDt[0]->setDate(QDate(2026, 9, 20));
    f->BalDt[1]->setDate(QDate(2026, 8, 31));
    f->ViewBttn->click();
    EXPECT_EQ(rows(f), QStringList{QStringLiteral("12001002|Ahmed Stores|120.00|Debit|0.00|(200.00)|320.00|Debit")});
    EXPECT_EQ(totals(f), QStringLiteral("120.00  Debit |0.00| (200.00)|320.00  Debit "));
    EXPECT_TRUE(svc.messages().isEmpty());
}

TEST_F(BalanceListsTest, CustomerCriteriaNarrowAndRefuseInTheFormsOrder)
{
    reports::BalanceList* f = open(reports::CustomerBalancesWindow);
    auto& box = f->SelectionOpt;
    EXPECT_FALSE(box[7]->isEnabled());
    for (int i : {0, 1, 4, 5, 6})
        box[size_t(i)]->setChecked(true);
    // Ticked after box 6, on which it depends: it starts disabled, and the end of this test shows
    // it cleared and disabled again with box 6.
    box[7]->setChecked(true);
    struct Step {
        QComboBox* list;
        const char* fix;
        const char* message;
        const char* title;
    };
    // The order of these rows is the order in which the form checks its criteria. Each fix
    // satisfies one check, so the next click must stop at the following row: once "Trade
    // Customers" is typed, the refusal moves on to the region.
    const Step steps[] = {
        {f->SubList, "Trade Customers", "Select a valid customer type to view report", "Invalid Customer Type"},
        {f->RegionList1, "North", "Select a valid region to view report", "Invalid Region"},
        {f->RegionList2, "Hills", "Select a valid region to view report", "Invalid Region"},
        {f->SectorList, "Retail", "Select a valid sector to view report", "Invalid Sector"},
        {f->EmpDeptt, "sales", "Select a valid department to view report", "Invalid Department"},
        {f->EmployeeList, "Office Sales", "Select a valid employee to print report", "Invalid Employee"},
    };
    for (const Step& s : steps) {
        // Cleared before each click, so a size of 1 proves that the form stops at the first bad
        // criterion and does not report the later ones as well.
        svc.clearRecords();
        f->ViewBttn->click();
        ASSERT_EQ(svc.messages().size(), 1) << s.message;
        EXPECT_EQ(svc.lastMessage().text, QString::fromLatin1(s.message));
        EXPECT_EQ(svc.lastMessage().title, QString::fromLatin1(s.title));
        // The refusal also puts the user in the list that needs correcting.
        EXPECT_EQ(QApplication::focusWidget(), s.list) << s.message;
        s.list->setEditText(QString::fromLatin1(s.fix));
    }
    svc.clearRecords();
    f->ViewBttn->click();
    EXPECT_TRUE(svc.messages().isEmpty());
    // Ahmed Stores is gone: the customer left is the one SetUp gave this type, region, sub region,
    // sector and employee.
    EXPECT_EQ(rows(f), QStringList{QStringLiteral("12002001|Bilal Traders|0.00|Debit|1234.50|0.00|1234.50|Debit")});
    // Another region leaves nobody; clearing the main region clears the sub region too.
    db.conn().execute(QStringLiteral("INSERT INTO Regions1 (Region1ID, Region1Name) VALUES (3, 'South')"));
    // Hills belongs to North, so the sub region is dropped before the main region changes.
    box[7]->setChecked(false);
    // The other criteria still stand and their one match is in North, so the view is empty and its
    // totals read zero, not blank.
    f->RegionList1->setEditText(QStringLiteral("General"));
    f->ViewBttn->click();
    EXPECT_TRUE(rows(f).isEmpty());
    EXPECT_EQ(totals(f), QStringLiteral("0.00  Debit |0.00|0.00|0.00  Debit "));
    box[6]->setChecked(true);
    box[7]->setChecked(true);
    box[6]->setChecked(false);
    EXPECT_FALSE(box[7]->isChecked());
    EXPECT_FALSE(box[7]->isEnabled());
    EXPECT_FALSE(f->RegionList2->isEnabled());
}

TEST_F(BalanceListsTest, VendorTypeRefusalAndPrintedList)
{
    reports::BalanceList* f = open(reports::VendorBalancesWindow);
    f->SelectionOpt[0]->setChecked(true);
    // Print applies the same check as View, and a refusal must leave no preview behind.
    f->PrintBttn->click();
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().text, QStringLiteral("Select a valid vendor type to view report"));
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Invalid Vendor Type"));
    EXPECT_TRUE(previews.empty());
    f->SubList->setEditText(QStringLiteral("General Suppliers"));
    // View is never clicked in this test, so the rows found in the grid afterwards come from Print
    // itself.
    f->PrintBttn->click();
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0].title, QStringLiteral("Vendors' Balances"));
    // Paper groups thousands, 1,000.00, where the grid shows 1000.00. A heading too long for its
    // column wraps, so its second line is read back as a line of its own.
    EXPECT_EQ(previews[0].text(), QStringLiteral("--- page 1 ---\n"
                                                 "Tarvo Traders\n"
                                                 "Vendors' Balances\n"
                                                 "From  July 01, 2026  To  December 12, 2026\n"
                                                 "Acc Code | Vendor Name | Opening | Debit | Credit | Closing\n"
                                                 "Balance | Balance\n"
                                                 "21001002 | Zed Supplies | 0.00 | Debit | 0.00 | 1,000.00 | 1,000.00 | Credit\n"
                                                 "Totals  Rs. | 0.00 | Debit | 0.00 | 1,000.00 | 1,000.00 | Credit\n"
                                                 "Date 12-12-2026 | Page  1  of  1 | Printed By: Admin"));
    // The grid keeps the rows printed.
    EXPECT_EQ(rows(f).size(), 1);
    EXPECT_TRUE(f->Balances().isOpen());
}

// Customers whose debits and credits run near two billion, entered through the journal voucher
// form as a user types them: the printed list shows every amount and total whole, each clear
// of its neighbours.
TEST_F(BalanceListsTest, CustomersOfBillionsPrintEveryTotalWhole)
{
    // The journal form can be opened by name only after its window is registered with the parent.
    vouchers::registerLedgerVoucherWindows(*parent);
    struct Line {
        qint64 code;
        const char* debit;
        const char* credit;
    };
    // A failed ASSERT inside this lambda leaves the lambda, not the test, which then runs on to
    // its later checks.
    const auto journal = [&](const QDate& day, std::initializer_list<Line> lines) {
        auto* jv = qobject_cast<vouchers::GeneralJournal*>(parent->openWindow(QStringLiteral("GeneralJournal")));
        ASSERT_NE(jv, nullptr);
        parent->show();
        fixtures::activateWindow(parent.get());
        jv->TrDate->setDate(day);
        int row = 0;
        for (const Line& l : lines) {
            // Takes row by reference and asks the model afresh each time, so the index follows the
            // loop and any change that typing makes to the grid.
            const auto cell = [&](int column) { return jv->Lines->Lines->index(row, column); };
            ASSERT_TRUE(fixtures::typeGridCell(jv->Grid, cell(vouchers::AccCodeCol), QString::number(l.code)));
            // An empty string marks the side of the line that is left untyped.
            if (*l.debit) {
                ASSERT_TRUE(fixtures::typeGridCell(jv->Grid, cell(vouchers::AccAmountCol), QString::fromLatin1(l.debit)));
            }
            if (*l.credit) {
                ASSERT_TRUE(fixtures::typeGridCell(jv->Grid, cell(vouchers::AccCreditCol), QString::fromLatin1(l.credit)));
            }
            ++row;
        }
        jv->Desc->setText(QStringLiteral("Billions"));
        jv->SaveBttn->click();
        // Closed after saving, so the next journal does not start in this one's window.
        jv->close();
    };
    // Before the period: both customers open with near two billion on the debit side.
    journal(QDate(2026, 8, 1),
            {{customer, "1999999999.99", ""}, {tradeCustomer, "1900000000", ""}, {Sales, "", "3899999999.99"}});
    // In it: another debit near two billion to one, a credit as large to the other.
    journal(QDate(2026, 11, 20),
            {{customer, "1950000000.50", ""}, {tradeCustomer, "", "1999999999.99"}, {Cash, "49999999.49", ""}});
    ASSERT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();

    reports::BalanceList* f = open(reports::CustomerBalancesWindow);
    // Moves the August journal into the opening balances, while SetUp's 1,234.50 of 5 November
    // stays in the period.
    f->BalDt[0]->setDate(QDate(2026, 10, 1));
    f->PrintBttn->click();
    ASSERT_EQ(previews.size(), 1u);
    // Ahmed Stores opens at 120.00 + 1,999,999,999.99 = 2,000,000,119.99. Bilal Traders changes
    // side: 1,900,000,000.00 + 1,234.50 - 1,999,999,999.99 leaves 99,998,765.49 Credit, which is
    // subtracted in the total, 3,950,000,120.49 - 99,998,765.49 = 3,850,001,355.00. That total
    // exceeds what a signed 32-bit integer can hold.
    EXPECT_EQ(previews[0].text(),
              QStringLiteral("--- page 1 ---\n"
                             "Tarvo Traders\n"
                             "Customers' Balances\n"
                             "From  October 01, 2026  To  December 12, 2026\n"
                             "Acc Code | Customer Name | Opening | Debit | Credit | Closing Balance\n"
                             "Balance\n"
                             "12001002 | Ahmed Stores | 2,000,000,119.99 | Debit | 1,950,000,000.50 | 0.00 | "
                             "3,950,000,120.49 | Debit\n"
                             "12002001 | Bilal Traders | 1,900,000,000.00 | Debit | 1,234.50 | 1,999,999,999.99 | "
                             "99,998,765.49 | Credit\n"
                             "Totals  Rs. | 3,900,000,119.99 | Debit | 1,950,001,235.00 | 1,999,999,999.99 | "
                             "3,850,001,355.00 | Debit\n"
                             "Date 12-12-2026 | Page  1  of  1 | Printed By: Admin"));
    // The text above is whole even where a column is too narrow to draw it, so the fit is checked
    // separately; an empty string means no fault was found.
    EXPECT_EQ(fixtures::fitFaults(QStringLiteral("AccBalRptCus"), previews[0]), QString());
}

TEST_F(BalanceListsTest, DoubleClickChecksTheRightFirstThenOpensTheLedger)
{
    reports::BalanceList* f = open(reports::CashBalancesWindow);
    const int clerk = db.addUser(QStringLiteral("Clerk"));
    db.setRightWithheld(240, clerk, true);
    // The right is withheld from this user alone, so the parent must be switched to the clerk
    // before the drill-down.
    parent->KLVXUser = std::uint8_t(clerk);
    f->DetailGrid_DblClick();
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Not Allowed"));
    EXPECT_EQ(parent->windows().find(QString::fromLatin1(reports::AccLedgersWindow)), nullptr);

    parent->KLVXUser = 1;
    // Row 1 is City Bank, since the list runs in order of account code and Cash in Hand comes
    // first.
    f->DetailGrid->setCurrentIndex(f->DetailGrid->model()->index(1, 0));
    f->DetailGrid->setFocus();
    // Return takes the same path as a double click, and the ledger must show the closing balance
    // of the list's row, 234.50 Credit.
    QTest::keyClick(f->DetailGrid, Qt::Key_Return);
    auto* ledger = qobject_cast<reports::AccLedgers*>(parent->windows().find(QString::fromLatin1(reports::AccLedgersWindow)));
    ASSERT_NE(ledger, nullptr);
    EXPECT_EQ(ledger->Acc->text(), QStringLiteral("City Bank"));
    EXPECT_EQ(ledger->Balance->text(), QStringLiteral("234.50"));
    EXPECT_EQ(ledger->Status->text(), QStringLiteral("Credit"));
}

} // namespace

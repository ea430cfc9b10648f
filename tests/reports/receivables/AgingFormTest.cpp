// The aging windows driven as a user would: opened from the menu, the worked example in the
// grid and the totals, a later day, the day-gap switch, the refusals, and "Print" handing its
// rows and bucket totals to the printed aging.

#include "ReceivableFormsFixture.h"

#include "platform/text/Clock.h"
#include "reports/receivables/AgingForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using reports::AgingForm;

// Reads the nine boxes in index order. T[0] to T[3] hold the buckets of the ten-day gap, T[4] to
// T[7] those of the thirty-day gap, and T[8] the balance.
QStringList totals(const AgingForm* form)
{
    QStringList t;
    for (const QLineEdit* box : form->T)
        t << box->text();
    return t;
}

// An invoice's age is counted from its due date to the clock's current day when the query runs, so
// the same data moves to another bucket when Display is pressed on a later day.
TEST_F(ReceivableFormsTest, AgingOpensOnTheWorkedExampleAndAgesEachDay)
{
    writeWorkedExample();
    auto* form = openFrom<AgingForm>("SalReports", 100, "AgingDebtors");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Accounts Receivables Aging"));
    EXPECT_TRUE(form->AllOpt->isChecked());
    EXPECT_FALSE(form->ACodeTxt->isEnabled());
    EXPECT_FALSE(form->EmployeeList->isEnabled());
    EXPECT_EQ(form->TtlLbl->text(), QStringLiteral("Totals Rs."));
    // From the due date of 17 November to 12 December is 25 days, which puts the open 1700 in the
    // third narrow bucket, 21-30. Empty buckets show as blanks, not as zeros.
    EXPECT_EQ(gridLines(form->Grid), QStringList{QStringLiteral("%1 | Ahmed Traders | 1 | 07-11-2026 | 17-11-2026 | 25 | "
                                                                "3000.00 |  |  | 1700.00 |  | 1700.00")
                                                     .arg(ahmed)});
    // Both sets of buckets are filled in one run, whichever is showing: 25 days falls in T[2] for
    // 21-30 and in T[4] for 0-30.
    EXPECT_EQ(totals(form), (QStringList{"0.00", "0.00", "1700.00", "0.00", "1700.00", "0.00", "0.00", "0.00",
                                         "1700.00"}));
    // Boxes of the gap not chosen are hidden, though they still hold their totals.
    EXPECT_TRUE(form->T[0]->isVisible());
    EXPECT_FALSE(form->T[4]->isVisible());

    // Six days later Display finds the invoice 31 days past due.
    text::Clock::setFixed(QDateTime(db.today().addDays(6), QTime(9, 0)));
    QTest::mouseClick(form->ViewBttn, Qt::LeftButton);
    // The section from 5 on skips code, name, number and both dates, leaving the part that changes
    // with the day. At 31 days the amount moves to the last narrow bucket, above 30.
    EXPECT_EQ(gridLines(form->Grid).value(0).section(QStringLiteral(" | "), 5), QStringLiteral("31 | 3000.00 |  |  |  | "
                                                                                                 "1700.00 | 1700.00"));
    EXPECT_EQ(totals(form), (QStringList{"0.00", "0.00", "0.00", "1700.00", "0.00", "1700.00", "0.00", "0.00",
                                         "1700.00"}));

    // The day gap only changes what shows.
    form->GapOpt[1]->click();
    EXPECT_EQ(gridLines(form->Grid).value(0).section(QStringLiteral(" | "), 5), QStringLiteral("31 | 3000.00 |  | "
                                                                                                 "1700.00 |  |  | 1700.00"));
    EXPECT_FALSE(form->T[0]->isVisible());
    EXPECT_TRUE(form->T[5]->isVisible());
    EXPECT_TRUE(form->T[8]->isVisible());
    EXPECT_TRUE(svc.messages().isEmpty());
}

TEST_F(ReceivableFormsTest, AgingPartyAndEmployeeCriteriaAndRefusals)
{
    const QDate d(2026, 11, 1);
    invoice(32, 1, ahmed, d, d, amount("100"));
    invoice(32, 2, crescent, d, d, amount("300"));
    auto* form = openFrom<AgingForm>("SalReports", 100, "AgingDebtors");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->T[8]->text(), QStringLiteral("400.00"));

    // A code that names no account leaves the name empty: refused, with the grid as it was.
    form->SelectOpt->click();
    EXPECT_TRUE(form->ACodeTxt->isEnabled());
    form->ACodeTxt->setText(QStringLiteral("99999999"));
    QTest::mouseClick(form->ViewBttn, Qt::LeftButton);
    EXPECT_EQ(takeRefusals(), QStringList{"Select Customer | Select a valid customer to view aging."});
    EXPECT_EQ(QApplication::focusWidget(), form->ACodeTxt);
    QTest::mouseClick(form->PrintBttn, Qt::LeftButton);
    EXPECT_EQ(takeRefusals(), QStringList{"Select Customer | Select a valid customer to print aging."});
    EXPECT_TRUE(previews.empty());
    // A refused print must leave this value on the parent alone. A completed print sets it, to 4
    // for receivables and 2 for payables in the print test.
    EXPECT_EQ(parent->SaleOrPurchase, 0);
    EXPECT_EQ(form->Grid->model()->rowCount(), 2);

    // A valid code fills in the name and removes the first refusal, so the employee check that
    // follows can be seen alone.
    form->ACodeTxt->setText(QString::number(crescent));
    EXPECT_EQ(form->Acc->text(), QStringLiteral("Crescent Exports"));
    form->EmployeeOpt->click();
    EXPECT_TRUE(form->EmployeeList->isEnabled());
    form->EmployeeList->setEditText(QStringLiteral("Nobody"));
    QTest::mouseClick(form->ViewBttn, Qt::LeftButton);
    EXPECT_EQ(takeRefusals(), QStringList{"Select Employee | Select a valid employee to view report"});
    EXPECT_EQ(QApplication::focusWidget(), form->EmployeeList);
    QTest::mouseClick(form->PrintBttn, Qt::LeftButton);
    EXPECT_EQ(takeRefusals(), QStringList{"Select Employee | Select a valid employee to print report"});

    // Kamran is a valid employee but has no invoice of Crescent Exports. The criteria combine, so
    // the result is an empty grid with zero totals and not a refusal.
    form->EmployeeList->setEditText(QStringLiteral("Kamran"));
    QTest::mouseClick(form->ViewBttn, Qt::LeftButton);
    EXPECT_TRUE(takeRefusals().isEmpty());
    EXPECT_EQ(form->Grid->model()->rowCount(), 0);
    EXPECT_EQ(totals(form), QStringList(9, QStringLiteral("0.00")));

    form->EmployeeList->setEditText(QStringLiteral("Nadia"));
    QTest::mouseClick(form->ViewBttn, Qt::LeftButton);
    EXPECT_EQ(gridLines(form->Grid).value(0).section(QStringLiteral(" | "), 1, 2), QStringLiteral("Crescent Exports | 2"));

    // "All Customers" keeps the code, disabled, and lists every customer of the employee.
    form->AllOpt->click();
    EXPECT_FALSE(form->ACodeTxt->isEnabled());
    EXPECT_EQ(form->ACodeTxt->text(), QString::number(crescent));
    // This second click unticks the employee box. With both criteria off, the invoices of 100 and
    // 300 are listed again.
    form->EmployeeOpt->click();
    QTest::mouseClick(form->ViewBttn, Qt::LeftButton);
    EXPECT_EQ(form->Grid->model()->rowCount(), 2);
}

TEST_F(ReceivableFormsTest, PayableAgingRefusesAnInvalidVendorAndListsEachBillOnce)
{
    const QDate d(2026, 11, 20);
    bill(22, 1, QStringLiteral("INV-77"), zeta, d, d, amount("1000"));
    bill(22, 2, QStringLiteral("INV-77"), zeta, d, d, amount("400"));
    auto* form = openFrom<AgingForm>("PurReports", 90, "AgingCreditors");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Accounts Payables Aging"));
    // The payable window has no employee controls and the pointer stays null, so code shared by
    // both variants must test it before use.
    EXPECT_EQ(form->EmployeeOpt, nullptr);
    EXPECT_EQ(form->Grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral(" Vendor"));
    // Two bills with the same vendor, number and dates stay two rows. Both are 22 days past 20
    // November, so their amounts stand in the 21-30 bucket.
    EXPECT_EQ(gridLines(form->Grid),
              (QStringList{QStringLiteral("%1 | Zeta Supplies | INV-77 | 20-11-2026 | 20-11-2026 | 22 | 1000.00 |  |  | "
                                          "1000.00 |  | 1000.00")
                               .arg(zeta),
                           QStringLiteral("%1 | Zeta Supplies | INV-77 | 20-11-2026 | 20-11-2026 | 22 | 400.00 |  |  | "
                                          "400.00 |  | 400.00")
                               .arg(zeta)}));
    EXPECT_EQ(form->T[8]->text(), QStringLiteral("1400.00"));

    // The code box is still empty here, and an empty code is refused just like an unknown one,
    // with different words for Print and Display.
    form->SelectOpt->click();
    QTest::mouseClick(form->PrintBttn, Qt::LeftButton);
    EXPECT_EQ(takeRefusals(), QStringList{"Select Vendor | Select a valid vendor to print aging."});
    QTest::mouseClick(form->ViewBttn, Qt::LeftButton);
    EXPECT_EQ(takeRefusals(), QStringList{"Select Vendor | Select a valid vendor to view aging."});
}

TEST_F(ReceivableFormsTest, AgingPrintRunsTheQueryAgainAndHandsOverItsTotals)
{
    writeWorkedExample();
    auto* form = openFrom<AgingForm>("SalReports", 100, "AgingDebtors");
    ASSERT_NE(form, nullptr);
    // A second invoice written after the window opened is printed, and the grid shows it too.
    invoice(32, 2, bilal, QDate(2026, 12, 1), QDate(2026, 12, 1), amount("250"));
    // Print follows the gap on screen: with the wide one chosen, the page has the headings 0-30 to
    // above 90.
    form->GapOpt[1]->click();
    QTest::mouseClick(form->PrintBttn, Qt::LeftButton);
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(parent->SaleOrPurchase, 4);
    EXPECT_EQ(previews[0].title, QStringLiteral("Accounts Receivables Aging"));
    // Blank buckets are left out of the row text, so 1,700.00 appears twice in a row, as bucket
    // and as balance. The totals line does print its zeros: 1,700 + 250 = 1,950 in the first
    // bucket, and nothing in the other three.
    EXPECT_EQ(previews[0].text(), QStringLiteral("--- page 1 ---\n"
                                                 "Tarvo Traders\n"
                                                 "Accounts Receivables Aging\n"
                                                 "Party Name | Invoice No. | Date | Due Date | Days | Invoice Amount | "
                                                 "0-30 Days | 31-60 Days | 61-90 Days | Above 90 Days | Balance\n"
                                                 "Ahmed Traders | 1 | 07-11-2026 | 17-11-2026 | 25 | 3,000.00 | "
                                                 "1,700.00 | 1,700.00\n"
                                                 "Bilal Stores | 2 | 01-12-2026 | 01-12-2026 | 11 | 250.00 | 250.00 | "
                                                 "250.00\n"
                                                 "Totals  Rs. | 3,250.00 | 1,950.00 | 0.00 | 0.00 | 0.00 | 1,950.00\n"
                                                 "Printed By: Admin | Page  1  of  1 | Date 12-12-2026"));
    EXPECT_EQ(form->Grid->model()->rowCount(), 2);
    EXPECT_TRUE(form->Aging().isOpen());

    // A separate window with its own gap setting: it prints the narrow headings although the
    // receivable window was switched to the wide ones. The value on the parent is shared, and the
    // latest print overwrites it.
    auto* payable = openFrom<AgingForm>("PurReports", 90, "AgingCreditors");
    ASSERT_NE(payable, nullptr);
    QTest::mouseClick(payable->PrintBttn, Qt::LeftButton);
    ASSERT_EQ(previews.size(), 2u);
    EXPECT_EQ(parent->SaleOrPurchase, 2);
    EXPECT_EQ(previews[1].title, QStringLiteral("Accounts Payables Aging"));
    EXPECT_TRUE(previews[1].text().contains(QStringLiteral("0-10 Days | 11-20 Days | 21-30 Days | Above 30 Days")));
}

// A statement the database refuses is reported; the window empties its grid and stays usable.
TEST_F(ReceivableFormsTest, AgingReportsAFailingQueryAndStaysUsable)
{
    writeWorkedExample();
    auto* form = openFrom<AgingForm>("SalReports", 100, "AgingDebtors");
    ASSERT_NE(form, nullptr);
    // Renaming the table makes the query fail in the database itself while the connection stays
    // usable, so the table can be put back afterwards.
    db.conn().execute(QStringLiteral("ALTER TABLE AgingDr RENAME TO AgingDrAway"));
    QTest::mouseClick(form->ViewBttn, Qt::LeftButton);
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Accounts Receivables Aging"));
    EXPECT_EQ(svc.lastMessage().icon, ui::Icon::Critical);
    // The old row must go: left in place after a failure, it would look like the result of the run
    // that failed.
    EXPECT_EQ(form->Grid->model()->rowCount(), 0);
    db.conn().execute(QStringLiteral("ALTER TABLE AgingDrAway RENAME TO AgingDr"));
    // Drops the recorded error, so that an empty message list after the next Display proves that
    // run succeeded.
    svc.clearRecords();
    QTest::mouseClick(form->ViewBttn, Qt::LeftButton);
    EXPECT_TRUE(svc.messages().isEmpty());
    EXPECT_EQ(form->Grid->model()->rowCount(), 1);
    EXPECT_EQ(form->T[8]->text(), QStringLiteral("1700.00"));
}

} // namespace

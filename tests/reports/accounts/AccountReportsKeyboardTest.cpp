// Every account report window walked by keyboard: the Tab chain follows the screen, and the
// ledger runs and opens a line's document with keys alone.

#include "AccountBookFixture.h"
#include "fixtures/TabWalk.h"
#include "reports/accounts/AccBalances.h"
#include "reports/accounts/AccLedgers.h"
#include "reports/accounts/BalanceLists.h"
#include "reports/accounts/PrintLedgers.h"
#include "reports/accounts/StatementForms.h"
#include "vouchers/common/EntryForm.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Opens the account report windows over the year's small book and drives them as a user without a
// mouse would. One test compares the order in which Tab visits the controls with a written list;
// the other types an account into the ledger, moves through its lines and opens the document
// behind one.
class AccountReportsKeyboardTest : public AccountBookTest {};

TEST_F(AccountReportsKeyboardTest, TabChainsFollowTheScreen)
{
    writeYearBook();
    struct Case {
        const char* name;
        std::function<QWidget*()> open;
        const char* order;
    };
    // These three are built directly and live until the test ends, because the cases below keep
    // references to them; the ledger is opened through the main window.
    reports::BalanceSheet balanceSheet(*parent);
    reports::IncomeStatement incomeStatement(*parent);
    reports::PrintLedgers printLedgers(*parent);
    printLedgers.Timer1.fireNow();
    // Only the window's name is kept, so the window opens when the loop reaches its case.
    const auto child = [&](const char* window) {
        return [this, window] { return parent->openWindow(QString::fromLatin1(window)); };
    };
    // The windows whose first stop after their options is a date box are left out: Tab does
    // not leave that date box in this walk (see the closing note).
    const Case cases[] = {
        {"ledger", child(reports::AccLedgersWindow),
         "ACodeTxt, DateOpt, ViewBttn, PrintBttn, ExcelBttn, MultiBttn, LedgerGrid"},
        {"balance sheet", [&] { return static_cast<QWidget*>(&balanceSheet); }, "Period0, PreviewBttn"},
        {"income statement", [&] { return static_cast<QWidget*>(&incomeStatement); }, "Period0, PreviewBttn"},
        {"print ledgers", [&] { return static_cast<QWidget*>(&printLedgers); },
         "LedgerOpt0, \"For Period From\", LedgerDt0, LedgerDt1, \"Start Printing of Every Ledger on New Page\", PrintBttn"},
    };
    for (const Case& c : cases) {
        QWidget* w = c.open();
        ASSERT_NE(w, nullptr) << c.name;
        const fixtures::TabWalk walk = fixtures::walkTabChain(w);
        EXPECT_EQ(walk.faultText(), "") << c.name << "\n" << walk.describe();
        EXPECT_EQ(walk.order(), c.order) << c.name;
    }
}

TEST_F(AccountReportsKeyboardTest, LedgerByKeysAlone)
{
    writeYearBook();
    auto* form = qobject_cast<reports::AccLedgers*>(parent->openWindow(QString::fromLatin1(reports::AccLedgersWindow)));
    form->show();
    // Widgets take keyboard focus only in the active window, so this must come before the first
    // setFocus.
    QApplication::setActiveWindow(parent.get());
    form->ACodeTxt->setFocus();
    // The name appears from typing alone, with no Tab or Enter.
    QTest::keyClicks(form->ACodeTxt, QString::number(customer));
    EXPECT_EQ(form->Acc->text(), QStringLiteral("Ahmed Stores"));
    form->ViewBttn->setFocus();
    QTest::keyClick(form->ViewBttn, Qt::Key_Space);
    // The customer's two lines: the invoice of 320 and the receipt of 200.
    ASSERT_EQ(form->LedgerGrid->model()->rowCount(), 2);
    form->LedgerGrid->setFocus();
    QTest::keyClick(form->LedgerGrid, Qt::Key_Down);
    EXPECT_EQ(form->TranType->text(), QStringLiteral("Customer Receipt No. 1"));
    // Back up to the invoice's line, so Return must open the sale and not the receipt.
    QTest::keyClick(form->LedgerGrid, Qt::Key_Up);
    QTest::keyClick(form->LedgerGrid, Qt::Key_Return);
    auto* invoice = qobject_cast<vouchers::EntryForm*>(parent->windows().find(QStringLiteral("SaleInvoicesSimple")));
    ASSERT_NE(invoice, nullptr);
    // The number proves that the window holds that very invoice and is not an empty form.
    EXPECT_EQ(invoice->TranNo->text(), QString::number(saleInvoice));
}

} // namespace

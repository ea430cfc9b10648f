// Every window of this folder shows its captions, columns, buttons and numbers whole, on the
// usual screen and on the smallest one.

#include "fixtures/KeyboardRun.h"
#include "fixtures/WindowFit.h"
#include "platform/ui/ScriptedService.h"
#include "shell/Parent.h"
#include "vouchers/cashbank/AgingGrid.h"
#include "vouchers/cashbank/BankReceipts.h"
#include "vouchers/cashbank/CashBankWindows.h"
#include "vouchers/cashbank/LedgerVoucherWindows.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// F4 in the settlement grid of a receipt or payment whose party has open invoices (the wide
// book's customer and supplier): the pending-invoices dialog.
fixtures::WindowFitRun::DialogOpener pendingInvoices(const QString& partyCode)
{
    return [partyCode](QWidget* form) {
        auto* recPay = qobject_cast<vouchers::CashBankForm*>(form);
        ASSERT_NE(recPay, nullptr);
        recPay->PartyCode->setText(partyCode);
        ASSERT_FALSE(recPay->PartyAcc->text().isEmpty());
        emit recPay->Grid->f4Pressed();
    };
}

} // namespace

TEST(CashBankWindowFitTest, EveryWindowFitsBothScreens)
{
    fixtures::TestDatabase db;
    const fixtures::WideBook book = fixtures::addWideBook(db);
    ui::ScriptedService svc;
    ui::ScopedService use(svc);
    fixtures::WindowFitRun run(db, svc, [](shell::Parent& p) { vouchers::registerCashBankWindows(p); vouchers::registerLedgerVoucherWindows(p); });
    run.checkEveryWindow({QStringLiteral("EditBttn")}, {{QStringLiteral("BankReceipts"), pendingInvoices(QString::number(book.customer))},
                                                        {QStringLiteral("BankPayments"), pendingInvoices(QString::number(book.supplier))}});
    for (const QString& dialog : {QStringLiteral("BankReceipts > PendingInvoices"), QStringLiteral("BankPayments > PendingBills")})
        EXPECT_EQ(run.dialogsChecked().count(dialog), qsizetype(std::size(fixtures::Screens))) << dialog.toStdString();
    for (const QString& list : {QStringLiteral("BankReceipts > AccCodeList under PartyCode"),
                                QStringLiteral("CashPayments > BankList under BankCode")})
        EXPECT_EQ(run.pickListsChecked().count(list), qsizetype(std::size(fixtures::Screens))) << run.pickListsChecked().join(QLatin1Char('\n')).toStdString();
    // Windows whose fitting is still to come, so that the list shrinks as each comes to fit.
    const QStringList pending = {};
    EXPECT_EQ(run.faultText(pending), "");
    EXPECT_EQ(run.windowsWithFaults(), pending);
}

// Every window used by keyboard alone: it opens with the focus in a control, Tab follows the
// screen and reaches every control, Ctrl+F4 closes a child window.
TEST(CashBankKeyboardTest, EveryWindowWalksByKeyboard)
{
    fixtures::TestDatabase db;
    ui::ScriptedService svc;
    ui::ScopedService use(svc);
    fixtures::addWideBook(db);
    fixtures::KeyboardRun run(db, svc, [](shell::Parent& p) { vouchers::registerCashBankWindows(p); vouchers::registerLedgerVoucherWindows(p); });
    run.walkEveryWindow({QStringLiteral("EditBttn")});
    EXPECT_EQ(run.faultText(), "");
}

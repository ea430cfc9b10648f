// Every window of this folder shows its captions, columns, buttons and numbers whole, on the
// usual screen and on the smallest one.

#include "fixtures/KeyboardRun.h"
#include "fixtures/WindowFit.h"
#include "platform/ui/ScriptedService.h"
#include "shell/Parent.h"
#include "vouchers/common/AccountLineGrid.h"
#include "years/OpeningBalancesAcc.h"
#include "years/YearWindows.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// The pending invoices of a customer and the pending bills of a supplier, each from its party's
// line of Accounts Opening Balances.
fixtures::WindowFitRun::DialogOpener pendingInvoices(const fixtures::WideBook& book)
{
    return [book](QWidget* form) {
        auto* accounts = qobject_cast<years::OpeningBalancesAcc*>(form);
        ASSERT_NE(accounts, nullptr);
        const struct {
            qint64 party;
            QPushButton* button;
        } parties[] = {{book.customer, accounts->PInvoices}, {book.supplier, accounts->PBills}};
        for (const auto& p : parties) {
            vouchers::AccountLine line;
            line.code = QString::number(p.party);
            line.name = QStringLiteral("Party %1").arg(p.party);
            accounts->Lines->Lines->setLine(0, line);
            accounts->Grid->setCurrentIndex(accounts->Lines->Lines->index(0, 0));
            p.button->click();
        }
    };
}

} // namespace

TEST(YearWindowFitTest, EveryWindowFitsBothScreens)
{
    fixtures::TestDatabase db;
    const fixtures::WideBook book = fixtures::addWideBook(db);
    ui::ScriptedService svc;
    ui::ScopedService use(svc);
    fixtures::WindowFitRun run(db, svc, [](shell::Parent& p) { years::registerYearWindows(p); });
    run.checkEveryWindow({}, {{QStringLiteral("OpeningBalancesAcc"), pendingInvoices(book)}});
    for (const QString& dialog : {QStringLiteral("OpeningBalancesAcc > OBInvoices"), QStringLiteral("OpeningBalancesAcc > OBBills")})
        EXPECT_EQ(run.dialogsChecked().count(dialog), qsizetype(std::size(fixtures::Screens))) << dialog.toStdString();
    // Windows whose fitting is still to come, so that the list shrinks as each comes to fit.
    const QStringList pending = {};
    EXPECT_EQ(run.faultText(pending), "");
    EXPECT_EQ(run.windowsWithFaults(), pending);
}

// Every window used by keyboard alone: it opens with the focus in a control, Tab follows the
// screen and reaches every control, Ctrl+F4 closes a child window.
TEST(YearKeyboardTest, EveryWindowWalksByKeyboard)
{
    fixtures::TestDatabase db;
    ui::ScriptedService svc;
    ui::ScopedService use(svc);
    fixtures::addWideBook(db);
    fixtures::KeyboardRun run(db, svc, [](shell::Parent& p) { years::registerYearWindows(p); });
    run.walkEveryWindow();
    EXPECT_EQ(run.faultText(), "");
}

// Every window of this folder shows its captions, columns, buttons and numbers whole, on the
// usual screen and on the smallest one.

#include "fixtures/KeyboardRun.h"
#include "fixtures/WindowFit.h"
#include "platform/ui/ScriptedService.h"
#include "shell/Parent.h"
#include "vouchers/common/EntryForm.h"
#include "vouchers/purchases/PurchaseRules.h"
#include "vouchers/purchases/PurchaseWindows.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <string>

#include <gtest/gtest.h>

TEST(PurchaseWindowFitTest, EveryWindowFitsBothScreens)
{
    fixtures::TestDatabase db;
    fixtures::addWideBook(db);
    ui::ScriptedService svc;
    ui::ScopedService use(svc);
    fixtures::WindowFitRun run(db, svc, [](shell::Parent& p) { vouchers::registerPurchaseWindows(p); });
    run.checkEveryWindow({QStringLiteral("EditBttn"), QStringLiteral("SetBttn")});
    // Windows whose fitting is still to come, so that the list shrinks as each comes to fit.
    const QStringList pending = {};
    EXPECT_EQ(run.faultText(pending), "");
    EXPECT_EQ(run.windowsWithFaults(), pending);
}

// Every window used by keyboard alone: it opens with the focus in a control, Tab follows the
// screen and reaches every control, Ctrl+F4 closes a child window.
TEST(PurchaseKeyboardTest, EveryWindowWalksByKeyboard)
{
    fixtures::TestDatabase db;
    ui::ScriptedService svc;
    ui::ScopedService use(svc);
    fixtures::addWideBook(db);
    fixtures::KeyboardRun run(db, svc, [](shell::Parent& p) { vouchers::registerPurchaseWindows(p); });
    run.walkEveryWindow({QStringLiteral("EditBttn"), QStringLiteral("SetBttn")});
    EXPECT_EQ(run.faultText(), "");
}

// A purchase order shows no reference box beside its employee list: the list still takes its
// share of the header's width, as wide as the serial and telephone boxes' columns, not the
// few characters a list with no width asks for; its long entry shows from its start.
TEST(PurchaseWindowFitTest, TheOrdersEmployeeListTakesItsShareOfTheHeader)
{
    fixtures::TestDatabase db;
    fixtures::addWideBook(db);
    ui::ScriptedService svc;
    ui::ScopedService use(svc);
    fixtures::WindowFitRun run(db, svc, [](shell::Parent& p) { vouchers::registerPurchaseWindows(p); });
    const QString window = QString::fromLatin1(vouchers::PurchaseOrderWindow);
    for (const QSize screen : fixtures::Screens) {
        SCOPED_TRACE(std::to_string(screen.width()) + "x" + std::to_string(screen.height()));
        run.useScreen(screen);
        auto* form = qobject_cast<vouchers::EntryForm*>(run.parent().windows().open(window));
        ASSERT_NE(form, nullptr);
        form->PrevBttn->click(); // the wide book's last order, with its employee
        fixtures::settle();
        ASSERT_TRUE(form->EmpList->isVisible());
        ASSERT_FALSE(form->EmpList->currentText().isEmpty());
        EXPECT_GE(form->EmpList->width(), form->DocNo->width());
        EXPECT_GE(form->EmpList->width(), form->PartyTel->width());
        EXPECT_EQ(fixtures::boxesShowingTheirEnd(form, QString()).join(u'\n').toStdString(), "");
        run.parent().windows().close(window);
        fixtures::settle();
    }
}

// Every window of this folder shows its captions, columns, buttons and numbers whole, on the
// usual screen and on the smallest one.

#include "fixtures/FormTyping.h"
#include "fixtures/KeyboardRun.h"
#include "fixtures/WindowFit.h"
#include "platform/ui/ScriptedService.h"
#include "shell/Parent.h"
#include "vouchers/common/EntryForm.h"
#include "vouchers/sales/SaleInvoicesSimple.h"
#include "vouchers/sales/SalesWindows.h"

#include <QStyle>
#include <QTableView>

#include <gtest/gtest.h>

TEST(SalesWindowFitTest, EveryWindowFitsBothScreens)
{
    fixtures::TestDatabase db;
    fixtures::addWideBook(db);
    ui::ScriptedService svc;
    ui::ScopedService use(svc);
    fixtures::WindowFitRun run(db, svc, [](shell::Parent& p) { vouchers::registerSalesWindows(p); });
    run.checkEveryWindow({QStringLiteral("EditBttn"), QStringLiteral("SetBttn")});
    // Windows whose fitting is still to come, so that the list shrinks as each comes to fit.
    const QStringList pending = {};
    EXPECT_EQ(run.faultText(pending), "");
    EXPECT_EQ(run.windowsWithFaults(), pending);
}

// A 40-line invoice of 20-character item codes: the code column holds the first 15 characters
// of a code and no more, leaving the rest of the row to the description; a cut code shows
// whole in its cell's tooltip.
TEST(SalesWindowFitTest, ALongCodeIsHeldToFifteenCharactersWithItsTooltipWhole)
{
    fixtures::TestDatabase db;
    ui::ScriptedService svc;
    ui::ScopedService use(svc);
    fixtures::WindowFitRun run(db, svc, [](shell::Parent& p) { vouchers::registerSalesWindows(p); });
    run.useScreen(fixtures::WideScreen);
    auto* form = qobject_cast<vouchers::EntryForm*>(run.parent().windows().open(QString::fromLatin1(vouchers::SaleInvoiceWindow)));
    ASSERT_NE(form, nullptr);
    const QString name = QStringLiteral("Super Saver Detergent Powder Family Pack of Twelve Lemon 1");
    ASSERT_EQ(name.size(), 58);
    std::vector<vouchers::EntryLine> lines(40);
    for (int i = 0; i < 40; ++i) {
        lines[size_t(i)].cell[vouchers::ItemCodeCol] = QStringLiteral("8901234567890123%1").arg(i, 4, 10, QLatin1Char('0'));
        lines[size_t(i)].cell[vouchers::ItemNameCol] = name;
    }
    form->Lines->setLines(lines, 40);
    fixtures::settle();

    const QTableView* grid = form->Grid;
    const int margin = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
    EXPECT_EQ(grid->columnWidth(vouchers::ItemCodeCol),
              grid->fontMetrics().horizontalAdvance(QStringLiteral("890123456789012")) + margin + 2);
    const QModelIndex code = form->Lines->index(39, vouchers::ItemCodeCol);
    EXPECT_EQ(code.data(Qt::ToolTipRole).toString(), QStringLiteral("89012345678901230039"));
    EXPECT_FALSE(form->Lines->index(39, vouchers::ItemNameCol).data(Qt::ToolTipRole).isValid());
    fixtures::agreeToDiscard(svc, form);
}

// Every window used by keyboard alone: it opens with the focus in a control, Tab follows the
// screen and reaches every control, Ctrl+F4 closes a child window.
TEST(SalesKeyboardTest, EveryWindowWalksByKeyboard)
{
    fixtures::TestDatabase db;
    ui::ScriptedService svc;
    ui::ScopedService use(svc);
    fixtures::addWideBook(db);
    fixtures::KeyboardRun run(db, svc, [](shell::Parent& p) { vouchers::registerSalesWindows(p); });
    run.walkEveryWindow({QStringLiteral("EditBttn"), QStringLiteral("SetBttn")});
    EXPECT_EQ(run.faultText(), "");
    // The find forms and print settings are walked as well.
    EXPECT_EQ(run.dialogsWalked(),
              (QStringList{"DeliveryChallans > FindDC", "DeliveryChallans > DCSettings", "SaleInvoicesSimple > FindSalesSimple",
                           "SaleInvoicesSimple > InvoiceSettings", "SaleOrders > FindSO"}));
}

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

#include <QHeaderView>
#include <QMdiSubWindow>
#include <QStyle>
#include <QTableView>

#include <iterator>
#include <string>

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

// Forty lines as a wholesale invoice has them: 20-character codes, 58-character names and
// realistic quantities and amounts; or every figure at the largest a line reaches.
std::vector<vouchers::EntryLine> fortyLines(const QString& name, bool largest)
{
    using namespace vouchers;
    std::vector<EntryLine> lines(40);
    for (int i = 0; i < 40; ++i) {
        auto& cell = lines[size_t(i)].cell;
        cell[ItemCodeCol] = QStringLiteral("8901234567890123%1").arg(i, 4, 10, QLatin1Char('0'));
        cell[ItemNameCol] = name;
        cell[UnitCol] = QStringLiteral("Pcs");
        cell[PackingCol] = QStringLiteral("12 x 1 Kg");
        const char* const figures[][2] = {
            {"12", "-999999999.99"},       {"6", "-999999999.99"},     {"1", "-999999999.99"},
            {"0", "-999999999.99"},        {"150", "-999999999.99"},   {"1250.5", "-999999999.99"},
            {"187575", "-999999999.99"},   {"2.5", "-999999999.99"},   {"4689.38", "-999999999.99"},
            {"182885.63", "-999999999.99"}, {"0", "-999999999.99"},     {"0", "-999999999.99"},
            {"12", "-999999999.99"},
        };
        const int columns[] = {CrtnCol,     CrtnPcsCol,  BonusCol,     BonusPcsCol, QuantityCol, RateCol,   GrossAmtCol,
                               DiscRateCol, DiscAmtCol, ItemValueCol, SchemeQtyCol, FocCol,     PackPcsCol};
        for (size_t k = 0; k < std::size(columns); ++k)
            cell[size_t(columns[k])] = QString::fromLatin1(figures[k][largest ? 1 : 0]);
    }
    return lines;
}

// A 40-line invoice shows at least 30 characters of each 58-character name on the usual
// screen: its number columns hold the figures they have, not the largest a line may reach, and
// the description takes the width they leave. With the largest figures every number still
// shows whole, on every screen, the grid scrolling sideways where it must.
TEST(SalesWindowFitTest, AFortyLineInvoiceShowsItsNamesAndEveryFigureWhole)
{
    fixtures::TestDatabase db;
    ui::ScriptedService svc;
    ui::ScopedService use(svc);
    fixtures::WindowFitRun run(db, svc, [](shell::Parent& p) { vouchers::registerSalesWindows(p); });
    const QString window = QString::fromLatin1(vouchers::SaleInvoiceWindow);
    const QString name = QStringLiteral("Super Saver Detergent Powder Family Pack of Twelve Lemon 1");
    ASSERT_EQ(name.size(), 58);
    for (const QSize screen : fixtures::Screens) {
        for (const bool largest : {false, true}) {
            const std::string what = std::to_string(screen.width()) + "x" + std::to_string(screen.height()) + (largest ? " largest" : " realistic");
            run.useScreen(screen);
            auto* form = qobject_cast<vouchers::EntryForm*>(run.parent().windows().open(window));
            ASSERT_NE(form, nullptr);
            form->Lines->setLines(fortyLines(name, largest), 40);
            form->TotalValue();
            fixtures::settle();
            QWidget* sub = run.parent().windows().subWindow(window);
            ASSERT_NE(sub, nullptr);
            EXPECT_EQ(fixtures::fitFaults(sub, QString()).join(QLatin1Char('\n')).toStdString(), "") << what;

            // What the eye sees of each name: the part of its cell in view, inside the margins.
            const QTableView* grid = form->Grid;
            const int margin = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
            for (int r = 0; r < 40; ++r) {
                const QRect cell = grid->visualRect(form->Lines->index(r, vouchers::ItemNameCol));
                const int left = std::max(cell.left(), 0);
                const int right = std::min(cell.right() + 1, grid->viewport()->width());
                // The name as the cell draws it in that width, cut with an ellipsis.
                QString drawn = grid->fontMetrics().elidedText(name, Qt::ElideRight, right - left - margin);
                drawn.remove(QChar(0x2026));
                EXPECT_GE(drawn.size(), 30) << what << " line " << r + 1 << ": " << drawn.toStdString();
            }
            fixtures::agreeToDiscard(svc, form);
            run.parent().windows().close(window);
            fixtures::settle();
        }
    }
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

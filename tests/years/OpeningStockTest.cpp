// The inventory opening balances form: the grid, its totals, Save, Cancel, Delete, the item
// import and the carry-forward of another year's stock.

#include "YearsWindowFixture.h"
#include "fixtures/Patience.h"

#include "fixtures/WindowFit.h"

#include "db/KeptTotals.h"
#include "vouchers/common/LineArithmetic.h"
#include "years/OpeningBalancesInv.h"
#include "years/OpeningFYInv.h"
#include "years/CarryForward.h"
#include "years/YearEntries.h"

#include <QComboBox>
#include <QMdiSubWindow>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <functional>
#include <tuple>

#include "platform/report/PreviewDialog.h"


using text::Money;
using namespace vouchers;
using years::OpeningBalancesInv;
using yearstest::YearsWindowTest;

namespace {

class OpeningStockTest : public YearsWindowTest {
protected:
    void SetUp() override
    {
        addItems(); // A1 (cost 50), SV (a service)
        fixtures::Item b;
        b.code = QStringLiteral("B2");
        b.name = QStringLiteral("Biscuits");
        b.valuationCost = 10.5;
        b.purchasePrice = Money::units(9);
        db.addItem(b);
        fixtures::Item c;
        c.code = QStringLiteral("C3");
        c.name = QStringLiteral("Candles");
        c.inactive = true;
        db.addItem(c);
        db.conn().execute(QStringLiteral("UPDATE StockLevel3 SET PromoSPcs = 12, PromoPPcs = 24, DiscRateS = 5 "
                                         "WHERE ItemCode = 'A1'"));
        db.conn().execute(QStringLiteral("INSERT INTO StockLocation (LocationID, LocationName) VALUES (2, 'Store Room')"));
        YearsWindowTest::SetUp();
        opening = entryOf(11);
    }
    OpeningBalancesInv* open()
    {
        parent->menuClick(QStringLiteral("Maintain"), 50);
        auto* f = qobject_cast<OpeningBalancesInv*>(parent->windows().find(QStringLiteral("OpeningBalancesInv")));
        EXPECT_NE(f, nullptr);
        parent->show();
        QApplication::processEvents();
        return f;
    }
    bool type(OpeningBalancesInv* f, int row, int column, const QString& text)
    {
        return yearstest::typeCell(f->Grid, f->Lines, row, column, text);
    }
    static QString shown(OpeningBalancesInv* f, int row, int column)
    {
        return f->Lines->data(f->Lines->index(row, column), Qt::DisplayRole).toString();
    }
    static QString cell(OpeningBalancesInv* f, int row, int column)
    {
        return f->Lines->line(row).cell[std::size_t(column)];
    }
    QStringList stored(int location = 1)
    {
        QStringList out;
        for (const auto& r : db.conn().select(QStringLiteral("SELECT Serial, ItemCode, Crtn, StockIn, Rate, GrossAmt, "
                                                             "ItemValue FROM StockFlow WHERE TranNo = ? AND LocationID = ? "
                                                             "ORDER BY Serial"), {opening, location}).rows)
            out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                       .arg(r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString(),
                            db::value::toMoney(r[4]).toPlainString(3), db::value::toMoney(r[5]).toPlainString(),
                            db::value::toMoney(r[6]).toPlainString());
        return out;
    }
    // The year before, 2025-26, ending with A1 10 cartons at the main location and 4 at the store
    // room, and B2 5 at the main location, at 45.00 and 9.00; returns its opening entry.
    qint64 yearBeforeWithStock()
    {
        years::saveFinancialYear(db.conn(), {2, QDate(2025, 7, 1), QDate(2026, 6, 30)}, true, 1,
                                 QDateTime(db.today(), QTime(9, 0)));
        const qint64 earlier = entryOf(11, 2);
        db.addStockIn(earlier, QStringLiteral("A1"), 10, Money::units(45));
        db.addStockIn(earlier, QStringLiteral("A1"), 4, Money::units(45), 2);
        db.addStockIn(earlier, QStringLiteral("B2"), 5, Money::units(9));
        return earlier;
    }
    qint64 opening = 0;
};

TEST_F(OpeningStockTest, OpensOnTheDefaultLocationWithBlankRowsAndZeroTotals)
{
    auto* f = open();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Inventory Opening Balances");
    EXPECT_EQ(parent->windows().subWindow(QStringLiteral("OpeningBalancesInv"))->pos(), QPoint(0, 0));
    EXPECT_EQ(f->TranNo->text().toLongLong(), opening);
    // Every catalogue item counts, the delivered service and the inactive item included.
    EXPECT_EQ(f->ItemCount, 5);
    EXPECT_EQ(f->Lines->rowCount(), 505);
    EXPECT_EQ(f->LocationList->currentData().toInt(), 1);
    EXPECT_EQ(f->TCtn->text(), "0.0000");
    EXPECT_EQ(f->TBonus->text(), "0.0000");
    for (QLineEdit* b : {f->TCtn2, f->TBonus2, f->TQty, f->GrTot, f->Disc, f->TExc})
        EXPECT_EQ(b->text(), "0.00");
    EXPECT_TRUE(parent->CostTimer.isArmed());
}

// A location of 61 lines of 10,000.00 (the gross amount 610,000.00), on every screen: each
// total stands under the column it adds from the first paint, "Totals" just before the first;
// and wherever the grid is scrolled when the window takes another width, a total whose column
// is in view stays under it (one whose column is not stands away with its caption, and never
// pushes the other aside), "Totals" before the first total in view; scrolled back, the row is
// as it opened, with no empty line below it.
TEST_F(OpeningStockTest, TotalsStandUnderTheirColumnsOnEveryScreenWhereverTheGridIsScrolled)
{
    for (int i = 1; i <= 61; ++i) {
        const QString code = QStringLiteral("G%1").arg(i, 3, 10, QLatin1Char('0'));
        db.addItem(code, QStringLiteral("Item number %1 of the opening stock").arg(i), 1, Money::units(10000),
                   Money::units(12000));
        db.addStockIn(opening, code, 1, Money::units(10000));
    }
    for (const QSize screen : fixtures::Screens) {
        const QString at = QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height());
        parent->takeScreen(QRect(QPoint(0, 0), screen));
        auto* f = open();
        ASSERT_TRUE(f);
        QMdiSubWindow* sub = parent->windows().subWindow(QStringLiteral("OpeningBalancesInv"));
        ASSERT_NE(sub, nullptr);
        fixtures::settle();
        EXPECT_EQ(f->GrTot->text(), "610000.00");
        EXPECT_EQ(fixtures::fitFaults(sub, at).join(QLatin1Char('\n')).toStdString(), "");
        const auto* caption = f->findChild<QLabel*>(QStringLiteral("TotalsLbl"));
        ASSERT_NE(caption, nullptr);
        EXPECT_TRUE(caption->isVisible()) << at.toStdString();
        EXPECT_EQ(caption->y(), f->TCtn->y()) << at.toStdString();
        EXPECT_LE(caption->x() + caption->width(), f->TCtn->x()) << at.toStdString();
        EXPECT_GE(caption->x() + caption->width(), f->TCtn->x() - 8) << at.toStdString();

        auto* sums = f->findChild<QWidget*>(QStringLiteral("SumsRow"));
        ASSERT_NE(sums, nullptr);
        const int rowHeight = sums->height();
        const int gridHeight = f->Grid->height();
        const QList<QLineEdit*> totals{f->TCtn, f->TCtn2, f->TBonus, f->TBonus2, f->TQty, f->GrTot, f->Disc, f->TExc};

        QScrollBar* bar = f->Grid->horizontalScrollBar();
        for (int value = bar->minimum(); value <= bar->maximum(); ++value) {
            bar->setValue(value);
            fixtures::settle();
            // "Totals" just before the first total on the row's first line that stands under
            // its own column (not one standing away from it with its column's caption): a
            // column cut by the cells' left edge gives the caption room in front of its total,
            // or its total stands away from it.
            const QString where = at + QStringLiteral(" scrolled to %1").arg(value);
            QLineEdit* firstInView = nullptr;
            for (QLineEdit* t : totals) {
                const auto* away = sums->findChild<QLabel*>(t->objectName() + QStringLiteral("Caption"));
                if (t->isVisible() && (!away || !away->isVisible()) && t->y() == 0
                    && (!firstInView || t->x() < firstInView->x()))
                    firstInView = t;
            }
            ASSERT_NE(firstInView, nullptr) << where.toStdString();
            EXPECT_TRUE(caption->isVisible()) << where.toStdString();
            EXPECT_EQ(caption->y(), firstInView->y()) << where.toStdString();
            EXPECT_LE(caption->x() + caption->width(), firstInView->x()) << where.toStdString();
            EXPECT_GE(caption->x() + caption->width(), firstInView->x() - 8) << where.toStdString();
            // The window takes another width with the grid where it stands.
            sub->resize(sub->width() - 1, sub->height());
            fixtures::settle();
            // A window narrower than the client area may not hide columns; the totals are what
            // is looked at here.
            const QStringList faults = fixtures::fitFaults(sub, at + QStringLiteral(" scrolled to %1").arg(value))
                                           .filter(QStringLiteral("the total of"));
            EXPECT_EQ(faults.join(QLatin1Char('\n')).toStdString(), "");
            sub->resize(sub->width() + 1, sub->height());
            fixtures::settle();
        }
        // Scrolled back, the totals row keeps the height it took while scrolled (a row that
        // changed its height under the scroll bar would move the bar from under the pointer),
        // and the grid with it; the row is never lower than as it opened.
        const int scrolledRowHeight = sums->height();
        const int scrolledGridHeight = f->Grid->height();
        bar->setValue(bar->minimum());
        fixtures::settle();
        EXPECT_EQ(sums->height(), scrolledRowHeight) << at.toStdString();
        EXPECT_EQ(f->Grid->height(), scrolledGridHeight) << at.toStdString();
        EXPECT_GE(sums->height(), rowHeight) << at.toStdString();
        EXPECT_EQ(f->Grid->height() + sums->height(), gridHeight + rowHeight) << at.toStdString();
        EXPECT_EQ(caption->y(), f->TCtn->y()) << at.toStdString();
        EXPECT_TRUE(caption->isVisible()) << at.toStdString();
        parent->windows().close(QStringLiteral("OpeningBalancesInv"));
        fixtures::settle();
    }
}

TEST_F(OpeningStockTest, TypedLinesTotalAndSaveNumberedWithoutBlankRows)
{
    auto* f = open();
    ASSERT_TRUE(type(f, 0, ItemCodeCol, QStringLiteral("a1")));
    EXPECT_EQ(cell(f, 0, ItemCodeCol), "A1");
    EXPECT_EQ(cell(f, 0, RateCol), "50");
    EXPECT_EQ(cell(f, 0, DiscRateCol), "0");
    EXPECT_EQ(cell(f, 0, SchemeQtyCol), "12"); // the sale scheme for a typed code
    EXPECT_EQ(cell(f, 0, FocCol), "0");
    ASSERT_TRUE(type(f, 0, CrtnCol, QStringLiteral("10")));
    // A second line: 3 cartons at 10.5 make 31.5, rounded to the even 32.
    ASSERT_TRUE(type(f, 2, ItemCodeCol, QStringLiteral("B2")));
    ASSERT_TRUE(type(f, 2, CrtnCol, QStringLiteral("3")));
    ASSERT_TRUE(type(f, 2, RateCol, QStringLiteral("10.5")));
    EXPECT_EQ(shown(f, 2, QuantityCol), "3.00");
    EXPECT_EQ(shown(f, 2, GrossAmtCol), "32.00");
    EXPECT_EQ(shown(f, 2, ItemValueCol), "32.00");
    EXPECT_EQ(f->TCtn->text(), "13.0000");
    EXPECT_EQ(f->GrTot->text(), "532.00");
    EXPECT_EQ(f->TExc->text(), "532.00");
    // Refusals: a code not in the list, an amount typed beside a discount rate.
    EXPECT_FALSE(type(f, 4, ItemCodeCol, QStringLiteral("NOPE")));
    EXPECT_FALSE(type(f, 0, DiscAmtCol, QStringLiteral("5")));
    EXPECT_EQ(svc.lastMessage().title, "Discount Error");

    QTest::mouseClick(f->SaveBttn, Qt::LeftButton);
    EXPECT_EQ(stored(), (QStringList{"1 A1 10 10 50.000 500.00 500.00", "2 B2 3 3 10.500 32.00 32.00"}));
    EXPECT_EQ(f->Lines->rowCount(), 505);
    EXPECT_GT(f->Lines->line(0).flowId, 0);
    EXPECT_EQ(stored(2), QStringList());

    // Unsaved edits are dropped by Cancel, after the question; a line deleted in the grid goes
    // at the next save.
    ASSERT_TRUE(type(f, 0, CrtnCol, QStringLiteral("99")));
    svc.queueAnswer(ui::Button::Yes);
    QTest::mouseClick(f->CancelBttn, Qt::LeftButton);
    EXPECT_EQ(svc.lastMessage().text, "Discard the changes?");
    EXPECT_EQ(cell(f, 0, CrtnCol), "10");
    f->Lines->removeRows(0, 1);
    EXPECT_EQ(f->TCtn->text(), "3.0000");
    QTest::mouseClick(f->SaveBttn, Qt::LeftButton);
    EXPECT_EQ(stored(), QStringList{"1 B2 3 3 10.500 32.00 32.00"});
}

// Ctrl+S, Save or Print pressed while an item code is being typed into its cell: the code
// fills its line (name, cost) and nothing is stored; the focus stays on the cell and the next
// press stores the line as shown. The same code typed again over its item fills nothing new: the
// first press stores what is shown.
TEST_F(OpeningStockTest, AnItemCodeASaveCommitsFillsItsLineBeforeAnythingIsStored)
{
    auto* f = open();
    fixtures::activateWindow(parent.get());
    svc.setModalHandler([](QDialog&) { return int(QDialog::Accepted); });
    ASSERT_TRUE(type(f, 0, ItemCodeCol, QStringLiteral("A1")));
    ASSERT_TRUE(type(f, 0, CrtnCol, QStringLiteral("10")));
    QTest::mouseClick(f->SaveBttn, Qt::LeftButton);
    ASSERT_EQ(stored(), QStringList{"1 A1 10 10 50.000 500.00 500.00"});
    enum class Press { CtrlS, Save, Print };
    struct Case {
        const char* name;
        Press press;
        int row;
    };
    const Case cases[] = {{"Ctrl+S", Press::CtrlS, 1}, {"Save", Press::Save, 2}, {"Print", Press::Print, 3}};
    const auto press = [&](Press how) {
        switch (how) {
        case Press::CtrlS:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
            break;
        case Press::Save:
            QTest::mouseClick(f->SaveBttn, Qt::LeftButton);
            break;
        case Press::Print:
            QTest::mouseClick(f->PrintBill, Qt::LeftButton);
            break;
        }
        if (f->PrintTimer.isArmed())
            f->PrintTimer.fireNow();
    };
    // Types `code` into the cell's editor and leaves it open.
    const auto typeOpen = [&](int row, const QString& code) {
        f->Grid->setFocus();
        f->Grid->setCurrentIndex(f->Lines->index(row, ItemCodeCol));
        QTest::keyClick(f->Grid, Qt::Key_F2);
        QLineEdit* editor = fixtures::openCellEditor(f->Grid);
        ASSERT_TRUE(editor);
        editor->selectAll();
        QTest::keyClicks(editor, code);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList before = stored();
        typeOpen(c.row, QStringLiteral("B2"));
        press(c.press);
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(cell(f, c.row, ItemNameCol), "Biscuits");
        EXPECT_EQ(cell(f, c.row, RateCol), "10.5");
        EXPECT_TRUE(f->Grid->hasFocus());
        EXPECT_EQ(f->Grid->currentIndex(), f->Lines->index(c.row, ItemCodeCol));
        press(c.press);
        const QStringList after = stored();
        ASSERT_EQ(after.size(), before.size() + 1);
        EXPECT_EQ(after.back(), QStringLiteral("%1 B2 0 0 10.500 0.00 0.00").arg(c.row + 1));

        // The same code typed again fills nothing new: the first press stores what is shown
        // (the first line's cartons, typed and seen meanwhile, with it).
        const int cartons = 10 + c.row;
        ASSERT_TRUE(type(f, 0, CrtnCol, QString::number(cartons)));
        typeOpen(c.row, QStringLiteral("B2"));
        press(c.press);
        EXPECT_FALSE(fixtures::openCellEditor(f->Grid));
        EXPECT_EQ(stored().front(), QStringLiteral("1 A1 %1 %1 50.000 %2.00 %2.00").arg(cartons).arg(50 * cartons));
        EXPECT_EQ(stored().size(), after.size());
    }
}

TEST_F(OpeningStockTest, LocationsAreKeptApartAndAnUnknownLocationIsRefused)
{
    db.addStockIn(opening, QStringLiteral("A1"), 4, Money::units(50), 2);
    auto* f = open();
    EXPECT_EQ(f->Lines->line(0).isBlank(), true);
    f->LocationList->setCurrentText(QStringLiteral("store room"));
    EXPECT_EQ(cell(f, 0, ItemCodeCol), "A1");
    EXPECT_EQ(f->TCtn->text(), "4.0000");

    f->LocationList->setCurrentText(QStringLiteral("Nowhere"));
    QTest::mouseClick(f->SaveBttn, Qt::LeftButton);
    EXPECT_EQ(svc.lastMessage().text, "Select a correct location of inventory.");
    EXPECT_EQ(svc.lastMessage().title, "Cannot Save");
    svc.queueAnswer(ui::Button::Yes);
    QTest::mouseClick(f->DelBttn, Qt::LeftButton);
    EXPECT_EQ(svc.lastMessage().title, "Cannot Save");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM StockFlow")), 1);

    // Delete takes only the chosen location's lines, after asking.
    db.addStockIn(opening, QStringLiteral("A1"), 6, Money::units(50), 1);
    f->LocationList->setCurrentText(QStringLiteral("Store Room"));
    svc.queueAnswer(ui::Button::No);
    QTest::mouseClick(f->DelBttn, Qt::LeftButton);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM StockFlow")), 2);
    svc.queueAnswer(ui::Button::Yes);
    QTest::mouseClick(f->DelBttn, Qt::LeftButton);
    EXPECT_EQ(svc.lastMessage().title, "Delete Confirmation");
    EXPECT_EQ(svc.lastMessage().defaultButton, ui::Button::No);
    EXPECT_EQ(stored(2), QStringList());
    EXPECT_EQ(stored(1).size(), 1);
    // The grid shows what is stored: a save now cannot bring the deleted line back.
    EXPECT_TRUE(f->Lines->line(0).isBlank());
    QTest::mouseClick(f->SaveBttn, Qt::LeftButton);
    EXPECT_EQ(stored(2), QStringList());
}

TEST_F(OpeningStockTest, ImportItemsFillsTheGridAndStoresNothingBeforeSave)
{
    db.addStockIn(opening, QStringLiteral("A1"), 2, Money::units(50), 1);
    auto* f = open();
    svc.queueAnswer(ui::Button::Yes);
    QTest::mouseClick(f->ImportBttn, Qt::LeftButton);
    EXPECT_EQ(svc.lastMessage().title, "Import Confirmation");
    // Filling the grid loses nothing stored: Yes stays the default.
    EXPECT_EQ(svc.lastMessage().defaultButton, ui::Button::Yes);
    // The stored line, then every item that is not a service (inactive included), then 500 blanks.
    EXPECT_EQ(f->ItemCount, 4);
    EXPECT_EQ(f->Lines->rowCount(), 504);
    EXPECT_EQ(cell(f, 1, ItemCodeCol), "A1");
    EXPECT_EQ(cell(f, 2, ItemCodeCol), "B2");
    EXPECT_EQ(cell(f, 2, ItemNameCol), "Biscuits");
    EXPECT_EQ(cell(f, 2, RateCol), "9");
    EXPECT_EQ(cell(f, 2, CrtnCol), "0");
    EXPECT_EQ(cell(f, 2, PackingCol), "");
    EXPECT_EQ(cell(f, 3, ItemCodeCol), "C3");
    EXPECT_TRUE(f->Lines->line(4).isBlank());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM StockFlow")), 1);
    QTest::mouseClick(f->SaveBttn, Qt::LeftButton);
    EXPECT_EQ(stored(), (QStringList{"1 A1 2 2 50.000 100.00 100.00", "2 A1 0 0 0.000 0.00 0.00",
                                     "3 B2 0 0 9.000 0.00 0.00", "4 C3 0 0 0.000 0.00 0.00"}));
}

TEST_F(OpeningStockTest, ImportBalancesCarriesAnotherYearsStockAndRefreshesTheForm)
{
    years::saveFinancialYear(db.conn(), {2, QDate(2025, 7, 1), QDate(2026, 6, 30)}, true, 1,
                             QDateTime(db.today(), QTime(9, 0)));
    const qint64 earlier = entryOf(11, 2);
    db.addStockIn(earlier, QStringLiteral("A1"), 8, Money::units(45));
    auto* f = open();
    ASSERT_TRUE(type(f, 0, ItemCodeCol, QStringLiteral("B2"))); // unsaved: dropped by the import, after asking

    std::vector<QString> refusals;
    svc.setModalHandler([&](QDialog& d) {
        auto& dialog = dynamic_cast<years::OpeningFYInv&>(d);
        dialog.ImportBttn_Click(); // nothing chosen
        dialog.FinYearList->setCurrentText(QStringLiteral("2026-27"));
        dialog.ImportBttn_Click(); // the logged-in year
        dialog.FinYearList->setCurrentText(QStringLiteral("2025-26"));
        svc.queueAnswer(ui::Button::Yes);
        dialog.ImportBttn_Click();
        EXPECT_FALSE(f->SaveBttn->isEnabled());
        EXPECT_FALSE(f->Grid->isEnabled());
        EXPECT_TRUE(dialog.OBTimer.fireNow());
        return dialog.result();
    });
    svc.queueAnswer(ui::Button::Yes);
    fixtures::activateWindow(parent.get());
    f->ImportBal->setFocus();
    QTest::keyClick(f->ImportBal, Qt::Key_Space);
    // Back in the grid once the import is done, not on a button the focus passed to meanwhile.
    EXPECT_TRUE(QTest::qWaitFor([&] { return f->Grid->hasFocus(); }, fixtures::PatienceMs))
        << "focus on " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    ASSERT_GE(svc.messages().size(), 4);
    EXPECT_EQ(svc.messages()[0].text, "Discard the changes?");
    EXPECT_EQ(svc.messages()[1].text, "Select correct financial year.");
    EXPECT_EQ(svc.messages()[1].title, "Financial Year");
    EXPECT_EQ(svc.messages()[2].text, "Opening balances cannot be imported to the same financial year.");
    EXPECT_EQ(svc.messages()[3].title, "Import Confirmation");
    // The import replaces the stored opening stock: No is the default.
    EXPECT_EQ(svc.messages()[3].defaultButton, ui::Button::No);
    // At the cost of the earlier year's end (45.00), not at the cost stored now (50.00).
    EXPECT_EQ(stored(), QStringList{"0 A1 8 8 45.000 360.00 360.00"});
    EXPECT_EQ(cell(f, 0, ItemCodeCol), "A1");
    EXPECT_EQ(f->TExc->text(), "360.00");
    EXPECT_TRUE(f->SaveBttn->isEnabled());
    EXPECT_TRUE(f->Grid->isEnabled());

    // Imported again: the question says the stock is replaced, and it stands once.
    svc.clearRecords();
    svc.setModalHandler([&](QDialog& d) {
        auto& dialog = dynamic_cast<years::OpeningFYInv&>(d);
        dialog.FinYearList->setCurrentText(QStringLiteral("2025-26"));
        svc.queueAnswer(ui::Button::Yes);
        dialog.ImportBttn_Click();
        EXPECT_TRUE(dialog.OBTimer.fireNow());
        return dialog.result();
    });
    f->ImportBal->click();
    EXPECT_EQ(svc.lastMessage().text,
              "This year's opening stock already holds items balances. The stock of every location will be replaced "
              "by the closing stock of 2025-26 as it stands now. Are you sure, you want to import items balances?");
    EXPECT_EQ(svc.lastMessage().defaultButton, ui::Button::No);
    EXPECT_EQ(stored(), QStringList{"0 A1 8 8 45.000 360.00 360.00"});
    EXPECT_EQ(f->TExc->text(), "360.00");
}

// A year without stock into an opening stock that holds none: said so, nothing written, the
// dialog open for another year and the form as it was.
TEST_F(OpeningStockTest, ImportBalancesOfAYearWithoutStockIntoNoOpeningStockSaysNothingWasImported)
{
    years::saveFinancialYear(db.conn(), {2, QDate(2025, 7, 1), QDate(2026, 6, 30)}, true, 1,
                             QDateTime(db.today(), QTime(9, 0)));
    auto* f = open();

    bool stayedOpen = false;
    svc.setModalHandler([&](QDialog& d) {
        auto& dialog = dynamic_cast<years::OpeningFYInv&>(d);
        dialog.show();
        dialog.FinYearList->setCurrentText(QStringLiteral("2025-26"));
        svc.queueAnswer(ui::Button::Yes);
        dialog.ImportBttn_Click();
        stayedOpen = dialog.isVisible() && !dialog.OBTimer.isArmed() && dialog.ImportBttn->isEnabled();
        return int(QDialog::Rejected);
    });
    f->ImportBal->click();

    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(svc.messages().size(), 2);
    EXPECT_EQ(svc.messages()[0].text, QStringLiteral("Are you sure, you want to import items balances?"));
    EXPECT_EQ(svc.lastMessage().text,
              QStringLiteral("The year 2025-26 ends with no stock at any location: nothing was imported."));
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Import Opening Balances"));
    EXPECT_EQ(svc.lastMessage().icon, ui::Icon::Information);
    EXPECT_EQ(stored(), QStringList());
    EXPECT_TRUE(f->SaveBttn->isEnabled());
    EXPECT_TRUE(f->Grid->isEnabled());
}

// A year without stock into an opening stock that holds lines, one typed in the window and
// one carried before: the question says they go before anything is done, No the default; No
// leaves them, Yes removes them and says so, and the form shows none.
TEST_F(OpeningStockTest, ImportBalancesOfAYearWithoutStockAsksThenRemovesTheOpeningStock)
{
    years::saveFinancialYear(db.conn(), {2, QDate(2025, 7, 1), QDate(2026, 6, 30)}, true, 1,
                             QDateTime(db.today(), QTime(9, 0)));
    // Carried from 2025-26 when it held stock, which it has since lost.
    const qint64 earlierLine = db.addStockIn(entryOf(11, 2), QStringLiteral("B2"), 3, Money::units(9), 2);
    years::carryStock(db.conn(), 2, opening, parent->InvMove);
    db.addStockIn(opening, QStringLiteral("A1"), 2, Money::units(50)); // typed
    db.conn().execute(QStringLiteral("DELETE FROM StockFlow WHERE FlowId = ?"), {earlierLine});
    auto* f = open();
    const QStringList before = stored();
    ASSERT_EQ(before.size(), 1);
    const QString question = QStringLiteral(
        "2025-26 ends with no stock: this year's opening stock of 2 lines will be removed, including 1 line typed in "
        "this year's opening entry (Apple juice at Main Store 2.0000 Crtns). Are you sure, you want to import items "
        "balances?");

    bool stayedOpen = false;
    svc.setModalHandler([&](QDialog& d) {
        auto& dialog = dynamic_cast<years::OpeningFYInv&>(d);
        dialog.show();
        dialog.FinYearList->setCurrentText(QStringLiteral("2025-26"));
        svc.queueAnswer(ui::Button::No);
        dialog.ImportBttn_Click();
        stayedOpen = dialog.isVisible() && !dialog.OBTimer.isArmed() && dialog.ImportBttn->isEnabled();
        return int(QDialog::Rejected);
    });
    f->ImportBal->click();
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().text, question);
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Import Confirmation"));
    EXPECT_EQ(svc.lastMessage().defaultButton, ui::Button::No);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(stored(2).size(), 1);

    svc.clearRecords();
    svc.setModalHandler([&](QDialog& d) {
        auto& dialog = dynamic_cast<years::OpeningFYInv&>(d);
        dialog.FinYearList->setCurrentText(QStringLiteral("2025-26"));
        svc.queueAnswer(ui::Button::Yes);
        dialog.ImportBttn_Click();
        EXPECT_TRUE(dialog.OBTimer.fireNow());
        return dialog.result();
    });
    f->ImportBal->click();
    ASSERT_EQ(svc.messages().size(), 2);
    EXPECT_EQ(svc.messages()[0].text, question);
    EXPECT_EQ(svc.lastMessage().text,
              QStringLiteral("2025-26 ends with no stock: this year's opening stock of 2 lines was removed."));
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Import Opening Balances"));
    EXPECT_EQ(svc.lastMessage().icon, ui::Icon::Information);
    EXPECT_EQ(stored(), QStringList());
    EXPECT_EQ(stored(2), QStringList());
    EXPECT_EQ(cell(f, 0, ItemCodeCol), "");
    EXPECT_EQ(f->TExc->text(), "0.00");
    EXPECT_TRUE(f->SaveBttn->isEnabled());
    EXPECT_TRUE(f->Grid->isEnabled());
}

// The year before carried in (A1 10 cartons at the main location and 4 at the store room, B2
// 5), then sold in it, and carried again from the window: a row for each sale. Sold out, the
// year asks as one without stock does, removes the carried lines and says so; partly sold, the
// stock is replaced and a location sold out carries no line of 0.
TEST_F(OpeningStockTest, ImportBalancesAgainAfterTheYearBeforeSoldItsStock)
{
    struct Sold {
        QString item;
        double cartons;
        int location;
    };
    const struct {
        const char* name;
        std::vector<Sold> sold;
        QString question;
        QString said; // after Yes; empty: nothing
        QStringList main;
        QStringList storeRoom;
    } rows[] = {
        {"every carton sold",
         {{"A1", 10, 1}, {"A1", 4, 2}, {"B2", 5, 1}},
         "2025-26 ends with no stock: this year's opening stock of 3 lines will be removed. Are you sure, you want to "
         "import items balances?",
         "2025-26 ends with no stock: this year's opening stock of 3 lines was removed.",
         {},
         {}},
        {"the store room sold out",
         {{"A1", 4, 2}, {"B2", 2, 1}},
         "This year's opening stock already holds items balances. The stock of every location will be replaced by "
         "the closing stock of 2025-26 as it stands now. Are you sure, you want to import items balances?",
         "",
         {"0 A1 10 10 45.000 450.00 450.00", "0 B2 3 3 9.000 27.00 27.00"},
         {}},
    };
    yearBeforeWithStock();
    auto* f = open();
    const auto importFrom2025 = [&] { importBalances(f->ImportBal, QStringLiteral("2025-26"), ui::Button::Yes); };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        db.conn().execute(QStringLiteral("DELETE FROM Transactions WHERE TranType = 32"));
        importFrom2025();
        ASSERT_EQ(stored(), (QStringList{"0 A1 10 10 45.000 450.00 450.00", "0 B2 5 5 9.000 45.00 45.00"}));
        ASSERT_EQ(stored(2), QStringList{"0 A1 4 4 45.000 180.00 180.00"});

        fixtures::Document sale;
        sale.tranType = 32;
        sale.date = QDate(2026, 6, 1);
        sale.fyid = 2;
        const qint64 invoice = db.addDocument(sale);
        for (const Sold& s : row.sold)
            db.addStockOut(invoice, s.item, s.cartons, Money::units(60), s.location);
        importFrom2025();
        ASSERT_EQ(svc.messages().size(), row.said.isEmpty() ? 1 : 2);
        EXPECT_EQ(svc.messages()[0].text, row.question);
        EXPECT_EQ(svc.messages()[0].defaultButton, ui::Button::No);
        if (!row.said.isEmpty()) {
            EXPECT_EQ(svc.lastMessage().text, row.said);
            EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Import Opening Balances"));
        }
        EXPECT_EQ(stored(), row.main);
        EXPECT_EQ(stored(2), row.storeRoom);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM StockFlow WHERE TranNo = ? AND StockIn = 0"), {opening}), 0);
        EXPECT_EQ(cell(f, 0, ItemCodeCol), row.main.isEmpty() ? QString() : QStringLiteral("A1"));
    }
}

// Lines carried, saved again from the window unchanged, are not counted as typed; a line typed
// in the window, and a carried line typed over, are.
TEST_F(OpeningStockTest, CarriedLinesSavedAgainAreNotCountedAsTyped)
{
    years::saveFinancialYear(db.conn(), {2, QDate(2025, 7, 1), QDate(2026, 6, 30)}, true, 1,
                             QDateTime(db.today(), QTime(9, 0)));
    const qint64 earlier = entryOf(11, 2);
    db.addStockIn(earlier, QStringLiteral("A1"), 10, Money::units(45));
    db.addStockIn(earlier, QStringLiteral("B2"), 5, Money::units(9));
    auto* f = open();
    const auto importFrom2025 = [&](ui::Button answer) {
        return importBalances(f->ImportBal, QStringLiteral("2025-26"), answer);
    };
    EXPECT_EQ(importFrom2025(ui::Button::Yes), QStringLiteral("Are you sure, you want to import items balances?"));
    const auto asked = [&] { return importFrom2025(ui::Button::No); };
    const QString replaced = QStringLiteral(
        "This year's opening stock already holds items balances%1. The stock of every location will be replaced by "
        "the closing stock of 2025-26 as it stands now. Are you sure, you want to import items balances?");
    const struct {
        const char* name;
        std::function<void()> change;
        QString typed;
    } rows[] = {
        {"carried, not saved", [] {}, ""},
        {"saved again unchanged", [&] { QTest::mouseClick(f->SaveBttn, Qt::LeftButton); }, ""},
        {"a line typed and saved",
         [&] {
             ASSERT_TRUE(type(f, 2, ItemCodeCol, QStringLiteral("A1")));
             ASSERT_TRUE(type(f, 2, CrtnCol, QStringLiteral("2")));
             QTest::mouseClick(f->SaveBttn, Qt::LeftButton);
         },
         ", including 1 line typed in this year's opening entry (Apple juice at Main Store 2.0000 Crtns)"},
        {"a carried line typed over",
         [&] {
             ASSERT_TRUE(type(f, 0, CrtnCol, QStringLiteral("12")));
             QTest::mouseClick(f->SaveBttn, Qt::LeftButton);
         },
         ", including 2 lines typed in this year's opening entry (Apple juice at Main Store 12.0000 Crtns, Apple juice "
         "at Main Store 2.0000 Crtns)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.change();
        EXPECT_EQ(asked(), replaced.arg(row.typed));
    }
    EXPECT_EQ(stored().size(), 3);
}

// A carried line typed over in any quantity it holds, free goods included (whose value does
// not change), counts as typed; the question names each line's quantity as the window shows it,
// loose pieces too: 2 pieces of a 500-piece carton are not "0.00", 17 of a 12-piece carton not
// "1.42". Each row starts from a fresh carry.
TEST_F(OpeningStockTest, ACarriedLineChangedInAnyQuantityIsTypedAndNamedAsTheWindowShowsIt)
{
    for (const auto& [code, name, pieces] : {std::tuple{"S5", "Sugar sachet", 500.0}, {"T12", "Soap", 12.0}}) {
        fixtures::Item i;
        i.code = QString::fromLatin1(code);
        i.name = QString::fromLatin1(name);
        i.packPcs = pieces;
        db.addItem(i);
    }
    parent->reopenItemList();
    years::saveFinancialYear(db.conn(), {2, QDate(2025, 7, 1), QDate(2026, 6, 30)}, true, 1,
                             QDateTime(db.today(), QTime(9, 0)));
    const qint64 earlier = entryOf(11, 2);
    db.addStockIn(earlier, QStringLiteral("A1"), 4, Money::units(45));
    db.addStockIn(earlier, QStringLiteral("S5"), 2.0 / 500, Money::units(1000)); // 2 pieces
    db.addStockIn(earlier, QStringLiteral("T12"), 17.0 / 12, Money::units(120)); // 17 pieces
    auto* f = open();
    const QString replaced = QStringLiteral(
        "This year's opening stock already holds items balances%1. The stock of every location will be replaced by "
        "the closing stock of 2025-26 as it stands now. Are you sure, you want to import items balances?");
    const QString one = QStringLiteral(", including 1 line typed in this year's opening entry (%1)");
    // The carried lines in the grid: A1 4 cartons, S5 2 pieces, T12 17 pieces.
    const struct {
        const char* name;
        int row;
        int column;
        const char* typed; // nothing typed: the lines saved again as carried
        QString typedPart;
    } rows[] = {
        {"saved again as carried", 0, CrtnCol, nullptr, QString()},
        {"cartons", 0, CrtnCol, "5", one.arg("Apple juice at Main Store 5.0000 Crtns")},
        {"pieces", 1, CrtnPcsCol, "3", one.arg("Sugar sachet at Main Store 0.0060 Crtns (3.00 Pcs)")},
        {"free cartons, the value as carried", 0, BonusCol, "1",
         one.arg("Apple juice at Main Store 4.0000 Crtns and 1.0000 Crtns FOC")},
        {"free pieces, the value as carried", 2, BonusPcsCol, "5",
         one.arg("Soap at Main Store 1.4167 Crtns (17.00 Pcs) and 0.4167 Crtns (5.00 Pcs) FOC")},
        {"a line of 2 pieces of a 500-piece carton typed", 3, CrtnPcsCol, "2",
         one.arg("Sugar sachet at Main Store 0.0040 Crtns (2.00 Pcs)")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        importBalances(f->ImportBal, QStringLiteral("2025-26"), ui::Button::Yes);
        ASSERT_EQ(cell(f, 1, CrtnPcsCol), "2");
        ASSERT_EQ(cell(f, 2, CrtnPcsCol), "17");
        if (row.typed) {
            if (row.row == 3) {
                ASSERT_TRUE(type(f, row.row, ItemCodeCol, QStringLiteral("S5")));
            }
            const QString valueBefore = cell(f, row.row, ItemValueCol);
            ASSERT_TRUE(type(f, row.row, row.column, QString::fromLatin1(row.typed)));
            if (row.column == BonusCol || row.column == BonusPcsCol) {
                EXPECT_EQ(cell(f, row.row, ItemValueCol), valueBefore);
            }
        }
        QTest::mouseClick(f->SaveBttn, Qt::LeftButton);
        ASSERT_FALSE(f->Lines->line(0).isBlank()) << "saved";
        EXPECT_EQ(importBalances(f->ImportBal, QStringLiteral("2025-26"), ui::Button::No), replaced.arg(row.typedPart));
    }
}

// A book whose opening stock was carried by the version before this one: the marks it keeps of
// the carried lines spelt as that version spelt them (item, location, pieces and value), its
// version that one's. Started again after the update, the book is brought up once, and each line
// reads as the version before left it where this version's rule agrees: untouched, carried; typed
// over in its cartons, typed; given free goods (which that version did not weigh), typed. A mark
// already spelt as this version spells it (carried between the change of the spelling and the
// raise of the version) stays carried.
TEST_F(OpeningStockTest, StockCarriedByTheVersionBeforeReadsAsCarriedAfterTheUpdate)
{
    const qint64 earlier = yearBeforeWithStock();
    db.addStockIn(earlier, QStringLiteral("B2"), 2, Money::units(9), 2);
    years::carryStock(db.conn(), 2, opening, parent->InvMove);
    const auto flowOf = [&](const char* item, int location) {
        return count(QStringLiteral("SELECT FlowId FROM StockFlow WHERE TranNo = ? AND ItemCode = ? AND LocationID = ?"),
                     {opening, QString::fromLatin1(item), location});
    };
    // Under the version before: B2 at the main location given a free carton, A1 at the store
    // room typed over to 6 cartons; its marks spelt its way but for B2's at the store room.
    db.conn().execute(QStringLiteral("UPDATE StockFlow SET Bonus = 1 WHERE FlowId = ?"), {flowOf("B2", 1)});
    db.conn().execute(QStringLiteral("UPDATE StockFlow SET Crtn = 6, CrtnPcs = 6, StockIn = 6 WHERE FlowId = ?"),
                      {flowOf("A1", 2)});
    db.conn().execute(QStringLiteral("UPDATE CarriedLines SET Written = (SELECT quote(f.ItemCode) || ' ' || f.LocationID "
                                     "|| ' ' || printf('%.4f', f.CrtnPcs) || ' ' || f.ItemValue FROM StockFlow f "
                                     "WHERE f.FlowId = LineId) WHERE Stock = 1 AND LineId <> ?"),
                      {flowOf("B2", 2)});
    // A1 at the store room as carried, before it was typed over.
    db.conn().execute(QStringLiteral("UPDATE CarriedLines SET Written = ? WHERE Stock = 1 AND LineId = ?"),
                      {QStringLiteral("'A1' 2 4.0000 1800000"), flowOf("A1", 2)});
    db.conn().execute(QStringLiteral("PRAGMA user_version = 14"));
    const auto marks = [&] {
        QStringList out;
        for (const auto& r : db.conn().select(QStringLiteral("SELECT Written FROM CarriedLines WHERE Stock = 1 "
                                                             "ORDER BY LineId")).rows)
            out << r[0].toString();
        return out;
    };
    ASSERT_EQ(marks(), (QStringList{"'A1' 1 10.0000 4500000", "'A1' 2 4.0000 1800000", "'B2' 1 5.0000 450000",
                                    "'B2' 2 2.0000 2.0000 0.0000 0.0000 2.0000 180000"}));

    restart();
    EXPECT_EQ(count(QStringLiteral("PRAGMA user_version")), appdb::KeptVersion);
    // The untouched line's mark spelt as this version spells it; those of lines typed over stay.
    EXPECT_EQ(marks(), (QStringList{"'A1' 1 10.0000 10.0000 0.0000 0.0000 10.0000 4500000", "'A1' 2 4.0000 1800000",
                                    "'B2' 1 5.0000 450000", "'B2' 2 2.0000 2.0000 0.0000 0.0000 2.0000 180000"}));
    auto* f = open();
    EXPECT_EQ(importBalances(f->ImportBal, QStringLiteral("2025-26"), ui::Button::No),
              QStringLiteral("This year's opening stock already holds items balances, including 2 lines typed in this "
                             "year's opening entry (Biscuits at Main Store 5.0000 Crtns and 1.0000 Crtns FOC, Apple "
                             "juice at Store Room 6.0000 Crtns). The stock of every location will be replaced by the "
                             "closing stock of 2025-26 as it stands now. Are you sure, you want to import items "
                             "balances?"));
}

// Lines typed into the opening stock (none carried), at both locations: both questions name
// each by its item, location and quantity, by location and then in the entry's order, the
// first ten of more and how many more; No leaves them all.
TEST_F(OpeningStockTest, ImportBalancesNamesTheTypedStockLinesInBothQuestions)
{
    years::saveFinancialYear(db.conn(), {2, QDate(2025, 7, 1), QDate(2026, 6, 30)}, true, 1,
                             QDateTime(db.today(), QTime(9, 0)));
    const qint64 earlier = entryOf(11, 2);
    struct Typed {
        QString item;
        double cartons;
        int location;
    };
    // Typed at the store room first: named by location, then in the entry's order.
    const std::vector<Typed> three{
        {QStringLiteral("B2"), 3.5, 2}, {QStringLiteral("A1"), 2, 1}, {QStringLiteral("C3"), -1, 1}};
    const QString threeNamed = QStringLiteral("Apple juice at Main Store 2.0000 Crtns, Candles at Main Store -1.0000 "
                                              "Crtns, Biscuits at Store Room 3.5000 Crtns (3.50 Pcs)");
    std::vector<Typed> eleven;
    for (int i = 1; i <= 11; ++i)
        eleven.push_back({QStringLiteral("A1"), double(i), 1});
    std::vector<Typed> twelve = eleven;
    twelve.insert(twelve.begin(), {QStringLiteral("B2"), 0.5, 2});
    const QString replaced = QStringLiteral(
        "This year's opening stock already holds items balances, including %1 typed in this year's opening entry "
        "(%2). The stock of every location will be replaced by the closing stock of 2025-26 as it stands now. Are "
        "you sure, you want to import items balances?");
    const QString removed = QStringLiteral(
        "2025-26 ends with no stock: this year's opening stock of %1 will be removed, including %1 typed in this "
        "year's opening entry (%2). Are you sure, you want to import items balances?");
    QStringList firstTen;
    for (int i = 1; i <= 10; ++i)
        firstTen << QStringLiteral("Apple juice at Main Store %1.0000 Crtns").arg(i);
    const struct {
        const char* name;
        bool yearHasStock;
        std::vector<Typed> typed;
        QString question;
    } rows[] = {
        {"three typed, replaced", true, three, replaced.arg(QStringLiteral("3 lines"), threeNamed)},
        {"three typed, the year without stock", false, three, removed.arg(QStringLiteral("3 lines"), threeNamed)},
        {"eleven typed, replaced",
         true,
         eleven,
         replaced.arg(QStringLiteral("11 lines"), firstTen.join(", ") + " and 1 more line")},
        {"twelve typed, the year without stock",
         false,
         twelve,
         removed.arg(QStringLiteral("12 lines"), firstTen.join(", ") + " and 2 more lines")},
    };
    auto* f = open();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        db.conn().execute(QStringLiteral("DELETE FROM StockFlow WHERE TranNo IN (?, ?)"), {opening, earlier});
        if (row.yearHasStock)
            db.addStockIn(earlier, QStringLiteral("A1"), 10, Money::units(45));
        for (const Typed& t : row.typed)
            db.addStockIn(opening, t.item, t.cartons, Money::units(9), t.location);
        f->reloadLines();
        const QStringList before = stored() + stored(2);
        EXPECT_EQ(importBalances(f->ImportBal, QStringLiteral("2025-26"), ui::Button::No), row.question);
        EXPECT_EQ(svc.messages().size(), 1u);
        EXPECT_EQ(stored() + stored(2), before);
    }
}

} // namespace

namespace {

TEST_F(OpeningStockTest, PrintSavesFirstThenShowsTheLocationsOpeningStockByCategory)
{
    db.addCategory(QStringLiteral("BAK"), QStringLiteral("Bakery"));
    const QString bakery = db.addSubCategory(QStringLiteral("BAK"), QStringLiteral("Bread"));
    fixtures::Item bun;
    bun.code = QStringLiteral("A0");
    bun.name = QStringLiteral("Bun");
    bun.subCatId = bakery;
    bun.valuationCost = 2;
    db.addItem(bun);
    db.addStockIn(opening, QStringLiteral("A0"), 5, Money::units(2));
    db.addStockIn(opening, QStringLiteral("A1"), 1, Money::units(50), 2); // another location
    auto* f = open();
    ASSERT_TRUE(type(f, 1, ItemCodeCol, QStringLiteral("A1"))); // typed, not saved yet
    ASSERT_TRUE(type(f, 1, CrtnCol, QStringLiteral("10")));
    ASSERT_TRUE(type(f, 2, ItemCodeCol, QStringLiteral("B2")));
    ASSERT_TRUE(type(f, 2, CrtnCol, QStringLiteral("-5")));

    QString page;
    svc.setModalHandler([&](QDialog& d) {
        if (auto* preview = dynamic_cast<report::PreviewDialog*>(&d))
            page = preview->document().text();
        EXPECT_TRUE(f->IOB.isOpen());
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(f->PrintBill, Qt::LeftButton);
    EXPECT_EQ(stored().size(), 3); // saved before printing
    EXPECT_FALSE(f->SaveBttn->isEnabled());
    ASSERT_TRUE(f->PrintTimer.fireNow());
    EXPECT_FALSE(f->IOB.isOpen());
    EXPECT_TRUE(f->SaveBttn->isEnabled());
    EXPECT_TRUE(f->PrintBill->isEnabled());
    EXPECT_FALSE(f->ImportBttn->isEnabled());
    EXPECT_FALSE(f->ImportBal->isEnabled());
    // Categories by code, lines by item code, only this location, negative values in brackets.
    EXPECT_EQ(page, QStringLiteral("--- page 1 ---\n"
                                   "Voridizozova Traders\n"
                                   "Inventory Opening Balances\n"
                                   "As On Jul 01, 2026\n"
                                   "Inventory Location: Main Store\n"
                                   "Bakery\n"
                                   "Item Code | Item Name | Quantity | Cost Rs. | Amount Rs.\n"
                                   "A0 | Bun | 5.00 | 2.00 | 10.00\n"
                                   "Totals | 5.00 | 10.00\n"
                                   "General\n"
                                   "Item Code | Item Name | Quantity | Cost Rs. | Amount Rs.\n"
                                   "A1 | Apple juice | 10.00 | 50.00 | 500.00\n"
                                   "B2 | Biscuits | (5.00) | 10.50 | (52.00)\n"
                                   "Totals | 5.00 | 448.00\n"
                                   "Total Value of Opening Inventory  Rs. | 458.00\n"
                                   "Printed By: Admin | Page  1  of  1 | Date 12-12-2026"));
}

} // namespace

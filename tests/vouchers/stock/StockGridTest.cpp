// The item grid of the stock documents: the typed code and the picked item fill a line each
// their own way, the cell refusals and the "Select Inventory Item" messages, the stock panel,
// the Delete key and Ctrl+S.

#include "StockFixture.h"

#include "vouchers/common/BalancePanels.h"
#include "vouchers/common/LookupList.h"

#include <QFrame>
#include <QListView>
#include <QTableWidget>

namespace {

using namespace vouchers;

// Works the item grid of real stock forms through key events and reads back the line's cells, the
// stock panel, the totals and the saved rows. Text goes in through the fixture's typeCell, which
// opens an editor on one cell and reports whether the text was taken. Other keys go to whichever
// widget has the focus, so a test must activate the main window and focus the grid before sending
// them. An accepted quantity or rate changes the line's amount, and the form's totals follow it.
class StockGrid : public StockTest {
protected:
    void focus(QWidget* w)
    {
        w->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    // The focus is read again after the press because the press may close an editor or move the
    // focus, and the release belongs to the widget that has it then. A failed ASSERT leaves this
    // helper only, not the test that called it.
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        QTest::keyPress(w, k, m);
        QWidget* now = QApplication::focusWidget();
        ASSERT_NE(now, nullptr);
        QTest::keyRelease(now, k, m);
    }
    // Without an active window QApplication::focusWidget() is null and key() fails.
    void activate()
    {
        fixtures::activateWindow(parent.get());
    }
};

TEST_F(StockGrid, TypedAndPickedItemsFillTheLineAtTheKindsRate)
{
    // Stock received at the main store shows on the panel whatever location the document names.
    const qint64 bill = db.addDocument(22, 1, QDate(2026, 8, 1));
    db.addStockIn(bill, QStringLiteral("SOAP"), 10, *text::Money::parse(u"84"), 2);
    struct Case {
        int kind;
        const char* rate;
    };
    // Adjustments take the item's valuation cost, 84, while a transfer takes its purchase price,
    // 130.
    for (const Case c : {Case{AddAdjustmentKind, "84"}, Case{ReduceAdjustmentKind, "84"}, Case{TransferKind, "130"}}) {
        SCOPED_TRACE(c.kind);
        auto* f = openForm(c.kind);
        ASSERT_NE(f, nullptr);
        activate();
        // Typed: the sale scheme, no discount, no free goods.
        ASSERT_TRUE(typeCell(f, 0, ItemCodeCol, QStringLiteral("soap")));
        // The code typed in lower case comes back as SOAP. The item carries discount rates of 5
        // and 3 and free quantities of 1 and 2, so the zeros here mean that they are ignored, not
        // that they are missing.
        const QStringList typed{cell(f, 0, ItemCodeCol),   cell(f, 0, ItemNameCol),  cell(f, 0, CrtnCol),
                                cell(f, 0, UnitCol),       cell(f, 0, RateCol),      cell(f, 0, DiscRateCol),
                                cell(f, 0, SchemeQtyCol),  cell(f, 0, FocCol),       cell(f, 0, PackPcsCol),
                                cell(f, 0, PackingCol),    cell(f, 0, GrossAmtCol)};
        EXPECT_EQ(typed, QStringList({"SOAP", "Soap Bar", "0.00", "Ctn", c.rate, "0", "6", "0", "12", "12 x 100g",
                                      "0.00"}));
        // Gives the line a quantity and an amount, so that the reset by the pick below can be
        // seen.
        ASSERT_TRUE(typeCell(f, 0, CrtnCol, QStringLiteral("2")));
        // Picked from the list over the same line: the purchase scheme, quantities reset.
        focus(f->Grid);
        f->Grid->setCurrentIndex(f->Lines->index(0, ItemCodeCol));
        QTest::keyClick(f->Grid, Qt::Key_F2);
        QApplication::processEvents();
        // The editor stays open while the code is typed, because the list and the stock panel are
        // checked before anything is picked.
        QLineEdit* editor = cellEditor(f);
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, QStringLiteral("soap"));
        QListView* list = f->ItemList->lookup().list;
        EXPECT_FALSE(list->isHidden());
        // The panel reads the balance when this timer fires; firing it by hand saves the test from
        // waiting.
        ASSERT_TRUE(f->StockBox->ReadTimer.fireNow());
        EXPECT_EQ(f->StockBox->StockBalance->text(), "10.00 Ctn");
        EXPECT_EQ(f->StockBox->CatLbl->text().isEmpty(), false);
        EXPECT_TRUE(f->StockBox->PrLbl->isHidden());
        EXPECT_TRUE(f->StockBox->DetailGrid->isHidden());
        EXPECT_TRUE(f->StockBox->LPLbl->isHidden());
        // Nothing to settle without a party: no totals panel.
        auto* totals = f->findChild<QFrame*>(QStringLiteral("TtlFrame"));
        ASSERT_NE(totals, nullptr);
        EXPECT_TRUE(totals->isHidden());
        key(Qt::Key_Down);
        key(Qt::Key_Return);
        // The change from 6 to 12 shows that the pick refilled the line, although the item is the
        // same.
        EXPECT_EQ(cell(f, 0, SchemeQtyCol), "12");
        EXPECT_EQ(cell(f, 0, RateCol), c.rate);
        EXPECT_EQ(cell(f, 0, DiscRateCol), "0");
        EXPECT_EQ(cell(f, 0, FocCol), "0");
        EXPECT_EQ(cell(f, 0, CrtnCol), "0.00");
        EXPECT_EQ(cell(f, 0, GrossAmtCol), "0.00");
        EXPECT_EQ(f->GrTot->text(), "0.00");
    }
}

TEST_F(StockGrid, RefusedCellsRevertAndOnlyAcceptedQuantitiesRecompute)
{
    auto* f = openForm(AddAdjustmentKind);
    ASSERT_NE(f, nullptr);
    // On a row without item the typed cells say why; Amount is never typed.
    struct Guard {
        int column;
        const char* message; // nullptr: refused without a message
    };
    for (const Guard g : {Guard{ItemNameCol, "Select inventory item before entering description. If you want to enter "
                                             "a service, then give 'Service' in Item Code Column."},
                          Guard{CrtnCol, "Select inventory item before entering carton quantity. If you want to enter "
                                         "a service, then give 'Service' in Item Code Column."},
                          Guard{CrtnPcsCol, "Select inventory item before entering pieces quantity. If you want to "
                                            "enter a service, then give 'Service' in Item Code Column."},
                          Guard{RateCol, "Select inventory item before entering rate. If you want to enter a service, "
                                         "then give 'Service' in Item Code Column."},
                          Guard{GrossAmtCol, nullptr}}) {
        svc.clearRecords();
        // 3 would be a valid entry in the quantity and rate columns, so there the refusal comes
        // from the missing item and not from the text.
        EXPECT_FALSE(typeCell(f, 0, g.column, QStringLiteral("3"))) << g.column;
        if (g.message) {
            ASSERT_EQ(svc.messages().size(), 1) << g.column;
            EXPECT_EQ(svc.lastMessage().title, "Select Inventory Item");
            EXPECT_EQ(svc.lastMessage().text, g.message);
        } else {
            EXPECT_TRUE(svc.messages().isEmpty());
        }
        EXPECT_EQ(cell(f, 0, g.column), "");
    }

    ASSERT_TRUE(typeCell(f, 0, ItemCodeCol, QStringLiteral("SOAP")));
    // Sets the starting amount for the cases below: 2 cartons at 84 make 168.
    ASSERT_TRUE(typeCell(f, 0, CrtnCol, QStringLiteral("2")));
    svc.clearRecords();
    struct Typed {
        int column;
        QString text;
        bool accepted;
        const char* gross; // the line's amount afterwards
    };
    // Each case starts from the line the previous one left. Six pieces of a 12-piece carton
    // replace the 2 cartons: 0.5 x 84 = 42. Then -5 x 84 = -420, and at rate 5 it is -25. Amounts
    // are rounded to whole units with halves going to the even number, so the last one, 99999999 x
    // 85.5 = 8549999914.5, ends in 914.
    const Typed cases[] = {
        {CrtnCol, QStringLiteral("99999999.5"), false, "168.00"},
        {CrtnCol, QString(), false, "168.00"},
        {CrtnCol, QStringLiteral("two"), false, "168.00"},
        {RateCol, QString(), false, "168.00"},
        {ItemCodeCol, QStringLiteral("NOSUCH"), false, "168.00"},
        {ItemCodeCol, QString(), false, "168.00"},
        {ItemNameCol, QString(251, QLatin1Char('x')), false, "168.00"},
        {ItemNameCol, QString(250, QLatin1Char('x')), true, "168.00"},
        {CrtnPcsCol, QStringLiteral("6"), true, "42.00"},   // half a carton
        {CrtnCol, QStringLiteral("-5"), true, "-420.00"},
        {RateCol, QStringLiteral("5"), true, "-25.00"},
        {CrtnCol, QStringLiteral("0.5"), true, "2.00"},     // 2.5 to the even 2
        {CrtnCol, QStringLiteral("1.5"), true, "8.00"},     // 7.5 to the even 8
        {RateCol, QStringLiteral("85.5"), true, "128.00"},  // 128.25
        {CrtnCol, QStringLiteral("99999999"), true, "8549999914.00"}, // beyond 32 bits, exact
    };
    for (const Typed& c : cases) {
        // A copy of the whole line, since a refused text must leave the other cells alone too, not
        // just the one typed in.
        const EntryLine before = f->Lines->line(0);
        EXPECT_EQ(typeCell(f, 0, c.column, c.text), c.accepted) << c.column << " " << c.text.left(20).toStdString();
        if (!c.accepted) {
            EXPECT_EQ(f->Lines->line(0).cell, before.cell) << c.column;
        }
        EXPECT_EQ(cell(f, 0, GrossAmtCol), c.gross) << c.column << " " << c.text.left(20).toStdString();
    }
    // Once the row has an item, bad text is refused silently, unlike the typed cells of an empty
    // row above.
    EXPECT_TRUE(svc.messages().isEmpty());
    EXPECT_EQ(f->GrTot->text(), "8549999914.00");
}

TEST_F(StockGrid, DeleteRemovesTheCurrentRowAndCtrlSSavesOnce)
{
    auto* f = openForm(ReduceAdjustmentKind);
    ASSERT_NE(f, nullptr);
    activate();
    ASSERT_TRUE(typeCell(f, 0, ItemCodeCol, QStringLiteral("SOAP")));
    ASSERT_TRUE(typeCell(f, 0, CrtnCol, QStringLiteral("1")));
    ASSERT_TRUE(typeCell(f, 1, ItemCodeCol, QStringLiteral("OIL")));
    ASSERT_TRUE(typeCell(f, 1, CrtnCol, QStringLiteral("2")));
    // 1 x 84 for the soap plus 2 x 65 for the oil.
    EXPECT_EQ(f->GrTot->text(), "214.00");
    EXPECT_EQ(f->TQty->text(), "3.00");
    // Delete has to reach the grid itself and not a cell editor.
    focus(f->Grid);
    f->Grid->setCurrentIndex(f->Lines->index(0, CrtnCol));
    key(Qt::Key_Delete);
    EXPECT_EQ(cell(f, 0, ItemCodeCol), "OIL");
    // The oil line moves up, yet the grid keeps its 200 rows. The total drops by the soap's 84,
    // from 214 to 130.
    EXPECT_EQ(f->Lines->rowCount(), 200);
    EXPECT_EQ(f->GrTot->text(), "130.00");
    EXPECT_EQ(f->TCtn->text(), "2.0000");

    // Ctrl+Shift+S saves nothing; Ctrl+S from the grid saves once.
    key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    // Has to be checked before the real save, which adds rows to the same tables.
    EXPECT_EQ(rowsWritten(), 0);
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE TranType = 47")), 1);
    // The two oil cartons go out as StockOut, with StockIn left NULL rather than 0.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM StockFlow WHERE StockOut = 2 AND StockIn IS NULL")), 1);
    // After the save the form stands at the next serial, ready for another document.
    EXPECT_EQ(f->DocNo->text(), "2");
}

} // namespace

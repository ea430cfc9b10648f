// The inventory ledger window: the worked example for the year, a period and a location,
// the lines that never count, the opening line's edge cases, refusals, the hand-over from the
// balances, the drill-down per kind and the export.

#include "StockBookFixture.h"
#include "fixtures/WorkbookReader.h"
#include "reports/common/ReportForm.h"
#include "reports/inventory/InventoryLedgers.h"
#include "vouchers/common/EntryForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Drives the inventory ledger window through its own widgets over a test book and reads the
// results back from the grid, the labels, the recorded messages and the exported workbook. Tests
// that need stock lines write the worked example first, then open the window with ledger(). show()
// sets every filter and presses the display button, after which shown(), balances() and footer()
// return what is on screen as text joined by '|'. The tests of rights switch the user on the
// shared parent window and then go back to user 1.
class InventoryLedgersTest : public StockBookTest {
protected:
    reports::InventoryLedgers* ledger()
    {
        // The cast gives null when the opened window is not the inventory ledger, which the tests
        // check before relying on it.
        return qobject_cast<reports::InventoryLedgers*>(
            parent->openWindow(QString::fromLatin1(reports::InventoryLedgersWindow)));
    }

    // The grid as shown, one line per row, cells joined by '|'.
    static QStringList shown(reports::InventoryLedgers* form)
    {
        QStringList rows;
        const QAbstractItemModel* m = form->DetailGrid->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            // Cells are read in their display form, so the expected values carry the formatting,
            // such as "(5.00)" for minus five.
            for (int c = 0; c < m->columnCount(); ++c)
                cells << m->data(m->index(r, c)).toString();
            rows << cells.join(u'|');
        }
        return rows;
    }

    // The running quantities of the grid's last column.
    static QStringList balances(reports::InventoryLedgers* form)
    {
        QStringList out;
        // Section -1 is the text after the last '|', so a row ending in "500.00|40.00" gives
        // "40.00".
        for (const QString& row : shown(form))
            out << row.section(u'|', -1);
        return out;
    }

    static QString footer(reports::InventoryLedgers* form)
    {
        // The order is the two opening labels, total in, total out and balance. Without an opening
        // quantity the text therefore starts with "||".
        return QStringList{form->OBLbl1->text(), form->OBLbl2->text(), form->TotalIn->text(), form->TotalOut->text(),
                           form->Balance->text()}
            .join(u'|');
    }

    // An invalid first date means no period and a negative location means all locations. Both
    // options are set on every call, so no filter is left on from an earlier one. The last date is
    // used only together with a valid first date.
    static void show(reports::InventoryLedgers* form, const QString& code, const QDate& from = {},
                     const QDate& to = {}, int location = -1)
    {
        form->ICode->setText(code);
        form->DateOpt->setChecked(from.isValid());
        if (from.isValid()) {
            form->LedgerDt[0]->setDate(from);
            form->LedgerDt[1]->setDate(to);
        }
        form->LocationOpt->setChecked(location >= 0);
        if (location >= 0)
            form->LocationList->setCurrentIndex(form->LocationList->findData(location));
        form->ViewBttn->click();
    }
};

TEST_F(InventoryLedgersTest, WorkedExampleForTheYearAPeriodAndALocation)
{
    writeWorkedExample();
    // Joins all stored running quantities into one string in a fixed order, so that a single
    // comparison at the end shows whether displaying the ledger changed any of them.
    const QString storedSql = QStringLiteral("SELECT group_concat(Running, ' ') FROM "
                                             "(SELECT Running FROM StockRunning ORDER BY SetId, FlowId)");
    const QString stored = db.conn().scalar(storedSql).toString();
    reports::InventoryLedgers* form = ledger();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->LedgerDt[0]->date(), db.today());
    EXPECT_EQ(form->LedgerDt[1]->date(), db.today());
    EXPECT_FALSE(form->LocationList->isEnabled());

    show(form, item);
    EXPECT_EQ(form->IName->text(), QStringLiteral("Widget"));
    // The last cell runs 40, +100 = 140, -60 = 80, +5 = 85, -20 = 65, +20 = 85. The transfer IT 5
    // appears as two lines, out of Main Store and into Shop, so over all locations it leaves the
    // balance as it was.
    EXPECT_EQ(shown(form),
              (QStringList{QStringLiteral("30-06-26|OE 1||Main Store|40.00||Crtns|12.50|500.00|0.00|500.00|40.00"),
                           QStringLiteral("01-08-26|PB 2|Vendor|Main Store|100.00||Crtns|12.50|1250.00|0.00|1250.00|140.00"),
                           QStringLiteral("01-09-26|SI 3|Customer|Main Store||60.00|Crtns|20.00|1200.00|0.00|1200.00|80.00"),
                           QStringLiteral("10-09-26|SR 4|Customer|Main Store|5.00||Crtns|20.00|100.00|0.00|100.00|85.00"),
                           QStringLiteral("01-10-26|IT 5||Main Store||20.00|Crtns|12.50|250.00|0.00|250.00|65.00"),
                           QStringLiteral("01-10-26|IT 5||Shop|20.00||Crtns|12.50|250.00|0.00|250.00|85.00")}));
    // In is 40 + 100 + 5 + 20 = 165, out is 60 + 20 = 80, and 165 - 80 = 85 equals the last
    // running quantity.
    EXPECT_EQ(footer(form), QStringLiteral("||165.00|80.00|85.00"));

    // From the sale's date on: 140 brought forward, the running quantity goes on from it.
    show(form, item, QDate(2026, 9, 1), QDate(2027, 6, 30));
    EXPECT_EQ(balances(form), (QStringList{"80.00", "85.00", "65.00", "85.00"}));
    // The totals cover the period only: in 5 + 20 = 25, out 60 + 20 = 80. The balance includes the
    // opening quantity: 140 + 25 - 80 = 85.
    EXPECT_EQ(footer(form), QStringLiteral("Balance Brought Forward|140.00|25.00|80.00|85.00"));

    struct Case {
        int location;
        QStringList balances;
        const char* footer;
    };
    // For one location the running quantity is worked out from that location's lines alone. Main
    // Store sees only the outgoing half of the transfer, 145 - 80 = 65, and Shop only the incoming
    // half, so its run starts at 0 and ends at 20.
    const Case cases[] = {
        {1, {"40.00", "140.00", "80.00", "85.00", "65.00"}, "||145.00|80.00|65.00"},
        {2, {"20.00"}, "||20.00|0.00|20.00"},
    };
    for (const Case& c : cases) {
        show(form, item, {}, {}, c.location);
        EXPECT_EQ(balances(form), c.balances) << c.location;
        EXPECT_EQ(footer(form), QString::fromLatin1(c.footer)) << c.location;
    }
    // The stored balances are left alone.
    EXPECT_EQ(db.conn().scalar(storedSql).toString(), stored);
    EXPECT_TRUE(svc.messages().isEmpty());
}

TEST_F(InventoryLedgersTest, LinesThatNeverCountAndTheOpeningLine)
{
    writeWorkedExample();
    // Never listed nor brought forward: a cancelled sale, another year's line, a line without
    // a location; the other item, whose code "AB_1" would match as a pattern.
    db.addStockOut(document(32, QDate(2026, 8, 15), {}, 1, true), item, 999, amount("1.00"));
    // The quantities 999, 888 and 777 are large and all different, so a line counted by mistake
    // would plainly shift the balances after it.
    db.addStockIn(document(45, QDate(2026, 8, 15), {}, 2), item, 888, amount("1.00"));
    db.addStockIn(document(45, QDate(2026, 8, 15)), item, 777, amount("1.00"), 0);
    // Two documents of one date: by the order their lines were stored, not by document.
    const qint64 firstDocument = document(45, QDate(2026, 11, 5));
    const qint64 secondDocument = document(47, QDate(2026, 11, 5));
    // The later document's line is stored first on purpose. In stored order the run goes 85 - 90 =
    // -5, then +3 = -2; in document order it would pass through 88 instead, so the seventh balance
    // tells the two apart.
    db.addStockOut(secondDocument, item, 90, amount("1.00"));
    db.addStockIn(firstDocument, item, 3, amount("1.00"));

    reports::InventoryLedgers* form = ledger();
    show(form, item);
    EXPECT_EQ(balances(form), (QStringList{"40.00", "140.00", "80.00", "85.00", "65.00", "85.00", "(5.00)", "(2.00)"}));
    // Row 6, counted from 0, is the line of 90 going out, and its second cell names the document.
    EXPECT_EQ(shown(form).at(6).section(u'|', 1, 1), QStringLiteral("RI 11"));

    struct Case {
        QDate from;
        QDate to;
        const char* footer;
        int lines;
    };
    // In the first case 40 + 128 - 170 = -2, with in 100 + 5 + 20 + 3 and out 60 + 20 + 90 over
    // seven lines. In the last, the day before the first day still counts, so the sale of 1
    // September is already taken off: 40 + 100 - 60 = 80.
    const Case cases[] = {
        // The year's first day: the opening entry is brought forward.
        {QDate(2026, 7, 1), QDate(2027, 6, 30), "Balance Brought Forward|40.00|128.00|170.00|(2.00)", 7},
        // Nothing before the first day: both labels empty, not "0.00", the run starts at 0.
        {QDate(2026, 6, 1), QDate(2026, 6, 30), "||40.00|0.00|40.00", 1},
        // A negative quantity brought forward shows in brackets.
        {QDate(2026, 11, 6), QDate(2026, 12, 31), "Balance Brought Forward|(2.00)|0.00|0.00|(2.00)", 0},
        // A first day after the last lists nothing but still brings forward.
        {QDate(2026, 9, 2), QDate(2026, 9, 1), "Balance Brought Forward|80.00|0.00|0.00|80.00", 0},
    };
    for (const Case& c : cases) {
        show(form, item, c.from, c.to);
        EXPECT_EQ(footer(form), QString::fromLatin1(c.footer)) << c.footer;
        EXPECT_EQ(shown(form).size(), c.lines) << c.footer;
    }

    // A stock-movement setting leaves the other kinds out, before and inside the period.
    parent->InvMove = appdb::CountedKinds::only({11, 22});
    // Only the opening entry's 40, brought forward, and the purchase's 100 pass this filter, which
    // gives 140. The sale, the return, the transfer and the two November lines drop out.
    show(form, item, QDate(2026, 8, 1), QDate(2027, 6, 30));
    EXPECT_EQ(footer(form), QStringLiteral("Balance Brought Forward|40.00|100.00|0.00|140.00"));

    // The other item alone, although its code matches "AB_1" as a pattern.
    parent->InvMove = appdb::CountedKinds();
    // The filter belongs to the parent window and outlasts a display, so the default is put back
    // before the next one.
    show(form, otherItem);
    EXPECT_EQ(footer(form), QStringLiteral("||7.00|0.00|7.00"));
    EXPECT_TRUE(svc.messages().isEmpty());
}

// The item list drops down right under the code box of the shown form, and Esc empties the
// box and closes the list.
TEST_F(InventoryLedgersTest, ItemListOpensUnderTheCodeBox)
{
    reports::InventoryLedgers* form = ledger();
    ASSERT_NE(form, nullptr);
    // The parent window has to be shown and active, because the box takes the focus and the list
    // counts as visible only in a shown window.
    parent->resize(1280, 760);
    parent->show();
    parent->activateWindow();
    QApplication::setActiveWindow(parent.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(parent.get()));
    QTest::mouseClick(form->ICode, Qt::LeftButton);
    ASSERT_TRUE(form->ICode->hasFocus());
    QTest::keyClicks(form->ICode, QStringLiteral("AB"));
    auto* list = form->findChild<QListView*>(QStringLiteral("ItemCodeList"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    QWidget* window = form->window();
    // The box must lie well below the window's top edge. Near the origin, a list placed in the
    // wrong widget's coordinates could still land in the right spot.
    ASSERT_GT(form->ICode->mapTo(window, QPoint(0, 0)).y(), 40);
    // Both corners are mapped to the window, since the list and the box may have different
    // parents. The list's top left must meet the box's bottom left.
    EXPECT_EQ(list->mapTo(window, QPoint(0, 0)), form->ICode->mapTo(window, QPoint(0, form->ICode->height())));

    QTest::keyClick(form->ICode, Qt::Key_Escape);
    EXPECT_TRUE(form->ICode->text().isEmpty());
    EXPECT_TRUE(list->isHidden());
}

TEST_F(InventoryLedgersTest, RefusalsInOrder)
{
    writeWorkedExample();
    reports::InventoryLedgers* form = ledger();
    struct Case {
        QString code;
        bool location;
        const char* text;
        const char* title;
    };
    // In the first case the item and the location are both wrong and only the item is reported,
    // which shows that it is checked first. The second has a valid item, so the location is
    // reached.
    const Case cases[] = {
        {QStringLiteral("NOPE"), true, "Select a valid inventory item to view ledger.", "Invalid Item"},
        {item, true, "Select a correct location of inventory.", "Invalid Location"},
    };
    for (const Case& c : cases) {
        svc.clearRecords();
        form->ICode->setText(c.code);
        form->LocationOpt->setChecked(c.location);
        // The selection is cleared before the text is typed, because clearing it can empty the
        // edit box. The result is text that matches no chosen location.
        form->LocationList->setCurrentIndex(-1);
        form->LocationList->setEditText(QStringLiteral("Nowhere"));
        form->ViewBttn->click();
        // The records are cleared for each case, so exactly one message means that the first
        // refusal stops the display.
        ASSERT_EQ(svc.messages().size(), 1) << c.text;
        EXPECT_EQ(svc.lastMessage().text, QString::fromLatin1(c.text));
        EXPECT_EQ(svc.lastMessage().title, QString::fromLatin1(c.title));
        EXPECT_TRUE(shown(form).isEmpty());
    }
}

TEST_F(InventoryLedgersTest, HandOverFromTheBalancesShowsTheWholeYear)
{
    writeWorkedExample();
    reports::InventoryLedgers* form = ledger();
    // Leaves a period and a location set on the open form, so that the hand-over below has filters
    // to get rid of.
    show(form, item, QDate(2026, 9, 1), QDate(2026, 9, 30), 2);

    const int clerk = db.addUser(QStringLiteral("Clerk"));
    // The right is withheld from the clerk alone, so the same call is refused for the clerk and
    // succeeds for user 1.
    db.setRightWithheld(232, clerk, true);
    parent->KLVXUser = std::uint8_t(clerk);
    EXPECT_FALSE(reports::LedgerDrillDown(*parent, item, reports::DrillOrder::RightFirst, reports::itemLedgerTarget()));
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Not Allowed"));
    // The flag must be down after a refusal as well as after a successful opening, which is
    // checked again below.
    EXPECT_FALSE(parent->BOpen);

    parent->KLVXUser = 1;
    EXPECT_TRUE(reports::LedgerDrillDown(*parent, item, reports::DrillOrder::RightFirst, reports::itemLedgerTarget()));
    auto* reopened = qobject_cast<reports::InventoryLedgers*>(
        parent->windows().find(QString::fromLatin1(reports::InventoryLedgersWindow)));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->ICode->text(), item);
    EXPECT_FALSE(reopened->DateOpt->isChecked());
    EXPECT_FALSE(reopened->LocationOpt->isChecked());
    // These are the whole year's totals over all locations; with the earlier filters still on, the
    // transfer into Shop on 1 October would fall outside September.
    EXPECT_EQ(footer(reopened), QStringLiteral("||165.00|80.00|85.00"));
    EXPECT_FALSE(parent->BOpen);
    EXPECT_FALSE(parent->LOpen);
}

TEST_F(InventoryLedgersTest, DrillDownOpensTheLinesDocument)
{
    writeWorkedExample();
    reports::InventoryLedgers* form = ledger();
    show(form, item);
    const QString invoices = QStringLiteral("SaleInvoicesSimple");
    // Row 2 is the third line, the sale SI 3. Making it current is enough to fill the two labels
    // with its document number and type.
    form->DetailGrid->setCurrentIndex(form->DetailGrid->model()->index(2, 0));
    EXPECT_EQ(form->LTranNo->text(), QString::number(sale));
    EXPECT_EQ(form->LTranType->text(), QStringLiteral("32"));

    const int clerk = db.addUser(QStringLiteral("Clerk"));
    db.setRightWithheld(94, clerk, true);
    parent->KLVXUser = std::uint8_t(clerk);
    // The refusal goes through the double-click handler, the successful opening below through the
    // Return key, so both ways into the document are covered.
    form->DetailGrid_DblClick();
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().text, QStringLiteral("You do not have access to Saved Sale Invoices"));
    // A refusal must not leave an invoice window behind.
    EXPECT_EQ(parent->windows().find(invoices), nullptr);

    parent->KLVXUser = 1;
    form->DetailGrid->setFocus();
    QTest::keyClick(form->DetailGrid, Qt::Key_Return);
    auto* invoice = qobject_cast<vouchers::EntryForm*>(parent->windows().find(invoices));
    ASSERT_NE(invoice, nullptr);
    EXPECT_EQ(invoice->TranNo->text(), QString::number(sale));
    EXPECT_FALSE(parent->LOpen);
}

TEST_F(InventoryLedgersTest, ExportWritesTheLedgerAsShown)
{
    writeWorkedExample();
    reports::InventoryLedgers* form = ledger();
    QTemporaryDir dir;
    form->exportPath = dir.filePath(QStringLiteral("bin.xlsx"));

    // The display button is not pressed here: the export works from the filters as they stand.
    form->ICode->setText(item);
    form->DateOpt->setChecked(true);
    form->LedgerDt[0]->setDate(QDate(2026, 9, 1));
    form->LedgerDt[1]->setDate(QDate(2026, 9, 30));
    form->ExcelBttn->click();
    ASSERT_EQ(svc.filesOpened(), QStringList{form->exportPath});
    fixtures::SheetReader sheet(form->exportPath);
    EXPECT_EQ(sheet.value(QStringLiteral("A1")), QStringLiteral("Widget"));
    EXPECT_EQ(sheet.value(QStringLiteral("A2")),
              QStringLiteral("Ledger For The Period From September 01, 2026 To September 30, 2026"));
    // Row 4 holds the headings and row 5 the quantity brought forward, so the lines start in row
    // 6.
    EXPECT_EQ(sheet.value(QStringLiteral("L4")), QStringLiteral("Balance Quantity"));
    EXPECT_EQ(sheet.value(QStringLiteral("D5")), QStringLiteral("Balance Brought Forward"));
    EXPECT_EQ(sheet.value(QStringLiteral("L5")), QStringLiteral("140"));
    EXPECT_EQ(sheet.value(QStringLiteral("B6")), QStringLiteral("SI 3"));
    EXPECT_EQ(sheet.value(QStringLiteral("F6")), QStringLiteral("60"));
    // The quantity is stored as a number and not as text, so that it can be used in a calculation.
    EXPECT_FALSE(sheet.at(QStringLiteral("F6")).isString);
    EXPECT_EQ(sheet.value(QStringLiteral("K6")), QStringLiteral("1200"));
    // The balance goes on from the opening row: 140 - 60 = 80 in row 6, then 80 + 5 = 85 in row 7.
    EXPECT_EQ(sheet.value(QStringLiteral("L7")), QStringLiteral("85"));
    // The totals after one empty row.
    EXPECT_FALSE(sheet.has(QStringLiteral("E8")));
    // The totals cover September only: 5 in and 60 out, with the balance of 85 repeated from the
    // last line.
    EXPECT_EQ(sheet.value(QStringLiteral("E9")), QStringLiteral("5"));
    EXPECT_EQ(sheet.value(QStringLiteral("F9")), QStringLiteral("60"));
    EXPECT_EQ(sheet.value(QStringLiteral("L9")), QStringLiteral("85"));
    EXPECT_TRUE(sheet.at(QStringLiteral("L9")).bold);

    // A ledger without lines: the title, period, headings and opening row only.
    form->LedgerDt[0]->setDate(QDate(2027, 1, 1));
    form->LedgerDt[1]->setDate(QDate(2027, 1, 31));
    form->ExcelBttn->click();
    // The second export writes to the same path, so the file is read again with a new reader.
    fixtures::SheetReader empty(form->exportPath);
    EXPECT_EQ(empty.value(QStringLiteral("L5")), QStringLiteral("85"));
    EXPECT_FALSE(empty.has(QStringLiteral("A6")));
    // With the opening quantity in row 5 and an empty row after it, totals would stand in row 7.
    EXPECT_FALSE(empty.has(QStringLiteral("L7")));
}

} // namespace

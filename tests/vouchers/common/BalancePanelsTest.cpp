// The item list of a lines grid with its stock panel and the party's balance, driven through
// the host form.
#include "LookupHost.h"

#include <QFile>
#include <QImage>
#include <QLabel>

#include <functional>
#include <optional>

using text::Money;
using voucherstest::HostForm;

namespace {

// Gives each test two items, a stock receipt and six sales of S1, one of them cancelled, and then
// opens the host form. The figures are chosen so that a wrong filter, order or limit in the stock
// panel changes a text that the tests compare.
class ItemLookupTest : public voucherstest::LookupTest {
protected:
    void SetUp() override
    {
        LookupTest::SetUp();
        // The brand has to exist for the shampoo's brandId of 2 to show as "(Lux)" in the item
        // list, which the filter tests search by.
        db.conn().execute(QStringLiteral("INSERT INTO Brands (BrandID, BrandName) VALUES (2, 'Lux')"));
        fixtures::Item soap;
        soap.code = QStringLiteral("S1");
        soap.name = QStringLiteral("Soap");
        soap.packPcs = 6;
        soap.unit = QStringLiteral("Crtns");
        // The price is given in cents, so 123450 shows as 1,234.50 in the panel.
        soap.sellingPrice = Money::cents(123450);
        db.addItem(soap);
        fixtures::Item shampoo;
        shampoo.code = QStringLiteral("S2");
        shampoo.name = QStringLiteral("Shampoo");
        shampoo.brandId = 2;
        shampoo.unit = QStringLiteral("Pcs");
        shampoo.sellingPrice = Money::units(90);
        db.addItem(shampoo);
        ali = db.addAccount(12001, QStringLiteral("Ali"));
        bano = db.addAccount(12001, QStringLiteral("Bano"));

        // The 20 cartons received less the five live sales of 2 + 3 + 1 + 1.5 + 0.5 = 8 leave the
        // 12.00 that the panel shows.
        db.addStockIn(db.addDocument(22, 1, QDate(2026, 8, 1)), QStringLiteral("S1"), 20, Money::units(1000));
        // Date and rate rise together from sale to sale, so the order of the history and the
        // source of the last price can be read from the rates. Ali and Bano take turns, which lets
        // a history of one party differ from that of all.
        sale(1, QDate(2026, 9, 1), ali, QStringLiteral("Ali"), 2, Money::units(1200));
        sale(2, QDate(2026, 9, 2), bano, QStringLiteral("Bano"), 3, Money::units(1210));
        sale(3, QDate(2026, 9, 3), ali, QStringLiteral("Ali"), 1, Money::units(1220));
        sale(4, QDate(2026, 9, 4), bano, QStringLiteral("Bano"), 1.5, Money::units(1230));
        sale(5, QDate(2026, 9, 5), ali, QStringLiteral("Ali"), 0.5, Money::units(1240));
        // The cancelled sale is the newest and has a rate of 1. If it were counted, the stock
        // would fall to 7, and it would head the history and set the last price.
        const qint64 cancelled = sale(6, QDate(2026, 9, 6), ali, QStringLiteral("Ali"), 5, Money::units(1));
        db.setCancelled(cancelled, true);

        // QImage::save does not create folders, so Pics must exist before the pictures are
        // written.
        QDir().mkpath(db.folder() + QStringLiteral("/Pics"));
        // Only S1 gets a picture of its own. S2 has none and falls back to NoPic.jpg.
        writePicture(QStringLiteral("Pics/S1.jpg"), Qt::red);
        writePicture(QStringLiteral("Pics/NoPic.jpg"), Qt::gray);
        open();
    }

    // Enters a sale of S1 for one party and returns its transaction number, which the caller needs
    // to cancel the sale afterwards. Cartons may be fractions.
    qint64 sale(qint64 docNo, const QDate& date, qint64 party, const QString& name, double cartons, Money rate)
    {
        fixtures::Document d;
        d.tranType = 32;
        d.docNo = docNo;
        d.date = date;
        d.partyCode = party;
        d.partyCode2 = party;
        d.text1 = name;
        const qint64 t = db.addDocument(d);
        db.addStockOut(t, QStringLiteral("S1"), cartons, rate);
        return t;
    }

    void writePicture(const QString& path, Qt::GlobalColor colour)
    {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(colour);
        // ASSERT_TRUE returns from this helper only, so a failed save is reported while SetUp
        // carries on.
        ASSERT_TRUE(image.save(db.folder() + QLatin1Char('/') + path, "JPG"));
    }

    // The stock panel's history as shown, one row a line.
    QStringList history() const
    {
        QStringList out;
        QTableWidget* g = form->StockBox->DetailGrid;
        for (int r = 0; r < g->rowCount(); ++r) {
            QStringList cells;
            // A cell that was never filled has no item and reads as empty text, which keeps the
            // columns of the joined row in place.
            for (int c = 0; c < g->columnCount(); ++c)
                cells << (g->item(r, c) ? g->item(r, c)->text() : QString());
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    // What the grid does on entering its code cell and typing in it.
    void enterCodeCell(int row)
    {
        HostForm& f = *form;
        // The cell is made current before the grid takes the focus, and the waiting events run
        // before the list is shown, so the list is placed under a cell that is already entered.
        f.Grid->setCurrentCell(row, 0);
        f.Grid->setFocus();
        QApplication::processEvents();
        f.items->showUnder(f.Grid->visualRect(f.Grid->model()->index(row, 0)));
    }

    qint64 ali = 0, bano = 0;
};

// Follows one pick from the keyboard: the list opens with the stock panel, typing narrows it,
// Return fills the line, and both close as the focus goes back to the grid.
TEST_F(ItemLookupTest, TypingDownEnterFillsTheLineAndTheGridGetsTheFocusBack)
{
    HostForm& f = *form;
    enterCodeCell(0);
    EXPECT_FALSE(f.itemList()->isHidden());
    EXPECT_FALSE(f.StockBox->isHidden());
    EXPECT_EQ(HostForm::rows(f.itemList()), (QStringList{"S1  Soap", "S2  Shampoo  (Lux)", "Service  Service"}));
    // The filter also looks at the brand: "lux" is in neither the code nor the name of S2.
    f.items->typed(QStringLiteral("lux"));
    EXPECT_EQ(HostForm::rows(f.itemList()), QStringList{"S2  Shampoo  (Lux)"});
    ASSERT_TRUE(f.items->enterList());
    ASSERT_EQ(QApplication::focusWidget(), f.itemList());
    // The list counts as part of the grid here. The focus widget is the list, yet the grid is
    // still said to have the focus, so moving into the list is not taken for leaving.
    EXPECT_TRUE(f.items->gridHasFocus());
    key(Qt::Key_Return);
    EXPECT_EQ(f.fills, QStringList{"S2"});
    EXPECT_EQ(f.Grid->item(0, 1)->text(), "Shampoo  (Lux)");
    EXPECT_EQ(f.Grid->item(0, 8)->text(), "90.00");
    EXPECT_EQ(QApplication::focusWidget(), f.Grid);
    EXPECT_TRUE(f.itemList()->isHidden());
    EXPECT_TRUE(f.StockBox->isHidden());
    EXPECT_TRUE(f.items->gridHasFocus());
}

// Escape in the list must leave the typed "s" in the cell and fill nothing. On the second entry
// Down moves from S1 to S2, and Tab picks it just as Return does.
TEST_F(ItemLookupTest, EscapeInTheListLeavesTheLineAndTabPicksToo)
{
    HostForm& f = *form;
    enterCodeCell(1);
    f.Grid->setItem(1, 0, new QTableWidgetItem(QStringLiteral("s")));
    f.items->typed(QStringLiteral("s"));
    f.items->enterList();
    key(Qt::Key_Escape);
    EXPECT_TRUE(f.fills.isEmpty());
    EXPECT_EQ(f.Grid->item(1, 0)->text(), "s");
    EXPECT_EQ(QApplication::focusWidget(), f.Grid);

    enterCodeCell(1);
    f.items->enterList();
    key(Qt::Key_Down);
    key(Qt::Key_Tab);
    EXPECT_EQ(f.fills, QStringList{"S2"});
    EXPECT_EQ(QApplication::focusWidget(), f.Grid);
}

// Covers Escape pressed in the grid rather than in the list, first with the cell's editor open and
// then without one.
TEST_F(ItemLookupTest, EscapeInTheCodeCellClosesTheListAndTheStockPanel)
{
    HostForm& f = *form;
    enterCodeCell(0);
    // Typing opens the cell's editor; the list follows its text.
    key(Qt::Key_S);
    // The key press opened an editor, which now holds the focus. The cast gives null if anything
    // but a line edit has it, and the assert stops the test before the pointer is used.
    QLineEdit* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "s");
    EXPECT_FALSE(f.itemList()->isHidden());
    key(Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), f.Grid);
    EXPECT_TRUE(f.itemList()->isHidden());
    EXPECT_TRUE(f.StockBox->isHidden());
    EXPECT_EQ(f.Grid->item(0, 0), nullptr); // the typed text was not taken
    EXPECT_TRUE(f.fills.isEmpty());

    // Typing again brings them back, under the cell.
    key(Qt::Key_S);
    EXPECT_FALSE(f.itemList()->isHidden());
    EXPECT_FALSE(f.StockBox->isHidden());
    const QRect cell = f.Grid->visualRect(f.Grid->model()->index(0, 0));
    // QRect::bottomLeft is the last pixel row inside the cell, so one more puts the list directly
    // beneath it. The point is in viewport coordinates and is mapped to the form, which the list's
    // position is measured in.
    EXPECT_EQ(f.itemList()->pos(), f.Grid->viewport()->mapTo(&f, cell.bottomLeft() + QPoint(0, 1)));
    key(Qt::Key_Escape);
    EXPECT_TRUE(f.itemList()->isHidden());

    // Esc on the code cell without an editor closes them too.
    enterCodeCell(0);
    ASSERT_FALSE(f.itemList()->isHidden());
    key(Qt::Key_Escape);
    EXPECT_TRUE(f.itemList()->isHidden());
    EXPECT_TRUE(f.StockBox->isHidden());
}

TEST_F(ItemLookupTest, DoubleClickPicksAndLeavingTheGridHidesTheListAfterATick)
{
    HostForm& f = *form;
    enterCodeCell(2);
    QListView* list = f.itemList();
    // Mouse events of an item view go to its viewport, and visualRect gives the row in the
    // viewport's coordinates.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    EXPECT_EQ(f.fills, QStringList{"S1"});
    EXPECT_EQ(f.Grid->item(2, 1)->text(), "Soap");
    EXPECT_EQ(QApplication::focusWidget(), f.Grid);

    enterCodeCell(3);
    focus(f.Desc);
    EXPECT_FALSE(f.items->gridHasFocus());
    vouchers::LookupList& l = f.items->lookup();
    // Losing the focus only arms the timer and the list stays visible until it fires. The test
    // fires it by hand rather than waiting.
    ASSERT_TRUE(l.hideTimer.isArmed());
    EXPECT_FALSE(list->isHidden());
    l.hideTimer.fireNow();
    EXPECT_TRUE(list->isHidden());
    EXPECT_TRUE(f.StockBox->isHidden());
}

TEST_F(ItemLookupTest, LeavingTheCodeCellResetsTheListWhileTheGridKeepsTheFocus)
{
    HostForm& f = *form;
    enterCodeCell(0);
    f.items->typed(QStringLiteral("lux"));
    // Leaving the code cell closes the list at once, without the timer, and also drops the "lux"
    // filter, so the next entry starts with all three rows.
    f.items->leaveCode();
    EXPECT_TRUE(f.itemList()->isHidden());
    EXPECT_TRUE(f.StockBox->isHidden());
    EXPECT_EQ(HostForm::rows(f.itemList()), (QStringList{"S1  Soap", "S2  Shampoo  (Lux)", "Service  Service"}));
    // Down with the list hidden stays in the grid.
    EXPECT_FALSE(f.items->enterList());
}

// Follows the panel as the list moves from S1 to S2, and checks which texts change at once and
// which wait for the read timer.
TEST_F(ItemLookupTest, StockPanelFollowsTheListsCurrentItem)
{
    HostForm& f = *form;
    vouchers::StockPanel& p = *f.StockBox;
    EXPECT_EQ(p.PriceLbl->text(), "Sale Price Rs:");
    EXPECT_EQ(p.LastLbl->text(), "Last Price Rs:");
    EXPECT_EQ(p.DetailGrid->horizontalHeaderItem(0)->text(), "Inv. No.");
    EXPECT_EQ(p.DetailGrid->horizontalHeaderItem(5)->text(), "Amount");

    enterCodeCell(0);
    // Typed key by key, the code is read once the typing pauses: the list row's price and
    // category follow each key, the figures stand blank until then.
    for (const char* typed : {"s", "so", "soa", "soap"})
        f.items->typed(QString::fromLatin1(typed));
    // The filter "soap" leaves S1 as the current row, and its code is what the panel reads its
    // figures for.
    EXPECT_EQ(f.items->lookup().boundCode->text(), "S1");
    EXPECT_EQ(p.PrLbl->text(), "1,234.50");
    EXPECT_EQ(p.CatLbl->text(), "General (General)");
    EXPECT_EQ(QStringList({p.StockBalance->text(), p.HisParty->text(), p.LPLbl->text()}), QStringList({"", "", ""}));
    EXPECT_TRUE(history().isEmpty());
    EXPECT_TRUE(p.ItemPic->pixmap().isNull());
    ASSERT_TRUE(p.ReadTimer.fireNow());
    // 20 in, 8 out on live invoices; the cancelled one does not count.
    EXPECT_EQ(p.StockBalance->text(), "12.00 Crtns");
    EXPECT_EQ(p.HisParty->text(), "All Parties");
    // The history holds the four newest live sales, newest first, so sale 1 drops off the end. The
    // amount is cartons times rate: 1.50 x 1230.00 = 1845.00.
    EXPECT_EQ(history(), (QStringList{"5|05/09/2026|Ali|0.50|1240.00|620.00", "4|04/09/2026|Bano|1.50|1230.00|1845.00",
                                      "3|03/09/2026|Ali|1.00|1220.00|1220.00", "2|02/09/2026|Bano|3.00|1210.00|3630.00"}));
    // The last price is the rate of the newest sale in the history, here 1240 from sale 5.
    EXPECT_EQ(p.LPLbl->text(), "1,240.00");
    EXPECT_EQ(p.picturePath(), "Pics/S1.jpg");
    EXPECT_FALSE(p.ItemPic->pixmap().isNull());

    // The arrows move the list's row, and the panel with it.
    f.items->typed(QStringLiteral("s"));
    f.items->enterList();
    key(Qt::Key_Down);
    EXPECT_EQ(f.items->lookup().boundCode->text(), "S2");
    EXPECT_EQ(p.PrLbl->text(), "90.00");
    // Moving to another item blanks the figures at once, so the 12.00 of S1 never stands beside
    // the price of S2.
    EXPECT_EQ(p.StockBalance->text(), "");
    ASSERT_TRUE(p.ReadTimer.fireNow());
    // S2 was neither bought nor sold: its stock reads as a plain 0 with its unit, and its last
    // price is blank rather than zero.
    EXPECT_EQ(p.StockBalance->text(), "0 Pcs");
    EXPECT_TRUE(history().isEmpty());
    EXPECT_EQ(p.LPLbl->text(), "");
    EXPECT_EQ(p.picturePath(), "Pics/NoPic.jpg");

    // Without the placeholder there is no picture.
    QFile::remove(QStringLiteral("Pics/NoPic.jpg"));
    f.items->typed(QStringLiteral("sham"));
    // The panel already stands on S2, so its change handler is called directly to ask for another
    // read.
    p.InvCodeTxt_Change();
    ASSERT_TRUE(p.ReadTimer.fireNow());
    EXPECT_EQ(p.picturePath(), "");
    EXPECT_TRUE(p.ItemPic->pixmap().isNull());
}

// With no customer chosen the history covers all parties. Once the form holds Bano's code it
// narrows to Bano's sales.
TEST_F(ItemLookupTest, HistoryIsTheCustomersOnceOneIsChosen)
{
    HostForm& f = *form;
    vouchers::StockPanel& p = *f.StockBox;
    enterCodeCell(0);
    ASSERT_TRUE(p.ReadTimer.fireNow());
    EXPECT_EQ(p.HisParty->text(), "All Parties");
    EXPECT_EQ(history(), (QStringList{"5|05/09/2026|Ali|0.50|1240.00|620.00", "4|04/09/2026|Bano|1.50|1230.00|1845.00",
                                      "3|03/09/2026|Ali|1.00|1220.00|1220.00", "2|02/09/2026|Bano|3.00|1210.00|3630.00"}));
    // The party is read with the item's next change.
    f.PartyCodeTxt->setText(QString::number(bano));
    // Going to the shampoo and back makes the item change, and the read that follows picks up the
    // new party.
    f.items->typed(QStringLiteral("sham"));
    f.items->typed(QStringLiteral("so"));
    ASSERT_TRUE(p.ReadTimer.fireNow());
    EXPECT_EQ(p.HisParty->text(), "Bano");
    EXPECT_EQ(history(), (QStringList{"4|04/09/2026|Bano|1.50|1230.00|1845.00", "2|02/09/2026|Bano|3.00|1210.00|3630.00"}));
    // The last price follows the party as well: 1,230.00 is Bano's newest rate, although Ali paid
    // 1,240.00 a day later.
    EXPECT_EQ(p.LPLbl->text(), "1,230.00");
}

// A hidden panel reads nothing: a change that calls for its figures (a save, a party typed)
// leaves them to be read once it shows, blank until then, and then read as the book stands.
TEST_F(ItemLookupTest, AHiddenPanelIsReadOnlyOnceItShowsAgain)
{
    HostForm& f = *form;
    vouchers::StockPanel& p = *f.StockBox;
    enterCodeCell(0);
    ASSERT_TRUE(p.ReadTimer.fireNow());
    ASSERT_EQ(p.StockBalance->text(), "12.00 Crtns");
    f.items->leaveCode();
    ASSERT_TRUE(p.isHidden());
    // Five more cartons arrive while the panel is hidden. The old 12.00 shows that nothing was
    // read, and 17.00 later shows that the new receipt was.
    db.addStockIn(db.addDocument(22, 2, QDate(2026, 9, 7)), QStringLiteral("S1"), 5, Money::units(1000));
    p.ShowItemStock();
    f.PartyCodeTxt->setText(QString::number(ali));
    p.ShowItemStock();
    ASSERT_TRUE(p.ReadTimer.fireNow());
    EXPECT_EQ(p.StockBalance->text(), "12.00 Crtns"); // not read while hidden
    EXPECT_EQ(p.HisParty->text(), "All Parties");
    // The timer is not armed again by firing on a hidden panel. The read waits for the panel to
    // show.
    EXPECT_FALSE(p.ReadTimer.isArmed());

    enterCodeCell(0);
    // The outdated figures are blanked as soon as the panel shows, before the timer has read the
    // new ones.
    EXPECT_EQ(QStringList({p.StockBalance->text(), p.HisParty->text(), p.LPLbl->text()}), QStringList({"", "", ""}));
    ASSERT_TRUE(p.ReadTimer.fireNow());
    EXPECT_EQ(p.StockBalance->text(), "17.00 Crtns");
    EXPECT_EQ(p.HisParty->text(), "Ali");
    EXPECT_EQ(p.LPLbl->text(), "1,240.00");
    // Shown again with nothing changed meanwhile, it is not read again.
    f.items->leaveCode();
    enterCodeCell(0);
    // An idle timer shows that the panel remembers its figures are current: hiding alone does not
    // make them outdated.
    EXPECT_FALSE(p.ReadTimer.isArmed());
    EXPECT_EQ(p.StockBalance->text(), "17.00 Crtns");
}

// Gives each test one customer with a debit of 9000 in the year and a credit limit of 10000,
// entered before the form opens.
class PanelsTest : public voucherstest::LookupTest {
protected:
    void SetUp() override
    {
        LookupTest::SetUp();
        customer = db.addAccount(12001, QStringLiteral("Ali"));
        db.conn().execute(QStringLiteral("UPDATE AccLevel3 SET CreditLimit = ? WHERE AccCode = ?"),
                          {QVariant::fromValue(Money::units(10000)), customer});
        const qint64 t = db.addDocument(32, 1, QDate(2026, 9, 1));
        db.addDebit(t, customer, Money::units(9000));
        open();
    }
    qint64 customer = 0;
};

// The box and the value kept beside it can differ. Text that is no number shows 0.00 but leaves
// the value at 9000, while a number without a balance resets both.
TEST_F(PanelsTest, BalanceBoxKeepsTheValueWhenTheCodeIsNoNumber)
{
    HostForm& f = *form;
    f.PartyCodeTxt->setText(QString::number(customer));
    EXPECT_EQ(f.PartyBal->text(), "9000.00 Dr");
    EXPECT_EQ(f.PartyBalanceValue, Money::units(9000));
    f.PartyCodeTxt->setText(QStringLiteral("x"));
    EXPECT_EQ(f.PartyBal->text(), "0.00");
    EXPECT_EQ(f.PartyBalanceValue, Money::units(9000));
    f.PartyCodeTxt->setText(QStringLiteral("12001001"));
    EXPECT_EQ(f.PartyBal->text(), "0.00");
    EXPECT_EQ(f.PartyBalanceValue, Money());
}

// The panel's balance is the year's non-cancelled lines of the account, read from the kept
// totals: none without a line, 0 for lines of no amount.
TEST_F(PanelsTest, AnAccountsYearBalanceIsItsLinesOfTheYear)
{
    struct Case {
        const char* what;
        // Posts the case's lines to the account it is given, which does not exist until the loop
        // creates it.
        std::function<void(qint64)> lines;
        std::optional<Money> balance;
    };
    // Makes a document for the case's lines, dated the 10th of the month, in 2026 for year 1 and
    // in 2025 for the other. The number it returns is what the debit or credit is attached to.
    const auto doc = [this](int fyid, bool cancelled, int month) {
        fixtures::Document d;
        d.tranType = 41;
        d.date = QDate(fyid == 1 ? 2026 : 2025, month, 10);
        d.fyid = fyid;
        d.cancelled = cancelled;
        return db.addDocument(d);
    };
    const Case cases[] = {
        {"no line", [](qint64) {}, std::nullopt},
        {"a line of no amount", [&](qint64 a) { db.addDebit(doc(1, false, 8), a, Money()); }, Money()},
        {"debits and credits of two months",
         [&](qint64 a) {
             // August's debit less December's credit is 1234567 - 2000001 = -765434, so the
             // balance spans months and goes negative when the credits are larger.
             db.addDebit(doc(1, false, 8), a, Money::fromRaw(1234567));
             db.addCredit(doc(1, false, 12), a, Money::fromRaw(2000001));
         },
         Money::fromRaw(-765434)},
        {"a cancelled document's line", [&](qint64 a) { db.addDebit(doc(1, true, 8), a, Money::units(5)); }, std::nullopt},
        {"another year's line", [&](qint64 a) { db.addDebit(doc(2, false, 8), a, Money::units(5)); }, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new account for each case keeps the lines of one case out of the balance of the next.
        const qint64 account = db.addAccount(12001, QString::fromLatin1(c.what));
        c.lines(account);
        // The optional keeps "no lines" apart from "lines that come to zero": a missing balance
        // does not equal Money().
        EXPECT_EQ(vouchers::accountYearBalance(db.conn(), account, 1), c.balance);
    }
}

TEST_F(PanelsTest, ABalanceThatCannotBeReadLeavesTheBoxBlank)
{
    HostForm& f = *form;
    f.PartyCodeTxt->setText(QString::number(customer));
    ASSERT_EQ(f.PartyBal->text(), "9000.00 Dr");
    // The account's totals cannot be read: neither 9000.00 nor 0.00 stays in the box.
    db.conn().execute(QStringLiteral("ALTER TABLE AccTotals RENAME TO AccTotalsAway"));
    // The failed read must throw and also clear the balance already on show. Unlike a code that is
    // no number, it resets the value too.
    EXPECT_THROW(vouchers::ShowAccountBalance(parent->KLVXconn, parent->FYID, f.PartyCodeTxt, f.PartyBal,
                                              f.PartyBalanceValue),
                 db::Error);
    EXPECT_EQ(f.PartyBal->text(), "");
    EXPECT_EQ(f.PartyBalanceValue, Money());
    // The table gets its name back so that the same call can succeed, which shows that a failure
    // does not stop later reads.
    db.conn().execute(QStringLiteral("ALTER TABLE AccTotalsAway RENAME TO AccTotals"));
    vouchers::ShowAccountBalance(parent->KLVXconn, parent->FYID, f.PartyCodeTxt, f.PartyBal, f.PartyBalanceValue);
    EXPECT_EQ(f.PartyBal->text(), "9000.00 Dr");
}

} // namespace

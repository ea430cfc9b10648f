// Refused cells and Enter and Tab in every kind of editable grid, driven by real keys and
// mouse clicks on the windows shown: the item grid of a sale invoice (a refused text stays in
// edit) and of a stock adjustment, the settlement grid of a receipt, the account-line grid of
// a journal voucher, the opening stock grid and the opening pending invoices (a refused text
// gives the previous value back).

#include "fixtures/FormTyping.h"
#include "fixtures/LoggedIn.h"
#include "fixtures/TestDatabase.h"
#include "platform/ui/CellRefusals.h"
#include "platform/ui/ScriptedService.h"
#include "shell/Parent.h"
#include "vouchers/cashbank/AgingGrid.h"
#include "vouchers/cashbank/BankReceipts.h"
#include "vouchers/cashbank/CashBankWindows.h"
#include "vouchers/cashbank/LedgerVoucherForm.h"
#include "vouchers/cashbank/LedgerVoucherWindows.h"
#include "vouchers/common/AccountLineGrid.h"
#include "vouchers/common/BalancePanels.h"
#include "vouchers/common/EntryForm.h"
#include "vouchers/sales/SalesWindows.h"
#include "vouchers/stock/StockDocuments.h"
#include "years/OBInvoices.h"
#include "years/OpeningBalancesInv.h"
#include "years/YearWindows.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using text::Money;

// One grid as a case of the table: where it is, the cell a bad text is typed into on a filled
// line, and what Enter and Tab should do.
struct Grid {
    QWidget* form = nullptr;
    QAbstractItemView* view = nullptr;
    QModelIndex badCell;      // on line 1, which holds a line
    QString before;           // the bad cell's text before
    QString bad;              // refused there
    QString good;             // taken there
    QString reason;           // shown under the grid
    QString cellName;         // as "Cannot Save" names it
    bool keepsEditing = false;
    QList<int> enterPath;     // columns Enter visits on line 1, from its code cell
    QWidget* after = nullptr; // the control Enter on an empty line's code cell goes to
    std::function<qint64()> stored; // rows stored by the form's saves
    bool ctrlS = true;              // the form saves with Ctrl+S too
    QLineEdit* box = nullptr;       // a box of the form outside the grid
};

class GridKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldFolder = QDir::currentPath();
        QDir::setCurrent(db.folder());
        fixtures::Item soap;
        soap.code = QStringLiteral("SOAP");
        soap.name = QStringLiteral("Soap Bar");
        soap.packPcs = 12;
        soap.purchasePrice = Money::units(130);
        soap.sellingPrice = Money::units(150);
        soap.valuationCost = 84;
        db.addItem(soap);
        db.addSubType(110, QStringLiteral("Banks"));
        db.addAccount(11001, QStringLiteral("Habib Bank"));
        customer = db.addAccount(12001, QStringLiteral("Ali Traders"));
        fixtures::Document inv;
        inv.tranType = 32;
        inv.docNo = 12;
        inv.date = QDate(2026, 8, 3);
        inv.partyCode2 = customer;
        const qint64 invoice = db.addDocument(inv);
        db.addAgingDr(invoice, customer, 32, 12, QDate(2026, 8, 3), Money::units(2400));

        parent = fixtures::loggedIn(db.path());
        parent->MDIForm_Load();
        vouchers::registerSalesWindows(*parent);
        vouchers::registerStockWindows(*parent);
        vouchers::registerCashBankWindows(*parent);
        vouchers::registerLedgerVoucherWindows(*parent);
        years::registerYearWindows(*parent);
        parent->AccTimer.fireNow();
        parent->InvTimer.fireNow();
        svc.clearRecords();
    }

    void TearDown() override
    {
        m_dialog.reset();
        parent.reset();
        QDir::setCurrent(m_oldFolder);
    }

    qint64 count(const QString& sql) { return db.conn().scalar(sql).toLongLong(); }

    QWidget* open(const QString& window)
    {
        QWidget* w = parent->openWindow(window);
        EXPECT_NE(w, nullptr) << window.toStdString();
        parent->show();
        fixtures::activateWindow(parent.get());
        QApplication::processEvents();
        return w;
    }

    // Types `text` where the focus is, key by key, as a user does.
    static void typeKeys(const QString& text)
    {
        for (QChar c : text)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
    }
    static void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, mods);
    }
    // The cell under the cursor as the user puts it there: a click.
    static void clickCell(QAbstractItemView* view, const QModelIndex& index)
    {
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    }
    // Types into a cell: a click on it, the keys, Enter.
    static void typeCell(QAbstractItemView* view, const QModelIndex& index, const QString& text)
    {
        clickCell(view, index);
        typeKeys(text);
        press(Qt::Key_Return);
    }
    static QString shown(const QModelIndex& index) { return index.data(Qt::EditRole).toString(); }

    Grid saleInvoice() { return itemGrid(QStringLiteral("SaleInvoicesSimple"), true); }
    Grid stockAdjustment() { return itemGrid(QString::fromLatin1(vouchers::AddInventoryWindow), false); }

    Grid itemGrid(const QString& window, bool sale)
    {
        auto* f = qobject_cast<vouchers::EntryForm*>(open(window));
        Grid g;
        if (!f)
            return g;
        g.form = f;
        g.view = f->Grid;
        typeCell(f->Grid, f->Lines->index(0, vouchers::ItemCodeCol), QStringLiteral("SOAP"));
        g.badCell = f->Lines->index(0, vouchers::CrtnCol);
        g.before = shown(g.badCell);
        g.bad = QStringLiteral("abc");
        g.good = QStringLiteral("2");
        g.reason = QStringLiteral("Quantity must be a number up to 99,999,999.");
        g.cellName = sale ? QStringLiteral("Line 1, Qty (Crtns)") : QStringLiteral("Line 1, Quantity (Crtns)");
        g.keepsEditing = sale;
        // Description, cartons, pieces, free cartons and pieces, rate, discount rate and
        // packing; a stock document shows neither free goods nor discount nor packing.
        g.enterPath = sale ? QList<int>{1, 2, 3, 4, 5, 8, 10, 16} : QList<int>{1, 2, 3, 8};
        g.after = f->Desc;
        g.box = f->Desc;
        g.stored = [this] { return count(QStringLiteral("SELECT COUNT(*) FROM Transactions")); };
        return g;
    }

    Grid settlement()
    {
        auto* f = qobject_cast<vouchers::CashBankForm*>(open(QStringLiteral("BankReceipts")));
        Grid g;
        if (!f)
            return g;
        g.form = f;
        g.view = f->Grid;
        fixtures::typeOver(f->PartyCode, QString::number(customer));
        typeCell(f->Grid, f->settlement()->index(0, vouchers::AgingDocNoCol), QStringLiteral("12"));
        g.badCell = f->settlement()->index(0, vouchers::AgingDiscountCol);
        g.before = shown(g.badCell);
        g.bad = QStringLiteral("100000000");
        g.good = QStringLiteral("50");
        g.reason = QStringLiteral("Discount Given must be a number up to 99,999,999.");
        g.cellName = QStringLiteral("Line 1, Discount Given");
        // W.H.T. rate and amount, advance, discount and the total: the date and the cash part
        // are the program's.
        g.enterPath = {3, 4, 5, 6, 7};
        g.after = f->AdvTxt;
        g.box = f->Desc;
        g.stored = [this] { return count(QStringLiteral("SELECT COUNT(*) FROM Transactions")); };
        return g;
    }

    Grid journal()
    {
        auto* f = qobject_cast<vouchers::LedgerVoucherForm*>(open(QStringLiteral("GeneralJournal")));
        Grid g;
        if (!f)
            return g;
        g.form = f;
        g.view = f->Grid;
        typeCell(f->Grid, f->Lines->Lines->index(0, vouchers::AccCodeCol), QString::number(customer));
        g.badCell = f->Lines->Lines->index(0, vouchers::AccAmountCol);
        g.before = shown(g.badCell);
        g.bad = QStringLiteral("12x");
        g.good = QStringLiteral("75");
        g.reason = QStringLiteral("Amount must be a number of at most 14 characters.");
        g.cellName = QStringLiteral("Line 1, Debit");
        // Description, debit and credit: the name comes with the code.
        g.enterPath = {2, 3, 4};
        g.after = f->Desc;
        g.box = f->Desc;
        g.stored = [this] { return count(QStringLiteral("SELECT COUNT(*) FROM Transactions")); };
        return g;
    }

    Grid openingStock()
    {
        auto* f = qobject_cast<years::OpeningBalancesInv*>(open(QStringLiteral("OpeningBalancesInv")));
        Grid g;
        if (!f)
            return g;
        g.form = f;
        g.view = f->Grid;
        typeCell(f->Grid, f->Lines->index(0, vouchers::ItemCodeCol), QStringLiteral("SOAP"));
        g.badCell = f->Lines->index(0, vouchers::RateCol);
        g.before = shown(g.badCell);
        g.bad = QStringLiteral("1e9x");
        g.good = QStringLiteral("90");
        g.reason = QStringLiteral("Rate must be a number up to 99,999,999.");
        g.cellName = QStringLiteral("Line 1, Rate");
        g.enterPath = {1, 2, 3, 4, 5, 8, 10, 16};
        g.after = f->ImportBttn; // the totals under the grid take no focus; New Item is off
        g.box = f->SearchBox;
        g.stored = [this] { return count(QStringLiteral("SELECT COUNT(*) FROM StockFlow")); };
        return g;
    }

    Grid openingInvoices()
    {
        years::OpeningInvoicesDialog::Host host{0, {0, customer, QStringLiteral("Ali Traders")}, {}};
        m_dialog.reset(years::makeOBInvoices(*parent, host, nullptr));
        auto* d = m_dialog.get();
        d->show();
        fixtures::activateWindow(d);
        Grid g;
        g.form = d;
        g.view = d->InvoicesGrid;
        auto* model = d->InvoicesGrid->model();
        typeCell(d->InvoicesGrid, model->index(0, 0), QStringLiteral("501"));
        typeCell(d->InvoicesGrid, model->index(0, 1), QStringLiteral("03-08-2026"));
        typeCell(d->InvoicesGrid, model->index(0, 2), QStringLiteral("100"));
        g.badCell = model->index(0, 2);
        g.before = shown(g.badCell);
        g.bad = QStringLiteral("lots");
        g.good = QStringLiteral("120");
        g.reason = QStringLiteral("Invoice Amount must be a number up to 99,999,999.");
        g.cellName = QStringLiteral("Line 1, Invoice Amount");
        g.enterPath = {1, 2};
        g.after = d->SaveBttn;
        g.box = nullptr; // its party and total take no focus: no box outside the grid to click
        g.ctrlS = false;
        g.stored = [this] { return count(QStringLiteral("SELECT COUNT(*) FROM AgingDr")); };
        return g;
    }

    using Opener = Grid (GridKeysTest::*)();
    struct Kind {
        const char* name;
        Opener open;
    };
    static std::vector<Kind> kinds()
    {
        return {{"sale invoice", &GridKeysTest::saleInvoice},   {"stock adjustment", &GridKeysTest::stockAdjustment},
                {"settlement", &GridKeysTest::settlement},       {"journal", &GridKeysTest::journal},
                {"opening stock", &GridKeysTest::openingStock}, {"opening invoices", &GridKeysTest::openingInvoices}};
    }
    // Closes what the last case opened.
    void closeAll()
    {
        m_dialog.reset();
        // What a case typed is dropped on purpose: each form's question is answered Yes.
        for (QMdiSubWindow* sub : parent->mdiArea()->subWindowList())
            fixtures::agreeToDiscard(svc, sub->widget());
        for (const char* name : {"SaleInvoicesSimple", "AddInventory", "BankReceipts", "GeneralJournal",
                                 "CashReceipts", "CashPayments", "OpeningBalancesInv"})
            parent->windows().close(QString::fromLatin1(name));
        QApplication::processEvents();
        svc.clearRecords();
    }

    fixtures::TestDatabase db;
    ui::ScriptedService svc;
    ui::ScopedService use{svc};
    std::unique_ptr<shell::Parent> parent;
    qint64 customer = 0;

private:
    std::unique_ptr<years::OpeningInvoicesDialog> m_dialog;
    QString m_oldFolder;
};

QLabel* line(const Grid& g)
{
    ui::CellRefusals* r = ui::CellRefusals::of(g.view);
    return r ? r->messageLine() : nullptr;
}

bool lineShows(const Grid& g, const QString& text)
{
    QLabel* l = line(g);
    return l && l->isVisible() && l->text() == text;
}

// The line under the grid for a refusal of `g`: where the cell stays in edit it says how to
// give the text up.
QString lineFor(const Grid& g)
{
    return g.keepsEditing ? g.reason + QStringLiteral(" (Esc puts the previous value back)") : g.reason;
}

TEST_F(GridKeysTest, ARefusedTextSaysWhyUnderTheGridUntilTheNextAcceptedEdit)
{
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.name);
        const Grid g = (this->*k.open)();
        ASSERT_NE(g.view, nullptr);
        typeCell(g.view, g.badCell, g.bad);
        QLineEdit* editor = fixtures::openCellEditor(g.view);
        if (g.keepsEditing) {
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(editor->text(), g.bad);
            EXPECT_EQ(QApplication::focusWidget(), editor);
        } else {
            EXPECT_EQ(editor, nullptr);
            EXPECT_EQ(g.view->currentIndex(), g.badCell); // the cursor stays on the cell
        }
        EXPECT_EQ(shown(g.badCell), g.before);
        // The window big enough for its layout, which places the line.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(g.form->parentWidget()))
            sub->resize(sub->size().expandedTo(sub->minimumSizeHint()));
        QApplication::processEvents();
        EXPECT_TRUE(lineShows(g, lineFor(g))) << (line(g) ? line(g)->text().toStdString() : "no line");
        // One line directly under the grid, in the window; no message box.
        const QRect gridRect(g.view->mapTo(g.form, QPoint(0, 0)), g.view->size());
        const QRect lineRect(line(g)->mapTo(g.form, QPoint(0, 0)), line(g)->size());
        EXPECT_GE(lineRect.top(), gridRect.bottom());
        // Directly under the column totals where the grid has them (on two lines where totals
        // away from their columns stand on a line of their own).
        const auto* sums = g.form->findChild<QWidget*>(QStringLiteral("SumsRow"));
        const int sumsBottom = sums && sums->isVisible() ? sums->mapTo(g.form, QPoint(0, sums->height())).y() : -1;
        if (sumsBottom > gridRect.bottom() && sumsBottom <= lineRect.top())
            EXPECT_LT(lineRect.top() - sumsBottom, 24);
        else
            EXPECT_LT(lineRect.top() - gridRect.bottom(), 80);
        EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();

        // The right text clears the line.
        if (editor && editor->isVisible()) {
            editor->selectAll();
            typeKeys(g.good);
            press(Qt::Key_Return);
        } else {
            typeCell(g.view, g.badCell, g.good);
        }
        EXPECT_EQ(fixtures::openCellEditor(g.view), nullptr);
        EXPECT_FALSE(line(g)->isVisible());
        EXPECT_NE(shown(g.badCell), g.before);
        closeAll();
    }
}

// A refused text kept in edit is selected whole, so that the next typing replaces it, and the
// line says how to give it up; Esc puts the previous value back and takes the line away, in
// every grid.
TEST_F(GridKeysTest, EscGivesARefusedTextUpAndTypingReplacesItWhole)
{
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.name);
        const Grid g = (this->*k.open)();
        ASSERT_NE(g.view, nullptr);
        typeCell(g.view, g.badCell, g.bad);
        ASSERT_TRUE(lineShows(g, lineFor(g))) << (line(g) ? line(g)->text().toStdString() : "no line");
        QLineEdit* editor = fixtures::openCellEditor(g.view);
        if (g.keepsEditing) {
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(editor->selectedText(), g.bad);
            // The next typing replaces the refused text: "2" gives 2, not "abc2".
            typeKeys(g.good);
            EXPECT_EQ(editor->text(), g.good);
            press(Qt::Key_Return);
            EXPECT_EQ(fixtures::openCellEditor(g.view), nullptr);
            EXPECT_EQ(shown(g.badCell), g.good);
            EXPECT_FALSE(line(g)->isVisible());
            typeCell(g.view, g.badCell, g.bad);
            ASSERT_TRUE(lineShows(g, lineFor(g)));
            ASSERT_NE(fixtures::openCellEditor(g.view), nullptr);
            press(Qt::Key_Escape);
            EXPECT_EQ(fixtures::openCellEditor(g.view), nullptr);
            EXPECT_EQ(shown(g.badCell), g.good);
        } else {
            EXPECT_EQ(editor, nullptr);
            EXPECT_EQ(shown(g.badCell), g.before);
            press(Qt::Key_Escape);
        }
        EXPECT_FALSE(line(g)->isVisible());
        EXPECT_EQ(line(g)->text(), QString());
        // Given up, the text stops no Save.
        EXPECT_EQ(ui::CellRefusals::of(g.view)->message(), QString());
        EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
        closeAll();
    }
}

// An unknown code refused on the lowest line the grid shows, where the item list reaches
// furthest down: a code that lists nothing shows no list at all (no empty box over the grid);
// one that lists an item leaves the reason readable, clear of the list and the stock panel;
// and the list put away is not brought back by the Enter of the refused code, only by typing.
TEST_F(GridKeysTest, ARefusedCodeStaysReadableOverTheItemListWhichOnlyTypingReopens)
{
    Grid g = saleInvoice();
    auto* f = qobject_cast<vouchers::EntryForm*>(g.form);
    ASSERT_NE(f, nullptr);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(f->parentWidget()))
        sub->resize(sub->size().expandedTo(sub->minimumSizeHint()));
    QApplication::processEvents();
    int lowest = 1;
    while (g.view->visualRect(f->Lines->index(lowest + 1, vouchers::ItemCodeCol)).bottom()
           < g.view->viewport()->height())
        ++lowest;
    clickCell(g.view, f->Lines->index(lowest, vouchers::ItemCodeCol));
    QListView* list = f->ItemList->lookup().list;
    typeKeys(QStringLiteral("0002"));
    EXPECT_EQ(list->model()->rowCount(), 0);
    EXPECT_FALSE(list->isVisible());
    EXPECT_FALSE(f->StockBox->isVisible());
    press(Qt::Key_Return);
    QApplication::processEvents();
    g.reason = QStringLiteral("No active item has the code \"0002\".");
    g.keepsEditing = true;
    ASSERT_TRUE(lineShows(g, lineFor(g))) << (line(g) ? line(g)->text().toStdString() : "no line");
    EXPECT_FALSE(list->isVisible());

    // Typed over, a part of the soap's code: listed, and refused as no item's code. The
    // refusal closes the list; typing on opens it again, the reason still shown.
    typeKeys(QStringLiteral("SOA"));
    ASSERT_TRUE(list->isVisible());
    press(Qt::Key_Return);
    QApplication::processEvents();
    g.reason = QStringLiteral("No active item has the code \"SOA\".");
    ASSERT_TRUE(lineShows(g, lineFor(g))) << (line(g) ? line(g)->text().toStdString() : "no line");
    EXPECT_FALSE(list->isVisible()) << "a refused code closes its list";
    typeKeys(QStringLiteral("SOA"));
    ASSERT_TRUE(lineShows(g, lineFor(g))) << (line(g) ? line(g)->text().toStdString() : "no line");
    ASSERT_EQ(list->model()->rowCount(), 1);
    ASSERT_TRUE(list->isVisible());
    const auto place = [f](const QWidget* w) { return QRect(w->mapTo(f, QPoint(0, 0)), w->size()); };
    EXPECT_FALSE(place(list).intersects(place(line(g))));
    if (QWidget* panel = f->findChild<QWidget*>(QStringLiteral("StockBox")); panel && panel->isVisible()) {
        EXPECT_FALSE(place(panel).intersects(place(line(g))));
    }

    // Into the list and back out: the list goes away, the typed code stays in edit.
    press(Qt::Key_Down);
    press(Qt::Key_Escape);
    EXPECT_FALSE(list->isVisible());
    ASSERT_NE(fixtures::openCellEditor(g.view), nullptr);
    EXPECT_EQ(fixtures::openCellEditor(g.view)->text(), "SOA");
    press(Qt::Key_Return);
    EXPECT_FALSE(list->isVisible()) << "the Enter of a refused code does not bring the list back";
    EXPECT_TRUE(lineShows(g, lineFor(g)));
    typeKeys(QStringLiteral("S"));
    EXPECT_TRUE(list->isVisible()) << "typing does";
    EXPECT_EQ(fixtures::openCellEditor(g.view)->text(), "S");
    closeAll();
}

// Part of a code several accounts share ("001": 11001, 12001 and the chart's), listed under the cell, and
// Enter: the code is refused and the cell gets its previous value back; the list, which stood
// for that text, closes with it, and Down moves the grid to the next line.
TEST_F(GridKeysTest, ARefusedAccountCodeClosesItsList)
{
    for (const char* window : {"GeneralJournal", "CashReceipts", "CashPayments"}) {
        SCOPED_TRACE(window);
        auto* f = qobject_cast<vouchers::LedgerVoucherForm*>(open(QString::fromLatin1(window)));
        ASSERT_NE(f, nullptr);
        QListView* list = f->Lines->AccCodeList->lookup().list;
        const QModelIndex code = f->Lines->Lines->index(0, vouchers::AccCodeCol);
        clickCell(f->Grid, code);
        typeKeys(QStringLiteral("001"));
        ASSERT_TRUE(list->isVisible());
        ASSERT_GE(list->model()->rowCount(), 2);
        press(Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_FALSE(list->isVisible());
        EXPECT_EQ(shown(code), "");
        EXPECT_EQ(fixtures::openCellEditor(f->Grid), nullptr);
        press(Qt::Key_Down);
        QApplication::processEvents();
        EXPECT_EQ(f->Grid->currentIndex(), f->Lines->Lines->index(1, vouchers::AccCodeCol));
        EXPECT_FALSE(list->isVisible());
        closeAll();
    }
}

// A click on a cell of the grid while the item list is open under the code cell, typed into
// or just entered by Enter: the list closes and the click lands in the cell clicked, where the
// next key is typed. Line 2's Qty (Crtns) takes the 1; the item's name stays its description.
TEST_F(GridKeysTest, AClickOnACellWhileTheItemListIsOpenLandsInThatCell)
{
    struct Case {
        const char* name;
        bool enter; // the code taken by Enter before the click
    };
    for (const Case& c : {Case{"typed code", false}, Case{"code and Enter", true}}) {
        SCOPED_TRACE(c.name);
        Grid g = saleInvoice();
        auto* f = qobject_cast<vouchers::EntryForm*>(g.form);
        ASSERT_NE(f, nullptr);
        QListView* list = f->ItemList->lookup().list;
        clickCell(f->Grid, f->Lines->index(1, vouchers::ItemCodeCol));
        typeKeys(QStringLiteral("SOAP"));
        ASSERT_TRUE(list->isVisible());
        if (c.enter)
            press(Qt::Key_Return);
        clickCell(f->Grid, f->Lines->index(1, vouchers::CrtnCol));
        EXPECT_FALSE(list->isVisible());
        EXPECT_EQ(f->Grid->currentIndex(), f->Lines->index(1, vouchers::CrtnCol));
        typeKeys(QStringLiteral("1"));
        press(Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(shown(f->Lines->index(1, vouchers::ItemCodeCol)), "SOAP");
        EXPECT_EQ(shown(f->Lines->index(1, vouchers::ItemNameCol)), "Soap Bar");
        EXPECT_EQ(shown(f->Lines->index(1, vouchers::CrtnCol)), "1");
        closeAll();
    }

    // A part of a code, refused by Enter and kept in edit, then a click on line 1's Qty
    // (Crtns): the click lands there, the refused text goes (the reason stays, without Esc),
    // and the 2 typed is line 1's quantity, not a code nor another cell's text.
    Grid g = saleInvoice();
    auto* f = qobject_cast<vouchers::EntryForm*>(g.form);
    ASSERT_NE(f, nullptr);
    clickCell(f->Grid, f->Lines->index(1, vouchers::ItemCodeCol));
    typeKeys(QStringLiteral("SOA"));
    press(Qt::Key_Return);
    ASSERT_NE(fixtures::openCellEditor(f->Grid), nullptr);
    clickCell(f->Grid, f->Lines->index(0, vouchers::CrtnCol));
    EXPECT_EQ(fixtures::openCellEditor(f->Grid), nullptr);
    EXPECT_EQ(f->Grid->currentIndex(), f->Lines->index(0, vouchers::CrtnCol));
    EXPECT_FALSE(f->ItemList->lookup().list->isVisible());
    g.reason = QStringLiteral("No active item has the code \"SOA\".");
    EXPECT_TRUE(lineShows(g, g.reason)) << (line(g) ? line(g)->text().toStdString() : "no line");
    typeKeys(QStringLiteral("2"));
    press(Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(shown(f->Lines->index(0, vouchers::CrtnCol)), "2");
    EXPECT_EQ(shown(f->Lines->index(1, vouchers::ItemCodeCol)), "");
    closeAll();
}

TEST_F(GridKeysTest, AClickElsewhereTakesTheFocusAndTheCellItsValueBack)
{
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.name);
        const Grid g = (this->*k.open)();
        ASSERT_NE(g.view, nullptr);
        // A box of the form outside the grid, as the user goes to it next.
        if (QLineEdit* box = g.box) {
            const QString boxText = box->text();
            typeCell(g.view, g.badCell, g.bad);
            QTest::mouseClick(box, Qt::LeftButton);
            EXPECT_EQ(QApplication::focusWidget(), box);
            box->end(false);
            typeKeys(QStringLiteral("hello"));
            EXPECT_EQ(box->text(), box->isReadOnly() ? boxText : boxText + QStringLiteral("hello"));
            EXPECT_EQ(fixtures::openCellEditor(g.view), nullptr);
            EXPECT_EQ(shown(g.badCell), g.before);
            // The text is gone, so the line no longer speaks of Esc.
            EXPECT_TRUE(lineShows(g, g.reason)) << (line(g) ? line(g)->text().toStdString() : "no line");
        }
        // Tab out of a cell typed into but not entered does the same.
        clickCell(g.view, g.badCell);
        typeKeys(g.bad);
        press(Qt::Key_Tab);
        EXPECT_FALSE(g.view->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == g.view);
        EXPECT_EQ(shown(g.badCell), g.before);
        EXPECT_EQ(fixtures::openCellEditor(g.view), nullptr);
        EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
        closeAll();
    }
}

TEST_F(GridKeysTest, SaveWithARefusedCellStoresNothingAndNamesTheCell)
{
    for (const Kind& k : kinds()) {
        for (const bool click : {false, true}) {
            SCOPED_TRACE(std::string(k.name) + (click ? " (Save clicked)" : " (Ctrl+S)"));
            const Grid g = (this->*k.open)();
            ASSERT_NE(g.view, nullptr);
            const qint64 before = g.stored();
            // Typed, not entered: the Save commits the cell and refuses it.
            clickCell(g.view, g.badCell);
            typeKeys(g.bad);
            auto* save = g.form->findChild<QPushButton*>(QStringLiteral("SaveBttn"));
            ASSERT_NE(save, nullptr);
            if (click || !g.ctrlS)
                QTest::mouseClick(save, Qt::LeftButton);
            else
                press(Qt::Key_S, Qt::ControlModifier);
            ASSERT_EQ(svc.messages().size(), 1);
            EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Cannot Save"));
            EXPECT_EQ(svc.lastMessage().text, g.cellName + QStringLiteral(": ") + g.reason);
            EXPECT_EQ(g.stored(), before);
            EXPECT_EQ(g.view->currentIndex(), g.badCell);
            QWidget* focus = QApplication::focusWidget();
            EXPECT_TRUE(focus == g.view || g.view->isAncestorOf(focus));
            // Told once: the cell shows a value it takes, and the next Save goes on.
            QLineEdit* editor = fixtures::openCellEditor(g.view);
            if (g.keepsEditing && !click) {
                ASSERT_NE(editor, nullptr);
                EXPECT_EQ(editor->text(), g.bad);
                press(Qt::Key_Escape);
            }
            EXPECT_EQ(shown(g.badCell), g.before);
            closeAll();
        }
    }
}

TEST_F(GridKeysTest, EnterGoesOverTheCellsTheUserTypesInAndLeavesOnAnEmptyLine)
{
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.name);
        const Grid g = (this->*k.open)();
        ASSERT_NE(g.view, nullptr);
        clickCell(g.view, g.view->model()->index(0, 0));
        QList<int> path;
        for (int i = 0; i < 20 && g.view->currentIndex().row() == 0; ++i) {
            press(Qt::Key_Return);
            if (g.view->currentIndex().row() == 0)
                path << g.view->currentIndex().column();
        }
        EXPECT_EQ(path, g.enterPath);
        EXPECT_EQ(g.view->currentIndex(), g.view->model()->index(1, 0)); // the next line's code cell
        // Line 2 is empty: Enter leaves the grid for the control after it.
        press(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), g.after)
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");

        // Tab after Enter goes the same way, and back with Shift+Tab; Shift+Tab on line 1's
        // code cell leaves the grid backward.
        clickCell(g.view, g.view->model()->index(0, 0));
        press(Qt::Key_Return);
        ASSERT_FALSE(g.enterPath.isEmpty());
        EXPECT_EQ(g.view->currentIndex().column(), g.enterPath.value(0));
        press(Qt::Key_Tab);
        EXPECT_EQ(g.view->currentIndex().column(), g.enterPath.value(1));
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(g.view->currentIndex().column(), 0);
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus && focus != g.view && !g.view->isAncestorOf(focus));
        // Typing, then Tab: the grid is left at once.
        clickCell(g.view, g.view->model()->index(1, 0));
        press(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), g.after);
        closeAll();
    }
}

// An item list the book cannot give (here a table it joins is gone) is said where a form
// needs it: the lookup once, as a code is typed, and the typed code under the grid;
// once the book gives it again, the same form takes the code.
TEST_F(GridKeysTest, AnItemListThatCannotBeReadIsSaidWhereTheFormNeedsIt)
{
    for (const char* window : {"SaleInvoicesSimple", "OpeningBalancesInv"}) {
        SCOPED_TRACE(window);
        db.conn().execute(QStringLiteral("ALTER TABLE Brands RENAME TO BrandsGone"));
        parent->InvListRst.close();
        QWidget* f = open(QString::fromLatin1(window));
        ASSERT_NE(f, nullptr);
        auto* view = f->findChild<QAbstractItemView*>(QStringLiteral("Grid"));
        ASSERT_NE(view, nullptr);
        const QModelIndex code = view->model()->index(0, vouchers::ItemCodeCol);
        EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
        clickCell(view, code);
        typeKeys(QStringLiteral("S"));
        ASSERT_EQ(svc.messages().size(), 1);
        EXPECT_EQ(svc.lastMessage().text, QStringLiteral("The item list could not be read, so no item can be picked "
                                                         "from it.\n\nReason: no such table: Brands"));
        EXPECT_EQ(svc.lastMessage().title, f->window()->windowTitle().isEmpty() ? f->windowTitle()
                                                                                 : f->window()->windowTitle());
        typeKeys(QStringLiteral("OAP"));
        press(Qt::Key_Return);
        EXPECT_EQ(svc.messages().size(), 1); // said once
        Grid g;
        g.view = view;
        g.reason = QStringLiteral("The item list could not be opened, so no item can be chosen. "
                                  "Reason: no such table: Brands");
        g.keepsEditing = QString::fromLatin1(window) == QStringLiteral("SaleInvoicesSimple");
        EXPECT_TRUE(lineShows(g, lineFor(g)))
            << (line(g) ? line(g)->text().toStdString() : "no line");
        EXPECT_EQ(shown(code), QString());

        db.conn().execute(QStringLiteral("ALTER TABLE BrandsGone RENAME TO Brands"));
        if (QLineEdit* editor = fixtures::openCellEditor(view))
            editor->clear();
        else
            clickCell(view, code);
        typeKeys(QStringLiteral("SOAP"));
        press(Qt::Key_Return);
        EXPECT_EQ(shown(code), QStringLiteral("SOAP"));
        EXPECT_FALSE(line(g)->isVisible());
        closeAll();
    }
}

} // namespace

// A save never writes what the box it leaves or the grid cell it commits fills at that moment,
// in every window with such a box or cell: Ctrl+S, a click on Save or on Print while the box,
// or the cell's editor, holds a typed value. Where the fill changes the screen, the first press
// writes nothing, the screen shows the fill and the focus is where it happened; the second press
// writes exactly what is shown (the line under the grid saying that nothing was saved in
// between). Where the fill changes nothing, the first press writes.
// Receipts and payments name this year's invoice or bill before a carried one of one number.

#include "fixtures/FormTyping.h"
#include "fixtures/LoggedIn.h"
#include "fixtures/TestDatabase.h"
#include "platform/report/PreviewDialog.h"
#include "platform/ui/CellRefusals.h"
#include "platform/ui/ScriptedService.h"
#include "platform/ui/WindowKeys.h"
#include "shell/Parent.h"
#include "vouchers/cashbank/AgingGrid.h"
#include "vouchers/cashbank/BankReceipts.h"
#include "vouchers/cashbank/CashBankWindows.h"
#include "vouchers/cashbank/LedgerVoucherForm.h"
#include "vouchers/cashbank/LedgerVoucherWindows.h"
#include "vouchers/cashbank/PendingDocuments.h"
#include "vouchers/common/AccountLineRules.h"
#include "vouchers/common/AgingBalance.h"
#include "vouchers/common/EntryForm.h"
#include "vouchers/common/LinesModel.h"
#include "vouchers/common/Posting.h"
#include "vouchers/common/RecordCycle.h"
#include "vouchers/purchases/PurchaseWindows.h"
#include "vouchers/returns/ReturnWindows.h"
#include "vouchers/sales/SalesWindows.h"

#include "db/DocumentKinds.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using text::Money;
using vouchers::LinesGrid;

Money money(const char* s)
{
    return *Money::parse(QString::fromLatin1(s));
}

class SaveFill : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldFolder = QDir::currentPath();
        QDir::setCurrent(db.folder());
        db.addSubType(110, QStringLiteral("Banks"));
        bank = db.addAccount(11001, QStringLiteral("Habib Bank"));
        customer = db.addAccount(12001, QStringLiteral("Ali Traders"));
        other = db.addAccount(12001, QStringLiteral("Bano Stores"));
        vendor = db.addAccount(21001, QStringLiteral("Karachi Mills"));
        db.addItem(QStringLiteral("SOAP01"), QStringLiteral("Soap Bar"), 6, money("400"), money("480"));
        // Sold on a scheme of one free piece in twelve.
        db.conn().execute(QStringLiteral("UPDATE StockLevel3 SET PromoSPcs = 12, PromoSFOC = 1 WHERE ItemCode = 'SOAP01'"));
        db.addItem(QStringLiteral("RICE10"), QStringLiteral("Rice Bag"), 1, money("900"), money("1000"));
        // A sale order the customer knows as PO-7 and purchase order 1, both of 01-12-2026.
        fixtures::Document order;
        order.tranType = appdb::kindOf(appdb::KindSide::Sale, appdb::KindRole::Order);
        order.docNo = 3;
        order.date = QDate(2026, 12, 1);
        order.partyCode2 = customer;
        order.d1 = QStringLiteral("PO-7");
        db.addDocument(order);
        fixtures::Document po;
        po.tranType = appdb::kindOf(appdb::KindSide::Purchase, appdb::KindRole::Order);
        po.docNo = 1;
        po.date = QDate(2026, 12, 1);
        po.partyCode2 = vendor;
        db.addDocument(po);
        // The customer's invoice No. 4 twice: carried from the year before (5,000.00 open) and
        // this year's (3,000.00); the vendor's bill KT-77 (2,000.00).
        carried = db.addDocument(11, 1, QDate(2026, 6, 30));
        db.addAgingDr(carried, customer, 11, 4, QDate(2026, 6, 30), money("5000"));
        db.addDebit(carried, customer, money("5000"));
        fixtures::Document inv;
        inv.tranType = 32;
        inv.docNo = 4;
        inv.date = QDate(2026, 10, 10);
        inv.partyCode2 = customer;
        invoice = db.addDocument(inv);
        db.addAgingDr(invoice, customer, 32, 4, QDate(2026, 10, 10), money("3000"));
        db.addDebit(invoice, customer, money("3000"));
        fixtures::Document b;
        b.tranType = 22;
        b.docNo = 7;
        b.date = QDate(2026, 9, 1);
        b.partyCode2 = vendor;
        const qint64 bill = db.addDocument(b);
        db.addAgingCr(bill, vendor, 22, 7, QStringLiteral("KT-77"), QDate(2026, 9, 1), money("2000"));
        db.addCredit(bill, vendor, money("2000"));

        parent = fixtures::loggedIn(db.path());
        parent->InvoiceType = 1;
        parent->MDIForm_Load();
        vouchers::registerSalesWindows(*parent);
        vouchers::registerPurchaseWindows(*parent);
        vouchers::registerReturnWindows(*parent);
        vouchers::registerCashBankWindows(*parent);
        vouchers::registerLedgerVoucherWindows(*parent);
        parent->AccTimer.fireNow();
        parent->InvTimer.fireNow();
        parent->show();
        // Prints are shown and closed; a pick-list picks as the test says.
        svc.setModalHandler([this](QDialog& dialog) {
            if (auto* pick = dynamic_cast<vouchers::PendingDocuments*>(&dialog)) {
                if (onPick)
                    onPick(*pick);
                return pick->result();
            }
            return int(dynamic_cast<report::PreviewDialog*>(&dialog) ? QDialog::Accepted : QDialog::Rejected);
        });
    }

    void TearDown() override
    {
        parent.reset();
        QDir::setCurrent(m_oldFolder);
    }

    QWidget* open(const char* window)
    {
        QWidget* w = parent->openWindow(QString::fromLatin1(window));
        QApplication::processEvents();
        fixtures::activateWindow(parent.get());
        return w;
    }

    void close(QWidget* form)
    {
        fixtures::agreeToDiscard(svc, form);
        auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
        (sub ? static_cast<QWidget*>(sub) : form)->close();
        QApplication::processEvents();
    }

    // Every row the saves write, counted.
    qint64 bookRows()
    {
        qint64 n = 0;
        for (const char* table : {"Transactions", "SubTransactions", "StockFlow", "AgingDr", "AgingCr"})
            n += db.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(table)).toLongLong();
        return n;
    }

    QString lastMessage() const
    {
        const ui::ShownMessage m = svc.lastMessage();
        return m.title + QStringLiteral(": ") + m.text;
    }

    static QLineEdit* box(QWidget* form, const char* name)
    {
        return form->findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    static LinesGrid* grid(QWidget* form) { return form->findChild<LinesGrid*>(); }
    static QString cell(QWidget* form, int row, int column)
    {
        const QAbstractItemModel* m = grid(form)->model();
        return m->data(m->index(row, column), Qt::DisplayRole).toString();
    }
    static bool typeCell(QWidget* form, int row, int column, const QString& text)
    {
        return fixtures::typeGridCell(grid(form), grid(form)->model()->index(row, column), text);
    }
    // The editor of a cell opened by F2 and typed into, left open.
    static void typeIntoEditor(QWidget* form, int row, int column, const QString& text)
    {
        LinesGrid* g = grid(form);
        g->setFocus();
        g->setCurrentIndex(g->model()->index(row, column));
        QTest::keyClick(g, Qt::Key_F2);
        QLineEdit* editor = fixtures::openCellEditor(g);
        ASSERT_TRUE(editor);
        editor->selectAll();
        QTest::keyClicks(editor, text);
    }

    // The saved document whose form shows it once its print (if any) is done.
    void showLastSaved(QWidget* form)
    {
        if (auto* f = dynamic_cast<vouchers::EntryForm*>(form); f && f->PrintTimer.isArmed())
            f->PrintTimer.fireNow();
        if (auto* f = dynamic_cast<vouchers::CashBankForm*>(form); f && f->PrintTimer.isArmed())
            f->PrintTimer.fireNow();
        if (auto* f = dynamic_cast<vouchers::LedgerVoucherForm*>(form); f && f->PrintTimer.isArmed())
            f->PrintTimer.fireNow();
        auto* record = dynamic_cast<vouchers::RecordCycle*>(form);
        ASSERT_TRUE(record);
        ASSERT_TRUE(record->showSaved(record->LastSavedTranNo));
    }

    enum class Press { CtrlS, Save, Print };
    void press(QWidget* form, Press how)
    {
        svc.clearRecords();
        switch (how) {
        case Press::CtrlS:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
            break;
        case Press::Save:
            QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("SaveBttn")), Qt::LeftButton);
            break;
        case Press::Print:
            QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("PrintBill0")), Qt::LeftButton);
            break;
        }
    }

    fixtures::TestDatabase db;
    ui::ScriptedService svc;
    ui::ScopedService use{svc};
    std::unique_ptr<shell::Parent> parent;
    std::function<void(vouchers::PendingDocuments&)> onPick;
    qint64 bank = 0, customer = 0, other = 0, vendor = 0, carried = 0, invoice = 0;

private:
    QString m_oldFolder;
};

// A box or a grid cell whose leaving fills other fields.
struct Place {
    const char* name;
    const char* window;
    // Types the document but the place's value.
    std::function<void(QWidget* form)> prepare;
    // Before the steady value: the place already shows what that value fills (may be empty).
    std::function<void(QWidget* form)> prepareSteady;
    const char* box; // the box typed into; nullptr: the grid's cell (row, column)
    int row = 0;
    int column = 0;
    QString filling; // a value whose fill changes the screen
    QString steady;  // a value whose fill changes nothing
    // What the fill sets, as the screen shows it.
    std::function<QString(QWidget* form)> shown;
    QString filled;      // shown after the first press with `filling`
    QString shownSteady; // shown with `steady`, as its first press saves it
};

TEST_F(SaveFill, TheFirstPressShowsWhatTheBoxOrCellFillsAndTheNextWritesIt)
{
    using namespace vouchers;
    // The boxes' texts (a date picker's too).
    const auto header = [](std::vector<const char*> names) {
        return [names](QWidget* f) {
            QStringList out;
            for (const char* name : names) {
                QWidget* w = f->findChild<QWidget*>(QString::fromLatin1(name));
                if (auto* b = qobject_cast<QLineEdit*>(w))
                    out << b->text();
                else if (auto* d = qobject_cast<QAbstractSpinBox*>(w))
                    out << d->text();
            }
            return out.join(QLatin1Char('|'));
        };
    };
    // The party and a line of one carton of soap.
    const auto itemLine = [](QWidget* f, qint64 party) {
        fixtures::typeOver(box(f, "PartyCodeTxt"), QString::number(party));
        ASSERT_TRUE(typeCell(f, 0, ItemCodeCol, QStringLiteral("SOAP01")));
        ASSERT_TRUE(typeCell(f, 0, CrtnCol, QStringLiteral("1")));
    };
    // Cells of a row, then the total box when named.
    const auto line = [](int row, std::vector<int> columns, const char* total) {
        return [row, columns, total](QWidget* f) {
            QStringList out;
            for (int c : columns)
                out << cell(f, row, c);
            return out.join(QLatin1Char('|')) + (total ? QStringLiteral(" = ") + box(f, total)->text() : QString());
        };
    };
    const auto settling = [this](qint64 party) {
        return [this, party](QWidget* f) {
            fixtures::typeOver(box(f, "BankCode"), QString::number(bank));
            fixtures::typeOver(box(f, "PartyCode"), QString::number(party));
        };
    };
    const auto typed = [](int row, int column, QString text) {
        return [row, column, text](QWidget* f) { ASSERT_TRUE(typeCell(f, row, column, text)); };
    };
    int bills = 0; // each bill its own vendor invoice number
    const QString customerCode = QString::number(customer);
    const QString otherCode = QString::number(other);
    const Place places[] = {
        {"sale invoice, Purchase Order No.", "SaleInvoicesSimple",
         [&](QWidget* f) {
             itemLine(f, customer);
             fixtures::typeOver(box(f, "D1Dt"), QStringLiteral("10-12-2026"));
         },
         {}, "D1", 0, 0, "PO-7", "PO-9", header({"D1", "D1Dt"}), "PO-7|01-12-2026", "PO-9|10-12-2026"},
        {"delivery challan, Purchase Order No.", "DeliveryChallans",
         [&](QWidget* f) {
             itemLine(f, customer);
             fixtures::typeOver(box(f, "D1Dt"), QStringLiteral("10-12-2026"));
         },
         {}, "D1", 0, 0, "PO-7", "PO-9", header({"D1", "D1Dt"}), "PO-7|01-12-2026", "PO-9|10-12-2026"},
        {"purchase bill, Purchase Order No.", "PurchaseBillsSimple",
         [&](QWidget* f) {
             itemLine(f, vendor);
             fixtures::typeOver(box(f, "D1"), QStringLiteral("VI-%1").arg(++bills));
             fixtures::typeOver(box(f, "D2Dt"), QStringLiteral("10-12-2026"));
         },
         {}, "D2", 0, 0, "1", "9", header({"D2", "D2Dt"}), "1|01-12-2026", "9|10-12-2026"},
        {"credit note, Sale Invoice No.", "SaleReturns", [&](QWidget* f) { itemLine(f, customer); },
         [](QWidget* f) {
             fixtures::typeOver(box(f, "D1"), QStringLiteral("4"));
             box(f, "Desc")->setFocus();
         },
         "D1", 0, 0, "4", "4", header({"D1", "D1Dt"}), "4|10-10-2026", "4|10-10-2026"},
        {"debit note, Purchase No.", "PurchaseReturns", [&](QWidget* f) { itemLine(f, vendor); },
         [](QWidget* f) {
             fixtures::typeOver(box(f, "D2"), QStringLiteral("7"));
             box(f, "Desc")->setFocus();
         },
         "D2", 0, 0, "7", "7", header({"D2", "D2Dt", "D1"}), "7|01-09-2026|KT-77", "7|01-09-2026|KT-77"},
        {"sale invoice, Item Code", "SaleInvoicesSimple", [&](QWidget* f) { itemLine(f, customer); },
         typed(1, ItemCodeCol, QStringLiteral("SOAP01")), nullptr, 1, ItemCodeCol, "RICE10", "SOAP01",
         line(1, {ItemCodeCol, ItemNameCol, RateCol}, "NetTotal"), "RICE10|Rice Bag|1000.000 = 480.00",
         "SOAP01|Soap Bar|480.000 = 480.00"},
        {"customer receipt, Invoice No.", "BankReceipts", settling(customer), typed(0, AgingDocNoCol, QStringLiteral("4")),
         nullptr, 0, AgingDocNoCol, "4", "4", line(0, {AgingDocNoCol, AgingDateCol, AgingTotalCol}, "Amt2Party"),
         "4|10-10-2026|3000.00 = 3000.00", "4|10-10-2026|3000.00 = 3000.00"},
        {"vendor payment, Invoice No.", "BankPayments", settling(vendor), typed(0, AgingDocNoCol, QStringLiteral("KT-77")),
         nullptr, 0, AgingDocNoCol, "KT-77", "KT-77", line(0, {AgingDocNoCol, AgingDateCol, AgingTotalCol}, "Amt2Party"),
         "KT-77|01-09-2026|2000.00 = 2000.00", "KT-77|01-09-2026|2000.00 = 2000.00"},
        {"general journal, Account Code", "GeneralJournal",
         [&](QWidget* f) {
             ASSERT_TRUE(typeCell(f, 0, AccCodeCol, QString::number(bank)));
             ASSERT_TRUE(typeCell(f, 0, AccAmountCol, QStringLiteral("100")));
             ASSERT_TRUE(typeCell(f, 1, AccCodeCol, customerCode));
             ASSERT_TRUE(typeCell(f, 1, AccCreditCol, QStringLiteral("100")));
         },
         {}, nullptr, 1, AccCodeCol, otherCode, customerCode, line(1, {AccCodeCol, AccNameCol}, nullptr),
         otherCode + QStringLiteral("|Bano Stores"), customerCode + QStringLiteral("|Ali Traders")},
    };
    const std::pair<Press, const char*> presses[] = {
        {Press::CtrlS, "Ctrl+S"}, {Press::Save, "Save"}, {Press::Print, "Print"}};
    for (const Place& p : places) {
        QWidget* f = open(p.window);
        ASSERT_TRUE(f);
        auto* record = dynamic_cast<RecordCycle*>(f);
        ASSERT_TRUE(record);
        for (const auto& [how, pressName] : presses) {
            for (const bool filling : {true, false}) {
                SCOPED_TRACE(std::string(p.name) + ", " + pressName +
                             (filling ? ", a value that fills" : ", a value that fills nothing"));
                p.prepare(f);
                if (!filling && p.prepareSteady)
                    p.prepareSteady(f);
                QWidget* place = p.box ? static_cast<QWidget*>(box(f, p.box)) : grid(f);
                if (p.box)
                    fixtures::typeOver(box(f, p.box), filling ? p.filling : p.steady);
                else
                    typeIntoEditor(f, p.row, p.column, filling ? p.filling : p.steady);
                const QString before = p.shown(f);
                const qint64 rows = bookRows();
                press(f, how);
                if (filling) {
                    // Nothing written, no message box: the fill on the screen, the focus where it
                    // happened, and the line under the grid saying that nothing was saved.
                    EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
                    EXPECT_EQ(bookRows(), rows);
                    const QLabel* said = ui::CellRefusals::of(grid(f))->messageLine();
                    ASSERT_TRUE(said);
                    EXPECT_TRUE(said->isVisible());
                    EXPECT_TRUE(said->text().startsWith(QStringLiteral("Not saved: "))) << said->text().toStdString();
                    EXPECT_NE(before, p.filled);
                    EXPECT_EQ(p.shown(f), p.filled);
                    EXPECT_TRUE(place->hasFocus());
                    if (!p.box) {
                        EXPECT_EQ(grid(f)->currentIndex(), grid(f)->model()->index(p.row, p.column));
                    }
                    // The next press writes what is shown.
                    press(f, how);
                    ASSERT_GT(bookRows(), rows) << lastMessage().toStdString();
                    showLastSaved(f);
                    EXPECT_EQ(p.shown(f), p.filled);
                } else {
                    ASSERT_GT(bookRows(), rows) << lastMessage().toStdString();
                    showLastSaved(f);
                    EXPECT_EQ(p.shown(f), p.shownSteady);
                }
                // The book as it was for the next case (the invoice and bill open again), and a
                // new document.
                vouchers::deleteDocument(parent->KLVXconn, record->LastSavedTranNo);
                record->NewRecord();
            }
        }
        close(f);
    }
}

// A box left by Tab for a button shows its fill there and then: pressing that button later saves
// at once what the screen shows.
TEST_F(SaveFill, ABoxLeftByTabForTheSaveButtonSavesAtTheFirstPress)
{
    auto* f = dynamic_cast<vouchers::EntryForm*>(open("SaleInvoicesSimple"));
    ASSERT_TRUE(f);
    fixtures::typeOver(f->PartyCodeTxt, QString::number(customer));
    ASSERT_TRUE(typeCell(f, 0, vouchers::ItemCodeCol, QStringLiteral("SOAP01")));
    ASSERT_TRUE(typeCell(f, 0, vouchers::CrtnCol, QStringLiteral("1")));
    fixtures::typeOver(f->D1Dt, QStringLiteral("10-12-2026"));
    fixtures::typeOver(f->D1, QStringLiteral("PO-7"));
    f->SaveBttn->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f->D1Dt->text(), "01-12-2026");
    const qint64 rows = bookRows();
    svc.clearRecords();
    QTest::keyClick(f->SaveBttn, Qt::Key_Space);
    EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    ASSERT_GT(bookRows(), rows);
    showLastSaved(f);
    EXPECT_EQ(f->D1->text() + QLatin1Char('|') + f->D1Dt->text(), "PO-7|01-12-2026");
    close(f);
}

// The pick-list's rows as number|date|balance.
QStringList pickedRows(const vouchers::PendingDocuments& pick)
{
    QStringList rows;
    const QAbstractItemModel* m = pick.InvoicesGrid->model();
    for (int r = 0; r < m->rowCount(); ++r)
        rows << m->index(r, 0).data().toString() + QLatin1Char('|') + m->index(r, 1).data().toString() +
                    QLatin1Char('|') + m->index(r, 9).data().toString();
    return rows;
}

// The receipt of a customer holding invoice No. 4 twice, both open: the carried one of
// 30-06-2026 (5,000.00) and this year's of 10-10-2026 (3,000.00). The number typed into the
// Invoice No. cell and Ctrl+S with its editor still open: the row fills with this year's invoice
// and nothing is written; the next Ctrl+S settles this year's 3,000.00, and the carried invoice
// keeps its whole open amount. F4 lists both with their dates; the carried one is still there
// to be picked.
TEST_F(SaveFill, AReceiptOfANumberHeldTwiceSettlesThisYearsInvoiceAsShown)
{
    using namespace vouchers;
    QWidget* f = open("BankReceipts");
    ASSERT_TRUE(f);
    fixtures::typeOver(box(f, "BankCode"), QString::number(bank));
    fixtures::typeOver(box(f, "PartyCode"), QString::number(customer));
    // F4 lists both, each with its date, the older first; nothing is picked.
    QStringList both;
    onPick = [&both](PendingDocuments& pick) {
        both = pickedRows(pick);
    };
    grid(f)->setFocus();
    grid(f)->setCurrentIndex(grid(f)->model()->index(0, AgingDocNoCol));
    QTest::keyClick(grid(f), Qt::Key_F4);
    EXPECT_EQ(both, (QStringList{"4|30-06-2026|5000.00", "4|10-10-2026|3000.00"}));
    EXPECT_EQ(cell(f, 0, AgingDocNoCol), "");
    typeIntoEditor(f, 0, AgingDocNoCol, QStringLiteral("4"));
    const qint64 rows = bookRows();
    press(f, Press::CtrlS);
    EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    EXPECT_EQ(bookRows(), rows);
    EXPECT_EQ(cell(f, 0, AgingDateCol), "10-10-2026");
    EXPECT_EQ(box(f, "Amt2Party")->text(), "3000.00");
    press(f, Press::CtrlS);
    EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    const auto open = [this] {
        QStringList out;
        for (const AgingBalance& b : agingBalances(db.conn(), {AgingLedger::Receivables, 1, customer, false}))
            out << QStringLiteral("%1|%2|%3").arg(b.docNo).arg(b.tranDate.toString(QStringLiteral("dd-MM-yyyy")),
                                                              b.balance.toPlainString());
        return out;
    };
    EXPECT_EQ(open(), (QStringList{"4|30-06-2026|5000.00", "4|10-10-2026|0.00"}));

    // A new receipt: the pick-list shows what is still open of invoice No. 4, the carried one,
    // with its date, and picking it fills its row.
    QStringList listed;
    onPick = [&listed](PendingDocuments& pick) {
        listed = pickedRows(pick);
        pick.InvoicesGrid->setCurrentIndex(pick.InvoicesGrid->model()->index(0, 0));
        pick.InvoicesGrid_DblClick();
    };
    fixtures::typeOver(box(f, "PartyCode"), QString::number(customer));
    grid(f)->setFocus();
    grid(f)->setCurrentIndex(grid(f)->model()->index(0, AgingDocNoCol));
    QTest::keyClick(grid(f), Qt::Key_F4);
    EXPECT_EQ(listed, QStringList{"4|30-06-2026|5000.00"});
    EXPECT_EQ(cell(f, 0, AgingDateCol), "30-06-2026");
    close(f);
}

// The cells of `columns` of a grid's row, joined by "|".
QString rowText(QWidget* form, int row, const std::vector<int>& columns)
{
    const QAbstractItemModel* m = form->findChild<LinesGrid*>()->model();
    QStringList out;
    for (int c : columns)
        out << m->index(row, c).data(Qt::DisplayRole).toString();
    return out.join(QLatin1Char('|'));
}

// The save rule against a cell of each kind, typed into with its editor open at Ctrl+S. A
// look-up cell that fills its line stops the save: nothing written, and the next press writes
// what is shown. Any other cell (a quantity of an item on a scheme, a receipt's W.H.T. rate)
// works its row out as Enter would and is saved at once with the row as Enter shows it, free
// goods and tax included, though the row showed neither when Ctrl+S was pressed.
TEST_F(SaveFill, CtrlSInAnOpenCellSavesTheRowAsEnterShowsItButStopsAtALookUp)
{
    using namespace vouchers;
    const auto typed = [](int row, int column, QString text) {
        return [row, column, text](QWidget* f) { ASSERT_TRUE(typeCell(f, row, column, text)); };
    };
    // Each item line as written: code, pieces, free pieces, net amount.
    const auto itemLines = [this](qint64 tranNo) {
        QStringList out;
        for (const auto& r : db.conn()
                                 .select(QStringLiteral("SELECT ItemCode, CrtnPcs, BonusPcs, ItemValue FROM StockFlow "
                                                        "WHERE TranNo = ? ORDER BY Serial"),
                                         {tranNo})
                                 .rows)
            out << QStringLiteral("%1: %2 pieces, %3 free, %4")
                       .arg(r[0].toString(), r[1].toString(), r[2].toString(),
                            Money::fromRaw(r[3].toLongLong()).toPlainString());
        return out.join(QStringLiteral("; "));
    };
    // The receipt's settled invoice and its ledger lines as written.
    const auto settled = [this](qint64 tranNo) {
        QStringList out;
        for (const auto& r : db.conn()
                                 .select(QStringLiteral("SELECT DocNo, Payment, WHTaxRt, WHTax, TotPayment FROM AgingDr "
                                                        "WHERE TranNo = ? ORDER BY Serial"),
                                         {tranNo})
                                 .rows)
            out << QStringLiteral("No. %1: cash %2, rate %3, tax %4, total %5")
                       .arg(r[0].toString(), Money::fromRaw(r[1].toLongLong()).toPlainString(), r[2].toString(),
                            Money::fromRaw(r[3].toLongLong()).toPlainString(),
                            Money::fromRaw(r[4].toLongLong()).toPlainString());
        for (const auto& r : db.conn()
                                 .select(QStringLiteral("SELECT AccName, Debit, Credit FROM SubTransactions "
                                                        "WHERE TranNo = ? ORDER BY Serial"),
                                         {tranNo})
                                 .rows)
            out << r[0].toString() +
                       (r[1].isNull() ? QStringLiteral(" Cr ") + Money::fromRaw(r[2].toLongLong()).toPlainString()
                                      : QStringLiteral(" Dr ") + Money::fromRaw(r[1].toLongLong()).toPlainString());
        return out.join(QStringLiteral("; "));
    };
    const struct {
        const char* what;
        const char* window;
        std::function<void(QWidget* form)> prepare;
        int row;
        int column;
        QString text;
        std::vector<int> columns; // the row as shown; the typed cell first
        QString shownAtPress;     // the row but the typed cell as Ctrl+S finds it
        bool stops;
        std::function<QString(qint64 tranNo)> written;
        QString expected;
    } cells[] = {
        {"an item code, a look-up", "SaleInvoicesSimple",
         [&](QWidget* f) {
             fixtures::typeOver(box(f, "PartyCodeTxt"), QString::number(customer));
             typed(0, ItemCodeCol, QStringLiteral("SOAP01"))(f);
             typed(0, CrtnCol, QStringLiteral("1"))(f);
             typed(1, ItemCodeCol, QStringLiteral("SOAP01"))(f);
         },
         1, ItemCodeCol, QStringLiteral("RICE10"), {ItemCodeCol, ItemNameCol, RateCol}, QStringLiteral("Soap Bar|480.000"),
         true, itemLines, QStringLiteral("SOAP01: 6 pieces, 0 free, 480.00; RICE10: 0 pieces, 0 free, 0.00")},
        {"a quantity of an item on a scheme", "SaleInvoicesSimple",
         [&](QWidget* f) {
             fixtures::typeOver(box(f, "PartyCodeTxt"), QString::number(customer));
             typed(0, ItemCodeCol, QStringLiteral("SOAP01"))(f);
         },
         0, CrtnCol, QStringLiteral("40"), {CrtnCol, CrtnPcsCol, BonusPcsCol, ItemValueCol}, QStringLiteral("0.00|0.00|0.00"),
         false, itemLines, QStringLiteral("SOAP01: 240 pieces, 20 free, 19200.00")},
        {"a receipt's W.H.T. rate", "BankReceipts",
         [&](QWidget* f) {
             fixtures::typeOver(box(f, "BankCode"), QString::number(bank));
             fixtures::typeOver(box(f, "PartyCode"), QString::number(customer));
             typed(0, AgingDocNoCol, QStringLiteral("4"))(f);
             typed(0, AgingTotalCol, QStringLiteral("500"))(f);
         },
         0, AgingRateCol, QStringLiteral("2"), {AgingRateCol, AgingPaymentCol, AgingWHTaxCol, AgingTotalCol},
         QStringLiteral("500.00|0.00|500.00"), false, settled,
         QStringLiteral("No. 4: cash 490.00, rate 2, tax 10.00, total 500.00; Habib Bank Dr 490.00; "
                        "Ali Traders Cr 500.00; Advance Income Tax Deducted Dr 10.00")},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(c.what);
        QWidget* f = open(c.window);
        ASSERT_TRUE(f);
        auto* record = dynamic_cast<RecordCycle*>(f);
        ASSERT_TRUE(record);
        // What Enter shows of the row.
        c.prepare(f);
        typeIntoEditor(f, c.row, c.column, c.text);
        QTest::keyClick(fixtures::openCellEditor(grid(f)), Qt::Key_Return);
        const QString enterShows = rowText(f, c.row, c.columns);
        record->NewRecord();

        // The same typing, and Ctrl+S with the cell's editor open.
        c.prepare(f);
        typeIntoEditor(f, c.row, c.column, c.text);
        std::vector<int> others(c.columns.begin() + 1, c.columns.end());
        EXPECT_EQ(rowText(f, c.row, others), c.shownAtPress);
        const qint64 rows = bookRows();
        press(f, Press::CtrlS);
        EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        if (c.stops) {
            EXPECT_EQ(bookRows(), rows);
            EXPECT_EQ(rowText(f, c.row, c.columns), enterShows);
            press(f, Press::CtrlS);
            EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        }
        ASSERT_GT(bookRows(), rows);
        EXPECT_EQ(c.written(record->LastSavedTranNo), c.expected);
        showLastSaved(f);
        EXPECT_EQ(rowText(f, c.row, c.columns), enterShows);
        vouchers::deleteDocument(parent->KLVXconn, record->LastSavedTranNo);
        record->NewRecord();
        close(f);
    }
}

// A save the watch stops says so where the typist looks: a look-up that fills the form at
// Ctrl+S (an item's or an account's code in a grid, typed with its list open over the line; an
// order's or an invoice's number in a box) writes nothing, closes the list, leaves the cursor on
// what it filled and says on the line under the grid that nothing was saved, naming the cell or
// the box by its caption. The next Ctrl+S saves what is
// shown, and the line goes.
TEST_F(SaveFill, AStoppedSaveSaysSoUnderTheGridAndTheNextPressSaves)
{
    using namespace vouchers;
    const auto typed = [](int row, int column, QString text) {
        return [row, column, text](QWidget* f) { ASSERT_TRUE(typeCell(f, row, column, text)); };
    };
    const auto itemLine = [this, typed](QWidget* f) {
        fixtures::typeOver(box(f, "PartyCodeTxt"), QString::number(customer));
        typed(0, ItemCodeCol, QStringLiteral("SOAP01"))(f);
        typed(0, CrtnCol, QStringLiteral("1"))(f);
    };
    const struct {
        const char* what;
        const char* window;
        std::function<void(QWidget* form)> prepare;
        const char* box; // the box typed into; nullptr: the grid's cell (row, column)
        int row;
        int column;
        QString text;
        const char* list; // the look-up list that typing opens; nullptr: none
        QString said;
    } stops[] = {
        {"sale invoice, Item Code", "SaleInvoicesSimple",
         [&](QWidget* f) {
             itemLine(f);
             typed(1, ItemCodeCol, QStringLiteral("SOAP01"))(f);
         },
         nullptr, 1, ItemCodeCol, QStringLiteral("RICE10"), "ItemCodeList",
         QStringLiteral("Not saved: Line 2, Item Code filled in the form. Check it and save again.")},
        {"general journal, Account Code", "GeneralJournal",
         [&](QWidget* f) {
             typed(0, AccCodeCol, QString::number(bank))(f);
             typed(0, AccAmountCol, QStringLiteral("100"))(f);
             typed(1, AccCodeCol, QString::number(customer))(f);
             typed(1, AccCreditCol, QStringLiteral("100"))(f);
         },
         nullptr, 1, AccCodeCol, QString::number(other), "AccCodeList",
         QStringLiteral("Not saved: Line 2, Account Code filled in the form. Check it and save again.")},
        {"sale invoice, Purchase Order No. box", "SaleInvoicesSimple",
         [&](QWidget* f) {
             itemLine(f);
             fixtures::typeOver(box(f, "D1Dt"), QStringLiteral("10-12-2026"));
         },
         "D1", 0, 0, QStringLiteral("PO-7"), nullptr,
         QStringLiteral("Not saved: Purchase Order No. filled the form. Check it and save again.")},
        {"credit note, Sale Invoice No. box", "SaleReturns", [&](QWidget* f) { itemLine(f); }, "D1", 0, 0,
         QStringLiteral("4"), nullptr,
         QStringLiteral("Not saved: Sale Invoice No. filled the form. Check it and save again.")},
        {"debit note, Purchase No. box", "PurchaseReturns",
         [&](QWidget* f) {
             fixtures::typeOver(box(f, "PartyCodeTxt"), QString::number(vendor));
             typed(0, ItemCodeCol, QStringLiteral("SOAP01"))(f);
             typed(0, CrtnCol, QStringLiteral("1"))(f);
         },
         "D2", 0, 0, QStringLiteral("7"), nullptr,
         QStringLiteral("Not saved: Purchase No. filled the form. Check it and save again.")},
    };
    for (const auto& s : stops) {
        SCOPED_TRACE(s.what);
        QWidget* f = open(s.window);
        ASSERT_TRUE(f);
        auto* record = dynamic_cast<RecordCycle*>(f);
        ASSERT_TRUE(record);
        s.prepare(f);
        QWidget* place = s.box ? static_cast<QWidget*>(box(f, s.box)) : grid(f);
        if (s.box)
            fixtures::typeOver(box(f, s.box), s.text);
        else
            typeIntoEditor(f, s.row, s.column, s.text);
        QListView* list = s.list ? f->findChild<QListView*>(QString::fromLatin1(s.list)) : nullptr;
        if (s.list) {
            ASSERT_TRUE(list);
            ASSERT_TRUE(list->isVisible()); // open over the line as the code is typed
        }
        const ui::CellRefusals* refusals = ui::CellRefusals::of(grid(f));
        ASSERT_TRUE(refusals);
        const qint64 rows = bookRows();
        press(f, Press::CtrlS);
        // However the event loop goes on, the stop stands as it was left.
        QApplication::processEvents();
        EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        EXPECT_EQ(bookRows(), rows);
        ASSERT_TRUE(refusals->messageLine());
        EXPECT_TRUE(refusals->messageLine()->isVisible());
        EXPECT_EQ(refusals->messageLine()->text(), s.said);
        if (list) {
            EXPECT_FALSE(list->isVisible());
        }
        EXPECT_TRUE(place->hasFocus());
        if (!s.box) {
            EXPECT_EQ(grid(f)->currentIndex(), grid(f)->model()->index(s.row, s.column));
        }
        // The next press saves, and the line has nothing more to say.
        press(f, Press::CtrlS);
        EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        EXPECT_GT(bookRows(), rows);
        EXPECT_FALSE(refusals->messageLine()->isVisible());
        vouchers::deleteDocument(parent->KLVXconn, record->LastSavedTranNo);
        record->NewRecord();
        close(f);
    }
}

// Escape out of a menu opened by Alt+key gives the keyboard back to the box that had it, in a
// sale invoice and in Petty Receipts (both on the Sales menu): the keys typed next land in that
// box, and Ctrl+S saves as the Save button does. Focus comes back through the event loop: waited
// for, never read once.
TEST_F(SaveFill, EscapeOutOfAMenuGivesTheKeyboardBackForTypingAndCtrlS)
{
    using namespace vouchers;
    const std::unique_ptr<QObject> keys(ui::installWindowKeys(*qApp));
    const struct {
        const char* window;
        std::function<void(QWidget* form)> prepare;
    } cases[] = {
        {"SaleInvoicesSimple",
         [&](QWidget* f) {
             fixtures::typeOver(box(f, "PartyCodeTxt"), QString::number(customer));
             ASSERT_TRUE(typeCell(f, 0, ItemCodeCol, QStringLiteral("SOAP01")));
             ASSERT_TRUE(typeCell(f, 0, CrtnCol, QStringLiteral("1")));
         }},
        {"CashReceipts",
         [&](QWidget* f) {
             fixtures::typeOver(box(f, "BankCode"), QStringLiteral("10001001"));
             ASSERT_TRUE(typeCell(f, 0, AccCodeCol, QStringLiteral("60001001")));
             ASSERT_TRUE(typeCell(f, 0, AccAmountCol, QStringLiteral("100")));
         }},
    };
    auto* sales = parent->findChild<QMenu*>(QStringLiteral("SalMod"));
    ASSERT_TRUE(sales);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        QWidget* f = open(c.window);
        ASSERT_TRUE(f);
        auto* record = dynamic_cast<RecordCycle*>(f);
        ASSERT_TRUE(record);
        c.prepare(f);
        QLineEdit* remarks = box(f, "Desc");
        ASSERT_TRUE(remarks);
        remarks->setFocus();
        QTest::keyClicks(remarks, QStringLiteral("Sent"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return remarks->hasFocus(); }));

        QTest::keyClick(remarks, Qt::Key_S, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == sales; }))
            << "Alt+S did not open the Sales menu";
        QTest::keyClick(sales, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !QApplication::activePopupWidget() && remarks->hasFocus(); }))
            << "the keyboard is with "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
        // Typed as the keyboard types: into whatever holds it.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" by van"));
        EXPECT_EQ(remarks->text(), "Sent by van");

        const qint64 rows = bookRows();
        press(f, Press::CtrlS);
        EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        ASSERT_GT(bookRows(), rows);
        EXPECT_EQ(db.conn()
                      .scalar(QStringLiteral("SELECT \"Desc\" FROM Transactions WHERE TranNo = ?"),
                              {record->LastSavedTranNo})
                      .toString(),
                  "Sent by van");
        vouchers::deleteDocument(parent->KLVXconn, record->LastSavedTranNo);
        record->NewRecord();
        close(f);
    }
}

TEST_F(SaveFill, AMenuOpenedOverAPartlyTypedCodeLeavesItAsTyped)
{
    const std::unique_ptr<QObject> keys(ui::installWindowKeys(*qApp));
    auto* sales = parent->findChild<QMenu*>(QStringLiteral("SalMod"));
    ASSERT_TRUE(sales);
    QWidget* f = open("SaleInvoicesSimple");
    ASSERT_TRUE(f);
    QLineEdit* code = box(f, "PartyCodeTxt");
    ASSERT_TRUE(code);
    code->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return code->hasFocus(); }));
    const QString whole = QString::number(customer);
    QTest::keyClicks(code, whole.left(5));

    QTest::keyClick(code, Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == sales; }));
    QTest::keyClick(sales, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QApplication::activePopupWidget() && code->hasFocus(); }));
    EXPECT_EQ(code->text(), whole.left(5));
    // The rest of the code typed where the keyboard is finds the customer.
    QTest::keyClicks(QApplication::focusWidget(), whole.mid(5));
    EXPECT_EQ(code->text(), whole);
    QTest::keyClick(code, Qt::Key_Tab);
    EXPECT_EQ(code->text(), whole);
    // A code no account has is still emptied when the box is really left.
    code->setFocus();
    code->selectAll();
    QTest::keyClicks(code, QStringLiteral("99"));
    QTest::keyClick(code, Qt::Key_Tab);
    EXPECT_TRUE(QTest::qWaitFor([&] { return code->text().isEmpty(); })) << code->text().toStdString();
    close(f);
}

} // namespace

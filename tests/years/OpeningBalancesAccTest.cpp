// The accounts opening balances form on the account-line grid: totals and their difference,
// Save, Cancel, Delete, the pending-invoice dialogs, the carry-forward and the print.

#include "YearsWindowFixture.h"
#include "fixtures/FormTyping.h"
#include "fixtures/Patience.h"

#include "platform/report/PreviewDialog.h"
#include "platform/ui/CellRefusals.h"
#include "vouchers/common/AccountLineGrid.h"
#include "years/OBInvoices.h"
#include "years/OpeningBalancesAcc.h"
#include "years/OpeningFYInv.h"
#include "years/YearEntries.h"

#include <QComboBox>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <functional>

using text::Money;
using vouchers::AccCodeCol;
using vouchers::AccCreditCol;
using vouchers::AccDescCol;
using vouchers::AccAmountCol;
using years::OpeningBalancesAcc;
using yearstest::YearsWindowTest;

namespace {

class OpeningBalancesAccTest : public YearsWindowTest {
protected:
    void SetUp() override
    {
        YearsWindowTest::SetUp();
        opening = entryOf(11);
        customer = db.addAccount(12001, QStringLiteral("City Stores"));
        parent->AccTimer.arm();
        parent->AccTimer.fireNow();
    }
    OpeningBalancesAcc* open()
    {
        parent->menuClick(QStringLiteral("Maintain"), 20);
        auto* f = qobject_cast<OpeningBalancesAcc*>(parent->windows().find(QStringLiteral("OpeningBalancesAcc")));
        EXPECT_NE(f, nullptr);
        parent->show();
        QApplication::processEvents();
        return f;
    }
    bool type(OpeningBalancesAcc* f, int row, int column, const QString& text)
    {
        return yearstest::typeCell(f->Grid, f->Lines->Lines, row, column, text);
    }
    QStringList stored()
    {
        QStringList out;
        for (const auto& r : db.conn().select(QStringLiteral("SELECT AccCode, \"Desc\", Debit, Credit FROM SubTransactions "
                                                             "WHERE TranNo = ? ORDER BY Serial"), {opening}).rows)
            out << QStringLiteral("%1 [%2] Dr %3 Cr %4")
                       .arg(r[0].toString(), r[1].toString(),
                            r[2].isNull() ? QStringLiteral("-") : db::value::toMoney(r[2]).toPlainString(),
                            r[3].isNull() ? QStringLiteral("-") : db::value::toMoney(r[3]).toPlainString());
        return out;
    }
    qint64 opening = 0;
    qint64 customer = 0;
};

TEST_F(OpeningBalancesAccTest, TypedBalancesTotalTheirDifferenceAndSaveAsTheyAre)
{
    auto* f = open();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Accounts Opening Balances");
    EXPECT_EQ(parent->windows().subWindow(QStringLiteral("OpeningBalancesAcc"))->pos(), QPoint(0, 0));
    EXPECT_EQ(f->TranNo->text().toLongLong(), opening);
    EXPECT_EQ(f->Lines->Lines->rowCount(), f->AccountCount + 500);
    EXPECT_EQ(f->DTot->text(), "0.00");
    EXPECT_EQ(f->CTot->text(), "0.00");
    EXPECT_EQ(f->DiffLbl->text(), "");

    // A description or an amount before the account is refused with a message.
    EXPECT_FALSE(type(f, 0, AccDescCol, QStringLiteral("x")));
    EXPECT_EQ(svc.lastMessage().text, "Select account before entering description.");
    EXPECT_EQ(svc.lastMessage().title, "Select Account");
    ASSERT_TRUE(type(f, 0, AccCodeCol, QStringLiteral("10001001")));
    ASSERT_TRUE(type(f, 0, AccDescCol, QStringLiteral("typed")));
    ASSERT_TRUE(type(f, 0, AccAmountCol, QStringLiteral("1000")));
    EXPECT_FALSE(type(f, 0, AccCreditCol, QStringLiteral("5"))); // the debit holds a value
    ASSERT_TRUE(type(f, 1, AccCodeCol, QStringLiteral("21001001")));
    ASSERT_TRUE(type(f, 1, AccCreditCol, QStringLiteral("850")));
    EXPECT_FALSE(type(f, 1, AccCreditCol, QStringLiteral("123456789012.00"))); // 15 characters
    ASSERT_TRUE(type(f, 3, AccCodeCol, QString::number(customer)));          // no amount
    EXPECT_EQ(f->DTot->text(), "1000.00");
    EXPECT_EQ(f->CTot->text(), "850.00");
    EXPECT_EQ(f->DiffLbl->text(), "There is a difference of Rs. 150.00 in totals.");

    QTest::mouseClick(f->SaveBttn, Qt::LeftButton);
    EXPECT_EQ(stored(), (QStringList{"10001001 [Balance Brought Forward] Dr 1000.00 Cr -",
                                     "21001001 [Balance Brought Forward] Dr - Cr 850.00",
                                     "12001002 [Balance Brought Forward] Dr - Cr -"}));
    EXPECT_EQ(f->Lines->Lines->rowCount(), f->AccountCount + 500);
    EXPECT_TRUE(f->SaveBttn->isEnabled());

    // Cancel drops unsaved edits, after the question.
    ASSERT_TRUE(type(f, 5, AccCodeCol, QStringLiteral("40001001")));
    svc.queueAnswer(ui::Button::Yes);
    QTest::mouseClick(f->CancelBttn, Qt::LeftButton);
    EXPECT_EQ(svc.lastMessage().text, "Discard the changes?");
    EXPECT_TRUE(f->Lines->Lines->line(5).isBlank());
    EXPECT_EQ(stored().size(), 3);
}

// On a laptop's screen the totals stand under Debit and Credit as the window first shows, before
// any entry, and the caption "Totals" just before them.
TEST_F(OpeningBalancesAccTest, TotalsStandUnderTheirColumnsFromTheFirstPaint)
{
    parent->takeScreen(QRect(0, 0, 1280, 720));
    auto* f = open();
    ASSERT_TRUE(f);
    QHeaderView* header = f->Grid->horizontalHeader();
    const auto columnAt = [&](int column) {
        const int left = f->Grid->viewport()->mapTo(f, QPoint(header->sectionViewportPosition(column), 0)).x();
        return std::pair{left, header->sectionSize(column)};
    };
    const auto boxAt = [&](QLineEdit* box) { return std::pair{box->mapTo(f, QPoint(0, 0)).x(), box->width()}; };
    // Once the layouts and the placing queued by the first show have run.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return boxAt(f->DTot) == columnAt(AccAmountCol) && boxAt(f->CTot) == columnAt(AccCreditCol);
    })) << "Debit " << columnAt(AccAmountCol).first << "+" << columnAt(AccAmountCol).second << ", its total "
        << boxAt(f->DTot).first << "+" << boxAt(f->DTot).second << "; Credit " << columnAt(AccCreditCol).first << "+"
        << columnAt(AccCreditCol).second << ", its total " << boxAt(f->CTot).first << "+" << boxAt(f->CTot).second;
    const int gridBottom = f->Grid->mapTo(f, QPoint(0, f->Grid->height())).y();
    EXPECT_GE(f->DTot->mapTo(f, QPoint(0, 0)).y(), gridBottom);
    EXPECT_LE(f->DTot->mapTo(f, QPoint(0, 0)).y(), gridBottom + 12);
    auto* caption = f->findChild<QLabel*>(QStringLiteral("TotalsLbl"));
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->isVisible());
    EXPECT_EQ(caption->text(), "Totals");
    EXPECT_LE(caption->x() + caption->width(), f->DTot->x());
    EXPECT_GE(caption->x() + caption->width(), f->DTot->x() - 8);
}

TEST_F(OpeningBalancesAccTest, PendingInvoicesGoWithThePartysLineAndAreNotAddedTwice)
{
    auto* f = open();
    ASSERT_TRUE(type(f, 0, AccCodeCol, QStringLiteral("21001001")));
    ASSERT_TRUE(type(f, 1, AccCodeCol, QString::number(customer)));
    ASSERT_TRUE(type(f, 2, AccCodeCol, QStringLiteral("10001001")));
    ASSERT_TRUE(type(f, 2, AccAmountCol, QStringLiteral("70"))); // unsaved: stays unsaved

    // Nothing on an empty row; the wrong kind of account is refused.
    f->Grid->setCurrentIndex(f->Lines->Lines->index(4, 0));
    QTest::mouseClick(f->PInvoices, Qt::LeftButton);
    EXPECT_TRUE(svc.messages().isEmpty());
    f->Grid->setCurrentIndex(f->Lines->Lines->index(0, 0));
    QTest::mouseClick(f->PInvoices, Qt::LeftButton);
    EXPECT_EQ(svc.lastMessage().text, "You can only give pending sale invoices for a customer.");
    EXPECT_EQ(svc.lastMessage().title, "Select a Customer");
    f->Grid->setCurrentIndex(f->Lines->Lines->index(1, 0));
    QTest::mouseClick(f->PBills, Qt::LeftButton);
    EXPECT_EQ(svc.lastMessage().title, "Select a Vendor");

    svc.setModalHandler([&](QDialog& d) {
        auto& dialog = dynamic_cast<years::OpeningInvoicesDialog&>(d);
        dialog.show();
        EXPECT_EQ(dialog.PartyTxt->text(), "City Stores");
        EXPECT_TRUE(yearstest::typeCell(dialog.InvoicesGrid, dialog.InvoicesGrid->model(), 0, 0, QStringLiteral("5")));
        EXPECT_TRUE(yearstest::typeCell(dialog.InvoicesGrid, dialog.InvoicesGrid->model(), 0, 1,
                                        QStringLiteral("10-06-2026")));
        EXPECT_TRUE(yearstest::typeCell(dialog.InvoicesGrid, dialog.InvoicesGrid->model(), 0, 2, QStringLiteral("400")));
        QTest::mouseClick(dialog.SaveBttn, Qt::LeftButton);
        return dialog.result();
    });
    QTest::mouseClick(f->PInvoices, Qt::LeftButton);
    // The rows and the customer's line are stored; the cash line typed before stays unsaved.
    EXPECT_EQ(stored(), QStringList{"12001002 [Balance Brought Forward] Dr 400.00 Cr -"});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AgingDr WHERE TranNo = ? AND TrAmount = 4000000"), {opening}),
              1);
    EXPECT_EQ(f->Lines->Lines->line(1).debit.toDouble(), 400.0);
    EXPECT_EQ(f->DTot->text(), "470.00");

    QTest::mouseClick(f->SaveBttn, Qt::LeftButton);
    EXPECT_EQ(stored(), (QStringList{"12001002 [Balance Brought Forward] Dr 400.00 Cr -",
                                     "21001001 [Balance Brought Forward] Dr - Cr -",
                                     "10001001 [Balance Brought Forward] Dr 70.00 Cr -"}));
}

TEST_F(OpeningBalancesAccTest, DeleteRemovesLinesAndOpeningInvoicesAndTheGridFollows)
{
    db.addDebit(opening, customer, Money::units(50));
    db.addAgingDr(opening, customer, 11, 3, QDate(2026, 6, 1), Money::units(50));
    db.addAgingCr(opening, 21001001, 11, 1, QStringLiteral("V"), QDate(2026, 6, 1), Money::units(5));
    auto* f = open();
    EXPECT_EQ(f->Lines->Lines->line(0).code, QString::number(customer));
    svc.queueAnswer(ui::Button::No);
    QTest::mouseClick(f->DelBttn, Qt::LeftButton);
    EXPECT_EQ(stored().size(), 1);
    svc.queueAnswer(ui::Button::Yes);
    QTest::mouseClick(f->DelBttn, Qt::LeftButton);
    EXPECT_EQ(svc.lastMessage().title, "Delete Confirmation");
    EXPECT_EQ(svc.lastMessage().defaultButton, ui::Button::No);
    EXPECT_EQ(stored(), QStringList());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AgingDr")) + count(QStringLiteral("SELECT COUNT(*) FROM AgingCr")),
              0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE TranNo = ?"), {opening}), 1);
    // A save after the delete cannot bring the lines back.
    QTest::mouseClick(f->SaveBttn, Qt::LeftButton);
    EXPECT_EQ(stored(), QStringList());
}

TEST_F(OpeningBalancesAccTest, ImportBalancesCarriesTheEarlierYearAndShowsTheStoredLines)
{
    // Year 2 (2025-26) holds a cash balance of 300 and a sale of 120 still open.
    years::saveFinancialYear(db.conn(), {2, QDate(2025, 7, 1), QDate(2026, 6, 30)}, true, 1,
                             QDateTime(db.today(), QTime(9, 0)));
    const qint64 earlier = entryOf(11, 2);
    db.addDebit(earlier, 10001001, Money::units(300));
    db.addCredit(earlier, 32001001, Money::units(300));
    fixtures::Document sale;
    sale.tranType = 32;
    sale.fyid = 2;
    sale.date = QDate(2026, 3, 1);
    const qint64 invoice = db.addDocument(sale);
    db.addDebit(invoice, customer, Money::units(120));
    db.addCredit(invoice, 40001001, Money::units(120));
    fixtures::AgingRow row;
    row.tranNo = invoice;
    row.docNo = 1;
    row.tranDate = QDate(2026, 3, 1);
    row.partyCode = customer;
    row.tranType = 32;
    row.trAmount = Money::units(120);
    row.fyid = 2;
    db.addAgingDr(row);

    auto* f = open();
    svc.setModalHandler([&](QDialog& d) {
        auto& dialog = dynamic_cast<years::OpeningFYAcc&>(d);
        dialog.FinYearList->setCurrentText(QStringLiteral("2025-26"));
        svc.queueAnswer(ui::Button::Yes);
        dialog.ImportBttn_Click();
        EXPECT_FALSE(f->SaveBttn->isEnabled());
        EXPECT_TRUE(dialog.OBTimer.fireNow());
        return dialog.result();
    });
    // Pressed from the keyboard: the focus is on Import Balances, which goes off during the import.
    fixtures::activateWindow(parent.get());
    f->ImportBal->setFocus();
    QTest::keyClick(f->ImportBal, Qt::Key_Space);
    EXPECT_EQ(svc.lastMessage().text, "Are you sure, you want to import accounts balances?");
    // The user goes on in the grid: not on Delete, where the next Enter would offer to delete
    // the balances just carried.
    EXPECT_TRUE(QTest::qWaitFor([&] { return f->Grid->hasFocus(); }, fixtures::PatienceMs))
        << "focus on " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    svc.clearRecords();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(svc.messageTitles().contains(QStringLiteral("Delete Confirmation")));
    // The earlier year's closing stock (none) comes as "Opening Inventory" at 0.
    EXPECT_EQ(stored(), (QStringList{"10001001 [] Dr 300.00 Cr -", "12001002 [] Dr 120.00 Cr -",
                                     "50001001 [] Dr 0.00 Cr -", "32001001 [] Dr - Cr 300.00",
                                     "32001001 [] Dr - Cr 120.00"}));
    EXPECT_EQ(f->Lines->Lines->rowCount(), 5); // no blank rows until the next save or Cancel
    EXPECT_EQ(f->DTot->text(), "420.00");
    EXPECT_EQ(f->CTot->text(), "420.00");
    EXPECT_TRUE(f->SaveBttn->isEnabled());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AgingDr WHERE TranNo = ? AND FYID = 1 AND TranType = 11"),
                    {opening}),
              1);

    // Imported again: the question says the balances are replaced, and each stands once.
    const QStringList once = stored();
    QTest::mouseClick(f->ImportBal, Qt::LeftButton);
    EXPECT_EQ(svc.lastMessage().text,
              "This year's opening balances already hold accounts balances. They will be replaced by the closing "
              "balances of 2025-26 as they stand now, each open invoice and bill at its open amount. Are you sure, "
              "you want to import accounts balances?");
    EXPECT_EQ(stored(), once);

    // A balance typed in the window meanwhile (Cash in Hand 500 Dr) is counted in the question
    // before it goes with the rest.
    db.addDebit(opening, 10001001, Money::units(500), QStringLiteral("Balance Brought Forward"));
    QTest::mouseClick(f->ImportBal, Qt::LeftButton);
    EXPECT_EQ(svc.lastMessage().text,
              "This year's opening balances already hold accounts balances, including 1 balance typed in this year's "
              "opening entry (Cash in Hand 500.00 Dr). They will be replaced by the closing balances of 2025-26 as they stand now, each open "
              "invoice and bill at its open amount. Are you sure, you want to import accounts balances?");
    EXPECT_EQ(stored(), once);
    EXPECT_EQ(f->DTot->text(), "420.00");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AgingDr WHERE TranNo = ?"), {opening}), 1);
}

// The accounts carried in (4 lines), two balances typed beside them and Ctrl+S, one carried
// line typed over: the question counts and names only what a user typed, a row for each step.
TEST_F(OpeningBalancesAccTest, ImportBalancesAgainCountsAndNamesOnlyTheTypedBalances)
{
    years::saveFinancialYear(db.conn(), {2, QDate(2025, 7, 1), QDate(2026, 6, 30)}, true, 1,
                             QDateTime(db.today(), QTime(9, 0)));
    const qint64 earlier = entryOf(11, 2);
    db.addDebit(earlier, 10001001, Money::units(300));
    db.addDebit(earlier, customer, Money::units(120));
    db.addCredit(earlier, 32001001, Money::units(420));
    auto* f = open();
    const auto importFrom2025 = [&](ui::Button answer) {
        return importBalances(f->ImportBal, QStringLiteral("2025-26"), answer);
    };
    EXPECT_EQ(importFrom2025(ui::Button::Yes), "Are you sure, you want to import accounts balances?");
    // Cash, the customer, the profit carried within the year, Opening Inventory and the year's profit.
    ASSERT_EQ(stored().size(), 5);
    const QString question = QStringLiteral(
        "This year's opening balances already hold accounts balances%1. They will be replaced by the closing "
        "balances of 2025-26 as they stand now, each open invoice and bill at its open amount. Are you sure, you "
        "want to import accounts balances?");
    const struct {
        const char* name;
        std::function<void()> change;
        QString typed;
    } rows[] = {
        {"carried", [] {}, ""},
        {"carried, saved again", [&] { QTest::mouseClick(f->SaveBttn, Qt::LeftButton); }, ""},
        {"two typed, saved with Ctrl+S",
         [&] {
             ASSERT_TRUE(type(f, 5, AccCodeCol, QStringLiteral("60001001")));
             ASSERT_TRUE(type(f, 5, AccAmountCol, QStringLiteral("250")));
             ASSERT_TRUE(type(f, 6, AccCodeCol, QStringLiteral("40001003")));
             ASSERT_TRUE(type(f, 6, AccCreditCol, QStringLiteral("250")));
             fixtures::activateWindow(parent.get());
             f->Grid->setFocus();
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
             ASSERT_EQ(stored().size(), 7);
         },
         ", including 2 balances typed in this year's opening entry (Carriage & Freight Outwards 250.00 Dr, "
         "Discount Earned 250.00 Cr)"},
        {"the carried cash typed over",
         [&] {
             ASSERT_TRUE(type(f, 0, AccAmountCol, QStringLiteral("310")));
             QTest::mouseClick(f->SaveBttn, Qt::LeftButton);
         },
         ", including 3 balances typed in this year's opening entry (Cash in Hand 310.00 Dr, Carriage & Freight "
         "Outwards 250.00 Dr, Discount Earned 250.00 Cr)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.change();
        EXPECT_EQ(importFrom2025(ui::Button::No), question.arg(row.typed));
    }
    // Yes replaces them all by the carry, each standing once, none typed.
    importFrom2025(ui::Button::Yes);
    EXPECT_EQ(stored().size(), 5);
    EXPECT_EQ(importFrom2025(ui::Button::No), question.arg(QString()));
}

TEST_F(OpeningBalancesAccTest, PrintSavesFirstAndShowsTheStoredLines)
{
    auto* f = open();
    ASSERT_TRUE(type(f, 0, AccCodeCol, QStringLiteral("10001001")));
    ASSERT_TRUE(type(f, 0, AccAmountCol, QStringLiteral("25")));
    QString page;
    svc.setModalHandler([&](QDialog& d) {
        if (auto* preview = dynamic_cast<report::PreviewDialog*>(&d))
            page = preview->document().text();
        EXPECT_TRUE(f->AOB.isOpen());
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(f->PrintBill, Qt::LeftButton);
    EXPECT_EQ(stored(), QStringList{"10001001 [Balance Brought Forward] Dr 25.00 Cr -"});
    ASSERT_TRUE(f->PrintTimer.fireNow());
    EXPECT_FALSE(f->AOB.isOpen());
    EXPECT_TRUE(page.contains("10001001 | Cash in Hand | 25.00\n")) << page.toStdString();
    EXPECT_TRUE(page.contains("Totals  Rs. | 25.00 | 0.00\n")) << page.toStdString();
}

} // namespace

// A save whose Account Code cell, typed with its list open over the grid, fills its line stops
// there, as every document window's does: by Ctrl+S or by the Save button, nothing is written,
// the list closes, the cursor stays on the cell, the line shows the account typed and the line
// under the grid says so. The next press saves what is shown, and the line under the grid goes.
// Both opening windows freshly opened, the cursor in their first box, Import Balances clicked,
// Yes, then Ctrl+S: the import's refill of the grid is no fill of that box, and the save writes
// (the inventory's lines numbered from 1, the accounts' lines brought forward).
TEST_F(OpeningBalancesAccTest, CtrlSAfterImportBalancesSavesInBothOpeningWindows)
{
    addItems();
    years::saveFinancialYear(db.conn(), {2, QDate(2025, 7, 1), QDate(2026, 6, 30)}, true, 1,
                             QDateTime(db.today(), QTime(9, 0)));
    const qint64 earlier = entryOf(11, 2);
    db.addDebit(earlier, 10001001, Money::units(300));
    db.addCredit(earlier, 32001001, Money::units(300));
    db.addStockIn(earlier, QStringLiteral("A1"), 8, Money::units(45));
    const struct {
        const char* window;
        int menuItem;
        const char* box; // where the cursor is when Import Balances is clicked
        QString written; // what the save changes: the carry's value, then the save's
        QVariant imported;
        QVariant saved;
    } rows[] = {
        {"OpeningBalancesInv", 50, "LocationList", QStringLiteral("SELECT MIN(Serial) FROM StockFlow WHERE TranNo = ?"),
         0, 1},
        {"OpeningBalancesAcc", 20, "SearchBox",
         QStringLiteral("SELECT MIN(\"Desc\") FROM SubTransactions WHERE TranNo = ?"), QString(),
         QStringLiteral("Balance Brought Forward")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.window);
        parent->menuClick(QStringLiteral("Maintain"), row.menuItem);
        QWidget* f = parent->windows().find(QString::fromLatin1(row.window));
        ASSERT_TRUE(f);
        parent->show();
        fixtures::activateWindow(parent.get());
        auto* box = f->findChild<QWidget*>(QString::fromLatin1(row.box));
        ASSERT_TRUE(box);
        box->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }, fixtures::PatienceMs));
        auto* import = f->findChild<QPushButton*>(QStringLiteral("ImportBal"));
        ASSERT_TRUE(import);
        // The dialog comes up over the window, which is inactive while the import runs.
        svc.setModalHandler([&](QDialog& d) {
            auto& dialog = dynamic_cast<years::OpeningFYDialog&>(d);
            dialog.show();
            fixtures::activateWindow(&dialog);
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialog; }, fixtures::PatienceMs));
            dialog.FinYearList->setCurrentText(QStringLiteral("2025-26"));
            svc.queueAnswer(ui::Button::Yes);
            dialog.ImportBttn_Click();
            EXPECT_TRUE(dialog.OBTimer.fireNow());
            return dialog.result();
        });
        QTest::mouseClick(import, Qt::LeftButton);
        fixtures::activateWindow(parent.get());
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == parent.get(); }, fixtures::PatienceMs));
        ASSERT_EQ(db.conn().scalar(row.written, {opening}).toString(), row.imported.toString());

        svc.clearRecords();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(svc.messages().empty()) << svc.lastMessage().text.toStdString();
        const ui::CellRefusals* refusals = ui::CellRefusals::of(f->findChild<QAbstractItemView*>(QStringLiteral("Grid")));
        ASSERT_TRUE(refusals);
        const QLabel* line = refusals->messageLine();
        EXPECT_FALSE(line && line->isVisible()) << line->text().toStdString();
        EXPECT_EQ(db.conn().scalar(row.written, {opening}).toString(), row.saved.toString());
    }
}

TEST_F(OpeningBalancesAccTest, ASaveStopsWhereTheAccountCodeItCommitsFillsTheLine)
{
    enum class Press { CtrlS, Save };
    const std::pair<Press, const char*> presses[] = {{Press::CtrlS, "Ctrl+S"}, {Press::Save, "Save"}};
    auto* f = open();
    ASSERT_TRUE(f);
    const auto press = [&](Press how) {
        svc.clearRecords();
        if (how == Press::CtrlS)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        else
            QTest::mouseClick(f->SaveBttn, Qt::LeftButton);
    };
    const auto row = [&](int r) {
        const vouchers::AccountLine l = f->Lines->Lines->line(r);
        return QStringLiteral("%1 %2 %3 %4").arg(l.code, l.name, l.debit, l.credit).simplified();
    };
    const ui::CellRefusals* refusals = ui::CellRefusals::of(f->Grid);
    ASSERT_TRUE(refusals);
    for (const auto& [how, name] : presses) {
        SCOPED_TRACE(name);
        f->reloadLines();
        ASSERT_TRUE(type(f, 0, AccCodeCol, QStringLiteral("10001001")));
        ASSERT_TRUE(type(f, 0, AccAmountCol, QStringLiteral("500")));
        ASSERT_TRUE(type(f, 1, AccCodeCol, QStringLiteral("32001001")));
        ASSERT_TRUE(type(f, 1, AccCreditCol, QStringLiteral("500")));
        const QStringList before = stored();
        // Line 1's Account Code clicked and typed over: the list opens, the line still Cash in Hand.
        f->Grid->setFocus();
        f->Grid->setCurrentIndex(f->Lines->Lines->index(0, AccCodeCol));
        QTest::keyClick(f->Grid, Qt::Key_F2);
        QLineEdit* editor = fixtures::openCellEditor(f->Grid);
        ASSERT_TRUE(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("60001002"));
        auto* list = f->findChild<QListView*>(QStringLiteral("AccCodeList"));
        ASSERT_TRUE(list);
        ASSERT_TRUE(list->isVisible());
        EXPECT_EQ(row(0), "10001001 Cash in Hand 500");

        press(how);
        QApplication::processEvents();
        EXPECT_TRUE(svc.messages().empty()) << svc.lastMessage().text.toStdString();
        EXPECT_EQ(stored(), before);
        EXPECT_FALSE(list->isVisible());
        EXPECT_TRUE(f->Grid->hasFocus());
        EXPECT_EQ(f->Grid->currentIndex(), f->Lines->Lines->index(0, AccCodeCol));
        EXPECT_EQ(row(0), "60001002 Discounts Given 500");
        ASSERT_TRUE(refusals->messageLine());
        EXPECT_TRUE(refusals->messageLine()->isVisible());
        EXPECT_EQ(refusals->messageLine()->text(),
                  "Not saved: Line 1, Account Code filled in the form. Check it and save again.");

        // The next press writes what is shown.
        press(how);
        EXPECT_TRUE(svc.messages().empty()) << svc.lastMessage().text.toStdString();
        EXPECT_EQ(stored(), (QStringList{"60001002 [Balance Brought Forward] Dr 500.00 Cr -",
                                         "32001001 [Balance Brought Forward] Dr - Cr 500.00"}));
        EXPECT_FALSE(refusals->messageLine()->isVisible());
        // The book as it was for the next press.
        years::deleteAccountOpening(db.conn(), opening);
    }
}

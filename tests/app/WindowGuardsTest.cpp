// Every window the program registers, opened as the administrator on a small book: each one that
// saves what it loaded holds a guard (a shown record or shown lines, the document cycle, or a
// check of its own inside the save's transaction) and the ones without one have no way to save.
// Where the window opens on a stored record, another copy changes that record and Save is
// pressed: nothing is written and the stop is said.

#include "app/EveryWindow.h"
#include "fixtures/LoggedIn.h"
#include "fixtures/TestDatabase.h"
#include "platform/db/Connection.h"
#include "platform/ui/ScriptedService.h"
#include "platform/ui/ShownLines.h"
#include "platform/ui/ShownRecord.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Parent.h"
#include "vouchers/common/RecordCycle.h"
#include "years/FinancialYears.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QShortcut>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// How a window keeps its save from writing over what another copy saved since it showed it.
enum class Guard {
    None,      // it saves nothing it loaded
    Document,  // the document cycle
    Record,    // a shown record (a master, a settings row, a note, a grid of records)
    Lines,     // shown lines matched by key
    OwnCheck,  // what the user typed is checked against the book inside the save's transaction
};

const char* guardName(Guard g)
{
    switch (g) {
    case Guard::None: return "none";
    case Guard::Document: return "document cycle";
    case Guard::Record: return "shown record";
    case Guard::Lines: return "shown lines";
    case Guard::OwnCheck: return "own check";
    }
    return "?";
}

// Each registered window: its guard, and where it opens on a stored record, another copy's
// change of that record (SQL), the book's value that change leaves, and the words of the stop.
struct Row {
    Guard guard;
    QString change = {};
    QString book = {};
    // What finishes the press, where the window saves a moment after it.
    std::function<void(QWidget&)> finish = {};
};

const std::map<QString, Row>& expected()
{
    static const std::map<QString, Row> rows = {
        {"About", {Guard::None}},
        {"AccBalances", {Guard::None}},
        {"AccLedgers", {Guard::None}},
        {"AddInventory", {Guard::Document}},
        {"AgingCreditors", {Guard::None}},
        {"AgingDebtors", {Guard::None}},
        {"BalanceSheet", {Guard::None}},
        {"BankPayments", {Guard::Document}},
        {"BankReceipts", {Guard::Document}},
        {"CashBalances", {Guard::None}},
        {"CashPayments", {Guard::Document}},
        {"CashReceipts", {Guard::Document}},
        {"ClearTransactions", {Guard::None}},
        {"CompanyInfo", {Guard::Record, "UPDATE businessinfo SET telephones = '042-2'", "SELECT telephones FROM businessinfo"}},
        {"CustomerBalances", {Guard::None}},
        {"DailyJournal", {Guard::None}},
        {"DeliveryChallans", {Guard::Document}},
        {"Employees", {Guard::Record}},
        {"FinancialYears",
         {Guard::Record, "UPDATE FinancialYear SET FinancialYearEnd = '2027-06-29' WHERE FYID = 1",
          "SELECT FinancialYearEnd FROM FinancialYear WHERE FYID = 1",
          [](QWidget& w) { static_cast<years::FinancialYears&>(w).Timer1.fireNow(); }}},
        {"GeneralJournal", {Guard::Document}},
        {"HelpForm", {Guard::None}},
        {"IncomeStatement", {Guard::None}},
        {"InvBelowReorder", {Guard::None}},
        {"InvBrands", {Guard::Record}},
        {"InvLocations", {Guard::Record}},
        {"InvPrices", {Guard::Record}},
        {"InvReorderSettings", {Guard::Record}},
        {"InvValuation", {Guard::Record}},
        {"InventoryBalances", {Guard::None}},
        {"InventoryLedgers", {Guard::None}},
        {"InventoryPurchAnalysis", {Guard::None}},
        {"InventorySaleAnalysis", {Guard::None}},
        {"InventorySettings",
         {Guard::Record, "UPDATE businessinfo SET StockMovement = 23", "SELECT StockMovement FROM businessinfo"}},
        {"InventoryTransfers", {Guard::Document}},
        {"ItemSaleProfit", {Guard::None}},
        {"ModifyAccounts", {Guard::Record}},
        {"ModifyBanks", {Guard::Record}},
        {"ModifyCustomers", {Guard::Record}},
        {"ModifyInventory", {Guard::Record}},
        {"ModifySuppliers", {Guard::Record}},
        {"Navigation", {Guard::Record, "UPDATE Users SET Notes = 'Order stationery' WHERE UserID = 1",
                        "SELECT Notes FROM Users WHERE UserID = 1"}},
        {"OpeningBalancesAcc",
         {Guard::Lines,
          "INSERT INTO SubTransactions (TranNo, AccCode, AccName, \"Desc\", Debit) SELECT TranNo, 10001001, 'Cash in Hand', "
          "'Balance Brought Forward', 50000000 FROM Transactions WHERE TranType = 11 AND fyid = 1",
          "SELECT group_concat(AccCode) FROM SubTransactions s JOIN Transactions t ON t.TranNo = s.TranNo "
          "WHERE t.TranType = 11 AND t.fyid = 1"}},
        {"OpeningBalancesInv",
         {Guard::Lines,
          "INSERT INTO StockFlow (TranNo, Serial, LocationID, ItemCode, ItemName, Crtn, StockIn) SELECT TranNo, 1, 1, "
          "'A1', 'Apple juice', 10, 10 FROM Transactions WHERE TranType = 11 AND fyid = 1",
          "SELECT group_concat(ItemCode) FROM StockFlow f JOIN Transactions t ON t.TranNo = f.TranNo "
          "WHERE t.TranType = 11 AND t.fyid = 1"}},
        {"Password", {Guard::OwnCheck}},
        {"PaymentReport", {Guard::None}},
        {"PrintBins", {Guard::None}},
        {"PrintLedgers", {Guard::None}},
        {"PrintVouchers", {Guard::None}},
        {"PurchaseActivityReportInvoice", {Guard::None}},
        {"PurchaseActivityReportParty", {Guard::None}},
        {"PurchaseBillsSimple", {Guard::Document}},
        {"PurchaseOrders", {Guard::Document}},
        {"PurchaseOrdersTracking", {Guard::None}},
        {"PurchaseReport", {Guard::None}},
        {"PurchaseReportItem", {Guard::None}},
        {"PurchaseReportParty", {Guard::None}},
        {"PurchaseReportRegister", {Guard::None}},
        {"PurchaseReturns", {Guard::Document}},
        {"ReceiptReport", {Guard::None}},
        {"ReduceInventory", {Guard::Document}},
        {"Regions", {Guard::Record}},
        {"SaleActivityReportInvoice", {Guard::None}},
        {"SaleActivityReportParty", {Guard::None}},
        {"SaleInvoicesSimple", {Guard::Document}},
        {"SaleOrders", {Guard::Document}},
        {"SaleOrdersTracking", {Guard::None}},
        {"SaleReport", {Guard::None}},
        {"SaleReportItem", {Guard::None}},
        {"SaleReportParty", {Guard::None}},
        {"SaleReportRegister", {Guard::None}},
        {"SaleReturns", {Guard::Document}},
        {"SearchItem", {Guard::None}},
        {"Sectors", {Guard::Record}},
        {"UserLogins", {Guard::Record, "UPDATE Users SET UserName = 'Boss' WHERE UserID = 1",
                        "SELECT UserName FROM Users WHERE UserID = 1"}},
        {"UserRights", {Guard::Lines, "UPDATE userrights SET operator1 = 1 WHERE rightid = 93",
                        "SELECT operator1 FROM userrights WHERE rightid = 93"}},
        {"VendorBalances", {Guard::None}},
    };
    return rows;
}

// The guard a window holds, as found in it.
Guard foundGuard(QWidget& w)
{
    if (dynamic_cast<vouchers::RecordCycle*>(&w))
        return Guard::Document;
    if (!w.findChildren<ui::ShownLines*>().isEmpty())
        return Guard::Lines;
    if (!w.findChildren<ui::ShownRecord*>().isEmpty())
        return Guard::Record;
    return Guard::None;
}

// A button or key of the window that would write what it shows: a Save button, Ctrl+S.
QStringList savePaths(QWidget& w)
{
    QStringList out;
    for (QAbstractButton* b : w.findChildren<QAbstractButton*>()) {
        const QString text = b->text().remove(u'&').simplified();
        if (text.startsWith(QLatin1String("Save"), Qt::CaseInsensitive) || text == QLatin1String("Update")
            || text == QLatin1String("Apply"))
            out << text;
    }
    for (QShortcut* s : w.findChildren<QShortcut*>())
        if (s->key() == QKeySequence(Qt::CTRL | Qt::Key_S))
            out << QStringLiteral("Ctrl+S");
    for (QAction* a : w.findChildren<QAction*>())
        if (a->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_S))
            out << QStringLiteral("Ctrl+S");
    return out;
}

// The window's Save button (the first whose caption starts so).
QAbstractButton* saveButton(QWidget& w)
{
    for (QAbstractButton* b : w.findChildren<QAbstractButton*>())
        if (b->text().remove(u'&').startsWith(QLatin1String("Save")) && b->isEnabled())
            return b;
    return nullptr;
}

class WindowGuardsTest : public ::testing::Test {
protected:
    // Another copy writes each stored record a window shows, by its Version (a master's, a list's):
    // every Save of the window then writes nothing and says so, and each record keeps the version
    // the other copy's write gave it.
    void touchEveryRecordShown(QWidget& w)
    {
        struct Touched {
            ui::ShownRecord* record;
            QString versionSql;
            QVariant key;
            QString version;
        };
        std::vector<Touched> touched;
        {
            db::Connection other(db.path());
            for (ui::ShownRecord* r : w.findChildren<ui::ShownRecord*>()) {
                if (!r->key().isValid() || !r->versioned())
                    continue;
                other.execute(QStringLiteral("UPDATE %1 SET %2 = %2 WHERE %2 = ?").arg(r->table(), r->keyColumn()), {r->key()});
                const QString sql = QStringLiteral("SELECT Version FROM %1 WHERE %2 = ?").arg(r->table(), r->keyColumn());
                touched.push_back({r, sql, r->key(), other.scalar(sql, {r->key()}).toString()});
            }
        }
        // A window that opens on no stored record (a list on nothing, a grid of records) is driven
        // by its own tests.
        if (touched.empty())
            return;
        int presses = 0;
        int stops = 0;
        for (QAbstractButton* b : w.findChildren<QAbstractButton*>()) {
            if (!b->text().remove(u'&').startsWith(QLatin1String("Save")) || !b->isEnabled())
                continue;
            SCOPED_TRACE(b->objectName().toStdString());
            svc.clearRecords();
            b->click();
            ++presses;
            // The stop, or the window's own refusal of a record it never writes (a default account).
            const QString said = svc.messages().isEmpty() ? QString() : svc.messages().last().text;
            EXPECT_FALSE(said.isEmpty());
            stops += said.startsWith(QLatin1String("Not saved: changed elsewhere meanwhile")) ? 1 : 0;
        }
        EXPECT_GT(presses, 0);
        EXPECT_GT(stops, 0);
        for (const Touched& t : touched)
            EXPECT_EQ(db.conn().scalar(t.versionSql, {t.key}).toString(), t.version) << t.record->table().toStdString();
    }

    void SetUp() override
    {
        m_folder = QDir::currentPath();
        QDir::setCurrent(db.folder());
        fixtures::Item a;
        a.code = QStringLiteral("A1");
        a.name = QStringLiteral("Apple juice");
        db.addItem(a);
        db.addUser(QStringLiteral("clerk"));
        // A sector of the user's own, first by name: the sectors window opens on it.
        db.conn().execute(QStringLiteral("INSERT INTO bizsectors (SectorID, SectorName) VALUES (2, 'Agriculture')"));
        parent = fixtures::loggedIn(db.path());
        app::registerEveryWindow(*parent);
        parent->MDIForm_Load();
        parent->show();
    }
    void TearDown() override
    {
        parent.reset();
        QDir::setCurrent(m_folder);
    }

    fixtures::TestDatabase db;
    ui::ScriptedService svc;
    ui::ScopedService use{svc};
    std::unique_ptr<shell::Parent> parent;

private:
    QString m_folder;
};

TEST_F(WindowGuardsTest, EveryRegisteredWindowThatSavesWhatItLoadedHoldsAGuard)
{
    ui::WindowRegistry& registry = parent->windows();
    // Every window the program registers is in the table, and only those.
    QStringList listed;
    for (const auto& [name, row] : expected())
        listed << name;
    EXPECT_EQ(registry.names().join(u' ').toStdString(), listed.join(u' ').toStdString());

    for (const QString& name : registry.names()) {
        if (!expected().contains(name))
            continue;
        const Row& row = expected().at(name);
        SCOPED_TRACE(name.toStdString());
        // What the window holds and does, looked at while it is open.
        const auto look = [&](QWidget& w) {
            const Guard found = foundGuard(w);
            EXPECT_EQ(guardName(found), guardName(row.guard == Guard::OwnCheck ? Guard::None : row.guard));
            if (row.guard == Guard::None) {
                EXPECT_EQ(savePaths(w), QStringList());
            } else {
                EXPECT_NE(savePaths(w), QStringList());
            }
            if (row.change.isEmpty()) {
                touchEveryRecordShown(w);
                return;
            }
            // Another copy changes what the window shows; Save writes nothing and says so.
            {
                db::Connection other(db.path());
                other.execute(row.change);
            }
            const QString changed = db.conn().scalar(row.book).toString();
            QAbstractButton* save = saveButton(w);
            ASSERT_TRUE(save);
            svc.clearRecords();
            save->click();
            if (row.finish)
                row.finish(w);
            const QString said = svc.messages().isEmpty() ? QString() : svc.messages().last().text;
            EXPECT_TRUE(said.startsWith(QLatin1String("Not saved: changed elsewhere meanwhile: "))) << said.toStdString();
            EXPECT_EQ(db.conn().scalar(row.book).toString(), changed);
        };
        if (registry.isModal(name)) {
            svc.setModalHandler([&](QDialog& d) {
                d.show();
                look(d);
                return int(QDialog::Rejected);
            });
            registry.openModal(name);
            svc.setModalHandler({});
        } else {
            QWidget* w = registry.open(name);
            ASSERT_TRUE(w);
            QApplication::processEvents();
            look(*w);
            EXPECT_TRUE(registry.close(name));
            QApplication::processEvents();
        }
    }
}

} // namespace

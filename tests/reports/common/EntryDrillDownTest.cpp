// The drill-down from a report line into its document's entry window, through the main
// window's registry: every registered target, refusals, and the kinds that lead nowhere.

#include "fixtures/LoggedIn.h"
#include "fixtures/TestDatabase.h"
#include "platform/ui/ScriptedService.h"
#include "reports/common/ReportForm.h"
#include "shell/Parent.h"
#include "vouchers/cashbank/BankReceipts.h"
#include "vouchers/cashbank/CashBankWindows.h"
#include "vouchers/cashbank/LedgerVoucherForm.h"
#include "vouchers/cashbank/LedgerVoucherWindows.h"
#include "vouchers/common/EntryForm.h"
#include "vouchers/purchases/PurchaseWindows.h"
#include "vouchers/returns/ReturnWindows.h"
#include "vouchers/sales/SalesWindows.h"
#include "vouchers/stock/StockDocuments.h"
#include "years/YearWindows.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>

#include <gtest/gtest.h>

#include <memory>

namespace {

class EntryDrillDownTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        parent = fixtures::loggedIn(db.path(), {.currencyName = {}, .currencySymbol = {}, .location = 0});
        parent->MDIForm_Load();
        // Every document window the program has today.
        vouchers::registerSalesWindows(*parent);
        vouchers::registerPurchaseWindows(*parent);
        vouchers::registerStockWindows(*parent);
        vouchers::registerCashBankWindows(*parent);
        vouchers::registerLedgerVoucherWindows(*parent);
        vouchers::registerReturnWindows(*parent);
        svc.clearRecords();
    }

    void TearDown() override { parent.reset(); }

    fixtures::TestDatabase db;
    ui::ScriptedService svc;
    ui::ScopedService use{svc};
    std::unique_ptr<shell::Parent> parent;
};

// Each registered target of the table opens its window on the document of the line.
TEST_F(EntryDrillDownTest, EachRegisteredTargetOpensTheLinesDocument)
{
    int reached = 0;
    for (const reports::DrillTarget& t : reports::entryDrillTargets()) {
        const QString window = QString::fromLatin1(t.window);
        if (!parent->windows().isRegistered(window) || !t.handsOverDocument)
            continue;
        // Two documents of the kind: the drill-down must show the one of the line.
        db.addDocument(t.tranType, 4, QDate(2026, 12, 1));
        const qint64 tranNo = db.addDocument(t.tranType, 5, QDate(2026, 12, 2));
        parent->LOpen = false;
        reports::EntryDrillDown(*parent, QString::number(tranNo), QString::number(t.tranType));
        QWidget* form = parent->windows().find(window);
        ASSERT_NE(form, nullptr) << t.window;
        // Item documents, receipts and payments, and vouchers of ledger lines have their own
        // skeletons.
        auto* items = qobject_cast<vouchers::EntryForm*>(form);
        auto* cash = qobject_cast<vouchers::CashBankForm*>(form);
        auto* ledger = qobject_cast<vouchers::LedgerVoucherForm*>(form);
        ASSERT_TRUE(items || cash || ledger) << t.window;
        EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("DocNo"))->text(), QStringLiteral("5")) << t.window;
        EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("TranNo"))->text(), QString::number(tranNo)) << t.window;
        EXPECT_FALSE(items ? items->AddMode : cash ? cash->AddMode : ledger->AddMode) << t.window;
        EXPECT_FALSE(parent->LOpen) << t.window;
        EXPECT_EQ(parent->LedgerRef, tranNo) << t.window;
        ++reached;
    }
    // The sale invoice, sale order, delivery challan, purchase bill, purchase order, the two
    // adjustments, the transfer, the receipt, the payment, the journal, both petty vouchers and
    // both returns are built; the others join the walk as they land.
    EXPECT_GE(reached, 15);
    EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
}

TEST_F(EntryDrillDownTest, WithheldRightRefusesAndTheAdministratorIsNotAsked)
{
    const qint64 invoice = db.addDocument(32, 8, QDate(2026, 12, 2));
    const int clerk = db.addUser(QStringLiteral("Clerk"));
    db.setRightWithheld(94, clerk, true);

    parent->KLVXUser = std::uint8_t(clerk);
    reports::EntryDrillDown(*parent, QString::number(invoice), QStringLiteral("32"));
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().text, QStringLiteral("You do not have access to Saved Sale Invoices"));
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Not Allowed"));
    EXPECT_EQ(svc.lastMessage().icon, ui::Icon::Information);
    EXPECT_EQ(parent->windows().find(QStringLiteral("SaleInvoicesSimple")), nullptr);

    parent->KLVXUser = 1;
    svc.clearRecords();
    reports::EntryDrillDown(*parent, QString::number(invoice), QStringLiteral("32"));
    EXPECT_TRUE(svc.messages().isEmpty());
    auto* form = qobject_cast<vouchers::EntryForm*>(parent->windows().find(QStringLiteral("SaleInvoicesSimple")));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->DocNo->text(), QStringLiteral("8"));
}

// The journal and petty vouchers are guarded by their own "saved" rights.
TEST_F(EntryDrillDownTest, VouchersOfLedgerLinesAskTheirKindsRight)
{
    const int clerk = db.addUser(QStringLiteral("Clerk"));
    struct Case {
        int tranType;
        int right;
        const char* window;
        const char* caption;
    };
    const Case cases[] = {
        {41, 124, "GeneralJournal", "Saved General Journal Vouchers"},
        {39, 108, "CashReceipts", "Saved Petty Receipts"},
        {29, 70, "CashPayments", "Saved Petty Payments"},
    };
    for (const Case& c : cases) {
        const qint64 tranNo = db.addDocument(c.tranType, 3, QDate(2026, 12, 2));
        db.setRightWithheld(c.right, clerk, true);
        parent->KLVXUser = std::uint8_t(clerk);
        svc.clearRecords();
        reports::EntryDrillDown(*parent, QString::number(tranNo), QString::number(c.tranType));
        ASSERT_EQ(svc.messages().size(), 1) << c.window;
        EXPECT_EQ(svc.lastMessage().text, QStringLiteral("You do not have access to ") + QString::fromLatin1(c.caption));
        EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Not Allowed"));
        EXPECT_EQ(parent->windows().find(QString::fromLatin1(c.window)), nullptr) << c.window;
    }
}

// No current line, a kind outside the table (the closing entry) and a kind whose window is not
// registered here (the accounts opening balances): nothing opens, nothing is said, the hand-over stays as it was.
TEST_F(EntryDrillDownTest, LinesThatLeadNowhereDoNothing)
{
    const qint64 closing = db.addDocument(51, 1, QDate(2026, 12, 2));
    const qint64 opening = db.addDocument(11, 1, QDate(2026, 7, 1));
    const int clerk = db.addUser(QStringLiteral("Clerk"));
    db.setRightWithheld(14, clerk, true);
    parent->KLVXUser = std::uint8_t(clerk);
    struct Case {
        QString tranNo;
        QString tranType;
    };
    const Case cases[] = {
        {QString(), QStringLiteral("32")},
        {QString::number(closing), QStringLiteral("51")},
        {QString::number(opening), QStringLiteral("11")},
    };
    for (const Case& c : cases) {
        parent->LedgerRef = 99;
        parent->LOpen = true;
        reports::EntryDrillDown(*parent, c.tranNo, c.tranType);
        EXPECT_EQ(parent->LedgerRef, 99) << c.tranType.toStdString();
        EXPECT_TRUE(parent->LOpen) << c.tranType.toStdString();
        EXPECT_TRUE(parent->mdiArea()->subWindowList().isEmpty()) << c.tranType.toStdString();
    }
    EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
}

// Kind 11 brings the accounts opening balances forward on the logged-in year's entry: nothing is
// handed over, and a user without right 14 is refused.
TEST_F(EntryDrillDownTest, AnOpeningLineBringsUpTheAccountsOpeningBalances)
{
    years::registerYearWindows(*parent);
    const qint64 opening =
        db.conn().scalar(QStringLiteral("SELECT TranNo FROM Transactions WHERE TranType = 11 AND fyid = 1")).toLongLong();
    db.addDebit(opening, 10001001, text::Money::units(25));
    parent->LedgerRef = 77;
    parent->LOpen = true;
    reports::EntryDrillDown(*parent, QString::number(opening), QStringLiteral("11"));
    QWidget* form = parent->windows().find(QStringLiteral("OpeningBalancesAcc"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(parent->LedgerRef, 0);
    EXPECT_FALSE(parent->LOpen);
    auto* tranNo = form->findChild<QLineEdit*>(QStringLiteral("TranNo"));
    ASSERT_NE(tranNo, nullptr);
    EXPECT_EQ(tranNo->text(), QString::number(opening));
    EXPECT_TRUE(svc.messages().isEmpty());

    parent->windows().close(QStringLiteral("OpeningBalancesAcc"));
    QApplication::processEvents();
    const int clerk = db.addUser(QStringLiteral("Clerk"));
    db.setRightWithheld(14, clerk, true);
    parent->KLVXUser = std::uint8_t(clerk);
    reports::EntryDrillDown(*parent, QString::number(opening), QStringLiteral("11"));
    EXPECT_EQ(svc.lastMessage().text, QStringLiteral("You do not have access to Accounts Opening Balances"));
    EXPECT_EQ(parent->windows().find(QStringLiteral("OpeningBalancesAcc")), nullptr);
}

} // namespace

// An order number typed into a document names its own party's order only: the sale invoice's and
// the delivery challan's Purchase Order No. (the customer's order reference of a sale order) and
// the purchase bill's Purchase Order No. (a purchase order's serial). The party's own order fills
// its date; another party's order of that number fills nothing, the line under the grid says so,
// and the saved document holds no other party's date. The look-up runs when the number box is
// left and when the party changes (a number typed before its party, a party changed after it),
// and a save from the number box still stops to show a fill first.

#include "fixtures/FormTyping.h"
#include "fixtures/LoggedIn.h"
#include "fixtures/RekeyElsewhere.h"
#include "fixtures/TestDatabase.h"
#include "platform/ui/CellRefusals.h"
#include "platform/ui/ScriptedService.h"
#include "shell/Parent.h"
#include "fixtures/DeliveredSession.h"
#include "vouchers/common/ConversionLinkRules.h"
#include "vouchers/common/ConversionRules.h"
#include "vouchers/common/EntryForm.h"
#include "vouchers/common/LinesModel.h"
#include "vouchers/common/Posting.h"
#include "vouchers/common/RecordCycle.h"
#include "vouchers/purchases/PurchaseBillsSimple.h"
#include "vouchers/purchases/PurchaseRules.h"
#include "vouchers/purchases/PurchaseWindows.h"
#include "vouchers/sales/OrderRules.h"
#include "vouchers/sales/SaleInvoicesSimple.h"
#include "vouchers/sales/SalesWindows.h"

#include "db/DocumentKinds.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using text::Money;
using vouchers::DeliveryChallanWindow;
using vouchers::PurchaseBillWindow;
using vouchers::SaleInvoiceWindow;
using vouchers::SaleOrderWindow;

class OrderLookup : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldFolder = QDir::currentPath();
        QDir::setCurrent(db.folder());
        ali = db.addAccount(12001, QStringLiteral("Ali Traders"));
        bilal = db.addAccount(12001, QStringLiteral("Bilal Stores"));
        alpha = db.addAccount(21001, QStringLiteral("Alpha Supplies"));
        beta = db.addAccount(21001, QStringLiteral("Beta Wholesale"));
        db.addItem(QStringLiteral("SOAP01"), QStringLiteral("Soap Bar"), 6, *Money::parse(u"400"),
                   *Money::parse(u"480"));
        // Only Ali Traders has a sale order of reference CO-1, only Alpha Supplies a purchase
        // order No. 1.
        fixtures::Document order;
        order.tranType = appdb::kindOf(appdb::KindSide::Sale, appdb::KindRole::Order);
        order.docNo = 1;
        order.date = QDate(2026, 12, 1);
        order.partyCode2 = ali;
        order.d1 = QStringLiteral("CO-1");
        db.addDocument(order);
        fixtures::Document po;
        po.tranType = appdb::kindOf(appdb::KindSide::Purchase, appdb::KindRole::Order);
        po.docNo = 1;
        po.date = QDate(2026, 12, 2);
        po.partyCode2 = alpha;
        db.addDocument(po);

        parent = fixtures::loggedIn(db.path());
        parent->MDIForm_Load();
        vouchers::registerSalesWindows(*parent);
        vouchers::registerPurchaseWindows(*parent);
        parent->AccTimer.fireNow();
        parent->InvTimer.fireNow();
        parent->show();
    }

    void TearDown() override
    {
        parent.reset();
        QDir::setCurrent(m_oldFolder);
    }

    vouchers::EntryForm* open(const char* window)
    {
        auto* f = dynamic_cast<vouchers::EntryForm*>(parent->openWindow(QString::fromLatin1(window)));
        QApplication::processEvents();
        fixtures::activateWindow(parent.get());
        return f;
    }

    void close(vouchers::EntryForm* f)
    {
        fixtures::agreeToDiscard(svc, f);
        auto* sub = qobject_cast<QMdiSubWindow*>(f->parentWidget());
        (sub ? static_cast<QWidget*>(sub) : static_cast<QWidget*>(f))->close();
        QApplication::processEvents();
    }

    // What the line under the grid says; empty when it is hidden.
    static QString lineSays(vouchers::EntryForm* f)
    {
        const QLabel* line = ui::CellRefusals::of(f->Grid)->messageLine();
        return line && line->isVisible() ? line->text() : QString();
    }

    // The documents' party names and credit days, as a save through their windows keeps them.
    void nameParties()
    {
        db.conn().execute(QStringLiteral("UPDATE Transactions SET text1 = (SELECT AccName FROM AccLevel3 WHERE "
                                         "AccCode = Transactions.partycode2), Nature = '30'"));
    }

    // Order 2 of each side: Ali's sale order `reference` of `saleDate`, Alpha's purchase order of
    // `purchaseDate`.
    void addSecondOrders(const QString& reference, const QDate& saleDate, const QDate& purchaseDate)
    {
        fixtures::Document order;
        order.tranType = appdb::kindOf(appdb::KindSide::Sale, appdb::KindRole::Order);
        order.docNo = 2;
        order.date = saleDate;
        order.partyCode2 = ali;
        order.d1 = reference;
        db.addDocument(order);
        order.tranType = appdb::kindOf(appdb::KindSide::Purchase, appdb::KindRole::Order);
        order.date = purchaseDate;
        order.partyCode2 = alpha;
        order.d1.clear();
        db.addDocument(order);
    }

    qint64 documents()
    {
        return db.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions")).toLongLong();
    }

    fixtures::TestDatabase db;
    ui::ScriptedService svc;
    ui::ScopedService use{svc};
    std::unique_ptr<shell::Parent> parent;
    qint64 ali = 0, bilal = 0, alpha = 0, beta = 0;

private:
    QString m_oldFolder;
};

TEST_F(OrderLookup, FillsOnlyFromTheDocumentsOwnPartysOrder)
{
    struct Case {
        const char* name;
        const char* window;
        const char* numberBox;
        const char* dateBox;
        const char* dateColumn;
        const char* typedDate;   // typed into the date box first
        const qint64* before;    // the party typed before the number (nullptr: none)
        const char* number;
        const qint64* after;     // the party typed once the number box was left (nullptr: none)
        bool saveFromTheBox;     // Ctrl+S pressed with the cursor still in the number box
        const char* shown;       // the date box once the look-up ran
        const char* said;        // the line under the grid then, where the box was left before the save
        bool firstPressStops;    // the save from the box stops to show what the box filled
    };
    const char* noSaleOrder = "Bilal Stores has no sale order CO-1 this year, so its date is not filled in.";
    const char* noPurchaseOrder = "Beta Wholesale has no purchase order 1 this year, so its date is not filled in.";
    const Case cases[] = {
        {"invoice, another customer's reference", "SaleInvoicesSimple", "D1", "D1Dt", "D1Date", "", &bilal, "CO-1",
         nullptr, false, "", noSaleOrder, false},
        {"invoice, the customer's own reference", "SaleInvoicesSimple", "D1", "D1Dt", "D1Date", "", &ali, "co-1",
         nullptr, false, "01-12-2026", "", false},
        {"invoice, the reference typed before its customer", "SaleInvoicesSimple", "D1", "D1Dt", "D1Date", "",
         nullptr, "CO-1", &ali, false, "01-12-2026", "", false},
        {"invoice, another customer typed after the reference", "SaleInvoicesSimple", "D1", "D1Dt", "D1Date", "",
         nullptr, "CO-1", &bilal, false, "", noSaleOrder, false},
        {"invoice, the customer changed after the reference", "SaleInvoicesSimple", "D1", "D1Dt", "D1Date",
         "15-11-2026", &ali, "CO-1", &bilal, false, "15-11-2026", noSaleOrder, false},
        {"invoice, Ctrl+S in the box, another customer's reference", "SaleInvoicesSimple", "D1", "D1Dt", "D1Date",
         "", &bilal, "CO-1", nullptr, true, "", "", false},
        {"invoice, Ctrl+S in the box, the customer's own reference", "SaleInvoicesSimple", "D1", "D1Dt", "D1Date",
         "", &ali, "CO-1", nullptr, true, "01-12-2026", "", true},
        {"challan, another customer's reference", "DeliveryChallans", "D1", "D1Dt", "D1Date", "", &bilal, "CO-1",
         nullptr, false, "", noSaleOrder, false},
        {"challan, the customer changed after the reference", "DeliveryChallans", "D1", "D1Dt", "D1Date", "", &ali,
         "CO-1", &bilal, false, "", noSaleOrder, false},
        {"bill, another vendor's order", "PurchaseBillsSimple", "D2", "D2Dt", "D2Date", "", &beta, "1", nullptr,
         false, "", noPurchaseOrder, false},
        {"bill, the vendor's own order", "PurchaseBillsSimple", "D2", "D2Dt", "D2Date", "", &alpha, "1", nullptr,
         false, "02-12-2026", "", false},
        {"bill, the order number typed before its vendor", "PurchaseBillsSimple", "D2", "D2Dt", "D2Date", "",
         nullptr, "1", &alpha, false, "02-12-2026", "", false},
        {"bill, the vendor changed after the order number", "PurchaseBillsSimple", "D2", "D2Dt", "D2Date", "",
         &alpha, "1", &beta, false, "", noPurchaseOrder, false},
        {"bill, Ctrl+S in the box, another vendor's order", "PurchaseBillsSimple", "D2", "D2Dt", "D2Date", "", &beta,
         "1", nullptr, true, "", "", false},
    };
    int bills = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vouchers::EntryForm* f = open(c.window);
        ASSERT_TRUE(f);
        auto* number = f->findChild<QLineEdit*>(QString::fromLatin1(c.numberBox));
        auto* date = f->findChild<QLineEdit*>(QString::fromLatin1(c.dateBox));
        ASSERT_TRUE(number && date);
        ASSERT_TRUE(fixtures::typeGridCell(f->Grid, f->Lines->index(0, vouchers::ItemCodeCol), QStringLiteral("SOAP01")));
        ASSERT_TRUE(fixtures::typeGridCell(f->Grid, f->Lines->index(0, vouchers::CrtnCol), QStringLiteral("1")));
        if (f->kind().side == vouchers::TradeSide::Purchase)
            fixtures::typeOver(f->D1, QStringLiteral("VI-%1").arg(++bills));
        if (*c.typedDate)
            fixtures::typeOver(date, QString::fromLatin1(c.typedDate));
        if (c.before)
            fixtures::typeOver(f->PartyCodeTxt, QString::number(*c.before));
        fixtures::typeOver(number, QString::fromLatin1(c.number));
        if (!c.saveFromTheBox)
            f->Desc->setFocus(Qt::TabFocusReason);
        if (c.after) {
            fixtures::typeOver(f->PartyCodeTxt, QString::number(*c.after));
            f->Desc->setFocus(Qt::TabFocusReason);
        }
        if (!c.saveFromTheBox) {
            EXPECT_EQ(date->text(), QString::fromLatin1(c.shown));
            EXPECT_EQ(lineSays(f), QString::fromLatin1(c.said));
        }
        const qint64 before = documents();
        svc.clearRecords();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        if (c.firstPressStops) {
            EXPECT_EQ(date->text(), QString::fromLatin1(c.shown));
            EXPECT_EQ(documents(), before);
            EXPECT_TRUE(lineSays(f).startsWith(QStringLiteral("Not saved: "))) << lineSays(f).toStdString();
            EXPECT_TRUE(number->hasFocus());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        }
        ASSERT_EQ(documents(), before + 1) << svc.lastMessage().text.toStdString();
        EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
        // The book holds the typed number and the date the screen showed, no other party's.
        const db::ResultSet saved = db.conn().select(
            QStringLiteral("SELECT %1, %2 FROM Transactions WHERE TranNo = ?")
                .arg(QString::fromLatin1(c.numberBox), QString::fromLatin1(c.dateColumn)),
            {f->LastSavedTranNo});
        ASSERT_EQ(saved.rows.size(), 1u);
        EXPECT_EQ(saved.rows[0][0].toString(), QString::fromLatin1(c.number));
        EXPECT_EQ(saved.rows[0][1].toString(), QString::fromLatin1(c.shown));
        vouchers::deleteDocument(parent->KLVXconn, f->LastSavedTranNo);
        close(f);
    }
}

// What the look-up says is on the line under the grid while the user types on; the party's own
// order, chosen next, fills and the line goes.
TEST_F(OrderLookup, TheLineSaysThePartyHasNoSuchOrderUntilItsOwnIsNamed)
{
    vouchers::EntryForm* f = open("PurchaseBillsSimple");
    ASSERT_TRUE(f);
    fixtures::typeOver(f->PartyCodeTxt, QString::number(beta));
    fixtures::typeOver(f->D2, QStringLiteral("1"));
    f->Desc->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f->D2Dt->text(), "");
    EXPECT_EQ(lineSays(f), "Beta Wholesale has no purchase order 1 this year, so its date is not filled in.");
    // Leaving the box again with nothing changed says nothing new and fills nothing.
    f->D2->setFocus(Qt::TabFocusReason);
    f->Desc->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f->D2Dt->text(), "");
    fixtures::typeOver(f->PartyCodeTxt, QString::number(alpha));
    f->Desc->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f->D2Dt->text(), "02-12-2026");
    EXPECT_EQ(lineSays(f), "");
    EXPECT_TRUE(svc.messages().isEmpty());
    close(f);
}

// A saved document shown again keeps the date it was saved with, whatever order its number names
// now: the look-up runs on what the user changes, not on what a document shown puts in the boxes.
TEST_F(OrderLookup, ASavedDocumentShownKeepsItsDate)
{
    fixtures::Document inv;
    inv.tranType = 32;
    inv.docNo = 7;
    inv.date = QDate(2026, 12, 5);
    inv.partyCode2 = ali;
    inv.text1 = QStringLiteral("Ali Traders");
    inv.d1 = QStringLiteral("CO-1");
    const qint64 tranNo = db.addDocument(inv);
    db.conn().execute(QStringLiteral("UPDATE Transactions SET D1Date = 'by phone' WHERE TranNo = ?"), {tranNo});
    vouchers::EntryForm* f = open("SaleInvoicesSimple");
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->showSaved(tranNo));
    EXPECT_EQ(f->D1Dt->text(), "by phone");
    f->D1->setFocus(Qt::TabFocusReason);
    f->Desc->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f->D1Dt->text(), "by phone");
    EXPECT_FALSE(f->documentChanged());
    close(f);
}

// A saved document opened again and given another party: a date that is its order's as saved
// (what the look-up filled) gives way; a date typed otherwise stays; a document made from an
// order keeps naming it, whatever its party; a bill whose reference a delete recorded as naming
// the deleted order 1 is never given the new order 1's date, and Ctrl+S saves what was shown.
TEST_F(OrderLookup, ASavedDocumentNamesByTheRuleWhenItsPartyChanges)
{
    // Saved through the window, the date filled by the look-up or typed over it.
    int bills = 0;
    const auto saved = [&](const char* window, qint64 party, const char* number, const char* typedDate) {
        vouchers::EntryForm* f = open(window);
        const bool bill = f->kind().side == vouchers::TradeSide::Purchase;
        QLineEdit* numberBox = bill ? f->D2 : f->D1;
        EXPECT_TRUE(fixtures::typeGridCell(f->Grid, f->Lines->index(0, vouchers::ItemCodeCol), QStringLiteral("SOAP01")));
        EXPECT_TRUE(fixtures::typeGridCell(f->Grid, f->Lines->index(0, vouchers::CrtnCol), QStringLiteral("1")));
        if (bill)
            fixtures::typeOver(f->D1, QStringLiteral("VI-%1").arg(++bills));
        fixtures::typeOver(f->PartyCodeTxt, QString::number(party));
        fixtures::typeOver(numberBox, QString::fromLatin1(number));
        f->Desc->setFocus(Qt::TabFocusReason);
        if (*typedDate)
            fixtures::typeOver(bill ? f->D2Dt : f->D1Dt, QString::fromLatin1(typedDate));
        f->Desc->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f->Desc, Qt::Key_S, Qt::ControlModifier);
        const qint64 tranNo = f->LastSavedTranNo;
        EXPECT_GT(tranNo, 0) << svc.lastMessage().text.toStdString();
        close(f);
        return tranNo;
    };
    const qint64 aliFilled = saved("SaleInvoicesSimple", ali, "CO-1", "");
    const qint64 aliTyped = saved("SaleInvoicesSimple", ali, "CO-1", "28-11-2026");
    fixtures::Document po;
    po.tranType = appdb::kindOf(appdb::KindSide::Purchase, appdb::KindRole::Order);
    po.docNo = 2;
    po.date = QDate(2026, 12, 3);
    po.partyCode2 = alpha;
    db.addDocument(po);
    const qint64 alphaFilled = saved("PurchaseBillsSimple", alpha, "2", "");
    // Alpha's order 1 deleted, the bill that named it kept; a new order 1 of Alpha's, billed by
    // conversion.
    const qint64 forgotten = saved("PurchaseBillsSimple", alpha, "1", "");
    const qint64 oldOrder = db.conn()
                                .scalar(QStringLiteral("SELECT TranNo FROM Transactions WHERE TranType = 92 AND DocNo = 1"))
                                .toLongLong();
    vouchers::deleteDocument(db.conn(), oldOrder, {forgotten});
    po.docNo = 1;
    po.date = QDate(2026, 12, 10);
    po.partyCode2 = alpha;
    const qint64 newOrder = db.addDocument(po);
    db.addStockIn(newOrder, QStringLiteral("SOAP01"), 1, *Money::parse(u"400"));
    const qint64 converted =
        vouchers::convertDocument(db.conn(), vouchers::purchaseOrderToBill(), newOrder, fixtures::deliveredSession(),
                                  QDateTime(QDate(2026, 12, 11), QTime(9, 0)))
            .tranNo;
    db.conn().execute(QStringLiteral("UPDATE Transactions SET D1 = 'VI-9' WHERE TranNo = ?"), {converted});

    struct Case {
        const char* name;
        const char* window;
        qint64 tranNo;
        const char* dateColumn;
        const char* shownFirst; // the date box as the document is shown
        qint64 changeTo;        // the party given
        qint64 thenBack;        // and given back (0: not)
        const char* shown;      // the date box then
        const char* said;       // the line under the grid then
    };
    const char* noSaleOrder = "Bilal Stores has no sale order CO-1 this year, so its date is not filled in.";
    const char* noPurchaseOrder = "Beta Wholesale has no purchase order 2 this year, so its date is not filled in.";
    const Case cases[] = {
        {"invoice, its order's date, given another customer", "SaleInvoicesSimple", aliFilled, "D1Date", "01-12-2026",
         bilal, 0, "", noSaleOrder},
        {"invoice, a typed date, given another customer", "SaleInvoicesSimple", aliTyped, "D1Date", "28-11-2026", bilal,
         0, "28-11-2026", noSaleOrder},
        {"bill, its order's date, given another vendor", "PurchaseBillsSimple", alphaFilled, "D2Date", "03-12-2026",
         beta, 0, "", noPurchaseOrder},
        {"bill naming the deleted order 1, vendor changed and changed back", "PurchaseBillsSimple", forgotten,
         "D2Date", "02-12-2026", beta, alpha, "02-12-2026", ""},
        {"bill made from the new order 1, given another vendor", "PurchaseBillsSimple", converted, "D2Date",
         "10-12-2026", beta, 0, "10-12-2026", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vouchers::EntryForm* f = open(c.window);
        ASSERT_TRUE(f);
        ASSERT_TRUE(f->showSaved(c.tranNo));
        QLineEdit* date = f->kind().side == vouchers::TradeSide::Purchase ? f->D2Dt : f->D1Dt;
        EXPECT_EQ(date->text(), QString::fromLatin1(c.shownFirst));
        fixtures::typeOver(f->PartyCodeTxt, QString::number(c.changeTo));
        f->Desc->setFocus(Qt::TabFocusReason);
        if (c.thenBack) {
            EXPECT_EQ(date->text(), QString::fromLatin1(c.shownFirst));
            fixtures::typeOver(f->PartyCodeTxt, QString::number(c.thenBack));
            f->Desc->setFocus(Qt::TabFocusReason);
        }
        EXPECT_EQ(date->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(lineSays(f), QString::fromLatin1(c.said));
        svc.clearRecords();
        QTest::keyClick(f->Desc, Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
        const db::ResultSet row =
            db.conn().select(QStringLiteral("SELECT %1, partycode2 FROM Transactions WHERE TranNo = ?")
                                 .arg(QString::fromLatin1(c.dateColumn)),
                             {c.tranNo});
        ASSERT_EQ(row.rows.size(), 1u);
        EXPECT_EQ(row.rows[0][0].toString(), QString::fromLatin1(c.shown));
        EXPECT_EQ(row.rows[0][1].toLongLong(), c.thenBack ? c.thenBack : c.changeTo);
        close(f);
    }
    // The bill saved with its text as it was still names the deleted order, not the new one.
    EXPECT_EQ(db.conn()
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM ForgottenReferences WHERE HolderTranNo = ? AND "
                                         "NumberColumn = 'D2' AND DocNo = 1"),
                          {forgotten})
                  .toLongLong(),
              1);
}

// A date the user typed stays when the party changes, away to a party without that order and
// back to the one with it, on a new document and on a saved one shown again, sale and purchase;
// only a date the look-up filled follows the look-up. Ctrl+S saves what the box shows.
TEST_F(OrderLookup, ADateTheUserTypedStaysWhenThePartyChangesAwayAndBack)
{
    // Ali's order CO-1 delivered by a challan made from it.
    const qint64 aliOrder =
        db.conn().scalar(QStringLiteral("SELECT TranNo FROM Transactions WHERE TranType = 93 AND DocNo = 1")).toLongLong();
    db.addStockOut(aliOrder, QStringLiteral("SOAP01"), 1, *Money::parse(u"480"));
    nameParties();
    const qint64 challan =
        vouchers::convertDocument(db.conn(), vouchers::saleOrderToChallan(), aliOrder, fixtures::deliveredSession(),
                                  QDateTime(QDate(2026, 12, 11), QTime(9, 0)))
            .tranNo;
    struct Case {
        const char* name;
        const char* window;
        bool made;             // the challan made from the order, shown; else typed in anew
        bool saved;            // saved, then shown again before the party changes
        const char* typedDate; // typed over the date the look-up filled ("" none)
        qint64 away, back;
        const char* whenAway;  // the date box once the party is changed away
        const char* whenBack;  // ... and back: what Ctrl+S saves
    };
    const Case cases[] = {
        {"invoice, new, the date the look-up filled", "SaleInvoicesSimple", false, false, "", bilal, ali, "",
         "01-12-2026"},
        {"invoice, new, a date typed", "SaleInvoicesSimple", false, false, "28-11-2026", bilal, ali, "28-11-2026",
         "28-11-2026"},
        {"invoice, saved, the date the look-up filled", "SaleInvoicesSimple", false, true, "", bilal, ali, "",
         "01-12-2026"},
        {"invoice, saved, a date typed", "SaleInvoicesSimple", false, true, "28-11-2026", bilal, ali, "28-11-2026",
         "28-11-2026"},
        {"challan made from the order, saved with a date typed", "DeliveryChallans", true, true, "09-12-2026", bilal,
         ali, "09-12-2026", "09-12-2026"},
        {"bill, new, the date the look-up filled", "PurchaseBillsSimple", false, false, "", beta, alpha, "",
         "02-12-2026"},
        {"bill, new, a date typed", "PurchaseBillsSimple", false, false, "25-11-2026", beta, alpha, "25-11-2026",
         "25-11-2026"},
        {"bill, saved, a date typed", "PurchaseBillsSimple", false, true, "25-11-2026", beta, alpha, "25-11-2026",
         "25-11-2026"},
    };
    int bills = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vouchers::EntryForm* f = open(c.window);
        ASSERT_TRUE(f);
        const bool bill = f->kind().side == vouchers::TradeSide::Purchase;
        QLineEdit* date = bill ? f->D2Dt : f->D1Dt;
        if (c.made) {
            ASSERT_TRUE(f->showSaved(challan));
        } else {
            ASSERT_TRUE(fixtures::typeGridCell(f->Grid, f->Lines->index(0, vouchers::ItemCodeCol), QStringLiteral("SOAP01")));
            ASSERT_TRUE(fixtures::typeGridCell(f->Grid, f->Lines->index(0, vouchers::CrtnCol), QStringLiteral("1")));
            if (bill)
                fixtures::typeOver(f->D1, QStringLiteral("VI-%1").arg(++bills));
            fixtures::typeOver(f->PartyCodeTxt, QString::number(c.back));
            fixtures::typeOver(bill ? f->D2 : f->D1, bill ? QStringLiteral("1") : QStringLiteral("CO-1"));
            f->Desc->setFocus(Qt::TabFocusReason);
            ASSERT_EQ(date->text(), bill ? "02-12-2026" : "01-12-2026");
        }
        if (*c.typedDate) {
            fixtures::typeOver(date, QString::fromLatin1(c.typedDate));
            f->Desc->setFocus(Qt::TabFocusReason);
        }
        if (c.saved) {
            QTest::keyClick(f->Desc, Qt::Key_S, Qt::ControlModifier);
            ASSERT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
            ASSERT_TRUE(f->showSaved(f->LastSavedTranNo));
        }
        const qint64 tranNo = f->shownDocument() ? f->shownDocument()->tranNo : 0;
        fixtures::typeOver(f->PartyCodeTxt, QString::number(c.away));
        f->Desc->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(date->text(), QString::fromLatin1(c.whenAway));
        fixtures::typeOver(f->PartyCodeTxt, QString::number(c.back));
        f->Desc->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(date->text(), QString::fromLatin1(c.whenBack));
        svc.clearRecords();
        QTest::keyClick(f->Desc, Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
        const qint64 savedNow = tranNo ? tranNo : f->LastSavedTranNo;
        EXPECT_EQ(db.conn()
                      .scalar(QStringLiteral("SELECT %1 FROM Transactions WHERE TranNo = ?")
                                  .arg(bill ? QStringLiteral("D2Date") : QStringLiteral("D1Date")),
                              {savedNow})
                      .toString(),
                  QString::fromLatin1(c.whenBack));
        if (!c.made)
            vouchers::deleteDocument(parent->KLVXconn, savedNow);
        close(f);
    }
}

// A document made from one order and given another order's number keeps naming the order it was
// made from: the date box does not take the typed order's date, nor keep the first order's beside
// the new number, and the line under the grid says why; the first order's number typed back fills
// its date again. Ctrl+S saves what the boxes show.
TEST_F(OrderLookup, AConvertedDocumentGivenAnotherOrdersNumberSaysWhyItsDateIsNotFilled)
{
    addSecondOrders(QStringLiteral("CO-2"), QDate(2026, 12, 3), QDate(2026, 12, 4));
    const auto firstOrder = [this](int tranType) {
        const qint64 tranNo = db.conn()
                                  .scalar(QStringLiteral("SELECT TranNo FROM Transactions WHERE TranType = ? AND DocNo = 1"),
                                          {tranType})
                                  .toLongLong();
        if (tranType == 92)
            db.addStockIn(tranNo, QStringLiteral("SOAP01"), 1, *Money::parse(u"400"));
        else
            db.addStockOut(tranNo, QStringLiteral("SOAP01"), 1, *Money::parse(u"480"));
        return tranNo;
    };
    nameParties();
    const QDateTime noon(QDate(2026, 12, 11), QTime(12, 0));
    const qint64 invoice = vouchers::convertDocument(db.conn(), vouchers::saleOrderToInvoice(), firstOrder(93),
                                                     fixtures::deliveredSession(), noon)
                               .tranNo;
    const qint64 bill = vouchers::convertDocument(db.conn(), vouchers::purchaseOrderToBill(), firstOrder(92),
                                                  fixtures::deliveredSession(), noon)
                            .tranNo;
    db.conn().execute(QStringLiteral("UPDATE Transactions SET D1 = 'VI-9' WHERE TranNo = ?"), {bill});
    struct Case {
        const char* name;
        const char* window;
        qint64 tranNo;
        const char* other; // another order's number of the party
        const char* said;
        const char* own;   // the order it was made from, typed back
        const char* ownDate;
    };
    const Case cases[] = {
        {"sale invoice made from order CO-1 given CO-2", "SaleInvoicesSimple", invoice, "CO-2",
         "This sale invoice was made from sale order CO-1 of 01-12-2026, so the date of sale order CO-2 is not filled "
         "in.",
         "CO-1", "01-12-2026"},
        {"purchase bill made from order 1 given 2", "PurchaseBillsSimple", bill, "2",
         "This purchase bill was made from purchase order 1 of 02-12-2026, so the date of purchase order 2 is not "
         "filled in.",
         "1", "02-12-2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vouchers::EntryForm* f = open(c.window);
        ASSERT_TRUE(f);
        ASSERT_TRUE(f->showSaved(c.tranNo));
        const bool isBill = f->kind().side == vouchers::TradeSide::Purchase;
        QLineEdit* number = isBill ? f->D2 : f->D1;
        QLineEdit* date = isBill ? f->D2Dt : f->D1Dt;
        ASSERT_EQ(number->text() + u'/' + date->text(), QString::fromLatin1(c.own) + u'/' + QLatin1String(c.ownDate));
        fixtures::typeOver(number, QString::fromLatin1(c.other));
        f->Desc->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(date->text(), "");
        EXPECT_EQ(lineSays(f), QString::fromLatin1(c.said));
        svc.clearRecords();
        QTest::keyClick(f->Desc, Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
        const QString columns = isBill ? QStringLiteral("D2 || '/' || D2Date") : QStringLiteral("D1 || '/' || D1Date");
        const auto stored = [&] {
            return db.conn()
                .scalar(QStringLiteral("SELECT %1 FROM Transactions WHERE TranNo = ?").arg(columns), {c.tranNo})
                .toString();
        };
        EXPECT_EQ(stored(), QString::fromLatin1(c.other) + u'/');
        ASSERT_TRUE(f->showSaved(c.tranNo));
        fixtures::typeOver(number, QString::fromLatin1(c.own));
        f->Desc->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(date->text(), QString::fromLatin1(c.ownDate));
        EXPECT_EQ(lineSays(f), "");
        QTest::keyClick(f->Desc, Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
        EXPECT_EQ(stored(), QString::fromLatin1(c.own) + u'/' + QLatin1String(c.ownDate));
        close(f);
    }
}

// A date follows only the order the number beside it names, as the book stands at the save. Ali
// Traders' sale orders CO-1 and CO-2 and Alpha Supplies' purchase orders 1 and 2, the two of each
// of one date; an order re-dated to 30-11-2026 by another copy of the program, or in this
// program's order window (whose save reaches the other windows at once), or deleted there. A
// number typed over a saved document's keeps its pair as typed, whatever the order it named before
// does, and nothing is said of it; a date a look-up filled, new document or saved, is looked up
// again inside the save's transaction (a change made while the save's own question is up too):
// the first Ctrl+S stops, shows the book's date and says so, and the next one saves it, asking the
// save's questions again. A save that stops for a change of nothing shown goes on with the answers
// its questions had.
TEST_F(OrderLookup, ADateFollowsOnlyItsOwnOrderAsTheBookStandsAtTheSave)
{
    // The second order of each, dated as the first; every order with its line, as its window keeps it.
    addSecondOrders(QStringLiteral("CO-2"), QDate(2026, 12, 1), QDate(2026, 12, 2));
    const auto orderOf = [this](bool sale, int docNo) {
        return db.conn()
            .scalar(QStringLiteral("SELECT TranNo FROM Transactions WHERE TranType = ? AND DocNo = ?"),
                    {sale ? 93 : 92, docNo})
            .toLongLong();
    };
    for (bool sale : {true, false})
        for (int docNo : {1, 2}) {
            if (sale)
                db.addStockOut(orderOf(sale, docNo), QStringLiteral("SOAP01"), 1, *Money::parse(u"480"));
            else
                db.addStockIn(orderOf(sale, docNo), QStringLiteral("SOAP01"), 1, *Money::parse(u"400"));
        }
    nameParties();

    // Another copy re-dates the order, re-keys it (a purchase order to No. 7 of 09-12-2026, its
    // serial then taken by a new order; a sale order given the reference CO-1X), or cancels it (and
    // brings it back once the save stopped); or this program's order window re-dates or deletes it.
    enum class Elsewhere { Copy, CopyRekeys, CopyCancels, CopyCancelsAndBack, OrderWindow, OrderDeleted };
    // What is up when the order is changed: nothing (before Ctrl+S), or a question of the save.
    enum class During { Nothing, CreditLimitQuestion, CancelQuestion };
    struct Case {
        const char* name;
        const char* window;
        bool saved;        // saved with the first order's number and shown again; else new
        bool typedOver;    // the second order's number typed over the first's
        int changed;       // the order changed elsewhere: the first or the second
        Elsewhere elsewhere;
        During during;
        const char* shown; // the number and date boxes before Ctrl+S
        QString said;      // the line under the grid then
        QString stop;      // the line after a first Ctrl+S that wrote nothing; "" none
                           // (and after a second, where the order is brought back between)
        const char* stored; // the number and date the book holds once saved
        int questions;     // the save's questions asked, each answered Yes
    };
    const auto stop = [](const QString& what) {
        return QStringLiteral("Not saved: changed elsewhere meanwhile: %1. Check it and save again.").arg(what);
    };
    const QString saleStop = stop(QStringLiteral("Sale order CO-1 is now No. CO-1 of 30-11-2026"));
    const QString billStop = stop(QStringLiteral("Purchase order 1 is now No. 1 of 30-11-2026"));
    const QString typedStop = stop(QStringLiteral("Sale order CO-2 is now No. CO-2 of 30-11-2026"));
    const QString followed = QStringLiteral("Changed elsewhere meanwhile: Sale order CO-1 is now No. CO-1 of 30-11-2026.");
    const QString billFollowed =
        QStringLiteral("Changed elsewhere meanwhile: Purchase order 1 is now No. 1 of 30-11-2026.");
    const QString gone = QStringLiteral("Changed elsewhere meanwhile: Sale order CO-1 of 01-12-2026 was deleted.");
    const QString cancelled = stop(QStringLiteral("Sale order CO-1 of 01-12-2026 was cancelled"));
    const QString back = stop(QStringLiteral("Sale order CO-1 of 01-12-2026 is no longer cancelled"));
    using E = Elsewhere;
    using D = During;
    const char* invoice = SaleInvoiceWindow;
    const char* challan = DeliveryChallanWindow;
    const char* bill = PurchaseBillWindow;
    const Case cases[] = {
        {"invoice, saved, CO-2 typed over, CO-1 re-dated by another copy", invoice, true, true, 1, E::Copy,
         D::Nothing, "CO-2/01-12-2026", "", "", "CO-2/01-12-2026", 0},
        {"invoice, saved, CO-2 typed over, CO-1 re-dated in its window", invoice, true, true, 1, E::OrderWindow,
         D::Nothing, "CO-2/01-12-2026", "", "", "CO-2/01-12-2026", 0},
        {"invoice, saved, CO-2 typed over, CO-2 re-dated by another copy", invoice, true, true, 2, E::Copy, D::Nothing,
         "CO-2/01-12-2026", "", typedStop, "CO-2/30-11-2026", 0},
        {"invoice, new, CO-1 re-dated by another copy", invoice, false, false, 1, E::Copy, D::Nothing,
         "CO-1/01-12-2026", "", saleStop, "CO-1/30-11-2026", 0},
        {"invoice, new, CO-1 re-dated in its window", invoice, false, false, 1, E::OrderWindow, D::Nothing,
         "CO-1/30-11-2026", followed, "", "CO-1/30-11-2026", 0},
        {"invoice, new, CO-1 re-dated by another copy while the credit limit question is up", invoice, false, false, 1,
         E::Copy, D::CreditLimitQuestion, "CO-1/01-12-2026", "", saleStop, "CO-1/30-11-2026", 2},
        {"invoice, new, CO-1 deleted in its window", invoice, false, false, 1, E::OrderDeleted, D::Nothing, "CO-1/",
         gone, "", "CO-1/", 0},
        {"challan, saved, CO-2 typed over, CO-1 re-dated by another copy", challan, true, true, 1, E::Copy, D::Nothing,
         "CO-2/01-12-2026", "", "", "CO-2/01-12-2026", 0},
        {"challan, new, CO-1 re-dated by another copy", challan, false, false, 1, E::Copy, D::Nothing,
         "CO-1/01-12-2026", "", saleStop, "CO-1/30-11-2026", 0},
        {"challan, new, CO-1 re-dated in its window", challan, false, false, 1, E::OrderWindow, D::Nothing,
         "CO-1/30-11-2026", followed, "", "CO-1/30-11-2026", 0},
        {"challan invoiced, saved, CO-2 typed over and cancelled, CO-1 re-dated by another copy while its question is "
         "up",
         challan, true, true, 1, E::Copy, D::CancelQuestion, "CO-2/01-12-2026", "", "", "CO-2/01-12-2026", 1},
        {"bill, saved, 2 typed over, order 1 re-dated by another copy", bill, true, true, 1, E::Copy, D::Nothing,
         "2/02-12-2026", "", "", "2/02-12-2026", 0},
        {"bill, saved, 2 typed over, order 1 re-dated in its window", bill, true, true, 1, E::OrderWindow, D::Nothing,
         "2/02-12-2026", "", "", "2/02-12-2026", 0},
        {"bill, new, order 1 re-dated by another copy", bill, false, false, 1, E::Copy, D::Nothing, "1/02-12-2026", "",
         billStop, "1/30-11-2026", 0},
        {"bill, new, order 1 re-dated in its window", bill, false, false, 1, E::OrderWindow, D::Nothing,
         "1/30-11-2026", billFollowed, "", "1/30-11-2026", 0},
        {"bill, new, order 1 re-keyed by another copy, its serial taken again", bill, false, false, 1, E::CopyRekeys,
         D::Nothing, "1/02-12-2026", "", stop(QStringLiteral("Purchase order 1 is now No. 7 of 09-12-2026")),
         "7/09-12-2026", 0},
        {"invoice, new, CO-1 given another reference by another copy", invoice, false, false, 1, E::CopyRekeys,
         D::Nothing, "CO-1/01-12-2026", "", stop(QStringLiteral("Sale order CO-1 is now No. CO-1X of 01-12-2026")),
         "CO-1X/01-12-2026", 0},
        {"challan, new, CO-1 cancelled by another copy", challan, false, false, 1, E::CopyCancels, D::Nothing,
         "CO-1/01-12-2026", "", cancelled, "CO-1/", 0},
        {"challan, new, CO-1 cancelled by another copy and brought back after the stop", challan, false, false, 1,
         E::CopyCancelsAndBack, D::Nothing, "CO-1/01-12-2026", "", cancelled + u'|' + back, "CO-1/01-12-2026", 0},
    };
    const QDate redated(2026, 11, 30);
    int bills = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool sale = QLatin1String(c.window) != QLatin1String(bill);
        const QDate dated = sale ? QDate(2026, 12, 1) : QDate(2026, 12, 2);
        for (int docNo : {1, 2})
            db.conn().execute(QStringLiteral("UPDATE Transactions SET TranDate = ? WHERE TranNo = ?"),
                              {dated, orderOf(sale, docNo)});
        const qint64 party = sale ? ali : alpha;
        db.conn().execute(QStringLiteral("UPDATE AccLevel3 SET CreditLimit = ? WHERE AccCode = ?"),
                          {c.during == D::CreditLimitQuestion ? QVariant::fromValue(*Money::parse(u"100")) : QVariant(0),
                           party});
        parent->AccTimer.arm();
        ASSERT_TRUE(parent->AccTimer.fireNow());
        const QString first = sale ? QStringLiteral("CO-1") : QStringLiteral("1");
        const QString other = sale ? QStringLiteral("CO-2") : QStringLiteral("2");

        vouchers::EntryForm* f = open(c.window);
        ASSERT_TRUE(f);
        QLineEdit* number = sale ? f->D1 : f->D2;
        QLineEdit* date = sale ? f->D1Dt : f->D2Dt;
        const QString columns = sale ? QStringLiteral("D1 || '/' || D1Date") : QStringLiteral("D2 || '/' || D2Date");
        const auto boxes = [&] { return number->text() + u'/' + date->text(); };
        ASSERT_TRUE(fixtures::typeGridCell(f->Grid, f->Lines->index(0, vouchers::ItemCodeCol), QStringLiteral("SOAP01")));
        ASSERT_TRUE(fixtures::typeGridCell(f->Grid, f->Lines->index(0, vouchers::CrtnCol), QStringLiteral("1")));
        if (!sale)
            fixtures::typeOver(f->D1, QStringLiteral("VI-%1").arg(++bills));
        fixtures::typeOver(f->PartyCodeTxt, QString::number(party));
        fixtures::typeOver(number, first);
        f->Desc->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(date->text(), dated.toString(u"dd-MM-yyyy"));
        qint64 holder = 0;
        if (c.saved) {
            QTest::keyClick(f->Desc, Qt::Key_S, Qt::ControlModifier);
            holder = f->LastSavedTranNo;
            ASSERT_GT(holder, 0) << svc.lastMessage().text.toStdString();
            if (c.during == D::CancelQuestion)
                vouchers::convertDocument(db.conn(), vouchers::challanToSaleInvoice(), holder,
                                          fixtures::deliveredSession(), QDateTime(QDate(2026, 12, 11), QTime(9, 0)));
            ASSERT_TRUE(f->showSaved(holder));
        }
        if (c.typedOver) {
            fixtures::typeOver(number, other);
            f->Desc->setFocus(Qt::TabFocusReason);
            ASSERT_EQ(boxes(), other + u'/' + dated.toString(u"dd-MM-yyyy"));
        }
        if (c.during == D::CancelQuestion)
            f->CancelOption->setChecked(true);

        const qint64 changed = orderOf(sale, c.changed);
        qint64 takenSerial = 0;
        const auto change = [&] {
            if (c.elsewhere == E::Copy) {
                fixtures::rekeyElsewhere(db.path(), changed, c.changed, redated);
                return;
            }
            if (c.elsewhere == E::CopyRekeys && !sale) {
                fixtures::rekeyElsewhere(db.path(), changed, 7, QDate(2026, 12, 9));
                fixtures::Document taken;
                taken.tranType = appdb::kindOf(appdb::KindSide::Purchase, appdb::KindRole::Order);
                taken.docNo = c.changed;
                taken.date = QDate(2026, 12, 10);
                taken.partyCode2 = alpha;
                takenSerial = db.addDocument(taken);
                return;
            }
            if (c.elsewhere == E::CopyRekeys || c.elsewhere == E::CopyCancels || c.elsewhere == E::CopyCancelsAndBack) {
                db::Connection other(db.path());
                if (c.elsewhere == E::CopyRekeys) {
                    db::Transaction work(other);
                    vouchers::carryOwnReference(other, changed, appdb::kindOf(appdb::KindSide::Sale, appdb::KindRole::Order),
                                                {0, QStringLiteral("CO-1X"), {}});
                    other.execute(QStringLiteral("UPDATE Transactions SET D1 = 'CO-1X' WHERE TranNo = ?"), {changed});
                    work.commit();
                } else {
                    other.execute(QStringLiteral("UPDATE Transactions SET Cancel = 1 WHERE TranNo = ?"), {changed});
                }
                return;
            }
            auto* window = qobject_cast<vouchers::EntryForm*>(vouchers::handOverDocument(
                *parent, QString::fromLatin1(sale ? SaleOrderWindow : vouchers::PurchaseOrderWindow), changed));
            ASSERT_TRUE(window);
            fixtures::activateWindow(window);
            if (c.elsewhere == E::OrderDeleted) {
                svc.queueAnswer(ui::Button::Yes);
                window->DelBttn->click();
            } else {
                svc.clearRecords();
                window->TrDate->setDate(redated);
                window->Desc->setFocus();
                window->SaveBttn->click();
                ASSERT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
            }
            ASSERT_EQ(orderOf(sale, c.changed) == 0, c.elsewhere == E::OrderDeleted) << svc.lastMessage().text.toStdString();
            fixtures::activateWindow(f);
        };
        int questions = 0;
        bool changedYet = false;
        svc.setMessageHook([&](const QString&, const QString& title) {
            if (title != QLatin1String("Credit Limit Increase") && title != QLatin1String("Converted Document"))
                return;
            ++questions;
            svc.queueAnswer(ui::Button::Yes);
            if (!std::exchange(changedYet, true))
                change();
        });
        if (c.during == D::Nothing) {
            change();
            changedYet = true;
        }
        svc.clearRecords();
        EXPECT_EQ(boxes(), QLatin1String(c.shown));
        EXPECT_EQ(lineSays(f), c.said);

        // Ctrl+S until the document is saved: the form then shows a new one.
        const qint64 before = documents();
        const auto stored = [&](qint64 tranNo) {
            return db.conn()
                .scalar(QStringLiteral("SELECT %1 FROM Transactions WHERE TranNo = ?").arg(columns), {tranNo})
                .toString();
        };
        const QString storedBefore = holder ? stored(holder) : QString();
        const auto ctrlS = [f] {
            fixtures::activateWindow(f);
            f->Desc->setFocus();
            QTest::keyClick(f->Desc, Qt::Key_S, Qt::ControlModifier);
        };
        ctrlS();
        QString stopped;
        if (!number->text().isEmpty()) {
            stopped = lineSays(f);
            EXPECT_EQ(documents(), before) << "written at the stop";
            if (holder) {
                EXPECT_EQ(stored(holder), storedBefore) << "written at the stop";
            }
            if (c.elsewhere == E::CopyCancelsAndBack) {
                // Brought back: the next Ctrl+S stops once more, the date shown again.
                EXPECT_EQ(boxes(), QStringLiteral("CO-1/"));
                db::Connection other(db.path());
                other.execute(QStringLiteral("UPDATE Transactions SET Cancel = 0 WHERE TranNo = ?"), {changed});
                ctrlS();
                stopped += u'|' + lineSays(f);
                EXPECT_EQ(documents(), before) << "written at the stop";
            }
            EXPECT_EQ(boxes(), QLatin1String(c.stored));
            ctrlS();
        }
        EXPECT_TRUE(number->text().isEmpty()) << "not saved: " << lineSays(f).toStdString();
        EXPECT_EQ(svc.messages().size(), questions) << svc.lastMessage().text.toStdString();
        EXPECT_EQ(stopped, c.stop);
        EXPECT_EQ(questions, c.questions);
        const qint64 saved = holder ? holder : f->LastSavedTranNo;
        EXPECT_EQ(stored(saved), QLatin1String(c.stored));
        if (c.during == D::CancelQuestion) {
            EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT Cancel FROM Transactions WHERE TranNo = ?"), {saved}).toInt(),
                      1);
        }
        svc.setMessageHook({});

        // What the save named, by key: the order changed elsewhere.
        EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT NamedTranNo FROM TypedLinks WHERE HolderTranNo = ?"), {saved}),
                  c.elsewhere == E::OrderDeleted ? QVariant() : QVariant(c.typedOver ? orderOf(sale, 2) : changed));
        db.conn().execute(QStringLiteral("DELETE FROM Transactions WHERE TranType IN (?, 32)"), {f->kind().tranType});
        if (takenSerial)
            db.conn().execute(QStringLiteral("DELETE FROM Transactions WHERE TranNo = ?"), {takenSerial});
        db.conn().execute(QStringLiteral("UPDATE Transactions SET Cancel = 0, DocNo = ?, D1 = CASE TranType WHEN 93 THEN "
                                         "'CO-' || ? ELSE D1 END WHERE TranNo = ?"),
                          {c.changed, c.changed, changed});
        close(f);
        if (c.elsewhere == E::OrderDeleted) {
            fixtures::Document again;
            again.tranType = appdb::kindOf(appdb::KindSide::Sale, appdb::KindRole::Order);
            again.docNo = c.changed;
            again.date = dated;
            again.partyCode2 = ali;
            again.d1 = QStringLiteral("CO-1");
            db.addStockOut(db.addDocument(again), QStringLiteral("SOAP01"), 1, *Money::parse(u"480"));
            nameParties();
        }
    }
}

// A saved invoice typed with CO-1 (its date filled) and a saved bill typed with purchase order 1,
// shown again: their order deleted by another copy, Print stops once and says so, writing
// nothing; deleted in this program's order window, the line under the grid says so at once. What
// the user typed stays; the next Ctrl+S saves it, named by key no more.
TEST_F(OrderLookup, ASavedDocumentIsToldItsOrderWasDeleted)
{
    struct Case {
        const char* name;
        const char* window;
        bool sameCopy;
        const char* said; // the line, at once or at Print
    };
    const Case cases[] = {
        {"invoice, another copy", SaleInvoiceWindow, false,
         "Not saved or printed: changed elsewhere meanwhile: Sale order CO-1 of 01-12-2026 was deleted. Check it and "
         "print again."},
        {"invoice, the order window", SaleInvoiceWindow, true,
         "Changed elsewhere meanwhile: Sale order CO-1 of 01-12-2026 was deleted."},
        {"bill, another copy", PurchaseBillWindow, false,
         "Not saved or printed: changed elsewhere meanwhile: Purchase order 1 of 02-12-2026 was deleted. Check it and "
         "print again."},
        {"bill, the order window", PurchaseBillWindow, true,
         "Changed elsewhere meanwhile: Purchase order 1 of 02-12-2026 was deleted."},
    };
    nameParties();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool sale = QLatin1String(c.window) == QLatin1String(SaleInvoiceWindow);
        const int orderKind = sale ? 93 : 92;
        const qint64 order =
            db.conn().scalar(QStringLiteral("SELECT TranNo FROM Transactions WHERE TranType = ?"), {orderKind}).toLongLong();
        vouchers::EntryForm* f = open(c.window);
        ASSERT_TRUE(f);
        QLineEdit* number = sale ? f->D1 : f->D2;
        QLineEdit* date = sale ? f->D1Dt : f->D2Dt;
        ASSERT_TRUE(fixtures::typeGridCell(f->Grid, f->Lines->index(0, vouchers::ItemCodeCol), QStringLiteral("SOAP01")));
        ASSERT_TRUE(fixtures::typeGridCell(f->Grid, f->Lines->index(0, vouchers::CrtnCol), QStringLiteral("1")));
        if (!sale)
            fixtures::typeOver(f->D1, QStringLiteral("VI-9"));
        fixtures::typeOver(f->PartyCodeTxt, QString::number(sale ? ali : alpha));
        fixtures::typeOver(number, sale ? QStringLiteral("CO-1") : QStringLiteral("1"));
        f->Desc->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f->Desc, Qt::Key_S, Qt::ControlModifier);
        const qint64 holder = f->LastSavedTranNo;
        ASSERT_GT(holder, 0) << svc.lastMessage().text.toStdString();
        ASSERT_EQ(db.conn().scalar(QStringLiteral("SELECT NamedTranNo FROM TypedLinks WHERE HolderTranNo = ?"), {holder})
                      .toLongLong(),
                  order);
        ASSERT_TRUE(f->showSaved(holder));
        const QString shown = number->text() + u'/' + date->text();
        const QString stored = db.conn()
                                   .scalar(QStringLiteral("SELECT %1 FROM Transactions WHERE TranNo = ?")
                                               .arg(sale ? QStringLiteral("D1 || '/' || D1Date")
                                                         : QStringLiteral("D2 || '/' || D2Date")),
                                           {holder})
                                   .toString();
        ASSERT_EQ(shown, stored);
        svc.clearRecords();
        if (c.sameCopy) {
            auto* window = qobject_cast<vouchers::EntryForm*>(vouchers::handOverDocument(
                *parent, QString::fromLatin1(sale ? SaleOrderWindow : vouchers::PurchaseOrderWindow), order));
            ASSERT_TRUE(window);
            fixtures::activateWindow(window);
            // Yes to its questions (the delete, what names the order).
            svc.setMessageHook([this](const QString&, const QString&) { svc.queueAnswer(ui::Button::Yes); });
            window->DelBttn->click();
            svc.setMessageHook({});
            svc.clearRecords();
            fixtures::activateWindow(f);
            EXPECT_EQ(lineSays(f), QLatin1String(c.said));
        } else {
            db::Connection other(db.path());
            bool cut = false;
            const auto asked = vouchers::relatedDocuments(
                other, order, vouchers::convertAgainKinds(*vouchers::removalGuard(orderKind)), &cut);
            vouchers::deleteDocument(other, order, vouchers::askedKeys(asked, cut));
            fixtures::activateWindow(f);
            f->PrintBill[0]->click();
            EXPECT_EQ(lineSays(f), QLatin1String(c.said));
            EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
        }
        ASSERT_EQ(db.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE TranNo = ?"), {order}).toInt(), 0);
        EXPECT_EQ(number->text() + u'/' + date->text(), shown);
        // Told once: the next save goes on, writing what was typed.
        f->Desc->setFocus();
        QTest::keyClick(f->Desc, Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(number->text().isEmpty()) << lineSays(f).toStdString();
        EXPECT_EQ(db.conn()
                      .scalar(QStringLiteral("SELECT %1 FROM Transactions WHERE TranNo = ?")
                                  .arg(sale ? QStringLiteral("D1 || '/' || D1Date") : QStringLiteral("D2 || '/' || D2Date")),
                              {holder})
                      .toString(),
                  stored);
        EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM TypedLinks WHERE HolderTranNo = ?"), {holder}).toInt(),
                  0);
        db.conn().execute(QStringLiteral("DELETE FROM Transactions WHERE TranNo = ?"), {holder});
        close(f);
        // The order as it was, for the next case.
        fixtures::Document again;
        again.tranType = orderKind;
        again.docNo = 1;
        again.date = sale ? QDate(2026, 12, 1) : QDate(2026, 12, 2);
        again.partyCode2 = sale ? ali : alpha;
        again.d1 = sale ? QStringLiteral("CO-1") : QString();
        db.addDocument(again);
        nameParties();
    }
}

// Ali Traders' sale orders 1 and 2 both CO-1 of 01-12-2026, order 1 cancelled: a new invoice typed
// with CO-1 finds order 2 and holds it. Another copy brings order 1 back (the tie's first, saved
// first): nothing the window shows changed, Ctrl+S saves, and the invoice names order 2, the one
// the user was shown, by key.
TEST_F(OrderLookup, ANewDocumentNamesTheOrderItsLookUpFoundWhateverTiesWithItMeanwhile)
{
    addSecondOrders(QStringLiteral("CO-1"), QDate(2026, 12, 1), QDate(2026, 12, 2));
    nameParties();
    const auto orderOf = [this](int docNo) {
        return db.conn().scalar(QStringLiteral("SELECT TranNo FROM Transactions WHERE TranType = 93 AND DocNo = ?"), {docNo})
            .toLongLong();
    };
    db.conn().execute(QStringLiteral("UPDATE Transactions SET Cancel = 1 WHERE TranNo = ?"), {orderOf(1)});
    vouchers::EntryForm* f = open(SaleInvoiceWindow);
    ASSERT_TRUE(f);
    ASSERT_TRUE(fixtures::typeGridCell(f->Grid, f->Lines->index(0, vouchers::ItemCodeCol), QStringLiteral("SOAP01")));
    ASSERT_TRUE(fixtures::typeGridCell(f->Grid, f->Lines->index(0, vouchers::CrtnCol), QStringLiteral("1")));
    fixtures::typeOver(f->PartyCodeTxt, QString::number(ali));
    fixtures::typeOver(f->D1, QStringLiteral("CO-1"));
    f->Desc->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(f->D1Dt->text(), "01-12-2026");
    {
        db::Connection other(db.path());
        other.execute(QStringLiteral("UPDATE Transactions SET Cancel = 0 WHERE TranNo = ?"), {orderOf(1)});
    }
    f->Desc->setFocus();
    QTest::keyClick(f->Desc, Qt::Key_S, Qt::ControlModifier);
    const qint64 saved = f->LastSavedTranNo;
    ASSERT_GT(saved, 0) << lineSays(f).toStdString();
    EXPECT_TRUE(f->D1->text().isEmpty()) << lineSays(f).toStdString();
    EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT NamedTranNo FROM TypedLinks WHERE HolderTranNo = ?"), {saved})
                  .toLongLong(),
              orderOf(2));
    close(f);
}

// A number typed in an order number box, even the text it held, fills its order's date as a look-up
// does, over a date typed meanwhile; the box entered and left untouched fills nothing. New and
// saved, sale and purchase; Ctrl+S saves what the box shows.
TEST_F(OrderLookup, TheSameNumberTypedAgainFillsItsDate)
{
    struct Case {
        const char* name;
        const char* window;
        bool saved;       // saved with the date typed, shown again
        bool typedAgain;  // the number typed again (Ctrl+A, the same text, Tab); else the box entered and left
        const char* shown; // the date box then, what Ctrl+S saves
    };
    const Case cases[] = {
        {"invoice, new, typed again", SaleInvoiceWindow, false, true, "01-12-2026"},
        {"invoice, new, left untouched", SaleInvoiceWindow, false, false, "28-11-2026"},
        {"invoice, saved, typed again", SaleInvoiceWindow, true, true, "01-12-2026"},
        {"invoice, saved, left untouched", SaleInvoiceWindow, true, false, "28-11-2026"},
        {"challan, new, typed again", DeliveryChallanWindow, false, true, "01-12-2026"},
        {"bill, new, typed again", PurchaseBillWindow, false, true, "02-12-2026"},
        {"bill, saved, typed again", PurchaseBillWindow, true, true, "02-12-2026"},
        {"bill, saved, left untouched", PurchaseBillWindow, true, false, "28-11-2026"},
    };
    int bills = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vouchers::EntryForm* f = open(c.window);
        ASSERT_TRUE(f);
        const bool sale = f->kind().side != vouchers::TradeSide::Purchase;
        QLineEdit* number = sale ? f->D1 : f->D2;
        QLineEdit* date = sale ? f->D1Dt : f->D2Dt;
        const QString typed = sale ? QStringLiteral("CO-1") : QStringLiteral("1");
        ASSERT_TRUE(fixtures::typeGridCell(f->Grid, f->Lines->index(0, vouchers::ItemCodeCol), QStringLiteral("SOAP01")));
        ASSERT_TRUE(fixtures::typeGridCell(f->Grid, f->Lines->index(0, vouchers::CrtnCol), QStringLiteral("1")));
        if (!sale)
            fixtures::typeOver(f->D1, QStringLiteral("VI-%1").arg(++bills));
        fixtures::typeOver(f->PartyCodeTxt, QString::number(sale ? ali : alpha));
        fixtures::typeOver(number, typed);
        QTest::keyClick(number, Qt::Key_Tab);
        ASSERT_EQ(date->text(), sale ? "01-12-2026" : "02-12-2026");
        fixtures::typeOver(date, QStringLiteral("28-11-2026"));
        f->Desc->setFocus(Qt::TabFocusReason);
        qint64 saved = 0;
        if (c.saved) {
            QTest::keyClick(f->Desc, Qt::Key_S, Qt::ControlModifier);
            saved = f->LastSavedTranNo;
            ASSERT_GT(saved, 0) << svc.lastMessage().text.toStdString();
            ASSERT_TRUE(f->showSaved(saved));
            ASSERT_EQ(date->text(), "28-11-2026");
        }
        number->setFocus(Qt::TabFocusReason);
        if (c.typedAgain) {
            QTest::keyClick(number, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(number, typed);
        }
        QTest::keyClick(number, Qt::Key_Tab);
        EXPECT_EQ(date->text(), QLatin1String(c.shown));
        svc.clearRecords();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
        EXPECT_TRUE(number->text().isEmpty()) << "not saved: " << lineSays(f).toStdString();
        if (!saved)
            saved = f->LastSavedTranNo;
        EXPECT_EQ(db.conn()
                      .scalar(QStringLiteral("SELECT %1 FROM Transactions WHERE TranNo = ?")
                                  .arg(sale ? QStringLiteral("D1Date") : QStringLiteral("D2Date")),
                              {saved})
                      .toString(),
                  QLatin1String(c.shown));
        vouchers::deleteDocument(parent->KLVXconn, saved);
        close(f);
    }
}

} // namespace

// Purchase orders tracking: each purchase order line against the bills that name the order (the
// order's serial in their Purchase Order No., blanks and leading zeros aside, or made from it); the order criterion and its refusal; a click on a bill line; the printed
// POTrack; the Tab walk.

#include "reports/sales/OrderTrackingFixture.h"
#include "fixtures/DeliveredSession.h"
#include "fixtures/TabWalk.h"
#include "reports/purchases/PurchaseOrdersTracking.h"
#include "reports/purchases/PurchaseReportWindows.h"
#include "reports/sales/SaleOrdersTracking.h"
#include "vouchers/common/Posting.h"
#include "vouchers/common/ConversionLinkRules.h"
#include "vouchers/common/ConversionRules.h"
#include "db/NamingRules.h"
#include "fixtures/RekeyElsewhere.h"

#include <QTest>

#include <functional>

namespace {

using reports::OrderTracking;

class PurchaseOrdersTrackingTest : public OrderTrackingTest {
protected:
    void SetUp() override
    {
        OrderTrackingTest::SetUp();
        reports::registerPurchaseReportWindows(*parent);
        alpha = db.addAccount(21001, QStringLiteral("Alpha Traders"));
        parent->AccTimer.arm();
        parent->AccTimer.fireNow();
    }

    // Orders 9, 10 and 15 of Zed Supplies (9 with tea on two lines), order 3 of Alpha Traders,
    // a cancelled order and one of the next year; bills that count and bills that do not.
    void writeBook()
    {
        const QString zed = QStringLiteral("Zed Supplies");
        bill9 = 0;
        write({92, 9, vendor, zed, {}}, {{tea, 10}, {tea, 4}});
        write({92, 10, vendor, zed, {}, QDate(2026, 12, 2)}, {{rice, 6}});
        write({92, 15, vendor, zed, {}, QDate(2026, 12, 3)}, {{tea, 5}});
        write({92, 3, alpha, QStringLiteral("Alpha Traders"), {}}, {{rice, 2}});
        write({92, 11, vendor, zed, {}, QDate(2026, 12, 1), 1, true}, {{tea, 1}});
        write({92, 12, vendor, zed, {}, QDate(2026, 12, 1), 2}, {{tea, 1}});

        bill9 = write({22, 1, vendor, zed, QStringLiteral("9"), QDate(2026, 12, 6)}, {{tea, 6}}, "200");
        // "015" names order 15, as the bill's look-up and the conversion questions read it.
        write({22, 2, vendor, zed, QStringLiteral("015")}, {{tea, 5}});
        write({22, 3, alpha, QStringLiteral("Alpha Traders"), QStringLiteral("10")}, {{rice, 3}});
        write({22, 4, vendor, zed, QStringLiteral("10"), QDate(2026, 12, 1), 2}, {{rice, 2}});
        write({22, 5, vendor, zed, QStringLiteral("10"), QDate(2026, 12, 7)}, {{rice, 6.5}}, "90");
        write({22, 6, vendor, zed, QStringLiteral("10"), QDate(2026, 12, 1), 1, true}, {{rice, 99}});
        write({25, 1, vendor, zed, QStringLiteral("9")}, {{tea, 1}});
        write({21, 1, vendor, zed, QStringLiteral("9"), QDate(2026, 12, 8)}, {{tea, 1}});
    }

    OrderTracking* openPurchase() { return openTracking(reports::PurchaseOrdersTrackingWindow); }

    qint64 alpha = 0;
    qint64 bill9 = 0;
};

TEST_F(PurchaseOrdersTrackingTest, OrderLinesMatchTheBillsThatNameTheirOrder)
{
    writeBook();
    struct Case {
        int setting;
        const char* tea9a;
        const char* tea9b;
        QStringList detail9;
    };
    const QString billLine = QStringLiteral("PB 1|06-12-2026|6.00|Crtns|200.00|1200.00|0|0.00|1200.00");
    const QString kind21Line = QStringLiteral("STP 1|08-12-2026|1.00|Crtns|250.00|250.00|0|0.00|250.00");
    const Case cases[] = {
        {0, "9|01-12-2026|Zed Supplies|TEA|Tea|10.00|7.00|3.00", "9|01-12-2026|Zed Supplies|TEA|Tea|4.00|7.00|(3.00)",
         {billLine, kind21Line}},
        {22, "9|01-12-2026|Zed Supplies|TEA|Tea|10.00|6.00|4.00", "9|01-12-2026|Zed Supplies|TEA|Tea|4.00|6.00|(2.00)",
         {billLine}},
        {23, "9|01-12-2026|Zed Supplies|TEA|Tea|10.00|6.00|4.00", "9|01-12-2026|Zed Supplies|TEA|Tea|4.00|6.00|(2.00)",
         {billLine}},
    };
    for (const Case& c : cases) {
        parent->InvMove = appdb::CountedKinds::forSetting(c.setting);
        auto* f = openPurchase();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Purchase Orders Tracking"));
        EXPECT_EQ(f->POOpt[0]->text(), QStringLiteral("Vendor"));
        f->ViewBttn->click();
        // Alpha before Zed; Zed's orders in the text order of their numbers: 10, 15, 9.
        EXPECT_EQ(rows(f->OrderGrid), (QStringList{QStringLiteral("3|01-12-2026|Alpha Traders|RICE|Rice|2.00|0.00|2.00"),
                                                   QStringLiteral("10|02-12-2026|Zed Supplies|RICE|Rice|6.00|6.50|(0.50)"),
                                                   QStringLiteral("15|03-12-2026|Zed Supplies|TEA|Tea|5.00|5.00|0.00"),
                                                   QString::fromLatin1(c.tea9a), QString::fromLatin1(c.tea9b)}))
            << c.setting;
        // Nothing received against order 3: an empty lower grid.
        EXPECT_TRUE(rows(f->DetailGrid).isEmpty());
        f->OrderGrid->setCurrentIndex(f->OrderGrid->model()->index(1, 0));
        EXPECT_EQ(rows(f->DetailGrid),
                  QStringList{QStringLiteral("PB 5|07-12-2026|6.50|Crtns|90.00|585.00|0|0.00|585.00")});
        f->OrderGrid->setCurrentIndex(f->OrderGrid->model()->index(4, 0));
        EXPECT_EQ(rows(f->DetailGrid), c.detail9) << c.setting;
        f->close();
    }
}

TEST_F(PurchaseOrdersTrackingTest, TheOrderCriterionChoosesByNumberAndRefusesAnUnlistedOne)
{
    writeBook();
    auto* f = openPurchase();
    ASSERT_NE(f, nullptr);
    // Every order of the year, the cancelled one too.
    ASSERT_EQ(f->OrderList->count(), 5);
    EXPECT_EQ(f->OrderList->itemText(0), QStringLiteral("9  (Dated 01-12-2026) Zed Supplies"));
    EXPECT_EQ(f->OrderList->itemText(4), QStringLiteral("11  (Dated 01-12-2026) Zed Supplies"));
    f->ViewBttn->click();
    const QStringList all = rows(f->OrderGrid);
    ASSERT_EQ(all.size(), 5);

    f->POOpt[1]->setChecked(true);
    f->OrderList->setEditText(QStringLiteral("9"));
    f->ViewBttn->setFocus();
    svc.clearRecords();
    f->ViewBttn->click();
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Select Purchase Order"));
    EXPECT_EQ(svc.lastMessage().text, QStringLiteral("Select correct Purchase Order No."));
    EXPECT_EQ(focusName(), QStringLiteral("OrderList"));
    EXPECT_EQ(rows(f->OrderGrid), all);

    svc.clearRecords();
    f->OrderList->setEditText(QStringLiteral("10  (Dated 02-12-2026) Zed Supplies"));
    f->ViewBttn->click();
    EXPECT_TRUE(svc.messages().isEmpty());
    EXPECT_EQ(rows(f->OrderGrid), QStringList{QStringLiteral("10|02-12-2026|Zed Supplies|RICE|Rice|6.00|6.50|(0.50)")});

    // The vendor and the item narrow the same way.
    choose(f, 1, QStringLiteral("9  (Dated 01-12-2026) Zed Supplies"));
    choose(f, 0, QString::number(vendor));
    choose(f, 2, QStringLiteral("TEA"));
    f->ViewBttn->click();
    EXPECT_TRUE(svc.messages().isEmpty());
    EXPECT_EQ(rows(f->OrderGrid).size(), 2);
    choose(f, 0, QString::number(alpha));
    f->ViewBttn->click();
    EXPECT_TRUE(svc.messages().isEmpty());
    EXPECT_TRUE(rows(f->OrderGrid).isEmpty());

    // A cancelled order is listed but has no lines to show.
    for (QCheckBox* box : f->POOpt)
        box->setChecked(false);
    choose(f, 1, QStringLiteral("11  (Dated 01-12-2026) Zed Supplies"));
    f->ViewBttn->click();
    EXPECT_TRUE(svc.messages().isEmpty());
    EXPECT_TRUE(rows(f->OrderGrid).isEmpty());
}

TEST_F(PurchaseOrdersTrackingTest, ClickOnABillLineOpensTheBillUnderRight59)
{
    writeBook();
    auto* f = openPurchase();
    ASSERT_NE(f, nullptr);
    parent->InvMove = appdb::CountedKinds::forSetting(22);
    f->ViewBttn->click();
    f->OrderGrid->setCurrentIndex(f->OrderGrid->model()->index(3, 0));
    ASSERT_EQ(rows(f->DetailGrid).size(), 1);
    const QRect cell = f->DetailGrid->visualRect(f->DetailGrid->model()->index(0, 0));
    QTest::mouseClick(f->DetailGrid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_NE(parent->windows().find(QStringLiteral("PurchaseBillsSimple")), nullptr);
    EXPECT_EQ(parent->LedgerRef, bill9);
    parent->windows().close(QStringLiteral("PurchaseBillsSimple"));

    const int clerk = db.addUser(QStringLiteral("Clerk"));
    db.setRightWithheld(59, clerk, true);
    parent->KLVXUser = std::uint8_t(clerk);
    parent->LedgerRef = 0;
    svc.clearRecords();
    QTest::mouseClick(f->DetailGrid->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Not Allowed"));
    EXPECT_EQ(svc.lastMessage().text, QStringLiteral("You do not have access to Finding Saved Purchases"));
    EXPECT_EQ(parent->windows().find(QStringLiteral("PurchaseBillsSimple")), nullptr);
    EXPECT_EQ(parent->LedgerRef, 0);
}

// An order turned into a bill by the conversion: the bill carries the order's number, so the
// order line shows it received, and a click on the bill's line opens the bill.
TEST_F(PurchaseOrdersTrackingTest, AnOrderConvertedIntoABillShowsReceivedAndOpensTheBill)
{
    const qint64 order = write({92, 21, vendor, QStringLiteral("Zed Supplies"), {}}, {{tea, 3}, {rice, 2}}, "200");
    const vouchers::SessionValues session = fixtures::deliveredSession();
    vouchers::convertDocument(db.conn(), vouchers::purchaseOrderToBill(), order, session,
                              QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
    const qint64 bill = db.conn().scalar(QStringLiteral("SELECT MAX(TranNo) FROM Transactions WHERE TranType = 22")).toLongLong();
    ASSERT_GT(bill, order);

    auto* f = openPurchase();
    ASSERT_NE(f, nullptr);
    f->ViewBttn->click();
    EXPECT_EQ(rows(f->OrderGrid), (QStringList{QStringLiteral("21|01-12-2026|Zed Supplies|TEA|Tea|3.00|3.00|0.00"),
                                               QStringLiteral("21|01-12-2026|Zed Supplies|RICE|Rice|2.00|2.00|0.00")}));
    ASSERT_EQ(rows(f->DetailGrid).size(), 1);
    EXPECT_TRUE(rows(f->DetailGrid).front().startsWith(QStringLiteral("PB 1|10-12-2026|3.00|")))
        << rows(f->DetailGrid).front().toStdString();
    const QRect cell = f->DetailGrid->visualRect(f->DetailGrid->model()->index(0, 0));
    QTest::mouseClick(f->DetailGrid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_NE(parent->windows().find(QStringLiteral("PurchaseBillsSimple")), nullptr);
    EXPECT_EQ(parent->LedgerRef, bill);
}

// Both trackings count a supplying document for the order it names, as the conversion
// questions and the order-number look-ups do: the order it was made from (directly or through a
// challan), whatever its party or its reference's text now; else the order its reference names,
// of its own party; never the order that took the serial of a deleted one its reference named.
// The book grows case by case.
TEST_F(PurchaseOrdersTrackingTest, SuppliesCountForTheOrderTheirDocumentNames)
{
    const vouchers::SessionValues session = fixtures::deliveredSession();
    const auto convert = [&](const vouchers::ConversionRoute& route, qint64 source, int day,
                             const std::vector<qint64>& againOf = {}) {
        return vouchers::convertDocument(db.conn(), route, source, session, QDateTime(QDate(2026, 12, day), QTime(9, 0)),
                                         againOf)
            .tranNo;
    };
    const auto setColumn = [&](qint64 tranNo, const char* column, const QVariant& value) {
        db.conn().execute(QStringLiteral("UPDATE Transactions SET %1 = ? WHERE TranNo = ?").arg(QLatin1String(column)),
                          {value, tranNo});
    };
    const QString alphaName = QStringLiteral("Alpha Traders");
    const QString ahmed = QStringLiteral("Ahmed Stores");
    qint64 po = 0, bill1 = 0, typedBill = 0, bill3 = 0, so = 0, dc = 0, si = 0, typedInvoice = 0;
    struct Case {
        const char* name;
        std::function<void()> step;
        const char* window;
        QStringList summary;
        QStringList detail; // of the first row
    };
    const char* pot = reports::PurchaseOrdersTrackingWindow;
    const char* sot = reports::SaleOrdersTrackingWindow;
    const Case cases[] = {
        {"order 1 converted into bill 1",
         [&] {
             po = write({92, 1, alpha, alphaName, {}}, {{tea, 2}});
             bill1 = convert(vouchers::purchaseOrderToBill(), po, 5);
         },
         pot, {"1|01-12-2026|Alpha Traders|TEA|Tea|2.00|2.00|0.00"},
         {"PB 1|05-12-2026|2.00|Crtns|250.00|500.00|0|0.00|500.00"}},
        {"order 1 deleted, a new order 1 never billed",
         [&] {
             vouchers::deleteDocument(db.conn(), po, {bill1});
             po = write({92, 1, alpha, alphaName, {}, QDate(2026, 12, 10)}, {{tea, 2}});
         },
         pot, {"1|10-12-2026|Alpha Traders|TEA|Tea|2.00|0.00|2.00"}, {}},
        {"a bill typed with the new order's number, and one of another vendor",
         [&] {
             typedBill = write({22, 2, alpha, alphaName, QStringLiteral(" 1"), QDate(2026, 12, 11)}, {{tea, 1}});
             write({22, 4, vendor, QStringLiteral("Zed Supplies"), QStringLiteral("1"), QDate(2026, 12, 11)}, {{tea, 7}});
         },
         pot, {"1|10-12-2026|Alpha Traders|TEA|Tea|2.00|1.00|1.00"},
         {"PB 2|11-12-2026|1.00|Crtns|250.00|250.00|0|0.00|250.00"}},
        {"the new order converted",
         [&] { bill3 = convert(vouchers::purchaseOrderToBill(), po, 12, {typedBill}); },
         pot, {"1|10-12-2026|Alpha Traders|TEA|Tea|2.00|3.00|(1.00)"},
         {"PB 2|11-12-2026|1.00|Crtns|250.00|250.00|0|0.00|250.00",
          "PB 5|12-12-2026|2.00|Crtns|250.00|500.00|0|0.00|500.00"}},
        {"both bills given another vendor: the converted one still names its order",
         [&] {
             setColumn(typedBill, "partycode2", vendor);
             setColumn(bill3, "partycode2", vendor);
         },
         pot, {"1|10-12-2026|Alpha Traders|TEA|Tea|2.00|2.00|0.00"},
         {"PB 5|12-12-2026|2.00|Crtns|250.00|500.00|0|0.00|500.00"}},
        {"a sale order converted into a challan and that into an invoice, their references retyped",
         [&] {
             so = write({93, 1, customer, ahmed, QStringLiteral("CO-1")}, {{rice, 5}});
             dc = convert(vouchers::saleOrderToChallan(), so, 3);
             si = convert(vouchers::challanToSaleInvoice(), dc, 4);
             setColumn(dc, "D1", QStringLiteral("X"));
             setColumn(si, "D1", QStringLiteral("Y"));
             setColumn(si, "partycode2", other);
             // Typed: the customer's own, and another customer's.
             typedInvoice = write({32, 7, customer, ahmed, QStringLiteral("co-1"), QDate(2026, 12, 6)}, {{rice, 1}});
             write({32, 8, other, QStringLiteral("Bilal Mart"), QStringLiteral("CO-1"), QDate(2026, 12, 6)}, {{rice, 9}});
         },
         sot, {"CO-1|01-12-2026|Ahmed Stores|RICE|Rice|5.00|11.00|(6.00)"},
         {"DC 1|03-12-2026|5.00|Crtns|250.00|1250.00|0|0.00|1250.00",
          "SI 1|04-12-2026|5.00|Crtns|250.00|1250.00|0|0.00|1250.00",
          "SI 7|06-12-2026|1.00|Crtns|250.00|250.00|0|0.00|250.00"}},
        {"the sale order deleted, a new order 1 under another reference",
         [&] {
             vouchers::deleteDocument(db.conn(), so, {dc, si, typedInvoice});
             write({93, 1, customer, ahmed, QStringLiteral("CO-2"), QDate(2026, 12, 10)}, {{rice, 4}});
         },
         sot, {"CO-2|10-12-2026|Ahmed Stores|RICE|Rice|4.00|0.00|4.00"}, {}},
    };
    parent->InvMove = appdb::CountedKinds::forSetting(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.step();
        auto* f = openTracking(c.window);
        ASSERT_NE(f, nullptr);
        f->ViewBttn->click();
        EXPECT_EQ(rows(f->OrderGrid), c.summary);
        EXPECT_EQ(rows(f->DetailGrid), c.detail);
        // The vendor or customer criterion narrows to the same.
        choose(f, 0, QString::number(c.window == pot ? alpha : customer));
        f->ViewBttn->click();
        EXPECT_EQ(rows(f->OrderGrid), c.summary);
        f->close();
    }
}

// Two orders of one party under one reference, or one bill typed with the other order's number:
// each order line counts only what names its own order, a document made from one order never
// under the other by its reference or its typed number, on screen (both grids) and in print,
// without criteria and under each of them. A document typed with the reference the two orders
// share counts once, under the order of the date typed beside it (a cancelled one's: under none),
// or the first order where that date is none's; a bill typed with an order's number counts under
// that order whatever its date. The conversion questions name the same.
TEST_F(PurchaseOrdersTrackingTest, ADocumentMadeFromOneOrderIsNeverCountedUnderAnother)
{
    const vouchers::SessionValues session = fixtures::deliveredSession();
    const auto convert = [&](const vouchers::ConversionRoute& route, qint64 source, int day) {
        return vouchers::convertDocument(db.conn(), route, source, session, QDateTime(QDate(2026, 12, day), QTime(9, 0)))
            .tranNo;
    };
    const QString ahmed = QStringLiteral("Ahmed Stores");
    const QString alphaName = QStringLiteral("Alpha Traders");
    // Sale: order 5 (CO-1, 2 cartons) with nothing made from it; order 8 (CO-1, 1 carton) made
    // into invoice 4. Typed with CO-1: invoice 6 beside order 5's date, challan 2 beside order
    // 8's, invoice 7 beside neither's.
    const qint64 order5 = write({93, 5, customer, ahmed, QStringLiteral("CO-1"), QDate(2026, 12, 3)}, {{tea, 2}});
    const qint64 order8 = write({93, 8, customer, ahmed, QStringLiteral("CO-1"), QDate(2026, 12, 8)}, {{tea, 1}});
    write({32, 3, other, QStringLiteral("Bilal Mart"), QStringLiteral("B-1")}, {{rice, 1}});
    ASSERT_NE(convert(vouchers::saleOrderToInvoice(), order8, 8), 0);
    const QDate ninth(2026, 12, 9);
    write({32, 6, customer, ahmed, QStringLiteral("CO-1"), ninth, 1, false, QStringLiteral("03-12-2026")}, {{tea, 1}});
    write({94, 2, customer, ahmed, QStringLiteral("co-1"), ninth, 1, false, QStringLiteral("08-12-2026")}, {{tea, 1}});
    write({32, 7, customer, ahmed, QStringLiteral("CO-1"), ninth, 1, false, QStringLiteral("09-12-2026")}, {{tea, 1}});
    // A cancelled order 9 (CO-1, 10-12-2026) and invoice 8 typed beside its date: it names that
    // one, counted under neither live order.
    const qint64 order9 =
        write({93, 9, customer, ahmed, QStringLiteral("CO-1"), QDate(2026, 12, 10), 1, true}, {{tea, 4}});
    write({32, 8, customer, ahmed, QStringLiteral("CO-1"), ninth, 1, false, QStringLiteral("10-12-2026")}, {{tea, 1}});
    // Purchase: order 4 (2 cartons) made into bill 6, whose Purchase Order No. was then typed
    // "5"; order 5 (1 carton) made into bill 7. Typed: bill 8 with "4" beside order 5's date,
    // bill 9 with "5" beside none.
    const qint64 po4 = write({92, 4, alpha, alphaName, {}, QDate(2026, 12, 10)}, {{tea, 2}});
    const qint64 po5 = write({92, 5, alpha, alphaName, {}, QDate(2026, 12, 11)}, {{tea, 1}});
    write({22, 5, vendor, QStringLiteral("Zed Supplies"), {}}, {{rice, 1}});
    const qint64 bill6 = convert(vouchers::purchaseOrderToBill(), po4, 12);
    ASSERT_NE(bill6, 0);
    db.conn().execute(QStringLiteral("UPDATE Transactions SET D2 = '5' WHERE TranNo = ?"), {bill6});
    ASSERT_NE(convert(vouchers::purchaseOrderToBill(), po5, 13), 0);
    const QDate fourteenth(2026, 12, 14);
    write({22, 8, alpha, alphaName, QStringLiteral("4"), fourteenth, 1, false, QStringLiteral("11-12-2026")}, {{tea, 1}});
    write({22, 9, alpha, alphaName, QStringLiteral("5"), fourteenth}, {{tea, 1}});

    const char* pot = reports::PurchaseOrdersTrackingWindow;
    const char* sot = reports::SaleOrdersTrackingWindow;
    struct Case {
        const char* name;
        const char* window;
        int criterion; // -1 none
        QString choice;
        QStringList summary;
        std::vector<QStringList> details; // of each summary row
        QStringList printed;
        std::function<void()> before = {}; // done to the book first
    };
    const QStringList saleRows{"CO-1|03-12-2026|Ahmed Stores|TEA|Tea|2.00|2.00|0.00",
                               "CO-1|08-12-2026|Ahmed Stores|TEA|Tea|1.00|2.00|(1.00)"};
    const std::vector<QStringList> saleDetails{{"SI 6|09-12-2026|1.00|Crtns|250.00|250.00|0|0.00|250.00",
                                                "SI 7|09-12-2026|1.00|Crtns|250.00|250.00|0|0.00|250.00"},
                                               {"SI 4|08-12-2026|1.00|Crtns|250.00|250.00|0|0.00|250.00",
                                                "DC 2|09-12-2026|1.00|Crtns|250.00|250.00|0|0.00|250.00"}};
    const QStringList salePrinted{"CO-1 | 03-12-26 | Ahmed Stores | TEA | Tea | 2 | 2 | 0",
                                  "CO-1 | 08-12-26 | Ahmed Stores | TEA | Tea | 1 | 2 | (1)"};
    const QStringList purchaseRows{"4|10-12-2026|Alpha Traders|TEA|Tea|2.00|3.00|(1.00)",
                                   "5|11-12-2026|Alpha Traders|TEA|Tea|1.00|2.00|(1.00)"};
    const std::vector<QStringList> purchaseDetails{{"PB 6|12-12-2026|2.00|Crtns|250.00|500.00|0|0.00|500.00",
                                                    "PB 8|14-12-2026|1.00|Crtns|250.00|250.00|0|0.00|250.00"},
                                                   {"PB 7|13-12-2026|1.00|Crtns|250.00|250.00|0|0.00|250.00",
                                                    "PB 9|14-12-2026|1.00|Crtns|250.00|250.00|0|0.00|250.00"}};
    const QStringList purchasePrinted{"4 | 10-12-26 | Alpha Traders | TEA | Tea | 2 | 3 | (1)",
                                      "5 | 11-12-26 | Alpha Traders | TEA | Tea | 1 | 2 | (1)"};
    const Case cases[] = {
        {"sale, no criterion", sot, -1, {}, saleRows, saleDetails, salePrinted},
        {"sale, the customer", sot, 0, QString::number(customer), saleRows, saleDetails, salePrinted},
        {"sale, the item", sot, 2, QStringLiteral("TEA"), saleRows, saleDetails, salePrinted},
        {"sale, the order CO-1", sot, 1, QStringLiteral("CO-1  (Dated 03-12-2026) Ahmed Stores"), saleRows, saleDetails,
         salePrinted},
        {"purchase, no criterion", pot, -1, {}, purchaseRows, purchaseDetails, purchasePrinted},
        {"purchase, the vendor", pot, 0, QString::number(alpha), purchaseRows, purchaseDetails, purchasePrinted},
        {"purchase, the item", pot, 2, QStringLiteral("TEA"), purchaseRows, purchaseDetails, purchasePrinted},
        {"purchase, the order 5", pot, 1, QStringLiteral("5  (Dated 11-12-2026) Alpha Traders"), {purchaseRows[1]},
         {purchaseDetails[1]}, {purchasePrinted[1]}},
        // What each typed document named at its save is kept by key (as its save keeps it); then
        // order 8 is re-dated onto invoice 7's date, order 5 re-keyed to 7 by another copy:
        // invoice 7 stays under order 5 (the first, as it named at its save), challan 2 under
        // order 8 with its date carried, bill 9 under the purchase order it named, now No. 7.
        {"sale, keyed, order 8 re-dated to 09-12-2026", sot, -1, {},
         {saleRows[0], "CO-1|09-12-2026|Ahmed Stores|TEA|Tea|1.00|2.00|(1.00)"}, saleDetails,
         {salePrinted[0], "CO-1 | 09-12-26 | Ahmed Stores | TEA | Tea | 1 | 2 | (1)"},
         [&] {
             for (const auto& r : db.conn().select(QStringLiteral("SELECT TranNo FROM Transactions WHERE TranType IN (32, "
                                                                  "94, 22)"))
                                      .rows)
                 vouchers::nameTypedReference(db.conn(), r.at(0).toLongLong(), true);
             fixtures::rekeyElsewhere(db.path(), order8, 8, ninth);
             fixtures::rekeyElsewhere(db.path(), po5, 7, QDate(2026, 12, 11));
         }},
        {"purchase, keyed, order 5 re-keyed to 7", pot, -1, {},
         {purchaseRows[0], "7|11-12-2026|Alpha Traders|TEA|Tea|1.00|2.00|(1.00)"}, purchaseDetails,
         {purchasePrinted[0], "7 | 11-12-26 | Alpha Traders | TEA | Tea | 1 | 2 | (1)"}},
    };
    parent->InvMove = appdb::CountedKinds::forSetting(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.before)
            c.before();
        auto* f = openTracking(c.window);
        ASSERT_NE(f, nullptr);
        if (c.criterion >= 0)
            choose(f, c.criterion, c.choice);
        f->ViewBttn->click();
        EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
        EXPECT_EQ(rows(f->OrderGrid), c.summary);
        for (int row = 0; row < int(c.details.size()) && row < f->OrderGrid->model()->rowCount(); ++row) {
            f->OrderGrid->setCurrentIndex(f->OrderGrid->model()->index(row, 0));
            EXPECT_EQ(rows(f->DetailGrid), c.details[size_t(row)]) << "row " << row;
        }
        previews.clear();
        f->PrintBttn->click();
        ASSERT_EQ(previews.size(), 1u);
        const QStringList lines = previews.front().text().split(u'\n');
        ASSERT_GE(lines.size(), 6);
        EXPECT_EQ(lines.mid(4, lines.size() - 5), c.printed) << previews.front().text().toStdString();
        f->close();
    }
    // What the conversion questions of each order name, of the kinds its conversion asks about.
    const struct {
        const char* name;
        qint64 order;
        const vouchers::ConversionRoute& route;
        const char* words;
    } questions[] = {
        {"sale order 5", order5, vouchers::saleOrderToInvoice(), "is named by Sale Invoice No. 6 and by Sale Invoice No. 7"},
        {"sale order 8", order8, vouchers::saleOrderToInvoice(),
         "was converted to Sale Invoice No. 4 and is named by Delivery Challan No. 2"},
        {"sale order 9, cancelled", order9, vouchers::saleOrderToInvoice(), "is named by Sale Invoice No. 8"},
        {"purchase order 4", po4, vouchers::purchaseOrderToBill(),
         "was converted to Purchase Bill No. 6 and is named by Purchase Bill No. 8"},
        {"purchase order 5", po5, vouchers::purchaseOrderToBill(),
         "was converted to Purchase Bill No. 7 and is named by Purchase Bill No. 9"},
    };
    for (const auto& q : questions) {
        SCOPED_TRACE(q.name);
        bool cut = true;
        EXPECT_EQ(vouchers::relationText(
                      vouchers::relatedDocuments(db.conn(), q.order, vouchers::convertAgainKinds(q.route), &cut)),
                  QString::fromLatin1(q.words));
        EXPECT_FALSE(cut);
    }
}

TEST_F(PurchaseOrdersTrackingTest, POTrackPrintsTheGridsRowsOnALandscapePage)
{
    writeBook();
    auto* f = openPurchase();
    ASSERT_NE(f, nullptr);
    choose(f, 0, QString::number(vendor));
    choose(f, 2, QStringLiteral("TEA"));
    f->PrintBttn->click();
    ASSERT_EQ(previews.size(), 1u);
    const report::Document& doc = previews.front();
    EXPECT_EQ(doc.title, QStringLiteral("Purchase Order Tracking"));
    EXPECT_EQ(doc.orientation, report::Orientation::Landscape);
    EXPECT_EQ(doc.text(), QStringLiteral("--- page 1 ---\n"
                                         "Tarvo Traders\n"
                                         "Detail of Purchase Order\n"
                                         "Order No. | Date | Party | Item Code | Item Name | Qty Ordered | Qty Supplied | Balance\n"
                                         "15 | 03-12-26 | Zed Supplies | TEA | Tea | 5 | 5 | 0\n"
                                         "9 | 01-12-26 | Zed Supplies | TEA | Tea | 10 | 7 | 3\n"
                                         "9 | 01-12-26 | Zed Supplies | TEA | Tea | 4 | 7 | (3)\n"
                                         "Printed By: Admin | Page  1  of  1 | Date 12-12-2026"))
        << doc.text().toStdString();
    EXPECT_EQ(rows(f->OrderGrid).size(), 3);
}

TEST_F(PurchaseOrdersTrackingTest, TheMenuOpensTheWindowUnderItsRightAndTabWalksIt)
{
    const int clerk = db.addUser(QStringLiteral("Clerk"));
    db.setRightWithheld(190, clerk, true);
    parent->KLVXUser = std::uint8_t(clerk);
    svc.clearRecords();
    parent->menuClick(QStringLiteral("Reports"), 50);
    EXPECT_EQ(parent->windows().find(QString::fromLatin1(reports::PurchaseOrdersTrackingWindow)), nullptr);
    EXPECT_EQ(svc.lastMessage().text, QStringLiteral("You do not have access to Purchase Orders Tracking"));

    parent->KLVXUser = 1;
    parent->show();
    parent->menuClick(QStringLiteral("Reports"), 50);
    auto* f = qobject_cast<OrderTracking*>(parent->windows().find(QString::fromLatin1(reports::PurchaseOrdersTrackingWindow)));
    ASSERT_NE(f, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(f->parentWidget()->pos(), QPoint(0, 0));
    for (QCheckBox* box : f->POOpt)
        box->setChecked(true);
    const fixtures::TabWalk walk = fixtures::walkTabChain(f);
    EXPECT_EQ(walk.faultText(), "") << walk.describe();
    EXPECT_EQ(walk.order(), "POOpt0, POOpt1, POOpt2, ACodeTxt, OrderList, ICode, ViewBttn, PrintBttn, OrderGrid, DetailGrid");
}

} // namespace

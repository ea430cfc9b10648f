// Sale orders tracking: each order line against the challans and invoices carrying its
// reference, under each stock-movement setting; the criteria and their refusals; the detail
// grid's click into the documents; a failing statement; the printed SOTrack; the Tab walk.

#include "OrderTrackingFixture.h"
#include "fixtures/DeliveredSession.h"
#include "fixtures/TabWalk.h"
#include "reports/sales/SaleOrdersTracking.h"
#include "vouchers/common/ConversionRules.h"

#include <QTest>

#include <functional>

namespace {

using reports::OrderTracking;

class SaleOrdersTrackingTest : public OrderTrackingTest {
protected:
    // The worked book: order "po-9" of 10 cartons of tea; a challan typed "PO-9" supplying 4,
    // then converted into an invoice of the same 4.
    void writeWorkedBook()
    {
        order = write({93, 1, customer, QStringLiteral("Ahmed Stores"), QStringLiteral("po-9")}, {{tea, 10}});
        challan = write({94, 1, customer, QStringLiteral("Ahmed Stores"), QStringLiteral("PO-9"), QDate(2026, 12, 3)},
                        {{tea, 4}});
        const vouchers::SessionValues session = fixtures::deliveredSession();
        vouchers::convertDocument(db.conn(), vouchers::challanToSaleInvoice(), challan, session,
                                  QDateTime(QDate(2026, 12, 5), QTime(10, 0)));
        invoice = db.conn()
                      .scalar(QStringLiteral("SELECT MAX(TranNo) FROM Transactions WHERE TranType = 32"))
                      .toLongLong();
    }

    OrderTracking* openSale() { return openTracking(reports::SaleOrdersTrackingWindow); }

    // Clicks the detail grid's line `row` as a user does.
    static void clickDetail(OrderTracking* f, int row)
    {
        const QRect cell = f->DetailGrid->visualRect(f->DetailGrid->model()->index(row, 0));
        QTest::mouseClick(f->DetailGrid->viewport(), Qt::LeftButton, {}, cell.center());
    }

    qint64 order = 0;
    qint64 challan = 0;
};

TEST_F(SaleOrdersTrackingTest, SuppliedQuantityCountsTheKindsTheStockMovementSettingAdmits)
{
    writeWorkedBook();
    const QString challanLine = QStringLiteral("DC 1|03-12-2026|4.00|Crtns|250.00|1000.00|0|0.00|1000.00");
    const QString invoiceLine = QStringLiteral("SI 1|05-12-2026|4.00|Crtns|250.00|1000.00|0|0.00|1000.00");
    struct Case {
        int setting; // 0: none
        const char* summary;
        QStringList detail;
    };
    const Case cases[] = {
        {22, "po-9|01-12-2026|Ahmed Stores|TEA|Tea|10.00|4.00|6.00", {invoiceLine}},
        {23, "po-9|01-12-2026|Ahmed Stores|TEA|Tea|10.00|4.00|6.00", {challanLine}},
        {0, "po-9|01-12-2026|Ahmed Stores|TEA|Tea|10.00|8.00|2.00", {challanLine, invoiceLine}},
    };
    for (const Case& c : cases) {
        parent->InvMove = appdb::CountedKinds::forSetting(c.setting);
        auto* f = openSale();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Sale Orders Tracking"));
        EXPECT_TRUE(rows(f->OrderGrid).isEmpty()) << "nothing runs before Display";
        f->ViewBttn->click();
        EXPECT_EQ(rows(f->OrderGrid), QStringList{QString::fromLatin1(c.summary)}) << c.setting;
        EXPECT_EQ(rows(f->DetailGrid), c.detail) << c.setting;
        EXPECT_EQ(f->POTxt->text(), QStringLiteral("po-9"));
        EXPECT_EQ(f->PartyTxt->text(), QString::number(customer));
        EXPECT_EQ(f->ItemCodeTxt->text(), QStringLiteral("TEA"));
        f->close();
    }
}

// One book of the matching rules: references compared without regard to case, parties kept
// apart, cancelled, other-year and returned documents not counted, orders without a party or
// cancelled left out, equal lines of two orders merged.
TEST_F(SaleOrdersTrackingTest, OrderLinesMatchTheirSuppliesByReferencePartyAndItem)
{
    const QString ahmed = QStringLiteral("Ahmed Stores");
    const QString bilal = QStringLiteral("Bilal Mart");
    const QString a1 = QStringLiteral("A-1");
    write({93, 1, customer, ahmed, a1}, {{tea, 10}, {rice, 5}, {tea, 3}});
    write({93, 2, other, bilal, a1}, {{rice, 4}});
    write({93, 3, customer, ahmed, QStringLiteral("A-2"), QDate(2026, 12, 1), 1, true}, {{tea, 7}});
    write({93, 4, customer, ahmed, QStringLiteral("A-3"), QDate(2026, 12, 1), 2}, {{tea, 7}});
    write({93, 5, 0, QStringLiteral("Walk In"), QStringLiteral("A-4")}, {{tea, 1}});
    // Same reference, customer, date and name, same item on line 1: one row with both.
    write({93, 6, customer, ahmed, a1}, {{tea, 2}});

    write({94, 1, customer, ahmed, QStringLiteral("a-1")}, {{tea, 6}});
    write({32, 1, customer, ahmed, a1}, {{rice, 7}});
    write({32, 2, other, bilal, a1}, {{rice, 1}});
    write({94, 2, customer, ahmed, a1, QDate(2026, 12, 1), 1, true}, {{tea, 100}});
    write({94, 3, customer, ahmed, a1, QDate(2026, 12, 1), 2}, {{tea, 50}});
    write({35, 1, customer, ahmed, a1}, {{tea, 2}});
    write({33, 1, customer, ahmed, a1}, {{tea, 9}}); // a kind that supplies nothing
    // A reference with an apostrophe is a value like any other.
    write({93, 7, other, bilal, QStringLiteral("Ali's 7")}, {{tea, 1}});
    write({94, 4, other, bilal, QStringLiteral("ALI'S 7")}, {{tea, 1}});

    auto* f = openSale();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->OrderList->count(), 6);
    EXPECT_EQ(f->OrderList->itemText(0), QStringLiteral("A-1  (Dated 01-12-2026) Ahmed Stores"));
    EXPECT_EQ(f->OrderList->itemText(2), QStringLiteral("A-2  (Dated 01-12-2026) Ahmed Stores"));
    f->ViewBttn->click();
    EXPECT_EQ(rows(f->OrderGrid), (QStringList{
                                      QStringLiteral("A-1|01-12-2026|Ahmed Stores|TEA|Tea|12.00|6.00|6.00"),
                                      QStringLiteral("A-1|01-12-2026|Ahmed Stores|RICE|Rice|5.00|7.00|(2.00)"),
                                      QStringLiteral("A-1|01-12-2026|Ahmed Stores|TEA|Tea|3.00|6.00|(3.00)"),
                                      QStringLiteral("A-1|01-12-2026|Bilal Mart|RICE|Rice|4.00|1.00|3.00"),
                                      QStringLiteral("Ali's 7|01-12-2026|Bilal Mart|TEA|Tea|1.00|1.00|0.00"),
                                  }));
    EXPECT_EQ(rows(f->DetailGrid), QStringList{QStringLiteral("DC 1|01-12-2026|6.00|Crtns|250.00|1500.00|0|0.00|1500.00")});

    // Moving in the upper grid brings the lower grid along.
    f->OrderGrid->setCurrentIndex(f->OrderGrid->model()->index(3, 0));
    EXPECT_EQ(rows(f->DetailGrid), QStringList{QStringLiteral("SI 2|01-12-2026|1.00|Crtns|250.00|250.00|0|0.00|250.00")});

    // The cancelled order stays in the list; choosing it finds no order line, and the lower
    // grid keeps what it showed.
    f->POOpt[1]->setChecked(true);
    f->OrderList->setCurrentIndex(2);
    f->ViewBttn->click();
    EXPECT_TRUE(svc.messages().isEmpty());
    EXPECT_TRUE(rows(f->OrderGrid).isEmpty());
    EXPECT_EQ(rows(f->DetailGrid), QStringList{QStringLiteral("SI 2|01-12-2026|1.00|Crtns|250.00|250.00|0|0.00|250.00")});
}

TEST_F(SaleOrdersTrackingTest, CriteriaRefuseInOrderAndOtherwiseNarrowBothSides)
{
    writeWorkedBook();
    write({93, 2, other, QStringLiteral("Bilal Mart"), QStringLiteral("PO-9")}, {{rice, 3}});
    write({93, 3, customer, QStringLiteral("Ahmed Stores"), QStringLiteral("po-10")}, {{rice, 2}});
    auto* f = openSale();
    ASSERT_NE(f, nullptr);
    // The start state: every criterion clear and its inputs off.
    for (QWidget* input : std::initializer_list<QWidget*>{f->ACodeTxt, f->Acc, f->OrderList, f->ICode, f->IName})
        EXPECT_FALSE(input->isEnabled()) << input->objectName().toStdString();
    EXPECT_EQ(f->POOpt[1]->text(), QStringLiteral("Sale Order No. && Date"));
    f->ViewBttn->click();
    ASSERT_EQ(rows(f->OrderGrid).size(), 3);
    // Ahmed's "po-10" and "po-9", then Bilal's "PO-9"; the lower grid on Ahmed's "po-9".
    f->OrderGrid->setCurrentIndex(f->OrderGrid->model()->index(1, 0));
    const QStringList orders = rows(f->OrderGrid);
    const QStringList detail = rows(f->DetailGrid);
    ASSERT_EQ(detail.size(), 2);

    struct Case {
        std::vector<int> ticked; // ticked with nothing valid chosen
        bool print;
        const char* title;
        const char* message;
        const char* focus;
    };
    const Case cases[] = {
        {{2, 1, 0}, false, "Invalid Party", "Select a valid party to view report", "ACodeTxt"},
        {{2, 0}, true, "Invalid Party", "Select a valid party to view report", "ACodeTxt"},
        {{2, 1}, false, "Select Sale Order", "Select correct Sale Order No.", "OrderList"},
        {{2}, true, "Invalid Item", "Select a valid item to view report", "ICode"},
    };
    for (const Case& c : cases) {
        for (QCheckBox* box : f->POOpt)
            box->setChecked(false);
        for (int index : c.ticked)
            f->POOpt[size_t(index)]->setChecked(true);
        f->ACodeTxt->setText(QStringLiteral("99999999"));
        f->OrderList->setEditText(QStringLiteral("po-9"));
        f->ICode->setText(QStringLiteral("NOSUCH"));
        f->ViewBttn->setFocus();
        svc.clearRecords();
        previews.clear();
        (c.print ? f->PrintBttn : f->ViewBttn)->click();
        ASSERT_EQ(svc.messages().size(), 1) << c.message;
        EXPECT_EQ(svc.lastMessage().title, QString::fromLatin1(c.title));
        EXPECT_EQ(svc.lastMessage().text, QString::fromLatin1(c.message));
        EXPECT_EQ(svc.lastMessage().icon, ui::Icon::Information);
        EXPECT_EQ(focusName(), QString::fromLatin1(c.focus)) << c.message;
        EXPECT_TRUE(previews.empty());
        EXPECT_EQ(rows(f->OrderGrid), orders);
        EXPECT_EQ(rows(f->DetailGrid), detail);
    }

    // A cleared box keeps its input and is ignored.
    f->ICode->setText(QStringLiteral("RICE"));
    for (QCheckBox* box : f->POOpt)
        box->setChecked(false);
    EXPECT_EQ(f->ICode->text(), QStringLiteral("RICE"));
    EXPECT_EQ(f->IName->text(), QStringLiteral("Rice"));
    EXPECT_FALSE(f->ICode->isEnabled());

    // The order chooses by reference: both customers' "PO-9" (and "po-9") orders.
    svc.clearRecords();
    f->POOpt[1]->setChecked(true);
    f->OrderList->setEditText(QStringLiteral("po-9  (Dated 01-12-2026) Ahmed Stores"));
    f->ViewBttn->click();
    EXPECT_TRUE(svc.messages().isEmpty());
    EXPECT_EQ(rows(f->OrderGrid), (QStringList{QStringLiteral("po-9|01-12-2026|Ahmed Stores|TEA|Tea|10.00|8.00|2.00"),
                                               QStringLiteral("PO-9|01-12-2026|Bilal Mart|RICE|Rice|3.00|0.00|3.00")}));
    // With the customer and the item too, one line; codes are typed in any case.
    choose(f, 0, QString::number(customer));
    EXPECT_EQ(f->Acc->text(), QStringLiteral("Ahmed Stores"));
    choose(f, 2, QStringLiteral("tea"));
    EXPECT_EQ(f->IName->text(), QStringLiteral("Tea"));
    f->PrintBttn->click();
    EXPECT_TRUE(svc.messages().isEmpty());
    EXPECT_EQ(rows(f->OrderGrid), QStringList{QStringLiteral("po-9|01-12-2026|Ahmed Stores|TEA|Tea|10.00|8.00|2.00")});
    EXPECT_EQ(rows(f->DetailGrid).size(), 2);
    EXPECT_EQ(previews.size(), 1u);

    // A party of another kind passes the check and finds nothing of its own.
    choose(f, 0, QString::number(vendor));
    f->ViewBttn->click();
    EXPECT_TRUE(svc.messages().isEmpty());
    EXPECT_TRUE(rows(f->OrderGrid).isEmpty());
}

TEST_F(SaleOrdersTrackingTest, ClickOnADetailLineOpensItsDocumentUnderItsRight)
{
    writeWorkedBook();
    auto* f = openSale();
    ASSERT_NE(f, nullptr);
    f->ViewBttn->click();
    ASSERT_EQ(rows(f->DetailGrid).size(), 2);
    struct Case {
        int row;
        const char* window;
        qint64 tranNo;
        int right;
        const char* refusal;
    };
    const Case cases[] = {
        {0, "DeliveryChallans", challan, 92, "You do not have access to Saved Delivery Challans"},
        {1, "SaleInvoicesSimple", invoice, 94, "You do not have access to Saved Sale Invoices"},
    };
    const int clerk = db.addUser(QStringLiteral("Clerk"));
    for (const Case& c : cases) {
        parent->KLVXUser = 1;
        parent->LedgerRef = 0;
        svc.clearRecords();
        clickDetail(f, c.row);
        EXPECT_NE(parent->windows().find(QString::fromLatin1(c.window)), nullptr) << c.window;
        EXPECT_EQ(parent->LedgerRef, c.tranNo) << c.window;
        EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
        parent->windows().close(QString::fromLatin1(c.window));

        db.setRightWithheld(c.right, clerk, true);
        parent->KLVXUser = std::uint8_t(clerk);
        parent->LedgerRef = 0;
        svc.clearRecords();
        clickDetail(f, c.row);
        ASSERT_EQ(svc.messages().size(), 1) << c.window;
        EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Not Allowed"));
        EXPECT_EQ(svc.lastMessage().text, QString::fromLatin1(c.refusal));
        EXPECT_EQ(parent->windows().find(QString::fromLatin1(c.window)), nullptr);
        EXPECT_EQ(parent->LedgerRef, 0);
    }
    // A kind no window here opens (31 is written by no form): nothing happens.
    parent->KLVXUser = 1;
    write({31, 1, customer, QStringLiteral("Ahmed Stores"), QStringLiteral("po-9"), QDate(2026, 12, 9)}, {{tea, 1}});
    f->ViewBttn->click();
    ASSERT_EQ(rows(f->DetailGrid).size(), 3);
    svc.clearRecords();
    parent->LedgerRef = 0;
    clickDetail(f, 2);
    EXPECT_EQ(f->LTranType->text(), QStringLiteral("31"));
    EXPECT_TRUE(svc.messages().isEmpty());
    EXPECT_EQ(parent->LedgerRef, 0);
}

TEST_F(SaleOrdersTrackingTest, AFailingStatementIsReportedAndTheGridsKeepTheirRows)
{
    writeWorkedBook();
    auto* f = openSale();
    ASSERT_NE(f, nullptr);
    f->ViewBttn->click();
    const QStringList orders = rows(f->OrderGrid);
    const QStringList detail = rows(f->DetailGrid);
    ASSERT_EQ(orders.size(), 1);
    ASSERT_EQ(detail.size(), 2);
    db.conn().execute(QStringLiteral("ALTER TABLE TrackedOrderLines RENAME TO TrackedAway"));
    svc.clearRecords();
    f->ViewBttn->click();
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Sale Orders Tracking"));
    EXPECT_EQ(rows(f->OrderGrid), orders);
    EXPECT_EQ(rows(f->DetailGrid), detail);
    // Print shows nothing when the view could not run.
    svc.clearRecords();
    f->PrintBttn->click();
    EXPECT_EQ(svc.messages().size(), 1);
    EXPECT_TRUE(previews.empty());
    db.conn().execute(QStringLiteral("ALTER TABLE TrackedAway RENAME TO TrackedOrderLines"));
}

TEST_F(SaleOrdersTrackingTest, SOTrackPrintsTheGridsRowsOnALandscapePage)
{
    writeWorkedBook();
    write({93, 2, other, QStringLiteral("Bilal Mart"), QStringLiteral("B-7"), QDate(2026, 12, 2)}, {{rice, 2.5}});
    write({32, 5, other, QStringLiteral("Bilal Mart"), QStringLiteral("B-7")}, {{rice, 4}});
    auto* f = openSale();
    ASSERT_NE(f, nullptr);
    f->PrintBttn->click();
    ASSERT_EQ(previews.size(), 1u);
    const report::Document& doc = previews.front();
    EXPECT_EQ(doc.title, QStringLiteral("Sale Order Tracking"));
    EXPECT_EQ(doc.orientation, report::Orientation::Landscape);
    EXPECT_GT(doc.pageSize.width(), doc.pageSize.height());
    EXPECT_EQ(doc.text(), QStringLiteral("--- page 1 ---\n"
                                         "Tarvo Traders\n"
                                         "Detail of Sale Order\n"
                                         "Order No. | Date | Party | Item Code | Item Name | Qty Ordered | Qty Supplied | Balance\n"
                                         "po-9 | 01-12-26 | Ahmed Stores | TEA | Tea | 10 | 8 | 2\n"
                                         "B-7 | 02-12-26 | Bilal Mart | RICE | Rice | 2.5 | 4 | (2)\n"
                                         "Printed By: Admin | Page  1  of  1 | Date 12-12-2026"))
        << doc.text().toStdString();
    // The layout leaves the summary with the form: the grid still stands on its rows.
    EXPECT_TRUE(f->TrackingPrint.isOpen());
    EXPECT_EQ(rows(f->OrderGrid).size(), 2);
    f->close();
    EXPECT_FALSE(f->TrackingPrint.isOpen());
}

// Print prints the rows on show as they are only while the view would read the same: the same
// criteria and nothing committed since, by the window's own connection or by another.
TEST_F(SaleOrdersTrackingTest, PrintReadsAgainWhereTheBookOrTheCriteriaChangedSinceTheRowsWereRead)
{
    writeWorkedBook();
    auto* f = openSale();
    ASSERT_NE(f, nullptr);
    struct Case {
        const char* what;
        std::function<void()> change;
        const char* printed; // the printed line of the order
        int current;         // the summary's current line after the Print
    };
    const QString book = db.path();
    const Case cases[] = {
        {"nothing changed", [] {}, "po-9 | 01-12-26 | Ahmed Stores | TEA | Tea | 10 | 8 | 2", 1},
        {"a challan saved by the window's own connection",
         [&] {
             parent->KLVXconn.execute(QStringLiteral("UPDATE StockFlow SET StockOut = 5 WHERE TranNo = ?"), {challan});
         },
         "po-9 | 01-12-26 | Ahmed Stores | TEA | Tea | 10 | 9 | 1", 0},
        {"the invoice cancelled by another copy",
         [&] {
             db::Connection other(book);
             other.execute(QStringLiteral("UPDATE Transactions SET Cancel = 1 WHERE TranNo = ?"), {invoice});
         },
         "po-9 | 01-12-26 | Ahmed Stores | TEA | Tea | 10 | 5 | 5", 0},
        {"the item criterion ticked since", [&] { choose(f, 2, QStringLiteral("TEA")); },
         "po-9 | 01-12-26 | Ahmed Stores | TEA | Tea | 10 | 5 | 5", 0},
    };
    write({93, 2, other, QStringLiteral("Bilal Mart"), QStringLiteral("B-7"), QDate(2026, 12, 2)}, {{rice, 2}});
    for (const Case& c : cases) {
        for (QCheckBox* box : f->POOpt)
            box->setChecked(false);
        f->ViewBttn->click();
        // The user on the second line (Bilal's, for the criteria as they stand at the view).
        ASSERT_EQ(rows(f->OrderGrid).size(), 2) << c.what;
        f->OrderGrid->setCurrentIndex(f->OrderGrid->model()->index(1, 0));
        c.change();
        previews.clear();
        svc.clearRecords();
        f->PrintBttn->click();
        EXPECT_TRUE(svc.messages().isEmpty()) << c.what;
        ASSERT_EQ(previews.size(), 1u) << c.what;
        EXPECT_TRUE(previews.front().text().contains(QString::fromLatin1(c.printed)))
            << c.what << "\n" << previews.front().text().toStdString();
        EXPECT_EQ(f->OrderGrid->currentIndex().row(), c.current) << c.what;
    }
}

TEST_F(SaleOrdersTrackingTest, TheMenuOpensTheWindowUnderItsRightAndTabWalksIt)
{
    const int clerk = db.addUser(QStringLiteral("Clerk"));
    db.setRightWithheld(191, clerk, true);
    parent->KLVXUser = std::uint8_t(clerk);
    svc.clearRecords();
    parent->menuClick(QStringLiteral("Reports"), 52);
    EXPECT_EQ(parent->windows().find(QString::fromLatin1(reports::SaleOrdersTrackingWindow)), nullptr);
    EXPECT_EQ(svc.lastMessage().text, QStringLiteral("You do not have access to Sale Orders Tracking"));

    parent->KLVXUser = 1;
    parent->show();
    parent->menuClick(QStringLiteral("Reports"), 52);
    auto* f = qobject_cast<OrderTracking*>(parent->windows().find(QString::fromLatin1(reports::SaleOrdersTrackingWindow)));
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

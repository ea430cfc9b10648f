// The conversions of a sale order into a sale invoice or a delivery challan, and of a challan
// into a sale invoice, driven from the windows: the worked example's postings, the marks left
// on the source, the stock counted once whatever the stock-movement setting, the refusals
// before anything is written, and a failure half-way that leaves no row.

#include "OrderFixture.h"

#include "platform/text/Clock.h"
#include "shell/ShellRules.h"
#include "shell/StockBalance.h"
#include "vouchers/common/ConversionRules.h"

#include <functional>

namespace {

using namespace vouchers;

class OrderConvert : public OrderTest {
protected:
    void SetUp() override
    {
        OrderTest::SetUp();
        if (HasFatalFailure())
            return;
        order = openOrders();
        ASSERT_TRUE(order);
        activate();
    }

    // A saved order of the worked example, converted along one of the order's buttons.
    void enterWorkedOrder()
    {
        enterWorkedLines(order);
        type(order->D1, QStringLiteral("PO-77"));
        type(order->D1Dt, QStringLiteral("next Monday"));
        type(order->Desc, QStringLiteral("Shop opening"));
    }

    QString aging(qint64 tranNo)
    {
        const auto rs = db.conn().select(QStringLiteral("SELECT DocNo, DocNo2, TranDate, PartyCode, TranType, TrAmount, "
                                                        "Payment FROM AgingDr WHERE TranNo = ?"),
                                         {tranNo});
        QStringList rows;
        for (const auto& r : rs.rows)
            rows << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                        .arg(r.at(0).toString(), r.at(1).toString(), r.at(2).toString(), r.at(3).toString(),
                             r.at(4).toString(), text::formatNumber(text::Money::fromRaw(r.at(5).toLongLong()), u"0.00"),
                             text::formatNumber(text::Money::fromRaw(r.at(6).toLongLong()), u"0.00"));
        return rows.join(QLatin1Char('\n'));
    }

    QString lines(qint64 tranNo)
    {
        QStringList out;
        for (const auto& r : db.conn()
                                 .select(QStringLiteral("SELECT Serial, ItemCode, Crtn, Bonus, StockOut, GrossAmt, "
                                                        "DiscAmt, ItemValue, Packing, LocationID FROM StockFlow "
                                                        "WHERE TranNo = ? ORDER BY Serial"),
                                         {tranNo})
                                 .rows)
            out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10")
                       .arg(r.at(0).toString(), r.at(1).toString(), r.at(2).toString(), r.at(3).toString(),
                            r.at(4).toString(),
                            text::formatNumber(text::Money::fromRaw(r.at(5).toLongLong()), u"0.00"),
                            text::formatNumber(text::Money::fromRaw(r.at(6).toLongLong()), u"0.00"),
                            text::formatNumber(text::Money::fromRaw(r.at(7).toLongLong()), u"0.00"),
                            r.at(8).toString(), r.at(9).toString());
        return out.join(QLatin1Char('\n'));
    }

    // Pieces per carton of each line, in line order.
    QString packs(qint64 tranNo)
    {
        QStringList out;
        for (const auto& r : db.conn()
                                 .select(QStringLiteral("SELECT PackPcs FROM StockFlow WHERE TranNo = ? ORDER BY Serial"),
                                         {tranNo})
                                 .rows)
            out << r.at(0).toString();
        return out.join(QLatin1Char('|'));
    }

    SaleOrders* order = nullptr;
};

TEST_F(OrderConvert, OrderIntoInvoicePostsTheGrossTheDiscountAndTheReceivable)
{
    enterWorkedOrder();
    // The worked example on the order's grid and totals.
    EXPECT_EQ(cell(order, 0, CrtnPcsCol), "30");
    EXPECT_EQ(cell(order, 0, BonusPcsCol), "1.0000");
    EXPECT_EQ(cell(order, 0, QuantityCol), "3.1");
    EXPECT_EQ(cell(order, 0, GrossAmtCol), "1350.00");
    EXPECT_EQ(cell(order, 0, DiscAmtCol), "54.00");
    EXPECT_EQ(cell(order, 1, GrossAmtCol), "312.00");
    EXPECT_EQ(order->GrTot->text(), "1662.00");
    EXPECT_EQ(order->Disc->text(), "54.00");
    EXPECT_EQ(order->TExc->text(), "1608.00");
    EXPECT_EQ(order->Terms->text(), "30");
    EXPECT_EQ(order->EmpList->currentText(), "Office Sales");

    ASSERT_TRUE(order->ConvertBttn4->isEnabled());
    order->ConvertBttn4->click();
    ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    ASSERT_EQ(kinds(93), 1);
    const qint64 saved = order->LastSavedTranNo;
    EXPECT_EQ(kinds(32), 0);
    // Waiting for the tick: the whole window is held, browsing included.
    EXPECT_TRUE(order->ConvertTimerInvoiceSimple.isArmed());
    EXPECT_FALSE(order->PrevBttn->isEnabled());
    EXPECT_FALSE(order->ConvertBttn2->isEnabled());
    order->ConvertBttn2->click();
    EXPECT_FALSE(order->ConvertTimerDC.isArmed());

    ASSERT_TRUE(order->ConvertTimerInvoiceSimple.fireNow());
    ASSERT_EQ(kinds(32), 1);
    EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    const qint64 inv = lastOf(32);
    EXPECT_EQ(ledger(inv), (QStringList{QStringLiteral("%1|Retail Mart|1608.00|").arg(customer),
                                        "40001001|Sales||1662.00", "60001002|Discounts Given|54.00|"}));
    EXPECT_EQ(aging(inv), QStringLiteral("1|1|2026-12-12|%1|32|1608.00|0.00").arg(customer));
    // The order's pieces per carton and packing go with its lines.
    EXPECT_EQ(lines(inv), "1|TEA01|3|0.1|3.1|1350.00|54.00|1296.00|10 x 1|1\n"
                          "2|RICE01|2.5|0|2.5|312.00|0.00|312.00||1");
    EXPECT_EQ(packs(inv), "10|12");
    struct Column {
        const char* name;
        QString value;
    };
    const Column columns[] = {
        {"DocNo", "1"},          {"partycode", "40001001"},     {"partycode2", QString::number(customer)},
        {"EmpID", "2"},          {"D1", "PO-77"},               {"D1Date", "12-12-2026"},
        {"D2", ""},              {"\"Desc\"", "Shop opening"}, {"DueDate", "2027-01-11"},
        {"Tax1", "56000"},       {"Tax2", "55000"},             {"AdditionalTax", "1000"},
        {"tramount", "16080000"}, {"Balance", "16080000"},      {"LocationTo", "1"},
        {"WordsAmt", "one thousand, six hundred eight and 00/100 only."},
    };
    for (const Column& c : columns)
        EXPECT_EQ(column(inv, QString::fromLatin1(c.name)), c.value) << c.name;
    // The order names its invoice; the order form is clear and free again.
    EXPECT_EQ(column(saved, QStringLiteral("text10")), "1");
    EXPECT_TRUE(order->AddMode);
    EXPECT_TRUE(order->PrevBttn->isEnabled());
    EXPECT_TRUE(order->ConvertBttn4->isEnabled());
    // The invoice form shows the new invoice.
    ASSERT_TRUE(invoiceForm());
    EXPECT_EQ(invoiceForm()->TranNo->text(), QString::number(inv));
    EXPECT_EQ(invoiceForm()->NetTotal->text(), "1608.00");
    // Loading the order shows the invoice's number.
    order->PrevBttn->click();
    EXPECT_EQ(order->InvoiceNo->text(), "1");
    EXPECT_EQ(order->DCNo->text(), "");
}

TEST_F(OrderConvert, OrderIntoChallanIntoInvoicePostsTheNetAndStockCountsOneOfThem)
{
    enterWorkedOrder();
    order->ConvertBttn2->click();
    ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    const qint64 saved = order->LastSavedTranNo;
    ASSERT_TRUE(order->ConvertTimerDC.fireNow());
    ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    const qint64 dc = lastOf(94);
    EXPECT_EQ(column(saved, QStringLiteral("text9")), "1");
    EXPECT_EQ(column(saved, QStringLiteral("text10")), "");
    struct Column {
        const char* name;
        const char* value;
    };
    const Column challanColumns[] = {
        {"D1", "PO-77"},   {"D1Date", "12-12-2026"}, {"D2", "1"},      {"D2Date", "12-12-2026"},
        {"text6", "12:00:00 PM"}, {"EmpID", "0"},    {"text7", ""},    {"text10", ""},
        {"tramount", "16080000"}, {"LocationTo", "1"},
    };
    for (const Column& c : challanColumns)
        EXPECT_EQ(column(dc, QString::fromLatin1(c.name)), QString::fromLatin1(c.value)) << c.name;
    EXPECT_TRUE(ledger(dc).isEmpty());
    EXPECT_EQ(aging(dc), "");
    EXPECT_EQ(lines(dc), "1|TEA01|3|0.1|3.1|1350.00|54.00|1296.00|10 x 1|1\n"
                         "2|RICE01|2.5|0|2.5|312.00|0.00|312.00||1");
    EXPECT_EQ(packs(dc), "10|12");

    DeliveryChallans* challan = challanForm();
    ASSERT_TRUE(challan);
    EXPECT_EQ(challan->TranNo->text(), QString::number(dc));
    EXPECT_EQ(challan->D1->text(), "PO-77");
    EXPECT_EQ(challan->D1Dt->text(), "12-12-2026");
    EXPECT_EQ(cell(challan, 0, CrtnCol), "3");
    type(challan->Vehicle, QStringLiteral("LES-4471"));

    // The challan is saved again by its conversion and keeps the order's number and time.
    challan->ConvertBttn4->click();
    ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    ASSERT_TRUE(challan->ConvertTimerInvoice2.fireNow());
    ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    EXPECT_EQ(column(dc, QStringLiteral("text7")), "LES-4471");
    EXPECT_EQ(column(dc, QStringLiteral("D2")), "1");
    EXPECT_EQ(column(dc, QStringLiteral("text6")), "12:00:00 PM");
    EXPECT_EQ(column(dc, QStringLiteral("text10")), "1");
    const qint64 inv = lastOf(32);
    EXPECT_EQ(ledger(inv), (QStringList{QStringLiteral("%1|Retail Mart|1608.00|").arg(customer),
                                        "40001001|Sales||1608.00"}));
    EXPECT_EQ(aging(inv), QStringLiteral("1|1|2026-12-12|%1|32|1608.00|0.00").arg(customer));
    EXPECT_EQ(column(inv, QStringLiteral("D2")), "1");
    EXPECT_EQ(column(inv, QStringLiteral("D2Date")), "12-12-2026");
    EXPECT_EQ(column(inv, QStringLiteral("partycode")), "40001001");
    // From challan to invoice the packing text stays behind, as that route always had it.
    EXPECT_EQ(lines(inv), "1|TEA01|3|0.1|3.1|1350.00|54.00|1296.00||1\n"
                          "2|RICE01|2.5|0|2.5|312.00|0.00|312.00||1");
    // The order's own invoice mark is untouched.
    EXPECT_EQ(column(saved, QStringLiteral("text10")), "");

    // Invoices (22) or challans (23) move stock, never both; an order never does.
    struct Setting {
        int stockMovement;
        double tea;
    };
    for (const Setting s : {Setting{22, -3.1}, Setting{23, -3.1}}) {
        const auto balance = shell::stockBalance(db.conn(), tea, 1, appdb::CountedKinds::forSetting(s.stockMovement));
        ASSERT_TRUE(balance) << s.stockMovement;
        EXPECT_DOUBLE_EQ(*balance, s.tea) << s.stockMovement;
    }
}

// An order or a challan that already names its live invoice makes a second one only after a
// question naming it, No the default and No writing nothing; a mark naming a cancelled or
// deleted invoice converts at once, as the first time.
TEST_F(OrderConvert, ASecondInvoiceFromTheSameSourceIsAskedForFirst)
{
    const auto dataVersion = [this] { return db.conn().scalar(QStringLiteral("PRAGMA data_version")).toLongLong(); };
    const auto showSaved = [](EntryForm* f, qint64 tranNo) {
        f->PrevBttn->click();
        return f->TranNo->text() == QString::number(tranNo) && !f->AddMode;
    };
    enterWorkedOrder();
    order->ConvertBttn4->click();
    const qint64 saved = order->LastSavedTranNo;
    ASSERT_TRUE(order->ConvertTimerInvoiceSimple.fireNow());
    ASSERT_EQ(kinds(32), 1);
    ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();

    // Refused: nothing is saved or converted, the order stays on the screen.
    ASSERT_TRUE(showSaved(order, saved));
    const qint64 version = dataVersion();
    svc.queueAnswer(ui::Button::No);
    order->ConvertBttn4->click();
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().title, "Convert Again");
    EXPECT_EQ(svc.lastMessage().text, "This sale order was converted to Sale Invoice No. 1. Convert it again?");
    EXPECT_EQ(svc.lastMessage().icon, ui::Icon::Question);
    EXPECT_EQ(svc.lastMessage().defaultButton, ui::Button::No);
    EXPECT_EQ(dataVersion(), version);
    EXPECT_FALSE(order->ConvertTimerInvoiceSimple.isArmed());
    EXPECT_EQ(order->TranNo->text(), QString::number(saved));
    EXPECT_TRUE(order->ConvertBttn4->isEnabled());

    // A challan is no second invoice: the order's other button is not asked about.
    svc.clearRecords();
    order->ConvertBttn2->click();
    ASSERT_TRUE(order->ConvertTimerDC.fireNow());
    EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    EXPECT_EQ(kinds(94), 1);

    // Accepted: the second invoice, and the order names it.
    ASSERT_TRUE(showSaved(order, saved));
    svc.clearRecords();
    svc.queueAnswer(ui::Button::Yes);
    order->ConvertBttn4->click();
    ASSERT_TRUE(order->ConvertTimerInvoiceSimple.fireNow());
    EXPECT_EQ(svc.messageTitles(), QStringList{"Convert Again"});
    EXPECT_EQ(kinds(32), 2);
    EXPECT_EQ(column(saved, QStringLiteral("text10")), "2");

    // The invoice it names cancelled, then deleted: converted without a question.
    struct Gone {
        const char* name;
        std::function<void(qint64 invoice)> make;
        const char* mark; // the order's invoice number after the conversion
        qint64 invoices;
    };
    const Gone gone[] = {
        {"cancelled", [this](qint64 invoice) { db.setCancelled(invoice, true); }, "3", 3},
        {"deleted",
         [this](qint64 invoice) {
             db.conn().execute(QStringLiteral("DELETE FROM Transactions WHERE TranNo = ?"), {invoice});
         },
         "3", 3},
    };
    for (const Gone& g : gone) {
        SCOPED_TRACE(g.name);
        g.make(lastOf(32));
        ASSERT_TRUE(showSaved(order, saved));
        svc.clearRecords();
        order->ConvertBttn4->click();
        ASSERT_TRUE(order->ConvertTimerInvoiceSimple.fireNow());
        EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        EXPECT_EQ(kinds(32), g.invoices);
        EXPECT_EQ(column(saved, QStringLiteral("text10")), QString::fromLatin1(g.mark));
    }

    // The challan converted into its invoice is asked about the same way.
    DeliveryChallans* challan = challanForm();
    ASSERT_TRUE(challan);
    const qint64 dc = lastOf(94);
    ASSERT_EQ(challan->TranNo->text(), QString::number(dc)); // as the order's conversion showed it
    challan->ConvertBttn4->click();
    ASSERT_TRUE(challan->ConvertTimerInvoice2.fireNow());
    const QString named = column(dc, QStringLiteral("text10"));
    ASSERT_EQ(named, "4");
    ASSERT_TRUE(showSaved(challan, dc));
    svc.clearRecords();
    const qint64 before = dataVersion();
    svc.queueAnswer(ui::Button::No);
    challan->ConvertBttn4->click();
    EXPECT_EQ(svc.lastMessage().text, "This delivery challan was converted to Sale Invoice No. 4. Convert it again?");
    EXPECT_EQ(dataVersion(), before);
    EXPECT_FALSE(challan->ConvertTimerInvoice2.isArmed());
}

TEST_F(OrderConvert, RefusedClicksWriteNothing)
{
    const int clerk = db.addUser(QStringLiteral("Clerk"));
    db.setRightWithheld(93, clerk, true);
    db.setRightWithheld(90, clerk, true);
    struct Case {
        const char* name;
        QPushButton* SaleOrders::*button;
        std::function<void()> change;
        const char* message; // a trailing '*' matches any end
    };
    const std::vector<Case> cases = {
        {"cancelled, into an invoice", &SaleOrders::ConvertBttn4, [this] { order->CancelOption->click(); },
         "Cannot Save: This sale order is cancelled. A cancelled sale order cannot be converted."},
        {"cancelled, into a challan", &SaleOrders::ConvertBttn2, [this] { order->CancelOption->click(); },
         "Cannot Save: This sale order is cancelled. A cancelled sale order cannot be converted."},
        {"right 93", &SaleOrders::ConvertBttn4, [this, clerk] { parent->KLVXUser = std::uint8_t(clerk); },
         "Not Allowed: You do not have access to *"},
        {"right 90", &SaleOrders::ConvertBttn2, [this, clerk] { parent->KLVXUser = std::uint8_t(clerk); },
         "Not Allowed: You do not have access to New Delivery Challans"},
        {"after the year", &SaleOrders::ConvertBttn4,
         [] { text::Clock::setFixed(QDateTime(QDate(2027, 7, 1), QTime(8, 0))); },
         "Cannot Save: Transaction date cannot be after ending date of financial year."},
        {"a check of the save", &SaleOrders::ConvertBttn2, [this] { order->D1->clear(); },
         "Cannot Save: Select a correct sale order customer reference no."},
    };
    const qint64 before = allRows(); // the delivered book's own rows
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fixtures::agreeToDiscard(svc, order);
        order->CancelBttn->click();
        enterWorkedOrder();
        k.change();
        svc.clearRecords();
        (order->*k.button)->click();
        ASSERT_EQ(svc.messages().size(), 1);
        const QString expected = QString::fromLatin1(k.message);
        if (expected.endsWith(QLatin1Char('*')))
            EXPECT_TRUE(lastMessage().startsWith(expected.chopped(1))) << lastMessage().toStdString();
        else
            EXPECT_EQ(lastMessage(), expected);
        EXPECT_EQ(allRows(), before);
        EXPECT_FALSE(order->ConvertTimerInvoiceSimple.isArmed());
        EXPECT_FALSE(order->ConvertTimerDC.isArmed());
        EXPECT_EQ(cell(order, 0, ItemCodeCol), "TEA01");
        EXPECT_TRUE(order->SaveBttn->isEnabled());
        parent->KLVXUser = 1;
        text::Clock::setFixed(QDateTime(db.today(), QTime(12, 0)));
    }
    EXPECT_EQ(allRows(), before);

    // The challan's button refuses a cancelled challan the same way.
    DeliveryChallans* challan = openChallans();
    ASSERT_TRUE(challan);
    enterWorkedLines(challan);
    challan->CancelOption->click();
    svc.clearRecords();
    challan->ConvertBttn4->click();
    EXPECT_EQ(lastMessage(),
              "Cannot Save: This delivery challan is cancelled. A cancelled delivery challan cannot be converted.");
    EXPECT_EQ(allRows(), before);
}

TEST_F(OrderConvert, AFailureHalfWayWritesNoRowAndShowsTheSavedOrderAgain)
{
    db.conn().execute(QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON AgingDr "
                                     "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    enterWorkedOrder();
    order->ConvertBttn4->click();
    const qint64 saved = order->LastSavedTranNo;
    const qint64 before = allRows();
    ASSERT_TRUE(order->ConvertTimerInvoiceSimple.fireNow());
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().title, "Cannot Save");
    EXPECT_TRUE(svc.lastMessage().text.contains(QStringLiteral("disk full"))) << lastMessage().toStdString();
    EXPECT_EQ(allRows(), before);
    EXPECT_EQ(kinds(32), 0);
    EXPECT_EQ(column(saved, QStringLiteral("text10")), "");
    EXPECT_EQ(invoiceForm(), nullptr);
    EXPECT_FALSE(order->AddMode);
    EXPECT_EQ(order->TranNo->text(), QString::number(saved));
    EXPECT_TRUE(order->isEnabled());
    EXPECT_TRUE(order->ConvertBttn4->isEnabled());
}

} // namespace

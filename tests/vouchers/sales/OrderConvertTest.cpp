// The conversions of a sale order into a sale invoice or a delivery challan, and of a challan
// into a sale invoice, driven from the windows: the worked example's postings, the marks left
// on the source, the stock counted once whatever the stock-movement setting, the refusals
// before anything is written, a failure half-way that leaves no row, and a re-key's reach into
// what was made from the re-keyed document, on screen and in print.

#include "OrderFixture.h"

#include "fixtures/AgingAgreement.h"
#include "fixtures/DeliveredSession.h"
#include "fixtures/RekeyElsewhere.h"
#include "platform/db/Connection.h"
#include "platform/report/PreviewDialog.h"
#include "platform/text/Clock.h"
#include "platform/ui/CellRefusals.h"
#include "shell/ShellRules.h"
#include "shell/StockBalance.h"
#include "vouchers/common/ConversionRules.h"
#include "vouchers/common/RecordCycle.h"
#include "vouchers/sales/InvoicePrintRules.h"

#include <QDialog>
#include <QLabel>
#include <QRegularExpression>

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

    // The session of another copy of the program on the same book.
    static SessionValues elsewhere() { return fixtures::deliveredSession(); }

    // The saved order `tranNo` shown again in the order window, brought to the front, the
    // messages so far forgotten.
    void showOrderAgain(qint64 tranNo)
    {
        ASSERT_TRUE(handOverDocument(*parent, QString::fromLatin1(SaleOrderWindow), tranNo));
        fixtures::activateWindow(order);
        svc.clearRecords();
    }

    // Saves `form` by a click on Save, the remarks box left as a user leaves it.
    template <class Form> static void clickSave(Form* form)
    {
        form->Desc->setFocus();
        form->SaveBttn->click();
    }

    // Saves `form`, brought to the front, by Ctrl+S in its remarks box.
    template <class Form> static void saveByCtrlS(Form* form)
    {
        fixtures::activateWindow(form);
        form->Desc->setFocus();
        QTest::keyClick(form->Desc, Qt::Key_S, Qt::ControlModifier);
    }
    QDateTime noon() const { return QDateTime(db.today(), QTime(12, 0)); }

    // The worked order converted into a challan that delivers two of its three cartons of tea,
    // typed in the challan's window and not yet saved; the order's key.
    qint64 orderDeliveredInPart()
    {
        enterWorkedOrder();
        order->ConvertBttn2->click();
        const qint64 saved = order->LastSavedTranNo;
        EXPECT_TRUE(order->ConvertTimerDC.fireNow());
        DeliveryChallans* challan = challanForm();
        EXPECT_TRUE(challan && typeCell(challan, 0, CrtnCol, QStringLiteral("2")));
        return saved;
    }

    // A challan of the worked lines saved in its window; its key.
    qint64 savedChallan()
    {
        DeliveryChallans* challan = openChallans();
        if (!challan)
            return 0;
        challan->NewRecord();
        enterWorkedLines(challan);
        clickSave(challan);
        return challan->LastSavedTranNo;
    }

    // What the line under the grid of `f` says; empty when it is hidden.
    static QString lineSays(EntryForm* f)
    {
        const QLabel* line = ui::CellRefusals::of(f->Grid)->messageLine();
        return line && line->isVisible() ? line->text() : QString();
    }

    // The value a printed page shows beside `caption` ("" none).
    static QString printedValue(const QString& page, const char* caption)
    {
        const QRegularExpressionMatch m =
            QRegularExpression(QRegularExpression::escape(QLatin1String(caption)) + QStringLiteral(" \\| ([^|\\n]*)"))
                .match(page);
        return m.hasMatch() ? m.captured(1).trimmed() : QString();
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
// question naming it, No the default and No writing nothing; an order whose invoices are all
// cancelled or deleted converts at once, as the first time.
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

    // An invoiced order counts as billed: its Convert D.C. asks too, No writing nothing, Yes
    // delivering what was invoiced.
    svc.clearRecords();
    svc.queueAnswer(ui::Button::No);
    order->ConvertBttn2->click();
    EXPECT_EQ(svc.messageTitles(), QStringList{"Convert Again"});
    EXPECT_EQ(svc.lastMessage().text, "This sale order was converted to Sale Invoice No. 1. Convert it again?");
    EXPECT_EQ(svc.lastMessage().defaultButton, ui::Button::No);
    EXPECT_FALSE(order->ConvertTimerDC.isArmed());
    EXPECT_EQ(dataVersion(), version);
    EXPECT_EQ(kinds(94), 0);
    svc.clearRecords();
    svc.queueAnswer(ui::Button::Yes);
    order->ConvertBttn2->click();
    ASSERT_TRUE(order->ConvertTimerDC.fireNow());
    EXPECT_EQ(svc.messageTitles(), QStringList{"Convert Again"});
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

    // Its invoices cancelled, then the live one deleted: asked only about its live challan.
    struct Gone {
        const char* name;
        std::function<void(qint64 invoice)> make;
        const char* mark; // the order's invoice number after the conversion
        qint64 invoices;
    };
    const Gone gone[] = {
        {"cancelled",
         [this](qint64) { db.conn().execute(QStringLiteral("UPDATE Transactions SET Cancel = 1 WHERE TranType = 32")); },
         "3", 3},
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
        svc.queueAnswer(ui::Button::Yes);
        order->ConvertBttn4->click();
        ASSERT_TRUE(order->ConvertTimerInvoiceSimple.fireNow());
        EXPECT_EQ(svc.messageTitles(), QStringList{"Convert Again"});
        EXPECT_EQ(svc.messages().value(0).text,
                  "This sale order was converted to Delivery Challan No. 1. Convert it again?");
        EXPECT_EQ(kinds(32), g.invoices);
        EXPECT_EQ(column(saved, QStringLiteral("text10")), QString::fromLatin1(g.mark));
    }

    // The challan converted into its invoice is asked about the same way: first about the
    // order's own invoice, then about its own.
    DeliveryChallans* challan = challanForm();
    ASSERT_TRUE(challan);
    const qint64 dc = lastOf(94);
    ASSERT_EQ(challan->TranNo->text(), QString::number(dc)); // as the order's conversion showed it
    svc.clearRecords();
    svc.queueAnswer(ui::Button::Yes);
    challan->ConvertBttn4->click();
    ASSERT_TRUE(challan->ConvertTimerInvoice2.fireNow());
    EXPECT_EQ(svc.messages().value(0).text, "This delivery challan was made from Sale Order No. 1, which was "
                                            "converted to Sale Invoice No. 3. Convert it again?");
    const QString named = column(dc, QStringLiteral("text10"));
    ASSERT_EQ(named, "4");
    ASSERT_TRUE(showSaved(challan, dc));
    svc.clearRecords();
    const qint64 before = dataVersion();
    svc.queueAnswer(ui::Button::No);
    challan->ConvertBttn4->click();
    EXPECT_EQ(svc.lastMessage().text, "This delivery challan was converted to Sale Invoice No. 4 and was made from "
                                      "Sale Order No. 1, which was converted to Sale Invoice No. 3. Convert it again?");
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

// A mark follows its invoice: an order's or a challan's invoice number, and the number a challan
// made from an invoice keeps of it, name the invoice by its serial as it stands once the invoice
// is given another one, even where the marked document stood open in its window meanwhile and
// is saved from there; converting it again asks about the invoice by that serial.
TEST_F(OrderConvert, AMarkFollowsItsInvoiceToItsNewSerial)
{
    struct Case {
        const char* name;
        const char* holderWindow; // the marked document's window
        std::function<std::pair<qint64, qint64>()> convert; // the marked document, the invoice
        const char* question;
    };
    const Case cases[] = {
        {"order converted into the invoice", SaleOrderWindow,
         [this] {
             enterWorkedOrder();
             order->ConvertBttn4->click();
             const qint64 saved = order->LastSavedTranNo;
             EXPECT_TRUE(order->ConvertTimerInvoiceSimple.fireNow());
             return std::pair{saved, lastOf(32)};
         },
         "This sale order was converted to Sale Invoice No. 30. Convert it again?"},
        {"challan converted into the invoice", DeliveryChallanWindow,
         [this] {
             DeliveryChallans* challan = openChallans();
             challan->NewRecord();
             enterWorkedLines(challan);
             challan->ConvertBttn4->click();
             const qint64 saved = challan->LastSavedTranNo;
             EXPECT_TRUE(challan->ConvertTimerInvoice2.fireNow());
             return std::pair{saved, lastOf(32)};
         },
         "This delivery challan was converted to Sale Invoice No. 30. Convert it again?"},
        {"challan made from the invoice", DeliveryChallanWindow,
         [this] {
             SaleInvoicesSimple* invoice = openForm();
             invoice->NewRecord(); // its serial as the book stands now
             enterWorkedInvoice(invoice);
             invoice->ConvertBttn2->click();
             const qint64 saved = invoice->LastSavedTranNo;
             EXPECT_TRUE(invoice->ConvertTimerDC.fireNow());
             return std::pair{lastOf(94), saved};
         },
         "This delivery challan was made from Sale Invoice No. 30. Convert it again?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.conn().execute(QStringLiteral("DELETE FROM Transactions WHERE TranType IN (32, 93, 94)"));
        const auto [holder, invoice] = c.convert();
        ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        ASSERT_EQ(column(holder, QStringLiteral("text10")), "1");
        // The marked document open in its window while the invoice is given serial 30.
        auto* marked = qobject_cast<EntryForm*>(handOverDocument(*parent, QString::fromLatin1(c.holderWindow), holder));
        ASSERT_TRUE(marked);
        ASSERT_EQ(marked->TextBoxes.value(10)->text(), "1");
        auto* f = qobject_cast<EntryForm*>(handOverDocument(*parent, QString::fromLatin1(SaleInvoiceWindow), invoice));
        ASSERT_TRUE(f);
        svc.clearRecords();
        type(f->DocNo, QStringLiteral("30"));
        clickSave(f);
        ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        EXPECT_EQ(column(holder, QStringLiteral("text10")), "30");

        // Saved from the window that still shows the old number, the mark stays as it stands.
        saveByCtrlS(marked);
        ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        EXPECT_EQ(column(holder, QStringLiteral("text10")), "30");
        ASSERT_TRUE(handOverDocument(*parent, QString::fromLatin1(c.holderWindow), holder));
        EXPECT_EQ(marked->TextBoxes.value(10)->text(), "30");

        // Converting it again asks about the invoice by its serial; No writes nothing.
        const qint64 rows = allRows();
        svc.queueAnswer(ui::Button::No);
        marked->ConvertBttn4->click();
        EXPECT_EQ(svc.messageTitles(), QStringList{"Convert Again"});
        EXPECT_EQ(svc.lastMessage().text, QString::fromLatin1(c.question));
        EXPECT_EQ(allRows(), rows);
        EXPECT_EQ(kinds(32), 1);
        marked->NewRecord();
        svc.clearRecords();
    }
}

// An order delivered in part by its challan is asked about before a second challan, as before a
// second invoice: No the default, and No writes nothing.
TEST_F(OrderConvert, AnOrderDeliveredInPartIsAskedAboutBeforeASecondChallan)
{
    const qint64 saved = orderDeliveredInPart();
    DeliveryChallans* challan = challanForm();
    ASSERT_TRUE(challan);
    clickSave(challan);
    ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    ASSERT_EQ(column(saved, QStringLiteral("text9")), "1");

    ASSERT_NO_FATAL_FAILURE(showOrderAgain(saved));
    const qint64 rows = allRows();
    svc.queueAnswer(ui::Button::No);
    order->ConvertBttn2->click();
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().title, "Convert Again");
    EXPECT_EQ(svc.lastMessage().text, "This sale order was converted to Delivery Challan No. 1. Convert it again?");
    EXPECT_EQ(svc.lastMessage().defaultButton, ui::Button::No);
    EXPECT_FALSE(order->ConvertTimerDC.isArmed());
    EXPECT_EQ(allRows(), rows);
    EXPECT_EQ(kinds(94), 1);
}

// A challan converted into an invoice that stands is not cancelled or deleted unasked: the
// invoice bills its goods. The question names the invoice, No the default and No writing
// nothing; Yes goes on as before.
TEST_F(OrderConvert, AnInvoicedChallanIsCancelledOrDeletedOnlyAfterAQuestion)
{
    struct Case {
        const char* name;
        bool deleting;
        const char* question;
        const char* after; // the challan's Cancel once Yes was answered; "gone" when deleted
    };
    const Case cases[] = {
        {"cancel", false, "This delivery challan was converted to Sale Invoice No. 1. Cancel it all the same?", "1"},
        {"delete", true, "This delivery challan was converted to Sale Invoice No. 1. Delete it all the same?", "gone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.conn().execute(QStringLiteral("DELETE FROM Transactions WHERE TranType IN (32, 94)"));
        DeliveryChallans* challan = openChallans();
        ASSERT_TRUE(challan);
        challan->NewRecord();
        enterWorkedLines(challan);
        challan->ConvertBttn4->click();
        const qint64 dc = challan->LastSavedTranNo;
        ASSERT_TRUE(challan->ConvertTimerInvoice2.fireNow());
        ASSERT_EQ(column(dc, QStringLiteral("text10")), "1");
        ASSERT_TRUE(handOverDocument(*parent, QString::fromLatin1(DeliveryChallanWindow), dc));
        fixtures::activateWindow(challan);

        const auto attempt = [&](ui::Button answer) {
            svc.clearRecords();
            svc.queueAnswer(answer);
            if (c.deleting) {
                if (answer == ui::Button::Yes)
                    svc.queueAnswer(ui::Button::Yes); // the delete's own confirmation
                challan->DelBttn->click();
            } else {
                if (!challan->CancelOption->isChecked())
                    challan->CancelOption->click();
                challan->SaveBttn->click();
            }
        };
        const qint64 rows = allRows();
        attempt(ui::Button::No);
        ASSERT_FALSE(svc.messages().isEmpty());
        EXPECT_EQ(svc.messages().front().title, "Converted Document");
        EXPECT_EQ(svc.messages().front().text, QString::fromLatin1(c.question));
        EXPECT_EQ(svc.messages().front().defaultButton, ui::Button::No);
        EXPECT_EQ(svc.messages().size(), 1);
        EXPECT_EQ(allRows(), rows);
        EXPECT_EQ(column(dc, QStringLiteral("Cancel")), "0");
        EXPECT_EQ(challan->TranNo->text(), QString::number(dc));

        attempt(ui::Button::Yes);
        EXPECT_EQ(svc.messages().front().text, QString::fromLatin1(c.question));
        const bool gone = count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE TranNo = ?"), {dc}) == 0;
        EXPECT_EQ(gone ? QStringLiteral("gone") : column(dc, QStringLiteral("Cancel")), QString::fromLatin1(c.after));
        EXPECT_EQ(kinds(32), 1);
    }
}

// The mark is read again inside the conversion: a second copy of the program that converted the
// order after the question (or where none was needed) has the conversion refused, saying what
// happened, nothing written and the order shown again.
TEST_F(OrderConvert, AConversionMadeMeanwhileElsewhereIsRefused)
{
    struct Case {
        const char* name;
        bool convertedBefore; // the order names its invoice 1 before the click: asked, Yes
        const char* refusal;
        qint64 invoices;      // after the other copy's conversion
    };
    const Case cases[] = {
        {"no question needed", false, "This sale order was converted to Sale Invoice No. 1 meanwhile elsewhere.", 1},
        {"after the question", true, "This sale order was converted to Sale Invoice No. 2 meanwhile elsewhere.", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.conn().execute(QStringLiteral("DELETE FROM Transactions WHERE TranType IN (32, 93)"));
        order->NewRecord();
        enterWorkedOrder();
        qint64 saved = 0;
        svc.clearRecords();
        if (c.convertedBefore) {
            order->ConvertBttn4->click();
            saved = order->LastSavedTranNo;
            ASSERT_TRUE(order->ConvertTimerInvoiceSimple.fireNow());
            ASSERT_NO_FATAL_FAILURE(showOrderAgain(saved));
            svc.queueAnswer(ui::Button::Yes);
        }
        order->ConvertBttn4->click();
        EXPECT_EQ(svc.messageTitles(), c.convertedBefore ? QStringList{"Convert Again"} : QStringList());
        saved = order->LastSavedTranNo;
        ASSERT_TRUE(order->ConvertTimerInvoiceSimple.isArmed());
        // The other copy asked its user too where the order named invoice 1.
        convertDocument(db.conn(), saleOrderToInvoice(), saved, elsewhere(), noon(),
                        c.convertedBefore ? std::vector<qint64>{lastOf(32)} : std::vector<qint64>());
        ASSERT_EQ(kinds(32), c.invoices);

        const qint64 rows = allRows();
        svc.clearRecords();
        ASSERT_TRUE(order->ConvertTimerInvoiceSimple.fireNow());
        EXPECT_EQ(lastMessage(), QStringLiteral("Cannot Save: ") + QString::fromLatin1(c.refusal));
        EXPECT_EQ(allRows(), rows);
        EXPECT_EQ(kinds(32), c.invoices);
        EXPECT_EQ(order->TranNo->text(), QString::number(saved));
        EXPECT_EQ(order->InvoiceNo->text(), QString::number(c.invoices));
    }
}

// An order whose challan was invoiced is billed already: converting the order itself into an
// invoice would bill the goods twice. Asked first, naming the challan and its invoice; No writes
// nothing, Yes converts and the conversion is not taken for one made meanwhile.
TEST_F(OrderConvert, AnOrderWhoseChallanIsInvoicedIsAskedAboutBeforeAnInvoice)
{
    const qint64 saved = orderDeliveredInPart();
    DeliveryChallans* challan = challanForm();
    ASSERT_TRUE(challan);
    challan->ConvertBttn4->click();
    ASSERT_TRUE(challan->ConvertTimerInvoice2.fireNow());
    ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    ASSERT_EQ(kinds(32), 1);
    ASSERT_EQ(column(saved, QStringLiteral("text10")), "");

    ASSERT_NO_FATAL_FAILURE(showOrderAgain(saved));
    const qint64 rows = allRows();
    svc.queueAnswer(ui::Button::No);
    order->ConvertBttn4->click();
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().title, "Convert Again");
    EXPECT_EQ(svc.lastMessage().text, "This sale order was converted to Delivery Challan No. 1, which was converted "
                                      "to Sale Invoice No. 1. Convert it again?");
    EXPECT_EQ(svc.lastMessage().defaultButton, ui::Button::No);
    EXPECT_FALSE(order->ConvertTimerInvoiceSimple.isArmed());
    EXPECT_EQ(allRows(), rows);

    svc.clearRecords();
    svc.queueAnswer(ui::Button::Yes);
    order->ConvertBttn4->click();
    ASSERT_TRUE(order->ConvertTimerInvoiceSimple.fireNow());
    EXPECT_EQ(svc.messageTitles(), QStringList{"Convert Again"});
    EXPECT_EQ(kinds(32), 2);
    EXPECT_EQ(column(saved, QStringLiteral("text10")), "2");
    EXPECT_EQ(fixtures::agingLedgerDisagreements(db.conn()), QStringList());
}

// A document converted again while its first conversion stood cancelled: bringing the first out
// of cancellation would deliver or bill the source twice. Asked first, naming the source and its
// live conversion, No the default and No writing nothing; Yes saves it. A source naming nothing
// else is not asked about.
TEST_F(OrderConvert, UncancellingAConversionWhoseSourceWasConvertedAgainIsAskedFirst)
{
    struct Case {
        const char* name;
        const char* window; // where the first conversion is brought back
        std::function<qint64()> make; // the first conversion, cancelled; its key
        const char* question; // "" none
    };
    const SessionValues session = elsewhere();
    const Case cases[] = {
        {"invoice made from a challan", SaleInvoiceWindow,
         [&] {
             const qint64 dc = savedChallan();
             const qint64 first = convertDocument(db.conn(), challanToSaleInvoice(), dc, session, noon()).tranNo;
             db.setCancelled(first, true);
             convertDocument(db.conn(), challanToSaleInvoice(), dc, session, noon());
             return first;
         },
         "Sale Invoice No. 1 was made from Delivery Challan No. 1, which was converted to Sale Invoice No. 2. "
         "Undo its cancellation all the same?"},
        {"challan made from an invoice", DeliveryChallanWindow,
         [&] {
             SaleInvoicesSimple* invoice = openForm();
             invoice->NewRecord();
             enterWorkedInvoice(invoice);
             clickSave(invoice);
             const qint64 inv = invoice->LastSavedTranNo;
             const qint64 first = convertDocument(db.conn(), saleInvoiceToChallan(), inv, session, noon()).tranNo;
             db.setCancelled(first, true);
             convertDocument(db.conn(), saleInvoiceToChallan(), inv, session, noon());
             return first;
         },
         "Delivery Challan No. 1 was made from Sale Invoice No. 1, which was converted to Delivery Challan "
         "No. 2. Undo its cancellation all the same?"},
        {"invoice whose challan was not converted again", SaleInvoiceWindow,
         [&] {
             const qint64 dc = savedChallan();
             const qint64 first = convertDocument(db.conn(), challanToSaleInvoice(), dc, session, noon()).tranNo;
             db.setCancelled(first, true);
             return first;
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.conn().execute(QStringLiteral("DELETE FROM Transactions WHERE TranType IN (32, 94)"));
        svc.clearRecords();
        const qint64 first = c.make();
        ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        auto* f = qobject_cast<EntryForm*>(handOverDocument(*parent, QString::fromLatin1(c.window), first));
        ASSERT_TRUE(f);
        fixtures::activateWindow(f);
        ASSERT_TRUE(f->CancelOption->isChecked());
        f->CancelOption->click();
        const qint64 rows = allRows();
        if (*c.question) {
            svc.clearRecords();
            svc.queueAnswer(ui::Button::No);
            f->SaveBttn->click();
            ASSERT_EQ(svc.messages().size(), 1);
            EXPECT_EQ(svc.lastMessage().title, "Converted Document");
            EXPECT_EQ(svc.lastMessage().text, QString::fromLatin1(c.question));
            EXPECT_EQ(svc.lastMessage().defaultButton, ui::Button::No);
            EXPECT_EQ(column(first, QStringLiteral("Cancel")), "1");
            EXPECT_EQ(allRows(), rows);
            EXPECT_EQ(f->TranNo->text(), QString::number(first));
            svc.queueAnswer(ui::Button::Yes);
        }
        svc.clearRecords();
        f->SaveBttn->click();
        EXPECT_EQ(svc.messageTitles(), *c.question ? QStringList{"Converted Document"} : QStringList());
        EXPECT_EQ(column(first, QStringLiteral("Cancel")), "0");
        EXPECT_EQ(fixtures::agingLedgerDisagreements(db.conn()), QStringList());
    }
}

// A challan open in a window while another copy of the program cancels it: its Convert Invoice
// saves nothing of what the window shows and converts nothing; the window shows the cancel and
// says so under the grid; asked first where it names a live invoice, and stopped all the same
// after Yes.
TEST_F(OrderConvert, AStaleWindowsConvertRefusesASourceCancelledElsewhere)
{
    for (const bool invoiced : {false, true}) {
        SCOPED_TRACE(invoiced ? "invoiced" : "not invoiced");
        db.conn().execute(QStringLiteral("DELETE FROM Transactions WHERE TranType IN (32, 94)"));
        const qint64 dc = savedChallan();
        ASSERT_NE(dc, 0);
        if (invoiced)
            convertDocument(db.conn(), challanToSaleInvoice(), dc, elsewhere(), noon());
        auto* challan = qobject_cast<DeliveryChallans*>(
            handOverDocument(*parent, QString::fromLatin1(DeliveryChallanWindow), dc));
        ASSERT_TRUE(challan);
        fixtures::activateWindow(challan);
        ASSERT_FALSE(challan->CancelOption->isChecked());
        {
            // The other copy, on its own connection to the same book file, cancels the challan.
            db::Connection other(db.path());
            db::Transaction work(other);
            other.execute(QStringLiteral("UPDATE Transactions SET Cancel = 1 WHERE TranNo = ?"), {dc});
            work.commit();
        }
        const qint64 rows = allRows();
        const qint64 invoicesBefore = kinds(32);
        svc.clearRecords();
        if (invoiced)
            svc.queueAnswer(ui::Button::Yes);
        challan->ConvertBttn4->click();
        EXPECT_FALSE(challan->ConvertTimerInvoice2.isArmed());
        QStringList expected;
        if (invoiced)
            expected << QStringLiteral("Convert Again: This delivery challan was converted to Sale Invoice No. 1. "
                                       "Convert it again?");
        QStringList shown;
        for (const auto& m : svc.messages())
            shown << m.title + QStringLiteral(": ") + m.text;
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(lineSays(challan), QStringLiteral("Not saved: changed elsewhere meanwhile: Cancel now ticked. Check "
                                                    "it and save again."));
        EXPECT_TRUE(challan->CancelOption->isChecked());
        EXPECT_EQ(column(dc, QStringLiteral("Cancel")), "1");
        EXPECT_EQ(kinds(32), invoicesBefore);
        EXPECT_EQ(allRows(), rows);
        challan->NewRecord();
    }
}

// The references a conversion leaves follow either document to its new serial: an order's
// serial in its challan's D2 as in the invoice made from it; the challan window open across the
// re-key writes the carried number, not the one it loaded.
TEST_F(OrderConvert, AnOrdersNewSerialFollowsToTheChallanMadeFromIt)
{
    enterWorkedOrder();
    order->ConvertBttn2->click();
    const qint64 saved = order->LastSavedTranNo;
    ASSERT_TRUE(order->ConvertTimerDC.fireNow());
    const qint64 dc = lastOf(94);
    ASSERT_EQ(column(dc, QStringLiteral("D2")), "1");
    DeliveryChallans* challan = challanForm();
    ASSERT_TRUE(challan);
    ASSERT_EQ(challan->TranNo->text(), QString::number(dc));

    ASSERT_NO_FATAL_FAILURE(showOrderAgain(saved));
    type(order->DocNo, QStringLiteral("30"));
    clickSave(order);
    ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    EXPECT_EQ(column(dc, QStringLiteral("D2")), "30");

    saveByCtrlS(challan);
    ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    EXPECT_EQ(column(dc, QStringLiteral("D2")), "30");
    EXPECT_EQ(column(saved, QStringLiteral("text9")), "1");
}

// A sale order's re-key carries its serial and date to what was made from it, through a challan
// or straight, into every box that names the order, as each holder's window shows it and its
// print prints it: the challan's order number and date, and the order date beside the customer's
// order reference on the challan and the invoice. The challan's own date and the invoice's
// challan date, the day the order was first dated, stay; a date the user typed over keeps its
// text; a challan window standing open across the re-key saves and prints the carried date.
TEST_F(OrderConvert, AnOrdersRekeyReachesEveryBoxThatNamesItOnScreenAndInPrint)
{
    parent->InvoiceType = 1;
    QStringList previews;
    svc.setModalHandler([&previews](QDialog& dialog) {
        if (auto* preview = dynamic_cast<report::PreviewDialog*>(&dialog))
            previews << preview->document().text();
        return int(QDialog::Accepted);
    });
    struct Case {
        const char* name;
        bool throughChallan;
        const char* serial;      // the order's new serial; "" as it is
        QDate date;              // its new date; null as it is
        const char* typedDate;   // typed over the invoice's order date before the re-key; "" none
        bool challanOpen;        // the challan shown in its window across the re-key
        const char* challan;     // window D1/D1Dt, print, stored order number/date
        const char* invoice;     // window D1/D1Dt D2/D2Dt, print
    };
    const QDate day11(2026, 12, 11);
    const Case cases[] = {
        {"through a challan, serial only", true, "5", {}, "", false,
         "CO-1/12-12-2026 printed CO-1/12-12-2026 order 5/12-12-2026",
         "CO-1/12-12-2026 1/12-12-2026 printed CO-1/12-12-2026 1/12-12-2026"},
        {"through a challan, date only", true, "", day11, "", false,
         "CO-1/11-12-2026 printed CO-1/11-12-2026 order 1/11-12-2026",
         "CO-1/11-12-2026 1/12-12-2026 printed CO-1/11-12-2026 1/12-12-2026"},
        {"through a challan, both", true, "5", day11, "", false,
         "CO-1/11-12-2026 printed CO-1/11-12-2026 order 5/11-12-2026",
         "CO-1/11-12-2026 1/12-12-2026 printed CO-1/11-12-2026 1/12-12-2026"},
        {"straight to an invoice, serial only", false, "5", {}, "", false, "",
         "CO-1/12-12-2026 / printed CO-1/12-12-2026 /"},
        {"straight to an invoice, date only", false, "", day11, "", false, "",
         "CO-1/11-12-2026 / printed CO-1/11-12-2026 /"},
        {"straight to an invoice, both", false, "5", day11, "", false, "",
         "CO-1/11-12-2026 / printed CO-1/11-12-2026 /"},
        {"the invoice's order date typed over", true, "5", day11, "10-12-2026", false,
         "CO-1/11-12-2026 printed CO-1/11-12-2026 order 5/11-12-2026",
         "CO-1/10-12-2026 1/12-12-2026 printed CO-1/10-12-2026 1/12-12-2026"},
        {"the challan's window open across the re-key", true, "5", day11, "", true,
         "CO-1/11-12-2026 printed CO-1/11-12-2026 order 5/11-12-2026",
         "CO-1/11-12-2026 1/12-12-2026 printed CO-1/11-12-2026 1/12-12-2026"},
    };
    // The holder `tranNo` printed from its window (shown there afresh, or as it stands), then
    // shown in it again: what the window shows in `boxes`, and what was printed.
    const auto holder = [&](const char* window, qint64 tranNo, bool afresh,
                            std::initializer_list<QLineEdit* EntryForm::*> boxes,
                            std::initializer_list<const char*> captions) {
        auto* f = qobject_cast<EntryForm*>(afresh ? handOverDocument(*parent, QString::fromLatin1(window), tranNo)
                                                  : parent->windows().find(QString::fromLatin1(window)));
        if (!f || f->TranNo->text() != QString::number(tranNo))
            return QStringLiteral("not shown");
        fixtures::activateWindow(f);
        previews.clear();
        f->PrintBill[0]->click();
        const QString page = previews.value(0);
        if (!handOverDocument(*parent, QString::fromLatin1(window), tranNo))
            return QStringLiteral("not shown again");
        QStringList out;
        for (auto it = boxes.begin(); it != boxes.end(); it += 2)
            out << (f->**it)->text() + u'/' + (f->**(it + 1))->text();
        out << QStringLiteral("printed");
        for (auto it = captions.begin(); it != captions.end(); it += 2)
            out << printedValue(page, *it) + u'/' + printedValue(page, *(it + 1));
        return out.join(u' ');
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.conn().execute(QStringLiteral("DELETE FROM Transactions WHERE TranType IN (32, 93, 94)"));
        order->NewRecord();
        enterWorkedLines(order);
        type(order->D1, QStringLiteral("CO-1"));
        qint64 dc = 0;
        if (c.throughChallan) {
            order->ConvertBttn2->click();
            ASSERT_TRUE(order->ConvertTimerDC.fireNow());
            dc = lastOf(94);
            DeliveryChallans* challan = challanForm();
            ASSERT_TRUE(challan);
            challan->ConvertBttn4->click();
            ASSERT_TRUE(challan->ConvertTimerInvoice2.fireNow());
        } else {
            order->ConvertBttn4->click();
            ASSERT_TRUE(order->ConvertTimerInvoiceSimple.fireNow());
        }
        ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        const qint64 saved = lastOf(93);
        const qint64 inv = lastOf(32);
        ASSERT_EQ(column(inv, QStringLiteral("D1 || ' ' || D1Date")), "CO-1 12-12-2026");
        if (*c.typedDate) {
            auto* f = qobject_cast<EntryForm*>(handOverDocument(*parent, QString::fromLatin1(SaleInvoiceWindow), inv));
            ASSERT_TRUE(f);
            type(f->D1Dt, QString::fromLatin1(c.typedDate));
            saveByCtrlS(f);
            ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        }
        if (c.challanOpen) {
            ASSERT_TRUE(handOverDocument(*parent, QString::fromLatin1(DeliveryChallanWindow), dc));
            ASSERT_EQ(challanForm()->D1Dt->text(), "12-12-2026");
        }

        ASSERT_NO_FATAL_FAILURE(showOrderAgain(saved));
        if (*c.serial)
            type(order->DocNo, QString::fromLatin1(c.serial));
        if (c.date.isValid())
            order->TrDate->setDate(c.date);
        clickSave(order);
        ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();

        if (dc != 0) {
            const QString shown = holder(DeliveryChallanWindow, dc, !c.challanOpen, {&EntryForm::D1, &EntryForm::D1Dt},
                                         {"Purchase Order No.", "Purchase Order Date"});
            EXPECT_EQ(shown + QStringLiteral(" order ") + column(dc, QStringLiteral("D2 || '/' || D2Date")),
                      QLatin1String(c.challan));
        }
        EXPECT_EQ(holder(SaleInvoiceWindow, inv, true, {&EntryForm::D1, &EntryForm::D1Dt, &EntryForm::D2, &EntryForm::D2Dt},
                         {"Purchase Order No.", "Purchase Order Date", "Delivery Challan No.", "Delivery Challan Date"}),
                  QLatin1String(c.invoice));
        EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        fixtures::activateWindow(order);
    }
}

// A challan or invoice shown in its window while its order or its challan is given another serial
// and date, by another window of the program or by another copy on the same book: what the window
// prints and saves is what it shows. Another window's save reaches the boxes at once and the line
// under the grid says what changed; another copy's is shown by the first Print or Ctrl+S, which
// stops once, saying what changed, and writes nothing; the next one saves and prints what the
// boxes then show. A box the user typed in keeps what was typed, and is saved so.
TEST_F(OrderConvert, AWindowShowsAChangeMadeElsewhereBeforeItPrintsOrSaves)
{
    parent->InvoiceType = 1;
    QStringList previews;
    svc.setModalHandler([&previews](QDialog& dialog) {
        if (auto* preview = dynamic_cast<report::PreviewDialog*>(&dialog))
            previews << preview->document().text();
        return int(QDialog::Accepted);
    });
    enum class Holder { Challan, Invoice };
    enum class Changed { Order, Challan };
    enum class Typed { Nothing, Remark, Date };
    struct Case {
        const char* name;
        Holder holder;
        Changed changed;  // re-keyed: the order to No. 5 or the challan to No. 7, dated 11-12-2026
        bool elsewhere;   // by another copy; else in the program's own window of that document
        Typed typed;      // in the holder's window before the change
        bool print;       // Print; else Ctrl+S
        const char* shown; // the holder's number and date boxes once the change is made
        const char* said;  // the line under the grid then
        const char* stop;  // the line after the first Print or Ctrl+S, which wrote nothing; "" none
        const char* saved; // the boxes at the save, what was printed there and the row saved
    };
    const char* orderFollowed = "Changed elsewhere meanwhile: Purchase Order No. CO-1 Dated 12-12-2026 now reads "
                                "Purchase Order No. CO-1 Dated 11-12-2026.";
    const char* orderStop = "Not saved: changed elsewhere meanwhile: Purchase Order No. CO-1 Dated 12-12-2026 now reads "
                            "Purchase Order No. CO-1 Dated 11-12-2026. Check it and save again.";
    const char* orderPrintStop = "Not saved or printed: changed elsewhere meanwhile: Purchase Order No. CO-1 Dated "
                                 "12-12-2026 now reads Purchase Order No. CO-1 Dated 11-12-2026. Check it and print again.";
    const char* challanStop = "Not saved or printed: changed elsewhere meanwhile: Delivery Challan No. 1 Dated 12-12-2026 "
                              "now reads Delivery Challan No. 7 Dated 11-12-2026. Check it and print again.";
    const Case cases[] = {
        {"challan, its order re-keyed in the order's window, Print", Holder::Challan, Changed::Order, false,
         Typed::Nothing, true, "CO-1/11-12-2026", orderFollowed, "", "CO-1/11-12-2026"},
        {"challan, its order re-keyed by another copy, Print", Holder::Challan, Changed::Order, true, Typed::Nothing,
         true, "CO-1/12-12-2026", "", orderPrintStop, "CO-1/11-12-2026"},
        {"invoice, its order re-keyed by another copy, a remark typed, Ctrl+S", Holder::Invoice, Changed::Order, true,
         Typed::Remark, false, "CO-1/12-12-2026", "", orderStop, "CO-1/11-12-2026"},
        {"invoice, its order re-keyed by another copy, its order date typed over, Ctrl+S", Holder::Invoice,
         Changed::Order, true, Typed::Date, false, "CO-1/10-12-2026", "", "", "CO-1/10-12-2026"},
        {"invoice, its order re-keyed in the order's window, its order date typed over, Print", Holder::Invoice,
         Changed::Order, false, Typed::Date, true, "CO-1/10-12-2026", "", "", "CO-1/10-12-2026"},
        {"invoice, its challan re-keyed in the challan's window, Print", Holder::Invoice, Changed::Challan, false,
         Typed::Nothing, true, "7/11-12-2026",
         "Changed elsewhere meanwhile: Delivery Challan No. 1 Dated 12-12-2026 now reads Delivery Challan No. 7 Dated "
         "11-12-2026.",
         "", "7/11-12-2026"},
        {"invoice, its challan re-keyed by another copy, a remark typed, Print", Holder::Invoice, Changed::Challan,
         true, Typed::Remark, true, "1/12-12-2026", "", challanStop, "7/11-12-2026"},
    };
    const QDate day11(2026, 12, 11);
    const QString remark = QStringLiteral("Deliver by noon");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.conn().execute(QStringLiteral("DELETE FROM Transactions WHERE TranType IN (32, 93, 94)"));
        fixtures::activateWindow(order);
        order->NewRecord();
        enterWorkedLines(order);
        type(order->D1, QStringLiteral("CO-1"));
        order->ConvertBttn2->click();
        ASSERT_TRUE(order->ConvertTimerDC.fireNow());
        const qint64 dc = lastOf(94);
        ASSERT_TRUE(challanForm());
        challanForm()->ConvertBttn4->click();
        ASSERT_TRUE(challanForm()->ConvertTimerInvoice2.fireNow());
        ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        const qint64 saved = lastOf(93);
        const qint64 inv = lastOf(32);

        const bool isChallan = c.holder == Holder::Challan;
        const char* window = isChallan ? DeliveryChallanWindow : SaleInvoiceWindow;
        const qint64 holder = isChallan ? dc : inv;
        auto* f = qobject_cast<EntryForm*>(handOverDocument(*parent, QString::fromLatin1(window), holder));
        ASSERT_TRUE(f);
        fixtures::activateWindow(f);
        const bool ofChallan = c.changed == Changed::Challan;
        QLineEdit* number = ofChallan ? f->D2 : f->D1;
        QLineEdit* date = ofChallan ? f->D2Dt : f->D1Dt;
        const QString columns = ofChallan ? QStringLiteral("D2 || '/' || D2Date") : QStringLiteral("D1 || '/' || D1Date");
        const char* printedNumber = ofChallan ? "Delivery Challan No." : "Purchase Order No.";
        const char* printedDate = ofChallan ? "Delivery Challan Date" : "Purchase Order Date";
        if (c.typed == Typed::Remark)
            type(f->Desc, remark);
        if (c.typed == Typed::Date)
            type(date, QStringLiteral("10-12-2026"));
        const auto boxes = [&] { return number->text() + u'/' + date->text(); };

        const qint64 rekeyed = ofChallan ? dc : saved;
        const qint64 serial = ofChallan ? 7 : 5;
        if (c.elsewhere) {
            fixtures::rekeyElsewhere(db.path(), rekeyed, serial, day11);
        } else {
            auto* other = qobject_cast<EntryForm*>(handOverDocument(
                *parent, QString::fromLatin1(ofChallan ? DeliveryChallanWindow : SaleOrderWindow), rekeyed));
            ASSERT_TRUE(other);
            fixtures::activateWindow(other);
            type(other->DocNo, QString::number(serial));
            other->TrDate->setDate(day11);
            clickSave(other);
            ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        }
        EXPECT_EQ(boxes(), QLatin1String(c.shown));
        EXPECT_EQ(lineSays(f), QLatin1String(c.said));

        // Print or Ctrl+S from the window, until it no longer shows the document (saved).
        fixtures::activateWindow(f);
        previews.clear();
        svc.clearRecords();
        const auto press = [&] {
            if (c.print)
                f->PrintBill[0]->click();
            else
                saveByCtrlS(f);
        };
        const auto stillShown = [&] { return f->shownDocument() && f->shownDocument()->tranNo == holder; };
        QString atSave = boxes();
        press();
        QString stop;
        if (stillShown()) {
            stop = lineSays(f);
            EXPECT_TRUE(previews.isEmpty());
            EXPECT_EQ(column(holder, QStringLiteral("Desc")), QString()) << "written at the stop";
            atSave = boxes();
            press();
        }
        EXPECT_FALSE(stillShown());
        EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        EXPECT_EQ(stop, QLatin1String(c.stop));
        EXPECT_EQ(atSave, QLatin1String(c.saved));
        EXPECT_EQ(column(holder, columns), QLatin1String(c.saved));
        if (c.print) {
            ASSERT_EQ(previews.size(), 1);
            EXPECT_EQ(printedValue(previews.front(), printedNumber) + u'/' + printedValue(previews.front(), printedDate),
                      QLatin1String(c.saved));
        }
        EXPECT_EQ(column(holder, QStringLiteral("Desc")), c.typed == Typed::Remark ? remark : QString());
        for (const char* w : {DeliveryChallanWindow, SaleInvoiceWindow})
            if (auto* open = qobject_cast<EntryForm*>(parent->windows().find(QString::fromLatin1(w))))
                open->NewRecord();
    }
}

// A conversion deleted: its source no longer names it and is pending again, so that a later
// document given the deleted one's serial is not taken for its conversion.
TEST_F(OrderConvert, ADeletedConversionLeavesItsSourcePending)
{
    struct Case {
        const char* name;
        const char* window; // the source's window
        const char* column; // the source's mark
        std::function<qint64()> make; // the source, converted into invoice 1
        std::function<bool()> tick;   // the conversion timer's tick after Convert Invoice
    };
    const SessionValues session = elsewhere();
    const Case cases[] = {
        {"order", SaleOrderWindow, "text10",
         [&] {
             order->NewRecord();
             enterWorkedOrder();
             clickSave(order);
             const qint64 saved = order->LastSavedTranNo;
             convertDocument(db.conn(), saleOrderToInvoice(), saved, session, noon());
             return saved;
         },
         [this] { return order->ConvertTimerInvoiceSimple.fireNow(); }},
        {"challan", DeliveryChallanWindow, "text10",
         [&] {
             const qint64 dc = savedChallan();
             convertDocument(db.conn(), challanToSaleInvoice(), dc, session, noon());
             return dc;
         },
         [this] { return challanForm()->ConvertTimerInvoice2.fireNow(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.conn().execute(QStringLiteral("DELETE FROM Transactions WHERE TranType IN (32, 93, 94)"));
        const qint64 source = c.make();
        ASSERT_EQ(column(source, QString::fromLatin1(c.column)), "1");
        auto* invoice =
            qobject_cast<EntryForm*>(handOverDocument(*parent, QString::fromLatin1(SaleInvoiceWindow), lastOf(32)));
        ASSERT_TRUE(invoice);
        fixtures::activateWindow(invoice);
        svc.clearRecords();
        svc.queueAnswer(ui::Button::Yes);
        invoice->DelBttn->click();
        ASSERT_EQ(kinds(32), 0) << lastMessage().toStdString();
        EXPECT_EQ(column(source, QString::fromLatin1(c.column)), "");

        // Another invoice takes serial 1; the source converts into invoice 2 without a question.
        invoice->NewRecord();
        enterWorkedInvoice(invoice);
        clickSave(invoice);
        ASSERT_EQ(kinds(32), 1);
        auto* f = qobject_cast<EntryForm*>(handOverDocument(*parent, QString::fromLatin1(c.window), source));
        ASSERT_TRUE(f);
        fixtures::activateWindow(f);
        svc.clearRecords();
        f->ConvertBttn4->click();
        ASSERT_TRUE(c.tick());
        EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        EXPECT_EQ(kinds(32), 2);
        EXPECT_EQ(column(source, QString::fromLatin1(c.column)), "2");
        EXPECT_EQ(fixtures::agingLedgerDisagreements(db.conn()), QStringList());
    }
}

// The issue's own steps in the windows: a challan converted into an invoice, given another
// customer and saved, then given serial 7 and saved. The invoice made from it names No. 7 on
// the screen and in print; a new challan of the first customer given serial 1 is none the invoice
// was made from: its Convert Invoice asks nothing and converts.
TEST_F(OrderConvert, ARekeyAfterTheCustomerChangedReachesTheInvoiceMadeFromTheChallan)
{
    const qint64 other = db.addAccount(12001, QStringLiteral("Bilal Stores"));
    parent->AccTimer.arm();
    parent->AccTimer.fireNow();
    DeliveryChallans* challan = openChallans();
    ASSERT_TRUE(challan);
    challan->NewRecord();
    enterWorkedLines(challan);
    challan->ConvertBttn4->click();
    const qint64 dc = challan->LastSavedTranNo;
    ASSERT_TRUE(challan->ConvertTimerInvoice2.fireNow());
    const qint64 inv = lastOf(32);
    const QString dated = db.today().toString(QStringLiteral("dd-MM-yyyy"));
    ASSERT_EQ(column(inv, QStringLiteral("D2")), "1");

    const auto changeAndSave = [&](QLineEdit* box, const QString& text) {
        ASSERT_TRUE(handOverDocument(*parent, QString::fromLatin1(DeliveryChallanWindow), dc));
        fixtures::activateWindow(challan);
        svc.clearRecords();
        type(box, text);
        saveByCtrlS(challan);
        ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    };
    ASSERT_NO_FATAL_FAILURE(changeAndSave(challan->PartyCodeTxt, QString::number(other)));
    ASSERT_NO_FATAL_FAILURE(changeAndSave(challan->DocNo, QStringLiteral("7")));
    ASSERT_EQ(column(dc, QStringLiteral("DocNo") + QStringLiteral(" || ' ' || partycode2")),
              QStringLiteral("7 %1").arg(other));
    EXPECT_EQ(column(inv, QStringLiteral("D2 || ' ' || D2Date")), QStringLiteral("7 ") + dated);
    const std::optional<InvoiceBoxes> printed = readInvoiceBoxes(db.conn(), inv, QStringLiteral("Rupees"));
    ASSERT_TRUE(printed);
    EXPECT_EQ(printed->D2 + QLatin1Char(' ') + printed->D2Dt, QStringLiteral("7 ") + dated);

    challan->NewRecord();
    enterWorkedLines(challan);
    type(challan->DocNo, QStringLiteral("1"));
    svc.clearRecords();
    challan->ConvertBttn4->click();
    ASSERT_TRUE(challan->ConvertTimerInvoice2.fireNow());
    EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    EXPECT_EQ(kinds(32), 2);
    EXPECT_EQ(column(lastOf(32), QStringLiteral("D2")), "1");
    EXPECT_EQ(column(inv, QStringLiteral("D2")), "7");
}

// A new challan given the serial that an invoice of its customer names as its D.C. No.: Convert
// Invoice saves it and then asks, as a saved challan is asked before its save, No the default;
// No leaves it saved and shown, unconverted, Yes converts it. Nobody else wrote meanwhile, and
// nothing says so.
TEST_F(OrderConvert, ANewChallanNamedByAnInvoiceIsAskedAboutAtItsSave)
{
    struct Case {
        ui::Button answer;
        qint64 invoices; // after the answer
        const char* mark; // the challan's Invoice No.
    };
    const Case cases[] = {{ui::Button::No, 1, ""}, {ui::Button::Yes, 2, "2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer == ui::Button::Yes ? "Yes" : "No");
        db.conn().execute(QStringLiteral("DELETE FROM Transactions WHERE TranType IN (32, 94)"));
        SaleInvoicesSimple* invoice = openForm();
        ASSERT_TRUE(invoice);
        fixtures::activateWindow(invoice);
        invoice->NewRecord();
        enterWorkedInvoice(invoice);
        type(invoice->D2, QStringLiteral("3"));
        svc.clearRecords();
        clickSave(invoice);
        ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        ASSERT_EQ(kinds(32), 1);

        DeliveryChallans* challan = openChallans();
        ASSERT_TRUE(challan);
        challan->NewRecord();
        enterWorkedLines(challan);
        type(challan->DocNo, QStringLiteral("3"));
        svc.clearRecords();
        svc.queueAnswer(c.answer);
        challan->ConvertBttn4->click();
        const qint64 dc = challan->LastSavedTranNo;
        ASSERT_EQ(svc.messages().size(), 1);
        EXPECT_EQ(svc.lastMessage().title, "Convert Again");
        EXPECT_EQ(svc.lastMessage().text, "This delivery challan is named by Sale Invoice No. 1. Convert it again?");
        EXPECT_EQ(svc.lastMessage().defaultButton, ui::Button::No);
        EXPECT_EQ(challan->ConvertTimerInvoice2.isArmed(), c.answer == ui::Button::Yes);
        if (c.answer == ui::Button::Yes)
            ASSERT_TRUE(challan->ConvertTimerInvoice2.fireNow());
        else
            EXPECT_EQ(challan->TranNo->text(), QString::number(dc));
        EXPECT_EQ(svc.messages().size(), 1) << lastMessage().toStdString();
        EXPECT_EQ(column(dc, QStringLiteral("DocNo")), "3");
        EXPECT_EQ(kinds(32), c.invoices);
        EXPECT_EQ(column(dc, QStringLiteral("text10")), QString::fromLatin1(c.mark));
        EXPECT_TRUE(challan->isEnabled());
    }
}

} // namespace

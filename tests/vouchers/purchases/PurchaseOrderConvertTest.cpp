// The conversion of a purchase order into a purchase bill, driven from the window: the worked
// example's bill with its postings and payable, the order marked with the bill's number, the
// window held until the tick, the refusals before anything is written, and a failure half-way
// that leaves no row.

#include "PurchaseOrderFixture.h"

#include "fixtures/AgingAgreement.h"
#include "fixtures/RekeyElsewhere.h"
#include "platform/text/Clock.h"
#include "platform/ui/CellRefusals.h"
#include "vouchers/common/RecordCycle.h"

#include <QLabel>
#include <QRegularExpression>

#include <functional>

namespace {

using namespace vouchers;

class PurchaseOrderConvert : public PurchaseOrderTest {
protected:
    void SetUp() override
    {
        PurchaseOrderTest::SetUp();
        if (HasFatalFailure())
            return;
        order = openOrders();
        ASSERT_TRUE(order);
        activate();
    }

    QString aging(qint64 tranNo)
    {
        QStringList rows;
        for (const auto& r : db.conn()
                                 .select(QStringLiteral("SELECT DocNo, DocNo2, VendorInvNo, TranDate, TranDate2, "
                                                        "PartyCode, TranType, TrAmount, Payment, TotPayment, FYID "
                                                        "FROM AgingCr WHERE TranNo = ?"),
                                         {tranNo})
                                 .rows)
            rows << QStringList{r.at(0).toString(), r.at(1).toString(), r.at(2).toString(), r.at(3).toString(),
                                r.at(4).toString(), r.at(5).toString(), r.at(6).toString(), amount(r.at(7)),
                                amount(r.at(8)), amount(r.at(9)), r.at(10).toString()}
                        .join(QLatin1Char('|'));
        return rows.join(QLatin1Char('\n'));
    }

    QString lines(qint64 tranNo)
    {
        QStringList out;
        for (const auto& r : db.conn()
                                 .select(QStringLiteral("SELECT Serial, ItemCode, Crtn, CrtnPcs, Bonus, BonusPcs, "
                                                        "StockIn, Rate, GrossAmt, DiscRate, DiscAmt, ItemValue, "
                                                        "SchemeQty, FOC, PackPcs, Packing, LocationID FROM StockFlow "
                                                        "WHERE TranNo = ? ORDER BY Serial"),
                                         {tranNo})
                                 .rows)
            out << QStringList{r.at(0).toString(),  r.at(1).toString(),  r.at(2).toString(),  r.at(3).toString(),
                               r.at(4).toString(),  r.at(5).toString(),  r.at(6).toString(),  amount(r.at(7)),
                               amount(r.at(8)),     r.at(9).toString(),  amount(r.at(10)),    amount(r.at(11)),
                               r.at(12).toString(), r.at(13).toString(), r.at(14).toString(), r.at(15).toString(),
                               r.at(16).toString()}
                       .join(QLatin1Char('|'));
        return out.join(QLatin1Char('\n'));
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

    PurchaseOrders* order = nullptr;
};

TEST_F(PurchaseOrderConvert, WorkedExampleBecomesABillWithItsPostingsAndPayable)
{
    // An earlier bill of the year: the converted one takes the next number.
    db.addDocument(22, 6, db.today());
    enterWorkedOrder(order);
    order->EmpList->setCurrentIndex(order->EmpList->findText(QStringLiteral("Office Sales")));
    ASSERT_TRUE(order->ConvertBttn3->isEnabled());
    order->ConvertBttn3->click();
    ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    ASSERT_EQ(kinds(92), 1);
    const qint64 saved = order->LastSavedTranNo;
    EXPECT_EQ(saved, lastOf(92));
    EXPECT_EQ(kinds(22), 1);
    // Waiting for the tick the whole window is held, browsing and the settings included, and
    // the saved order stays on the screen.
    EXPECT_TRUE(order->ConvertTimer2.isArmed());
    EXPECT_FALSE(order->isEnabled());
    for (QPushButton* b : {order->PrevBttn, order->NextBttn, order->SetBttn, order->ConvertBttn3})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_EQ(order->TranNo->text(), QString::number(saved));

    ASSERT_TRUE(order->ConvertTimer2.fireNow());
    ASSERT_EQ(kinds(22), 2);
    EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    const qint64 bill = lastOf(22);
    const QString v = QString::number(vendor);
    EXPECT_EQ(ledger(bill),
              (QStringList{"50001002|Purchases|Karachi Traders - Winter stock|2880.00|",
                           v + "|Karachi Traders|Winter stock||2808.00",
                           "50001007|Discounts Received|Karachi Traders - Winter stock||72.00"}));
    // Its row holds the vendor invoice number its header holds (the bill's own serial).
    EXPECT_EQ(aging(bill), QStringLiteral("7|7|7|2026-12-12|2026-12-12|%1|22|2808.00|0.00|0.00|1").arg(v));
    EXPECT_EQ(lines(bill), "1|COF24|3|72|0.25|6|3.25|960.00|2880.00|2.5|72.00|2808.00|12|1|24|24 x 50g|1");
    struct Column {
        const char* name;
        QString value;
    };
    const Column columns[] = {
        {"DocNo", "7"},
        {"TranDate", "2026-12-12"},
        {"DueDate", "2027-01-26"},
        {"Nature", "45"},
        {"EmpID", "2"},
        {"\"Desc\"", "Winter stock"},
        {"D1", "7"},
        {"D1Date", "12-12-2026"},
        {"D2", "1"},
        {"D2Date", "12-12-2026"},
        {"partycode", "50001002"},
        {"partycode2", v},
        {"text1", "Karachi Traders"},
        {"text2", "4 Bolton Market"},
        {"text3", "021-778899"},
        {"text8", ""},
        {"tramount", "28080000"},
        {"Balance", "28080000"},
        {"Received", "0"},
        {"Tax1", "32500"},
        {"Tax2", "30000"},
        {"AdditionalTax", "2500"},
        {"LocationFrom", "1"},
        {"LocationTo", "1"},
        {"Cancel", "0"},
        {"WordsAmt", "two thousand, eight hundred eight and 00/100 only."},
    };
    for (const Column& c : columns)
        EXPECT_EQ(column(bill, QString::fromLatin1(c.name)), c.value) << c.name;
    // The order names its bill and is otherwise as saved; the order form is clear and free.
    EXPECT_EQ(column(saved, QStringLiteral("text9")), "7");
    EXPECT_EQ(column(saved, QStringLiteral("tramount")), "28080000");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SubTransactions WHERE TranNo = ?"), {saved}), 0);
    EXPECT_TRUE(order->isEnabled());
    EXPECT_TRUE(order->AddMode);
    EXPECT_TRUE(order->ConvertBttn3->isEnabled());
    EXPECT_TRUE(order->PrevBttn->isEnabled());
    // The purchase bill form shows the new bill, its pack per carton intact.
    ASSERT_TRUE(shownForm());
    EXPECT_EQ(shownForm()->TranNo->text(), QString::number(bill));
    EXPECT_EQ(shownForm()->D2->text(), "1");
    EXPECT_EQ(shownForm()->Lines->line(0).cell[PackPcsCol], "24");
    // Loading the order again shows the bill's number; a second conversion is asked about
    // first, naming the bill, and on No nothing is written.
    order->PrevBttn->click();
    EXPECT_EQ(order->PInvoice->text(), "7");
    svc.clearRecords();
    svc.queueAnswer(ui::Button::No);
    order->ConvertBttn3->click();
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().title, "Convert Again");
    EXPECT_EQ(svc.lastMessage().text, "This purchase order was converted to Purchase Bill No. 7. Convert it again?");
    EXPECT_EQ(svc.lastMessage().defaultButton, ui::Button::No);
    EXPECT_FALSE(order->ConvertTimer2.isArmed());
    EXPECT_EQ(kinds(22), 2);
    // On Yes it makes a second bill and the order then names it.
    svc.queueAnswer(ui::Button::Yes);
    order->ConvertBttn3->click();
    ASSERT_TRUE(order->ConvertTimer2.fireNow());
    EXPECT_EQ(kinds(22), 3);
    EXPECT_EQ(column(saved, QStringLiteral("text9")), "8");
    EXPECT_EQ(kinds(92), 1);
}

// A negative discount (a line whose discount was typed below 0 in the book) is debited to
// "Discounts Received"; an order without a discount posts two lines.
TEST_F(PurchaseOrderConvert, DiscountLineFollowsTheSignOfTheLinesDiscount)
{
    struct Case {
        const char* name;
        const char* discount; // stored on the saved line
        QStringList ledger;
    };
    const QString v = QString::number(vendor);
    const Case cases[] = {
        {"no discount", "0", {"50001002|Purchases|Karachi Traders - |2880.00|", v + "|Karachi Traders|||2880.00"}},
        {"negative discount",
         "-25",
         {"50001002|Purchases|Karachi Traders - |2880.00|", v + "|Karachi Traders|||2905.00",
          "50001007|Discounts Received|Karachi Traders - |25.00|"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fixtures::agreeToDiscard(svc, order);
        order->CancelBttn->click();
        type(order->PartyCodeTxt, v);
        ASSERT_TRUE(typeCell(order, 0, ItemCodeCol, QStringLiteral("COF24")));
        ASSERT_TRUE(typeCell(order, 0, CrtnCol, QStringLiteral("3")));
        order->SaveBttn->click();
        const qint64 po = lastOf(92);
        const text::Money disc = *text::Money::parse(QString::fromLatin1(k.discount));
        db.conn().execute(QStringLiteral("UPDATE StockFlow SET DiscAmt = ?, ItemValue = ? WHERE TranNo = ?"),
                          {QVariant::fromValue(disc), QVariant::fromValue(text::Money::units(2880) - disc), po});
        parent->LedgerRef = std::int32_t(po);
        parent->LOpen = true;
        order->EditingRecord();
        svc.clearRecords();
        order->ConvertBttn3->click();
        ASSERT_TRUE(order->ConvertTimer2.fireNow());
        EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        EXPECT_EQ(ledger(lastOf(22)), k.ledger);
    }
}

TEST_F(PurchaseOrderConvert, RefusedClicksWriteNothing)
{
    const int clerk = db.addUser(QStringLiteral("Clerk"));
    db.setRightWithheld(57, clerk, true);
    struct Case {
        const char* name;
        std::function<void()> change;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"cancelled", [this] { order->CancelOption->click(); },
         "Cannot Save: This purchase order is cancelled. A cancelled purchase order cannot be converted."},
        {"right 57", [this, clerk] { parent->KLVXUser = std::uint8_t(clerk); },
         "Not Allowed: You do not have access to New Purchases"},
        {"after the year", [] { text::Clock::setFixed(QDateTime(QDate(2027, 7, 1), QTime(8, 0))); },
         "Cannot Save: Transaction date cannot be after ending date of financial year."},
        {"before the year", [] { text::Clock::setFixed(QDateTime(QDate(2026, 6, 30), QTime(8, 0))); },
         "Cannot Save: Transaction date cannot be before starting date of financial year."},
        {"a check of the save", [this] { order->Terms->clear(); }, "Cannot Save: Credit days must be a numeric figure."},
    };
    const qint64 before = allRows();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fixtures::agreeToDiscard(svc, order);
        order->CancelBttn->click();
        enterWorkedOrder(order);
        k.change();
        svc.clearRecords();
        order->ConvertBttn3->click();
        ASSERT_EQ(svc.messages().size(), 1);
        EXPECT_EQ(lastMessage(), QString::fromLatin1(k.message));
        EXPECT_EQ(allRows(), before);
        EXPECT_FALSE(order->ConvertTimer2.isArmed());
        EXPECT_TRUE(order->isEnabled());
        EXPECT_TRUE(order->SaveBttn->isEnabled());
        EXPECT_EQ(cell(order, 0, ItemCodeCol), "COF24");
        parent->KLVXUser = 1;
        text::Clock::setFixed(QDateTime(db.today(), QTime(12, 0)));
    }
}

TEST_F(PurchaseOrderConvert, AFailureHalfWayWritesNoRowAndShowsTheSavedOrderAgain)
{
    // The payable row, written after the bill's header, ledger and item lines, fails.
    db.conn().execute(QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON AgingCr "
                                     "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    enterWorkedOrder(order);
    order->ConvertBttn3->click();
    const qint64 saved = order->LastSavedTranNo;
    ASSERT_EQ(kinds(92), 1);
    const qint64 before = allRows();
    ASSERT_TRUE(order->ConvertTimer2.fireNow());
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().title, "Cannot Save");
    EXPECT_TRUE(svc.lastMessage().text.contains(QStringLiteral("disk full"))) << lastMessage().toStdString();
    EXPECT_EQ(allRows(), before);
    EXPECT_EQ(kinds(22), 0);
    EXPECT_EQ(column(saved, QStringLiteral("text9")), "");
    EXPECT_EQ(shownForm(), nullptr);
    // The saved order is shown again and the window is free.
    EXPECT_FALSE(order->AddMode);
    EXPECT_EQ(order->TranNo->text(), QString::number(saved));
    EXPECT_TRUE(order->isEnabled());
    EXPECT_TRUE(order->ConvertBttn3->isEnabled());
}

// The order's mark follows its bill when the bill is given another serial, even where the order
// stood open in its window meanwhile and is saved from there; converting it again, and
// cancelling it while the bill stands, ask about the bill by its serial as it stands.
TEST_F(PurchaseOrderConvert, TheMarkFollowsItsBillToItsNewSerial)
{
    enterWorkedOrder(order);
    order->ConvertBttn3->click();
    const qint64 saved = order->LastSavedTranNo;
    ASSERT_TRUE(order->ConvertTimer2.fireNow());
    ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    ASSERT_EQ(column(saved, QStringLiteral("text9")), "1");
    ASSERT_TRUE(vouchers::handOverDocument(*parent, QStringLiteral("PurchaseOrders"), saved));
    ASSERT_EQ(order->PInvoice->text(), "1");

    PurchaseBillsSimple* bill = shownForm();
    ASSERT_TRUE(bill);
    ASSERT_EQ(bill->TranNo->text(), QString::number(lastOf(22)));
    fixtures::activateWindow(bill);
    type(bill->DocNo, QStringLiteral("30"));
    bill->Desc->setFocus();
    bill->SaveBttn->click();
    ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    EXPECT_EQ(column(saved, QStringLiteral("text9")), "30");

    fixtures::activateWindow(order);
    order->Desc->setFocus();
    QTest::keyClick(order->Desc, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    EXPECT_EQ(column(saved, QStringLiteral("text9")), "30");
    ASSERT_TRUE(vouchers::handOverDocument(*parent, QStringLiteral("PurchaseOrders"), saved));
    EXPECT_EQ(order->PInvoice->text(), "30");

    const qint64 rows = count(QStringLiteral("SELECT (SELECT COUNT(*) FROM Transactions) + "
                                             "(SELECT COUNT(*) FROM StockFlow) + (SELECT COUNT(*) FROM AgingCr)"));
    svc.queueAnswer(ui::Button::No);
    order->ConvertBttn3->click();
    EXPECT_EQ(svc.messageTitles(), QStringList{"Convert Again"});
    EXPECT_EQ(svc.lastMessage().text, "This purchase order was converted to Purchase Bill No. 30. Convert it again?");
    svc.clearRecords();
    svc.queueAnswer(ui::Button::No);
    order->CancelOption->click();
    order->SaveBttn->click();
    EXPECT_EQ(svc.messageTitles(), QStringList{"Converted Document"});
    EXPECT_EQ(svc.lastMessage().text,
              "This purchase order was converted to Purchase Bill No. 30. Cancel it all the same?");
    EXPECT_EQ(svc.lastMessage().defaultButton, ui::Button::No);
    EXPECT_EQ(column(saved, QStringLiteral("Cancel")), "0");
    EXPECT_EQ(count(QStringLiteral("SELECT (SELECT COUNT(*) FROM Transactions) + "
                                   "(SELECT COUNT(*) FROM StockFlow) + (SELECT COUNT(*) FROM AgingCr)")),
              rows);
    EXPECT_EQ(kinds(22), 1);
}

// The order's serial in its bill's "P. O. No." follows the order to its new serial, so that the
// bill is still found by it; the bill window open across the re-key writes the carried number,
// and prints the carried number and date.
TEST_F(PurchaseOrderConvert, TheOrdersNewSerialFollowsToItsBill)
{
    enterWorkedOrder(order);
    order->ConvertBttn3->click();
    const qint64 saved = order->LastSavedTranNo;
    ASSERT_TRUE(order->ConvertTimer2.fireNow());
    ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    const qint64 billNo = lastOf(22);
    ASSERT_EQ(column(billNo, QStringLiteral("D2")), "1");
    PurchaseBillsSimple* bill = shownForm();
    ASSERT_TRUE(bill);
    ASSERT_EQ(bill->TranNo->text(), QString::number(billNo));

    ASSERT_TRUE(vouchers::handOverDocument(*parent, QString::fromLatin1(PurchaseOrderWindow), saved));
    fixtures::activateWindow(order);
    type(order->DocNo, QStringLiteral("30"));
    order->Desc->setFocus();
    order->SaveBttn->click();
    ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    EXPECT_EQ(column(billNo, QStringLiteral("D2")), "30");

    fixtures::activateWindow(bill);
    bill->Desc->setFocus();
    QTest::keyClick(bill->Desc, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    EXPECT_EQ(column(billNo, QStringLiteral("D2")), "30");
    EXPECT_EQ(column(saved, QStringLiteral("text9")), "1");
    EXPECT_EQ(fixtures::agingLedgerDisagreements(db.conn()), QStringList());

    // Shown again, the order re-keyed once more meanwhile, then printed from the bill's window.
    ASSERT_TRUE(vouchers::handOverDocument(*parent, QString::fromLatin1(PurchaseBillWindow), billNo));
    ASSERT_EQ(bill->D2->text() + u' ' + bill->D2Dt->text(), "30 12-12-2026");
    ASSERT_TRUE(vouchers::handOverDocument(*parent, QString::fromLatin1(PurchaseOrderWindow), saved));
    fixtures::activateWindow(order);
    type(order->DocNo, QStringLiteral("31"));
    order->TrDate->setDate(QDate(2026, 12, 9));
    order->Desc->setFocus();
    order->SaveBttn->click();
    ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    fixtures::activateWindow(bill);
    previews.clear();
    bill->PrintBill[0]->click();
    ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    ASSERT_EQ(previews.size(), 1u);
    const QString page = previews.front().text();
    EXPECT_TRUE(page.contains(QLatin1String("Purchase Order No. | 31"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QLatin1String("Purchase Order Date | 09-12-2026"))) << page.toStdString();
    EXPECT_EQ(column(billNo, QStringLiteral("D2 || ' ' || D2Date")), "31 09-12-2026");
}

// A bill shown in its window while its purchase order is given another serial and date, by the
// order's window or by another copy on the same book: what the bill prints and saves is what it
// shows. The order's window reaches the boxes at once, saying what changed; another copy's change
// is shown by the first Print or Ctrl+S, which stops once, says what changed and writes nothing;
// the next one saves and prints what the boxes show. A remark or a date typed meanwhile stays.
TEST_F(PurchaseOrderConvert, ABillShowsItsOrdersRekeyBeforeItPrintsOrSaves)
{
    enum class Typed { Nothing, Remark, Date };
    struct Case {
        const char* name;
        bool elsewhere;    // by another copy; else in the order's window
        Typed typed;       // in the bill's window before the re-key
        bool print;        // Print; else Ctrl+S
        const char* shown; // Purchase Order No./Dated once the order is re-keyed to 8 of 09-12-2026
        const char* said;  // the line under the grid then
        const char* stop;  // the line after the first Print or Ctrl+S, which wrote nothing; "" none
        const char* saved; // the boxes at the save, what was printed there and the row saved
    };
    const char* stop = "Not saved: changed elsewhere meanwhile: Purchase Order No. 1 Dated 12-12-2026 now reads "
                       "Purchase Order No. 8 Dated 09-12-2026. Check it and save again.";
    const char* printStop = "Not saved or printed: changed elsewhere meanwhile: Purchase Order No. 1 Dated 12-12-2026 "
                            "now reads Purchase Order No. 8 Dated 09-12-2026. Check it and print again.";
    const Case cases[] = {
        {"re-keyed in the order's window, Print", false, Typed::Nothing, true, "8/09-12-2026",
         "Changed elsewhere meanwhile: Purchase Order No. 1 Dated 12-12-2026 now reads Purchase Order No. 8 Dated "
         "09-12-2026.",
         "", "8/09-12-2026"},
        {"re-keyed in the order's window, a remark typed, Ctrl+S", false, Typed::Remark, false, "8/09-12-2026",
         "Changed elsewhere meanwhile: Purchase Order No. 1 Dated 12-12-2026 now reads Purchase Order No. 8 Dated "
         "09-12-2026.",
         "", "8/09-12-2026"},
        {"re-keyed by another copy, Print", true, Typed::Nothing, true, "1/12-12-2026", "", printStop,
         "8/09-12-2026"},
        {"re-keyed by another copy, a remark typed, Ctrl+S", true, Typed::Remark, false, "1/12-12-2026", "", stop,
         "8/09-12-2026"},
        {"re-keyed by another copy, the date typed over, Print", true, Typed::Date, true, "1/01-12-2026", "",
         "Not saved or printed: changed elsewhere meanwhile: Purchase Order No. 1 Dated 01-12-2026 now reads Purchase "
         "Order No. 8 Dated 01-12-2026. Check it and print again.",
         "8/01-12-2026"},
    };
    const QString remark = QStringLiteral("Check the seals");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.conn().execute(QStringLiteral("DELETE FROM Transactions WHERE TranType IN (22, 92)"));
        fixtures::activateWindow(order);
        order->NewRecord();
        enterWorkedOrder(order);
        order->ConvertBttn3->click();
        const qint64 saved = order->LastSavedTranNo;
        ASSERT_TRUE(order->ConvertTimer2.fireNow());
        ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        const qint64 billNo = lastOf(22);
        PurchaseBillsSimple* bill = shownForm();
        ASSERT_TRUE(bill);
        ASSERT_EQ(bill->TranNo->text(), QString::number(billNo));
        fixtures::activateWindow(bill);
        if (c.typed == Typed::Remark)
            type(bill->Desc, remark);
        if (c.typed == Typed::Date)
            type(bill->D2Dt, QStringLiteral("01-12-2026"));
        const auto boxes = [bill] { return bill->D2->text() + u'/' + bill->D2Dt->text(); };

        if (c.elsewhere) {
            fixtures::rekeyElsewhere(db.path(), saved, 8, QDate(2026, 12, 9));
        } else {
            ASSERT_TRUE(vouchers::handOverDocument(*parent, QString::fromLatin1(PurchaseOrderWindow), saved));
            fixtures::activateWindow(order);
            type(order->DocNo, QStringLiteral("8"));
            order->TrDate->setDate(QDate(2026, 12, 9));
            order->Desc->setFocus();
            order->SaveBttn->click();
            ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        }
        EXPECT_EQ(boxes(), QLatin1String(c.shown));
        EXPECT_EQ(lineSays(bill), QLatin1String(c.said));

        fixtures::activateWindow(bill);
        previews.clear();
        svc.clearRecords();
        const auto press = [&] {
            if (c.print) {
                bill->PrintBill[0]->click();
            } else {
                bill->Desc->setFocus();
                QTest::keyClick(bill->Desc, Qt::Key_S, Qt::ControlModifier);
            }
        };
        const auto stillShown = [&] { return bill->shownDocument() && bill->shownDocument()->tranNo == billNo; };
        QString atSave = boxes();
        press();
        QString stopped;
        if (stillShown()) {
            stopped = lineSays(bill);
            EXPECT_TRUE(previews.empty());
            EXPECT_EQ(column(billNo, QStringLiteral("D2 || '/' || D2Date || '/' || Desc")), "8/09-12-2026/Winter stock")
                << "written at the stop";
            atSave = boxes();
            press();
        }
        EXPECT_FALSE(stillShown());
        EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        EXPECT_EQ(stopped, QLatin1String(c.stop));
        EXPECT_EQ(atSave, QLatin1String(c.saved));
        EXPECT_EQ(column(billNo, QStringLiteral("D2 || '/' || D2Date")), QLatin1String(c.saved));
        if (c.print) {
            ASSERT_EQ(previews.size(), 1u);
            const QString page = previews.front().text();
            EXPECT_EQ(printedValue(page, "Purchase Order No.") + u'/' + printedValue(page, "Purchase Order Date"),
                      QLatin1String(c.saved));
        }
        // The bill's remarks as its order gave them, or as typed over.
        EXPECT_EQ(column(billNo, QStringLiteral("Desc")), c.typed == Typed::Remark ? remark : QStringLiteral("Winter stock"));
        bill->NewRecord();
    }
}

// A bill cancelled, its order converted again, then the first bill brought out of cancellation:
// the order would be billed twice. Asked first, naming the order and its other bill; No writes
// nothing, Yes saves it.
TEST_F(PurchaseOrderConvert, UncancellingABillWhoseOrderWasConvertedAgainIsAskedFirst)
{
    enterWorkedOrder(order);
    order->ConvertBttn3->click();
    const qint64 saved = order->LastSavedTranNo;
    ASSERT_TRUE(order->ConvertTimer2.fireNow());
    const qint64 first = lastOf(22);
    db.setCancelled(first, true);
    ASSERT_TRUE(vouchers::handOverDocument(*parent, QString::fromLatin1(PurchaseOrderWindow), saved));
    fixtures::activateWindow(order);
    order->ConvertBttn3->click();
    ASSERT_TRUE(order->ConvertTimer2.fireNow());
    ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    ASSERT_EQ(kinds(22), 2);

    auto* bill =
        qobject_cast<EntryForm*>(vouchers::handOverDocument(*parent, QString::fromLatin1(PurchaseBillWindow), first));
    ASSERT_TRUE(bill);
    fixtures::activateWindow(bill);
    ASSERT_TRUE(bill->CancelOption->isChecked());
    bill->CancelOption->click();
    const qint64 rows = allRows();
    svc.queueAnswer(ui::Button::No);
    bill->SaveBttn->click();
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().title, "Converted Document");
    EXPECT_EQ(svc.lastMessage().text, "Purchase Bill No. 1 was made from Purchase Order No. 1, which was converted "
                                      "to Purchase Bill No. 2. Undo its cancellation all the same?");
    EXPECT_EQ(svc.lastMessage().defaultButton, ui::Button::No);
    EXPECT_EQ(column(first, QStringLiteral("Cancel")), "1");
    EXPECT_EQ(allRows(), rows);

    svc.clearRecords();
    svc.queueAnswer(ui::Button::Yes);
    bill->SaveBttn->click();
    EXPECT_EQ(svc.messageTitles(), QStringList{"Converted Document"});
    EXPECT_EQ(column(first, QStringLiteral("Cancel")), "0");
    EXPECT_EQ(fixtures::agingLedgerDisagreements(db.conn()), QStringList());
}

// The bill deleted: the order no longer names it and converts again unasked.
TEST_F(PurchaseOrderConvert, ADeletedBillLeavesItsOrderPending)
{
    enterWorkedOrder(order);
    order->ConvertBttn3->click();
    const qint64 saved = order->LastSavedTranNo;
    ASSERT_TRUE(order->ConvertTimer2.fireNow());
    ASSERT_EQ(column(saved, QStringLiteral("text9")), "1");
    PurchaseBillsSimple* bill = shownForm();
    ASSERT_TRUE(bill);
    fixtures::activateWindow(bill);
    svc.queueAnswer(ui::Button::Yes);
    bill->DelBttn->click();
    ASSERT_EQ(kinds(22), 0) << lastMessage().toStdString();
    EXPECT_EQ(column(saved, QStringLiteral("text9")), "");

    ASSERT_TRUE(vouchers::handOverDocument(*parent, QString::fromLatin1(PurchaseOrderWindow), saved));
    fixtures::activateWindow(order);
    svc.clearRecords();
    order->ConvertBttn3->click();
    ASSERT_TRUE(order->ConvertTimer2.fireNow());
    EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    EXPECT_EQ(kinds(22), 1);
    EXPECT_EQ(fixtures::agingLedgerDisagreements(db.conn()), QStringList());
}

} // namespace

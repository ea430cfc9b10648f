// Documents made by a conversion, settled through the windows: a purchase order converted
// into a bill (whose payable row carries no vendor invoice number), a sale order or a delivery
// challan converted into an invoice, each then paid, received or returned against. The
// settlement row is written under the converted document's own identity, so the document
// closes; a line with an amount that names no document is refused, never dropped.

#include "SettlementFixture.h"

namespace {

using namespace vouchers;
using text::Money;

TEST_F(ConvertedSettlement, AConvertedDocumentPickedWithF4IsSettledAndClosed)
{
    struct Case {
        const char* name;
        Source source;
        bool receipt;
        const char* number;     // what the grid shows for it
        const char* listed;     // its Invoice No. in the pick-list
        const char* settlement; // the row the save writes
        const char* closed;     // the document's sums after the save
    };
    const Case cases[] = {
        {"purchase order into a bill, paid", Source::PurchaseOrder, false, "8", "8",
         "8|8|2026-12-12|%1|0.00|5000.00|5000.00", "8|8|5000.00|5000.00|0.00"},
        {"sale order into an invoice, received", Source::SaleOrder, true, "13", "13",
         "13|-|2026-12-12|%1|0.00|5000.00|5000.00", "13||5000.00|5000.00|0.00"},
        {"challan into an invoice, received", Source::Challan, true, "14", "14",
         "14|-|2026-12-12|%1|0.00|5000.00|5000.00", "14||5000.00|5000.00|0.00"},
    };
    // One book: each converted document is settled in turn and leaves only the fixture's open.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 made = convert(c.source);
        ASSERT_NE(made, 0);
        const AgingLedger ledger = c.receipt ? AgingLedger::Receivables : AgingLedger::Payables;
        const QString party = QString::number(c.receipt ? customer : vendor);
        CashBankForm* f = openSettlement(c.receipt);
        ASSERT_TRUE(f);
        QString listed;
        onPick = [&](PendingDocuments& pick) {
            for (int r = 0; r < pick.InvoicesGrid->model()->rowCount(); ++r)
                if (pick.document(r).value_or(AgingBalance()).tranNo == made) {
                    listed = pick.InvoicesGrid->model()->index(r, 0).data().toString();
                    pick.InvoicesGrid->setCurrentIndex(pick.InvoicesGrid->model()->index(r, 0));
                }
            QTest::keyClick(pick.InvoicesGrid, Qt::Key_Return);
        };
        f->Grid->setFocus();
        f->Grid->setCurrentIndex(f->settlement()->index(0, AgingDocNoCol));
        QTest::keyClick(f->Grid, Qt::Key_F4);
        EXPECT_EQ(listed, QString::fromLatin1(c.listed));
        EXPECT_EQ(cell(f, 0, AgingDocNoCol), QString::fromLatin1(c.number));
        EXPECT_EQ(cell(f, 0, AgingTotalCol), QStringLiteral("5000.00"));
        EXPECT_EQ(f->Amt->text(), QStringLiteral("5000.00"));
        QTest::keyClick(f->Desc, Qt::Key_S, Qt::ControlModifier);
        ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        EXPECT_EQ(settlements(!c.receipt, c.receipt ? 38 : 28), QStringList{QString::fromLatin1(c.settlement).arg(party)});
        EXPECT_EQ(balanceOf(ledger, made), QString::fromLatin1(c.closed));
        // No longer pending: the next pick-list holds only the document of the fixture.
        onPick = [&](PendingDocuments& pick) {
            ASSERT_EQ(pick.InvoicesGrid->model()->rowCount(), 1);
            ASSERT_TRUE(pick.document(0));
            EXPECT_NE(pick.document(0)->tranNo, made);
            EXPECT_EQ(pick.BalTxt->text(), c.receipt ? QStringLiteral("2400.00") : QStringLiteral("5000.00"));
        };
        type(f->PartyCode, party);
        f->Grid->setFocus();
        QTest::keyClick(f->Grid, Qt::Key_F4);
    }
}

TEST_F(ConvertedSettlement, AConvertedBillIsTypedByItsNumberAndItsPaymentLoadsAndSavesAgain)
{
    const qint64 made = convert(Source::PurchaseOrder);
    ASSERT_NE(made, 0);
    CashBankForm* f = openSettlement(false);
    ASSERT_TRUE(f);
    ASSERT_TRUE(typeCell(f, 0, AgingDocNoCol, QStringLiteral("8")));
    EXPECT_EQ(cell(f, 0, AgingBillCol), QStringLiteral("8"));
    ASSERT_TRUE(typeCell(f, 0, AgingDiscountCol, QStringLiteral("100")));
    EXPECT_EQ(cell(f, 0, AgingPaymentCol), QStringLiteral("4900.00"));
    QTest::keyClick(f->Desc, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    EXPECT_EQ(settlements(true, 28), QStringList{QStringLiteral("8|8|2026-12-12|%1|0.00|4900.00|5000.00").arg(vendor)});
    EXPECT_EQ(balanceOf(AgingLedger::Payables, made), QStringLiteral("8|8|5000.00|5000.00|0.00"));
    const qint64 payment = lastOf(28);
    EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT text8 FROM Transactions WHERE TranNo = ?"), {payment}).toString(),
              QStringLiteral("8, "));

    // Retrieved and saved again, the row keeps naming the bill.
    f->RetBttn->click();
    EXPECT_EQ(f->TranNo->text(), QString::number(payment));
    EXPECT_EQ(cell(f, 0, AgingDocNoCol), QStringLiteral("8"));
    QTest::keyClick(f->Desc, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    EXPECT_EQ(settlements(true, 28), QStringList{QStringLiteral("8|8|2026-12-12|%1|0.00|4900.00|5000.00").arg(vendor)});
    EXPECT_EQ(balanceOf(AgingLedger::Payables, made), QStringLiteral("8|8|5000.00|5000.00|0.00"));

    // The bill saved again in its own form takes its vendor invoice number; its payment goes
    // with it and the bill stays closed.
    auto* billForm = qobject_cast<EntryForm*>(parent->windows().find(QString::fromLatin1(PurchaseBillWindow)));
    ASSERT_TRUE(billForm);
    EXPECT_EQ(billForm->TranNo->text(), QString::number(made));
    billForm->SaveBttn->click();
    ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    EXPECT_EQ(balanceOf(AgingLedger::Payables, made), QStringLiteral("8|8|5000.00|5000.00|0.00"));
    EXPECT_EQ(settlements(true, 28), QStringList{QStringLiteral("8|8|2026-12-12|%1|0.00|4900.00|5000.00").arg(vendor)});
}

TEST_F(ConvertedSettlement, ALineWithAnAmountAndNoDocumentIsRefusedOnItsLine)
{
    const struct {
        bool receipt;
        const char* message;
    } cases[] = {
        {true, "Cannot Save: Line 2 of the grid carries an amount but names no sale invoice. Select the sale invoice "
               "it settles (F4 lists them), or delete the line."},
        {false, "Cannot Save: Line 2 of the grid carries an amount but names no purchase invoice. Select the purchase "
                "invoice it settles (F4 lists them), or delete the line."},
    };
    for (const auto& c : cases) {
        CashBankForm* f = openSettlement(c.receipt);
        ASSERT_TRUE(f);
        ASSERT_TRUE(typeCell(f, 0, AgingDocNoCol, c.receipt ? QStringLiteral("12") : QStringLiteral("B-7")));
        SettlementRow unnamed;
        unnamed.totPayment = money("500");
        unnamed.payment = money("500");
        f->settlement()->setRow(1, unnamed);
        EXPECT_EQ(f->Amt->text(), c.receipt ? QStringLiteral("2900.00") : QStringLiteral("5500.00"));
        svc.clearRecords();
        f->DocNo->setFocus();
        QTest::keyClick(f->Desc, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(lastMessage(), QString::fromLatin1(c.message));
        EXPECT_EQ(f->Grid->currentIndex(), f->settlement()->index(1, AgingDocNoCol));
        EXPECT_TRUE(f->Grid->hasFocus() || f->Grid->isAncestorOf(QApplication::focusWidget()));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE TranType IN (28, 38)")), 0);
        // Deleting the line saves the rest.
        f->settlement()->removeRows(1, 1);
        svc.clearRecords();
        QTest::keyClick(f->Desc, Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE TranType IN (28, 38)")), 1);
        db.conn().execute(QStringLiteral("DELETE FROM Transactions WHERE TranType IN (28, 38)"));
    }
}

// A debit note against the converted bill and a credit note against the converted invoice,
// each for one carton of BETA (2,000.00), leave 3,000.00 open.
TEST_F(ConvertedSettlement, AReturnAgainstAConvertedDocumentLowersIt)
{
    const struct {
        const char* name;
        Source source;
        const char* menu;
        int item;
        const char* window;
        QLineEdit* EntryForm::*numberBox; // where the note names the document
        const char* number;
        const char* settlement;
        const char* left;
    } cases[] = {
        {"debit note against the converted bill", Source::PurchaseOrder, "PurchMod", 40, PurchaseReturnWindow,
         &EntryForm::D2, "8", "8|8|2026-12-12|%1|2000.00|0.00|2000.00", "8|8|5000.00|2000.00|3000.00"},
        {"credit note against the converted invoice", Source::SaleOrder, "SalMod", 60, SaleReturnWindow,
         &EntryForm::D1, "13", "13|-|2026-12-12|%1|2000.00|0.00|2000.00", "13||5000.00|2000.00|3000.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool purchase = c.source == Source::PurchaseOrder;
        const qint64 made = convert(c.source);
        ASSERT_NE(made, 0);
        EntryForm* note = openEntry(c.menu, c.item, c.window);
        ASSERT_TRUE(note);
        type(note->PartyCodeTxt, QString::number(purchase ? vendor : customer));
        type(note->*c.numberBox, QString::fromLatin1(c.number));
        note->Desc->setFocus();
        if (purchase) { // the bill's own vendor invoice number, which its payable row does not carry
            EXPECT_EQ(note->D1->text(), QStringLiteral("8"));
        }
        ASSERT_TRUE(typeLine(note, 0, ItemCodeCol, QStringLiteral("beta")));
        ASSERT_TRUE(typeLine(note, 0, CrtnCol, QStringLiteral("1")));
        note->Desc->setFocus();
        note->SaveBttn->click();
        ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        EXPECT_EQ(settlements(purchase, purchase ? 25 : 35),
                  QStringList{QString::fromLatin1(c.settlement).arg(purchase ? vendor : customer)});
        EXPECT_EQ(balanceOf(purchase ? AgingLedger::Payables : AgingLedger::Receivables, made),
                  QString::fromLatin1(c.left));
    }
}

} // namespace

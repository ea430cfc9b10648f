// An invoice or bill that receipts, payments or returns settle, changed through its own window.
// Deleting it, cancelling it or giving it to another party is refused with the message that
// names the settling documents, nothing written and the window as it was; once they are
// cancelled the same change goes through. A change that keeps the party carries them along.
// After every step each party's open aging balance equals its ledger balance.

#include "SettlementFixture.h"

#include "fixtures/AgingAgreement.h"
#include "fixtures/DeliveredSession.h"
#include "vouchers/common/RecordCycle.h"
#include "platform/ui/CellRefusals.h"
#include "vouchers/common/Settlements.h"

#include <optional>

namespace {

using namespace vouchers;

enum class Settled { SaleInvoice, TypedBill, ConvertedBill };
enum class By { Receipt, CreditNote, Payment, DebitNote };
enum class Change { Delete, Cancel, OtherParty };

class SettledChangeFixture : public ConvertedSettlement {
protected:
    // What the line under `grid` says; "" when nothing.
    static QString lineSays(const QAbstractItemView* grid)
    {
        const QLabel* line = ui::CellRefusals::of(grid)->messageLine();
        return line && line->isVisible() ? line->text() : QString();
    }

    void SetUp() override
    {
        ConvertedSettlement::SetUp();
        if (HasFatalFailure())
            return;
        otherVendor = db.addAccount(21001, QStringLiteral("Lahore Mills"));
        // The fixture's invoice 12 and bill 7 post to their parties as a saved one does.
        db.addDebit(invoice, customer, money("2400"));
        db.addCredit(invoice, DefaultSalesAccount, money("2400"));
        db.addDebit(bill, DefaultPurchasesAccount, money("5000"));
        db.addCredit(bill, vendor, money("5000"));
        parent->AccTimer.arm();
        parent->AccTimer.fireNow();
        ASSERT_EQ(fixtures::agingLedgerDisagreements(db.conn()), QStringList());
    }

    static bool purchase(Settled s) { return s != Settled::SaleInvoice; }
    static AgingLedger ledgerOf(Settled s) { return purchase(s) ? AgingLedger::Payables : AgingLedger::Receivables; }

    // Two cartons of ALPHA and one of BETA (5,000.00) for the customer or the vendor, saved in
    // the sale invoice or bill window (vendor invoice number K-9), or converted from an order.
    qint64 make(Settled s)
    {
        if (s == Settled::ConvertedBill)
            return convert(Source::PurchaseOrder);
        EntryForm* f = s == Settled::SaleInvoice ? openEntry("SalMod", 55, SaleInvoiceWindow)
                                                 : openEntry("PurchMod", 35, PurchaseBillWindow);
        EXPECT_TRUE(f);
        if (!f)
            return 0;
        type(f->PartyCodeTxt, QString::number(purchase(s) ? vendor : customer));
        if (purchase(s))
            type(f->D1, QStringLiteral("K-9"));
        EXPECT_TRUE(typeLine(f, 0, ItemCodeCol, QStringLiteral("alpha")));
        EXPECT_TRUE(typeLine(f, 0, CrtnCol, QStringLiteral("2")));
        EXPECT_TRUE(typeLine(f, 1, ItemCodeCol, QStringLiteral("beta")));
        EXPECT_TRUE(typeLine(f, 1, CrtnCol, QStringLiteral("1")));
        f->Desc->setFocus();
        f->SaveBttn->click();
        EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        return lastOf(purchase(s) ? 22 : 32);
    }

    // 400.00 received or paid against the document (named as the grid names it), or one carton
    // of BETA (2,000.00) returned against it; the settling document's TranNo.
    qint64 settle(By by, const QString& serial, const QString& gridNumber)
    {
        svc.clearRecords();
        if (by == By::Receipt || by == By::Payment) {
            const bool receipt = by == By::Receipt;
            CashBankForm* f = openSettlement(receipt);
            EXPECT_TRUE(f);
            if (!f)
                return 0;
            EXPECT_TRUE(typeCell(f, 0, AgingDocNoCol, gridNumber));
            EXPECT_TRUE(typeCell(f, 0, AgingTotalCol, QStringLiteral("400")));
            QTest::keyClick(f->Desc, Qt::Key_S, Qt::ControlModifier);
            EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
            return lastOf(receipt ? 38 : 28);
        }
        const bool debitNote = by == By::DebitNote;
        EntryForm* note = debitNote ? openEntry("PurchMod", 40, PurchaseReturnWindow)
                                    : openEntry("SalMod", 60, SaleReturnWindow);
        EXPECT_TRUE(note);
        if (!note)
            return 0;
        type(note->PartyCodeTxt, QString::number(debitNote ? vendor : customer));
        type(debitNote ? note->D2 : note->D1, serial);
        note->Desc->setFocus();
        EXPECT_TRUE(typeLine(note, 0, ItemCodeCol, QStringLiteral("beta")));
        EXPECT_TRUE(typeLine(note, 0, CrtnCol, QStringLiteral("1")));
        note->Desc->setFocus();
        note->SaveBttn->click();
        EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        return lastOf(debitNote ? 25 : 35);
    }

    // The document in its own window, as a report line or its find form hands it over.
    EntryForm* show(Settled s, qint64 tranNo)
    {
        return qobject_cast<EntryForm*>(
            handOverDocument(*parent, QString::fromLatin1(purchase(s) ? PurchaseBillWindow : SaleInvoiceWindow), tranNo));
    }

    // The change made in the window: Delete answered Yes, Cancel ticked, or the other party
    // typed in; then saved. The message shown, "" when none.
    QString apply(EntryForm* f, Settled s, Change change)
    {
        svc.clearRecords();
        switch (change) {
        case Change::Delete:
            // A settled document is refused at once; one that may go is asked about (No
            // here: nothing is deleted), then deleted on Yes.
            svc.setSafeAnswers(true);
            f->DelBttn->click();
            svc.setSafeAnswers(false);
            if (svc.messageTitles() == QStringList{QStringLiteral("Delete Confirmation")}) {
                svc.queueAnswer(ui::Button::Yes);
                f->DelBttn->click();
            }
            break;
        case Change::Cancel:
            if (!f->CancelOption->isChecked())
                f->CancelOption->click();
            f->SaveBttn->click();
            break;
        case Change::OtherParty:
            // Saved by Ctrl+S from the party box.
            type(f->PartyCodeTxt, QString::number(purchase(s) ? otherVendor : other));
            f->PartyCodeTxt->setFocus();
            QTest::keyClick(f->PartyCodeTxt, Qt::Key_S, Qt::ControlModifier);
            break;
        }
        // A delete's refusal comes before its question, never after a Yes.
        const auto shown = svc.messages();
        for (qsizetype i = 0; i < shown.size(); ++i)
            if (shown[i].title != QStringLiteral("Delete Confirmation")) {
                if (change == Change::Delete) {
                    EXPECT_EQ(i, 0) << "asked before: " << shown[i].text.toStdString();
                }
                return shown[i].title + QStringLiteral(": ") + shown[i].text;
            }
        return {};
    }

    // The stored header of `tranNo`: serial, party, cancelled; "gone" when deleted.
    QString header(qint64 tranNo)
    {
        const auto rs = db.conn().select(
            QStringLiteral("SELECT DocNo, partycode2, Cancel FROM Transactions WHERE TranNo = ?"), {tranNo});
        if (rs.rows.empty())
            return QStringLiteral("gone");
        return rs.rows[0].at(0).toString() + QLatin1Char('|') + rs.rows[0].at(1).toString() + QLatin1Char('|') +
               rs.rows[0].at(2).toString();
    }

    // Rows of every table a save or delete writes.
    qint64 rowsOfBook()
    {
        return count(QStringLiteral("SELECT (SELECT COUNT(*) FROM Transactions) + (SELECT COUNT(*) FROM SubTransactions) "
                                    "+ (SELECT COUNT(*) FROM AgingDr) + (SELECT COUNT(*) FROM AgingCr) + "
                                    "(SELECT COUNT(*) FROM StockFlow)"));
    }

    qint64 cancelled(qint64 tranNo)
    {
        return count(QStringLiteral("SELECT Cancel FROM Transactions WHERE TranNo = ?"), {tranNo});
    }

    // Cancel unticked (or ticked) by keyboard on the shown document, saved by Ctrl+S; the
    // message shown, "" when none.
    QString toggleAndSave(QCheckBox* cancel)
    {
        svc.clearRecords();
        cancel->setFocus();
        QTest::keyClick(cancel, Qt::Key_Space);
        QTest::keyClick(cancel, Qt::Key_S, Qt::ControlModifier);
        return svc.messages().isEmpty() ? QString() : lastMessage();
    }

    QString serialOf(qint64 tranNo) { return header(tranNo).section(QLatin1Char('|'), 0, 0); }

    // `w` takes the focus within a generous bound; otherwise the failure names the box that has it.
    static ::testing::AssertionResult takesFocus(QWidget* w)
    {
        if (QTest::qWaitFor([w] { return w->hasFocus(); }, 5000))
            return ::testing::AssertionSuccess();
        QWidget* at = QApplication::focusWidget();
        return ::testing::AssertionFailure() << "focus on " << (at ? at->objectName().toStdString() : "none");
    }

    // The settler `tranNo`, shown in `window`, cancelled there by keyboard: it stays stored and
    // the document `made` it settled owes its whole 5,000.00 again.
    void cancelSettler(QWidget* window, QCheckBox* cancel, qint64 tranNo, Settled s, qint64 made)
    {
        fixtures::activateWindow(window);
        ASSERT_EQ(toggleAndSave(cancel), QString());
        ASSERT_EQ(cancelled(tranNo), 1);
        EXPECT_EQ(balanceOf(ledgerOf(s), made).section(QLatin1Char('|'), 3), QStringLiteral("0.00|5000.00"));
        EXPECT_EQ(fixtures::agingLedgerDisagreements(db.conn()), QStringList());
    }

    // What the case does to the settled document `made` in its window while its settler is cancelled.
    void changeMeanwhile(Settled s, qint64 made, std::optional<Change> change)
    {
        if (!change)
            return;
        EntryForm* doc = show(s, made);
        ASSERT_TRUE(doc);
        ASSERT_EQ(apply(doc, s, *change), QString());
    }

    // Cancel unticked on the retrieved settler `tranNo` and saved; the refusal, "" when it goes
    // through. A refused untick writes nothing, leaves the box unticked and puts the focus on
    // `naming`, the line or box that names the gone document.
    QString untick(QCheckBox* cancel, qint64 tranNo, QWidget* naming)
    {
        const qint64 rows = rowsOfBook();
        const QString refusal = toggleAndSave(cancel);
        if (!refusal.isEmpty()) {
            EXPECT_EQ(cancelled(tranNo), 1);
            EXPECT_EQ(rowsOfBook(), rows);
            EXPECT_FALSE(cancel->isChecked());
            EXPECT_TRUE(takesFocus(naming));
            EXPECT_EQ(fixtures::agingLedgerDisagreements(db.conn()), QStringList());
        }
        return refusal;
    }

    // Ctrl+S pressed in `box` (the focus put there first); the message shown, "" when none.
    QString saveFrom(QWidget* box)
    {
        svc.clearRecords();
        box->setFocus();
        QTest::keyClick(box, Qt::Key_S, Qt::ControlModifier);
        return svc.messages().isEmpty() ? QString() : lastMessage();
    }

    // The receipts' (or payments') window closed and opened afresh, active: nothing saved in it
    // yet, so its Retrieve knows no document of its own.
    CashBankForm* reopened(bool receipt)
    {
        CashBankForm* saving = openForm(receipt);
        if (!saving)
            return nullptr;
        fixtures::agreeToDiscard(svc, saving);
        saving->close();
        const QString window = receipt ? QStringLiteral("BankReceipts") : QStringLiteral("BankPayments");
        EXPECT_TRUE(QTest::qWaitFor([&] { return !parent->windows().find(window); }, 5000));
        CashBankForm* r = openForm(receipt);
        if (r)
            fixtures::activateWindow(r);
        return r;
    }

    qint64 otherVendor = 0;
};

struct ChangeCase {
    const char* name;
    Settled settled;
    std::vector<By> by;
    Change change;
    const char* refusal;
    const char* openAfterRefusal; // the document's sums while the settlements stand
};

void PrintTo(const ChangeCase& c, std::ostream* os)
{
    *os << c.name;
}

class SettledChangeTest : public SettledChangeFixture, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(SettledChangeTest, IsRefusedWhileLiveDocumentsSettleItAndGoesThroughOnceTheyAreCancelled)
{
    const ChangeCase& c = GetParam();
    const qint64 made = make(c.settled);
    ASSERT_NE(made, 0);
    const bool bill = purchase(c.settled);
    const QString serial = serialOf(made);
    const QString gridNumber = c.settled == Settled::TypedBill ? QStringLiteral("K-9") : serial;
    std::vector<qint64> settlers;
    for (By by : c.by)
        settlers.push_back(settle(by, serial, gridNumber));
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(fixtures::agingLedgerDisagreements(db.conn()), QStringList());
    const QString stored = header(made);

    EntryForm* f = show(c.settled, made);
    ASSERT_TRUE(f);
    ASSERT_EQ(f->TranNo->text(), QString::number(made));
    const qint64 rows = rowsOfBook();
    EXPECT_EQ(apply(f, c.settled, c.change), QString::fromLatin1(c.refusal));
    // Nothing written; the window still shows the document with the change typed in.
    EXPECT_EQ(header(made), stored);
    EXPECT_EQ(rowsOfBook(), rows);
    EXPECT_EQ(balanceOf(ledgerOf(c.settled), made), QString::fromLatin1(c.openAfterRefusal));
    EXPECT_EQ(f->TranNo->text(), QString::number(made));
    EXPECT_EQ(f->DocNo->text(), serial);
    EXPECT_EQ(f->CancelOption->isChecked(), c.change == Change::Cancel);
    EXPECT_EQ(f->PartyCodeTxt->text(), QString::number(c.change != Change::OtherParty ? (bill ? vendor : customer)
                                                                                        : (bill ? otherVendor : other)));
    if (c.change == Change::OtherParty) { // back where the user pressed Ctrl+S
        EXPECT_TRUE(takesFocus(f->PartyCodeTxt));
    }
    EXPECT_EQ(fixtures::agingLedgerDisagreements(db.conn()), QStringList());

    // The way out: the settling documents cancelled, the same change is saved as before.
    for (qint64 s : settlers)
        db.setCancelled(s, true);
    EXPECT_EQ(apply(f, c.settled, c.change), QString());
    const QString party = QString::number(bill ? vendor : customer);
    const QString after = c.change == Change::Delete   ? QStringLiteral("gone")
                          : c.change == Change::Cancel ? serial + QLatin1Char('|') + party + QStringLiteral("|1")
                                                       : serial + QLatin1Char('|') +
                                                             QString::number(bill ? otherVendor : other) +
                                                             QStringLiteral("|0");
    EXPECT_EQ(header(made), after);
    EXPECT_EQ(fixtures::agingLedgerDisagreements(db.conn()), QStringList());
}

const ChangeCase changeCases[] = {
    {"SaleInvoiceDeletedUnderAReceipt", Settled::SaleInvoice, {By::Receipt}, Change::Delete,
     "Cannot Delete: Sale Invoice No. 13 cannot be deleted: Customer Receipt No. 1 settles it. Delete it or take this "
     "invoice out of it first.",
     "13||5000.00|400.00|4600.00"},
    {"SaleInvoiceCancelledUnderAReceiptAndACreditNote", Settled::SaleInvoice, {By::Receipt, By::CreditNote},
     Change::Cancel,
     "Cannot Save: Sale Invoice No. 13 cannot be cancelled: Customer Receipt No. 1 and Sale Return No. 1 settle it. "
     "Delete those or take this invoice out of them first.",
     "13||5000.00|2400.00|2600.00"},
    {"SaleInvoiceToAnotherCustomerUnderACreditNote", Settled::SaleInvoice, {By::CreditNote}, Change::OtherParty,
     "Cannot Save: Sale Invoice No. 13 cannot be given to another party: Sale Return No. 1 settles it. Delete it or "
     "take this invoice out of it first.",
     "13||5000.00|2000.00|3000.00"},
    {"TypedBillDeletedUnderADebitNote", Settled::TypedBill, {By::DebitNote}, Change::Delete,
     "Cannot Delete: Purchase Bill No. 8 cannot be deleted: Purchase Return No. 1 settles it. Delete it or take this "
     "bill out of it first.",
     "8|K-9|5000.00|2000.00|3000.00"},
    {"TypedBillCancelledUnderAPayment", Settled::TypedBill, {By::Payment}, Change::Cancel,
     "Cannot Save: Purchase Bill No. 8 cannot be cancelled: Vendor Payment No. 1 settles it. Delete it or take this "
     "bill out of it first.",
     "8|K-9|5000.00|400.00|4600.00"},
    {"TypedBillToAnotherVendorUnderAPaymentAndADebitNote", Settled::TypedBill, {By::Payment, By::DebitNote},
     Change::OtherParty,
     "Cannot Save: Purchase Bill No. 8 cannot be given to another party: Vendor Payment No. 1 and Purchase Return No. "
     "1 settle it. Delete those or take this bill out of them first.",
     "8|K-9|5000.00|2400.00|2600.00"},
    {"ConvertedBillDeletedUnderAPaymentAndADebitNote", Settled::ConvertedBill, {By::Payment, By::DebitNote},
     Change::Delete,
     "Cannot Delete: Purchase Bill No. 8 cannot be deleted: Vendor Payment No. 1 and Purchase Return No. 1 settle it. "
     "Delete those or take this bill out of them first.",
     "8|8|5000.00|2400.00|2600.00"},
    {"ConvertedBillCancelledUnderADebitNote", Settled::ConvertedBill, {By::DebitNote}, Change::Cancel,
     "Cannot Save: Purchase Bill No. 8 cannot be cancelled: Purchase Return No. 1 settles it. Delete it or take this "
     "bill out of it first.",
     "8|8|5000.00|2000.00|3000.00"},
    {"ConvertedBillToAnotherVendorUnderAPayment", Settled::ConvertedBill, {By::Payment}, Change::OtherParty,
     "Cannot Save: Purchase Bill No. 8 cannot be given to another party: Vendor Payment No. 1 settles it. Delete it "
     "or take this bill out of it first.",
     "8|8|5000.00|400.00|4600.00"},
};

INSTANTIATE_TEST_SUITE_P(Windows, SettledChangeTest, ::testing::ValuesIn(changeCases),
                         [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

// A change that keeps the party (serial, vendor invoice number) carries the settlements along.
TEST_F(SettledChangeFixture, AChangeKeepingThePartyCarriesItsSettlements)
{
    const struct {
        const char* name;
        Settled settled;
        By by;
        const char* grid;
        const char* settlement; // the settling row after the change
        const char* sums;
    } cases[] = {
        {"sale invoice given serial 20", Settled::SaleInvoice, By::Receipt, "13",
         "20|-|2026-12-12|%1|0.00|400.00|400.00", "20||5000.00|400.00|4600.00"},
        {"typed bill given serial 20 and invoice K-10", Settled::TypedBill, By::DebitNote, "K-9",
         "20|K-10|2026-12-12|%1|2000.00|0.00|2000.00", "20|K-10|5000.00|2000.00|3000.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 made = make(c.settled);
        ASSERT_NE(made, 0);
        const bool bill = purchase(c.settled);
        settle(c.by, serialOf(made), QString::fromLatin1(c.grid));
        EntryForm* f = show(c.settled, made);
        ASSERT_TRUE(f);
        svc.clearRecords();
        type(f->DocNo, QStringLiteral("20"));
        if (bill)
            type(f->D1, QStringLiteral("K-10"));
        f->Desc->setFocus();
        f->SaveBttn->click();
        EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        EXPECT_EQ(settlements(bill, c.by == By::Receipt ? 38 : 25),
                  QStringList{QString::fromLatin1(c.settlement).arg(bill ? vendor : customer)});
        EXPECT_EQ(balanceOf(ledgerOf(c.settled), made), QString::fromLatin1(c.sums));
        EXPECT_EQ(fixtures::agingLedgerDisagreements(db.conn()), QStringList());
    }
}

// An invoice or bill re-keyed in its window (serial, date, vendor invoice number) carries its
// settlements, and with them what the settling documents keep of it: a credit note's invoice
// number and date, a debit note's bill serial, date and vendor invoice number, a receipt's or
// payment's list. Saved again unchanged, the settler keeps settling the document as it now
// stands, and the printed note names it so.
struct ReKeyCase {
    const char* name;
    Settled settled;
    By by;
    const char* docNo;   // typed into the document's serial box; "" keeps it
    QDate date;          // the document's new date; invalid keeps it
    const char* invNo;   // typed into a bill's vendor invoice number; "" keeps it
    const char* kept;    // what the settler keeps of it: D1|D1Date|D2|D2Date|text8
    const char* sums;    // the document's own aging row once the settler is saved again
    const char* printed; // a line of the printed note naming it; "" for none
};

void PrintTo(const ReKeyCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReKeyTest : public SettledChangeFixture, public ::testing::WithParamInterface<ReKeyCase> {
protected:
    QString kept(qint64 tranNo)
    {
        const auto rs = db.conn().select(
            QStringLiteral("SELECT IFNULL(D1, ''), IFNULL(D1Date, ''), IFNULL(D2, ''), IFNULL(D2Date, ''), "
                           "IFNULL(text8, '') FROM Transactions WHERE TranNo = ?"),
            {tranNo});
        QStringList out;
        for (const QVariant& v : rs.rows.at(0))
            out << v.toString();
        return out.join(QLatin1Char('|'));
    }
};

TEST_P(ReKeyTest, TheSettlerKeepsNamingTheDocumentAsItNowStands)
{
    const ReKeyCase& c = GetParam();
    const qint64 made = make(c.settled);
    ASSERT_NE(made, 0);
    const QString serial = serialOf(made);
    const QString gridNumber = c.settled == Settled::TypedBill ? QStringLiteral("K-9") : serial;
    const qint64 settler = settle(c.by, serial, gridNumber);
    ASSERT_NE(settler, 0);

    EntryForm* f = show(c.settled, made);
    ASSERT_TRUE(f);
    svc.clearRecords();
    if (*c.docNo)
        type(f->DocNo, QString::fromLatin1(c.docNo));
    if (c.date.isValid())
        f->TrDate->setDate(c.date);
    if (*c.invNo)
        type(f->D1, QString::fromLatin1(c.invNo));
    f->Desc->setFocus();
    f->SaveBttn->click();
    ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    EXPECT_EQ(kept(settler), QString::fromLatin1(c.kept));
    EXPECT_EQ(fixtures::agingLedgerDisagreements(db.conn()), QStringList());
    EXPECT_EQ(fixtures::returnsNamingApart(db.conn()), QStringList());

    // The settler retrieved and saved again as it stands (a note by its Print, which saves it).
    svc.clearRecords();
    previews.clear();
    const bool note = c.by == By::CreditNote || c.by == By::DebitNote;
    if (note) {
        auto* n = qobject_cast<EntryForm*>(handOverDocument(
            *parent, QString::fromLatin1(c.by == By::DebitNote ? PurchaseReturnWindow : SaleReturnWindow), settler));
        ASSERT_TRUE(n);
        fixtures::activateWindow(n);
        n->PrintBill[0]->click();
        ASSERT_EQ(previews.size(), 1u) << lastMessage().toStdString();
        EXPECT_TRUE(previews.front().text().contains(QString::fromLatin1(c.printed))) << previews.front().text().toStdString();
    } else {
        auto* r = qobject_cast<CashBankForm*>(handOverDocument(
            *parent, QString::fromLatin1(c.by == By::Payment ? "BankPayments" : "BankReceipts"), settler));
        ASSERT_TRUE(r);
        fixtures::activateWindow(r);
        QTest::keyClick(r->Desc, Qt::Key_S, Qt::ControlModifier);
    }
    EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    EXPECT_EQ(kept(settler), QString::fromLatin1(c.kept));
    EXPECT_EQ(balanceOf(ledgerOf(c.settled), made), QString::fromLatin1(c.sums));
    EXPECT_EQ(fixtures::agingLedgerDisagreements(db.conn()), QStringList());
}

const ReKeyCase reKeyCases[] = {
    {"CreditNoteOnASaleInvoiceGivenSerial20", Settled::SaleInvoice, By::CreditNote, "20", {}, "",
     "20|12-12-2026|||", "20||5000.00|2000.00|3000.00", "Sale Invoice No. | 20"},
    {"CreditNoteOnASaleInvoiceGivenAnEarlierDate", Settled::SaleInvoice, By::CreditNote, "", QDate(2026, 12, 5), "",
     "13|05-12-2026|||", "13||5000.00|2000.00|3000.00", "Sale Invoice Date | 05-12-2026"},
    {"DebitNoteOnATypedBillGivenSerial20AndInvoiceK10", Settled::TypedBill, By::DebitNote, "20", {}, "K-10",
     "K-10||20|12-12-2026|", "20|K-10|5000.00|2000.00|3000.00", "Vendor Invoice No. | K-10"},
    {"DebitNoteOnAConvertedBillGivenItsVendorInvoiceNumber", Settled::ConvertedBill, By::DebitNote, "", {}, "V-77",
     "V-77|12-12-2026|8|12-12-2026|", "8|V-77|5000.00|2000.00|3000.00", "Vendor Invoice No. | V-77"},
    {"ReceiptOnASaleInvoiceGivenSerial20", Settled::SaleInvoice, By::Receipt, "20", {}, "", "||||20, ",
     "20||5000.00|400.00|4600.00", ""},
    {"PaymentOnATypedBillGivenInvoiceK10", Settled::TypedBill, By::Payment, "", {}, "K-10", "||||K-10, ",
     "8|K-10|5000.00|400.00|4600.00", ""},
};

INSTANTIATE_TEST_SUITE_P(Windows, ReKeyTest, ::testing::ValuesIn(reKeyCases),
                         [](const ::testing::TestParamInfo<ReKeyCase>& info) { return std::string(info.param.name); });

// A note left open in its window while the invoice or bill it returns against is re-keyed in
// another: saved as it showed it, it would name the old number again and the invoice would
// reopen by it. It follows the re-key at once, the line under its grid saying so, and saves the
// new number, still settling; retrieved again it shows and saves the same.
TEST_F(SettledChangeFixture, ANoteOpenWhileWhatItReturnsAgainstIsReKeyedFollowsIt)
{
    const struct {
        Settled settled;
        const char* said;
        const char* sums;
    } cases[] = {
        {Settled::SaleInvoice,
         "Changed elsewhere meanwhile: Sale Invoice No. 13 now reads 20.", "20||5000.00|2000.00|3000.00"},
        {Settled::TypedBill,
         "Changed elsewhere meanwhile: Purchase No. 8 now reads 20.", "20|K-9|5000.00|2000.00|3000.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.settled));
        const bool bill = purchase(c.settled);
        const qint64 made = make(c.settled);
        ASSERT_NE(made, 0);
        const qint64 note = settle(bill ? By::DebitNote : By::CreditNote, serialOf(made), serialOf(made));
        ASSERT_NE(note, 0);
        const QString window = QString::fromLatin1(bill ? PurchaseReturnWindow : SaleReturnWindow);
        auto* n = qobject_cast<EntryForm*>(handOverDocument(*parent, window, note));
        ASSERT_TRUE(n);

        EntryForm* f = show(c.settled, made);
        ASSERT_TRUE(f);
        svc.clearRecords();
        type(f->DocNo, QStringLiteral("20"));
        f->Desc->setFocus();
        f->SaveBttn->click();
        ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();

        fixtures::activateWindow(n);
        EXPECT_EQ(lineSays(n->Grid), QString::fromLatin1(c.said));
        EXPECT_EQ((bill ? n->D2 : n->D1)->text(), QStringLiteral("20"));
        const qint64 rows = rowsOfBook();
        EXPECT_EQ(saveFrom(n->Desc), QString());
        EXPECT_EQ(rowsOfBook(), rows);
        EXPECT_EQ(balanceOf(ledgerOf(c.settled), made), QString::fromLatin1(c.sums));

        n = qobject_cast<EntryForm*>(handOverDocument(*parent, window, note));
        ASSERT_TRUE(n);
        fixtures::activateWindow(n);
        EXPECT_EQ((bill ? n->D2 : n->D1)->text(), QStringLiteral("20"));
        EXPECT_EQ(saveFrom(n->Desc), QString());
        EXPECT_EQ(balanceOf(ledgerOf(c.settled), made), QString::fromLatin1(c.sums));
        EXPECT_EQ(fixtures::agingLedgerDisagreements(db.conn()), QStringList());
        EXPECT_EQ(fixtures::returnsNamingApart(db.conn()), QStringList());
    }
}

// A credit or debit note names an invoice or bill of its own party: typed against another
// party's, or given another party afterwards, its save is refused with the receipts' words,
// nothing written and the focus on the box naming it. A number that is no invoice or bill of
// the year, or a cancelled note, is saved as before.
struct ForeignCase {
    const char* name;
    Settled settled;
    bool givenAfterwards; // saved for the document's own party first, then given the other one
    const char* named;    // typed into the box naming the document; "" for its serial
    bool cancelled;       // the note is saved cancelled
    const char* refusal;  // "" when saved
};

void PrintTo(const ForeignCase& c, std::ostream* os)
{
    *os << c.name;
}

class ForeignNoteTest : public SettledChangeFixture, public ::testing::WithParamInterface<ForeignCase> {};

TEST_P(ForeignNoteTest, IsRefusedUnlessItNamesNoDocumentOfAnotherParty)
{
    const ForeignCase& c = GetParam();
    const bool bill = purchase(c.settled);
    const qint64 made = make(c.settled);
    ASSERT_NE(made, 0);
    const QString named = *c.named ? QString::fromLatin1(c.named) : serialOf(made);
    const qint64 foreign = bill ? otherVendor : other;
    EntryForm* note = nullptr;
    if (c.givenAfterwards) {
        const qint64 saved = settle(bill ? By::DebitNote : By::CreditNote, named, named);
        ASSERT_NE(saved, 0);
        note = qobject_cast<EntryForm*>(handOverDocument(
            *parent, QString::fromLatin1(bill ? PurchaseReturnWindow : SaleReturnWindow), saved));
    } else {
        note = bill ? openEntry("PurchMod", 40, PurchaseReturnWindow) : openEntry("SalMod", 60, SaleReturnWindow);
    }
    ASSERT_TRUE(note);
    fixtures::activateWindow(note);
    type(note->PartyCodeTxt, QString::number(foreign));
    QLineEdit* box = bill ? note->D2 : note->D1;
    if (!c.givenAfterwards) {
        type(box, named);
        note->Desc->setFocus();
        ASSERT_TRUE(typeLine(note, 0, ItemCodeCol, QStringLiteral("beta")));
        ASSERT_TRUE(typeLine(note, 0, CrtnCol, QStringLiteral("1")));
    }
    if (c.cancelled)
        note->CancelOption->click();
    const qint64 rows = rowsOfBook();
    svc.clearRecords();
    note->Desc->setFocus();
    QTest::keyClick(note->Desc, Qt::Key_S, Qt::ControlModifier);
    const QString shown = svc.messages().isEmpty() ? QString() : lastMessage();
    EXPECT_EQ(shown, QString::fromLatin1(c.refusal));
    if (*c.refusal) {
        EXPECT_EQ(rowsOfBook(), rows);
        EXPECT_TRUE(takesFocus(box));
    } else {
        EXPECT_EQ(count(QStringLiteral("SELECT partycode2 FROM Transactions WHERE TranNo = ?"),
                        {lastOf(bill ? 25 : 35)}),
                  foreign);
    }
    // A note against a number of no invoice of the year (an earlier year's) settles nothing here:
    // its party's aging stands apart from its ledger by the note, as before.
    if (*c.named == '\0') {
        EXPECT_EQ(fixtures::agingLedgerDisagreements(db.conn()), QStringList());
    }
}

const ForeignCase foreignCases[] = {
    {"CreditNoteTypedAgainstAnotherCustomersInvoice", Settled::SaleInvoice, false, "", false,
     "Cannot Save: Sale Invoice No. 13 does not belong to Bano Stores."},
    {"DebitNoteTypedAgainstAnotherVendorsBill", Settled::TypedBill, false, "", false,
     "Cannot Save: Purchase Bill No. 8 does not belong to Lahore Mills."},
    {"CreditNoteGivenAnotherCustomer", Settled::SaleInvoice, true, "", false,
     "Cannot Save: Sale Invoice No. 13 does not belong to Bano Stores."},
    {"DebitNoteOnAConvertedBillGivenAnotherVendor", Settled::ConvertedBill, true, "", false,
     "Cannot Save: Purchase Bill No. 8 does not belong to Lahore Mills."},
    {"CreditNoteAgainstANumberOfNoInvoice", Settled::SaleInvoice, false, "99", false, ""},
    {"CancelledCreditNoteAgainstAnotherCustomersInvoice", Settled::SaleInvoice, false, "", true, ""},
};

INSTANTIATE_TEST_SUITE_P(Windows, ForeignNoteTest, ::testing::ValuesIn(foreignCases),
                         [](const ::testing::TestParamInfo<ForeignCase>& info) { return std::string(info.param.name); });

// Two copies of the program on one book. Copy A's window checks a receipt, payment or return,
// copy B then deletes, cancels, re-parties, renumbers or re-dates the invoice or bill it names
// (nothing live settles it yet, so B may), and A posts: the posting judges the rows again inside
// its transaction and refuses with the window's words, writing nothing; a receipt's, payment's
// or return's row tells a renumbered invoice or bill by the key its window found it under.
struct TwoCopiesCase {
    const char* name;
    By by;
    bool outOfCancellation; // A brings a cancelled document back
    const char* copyB;      // what copy B does to the fixture's invoice 12 or bill 7
    const char* refusal;
};

void PrintTo(const TwoCopiesCase& c, std::ostream* os)
{
    *os << c.name;
}

class TwoCopiesTest : public SettledChangeFixture, public ::testing::WithParamInterface<TwoCopiesCase> {
protected:
    SessionValues session() const { return fixtures::deliveredSession(); }

    // 400.00 against invoice 12 or bill 7 (B-7).
    RecPayEntry recPay(bool receipt, bool cancel) const
    {
        RecPayEntry e;
        e.docNo = QStringLiteral("1");
        e.date = QDate(2026, 12, 12);
        e.partyCode = QString::number(receipt ? customer : vendor);
        e.partyName = receipt ? QStringLiteral("Ali Traders") : QStringLiteral("Karachi Mills");
        e.bankCode = QString::number(bank);
        e.bankName = QStringLiteral("Habib Bank");
        e.empId = 0;
        e.cancel = cancel;
        SettlementRow r;
        r.named = true;
        r.docNo = receipt ? QStringLiteral("12") : QStringLiteral("B-7");
        r.billDocNo = receipt ? 0 : 7;
        r.vendorInvNo = receipt ? QString() : QStringLiteral("B-7");
        r.tranDate = receipt ? QDate(2026, 8, 3) : QDate(2026, 9, 1);
        r.partyCode = receipt ? customer : vendor;
        r.documentTranNo = receipt ? invoice : bill; // as the window's look-up filled it
        r.payment = r.totPayment = *text::Money::parse(QStringLiteral("400"));
        e.rows = {r};
        return e;
    }

    // A credit note for the customer against invoice 12, or a debit note for the vendor against
    // bill 7 (B-7), without lines.
    InvoiceEntry returnNote(bool debit, bool cancel) const
    {
        InvoiceEntry e;
        e.docNo = QStringLiteral("1");
        e.date = QDate(2026, 12, 12);
        e.terms = QStringLiteral("0");
        if (debit) {
            e.d1 = QStringLiteral("B-7");
            e.d2 = QStringLiteral("7");
            e.d2Date = QStringLiteral("01-09-2026");
        } else {
            e.d1 = QStringLiteral("12");
            e.d1Date = QStringLiteral("03-08-2026");
        }
        e.accountCode = QString::number(debit ? DefaultPurchasesAccount : DefaultSalesAccount);
        e.accountName = debit ? QStringLiteral("Purchases") : QStringLiteral("Sales");
        e.partyCode = QString::number(debit ? vendor : customer);
        e.partyName = debit ? QStringLiteral("Karachi Mills") : QStringLiteral("Ali Traders");
        e.locationId = 1;
        e.empId = 0;
        e.cancel = cancel;
        // As the window's look-up found it, with its key.
        e.namedFound = debit ? settledIdentity(AgingLedger::Payables, bill, 7, QDate(2026, 9, 1), vendor, 1,
                                               QStringLiteral("B-7"))
                             : settledIdentity(AgingLedger::Receivables, invoice, 12, QDate(2026, 8, 3), customer, 1);
        return e;
    }
};

TEST_P(TwoCopiesTest, ThePostingRefusesWhatTheOtherCopyChangedSinceTheWindowsCheck)
{
    const TwoCopiesCase& c = GetParam();
    db::Connection& a = db.conn();
    db::Connection b(db.path());
    const bool debit = c.by == By::DebitNote;
    const bool note = c.by == By::CreditNote || debit;
    const bool receipt = c.by == By::Receipt;
    const bool receivables = receipt || c.by == By::CreditNote;
    const CashBankKind& cashBank = receipt ? customerReceipts() : vendorPayments();
    const DocumentKind& kind = note ? (debit ? purchaseReturnKind() : saleReturnKind()) : *cashBank.kind;
    const QDateTime now(QDate(2026, 12, 12), QTime(10, 0));
    const auto posting = [&](bool cancel) {
        return note ? invoicePosting(kind, session(), returnNote(debit, cancel), now)
                    : recPayPosting(cashBank, session(), recPay(receipt, cancel), now);
    };
    qint64 edit = 0;
    std::optional<SavedDocument> saved;
    if (c.outOfCancellation) {
        edit = postDocument(a, kind, posting(true));
        saved = SavedDocument{edit, 1, receivables ? customer : vendor, {}, true};
    }
    // Copy A's window passes it.
    if (note) {
        EXPECT_EQ(validateInvoice(a, kind, session(), returnNote(debit, false), saved).message, QString());
    } else {
        EXPECT_EQ(validateRecPay(a, cashBank, session(), recPay(receipt, false), saved).message, QString());
    }
    // Copy B changes the book.
    const qint64 named = receivables ? invoice : bill;
    const QString whatB = QString::fromLatin1(c.copyB);
    if (whatB == QLatin1String("delete")) {
        deleteDocument(b, named);
    } else if (whatB == QLatin1String("cancel")) {
        b.execute(QStringLiteral("UPDATE Transactions SET Cancel = 1 WHERE TranNo = ?"), {named});
    } else if (whatB == QLatin1String("renumber") || whatB == QLatin1String("redate")) {
        const QString set = whatB == QLatin1String("renumber") ? QStringLiteral("DocNo = DocNo + 2")
                                                               : QStringLiteral("TranDate = date(TranDate, '+2 days')");
        db::Transaction t(b);
        b.execute(QStringLiteral("UPDATE Transactions SET ") + set + QStringLiteral(" WHERE TranNo = ?"), {named});
        b.execute(QStringLiteral("UPDATE ") + (receivables ? QStringLiteral("AgingDr") : QStringLiteral("AgingCr")) +
                      QStringLiteral(" SET ") + set + QStringLiteral(" WHERE TranNo = ?"),
                  {named});
        t.commit();
    } else {
        b.execute(QStringLiteral("UPDATE ") + (receivables ? QStringLiteral("AgingDr") : QStringLiteral("AgingCr")) +
                      QStringLiteral(" SET PartyCode = ? WHERE TranNo = ?"),
                  {receivables ? other : otherVendor, named});
    }
    const qint64 rows = rowsOfBook();
    QString refusal;
    try {
        postDocument(a, kind, posting(false), edit, duplicateSerialText(kind));
    } catch (const PostingRefused& e) {
        refusal = e.reason();
    }
    EXPECT_EQ(refusal, QString::fromLatin1(c.refusal));
    EXPECT_EQ(rowsOfBook(), rows);
    if (edit) {
        EXPECT_EQ(cancelled(edit), 1);
    }
}

const TwoCopiesCase twoCopiesCases[] = {
    {"NewReceiptWhoseInvoiceIsDeleted", By::Receipt, false, "delete",
     "Sale Invoice No. 12 that this receipt settles has been deleted, cancelled or given to another party. Take it "
     "out of this receipt."},
    {"NewReceiptWhoseInvoiceGoesToAnotherCustomer", By::Receipt, false, "party",
     "Sale Invoice No. 12 does not belong to Ali Traders."},
    {"UncancelledReceiptWhoseInvoiceIsDeleted", By::Receipt, true, "delete",
     "Sale Invoice No. 12 that this receipt settles has been deleted, cancelled or given to another party. Take it "
     "out of this receipt or leave the receipt cancelled."},
    {"NewReceiptWhoseInvoiceIsRenumbered", By::Receipt, false, "renumber",
     "Sale Invoice No. 12 of 03-08-2026 that this receipt settles has been renumbered: it is now Sale Invoice No. 14 "
     "of 03-08-2026. Choose it again in this receipt: type 14 over its Invoice No. in the grid, or press F4 on its "
     "row and pick it; the amounts typed in its row stay."},
    {"NewReceiptWhoseInvoiceIsGivenAnotherDate", By::Receipt, false, "redate",
     "Sale Invoice No. 12 of 03-08-2026 that this receipt settles has been given another date: it is now Sale "
     "Invoice No. 12 of 05-08-2026. Choose it again in this receipt: type 12 over its Invoice No. in the grid, or "
     "press F4 on its row and pick it; the amounts typed in its row stay."},
    {"NewPaymentWhoseBillIsRenumbered", By::Payment, false, "renumber",
     "Purchase Invoice No. B-7 (Purchase Bill No. 7) of 01-09-2026 that this payment settles has been renumbered: it "
     "is now Purchase Invoice No. B-7 (Purchase Bill No. 9) of 01-09-2026. Choose it again in this payment"
     ": type B-7 over its Invoice No. in the grid, or press F4 on its row and pick it; the amounts typed in its row stay."},
    {"NewPaymentWhoseBillIsCancelled", By::Payment, false, "cancel",
     "Purchase Invoice No. B-7 that this payment settles has been deleted, cancelled or given to another party. "
     "Take it out of this payment."},
    {"NewCreditNoteWhoseInvoiceGoesToAnotherCustomer", By::CreditNote, false, "party",
     "Sale Invoice No. 12 that this return settles has been deleted, cancelled or given to another party. Change "
     "the invoice it returns against."},
    {"NewCreditNoteWhoseInvoiceIsDeleted", By::CreditNote, false, "delete",
     "Sale Invoice No. 12 that this return settles has been deleted, cancelled or given to another party. Change "
     "the invoice it returns against."},
    {"NewCreditNoteWhoseInvoiceIsCancelled", By::CreditNote, false, "cancel",
     "Sale Invoice No. 12 of Ali Traders is cancelled."},
    {"UncancelledCreditNoteWhoseInvoiceIsDeleted", By::CreditNote, true, "delete",
     "Sale Invoice No. 12 that this return settles has been deleted, cancelled or given to another party. Change "
     "the invoice it returns against."},
    {"NewCreditNoteWhoseInvoiceIsRenumbered", By::CreditNote, false, "renumber",
     "Sale Invoice No. 12 of 03-08-2026 that this return settles has been renumbered: it is now Sale Invoice No. 14 "
     "of 03-08-2026. Choose it again in this return: type 14 over the Sale Invoice No. and leave the box."},
    {"NewCreditNoteWhoseInvoiceIsGivenAnotherDate", By::CreditNote, false, "redate",
     "Sale Invoice No. 12 of 03-08-2026 that this return settles has been given another date: it is now Sale "
     "Invoice No. 12 of 05-08-2026. Choose it again in this return: type 12 over the Sale Invoice No. and leave the "
     "box."},
    {"NewDebitNoteWhoseBillIsRenumbered", By::DebitNote, false, "renumber",
     "Purchase Bill No. 7 of 01-09-2026 that this return settles has been renumbered: it is now Purchase Bill No. 9 "
     "of 01-09-2026. Choose it again in this return: type 9 over the Purchase No. and leave the box."},
};

INSTANTIATE_TEST_SUITE_P(Posting, TwoCopiesTest, ::testing::ValuesIn(twoCopiesCases),
                         [](const ::testing::TestParamInfo<TwoCopiesCase>& info) { return std::string(info.param.name); });

// The refused delete keeps the invoice and its serial: the next invoice for the customer on
// the same day takes the next serial and owes its whole amount.
TEST_F(SettledChangeFixture, ARefusedDeleteLeavesTheSerialTaken)
{
    const qint64 made = make(Settled::SaleInvoice);
    ASSERT_NE(made, 0);
    settle(By::Receipt, QStringLiteral("13"), QStringLiteral("13"));
    EntryForm* f = show(Settled::SaleInvoice, made);
    ASSERT_TRUE(f);
    ASSERT_TRUE(apply(f, Settled::SaleInvoice, Change::Delete).startsWith(QStringLiteral("Cannot Delete: ")));
    svc.clearRecords();
    f->AddBttn->click();
    EXPECT_EQ(f->DocNo->text(), QStringLiteral("14"));
    const qint64 next = make(Settled::SaleInvoice);
    EXPECT_NE(next, made);
    EXPECT_EQ(balanceOf(AgingLedger::Receivables, next), QStringLiteral("14||5000.00|0.00|5000.00"));
    EXPECT_EQ(balanceOf(AgingLedger::Receivables, made), QStringLiteral("13||5000.00|400.00|4600.00"));
    EXPECT_EQ(fixtures::agingLedgerDisagreements(db.conn()), QStringList());
}

// A receipt or payment cancelled in its window and brought back: retrieved, Cancel unticked by
// keyboard and saved. Its settlement rows count again and the document it settles refuses a
// delete again. When that document was deleted, cancelled or given to another party while the
// receipt or payment stood cancelled, the untick is refused (nothing written, the line
// focused); deleting the line lets it through.
struct UncancelCase {
    const char* name;
    Settled settled;
    std::optional<Change> meanwhile; // done to the settled document while the settler is cancelled
    const char* refusal;             // of the untick; "" when it goes through
    const char* settlement;          // the settler's row once it is live again; "" for none
    const char* sums;                // the settled document's own aging row then
};

void PrintTo(const UncancelCase& c, std::ostream* os)
{
    *os << c.name;
}

class UncancelTest : public SettledChangeFixture, public ::testing::WithParamInterface<UncancelCase> {};

TEST_P(UncancelTest, ComesBackSettlingOrIsRefusedWhenWhatItSettledIsGone)
{
    const UncancelCase& c = GetParam();
    const bool bill = purchase(c.settled);
    const qint64 made = make(c.settled);
    ASSERT_NE(made, 0);
    const QString serial = serialOf(made);
    const QString gridNumber = c.settled == Settled::TypedBill ? QStringLiteral("K-9") : serial;
    const qint64 settler = settle(bill ? By::Payment : By::Receipt, serial, gridNumber);
    ASSERT_NE(settler, 0);
    const int settlerType = bill ? 28 : 38;
    const QStringList live = settlements(bill, settlerType);
    ASSERT_EQ(live.size(), 1);

    auto* f = qobject_cast<CashBankForm*>(
        handOverDocument(*parent, QString::fromLatin1(bill ? "BankPayments" : "BankReceipts"), settler));
    ASSERT_TRUE(f);
    ASSERT_NO_FATAL_FAILURE(cancelSettler(f, f->CancelOption, settler, c.settled, made));
    // Cancelled, it keeps its row but settles nothing.
    EXPECT_EQ(settlements(bill, settlerType), live);
    ASSERT_NO_FATAL_FAILURE(changeMeanwhile(c.settled, made, c.meanwhile));

    // Retrieved: ticked, its party and line shown.
    fixtures::activateWindow(f);
    f->RetBttn->click();
    ASSERT_EQ(f->TranNo->text(), QString::number(settler));
    EXPECT_TRUE(f->CancelOption->isChecked());
    EXPECT_EQ(f->PartyAcc->text(), bill ? QStringLiteral("Karachi Mills") : QStringLiteral("Ali Traders"));
    EXPECT_EQ(cell(f, 0, AgingDocNoCol), gridNumber);
    // Refused, the line that settles nothing has the focus.
    const QString refusal = untick(f->CancelOption, settler, f->Grid);
    EXPECT_EQ(refusal, QString::fromLatin1(c.refusal));
    if (!refusal.isEmpty()) {
        EXPECT_EQ(f->Grid->currentIndex().row(), 0);
        // The way out: the line deleted, the untick goes through.
        svc.clearRecords();
        QTest::keyClick(f->Grid, Qt::Key_Delete);
        EXPECT_EQ(cell(f, 0, AgingDocNoCol), QString());
        QTest::keyClick(f->Grid, Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    }
    EXPECT_EQ(cancelled(settler), 0);
    EXPECT_EQ(settlements(bill, settlerType),
              *c.settlement ? QStringList{QString::fromLatin1(c.settlement).arg(bill ? vendor : customer)} : QStringList());
    EXPECT_EQ(balanceOf(ledgerOf(c.settled), made), QString::fromLatin1(c.sums));
    EXPECT_EQ(fixtures::agingLedgerDisagreements(db.conn()), QStringList());

    if (!c.meanwhile) {
        // Settled again, the document refuses its delete again.
        EntryForm* doc = show(c.settled, made);
        ASSERT_TRUE(doc);
        EXPECT_EQ(apply(doc, c.settled, Change::Delete),
                  bill ? QStringLiteral("Cannot Delete: Purchase Bill No. 8 cannot be deleted: Vendor Payment No. 1 "
                                        "settles it. Delete it or take this bill out of it first.")
                       : QStringLiteral("Cannot Delete: Sale Invoice No. 13 cannot be deleted: Customer Receipt No. 1 "
                                        "settles it. Delete it or take this invoice out of it first."));
        EXPECT_EQ(serialOf(made), serial);
    }
}

const UncancelCase uncancelCases[] = {
    {"ReceiptOnASaleInvoice", Settled::SaleInvoice, std::nullopt, "", "13|-|2026-12-12|%1|0.00|400.00|400.00",
     "13||5000.00|400.00|4600.00"},
    {"PaymentOnATypedBill", Settled::TypedBill, std::nullopt, "", "8|K-9|2026-12-12|%1|0.00|400.00|400.00",
     "8|K-9|5000.00|400.00|4600.00"},
    {"PaymentOnAConvertedBill", Settled::ConvertedBill, std::nullopt, "", "8|8|2026-12-12|%1|0.00|400.00|400.00",
     "8|8|5000.00|400.00|4600.00"},
    {"ReceiptWhoseInvoiceWasDeleted", Settled::SaleInvoice, Change::Delete,
     "Cannot Save: Sale Invoice No. 13 that this receipt settles has been deleted, cancelled or given to another "
     "party. Take it out of this receipt or leave the receipt cancelled.",
     "", "no row"},
    {"ReceiptWhoseInvoiceWentToAnotherCustomer", Settled::SaleInvoice, Change::OtherParty,
     "Cannot Save: Sale Invoice No. 13 that this receipt settles has been deleted, cancelled or given to another "
     "party. Take it out of this receipt or leave the receipt cancelled.",
     "", "13||5000.00|0.00|5000.00"},
    {"PaymentWhoseTypedBillWasCancelled", Settled::TypedBill, Change::Cancel,
     "Cannot Save: Purchase Invoice No. K-9 that this payment settles has been deleted, cancelled or given to "
     "another party. Take it out of this payment or leave the payment cancelled.",
     "", "no row"},
    {"PaymentWhoseConvertedBillWentToAnotherVendor", Settled::ConvertedBill, Change::OtherParty,
     "Cannot Save: Purchase Invoice No. 8 that this payment settles has been deleted, cancelled or given to another "
     "party. Take it out of this payment or leave the payment cancelled.",
     "", "8|8|5000.00|0.00|5000.00"}, // saved in its window, the bill takes its serial as invoice number
};

INSTANTIATE_TEST_SUITE_P(Windows, UncancelTest, ::testing::ValuesIn(uncancelCases),
                         [](const ::testing::TestParamInfo<UncancelCase>& info) { return std::string(info.param.name); });

// A credit or debit note (one carton of BETA, 2,000.00) cancelled in its window and brought
// back the same way, judged as a new note naming the same. When the invoice or bill it returns
// against was cancelled meanwhile, the untick is refused (nothing written, the box naming that
// document focused); naming the fixture's invoice 12 or bill 7 ("B-7") instead lets it through.
// Deleted meanwhile, its number is no document's of the year: the note comes back naming it,
// settling nothing.
struct ReturnUncancelCase {
    const char* name;
    Settled settled;
    std::optional<Change> meanwhile; // done to the returned document while the note is cancelled
    const char* refusal;             // of the untick; "" when it goes through
    const char* sums;                // the aging row of the document the live note returns against
    bool settlesHere = true;         // the live note settles a document of the year
};

void PrintTo(const ReturnUncancelCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReturnUncancelTest : public SettledChangeFixture,
                           public ::testing::WithParamInterface<ReturnUncancelCase> {};

TEST_P(ReturnUncancelTest, ComesBackSettlingOrIsRefusedWhenWhatItReturnsAgainstIsGone)
{
    const ReturnUncancelCase& c = GetParam();
    const bool bill = purchase(c.settled);
    const qint64 made = make(c.settled);
    ASSERT_NE(made, 0);
    const QString serial = serialOf(made);
    const qint64 note = settle(bill ? By::DebitNote : By::CreditNote, serial, serial);
    ASSERT_NE(note, 0);
    const QString window = QString::fromLatin1(bill ? PurchaseReturnWindow : SaleReturnWindow);

    auto* f = qobject_cast<EntryForm*>(handOverDocument(*parent, window, note));
    ASSERT_TRUE(f);
    ASSERT_NO_FATAL_FAILURE(cancelSettler(f, f->CancelOption, note, c.settled, made));
    ASSERT_NO_FATAL_FAILURE(changeMeanwhile(c.settled, made, c.meanwhile));

    f = qobject_cast<EntryForm*>(handOverDocument(*parent, window, note));
    ASSERT_TRUE(f);
    fixtures::activateWindow(f);
    ASSERT_EQ(f->TranNo->text(), QString::number(note));
    EXPECT_TRUE(f->CancelOption->isChecked());
    QLineEdit* named = bill ? f->D2 : f->D1;
    EXPECT_EQ(named->text(), serial);
    // Refused, the box naming the gone document has the focus.
    const QString refusal = untick(f->CancelOption, note, named);
    EXPECT_EQ(refusal, QString::fromLatin1(c.refusal));
    qint64 against = made;
    if (!refusal.isEmpty()) {
        // The way out: the note returns against the fixture's invoice or bill, whose date the
        // look-up fills in as the box is left; a debit note is given the vendor's invoice number.
        svc.clearRecords();
        type(named, bill ? QStringLiteral("7") : QStringLiteral("12"));
        f->Desc->setFocus();
        if (bill) {
            type(f->D1, QStringLiteral("B-7"));
            f->Desc->setFocus();
        }
        QTest::keyClick(f->Desc, Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        against = bill ? this->bill : invoice;
    }
    EXPECT_EQ(cancelled(note), 0);
    EXPECT_EQ(balanceOf(ledgerOf(c.settled), against), QString::fromLatin1(c.sums));
    if (c.settlesHere) {
        EXPECT_EQ(fixtures::agingLedgerDisagreements(db.conn()), QStringList());
    }
}

const ReturnUncancelCase returnUncancelCases[] = {
    {"CreditNoteOnASaleInvoice", Settled::SaleInvoice, std::nullopt, "", "13||5000.00|2000.00|3000.00"},
    {"DebitNoteOnABill", Settled::TypedBill, std::nullopt, "", "8|K-9|5000.00|2000.00|3000.00"},
    {"CreditNoteWhoseInvoiceWasDeleted", Settled::SaleInvoice, Change::Delete, "", "no row", false},
    {"CreditNoteWhoseInvoiceWasCancelled", Settled::SaleInvoice, Change::Cancel,
     "Cannot Save: Sale Invoice No. 13 of Ali Traders is cancelled.", "12||2400.00|2000.00|400.00"},
    {"DebitNoteWhoseBillWasDeleted", Settled::TypedBill, Change::Delete, "", "no row", false},
    {"DebitNoteWhoseConvertedBillWasCancelled", Settled::ConvertedBill, Change::Cancel,
     "Cannot Save: Purchase Bill No. 8 of Karachi Mills is cancelled.", "7|B-7|5000.00|2000.00|3000.00"},
};

INSTANTIATE_TEST_SUITE_P(Windows, ReturnUncancelTest, ::testing::ValuesIn(returnUncancelCases),
                         [](const ::testing::TestParamInfo<ReturnUncancelCase>& info) {
                             return std::string(info.param.name);
                         });

// What a credit or debit note names, through its window. With the party and the number both
// given, in either order, the look-up fills the party's own document's date (and a debit note's
// vendor invoice number) before another party's, the first written of several, and remembers
// what it found. Ctrl+S saves what stands for the party as named; where the party holds that
// number it refuses anything else in the party's own words, whatever another party holds, but a
// date before the year may be an earlier year's: asked first where the book keeps no earlier year
// (No: nothing written, the focus on the date; Yes: saved naming it), saved where the year before
// holds it. A party holding none is refused another party's and saved a number of no document
// of the year. A refusal saved again from the number box is refused again, the boxes as they
// were; a document found standing and deleted by a second copy meanwhile is refused. A saved
// note cancelled and brought back in its window comes back naming the same. After each, every
// party's open aging equals its ledger balance (but where the note settles nothing of the year),
// and every saved note's header names what its row names.
enum class Party { Ali, Bano, Karachi, Lahore };
enum class Box { Number, Date, VendorNo };
// What the book holds besides the fixture's.
enum class Book { AsIs, YearBefore, TwoOpeningBillsNo1 };

struct NamingCase {
    const char* name;
    Party party;
    const char* number;
    const char* filledDate;     // the date the look-up fills, dd-MM-yyyy; "" when it fills none
    const char* filledVendorNo; // a debit note's vendor invoice number as filled
    const char* typedDate;      // typed over the filled date; "" keeps it
    const char* typedVendorNo;  // typed over the filled number; "" keeps it
    const char* refusal;        // "" when saved; a question (ending "?") is answered No, then Yes
    Box box;                    // where the focus goes after a refusal or a No
    const char* named = "";     // the saved note's row: serial|date, and |vendor invoice no. on a debit note
    bool numberFirst = false;   // the number typed before the party
    const char* copyB = "";     // a second copy's statement just before Ctrl+S; ?1 the note's party
    Book book = Book::AsIs;
    bool settlesHere = true;       // the note settles a document of the year
    bool cancelledAndBack = false; // once saved, cancelled and brought back in its window
};

void PrintTo(const NamingCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReturnNamingTest : public SettledChangeFixture, public ::testing::WithParamInterface<NamingCase> {
protected:
    void SetUp() override
    {
        SettledChangeFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The year's opening entry: Bano's carried invoice 4, and opening bills No. 1 of
        // the day before the year for both vendors (as Vendor Pending Bills numbers them).
        opening = db.addDocument(11, 1, QDate(2026, 6, 30));
        addRow(opening, 11, 4, QDate(2026, 7, 1), bano(), {});
        addRow(opening, 11, 1, QDate(2026, 6, 30), vendor, QStringLiteral("VI-15-100"));
        addRow(opening, 11, 1, QDate(2026, 6, 30), otherVendor, QStringLiteral("VI-15-36835"));
        // A number two customers hold: Bano's sales tax invoice 13 and Ali's sale invoice 13;
        // Ali's sale invoice 4 beside Bano's opening invoice 4.
        addInvoice(31, 13, QDate(2026, 11, 2), bano(), {});
        addInvoice(32, 13, QDate(2026, 12, 12), customer, {});
        addInvoice(32, 4, QDate(2026, 12, 14), customer, {});
        // Lahore's purchase 8 (LM-8) written before Karachi's bill 8 (K-9).
        addInvoice(21, 8, QDate(2026, 9, 5), otherVendor, QStringLiteral("LM-8"));
        addInvoice(22, 8, QDate(2026, 10, 10), vendor, QStringLiteral("K-9"));
        // Ali's sale invoice 40, saved cancelled (no aging row, no ledger line counts).
        fixtures::Document cancelled;
        cancelled.tranType = 32;
        cancelled.docNo = 40;
        cancelled.date = QDate(2026, 12, 1);
        cancelled.partyCode2 = customer;
        cancelled.cancelled = true;
        db.addDocument(cancelled);
        ASSERT_EQ(fixtures::agingLedgerDisagreements(db.conn()), QStringList());
    }

    void keep(Book book)
    {
        if (book == Book::TwoOpeningBillsNo1) {
            // Karachi's second opening bill No. 1, of an earlier date, written after the first.
            addRow(opening, 11, 1, QDate(2026, 6, 28), vendor, QStringLiteral("VI-15-200"));
        } else if (book == Book::YearBefore) {
            // The year before, kept in this book, holding Karachi's bill 1 of 29 June.
            db.conn().execute(QStringLiteral("INSERT INTO FinancialYear (FYID, FinancialYearStart, FinancialYearEnd, "
                                             "Abbreviation) VALUES (2, ?, ?, '2025-26')"),
                              {QDate(2025, 7, 1), QDate(2026, 6, 30)});
            fixtures::Document d;
            d.tranType = 22;
            d.docNo = 1;
            d.date = QDate(2026, 6, 29);
            d.partyCode2 = vendor;
            d.d1 = QStringLiteral("VI-15-100");
            d.fyid = 2;
            fixtures::AgingRow r;
            r.tranNo = db.addDocument(d);
            r.docNo = 1;
            r.tranDate = d.date;
            r.partyCode = vendor;
            r.tranType = 22;
            r.trAmount = money("5000");
            r.vendorInvNo = d.d1;
            r.fyid = 2;
            db.addAgingCr(r);
        }
    }

    qint64 bano() const { return other; }
    qint64 code(Party p) const
    {
        switch (p) {
        case Party::Ali: return customer;
        case Party::Bano: return other;
        case Party::Karachi: return vendor;
        case Party::Lahore: return otherVendor;
        }
        return 0;
    }

    // An invoice's or bill's own row of 5,000.00 and its party's ledger line.
    void addRow(qint64 tranNo, int kind, qint64 docNo, const QDate& date, qint64 party, const QString& invNo)
    {
        const bool bill = party == vendor || party == otherVendor;
        if (bill) {
            db.addAgingCr(tranNo, party, kind, docNo, invNo, date, money("5000"));
            db.addCredit(tranNo, party, money("5000"));
        } else {
            db.addAgingDr(tranNo, party, kind, docNo, date, money("5000"));
            db.addDebit(tranNo, party, money("5000"));
        }
    }
    void addInvoice(int kind, qint64 docNo, const QDate& date, qint64 party, const QString& invNo)
    {
        fixtures::Document d;
        d.tranType = kind;
        d.docNo = docNo;
        d.date = date;
        d.partyCode2 = party;
        d.d1 = invNo;
        addRow(db.addDocument(d), kind, docNo, date, party, invNo);
    }

    // What the note `tranNo` names in its row: serial|date, and |vendor invoice number on a debit note.
    QString namedRow(qint64 tranNo, bool debit) { return db.agingNaming(tranNo, debit); }

    qint64 opening = 0;
};

TEST_P(ReturnNamingTest, TheLookUpPrefersThePartysOwnAndTheSaveTakesOnlyWhatStandsForIt)
{
    const NamingCase& c = GetParam();
    keep(c.book);
    const bool debit = c.party == Party::Karachi || c.party == Party::Lahore;
    const QString window = QString::fromLatin1(debit ? PurchaseReturnWindow : SaleReturnWindow);
    EntryForm* note = debit ? openEntry("PurchMod", 40, PurchaseReturnWindow) : openEntry("SalMod", 60, SaleReturnWindow);
    ASSERT_TRUE(note);
    fixtures::activateWindow(note);
    QLineEdit* number = debit ? note->D2 : note->D1;
    QDateEdit* date = debit ? note->D2DtPicker : note->D1DtPicker;
    ASSERT_TRUE(date);
    const QDate before = date->date();
    const auto typeNumber = [&] {
        type(number, QString::fromLatin1(c.number));
        note->Desc->setFocus();
    };
    if (c.numberFirst) {
        typeNumber();
        // Without a party nothing is looked up.
        EXPECT_EQ(date->date(), before);
        if (debit) {
            EXPECT_EQ(note->D1->text(), "");
        }
    }
    type(note->PartyCodeTxt, QString::number(code(c.party)));
    if (!c.numberFirst)
        typeNumber();
    note->Desc->setFocus();
    const QDate filled = QDate::fromString(QString::fromLatin1(c.filledDate), QStringLiteral("dd-MM-yyyy"));
    EXPECT_EQ(date->date(), *c.filledDate ? filled : before);
    if (debit) {
        EXPECT_EQ(note->D1->text(), QString::fromLatin1(c.filledVendorNo));
    }
    if (*c.typedDate)
        date->setDate(QDate::fromString(QString::fromLatin1(c.typedDate), QStringLiteral("dd-MM-yyyy")));
    if (*c.typedVendorNo)
        type(note->D1, QString::fromLatin1(c.typedVendorNo));
    note->Desc->setFocus();
    ASSERT_TRUE(typeLine(note, 0, ItemCodeCol, QStringLiteral("beta")));
    ASSERT_TRUE(typeLine(note, 0, CrtnCol, QStringLiteral("1")));
    if (*c.copyB) {
        db::Connection b(db.path());
        b.execute(QString::fromLatin1(c.copyB), {code(c.party)});
    }
    const qint64 rows = rowsOfBook();
    const QString expected = QString::fromLatin1(c.refusal);
    const bool question = expected.endsWith(u'?');
    if (question)
        svc.queueAnswer(ui::Button::No);
    EXPECT_EQ(saveFrom(note->Desc), expected);
    if (!expected.isEmpty()) {
        EXPECT_EQ(rowsOfBook(), rows);
        QWidget* box = c.box == Box::Date ? static_cast<QWidget*>(date) : c.box == Box::VendorNo ? note->D1 : number;
        EXPECT_TRUE(takesFocus(box));
        const QDate shownDate = date->date();
        const QString shownVendorNo = note->D1->text();
        if (question) {
            EXPECT_EQ(svc.lastMessage().defaultButton, ui::Button::No);
            svc.queueAnswer(ui::Button::Yes);
            EXPECT_EQ(saveFrom(note->Desc), expected);
        } else {
            // Saved again from the number box: refused again, the boxes as they were.
            EXPECT_EQ(saveFrom(number), expected);
            EXPECT_EQ(rowsOfBook(), rows);
            EXPECT_EQ(date->date(), shownDate);
            EXPECT_EQ(note->D1->text(), shownVendorNo);
        }
    }
    const bool saved = rowsOfBook() > rows;
    EXPECT_EQ(saved, expected.isEmpty() || question);
    const qint64 tranNo = lastOf(debit ? 25 : 35);
    if (saved) {
        EXPECT_EQ(count(QStringLiteral("SELECT partycode2 FROM Transactions WHERE TranNo = ?"), {tranNo}), code(c.party));
        EXPECT_EQ(namedRow(tranNo, debit), QString::fromLatin1(c.named));
    }
    if (saved && c.cancelledAndBack) {
        // Cancelled and brought back in its window, it is judged as a new note naming the same.
        auto* f = qobject_cast<EntryForm*>(handOverDocument(*parent, window, tranNo));
        ASSERT_TRUE(f);
        fixtures::activateWindow(f);
        EXPECT_EQ(toggleAndSave(f->CancelOption), "");
        EXPECT_EQ(cancelled(tranNo), 1);
        EXPECT_EQ(namedRow(tranNo, debit), "0 rows");
        f = qobject_cast<EntryForm*>(handOverDocument(*parent, window, tranNo));
        ASSERT_TRUE(f);
        fixtures::activateWindow(f);
        EXPECT_EQ(toggleAndSave(f->CancelOption), "");
        EXPECT_EQ(cancelled(tranNo), 0);
        EXPECT_EQ(namedRow(tranNo, debit), QString::fromLatin1(c.named));
    }
    if (c.settlesHere) {
        EXPECT_EQ(fixtures::agingLedgerDisagreements(db.conn()), QStringList());
    }
    EXPECT_EQ(fixtures::returnsNamingApart(db.conn()), QStringList());
}

const NamingCase namingCases[] = {
    {"TheOwnInvoiceOnAnotherDate", Party::Ali, "12", "03-08-2026", "", "02-08-2026", "",
     "Cannot Save: Sale Invoice No. 12 of Ali Traders is dated 03-08-2026, not 02-08-2026.", Box::Date},
    {"TheOwnBillOnAnotherDate", Party::Karachi, "7", "01-09-2026", "B-7", "02-09-2026", "",
     "Cannot Save: Purchase Bill No. 7 of Karachi Mills is dated 01-09-2026, not 02-09-2026.", Box::Date},
    {"TheOwnCancelledInvoice", Party::Ali, "40", "", "", "", "",
     "Cannot Save: Sale Invoice No. 40 of Ali Traders is cancelled.", Box::Number},
    {"AnotherVendorsInvoiceNumberOnABillNo1EveryVendorHolds", Party::Karachi, "1", "30-06-2026", "VI-15-100", "",
     "VI-15-36835",
     "Cannot Save: Purchase Bill No. 1 of 30-06-2026 of Karachi Mills is vendor invoice No. VI-15-100, not "
     "\"VI-15-36835\".",
     Box::VendorNo},
    {"TheOwnOpeningBillNo1", Party::Lahore, "1", "30-06-2026", "VI-15-36835", "", "", "", Box::Number,
     "1|2026-06-30|VI-15-36835"},
    {"TheOwnOpeningInvoiceOfANumberAnotherCustomerHolds", Party::Bano, "4", "01-07-2026", "", "", "", "", Box::Number,
     "4|2026-07-01"},
    {"TheOwnInvoiceOfANumberAnotherCustomersTaxInvoiceHolds", Party::Ali, "13", "12-12-2026", "", "", "", "",
     Box::Number, "13|2026-12-12"},
    {"TheOwnBillOfANumberAnotherVendorsPurchaseHolds", Party::Karachi, "8", "10-10-2026", "K-9", "", "", "",
     Box::Number, "8|2026-10-10|K-9"},
    {"AnotherCustomersInvoiceOnly", Party::Bano, "12", "03-08-2026", "", "", "",
     "Cannot Save: Sale Invoice No. 12 does not belong to Bano Stores.", Box::Number},
    {"ANumberNoPartyHoldsIsSavedNamingNothingAndComesBackSo", Party::Ali, "99", "", "", "", "", "", Box::Number,
     "99|2026-12-12", false, "", Book::AsIs, false, true},
    {"ANumberNoVendorHoldsIsSavedNamingNothingAndComesBackSo", Party::Karachi, "99", "", "", "", "X-1", "",
     Box::Number, "99|2026-12-12|X-1", false, "", Book::AsIs, false, true},
    // The party's own opening document named on an earlier date, the book keeping no earlier year.
    {"TheOwnOpeningBillOnAnEarlierDateIsAskedAbout", Party::Karachi, "1", "30-06-2026", "VI-15-100", "29-06-2026", "",
     "Earlier Year's Bill: Purchase Bill No. 1 of Karachi Mills is dated 30-06-2026, vendor invoice No. VI-15-100. "
     "Save this return against an earlier year's Purchase Bill No. 1 of 29-06-2026, vendor invoice No. VI-15-100?",
     Box::Date, "1|2026-06-29|VI-15-100", false, "", Book::AsIs, false},
    {"TheOwnOpeningInvoiceOnAnEarlierDateIsAskedAbout", Party::Bano, "4", "01-07-2026", "", "30-06-2026", "",
     "Earlier Year's Invoice: Sale Invoice No. 4 of Bano Stores is dated 01-07-2026. Save this return against an "
     "earlier year's Sale Invoice No. 4 of 30-06-2026?",
     Box::Date, "4|2026-06-30", false, "", Book::AsIs, false},
    // The book keeping the year before.
    {"TheYearBeforesOwnBillIsSavedWithoutAQuestion", Party::Karachi, "1", "30-06-2026", "VI-15-100", "29-06-2026", "",
     "", Box::Date, "1|2026-06-29|VI-15-100", false, "", Book::YearBefore, false},
    {"ADateTheYearBeforeHoldsNothingOnIsRefused", Party::Karachi, "1", "30-06-2026", "VI-15-100", "28-06-2026", "",
     "Cannot Save: Purchase Bill No. 1 of Karachi Mills is dated 30-06-2026, not 28-06-2026.", Box::Date, "", false,
     "", Book::YearBefore},
    // The party's own number on the date of another party's document of that number.
    {"TheOwnInvoiceNumberOnAnotherCustomersDate", Party::Ali, "13", "12-12-2026", "", "02-11-2026", "",
     "Cannot Save: Sale Invoice No. 13 of Ali Traders is dated 12-12-2026, not 02-11-2026.", Box::Date},
    {"TheOwnBillNumberOnAnotherVendorsDate", Party::Karachi, "8", "10-10-2026", "K-9", "05-09-2026", "",
     "Cannot Save: Purchase Bill No. 8 of Karachi Mills is dated 10-10-2026, not 05-09-2026.", Box::Date},
    // The number typed before the party.
    {"TheNumberBeforeTheCustomer", Party::Ali, "13", "12-12-2026", "", "", "", "", Box::Number, "13|2026-12-12", true},
    {"TheNumberBeforeTheVendor", Party::Karachi, "8", "10-10-2026", "K-9", "", "", "", Box::Number, "8|2026-10-10|K-9",
     true},
    {"TheNumberBeforeTheCustomerAndASecondCopysDelete", Party::Ali, "13", "12-12-2026", "", "", "",
     "Cannot Save: Sale Invoice No. 13 that this return settles has been deleted, cancelled or given to another "
     "party. Change the invoice it returns against.",
     Box::Number, "", true, "DELETE FROM Transactions WHERE TranType = 32 AND DocNo = 13 AND partycode2 = ?1"},
    // Typed over what was filled: the save from the number box fills nothing over it.
    {"ASecondSaveFromTheNumberBoxKeepsWhatTheScreenShows", Party::Karachi, "8", "10-10-2026", "K-9", "20-10-2026",
     "LM-8", "Cannot Save: Purchase Bill No. 8 of Karachi Mills is dated 10-10-2026, not 20-10-2026.", Box::Date},
    {"TheFirstWrittenOfTwoOpeningBillsNo1IsFilledAndABlankTypedAfterItsNumberShows", Party::Karachi, "1",
     "30-06-2026", "VI-15-100", "", "VI-15-100 ",
     "Cannot Save: Purchase Bill No. 1 of 30-06-2026 of Karachi Mills is vendor invoice No. VI-15-100, not "
     "\"VI-15-100 \".",
     Box::VendorNo, "", false, "", Book::TwoOpeningBillsNo1},
    {"ANumberTypedWithZerosIsStoredAsItsRowHoldsIt", Party::Ali, " 0012 ", "03-08-2026", "", "", "", "", Box::Number,
     "12|2026-08-03"},
};

INSTANTIATE_TEST_SUITE_P(Windows, ReturnNamingTest, ::testing::ValuesIn(namingCases),
                         [](const ::testing::TestParamInfo<NamingCase>& info) { return std::string(info.param.name); });

// Two copies of the program: copy A's new credit or debit note found its invoice or bill
// standing when the number box was left; copy B then deletes, cancels, re-dates or re-numbers
// it (or gives the bill another vendor invoice number); A's Ctrl+S is refused with what is
// wrong now (what it is now, by the key the look-up found it under), nothing written.
struct RaceCase {
    const char* name;
    bool debit;
    const char* copyB; // SQL on the invoice's or bill's header and row: ?1 its TranNo
    const char* refusal;
};

void PrintTo(const RaceCase& c, std::ostream* os)
{
    *os << c.name;
}

class NoteRaceTest : public SettledChangeFixture, public ::testing::WithParamInterface<RaceCase> {};

TEST_P(NoteRaceTest, ANewNoteWhoseInvoiceAnotherCopyChangesIsRefusedAtItsSave)
{
    const RaceCase& c = GetParam();
    EntryForm* note = c.debit ? openEntry("PurchMod", 40, PurchaseReturnWindow) : openEntry("SalMod", 60, SaleReturnWindow);
    ASSERT_TRUE(note);
    fixtures::activateWindow(note);
    type(note->PartyCodeTxt, QString::number(c.debit ? vendor : customer));
    type(c.debit ? note->D2 : note->D1, c.debit ? QStringLiteral("7") : QStringLiteral("12"));
    note->Desc->setFocus();
    EXPECT_EQ((c.debit ? note->D2DtPicker : note->D1DtPicker)->date(), c.debit ? QDate(2026, 9, 1) : QDate(2026, 8, 3));
    ASSERT_TRUE(typeLine(note, 0, ItemCodeCol, QStringLiteral("beta")));
    ASSERT_TRUE(typeLine(note, 0, CrtnCol, QStringLiteral("1")));

    db::Connection b(db.path());
    {
        db::Transaction tx(b);
        for (const QString& sql : QString::fromLatin1(c.copyB).split(QStringLiteral("; ")))
            b.execute(sql, {c.debit ? bill : invoice});
        tx.commit();
    }
    const qint64 rows = rowsOfBook();
    EXPECT_EQ(saveFrom(note->Desc), QString::fromLatin1(c.refusal));
    EXPECT_EQ(rowsOfBook(), rows);
    EXPECT_EQ(fixtures::agingLedgerDisagreements(db.conn()), QStringList());
}

const RaceCase raceCases[] = {
    {"InvoiceDeleted", false, "DELETE FROM Transactions WHERE TranNo = ?1",
     "Cannot Save: Sale Invoice No. 12 that this return settles has been deleted, cancelled or given to another "
     "party. Change the invoice it returns against."},
    {"InvoiceReNumbered", false,
     "UPDATE Transactions SET DocNo = 30 WHERE TranNo = ?1; UPDATE AgingDr SET DocNo = 30, DocNo2 = 30 WHERE TranNo = ?1",
     "Cannot Save: Sale Invoice No. 12 of 03-08-2026 that this return settles has been renumbered: it is now Sale "
     "Invoice No. 30 of 03-08-2026. Choose it again in this return: type 30 over the Sale Invoice No. and leave the "
     "box."},
    {"InvoiceCancelled", false, "UPDATE Transactions SET Cancel = 1 WHERE TranNo = ?1; DELETE FROM AgingDr WHERE TranNo = ?1",
     "Cannot Save: Sale Invoice No. 12 of Ali Traders is cancelled."},
    {"InvoiceReDated", false,
     "UPDATE Transactions SET TranDate = '2026-08-04' WHERE TranNo = ?1; UPDATE AgingDr SET TranDate = '2026-08-04' "
     "WHERE TranNo = ?1",
     "Cannot Save: Sale Invoice No. 12 of 03-08-2026 that this return settles has been given another date: it is now "
     "Sale Invoice No. 12 of 04-08-2026. Choose it again in this return: type 12 over the Sale Invoice No. and leave "
     "the box."},
    {"BillDeleted", true, "DELETE FROM Transactions WHERE TranNo = ?1",
     "Cannot Save: Purchase Bill No. 7 that this return settles has been deleted, cancelled or given to another "
     "party. Change the bill it returns against."},
    {"BillReNumbered", true,
     "UPDATE Transactions SET DocNo = 30 WHERE TranNo = ?1; UPDATE AgingCr SET DocNo = 30, DocNo2 = 30 WHERE TranNo = ?1",
     "Cannot Save: Purchase Bill No. 7 of 01-09-2026 that this return settles has been renumbered: it is now "
     "Purchase Bill No. 30 of 01-09-2026. Choose it again in this return: type 30 over the Purchase No. and leave "
     "the box."},
    {"BillGivenAnotherVendorInvoiceNumber", true,
     "UPDATE Transactions SET D1 = 'B-8' WHERE TranNo = ?1; UPDATE AgingCr SET VendorInvNo = 'B-8' WHERE TranNo = ?1",
     "Cannot Save: Purchase Bill No. 7 of 01-09-2026, vendor invoice B-7 that this return settles has been "
     "renumbered: it is now Purchase Bill No. 7 of 01-09-2026, vendor invoice B-8. Choose it again in this return"
     ": type 7 over the Purchase No. and leave the box."},
};

INSTANTIATE_TEST_SUITE_P(Windows, NoteRaceTest, ::testing::ValuesIn(raceCases),
                         [](const ::testing::TestParamInfo<RaceCase>& info) { return std::string(info.param.name); });

// A receipt's or payment's row, or a credit or debit note's number box, names an invoice or bill;
// the row's rate and total are typed (the invoice's 200.00 at 1%, the bill's 1,000.00 at 2%).
// Another copy then re-dates or renumbers it (or gives another vendor invoice number, or re-keys
// its amount), or changes nothing: Ctrl+S is refused saying what it is now and how to choose it
// again. Done as the words say, by typing its number again (the same text the cell or box holds,
// where that number still names it) or picking it with F4, the row keeps what was typed in it and
// takes the document as it stands now, the line under the grid saying its balance now; typed for
// another document, the row is filled afresh with the tax of its rate. The next Ctrl+S writes the
// settlement under what the document is now, its rate beside the tax the rate gives. A cell opened
// and left untouched fills nothing, and the save stays refused.
enum class Retype {
    OnTheCell,          // the number's keys on the cell, Enter
    F2SelectAll,        // F2, Ctrl+A, the number, Enter
    OnTheCellThenCtrlS, // the number's keys on the cell, Ctrl+S in it: the fill stops that save
    F4Pick,             // F4 on the row, Enter on the list's first document
    F2Untouched,        // F2, Enter: nothing typed
    OverTheBox,         // the number typed over the box, Tab
    BoxUntouched,       // the box entered and left with Tab: nothing typed
};

struct ChooseAgainCase {
    const char* name;
    By by;
    const char* copyB;   // SQL on the named invoice's or bill's header and row: ?1 its TranNo
    const char* refusal; // "": nothing refused, the number typed again straight away; a saved
                         // receipt's or payment's: the line under the grid after its first press
    const char* typed;
    Retype keys;
    // The row's number|date|cash|rate|tax|total|bill serial; or the box|its date|vendor invoice.
    const char* shown;
    const char* line;       // the line under the grid then
    const char* settlement; // the aging row the save writes: number|vendor invoice|date|party|
                            // return|cash|rate|tax|total, %1 the party; "": the save refused again
    const char* sums;       // the settled document's own aging row after the save
    // The receipt or payment saved first and retrieved, its row read from the book; the other
    // copy's change carries its stored row along, as a re-key does.
    bool saved = false;
    // A saved one's: the line its first press after the choice says, writing nothing (the
    // choice made before the press that shows what changed elsewhere); the next press writes.
    const char* stop = "";
};

void PrintTo(const ChooseAgainCase& c, std::ostream* os)
{
    *os << c.name;
}

class ChooseAgainTest : public SettledChangeFixture, public ::testing::WithParamInterface<ChooseAgainCase> {
protected:
    // The aging rows written by the last document of `tranType`.
    QStringList agingRows(bool payables, int tranType)
    {
        QStringList out;
        for (const auto& r :
             db.conn()
                 .select(QStringLiteral("SELECT DocNo, ") +
                             (payables ? QStringLiteral("VendorInvNo") : QStringLiteral("'-'")) +
                             QStringLiteral(", TranDate, PartyCode, \"Return\", Payment, WHTaxRt, WHTax, TotPayment FROM ") +
                             (payables ? QStringLiteral("AgingCr") : QStringLiteral("AgingDr")) +
                             QStringLiteral(" WHERE TranNo = ? ORDER BY Serial"),
                         {lastOf(tranType)})
                 .rows)
            out << QStringList{r.at(0).toString(), r.at(1).toString(), r.at(2).toString(), r.at(3).toString(),
                               db::value::toMoney(r.at(4)).toPlainString(2), db::value::toMoney(r.at(5)).toPlainString(2),
                               QString::number(db::value::toReal(r.at(6))), db::value::toMoney(r.at(7)).toPlainString(2),
                               db::value::toMoney(r.at(8)).toPlainString(2)}
                       .join(QLatin1Char('|'));
        return out;
    }
};

TEST_P(ChooseAgainTest, TheNumberChosenAgainKeepsTheRowTypedAndTakesTheDocumentAsItStandsNow)
{
    const ChooseAgainCase& c = GetParam();
    const bool note = c.by == By::CreditNote || c.by == By::DebitNote;
    const bool payables = c.by == By::Payment || c.by == By::DebitNote;
    // Another open document of each party: invoice 13 (1,000.00), bill 8 (B-20, 3,000.00).
    const qint64 invoice13 = db.addDocument(32, 13, QDate(2026, 8, 20));
    db.conn().execute(QStringLiteral("UPDATE Transactions SET PartyCode2 = ? WHERE TranNo = ?"), {customer, invoice13});
    db.addAgingDr(invoice13, customer, 32, 13, QDate(2026, 8, 20), money("1000"));
    db.addDebit(invoice13, customer, money("1000"));
    db.addCredit(invoice13, DefaultSalesAccount, money("1000"));
    const qint64 bill8 = db.addDocument(22, 8, QDate(2026, 9, 20));
    db.conn().execute(QStringLiteral("UPDATE Transactions SET PartyCode2 = ? WHERE TranNo = ?"), {vendor, bill8});
    db.addAgingCr(bill8, vendor, 22, 8, QStringLiteral("B-20"), QDate(2026, 9, 20), money("3000"));
    db.addDebit(bill8, DefaultPurchasesAccount, money("3000"));
    db.addCredit(bill8, vendor, money("3000"));

    CashBankForm* f = nullptr;
    EntryForm* n = nullptr;
    QLineEdit* box = nullptr;
    if (note) {
        n = payables ? openEntry("PurchMod", 40, PurchaseReturnWindow) : openEntry("SalMod", 60, SaleReturnWindow);
        ASSERT_TRUE(n);
        fixtures::activateWindow(n);
        box = payables ? n->D2 : n->D1;
        type(n->PartyCodeTxt, QString::number(payables ? vendor : customer));
        type(box, payables ? QStringLiteral("7") : QStringLiteral("12"));
        n->Desc->setFocus();
        ASSERT_TRUE(typeLine(n, 0, ItemCodeCol, QStringLiteral("beta")));
        ASSERT_TRUE(typeLine(n, 0, CrtnCol, QStringLiteral("1")));
    } else {
        f = openSettlement(!payables);
        ASSERT_TRUE(f);
        ASSERT_TRUE(typeCell(f, 0, AgingDocNoCol, payables ? QStringLiteral("B-7") : QStringLiteral("12")));
        ASSERT_TRUE(typeCell(f, 0, AgingRateCol, payables ? QStringLiteral("2") : QStringLiteral("1")));
        ASSERT_TRUE(typeCell(f, 0, AgingTotalCol, payables ? QStringLiteral("1000") : QStringLiteral("200")));
    }
    QLineEdit* desc = note ? n->Desc : f->Desc;
    if (c.saved) {
        ASSERT_EQ(saveFrom(desc), QString());
        fixtures::agreeToDiscard(svc, f);
        f->RetBttn->click();
        ASSERT_EQ(f->TranNo->text(), QString::number(lastOf(payables ? 28 : 38)));
    }

    db::Connection b(db.path());
    if (*c.copyB) {
        const AgingLedger ledger = payables ? AgingLedger::Payables : AgingLedger::Receivables;
        const qint64 named = payables ? bill : invoice;
        db::Transaction tx(b);
        const SettledIdentity was = settledIdentities(b, ledger, named).front();
        const std::vector<qint64> rows = settlementRows(b, was);
        for (const QString& sql : QString::fromLatin1(c.copyB).split(QStringLiteral("; ")))
            b.execute(sql, {named});
        if (c.saved)
            carrySettlementRows(b, ledger, rows, settledIdentities(b, ledger, named).front());
        tx.commit();
    }
    const qint64 rows = rowsOfBook();
    if (!note && QString::fromLatin1(c.refusal).startsWith(u"Not saved")) {
        // Its row follows the key it was saved or chosen against: the first press shows that,
        // writes nothing and asks nothing.
        EXPECT_EQ(saveFrom(desc), QString());
        EXPECT_EQ(lineSays(f->Grid), QString::fromLatin1(c.refusal));
        EXPECT_EQ(rowsOfBook(), rows);
    } else if (*c.refusal) {
        EXPECT_EQ(saveFrom(desc), QString::fromLatin1(c.refusal));
        EXPECT_EQ(rowsOfBook(), rows);
    }

    // Chosen again as a user does.
    const QString typed = QString::fromLatin1(c.typed);
    if (c.keys == Retype::OverTheBox || c.keys == Retype::BoxUntouched) {
        if (c.keys == Retype::OverTheBox)
            type(box, typed);
        else
            box->setFocus();
        QTest::keyClick(box, Qt::Key_Tab);
    } else if (c.keys == Retype::F4Pick) {
        onPick = [](PendingDocuments& pick) { QTest::keyClick(pick.InvoicesGrid, Qt::Key_Return); };
        f->Grid->setFocus();
        f->Grid->setCurrentIndex(f->settlement()->index(0, AgingDocNoCol));
        QTest::keyClick(f->Grid, Qt::Key_F4);
    } else {
        f->Grid->setFocus();
        f->Grid->setCurrentIndex(f->settlement()->index(0, AgingDocNoCol));
        QLineEdit* editor = nullptr;
        if (c.keys == Retype::F2SelectAll || c.keys == Retype::F2Untouched) {
            QTest::keyClick(f->Grid, Qt::Key_F2);
            editor = cellEditor(f);
            ASSERT_TRUE(editor);
            if (c.keys == Retype::F2SelectAll) {
                QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(editor, typed);
            }
        } else {
            // The first key opens the cell over its text and replaces it.
            QTest::keyClicks(f->Grid, typed.left(1));
            editor = cellEditor(f);
            ASSERT_TRUE(editor);
            QTest::keyClicks(editor, typed.mid(1));
        }
        ASSERT_EQ(editor->text(), typed);
        if (c.keys == Retype::OnTheCellThenCtrlS) {
            svc.clearRecords();
            QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
            EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
            EXPECT_EQ(rowsOfBook(), rows);
        } else {
            QTest::keyClick(editor, Qt::Key_Return);
        }
    }
    if (note) {
        EXPECT_EQ(QStringList({box->text(),
                               (payables ? n->D2DtPicker : n->D1DtPicker)->date().toString(QStringLiteral("dd-MM-yyyy")),
                               n->D1->text()})
                      .join(QLatin1Char('|')),
                  QString::fromLatin1(c.shown));
    } else {
        QStringList shown;
        for (int column : {AgingDocNoCol, AgingDateCol, AgingPaymentCol, AgingRateCol, AgingWHTaxCol, AgingTotalCol,
                           AgingBillCol})
            shown << cell(f, 0, column);
        EXPECT_EQ(shown.join(QLatin1Char('|')), QString::fromLatin1(c.shown));
        const QLabel* line = f->Grid->refusals()->messageLine();
        EXPECT_EQ(line && line->isVisible() ? line->text() : QString(), QString::fromLatin1(c.line));
    }

    const bool another = typed == u"13" || typed == u"B-20";
    const int settler = note ? (payables ? 25 : 35) : (payables ? 28 : 38);
    if (*c.stop) {
        EXPECT_EQ(saveFrom(desc), QString());
        EXPECT_EQ(lineSays(f->Grid), QString::fromLatin1(c.stop));
        EXPECT_EQ(rowsOfBook(), rows);
    }
    if (!*c.settlement) {
        EXPECT_EQ(saveFrom(desc), QString::fromLatin1(c.refusal));
        EXPECT_EQ(rowsOfBook(), rows);
    } else {
        EXPECT_EQ(saveFrom(desc), QString());
        EXPECT_EQ(agingRows(payables, settler), QStringList{QString::fromLatin1(c.settlement).arg(payables ? vendor : customer)});
    }
    EXPECT_EQ(balanceOf(payables ? AgingLedger::Payables : AgingLedger::Receivables,
                        another ? (payables ? bill8 : invoice13) : (payables ? bill : invoice)),
              QString::fromLatin1(c.sums));
    EXPECT_EQ(fixtures::agingLedgerDisagreements(db.conn()), QStringList());
}

// Invoice 12 given another date by the other copy, and the receipt's refusal then.
const char invoiceReDated[] = "UPDATE Transactions SET TranDate = '2026-08-05' WHERE TranNo = ?1; UPDATE AgingDr SET "
                              "TranDate = '2026-08-05' WHERE TranNo = ?1";
const char invoiceReDatedRefusal[] =
    "Not saved: changed elsewhere meanwhile: Invoice No. 12 (Invoice Date 03-08-2026 now reads 05-08-2026). Check it "
    "and save again.";
// The receipt's row as typed, on invoice 12 as it stands now, and what its save writes.
const char receiptKept[] = "12|05-08-2026|198.00|1.00|2.00|200.00|";
const char receiptKeptLine[] = "Invoice No. 12 is open for 2400.00 now; the amounts typed in its row stay.";
const char receiptKeptRow[] = "12|-|2026-08-05|%1|0.00|198.00|1|2.00|200.00";

// Invoice 12 renumbered 30 by the other copy, and a saved receipt's refusal then.
const char invoiceRenumbered[] =
    "UPDATE Transactions SET DocNo = 30 WHERE TranNo = ?1; UPDATE AgingDr SET DocNo = 30, DocNo2 = 30 WHERE TranNo = ?1";
const char savedReceiptRenumberedRefusal[] =
    "Not saved: changed elsewhere meanwhile: Invoice No. 12 now reads 30. Check it and save again.";

const ChooseAgainCase chooseAgainCases[] = {
    {"ReceiptTypedAgainWithNothingChanged", By::Receipt, "", "", "12", Retype::OnTheCell,
     "12|03-08-2026|198.00|1.00|2.00|200.00|", receiptKeptLine, "12|-|2026-08-03|%1|0.00|198.00|1|2.00|200.00",
     "12||2400.00|200.00|2200.00"},
    {"ReceiptWhoseInvoiceIsReDatedTypedOnTheCell", By::Receipt, invoiceReDated, invoiceReDatedRefusal, "12",
     Retype::OnTheCell, receiptKept, receiptKeptLine, receiptKeptRow, "12||2400.00|200.00|2200.00"},
    {"ReceiptWhoseInvoiceIsReDatedByF2", By::Receipt, invoiceReDated, invoiceReDatedRefusal, "12",
     Retype::F2SelectAll, receiptKept, receiptKeptLine, receiptKeptRow, "12||2400.00|200.00|2200.00"},
    {"ReceiptWhoseInvoiceIsReDatedPickedByF4", By::Receipt, invoiceReDated, invoiceReDatedRefusal, "", Retype::F4Pick,
     receiptKept, receiptKeptLine, receiptKeptRow, "12||2400.00|200.00|2200.00"},
    {"ReceiptWhoseInvoiceIsReDatedLeftUntouched", By::Receipt, invoiceReDated, invoiceReDatedRefusal, "12",
     Retype::F2Untouched, receiptKept, invoiceReDatedRefusal, receiptKeptRow, "12||2400.00|200.00|2200.00"},
    {"ReceiptWhoseInvoiceIsRenumbered", By::Receipt,
     "UPDATE Transactions SET DocNo = 14 WHERE TranNo = ?1; UPDATE AgingDr SET DocNo = 14, DocNo2 = 14 WHERE TranNo = ?1",
     "Not saved: changed elsewhere meanwhile: Invoice No. 12 now reads 14. Check it and save again.",
     "14", Retype::F2SelectAll, "14|03-08-2026|198.00|1.00|2.00|200.00|",
     "Invoice No. 14 is open for 2400.00 now; the amounts typed in its row stay.",
     "14|-|2026-08-03|%1|0.00|198.00|1|2.00|200.00", "14||2400.00|200.00|2200.00"},
    // Re-keyed to 150.00 elsewhere (the book keeps ten-thousandths): the 200.00 typed stays, said
    // to be more than is open.
    {"ReceiptWhoseInvoiceNowHoldsLessThanTyped", By::Receipt,
     "UPDATE AgingDr SET TrAmount = 1500000 WHERE TranNo = ?1; UPDATE SubTransactions SET Debit = 1500000 WHERE "
     "TranNo = ?1 AND Debit IS NOT NULL; UPDATE SubTransactions SET Credit = 1500000 WHERE TranNo = ?1 AND Credit IS "
     "NOT NULL",
     "", "12", Retype::OnTheCell, "12|03-08-2026|198.00|1.00|2.00|200.00|",
     "Invoice No. 12 is open for 150.00 now, less than the 200.00 its row settles; the amounts typed stay.",
     "12|-|2026-08-03|%1|0.00|198.00|1|2.00|200.00", "12||150.00|200.00|-50.00"},
    {"ReceiptTypedForAnotherInvoice", By::Receipt, "", "", "13", Retype::F2SelectAll,
     "13|20-08-2026|990.00|1.00|10.00|1000.00|", "", "13|-|2026-08-20|%1|0.00|990.00|1|10.00|1000.00",
     "13||1000.00|1000.00|0.00"},
    {"PaymentWhoseBillIsRenumberedKeepingItsVendorInvoiceNumber", By::Payment,
     "UPDATE Transactions SET DocNo = 9 WHERE TranNo = ?1; UPDATE AgingCr SET DocNo = 9, DocNo2 = 9 WHERE TranNo = ?1",
     // The bill's serial is no column the payment shows: its row names bill 9 as chosen.
     "",
     "B-7", Retype::F2SelectAll, "B-7|01-09-2026|980.00|2.00|20.00|1000.00|9",
     "Invoice No. B-7 is open for 5000.00 now; the amounts typed in its row stay.",
     "9|B-7|2026-09-01|%1|0.00|980.00|2|20.00|1000.00", "9|B-7|5000.00|1000.00|4000.00"},
    {"PaymentWhoseBillIsReDatedSavedFromTheCell", By::Payment,
     "UPDATE Transactions SET TranDate = '2026-09-04' WHERE TranNo = ?1; UPDATE AgingCr SET TranDate = '2026-09-04' "
     "WHERE TranNo = ?1",
     // Chosen again in the cell before any press: the Ctrl+S that leaves the cell shows the row
     // filled first.
     "", "B-7", Retype::OnTheCellThenCtrlS, "B-7|04-09-2026|980.00|2.00|20.00|1000.00|7",
     "Not saved: Line 1, Invoice No. filled in the form. Check it and save again.",
     "7|B-7|2026-09-04|%1|0.00|980.00|2|20.00|1000.00", "7|B-7|5000.00|1000.00|4000.00"},
    {"PaymentTypedForAnotherBill", By::Payment, "", "", "B-20", Retype::OnTheCell,
     "B-20|20-09-2026|2940.00|2.00|60.00|3000.00|8", "", "8|B-20|2026-09-20|%1|0.00|2940.00|2|60.00|3000.00",
     "8|B-20|3000.00|3000.00|0.00"},
    {"CreditNoteWhoseInvoiceIsReDated", By::CreditNote,
     "UPDATE Transactions SET TranDate = '2026-08-04' WHERE TranNo = ?1; UPDATE AgingDr SET TranDate = '2026-08-04' "
     "WHERE TranNo = ?1",
     "Cannot Save: Sale Invoice No. 12 of 03-08-2026 that this return settles has been given another date: it is now "
     "Sale Invoice No. 12 of 04-08-2026. Choose it again in this return: type 12 over the Sale Invoice No. and leave "
     "the box.",
     "12", Retype::OverTheBox, "12|04-08-2026|12", "", "12|-|2026-08-04|%1|2000.00|0.00|0|0.00|2000.00",
     "12||2400.00|2000.00|400.00"},
    {"CreditNoteWhoseInvoiceIsReDatedLeftUntouched", By::CreditNote, invoiceReDated,
     "Cannot Save: Sale Invoice No. 12 of 03-08-2026 that this return settles has been given another date: it is now "
     "Sale Invoice No. 12 of 05-08-2026. Choose it again in this return: type 12 over the Sale Invoice No. and leave "
     "the box.",
     "12", Retype::BoxUntouched, "12|03-08-2026|12", "", "", "12||2400.00|0.00|2400.00"},
    {"DebitNoteWhoseBillIsGivenAnotherVendorInvoiceNumber", By::DebitNote,
     "UPDATE Transactions SET D1 = 'B-8' WHERE TranNo = ?1; UPDATE AgingCr SET VendorInvNo = 'B-8' WHERE TranNo = ?1",
     "Cannot Save: Purchase Bill No. 7 of 01-09-2026, vendor invoice B-7 that this return settles has been "
     "renumbered: it is now Purchase Bill No. 7 of 01-09-2026, vendor invoice B-8. Choose it again in this return: "
     "type 7 over the Purchase No. and leave the box.",
     "7", Retype::OverTheBox, "7|01-09-2026|B-8", "", "7|B-8|2026-09-01|%1|2000.00|0.00|0|0.00|2000.00",
     "7|B-8|5000.00|2000.00|3000.00"},
    // A saved receipt's or payment's row knows the document it was saved against by its key.
    {"SavedReceiptWhoseInvoiceIsRenumbered", By::Receipt, invoiceRenumbered, savedReceiptRenumberedRefusal, "30",
     Retype::OnTheCell, "30|03-08-2026|198.00|1.00|2.00|200.00|",
     "Invoice No. 30 is open for 2400.00 now; the amounts typed in its row stay.",
     "30|-|2026-08-03|%1|0.00|198.00|1|2.00|200.00", "30||2400.00|200.00|2200.00", true},
    {"SavedReceiptWhoseInvoiceIsReDated", By::Receipt, invoiceReDated,
     "Not saved: changed elsewhere meanwhile: Invoice No. 12 (Invoice Date 03-08-2026 now reads 05-08-2026). "
     "Check it and save again.",
     "", Retype::F4Pick, receiptKept, receiptKeptLine, receiptKeptRow, "12||2400.00|200.00|2200.00", true},
    // The number it had typed again: no open invoice holds it now, and the row stays as it was.
    {"SavedReceiptWhoseInvoiceIsRenumberedTypedItsOldNumber", By::Receipt, invoiceRenumbered,
     savedReceiptRenumberedRefusal, "12", Retype::OnTheCell, "30|03-08-2026|198.00|1.00|2.00|200.00|",
     "The customer has no pending invoice No. \"12\". Press F4 to view pending invoices.",
     "30|-|2026-08-03|%1|0.00|198.00|1|2.00|200.00", "30||2400.00|200.00|2200.00", true},
    // The number the row shows typed again, before any press: the row's own document, as it is
    // numbered now, not "no pending invoice".
    {"SavedReceiptWhoseInvoiceIsRenumberedTheNumberShownTypedAgain", By::Receipt, invoiceRenumbered, "", "12",
     Retype::OnTheCell, "30|03-08-2026|198.00|1.00|2.00|200.00|",
     "Invoice No. 30 is open for 2400.00 now; the amounts typed in its row stay.",
     "30|-|2026-08-03|%1|0.00|198.00|1|2.00|200.00", "30||2400.00|200.00|2200.00", true, savedReceiptRenumberedRefusal},
    {"SavedPaymentWhoseBillIsRenumbered", By::Payment,
     "UPDATE Transactions SET DocNo = 9 WHERE TranNo = ?1; UPDATE AgingCr SET DocNo = 9, DocNo2 = 9 WHERE TranNo = ?1",
     // The bill's serial is no column the payment shows: the first press takes it and saves.
     "",
     "B-7", Retype::F2SelectAll, "B-7|01-09-2026|980.00|2.00|20.00|1000.00|9",
     "Invoice No. B-7 is open for 5000.00 now; the amounts typed in its row stay.",
     "9|B-7|2026-09-01|%1|0.00|980.00|2|20.00|1000.00", "9|B-7|5000.00|1000.00|4000.00", true},
};

INSTANTIATE_TEST_SUITE_P(Windows, ChooseAgainTest, ::testing::ValuesIn(chooseAgainCases),
                         [](const ::testing::TestParamInfo<ChooseAgainCase>& info) { return std::string(info.param.name); });


// A receipt or payment open in its window (reached by <<) while the invoice or bill a row names
// is re-keyed in its own window: the carry moves the row and rewrites its list in the header and
// in its ledger lines; the window follows at once, saying what the invoice is now, and Ctrl+S
// saves that; Retrieve Last Saved shows it as stored, and it saves.
TEST_F(SettledChangeFixture, AReceiptOrPaymentOpenWhileItsInvoiceIsReKeyedIsToldWhatItIsNow)
{
    const struct {
        Settled settled;
        const char* said;
        const char* row; // the grid's number after retrieving
    } cases[] = {
        {Settled::SaleInvoice, "Changed elsewhere meanwhile: Invoice No. 13 now reads 30.", "30"},
        {Settled::TypedBill, "Changed elsewhere meanwhile: Invoice No. K-9 now reads K-10.", "K-10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.settled));
        const bool bill = purchase(c.settled);
        const qint64 made = make(c.settled);
        ASSERT_NE(made, 0);
        const qint64 settler = settle(bill ? By::Payment : By::Receipt, serialOf(made), bill ? QStringLiteral("K-9")
                                                                                                  : serialOf(made));
        ASSERT_NE(settler, 0);
        CashBankForm* r = reopened(!bill);
        ASSERT_TRUE(r);
        fixtures::agreeToDiscard(svc, r);
        r->PrevBttn->click();
        ASSERT_EQ(r->TranNo->text(), QString::number(settler));

        EntryForm* f = show(c.settled, made);
        ASSERT_TRUE(f);
        svc.clearRecords();
        type(bill ? f->D1 : f->DocNo, bill ? QStringLiteral("K-10") : QStringLiteral("30"));
        f->Desc->setFocus();
        f->SaveBttn->click();
        ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        // The list follows the row into the header and the ledger lines.
        const QString list = QString::fromLatin1(c.row) + QStringLiteral(", ");
        EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT text8 FROM Transactions WHERE TranNo = ?"), {settler}).toString(),
                  list);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SubTransactions WHERE TranNo = ? AND instr(\"Desc\", ?) = 0"),
                        {settler, QStringLiteral("Invoices ") + list}),
                  0);

        fixtures::activateWindow(r);
        EXPECT_EQ(lineSays(r->Grid), QString::fromLatin1(c.said));
        EXPECT_EQ(cell(r, 0, AgingDocNoCol), QString::fromLatin1(c.row));
        const qint64 rows = rowsOfBook();
        EXPECT_EQ(saveFrom(r->Desc), QString());
        EXPECT_EQ(rowsOfBook(), rows);
        EXPECT_EQ(fixtures::agingLedgerDisagreements(db.conn()), QStringList());

        svc.clearRecords();
        fixtures::agreeToDiscard(svc, r);
        r->RetBttn->click();
        EXPECT_EQ(r->TranNo->text(), QString::number(settler));
        EXPECT_EQ(cell(r, 0, AgingDocNoCol), QString::fromLatin1(c.row));
        EXPECT_EQ(saveFrom(r->Desc), QString());
        EXPECT_EQ(balanceOf(ledgerOf(c.settled), made).section(QLatin1Char('|'), 2),
                  QStringLiteral("5000.00|400.00|4600.00"));
        EXPECT_EQ(fixtures::agingLedgerDisagreements(db.conn()), QStringList());
    }
}


// A row chosen in a new receipt or payment, its invoice or bill re-keyed or re-dated in this
// copy's window before the save: the row follows at once by the key it was chosen against, the
// amount typed kept, the change said; the save writes it under the document as it stands.
TEST_F(SettledChangeFixture, ARowChosenInANewReceiptFollowsItsInvoicesReKeyAtOnce)
{
    const struct {
        Settled settled;
        bool redate;
        const char* said; // %1 the number chosen
        const char* row;  // the row shown then: number|date|total
    } cases[] = {
        {Settled::SaleInvoice, false, "Changed elsewhere meanwhile: Invoice No. %1 now reads 30.",
         "30|12-12-2026|400.00"},
        {Settled::SaleInvoice, true, "Changed elsewhere meanwhile: Invoice No. %1 (Invoice Date 12-12-2026 now reads "
         "13-12-2026).",
         "%1|13-12-2026|400.00"},
        {Settled::TypedBill, false, "Changed elsewhere meanwhile: Invoice No. K-9 now reads K-10.",
         "K-10|12-12-2026|400.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        const bool bill = purchase(c.settled);
        const qint64 made = make(c.settled);
        ASSERT_NE(made, 0);
        const QString number = bill ? QStringLiteral("K-9") : serialOf(made);
        CashBankForm* r = reopened(!bill);
        ASSERT_TRUE(r);
        type(r->BankCode, QString::number(bank));
        type(r->PartyCode, QString::number(bill ? vendor : customer));
        ASSERT_TRUE(typeCell(r, 0, AgingDocNoCol, number));
        ASSERT_TRUE(typeCell(r, 0, AgingTotalCol, QStringLiteral("400")));

        EntryForm* f = show(c.settled, made);
        ASSERT_TRUE(f);
        svc.clearRecords();
        if (c.redate)
            f->TrDate->setDate(QDate(2026, 12, 13));
        else
            type(bill ? f->D1 : f->DocNo, bill ? QStringLiteral("K-10") : QStringLiteral("30"));
        f->Desc->setFocus();
        f->SaveBttn->click();
        ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();

        fixtures::activateWindow(r);
        EXPECT_EQ(lineSays(r->Grid), QString::fromLatin1(c.said).arg(number));
        const QString row = QString::fromLatin1(c.row).arg(number);
        EXPECT_EQ(cell(r, 0, AgingDocNoCol) + u'|' + cell(r, 0, AgingDateCol) + u'|' + cell(r, 0, AgingTotalCol), row);
        EXPECT_EQ(saveFrom(r->Desc), QString());
        const qint64 settler = lastOf(bill ? 28 : 38);
        EXPECT_EQ(balanceOf(ledgerOf(c.settled), made).section(QLatin1Char('|'), 2), "5000.00|400.00|4600.00");
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TranNo = ? AND TotPayment = 4000000")
                            .arg(bill ? QStringLiteral("AgingCr") : QStringLiteral("AgingDr")),
                        {settler}),
                  1);
        EXPECT_EQ(fixtures::agingLedgerDisagreements(db.conn()), QStringList());
        fixtures::agreeToDiscard(svc, r);
        r->NewRecord();
    }
}

// A receipt or payment settling the whole invoice or bill, open while that is re-keyed: the row
// the user renames to the new number is taken (the receipt's own settlement counts as pending for
// its own rows, as the book stands now) and judged as named afresh; it saves, the invoice settled.
TEST_F(SettledChangeFixture, ARowRenamedInAReceiptOpenAcrossAReKeyIsJudgedAsNewlyNamed)
{
    for (const Settled settled : {Settled::SaleInvoice, Settled::TypedBill}) {
        const bool bill = purchase(settled);
        SCOPED_TRACE(bill ? "payment" : "receipt");
        const qint64 made = make(settled);
        ASSERT_NE(made, 0);
        const QString was = bill ? QStringLiteral("K-9") : serialOf(made);
        const QString now = bill ? QStringLiteral("K-10") : QStringLiteral("30");
        CashBankForm* r = reopened(!bill);
        ASSERT_TRUE(r);
        type(r->BankCode, QString::number(bank));
        type(r->PartyCode, QString::number(bill ? vendor : customer));
        ASSERT_TRUE(typeCell(r, 0, AgingDocNoCol, was));
        ASSERT_TRUE(typeCell(r, 0, AgingTotalCol, QStringLiteral("5000")));
        ASSERT_EQ(saveFrom(r->Desc), QString());
        const qint64 settler = lastOf(bill ? 28 : 38);
        ASSERT_EQ(balanceOf(ledgerOf(settled), made).section(QLatin1Char('|'), 2), "5000.00|5000.00|0.00");
        fixtures::agreeToDiscard(svc, r);
        r->RetBttn->click();
        ASSERT_EQ(r->TranNo->text(), QString::number(settler));

        EntryForm* f = show(settled, made);
        ASSERT_TRUE(f);
        svc.clearRecords();
        type(bill ? f->D1 : f->DocNo, now);
        f->Desc->setFocus();
        f->SaveBttn->click();
        ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();

        fixtures::activateWindow(r);
        svc.clearRecords();
        EXPECT_TRUE(typeCell(r, 0, AgingDocNoCol, now)) << lastMessage().toStdString();
        EXPECT_EQ(cell(r, 0, AgingDocNoCol), now);
        EXPECT_TRUE(typeCell(r, 0, AgingTotalCol, QStringLiteral("5000")));
        EXPECT_EQ(saveFrom(r->Desc), QString());
        EXPECT_EQ(balanceOf(ledgerOf(settled), made).section(QLatin1Char('|'), 2), "5000.00|5000.00|0.00");
        EXPECT_EQ(fixtures::agingLedgerDisagreements(db.conn()), QStringList());
        fixtures::agreeToDiscard(svc, r);
        r->NewRecord();
    }
}

// A receipt or payment open while its invoice or bill is re-keyed in another window, by any part
// of what names it (a date alone, a vendor invoice number), reached by << or by its find form,
// its list of invoices edited afterwards or not: it follows at once, saying what the row names
// now, and saves that; Retrieve reads the document again as it stands, and it saves again.
struct OpenReKeyCase {
    const char* name;
    Settled settled;
    bool byFind;         // reached by its find form, else by <<
    const char* docNo;   // typed into the document's serial box; "" keeps it
    QDate date;          // the document's new date; invalid keeps it
    const char* invNo;   // typed into a bill's vendor invoice number; "" keeps it
    const char* added;   // a row added to the list before the save (the fixture's own document); "" none
    const char* said;    // the line under the grid once the re-key is saved
    const char* row;     // the grid's first row after retrieving: number and date
};

void PrintTo(const OpenReKeyCase& c, std::ostream* os)
{
    *os << c.name;
}

class OpenReKeyTest : public SettledChangeFixture, public ::testing::WithParamInterface<OpenReKeyCase> {};

TEST_P(OpenReKeyTest, FollowsWhatItsInvoiceIsNowAndSaves)
{
    const OpenReKeyCase& c = GetParam();
    const bool bill = purchase(c.settled);
    const qint64 made = make(c.settled);
    ASSERT_NE(made, 0);
    const qint64 settler =
        settle(bill ? By::Payment : By::Receipt, serialOf(made), bill ? QStringLiteral("K-9") : serialOf(made));
    ASSERT_NE(settler, 0);
    CashBankForm* r = reopened(!bill);
    ASSERT_TRUE(r);
    if (c.byFind) {
        onFind = [&](FindForm& find) {
            QAbstractItemModel* m = find.TranGrid->model();
            for (int i = 0; i < m->rowCount(); ++i)
                if (m->data(m->index(i, 0)).toString() == serialOf(settler))
                    find.TranGrid->setCurrentIndex(m->index(i, 0));
            find.show();
            find.TranGrid->setFocus();
            QTest::keyClick(find.TranGrid, Qt::Key_Return);
        };
        r->EditBttn->click();
        onFind = nullptr;
    } else {
        r->PrevBttn->click();
    }
    ASSERT_EQ(r->TranNo->text(), QString::number(settler));

    EntryForm* f = show(c.settled, made);
    ASSERT_TRUE(f);
    svc.clearRecords();
    if (*c.docNo)
        type(f->DocNo, QString::fromLatin1(c.docNo));
    if (c.date.isValid())
        f->TrDate->setDate(c.date);
    if (*c.invNo)
        type(f->D1, QString::fromLatin1(c.invNo));
    f->Desc->setFocus();
    f->SaveBttn->click();
    ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();

    fixtures::activateWindow(r);
    EXPECT_EQ(lineSays(r->Grid), QString::fromLatin1(c.said));
    EXPECT_EQ(cell(r, 0, AgingDocNoCol) + QLatin1Char('|') + cell(r, 0, AgingDateCol), QString::fromLatin1(c.row));
    if (*c.added) {
        ASSERT_TRUE(typeCell(r, 1, AgingDocNoCol, QString::fromLatin1(c.added)));
        ASSERT_TRUE(typeCell(r, 1, AgingTotalCol, QStringLiteral("100")));
    }
    EXPECT_EQ(saveFrom(r->Desc), QString());
    EXPECT_EQ(fixtures::agingLedgerDisagreements(db.conn()), QStringList());

    svc.clearRecords();
    fixtures::agreeToDiscard(svc, r);
    r->RetBttn->click();
    EXPECT_EQ(r->TranNo->text(), QString::number(settler));
    EXPECT_EQ(cell(r, 0, AgingDocNoCol) + QLatin1Char('|') + cell(r, 0, AgingDateCol), QString::fromLatin1(c.row));
    EXPECT_EQ(saveFrom(r->Desc), QString());
    EXPECT_EQ(balanceOf(ledgerOf(c.settled), made).section(QLatin1Char('|'), 2),
              QStringLiteral("5000.00|400.00|4600.00"));
    EXPECT_EQ(fixtures::agingLedgerDisagreements(db.conn()), QStringList());
}

const OpenReKeyCase openReKeyCases[] = {
    {"ReceiptByBrowsingInvoiceReDated", Settled::SaleInvoice, false, "", QDate(2026, 12, 5), "", "",
     "Changed elsewhere meanwhile: Invoice No. 13 (Invoice Date 12-12-2026 now reads 05-12-2026).", "13|05-12-2026"},
    {"ReceiptByFindInvoiceReDated", Settled::SaleInvoice, true, "", QDate(2026, 12, 5), "", "", "Changed elsewhere meanwhile: Invoice No. 13 (Invoice Date 12-12-2026 now reads 05-12-2026).", "13|05-12-2026"},
    {"PaymentByBrowsingBillReDated", Settled::TypedBill, false, "", QDate(2026, 12, 5), "", "", "Changed elsewhere meanwhile: Invoice No. K-9 (Invoice Date 12-12-2026 now reads 05-12-2026).", "K-9|05-12-2026"},
    {"PaymentByFindBillGivenK10", Settled::TypedBill, true, "", {}, "K-10", "",
     "Changed elsewhere meanwhile: Invoice No. K-9 now reads K-10.", "K-10|12-12-2026"},
    {"ReceiptWhoseListWasEditedAfterItsInvoiceBecame30", Settled::SaleInvoice, false, "30", {}, "", "12",
     "Changed elsewhere meanwhile: Invoice No. 13 now reads 30.", "30|12-12-2026"},
    {"PaymentWhoseListWasEditedAfterItsBillWasReDated", Settled::TypedBill, true, "", QDate(2026, 12, 5), "", "B-7",
     "Changed elsewhere meanwhile: Invoice No. K-9 (Invoice Date 12-12-2026 now reads 05-12-2026).", "K-9|05-12-2026"},
    // The grid shows the vendor invoice number, not the bill's serial: nothing shown changed.
    {"PaymentByBrowsingBillReNumbered", Settled::TypedBill, false, "70", {}, "", "", "", "K-9|12-12-2026"},
};

INSTANTIATE_TEST_SUITE_P(Windows, OpenReKeyTest, ::testing::ValuesIn(openReKeyCases),
                         [](const ::testing::TestParamInfo<OpenReKeyCase>& info) { return std::string(info.param.name); });

// A note reached by << (not handed over) follows the re-key as one handed over does, and saves;
// Retrieve reads it again, and it saves again.
TEST_F(SettledChangeFixture, ANoteReachedByBrowsingFollowsTheReKey)
{
    const qint64 made = make(Settled::SaleInvoice);
    ASSERT_NE(made, 0);
    const qint64 note = settle(By::CreditNote, serialOf(made), serialOf(made));
    ASSERT_NE(note, 0);
    // Opened afresh: nothing saved in this window yet.
    EntryForm* saving = openEntry("SalMod", 60, SaleReturnWindow);
    ASSERT_TRUE(saving);
    fixtures::agreeToDiscard(svc, saving);
    saving->close();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !parent->windows().find(QString::fromLatin1(SaleReturnWindow)); }, 5000));
    EntryForm* n = openEntry("SalMod", 60, SaleReturnWindow);
    ASSERT_TRUE(n);
    fixtures::activateWindow(n);
    n->PrevBttn->click();
    ASSERT_EQ(n->TranNo->text(), QString::number(note));

    EntryForm* f = show(Settled::SaleInvoice, made);
    ASSERT_TRUE(f);
    svc.clearRecords();
    type(f->DocNo, QStringLiteral("20"));
    f->Desc->setFocus();
    f->SaveBttn->click();
    ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();

    fixtures::activateWindow(n);
    EXPECT_EQ(lineSays(n->Grid), QStringLiteral("Changed elsewhere meanwhile: Sale Invoice No. 13 now reads 20."));
    EXPECT_EQ(n->D1->text(), QStringLiteral("20"));
    EXPECT_EQ(saveFrom(n->Desc), QString());
    svc.clearRecords();
    fixtures::agreeToDiscard(svc, n);
    n->RetBttn->click();
    EXPECT_EQ(n->TranNo->text(), QString::number(note));
    EXPECT_EQ(n->D1->text(), QStringLiteral("20"));
    EXPECT_EQ(saveFrom(n->Desc), QString());
    EXPECT_EQ(balanceOf(AgingLedger::Receivables, made), QStringLiteral("20||5000.00|2000.00|3000.00"));
    EXPECT_EQ(fixtures::agingLedgerDisagreements(db.conn()), QStringList());
    EXPECT_EQ(fixtures::returnsNamingApart(db.conn()), QStringList());
}

} // namespace

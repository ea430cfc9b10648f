// A saved document shown in its window while another copy of the program on the same book (or
// another window of this one) writes it: a save, print, cancel, delete or conversion of the
// window never writes over that. The first press writes nothing; the window shows the book's
// values where the user did not type, keeps what the user typed, and says on the line under the
// grid what changed (or that the document is gone); the next press writes what is shown.

#include "SettlementFixture.h"

#include "fixtures/DeliveredSession.h"
#include "platform/db/Connection.h"
#include "platform/ui/CellRefusals.h"
#include "vouchers/cashbank/GeneralJournal.h"
#include "vouchers/common/AccountLineGrid.h"
#include "vouchers/cashbank/LedgerVoucherWindows.h"
#include "vouchers/common/ConversionRules.h"
#include "vouchers/common/RecordCycle.h"
#include "vouchers/common/Settlements.h"

#include <QLabel>

#include <sqlite3.h>

#include <functional>
#include <memory>

namespace {

using namespace vouchers;

// What the test reaches of a document window, whichever form it is.
struct Window {
    RecordCycle* cycle = nullptr;
    QWidget* form = nullptr;
    QDateEdit* date = nullptr;
    QLineEdit* remarks = nullptr;
    QCheckBox* cancel = nullptr;
    QAbstractItemView* grid = nullptr;
    QPushButton* save = nullptr;
    QPushButton* remove = nullptr;
    QPushButton* print = nullptr;
};

template <class Form> Window windowOf(Form* f)
{
    return {f, f, f->TrDate, f->Desc, f->CancelOption, f->Grid, f->SaveBttn, f->DelBttn, f->PrintBill[0]};
}

enum class Record { Invoice, Order, Receipt, Journal };
// The receipt's invoice re-keyed (renumbered 30) or re-dated (02-12-2026): by another copy (its
// settlements carried, as its save carries them), or in this copy's invoice window.
enum class Change { Date, Remark, Line, Settlement, Cancel, Delete, Convert, OtherWindow, InvoiceReKeyed,
                    InvoiceReDated, OtherWindowReKey };
enum class Typed { Nothing, Remark, Date, SameLine, Row };
enum class Press { CtrlS, Print, Cancel, Delete, Convert };

class ChangedElsewhere : public ConvertedSettlement {
protected:
    void SetUp() override
    {
        ConvertedSettlement::SetUp();
        if (HasFatalFailure())
            return;
        registerLedgerVoucherWindows(*parent);
        // A print shows its preview and goes on; the others' questions are answered by the
        // queue (No when none is queued).
    }

    static QString lineSays(const Window& w)
    {
        const QLabel* line = ui::CellRefusals::of(w.grid)->messageLine();
        return line && line->isVisible() ? line->text() : QString();
    }

    // The document of `record`, saved in its window and shown there; its key.
    qint64 make(Record record, Window& w)
    {
        switch (record) {
        case Record::Invoice:
        case Record::Order: {
            const bool order = record == Record::Order;
            EntryForm* f = order ? openEntry("SalMod", 20, SaleOrderWindow) : openEntry("SalMod", 55, SaleInvoiceWindow);
            if (!f)
                return 0;
            type(f->PartyCodeTxt, QString::number(customer));
            f->TrDate->setDate(QDate(2026, 12, 5));
            EXPECT_TRUE(typeLine(f, 0, ItemCodeCol, QStringLiteral("alpha")));
            EXPECT_TRUE(typeLine(f, 0, CrtnCol, QStringLiteral("2")));
            if (order)
                type(f->D1, QStringLiteral("CO-B1")); // the customer's own order number
            f->Desc->setFocus();
            f->SaveBttn->click();
            EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
            const qint64 key = lastOf(order ? 93 : 32);
            w = windowOf(f);
            return show(order ? SaleOrderWindow : SaleInvoiceWindow, key) ? key : 0;
        }
        case Record::Receipt: {
            // It settles an invoice of 01-12-2026 (3,000.00), saved in the invoice window.
            EntryForm* inv = openEntry("SalMod", 55, SaleInvoiceWindow);
            if (!inv)
                return 0;
            type(inv->PartyCodeTxt, QString::number(customer));
            inv->TrDate->setDate(QDate(2026, 12, 1));
            EXPECT_TRUE(typeLine(inv, 0, ItemCodeCol, QStringLiteral("alpha")));
            EXPECT_TRUE(typeLine(inv, 0, CrtnCol, QStringLiteral("2")));
            inv->Desc->setFocus();
            inv->SaveBttn->click();
            settled = lastOf(32);
            settledNo = QString::number(count(QStringLiteral("SELECT DocNo FROM Transactions WHERE TranNo = ?"), {settled}));
            CashBankForm* f = openSettlement(true);
            if (!f)
                return 0;
            f->TrDate->setDate(QDate(2026, 12, 5));
            EXPECT_TRUE(typeCell(f, 0, AgingDocNoCol,
                                 QString::number(count(QStringLiteral("SELECT DocNo FROM Transactions WHERE TranNo = ?"),
                                                       {settled}))));
            EXPECT_TRUE(typeCell(f, 0, AgingTotalCol, QStringLiteral("400")));
            f->Desc->setFocus();
            f->SaveBttn->click();
            const qint64 key = lastOf(38);
            w = windowOf(f);
            return show(QStringLiteral("BankReceipts"), key) ? key : 0;
        }
        case Record::Journal: {
            auto* f = qobject_cast<GeneralJournal*>(parent->openWindow(QString::fromLatin1(GeneralJournalWindow)));
            if (!f)
                return 0;
            fixtures::activateWindow(f);
            f->TrDate->setDate(QDate(2026, 12, 5));
            const auto cell = [f](int row, int column, const char* text) {
                return fixtures::typeGridCell(f->Grid, f->Lines->Lines->index(row, column), QString::fromLatin1(text));
            };
            EXPECT_TRUE(cell(0, AccCodeCol, "50001004"));
            EXPECT_TRUE(cell(0, AccDescCol, "Freight Jan"));
            EXPECT_TRUE(cell(0, AccAmountCol, "300"));
            EXPECT_TRUE(cell(1, AccCodeCol, QString::number(bank).toLatin1().constData()));
            EXPECT_TRUE(cell(1, AccCreditCol, "300"));
            f->Desc->setFocus();
            f->SaveBttn->click();
            const qint64 key = lastOf(f->kind().tranType);
            w = windowOf<LedgerVoucherForm>(f);
            return show(QString::fromLatin1(GeneralJournalWindow), key) ? key : 0;
        }
        }
        return 0;
    }

    bool show(const QString& window, qint64 tranNo)
    {
        QWidget* f = handOverDocument(*parent, window, tranNo);
        if (f)
            fixtures::activateWindow(f);
        return f != nullptr;
    }
    bool show(const char* window, qint64 tranNo) { return show(QString::fromLatin1(window), tranNo); }

    // The change another copy makes of `tranNo`, on a connection of its own; or, for
    // OtherWindow, the invoice the receipt settles re-dated in this copy's invoice window.
    void change(Change c, qint64 tranNo)
    {
        if (c == Change::OtherWindow || c == Change::OtherWindowReKey) {
            EntryForm* inv = qobject_cast<EntryForm*>(
                handOverDocument(*parent, QString::fromLatin1(SaleInvoiceWindow), settled));
            ASSERT_TRUE(inv);
            fixtures::activateWindow(inv);
            if (c == Change::OtherWindow)
                inv->TrDate->setDate(QDate(2026, 12, 2));
            else
                type(inv->DocNo, renumbered());
            inv->Desc->setFocus();
            inv->SaveBttn->click();
            ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
            return;
        }
        db::Connection other(db.path());
        if (c == Change::Convert) {
            // Converted again by the other copy's user, who was asked about the invoice before.
            convertDocument(other, saleOrderToInvoice(), tranNo, fixtures::deliveredSession(),
                            QDateTime(QDate(2026, 12, 5), QTime(12, 0)), {lastOf(32)});
            return;
        }
        db::Transaction work(other);
        if (c == Change::InvoiceReKeyed || c == Change::InvoiceReDated) {
            // As the other copy's save of the invoice writes it: its own row, and the rows
            // settling it carried along.
            const SettledIdentity was = settledIdentities(other, AgingLedger::Receivables, settled).front();
            const std::vector<qint64> rows = settlementRows(other, was);
            const QString set = c == Change::InvoiceReKeyed ? QStringLiteral("DocNo = ") + renumbered()
                                                            : QStringLiteral("TranDate = '2026-12-02'");
            other.execute(QStringLiteral("UPDATE Transactions SET %1 WHERE TranNo = ?").arg(set), {settled});
            other.execute(QStringLiteral("UPDATE AgingDr SET %1%2 WHERE TranNo = ?")
                              .arg(set, c == Change::InvoiceReKeyed ? QStringLiteral(", DocNo2 = ") + renumbered()
                                                                    : QString()),
                          {settled});
            carrySettlementRows(other, AgingLedger::Receivables, rows,
                                settledIdentities(other, AgingLedger::Receivables, settled).front());
            work.commit();
            return;
        }
        switch (c) {
        case Change::Date:
            other.execute(QStringLiteral("UPDATE Transactions SET TranDate = ? WHERE TranNo = ?"),
                          {QDate(2026, 12, 6), tranNo});
            break;
        case Change::Remark:
            other.execute(QStringLiteral("UPDATE Transactions SET \"Desc\" = 'copy2 remark' WHERE TranNo = ?"), {tranNo});
            break;
        case Change::Line:
            other.execute(QStringLiteral("UPDATE StockFlow SET Crtn = 3 WHERE TranNo = ?"), {tranNo});
            other.execute(QStringLiteral("UPDATE SubTransactions SET \"Desc\" = 'Freight Feb' WHERE TranNo = ? AND "
                                         "\"Desc\" = 'Freight Jan'"),
                          {tranNo});
            break;
        case Change::Settlement:
            other.execute(QStringLiteral("UPDATE AgingDr SET Payment = 3000000, TotPayment = 3000000 WHERE TranNo = ?"),
                          {tranNo});
            break;
        case Change::Cancel:
            other.execute(QStringLiteral("UPDATE Transactions SET Cancel = 1 WHERE TranNo = ?"), {tranNo});
            break;
        case Change::Delete:
            other.execute(QStringLiteral("DELETE FROM Transactions WHERE TranNo = ?"), {tranNo});
            break;
        case Change::Convert:
        case Change::OtherWindow:
        case Change::OtherWindowReKey:
        case Change::InvoiceReKeyed:
        case Change::InvoiceReDated:
            break;
        }
        work.commit();
    }

    // What the book holds of `tranNo`: "date|remarks|cancel", "gone" when deleted.
    QString stored(qint64 tranNo)
    {
        const auto rs = db.conn().select(
            QStringLiteral("SELECT TranDate, \"Desc\", Cancel FROM Transactions WHERE TranNo = ?"), {tranNo});
        if (rs.rows.empty())
            return QStringLiteral("gone");
        const auto& r = rs.rows.front();
        return db::value::toDate(r.at(0)).toString(u"dd-MM-yyyy") + u'|' + r.at(1).toString() + u'|' +
               r.at(2).toString();
    }

    // The receipt's settlement row as shown: "number|date|total".
    static QString rowShown(const Window& w)
    {
        auto* f = qobject_cast<CashBankForm*>(w.form);
        return cell(f, 0, AgingDocNoCol) + u'|' + cell(f, 0, AgingDateCol) + u'|' + cell(f, 0, AgingTotalCol);
    }

    // What the book holds of the receipt's settlement row: "number|date|total".
    QString rowStored(qint64 tranNo)
    {
        const auto rs = db.conn().select(QStringLiteral("SELECT DocNo, TranDate, TotPayment FROM AgingDr WHERE TranNo = ?"),
                                         {tranNo});
        if (rs.rows.size() != 1)
            return QStringLiteral("%1 rows").arg(rs.rows.size());
        const auto& r = rs.rows.front();
        return r.at(0).toString() + u'|' + db::value::toDate(r.at(1)).toString(u"dd-MM-yyyy") + u'|' +
               db::value::toMoney(r.at(2)).toPlainString(2);
    }

    // The serial the invoice is renumbered to: one no invoice of the table holds.
    QString renumbered() const { return QString::number(settledNo.toLongLong() + 50); }

    qint64 settled = 0; // the invoice a receipt settles
    QString settledNo;  // its serial as first saved
};

// The table: a record, the change made elsewhere, what the user typed, the press; the words and
// boxes after the first press, what the book then holds, and what it holds after the second.
TEST_F(ChangedElsewhere, ASaveNeverWritesOverAChangeMadeSinceTheWindowShowedIt)
{
    struct Case {
        const char* name;
        Record record;
        Change change;
        Typed typed;
        Press press;
        const char* said;   // the line under the grid after the first press
        const char* boxes;  // "date|remarks|cancel ticked" shown then
        const char* first;  // the book after the first press
        const char* second; // the book after the second press
        // A receipt's: the line under the grid before the press (a change in this copy is shown at
        // once); its row "number|date|total" shown after the first press, stored then, and stored
        // after the second (%1 the invoice's first serial, %2 the one it is renumbered to).
        const char* before = "";
        const char* row = nullptr;
        const char* rowFirst = nullptr;
        const char* rowSecond = nullptr;
    };
    const char* redated = "Not saved: changed elsewhere meanwhile: Date 05-12-2026 now reads 06-12-2026. Check it and "
                          "save again.";
    // A receipt's row on invoice %1 of 01-12-2026, its invoice re-dated or renumbered.
    const char* redatedRow = "Changed elsewhere meanwhile: Invoice No. %1 (Invoice Date 01-12-2026 now reads 02-12-2026).";
    const char* renumberedRow = "Changed elsewhere meanwhile: Invoice No. %1 now reads %2.";
    const char* redatedSaid = "Not saved: changed elsewhere meanwhile: Invoice No. %1 (Invoice Date 01-12-2026 now "
                              "reads 02-12-2026). Check it and save again.";
    const char* renumberedSaid =
        "Not saved: changed elsewhere meanwhile: Invoice No. %1 now reads %2. Check it and save again.";
    const Case cases[] = {
        // First: the invoices are the first two of the table (13 and 14).
        {"order converted again by another copy while its cancel asks, a remark typed", Record::Order,
         Change::Convert, Typed::Remark, Press::Cancel,
         // Refused with its own message, the mark as stored; the typing stays, the line says what changed.
         "Changed elsewhere meanwhile: Invoice No. 13 now reads Invoice No. 14.", "05-12-2026|remark one|0",
         "05-12-2026||0", "05-12-2026|remark one|1"},
        {"order re-dated by another copy, a remark typed, Ctrl+S", Record::Order, Change::Date, Typed::Remark,
         Press::CtrlS, redated, "06-12-2026|remark one|0", "06-12-2026||0", "06-12-2026|remark one|0"},
        {"order re-dated by another copy, the date typed over, Ctrl+S", Record::Order, Change::Date, Typed::Date,
         Press::CtrlS, redated, "07-12-2026||0", "06-12-2026||0", "07-12-2026||0"},
        {"order re-dated by another copy, Cancel ticked, the cancel's save", Record::Order, Change::Date,
         Typed::Nothing, Press::Cancel, redated, "06-12-2026||1", "06-12-2026||0", "06-12-2026||1"},
        {"invoice given a remark by another copy, nothing typed, Ctrl+S", Record::Invoice, Change::Remark,
         Typed::Nothing, Press::CtrlS,
         "Not saved: changed elsewhere meanwhile: Remarks blank now reads copy2 remark. Check it and save again.",
         "05-12-2026|copy2 remark|0", "05-12-2026|copy2 remark|0", "05-12-2026|copy2 remark|0"},
        {"invoice given a remark by another copy, the remark typed too, Print", Record::Invoice, Change::Remark,
         Typed::Remark, Press::Print,
         "Not saved or printed: changed elsewhere meanwhile: Remarks blank now reads copy2 remark. Check it and print "
         "again.",
         "05-12-2026|remark one|0", "05-12-2026|copy2 remark|0", "05-12-2026|remark one|0"},
        {"invoice's line changed by another copy, a remark typed, Ctrl+S", Record::Invoice, Change::Line,
         Typed::Remark, Press::CtrlS,
         "Not saved: changed elsewhere meanwhile: Item ALPHA (Qty (Crtns) 2.0000 now reads 3.0000). Check it and "
         "save again.",
         "05-12-2026|remark one|0", "05-12-2026||0", "05-12-2026|remark one|0"},
        {"invoice cancelled by another copy, nothing typed, Delete", Record::Invoice, Change::Cancel, Typed::Nothing,
         Press::Delete,
         "Not deleted: changed elsewhere meanwhile: Cancel now ticked. Check it and delete again.",
         "05-12-2026||1", "05-12-2026||1", "gone"},
        {"invoice deleted by another copy, a remark typed, Ctrl+S", Record::Invoice, Change::Delete, Typed::Remark,
         Press::CtrlS, "Not saved: this sale invoice was deleted elsewhere meanwhile.", "05-12-2026|remark one|0",
         "gone", "gone"},
        {"order re-dated by another copy while Convert asks, Yes", Record::Order, Change::Date, Typed::Nothing,
         Press::Convert, redated, "06-12-2026||0", "06-12-2026||0", "06-12-2026||0"},
        {"receipt's settlement row changed by another copy, a remark typed, Ctrl+S", Record::Receipt,
         Change::Settlement, Typed::Remark, Press::CtrlS,
         "Not saved: changed elsewhere meanwhile: Invoice No. %1 (Cheque Received for Amt. 400.00 now reads 300.00, "
         "Total Credited to Party 400.00 now reads 300.00). Check it and save again.",
         "05-12-2026|remark one|0", "05-12-2026||0", "05-12-2026|remark one|0"},
        {"receipt whose invoice this copy's invoice window re-dates, a remark typed, Ctrl+S", Record::Receipt,
         Change::OtherWindow, Typed::Remark, Press::CtrlS, "", "05-12-2026|remark one|0",
         "05-12-2026|remark one|0", "05-12-2026|remark one|0", redatedRow, "%1|02-12-2026|400.00",
         "%1|02-12-2026|400.00", "%1|02-12-2026|400.00"},
        // The invoice a saved row settles re-keyed or re-dated, the row typed in or not: the row
        // follows by the key it was saved against, its typed total kept.
        {"receipt whose invoice this copy's invoice window re-dates, the row's total typed, Ctrl+S", Record::Receipt,
         Change::OtherWindow, Typed::Row, Press::CtrlS, "", "05-12-2026||0", "05-12-2026||0", "05-12-2026||0",
         redatedRow, "%1|02-12-2026|500.00", "%1|02-12-2026|500.00", "%1|02-12-2026|500.00"},
        {"receipt whose invoice this copy's invoice window renumbers, the row's total typed, Ctrl+S", Record::Receipt,
         Change::OtherWindowReKey, Typed::Row, Press::CtrlS, "", "05-12-2026||0", "05-12-2026||0", "05-12-2026||0",
         renumberedRow, "%2|01-12-2026|500.00", "%2|01-12-2026|500.00", "%2|01-12-2026|500.00"},
        {"receipt whose invoice this copy's invoice window renumbers, nothing typed, Ctrl+S", Record::Receipt,
         Change::OtherWindowReKey, Typed::Nothing, Press::CtrlS, "", "05-12-2026||0", "05-12-2026||0",
         "05-12-2026||0", renumberedRow, "%2|01-12-2026|400.00", "%2|01-12-2026|400.00", "%2|01-12-2026|400.00"},
        {"receipt whose invoice another copy renumbers, the row's total typed, Ctrl+S", Record::Receipt,
         Change::InvoiceReKeyed, Typed::Row, Press::CtrlS, renumberedSaid, "05-12-2026||0", "05-12-2026||0",
         "05-12-2026||0", "", "%2|01-12-2026|500.00", "%2|01-12-2026|400.00", "%2|01-12-2026|500.00"},
        {"receipt whose invoice another copy renumbers, nothing typed, Ctrl+S", Record::Receipt,
         Change::InvoiceReKeyed, Typed::Nothing, Press::CtrlS, renumberedSaid, "05-12-2026||0", "05-12-2026||0",
         "05-12-2026||0", "", "%2|01-12-2026|400.00", "%2|01-12-2026|400.00", "%2|01-12-2026|400.00"},
        {"receipt whose invoice another copy re-dates, the row's total typed, Ctrl+S", Record::Receipt,
         Change::InvoiceReDated, Typed::Row, Press::CtrlS, redatedSaid, "05-12-2026||0", "05-12-2026||0",
         "05-12-2026||0", "", "%1|02-12-2026|500.00", "%1|02-12-2026|400.00", "%1|02-12-2026|500.00"},
        {"receipt whose invoice another copy re-dates, nothing typed, Ctrl+S", Record::Receipt,
         Change::InvoiceReDated, Typed::Nothing, Press::CtrlS, redatedSaid, "05-12-2026||0", "05-12-2026||0",
         "05-12-2026||0", "", "%1|02-12-2026|400.00", "%1|02-12-2026|400.00", "%1|02-12-2026|400.00"},
        {"journal's line changed by another copy, the same line typed, Ctrl+S", Record::Journal, Change::Line,
         Typed::SameLine, Press::CtrlS,
         "Not saved: changed elsewhere meanwhile: Account 50001004 (Description Freight Jan now reads Freight Feb). "
         "Check it and save again.",
         "05-12-2026||0", "05-12-2026||0", "05-12-2026||0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        svc.clearRecords();
        Window w;
        const qint64 key = make(c.record, w);
        ASSERT_NE(key, 0);
        ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        ASSERT_EQ(stored(key), QStringLiteral("05-12-2026||0"));
        // The order converted once already: Convert asks before it converts again, a cancel
        // before it cancels the order of a live invoice.
        const bool asks = c.press == Press::Convert || c.change == Change::Convert;
        if (asks) {
            auto* order = qobject_cast<SaleOrders*>(w.form);
            ASSERT_TRUE(order);
            order->ConvertBttn4->click();
            ASSERT_TRUE(order->ConvertTimerInvoiceSimple.fireNow());
            ASSERT_TRUE(show(SaleOrderWindow, key));
            svc.clearRecords();
        }
        fixtures::activateWindow(w.form);
        switch (c.typed) {
        case Typed::Remark: type(w.remarks, QStringLiteral("remark one")); break;
        case Typed::Date: w.date->setDate(QDate(2026, 12, 7)); break;
        case Typed::SameLine: {
            auto* journal = qobject_cast<LedgerVoucherForm*>(w.form);
            ASSERT_TRUE(fixtures::typeGridCell(journal->Grid, journal->Lines->Lines->index(0, AccDescCol),
                                               QStringLiteral("Freight Mar")));
            break;
        }
        case Typed::Row:
            ASSERT_TRUE(typeCell(qobject_cast<CashBankForm*>(w.form), 0, AgingTotalCol, QStringLiteral("500")));
            break;
        case Typed::Nothing: break;
        }
        if (!asks)
            change(c.change, key);
        fixtures::activateWindow(w.form);
        // Another window's save is shown at once.
        const auto withSerial = [this](const char* text) {
            const QString t = QString::fromLatin1(text);
            return t.contains(QStringLiteral("%1")) || t.contains(QStringLiteral("%2"))
                       ? QString(t).replace(QStringLiteral("%1"), settledNo).replace(QStringLiteral("%2"), renumbered())
                       : t;
        };
        EXPECT_EQ(lineSays(w), withSerial(c.before));
        // Followed at once in this copy: the row as the book holds it now, the typing kept.
        if (c.row && !*c.said) {
            EXPECT_EQ(rowShown(w), withSerial(c.row));
        }
        const int invoicesBefore = int(lastOf(32));
        const auto pressOnce = [&](bool first) {
            svc.clearRecords();
            switch (c.press) {
            case Press::CtrlS:
                w.remarks->setFocus();
                QTest::keyClick(w.remarks, Qt::Key_S, Qt::ControlModifier);
                break;
            case Press::Print: w.print->click(); break;
            case Press::Cancel:
                if (asks)
                    svc.queueAnswer(ui::Button::Yes);
                if (!w.cancel->isChecked())
                    w.cancel->click();
                w.save->click();
                break;
            case Press::Delete:
                // Stopped, it asks nothing; the second press is answered Yes.
                if (first) {
                    svc.setSafeAnswers(true);
                    w.remove->click();
                    svc.setSafeAnswers(false);
                    EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
                } else {
                    svc.queueAnswer(ui::Button::Yes);
                    w.remove->click();
                }
                break;
            case Press::Convert: {
                auto* order = qobject_cast<SaleOrders*>(w.form);
                svc.queueAnswer(ui::Button::Yes);
                order->ConvertBttn4->click();
                order->ConvertTimerInvoiceSimple.fireNow();
                break;
            }
            }
        };
        if (asks) {
            // The other copy changes the order while the question waits.
            bool changed = false;
            const QLatin1String question(c.press == Press::Convert ? ConvertAgainTitle : ConvertedDocumentTitle);
            svc.setMessageHook([&](const QString&, const QString& title) {
                if (!changed && title == question) {
                    changed = true;
                    change(c.change, key);
                }
            });
            pressOnce(true);
            svc.setMessageHook({});
            EXPECT_TRUE(changed);
        } else {
            pressOnce(true);
        }
        const QString boxes = w.date->text() + u'|' + w.remarks->text() + u'|' + (w.cancel->isChecked() ? u'1' : u'0');
        EXPECT_EQ(lineSays(w), withSerial(c.said));
        if (c.row) {
            // Followed, nothing asked or refused.
            EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
            if (*c.said) {
                EXPECT_EQ(rowShown(w), withSerial(c.row));
            }
            EXPECT_EQ(rowStored(key), withSerial(c.rowFirst));
        }
        if (*c.said) {
            EXPECT_EQ(boxes, QLatin1String(c.boxes));
        }
        EXPECT_EQ(stored(key), QLatin1String(c.first));
        if (c.press == Press::Convert) {
            EXPECT_EQ(lastOf(32), invoicesBefore) << "converted at the stop";
        }
        if (c.typed == Typed::SameLine) {
            auto* journal = qobject_cast<LedgerVoucherForm*>(w.form);
            EXPECT_EQ(journal->Lines->Lines->lines().at(0).desc, QStringLiteral("Freight Mar"));
        }
        // The second press writes what is shown.
        if (*c.said) {
            pressOnce(false);
            // Done, or still gone.
            EXPECT_EQ(lineSays(w), c.change == Change::Delete ? withSerial(c.said) : QString());
            EXPECT_EQ(stored(key), QLatin1String(c.second));
            if (c.press == Press::Convert) {
                EXPECT_EQ(lastOf(32), invoicesBefore + 1);
            }
            if (c.typed == Typed::SameLine) {
                EXPECT_EQ(db.conn()
                              .scalar(QStringLiteral("SELECT \"Desc\" FROM SubTransactions WHERE TranNo = ? AND "
                                                     "AccCode = 50001004"),
                                      {key})
                              .toString(),
                          QStringLiteral("Freight Mar"));
            }
        }
        EXPECT_EQ(stored(key), QLatin1String(c.second));
        if (c.row) {
            EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
            EXPECT_EQ(rowStored(key), withSerial(c.rowSecond));
        }
        // Done with: each window given a new document, nothing asked.
        for (const char* name : {SaleOrderWindow, SaleInvoiceWindow, "BankReceipts", GeneralJournalWindow})
            if (auto* open = dynamic_cast<RecordCycle*>(parent->windows().find(QString::fromLatin1(name))))
                open->NewRecord();
    }
}

// Another copy's write made on this copy's connection just before the first statement `at`
// accepts (given each statement's text, in order) runs: between two statements of a press, where
// no question waits to interleave it.
class WriteBefore {
public:
    WriteBefore(db::Connection& conn, std::function<bool(const QString&)> at, std::function<void()> write)
        : m_db(conn.handle()), m_at(std::move(at)), m_write(std::move(write))
    {
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &WriteBefore::traced, this);
    }
    ~WriteBefore() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    WriteBefore(const WriteBefore&) = delete;
    WriteBefore& operator=(const WriteBefore&) = delete;
    bool written() const { return m_written; }

private:
    static int traced(unsigned, void* self, void* stmt, void*)
    {
        auto* w = static_cast<WriteBefore*>(self);
        if (!w->m_written && w->m_at(QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt))))) {
            w->m_written = true;
            w->m_write();
        }
        return 0;
    }
    sqlite3* m_db;
    std::function<bool(const QString&)> m_at;
    std::function<void()> m_write;
    bool m_written = false;
};

// The other copy writes after the window's own look at the book and before the write's
// transaction, or between the window's reads of the document and of its version: each check
// inside the transaction (a document's save, a voucher's, a delete's) stops the press as the
// window's look would have, and a version read before the document leaves the window holding
// the older one. The words after the first press, and the book after it and after the second.
TEST_F(ChangedElsewhere, AWriteBetweenTheWindowsLookAndItsTransactionIsStoppedInside)
{
    enum class Race { SaveBegins, DeleteAsks, ShownAgain };
    struct Case {
        const char* name;
        Record record;
        Race race;
        const char* said;
        const char* first;
        const char* second;
    };
    const char* remarked = "Not saved: changed elsewhere meanwhile: Remarks blank now reads copy2 remark. Check it and "
                           "save again.";
    const Case cases[] = {
        {"invoice: another copy's remark as the save's transaction begins", Record::Invoice, Race::SaveBegins, remarked,
         "05-12-2026|copy2 remark|0", "07-12-2026|copy2 remark|0"},
        {"journal: another copy's remark as the save's transaction begins", Record::Journal, Race::SaveBegins,
         "Not saved: changed elsewhere meanwhile: Description blank now reads copy2 remark. Check it and save again.",
         "05-12-2026|copy2 remark|0", "07-12-2026|copy2 remark|0"},
        {"invoice: another copy's remark while the delete's question waits", Record::Invoice, Race::DeleteAsks,
         "Not deleted: changed elsewhere meanwhile: Remarks blank now reads copy2 remark. Check it and delete again.",
         "05-12-2026|copy2 remark|0", "gone"},
        // Shown as re-dated, held at the version before: taken at the save, nothing said.
        {"invoice: another copy's date between the reads of its version and of itself, a remark typed",
         Record::Invoice, Race::ShownAgain, "", "06-12-2026|remark one|0", "06-12-2026|remark one|0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        svc.clearRecords();
        Window w;
        const qint64 key = make(c.record, w);
        ASSERT_NE(key, 0);
        ASSERT_EQ(stored(key), QStringLiteral("05-12-2026||0"));
        auto& conn = parent->KLVXconn;
        bool written = false;
        if (c.race == Race::ShownAgain) {
            // Shown again from another document, the other copy writing between the two reads.
            w.cycle->NewRecord();
            bool first = false;
            const WriteBefore race(
                conn,
                [&](const QString& sql) {
                    const bool read = sql == QLatin1String("SELECT Version FROM Transactions WHERE TranNo = ?") ||
                                      sql.startsWith(QLatin1String("SELECT * FROM Transactions WHERE TranNo = ?"));
                    return read && std::exchange(first, true);
                },
                [&] { change(Change::Date, key); });
            ASSERT_TRUE(show(SaleInvoiceWindow, key));
            written = race.written();
        }
        fixtures::activateWindow(w.form);
        if (c.race == Race::SaveBegins)
            w.date->setDate(QDate(2026, 12, 7));
        if (c.race == Race::ShownAgain)
            type(w.remarks, QStringLiteral("remark one"));
        const auto press = [&](bool raced) {
            svc.clearRecords();
            if (c.race == Race::DeleteAsks) {
                svc.setMessageHook([&](const QString&, const QString& title) {
                    if (raced && !written && title == QLatin1String("Delete Confirmation")) {
                        written = true;
                        change(Change::Remark, key);
                    }
                });
                svc.queueAnswer(ui::Button::Yes);
                w.remove->click();
                svc.setMessageHook({});
                return;
            }
            std::optional<WriteBefore> race;
            if (raced && c.race == Race::SaveBegins)
                race.emplace(conn, [](const QString& sql) { return sql == QLatin1String("BEGIN IMMEDIATE"); },
                             [&] { change(Change::Remark, key); });
            w.remarks->setFocus();
            QTest::keyClick(w.remarks, Qt::Key_S, Qt::ControlModifier);
            if (race)
                written = race->written();
        };
        press(true);
        ASSERT_TRUE(written);
        EXPECT_EQ(lineSays(w), QLatin1String(c.said));
        EXPECT_EQ(stored(key), QLatin1String(c.first));
        if (*c.said) {
            press(false);
            EXPECT_EQ(lineSays(w), QString());
        }
        EXPECT_EQ(stored(key), QLatin1String(c.second));
        EXPECT_TRUE(svc.messages().isEmpty() || c.race == Race::DeleteAsks) << lastMessage().toStdString();
        EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM RaisedVersions")).toInt(), 0);
        for (const char* name : {SaleInvoiceWindow, GeneralJournalWindow})
            if (auto* open = dynamic_cast<RecordCycle*>(parent->windows().find(QString::fromLatin1(name))))
                open->NewRecord();
    }
}

} // namespace

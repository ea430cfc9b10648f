// The record cycle shared by every document form, over one form of each build: an item
// document (EntryForm: a sale invoice and a stock adjustment), a receipt and a payment
// (CashBankForm), a journal and a petty voucher (LedgerVoucherForm).

#include "fixtures/FormTyping.h"
#include "fixtures/TestDatabase.h"
#include "platform/ui/ScriptedService.h"
#include "shell/Parent.h"
#include "vouchers/cashbank/CashBankWindows.h"
#include "vouchers/cashbank/LedgerVoucherWindows.h"
#include "vouchers/common/RecordCycle.h"
#include "vouchers/sales/SalesWindows.h"
#include "vouchers/stock/StockDocuments.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

using vouchers::RecordCycle;

struct FormKind {
    const char* window;
    int tranType;
    const char* duplicateKind; // the kind the duplicate-serial message names, if any
};

// One window of each form build and kind of save.
const FormKind Kinds[] = {
    {"SaleInvoicesSimple", 32, "Sale Invoices"}, // item document, the invoice's own posting
    {"AddInventory", 45, nullptr},               // item document, the kind's own posting
    {"BankReceipts", 38, nullptr},
    {"BankPayments", 28, nullptr},
    {"GeneralJournal", 41, nullptr},
    {"CashPayments", 29, nullptr},
};

QString duplicateText(const FormKind& k)
{
    return QStringLiteral("Cannot Save: This Serial No. already exists") +
           (k.duplicateKind ? QStringLiteral(" in ") + QString::fromLatin1(k.duplicateKind) : QString()) +
           QStringLiteral(". Saving this would create duplicate values.");
}

class RecordCycleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        parent = std::make_unique<shell::Parent>(db.path());
        parent->KLVXUser = 1;
        parent->FYID = 1;
        parent->FYStart = QDate(2026, 7, 1);
        parent->FYEnd = QDate(2027, 6, 30);
        parent->UName = QStringLiteral("Admin");
        parent->CurrencyName = QStringLiteral("Rupees");
        parent->CurrencySymbol = QStringLiteral("Rs.");
        parent->SLocation = 1;
        parent->MDIForm_Load();
        vouchers::registerSalesWindows(*parent);
        vouchers::registerStockWindows(*parent);
        vouchers::registerCashBankWindows(*parent);
        vouchers::registerLedgerVoucherWindows(*parent);
        parent->show();
        svc.clearRecords();
    }

    void TearDown() override { parent.reset(); }

    template <class Form = QWidget>
    Form* open(const char* window)
    {
        QWidget* w = parent->openWindow(QString::fromLatin1(window));
        QApplication::processEvents();
        return dynamic_cast<Form*>(w);
    }

    // Closes the window through its close box, as the user does.
    void close(const char* window)
    {
        QWidget* w = parent->windows().find(QString::fromLatin1(window));
        ASSERT_NE(w, nullptr);
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        (sub ? static_cast<QWidget*>(sub) : w)->close();
        QApplication::processEvents();
    }

    qint64 count(const QString& sql, const db::Params& params = {})
    {
        return db.conn().scalar(sql, params).toLongLong();
    }

    QString lastMessage() const
    {
        const ui::ShownMessage m = svc.lastMessage();
        return m.title + QStringLiteral(": ") + m.text;
    }

    fixtures::TestDatabase db;
    ui::ScriptedService svc;
    ui::ScopedService use{svc};
    std::unique_ptr<shell::Parent> parent;
};

// Cancel on a saved document being edited reads that document again, by its own TranNo:
// another form closing in between has cleared Parent.LedgerRef, which used to give "Record
// Not Found" with the edit left on the screen.
TEST_F(RecordCycleTest, CancelReadsTheShownDocumentAgainWhateverLedgerRefSays)
{
    for (const FormKind& k : Kinds) {
        SCOPED_TRACE(k.window);
        fixtures::Document saved;
        saved.tranType = k.tranType;
        saved.docNo = 5;
        saved.desc = QStringLiteral("As saved");
        const qint64 tranNo = db.addDocument(saved);
        // A later document of the kind, so that the form's last saved is not the one shown.
        fixtures::Document later = saved;
        later.docNo = 6;
        later.desc = QStringLiteral("The later one");
        db.addDocument(later);

        QWidget* form = vouchers::handOverDocument(*parent, QString::fromLatin1(k.window), tranNo);
        auto* record = dynamic_cast<RecordCycle*>(form);
        ASSERT_NE(record, nullptr);
        auto* desc = form->findChild<QLineEdit*>(QStringLiteral("Desc"));
        auto* docNo = form->findChild<QLineEdit*>(QStringLiteral("DocNo"));
        ASSERT_EQ(desc->text(), QStringLiteral("As saved"));
        fixtures::typeOver(desc, QStringLiteral("Changed, not saved"));
        docNo->setText(QStringLiteral("77"));

        // Another document form opens and closes: its unload clears Parent.LedgerRef.
        const char* other = QLatin1String(k.window) == QLatin1String("GeneralJournal") ? "AddInventory"
                                                                                       : "GeneralJournal";
        open(other);
        close(other);
        ASSERT_EQ(parent->LedgerRef, 0);

        svc.clearRecords();
        form->findChild<QPushButton*>(QStringLiteral("CancelBttn"))->click();
        EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        EXPECT_FALSE(record->AddMode);
        EXPECT_EQ(desc->text(), QStringLiteral("As saved"));
        EXPECT_EQ(docNo->text(), QStringLiteral("5"));
        ASSERT_TRUE(record->shownDocument());
        EXPECT_EQ(record->shownDocument()->tranNo, tranNo);
        close(k.window);
    }
}

// "Retrieve Last Saved" keeps its rule: the form's last saved document, not the one shown.
TEST_F(RecordCycleTest, RetrieveShowsTheFormsLastSavedDocument)
{
    for (const FormKind& k : Kinds) {
        SCOPED_TRACE(k.window);
        auto* record = open<RecordCycle>(k.window);
        ASSERT_NE(record, nullptr);
        auto* form = dynamic_cast<QWidget*>(record);
        auto* desc = form->findChild<QLineEdit*>(QStringLiteral("Desc"));
        fixtures::typeOver(desc, QStringLiteral("First"));
        ASSERT_TRUE(record->SaveRecord()) << lastMessage().toStdString();
        const qint64 first = record->LastSavedTranNo;
        record->NewRecord();
        // Another form's hand-over points Parent.LedgerRef elsewhere; Retrieve is not misled.
        parent->LedgerRef = 0;
        svc.clearRecords();
        form->findChild<QPushButton*>(QStringLiteral("RetBttn"))->click();
        EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        ASSERT_TRUE(record->shownDocument());
        EXPECT_EQ(record->shownDocument()->tranNo, first);
        EXPECT_EQ(desc->text(), QStringLiteral("First"));
        close(k.window);
    }
}

// Two copies of the program on one book: the other copy saves a document under the serial the
// form shows after the form's own check. The save checks the serial again inside its write
// transaction and refuses with the form's duplicate message, writing nothing.
TEST_F(RecordCycleTest, ASerialTakenByAnotherWriterBeforeTheSaveIsRefusedInsideTheTransaction)
{
    for (const FormKind& k : Kinds) {
        SCOPED_TRACE(k.window);
        auto* record = open<RecordCycle>(k.window);
        ASSERT_NE(record, nullptr);
        auto* form = dynamic_cast<QWidget*>(record);
        const qint64 serial = form->findChild<QLineEdit*>(QStringLiteral("DocNo"))->text().toLongLong();
        ASSERT_GT(serial, 0);

        // The other copy's connection (not the program's) writes the same serial now.
        db.addDocument(k.tranType, serial, QDate(2026, 12, 12));
        const qint64 before = count(QStringLiteral("SELECT COUNT(*) FROM Transactions"));

        svc.clearRecords();
        EXPECT_FALSE(record->SaveRecord());
        EXPECT_EQ(lastMessage(), duplicateText(k));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions")), before);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE TranType = ? AND DocNo = ?"),
                        {k.tranType, serial}),
                  1);
        // The form keeps its document, ready to save under another serial.
        EXPECT_TRUE(record->AddMode);
        form->findChild<QLineEdit*>(QStringLiteral("DocNo"))->setText(QString::number(serial + 1));
        EXPECT_TRUE(record->SaveRecord()) << lastMessage().toStdString();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE TranType = ? AND DocNo = ?"),
                        {k.tranType, serial + 1}),
                  1);
        close(k.window);
    }
}

// An edit keeps its own serial: the check inside the transaction does not count the document
// being rewritten.
TEST_F(RecordCycleTest, AnEditSavesUnderItsOwnSerial)
{
    for (const FormKind& k : Kinds) {
        SCOPED_TRACE(k.window);
        fixtures::Document saved;
        saved.tranType = k.tranType;
        saved.docNo = 9;
        const qint64 tranNo = db.addDocument(saved);
        QWidget* form = vouchers::handOverDocument(*parent, QString::fromLatin1(k.window), tranNo);
        auto* record = dynamic_cast<RecordCycle*>(form);
        ASSERT_NE(record, nullptr);
        fixtures::typeOver(form->findChild<QLineEdit*>(QStringLiteral("Desc")), QStringLiteral("Edited"));
        svc.clearRecords();
        EXPECT_TRUE(record->SaveRecord()) << lastMessage().toStdString();
        EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT \"Desc\" FROM Transactions WHERE TranNo = ?"), {tranNo}),
                  QStringLiteral("Edited"));
        close(k.window);
    }
}

} // namespace

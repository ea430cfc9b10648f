// The record cycle shared by every document form, over one form of each build: an item
// document (EntryForm: a sale invoice and a stock adjustment), a receipt and a payment
// (CashBankForm), a journal and a petty voucher (LedgerVoucherForm); the question before
// typed entries are dropped also over the opening-balance forms.

#include "fixtures/FormTyping.h"
#include "fixtures/LoggedIn.h"
#include "fixtures/Screens.h"
#include "fixtures/TestDatabase.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/ScriptedService.h"
#include "shell/Parent.h"
#include "vouchers/cashbank/CashBankWindows.h"
#include "vouchers/cashbank/LedgerVoucherWindows.h"
#include "vouchers/common/AccountLineRules.h"
#include "vouchers/common/BalancePanels.h"
#include "vouchers/common/EntryForm.h"
#include "vouchers/common/LinesModel.h"
#include "vouchers/common/LookupList.h"
#include "vouchers/common/RecordCycle.h"
#include "vouchers/sales/SalesWindows.h"
#include "vouchers/stock/StockDocuments.h"
#include "years/YearWindows.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using vouchers::RecordCycle;

struct FormKind {
    const char* window;
    int tranType;
    const char* duplicateKind; // the kind the duplicate-serial message names, if any
    const char* firstEntry;    // the box a new document is typed into first
};

// One window of each form build and kind of save.
const FormKind Kinds[] = {
    {"SaleInvoicesSimple", 32, "Sale Invoices", "PartyCodeTxt"}, // item document, the invoice's own posting
    {"AddInventory", 45, nullptr, "TrDate"},                     // item document, the kind's own posting
    {"BankReceipts", 38, nullptr, "PartyCode"},
    {"BankPayments", 28, nullptr, "PartyCode"},
    {"GeneralJournal", 41, nullptr, "TrDate"},
    {"CashPayments", 29, nullptr, "TrDate"},
};

const QString DiscardText = QStringLiteral("Discard the changes?");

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
        parent = fixtures::loggedIn(db.path());
        customer = db.addAccount(12001, QStringLiteral("Retail Mart"));
        vendor = db.addAccount(21001, QStringLiteral("Karachi Mills"));
        bank = db.addAccount(11001, QStringLiteral("Habib Bank"));
        soap = db.addItem(QStringLiteral("SOAP01"), QStringLiteral("Soap Bar"), 6, *text::Money::parse(u"400"),
                          *text::Money::parse(u"480"));
        parent->MDIForm_Load();
        vouchers::registerSalesWindows(*parent);
        vouchers::registerStockWindows(*parent);
        vouchers::registerCashBankWindows(*parent);
        vouchers::registerLedgerVoucherWindows(*parent);
        years::registerYearWindows(*parent);
        parent->AccTimer.fireNow();
        parent->InvTimer.fireNow();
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

    // Three saved documents of the kind (serials 5, 6, 7, remarks "Saved 5" ...); their TranNos.
    std::vector<qint64> threeDocuments(const FormKind& k)
    {
        std::vector<qint64> out;
        for (qint64 serial : {5, 6, 7}) {
            fixtures::Document d;
            d.tranType = k.tranType;
            d.docNo = serial;
            d.desc = QStringLiteral("Saved %1").arg(serial);
            // Saved documents name a party their form accepts (a payment's is a vendor).
            d.partyCode = d.partyCode2 = k.tranType == 28 ? vendor : customer;
            out.push_back(db.addDocument(d));
        }
        return out;
    }

    // The questions "Discard the changes?" asked since the records were cleared.
    int discardQuestions() const
    {
        int n = 0;
        for (const ui::ShownMessage& m : svc.messages())
            if (m.text == DiscardText)
                ++n;
        return n;
    }

    fixtures::TestDatabase db;
    ui::ScriptedService svc;
    ui::ScopedService use{svc};
    std::unique_ptr<shell::Parent> parent;
    qint64 customer = 0;
    qint64 vendor = 0;
    qint64 bank = 0;
    QString soap;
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
        // The typed changes are dropped after the question.
        svc.queueAnswer(ui::Button::Yes);
        form->findChild<QPushButton*>(QStringLiteral("CancelBttn"))->click();
        EXPECT_EQ(svc.messageTitles(), QStringList{form->windowTitle()});
        EXPECT_EQ(svc.lastMessage().text, DiscardText);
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


// Every step that would drop what was typed asks "Discard the changes?" (Yes/No, No the
// default, titled as the form); No leaves the form as it was, Yes goes on with the step.
TEST_F(RecordCycleTest, EveryStepThatDropsTypedEntriesAsksFirstAndNoKeepsThem)
{
    struct Step {
        const char* name;
        std::function<void(QWidget* form, const std::vector<qint64>& docs)> run;
    };
    const auto click = [](const char* button) {
        return [button](QWidget* form, const std::vector<qint64>&) {
            form->findChild<QPushButton*>(QString::fromLatin1(button))->click();
            QApplication::processEvents();
        };
    };
    const Step steps[] = {
        {"<<", click("PrevBttn")},
        {">>", click("NextBttn")},
        {"Add", click("AddBttn")},
        {"Retrieve Last Saved", click("RetBttn")},
        {"Cancel", click("CancelBttn")},
        {"a Find's hand-over", [this](QWidget* form, const std::vector<qint64>& docs) {
             vouchers::handOverDocument(*parent, form->objectName(), docs.at(2));
         }},
        {"the close box", [this](QWidget* form, const std::vector<qint64>&) {
             close(form->objectName().toLatin1().constData());
         }},
    };
    for (const FormKind& k : Kinds) {
        const std::vector<qint64> docs = threeDocuments(k);
        for (const Step& step : steps) {
            SCOPED_TRACE(std::string(k.window) + ", " + step.name);
            // The middle document, in a form opened for it (its last saved is that one).
            QWidget* form = vouchers::handOverDocument(*parent, QString::fromLatin1(k.window), docs.at(1));
            ASSERT_NE(form, nullptr);
            const QPointer<QWidget> alive(form);
            auto* record = dynamic_cast<RecordCycle*>(form);
            auto* desc = form->findChild<QLineEdit*>(QStringLiteral("Desc"));
            ASSERT_EQ(desc->text(), QStringLiteral("Saved 6"));
            fixtures::typeOver(desc, QStringLiteral("Typed"));

            svc.clearRecords();
            svc.queueAnswer(ui::Button::No);
            step.run(form, docs);
            ASSERT_EQ(svc.messages().size(), 1);
            EXPECT_EQ(svc.messages().at(0).text, DiscardText);
            EXPECT_EQ(svc.messages().at(0).title, form->windowTitle());
            EXPECT_EQ(svc.messages().at(0).buttons, ui::Buttons::YesNoDefaultNo);
            ASSERT_TRUE(alive);
            EXPECT_EQ(desc->text(), QStringLiteral("Typed"));
            ASSERT_TRUE(record->shownDocument());
            EXPECT_EQ(record->shownDocument()->tranNo, docs.at(1));
            EXPECT_EQ(parent->windows().find(QString::fromLatin1(k.window)), form);

            svc.clearRecords();
            svc.queueAnswer(ui::Button::Yes);
            step.run(form, docs);
            EXPECT_EQ(discardQuestions(), 1);
            EXPECT_EQ(svc.pendingAnswers(), 0);
            EXPECT_TRUE(!alive || desc->text() != QStringLiteral("Typed"));
            if (alive)
                close(k.window);
            ASSERT_EQ(parent->windows().find(QString::fromLatin1(k.window)), nullptr);
        }
    }
}

// What the form fills itself is no change: a new document, a loaded one (with its party's
// fills), a saved one and a deleted one close without a question.
TEST_F(RecordCycleTest, TheFormsOwnFillsAreNoChange)
{
    for (const FormKind& k : Kinds) {
        SCOPED_TRACE(k.window);
        fixtures::Document saved;
        saved.tranType = k.tranType;
        saved.docNo = 3;
        saved.partyCode = customer;
        saved.partyCode2 = customer;
        saved.desc = QStringLiteral("Loaded");
        const qint64 tranNo = db.addDocument(saved);

        auto* record = open<RecordCycle>(k.window);
        ASSERT_NE(record, nullptr);
        EXPECT_FALSE(record->documentChanged());
        vouchers::handOverDocument(*parent, QString::fromLatin1(k.window), tranNo);
        ASSERT_TRUE(record->shownDocument());
        EXPECT_FALSE(record->documentChanged());
        auto* form = dynamic_cast<QWidget*>(record);
        fixtures::typeOver(form->findChild<QLineEdit*>(QStringLiteral("Desc")), QStringLiteral("Edited"));
        EXPECT_TRUE(record->documentChanged());
        // Saved: nothing on the screen is lost any more.
        ASSERT_TRUE(record->SaveRecord()) << lastMessage().toStdString();
        EXPECT_FALSE(record->documentChanged());
        svc.clearRecords();
        close(k.window);
        EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        EXPECT_EQ(parent->windows().find(QString::fromLatin1(k.window)), nullptr);
    }
}

// On the main window's exit the forms with typed entries ask first, one each, before the
// back-up question; a No keeps everything open, and a Yes is not asked for twice.
TEST_F(RecordCycleTest, TheExitAsksEachFormWithTypedEntriesBeforeTheBackUpQuestion)
{
    const char* typed[] = {"SaleInvoicesSimple", "GeneralJournal"};
    for (const char* window : typed) {
        auto* form = open(window);
        ASSERT_NE(form, nullptr);
        fixtures::typeOver(form->findChild<QLineEdit*>(QStringLiteral("Desc")), QStringLiteral("Typed"));
    }
    ASSERT_NE(open("BankReceipts"), nullptr); // nothing typed: no question

    svc.clearRecords();
    svc.queueAnswer(ui::Button::No);
    parent->close();
    QApplication::processEvents();
    EXPECT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().text, DiscardText);
    EXPECT_TRUE(parent->isVisible());
    for (const char* window : typed)
        EXPECT_NE(parent->windows().find(QString::fromLatin1(window)), nullptr);

    // Yes to both forms, then Cancel at the back-up question: the program stays open.
    svc.clearRecords();
    svc.queueAnswer(ui::Button::Yes);
    svc.queueAnswer(ui::Button::Yes);
    svc.queueAnswer(ui::Button::Cancel);
    parent->close();
    QApplication::processEvents();
    ASSERT_EQ(svc.messages().size(), 3);
    EXPECT_EQ(svc.messages().at(0).text, DiscardText);
    EXPECT_EQ(svc.messages().at(1).text, DiscardText);
    EXPECT_NE(svc.messages().at(0).title, svc.messages().at(1).title);
    EXPECT_EQ(svc.messages().at(2).title, QStringLiteral("Back-Up Confirmation"));
    EXPECT_TRUE(parent->isVisible());

    // The same entries are not asked about again; No to the back-up closes everything.
    svc.clearRecords();
    svc.queueAnswer(ui::Button::No);
    parent->close();
    QApplication::processEvents();
    EXPECT_EQ(svc.messageTitles(), QStringList{QStringLiteral("Back-Up Confirmation")});
    EXPECT_FALSE(parent->isVisible());
}

// The opening-balance forms ask the same before their close and Cancel drop typed lines.
TEST_F(RecordCycleTest, TheOpeningBalanceFormsAskBeforeTypedLinesAreDropped)
{
    struct Opening {
        const char* window;
        std::function<bool(QWidget* form)> type;
        std::function<QString(QWidget* form)> firstCell;
    };
    const Opening forms[] = {
        {"OpeningBalancesAcc",
         [this](QWidget* form) {
             auto* grid = form->findChild<vouchers::LinesGrid*>(QStringLiteral("Grid"));
             return fixtures::typeGridCell(grid, grid->model()->index(0, vouchers::AccCodeCol),
                                           QString::number(customer));
         },
         [](QWidget* form) {
             auto* grid = form->findChild<vouchers::LinesGrid*>(QStringLiteral("Grid"));
             return grid->model()->index(0, vouchers::AccCodeCol).data(Qt::EditRole).toString();
         }},
        {"OpeningBalancesInv",
         [](QWidget* form) {
             auto* grid = form->findChild<vouchers::LinesGrid*>(QStringLiteral("Grid"));
             return fixtures::typeGridCell(grid, grid->model()->index(0, vouchers::ItemCodeCol),
                                           QStringLiteral("SOAP01"));
         },
         [](QWidget* form) {
             auto* grid = form->findChild<vouchers::LinesGrid*>(QStringLiteral("Grid"));
             return grid->model()->index(0, vouchers::ItemCodeCol).data(Qt::EditRole).toString();
         }},
    };
    for (const Opening& o : forms) {
        SCOPED_TRACE(o.window);
        QWidget* form = open(o.window);
        ASSERT_NE(form, nullptr);
        const QPointer<QWidget> alive(form);
        const QString empty = o.firstCell(form);
        ASSERT_TRUE(o.type(form));
        const QString typed = o.firstCell(form);
        ASSERT_NE(typed, empty);

        for (const char* step : {"CancelBttn", "close"}) {
            SCOPED_TRACE(step);
            svc.clearRecords();
            svc.queueAnswer(ui::Button::No);
            if (QLatin1String(step) == QLatin1String("close"))
                close(o.window);
            else
                form->findChild<QPushButton*>(QString::fromLatin1(step))->click();
            ASSERT_EQ(svc.messages().size(), 1);
            EXPECT_EQ(svc.lastMessage().text, DiscardText);
            EXPECT_EQ(svc.lastMessage().buttons, ui::Buttons::YesNoDefaultNo);
            ASSERT_TRUE(alive);
            EXPECT_EQ(o.firstCell(form), typed);
        }
        svc.clearRecords();
        svc.queueAnswer(ui::Button::Yes);
        form->findChild<QPushButton*>(QStringLiteral("CancelBttn"))->click();
        EXPECT_EQ(o.firstCell(form), empty);
        // Nothing typed since: the close asks nothing.
        close(o.window);
        EXPECT_EQ(discardQuestions(), 1);
        EXPECT_FALSE(alive);
    }
}

// The focus stands in the first box a user types into when the form opens and whenever a
// new document follows (Add, Cancel, Delete, Save); after the duplicate-serial message it is
// in the serial with its text selected, and Ctrl+S works at once.
TEST_F(RecordCycleTest, TheFocusStandsWhereTheUserTypesNext)
{
    fixtures::activateWindow(parent.get());
    for (const FormKind& k : Kinds) {
        SCOPED_TRACE(k.window);
        const std::vector<qint64> docs = threeDocuments(k);
        QWidget* form = open(k.window);
        ASSERT_NE(form, nullptr);
        auto* record = dynamic_cast<RecordCycle*>(form);
        QWidget* first = form->findChild<QWidget*>(QString::fromLatin1(k.firstEntry));
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(QApplication::focusWidget(), first);

        auto* desc = form->findChild<QLineEdit*>(QStringLiteral("Desc"));
        auto* docNo = form->findChild<QLineEdit*>(QStringLiteral("DocNo"));
        // A saved document shown, the focus elsewhere: Add, then Cancel and Delete.
        vouchers::handOverDocument(*parent, QString::fromLatin1(k.window), docs.at(0));
        desc->setFocus();
        form->findChild<QPushButton*>(QStringLiteral("AddBttn"))->click();
        EXPECT_TRUE(record->AddMode);
        EXPECT_EQ(QApplication::focusWidget(), first) << "Add";
        desc->setFocus();
        form->findChild<QPushButton*>(QStringLiteral("CancelBttn"))->click();
        EXPECT_EQ(QApplication::focusWidget(), first) << "Cancel";
        vouchers::handOverDocument(*parent, QString::fromLatin1(k.window), docs.at(0));
        desc->setFocus();
        svc.clearRecords();
        svc.queueAnswer(ui::Button::Yes);
        form->findChild<QPushButton*>(QStringLiteral("DelBttn"))->click();
        EXPECT_EQ(svc.messageTitles(), QStringList{QStringLiteral("Delete Confirmation")});
        EXPECT_TRUE(record->AddMode);
        EXPECT_EQ(QApplication::focusWidget(), first) << "Delete";

        // The serial of a saved document typed again: refused, the serial selected.
        desc->setFocus();
        docNo->setText(QStringLiteral("6"));
        svc.clearRecords();
        form->findChild<QPushButton*>(QStringLiteral("SaveBttn"))->click();
        ASSERT_EQ(svc.messages().size(), 1);
        EXPECT_EQ(lastMessage(), duplicateText(k));
        EXPECT_EQ(QApplication::focusWidget(), docNo);
        EXPECT_EQ(docNo->selectedText(), QStringLiteral("6"));
        // Ctrl+S from there saves again at once (and is refused again).
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(svc.messages().size(), 2);

        // Saved: the next new document is typed into its first box.
        const qint64 before = count(QStringLiteral("SELECT COUNT(*) FROM Transactions"));
        docNo->setText(QStringLiteral("20"));
        fixtures::typeOver(desc, QStringLiteral("Saved now"));
        ASSERT_TRUE(record->SaveRecord()) << lastMessage().toStdString();
        ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions")), before + 1);
        record->NewRecord();
        EXPECT_EQ(QApplication::focusWidget(), first) << "Save";
        close(k.window);
    }
}

// Ctrl+S pressed while still typing in a box saves exactly what the box shows, or saves nothing
// and says why: a date typed over the selected one, a date typed where a click put the cursor
// (the rest of it once went into the next box and the previous date was saved), and a serial
// typed with a letter, which never reaches the serial box (digits only).
TEST_F(RecordCycleTest, CtrlSInTheBoxBeingTypedSavesWhatWasTypedOrSavesNothingAndSaysWhy)
{
    fixtures::activateWindow(parent.get());
    enum class Place { Selected, ClickedAtTheStart };
    struct Row {
        const char* name;
        const char* box;
        Place place;
        const char* typed;
        const char* savedDate;  // the TranDate saved; null when nothing may be saved
        const char* savedSerial; // the DocNo saved; null for the serial the form offered
    };
    const Row rows[] = {
        {"a date over the selected one", "TrDate", Place::Selected, "15-12-2026", "2026-12-15", nullptr},
        {"a date where the cursor stands", "TrDate", Place::ClickedAtTheStart, "15-12-2026", nullptr, nullptr},
        {"a serial typed with a letter", "DocNo", Place::Selected, "D27", "2026-12-12", "27"},
    };
    for (const FormKind& k : Kinds) {
        for (const Row& r : rows) {
            // A petty voucher saves only with its cash account and lines; its boxes are the
            // same kit boxes, and the refused date is checked on it.
            if (k.tranType == 29 && r.savedDate)
                continue;
            SCOPED_TRACE(std::string(k.window) + ", " + r.name);
            QWidget* form = open(k.window);
            ASSERT_NE(form, nullptr);
            fixtures::typeOver(form->findChild<QLineEdit*>(QStringLiteral("Desc")), QStringLiteral("Typed"));
            const auto typeIn = [form](const char* name, const QString& text) {
                fixtures::typeOver(form->findChild<QLineEdit*>(QString::fromLatin1(name)), text);
            };
            // What each kind needs besides, to be saved at all.
            if (k.tranType == 32)
                typeIn("PartyCodeTxt", QString::number(customer));
            if (k.tranType == 38 || k.tranType == 28) {
                typeIn("BankCode", QString::number(bank));
                typeIn("PartyCode", QString::number(k.tranType == 28 ? vendor : customer));
                typeIn("AdvTxt", QStringLiteral("500"));
            }
            auto* box = form->findChild<QWidget*>(QString::fromLatin1(r.box));
            ASSERT_NE(box, nullptr);
            auto* date = qobject_cast<ui::DateBox*>(box);
            const QString shownBefore = date ? date->findChild<QLineEdit*>()->text() : QString();
            const QString serial = form->findChild<QLineEdit*>(QStringLiteral("DocNo"))->text();
            const qint64 before = count(QStringLiteral("SELECT COUNT(*) FROM Transactions"));
            if (r.place == Place::Selected) {
                box->setFocus(Qt::TabFocusReason);
                if (auto* text = qobject_cast<QLineEdit*>(box))
                    text->selectAll();
            } else {
                // A click into the box, and another at the start of its text once it has the focus.
                QLineEdit* text = box->findChild<QLineEdit*>();
                QTest::mouseClick(text, Qt::LeftButton, {}, text->rect().center());
                QTest::qWait(QApplication::doubleClickInterval() + 50);
                QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(1, text->height() / 2));
                ASSERT_EQ(text->cursorPosition(), 0);
            }
            svc.clearRecords();
            QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(r.typed));
            EXPECT_EQ(QApplication::focusWidget(), date ? date : box) << "the typing stayed in the box";
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
            EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
            if (r.savedDate) {
                ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions")), before + 1);
                EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT DocNo || ' ' || TranDate FROM Transactions WHERE "
                                                          "TranNo = (SELECT MAX(TranNo) FROM Transactions)")),
                          (r.savedSerial ? QString::fromLatin1(r.savedSerial) : serial) + u' '
                              + QString::fromLatin1(r.savedDate));
            } else {
                // The date's reason is said at the box, which keeps the focus and its date.
                EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions")), before);
                ASSERT_NE(date, nullptr);
                EXPECT_EQ(date->refusal(), QStringLiteral("\"%1%2\" is not a date: type the day, month and "
                                                          "year, e.g. %2.")
                                               .arg(QString::fromLatin1(r.typed), shownBefore));
                EXPECT_EQ(date->findChild<QLineEdit*>()->text(), shownBefore);
                EXPECT_EQ(QApplication::focusWidget(), date);
            }
            fixtures::agreeToDiscard(svc, form);
            close(k.window);
        }
    }
}

// A refusal about a header box puts the focus into that box after its message.
TEST_F(RecordCycleTest, AfterCannotSaveTheFocusIsInTheBoxTheMessageIsAbout)
{
    fixtures::activateWindow(parent.get());
    auto* form = open<vouchers::EntryForm>("SaleInvoicesSimple");
    ASSERT_NE(form, nullptr);
    form->Desc->setFocus();
    svc.clearRecords();
    form->SaveBttn->click();
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Cannot Save"));
    EXPECT_EQ(QApplication::focusWidget(), form->PartyCodeTxt);
    // Typing goes there at once.
    QTest::keyClicks(QApplication::focusWidget(), QString::number(customer));
    EXPECT_EQ(form->PartyNameTxt->text(), QStringLiteral("Retail Mart"));
}

// A stored document without a date is not shown: the form keeps the document it showed.
TEST_F(RecordCycleTest, ADocumentWithoutADateIsRefusedAndTheFormStaysAsItWas)
{
    for (const FormKind& k : Kinds) {
        SCOPED_TRACE(k.window);
        fixtures::Document a;
        a.tranType = k.tranType;
        a.docNo = 11;
        a.date = QDate(2026, 9, 3);
        a.partyCode = customer;
        a.partyCode2 = customer;
        a.desc = QStringLiteral("Dated");
        const qint64 dated = db.addDocument(a);
        a.docNo = 12;
        a.desc = QStringLiteral("Undated");
        const qint64 undated = db.addDocument(a);
        db.conn().execute(QStringLiteral("UPDATE Transactions SET TranDate = NULL WHERE TranNo = ?"), {undated});

        QWidget* form = vouchers::handOverDocument(*parent, QString::fromLatin1(k.window), dated);
        auto* record = dynamic_cast<RecordCycle*>(form);
        ASSERT_NE(record, nullptr);
        svc.clearRecords();
        vouchers::handOverDocument(*parent, QString::fromLatin1(k.window), undated);
        EXPECT_EQ(lastMessage(), QStringLiteral("Record Not Found: This document's date is missing or invalid; it "
                                                "cannot be shown."));
        ASSERT_TRUE(record->shownDocument());
        EXPECT_EQ(record->shownDocument()->tranNo, dated);
        EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("DocNo"))->text(), QStringLiteral("11"));
        EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("Desc"))->text(), QStringLiteral("Dated"));
        EXPECT_EQ(form->findChild<QDateEdit*>(QStringLiteral("TrDate"))->date(), QDate(2026, 9, 3));
        close(k.window);
    }
}

// The item panel reads the present: the party's history when the party changes, the stock
// after a cancel (another writer moved it meanwhile), each once the change has settled.
TEST_F(RecordCycleTest, TheItemPanelReadsAgainOnThePartyAndAfterCancel)
{
    for (const char* window : {"SaleInvoicesSimple", "AddInventory"}) {
        SCOPED_TRACE(window);
        auto* form = open<vouchers::EntryForm>(window);
        ASSERT_NE(form, nullptr);
        vouchers::StockPanel* panel = form->StockBox;
        form->ItemList->lookup().boundCode->setText(soap);
        panel->show(); // as the item list shows it
        ASSERT_TRUE(panel->ReadTimer.fireNow());
        const QString before = panel->StockBalance->text();
        const qint64 other = db.addDocument(45, 90, QDate(2026, 9, 1));
        db.addStockIn(other, soap, 7, *text::Money::parse(u"400"));
        EXPECT_EQ(panel->StockBalance->text(), before);
        form->CancelBttn->click();
        ASSERT_TRUE(panel->ReadTimer.fireNow());
        EXPECT_NE(panel->StockBalance->text(), before);
        EXPECT_TRUE(panel->StockBalance->text().contains(QStringLiteral("7"))) << panel->StockBalance->text().toStdString();
        db.conn().execute(QStringLiteral("DELETE FROM StockFlow WHERE TranNo = ?"), {other});
        db.conn().execute(QStringLiteral("DELETE FROM Transactions WHERE TranNo = ?"), {other});
        close(window);
    }
    auto* invoice = open<vouchers::EntryForm>("SaleInvoicesSimple");
    vouchers::StockPanel* panel = invoice->StockBox;
    invoice->ItemList->lookup().boundCode->setText(soap);
    panel->show();
    ASSERT_TRUE(panel->ReadTimer.fireNow());
    EXPECT_EQ(panel->HisParty->text(), QStringLiteral("All Parties"));
    fixtures::typeOver(invoice->PartyCodeTxt, QString::number(customer));
    EXPECT_EQ(panel->HisParty->text(), QString()); // not read on the keys
    ASSERT_TRUE(panel->ReadTimer.fireNow());
    EXPECT_EQ(panel->HisParty->text(), QStringLiteral("Retail Mart"));
    fixtures::typeOver(invoice->PartyCodeTxt, QString());
    ASSERT_TRUE(panel->ReadTimer.fireNow());
    EXPECT_EQ(panel->HisParty->text(), QStringLiteral("All Parties"));
}

// A window closed with a cell's editor open, or with the keyboard still in a box typed into,
// asks about what is typed there, whichever way it closes (Ctrl+F4, its close box, the
// program's exit), exactly as about any other change: No keeps the window with the editor open,
// its text as typed and the keyboard in it; Yes closes (at the exit the back-up question
// follows: Cancel there keeps the program open, the typed text gone and nothing asked again).
// An editor opened or a box entered and left untouched, or typed back to what it holds (also in
// another of the forms it takes: "480.000" for a rate of 480, "100" in an advance showing
// "100.00", an amount box emptied where it shows "0.00"), is no change: the window closes without a word.
TEST_F(RecordCycleTest, ClosingWithACellEditorOpenAsksAboutItsTypedText)
{
    // The usual screen: the child windows' close boxes are in view, to be clicked.
    parent->resize(fixtures::WideScreen);
    fixtures::activateWindow(parent.get());
    // Sale invoice 1 with one line, saved through its window.
    auto* invoice = open<vouchers::EntryForm>("SaleInvoicesSimple");
    ASSERT_NE(invoice, nullptr);
    fixtures::typeOver(invoice->PartyCodeTxt, QString::number(customer));
    ASSERT_TRUE(fixtures::typeGridCell(invoice->Grid, invoice->Lines->index(0, vouchers::ItemCodeCol), soap));
    ASSERT_TRUE(fixtures::typeGridCell(invoice->Grid, invoice->Lines->index(0, vouchers::CrtnCol), QStringLiteral("2")));
    fixtures::typeOver(invoice->Discount, QStringLiteral("5"));
    // A carriage paid back: shown "(12.50)", and "-12.50" while the keyboard is in it.
    fixtures::typeOver(invoice->Carriage, QStringLiteral("-12.5"));
    invoice->Desc->setFocus();
    ASSERT_TRUE(invoice->SaveRecord()) << lastMessage().toStdString();
    const qint64 saved = invoice->LastSavedTranNo;
    close("SaleInvoicesSimple");
    // A receipt of an advance of 100.
    fixtures::Document receipt;
    receipt.tranType = 38;
    receipt.partyCode = customer;
    receipt.partyCode2 = bank;
    receipt.balance = *text::Money::parse(u"100");
    const qint64 advance = db.addDocument(receipt);
    // The year's opening balances with one debit, saved through their window.
    QWidget* opening = open("OpeningBalancesAcc");
    ASSERT_NE(opening, nullptr);
    auto* openingGrid = opening->findChild<vouchers::LinesGrid*>();
    ASSERT_TRUE(fixtures::typeGridCell(openingGrid, openingGrid->model()->index(0, vouchers::AccCodeCol),
                                       QStringLiteral("10001001")));
    ASSERT_TRUE(fixtures::typeGridCell(openingGrid, openingGrid->model()->index(0, vouchers::AccAmountCol),
                                       QStringLiteral("1000")));
    opening->findChild<QPushButton*>(QStringLiteral("SaveBttn"))->click();
    ASSERT_FALSE(dynamic_cast<ui::DiscardQuestion*>(opening)->entriesChanged()) << lastMessage().toStdString();
    close("OpeningBalancesAcc");

    struct Window {
        const char* name;
        std::function<QWidget*()> show; // the window on its stored entries
        int column;                      // the cell of line 1 typed into, else
        const char* box;                 // the box typed into
        const char* typed;
        const char* typedLeft;           // a box's typed value as it shows it once left
        const char* otherForm;           // a box's value in another of the forms it takes
    };
    const auto invoiceShown = [&] {
        return vouchers::handOverDocument(*parent, QStringLiteral("SaleInvoicesSimple"), saved);
    };
    const Window windows[] = {
        {"SaleInvoicesSimple", invoiceShown, vouchers::RateCol, nullptr, "9", nullptr, nullptr},
        {"OpeningBalancesAcc", [&] { return open("OpeningBalancesAcc"); }, vouchers::AccAmountCol, nullptr, "777",
         nullptr, nullptr},
        {"SaleInvoicesSimple", invoiceShown, -1, "Discount", "9", "9.00", "5"},
        {"SaleInvoicesSimple", invoiceShown, -1, "Carriage", "9", "9.00", "-12.5"},
        // Nothing received: an emptied box counts 0, as it shows once left.
        {"SaleInvoicesSimple", invoiceShown, -1, "Received", "9", "9.00", ""},
        {"BankReceipts", [&] { return vouchers::handOverDocument(*parent, QStringLiteral("BankReceipts"), advance); },
         -1, "AdvTxt", "9", "9.00", "100"},
    };
    enum class Route { CtrlF4, CloseBox, Exit };
    const std::pair<Route, const char*> routes[] = {
        {Route::CtrlF4, "Ctrl+F4"}, {Route::CloseBox, "the close box"}, {Route::Exit, "the program's exit"}};
    enum class Typing { Typed, Untouched, TypedBack, TypedBackAsShown };
    const std::pair<Typing, const char*> typings[] = {{Typing::Typed, "typed"},
                                                      {Typing::Untouched, "opened, untouched"},
                                                      {Typing::TypedBack, "typed back"},
                                                      {Typing::TypedBackAsShown, "typed back in another of its forms"}};

    const auto closeBy = [this](Route route, QWidget* form) {
        if (route == Route::CtrlF4) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
        } else if (route == Route::CloseBox) {
            auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
            const QPoint box = fixtures::closeBoxOf(sub);
            // Apart from the click before, not a double click on the title bar.
            QTest::qWait(QApplication::doubleClickInterval() + 50);
            // The pointer comes onto the box, as the frame sees a hand move there.
            QTest::mouseMove(sub, sub->rect().center());
            QTest::mouseMove(sub, box);
            QTest::mouseClick(sub, Qt::LeftButton, {}, box);
        } else {
            parent->close();
        }
        QApplication::processEvents();
    };

    for (const Window& w : windows)
        for (const auto& [route, routeName] : routes)
            for (const auto& [typing, typingName] : typings) {
                SCOPED_TRACE(std::string(w.name) + ", " + (w.box ? w.box : "a cell") + ", " + routeName + ", " +
                             typingName);
                QWidget* form = w.show();
                ASSERT_NE(form, nullptr);
                QApplication::processEvents(); // the window opened, its first box given the focus
                const QPointer<QWidget> alive(form);
                auto* grid = form->findChild<vouchers::LinesGrid*>();
                ASSERT_NE(grid, nullptr);
                const QModelIndex cell = w.box ? QModelIndex() : grid->model()->index(0, w.column);
                auto* box = w.box ? form->findChild<QLineEdit*>(QString::fromLatin1(w.box)) : nullptr;
                ASSERT_EQ(box != nullptr, w.box != nullptr);
                if (box) {
                    // Entered by Tab from the box before it, as the keyboard walks the form.
                    box->setFocus(Qt::TabFocusReason);
                    QApplication::processEvents();
                    ASSERT_EQ(QApplication::focusWidget(), box);
                }
                // What the cell or the box holds, and the same value in another of the forms it
                // takes: a cell as it shows it ("480.000" for "480"), a box as it may be typed.
                const QString stored = box ? box->text() : cell.data(Qt::EditRole).toString();
                ASSERT_FALSE(stored.isEmpty());
                const QString shown =
                    box ? QString::fromLatin1(w.otherForm) : cell.data(Qt::DisplayRole).toString();
                ASSERT_NE(shown, stored);
                if (!box) {
                    grid->setFocus();
                    grid->setCurrentIndex(cell);
                }
                // A typed key opens the cell's editor with it, as a click and typing do; F2 opens
                // it on what the cell holds. A box entered has its text selected: a key replaces it.
                if (typing == Typing::Typed) {
                    const QString typed = QString::fromLatin1(w.typed);
                    QTest::keyClicks(box ? static_cast<QWidget*>(box) : grid, typed.left(1));
                    QTest::keyClicks(QApplication::focusWidget(), typed.mid(1));
                } else {
                    if (!box)
                        QTest::keyClick(grid, Qt::Key_F2);
                    if (typing == Typing::TypedBack) {
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_5);
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
                    } else if (typing == Typing::TypedBackAsShown) {
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
                        if (shown.isEmpty())
                            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
                        else
                            QTest::keyClicks(QApplication::focusWidget(), shown);
                    }
                }
                // The cell's editor, or the box itself.
                const QPointer<QLineEdit> editor = box ? box : fixtures::openCellEditor(grid);
                ASSERT_NE(editor, nullptr);
                ASSERT_EQ(editor->text(), typing == Typing::Typed              ? QString::fromLatin1(w.typed)
                                          : typing == Typing::TypedBackAsShown ? shown
                                                                               : stored);
                ASSERT_EQ(QApplication::focusWidget(), editor);

                svc.clearRecords();
                if (typing == Typing::Typed) {
                    svc.queueAnswer(ui::Button::No);
                    closeBy(route, form);
                    ASSERT_EQ(svc.messages().size(), 1) << lastMessage().toStdString();
                    EXPECT_EQ(svc.lastMessage().text, DiscardText);
                    EXPECT_EQ(svc.lastMessage().title, form->windowTitle());
                    EXPECT_EQ(svc.lastMessage().buttons, ui::Buttons::YesNoDefaultNo);
                    ASSERT_TRUE(alive);
                    EXPECT_TRUE(parent->isVisible());
                    if (!box) {
                        EXPECT_EQ(fixtures::openCellEditor(grid), editor);
                    }
                    ASSERT_TRUE(editor);
                    // A click on the close box takes the keyboard out of a box, which shows the
                    // typed figure as it does once left; No gives the keyboard back to it.
                    EXPECT_EQ(editor->text(),
                              QString::fromLatin1(box && route == Route::CloseBox ? w.typedLeft : w.typed));
                    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == editor; }, 5000));
                    if (!box) {
                        EXPECT_EQ(cell.data(Qt::EditRole).toString(), stored);
                    }

                    svc.clearRecords();
                    svc.queueAnswer(ui::Button::Yes);
                    if (route == Route::Exit)
                        svc.queueAnswer(ui::Button::Cancel);
                    closeBy(route, form);
                    EXPECT_EQ(svc.messages().size(), route == Route::Exit ? 2 : 1) << lastMessage().toStdString();
                    EXPECT_EQ(svc.messages().value(0).text, DiscardText);
                    EXPECT_EQ(svc.pendingAnswers(), 0);
                    if (route != Route::Exit) {
                        EXPECT_FALSE(alive);
                        continue;
                    }
                    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Back-Up Confirmation"));
                    ASSERT_TRUE(alive);
                    EXPECT_EQ(fixtures::openCellEditor(grid), nullptr);
                    if (!box) {
                        EXPECT_EQ(cell.data(Qt::EditRole).toString(), stored);
                    }
                } else {
                    if (route == Route::Exit)
                        svc.queueAnswer(ui::Button::Cancel);
                    closeBy(route, form);
                    EXPECT_EQ(discardQuestions(), 0);
                    EXPECT_EQ(svc.pendingAnswers(), 0);
                    if (route != Route::Exit) {
                        EXPECT_FALSE(alive);
                        continue;
                    }
                    EXPECT_EQ(svc.messageTitles(), QStringList{QStringLiteral("Back-Up Confirmation")});
                    ASSERT_TRUE(alive);
                }
                // Nothing typed that the program still holds: the window closes without a word.
                svc.clearRecords();
                close(w.name);
                EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
                EXPECT_FALSE(alive);
            }
}

// A document shown starts its grid at its first line, current and in view, whatever line the
// grid stood at before: after a long document was typed and saved, and by Add, <<, >>, a
// Find's hand-over, Retrieve Last Saved and Cancel.
TEST_F(RecordCycleTest, ADocumentShownStartsItsGridAtItsFirstLine)
{
    fixtures::activateWindow(parent.get());
    const auto click = [](const char* button) {
        return [button](QWidget* form, const std::vector<qint64>&) {
            form->findChild<QPushButton*>(QString::fromLatin1(button))->click();
        };
    };
    const std::pair<const char*, std::function<void(QWidget* form, const std::vector<qint64>& docs)>> routes[] = {
        {"<< to the one saved", click("PrevBttn")},
        {"<<", click("PrevBttn")},
        {">>", click("NextBttn")},
        {"Add", click("AddBttn")},
        {"a Find's hand-over", [this](QWidget* form, const std::vector<qint64>& docs) {
             vouchers::handOverDocument(*parent, form->objectName(), docs.at(0));
         }},
        {"Retrieve Last Saved", click("RetBttn")},
        {"Cancel", click("CancelBttn")},
    };
    // The grid stands at its last line, as typing or browsing down a long document leaves it.
    const auto toLastLine = [](vouchers::LinesGrid* grid) {
        grid->setCurrentIndex(grid->model()->index(grid->model()->rowCount() - 1, 0));
        grid->scrollToBottom();
        QApplication::processEvents();
        ASSERT_GT(grid->verticalScrollBar()->value(), 0);
    };
    const auto atFirstLine = [](vouchers::LinesGrid* grid) {
        QApplication::processEvents();
        EXPECT_EQ(grid->verticalScrollBar()->value(), 0);
        EXPECT_EQ(grid->currentIndex().row(), 0);
        const QRect first = grid->visualRect(grid->model()->index(0, grid->currentIndex().column()));
        EXPECT_EQ(first.top(), 0);
        EXPECT_TRUE(grid->viewport()->rect().contains(first)) << "line 1 is out of view";
    };
    for (const char* window : {"SaleInvoicesSimple", "BankReceipts", "GeneralJournal"}) {
        SCOPED_TRACE(window);
        const FormKind& k = *std::find_if(std::begin(Kinds), std::end(Kinds),
                                          [window](const FormKind& f) { return QLatin1String(f.window) == QLatin1String(window); });
        const std::vector<qint64> docs = threeDocuments(k);
        auto* record = open<RecordCycle>(window);
        ASSERT_NE(record, nullptr);
        auto* form = dynamic_cast<QWidget*>(record);
        auto* grid = form->findChild<vouchers::LinesGrid*>();
        ASSERT_NE(grid, nullptr);
        const auto typeIn = [form](const char* name, const QString& text) {
            fixtures::typeOver(form->findChild<QLineEdit*>(QString::fromLatin1(name)), text);
        };
        // A long document typed down to its last line, and saved.
        const bool invoice = k.tranType == 32;
        if (invoice) {
            typeIn("PartyCodeTxt", QString::number(customer));
            QAbstractItemModel* lines = grid->model();
            for (int row = 0; row < 50; ++row) {
                ASSERT_TRUE(lines->setData(lines->index(row, vouchers::ItemCodeCol), soap));
                ASSERT_TRUE(lines->setData(lines->index(row, vouchers::CrtnCol), QStringLiteral("1")));
            }
        } else if (k.tranType == 38) {
            typeIn("BankCode", QString::number(bank));
            typeIn("PartyCode", QString::number(customer));
            typeIn("AdvTxt", QStringLiteral("500"));
        }
        typeIn("Desc", QStringLiteral("Long"));
        toLastLine(grid);
        {
            SCOPED_TRACE("a save");
            svc.clearRecords();
            ASSERT_TRUE(record->saveInMode(0)) << lastMessage().toStdString();
            atFirstLine(grid);
        }
        for (const auto& [name, run] : routes) {
            SCOPED_TRACE(name);
            toLastLine(grid);
            svc.clearRecords();
            run(form, docs);
            EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
            atFirstLine(grid);
            // The long invoice shows its first line at the top.
            if (invoice && QLatin1String(name) == QLatin1String("<< to the one saved")) {
                EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("Desc"))->text(), QStringLiteral("Long"));
                EXPECT_EQ(grid->model()->index(0, vouchers::ItemCodeCol).data().toString(), soap);
                EXPECT_EQ(grid->indexAt(QPoint(1, 1)).row(), 0);
            }
        }
        close(window);
    }
}

} // namespace

// The record life cycle of the sale invoice form: numbering, browsing, hand-over, retrieve,
// add, cancel, delete, Ctrl+S and closing.

#include "SaleInvoiceFixture.h"

#include "shell/Navigation.h"
#include "shell/ShellWindows.h"

#include <QMdiSubWindow>

namespace {

using namespace vouchers;

// Steps one form through the states of a record, from adding to saved, loaded, changed, cancelled
// and deleted, with AddMode telling whether a new invoice or a saved one is on screen. The tests
// first save a few short invoices through the form itself and then press its buttons, comparing
// the boxes with the rows in the database. A save puts the form back to adding, so Previous is
// needed before a saved invoice can be changed. LedgerRef and LOpen on the main window carry the
// choice of document between windows, and LastSavedTranNo tells Retrieve where to return.
class SaleInvoiceLifeCycle : public SaleInvoiceTest {
protected:
    // Saved invoices with serials `serials`, each one line, paid in full (so the customer's
    // credit limit is never asked about).
    std::vector<qint64> saveInvoices(EntryForm* f, std::initializer_list<int> serials)
    {
        std::vector<qint64> out;
        for (int serial : serials) {
            // The form must be adding when this is called, and each save leaves it so for the next
            // round. The typed serial replaces the proposed one, which is how a caller makes gaps
            // such as 1, 2, 7.
            type(f->DocNo, QString::number(serial));
            type(f->PartyCodeTxt, QString::number(customer));
            EXPECT_TRUE(typeCell(f, 0, ItemCodeCol, QStringLiteral("SOAP01")));
            // The serial doubles as the number of cartons, so a test can tell from the grid which
            // invoice's lines were loaded.
            EXPECT_TRUE(typeCell(f, 0, CrtnCol, QString::number(serial)));
            // This must follow the grid entries, because the net total is only final once the line
            // is in.
            type(f->Received, f->NetTotal->text());
            f->SaveBttn->click();
            out.push_back(f->LastSavedTranNo);
        }
        // Earlier messages count here too, so a test that has caused one must clear the records
        // before calling.
        EXPECT_EQ(svc.messages().size(), 0) << lastMessage().toStdString();
        return out;
    }
};

TEST_F(SaleInvoiceLifeCycle, EmptyYearBrowsingDoesNothing)
{
    auto* f = openForm();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->DocNo->text(), "1");
    f->PrevBttn->click();
    f->NextBttn->click();
    // Nothing has been saved yet, so Retrieve has no invoice to go to and must stay as silent as
    // the other two.
    f->RetBttn->click();
    EXPECT_TRUE(svc.messages().isEmpty());
    EXPECT_TRUE(f->AddMode);
}

TEST_F(SaleInvoiceLifeCycle, NumberingAndBrowsing)
{
    auto* f = openForm();
    ASSERT_TRUE(f);
    const auto saved = saveInvoices(f, {1, 2, 7});
    // The next serial is the highest plus one: 7 + 1 = 8, not the unused 3.
    EXPECT_EQ(f->DocNo->text(), "8"); // gaps are not filled

    f->NextBttn->click();
    EXPECT_EQ(lastMessage(), "Last Record: You have aleady been on the last record.");
    EXPECT_TRUE(f->AddMode);

    f->PrevBttn->click(); // while adding: the highest serial
    EXPECT_EQ(f->DocNo->text(), "7");
    f->NextBttn->click(); // already the last: stays
    EXPECT_EQ(f->DocNo->text(), "7");
    f->PrevBttn->click();
    EXPECT_EQ(f->DocNo->text(), "2");
    EXPECT_EQ(cell(f, 0, CrtnCol), "2");
    f->PrevBttn->click();
    f->PrevBttn->click(); // the first stays
    EXPECT_EQ(f->DocNo->text(), "1");
    // DocNo is the serial the user sees, while TranNo is the key of the row; both must belong to
    // the first invoice.
    EXPECT_EQ(f->TranNo->text(), QString::number(saved[0]));
    f->NextBttn->click();
    EXPECT_EQ(f->DocNo->text(), "2");

    // Add while editing starts a new invoice; Add again is refused.
    f->AddBttn->click();
    EXPECT_TRUE(f->AddMode);
    EXPECT_EQ(f->DocNo->text(), "8");
    f->AddBttn->click();
    EXPECT_EQ(lastMessage(), "Cannot Add: You have already been adding a new record. To clear the changes, click on "
                             "CANCEL button.");

    // Retrieve Last Saved returns to the last invoice saved.
    f->RetBttn->click();
    // Serial 2 was the last one looked at, but 7 was the last one saved, and that is the one
    // Retrieve goes by.
    EXPECT_EQ(f->DocNo->text(), "7");
}

TEST_F(SaleInvoiceLifeCycle, BrowsingNeedsTheBrowseRight)
{
    db.addUser(QStringLiteral("clerk"));
    auto* f = openForm();
    ASSERT_TRUE(f);
    saveInvoices(f, {1});
    // User 2 has to be the clerk added above. The right is withheld and the user switched only
    // after the invoice is saved, so the refusal can come from browsing alone.
    db.setRightWithheld(94, 2, true);
    parent->KLVXUser = 2;
    f->PrevBttn->click();
    EXPECT_EQ(svc.lastMessage().title, "Not Allowed");
    EXPECT_TRUE(svc.lastMessage().text.startsWith("You do not have access to "));
    // The refusal comes before anything is loaded, so the new invoice stays on screen.
    EXPECT_TRUE(f->AddMode);
}

TEST_F(SaleInvoiceLifeCycle, CancelDropsChangesAndReloads)
{
    auto* f = openForm();
    ASSERT_TRUE(f);
    saveInvoices(f, {1});
    // While adding: every entry dropped, the serial computed again.
    type(f->DocNo, QStringLiteral("44"));
    type(f->Desc, QStringLiteral("draft"));
    ASSERT_TRUE(typeCell(f, 0, ItemCodeCol, QStringLiteral("SOAP01")));
    f->CancelBttn->click();
    // The typed 44 is forgotten, and the serial is worked out from the saved invoice: 1 + 1 = 2.
    EXPECT_EQ(f->DocNo->text(), "2");
    EXPECT_EQ(f->Desc->text(), "");
    EXPECT_TRUE(f->Lines->line(0).isBlank());

    // While editing: the saved invoice comes back.
    f->PrevBttn->click();
    ASSERT_TRUE(typeCell(f, 0, CrtnCol, QStringLiteral("9")));
    type(f->Desc, QStringLiteral("changed"));
    f->CancelBttn->click();
    // One carton is what saveInvoices entered for serial 1, so the 9 was dropped from the grid and
    // not only from the boxes.
    EXPECT_EQ(cell(f, 0, CrtnCol), "1");
    EXPECT_EQ(f->Desc->text(), "");
    EXPECT_FALSE(f->AddMode);

    // Another entry form closing set LedgerRef to 0: the reload still reads the invoice shown.
    parent->LedgerRef = 0;
    type(f->Desc, QStringLiteral("changed again"));
    // Cleared so that the check below sees only what this Cancel reports.
    svc.clearRecords();
    f->CancelBttn->click();
    EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    EXPECT_EQ(f->DocNo->text(), "1");
    EXPECT_EQ(f->Desc->text(), "");
    EXPECT_FALSE(f->AddMode);
}

TEST_F(SaleInvoiceLifeCycle, EditSavesUnderTheSameKeyAndSerialRules)
{
    auto* f = openForm();
    ASSERT_TRUE(f);
    const auto saved = saveInvoices(f, {15, 16});
    f->PrevBttn->click();
    // From a new invoice the first press shows 16 and the second 15.
    f->PrevBttn->click();
    ASSERT_EQ(f->DocNo->text(), "15");
    // Keeping serial 15 saves; changing it to 16 is refused; to 20 saves under 20.
    type(f->Desc, QStringLiteral("kept"));
    f->SaveBttn->click();
    EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    EXPECT_EQ(db.conn().scalar("SELECT \"Desc\" FROM Transactions WHERE TranNo = ?", {saved[0]}), "kept");

    parent->LedgerRef = std::int32_t(saved[0]);
    f->RetBttn->click();
    f->PrevBttn->click();
    // Previous stops at the first serial, so two presses end on 15 whether Retrieve showed 15 or
    // 16.
    f->PrevBttn->click();
    ASSERT_EQ(f->TranNo->text(), QString::number(saved[0]));
    type(f->DocNo, QStringLiteral("16"));
    f->SaveBttn->click();
    EXPECT_EQ(lastMessage(),
              "Cannot Save: This Serial No. already exists in Sale Invoices. Saving this would create duplicate values.");
    type(f->DocNo, QStringLiteral("20"));
    // The refusal left the invoice open with its key, so another serial can be typed and saved
    // without loading it again.
    f->SaveBttn->click();
    EXPECT_EQ(count("SELECT DocNo FROM Transactions WHERE TranNo = ?", {saved[0]}), 20);
    // Still two invoices: the new serial was written to the existing row and no copy was added.
    EXPECT_EQ(invoices(), 2);
}

TEST_F(SaleInvoiceLifeCycle, CancelledInvoiceKeepsItsRowsButNoAgingRow)
{
    auto* f = openForm();
    ASSERT_TRUE(f);
    const qint64 tranNo = saveInvoices(f, {1}).front();
    f->PrevBttn->click();
    f->CancelOption->click();
    EXPECT_TRUE(f->CancelOption->isChecked());
    EXPECT_TRUE(f->CancelOption->font().bold());
    f->SaveBttn->click();
    EXPECT_EQ(count("SELECT Cancel FROM Transactions WHERE TranNo = ?", {tranNo}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM StockFlow WHERE TranNo = ?", {tranNo}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SubTransactions WHERE TranNo = ?", {tranNo}), 5);
    // The invoice was paid in full, and a live one still has an aging row, as the last check of
    // this test shows. The missing row is therefore due to the cancelling, not to the payment.
    EXPECT_EQ(count("SELECT COUNT(*) FROM AgingDr WHERE TranNo = ?", {tranNo}), 0);
    // The save went back to a new invoice, so the cancelled one is loaded again, which also shows
    // that the mark was stored.
    f->PrevBttn->click();
    EXPECT_TRUE(f->CancelOption->isChecked());
    f->CancelOption->click();
    f->SaveBttn->click();
    // Clearing the mark and saving builds the aging row again, so cancelling can be undone.
    EXPECT_EQ(count("SELECT COUNT(*) FROM AgingDr WHERE TranNo = ?", {tranNo}), 1);
}

TEST_F(SaleInvoiceLifeCycle, DeleteAsksThenRemovesEverything)
{
    auto* f = openForm();
    ASSERT_TRUE(f);
    // A new invoice is on screen, so there is no saved record to delete and no question is asked.
    f->DelBttn->click();
    EXPECT_EQ(lastMessage(), "No Record Found: Select a record to be deleted.");
    svc.clearRecords();
    const qint64 tranNo = saveInvoices(f, {1, 2}).back();
    f->PrevBttn->click();

    // The answer is queued before the click, because the question is asked and answered while the
    // click is being handled.
    svc.queueAnswer(ui::Button::No);
    f->DelBttn->click();
    EXPECT_EQ(svc.lastMessage().title, "Delete Confirmation");
    EXPECT_EQ(svc.lastMessage().text,
              "Are you sure, you want to delete this transaction, Serial No. 2? Deleting this transaction will remove "
              "all the ledger entries in accounts relating to this transaction.");
    EXPECT_EQ(invoices(), 2);
    EXPECT_FALSE(f->AddMode);

    svc.queueAnswer(ui::Button::Yes);
    f->DelBttn->click();
    EXPECT_EQ(invoices(), 1);
    // The rows that hang on the invoice's key must go with it; any left behind would still count
    // in stock, ledger or aging.
    for (const char* table : {"StockFlow", "SubTransactions", "AgingDr"})
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TranNo = ?").arg(table), {tranNo}), 0) << table;
    EXPECT_TRUE(f->AddMode);
    // Only serial 1 remains, so the deleted serial 2 is offered again.
    EXPECT_EQ(f->DocNo->text(), "2");
}

TEST_F(SaleInvoiceLifeCycle, CtrlSSavesCtrlShiftSDoesNot)
{
    auto* f = openForm();
    ASSERT_TRUE(f);
    activate();
    type(f->PartyCodeTxt, QString::number(customer));
    ASSERT_TRUE(typeCell(f, 0, ItemCodeCol, QStringLiteral("SOAP01")));
    f->Desc->setFocus();
    QTest::keyClick(f->Desc, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    // The entry is still in the form at this point, and the Ctrl+S below saves that same invoice.
    EXPECT_EQ(invoices(), 0);
    // From the grid too, with a cell still being edited: the cell is committed first.
    f->Grid->setFocus();
    f->Grid->setCurrentIndex(f->Lines->index(0, CrtnCol));
    QTest::keyClick(f->Grid, Qt::Key_F2);
    QLineEdit* editor = cellEditor(f);
    ASSERT_TRUE(editor);
    editor->setText(QStringLiteral("2"));
    // The key goes to the open cell editor, not to the grid, because that is where a user's key
    // press would land.
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(invoices(), 1);
    // Two cartons in the stock row show that the text reached the line before the save read it.
    EXPECT_EQ(count("SELECT Crtn FROM StockFlow"), 2);
}

TEST_F(SaleInvoiceLifeCycle, HandOverShowsTheDocumentAndRetrieveReturnsToIt)
{
    auto* f = openForm();
    ASSERT_TRUE(f);
    const auto saved = saveInvoices(f, {1, 2});
    // The first form is closed, so the steps below work on the one the hand-over opens, and f is
    // not used again.
    parent->windows().close(QString::fromLatin1(SaleInvoiceWindow));
    QApplication::processEvents();
    EXPECT_EQ(parent->LedgerRef, 0);

    auto* g = qobject_cast<EntryForm*>(ledgerRefHandOver(*parent, QString::fromLatin1(SaleInvoiceWindow), saved[0]));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->DocNo->text(), "1");
    EXPECT_FALSE(parent->LOpen);
    // A handed-over invoice counts as the last saved one, although this form never saved it. That
    // is why Retrieve comes back to serial 1 after Next has moved to 2.
    EXPECT_EQ(g->LastSavedTranNo, saved[0]);
    g->NextBttn->click();
    EXPECT_EQ(g->DocNo->text(), "2");
    g->RetBttn->click();
    EXPECT_EQ(g->DocNo->text(), "1");

    // A document that is gone: the message, and the form stays where it was.
    parent->LedgerRef = 999;
    parent->LOpen = true;
    g->EditingRecord();
    EXPECT_EQ(svc.lastMessage().title, "Record Not Found");
    // A successful load sets LOpen back to false, as seen above, so a flag that is still true
    // shows that the request was not completed.
    EXPECT_TRUE(parent->LOpen);
    EXPECT_EQ(g->DocNo->text(), "1");
}

TEST_F(SaleInvoiceLifeCycle, ClosingDropsEntriesWithoutAskingAndRefreshesTheDashboard)
{
    shell::registerNavigation(*parent);
    parent->openWindow(QStringLiteral("Navigation"));
    auto* nav = qobject_cast<shell::Navigation*>(parent->windows().find(QStringLiteral("Navigation")));
    ASSERT_TRUE(nav);
    // Disarmed first, so that the timer found armed at the end can only have been started by
    // closing the invoice.
    nav->TodayTimer.disarm();
    auto* f = openForm();
    ASSERT_TRUE(f);
    type(f->PartyCodeTxt, QString::number(customer));
    ASSERT_TRUE(typeCell(f, 0, ItemCodeCol, QStringLiteral("SOAP01")));
    // Set to a value other than 0, so that the reset on closing can be seen.
    parent->LedgerRef = 5;
    EXPECT_TRUE(parent->windows().close(QString::fromLatin1(SaleInvoiceWindow)));
    EXPECT_TRUE(svc.messages().isEmpty());
    EXPECT_EQ(parent->LedgerRef, 0);
    EXPECT_TRUE(nav->TodayTimer.isArmed());
    EXPECT_EQ(invoices(), 0);
}

} // namespace

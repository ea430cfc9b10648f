// The delivery challan form driven as a user drives it: what a save stores (no ledger line,
// no open amount, the chosen location on every line), the checks in their order, loading,
// browsing, cancelling and deleting, the order date filled from a sale order, a saved
// challan that keeps an order's reference through later saves, and a save with SQLite's
// temporary folder on a full disk.

#include "OrderFixture.h"
#include "fixtures/ChildRun.h"
#include "fixtures/PrivateDisk.h"
#include "fixtures/SkewedBook.h"
#include "fixtures/WindowFit.h"
#include "platform/db/Connection.h"

#include <QDialog>
#include <QFile>
#include <QStorageInfo>
#include <QTemporaryDir>


namespace {

using namespace vouchers;

class DeliveryChallanForm : public OrderTest {
protected:
    void SetUp() override
    {
        OrderTest::SetUp();
        if (HasFatalFailure())
            return;
        db.conn().execute(QStringLiteral("INSERT INTO StockLocation (LocationID, LocationName, Description) "
                                         "VALUES (2, 'Back Store', '')"));
        f = openChallans();
        ASSERT_TRUE(f);
        activate();
    }

    qint64 challans() { return kinds(94); }

    DeliveryChallans* f = nullptr;
};

TEST_F(DeliveryChallanForm, OpensOnANewChallanWithItsOwnBoxesAndButtons)
{
    db.addDocument(94, 4, QDate(2026, 8, 1));
    db.addDocument(32, 9, QDate(2026, 8, 1));
    f->AddBttn->click(); // still adding: refused
    EXPECT_EQ(lastMessage(), "Cannot Add: You have already been adding a new record. To clear the changes, click on "
                             "CANCEL button.");
    fixtures::agreeToDiscard(svc, f);
    f->CancelBttn->click();
    EXPECT_EQ(f->windowTitle(), "Delivery Challans");
    EXPECT_EQ(f->DocNo->text(), "5");
    EXPECT_EQ(f->LocationList->currentText(), "Main Store");
    EXPECT_TRUE(f->Vehicle->isVisible());
    EXPECT_TRUE(f->InvoiceNo->isVisible());
    for (QWidget* w : std::initializer_list<QWidget*>{f->IncomeCode, f->D2, f->EmpList, f->Terms, f->PartyBal,
                                                      f->TExc, f->AmtWords, f->PrintBill[1], f->ConvertBttn2})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    for (int c = 0; c <= QuantityCol; ++c)
        EXPECT_FALSE(f->Grid->isColumnHidden(c)) << c;
    for (int c = UnitCol; c < LineColumnCount; ++c)
        EXPECT_TRUE(f->Grid->isColumnHidden(c)) << c;
    EXPECT_EQ(f->Lines->headerData(QuantityCol, Qt::Horizontal, Qt::DisplayRole).toString(), "Total (Crtns)");
    for (QPushButton* b : {f->AddBttn, f->SaveBttn, f->CancelBttn, f->DelBttn, f->RetBttn, f->EditBttn, f->SetBttn,
                           f->PrintBill[0], f->ConvertBttn4})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
}

TEST_F(DeliveryChallanForm, SaveStoresTheChallanWithoutLedgerAtTheChosenLocation)
{
    enterWorkedLines(f);
    // Items in rows 1, 4 and 9 with blank rows between them.
    ASSERT_TRUE(typeCell(f, 3, ItemCodeCol, QStringLiteral("SOAP01")));
    ASSERT_TRUE(typeCell(f, 3, CrtnPcsCol, QStringLiteral("12")));
    ASSERT_TRUE(typeCell(f, 8, ItemCodeCol, QStringLiteral("RICE01")));
    ASSERT_TRUE(typeCell(f, 8, BonusCol, QStringLiteral("1")));
    EXPECT_EQ(f->TCtn->text(), "7.5000");
    EXPECT_EQ(f->TBonus->text(), "1.2667");
    // "Total (Crtns)" is summed under its own column, once the placing queued by the typing ran.
    fixtures::settle();
    EXPECT_TRUE(f->TQty->isVisible());
    EXPECT_EQ(f->TQty->text(), "8.77");
    const QPoint under = f->Grid->viewport()->mapTo(f, QPoint(f->Grid->columnViewportPosition(QuantityCol), 0));
    EXPECT_EQ(f->TQty->mapTo(f, QPoint(0, 0)).x(), under.x());
    EXPECT_EQ(f->TQty->width(), f->Grid->columnWidth(QuantityCol));
    type(f->D1, QStringLiteral("PO-9"));
    type(f->D1Dt, QStringLiteral("01-12-2026"));
    type(f->Vehicle, QStringLiteral("LES-4471"));
    type(f->Driver, QStringLiteral("Akram"));
    type(f->InvoiceNo, QStringLiteral("77"));
    f->LocationList->setCurrentIndex(f->LocationList->findText(QStringLiteral("Back Store")));
    f->SaveBttn->click();
    ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    ASSERT_EQ(challans(), 1);
    const qint64 dc = lastOf(94);
    struct Column {
        const char* name;
        QString value;
    };
    const Column columns[] = {
        {"partycode", QString::number(customer)}, {"partycode2", QString::number(customer)},
        {"Nature", "30"}, {"DueDate", "2027-01-11"}, {"EmpID", "0"}, {"D1", "PO-9"}, {"D1Date", "01-12-2026"},
        {"D2", ""}, {"text6", ""}, {"text7", "LES-4471"}, {"text8", "Akram"}, {"text9", ""}, {"text10", "77"},
        {"LocationFrom", "2"}, {"LocationTo", "2"}, {"Balance", "0"}, {"Received", "0"}, {"Tax2", "75000"},
        {"tramount", "25200000"},
    };
    for (const Column& c : columns)
        EXPECT_EQ(column(dc, QString::fromLatin1(c.name)), c.value) << c.name;
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SubTransactions WHERE TranNo = ?"), {dc}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AgingDr WHERE TranNo = ?"), {dc}), 0);
    QStringList lines;
    for (const auto& r : db.conn()
                             .select(QStringLiteral("SELECT Serial, ItemCode, LocationID FROM StockFlow WHERE TranNo = ? "
                                                    "ORDER BY Serial"),
                                     {dc})
                             .rows)
        lines << r.at(0).toString() + QLatin1Char('|') + r.at(1).toString() + QLatin1Char('|') + r.at(2).toString();
    EXPECT_EQ(lines, (QStringList{"1|TEA01|2", "2|RICE01|2", "3|SOAP01|2", "4|RICE01|2"}));

    // Loaded again it shows what was saved; moving it to the main store moves every line.
    f->PrevBttn->click();
    EXPECT_EQ(f->Vehicle->text(), "LES-4471");
    EXPECT_EQ(f->Driver->text(), "Akram");
    EXPECT_EQ(f->InvoiceNo->text(), "77");
    EXPECT_EQ(f->LocationList->currentText(), "Back Store");
    f->LocationList->setCurrentIndex(f->LocationList->findText(QStringLiteral("Main Store")));
    f->SaveBttn->click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM StockFlow WHERE TranNo = ? AND LocationID = 1"), {dc}), 4);
    EXPECT_EQ(column(dc, QStringLiteral("LocationFrom")), "1");
}

TEST_F(DeliveryChallanForm, ChecksRefuseInTheirOrderAndSaveNothing)
{
    db.addDocument(94, 3, db.today());
    struct Case {
        const char* name;
        std::function<void()> change;
        const char* message;
        bool focusDocNo;
    };
    const std::vector<Case> cases = {
        {"serial of another challan", [this] { type(f->DocNo, QStringLiteral("3")); f->PartyCodeTxt->clear(); },
         "This Serial No. already exists. Saving this would create duplicate values.", true},
        {"before the year", [this] { f->TrDate->setDate(QDate(2026, 6, 30)); },
         "Transaction date cannot be before starting date of financial year.", false},
        {"after the year", [this] { f->TrDate->setDate(QDate(2027, 7, 1)); f->DocNo->clear(); },
         "Transaction date cannot be after ending date of financial year.", false},
        {"serial not a number", [this] { f->DocNo->clear(); f->PartyCodeTxt->clear(); },
         "Serial number must be a numeric figure.", false},
        {"no customer",
         [this] {
             f->PartyCodeTxt->setText(QStringLiteral("99999999"));
             f->LocationList->setEditText(QStringLiteral("Roof"));
         },
         "Select a correct customer.", false},
        {"no such location", [this] { f->LocationList->setEditText(QStringLiteral("Roof")); },
         "Select a correct location of inventory.", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fixtures::agreeToDiscard(svc, f);
        f->CancelBttn->click();
        enterWorkedLines(f);
        k.change();
        svc.clearRecords();
        f->SaveBttn->click();
        ASSERT_EQ(svc.messages().size(), 1);
        EXPECT_EQ(lastMessage(), QStringLiteral("Cannot Save: ") + QString::fromLatin1(k.message));
        EXPECT_EQ(challans(), 1);
        EXPECT_EQ(QApplication::focusWidget() == f->DocNo, k.focusDocNo);
        EXPECT_TRUE(f->SaveBttn->isEnabled());
    }
    // The first and the last day of the year pass; a challan may carry an invoice's serial.
    for (const QDate& day : {QDate(2026, 7, 1), QDate(2027, 6, 30)}) {
        fixtures::agreeToDiscard(svc, f);
        f->CancelBttn->click();
        enterWorkedLines(f);
        f->TrDate->setDate(day);
        f->SaveBttn->click();
    }
    EXPECT_EQ(challans(), 3);
}

TEST_F(DeliveryChallanForm, OrderDateComesFromALiveOrderOfTheYear)
{
    fixtures::Document o;
    o.tranType = 93;
    o.partyCode2 = customer;
    o.date = QDate(2026, 11, 3);
    o.d1 = QStringLiteral("PO-50%");
    db.addDocument(o);
    o.date = QDate(2026, 11, 9);
    o.d1 = QStringLiteral("PO-51");
    db.setCancelled(db.addDocument(o), true);
    struct Case {
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {{"po-50%", "03-11-2026"}, {"PO-5%", "kept"}, {"PO-51", "kept"}, {"", "kept"}};
    f->PartyCodeTxt->setText(QString::number(customer));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        f->D1Dt->setText(QStringLiteral("kept"));
        f->D1->setFocus();
        f->D1->setText(QString::fromLatin1(k.typed));
        f->Vehicle->setFocus();
        EXPECT_EQ(f->D1Dt->text(), QString::fromLatin1(k.shown));
    }
}

TEST_F(DeliveryChallanForm, BrowsingNeedsRight92AndDeleteAsks)
{
    enterWorkedLines(f);
    f->SaveBttn->click();
    const qint64 dc = lastOf(94);
    const int clerk = db.addUser(QStringLiteral("Clerk"));
    db.setRightWithheld(92, clerk, true);
    parent->KLVXUser = std::uint8_t(clerk);
    svc.clearRecords();
    f->PrevBttn->click();
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("Not Allowed: You do not have access to "))) << lastMessage().toStdString();
    EXPECT_TRUE(f->AddMode);
    parent->KLVXUser = 1;

    f->PrevBttn->click();
    EXPECT_FALSE(f->AddMode);
    type(f->Driver, QStringLiteral("changed"));
    fixtures::agreeToDiscard(svc, f);
    f->CancelBttn->click();
    EXPECT_EQ(f->Driver->text(), "");
    svc.queueAnswer(ui::Button::Yes);
    f->DelBttn->click();
    EXPECT_EQ(svc.lastMessage().text,
              "Are you sure, you want to delete this transaction, Serial No. 1? Deleting this transaction will remove "
              "all the ledger entries in accounts relating to this transaction.");
    EXPECT_EQ(challans(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM StockFlow WHERE TranNo = ?"), {dc}), 0);
    EXPECT_TRUE(f->AddMode);
    svc.clearRecords();
    f->RetBttn->click(); // nothing left in the year: nothing happens
    EXPECT_TRUE(svc.messages().isEmpty());
}

TEST_F(DeliveryChallanForm, AnOrdersReferenceSurvivesSavingAndPrintingTheChallan)
{
    fixtures::Document d;
    d.tranType = 94;
    d.partyCode = d.partyCode2 = customer;
    d.text1 = QStringLiteral("Retail Mart");
    const qint64 dc = db.addDocument(d);
    db.conn().execute(QStringLiteral("UPDATE Transactions SET D2 = '15', D2Date = '03-03-2027', text6 = '09:30:00 AM' "
                                     "WHERE TranNo = ?"),
                      {dc});
    svc.setModalHandler([](QDialog&) { return int(QDialog::Accepted); });
    ledgerRefHandOver(*parent, QString::fromLatin1(DeliveryChallanWindow), dc);
    type(f->Vehicle, QStringLiteral("LES-1"));
    f->SaveBttn->click();
    f->PrevBttn->click();
    f->PrintBill[0]->click();
    ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    EXPECT_EQ(column(dc, QStringLiteral("D2")), "15");
    EXPECT_EQ(column(dc, QStringLiteral("D2Date")), "03-03-2027");
    EXPECT_EQ(column(dc, QStringLiteral("text6")), "09:30:00 AM");
    EXPECT_EQ(column(dc, QStringLiteral("text7")), "LES-1");
    // A new challan starts without them.
    enterWorkedLines(f);
    f->SaveBttn->click();
    EXPECT_EQ(column(lastOf(94), QStringLiteral("D2")), "");
    EXPECT_EQ(column(lastOf(94), QStringLiteral("text6")), "");
}

// Run by the test below in a process of its own, whose SQLite temporary folder lies on a small
// disk of that process's own, filled up: a challan of twenty lines saved on a distributor's book
// in small, where each line's statement changes some twenty pages of the tables and totals it
// writes (more than the 64 KB SQLite keeps in memory by itself); then a statement that changes
// more than a save ever does, which still needs the temporary folder.
class ChallanWithTheTemporaryFolderFull : public OrderTest {
    void TestBody() override
    {
        const QString temporary = qEnvironmentVariable("SQLITE_TMPDIR");
        ASSERT_FALSE(temporary.isEmpty());
        const QStorageInfo temporaryDisk(temporary);
        ASSERT_NE(temporaryDisk, QStorageInfo(db.folder()));
        ASSERT_LT(temporaryDisk.bytesAvailable(), 4096) << "the temporary folder's disk is not full";

        fixtures::SkewedBookSpec small;
        small.invoices = 108;
        small.previousInvoices = 20;
        small.journals = 65;
        small.bills = 4;
        fixtures::fillSkewedBook(db.conn(), small);
        parent->InvTimer.arm();
        parent->InvTimer.fireNow();
        DeliveryChallans* f = openChallans();
        ASSERT_TRUE(f);
        activate();
        type(f->PartyCodeTxt, QString::number(customer));
        for (int line = 0; line < 20; ++line) {
            ASSERT_TRUE(typeCell(f, line, ItemCodeCol, QStringLiteral("S%1").arg(1 + line * 37, 4, 10, QLatin1Char('0'))));
            ASSERT_TRUE(typeCell(f, line, CrtnCol, QStringLiteral("1")));
        }
        f->SaveBttn->click();
        EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM StockFlow WHERE TranNo = ?"), {lastOf(94)}), 20);

        // Some 5,000 pages changed by one statement: what memory does not hold goes to the
        // temporary folder, whose disk is named as the full one.
        db.conn().executeScript(QStringLiteral(
            "CREATE TABLE Bulk (Id INTEGER PRIMARY KEY, Body BLOB NOT NULL); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + "
            "1 FROM n WHERE i < 5000) INSERT INTO Bulk (Body) SELECT zeroblob(3000) FROM n"));
        db::Transaction t(db.conn());
        try {
            db.conn().execute(QStringLiteral("UPDATE Bulk SET Body = zeroblob(3001)"));
            ADD_FAILURE() << "the statement needed no room in the temporary folder";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.cause(), db::FileCause::Full);
            EXPECT_EQ(e.temporaryFolder(), QDir::toNativeSeparators(temporary));
            EXPECT_EQ(db::failureText(QStringLiteral("The rows could not be written."), e),
                      QStringLiteral("The rows could not be written. The disk of the temporary folder %1 is full: free "
                                     "some space on it, then try again.")
                          .arg(QDir::toNativeSeparators(temporary)));
        }
    }
};
const bool temporaryFolderFull = fixtures::registerChildTest<ChallanWithTheTemporaryFolderFull>("ChallanWithTheTemporaryFolderFull");

// A save does not need SQLite's temporary folder for a document of ordinary size; where a
// statement still needs it and its disk is full, the words name that folder, not the book's
// disk. The folder's disk is a small one mounted for the child process alone and filled up.
TEST(ChallanTemporaryFolder, ASaveNeedsNoRoomThereAndWhatDoesNamesItsFullDisk)
{
    fixtures::runChildOnPrivateDisk("ChallanWithTheTemporaryFolderFull", "SQLITE_TMPDIR", "64k", true);
}

} // namespace

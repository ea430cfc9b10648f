// The stock documents entered, saved, browsed, reloaded, cancelled and deleted as a user
// does: the adjustments' stock lines and two ledger lines, the transfer's stock-out lines with
// their stock-in twins, serials per kind, rights, and a failure that leaves no row.

#include "StockFixture.h"

namespace {

using namespace vouchers;

// Works the three stock forms through their buttons and cells, then reads the database to see what
// was stored. A typical test opens a form, types item codes and quantities, saves, and compares
// the header, stock and ledger rows with figures worked out by hand. After a save the form moves
// on to a new document, so tests that look at the saved one bring it back with Retrieve or the
// browse buttons. The last test leaves the forms out and calls the posting functions directly.
// Messages pile up in the scripted service, so tests clear them before checking for a new one.
class StockEntry : public StockTest {};

struct LedgerRow {
    qint64 acc;
    QString name;
    QString debit;
    QString credit;
};

// Reads a document's ledger lines in the order of their serials. Amounts are stored in
// ten-thousandths, so 3080000 becomes "308.00"; a NULL side becomes "-", which keeps an unused
// side distinct from a stored zero.
std::vector<LedgerRow> ledgerOf(db::Connection& conn, qint64 tranNo)
{
    std::vector<LedgerRow> out;
    for (const auto& r : conn.select(QStringLiteral("SELECT AccCode, AccName, Debit, Credit FROM SubTransactions "
                                                     "WHERE TranNo = ? ORDER BY Serial"),
                                     {tranNo})
                             .rows)
        out.push_back({r.at(0).toLongLong(), r.at(1).toString(),
                       r.at(2).isNull() ? QStringLiteral("-") : QString::number(r.at(2).toLongLong() / 10000.0, 'f', 2),
                       r.at(3).isNull() ? QStringLiteral("-") : QString::number(r.at(3).toLongLong() / 10000.0, 'f', 2)});
    return out;
}

// Worked example: 2.5 cartons at cost 84 (210.00) and 1.5 at 65 (97.5, half to even 98.00).
TEST_F(StockEntry, AdjustmentsPostTheirLinesAndTwoLedgerLines)
{
    // The two kinds mirror each other, so one test body serves both: the quantity changes column
    // and the debit and credit change accounts, while the amounts stay the same.
    struct Case {
        int kind;
        const char* quantityColumn;
        const char* otherColumn;
        std::vector<LedgerRow> ledger;
    };
    const Case cases[] = {
        {AddAdjustmentKind, "StockIn", "StockOut",
         {{50001002, "Purchases", "308.00", "-"}, {50001005, "Cost of Inventory Adjusted", "-", "308.00"}}},
        {ReduceAdjustmentKind, "StockOut", "StockIn",
         {{50001005, "Cost of Inventory Adjusted", "308.00", "-"}, {50001002, "Purchases", "-", "308.00"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto* f = openForm(c.kind);
        ASSERT_NE(f, nullptr);
        // Both kinds start at serial 1, although the first pass has already saved a document,
        // because the kinds count separately.
        EXPECT_EQ(f->DocNo->text(), "1");
        EXPECT_EQ(f->LocationList->currentText(), "Main Store");
        ASSERT_TRUE(typeCell(f, 0, ItemCodeCol, QStringLiteral("soap")));
        ASSERT_TRUE(typeCell(f, 0, CrtnCol, QStringLiteral("2.5")));
        ASSERT_TRUE(typeCell(f, 1, ItemCodeCol, QStringLiteral("OIL")));
        ASSERT_TRUE(typeCell(f, 1, CrtnCol, QStringLiteral("1.5")));
        EXPECT_EQ(cell(f, 0, ItemCodeCol), "SOAP");
        EXPECT_EQ(cell(f, 0, RateCol), "84");
        // SOAP has 12 pieces to a carton, so 2.5 cartons make 30. OIL's 1.5 cartons add 9, which
        // gives the 39.00 total below.
        EXPECT_EQ(cell(f, 0, CrtnPcsCol), "30");
        EXPECT_EQ(cell(f, 0, GrossAmtCol), "210.00");
        EXPECT_EQ(cell(f, 1, GrossAmtCol), "98.00");
        EXPECT_EQ(f->TCtn->text(), "4.0000");
        EXPECT_EQ(f->TCtn2->text(), "39.00");
        EXPECT_EQ(f->GrTot->text(), "308.00");
        EXPECT_EQ(f->AmtWords->text(), "Rupees three hundred eight and 00/100 only.");
        choose(f->EmpList, QStringLiteral("Office Sales"));
        type(f->Desc, QStringLiteral("Stock count"));
        f->SaveBttn->click();
        ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();

        // The form has already moved on to a new document by now, so the number of the saved one
        // has to come from here.
        const qint64 tranNo = f->LastSavedTranNo;
        const auto head = db.conn().select(
            QStringLiteral("SELECT DocNo, TranType, Tax1, Tax2, AdditionalTax, tramount, WordsAmt, LocationFrom, "
                           "LocationTo, EmpID, \"Desc\", Cancel FROM Transactions WHERE TranNo = ?"),
            {tranNo});
        ASSERT_EQ(head.rows.size(), 1u);
        const auto& h = head.rows[0];
        EXPECT_EQ(h.at(0).toLongLong(), 1);
        EXPECT_EQ(h.at(1).toInt(), c.kind);
        EXPECT_EQ(h.at(2).toLongLong(), 40000);   // 4.00 moved
        EXPECT_EQ(h.at(3).toLongLong(), 40000);   // 4.0000 cartons
        EXPECT_EQ(h.at(4).toLongLong(), 0);
        EXPECT_EQ(h.at(5).toLongLong(), 3080000); // 308.00
        EXPECT_EQ(h.at(6).toString(), "three hundred eight and 00/100 only.");
        EXPECT_EQ(h.at(7).toInt(), 1);
        // An adjustment has a single location, and it is stored on both sides of the header.
        EXPECT_EQ(h.at(8).toInt(), 1);
        EXPECT_EQ(h.at(9).toInt(), 2);
        EXPECT_EQ(h.at(10).toString(), "Stock count");

        // Only the column names are put into the text; the document number is bound. Swapping the
        // names per kind keeps the filled quantity at index 2 and the unused one at index 3 for
        // both kinds.
        const auto lines = db.conn().select(
            QStringLiteral("SELECT Serial, ItemCode, %1, %2, GrossAmt, LocationID, SchemeQty, FOC, DiscRate, PackPcs "
                           "FROM StockFlow WHERE TranNo = ? ORDER BY Serial")
                .arg(QLatin1String(c.quantityColumn), QLatin1String(c.otherColumn)),
            {tranNo});
        ASSERT_EQ(lines.rows.size(), 2u);
        EXPECT_EQ(lines.rows[0].at(0).toInt(), 1);
        EXPECT_EQ(lines.rows[0].at(1).toString(), "SOAP");
        EXPECT_DOUBLE_EQ(lines.rows[0].at(2).toDouble(), 2.5);
        // The unused side must be NULL, not zero. Other queries here tell stock-in from stock-out
        // rows by that.
        EXPECT_TRUE(lines.rows[0].at(3).isNull());
        EXPECT_EQ(lines.rows[0].at(4).toLongLong(), 2100000);
        EXPECT_EQ(lines.rows[0].at(5).toInt(), 1);
        EXPECT_DOUBLE_EQ(lines.rows[0].at(6).toDouble(), 6); // the sale scheme, as typed
        EXPECT_DOUBLE_EQ(lines.rows[0].at(7).toDouble(), 0);
        EXPECT_DOUBLE_EQ(lines.rows[0].at(8).toDouble(), 0);
        EXPECT_DOUBLE_EQ(lines.rows[0].at(9).toDouble(), 12);
        EXPECT_EQ(lines.rows[1].at(0).toInt(), 2);
        // The line stores the rounded 98.00 and not 97.50, so the stock lines add up to the 308.00
        // of the header and the ledger.
        EXPECT_EQ(lines.rows[1].at(4).toLongLong(), 980000);

        const auto ledger = ledgerOf(db.conn(), tranNo);
        ASSERT_EQ(ledger.size(), c.ledger.size());
        for (std::size_t i = 0; i < ledger.size(); ++i) {
            EXPECT_EQ(ledger[i].acc, c.ledger[i].acc);
            EXPECT_EQ(ledger[i].name, c.ledger[i].name);
            EXPECT_EQ(ledger[i].debit, c.ledger[i].debit);
            EXPECT_EQ(ledger[i].credit, c.ledger[i].credit);
        }
        // The form starts the next document.
        EXPECT_TRUE(f->AddMode);
        EXPECT_EQ(f->DocNo->text(), "2");
        EXPECT_EQ(f->GrTot->text(), "0.00");
        // The grid is back at its full 200 rows, whatever number of lines was saved.
        EXPECT_EQ(f->Lines->rowCount(), 200);
    }
}

TEST_F(StockEntry, TransferWritesTwinsAndMovesBothLocations)
{
    auto* f = openForm(TransferKind);
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->LocationList2, nullptr);
    EXPECT_FALSE(f->PrintBill[1]->isVisible());
    choose(f->LocationList2, QStringLiteral("Shop"));
    ASSERT_TRUE(typeCell(f, 0, ItemCodeCol, QStringLiteral("SOAP")));
    ASSERT_TRUE(typeCell(f, 0, CrtnCol, QStringLiteral("3")));
    // Blank rows between filled ones are dropped and the lines renumbered.
    ASSERT_TRUE(typeCell(f, 4, ItemCodeCol, QStringLiteral("OIL")));
    ASSERT_TRUE(typeCell(f, 4, CrtnCol, QStringLiteral("2")));
    EXPECT_EQ(cell(f, 0, RateCol), "130"); // the purchase price
    // SOAP gives 3 x 130 = 390.00 and OIL the other 140.00, which is 2 at 70.
    EXPECT_EQ(f->GrTot->text(), "530.00");
    f->SaveBttn->click();
    ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    const qint64 tranNo = f->LastSavedTranNo;

    // Both rows of a pair carry the same serial, so the second sort key decides their order: the
    // test for a filled StockIn is 0 for the stock-out row and 1 for its twin, which puts the
    // stock-out row first.
    const auto rows = db.conn().select(
        QStringLiteral("SELECT Serial, ItemCode, StockIn, StockOut, LocationID, GrossAmt, PackPcs, Packing FROM StockFlow "
                       "WHERE TranNo = ? ORDER BY Serial, StockIn IS NOT NULL"),
        {tranNo});
    ASSERT_EQ(rows.rows.size(), 4u);
    const auto& out = rows.rows[0];
    const auto& twin = rows.rows[1];
    EXPECT_EQ(out.at(0).toInt(), 1);
    EXPECT_TRUE(out.at(2).isNull());
    EXPECT_DOUBLE_EQ(out.at(3).toDouble(), 3);
    EXPECT_EQ(out.at(4).toInt(), 1);
    EXPECT_DOUBLE_EQ(out.at(6).toDouble(), 12);
    EXPECT_EQ(out.at(7).toString(), "12 x 100g");
    EXPECT_EQ(twin.at(0).toInt(), 1);
    EXPECT_EQ(twin.at(1).toString(), "SOAP");
    EXPECT_DOUBLE_EQ(twin.at(2).toDouble(), 3);
    EXPECT_TRUE(twin.at(3).isNull());
    EXPECT_EQ(twin.at(4).toInt(), 2);
    EXPECT_EQ(twin.at(5).toLongLong(), 3900000);
    // The twin carries the item, the quantity and the amount, but no packing; those columns stay
    // NULL.
    EXPECT_TRUE(twin.at(6).isNull());
    EXPECT_TRUE(twin.at(7).isNull());
    EXPECT_EQ(rows.rows[2].at(0).toInt(), 2);
    EXPECT_EQ(rows.rows[3].at(0).toInt(), 2);
    // A transfer moves goods between locations and posts nothing to the ledger.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SubTransactions WHERE TranNo = ?"), {tranNo}), 0);
    // The source may go below zero: nothing was in stock, so sending 3 leaves -3 there and 3 at
    // the target.
    EXPECT_EQ(locationBalance(QStringLiteral("SOAP"), 1), -3);
    EXPECT_EQ(locationBalance(QStringLiteral("SOAP"), 2), 3);
    const auto head = db.conn().select(
        QStringLiteral("SELECT LocationFrom, LocationTo, tramount FROM Transactions WHERE TranNo = ?"), {tranNo});
    EXPECT_EQ(head.rows[0].at(0).toInt(), 1);
    EXPECT_EQ(head.rows[0].at(1).toInt(), 2);
    EXPECT_EQ(head.rows[0].at(2).toLongLong(), 5300000);

    // Loaded again: the stock-out lines only, with both locations.
    f->RetBttn->click();
    EXPECT_FALSE(f->AddMode);
    EXPECT_EQ(cell(f, 0, ItemCodeCol), "SOAP");
    // OIL was typed in row 4 and comes back in row 1, since the blank rows between were not
    // stored. The four stored rows give two grid lines, as the twins are left out.
    EXPECT_EQ(cell(f, 1, ItemCodeCol), "OIL");
    EXPECT_TRUE(f->Lines->line(2).isBlank());
    EXPECT_EQ(f->LocationList->currentText(), "Main Store");
    EXPECT_EQ(f->LocationList2->currentText(), "Shop");
    EXPECT_EQ(f->GrTot->text(), "530.00");

    // Another target and one line fewer: no twin stays at the old target.
    choose(f->LocationList2, QStringLiteral("Van"));
    f->Grid->setFocus();
    f->Grid->setCurrentIndex(f->Lines->index(1, ItemNameCol));
    QTest::keyClick(f->Grid, Qt::Key_Delete);
    // Deleting a line does not shorten the grid; it stays at 200 rows.
    EXPECT_EQ(f->Lines->rowCount(), 200);
    EXPECT_EQ(f->GrTot->text(), "390.00");
    f->SaveBttn->click();
    ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    // Saving again replaces the document's rows: one stock-out row and its twin remain of the
    // former four. Rows added on top would leave the old twins at location 2 and count the stock
    // twice.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM StockFlow WHERE TranNo = ?"), {tranNo}), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM StockFlow WHERE LocationID = 2 AND TranNo = ?"), {tranNo}), 0);
    EXPECT_EQ(locationBalance(QStringLiteral("SOAP"), 3), 3);
    // OIL's line is gone, so the 2 cartons it took from the source are back.
    EXPECT_EQ(locationBalance(QStringLiteral("OIL"), 1), 0);

    // A transfer left without lines keeps no twin.
    f->RetBttn->click();
    f->Grid->setCurrentIndex(f->Lines->index(0, ItemCodeCol));
    QTest::keyClick(f->Grid, Qt::Key_Delete);
    f->SaveBttn->click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM StockFlow WHERE TranNo = ?"), {tranNo}), 0);
    // The helper serves here to read a stored value: the header's total falls to 0 along with the
    // lines.
    EXPECT_EQ(count(QStringLiteral("SELECT tramount FROM Transactions WHERE TranNo = ?"), {tranNo}), 0);
}

TEST_F(StockEntry, SerialsFollowEachKindAndYear)
{
    db.addDocument(AddAdjustmentKind, 3, QDate(2026, 8, 1));
    db.addDocument(ReduceAdjustmentKind, 7, QDate(2026, 8, 1));
    // The highest serial of all, but in another financial year. It must not count, so the transfer
    // still starts at 1 and not at 41.
    fixtures::Document older;
    older.tranType = TransferKind;
    older.docNo = 40;
    older.date = QDate(2025, 8, 1);
    older.fyid = 2;
    db.addDocument(older);
    struct Case {
        int kind;
        const char* proposed;
    };
    for (const Case c : {Case{AddAdjustmentKind, "4"}, Case{ReduceAdjustmentKind, "8"}, Case{TransferKind, "1"}}) {
        auto* f = openForm(c.kind);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->DocNo->text(), c.proposed) << c.kind;
    }
    // Another kind's serial is free here; the kind's own is not.
    auto* add = shownForm(AddAdjustmentKind);
    // Serial 7 is taken by the reduce adjustment only, so the add adjustment may use it. No line
    // was typed either, and the save still goes through.
    type(add->DocNo, QStringLiteral("7"));
    add->SaveBttn->click();
    EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    type(add->DocNo, QStringLiteral("3"));
    add->SaveBttn->click();
    EXPECT_EQ(lastMessage(), "Cannot Save: This Serial No. already exists. Saving this would create duplicate values.");
    EXPECT_TRUE(add->DocNo->hasFocus());
}

TEST_F(StockEntry, BrowseRetrieveCancelAndDelete)
{
    auto* f = openForm(AddAdjustmentKind);
    ASSERT_NE(f, nullptr);
    // A year without documents: browsing and retrieving do nothing; Delete has nothing.
    f->PrevBttn->click();
    f->NextBttn->click();
    f->RetBttn->click();
    EXPECT_TRUE(svc.messages().isEmpty());
    // With no document loaded, Delete reports that there is nothing to delete instead of asking
    // for confirmation.
    f->DelBttn->click();
    EXPECT_EQ(lastMessage(), "No Record Found: Select a record to be deleted.");

    // Makes serial 1 with one carton, 84.00, and serial 2 with two, 168.00, so the totals below
    // show which document is loaded. Each save leaves a blank form, so the next one starts again
    // in row 0.
    for (const char* qty : {"1", "2"}) {
        ASSERT_TRUE(typeCell(f, 0, ItemCodeCol, QStringLiteral("SOAP")));
        ASSERT_TRUE(typeCell(f, 0, CrtnCol, QString::fromLatin1(qty)));
        f->SaveBttn->click();
    }
    svc.clearRecords();
    // Right after a save "<<" shows the highest serial, ">>" says there is nothing after.
    f->NextBttn->click();
    EXPECT_EQ(lastMessage(), "Last Record: You have aleady been on the last record.");
    f->PrevBttn->click();
    EXPECT_EQ(f->DocNo->text(), "2");
    EXPECT_EQ(f->GrTot->text(), "168.00");
    f->PrevBttn->click();
    EXPECT_EQ(f->DocNo->text(), "1");
    f->PrevBttn->click(); // the first stays
    EXPECT_EQ(f->DocNo->text(), "1");

    // Cancel while editing drops the changes and reloads the document.
    ASSERT_TRUE(typeCell(f, 0, CrtnCol, QStringLiteral("9")));
    fixtures::agreeToDiscard(svc, f);
    f->CancelBttn->click();
    EXPECT_EQ(cell(f, 0, CrtnCol), "1");
    EXPECT_EQ(f->GrTot->text(), "84.00");

    // The question shows the stored serial; No keeps, Yes deletes every row of it.
    type(f->DocNo, QStringLiteral("55"));
    // The box now reads 55 while document 1 is loaded. The question below must name serial 1,
    // which shows that Delete goes by the loaded document and not by the typed text.
    svc.queueAnswer(ui::Button::No);
    f->DelBttn->click();
    EXPECT_EQ(svc.lastMessage().text,
              "Are you sure, you want to delete this transaction, Serial No. 1? Deleting this transaction will remove "
              "all the ledger entries in accounts relating to this transaction.");
    EXPECT_EQ(svc.lastMessage().title, "Delete Confirmation");
    EXPECT_EQ(svc.lastMessage().defaultButton, ui::Button::No);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE TranType = 45")), 2);
    svc.queueAnswer(ui::Button::Yes);
    f->DelBttn->click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE TranType = 45")), 1);
    EXPECT_EQ(rowsOfKind("StockFlow", AddAdjustmentKind), 1);
    EXPECT_EQ(rowsOfKind("SubTransactions", AddAdjustmentKind), 2);
    // One header, one stock line and two ledger lines are left, all of serial 2.
    EXPECT_EQ(rowsWritten(), 4);
    EXPECT_TRUE(f->AddMode);
    // The next serial follows the highest one left, 2, so the gap at 1 is not filled again.
    EXPECT_EQ(f->DocNo->text(), "3");

    // Retrieve brings the last save back even once it is gone elsewhere: then "Record Not Found"
    // and the form keeps what it shows.
    f->PrevBttn->click();
    EXPECT_EQ(f->DocNo->text(), "2");
    // Removes the headers behind the form's back, as another user might, while document 2 is still
    // on the screen.
    db.conn().execute(QStringLiteral("DELETE FROM Transactions WHERE TranType = 45"));
    // Retrieve did nothing above when the year held no documents, so another document is added to
    // keep the year from being empty.
    db.addDocument(AddAdjustmentKind, 9, QDate(2026, 8, 1));
    fixtures::agreeToDiscard(svc, f);
    f->CancelBttn->click();
    EXPECT_EQ(lastMessage(),
              "Record Not Found: Last saved record not found. You may have deleted it or you may not have saved any "
              "record yet.");
    EXPECT_FALSE(f->AddMode);
    EXPECT_EQ(f->DocNo->text(), "2");
}

TEST_F(StockEntry, RightsGuardBrowsingButNotRetrieving)
{
    const int clerk = db.addUser(QStringLiteral("Clerk"));
    // Right 144 is the adjustments' right to browse, and 126 the right to make a new transfer. The
    // adjustments' own right for a new document, 142, is left in place, so the clerk can still
    // open the form and save.
    db.setRightWithheld(144, clerk, true);
    db.setRightWithheld(126, clerk, true);
    parent->KLVXUser = std::uint8_t(clerk);
    auto* f = openForm(ReduceAdjustmentKind);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(typeCell(f, 0, ItemCodeCol, QStringLiteral("OIL")));
    ASSERT_TRUE(typeCell(f, 0, CrtnCol, QStringLiteral("1")));
    f->SaveBttn->click();
    ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    f->PrevBttn->click();
    EXPECT_EQ(svc.lastMessage().title, "Not Allowed");
    EXPECT_TRUE(f->AddMode);
    // Retrieve brings back the document this form has just saved, so it works without the browse
    // right that stopped Previous.
    f->RetBttn->click();
    EXPECT_FALSE(f->AddMode);
    EXPECT_EQ(cell(f, 0, ItemCodeCol), "OIL");

    // The transfer menu item asks its own right.
    svc.clearRecords();
    parent->menuClick(QStringLiteral("AdjMod"), 45);
    EXPECT_EQ(shownForm(TransferKind), nullptr);
    EXPECT_EQ(svc.lastMessage().title, "Not Allowed");
}

// The adjustments refresh the items' weighted costs once they load; the transfer does not.
TEST_F(StockEntry, AdjustmentsArmTheCostRefreshWhenTheyOpen)
{
    for (const int kind : {TransferKind, AddAdjustmentKind, ReduceAdjustmentKind}) {
        // An earlier form may have armed the timer, so it is disarmed before each opening;
        // otherwise the result would not belong to the form just opened.
        parent->CostTimer.disarm();
        ASSERT_NE(openForm(kind), nullptr);
        EXPECT_EQ(parent->CostTimer.isArmed(), kind != TransferKind) << kind;
    }
    // A form closed with an unsaved document asks first and lets go of LedgerRef.
    auto* f = shownForm(AddAdjustmentKind);
    ASSERT_TRUE(typeCell(f, 0, ItemCodeCol, QStringLiteral("SOAP")));
    // Any value but 0 will do; the close has to set it back to 0.
    parent->LedgerRef = 12;
    svc.clearRecords();
    // The answer is queued before the close, because the question comes up while close is still
    // running.
    svc.queueAnswer(ui::Button::Yes);
    f->close();
    QApplication::processEvents();
    EXPECT_EQ(svc.lastMessage().text, "Discard the changes?");
    EXPECT_EQ(parent->LedgerRef, 0);
    EXPECT_EQ(rowsWritten(), 0);
}

// An adjustment's line takes the item's weighted-average cost as of the document's date: goods
// bought at 60.00 and 80.00, a sale return at 200.00 that moves no cost.
TEST_F(StockEntry, AnAdjustmentTakesTheWeightedCostOfItsDate)
{
    db.conn().execute(QStringLiteral("UPDATE StockLevel3 SET ValuationType = 1 WHERE ItemCode = 'OIL'"));
    // Books ten of OIL into stock at the given rate. The month doubles as the serial, which keeps
    // the two purchases of kind 22 from sharing one. The rate must be readable as money, since the
    // parsed result is used without a test.
    const auto receive = [&](int kind, const QDate& date, const char* rate) {
        fixtures::Document d;
        d.tranType = kind;
        d.docNo = date.month();
        d.date = date;
        db.addStockIn(db.addDocument(d), QStringLiteral("OIL"), 10, *text::Money::parse(QString::fromLatin1(rate)));
    };
    receive(22, QDate(2026, 8, 1), "60");
    receive(35, QDate(2026, 9, 1), "200");
    receive(22, QDate(2026, 10, 1), "80");
    struct Case {
        QDate date;
        const char* rate;
        const char* gross;
    };
    // On 15 September only the purchase at 60 counts; with the return at 200 the average would be
    // 130. On 1 October the cost is (10 x 60 + 10 x 80) / 20 = 70, so a purchase made on the
    // document's own date is included.
    const Case cases[] = {
        {QDate(2026, 7, 15), "65", "130.00"}, // nothing received yet: the stored cost
        {QDate(2026, 9, 15), "60", "120.00"},
        {QDate(2026, 10, 1), "70", "140.00"},
    };
    for (const int kind : {AddAdjustmentKind, ReduceAdjustmentKind}) {
        auto* f = openForm(kind);
        ASSERT_NE(f, nullptr);
        int row = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
            // The date has to be set before the line is typed, because the cost is taken as of the
            // date the form shows at that time. Each date gets a row of its own.
            f->TrDate->setDate(c.date);
            ASSERT_TRUE(typeCell(f, row, ItemCodeCol, QStringLiteral("oil")));
            ASSERT_TRUE(typeCell(f, row, CrtnCol, QStringLiteral("2")));
            EXPECT_EQ(cell(f, row, RateCol), c.rate);
            EXPECT_EQ(cell(f, row, GrossAmtCol), c.gross);
            ++row;
        }
    }
}

// A date changed after the lines were typed prices them again at the cost of the new date:
// when the user leaves the date box the grid shows it, and the save writes what it shows,
// the date box left or not. Bought 10 at 60 on 01-08 and 10 at 80 on 01-10.
TEST_F(StockEntry, AnAdjustmentsDateChangedAfterItsLinesSavesTheCostOfTheSavedDate)
{
    db.conn().execute(QStringLiteral("UPDATE StockLevel3 SET ValuationType = 1 WHERE ItemCode = 'OIL'"));
    for (const auto& [month, rate] : {std::pair{8, 60}, std::pair{10, 80}}) {
        fixtures::Document d;
        d.tranType = 22;
        d.docNo = month;
        d.date = QDate(2026, month, 1);
        db.addStockIn(db.addDocument(d), QStringLiteral("OIL"), 10, text::Money::units(rate));
    }
    // The second pass never signals that the date box was left, so the save itself has to price
    // the lines again.
    for (const bool leaveDateBox : {true, false}) {
        SCOPED_TRACE(leaveDateBox ? "the date box left" : "saved from the date box");
        auto* f = openForm(AddAdjustmentKind);
        ASSERT_NE(f, nullptr);
        f->TrDate->setDate(QDate(2026, 9, 15));
        ASSERT_TRUE(typeCell(f, 0, ItemCodeCol, QStringLiteral("OIL")));
        ASSERT_TRUE(typeCell(f, 0, CrtnCol, QStringLiteral("2")));
        ASSERT_EQ(cell(f, 0, RateCol), "60");
        // The focus event is sent by hand, so the form learns that the date box was entered while
        // it still holds the old date, as it would from a user tabbing in.
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(f->TrDate, &in);
        f->TrDate->setDate(QDate(2026, 10, 5));
        if (leaveDateBox) {
            emit f->TrDate->editingFinished();
            EXPECT_EQ(cell(f, 0, RateCol), "70");
            EXPECT_EQ(cell(f, 0, GrossAmtCol), "140.00");
        }
        f->SaveBttn->click();
        // The highest FlowId is the line written last, so the second pass reads its own document
        // and not the one from the first.
        const auto saved = db.conn().select(QStringLiteral("SELECT f.Rate, f.ItemValue FROM StockFlow f JOIN Transactions t "
                                                           "ON t.TranNo = f.TranNo WHERE t.TranType = ? "
                                                           "ORDER BY f.FlowId DESC LIMIT 1"),
                                            {AddAdjustmentKind});
        ASSERT_EQ(saved.rows.size(), 1u);
        // (10 x 60 + 10 x 80) / 20 = 70. The second pass expects 70 as well, since the two cartons
        // added by the first came in at 70 and cannot shift the average.
        EXPECT_EQ(db::value::toMoney(saved.rows[0][0]), text::Money::units(70));
        EXPECT_EQ(db::value::toMoney(saved.rows[0][1]), text::Money::units(140));
        f->close();
        QApplication::processEvents();
    }
}

// A failure in the middle of a save leaves no row and keeps the form as it was.
TEST_F(StockEntry, FailureMidSaveLeavesNothing)
{
    struct Case {
        int kind;
        const char* trigger;
    };
    // The refused row is the credit line for the adjustment and the stock-in twin for the
    // transfer. Whatever the save had inserted before that row has to be rolled back with it.
    const Case cases[] = {
        {AddAdjustmentKind, "CREATE TRIGGER Refuse BEFORE INSERT ON SubTransactions "
                            "WHEN NEW.Credit IS NOT NULL BEGIN SELECT RAISE(ABORT, 'disk full'); END"},
        {TransferKind, "CREATE TRIGGER Refuse BEFORE INSERT ON StockFlow "
                       "WHEN NEW.StockIn IS NOT NULL BEGIN SELECT RAISE(ABORT, 'disk full'); END"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        db.conn().execute(QString::fromLatin1(c.trigger));
        auto* f = openForm(c.kind);
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(typeCell(f, 0, ItemCodeCol, QStringLiteral("SOAP")));
        ASSERT_TRUE(typeCell(f, 0, CrtnCol, QStringLiteral("2")));
        svc.clearRecords();
        // Counted anew for each case, because the first case ends with a document that was saved.
        const qint64 before = rowsWritten();
        f->SaveBttn->click();
        EXPECT_EQ(svc.lastMessage().title, "Cannot Save");
        EXPECT_TRUE(svc.lastMessage().text.contains(QStringLiteral("disk full")));
        EXPECT_EQ(rowsWritten(), before);
        EXPECT_TRUE(f->AddMode);
        EXPECT_EQ(cell(f, 0, ItemCodeCol), "SOAP");
        EXPECT_TRUE(f->SaveBttn->isEnabled());
        EXPECT_TRUE(f->Grid->isEnabled());
        // The trigger has to go before the second click, or that save would fail too; the next
        // case also creates one under the same name.
        db.conn().execute(QStringLiteral("DROP TRIGGER Refuse"));
        f->SaveBttn->click();
        // The same form saves on the second click without anything typed again, so the failure
        // lost none of the entry and left no half-saved document.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE TranType = ?"), {c.kind}), 1);
    }
}

// The serial is checked again inside the save's own transaction: a serial another writer took
// after the form's check is refused with the form's message and nothing is written, the
// transfer's twins included; a document saved again keeps its own serial.
TEST_F(StockEntry, ASerialTakenMeanwhileIsRefusedInsideTheSave)
{
    const SessionValues session{1, QDate(2026, 7, 1), QDate(2027, 6, 30), 1, QStringLiteral("Rs.")};
    for (int tranType : {AddAdjustmentKind, TransferKind}) {
        SCOPED_TRACE(tranType);
        InvoiceEntry e;
        e.docNo = QStringLiteral("7");
        e.date = QDate(2026, 12, 1);
        e.locationId = 1;
        e.locationToId = 2;
        e.empId = 0;
        EntryLine line;
        line.cell[ItemCodeCol] = QStringLiteral("SOAP");
        line.cell[ItemNameCol] = QStringLiteral("Soap Bar");
        line.cell[CrtnCol] = QStringLiteral("2");
        line.cell[RateCol] = QStringLiteral("84");
        line.cell[GrossAmtCol] = QStringLiteral("168");
        e.lines = {line};
        const DocumentKind& kind = *stockKind(tranType);
        // The document is built once and posted several times. That bypasses the form and its own
        // serial check, so only the check inside the save can refuse it.
        const PostedDocument doc = stockPosting(kind, session, e, QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
        const qint64 first = postStockDocument(db.conn(), kind, doc);
        const qint64 before = rowsWritten();
        // The first posting plays the other writer: serial 7 of this kind is now taken, and
        // posting the same document as a new one must throw.
        try {
            postStockDocument(db.conn(), kind, doc);
            ADD_FAILURE() << "saved twice";
        } catch (const PostingRefused& r) {
            EXPECT_EQ(r.reason(), "This Serial No. already exists. Saving this would create duplicate values.");
        }
        EXPECT_EQ(rowsWritten(), before);
        // The refusal must also end the transaction. One left open would hold up the saves that
        // follow on this connection.
        EXPECT_FALSE(db.conn().inTransaction());
        // Passing the number of the stored document makes this a save over it, so finding serial 7
        // there is no duplicate. The number stays the same and the rows are replaced, which keeps
        // their count unchanged.
        EXPECT_EQ(postStockDocument(db.conn(), kind, doc, first), first);
        EXPECT_EQ(rowsWritten(), before);
    }
}

} // namespace

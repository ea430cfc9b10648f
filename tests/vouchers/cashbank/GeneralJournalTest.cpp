// The general journal window driven as a user does: the worked voucher typed into the grid,
// its totals, words and stored rows; the checks in their order; an edit that keeps the
// lines' rows; the print after a save.

#include "LedgerVoucherFixture.h"

#include "vouchers/cashbank/GeneralJournal.h"

using vouchers::AccAmountCol;
using vouchers::AccCodeCol;
using vouchers::AccCreditCol;
using vouchers::AccDescCol;
using vouchers::GeneralJournal;

namespace {

// Types journal vouchers into the window, clicks its buttons or sends its shortcut keys, and then
// compares three places: the boxes on screen, the messages recorded by svc, and the stored rows of
// transaction type 41. A test opens the form first, fills grid rows through the fixture's helpers,
// saves, and finds the voucher again with lastTranNo(41). Since svc keeps its messages until
// clearRecords, a test that has already caused one clears them before the action it wants to
// judge. Refusals are proved on both sides: by the message shown and by the unchanged database.
class GeneralJournalTest : public LedgerVoucherTest {
protected:
    GeneralJournal* open() { return openWindow<GeneralJournal>(QStringLiteral("GeneralJournal")); }

    // Dr 50001004 300 "Freight Jan", Dr 60001001 200, Cr 10001001 500, "Month end".
    void typeWorkedExample(GeneralJournal* f)
    {
        // Rows are 0-based, and the last two arguments are debit and credit, so the third line
        // passes an empty debit to reach the credit. Two lines leave their description empty on
        // purpose: the text typed into Desc is what gets stored for them. The debits 300 + 200
        // meet the credit of 500, so the voucher can be saved as it stands.
        typeLine(f, 0, QStringLiteral("50001004"), QStringLiteral("Freight Jan"), QStringLiteral("300"));
        typeLine(f, 1, QStringLiteral("60001001"), {}, QStringLiteral("200"));
        typeLine(f, 2, QStringLiteral("10001001"), {}, {}, QStringLiteral("500"));
        type(f->Desc, QStringLiteral("Month end"));
    }
};

// Types the worked voucher line by line instead of calling typeWorkedExample, because the
// difference label has to be read while only the first line is in.
TEST_F(GeneralJournalTest, WorkedVoucherShowsItsTotalsAndIsStoredLineByLine)
{
    GeneralJournal* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->DocNo->text(), QStringLiteral("1"));
    // The grid offers 200 rows, yet the save further down stores three: rows left blank produce no
    // ledger lines.
    EXPECT_EQ(f->Lines->Lines->rowCount(), 200);
    typeLine(f, 0, QStringLiteral("50001004"), QStringLiteral("Freight Jan"), QStringLiteral("300"));
    EXPECT_EQ(f->Lines->lines()[0].name, QStringLiteral("Carriage & Freight Inwards"));
    // Only the 300 debit exists so far, so the difference is 300.00 - 0.00. Once the 200 debit and
    // the 500 credit are in, the label goes empty instead of showing a zero.
    EXPECT_EQ(f->DiffLbl->text(), QStringLiteral("There is a difference of Rs. 300.00 in totals."));
    typeLine(f, 1, QStringLiteral("60001001"), {}, QStringLiteral("200"));
    typeLine(f, 2, QStringLiteral("10001001"), {}, {}, QStringLiteral("500"));
    type(f->Desc, QStringLiteral("Month end"));
    EXPECT_EQ(f->DTot->text(), QStringLiteral("500.00"));
    EXPECT_EQ(f->CTot->text(), QStringLiteral("500.00"));
    EXPECT_EQ(f->DiffLbl->text(), QString());
    EXPECT_EQ(f->AmtWords->text(), QStringLiteral("Rupees five hundred and 00/100 only."));

    QTest::mouseClick(f->SaveBttn, Qt::LeftButton);
    EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
    const qint64 tranNo = lastTranNo(41);
    ASSERT_GT(tranNo, 0);
    // Desc is an SQL keyword and must stay quoted to be read as a column. The checks below address
    // the result by position, so changing the order of this list means renumbering them.
    const auto head = db.conn().select(
        QStringLiteral("SELECT DocNo, tramount, WordsAmt, \"Desc\", Nature, partycode2, Cancel, fyid FROM Transactions "
                       "WHERE TranNo = ?"),
        {tranNo});
    ASSERT_EQ(head.rows.size(), 1u);
    const auto& h = head.rows.front();
    EXPECT_EQ(h.at(0).toLongLong(), 1);
    // The voucher's amount is the total of one side, 500, and not the 1,000 that debits and
    // credits make together.
    EXPECT_EQ(db::value::toMoney(h.at(1)), text::Money::units(500));
    // The column holds the words without the "Rupees " that the form puts in front of them on
    // screen.
    EXPECT_EQ(h.at(2).toString(), QStringLiteral("five hundred and 00/100 only."));
    EXPECT_EQ(h.at(3).toString(), QStringLiteral("Month end"));
    EXPECT_EQ(h.at(4).toString(), QString());
    EXPECT_EQ(h.at(5).toLongLong(), 0);
    EXPECT_EQ(h.at(6).toInt(), 0);
    // One string for each stored line: account, account name, description, debit, credit, with a
    // dash for the side that has no amount. "Month end" on the last two shows the voucher's
    // description filling in for the empty ones.
    EXPECT_EQ(storedLines(tranNo), (QStringList{
                                       "50001004|Carriage & Freight Inwards|Freight Jan|300.00|-",
                                       "60001001|Carriage & Freight Outwards|Month end|200.00|-",
                                       "10001001|Cash in Hand|Month end|-|500.00",
                                   }));
    // The form is ready for the next voucher.
    EXPECT_TRUE(f->AddMode);
    EXPECT_EQ(f->DocNo->text(), QStringLiteral("2"));
    EXPECT_EQ(f->DTot->text(), QStringLiteral("0.00"));
}

// Compares the serials of the stored lines before and after an edit. An untouched or changed line
// must keep its row, a deleted line must lose it, and an added line must get a new one.
TEST_F(GeneralJournalTest, AnEditKeepsTheUntouchedLinesRowsAndRemovesDeletedOnes)
{
    GeneralJournal* f = open();
    typeWorkedExample(f);
    typeLine(f, 3, QStringLiteral("60001002"), QStringLiteral("no amount"), {});
    QTest::mouseClick(f->SaveBttn, Qt::LeftButton);
    const qint64 tranNo = lastTranNo(41);
    const QList<qint64> before = serials(tranNo);
    ASSERT_EQ(before.size(), 4);
    // A line with an account and no amount stays as written.
    EXPECT_EQ(storedLines(tranNo).last(), QStringLiteral("60001002|Discounts Given|no amount|-|-"));

    // EditingRecord takes the voucher to load from the main window's LedgerRef, so the number has
    // to be set before the call.
    parent->LedgerRef = std::int32_t(tranNo);
    f->EditingRecord();
    EXPECT_FALSE(f->AddMode);
    EXPECT_EQ(f->Lines->lines()[1].debit, QStringLiteral("200"));
    EXPECT_EQ(f->DTot->text(), QStringLiteral("500.00"));
    // Move 200 of the first debit onto a new line, drop the line without amount.
    ASSERT_TRUE(typeCell(f, 0, AccAmountCol, QStringLiteral("100")));
    // Row 3 still holds the line without amount, so the new line is typed into row 4 and moves up
    // when row 3 is removed. The debits are then 100 + 200 + 200 = 500, still equal to the
    // untouched credit, and the save is accepted.
    typeLine(f, 4, QStringLiteral("50001004"), QStringLiteral("Freight Feb"), QStringLiteral("200"));
    f->Lines->Lines->removeRow(3);
    f->TrDate->setDate(QDate(2026, 12, 31));
    QTest::mouseClick(f->SaveBttn, Qt::LeftButton);
    EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
    const QList<qint64> after = serials(tranNo);
    ASSERT_EQ(after.size(), 4);
    // The first three serials are the same although the first line's amount changed from 300 to
    // 100, so that row was updated in place. The fourth is higher than the removed line's serial,
    // so the new line did not take over the old row.
    EXPECT_EQ(after.mid(0, 3), before.mid(0, 3));
    EXPECT_GT(after[3], before[3]);
    EXPECT_EQ(storedLines(tranNo), (QStringList{
                                       "50001004|Carriage & Freight Inwards|Freight Jan|100.00|-",
                                       "60001001|Carriage & Freight Outwards|Month end|200.00|-",
                                       "10001001|Cash in Hand|Month end|-|500.00",
                                       "50001004|Carriage & Freight Inwards|Freight Feb|200.00|-",
                                   }));
    // A single header row shows that the edit was saved into the same voucher and not as a second
    // one.
    EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE TranType = 41")).toInt(), 1);
}

// The checks in their order, each titled "Cannot Save"; nothing is written by a refusal.
TEST_F(GeneralJournalTest, ChecksRefuseInOrderAndWriteNothing)
{
    // Number 7 is taken from the start. That makes the form propose 8, gives the duplicate case
    // something to collide with, and makes this the last journal voucher as long as nothing else
    // is written.
    const qint64 other = db.addDocument(41, 7, QDate(2026, 12, 1));
    GeneralJournal* f = open();
    ASSERT_EQ(f->DocNo->text(), QStringLiteral("8"));
    struct Case {
        const char* name;
        std::function<void()> setUp;
        QString message;
        QWidget* focus = nullptr; // the box focused after the message; nullptr: where it was
    };
    // The setUp functions run later, on a voucher that is already balanced, and each spoils one
    // thing. 30 June 2026 already lies before the financial year and 1 July 2027 after it. In the
    // last case 100.006 rounds to 100.01 against a credit of 100.00, so a single cent is enough
    // for a refusal.
    const Case cases[] = {
        {"duplicate serial", [&] { f->DocNo->setText(QStringLiteral("7")); },
         QStringLiteral("This Serial No. already exists. Saving this would create duplicate values."), f->DocNo},
        {"before the year", [&] { f->TrDate->setDate(QDate(2026, 6, 30)); },
         QStringLiteral("Transaction date cannot be before starting date of financial year."), f->TrDate},
        {"after the year", [&] { f->TrDate->setDate(QDate(2027, 7, 1)); },
         QStringLiteral("Transaction date cannot be after ending date of financial year."), f->TrDate},
        {"no serial", [&] { f->DocNo->setText(QString()); }, QStringLiteral("Serial number must be a numeric figure.")},
        {"unknown employee", [&] { f->EmpList->setEditText(QStringLiteral("Nobody")); },
         QStringLiteral("Select a correct employee or leave it blank if you do not want to save an employee "
                        "reference."),
         f->EmpList},
        {"unequal totals", [&] { typeLine(f, 0, QStringLiteral("60001001"), {}, QStringLiteral("100.006")); },
         QStringLiteral("Totals of debits and credits must be equal.")},
    };
    // Qt reports a focus widget only while a window of the application is active; without this the
    // focus checks below would compare against null.
    activate();
    for (const Case& c : cases) {
        f->NewRecord();
        // With 100 on both sides the voucher would pass, so the message that follows can only come
        // from what setUp changes.
        typeLine(f, 1, QStringLiteral("10001001"), {}, {}, QStringLiteral("100"));
        typeLine(f, 0, QStringLiteral("60001001"), {}, QStringLiteral("100"));
        c.setUp();
        svc.clearRecords();
        QTest::mouseClick(f->SaveBttn, Qt::LeftButton);
        // Exactly one message is expected: the first check that fails ends the save, and the later
        // ones stay silent.
        ASSERT_EQ(svc.messages().size(), 1) << c.name;
        EXPECT_EQ(svc.lastMessage().text, c.message) << c.name;
        EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Cannot Save")) << c.name;
        if (c.focus) {
            EXPECT_EQ(QApplication::focusWidget(), c.focus) << c.name;
        }
        EXPECT_EQ(lastTranNo(41), other) << c.name;
        // A refused save must leave the button usable, or the user could not correct the voucher
        // and try again.
        EXPECT_TRUE(f->SaveBttn->isEnabled()) << c.name;
    }
    // The duplicate puts the focus in the serial box.
    activate();
    f->NewRecord();
    f->DocNo->setText(QStringLiteral("7"));
    // The focus starts in another box, so finding it in the serial box afterwards shows that the
    // refusal moved it there.
    f->Desc->setFocus();
    QTest::mouseClick(f->SaveBttn, Qt::LeftButton);
    EXPECT_TRUE(f->DocNo->hasFocus());
}

// Amounts are stored to the cent, and the totals compared are the sums of those.
TEST_F(GeneralJournalTest, TotalsCompareTheCentRoundedAmounts)
{
    GeneralJournal* f = open();
    struct Case {
        QStringList debits;
        QString credit;
        bool saved;
        QString diff;
    };
    // 250.004 is rounded to 250.00 and balances; 100.006 becomes 100.01 and misses by 0.01. The
    // pair 0.10 + 0.20 must equal 0.30 exactly, which a sum in binary floating point would not
    // give.
    const Case cases[] = {
        {{"250.004"}, "250.00", true, ""},
        {{"100.006"}, "100.00", false, "There is a difference of Rs. 0.01 in totals."},
        {{"0.10", "0.20"}, "0.30", true, ""},
        {{"100"}, "95", false, "There is a difference of Rs. 5.00 in totals."},
    };
    for (const Case& c : cases) {
        f->NewRecord();
        int row = 0;
        for (const QString& d : c.debits)
            typeLine(f, row++, QStringLiteral("60001001"), {}, d);
        // After the loop, row is the first free line, so the credit lands below the debits: row 1
        // after one debit, row 2 after two.
        typeLine(f, row, QStringLiteral("10001001"), {}, {}, c.credit);
        EXPECT_EQ(f->DiffLbl->text(), c.diff) << c.credit.toStdString();
        const qint64 before = lastTranNo(41);
        svc.clearRecords();
        QTest::mouseClick(f->SaveBttn, Qt::LeftButton);
        // A save is recognised by a new last voucher number, so the one check serves accepted and
        // refused cases alike.
        EXPECT_EQ(lastTranNo(41) != before, c.saved) << c.credit.toStdString();
    }
    // 250.004 was stored as 250.00 on both sides.
    const auto sums = db.conn().select(QStringLiteral("SELECT SUM(Debit), SUM(Credit) FROM SubTransactions "
                                                      "WHERE TranNo = (SELECT MIN(TranNo) FROM Transactions WHERE TranType = 41)"));
    // MIN(TranNo) picks the earliest journal voucher in the book, which is the one saved by the
    // first case.
    EXPECT_EQ(db::value::toMoney(sums.rows[0].at(0)), text::Money::units(250));
    EXPECT_EQ(db::value::toMoney(sums.rows[0].at(1)), text::Money::units(250));
}

// Ctrl+S from an open amount cell commits the cell and saves once; on an unbalanced voucher it
// is refused as the button is.
TEST_F(GeneralJournalTest, CtrlSFromTheGridSavesOnceOrIsRefused)
{
    GeneralJournal* f = open();
    activate();
    typeLine(f, 0, QStringLiteral("60001001"), {}, QStringLiteral("100"));
    typeLine(f, 1, QStringLiteral("10001001"), {}, {});
    // F2 opens the cell's editor, and setText leaves 90 in it uncommitted. The shortcut is then
    // sent to the editor itself, the widget that has the keyboard while a user is typing.
    f->Grid->setCurrentIndex(f->Lines->Lines->index(1, AccCreditCol));
    QTest::keyClick(f->Grid, Qt::Key_F2);
    QLineEdit* editor = cellEditor(f);
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("90"));
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    // One message for one key press: the shortcut must not be handled by both the editor and the
    // form. The 0 from lastTranNo means that no journal voucher exists yet.
    EXPECT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(svc.lastMessage().text, QStringLiteral("Totals of debits and credits must be equal."));
    EXPECT_EQ(lastTranNo(41), 0);

    svc.clearRecords();
    // The refused voucher is still in the grid, so correcting the credit to 100 is enough. This
    // time the key goes to the grid with no editor open.
    ASSERT_TRUE(typeCell(f, 1, AccCreditCol, QStringLiteral("100")));
    QTest::keyClick(f->Grid, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
    EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE TranType = 41")).toInt(), 1);
}

TEST_F(GeneralJournalTest, VoucherButtonSavesThenPrintsOnceAndClears)
{
    GeneralJournal* f = open();
    typeWorkedExample(f);
    QTest::mouseClick(f->PrintBill[0], Qt::LeftButton);
    EXPECT_TRUE(svc.messages().isEmpty()) << svc.lastMessage().text.toStdString();
    // Between the save and the print the voucher stays on the form and Save is disabled, so it
    // cannot be stored a second time while the print is pending.
    EXPECT_FALSE(f->SaveBttn->isEnabled());
    ASSERT_TRUE(f->PrintTimer.isArmed());
    // The test fires the timer by hand instead of waiting. The second call returns false because
    // the timer is used up by the first, which is why one preview appears.
    EXPECT_TRUE(f->PrintTimer.fireNow());
    EXPECT_FALSE(f->PrintTimer.fireNow());
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(docTypeWhileShown.front(), 41);
    const QString page = previews.front().text();
    EXPECT_TRUE(page.contains(QStringLiteral("GENERAL JOURNAL VOUCHER"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("Freight Jan"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("Rupees five hundred and 00/100 only."))) << page.toStdString();
    EXPECT_TRUE(f->AddMode);
    EXPECT_TRUE(f->SaveBttn->isEnabled());
    EXPECT_EQ(f->DocNo->text(), QStringLiteral("2"));
}

TEST_F(GeneralJournalTest, BrowsingRetrievingAndDeleting)
{
    const qint64 first = db.addDocument(41, 1, QDate(2026, 12, 1));
    const qint64 second = db.addDocument(41, 2, QDate(2026, 12, 2));
    GeneralJournal* f = open();
    // The form opens on a new voucher, which counts as the end of the list: Next has nowhere to
    // go, while Prev leads to the last stored voucher.
    QTest::mouseClick(f->NextBttn, Qt::LeftButton);
    EXPECT_EQ(svc.lastMessage().text, QStringLiteral("You have aleady been on the last record."));
    QTest::mouseClick(f->PrevBttn, Qt::LeftButton);
    EXPECT_EQ(f->TranNo->text(), QString::number(second));
    QTest::mouseClick(f->PrevBttn, Qt::LeftButton);
    // With two vouchers, the third step back finds nothing earlier and stays on the first.
    QTest::mouseClick(f->PrevBttn, Qt::LeftButton);
    EXPECT_EQ(f->TranNo->text(), QString::number(first));

    svc.clearRecords();
    QTest::mouseClick(f->RetBttn, Qt::LeftButton);
    EXPECT_EQ(svc.lastMessage().title, QStringLiteral("Record Not Found"));

    // The question is asked during the click, so its answer has to be queued beforehand. Its text
    // names Serial No. 1, the voucher reached by browsing, which the failed retrieve has left on
    // the form.
    svc.queueAnswer(ui::Button::Yes);
    QTest::mouseClick(f->DelBttn, Qt::LeftButton);
    EXPECT_EQ(svc.lastMessage().text,
              QStringLiteral("Are you sure, you want to delete this transaction, Serial No. 1? Deleting this "
                             "transaction will remove all the ledger entries in accounts relating to this transaction."));
    EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE TranNo = ?"), {first}).toInt(), 0);
    EXPECT_TRUE(f->AddMode);
}

} // namespace

// A saved document's lines shown in its window while another copy of the program on the same
// book changes, removes or adds lines of it: the first press writes nothing and shows every line
// the user did not type in as the book holds it, each line matched by its key, not its place; a
// line the user typed in keeps the typing cell by cell (its other cells show the book), and the
// words name each line by what it holds. The second press writes exactly what is shown.

#include "SettlementFixture.h"

#include "platform/db/Connection.h"
#include "platform/ui/CellRefusals.h"
#include "vouchers/cashbank/GeneralJournal.h"
#include "vouchers/cashbank/LedgerVoucherWindows.h"
#include "vouchers/common/AccountLineGrid.h"
#include "vouchers/common/PanelRules.h"
#include "vouchers/common/Posting.h"
#include "vouchers/common/RecordCycle.h"
#include "vouchers/sales/InvoicePrint.h"

#include <QLabel>

namespace {

using namespace vouchers;

// The four enums below are the axes of one test case: which window holds the document, what the
// other copy does to it, what the user types here meanwhile, and which button or key is pressed
// twice. The case table combines them freely, but the helpers carry out only the combinations the
// table uses, so a new row may first need a branch of its own in typeIn or changeElsewhere.
enum class Record { Invoice, Journal, Receipt };
enum class Change { LineChanged, LineRemoved, LineAdded, Deleted };
// SameLine is the line the other copy touches, so its row depends on the record and the change;
// OtherLine is one the other copy leaves alone.
enum class Typed { Nothing, SameLine, OtherLine };
enum class Press { CtrlS, Print, Delete };

// Each case runs make, typeIn and changeElsewhere in that order, then presses twice and compares
// linesShown with linesStored. Both give the lines as one string in the same format, so the
// window, the book and the expected text in the table can be compared directly.
class LinesChangedElsewhere : public ConvertedSettlement {
protected:
    void SetUp() override
    {
        ConvertedSettlement::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it is checked here
        // before anything is built on a half-made book.
        if (HasFatalFailure())
            return;
        // GAMMA is the third line of every invoice made here. DELTA is on none of them at first:
        // it comes in only when the other copy adds a line, and its 500.00 price is the rate that
        // line is written with.
        db.addItem(QStringLiteral("GAMMA"), QStringLiteral("Gamma Salt"), 10, money("1000"), money("1000"));
        db.addItem(QStringLiteral("DELTA"), QStringLiteral("Delta Tea"), 10, money("500"), money("500"));
        // Invoice 13 beside the fixture's invoice 12, both open for the customer.
        fixtures::Document inv;
        inv.tranType = 32;
        inv.docNo = 13;
        inv.date = QDate(2026, 8, 4);
        inv.partyCode2 = customer;
        // The receipt settles two invoices, so this one needs an open amount as well: 2400.00
        // leaves room for the 300.00 first received and for the 500.00 typed later.
        db.addAgingDr(db.addDocument(inv), customer, 32, 13, QDate(2026, 8, 4), money("2400"));
        registerLedgerVoucherWindows(*parent);
        parent->InvTimer.arm();
        parent->InvTimer.fireNow();
    }

    // The document of `record` saved in its window and shown there; its key.
    qint64 make(Record record)
    {
        // Each branch fills the window, saves it, keeps the form pointer for the later helpers,
        // and opens the saved document again through show, so the case starts from lines read back
        // from the book. A window that does not open gives 0, which the test takes as a failure.
        // The checks are EXPECT because an ASSERT cannot be used in a function that returns a
        // value.
        switch (record) {
        case Record::Invoice: {
            // ALPHA 1 carton, BETA 2, GAMMA 3.
            EntryForm* f = openEntry("SalMod", 55, SaleInvoiceWindow);
            if (!f)
                return 0;
            type(f->PartyCodeTxt, QString::number(customer));
            f->TrDate->setDate(QDate(2026, 12, 5));
            const char* items[] = {"ALPHA", "BETA", "GAMMA"};
            for (int r = 0; r < 3; ++r) {
                EXPECT_TRUE(typeLine(f, r, ItemCodeCol, QString::fromLatin1(items[r])));
                EXPECT_TRUE(typeLine(f, r, CrtnCol, QString::number(r + 1)));
            }
            // A click made from code does not move the focus, so it is taken out of the grid
            // first, as a user's move to another box would do.
            f->Desc->setFocus();
            f->SaveBttn->click();
            EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
            invoiceForm = f;
            return show(SaleInvoiceWindow, lastOf(32));
        }
        case Record::Journal: {
            auto* f = qobject_cast<GeneralJournal*>(parent->openWindow(QString::fromLatin1(GeneralJournalWindow)));
            if (!f)
                return 0;
            fixtures::activateWindow(f);
            f->TrDate->setDate(QDate(2026, 12, 5));
            const auto cell = [f](int row, int column, const QString& text) {
                return fixtures::typeGridCell(f->Grid, f->Lines->Lines->index(row, column), text);
            };
            // A balanced pair: 300 debit on 50001004 with a description, 300 credit on the bank
            // with none. The second line's empty description is why the expected texts hold
            // "11001001 " with a blank at the end, until a case types "Cheque 7" there.
            EXPECT_TRUE(cell(0, AccCodeCol, QStringLiteral("50001004")));
            EXPECT_TRUE(cell(0, AccDescCol, QStringLiteral("Freight Jan")));
            EXPECT_TRUE(cell(0, AccAmountCol, QStringLiteral("300")));
            EXPECT_TRUE(cell(1, AccCodeCol, QString::number(bank)));
            EXPECT_TRUE(cell(1, AccCreditCol, QStringLiteral("300")));
            f->Desc->setFocus();
            f->SaveBttn->click();
            EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
            journalForm = f;
            return show(GeneralJournalWindow, lastOf(f->kind().tranType));
        }
        case Record::Receipt: {
            // 300.00 on each of invoices 12 and 13.
            CashBankForm* f = openSettlement(true);
            if (!f)
                return 0;
            f->TrDate->setDate(QDate(2026, 12, 5));
            // Row 0 is invoice 12 and row 1 is invoice 13. The other copy only ever touches 13, so
            // typing on row 1 is the same line and on row 0 another one.
            EXPECT_TRUE(typeCell(f, 0, AgingDocNoCol, QStringLiteral("12")));
            EXPECT_TRUE(typeCell(f, 0, AgingTotalCol, QStringLiteral("300")));
            EXPECT_TRUE(typeCell(f, 1, AgingDocNoCol, QStringLiteral("13")));
            EXPECT_TRUE(typeCell(f, 1, AgingTotalCol, QStringLiteral("300")));
            f->Desc->setFocus();
            f->SaveBttn->click();
            EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
            receiptForm = f;
            return show("BankReceipts", lastOf(38));
        }
        }
        return 0;
    }

    qint64 show(const char* window, qint64 tranNo)
    {
        // Hands the key over to the window and passes it back as the result, so that a hand-over
        // that yields no window reaches the caller of make as 0.
        QWidget* f = handOverDocument(*parent, QString::fromLatin1(window), tranNo);
        if (!f)
            return 0;
        fixtures::activateWindow(f);
        return tranNo;
    }

    // What the user types: on the line the other copy changes or removes, or on another.
    void typeIn(Record record, Change change, Typed typed)
    {
        if (typed == Typed::Nothing)
            return;
        // The typing comes before the other copy's change, so the row numbers here are still those
        // of the document as saved: ALPHA 0, BETA 1, GAMMA 2. The typed cartons, 5 and 597, differ
        // from the saved 1, 2 and 3, so a lost or misplaced entry shows in the result.
        const bool same = typed == Typed::SameLine;
        switch (record) {
        case Record::Invoice:
            // BETA's cartons (the line changed elsewhere), ALPHA's (the line removed), or GAMMA's.
            if (same)
                ASSERT_TRUE(typeLine(invoiceForm, change == Change::LineRemoved ? 0 : 1, CrtnCol, QStringLiteral("5")));
            else
                ASSERT_TRUE(typeLine(invoiceForm, 2, CrtnCol, QStringLiteral("597")));
            return;
        case Record::Journal:
            // Freight Mar is a third wording beside the saved Freight Jan and the other copy's
            // Freight Feb, so the result tells which of the three the cell ended up with.
            ASSERT_TRUE(fixtures::typeGridCell(journalForm->Grid, journalForm->Lines->Lines->index(same ? 0 : 1, AccDescCol),
                                               same ? QStringLiteral("Freight Mar") : QStringLiteral("Cheque 7")));
            return;
        case Record::Receipt:
            ASSERT_TRUE(typeCell(receiptForm, same ? 1 : 0, AgingTotalCol, QStringLiteral("500")));
            return;
        }
    }

    // What another copy writes meanwhile, on a connection of its own.
    void changeElsewhere(Record record, Change change, qint64 key)
    {
        // A second connection to the same database file stands for the other copy. The open
        // windows take no part in these writes and still show the old lines until a press makes
        // them look at the book.
        db::Connection other(db.path());
        // A whole document goes through the program's own deletion, and the function returns
        // before the transaction for the line changes is opened.
        if (change == Change::Deleted) {
            deleteDocument(other, key, {});
            return;
        }
        db::Transaction work(other);
        switch (record) {
        case Record::Invoice:
            // Money is stored in ten-thousandths, so 25000000 is a rate of 2500.00. The amounts
            // move with it to keep the line consistent: 2 cartons at 2500.00 make 50000000, or
            // 5000.00. The added line copies its location, date, party and the like from GAMMA and
            // takes Serial 4 to come last: 4 cartons of 10 pieces are 40, and 4 at 500.00 make
            // 20000000.
            if (change == Change::LineChanged)
                other.execute(QStringLiteral("UPDATE StockFlow SET Rate = 25000000, GrossAmt = 50000000, ItemValue = "
                                             "50000000 WHERE TranNo = ? AND ItemCode = 'BETA'"),
                              {key});
            else if (change == Change::LineRemoved)
                other.execute(QStringLiteral("DELETE FROM StockFlow WHERE TranNo = ? AND ItemCode = 'ALPHA'"), {key});
            else
                other.execute(QStringLiteral(
                                  "INSERT INTO StockFlow (TranNo, Serial, ItemCode, ItemName, Crtn, CrtnPcs, Bonus, BonusPcs, "
                                  "StockIn, StockOut, Unit, Rate, GrossAmt, DiscRate, DiscAmt, ItemValue, SchemeQty, FOC, "
                                  "PackPcs, Packing, LocationID, LineDate, LineParty, LineKind, LineYear) SELECT TranNo, 4, "
                                  "'DELTA', 'Delta Tea', 4, 40, 0, 0, StockIn, 4, Unit, 5000000, 20000000, DiscRate, 0, "
                                  "20000000, SchemeQty, FOC, PackPcs, Packing, LocationID, LineDate, LineParty, LineKind, "
                                  "LineYear FROM StockFlow WHERE TranNo = ? AND ItemCode = 'GAMMA'"),
                              {key});
            break;
        case Record::Journal:
            // The journal has this one change whatever `change` says; the table pairs it only with
            // LineChanged.
            other.execute(QStringLiteral("UPDATE SubTransactions SET \"Desc\" = 'Freight Feb' WHERE TranNo = ? AND "
                                         "AccCode = 50001004"),
                          {key});
            break;
        case Record::Receipt:
            // Both amounts of the row go from 300.00 to 250.00 together, which is why the expected
            // message names two columns for one change. Any other change removes the row.
            if (change == Change::LineChanged)
                other.execute(QStringLiteral("UPDATE AgingDr SET Payment = 2500000, TotPayment = 2500000 WHERE TranNo = ? "
                                             "AND DocNo = 13"),
                              {key});
            else
                other.execute(QStringLiteral("DELETE FROM AgingDr WHERE TranNo = ? AND DocNo = 13"), {key});
            break;
        }
        // Committed before the function returns, so the press that follows finds the new rows in
        // the book.
        work.commit();
    }

    // The lines as the window shows them: "ALPHA 1 1500.00 | BETA ..." (code, cartons, rate),
    // "50001004 Freight Jan | ..." (account, description), "12 300.00 | ..." (invoice, total).
    QString linesShown(Record record) const
    {
        QStringList out;
        switch (record) {
        case Record::Invoice:
            // Blank lines are skipped, as the book has no row for them. The cartons go through a
            // number and the rate through Money, so differences in how a cell writes its digits do
            // not count: 3 and 3.00 both come out as 3. A line that is not blank must hold a rate
            // that parses.
            for (const EntryLine& l : invoiceForm->Lines->lines())
                if (!l.isBlank())
                    out << l.cell[ItemCodeCol] + u' ' + QString::number(l.cell[CrtnCol].toDouble()) + u' ' +
                               text::Money::parse(l.cell[RateCol])->toPlainString(2);
            break;
        case Record::Journal:
            for (const AccountLine& l : journalForm->Lines->lines())
                if (!l.isBlank())
                    out << l.code + u' ' + l.desc;
            break;
        case Record::Receipt:
            // A row without a total counts as 0.00, so it still appears in the string rather than
            // dropping out.
            for (const SettlementRow& r : receiptForm->settlement()->rows())
                if (!r.isBlank())
                    out << r.docNo + u' ' + r.totPayment.value_or(text::Money()).toPlainString(2);
            break;
        }
        return out.join(QStringLiteral(" | "));
    }

    // The same as the book holds them; "gone" for a document deleted.
    QString linesStored(Record record, qint64 key)
    {
        // The header row decides, so a deleted document reads differently from one that is there
        // but has no lines, which gives an empty string.
        if (count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE TranNo = ?"), {key}) == 0)
            return QStringLiteral("gone");
        // Serial gives the order in the book. The window's lines are compared in their own order,
        // so a line shown in the wrong place fails as surely as one with wrong contents.
        const char* sql = record == Record::Invoice
                              ? "SELECT ItemCode, Crtn, Rate FROM StockFlow WHERE TranNo = ? ORDER BY Serial"
                          : record == Record::Journal
                              ? "SELECT AccCode, \"Desc\" FROM SubTransactions WHERE TranNo = ? ORDER BY Serial"
                              : "SELECT DocNo, TotPayment FROM AgingDr WHERE TranNo = ? ORDER BY Serial";
        QStringList out;
        for (const auto& r : db.conn().select(QString::fromLatin1(sql), {key}).rows) {
            if (record == Record::Invoice)
                out << r.at(0).toString() + u' ' + QString::number(r.at(1).toDouble()) + u' ' +
                           db::value::toMoney(r.at(2)).toPlainString(2);
            else if (record == Record::Journal)
                out << r.at(0).toString() + u' ' + r.at(1).toString();
            else
                out << r.at(0).toString() + u' ' + db::value::toMoney(r.at(1)).toPlainString(2);
        }
        return out.join(QStringLiteral(" | "));
    }

    // Set by make and not owned here. The other helpers use the pointer of their record without a
    // check, so make must have succeeded for that record first.
    EntryForm* invoiceForm = nullptr;
    LedgerVoucherForm* journalForm = nullptr;
    CashBankForm* receiptForm = nullptr;
};

TEST_F(LinesChangedElsewhere, EachLineShowsTheBookOrTheTypingAndTheNextPressWritesWhatIsShown)
{
    struct Case {
        const char* name;
        Record record;
        Change change;
        Typed typed;
        Press press;
        const char* said;   // the line under the grid after the first press
        const char* shown;  // the lines shown then
        const char* first;  // the book's lines after the first press
        const char* second; // after the second
    };
    // The words list every cell the other copy changed, old value first. For BETA's 2 cartons,
    // 2000.000 to 2500.000 takes both amounts from 4000.00 to 5000.00.
    const char* betaChanged = "Item BETA (Rate 2000.000 now reads 2500.000, Gross Amount 4000.00 now reads 5000.00, "
                              "Net Amount 4000.00 now reads 5000.00)";
    const QString betaWords = QString::fromLatin1(betaChanged);
    const std::string saveAgain = " Check it and save again.";
    // Wraps one or more line descriptions in the fixed refusal: "Item DELTA added elsewhere"
    // becomes "Not saved: changed elsewhere meanwhile: Item DELTA added elsewhere. Check it and
    // save again."
    const auto notSaved = [&](const QString& what) {
        return QStringLiteral("Not saved: changed elsewhere meanwhile: ") + what + u'.' + QString::fromStdString(saveAgain);
    };
    // The table keeps bare pointers into these strings, so each one is a named variable that
    // outlives the loop; c_str() of a temporary would be left pointing at freed memory.
    const std::string betaSaid = notSaved(betaWords).toStdString();
    const std::string alphaSaid = notSaved(QStringLiteral("Item ALPHA removed elsewhere")).toStdString();
    const std::string deltaSaid = notSaved(QStringLiteral("Item DELTA added elsewhere")).toStdString();
    const std::string printSaid = "Not saved or printed: changed elsewhere meanwhile: " + std::string(betaChanged) +
                                  ". Check it and print again.";
    // The same words serve both journal cases. They tell what changed in the book, Jan to Feb,
    // even where the cell itself keeps the user's Freight Mar.
    const std::string journalSaid =
        notSaved(QStringLiteral("Account 50001004 (Description Freight Jan now reads Freight Feb)")).toStdString();
    const std::string receiptSaid =
        notSaved(QStringLiteral("Invoice No. 13 (Cheque Received for Amt. 300.00 now reads 250.00, Total Credited to "
                                "Party 300.00 now reads 250.00)"))
            .toStdString();
    const std::string removedSaid = notSaved(QStringLiteral("Invoice No. 13 removed elsewhere")).toStdString();
    // There is nothing left to check or save again, so this message has neither the list of lines
    // nor the closing advice.
    const std::string deletedSaid = "Not saved: this sale invoice was deleted elsewhere meanwhile.";
    const std::string typedRemovedSaid =
        notSaved(QStringLiteral("Item ALPHA removed elsewhere, kept here as typed")).toStdString();
    // In each row `first` is the book as the other copy left it, which proves the first press
    // wrote nothing. Take BETA typed as 5 cartons while its rate changes: shown is BETA 5 at
    // 2500.00, the book still holds BETA 2 at 2500.00, and the second press stores BETA 5 at
    // 2500.00. When ALPHA is removed, GAMMA moves up from the third row to the second, and the
    // typed 597 must move with it.
    const Case cases[] = {
        {"invoice: a line's rate changed elsewhere, another line typed", Record::Invoice, Change::LineChanged,
         Typed::OtherLine, Press::CtrlS, betaSaid.c_str(), "ALPHA 1 1500.00 | BETA 2 2500.00 | GAMMA 597 1000.00",
         "ALPHA 1 1500.00 | BETA 2 2500.00 | GAMMA 3 1000.00", "ALPHA 1 1500.00 | BETA 2 2500.00 | GAMMA 597 1000.00"},
        {"invoice: a line's rate changed elsewhere, its quantity typed here", Record::Invoice, Change::LineChanged,
         Typed::SameLine, Press::CtrlS, betaSaid.c_str(), "ALPHA 1 1500.00 | BETA 5 2500.00 | GAMMA 3 1000.00",
         "ALPHA 1 1500.00 | BETA 2 2500.00 | GAMMA 3 1000.00", "ALPHA 1 1500.00 | BETA 5 2500.00 | GAMMA 3 1000.00"},
        {"invoice: a line's rate changed elsewhere, nothing typed", Record::Invoice, Change::LineChanged, Typed::Nothing,
         Press::CtrlS, betaSaid.c_str(), "ALPHA 1 1500.00 | BETA 2 2500.00 | GAMMA 3 1000.00",
         "ALPHA 1 1500.00 | BETA 2 2500.00 | GAMMA 3 1000.00", "ALPHA 1 1500.00 | BETA 2 2500.00 | GAMMA 3 1000.00"},
        {"invoice: the first line removed elsewhere, another line typed", Record::Invoice, Change::LineRemoved,
         Typed::OtherLine, Press::CtrlS, alphaSaid.c_str(), "BETA 2 2000.00 | GAMMA 597 1000.00",
         "BETA 2 2000.00 | GAMMA 3 1000.00", "BETA 2 2000.00 | GAMMA 597 1000.00"},
        {"invoice: the first line removed elsewhere, typed in here", Record::Invoice, Change::LineRemoved,
         Typed::SameLine, Press::CtrlS, typedRemovedSaid.c_str(), "ALPHA 5 1500.00 | BETA 2 2000.00 | GAMMA 3 1000.00",
         "BETA 2 2000.00 | GAMMA 3 1000.00", "ALPHA 5 1500.00 | BETA 2 2000.00 | GAMMA 3 1000.00"},
        {"invoice: a line added elsewhere, another line typed", Record::Invoice, Change::LineAdded, Typed::OtherLine,
         Press::CtrlS, deltaSaid.c_str(), "ALPHA 1 1500.00 | BETA 2 2000.00 | GAMMA 597 1000.00 | DELTA 4 500.00",
         "ALPHA 1 1500.00 | BETA 2 2000.00 | GAMMA 3 1000.00 | DELTA 4 500.00",
         "ALPHA 1 1500.00 | BETA 2 2000.00 | GAMMA 597 1000.00 | DELTA 4 500.00"},
        {"invoice: a line's rate changed elsewhere, another line typed, Print", Record::Invoice, Change::LineChanged,
         Typed::OtherLine, Press::Print, printSaid.c_str(), "ALPHA 1 1500.00 | BETA 2 2500.00 | GAMMA 597 1000.00",
         "ALPHA 1 1500.00 | BETA 2 2500.00 | GAMMA 3 1000.00", "ALPHA 1 1500.00 | BETA 2 2500.00 | GAMMA 597 1000.00"},
        {"invoice: the first line removed elsewhere, nothing typed, Delete", Record::Invoice, Change::LineRemoved,
         Typed::Nothing, Press::Delete,
         "Not deleted: changed elsewhere meanwhile: Item ALPHA removed elsewhere. Check it and delete again.",
         "BETA 2 2000.00 | GAMMA 3 1000.00", "BETA 2 2000.00 | GAMMA 3 1000.00", "gone"},
        {"invoice: deleted elsewhere, another line typed", Record::Invoice, Change::Deleted, Typed::OtherLine,
         Press::CtrlS, deletedSaid.c_str(), "ALPHA 1 1500.00 | BETA 2 2000.00 | GAMMA 597 1000.00", "gone", "gone"},
        {"journal: a line's description changed elsewhere, another line typed", Record::Journal, Change::LineChanged,
         Typed::OtherLine, Press::CtrlS, journalSaid.c_str(), "50001004 Freight Feb | 11001001 Cheque 7",
         "50001004 Freight Feb | 11001001 ", "50001004 Freight Feb | 11001001 Cheque 7"},
        {"journal: a line's description changed elsewhere, typed here too", Record::Journal, Change::LineChanged,
         Typed::SameLine, Press::CtrlS, journalSaid.c_str(), "50001004 Freight Mar | 11001001 ",
         "50001004 Freight Feb | 11001001 ", "50001004 Freight Mar | 11001001 "},
        {"receipt: invoice 13's row changed elsewhere, invoice 12's typed", Record::Receipt, Change::LineChanged,
         Typed::OtherLine, Press::CtrlS, receiptSaid.c_str(), "12 500.00 | 13 250.00", "12 300.00 | 13 250.00",
         "12 500.00 | 13 250.00"},
        {"receipt: invoice 13's row changed elsewhere, typed here too", Record::Receipt, Change::LineChanged,
         Typed::SameLine, Press::CtrlS, receiptSaid.c_str(), "12 300.00 | 13 500.00", "12 300.00 | 13 250.00",
         "12 300.00 | 13 500.00"},
        {"receipt: invoice 13's row removed elsewhere, invoice 12's typed", Record::Receipt, Change::LineRemoved,
         Typed::OtherLine, Press::CtrlS, removedSaid.c_str(), "12 500.00", "12 300.00", "12 500.00"},
    };
    // The cases share one book and one main window. Each makes a document of its own and looks it
    // up by its key, so what earlier cases left behind does not enter its comparison.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        svc.clearRecords();
        const qint64 key = make(c.record);
        ASSERT_NE(key, 0);
        ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        RecordCycle* cycle = c.record == Record::Invoice   ? static_cast<RecordCycle*>(invoiceForm)
                             : c.record == Record::Journal ? static_cast<RecordCycle*>(journalForm)
                                                           : static_cast<RecordCycle*>(receiptForm);
        auto* form = dynamic_cast<QWidget*>(cycle);
        QAbstractItemView* grid = c.record == Record::Invoice   ? static_cast<QAbstractItemView*>(invoiceForm->Grid)
                                  : c.record == Record::Journal ? journalForm->Grid
                                                                : receiptForm->Grid;
        // Read while the invoice still exists, to show later that deleting it elsewhere really
        // moved the balance. Only the invoice cases use it.
        const QString balanceBefore = c.record == Record::Invoice ? invoiceForm->PartyBal->text() : QString();
        typeIn(c.record, c.change, c.typed);
        changeElsewhere(c.record, c.change, key);
        fixtures::activateWindow(form);
        // Records are cleared at each press, so the checks after it see only what that press
        // brought up.
        const auto press = [&](bool first) {
            svc.clearRecords();
            switch (c.press) {
            case Press::CtrlS:
                // The key goes to the description box, not the grid, so the save is asked for from
                // outside the cell just typed in.
                QTest::keyClick(form->findChild<QLineEdit*>(QStringLiteral("Desc")), Qt::Key_S, Qt::ControlModifier);
                break;
            // Print and Delete act on the invoice window whatever the record is, so rows with
            // these presses must be invoice rows.
            case Press::Print: invoiceForm->PrintBill[0]->click(); break;
            case Press::Delete:
                // The first press must be refused before any question is asked, so no answer waits
                // for it. The second really deletes and gets its Yes in advance.
                if (!first)
                    svc.queueAnswer(ui::Button::Yes);
                invoiceForm->DelBttn->click();
                break;
            }
        };
        press(true);
        const QLabel* line = ui::CellRefusals::of(grid)->messageLine();
        // A hidden label can still hold old text, so it counts as empty here. The refusal belongs
        // in this line under the grid, and the next check makes sure no message box came up as
        // well.
        EXPECT_EQ(line && line->isVisible() ? line->text() : QString(), QLatin1String(c.said));
        EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        EXPECT_EQ(linesShown(c.record), QLatin1String(c.shown));
        EXPECT_EQ(linesStored(c.record, key), QLatin1String(c.first));
        if (c.change == Change::Deleted) {
            // The party's balance no longer counts the document deleted.
            const auto now = shownAccountBalance(db.conn(), QString::number(customer), parent->FYID);
            ASSERT_TRUE(now);
            EXPECT_EQ(invoiceForm->PartyBal->text(), now->text);
            // Without this check the comparison above would also pass if the balance had never
            // counted the invoice.
            EXPECT_NE(invoiceForm->PartyBal->text(), balanceBefore);
        }
        press(false);
        // For the invoice deleted elsewhere this is still "gone": a second press must not bring it
        // back.
        EXPECT_EQ(linesStored(c.record, key), QLatin1String(c.second));
        // The line under the grid must clear once the save goes through. The two kinds of case
        // left out end without a saved document.
        if (c.change != Change::Deleted && c.press != Press::Delete) {
            EXPECT_EQ(line->isVisible() ? line->text() : QString(), QString());
            // Saved, a print goes on to its layout (this book has none chosen).
            if (c.press == Press::Print)
                EXPECT_EQ(svc.lastMessage().text, QLatin1String(NoInvoiceLayoutMessage));
            else
                EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        }
        // Puts each window still open on a new record, so the next case does not start on this
        // one's document. A window that was never opened is simply passed over.
        for (const char* name : {SaleInvoiceWindow, "BankReceipts", GeneralJournalWindow})
            if (auto* open = dynamic_cast<RecordCycle*>(parent->windows().find(QString::fromLatin1(name))))
                open->NewRecord();
    }
}

} // namespace

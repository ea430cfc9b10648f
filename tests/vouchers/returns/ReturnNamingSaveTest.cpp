// What a credit or debit note names when it is saved through its window: a save never writes
// what the look-up fills at that moment (Ctrl+S or a click on Save while the number box is being
// left fills and stops; the next save writes what the screen shows), an earlier year's bill
// keeps its own vendor invoice number in the row and the header, a number typed in another case
// is written as the bill spells it, the look-up takes the year's own bill before a carried one
// and the earlier-year question names that one, and a saved note confirmed as an earlier year's
// is not asked about again when edited. After each, every party's aging equals its ledger and
// every note's header names what its row names.

#include "ReturnFixture.h"

#include "fixtures/AgingAgreement.h"
#include "vouchers/common/AgingBalance.h"
#include "vouchers/common/InvoiceRules.h"
#include "vouchers/common/RecordCycle.h"
#include "vouchers/common/Settlements.h"

namespace {

using namespace vouchers;
using text::Money;

class ReturnNaming : public ReturnTest {
protected:
    // A document of `kind` (an opening entry when `onto` is given, else a new one) with its own
    // aging row of 5,000.00 and its party's ledger line.
    qint64 addOwn(int kind, qint64 docNo, const QDate& date, qint64 party, const QString& invNo, int fyid = 1,
                  qint64 onto = 0)
    {
        qint64 tranNo = onto;
        if (!tranNo) {
            fixtures::Document d;
            d.tranType = kind;
            d.docNo = docNo;
            d.date = date;
            d.partyCode2 = party;
            d.amount = Money::units(5000);
            d.d1 = invNo;
            d.fyid = fyid;
            tranNo = db.addDocument(d);
        }
        fixtures::AgingRow r;
        r.tranNo = tranNo;
        r.docNo = docNo;
        r.tranDate = date;
        r.partyCode = party;
        r.tranType = kind;
        r.trAmount = Money::units(5000);
        r.fyid = fyid;
        if (party == vendor) {
            r.vendorInvNo = invNo;
            db.addAgingCr(r);
            db.addCredit(tranNo, party, Money::units(5000));
        } else {
            db.addAgingDr(r);
            db.addDebit(tranNo, party, Money::units(5000));
        }
        return tranNo;
    }
    qint64 openingEntry() { return db.addDocument(11, 1, QDate(2026, 6, 30)); }
    void keepYearBefore()
    {
        db.conn().execute(QStringLiteral("INSERT INTO FinancialYear (FYID, FinancialYearStart, FinancialYearEnd, "
                                         "Abbreviation) VALUES (2, ?, ?, '2025-26')"),
                          {QDate(2025, 7, 1), QDate(2026, 6, 30)});
    }

    // Ctrl+S pressed in `box`; the message shown, "" when none.
    QString saveFrom(QWidget* box)
    {
        svc.clearRecords();
        box->setFocus();
        QTest::keyClick(box, Qt::Key_S, Qt::ControlModifier);
        return svc.messages().isEmpty() ? QString() : lastMessage();
    }

    // The note `tranNo`'s row: serial|date, and |vendor invoice number on a debit note.
    QString namedRow(qint64 tranNo, bool debit) { return db.agingNaming(tranNo, debit); }
    // The vendor's open bills: serial|vendor invoice number|date|balance.
    QStringList openBills()
    {
        QStringList out;
        for (const AgingBalance& b : agingBalances(db.conn(), {AgingLedger::Payables, 1, vendor, true}))
            out << QStringLiteral("%1|%2|%3|%4")
                       .arg(b.docNo)
                       .arg(b.vendorInvNo, b.tranDate.toString(QStringLiteral("dd-MM-yyyy")), b.balance.toPlainString());
        return out;
    }
    // Every party's aging equals its ledger, but by `apart` (a note of an earlier year's invoice or
    // bill settles nothing of the year: its ledger line stands alone), and every note's header
    // names what its row names.
    void expectBookAgrees(const QStringList& apart = {})
    {
        EXPECT_EQ(fixtures::agingLedgerDisagreements(db.conn()), apart);
        EXPECT_EQ(fixtures::returnsNamingApart(db.conn()), QStringList());
    }
};

// The number box left by Ctrl+S or a click on Save, the date (and the vendor invoice number)
// typed before the number (ReturnSave covers the number typed alone): the look-up fills, the
// save stops there without a word (nothing written, the filled values on the screen, the focus
// back in the number box after Ctrl+S); the second save writes exactly what the screen shows.
TEST_F(ReturnNaming, TheNumberBoxLeftByASaveFillsAndStopsTheSave)
{
    addReturnedDocuments();
    db.addDebit(invoice, customer, Money::units(2000));
    db.addCredit(bill, vendor, Money::units(2000));
    struct Case {
        const char* name;
        bool debit;
        const char* typedDate;     // typed before the number; "" leaves the new note's
        const char* typedVendorNo; // a debit note's, typed before the number
        bool click;                // Save clicked rather than Ctrl+S in the number box
        const char* saved;         // the row: serial|date, and |vendor invoice number
    };
    const Case cases[] = {
        {"credit note, the date typed first", false, "30-06-2026", "", false, "7|2026-11-03"},
        {"credit note, the date typed first, Save clicked", false, "30-06-2026", "", true, "7|2026-11-03"},
        {"debit note, the date and vendor invoice typed first", true, "20-06-2026", "KT-15", false,
         "7|2026-11-02|KT-77"},
        {"debit note, the date and vendor invoice typed first, Save clicked", true, "20-06-2026", "KT-15", true,
         "7|2026-11-02|KT-77"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntryForm* f = c.debit ? static_cast<EntryForm*>(openPurchase()) : static_cast<EntryForm*>(openSale());
        ASSERT_TRUE(f);
        activate();
        QLineEdit* number = c.debit ? f->D2 : f->D1;
        QDateEdit* date = c.debit ? f->D2DtPicker : f->D1DtPicker;
        const int tranType = c.debit ? 25 : 35;
        type(f->PartyCodeTxt, QString::number(c.debit ? vendor : customer));
        ASSERT_TRUE(typeCell(f, 0, ItemCodeCol, c.debit ? QStringLiteral("rice10") : QStringLiteral("soap12")));
        ASSERT_TRUE(typeCell(f, 0, CrtnCol, QStringLiteral("1")));
        if (*c.typedDate)
            date->setDate(QDate::fromString(QString::fromLatin1(c.typedDate), QStringLiteral("dd-MM-yyyy")));
        if (*c.typedVendorNo)
            type(f->D1, QString::fromLatin1(c.typedVendorNo));
        number->setFocus(Qt::TabFocusReason);
        number->selectAll();
        QTest::keyClicks(number, QStringLiteral("7"));
        const qint64 before = documents(tranType);
        const qint64 rows = rowsWritten();
        svc.clearRecords();
        if (c.click)
            QTest::mouseClick(f->SaveBttn, Qt::LeftButton);
        else
            QTest::keyClick(number, Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        EXPECT_EQ(rowsWritten(), rows);
        EXPECT_EQ(date->date(), c.debit ? QDate(2026, 11, 2) : QDate(2026, 11, 3));
        if (c.debit) {
            EXPECT_EQ(f->D1->text(), "KT-77");
        }
        if (!c.click) {
            EXPECT_TRUE(number->hasFocus());
        }
        // The second save writes what the screen shows.
        EXPECT_EQ(saveFrom(number), "");
        ASSERT_EQ(documents(tranType), before + 1);
        EXPECT_EQ(namedRow(lastDocument(tranType), c.debit), c.saved);
        expectBookAgrees();
    }
}

// The number typed over another after the date was typed, Ctrl+S in the number box: the fill of
// the number now named stops the save; typed again, the earlier date is asked about and saved.
TEST_F(ReturnNaming, ANumberTypedOverAfterTheDateIsFilledBeforeItIsSaved)
{
    addOwn(32, 9, QDate(2026, 12, 5), customer, {});
    addOwn(32, 4, QDate(2026, 12, 1), customer, {});
    auto* f = openSale();
    ASSERT_TRUE(f);
    activate();
    type(f->PartyCodeTxt, QString::number(customer));
    type(f->D1, QStringLiteral("9"));
    f->Desc->setFocus();
    EXPECT_EQ(f->D1DtPicker->date(), QDate(2026, 12, 5));
    f->D1DtPicker->setDate(QDate(2026, 6, 30));
    ASSERT_TRUE(typeCell(f, 0, ItemCodeCol, QStringLiteral("soap12")));
    ASSERT_TRUE(typeCell(f, 0, CrtnCol, QStringLiteral("1")));
    f->D1->setFocus();
    f->D1->selectAll();
    QTest::keyClicks(f->D1, QStringLiteral("4"));
    const qint64 rows = rowsWritten();
    EXPECT_EQ(saveFrom(f->D1), "");
    EXPECT_EQ(rowsWritten(), rows);
    EXPECT_EQ(f->D1DtPicker->date(), QDate(2026, 12, 1));

    f->D1DtPicker->setDate(QDate(2026, 6, 30));
    svc.queueAnswer(ui::Button::Yes);
    EXPECT_EQ(saveFrom(f->D1DtPicker),
              "Earlier Year's Invoice: Sale Invoice No. 4 of Bright Stores is dated 01-12-2026. Save this return "
              "against an earlier year's Sale Invoice No. 4 of 30-06-2026?");
    EXPECT_EQ(namedRow(lastDocument(35), false), "4|2026-06-30");
    expectBookAgrees({"12001002: aging 10000.00, ledger 9620.00"});
}

// A bill's vendor invoice number is written as the rule accepted it, in the row and the header
// alike: an earlier year's bill sharing its serial and date with this year's carried opening
// bills keeps its own (their balances untouched), and a number typed in another case is written
// as the bill spells it.
TEST_F(ReturnNaming, TheRowAndTheHeaderHoldTheVendorInvoiceNumberOfTheBillNamed)
{
    keepYearBefore();
    addOwn(22, 1, QDate(2026, 6, 30), vendor, QStringLiteral("VI-1-39294"), 2);
    const qint64 opening = openingEntry();
    addOwn(11, 1, QDate(2026, 6, 30), vendor, QStringLiteral("VI-17-79307"), 1, opening);
    addOwn(11, 1, QDate(2026, 6, 30), vendor, QStringLiteral("VI-15-36835"), 1, opening);
    addOwn(22, 7, QDate(2026, 11, 2), vendor, QStringLiteral("KT-77"));
    const QStringList untouched{"1|VI-15-36835|30-06-2026|5000.00", "1|VI-17-79307|30-06-2026|5000.00"};
    struct Case {
        const char* number;
        const char* typedVendorNo;
        const char* row;
        const char* header; // D2|D2Date|D1
        QStringList open;   // the vendor's open bills after it
        QStringList apart;  // expectBookAgrees
    };
    const Case cases[] = {
        {"1", "VI-1-39294", "1|2026-06-30|VI-1-39294", "1|30-06-2026|VI-1-39294",
         untouched + QStringList{"7|KT-77|02-11-2026|5000.00"}, {"21001002: aging 15000.00, ledger 14700.00"}},
        {"1", "vi-1-39294", "1|2026-06-30|VI-1-39294", "1|30-06-2026|VI-1-39294",
         untouched + QStringList{"7|KT-77|02-11-2026|5000.00"}, {"21001002: aging 15000.00, ledger 14700.00"}},
        {"7", "kt-77", "7|2026-11-02|KT-77", "7|02-11-2026|KT-77",
         untouched + QStringList{"7|KT-77|02-11-2026|4700.00"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typedVendorNo);
        auto* f = openPurchase();
        ASSERT_TRUE(f);
        activate();
        type(f->PartyCodeTxt, QString::number(vendor));
        type(f->D2, QString::fromLatin1(c.number));
        f->Desc->setFocus();
        type(f->D1, QString::fromLatin1(c.typedVendorNo));
        ASSERT_TRUE(typeCell(f, 0, ItemCodeCol, QStringLiteral("rice10")));
        ASSERT_TRUE(typeCell(f, 0, CrtnCol, QStringLiteral("2")));
        ASSERT_EQ(saveFrom(f->Desc), "");
        const qint64 note = lastDocument(25);
        EXPECT_EQ(namedRow(note, true), c.row);
        EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT D2 || '|' || D2Date || '|' || D1 FROM Transactions "
                                                  "WHERE TranNo = ?"),
                                   {note})
                      .toString(),
                  c.header);
        EXPECT_EQ(openBills(), c.open);
        expectBookAgrees(c.apart);
        // Undone, so that each case starts from the same bills.
        db.conn().execute(QStringLiteral("DELETE FROM Transactions WHERE TranNo = ?"), {note});
    }
}

// The vendor holds a carried opening bill No. 1 and this year's bill No. 1, written after it:
// the look-up fills this year's; a date before the year is asked about naming that bill with
// its vendor invoice number; Yes saves, and the note edited later is not asked about again.
TEST_F(ReturnNaming, TheYearsOwnBillIsFilledNamedInTheQuestionAndAConfirmedNoteIsNotAskedAgain)
{
    addOwn(11, 1, QDate(2026, 6, 20), vendor, QStringLiteral("VI-900"), 1, openingEntry());
    addOwn(22, 1, QDate(2026, 8, 5), vendor, QStringLiteral("VI-1001"));
    auto* f = openPurchase();
    ASSERT_TRUE(f);
    activate();
    type(f->PartyCodeTxt, QString::number(vendor));
    type(f->D2, QStringLiteral("1"));
    f->Desc->setFocus();
    EXPECT_EQ(f->D2DtPicker->date(), QDate(2026, 8, 5));
    EXPECT_EQ(f->D1->text(), "VI-1001");

    f->D2DtPicker->setDate(QDate(2026, 6, 15));
    type(f->D1, QStringLiteral("VI-800"));
    ASSERT_TRUE(typeCell(f, 0, ItemCodeCol, QStringLiteral("rice10")));
    ASSERT_TRUE(typeCell(f, 0, CrtnCol, QStringLiteral("1")));
    const qint64 rows = rowsWritten();
    const QString question = "Earlier Year's Bill: Purchase Bill No. 1 of Karachi Traders is dated 05-08-2026, vendor "
                             "invoice No. VI-1001. Save this return against an earlier year's Purchase Bill No. 1 of "
                             "15-06-2026, vendor invoice No. VI-800?";
    svc.queueAnswer(ui::Button::No);
    EXPECT_EQ(saveFrom(f->Desc), question);
    EXPECT_EQ(rowsWritten(), rows);
    svc.queueAnswer(ui::Button::Yes);
    EXPECT_EQ(saveFrom(f->Desc), question);
    const qint64 note = lastDocument(25);
    ASSERT_GT(rowsWritten(), rows);
    const QStringList settlesNothing{"21001002: aging 10000.00, ledger 9850.00"};
    EXPECT_EQ(namedRow(note, true), "1|2026-06-15|VI-800");
    expectBookAgrees(settlesNothing);

    // Edited later: saved without the question.
    auto* edit = qobject_cast<EntryForm*>(handOverDocument(*parent, QString::fromLatin1(PurchaseReturnWindow), note));
    ASSERT_TRUE(edit);
    activate();
    type(edit->Desc, QStringLiteral("Short weight"));
    EXPECT_EQ(saveFrom(edit->Desc), "");
    EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT \"Desc\" FROM Transactions WHERE TranNo = ?"), {note}).toString(),
              "Short weight");
    EXPECT_EQ(namedRow(note, true), "1|2026-06-15|VI-800");
    expectBookAgrees(settlesNothing);
}

// One order decides how a note's row came to name what it names, for the window's checks and
// the posting alike: a receipt's or payment's row out of cancellation, then what a return's
// look-up found, then what its user confirmed, then what the live save named, else afresh.
TEST(ReturnNamingOrder, FoundThenConfirmedThenKept)
{
    struct Case {
        const char* name;
        bool returns, outOfCancellation, kept, found, confirmed;
        Naming want;
    };
    const Case cases[] = {
        {"a note named afresh", true, false, false, false, false, Naming::Afresh},
        {"a note kept", true, false, true, false, false, Naming::Kept},
        {"a note kept and found again", true, false, true, true, false, Naming::Found},
        {"a note kept and confirmed again", true, false, true, false, true, Naming::Confirmed},
        {"a note found and confirmed", true, false, false, true, true, Naming::Found},
        {"a note out of cancellation, as a new one", true, true, true, false, false, Naming::Afresh},
        {"a note out of cancellation, found", true, true, false, true, false, Naming::Found},
        {"a receipt's row kept", false, false, true, false, false, Naming::Kept},
        {"a receipt's row out of cancellation", false, true, true, false, false, Naming::OutOfCancellation},
        {"a receipt's row named afresh", false, false, false, true, true, Naming::Afresh},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(namingOf(c.returns ? saleReturnKind() : saleInvoiceKind(), c.outOfCancellation, c.kept, c.found,
                           c.confirmed),
                  c.want);
    }
}

// A saved credit note whose look-up found its invoice standing again at an edit, the invoice
// deleted meanwhile by another copy of the program: the posting refuses it as gone, as the
// window's checks do, rather than taking the naming kept from the live save.
TEST_F(ReturnNaming, ThePostingJudgesAKeptNoteFoundAgainAsTheWindowDoes)
{
    addReturnedDocuments();
    db.addDebit(invoice, customer, Money::units(2000));
    const SessionValues session{1, QDate(2026, 7, 1), QDate(2027, 6, 30), 1, QStringLiteral("Rs.")};
    InvoiceEntry e;
    e.docNo = QStringLiteral("1");
    e.date = QDate(2026, 12, 12);
    e.terms = QStringLiteral("0");
    e.d1 = QStringLiteral("7");
    e.d1Date = QStringLiteral("03-11-2026");
    e.accountCode = QString::number(customer);
    e.accountName = QStringLiteral("Bright Stores");
    e.partyCode = QString::number(customer);
    e.partyName = QStringLiteral("Bright Stores");
    e.locationId = 1;
    e.empId = 0;
    Totals& t = e.totals;
    t.sums.gross = t.sums.net = t.grossTotal = t.netTotal = t.balance = Money::units(100);
    const QDateTime now(QDate(2026, 12, 12), QTime(12, 0));
    const qint64 note = postDocument(db.conn(), saleReturnKind(), invoicePosting(saleReturnKind(), session, e, now), 0,
                                     QStringLiteral("taken"));
    ASSERT_EQ(namedRow(note, false), "7|2026-11-03");

    db::Connection b(db.path());
    b.execute(QStringLiteral("DELETE FROM Transactions WHERE TranNo = ?"), {invoice});
    e.namedFound = settledIdentity(AgingLedger::Receivables, 0, 7, QDate(2026, 11, 3), customer, 1);
    const PostedDocument edit = invoicePosting(saleReturnKind(), session, e, now);
    ASSERT_TRUE(edit.namedFound);
    try {
        postDocument(db.conn(), saleReturnKind(), edit, note, QStringLiteral("taken"));
        ADD_FAILURE() << "saved";
    } catch (const PostingRefused& refused) {
        EXPECT_EQ(refused.reason(), "Sale Invoice No. 7 that this return settles has been deleted, cancelled or given "
                                    "to another party. Change the invoice it returns against.");
    }
    EXPECT_EQ(namedRow(note, false), "7|2026-11-03");
}

} // namespace

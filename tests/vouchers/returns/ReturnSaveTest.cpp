// Saving credit and debit notes through their forms: the worked notes (lines, header, ledger
// lines, the aging row that settles the invoice or bill), the checks in their order, editing,
// cancelling and deleting.

#include "ReturnFixture.h"

#include "vouchers/common/AgingBalance.h"

#include <functional>

namespace {

using namespace vouchers;
using text::Money;

// One posted line of the ledger. The amounts stay raw integers so that comparison is exact, and -1
// keeps an empty side apart from a stored zero.
struct LedgerRow {
    qint64 accCode;
    QString accName;
    QString desc;
    qint64 debit; // raw ten-thousandths; -1: NULL
    qint64 credit;
    bool operator==(const LedgerRow&) const = default;
};

// Lets GoogleTest print a row readably when two ledgers differ; without it a failure would show
// only raw bytes.
std::ostream& operator<<(std::ostream& os, const LedgerRow& r)
{
    return os << r.accCode << " " << r.accName.toStdString() << " | " << r.desc.toStdString() << " | " << r.debit
              << " | " << r.credit;
}

// Money is stored in ten-thousandths, so 1200 * R is 12000000, the same figure the stock line
// holds as its gross amount.
constexpr qint64 R = 10000; // raw units of one rupee

class ReturnSave : public ReturnTest {
protected:
    // Reads the lines in Serial order, so comparing the result with a list checks the order of
    // posting as well as the amounts. Desc is quoted because it is an SQL keyword.
    std::vector<LedgerRow> ledger(qint64 tranNo)
    {
        std::vector<LedgerRow> out;
        const auto rs = db.conn().select(QStringLiteral("SELECT AccCode, AccName, \"Desc\", IFNULL(Debit, -1), "
                                                        "IFNULL(Credit, -1) FROM SubTransactions WHERE TranNo = ? "
                                                        "ORDER BY Serial"),
                                         {tranNo});
        for (const auto& r : rs.rows)
            out.push_back({r.at(0).toLongLong(), r.at(1).toString(), r.at(2).toString(), r.at(3).toLongLong(),
                           r.at(4).toLongLong()});
        return out;
    }
    // Gives the first row found as text, in the order of the selected columns, and an empty list
    // when there is none. NULL becomes the word "NULL", which keeps it apart from an empty string.
    // Further rows go unnoticed, so a query that could match several needs its own count.
    QStringList row(const QString& sql, qint64 tranNo)
    {
        const auto rs = db.conn().select(sql, {tranNo});
        QStringList out;
        if (!rs.rows.empty())
            for (const QVariant& v : rs.rows.front())
                out << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        return out;
    }
    // The open balance of one invoice or bill, looked up by its own number. A document missing
    // from the list gives -1, which no expected balance here equals, so absence cannot pass for a
    // settled amount.
    Money openBalance(AgingLedger ledgerKind, qint64 docNo)
    {
        for (const AgingBalance& b : agingBalances(db.conn(), {ledgerKind, 1, std::nullopt, false}))
            if (b.docNo == docNo)
                return b.balance;
        return Money::units(-1);
    }
};

TEST_F(ReturnSave, CreditNoteTakesGoodsBackCreditsTheCustomerAndLowersTheInvoice)
{
    addReturnedDocuments();
    auto* f = openSale();
    ASSERT_TRUE(f);
    enterCreditNote(f);
    EXPECT_EQ(f->EmpList->currentText(), "Office Sales");
    // Three cartons of 12 make 36 pieces. With one free in 12 that brings 3 bonus pieces, or 0.25
    // of a carton, and so a quantity of 3.25. Only the 3 paid cartons are priced: 3 x 400 = 1200,
    // less 5 percent (60) = 1140.
    EXPECT_EQ(cell(f, 0, CrtnPcsCol), "36");
    EXPECT_EQ(cell(f, 0, BonusPcsCol), "3.0000");
    EXPECT_EQ(cell(f, 0, BonusCol), "0.25");
    EXPECT_EQ(cell(f, 0, QuantityCol), "3.25");
    EXPECT_EQ(cell(f, 0, RateCol), "400");
    EXPECT_EQ(cell(f, 0, DiscAmtCol), "60.00");
    EXPECT_EQ(cell(f, 0, ItemValueCol), "1140.00");
    EXPECT_EQ(f->TQty->text(), "3.25");
    // 1140 less the additional discount of 40 is 1100; carriage of 20 makes the net 1120, and the
    // 300 paid leaves 820.
    EXPECT_EQ(f->GTotal->text(), "1100.00");
    EXPECT_EQ(f->NetTotal->text(), "1120.00");
    EXPECT_EQ(f->Balance->text(), "820.00");
    EXPECT_EQ(f->AmtWords->text(), "Rupees one thousand, one hundred twenty and 00/100 only.");

    f->SaveBttn->click();
    ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    ASSERT_EQ(documents(35), 1);
    // TranNo ties the header to its rows in the other tables. It is not the serial on the form,
    // which is DocNo and counts within one kind of document.
    const qint64 tranNo = lastDocument(35);
    // The form has already moved on to serial 2, yet it still remembers which note it saved last.
    EXPECT_EQ(f->LastSavedTranNo, tranNo);
    EXPECT_TRUE(f->AddMode);
    EXPECT_EQ(f->DocNo->text(), "2");

    // DueDate is the note's date plus the 30 days in Nature. Money is raw, so 11200000 is 1120.
    // Tax1, Tax2 and AdditionalTax hold quantities here, not taxes: 32500, 30000 and 2500 are 3.25
    // in all, 3 charged and 0.25 free. The account of the return is in partycode and the customer
    // in partycode2, and WordsAmt is stored without the leading "Rupees".
    EXPECT_EQ(row(QStringLiteral("SELECT DocNo, TranDate, DueDate, Nature, EmpID, \"Desc\", TranType, D1, D1Date, D2, "
                                 "D2Date, partycode, partycode2, text1, text2, text3, Discount, Tax1, Tax2, "
                                 "AdditionalTax, carriage, tramount, Received, Balance, WordsAmt, LocationFrom, "
                                 "LocationTo, fyid, UserAdded, UserEdited, Cancel FROM Transactions WHERE TranNo = ?"),
                  tranNo),
              QStringList({"1", "2026-12-12", "2027-01-11", "30", "2", "Damaged", "35", "7", "03-11-2026", "", "",
                           "40001002", QString::number(customer), "Bright Stores", "12 Anarkali", "042-555111",
                           "400000", "32500", "30000", "2500", "200000", "11200000", "3000000", "8200000",
                           "one thousand, one hundred twenty and 00/100 only.", "1", "1", "1", "1", "1", "0"}));
    // Goods coming back fill StockIn, free pieces included, and leave StockOut NULL rather than
    // zero. Quantities are plain decimals in this table, while Rate, GrossAmt, DiscAmt and
    // ItemValue are raw money.
    EXPECT_EQ(row(QStringLiteral("SELECT Serial, ItemCode, Crtn, CrtnPcs, Bonus, BonusPcs, StockIn, StockOut, Rate, "
                                 "GrossAmt, DiscRate, DiscAmt, ItemValue, SchemeQty, FOC, PackPcs, LocationID "
                                 "FROM StockFlow WHERE TranNo = ?"),
                  tranNo),
              QStringList({"1", "SOAP12", "3", "36", "0.25", "3", "3.25", "NULL", "4000000", "12000000", "5", "600000",
                           "11400000", "12", "1", "12", "1"}));

    // The trailing space belongs to the stored text and the comparison is exact. The amount named
    // is the line after its own discount, 1140, not the gross 1200 that is posted.
    const QString items = QStringLiteral("(Soap Bar - (3.0000+0.2500)Ctn @Rs.400 =Rs.1140) ");
    const QString remarks = QStringLiteral("Bright Stores - Damaged");
    // The return is debited at its gross of 1200, and both discounts, 60 on the line and 40 on the
    // note, are credited together as 100. The customer gets the net of 1120 and is debited the 300
    // handed back, which leaves 820 in his favour. Debits and credits both come to 1520.
    const std::vector<LedgerRow> want{
        {40001002, "Sale Returns", "Bright Stores - " + items, 1200 * R, -1},
        {customer, "Bright Stores", items, -1, 1120 * R},
        {customer, "Bright Stores", "Amount Paid", 300 * R, -1},
        {10001001, "Cash in Hand", "Bright Stores - Invoice No 1", -1, 300 * R},
        {60001002, "Discounts Given", remarks, -1, 100 * R},
        {60001001, "Carriage & Freight Outwards", remarks, 20 * R, -1},
    };
    EXPECT_EQ(ledger(tranNo), want);

    // DocNo and TranDate are those of the invoice being returned; the note itself is in DocNo2 and
    // TranDate2. The money paid back is stored as negative, so Return 1120 and Payment -300 add up
    // to the TotPayment of 820 that is set against the invoice.
    EXPECT_EQ(row(QStringLiteral("SELECT DocNo, TranDate, DocNo2, TranDate2, PartyCode, TranType, TrAmount, \"Return\", "
                                 "Payment, WHTaxRt, WHTax, Discount, AdvAdj, TotPayment, FYID FROM AgingDr "
                                 "WHERE TranNo = ?"),
                  tranNo),
              QStringList({"7", "2026-11-03", "1", "2026-12-12", QString::number(customer), "35", "0", "11200000",
                           "-3000000", "0", "0", "0", "0", "8200000", "1"}));
    // The invoice of 2000 is lowered by the balance of the note.
    EXPECT_EQ(openBalance(AgingLedger::Receivables, 7), Money::units(1180));
}

TEST_F(ReturnSave, DebitNoteSendsGoodsOutDebitsTheVendorAndLowersTheBill)
{
    addReturnedDocuments();
    auto* f = openPurchase();
    ASSERT_TRUE(f);
    enterDebitNote(f);
    EXPECT_EQ(f->EmpList->currentText(), ""); // a vendor names no employee
    // Four bags of 10 make 40 pieces, and 4 free pieces are 0.4 of a bag. The charge is 4 x 150 =
    // 600, less 25 = 575, and the 100 received leaves 475.
    EXPECT_EQ(cell(f, 0, CrtnPcsCol), "40");
    EXPECT_EQ(cell(f, 0, BonusPcsCol), "4.0000");
    EXPECT_EQ(cell(f, 0, QuantityCol), "4.4");
    EXPECT_EQ(cell(f, 0, RateCol), "150");
    EXPECT_EQ(f->TQty->text(), "4.40");
    EXPECT_EQ(f->NetTotal->text(), "575.00");
    EXPECT_EQ(f->Balance->text(), "475.00");

    f->SaveBttn->click();
    ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
    ASSERT_EQ(documents(25), 1);
    const qint64 tranNo = lastDocument(25);
    // D1 and D2 change their use with the kind of note: here D1 is the vendor's invoice number and
    // D2 the purchase number, while a credit note keeps the sale invoice in D1 and leaves D2
    // empty. EmpID is 0 because no employee was chosen, and Tax1 again holds the quantity, 4.4.
    EXPECT_EQ(row(QStringLiteral("SELECT DocNo, TranType, D1, D1Date, D2, D2Date, partycode, partycode2, text1, "
                                 "tramount, Received, Balance, EmpID, Tax1 FROM Transactions WHERE TranNo = ?"),
                  tranNo),
              QStringList({"1", "25", "KT-77", "01-11-2026", "7", "02-11-2026", "50001003", QString::number(vendor),
                           "Karachi Traders", "5750000", "1000000", "4750000", "0", "44000"}));
    // The reverse of the credit note: the goods leave, so StockOut is filled and StockIn is NULL.
    EXPECT_EQ(row(QStringLiteral("SELECT ItemCode, StockIn, StockOut, Bonus, GrossAmt FROM StockFlow WHERE TranNo = ?"),
                  tranNo),
              QStringList({"RICE10", "NULL", "4.4", "0.4", "6000000"}));

    const QString items = QStringLiteral("(Basmati Rice - (4.0000+0.4000)Bag @Rs.150 =Rs.600) ");
    // The sides are swapped against the credit note, and the vendor's line comes before the
    // returns account. Debits of 575 + 100 + 25 and credits of 600 + 100 both give 700. There is
    // no carriage on this note, and so no line for it.
    const std::vector<LedgerRow> want{
        {vendor, "Karachi Traders", items, 575 * R, -1},
        {50001003, "Purchase Returns", "Karachi Traders - " + items, -1, 600 * R},
        {10001001, "Cash in Hand", "Karachi Traders - Invoice No 1", 100 * R, -1},
        {vendor, "Karachi Traders", "Amount Received", -1, 100 * R},
        {50001007, "Discounts Received", "Karachi Traders - Short weight", 25 * R, -1},
    };
    EXPECT_EQ(ledger(tranNo), want);
    // The same shape as the receivables row, with the vendor's own invoice number added. The 100
    // received is stored as negative, since it reduces what the return takes off the bill: 575 -
    // 100 = 475.
    EXPECT_EQ(row(QStringLiteral("SELECT DocNo, VendorInvNo, TranDate, DocNo2, TranDate2, PartyCode, TranType, "
                                 "TrAmount, \"Return\", Payment, TotPayment, FYID FROM AgingCr WHERE TranNo = ?"),
                  tranNo),
              QStringList({"7", "KT-77", "2026-11-02", "1", "2026-12-12", QString::number(vendor), "25", "0",
                           "5750000", "-1000000", "4750000", "1"}));
    // The bill of 2000 less the 475 still due on the note.
    EXPECT_EQ(openBalance(AgingLedger::Payables, 7), Money::units(1525));
}

// Both forms: a re-save replaces the ledger and aging rows, a cancelled save drops the aging
// row but keeps the lines and ledger lines, a delete leaves no child row.
TEST_F(ReturnSave, ResaveCancelAndDeleteKeepEveryChildTableRight)
{
    addReturnedDocuments();
    struct Case {
        const char* name;
        int tranType;
        const char* aging;
        std::function<EntryForm*()> enter;
        Money balanceAfterEdit; // of the invoice or bill once the note is saved with nothing paid back
    };
    // With nothing paid back the whole net counts against the 2000 owed: 2000 - 1120 = 880 for the
    // invoice and 2000 - 575 = 1425 for the bill.
    const Case cases[] = {
        {"credit note", 35, "AgingDr",
         [this]() -> EntryForm* {
             auto* f = openSale();
             enterCreditNote(f);
             return f;
         },
         Money::units(880)},
        {"debit note", 25, "AgingCr",
         [this]() -> EntryForm* {
             auto* f = openPurchase();
             enterDebitNote(f);
             return f;
         },
         Money::units(1425)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        svc.clearRecords();
        EntryForm* f = c.enter();
        ASSERT_TRUE(f);
        f->SaveBttn->click();
        ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        // Kept for the whole case: the note must hold the same TranNo through each later save, or
        // the row counts below would find nothing.
        const qint64 tranNo = lastDocument(c.tranType);
        const QString agingRows = QStringLiteral("SELECT COUNT(*) FROM ") + c.aging + QStringLiteral(" WHERE TranNo = ?");
        const AgingLedger ledgerKind = c.tranType == 35 ? AgingLedger::Receivables : AgingLedger::Payables;

        // Retrieve, nothing paid back, save again: the same rows, new amounts.
        f->RetBttn->click();
        // The save left the form ready for a new note. Were it still in that mode, the next save
        // would add a second note instead of changing this one.
        ASSERT_FALSE(f->AddMode);
        type(f->Received, QStringLiteral("0"));
        // Takes the focus out of the amount box, so that leaving it is dealt with before the save
        // reads the form.
        f->Desc->setFocus();
        f->SaveBttn->click();
        ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        EXPECT_EQ(documents(c.tranType), 1);
        // The first save posted six lines for the credit note and five for the debit note. With
        // nothing paid, the cash line and its counterpart on the party's account both drop out,
        // leaving four and three; a higher count would mean that old lines had survived.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SubTransactions WHERE TranNo = ?"), {tranNo}),
                  c.tranType == 35 ? 4 : 3);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM StockFlow WHERE TranNo = ?"), {tranNo}), 1);
        EXPECT_EQ(count(agingRows, {tranNo}), 1);
        EXPECT_EQ(openBalance(ledgerKind, 7), c.balanceAfterEdit);

        // Cancelled: the aging row goes, the rest stays; the invoice or bill is whole again.
        f->RetBttn->click();
        f->CancelOption->click();
        f->SaveBttn->click();
        ASSERT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        EXPECT_EQ(count(QStringLiteral("SELECT Cancel FROM Transactions WHERE TranNo = ?"), {tranNo}), 1);
        EXPECT_EQ(count(agingRows, {tranNo}), 0);
        // Cancelling leaves the ledger lines where they are, so the count is the same as after the
        // edit. Only the Cancel mark in the header and the missing aging row tell the two states
        // apart.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SubTransactions WHERE TranNo = ?"), {tranNo}),
                  c.tranType == 35 ? 4 : 3);
        EXPECT_EQ(openBalance(ledgerKind, 7), Money::units(2000));

        // Deleted: no child row of the note is left.
        f->RetBttn->click();
        // Deleting asks for confirmation, so the answer has to be waiting before the button is
        // clicked.
        svc.queueAnswer(ui::Button::Yes);
        f->DelBttn->click();
        EXPECT_EQ(documents(c.tranType), 0);
        // A single bound value serves all four counts through ?1. Both aging tables are included
        // for either kind of note, so a row left in the wrong one would show as well.
        EXPECT_EQ(count(QStringLiteral("SELECT (SELECT COUNT(*) FROM StockFlow WHERE TranNo = ?1) + "
                                       "(SELECT COUNT(*) FROM SubTransactions WHERE TranNo = ?1) + "
                                       "(SELECT COUNT(*) FROM AgingDr WHERE TranNo = ?1) + "
                                       "(SELECT COUNT(*) FROM AgingCr WHERE TranNo = ?1)"),
                        {tranNo}),
                  0);
        f->close();
    }
}

// One step of a walk through the checks. Steps build on each other: apply first puts right what
// the step before had wrong and then brings in the next fault, so they cannot be reordered or run
// alone.
struct Step {
    const char* change;
    std::function<void(EntryForm*)> apply;
    const char* refusal; // empty: saved
};

// Starting from an empty note and putting right one thing at a time, each save gives the
// next check's refusal, in order, and writes nothing; the last one saves.
void walkChecks(EntryForm* f, const std::vector<Step>& steps, const std::function<qint64()>& rows,
                ui::ScriptedService& svc)
{
    for (const Step& s : steps) {
        SCOPED_TRACE(s.change);
        // Counted afresh for each step, so that a refused save is seen to add no rows and the
        // final one to add some.
        const qint64 before = rows();
        s.apply(f);
        // A refusal for a duplicate serial leaves the focus in the serial box. Moving it away
        // before each save makes the focus check below speak of this save alone.
        f->Desc->setFocus();
        f->SaveBttn->click();
        const QString shown = svc.messages().isEmpty() ? QString()
                                                       : svc.lastMessage().title + ": " + svc.lastMessage().text;
        // The saving step must show no message at all, so a warning beside a successful save would
        // fail too.
        if (QString::fromLatin1(s.refusal).isEmpty()) {
            EXPECT_EQ(shown, "");
            EXPECT_GT(rows(), before);
        } else {
            EXPECT_EQ(shown, QStringLiteral("Cannot Save: ") + QString::fromLatin1(s.refusal));
            EXPECT_EQ(rows(), before);
            // Only the duplicate serial takes the focus to the serial box.
            EXPECT_EQ(f->DocNo->hasFocus(), QString::fromLatin1(s.refusal).startsWith("This Serial No."));
            EXPECT_TRUE(f->AddMode);
            // After a refusal the form must still be open to correction: still a new note, with
            // Save usable, as the next step clicks it again.
            EXPECT_TRUE(f->SaveBttn->isEnabled());
        }
        // Drops the message just checked, or the next step would find it and take it for its own.
        svc.clearRecords();
    }
}

TEST_F(ReturnSave, CreditNoteChecksInOrder)
{
    // Serial 1 is taken by a return, so the form must offer 2, even though a document of another
    // type already has that number.
    db.addDocument(35, 1, QDate(2026, 8, 1));
    db.addDocument(32, 2, QDate(2026, 8, 1)); // an invoice's serial is no return's
    auto* f = openSale();
    ASSERT_TRUE(f);
    // Qt gives the keyboard focus only within an active window, and walkChecks relies on
    // hasFocus().
    activate();
    ASSERT_EQ(f->DocNo->text(), "2");
    // One carton at 400 less 5 percent gives a net of 380, the figure on which the last three
    // steps turn.
    ASSERT_TRUE(typeCell(f, 0, ItemCodeCol, QStringLiteral("SOAP12")));
    ASSERT_TRUE(typeCell(f, 0, CrtnCol, QStringLiteral("1")));
    // The year runs from 1 July 2026 to 30 June 2027. One day outside is refused at either end,
    // and the last day itself is kept for the final save. The 19-digit serial would still fit a
    // 64-bit integer, so it is the number of digits that is limited. At the end 380.01 paid
    // against 380 is refused, a discount of 400 would make the net -20, and exactly 380 is
    // accepted.
    const std::vector<Step> steps{
        {"serial of another return", [](EntryForm* f) { f->DocNo->setText("1"); },
         "This Serial No. already exists. Saving this would create duplicate values."},
        {"date a day early", [](EntryForm* f) { f->DocNo->setText("2"); f->TrDate->setDate(QDate(2026, 6, 30)); },
         "Transaction date cannot be before starting date of financial year."},
        {"date a day late", [](EntryForm* f) { f->TrDate->setDate(QDate(2027, 7, 1)); },
         "Transaction date cannot be after ending date of financial year."},
        {"empty serial", [](EntryForm* f) { f->TrDate->setDate(QDate(2027, 6, 30)); f->DocNo->setText(""); },
         "Serial number must be a numeric figure."},
        {"serial of 19 digits", [](EntryForm* f) { f->DocNo->setText("1234567890123456789"); },
         "Serial number is too long: it can have at most 18 digits."},
        {"empty invoice number", [](EntryForm* f) { f->DocNo->setText("2"); },
         "Sale invoice number must be a numeric figure."},
        {"invoice number of 23 digits", [](EntryForm* f) { f->D1->setText("12345678901234567890123"); },
         "Sale invoice number is too long: it can have at most 18 digits."},
        {"invoice number not whole", [](EntryForm* f) { f->D1->setText("7.5"); },
         "Sale invoice number must be a numeric figure."},
        {"no income account", [](EntryForm* f) { f->D1->setText("99"); f->IncomeCode->setText("123"); },
         "Select a correct income account."},
        {"no customer", [](EntryForm* f) { f->IncomeCode->setText("40001002"); },
         "Select a correct customer. You may select Account Code '12001001' for a Walk-in (Cash) Customer."},
        {"walk-in customer with a balance", [](EntryForm* f) { f->PartyCodeTxt->setText("12001001"); },
         "Select a correct customer to give credit for balance amount. Credit cannot be given to a Walk-in (Cash) "
         "Customer."},
        {"no location", [this](EntryForm* f) {
             // With nothing paid the whole 380 is owed, which the walk-in account may not carry. A
             // named customer may, so the walk gets past that check and reaches the location.
             f->PartyCodeTxt->setText(QString::number(customer));
             f->LocationList->setEditText("Back Yard");
         },
         "Select a correct location of inventory."},
        {"unknown employee", [](EntryForm* f) { f->LocationList->setCurrentIndex(0); f->EmpList->setEditText("Nobody"); },
         "Select a correct employee or leave it blank if you do not want to save an employee reference."},
        {"credit days not a number", [](EntryForm* f) { f->EmpList->setEditText(""); f->Terms->setText("thirty"); },
         "Credit days must be a numeric figure."},
        {"paid back a cent more than the net", [](EntryForm* f) { f->Terms->setText("30"); f->Received->setText("380.01"); },
         "Amount paid cannot be greater then the total payable."},
        {"discount beyond the lines", [](EntryForm* f) { f->Received->setText("0"); f->Discount->setText("400"); },
         "Net total cannot be less than zero."},
        {"the net paid back in full", [](EntryForm* f) { f->Discount->setText("0"); f->Received->setText("380"); },
         ""},
    };
    walkChecks(f, steps, [this] { return rowsWritten(); }, svc);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE TranType = 35 AND DocNo = 2")), 1);
    // The employee box was emptied on the way, and a blank employee is stored as 0. The helper
    // returns the value selected, not a number of rows.
    EXPECT_EQ(count(QStringLiteral("SELECT EmpID FROM Transactions WHERE TranType = 35 AND DocNo = 2")), 0);
}

TEST_F(ReturnSave, DebitNoteChecksInOrder)
{
    // Set up as for the credit note, with 25 as the return's type: the document of type 22 holding
    // serial 2 must not block that number.
    db.addDocument(25, 1, QDate(2026, 8, 1));
    db.addDocument(22, 2, QDate(2026, 8, 1));
    auto* f = openPurchase();
    ASSERT_TRUE(f);
    activate();
    ASSERT_EQ(f->DocNo->text(), "2");
    ASSERT_TRUE(typeCell(f, 0, ItemCodeCol, QStringLiteral("RICE10")));
    ASSERT_TRUE(typeCell(f, 0, CrtnCol, QStringLiteral("2")));
    // This walk ends on the first day of the year, 1 July 2026, so the two walks together show
    // both end dates accepted. The long purchase number has the value 55, but its leading zeros
    // count towards the 18 digits. Two bags at 150 make 300: receiving 301 is refused, carriage of
    // -300.01 brings the net to -0.01 and is refused, and -300 gives a net of exactly zero, which
    // may be saved.
    const std::vector<Step> steps{
        {"serial of another return", [](EntryForm* f) { f->DocNo->setText("1"); },
         "This Serial No. already exists. Saving this would create duplicate values."},
        {"date a day early", [](EntryForm* f) { f->DocNo->setText("2"); f->TrDate->setDate(QDate(2026, 6, 30)); },
         "Transaction date cannot be before starting date of financial year."},
        {"date a day late", [](EntryForm* f) { f->TrDate->setDate(QDate(2027, 7, 1)); },
         "Transaction date cannot be after ending date of financial year."},
        {"serial not a number", [](EntryForm* f) { f->TrDate->setDate(QDate(2026, 7, 1)); f->DocNo->setText("2a"); },
         "Serial number must be a numeric figure."},
        {"purchase number not a number", [](EntryForm* f) { f->DocNo->setText("2"); f->D2->setText("abc"); },
         "Purchase number must be a numeric figure."},
        {"purchase number of 23 digits", [](EntryForm* f) { f->D2->setText("00000000000000000000055"); },
         "Purchase number is too long: it can have at most 18 digits."},
        {"no vendor invoice", [](EntryForm* f) { f->D2->setText("55"); },
         "Select correct vendor invoice number."},
        {"no expense account", [](EntryForm* f) { f->D1->setText("KT-9"); f->IncomeCode->setText(""); },
         "Select a correct expense account."},
        {"no vendor", [](EntryForm* f) { f->IncomeCode->setText("50001003"); },
         "Select a correct vendor. You may select Account Code '21001001' for a Retail / Cash Purchase Return."},
        {"cash vendor with a balance", [](EntryForm* f) { f->PartyCodeTxt->setText("21001001"); },
         "Select a correct vendor to give debit for balance amount. Debit cannot be given to a Retail / Cash "
         "Purchase account."},
        {"no location", [this](EntryForm* f) {
             // A real vendor may owe the balance that the cash account was refused, so the next
             // thing to fail is the empty location.
             f->PartyCodeTxt->setText(QString::number(vendor));
             f->LocationList->setEditText("");
         },
         "Select a correct location of inventory."},
        {"unknown employee", [](EntryForm* f) { f->LocationList->setCurrentIndex(0); f->EmpList->setEditText("Nobody"); },
         "Select a correct employee or leave it blank if you do not want to save an employee reference."},
        {"credit days empty", [](EntryForm* f) { f->EmpList->setCurrentIndex(0); f->Terms->setText(""); },
         "Credit days must be a numeric figure."},
        {"paid back more than the net", [](EntryForm* f) { f->Terms->setText("0"); f->Received->setText("301"); },
         "Amount received cannot be greater then the total receivable."},
        {"carriage below the lines", [](EntryForm* f) { f->Received->setText("0"); f->Carriage->setText("-300.01"); },
         "Net total cannot be less than zero."},
        {"a net of zero", [](EntryForm* f) { f->Carriage->setText("-300"); }, ""},
    };
    walkChecks(f, steps, [this] { return rowsWritten(); }, svc);
    // A net of zero is saved as 0, and the next line finds the employee picked from the top of the
    // list, stored under the number 2.
    EXPECT_EQ(count(QStringLiteral("SELECT tramount FROM Transactions WHERE TranType = 25 AND DocNo = 2")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT EmpID FROM Transactions WHERE TranType = 25 AND DocNo = 2")), 2);
}

// Ctrl+S pressed while still typing in a box whose leaving fills the form leaves the box first,
// as a click on Save does: the leaving fills (the returned bill's number the vendor's invoice
// number, the returned invoice's number its date) and the save stops there, nothing written,
// so that the user sees what was filled; the next Ctrl+S saves it.
TEST_F(ReturnSave, CtrlSInABoxWhoseLeavingFillsTheFormShowsTheFillAndTheNextSaveWritesIt)
{
    addReturnedDocuments();
    struct Case {
        const char* name;
        bool purchase;
        // A plain function pointer is enough, as the lambdas capture nothing. The box is looked up
        // only once the form is open, since it does not exist when the table is built.
        QWidget* (*box)(EntryForm* f);
        const char* typed;
        QStringList saved; // D1, D1Date, D2, D2Date, TranDate
    };
    // One typed 7 in either case. As the purchase number it brings in the vendor's invoice KT-77
    // and both dates; as the invoice number it brings in the invoice's date and leaves D2 empty.
    // The note's own date stays 2026-12-12 and must not be replaced by the date of the returned
    // document.
    const Case cases[] = {
        {"debit note, purchase number", true, [](EntryForm* f) -> QWidget* { return f->D2; }, "7",
         {"KT-77", "01-11-2026", "7", "02-11-2026", "2026-12-12"}},
        {"credit note, invoice number", false, [](EntryForm* f) -> QWidget* { return f->D1; }, "7",
         {"7", "03-11-2026", "", "", "2026-12-12"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The two forms have different types, so both arms are cast to the common base for the
        // conditional to compile.
        EntryForm* f = c.purchase ? static_cast<EntryForm*>(openPurchase()) : static_cast<EntryForm*>(openSale());
        ASSERT_TRUE(f);
        activate();
        const int tranType = c.purchase ? 25 : 35;
        const qint64 before = documents(tranType);
        type(f->PartyCodeTxt, QString::number(c.purchase ? vendor : customer));
        ASSERT_TRUE(typeCell(f, 0, ItemCodeCol, c.purchase ? QStringLiteral("rice10") : QStringLiteral("soap12")));
        ASSERT_TRUE(typeCell(f, 0, CrtnCol, QStringLiteral("2")));
        QWidget* box = c.box(f);
        // Focus is set as if by the Tab key, and the text is selected so that typing replaces what
        // the box held.
        box->setFocus(Qt::TabFocusReason);
        if (auto* text = qobject_cast<QLineEdit*>(box))
            text->selectAll();
        // Keys go to whatever holds the focus, as they would for a user, so a box that failed to
        // take the focus would show up here.
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.typed));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        // The first Ctrl+S has filled the form and stopped without a message. The focus is back in
        // the same box, so the second one can be pressed without touching anything else.
        EXPECT_EQ(documents(tranType), before);
        EXPECT_EQ(QApplication::focusWidget(), box);
        // The box is left again, but its number has not changed since the fill, so this time the
        // save goes through.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(svc.messages().isEmpty()) << lastMessage().toStdString();
        ASSERT_EQ(documents(tranType), before + 1);
        EXPECT_EQ(row(QStringLiteral("SELECT D1, D1Date, D2, D2Date, TranDate FROM Transactions WHERE TranNo = ?"),
                      lastDocument(tranType)),
                  c.saved);
        svc.clearRecords();
    }

    // A purchase number that is no number is kept as typed and refused by the save, which says
    // why and writes nothing.
    auto* f = openPurchase();
    activate();
    const qint64 before = documents(25);
    type(f->PartyCodeTxt, QString::number(vendor));
    ASSERT_TRUE(typeCell(f, 0, ItemCodeCol, QStringLiteral("rice10")));
    ASSERT_TRUE(typeCell(f, 0, CrtnCol, QStringLiteral("2")));
    f->D2->setFocus(Qt::TabFocusReason);
    f->D2->selectAll();
    QTest::keyClicks(f->D2, QStringLiteral("D2"));
    QTest::keyClick(f->D2, Qt::Key_S, Qt::ControlModifier);
    // Here a single Ctrl+S is enough to reach the checks and be refused; there is no silent stop
    // first, as there was after a fill.
    EXPECT_EQ(lastMessage(), "Cannot Save: Purchase number must be a numeric figure.");
    EXPECT_EQ(documents(25), before);
    // The text must stay as typed, so that the user can see and correct the value the message
    // speaks of.
    EXPECT_EQ(f->D2->text(), "D2");
}

} // namespace

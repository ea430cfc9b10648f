// Saving purchase bills through the form: the checks in their order, what a save writes
// (header, lines, ledger lines, the payable), editing, cancelling and deleting.

#include "PurchaseBillFixture.h"

#include "vouchers/common/AgingBalance.h"

namespace {

using namespace vouchers;
using text::Money;

// One posted line as the tests compare it. Amounts stay raw integers so that equality is exact,
// and -1 keeps a NULL side apart from a posted zero, which the bill of nothing relies on.
struct LedgerRow {
    qint64 accCode;
    QString accName;
    QString desc;
    qint64 debit;  // raw ten-thousandths; -1: NULL
    qint64 credit;
    bool operator==(const LedgerRow&) const = default;
};

// Lets GoogleTest print readable rows when a ledger comparison fails.
std::ostream& operator<<(std::ostream& os, const LedgerRow& r)
{
    return os << r.accCode << " " << r.accName.toStdString() << " | " << r.desc.toStdString() << " | " << r.debit
              << " | " << r.credit;
}

class PurchaseBillSave : public PurchaseBillTest {
protected:
    // Reads the lines in Serial order, so comparing with a list checks the posting order as well
    // as the content.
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
    // Takes the highest TranNo among the purchase bills as the latest one, so call it right after
    // the save in question. With no bill at all MAX gives NULL, not a number.
    qint64 lastBill() { return count(QStringLiteral("SELECT MAX(TranNo) FROM Transactions WHERE TranType = 22")); }
    std::vector<AgingBalance> payables(bool openOnly = false)
    {
        return agingBalances(db.conn(), {AgingLedger::Payables, 1, std::nullopt, openOnly});
    }
};

// Amounts are stored as whole ten-thousandths: 67.50 rupees is 675000, and 4475 * R is 44750000.
constexpr qint64 R = 10000; // raw units of one rupee

TEST_F(PurchaseBillSave, WorkedExampleWritesHeaderLinesBalancedLedgerAndPayable)
{
    auto* f = openForm();
    ASSERT_TRUE(f);
    enterWorkedBill(f);
    EXPECT_EQ(f->PartyNameTxt->text(), "Karachi Traders");
    EXPECT_EQ(f->PartyAddress->text(), "4 Bolton Market");
    EXPECT_EQ(f->Terms->text(), "45");
    EXPECT_EQ(f->EmpList->currentText(), ""); // a vendor names no employee
    EXPECT_EQ(cell(f, 0, ItemCodeCol), "TEA24");
    // 5 cartons of 24 pieces are 120 pieces; the 5 free pieces are counted apart, in the next
    // column.
    EXPECT_EQ(cell(f, 0, CrtnPcsCol), "120");
    EXPECT_EQ(cell(f, 0, BonusPcsCol), "5.0000");
    EXPECT_EQ(cell(f, 0, QuantityCol), "5.20833333333333"); // kept unrounded, shown at "0.00"
    EXPECT_EQ(cell(f, 0, RateCol), "900");
    EXPECT_EQ(cell(f, 0, DiscAmtCol), "67.50");
    EXPECT_EQ(f->TCtn->text(), "5.0000");
    EXPECT_EQ(f->TBonus->text(), "0.2083");
    EXPECT_EQ(f->GrTot->text(), "4500.00");
    EXPECT_EQ(f->Disc->text(), "67.50");
    EXPECT_EQ(f->TExc->text(), "4432.50");
    EXPECT_EQ(f->GTotal->text(), "4400.00");
    EXPECT_EQ(f->NetTotal->text(), "4475.00");
    EXPECT_EQ(f->Balance->text(), "2475.00");
    EXPECT_EQ(f->AmtWords->text(), "Rupees four thousand, four hundred seventy-five and 00/100 only.");

    f->SaveBttn->click();
    ASSERT_EQ(svc.messages().size(), 0) << lastMessage().toStdString();
    ASSERT_EQ(bills(), 1);
    const qint64 tranNo = lastBill();
    // The form has already been cleared for serial 2, yet it still knows which transaction it
    // saved last.
    EXPECT_EQ(f->LastSavedTranNo, tranNo);
    EXPECT_TRUE(f->AddMode);
    EXPECT_EQ(f->DocNo->text(), "2");

    const auto h = db.conn().select(
        QStringLiteral("SELECT DocNo, TranDate, DueDate, Nature, partycode, partycode2, text1, D1, Discount, Tax1, Tax2, "
                       "AdditionalTax, carriage, tramount, Received, Balance, WordsAmt, LocationFrom, LocationTo, "
                       "Cancel, EmpID FROM Transactions WHERE TranNo = ?"),
        {tranNo});
    ASSERT_EQ(h.rows.size(), 1u);
    const auto& r = h.rows.front();
    // Due date: 12 December plus 45 days is 26 January. The tax columns carry quantities here:
    // Tax1 is 5.2083 rounded to 5.21 (52100), Tax2 the 5 cartons (50000), AdditionalTax the free
    // 0.2083 (2083). The order must follow the SELECT above.
    const QVariantList expected{1,       "2026-12-12", "2027-01-26", "45",     50001002, vendor, "Karachi Traders",
                                "KT-881", 325000,       52100,        50000,    2083,     750000, 44750000,
                                20000000, 24750000,     "four thousand, four hundred seventy-five and 00/100 only.",
                                1,       1,            0,            0};
    // Compared as text, because the database may hand back another integer type than the literals
    // in the list have.
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(r.at(i).toString(), expected.at(i).toString()) << "column " << i;

    const auto line = db.conn().select(
        QStringLiteral("SELECT Serial, ItemCode, StockIn, StockOut IS NULL, Rate, GrossAmt, DiscAmt, ItemValue, LocationID "
                       "FROM StockFlow WHERE TranNo = ?"),
        {tranNo});
    ASSERT_EQ(line.rows.size(), 1u);
    EXPECT_EQ(line.rows[0].at(0).toInt(), 1);
    EXPECT_EQ(line.rows[0].at(1).toString(), "TEA24");
    // Free pieces enter the stock too, while the gross amount below is charged on the 5 paid
    // cartons alone: 5 x 900 = 4500.
    EXPECT_DOUBLE_EQ(line.rows[0].at(2).toDouble(), 5.0 + 5.0 / 24); // 5 cartons and 5 of 24 pieces free
    EXPECT_EQ(line.rows[0].at(3).toInt(), 1);
    EXPECT_EQ(line.rows[0].at(4).toLongLong(), 900 * R);
    EXPECT_EQ(line.rows[0].at(5).toLongLong(), 4500 * R);
    EXPECT_EQ(line.rows[0].at(6).toLongLong(), 675000);
    EXPECT_EQ(line.rows[0].at(7).toLongLong(), 44325000);
    EXPECT_EQ(line.rows[0].at(8).toInt(), 1);

    // The trailing space is part of the stored description. Quantities keep four decimals, while
    // amounts drop their trailing zeros, so 4432.50 reads 4432.5.
    const QString items = QStringLiteral("(Green Tea - (5.0000+0.2083)Ctn @Rs.900 =Rs.4432.5) ");
    const QString remarks = QStringLiteral("Karachi Traders - December stock");
    // Purchases are debited with the gross 4500, not the net. Both discounts go into one credit of
    // 67.50 + 32.50 = 100, and carriage has its own debit. The vendor is credited with the full
    // 4475 and then debited with the 2000 paid, against cash.
    const std::vector<LedgerRow> want{
        {50001002, "Purchases", "Karachi Traders - " + items, 4500 * R, -1},
        {vendor, "Karachi Traders", items, -1, 4475 * R},
        {vendor, "Karachi Traders", "Amount Paid", 2000 * R, -1},
        {10001001, "Cash in Hand", "Karachi Traders - Invoice No 1", -1, 2000 * R},
        {50001007, "Discounts Received", remarks, -1, 100 * R},
        {50001004, "Carriage & Freight Inwards", remarks, 75 * R, -1},
    };
    EXPECT_EQ(ledger(tranNo), want);
    // Repeats the balance check on the stored rows: 4500 + 2000 + 75 against 4475 + 2000 + 100.
    EXPECT_EQ(count("SELECT SUM(Debit) FROM SubTransactions WHERE TranNo = ?", {tranNo}), 6575 * R);
    EXPECT_EQ(count("SELECT SUM(Credit) FROM SubTransactions WHERE TranNo = ?", {tranNo}), 6575 * R);

    const auto aging = db.conn().select(
        QStringLiteral("SELECT DocNo, DocNo2, VendorInvNo, TranDate, TranDate2, PartyCode, TranType, TrAmount, \"Return\", "
                       "Payment, WHTaxRt, WHTax, Discount, AdvAdj, TotPayment, FYID FROM AgingCr WHERE TranNo = ?"),
        {tranNo});
    ASSERT_EQ(aging.rows.size(), 1u);
    const QVariantList agingWant{1, 1, "KT-881", "2026-12-12", "2026-12-12", vendor, 22, 4475 * R, 0,
                                 2000 * R, 0, 0, 0, 0, 2000 * R, 1};
    for (int i = 0; i < agingWant.size(); ++i)
        EXPECT_EQ(aging.rows[0].at(i).toString(), agingWant.at(i).toString()) << "column " << i;
    const auto open = payables();
    ASSERT_EQ(open.size(), 1u);
    // The open balance is the bill less what was paid with it, 4475 - 2000.
    EXPECT_EQ(open[0].balance, Money::units(2475));
}

TEST_F(PurchaseBillSave, EditPaysInFullThenCancelDropsThePayableThenDeleteRemovesAll)
{
    auto* f = openForm();
    ASSERT_TRUE(f);
    // Taken before the first save, so that the comparison after the delete covers everything that
    // the save, the edit and the cancel wrote.
    const qint64 before = rowsWritten();
    enterWorkedBill(f);
    f->SaveBttn->click();
    ASSERT_EQ(svc.messages().size(), 0) << lastMessage().toStdString();
    const qint64 tranNo = lastBill();
    // The highest ledger serial of the first save. After the edit no row may have a serial up to
    // this one, which tells deleted and newly inserted rows from rows updated in place.
    const qint64 firstSerial = count("SELECT MAX(Serial) FROM SubTransactions WHERE TranNo = ?", {tranNo});

    // Edit: paid in full; the ledger is written anew and the bill is no longer open.
    f->RetBttn->click();
    ASSERT_FALSE(f->AddMode);
    EXPECT_EQ(f->Received->text(), "2000.00");
    EXPECT_EQ(f->PartyBal->text(), "2475.00 Cr");
    type(f->Received, QStringLiteral("4475"));
    // Moving the focus away ends the entry in the amount box; the balance is read after that.
    f->Desc->setFocus();
    EXPECT_EQ(f->Balance->text(), "0.00");
    f->SaveBttn->click();
    ASSERT_EQ(svc.messages().size(), 0) << lastMessage().toStdString();
    EXPECT_EQ(bills(), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SubTransactions WHERE TranNo = ? AND Serial <= ?", {tranNo, firstSerial}), 0);
    // Still six lines, as the same kinds of posting apply; paying in full changes the amounts of
    // the payment and cash lines, not their number.
    EXPECT_EQ(count("SELECT COUNT(*) FROM SubTransactions WHERE TranNo = ?", {tranNo}), 6);
    EXPECT_EQ(count("SELECT TotPayment FROM AgingCr WHERE TranNo = ?", {tranNo}), 4475 * R);
    EXPECT_TRUE(payables(true).empty());
    // The edit marks its user without losing the one who added the bill.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Transactions WHERE TranNo = ? AND UserEdited = 1 AND UserAdded = 1", {tranNo}), 1);

    // Cancel: the ledger and lines stay, the payable goes.
    f->RetBttn->click();
    f->CancelOption->click();
    f->SaveBttn->click();
    ASSERT_EQ(svc.messages().size(), 0) << lastMessage().toStdString();
    EXPECT_EQ(count("SELECT Cancel FROM Transactions WHERE TranNo = ?", {tranNo}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SubTransactions WHERE TranNo = ?", {tranNo}), 6);
    EXPECT_EQ(count("SELECT COUNT(*) FROM StockFlow WHERE TranNo = ?", {tranNo}), 1);
    // Counts the whole table, not just this bill, so a payable left under another number would
    // show up too.
    EXPECT_EQ(count("SELECT COUNT(*) FROM AgingCr"), 0);

    // Delete asks with the serial and removes every row.
    f->RetBttn->click();
    EXPECT_TRUE(f->CancelOption->isChecked());
    // The answer has to be queued before the click, because the question is asked and answered
    // while the click is being handled.
    svc.queueAnswer(ui::Button::Yes);
    f->DelBttn->click();
    EXPECT_EQ(svc.lastMessage().title, "Delete Confirmation");
    EXPECT_EQ(svc.lastMessage().defaultButton, ui::Button::No);
    EXPECT_EQ(svc.lastMessage().text,
              "Are you sure, you want to delete this transaction, Serial No. 1? Deleting this transaction will remove "
              "all the ledger entries in accounts relating to this transaction.");
    EXPECT_EQ(rowsWritten(), before);
    EXPECT_TRUE(f->AddMode);
    // Serial 1 is free again once the bill is gone, so the cleared form offers it anew.
    EXPECT_EQ(f->DocNo->text(), "1");
}

TEST_F(PurchaseBillSave, EveryCheckRefusesInItsOrderAndWritesNothing)
{
    // Occupies serial 1 for the duplicate check. It is a purchase bill as well, which is why the
    // test ends with two bills.
    db.addDocument(22, 1, QDate(2026, 8, 1));
    auto* f = openForm();
    ASSERT_TRUE(f);
    // QWidget::hasFocus() is true only in an active window, and the focus checks in the loop
    // depend on it.
    activate();
    ASSERT_TRUE(typeCell(f, 0, ItemCodeCol, QStringLiteral("TEA24")));
    ASSERT_TRUE(typeCell(f, 0, CrtnCol, QStringLiteral("1")));
    const qint64 before = rowsWritten();

    // Each step: the state that fails, the message expected, then the repair.
    struct Step {
        // Puts the form into the failing state for this message. From the second step on it
        // usually first repairs what the step before broke, so the steps build on one another and
        // cannot be reordered or run singly.
        QString message;
        std::function<void()> breakIt;
    };
    // Several faults are present at once, which is what proves the order. The expense account is
    // emptied in the first step but reported in the sixth; the serial is emptied in the second and
    // reported in the fourth, after both date checks. 30 June 2027, the last day of the year, is
    // accepted.
    const std::vector<Step> steps{
        {"This Serial No. already exists. Saving this would create duplicate values.",
         [&] { type(f->DocNo, "1"); type(f->IncomeCode, ""); }},
        {"Transaction date cannot be before starting date of financial year.",
         [&] { type(f->DocNo, ""); f->TrDate->setDate(QDate(2026, 6, 30)); }},
        {"Transaction date cannot be after ending date of financial year.",
         [&] { f->TrDate->setDate(QDate(2027, 7, 1)); }},
        {"Serial number must be a numeric figure.", [&] { f->TrDate->setDate(QDate(2027, 6, 30)); }},
        {"Select correct vendor invoice number.", [&] { type(f->DocNo, "2"); }},
        {"Select a correct expense account.", [&] { type(f->D1, "X"); }},
        {"Select a correct vendor. You may select Account Code '21001001' for a Retail / Cash Purchase.",
         [&] { type(f->IncomeCode, "50001002"); }},
        {"Select a correct vendor to give credit for balance amount. Credit cannot be given to a Retail / Cash "
         "Purchase Account.",
         [&] { type(f->PartyCodeTxt, "21001001"); }},
        {"Select a correct location of inventory.",
         [&] { type(f->PartyCodeTxt, QString::number(vendor)); f->LocationList->setEditText("Nowhere"); }},
        {"Select a correct employee or leave it blank if you do not want to save an employee reference.",
         [&] { f->LocationList->setCurrentIndex(f->LocationList->findText("Main Store")); f->EmpList->setEditText("Nobody"); }},
        {"Credit days must be a numeric figure.", [&] { f->EmpList->setEditText(""); type(f->Terms, "abc"); }},
        {"Credit days must be a whole number from 0 to 3650.", [&] { type(f->Terms, "2920000"); }},
        {"Credit days must be a whole number from 0 to 3650.", [&] { type(f->Terms, "-45"); }},
        {"Amount paid cannot be greater then the total payable.", [&] { type(f->Terms, "30"); type(f->Received, "900"); }},
        // An additional discount above the goods: a net total of (13.50).
        {"Net total cannot be less than zero.", [&] { type(f->Received, "0"); type(f->Discount, "900"); }},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        steps[i].breakIt();
        f->Desc->setFocus();
        // Drops the message of the step before, so that exactly one message must come from this
        // save.
        svc.clearRecords();
        f->SaveBttn->click();
        ASSERT_EQ(svc.messages().size(), 1);
        EXPECT_EQ(svc.lastMessage().title, "Cannot Save");
        EXPECT_EQ(svc.lastMessage().text, steps[i].message);
        // The baseline was taken before the loop, so a row written by any earlier refused save
        // would fail here as well.
        EXPECT_EQ(rowsWritten(), before);
        EXPECT_TRUE(f->AddMode);
        if (i == 0) {
            EXPECT_TRUE(f->DocNo->hasFocus());
        }
        // Credit days out of range: back in their box.
        if (steps[i].message.startsWith("Credit days must be a whole")) {
            EXPECT_TRUE(f->Terms->hasFocus());
        }
    }
    // The vendor's typed amount stays; at the net total the bill saves.
    type(f->Discount, "0");
    f->Desc->setFocus();
    EXPECT_EQ(f->NetTotal->text(), "886.50");
    // One carton is 900 less 1.5 percent, 13.50, which leaves 886.50. Paying exactly that is
    // allowed, whereas the 900 tried in the loop was above it.
    type(f->Received, "886.50");
    f->Desc->setFocus();
    svc.clearRecords();
    f->SaveBttn->click();
    EXPECT_EQ(svc.messages().size(), 0) << lastMessage().toStdString();
    EXPECT_EQ(bills(), 2);
    EXPECT_EQ(count("SELECT DocNo FROM Transactions WHERE TranNo = ?", {lastBill()}), 2);
}

TEST_F(PurchaseBillSave, CashVendorTypesTheAmountPaidAndPostsFourLines)
{
    auto* f = openForm();
    ASSERT_TRUE(f);
    type(f->PartyCodeTxt, QStringLiteral("21001001"));
    type(f->D1, QStringLiteral("C-1"));
    ASSERT_TRUE(typeCell(f, 0, ItemCodeCol, QStringLiteral("TEA24")));
    // The discount rate is emptied before the cartons are typed, so the net total is simply 2 x
    // 900 = 1800.
    ASSERT_TRUE(typeCell(f, 0, DiscRateCol, QString()));
    ASSERT_TRUE(typeCell(f, 0, CrtnCol, QStringLiteral("2")));
    f->Desc->setFocus();
    // Nothing fills the amount paid for the cash vendor.
    EXPECT_EQ(f->Received->text(), "0.00");
    EXPECT_EQ(f->Balance->text(), "1800.00");
    type(f->Received, QStringLiteral("1800"));
    f->Desc->setFocus();
    f->SaveBttn->click();
    ASSERT_EQ(svc.messages().size(), 0) << lastMessage().toStdString();
    const qint64 tranNo = lastBill();
    const auto rows = ledger(tranNo);
    // Purchases, vendor, amount paid and cash. With no discount and no carriage there are no lines
    // for those accounts.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[2].desc, "Amount Paid");
    EXPECT_EQ(rows[3].accCode, 10001001);
    // A bill paid at once still gets its payable row, with nothing left open on it.
    EXPECT_EQ(count("SELECT TrAmount - TotPayment FROM AgingCr WHERE TranNo = ?", {tranNo}), 0);
}

TEST_F(PurchaseBillSave, NegativeCarriageAndDiscountPostOnTheOtherSideAndZeroBillKeepsTwoLines)
{
    // Without the item's purchase discount the bills below come to round amounts, and a discount
    // line can stem only from the additional discount. The lists are reloaded before the form
    // opens so that it works with the new rate.
    db.conn().execute(QStringLiteral("UPDATE StockLevel3 SET DiscRateP = 0"));
    reloadLists();
    auto* f = openForm();
    ASSERT_TRUE(f);
    activate();
    type(f->PartyCodeTxt, QString::number(vendor));
    type(f->D1, QStringLiteral("N-1"));
    type(f->Carriage, QStringLiteral("-5"));
    f->Desc->setFocus();
    // An amount below zero is shown in brackets, with a leading space.
    EXPECT_EQ(f->Carriage->text(), " (5.00)");
    // Without goods that is a net total below zero: refused, nothing written.
    f->SaveBttn->click();
    ASSERT_EQ(svc.messages().size(), 1);
    EXPECT_EQ(lastMessage(), "Cannot Save: Net total cannot be less than zero.");
    EXPECT_EQ(bills(), 0);
    // A bill of nothing saves its two lines.
    svc.clearRecords();
    type(f->Carriage, QStringLiteral("0"));
    f->Desc->setFocus();
    f->SaveBttn->click();
    ASSERT_EQ(svc.messages().size(), 0) << lastMessage().toStdString();
    auto rows = ledger(lastBill());
    ASSERT_EQ(rows.size(), 2u);
    // The amount is a posted 0 and the other side is NULL, not the reverse. With no items the
    // description ends after the separator.
    EXPECT_EQ(rows[0], (LedgerRow{50001002, "Purchases", "Karachi Traders - ", 0, -1}));
    EXPECT_EQ(rows[1], (LedgerRow{vendor, "Karachi Traders", "", -1, 0}));

    // Carriage below zero on goods of 900: carriage credited.
    type(f->PartyCodeTxt, QString::number(vendor));
    type(f->D1, QStringLiteral("N-3"));
    ASSERT_TRUE(typeCell(f, 0, ItemCodeCol, QStringLiteral("TEA24")));
    ASSERT_TRUE(typeCell(f, 0, CrtnCol, QStringLiteral("1")));
    type(f->Carriage, QStringLiteral("-5"));
    f->Desc->setFocus();
    f->SaveBttn->click();
    ASSERT_EQ(svc.messages().size(), 0) << lastMessage().toStdString();
    rows = ledger(lastBill());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].accCode, 50001002);
    // The vendor is owed 900 - 5 = 895. Purchases stay at 900 in debit, so the 5 goes to the
    // credit of carriage and both sides make 900. Nothing was paid, hence no payment and cash
    // lines. One free piece of 24 is 0.0417 of a carton.
    EXPECT_EQ(rows[1],
              (LedgerRow{vendor, "Karachi Traders", "(Green Tea - (1.0000+0.0417)Ctn @Rs.900 =Rs.900) ", -1, 895 * R}));
    EXPECT_EQ(rows[2], (LedgerRow{50001004, "Carriage & Freight Inwards", "Karachi Traders - ", -1, 5 * R}));

    // An additional discount below zero: discounts received debited.
    type(f->PartyCodeTxt, QString::number(vendor));
    type(f->D1, QStringLiteral("N-2"));
    ASSERT_TRUE(typeCell(f, 0, ItemCodeCol, QStringLiteral("TEA24")));
    ASSERT_TRUE(typeCell(f, 0, CrtnCol, QStringLiteral("1")));
    f->Discount->setFocus();
    // A bracketed number is read as negative, so this discount raises the bill by 10 instead of
    // lowering it.
    f->Discount->setText(QStringLiteral("(10)"));
    f->Desc->setFocus();
    f->SaveBttn->click();
    ASSERT_EQ(svc.messages().size(), 0) << lastMessage().toStdString();
    rows = ledger(lastBill());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2], (LedgerRow{50001007, "Discounts Received", "Karachi Traders - ", 10 * R, -1}));
}

TEST_F(PurchaseBillSave, FailureHalfWayLeavesNoRowAndTheFormAsItWas)
{
    auto* f = openForm();
    ASSERT_TRUE(f);
    const qint64 before = rowsWritten();
    enterWorkedBill(f);
    // Makes the insert of the payable fail. In SQLite, ABORT undoes just the failing statement;
    // rows written by earlier statements of the same save disappear only if the save rolls its
    // transaction back, which the row count below checks.
    db.conn().execute(QStringLiteral(
        "CREATE TRIGGER NoPayables BEFORE INSERT ON AgingCr BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"));
    f->SaveBttn->click();
    EXPECT_EQ(svc.lastMessage().title, "Cannot Save");
    // Our sentence first, then the database's reason.
    EXPECT_EQ(svc.lastMessage().text, "The purchase bill could not be saved.\n\nReason: the disk is full");
    EXPECT_EQ(rowsWritten(), before);
    EXPECT_TRUE(f->AddMode);
    // The entries must survive the failure, because the second click below saves them without
    // typing anything again.
    EXPECT_EQ(f->NetTotal->text(), "4475.00");
    EXPECT_EQ(cell(f, 0, ItemCodeCol), "TEA24");
    EXPECT_TRUE(f->SaveBttn->isEnabled());
    db.conn().execute(QStringLiteral("DROP TRIGGER NoPayables"));
    svc.clearRecords();
    f->SaveBttn->click();
    EXPECT_EQ(svc.messages().size(), 0) << lastMessage().toStdString();
    // Exactly one bill: the failed attempt left nothing behind that the repeated save would
    // double.
    EXPECT_EQ(bills(), 1);
}

} // namespace

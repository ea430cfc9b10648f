// The receipts' and payments' rules without windows: the settlement row arithmetic, the
// checks, what a save posts and how it lands in the book, and the open documents the
// settlement rows leave behind.

#include "fixtures/TestDatabase.h"
#include "platform/db/Connection.h"
#include "platform/db/Value.h"
#include "platform/text/Format.h"
#include "vouchers/cashbank/CashBankRules.h"
#include "vouchers/common/OpenDocuments.h"

#include <gtest/gtest.h>

using text::Money;
using namespace vouchers;

namespace {

// The parse result is dereferenced without a check, so the literal must be text that Money
// accepts; this helper is for amounts written in the tests, not for testing bad input.
Money m(const char* s)
{
    return *Money::parse(QString::fromLatin1(s));
}

// An unset amount prints as <empty> and so cannot pass for 0.00, and a negative one prints in
// parentheses: -99997599 comes out as (99997599.00).
QString shown(const std::optional<Money>& v)
{
    return v ? text::formatNumber(*v, u"0.00;(0.00)") : QStringLiteral("<empty>");
}

// A customer with sale invoice 12 (2,400.00 open) and a vendor with bill 7 ("B-7", 5,000.00).
class CashBankBook : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test and runs this before its body, so
    // postings of one test never reach another. Accounts come first because the documents and
    // aging rows below are entered under the codes they return.
    void SetUp() override
    {
        customer = db.addAccount(12001, QStringLiteral("Ali Traders"));
        other = db.addAccount(12001, QStringLiteral("Bano Stores"));
        vendor = db.addAccount(21001, QStringLiteral("Karachi Mills"));
        db.addSubType(110, QStringLiteral("Banks"));
        bank = db.addAccount(11001, QStringLiteral("Habib Bank"));
        fixtures::Document inv;
        inv.tranType = 32;
        inv.docNo = 12;
        inv.date = QDate(2026, 8, 3);
        inv.partyCode2 = customer;
        invoice = db.addDocument(inv);
        // The document and its aging row are separate inserts: the aging row carries the 2,400
        // that the tests find open, and it repeats the document's number and date because a
        // settlement is matched to its invoice by them.
        db.addAgingDr(invoice, customer, 32, 12, QDate(2026, 8, 3), m("2400"));
        fixtures::Document b;
        b.tranType = 22;
        b.docNo = 7;
        b.date = QDate(2026, 9, 1);
        b.partyCode2 = vendor;
        bill = db.addDocument(b);
        db.addAgingCr(bill, vendor, 22, 7, QStringLiteral("B-7"), QDate(2026, 9, 1), m("5000"));
        session.fyid = 1;
        // The date checks compare an entry with these two days, and both days themselves are
        // accepted. Invoice 12, bill 7 and the date used by receipt() lie between them.
        session.fyStart = QDate(2026, 7, 1);
        session.fyEnd = QDate(2027, 6, 30);
        session.user = 1;
    }

    // An entry that passes validation as it stands, with no settlement rows and no advance. Tests
    // alter just the part they are about; one that saves a second document of the same kind has to
    // give it another serial number.
    RecPayEntry receipt() const
    {
        RecPayEntry e;
        e.docNo = QStringLiteral("1");
        e.date = QDate(2026, 12, 12);
        e.partyCode = QString::number(customer);
        e.partyName = QStringLiteral("Ali Traders");
        e.bankCode = QString::number(bank);
        e.bankName = QStringLiteral("Habib Bank");
        // Zero passes the check as no employee chosen, whereas an unset value is refused as an
        // unknown employee.
        e.empId = 0;
        return e;
    }

    // Invoice 12 settled as the user would: the number typed, then rate 3 and discount 28.
    SettlementRow invoice12Row()
    {
        // Each edit below takes the row returned by the one before and dereferences it unchecked,
        // so this works only while invoice 12 is open and each typed value is accepted.
        const auto docs = openDocuments(db.conn(), AgingLedger::Receivables, 1, customer);
        auto r = updateCell(customerReceipts(), {}, AgingDocNoCol, QStringLiteral("12"), docs);
        // Rate 3 on 2,400 withholds 72 and leaves 2,328 in cash; the discount of 28 then brings
        // the cash to 2,300. The total stays at 2,400, so the row still settles the whole invoice.
        r = updateCell(customerReceipts(), *r, AgingRateCol, QStringLiteral("3"), docs);
        r = updateCell(customerReceipts(), *r, AgingDiscountCol, QStringLiteral("28"), docs);
        return *r;
    }

    // Builds the posting from the entry and saves it, returning the document's TranNo. With edit
    // at 0 a new document is made; otherwise the document of that TranNo is rewritten. Validation
    // is not run here, so a test that cares about it calls validateRecPay itself. The time stamp
    // is taken from the entry's date, which keeps results independent of the clock.
    qint64 post(const CashBankKind& kind, const RecPayEntry& e, qint64 edit = 0)
    {
        return postDocument(db.conn(), *kind.kind, recPayPosting(kind, session, e, QDateTime(e.date, QTime(9, 0))),
                            edit);
    }

    // Renders the posted lines in Serial order as text such as "14001001 Dr 72.00 | description",
    // so that one list comparison covers accounts, sides, amounts, wording and order together.
    QStringList ledger(qint64 tranNo)
    {
        QStringList out;
        for (const auto& row : db.conn()
                                   .select(QStringLiteral("SELECT AccCode, Debit, Credit, \"Desc\" FROM SubTransactions "
                                                          "WHERE TranNo = ? ORDER BY Serial"),
                                           {tranNo})
                                   .rows) {
            // The side is told by which column is NULL, not by its amount: a line with anything in
            // Debit, even zero, would print as Dr.
            const bool debit = !row.at(1).isNull();
            out << QStringLiteral("%1 %2 %3 | %4")
                       .arg(row.at(0).toString(), debit ? QStringLiteral("Dr") : QStringLiteral("Cr"),
                            db::value::toMoney(debit ? row.at(1) : row.at(2)).toPlainString(),
                            row.at(3).toString());
        }
        return out;
    }

    // A bill of the vendor with its own payable row.
    qint64 addBill(int kind, qint64 docNo, const QString& invNo, const QDate& date, Money amount)
    {
        fixtures::Document b;
        b.tranType = kind;
        b.docNo = docNo;
        b.date = date;
        b.partyCode2 = vendor;
        // The document has to be saved first, since its payable row is stored under the TranNo
        // returned here. The amount goes on the payable row alone, and an empty invNo gives a bill
        // without a vendor invoice number.
        const qint64 tranNo = db.addDocument(b);
        db.addAgingCr(tranNo, vendor, kind, docNo, invNo, date, amount);
        return tranNo;
    }

    // Adds up the balances of the party's open documents, giving zero when none is open. Rows that
    // share a number and date each report the balance of their whole group, so the sum is
    // meaningful only where each open document stands alone: two rows of a 2,500 group would add
    // up to 5,000.
    Money open(AgingLedger ledger, qint64 party)
    {
        Money sum;
        for (const auto& d : openDocuments(db.conn(), ledger, 1, party))
            sum += d.balance;
        return sum;
    }

    fixtures::TestDatabase db;
    // post() reads this at each call, so a test can change the user between two saves and see
    // which of them the book records.
    SessionValues session;
    // Account codes of the parties and the bank, and the TranNo of the invoice and the bill, all
    // filled in by SetUp.
    qint64 customer = 0, other = 0, vendor = 0, bank = 0, invoice = 0, bill = 0;
};

} // namespace

// The tax comes out in whole units: 10% of 1,234 is 123.4 and gives 123. Exact halves are the
// delicate cases, as the even neighbour may lie below or above. The function takes a negative
// rate; it is the grid cell, in updateCell, that turns one away.
TEST(SettlementArithmetic, WithholdingTaxIsExactAndRoundsHalfToEven)
{
    struct Case {
        double rate;
        const char* total;
        const char* tax;
    } cases[] = {
        {3.5, "2300", "80"},   // 80.5: a double would give 81
        {50, "5", "2"},        // 2.5 to the even 2
        {50, "7", "4"},        // 3.5 to the even 4
        {10, "1234", "123"},
        {3, "2400", "72"},
        {-10, "1000", "-100"}, // negative rates stay accepted
        {100, "99999999", "99999999"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(withholdingTax(c.rate, m(c.total)), m(c.tax)) << c.rate << "% of " << c.total;
    // Refusal is an empty result, so callers have to test it before using the amount.
    EXPECT_FALSE(withholdingTax(-1e300, m("1000"))) << "an amount beyond money's range is refused, not a crash";
}

// A number that names no open document, told in the window's own words (its "Invoice No.", its
// list of pending invoices, its party box): a payment asks for the vendor's invoice number, a
// bill's own serial is answered with the number to type, and a number typed before any party is
// chosen asks for the party first.
TEST_F(CashBankBook, ANumberNamingNoOpenDocumentSaysWhatToType)
{
    // An opening document dated the day before the financial year starts. Its kind, 11, makes the
    // message speak of an Opening Bill, where kind 22 gives a Purchase Bill.
    fixtures::Document entry;
    entry.tranType = 11;
    entry.docNo = 1;
    entry.date = QDate(2026, 6, 30);
    const qint64 opening = db.addDocument(entry);
    db.addAgingCr(opening, vendor, 11, 1, QStringLiteral("GV-101"), QDate(2026, 6, 20), m("900"));
    // On the payment side a typed serial of a bill that has a vendor number ("7", "1") earns a
    // hint naming that number, while text matching nothing ("B-8", "3") gets the general message.
    // The flag defaults to a chosen party, so just the last cases spell it out.
    const struct {
        bool payment;
        const char* typed;
        const char* message;
        bool partyChosen = true;
    } cases[] = {
        {true, "7", "Purchase Bill No. 7 is vendor invoice B-7: type B-7 or press F4."},
        {true, "1", "Opening Bill No. 1 is vendor invoice GV-101: type GV-101 or press F4."},
        {true, "B-8",
         "The vendor has no pending invoice No. \"B-8\". Type the vendor's invoice number, or press F4 to view "
         "pending invoices."},
        {true, "3",
         "The vendor has no pending invoice No. \"3\". Type the vendor's invoice number, or press F4 to view "
         "pending invoices."},
        {false, "13", "The customer has no pending invoice No. \"13\". Press F4 to view pending invoices."},
        {false, "11",
         "Choose the customer under Received From first: Invoice No. \"11\" is looked up among the customer's pending "
         "invoices.",
         false},
        {true, "B-7",
         "Choose the vendor under Paid To first: Invoice No. \"B-7\" is looked up among the vendor's pending invoices.",
         false},
    };
    for (const auto& c : cases) {
        // Left unset when no party is chosen, which is not the same as an empty list: unset leads
        // to the request to choose the party first, while a list without a match leads to the
        // message about pending invoices.
        std::optional<std::vector<AgingBalance>> docs;
        if (c.partyChosen)
            docs = c.payment ? openDocuments(db.conn(), AgingLedger::Payables, 1, vendor)
                             : openDocuments(db.conn(), AgingLedger::Receivables, 1, customer);
        QString why;
        // A refusal returns no row and writes its reason through the last argument. updateCell has
        // no database connection, so whatever the message says about bill 7 or GV-101 comes from
        // the documents passed in.
        EXPECT_FALSE(updateCell(c.payment ? vendorPayments() : customerReceipts(), {}, AgingDocNoCol,
                                QString::fromLatin1(c.typed), docs, &why))
            << c.typed;
        EXPECT_EQ(why, QString::fromLatin1(c.message)) << c.typed;
    }
}

TEST_F(CashBankBook, GridCellsAreCheckedAndTheRowFollows)
{
    const auto docs = openDocuments(db.conn(), AgingLedger::Receivables, 1, customer);
    const CashBankKind& k = customerReceipts();
    // Nothing can be looked up without the party's open documents.
    EXPECT_FALSE(updateCell(k, {}, AgingDocNoCol, QStringLiteral("12"), {}));
    // The whole text must read as the number of an open invoice. Neither a sign nor trailing
    // letters are dropped to arrive at 12, and 13 is well formed but not open.
    for (const char* refused : {"13", "", "abc", "12.5x", "-12"})
        EXPECT_FALSE(updateCell(k, {}, AgingDocNoCol, QString::fromLatin1(refused), docs)) << refused;

    SettlementRow start;
    start.whTaxRate = 10; // a rate typed before the number stays, and withholds its tax
    // The text is compared as a number and the row then takes the number as the book has it, so
    // "012" becomes "12". The open balance of 2,400 becomes the total, 10% of it is withheld as
    // 240, and 2,160 remains as cash.
    const auto r = updateCell(k, start, AgingDocNoCol, QStringLiteral("012"), docs);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->docNo, QStringLiteral("12"));
    EXPECT_EQ(r->tranDate, QDate(2026, 8, 3));
    EXPECT_EQ(shown(r->payment), QStringLiteral("2160.00"));
    EXPECT_EQ(shown(r->totPayment), QStringLiteral("2400.00"));
    EXPECT_EQ(shown(r->whTax), QStringLiteral("240.00"));
    EXPECT_EQ(r->whTaxRate, 10.0);
    // The row remembers whose invoice it settles; the check at saving compares this with the party
    // of the entry, as ChecksRefuseInOrder shows.
    EXPECT_EQ(r->partyCode, customer);

    // Each edit on the filled row: column, text, then WHT, advance, discount, total, cash; or
    // "refused" when the row must stay as it was.
    struct Case {
        int column;
        const char* typed;
        const char* expect;
    } cases[] = {
        {AgingRateCol, "3", "72.00 0.00 0.00 2400.00 2328.00"},
        {AgingRateCol, "100", "2400.00 0.00 0.00 2400.00 0.00"},
        {AgingRateCol, "100.01", "refused"},
        {AgingRateCol, "x", "refused"},
        {AgingRateCol, "", "0.00 0.00 0.00 2400.00 2400.00"}, // empty rate keeps the amount
        {AgingWHTaxCol, "99999999", "99999999.00 0.00 0.00 2400.00 (99997599.00)"},
        {AgingWHTaxCol, "99999999.01", "refused"},
        {AgingAdvAdjCol, "500", "0.00 500.00 0.00 2400.00 1900.00"},
        {AgingDiscountCol, "abc", "refused"},
        {AgingDiscountCol, "", "refused"},
        {AgingTotalCol, "1000", "0.00 0.00 0.00 1000.00 1000.00"},
        {AgingPaymentCol, "5", "refused"},
        {AgingDateCol, "01-01-2027", "refused"},
    };
    for (const Case& c : cases) {
        // Every case starts from a freshly filled row of invoice 12, so edits do not build on each
        // other and the order of the cases does not matter. Cash is the total less tax, advance
        // adjustment and discount: an advance of 500 gives 2,400 - 500 = 1,900.
        const auto after = updateCell(k, *updateCell(k, {}, AgingDocNoCol, QStringLiteral("12"), docs), c.column,
                                      QString::fromLatin1(c.typed), docs);
        // The amounts are joined in one string so that an edit which disturbs a neighbouring cell
        // fails as well, not just one with a wrong result in its own column.
        const QString got = after ? QStringList{shown(after->whTax), shown(after->advAdj), shown(after->discount),
                                                shown(after->totPayment), shown(after->payment)}
                                        .join(QLatin1Char(' '))
                                  : QStringLiteral("refused");
        EXPECT_EQ(got, QString::fromLatin1(c.expect)) << "column " << c.column << " typed " << c.typed;
    }

    // A new total recomputes the tax from the row's rate; without a rate the tax stays.
    auto withRate = updateCell(k, *updateCell(k, {}, AgingDocNoCol, QStringLiteral("12"), docs), AgingRateCol,
                               QStringLiteral("10"), docs);
    // The rate of 10 had withheld 240 from 2,400. On the new total it gives 123.4, rounded to 123,
    // and the cash becomes 1,234 - 123 = 1,111.
    withRate = updateCell(k, *withRate, AgingTotalCol, QStringLiteral("1234"), docs);
    EXPECT_EQ(shown(withRate->whTax), QStringLiteral("123.00"));
    EXPECT_EQ(shown(withRate->payment), QStringLiteral("1111.00"));
    // The tax typed as the rate gives it keeps the rate; another figure is the user's own, and
    // no rate stands beside it.
    const auto sameTax = updateCell(k, *withRate, AgingWHTaxCol, QStringLiteral("123"), docs);
    EXPECT_EQ(sameTax->whTaxRate, 10.0);
    // The cash follows the typed tax: 1,234 - 50 = 1,184. Were the rate of 10 kept beside it, the
    // next change of the total would recompute the tax and wipe out the user's 50.
    const auto ownTax = updateCell(k, *withRate, AgingWHTaxCol, QStringLiteral("50"), docs);
    EXPECT_EQ(ownTax->whTaxRate, std::nullopt);
    EXPECT_EQ(shown(ownTax->whTax), QStringLiteral("50.00"));
    EXPECT_EQ(shown(ownTax->payment), QStringLiteral("1184.00"));
}

// editGuard answers whether a cell may be opened for editing: an empty result permits it, and a
// refusal carries the title and message to show. It looks at the row and column alone, before
// anything is typed, while updateCell judges the text afterwards.
TEST_F(CashBankBook, EditGuardsNameTheirMessages)
{
    const CashBankKind& r = customerReceipts();
    const CashBankKind& p = vendorPayments();
    SettlementRow blank;
    SettlementRow filled;
    filled.docNo = QStringLiteral("12");
    // This flag, not the text in docNo, tells that a row names a document. The converted row below
    // has the flag and no number, and would be locked if the guard looked at the number.
    filled.named = true;
    // A bill converted from an order names itself with no vendor invoice number: its amounts
    // may be edited all the same.
    SettlementRow converted;
    converted.named = true;
    // The invoice number is the one cell that must be open on a blank row, since the amount cells
    // wait for it.
    EXPECT_FALSE(editGuard(r, blank, AgingDocNoCol));
    EXPECT_EQ(editGuard(r, filled, AgingDateCol)->message, QString());
    EXPECT_EQ(editGuard(r, filled, AgingPaymentCol)->title, QStringLiteral("Cannot Modify"));
    // The last column named as its caption shows it.
    for (const auto& [kind, column] : {std::pair{&r, "Total Credited to Party"}, std::pair{&p, "Total Debited to Party"}})
        EXPECT_EQ(editGuard(*kind, filled, AgingPaymentCol)->message,
                  QStringLiteral("You can give amount in last column '%1'. This column is calculated automatically "
                                 "after adjusting taxes and other deductions.")
                      .arg(QString::fromLatin1(column)));
    // Among these columns only the total is listed for both kinds, as its message speaks of credit
    // or debit.
    const struct {
        int column;
        const CashBankKind* kind;
        const char* message;
    } cases[] = {
        {AgingRateCol, &r, "Select invoice no. before entering with-holding tax rate."},
        {AgingWHTaxCol, &r, "Select invoice no. before entering with-holding tax amount."},
        {AgingAdvAdjCol, &r, "Select invoice no. before entering advance adjustment."},
        {AgingDiscountCol, &r, "Select invoice no. before entering discount."},
        {AgingTotalCol, &r, "Select invoice no. before entering amount credited to party."},
        {AgingTotalCol, &p, "Select invoice no. before entering amount debited to party."},
    };
    for (const auto& c : cases) {
        const auto refusal = editGuard(*c.kind, blank, c.column);
        // The refusal is dereferenced next, so a missing one has to stop the test here.
        ASSERT_TRUE(refusal) << c.column;
        EXPECT_EQ(refusal->title, QStringLiteral("Select Invoice"));
        EXPECT_EQ(refusal->message, QString::fromLatin1(c.message));
        EXPECT_FALSE(editGuard(*c.kind, filled, c.column)) << "editable once the row names a document";
        EXPECT_FALSE(editGuard(*c.kind, converted, c.column)) << c.column;
    }
}

TEST_F(CashBankBook, PaymentsMatchTheVendorInvoiceNumberExactlyOldestBillFirst)
{
    // A second open bill with the same vendor invoice number, a day later, keeps its own balance.
    fixtures::Document b;
    b.tranType = 22;
    b.docNo = 8;
    b.date = QDate(2026, 9, 2);
    b.partyCode2 = vendor;
    const qint64 later = db.addDocument(b);
    db.addAgingCr(later, vendor, 22, 8, QStringLiteral("B-7"), QDate(2026, 9, 2), m("300"));
    // "B_7" differs from "B-7" by a character that SQL's LIKE takes as a wildcard. Were numbers
    // matched as patterns, this bill of 10 would be mixed up with the other two.
    db.addAgingCr(later, vendor, 22, 9, QStringLiteral("B_7"), QDate(2026, 9, 2), m("10"));
    const auto docs = openDocuments(db.conn(), AgingLedger::Payables, 1, vendor);
    // The two B-7 bills have different dates and so remain separate entries; a sum by vendor
    // number alone would give two documents here, not three.
    ASSERT_EQ(docs.size(), 3u);
    const CashBankKind& k = vendorPayments();
    // Letter case is ignored in the match, and the row takes the book's spelling, B-7. Of the two
    // bills with that number the one of 1 September is chosen, so the total is its own 5,000 and
    // not 5,300.
    const auto r = updateCell(k, {}, AgingDocNoCol, QStringLiteral("b-7"), docs);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->docNo, QStringLiteral("B-7"));
    EXPECT_EQ(r->billDocNo, 7);
    EXPECT_EQ(shown(r->totPayment), QStringLiteral("5000.00"));
    // Wildcards, added quotes and a mere beginning of the number name nothing: the whole number
    // has to be typed.
    for (const char* refused : {"B%", "B_", "'B-7'", "B-", ""})
        EXPECT_FALSE(updateCell(k, {}, AgingDocNoCol, QString::fromLatin1(refused), docs)) << refused;
}

// A number a party holds twice, carried from the year before (older) and this year's: the cell
// names this year's, on either side and however the number is typed; the carried one stays
// for the pick-list.
TEST_F(CashBankBook, ANumberHeldByACarriedAndThisYearsDocumentNamesThisYears)
{
    // These rows hang on an opening document from before the year and are older than this year's.
    // Age alone would therefore choose them, as it does between two bills of the same year; here
    // the document of this year must win over the older one.
    const qint64 opening = db.addDocument(11, 1, QDate(2026, 6, 30));
    db.addAgingDr(opening, customer, 11, 12, QDate(2026, 6, 30), m("900"));
    db.addAgingCr(opening, vendor, 11, 7, QStringLiteral("B-7"), QDate(2026, 6, 30), m("800"));
    // Serial 5 is held twice as well, both times without a vendor number, so the rule is tried on
    // serials too. The amounts differ, 700 against 70, and show which bill was taken.
    db.addAgingCr(opening, vendor, 11, 5, QString(), QDate(2026, 6, 30), m("700"));
    fixtures::Document b;
    b.tranType = 22;
    b.docNo = 5;
    b.date = QDate(2026, 9, 5);
    b.partyCode2 = vendor;
    db.addAgingCr(db.addDocument(b), vendor, 22, 5, QString(), QDate(2026, 9, 5), m("70"));
    struct Case {
        bool payment;
        const char* typed;
        const char* date;  // of the document named
        const char* total; // its open balance
    };
    const Case cases[] = {
        {false, "12", "2026-08-03", "2400.00"},
        {false, "012", "2026-08-03", "2400.00"},
        {true, "b-7", "2026-09-01", "5000.00"},
        {true, "5", "2026-09-05", "70.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const AgingLedger ledger = c.payment ? AgingLedger::Payables : AgingLedger::Receivables;
        const auto docs = openDocuments(db.conn(), ledger, 1, c.payment ? vendor : customer);
        // Both stand open, the carried one first.
        ASSERT_GE(docs.size(), 2u);
        // Proves that the list really begins with the carried document. Taking the first match
        // would then settle 900 for invoice 12, where 2,400 is expected.
        EXPECT_EQ(docs.front().tranType, 11);
        const auto r = updateCell(c.payment ? vendorPayments() : customerReceipts(), {}, AgingDocNoCol,
                                  QString::fromLatin1(c.typed), docs);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->tranDate, QDate::fromString(QString::fromLatin1(c.date), Qt::ISODate));
        EXPECT_EQ(shown(r->totPayment), QString::fromLatin1(c.total));
    }
}

// What a payment's Invoice No. cell takes, typed as the window reads it (only the vendor's bills
// the text could name, openDocumentsNamed): a bill without a vendor invoice number (converted
// from an order) by its serial; a bill with one by that number, never by its serial.
TEST_F(CashBankBook, APaymentsInvoiceNoNamesABillWithoutVendorInvoiceNumberByItsSerial)
{
    // The same amount as bill 7 on purpose or not, so the total cannot tell the two bills apart;
    // the serial and the date in the expected text do.
    addBill(22, 1, QString(), QDate(2026, 12, 12), m("5000"));
    const CashBankKind& k = vendorPayments();
    const struct {
        const char* typed;
        const char* named; // the row: its number, bill serial, date and total; or the refusal
    } cases[] = {
        {"1", "1 bill 1 of 2026-12-12 settles 5000.00"},
        {"001", "1 bill 1 of 2026-12-12 settles 5000.00"},
        {"B-7", "B-7 bill 7 of 2026-09-01 settles 5000.00"},
        {"7", "Purchase Bill No. 7 is vendor invoice B-7: type B-7 or press F4."},
        {"2",
         "The vendor has no pending invoice No. \"2\". Type the vendor's invoice number, or press F4 to view pending "
         "invoices."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromLatin1(c.typed);
        QString why;
        // The narrowed list must still contain bill 7 when "7" is typed, although that text cannot
        // name it: the refusal quotes its vendor number B-7, and updateCell can learn that only
        // from the documents it is given.
        const auto r = updateCell(k, {}, AgingDocNoCol, typed,
                                  openDocumentsNamed(db.conn(), AgingLedger::Payables, 1, vendor, typed), &why);
        // Either the row or the refusal is put into one string, so cases that succeed and cases
        // that fail share a single comparison.
        const QString named = r ? QStringLiteral("%1 bill %2 of %3 settles %4")
                                      .arg(r->docNo)
                                      .arg(r->billDocNo)
                                      .arg(r->tranDate.toString(Qt::ISODate), shown(r->totPayment))
                                : why;
        EXPECT_EQ(named, QString::fromLatin1(c.named));
    }
}

// A bill converted from an order: serial 1, no vendor invoice number on its payable row.
TEST_F(CashBankBook, ABillWithoutVendorInvoiceNumberIsTypedByItsSerialAndSettledUnderItsEmptyNumber)
{
    const qint64 converted = addBill(22, 1, QString(), QDate(2026, 12, 12), m("5000"));
    auto docs = openDocuments(db.conn(), AgingLedger::Payables, 1, vendor);
    ASSERT_EQ(docs.size(), 2u);
    const CashBankKind& k = vendorPayments();
    // Leading zeros and a leading space do not matter, since a serial is compared as a number.
    for (const char* typed : {"1", "001", " 1"}) {
        const auto r = updateCell(k, {}, AgingDocNoCol, QString::fromLatin1(typed), docs);
        ASSERT_TRUE(r) << typed;
        EXPECT_TRUE(r->named);
        EXPECT_EQ(r->docNo, QStringLiteral("1")) << "the number the user knows it by";
        // The row carries two numbers: docNo is what the user sees, the serial here, and
        // vendorInvNo is what the bill holds in the book, nothing here. Keeping them apart lets
        // the grid show "1" while the settlement is stored under the bill's own empty number.
        EXPECT_EQ(r->vendorInvNo, QString());
        EXPECT_EQ(r->billDocNo, 1);
        EXPECT_EQ(shown(r->totPayment), QStringLiteral("5000.00"));
    }
    // Bill 7 carries a vendor invoice number: its serial does not name it.
    EXPECT_FALSE(updateCell(k, {}, AgingDocNoCol, QStringLiteral("7"), docs));

    RecPayEntry e = receipt();
    e.partyCode = QString::number(vendor);
    e.partyName = QStringLiteral("Karachi Mills");
    // The blank row stands for the unused last line of the grid. Validation has to pass over it,
    // and the save must not write it, which the single AgingCr row below confirms.
    e.rows = {*updateCell(k, {}, AgingDocNoCol, QStringLiteral("1"), docs), SettlementRow{}};
    ASSERT_TRUE(validateRecPay(db.conn(), k, session, e, std::nullopt).ok);
    const qint64 tranNo = post(k, e);
    const auto a = db.conn().select(
        QStringLiteral("SELECT DocNo, VendorInvNo, TranDate, PartyCode, TranType, TrAmount, Payment, TotPayment "
                       "FROM AgingCr WHERE TranNo = ?"),
        {tranNo});
    ASSERT_EQ(a.rows.size(), 1u);
    EXPECT_EQ(a.rows[0].at(0).toLongLong(), 1);
    EXPECT_EQ(a.rows[0].at(1), QVariant(QString())) << "empty text, as the bill's own row";
    EXPECT_EQ(a.rows[0].at(2).toString(), QStringLiteral("2026-12-12"));
    EXPECT_EQ(a.rows[0].at(3).toLongLong(), vendor);
    EXPECT_EQ(a.rows[0].at(4).toInt(), 28);
    // A settlement leaves TrAmount at zero and puts its amounts in the payment columns, so it
    // lowers the balance of the bill without adding a debt of its own.
    EXPECT_EQ(db::value::toMoney(a.rows[0].at(5)), m("0"));
    EXPECT_EQ(db::value::toMoney(a.rows[0].at(6)), m("5000"));
    EXPECT_EQ(db::value::toMoney(a.rows[0].at(7)), m("5000"));
    // The invoice list in the header is made from the number shown to the user, so it reads "1, "
    // although the payable row has no vendor number.
    EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT text8 FROM Transactions WHERE TranNo = ?"), {tranNo}).toString(),
              QStringLiteral("1, "));
    // The earlier list is a snapshot taken before the payment, so it has to be read again to see
    // the bill closed.
    docs = openDocuments(db.conn(), AgingLedger::Payables, 1, vendor);
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(docs[0].docNo, 7) << "only bill 7 is left open";
    EXPECT_EQ(open(AgingLedger::Payables, vendor), m("5000"));
    // Read back, the row still names the bill and saves again unchanged.
    const auto loaded = readRecPay(db.conn(), k, 1, tranNo);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->rows.size(), 1u);
    EXPECT_TRUE(loaded->rows[0].named);
    EXPECT_EQ(loaded->rows[0].docNo, QStringLiteral("1"));
    e.rows = loaded->rows;
    // Saving the loaded rows under the same TranNo must replace the settlement, not add a second
    // one; the vendor's open total therefore stays at the 5,000 of bill 7.
    post(k, e, tranNo);
    EXPECT_EQ(open(AgingLedger::Payables, vendor), m("5000"));

    // A vendor invoice number "1" on another bill wins over the serial.
    addBill(21, 3, QStringLiteral("1"), QDate(2026, 12, 13), m("200"));
    // The payment settled bill 1 in full, which took it off the open list. Another 10 on it makes
    // it open again, so that serial 1 and vendor number "1" really compete for the typed text.
    db.addAgingCr(converted, vendor, 22, 1, QString(), QDate(2026, 12, 12), m("10"));
    docs = openDocuments(db.conn(), AgingLedger::Payables, 1, vendor);
    const auto r = updateCell(k, {}, AgingDocNoCol, QStringLiteral("1"), docs);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->billDocNo, 3);
    EXPECT_EQ(r->vendorInvNo, QStringLiteral("1"));
}

TEST_F(CashBankBook, TotalsListAndSummary)
{
    SettlementRow a = invoice12Row();
    SettlementRow b;
    b.docNo = QStringLiteral("15");
    b.named = true;
    b.totPayment = m("1000");
    b.discount = m("-20");
    b.advAdj = m("100");
    // The cash of a row built by hand has to be worked out explicitly, as updateCell is not
    // involved: 1,000 - 100 + 20 = 920, the negative discount adding to the cash.
    b.payment = cashPart(b);
    const std::vector<SettlementRow> rows{a, SettlementRow{}, b};
    const SettlementTotals t = settlementTotals(rows, m("500"));
    // The advance of 500 counts both as cash and as credit to the party, while deductions count
    // only on the party's side. The blank row in the middle adds nothing.
    EXPECT_EQ(t.amt, m("3720"));        // 500 + 2300 + 920
    EXPECT_EQ(t.amt2Party, m("3900"));  // 500 + 2400 + 1000
    // Each number is followed by a comma and a space, the last one too; the posted descriptions
    // rely on that when the summary is appended directly after the list.
    EXPECT_EQ(invoiceList(rows), QStringLiteral("12, 15, "));
    EXPECT_EQ(invoiceList({}), QString());
    // The discounts of the two rows are netted before printing: 28 - 20 = 8.
    EXPECT_EQ(paymentSummary(customerReceipts(), t),
              QStringLiteral("Chq Rec Rs.3720.00, WHT Rs.72.00, Adv. Adj. Rs.100.00, Disc. Rs.8.00"));
    SettlementTotals negative;
    negative.amt = m("-5");
    negative.discount = m("-3");
    // Negative cash is shown in parentheses, but a negative discount is left out of the summary,
    // as are parts that are zero.
    EXPECT_EQ(paymentSummary(vendorPayments(), negative), QStringLiteral("Chq Paid Rs. (5.00)"));
    // The mode is read from the account code alone; no account needs to exist in the book for it.
    EXPECT_EQ(paymentMode(QStringLiteral("10001001")), QStringLiteral("Cash"));
    EXPECT_EQ(paymentMode(QStringLiteral("11001001")), QStringLiteral("Cheque"));
}

TEST_F(CashBankBook, ReceiptPostsBalancedLinesAndClosesTheInvoice)
{
    RecPayEntry e = receipt();
    e.rows = {invoice12Row()};
    // The advance comes on top of the invoice: 2,300 + 500 = 2,800 arrives at the bank and 2,400 +
    // 500 = 2,900 is credited to the customer.
    e.advance = m("500");
    e.chqBank = QStringLiteral("MCB Mall Road");
    const qint64 tranNo = post(customerReceipts(), e);

    const auto h = db.conn().select(
        QStringLiteral("SELECT tramount, Received, Balance, carriage, Discount, AdditionalTax, text1, text2, text3, "
                       "text4, text8, Nature, WordsAmt, TranType, DueDate FROM Transactions WHERE TranNo = ?"),
        {tranNo});
    const auto& row = h.rows.at(0);
    // The header keeps the full credit in tramount, the cash in Received and the advance in
    // Balance. The withheld tax of 72 is stored in the column called carriage.
    EXPECT_EQ(db::value::toMoney(row.at(0)), m("2900"));
    EXPECT_EQ(db::value::toMoney(row.at(1)), m("2800"));
    EXPECT_EQ(db::value::toMoney(row.at(2)), m("500"));
    EXPECT_EQ(db::value::toMoney(row.at(3)), m("72"));
    EXPECT_EQ(db::value::toMoney(row.at(4)), m("28"));
    EXPECT_EQ(db::value::toMoney(row.at(5)), m("0"));
    EXPECT_EQ(row.at(6).toString(), QStringLiteral("Ali Traders"));
    EXPECT_EQ(row.at(7).toString(), QStringLiteral("Habib Bank"));
    EXPECT_EQ(row.at(8).toString(), QStringLiteral("Cheque"));
    EXPECT_EQ(row.at(9).toString(), QStringLiteral("MCB Mall Road"));
    EXPECT_EQ(row.at(10).toString(), QStringLiteral("12, "));
    EXPECT_EQ(row.at(11).toString(), QStringLiteral("Customer Receipt"));
    // The words spell out the 2,900 credited to the party, not the 2,800 received.
    EXPECT_EQ(row.at(12).toString(), QStringLiteral("two thousand, nine hundred and 00/100 only."));
    EXPECT_EQ(row.at(13).toInt(), 38);

    const QString s = QStringLiteral("12, Chq Rec Rs.2800.00, WHT Rs.72.00, Disc. Rs.28.00");
    // The entry balances because the deductions are debited beside the bank: 2,800 + 72 + 28 =
    // 2,900. Nothing is posted for the advance adjustment, which is zero, and the advance itself
    // has no line of its own but is part of the bank and customer amounts.
    EXPECT_EQ(ledger(tranNo), (QStringList{
                                  QStringLiteral("%1 Dr 2800.00 | Ali Traders - Invoices %2").arg(bank).arg(s),
                                  QStringLiteral("%1 Cr 2900.00 | Cheque Rcvd - Invoices %2").arg(customer).arg(s),
                                  QStringLiteral("14001001 Dr 72.00 | Ali Traders - Invoices %1").arg(s),
                                  QStringLiteral("60001002 Dr 28.00 | Ali Traders - Invoices %1").arg(s),
                              }));
    const auto aging = db.conn().select(
        QStringLiteral("SELECT DocNo, TranDate, DocNo2, TranDate2, PartyCode, TranType, Payment, WHTaxRt, WHTax, "
                       "Discount, TotPayment, TrAmount FROM AgingDr WHERE TranNo = ?"),
        {tranNo});
    // One row only: the advance of 500 settles no invoice and leaves no receivable row.
    ASSERT_EQ(aging.rows.size(), 1u);
    const auto& a = aging.rows[0];
    // DocNo and TranDate are those of the invoice being settled, which ties the row to it; the
    // receipt's own number and date go to DocNo2 and TranDate2. Swapping the pairs would leave the
    // invoice open.
    EXPECT_EQ(a.at(0).toLongLong(), 12);
    EXPECT_EQ(a.at(1).toString(), QStringLiteral("2026-08-03"));
    EXPECT_EQ(a.at(2).toLongLong(), 1);
    EXPECT_EQ(a.at(3).toString(), QStringLiteral("2026-12-12"));
    EXPECT_EQ(a.at(4).toLongLong(), customer);
    EXPECT_EQ(a.at(5).toInt(), 38);
    EXPECT_EQ(db::value::toMoney(a.at(6)), m("2300"));
    EXPECT_EQ(a.at(7).toDouble(), 3.0);
    EXPECT_EQ(db::value::toMoney(a.at(8)), m("72"));
    EXPECT_EQ(db::value::toMoney(a.at(9)), m("28"));
    EXPECT_EQ(db::value::toMoney(a.at(10)), m("2400"));
    EXPECT_EQ(db::value::toMoney(a.at(11)), m("0"));
    EXPECT_EQ(open(AgingLedger::Receivables, customer), m("0"));

    // Cancelling keeps the rows and the lines, and reopens the invoice; deleting too.
    e.cancel = true;
    // The rows are read back so that they bring the serials they were saved under, and the save
    // can update them in place.
    e.rows = readRecPay(db.conn(), customerReceipts(), 1, tranNo)->rows;
    post(customerReceipts(), e, tranNo);
    // Since the settlement row is still there, the invoice can be open again only because balances
    // ignore rows of cancelled documents. Removing the cancel mark is then enough to close it once
    // more.
    EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM AgingDr WHERE TranNo = ?"), {tranNo}).toInt(), 1);
    EXPECT_EQ(ledger(tranNo).size(), 4);
    EXPECT_EQ(open(AgingLedger::Receivables, customer), m("2400"));
    e.cancel = false;
    post(customerReceipts(), e, tranNo);
    EXPECT_EQ(open(AgingLedger::Receivables, customer), m("0"));
    deleteDocument(db.conn(), tranNo);
    EXPECT_EQ(open(AgingLedger::Receivables, customer), m("2400"));
}

TEST_F(CashBankBook, CashPaymentOfABill)
{
    const auto docs = openDocuments(db.conn(), AgingLedger::Payables, 1, vendor);
    auto r = updateCell(vendorPayments(), {}, AgingDocNoCol, QStringLiteral("B-7"), docs);
    r = updateCell(vendorPayments(), *r, AgingDiscountCol, QStringLiteral("100"), docs);
    RecPayEntry e = receipt();
    e.partyCode = QString::number(vendor);
    e.partyName = QStringLiteral("Karachi Mills");
    // This account code makes the payment a cash one, which changes the mode in text3 and the
    // wording on the vendor's line.
    e.bankCode = QStringLiteral("10001001");
    e.bankName = QStringLiteral("Cash in Hand");
    // A bank name has no meaning for cash, so the save drops it and text4 is checked to be empty
    // below.
    e.chqBank = QStringLiteral("typed but not kept");
    e.rows = {*r};
    const qint64 tranNo = post(vendorPayments(), e);
    const QString s = QStringLiteral("B-7, Chq Paid Rs.4900.00, Disc. Rs.100.00");
    // The sides mirror a receipt: the vendor is debited with the full 5,000, and cash of 4,900 and
    // the discount of 100 are credited. The discount goes to another account than the one receipts
    // use.
    EXPECT_EQ(ledger(tranNo), (QStringList{
                                  QStringLiteral("%1 Dr 5000.00 | Cash Paid - Invoices %2").arg(vendor).arg(s),
                                  QStringLiteral("10001001 Cr 4900.00 | Karachi Mills - Invoices %1").arg(s),
                                  QStringLiteral("40001003 Cr 100.00 | Karachi Mills - Invoices %1").arg(s),
                              }));
    const auto h = db.conn().select(
        QStringLiteral("SELECT text3, text4, Nature, TranType FROM Transactions WHERE TranNo = ?"), {tranNo});
    EXPECT_EQ(h.rows[0].at(0).toString(), QStringLiteral("Cash"));
    EXPECT_EQ(h.rows[0].at(1).toString(), QString());
    EXPECT_EQ(h.rows[0].at(2).toString(), QStringLiteral("Vendor Payment"));
    EXPECT_EQ(h.rows[0].at(3).toInt(), 28);
    const auto a = db.conn().select(
        QStringLiteral("SELECT DocNo, VendorInvNo, TranType, TotPayment FROM AgingCr WHERE TranNo = ?"), {tranNo});
    ASSERT_EQ(a.rows.size(), 1u);
    EXPECT_EQ(a.rows[0].at(0).toLongLong(), 7);
    EXPECT_EQ(a.rows[0].at(1).toString(), QStringLiteral("B-7"));
    EXPECT_EQ(a.rows[0].at(2).toInt(), 28);
    // The bill closes on the total of 5,000, discount included; counting only the cash of 4,900
    // would leave 100 open.
    EXPECT_EQ(open(AgingLedger::Payables, vendor), m("0"));
}

TEST_F(CashBankBook, NegativeDeductionsAreRefusedAndANegativeDiscountPostsOnTheOtherSide)
{
    // A receipt of 2,000 against invoice 12, then W.H.T. rate -5, W.H.T. -100 and advance -50:
    // each refused at its cell, the row as it was (cash 2,000, not 2,150).
    const auto docs = openDocuments(db.conn(), AgingLedger::Receivables, 1, customer);
    const CashBankKind& k = customerReceipts();
    auto r = updateCell(k, {}, AgingDocNoCol, QStringLiteral("12"), docs);
    // A total below the open balance is a part settlement, and the round figure keeps the expected
    // cash easy to follow.
    r = updateCell(k, *r, AgingTotalCol, QStringLiteral("2000"), docs);
    ASSERT_TRUE(r);
    struct Case {
        int column;
        const char* text;
        const char* payment; // nullptr: refused
    };
    const Case cases[] = {
        {AgingRateCol, "-5", nullptr},   {AgingRateCol, "-0.01", nullptr}, {AgingRateCol, "0", "2000.00"},
        {AgingRateCol, "5", "1900.00"},  {AgingWHTaxCol, "-100", nullptr}, {AgingWHTaxCol, "0", "2000.00"},
        {AgingWHTaxCol, "100", "1900.00"}, {AgingAdvAdjCol, "-50", nullptr}, {AgingAdvAdjCol, "-0.01", nullptr},
        {AgingAdvAdjCol, "50", "1950.00"}, {AgingDiscountCol, "-20", "2020.00"},
    };
    // The same receivable row serves both kinds, because these columns are judged without looking
    // up a document and their limits do not depend on the kind.
    for (const CashBankKind* kind : {&customerReceipts(), &vendorPayments()})
        for (const Case& c : cases) {
            // Each case edits the same starting row, not the result of the one before. The -0.01
            // and 0 cases pin the limit exactly at zero for the deductions, while a discount of
            // -20 passes and raises the cash to 2,020.
            const auto next = updateCell(*kind, *r, c.column, QString::fromLatin1(c.text), docs);
            EXPECT_EQ(next.has_value(), c.payment != nullptr) << c.column << " " << c.text;
            if (next) {
                EXPECT_EQ(shown(next->payment), QString::fromLatin1(c.payment)) << c.column << " " << c.text;
            }
        }

    // A negative discount stays allowed and posts on the other side.
    r = updateCell(k, *r, AgingTotalCol, QStringLiteral("1000"), docs);
    r = updateCell(k, *r, AgingDiscountCol, QStringLiteral("-20"), docs);
    EXPECT_EQ(shown(r->payment), QStringLiteral("1020.00"));
    RecPayEntry e = receipt();
    e.rows = {*r};
    const qint64 tranNo = post(k, e);
    QStringList sides;
    for (const QString& l : ledger(tranNo))
        sides << l.section(QLatin1Char('|'), 0, 0).trimmed();
    // With a total of 1,000 and a discount of -20 the cash is 1,020. The discount account is
    // credited with 20 rather than debited with -20, so no line is negative and both sides come to
    // 1,020.
    EXPECT_EQ(sides, (QStringList{QStringLiteral("%1 Dr 1020.00").arg(bank), QStringLiteral("%1 Cr 1000.00").arg(customer),
                                  QStringLiteral("60001002 Cr 20.00")}));
}

TEST_F(CashBankBook, EditingUpdatesRowsInPlaceAndDropsDeletedLines)
{
    fixtures::Document inv;
    inv.tranType = 32;
    inv.docNo = 15;
    inv.date = QDate(2026, 8, 9);
    inv.partyCode2 = customer;
    db.addAgingDr(db.addDocument(inv), customer, 32, 15, QDate(2026, 8, 9), m("700"));
    const auto docs = openDocuments(db.conn(), AgingLedger::Receivables, 1, customer);
    RecPayEntry e = receipt();
    e.rows = {*updateCell(customerReceipts(), {}, AgingDocNoCol, QStringLiteral("12"), docs),
              *updateCell(customerReceipts(), {}, AgingDocNoCol, QStringLiteral("15"), docs)};
    const qint64 tranNo = post(customerReceipts(), e);
    // Reading the document back supplies the serials given at the first save, which the edited row
    // needs in order to be recognised as an existing one.
    const auto first = readRecPay(db.conn(), customerReceipts(), 1, tranNo);
    ASSERT_EQ(first->rows.size(), 2u);

    // The user lowers invoice 12 to 400 and deletes the line of invoice 15.
    RecPayEntry edit = e;
    // Editing the loaded row keeps its serial; the list without invoice 15 is how the save learns
    // that its line was deleted.
    edit.rows = {*updateCell(customerReceipts(), first->rows[0], AgingTotalCol, QStringLiteral("400"), docs)};
    session.user = 3;
    post(customerReceipts(), edit, tranNo);
    const auto again = readRecPay(db.conn(), customerReceipts(), 1, tranNo);
    ASSERT_EQ(again->rows.size(), 1u);
    // An equal serial shows that the stored row was updated and not deleted and inserted anew.
    EXPECT_EQ(again->rows[0].serial, first->rows[0].serial);
    EXPECT_EQ(again->rows[0].totPayment, m("400"));
    // The texts count from zero, so index 7 is the column text8 with the invoice list; invoice 15
    // has left it along with its row.
    EXPECT_EQ(again->header.texts[7], QStringLiteral("12, "));
    const auto users =
        db.conn().select(QStringLiteral("SELECT UserAdded, UserEdited FROM Transactions WHERE TranNo = ?"), {tranNo});
    // The user who added the document stays on record, and the edit is noted beside it under user
    // 3.
    EXPECT_EQ(users.rows[0].at(0).toInt(), 1);
    EXPECT_EQ(users.rows[0].at(1).toInt(), 3);
    // Invoice 12 has 2,400 - 400 = 2,000 left, and invoice 15 is open again with its whole 700.
    EXPECT_EQ(open(AgingLedger::Receivables, customer), m("2700"));
}

TEST_F(CashBankBook, ChecksRefuseInOrder)
{
    RecPayEntry saved = receipt();
    saved.docNo = QStringLiteral("7");
    // Takes serial 7 for receipts, so the cases below can meet it both as a duplicate and, while
    // editing this document, as its own number.
    const qint64 seven = post(customerReceipts(), saved);
    // A payment 5 and a receipt 5 may stand side by side.
    RecPayEntry pay = receipt();
    pay.docNo = QStringLiteral("5");
    pay.partyCode = QString::number(vendor);
    pay.partyName = QStringLiteral("Karachi Mills");
    post(vendorPayments(), pay);

    const auto docs = openDocuments(db.conn(), AgingLedger::Receivables, 1, customer);
    SettlementRow foreign = *updateCell(customerReceipts(), {}, AgingDocNoCol, QStringLiteral("12"), docs);
    // The invoice is real but belongs to another party, as when a row was filled for one customer
    // and the entry then names a different one.
    foreign.partyCode = other;
    SettlementRow foreign2 = foreign;
    foreign2.docNo = QStringLiteral("14");

    // Stands for the saved receipt 7 opened for editing. Its serial is exempt from the duplicate
    // check only when typed as saved: "7" passes and "007" does not.
    const SavedDocument editing{seven, 7, customer, Money(), false};
    using Field = Validation::Field;
    // Serial length is judged by counting digits. Eighteen digits always fit a signed 64-bit
    // number, whereas nineteen may not, so that length is refused even for a value that would fit.
    struct Case {
        const char* name;
        // Applied to an otherwise valid entry, so the result can be put down to this one change.
        std::function<void(RecPayEntry&)> change;
        bool edit;
        const char* message; // empty: saves
        std::optional<int> focusRow;
        Validation::Field field = Validation::Field::None; // the header box focused
    } cases[] = {
        {"fresh serial", [](RecPayEntry& e) { e.docNo = QStringLiteral("5"); }, false, "", {}},
        {"used serial", [](RecPayEntry& e) { e.docNo = QStringLiteral("7"); }, false,
         "This Serial No. already exists. Saving this would create duplicate values.", {}},
        {"own serial while editing", [](RecPayEntry& e) { e.docNo = QStringLiteral("7"); }, true, "", {}},
        {"own serial with a leading zero", [](RecPayEntry& e) { e.docNo = QStringLiteral("007"); }, true,
         "This Serial No. already exists. Saving this would create duplicate values.", {}},
        {"first day", [](RecPayEntry& e) { e.date = QDate(2026, 7, 1); }, false, "", {}},
        {"last day", [](RecPayEntry& e) { e.date = QDate(2027, 6, 30); }, false, "", {}},
        {"before the year", [](RecPayEntry& e) { e.date = QDate(2026, 6, 30); }, false,
         "Transaction date cannot be before starting date of financial year.", {}, Field::Date},
        {"after the year", [](RecPayEntry& e) { e.date = QDate(2027, 7, 1); }, false,
         "Transaction date cannot be after ending date of financial year.", {}, Field::Date},
        {"letters in the serial", [](RecPayEntry& e) { e.docNo = QStringLiteral("1a"); }, false,
         "Serial number must be a numeric figure.", {}},
        {"no serial", [](RecPayEntry& e) { e.docNo.clear(); }, false, "Serial number must be a numeric figure.", {}},
        {"a serial of 18 digits", [](RecPayEntry& e) { e.docNo = QStringLiteral("123456789012345678"); }, false, "", {}},
        {"a serial of 19 digits", [](RecPayEntry& e) { e.docNo = QStringLiteral("1234567890123456789"); }, false,
         "Serial number is too long: it can have at most 18 digits.", {}},
        {"a serial of 23 digits", [](RecPayEntry& e) { e.docNo = QStringLiteral("12345678901234567890123"); }, false,
         "Serial number is too long: it can have at most 18 digits.", {}},
        {"no party", [](RecPayEntry& e) { e.partyName.clear(); }, false,
         "Select a correct account from where payment has been received.", {}, Field::Party},
        {"no bank", [](RecPayEntry& e) { e.bankName.clear(); }, false, "Select correct bank account.", {}, Field::Account},
        {"unknown employee", [](RecPayEntry& e) { e.empId.reset(); }, false,
         "Select a correct employee or leave it blank if you do not want to save an employee reference.", {},
         Field::Employee},
        {"two foreign lines: the later one is named, the first line of it focused",
         [&](RecPayEntry& e) { e.rows = {SettlementRow{}, foreign2, foreign, foreign2, foreign}; }, false,
         "Sale Invoice No. 12 does not belong to Ali Traders.", 2},
        {"a line of zeros naming nothing is blank", [&](RecPayEntry& e) {
             // These amounts are set to zero, not left unset. Both forms count as blank, so a line
             // the user cleared by typing zeros does not block the save.
             SettlementRow zeros;
             zeros.totPayment = Money();
             zeros.payment = Money();
             e.rows = {zeros};
         }, false, "", {}},
        {"an amount naming no invoice is refused on its line",
         [&](RecPayEntry& e) {
             // No document is named, so the 500 would settle nothing; the check stops it before it
             // can be posted.
             SettlementRow unnamed;
             unnamed.totPayment = m("500");
             unnamed.payment = m("500");
             e.rows = {SettlementRow{}, unnamed};
         },
         false,
         "Line 2 of the grid carries an amount but names no sale invoice. Select the sale invoice it settles (F4 "
         "lists them), or delete the line.",
         1},
        {"a discount alone naming nothing is refused too",
         [&](RecPayEntry& e) {
             SettlementRow unnamed;
             // Any amount other than zero makes the line count, a negative one and one in a
             // deduction column included.
             unnamed.discount = m("-1");
             e.rows = {unnamed};
         },
         false,
         "Line 1 of the grid carries an amount but names no sale invoice. Select the sale invoice it settles (F4 "
         "lists them), or delete the line.",
         0},
    };
    for (const Case& c : cases) {
        RecPayEntry e = receipt();
        // No receipt has serial 9, so the base entry passes the duplicate check unless the case
        // changes its number.
        e.docNo = QStringLiteral("9");
        c.change(e);
        const RecPayValidation v = validateRecPay(db.conn(), customerReceipts(), session, e,
                                                  c.edit ? std::optional<SavedDocument>(editing) : std::nullopt);
        EXPECT_EQ(v.ok ? QString() : v.message, QString::fromLatin1(c.message)) << c.name;
        EXPECT_EQ(v.focusRow, c.focusRow) << c.name;
        EXPECT_EQ(v.field, c.field) << c.name;
        // Only the duplicate serial sends the focus to the serial box. A serial with letters or
        // too many digits is refused without naming a box to focus.
        EXPECT_EQ(v.focusDocNo, QString::fromLatin1(c.message).startsWith(QStringLiteral("This Serial"))) << c.name;
    }
    RecPayEntry p = receipt();
    p.partyName.clear();
    EXPECT_EQ(validateRecPay(db.conn(), vendorPayments(), session, p, std::nullopt).message,
              QStringLiteral("Select a correct account to whom payment has been made."));
}

TEST_F(CashBankBook, OpenDocumentsOfOnePartyOrAll)
{
    // An opening row and a sale invoice with one number and date form one group.
    const qint64 opening = db.addDocument(11, 1, QDate(2026, 7, 1));
    // Carries the number and date of sale invoice 12, so the two rows make one group of 2,400 +
    // 100 = 2,500.
    db.addAgingDr(opening, customer, 11, 12, QDate(2026, 8, 3), m("100"));
    db.addAgingDr(opening, other, 11, 3, QDate(2026, 7, 1), m("50"));
    // Settled in full: no longer open; settled by a cancelled receipt: open again.
    db.addAgingDr(opening, other, 11, 4, QDate(2026, 7, 1), m("80"));
    const qint64 rec = db.addDocument(38, 1, QDate(2026, 10, 1));
    fixtures::AgingRow paid;
    paid.tranNo = rec;
    // The settling row bears the number and date of the document it pays, not those of the
    // receipt, and its 80 brings that group to zero.
    paid.docNo = 4;
    paid.tranDate = QDate(2026, 7, 1);
    paid.partyCode = other;
    paid.tranType = 38;
    paid.totPayment = m("80");
    db.addAgingDr(paid);
    const auto mine = openDocuments(db.conn(), AgingLedger::Receivables, 1, customer);
    ASSERT_EQ(mine.size(), 2u);
    // Both rows of the group are listed, and each shows the balance of the whole group rather than
    // its own share.
    for (const auto& d : mine) {
        EXPECT_EQ(d.docNo, 12);
        EXPECT_EQ(d.balance, m("2500"));
    }
    auto all = openDocuments(db.conn(), AgingLedger::Receivables, 1);
    QStringList listed;
    for (const auto& d : all)
        listed << QStringLiteral("%1/%2 %3").arg(d.partyCode).arg(d.docNo).arg(d.balance.toPlainString());
    // The list runs by date across parties, so the July row of the second customer precedes the
    // August ones. Number 4 is absent because its balance is zero.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("%1/3 50.00").arg(other), QStringLiteral("%1/12 2500.00").arg(customer),
                                   QStringLiteral("%1/12 2500.00").arg(customer)}));
    // The mark is set on the receipt's document alone while its aging row stays as it is; number 4
    // then joins number 3 on the open list.
    db.setCancelled(rec, true);
    EXPECT_EQ(openDocuments(db.conn(), AgingLedger::Receivables, 1, other).size(), 2u);
}

TEST_F(CashBankBook, ReadBackAndTheNotesRow)
{
    RecPayEntry e = receipt();
    e.rows = {invoice12Row()};
    e.chqNo = QStringLiteral("445566");
    e.chqDt = QStringLiteral("12/12/26");
    e.chqBank = QStringLiteral("MCB");
    // Saved as cancelled from the start: the document can still be loaded with its rows, and the
    // note query has a status to show.
    e.cancel = true;
    const qint64 tranNo = post(customerReceipts(), e);
    const auto loaded = readRecPay(db.conn(), customerReceipts(), 1, tranNo);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->rows.size(), 1u);
    const SettlementRow& r = loaded->rows[0];
    EXPECT_EQ(r.docNo, QStringLiteral("12"));
    EXPECT_EQ(r.whTaxRate, 3.0);
    EXPECT_EQ(r.payment, m("2300"));
    EXPECT_EQ(r.partyCode, customer);
    EXPECT_FALSE(readRecPay(db.conn(), vendorPayments(), 1, tranNo)) << "another kind's document is not loaded";

    // The same receipt is queried as either kind, since the query finds it by TranNo; what differs
    // is the source of the bank name. A receipt shows the customer's cheque bank, MCB, and a
    // payment shows the name of our own bank account.
    for (const CashBankKind* k : {&customerReceipts(), &vendorPayments()}) {
        const auto note = db.conn().select(recPayNoteQuery(*k, tranNo, QStringLiteral("Rupees")).sql(),
                                           recPayNoteQuery(*k, tranNo, QStringLiteral("Rupees")).params());
        // Values are fetched by column name, so the order of columns in the query may change
        // without breaking the checks.
        const db::Columns cols(note.columns);
        const auto& row = note.rows.at(0);
        EXPECT_EQ(row.at(cols.require("ChqBank")).toString(), k->receipt ? QStringLiteral("MCB") : QStringLiteral("Habib Bank"));
        EXPECT_EQ(row.at(cols.require("ChqNo")).toString(), QStringLiteral("445566"));
        EXPECT_EQ(row.at(cols.require("CStatus")).toString(), QStringLiteral("CANCELLED"));
        // The words state the 2,400 credited to the party, tax and discount included, and not the
        // 2,300 of cash. The currency word in front is the one passed to the query.
        EXPECT_EQ(row.at(cols.require("WordsAmount")).toString(),
                  QStringLiteral("Rupees two thousand, four hundred and 00/100 only."));
    }
}

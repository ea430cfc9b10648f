// The receivable and payable statements over small books: aging buckets, the worked example,
// settled and cancelled rows, other years, criteria, the payable bill identity, and that each
// statement reaches the large tables through an index.

#include "ReceivablesBook.h"

#include <QRegularExpression>

#include <iostream>

namespace {

using reports::ActivityCriteria;
using reports::Side;

// What an aging is asked for.
struct AgingAsk {
    Side side;
    int fyid;
    QDate today;
    // An empty party or employee leaves that criterion out of the aging. Tests fill this struct by
    // position, so a call that sets only the employee writes {} for the party first, and
    // reordering the fields would silently change what such calls ask for.
    std::optional<qint64> party{};
    std::optional<qint64> emp{};
};

// GoogleTest builds a new fixture object for each TEST_F, so every test starts with its own book
// holding the parties and employees but no documents. That is why document numbers can start again
// at 1 in each test.
class ReceivableRulesTest : public ::testing::Test, public ReceivablesBook {
protected:
    // The aging's rows by the plain statement over the aging rows, which the window's, from the
    // kept sums a page at a time, must equal, as must its totals by SQL the sums of the rows.
    QStringList agingRows(const AgingAsk& a, const QStringList& columns, const QStringList& money = {})
    {
        // This plain statement is the reference for the checks that follow and is also the result,
        // so a caller's expected rows cover the paged form as well. The checks use EXPECT because
        // the ASSERT macros can't be used in a function that returns a value.
        const QStringList plain = rows(reports::agingQuery(a.side, a.fyid, a.today, a.party, a.emp), columns, money);
        const reports::PagedQuery pages = reports::agingPages(a.side, a.fyid, a.today, a.party, a.emp);
        EXPECT_EQ(rows(reports::wholeQuery(pages), columns, money), plain);
        // The count has its own SQL and parameters, so it is checked apart from the rows. Criteria
        // applied in one but not the other would show up here as a different number.
        EXPECT_EQ(db.conn().scalar(pages.countSql, pages.countParams).toLongLong(), plain.size());
        // The totals are checked for the bucket columns followed by the balance. The row
        // comparison below goes by position, so agingTotalsQuery has to return its sums in this
        // same order.
        QStringList summed = reports::agingBucketColumns();
        summed << QStringLiteral("BalAmt");
        const reports::ReportQuery all = reports::agingQuery(a.side, a.fyid, a.today, a.party, a.emp);
        const reports::ReportQuery sums = reports::linesTotalsQuery({all.sql, all.params, {}}, summed);
        const reports::ReportQuery kept = reports::agingTotalsQuery(a.side, a.fyid, a.today, a.party, a.emp);
        EXPECT_EQ(db.conn().select(kept.sql, kept.params).rows, db.conn().select(sums.sql, sums.params).rows);
        return plain;
    }
};

// Columns that rows() prints as amounts. DocNo and DaysPast are left out on purpose so that they
// print as plain numbers. Naming a column that a test doesn't select does no harm, because the
// list is only consulted for the columns asked for.
const QStringList AgingMoney{QStringLiteral("TrAmounts"),  QStringLiteral("Payments"), QStringLiteral("BalAmt"),
                             QStringLiteral("010Days"),    QStringLiteral("1120Days"), QStringLiteral("2130Days"),
                             QStringLiteral("Above30Days"), QStringLiteral("030Days"), QStringLiteral("3160Days"),
                             QStringLiteral("6190Days"),   QStringLiteral("Above90Days")};
// Fixes the order of the cells in the expected texts: document number, days past due, the four
// buckets up to Above30Days, the four up to Above90Days, then the balance. Changing this order
// means rewriting each expected line built on it.
const QStringList AgingLine{QStringLiteral("DocNo"),       QStringLiteral("DaysPast"),  QStringLiteral("010Days"),
                            QStringLiteral("1120Days"),    QStringLiteral("2130Days"),  QStringLiteral("Above30Days"),
                            QStringLiteral("030Days"),     QStringLiteral("3160Days"),  QStringLiteral("6190Days"),
                            QStringLiteral("Above90Days"), QStringLiteral("BalAmt")};

// Each invoice of 100.00 lands in one bucket of each set, and the cases sit on both sides of each
// limit. At 30 days past due it is in 2130Days and 030Days; at 31 it moves to Above30Days and
// 3160Days. An invoice not yet due, at -5, counts in the first bucket of both sets.
TEST_F(ReceivableRulesTest, AgingPlacesEachBalanceInItsBuckets)
{
    struct Case {
        int daysPast; // how long before today the invoice fell due; INT_MIN: no due date
        const char* expected;
    };
    const QDate today = db.today();
    const Case cases[] = {
        {-5, "-5 | 100.00 | - | - | - | 100.00 | - | - | - | 100.00"},
        {10, "10 | 100.00 | - | - | - | 100.00 | - | - | - | 100.00"},
        {11, "11 | - | 100.00 | - | - | 100.00 | - | - | - | 100.00"},
        {20, "20 | - | 100.00 | - | - | 100.00 | - | - | - | 100.00"},
        {21, "21 | - | - | 100.00 | - | 100.00 | - | - | - | 100.00"},
        {30, "30 | - | - | 100.00 | - | 100.00 | - | - | - | 100.00"},
        {31, "31 | - | - | - | 100.00 | - | 100.00 | - | - | 100.00"},
        {60, "60 | - | - | - | 100.00 | - | 100.00 | - | - | 100.00"},
        {61, "61 | - | - | - | 100.00 | - | - | 100.00 | - | 100.00"},
        {90, "90 | - | - | - | 100.00 | - | - | 100.00 | - | 100.00"},
        {91, "91 | - | - | - | 100.00 | - | - | - | 100.00 | 100.00"},
        {INT_MIN, "- | - | - | - | - | - | - | - | - | 100.00"},
    };
    // Numbers the invoices 1 to 12 in the order of the cases, which lets the check below build the
    // expected DocNo from the case's index.
    qint64 docNo = 0;
    for (const Case& c : cases) {
        ++docNo;
        // A negative daysPast gives a due date in the future: -5 becomes today plus five days. The
        // INT_MIN case must be caught before the negation, which would overflow, and takes today
        // only until the update below clears the date.
        const QDate due = c.daysPast == INT_MIN ? today : today.addDays(-c.daysPast);
        const qint64 tranNo = invoice(32, docNo, ahmed, QDate(2026, 8, 1), due, amount("100"));
        // invoice() always writes a due date, so the missing one is made afterwards. Such an
        // invoice has no days past due and fills no bucket, yet its 100.00 still shows in BalAmt,
        // so the buckets need not add up to the balance.
        if (c.daysPast == INT_MIN)
            db.conn().execute(QStringLiteral("UPDATE Transactions SET DueDate = NULL WHERE TranNo = ?"), {tranNo});
    }
    const QStringList got = agingRows({Side::Receivable, 1, today}, AgingLine, AgingMoney);
    // Stops the test when the number of rows differs, since the loop below indexes the result by
    // case and would otherwise read past its end.
    ASSERT_EQ(got.size(), qsizetype(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(got[qsizetype(i)], QString::number(i + 1) + QStringLiteral(" | ") + QLatin1String(cases[i].expected))
            << "days past due " << cases[i].daysPast;
}

// Follows one invoice through three statements. The balance is 3000.00 - 1200.00 - 60.00 - 40.00 =
// 1700.00 in both aging and activity; the cancelled receipt of 500.00 must not lower it.
TEST_F(ReceivableRulesTest, WorkedExampleAgingAndActivity)
{
    writeWorkedExample();
    // From 17 November to 12 December is 25 days, so the balance falls in 2130Days and 030Days.
    // Payments here is all that was settled, 1200.00 + 60.00 + 40.00 = 1300.00, unlike the column
    // of the same name in the invoice activity.
    EXPECT_EQ(agingRows({Side::Receivable, 1, db.today()},
                   {QStringLiteral("AccName"), QStringLiteral("DueDate"), QStringLiteral("TrAmounts"),
                    QStringLiteral("Payments"), QStringLiteral("DaysPast"), QStringLiteral("2130Days"),
                    QStringLiteral("030Days"), QStringLiteral("BalAmt")},
                   AgingMoney),
              QStringList{QStringLiteral("Ahmed Traders | 2026-11-17 | 3000.00 | 1300.00 | 25 | 1700.00 | 1700.00 | 1700.00")});
    // Six days later the same invoice is 31 days past due.
    EXPECT_EQ(agingRows({Side::Receivable, 1, db.today().addDays(6)}, AgingLine, AgingMoney),
              QStringList{QStringLiteral("1 | 31 | - | - | - | 1700.00 | - | 1700.00 | - | - | 1700.00")});

    // In the activity each kind of settlement has its own column, so Payments is the 1200.00
    // received alone, with the tax and discount beside it. Kinds that were not used show 0.00,
    // where an unused aging bucket is NULL and shows a dash.
    const QStringList money{QStringLiteral("TrAmounts"), QStringLiteral("Payments"), QStringLiteral("Returns"),
                            QStringLiteral("WHTaxs"),    QStringLiteral("AdvAdjs"),  QStringLiteral("Discounts"),
                            QStringLiteral("BalAmt")};
    EXPECT_EQ(rows(reports::invoiceActivityQuery(Side::Receivable, 1, {}),
                   QStringList{QStringLiteral("DocNo"), QStringLiteral("AccName")} + money, money),
              QStringList{QStringLiteral("1 | Ahmed Traders | 3000.00 | 1200.00 | 0.00 | 60.00 | 0.00 | 40.00 | 1700.00")});

    // The identity is the invoice's number, date and party, plus a vendor's invoice number that
    // stays empty on the receivable side. The receipt is found through it because settle() copies
    // the invoice's number and date into the receipt's aging row.
    reports::InvoiceIdentity inv{1, QDate(2026, 11, 7), ahmed, {}};
    EXPECT_EQ(rows(reports::invoiceDetailQuery(Side::Receivable, 1, inv),
                   {QStringLiteral("TranNo"), QStringLiteral("Name"), QStringLiteral("DocRef"),
                    QStringLiteral("TranDate2"), QStringLiteral("TrAmount"), QStringLiteral("Payment"),
                    QStringLiteral("WHTax"), QStringLiteral("Discount")},
                   {QStringLiteral("TrAmount"), QStringLiteral("Payment"), QStringLiteral("WHTax"),
                    QStringLiteral("Discount")}),
              (QStringList{QString::number(invoiceTranNo) + QStringLiteral(" | Sale Invoice | SI 1 | 2026-11-07 | "
                                                                           "3000.00 | 0.00 | 0.00 | 0.00"),
                           QString::number(receiptTranNo) + QStringLiteral(" | Customer Receipt | CR 1 | 2026-12-01 | "
                                                                           "0.00 | 1200.00 | 60.00 | 40.00")}));
}

// Only invoices 6 and 4 have something left to collect in year 1. Each of the others is left out
// for a different reason, so a rule that breaks shows up as an extra row or a wrong amount.
TEST_F(ReceivableRulesTest, AgingLeavesOutSettledCancelledAndOtherYears)
{
    const QDate d(2026, 10, 1);
    invoice(32, 1, ahmed, d, d, amount("500"), amount("500"));                           // paid in full at sale
    invoice(32, 2, ahmed, d, d, amount("500"));                                          // over-settled below
    // Settles 550.00 against 500.00, leaving -50.00. An overpaid invoice is left out just as a
    // settled one is, not listed with a negative balance.
    settle(38, 1, QDate(2026, 11, 1), ahmed, 2, d, {amount("550")});
    const qint64 cancelledInvoice = invoice(32, 3, ahmed, d, d, amount("700"));          // its own document cancelled
    db.setCancelled(cancelledInvoice, true);
    invoice(32, 4, ahmed, d, d, amount("800"));                                          // partly settled
    // The 150.00 is in the second place of the settlement, so it is a return and not money. It is
    // the only settlement that counts for invoice 4: 800.00 - 150.00 = 650.00, since the two
    // receipts below are cancelled or belong to year 2.
    settle(35, 1, QDate(2026, 11, 2), ahmed, 4, d, {{}, amount("150")});
    settle(38, 2, QDate(2026, 11, 3), ahmed, 4, d, {amount("800")}, true);               // cancelled receipt
    settle(38, 3, QDate(2026, 11, 3), ahmed, 4, d, {amount("300")}, false, 0, {}, 2);    // next year's receipt
    invoice(32, 5, ahmed, d, d, amount("900"), {}, 0, 2);                                // next year's invoice
    // Its due date lies before the financial year starts, and the age still runs from that date: 1
    // June to 12 December is 194 days. The year criterion goes by the document's FYID, not by when
    // it fell due.
    invoice(11, 6, bilal, QDate(2026, 7, 1), QDate(2026, 6, 1), amount("250"));          // opening, due last year

    EXPECT_EQ(agingRows({Side::Receivable, 1, db.today()},
                   {QStringLiteral("DocNo"), QStringLiteral("TrAmounts"), QStringLiteral("Payments"),
                    QStringLiteral("DaysPast"), QStringLiteral("BalAmt")},
                   AgingMoney),
              (QStringList{QStringLiteral("6 | 250.00 | 0.00 | 194 | 250.00"),
                           QStringLiteral("4 | 800.00 | 150.00 | 72 | 650.00")}));
}

// The invoices are written without an employee, so the EmpID found here comes from the party's
// account, as the book's constructor set it. A party without one gives 0.
TEST_F(ReceivableRulesTest, AgingPartyAndEmployeeCriteria)
{
    const QDate d(2026, 11, 1);
    invoice(32, 1, ahmed, d, d, amount("100"));    // Kamran's customer
    invoice(32, 2, bilal, d, d, amount("200"));    // no employee
    invoice(32, 3, crescent, d, d, amount("300")); // Nadia's customer
    const QStringList cols{QStringLiteral("DocNo"), QStringLiteral("PartyCode"), QStringLiteral("EmpID")};
    EXPECT_EQ(agingRows({Side::Receivable, 1, db.today(), bilal}, cols),
              QStringList{QStringLiteral("2 | %1 | 0").arg(bilal)});
    EXPECT_EQ(agingRows({Side::Receivable, 1, db.today(), {}, nadia}, cols),
              QStringList{QStringLiteral("3 | %1 | %2").arg(crescent).arg(nadia)});
    // Party and employee must both match. Ahmed's account belongs to Kamran, so asking for Ahmed
    // with Nadia finds nothing, while Ahmed with Kamran finds his one invoice.
    EXPECT_TRUE(agingRows({Side::Receivable, 1, db.today(), ahmed, nadia}, cols).isEmpty());
    EXPECT_EQ(agingRows({Side::Receivable, 1, db.today(), ahmed, kamran}, cols).size(), 1);
}

// Two bills of one vendor with one vendor's invoice number and date are two bills: each is
// listed once with its own sums, and a bill without a vendor's invoice number is listed too.
TEST_F(ReceivableRulesTest, PayableBillsKeepTheirOwnIdentity)
{
    const QDate d(2026, 11, 20);
    bill(22, 1, QStringLiteral("INV-77"), zeta, d, d, amount("1000"));
    bill(22, 2, QStringLiteral("INV-77"), zeta, d, d, amount("400"));
    // The payment names bill 1. Bill 2 shares its vendor, date and vendor's invoice number, so
    // only the document number keeps the 100.00 from being taken off both bills or off the wrong
    // one.
    settle(28, 1, QDate(2026, 12, 1), zeta, 1, d, {amount("100")}, false, 0, QStringLiteral("INV-77"));
    const qint64 bare = bill(22, 3, QString(), omega, d, d, amount("250"));
    // Makes the number a real NULL here and, two lines below, in the payment's row. In SQL NULL =
    // NULL is not true, so a plain equality between bill and payment would lose the 50.00 and show
    // a balance of 250.00 instead of 200.00.
    db.conn().execute(QStringLiteral("UPDATE AgingCr SET VendorInvNo = NULL WHERE TranNo = ?"), {bare});
    settle(28, 2, QDate(2026, 12, 2), omega, 3, d, {amount("50")});
    db.conn().execute(QStringLiteral("UPDATE AgingCr SET VendorInvNo = NULL WHERE DocNo2 = 2 AND TranType = 28"));

    const QStringList cols{QStringLiteral("DocNo"), QStringLiteral("VendorInvNo"), QStringLiteral("TrAmounts"),
                           QStringLiteral("Payments"), QStringLiteral("BalAmt")};
    const QStringList expected{QStringLiteral("3 | - | 250.00 | 50.00 | 200.00"),
                               QStringLiteral("1 | INV-77 | 1000.00 | 100.00 | 900.00"),
                               QStringLiteral("2 | INV-77 | 400.00 | 0.00 | 400.00")};
    // The aging and the invoice activity must agree on these bills, so both are held to one
    // expected list, order included.
    EXPECT_EQ(agingRows({Side::Payable, 1, db.today()}, cols, AgingMoney), expected);
    const QStringList money{QStringLiteral("TrAmounts"), QStringLiteral("Payments"), QStringLiteral("BalAmt")};
    EXPECT_EQ(rows(reports::invoiceActivityQuery(Side::Payable, 1, {}), cols, money), expected);

    const QStringList detail{QStringLiteral("Name"), QStringLiteral("DocNo2"), QStringLiteral("TrAmount"),
                             QStringLiteral("Payment")};
    const QStringList detailMoney{QStringLiteral("TrAmount"), QStringLiteral("Payment")};
    EXPECT_EQ(rows(reports::invoiceDetailQuery(Side::Payable, 1, {1, d, zeta, QStringLiteral("INV-77")}), detail,
                   detailMoney),
              (QStringList{QStringLiteral("Purchase Bill | 1 | 1000.00 | 0.00"),
                           QStringLiteral("Vendor Payment | 1 | 0.00 | 100.00")}));
    // Bill 2 differs from bill 1 only in its document number and must not list the payment made
    // against bill 1.
    EXPECT_EQ(rows(reports::invoiceDetailQuery(Side::Payable, 1, {2, d, zeta, QStringLiteral("INV-77")}), detail,
                   detailMoney),
              QStringList{QStringLiteral("Purchase Bill | 2 | 400.00 | 0.00")});
    // An empty QVariant binds as NULL, which has to find both the bill and the payment whose
    // vendor's invoice number is NULL.
    EXPECT_EQ(rows(reports::invoiceDetailQuery(Side::Payable, 1, {3, d, omega, QVariant()}), detail, detailMoney),
              (QStringList{QStringLiteral("Purchase Bill | 3 | 250.00 | 0.00"),
                           QStringLiteral("Vendor Payment | 2 | 0.00 | 50.00")}));
}

// A vendor's invoice number is a bound value: quotes and LIKE signs are plain characters.
TEST_F(ReceivableRulesTest, VendorInvoiceNumbersAreTakenLiterally)
{
    const QDate d(2026, 11, 20);
    // Read as a LIKE pattern this text would also match O'Neil-7xx, the number of the second bill,
    // and its quote would end a string literal if it were pasted into the SQL.
    const QString odd = QStringLiteral("O'Neil-7%_");
    bill(22, 1, odd, zeta, d, d, amount("300"));
    bill(22, 2, QStringLiteral("O'Neil-7xx"), zeta, d, d, amount("50"));
    settle(28, 1, QDate(2026, 12, 1), zeta, 1, d, {amount("120")}, false, 0, odd);
    EXPECT_EQ(rows(reports::invoiceDetailQuery(Side::Payable, 1, {1, d, zeta, odd}),
                   {QStringLiteral("VendorInvNo"), QStringLiteral("Name"), QStringLiteral("TotPayment")},
                   {QStringLiteral("TotPayment")}),
              (QStringList{"O'Neil-7%_ | Purchase Bill | 0.00", "O'Neil-7%_ | Vendor Payment | 120.00"}));
    EXPECT_EQ(agingRows({Side::Payable, 1, db.today()},
                   {QStringLiteral("VendorInvNo"), QStringLiteral("BalAmt")}, AgingMoney),
              (QStringList{"O'Neil-7%_ | 180.00", "O'Neil-7xx | 50.00"}));
}

// Unlike the aging, this statement keeps settled invoices: number 3, paid in full at sale, is
// listed with 0.00. Rows go by date and then by number as a number, so 9 comes before 10, which a
// text sort would turn round.
TEST_F(ReceivableRulesTest, InvoiceActivityCriteriaAndOrder)
{
    invoice(32, 9, ahmed, QDate(2026, 10, 5), QDate(2026, 10, 5), amount("100"), {}, kamran);
    // Ahmed's account belongs to Kamran, but this invoice names no employee and is expected with a
    // dash. The invoice activity takes the employee from the document, where the aging takes it
    // from the account.
    invoice(32, 10, ahmed, QDate(2026, 10, 5), QDate(2026, 10, 5), amount("100"));
    invoice(32, 2, crescent, QDate(2026, 9, 1), QDate(2026, 9, 1), amount("100"), {}, nadia);
    invoice(32, 3, bilal, QDate(2026, 11, 1), QDate(2026, 11, 1), amount("100"), amount("100"));
    // A receipt after the period still counts.
    settle(38, 1, QDate(2026, 12, 1), ahmed, 9, QDate(2026, 10, 5), {amount("30")});
    const QStringList cols{QStringLiteral("DocNo"), QStringLiteral("EmpName"), QStringLiteral("BalAmt")};
    const QStringList money{QStringLiteral("BalAmt")};
    struct Case {
        ActivityCriteria criteria;
        QStringList expected;
    };
    // Criteria are given in the order party, employee, sub type, period, and those that are set
    // must all hold. The period selects by invoice date only: October still shows invoice 9 at
    // 70.00 after its December receipt. A period whose end is before its start gives no rows.
    const Case cases[] = {
        {{}, {"2 | Nadia | 100.00", "9 | Kamran | 70.00", "10 | - | 100.00", "3 | - | 0.00"}},
        {{ahmed, {}, {}, {}}, {"9 | Kamran | 70.00", "10 | - | 100.00"}},
        {{{}, kamran, {}, {}}, {"9 | Kamran | 70.00"}},
        {{{}, {}, exporters, {}}, {"2 | Nadia | 100.00"}},
        {{{}, {}, {}, reports::ReportPeriod{QDate(2026, 10, 1), QDate(2026, 10, 31)}},
         {"9 | Kamran | 70.00", "10 | - | 100.00"}},
        {{{}, {}, {}, reports::ReportPeriod{QDate(2026, 10, 31), QDate(2026, 10, 1)}}, {}},
        {{bilal, {}, exporters, {}}, {}},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(rows(reports::invoiceActivityQuery(Side::Receivable, 1, cases[i].criteria), cols, money),
                  cases[i].expected)
            << "case " << i;
}

// Here each aging row counts in the period by its own date, so an invoice and its receipt can fall
// in different periods. That is the opposite of the invoice activity, where a later receipt always
// follows its invoice.
TEST_F(ReceivableRulesTest, PartyActivityPeriodOnSettlementDateAndEmployeeSplit)
{
    // Sale: invoice in October, receipt in December.
    invoice(32, 1, ahmed, QDate(2026, 10, 5), QDate(2026, 10, 5), amount("1000"));
    settle(38, 1, QDate(2026, 12, 1), ahmed, 1, QDate(2026, 10, 5), {amount("400"), {}, amount("20")});
    invoice(32, 2, bilal, QDate(2026, 10, 6), QDate(2026, 10, 6), amount("300"));
    const QStringList money{QStringLiteral("TrAmounts"), QStringLiteral("Payments"), QStringLiteral("WHTaxs"),
                            QStringLiteral("TotPayments"), QStringLiteral("TotBalance")};
    const QStringList cols = QStringList{QStringLiteral("AccName"), QStringLiteral("EmpName")} + money;
    // Neither the invoices nor the receipt names an employee, yet Ahmed's line shows Kamran, so
    // the receivable side uses the account's employee. His balance is 1000.00 - 400.00 - 20.00 =
    // 580.00.
    EXPECT_EQ(rows(reports::partyActivityQuery(Side::Receivable, 1, {}), cols, money),
              (QStringList{"Ahmed Traders | Kamran | 1000.00 | 400.00 | 20.00 | 420.00 | 580.00",
                           "Bilal Stores | - | 300.00 | 0.00 | 0.00 | 0.00 | 300.00"}));
    // December holds the receipt but not the October invoice, so the line has no sales and a
    // balance of 0.00 - 420.00, printed in brackets as negative. Bilal has nothing in the period
    // and gets no line.
    const reports::ReportPeriod december{QDate(2026, 12, 1), QDate(2026, 12, 31)};
    EXPECT_EQ(rows(reports::partyActivityQuery(Side::Receivable, 1, {{}, {}, {}, december}), cols, money),
              QStringList{"Ahmed Traders | Kamran | 0.00 | 400.00 | 20.00 | 420.00 | (420.00)"});
    EXPECT_TRUE(rows(reports::partyActivityQuery(Side::Receivable, 1, {{}, nadia, {}, {}}), cols, money).isEmpty());

    // Purchase: the bill carries Nadia, the payment no employee: two lines.
    const QDate d(2026, 11, 1);
    // On the payable side the employee comes from each document, so one vendor can have several
    // lines. The two balances, 900.00 and -600.00, together give the 300.00 still owed.
    bill(22, 1, QStringLiteral("Z-1"), zeta, d, d, amount("900"), nadia);
    settle(28, 1, QDate(2026, 11, 15), zeta, 1, d, {amount("600")}, false, 0, QStringLiteral("Z-1"));
    EXPECT_EQ(rows(reports::partyActivityQuery(Side::Payable, 1, {}), cols, money),
              (QStringList{"Zeta Supplies | - | 0.00 | 600.00 | 0.00 | 600.00 | (600.00)",
                           "Zeta Supplies | Nadia | 900.00 | 0.00 | 0.00 | 0.00 | 900.00"}));
    EXPECT_EQ(rows(reports::partyActivityQuery(Side::Payable, 1, {zeta, nadia, suppliers, {}}), cols, money),
              QStringList{"Zeta Supplies | Nadia | 900.00 | 0.00 | 0.00 | 0.00 | 900.00"});
}

// A petty receipt, type 39, has no party. It is listed when nothing is asked for, and must drop
// out once a party, a sub type or an employee is chosen.
TEST_F(ReceivableRulesTest, ReceiptsNeverLetPettyDocumentsPassPartyOrType)
{
    fixtures::Document r;
    r.tranType = 38;
    r.docNo = 2;
    r.partyCode = ahmed;
    r.received = amount("500");
    r.empId = int(kamran);
    db.addDocument(r);
    fixtures::Document petty;
    petty.tranType = 39;
    petty.docNo = 1;
    petty.received = amount("75");
    db.addDocument(petty);
    // The same document object is reused, so a field that is not set again keeps its last value.
    // Receipt 3 below is therefore a copy of receipt 1 in all but its number and the cancelled
    // mark, which alone keeps it off the list.
    r.docNo = 1;
    r.partyCode = crescent;
    r.empId = 0;
    r.received = amount("250");
    r.date = QDate(2026, 11, 30);
    db.addDocument(r);
    r.docNo = 3;
    r.cancelled = true;
    db.addDocument(r);
    fixtures::Document pay;
    pay.tranType = 28;
    pay.docNo = 1;
    pay.partyCode = zeta;
    db.addDocument(pay);

    const QStringList cols{QStringLiteral("TranRefShort"), QStringLiteral("EmpName"), QStringLiteral("Received")};
    const QStringList money{QStringLiteral("Received")};
    struct Case {
        ActivityCriteria criteria;
        QStringList expected;
    };
    const Case cases[] = {
        {{}, {"CR 1 | - | 250.00", "PCR 1 | - | 75.00", "CR 2 | Kamran | 500.00"}},
        {{ahmed, {}, {}, {}}, {"CR 2 | Kamran | 500.00"}},
        {{{}, {}, local, {}}, {"CR 2 | Kamran | 500.00"}},
        {{{}, kamran, {}, {}}, {"CR 2 | Kamran | 500.00"}},
        {{{}, {}, {}, reports::ReportPeriod{QDate(2026, 11, 30), QDate(2026, 11, 30)}}, {"CR 1 | - | 250.00"}},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(rows(reports::moneyDocumentsQuery(Side::Receivable, 1, cases[i].criteria), cols, money),
                  cases[i].expected)
            << "case " << i;
    // The receipts must not appear on the payable side. The payment was given no amount and is
    // still listed, with 0.00.
    EXPECT_EQ(rows(reports::moneyDocumentsQuery(Side::Payable, 1, {}), cols, money),
              QStringList{"VP 1 | - | 0.00"});
}

// Every statement reaches Transactions, AgingDr and AgingCr through an index, never by
// reading the whole table.
TEST_F(ReceivableRulesTest, StatementsUseIndexes)
{
    // Sets every criterion at once, so the plans are checked both with and without the conditions
    // that criteria add. The queries are only explained, not run, so it doesn't matter that Ahmed
    // is a customer on the payable side.
    const ActivityCriteria all{ahmed, kamran, local, reports::ReportPeriod{QDate(2026, 7, 1), QDate(2026, 12, 31)}};
    const std::pair<const char*, reports::ReportQuery> queries[] = {
        {"aging dr", reports::agingQuery(Side::Receivable, 1, db.today())},
        {"aging cr", reports::agingQuery(Side::Payable, 1, db.today(), zeta)},
        {"invoices dr", reports::invoiceActivityQuery(Side::Receivable, 1, {})},
        {"invoices cr", reports::invoiceActivityQuery(Side::Payable, 1, all)},
        {"detail dr", reports::invoiceDetailQuery(Side::Receivable, 1, {1, db.today(), ahmed, {}})},
        {"detail cr", reports::invoiceDetailQuery(Side::Payable, 1, {1, db.today(), zeta, QStringLiteral("A")})},
        {"parties dr", reports::partyActivityQuery(Side::Receivable, 1, {})},
        {"parties cr", reports::partyActivityQuery(Side::Payable, 1, all)},
        {"receipts", reports::moneyDocumentsQuery(Side::Receivable, 1, {})},
        {"payments", reports::moneyDocumentsQuery(Side::Payable, 1, all)},
    };
    // SQLite names a table in its plan by its alias, so the short aliases stand beside the table
    // names; a new alias for one of the large tables must be added here to be checked. The closing
    // $ matches only a bare scan: a line that goes on with USING INDEX passes.
    const QRegularExpression fullScan(QStringLiteral("^SCAN (Transactions|AgingDr|AgingCr|a|g|t|gt)$"));
    for (const auto& [name, q] : queries) {
        // Set SHOW_PLANS in the environment to print every plan, which helps to see which index a
        // changed statement has picked.
        const QStringList p = plan(q);
        if (qEnvironmentVariableIsSet("SHOW_PLANS"))
            std::cout << name << ":\n  " << p.join(QStringLiteral("\n  ")).toStdString() << "\n";
        for (const QString& line : p)
            EXPECT_FALSE(fullScan.match(line).hasMatch()) << name << ": " << p.join(QStringLiteral("; ")).toStdString();
    }
}

} // namespace

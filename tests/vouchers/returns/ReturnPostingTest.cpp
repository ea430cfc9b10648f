// What a credit or debit note posts, from plain values: the sides of the discount and
// carriage lines for either sign, the cash paid back, and the aging row of a note whose
// linked number or date names nothing. Every set of lines balances.

#include "vouchers/common/InvoiceRules.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace vouchers;
using text::Money;

struct Line {
    qint64 accCode;
    bool debit;
    Money amount;
    bool operator==(const Line&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Line& l)
{
    return os << l.accCode << (l.debit ? " Dr " : " Cr ") << l.amount.toPlainString().toStdString();
}

// A note of lines worth 100 gross and net, with `discount`, `carriage` and `received`.
InvoiceEntry note(Money discount, Money carriage, Money received)
{
    InvoiceEntry e;
    e.docNo = QStringLiteral("3");
    e.date = QDate(2026, 12, 12);
    e.terms = QStringLiteral("0");
    e.d1 = QStringLiteral("7");
    e.d1Date = QStringLiteral("03-11-2026");
    e.d2 = QStringLiteral("7");
    e.d2Date = QStringLiteral("02-11-2026");
    e.accountCode = QStringLiteral("1");
    e.accountName = QStringLiteral("Account");
    e.partyCode = QStringLiteral("2");
    e.partyName = QStringLiteral("Party");
    e.locationId = 1;
    e.empId = 0;
    Totals& t = e.totals;
    t.sums.gross = t.sums.net = Money::units(100);
    t.discount = discount;
    t.carriage = carriage;
    t.grossTotal = t.sums.net - discount;
    t.netTotal = t.grossTotal + carriage;
    t.received = received;
    t.balance = t.netTotal - received;
    return e;
}

std::vector<Line> linesOf(const PostedDocument& doc)
{
    std::vector<Line> out;
    for (const LedgerLine& l : doc.ledger)
        out.push_back({l.accCode, l.debit, l.amount});
    return out;
}

TEST(ReturnPosting, DiscountCarriageAndCashStandOnTheSidesOfEachNote)
{
    const SessionValues session{1, QDate(2026, 7, 1), QDate(2027, 6, 30), 1, QStringLiteral("Rs.")};
    const Money m10 = Money::units(10), m5 = Money::units(5), m50 = Money::units(50), m20 = Money::units(20);
    struct Case {
        const char* name;
        const DocumentKind& kind;
        Money discount, carriage, received;
        std::vector<Line> want;
    };
    const Case cases[] = {
        // The credit note credits the customer; discounts given go back to a credit, carriage
        // outwards to a debit, the cash paid back is the customer's debit.
        {"credit, discount 10, carriage 5", saleReturnKind(), m10, m5, Money(),
         {{1, true, Money::units(100)}, {2, false, Money::units(95)}, {60001002, false, m10}, {60001001, true, m5}}},
        {"credit, discount -10, carriage -50", saleReturnKind(), -m10, -m50, m20,
         {{1, true, Money::units(100)},
          {2, false, Money::units(60)},
          {2, true, m20},
          {10001001, false, m20},
          {60001002, true, m10},
          {60001001, false, m50}}},
        // The debit note debits the vendor; discounts received and carriage inwards stand on
        // the other sides of a purchase bill's.
        {"debit, discount 10, carriage 5", purchaseReturnKind(), m10, m5, Money(),
         {{2, true, Money::units(95)}, {1, false, Money::units(100)}, {50001007, true, m10}, {50001004, false, m5}}},
        {"debit, discount -10, carriage -5", purchaseReturnKind(), -m10, -m5, m20,
         {{2, true, Money::units(105)},
          {1, false, Money::units(100)},
          {10001001, true, m20},
          {2, false, m20},
          {50001007, false, m10},
          {50001004, true, m5}}},
        {"debit, nothing but the lines", purchaseReturnKind(), Money(), Money(), Money(),
         {{2, true, Money::units(100)}, {1, false, Money::units(100)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PostedDocument doc = invoicePosting(c.kind, session, note(c.discount, c.carriage, c.received), {});
        EXPECT_EQ(linesOf(doc), c.want);
        const LedgerTotals t = ledgerTotals(doc.ledger);
        EXPECT_EQ(t.debit, t.credit);
        ASSERT_EQ(doc.aging.size(), 1u);
        EXPECT_EQ(doc.aging[0].trAmount, Money());
        EXPECT_EQ(doc.aging[0].returned, doc.header.trAmount);
        EXPECT_EQ(doc.aging[0].payment, -c.received);
        EXPECT_EQ(doc.aging[0].totPayment, doc.header.balance);
    }
}

// The aging row names the invoice (D1, D1Date) of a credit note and the purchase (D2,
// D2Date) with the vendor's invoice (D1) of a debit note; a date the picker did not write
// leaves the row without one.
TEST(ReturnPosting, AgingRowNamesTheLinkedDocument)
{
    const SessionValues session{1, QDate(2026, 7, 1), QDate(2027, 6, 30), 1, QStringLiteral("Rs.")};
    InvoiceEntry e = note(Money(), Money(), Money());
    e.d1 = QStringLiteral("45");
    e.d2 = QStringLiteral("8");
    const AgingLine credit = invoicePosting(saleReturnKind(), session, e, {}).aging.at(0);
    EXPECT_EQ(credit.docNo, 45);
    EXPECT_EQ(credit.tranDate, QDate(2026, 11, 3));
    EXPECT_EQ(credit.docNo2, 3);
    EXPECT_EQ(credit.tranDate2, QDate(2026, 12, 12));
    EXPECT_EQ(credit.tranType, 35);
    e.d1 = QStringLiteral("KT-9");
    e.d2Date = QStringLiteral("2026-11-02");
    const AgingLine debit = invoicePosting(purchaseReturnKind(), session, e, {}).aging.at(0);
    EXPECT_EQ(debit.docNo, 8);
    EXPECT_EQ(debit.vendorInvNo, "KT-9");
    EXPECT_FALSE(debit.tranDate.isValid());
    EXPECT_EQ(debit.tranType, 25);
}

TEST(ReturnPosting, LinkedNumbersAreWholeNumbersOnly)
{
    const struct {
        const char* text;
        std::optional<qint64> number;
    } cases[] = {{"7", 7},           {" 12 ", 12},           {"007", 7},
                 {"", std::nullopt}, {"7.5", std::nullopt},  {"1,000", std::nullopt},
                 {"-3", std::nullopt}, {"1e3", std::nullopt}, {"(5)", std::nullopt},
                 {"123456789012345678", 123456789012345678}, {"1234567890123456789", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(wholeNumber(QString::fromLatin1(c.text)), c.number) << c.text;
}

} // namespace

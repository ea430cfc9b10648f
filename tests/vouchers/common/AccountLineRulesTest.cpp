// The account-line grid's rules: which cells open in each variant and with what message,
// what a stored cell becomes, where the account list opens, and the cent-rounded totals.

#include "fixtures/TestDatabase.h"
#include "platform/db/Recordset.h"
#include "vouchers/common/AccountLineRules.h"

#include <gtest/gtest.h>

namespace {

using namespace vouchers;
using text::Money;

// The last number is the first row whose account list opens above its cell: in the journal row 5
// still opens below and row 6 above, while the petty grids turn at row 5.
const AccountGridSpec Journal{AccountGridSpec::Variant::Journal, false, 200, 6};
// A petty grid has one amount column, and the flag picks the side it is stored on: 80 typed in a
// receipt (false) becomes a credit, in a payment (true) a debit.
const AccountGridSpec PettyReceipt{AccountGridSpec::Variant::Petty, false, 100, 5};
const AccountGridSpec PettyPayment{AccountGridSpec::Variant::Petty, true, 100, 5};

// The name follows the code, so line({}) is a wholly empty line and a line with a code looks like
// one whose account was picked. The description stays empty.
AccountLine line(const QString& code, const QString& debit = {}, const QString& credit = {})
{
    AccountLine l;
    l.code = code;
    l.name = code.isEmpty() ? QString() : QStringLiteral("Cash in Hand");
    l.debit = debit;
    l.credit = credit;
    return l;
}

// Each case asks the guard about one cell of one line. A refusal can be silent or carry a message,
// and the table tells the two apart by whether its message is empty.
TEST(AccountLineRules, EditGuardByVariantAndColumn)
{
    const QString noDesc = QStringLiteral("Select account before entering description.");
    const QString noAmount = QStringLiteral("Select account before entering amount.");
    struct Case {
        const char* name;
        AccountGridSpec spec;
        AccountLine line;
        int column;
        bool allowed;
        QString message;
    };
    // In the journal a filled side locks the other without a message, and even a credit of "0"
    // counts as filled because the text decides, not the amount. The petty grid has no such lock,
    // so its amount opens although the debit holds 5.
    const Case cases[] = {
        {"code always opens", Journal, line({}), AccCodeCol, true, {}},
        {"name never", Journal, line(QStringLiteral("10001001")), AccNameCol, false, {}},
        {"desc without account", Journal, line({}), AccDescCol, false, noDesc},
        {"desc with account", PettyReceipt, line(QStringLiteral("10001001")), AccDescCol, true, {}},
        {"debit without account", Journal, line({}), AccAmountCol, false, noAmount},
        {"credit without account", Journal, line({}), AccCreditCol, false, noAmount},
        {"petty amount without account", PettyPayment, line({}), AccAmountCol, false, noAmount},
        {"debit while credit shows 0.00", Journal, line(QStringLiteral("10001001"), {}, QStringLiteral("0")),
         AccAmountCol, false, {}},
        {"credit while debit shows text", Journal, line(QStringLiteral("10001001"), QStringLiteral("5")),
         AccCreditCol, false, {}},
        {"credit on an open line", Journal, line(QStringLiteral("10001001")), AccCreditCol, true, {}},
        {"petty amount with the other side filled", PettyReceipt,
         line(QStringLiteral("10001001"), QStringLiteral("5")), AccAmountCol, true, {}},
    };
    for (const Case& c : cases) {
        const EditGuard g = AccountLineEditGuard(c.line, c.column, c.spec);
        EXPECT_EQ(g.allowed, c.allowed) << c.name;
        // An empty message means that the guard must return no messages, whether or not the cell
        // opens.
        if (c.message.isEmpty()) {
            EXPECT_TRUE(g.messages.empty()) << c.name;
        } else {
            // The size is asserted first because messages[0] on an empty list would be undefined.
            // A failure here ends the whole test, so later cases do not run.
            ASSERT_EQ(g.messages.size(), 1u) << c.name;
            EXPECT_EQ(g.messages[0].title, QStringLiteral("Select Account")) << c.name;
            EXPECT_EQ(g.messages[0].text, c.message) << c.name;
        }
    }
}

// Each case types one text into one cell of the same starting line. The update returns the changed
// line, or nothing when it refuses the text.
TEST(AccountLineRules, CellUpdateStoresOrRefuses)
{
    fixtures::TestDatabase db;
    const db::Recordset accounts = db::Recordset::open(db.conn(), QStringLiteral("SELECT * FROM AccLevel3 ORDER BY AccCode"));
    // The debit of 12 shows which cells an update leaves alone: a new code keeps it, and so does a
    // petty receipt, which writes the credit beside it.
    const AccountLine start = line(QStringLiteral("60001001"), QStringLiteral("12"));
    const QString s250(250, QLatin1Char('d'));
    struct Case {
        const char* name;
        AccountGridSpec spec;
        int column;
        QString text;
        QString after; // "code|name|desc|debit|credit" once stored; empty when refused
    };
    // The limits are tested on both sides: a description of 250 characters is stored and 251
    // refused, and an amount of 14 characters such as 12345678901.25 is stored and 15 refused.
    // Emptying an amount clears it in the journal but is refused in a petty grid.
    const Case cases[] = {
        {"known code", Journal, AccCodeCol, QStringLiteral("10001001"), "10001001|Cash in Hand||12|"},
        {"unknown code", Journal, AccCodeCol, QStringLiteral("10001999"), ""},
        {"letters", Journal, AccCodeCol, QStringLiteral("Cash"), ""},
        {"emptied code", Journal, AccCodeCol, QString(), ""},
        {"name typed", Journal, AccNameCol, QStringLiteral("Other"), ""},
        {"description of 250", Journal, AccDescCol, s250, "60001001|Cash in Hand|" + s250 + "|12|"},
        {"description of 251", Journal, AccDescCol, s250 + QLatin1Char('d'), ""},
        {"negative debit", Journal, AccAmountCol, QStringLiteral("-25"), "60001001|Cash in Hand||-25|"},
        {"debit emptied", Journal, AccAmountCol, QString(), "60001001|Cash in Hand|||"},
        {"14 characters", Journal, AccCreditCol, QStringLiteral("12345678901.25"),
         "60001001|Cash in Hand||12|12345678901.25"},
        {"15 characters", Journal, AccAmountCol, QStringLiteral("123456789012.25"), ""},
        {"not a number", Journal, AccAmountCol, QStringLiteral("12a"), ""},
        {"petty payment amount", PettyPayment, AccAmountCol, QStringLiteral("80"), "60001001|Cash in Hand||80|"},
        {"petty receipt amount", PettyReceipt, AccAmountCol, QStringLiteral("80"), "60001001|Cash in Hand||12|80"},
        {"petty amount emptied", PettyPayment, AccAmountCol, QString(), ""},
    };
    for (const Case& c : cases) {
        const auto next = AccountLineCellUpdate(start, c.column, c.text, accounts, c.spec);
        // A stored line always joins to text with four bars, so it cannot be mistaken for the
        // empty string that marks a refusal.
        const QString after = next ? QStringList{next->code, next->name, next->desc, next->debit, next->credit}.join(
                                         QLatin1Char('|'))
                                   : QString();
        EXPECT_EQ(after, c.after) << c.name;
    }
}

TEST(AccountLineRules, ListOpensBelowInTheUpperRowsAndAboveInTheLowerOnes)
{
    // Rows count from 0, and both sides of each variant's turning row are checked.
    EXPECT_TRUE(accountListOpensBelow(0, Journal));
    EXPECT_TRUE(accountListOpensBelow(5, Journal));
    EXPECT_FALSE(accountListOpensBelow(6, Journal));
    EXPECT_TRUE(accountListOpensBelow(4, PettyReceipt));
    EXPECT_FALSE(accountListOpensBelow(5, PettyReceipt));
}

TEST(AccountLineRules, TotalsSumTheCentRoundedAmounts)
{
    // Each amount is rounded to cents before it is added, with halves going away from zero. The
    // debits give 250.00 + 0.01 = 250.01. The credits give -0.01 + 250.00 = 249.99, where rounding
    // only the sum of 249.995 would give 250.00.
    const std::vector<AccountLine> lines = {
        line(QStringLiteral("1"), QStringLiteral("250.004")), line(QStringLiteral("2"), QStringLiteral("0.005")),
        line(QStringLiteral("3"), {}, QStringLiteral("-0.005")), line({}), line(QStringLiteral("4"), {}, QStringLiteral("250"))};
    const AccountLineTotals t = accountLineTotals(lines);
    EXPECT_EQ(t.debit, *Money::parse(u"250.01"));
    EXPECT_EQ(t.credit, *Money::parse(u"249.99"));
    EXPECT_EQ(storedAmount(QStringLiteral("100.006")), *Money::parse(u"100.01"));
    // An empty cell has no stored amount at all, which is not the same as an amount of zero.
    EXPECT_FALSE(storedAmount(QString()).has_value());
}

} // namespace

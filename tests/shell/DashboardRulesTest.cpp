// The dashboard's figures on a small book: sums, what is left out, and how they are shown.

#include "fixtures/TestDatabase.h"
#include "shell/DashboardRules.h"
#include "shell/ShellRules.h"

#include <gtest/gtest.h>

namespace {

using shell::AccountGroup;
using shell::Figure;
using text::Money;

// Builds a small ledger in a test database and compares the dashboard's sums with totals worked
// out by hand. The first fixture's SetUp posts opening balances, one day of trading and two
// documents that must not count; its tests query day sales and the three account groups over those
// postings, so changing one posting shifts several expected figures. An empty Figure (nothing to
// sum) is kept apart from a Figure holding zero. A second fixture starts without documents and
// drives the reorder list through stock lines, where the set of counted document kinds decides the
// balance.
constexpr qint64 Cash = 10001001;
constexpr qint64 Sales = 40001001;
constexpr qint64 SaleReturns = 40001002;
constexpr qint64 Purchases = 50001002;
constexpr qint64 Capital = 32001001;
constexpr qint64 Expenses = 60001001;
// The opening journal is dated ten days earlier, 30 November 2026, so it falls into the opening
// balance of this date. Tests use 1 July 2026 when they need a date before any posting.
const QDate Day{2026, 12, 10};

Money cents(qint64 c)
{
    return Money::cents(c);
}

// GoogleTest builds a new fixture object for each test, so the database is rebuilt too, and rows
// one test adds, cancels or deletes do not reach the next.
class DashboardRulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The bank sits in a sub-type newly made under 110, not in the one that holds Cash, so the
        // cash-and-banks figure is right only if the group spans several sub-types.
        bank = db.addAccount(db.addSubType(110, QStringLiteral("Banks")), QStringLiteral("City Bank"));
        customer = db.addAccount(12001, QStringLiteral("Alpha Traders"));
        supplier = db.addAccount(21001, QStringLiteral("Beta Mills"));
        // A customer and a supplier that never trade still take part (and count 0).
        db.addAccount(12001, QStringLiteral("Idle Customer"));
        db.addAccount(21001, QStringLiteral("Idle Supplier"));

        // Balances brought into the day.
        const qint64 journal = db.addDocument(12, 1, Day.addDays(-10));
        // The journal balances at 200,000 a side. Balances count debits as positive: cash and bank
        // open at 50,000 + 120,000 = 170,000, the customer at 30,000 and the supplier at -80,000.
        db.addDebit(journal, Cash, Money::units(50000));
        db.addDebit(journal, bank, Money::units(120000));
        db.addDebit(journal, customer, Money::units(30000));
        db.addCredit(journal, supplier, Money::units(80000));
        db.addCredit(journal, Capital, Money::units(120000));

        // The day itself.
        document(32, cents(2500060), customer, Sales);     // sale invoice on credit
        document(31, Money::units(1000), Cash, Sales);     // sales tax invoice for cash
        // A return posts the reverse of a sale, so it raises the customers' credits instead of
        // lowering their debits. Day sales subtract it: 25,000.60 + 1,000.00 - 2,000.40 =
        // 24,000.20.
        const qint64 ret = db.addDocument(saleDoc(35, cents(200040)));
        db.addDebit(ret, SaleReturns, cents(200040));
        db.addCredit(ret, customer, cents(200040));
        transfer(41, bank, customer, Money::units(10000)); // customer receipt into the bank
        // The bill's document carries an amount just as an invoice does, so day sales must pick
        // documents by kind to keep these 40,000 out.
        const qint64 bill = db.addDocument(saleDoc(22, Money::units(40000)));
        db.addDebit(bill, Purchases, Money::units(40000));
        db.addCredit(bill, supplier, Money::units(40000));
        transfer(42, supplier, bank, Money::units(15000)); // vendor payment from the bank
        transfer(62, Expenses, Cash, cents(123450));       // petty payment

        // Never counted: a cancelled invoice and an invoice of another year on the same day.
        fixtures::Document cancelled = saleDoc(32, Money::units(99999));
        cancelled.cancelled = true;
        const qint64 c = db.addDocument(cancelled);
        // The lines touch one account of each group, so a sum that forgot to skip cancelled
        // documents would go wrong in all three. Two debits against one credit leave the document
        // unbalanced, which has no effect as long as it is left out.
        db.addDebit(c, customer, Money::units(99999));
        db.addDebit(c, Cash, Money::units(99999));
        db.addCredit(c, supplier, Money::units(99999));
        fixtures::Document otherYear = saleDoc(32, Money::units(77777));
        // Date and kind match a live invoice, so the year number alone keeps this one out. Asking
        // for the day sales of year 2 must find exactly its 77,777.
        otherYear.fyid = 2;
        const qint64 o = db.addDocument(otherYear);
        db.addDebit(o, customer, Money::units(77777));
        db.addDebit(o, bank, Money::units(77777));
        db.addCredit(o, supplier, Money::units(77777));
    }

    // Serves every document kind here, not just sales. The amount goes on the document itself and
    // no ledger line is written, so callers add the lines they need. Numbers run from 101, clear
    // of the journal's number 1.
    fixtures::Document saleDoc(int kind, Money amount, const QDate& date = Day)
    {
        fixtures::Document d;
        d.tranType = kind;
        d.docNo = ++docNo;
        d.date = date;
        d.amount = amount;
        return d;
    }
    // Puts the same amount on the document, the debit line and the credit line, so day sales and
    // the group figures see matching values.
    void document(int kind, Money amount, qint64 debit, qint64 credit)
    {
        const qint64 t = db.addDocument(saleDoc(kind, amount));
        db.addDebit(t, debit, amount);
        db.addCredit(t, credit, amount);
    }
    void transfer(int kind, qint64 debit, qint64 credit, Money amount) { document(kind, amount, debit, credit); }

    fixtures::TestDatabase db;
    qint64 bank = 0;
    qint64 customer = 0;
    qint64 supplier = 0;
    qint64 docNo = 100;
};

TEST_F(DashboardRulesTest, DaySalesNetOfReturnsOnlyForTheDayYearAndLiveDocuments)
{
    EXPECT_EQ(shell::daySales(db.conn(), Day, 1), Figure(cents(2400020)));
    // A day without documents gives an empty figure, not zero.
    EXPECT_EQ(shell::daySales(db.conn(), Day.addDays(1), 1), Figure());
    EXPECT_EQ(shell::daySales(db.conn(), Day, 2), Figure(Money::units(77777)));

    // Returns above the day's sales give a negative figure; equal returns give zero.
    const qint64 s1 = db.addDocument(saleDoc(32, Money::units(500), Day.addDays(5)));
    db.addDocument(saleDoc(35, cents(170075), Day.addDays(5)));
    db.addDocument(saleDoc(32, Money::units(300), Day.addDays(6)));
    db.addDocument(saleDoc(35, Money::units(300), Day.addDays(6)));
    EXPECT_EQ(shell::daySales(db.conn(), Day.addDays(5), 1), Figure(cents(-120075)));
    EXPECT_EQ(shell::daySales(db.conn(), Day.addDays(6), 1), Figure(Money()));
    db.setCancelled(s1, true);
    EXPECT_EQ(shell::daySales(db.conn(), Day.addDays(5), 1), Figure(cents(-170075)));
}

TEST_F(DashboardRulesTest, GroupFiguresSumEveryAccountOfTheGroup)
{
    // The expected values keep current = opening + debits - credits. For cash and banks on the day
    // that is 170,000.00 + 11,000.00 - 16,234.50 = 164,765.50; for suppliers, -80,000 + 15,000 -
    // 40,000 = -105,000.
    struct Case {
        AccountGroup group;
        QDate date;
        Money opening, debits, credits, current;
    };
    const Case cases[] = {
        {AccountGroup::CashAndBanks, Day, Money::units(170000), Money::units(11000), cents(1623450), cents(16476550)},
        {AccountGroup::Customers, Day, Money::units(30000), cents(2500060), cents(1200040), cents(4300020)},
        {AccountGroup::Suppliers, Day, Money::units(-80000), Money::units(15000), Money::units(40000),
         Money::units(-105000)},
        // The next day opens where the day closed.
        {AccountGroup::CashAndBanks, Day.addDays(1), cents(16476550), Money(), Money(), cents(16476550)},
        {AccountGroup::Customers, Day.addDays(1), cents(4300020), Money(), Money(), cents(4300020)},
        {AccountGroup::Suppliers, Day.addDays(1), Money::units(-105000), Money(), Money(), Money::units(-105000)},
        // Before every document of the year everything is zero.
        {AccountGroup::CashAndBanks, QDate(2026, 7, 1), Money(), Money(), Money(), Money()},
        {AccountGroup::Suppliers, QDate(2026, 7, 1), Money(), Money(), Money(), Money()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString() + " group " + std::to_string(int(c.group)));
        const shell::GroupFigures f = shell::accountGroupFigures(db.conn(), c.group, c.date, 1);
        EXPECT_EQ(f.opening, Figure(c.opening));
        EXPECT_EQ(f.debits, Figure(c.debits));
        EXPECT_EQ(f.credits, Figure(c.credits));
        EXPECT_EQ(f.current, Figure(c.current));
    }
}

TEST_F(DashboardRulesTest, LinesWithoutAValueOnOneSideCountZeroAndAnEmptyGroupHasNoFigures)
{
    // A ledger line with both sides empty changes nothing and does not make the sums unknown.
    const qint64 t = db.addDocument(saleDoc(12, Money(), Day));
    // Written with plain SQL so that neither amount is given. In SQL, adding NULL to a number
    // yields NULL, so a sum that did not treat the missing side as zero could lose the whole
    // balance.
    db.conn().execute(QStringLiteral("INSERT INTO SubTransactions (TranNo, AccCode) VALUES (?, ?)"), {t, Cash});
    EXPECT_EQ(shell::accountGroupFigures(db.conn(), AccountGroup::CashAndBanks, Day, 1).current,
              Figure(cents(16476550)));

    // The ledger lines must go before the accounts, because the subquery finds them through
    // AccLevel3. With the accounts deleted first it would match nothing and leave the lines
    // behind.
    db.conn().execute(QStringLiteral("DELETE FROM SubTransactions WHERE AccCode IN "
                                     "(SELECT AccCode FROM AccLevel3 WHERE Level1ID = 210)"));
    db.conn().execute(QStringLiteral("DELETE FROM AccLevel3 WHERE Level1ID = 210"));
    const shell::GroupFigures none = shell::accountGroupFigures(db.conn(), AccountGroup::Suppliers, Day, 1);
    // With no accounts left even the opening is empty. On 1 July the suppliers still exist but
    // have no postings yet, and there the figures are zero.
    EXPECT_EQ(none.opening, Figure());
    EXPECT_EQ(none.debits, Figure());
    EXPECT_EQ(none.credits, Figure());
    EXPECT_EQ(none.current, Figure());
}

TEST_F(DashboardRulesTest, DashboardReadsEachGroupIntoItsOwnFigures)
{
    // The dashboard sums the three groups together; each must land in its own figures, and a
    // group without lines or without accounts must keep its own zero or empty figures.
    const appdb::CountedKinds invMove = appdb::CountedKinds::forSetting(22);
    // The expected values are the ones the single-group test uses, so both ways of reading the
    // figures must agree on the same postings.
    shell::DashboardFigures f = shell::dashboardFigures(db.conn(), Day, 1, invMove);
    EXPECT_EQ(f.cashAndBanks.opening, Figure(Money::units(170000)));
    EXPECT_EQ(f.cashAndBanks.credits, Figure(cents(1623450)));
    EXPECT_EQ(f.customers.debits, Figure(cents(2500060)));
    EXPECT_EQ(f.customers.current, Figure(cents(4300020)));
    EXPECT_EQ(f.suppliers.credits, Figure(Money::units(40000)));
    EXPECT_EQ(f.suppliers.current, Figure(Money::units(-105000)));

    f = shell::dashboardFigures(db.conn(), QDate(2026, 7, 1), 1, invMove);
    for (const shell::GroupFigures* g : {&f.cashAndBanks, &f.customers, &f.suppliers}) {
        EXPECT_EQ(g->opening, Figure(Money()));
        EXPECT_EQ(g->current, Figure(Money()));
    }

    db.conn().execute(QStringLiteral("DELETE FROM SubTransactions WHERE AccCode IN "
                                     "(SELECT AccCode FROM AccLevel3 WHERE Level1ID = 210)"));
    db.conn().execute(QStringLiteral("DELETE FROM AccLevel3 WHERE Level1ID = 210"));
    f = shell::dashboardFigures(db.conn(), Day, 1, invMove);
    EXPECT_EQ(f.suppliers.opening, Figure());
    EXPECT_EQ(f.suppliers.current, Figure());
    // Removing the suppliers and their lines must leave the other groups' totals as they were,
    // although several documents had lines in both.
    EXPECT_EQ(f.customers.current, Figure(cents(4300020)));
    EXPECT_EQ(f.cashAndBanks.current, Figure(cents(16476550)));
}

TEST(DashboardShowFigure, NilWholeUnitsAndParentheses)
{
    struct Case {
        Figure value;
        bool negated;
        const char* shown;
    };
    // The sign is flipped before the parentheses are chosen: 1,200 negated shows as (1,200), and
    // -1,200 negated shows without them. Rounding works on the size of the amount, so -1,200.75
    // becomes (1,201).
    const Case cases[] = {
        {Figure(), false, "NIL"},
        {Figure(Money()), true, "NIL"},
        {Figure(cents(1234550)), false, "Rs. 12,346"},     // half a unit rounds away from zero
        {Figure(cents(1234549)), false, "Rs. 12,345"},
        {Figure(Money::units(1200)), true, "Rs. (1,200)"},
        {Figure(Money::units(-1200)), true, "Rs. 1,200"},
        {Figure(cents(-120075)), false, "Rs. (1,201)"},
        {Figure(cents(40)), false, "Rs. 0"},              // not zero as read, so not NIL
        {Figure(Money::units(1234567890)), false, "Rs. 1,234,567,890"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shell::showFigure(c.value, QStringLiteral("Rs."), c.negated), QString::fromUtf8(c.shown));
    EXPECT_EQ(shell::showFigure(Figure(Money::units(5)), QStringLiteral("$")), QStringLiteral("$ 5"));
    // The word stays plural even for one item.
    EXPECT_EQ(shell::showItemCount(1), QStringLiteral("1 Items"));
    EXPECT_EQ(shell::showItemCount(0), QStringLiteral("0 Items"));
}

// Items at or below their reorder level over the whole year's stock lines.
class ReorderTest : public ::testing::Test {
protected:
    // The reorder level is set by a separate UPDATE after the item is stored, using the code
    // addItem returned. That code is passed on, so a call can create an item and use it in a stock
    // line at once.
    QString item(const QString& code, double reorderLevel, bool inactive = false)
    {
        fixtures::Item i;
        i.code = code;
        i.name = code + QStringLiteral(" name");
        i.inactive = inactive;
        const QString c = db.addItem(i);
        db.conn().execute(QStringLiteral("UPDATE StockLevel3 SET ReorderLevel = ? WHERE ItemCode = ?"),
                          {reorderLevel, c});
        return c;
    }
    qint64 doc(int kind, bool cancelled = false, int fyid = 1)
    {
        fixtures::Document d;
        d.tranType = kind;
        d.docNo = ++docNo;
        d.date = QDate(2026, 9, 1);
        d.cancelled = cancelled;
        d.fyid = fyid;
        return db.addDocument(d);
    }
    // Keeps the order in which the rows arrive, so comparing with a list also checks that A comes
    // before C and C before G. The year is fixed at 1.
    QStringList codes(const appdb::CountedKinds& invMove)
    {
        QStringList out;
        for (const shell::ReorderRow& r : shell::itemsBelowReorder(db.conn(), 1, invMove))
            out << r.itemCode;
        return out;
    }

    fixtures::TestDatabase db;
    qint64 docNo = 0;
};

TEST_F(ReorderTest, CountsItemsAtOrBelowTheirLevelUnderTheStockMovementFilter)
{
    const Money rate = Money::units(10);
    const qint64 bill = doc(22);
    const qint64 invoice = doc(32);
    const qint64 challan = doc(94);

    // Bills (kind 22) count under both settings tried below, so the stock received is the same and
    // the outgoing lines make the difference.
    db.addStockIn(bill, item(QStringLiteral("A"), 10), 20, rate);
    db.addStockOut(invoice, QStringLiteral("A"), 12, rate);             // 8, level 10: counted
    db.addStockIn(bill, item(QStringLiteral("B"), 5), 20, rate);        // 20, level 5: not
    db.addStockIn(bill, item(QStringLiteral("C"), 0), 5, rate);
    db.addStockOut(invoice, QStringLiteral("C"), 5, rate);              // 0, level 0: counted
    item(QStringLiteral("D"), 3);                                       // no line: not counted
    // One carton out of nothing leaves -1 against a level of 10, so the inactive flag is all that
    // keeps E off the list. The service line below likewise goes negative.
    db.addStockOut(invoice, item(QStringLiteral("E"), 10, true), 1, rate); // inactive: never
    db.addStockOut(invoice, QStringLiteral("Service"), 4, rate);        // a service: never
    // If either of F's lines were counted, its balance of 1 or 2 would fall below the level of 10
    // and F would be listed. With both skipped it is in the same position as D.
    db.addStockIn(doc(22, true), item(QStringLiteral("F"), 10), 1, rate); // only a cancelled line
    db.addStockIn(doc(22, false, 2), QStringLiteral("F"), 1, rate);       // and another year's
    // G holds 10 against a level of 5, or 2 once the challan's 8 are taken off, so it is listed
    // only when kind 94 counts.
    db.addStockIn(bill, item(QStringLiteral("G"), 5), 10, rate);
    db.addStockOut(challan, QStringLiteral("G"), 8, rate);              // 2 when challans move stock

    const appdb::CountedKinds byInvoices = appdb::CountedKinds::forSetting(22);
    const appdb::CountedKinds byChallans = appdb::CountedKinds::forSetting(23);
    EXPECT_EQ(codes(byInvoices), (QStringList{"A", "C"}));
    // With challans moving stock, the invoice lines no longer count: A holds 20, C 5.
    EXPECT_EQ(codes(byChallans), (QStringList{"G"}));
    // A default CountedKinds counts every kind, so invoices and challans both reduce stock: A 8, C
    // 0, G 2. B stays at 20, above its level.
    EXPECT_EQ(codes(appdb::CountedKinds()), (QStringList{"A", "C", "G"}));
    EXPECT_EQ(shell::itemsBelowReorderCount(db.conn(), 1, byInvoices), 2);
    EXPECT_EQ(shell::itemsBelowReorderCount(db.conn(), 1, appdb::CountedKinds()), 3);

    const std::vector<shell::ReorderRow> rows = shell::itemsBelowReorder(db.conn(), 1, byInvoices);
    // An ASSERT rather than an EXPECT, because indexing an empty vector below would be undefined
    // behaviour.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].balance, 8.0);
    EXPECT_EQ(rows[0].reorderLevel, 10.0);
    EXPECT_EQ(rows[0].unit, QStringLiteral("Crtns"));
    EXPECT_EQ(rows[0].itemName, QStringLiteral("A name"));
}

} // namespace

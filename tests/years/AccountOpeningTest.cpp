// The accounts' opening balances: saving the grid's lines, deleting them with the entry's
// opening invoices and bills, and the totals with their difference.

#include "YearsFixture.h"

#include "years/AccountOpening.h"

using text::Money;
using years::AccountOpeningLine;
using yearstest::YearsTest;

namespace {

// Checks the opening balances by writing through the functions under test and reading the rows
// back from the database. Tests first post lines straight to the year's opening entry, then save a
// grid over them or delete them, and lines() gives what is left as short strings. Separate counts
// cover what lines() does not show, such as a row's serial, the open invoices and bills, and the
// entry itself.
class AccountOpeningTest : public YearsTest {
protected:
    QStringList lines()
    {
        QStringList out;
        // Reads the stored lines anew on each call, so results reflect the database and not the
        // grid passed in. A side without an amount shows as "-", which keeps it apart from a
        // stored zero.
        for (const AccountOpeningLine& l : years::readAccountOpening(db.conn(), entryOf(11)))
            out << QStringLiteral("%1 %2 [%3] Dr %4 Cr %5")
                       .arg(l.accCode)
                       .arg(l.accName, l.desc, l.debit ? l.debit->toPlainString() : QStringLiteral("-"),
                            l.credit ? l.credit->toPlainString() : QStringLiteral("-"));
        return out;
    }
};

TEST_F(AccountOpeningTest, SaveKeepsLinesWithAnAccountAndStoresUnequalTotals)
{
    const qint64 opening = entryOf(11);
    // Two lines stand in the entry before the save; the grid refers to them by serial, one to be
    // changed and one to be removed.
    const qint64 stale = db.addDebit(opening, 40001001, Money::units(9));
    const qint64 kept = db.addDebit(opening, 10001001, Money::units(1));
    // The first field is the serial of a stored line, or 0 for a new one; the second is the
    // account code, where 0 means no account was chosen.
    std::vector<AccountOpeningLine> grid = {
        {kept, 10001001, QStringLiteral("Cash in Hand"), QStringLiteral("typed"), Money::units(1000), std::nullopt},
        {0, 0, QString(), QStringLiteral("no account"), Money::units(5), std::nullopt},
        {0, 21001001, QStringLiteral("Cash Vendor"), QString(), std::nullopt, Money::units(850)},
        {0, 12001001, QStringLiteral("Walk-in Customer"), QString(), std::nullopt, std::nullopt},
        {stale, 0, QString(), QString(), Money::units(9), std::nullopt}, // its code cleared: deleted
    };
    years::saveAccountOpening(db.conn(), opening, grid);
    // The typed description gives way to the fixed text. The line without an account is dropped
    // along with its 5.00, but an account with no amounts is kept.
    EXPECT_EQ(lines(), (QStringList{"10001001 Cash in Hand [Balance Brought Forward] Dr 1000.00 Cr -",
                                    "21001001 Cash Vendor [Balance Brought Forward] Dr - Cr 850.00",
                                    "12001001 Walk-in Customer [Balance Brought Forward] Dr - Cr -"}));
    // The changed line keeps its serial, so it was updated in place and not deleted and written
    // again.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SubTransactions WHERE Serial = ?"), {kept}), 1);

    const years::OpeningTotals t = years::openingTotals(years::readAccountOpening(db.conn(), opening));
    EXPECT_EQ(t.debit, "1000.00");
    EXPECT_EQ(t.credit, "850.00");
    // The difference is 1000.00 - 850.00 = 150.00. Unequal totals are reported in words, yet the
    // save went through.
    EXPECT_EQ(t.difference, "There is a difference of Rs. 150.00 in totals.");
    // With no lines both sides are zero, so there is no difference and the message is empty.
    EXPECT_EQ(years::openingTotals({}).difference, "");
    EXPECT_EQ(years::openingTotals({}).debit, "0.00");
}

TEST_F(AccountOpeningTest, AFailedSaveWritesNothing)
{
    const qint64 opening = entryOf(11);
    db.addDebit(opening, 10001001, Money::units(1));
    // The trigger makes the insert of a new line fail in the middle of the save. Being temporary,
    // it belongs to this connection and is gone when that closes.
    db.conn().execute(QStringLiteral("CREATE TEMP TRIGGER NoLines BEFORE INSERT ON SubTransactions "
                                     "BEGIN SELECT RAISE(ABORT, 'no room'); END"));
    EXPECT_THROW(years::saveAccountOpening(db.conn(), opening,
                                           {{0, 21001001, QStringLiteral("Cash Vendor"), {}, std::nullopt,
                                             Money::units(5)}}),
                 db::Error);
    // The grid leaves out the old line and adds a new one. One line remaining means that the
    // failed save neither added to the entry nor emptied it.
    EXPECT_EQ(lines().size(), 1);
}

TEST_F(AccountOpeningTest, DeleteTakesTheLinesAndOpeningInvoicesOfTheEntryOnly)
{
    const qint64 opening = entryOf(11);
    db.addDebit(opening, 10001001, Money::units(1));
    // The opening entry gets one open invoice and one open bill, which must go with its lines.
    db.addAgingDr(opening, 12001001, 11, 4, QDate(2026, 6, 1), Money::units(4));
    db.addAgingCr(opening, 21001001, 11, 1, QStringLiteral("V1"), QDate(2026, 6, 1), Money::units(4));
    // A later sale with its own open invoice is the control: the deletion must not reach beyond
    // the opening entry.
    const qint64 sale = db.addDocument(32, 1, QDate(2026, 8, 1));
    db.addDebit(sale, 12001001, Money::units(7));
    db.addAgingDr(sale, 12001001, 32, 1, QDate(2026, 8, 1), Money::units(7));
    years::deleteAccountOpening(db.conn(), opening);
    EXPECT_EQ(lines(), QStringList());
    // The one row left in AgingDr is the sale's.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AgingDr")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AgingCr")), 0);
    // The entry's own record stays, so opening balances can be typed into it again.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE TranNo = ?"), {opening}), 1);
    EXPECT_GT(years::accountCount(db.conn()), 0);
    // The count takes in accounts whose main type exists in AccLevel1. The check above, that it is
    // more than zero, keeps two empty results from passing as equal.
    EXPECT_EQ(years::accountCount(db.conn()),
              count(QStringLiteral("SELECT COUNT(*) FROM AccLevel3 WHERE Level1ID IN (SELECT TypeID FROM AccLevel1)")));
}

} // namespace

// Financial years and their two entries: adding, rewriting, lookup, and clearing a year.

#include "YearsFixture.h"

#include "years/YearEntries.h"

#include <QDateTime>

using text::Money;
using yearstest::YearsTest;

namespace {

// Passed as the time of each save and clear below. Being a fixed value, it lets the stored
// TimeAdded and TimeEdited be compared exactly, as the text 2027-01-05 09:30:00.
const QDateTime Later(QDate(2027, 1, 5), QTime(9, 30));

// The two readers fetch stored rows with plain SQL rather than through the functions of years, so
// the expected values don't depend on the code under test.
class YearEntriesTest : public YearsTest {
protected:
    // The tests pick columns by position, so a change to the select list shifts their indexes: 1
    // TranDate, 2 DueDate, 13 the joined texts, 19 UserAdded, 20 TimeAdded, 21 UserEdited, 22
    // TimeEdited, 23 Cancel.
    QVariantList headerOf(qint64 tranNo)
    {
        // Twelve text columns are joined and ten numeric ones added to keep the list short. In SQL
        // one NULL makes such an expression NULL as a whole, so an unset column shows up as well
        // as a wrong one.
        const db::ResultSet rs = db.conn().select(
            QStringLiteral("SELECT DocNo, TranDate, DueDate, Nature, EmpID, \"Desc\", TranType, D1, D1Date, D2, D2Date, "
                           "partycode, partycode2, text1 || text2 || text3 || text4 || text5 || text6 || text7 || "
                           "text8 || text9 || text10 || text11 || text12, Numeric1 + Numeric2 + Discount + Tax1 + "
                           "Tax2 + AdditionalTax + carriage + tramount + Received + Balance, WordsAmt, LocationFrom, "
                           "LocationTo, fyid, UserAdded, TimeAdded, UserEdited, TimeEdited, Cancel "
                           "FROM Transactions WHERE TranNo = ?"),
            {tranNo});
        QVariantList out;
        // The first row is read without a check, so the caller must pass the TranNo of an existing
        // entry.
        for (const QVariant& v : rs.rows.at(0))
            out << v;
        return out;
    }
    // Gives one string per line of the entry, in Serial order. A NULL amount is written as a dash,
    // which keeps an empty side apart from a stored 0. Amounts appear as stored, ten thousand to
    // the unit: Money::units(1000) reads 10000000.
    QStringList linesOf(qint64 tranNo)
    {
        QStringList out;
        for (const auto& r : db.conn().select(QStringLiteral("SELECT AccCode, AccName, \"Desc\", Debit, Credit "
                                                             "FROM SubTransactions WHERE TranNo = ? ORDER BY Serial"),
                                              {tranNo}).rows)
            out << QStringLiteral("%1|%2|%3|%4|%5").arg(r[0].toString(), r[1].toString(), r[2].toString(),
                                                        r[3].isNull() ? QStringLiteral("-") : r[3].toString(),
                                                        r[4].isNull() ? QStringLiteral("-") : r[4].toString());
        return out;
    }
};

// The opening entry is dated the day before the year starts, so a start of 2010-07-01 gives
// 2010-06-30 in both of its dates. The closing entry carries the year's last day as TranDate but
// that same day before the start as DueDate. User 3 and the save time fill both the added and the
// edited columns.
TEST_F(YearEntriesTest, AddingAYearWritesTheRowAndBothEntriesWithEveryColumn)
{
    years::saveFinancialYear(db.conn(), {2, QDate(2010, 7, 1), QDate(2011, 6, 30)}, true, 3, Later);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Abbreviation FROM FinancialYear WHERE FYID = 2")).toString(), "2010-11");

    const qint64 opening = entryOf(11, 2);
    const qint64 closing = entryOf(51, 2);
    ASSERT_GT(opening, 0);
    EXPECT_GT(closing, opening); // the opening entry is added first
    const QString at = QStringLiteral("2027-01-05 09:30:00");
    EXPECT_EQ(headerOf(opening), (QVariantList{1, "2010-06-30", "2010-06-30", "", 0, "Opening Balance", 11, "", "", "",
                                               "", 0, 0, "", 0, "", 0, 0, 2, 3, at, 3, at, 0}));
    EXPECT_EQ(headerOf(closing), (QVariantList{1, "2011-06-30", "2010-06-30", "", 0, "Closing Balance", 51, "", "", "",
                                               "", 0, 0, "", 0, "", 0, 0, 2, 3, at, 3, at, 0}));
    EXPECT_EQ(linesOf(opening), QStringList());
    // The closing entry starts with a pair of lines, a debit of 0 on 13001001 and a credit of 0 on
    // 50001006, the opposite side of each left NULL. The opening entry starts with no lines at
    // all.
    EXPECT_EQ(linesOf(closing), (QStringList{"13001001|Closing Inventory|Closing Balance|0|-",
                                             "50001006|Closing Inventory|Closing Balance|-|0"}));
}

// The abbreviation is the full start year and the last two digits of the end year: 2008 to 2009
// keeps its leading zero as 2008-09, and a year within 2010 gives 2010-10. The end must fall after
// the start; even the same day is refused.
TEST_F(YearEntriesTest, AbbreviationsAndDateChecks)
{
    struct Case {
        QDate start, end;
        bool valid;
        const char* abbreviation;
    };
    const Case cases[] = {
        {{2010, 1, 1}, {2010, 12, 31}, true, "2010-10"},
        {{2029, 7, 1}, {2030, 6, 30}, true, "2029-30"},
        {{2008, 7, 1}, {2009, 6, 30}, true, "2008-09"},
        {{2026, 7, 1}, {2026, 7, 1}, false, ""},
        {{2026, 7, 1}, {2026, 6, 30}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(years::validYearDates(c.start, c.end), c.valid);
        // Asked for anew in each round, because every valid case adds a row. In an invalid case
        // the id is still free, so the count of 0 shows that the refused save wrote no year.
        const int fyid = years::nextYearId(db.conn());
        if (c.valid) {
            years::saveFinancialYear(db.conn(), {fyid, c.start, c.end}, true, 1, Later);
            EXPECT_EQ(scalar(QStringLiteral("SELECT Abbreviation FROM FinancialYear WHERE FYID = ?"), {fyid}).toString(),
                      c.abbreviation);
        } else {
            EXPECT_THROW(years::saveFinancialYear(db.conn(), {fyid, c.start, c.end}, true, 1, Later),
                         std::invalid_argument);
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FinancialYear WHERE FYID = ?"), {fyid}), 0);
        }
    }
}

// Gaps are not filled: with years 1, 2 and 5 present the next id is 6, not 3. After 255 comes 256,
// so the id must not be held in a single byte.
TEST_F(YearEntriesTest, NewIdIsTheHighestPlusOneWithoutAByteLimit)
{
    EXPECT_EQ(years::nextYearId(db.conn()), 2);
    for (const int id : {2, 5})
        years::saveFinancialYear(db.conn(), {id, QDate(2020 + id, 7, 1), QDate(2021 + id, 6, 30)}, true, 1, Later);
    EXPECT_EQ(years::nextYearId(db.conn()), 6);
    years::saveFinancialYear(db.conn(), {255, QDate(2030, 1, 1), QDate(2030, 6, 30)}, true, 1, Later);
    EXPECT_EQ(years::nextYearId(db.conn()), 256);
}

TEST_F(YearEntriesTest, RewriteMovesTheEntriesKeepsLinesAndMovesAPostedClosingDateBack)
{
    const qint64 opening = entryOf(11);
    const qint64 closing = entryOf(51);
    db.addDebit(opening, 10001001, Money::units(1000));
    // Taken before the rewrite, to show later that the user and time of adding survive it.
    const QVariantList before = headerOf(opening);
    // A closing-stock posting moved the closing entry and wrote its amounts; a stray edit
    // changed a text and cancelled it.
    db.conn().execute(QStringLiteral("UPDATE Transactions SET TranDate = '2026-12-31', text3 = 'x', Cancel = 1 "
                                     "WHERE TranNo = ?"), {closing});
    db.conn().execute(QStringLiteral("UPDATE SubTransactions SET Debit = 3000000 WHERE TranNo = ? AND AccCode = 13001001"),
                      {closing});

    // The false marks a rewrite of an existing year, where the other tests pass true to add one.
    // The start moves from July 1 to August 1, so the opening entry must move from 2026-06-30 to
    // 2026-07-31.
    years::saveFinancialYear(db.conn(), {1, QDate(2026, 8, 1), QDate(2027, 6, 30)}, false, 4, Later);

    EXPECT_EQ(entryOf(11), opening);
    EXPECT_EQ(entryOf(51), closing);
    const QVariantList o = headerOf(opening);
    EXPECT_EQ(o[1].toString(), "2026-07-31");
    EXPECT_EQ(o[2].toString(), "2026-07-31");
    EXPECT_EQ(o[19], before[19]); // UserAdded
    EXPECT_EQ(o[20], before[20]); // TimeAdded
    EXPECT_EQ(o[21], 4);
    EXPECT_EQ(o[22].toString(), "2027-01-05 09:30:00");
    // The rewrite resets the header of the closing entry: the date returns from 2026-12-31 to the
    // year end, the stray text is emptied and the cancel mark is removed. The posted debit of
    // 3000000 in its lines stays.
    const QVariantList c = headerOf(closing);
    EXPECT_EQ(c[1].toString(), "2027-06-30");
    EXPECT_EQ(c[2].toString(), "2026-07-31");
    EXPECT_EQ(c[13].toString(), "");
    EXPECT_EQ(c[23], 0);
    const QString cash = scalar(QStringLiteral("SELECT AccName FROM AccLevel3 WHERE AccCode = 10001001")).toString();
    EXPECT_EQ(linesOf(opening), QStringList{"10001001|" + cash + "||10000000|-"});
    EXPECT_EQ(linesOf(closing), (QStringList{"13001001|Closing Inventory|Closing Balance|3000000|-",
                                             "50001006|Closing Inventory|Closing Balance|-|0"}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Abbreviation FROM FinancialYear WHERE FYID = 1")).toString(), "2026-27");
}

// A rewrite updates the entries it finds and adds the one that is missing, here the closing entry
// with its two lines. The opening entry is still there and must not be doubled.
TEST_F(YearEntriesTest, RewriteOfAYearLackingAnEntryCreatesIt)
{
    db.conn().execute(QStringLiteral("DELETE FROM Transactions WHERE TranType = 51 AND fyid = 1"));
    EXPECT_FALSE(years::findYearEntry(db.conn(), years::YearEntryKind::Closing, 1));
    years::saveFinancialYear(db.conn(), {1, QDate(2026, 7, 1), QDate(2027, 6, 30)}, false, 1, Later);
    const auto closing = years::findYearEntry(db.conn(), years::YearEntryKind::Closing, 1);
    ASSERT_TRUE(closing);
    EXPECT_EQ(closing->tranDate, QDate(2027, 6, 30));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SubTransactions WHERE TranNo = ?"), {closing->tranNo}), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE TranType = 11 AND fyid = 1")), 1);
}

TEST_F(YearEntriesTest, AFailureWhileWritingTheEntriesLeavesNoYearRow)
{
    // A new opening entry has no lines, so the first insert to hit this trigger is one for the
    // closing entry. By then the opening header has been written, and the empty counts below prove
    // that it was rolled back.
    db.conn().execute(QStringLiteral("CREATE TEMP TRIGGER NoLines BEFORE INSERT ON SubTransactions "
                                     "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    try {
        years::saveFinancialYear(db.conn(), {2, QDate(2027, 7, 1), QDate(2028, 6, 30)}, true, 1, Later);
        FAIL() << "the save went through";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().contains("disk full"));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FinancialYear WHERE FYID = 2")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE fyid = 2")), 0);
    // The failed save must also end its transaction, or later work on the same connection would
    // run inside it.
    EXPECT_FALSE(db.conn().inTransaction());
}

TEST_F(YearEntriesTest, LookupTakesTheLowestDocNoOfTheKindAndYear)
{
    // Read before the second entry is added, since entryOf has no ordering and would then match
    // two rows.
    const qint64 opening = entryOf(11);
    fixtures::Document second;
    second.tranType = 11;
    second.docNo = 2;
    second.date = QDate(2026, 6, 30);
    db.addDocument(second);
    const auto found = years::findYearEntry(db.conn(), years::YearEntryKind::Opening, 1);
    ASSERT_TRUE(found);
    // Both opening entries are dated 2026-06-30, so only the TranNo tells which one was found.
    EXPECT_EQ(found->tranNo, opening);
    EXPECT_EQ(found->tranDate, QDate(2026, 6, 30));
    // For a year without entries findYearEntry returns an empty result, while requireYearEntry
    // throws with a message that names the kind of entry.
    EXPECT_FALSE(years::findYearEntry(db.conn(), years::YearEntryKind::Opening, 7));
    try {
        years::requireYearEntry(db.conn(), years::YearEntryKind::Closing, 7);
        FAIL();
    } catch (const years::MissingYearEntry& e) {
        EXPECT_STREQ(e.what(), "The closing entry of this financial year is missing.");
    }
}

// Clearing year 1 replaces its opening entry with a new, empty one and removes its other documents
// with their lines, stock and aging rows. The closing entry keeps its number, date and amounts.
TEST_F(YearEntriesTest, ClearingKeepsTheClosingEntryAndOtherYears)
{
    addItems();
    const qint64 opening = entryOf(11);
    const qint64 closing = entryOf(51);
    db.addDebit(opening, 10001001, Money::units(1000));
    db.addStockIn(opening, QStringLiteral("A1"), 10, Money::units(50));
    db.addAgingDr(opening, 12001001, 11, 7, QDate(2026, 5, 1), Money::units(70));
    const qint64 sale = db.addDocument(32, 1, QDate(2026, 8, 10));
    db.addAgingDr(sale, 12001001, 32, 1, QDate(2026, 8, 10), Money::units(320));
    // The closing entry gets a date and an amount that a newly made one would not have, so the
    // checks can tell keeping it from creating it again.
    db.conn().execute(QStringLiteral("UPDATE Transactions SET TranDate = '2027-03-31' WHERE TranNo = ?"), {closing});
    db.conn().execute(QStringLiteral("UPDATE SubTransactions SET Debit = 50000 WHERE TranNo = ? AND AccCode = 13001001"),
                      {closing});
    // A settlement row of year 1 written by a document of another year goes too.
    years::saveFinancialYear(db.conn(), {2, QDate(2027, 7, 1), QDate(2028, 6, 30)}, true, 1, Later);
    fixtures::Document other;
    other.tranType = 38;
    other.fyid = 2;
    other.date = QDate(2027, 8, 1);
    const qint64 receipt = db.addDocument(other);
    fixtures::AgingRow settle;
    settle.tranNo = receipt;
    settle.docNo = 1;
    settle.tranDate = QDate(2026, 8, 10);
    settle.partyCode = 12001001;
    settle.tranType = 38;
    settle.totPayment = Money::units(20);
    // The row names year 1 although its receipt belongs to year 2. Deleting aging rows only
    // through the documents of year 1 would leave it behind.
    settle.fyid = 1;
    db.addAgingDr(settle);
    db.addDebit(receipt, 10001001, Money::units(20));

    const qint64 fresh = years::clearYear(db.conn(), 1, QDate(2026, 7, 1), 2, Later);

    EXPECT_GT(fresh, closing);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE fyid = 1")), 2);
    EXPECT_EQ(entryOf(11), fresh);
    EXPECT_EQ(scalar(QStringLiteral("SELECT TranDate || '|' || DueDate || '|' || \"Desc\" || '|' || UserAdded "
                                    "FROM Transactions WHERE TranNo = ?"), {fresh}).toString(),
              "2026-06-30|2026-06-30|Opening Balance|2");
    EXPECT_EQ(scalar(QStringLiteral("SELECT TranDate FROM Transactions WHERE TranNo = ?"), {closing}).toString(),
              "2027-03-31");
    EXPECT_EQ(money(QStringLiteral("SELECT Debit FROM SubTransactions WHERE TranNo = ? AND AccCode = 13001001"),
                    {closing}), Money::units(5));
    // The two lines left are those of the closing entry; the debit on the old opening entry is
    // gone and the new one has none.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SubTransactions JOIN Transactions USING (TranNo) "
                                   "WHERE fyid = 1")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM StockFlow")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AgingDr")), 0);
    // The other year keeps its entries and its receipt.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE fyid = 2")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SubTransactions WHERE TranNo = ?"), {receipt}), 1);
}

} // namespace

// The test database builder that every later test uses: its codes and rows must be the
// program's.

#include "fixtures/TestDatabase.h"
#include "platform/text/Clock.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using fixtures::TestDatabase;
using text::Money;

namespace {

// Builds small books through TestDatabase and reads the rows back with plain SQL, so the builder's
// numbering, defaults and stored units are checked against literal values. The tests here make
// books of their own, and within a test the order of calls matters, because codes are numbered on
// from what the book already holds. Documents come before their ledger, stock and aging rows,
// which take the number addDocument returns. The damage test relies on the book's closing: the
// comparison of kept totals with their lines happens as the TestDatabase goes out of scope, so
// scopes decide where a failure is reported.
TEST(Fixture, AccountCodesFollowTheProgramsNumbering)
{
    TestDatabase t;
    // 12001 already holds the walk-in customer.
    EXPECT_EQ(t.addAccount(12001, QStringLiteral("Shah Traders")), 12001002);
    // An account code is its sub type times 1000 plus a running number: 12001 * 1000 + 3 =
    // 12001003.
    EXPECT_EQ(t.addAccount(12001, QStringLiteral("Malik Stores")), 12001003);
    // Main type 110 has no sub type yet.
    const int banks = t.addSubType(110, QStringLiteral("Current Accounts"));
    // A sub type is its main type times 100 plus a running number: 110 * 100 + 1 = 11001.
    EXPECT_EQ(banks, 11001);
    EXPECT_EQ(t.addSubType(110, QStringLiteral("Savings Accounts")), 11002);
    EXPECT_EQ(t.addAccount(banks, QStringLiteral("City Bank")), 11001001);
    const auto row = t.conn().select(QStringLiteral(
        "SELECT AccName, Level1ID, Level2ID, \"Default\", SectorID, Region1ID, Region2ID, EmpID, CreditLimit "
        "FROM AccLevel3 WHERE AccCode = 11001001")).rows;
    // Fatal on purpose: the checks below index row[0], which must exist.
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(row[0][0].toString(), QStringLiteral("City Bank"));
    EXPECT_EQ(row[0][1].toInt(), 110);
    EXPECT_EQ(row[0][2].toInt(), 11001);
    EXPECT_EQ(row[0][3].toInt(), 0);
    // Sector, main region and sub-region are checked in one number: 1 * 100 + 1 * 10 + 1 = 111.
    EXPECT_EQ(row[0][4].toInt() * 100 + row[0][5].toInt() * 10 + row[0][6].toInt(), 111);
    EXPECT_EQ(row[0][7].toInt(), 0);
    EXPECT_EQ(row[0][8].toLongLong(), 0);
}

// Codes here build on one another: a sub-category is its category plus two digits, and an
// automatic item code is its sub-category plus four digits. Moving or removing an addItem call
// shifts the numbers expected after it.
TEST(Fixture, CatalogueCodesFollowTheProgramsNumbering)
{
    TestDatabase t;
    t.addCategory(QStringLiteral("A"), QStringLiteral("Soaps"));
    EXPECT_EQ(t.addSubCategory(QStringLiteral("A"), QStringLiteral("Bath")), QStringLiteral("A01"));
    EXPECT_EQ(t.addSubCategory(QStringLiteral("A"), QStringLiteral("Laundry")), QStringLiteral("A02"));
    // With no barcode given, the automatic code serves as the item's code.
    EXPECT_EQ(t.addItem({}, QStringLiteral("Rose"), 1, {}, {}, QStringLiteral("A01")), QStringLiteral("A010001"));
    // A given barcode becomes the item's code, but the automatic number is still used up:
    // ItemAutoCode is expected as A010002 below.
    EXPECT_EQ(t.addItem(QStringLiteral("8964000123"), QStringLiteral("Lily"), 24, Money::cents(95050),
                        Money::units(1000), QStringLiteral("A01")),
              QStringLiteral("8964000123"));
    const auto row = t.conn().select(QStringLiteral(
        "SELECT ItemAutoCode, ItemBarCode, CatID, PackPcs, PurchasePrice, SellingPrice, ValuationType, Unit "
        "FROM StockLevel3 WHERE ItemCode = '8964000123'")).rows;
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(row[0][0].toString(), QStringLiteral("A010002"));
    EXPECT_EQ(row[0][1].toString(), QStringLiteral("8964000123"));
    EXPECT_EQ(row[0][2].toString(), QStringLiteral("A"));
    EXPECT_EQ(row[0][3].toDouble(), 24.0);
    // Prices are stored as whole ten-thousandths, so 950.50 is held as 9505000; fromRaw reads that
    // integer without rescaling it.
    EXPECT_EQ(Money::fromRaw(row[0][4].toLongLong()), Money::cents(95050));
    EXPECT_EQ(Money::fromRaw(row[0][5].toLongLong()), Money::units(1000));
    EXPECT_EQ(row[0][6].toInt(), 1);
    EXPECT_EQ(row[0][7].toString(), QStringLiteral("Crtns"));
    // Without a sub-category the item goes to a general one made on first use.
    fixtures::Item tea;
    tea.name = QStringLiteral("Tea");
    tea.weightedAverage = false;
    tea.inactive = true;
    EXPECT_EQ(t.addItem(tea), QStringLiteral("GEN010001"));
    // Three columns joined into one text: 0 for not weighted average, 1 for inactive, then the
    // sub-category GEN01.
    EXPECT_EQ(t.conn().scalar(QStringLiteral("SELECT ValuationType || Status || SubCatID FROM StockLevel3 "
                                             "WHERE ItemCode = 'GEN010001'")).toString(),
              QStringLiteral("01GEN01"));
    // The general sub-category is reused, not made again, so the number runs on to 0002.
    EXPECT_EQ(t.addItem({}, QStringLiteral("Milk"), 1, {}, {}), QStringLiteral("GEN010002"));
}

TEST(Fixture, DocumentWithLedgerStockAndAgingRows)
{
    // The fixed day also becomes the program's today. The document below sets no date of its own
    // and is still expected to be dated 2026-09-03.
    TestDatabase t(QDate(2026, 9, 3));
    EXPECT_EQ(text::Clock::today(), QDate(2026, 9, 3));
    const qint64 customer = t.addAccount(12001, QStringLiteral("Shah Traders"));
    const QString soap = t.addItem({}, QStringLiteral("Soap"), 12, {}, {});
    fixtures::Document doc;
    doc.tranType = 32;
    doc.docNo = 7;
    doc.partyCode = 40001001;
    doc.partyCode2 = customer;
    doc.amount = Money::cents(37550);
    doc.dueDate = QDate(2026, 10, 3);
    const qint64 tranNo = t.addDocument(doc);
    t.addDebit(tranNo, customer, Money::cents(37550));
    t.addCredit(tranNo, 40001001, Money::cents(37550), QStringLiteral("Soap"));
    // 2.5 cartons at 150.20 are worth 375.50, stored as 3755000; with 12 pieces to a carton that
    // is 30 pieces.
    t.addStockOut(tranNo, soap, 2.5, Money::cents(15020));
    // The last argument is the location. The sale above names none and is expected at location 1.
    t.addStockIn(tranNo, soap, 1, Money::units(10), 2);
    t.addAgingDr(tranNo, customer, 32, 7, QDate(2026, 9, 3), Money::cents(37550), Money::cents(5000));

    auto& c = t.conn();
    EXPECT_EQ(c.scalar(QStringLiteral(
                  "SELECT DocNo || ' ' || TranDate || ' ' || DueDate || ' ' || partycode || ' ' || partycode2 || ' ' "
                  "|| tramount || ' ' || fyid || ' ' || Cancel || ' ' || LocationTo FROM Transactions WHERE TranNo = ?"),
                       {tranNo}).toString(),
              QStringLiteral("7 2026-09-03 2026-10-03 40001001 12001002 3755000 1 0 1"));
    // IFNULL shows the unused side of a line as "-", which proves it is null and not zero; without
    // it, joining a null would make the whole text null. The inner ORDER BY puts the lines in the
    // order they were written.
    EXPECT_EQ(c.scalar(QStringLiteral(
                  "SELECT group_concat(AccCode || ' ' || AccName || ' ' || IFNULL(Debit, '-') || ' ' || IFNULL(Credit, '-'), '|') "
                  "FROM (SELECT * FROM SubTransactions WHERE TranNo = ? ORDER BY Serial)"), {tranNo}).toString(),
              QStringLiteral("12001002 Shah Traders 3755000 -|40001001 Sales - 3755000"));
    // Serial numbers run through the document's stock rows whichever way the goods move: 1 for the
    // issue, 2 for the receipt.
    EXPECT_EQ(c.scalar(QStringLiteral(
                  "SELECT group_concat(Serial || ' ' || Crtn || ' ' || CrtnPcs || ' ' || IFNULL(StockIn, '-') || ' ' || "
                  "IFNULL(StockOut, '-') || ' ' || ItemValue || ' ' || LocationID, '|') "
                  "FROM (SELECT * FROM StockFlow WHERE TranNo = ? ORDER BY FlowId)"), {tranNo}).toString(),
              QStringLiteral("1 2.5 30.0 - 2.5 3755000 1|2 1.0 12.0 1.0 - 100000 2"));
    EXPECT_EQ(c.scalar(QStringLiteral(
                  "SELECT DocNo2 || ' ' || TranDate2 || ' ' || TrAmount || ' ' || TotPayment FROM AgingDr WHERE TranNo = ?"),
                       {tranNo}).toString(),
              QStringLiteral("7 2026-09-03 3755000 500000"));

    t.setCancelled(tranNo, true);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Cancel FROM Transactions WHERE TranNo = ?"), {tranNo}).toInt(), 1);
}

// A book with a sale of two lines and an item moved in and out at two locations.
void addSale(TestDatabase& t)
{
    const qint64 customer = t.addAccount(12001, QStringLiteral("Shah Traders"));
    const QString soap = t.addItem({}, QStringLiteral("Soap"), 12, {}, {});
    const qint64 tranNo = t.addDocument(32, 7, QDate(2026, 9, 3));
    t.addDebit(tranNo, customer, Money::cents(37550));
    t.addCredit(tranNo, 40001001, Money::cents(37550));
    // The issue and the receipt are at different locations, which gives two ItemTotals rows but
    // one ItemParts row; the counts expected in the damage test depend on this.
    t.addStockOut(tranNo, soap, 2.5, Money::cents(15020));
    t.addStockIn(tranNo, soap, 1, Money::units(10), 2);
}

// Kept totals that no longer equal their lines fail the test whose book they are, when the
// book closes; a test that spoils them on purpose says so and is not failed for it.
TEST(Fixture, KeptTotalsThatDisagreeWithTheirLinesFailTheTestAtClose)
{
    // One way of spoiling a book, and the count of differing rows per kept table that the closing
    // must report.
    struct Case {
        const char* spoil;
        const char* reported;
    };
    const Case cases[] = {
        // The month's row over every kind follows the changed row of the kind.
        {"UPDATE AccTotals SET Debit = Debit + 1 WHERE AccCode = 40001001",
         "1 rows of AccTotals, 1 of AccMonths, 0 of AccParts, 0 of DayBookTotals, 0 of ItemTotals, 0 of ItemParts"},
        {"UPDATE AccMonths SET Lines = Lines + 1 WHERE AccCode = 40001001",
         "0 rows of AccTotals, 1 of AccMonths, 0 of AccParts, 0 of DayBookTotals, 0 of ItemTotals, 0 of ItemParts"},
        {"UPDATE ItemTotals SET QtyOut = QtyOut - 1 WHERE LocationID = 1",
         "0 rows of AccTotals, 0 of AccMonths, 0 of AccParts, 0 of DayBookTotals, 1 of ItemTotals, 0 of ItemParts"},
        {"DELETE FROM ItemTotals", "0 rows of AccTotals, 0 of AccMonths, 0 of AccParts, 0 of DayBookTotals, 2 of ItemTotals, 0 of ItemParts"},
        // A trigger that keeps no more: the line written after it went is not summed.
        {"DROP TRIGGER SubTransactions_TotalsIn", "1 rows of AccTotals, 1 of AccMonths, 0 of AccParts, 0 of DayBookTotals, 0 of ItemTotals, 0 of ItemParts"},
        {"DROP TRIGGER SubTransactions_PartsIn",
         "0 rows of AccTotals, 0 of AccMonths, 1 of AccParts, 0 of DayBookTotals, 0 of ItemTotals, 0 of ItemParts"},
        // One row over both locations.
        {"DELETE FROM ItemParts",
         "0 rows of AccTotals, 0 of AccMonths, 0 of AccParts, 0 of DayBookTotals, 0 of ItemTotals, 1 of ItemParts"},
        {"DROP TRIGGER SubTransactions_DayBookIn", "0 rows of AccTotals, 0 of AccMonths, 0 of AccParts, 1 of DayBookTotals, 0 of ItemTotals, 0 of ItemParts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spoil);
        // The braces matter: the book has to close inside the macro for its failure to be caught
        // there. Dropping a trigger alters no total by itself, so those cases then write a further
        // debit that the missing trigger leaves out.
        EXPECT_NONFATAL_FAILURE(
            {
                TestDatabase t(QDate(2026, 9, 3));
                addSale(t);
                t.conn().execute(QString::fromLatin1(c.spoil));
                if (QString::fromLatin1(c.spoil).startsWith(QLatin1String("DROP")))
                    t.addDebit(t.addDocument(12, 1, QDate(2026, 9, 4)), 40001001, Money::cents(100));
            },
            std::string("kept totals disagree with fresh sums of their lines: ") + c.reported);
        // The same damage, said to be on purpose: the book closes without a failure.
        TestDatabase t(QDate(2026, 9, 3));
        addSale(t);
        // Must be said before the book closes at the end of this pass of the loop; outside the
        // macro, a reported difference would fail this test.
        t.keptTotalsDamagedOnPurpose();
        t.conn().execute(QString::fromLatin1(c.spoil));
    }
    // Totals gone altogether cannot be compared: that is said too.
    EXPECT_NONFATAL_FAILURE(
        {
            TestDatabase t(QDate(2026, 9, 3));
            t.conn().execute(QStringLiteral("DROP TABLE ItemTotals"));
        },
        "kept totals could not be compared with their lines: ");
}

TEST(Fixture, UsersAndWithheldRights)
{
    TestDatabase t;
    // The first added user is number 2, as user 1 is already in the book.
    EXPECT_EQ(t.addUser(QStringLiteral("Clerk")), 2);
    EXPECT_EQ(t.addUser(QStringLiteral("Storekeeper"), QStringLiteral("pw")), 3);
    t.setRightWithheld(93, 3, true);
    // User numbers sit one above their column: withholding from user 3 sets operator2, giving 0,
    // 1, 0.
    EXPECT_EQ(t.conn().scalar(QStringLiteral(
                  "SELECT operator1 || operator2 || operator3 FROM userrights WHERE rightid = 93")).toString(),
              QStringLiteral("010"));
    // By the same shift user 1 has no operator column, so the call is refused with an exception.
    EXPECT_THROW(t.setRightWithheld(93, 1, true), std::invalid_argument);
}

} // namespace

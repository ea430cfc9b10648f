// The tables of a new database: their columns, types, collation, cascades and keys.

#include "fixtures/TestDatabase.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>

using fixtures::TestDatabase;
using text::Money;

namespace {

// Lowercases and sorts a copy of the list, so two lists compare equal whatever the order or case
// of their names. Duplicates are kept, so a name listed twice still shows up as a difference.
QStringList lowered(QStringList list)
{
    for (QString& s : list)
        s = s.toLower();
    list.sort();
    return list;
}

// Pairs a table with some of its columns, for the full list below as well as for the shorter lists
// by type further down. The column text is split on a single space, so a long list broken over
// several literals needs a space at the end of every piece but the last. Without it two names run
// together; a doubled space would give an empty name.
struct TableColumns {
    const char* table;
    const char* columns; // space separated
};

// Every column that some part of the program reads or writes.
const TableColumns ExpectedTables[] = {
    {"Transactions",
     "TranNo DocNo TranDate DueDate Nature EmpID Desc TranType D1 D1Date D2 D2Date partycode partycode2 "
     "text1 text2 text3 text4 text5 text6 text7 text8 text9 text10 text11 text12 Numeric1 Numeric2 "
     "Discount Tax1 Tax2 AdditionalTax carriage tramount Received Balance WordsAmt LocationFrom LocationTo "
     "fyid UserAdded TimeAdded UserEdited TimeEdited Cancel Version"},
    {"SubTransactions", "Serial TranNo AccCode AccName Desc Debit Credit Balance Status LineDate"},
    {"StockFlow",
     "FlowId TranNo Serial ItemCode ItemName Crtn CrtnPcs Bonus BonusPcs StockIn StockOut Unit Rate GrossAmt "
     "DiscRate DiscAmt ItemValue SchemeQty FOC PackPcs Packing LocationID Balance LineDate LineParty LineKind LineYear"},
    {"AgingDr",
     "Serial TranNo DocNo TranDate DocNo2 TranDate2 PartyCode TranType TrAmount Return Payment WHTaxRt WHTax "
     "AdvAdj Discount TotPayment FYID"},
    {"AgingCr",
     "Serial TranNo DocNo VendorInvNo TranDate DocNo2 TranDate2 PartyCode TranType TrAmount Return Payment "
     "WHTaxRt WHTax AdvAdj Discount TotPayment FYID"},
    {"AccLevel1", "TypeID Type NatureID Version"},
    {"AccLevel2", "Level2ID L2AccName TypeID Version"},
    {"AccLevel3",
     "AccCode AccName Level1ID Level2ID Contact Address Branch AccountTitle AccountNo Phone Mobile Fax EMail "
     "Website SalesTaxRegnNo NTN CreditLimit CreditTerms Remarks Default EmpID SectorID Region1ID Region2ID Version"},
    {"FS", "FSID FSType"},
    {"FSNature", "NatureID AccNatureTop FSID"},
    {"Users", "UserID UserName Password Notes"},
    {"userrights",
     "rightid righttype operator1 operator2 operator3 operator4 operator5 operator6 operator7 operator8 operator9"},
    {"businessinfo",
     "ID name address telephones fax email website NTN cname csymbol userid FYID sif sitm pof potm dcf dctm "
     "stocklocationid StockMovement termspo Version"},
    {"TranType", "TranType Name short"},
    {"helpindex", "ID Heading Matter"},
    {"bizsectors", "SectorID SectorName Version"},
    {"Employees",
     "EmpID EmpName FatherName Address Telephone EMail DateofBirth NICNo Department Designation Salary "
     "DateJoin DateLeft Remarks Reference Status Version"},
    {"Regions1", "Region1ID Region1Name Version"},
    {"Regions2", "Region2ID Region2Name Region1ID Version"},
    {"StockLevel1", "CatID CatName Version"},
    {"StockLevel2", "SubCatID SubCatName CatID Version"},
    {"StockLevel3",
     "ItemCode ItemAutoCode ItemBarCode ItemName Description BrandID PurchasePrice SellingPrice DiscRateP "
     "DiscRateS PromoPPcs PromoPFOC PromoSPcs PromoSFOC PackPcs Packing Unit ReorderLevel valuationcost1 "
     "ValuationCost2 ValuationType Status CatID SubCatID Version"},
    {"StockLocation", "LocationID LocationName Description Version"},
    {"Brands", "BrandID BrandName Version"},
    {"FinancialYear", "FYID FinancialYearStart FinancialYearEnd Abbreviation"},
    {"ConversionLinks", "SourceTranNo TargetTranNo"},
    {"ForgottenReferences", "HolderTranNo NumberColumn DocNo"},
    {"TypedLinks", "HolderTranNo NamedTranNo"},
    {"CarriedLines", "Stock LineId TranNo Written"},
    {"MasterVersion", "ID Last"},
    {"TempBS", "TypeID NatureID Type Balance"},
    {"AccTotals", "AccCode fyid Month TranType Debit Credit Lines"},
    {"AccMonths", "fyid AccCode Month Debit Credit Lines"},
    {"AccParts", "fyid Part AccCode Debit Credit Lines"},
    {"AccWidestDesc", "fyid AccCode Month Width Desc Holders"},
    {"DayBookTotals", "fyid Month TranType Cancelled Debit Credit Lines"},
    {"ItemTotals", "ItemCode LocationID fyid Month TranType QtyIn QtyOut ValueIn ValueOut LinesIn Lines"},
    {"ItemParts", "fyid Part ItemCode TranType QtyIn QtyOut ValueIn LinesIn Lines"},
    {"AccStale", "fyid AccCode"},
    {"ItemStale", "fyid ItemCode"},
    {"ItemRunningFilter", "SetId fyid InvMove Kinds"},
    {"ItemFilterStale", "SetId ItemCode"},
    {"StockRunning", "SetId FlowId Running"},
    {"AccRunning", "fyid AccCode TranDate TranNo Serial Running"},
    {"ItemRunning", "SetId ItemCode TranDate FlowId Running"},
    {"ItemRunningMonth", "SetId ItemCode Month Unit Most Least"},
    {"RunningStore", "Busy"},
    {"YearMonths", "fyid Month"},
    {"AccToMonth", "fyid Month AccCode Debit Credit Lines"},
    {"ItemToMonth", "fyid Month ItemCode TranType QtyIn QtyOut ValueIn LinesIn Lines"},
    {"AgingDrSums",
     "FYID PartyCode DocNo TranDate TrAmount Return Payment WHTax AdvAdj Discount TotPayment Lines Origins First DueDate"},
    {"AgingCrSums",
     "FYID PartyCode DocNo TranDate VendorInvNo TrAmount Return Payment WHTax AdvAdj Discount TotPayment Lines Origins "
     "First DueDate"},
    {"NamePairs", "HolderTranNo NamedTranNo"},
    {"NameStale", "HolderTranNo"},
    {"RaisedVersions", "TranNo"},
    {"NameFresh", "HolderTranNo NamedTranNo"},
    {"TrackStale", "KFy KKind KParty KRef KDate KName KItem"},
    {"TrackRebuild", "Busy"},
    {"NamingGathered", "Id"},
    {"TrackedOrderLines",
     "fyid OrderKind PartyCode2 Ref TranDate Text1 Serial ItemCode ItemName OrderIn OrderOut OrderTranNo Supplied1In "
     "Supplied1Out Supplied2In Supplied2Out Supplied3In Supplied3Out"},
};

// Checks in both directions. The loop finds a column that is missing, extra or renamed in a listed
// table, and the name comparison at the end finds a table that exists without being listed. A new
// table therefore needs an entry in ExpectedTables and a higher count here.
TEST(Schema, HoldsTheSixtyTablesWithTheirColumns)
{
    TestDatabase t;
    QStringList expectedNames;
    for (const auto& e : ExpectedTables) {
        expectedNames << QString::fromLatin1(e.table);
        EXPECT_EQ(lowered(t.conn().tableColumns(QString::fromLatin1(e.table))),
                  lowered(QString::fromLatin1(e.columns).split(QLatin1Char(' '))))
            << e.table;
    }
    // The tables are read back from SQLite's own catalogue. The type filter leaves out indexes,
    // views and triggers, and the name filter leaves out tables SQLite makes for itself, such as
    // sqlite_sequence.
    QStringList actual;
    for (const auto& row : t.conn().select(QStringLiteral(
             "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'")).rows)
        actual << row[0].toString();
    // Guards the expected list itself: dropping a table together with its entry would still
    // satisfy the comparison below, but not this number.
    EXPECT_EQ(expectedNames.size(), 60);
    EXPECT_EQ(lowered(actual), lowered(expectedNames));
}

// Money and the generic document numbers are whole ten-thousandths; quantities, percentages
// and averaged costs are real numbers.
TEST(Schema, AmountColumnsAreIntegersAndQuantitiesAreReal)
{
    // What is compared is the declared column type. In SQLite that is an affinity rather than a
    // strict type, so this says how values are converted on the way in, not what a given row
    // holds.
    TestDatabase t;
    // Account codes and level numbers stand here beside the amounts because they too must be
    // declared as whole numbers.
    const TableColumns integers[] = {
        {"Transactions", "Numeric1 Numeric2 Discount Tax1 Tax2 AdditionalTax carriage tramount Received Balance"},
        {"SubTransactions", "Debit Credit Balance"},
        {"StockFlow", "Rate GrossAmt DiscAmt ItemValue"},
        {"AgingDr", "TrAmount Return Payment WHTax AdvAdj Discount TotPayment"},
        {"AgingCr", "TrAmount Return Payment WHTax AdvAdj Discount TotPayment"},
        {"AccLevel3", "CreditLimit AccCode Level1ID Level2ID"},
        {"StockLevel3", "PurchasePrice SellingPrice"},
        {"TempBS", "Balance"},
    };
    // Balance appears in both groups: in StockFlow it is a quantity and so real, while in
    // SubTransactions it is money and so an integer.
    const TableColumns reals[] = {
        {"StockFlow", "Crtn CrtnPcs Bonus BonusPcs StockIn StockOut DiscRate SchemeQty FOC PackPcs Balance"},
        {"StockRunning", "Running"},
        {"AgingDr", "WHTaxRt"},
        {"AgingCr", "WHTaxRt"},
        {"StockLevel3",
         "DiscRateP DiscRateS PromoPPcs PromoPFOC PromoSPcs PromoSFOC PackPcs ReorderLevel valuationcost1 "
         "ValuationCost2"},
    };
    // Checks one table's listed columns against a single type and goes on after a mismatch, so one
    // run reports them all.
    auto check = [&](const TableColumns& group, const QString& type) {
        for (const QString& column : QString::fromLatin1(group.columns).split(QLatin1Char(' '))) {
            const QVariant declared = t.conn().scalar(
                QStringLiteral("SELECT type FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"),
                {QString::fromLatin1(group.table), column});
            EXPECT_EQ(declared.toString(), type) << group.table << "." << column.toStdString();
        }
    };
    for (const auto& g : integers)
        check(g, QStringLiteral("INTEGER"));
    for (const auto& g : reals)
        check(g, QStringLiteral("REAL"));
}

// 0.1 is stored as 1000 and 0.2 as 2000, so their sum is exactly 3000. Adding the same amounts as
// binary doubles gives slightly more than 0.3.
TEST(Schema, MoneySumsExactlyInSql)
{
    TestDatabase t;
    const qint64 tranNo = t.addDocument(41, 1, t.today());
    t.addDebit(tranNo, 10001001, *Money::parse(u"0.1"));
    t.addDebit(tranNo, 10001001, *Money::parse(u"0.2"));
    const QVariant sum = t.conn().scalar(
        QStringLiteral("SELECT SUM(Debit) FROM SubTransactions WHERE TranNo = ?"), {tranNo});
    // SQLite's SUM gives an integer only when every value that is not NULL is an integer; one real
    // value makes the result real. The type is asserted first because toLongLong would quietly
    // convert a double and hide that.
    ASSERT_EQ(sum.metaType().id(), QMetaType::LongLong);
    EXPECT_EQ(Money::fromRaw(sum.toLongLong()), *Money::parse(u"0.30"));
    EXPECT_EQ(sum.toLongLong(), 3000);
}

// Two documents get the same set of rows and one is deleted. The second shows that the cascade
// follows TranNo and does not reach rows that merely share the customer, the item or the amounts.
TEST(Schema, DeletingADocumentDeletesItsLinesAndAgingRows)
{
    TestDatabase t;
    const qint64 customer = t.addAccount(12001, QStringLiteral("Shah Traders"));
    const QString item = t.addItem({}, QStringLiteral("Soap"), 1, {}, Money::units(120));
    fixtures::Document doc;
    doc.tranType = 32;
    doc.partyCode = 40001001;
    doc.partyCode2 = customer;
    doc.amount = Money::units(240);
    const qint64 invoice = t.addDocument(doc);
    doc.docNo = 2;
    const qint64 other = t.addDocument(doc);
    // Each document gets two ledger lines, one stock line of 2 at 120 to make the 240, and one row
    // in each aging table. The counts at the end of the test rest on these numbers.
    for (qint64 tranNo : {invoice, other}) {
        t.addDebit(tranNo, customer, Money::units(240));
        t.addCredit(tranNo, 40001001, Money::units(240));
        t.addStockOut(tranNo, item, 2, Money::units(120));
        t.addAgingDr(tranNo, customer, 32, 1, t.today(), Money::units(240));
        t.addAgingCr(tranNo, customer, 22, 1, QStringLiteral("V-1"), t.today(), Money::units(240));
    }

    // The expected result is 1 although six rows of the invoice go: the document itself and five
    // below it. Rows removed through the cascade are not part of the count.
    ASSERT_EQ(t.conn().execute(QStringLiteral("DELETE FROM Transactions WHERE TranNo = ?"), {invoice}), 1);

    for (const char* child : {"SubTransactions", "StockFlow", "AgingDr", "AgingCr"}) {
        // A table name cannot be bound as a parameter, so it is put into the text; the document
        // number is still bound.
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TranNo = ?").arg(QLatin1String(child));
        EXPECT_EQ(t.conn().scalar(sql, {invoice}).toInt(), 0) << child;
        // Wrapping the literal in QLatin1String makes this a comparison of text; comparing two
        // char pointers would compare addresses. The ledger keeps two rows because the debit and
        // the credit are separate lines.
        EXPECT_EQ(t.conn().scalar(sql, {other}).toInt(), child == QLatin1String("SubTransactions") ? 2 : 1)
            << child;
    }
}

// SQLite enforces foreign keys per connection, and in its usual build only after they are switched
// on. This test and the cascade test therefore depend on the connection doing that as well as on
// the table definitions.
TEST(Schema, ChildRowsNeedTheirDocument)
{
    TestDatabase t;
    // Account 10001001 comes with a new database, so what this line lacks is document 999.
    EXPECT_THROW(t.conn().execute(QStringLiteral(
                     "INSERT INTO SubTransactions (TranNo, AccCode, Debit) VALUES (999, 10001001, 1)")),
                 db::Error);
    EXPECT_THROW(t.conn().execute(QStringLiteral("INSERT INTO StockFlow (TranNo, ItemCode) VALUES (999, 'X')")),
                 db::Error);
}

// The queries carry no COLLATE clause, so the matching comes from the collation declared on the
// columns. The first three lookups use rows that a new database already holds: the cash account,
// the Service item and its category.
TEST(Schema, CodesAndNamesMatchWithoutRegardToCase)
{
    TestDatabase t;
    auto& c = t.conn();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT AccCode FROM AccLevel3 WHERE AccName = ?"), {QStringLiteral("CASH IN HAND")})
                  .toLongLong(),
              10001001);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT ItemName FROM StockLevel3 WHERE ItemCode = ?"), {QStringLiteral("sErViCe")})
                  .toString(),
              QStringLiteral("Service"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT CatName FROM StockLevel1 WHERE CatID = ?"), {QStringLiteral("service")})
                  .toString(),
              QStringLiteral("Services"));
    // A code differing only in case is the same code: the key refuses it.
    EXPECT_THROW(t.addCategory(QStringLiteral("SERVICE"), QStringLiteral("Again")), db::Error);
    // The first insert has to succeed for the second to prove anything; the two codes then differ
    // in nothing but capitals.
    t.addItem(QStringLiteral("ab-1"), QStringLiteral("Tea"), 1, {}, {});
    EXPECT_THROW(t.addItem(QStringLiteral("AB-1"), QStringLiteral("Tea"), 1, {}, {}), db::Error);
    // Sorting ignores case too.
    t.addAccount(12001, QStringLiteral("beta"));
    t.addAccount(12001, QStringLiteral("Alpha"));
    const auto rows = c.select(QStringLiteral("SELECT AccName FROM AccLevel3 WHERE Level2ID = 12001 ORDER BY AccName")).rows;
    // Two accounts were added under 12001 and a third was there from the start. Its name sorts
    // after both, so the added ones are rows 0 and 1.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("Alpha"));
    EXPECT_EQ(rows[1][0].toString(), QStringLiteral("beta"));
}

// The counterpart of the test above: the password column must not take the case-insensitive
// collation that names and codes have.
TEST(Schema, PasswordsCompareWithCase)
{
    TestDatabase t;
    const int user = t.addUser(QStringLiteral("Clerk"), QStringLiteral("Secret"));
    auto matches = [&](const QString& typed) {
        // The query selects the constant 1, so a null result can only mean that no row matched
        // both the user and the password.
        return !t.conn().scalar(QStringLiteral("SELECT 1 FROM Users WHERE UserID = ? AND Password = ?"), {user, typed}).isNull();
    };
    EXPECT_TRUE(matches(QStringLiteral("Secret")));
    EXPECT_FALSE(matches(QStringLiteral("secret")));
}

TEST(Schema, EmptyTextStaysEmptyNotNull)
{
    TestDatabase t;
    auto& c = t.conn();
    // A null QString and an empty one, and a column left out of the insert.
    c.execute(QStringLiteral("INSERT INTO Transactions (TranType, fyid, text1, text2) VALUES (41, 1, ?, ?)"),
              {QString(), QStringLiteral("")});
    // The number is read before the next insert, which would replace it as the last inserted id.
    const qint64 tranNo = c.lastInsertId();
    // text1 was bound as a null QString and text2 as an empty one; the other four were not named
    // in the insert and show what the column defaults give.
    for (const char* column : {"text1", "text2", "text3", "WordsAmt", "D1Date", "Desc"}) {
        // Type and value are joined, so empty text reads as "text:" and nothing after the colon.
        // Joining a NULL makes the whole result NULL, which comes back as an empty string and
        // fails. The double quotes are needed because Desc is an SQL keyword.
        const QString sql = QStringLiteral("SELECT typeof(\"%1\") || ':' || \"%1\" FROM Transactions WHERE TranNo = ?")
                                .arg(QLatin1String(column));
        EXPECT_EQ(c.scalar(sql, {tranNo}).toString(), QStringLiteral("text:")) << column;
    }
    // Debit is left out on purpose. Unlike the text columns it must stay NULL, not become 0 or an
    // empty text.
    c.execute(QStringLiteral("INSERT INTO SubTransactions (TranNo, AccCode, \"Desc\", Credit) VALUES (?, 10001001, ?, 5)"),
              {tranNo, QString()});
    const auto line = c.select(QStringLiteral("SELECT typeof(\"Desc\"), typeof(Debit) FROM SubTransactions WHERE TranNo = ?"),
                               {tranNo}).rows;
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(line[0][0].toString(), QStringLiteral("text"));
    EXPECT_EQ(line[0][1].toString(), QStringLiteral("null")) << "the unused side of a ledger line stays empty";
}

} // namespace

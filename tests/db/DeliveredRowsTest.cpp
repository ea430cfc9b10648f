// The rows a new database starts with.

#include "db/Database.h"
#include "fixtures/TestDatabase.h"

#include <gtest/gtest.h>

#include <QSet>

using fixtures::TestDatabase;

namespace {

// A null QVariant becomes an empty string here, so a caller that must tell SQL NULL from empty
// text has to let the query show the difference, as the Users query does with typeof.
QString text(db::Connection& c, const QString& sql, const db::Params& params = {})
{
    return c.scalar(sql, params).toString();
}

// An account code carries its parents in its leading digits, and the checks derive both by integer
// division. For 50001004, dividing by 100000 gives main type 500 and dividing by 1000 gives sub
// type 50001. A new delivered account therefore needs a code that agrees with the parent ids
// stored in its row.
TEST(DeliveredRows, FixedAccountsWithTheirNamesUnderTheirTypes)
{
    const struct {
        qint64 code;
        const char* name;
    } accounts[] = {
        {10001001, "Cash in Hand"},
        {12001001, "Walk-in Customer"},
        {13001001, "Closing Inventory"},
        {14001001, "Advance Income Tax Deducted"},
        {21001001, "Cash Vendor"},
        {22001001, "Income Tax Deducted of Other Parties"},
        {32001001, "Accumulated Profit & Loss"},
        {40001001, "Sales"},
        {40001002, "Sale Returns"},
        {40001003, "Discount Earned"},
        {50001001, "Opening Inventory"},
        {50001002, "Purchases"},
        {50001003, "Purchase Returns"},
        {50001004, "Carriage & Freight Inwards"},
        {50001005, "Cost of Inventory Adjusted"},
        {50001006, "Closing Inventory"},
        {50001007, "Discounts Received"},
        {60001001, "Carriage & Freight Outwards"},
        {60001002, "Discounts Given"},
    };
    TestDatabase t;
    auto& c = t.conn();
    // The loop below looks up listed codes only, so an extra account would pass unseen without
    // this count. It must change together with the list.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM AccLevel3")).toInt(), 19);
    for (const auto& a : accounts) {
        // "Default" is quoted because it is an SQL keyword. The subquery reads the main type
        // through the sub type's own row, so that it can be compared with the Level1ID the account
        // stores itself.
        const auto rows = c.select(QStringLiteral(
            "SELECT AccName, \"Default\", Level1ID, Level2ID, "
            "(SELECT TypeID FROM AccLevel2 WHERE AccLevel2.Level2ID = AccLevel3.Level2ID) "
            "FROM AccLevel3 WHERE AccCode = ?"), {a.code}).rows;
        // ASSERT stops the test here because the checks below index rows[0], which does not exist
        // when the code was not found.
        ASSERT_EQ(rows.size(), 1u) << a.code;
        EXPECT_EQ(rows[0][0].toString(), QString::fromUtf8(a.name));
        EXPECT_EQ(rows[0][1].toInt(), 1) << a.code;
        EXPECT_EQ(rows[0][2].toLongLong(), a.code / 100000) << a.code;
        EXPECT_EQ(rows[0][3].toLongLong(), a.code / 1000) << a.code;
        // Same quotient as for Level1ID: 22001001 must give 220 both in the account's row and in
        // its sub type's row. A difference would mean that the two levels disagree about the main
        // type.
        EXPECT_EQ(rows[0][4].toLongLong(), a.code / 100000) << "sub type of " << a.code;
    }
    // The nineteen codes divided by 1000 give ten different sub types, from 10001 to 60001. An
    // eleventh, delivered without an account, would fail here.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM AccLevel2")).toInt(), 10);
}

TEST(DeliveredRows, MainTypesNaturesAndHeads)
{
    TestDatabase t;
    auto& c = t.conn();
    // Several main types share a nature and several natures share a head: 100 to 140 all lead to
    // nature 10 and head 1, while 210, 220 and 320 reach head 2 through natures 20 and 30.
    const struct {
        int typeId;
        int nature;
        int head;
    } types[] = {{100, 10, 1}, {110, 10, 1}, {120, 10, 1}, {130, 10, 1}, {140, 10, 1}, {210, 20, 2},
                 {220, 20, 2}, {320, 30, 2}, {400, 40, 3}, {500, 50, 3}, {600, 60, 4}};
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM AccLevel1")).toInt(), 11);
    for (const auto& ty : types) {
        // Both joins are inner joins, so a main type whose nature has no FSNature row, or whose
        // head has no FS row, returns nothing and fails the size check below.
        const auto rows = c.select(QStringLiteral(
            "SELECT AccLevel1.NatureID, FSNature.FSID, AccLevel1.Type FROM AccLevel1 "
            "JOIN FSNature ON FSNature.NatureID = AccLevel1.NatureID "
            "JOIN FS ON FS.FSID = FSNature.FSID WHERE TypeID = ?"), {ty.typeId}).rows;
        ASSERT_EQ(rows.size(), 1u) << ty.typeId;
        EXPECT_EQ(rows[0][0].toInt(), ty.nature) << ty.typeId;
        EXPECT_EQ(rows[0][1].toInt(), ty.head) << ty.typeId;
        EXPECT_FALSE(rows[0][2].toString().isEmpty());
    }
    // The natures are compared in full, because the loop above reaches only those that a main type
    // uses. 11, 21, 61, 62 and 65 have no delivered main type and would otherwise go unchecked.
    const auto natures = c.select(QStringLiteral("SELECT NatureID, FSID FROM FSNature ORDER BY NatureID")).rows;
    const std::vector<std::pair<int, int>> expected = {{10, 1}, {11, 1}, {20, 2}, {21, 2}, {30, 2}, {40, 3},
                                                       {50, 3}, {60, 4}, {61, 4}, {62, 4}, {65, 4}};
    // The sizes must agree before the loop, which indexes natures up to the length of expected.
    ASSERT_EQ(natures.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(natures[i][0].toInt(), expected[i].first);
        EXPECT_EQ(natures[i][1].toInt(), expected[i].second) << "nature " << expected[i].first;
    }
    // group_concat joins rows in the order it receives them, so the sorted subquery is what makes
    // the string predictable.
    EXPECT_EQ(text(c, QStringLiteral("SELECT group_concat(FSID || '=' || FSType, '|') FROM (SELECT * FROM FS ORDER BY FSID)")),
              QStringLiteral("1=Assets|2=Equity & Liabilities|3=Revenue|4=Expenses"));
}

TEST(DeliveredRows, DocumentKinds)
{
    TestDatabase t;
    // One string covers the whole table, so a missing, extra or renamed kind changes it. A NULL in
    // any of the three columns makes the joined text NULL, and group_concat skips NULLs, so that
    // row would drop out of the result and fail the comparison too.
    EXPECT_EQ(text(t.conn(), QStringLiteral(
                  "SELECT group_concat(TranType || ' ' || Name || ' ' || short, '|') "
                  "FROM (SELECT * FROM TranType ORDER BY TranType)")),
              QStringLiteral("11 Opening Entry OE|21 Sales Tax Purchase STP|22 Purchase Bill PB|"
                             "25 Purchase Return PR|28 Vendor Payment VP|29 Petty Payment PCP|"
                             "31 Sales Tax Invoice STI|32 Sale Invoice SI|35 Sale Return SR|"
                             "38 Customer Receipt CR|39 Petty Receipt PCR|41 General Journal JV|"
                             "42 Production PRD|43 Inventory Transfer IT|45 Add Inventory AI|"
                             "47 Reduce Inventory RI|51 Closing Entry CE|92 Purchase Order PO|"
                             "93 Sale Order SO|94 Delivery Challan DC|95 Bill of Material BM"));
}

TEST(DeliveredRows, SeventyRightsAllGranted)
{
    // The ids must stay in ascending order, since they are matched by position against rows sorted
    // by rightid.
    const QList<int> ids = {2,   12,  14,  22,  24,  25,  26,  28,  32,  34,  38,  41,  42,  43,
                            52,  54,  57,  58,  59,  60,  62,  64,  66,  68,  70,  86,  88,  90,
                            92,  93,  94,  98,  100, 102, 104, 106, 108, 122, 124, 126, 128, 129,
                            142, 144, 180, 184, 188, 190, 191, 192, 193, 196, 198, 199, 200, 212,
                            213, 214, 216, 220, 224, 232, 236, 240, 242, 244, 246, 248, 252, 254};
    ASSERT_EQ(ids.size(), 70);
    TestDatabase t;
    auto& c = t.conn();
    // The nine operator columns are added up so that one number answers for all of them: 0 is the
    // granted state, and a single 1 among zeros makes the sum 1 and fails the check.
    const auto rows = c.select(QStringLiteral(
        "SELECT rightid, righttype, operator1 + operator2 + operator3 + operator4 + operator5 + "
        "operator6 + operator7 + operator8 + operator9 FROM userrights ORDER BY rightid")).rows;
    // Equal to the size asserted for ids, which keeps ids[int(i)] within range in the loop.
    ASSERT_EQ(rows.size(), 70u);
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i][0].toInt(), ids[int(i)]);
        EXPECT_FALSE(rows[i][1].toString().trimmed().isEmpty()) << ids[int(i)];
        EXPECT_EQ(rows[i][2].toInt(), 0) << "right " << ids[int(i)] << " withheld";
    }
    // The loop only asks that names are not blank. These two lookups pin actual names to ids, so a
    // shift of names against numbers at these places is caught. Right 93 is also the one the
    // document kinds table gives for a new sale invoice.
    EXPECT_EQ(text(c, QStringLiteral("SELECT righttype FROM userrights WHERE rightid = 129")),
              QStringLiteral("Bill of Materials"));
    EXPECT_EQ(text(c, QStringLiteral("SELECT righttype FROM userrights WHERE rightid = 93")),
              QStringLiteral("New Sale Invoices"));
}

TEST(DeliveredRows, AdministratorWithEmptyPasswordAndTheCompanyRow)
{
    TestDatabase t;
    auto& c = t.conn();
    // typeof puts the stored type into the string, so a NULL or a number in Password cannot pass
    // for text. There is no WHERE clause, so a second user would be appended after a comma and
    // fail the comparison.
    EXPECT_EQ(text(c, QStringLiteral("SELECT group_concat(UserID || ':' || UserName || ':' || typeof(Password) || ':' || Password) FROM Users")),
              QStringLiteral("1:Administrator:text:"));

    // The checks below read the columns by position, so a change in this list shifts their
    // indexes. The last three are subqueries that count the company rows, the years matching the
    // row's FYID and the locations matching its stocklocationid.
    const auto company = c.select(QStringLiteral(
        "SELECT name, cname, csymbol, userid, FYID, StockMovement, stocklocationid, sif, sitm, pof, potm, "
        "dcf, dctm, (SELECT COUNT(*) FROM businessinfo), "
        "(SELECT COUNT(*) FROM FinancialYear WHERE FinancialYear.FYID = businessinfo.FYID), "
        "(SELECT COUNT(*) FROM StockLocation WHERE LocationID = stocklocationid) FROM businessinfo")).rows;
    ASSERT_EQ(company.size(), 1u);
    const auto& r = company[0];
    EXPECT_EQ(r[0].toString(), QStringLiteral("My Company"));
    EXPECT_EQ(r[1].toString(), QStringLiteral("Rupees"));
    EXPECT_EQ(r[2].toString(), QStringLiteral("Rs."));
    EXPECT_EQ(r[3].toInt(), 1);
    EXPECT_EQ(r[4].toInt(), 1);
    EXPECT_EQ(r[5].toInt(), 22);
    EXPECT_EQ(r[6].toInt(), 1);
    // Only membership in the set is required, not one fixed value; 5 or 8, for example, would
    // fail. The value is printed because EXPECT_TRUE alone would report just false.
    EXPECT_TRUE(QSet<int>({1, 2, 3, 4, 6, 7, 11, 12, 13, 14, 16, 17}).contains(r[7].toInt())) << r[7].toInt();
    EXPECT_GE(r[8].toInt(), 200);
    EXPECT_LE(r[8].toInt(), 4000);
    // 9 and 11 are pof and dcf, and i + 1 reaches potm and dctm. The loop works only while each
    // pair stays adjacent in the SELECT. Both limits are inclusive, so 300 and 4000 pass.
    for (int i : {9, 11}) {
        EXPECT_TRUE(r[i].toInt() == 1 || r[i].toInt() == 2) << i;
        EXPECT_GE(r[i + 1].toInt(), 300);
        EXPECT_LE(r[i + 1].toInt(), 4000);
    }
    EXPECT_EQ(r[13].toInt(), 1) << "exactly one company row";
    EXPECT_EQ(r[14].toInt(), 1) << "the default year exists";
    EXPECT_EQ(r[15].toInt(), 1) << "the default location exists";
}

TEST(DeliveredRows, MasterRowsThatFormsRelyOn)
{
    TestDatabase t;
    auto& c = t.conn();
    EXPECT_EQ(text(c, QStringLiteral("SELECT BrandName FROM Brands WHERE BrandID = 1")), QStringLiteral("None"));
    EXPECT_FALSE(text(c, QStringLiteral("SELECT LocationName FROM StockLocation WHERE LocationID = 1")).isEmpty());
    EXPECT_FALSE(text(c, QStringLiteral("SELECT SectorName FROM bizsectors WHERE SectorID = 1")).isEmpty());
    EXPECT_FALSE(text(c, QStringLiteral("SELECT Region1Name FROM Regions1 WHERE Region1ID = 1")).isEmpty());
    // The second-level region must point to the first-level region 1 checked just above.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Region1ID FROM Regions2 WHERE Region2ID = 1")).toInt(), 1);
    // All conditions sit in the WHERE clause, so the count reaches 2 only if both employees exist,
    // have Status 0 and carry a name.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Employees WHERE EmpID IN (1, 2) AND Status = 0 AND EmpName <> ''")).toInt(), 2);
    // The services category with its sub-category, and the service item a line can name.
    EXPECT_EQ(text(c, QStringLiteral("SELECT CatID FROM StockLevel2 WHERE SubCatID = 'Service01'")), QStringLiteral("Service"));
    // The item stores its category as well as its sub-category, and the pair must agree with the
    // sub-category's own CatID checked just before.
    EXPECT_EQ(text(c, QStringLiteral("SELECT CatID || '/' || SubCatID FROM StockLevel3 WHERE ItemCode = 'Service'")),
              QStringLiteral("Service/Service01"));
    // New auto-numbered rows follow the delivered ones.
    c.execute(QStringLiteral("INSERT INTO Employees (EmpName) VALUES ('Asif')"));
    // Employees 1 and 2 are delivered, so the next number is 3. A further delivered employee would
    // move this number, just as a second delivered brand would move the 2 expected below.
    EXPECT_EQ(c.lastInsertId(), 3);
    c.execute(QStringLiteral("INSERT INTO Brands (BrandName) VALUES ('Acme')"));
    EXPECT_EQ(c.lastInsertId(), 2);
}

TEST(DeliveredRows, SixHelpTopics)
{
    TestDatabase t;
    const auto rows = t.conn().select(QStringLiteral("SELECT ID, Heading, Matter FROM helpindex ORDER BY ID")).rows;
    ASSERT_EQ(rows.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        // Ids must run from 1 to 6 without a gap, since the sorted row at index i has to carry i +
        // 1.
        EXPECT_EQ(rows[i][0].toInt(), i + 1);
        EXPECT_FALSE(rows[i][1].toString().isEmpty());
        // At least 41 characters are needed, so a bare title or a short filler text fails.
        EXPECT_GT(rows[i][2].toString().size(), 40) << "topic " << i + 1;
    }
}

// The delivered year is the 1 July to 30 June year holding the day the file is made.
TEST(DeliveredRows, FinancialYearHoldsTheCreationDay)
{
    // 30 June and 1 July 2026 stand on either side of the change of year: the first still belongs
    // to 2025-26, the second opens 2026-27. 1 January 2027 shows that a new calendar year changes
    // nothing, and March 2000 that the second half of the abbreviation keeps two digits, 00.
    const struct {
        QDate created;
        QDate start;
        QDate end;
        const char* abbreviation;
    } cases[] = {
        {QDate(2026, 6, 30), QDate(2025, 7, 1), QDate(2026, 6, 30), "2025-26"},
        {QDate(2026, 7, 1), QDate(2026, 7, 1), QDate(2027, 6, 30), "2026-27"},
        {QDate(2026, 12, 12), QDate(2026, 7, 1), QDate(2027, 6, 30), "2026-27"},
        {QDate(2027, 1, 1), QDate(2026, 7, 1), QDate(2027, 6, 30), "2026-27"},
        {QDate(2000, 3, 15), QDate(1999, 7, 1), QDate(2000, 6, 30), "1999-00"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.created.toString(Qt::ISODate).toStdString());
        // The date calculation is tested by itself first and then through a database created on
        // the same day. A failure in the second part alone points to how the row is stored, not to
        // the calculation.
        const appdb::FinancialYearSpan span = appdb::financialYearHolding(k.created);
        EXPECT_EQ(span.start, k.start);
        EXPECT_EQ(span.end, k.end);
        EXPECT_EQ(span.abbreviation, QString::fromLatin1(k.abbreviation));

        // A fresh database for each case, because the delivered year depends on the creation day
        // passed in.
        TestDatabase t(k.created);
        const auto rows = t.conn().select(QStringLiteral(
            "SELECT FYID, FinancialYearStart, FinancialYearEnd, Abbreviation FROM FinancialYear")).rows;
        // With no WHERE clause in the query, this also proves that a single year is delivered. A
        // failure here ends the whole test, including the remaining cases.
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0][0].toInt(), 1);
        EXPECT_EQ(rows[0][1].toString(), k.start.toString(Qt::ISODate));
        EXPECT_EQ(rows[0][2].toString(), k.end.toString(Qt::ISODate));
        EXPECT_EQ(rows[0][3].toString(), QString::fromLatin1(k.abbreviation));
    }
}

// Every year owns an opening entry and a closing entry whose two lines receive the
// closing stock.
TEST(DeliveredRows, TheYearsOpeningAndClosingEntries)
{
    // A fixed creation day makes the expected text exact: it settles the year, 1 July 2026 to 30
    // June 2027, and the date in TimeAdded.
    TestDatabase t(QDate(2026, 12, 12));
    auto& c = t.conn();
    // The opening entry is dated 2026-06-30, the day before the year starts, and the closing entry
    // 2027-06-30, its last day. Both carry the earlier date as DueDate. Sorting by TranNo also
    // requires the opening entry to have the lower number.
    EXPECT_EQ(text(c, QStringLiteral(
                  "SELECT group_concat(TranType || ' ' || DocNo || ' ' || TranDate || ' ' || DueDate || ' ' || "
                  "\"Desc\" || ' ' || fyid || ' ' || Cancel || ' ' || UserAdded || ' ' || TimeAdded, '|') "
                  "FROM (SELECT * FROM Transactions ORDER BY TranNo)")),
              QStringLiteral("11 1 2026-06-30 2026-06-30 Opening Balance 1 0 1 2026-12-12 09:00:00|"
                             "51 1 2027-06-30 2026-06-30 Closing Balance 1 0 1 2026-12-12 09:00:00"));
    // IFNULL spells out the empty side as 'null'; without it the NULL would swallow the whole
    // line. The first line holds a debit of 0 and the second a credit of 0. Both accounts are
    // named Closing Inventory, so only the codes 13001001 and 50001006 tell them apart.
    EXPECT_EQ(text(c, QStringLiteral(
                  "SELECT group_concat(AccCode || ' ' || AccName || ' ' || \"Desc\" || ' ' || "
                  "IFNULL(Debit, 'null') || ' ' || IFNULL(Credit, 'null'), '|') FROM "
                  "(SELECT * FROM SubTransactions JOIN Transactions USING (TranNo) "
                  "WHERE TranType = 51 ORDER BY Serial)")),
              QStringLiteral("13001001 Closing Inventory Closing Balance 0 null|"
                             "50001006 Closing Inventory Closing Balance null 0"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM StockFlow")).toInt(), 0);
    // Counts cannot be negative, so a sum of 0 means that both aging tables are empty.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM AgingDr")).toInt()
                  + c.scalar(QStringLiteral("SELECT COUNT(*) FROM AgingCr")).toInt(),
              0);
}

} // namespace

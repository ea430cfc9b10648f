// Codes, saves, guards and texts of the chart of accounts, without windows.
#include "accounts/AccountRules.h"

#include "fixtures/TestDatabase.h"

#include <gtest/gtest.h>

using namespace accounts;

namespace {

// Each test starts with its own book in db. The helpers insert bare chart rows by SQL, past the
// save functions, so that a test can put a code right at the edge of its range. They take the
// parents from the digits: a main type has three, a sub type five, an account eight.
class AccountRulesTest : public ::testing::Test {
protected:
    void addMainType(qint64 typeId, qint64 natureId)
    {
        db.conn().execute(QStringLiteral("INSERT INTO AccLevel1 (TypeID, Type, NatureID) VALUES (?, 'T', ?)"),
                          {typeId, natureId});
    }
    // Dropping the last two digits gives the main type: 12003 / 100 = 120.
    void addSubTypeCode(qint64 level2Id)
    {
        db.conn().execute(QStringLiteral("INSERT INTO AccLevel2 (Level2ID, L2AccName, TypeID) VALUES (?, 'S', ?)"),
                          {level2Id, level2Id / 100});
    }
    // Integer division cuts the serial off: 12002998 / 100000 = 120 is the main type and 12002998
    // / 1000 = 12002 the sub type.
    void addAccountCode(qint64 accCode)
    {
        db.conn().execute(QStringLiteral("INSERT INTO AccLevel3 (AccCode, AccName, Level1ID, Level2ID) "
                                         "VALUES (?, 'A', ?, ?)"),
                          {accCode, accCode / 100000, accCode / 1000});
    }

    fixtures::TestDatabase db;
};

} // namespace

// Delivered main types by nature: 100..140 (10), 210, 220 (20), 320 (30), 400, 500, 600.
struct MainCodeCase {
    const char* name;
    qint64 nature;
    // No value means that the group has no code left to propose.
    std::optional<qint64> expected;
};

// Joins the database fixture with the case parameter, so each case runs on a fresh chart and no
// case sees rows added by another.
class MainTypeCodeTest : public AccountRulesTest, public ::testing::WithParamInterface<MainCodeCase> {};

TEST_P(MainTypeCodeTest, ProposesNextFreeCodeOfTheGroup)
{
    EXPECT_EQ(nextMainTypeCode(db.conn(), GetParam().nature), GetParam().expected);
}

// The proposal is one past the highest code of the hundred, whichever nature holds it: 140 leads
// to 141 for natures 10 and 11 alike. Nature 62 starts at ten times its own number, 620, and
// nature 99 gets 601, one past the highest code of the whole chart. The lambda names each test
// after its case, so these names must stay unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    DeliveredChart, MainTypeCodeTest,
    ::testing::Values(MainCodeCase{"CurrentAssets", 10, 141}, MainCodeCase{"NonCurrentAssetsSharesGroup", 11, 141},
                      MainCodeCase{"Liabilities", 21, 221}, MainCodeCase{"Capital", 30, 321},
                      MainCodeCase{"Sales", 40, 401}, MainCodeCase{"CostOfSales", 50, 501},
                      MainCodeCase{"Selling", 60, 601}, MainCodeCase{"EmptyGroupStartsAtNatureCode", 62, 620},
                      MainCodeCase{"UnknownNatureSearchesAll", 99, 601}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccountRulesTest, MainTypeCodeSkipsCodesOfOtherGroupsAndStopsAtTheHundred)
{
    // 610 (nature 61) lies above 600 (nature 60): nature 60 must not propose 601..610 clashes.
    addMainType(601, 61);
    // 601 now belongs to nature 61, yet it is taken for nature 60 as well, since a code is unique
    // over the whole chart.
    EXPECT_EQ(nextMainTypeCode(db.conn(), 60), 602);
    EXPECT_EQ(nextMainTypeCode(db.conn(), 65), 602);
    addMainType(602, 60);
    // Nature 61 itself ends at 601, but 602 has just gone to nature 60, so the next free code is
    // 603.
    EXPECT_EQ(nextMainTypeCode(db.conn(), 61), 603);

    // 199 is the last code of its hundred. One more would be 200, which lies in the range of the
    // 2xx types, so nothing is proposed, although many codes below 199 are free.
    addMainType(199, 11);
    EXPECT_EQ(nextMainTypeCode(db.conn(), 10), std::nullopt);
    // With 298 as the highest code of nature 20, only 299 would be left for the 2xx types.
    addMainType(298, 20);
    addMainType(299, 30); // another group holds the last free code of the hundred
    EXPECT_EQ(nextMainTypeCode(db.conn(), 21), std::nullopt);
}

TEST_F(AccountRulesTest, SubTypeCodesFollowTheHighestAndStopAfter99)
{
    // The delivered chart already has a sub type under 400, so the proposal is 40002 and not
    // 40001.
    EXPECT_EQ(nextSubTypeCode(db.conn(), 400), 40002);
    addMainType(610, 61);
    // A main type without sub types starts at serial 01: 610 * 100 + 1 = 61001.
    EXPECT_EQ(nextSubTypeCode(db.conn(), 610), 61001);
    for (qint64 c : {12002, 12003, 12004, 12005})
        addSubTypeCode(c);
    EXPECT_EQ(nextSubTypeCode(db.conn(), 120), 12006);
    // A gap below the highest code is not filled again, so 12006 stays next. Deleting the highest
    // code does free its number: without 12005 the highest is 12004, and 12005 is proposed once
    // more.
    deleteSubType(db.conn(), 12003);
    EXPECT_EQ(nextSubTypeCode(db.conn(), 120), 12006);
    deleteSubType(db.conn(), 12005);
    EXPECT_EQ(nextSubTypeCode(db.conn(), 120), 12005);
    // After 12099 would come 12100, whose first three digits name main type 121. The free codes
    // between 12004 and 12099 are not offered.
    addSubTypeCode(12099);
    EXPECT_EQ(nextSubTypeCode(db.conn(), 120), std::nullopt);
}

TEST_F(AccountRulesTest, AccountCodesFollowTheHighestAndStopAfter999)
{
    addSubTypeCode(12002);
    // An empty sub type starts at serial 001: 12002 * 1000 + 1 = 12002001.
    EXPECT_EQ(nextAccountCode(db.conn(), 12002), 12002001);
    addAccountCode(12002998);
    EXPECT_EQ(nextAccountCode(db.conn(), 12002), 12002999);
    // 999 is still a valid serial; only the step after it, 12003000, would fall into sub type
    // 12003 and is refused.
    addAccountCode(12002999);
    EXPECT_EQ(nextAccountCode(db.conn(), 12002), std::nullopt);
    // The limit holds for each sub type alone: 12001, with the delivered account 12001001, goes on
    // to 12001002 while 12002 is full.
    EXPECT_EQ(nextAccountCode(db.conn(), 12001), 12001002);
}

// Takes one account through insert, read, update and delete. The fields get values that differ
// where possible, so that two columns swapped in the SQL would show up in the fields compared.
TEST_F(AccountRulesTest, SaveAccountWritesAll24ColumnsAndReadsThemBack)
{
    AccountRow r;
    r.AccCode = 12001002;
    r.AccName = QStringLiteral("Bilal Traders");
    r.Level1ID = 120;
    r.Level2ID = 12001;
    r.Contact = QStringLiteral("Bilal");
    // The line break must survive storing, as an address may run over several lines.
    r.Address = QStringLiteral("12 Mall Road\nLahore");
    r.Branch = QStringLiteral("b");
    r.AccountTitle = QStringLiteral("t");
    r.AccountNo = QStringLiteral("n");
    r.Phone = QStringLiteral("042-1");
    r.Mobile = QStringLiteral("0300");
    r.Fax = QStringLiteral("f");
    r.EMail = QStringLiteral("e@x");
    r.Website = QStringLiteral("w");
    r.SalesTaxRegnNo = QStringLiteral("st");
    r.NTN = QStringLiteral("ntn");
    r.CreditLimit = text::Money::cents(150050);
    r.CreditTerms = 30;
    r.Remarks = QStringLiteral("r");
    r.EmpID = 2;
    r.SectorID = 1;
    r.Region1ID = 1;
    r.Region2ID = 1;
    saveAccount(db.conn(), r, true);
    // The column holds ten-thousandths, not cents: 150050 cents are 1500.50, and 1500.50 * 10000 =
    // 15005000. Reading the raw value pins the stored scale, which a round trip alone would not
    // show.
    EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT CreditLimit FROM AccLevel3 WHERE AccCode = 12001002")).toLongLong(),
              15005000);

    std::optional<AccountRow> back = readAccount(db.conn(), 12001002);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Address, r.Address);
    EXPECT_EQ(back->CreditLimit, r.CreditLimit);
    EXPECT_EQ(back->CreditTerms, 30);
    EXPECT_EQ(back->EmpID, 2);
    EXPECT_EQ(back->Website, QStringLiteral("w"));

    back->AccName = QStringLiteral("Bilal & Sons");
    // 0 stands for no employee and must read back as 0. The update writes the whole row, so NTN,
    // left as it was read, is checked to come through unchanged.
    back->EmpID = 0;
    saveAccount(db.conn(), *back, false);
    const auto again = readAccount(db.conn(), 12001002);
    EXPECT_EQ(again->AccName, QStringLiteral("Bilal & Sons"));
    EXPECT_EQ(again->EmpID, 0);
    EXPECT_EQ(again->NTN, QStringLiteral("ntn"));

    // A row that is gone is reported, not silently re-created.
    deleteAccount(db.conn(), 12001002);
    // The last argument false asks for an update. With the row deleted it changes nothing and must
    // throw, and the read after it proves that no row was inserted instead.
    EXPECT_THROW(saveAccount(db.conn(), *again, false), db::Error);
    EXPECT_FALSE(readAccount(db.conn(), 12001002));
}

// The codes 120, 12001 and 12001001 are in the delivered chart. Saving them as new rows must fail
// with db::Error, and the old account name shows that the failed insert replaced nothing.
TEST_F(AccountRulesTest, CodesAreUniqueInTheDatabase)
{
    EXPECT_THROW(saveMainType(db.conn(), {120, QStringLiteral("Again"), 10}, true), db::Error);
    EXPECT_THROW(saveSubType(db.conn(), {12001, QStringLiteral("Again"), 120}, true), db::Error);
    AccountRow r;
    r.AccCode = 12001001;
    r.AccName = QStringLiteral("Again");
    EXPECT_THROW(saveAccount(db.conn(), r, true), db::Error);
    EXPECT_EQ(readAccount(db.conn(), 12001001)->AccName, QStringLiteral("Walk-in Customer"));
}

TEST_F(AccountRulesTest, LedgerLinesOfAnyYearOrCancelledDocumentRefuseTheDelete)
{
    const qint64 acc = db.addAccount(12001, QStringLiteral("Old Customer"));
    // The same call is made before and after the ledger line is added, so the later refusal can
    // come only from that line.
    EXPECT_EQ(checkAccountDelete(db.conn(), ChartForm::Customers, true, acc, QStringLiteral("Old Customer"), false),
              std::nullopt);
    // Another year and a cancelled document are the two cases a narrower query would miss; a line
    // of either kind still refers to the account and blocks the delete.
    fixtures::Document doc;
    doc.tranType = 32;
    doc.fyid = 7;
    doc.cancelled = true;
    const qint64 tranNo = db.addDocument(doc);
    db.addDebit(tranNo, acc, text::Money::units(5));
    const auto refusal =
        checkAccountDelete(db.conn(), ChartForm::Customers, true, acc, QStringLiteral("Old Customer"), false);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->text, QStringLiteral("There have been ledger entries recorded for the selected account, Old Customer."));
    EXPECT_EQ(refusal->title, QStringLiteral("Cannot Delete"));
}

// Runs the save and delete checks for each form against its own wording. Each refusal is provoked
// by one state at a time, and the texts are compared in full because the user reads them as they
// are.
TEST(AccountChecks, SaveAndDeleteTextsOfEachForm)
{
    struct Case {
        ChartForm form;
        const char* addFirst;
        const char* maximum;
        const char* noName;
        const char* noneText;
        const char* noneTitle;
        const char* question;
        const char* subMaximum;
        const char* subHasAccounts;
    };
    const Case cases[] = {
        {ChartForm::Accounts, "Click on Add Button before adding record.",
         "You have added maximum number of accounts in the selected sub account type.", "Enter account name to save.",
         "There is no account to be deleted.", "No Account Found", "Are you sure, you want to delete this selected account, X?",
         "You have added maximum number of sub account types in the selected main account type.",
         "There have been accounts present in this sub account type. Delete them before deleting it."},
        {ChartForm::Customers, "Click on Add Button before adding customer.",
         "You have added maximum number of customers in the selected sub account type.", "Enter customer name to save.",
         "There is no customer to be deleted.", "No Customer Found",
         "Are you sure, you want to delete this selected customer, X?",
         "You have added maximum number of sub account types in customers.",
         "There have been customers present in this sub account type. Delete them before deleting it."},
        {ChartForm::Suppliers, "Click on Add Button before adding supplier.",
         "You have added maximum number of suppliers in the selected sub account type.", "Enter supplier name to save.",
         "There is no supplier to be deleted.", "No Supplier Found",
         "Are you sure, you want to delete this selected supplier, X?",
         "You have added maximum number of sub account types in suppliers.",
         "There have been suppliers present in this sub account type. Delete them before deleting it."},
        {ChartForm::Banks, "Click on Add Button before adding bank.",
         "You have added maximum number of banks in the selected sub account type.", "Enter bank name to save.",
         "There is no bank to be deleted.", "No Bank Found", "Are you sure, you want to delete this selected bank, X?",
         "You have added maximum number of sub account types in banks.",
         "There have been banks present in this sub account type. Delete them before deleting it."},
    };
    // Only the account delete check reads the book, to look for ledger lines; the save and sub
    // type checks decide from their arguments alone.
    fixtures::TestDatabase db;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.noName);
        EXPECT_EQ(checkAccountSave(c.form, false, false, 1, QStringLiteral("n"), false)->text, QString::fromUtf8(c.addFirst));
        // std::nullopt is what nextAccountCode gives for a full sub type, and while adding it
        // turns into the maximum text.
        EXPECT_EQ(checkAccountSave(c.form, true, true, std::nullopt, QStringLiteral("n"), false)->text,
                  QString::fromUtf8(c.maximum));
        EXPECT_EQ(checkAccountSave(c.form, true, true, 1, QString(), false)->text, QString::fromUtf8(c.noName));
        const auto def = checkAccountSave(c.form, true, false, 1, QStringLiteral("n"), true);
        EXPECT_EQ(def->text, QStringLiteral("This is a default account. You cannot edit it."));
        EXPECT_EQ(def->title, QStringLiteral("Cannot Save"));
        // An existing account that is not a default one, with a name and a code, passes; this is
        // the call the refusals above depart from.
        EXPECT_EQ(checkAccountSave(c.form, true, false, 1, QStringLiteral("n"), false), std::nullopt);

        const auto none = checkAccountDelete(db.conn(), c.form, false, 0, QString(), false);
        EXPECT_EQ(none->text, QString::fromUtf8(c.noneText));
        EXPECT_EQ(none->title, QString::fromUtf8(c.noneTitle));
        // The last argument marks a default account, which is refused with the same text on every
        // form.
        EXPECT_EQ(checkAccountDelete(db.conn(), c.form, true, 12001001, QString(), true)->text,
                  QStringLiteral("This is a default account. You cannot delete it."));
        EXPECT_EQ(accountDeleteQuestion(c.form, QStringLiteral("X")), QString::fromUtf8(c.question));

        // The sub type checks follow the same pattern, with std::nullopt as nextSubTypeCode
        // returns it after serial 99.
        EXPECT_EQ(checkSubTypeSave(c.form, true, true, std::nullopt, QStringLiteral("n"))->text,
                  QString::fromUtf8(c.subMaximum));
        EXPECT_EQ(checkSubTypeSave(c.form, true, false, 1, QString())->text, QStringLiteral("Enter sub account type to save."));
        EXPECT_EQ(checkSubTypeDelete(c.form, true, true)->text, QString::fromUtf8(c.subHasAccounts));
        EXPECT_EQ(checkSubTypeDelete(c.form, false, false)->title, QStringLiteral("No Sub Account Type"));
    }
}

TEST(AccountChecks, MainTypeDeleteGuards)
{
    // These are the delivered main types. They are refused even with no sub types under them,
    // which the last argument false says; 141 below is not one of them, so there only its sub
    // types can block the delete.
    for (qint64 fixed : {100, 110, 120, 130, 140, 210, 220, 320, 400, 500, 600}) {
        const auto r = checkMainTypeDelete(true, fixed, false);
        ASSERT_TRUE(r) << fixed;
        EXPECT_EQ(r->text, QStringLiteral("This account type cannot be deleted."));
    }
    EXPECT_EQ(checkMainTypeDelete(true, 141, true)->text,
              QStringLiteral("There have been sub account types present in this main account type. Delete them before "
                             "deleting it."));
    EXPECT_EQ(checkMainTypeDelete(false, 0, false)->title, QStringLiteral("No Main Account Type"));
    EXPECT_EQ(checkMainTypeDelete(true, 141, false), std::nullopt);
}

// When several inputs are wrong, the first failing check decides the message: region, sub region,
// sector, account manager, then credit limit, then credit days.
TEST(AccountChecks, PartyDetailChecksInOrder)
{
    AccountRow row;
    const PartyListsMatch all;
    struct Case {
        ChartForm form;
        PartyListsMatch lists;
        const char* limit;
        const char* days;
        const char* expected; // empty: accepted
    };
    // The fourth case has a wrong manager and the limit "x", and the manager is reported, so the
    // lists come before the numbers. Only customers have their lists checked: a supplier with all
    // four unmatched passes. Banks skip the days, so -45 passes, and may leave the limit blank,
    // but "abc" is still refused. The days run from 0 to 3650, both ends included; 1.5 is numeric
    // and gets the whole-number text instead.
    const Case cases[] = {
        {ChartForm::Customers, {false, false, true, true}, "0", "0", "Select correct region name."},
        {ChartForm::Customers, {true, false, false, true}, "0", "0", "Select correct sub region name."},
        {ChartForm::Customers, {true, true, false, false}, "0", "0", "Select correct sector name."},
        {ChartForm::Customers, {true, true, true, false}, "x", "0", "Select correct account manager name."},
        {ChartForm::Customers, all, "", "0", "Enter numeric credit limit."},
        {ChartForm::Customers, all, "12.5", "", "Enter numeric credit days."},
        {ChartForm::Customers, all, "12.5", "1.5", "Credit days must be a whole number from 0 to 3650."},
        {ChartForm::Customers, all, "12.5", "-45", "Credit days must be a whole number from 0 to 3650."},
        {ChartForm::Suppliers, all, "0", "3651", "Credit days must be a whole number from 0 to 3650."},
        {ChartForm::Suppliers, all, "0", "2000000", "Credit days must be a whole number from 0 to 3650."},
        {ChartForm::Suppliers, all, "0", "thirty", "Enter numeric credit days."},
        {ChartForm::Suppliers, all, "0", "3650", ""},
        {ChartForm::Banks, all, "0", "-45", ""},
        {ChartForm::Suppliers, {false, false, false, false}, "0", "30", ""},
        {ChartForm::Suppliers, all, "1.2.3", "30", "Enter numeric credit limit."},
        {ChartForm::Banks, all, "", "", ""},
        {ChartForm::Banks, all, "abc", "", "Enter numeric credit limit."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.limit) + "|" + c.days);
        const auto r = checkPartyDetails(c.form, c.lists, QString::fromUtf8(c.limit), QString::fromUtf8(c.days), row);
        if (*c.expected) {
            ASSERT_TRUE(r);
            EXPECT_EQ(r->text, QString::fromUtf8(c.expected));
        } else {
            EXPECT_EQ(r, std::nullopt);
        }
    }
    // An accepted check also fills the row with the parsed values: "2500.75" becomes 250075 cents.
    ASSERT_EQ(checkPartyDetails(ChartForm::Customers, all, QStringLiteral("2500.75"), QStringLiteral("45"), row),
              std::nullopt);
    EXPECT_EQ(row.CreditLimit, text::Money::cents(250075));
    EXPECT_EQ(row.CreditTerms, 45);
    // The same row is used again on purpose: for a bank the blank limit and the unread days "x"
    // must overwrite the earlier 2500.75 and 45 with 0.
    ASSERT_EQ(checkPartyDetails(ChartForm::Banks, all, QString(), QStringLiteral("x"), row), std::nullopt);
    EXPECT_EQ(row.CreditLimit, text::Money());
    EXPECT_EQ(row.CreditTerms, 0);
}

TEST(AccountChecks, CreditTextsAndBankNames)
{
    EXPECT_EQ(creditLimitText(text::Money()), QStringLiteral("0"));
    EXPECT_EQ(creditLimitText(text::Money::units(1500)), QStringLiteral("1500"));
    // Trailing zeros of the fraction are dropped, so 1500.50 shows as 1500.5, and a whole amount
    // shows no decimal point.
    EXPECT_EQ(creditLimitText(text::Money::cents(150050)), QStringLiteral("1500.5"));
    EXPECT_EQ(composeBankAccountName(QStringLiteral("ABC"), QStringLiteral("123")), QStringLiteral("ABC (Acc No. 123)"));
    EXPECT_EQ(composeBankAccountName(QStringLiteral("ABC"), QString()), QStringLiteral("ABC"));
    // The number is appended with its leading space even to an empty bank name, while an empty
    // number adds nothing, not even the brackets.
    EXPECT_EQ(composeBankAccountName(QString(), QStringLiteral("9")), QStringLiteral(" (Acc No. 9)"));
}

// The lookups' queries, the account name lookup and the customer block, without widgets.
#include "fixtures/TestDatabase.h"
#include "platform/db/Recordset.h"
#include "shell/ShellRules.h"
#include "vouchers/common/DocumentKind.h"
#include "vouchers/common/LookupRules.h"

#include <gtest/gtest.h>

using text::Money;
using vouchers::AccountSearch;
using vouchers::CodeText;

namespace {

// Runs the lookup queries and account search against a fresh test database, with no form or widget
// involved. The fixture seeds three customers and a supplier whose names carry percent, apostrophe
// and underscore, so a query that treats typed text as a pattern or pastes it into SQL shows up as
// a wrong list. Some tests run a lookup query and compare one column of its rows; others pass a
// recordset of the shell's account list to the account search and turn the result into a customer
// block.
class LookupRulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Numbering starts at 002 because 12001001 is already the walk-in customer. The supplier
        // also has Ali in its name, so a search for "ali" shows whether the main type filter
        // holds.
        ali = db.addAccount(12001, QStringLiteral("Ali 120% Traders"));      // 12001002
        bano = db.addAccount(12001, QStringLiteral("Bano's Store"));         // 12001003
        crescent = db.addAccount(12001, QStringLiteral("Crescent_Mart"));    // 12001004
        supplier = db.addAccount(21001, QStringLiteral("Ali Suppliers"));    // 21001002
        // Only this account and the supplier get details, all different, so a fill from the wrong
        // row is noticed. The limits are 15000 here and 250050 cents, that is 2500.50, for the
        // supplier.
        db.conn().execute(QStringLiteral("UPDATE AccLevel3 SET Address = 'Mall Road', Phone = '042-111', "
                                         "CreditTerms = 30, CreditLimit = ?, EmpID = 2 WHERE AccCode = ?"),
                          {QVariant::fromValue(Money::units(15000)), ali});
        db.conn().execute(QStringLiteral("UPDATE AccLevel3 SET Address = 'Port', Phone = '021-9', CreditTerms = 15, "
                                         "CreditLimit = ?, EmpID = 1 WHERE AccCode = ?"),
                          {QVariant::fromValue(Money::cents(250050)), supplier});
    }

    // Rows stay in the order the query returned them, so comparing the list with an expected one
    // checks sorting as well as content.
    QStringList texts(const vouchers::LookupQuery& q, const QString& column)
    {
        const db::ResultSet rs = db.conn().select(q.sql, q.params);
        const int c = int(rs.columns.indexOf(column));
        QStringList out;
        for (const auto& row : rs.rows)
            out << row.at(std::size_t(c)).toString();
        return out;
    }

    // Each call runs the query anew, so a list opened after the table was changed shows the
    // change.
    db::Recordset accountList() { return db::Recordset::open(db.conn(), shell::accountListQuery()); }

    fixtures::TestDatabase db;
    qint64 ali = 0, bano = 0, crescent = 0, supplier = 0;
};

TEST_F(LookupRulesTest, AccountListOffersItsMainTypesAndMatchesTheTypedTextLiterally)
{
    // A type is the leading digits of the account code: 120 takes in 12001002 and 400 takes in
    // 40001001. Empty typed text narrows nothing.
    struct Case {
        QList<int> types;
        QString typed;
        QStringList expected;
    };
    // The typed text is sought within the shown text, code and name together with two blanks
    // between. So "1003  bano" finds 12001003, while the same words with one blank find nothing.
    const QList<Case> cases{
        {{120}, {}, {"12001001  Walk-in Customer", "12001002  Ali 120% Traders", "12001003  Bano's Store",
                     "12001004  Crescent_Mart"}},
        // Every customer's code holds 120.
        {{120}, "120", {"12001001  Walk-in Customer", "12001002  Ali 120% Traders", "12001003  Bano's Store",
                        "12001004  Crescent_Mart"}},
        {{120}, "%", {"12001002  Ali 120% Traders"}},
        {{120}, "_", {"12001004  Crescent_Mart"}},
        {{120}, "'", {"12001003  Bano's Store"}},
        {{120}, "ALI", {"12001002  Ali 120% Traders"}}, // regardless of case; the supplier is not a customer
        {{120}, "1003  bano", {"12001003  Bano's Store"}},
        {{120}, "1003 bano", {}},
        {{400}, {}, {"40001001  Sales", "40001002  Sale Returns", "40001003  Discount Earned"}},
        {{400}, "ret", {"40001002  Sale Returns"}},
        {{120, 210}, "ali", {"12001002  Ali 120% Traders", "21001002  Ali Suppliers"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(texts(vouchers::accountLookupQuery(c.types, c.typed), QStringLiteral("Account")), c.expected);
    }
}

TEST_F(LookupRulesTest, ItemListHoldsActiveItemsAndMatchesCodeNameAndBrand)
{
    // The brand row comes first because the shampoo refers to it by id 2. The other items name no
    // brand and are matched as "(None)", though their shown text leaves that out.
    db.conn().execute(QStringLiteral("INSERT INTO Brands (BrandID, BrandName) VALUES (2, 'Lux')"));
    fixtures::Item soap;
    soap.code = QStringLiteral("A1");
    soap.name = QStringLiteral("Soap");
    db.addItem(soap);
    fixtures::Item shampoo;
    shampoo.code = QStringLiteral("B2");
    shampoo.name = QStringLiteral("Shampoo");
    shampoo.brandId = 2;
    db.addItem(shampoo);
    fixtures::Item tea;
    tea.code = QStringLiteral("C_3");
    tea.name = QStringLiteral("Tea 50%");
    db.addItem(tea);
    fixtures::Item old;
    old.code = QStringLiteral("D4");
    old.name = QStringLiteral("Soap Old");
    old.inactive = true;
    db.addItem(old);

    // The delivered service item is offered like any active item.
    EXPECT_EQ(texts(vouchers::itemLookupQuery(), QStringLiteral("InvItem")),
              (QStringList{"A1  Soap", "B2  Shampoo  (Lux)", "C_3  Tea 50%", "Service  Service"}));
    EXPECT_EQ(texts(vouchers::itemLookupQuery(), QStringLiteral("ItemNameFull")),
              (QStringList{"Soap", "Shampoo  (Lux)", "Tea 50%", "Service"}));

    struct Case {
        QString typed;
        QStringList expected;
    };
    // Matching here uses a text of its own, not the shown one: "a1 soap" with one blank finds A1,
    // but the shown "A1  Soap" with two does not. The lone apostrophe must give an empty list, not
    // an SQL error.
    const QList<Case> cases{
        {"soap", {"A1"}},             // the inactive soap is not offered
        {"(lux)", {"B2"}},
        {"(None)", {"A1", "C_3", "Service"}},    // the match text always names the brand
        {"a1 soap", {"A1"}},
        {"A1  Soap", {}},             // single blanks in the match text
        {"%", {"C_3"}},
        {"_", {"C_3"}},
        {"'", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(texts(vouchers::itemLookupQuery(c.typed), QStringLiteral("ItemCode")), c.expected);
    }
}

TEST_F(LookupRulesTest, CodeTextReadsAsCodeOnlyWhenDigitsAlone)
{
    // OddNumber is text that could be read as a number but holds more than digits, such as a sign,
    // point, exponent, comma or blank. Leading zeros still count as a code, and blanks alone count
    // as empty.
    const QList<std::pair<QString, CodeText>> cases{
        {"", CodeText::Empty},          {"   ", CodeText::Empty},       {"12001001", CodeText::Code},
        {"007", CodeText::Code},        {"abc", CodeText::NotNumeric},  {"12a", CodeText::NotNumeric},
        {"1e3", CodeText::OddNumber},   {"-5", CodeText::OddNumber},    {"1.0", CodeText::OddNumber},
        {" 12", CodeText::OddNumber},   {"1,000", CodeText::OddNumber}, {"+7", CodeText::OddNumber},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(vouchers::classifyCode(text), expected);
    }
}

TEST_F(LookupRulesTest, CustomerFillFromTheSharedAccountList)
{
    db::Recordset accounts = accountList();
    // Moves the list to a known row and notes its code, so the check after the loop can tell
    // whether a search moved the shared position.
    accounts.seek(3);
    const qint64 positionCode = accounts.integer("AccCode");

    struct Case {
        QString text;
        AccountSearch::Outcome outcome;
        bool keeps;
        QString name, address, phone, terms;
        Money limit;
        qint64 emp;
        // No value means the fill says nothing about the name box, which differs from an explicit
        // false that opens it for typing.
        std::optional<bool> readOnly;
    };
    // "1e3" ends as NotFound like an unknown code, and empty text ends as NotNumeric like letters.
    // All four unsuccessful searches still give a block, with blank texts and zero amounts, which
    // clears the previous customer's details.
    const QList<Case> cases{
        {"12001002", AccountSearch::Found, true, "Ali 120% Traders", "Mall Road", "042-111", "30",
         Money::units(15000), 2, true},
        // The walk-in customer's name is typed on the document.
        {"12001001", AccountSearch::Found, true, "Walk-in Customer", "", "", "0", Money(), 0, false},
        // Another main type typed directly is named and filled too.
        {"21001002", AccountSearch::Found, true, "Ali Suppliers", "Port", "021-9", "15", Money::cents(250050), 1,
         true},
        {"99999999", AccountSearch::NotFound, false, "", "", "", "", Money(), 0, std::nullopt},
        {"1e3", AccountSearch::NotFound, false, "", "", "", "", Money(), 0, std::nullopt},
        {"Ali", AccountSearch::NotNumeric, false, "", "", "", "", Money(), 0, true},
        {"", AccountSearch::NotNumeric, false, "", "", "", "", Money(), 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const AccountSearch s = vouchers::findAccount(accounts, c.text);
        EXPECT_EQ(s.outcome, c.outcome);
        EXPECT_EQ(vouchers::keepsCodeOnLeave(s), c.keeps);
        const std::optional<vouchers::CustomerBlock> b = vouchers::customerFill(s, vouchers::WalkInCustomerAccount);
        // The lines below dereference the block, so a missing one must end the test here.
        ASSERT_TRUE(b.has_value());
        EXPECT_EQ(b->name, c.name);
        EXPECT_EQ(b->address, c.address);
        EXPECT_EQ(b->phone, c.phone);
        EXPECT_EQ(b->terms, c.terms);
        EXPECT_EQ(b->creditLimit, c.limit);
        EXPECT_EQ(b->empId, c.emp);
        EXPECT_EQ(b->nameReadOnly, c.readOnly);
    }
    // The shared list stays where its owner left it.
    EXPECT_EQ(accounts.integer("AccCode"), positionCode);
}

TEST_F(LookupRulesTest, WithoutTheSharedListNothingIsLookedUpAndNumbersStay)
{
    const db::Recordset closed;
    // The accounts must go before the list below is opened, otherwise it would still hold rows.
    db.conn().execute(QStringLiteral("DELETE FROM AccLevel3"));
    const db::Recordset empty = accountList();
    // A recordset that was never opened and one opened without rows must behave alike.
    for (const db::Recordset* list : {&closed, &empty}) {
        const AccountSearch s = vouchers::findAccount(*list, QStringLiteral("12001002"));
        EXPECT_EQ(s.outcome, AccountSearch::NoList);
        // With no list to check against, the number is kept, whereas 99999999 is dropped when a
        // filled list lacks it. No block is given either, so details already on the document are
        // not blanked.
        EXPECT_TRUE(vouchers::keepsCodeOnLeave(s));
        EXPECT_FALSE(vouchers::customerFill(s, vouchers::WalkInCustomerAccount).has_value());
        // Letters are still no code.
        EXPECT_FALSE(vouchers::keepsCodeOnLeave(vouchers::findAccount(*list, QStringLiteral("abc"))));
    }
}

} // namespace

// The table of document kinds, the lists read from it and the stock-movement filter.

#include "db/DocumentKinds.h"
#include "fixtures/TestDatabase.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using appdb::Counted;
using appdb::CountedKinds;
using appdb::KindRole;
using appdb::KindSide;
using fixtures::TestDatabase;

namespace {

// Building a std::string from a null pointer is undefined, and the tables compared here hold null
// for kinds without a window. The replacement text also keeps null distinct from an empty name.
std::string text(const char* s)
{
    return s ? std::string(s) : std::string("(none)");
}

// The expected rows are written out in full and matched by position, so they must stand in the
// same order as documentKinds(). A new kind needs its row at the same place in both tables.
TEST(DocumentKinds, EachKindIsWhatItIs)
{
    using S = KindSide;
    using R = KindRole;
    using C = Counted;
    // A right of 0 means that the kind names none; the test of delivered rights skips zeros for
    // that reason. Rights can be shared: kinds 45 and 47 both use 142 and 144.
    const struct Row {
        int tranType;
        S side;
        R role;
        C counted;
        const char* window; // from a ledger line
        int right;
        const char* stockWindow; // from a stock line; null where no stock line leads anywhere
        int stockRight;
        int newRight;    // the entry form's, for a new document
        int browseRight; // and for Previous and Next
    } rows[] = {
        {11, S::None, R::Opening, C::Always, "OpeningBalancesAcc", 14, "OpeningBalancesInv", 24, 0, 0},
        {21, S::Purchase, R::TaxInvoice, C::Never, nullptr, 0, nullptr, 0, 0, 0},
        {22, S::Purchase, R::Invoice, C::Always, "PurchaseBillsSimple", 59, "PurchaseBillsSimple", 59, 57, 58},
        {25, S::Purchase, R::Return, C::Always, "PurchaseReturns", 62, "PurchaseReturns", 62, 60, 62},
        {28, S::Purchase, R::Payment, C::Never, "BankPayments", 66, nullptr, 0, 64, 66},
        {29, S::None, R::Payment, C::Never, "CashPayments", 70, nullptr, 0, 68, 70},
        {31, S::Sale, R::TaxInvoice, C::Never, nullptr, 0, nullptr, 0, 0, 0},
        {32, S::Sale, R::Invoice, C::WhenInvoicesMove, "SaleInvoicesSimple", 94, "SaleInvoicesSimple", 94, 93, 94},
        {35, S::Sale, R::Return, C::Always, "SaleReturns", 100, "SaleReturns", 100, 98, 100},
        {38, S::Sale, R::Receipt, C::Never, "BankReceipts", 104, nullptr, 0, 102, 104},
        {39, S::None, R::Receipt, C::Never, "CashReceipts", 108, nullptr, 0, 106, 108},
        {41, S::None, R::Journal, C::Never, "GeneralJournal", 124, nullptr, 0, 122, 124},
        {42, S::None, R::Production, C::Never, nullptr, 0, nullptr, 0, 0, 0},
        {43, S::None, R::Transfer, C::Always, "InventoryTransfers", 128, "InventoryTransfers", 128, 126, 128},
        {45, S::None, R::StockIn, C::Always, "AddInventory", 144, "AddInventory", 144, 142, 144},
        {47, S::None, R::StockOut, C::Always, "ReduceInventory", 144, "ReduceInventory", 144, 142, 144},
        {51, S::None, R::Closing, C::Never, nullptr, 0, nullptr, 0, 0, 0},
        {92, S::Purchase, R::Order, C::Never, "PurchaseOrders", 54, nullptr, 0, 52, 54},
        {93, S::Sale, R::Order, C::Never, "SaleOrders", 88, nullptr, 0, 86, 88},
        {94, S::Sale, R::Challan, C::WhenChallansMove, "DeliveryChallans", 92, "DeliveryChallans", 92, 90, 92},
        {95, S::None, R::BillOfMaterial, C::Never, nullptr, 0, nullptr, 0, 0, 0},
    };
    const auto kinds = appdb::documentKinds();
    // Has to stop the test on a mismatch, because the loop runs to the size of the real table and
    // would read past the end of rows.
    ASSERT_EQ(kinds.size(), std::size(rows));
    for (size_t i = 0; i < kinds.size(); ++i) {
        const Row& r = rows[i];
        const appdb::KindInfo& k = kinds[i];
        SCOPED_TRACE(r.tranType);
        EXPECT_EQ(k.tranType, r.tranType);
        // Addresses are compared, not contents: the lookup must return the table's own entry
        // rather than a copy. The knownKind check below asks the same of a reference.
        EXPECT_EQ(appdb::documentKind(r.tranType), &k);
        EXPECT_EQ(k.side, r.side);
        EXPECT_EQ(k.role, r.role);
        EXPECT_EQ(k.counted, r.counted);
        // Comparing the char pointers directly would test addresses, so both go through text(),
        // which also copes with kinds that have no window.
        EXPECT_EQ(text(k.entry.window), text(r.window));
        EXPECT_EQ(k.entry.right, r.right);
        EXPECT_EQ(k.rights.newDocument, r.newRight);
        EXPECT_EQ(k.rights.browse, r.browseRight);
        EXPECT_EQ(&appdb::knownKind(r.tranType), &k);
        // Only the opening entry's windows show what they show by themselves.
        if (r.window) {
            EXPECT_EQ(k.entry.handsOverDocument, r.tranType != 11);
        }
        // A stock line leads where its ledger line does unless the kind names its own window.
        if (r.stockWindow) {
            // An empty stock entry falls back to the ledger entry. Kind 11 needs its own, because
            // its stock lines open OpeningBalancesInv under right 24 while its ledger lines open
            // OpeningBalancesAcc under right 14. Kind 22 expects PurchaseBillsSimple and right 59
            // either way.
            const appdb::KindWindow& w = k.stock.window ? k.stock : k.entry;
            EXPECT_EQ(text(w.window), text(r.stockWindow));
            EXPECT_EQ(w.right, r.stockRight);
            EXPECT_EQ(w.handsOverDocument, r.tranType != 11);
        } else {
            EXPECT_EQ(k.stock.window, nullptr);
        }
    }
    // 0 and 96 lie outside the table's range of 11 to 95, the others fall into its gaps. The two
    // lookups differ on an unknown number: documentKind returns null, which the caller must check,
    // and knownKind throws.
    for (int none : {0, 20, 30, 33, 96}) {
        EXPECT_EQ(appdb::documentKind(none), nullptr) << none;
        EXPECT_THROW(appdb::knownKind(none), std::logic_error) << none;
    }
}

TEST(DocumentKinds, EveryRightTheTableNamesIsADeliveredRight)
{
    // A right without its row in userrights could never be withheld from anyone.
    TestDatabase db;
    // All four places where a kind can name a right are visited. A right that several kinds share
    // is simply looked up again, so the failure message can name the kind concerned.
    for (const appdb::KindInfo& k : appdb::documentKinds())
        for (int right : {k.entry.right, k.stock.right, k.rights.newDocument, k.rights.browse})
            if (right != 0) {
                // Exactly one row is required, so a duplicated right fails as well as a missing
                // one.
                EXPECT_EQ(db.conn()
                              .scalar(QStringLiteral("SELECT COUNT(*) FROM userrights WHERE rightid = ?"), {right})
                              .toLongLong(),
                          1)
                    << k.tranType << " names right " << right;
            }
}

TEST(DocumentKinds, TheTableIsTheBooksKinds)
{
    // A new book's TranType rows are the table's kinds with the same names and captions.
    TestDatabase db;
    // Collected in ascending TranType order for the comparison at the end. The callback alone
    // would only show that the book's rows are in the table, not that the table has no further
    // kinds.
    std::vector<int> numbers;
    db.conn().forEachRow(QStringLiteral("SELECT TranType, Name, short FROM TranType ORDER BY TranType"), {},
                         [&numbers](const std::vector<QVariant>& r) {
                             const int kind = r[0].toInt();
                             numbers.push_back(kind);
                             const appdb::KindInfo* k = appdb::documentKind(kind);
                             // ASSERT_NE cannot be used here, because it returns without a value
                             // and this lambda returns bool. EXPECT_NE carries on after a failure,
                             // so the if below has to guard the pointer.
                             EXPECT_NE(k, nullptr) << kind;
                             if (k) {
                                 EXPECT_EQ(r[1].toString(), QString::fromLatin1(k->name)) << kind;
                                 EXPECT_EQ(r[2].toString(), QString::fromLatin1(k->shortName)) << kind;
                             }
                             return true;
                         });
    std::vector<int> table;
    for (const appdb::KindInfo& k : appdb::documentKinds())
        table.push_back(k.tranType);
    // Compares order as well as content, so the table itself must be sorted by ascending kind
    // number.
    EXPECT_EQ(numbers, table);
}

TEST(DocumentKinds, ListsReadFromTheTable)
{
    // kindsOf needs side and role to match together: Transfer exists only without a side, so
    // asking for it under Sale gives an empty list, not an error. tradeKinds covers both invoice
    // roles and returns. invoicingKinds leaves returns out but adds the opening entry 11, although
    // that kind belongs to neither side.
    const struct {
        const char* what;
        std::vector<int> got;
        std::vector<int> expected;
    } cases[] = {
        {"sale invoices", appdb::kindsOf(KindSide::Sale, {KindRole::TaxInvoice, KindRole::Invoice}), {31, 32}},
        {"purchase bills", appdb::kindsOf(KindSide::Purchase, {KindRole::TaxInvoice, KindRole::Invoice}), {21, 22}},
        {"sales net of returns", appdb::tradeKinds(KindSide::Sale), {31, 32, 35}},
        {"purchases net of returns", appdb::tradeKinds(KindSide::Purchase), {21, 22, 25}},
        {"receivables opened", appdb::invoicingKinds(KindSide::Sale), {11, 31, 32}},
        {"payables opened", appdb::invoicingKinds(KindSide::Purchase), {11, 21, 22}},
        {"sale supplies", appdb::kindsOf(KindSide::Sale, {KindRole::TaxInvoice, KindRole::Invoice, KindRole::Challan}),
         {31, 32, 94}},
        {"petty vouchers", appdb::kindsOf(KindSide::None, {KindRole::Payment, KindRole::Receipt}), {29, 39}},
        {"no such kind", appdb::kindsOf(KindSide::Sale, {KindRole::Transfer}), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;

    // kindOf is for a pair that names one kind. Unlike kindsOf, it throws when nothing matches:
    // Challan exists on the sale side only, so the purchase side has no answer.
    EXPECT_EQ(appdb::kindOf(KindSide::Sale, KindRole::Return), 35);
    EXPECT_EQ(appdb::kindOf(KindSide::Purchase, KindRole::Order), 92);
    EXPECT_EQ(appdb::kindOf(KindSide::None, KindRole::Opening), 11);
    EXPECT_EQ(appdb::kindOf(KindSide::None, KindRole::Closing), 51);
    EXPECT_THROW(appdb::kindOf(KindSide::Purchase, KindRole::Challan), std::logic_error);
    // Named constants read the table while the program compiles.
    static_assert(appdb::kindOf(KindSide::None, KindRole::Transfer) == 43);
    // A wrong value here breaks the build rather than a test run. 57 is the new-document right of
    // kind 22, so kindInfo has to deliver the whole entry at compile time, not just its number.
    static_assert(appdb::kindInfo(KindSide::Purchase, KindRole::Invoice).rights.newDocument == 57);

    // Whatever the side: the customer's and the petty kinds.
    EXPECT_EQ(appdb::kindsWithRoles({KindRole::Receipt}), (std::vector<int>{38, 39}));
    // 28 is on the purchase side and 29 has no side, so matching on the role alone brings them
    // together.
    EXPECT_EQ(appdb::kindsWithRoles({KindRole::Payment}), (std::vector<int>{28, 29}));
    // The tax invoices 21 and 31 are missing because TaxInvoice is a role of its own, which
    // Invoice does not include.
    EXPECT_EQ(appdb::kindsWithRoles({KindRole::Opening, KindRole::Invoice, KindRole::Return, KindRole::Payment,
                                     KindRole::Receipt, KindRole::Journal}),
              (std::vector<int>{11, 22, 25, 28, 29, 32, 35, 38, 39, 41}));
    // No roles means no kinds; an empty request is not read as a request for everything.
    EXPECT_EQ(appdb::kindsWithRoles({}), std::vector<int>{});

    // Comma and space stand between the numbers only, the same form as in the IN lists that
    // CountedKinds renders below.
    EXPECT_EQ(appdb::kindList({11, 31, 32}), "11, 31, 32");
    EXPECT_EQ(appdb::kindList({93}), "93");
    EXPECT_EQ(appdb::kindList({}), "");
}

TEST(CountedKinds, TheSettingRenderedForEachAlias)
{
    // Kinds marked Always form the common part: 11, 22, 25, 35, 43, 45 and 47. The setting then
    // adds 32 for invoices or 94 for challans. A value that names no setting filters nothing,
    // while an empty choice renders AND 0 and selects nothing. The stored form has a comma at both
    // ends, so a search for ",11," cannot match inside another number.
    const struct {
        const char* what;
        CountedKinds filter;
        const char* onDocuments; // rendered for "Transactions"
        const char* onTotals;    // rendered for "ItemTotals"
        QVariant stored;
    } cases[] = {
        {"sale invoices move stock", CountedKinds::forSetting(appdb::InvoicesMoveStock),
         " AND Transactions.TranType IN (11, 22, 25, 32, 35, 43, 45, 47)",
         " AND ItemTotals.TranType IN (11, 22, 25, 32, 35, 43, 45, 47)", QVariant(QStringLiteral(",11,22,25,32,35,43,45,47,"))},
        {"delivery challans move stock", CountedKinds::forSetting(appdb::ChallansMoveStock),
         " AND Transactions.TranType IN (11, 22, 25, 35, 43, 45, 47, 94)",
         " AND ItemTotals.TranType IN (11, 22, 25, 35, 43, 45, 47, 94)", QVariant(QStringLiteral(",11,22,25,35,43,45,47,94,"))},
        {"no setting", CountedKinds::forSetting(0), "", "", QVariant()},
        {"a value that names no setting", CountedKinds::forSetting(32), "", "", QVariant()},
        {"every kind", CountedKinds(), "", "", QVariant()},
        {"chosen kinds, in any order and repeated", CountedKinds::only({32, 11, 32}),
         " AND Transactions.TranType IN (11, 32)", " AND ItemTotals.TranType IN (11, 32)", QVariant(QStringLiteral(",11,32,"))},
        {"no kind", CountedKinds::only({}), " AND 0", " AND 0", QVariant(QStringLiteral(",,"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The condition brings its own leading AND, so it can only be appended to a query that
        // already has a WHERE clause. The alias passed in must be the name that query uses for its
        // table.
        EXPECT_EQ(c.filter.sql(QStringLiteral("Transactions")), QString::fromLatin1(c.onDocuments));
        EXPECT_EQ(c.filter.sql(QStringLiteral("ItemTotals")), QString::fromLatin1(c.onTotals));
        // Nullness is compared separately because a null QVariant and an empty text both convert
        // to the same string, which the next check could not tell apart.
        EXPECT_EQ(c.filter.storedKinds().isNull(), c.stored.isNull());
        EXPECT_EQ(c.filter.storedKinds().toString(), c.stored.toString());
    }

    const CountedKinds invoices = CountedKinds::forSetting(appdb::InvoicesMoveStock);
    EXPECT_TRUE(invoices.counts(32));
    EXPECT_FALSE(invoices.counts(94));
    EXPECT_FALSE(invoices.counts(93)); // orders never count
    EXPECT_TRUE(CountedKinds().counts(93));
    // The kinds are given in reverse, so equality must depend on the set chosen and not on the
    // order of the arguments.
    EXPECT_EQ(invoices, CountedKinds::only({47, 45, 43, 35, 32, 25, 22, 11}));
    EXPECT_FALSE(invoices == CountedKinds::forSetting(appdb::ChallansMoveStock));
    // The two extremes must stay unequal: the default filter counts every kind, an empty choice
    // counts none.
    EXPECT_FALSE(CountedKinds() == CountedKinds::only({}));
}

TEST(CountedKinds, TheRenderedConditionSelectsTheCountedLines)
{
    // The same filter over the documents and over the kept totals, each under its own name.
    TestDatabase db;
    const QString item = db.addItem(QString(), QStringLiteral("Tea"), 1, text::Money::units(1), text::Money::units(2));
    // The quantities differ so that each filter gives its own balance: 10 in by purchase bill, 4
    // out by sale invoice, 3 out by challan and 50 in by purchase order.
    db.addStockIn(db.addDocument(22, 1, db.today()), item, 10, text::Money());
    db.addStockOut(db.addDocument(32, 1, db.today()), item, 4, text::Money());
    db.addStockOut(db.addDocument(94, 1, db.today()), item, 3, text::Money());
    db.addStockIn(db.addDocument(92, 1, db.today()), item, 50, text::Money()); // an order: never counted

    // With invoices moving stock, 10 - 4 = 6. With challans moving it, 10 - 3 = 7. Without a
    // filter the order counts too: 10 - 4 - 3 + 50 = 53. A filter that let both 32 and 94 through
    // would give 3 and fail.
    const struct {
        const char* what;
        CountedKinds filter;
        double balance;
    } cases[] = {
        {"sale invoices", CountedKinds::forSetting(appdb::InvoicesMoveStock), 6},
        {"delivery challans", CountedKinds::forSetting(appdb::ChallansMoveStock), 7},
        {"every kind", CountedKinds(), 53},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // IFNULL is needed for lines that fill only one of the two columns: a NULL would make the
        // difference NULL, and SUM would silently leave that line out.
        const double lines =
            db.conn()
                .scalar(QStringLiteral("SELECT SUM(IFNULL(StockFlow.StockIn, 0) - IFNULL(StockFlow.StockOut, 0)) "
                                       "FROM Transactions INNER JOIN StockFlow ON StockFlow.TranNo = Transactions.TranNo "
                                       "WHERE Transactions.Cancel = 0")
                        + c.filter.sql(QStringLiteral("Transactions")))
                .toDouble();
        // Kept totals hold quantities in millionths, so 6 is stored as 6000000. Dividing by
        // 1000000.0 rather than by an integer keeps fractions. No ItemTotals row is written in
        // this test, so the totals have to follow from the stock lines added above.
        const double totals =
            db.conn()
                .scalar(QStringLiteral("SELECT SUM(ItemTotals.QtyIn - ItemTotals.QtyOut) / 1000000.0 FROM ItemTotals "
                                       "WHERE ItemTotals.fyid = 1")
                        + c.filter.sql(QStringLiteral("ItemTotals")))
                .toDouble();
        // Exact comparison of doubles works because the expected balances are small whole numbers,
        // which a double holds without rounding.
        EXPECT_EQ(lines, c.balance);
        EXPECT_EQ(totals, c.balance);
    }
}

} // namespace

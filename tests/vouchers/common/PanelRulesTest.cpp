// Balances, stock, history and order dates, without widgets.
#include "fixtures/TestDatabase.h"
#include "shell/ShellRules.h"
#include "vouchers/common/PanelRules.h"

#include <gtest/gtest.h>

using text::Money;

namespace {

// Each test fills a scratch database with documents, ledger lines and stock lines, calls one of
// the vouchers functions on its connection and compares the text or rows that come back. The
// fixture's helper writes a document header and hands back the key under which the test then hangs
// debits, credits or stock movements, so the header has to come first. Most tests mix live rows
// with decoys (cancelled, of another kind or of another year), so a filter that lets one through
// changes an expected value.
class PanelRulesTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so no rows carry over and the tests
    // can reuse document numbers and item codes such as S1.
    fixtures::TestDatabase db;

    // The party goes into both party columns, and the name is stored separately as text1, so a
    // document can name a party without pointing at its account. The defaults give a live document
    // of year 1 with no party.
    qint64 document(int type, qint64 docNo, const QDate& date, qint64 party = 0, const QString& name = {},
                    bool cancelled = false, int fyid = 1)
    {
        fixtures::Document d;
        d.tranType = type;
        d.docNo = docNo;
        d.date = date;
        d.partyCode = party;
        d.partyCode2 = party;
        d.text1 = name;
        d.cancelled = cancelled;
        d.fyid = fyid;
        return db.addDocument(d);
    }
};

// The balance is debits less credits, and the side comes from its sign. Three results near zero
// must stay apart: a positive sum shows Dr, a zero sum of existing lines shows Cr, and an account
// without counted lines shows no side.
TEST_F(PanelRulesTest, AccountBalanceOfTheYearWithItsSide)
{
    const qint64 a = db.addAccount(12001, QStringLiteral("Debtor"));
    const qint64 b = db.addAccount(12001, QStringLiteral("Settled"));
    const qint64 c = db.addAccount(12001, QStringLiteral("Quiet"));
    const qint64 d = db.addAccount(12001, QStringLiteral("Advance"));
    const qint64 e = db.addAccount(12001, QStringLiteral("Big"));
    const QDate day(2026, 9, 1);

    qint64 t = document(32, 1, day);
    db.addDebit(t, a, Money::units(1000));
    db.addDebit(t, a, Money::units(250));
    db.addDebit(t, b, Money::units(500));
    db.addDebit(t, d, Money::units(100));
    db.addDebit(t, e, Money::cents(123456789));
    t = document(38, 1, day);
    db.addCredit(t, b, Money::units(500));
    // Raw amounts carry four decimals, so 2500050 is 250.0050. Against the debit of 100 this
    // leaves -150.005, which sits exactly on a rounding boundary at two decimals.
    db.addCredit(t, d, Money::fromRaw(2500050)); // 250.005
    // Neither a cancelled document nor another year counts.
    t = document(32, 2, day, 0, {}, true);
    // Were the cancelled document counted, account a would show 11249.00 Dr instead of 1250.00 Dr.
    db.addDebit(t, a, Money::units(9999));
    db.addCredit(t, c, Money::units(77));
    t = document(32, 3, day, 0, {}, false, 2);
    db.addDebit(t, a, Money::units(8888));
    // Account c has lines only in the cancelled document and in year 2, so it must look like an
    // account with no lines at all.
    db.addDebit(t, c, Money::units(66));

    struct Case {
        qint64 code;
        QString text;
        Money value;
    };
    // The text is rounded but the value is not: account d shows 150.01 while its value stays at
    // -150.0050. The value is signed, negative for a credit balance.
    const QList<Case> cases{
        {a, "1250.00 Dr", Money::units(1250)},
        {b, "0.00 Cr", Money()},                   // debits equal the credits
        {c, "0.00", Money()},                      // no line in the year
        {d, "150.01 Cr", -Money::fromRaw(1500050)}, // rounded half away from zero
        {e, "1234567.89 Dr", Money::cents(123456789)}, // no thousands separator
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.code);
        const auto bal = vouchers::shownAccountBalance(db.conn(), QString::number(k.code), 1);
        // This must stop the test on failure, since the next lines dereference the optional.
        ASSERT_TRUE(bal.has_value());
        EXPECT_EQ(bal->text, k.text);
        EXPECT_EQ(bal->value, k.value);
    }
    // A code that is not plain digits gives no result at all, as distinct from a zero balance. The
    // forms 1e3 and -12 would pass a lenient number parser, so they are listed on purpose.
    for (const QString& none : {QString(), QStringLiteral("abc"), QStringLiteral("1e3"), QStringLiteral("-12")})
        EXPECT_FALSE(vouchers::shownAccountBalance(db.conn(), none, 1).has_value()) << none.toStdString();
}

// Purchases add to the stock and sales take from it, but which outgoing kind counts depends on the
// CountedKinds passed in, so the same rows give two different balances below.
TEST_F(PanelRulesTest, StockBalanceCountsTheMovingKindsOfTheYear)
{
    const QString item = db.addItem(QStringLiteral("S1"), QStringLiteral("Soap"), 6, Money::units(400), Money::units(480));
    const QString idle = db.addItem(QStringLiteral("S2"), QStringLiteral("Idle"), 6, Money::units(1), Money::units(2));
    const QDate day(2026, 9, 1);
    db.addStockIn(document(22, 1, day), item, 10, Money::units(400));
    db.addStockOut(document(32, 1, day), item, 3.5, Money::units(480));
    db.addStockOut(document(32, 2, day, 0, {}, true), item, 2, Money::units(480)); // cancelled
    db.addStockOut(document(94, 1, day), item, 1, Money()); // a challan: sale invoices move stock here
    db.addStockIn(document(22, 2, day, 0, {}, false, 2), item, 50, Money::units(400)); // another year

    const appdb::CountedKinds invoicesMove = appdb::CountedKinds::forSetting(22);
    // 10 in less 3.5 on the sale invoice is 6.50. The cancelled 2, the challan's 1 and the other
    // year's 50 are all left out.
    EXPECT_EQ(vouchers::stockBalanceText(db.conn(), item, QStringLiteral("Crtns"), 1, invoicesMove), "6.50 Crtns");
    // The item code matches whatever its case: s1 finds the lines stored under S1.
    EXPECT_EQ(vouchers::stockBalanceText(db.conn(), QStringLiteral("s1"), QStringLiteral("Crtns"), 1, invoicesMove),
              "6.50 Crtns");
    // With the other setting the challan moves the stock and the invoice does not: 10 - 1 = 9.00.
    // Counting both would give 5.50.
    EXPECT_EQ(vouchers::stockBalanceText(db.conn(), item, QStringLiteral("Crtns"), 1, appdb::CountedKinds::forSetting(23)),
              "9.00 Crtns");
    // An item with no movement shows a bare 0, without decimals.
    EXPECT_EQ(vouchers::stockBalanceText(db.conn(), idle, QStringLiteral("Pcs"), 1, invoicesMove), "0 Pcs");
}

// An item of 12 pieces opened with a carton and sold as 5, 5 and 2 pieces has none left; one
// of 82 cartons 8 pieces shows them at the grids' quantity format, a shortage in brackets.
TEST_F(PanelRulesTest, StockBalanceSoldOutInPiecesShowsNone)
{
    const QString tea = db.addItem(QStringLiteral("T1"), QStringLiteral("Tea"), 12, Money::units(60), Money::units(72));
    const QString rice = db.addItem(QStringLiteral("R1"), QStringLiteral("Rice"), 12, Money::units(60), Money::units(72));
    const QString salt = db.addItem(QStringLiteral("L1"), QStringLiteral("Salt"), 12, Money::units(60), Money::units(72));
    const QDate day(2026, 9, 1);
    db.addStockIn(document(11, 1, day), tea, 1, Money::units(60));
    db.addStockIn(document(11, 2, day), rice, 83, Money::units(60));
    const qint64 sale = document(32, 1, day);
    // Quantities are stored in cartons, so the pieces become twelfths. These fractions have no
    // exact binary form, and their sum may miss 1 by a tiny remainder, which must not show up as
    // stock or as a shortage.
    for (double pieces : {5.0, 5.0, 2.0})
        db.addStockOut(sale, tea, pieces / 12, Money::units(72));
    // 83 cartons less 4 pieces is 82 and 8/12, shown as 82.67.
    db.addStockOut(sale, rice, 4.0 / 12, Money::units(72));
    // Salt never came in, so the sale of 31 pieces leaves -31/12, or -2.5833, shown as (2.58).
    db.addStockOut(sale, salt, 31.0 / 12, Money::units(72));
    const appdb::CountedKinds every;
    EXPECT_EQ(vouchers::stockBalanceText(db.conn(), tea, QStringLiteral("Ctn"), 1, every), "0 Ctn");
    EXPECT_EQ(vouchers::stockBalanceText(db.conn(), rice, QStringLiteral("Ctn"), 1, every), "82.67 Ctn");
    EXPECT_EQ(vouchers::stockBalanceText(db.conn(), salt, QStringLiteral("Ctn"), 1, every), "(2.58) Ctn");
}

// The history is narrowed by item, party and year, cut to a number of rows and ordered from the
// newest date. Each check below moves one of these while the rows stay the same, until the two
// updates near the end.
TEST_F(PanelRulesTest, HistoryListsTheNewestSaleLinesOfTheYear)
{
    const qint64 ali = db.addAccount(12001, QStringLiteral("Ali"));
    const qint64 bano = db.addAccount(12001, QStringLiteral("Bano"));
    const QString item = db.addItem(QStringLiteral("S1"), QStringLiteral("Soap"), 6, Money::units(400), Money::units(480));
    const QString other = db.addItem(QStringLiteral("S2"), QStringLiteral("Tea"), 6, Money::units(4), Money::units(5));

    qint64 t = document(32, 7, QDate(2026, 10, 5), ali, QStringLiteral("Ali"));
    db.addStockOut(t, item, 2, Money::units(470));
    db.addStockOut(t, item, 1, Money::units(475)); // two lines of one invoice both count
    // This invoice shares its date with number 7 but is added after it, so the expected lists also
    // pin the order within one date: 5 comes before 7.
    t = document(32, 5, QDate(2026, 10, 5), bano, QStringLiteral("Bano"));
    db.addStockOut(t, item, 4, Money::units(480));
    db.addStockOut(t, other, 9, Money::units(5));
    t = document(32, 9, QDate(2026, 11, 1), ali, QStringLiteral("Ali"));
    db.addStockOut(t, item, 1.5, Money::cents(48050));
    t = document(32, 3, QDate(2026, 8, 1), ali, QStringLiteral("Ali"));
    db.addStockOut(t, item, 6, Money::units(460));
    // The three decoys (cancelled, kind 93, year 2) are dated later than all the live lines, so
    // one that slipped through would head the list instead of falling off its end.
    db.addStockOut(document(32, 10, QDate(2026, 12, 1), ali, QStringLiteral("Ali"), true), item, 1, Money::units(1));
    db.addStockOut(document(93, 11, QDate(2026, 12, 1), ali, QStringLiteral("Ali")), item, 1, Money::units(2));
    db.addStockOut(document(32, 12, QDate(2026, 12, 1), ali, QStringLiteral("Ali"), false, 2), item, 1, Money::units(3));

    // Flattens each line to one string, so a single list comparison checks the fields, the order
    // and the number of rows together.
    const auto shown = [](const std::vector<vouchers::HistoryLine>& lines) {
        QStringList out;
        for (const auto& l : lines)
            out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                       .arg(l.docNo)
                       .arg(l.tranDate.toString(Qt::ISODate), l.party)
                       .arg(l.quantity)
                       .arg(l.rate.toPlainString(2), l.grossAmt.toPlainString(2));
        return out;
    };
    // Five live lines qualify, but the default kind returns four, so the August invoice drops off.
    // The gross is quantity times rate: 1.5 x 480.50 = 720.75.
    EXPECT_EQ(shown(vouchers::itemHistory(db.conn(), item, std::nullopt, 1)),
              (QStringList{"9|2026-11-01|Ali|1.5|480.50|720.75", "5|2026-10-05|Bano|4|480.00|1920.00",
                           "7|2026-10-05|Ali|2|470.00|940.00", "7|2026-10-05|Ali|1|475.00|475.00"}));
    EXPECT_EQ(shown(vouchers::itemHistory(db.conn(), item, bano, 1)),
              (QStringList{"5|2026-10-05|Bano|4|480.00|1920.00"}));
    vouchers::HistoryKind six;
    // Ali has only four lines, fewer than the six asked for, so the list is simply shorter and
    // reaches back to August.
    six.rows = 6;
    EXPECT_EQ(shown(vouchers::itemHistory(db.conn(), item, ali, 1, six)),
              (QStringList{"9|2026-11-01|Ali|1.5|480.50|720.75", "7|2026-10-05|Ali|2|470.00|940.00",
                           "7|2026-10-05|Ali|1|475.00|475.00", "3|2026-08-01|Ali|6|460.00|2760.00"}));
    // The last rate alone reads the newest document first: within a date the later one.
    vouchers::HistoryKind newest;
    // Three rows cut invoice 7 in the middle: only the first of its two lines is left.
    newest.rows = 3;
    newest.newestDocumentFirst = true;
    EXPECT_EQ(shown(vouchers::itemHistory(db.conn(), item, std::nullopt, 1, newest)),
              (QStringList{"9|2026-11-01|Ali|1.5|480.50|720.75", "5|2026-10-05|Bano|4|480.00|1920.00",
                           "7|2026-10-05|Ali|2|470.00|940.00"}));
    EXPECT_TRUE(vouchers::itemHistory(db.conn(), QStringLiteral("S9"), std::nullopt, 1).empty());
    // A document rewritten under another customer or year takes its lines along.
    db.conn().execute(QStringLiteral("UPDATE Transactions SET partycode2 = ? WHERE TranType = 32 AND DocNo = 5"), {ali});
    // Invoice 12 enters year 1 as the newest line and pushes the second line of invoice 7 out of
    // the four rows.
    db.conn().execute(QStringLiteral("UPDATE Transactions SET fyid = 1 WHERE TranType = 32 AND DocNo = 12"));
    EXPECT_TRUE(vouchers::itemHistory(db.conn(), item, bano, 1).empty());
    EXPECT_EQ(shown(vouchers::itemHistory(db.conn(), item, ali, 1)),
              (QStringList{"12|2026-12-01|Ali|1|3.00|3.00", "9|2026-11-01|Ali|1.5|480.50|720.75",
                           "5|2026-10-05|Bano|4|480.00|1920.00", "7|2026-10-05|Ali|2|470.00|940.00"}));
    EXPECT_EQ(vouchers::historyPartyText(true, QStringLiteral("Ali")), "Ali");
    EXPECT_EQ(vouchers::historyPartyText(false, QStringLiteral("Ali")), "All Parties");
}

// The history reads the item's few newest lines of the kind and year by an index in their
// order, never sorting every line of the item, and a party's by the index that holds them by
// party too, never walking the party's documents nor the item's lines of other parties:
// planned with the program's statistics (those of a large book, a million stock lines over a
// thousand items, a quarter of a million documents).
TEST_F(PanelRulesTest, HistoryIsReadNewestFirstByAnIndexWithoutSortingTheItemsLines)
{
    db.addItem(QStringLiteral("S1"), QStringLiteral("Soap"), 6, Money::units(400), Money::units(480));
    // This document has no party, so the searches for a party find nothing while those for every
    // party find one line; the size check at the end of the loop relies on it.
    db.addStockOut(document(32, 1, QDate(2026, 10, 5)), QStringLiteral("S1"), 1, Money::units(470));
    struct Case {
        const char* what;
        std::optional<qint64> party;
        bool newestDocumentFirst;
    };
    const Case cases[] = {
        {"every party's history", std::nullopt, false},
        {"a party's history", 12001001, false},
        {"the last rate", std::nullopt, true},
        {"the party's last rate", 12001001, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vouchers::HistoryKind kind;
        kind.newestDocumentFirst = c.newestDocumentFirst;
        const vouchers::LookupQuery q = vouchers::itemHistoryQuery(QStringLiteral("S1"), c.party, 1, kind);
        QStringList steps;
        // The last column of SQLite's plan rows holds the readable step. The checks compare
        // SQLite's own wording, so a library upgrade can change these strings without changing how
        // the query runs.
        for (const auto& r : db.conn().select(QStringLiteral("EXPLAIN QUERY PLAN ") + q.sql, q.params).rows)
            steps << r.back().toString();
        const QString plan = steps.join(u'\n');
        // The first step must be an index search with equality on each listed column; with a
        // party, the party is among them, so other parties' lines are not visited. A missing step
        // reads as an empty string and fails the comparison without crashing.
        EXPECT_EQ(steps.value(0),
                  c.party ? QStringLiteral("SEARCH StockFlow USING INDEX StockFlow_ItemParty (ItemCode=? AND "
                                           "LineParty=? AND LineKind=? AND LineYear=?)")
                          : QStringLiteral("SEARCH StockFlow USING INDEX StockFlow_ItemNewest (ItemCode=? AND "
                                           "LineKind=? AND LineYear=?)"))
            << plan.toStdString();
        // Each stock line then fetches its document directly by key, instead of scanning the
        // documents.
        EXPECT_EQ(steps.value(1), QStringLiteral("SEARCH Transactions USING INTEGER PRIMARY KEY (rowid=?)"))
            << plan.toStdString();
        // This text would mean that the whole result is sorted. The partial sort expected next has
        // a different wording, so the two checks do not clash.
        EXPECT_FALSE(plan.contains(QStringLiteral("TEMP B-TREE FOR ORDER BY"))) << plan.toStdString();
        // One date's lines sorted at a time.
        EXPECT_TRUE(plan.contains(QStringLiteral("USE TEMP B-TREE FOR RIGHT PART OF ORDER BY"))) << plan.toStdString();
        EXPECT_EQ(vouchers::itemHistory(db.conn(), QStringLiteral("S1"), c.party, 1, kind).size(), c.party ? 0u : 1u);
    }
}

TEST_F(PanelRulesTest, OrderDateComesFromTheCustomersOwnLiveSaleOrderOfTheYear)
{
    const qint64 ali = db.addAccount(12001, QStringLiteral("Ali Traders"));
    const qint64 bilal = db.addAccount(12001, QStringLiteral("Bilal Stores"));
    // One object is reused for all the orders, and each addDocument call stores the fields as they
    // stand. A field keeps its value until it is reset, so moving a line here changes the later
    // documents too.
    fixtures::Document order;
    order.tranType = 93;
    order.partyCode2 = ali;
    order.d1 = QStringLiteral("PO-7");
    order.date = QDate(2026, 11, 3);
    db.addDocument(order);
    order.d1 = QStringLiteral("PO-8");
    order.cancelled = true;
    db.addDocument(order);
    order.d1 = QStringLiteral("PO-9");
    // Live again, so that PO-9 is ruled out by its year alone and not also by the cancellation.
    order.cancelled = false;
    order.fyid = 2;
    db.addDocument(order);
    order.d1 = QStringLiteral("INV-1");
    order.fyid = 1;
    order.tranType = 32; // not an order
    db.addDocument(order);
    // One reference held by both customers, and one by Bilal alone.
    order.tranType = 93;
    order.d1 = QStringLiteral("CO-2");
    order.date = QDate(2026, 11, 4);
    db.addDocument(order);
    order.partyCode2 = bilal;
    order.date = QDate(2026, 11, 5);
    db.addDocument(order);
    order.d1 = QStringLiteral("CO-3");
    order.date = QDate(2026, 11, 6);
    db.addDocument(order);

    struct Case {
        const char* typed;
        qint64 party;
        std::optional<QString> date;
        // True when the reference is found on a live order of the year, but only under other
        // customers. A cancelled order, another year or another kind leaves it false, as if
        // nothing were found.
        bool othersOnly;
    };
    // References match whatever their case, but the wildcards % and _ are taken literally;
    // otherwise PO-% would find PO-7. CO-2 is held by both customers, and each gets the date of
    // his own order.
    const Case cases[] = {
        {"PO-7", ali, QStringLiteral("03-11-2026"), false},
        {"po-7", ali, QStringLiteral("03-11-2026"), false},
        {"PO-%", ali, std::nullopt, false},
        {"PO-_", ali, std::nullopt, false},
        {"PO-8", ali, std::nullopt, false}, // cancelled
        {"PO-9", ali, std::nullopt, false}, // another year
        {"INV-1", ali, std::nullopt, false},
        {"", ali, std::nullopt, false},
        {"co-2", ali, QStringLiteral("04-11-2026"), false},
        {"co-2", bilal, QStringLiteral("05-11-2026"), false},
        // Ali's order is never Bilal's, nor anyone's without a customer.
        {"PO-7", bilal, std::nullopt, true},
        {"co-3", ali, std::nullopt, true},
        {"CO-3", 0, std::nullopt, true},
        {"CO-2", db.addAccount(12001, QStringLiteral("Other")), std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " of " + std::to_string(c.party));
        const vouchers::OrderFound found = vouchers::saleOrderDate(db.conn(), QString::fromLatin1(c.typed), 1, c.party);
        // Comparing the optionals also checks absence: a date found where none is expected fails,
        // and so does the reverse. Dates read day first, so 03-11-2026 is 3 November.
        EXPECT_EQ(found.date, c.date);
        EXPECT_EQ(found.othersOnly, c.othersOnly);
    }
}

} // namespace

// What each supplying document names (NamePairs), and the order trackings' lines with what is
// supplied of them (TrackedOrderLines), as the book keeps them, through a history of every write
// that can change them: after each step both are exactly those expected, and equal what the
// naming rule and a fresh sum give.

#include "db/KeptTotals.h"
#include "fixtures/TestDatabase.h"
#include "fixtures/TrackedLines.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>

namespace {

// The party is part of what makes a typed number match. One step moves X from 500 to 501, which no
// order here uses, and X stops naming A though its text is still CO-1; A's supplied quantity falls
// from 7 to 3 as X's 4 leaves it.
constexpr qint64 Customer = 500;
constexpr qint64 Vendor = 600;

// Documents by their keys: sale orders A and B, a challan X and an invoice Y; a purchase order P
// and a bill Z; sale orders C and D and three challans Q, R and S that name one of them by text.
constexpr qint64 A = 9001, B = 9002, X = 9101, Y = 9102, P = 9201, Z = 9301;
// The SQL literals in the history spell these keys out as numbers, 9101 for X or 9003 for C, so
// changing a value here means changing those statements too. The order of the values also fixes
// the order of the pairs in the expected text.
constexpr qint64 C = 9003, D = 9004, Q = 9103, R = 9104, S = 9105;

// Turns keys into the letters the expected strings use, so that a failed comparison reads as X>A
// rather than as two numbers.
QString nameOf(qint64 key)
{
    switch (key) {
    case A: return QStringLiteral("A");
    case B: return QStringLiteral("B");
    case X: return QStringLiteral("X");
    case Y: return QStringLiteral("Y");
    case P: return QStringLiteral("P");
    case Z: return QStringLiteral("Z");
    case C: return QStringLiteral("C");
    case D: return QStringLiteral("D");
    case Q: return QStringLiteral("Q");
    case R: return QStringLiteral("R");
    case S: return QStringLiteral("S");
    }
    // A key outside the list is shown as its number, so a stray pair still appears in the failure
    // text instead of vanishing.
    return QString::number(key);
}

// A document with one line of tea: `quantity` cartons in (purchases) or out (sales).
void document(db::Connection& conn, qint64 key, int kind, qint64 docNo, const char* date, qint64 party, const char* d1,
              const char* d1Date, double quantity, const char* d2 = "")
{
    // The party goes into both partycode and partycode2, while the step that moves X changes
    // partycode2 alone. TranDate is given year first, but D1Date is typed text with the day first,
    // as in 08-12-2026. A number or date not given is stored as empty text, not as NULL.
    conn.execute(QStringLiteral("INSERT INTO Transactions (TranNo, DocNo, TranDate, TranType, D1, D1Date, D2, partycode, "
                                "partycode2, fyid) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
                 {key, docNo, QString::fromLatin1(date), kind, QString::fromLatin1(d1), QString::fromLatin1(d1Date),
                  QString::fromLatin1(d2), party, party});
    // 92 is the purchase order and 22 the bill; the other kinds used here, 93, 94 and 32, are
    // sales and move stock out.
    const bool in = kind == 92 || kind == 22;
    // The header is already in when its line is added, so the kept tables have to follow two
    // separate writes for each document. The unused side is NULL. With one line per document, a
    // later UPDATE of StockFlow by TranNo changes exactly one quantity.
    conn.execute(QStringLiteral("INSERT INTO StockFlow (TranNo, Serial, ItemCode, ItemName, StockIn, StockOut) "
                                "VALUES (?, 1, 'TEA', 'Tea', ?, ?)"),
                 {key, in ? QVariant(quantity) : QVariant(), in ? QVariant() : QVariant(quantity)});
}

// The kept pairs as "holder>named", in key order.
QString keptPairs(db::Connection& conn)
{
    // Sorting by both keys makes the text independent of the order in which pairs were written. An
    // empty table gives an empty string, which the steps with no pairs expect.
    QStringList pairs;
    for (const auto& r : conn.select(QStringLiteral("SELECT HolderTranNo, NamedTranNo FROM NamePairs "
                                                    "ORDER BY HolderTranNo, NamedTranNo"))
                             .rows)
        pairs << nameOf(r[0].toLongLong()) + QLatin1Char('>') + nameOf(r[1].toLongLong());
    return pairs.join(QLatin1Char(' '));
}

} // namespace

// The steps share one database and build on each other, so each expected text is the state after
// all the writes so far. A step put in, taken out or moved changes what the later ones must
// expect.
TEST(NamePairs, FollowEveryWriteThatChangesWhatADocumentNamesOrWhatAnOrderIsSupplied)
{
    fixtures::TestDatabase t;
    db::Connection& c = t.conn();
    // Takes a plain statement with no bound values, which is why the keys appear in it as numbers.
    const auto sql = [&c](const char* statement) { c.execute(QString::fromLatin1(statement)); };
    const struct {
        const char* what;
        // Holds the write without running it; the loop calls it later. The lambdas capture the
        // connection and sql by reference, so they are usable only within this test.
        std::function<void()> step;
        const char* pairs;
        // Each entry reads number@month and day:ordered/supplied. CO-1@1201:5/2 is order CO-1 of 1
        // December with 5 ordered and 2 supplied.
        const char* tracked;
    } history[] = {
        {"sale order A, CO-1 of 01-12-2026, 5 cartons",
         [&] { document(c, A, 93, 1, "2026-12-01", Customer, "CO-1", "", 5); }, "", "CO-1@1201:5/0"},
        {"challan X of 2, typed CO-1 of 08-12-2026: no order of that day, the live one saved first",
         [&] { document(c, X, 94, 1, "2026-12-09", Customer, "co-1", "08-12-2026", 2); }, "X>A", "CO-1@1201:5/2"},
        {"order B, CO-1 of 08-12-2026: X's text names it now",
         [&] { document(c, B, 93, 2, "2026-12-08", Customer, "CO-1", "", 5); }, "X>B", "CO-1@1201:5/0 CO-1@1208:5/2"},
        {"X keeps A by key", [&] { sql("INSERT INTO TypedLinks (HolderTranNo, NamedTranNo) VALUES (9101, 9001)"); },
         "X>A", "CO-1@1201:5/2 CO-1@1208:5/0"},
        {"B re-dated to A's day: one group of both, the key holds",
         [&] { sql("UPDATE Transactions SET TranDate = '2026-12-01' WHERE TranNo = 9002"); }, "X>A", "CO-1@1201:10/2"},
        {"B back on 08-12-2026: the key holds",
         [&] { sql("UPDATE Transactions SET TranDate = '2026-12-08' WHERE TranNo = 9002"); }, "X>A",
         "CO-1@1201:5/2 CO-1@1208:5/0"},
        {"the key let go: X's text names B again", [&] { sql("DELETE FROM TypedLinks WHERE HolderTranNo = 9101"); },
         "X>B", "CO-1@1201:5/0 CO-1@1208:5/2"},
        {"B cancelled: X's date names a cancelled one before a live one of another day",
         [&] { sql("UPDATE Transactions SET Cancel = 1 WHERE TranNo = 9002"); }, "X>B", "CO-1@1201:5/0"},
        {"B brought back and re-keyed to CO-2: X's text names A",
         [&] { sql("UPDATE Transactions SET Cancel = 0, D1 = 'CO-2' WHERE TranNo = 9002"); }, "X>A",
         "CO-1@1201:5/2 CO-2@1208:5/0"},
        {"invoice Y of 3 made from X, typed CO-2 with no date",
         [&] {
             // Y is made from X, which names A, yet Y's own text CO-2 gives B, because X was
             // itself made from no order. B therefore gets Y's 3. Once X is linked to B in the
             // next step, B has 2 + 3 = 5.
             document(c, Y, 32, 1, "2026-12-10", Customer, "CO-2", "", 3);
             sql("INSERT INTO ConversionLinks (SourceTranNo, TargetTranNo) VALUES (9101, 9102)");
         },
         "X>A Y>B", "CO-1@1201:5/2 CO-2@1208:5/3"},
        {"X found made from B: X and Y name what X was made from",
         [&] { sql("INSERT INTO ConversionLinks (SourceTranNo, TargetTranNo) VALUES (9002, 9101)"); }, "X>B Y>B",
         "CO-1@1201:5/0 CO-2@1208:5/5"},
        {"B deleted: its links go, each names by its text again",
         [&] { sql("DELETE FROM Transactions WHERE TranNo = 9002"); }, "X>A", "CO-1@1201:5/2"},
        {"Y retyped CO-1", [&] { sql("UPDATE Transactions SET D1 = 'CO-1' WHERE TranNo = 9102"); }, "X>A Y>A",
         "CO-1@1201:5/5"},
        {"Y cancelled: what it names stays, it supplies nothing",
         [&] { sql("UPDATE Transactions SET Cancel = 1 WHERE TranNo = 9102"); }, "X>A Y>A", "CO-1@1201:5/2"},
        {"Y brought back", [&] { sql("UPDATE Transactions SET Cancel = 0 WHERE TranNo = 9102"); }, "X>A Y>A",
         "CO-1@1201:5/5"},
        {"X's line made 4", [&] { sql("UPDATE StockFlow SET StockOut = 4 WHERE TranNo = 9101"); }, "X>A Y>A",
         "CO-1@1201:5/7"},
        {"A's line made 6", [&] { sql("UPDATE StockFlow SET StockOut = 6 WHERE TranNo = 9001"); }, "X>A Y>A",
         "CO-1@1201:6/7"},
        {"X moved to another customer", [&] { sql("UPDATE Transactions SET partycode2 = 501 WHERE TranNo = 9101"); },
         "Y>A", "CO-1@1201:6/3"},
        {"purchase order P of 4, serial 7, and bill Z of 1 typed 7",
         [&] {
             // A purchase order is known by its DocNo, 7 here, as its D1 is empty.
             document(c, P, 92, 7, "2026-12-02", Vendor, "", "", 4);
             // The bill's typed number goes in D2, and the spaces around the 7 must not keep it
             // from matching.
             document(c, Z, 22, 1, "2026-12-03", Vendor, "", "", 1, " 7 ");
         },
         "Y>A Z>P", "7@1202:4/1 CO-1@1201:6/3"},
        {"P re-keyed to 8: Z's 7 names nothing",
         [&] { sql("UPDATE Transactions SET DocNo = 8 WHERE TranNo = 9201"); }, "Y>A", "8@1202:4/0 CO-1@1201:6/3"},
        {"Z retyped 8", [&] { sql("UPDATE Transactions SET D2 = '8' WHERE TranNo = 9301"); }, "Y>A Z>P",
         "8@1202:4/1 CO-1@1201:6/3"},
        {"Z's 8 recorded as naming a deleted one",
         [&] { sql("INSERT INTO ForgottenReferences (HolderTranNo, NumberColumn, DocNo) VALUES (9301, 'D2', 8)"); },
         "Y>A", "8@1202:4/0 CO-1@1201:6/3"},
        {"that record gone", [&] { sql("DELETE FROM ForgottenReferences WHERE HolderTranNo = 9301"); }, "Y>A Z>P",
         "8@1202:4/1 CO-1@1201:6/3"},
        {"Z's line deleted", [&] { sql("DELETE FROM StockFlow WHERE TranNo = 9301"); }, "Y>A Z>P",
         "8@1202:4/0 CO-1@1201:6/3"},
        {"Z deleted", [&] { sql("DELETE FROM Transactions WHERE TranNo = 9301"); }, "Y>A", "8@1202:4/0 CO-1@1201:6/3"},
        {"A deleted: Y's text names nothing", [&] { sql("DELETE FROM Transactions WHERE TranNo = 9001"); }, "",
         "8@1202:4/0"},
        {"order C, CO-5 of 05-12-2026, and three challans typed co-5 with no date",
         [&] {
             document(c, C, 93, 3, "2026-12-05", Customer, "CO-5", "", 5);
             // Lower case on purpose: co-5 has to name CO-5 just as the other two challans do.
             document(c, Q, 94, 2, "2026-12-06", Customer, "co-5", "", 1);
             document(c, R, 94, 3, "2026-12-06", Customer, "CO-5", "", 1);
             // Three holders of one order show that a change to it reaches each of them: 1 + 1 + 1
             // gives the 3 supplied, which moves from C to D as a whole when C is cancelled.
             document(c, S, 94, 4, "2026-12-07", Customer, "CO-5", "", 1);
         },
         "Q>C R>C S>C", "8@1202:4/0 CO-5@1205:5/3"},
        {"order D, CO-5 of 06-12-2026: the holders keep C, saved first",
         [&] { document(c, D, 93, 4, "2026-12-06", Customer, "CO-5", "", 5); }, "Q>C R>C S>C",
         "8@1202:4/0 CO-5@1205:5/3 CO-5@1206:5/0"},
        {"C cancelled: the holders name D, the live one",
         [&] { sql("UPDATE Transactions SET Cancel = 1 WHERE TranNo = 9003"); }, "Q>D R>D S>D",
         "8@1202:4/0 CO-5@1206:5/3"},
        {"C brought back and re-keyed to CO-6: the holders keep D",
         [&] { sql("UPDATE Transactions SET Cancel = 0, D1 = 'CO-6' WHERE TranNo = 9003"); }, "Q>D R>D S>D",
         "8@1202:4/0 CO-5@1206:5/3 CO-6@1205:5/0"},
        {"D re-dated to 05-12-2026: the holders keep D",
         [&] { sql("UPDATE Transactions SET TranDate = '2026-12-05' WHERE TranNo = 9004"); }, "Q>D R>D S>D",
         "8@1202:4/0 CO-5@1205:5/3 CO-6@1205:5/0"},
        {"D deleted: the holders name nothing", [&] { sql("DELETE FROM Transactions WHERE TranNo = 9004"); }, "",
         "8@1202:4/0 CO-6@1205:5/0"},
        {"C re-keyed back to CO-5: the holders name it again",
         [&] { sql("UPDATE Transactions SET D1 = 'CO-5' WHERE TranNo = 9003"); }, "Q>C R>C S>C",
         "8@1202:4/0 CO-5@1205:5/3"},
    };
    for (const auto& h : history) {
        // Adds the step's description to any failure below, since the checks sit on the same lines
        // for every step.
        SCOPED_TRACE(h.what);
        // Nothing rebuilds the kept tables during the loop, so they must come out right from the
        // step's writes alone.
        h.step();
        EXPECT_EQ(keptPairs(c), QString::fromLatin1(h.pairs));
        EXPECT_EQ(fixtures::trackedLines(c), QString::fromLatin1(h.tracked));
        // The texts above are written by hand; this compares the same tables with what the rule
        // and the sums give, and both counts of differing rows must be zero.
        const appdb::TotalsDifference d = appdb::compareKeptTotals(c);
        EXPECT_EQ(d.namePairRows, 0);
        EXPECT_EQ(d.trackedLineRows, 0);
    }
    // A rebuild gives what the rule and the sums give.
    sql("INSERT INTO NamePairs (HolderTranNo, NamedTranNo) VALUES (9102, 9001)");
    // With A gone, the pair just added is wrong, and this sets every tracked row to 5 coming in,
    // which fits neither P's 4 in nor C's 5 out.
    sql("UPDATE TrackedOrderLines SET OrderIn = 5");
    // Shows that the comparison does notice damage; without this the zeros in the loop would prove
    // little.
    EXPECT_GT(appdb::compareKeptTotals(c).namePairRows, 0);
    EXPECT_GT(appdb::compareKeptTotals(c).trackedLineRows, 0);
    // Only the kept tables were spoiled, so the documents still hold all that is needed to restore
    // them.
    appdb::rebuildKeptTotals(c);
    EXPECT_EQ(appdb::compareKeptTotals(c).namePairRows, 0);
    EXPECT_EQ(appdb::compareKeptTotals(c).trackedLineRows, 0);
    // The same text as after the last step, so the rebuilt rows are checked against a fixed answer
    // and not only against the comparison.
    EXPECT_EQ(fixtures::trackedLines(c), QStringLiteral("8@1202:4/0 CO-5@1205:5/3"));
}

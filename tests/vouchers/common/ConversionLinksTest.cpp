// What was made from what, without windows: an un-cancel against a conversion on two
// connections to one book, an older book's links made from its marks when it is opened, and a
// random walk of conversions, cancels, un-cancels, deletes and re-keys (another copy's work
// falling between a question and its save) after which no source ever holds two live
// conversions its user was not asked about, and every source's mark names its newest live one.

#include "db/Database.h"
#include "db/KeptTotals.h"
#include "fixtures/TestDatabase.h"
#include "platform/db/Connection.h"
#include "platform/db/Value.h"
#include "vouchers/common/ConversionRules.h"
#include "vouchers/common/InvoiceRules.h"
#include "db/NamingRules.h"
#include "ConversionLinksFixture.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>

namespace {

using text::Money;
using namespace vouchers;

// Copy B brings a conversion out of cancellation while copy A converts its source again, on two
// connections to one book: whichever saves second is refused, saying what the other wrote, and
// writes nothing.
TEST_F(ConversionLinks, UnCancelAgainstConvertOnTwoConnections)
{
    struct Case {
        const char* name;
        const ConversionRoute& route;
        const char* refusal; // B's, after A converted between B's question and its save
        const char* meanwhile; // A's, after B's un-cancel was saved first
    };
    const Case cases[] = {
        {"challan into invoice", challanToSaleInvoice(),
         "Sale Invoice No. 1 was made from Delivery Challan No. 1, which was converted to Sale Invoice No. 2 "
         "meanwhile elsewhere. Its cancellation is not undone.",
         "This delivery challan was converted to Sale Invoice No. 1 meanwhile elsewhere."},
        {"purchase order into bill", purchaseOrderToBill(),
         "Purchase Bill No. 1 was made from Purchase Order No. 1, which was converted to Purchase Bill No. 2 "
         "meanwhile elsewhere. Its cancellation is not undone.",
         "This purchase order was converted to Purchase Bill No. 1 meanwhile elsewhere."},
    };
    db::Connection a(db.path());
    db::Connection b(db.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.conn().execute(QStringLiteral("DELETE FROM Transactions WHERE TranType IN (22, 32, 92, 94)"));
        const qint64 source = enter(a, c.route.source->tranType);
        const qint64 first = convertDocument(a, c.route, source, session, noon()).tranNo;
        resave(a, first, [](DocumentHeader& h) { h.cancel = true; });

        // B's window asks the book (nothing else live: no question), then A converts again.
        std::vector<qint64> asked{-1};
        EXPECT_EQ(restoreConvertedQuestion(b, first, &asked), "");
        EXPECT_EQ(asked, std::vector<qint64>());
        const qint64 second = convertDocument(a, c.route, source, session, noon()).tranNo;
        try {
            resave(b, first, [](DocumentHeader& h) { h.cancel = false; }, asked);
            ADD_FAILURE() << "brought back";
        } catch (const PostingRefused& r) {
            EXPECT_EQ(r.reason(), QString::fromLatin1(c.refusal));
        }
        EXPECT_EQ(column(first, QStringLiteral("Cancel")), "1");

        // The other way round: B's un-cancel is saved first (asked about the second, Yes), then
        // A's conversion, asked about the second alone, is refused.
        resave(a, second, [](DocumentHeader& h) { h.cancel = true; });
        const std::vector<qint64> aAsked = pathEnds(relatedDocuments(a, source, c.route.target->tranType));
        EXPECT_EQ(aAsked, std::vector<qint64>());
        EXPECT_EQ(restoreConvertedQuestion(b, first, &asked), "");
        resave(b, first, [](DocumentHeader& h) { h.cancel = false; }, asked);
        EXPECT_EQ(column(first, QStringLiteral("Cancel")), "0");
        const qint64 rows = db.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions")).toLongLong();
        try {
            convertDocument(a, c.route, source, session, noon(), aAsked);
            ADD_FAILURE() << "converted";
        } catch (const ConversionRefused& r) {
            EXPECT_EQ(r.reason(), QString::fromLatin1(c.meanwhile));
        }
        EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions")).toLongLong(), rows);
    }
}

// The un-cancel question names every live conversion of the source, not only the one its mark
// names.
// Copy B cancels or deletes a source while copy A converts it, on two connections to one book,
// in both orders: B's window asked nothing (nothing was made from it yet); whichever writes second
// is refused, saying what the other did, and writes nothing.
TEST_F(ConversionLinks, CancelAndDeleteAgainstConvertOnTwoConnections)
{
    struct Case {
        const char* name;
        const ConversionRoute& route;
        const char* made; // what A's conversion makes
    };
    const Case cases[] = {
        {"challan", challanToSaleInvoice(), "Sale Invoice No. 1"},
        {"sale order into invoice", saleOrderToInvoice(), "Sale Invoice No. 1"},
        {"sale order into challan", saleOrderToChallan(), "Delivery Challan No. 1"},
        {"purchase order", purchaseOrderToBill(), "Purchase Bill No. 1"},
    };
    db::Connection a(db.path());
    db::Connection b(db.path());
    const auto rows = [&a] {
        return a.scalar(QStringLiteral("SELECT (SELECT count(*) FROM Transactions) || ' ' || (SELECT count(*) FROM "
                                       "ConversionLinks) || ' ' || (SELECT total(Cancel) FROM Transactions)"))
            .toString();
    };
    for (const Case& c : cases)
        for (const bool deleting : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (deleting ? ", delete" : ", cancel"));
            const QString verb = deleting ? QStringLiteral("deleted") : QStringLiteral("cancelled");
            const auto remove = [&](qint64 source, const std::vector<qint64>& asked) {
                if (deleting)
                    deleteDocument(b, source, asked);
                else
                    resave(b, source, [](DocumentHeader& h) { h.cancel = true; }, {}, asked);
            };
            {
                SCOPED_TRACE("A converts between B's question and B's save");
                db.conn().execute(QStringLiteral("DELETE FROM Transactions"));
                const qint64 source = enter(a, c.route.source->tranType);
                const ConversionRoute* guard = removalGuard(c.route.source->tranType);
                ASSERT_TRUE(guard);
                bool cut = true;
                const auto found = relatedDocuments(b, source, convertAgainKinds(*guard), &cut);
                const std::vector<qint64> asked = askedKeys(found, cut);
                EXPECT_EQ(asked, std::vector<qint64>());
                convertDocument(a, c.route, source, session, noon());
                const QString before = rows();
                try {
                    remove(source, asked);
                    ADD_FAILURE() << "removed";
                } catch (const PostingRefused& e) {
                    EXPECT_EQ(e.reason(), QStringLiteral("This %1 was converted to %2 meanwhile elsewhere. It is not %3.")
                                              .arg(c.route.sourceName, QLatin1String(c.made), verb));
                }
                EXPECT_EQ(rows(), before);
                // Asked about the invoice or bill and agreed: it goes.
                const auto now = relatedDocuments(b, source, convertAgainKinds(*guard), &cut);
                const std::vector<qint64> agreed = askedKeys(now, cut);
                EXPECT_EQ(agreed.size(), 1u);
                remove(source, agreed);
                EXPECT_EQ(a.scalar(QStringLiteral("SELECT count(*) FROM Transactions WHERE TranNo = ? AND Cancel <> 0"),
                                   {source})
                              .toInt(),
                          deleting ? 0 : 1);
            }
            {
                SCOPED_TRACE("B's save before A's conversion");
                db.conn().execute(QStringLiteral("DELETE FROM Transactions"));
                const qint64 source = enter(a, c.route.source->tranType);
                remove(source, {});
                const QString before = rows();
                try {
                    convertDocument(a, c.route, source, session, noon());
                    ADD_FAILURE() << "converted";
                } catch (const ConversionRefused& e) {
                    EXPECT_EQ(e.reason(), deleting ? QStringLiteral("This transaction no longer exists. It may have been deleted.")
                                                   : c.route.cancelledText);
                }
                EXPECT_EQ(rows(), before);
            }
        }
}

// A standing order converted once (challan, then invoice) and named by hundreds of challans typed
// by hand: what was made by conversion is found before the typed references; a search that read
// every document it met gives their count, at 501 others too; one that met more than 500 and
// left some unread says so, counting past the ten named, and asks; the conversion refuses what
// was not asked, in a sentence.
TEST_F(ConversionLinks, AStandingOrderNamedByMoreThanTheSearchFollowsAsksAndSaysSo)
{
    db::Connection& c = db.conn();
    const qint64 order = enter(c, 93);
    const qint64 dc = convertDocument(c, saleOrderToChallan(), order, session, noon()).tranNo;
    convertDocument(c, challanToSaleInvoice(), dc, session, noon());
    // Challans typed by hand with Order No. 1, numbered from 2 on, written as a copy of the
    // converted challan's header.
    const auto typeChallans = [&c, dc](int from, int to) {
        c.execute(QStringLiteral("WITH RECURSIVE n(k) AS (SELECT ? UNION ALL SELECT k + 1 FROM n WHERE k < ?) "
                                 "INSERT INTO Transactions (TranType, DocNo, TranDate, DueDate, fyid, partycode, "
                                 "partycode2, D2, D2Date, Cancel) SELECT TranType, k, TranDate, DueDate, fyid, partycode, "
                                 "partycode2, D2, D2Date, 0 FROM Transactions, n WHERE TranNo = ?"),
                  {from, to, dc});
    };
    struct Case {
        int typed;
        bool cut;
        const char* tail;
    };
    // The order goes with the typed challans, its own challan and that challan's invoice.
    const Case cases[] = {
        {400, false, ", and goes with 392 other documents"},
        {497, false, ", and goes with 489 other documents"}, // 499 others, all read
        {498, false, ", and goes with 490 other documents"}, // exactly 500
        {499, false, ", and goes with 491 other documents"}, // 501, all read: ten named, 491 others
        {502, false, ", and goes with 494 other documents"},
        // The most one statement reads at once: the typed challans alone name the order by their
        // reference, its own challan by its link.
        {503, false, ", and goes with 495 other documents"},
        {504, true, ", and goes with more than 490 other documents, too many to search them all"},
        {520, true, ", and goes with more than 490 other documents, too many to search them all"},
    };
    int typed = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        typeChallans(typed + 2, k.typed + 1);
        typed = k.typed;
        const std::vector<int> kinds = convertAgainKinds(saleOrderToInvoice());
        EXPECT_EQ(kinds, (std::vector<int>{32, 94}));
        bool cut = !k.cut;
        const std::vector<ConversionPath> found = relatedDocuments(c, order, kinds, &cut);
        EXPECT_EQ(cut, k.cut);
        QStringList typedNamed;
        for (int n = 2; n <= 9; ++n)
            typedNamed << QStringLiteral("Delivery Challan No. %1").arg(n);
        // The challan's own invoice said with it, in brackets: the count of the others follows.
        EXPECT_EQ(convertAgainQuestion(saleOrderToInvoice(), found, cut),
                  QStringLiteral("This sale order is named by %1 and was converted to Delivery Challan No. 1 (which was "
                                 "converted to Sale Invoice No. 1)%2. Convert it again?")
                      .arg(typedNamed.join(QStringLiteral(" and by ")), QLatin1String(k.tail)));
        // The invoice behind the typed challans is found, not hidden by them.
        ASSERT_GE(found.size(), 2u);
        EXPECT_EQ(found[1].back().tranType, 32);
        const qint64 before = c.scalar(QStringLiteral("SELECT count(*) FROM Transactions")).toLongLong();
        // Not asked: refused in a sentence, nothing written.
        std::vector<qint64> asked = askedKeys(found, cut);
        std::vector<qint64> unaskedCut = asked;
        std::erase(unaskedCut, NotAllSearched);
        try {
            convertDocument(c, saleOrderToInvoice(), order, session, noon(), k.cut ? unaskedCut : std::vector<qint64>{});
            ADD_FAILURE() << "converted unasked";
        } catch (const ConversionRefused& e) {
            if (k.cut)
                EXPECT_EQ(e.reason(), QStringLiteral("This sale order came to go with more than 500 other documents "
                                                     "meanwhile elsewhere, too many to search them all."));
            else
                EXPECT_EQ(e.reason(), QStringLiteral("This sale order is named by %1 and was converted to Delivery "
                                                     "Challan No. 1 (which was converted to Sale Invoice No. 1), and "
                                                     "goes with %2 other documents meanwhile elsewhere.")
                                          .arg(typedNamed.join(QStringLiteral(" and by ")))
                                          .arg(k.typed - 8));
        }
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM Transactions")).toLongLong(), before);
        // Asked and agreed: converted.
        const qint64 made = convertDocument(c, saleOrderToInvoice(), order, session, noon(), asked).tranNo;
        EXPECT_NE(made, 0);
        // Gone again (its links with it), so that the next case counts the typed challans alone.
        c.execute(QStringLiteral("DELETE FROM Transactions WHERE TranNo = ?"), {made});
    }
}

// A re-key (serial 1 to 7, dated 5 December) reaches every document made from the re-keyed one,
// by its link, whatever party either holds, the re-keyed one given another party first or not;
// what it was made from names it by the links too. A typed reference names a document of its own
// party: it follows a re-key of its party's document, not one of a document moved to another
// party. The re-keyed document's next conversion asks about what goes with it; a new document of
// the first party given the old serial goes with nothing it did not (and converts unasked).
TEST_F(ConversionLinks, ARekeyReachesEveryDocumentMadeFromItWhateverItsPartyNow)
{
    db::Connection& c = db.conn();
    const qint64 otherCustomer = db.addAccount(12001, QStringLiteral("Bilal Stores"));
    const qint64 otherVendor = db.addAccount(21001, QStringLiteral("Lahore Traders"));
    const auto convert = [&](const ConversionRoute& r, qint64 source, const std::vector<qint64>& again = {}) {
        return convertDocument(c, r, source, session, noon(), again).tranNo;
    };
    struct Case {
        const char* name;
        std::function<qint64()> make; // what goes with the document re-keyed; its key
        bool moved;                   // given the other customer (supplier) before the re-key
        const ConversionRoute& route; // its conversion asked about
        const char* holders;          // the reference columns of every other document after it
        const char* question;         // its next conversion's question ("" none)
        const char* newQuestion;      // the question of a new document of the first party, serial 1
    };
    const Case cases[] = {
        {"challan into an invoice", [&] { const qint64 dc = enter(c, 94); convert(challanToSaleInvoice(), dc); return dc; },
         false, challanToSaleInvoice(), "32 1: D2=7 D2Date=05-12-2026",
         "This delivery challan was converted to Sale Invoice No. 1. Convert it again?", ""},
        {"challan into an invoice, the challan moved", [&] { const qint64 dc = enter(c, 94); convert(challanToSaleInvoice(), dc); return dc; },
         true, challanToSaleInvoice(), "32 1: D2=7 D2Date=05-12-2026",
         "This delivery challan was converted to Sale Invoice No. 1. Convert it again?", ""},
        {"invoice into two challans, the invoice moved",
         [&] {
             const qint64 inv = enter(c, 32);
             const qint64 first = convert(saleInvoiceToChallan(), inv);
             convert(saleInvoiceToChallan(), inv, {first});
             return inv;
         },
         true, saleInvoiceToChallan(), "94 1: text10=7\n94 2: text10=7",
         "This sale invoice was converted to Delivery Challan No. 1 and to Delivery Challan No. 2. Convert it again?", ""},
        {"invoice made from a challan, the invoice moved",
         [&] { return convert(challanToSaleInvoice(), enter(c, 94)); }, true, saleInvoiceToChallan(),
         "94 1: text10=7", "This sale invoice was made from Delivery Challan No. 1. Convert it again?", ""},
        {"sale order into a challan, the order moved",
         [&] { const qint64 so = enter(c, 93); convert(saleOrderToChallan(), so); return so; }, true,
         saleOrderToChallan(), "94 1: D2=7 D2Date=05-12-2026",
         "This sale order was converted to Delivery Challan No. 1. Convert it again?", ""},
        {"purchase order into a bill, the order moved",
         [&] { const qint64 po = enter(c, 92); convert(purchaseOrderToBill(), po); return po; }, true,
         purchaseOrderToBill(), "22 1: D2=7 D2Date=05-12-2026",
         "This purchase order was converted to Purchase Bill No. 1. Convert it again?", ""},
        {"an invoice typed with the challan's serial",
         [&] { const qint64 dc = enter(c, 94); enter(c, 32, QStringLiteral("1")); return dc; }, false,
         challanToSaleInvoice(), "32 1: D2=7 D2Date=05-12-2026",
         "This delivery challan is named by Sale Invoice No. 1. Convert it again?", ""},
        {"an invoice typed with the challan's serial, the challan moved",
         [&] { const qint64 dc = enter(c, 94); enter(c, 32, QStringLiteral("1")); return dc; }, true,
         challanToSaleInvoice(), "32 1: D2=1 D2Date=01-12-2026", "",
         "This delivery challan is named by Sale Invoice No. 1. Convert it again?"},
    };
    const auto question = [&c](qint64 tranNo, const ConversionRoute& r) {
        bool cut = false;
        const std::vector<ConversionPath> found = relatedDocuments(c, tranNo, convertAgainKinds(r), &cut);
        return found.empty() && !cut ? QString() : convertAgainQuestion(r, found, cut);
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        c.execute(QStringLiteral("DELETE FROM Transactions"));
        const qint64 source = k.make();
        const int kind = int(c.scalar(QStringLiteral("SELECT TranType FROM Transactions WHERE TranNo = ?"), {source})
                                 .toLongLong());
        if (k.moved)
            resave(c, source, [&](DocumentHeader& h) {
                const qint64 to = h.partyCode2 == vendor ? otherVendor : otherCustomer;
                if (h.partyCode == h.partyCode2)
                    h.partyCode = to;
                h.partyCode2 = to;
            });
        resave(c, source, [](DocumentHeader& h) {
            h.docNo = 7;
            h.tranDate = QDate(2026, 12, 5);
        });
        QStringList holders;
        for (const auto& r : c.select(QStringLiteral("SELECT TranType || ' ' || DocNo || ':' || "
                                                     "IIF(IFNULL(D2, '') <> '', ' D2=' || D2, '') || "
                                                     "IIF(IFNULL(D2Date, '') <> '', ' D2Date=' || D2Date, '') || "
                                                     "IIF(IFNULL(text9, '') <> '', ' text9=' || text9, '') || "
                                                     "IIF(IFNULL(text10, '') <> '', ' text10=' || text10, '') "
                                                     "FROM Transactions WHERE TranNo <> ? ORDER BY TranNo"),
                                      {source})
                                 .rows)
            holders << r.at(0).toString();
        EXPECT_EQ(holders.join(u'\n'), QLatin1String(k.holders));
        EXPECT_EQ(question(source, k.route), QLatin1String(k.question));

        const qint64 fresh = enter(c, kind, {}, 1);
        EXPECT_EQ(question(fresh, k.route), QLatin1String(k.newQuestion));
        if (*k.newQuestion == '\0') {
            EXPECT_NO_THROW(convert(k.route, fresh));
        }
    }
}

// A sale order re-dated from 1 to 5 December: an invoice of its customer typed with its customer
// order reference, the order's date beside it, follows where it named that order: unless the
// reference names another order of the customer dated 1 December too that the one rule prefers
// (saved first, of the same day), whose date it holds; another customer's invoice typed with the
// same reference and date names another customer's order and stays.
TEST_F(ConversionLinks, ATypedOrderReferencesDateFollowsTheOrdersRekeyWhereItNamesNoOtherOfThatDay)
{
    db::Connection& c = db.conn();
    const qint64 otherCustomer = db.addAccount(12001, QStringLiteral("Bilal Stores"));
    struct Case {
        const char* name;
        QDate otherOrder; // another order of the customer with the same reference; null none
        bool otherFirst;  // that one saved before the order re-dated
        const char* typed; // the typed invoice's date after the re-key
    };
    const Case cases[] = {
        {"no other order", {}, false, "05-12-2026"},
        {"another order of 2 December", QDate(2026, 12, 2), false, "05-12-2026"},
        {"another order of the same day, saved after", QDate(2026, 12, 1), false, "05-12-2026"},
        {"another order of the same day, saved before", QDate(2026, 12, 1), true, "01-12-2026"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        c.execute(QStringLiteral("DELETE FROM Transactions"));
        const qint64 before = k.otherFirst ? enter(c, 93) : 0;
        const qint64 order = enter(c, 93);
        const qint64 typed = enter(c, 32);
        const qint64 elsewhere = enter(c, 32);
        c.execute(QStringLiteral("UPDATE Transactions SET D1 = 'co-1', D1Date = '01-12-2026'"));
        c.execute(QStringLiteral("UPDATE Transactions SET partycode2 = ? WHERE TranNo = ?"), {otherCustomer, elsewhere});
        if (k.otherOrder.isValid())
            c.execute(QStringLiteral("UPDATE Transactions SET TranDate = ? WHERE TranNo = ?"),
                      {k.otherOrder, k.otherFirst ? before : enter(c, 93)});
        c.execute(QStringLiteral("UPDATE Transactions SET D1 = 'CO-1' WHERE TranType = 93"));
        resave(c, order, [](DocumentHeader& h) { h.tranDate = QDate(2026, 12, 5); });
        EXPECT_EQ(column(typed, QStringLiteral("D1Date")), QLatin1String(k.typed));
        EXPECT_EQ(column(elsewhere, QStringLiteral("D1Date")), "01-12-2026");
    }
}

// A refusal says what was written meanwhile, then that the search could not read it all.
TEST_F(ConversionLinks, ARefusalSaysMeanwhileWhereItReads)
{
    const ConversionPath named{{94, 7, 2, Relation::NamedBy}};
    const ConversionPath made{{32, 8, 4, Relation::ConvertedTo}};
    struct Case {
        std::vector<ConversionPath> paths;
        bool cut;
        const char* text;
    };
    const Case cases[] = {
        {{made}, false, "was converted to Sale Invoice No. 4 meanwhile elsewhere"},
        {{made, named}, true, "was converted to Sale Invoice No. 4 and is named by Delivery Challan No. 2 meanwhile "
                              "elsewhere, and goes with more than 498 other documents, too many to search them all"},
        {{}, true, "came to go with more than 500 other documents meanwhile elsewhere, too many to search them all"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(relationTextMeanwhile(c.paths, c.cut), QLatin1String(c.text));
}

// What the related-documents search asks of the book, on a customer who holds many documents of
// other kinds and years beside two challans: each statement goes by an index on what it asks (the
// serial a reference names, its kind and year; the key; the links), never by the party's every
// document; so do a delete's record of what named the deleted document and a re-key's carry.
TEST_F(ConversionLinks, TheRelatedDocumentsSearchGoesByTheSerialNamedNotByTheParty)
{
    db::Connection& c = db.conn();
    const qint64 dc = enter(c, 94);
    enter(c, 94);
    enter(c, 32);
    // Many invoices, receipts and orders of the customer, this year and the year before.
    c.execute(QStringLiteral("WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 600) "
                             "INSERT INTO Transactions (TranType, DocNo, TranDate, fyid, partycode, partycode2) "
                             "SELECT CASE k % 3 WHEN 0 THEN 32 WHEN 1 THEN 38 ELSE 93 END, 100 + k, '2026-12-01', "
                             "1 + k % 2, ?, ? FROM n"),
              {customer, customer});
    // Each statement as it runs, its values in it (a trigger's own statements aside).
    const auto trace = [](unsigned, void* context, void* statement, void* text) {
        if (QByteArray(static_cast<const char*>(text)).startsWith("--"))
            return 0;
        char* expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
        static_cast<QStringList*>(context)->append(QString::fromUtf8(expanded));
        sqlite3_free(expanded);
        return 0;
    };
    // Each plan of what `work` ran on Transactions, the statement after it.
    const auto plansOf = [&](const std::function<void()>& work) {
        QStringList statements;
        sqlite3_trace_v2(c.handle(), SQLITE_TRACE_STMT, trace, &statements);
        work();
        sqlite3_trace_v2(c.handle(), 0, nullptr, nullptr);
        QStringList plans;
        for (const QString& sql : statements) {
            if (!sql.contains(QStringLiteral("Transactions")))
                continue;
            QStringList steps;
            for (const auto& r : c.select(QStringLiteral("EXPLAIN QUERY PLAN ") + sql).rows)
                steps << r.back().toString();
            plans << steps.join(QStringLiteral("; ")) + QStringLiteral("  <- ") + sql;
        }
        return plans;
    };
    const auto expectIndexed = [](const QStringList& plans, int named) {
        int byName = 0;
        for (const QString& p : plans) {
            QString plan = p.left(p.indexOf(QStringLiteral("  <- ")));
            // The party's orders of one date, whichever of its typed references names: not its
            // every document.
            plan.remove(QStringLiteral("USING INDEX Transactions_PartyKind (partycode2=? AND TranType=? AND fyid=? AND "
                                       "Cancel=? AND TranDate=?)"));
            EXPECT_FALSE(plan.contains(QStringLiteral("Transactions_Party")) ||
                         plan.contains(QRegularExpression(QStringLiteral("SCAN (t|h|o|Transactions)\\b"))))
                << p.toStdString();
            // What names a serial (appdb::namedSerialSql).
            if (p.contains(QStringLiteral("THEN CAST(trim("))) {
                ++byName;
                EXPECT_TRUE(plan.contains(QRegularExpression(
                    QStringLiteral("USING INDEX Transactions_Names(D2|Text9|Text10) \\(<expr>=\\? AND TranType=\\? AND fyid=\\?\\)"))))
                    << p.toStdString();
            }
        }
        EXPECT_EQ(byName, named) << plans.join(u'\n').toStdString();
    };
    {
        SCOPED_TRACE("the challan's Convert Invoice");
        bool cut = true;
        const QStringList plans = plansOf([&] { relatedDocuments(c, dc, convertAgainKinds(challanToSaleInvoice()), &cut); });
        // What names a challan: an invoice's D.C. No., an order's mark of its challans.
        expectIndexed(plans, 2);
        EXPECT_FALSE(cut);
    }
    {
        SCOPED_TRACE("a delete's record and a re-key's carry");
        db::Transaction work(c);
        const QStringList plans = plansOf([&] {
            carryConversionMarks(c, {dc, 94, 1, customer, 1, 5, QDate(2026, 12, 1), QDate(2026, 12, 2)});
            forgetDeletedConversion(c, dc);
        });
        expectIndexed(plans, 4);
    }
    {
        // An invoice of the customer typed with the order's customer order reference, and the
        // order's date beside it.
        SCOPED_TRACE("a sale order's re-key");
        const qint64 order = enter(c, 93);
        const qint64 typed = enter(c, 32);
        c.execute(QStringLiteral("UPDATE Transactions SET D1 = 'CO-1', D1Date = '01-12-2026' WHERE TranNo IN (?, ?)"),
                  {order, typed});
        db::Transaction work(c);
        const QStringList plans =
            plansOf([&] { carryConversionMarks(c, {order, 93, 1, customer, 1, 5, QDate(2026, 12, 1), QDate(2026, 12, 2)}); });
        // What names an order by its serial: a challan's order number.
        expectIndexed(plans, 1);
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT D1Date FROM Transactions WHERE TranNo = ?"), {typed}).toString(),
                  "02-12-2026");
    }
}

// What a delete recorded of a reference goes when the holder's text in that column changes, in
// every column a route names a document in; a write of the same text keeps it.
TEST_F(ConversionLinks, AForgottenReferenceGoesWhenItsTextChanges)
{
    db::Connection& c = db.conn();
    const qint64 holder = enter(c, 93);
    QStringList columns;
    for (const ConversionReference& r : conversionReferences())
        columns << r.numberColumn;
    columns.removeDuplicates();
    EXPECT_EQ(columns.size(), 3);
    const auto recorded = [&c, holder](const QString& column) {
        return c.scalar(QStringLiteral("SELECT COUNT(*) FROM ForgottenReferences WHERE HolderTranNo = ? AND "
                                       "NumberColumn = ?"),
                        {holder, column})
            .toInt();
    };
    for (const QString& column : columns) {
        SCOPED_TRACE(column.toStdString());
        const auto write = [&](const QString& text) {
            c.execute(QStringLiteral("UPDATE Transactions SET %1 = ? WHERE TranNo = ?").arg(column), {text, holder});
        };
        write(QStringLiteral("1"));
        for (const QString& other : columns)
            c.execute(QStringLiteral("INSERT INTO ForgottenReferences (HolderTranNo, NumberColumn, DocNo) VALUES (?, ?, 1)"),
                      {holder, other});
        write(QStringLiteral("1"));
        EXPECT_EQ(recorded(column), 1);
        write(QStringLiteral("2"));
        EXPECT_EQ(recorded(column), 0);
        // The other columns' records stay.
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM ForgottenReferences WHERE HolderTranNo = ?"), {holder})
                      .toInt(),
                  2);
        c.execute(QStringLiteral("DELETE FROM ForgottenReferences"));
    }
}

TEST_F(ConversionLinks, TheUnCancelQuestionNamesEveryLiveConversion)
{
    db::Connection& c = db.conn();
    const qint64 dc = enter(c, 94);
    const qint64 first = convertDocument(c, challanToSaleInvoice(), dc, session, noon()).tranNo;
    resave(c, first, [](DocumentHeader& h) { h.cancel = true; });
    const qint64 second = convertDocument(c, challanToSaleInvoice(), dc, session, noon()).tranNo;
    const qint64 third = convertDocument(c, challanToSaleInvoice(), dc, session, noon(), {second}).tranNo;
    std::vector<qint64> asked;
    EXPECT_EQ(restoreConvertedQuestion(c, first, &asked),
              "Sale Invoice No. 1 was made from Delivery Challan No. 1, which was converted to Sale Invoice No. 2 and "
              "to Sale Invoice No. 3. Undo its cancellation all the same?");
    EXPECT_EQ(asked, (std::vector<qint64>{second, third}));
    EXPECT_EQ(column(dc, QStringLiteral("text10")), "3");
    resave(c, first, [](DocumentHeader& h) { h.cancel = false; }, asked);
    EXPECT_EQ(column(first, QStringLiteral("Cancel")), "0");
    EXPECT_EQ(column(dc, QStringLiteral("text10")), "3");
}

// A book written before the links: opened, it gets them from its marks and its references back,
// each the way it was made (an invoice's D.C. No. names the challan it was made from, or the
// challan made from it: the later document was made from the earlier), a challan's first invoice
// too (its mark names only the second); then a question asks them.
TEST_F(ConversionLinks, AnOldBooksLinksAreMadeFromItsMarksWhenItIsOpened)
{
    db::Connection& c = db.conn();
    const qint64 order = enter(c, 93);
    const qint64 dc = convertDocument(c, saleOrderToChallan(), order, session, noon()).tranNo;
    const qint64 inv1 = convertDocument(c, challanToSaleInvoice(), dc, session, noon()).tranNo;
    const qint64 inv2 = convertDocument(c, challanToSaleInvoice(), dc, session, noon(), {inv1}).tranNo;
    convertDocument(c, saleOrderToInvoice(), order, session, noon(), {inv1, inv2, dc});
    const qint64 inv = enter(c, 32);
    const qint64 dcFromInv = convertDocument(c, saleInvoiceToChallan(), inv, session, noon()).tranNo;
    const qint64 po = enter(c, 92);
    convertDocument(c, purchaseOrderToBill(), po, session, noon());
    enter(c, 22, column(po, QStringLiteral("DocNo")));
    const QStringList made = links(c);
    ASSERT_EQ(made, (QStringList{"93 1 > 94 1", "93 1 > 32 3", "94 1 > 32 1", "94 1 > 32 2", "32 4 > 94 2",
                                 "92 1 > 22 1"}));

    // The book as an older version left it: no table of links, of forgotten references, index of
    // the customer order references or of the serials references name, nor the trigger that ends
    // a forgotten reference when its text changes.
    c.execute(QStringLiteral("DROP TABLE ConversionLinks"));
    c.execute(QStringLiteral("DROP TABLE ForgottenReferences"));
    c.execute(QStringLiteral("DROP INDEX Transactions_OrderRef"));
    c.execute(QStringLiteral("DROP INDEX Transactions_NamesD2"));
    c.execute(QStringLiteral("DROP TRIGGER ForgottenReferences_Retyped"));
    c.execute(QStringLiteral("PRAGMA user_version = 13"));
    {
        db::Connection opened;
        appdb::openOrCreate(opened, db.path());
        EXPECT_EQ(opened.scalar(QStringLiteral("SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_master "
                                               "WHERE name IN ('ForgottenReferences', 'Transactions_OrderRef', "
                                               "'Transactions_NamesD2', 'ForgottenReferences_Retyped') ORDER BY name)"))
                      .toString(),
                  "ForgottenReferences ForgottenReferences_Retyped Transactions_NamesD2 Transactions_OrderRef");
        // The bill typed later with the order's number counts as made from it: the book cannot
        // tell a typed reference from a conversion's.
        EXPECT_EQ(links(opened), (QStringList{"93 1 > 94 1", "93 1 > 32 3", "94 1 > 32 1", "94 1 > 32 2",
                                              "32 4 > 94 2", "92 1 > 22 1", "92 1 > 22 2"}));
    }
    EXPECT_EQ(relationText(relatedDocuments(c, dcFromInv, 32)), "was made from Sale Invoice No. 4");
    EXPECT_EQ(relationText(relatedDocuments(c, order, 32)),
              "was converted to Sale Invoice No. 3 and to Delivery Challan No. 1, which was converted to Sale Invoice "
              "No. 1 and to Sale Invoice No. 2");
    // Opened again: nothing more to make.
    db::Connection again;
    appdb::openOrCreate(again, db.path());
    EXPECT_EQ(links(again).size(), 7);
}

// A book of the version before the keys of typed references: opened, each saved document's typed
// order reference is keyed to what the rule names today (of two orders of one reference, the one
// of its date; with no date, the live one saved first), one naming nothing is not; what was made
// from an order is not; from then on a re-date never moves it.
TEST_F(ConversionLinks, AnEarlierBooksTypedReferencesAreKeyedAsTheRuleNamesWhenItIsOpened)
{
    db::Connection& c = db.conn();
    const auto saleOrder = [&](const QDate& date) {
        const qint64 key = enter(c, 93);
        resave(c, key, [&](DocumentHeader& h) {
            h.d1 = QStringLiteral("CO-1");
            h.tranDate = date;
        });
        return key;
    };
    const auto invoice = [&](const QString& reference, const QString& date) {
        const qint64 key = enter(c, 32);
        resave(c, key, [&](DocumentHeader& h) {
            h.d1 = reference;
            h.d1Date = date;
        });
        return key;
    };
    const qint64 a = saleOrder(QDate(2026, 12, 1));
    const qint64 b = saleOrder(QDate(2026, 12, 8));
    const qint64 dated = invoice(QStringLiteral("co-1"), QStringLiteral("08-12-2026"));
    const qint64 undated = invoice(QStringLiteral("CO-1"), {});
    invoice(QStringLiteral("CO-9"), {});
    const qint64 made = convertDocument(c, saleOrderToInvoice(), b, session, noon(), {dated}).tranNo;
    const qint64 po = enter(c, 92);
    const qint64 bill = enter(c, 22, column(po, QStringLiteral("DocNo")));
    const auto keys = [](db::Connection& conn) {
        QStringList out;
        for (const auto& r : conn.select(QStringLiteral("SELECT HolderTranNo || '>' || NamedTranNo FROM TypedLinks ORDER "
                                                        "BY HolderTranNo"))
                                 .rows)
            out << r.at(0).toString();
        return out.join(u' ');
    };
    const QString expected = QStringLiteral("%1>%2 %3>%4 %5>%6").arg(dated).arg(b).arg(undated).arg(a).arg(bill).arg(po);
    ASSERT_EQ(keys(c), expected);
    ASSERT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM TypedLinks WHERE HolderTranNo = ?"), {made}).toInt(), 0);

    c.execute(QStringLiteral("DROP TABLE TypedLinks"));
    c.execute(QStringLiteral("PRAGMA user_version = 15"));
    {
        db::Connection opened;
        appdb::openOrCreate(opened, db.path());
        EXPECT_EQ(keys(opened), expected);
        EXPECT_EQ(opened.scalar(QStringLiteral("PRAGMA user_version")).toInt(), appdb::KeptVersion);
    }
    resave(c, b, [](DocumentHeader& h) { h.tranDate = QDate(2026, 12, 1); });
    EXPECT_EQ(keys(c), expected);
    EXPECT_EQ(column(dated, QStringLiteral("D1Date")), "01-12-2026");
}

// A seeded walk of a few hundred steps over the five routes: after every step, no source holds
// two live documents of one kind made from it (directly or through documents between) unless the
// user was asked about one when the other became live; and every source's mark names its newest
// live conversion. Another copy's step falls now and then between a question and its save.
TEST_F(ConversionLinks, ARandomWalkNeverLeavesTwoLiveConversionsUnasked)
{
    db::Connection& c = db.conn();
    std::mt19937 random(20261212);
    const auto pick = [&random](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    std::vector<std::pair<qint64, qint64>> made; // source, target, as converted and not deleted
    std::set<std::pair<qint64, qint64>> asked;   // pairs the user agreed to have live together
    const auto agree = [&asked](qint64 x, const std::vector<qint64>& beside) {
        for (qint64 y : beside)
            asked.insert({std::min(x, y), std::max(x, y)});
    };
    const auto all = [&c](const QString& where) {
        std::vector<qint64> out;
        for (const auto& r : c.select(QStringLiteral("SELECT TranNo FROM Transactions WHERE TranType IN (22, 32, 92, 93, "
                                                     "94) ") + where + QStringLiteral(" ORDER BY TranNo"))
                                 .rows)
            out.push_back(r.at(0).toLongLong());
        return out;
    };
    const auto kindOfDoc = [&c](qint64 t) {
        return int(c.scalar(QStringLiteral("SELECT TranType FROM Transactions WHERE TranNo = ?"), {t}).toLongLong());
    };
    int converted = 0, refused = 0, restored = 0;
    // What the cancel's or delete's question names: the live invoices or bills going with it.
    const auto removalAsked = [&c, &kindOfDoc](qint64 x) {
        const ConversionRoute* guard = removalGuard(kindOfDoc(x));
        if (!guard)
            return std::vector<qint64>();
        bool cut = false;
        const auto found = relatedDocuments(c, x, convertAgainKinds(*guard), &cut);
        return askedKeys(found, cut);
    };

    std::function<void(bool)> step = [&](bool mayInterleave) {
        // Another copy's step between a question and its save, now and then.
        const auto meanwhile = [&] {
            if (mayInterleave && pick(3) == 0)
                step(false);
        };
        switch (pick(10)) {
        case 0:
        case 1: {
            const int kinds[] = {93, 94, 32, 92};
            enter(c, kinds[pick(4)]);
            break;
        }
        case 2:
        case 3:
        case 4: {
            const std::vector<qint64> docs = all(QString());
            if (docs.empty())
                break;
            const qint64 s = docs[pick(docs.size())];
            std::vector<const ConversionRoute*> from;
            for (const ConversionRoute* r : conversionRoutes())
                if (r->source->tranType == kindOfDoc(s))
                    from.push_back(r);
            if (from.empty())
                break;
            const ConversionRoute& r = *from[pick(from.size())];
            bool cut = false;
            const auto found = relatedDocuments(c, s, convertAgainKinds(r), &cut);
            const std::vector<qint64> beside = askedKeys(found, cut);
            meanwhile();
            try {
                const qint64 t = convertDocument(c, r, s, session, noon(), beside).tranNo;
                made.push_back({s, t});
                agree(t, beside);
                ++converted;
            } catch (const ConversionRefused&) {
                ++refused;
            }
            break;
        }
        case 5: {
            const std::vector<qint64> live = all(QStringLiteral("AND Cancel = 0"));
            if (live.empty())
                break;
            const qint64 x = live[pick(live.size())];
            const std::vector<qint64> beside = removalAsked(x);
            meanwhile();
            try {
                resave(c, x, [](DocumentHeader& h) { h.cancel = true; }, {}, beside);
            } catch (const PostingRefused&) {
                ++refused;
            }
            break;
        }
        case 6:
        case 7: {
            const std::vector<qint64> cancelled = all(QStringLiteral("AND Cancel <> 0"));
            if (cancelled.empty())
                break;
            const qint64 x = cancelled[pick(cancelled.size())];
            std::vector<qint64> beside;
            restoreConvertedQuestion(c, x, &beside);
            meanwhile();
            try {
                resave(c, x, [](DocumentHeader& h) { h.cancel = false; }, beside);
                agree(x, beside);
                ++restored;
            } catch (const PostingRefused&) {
                ++refused;
            }
            break;
        }
        case 8: {
            const std::vector<qint64> docs = all(QString());
            if (docs.empty())
                break;
            const qint64 x = docs[pick(docs.size())];
            const std::vector<qint64> beside = removalAsked(x);
            meanwhile();
            try {
                deleteDocument(c, x, beside);
                std::erase_if(made, [x](const auto& m) { return m.first == x || m.second == x; });
            } catch (const PostingRefused&) {
                ++refused;
            }
            break;
        }
        default: {
            const std::vector<qint64> docs = all(QString());
            if (docs.empty())
                break;
            const qint64 x = docs[pick(docs.size())];
            const qint64 serial = nextDocNo(c, kindNumbered(kindOfDoc(x)), 1) + qint64(pick(3));
            const QDate date = QDate(2026, 11, 1).addDays(qint64(pick(40)));
            resave(c, x, [&](DocumentHeader& h) {
                h.docNo = serial;
                h.tranDate = date;
            });
        }
        }
    };

    for (int i = 0; i < 300; ++i) {
        step(true);
        // Every source's live documents of one kind, made from it or from what was made from it.
        QStringList unasked;
        std::map<qint64, std::vector<qint64>> next;
        for (const auto& [s, t] : made)
            next[s].push_back(t);
        for (const auto& [source, targets] : next) {
            std::map<int, std::vector<qint64>> live;
            std::vector<qint64> pending = targets;
            std::set<qint64> seen;
            while (!pending.empty()) {
                const qint64 t = pending.back();
                pending.pop_back();
                if (!seen.insert(t).second)
                    continue;
                if (column(t, QStringLiteral("Cancel")) == "0")
                    live[kindOfDoc(t)].push_back(t);
                for (qint64 n : next[t])
                    pending.push_back(n);
            }
            for (const auto& [kind, docs] : live)
                for (std::size_t x = 0; x < docs.size(); ++x)
                    for (std::size_t y = x + 1; y < docs.size(); ++y)
                        if (!asked.count({std::min(docs[x], docs[y]), std::max(docs[x], docs[y])}))
                            unasked << QStringLiteral("%1: %2 and %3").arg(source).arg(docs[x]).arg(docs[y]);
        }
        ASSERT_EQ(unasked, QStringList()) << "step " << i;
        // Each mark names the newest live document of its kind linked to its source.
        QStringList wrong;
        for (const ConversionRoute* r : conversionRoutes())
            for (const auto& row :
                 c.select(QStringLiteral("SELECT s.TranNo, s.%1, (SELECT t.DocNo FROM ConversionLinks l JOIN "
                                         "Transactions t ON t.TranNo = l.TargetTranNo WHERE l.SourceTranNo = s.TranNo "
                                         "AND t.TranType = ? AND t.Cancel = 0 ORDER BY t.TranNo DESC LIMIT 1) FROM "
                                         "Transactions s WHERE s.TranType = ?")
                              .arg(r->markNumberColumn),
                          {r->target->tranType, r->source->tranType})
                     .rows)
                if (!row.at(2).isNull() && row.at(1).toString() != row.at(2).toString())
                    wrong << QStringLiteral("%1 names %2, not %3")
                                 .arg(row.at(0).toString(), row.at(1).toString(), row.at(2).toString());
        ASSERT_EQ(wrong, QStringList()) << "step " << i;
    }
    // The walk went everywhere it should.
    EXPECT_GT(converted, 50);
    EXPECT_GT(restored, 5);
    EXPECT_GT(refused, 0);
}

} // namespace

// A document made from an order names that order, whatever its reference box was retyped to: the
// question of the order its box now reads does not name it, as the order tracking does not count
// it there; a document typed by hand with that reference still does.
TEST_F(ConversionLinks, ADocumentMadeFromAnOrderIsNotNamedByTheReferenceRetypedInIt)
{
    db::Connection& c = db.conn();
    struct Case {
        const char* name;
        int orderKind, holderKind;
        const ConversionRoute& (*route)();
        QString column;
        const char* first;  // the first order's question
        const char* second; // the second order's question
    };
    const Case cases[] = {
        {"bill", 92, 22, purchaseOrderToBill, QStringLiteral("D2"), "was converted to Purchase Bill No. 1",
         "is named by Purchase Bill No. 2"},
        {"invoice", 93, 32, saleOrderToInvoice, QStringLiteral("D1"), "was converted to Sale Invoice No. 1",
         "is named by Sale Invoice No. 2"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const bool bySerial = k.orderKind == 92;
        const qint64 first = enter(c, k.orderKind);
        const qint64 second = enter(c, k.orderKind);
        if (!bySerial) {
            resave(c, first, [](DocumentHeader& h) { h.d1 = QStringLiteral("CO-1"); });
            resave(c, second, [](DocumentHeader& h) { h.d1 = QStringLiteral("CO-2"); });
        }
        const QString secondRef = bySerial ? column(second, QStringLiteral("DocNo")) : QStringLiteral("CO-2");
        const qint64 made = convertDocument(c, k.route(), first, session, noon()).tranNo;
        resave(c, made, [&](DocumentHeader& h) { (bySerial ? h.d2 : h.d1) = secondRef; });
        ASSERT_EQ(column(made, k.column), secondRef);
        const qint64 typed = enter(c, k.holderKind);
        resave(c, typed, [&](DocumentHeader& h) { (bySerial ? h.d2 : h.d1) = secondRef; });

        EXPECT_EQ(relationText(relatedDocuments(c, first, k.holderKind)), k.first);
        EXPECT_EQ(relationText(relatedDocuments(c, second, k.holderKind)), k.second);
        EXPECT_EQ(pathEnds(relatedDocuments(c, made, k.orderKind)), std::vector<qint64>{first});
    }
}

// Orders 4 and 5 of one party: the document made from order 4 with its order number typed over
// as 5, the one made from order 5, one of the party typed with 5, and one of another party typed
// with 5. Order 5's re-key (to 8, dated 5 December) and its delete reach exactly what the one
// naming rule says names it: the one made from it and the party's typed one, never the one made
// from order 4 nor the other party's; the delete records of what named it what its question named.
TEST_F(ConversionLinks, AReKeyAndADeleteReachWhatTheNamingRuleNames)
{
    db::Connection& c = db.conn();
    const qint64 otherCustomer = db.addAccount(12001, QStringLiteral("Bilal Stores"));
    const qint64 otherVendor = db.addAccount(21001, QStringLiteral("Lahore Traders"));
    struct Case {
        const char* name;
        int orderKind, holderKind;
        const ConversionRoute& (*route)();
        bool deleting;
        const char* holders; // after the re-key: each holder's order number and date
    };
    const char* rekeyed = "made from 4: 5 01-12-2026\nmade from 5: 8 05-12-2026\ntyped: 8 05-12-2026\n"
                          "another party's: 5 01-12-2026";
    const Case cases[] = {
        {"purchase order re-keyed", 92, 22, purchaseOrderToBill, false, rekeyed},
        {"purchase order deleted", 92, 22, purchaseOrderToBill, true, ""},
        {"sale order re-keyed, its challans", 93, 94, saleOrderToChallan, false, rekeyed},
        {"sale order deleted, its challans", 93, 94, saleOrderToChallan, true, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        c.execute(QStringLiteral("DELETE FROM Transactions"));
        c.execute(QStringLiteral("DELETE FROM ForgottenReferences"));
        const qint64 first = enter(c, k.orderKind, {}, 4);
        const qint64 second = enter(c, k.orderKind, {}, 5);
        const qint64 fromFirst = convertDocument(c, k.route(), first, session, noon()).tranNo;
        resave(c, fromFirst, [](DocumentHeader& h) { h.d2 = QStringLiteral("5"); });
        const qint64 fromSecond = convertDocument(c, k.route(), second, session, noon()).tranNo;
        const qint64 typed = enter(c, k.holderKind, QStringLiteral("5"));
        const qint64 elsewhere = enter(c, k.holderKind, QStringLiteral("5"));
        resave(c, elsewhere, [&](DocumentHeader& h) {
            const qint64 to = h.partyCode2 == vendor ? otherVendor : otherCustomer;
            if (h.partyCode == h.partyCode2)
                h.partyCode = to;
            h.partyCode2 = to;
        });
        const std::map<qint64, QString> labels{{fromFirst, QStringLiteral("made from 4")},
                                               {fromSecond, QStringLiteral("made from 5")},
                                               {typed, QStringLiteral("typed")},
                                               {elsewhere, QStringLiteral("another party's")}};
        const auto named = [&labels](std::vector<qint64> keys) {
            std::sort(keys.begin(), keys.end());
            QStringList out;
            for (qint64 key : keys)
                out << (labels.count(key) ? labels.at(key) : QString::number(key));
            return out.join(QStringLiteral(", "));
        };
        if (!k.deleting) {
            resave(c, second, [](DocumentHeader& h) {
                h.docNo = 8;
                h.tranDate = QDate(2026, 12, 5);
            });
            QStringList holders;
            for (const auto& [key, label] : labels)
                holders << QStringLiteral("%1: %2 %3").arg(label, column(key, QStringLiteral("D2")),
                                                            column(key, QStringLiteral("D2Date")));
            EXPECT_EQ(holders.join(u'\n'), QString::fromLatin1(k.holders));
            continue;
        }
        bool cut = false;
        const std::vector<ConversionPath> asked =
            relatedDocuments(c, second, convertAgainKinds(*removalGuard(k.orderKind)), &cut);
        ASSERT_FALSE(cut);
        EXPECT_EQ(named(pathEnds(asked)), "made from 5, typed");
        deleteDocument(c, second, askedKeys(asked, cut));
        std::vector<qint64> recorded;
        for (const auto& r : c.select(QStringLiteral("SELECT HolderTranNo FROM ForgottenReferences WHERE DocNo = 5")).rows)
            recorded.push_back(r.at(0).toLongLong());
        EXPECT_EQ(named(recorded), named(pathEnds(asked)));
    }
}

// What a typed order reference names at its save stays named by key, whatever happens to the
// orders after: Retail Mart's sale orders A (CO-1 of 1 December, saved first) and B (CO-1 of 8
// December), and invoice X typed CO-1 Dated 08-12-2026 (it names B); Karachi Traders' purchase
// order P (No. 1) and bill Y typed 1 Dated 01-12-2026. Each history, then what each reader
// finds: what the holder names (as the trackings and look-ups read it), whether the book keeps it
// by key, its reference and date as stored (a re-key's carry), and which order's question (its
// convert, cancel and delete questions) names it.
TEST_F(ConversionLinks, WhatATypedReferenceNamedAtItsSaveStaysNamed)
{
    db::Connection& c = db.conn();
    std::map<QString, qint64> orders;
    qint64 holder = 0;
    bool sale = true;
    const auto order = [&](const QString& label, int kind, const QString& reference, const QDate& date, qint64 docNo = 0) {
        const qint64 key = enter(c, kind, {}, docNo);
        resave(c, key, [&](DocumentHeader& h) {
            h.d1 = reference;
            h.tranDate = date;
        });
        orders[label] = key;
        return key;
    };
    const auto typeInto = [&](qint64 key, const QString& reference, const QString& date) {
        resave(c, key, [&](DocumentHeader& h) {
            (sale ? h.d1 : h.d2) = reference;
            (sale ? h.d1Date : h.d2Date) = date;
        });
    };
    const auto redate = [&](const QString& label, const QDate& date) {
        resave(c, orders.at(label), [&](DocumentHeader& h) { h.tranDate = date; });
    };
    // Each with the question its window asks answered Yes.
    const auto cancel = [&](const QString& label, bool cancelled) {
        const qint64 key = orders.at(label);
        bool cut = false;
        std::vector<qint64> restoring, removing;
        if (cancelled)
            removing = askedKeys(relatedDocuments(c, key, convertAgainKinds(*removalGuard(sale ? 93 : 92)), &cut), cut);
        else
            restoreConvertedQuestion(c, key, &restoring);
        resave(c, key, [&](DocumentHeader& h) { h.cancel = cancelled; }, restoring, removing);
    };
    const auto remove = [&](const QString& label) {
        bool cut = false;
        const qint64 key = orders.at(label);
        const auto asked = relatedDocuments(c, key, convertAgainKinds(*removalGuard(sale ? 93 : 92)), &cut);
        deleteDocument(c, key, askedKeys(asked, cut));
        orders.erase(label);
    };
    const QDate first(2026, 12, 1), eighth(2026, 12, 8);
    struct Case {
        const char* name;
        bool sale;
        std::function<void()> history; // after the orders and the holder
        const char* named;  // the order the holder names; "" none
        bool keyed;         // the book keeps what it names by key
        const char* stored; // its reference and date
        const char* asked;  // the orders whose question names it
    };
    const Case cases[] = {
        {"as saved", true, [] {}, "B", true, "CO-1 08-12-2026", "B"},
        {"B re-dated onto A's day", true, [&] { redate("B", first); }, "B", true, "CO-1 01-12-2026", "B"},
        {"B re-dated onto A's day and back", true, [&] { redate("B", first); redate("B", eighth); }, "B", true,
         "CO-1 08-12-2026", "B"},
        {"A re-dated onto B's day", true, [&] { redate("A", eighth); }, "B", true, "CO-1 08-12-2026", "B"},
        {"B given another reference", true,
         [&] { resave(c, orders.at("B"), [](DocumentHeader& h) { h.d1 = QStringLiteral("CO-1X"); }); }, "B", true,
         "CO-1X 08-12-2026", "B"},
        {"B cancelled", true, [&] { cancel("B", true); }, "B", true, "CO-1 08-12-2026", "B"},
        {"B cancelled and brought back", true, [&] { cancel("B", true); cancel("B", false); }, "B", true,
         "CO-1 08-12-2026", "B"},
        {"B deleted: the text names the live one saved first", true, [&] { remove("B"); }, "A", false,
         "CO-1 08-12-2026", "A"},
        {"B deleted and entered again", true, [&] { remove("B"); order("B2", 93, QStringLiteral("CO-1"), eighth); },
         "B2", false, "CO-1 08-12-2026", "B2"},
        {"X typed again with A's date", true, [&] { typeInto(holder, QStringLiteral("CO-1"), QStringLiteral("01-12-2026")); },
         "A", true, "CO-1 01-12-2026", "A"},
        {"A cancelled, X typed again with no date: the live one", true,
         [&] {
             cancel("A", true);
             typeInto(holder, QStringLiteral("CO-1"), {});
         },
         "B", true, "CO-1 ", "B"},
        {"a late order after the typed supply", true,
         [&] {
             typeInto(holder, QStringLiteral("CO-9"), {});
             order("C", 93, QStringLiteral("CO-9"), eighth);
         },
         "C", false, "CO-9 ", "C"},
        {"a late order, the supply saved again", true,
         [&] {
             typeInto(holder, QStringLiteral("CO-9"), {});
             order("C", 93, QStringLiteral("CO-9"), eighth);
             resave(c, holder, [](DocumentHeader& h) { h.desc = QStringLiteral("again"); });
             order("D", 93, QStringLiteral("CO-9"), eighth);
             cancel("C", true);
         },
         "C", true, "CO-9 ", "C"},
        {"P re-keyed, its serial taken again", false,
         [&] {
             resave(c, orders.at("P"), [](DocumentHeader& h) {
                 h.docNo = 7;
                 h.tranDate = QDate(2026, 12, 9);
             });
             order("Q", 92, {}, first, 1);
         },
         "P", true, "7 09-12-2026", "P"},
        {"P deleted, its serial taken again", false, [&] { remove("P"); order("Q", 92, {}, first, 1); }, "", false,
         "1 01-12-2026", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        c.execute(QStringLiteral("DELETE FROM Transactions"));
        c.execute(QStringLiteral("DELETE FROM ForgottenReferences"));
        orders.clear();
        sale = k.sale;
        if (sale) {
            order("A", 93, QStringLiteral("CO-1"), first);
            order("B", 93, QStringLiteral("CO-1"), eighth);
            holder = enter(c, 32);
            typeInto(holder, QStringLiteral("CO-1"), QStringLiteral("08-12-2026"));
        } else {
            order("P", 92, {}, first, 1);
            holder = enter(c, 22, QStringLiteral("1"));
        }
        k.history();
        const TypedReference& ref = sale ? saleOrderReference() : purchaseOrderReference();
        QStringList named;
        const SqlPart pairs = namedDocumentsSql(ref, {QStringLiteral("h.TranNo = ?"), {holder}}, {});
        for (const auto& r : c.select(QStringLiteral("SELECT NamedTranNo FROM (%1)").arg(pairs.sql), pairs.params).rows)
            for (const auto& [label, key] : orders)
                if (key == r.at(0).toLongLong())
                    named << label;
        EXPECT_EQ(named.join(QStringLiteral(", ")), QLatin1String(k.named));
        const QVariant keyed = c.scalar(QStringLiteral("SELECT NamedTranNo FROM TypedLinks WHERE HolderTranNo = ?"), {holder});
        EXPECT_EQ(!keyed.isNull(), k.keyed);
        if (k.keyed) {
            EXPECT_EQ(keyed.toLongLong(), orders[QString::fromLatin1(k.named)]);
        }
        EXPECT_EQ(column(holder, sale ? QStringLiteral("D1 || ' ' || D1Date") : QStringLiteral("D2 || ' ' || D2Date")),
                  QLatin1String(k.stored));
        QStringList asked;
        for (const auto& [label, key] : orders)
            if (const std::vector<qint64> ends = pathEnds(relatedDocuments(c, key, {32, 22}));
                std::find(ends.begin(), ends.end(), holder) != ends.end())
                asked << label;
        EXPECT_EQ(asked.join(QStringLiteral(", ")), QLatin1String(k.asked));
    }
}

// The question says what was made from each document with that document: what was made from
// the order is said of the order, never after the clause of a challan made from it. A document
// whose own conversions are said comes after the others of its verb, so that its clause runs to
// the end; a clause that something follows is closed in brackets.
TEST_F(ConversionLinks, TheQuestionSaysEachDocumentsOwnConversionsWithIt)
{
    db::Connection& c = db.conn();
    // Converted again with the user's leave, as a Yes to the question gives it.
    const auto convert = [&](const ConversionRoute& r, qint64 from) {
        return convertDocument(c, r, from, session, noon(), pathEnds(relatedDocuments(c, from, convertAgainKinds(r))))
            .tranNo;
    };
    const auto asked = [&](const ConversionRoute& r, qint64 source) {
        return convertAgainQuestion(r, relatedDocuments(c, source, convertAgainKinds(r)));
    };
    const qint64 order = enter(c, 93);
    convert(saleOrderToInvoice(), order); // Sale Invoice No. 1
    convert(saleOrderToInvoice(), order); // 2
    const qint64 challan1 = convert(saleOrderToChallan(), order);
    convert(challanToSaleInvoice(), challan1); // 3
    const qint64 invoice4 = convert(challanToSaleInvoice(), challan1);
    convert(saleInvoiceToChallan(), invoice4); // Delivery Challan No. 2
    const qint64 challan3 = convert(saleInvoiceToChallan(), invoice4);
    convert(saleOrderToInvoice(), order); // 5
    convert(saleOrderToInvoice(), order); // 6
    convert(challanToSaleInvoice(), challan3); // 7
    EXPECT_EQ(asked(saleOrderToChallan(), order),
              "This sale order was converted to Sale Invoice No. 1 and to Sale Invoice No. 2 and to Sale Invoice No. 5 "
              "and to Sale Invoice No. 6 and to Delivery Challan No. 1, which was converted to Sale Invoice No. 3 and to "
              "Sale Invoice No. 4, which was converted to Delivery Challan No. 2 and to Delivery Challan No. 3, which "
              "was converted to Sale Invoice No. 7. Convert it again?");
    // A second challan of the order with an invoice of its own: the first one's clause, which
    // the second follows, in brackets, and the second's, which the count of the others not named
    // follows, too.
    convert(challanToSaleInvoice(), convert(saleOrderToChallan(), order)); // Delivery Challan No. 4, Sale Invoice No. 8
    EXPECT_EQ(asked(saleOrderToChallan(), order),
              "This sale order was converted to Sale Invoice No. 1 and to Sale Invoice No. 2 and to Sale Invoice No. 5 "
              "and to Sale Invoice No. 6 and to Delivery Challan No. 1 (which was converted to Sale Invoice No. 3 and to "
              "Sale Invoice No. 4, which was converted to Delivery Challan No. 2) and to Delivery Challan No. 4 (which "
              "was converted to Sale Invoice No. 8), and goes with 2 other documents. Convert it again?");
    // Asked of a challan further down: what it was made from, and what was made from each of those.
    EXPECT_EQ(asked(challanToSaleInvoice(), challan3),
              "This delivery challan was converted to Sale Invoice No. 7 and was made from Sale Invoice No. 4, which was "
              "made from Delivery Challan No. 1, which was converted to Sale Invoice No. 3 and was made from Sale Order "
              "No. 1, which was converted to Sale Invoice No. 1 and to Sale Invoice No. 2 and to Sale Invoice No. 5 and "
              "to Sale Invoice No. 6 and to Delivery Challan No. 4, which was converted to Sale Invoice No. 8. Convert it "
              "again?");
}

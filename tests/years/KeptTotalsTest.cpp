// The kept totals never disagree with the lines: random saves, edits, cancels, deletes,
// conversions, vouchers, year saves, clears, carry-forwards and running-balance stores through
// the program's own rules, each followed by a comparison of every total with a fresh sum over
// the lines, and of every stored running balance not named stale with a fresh running sum.

#include "db/KeptTotals.h"
#include "fixtures/TestDatabase.h"
#include "reports/accounts/LedgerRules.h"
#include "reports/inventory/MultiBinRules.h"
#include "shell/ShellRules.h"
#include "shell/StockBalance.h"
#include "vouchers/common/ConversionRules.h"
#include "vouchers/common/DocumentKind.h"
#include "vouchers/common/InvoiceRules.h"
#include "vouchers/common/Posting.h"
#include "years/CarryForward.h"
#include "years/YearEntries.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace vouchers;

namespace {

// The fixture seeds one book with two customers, two vendors, two items and a second stock
// location, and its generators build random documents without posting them. The tests decide what
// is saved. All generators share one random engine, so adding, removing or reordering a single
// draw changes every later document in the same test.
class KeptTotalsRandomTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        customers = {db.addAccount(12001, QStringLiteral("Retail Mart")), db.addAccount(12001, QStringLiteral("Corner Shop"))};
        vendors = {db.addAccount(21001, QStringLiteral("Karachi Mills")), db.addAccount(21001, QStringLiteral("Lahore Mills"))};
        items = {db.addItem(QStringLiteral("SOAP01"), QStringLiteral("Soap"), 12, text::Money::fromRaw(4000000),
                            text::Money::fromRaw(4800000)),
                 db.addItem(QStringLiteral("TEA01"), QStringLiteral("Tea"), 6, text::Money::fromRaw(1500000),
                            text::Money::fromRaw(1800000))};
        // someInvoice draws location 1 or 2, and this insert supplies number 2.
        db.conn().execute(QStringLiteral("INSERT INTO StockLocation (LocationID, LocationName, Description) "
                                         "VALUES (2, 'Back Store', '')"));
        // Only the conversion step reads the session. Its dates span the same year someDay draws
        // from, so a converted document belongs to year 1 like its source.
        session.fyid = 1;
        session.fyStart = QDate(2026, 7, 1);
        session.fyEnd = QDate(2027, 6, 30);
        session.user = 1;
        session.currencySymbol = QStringLiteral("Rs.");
    }

    // The vector must not be empty, since the remainder by a size of zero is undefined; callers
    // with a list that may be empty test it first. The result refers into the vector, so a caller
    // passing a temporary must copy the value within the same statement, as someBill does.
    template <typename T> const T& pick(const std::vector<T>& v) { return v[std::size_t(rng() % v.size())]; }

    // The offset runs from 0 to 364, which gives 2026-07-01 to 2027-06-30, the whole of year 1 and
    // no day outside it.
    QDate someDay() { return QDate(2026, 7, 1).addDays(int(rng() % 365)); }

    // Quantities that do not add up exactly in binary.
    double someQuantity()
    {
        // The values 3 and 2.5 are exact in binary and the others are not, so running sums mix
        // both sorts. The remainder below must match the number of entries here.
        static const double q[] = {5.42, 0.4167, 1.0 / 12.0, 3, 0.1, 2.5, 7.3333};
        return q[rng() % 7];
    }

    // Builds an uncancelled sale of one to three lines whose header amount, two ledger sides and
    // aging row all carry the same total. The stock lines get no flow id here; an edit puts one in
    // afterwards to keep a stored line.
    PostedDocument someInvoice(qint64 docNo)
    {
        PostedDocument d;
        DocumentHeader& h = d.header;
        h.docNo = docNo;
        h.tranDate = someDay();
        h.dueDate = h.tranDate;
        h.tranType = saleInvoiceKind().tranType;
        h.partyCode = DefaultSalesAccount;
        h.partyCode2 = pick(customers);
        h.locationFrom = h.locationTo = 1 + qint64(rng() % 2);
        h.fyid = 1;
        h.user = 1;
        h.time = QDateTime(h.tranDate, QTime(9, 0));
        text::Money total;
        const int n = 1 + int(rng() % 3);
        for (int i = 0; i < n; ++i) {
            StockLine l;
            l.itemCode = pick(items);
            l.itemName = QStringLiteral("Item");
            l.quantity = someQuantity();
            l.crtn = l.quantity;
            l.unit = QStringLiteral("Crtns");
            l.rate = text::Money::fromRaw(qint64(1 + rng() % 500) * 10000);
            // The value is drawn on its own and is not quantity times rate. The ledger and aging
            // amounts therefore follow from the line values alone.
            l.itemValue = l.grossAmt = text::Money::fromRaw(qint64(1 + rng() % 90000) * 100);
            l.packPcs = 12;
            total += l.itemValue;
            d.lines.push_back(l);
        }
        // Nothing is settled yet, so the balance starts equal to the amount.
        h.trAmount = h.balance = total;
        d.ledger = {{h.partyCode2, QStringLiteral("Customer"), QStringLiteral("Sale"), true, total},
                    {DefaultSalesAccount, QStringLiteral("Sales"), QStringLiteral("Sale"), false, total}};
        // The invoice's own aging row, which its receipts settle.
        AgingLine a;
        a.docNo = docNo;
        a.tranDate = h.tranDate;
        a.partyCode = h.partyCode2;
        a.tranType = h.tranType;
        a.trAmount = total;
        a.fyid = 1;
        d.aging.push_back(a);
        return d;
    }

    // A bill whose vendor's invoice number may be another bill's in other letters, or none.
    PostedDocument someBill(qint64 docNo)
    {
        // A bill has ledger lines and an aging row but no stock lines, so it moves account totals
        // and payables and leaves item quantities alone.
        PostedDocument d;
        DocumentHeader& h = d.header;
        h.docNo = docNo;
        h.tranDate = someDay();
        // The due date falls 0 to 39 days later and may pass the end of the year: a bill of
        // 2027-06-30 can be due as late as 2027-08-08.
        h.dueDate = h.tranDate.addDays(int(rng() % 40));
        h.tranType = purchaseBillKind().tranType;
        h.partyCode2 = pick(vendors);
        h.fyid = 1;
        h.user = 1;
        h.time = QDateTime(h.tranDate, QTime(9, 0));
        const text::Money total = text::Money::fromRaw(qint64(1 + rng() % 90000) * 100);
        h.trAmount = h.balance = total;
        d.ledger = {{DefaultSalesAccount, QStringLiteral("Purchases"), QStringLiteral("Bill"), true, total},
                    {h.partyCode2, QStringLiteral("Vendor"), QStringLiteral("Bill"), false, total}};
        AgingLine a;
        a.docNo = docNo;
        // K-1 and k-1 differ only in case, and the null string stands for a bill without a number.
        // The chosen string is copied into the row before the temporary vector is destroyed.
        a.vendorInvNo = pick(std::vector<QString>{QStringLiteral("K-1"), QStringLiteral("k-1"), QString(), QStringLiteral("K-2")});
        a.tranDate = h.tranDate;
        a.partyCode = h.partyCode2;
        a.tranType = h.tranType;
        a.trAmount = total;
        a.fyid = 1;
        d.aging.push_back(a);
        return d;
    }

    // A receipt (payment) settling one to three of the invoices (bills) `ledger` holds in year 1,
    // a part, the whole or more of each, cancelled now and then.
    PostedDocument someSettlement(AgingLedger ledger)
    {
        const bool payables = ledger == AgingLedger::Payables;
        PostedDocument d;
        DocumentHeader& h = d.header;
        // The number is used up even when there is nothing to settle, so the settlement numbers
        // can have gaps.
        h.docNo = ++settlements;
        h.tranDate = someDay();
        h.dueDate = h.tranDate;
        h.tranType = payables ? 28 : 38;
        h.fyid = 1;
        h.user = 1;
        h.cancel = rng() % 6 == 0;
        h.time = QDateTime(h.tranDate, QTime(12, 0));
        // Both ledgers go through one query. Receivables have no vendor number, so an empty
        // literal takes that column's place and the amount stays at index 4 either way. The fixed
        // order by Serial makes a random row number mean the same row on each run.
        const auto open = db.conn().select(
            QStringLiteral("SELECT DocNo, TranDate, PartyCode, %1, TrAmount FROM %2 WHERE TranType IN (11, %3) "
                           "ORDER BY Serial")
                .arg(payables ? QStringLiteral("VendorInvNo") : QStringLiteral("''"),
                     payables ? QStringLiteral("AgingCr") : QStringLiteral("AgingDr"),
                     payables ? QStringLiteral("21, 22") : QStringLiteral("31, 32")));
        // A document without aging rows tells the caller that there was nothing to settle. Callers
        // must test for it before posting, because the party and the ledger lines are not filled
        // in either.
        if (open.rows.empty())
            return d;
        // The first row drawn fixes the party. Later draws that belong to another party are
        // dropped, so a settlement has one to three lines, and the same invoice can come up twice
        // in it.
        const auto& first = open.rows[std::size_t(rng() % open.rows.size())];
        h.partyCode2 = first[2].toLongLong();
        text::Money total;
        const int n = 1 + int(rng() % 3);
        for (int i = 0; i < n; ++i) {
            const auto& r = i == 0 ? first : open.rows[std::size_t(rng() % open.rows.size())];
            if (r[2].toLongLong() != h.partyCode2)
                continue;
            AgingLine a;
            a.docNo = r[0].toLongLong();
            a.tranDate = r[1].toDate();
            a.partyCode = h.partyCode2;
            a.tranType = h.tranType;
            a.vendorInvNo = r[3].toString();
            const qint64 whole = r[4].toLongLong();
            // The whole of it, a part or more.
            const int share = int(rng() % 3);
            // Share 0 pays the whole, 1 pays four tenths and 2 pays thirteen tenths, the last two
            // rounded down to a multiple of 100 raw. For a whole of 12300 that is 4900 or 15900.
            // The floor of 100 keeps a tiny invoice from giving a zero payment: 100 at four tenths
            // would round to 0.
            a.payment = text::Money::fromRaw(share == 0 ? whole
                                                        : std::max<qint64>(100, whole * (share == 1 ? 4 : 13) / 10 / 100 * 100));
            // Only a part or an overpayment can carry a discount, one time in three. A whole
            // payment has none, so it can bring an invoice to exactly its amount, which is one of
            // the balances the random test must see.
            a.discount = share == 0 || rng() % 3 ? text::Money() : text::Money::fromRaw(100);
            a.totPayment = a.payment + a.discount;
            a.fyid = 1;
            total += a.totPayment;
            d.aging.push_back(a);
        }
        // A receipt debits cash and credits the party, and a payment does the reverse; the same
        // flag turns both sides, so the entry balances.
        d.ledger = {{10001001, QStringLiteral("Cash"), QStringLiteral("Settled"), !payables, total},
                    {h.partyCode2, QStringLiteral("Party"), QStringLiteral("Settled"), payables, total}};
        return d;
    }

    // Puts one amount on a customer and the same amount on the opposite side of cash, so the
    // voucher balances. Each call takes the next journal number, which a caller that saves an
    // existing journal again has to set back.
    LedgerVoucher someJournal()
    {
        LedgerVoucher v;
        v.header.docNo = ++journals;
        v.header.tranDate = someDay();
        v.header.dueDate = v.header.tranDate;
        v.header.tranType = 41;
        v.header.fyid = 1;
        v.header.user = 1;
        v.header.time = QDateTime(v.header.tranDate, QTime(10, 0));
        const text::Money a = text::Money::fromRaw(qint64(1 + rng() % 100000) * 100);
        v.lines = {{0, pick(customers), QStringLiteral("C"), QStringLiteral("J"), a, std::nullopt},
                   {0, 10001001, QStringLiteral("Cash"), QStringLiteral("J"), std::nullopt, a}};
        return v;
    }

    // Cancelled documents are included, since only the type is tested; that is how a cancelled
    // invoice or receipt can be picked again and brought back. Sorting by TranNo keeps the seeded
    // picks repeatable.
    std::vector<qint64> liveDocuments(int tranType)
    {
        std::vector<qint64> out;
        for (const auto& r : db.conn()
                                 .select(QStringLiteral("SELECT TranNo FROM Transactions WHERE TranType = ? ORDER BY TranNo"),
                                         {tranType})
                                 .rows)
            out.push_back(r[0].toLongLong());
        return out;
    }

    // The year after the first, with a profit and loss account; both years' stored running
    // quantities follow `invMove` from their first login.
    void openNextYear(const appdb::CountedKinds& invMove)
    {
        // The tests call this before they post anything. Both years then have their quantity
        // filter from the start, and lines can carry their balance on as they are written instead
        // of waiting for a store.
        db::Connection& conn = db.conn();
        years::saveFinancialYear(conn, {2, QDate(2027, 7, 1), QDate(2028, 6, 30)}, true, 1,
                                 QDateTime(db.today(), QTime(9, 0)));
        years::ensureProfitAndLossAccount(conn);
        shell::keepRunningQuantities(conn, 1, invMove);
        shell::keepRunningQuantities(conn, 2, invMove);
    }

    fixtures::TestDatabase db;
    std::vector<qint64> customers;
    std::vector<qint64> vendors;
    std::vector<QString> items;
    SessionValues session;
    // The seed is fixed, and the generators take plain remainders instead of the library's
    // distributions, whose results differ between implementations. The engine's own sequence is
    // set by the standard, so a failing step number can be run again.
    std::mt19937 rng{20261212};
    qint64 invoices = 0;
    qint64 journals = 0;
    qint64 settlements = 0;
};

// Each of 600 steps draws one of fourteen operations, runs it, and compares the totals and the
// running balances whether it succeeded or was refused. The asserts stop at the first disagreement
// and name the step, so the operation that broke a total is the one reported. The checks after the
// loop prove that the run really reached each operation and each kind of balance.
TEST_F(KeptTotalsRandomTest, AgreeWithTheLinesAfterEveryStep)
{
    db::Connection& conn = db.conn();
    const appdb::CountedKinds invMove = appdb::CountedKinds::forSetting(appdb::InvoicesMoveStock);
    openNextYear(invMove);
    // The position in this list is the case number in the switch, so a new operation needs a name
    // here, a case there, and the 14 raised in the two counters, the draw and the final loop.
    const char* const names[] = {"save",  "edit",  "cancel", "uncancel", "delete", "convert", "journal",
                                 "year",  "carry", "clear",  "store",    "bill",   "settle",  "settlement changed"};
    int done[14] = {};
    int refused[14] = {};
    // Receipts and payments, each with its kind.
    DocumentKind receipt;
    // The types 38 and 28 are the ones someSettlement writes into its headers, so kind and
    // document must be changed together.
    receipt.tranType = 38;
    receipt.aging = AgingLedger::Receivables;
    DocumentKind payment;
    payment.tranType = 28;
    payment.aging = AgingLedger::Payables;
    const char* const keptKinds[] = {"AgingDrSums", "AgingCrSums"};
    const char* const balances[] = {"TrAmount > TotPayment", "TrAmount = TotPayment", "TrAmount < TotPayment"};
    // Six flags, one for each ledger and balance: i / 3 picks the table and i % 3 the comparison.
    // Index 4, for example, is AgingCrSums with the amount equal to what was paid.
    bool kept[6] = {};
    for (int step = 0; step < 600; ++step) {
        const int op = int(rng() % 14);
        const std::vector<qint64> saved = liveDocuments(saleInvoiceKind().tranType);
        const QDateTime now(db.today(), QTime(11, 0));
        try {
            switch (op) {
            case 0:
                postDocument(conn, saleInvoiceKind(), someInvoice(++invoices));
                break;
            case 1:
            case 2:
            case 3: {
                // With no invoice to work on, continue leaves the whole step, not just the switch:
                // nothing is counted and nothing is compared.
                if (saved.empty())
                    continue;
                // Cases 1 to 3 all save a fresh random invoice over a stored one and keep its
                // document number. Only case 2 sets the cancel mark. Cases 1 and 3 run the same
                // code, and either brings an invoice back when the one picked was cancelled.
                const qint64 tranNo = pick(saved);
                // An edit writes the header first, then the lines: a new date, lines and
                // accounts, cancelled or not.
                PostedDocument d = someInvoice(conn.scalar(QStringLiteral("SELECT DocNo FROM Transactions WHERE TranNo = ?"),
                                                           {tranNo})
                                                   .toLongLong());
                // Each id read overwrites the one before, so the last wins: an invoice with two or
                // more lines passes its second line's id to the first new line, and an invoice
                // with one line passes that one. The edit thus reuses one stored line for new
                // content while the other lines are given without an id.
                for (const auto& r : conn.select(QStringLiteral("SELECT FlowId FROM StockFlow WHERE TranNo = ? "
                                                                "ORDER BY Serial LIMIT 2"),
                                                 {tranNo})
                                         .rows)
                    d.lines[0].flowId = r[0].toLongLong();
                d.header.cancel = op == 2;
                postDocument(conn, saleInvoiceKind(), d, tranNo);
                break;
            }
            case 4:
                if (saved.empty())
                    continue;
                deleteDocument(conn, pick(saved));
                break;
            case 5:
                if (saved.empty())
                    continue;
                convertDocument(conn, saleInvoiceToChallan(), pick(saved), session, now);
                break;
            case 6: {
                const qint64 tranNo = postLedgerVoucher(conn, someJournal());
                // Half the journals are saved a second time over themselves with a new date,
                // customer and amount. The second call has already taken the next number, so
                // journals - 1 is the first one's: after drawing 7 and 8, the voucher saved again
                // keeps 7.
                if (rng() % 2) {
                    LedgerVoucher again = someJournal();
                    again.header.docNo = journals - 1;
                    postLedgerVoucher(conn, again, tranNo);
                }
                break;
            }
            case 7: {
                // Saving the year moves its opening and closing entries to the new dates.
                const bool early = rng() % 2;
                // The start moves between 2026-06-01 and 2026-07-01 while the end stays. The days
                // someDay draws lie inside the year either way.
                years::saveFinancialYear(conn, {1, QDate(2026, early ? 6 : 7, 1), QDate(2027, 6, 30)}, false, 1, now);
                break;
            }
            case 8: {
                // The opening entry is looked up each time because clearing year 2 replaces it,
                // and a remembered number could name a deleted document.
                const qint64 opening = years::requireYearEntry(conn, appdb::YearEntryKind::Opening, 2).tranNo;
                years::carryAccountBalances(conn, 1, 2, opening, invMove);
                years::carryStock(conn, 1, opening, invMove);
                break;
            }
            case 9:
                // This clears one time in four, so about one step in 56, and only year 2. The
                // generators write year 1 alone, so after a clear year 2's stock lines come back
                // only with the next carry-forward, and the final check on ItemTotals needs some.
                if (rng() % 4 == 0)
                    years::clearYear(conn, 2, QDate(2027, 7, 1), 1, now);
                else
                    continue;
                break;
            case 10: {
                // A store of either year, the items' now and then under a filter of its own.
                const int year = 1 + int(rng() % 2);
                // One store in three of the items uses the default filter instead of the one set
                // when the years were opened. The stored quantities then have to agree under
                // whichever filter was used last, also when later steps write more lines.
                reports::LedgerBalanceRefresh(conn, year);
                reports::BinBalanceRefresh(conn, year, rng() % 3 ? invMove : appdb::CountedKinds());
                break;
            }
            case 11: {
                // A bill, or a bill saved again as another one (serial, date, vendor's number).
                const std::vector<qint64> bills = liveDocuments(purchaseBillKind().tranType);
                // Zero means a new bill. When bills exist, one time in three a stored one is saved
                // over instead.
                const qint64 edit = !bills.empty() && rng() % 3 == 0 ? pick(bills) : 0;
                // Only the numbers 1 to 6 are drawn, so bills soon share a number, and a bill
                // saved again can take the number another one has.
                PostedDocument b = someBill(1 + qint64(rng() % 6));
                b.header.cancel = rng() % 8 == 0;
                postDocument(conn, purchaseBillKind(), b, edit);
                break;
            }
            case 12: {
                const bool payables = rng() % 2;
                const PostedDocument d = someSettlement(payables ? AgingLedger::Payables : AgingLedger::Receivables);
                if (d.aging.empty())
                    continue;
                postDocument(conn, payables ? payment : receipt, d);
                break;
            }
            case 13: {
                // A receipt or payment cancelled, brought back, saved again on other invoices, or deleted.
                std::vector<qint64> settling = liveDocuments(38);
                for (qint64 t : liveDocuments(28))
                    settling.push_back(t);
                if (settling.empty())
                    continue;
                const qint64 tranNo = pick(settling);
                // The stored type decides which ledger the replacement settles and which kind it
                // is posted under, so a receipt is replaced by a receipt and a payment by a
                // payment.
                const bool payables = conn.scalar(QStringLiteral("SELECT TranType FROM Transactions WHERE TranNo = ?"),
                                                  {tranNo}).toInt() == 28;
                const int how = int(rng() % 4);
                if (how == 3) {
                    deleteDocument(conn, tranNo);
                } else if (how == 2) {
                    PostedDocument d = someSettlement(payables ? AgingLedger::Payables : AgingLedger::Receivables);
                    if (d.aging.empty())
                        continue;
                    postDocument(conn, payables ? payment : receipt, d, tranNo);
                } else {
                    // Here how is 0 or 1 and is written as the cancel mark itself: 1 cancels and 0
                    // brings back. The statement goes straight to the table, so the totals must
                    // follow without the posting service.
                    conn.execute(QStringLiteral("UPDATE Transactions SET Cancel = ? WHERE TranNo = ?"), {how, tranNo});
                }
                break;
            }
            }
        } catch (const std::exception& e) {
            // A refusal of the program's own rules writes nothing; the totals must still agree.
            ++refused[op];
        }
        // Refused steps are counted here as well, because the catch falls through to this line.
        // The successes are therefore done minus refused, as the final loop computes them.
        ++done[op];
        const appdb::TotalsDifference d = appdb::compareKeptTotals(conn);
        ASSERT_FALSE(d.any()) << "after step " << step << " (" << names[op] << "): " << d.accountRows
                              << " rows of AccTotals, " << d.accountMonthRows << " of AccMonths, " << d.accountPartRows
                                  << " of AccParts, " << d.dayBookRows
                              << " of DayBookTotals and " << d.itemRows << " of ItemTotals and " << d.itemPartRows
                              << " of ItemParts and " << d.widestRows << " of AccWidestDesc and " << d.yearMonthRows
                              << " of YearMonths and " << d.accountToMonthRows << " of AccToMonth and "
                              << d.itemToMonthRows << " of ItemToMonth and " << d.agingDrRows << " of AgingDrSums and "
                              << d.agingCrRows << " of AgingCrSums and " << d.namePairRows << " of NamePairs and " << d.trackedLineRows
                              << " of TrackedOrderLines differ";
        // A flag stays set once its balance has been seen, and its query is then no longer run.
        // The states need not exist together or last to the end of the run.
        for (int i = 0; i < 6; ++i)
            kept[i] = kept[i]
                || conn.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE Origins > 0 AND %2)")
                                   .arg(QLatin1String(keptKinds[i / 3]), QLatin1String(balances[i % 3])))
                       .toBool();
        const fixtures::RunningDifference r = fixtures::compareRunningBalances(conn);
        ASSERT_FALSE(r.any()) << "after step " << step << " (" << names[op] << "): stored balances of "
                              << r.accountLines << " ledger lines and " << r.itemLines << " stock lines, and "
                              << r.accountLasts << " accounts' and " << r.itemLasts << " items' last lines, and "
                              << r.lineDates << " lines' dates differ";
    }
    for (int op = 0; op < 14; ++op)
        EXPECT_GT(done[op] - refused[op], 0) << names[op] << " never succeeded";
    // Invoices and bills open, settled and overpaid were kept, in both ledgers.
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(kept[i]) << keptKinds[i / 3] << " " << balances[i % 3];
    // The book holds lines of both years, so the comparison had something to compare.
    EXPECT_GT(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ItemTotals WHERE fyid = 2")).toLongLong(), 0);
    EXPECT_GT(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM AccTotals WHERE fyid = 1")).toLongLong(), 0);
    // Most lines carried their balances on as they were written, so that comparison did too.
    EXPECT_GT(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM AccRunning WHERE fyid = 1")).toLongLong(), 0);
    // ItemRunning holds a set id and no year of its own, so the year comes from the filter row the
    // set belongs to.
    EXPECT_GT(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ItemRunning r JOIN ItemRunningFilter k "
                                         "ON k.SetId = r.SetId WHERE k.fyid = 1")).toLongLong(), 0);
}

// A kept stock line that leaves its year under another item leaves no stored quantity in the
// year it left, whichever way it goes: re-saved through the posting service (the header first,
// then the line), one SQL update of its document and item, or the header and the line moved
// one after the other in either order. The stores then write each year's counted lines alone.
TEST_F(KeptTotalsRandomTest, AStockLineMovedToTheOtherYearUnderAnotherItemKeepsNoQuantityThere)
{
    // The default filter counts both the stock taken in and the sale, as the expected quantities
    // show: 10 taken in less 2.5 sold leaves 7.5.
    const appdb::CountedKinds every;
    const QString soap = items[0];
    const QString tea = items[1];
    // Every stored quantity as "year:item=quantity", by year and line.
    const QString storedQuantities = QStringLiteral(
        "SELECT group_concat(Name, ' ') FROM (SELECT k.fyid || ':' || f.ItemCode || '=' || r.Running AS Name "
        "FROM StockRunning r JOIN ItemRunningFilter k ON k.SetId = r.SetId JOIN StockFlow f ON f.FlowId = r.FlowId "
        "ORDER BY k.fyid, r.FlowId)");
    // A sale of 2.5 of `item` on `date` in year `fyid`, re-saving `tranNo` with its line `flowId`.
    const auto sale = [](int fyid, const QDate& date, const QString& item, qint64 flowId) {
        PostedDocument d;
        DocumentHeader& h = d.header;
        h.docNo = 1;
        h.tranDate = h.dueDate = date;
        h.tranType = saleInvoiceKind().tranType;
        h.partyCode = DefaultSalesAccount;
        h.partyCode2 = 10001001;
        h.locationFrom = h.locationTo = 1;
        h.fyid = fyid;
        h.user = 1;
        h.time = QDateTime(date, QTime(9, 0));
        // The value is the quantity at the rate, 2.5 at 12, and both ledger sides use it.
        const text::Money value = text::Money::units(30);
        StockLine l;
        l.flowId = flowId;
        l.itemCode = item;
        l.itemName = item;
        l.quantity = l.crtn = 2.5;
        l.unit = QStringLiteral("Crtns");
        l.rate = text::Money::units(12);
        l.itemValue = l.grossAmt = value;
        d.lines = {l};
        h.trAmount = h.balance = value;
        d.ledger = {{10001001, QStringLiteral("Cash"), QStringLiteral("Sale"), true, value},
                    {DefaultSalesAccount, QStringLiteral("Sales"), QStringLiteral("Sale"), false, value}};
        return d;
    };
    // All moves share one signature so that one loop can run them; a move ignores the arguments it
    // does not need. What follows the move is checked in the same way for all four.
    struct Case {
        const char* what;
        // Moves the sale `tranNo`, whose one line is `flowId`, into year 2's document `target`
        // (dated 2027-09-01) or year 2 itself, under tea.
        std::function<void(qint64 tranNo, qint64 flowId, qint64 target)> move;
    };
    const Case cases[] = {
        {"re-saved through the posting service",
         [&](qint64 tranNo, qint64 flowId, qint64) {
             postDocument(db.conn(), saleInvoiceKind(), sale(2, QDate(2027, 9, 1), tea, flowId), tranNo);
         }},
        {"one SQL update of the line's document and item",
         [&](qint64, qint64 flowId, qint64 target) {
             // The line leaves its document for one that already stands in year 2, so its year and
             // its item change in a single update. The sale's own header stays behind in year 1.
             db.conn().execute(QStringLiteral("UPDATE StockFlow SET TranNo = ?, ItemCode = ? WHERE FlowId = ?"),
                               {target, tea, flowId});
         }},
        {"the header moved first, then the line",
         [&](qint64 tranNo, qint64 flowId, qint64) {
             // Between the two statements the line is soap in year 2. In the last case, which
             // turns the order round, it is tea in year 1 for a moment. Neither passing state may
             // leave a quantity behind.
             db.conn().execute(QStringLiteral("UPDATE Transactions SET fyid = 2, TranDate = '2027-09-01' WHERE TranNo = ?"),
                               {tranNo});
             db.conn().execute(QStringLiteral("UPDATE StockFlow SET ItemCode = ? WHERE FlowId = ?"), {tea, flowId});
         }},
        {"the line first, then the header",
         [&](qint64 tranNo, qint64 flowId, qint64) {
             db.conn().execute(QStringLiteral("UPDATE StockFlow SET ItemCode = ? WHERE FlowId = ?"), {tea, flowId});
             db.conn().execute(QStringLiteral("UPDATE Transactions SET fyid = 2, TranDate = '2027-09-01' WHERE TranNo = ?"),
                               {tranNo});
         }},
    };
    db::Connection& conn = db.conn();
    openNextYear(every);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case runs in a transaction that is rolled back at its end, because the expected
        // texts list every stored quantity in the book and would not hold with an earlier case's
        // lines present.
        db::Transaction tx(conn);
        fixtures::Document in;
        in.tranType = 22;
        in.date = QDate(2026, 8, 1);
        const qint64 first = db.addDocument(in);
        db.addStockIn(first, soap, 10, text::Money::units(12));
        db.addStockIn(first, tea, 6, text::Money::units(12));
        in.date = QDate(2027, 8, 1);
        in.fyid = 2;
        db.addStockIn(db.addDocument(in), tea, 4, text::Money::units(12));
        fixtures::Document later;
        later.tranType = saleInvoiceKind().tranType;
        later.docNo = 2;
        later.date = QDate(2027, 9, 1);
        later.fyid = 2;
        // This document has no lines. It is the place the single update moves the sale's line to.
        const qint64 target = db.addDocument(later);
        const qint64 tranNo = postDocument(conn, saleInvoiceKind(), sale(1, QDate(2026, 9, 1), soap, 0));
        const qint64 flowId = conn.scalar(QStringLiteral("SELECT FlowId FROM StockFlow WHERE TranNo = ?"), {tranNo}).toLongLong();
        // Written in date order: every line carried its quantity on.
        ASSERT_EQ(conn.scalar(storedQuantities).toString(), QStringLiteral("1:SOAP01=10.0 1:TEA01=6.0 1:SOAP01=7.5 2:TEA01=4.0"));

        c.move(tranNo, flowId, target);
        EXPECT_EQ(conn.scalar(QStringLiteral("SELECT t.fyid || ' ' || f.ItemCode FROM StockFlow f "
                                             "JOIN Transactions t ON t.TranNo = f.TranNo WHERE f.FlowId = ?"),
                              {flowId})
                      .toString(),
                  QStringLiteral("2 TEA01"));
        // The 7.5 of the moved line is gone from year 1, and year 2 has nothing for it yet. The
        // line waits for the next store instead of keeping a wrong quantity.
        EXPECT_EQ(conn.scalar(storedQuantities).toString(), QStringLiteral("1:SOAP01=10.0 1:TEA01=6.0 2:TEA01=4.0"));
        const fixtures::RunningDifference moved = fixtures::compareRunningBalances(conn);
        EXPECT_FALSE(moved.any()) << moved.itemLines << " stock lines, " << moved.itemLasts << " last lines";

        // Year 1's store writes nothing new; year 2's the moved line, after the 4 taken in.
        EXPECT_EQ(reports::BinBalanceRefresh(conn, 1, every), 0);
        EXPECT_EQ(reports::BinBalanceRefresh(conn, 2, every), 1);
        // Year 2 now runs 4 and then 4 - 2.5 = 1.5. The text sorts by year and then by flow id,
        // and the moved line kept its id, which is later than those of the stock taken in.
        EXPECT_EQ(conn.scalar(storedQuantities).toString(), QStringLiteral("1:SOAP01=10.0 1:TEA01=6.0 2:TEA01=4.0 2:TEA01=1.5"));
        EXPECT_EQ(conn.scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM ItemStale) + (SELECT COUNT(*) FROM ItemFilterStale)"))
                      .toInt(),
                  0);
        const fixtures::RunningDifference stored = fixtures::compareRunningBalances(conn);
        EXPECT_FALSE(stored.any()) << stored.itemLines << " stock lines, " << stored.itemLasts << " last lines";
        tx.rollback();
    }
}

// Every row of the kept tables and of the lines, as text in a fixed order.
QStringList keptRows(db::Connection& conn)
{
    QStringList out;
    for (const char* table : {"AccTotals", "AccMonths", "ItemTotals", "AccStale", "ItemStale", "AccRunning", "ItemRunning",
                              "ItemRunningFilter", "Transactions", "SubTransactions", "StockFlow", "AgingDr"}) {
        QStringList each;
        for (const QString& c : conn.tableColumns(QString::fromLatin1(table)))
            each << QStringLiteral("IFNULL(\"%1\", '~')").arg(c);
        // Each row becomes one text of its table name and its columns. In SQL, joining NULL to a
        // text gives NULL, so a missing value is replaced by a mark first; otherwise one empty
        // column would blank the whole row. Sorting by the text makes the order independent of how
        // the rows are stored.
        for (const auto& r : conn.select(QStringLiteral("SELECT '%1 ' || %2 FROM %1 ORDER BY 1")
                                             .arg(QString::fromLatin1(table), each.join(QStringLiteral(" || '|' || "))))
                                 .rows)
            out << r[0].toString();
    }
    return out;
}

// The book's tables, indexes and triggers with their SQL.
QStringList schemaOf(db::Connection& conn)
{
    QStringList out;
    // SQLite keeps no SQL for the indexes it makes itself, so those are left out. Sorting by name
    // matters because triggers dropped and created again would otherwise come back in another
    // order.
    for (const auto& r :
         conn.select(QStringLiteral("SELECT name || ': ' || sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY name")).rows)
        out << r[0].toString();
    return out;
}

// Clearing a year without the totals' triggers ends with the same totals, stale marks, last
// lines and lines as clearing it through them, and the triggers are back.
TEST_F(KeptTotalsRandomTest, ClearingAYearLeavesWhatItsTriggersWould)
{
    db::Connection& conn = db.conn();
    const appdb::CountedKinds invMove = appdb::CountedKinds::forSetting(appdb::InvoicesMoveStock);
    openNextYear(invMove);
    for (int i = 0; i < 12; ++i)
        postDocument(conn, saleInvoiceKind(), someInvoice(++invoices));
    for (int i = 0; i < 6; ++i)
        postLedgerVoucher(conn, someJournal());
    const std::vector<qint64> saved = liveDocuments(saleInvoiceKind().tranType);
    // One of the twelve invoices is cancelled, so the clearing also has to deal with a document of
    // that state.
    conn.execute(QStringLiteral("UPDATE Transactions SET Cancel = 1 WHERE TranNo = ?"), {saved[3]});
    db.addAgingDr(saved[0], customers[0], 32, 1, QDate(2026, 8, 1), text::Money::units(40));
    reports::LedgerBalanceRefresh(conn, 1);
    reports::BinBalanceRefresh(conn, 1, invMove);
    // Year 2 opens with year 1's balances; lines written after the stores, some carrying on.
    const qint64 opening = years::requireYearEntry(conn, appdb::YearEntryKind::Opening, 2).tranNo;
    years::carryAccountBalances(conn, 1, 2, opening, invMove);
    years::carryStock(conn, 1, opening, invMove);
    for (int i = 0; i < 4; ++i)
        postDocument(conn, saleInvoiceKind(), someInvoice(++invoices));
    // Sixteen invoices were posted with at least one line each, so more than sixteen lines means
    // that some invoice has several.
    ASSERT_GT(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM StockFlow f JOIN Transactions t USING (TranNo) "
                                         "WHERE t.fyid = 1")).toInt(), 16);
    const QStringList schemaBefore = schemaOf(conn);
    // The stale accounts, the number of stored balances and the number of item totals of year 2.
    // Clearing year 1 must leave all three as they are, although year 2 opened with year 1's
    // balances.
    const QString yearTwo = QStringLiteral("SELECT (SELECT group_concat(AccCode) FROM AccStale WHERE fyid = 2) || ' ' || "
                                           "(SELECT COUNT(*) FROM AccRunning WHERE fyid = 2) || ' ' || "
                                           "(SELECT COUNT(*) FROM ItemTotals WHERE fyid = 2)");
    const QString yearTwoBefore = conn.scalar(yearTwo).toString();

    // The same book cleared through the triggers, as one statement per table.
    const QString copy = db.folder() + QStringLiteral("/through-triggers.db");
    // The copy is taken before either book is cleared, so both start from the same rows. VACUUM
    // INTO cannot run inside an open transaction and refuses a target file that already has
    // content.
    conn.execute(QStringLiteral("VACUUM INTO ?"), {copy});
    // Both clearings get the same time, because the new opening entry is compared column by column
    // and a second clock reading could differ.
    const QDateTime now(db.today(), QTime(15, 0));
    QStringList throughTriggers;
    {
        db::Connection other(copy);
        db::Transaction tx(other);
        // Type 51 is left out, so the year's closing entry survives; its two lines are what the
        // totals of year 1 still show afterwards. The opening entry is deleted with the rest and
        // written anew below.
        other.execute(QStringLiteral("DELETE FROM Transactions WHERE TranType <> 51 AND fyid = 1"));
        other.execute(QStringLiteral("DELETE FROM AgingDr WHERE FYID = 1"));
        other.execute(QStringLiteral("DELETE FROM AgingCr WHERE FYID = 1"));
        appdb::addYearEntry(other, appdb::YearEntryKind::Opening, 1, {QDate(2026, 7, 1), QDate(2026, 7, 1), QString()}, 1,
                            now);
        tx.commit();
        throughTriggers = keptRows(other);
    }

    years::clearYear(conn, 1, QDate(2026, 7, 1), 1, now);
    EXPECT_EQ(keptRows(conn), throughTriggers);
    EXPECT_FALSE(appdb::compareKeptTotals(conn).any());
    EXPECT_FALSE(fixtures::compareRunningBalances(conn).any());
    // What stays of year 1 is its closing entry's two lines of no amount.
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT group_concat(AccCode || ' ' || Month || ' ' || TranType || ' ' || Lines, ', ') "
                                         "FROM (SELECT * FROM AccTotals WHERE fyid = 1 ORDER BY AccCode)"))
                  .toString(),
              QStringLiteral("13001001 2027-06 51 1, 50001006 2027-06 51 1"));
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ItemTotals WHERE fyid = 1")).toInt(), 0);
    // Year 2 is as it was.
    EXPECT_EQ(conn.scalar(yearTwo).toString(), yearTwoBefore);
    // The triggers are back as they were, and keep what is written next.
    EXPECT_EQ(schemaOf(conn), schemaBefore);
    // An equal schema shows that the triggers exist again. Posting one more invoice and comparing
    // shows that they also work.
    postDocument(conn, saleInvoiceKind(), someInvoice(++invoices));
    EXPECT_FALSE(appdb::compareKeptTotals(conn).any());
    // The next stores write the stale accounts and items of the year; nothing is left stale.
    reports::LedgerBalanceRefresh(conn, 1);
    reports::BinBalanceRefresh(conn, 1, invMove);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM AccStale WHERE fyid = 1) + "
                                         "(SELECT COUNT(*) FROM ItemStale WHERE fyid = 1)"))
                  .toInt(),
              0);
    EXPECT_FALSE(fixtures::compareRunningBalances(conn).any());
}

} // namespace

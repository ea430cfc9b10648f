// The plans of the statements a user waits on beside the entry and in the party and item
// reports, on a book shaped as a distributor's (the walk-in customer on most invoices and
// receipts, a best-selling item, one expense account on every journal) holding the planner's
// figures as the program writes them: each reads by the index of what it asks (the party, the
// item, the account), never the year's documents or lines, whatever the book holds.

#include "fixtures/LargeBookStatistics.h"
#include "fixtures/TestDatabase.h"
#include "platform/db/Connection.h"
#include "reports/accounts/LedgerRules.h"
#include "reports/common/TradeSides.h"
#include "reports/inventory/BinCardRules.h"
#include "reports/receivables/ReceivableRules.h"
#include "reports/sales/TradeReportRules.h"
#include "vouchers/common/AgingBalance.h"
#include "vouchers/common/OpenDocuments.h"
#include "vouchers/common/PanelRules.h"

#include <gtest/gtest.h>

namespace {

using text::Money;

class SkewedPlans : public ::testing::Test {
protected:
    void SetUp() override
    {
        customer = db.addAccount(12001, QStringLiteral("Ali Traders"));
        best = db.addItem(QStringLiteral("B1"), QStringLiteral("Soap"), 12, Money::units(40), Money::units(48));
        never = db.addItem(QStringLiteral("N1"), QStringLiteral("Tea"), 12, Money::units(90), Money::units(99));
        // Thirty invoices, nine in ten the walk-in customer's, the best-selling item on each; the
        // other customer's also hold the tea. A receipt for every other invoice, half of it.
        for (int i = 1; i <= 30; ++i) {
            const qint64 party = i % 10 == 0 ? customer : WalkIn;
            const QDate day = QDate(2026, 8, 1).addDays(i);
            fixtures::Document invoice;
            invoice.tranType = 32;
            invoice.docNo = i;
            invoice.date = day;
            invoice.partyCode = 40001001;
            invoice.partyCode2 = party;
            const qint64 tranNo = db.addDocument(invoice);
            db.addStockOut(tranNo, best, 2, Money::units(48));
            if (party == customer)
                db.addStockOut(tranNo, never, 1, Money::units(99));
            db.addDebit(tranNo, party, Money::units(96 + (party == customer ? 99 : 0)));
            db.addCredit(tranNo, 40001001, Money::units(96 + (party == customer ? 99 : 0)));
            db.addAgingDr(tranNo, party, 32, i, day, Money::units(96));
            if (i % 2 == 0) {
                fixtures::Document receipt;
                receipt.tranType = 38;
                receipt.docNo = i;
                receipt.date = day;
                receipt.partyCode = party;
                receipt.partyCode2 = 10001001;
                const qint64 r = db.addDocument(receipt);
                db.addDebit(r, 10001001, Money::units(48));
                db.addCredit(r, party, Money::units(48));
                fixtures::AgingRow paid;
                paid.tranNo = r;
                paid.docNo = i;
                paid.tranDate = day;
                paid.docNo2 = i;
                paid.partyCode = party;
                paid.tranType = 38;
                paid.payment = paid.totPayment = Money::units(48);
                db.addAgingDr(paid);
            }
            // A journal on the expense account.
            const qint64 j = db.addDocument(41, i, day);
            db.addDebit(j, Expense, Money::units(5));
            db.addCredit(j, 10001001, Money::units(5));
        }
    }

    // The plan as a new connection on the book makes it, a step a line.
    QString plan(const QString& sql, const QVariantList& params) { return fixtures::queryPlan(db.path(), sql, params); }

    static constexpr qint64 WalkIn = 12001001;
    static constexpr qint64 Expense = 60001001;
    fixtures::TestDatabase db;
    qint64 customer = 0;
    QString best, never;
};

TEST_F(SkewedPlans, PartyItemAndAccountStatementsReadByTheirOwnIndex)
{
    const vouchers::AgingStatement pending =
        vouchers::agingBalancesQuery({vouchers::AgingLedger::Receivables, 1, WalkIn, true});
    reports::ActivityCriteria party;
    party.partyCode = customer;
    const reports::ReportQuery receipts = reports::moneyDocumentsQuery(reports::Side::Receivable, 1, party);
    reports::TradeFilter byParty;
    byParty.where = reports::partyClause();
    byParty.params = {customer};
    const reports::ReportQuery documents =
        reports::documentReportQuery(reports::tradeSide(reports::TradeSide::Sale), 1, byParty);
    reports::BinRequest bin;
    bin.fyid = 1;
    bin.itemCode = best;
    const reports::ReportQuery binCard = reports::binQuery(bin);
    reports::LedgerRequest ledger;
    ledger.fyid = 1;
    ledger.accCode = Expense;
    const reports::ReportQuery accountLedger = reports::ledgerQuery(ledger);
    vouchers::AgingQuery typed{vouchers::AgingLedger::Receivables, 1, WalkIn, true};
    typed.docNo = 12;
    const vouchers::AgingStatement named = vouchers::keptBalancesQuery(typed);
    const vouchers::LookupQuery panel = vouchers::itemHistoryQuery(never, WalkIn, 1);
    const vouchers::LookupQuery panelEveryParty = vouchers::itemHistoryQuery(never, std::nullopt, 1);

    struct Case {
        const char* what;
        QString sql;
        QVariantList params;
        QString plan;
    };
    const Case cases[] = {
        // The party's rows by its index, grouped as they come; the live ones told by the short
        // list of cancelled documents; no sort in SQL (the program orders the open ones).
        {"the pending list", pending.sql, pending.params,
         "SEARCH a USING INDEX AgingDr_Invoice (PartyCode=?)\n"
         "LIST SUBQUERY 1\n"
         "SCAN Transactions USING INDEX Transactions_Cancelled"},
        // A number typed in a receipt's grid: that invoice's kept sums alone, not the party's.
        {"the invoice a typed number names", named.sql, named.params,
         "SEARCH k USING INDEX AgingDrSums_Invoice (PartyCode=? AND DocNo=?)"},
        {"one party's receipts", receipts.sql, receipts.params,
         "SEARCH Transactions USING INDEX Transactions_Party (partycode=?)\n"
         "SEARCH TranType USING INTEGER PRIMARY KEY (rowid=?)\n"
         "SEARCH Employees USING INTEGER PRIMARY KEY (rowid=?) LEFT-JOIN\n"
         "USE TEMP B-TREE FOR ORDER BY"},
        {"one party's documents", documents.sql, documents.params,
         "SEARCH AccLevel3 USING INTEGER PRIMARY KEY (rowid=?)\n"
         "SEARCH TranType USING INTEGER PRIMARY KEY (rowid=?)\n"
         "SEARCH Transactions USING INDEX Transactions_PartyKind (partycode2=? AND TranType=? AND fyid=? AND Cancel=?)\n"
         "SEARCH Employees USING INTEGER PRIMARY KEY (rowid=?) LEFT-JOIN\n"
         "USE TEMP B-TREE FOR ORDER BY"},
        {"one item's bin card", binCard.sql, binCard.params,
         "SEARCH StockFlow USING INDEX StockFlow_ItemCode (ItemCode=? AND LocationID>?)\n"
         "SEARCH Transactions USING INTEGER PRIMARY KEY (rowid=?)\n"
         "SEARCH StockLocation USING INTEGER PRIMARY KEY (rowid=?)\n"
         "SEARCH TranType USING INTEGER PRIMARY KEY (rowid=?)\n"
         "CORRELATED SCALAR SUBQUERY 2\n"
         "SEARCH r USING PRIMARY KEY (SetId=? AND FlowId=?)\n"
         "SCALAR SUBQUERY 1\n"
         "SEARCH k USING INDEX ItemRunningFilter_Kinds (fyid=? AND <expr>=?)\n"
         "USE TEMP B-TREE FOR ORDER BY"},
        // In the ledger's order from the index: no sort.
        {"one account's ledger", accountLedger.sql, accountLedger.params,
         "SEARCH SubTransactions USING INDEX SubTransactions_AccDate (AccCode=?)\n"
         "SEARCH Transactions USING INTEGER PRIMARY KEY (rowid=?)\n"
         "SEARCH TranType USING INTEGER PRIMARY KEY (rowid=?)"},
        // The lines asked for alone, newest first: one date's lines sorted by serial at most.
        {"the item panel", panel.sql, panel.params,
         "SEARCH StockFlow USING INDEX StockFlow_ItemParty (ItemCode=? AND LineParty=? AND LineKind=? AND LineYear=?)\n"
         "SEARCH Transactions USING INTEGER PRIMARY KEY (rowid=?)\n"
         "USE TEMP B-TREE FOR RIGHT PART OF ORDER BY"},
        {"the item panel, every party", panelEveryParty.sql, panelEveryParty.params,
         "SEARCH StockFlow USING INDEX StockFlow_ItemNewest (ItemCode=? AND LineKind=? AND LineYear=?)\n"
         "SEARCH Transactions USING INTEGER PRIMARY KEY (rowid=?)\n"
         "USE TEMP B-TREE FOR RIGHT PART OF ORDER BY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(plan(c.sql, c.params), c.plan);
    }
    // What they read on this book: the walk-in customer's 27 invoices, half paid or unpaid, all
    // open; nothing of the tea it never bought, which the other customer bought thrice; that
    // customer's 3 receipts.
    EXPECT_EQ(vouchers::agingBalances(db.conn(), {vouchers::AgingLedger::Receivables, 1, WalkIn, true}).size(), 27u);
    const std::vector<vouchers::AgingBalance> twelve =
        vouchers::openDocumentsNamed(db.conn(), vouchers::AgingLedger::Receivables, 1, WalkIn, QStringLiteral("012"));
    ASSERT_EQ(twelve.size(), 1u);
    EXPECT_EQ(twelve[0].docNo, 12);
    EXPECT_EQ(twelve[0].balance, Money::units(48));
    EXPECT_TRUE(vouchers::itemHistory(db.conn(), never, WalkIn, 1).empty());
    EXPECT_EQ(vouchers::itemHistory(db.conn(), never, customer, 1).size(), 3u);
    EXPECT_EQ(db.conn().select(receipts.sql, receipts.params).rows.size(), 3u);
}

} // namespace

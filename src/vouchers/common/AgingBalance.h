#pragma once
// The open balance of invoices and bills in the aging tables (AgingDr for receivables,
// AgingCr for payables). Nothing stores a running balance: the rows of one document of the
// year (its identity: DocNo, TranDate, PartyCode, FYID and, for payables, VendorInvNo) add
// their TrAmount and settle their TotPayment, counting only rows whose writing document is
// not cancelled. One line per originating row (an opening or carried row, kind 11, or the
// invoice or bill itself) carries its whole group's sums.

#include "platform/db/PageReader.h"
#include "platform/text/Money.h"
#include "vouchers/common/DocumentKind.h"

#include <QDate>
#include <QString>
#include <QVariantList>

#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace vouchers {

struct AgingBalance {
    qint64 tranNo = 0; // the document that wrote the originating row
    int tranType = 0;  // its kind
    qint64 docNo = 0;
    QString vendorInvNo; // payables only
    QDate tranDate;
    qint64 partyCode = 0;
    text::Money trAmounts;  // sum of TrAmount
    text::Money returned, payment, whTax, advAdj, discount; // the breakdown of the settlements
    text::Money settled;    // sum of TotPayment
    text::Money balance;    // trAmounts less settled
    bool isOpen() const { return balance > text::Money(); }
};

// The originating kinds of each ledger: 11 opening or carried, then the sale invoices
// (31, 32) or the purchase bills (21, 22).
std::vector<int> originatingKinds(AgingLedger ledger);

struct AgingQuery {
    AgingLedger ledger = AgingLedger::Payables;
    int fyid = 0;
    std::optional<qint64> partyCode; // one party; all when not given
    bool openOnly = true;            // only documents with a balance above 0
    qint64 leaving = 0;              // a saved settler whose own rows are not counted; 0 none
    // Only the open documents of this serial or (payables) this vendor invoice number, read by
    // the index of a party's invoices (one party and openOnly); neither set: every one.
    std::optional<qint64> docNo = std::nullopt;
    std::optional<QString> vendorInvNo = std::nullopt;
};

// The documents of the year with their sums, by date, then vendor invoice number (payables)
// or serial, then serial and TranNo. The open ones (openOnly) are read from the kept sums of
// each invoice or bill (AgingDrSums, AgingCrSums), a party's by the index of its open ones,
// whatever it holds settled, or those of one number by the index of its invoices; every one,
// by one statement grouped in SQL over the rows.
std::vector<AgingBalance> agingBalances(db::Connection& conn, const AgingQuery& query);

// The statement agingBalances runs, with its values (none when the ledger has no documents):
// the rows of the year (of one party, by the party's index) read once, each group's sums
// taken in the same pass, linear in the rows read. Its groups come in the index's order,
// which agingBalances puts in the list's.
struct AgingStatement {
    QString sql;
    QVariantList params;
};
AgingStatement agingBalancesQuery(const AgingQuery& query);

// The statement agingBalances runs for the open ones (openOnly), over the kept sums: a party's
// by the index of its open ones, a number's by the index of its invoices (bills).
AgingStatement keptBalancesQuery(const AgingQuery& query);

// The open documents of `query` (one party, openOnly, no number named) as a list shows them, a
// page at a time as it scrolls (db::PageReader), in agingBalances' order and with its lines:
// one for each originating row, its group's sums beside it, read from the kept sums. Columns:
// TranNo, TranType, DocNo, VendorInvNo, TranDate, PartyCode, TrAmount, Returned, Payment,
// WHTax, AdvAdj, Discount, Settled, Balance, Shown (documentNumber's text) and Serial. Their
// number (PagedQuery::count) is the sum of keptBalanceCellsQuery's Origins.
db::PagedQuery keptBalancePages(const AgingQuery& query);
// A line of keptBalancePages as agingBalances gives it.
AgingBalance keptBalanceOfRow(const db::Columns& columns, const std::vector<QVariant>& row);

// The documents of keptBalancePages, once each, in no order, from the kept sums alone: Origins
// (the lines each is listed on), DocNo, VendorInvNo, TranDate, TrAmount, Returned, Payment,
// WHTax, AdvAdj, Discount, Settled and Balance; what a list counts, sums and measures its
// columns by.
AgingStatement keptBalanceCellsQuery(const AgingQuery& query);

} // namespace vouchers

#pragma once
// The account ledger without windows: the balance brought forward, the ledger lines with
// their running balance written in memory, and LedgerBalanceRefresh, which stores every
// line's running balance for the printed multi-ledger.

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Shape.h"
#include "platform/report/DbSources.h"
#include "platform/text/Money.h"
#include "reports/common/ReportPages.h"
#include "reports/common/ReportRules.h"

#include <QDate>
#include <QString>

#include <memory>
#include <optional>

namespace reports {

// A ledger for the whole year (`period` false) or for from..to, both ends included.
struct LedgerRequest {
    int fyid = 0;
    qint64 accCode = 0;
    bool period = false;
    QDate from;
    QDate to;
};

// Debits less credits of the account's lines of the year's non-cancelled documents dated
// before `from`, whatever their kind; nullopt when the account has no such line at all
// (the brought-forward line is then left empty, not shown as 0.00).
std::optional<text::Money> ledgerBroughtForward(db::Connection& conn, int fyid, qint64 accCode, const QDate& from);

// The ledger lines: non-zero debit or credit, non-cancelled documents of the year, inside the
// period when there is one, whose kind has a TranType row; by date, then Serial. Columns
// TranNo, TranDate, TranType, d1, TranRefLong, TranRefShort, AccCode, Desc, Debit, Credit,
// Balance, Status, Serial, FYID, Cancel.
ReportQuery ledgerQuery(const LedgerRequest& request);
// The same lines a page at a time, ordered by date, document and Serial, counted from the
// kept totals.
PagedQuery ledgerPages(const LedgerRequest& request);

struct LedgerRun {
    std::optional<text::Money> broughtForward; // the period's, when there was a line before it
    text::Money debits;                         // of the listed lines only
    text::Money credits;
    text::Money closing;                        // brought forward plus the lines
    QString lastSide;                           // of the last line; empty when none was listed
};

// Runs the ledger into `lines` (closed first when open): opens the lines and writes each
// one's running balance (absolute, in ten-thousandths) and side into its Balance and Status
// in memory only. Throws db::Error when a statement fails; `lines` is then closed.
LedgerRun runLedger(db::Connection& conn, db::Recordset& lines, const LedgerRequest& request);

// The figures runLedger gives, by SQL without reading the lines: the brought-forward balance,
// the debits and credits of the lines listed (from the kept totals), the closing balance and
// the side of the last line. Throws db::Error when a statement fails.
LedgerRun ledgerFigures(db::Connection& conn, const LedgerRequest& request);

// Writes into each ledger line it is given, in the ledger's order, the balance after it: `running`
// (the balance before the line) plus its debit less its credit, kept in `running` for the next
// line, as Balance (absolute, in ten-thousandths) and Status (its side). Exact: Money, never a
// double.
PageRowHook ledgerRunningBalance(std::shared_ptr<text::Money> running);

// The ledger's lines read a page at a time, each given its running balance from
// `broughtForward` (absolute, in ten-thousandths, in Balance) and side (in Status) as
// runLedger gives them. `movement`, the debits less the credits of every line listed
// (ledgerFigures' from the kept totals), lets a page near the end start from the closing
// balance instead of summing every line before it.
std::shared_ptr<PageReader> ledgerReader(db::Connection& conn, const LedgerRequest& request,
                                         std::optional<text::Money> broughtForward,
                                         std::optional<text::Money> movement = {});

// LedgerBalanceRefresh: stores in SubTransactions.Balance (never negative) and Status
// ("Debit" for zero or more, else "Credit") each account's running balance of the year,
// line after line by date, document and Serial, over the lines with a non-zero debit or
// credit of the year's non-cancelled documents; every other line keeps what it held. Lines
// written after their account's last one carried their balances on as they were written, so
// only the accounts named stale are read, and of their lines only those that differ written;
// their last lines are kept for the lines written next. The year's kept widest descriptions
// whose lines went are reckoned again (appdb::reckonWidestDescriptions). One transaction: a
// failure changes nothing and throws db::Error. Returns the lines written.
int LedgerBalanceRefresh(db::Connection& conn, int fyid);

} // namespace reports

namespace reports {

// Which accounts the multi-ledger prints.
struct MultiLedgerRequest {
    int fyid = 0;
    bool period = false; // lines inside from..to; else the whole year
    QDate from;          // the brought-forward balance counts lines before it, with or without a period
    QDate to;
    QString accountWhere; // " AND a.Level1ID = ?" and the like, on AccLevel3 `a`; values in `params`
    db::Params params;
    // Without a period, the first and last dates of the year's documents (yearDocumentDates):
    // the whole year's lines are read as the period between them is, so that the account's
    // date index bounds them and no statement reads the year's documents before its first
    // row. Left invalid, or where a document of the year has no date, without a range of dates.
    QDate yearFirst;
    QDate yearLast;
};

// What the multi-ledger prints, read a step at a time (report::SteppedChapterSource): `count`
// the accounts; `accounts` one row per account of the chart that passes the condition, by
// code: AccNo (1, 2, ... in that order), AccCode, AccountName, OpBalance, OpStatus (before
// `from`), ClBalance, ClStatus (the stored running balance of the last line with an amount in
// the period, else the brought-forward one); `lines` their lines with an amount in the period,
// account by account (AccNo), by date, document and Serial (AccNo, TranNo, TranDate,
// TranRefShort, AccCode, Desc, Debit, Credit, Balance, Status, Serial); `counted` a row for each
// of those lines and for the accounts' other lines of those dates (other years', cancelled,
// without an amount), from the accounts' date index alone: at least as many rows as the
// ledgers print, cheap to count, so that ledgers judged cheap to read whole by it are.
// `told` what the ledgers are sized to before their first page (report::Told), each far cheaper
// than the lines: the first and last printed dates, each kind's highest number among the
// documents with a printed line (TranRefShort), the two sides (Status), each account's debits and
// credits of the printed dates, as its ledger sums them (AccNo, Debit, Credit: no line prints
// more, nor any ledger's totals), and the descriptions that print widest in each account's
// printed dates (Desc, appdb::widestDescriptions), so that a long ledger is sized as a short one.
struct MultiLedgerQueries {
    ReportQuery count;
    ReportQuery accounts;
    ReportQuery lines;
    ReportQuery counted;
    report::Told told;
};
MultiLedgerQueries multiLedgerQueries(const MultiLedgerRequest& request);

} // namespace reports

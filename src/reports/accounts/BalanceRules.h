#pragma once
// The statements of the account balances: the six-column balances (opening before a date,
// the period's debits and credits, closing up to a date) that the trial balance and the
// customer, vendor and cash-and-bank lists share, and the two-column closing balances.
// Every amount counts the lines of the year's non-cancelled documents; a null counts as 0.

#include "platform/db/Connection.h"
#include "platform/db/Shape.h"
#include "reports/common/ReportRules.h"

#include <QDate>
#include <QString>

namespace reports {

struct BalanceRequest {
    int fyid = 0;
    QDate from; // the opening balance counts lines dated before it
    QDate to;   // the closing balance counts lines dated up to it, included
    // Further conditions on the account (alias `a`, AccLevel3) or its employee (alias `e`,
    // Employees), each beginning " AND "; values bound in `params`.
    QString where;
    db::Params params;
};

// Columns: AccCode, AccName, ODiff, OBalance, OStatus, Debits, Credits, CDiff, CBalance,
// CStatus, Level1ID, Level2ID, EmpID, Department, SectorID, Region1ID, Region2ID. One row per
// account whose closing balance is not zero, by AccCode. Debits and Credits are the closing
// sums less the opening sums, so a from-date after the to-date gives negative amounts. One
// grouped pass over the ledger.
ReportQuery sixColumnBalances(const BalanceRequest& request);

// Columns: AccCode, AccName, Level1ID, Level2ID, Debit1, Credit1, Diff, Debits (Diff when 0 or
// more, else null), Credits (-Diff when below 0, else null), Debits2 and Credits2 (the same
// with 0 for null). One row per account whose debits and credits up to `to` differ, by
// AccCode; `from` plays no part.
ReportQuery twoColumnBalances(const BalanceRequest& request);

// Both lists of the trial balance from one grouped pass over the kept totals: `six` the rows
// and columns of sixColumnBalances(), `two` those of twoColumnBalances(), for the same request.
// The two lists hold the same accounts (a closing balance not zero), so the closing sums that
// the six columns read make the two columns too.
struct TrialBalanceRows {
    db::ResultSet six;
    db::ResultSet two;
};
TrialBalanceRows readTrialBalances(db::Connection& conn, const BalanceRequest& request);

// Which accounts a trial balance lists.
enum class TrialScope { AllAccounts, MainType, SubType, Range };
struct TrialCriteria {
    TrialScope scope = TrialScope::AllAccounts;
    qint64 typeId = 0;    // MainType
    qint64 level2Id = 0;  // SubType
    qint64 codeFrom = 0;  // Range, both ends included; not compared with each other
    qint64 codeTo = 0;
};
// The request for `criteria`: the condition on the account, its values bound.
BalanceRequest trialBalanceRequest(int fyid, const QDate& from, const QDate& to, const TrialCriteria& criteria);

// The main types as the trial balance offers them: TypeID and "Type (Nature)", by that text.
QString mainTypeListQuery();

} // namespace reports

namespace reports {

// The printed trial balance's grouped data: Level1 main types (TypeID, Type, TDebits,
// TCredits, TDiff, TBalance, TStatus up to `to` over the selected accounts, by TypeID) >
// level2 sub types (Level2ID, L2AccName, TypeID and the same sums, by Level2ID) > level3
// accounts of the six- or two-column balances, related by TypeID and Level2ID. Only main
// types and sub types that have accounts; a range is not grouped (use the flat balances).
db::ShapeQuery trialBalanceShape(int fyid, const QDate& from, const QDate& to, const TrialCriteria& criteria,
                                 bool sixColumns);

} // namespace reports

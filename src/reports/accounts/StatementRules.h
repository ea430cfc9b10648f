#pragma once
// The two financial statements without windows: the closing-stock posting each runs first
// (stock at the weighted-average cost of the statement's own dates), the balance sheet's work
// table TempBS, and the three-level data of both printed statements.

#include "db/DocumentKinds.h"
#include "platform/db/Connection.h"
#include "platform/db/Shape.h"

#include <QDate>
#include <QString>

#include <vector>

namespace reports {

// --- balance sheet ------------------------------------------------------------------------
struct BalanceSheetRequest {
    int fyid = 0;
    bool onDate = false; // option "On Date"; else "To date"
    QDate dateOn;
    QDate today;
    QDate fyEnd;
    appdb::CountedKinds invMove;
};

// The closing stock's date: DateOn, or today capped at the year's end.
QDate balanceSheetPostingDate(const BalanceSheetRequest& r);
// "As On  " and DateOn or today (not capped), "mmmm dd, yyyy".
QString balanceSheetDateLine(const BalanceSheetRequest& r);

// Posts the closing stock at the posting date and refills TempBS in one transaction: the
// profit row (type 9999, nature 30, credits less debits of the income-statement heads), then
// each main type of the balance-sheet heads by TypeID (head 1 debits less credits, head 2
// credits less debits; 0 without lines); with On Date only lines dated up to DateOn count.
// Throws (years::MissingYearEntry, db::Error) and changes nothing on failure.
void postAndFillBalanceSheet(db::Connection& conn, const BalanceSheetRequest& r);

// FSCmd (heads 1 and 2) > NatureCmd (their natures) > DetailCmd (TempBS by TypeID).
db::ShapeQuery balanceSheetShape();

// --- income statement ---------------------------------------------------------------------
enum class StatementPeriod { ToDate = 0, Upto = 1, FromTo = 2 };

struct IncomeStatementRequest {
    int fyid = 0;
    StatementPeriod period = StatementPeriod::ToDate;
    QDate upto;
    QDate from;
    QDate to;
    QDate today;
    QDate fyEnd;
    appdb::CountedKinds invMove;
};

// "For The Period Ended On  " today or DateUpto, or "For The Period From  " .. "  To  " ..
QString incomeStatementPeriodLine(const IncomeStatementRequest& r);
// The posting: at today capped at the year's end, DateUpto, or for a period the change of
// stock from DateFrom to DateTo dated DateTo.
void postIncomeStatementStock(db::Connection& conn, const IncomeStatementRequest& r);
// MainHeads (heads 3 and 4) > Heads (every nature) > ChildCmd (each main type: Type,
// NatureID, Diff = credits less debits in the period, 0 without lines).
db::ShapeQuery incomeStatementShape(const IncomeStatementRequest& r);

} // namespace reports

#pragma once
// What every report form shares without widgets: the two document references, the default
// period, the grid query (a bound statement opened read-only into the form's recordset, with
// exact column totals) and the table that leads a report line to its document's entry window.

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/text/Money.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace reports {

// SQL expressions of the document references, for a SELECT list and an ORDER BY alike:
// TranRefShort is the kind's short caption, a blank and the serial ("JV 12"); TranRefLong
// the kind's name, " No. " and the serial ("General Journal No. 12"). `kinds` and
// `documents` are the names (or aliases) of the TranType and Transactions tables in the
// statement. A missing caption or serial counts as empty text.
QString TranRefShort(const QString& kinds = QStringLiteral("TranType"),
                     const QString& documents = QStringLiteral("Transactions"));
QString TranRefLong(const QString& kinds = QStringLiteral("TranType"),
                    const QString& documents = QStringLiteral("Transactions"));

// The first and last dates of year `fyid`'s documents that are not cancelled, each kind's read
// from the documents' index on year, kind and date; both invalid when the year has no such
// document, or one without a date. Throws db::Error when the book cannot be read.
std::pair<QDate, QDate> yearDocumentDates(db::Connection& conn, int fyid);

// The dates a print of a period or of the whole year reads its lines between, so that an index
// on date bounds them: the period's, or the year's documents' first and last
// (yearDocumentDates); none for a whole year whose dates are not known (left invalid).
std::optional<std::pair<QDate, QDate>> periodOrYearDates(bool period, const QDate& from, const QDate& to,
                                                         const QDate& yearFirst, const QDate& yearLast);
// " AND `column` >= ? AND `column` <= ?" over `dates`, their values appended to `params`;
// empty for none.
QString datesCondition(const QString& column, const std::optional<std::pair<QDate, QDate>>& dates, db::Params& params);

struct ReportPeriod {
    QDate from;
    QDate to;
};

// The period a report form opens on: today for both ends when today lies in the financial
// year (both ends included), else the year's first and last day.
ReportPeriod defaultPeriod(const QDate& today, const QDate& fyStart, const QDate& fyEnd);

// The two rules by which report forms open their period. "Today lies in the year" means
// fyStart <= today <= fyEnd, both ends included.
enum class PeriodRule {
    // Balance lists, ledgers, trial balance: from the year's first day to today (else the
    // year's last day).
    YearToDate,
    // Period reports (activity, receipts and payments): today for both ends (else the whole
    // year); the same as defaultPeriod().
    Today,
};
ReportPeriod reportPeriod(PeriodRule rule, const QDate& today, const QDate& fyStart, const QDate& fyEnd);

// A date as report headings and period lines write it: "January 05, 2027".
QString longDate(const QDate& date);
// The period line of a printed report: "From  January 01, 2027  To  January 31, 2027".
QString periodLine(const QDate& from, const QDate& to);
// The period line of the printed reports and workbooks whose form has a period criterion:
// "For The Period From  " with both dates when the period is ticked, else "For The Period
// Ended On  " and today; dates as "mmmm dd, yyyy".
QString forThePeriodLine(bool periodTicked, const QDate& from, const QDate& to, const QDate& today);
// The period line of a printed ledger (accounts and items alike): "Ledger For The Period
// From  ... To  ..." with a period, else "Ledger For The Period Ended On  " and today.
QString ledgerPeriodLine(bool period, const QDate& from, const QDate& to, const QDate& today);
// The same line as a ledger's workbook heads it, with single spaces: "Ledger For The Period
// From ... To ...", else "Ledger For The Period Ended On " and today.
QString ledgerWorkbookPeriod(bool period, const QDate& from, const QDate& to, const QDate& today);

// The side of a balance (debits less credits): "Debit" for zero or more, "Credit" below.
QString balanceSide(text::Money balance);
// A balance total box: the sum formatted "0.00; (0.00)" followed by "  Debit " when it is 0
// or more, else its absolute value formatted the same followed by " Credit ".
QString balanceTotalText(text::Money balance);

// A report's statement with every value bound.
struct ReportQuery {
    QString sql;
    db::Params params;
};

// ReportTotals: the exact sum of each of `columns` over every row of `recordset`, read through
// a clone so that the recordset keeps its current row (bound boxes and the grid follow it).
// Amount columns hold ten-thousandths; a null or empty value counts as 0. Throws db::Error
// for a column the recordset does not have. A closed recordset gives zeros.
std::vector<text::Money> ReportTotals(const db::Recordset& recordset, const QStringList& columns);

// A column that ReportTotals sums, and how its values read: amounts as counts of
// ten-thousandths; quantities kept as REAL (cartons, free goods) each turned into the money
// scale by Money::fromDouble, rounded half away from zero, so that their sum is exact.
struct TotalColumn {
    QString name;
    bool real = false;
};
// The value of one cell as a TotalColumn reads it; a null or empty value is 0.
text::Money totalValue(const QVariant& value, bool real);
std::vector<text::Money> ReportTotals(const db::Recordset& recordset, const std::vector<TotalColumn>& columns);

// ReportGridQuery without the grid: closes `recordset` when open, opens the query into it
// read-only and returns the sum of each of `totalColumns` over its rows, exactly (amount
// columns hold ten-thousandths; a null counts as 0). The rows are summed in memory in one
// pass over what was read, so the totals are those of the lines shown. A statement that fails
// throws db::Error and leaves `recordset` closed.
std::vector<text::Money> openReportQuery(db::Connection& conn, db::Recordset& recordset, const ReportQuery& query,
                                         const QStringList& totalColumns);

// One row of the drill-down table: the document kind, the right that guards opening its
// documents, the entry window brought up (its registry name) and whether the window is handed
// the document (false: the window shows what it shows by itself, as the accounts opening
// balances do).
struct DrillTarget {
    int tranType;
    int rightId;
    const char* window;
    bool handsOverDocument;
};

// The kinds whose ledger and stock lines the reports list, by number, read from the book's
// table of kinds (db/DocumentKinds.h). Kinds without an entry window (the year closing entry,
// 51) lead nowhere.
std::span<const DrillTarget> entryDrillTargets();
// The kinds of stock lines (the item ledgers): the same entry windows, the opening entry
// leading to the inventory opening balances.
std::span<const DrillTarget> stockDrillTargets();
// The row whose kind's decimal text equals `tranTypeText`; nullptr when none does.
const DrillTarget* drillTarget(std::span<const DrillTarget> table, const QString& tranTypeText);

} // namespace reports

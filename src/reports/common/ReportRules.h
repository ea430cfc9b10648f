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

#include <span>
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

struct ReportPeriod {
    QDate from;
    QDate to;
};

// The period a report form opens on: today for both ends when today lies in the financial
// year (both ends included), else the year's first and last day.
ReportPeriod defaultPeriod(const QDate& today, const QDate& fyStart, const QDate& fyEnd);

// A report's statement with every value bound.
struct ReportQuery {
    QString sql;
    db::Params params;
};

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

// The kinds whose ledger and stock lines the reports list, in the table's order. Kinds not
// in it (the year closing entry, 51) lead nowhere.
std::span<const DrillTarget> entryDrillTargets();
// The row whose kind's decimal text equals `tranTypeText`; nullptr when none does.
const DrillTarget* drillTarget(std::span<const DrillTarget> table, const QString& tranTypeText);

} // namespace reports

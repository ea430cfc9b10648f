#pragma once
// The day book's statement: every ledger line with an amount, of every document of the
// financial year dated in the period, cancelled documents included.

#include "reports/common/ReportPages.h"
#include "reports/common/ReportRules.h"

#include <QDate>

namespace reports {

// Columns: TranNo, TranDate, TranType, TranRefLong, TranRefShort, AccCode, AccName, Desc,
// Debit, Credit, FYID, Cancel, Serial. Ordered by date, then the short reference as text
// ("JV 12" before "JV 3"), then debits and credits each largest first, so that a document's
// debit lines come before its credit lines; lines alike in all of these by their serial.
PagedQuery dayBookPages(int fyid, const QDate& from, const QDate& to);
// The same lines, the whole statement in that order.
ReportQuery dayBookQuery(int fyid, const QDate& from, const QDate& to);
// The same lines in that order with only what the printed day book shows: TranRefShort,
// TranDate, AccCode, AccName, Desc, Debit, Credit, Serial.
ReportQuery dayBookPrintQuery(int fyid, const QDate& from, const QDate& to);

// One row: the debits and the credits of the lines dayBookPages lists, from the day book's
// kept totals.
ReportQuery dayBookTotals(int fyid, const QDate& from, const QDate& to);

} // namespace reports

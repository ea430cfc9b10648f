#pragma once
// The day book's statement: every ledger line with an amount, of every document of the
// financial year dated in the period, cancelled documents included.

#include "reports/common/ReportRules.h"

#include <QDate>

namespace reports {

// Columns: TranNo, TranDate, TranType, TranRefLong, TranRefShort, AccCode, AccName, Desc,
// Debit, Credit, FYID, Cancel. Ordered by date, then the short reference as text ("JV 12"
// before "JV 3"), then debits and credits each largest first, so that a document's debit
// lines come before its credit lines.
ReportQuery dayBookQuery(int fyid, const QDate& from, const QDate& to);

} // namespace reports

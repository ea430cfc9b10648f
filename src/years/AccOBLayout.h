#pragma once
// AccOB: the accounts' opening balances grouped by main type and sub type, each account's
// debit or credit, and the totals.

#include "platform/db/Shape.h"
#include "platform/report/HandOver.h"
#include "platform/report/Layout.h"

#include <QDate>
#include <QString>

namespace years {

// Main types (chapter "level2": sub types, chapter "level3": the lines of entry `tranNo`) with
// the sums of every opening entry (kind 11) of year `fyid`: Debits, Credits (empty without
// lines on that side), Drs, Crs (0 then), Diff, Bal and Status ("Credit" below 0, else "Debit").
db::ShapeQuery accountOpeningShape(int fyid, qint64 tranNo);

report::Layout accOBLayout();

report::HeaderCaptions accOBCaptions(const QString& bizName, const QString& userName, const QDate& yearStart,
                                     const QString& currencySymbol);

} // namespace years

#pragma once
// The printed statements: IncStatement (heads 3 and 4, natures, main types, a total per head
// and the net profit or loss) and BalSheet (both sides, natures, TempBS lines, totals per
// nature and per side, each side on its own page), amounts as whole numbers.

#include "platform/report/HandOver.h"
#include "platform/report/Layout.h"

#include <QString>

namespace reports {

report::Layout incStatementLayout();
report::Layout balSheetLayout();

// The captions each writes as it starts: company, the period or date line, "Amount " and the
// currency symbol, "Printed By: " and the user.
report::HeaderCaptions incStatementCaptions(const QString& bizName, const QString& userName,
                                            const QString& currencySymbol, const QString& period);
report::HeaderCaptions balSheetCaptions(const QString& bizName, const QString& userName,
                                        const QString& currencySymbol, const QString& dateLine);

} // namespace reports

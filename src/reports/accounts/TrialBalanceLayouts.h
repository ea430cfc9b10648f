#pragma once
// The printed trial balances: AccBalRpt (six columns) and AccBalRpt2 (two) grouped by main
// type and sub type, AccBalRptRange and AccBalRptRange2 flat for a range of codes.

#include "platform/report/HandOver.h"
#include "platform/report/Layout.h"

#include <QDate>
#include <QString>

namespace reports {

report::Layout trialBalanceLayout(bool sixColumns, bool grouped);

// `allAccounts` false retitles the grouped layouts "Accounts Balances"; the six-column ones
// copy the form's opening and closing totals.
report::HeaderCaptions trialBalanceCaptions(bool sixColumns, bool grouped, bool allAccounts, const QString& bizName,
                                            const QString& userName, const QString& currencySymbol, const QDate& from,
                                            const QDate& to, const QString& openBalance, const QString& closeBalance);

} // namespace reports

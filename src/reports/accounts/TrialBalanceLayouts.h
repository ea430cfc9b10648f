#pragma once
// The printed trial balances: AccBalRpt (six columns) and AccBalRpt2 (two) grouped by main
// type and sub type, AccBalRptRange and AccBalRptRange2 flat for a range of codes.

#include "platform/report/HandOver.h"
#include "platform/report/Layout.h"

#include <QDate>
#include <QRect>
#include <QString>

namespace reports {

// The six columns the six-column trial balances and the balance lists print, in their order
// across the page.
enum class BalanceColumn { Code, Name, OpeningBalance, OpeningSide, Debits, Credits, ClosingBalance, ClosingSide };
// Where `column` stands, from `top` down `height` twips.
QRect balanceColumnAt(BalanceColumn column, int top, int height = 255);
// A row per account under the six columns (the detail section).
void sixColumnAccountRow(report::Section& detail);
// The totals line under them: its caption, the opening total, debits, credits and the closing
// total (the report footer's controls; the captions are filled as the layout starts).
void sixColumnTotals(report::Section& reportFooter);
// The captions of those totals in section `section` from the form's opening and closing
// totals ("48727396127.77  Debit "): their sides, under the balances' sides (the layout sums
// the figures itself).
QVector<report::Caption> balanceTotalCaptions(const QString& section, const QString& openBalance,
                                              const QString& closeBalance);

report::Layout trialBalanceLayout(bool sixColumns, bool grouped);

// `allAccounts` false retitles the grouped layouts "Accounts Balances"; the six-column ones
// copy the form's opening and closing totals.
report::HeaderCaptions trialBalanceCaptions(bool sixColumns, bool grouped, bool allAccounts, const QString& bizName,
                                            const QString& userName, const QString& currencySymbol, const QDate& from,
                                            const QDate& to, const QString& openBalance, const QString& closeBalance);

} // namespace reports

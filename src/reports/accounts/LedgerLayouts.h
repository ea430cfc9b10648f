#pragma once
// The printed ledgers: AccLedger (the one ledger the ledger window has just run, its
// brought-forward line repeated at the top of every page) and AccLedgerMulti (one group per
// account of the multi-ledger dialog, from the stored running balances).

#include "platform/report/HandOver.h"
#include "platform/report/Layout.h"
#include "reports/common/ReportRules.h"

#include <QDate>
#include <QString>

namespace reports {

report::Layout accLedgerLayout();

struct AccLedgerTexts {
    QString code, name, period;
    QString broughtForward1, broughtForward2, broughtForward3; // the ledger's three labels
    QString balance, status;                                   // its closing boxes
};
report::HeaderCaptions accLedgerCaptions(const QString& bizName, const QString& userName,
                                         const QString& currencySymbol, const AccLedgerTexts& texts);

// Without a period the brought-forward line is left off; with `newPage` every account ends
// with a page break.
report::Layout accLedgerMultiLayout(bool period, bool newPage);
report::HeaderCaptions accLedgerMultiCaptions(const QString& bizName, const QString& userName,
                                              const QString& currencySymbol, const QString& period);

} // namespace reports

#include "reports/receivables/ReceivableWindows.h"

#include "reports/receivables/AgingForm.h"
#include "shell/Parent.h"

namespace reports {

void registerReceivableWindows(shell::Parent& parent)
{
    // One line per window.
    parent.registerChild(QString::fromLatin1(AgingDebtorsWindow),
                         [&parent] { return new AgingForm(parent, Side::Receivable); });
    parent.registerChild(QString::fromLatin1(AgingCreditorsWindow),
                         [&parent] { return new AgingForm(parent, Side::Payable); });
}

} // namespace reports

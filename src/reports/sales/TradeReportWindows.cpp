#include "reports/sales/TradeReportWindows.h"

#include "reports/sales/DocumentReport.h"
#include "shell/Parent.h"

namespace reports {

void registerTradeReportWindows(shell::Parent& parent)
{
    // One line per window.
    parent.registerChild(QString::fromLatin1(SaleReportWindow),
                         [&parent] { return new DocumentReport(parent, TradeSide::Sale); });
    parent.registerChild(QString::fromLatin1(PurchaseReportWindow),
                         [&parent] { return new DocumentReport(parent, TradeSide::Purchase); });
}

} // namespace reports

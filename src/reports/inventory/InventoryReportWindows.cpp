/*
 * Gives the main window a factory for each inventory report under its name constant, so a window
 * is created only when it is asked for by name.
 */
#include "reports/inventory/InventoryReportWindows.h"

#include "reports/inventory/InventoryBalances.h"
#include "reports/inventory/InventoryLedgers.h"
#include "reports/inventory/ItemSaleProfit.h"
#include "reports/inventory/ItemAnalysis.h"
#include "reports/inventory/PrintBins.h"
#include "shell/Parent.h"

namespace reports {

void registerInventoryReportWindows(shell::Parent& parent)
{
    // One line per window.
    parent.registerChild(QString::fromLatin1(InventoryLedgersWindow), [&parent] { return new InventoryLedgers(parent); });
    parent.registerChild(QString::fromLatin1(InventoryBalancesWindow), [&parent] { return new InventoryBalances(parent); });
    parent.registerChild(QString::fromLatin1(ItemSaleProfitWindow), [&parent] { return new ItemSaleProfit(parent); });
    // Both analysis windows are one class; the side passed here selects its captions, criteria and
    // statement.
    parent.registerChild(QString::fromLatin1(InventoryPurchAnalysisWindow), [&parent] { return new ItemAnalysis(parent, TradeSide::Purchase); });
    parent.registerChild(QString::fromLatin1(InventorySaleAnalysisWindow), [&parent] { return new ItemAnalysis(parent, TradeSide::Sale); });
    // Registered as modal, so its factory also receives an owner. The ledger window enables its
    // multiple print button by this registration.
    parent.registerModal(QString::fromLatin1(PrintBinsWindow), [&parent](QWidget* owner) { return new PrintBins(parent, owner); });
}

} // namespace reports

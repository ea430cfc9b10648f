/*
 * Passes the main window to the registration function of each program part in turn: shell,
 * accounts, inventory, vouchers, years and reports. It keeps no state and makes no window itself.
 */
#include "app/EveryWindow.h"

#include "accounts/AccountWindows.h"
#include "inventory/InventoryWindows.h"
#include "reports/accounts/AccountReportWindows.h"
#include "reports/inventory/InventoryReportWindows.h"
#include "reports/purchases/PurchaseReportWindows.h"
#include "reports/receivables/ReceivableWindows.h"
#include "reports/sales/TradeReportWindows.h"
#include "shell/Parent.h"
#include "shell/ShellWindows.h"
#include "vouchers/cashbank/CashBankWindows.h"
#include "vouchers/cashbank/LedgerVoucherWindows.h"
#include "vouchers/purchases/PurchaseWindows.h"
#include "vouchers/returns/ReturnWindows.h"
#include "vouchers/sales/SalesWindows.h"
#include "vouchers/stock/StockDocuments.h"
#include "years/YearWindows.h"

namespace app {

// A new group of windows needs its header included above and its call added here. The calls run in
// the order written and nothing is caught, so an exception from one would leave the groups after
// it unregistered.
void registerEveryWindow(shell::Parent& main)
{
    shell::registerShellWindows(main);
    accounts::registerAccountWindows(main);
    inventory::registerInventoryWindows(main);
    vouchers::registerSalesWindows(main);
    vouchers::registerPurchaseWindows(main);
    vouchers::registerStockWindows(main);
    vouchers::registerCashBankWindows(main);
    vouchers::registerLedgerVoucherWindows(main);
    vouchers::registerReturnWindows(main);
    reports::registerAccountReportWindows(main);
    years::registerYearWindows(main);
    reports::registerReceivableWindows(main);
    reports::registerTradeReportWindows(main);
    reports::registerInventoryReportWindows(main);
    reports::registerPurchaseReportWindows(main);
}

} // namespace app

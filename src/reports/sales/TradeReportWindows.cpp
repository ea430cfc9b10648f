/*
 * Gives the shell a factory for each trade report window, so that a window is built when its
 * factory is called and not here. One class, TradeReport, stands behind eight of the names and is
 * told its side and kind by the factory; the order tracking window has its own class.
 */
#include "reports/sales/TradeReportWindows.h"

#include "reports/sales/SaleOrdersTracking.h"
#include "reports/sales/TradeReport.h"
#include "shell/Parent.h"

namespace reports {

void registerTradeReportWindows(shell::Parent& parent)
{
    // One line per window.
    const auto add = [&parent](const char* window, TradeSide side, TradeReportKind kind) {
        // Side and kind are copied into the factory because it outlives this call; the shell is
        // held by reference.
        parent.registerChild(QString::fromLatin1(window), [&parent, side, kind] { return new TradeReport(parent, side, kind); });
    };
    add(SaleReportWindow, TradeSide::Sale, TradeReportKind::Documents);
    add(SaleReportRegisterWindow, TradeSide::Sale, TradeReportKind::Register);
    add(SaleReportPartyWindow, TradeSide::Sale, TradeReportKind::Party);
    add(PurchaseReportWindow, TradeSide::Purchase, TradeReportKind::Documents);
    add(PurchaseReportRegisterWindow, TradeSide::Purchase, TradeReportKind::Register);
    add(PurchaseReportPartyWindow, TradeSide::Purchase, TradeReportKind::Party);
    add(SaleReportItemWindow, TradeSide::Sale, TradeReportKind::Items);
    add(PurchaseReportItemWindow, TradeSide::Purchase, TradeReportKind::Items);
    parent.registerChild(QString::fromLatin1(SaleOrdersTrackingWindow), [&parent] { return new SaleOrdersTracking(parent); });
}

} // namespace reports

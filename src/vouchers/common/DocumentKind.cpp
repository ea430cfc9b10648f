#include "vouchers/common/DocumentKind.h"

namespace vouchers {

const DocumentKind& saleInvoiceKind()
{
    static const DocumentKind kind = [] {
        DocumentKind k;
        k.tranType = 32;
        k.kindName = QStringLiteral("Sale Invoices");
        k.newRight = 93;
        k.browseRight = 94;
        k.side = TradeSide::Sale;
        k.stock = StockDirection::Out;
        k.aging = AgingLedger::Receivables;
        k.blankRows = 200;
        k.defaultAccount = DefaultSalesAccount;
        k.walkInParty = WalkInCustomerAccount;
        k.partyMainType = int(accounts::CustomersType);
        k.accountMainType = IncomeAccountsMainType;
        k.armsDashboard = true;
        return k;
    }();
    return kind;
}

const DocumentKind& deliveryChallanKind()
{
    static const DocumentKind kind = [] {
        DocumentKind k;
        k.tranType = 94;
        k.kindName = QStringLiteral("Delivery Challans");
        k.newRight = 90;
        k.side = TradeSide::Sale;
        k.stock = StockDirection::Out;
        k.aging = AgingLedger::None;
        k.blankRows = 200;
        return k;
    }();
    return kind;
}

} // namespace vouchers

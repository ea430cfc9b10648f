/*
 * Builds the parameter sets for seven kinds of document, so that entry forms can read their
 * differences as data. Each accessor takes number and rights from the table of kinds and then
 * assigns what the kind needs. The defaults of the save part are the sale invoice's, so a save
 * field left out here acts as on a sale invoice. Each set is built once, on the first call, and
 * then shared by reference. The two returns point to the set of the kind they reverse.
 */
#include "vouchers/common/DocumentKind.h"

#include "db/DocumentKinds.h"

namespace vouchers {

// Both texts are inserted in one pass, so a placeholder inside documentName is not expanded. With
// an empty documentName and "saved" for `done` the result is "The document could not be saved."
QString documentFailedSentence(const DocumentKind& kind, const QString& done)
{
    return QStringLiteral("The %1 could not be %2.")
        .arg(kind.documentName.isEmpty() ? QStringLiteral("document") : kind.documentName, done);
}

// Fills the number and the two rights only; side, stock, aging and accounts keep the struct's
// defaults until the caller sets them. The result is a separate copy, so changing it does not
// touch the table.
DocumentKind kindFromTable(int tranType)
{
    const appdb::KindInfo& info = appdb::knownKind(tranType);
    DocumentKind k;
    k.tranType = tranType;
    k.newRight = info.rights.newDocument;
    k.browseRight = info.rights.browse;
    return k;
}

const DocumentKind& saleInvoiceKind()
{
    // The static is initialised on the first call, once even if several threads arrive together,
    // and later calls return the same object. The lambda lets it be const although it is filled
    // field by field.
    static const DocumentKind kind = [] {
        DocumentKind k = kindFromTable(appdb::kindOf(appdb::KindSide::Sale, appdb::KindRole::Invoice));
        k.documentName = QStringLiteral("sale invoice");
        k.kindName = QStringLiteral("Sale Invoices");
        k.side = TradeSide::Sale;
        k.stock = StockDirection::Out;
        k.aging = AgingLedger::Receivables;
        k.blankRows = 200;
        k.defaultAccount = DefaultSalesAccount;
        k.walkInParty = WalkInCustomerAccount;
        k.partyMainType = int(accounts::CustomersType);
        k.accountMainType = IncomeAccountsMainType;
        k.armsDashboard = true;
        // The one save rule that departs from the defaults here. Goods of 1,000 with a discount of
        // 1,200 would give a net of -200, which this refuses.
        k.save.refuseNegativeNet = true;
        return k;
    }();
    return kind;
}

// With headerAccount off there is no account beside the party, so defaultAccount and
// accountMainType stay 0 and the account check is off too. Of the switchable header checks only
// the one for the location stays on.
const DocumentKind& deliveryChallanKind()
{
    static const DocumentKind kind = [] {
        DocumentKind k = kindFromTable(appdb::kindOf(appdb::KindSide::Sale, appdb::KindRole::Challan));
        k.documentName = QStringLiteral("delivery challan");
        k.kindName = QStringLiteral("Delivery Challans");
        k.side = TradeSide::Sale;
        k.stock = StockDirection::Out;
        k.aging = AgingLedger::None;
        k.blankRows = 200;
        // The walk-in customer is still named, but its check and the filling of the paid amount
        // are turned off below, as a challan leaves no open amount to settle.
        k.walkInParty = WalkInCustomerAccount;
        k.partyMainType = int(accounts::CustomersType);
        k.armsDashboard = false;
        k.headerAccount = false;
        k.postsLedger = false;
        k.save.duplicateNamesKind = false;
        k.save.partyMessage = QStringLiteral("Select a correct customer.");
        k.save.creditLimit = false;
        k.save.walkInFillsPaid = false;
        k.save.checksAccount = false;
        k.save.checksWalkIn = false;
        k.save.checksEmployee = false;
        k.save.checksTerms = false;
        k.save.checksReceived = false;
        return k;
    }();
    return kind;
}

// Drops the location check that a challan keeps, and keeps the employee and terms checks that a
// challan drops.
const DocumentKind& saleOrderKind()
{
    static const DocumentKind kind = [] {
        DocumentKind k = kindFromTable(appdb::kindOf(appdb::KindSide::Sale, appdb::KindRole::Order));
        k.documentName = QStringLiteral("sale order");
        k.kindName = QStringLiteral("Sale Orders");
        k.side = TradeSide::Sale;
        k.stock = StockDirection::Out;
        k.aging = AgingLedger::None;
        k.blankRows = 200;
        k.walkInParty = WalkInCustomerAccount;
        k.partyMainType = int(accounts::CustomersType);
        k.armsDashboard = false;
        k.headerAccount = false;
        k.postsLedger = false;
        k.save.duplicateNamesKind = false;
        // A text here also makes D1 compulsory, so clearing it would remove the check along with
        // the wording.
        k.save.d1Message = QStringLiteral("Select a correct sale order customer reference no.");
        k.save.partyMessage = QStringLiteral("Select a correct customer.");
        k.save.creditLimit = false;
        k.save.walkInFillsPaid = false;
        k.save.checksAccount = false;
        k.save.checksWalkIn = false;
        k.save.checksLocation = false;
        k.save.checksReceived = false;
        return k;
    }();
    return kind;
}

// The counterpart of the sale invoice, with goods coming in and the open amount among the
// payables. The switchable header checks all stay on; the credit-limit question and the automatic
// filling of the paid amount are off.
const DocumentKind& purchaseBillKind()
{
    static const DocumentKind kind = [] {
        DocumentKind k = kindFromTable(appdb::kindOf(appdb::KindSide::Purchase, appdb::KindRole::Invoice));
        k.documentName = QStringLiteral("purchase bill");
        k.kindName = QStringLiteral("Purchases");
        k.side = TradeSide::Purchase;
        k.stock = StockDirection::In;
        k.aging = AgingLedger::Payables;
        k.blankRows = 200;
        k.defaultAccount = DefaultPurchasesAccount;
        k.walkInParty = CashVendorAccount;
        k.partyMainType = VendorsMainType;
        k.accountMainType = PurchaseAccountsMainType;
        k.armsDashboard = true;
        k.save.duplicateNamesKind = false;
        k.save.d1Message = QStringLiteral("Select correct vendor invoice number.");
        k.save.accountMessage = QStringLiteral("Select a correct expense account.");
        // The account code in this text is a literal and has to be kept equal to CashVendorAccount
        // by hand.
        k.save.partyMessage = QStringLiteral(
            "Select a correct vendor. You may select Account Code '21001001' for a Retail / Cash Purchase.");
        k.save.walkInMessage = QStringLiteral(
            "Select a correct vendor to give credit for balance amount. Credit cannot be given to a Retail / Cash "
            "Purchase Account.");
        k.save.receivedMessage = QStringLiteral("Amount paid cannot be greater then the total payable.");
        k.save.creditLimit = false;
        k.save.walkInFillsPaid = false;
        k.save.refuseNegativeNet = true;
        return k;
    }();
    return kind;
}

// Has the same header checks as the sale order, but D1 may stay empty because no d1Message is set.
const DocumentKind& purchaseOrderKind()
{
    static const DocumentKind kind = [] {
        DocumentKind k = kindFromTable(appdb::kindOf(appdb::KindSide::Purchase, appdb::KindRole::Order));
        k.documentName = QStringLiteral("purchase order");
        k.kindName = QStringLiteral("Purchase Orders");
        k.side = TradeSide::Purchase;
        k.stock = StockDirection::In;
        k.aging = AgingLedger::None;
        k.blankRows = 200;
        k.walkInParty = CashVendorAccount;
        k.partyMainType = VendorsMainType;
        k.armsDashboard = false;
        k.headerAccount = false;
        k.postsLedger = false;
        k.save.duplicateNamesKind = false;
        k.save.partyMessage = QStringLiteral("Select a correct vendor.");
        k.save.creditLimit = false;
        k.save.walkInFillsPaid = false;
        k.save.checksAccount = false;
        k.save.checksWalkIn = false;
        k.save.checksLocation = false;
        k.save.checksReceived = false;
        return k;
    }();
    return kind;
}

// Side and stock direction are independent: lines take selling prices while the goods come back
// in. The account and party refusals keep their default texts, since a return also names an income
// account and a customer.
const DocumentKind& saleReturnKind()
{
    static const DocumentKind kind = [] {
        DocumentKind k = kindFromTable(appdb::kindOf(appdb::KindSide::Sale, appdb::KindRole::Return));
        k.documentName = QStringLiteral("sale return");
        k.kindName = QStringLiteral("Sale Returns");
        k.side = TradeSide::Sale;
        k.stock = StockDirection::In;
        k.aging = AgingLedger::Receivables;
        k.blankRows = 100;
        k.defaultAccount = DefaultSaleReturnsAccount;
        k.walkInParty = WalkInCustomerAccount;
        k.partyMainType = int(accounts::CustomersType);
        k.accountMainType = IncomeAccountsMainType;
        k.armsDashboard = true;
        // The call builds the invoice's set first if it does not exist yet, and that static is
        // destroyed after this one, so the pointer stays valid. The invoice's set must not refer
        // back to this one, or the initialisers would re-enter each other.
        k.returnsFrom = &saleInvoiceKind();
        k.save.duplicateNamesKind = false;
        // Requires D1 to be a whole number, because it names the invoice that the return settles.
        k.save.d1NumberName = QStringLiteral("Sale invoice number");
        k.save.walkInMessage = QStringLiteral(
            "Select a correct customer to give credit for balance amount. Credit cannot be given to a Walk-in (Cash) "
            "Customer.");
        k.save.receivedMessage = QStringLiteral("Amount paid cannot be greater then the total payable.");
        k.save.creditLimit = false;
        k.save.walkInFillsPaid = false;
        k.save.refuseNegativeNet = true;
        return k;
    }();
    return kind;
}

// Lines take purchase prices while the goods go out. receivedMessage keeps its default about an
// amount received, as money here comes from the vendor.
const DocumentKind& purchaseReturnKind()
{
    static const DocumentKind kind = [] {
        DocumentKind k = kindFromTable(appdb::kindOf(appdb::KindSide::Purchase, appdb::KindRole::Return));
        k.documentName = QStringLiteral("purchase return");
        k.kindName = QStringLiteral("Purchase Returns");
        k.side = TradeSide::Purchase;
        k.stock = StockDirection::Out;
        k.aging = AgingLedger::Payables;
        k.blankRows = 100;
        k.defaultAccount = DefaultPurchaseReturnsAccount;
        k.walkInParty = CashVendorAccount;
        k.partyMainType = VendorsMainType;
        k.accountMainType = PurchaseAccountsMainType;
        k.armsDashboard = true;
        k.returnsFrom = &purchaseBillKind();
        k.save.duplicateNamesKind = false;
        // The two boxes have different rules: D2 must hold the purchase number as a whole number,
        // while D1 must only be given and may contain letters.
        k.save.d2NumberName = QStringLiteral("Purchase number");
        k.save.d1Message = QStringLiteral("Select correct vendor invoice number.");
        k.save.accountMessage = QStringLiteral("Select a correct expense account.");
        k.save.partyMessage = QStringLiteral(
            "Select a correct vendor. You may select Account Code '21001001' for a Retail / Cash Purchase Return.");
        k.save.walkInMessage = QStringLiteral(
            "Select a correct vendor to give debit for balance amount. Debit cannot be given to a Retail / Cash "
            "Purchase account.");
        k.save.creditLimit = false;
        k.save.walkInFillsPaid = false;
        k.save.refuseNegativeNet = true;
        return k;
    }();
    return kind;
}

} // namespace vouchers

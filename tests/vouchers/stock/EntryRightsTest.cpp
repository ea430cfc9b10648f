// Every document form's rights, its find form's and its conversions', as the table of kinds
// gives them: the right for a new document, the one for Previous and Next, the one for opening
// a saved document, and the form a found or converted document opens in.

#include "vouchers/cashbank/CashBankRules.h"
#include "vouchers/cashbank/LedgerFinds.h"
#include "vouchers/cashbank/LedgerVoucherRules.h"
#include "vouchers/common/ConversionRules.h"
#include "vouchers/common/DocumentKind.h"
#include "vouchers/common/FindRules.h"
#include "vouchers/purchases/PurchaseRules.h"
#include "vouchers/returns/ReturnRules.h"
#include "vouchers/sales/OrderRules.h"
#include "vouchers/stock/StockRules.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace vouchers;

// Compares the rules for document kinds, find forms and conversions with rights and window names
// written out by hand, so that a number changed in the rules shows up here. The tests go through
// lists of rows or numbers and label each failure with the entry it came from. One covers the
// kinds with their find forms, one the conversions, and one the kinds and numbers that lead to no
// form. They open no window and write no row, so they need no fixture and no order.
TEST(EntryRights, EachFormAndItsFindFormAskForTheirKindsRights)
{
    // The kind is held by reference and the find form's description by value. The purchase bill is
    // the one row whose browse and open rights differ, 58 against 59, which is why the two have
    // separate columns.
    const struct Row {
        const char* what;
        const DocumentKind& kind;
        FindKind find;
        int tranType;
        int newRight;
        int browseRight;
        int openRight; // the find form's, opening a listed document
        const char* form;
    } rows[] = {
        {"sale invoice", saleInvoiceKind(), saleInvoiceFind(), 32, 93, 94, 94, "SaleInvoicesSimple"},
        {"delivery challan", deliveryChallanKind(), deliveryChallanFind(), 94, 90, 92, 92, "DeliveryChallans"},
        {"sale order", saleOrderKind(), saleOrderFind(), 93, 86, 88, 88, "SaleOrders"},
        {"purchase bill", purchaseBillKind(), purchaseBillFind(), 22, 57, 58, 59, "PurchaseBillsSimple"},
        {"purchase order", purchaseOrderKind(), purchaseOrderFind(), 92, 52, 54, 54, "PurchaseOrders"},
        {"sale return", saleReturnKind(), saleReturnFind(), 35, 98, 100, 100, "SaleReturns"},
        {"purchase return", purchaseReturnKind(), purchaseReturnFind(), 25, 60, 62, 62, "PurchaseReturns"},
        {"customer receipt", customerReceiptKind(), bankReceiptsFind(), 38, 102, 104, 104, "BankReceipts"},
        {"vendor payment", vendorPaymentKind(), bankPaymentsFind(), 28, 64, 66, 66, "BankPayments"},
        {"petty receipt", pettyReceiptKind(), findCashReceipts(), 39, 106, 108, 108, "CashReceipts"},
        {"petty payment", pettyPaymentKind(), findCashPayments(), 29, 68, 70, 70, "CashPayments"},
        {"journal voucher", generalJournalKind(), findGJV(), 41, 122, 124, 124, "GeneralJournal"},
        {"stock transfer", transferKind(), transferFind(), 43, 126, 128, 128, "InventoryTransfers"},
        {"add adjustment", addAdjustmentKind(), addAdjustmentFind(), 45, 142, 144, 144, "AddInventory"},
        {"reduce adjustment", reduceAdjustmentKind(), reduceAdjustmentFind(), 47, 142, 144, 144, "ReduceInventory"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(r.kind.tranType, r.tranType);
        EXPECT_EQ(r.kind.newRight, r.newRight);
        EXPECT_EQ(r.kind.browseRight, r.browseRight);
        EXPECT_EQ(r.find.tranType, r.tranType);
        EXPECT_EQ(r.find.rightId, r.openRight);
        EXPECT_EQ(r.find.entryForm, QString::fromLatin1(r.form));
    }
    // These compare addresses, not contents: stockKind has to hand back the very object that the
    // kind's own function returns. A number outside stock, such as the sale invoice's 32, gives a
    // null pointer, so a caller must know its kind or test the result.
    EXPECT_EQ(stockKind(43), &transferKind());
    EXPECT_EQ(stockKind(45), &addAdjustmentKind());
    EXPECT_EQ(stockKind(47), &reduceAdjustmentKind());
    EXPECT_EQ(stockKind(32), nullptr);
}

// The right belongs to the document being made, not to its source. A sale order turned into an
// invoice asks for 93, as a new sale invoice does, and not for the order's own 86.
TEST(EntryRights, AConversionAsksForTheNewDocumentRightOfWhatItMakes)
{
    const struct {
        const char* what;
        const ConversionRoute& route;
        int right;
        const char* window;
    } rows[] = {
        {"sale invoice to challan", saleInvoiceToChallan(), 90, "DeliveryChallans"},
        {"challan to sale invoice", challanToSaleInvoice(), 93, "SaleInvoicesSimple"},
        {"sale order to invoice", saleOrderToInvoice(), 93, "SaleInvoicesSimple"},
        {"sale order to challan", saleOrderToChallan(), 90, "DeliveryChallans"},
        {"purchase order to bill", purchaseOrderToBill(), 57, "PurchaseBillsSimple"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(r.route.right, r.right);
        EXPECT_EQ(r.route.targetWindow, QString::fromLatin1(r.window));
    }
}

TEST(EntryRights, AKindWithoutAnEntryFormHasNoFindForm)
{
    // The sales-tax kinds and the year's closing entry have no form to open a document in.
    for (int kind : {21, 31, 51}) {
        const FindKind k = findKindOf(kind);
        EXPECT_EQ(k.rightId, 0) << kind;
        EXPECT_TRUE(k.entryForm.isEmpty()) << kind;
    }
    // A number the table does not hold throws, while a known kind without a form returns a
    // description with right 0 and an empty form name. Callers can tell the two apart.
    EXPECT_THROW(findKindOf(30), std::logic_error);
    EXPECT_THROW(kindFromTable(96), std::logic_error);
}

} // namespace

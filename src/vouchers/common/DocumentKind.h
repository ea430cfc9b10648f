#pragma once
// A document kind as data: what every entry form of the document kit reads instead of
// constants of its own. The sale invoice is one parameter set; purchase bills, returns,
// orders, challans and adjustments add theirs.

#include "accounts/AccountRules.h"

#include <QString>

namespace vouchers {

// Which way an item line moves stock (the grid's quantity column).
enum class StockDirection { None, In, Out };
// Which catalogue fields fill an item line: selling or purchase price, discount and scheme.
// A stock document (adjustment, transfer) takes its rate from the item's valuation cost or
// purchase price and gives no discount and no free goods.
enum class TradeSide { Sale, Purchase, StockAtCost, StockAtPurchasePrice };
// The ledger that holds the document's open amounts.
enum class AgingLedger { None, Receivables, Payables };

// The checks and texts of a save that differ between the sale and the purchase side. The
// defaults are the sale invoice's.
struct SaveTexts {
    bool duplicateNamesKind = true; // "already exists in <kindName>."
    QString d1Message;              // not empty: D1 must be given, else this refusal
    QString accountMessage = QStringLiteral("Select a correct income account.");
    QString partyMessage = QStringLiteral(
        "Select a correct customer. You may select Account Code '12001001' for a Walk-in (Cash) Customer.");
    QString walkInMessage = QStringLiteral(
        "Select a correct customer to give debit for balance amount. Debit cannot be given to a Walk-in (Cash) "
        "Customer.");
    QString receivedMessage = QStringLiteral("Amount received cannot be greater then the total receivable.");
    // Not empty: the linked document's number in D2 (then D1) must be a whole number, else it
    // is refused under this name (numberRefusal: "Sale invoice number"); it becomes the aging
    // row's DocNo.
    QString d2NumberName;
    QString d1NumberName;
    // A negative net total is refused last: on a return it would raise the open balance of
    // the invoice or bill it names; on an invoice or bill it would post a discount above the
    // goods and an amount the words cannot say.
    bool refuseNegativeNet = false;
    bool creditLimit = true;    // the credit-limit question after the checks
    bool walkInFillsPaid = true; // the form fills the amount settled for the walk-in party
    // Which of the header's checks the kind has (orders and challans have fewer).
    bool checksAccount = true;
    bool checksWalkIn = true;
    bool checksLocation = true;
    bool checksEmployee = true;
    bool checksTerms = true;
    bool checksReceived = true;
};

struct DocumentKind;
// The first sentence of a failure on one document: "The sale invoice could not be saved." for
// `done` "saved".
QString documentFailedSentence(const DocumentKind& kind, const QString& done);

struct DocumentKind {
    int tranType = 0;
    QString kindName;       // in the duplicate-serial message: "Sale Invoices"
    QString documentName;   // one document, in a failure's sentence: "sale invoice"
    int newRight = 0;       // checked by the menus before the form opens
    int browseRight = 0;    // Previous, Next and the find form
    TradeSide side = TradeSide::Sale;
    StockDirection stock = StockDirection::None;
    AgingLedger aging = AgingLedger::None;
    int blankRows = 200;    // the lines grid is padded to this many rows
    qint64 defaultAccount = 0; // the header's account box on a new document
    qint64 walkInParty = 0;    // the party that must settle in full (0: none)
    int partyMainType = 0;     // the chart's main type the party lookup lists (customers 120)
    int accountMainType = 0;   // and the account lookup (income accounts 400)
    bool armsDashboard = true; // posting forms refresh the dashboard when they close
    // A condition on StockFlow naming the lines the form shows, saves over and prints (a
    // transfer's stock-out lines, not their stock-in twins); empty: every line.
    QString lineCondition;
    // A cancelled document still writes its aging rows (receipts and payments keep their
    // settlement rows; every balance leaves them out by the header's Cancel).
    bool agingWhenCancelled = false;
    // A return: the kind whose goods it takes back (a credit note the sale invoice, a debit
    // note the purchase bill). Its ledger lines stand on the other side of that kind's, its
    // aging row settles the document it names, and the item panel's last rate comes from it.
    const DocumentKind* returnsFrom = nullptr;
    // The header names an account beside the party (partycode the account, partycode2 the
    // party); without one both columns hold the party.
    bool headerAccount = true;
    bool postsLedger = true;   // orders and challans write no ledger line
    SaveTexts save;
};

// A document kind with its number and its entry form's rights (new, browse) as the table of
// kinds holds them; the rest is the caller's.
DocumentKind kindFromTable(int tranType);

// The sale invoice (kind 32).
const DocumentKind& saleInvoiceKind();
// The delivery challan (kind 94): goods out to a customer, numbered in its own series, with
// neither ledger lines nor an open amount.
const DocumentKind& deliveryChallanKind();

// The sale order (kind 93): what a customer ordered, its own series, no ledger line, no open
// amount, and stock lines that no stock-movement setting counts.
const DocumentKind& saleOrderKind();

// The purchase bill (kind 22).
const DocumentKind& purchaseBillKind();

// The purchase order (kind 92): what the firm orders from a vendor, its own series, no ledger
// line, no open amount, lines stored as stock in that no stock-movement setting counts.
const DocumentKind& purchaseOrderKind();

// The sale return or credit note (kind 35) and the purchase return or debit note (kind 25).
const DocumentKind& saleReturnKind();
const DocumentKind& purchaseReturnKind();

// Fixed accounts the postings name.
inline constexpr qint64 CashInHandAccount = 10001001;
inline constexpr qint64 WalkInCustomerAccount = 12001001;
inline constexpr qint64 DefaultSalesAccount = 40001001;
inline constexpr qint64 CarriageOutwardsAccount = 60001001;
inline constexpr qint64 DiscountsGivenAccount = 60001002;
inline constexpr qint64 CashVendorAccount = 21001001;
inline constexpr qint64 DefaultPurchasesAccount = 50001002;
inline constexpr qint64 CarriageInwardsAccount = 50001004;
inline constexpr qint64 DiscountsReceivedAccount = 50001007;
inline constexpr qint64 DefaultSaleReturnsAccount = 40001002;
inline constexpr qint64 DefaultPurchaseReturnsAccount = 50001003;
// Main type of the income accounts (the customers' is accounts::CustomersType).
inline constexpr int IncomeAccountsMainType = 400;
// Main types of the vendors and of the purchase and expense accounts.
inline constexpr int VendorsMainType = 210;
inline constexpr int PurchaseAccountsMainType = 500;

} // namespace vouchers

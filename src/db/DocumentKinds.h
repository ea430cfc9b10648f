#pragma once
// The document kinds of the book (TranType) in one table: what each kind is, whether the
// stock-movement setting counts its stock lines, and the entry window a report line of the
// kind leads to with the right that guards it. Every list of kinds a statement names, the
// reports' drill-down tables and the stock-movement filter are read from here.

#include <QString>
#include <QVariant>

#include <initializer_list>
#include <span>
#include <stdexcept>
#include <vector>

namespace appdb {

// The side of the trade a kind belongs to.
enum class KindSide { None, Sale, Purchase };

// What a document of the kind is.
enum class KindRole {
    Opening,    // the year's opening entry
    TaxInvoice, // a sale or purchase with sales tax
    Invoice,    // a sale invoice or a purchase bill
    Return,     // a sale return (credit note) or purchase return (debit note)
    Payment,
    Receipt,
    Journal,
    Production,
    Transfer,   // stock between locations
    StockIn,    // added inventory
    StockOut,   // reduced inventory
    Closing,    // the year's closing entry
    Order,
    Challan,    // a delivery challan: goods out without an invoice
    BillOfMaterial,
};

// Whether a kind's stock lines count towards stock balances.
enum class Counted {
    Never,
    Always,
    WhenInvoicesMove, // only under the setting "sale invoices move stock out"
    WhenChallansMove, // only under the setting "delivery challans move stock out"
};

// Where a report line of a kind leads: the entry window (its registry name; null: nowhere),
// the right that guards opening it, and whether the window is handed the document (false: it
// shows what it shows by itself, as the opening balances do).
struct KindWindow {
    const char* window = nullptr;
    int right = 0;
    bool handsOverDocument = true;
};

// The rights of a kind's entry form beside the one that guards opening a saved document from
// its find form or a report line (`KindInfo::entry.right`): entering a new document (the menu,
// the dashboard's shortcut, a conversion into the kind) and stepping through saved ones with
// Previous and Next. Zero: the kind has no entry form of its own.
struct KindRights {
    int newDocument = 0;
    int browse = 0;
};

struct KindInfo {
    int tranType;
    const char* name;      // TranType.Name as delivered
    const char* shortName; // TranType.short
    KindSide side;
    KindRole role;
    Counted counted;
    KindWindow entry; // from a ledger line
    KindWindow stock; // from a stock line, where it differs (window null: the same as `entry`)
    KindRights rights;
};

namespace detail {

using S = KindSide;
using R = KindRole;
using C = Counted;

// The add and reduce adjustments share their rights.
inline constexpr KindInfo Kinds[] = {
    {11, "Opening Entry", "OE", S::None, R::Opening, C::Always, {"OpeningBalancesAcc", 14, false},
     {"OpeningBalancesInv", 24, false}, {}},
    {21, "Sales Tax Purchase", "STP", S::Purchase, R::TaxInvoice, C::Never, {}, {}, {}},
    {22, "Purchase Bill", "PB", S::Purchase, R::Invoice, C::Always, {"PurchaseBillsSimple", 59}, {}, {57, 58}},
    {25, "Purchase Return", "PR", S::Purchase, R::Return, C::Always, {"PurchaseReturns", 62}, {}, {60, 62}},
    {28, "Vendor Payment", "VP", S::Purchase, R::Payment, C::Never, {"BankPayments", 66}, {}, {64, 66}},
    {29, "Petty Payment", "PCP", S::None, R::Payment, C::Never, {"CashPayments", 70}, {}, {68, 70}},
    {31, "Sales Tax Invoice", "STI", S::Sale, R::TaxInvoice, C::Never, {}, {}, {}},
    {32, "Sale Invoice", "SI", S::Sale, R::Invoice, C::WhenInvoicesMove, {"SaleInvoicesSimple", 94}, {}, {93, 94}},
    {35, "Sale Return", "SR", S::Sale, R::Return, C::Always, {"SaleReturns", 100}, {}, {98, 100}},
    {38, "Customer Receipt", "CR", S::Sale, R::Receipt, C::Never, {"BankReceipts", 104}, {}, {102, 104}},
    {39, "Petty Receipt", "PCR", S::None, R::Receipt, C::Never, {"CashReceipts", 108}, {}, {106, 108}},
    {41, "General Journal", "JV", S::None, R::Journal, C::Never, {"GeneralJournal", 124}, {}, {122, 124}},
    {42, "Production", "PRD", S::None, R::Production, C::Never, {}, {}, {}},
    {43, "Inventory Transfer", "IT", S::None, R::Transfer, C::Always, {"InventoryTransfers", 128}, {}, {126, 128}},
    {45, "Add Inventory", "AI", S::None, R::StockIn, C::Always, {"AddInventory", 144}, {}, {142, 144}},
    {47, "Reduce Inventory", "RI", S::None, R::StockOut, C::Always, {"ReduceInventory", 144}, {}, {142, 144}},
    {51, "Closing Entry", "CE", S::None, R::Closing, C::Never, {}, {}, {}},
    {92, "Purchase Order", "PO", S::Purchase, R::Order, C::Never, {"PurchaseOrders", 54}, {}, {52, 54}},
    {93, "Sale Order", "SO", S::Sale, R::Order, C::Never, {"SaleOrders", 88}, {}, {86, 88}},
    {94, "Delivery Challan", "DC", S::Sale, R::Challan, C::WhenChallansMove, {"DeliveryChallans", 92}, {}, {90, 92}},
    {95, "Bill of Material", "BM", S::None, R::BillOfMaterial, C::Never, {}, {}, {}},
};

} // namespace detail

// Every kind, by number.
constexpr std::span<const KindInfo> documentKinds()
{
    return detail::Kinds;
}

// The kind numbered `tranType`; nullptr for a number no kind has.
constexpr const KindInfo* documentKind(int tranType)
{
    for (const KindInfo& k : detail::Kinds)
        if (k.tranType == tranType)
            return &k;
    return nullptr;
}

// The same for a number the program itself names: throws std::logic_error when no kind has it.
const KindInfo& knownKind(int tranType);

// The one kind of `side` and `role` (the sale return: Sale, Return). Throws std::logic_error
// when no kind or more than one is so; a constant named by it fails to compile instead.
constexpr int kindOf(KindSide side, KindRole role)
{
    int found = 0;
    int count = 0;
    for (const KindInfo& k : detail::Kinds)
        if (k.side == side && k.role == role) {
            found = k.tranType;
            ++count;
        }
    if (count != 1)
        throw std::logic_error("no single document kind of that side and role");
    return found;
}

// The one kind of `side` and `role` itself.
constexpr const KindInfo& kindInfo(KindSide side, KindRole role)
{
    return *documentKind(kindOf(side, role));
}

// The kinds of `side` with any of `roles`, by number.
std::vector<int> kindsOf(KindSide side, std::initializer_list<KindRole> roles);
// The kinds of any side with any of `roles`, by number (Receipt: the customer's and the petty
// receipt).
std::vector<int> kindsWithRoles(std::initializer_list<KindRole> roles);
// The kinds that open an aging balance on `side`: the opening entry, the tax invoice and the
// invoice (bill), by number.
std::vector<int> invoicingKinds(KindSide side);
// The kinds of a trade side's sales or purchases net of returns: tax invoice, invoice, return.
std::vector<int> tradeKinds(KindSide side);
// Kind numbers as a statement lists them: "11, 31, 32".
QString kindList(const std::vector<int>& kinds);

// The values of businessinfo.StockMovement that name a setting.
inline constexpr int InvoicesMoveStock = 22;
inline constexpr int ChallansMoveStock = 23;

// The stock-movement setting as a filter on document kinds: every kind, or the kinds whose
// stock lines the setting counts. A statement renders it for the alias its documents (or kept
// totals) go by.
class CountedKinds {
public:
    // Every kind counts.
    CountedKinds() = default;
    // The setting's kinds: under InvoicesMoveStock or ChallansMoveStock the kinds counted
    // Always and that setting's own; any other value counts every kind.
    static CountedKinds forSetting(int stockMovement);
    // The same from the column as stored: NULL, or text that is not a whole number, counts
    // every kind.
    static CountedKinds forSetting(const QVariant& stockMovement);
    // Exactly `kinds` (in any order, repeats ignored).
    static CountedKinds only(std::vector<int> kinds);

    bool everyKind() const { return m_every; }
    // The counted kinds by number; empty for every kind.
    const std::vector<int>& kinds() const { return m_kinds; }
    bool counts(int tranType) const;

    // The condition on `alias`.TranType as the tail of a WHERE clause: "" for every kind, else
    // " AND <alias>.TranType IN (11, 22, ...)" (" AND 0" when no kind counts).
    QString sql(const QString& alias) const;
    // The kinds as the stored running quantities' triggers read them (ItemRunningFilter.Kinds):
    // ",11,22," (",," when none), or null for every kind.
    QVariant storedKinds() const;

    bool operator==(const CountedKinds&) const = default;

private:
    bool m_every = true;
    std::vector<int> m_kinds;
};

} // namespace appdb

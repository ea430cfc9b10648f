#pragma once
// The document kinds of the book (TranType) in one table: what each kind is, whether the
// stock-movement setting counts its stock lines, and the entry window a report line of the
// kind leads to with the right that guards it. Every list of kinds a statement names, the
// reports' drill-down tables and the stock-movement filter are read from here.

#include <QString>
#include <QVariant>

#include <initializer_list>
#include <span>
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

struct KindInfo {
    int tranType;
    const char* name;      // TranType.Name as delivered
    const char* shortName; // TranType.short
    KindSide side;
    KindRole role;
    Counted counted;
    KindWindow entry; // from a ledger line
    KindWindow stock; // from a stock line, where it differs (window null: the same as `entry`)
};

// Every kind, by number.
std::span<const KindInfo> documentKinds();
// The kind numbered `tranType`; nullptr for a number no kind has.
const KindInfo* documentKind(int tranType);
// The one kind of `side` and `role` (the sale return: Sale, Return). Throws std::logic_error
// when no kind or more than one is so.
int kindOf(KindSide side, KindRole role);
// The kinds of `side` with any of `roles`, by number.
std::vector<int> kindsOf(KindSide side, std::initializer_list<KindRole> roles);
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

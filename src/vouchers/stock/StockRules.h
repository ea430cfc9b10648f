#pragma once
// The stock documents without windows: the add adjustment (kind 45), the reduce adjustment
// (kind 47) and the transfer between locations (kind 43) as document kinds, their checks
// before a save, what a save writes, their find forms and what their vouchers print.

#include "db/DocumentKinds.h"
#include "platform/db/Shape.h"
#include "vouchers/common/DocumentKind.h"
#include "vouchers/common/FindRules.h"
#include "vouchers/common/InvoiceRules.h"
#include "vouchers/common/Posting.h"

#include <QDateTime>

#include <optional>

namespace db {
class Connection;
}

namespace vouchers {

inline constexpr int TransferKind = appdb::kindOf(appdb::KindSide::None, appdb::KindRole::Transfer);
inline constexpr int AddAdjustmentKind = appdb::kindOf(appdb::KindSide::None, appdb::KindRole::StockIn);
inline constexpr int ReduceAdjustmentKind = appdb::kindOf(appdb::KindSide::None, appdb::KindRole::StockOut);
inline constexpr qint64 InventoryAdjustedAccount = 50001005;

const DocumentKind& addAdjustmentKind();
const DocumentKind& reduceAdjustmentKind();
const DocumentKind& transferKind();
// The kind of `tranType` (43, 45 or 47); nullptr for any other.
const DocumentKind* stockKind(int tranType);

// The checks before a save, in order; the first refusal wins. `saved` means an edit.
Validation validateStockDocument(db::Connection& conn, const DocumentKind& kind, const SessionValues& session,
                                 const InvoiceEntry& entry, const std::optional<SavedDocument>& saved);

// The document a save writes: the header with the totals of its lines (quantity and amount
// to two decimals, cartons and free cartons to four, half away from zero), the filled lines,
// and for an adjustment its two ledger lines of the gross total.
PostedDocument stockPosting(const DocumentKind& kind, const SessionValues& session, const InvoiceEntry& entry,
                            const QDateTime& now);

// Writes it in one transaction (a transfer with its twins). Returns its TranNo.
qint64 postStockDocument(db::Connection& conn, const DocumentKind& kind, const PostedDocument& doc,
                         qint64 editTranNo = 0);

// The find forms.
FindKind addAdjustmentFind();
FindKind reduceAdjustmentFind();
FindKind transferFind();

// The lines an item voucher prints: the document's lines (a transfer's stock-out lines), by
// serial.
db::ShapeQuery stockVoucherLinesQuery(const DocumentKind& kind, qint64 tranNo);

} // namespace vouchers

#pragma once
// The transfer rule: a transfer's StockFlow rows come in pairs, a stock-out line at its source
// location and a stock-in twin at its target, sharing TranNo and Serial. The two are told
// apart by their empty side alone: a stock-out line has no StockIn; a twin has no StockOut,
// PackPcs or Packing. The entry form, the printed voucher and every ledger, bin card or
// location balance that reads a transfer read the pairs through here.

#include "vouchers/common/Posting.h"

#include <QString>

namespace db {
class Connection;
}

namespace vouchers {

// The condition on StockFlow that keeps a transfer's stock-out lines (fixed text, no value).
inline constexpr char TransferOutLines[] = "StockFlow.StockIn IS NULL";
// The condition that keeps its stock-in twins.
inline constexpr char TransferTwinLines[] = "StockFlow.StockOut IS NULL";

// Writes the transfer `doc` (its lines are the stock-out lines, standing at LocationFrom) and
// rebuilds every twin at LocationTo from the lines just written, in one transaction: a new
// transfer when `editTranNo` is 0, else that one, whose old twins go. Returns its TranNo.
// Throws PostingRefused or db::Error; either way nothing is written.
qint64 postTransfer(db::Connection& conn, const DocumentKind& kind, const PostedDocument& doc, qint64 editTranNo = 0,
                    const QString& duplicateSerialMessage = {});

// Replaces the twins of transfer `tranNo` with one per stock-out line, at `locationTo`.
// Runs inside the caller's transaction.
void writeTransferTwins(db::Connection& conn, qint64 tranNo, qint64 locationTo);

} // namespace vouchers

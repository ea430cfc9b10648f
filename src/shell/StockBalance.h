#pragma once
// An item's stock balance, wherever the program counts stock: stock in less stock out (a
// missing quantity counts 0) over the item's stock lines whose document is not cancelled and
// belongs to the financial year, of the document kinds the stock-movement filter lets
// through (LoginState::InvMove).
//
// Balances of the whole year read the kept totals (ItemTotals), whose quantities are exact
// millionths of a piece; those with a condition on the lines sum the lines.
//
// Reports that need the balance of many items join stockBalanceQuery() as a subquery;
// location or party filters are added through `extraCondition`, whose parameters follow the
// year's.

#include "db/DocumentKinds.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace db {
class Connection;
}

namespace shell {

// The stock lines that count, as the tail of a query over "Transactions INNER JOIN
// StockFlow": FROM ... WHERE Transactions.FYID = ? AND Transactions.Cancel = 0, then
// `invMove` on Transactions, then " AND (" `extraCondition` ")" when one is given. One
// parameter (the year) before those of `extraCondition`.
QString countedStockLines(const appdb::CountedKinds& invMove, const QString& extraCondition = {});

// From now on the year's stored running quantities follow `invMove` as lines are written, once
// the year has a filter: when it has none yet, sets it and names every item with lines in the
// year stale, in one transaction, so the next store writes those. Done at login; a year with
// any filter is left alone (a filter new to it is written whole by its first store).
void keepRunningQuantities(db::Connection& conn, int fyid, const appdb::CountedKinds& invMove);

// The stored running quantity (StockRunning) of a counted line under `invMove`, as a column of
// a query over countedStockLines(invMove): null where no store under that filter wrote it.
// `fyid` is the line's year (a year's number keeps the filter's look-up out of the per-line
// work), `line` the alias its FlowId goes by.
QString storedRunningQuantity(const appdb::CountedKinds& invMove,
                              const QString& fyid = QStringLiteral("Transactions.fyid"),
                              const QString& line = QStringLiteral("StockFlow"));
// The key ItemRunningFilter is found by for `invMove` (its Kinds, '*' for every kind).
QString runningFilterKey(const appdb::CountedKinds& invMove);

// Whether a summed quantity in cartons holds stock: at least half a ten-thousandth of a
// carton (its finest format, "0.0000"). Each line keeps its cartons unrounded (41 pieces of a
// 12-piece carton are 41/12), so loose pieces summed over the lines themselves, in binary, may
// leave a trace of a carton behind where they make nothing; that is no stock.
QString holdsStock(const QString& quantity);

// The balance of a group of counted lines, and of one line alone.
inline constexpr char StockBalanceSum[] =
    "SUM(IFNULL(StockFlow.StockIn, 0) - IFNULL(StockFlow.StockOut, 0))";
inline constexpr char StockLineBalance[] = "IFNULL(StockFlow.StockIn, 0) - IFNULL(StockFlow.StockOut, 0)";

// One row per item with counted lines: ItemCode, Bal. Parameters as countedStockLines().
// An item without counted lines has no row (its balance is empty, not 0).
QString stockBalanceQuery(const appdb::CountedKinds& invMove, const QString& extraCondition = {});

// Active stock items (not services) whose balance of the year is at or below their re-order
// level, as ItemCode, TBal, ReorderLevel, Unit, ItemName (and CatID `withCategory`). An item
// without counted lines has no balance and is not listed. `aboveZeroLevelOnly` keeps only
// items whose level is above 0. One parameter: the year. No ORDER BY.
QString belowReorderQuery(const appdb::CountedKinds& invMove, bool aboveZeroLevelOnly = false,
                          bool withCategory = false);

// The balance of one item in year `fyId`; nullopt when it has no counted line.
std::optional<double> stockBalance(db::Connection& conn, const QString& itemCode, int fyId,
                                   const appdb::CountedKinds& invMove);

} // namespace shell

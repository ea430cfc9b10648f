#pragma once
// What the book keeps of the opening entries' lines Import Balances carried (CarriedLines): how
// a line is spelt there, the table for a book made before it, and the old spelling of a stock
// line rewritten once.

#include <QString>

namespace db {
class Connection;
}

namespace appdb {

// SQL of what CarriedLines keeps of a carried line (Written), spelt from the line's own columns:
// on SubTransactions `s` its account and amounts, or with `stock` on StockFlow `f` its item,
// location, every quantity it holds (cartons, pieces, free cartons and pieces, the quantity) and
// value. A line saved again unchanged spells the same; one typed over in any of them does not.
QString carriedSpelling(bool stock);

// The book's version from which a carried stock line is spelt with every quantity it holds.
// Before it, by its item, location, pieces and value alone, so that a line given free goods
// still read as carried.
inline constexpr int CarriedQuantitiesVersion = 15;

// A book made before the carried lines were marked gets their table, empty: its opening lines
// count as typed, as they did. A book that has it costs one read of sqlite_master.
void ensureCarriedLines(db::Connection& conn);

// Rewrites the marks of the stock lines that stand as a book of a version before
// CarriedQuantitiesVersion spelt them in this version's spelling, where the line holds the
// free goods the carry writes (none): such a line is still as carried. A line given free goods
// since was typed over, and a mark of another spelling (a line typed over, a mark spelt
// already as this version spells it) stays as it is. In the caller's transaction; returns the
// marks rewritten.
qint64 respellCarriedStock(db::Connection& conn);

} // namespace appdb

#pragma once
// The opening stock of one location: the item lines of the year's opening entry at that
// location, read into the item-line grid and written back from it in one batch.

#include "vouchers/common/LineArithmetic.h"

#include <vector>

namespace db {
class Connection;
class Record;
}

namespace years {

// Fills an opening line from an item of the shared list: its code, name, unit, pieces and
// packing, the current cost ValuationCost2 as the rate, discount rate and free goods 0, and the
// scheme quantity of sales for a typed code or of purchases for a pick from the list; then
// recomputes the line.
void fillOpeningItem(vouchers::EntryLine& line, const db::Record& item, bool pickedFromList);

// Every item of the catalogue, services and inactive items included: the base of the blank rows.
int catalogueItemCount(db::Connection& conn);

// The lines of entry `tranNo` at `locationId`, by Serial, as the grid shows them.
std::vector<vouchers::EntryLine> readOpeningStock(db::Connection& conn, qint64 tranNo, int locationId);

// Writes the grid's lines of one location in one batch: lines without an item code are not
// stored (a stored line left without a code is deleted, as is a stored line no longer in the
// grid), every other line is numbered 1..n in grid order on `tranNo` and `locationId`. Lines of
// other locations and the entry's header are not touched. On failure nothing is written.
void saveOpeningStock(db::Connection& conn, qint64 tranNo, int locationId,
                      const std::vector<vouchers::EntryLine>& lines);

// Deletes the lines of entry `tranNo` at `locationId` (one transaction).
void deleteOpeningStock(db::Connection& conn, qint64 tranNo, int locationId);

// One zero line per catalogue item that is not a service, active or not, in code order:
// the plain name, quantities and amounts 0, the purchase price as the rate, the sale scheme
// quantity, the pieces per carton and no packing text.
std::vector<vouchers::EntryLine> catalogueLines(db::Connection& conn);

} // namespace years

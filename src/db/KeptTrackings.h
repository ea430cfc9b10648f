#pragma once
// What each holder of a typed order reference names (NamePairs) and the order trackings' lines
// (TrackedOrderLines), made again from the documents by the naming rule's own statements
// (vouchers::freshNamePairsSql and the tracked lines' statement of the book's triggers): for a
// whole book, or after a bulk write of one year's documents, for what that write can touch.

#include "platform/db/Connection.h"

#include <optional>

namespace appdb {

// In the caller's transaction, with or without the book's triggers. Without a year: every pair
// and every line. With year `fyid`, after a write of that year's documents alone (their lines,
// links, keys and forgotten references with them; a clear, say): the pairs of the year's
// holders, of the holders that named one of its documents or a document that is gone, and of
// the holders gone; the year's lines, and those of the orders of another year that such a
// holder named before or names now. Conversions and typed references name within their own
// year, so that last set is empty in a book the program wrote, and the refill reads the
// year's documents and the pairs, not the whole book.
void refillTrackings(db::Connection& conn, std::optional<int> fyid = std::nullopt);

} // namespace appdb

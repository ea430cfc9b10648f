#pragma once
// Reading ahead what a save will write. A save of a document's stock lines finds, for each
// line, its place in every index and kept table keyed by the line's item (some twenty leaf
// pages a line on a grown book, each far from the last line's); read while the user types,
// those pages are in memory by Ctrl+S, so the first save after the program starts waits on
// the disk no longer than a later one. Reads only; what it reads is thrown away.

#include "platform/db/Connection.h"

#include <QDate>
#include <QString>

namespace appdb {

// What the lines of the document typed share: where in the book its save puts them.
struct StockLinePlace {
    qint64 fyid = 0;
    int tranType = 0;
    QDate date;          // the document's date (its month and part of a month)
    qint64 party = 0;    // the lines' party, as the save writes it (partycode2)
    qint64 location = 0; // the lines' location
    bool operator==(const StockLinePlace&) const = default;
};

// Reads the pages the save of a line of `itemCode` at `place` will write: the item's end of
// each StockFlow index by item, and its rows of the item's kept totals and running quantities.
// Throws db::Error.
void readAheadStockLine(db::Connection& conn, const StockLinePlace& place, const QString& itemCode);

// What a document's save writes beside its lines, as its header and aging rows hold it.
enum class AgingSide { None, Receivables, Payables };
struct DocumentPlace {
    qint64 fyid = 0;
    int tranType = 0;
    QDate date;
    qint64 docNo = 0;
    qint64 partyCode = 0;  // partycode
    qint64 partyCode2 = 0; // partycode2, the aging rows' party
    qint64 empId = 0;
    QString d1, d2, text9, text10;
    AgingSide aging = AgingSide::None;
    bool operator==(const DocumentPlace&) const = default;
};

// Reads the pages a new document's header and aging rows go to: its place in each index of
// Transactions, the ends of the tables its rows are appended to, its aging rows' places; and
// asks for the WAL's pages the save writes over (db::Connection::readWalAhead).
// Throws db::Error.
void readAheadDocument(db::Connection& conn, const DocumentPlace& place);

// Reads the pages a ledger line of `accCode` in a document at `place` writes: the account's
// end of the ledger's index by account and date, and its rows of the kept totals.
// Throws db::Error.
void readAheadLedgerLine(db::Connection& conn, const DocumentPlace& place, qint64 accCode);

} // namespace appdb

#pragma once
// The book as it stood at one moment, for a window that goes on reading it after it was
// opened (a report read a page at a time): a read-only connection of its own on the book's
// file, opened as every read aside is, holding one read transaction from its making to its
// end. The book is in WAL mode, so saves elsewhere go on meanwhile and are not seen here; the
// WAL cannot be emptied past that moment while a snapshot holds it, so a snapshot lives no
// longer than the window that shows it.

#include "platform/db/Connection.h"

#include <QString>

namespace db {

class ReadSnapshot {
public:
    // Opens the file of `book` read-only and begins reading it as it stands now (what `book`
    // has committed). Throws db::Error when the file cannot be opened or read.
    explicit ReadSnapshot(const Connection& book);
    // Ends the read transaction and closes the connection.
    ~ReadSnapshot();
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;

    // Reads the book as it stood; never writes (the connection is read-only).
    Connection& conn() { return m_conn; }

private:
    Connection m_conn;
};

} // namespace db

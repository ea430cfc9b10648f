#pragma once
// The book as it stood at one moment, for a window that goes on reading it after it was
// opened (a report read a page at a time): a read-only connection of its own on the book's
// file, opened as every read aside is, holding one read transaction from its making until it
// is let go. In WAL mode saves elsewhere go on meanwhile and are not seen here, but the WAL
// cannot be emptied past that moment while a snapshot holds it; without WAL (blocksSaves) a
// held snapshot keeps every save waiting. So a snapshot is let go as soon as its reader holds
// all it shows, and lives no longer than the window that shows it.

#include "platform/db/Connection.h"

#include <QString>

namespace db {

class ReadSnapshot {
public:
    // How its pages are read: through its own bounded cache (a print reading every row), or
    // from the file's mapping (a window's Display, its counts and totals read once), which only
    // a book that runs with the WAL is given: without it, the bounded cache.
    enum class Pages { Cached, Mapped };
    // Opens the file of `book` read-only and begins reading it as it stands now (what `book`
    // has committed). Throws db::Error when the file cannot be opened or read.
    explicit ReadSnapshot(const Connection& book, Pages pages = Pages::Cached);
    // The same for the book at `path`, which runs with the WAL where `walGranted` (a read aside
    // on a thread of its own, given what the book's connection told).
    ReadSnapshot(const QString& path, bool walGranted, Pages pages);
    // Ends the read transaction and closes the connection.
    ~ReadSnapshot();
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;

    // Reads the book as it stood; never writes (the connection is read-only). Once let go, a
    // read through it throws db::Error ("database is not open"): it never reads another book.
    Connection& conn() { return m_conn; }
    // Whether holding it keeps the book's saves waiting: the book was not granted WAL.
    bool blocksSaves() const { return m_blocksSaves; }
    // Ends the read and closes the connection, so that the book's saves and its WAL are free
    // of it; the object stays, for what still names its connection.
    void release();
    bool held() const { return m_conn.isOpen(); }

private:
    Connection m_conn;
    bool m_blocksSaves = false;
};

} // namespace db

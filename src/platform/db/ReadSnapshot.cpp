#include "platform/db/ReadSnapshot.h"

#include "platform/db/Log.h"

namespace db {

namespace {

QString openedPath(const Connection& book)
{
    if (!book.isOpen())
        throw Error(QStringLiteral("database is not open"));
    return book.path();
}

} // namespace

ReadSnapshot::ReadSnapshot(const Connection& book, Pages pages) : ReadSnapshot(openedPath(book), book.walGranted(), pages)
{
}

ReadSnapshot::ReadSnapshot(const QString& path, bool walGranted, Pages pages)
    : m_conn(path, Connection::OpenMode::ReadOnly), m_blocksSaves(!walGranted)
{
    // A report read through the snapshot may reach across a year's lines (the cache is the
    // connection's own; nothing is written).
    m_conn.executeScript(QLatin1String(LargePageCache));
    // A window's snapshot reads its pages from the file's mapping, not copied into fresh
    // memory: one is made anew at each Display, and the first of a program run would otherwise
    // grow the program by every page its counts and totals read (an aging of the year's open
    // invoices, thousands). A print's reads every row of its period while it lays its pages out,
    // and every mapped page read stays resident until it is let go: it keeps the bounded cache.
    // SQLite moves no page of the book under a held read, so the mapping stays valid. Only a
    // book that runs with the WAL is mapped: one refused it (a book on a network share, say)
    // would end the program by a signal where a read of a mapped page fails, instead of an
    // error said in words.
    if (pages == Pages::Mapped && !m_blocksSaves)
        m_conn.executeScript(QStringLiteral("PRAGMA mmap_size=2147418112"));
    // A deferred transaction takes its snapshot at its first read, so read at once: the
    // moment is now, not whenever the first page is asked for.
    m_conn.executeScript(QStringLiteral("BEGIN"));
    m_conn.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
}

ReadSnapshot::~ReadSnapshot()
{
    release();
}

void ReadSnapshot::release()
{
    if (!m_conn.isOpen())
        return;
    try {
        if (m_conn.inTransaction())
            m_conn.executeScript(QStringLiteral("ROLLBACK"));
    } catch (const std::exception& e) {
        // Closing the connection ends it all the same.
        qCWarning(dbLog).noquote() << "A read snapshot could not be ended before closing:" << e.what();
    }
    m_conn.close();
}

} // namespace db

#include "platform/db/ReadStop.h"

#include "platform/db/Connection.h"

#include <sqlite3.h>

namespace db {

namespace {

// Virtual machine steps between two looks at the stop: often enough to end at once.
constexpr int StepsBetweenLooks = 1000;

} // namespace

ReadStop::Watch::Watch(ReadStop& stop, Connection& conn) : m_stop(stop), m_db(conn.handle())
{
    if (!m_db)
        throw Error(QStringLiteral("The connection to watch is not open."));
    std::lock_guard lock(m_stop.m_mutex);
    if (m_stop.stopped())
        throw Error(QString::fromUtf8(sqlite3_errstr(SQLITE_INTERRUPT)), SQLITE_INTERRUPT);
    sqlite3_progress_handler(m_db, StepsBetweenLooks, &ReadStop::progress, &m_stop);
    m_stop.m_db = m_db;
}

ReadStop::Watch::~Watch()
{
    std::lock_guard lock(m_stop.m_mutex);
    sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
    m_stop.m_db = nullptr;
}

void ReadStop::stop()
{
    std::lock_guard lock(m_mutex);
    m_stopped.store(true);
    if (m_db)
        sqlite3_interrupt(m_db);
}

int ReadStop::progress(void* self)
{
    // Non-zero ends the statement as interrupted.
    return static_cast<ReadStop*>(self)->stopped() ? 1 : 0;
}

} // namespace db

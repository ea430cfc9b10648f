#include "platform/db/ReadAside.h"

#include "platform/db/Log.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <sqlite3.h>

#include <system_error>

namespace db {

namespace {

std::atomic<int> readsRunning{0};

// Whether `book` is in a transaction or holds a read open (a statement stepped, not reset): the
// book it sees may then be older than one a fresh read sees.
bool holdsRead(Connection& book)
{
    if (book.inTransaction())
        return true;
    for (sqlite3_stmt* s = sqlite3_next_stmt(book.handle(), nullptr); s; s = sqlite3_next_stmt(book.handle(), s))
        if (sqlite3_stmt_busy(s))
            return true;
    return false;
}

} // namespace

BookStamp bookStamp(Connection& book)
{
    // data_version leaves out the connection's own commits: its count of changed rows has them.
    return {book.scalar(QStringLiteral("PRAGMA data_version")).toLongLong(), sqlite3_total_changes64(book.handle())};
}

ReadAsideRun::ReadAsideRun(Connection& book, ReadSnapshot::Pages pages) : m_book(book), m_pages(pages) {}

ReadAsideRun::~ReadAsideRun()
{
    drop();
}

int ReadAsideRun::running()
{
    return readsRunning.load();
}

void ReadAsideRun::drop()
{
    if (m_stop)
        m_stop->stop();
    if (m_thread.joinable())
        m_thread.join();
    m_key.clear();
    m_stop.reset();
    m_state.reset();
}

ReadAsideRun::Start ReadAsideRun::start(const QString& key, std::function<void(Connection&)> read,
                                       std::function<void()> ended)
{
    const bool whenAsked = !ended;
    // Without the WAL (a book on a network share) a read holds every save of the book waiting
    // until it ends: the window then reads when the key comes, as it did. A read taken when
    // asked must see what the window's connection sees; one handed over reads the saved book.
    if (!m_book.isOpen() || !m_book.walGranted() || (whenAsked && holdsRead(m_book))) {
        drop();
        return Start::Refused;
    }
    BookStamp stamp;
    try {
        stamp = bookStamp(m_book);
    } catch (const Error& e) {
        qCInfo(dbLog).noquote() << "Nothing is read aside: the book's state could not be read:" << e.message();
        drop();
        return Start::Refused;
    }
    if (whenAsked && m_state && m_key == key && m_stamp == stamp && m_state->load() != Failed)
        return Start::Serving;
    drop();
    auto stop = std::make_shared<ReadStop>();
    auto state = std::make_shared<std::atomic<int>>(Running);
    const QString path = m_book.path();
    const ReadSnapshot::Pages pages = m_pages;
    ++readsRunning;
    try {
        m_thread = std::thread([stop, state, path, pages, read = std::move(read), ended = std::move(ended)] {
            try {
                ReadSnapshot aside(path, true, pages);
                const ReadStop::Watch watch(*stop, aside.conn());
                read(aside.conn());
                state->store(Read);
            } catch (const std::exception& e) {
                state->store(Failed);
                // Only speed depends on it: the window reads what it needs itself.
                if (!stop->stopped())
                    qCInfo(dbLog).noquote() << "A read aside failed; the window reads it when asked:" << e.what();
            } catch (...) {
                // Nothing may leave the thread.
                state->store(Failed);
            }
            if (ended && !stop->stopped())
                ended();
            --readsRunning;
            if (QCoreApplication* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(app, [] {}, Qt::QueuedConnection);
        });
    } catch (const std::system_error& e) {
        --readsRunning;
        qCInfo(dbLog).noquote() << "Nothing is read aside: no thread could be started:" << e.what();
        return Start::Refused;
    }
    m_key = key;
    m_stamp = stamp;
    m_stop = std::move(stop);
    m_state = std::move(state);
    return Start::Started;
}

bool ReadAsideRun::unchanged()
{
    if (holdsRead(m_book))
        return false;
    try {
        return bookStamp(m_book) == m_stamp;
    } catch (const Error& e) {
        qCInfo(dbLog).noquote() << "A read aside is not used: the book's state could not be read:" << e.message();
        return false;
    }
}

bool ReadAsideRun::done(const QString& key)
{
    if (!m_state || m_key != key)
        return false;
    // Waited for only while what it reads would serve: else it is stopped, and the window
    // reads at once rather than after it.
    if (m_state->load() == Failed || !unchanged()) {
        drop();
        return false;
    }
    if (m_thread.joinable())
        m_thread.join();
    // Nothing of the window's can commit meanwhile, another copy can.
    return m_state->load() == Read && unchanged();
}

} // namespace db

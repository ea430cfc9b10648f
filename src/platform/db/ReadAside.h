#pragma once
// A read started while the user is still typing, done aside: on a thread and through a
// read-only connection of its own, so that the window answers every key meanwhile. A window
// starts it when it knows what its next key will need read (a receipt's party typed: the
// figures of its open invoices, for F4) and takes the result when that key comes, waiting for
// the read only if it is still running. The result is given only while the book is as it was
// when the read was started: a commit since, of the window's connection or of any other (another
// copy of the program), drops it, and the window reads the figures itself, as without it.

#include "platform/db/Connection.h"
#include "platform/db/ReadStop.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace db {

// What a connection sees of its book at one moment: it changes with every commit, the
// connection's own or any other's.
struct BookStamp {
    qint64 others = -1; // PRAGMA data_version: commits by other connections
    qint64 own = -1;    // rows the connection itself has changed
    friend bool operator==(const BookStamp&, const BookStamp&) = default;
};

// The stamp of `book` now.
BookStamp bookStamp(Connection& book);

// The untyped part of ReadAside: the thread, its connection and the stamp.
class ReadAsideRun {
public:
    explicit ReadAsideRun(Connection& book);
    // Stops a read still running and waits for it to end: at once, at its next step.
    ~ReadAsideRun();
    ReadAsideRun(const ReadAsideRun&) = delete;
    ReadAsideRun& operator=(const ReadAsideRun&) = delete;

    // Starts `read` aside under `key`, a read of another key (or of a book since changed) stopped
    // and dropped first; true when started. False when a read of `key` on the book as it stands
    // is running or done already (it serves), or when none can start: the book's connection
    // inside a transaction or holding a read open (the read aside would not see what the window
    // sees), a book without the WAL (the read would hold its saves), no thread.
    bool start(const QString& key, std::function<void(Connection&)> read);
    // Whether the read of `key` ended well on the book as it stands now, waiting for it while it
    // runs; false when none was started for `key`, it failed, or a commit came since it started.
    bool done(const QString& key);
    // Stops a read running and forgets it.
    void drop();

    // How many reads aside are running in the program now: it is not idle while one runs. Each
    // one ending posts an event, so that an event loop waiting for that wakes.
    static int running();

private:
    Connection& m_book;
    QString m_key;
    BookStamp m_stamp;
    std::shared_ptr<ReadStop> m_stop;
    enum State { Running, Read, Failed };
    std::shared_ptr<std::atomic<int>> m_state; // written by the reading thread
    std::thread m_thread;
};

// ReadAside<Result>: the result of a read aside, kept for the key it was read for while the book
// stands as it was.
template <typename Result>
class ReadAside {
public:
    explicit ReadAside(Connection& book) : m_run(book) {}

    // Starts `read` aside under `key` (see ReadAsideRun::start); it runs on the reading thread
    // and may only use the connection it is given and what it captured by value.
    void start(const QString& key, std::function<Result(Connection&)> read)
    {
        auto slot = std::make_shared<std::optional<Result>>();
        // The slot is written by the reading thread only, and read after it ended (done joins).
        if (m_run.start(key, [slot, read = std::move(read)](Connection& conn) { *slot = read(conn); }))
            m_slot = std::move(slot);
    }
    // The result read for `key` while the book is as it was read: none when there is none
    // (never started, failed, the book changed since). Waits for a read of `key` still running.
    std::optional<Result> result(const QString& key)
    {
        if (!m_slot || !m_run.done(key))
            return std::nullopt;
        return *m_slot;
    }
    void drop()
    {
        m_run.drop();
        m_slot.reset();
    }

private:
    ReadAsideRun m_run;
    std::shared_ptr<std::optional<Result>> m_slot;
};

} // namespace db

#pragma once
// A read done aside: on a thread and through a read-only connection of its own, so that the
// window answers every key meanwhile. The one way the program reads off the window's thread.
// Two uses:
// - Taken when asked: a window starts it when it knows what its next key will need read (a
//   receipt's party typed: the figures of its open invoices, for F4) and takes the result when
//   that key comes, waiting for the read only while it is still running on the book as it
//   stands. The result is given only while the book is as it was when the read was started: a
//   commit since, of the window's connection or of any other (another copy of the program),
//   drops it (a read still running is stopped, not waited for), and the window reads the
//   figures itself, as without it.
// - Handed over as it ends: a window that shows what was read when it comes (the dashboard's
//   figures of a large book) is given the result on its own thread as the read ends, the book
//   as it stood when the read began.
// Neither starts on a book without the WAL, where a read keeps every save of the book waiting.
// Each read reads one book, through a read snapshot of its own (db::ReadSnapshot).

#include "platform/db/Connection.h"
#include "platform/db/ReadSnapshot.h"
#include "platform/db/ReadStop.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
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
    // Reads aside from the book of `book`, its pages as `pages` says (ReadSnapshot::Pages: the
    // file's mapping serves a read of many pages that lie near each other, a party's open
    // invoices on their index, at a fraction of the time read one by one).
    explicit ReadAsideRun(Connection& book, ReadSnapshot::Pages pages = ReadSnapshot::Pages::Cached);
    // Stops a read still running and waits for it to end: at once, at its next step.
    ~ReadAsideRun();
    ReadAsideRun(const ReadAsideRun&) = delete;
    ReadAsideRun& operator=(const ReadAsideRun&) = delete;

    enum class Start {
        Started,
        Serving, // a read of the key on the book as it stands is running or done already
        Refused, // none can start (see start)
    };
    // Starts `read` aside under `key`, a read of another key (or of a book since changed) stopped
    // and dropped first. Serving when a read of `key` on the book as it stands is running or
    // done already (taken when asked only). Refused when none can start: a book without the WAL
    // (the read would hold its saves), no thread, or, for a read taken when asked, the book's
    // connection inside a transaction or holding a read open (the read aside would not see what
    // the window sees).
    // With `ended`, the read is handed over as it ends: it is started anew whatever ran before,
    // and `ended` is called on the reading thread at its end, well or not, unless it was stopped.
    Start start(const QString& key, std::function<void(Connection&)> read, std::function<void()> ended = {});
    // Whether the read of `key` ended well on the book as it stands now; false when none was
    // started for `key`, it failed, or a commit came since it started. A read still running is
    // waited for only while its result would serve: where the book changed already, or the
    // window's connection holds a read open, it is stopped at once instead, so that the window
    // never waits longer for it than a read of its own takes.
    bool done(const QString& key);
    // Stops a read running and forgets it.
    void drop();
    // Whether this one's read is still running.
    bool reading() const { return m_state && m_state->load() == Running; }

    // How many reads aside are running in the program now: it is not idle while one runs. Each
    // one ending posts an event, so that an event loop waiting for that wakes.
    static int running();

private:
    // Whether nothing was committed since the read was started, nor is held open by the book's
    // connection.
    bool unchanged();

    Connection& m_book;
    ReadSnapshot::Pages m_pages;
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
    explicit ReadAside(Connection& book, ReadSnapshot::Pages pages = ReadSnapshot::Pages::Cached) : m_run(book, pages) {}

    // Starts `read` aside under `key`, taken when asked (result); see ReadAsideRun::start. It
    // runs on the reading thread and may only use the connection it is given and what it
    // captured by value.
    ReadAsideRun::Start start(const QString& key, std::function<Result(Connection&)> read)
    {
        return begin(key, std::make_shared<Slot>(), std::move(read), {});
    }
    // Starts `read` aside under `key`, handed over as it ends: `arrived` is called on the thread
    // of `receiver` with what it read, none when it failed; never for a read stopped or started
    // again since, nor once `receiver` is gone (this reader lives no longer than it).
    ReadAsideRun::Start start(const QString& key, std::function<Result(Connection&)> read, QObject* receiver,
                              std::function<void(std::optional<Result>)> arrived)
    {
        auto slot = std::make_shared<Slot>();
        auto ended = [weak = std::weak_ptr<Slot>(slot), receiver = QPointer<QObject>(receiver),
                      arrived = std::move(arrived)] {
            // Queued to the receiver's thread: a call to a receiver since destroyed is dropped,
            // and so is what a read this reader let go of since read (its slot is gone).
            if (receiver)
                QMetaObject::invokeMethod(
                    receiver.data(),
                    [weak, arrived] {
                        if (const std::shared_ptr<Slot> held = weak.lock())
                            arrived(*held);
                    },
                    Qt::QueuedConnection);
        };
        return begin(key, std::move(slot), std::move(read), std::move(ended));
    }
    // The result read for `key` while the book is as it was read: none when there is none
    // (never started, failed, the book changed since). Waits for a read of `key` still running
    // only where it would serve (ReadAsideRun::done).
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
    // Whether a read is still running.
    bool reading() const { return m_run.reading(); }

private:
    // What a read gave: written by the reading thread only, and read after it ended (done
    // joins, a hand-over is queued by the thread at its end). Held by this reader and by the
    // read while it runs: a read let go of (dropped, or started again: its thread joined) has
    // none left, and nothing of it arrives.
    using Slot = std::optional<Result>;

    ReadAsideRun::Start begin(const QString& key, std::shared_ptr<Slot> slot, std::function<Result(Connection&)> read,
                              std::function<void()> ended)
    {
        const ReadAsideRun::Start started = m_run.start(
            key, [slot, read = std::move(read)](Connection& conn) { *slot = read(conn); }, std::move(ended));
        if (started != ReadAsideRun::Start::Serving)
            m_slot.reset();
        if (started == ReadAsideRun::Start::Started)
            m_slot = std::move(slot);
        return started;
    }

    ReadAsideRun m_run;
    std::shared_ptr<Slot> m_slot;
};

} // namespace db

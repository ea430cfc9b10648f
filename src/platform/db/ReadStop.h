#pragma once
// Stops a read that runs on another thread, from the thread that owns the work (a window
// closing while its figures are summed aside, say), so that the owner never waits for it.
// stop() interrupts the statement running on the watched connection at once
// (sqlite3_interrupt), and its progress handler interrupts every statement after it, so a
// read of several statements ends at its next step whatever moment stop() comes at. The read
// then fails with db::Error "interrupted"; stopped() tells that failure from any other.

#include <atomic>
#include <mutex>

struct sqlite3;

namespace db {

class Connection;

class ReadStop {
public:
    ReadStop() = default;
    ReadStop(const ReadStop&) = delete;
    ReadStop& operator=(const ReadStop&) = delete;

    // While it lives, stop() reaches `conn` (open, used on the reading thread only). Made
    // after stop(), it throws the interruption at once. Ends before the connection closes.
    class Watch {
    public:
        Watch(ReadStop& stop, Connection& conn);
        ~Watch();
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;

    private:
        ReadStop& m_stop;
        sqlite3* m_db;
    };

    // From any thread; once stopped, it stays stopped.
    void stop();
    bool stopped() const { return m_stopped.load(); }

private:
    static int progress(void* self);

    std::mutex m_mutex; // guards m_db against the connection closing while stop() uses it
    sqlite3* m_db = nullptr;
    std::atomic<bool> m_stopped{false};
};

} // namespace db

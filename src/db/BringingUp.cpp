#include "db/BringingUp.h"

#include "db/Database.h"
#include "platform/db/Connection.h"
#include "platform/db/MadeFiles.h"

#include <QElapsedTimer>
#include <QFile>

#include <sqlite3.h>

#include <algorithm>
#include <stdexcept>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace appdb {

namespace {

// The mark of a bringing up under way, held from its making to its removal.
class UpgradeMark {
public:
    // Takes the mark beside the book at `path`; throws OpenRefused(BeingBroughtUpMessage) where
    // another start holds it.
    explicit UpgradeMark(const QString& path) : m_name(QFile::encodeName(upgradeMarkPath(path)))
    {
        for (int tries = 0; m_fd < 0 && tries < 100; ++tries) {
            const int fd = ::open(m_name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
            // A folder that takes no file was said before the book was opened; without the mark
            // the bringing up still runs, and a start meanwhile waits on the book's lock instead.
            if (fd < 0)
                return;
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                const bool held = errno == EWOULDBLOCK;
                ::close(fd);
                if (held)
                    throw OpenRefused(BeingBroughtUpMessage);
                // A file system that keeps no such locks: a mark there would tell nothing.
                ::unlink(m_name.constData());
                return;
            }
            if (db::isOpenOn(fd, m_name))
                m_fd = fd;
            else
                ::close(fd);
        }
    }
    ~UpgradeMark()
    {
        if (m_fd < 0)
            return;
        ::unlink(m_name.constData());
        ::close(m_fd);
    }
    UpgradeMark(const UpgradeMark&) = delete;
    UpgradeMark& operator=(const UpgradeMark&) = delete;

    // Removes the mark beside the book at `path` that no start holds (one killed left it).
    static void removeLeft(const QString& path)
    {
        const QByteArray name = QFile::encodeName(upgradeMarkPath(path));
        const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            return;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && db::isOpenOn(fd, name))
            ::unlink(name.constData());
        ::close(fd);
    }

private:
    QByteArray m_name;
    int m_fd = -1;
};

// SQLite's steps between two looks at the clock: a look costs a read of it, some tens of
// nanoseconds against the tens of microseconds the steps take.
constexpr int StepsBetweenLooks = 1000;
// How often the watch is told: a window it shows is painted this often.
constexpr qint64 TellEveryMs = 40;

// Tells a watch how the statements of the connection go while it lives (SQLite's progress
// handler), and that the work has ended when it goes.
class Watching {
public:
    Watching(db::Connection& conn, UpgradeWatch* watch, qint64 expected)
        : m_db(conn.handle()), m_watch(watch), m_expected(expected)
    {
        if (!m_watch)
            return;
        m_watch->begun(conn.path());
        sqlite3_progress_handler(m_db, StepsBetweenLooks, &Watching::step, this);
    }
    ~Watching()
    {
        if (!m_watch)
            return;
        sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
        try {
            m_watch->ended(m_committed);
        } catch (...) {
            // Nor does what shows its end.
        }
    }
    // The work was committed.
    void committed() { m_committed = true; }
    Watching(const Watching&) = delete;
    Watching& operator=(const Watching&) = delete;

private:
    static int step(void* self) noexcept
    {
        auto* w = static_cast<Watching*>(self);
        w->m_steps += StepsBetweenLooks;
        // Told at the first look, then every TellEveryMs.
        if (w->m_since.isValid() && w->m_since.elapsed() < TellEveryMs)
            return 0;
        w->m_since.start();
        try {
            w->m_watch->advanced(w->m_steps, w->m_expected);
        } catch (...) {
            // What shows the work never stops it.
        }
        return 0;
    }

    sqlite3* m_db;
    UpgradeWatch* m_watch;
    qint64 m_expected;
    qint64 m_steps = 0;
    bool m_committed = false;
    QElapsedTimer m_since;
};

// About how many of SQLite's steps bringing the book up takes: in proportion to its documents and
// their ledger and stock lines, which the work reads several times over (the steps each takes were
// measured on books of orders and of ledger lines; the last key of each table stands for its count,
// which would cost a read of the table).
qint64 expectedSteps(db::Connection& conn)
{
    const qint64 steps = conn.scalar(QStringLiteral("SELECT 400 * IFNULL((SELECT MAX(rowid) FROM Transactions), 0) + "
                                                    "420 * IFNULL((SELECT MAX(rowid) FROM SubTransactions), 0) + "
                                                    "290 * IFNULL((SELECT MAX(rowid) FROM StockFlow), 0)"))
                             .toLongLong();
    return std::max<qint64>(1, steps);
}

} // namespace

QString upgradeMarkPath(const QString& path)
{
    return path + QStringLiteral(".upgrading-lock");
}

KeptMends bringUpAtStart(db::Connection& conn, UpgradeWatch* watch)
{
    const int version = conn.scalar(QStringLiteral("PRAGMA user_version")).toInt();
    if (version >= KeptVersion) {
        UpgradeMark::removeLeft(conn.path());
        Watching watching(conn, watch, expectedSteps(conn));
        const KeptMends mends = ensureKeptTotals(conn);
        watching.committed();
        return mends;
    }
    const UpgradeMark mark(conn.path());
    Watching watching(conn, watch, expectedSteps(conn));
    try {
        // Every part of it in one transaction: a start killed or failing meanwhile leaves the
        // book as it was, to be brought up whole by the next.
        db::Transaction whole(conn);
        const KeptMends mends = ensureKeptTotals(conn);
        whole.commit();
        watching.committed();
        return mends;
    } catch (const OpenRefused&) {
        throw;
    } catch (const std::exception& e) {
        // A failure of the book's is said as the program says one, after what it stopped; one of
        // ours is worded for the user already.
        const QString said = dynamic_cast<const db::Error*>(&e)
            ? db::failureText(QString::fromLatin1(NotBroughtUpMessage), e)
            : QString::fromLatin1(NotBroughtUpMessage) + QLatin1Char(' ') + QString::fromUtf8(e.what());
        throw std::runtime_error(said.toStdString());
    }
}

} // namespace appdb

// Restores and repairs while another process saves, opens and closes the book and takes its
// own copies: the book stays sound, and every save the other process was told had been
// written is there whole, unless a restore put back a copy taken before it.

#include "BackupTestSupport.h"

#include "backup/BackupRules.h"

#include <QSet>

#include <atomic>
#include <chrono>
#include <functional>
#include <limits>
#include <map>
#include <new>
#include <optional>
#include <thread>

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>

using namespace backuptest;

namespace {

const QDateTime Noon(QDate(2026, 12, 12), QTime(12, 0));
const QString InUse = QStringLiteral("The database is in use. Close TARVO Accounting for Voridizozova and try again.");
const QString StepInUse = QStringLiteral(
    "Another back-up, restore or repair is working on the database. Wait until it is done and try again.");
const QString CopyRefused = QStringLiteral("The copy could not be made. ");

// Whether `reason` says the book is in use: by the program, or by another back-up, restore or
// repair (the saving process here is both, one after the other).
bool inUse(const QString& reason)
{
    return reason == InUse || reason == StepInUse;
}

constexpr int RowsPerSave = 3;
constexpr int MaxSaves = 4000;

qint64 now()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

QString remarksOf(int save, int row)
{
    return QString(400, QChar(u'a' + (save + row) % 26));
}

// One save: its rows in one transaction, each named by the save and its row.
void save(db::Connection& conn, int number)
{
    db::Transaction tx(conn);
    for (int row = 1; row <= RowsPerSave; ++row)
        conn.execute(QStringLiteral("INSERT INTO Employees (EmpName, Remarks) VALUES (?, ?)"),
                     {QStringLiteral("save %1/%2").arg(number).arg(row), remarksOf(number, row)});
    tx.commit();
}

// What the saving process tells the other, in memory both share: for each save it was told
// had been written, when it began and when it was done (the steady clock is the system's).
struct Shared {
    std::atomic<int> acknowledged{0}; // saves 1..acknowledged are filled in below
    std::atomic<int> copies{0};       // copies the saving process took
    std::atomic<bool> stop{false};
    std::atomic<int> failure{0};      // what went wrong in the saving process, 0 for nothing
    struct Ack {
        int number;
        qint64 begun;
        qint64 done;
    } acks[MaxSaves];
};

enum Failure { Damaged = 1, NotPlain = 2, CopyFailed = 3, Unexpected = 4 };

// The saving process: opens the book, saves, closes it, again and again as a user of the
// program does; one connection in four is kept for three saves; every tenth save it takes a
// copy of its own at the same time as the other process's. A failure to open or save must be
// the book being busy, in a plain sentence; never a damaged book.
[[noreturn]] void saver(const QString& path, const QString& folder, Shared& shared)
{
    int number = 0;
    int acknowledged = 0;
    for (int round = 0; !shared.stop.load() && acknowledged < MaxSaves; ++round) {
        try {
            db::Connection conn(path);
            for (int i = 0; i < (round % 4 == 0 ? 3 : 1) && acknowledged < MaxSaves; ++i) {
                const qint64 begun = now();
                save(conn, ++number);
                shared.acks[acknowledged] = {number, begun, now()};
                shared.acknowledged.store(++acknowledged);
            }
        } catch (const db::Error& e) {
            if (e.situation() == db::Error::Situation::Damaged) {
                shared.failure.store(Damaged);
                ::_exit(1);
            }
            if (e.situation() != db::Error::Situation::Busy) {
                shared.failure.store(NotPlain);
                ::_exit(1);
            }
        } catch (...) {
            shared.failure.store(Unexpected);
            ::_exit(1);
        }
        if (round % 10 == 5) {
            try {
                backup::backUp(path, folder, Noon);
                shared.copies.fetch_add(1);
            } catch (const backup::Failure& f) {
                // Only a book held by a restore or a repair that moment may refuse a copy, and the
                // refusal says so (the program's words only where the step let go of the book
                // and of its working files between the copy's last try and its look at them).
                if (!f.reason().startsWith(CopyRefused) || !inUse(f.reason().mid(CopyRefused.size()))) {
                    shared.failure.store(CopyFailed);
                    ::_exit(1);
                }
            }
        }
    }
    ::_exit(0);
}

// The saves a book holds, each checked whole: all its rows, each with its own remarks.
struct Saves {
    QSet<int> whole;
    QStringList broken;
};

Saves savesIn(db::Connection& conn)
{
    std::map<int, int> rows;
    Saves out;
    for (const auto& r : conn.select(QStringLiteral("SELECT EmpName, Remarks FROM Employees "
                                                    "WHERE EmpName LIKE 'save %'")).rows) {
        const QStringList parts = r[0].toString().mid(5).split(u'/');
        const int number = parts.value(0).toInt();
        const int row = parts.value(1).toInt();
        if (r[1].toString() != remarksOf(number, row))
            out.broken << QStringLiteral("save %1 row %2 holds other remarks").arg(number).arg(row);
        ++rows[number];
    }
    for (const auto& [number, count] : rows) {
        if (count == RowsPerSave)
            out.whole.insert(number);
        else
            out.broken << QStringLiteral("save %1 holds %2 of its %3 rows").arg(number).arg(count).arg(RowsPerSave);
    }
    return out;
}

// The file at `path` checked as SQLite checks it, with the saves it holds.
struct Sound {
    QString integrity;
    Saves saves;
};

Sound readBook(const QString& path, db::Connection::OpenMode mode = db::Connection::OpenMode::OpenExisting)
{
    db::Connection conn(path, mode);
    Sound s;
    s.integrity = conn.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
    s.saves = savesIn(conn);
    return s;
}

// The book as a restore left it: the saves of the copy it put back, then every save begun
// after it was done.
struct Restored {
    qint64 done = 0;
    QSet<int> copied;
};

class TwoProcesses : public BookTest {
protected:
    void TearDown() override
    {
        if (m_child > 0) {
            ::kill(m_child, SIGKILL);
            ::waitpid(m_child, nullptr, 0);
        }
        if (m_shared)
            ::munmap(m_shared, sizeof(Shared));
    }

    // The saves acknowledged so far, read before the book is looked at.
    std::vector<Shared::Ack> acknowledged() const
    {
        const int n = m_shared->acknowledged.load();
        return {m_shared->acks, m_shared->acks + n};
    }

    // The saves that must be in the book now: since the last restore, or all of them.
    static QSet<int> expected(const std::vector<Shared::Ack>& acks, const std::optional<Restored>& last,
                              qint64 until = std::numeric_limits<qint64>::max())
    {
        QSet<int> out = last ? last->copied : QSet<int>();
        for (const Shared::Ack& a : acks)
            if ((!last || a.begun > last->done) && a.done < until)
                out.insert(a.number);
        return out;
    }

    static QStringList missing(const QSet<int>& expected, const QSet<int>& found)
    {
        QStringList out;
        for (int n : expected)
            if (!found.contains(n))
                out << QString::number(n);
        std::sort(out.begin(), out.end());
        return out;
    }

    Shared* m_shared = nullptr;
    pid_t m_child = -1;
};

TEST_F(TwoProcesses, RestoresAndRepairsLeaveTheBookSoundWithEveryAcknowledgedSaveWhole)
{
    book.conn().close(); // the program is closed; another process now uses the book
    void* memory = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    m_shared = new (memory) Shared;
    m_child = ::fork();
    ASSERT_GE(m_child, 0);
    if (m_child == 0)
        saver(database, folder, *m_shared);

    const auto waitForSaves = [&](int more) {
        const int target = m_shared->acknowledged.load() + more;
        for (int i = 0; i < 2000 && m_shared->acknowledged.load() < target && m_shared->failure.load() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    };

    std::optional<Restored> last;
    int restores = 0;
    int repairs = 0;
    int copies = 0;
    int refusals = 0;
    constexpr int Rounds = 6;
    for (int round = 0; round < Rounds && m_shared->failure.load() == 0; ++round) {
        SCOPED_TRACE(round);
        waitForSaves(3);
        // A copy of the book as it stands, of the same second as every other copy.
        std::optional<backup::Copy> copy;
        for (int attempt = 0; attempt < 50 && !copy; ++attempt) {
            try {
                copy = backup::backUp(database, folder, Noon);
            } catch (const backup::Failure& f) {
                ASSERT_TRUE(f.reason().startsWith(CopyRefused) && inUse(f.reason().mid(CopyRefused.size())))
                    << f.reason().toStdString();
            }
        }
        ASSERT_TRUE(copy);
        ++copies;
        const Sound inCopy = readBook(copy->path, db::Connection::OpenMode::ReadOnly);
        ASSERT_EQ(inCopy.integrity, "ok");
        ASSERT_EQ(inCopy.saves.broken, QStringList());

        // Saves the copy does not hold, which the restore then takes back out.
        waitForSaves(4);
        std::optional<backup::Copy> kept;
        qint64 begun = 0;
        for (int attempt = 0; attempt < 50 && !kept; ++attempt) {
            begun = now();
            try {
                kept = backup::restore(database, copy->path, folder, Noon);
            } catch (const backup::Failure& f) {
                ASSERT_TRUE(inUse(f.reason())) << f.reason().toStdString();
                ++refusals;
            }
        }
        ASSERT_TRUE(kept);
        const qint64 done = now();
        ++restores;
        // What the restore replaced, kept whole: every save done before it began.
        const std::vector<Shared::Ack> acksBefore = acknowledged();
        const Sound replaced = readBook(kept->path, db::Connection::OpenMode::ReadOnly);
        EXPECT_EQ(replaced.integrity, "ok");
        EXPECT_EQ(replaced.saves.broken, QStringList());
        EXPECT_EQ(missing(expected(acksBefore, last, begun), replaced.saves.whole), QStringList());
        last = Restored{done, inCopy.saves.whole};

        waitForSaves(3);
        const std::vector<Shared::Ack> acksRestored = acknowledged();
        const Sound restored = readBook(database);
        EXPECT_EQ(restored.integrity, "ok");
        EXPECT_EQ(restored.saves.broken, QStringList());
        EXPECT_EQ(missing(expected(acksRestored, last), restored.saves.whole), QStringList());

        // A repair between saves loses none.
        bool repaired = false;
        for (int attempt = 0; attempt < 50 && !repaired; ++attempt) {
            try {
                const backup::Compaction c = backup::compact(database, folder, Noon);
                EXPECT_EQ(c.problems, QStringList());
                repaired = true;
            } catch (const backup::Failure& f) {
                ASSERT_TRUE(inUse(f.reason())) << f.reason().toStdString();
                ++refusals;
            }
        }
        ASSERT_TRUE(repaired);
        ++repairs;
        waitForSaves(3);
        const std::vector<Shared::Ack> acksRepaired = acknowledged();
        const Sound afterRepair = readBook(database);
        EXPECT_EQ(afterRepair.integrity, "ok");
        EXPECT_EQ(afterRepair.saves.broken, QStringList());
        EXPECT_EQ(missing(expected(acksRepaired, last), afterRepair.saves.whole), QStringList());
    }

    m_shared->stop.store(true);
    int status = 0;
    ASSERT_EQ(::waitpid(m_child, &status, 0), m_child);
    m_child = -1;
    EXPECT_EQ(m_shared->failure.load(), 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(restores, Rounds);
    EXPECT_EQ(repairs, Rounds);
    EXPECT_GT(m_shared->acknowledged.load(), 10 * Rounds);

    // The book once both are done, and every copy of the same second under a name of its own.
    const Sound final = readBook(database);
    EXPECT_EQ(final.integrity, "ok");
    EXPECT_EQ(missing(expected(acknowledged(), last), final.saves.whole), QStringList());
    int regular = 0;
    int beforeRestore = 0;
    for (const backup::Copy& c : backup::listCopies(folder)) {
        EXPECT_TRUE(backup::checkFile(c.path).sound()) << c.path.toStdString();
        EXPECT_EQ(c.takenAt, Noon);
        regular += c.kind == backup::CopyKind::Regular;
        beforeRestore += c.kind == backup::CopyKind::BeforeRestore;
    }
    EXPECT_EQ(regular, copies + m_shared->copies.load());
    EXPECT_EQ(beforeRestore, restores);
    RecordProperty("refusals", refusals);
}

// While another process's copy holds the book, a restore, a repair and the check before a restore
// are refused in words that say so, not as if the program were open; once the copy is done, the
// restore goes ahead.
TEST_F(TwoProcesses, AStepRefusedByAnotherBackUpSaysSo)
{
    const backup::Copy copy = backup::backUp(database, folder, Noon);
    book.conn().close(); // the program is closed
    struct Hold {
        std::atomic<int> stage{0}; // 1: the copy is under way and waits; 2: it may go on
    };
    void* memory = ::mmap(nullptr, sizeof(Hold), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    auto* hold = new (memory) Hold;
    m_child = ::fork();
    ASSERT_GE(m_child, 0);
    if (m_child == 0) {
        try {
            backup::backUp(database, folder, Noon.addSecs(1), [hold](int, int) {
                if (hold->stage.exchange(1) == 0)
                    while (hold->stage.load() != 2)
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }, 1);
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    while (hold->stage.load() != 1) {
        int status = 0;
        ASSERT_EQ(::waitpid(m_child, &status, WNOHANG), 0) << "the copy ended before it held the book";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const auto failureOf = [](const std::function<void()>& step) {
        try {
            step();
        } catch (const backup::Failure& f) {
            return f.reason();
        }
        return QStringLiteral("done");
    };
    EXPECT_EQ(failureOf([&] { backup::restore(database, copy.path, folder, Noon.addSecs(60)); }), StepInUse);
    EXPECT_EQ(failureOf([&] { backup::compact(database, folder, Noon.addSecs(60)); }), StepInUse);
    EXPECT_EQ(failureOf([&] { backup::checkRestorable(database); }), StepInUse);

    hold->stage.store(2);
    int status = 0;
    ASSERT_EQ(::waitpid(m_child, &status, 0), m_child);
    m_child = -1;
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ::munmap(memory, sizeof(Hold));
    EXPECT_EQ(failureOf([&] { backup::restore(database, copy.path, folder, Noon.addSecs(60)); }), "done");
}

} // namespace

#pragma once
// What the back-up tests share: a book in a temporary program folder, its back-up folder,
// and ways to read and damage database files.

#include "backup/BackupRules.h"
#include "fixtures/TestDatabase.h"
#include "platform/db/Connection.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVariant>

#include <functional>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace backuptest {

// What a step of the utility told its user: the reason it failed, "(no failure)" where it did not.
inline QString failureOf(const std::function<void()>& step)
{
    try {
        step();
    } catch (const backup::Failure& f) {
        return f.reason();
    }
    return QStringLiteral("(no failure)");
}

inline QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Overwrites `count` bytes at `offset` with `fill`, as a failing disk or a stray program would.
inline void overwrite(const QString& path, qint64 offset, int count, char fill = 'x')
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(offset));
    ASSERT_EQ(f.write(QByteArray(count, fill)), count);
}

// Writes `sql` into the book at `path` and leaves it in the log beside the file only, as a
// program that dies, or a copy taken of a book in use, leaves it: the file and its log as they
// were on disk before the connection closed (a close would checkpoint the log into the file).
inline void leaveInLogOnly(const QString& path, const QString& sql)
{
    const QString wal = path + QStringLiteral("-wal");
    QByteArray file;
    QByteArray log;
    {
        db::Connection conn(path);
        conn.execute(QStringLiteral("PRAGMA wal_autocheckpoint=0"));
        conn.execute(sql);
        file = bytesOf(path);
        log = bytesOf(wal);
    }
    ASSERT_GT(log.size(), 0);
    for (const auto& [where, bytes] : {std::pair{path, file}, std::pair{wal, log}}) {
        QFile f(where);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
}

// One value read from the database at `path` by a connection of its own.
inline QVariant valueIn(const QString& path, const QString& sql)
{
    db::Connection conn(path);
    return conn.scalar(sql);
}

// The page of the Employees table's root, where its rows live while the table is small.
inline qint64 employeesPageOffset(const QString& path)
{
    db::Connection conn(path);
    const qint64 page = conn.scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'Employees'")).toLongLong();
    const qint64 size = conn.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    return (page - 1) * size;
}

// A folder that takes no new file while this lives, as one without write permission for its
// user, or a file that may not be written. The tests run as root, whom permission bits never stop,
// so it is marked immutable, which the system holds root to as well (permission bits serve another
// user). held() is false where neither can be had.
class UnwritableFolder {
public:
    explicit UnwritableFolder(const QString& path) : m_path(path)
    {
        if (geteuid() == 0)
            m_immutable = setImmutable(true);
        else
            m_bits = QFile::setPermissions(path, QFileInfo(path).isDir() ? QFile::ReadOwner | QFile::ExeOwner
                                                                           : QFile::ReadOwner);
    }
    ~UnwritableFolder()
    {
        if (m_immutable)
            setImmutable(false);
        if (m_bits)
            QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

    bool held() const
    {
        if (!m_immutable && !m_bits)
            return false;
        if (!QFileInfo(m_path).isDir())
            return ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_CLOEXEC) < 0;
        QFile probe(QDir(m_path).filePath(QStringLiteral("probe")));
        const bool written = probe.open(QIODevice::WriteOnly);
        if (written)
            probe.remove();
        return !written;
    }
    const QString& path() const { return m_path; }

private:
    bool setImmutable(bool on) const
    {
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    QString m_path;
    bool m_immutable = false;
    bool m_bits = false;
};

class BookTest : public ::testing::Test {
protected:
    // Files in a folder, by name.
    static QStringList filesIn(const QString& folder)
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // Writes `count` employees whose remarks are `width` characters long, in one transaction.
    void addEmployees(int count, int width)
    {
        db::Transaction tx(book.conn());
        for (int i = 1; i <= count; ++i)
            book.conn().execute(QStringLiteral("INSERT INTO Employees (EmpName, Remarks) VALUES (?, ?)"),
                                {QStringLiteral("Employee %1").arg(i), QString(width, QChar(u'a' + i % 26))});
        tx.commit();
    }

    fixtures::TestDatabase book;
    QString database = book.path();
    QString uninstall = QFileInfo(book.path()).absolutePath();
    QString folder = QDir(book.folder()).filePath(QStringLiteral("Backups"));
};

} // namespace backuptest

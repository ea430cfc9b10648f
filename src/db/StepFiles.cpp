#include "db/StepFiles.h"

#include "platform/db/MadeFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <atomic>
#include <stdexcept>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace appdb {

namespace {

const QLatin1StringView LockSuffix{"-lock"};

// The steps whose working files lie beside the book while they hold it: a restore's, a repair's,
// and a copy's mark ("Uninstall.db.copying-…", its lock alone).
const QString BookSteps = QStringLiteral("restoring|restore-source|compacting|copying");
// What privateName adds after the step's word.
const QString Number = QStringLiteral("-\\d+-\\d+");

// Opens the lock `name` to look at it, made (empty) where missing: read only, so that a lock
// another user's step made (root's, in a user's folder) is looked at too.
int openLock(const QByteArray& name)
{
    return ::open(name.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
}

// Removes from `folder` the working files that steps which ended without removing them left:
// the files whose names `step` matches whole (a step's private name) or followed by what SQLite
// adds ("-journal", "-wal", "-shm"), the step's "-lock", or the name a writer gave the step's file
// while writing it (".<8 hex digits>.part" of an older version of the program, ".XXXXXX" of Qt's
// whole-file writer where the disk has no files without a name), of each step whose lock no one
// holds. A running step's files, in this process or another, and files of any other name are left
// alone.
void removeLeftSteps(const QString& folder, const QString& step)
{
    static const QString suffixes =
        QStringLiteral("(?:-journal|-wal|-shm|-lock|\\.[0-9a-f]{8}\\.part|\\.[A-Za-z0-9]{6})?");
    const QRegularExpression name(QStringLiteral("^(%1)%2$").arg(step, suffixes));
    // Each step by its private name, with the files found of it.
    QHash<QString, QStringList> steps;
    for (const QString& file : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch m = name.match(file);
        if (m.hasMatch())
            steps[QDir(folder).filePath(m.captured(1))] << QDir(folder).filePath(file);
    }
    for (auto left = steps.cbegin(); left != steps.cend(); ++left) {
        const QByteArray lock = QFile::encodeName(left.key() + LockSuffix);
        const int fd = openLock(lock);
        if (fd < 0)
            continue;
        // Held by its step, still running: its files stay.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && db::isOpenOn(fd, lock)) {
            for (const QString& file : left.value())
                QFile::remove(file);
            removeSqliteFiles(left.key());
            ::unlink(lock.constData());
        }
        ::close(fd);
    }
}

} // namespace

QString defaultCopiesFolder(const QString& programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("Backups"));
}

void removeSqliteFiles(const QString& path)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

QString privateName(const QString& path, const char* what)
{
    static std::atomic<int> counter{0};
    return QStringLiteral("%1.%2-%3-%4").arg(path, QLatin1String(what)).arg(::getpid()).arg(++counter);
}

WorkingFiles::WorkingFiles(QString path) : m_path(std::move(path))
{
    const QByteArray lock = QFile::encodeName(m_path + LockSuffix);
    // Held once the lock is on the file that bears the name: a step removing files left under
    // this name may have taken the name away from the file locked meanwhile.
    for (int tries = 0; m_fd < 0 && tries < 100; ++tries) {
        const int fd = openLock(lock);
        if (fd < 0)
            break;
        if (::flock(fd, LOCK_EX) == 0 && db::isOpenOn(fd, lock))
            m_fd = fd;
        else
            ::close(fd);
    }
    // Looked at by every user's steps (openLock), whatever the mask of modes the maker runs with.
    if (m_fd >= 0)
        (void)::fchmod(m_fd, 0644);
    if (m_fd < 0)
        throw std::runtime_error(QStringLiteral("The working file %1 could not be made.")
                                     .arg(QDir::toNativeSeparators(m_path + LockSuffix))
                                     .toStdString());
}

WorkingFiles::~WorkingFiles()
{
    removeSqliteFiles(m_path);
    ::unlink(QFile::encodeName(m_path + LockSuffix).constData());
    ::close(m_fd);
}

bool anotherStepHolds(const QString& databasePath, const QStringList& own)
{
    const QFileInfo book(db::whereFilesAre(databasePath));
    const QRegularExpression name(QStringLiteral("^(%1\\.(?:%2)%3)-lock$")
                                      .arg(QRegularExpression::escape(book.fileName()), BookSteps, Number));
    QStringList ownNames;
    for (const QString& path : own)
        ownNames << QFileInfo(path).fileName();
    const QDir home(book.absolutePath());
    for (const QString& file : home.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch m = name.match(file);
        if (!m.hasMatch() || ownNames.contains(m.captured(1)))
            continue;
        // A lock nobody holds is a step that ended without removing its files.
        const int fd = ::open(QFile::encodeName(home.filePath(file)).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        ::close(fd);
        if (held)
            return true;
    }
    return false;
}

void removeLeftWork(const QString& databasePath, const QString& copiesFolder)
{
    if (!copiesFolder.isEmpty())
        removeLeftSteps(copiesFolder, QStringLiteral("Uninstall-(?:before-restore-|before-repair-)?\\d{4}-\\d{2}-\\d{2}-"
                                                     "\\d{6}\\.db\\.part")
                                          + Number);
    if (!databasePath.isEmpty()) {
        const QFileInfo book(db::whereFilesAre(databasePath));
        removeLeftSteps(book.absolutePath(), QRegularExpression::escape(book.fileName()) + QStringLiteral("\\.(?:")
                                                 + BookSteps + QStringLiteral(")") + Number);
    }
}

void removeLeftWorkAtStart(const QString& databasePath, const QString& copiesFolder)
{
    const QString copies = copiesFolder.isEmpty()
                               ? defaultCopiesFolder(QFileInfo(QFileInfo(databasePath).absolutePath()).absolutePath())
                               : copiesFolder;
    removeLeftWork(databasePath, copies);
    db::removeLeftProbes(QFileInfo(db::whereFilesAre(databasePath)).absolutePath());
    db::removeLeftProbes(copies);
}

} // namespace appdb
